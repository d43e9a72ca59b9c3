// The contents file and the preferences file read and written by a host that set a decimal-comma
// locale for the whole process (setlocale(LC_ALL, "") under de_DE): the same values and the same
// bytes as in the "C" locale.

#include "wrapperlib/src/Params/Preferences.h"

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

namespace {
namespace DecimalCommaLocale_test {

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::test;

namespace {

std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// What the loader made of each parameter's numbers: default, reset value, mapping ends and a
// point inside, the processor's values of the items.
using SNumbers = std::tuple<std::string, float, float, float, float, float, std::vector<std::uint32_t>>;

std::vector<SNumbers> LoadedNumbers(const std::string& inPath)
{
    ResetTables();
    LogCapture log;
    EXPECT_EQ(LoadContents(inPath), 0) << log.Text();
    std::vector<SNumbers> numbers;
    const InstrumentParamDesc& table = InstrumentParamDescArray::getInstance()->GetInstrumentDesc(0);
    for (const auto* descriptors : {&table.GetVstParamDescriptors(), &table.GetInternalParamDescriptors()})
        for (const ParamDescriptor& d : *descriptors)
            numbers.emplace_back(d.mName, d.mData.IsFloat() ? d.mData.GetFloat() : -1.0f, d.mResetValue,
                                 d.mMapping.GetMin(), d.mMapping.GetMax(), d.mMapping.NormalizedToValue(0.3f),
                                 d.mDiscreteProcessorValues);
    ResetTables();
    return numbers;
}

bool Loads(const std::string& inPath)
{
    ResetTables();
    LogCapture log;
    const bool loaded = LoadContents(inPath) == 0;
    ResetTables();
    return loaded;
}

// Fractional defaults, reset values, mapping ends and curve, and item values the processor takes.
// Curves are made once per tag text: each locale gets a text of its own for the same numbers.
std::string Fractions(const std::string& inCurve)
{
    return ContentText(R"(
    <param name="Gain" processor_instance="P" processor_paramname="Gain" defaultvalnorm="0.75" resetvalnorm="0.25"
           mapping=")" + inCurve + R"(" mapping-min="-12.5" mapping-max="6.25"/>
    <param name="Mode" processor_instance="P" processor_paramname="Mode">
      <item text="A" processorvalue="2.0"/><item text="B" processorvalue="4e0"/>
    </param>)");
}

// A processor value that is not a whole number is refused, whatever the locale reads before a comma.
const std::string kFractionalItem = ContentText(R"(
    <param name="Mode" processor_instance="P" processor_paramname="Mode">
      <item text="A" processorvalue="1.5"/><item text="B" processorvalue="3"/>
    </param>)");

} // namespace

TEST(DecimalCommaLocaleFiles, ContentsFilesGiveTheSameNumbers)
{
    const TempContentFile fractions(Fractions("BipolarVariableCenterInvPow(2.5,0.25)"));
    const TempContentFile sameFractions(Fractions("BipolarVariableCenterInvPow(2.50,0.250)"));
    const TempContentFile fractionalItem(kFractionalItem);
    const std::string product = RepositoryRoot() + "/resources/Tolva-Pre.xml";
    const std::vector<SNumbers> productInC = LoadedNumbers(product);
    const std::vector<SNumbers> fractionsInC = LoadedNumbers(fractions.Path());
    ASSERT_FALSE(Loads(fractionalItem.Path()));

    TOLVA_IN_COMMA_LOCALE(comma);
    EXPECT_EQ(LoadedNumbers(product), productInC);
    EXPECT_EQ(LoadedNumbers(sameFractions.Path()), fractionsInC);
    EXPECT_FALSE(Loads(fractionalItem.Path()));
}

TEST(DecimalCommaLocaleFiles, PreferencesFilesAreTheSameBytesAndValues)
{
    testsupport::TempDir folder;
    const auto save = [&folder](const std::string& inName) {
        Preferences prefs;
        prefs.SetFilePath(folder / inName);
        prefs.SetValue("Volume", 0.5f);
        prefs.SetValue("Neg", -1.25f);
        prefs.SetValueDirect("Zoom", 1.125f);
        EXPECT_TRUE(prefs.Save());
        return ReadFile(folder / inName);
    };
    const auto load = [&folder](const std::string& inName) {
        Preferences prefs;
        prefs.SetFilePath(folder / inName);
        EXPECT_TRUE(prefs.Load());
        std::vector<std::pair<std::string, float>> values;
        for (const auto& record : prefs.GetParamValues())
            values.emplace_back(record.mName, record.mValue);
        float zoom = 0.0f;
        EXPECT_TRUE(prefs.GetValue("Zoom", zoom));
        values.emplace_back("Zoom", zoom);
        return values;
    };
    const std::vector<std::pair<std::string, float>> expected{{"Volume", 0.5f}, {"Neg", -1.25f}, {"Zoom", 1.125f}};
    const std::string inC = save("c.xml");
    ASSERT_NE(inC.find("value=\"-1.250000\""), std::string::npos) << inC;
    ASSERT_EQ(load("c.xml"), expected);

    TOLVA_IN_COMMA_LOCALE(comma);
    EXPECT_EQ(save("comma.xml"), inC);
    EXPECT_EQ(load("c.xml"), expected);
    EXPECT_EQ(load("comma.xml"), expected);
}

} // namespace DecimalCommaLocale_test
} // namespace
