#pragma once

#include "updatemanager/src/resources/ProductKey.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace UpdateManager {

// A product as found on this machine.
class LocalProduct
{
public:
    LocalProduct() = default;
    LocalProduct(const std::string& inSku, const std::string& inType, const std::string& inName,
                 const std::string& inVersion);
    LocalProduct(const ProductKey& inKey, const std::string& inName, const std::string& inVersion);
    LocalProduct(const LocalProduct&) = default;
    LocalProduct& operator=(const LocalProduct&) = default;
    LocalProduct(LocalProduct&&) = default;
    LocalProduct& operator=(LocalProduct&&) = default;
    virtual ~LocalProduct() = default;

    // "a.b[.c[.d]]" as a 64-bit number, 16 bits per part; 0 when the text is no usable version.
    static std::uint64_t StringVersionToInt(const std::string& inVersion);

    // The value at a dotted path of mProperties; "" (or inDefault) when absent or unreadable.
    std::string GetStringProperty(const std::string& inPath) const;
    bool GetBoolProperty(const std::string& inPath, bool inDefault) const;

    void CheckUninstaller();

    ProductKey mKey;
    std::string mName;
    std::string mVersion;
    std::string mUninstaller;
    bool mHasUninstaller = false;
    std::string mUninstallerMinVersion;
    std::string mInstallDir;
    bool mGetResources = true;
    boost::property_tree::ptree mProperties;
};

} // namespace UpdateManager
} // namespace Corvane
