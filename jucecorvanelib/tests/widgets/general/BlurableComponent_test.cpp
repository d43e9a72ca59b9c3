// The blurable container without an OpenGL context: the snapshot a blur begins with, the children
// it hides and shows again, the clicks it stops, its software picture and what it hands the render
// pass.
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"

#include "jucecorvanelib/tests/widgets/ColourPatch.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace BlurableComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

using Patch = widgettest::ColourPatch;

// A page of 100 by 50 with red on its left half, blue on its right half and a hidden green patch
// over the top left corner. One pixel each at (25, 25), (75, 25) and (5, 5) thus tells which
// children are in a picture.
struct Page
{
    Page()
    {
        page.setBounds(0, 0, 100, 50);
        page.setVisible(true);
        for (auto* patch : {left, right, hidden})
        {
            // The record gives the page ownership of the patch; addAndMakeVisible makes it a JUCE
            // child, which owns nothing.
            page.AddSmartChild(patch);
            page.addAndMakeVisible(patch);
        }
        left->setBounds(0, 0, 50, 50);
        right->setBounds(50, 0, 50, 50);
        hidden->setBounds(0, 0, 10, 10);
        // Has to come after the loop, where addAndMakeVisible shows every patch.
        hidden->setVisible(false); // hidden by the page itself
    }

    BlurableComponent page{"page"};
    Patch* left = new Patch("left", juce::Colours::red); // owned by the page's records
    Patch* right = new Patch("right", juce::Colours::blue);
    Patch* hidden = new Patch("hidden", juce::Colours::green);
};

// JUCE hands out both flags through references; only the one for the component itself is wanted
// here.
bool InterceptsSelf(const juce::Component& inComponent)
{
    bool self = false;
    bool children = false;
    inComponent.getInterceptsMouseClicks(self, children);
    return self;
}

TEST(BlurableComponent, ABlurShowsTheSnapshotInPlaceOfItsChildrenUntilItEnds)
{
    Page rig;
    // This pair differs from the JUCE default (true, true), so the end of the blur has to give
    // back the saved flags and not simply the default.
    rig.page.setInterceptsMouseClicks(true, false);
    rig.page.SetBlur(BlurableComponent::kBlurHorizontal, 4.0f);
    EXPECT_FALSE(rig.page.GetSnapshot().isNull());
    EXPECT_FALSE(rig.left->isVisible());
    EXPECT_FALSE(rig.right->isVisible());
    EXPECT_FALSE(InterceptsSelf(rig.page)) << "no clicks while blurred";
    const juce::Image blurred = RenderComponent(rig.page);
    EXPECT_EQ(PixelAt(blurred, 25, 25), juce::Colours::red) << "the snapshot, unblurred without OpenGL";
    EXPECT_EQ(PixelAt(blurred, 75, 25), juce::Colours::blue);
    EXPECT_EQ(PixelAt(blurred, 5, 5), juce::Colours::red) << "the hidden child was not in the picture";

    // Later calls of a running blur change the mode and the amount, not the picture.
    rig.left->mColour = juce::Colours::yellow;
    // The patch is yellow by now, so a picture taken anew would show it at (25, 25). The unchanged
    // number and the red pixel below both point to the first picture.
    const std::uint64_t snapshot = rig.page.TakeFrame().mSnapshotNumber;
    rig.page.SetBlur(BlurableComponent::kBlurVertical, 9.0f);
    const BlurableComponent::SBlurFrame frame = rig.page.TakeFrame();
    EXPECT_EQ(frame.mSnapshotNumber, snapshot);
    EXPECT_EQ(frame.mMode, BlurableComponent::kBlurVertical);
    EXPECT_EQ(frame.mAmount, 9.0f);
    EXPECT_EQ(frame.mWidth, 100);
    EXPECT_EQ(frame.mHeight, 50);
    EXPECT_EQ(PixelAt(RenderComponent(rig.page), 25, 25), juce::Colours::red);

    // The amount 0 passed with the off call is not stored; the 9 of the last running call stays.
    rig.page.SetBlur(BlurableComponent::kBlurOff, 0.0f);
    EXPECT_TRUE(rig.left->isVisible());
    EXPECT_TRUE(rig.right->isVisible());
    EXPECT_FALSE(rig.hidden->isVisible()) << "a child the page hid stays hidden";
    EXPECT_TRUE(InterceptsSelf(rig.page));
    // Both flags start as the opposite of what is expected, so a call that filled in nothing would
    // be noticed.
    bool children = true;
    bool self = false;
    rig.page.getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(children) << "the clicks as they were";
    EXPECT_EQ(rig.page.GetBlurAmount(), 9.0f) << "the amount is kept";
    EXPECT_TRUE(rig.page.GetSnapshot().isNull());
    EXPECT_TRUE(rig.page.TakeFrame().mSnapshot.isNull()) << "the render pass lets it go too";
    EXPECT_EQ(PixelAt(RenderComponent(rig.page), 25, 25), juce::Colours::yellow) << "the content as it is now";

    rig.page.SetBlur(BlurableComponent::kBlurHorizontal, 1.0f);
    // The number counts snapshots and not TakeFrame calls, so after several frames the next blur
    // is still just one further.
    EXPECT_EQ(rig.page.TakeFrame().mSnapshotNumber, snapshot + 1) << "a new blur, a new snapshot";
}

