#include "updatemanager/src/JsonTools.h"

#include "tests/support/TempDir.h"
#include "updatemanager/src/scanner/Scanner.h"
#include "updatemanager/src/scanner/VersionFinder.h"
#include "updatemanager/tests/LogCapture.h"

#include <boost/property_tree/json_parser.hpp>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {
namespace JsonTools_test {

namespace UM = Corvane::UpdateManager;
using boost::property_tree::json_parser_error;
using boost::property_tree::ptree;
using updatertest::LogCapture;

namespace {

// inDepth arrays, one inside the other: 2 bytes a level, past the stack of Boost's reader at
// 100,000 levels.
std::string DepthBomb(std::size_t inDepth)
{
    return "{\"version\":" + std::string(inDepth, '[') + std::string(inDepth, ']') + "}";
}

std::string RefusalOf(const std::string& inText, const UM::JsonLimits& inLimits = UM::JsonLimits())
{
    std::istringstream input(inText);
    ptree tree;
    try
    {
        UM::ReadJson(input, tree, "answer.json", inLimits);
    }
    catch (const json_parser_error& error)
    {
        return error.what();
    }
    return "";
}

} // namespace

TEST(JsonTools, DepthAsTheReaderSeesIt)
{
    struct Case
    {
        const char* mText;
        int mDepth;
    };
    const Case cases[] = {
        {"", 0},
        {"1", 0},
        {"[]", 1},
        {"{\"a\":[{}]}", 3},
        {"[[]][[[]]]", 3},
        {"[\"[[[{{{\"]", 1},         // brackets in a string open nothing
        {"[\"\\\"[[[\"]", 1},        // nor after an escaped quote
        {"[\"\\\\\"[[]]]", 3},       // an escaped backslash ends before the quote
        {"]]]]][", 1},               // stray closings do not lower the count below zero
        {"[\"unterminated [[[", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UM::ScanJsonDepth(c.mText, std::strlen(c.mText), 256).mDepth, c.mDepth) << c.mText;
}

TEST(JsonTools, RefusedBeforeTheReaderDescends)
{
    // The scan stops at the first level over the bound: the work does not follow the file's length.
    const std::string bomb = DepthBomb(100000);
    const UM::JsonDepthScan scan = UM::ScanJsonDepth(bomb.data(), bomb.size(), 256);
    EXPECT_EQ(scan.mDepth, 257);
    EXPECT_EQ(scan.mScanned, std::string("{\"version\":").size() + 256);

    EXPECT_EQ(RefusalOf(bomb), "answer.json: nested deeper than 256 levels");
    EXPECT_EQ(RefusalOf(std::string(300, ' ') + "{}", UM::JsonLimits{256, 256}), "answer.json: larger than 256 bytes");
    EXPECT_EQ(RefusalOf("{\"a\":"), "answer.json(1): expected value");

    UM::JsonLimits limits;
    limits.mMaxDepth = 3;
    EXPECT_EQ(RefusalOf("{\"a\":[{\"b\":\"[[[[\"}]}", limits), "");
    EXPECT_EQ(RefusalOf("{\"a\":[{\"b\":[]}]}", limits), "answer.json: nested deeper than 3 levels");

    std::istringstream input("{\"version\": \"1.2.3\", \"links\": [[1]]}");
    ptree tree;
    UM::ReadJson(input, tree, "answer.json");
    EXPECT_EQ(tree.get<std::string>("version"), "1.2.3");
}

TEST(JsonTools, FilesFromOutsideAreRefusedWithTheirPath)
{
    testsupport::TempDir folder;
    const std::string deep = folder / "deep.json";
    std::ofstream(deep) << DepthBomb(100000);

    ptree tree;
    EXPECT_THROW(UM::ReadJsonFile(folder / "absent.json", tree), json_parser_error);

    LogCapture log;
    // The scanner's definition file and a product's version file.
    UM::Scanner scanner(deep, "linux");
    EXPECT_FALSE(scanner.IsInitialized());
    EXPECT_TRUE(log.Has(" Caught exception while parsing json file " + deep + ": " + deep +
                        ": nested deeper than 256 levels"));

    std::string version = "kept";
    bool found = false;
    EXPECT_FALSE(UM::JsonVersionFinder(deep).Get(version, found));
    EXPECT_TRUE(found);
    EXPECT_EQ(version, "kept");
    EXPECT_TRUE(log.Has("Bad json syntax in file '" + deep + "': " + deep + ": nested deeper than 256 levels"));
}

} // namespace JsonTools_test
} // namespace
