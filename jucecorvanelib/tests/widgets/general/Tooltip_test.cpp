#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace Tooltip_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

// A bubble that never goes on the desktop, so that it runs without a display, on a counter the
// test moves.
class HeadlessTooltip : public Tooltip
{
public:
    int mShown = 0;
    std::uint32_t mNow = 1000;

protected:
    void ShowOnDesktop(juce::Component&) override { ++mShown; }
    std::uint32_t MillisecondCounter() const override { return mNow; }
};

TEST(Tooltip, BubbleSizeFollowsTheLaidOutText)
{
    HeadlessTooltip bubble;
    SmartComponent target("t");
    target.setBounds(10, 10, 50, 20);
    bubble.ShowText(&target, "Hello");
    int width = 0;
    int height = 0;
    bubble.getContentSize(width, height);
    EXPECT_EQ(width, static_cast<int>(bubble.GetLayout().getWidth()) + 16);
    EXPECT_EQ(height, static_cast<int>(bubble.GetLayout().getHeight()) + 16);
    EXPECT_GT(width, 16);
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_EQ(bubble.getAlpha(), 1.0f);

    // Long text wraps at 256 pixels.
    bubble.ShowText(&target, juce::String::repeatedString("word ", 200));
    EXPECT_LE(bubble.GetLayout().getWidth(), 256.0f);
}

TEST(Tooltip, FadeStartsOnlyAfterTheDeadline)
{
    HeadlessTooltip bubble;
    SmartComponent target("t");
    bubble.ShowText(&target, "x");
    bubble.HideAfter(0);
    EXPECT_EQ(bubble.GetHideDeadline(), 0u);
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible()); // no deadline: nothing happens

    bubble.HideAfter(100000);
    EXPECT_TRUE(bubble.isTimerRunning());
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible());
    EXPECT_TRUE(bubble.isTimerRunning());

    bubble.HideAfter(5);
    bubble.mNow += 5;
    bubble.timerCallback();
    EXPECT_TRUE(bubble.isVisible()) << "the deadline itself is not past";
    bubble.mNow += 1;
    bubble.timerCallback();
    EXPECT_FALSE(bubble.isTimerRunning());
    EXPECT_FALSE(bubble.isVisible()); // not showing: the animator hides it at once

    // A click on the bubble cancels a pending fade.
    bubble.HideAfter(1);
    bubble.mouseDown(MakeMouseEvent(bubble, {1, 1}));
    EXPECT_EQ(bubble.GetHideDeadline(), 0u);
}

TEST(Tooltip, DeadlineWrapsWithTheCounter)
{
    SmartComponent target("t");
    struct SCase
    {
        std::uint32_t mNow;
        int mDelay;
        std::uint32_t mDeadline;
    };
    // Just before the wrap, onto it (0 would mean no deadline) and across it.
    for (const SCase& testCase : {SCase{0xFFFFFF00u, 50, 0xFFFFFF32u}, SCase{0xFFFFFFCEu, 50, 1u},
                                  SCase{0xFFFFFFF0u, 50, 0x22u}})
    {
        HeadlessTooltip bubble;
        bubble.ShowText(&target, "x");
        bubble.mNow = testCase.mNow;
        bubble.HideAfter(testCase.mDelay);
        EXPECT_EQ(bubble.GetHideDeadline(), testCase.mDeadline) << testCase.mNow;

        bubble.mNow += 49;
        bubble.timerCallback();
        EXPECT_TRUE(bubble.isTimerRunning()) << testCase.mNow << ": no fade before the deadline";
        bubble.mNow += 3;
        bubble.timerCallback();
        EXPECT_FALSE(bubble.isTimerRunning()) << testCase.mNow << ": the fade starts past the deadline";
        EXPECT_FALSE(bubble.isVisible()) << testCase.mNow;
    }
}

