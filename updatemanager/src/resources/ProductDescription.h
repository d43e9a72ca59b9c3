#pragma once

#include "updatemanager/src/resources/LocalProduct.h"

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace UpdateManager {

// A product's local description followed by what the update server says about it.
class ProductDescription : public LocalProduct
{
public:
    ProductDescription() = default;

    // Copies the local fields; the server fields stay as they are.
    void SetLocalDescription(const LocalProduct& inProduct);

    // Whether the running system lies in the update's platform range.
    bool IsOsSupported() const;
    // The same for a given system version text ("major.minor.release").
    bool IsOsSupported(const std::string& inSystemVersion) const;

    // host + "/api/resources/" + type + "/" + SKUs joined by ";" + "/" + platform + "/" + last.
    static std::string CreateUrl(const std::string& inHost, const std::string& inType,
                                 const std::vector<std::string>& inSkus, const std::string& inPlatform,
                                 const std::string& inLast);

    // Reads one entry of the server's "resources" array; false (nothing changed) when the entry
    // names another product or lacks a required key.
    bool AddResourceServerInfo(const boost::property_tree::ptree& inEntry);

    std::string mLatestVersion;
    std::string mDownloadUrl;
    std::string mProductPageUrl;
    std::string mReleaseNotesUrl;
    std::string mPlatformMinVersion;
    std::string mPlatformMaxVersion;
    std::string mPlatformDisplayVersion;
    std::uint64_t mSize = 0;
    std::string mChecksum;
    std::set<ProductKey> mAliases;

private:
    std::string WriteReleaseNotes(const std::string& inHtml) const;
};

} // namespace UpdateManager
} // namespace Corvane
