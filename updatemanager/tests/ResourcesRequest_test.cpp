/*
 * Checks how product information is requested from a resources server and merged into product
 * descriptions. Tests on the fixture script the server's routes first, then give products to an
 * UpdateManager, and afterwards read the descriptions and the server's request log. The scenario
 * must be set before the products are added, because adding them online sends the requests and
 * applies the answers before returning. The AddResourceServerInfo tests skip the network and feed
 * single JSON entries to a description.
 */
#include "updatemanager/src/UpdateManager.h"
#include "updatemanager/src/resources/ProductDescription.h"

#include "basictools/Resources.h"
#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"

#include <boost/property_tree/json_parser.hpp>

#include <gtest/gtest.h>

#include <algorithm>

#include <sstream>

namespace {
namespace ResourcesRequest_test {

namespace UM = Corvane::UpdateManager;
using updatertest::FixtureServer;
using updatertest::LogCapture;
using Tree = boost::property_tree::ptree;

namespace {

// Malformed text throws here, so a typing error in a test entry cannot pass for an entry that was
// refused.
Tree Json(const std::string& inText)
{
    std::istringstream text(inText);
    Tree tree;
    boost::property_tree::read_json(text, tree);
    return tree;
}

// An entry with every required key; inExtra is merged in (JSON members without braces).
std::string Entry(const std::string& inSku, const std::string& inExtra = "")
{
    // The extra members come last and may repeat a key: ProductIdIsMatchedBeforeTheSku gives
    // "version" a second time and expects the later value, 3.0.
    return R"({"product_sku": ")" + inSku + R"(", "permalink": "http://h/dl/)" + inSku +
           R"(.zip", "version": "2.0", "name": "Server name", "resources_site_link": "http://h/p")" +
           (inExtra.empty() ? "" : ", " + inExtra) + "}";
}

std::string Answer(const std::vector<std::string>& inEntries)
{
    // The entries are inserted as finished JSON text, wrapped in the json.resources array that the
    // manager reads. The separator is written before every entry but the first.
    std::string text = R"({"json": {"resources": [)";
    for (std::size_t i = 0; i < inEntries.size(); ++i)
        text += (i ? ", " : "") + inEntries[i];
    return text + "]}}";
}

class ResourcesRequestTest : public ::testing::Test
{
protected:
    // The routes in these tests name linux, so they rely on kNativePlatform resolving to that.
    UM::UpdateManager Manager(const std::string& inHost)
    {
        return UM::UpdateManager("", inHost, UM::UpdateManager::kNativePlatform,
                                 UM::UpdateManager::DownloadMode::kParallel);
    }

    // The test framework builds a new fixture for each test, so the request counts passed to
    // WaitForLog() start from zero every time.
    FixtureServer mServer;
};

} // namespace

TEST(ResourcesUrl, CreateUrl)
{
    EXPECT_EQ(UM::ProductDescription::CreateUrl("https://h:8443", "soft", {"A", "B"}, "linux", "latest"),
              "https://h:8443/api/resources/soft/A;B/linux/latest");
    // An empty list of skus leaves its path segment empty, which shows as two slashes in a row.
    EXPECT_EQ(UM::ProductDescription::CreateUrl("h", "firmware", {}, "linux", "latest"),
              "h/api/resources/firmware//linux/latest");
}

TEST_F(ResourcesRequestTest, OneRequestPerTypeInTypeOrder)
{
    // The routes use a plain semicolon although the request line logged below carries %3B, so the
    // server matches the decoded path.
    mServer.SetScenario(R"({"routes": {
        "/api/resources/soft/A;B/linux/latest": )" + Answer({Entry("A"), Entry("B")}) + R"(,
        "/api/resources/firmware/C/linux/latest": )" + Answer({Entry("C")}) + "}}");
    UM::UpdateManager manager("", mServer.BaseUrl(), "linux", UM::UpdateManager::DownloadMode::kParallel);
    manager.AddHeader("X-Updater", "1");
    // Three products of two types give two requests, since skus of one type share a URL. Firmware
    // is asked first although it is listed last, because the order follows the type's name.
    manager.ProcessProductInfo({UM::LocalProduct("A", "soft", "", "1.0"), UM::LocalProduct("B", "soft", "B name", "1.0"),
                                UM::LocalProduct("C", "firmware", "", "1.0")});

    auto log = mServer.WaitForLog(2);
    ASSERT_EQ(log.size(), 2u);
    // Lines come as answers end: the second request may be answered and logged first.
    std::sort(log.begin(), log.end(), [](const auto& inA, const auto& inB) {
        // The parameters are declared auto, so their type is not known when the lambda is parsed,
        // and "template" is needed for get<int> to be read as a template call.
        return inA.template get<int>("arrival") < inB.template get<int>("arrival");
    });
    EXPECT_EQ(log[0].get<std::string>("request_line"), "GET /api/resources/firmware/C/linux/latest HTTP/1.1");
    EXPECT_EQ(log[1].get<std::string>("request_line"), "GET /api/resources/soft/A%3BB/linux/latest HTTP/1.1");
    EXPECT_EQ(log[1].get<std::string>("headers.X-Updater"), "1");

    const UM::ProductDescription& a = manager.GetProduct("A", "soft").mDescription;
    EXPECT_EQ(a.mName, "Server name"); // taken only by a product without a name
    EXPECT_EQ(a.mLatestVersion, "2.0");
    EXPECT_EQ(a.mDownloadUrl, "http://h/dl/A.zip");
    EXPECT_EQ(a.mProductPageUrl, "http://h/p");
    EXPECT_EQ(manager.GetProduct("B", "soft").mDescription.mName, "B name");
    EXPECT_EQ(manager.GetProduct("C", "firmware").mDescription.mLatestVersion, "2.0");
}

