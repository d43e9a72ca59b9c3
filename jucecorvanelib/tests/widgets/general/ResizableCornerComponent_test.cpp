/*
 * Checks how a resize corner turns mouse drags into a new size for its parent. One test feeds
 * proposed rectangles straight to the size rule; the others put a corner inside a parent, drag it
 * and read the parent's bounds. Limits come from the element's attributes, grow with the parent's
 * scale since the build, and give way to the screen's bottom edge. The screen comes from a static
 * provider, so a test that installs one has to clear it again.
 */
#include "jucecorvanelib/src/widgets/general/ResizableCornerComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace ResizableCornerComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;
using Limits = ResizableCornerComponent::SLimits;

// A parent at (0, 0) on a screen whose user area ends at inScreenBottom, with the corner inside.
struct CornerFixture
{
    CornerFixture(const std::string& inAttributes, int inWidth, int inHeight, int inScreenBottom = 2000)
    {
        // The provider is static state and outlives this constructor, so the lambda copies
        // inScreenBottom instead of referring to an argument that is gone by the time of the drag.
        DisplayInfo::SetProvider([inScreenBottom](juce::Point<int>) {
            return DisplayInfo::SDisplay{{0, 0, 4000, inScreenBottom}, 1.0f};
        });
        XmlSnippet snippet("<resizablecornercomponent " + inAttributes + "/>");
        corner = ResizableCornerComponent::Create(snippet.Root(), "corner", shared.mShared);
        // The size has to be in place before UpdateAfterChildrenLoading: the width the parent has
        // then is the reference by which the limits are scaled later.
        parent.setBounds(0, 0, inWidth, inHeight);
        corner->setBounds(inWidth - 10, inHeight - 10, 10, 10);
        parent.AddSmartChild(corner);
        corner->UpdateAfterChildrenLoading();
    }
    // Without this, later tests would still see this fixture's screen.
    ~CornerFixture() { DisplayInfo::SetProvider({}); }

    juce::Rectangle<int> Drag(int inDx, int inDy)
    {
        // The press fixes the start, so inDx and inDy are distances from it, not positions. The
        // release repeats the last drag point.
        corner->mouseDown(MakeMouseEvent(*corner, {5.0f, 5.0f}));
        corner->mouseDrag(MakeDragEvent(*corner, {5.0f, 5.0f}, {5.0f + inDx, 5.0f + inDy}));
        corner->mouseUp(MakeDragEvent(*corner, {5.0f, 5.0f}, {5.0f + inDx, 5.0f + inDy}));
        return parent.getBounds();
    }

    // Declared first so that it is destroyed last: the parent, and the corner it deletes, go while
    // the shared state still exists.
    MinimalShared shared;
    SmartComponent parent{"parent"};
    ResizableCornerComponent* corner = nullptr; // owned by the parent
};

