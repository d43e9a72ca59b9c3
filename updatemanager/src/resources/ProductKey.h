/*
 * Identifies a product by two texts and orders such keys by SKU first and type second, which lets
 * them sit in a std::set. The other comparisons are derived from == and <, so a new field has to
 * enter both.
 */
#pragma once

#include <string>
#include <tuple>
#include <utility>

namespace Corvane {
namespace UpdateManager {

namespace ProductType {
constexpr const char* kSoft = "soft";
constexpr const char* kFirmware = "firmware";
constexpr const char* kManual = "manual";
} // namespace ProductType

// A product's identity: its SKU (or numeric product id in decimal) and its type word.
struct ProductKey
{
    ProductKey() = default;
    ProductKey(std::string inSku, std::string inType) : mSku(std::move(inSku)), mType(std::move(inType)) {}
    explicit ProductKey(const std::pair<std::string, std::string>& inPair) : mSku(inPair.first), mType(inPair.second) {}

    bool operator==(const ProductKey& inOther) const { return mSku == inOther.mSku && mType == inOther.mType; }
    bool operator!=(const ProductKey& inOther) const { return !(*this == inOther); }
    bool operator<(const ProductKey& inOther) const
    {
        // The order is that of text, not of numbers: SKU "10" sorts before "9", and the type
        // decides only between equal SKUs.
        return std::tie(mSku, mType) < std::tie(inOther.mSku, inOther.mType);
    }
    bool operator>(const ProductKey& inOther) const { return inOther < *this; }
    bool operator<=(const ProductKey& inOther) const { return !(inOther < *this); }
    bool operator>=(const ProductKey& inOther) const { return !(*this < inOther); }

    std::string mSku;
    std::string mType;
};

} // namespace UpdateManager
} // namespace Corvane
