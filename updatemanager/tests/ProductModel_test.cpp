/*
 * Checks the updater's product data without a server: version texts turned into numbers, platform
 * ranges, the merge of local facts into a description, properties, key order and status
 * predicates. Most tests walk a table and print the failing row. Version() builds the expected
 * 64-bit values, and the range test uses it to step just below and above the running system.
 */
#include "updatemanager/src/UpdateStatus.h"
#include "updatemanager/src/resources/LocalProduct.h"
#include "updatemanager/src/resources/ProductDescription.h"

#include "platform/UpdaterPlatform.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sys/utsname.h>

namespace {
namespace ProductModel_test {

namespace UM = Corvane::UpdateManager;

namespace {

// Packs four 16-bit parts with the first one highest, so comparing the integers compares the
// versions: 1.2 becomes 0x0001000200000000. Parts are not masked, so a value above 65535 would
// spill into its neighbour.
constexpr std::uint64_t Version(std::uint64_t inA, std::uint64_t inB, std::uint64_t inC = 0, std::uint64_t inD = 0)
{
    return (inA << 48) | (inB << 32) | (inC << 16) | inD;
}

} // namespace

TEST(ProductVersion, StringVersionToIntTable)
{
    // Each malformed text in the table gives 0, the same number as a genuine "0.0", so a result of
    // 0 does not tell the two apart.
    const struct
    {
        const char* mText;
        std::uint64_t mExpected;
    } cases[] = {
        {"1.2", Version(1, 2)},
        {"1.2.3.4", Version(1, 2, 3, 4)},
        {"1.2.3.4.5", Version(1, 2, 3, 4)}, // a fifth part changes nothing
        {"+1.2", Version(1, 2)},            // a leading plus changes nothing
        {"-1.0", Version(65535, 0)},        // minus one reads as 65535
        {"65535.65535.65535.65535", Version(65535, 65535, 65535, 65535)},
        {"", 0},
        {"5", 0},        // a single number
        {"0.0", 0},
        {".1.2", 0},     // begins with a dot
        {"1.2.", 0},     // ends with a dot
        {"1..2", 0},     // two dots in a row
        {"1.65536", 0},  // a part above 65535
        {"1.2a", 0},     // a letter
        {"1.+", 0},      // a sign without digits
        {"1.2.3.x", 0},  // a bad fourth part spoils the whole
        {"1.2.3.4.x", Version(1, 2, 3, 4)}, // parts after the fourth are not read
    };
    for (const auto& c : cases)
        EXPECT_EQ(UM::LocalProduct::StringVersionToInt(c.mText), c.mExpected) << "'" << c.mText << "'";
}

TEST(ProductVersion, ComparesNumbersNotText)
{
    // As text "1.10" would sort before "1.9"; as numbers the second parts are 10 and 9. In the
    // next line the first part decides, however large the later ones are.
    EXPECT_GT(UM::LocalProduct::StringVersionToInt("1.10"), UM::LocalProduct::StringVersionToInt("1.9"));
    EXPECT_GT(UM::LocalProduct::StringVersionToInt("2.0"), UM::LocalProduct::StringVersionToInt("1.99.99.99"));
}

TEST(ProductDescription, IsOsSupportedThroughTheGivenSystemVersion)
{
    // The two bounds read a single number differently: a minimum of "10" becomes 0 and lets 1.0.0
    // through, while a maximum of "11" still shuts out 12.0.0.
    const struct
    {
        const char* mMin;
        const char* mMax;
        const char* mSystem;
        bool mSupported;
    } cases[] = {
        {"", "", "10.14.6", true},
        {"10.13", "", "10.14.6", true},
        {"10.15", "", "10.14.6", false},
        {"10", "", "1.0.0", true},          // a minimum that reads as 0 admits every system
        {"", "11", "11.7.10", true},        // a maximum of 11 admits every 11.x
        {"", "11", "12.0.0", false},
        {"", "10.15", "10.15.7", true},
        {"", "10.15", "10.16.0", false},
        {"", "abc", "10.14.6", false},      // an unreadable maximum admits none
        {"10.13", "10.15", "10.12.0", false},
        {"10.13", "10.15", "10.14.0", true},
        {"99.0", "1.0", "0.0.0", true},     // an unknown system (version 0) is always supported
    };
    for (const auto& c : cases)
    {
        UM::ProductDescription description;
        description.mPlatformMinVersion = c.mMin;
        description.mPlatformMaxVersion = c.mMax;
        EXPECT_EQ(description.IsOsSupported(c.mSystem), c.mSupported)
            << "min '" << c.mMin << "' max '" << c.mMax << "' system " << c.mSystem;
    }
}

TEST(ProductDescription, TheRunningSystemIsItsKernelRelease)
{
    // At most three leading numbers are taken and missing ones are filled with 0, so "6.8" gives
    // 6.8.0 and a fourth number is dropped. A release without numbers gives 0.0.0, which
    // IsOsSupported() treats as an unknown system.
    const struct
    {
        const char* mRelease;
        const char* mVersion;
    } cases[] = {
        {"6.1.0-18-amd64", "6.1.0"},
        {"5.15.153.1-microsoft-standard-WSL2", "5.15.153"},
        {"6.8", "6.8.0"},
        {"4.19.0+", "4.19.0"},
        {"", "0.0.0"},
        {"unknown", "0.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Corvane::Platform::SystemVersionFromRelease(c.mRelease), c.mVersion) << c.mRelease;

    utsname system{};
    ASSERT_EQ(uname(&system), 0);
    const std::string running = Corvane::Platform::SystemVersionText();
    EXPECT_EQ(running, Corvane::Platform::SystemVersionFromRelease(system.release));
    // A version of 0 would count as supported whatever the range, and the next test could then
    // prove nothing.
    ASSERT_NE(UM::LocalProduct::StringVersionToInt(running), 0u) << running;
}

// The running system against a platform range below, at and above it.
TEST(ProductDescription, TheRunningSystemIsComparedWithThePlatformRange)
{
    const std::uint64_t running = UM::LocalProduct::StringVersionToInt(Corvane::Platform::SystemVersionText());
    // Turns the packed number back into text with three parts. The shift brings a part down and
    // the mask removes the higher ones; the fourth part is left out.
    const auto text = [](std::uint64_t inVersion) {
        return std::to_string(inVersion >> 48) + "." + std::to_string((inVersion >> 32) & 0xFFFF) + "." +
               std::to_string((inVersion >> 16) & 0xFFFF);
    };
    // The subtraction borrows when the third part is 0: 6.1.0 becomes 6.0.65535, which is still a
    // readable version just below the original.
    const std::string below = text(running - Version(0, 0, 1));
    const std::string at = text(running);
    const std::string above = text(running + Version(0, 0, 1));
    // A bound equal to the running version passes on both sides, so the range is inclusive. Only a
    // minimum above it or a maximum below it refuses.
    const struct
    {
        std::string mMin;
        std::string mMax;
        bool mSupported;
    } cases[] = {
        {below, "", true}, {at, "", true}, {above, "", false}, {"", at, true}, {"", below, false}, {"", above, true},
    };
    for (const auto& c : cases)
    {
        UM::ProductDescription description;
        description.mPlatformMinVersion = c.mMin;
        description.mPlatformMaxVersion = c.mMax;
        // Called without an argument, so the version comes from the running system and not from
        // the table.
        EXPECT_EQ(description.IsOsSupported(), c.mSupported) << "min '" << c.mMin << "' max '" << c.mMax << "'";
    }
}

TEST(ProductDescription, SetLocalDescriptionKeepsTheServerFields)
{
    UM::LocalProduct local("123", UM::ProductType::kSoft, "Tolva-Pre", "1.0.0");
    local.mInstallDir = "/opt/tolva";
    local.mGetResources = false;
    local.mProperties.put("a.b", "c");

    UM::ProductDescription description;
    description.mLatestVersion = "1.1.0";
    description.mChecksum = "00112233445566778899aabbccddeeff";
    // Takes key, name, folder, flag and properties from the local product. The latest version and
    // checksum were set beforehand to show that the call leaves them alone.
    description.SetLocalDescription(local);

    // The local product was built with ProductType::kSoft, and its key equals the one made from
    // the text "soft".
    EXPECT_EQ(description.mKey, UM::ProductKey("123", "soft"));
    EXPECT_EQ(description.mName, "Tolva-Pre");
    EXPECT_EQ(description.mInstallDir, "/opt/tolva");
    EXPECT_FALSE(description.mGetResources);
    EXPECT_EQ(description.GetStringProperty("a.b"), "c");
    EXPECT_EQ(description.mLatestVersion, "1.1.0");
    EXPECT_EQ(description.mChecksum, "00112233445566778899aabbccddeeff");
}

TEST(LocalProduct, Properties)
{
    UM::LocalProduct product;
    product.mProperties.put("install.silent", "true");
    product.mProperties.put("install.zero", "0");
    product.mProperties.put("install.odd", "maybe");
    product.mProperties.put("name", "value");
    // The defaults here are the opposite of the stored values, so the result has to come from the
    // property and not from the fallback.
    EXPECT_TRUE(product.GetBoolProperty("install.silent", false));
    EXPECT_FALSE(product.GetBoolProperty("install.zero", true));
    // "maybe" cannot be read as a boolean, so the given default is returned, just as for a missing
    // property.
    EXPECT_TRUE(product.GetBoolProperty("install.odd", true));
    EXPECT_FALSE(product.GetBoolProperty("install.missing", false));
    EXPECT_TRUE(product.GetBoolProperty("install.missing", true));
    EXPECT_EQ(product.GetStringProperty("name"), "value");
    EXPECT_EQ(product.GetStringProperty("missing.path"), "");
}

TEST(LocalProduct, CheckUninstaller)
{
    testsupport::TempDir folder;
    const std::string uninstaller = folder / "uninstall";
    std::ofstream(uninstaller) << "x";

    // The minimum is inclusive: 1.3 against 1.3 keeps the uninstaller, 1.2 does not. An empty
    // minimum sets no limit.
    const struct
    {
        std::string mPath;
        const char* mVersion;
        const char* mMinVersion;
        bool mExpected;
    } cases[] = {
        {uninstaller, "1.0", "", true},         // no minimum: existence decides
        {folder / "absent", "1.0", "", false},
        {"", "1.0", "", false},
        {uninstaller, "1.2", "1.3", false},     // installed version below the minimum
        {uninstaller, "1.3", "1.3", true},
        {uninstaller, "1.4", "1.3", true},
    };
    for (const auto& c : cases)
    {
        UM::LocalProduct product("A", "soft", "A", c.mVersion);
        product.mUninstaller = c.mPath;
        product.mUninstallerMinVersion = c.mMinVersion;
        // Starts the flag at the opposite of the expected value, so a check that left it alone
        // would fail every row.
        product.mHasUninstaller = !c.mExpected;
        product.CheckUninstaller();
        EXPECT_EQ(product.mHasUninstaller, c.mExpected) << c.mPath << " " << c.mVersion << " " << c.mMinVersion;
    }
}

TEST(ProductKey, OrdersBySkuThenType)
{
    std::map<UM::ProductKey, int> keys;
    keys[{"B", "soft"}] = 1;
    keys[{"A", "soft"}] = 2;
    keys[{"A", "firmware"}] = 3;
    keys[{"AB", "firmware"}] = 4;
    std::vector<int> order;
    for (const auto& entry : keys)
        order.push_back(entry.second);
    // The sku decides first, A before AB before B, and the type only between equal skus, where
    // "firmware" precedes "soft". That visits the values as 3, 2, 4, 1.
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(UM::ProductKey(std::make_pair(std::string("A"), std::string("soft"))), UM::ProductKey("A", "soft"));
    EXPECT_LE(UM::ProductKey("A", "soft"), UM::ProductKey("A", "soft"));
    EXPECT_GT(UM::ProductKey("B", "a"), UM::ProductKey("A", "z"));
}

TEST(UpdateStatus, TextsAndPredicates)
{
    EXPECT_EQ(UM::ToString(UM::kUnknown), "unknown");
    EXPECT_EQ(UM::ToString(UM::kWaitingForOtherDownloads), "waiting for other downloads");
    EXPECT_EQ(UM::ToString(UM::kOsNotSupported), "latest update doesn't support this OS");
    EXPECT_EQ(UM::ToString(UM::kError), "error");
    EXPECT_EQ(UM::ToString(16), "<error state unknown>");
    EXPECT_EQ(UM::ToString(-1), "<error state unknown>");

    // Goes one step past the known statuses on both sides, since -1 and 16 have no text of their
    // own. The three bands do not overlap, and values such as 7 belong to none.
    for (int status = -1; status <= 16; ++status)
    {
        EXPECT_EQ(UM::StatusIsInstalling(status), status >= 8 && status <= 10) << status;
        EXPECT_EQ(UM::StatusIsUninstalling(status), status >= 11 && status <= 13) << status;
        EXPECT_EQ(UM::StatusIsDownloading(status), status >= 4 && status <= 6) << status;
    }
}

} // namespace ProductModel_test
} // namespace
