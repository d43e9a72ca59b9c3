/*
 * Builds graduation scales from short XML descriptions and checks where the ticks fall, what their
 * labels say and which pixels are painted. The Scale fixture creates the component, sizes it and
 * finishes its build, then turns the layout into "position:label" strings that the tests compare
 * with tables. Other tests cover label rounding, refused attributes and resizing after the build.
 * Layouts that could loop without end or divide by zero run through ExpectInChild, so that they
 * fail under a deadline.
 */
#include "jucecorvanelib/src/widgets/displays/GraduationComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace GraduationComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

// One scale with the environment it was built in. A description the component refuses makes the
// constructor throw, which CreationErrors and StepGuards rely on.
struct Scale
{
    Scale(const std::string& inXml, int inWidth, int inHeight)
    {
        // The lookup by name finds nothing, so a description with param="9" has to reach the
        // parameter through its id.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        // The scale with param="9" takes its range from this mapping: -20 to 20 over 100 pixels,
        // so that a step of 10 is 25 pixels.
        auto& gain = shared.AddParameter(9, "Gain");
        gain.mMapping = Corvane::MappingTools::Mapping("linear", 1, -20.0f, 20.0f);
        XmlSnippet node(inXml);
        graduation.reset(GraduationComponent::Create(node.Root(), "scale", shared.mShared));
        // The size is set before InitAfterBuild because the size at the build is the reference for
        // later ones: a scale built 200 high and then set to 400 doubles its padding and tick
        // length.
        graduation->setSize(inWidth, inHeight);
        graduation->InitAfterBuild();
    }

    // "position:label" for every tick.
    std::vector<std::string> Ticks() const
    {
        std::vector<std::string> ticks;
        for (const auto& tick : graduation->GetGraduations())
            ticks.push_back(std::to_string(tick.mPosition) + ":" +
                            GraduationComponent::LabelText(tick.mValue, graduation->GetMapping().mPrecision));
        return ticks;
    }

    // Declared before the component that is created from it: members are destroyed in reverse
    // order, so the component goes first.
    MinimalShared shared;
    std::unique_ptr<GraduationComponent> graduation;
};

using Ticks = std::vector<std::string>;

