/*
 * Builds hoverable knobs and parameter labels from XML, then checks the knob's round hit area, its
 * drawing with and without hover, the text a label makes from a value between 0 and 1, and the
 * errors for bad attributes. Knob and Label both add parameter 1 to the builder's table before
 * they build, since the markup refers to it. Knob must also have its pictures on disk and the
 * resources folder set by then.
 */
#include "jucecorvanelib/src/widgets/controls/HoverableSlider.h"
#include "jucecorvanelib/src/widgets/controls/ParamLabel.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/UniqueImageFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace HoverableSliderAndParamLabel_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;

// A 20 px red knob picture and a 40 px green hover picture (a second 20 px one for equal widths).
struct Knob
{
    explicit Knob(const std::string& inAttributes)
    {
        RegisterControlsAndCables();
        // Resources is one shared instance, so a second Knob in the same test redirects image
        // lookups away from the folder of the first.
        Corvane::Resources::getInstance()->SetResourcesFolder(mImages.Path());
        // The returned name is joined to the file names without a separator, both here and in the
        // XML.
        const std::string folder = testsupport::gui::UniqueImageFolder("hk");
        juce::File(mImages / folder).createDirectory();
        WriteImageFile(mImages / (folder + "knob.png"), 20, 20, juce::Colours::red);
        WriteImageFile(mImages / (folder + "big.png"), 40, 40, juce::Colours::green);
        WriteImageFile(mImages / (folder + "same.png"), 20, 20, juce::Colours::blue);
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = 1;
        view.Builder().GetParameterTable().AddParameter(parameter);
        const std::string xml = "<hoverable_knob title='Knob' x='0' y='0' w='40' h='40' param='1' "
                                "image='hk/knob.png' image-nb='1' " + inAttributes + "/>";
        // Replacing in the finished XML also catches the hk/ in a hover-image that a test passed
        // in.
        built = view.Build(juce::String(xml).replace("hk/", folder).toStdString());
        knob = view.Get<HoverableSlider>("Knob");
    }

    TempDir mImages;
    BuiltView view;
    bool built = false;
    HoverableSlider* knob = nullptr;
};

TEST(HoverableSlider, TakesTheMouseInsideItsCircleOnly)
{
    struct SCase
    {
        std::string mRadius;
        int mX;
        bool mHit;
    };
    const SCase cases[] = {
        {"", 20, true},  {"", 39, true},  {"", 0, false}, // on the circle: refused
        {"hit-radius='0.25'", 29, true}, {"hit-radius='0.25'", 30, false},
        {"hit-radius='0'", 39, true},    {"hit-radius='-2'", 39, true},
    };
    for (const SCase& c : cases)
    {
        Knob k("hover-image='hk/big.png' " + c.mRadius);
        ASSERT_TRUE(k.built) << k.view.Error();
        EXPECT_EQ(k.knob->hitTest(c.mX, 20), c.mHit) << c.mRadius << " x " << c.mX;
    }
}

TEST(HoverableSlider, DrawsItsImageScaledDownUntilHovered)
{
    Knob k("hover-image='hk/big.png'");
    ASSERT_TRUE(k.built) << k.view.Error();
    // A snapshot: it does not change with the hover state, so the later checks render again.
    juce::Image image = RenderComponent(*k.knob);
    EXPECT_EQ(PixelAt(image, 20, 20), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 5, 5).getAlpha(), 0); // 20 of 40: centred in (10, 10, 20, 20)
    k.knob->mouseEnter(MakeMouseEvent(*k.knob, {20, 20}));
    EXPECT_EQ(k.knob->GetCurrentImageKey(), "hover-image");
    EXPECT_EQ(PixelAt(RenderComponent(*k.knob), 5, 5), juce::Colours::green);
    k.knob->mouseExit(MakeMouseEvent(*k.knob, {50, 50}));
    EXPECT_EQ(PixelAt(RenderComponent(*k.knob), 5, 5).getAlpha(), 0);

    // With equal widths the 20 px picture is stretched over all 40 px. Drawn centred at its own
    // size it would leave (1, 1) transparent.
    Knob same("hover-image='hk/same.png'");
    ASSERT_TRUE(same.built) << same.view.Error();
    EXPECT_EQ(PixelAt(RenderComponent(*same.knob), 1, 1), juce::Colours::red); // ratio 1: full size
}

