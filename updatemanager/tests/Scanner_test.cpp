/*
 * Checks how a JSON scanner definition becomes a list of local products with keys, properties and
 * versions. The fixture tests write the definition, and the files its rules point at, into a
 * temporary folder, build a scanner for "linux" and compare the products and the captured log
 * lines. HOME decides what <user> stands for, so tests whose results depend on it set it first.
 * The last test calls the two placeholder functions directly, without a scanner object.
 */
#include "updatemanager/src/scanner/Scanner.h"

#include "platform/PlatformPaths.h"
#include "tests/support/TempDir.h"
#include "updatemanager/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
namespace Scanner_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using updatertest::LogCapture;

namespace {

class ScannerTest : public ::testing::Test
{
protected:
    // Uses one file name, so a second call in a test replaces the earlier definition. The unnamed
    // stream is destroyed at the end of its statement, which closes the file before the path is
    // returned.
    std::string Definition(const std::string& inJson)
    {
        const std::string path = mFolder / "scanner.json";
        std::ofstream(path) << inJson;
        return path;
    }

    // The folders come first, because an output stream creates a file but not its missing parent
    // folders.
    void MakeBundle(const std::string& inPath, const std::string& inVersion)
    {
        fs::create_directories(inPath + "/Contents");
        std::ofstream(inPath + "/Contents/Info.plist")
            << "<plist><dict><key>CFBundleVersion</key><string>" << inVersion << "</string></dict></plist>";
    }

    testsupport::TempDir mFolder;
};

} // namespace

TEST_F(ScannerTest, ProgramWithoutDefinitionFile)
{
    UM::Scanner scanner("", "linux");
    EXPECT_FALSE(scanner.IsInitialized());
    EXPECT_TRUE(scanner.Scan().empty());
    // Asking for one product gives a result even with nothing loaded: an entry marked
    // not_installed, where the full scan gives an empty list.
    EXPECT_EQ(scanner.Scan(UM::ProductKey("1", "soft")).mVersion, "not_installed");
    EXPECT_FALSE(scanner.Reload(""));

    LogCapture log;
    EXPECT_FALSE(scanner.Reload(mFolder / "absent.json"));
    EXPECT_TRUE(log.Has("Could not find scanner definition file: "));
    EXPECT_FALSE(scanner.Reload(Definition("{ not json")));
    EXPECT_TRUE(log.Has(" Caught exception while parsing json file "));
}

TEST_F(ScannerTest, EntriesKeysAndMacros)
{
    LogCapture log;
    UM::Scanner scanner(Definition(R"({
        "version": "7", "self": {"sku": "scanner-file", "type": "manual"},
        "macros": {"plugin": {"type": "firmware", "rules": [{"json": "<user>/v-<sku>.json"}],
                              "properties": {"a": "1", "b": "2"}}},
        "scanner": [
            {"product_id": 42, "name": "Forty-two"},
            {"sku": "both", "product_id": 1, "name": "Both"},
            {"name": "Neither"},
            {"sku": "noname"},
            {"sku": "M1", "name": "Macro one", "macro": "plugin", "properties": {"b": "3"}},
            {"sku": "M2", "name": "Macro two", "macro": "plugin", "type": "soft", "rules": []},
            {"sku": "dup", "name": "First"},
            {"sku": "dup", "name": "Second"}
        ]})"),
                        "linux");
    ASSERT_TRUE(scanner.IsInitialized());
    EXPECT_EQ(scanner.GetScannerFileVersion(), "7");
    EXPECT_EQ(scanner.GetScannerFileProductKey(), UM::ProductKey("scanner-file", "manual"));
    // The two lines come from "Both", which has both identifiers, and "Neither", which has none;
    // exactly one must be given.
    EXPECT_EQ(log.Sink().LinesContaining("product requires product_id (int) OR sku (string).").size(), 2u);
    EXPECT_TRUE(log.Has("Bad scanner definition for product 'Both'"));
    EXPECT_TRUE(log.Has("Bad scanner definition for product ''"));
    EXPECT_TRUE(log.Has("Duplicate product in scanner file! sku: dup type: soft"));

    const auto& products = scanner.GetScannedProducts();
    // Eight entries less three bad ones leave five: 42, M1, M2 and both dup entries. A duplicate
    // is logged but stays in the list.
    ASSERT_EQ(products.size(), 5u);
    // The numeric product_id 42 becomes the SKU text "42", and an entry that names no type gets
    // soft.
    const auto forty = UM::Scanner::FindProduct(products, UM::ProductKey("42", "soft"));
    ASSERT_NE(forty, products.end());
    EXPECT_EQ(forty->mName, "Forty-two");
    EXPECT_EQ(forty->mVersion, "not_installed");
    // M1 takes its type and property a from the macro, while its own b, 3, wins over the macro's
    // 2. M2 gives its own type, so its key is soft and not firmware.
    const auto m1 = UM::Scanner::FindProduct(products, UM::ProductKey("M1", "firmware"));
    ASSERT_NE(m1, products.end());
    EXPECT_EQ(m1->GetStringProperty("a"), "1");
    EXPECT_EQ(m1->GetStringProperty("b"), "3");
    EXPECT_NE(UM::Scanner::FindProduct(products, UM::ProductKey("M2", "soft")), products.end());
    EXPECT_TRUE(scanner.HasDefinition(UM::ProductKey("M1", "firmware")));
}

