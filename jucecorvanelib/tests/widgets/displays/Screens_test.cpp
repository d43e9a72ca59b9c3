/*
 * Checks the distortion and reverb screens by setting parameter values and reading single pixels
 * and rectangles. The Screens fixture creates them from short XML elements against a shared
 * in-memory table, so a value set in the table reaches the screen by notification. Pixel positions
 * are chosen clear of half-covered edges, which lets colours be compared exactly. A screen has to
 * be destroyed before the fixture whose table it uses, which the order of the locals in the tests
 * ensures.
 */
#include "jucecorvanelib/src/widgets/displays/DistortionScreen.h"
#include "jucecorvanelib/src/widgets/displays/ReverbScreen.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace Screens_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

struct Screens
{
    Screens()
    {
        // No name resolves to an id, so a screen is bound only through the numeric param
        // attributes in its XML.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(1, "Drive");
        shared.AddParameter(2, "Size");
        shared.AddParameter(3, "Mix");
    }

    std::unique_ptr<DistortionScreen> Distortion(int inWidth, int inHeight)
    {
        // The element lives only until this function returns, while the screen goes on being used
        // by the test.
        XmlSnippet node(R"(<distortion-screen param="1"/>)");
        std::unique_ptr<DistortionScreen> screen(DistortionScreen::Create(node.Root(), "drive", shared.mShared));
        screen->setSize(inWidth, inHeight);
        return screen;
    }

    std::unique_ptr<ReverbScreen> Reverb(const std::string& inXml)
    {
        XmlSnippet node(inXml);
        std::unique_ptr<ReverbScreen> screen(ReverbScreen::Create(node.Root(), "room", shared.mShared));
        screen->setSize(200, 100);
        return screen;
    }

    MinimalShared shared;
};

// The order counts: parameter 2 sets the size of the box and parameter 3 how opaque its fill is.
constexpr const char* kRoom = R"(<reverb-screen color="0xFFFF0000">
    <multiple_params param="2" title="Size"/><multiple_params param="3" title="Mix"/></reverb-screen>)";

TEST(DistortionScreen, DriveInterpolation)
{
    // The drive is linear between table points, 0.05 more giving 0.2 more from 0.5 to 0.55, and
    // steeper towards 1. Values outside 0..1 keep the drive of the nearer end.
    const std::pair<float, float> cases[] = {{0.0f, 1.0f}, {0.5f, 2.6f}, {0.55f, 2.8f},
                                             {1.0f, 6.0f}, {1.5f, 6.0f}, {-0.1f, 1.0f}};
    Screens screens;
    auto screen = screens.Distortion(100, 60);
    for (const auto& [value, drive] : cases)
    {
        screens.shared.mTable.SetValueFromOutside(1, value);
        EXPECT_NEAR(screen->GetDrive(), drive, 1e-4f) << value;
    }
    // The value in place at construction counts at once.
    screens.shared.mTable.SetValueFromOutside(1, 0.5f);
    EXPECT_NEAR(screens.Distortion(100, 60)->GetDrive(), 2.6f, 1e-4f);
}

// 100 x 60 with a 3-pixel gap: panels 48.5 x 28.5 at (0, 0), (51.5, 0), (51.5, 31.5), (0, 31.5).
TEST(DistortionScreen, PanelsAndCurve)
{
    Screens screens;
    auto screen = screens.Distortion(100, 60);
    screen->SetBackgroundColour(juce::Colours::red);
    juce::Image image = RenderComponent(*screen);
    // The first panel ends at 48.5, so pixel 47 is the last one fully covered and 52 the first in
    // the next panel. Pixels 48 and 51 are half covered and are not tested; 49 and 50 lie in the
    // gap.
    for (const auto& [x, y] : {std::pair{10, 10}, {47, 27}, {52, 10}, {90, 50}, {10, 32}})
        EXPECT_EQ(PixelAt(image, x, y), juce::Colours::red) << x << "," << y;
    for (const auto& [x, y] : {std::pair{49, 10}, {50, 40}, {10, 29}, {80, 30}})
        EXPECT_EQ(PixelAt(image, x, y).getAlpha(), 0) << x << "," << y;

    // Drive 1: from near (0, 53) through (50, 31.5) up to near (99, 10).
    screen->SetBackgroundColour(juce::Colours::transparentWhite);
    // With a transparent background only the curve leaves opaque pixels, so zero alpha at (50, 10)
    // and (90, 50) shows that it does not pass there.
    screen->SetForegroundColour(juce::Colours::blue);
    image = RenderComponent(*screen);
    EXPECT_EQ(PixelAt(image, 50, 31), juce::Colours::blue);
    EXPECT_EQ(PixelAt(image, 10, 50), juce::Colours::blue);
    EXPECT_EQ(PixelAt(image, 90, 12), juce::Colours::blue);
    EXPECT_EQ(PixelAt(image, 50, 10).getAlpha(), 0);
    EXPECT_EQ(PixelAt(image, 90, 50).getAlpha(), 0);
}