// By default the minimum sits at the bottom: position = height - padding - share of the range x
// (height - 2 x padding). With height 200 and padding 10, the value 0.1 lies at 190 - 0.1 x 180 =
// 172.
TEST(GraduationComponent, Layouts)
{
    struct Case
    {
        const char* mXml;
        int mWidth;
        int mHeight;
        Ticks mExpected;
    };
    // Ticks too close together are thinned: 0.1 of 180 pixels is 18 and stays, but 0.1 of 100
    // would be 10, so the first case shows steps of 0.2. The end of the range keeps its tick: with
    // a step of 0.3 the tick for 0.9 would stand at 10, too near the end, and gives way to the one
    // at 0. A factor changes the labels and leaves the positions alone.
    const Case cases[] = {
        {"<graduation/>", 40, 100, {"100:0.00", "80:0.200", "60:0.400", "40:0.600", "20:0.800", "0:1.00"}},
        {R"(<graduation padding="10"/>)", 40, 200,
         {"190:0.00", "172:0.100", "154:0.200", "136:0.300", "118:0.400", "100:0.500", "82:0.600", "64:0.700",
          "46:0.800", "28:0.900", "10:1.00"}},
        {R"(<graduation graduation-step="0.3"/>)", 40, 100, {"100:0.00", "70:0.300", "40:0.600", "0:1.00"}},
        {R"(<graduation mapping-min="10" mapping-max="0" graduation-step="2"/>)", 40, 100,
         {"100:10.0", "80:8.00", "60:6.00", "40:4.00", "20:2.00", "0:0.00"}},
        {R"(<graduation factor="100"/>)", 40, 100, {"100:0.00", "80:20.0", "60:40.0", "40:60.0", "20:80.0", "0:100"}},
        {R"(<graduation factor="100" mapping-precision="0"/>)", 40, 100,
         {"100:0", "80:20", "60:40", "40:60", "20:80", "0:100"}},
        {R"(<graduation style="top-to-bottom"/>)", 40, 100,
         {"0:0.00", "20:0.200", "40:0.400", "60:0.600", "80:0.800", "100:1.00"}},
        {R"(<graduation style="left-to-right" graduation-step="0.25" min-distance="5"/>)", 100, 20,
         {"0:0.00", "25:0.250", "50:0.500", "75:0.750", "100:1.00"}},
        {R"(<graduation style="right-to-left" graduation-step="0.5" min-distance="5"/>)", 100, 20,
         {"100:0.00", "50:0.500", "0:1.00"}},
        {R"(<graduation param="9" graduation-step="10"/>)", 40, 100,
         {"100:-20.0", "75:-10.0", "50:0.0", "25:10.0", "0:20.0"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        Scale scale(test.mXml, test.mWidth, test.mHeight);
        EXPECT_EQ(scale.Ticks(), test.mExpected);
    }
}

// With precision -1 the number of decimals follows the size of the value, giving about three
// digits: 0.200, 5.00, -42.3, 150. Ties round away from zero, where printf's usual rounding to
// even would turn -42.25 into -42.2 and 2.5 into 2. A negative value that rounds to zero loses its
// sign.
TEST(GraduationComponent, LabelText)
{
    struct Case
    {
        float mValue;
        int mPrecision;
        const char* mText;
    };
    const Case cases[] = {{0.0f, -1, "0.00"},    {0.2f, -1, "0.200"}, {-0.0004f, -1, "0.000"}, {5.0f, -1, "5.00"},
                          {-42.25f, -1, "-42.3"}, {150.0f, -1, "150"},  {2.5f, 0, "3"},        {-0.2f, 0, "0"}};
    for (const Case& test : cases)
        EXPECT_EQ(GraduationComponent::LabelText(test.mValue, test.mPrecision), test.mText)
            << test.mValue << " " << test.mPrecision;
}

TEST(GraduationComponent, CreationErrors)
{
    // Returns the message of the refusal, or a fixed text when the scale was built, so that each
    // check is one comparison. An exception of another type is not caught and fails the test.
    auto error = [](const std::string& inXml) -> std::string {
        try
        {
            Scale scale(inXml, 40, 100);
        }
        catch (const CException& inError)
        {
            return inError.what();
        }
        return "no exception";
    };
    EXPECT_NE(error(R"(<graduation param="9" mapping-max="3"/>)")
                  .find("Graduation component scale: can't define mapping-type, mapping-min or mapping-max if param "
                        "is defined."),
              std::string::npos);
    EXPECT_NE(error(R"(<graduation style="vertical"/>)").find("Graduation component scale: unknown style 'vertical'."),
              std::string::npos);
    // An unfinished expression has to be refused, whatever the wording.
    EXPECT_NE(error(R"(<graduation padding="1+"/>)"), "no exception");
}

// A step of 0 would never advance the layout, and a tiny one nearly never: refused, or capped.
TEST(GraduationComponent, StepGuards)
{
    // Runs in a child because a layout that does not advance would otherwise block the whole
    // suite.
    displaytest::ExpectInChild([] {
        // Attributes are expressions, so "0-0.1" is a step of -0.1 and "0-1" a minimum of -1.
        for (const char* xml : {R"(<graduation graduation-step="0"/>)", R"(<graduation graduation-step="0-0.1"/>)",
                                R"(<graduation mapping-min="0-1" graduation-step="0"/>)"})
        {
            try
            {
                Scale scale(xml, 40, 100);
                // Reached only when the scale was built in spite of its step, which fails the
                // check.
                return false;
            }
            catch (const CException& inError)
            {
                if (std::string(inError.what()).find("Graduation component scale") == std::string::npos)
                    return false;
            }
        }
        // A step of 0.0000001 over a range of 1000000 asks for 10^13 ticks, and min-distance 0
        // keeps them from being thinned by their spacing, so only the cap bounds the list.
        Scale tiny(R"(<graduation graduation-step="0.0000001" min-distance="0" mapping-max="1000000"/>)", 40, 100);
        return tiny.graduation->GetGraduations().size() <= GraduationComponent::kMaxTicks + 2;
    });
}

// The text colour marks the ticks; the labels are checked as text, not as font pixels.
TEST(GraduationComponent, TicksLabelsAndResize)
{
    // Row 80 is the tick of 0.200 in a scale 100 high. Eight pixels at the right edge of 80 are
    // the columns 72 to 79, hence the transparent pixel at 71.
    Scale right("<graduation/>", 80, 100);
    right.graduation->SetTextColour(juce::Colours::red);
    juce::Image image = RenderComponent(*right.graduation);
    EXPECT_EQ(PixelAt(image, 79, 80), juce::Colours::red) << "tick on the right, 8 long";
    EXPECT_EQ(PixelAt(image, 72, 80), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 71, 80).getAlpha(), 0);
    // The labels come in the order of the ticks, from the minimum up, with nothing between them.
    EXPECT_EQ(testsupport::gui::RenderedText(*right.graduation), "0.000.2000.4000.6000.8001.00");

    Scale left("<graduation/>", 80, 100);
    left.graduation->SetTextColour(juce::Colours::red);
    left.graduation->SetTextJustification(juce::Justification::centredLeft);
    image = RenderComponent(*left.graduation);
    EXPECT_EQ(PixelAt(image, 0, 80), juce::Colours::red) << "left justification: ticks at x = 0";
    EXPECT_EQ(PixelAt(image, 7, 80), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 79, 80).getAlpha(), 0);

    Scale padded(R"(<graduation padding="10"/>)", 40, 200);
    padded.graduation->SetTextColour(juce::Colours::red);
    padded.graduation->setSize(40, 400); // margin 20, ticks 16 long
    // Built at 200 and now 400 high, the scale has the factor 2: the first tick is at 400 - 20 =
    // 380 and a tick covers the columns 40 - 16 = 24 to 39.
    const auto& ticks = padded.graduation->GetGraduations();
    EXPECT_EQ(ticks.front().mPosition, 380);
    EXPECT_EQ(ticks.back().mPosition, 20);
    image = RenderComponent(*padded.graduation);
    EXPECT_EQ(PixelAt(image, 24, 380), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 23, 380).getAlpha(), 0);
}

// A scale built at zero height lays out and draws with the factor 1 when it grows.
TEST(GraduationComponent, ZeroReferenceSize)
{
    // The size at the build is 0, so the usual ratio of new to old height would divide by zero.
    // With the factor 1 the padding stays 10 and the ends lie at 90 and 10.
    displaytest::ExpectInChild([] {
        Scale scale(R"(<graduation padding="10"/>)", 40, 0);
        scale.graduation->setSize(40, 100);
        // The image is not looked at; painting only has to finish, as it uses the scaled sizes
        // too.
        RenderComponent(*scale.graduation);
        return scale.graduation->GetGraduations().front().mPosition == 90 &&
               scale.graduation->GetGraduations().back().mPosition == 10;
    });
}

} // namespace

} // namespace GraduationComponent_test
} // namespace
