#include "updatemanager/src/resources/LocalProduct.h"

#include <boost/filesystem/operations.hpp>

#include <vector>

namespace Corvane {
namespace UpdateManager {

namespace {

// One part of a version: optional "+", optional "-" (negates modulo 65536), then digits.
bool ReadVersionPart(const std::string& inPart, std::uint64_t& outValue)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < inPart.size() && inPart[pos] == '+')
        ++pos;
    if (pos < inPart.size() && inPart[pos] == '-')
    {
        negative = true;
        ++pos;
    }
    if (pos == inPart.size())
        return false;
    std::uint64_t value = 0;
    for (; pos < inPart.size(); ++pos)
    {
        const char c = inPart[pos];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > 65535)
            return false;
    }
    outValue = negative ? (65536 - value) % 65536 : value;
    return true;
}

} // namespace

LocalProduct::LocalProduct(const std::string& inSku, const std::string& inType, const std::string& inName,
                           const std::string& inVersion)
    : mKey(inSku, inType)
    , mName(inName)
    , mVersion(inVersion)
{
}

LocalProduct::LocalProduct(const ProductKey& inKey, const std::string& inName, const std::string& inVersion)
    : mKey(inKey)
    , mName(inName)
    , mVersion(inVersion)
{
}

std::uint64_t LocalProduct::StringVersionToInt(const std::string& inVersion)
{
    // Neighbouring dots are not merged: an empty part makes the version unusable.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t dot = inVersion.find('.', start);
        parts.push_back(inVersion.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (parts.size() < 2)
        return 0;

    std::uint64_t result = 0;
    for (std::size_t i = 0; i < 4; ++i)
    {
        std::uint64_t value = 0;
        if (i < parts.size() && !ReadVersionPart(parts[i], value))
            return 0;
        result = (result << 16) | value;
    }
    return result;
}

std::string LocalProduct::GetStringProperty(const std::string& inPath) const
{
    const auto value = mProperties.get_optional<std::string>(inPath);
    return value ? *value : std::string();
}

bool LocalProduct::GetBoolProperty(const std::string& inPath, bool inDefault) const
{
    const auto value = mProperties.get_optional<std::string>(inPath);
    if (!value)
        return inDefault;
    if (*value == "true" || *value == "1")
        return true;
    if (*value == "false" || *value == "0")
        return false;
    return inDefault;
}

void LocalProduct::CheckUninstaller()
{
    boost::system::error_code error;
    mHasUninstaller = !mUninstaller.empty() &&
                      (mUninstallerMinVersion.empty() ||
                       StringVersionToInt(mVersion) >= StringVersionToInt(mUninstallerMinVersion)) &&
                      boost::filesystem::exists(mUninstaller, error);
}

} // namespace UpdateManager
} // namespace Corvane