TEST(TextTooltipManager, ShowsRecordedTextsAndForgetsDeletedComponents)
{
    HeadlessTooltip bubble;
    ScopedGuiLog log;
    auto manager = std::make_unique<TextTooltipManager>(&bubble);
    auto component = std::make_unique<SmartComponent>("knob");
    component->SetTooltip("Gain");
    manager->RecordComponent(component.get(), component.get());
    manager->RecordComponent(component.get(), nullptr);
    EXPECT_TRUE(log.Contains("RecordComponent ] Component already recorded in tooltip manager knob"));
    EXPECT_EQ(manager->GetRecordedCount(), 1u);

    component->mouseEnter(MakeMouseEvent(*component, {1, 1}));
    EXPECT_EQ(bubble.mShown, 1);
    EXPECT_EQ(manager->GetCurrent(), component.get());
    EXPECT_TRUE(manager->isTimerRunning());
    manager->timerCallback(); // the 50 ms poll shows it again
    EXPECT_EQ(bubble.mShown, 2);

    // Drag does nothing for text tooltips; a click hides.
    component->mouseDrag(MakeMouseEvent(*component, {2, 2}));
    component->mouseUp(MakeMouseEvent(*component, {2, 2}));
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    EXPECT_FALSE(manager->isTimerRunning());
    EXPECT_NE(bubble.GetHideDeadline(), 0u);

    manager->SetEnabled(false);
    component->mouseEnter(MakeMouseEvent(*component, {1, 1}));
    EXPECT_EQ(bubble.mShown, 2);

    component.reset();
    EXPECT_EQ(manager->GetRecordedCount(), 0u);
    EXPECT_EQ(manager->GetCurrent(), nullptr);
    manager.reset(); // nothing left to leave
}

TEST(TextTooltipManager, ManagerDeletedFirstLeavesItsComponents)
{
    HeadlessTooltip bubble;
    SmartComponent component("c");
    component.SetTooltip("x");
    {
        TextTooltipManager manager(&bubble);
        manager.RecordComponent(&component, &component);
        EXPECT_EQ(component.GetListeners().size(), 1u);
    }
    EXPECT_TRUE(component.GetListeners().empty());
    component.mouseEnter(MakeMouseEvent(component, {1, 1}));
}

TEST(TextTooltipManager, MessageManagerShowsTheTextAsNotification)
{
    SmartComponent root("root");
    root.setSize(400, 300);
    MessageManager messages("mm");
    messages.setBounds(10, 250, 200, 20);
    root.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    TextTooltipManager manager(&messages);
    SmartComponent component("c");
    component.SetTooltip("Drive");
    manager.RecordComponent(&component, &component);
    component.mouseEnter(MakeMouseEvent(component, {1, 1}));
    EXPECT_EQ(messages.GetNotification().GetText(), "Drive");
    EXPECT_TRUE(messages.GetNotification().isVisible());
    component.mouseExit(MakeMouseEvent(component, {1, 1}));
    EXPECT_FALSE(messages.GetNotification().isVisible());
}

// A parameter-bound widget as the builder makes them.
class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(MinimalShared& inShared, std::uint32_t inParam)
        : SmartComponent("knob"), IViewControlled(&inShared.mTable, inParam, this)
    {
    }
};

TEST(ParamTooltipManager, ShowsNameAndValueOnAPlainMessageManagerOnly)
{
    MinimalShared shared;
    shared.AddParameter(1, "Gain", 0.25f);
    BoundWidget widget(shared, 1);
    SmartComponent root("root");
    root.setSize(400, 300);
    MessageManager messages("mm");
    messages.setBounds(0, 280, 200, 20);
    root.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    {
        ParamTooltipManager manager(&messages);
        manager.RecordComponent(&widget, &widget);
        widget.mouseEnter(MakeMouseEvent(widget, {1, 1}));
        EXPECT_EQ(messages.GetNotification().GetText(), widget.GetTooltipText());
        EXPECT_EQ(messages.GetNotification().GetText().rfind("Gain: ", 0), 0u);
        widget.mouseMove(MakeMouseEvent(widget, {2, 2})); // nothing for a plain display
        widget.mouseExit(MakeMouseEvent(widget, {1, 1}));
        EXPECT_FALSE(messages.GetNotification().isVisible());

        widget.SetShowParamTooltip(false);
        widget.mouseEnter(MakeMouseEvent(widget, {1, 1}));
        EXPECT_FALSE(messages.GetNotification().isVisible());
    }
    // With a bubble as display nothing is shown, but a drag starts the poll.
    HeadlessTooltip bubble;
    ParamTooltipManager onBubble(&bubble);
    onBubble.RecordComponent(&widget, &widget);
    widget.SetShowParamTooltip(true);
    widget.mouseDrag(MakeMouseEvent(widget, {3, 3}));
    EXPECT_TRUE(onBubble.isTimerRunning());
    EXPECT_EQ(onBubble.GetCurrent(), &widget);
    onBubble.timerCallback();
    EXPECT_EQ(bubble.mShown, 0);
}

} // namespace

} // namespace Tooltip_test
} // namespace
