// The editor's root view and plug view without a host window: the height rules against a display
// the test sets, the host frame following the view's size, the size answers of the plug view, the
// slot map and signals, and the size timer's life.

#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
namespace EditorRootView_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using JuceCorvaneLib::DisplayInfo;
using Steinberg::ViewRect;

// One display: its user area starts at the top of the screen and is inHeight tall.
void SetScreen(int inHeight, float inScale = 1.0f)
{
    // The values are captured by copy because the provider is called long after this function has
    // returned. The queried point is ignored, so every position lies on the same display, and a
    // further call simply replaces the provider.
    DisplayInfo::SetProvider([inHeight, inScale](juce::Point<int>) {
        DisplayInfo::SDisplay display;
        display.mUserArea = juce::Rectangle<int>(0, 0, 1920, inHeight);
        display.mScale = inScale;
        return display;
    });
}

// Stands in for the host's window frame: it notes each resize request and agrees to it, but does
// not call back into the view. The rectangle is stored by value, as the pointer is only good
// during the call.
class RecordingFrame final : public Steinberg::IPlugFrame
{
public:
    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView* inView, ViewRect* inRect) override
    {
        mViews.push_back(inView);
        mRects.push_back(*inRect);
        return Steinberg::kResultTrue;
    }
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID, void** outObj) override
    {
        *outObj = nullptr;
        return Steinberg::kNoInterface;
    }
    // The frame lives on the test's stack, so reference counting must never delete it; both counts
    // are constant.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    std::vector<Steinberg::IPlugView*> mViews;
    std::vector<ViewRect> mRects;
};

// A root view in a plug view without a controller; the plug view is released by the test.
class EditorRootView : public ::testing::Test
{
protected:
    // The root view gets its full size of 1000 x 800 before it is attached, and the display is set
    // before either view can ask for it.
    void SetUp() override
    {
        SetScreen(400);
        mView.SetSize(1000, 800);
        mPlugView = new JucedBaseView(nullptr, ViewRect(0, 0, 1000, 800), nullptr, &mView, true);
        mPlugView->setVisible(true);
        mView.SetParentView(mPlugView);
    }

    // The plug view is released while mView, the member it was given, still exists. The empty
    // provider then removes the test's display.
    void TearDown() override
    {
        if (mPlugView)
            mPlugView->release();
        DisplayInfo::SetProvider({});
    }

    JucedViewComp mView{"JUCED_VIEW_COMP"};
    JucedBaseView* mPlugView = nullptr;
};

TEST_F(EditorRootView, AvailableHeightIsTheScreenBelowTheViewButAtLeastTheMinimum)
{
    // 400 pixels below the view at scale 1: the minimum of 1150 stands.
    EXPECT_EQ(mView.GetHeightToScreenBottom(), 1150);
    // The view's top is at 0, so all 2000 pixels lie below it; being more than the minimum of
    // 1150, they are the answer.
    SetScreen(2000);
    EXPECT_EQ(mView.GetHeightToScreenBottom(), 2000);
    // Detached, the framework's rule holds: the user area less its bottom margin.
    mView.SetParentView(nullptr);
    EXPECT_EQ(mView.GetHeightToScreenBottom(), 2000 - DisplayInfo::kScreenBottomMargin);
}

TEST_F(EditorRootView, HostedViewFollowsTheAvailableHeightWithinItsFullHeight)
{
    // The builder is local to the test, so the plug view has to drop it again at the end, before
    // it is destroyed.
    JuceCorvaneLib::BasicUIBuilder builder(&mView);
    builder.SetIsHosted(true);
    mPlugView->SetUIBuilder(&builder);
    struct Case
    {
        int mScreen;
        int mHeight;
    };
    // Less than 500 available keeps 500; more follows the screen (less its margin) up to the
    // view's full height of 800.
    for (const Case& c : {Case{300, 500}, Case{613, 600}, Case{2000, 800}, Case{700, 687}})
    {
        // The expected heights imply a margin of 13. Screen 300 leaves 287, which is raised to
        // 500; 613 gives 600; 2000 leaves 1987, cut to 800; 700 gives 687. The last case comes
        // after the tallest, so it also shows the view shrinking again.
        SetScreen(c.mScreen);
        mView.UpdateSize();
        EXPECT_EQ(mView.getHeight(), c.mHeight) << "screen " << c.mScreen;
    }
    mPlugView->SetUIBuilder(nullptr);
}

