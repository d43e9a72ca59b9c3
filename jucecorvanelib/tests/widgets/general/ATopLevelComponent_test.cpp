/*
 * Tests an overlay that opens centred in its parent, with a backdrop covering that parent behind
 * it. The fixture creates the overlay from XML, adds it hidden to an 800 x 600 parent and calls
 * UpdateAfterChildrenLoading, which looks up the parent; until then opening has no effect. Overlay
 * and backdrop are shown and hidden together. XML flags decide whether a backdrop click or Escape
 * closes them, whether the parent is darkened and whether a resize keeps the proportions.
 */
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include "basictools/CException.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace ATopLevelComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

struct OverlayFixture
{
    // The overlay gets its size and parent before UpdateAfterChildrenLoading, which throws if the
    // parent is not a SmartComponent. The snippet lives only as long as this constructor, while
    // the overlay is used well after it.
    explicit OverlayFixture(const char* inXml, int inWidth = 301, int inHeight = 200)
    {
        parent.setSize(800, 600);
        XmlSnippet snippet(inXml);
        // Create returns a raw pointer that the caller owns.
        overlay.reset(ATopLevelComponent::Create(snippet.Root(), "pop"));
        overlay->setSize(inWidth, inHeight);
        parent.addChildComponent(*overlay);
        overlay->UpdateAfterChildrenLoading();
    }

    // Declared first so that it is destroyed last: the overlay goes while its parent still exists.
    SmartComponent parent{"parent"};
    std::unique_ptr<ATopLevelComponent> overlay;
};

TEST(ATopLevelComponent, OpensCentredAboveABackdropOverTheParent)
{
    OverlayFixture fixture("<toplevel/>");
    auto& backdrop = fixture.overlay->GetBackdrop();
    EXPECT_EQ(backdrop.getParentComponent(), &fixture.parent);
    EXPECT_FALSE(backdrop.isVisible());
    fixture.overlay->OpenComponent({});
    // Half of the odd width 301 is cut to 150, so the overlay sits at x = 250.
    EXPECT_EQ(fixture.overlay->getX(), 400 - 150);
    EXPECT_EQ(fixture.overlay->getY(), 300 - 100);
    EXPECT_TRUE(fixture.overlay->isVisible());
    EXPECT_TRUE(backdrop.isVisible());
    EXPECT_EQ(backdrop.getBounds(), juce::Rectangle<int>(0, 0, 800, 600));
    EXPECT_TRUE(fixture.overlay->isAlwaysOnTop());
    fixture.overlay->CloseComponent({});
    EXPECT_FALSE(fixture.overlay->isVisible());
    EXPECT_FALSE(backdrop.isVisible());
}

TEST(ATopLevelComponent, BackdropClickClosesOnMouseDownOnlyWhenAsked)
{
    for (const bool close : {false, true})
    {
        SCOPED_TRACE(close);
        OverlayFixture fixture(close ? "<toplevel close-on-click=\"1\"/>" : "<toplevel/>");
        ScopedGuiLog log;
        fixture.overlay->OpenComponent({});
        auto& backdrop = fixture.overlay->GetBackdrop();
        backdrop.mouseDown(MakeMouseEvent(backdrop, {10, 10}));
        // The backdrop's name is the overlay's name plus a suffix. The click is logged whether or
        // not it closes the overlay.
        EXPECT_TRUE(log.Contains("Click on transparent panel pop_TransparentPanel"));
        EXPECT_EQ(fixture.overlay->isVisible(), !close);
        EXPECT_EQ(backdrop.isVisible(), !close);
    }
}

