/*
 * Checks how product aliases are read and resolved, and how the definition file that holds them is
 * replaced by a newer one from the server. Each test gets its own temporary folder and fixture
 * server. The usual path is to write a definition, publish another where needed, build a manager
 * on it, and then look at the files, the products and the log. Publish has to come before the call
 * that asks the server.
 */
#include "updatemanager/src/UpdateManager.h"

#include "updatemanager/tests/FixtureServer.h"
#include "updatemanager/tests/LogCapture.h"
#include "updatemanager/tests/TestPayloads.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
namespace Aliases_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using updatertest::FixtureServer;
using updatertest::LogCapture;

using updatertest::Md5;

namespace {

// Builds a definition with the products A and B. Its self entry names the product scanner-file,
// under which the server offers newer versions of the file itself.
std::string DefinitionText(const std::string& inVersion, const std::string& inAliases = "[]")
{
    return R"({"version": ")" + inVersion + R"(", "self": {"sku": "scanner-file", "type": "soft"},
        "scanner": [{"sku": "A", "name": "A"}, {"sku": "B", "name": "B"}], "aliases": )" +
           inAliases + "}";
}

class AliasesTest : public ::testing::Test
{
protected:
    std::string WriteDefinition(const std::string& inText, const std::string& inName = "scanner.json")
    {
        const std::string path = mFolder / inName;
        updatertest::WriteFile(path, inText);
        return path;
    }

    std::unique_ptr<UM::UpdateManager> Manager(const std::string& inDefinition, bool inOnline = false)
    {
        auto manager = std::make_unique<UM::UpdateManager>(inDefinition, mServer.BaseUrl(),
                                                           UM::UpdateManager::kNativePlatform,
                                                           UM::UpdateManager::DownloadMode::kParallel);
        // Offline unless asked, so the alias tests need no published answer; the mode and the
        // download folder are set before Init runs.
        manager->SetOnlineMode(inOnline);
        EXPECT_TRUE(manager->SetDownloadDirectory(mFolder / "Downloads"));
        manager->Init();
        return manager;
    }

    // The update server publishes the definition file as the product "scanner-file".
    void Publish(const std::string& inVersion, const std::string& inBytes)
    {
        mServer.AddFile("scanner-new.json", inBytes);
        // The route names linux, so the tests that go online count on the native platform being
        // that one. Size and checksum come from inBytes, so even a broken definition arrives as a
        // valid download.
        mServer.SetScenario(R"({"routes": {"/api/resources/soft/scanner-file/linux/latest": {"json": {"resources": [
            {"product_sku": "scanner-file", "version": ")" + inVersion +
                            R"(", "resources_site_link": "x", "permalink": ")" + mServer.Url("/dl/scanner-new.json") +
                            R"(", "size": )" + std::to_string(inBytes.size()) + R"(, "checksum": ")" + Md5(inBytes) +
                            R"("}]}}}})");
    }

    testsupport::TempDir mFolder;
    FixtureServer mServer;
};

} // namespace

