/*
 * Builds windows from XML snippets and checks what a user sees and does: where the close button
 * lies, how the title bar scales, which clicks hide the window and which attributes are refused.
 * WindowFixture takes a window through creation, sizing and the loading step in a fixed order; the
 * tests then read bounds, sample rendered pixels or call mouse handlers directly. The attribute
 * test goes without the fixture, because there creation itself has to throw.
 */
#include "jucecorvanelib/src/widgets/general/AWindow.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace AWindow_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

struct WindowFixture
{
    explicit WindowFixture(const std::string& inAttributes, int inWidth = 400, int inHeight = 300)
    {
        parent.setSize(1000, 800);
        XmlSnippet snippet("<window window-title=\"Settings\" " + inAttributes + "/>");
        window.reset(AWindow::Create(snippet.Root(), "w", shared.mShared));
        // The size is in place before the loading step, so a height in pixels can become a share
        // of the window: a title of 30 in 300 gives the ratio 0.1 that the resize test reads.
        window->setSize(inWidth, inHeight);
        parent.addChildComponent(*window);
        window->UpdateAfterChildrenLoading();
    }

    MinimalShared shared;
    SmartComponent parent{"parent"};
    // Declared last and so destroyed first, while the parent and the shared data it was created
    // with still exist.
    std::unique_ptr<AWindow> window;
};

TEST(AWindow, CloseButtonPlacement)
{
    struct Case
    {
        const char* mAttributes;
        juce::Rectangle<int> mBounds;
    };
    // The button is centred in the title height and keeps the same distance to the right edge as
    // to the top. A title of 60 with a button of 50 gives (60 - 50) / 2 = 5, so x is 400 - 50 - 5
    // = 345. A negative distance moves the button beyond the corner.
    const Case cases[] = {
        {"", {400 - 40 + 7, -7, 40, 40}},
        {"title-height=\"60\"", {400 - 55, 5, 50, 50}},
        {"title-height=\"12.9\"", {400 - 40 + 14, -14, 40, 40}}, // 12: (12 - 40) / 2 = -14
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        WindowFixture fixture(test.mAttributes);
        EXPECT_EQ(fixture.window->GetCloseButton().getBounds(), test.mBounds);
        EXPECT_TRUE(fixture.window->GetCloseButton().isVisible());
    }
    WindowFixture hidden("show-close-button=\"0\"");
    EXPECT_FALSE(hidden.window->GetCloseButton().isVisible());
}

TEST(AWindow, TitleBarAndSeparatorFollowAResize)
{
    WindowFixture fixture("title-height=\"30\" show-close-button=\"0\"");
    // Both sides double, so the title grows from 30 to 60 rows, 0 to 59, and the separator takes
    // row 60. With an inset of 16 on each side its last column is 800 - 16 - 1 = 783.
    fixture.window->setSize(800, 600);
    EXPECT_FLOAT_EQ(fixture.window->GetTitleRatio(), 0.1f);
    EXPECT_EQ(fixture.window->GetCloseButton().getWidth(), 80); // follows the window as a child record
    const juce::Image image = RenderComponent(*fixture.window);
    const juce::Colour title = AColour::GetColour("window-title-bg");
    const juce::Colour separator = AColour::GetColour("window-title-text-inactive");
    const juce::Colour background = AColour::GetColour("window-bg");
    EXPECT_EQ(PixelAt(image, 100, 59), title);
    EXPECT_EQ(PixelAt(image, 100, 60), separator);
    EXPECT_EQ(PixelAt(image, 783, 60), separator);
    EXPECT_EQ(PixelAt(image, 10, 60), background); // the separator starts at x = 16
    EXPECT_EQ(PixelAt(image, 790, 60), background);
    EXPECT_EQ(PixelAt(image, 100, 61), background);
}

TEST(AWindow, CloseButtonAndBackdropClicks)
{
    for (const bool closeOnClick : {false, true})
    {
        SCOPED_TRACE(closeOnClick);
        WindowFixture fixture(closeOnClick ? "close-on-click=\"1\"" : "");
        fixture.window->OpenComponent({});
        auto& backdrop = fixture.window->GetBackdrop();
        backdrop.mouseDown(MakeMouseEvent(backdrop, {1, 1}));
        EXPECT_EQ(fixture.window->isVisible(), !closeOnClick);
        // Opens the window again for the case where the backdrop click has just hidden it.
        fixture.window->OpenComponent({});
        Button& close = fixture.window->GetCloseButton();
        close.mouseEnter(MakeMouseEvent(close, {5, 5}));
        close.mouseDown(MakeMouseEvent(close, {5, 5}));
        close.mouseUp(MakeMouseEvent(close, {5, 5}));
        EXPECT_FALSE(fixture.window->isVisible());
    }
}

TEST(AWindow, CloseButtonAlwaysShowsAMark)
{
    // Without the product's title font the glyph is missing: a cross is drawn in the text colour.
    WindowFixture fixture("");
    Button& close = fixture.window->GetCloseButton();
    const juce::Image image = RenderComponent(close);
    const juce::Colour text = AColour::GetColour("window-title-text");
    EXPECT_EQ(PixelAt(image, 20, 20), text); // the centre of the cross
    EXPECT_EQ(PixelAt(image, 2, 20), AColour::GetColour("window-title-bg"));
}

TEST(AWindow, AttributeErrors)
{
    MinimalShared shared;
    // A missing title, a switch that is not a boolean and an expression that breaks off after its
    // operator.
    const char* bad[] = {"<window/>", "<window window-title=\"t\" show-close-button=\"maybe\"/>",
                         "<window window-title=\"t\" title-height=\"2*\"/>"};
    for (const char* xml : bad)
    {
        SCOPED_TRACE(xml);
        XmlSnippet snippet(xml);
        EXPECT_THROW(std::unique_ptr<AWindow>(AWindow::Create(snippet.Root(), "w", shared.mShared)), CException);
    }
    XmlSnippet missing("<window/>");
    try
    {
        std::unique_ptr<AWindow>(AWindow::Create(missing.Root(), "w", shared.mShared));
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("Attribute (window-title) required not defined"), std::string::npos);
    }
}

} // namespace

} // namespace AWindow_test
} // namespace