TEST(ResizableCorner, Constraints)
{
    struct Case
    {
        const char* mWhat;
        Limits mLimits;
        juce::Rectangle<int> mProposed;
        juce::Rectangle<int> mOld;
        juce::Rectangle<int> mExpected;
    };
    // The fields run minimum width, maximum width, minimum height, maximum height, ratio. A ratio
    // of 0.0, as in the first two cases, leaves both sides independent.
    const Limits wide{0, ResizableCornerComponent::kNoLimit, 0, ResizableCornerComponent::kNoLimit, 4.0 / 3.0};
    // In the uniform cases the side that moved away from mOld leads: 500 wide gives 500 / (4 / 3)
    // = 375 high, and 600 high gives 800 wide. A height limit pulls the width along: 375 is cut to
    // 330, so the width becomes 440. A height held at 200 gives 266.7 wide, rounded to 267.
    const Case cases[] = {
        {"free", {10, 1000, 10, 1000, 0.0}, {5, 6, 500, 300}, {5, 6, 400, 300}, {5, 6, 500, 300}},
        {"clamped", {100, 1000, 100, 200, 0.0}, {0, 0, 50, 500}, {0, 0, 400, 300}, {0, 0, 100, 200}},
        {"uniform, wider", wide, {0, 0, 500, 300}, {0, 0, 400, 300}, {0, 0, 500, 375}},
        {"uniform, taller", wide, {0, 0, 400, 600}, {0, 0, 400, 300}, {0, 0, 800, 600}},
        {"uniform, height limit", {0, ResizableCornerComponent::kNoLimit, 0, 330, 4.0 / 3.0},
         {0, 0, 500, 300}, {0, 0, 400, 300}, {0, 0, 440, 330}},
        // Without "max-height" the maximum is 0, below the minimum: the minimum holds.
        {"uniform, no maximum height", {0, ResizableCornerComponent::kNoLimit, 200, 0, 4.0 / 3.0},
         {0, 0, 500, 300}, {0, 0, 400, 300}, {0, 0, 267, 200}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        EXPECT_EQ(ResizableCornerComponent::Constrain(test.mLimits, test.mProposed, test.mOld), test.mExpected);
    }
}

TEST(ResizableCorner, DragsWithinScaledLimitsAndTheScreen)
{
    {
        CornerFixture fixture("min-width=\"100\" min-height=\"100\"", 400, 300);
        EXPECT_EQ(fixture.Drag(50, 80), juce::Rectangle<int>(0, 0, 450, 100))
            << "without max-height the height stays at min-height";
    }
    {
        CornerFixture fixture("min-width=\"100\" min-height=\"100\" max-height=\"1000\"", 400, 300);
        EXPECT_EQ(fixture.Drag(50, 80), juce::Rectangle<int>(0, 0, 450, 380));
    }
    {
        // Vertical mode drops the 150 pixels sideways and keeps the 20 downwards.
        CornerFixture fixture("mode=\"vertical\" max-height=\"1000\"", 400, 300);
        EXPECT_EQ(fixture.Drag(150, 20), juce::Rectangle<int>(0, 0, 400, 320));
    }
    {
        CornerFixture fixture("mode=\"uniform\" max-height=\"1000\"", 400, 300);
        EXPECT_EQ(fixture.Drag(100, 0), juce::Rectangle<int>(0, 0, 500, 375));
    }
    {
        CornerFixture fixture("min-width=\"300\" max-height=\"1000\"", 400, 300);
        // A minimum of 300 at 400 wide counts as 600 at 800 wide. The drag asks for 800 - 500 =
        // 300 and stops at 600.
        fixture.parent.setSize(800, 300); // twice the reference width
        EXPECT_EQ(fixture.Drag(-500, 0).getWidth(), 600);
    }
    {
        // The drag asks for 100 + 500 = 600, which max-height would allow, so the screen is what
        // stops it.
        CornerFixture fixture("max-height=\"1000\"", 400, 100, 200);
        EXPECT_EQ(fixture.Drag(0, 500).getHeight(), 200) << "the parent's top is 200 above the screen's bottom";
    }
    {
        // Built by hand because CornerFixture would install a bounded screen. The result, 300 +
        // 4000 = 4300, stays under max-height.
        DisplayInfo::SetProvider([](juce::Point<int>) { return DisplayInfo::Unlimited(); });
        MinimalShared shared;
        XmlSnippet snippet("<resizablecornercomponent max-height=\"5000\"/>");
        SmartComponent parent("parent");
        auto* corner = ResizableCornerComponent::Create(snippet.Root(), "corner", shared.mShared);
        parent.setBounds(0, 0, 400, 300);
        parent.AddSmartChild(corner);
        corner->UpdateAfterChildrenLoading();
        corner->mouseDown(MakeMouseEvent(*corner, {0.0f, 0.0f}));
        corner->mouseDrag(MakeDragEvent(*corner, {0.0f, 0.0f}, {0.0f, 4000.0f}));
        EXPECT_EQ(parent.getHeight(), 4300) << "without a display there is no screen limit";
        DisplayInfo::SetProvider({});
    }
}

// Limits no layout holds, at the parent's scale or not, are taken at what one holds: the parent
// keeps a height and grows no wider than that.
TEST(ResizableCorner, LimitsPastALayoutAreTakenAtItsBound)
{
    const int most = static_cast<int>(DeclarativeUI::UIBuilderUtils::kMaxExtent);
    struct Case
    {
        const char* mAttributes;
        int mReferenceWidth;
        juce::Rectangle<int> mExpected;
    };
    // Each number fits an int, but the last case doubles it (400 / 200), which does not. Heights
    // of 2000 are the fixture's screen bottom; the 380 in the first case is the plain 300 + 80,
    // untouched by the oversized width.
    const Case cases[] = {
        {"min-width=\"2147483000\" max-height=\"1000\"", 400, {0, 0, most, 380}},
        {"min-height=\"2147483000\" max-height=\"2147483000\"", 400, {0, 0, 450, 2000}},
        {"min-width=\"2147483000\" min-height=\"2147483000\"", 200, {0, 0, most, 2000}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        CornerFixture fixture(test.mAttributes, test.mReferenceWidth, 300);
        fixture.parent.setSize(400, 300); // twice the reference width in the last case
        EXPECT_EQ(fixture.Drag(50, 80), test.mExpected);
    }
}

TEST(ResizableCorner, FollowsTheParentsCorner)
{
    CornerFixture fixture("", 400, 300);
    fixture.parent.setSize(600, 500);
    EXPECT_EQ(fixture.corner->getRight(), 600);
    EXPECT_EQ(fixture.corner->getBottom(), 500);
    SmartComponent lonely("lonely");
    // Made through the constructor and added to nothing, so the drag has no parent to resize and
    // must return without using one.
    ResizableCornerComponent orphan("orphan", false, false, 0, 0, 100);
    orphan.mouseDown(MakeMouseEvent(orphan, {0.0f, 0.0f}));
    orphan.mouseDrag(MakeDragEvent(orphan, {0.0f, 0.0f}, {50.0f, 50.0f}));
    EXPECT_EQ(orphan.getParentComponent(), nullptr) << "without a parent nothing happens";
}

} // namespace

} // namespace ResizableCornerComponent_test
} // namespace
