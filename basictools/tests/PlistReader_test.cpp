/*
 * Feeds small property-list files to PlistReader and checks the bundle version and string
 * properties that come back, then checks how stlutils::tokenize splits text. The reader tests
 * write their input into a temporary folder of their own and parse it by path, so nothing carries
 * over between tests. WritePlist supplies the XML frame for well-formed input; the unreadable
 * cases write their files directly.
 */
#include "basictools/PlistReader.h"
#include "basictools/StlUtils.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
namespace PlistReader_test {

namespace {

// Puts inDict unescaped inside the dict element, so callers must pass well-formed key and value
// elements. A file of the same name is overwritten.
std::string WritePlist(const testsupport::TempDir& inFolder, const std::string& inName, const std::string& inDict)
{
    const std::string path = inFolder / inName;
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before a reader opens the path.
    std::ofstream(path) << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x\">\n"
                           "<plist version=\"1.0\">\n<dict>\n"
                        << inDict << "</dict>\n</plist>\n";
    return path;
}

} // namespace

// Dots separate the numbers, and empty pieces, blanks and leading zeros vanish. At most four
// numbers count, and reading ends at text that is no number: "1.2.3.beta" and "1.2.3rc" both give
// "1.2.3".
TEST(PlistReader, BundleVersionTable)
{
    testsupport::TempDir folder;
    const struct
    {
        const char* mVersion;
        const char* mExpected;
    } cases[] = {
        {"1.2.3", "1.2.3"},   {"01.02.003", "1.2.3"}, {"1.2.3.45", "1.2.3.45"}, {"1.2.3.beta", "1.2.3"},
        {"1.2.3.4.5", "1.2.3.4"}, {"2.1", "2.1"},     {"x.y.z", ""},            {" 7. 8.9", "7.8.9"},
        {"1..2..3", "1.2.3"}, {"1.2.3rc", "1.2.3"},
    };
    for (const auto& c : cases)
    {
        const std::string path = WritePlist(folder, "Info.plist",
                                            std::string("<key>CFBundleVersion</key><string>") + c.mVersion +
                                                "</string>\n");
        EXPECT_EQ(Corvane::PlistReader(path).GetBundleVersion(), c.mExpected) << c.mVersion;
    }
}

TEST(PlistReader, ShortVersionStandsInForAMissingBundleVersion)
{
    testsupport::TempDir folder;
    const std::string path = WritePlist(folder, "Info.plist",
                                        "<key>CFBundleName</key><string>Helper</string>\n"
                                        "<key>CFBundleShortVersionString</key><string>3.0.1</string>\n");
    EXPECT_EQ(Corvane::PlistReader(path).GetBundleVersion(), "3.0.1");
}

TEST(PlistReader, PropertiesOfOtherTypesGiveTheDefault)
{
    testsupport::TempDir folder;
    const std::string path = WritePlist(folder, "Info.plist",
                                        "<key>Count</key><integer>3</integer>\n"
                                        "<key>Name</key><string>Helper</string>\n"
                                        "<key>Empty</key><string></string>\n");
    Corvane::PlistReader reader(path);
    EXPECT_EQ(reader.GetStringProperty("Count", "none"), "none");
    // The node is found whatever its type; only the string getter falls back to the default.
    // ASSERT stops the test here because the next line dereferences the pointer.
    ASSERT_NE(reader.GetPropertyNode("Count"), nullptr);
    EXPECT_EQ(std::string(reader.GetPropertyNode("Count")->name()), "integer");
    EXPECT_EQ(reader.GetStringProperty("Name", "none"), "Helper");
    // A present but empty string counts as a value, so the default is not used.
    EXPECT_EQ(reader.GetStringProperty("Empty", "none"), "");
    EXPECT_EQ(reader.GetStringProperty("Missing", "none"), "none");
    EXPECT_EQ(reader.GetPropertyNode("Missing"), nullptr);
}

TEST(PlistReader, UnreadableFilesGiveAnEmptyVersion)
{
    testsupport::TempDir folder;
    std::ofstream(folder / "empty.plist").close();
    // A valid version under the wrong root element must not be picked up.
    std::ofstream(folder / "other.plist") << "<root><dict><key>CFBundleVersion</key><string>1.2.3</string></dict></root>";
    std::ofstream(folder / "broken.plist") << "<plist><dict><key>CFBundleVersion</key><string>1.2";
    std::ofstream(folder / "nodict.plist") << "<plist><array/></plist>";
    for (const char* name : {"absent.plist", "empty.plist", "other.plist", "broken.plist", "nodict.plist"})
    {
        Corvane::PlistReader reader(folder / name);
        EXPECT_EQ(reader.GetBundleVersion(), "") << name;
        EXPECT_EQ(reader.GetStringProperty("CFBundleVersion", "default"), "default") << name;
    }
}

TEST(StlUtilsTokenize, CharactersAndWholeSeparator)
{
    std::vector<std::string> pieces;
    // With false, empty pieces are dropped; with true, below, they are kept, including the one
    // after the last separator.
    Corvane::stlutils::tokenize("..1..2.", pieces, ".", false);
    EXPECT_EQ(pieces, (std::vector<std::string>{"1", "2"}));

    pieces.clear();
    Corvane::stlutils::tokenize("a,,b,", pieces, ",", true);
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b", ""}));
}

} // namespace PlistReader_test
} // namespace