TEST_F(ResourcesRequestTest, HostWithAPathPrefixAndProductsLeftOut)
{
    // The route includes the prefix, so an answer arrives only if the manager keeps the host's own
    // path in front of /api/resources.
    mServer.SetScenario(R"({"routes": {"/prefix/api/resources/soft/A/linux/latest": )" + Answer({Entry("A")}) + "}}");
    auto manager = Manager(mServer.Url("/prefix"));
    UM::LocalProduct quiet("Q", "soft", "Q", "1.0");
    // This product is left out of the request, as the route for A alone shows, but the manager
    // still keeps it with an empty latest version.
    quiet.mGetResources = false;
    manager.ProcessProductInfo({UM::LocalProduct("A", "soft", "A", "1.0"), quiet});
    EXPECT_EQ(manager.GetProduct("A", "soft").mDescription.mLatestVersion, "2.0");
    EXPECT_EQ(manager.GetProduct("Q", "soft").mDescription.mLatestVersion, "");

    // Offline, a product is stored without asking the server: the log still holds the single
    // request made before, and D is found by name.
    manager.SetOnlineMode(false);
    manager.AddProduct("D", "soft", "1.0");
    EXPECT_EQ(mServer.WaitForLog(1).size(), 1u);
    EXPECT_EQ(manager.GetProduct("D", "soft").mDescription.mName, "D");
}

TEST_F(ResourcesRequestTest, ProductIdIsMatchedBeforeTheSku)
{
    // The entry fits two products at once, 123 by its id and X by its sku. The id is a JSON number
    // and still matches the text key "123".
    const std::string entry = Entry("X", R"("product_id": 123, "version": "3.0")");
    mServer.SetScenario(R"({"routes": {"/api/resources/soft/123;X/linux/latest": )" + Answer({entry}) +
                        R"(, "/api/resources/soft/X/linux/latest": )" + Answer({entry}) + "}}");
    auto manager = Manager(mServer.BaseUrl());
    manager.ProcessProductInfo({UM::LocalProduct("123", "soft", "A", "1.0"), UM::LocalProduct("X", "soft", "X", "1.0")});
    // With both products in one request the entry goes to 123 and is used up: X gets nothing,
    // although its sku is in the entry.
    EXPECT_EQ(manager.GetProduct("123", "soft").mDescription.mLatestVersion, "3.0");
    EXPECT_EQ(manager.GetProduct("X", "soft").mDescription.mLatestVersion, "");

    // A fresh manager that knows only X has no product with that id, so the same entry is now
    // matched by its sku.
    auto other = Manager(mServer.BaseUrl());
    other.AddProduct("X", "soft", "1.0");
    EXPECT_EQ(other.GetProduct("X", "soft").mDescription.mLatestVersion, "3.0");
}

TEST_F(ResourcesRequestTest, EntriesThatAreRefused)
{
    LogCapture log;
    // None of the three entries serves product A: one carries another sku, one has the id but
    // neither a sku nor a page link, and one names no product at all. The version stays empty and
    // the log ends with a message for A.
    mServer.SetScenario(R"({"routes": {"/api/resources/soft/A/linux/latest": )" +
                        Answer({Entry("Z"), R"({"product_id": "A", "permalink": "p", "version": "9"})",
                                R"({"version": "9"})"}) +
                        "}}");
    auto manager = Manager(mServer.BaseUrl());
    manager.AddProduct("A", "soft", "1.0");
    EXPECT_EQ(manager.GetProduct("A", "soft").mDescription.mLatestVersion, "");
    EXPECT_TRUE(log.Has("Server gave an unknown sku/product_id: \n[LOG] ## sku = Z\n[LOG] ## product_id = "));
    EXPECT_TRUE(log.Has("AddResourceServerInfoParse error: "));
    EXPECT_TRUE(log.Has(" Could not get product information for A: invalid description data"));
}

