// The GUI descriptions' number readers under a host's decimal-comma locale (setlocale(LC_ALL, "")
// under de_DE): the numbers they read in the "C" locale.

#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
namespace DecimalCommaLocale_test {

using namespace Corvane::JuceCorvaneLib;
namespace attributes = widgetattributes;

namespace {

using SReadings = std::vector<std::pair<std::string, double>>;

// Each reader over fractional texts. Curves are made once per tag text: inZeros pads the tags'
// numbers so that each run reads its own.
SReadings ReadAll(const std::string& inZeros)
{
    testsupport::gui::XmlSnippet xml("<slider v=\"0.75\" w=\"-2.5e1\" e=\"1.5*2\"/>");
    const auto* node = xml.Root();
    testsupport::gui::MinimalShared shared;
    const auto curve = [&inZeros](const std::string& inType, const std::string& inNumbers) {
        std::string tag = inType + "(" + inNumbers + ")";
        for (std::size_t at = tag.find('.'); at != std::string::npos; at = tag.find('.', at + 1))
            tag.insert(tag.find_first_not_of("0123456789", at + 1), inZeros);
        return Corvane::MappingTools::Mapping(tag, -1, -10.0f, 10.0f).NormalizedToValue(0.3f);
    };
    return {
        {"leading decimal", attributes::LeadingDecimal("0.75 px", "slider", "v")},
        {"required decimal", attributes::ReadRequiredDecimal("w", node, nullptr, "s")},
        {"number", attributes::GetNumber("v", node, nullptr, shared.mShared, 0.0, 10.0)},
        {"expression", attributes::GetNumber("e", node, nullptr, shared.mShared, 0.0, 10.0)},
        {"rounding", RoundTo(0.123456f, 2)},
        {"rounding, automatic", RoundTo(5.6789f, -1)},
        {"curve", curve("X", "2.5")},
        {"curve with a centre", curve("BipolarVariableCenterInvPow", "2.5,0.25")},
    };
}

} // namespace

TEST(DecimalCommaLocaleDescriptions, DescriptionNumbersReadAsInTheCLocale)
{
    const SReadings inC = ReadAll("");
    ASSERT_EQ(inC[0].second, 0.75);
    ASSERT_EQ(inC[1].second, -25.0);
    ASSERT_FLOAT_EQ(inC[4].second, 0.12f);

    TOLVA_IN_COMMA_LOCALE(comma);
    EXPECT_EQ(ReadAll("0"), inC);
}

} // namespace DecimalCommaLocale_test
} // namespace