TEST_F(EditorRootView, CanOptimizeSizeIsSentOnChangeAndOptimizeSizeGrowsToTheFullHeight)
{
    std::vector<int> sent;
    mView.GetSignal<void(int)>("CanOptimizeSize")->connect([&](int inFlag) { sent.push_back(inFlag); });
    SetScreen(2000);
    mView.setSize(1000, 500);
    // At 500 of 800 pixels the view can still grow, so the first update sends 1. The second finds
    // the same answer and sends nothing, which is why one entry is expected.
    mView.UpdateSize();
    mView.UpdateSize();
    EXPECT_EQ(sent, std::vector<int>({1}));
    ASSERT_TRUE(mView.CallSlot<void()>("OptimizeSize"));
    EXPECT_EQ(mView.getHeight(), 800);
    // At its full height the view has nothing left to gain, so the flag changes and 0 is sent.
    mView.UpdateSize();
    EXPECT_EQ(sent, std::vector<int>({1, 0}));
}

TEST_F(EditorRootView, TheHostFrameAndTheBaseViewFollowTheViewsSize)
{
    RecordingFrame frame;
    ASSERT_EQ(mPlugView->setFrame(&frame), Steinberg::kResultTrue);
    SetScreen(2000);
    mView.setSize(640, 480);
    // Calling back() on an empty vector is undefined, so this has to be fatal. Only the last
    // request is examined, which leaves open how many a single size change causes.
    ASSERT_FALSE(frame.mRects.empty());
    const ViewRect last = frame.mRects.back();
    EXPECT_EQ(frame.mViews.back(), static_cast<Steinberg::IPlugView*>(mPlugView));
    EXPECT_EQ(last.left, 0);
    EXPECT_EQ(last.top, 0);
    EXPECT_EQ(last.getWidth(), 640);
    EXPECT_EQ(last.getHeight(), 480 + mPlugView->GetToolbarHeight());
    EXPECT_EQ(mPlugView->getBounds(), juce::Rectangle<int>(0, 0, 640, 480 + mPlugView->GetToolbarHeight()));

    ViewRect size;
    ASSERT_EQ(mPlugView->getSize(&size), Steinberg::kResultTrue);
    EXPECT_EQ(size.getWidth(), 640);
    // The answer includes the toolbar's height, so a plain 480 also means that the toolbar takes
    // no room here.
    EXPECT_EQ(size.getHeight(), 480);
    // The proposal is 1970 wide and 10 high. The constraint keeps its origin and replaces its size
    // with the view's, so the rectangle ends at 670 and 520.
    ViewRect proposal(30, 40, 2000, 50);
    ASSERT_EQ(mPlugView->checkSizeConstraint(&proposal), Steinberg::kResultTrue);
    EXPECT_EQ(proposal.left, 30);
    EXPECT_EQ(proposal.top, 40);
    EXPECT_EQ(proposal.getWidth(), 640);
    EXPECT_EQ(proposal.getHeight(), 480);
    // The plug view outlives this local frame, so it must let go of it first.
    mPlugView->setFrame(nullptr);
}

TEST_F(EditorRootView, SizeAnswersCountTheDeveloperToolbar)
{
    mPlugView->ShowDebugToolbar(true);
    const int toolbar = mPlugView->GetToolbarHeight();
    // With a height of 0 the sum below would be right even if the toolbar were left out.
    ASSERT_GT(toolbar, 0);
    ViewRect size;
    ASSERT_EQ(mPlugView->getSize(&size), Steinberg::kResultTrue);
    EXPECT_EQ(size.getHeight(), mView.getHeight() + toolbar);
    mPlugView->ShowDebugToolbar(false);
}

TEST_F(EditorRootView, PlugViewWithoutRootViewGivesNoSize)
{
    // Allocated with new because plug views are reference counted: the release at the end gives up
    // the only reference. Without a root view there is no size to report or to constrain, yet
    // onSize still accepts a rectangle and refuses only null.
    auto* empty = new JucedBaseView(nullptr, ViewRect(0, 0, 10, 10), nullptr, nullptr, false);
    ViewRect size;
    EXPECT_EQ(empty->getSize(&size), Steinberg::kResultFalse);
    EXPECT_EQ(empty->checkSizeConstraint(&size), Steinberg::kResultFalse);
    EXPECT_EQ(empty->onSize(&size), Steinberg::kResultTrue);
    EXPECT_EQ(empty->onSize(nullptr), Steinberg::kResultFalse);
    empty->release();
}