TEST(AddResourceServerInfo, RequiredAndOptionalKeys)
{
    // Apart from "complete" and "product page link", each row lacks one thing the description
    // needs or belongs to another product. A matching id does not make up for a missing sku.
    const struct
    {
        const char* mCase;
        std::string mEntry;
        bool mAccepted;
    } cases[] = {
        {"complete", Entry("A"), true},
        {"product page link", Entry("A", R"("links": {"product_page": {"href": "http://h/page"}})"), true},
        {"no sku, matching id", R"({"product_id": "A", "permalink": "p", "version": "2", "resources_site_link": "l"})",
         false},
        {"other product", Entry("B"), false},
        {"no permalink", R"({"product_sku": "A", "version": "2", "resources_site_link": "l"})", false},
        {"no version", R"({"product_sku": "A", "permalink": "p", "resources_site_link": "l"})", false},
        {"empty page link, no site link",
         R"({"product_sku": "A", "permalink": "p", "version": "2", "links": {"product_page": {"href": ""}}})", false},
    };
    for (const auto& c : cases)
    {
        UM::ProductDescription description;
        description.mKey = UM::ProductKey("A", "soft");
        description.mName = "Named";
        // Starting at 1.0 makes a partial update visible: a refused entry has to leave this value
        // in place, even when it carries a version itself.
        description.mLatestVersion = "1.0";
        EXPECT_EQ(description.AddResourceServerInfo(Json(c.mEntry)), c.mAccepted) << c.mCase;
        EXPECT_EQ(description.mLatestVersion, c.mAccepted ? "2.0" : "1.0") << c.mCase;
        EXPECT_EQ(description.mName, "Named") << c.mCase;
    }

    UM::ProductDescription page;
    page.mKey = UM::ProductKey("A", "soft");
    // The entry holds both links, the site link from Entry() and the product page, and the product
    // page wins.
    ASSERT_TRUE(page.AddResourceServerInfo(Json(Entry("A", R"("links": {"product_page": {"href": "http://h/page"}})"))));
    EXPECT_EQ(page.mProductPageUrl, "http://h/page");

    UM::ProductDescription unnamed;
    unnamed.mKey = UM::ProductKey("A", "soft");
    // Neither the description nor the entry has a name, so the entry is refused although the other
    // keys are present.
    EXPECT_FALSE(unnamed.AddResourceServerInfo(
        Json(R"({"product_sku": "A", "permalink": "p", "version": "2", "resources_site_link": "l"})")));
}

TEST(AddResourceServerInfo, NumbersAndTexts)
{
    // The size is read leniently: quoted digits count, and anything that is not a whole
    // non-negative number gives 0. So -3 does not wrap to a huge unsigned value and 1.5 is not cut
    // to 1.
    const struct
    {
        const char* mSize;
        std::uint64_t mExpected;
    } cases[] = {
        {"5368709120", 5368709120ull}, // above 4 GiB, read whole
        {"\"12\"", 12},
        {"\"12x\"", 0},
        {"-3", 0},
        {"\"\"", 0},
        {"1.5", 0},
    };
    for (const auto& c : cases)
    {
        UM::ProductDescription description;
        description.mKey = UM::ProductKey("A", "soft");
        // The entry must be accepted in every row, so an unreadable size costs only the size. The
        // checks below show that the other optional fields still arrive.
        ASSERT_TRUE(description.AddResourceServerInfo(Json(Entry(
            "A", std::string(R"("checksum": "0123456789abcdef0123456789abcdef", "platform_min_version": "10.13", )"
                             R"("platform_max_version": "14", "platform_display_version": "10.13+", "size": )") +
                     c.mSize))));
        EXPECT_EQ(description.mSize, c.mExpected) << c.mSize;
        EXPECT_EQ(description.mChecksum, "0123456789abcdef0123456789abcdef");
        EXPECT_EQ(description.mPlatformMinVersion, "10.13");
        EXPECT_EQ(description.mPlatformMaxVersion, "14");
        EXPECT_EQ(description.mPlatformDisplayVersion, "10.13+");
    }
}

TEST(AddResourceServerInfo, ReleaseNotes)
{
    Corvane::Resources* resources = Corvane::Resources::getInstance();
    const std::string notes = R"("release_notes_html": "<html><body>New & better</body></html>")";
    {
        LogCapture log;
        // The Resources object is shared by the whole process, so the folder is cleared explicitly
        // instead of relying on what earlier tests left.
        resources->SetResourcesFolder("");
        UM::ProductDescription description;
        description.mKey = UM::ProductKey("A", "soft");
        // Without a folder the notes cannot be stored, but the entry still counts: the version is
        // taken, the notes URL stays empty and the reason is logged.
        ASSERT_TRUE(description.AddResourceServerInfo(Json(Entry("A", notes))));
        EXPECT_EQ(description.mReleaseNotesUrl, "");
        EXPECT_EQ(description.mLatestVersion, "2.0");
        EXPECT_TRUE(log.Has("Resources Folder not yet defined"));
    }

    testsupport::TempDir folder;
    const std::string resourcesFolder = folder / "My Resources";
    // Only the resources folder itself is created here. The "temp" folder below it is made while
    // the notes are stored.
    std::filesystem::create_directory(resourcesFolder);
    resources->SetResourcesFolder(resourcesFolder);
    UM::ProductDescription description;
    description.mKey = UM::ProductKey("A", "soft");
    ASSERT_TRUE(description.AddResourceServerInfo(Json(Entry("A", notes))));
    // Cleared straight after the call, because the shared object outlives the temporary folder.
    resources->SetResourcesFolder("");
    const std::string page = resourcesFolder + "/temp/soft_A.html";
    // The page is named after type and sku, and its content is written unchanged, with the bare
    // ampersand kept.
    EXPECT_EQ(updatertest::ReadFile(page), "<html><body>New & better</body></html>");
    // The space in the folder's name is escaped in the URL only; on disk the path keeps it.
    EXPECT_EQ(description.mReleaseNotesUrl, "file://" + folder.Path() + "/My%20Resources/temp/soft_A.html");
}

TEST_F(ResourcesRequestTest, AFailedTypeAndAnUnreachableServer)
{
    LogCapture log;
    // Firmware is asked before soft, so the bad answer comes first, and the result for A shows
    // that the loop went on to the next type.
    mServer.SetScenario(R"({"routes": {
        "/api/resources/firmware/C/linux/latest": {"body": "not json"},
        "/api/resources/soft/A/linux/latest": )" + Answer({Entry("A")}) + R"(},
        "faults": [{"path": "/api/resources/firmware/D/linux/latest", "hang_up": true}]})");
    auto manager = Manager(mServer.BaseUrl());
    // A bad answer for one type: the next type is still asked.
    manager.ProcessProductInfo({UM::LocalProduct("A", "soft", "A", "1.0"), UM::LocalProduct("C", "firmware", "C", "1.0")});
    EXPECT_EQ(manager.GetProduct("A", "soft").mDescription.mLatestVersion, "2.0");
    EXPECT_TRUE(log.Has(" Could not get product information for C: invalid response (no response or invalid json format"));
    EXPECT_EQ(mServer.WaitForLog(2).size(), 2u);

    // No answer at all for the first type: the later types are not asked.
    auto second = Manager(mServer.BaseUrl());
    // D is asked first and the server hangs up, so A gets no version even though its route would
    // answer.
    second.ProcessProductInfo({UM::LocalProduct("A", "soft", "A", "1.0"), UM::LocalProduct("D", "firmware", "D", "1.0")});
    EXPECT_TRUE(log.Has(" Could not connect to resources server."));
    EXPECT_EQ(second.GetProduct("A", "soft").mDescription.mLatestVersion, "");
    const auto requests = mServer.WaitForLog(3);
    // Two requests came from the first manager and one from the second; a fourth would mean that
    // soft was asked after the lost connection.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2].get<std::string>("ended"), "hang_up");

    // A failed connection does not throw, and the product is still added, so the lookup below
    // finds it with an empty latest version.
    auto unreachable = Manager("127.0.0.1:1");
    unreachable.AddProduct("A", "soft", "1.0");
    EXPECT_EQ(unreachable.GetProduct("A", "soft").mDescription.mLatestVersion, "");
}

TEST_F(ResourcesRequestTest, ProductLookups)
{
    auto manager = Manager(mServer.BaseUrl());
    // Offline mode keeps AddProduct() from sending anything, so no scenario is needed.
    manager.SetOnlineMode(false);
    manager.AddProduct(UM::ProductKey("A", "soft"), "1.0");
    EXPECT_TRUE(manager.GetProductOptional(UM::ProductKey("A", "soft")).has_value());
    // The same sku with another type is a different product.
    EXPECT_FALSE(manager.GetProductOptional(UM::ProductKey("A", "firmware")).has_value());
    // An unknown product makes GetProduct() throw, while GetProductOptional() answers with an
    // empty value. The failed lookups add nothing, so the count stays at 1.
    EXPECT_THROW(manager.GetProduct("B", "soft"), std::out_of_range);
    EXPECT_EQ(manager.GetProducts().size(), 1u);
}

} // namespace ResourcesRequest_test
} // namespace