TEST(DistortionScreen, OpenGLScaleWidensCurveAndGap)
{
    Screens screens;
    auto screen = screens.Distortion(100, 60);
    DeclarativeUI::OpenGLViewContext context(screen.get());
    context.mScale = 2.0f;
    screen->SetRenderContext(&context);
    EXPECT_EQ(screen->GetLineThickness(), 3.0f) << "until the next resize";
    // Two calls because JUCE ignores a setSize to the current size. The detour over 61 makes the
    // screen take in the new scale and still ends at 100 x 60.
    screen->setSize(100, 61);
    screen->setSize(100, 60);
    EXPECT_EQ(screen->GetLineThickness(), 6.0f);
    screen->SetBackgroundColour(juce::Colours::red);
    const juce::Image image = RenderComponent(*screen);
    // The gap doubles to 6 along with the line, so each panel is (100 - 6) / 2 = 47 wide and the
    // right one starts at 53.
    EXPECT_EQ(PixelAt(image, 46, 5), juce::Colours::red) << "panels 47 wide";
    EXPECT_EQ(PixelAt(image, 47, 5).getAlpha(), 0);
    EXPECT_EQ(PixelAt(image, 52, 5).getAlpha(), 0);
    EXPECT_EQ(PixelAt(image, 53, 5), juce::Colours::red);
    // The context is destroyed before the screen, so it is detached while both still exist.
    screen->SetRenderContext(nullptr);
}

TEST(ReverbScreen, BoxAndFill)
{
    Screens screens;
    auto screen = screens.Reverb(kRoom);
    // At size 0 the front is half of its full 180 x 90. The back is nine tenths of the front, 81 x
    // 40.5, with the height cut to 40.
    EXPECT_EQ(screen->GetFrontRectangle(), juce::Rectangle<int>(50, 30, 90, 45));
    EXPECT_EQ(screen->GetBackRectangle(), juce::Rectangle<int>(69, 25, 81, 40));
    juce::Image image = RenderComponent(*screen);
    EXPECT_EQ(PixelAt(image, 60, 60).getAlpha(), 0) << "fill value 0: outline only";
    // x = 50 is the front's left side; the back's right side is at 69 + 81 = 150.
    EXPECT_GT(PixelAt(image, 50, 60).getAlpha(), 100) << "front edge";
    EXPECT_GT(PixelAt(image, 150, 40).getAlpha(), 100) << "back edge";

    screens.shared.mTable.SetValueFromOutside(3, 1.0f);
    image = RenderComponent(*screen);
    EXPECT_NEAR(PixelAt(image, 60, 60).getAlpha(), 128, 2) << "fill value 1: half opaque";
    EXPECT_NEAR(PixelAt(image, 60, 60).getRed(), 255, 3);
    EXPECT_EQ(PixelAt(image, 20, 60).getAlpha(), 0) << "outside the box";

    screens.shared.mTable.SetValueFromOutside(2, 1.0f); // the box fills the screen
    // At size 1 the front touches the left and bottom edges (10 + 90 = 100) and the back the top
    // and right edges (38 + 162 = 200), so together they span the 200 x 100 screen.
    EXPECT_EQ(screen->GetFrontRectangle(), juce::Rectangle<int>(0, 10, 180, 90));
    EXPECT_EQ(screen->GetBackRectangle(), juce::Rectangle<int>(38, 0, 162, 81));
}

TEST(ReverbScreen, Colour)
{
    Screens screens;
    XmlSnippet style(R"(<style color="0xFF00FF00"/>)");
    screens.shared.mShared.mStyles["s"] = style.Root();
    XmlSnippet plain(R"(<reverb-screen/>)");
    XmlSnippet styled(R"(<reverb-screen predefined-style="s"/>)");
    // Without a colour or a style the screen falls back to opaque grey.
    EXPECT_EQ(ReverbScreen::GetReverbScreenAttribute(plain.Root(), screens.shared.mShared), juce::Colour(0xFF808080));
    EXPECT_EQ(ReverbScreen::GetReverbScreenAttribute(styled.Root(), screens.shared.mShared), juce::Colour(0xFF00FF00));
}

// Both values are read at every change: a screen with one parameter is refused.
TEST(ReverbScreen, OneParameterRefused)
{
    displaytest::ExpectInChild([] {
        Screens screens;
        try
        {
            screens.Reverb(R"(<reverb-screen param="2"/>)");
            // Reached only if the screen was built, which counts as a failure; a CException must
            // also name the element to pass.
            return false;
        }
        catch (const CException& inError)
        {
            return std::string(inError.what()).find("Reverb screen room") != std::string::npos;
        }
    });
}

} // namespace

} // namespace Screens_test
} // namespace