TEST_F(EditorRootView, SlotStatesAndTheirSignal)
{
    std::vector<std::pair<int, int>> sent;
    mView.GetSignal<void(int, int)>("SlotActivated")->connect([&](int inValue, int inSlot) {
        sent.emplace_back(inValue, inSlot);
    });
    mView.SetSlotActivated(0, 2);
    // Any value other than 0 counts as active, but the signal carries the value itself, so 3
    // arrives as 3. Slot 5, which was never set, reads as inactive.
    mView.SetSlotActivated(3, 1);
    EXPECT_FALSE(mView.IsSlotActivated(2));
    EXPECT_TRUE(mView.IsSlotActivated(1));
    EXPECT_FALSE(mView.IsSlotActivated(5));
    EXPECT_EQ(sent, (std::vector<std::pair<int, int>>{{0, 2}, {3, 1}}));
}

class RecordingHostListener final : public JuceCorvaneLib::IStandaloneHostListener
{
public:
    // The text is copied into a std::string, so it must not be null and may go away after the
    // call.
    void OnHostMessage(int inKind, const char* inText) override { mMessages.emplace_back(inKind, inText); }
    std::vector<std::pair<int, std::string>> mMessages;
};

TEST_F(EditorRootView, AStandAloneHostThatRegistersEnablesAndOpensItsAudioSettings)
{
    std::vector<int> enabled;
    mView.GetSignal<void(int)>("SetAudioSettingsEnabled")->connect([&](int inFlag) { enabled.push_back(inFlag); });
    RecordingHostListener host;
    // The result only tells that the slot exists; it is true here although no host is there to
    // receive the request.
    ASSERT_TRUE(mView.CallSlot<void()>("OpenAudioSettings")) << "nobody to ask yet";
    EXPECT_TRUE(enabled.empty());

    mPlugView->SetHostListener(&host);
    // Registering a host is enough to send the enabling flag; no size update or message loop is
    // needed.
    EXPECT_EQ(enabled, std::vector<int>{1});
    ASSERT_TRUE(mView.CallSlot<void()>("OpenAudioSettings"));
    EXPECT_EQ(host.mMessages, (std::vector<std::pair<int, std::string>>{{0, ""}}));

    // Out of a plug view, or once the host has left, the request goes nowhere.
    mPlugView->ClearHostListener();
    ASSERT_TRUE(mView.CallSlot<void()>("OpenAudioSettings"));
    mPlugView->SetHostListener(&host);
    mView.SetParentView(nullptr);
    ASSERT_TRUE(mView.CallSlot<void()>("OpenAudioSettings"));
    // The host is registered again but the root view is detached, so the count is still 1 from the
    // single request that got through.
    EXPECT_EQ(host.mMessages.size(), 1u);
}

TEST_F(EditorRootView, TheSizeTimerRunsOnlyInAPlugView)
{
    EXPECT_TRUE(mView.IsSizeTimerRunning());
    // A second plug view around the same root view: moving the root over must keep the timer going
    // and change what GetPlugView returns.
    auto* second = new JucedBaseView(nullptr, ViewRect(0, 0, 10, 10), nullptr, &mView, true);
    mView.SetParentView(second);
    EXPECT_TRUE(mView.IsSizeTimerRunning());
    EXPECT_EQ(mView.GetPlugView(), second);
    // A parent of the framework's general base type is no plug view, so the timer stops although
    // the root still has a parent.
    JuceCorvaneLib::DeclarativeUI::BaseView plain(nullptr, &mView);
    mView.SetParentView(&plain);
    EXPECT_FALSE(mView.IsSizeTimerRunning());
    // Detaching also has to come before plain goes out of scope and before second is released,
    // since the root view would otherwise still point at one of them.
    mView.SetParentView(nullptr);
    EXPECT_FALSE(mView.IsSizeTimerRunning());
    EXPECT_EQ(mView.GetBaseView(), nullptr);
    second->release();
}

} // namespace

} // namespace EditorRootView_test
} // namespace