TEST(ATopLevelComponent, EscapeClosesOnlyWhenAsked)
{
    OverlayFixture keep("<toplevel/>");
    keep.overlay->OpenComponent({});
    // The return value tells whether the key was used. An overlay that ignores Escape must return
    // false, so that the key can go on to other components.
    EXPECT_FALSE(keep.overlay->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(keep.overlay->isVisible());

    OverlayFixture close("<toplevel close-on-escape=\"1\"/>");
    close.overlay->OpenComponent({});
    EXPECT_FALSE(close.overlay->keyPressed(juce::KeyPress('a')));
    EXPECT_TRUE(close.overlay->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_FALSE(close.overlay->isVisible());
}

TEST(ATopLevelComponent, KeepRatioIsCappedByALowParent)
{
    OverlayFixture fixture("<toplevel resize-on-new-res-only=\"1\"/>", 400, 300);
    fixture.overlay->setSize(800, 300);
    // The overlay starts at 400 x 300, a ratio of 4:3, so width 800 gives height 600 and the
    // requested 300 is ignored.
    EXPECT_EQ(fixture.overlay->getHeight(), 600);
    fixture.parent.setSize(1000, 500);
    fixture.overlay->setSize(900, 300);
    // Width 900 would give 900 x 3 / 4 = 675, but the parent is only 500 high, so the height stops
    // there and the ratio is given up.
    EXPECT_EQ(fixture.overlay->getHeight(), 500);
}

TEST(ATopLevelComponent, HiddenOverlayIsNotMovedByAResize)
{
    OverlayFixture fixture("<toplevel/>");
    fixture.overlay->setTopLeftPosition(5, 6);
    fixture.overlay->setSize(100, 100);
    EXPECT_FALSE(fixture.overlay->isVisible());
    // Centring belongs to the open state; a resize while hidden must leave the position as it was
    // set.
    EXPECT_EQ(fixture.overlay->getPosition(), juce::Point<int>(5, 6));
}

TEST(ATopLevelComponent, ParentCheckAndOpeningBeforeTheBuild)
{
    XmlSnippet snippet("<toplevel/>");
    std::unique_ptr<ATopLevelComponent> orphan(ATopLevelComponent::Create(snippet.Root(), "pop"));
    // Before UpdateAfterChildrenLoading there is no parent: nothing happens.
    orphan->OpenComponent({});
    orphan->setSize(10, 10);
    EXPECT_FALSE(orphan->isVisible());
    try
    {
        orphan->UpdateAfterChildrenLoading();
        ADD_FAILURE() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("The parent component of toplevel pop should be a smartcomponent"),
                  std::string::npos);
    }
    // A parent alone is not enough: a plain juce::Component is refused like no parent at all.
    // addChildComponent does not take ownership, so the unique_ptr still deletes the overlay.
    juce::Component plain;
    plain.addChildComponent(*orphan);
    EXPECT_THROW(orphan->UpdateAfterChildrenLoading(), CException);

    XmlSnippet bad("<toplevel close-on-click=\"yes\"/>");
    // "yes" is not accepted as a flag value. The unique_ptr takes the result, so nothing leaks if
    // Create returns instead of throwing.
    EXPECT_THROW(std::unique_ptr<ATopLevelComponent>(ATopLevelComponent::Create(bad.Root(), "x")), CException);
}

TEST(ATopLevelComponent, DarkeningBackdropPixels)
{
    OverlayFixture fixture("<toplevel darkening-parent=\"1\"/>", 100, 100);
    fixture.parent.SetBackgroundColour(juce::Colours::white);
    fixture.overlay->SetBackgroundColour(juce::Colours::red);
    fixture.overlay->OpenComponent({});
    const juce::Image image = RenderComponent(fixture.parent);
    const juce::Colour outside = PixelAt(image, 10, 10);
    // White comes out at about half brightness, 255 / 2, give or take rounding.
    EXPECT_NEAR(outside.getRed(), 128, 2);
    // The overlay covers 350 to 450 by 250 to 350, so this point is inside it. Pure red shows that
    // the backdrop is drawn beneath the overlay and does not darken it.
    EXPECT_EQ(PixelAt(image, 400, 300), juce::Colours::red);

    // Changed while the overlay is open: the next rendering must already show the parent undimmed,
    // without reopening.
    fixture.overlay->SetDarkeningParent(false);
    EXPECT_EQ(PixelAt(RenderComponent(fixture.parent), 10, 10), juce::Colours::white);
}

} // namespace

} // namespace ATopLevelComponent_test
} // namespace
