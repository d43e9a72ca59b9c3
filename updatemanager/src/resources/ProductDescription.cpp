/*
 * Turns one entry of the server's resource list into a product's update fields, and answers
 * whether the running system lies in the update's range. AddResourceServerInfo matches the entry
 * against mKey, reads what it needs into locals, has WriteReleaseNotes save the HTML as a local
 * page, and stores the members last. IsOsSupported then works on the platform bounds stored there,
 * so before a matching entry has been read both bounds are empty and no system is turned down.
 */
#include "updatemanager/src/resources/ProductDescription.h"

#include "basictools/Resources.h"
#include "basictools/StlUtils.h"
#include "basictools/logger/CLog.h"
#include "platform/UpdaterPlatform.h"

#include <Poco/URI.h>
#include <boost/filesystem.hpp>
#include <boost/property_tree/exceptions.hpp>

#include <fstream>

namespace Corvane {
namespace UpdateManager {

namespace {

constexpr const char* kCategory = "description";

// Decimal digits only and within 64 bits; anything else reads as 0.
std::uint64_t ReadSize(const std::string& inText)
{
    if (inText.empty() || inText.size() > 20)
        return 0;
    std::uint64_t value = 0;
    for (const char c : inText)
    {
        if (c < '0' || c > '9')
            return 0;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before multiplying: 18446744073709551615 passes, as
        // 1844674407370955161 equals the limit for digit 5, while a final 6 lowers the limit by
        // one and gives 0.
        if (value > (UINT64_MAX - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

// The folder's parent: its text up to the last separator, trailing separators ignored.
std::string ParentText(const std::string& inFolder)
{
    // "/a/res/temp/" gives "/a/res/"; a text of separators alone, or one without a slash before
    // its last name, gives an empty string.
    const std::size_t end = inFolder.find_last_not_of("/\\");
    if (end == std::string::npos)
        return std::string();
    const std::size_t slash = inFolder.rfind('/', end);
    return slash == std::string::npos ? std::string() : inFolder.substr(0, slash + 1);
}

} // namespace

void ProductDescription::SetLocalDescription(const LocalProduct& inProduct)
{
    // Assigning through the base reference picks LocalProduct's assignment, which cannot touch the
    // members declared in this class.
    static_cast<LocalProduct&>(*this) = inProduct;
}

bool ProductDescription::IsOsSupported() const
{
    return IsOsSupported(Platform::SystemVersionText());
}

bool ProductDescription::IsOsSupported(const std::string& inSystemVersion) const
{
    const std::uint64_t os = StringVersionToInt(inSystemVersion);
    // A system version that converts to 0 counts as unknown, and the update is offered rather than
    // withheld.
    if (os == 0)
        return true;
    bool supported = true;
    if (!mPlatformMinVersion.empty())
        supported = os >= StringVersionToInt(mPlatformMinVersion);
    if (!mPlatformMaxVersion.empty())
    {
        // The appended part lets a maximum such as 11 or 10.15 admit every release below it.
        const std::uint64_t max = StringVersionToInt(mPlatformMaxVersion + "." + "65535");
        supported = supported && max >= os;
    }
    return supported;
}

std::string ProductDescription::CreateUrl(const std::string& inHost, const std::string& inType,
                                          const std::vector<std::string>& inSkus, const std::string& inPlatform,
                                          const std::string& inLast)
{
    // The parts go in unescaped: SKUs 12 and 34 of type soft give "/api/resources/soft/12;34/"
    // after the host.
    return inHost + "/api/resources/" + inType + "/" + stlutils::join(";", inSkus.begin(), inSkus.end()) + "/" +
           inPlatform + "/" + inLast;
}

bool ProductDescription::AddResourceServerInfo(const boost::property_tree::ptree& inEntry)
{
    CLog* log = CSingleton<CLog>::getInstance();
    try
    {
        const std::string sku = inEntry.get<std::string>("product_sku");
        const std::string id = inEntry.get<std::string>("product_id", "");
        // The key's SKU may hold a numeric product id, so either field may match. A mismatch is an
        // ordinary outcome and is not logged.
        if (sku != mKey.mSku && id != mKey.mSku)
            return false;

        // Every required key is read before anything is stored.
        const std::string name = mName.empty() ? inEntry.get<std::string>("name") : mName;
        const std::string permalink = inEntry.get<std::string>("permalink");
        const std::string version = inEntry.get<std::string>("version");
        std::string productPage = inEntry.get<std::string>("links.product_page.href", "");
        // The site link is required only when the entry has no product page link of its own; if
        // both are missing, get throws and the entry is refused.
        if (productPage.empty())
            productPage = inEntry.get<std::string>("resources_site_link");

        std::string releaseNotesUrl;
        const std::string releaseNotes = inEntry.get<std::string>("release_notes_html", "");
        // Runs after the required reads, so a refused entry leaves no page on disk. A page that
        // cannot be created gives an empty URL and does not refuse the entry.
        if (!releaseNotes.empty())
            releaseNotesUrl = WriteReleaseNotes(releaseNotes);

        // Optional keys fall back to empty text, so values from an earlier entry are cleared
        // rather than kept.
        mPlatformMinVersion = inEntry.get<std::string>("platform_min_version", "");
        mPlatformMaxVersion = inEntry.get<std::string>("platform_max_version", "");
        mPlatformDisplayVersion = inEntry.get<std::string>("platform_display_version", "");
        mSize = ReadSize(inEntry.get<std::string>("size", ""));
        mChecksum = inEntry.get<std::string>("checksum", "");

        mName = name;
        mDownloadUrl = permalink;
        mLatestVersion = version;
        mProductPageUrl = productPage;
        mReleaseNotesUrl = releaseNotesUrl;
        return true;
    }
    catch (const boost::property_tree::ptree_error& error)
    {
        log->buildLog(kCategory, kLogError, "AddResourceServerInfo", "Parse error: ", error.what());
        return false;
    }
}

std::string ProductDescription::WriteReleaseNotes(const std::string& inHtml) const
{
    namespace fs = boost::filesystem;
    const std::string folder = Resources::getInstance()->GetResourcesFolder() + "temp";
    const std::string parent = ParentText(folder);
    std::string url;
    try
    {
        // create_directory makes just the last folder, so the parent has to exist already.
        if (parent.empty() || !fs::exists(parent))
            return url;
        if (!fs::exists(folder))
            fs::create_directory(folder);
        const fs::path page = fs::absolute(fs::path(folder) / (mKey.mType + "_" + mKey.mSku + ".html"));
        std::ofstream file(page.string(), std::ios::out | std::ios::binary | std::ios::trunc);
        if (!file.is_open())
            return url;
        file << inHtml;
        file.close();
        std::string encoded;
        Poco::URI::encode(page.string(), "", encoded);
        url = "file://" + encoded;
    }
    catch (const fs::filesystem_error& error)
    {
        CSingleton<CLog>::getInstance()->buildLog(kCategory, kLogError, "AddResourceServerInfo", error.what(), "\n",
                                                  "[LOG] ## ", "dest_dir", " = ", folder);
        url.clear();
    }
    return url;
}

} // namespace UpdateManager
} // namespace Corvane