TEST(HoverableSlider, RefusesAMissingOrUnloadableHoverStrip)
{
    // The first entry names the pair type for the whole list. The second error is matched from the
    // file name on, so the generated folder name in front of it does not matter.
    for (const auto& [attributes, error] : {std::pair<std::string, std::string>{"", "Attribute (hover-image) required not defined"},
                                            {"hover-image='hk/none.png'", "none.png for slider Knob"}})
    {
        Knob k(attributes);
        EXPECT_FALSE(k.built) << attributes;
        EXPECT_NE(k.view.Error().find(error), std::string::npos) << k.view.Error();
    }
}

// A label bound to parameter 1, whose value is in the table before the build, so the text can be
// checked right after construction.
struct Label
{
    Label(const std::string& inAttributes, float inValue)
    {
        RegisterControlsAndCables();
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = 1;
        parameter.mValue = inValue;
        view.Builder().GetParameterTable().AddParameter(parameter);
        built = view.Build("<param-label title='Label' x='0' y='0' w='40' h='20' param='1' " + inAttributes + "/>");
        label = view.Get<ParamLabel>("Label");
    }

    BuiltView view;
    bool built = false;
    ParamLabel* label = nullptr;
};

// The value is placed linearly between min-val and max-val and the fraction is cut off, not
// rounded: 0.5 of 127 is 63.5 and shows 63. The range may run downwards: 10 + 0.525 * -20 = -0.5,
// shown as 0 without a sign. The space before the unit stays even when there is no unit.
TEST(ParamLabel, ShowsTheValueOnItsWholeNumberRangeAndTheUnit)
{
    struct SCase
    {
        std::string mAttributes;
        float mValue;
        std::string mText;
    };
    const SCase cases[] = {
        {"min-val='0' max-val='127' unit='Hz'", 1.0f, "127 Hz"},
        {"min-val='0' max-val='127'", 1.0f, "127 "},
        {"min-val='0' max-val='127' unit='Hz'", 0.5f, "63 Hz"},
        {"min-val='10' max-val='-10'", 0.525f, "0 "}, // -0.5 truncated towards zero
        {"min-val='10' max-val='-10'", 0.0f, "10 "},
    };
    for (const SCase& c : cases)
    {
        Label l(c.mAttributes, c.mValue);
        ASSERT_TRUE(l.built) << l.view.Error();
        EXPECT_EQ(l.label->GetText(), c.mText) << c.mAttributes << " at " << c.mValue;
    }
    // Here the value changes after the build, so the label has to follow the table: 0.25 of 100
    // gives 25.
    Label l("min-val='0' max-val='100' unit='%'", 0.0f);
    l.view.Builder().GetParameterTable().SetValueFromOutside(1, 0.25f);
    EXPECT_EQ(l.label->GetText(), "25 %");
}

// Neither end has a default. An end that is present but not a number stops the build as well, with
// an error that names the attribute.
TEST(ParamLabel, NeedsBothEndsOfItsRange)
{
    for (const auto& [attributes, error] :
         {std::pair<std::string, std::string>{"max-val='1'", "Attribute (min-val) required not defined"},
          {"min-val='1'", "Attribute (max-val) required not defined"},
          {"min-val='a' max-val='1'", "min-val"}})
    {
        Label l(attributes, 0.0f);
        EXPECT_FALSE(l.built) << attributes;
        EXPECT_NE(l.view.Error().find(error), std::string::npos) << l.view.Error();
    }
}

} // namespace

} // namespace HoverableSliderAndParamLabel_test
} // namespace
