/*
 * Checks the text form of preset files at three levels: single numbers, base64 data values and a
 * whole file on disk. One sample block, kBlock, and its exact expected bytes, kBlockFile, serve
 * both the locale test and the layout test, so a change to the written layout must be made in
 * kBlockFile too. The file tests work in a temporary folder and also check what a failed write
 * leaves behind.
 */
#include "jucecorvanelib/src/actions/LocalPresetFile.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>

using namespace Corvane::JuceCorvaneLib::localpreset;

namespace {

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The two plain values surround one data value. Its four bytes encode as YWIAAA==: the first three
// give YWIA and the last zero gives AA==, so trailing zeros are kept in the file.
const std::vector<SParamValue> kBlock{{false, 0.5f, {}}, {true, 0.0f, {'a', 'b', 0, 0}}, {false, 1.0f, {}}};

const char* const kBlockFile = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                               "<rootnode>\n"
                               "\t<protection flag=\"User\"/>\n"
                               "\t<size nb-params=\"3\"/>\n"
                               "\t<param value=\"0.500000\"/>\n"
                               "\t<param value=\"YWIAAA==\"/>\n"
                               "\t<param value=\"1.000000\"/>\n"
                               "</rootnode>\n";

// Runs under both locales, so it must not depend on the current one. The two tiny values sit on
// either side of half a millionth: 0.0000004 rounds down to 0.000000 and 0.0000006 up to 0.000001.
void CheckFormats()
{
    const std::vector<std::pair<float, std::string>> formats{
        {0.5f, "0.500000"},     {1.0f, "1.000000"},         {0.0f, "0.000000"},
        {0.0000004f, "0.000000"}, {0.0000006f, "0.000001"}, {0.1234567f, "0.123457"},
        {-0.25f, "-0.250000"}};
    for (const auto& [value, text] : formats)
        EXPECT_EQ(FormatValue(value), text) << value;
    // Text that does not start with a number reads as 0, while a leading blank and trailing
    // characters are tolerated: " 0.25x" gives 0.25.
    const std::vector<std::pair<std::string, float>> parses{
        {"0.5", 0.5f}, {"0.123457", 0.123457f}, {"1e-3", 0.001f}, {"abc", 0.0f}, {"", 0.0f}, {" 0.25x", 0.25f}};
    for (const auto& [text, value] : parses)
        EXPECT_FLOAT_EQ(ParseValue(text), value) << text;
}

} // namespace

TEST(LocalPresetFile, ValuesAreWrittenAndReadWithSixDecimalsInAnyLocale)
{
    CheckFormats();

    TOLVA_IN_COMMA_LOCALE(comma);
    // Proves the comma locale is really active; otherwise the second round would only repeat the
    // first.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    CheckFormats();
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/comma.preset";
    EXPECT_TRUE(WriteUserPresetFile(path, kBlock));
    EXPECT_EQ(ReadFile(path), kBlockFile);
}

TEST(LocalPresetFile, DataValuesAreBase64)
{
    // The last case needs its explicit length, since a zero byte would end a plain C string.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {std::string("\0\xff", 2), "AP8="}};
    for (const auto& [bytes, text] : cases)
    {
        EXPECT_EQ(EncodeData(bytes.data(), bytes.size()), text);
        std::vector<std::uint8_t> decoded;
        EXPECT_TRUE(DecodeData(text, decoded)) << text;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), bytes);
    }
    std::vector<std::uint8_t> decoded;
    EXPECT_FALSE(DecodeData("Zm9v!!!", decoded));
}

TEST(LocalPresetFile, WritesTheLayoutAndKeepsTheOldFileOnFailure)
{
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/Warm.preset";
    ASSERT_TRUE(WriteUserPresetFile(path, kBlock));
    EXPECT_EQ(ReadFile(path), kBlockFile);

    // Read back by parsing: one element per value, in order.
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;
    ASSERT_TRUE(Corvane::ReadXml(path, document, buffer, false));
    const auto* root = document->first_node("rootnode");
    ASSERT_NE(root, nullptr);
    std::vector<std::string> values;
    for (const auto* param = root->first_node("param"); param; param = param->next_sibling("param"))
        values.push_back(xml_tools::GetAttributeText(param->first_attribute("value")));
    EXPECT_EQ(values, (std::vector<std::string>{"0.500000", "YWIAAA==", "1.000000"}));

    // An empty block.
    ASSERT_TRUE(WriteUserPresetFile(path, {}));
    EXPECT_NE(ReadFile(path).find("<size nb-params=\"0\"/>"), std::string::npos);
    const std::string old = ReadFile(path);

    // The lambda turns the result round: it yields true when the write is refused.
    EXPECT_TRUE(presettest::RunWithoutWriteRights(dir.Path(), dir.Path(), [&] { return !WriteUserPresetFile(path, kBlock); }))
        << "written without write rights";
    EXPECT_EQ(ReadFile(path), old);
    std::filesystem::create_directory(dir.Path() + "/Folder.preset");
    EXPECT_FALSE(WriteUserPresetFile(dir.Path() + "/Folder.preset", kBlock));
    // Warm.preset and Folder.preset make two; a leftover temporary file would make three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}