TEST_F(AliasesTest, AliasesOfTheDefinitionFile)
{
    LogCapture log;
    // W has no dest, and reading it throws. That ends the loop but keeps what came before, so X
    // and Z resolve and V, though well formed, does not. A missing type counts as soft.
    auto manager = Manager(WriteDefinition(DefinitionText("7.0", R"([
        {"alias": "X", "dest": "A"},
        {"alias": "A", "dest": "B"},
        {"alias": "Y", "dest": "missing"},
        {"alias": "Z", "alias_type": "firmware", "dest": "B", "dest_type": "soft"},
        {"alias": "W"},
        {"alias": "V", "dest": "A"}])")));
    const UM::ProductKey a("A", "soft");
    const UM::ProductKey b("B", "soft");
    const struct
    {
        UM::ProductKey mKey;
        UM::ProductKey mDest;
    } cases[] = {
        {{"X", "soft"}, a},
        {a, a}, // a product is never an alias
        {{"Y", "soft"}, {"Y", "soft"}},
        {{"Z", "firmware"}, b},
        {{"Z", "soft"}, {"Z", "soft"}},
        {{"W", "soft"}, {"W", "soft"}},
        {{"V", "soft"}, {"V", "soft"}}, // after the incomplete element: not read
    };
    // A key that is not an alias comes back unchanged, which is why the refused entries list
    // themselves as their destination.
    for (const auto& c : cases)
        EXPECT_EQ(manager->GetAliasDest(c.mKey), c.mDest) << c.mKey.mSku << "/" << c.mKey.mType;
    EXPECT_TRUE(log.Has("Can't add alias (A,soft) : product already exists."));
    EXPECT_TRUE(log.Has("Can't add alias (Y,soft) : destination (missing,soft) doesn't exist."));
    EXPECT_TRUE(log.Has(" Caught exception while parsing json file "));

    // Operations that take a key act on the destination.
    EXPECT_EQ(&manager->GetProduct(UM::ProductKey("X", "soft")), &manager->GetProduct(a));
    EXPECT_TRUE(manager->GetProductOptional(UM::ProductKey("Z", "firmware")).has_value());
    // A lists X alone: Z points to B, and Y, W and V were not added.
    EXPECT_EQ(manager->GetProduct(a).mDescription.mAliases, std::set<UM::ProductKey>{UM::ProductKey("X", "soft")});
    // Aliases are no products of their own, so only A and B are counted.
    EXPECT_EQ(manager->GetProducts().size(), 2u);

    // Refused directly too.
    EXPECT_FALSE(manager->AddProductAlias(UM::ProductKey("Q", "soft"), UM::ProductKey("nothing", "soft")));
    EXPECT_TRUE(manager->AddProductAlias(UM::ProductKey("X", "soft"), b)); // a later destination replaces
    EXPECT_EQ(manager->GetAliasDest(UM::ProductKey("X", "soft")), b);
}

TEST_F(AliasesTest, MissingOrBrokenAliasFile)
{
    LogCapture log;
    auto manager = Manager("");
    // Neither an absent file nor one that is not JSON lets an exception out; both end in a log
    // line.
    manager->ParseAliases(mFolder / "absent.json");
    EXPECT_TRUE(log.Has("Could not find alias definition file: "));
    manager->ParseAliases(WriteDefinition("{ not json", "broken.json"));
    EXPECT_TRUE(log.Has(" Caught exception while parsing json file "));
}

TEST_F(AliasesTest, NewerDefinitionReplacesTheFile)
{
    const std::string current = DefinitionText("7.0");
    const std::string newer = DefinitionText("8.0", R"([{"alias": "X", "dest": "A"}])");
    const std::string path = WriteDefinition(current);
    Publish("8.0", newer);
    auto manager = Manager(path, true);

    ASSERT_TRUE(manager->UpdateScannerFile());
    EXPECT_EQ(updatertest::ReadFile(path), newer);
    // The replaced file is kept under the _backup suffix, byte for byte.
    EXPECT_EQ(updatertest::ReadFile(path + "_backup"), current);
    EXPECT_EQ(manager->GetScannerFile(), path);
    EXPECT_FALSE(fs::exists(mFolder / "Downloads/Corvane updates/scanner-new.json.confirm"));
    // The definition file does not stay among the products once the update is over.
    EXPECT_FALSE(manager->GetProductOptional(UM::ProductKey("scanner-file", "soft")).has_value());
    // The engine reads the new definition's aliases at its next update.
    manager->Update();
    EXPECT_EQ(manager->GetAliasDest(UM::ProductKey("X", "soft")), UM::ProductKey("A", "soft"));
}

TEST_F(AliasesTest, NothingNewerOrUnusable)
{
    const std::string current = DefinitionText("7.0");
    const std::string path = WriteDefinition(current);

    // Same version on the server: nothing downloaded.
    Publish("7.0", DefinitionText("7.0"));
    auto manager = Manager(path, true);
    EXPECT_FALSE(manager->UpdateScannerFile());
    // Asking for the latest version is allowed here; fetching the file is not.
    for (const auto& request : mServer.Requests())
        EXPECT_NE(request.get<std::string>("path"), "/dl/scanner-new.json");
    EXPECT_FALSE(manager->GetProductOptional(UM::ProductKey("scanner-file", "soft")).has_value());

    // A newer file that does not load: the current definition stays, the download stays where it is.
    Publish("9.0", "{ not a definition");
    // The size and checksum fit, so it is the loading of the file that refuses it. No backup
    // appears below, which shows that the current file is left in place until the new one has
    // loaded.
    EXPECT_FALSE(manager->UpdateScannerFile());
    EXPECT_EQ(updatertest::ReadFile(path), current);
    EXPECT_FALSE(fs::exists(path + "_backup"));
    EXPECT_TRUE(fs::exists(mFolder / "Downloads/Corvane updates/scanner-new.json"));
    EXPECT_FALSE(manager->GetProductOptional(UM::ProductKey("scanner-file", "soft")).has_value());

    // Offline: nothing is asked.
    manager->SetOnlineMode(false);
    EXPECT_FALSE(manager->UpdateScannerFile());
}

TEST_F(AliasesTest, BackupInUseIsReplacedUnderTheMainName)
{
    const std::string path = mFolder / "scanner.json";
    const std::string backup = WriteDefinition(DefinitionText("7.0"), "scanner.json_backup");
    updatertest::WriteFile(path, "{ broken");
    const std::string newer = DefinitionText("8.0");
    Publish("8.0", newer);
    auto manager = Manager(path, true);
    // The main file does not parse, so the manager falls back to the backup; the rest of the test
    // depends on that.
    ASSERT_EQ(manager->GetScannerFile(), backup);

    ASSERT_TRUE(manager->UpdateScannerFile());
    EXPECT_EQ(updatertest::ReadFile(path), newer);
    // The 7.0 definition survives: the broken main file must not be saved over the only good
    // backup.
    EXPECT_EQ(updatertest::ReadFile(backup), DefinitionText("7.0"));
    EXPECT_EQ(manager->GetScannerFile(), path);
}

} // namespace Aliases_test
} // namespace
