/*
 * Checks the waveform display at two levels: the sample values it computes for a period, and the
 * pixels it paints from them. Display builds one from XML with a shape and a phase parameter in an
 * in-memory table, then sizes and initialises it. Sample values point downwards on screen, so -1
 * is near the top row and +1 near the bottom. Several tests rely on that and on a centred curve
 * being the plain one moved by half a period.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformDisplay.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/ClippedPaint.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace WaveformDisplay_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

// The %s is replaced by Display with an element's attributes; it is not a printf format. Parameter
// 5 chooses the shape and 6 the phase.
constexpr const char* kTwoRoles = R"(<waveformdisplay %s>
    <multiple_params param="5" title="WaveForm"/><multiple_params param="6" title="Phase"/></waveformdisplay>)";

struct Display
{
    explicit Display(const std::string& inAttributes, float inShape = 0.0f, float inPhase = 0.0f, int inWidth = 100,
                     int inHeight = 50)
    {
        // Names never resolve to ids, so only the numeric param entries bind the display.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(5, "Shape", inShape);
        shared.AddParameter(6, "Phase", inPhase);
        std::string xml = kTwoRoles;
        // Replaces exactly the two characters of the placeholder; an empty string leaves an
        // element without extra attributes.
        xml.replace(xml.find("%s"), 2, inAttributes);
        XmlSnippet node(xml);
        display.reset(WaveformDisplay::Create(node.Root(), "wave", shared.mShared));
        // The size comes before InitAfterBuild, which makes inHeight the reference for line
        // widths. A later setSize grows the display against that reference.
        display->setSize(inWidth, inHeight);
        display->InitAfterBuild();
    }

    // Samples one whole period in inCount steps. The last two arguments of the display's method
    // are a half-open range, here everything from 0 up to but not including inCount.
    std::vector<float> Samples(int inCount = 8) const
    {
        std::vector<float> samples;
        display->Samples(samples, inCount, 0, inCount);
        return samples;
    }

    MinimalShared shared;
    std::unique_ptr<WaveformDisplay> display;
};

TEST(WaveformDisplay, Shapes)
{
    struct Case
    {
        float mShape;
        const char* mCentered;
        float mPhase;
        std::vector<float> mFirst; // samples 0, 2, 4, 6 of 8
    };
    // The phase makes the curve start later in its period: the plain square -1, -1, 1, 1 becomes
    // -1, 1, 1, -1 at 0.25. Shape values 0, 0.25, 0.5, 0.75 and 1 pick sine, triangle-free quarter
    // starts aside, the five forms listed here.
    const Case cases[] = {
        {0.0f, "0", 0.25f, {-1.0f, 0.0f, 1.0f, 0.0f}},
        {0.0f, "1", 0.0f, {0.0f, 1.0f, 0.0f, -1.0f}},
        {0.25f, "0", 0.0f, {1.0f, 0.0f, -1.0f, 0.0f}},
        {0.25f, "1", 0.0f, {-1.0f, 0.0f, 1.0f, 0.0f}},
        {0.5f, "0", 0.0f, {-1.0f, -0.5f, 0.0f, 0.5f}},
        {0.5f, "1", 0.0f, {0.0f, 0.5f, -1.0f, -0.5f}},
        {0.75f, "0", 0.0f, {1.0f, 0.5f, 0.0f, -0.5f}},
        {1.0f, "0", 0.0f, {-1.0f, -1.0f, 1.0f, 1.0f}},
        {1.0f, "1", 0.0f, {1.0f, 1.0f, -1.0f, -1.0f}},
        {1.0f, "0", 0.25f, {-1.0f, 1.0f, 1.0f, -1.0f}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.mShape << " centered " << test.mCentered << " phase " << test.mPhase);
        Display display(std::string("centered=\"") + test.mCentered + "\"", test.mShape, test.mPhase);
        const std::vector<float> samples = display.Samples();
        ASSERT_EQ(samples.size(), 8u);
        // Only the even samples are compared, which are the quarter points of the period.
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(samples[2 * k], test.mFirst[k], 1e-5f) << k;
    }
    // Centred curves are the plain ones moved right by half the width.
    for (float shape : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        for (float phase : {0.0125f, 0.3125f}) // between sample positions: no sample on a jump
        {
            // One sample step is 1 / 40 = 0.025, so the phases are 0.5 and 12.5 steps. The jumps
            // of the square and the ramps then fall between samples, where rounding cannot move
            // one to the other side.
            Display plain(R"(centered="0")", shape, phase);
            Display centred(R"(centered="1")", shape, phase);
            const auto a = plain.Samples(40);
            const auto b = centred.Samples(40);
            // Half of 40 samples is 20, and the modulo carries the right half round to the start.
            for (int i = 0; i < 40; ++i)
                EXPECT_NEAR(b[static_cast<std::size_t>((i + 20) % 40)], a[static_cast<std::size_t>(i)], 1e-4f)
                    << shape << " " << phase << " " << i;
        }
    Display none("", 0.0f);
    std::vector<float> samples;
    // A period of no samples must give an empty list.
    none.display->Sine(samples, 0, 0, 0);
    EXPECT_TRUE(samples.empty());
}

TEST(WaveformDisplay, WaveFormIndexAndRoles)
{
    // The index is the value times 4 with the fraction cut off: 0.2499 gives 0.9996 and so 0,
    // while 0.25 gives 1.
    const std::pair<float, int> cases[] = {{0.0f, 0}, {0.2499f, 0}, {0.25f, 1}, {0.5f, 2}, {0.75f, 3}, {1.0f, 4}};
    Display display("");
    for (const auto& [value, index] : cases)
    {
        display.shared.mTable.SetValueFromOutside(5, value);
        EXPECT_EQ(display.display->GetWaveformIndex(), index) << value;
    }
    display.shared.mTable.SetValueFromOutside(6, 0.4f);
    EXPECT_FLOAT_EQ(display.display->GetPhase(), 0.4f);

    // Role names match exactly: "Waveform" is no role.
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(5, "Shape", 1.0f);
    XmlSnippet lowerCase(R"(<waveformdisplay><multiple_params param="5" title="Waveform"/></waveformdisplay>)");
    std::unique_ptr<WaveformDisplay> unrecognised(WaveformDisplay::Create(lowerCase.Root(), "wave", shared.mShared));
    // The parameter holds 1, which would be index 4 if its title were recognised; 0 shows that it
    // was never read.
    EXPECT_EQ(unrecognised->GetWaveformIndex(), 0);

    // A saved square wave shows at once, before any change arrives.
    Display opened("", 1.0f, 0.3f);
    EXPECT_EQ(opened.display->GetWaveformIndex(), 4);
    EXPECT_FLOAT_EQ(opened.display->GetPhase(), 0.3f);
}

TEST(WaveformDisplay, Errors)
{
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(5, "Shape");
    shared.AddParameter(6, "Phase");
    // An untitled entry keeps its place with an empty title, which names no role.
    XmlSnippet untitled(R"(<waveformdisplay><multiple_params param="5" title="WaveForm"/><multiple_params param="6"/></waveformdisplay>)");
    // The temporary unique_ptr deletes the display straight away, since only its creation matters.
    EXPECT_NO_THROW(std::unique_ptr<WaveformDisplay>(WaveformDisplay::Create(untitled.Root(), "wave", shared.mShared)));
    try
    {
        // Two ids with one name. The constructor is called directly because an XML entry always
        // brings both.
        WaveformDisplay display("wave", &shared.mTable, {5, 6}, {"WaveForm"});
        ADD_FAILURE() << "no exception";
    }
    catch (const std::runtime_error& inError)
    {
        EXPECT_STREQ(inError.what(), "The lists of param id and param name must have the same size");
    }
    std::string xml = kTwoRoles;
    xml.replace(xml.find("%s"), 2, R"(centered="yes")");
    XmlSnippet bad(xml);
    // Other words than the expected 0 or 1 are refused, not taken as off.
    EXPECT_THROW(std::unique_ptr<WaveformDisplay>(WaveformDisplay::Create(bad.Root(), "wave", shared.mShared)),
                 CException);
}

// 100 x 50: rows 5 (value -1) to 45 (value +1), axis at y = 25.
TEST(WaveformDisplay, LineFillAndAxes)
{
    // A plain square runs along the top row in its first half and along the bottom row in its
    // second, so x = 25 and x = 75 look at one half each.
    Display square(R"(centered="0" wave-color="0xFF7F0000" axis-color="0xFF000000")", 1.0f);
    juce::Image image = RenderComponent(*square.display);
    EXPECT_EQ(PixelAt(image, 25, 3), juce::Colour(0xFF7F0000)) << "line of the first half at row 5";
    // 0.15 x 255 = 38.25. Row 40 is far enough below the line at row 5 to show the fill alone.
    EXPECT_NEAR(PixelAt(image, 25, 40).getAlpha(), 38, 2) << "fill of alpha 0.15 below the line";
    EXPECT_NEAR(PixelAt(image, 25, 40).getRed(), 0x7F, 3);
    EXPECT_EQ(PixelAt(image, 75, 25), juce::Colours::black) << "axis above the second half's line";
    EXPECT_EQ(PixelAt(image, 75, 47), juce::Colour(0xFF7F0000));

    Display centred(R"(centered="1")", 0.25f);
    image = RenderComponent(*centred.display);
    // The vertical axis stands at half the width, x = 50, and row 2 lies above the horizontal
    // axis.
    EXPECT_EQ(PixelAt(image, 50, 2), juce::Colours::black) << "vertical axis when centred";
    Display plain(R"(centered="0")", 0.75f);
    image = RenderComponent(*plain.display);
    EXPECT_EQ(PixelAt(image, 50, 2).getAlpha(), 0) << "no vertical axis otherwise";
}

// Only the columns a paint's clip shows are sampled; a part drawn alone looks as it does in the
// whole, glow and fill included, for each shape and with the glow widened by a grown height.
TEST(WaveformDisplay, ClippedPaintMatchesTheWhole)
{
    for (float shape : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
        for (int height : {50, 150})
        {
            SCOPED_TRACE(testing::Message() << "shape " << shape << " height " << height);
            Display display(R"(centered="0")", shape, 0.1f, 200, 50);
            // Built at 50, so 150 is three times the reference height and widens the glow, which
            // then reaches further into a clip from columns outside it.
            display.display->setSize(200, height);
            // A full-height strip in the middle, a small area at the left edge and a strip up to
            // the right edge, where neighbouring columns exist on one side only.
            for (const juce::Rectangle<int>& clip : {juce::Rectangle<int>(60, 0, 30, height),
                                                     juce::Rectangle<int>(0, 10, 12, 20),
                                                     juce::Rectangle<int>(185, 0, 15, height)})
                EXPECT_EQ(testsupport::gui::ClippedPaintDifferences(*display.display, clip, 1), 0) << clip.toString();
        }
    // A part of a period wider than any view.
    Display wide(R"(centered="1")", 0.0f, 0.0f, 1000000, 50);
    std::vector<float> part;
    // Asks for 3 samples of a period of 1000000, so only the part requested may be stored. Index
    // 250000 is a quarter of the period, where the centred sine is at +1.
    wide.display->Samples(part, 1000000, 250000, 250003);
    ASSERT_EQ(part.size(), 3u);
    EXPECT_NEAR(part[0], 1.0f, 1e-4f) << "a quarter period into the centred sine";
}

// A display built at zero height draws with the line widths of its design when it grows.
TEST(WaveformDisplay, ZeroReferenceHeight)
{
    displaytest::ExpectInChild([] {
        // No wave colour is given, so the line checked below has the default 0xFF7F0000.
        Display display(R"(centered="0")", 1.0f, 0.0f, 100, 0);
        display.display->setSize(100, 50);
        const juce::Image image = RenderComponent(*display.display);
        // Compares the same two pixels as the square at normal height. The fill's alpha is about
        // 38, and staying under 45 shows that no overly wide line or glow has spread down to row
        // 40.
        return PixelAt(image, 25, 3) == juce::Colour(0xFF7F0000) && PixelAt(image, 25, 40).getAlpha() < 45;
    });
}

} // namespace

} // namespace WaveformDisplay_test
} // namespace