TEST_F(ScannerTest, UnknownMacroFailsTheLoad)
{
    LogCapture log;
    UM::Scanner scanner(Definition(R"({"scanner": [{"sku": "A", "name": "A"}, {"sku": "B", "name": "B", "macro": "x"}]})"),
                        "linux");
    // A is valid by itself, yet the unknown macro in B rejects the file as a whole.
    EXPECT_FALSE(scanner.IsInitialized());
    EXPECT_TRUE(scanner.GetScannedProducts().empty());
    EXPECT_TRUE(log.Has("Scanner definition file: Unknown macro x"));
}

TEST_F(ScannerTest, VersionsFromRules)
{
    const std::string home = mFolder / "home";
    fs::create_directories(home);
    setenv("HOME", home.c_str(), 1);
    MakeBundle(home + "/Apps/Tolva.app", "01.02.003");
    fs::create_directories(home + "/Apps/Empty.app/Contents");
    std::ofstream(home + "/Apps/Empty.app/Contents/Info.plist") << "<plist><dict></dict></plist>";
    std::ofstream(home + "/v.json") << R"({"version": "1.0.0"})";
    std::ofstream(home + "/bad.json") << R"({"other": "1.0.0"})";

    LogCapture log;
    UM::Scanner scanner(Definition(R"({"scanner": [
        {"sku": "app", "name": "Tolva", "rules_linux": [{"file": "<user>Apps/<name>.app"}], "rules": [{"json": "x"}]},
        {"sku": "json", "name": "J", "rules": [{"regkey": ["HKLM/Software/X", "Version"]}, {"json": "<user>v.json"}]},
        {"sku": "bad", "name": "B", "rules": [{"json": "<user>bad.json"}, {"regkey": ["one"]}, {"zip": "x"}]},
        {"sku": "empty", "name": "E", "rules": [{"file": "<user>Apps/Empty.app"}]},
        {"sku": "none", "name": "N", "rules": [{"file": "<user>Apps/None.app"}]},
        {"sku": "dir", "name": "D", "install_dir": {"linux": "<user>Tolva", "mac": "/Applications"},
         "uninstaller": {"mac": "/x"}, "properties": {"folder": "P"}, "uninstaller_min_version": "<folder>/<other>"}
    ]})"),
                        "linux");
    ASSERT_TRUE(scanner.IsInitialized());
    // Read back with at(), which throws for a missing SKU; operator[] would insert an empty
    // string, the very value expected for "empty".
    std::map<std::string, std::string> versions;
    for (const UM::LocalProduct& product : scanner.Scan())
        versions[product.mKey.mSku] = product.mVersion;
    // Leading zeros are dropped number by number, so 01.02.003 becomes 1.2.3.
    EXPECT_EQ(versions.at("app"), "1.2.3");
    // The registry rule yields nothing here, so the next rule in the list, the JSON file, gives
    // the version.
    EXPECT_EQ(versions.at("json"), "1.0.0");
    EXPECT_EQ(versions.at("bad"), "unknown"); // the file exists but gives no version
    EXPECT_EQ(versions.at("empty"), "");       // the bundle exists, its list has no version
    EXPECT_EQ(versions.at("none"), "not_installed");
    EXPECT_TRUE(log.Has("Bad json syntax in file '" + home + "/bad.json'"));
    EXPECT_TRUE(log.Has("Missing a string in RegkeyVersionFinder definition in json 'regkey'"));
    EXPECT_TRUE(log.Has("Could not add Unknown Rule 'zip'"));

    const UM::LocalProduct dir = scanner.Scan(UM::ProductKey("dir", "soft"));
    // The linux entry of install_dir is used; the uninstaller has a mac entry alone and therefore
    // stays empty.
    EXPECT_EQ(dir.mInstallDir, home + "/Tolva");
    EXPECT_EQ(dir.mUninstaller, "");
    EXPECT_EQ(dir.mUninstallerMinVersion, "P/<other>");
    EXPECT_EQ(scanner.Scan(UM::ProductKey("app", "soft")).mVersion, "1.2.3");
}

TEST(ScannerPlaceholders, LocationsAndProductProperties)
{
    setenv("HOME", "/home/tolva", 1);
    // A known placeholder is replaced at the start of the text, so a/<user> stays as it is. <pf64>
    // and <pf86> expand to nothing here, and <user> brings the slash that HOME lacks.
    const struct
    {
        const char* mIn;
        std::string mOut;
    } locations[] = {
        {"<user>Music/X", "/home/tolva/Music/X"},
        {"<pf64>/Applications/X.app", "/Applications/X.app"},
        {"<pf86>/X", "/X"},
        {"<data>X", Corvane::Platform::ProgramDataFolder() + "X"},
        {"a/<user>", "a/<user>"},
        {"<other>x", "<other>x"},
    };
    for (const auto& c : locations)
        EXPECT_EQ(UM::FileVersionFinder::ReplaceKnownLocation(c.mIn), c.mOut) << c.mIn;

    UM::LocalProduct product("S", "soft", "N", "1.0");
    product.mProperties.put("folder", "F");
    EXPECT_EQ(UM::Scanner::ReplaceProductProperties("<name> <sku> <other>", product), "N S <other>");
    // <product_id> gives the SKU, as <sku> does, and a lone < with no closing bracket is copied
    // through.
    EXPECT_EQ(UM::Scanner::ReplaceProductProperties("<type>/<product_id>/<folder>/<", product), "soft/S/F/<");
}

} // namespace Scanner_test
} // namespace