TEST(BlurableComponent, SwitchingOffRightAwayOrWhileOffLeavesTheChildrenAsThePageHasThem)
{
    Page rig;
    rig.page.SetBlur(BlurableComponent::kBlurBoth, 2.0f);
    rig.page.SetBlur(BlurableComponent::kBlurOff, 0.0f); // before anything was painted
    EXPECT_TRUE(rig.left->isVisible());
    EXPECT_TRUE(rig.right->isVisible());
    EXPECT_TRUE(InterceptsSelf(rig.page));

    // Flags changed between blurs must survive another off call; restoring twice would bring back
    // the (true, true) from before the first blur.
    rig.page.setInterceptsMouseClicks(false, false);
    rig.page.SetBlur(BlurableComponent::kBlurOff, 0.0f); // every slide ends with one
    EXPECT_FALSE(rig.hidden->isVisible());
    EXPECT_FALSE(InterceptsSelf(rig.page)) << "nothing to give back";
    EXPECT_EQ(rig.page.TakeFrame().mMode, BlurableComponent::kBlurOff);
}

TEST(BlurableComponent, AChildDeletedDuringABlurIsNotShownAgain)
{
    Page rig;
    rig.page.SetBlur(BlurableComponent::kBlurHorizontal, 2.0f);
    // A JUCE component leaves its parent when it is destroyed, so the end of the blur may touch
    // only children that still exist. The pointer rig.right dangles from here on and must not be
    // read.
    delete rig.right; // leaves the page's records on its own
    rig.page.SetBlur(BlurableComponent::kBlurOff, 0.0f);
    EXPECT_TRUE(rig.left->isVisible());
}

TEST(BlurableComponent, RepaintsContinuouslyAloneOrWhileAnyChildDoes)
{
    BlurableComponent alone("alone");
    EXPECT_TRUE(alone.NeedsContinuousRepaint()) << "on from the start";
    alone.SetContinuousRepaint(false);
    EXPECT_FALSE(alone.NeedsContinuousRepaint());

    Page rig;
    // No patch asks for repaints yet, so the answer is no, although a page without children starts
    // with yes.
    EXPECT_FALSE(rig.page.NeedsContinuousRepaint()) << "with children, only theirs counts";
    rig.hidden->SetContinuousRepaint(true);
    EXPECT_TRUE(rig.page.NeedsContinuousRepaint()) << "a hidden child counts too";
}

TEST(BlurableComponent, RenderPassWithoutAContextDrawsNothing)
{
    Page rig;
    rig.page.SetBlur(BlurableComponent::kBlurBoth, 2.0f);
    // Both calls come straight from the test with no context attached, and must leave the blur
    // mode as it is.
    rig.page.RenderOpenGL();
    rig.page.OpenGLContextClosing();
    EXPECT_EQ(rig.page.GetBlurMode(), BlurableComponent::kBlurBoth);
}

} // namespace

} // namespace BlurableComponent_test
} // namespace
