/*
 * Tests a message line that shows tooltip texts fetched from the engine, and also notifications
 * and a message window. Entering a widget turns its parameter's option flag into a request id,
 * each timer tick writes that id to the request parameter, and the answer comes back as a data
 * block whose change is announced from outside. ProductPath plays builder, engine and host for the
 * request tests, which call the timer callback by hand where they count writes. The MessageManager
 * tests at the end use bare components to check sizes, parents and fonts.
 */
#include "jucecorvanelib/src/widgets/general/MessageManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {
namespace MessageManager_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kRequestParam = 100; // ToolTipUpdate
constexpr std::uint32_t kAnswerParam = 101;  // ToolTipText, a 256-byte data block
constexpr std::uint32_t kGainParam = 1;
constexpr std::uint32_t kTrimParam = 2;
constexpr std::uint32_t kFilterParam = 3;

// A parameter-bound widget as the builder makes them.
class BoundWidget : public SmartComponent, public IViewControlled
{
public:
    BoundWidget(const std::string& inName, MinimalShared& inShared, std::uint32_t inParam)
        : SmartComponent(inName), IViewControlled(&inShared.mTable, inParam, this)
    {
    }
};

struct ProductPath
{
    ProductPath()
    {
        shared.AddParameter(kRequestParam, "ToolTipUpdate");
        auto& answer = shared.AddParameter(kAnswerParam, "ToolTipText");
        answer.mIsData = true;
        answer.mData.assign(256, 0);
        // Gain and Trim share option flag 7 while Filter has 9. The flag, not the parameter id, is
        // what gets requested, so going from Gain to Trim keeps the same request.
        shared.AddParameter(kGainParam, "Gain").mOptionFlag = 7;
        shared.AddParameter(kTrimParam, "Trim").mOptionFlag = 7;
        shared.AddParameter(kFilterParam, "Filter").mOptionFlag = 9;

        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId; // ids written as numbers
        };
        root.setSize(800, 600);
        XmlSnippet snippet("<messagemanager><multiple_params param=\"100\"/><multiple_params param=\"101\"/></messagemanager>");
        messages.reset(MessageManager::Create(snippet.Root(), "mm", shared.mShared));
        // Null if Create returned a plain MessageManager. The first test asserts on this, and the
        // others rely on it.
        controlled = dynamic_cast<MessageManagerControlled*>(messages.get());
        messages->setBounds(0, 580, 400, 20);
        // Has to come before UpdateAfterChildrenLoading, which throws a CException when there is
        // no parent.
        root.addAndMakeVisible(*messages);
        messages->UpdateAfterChildrenLoading();
        tooltips = std::make_unique<ParamTooltipManager>(messages.get());
        for (auto* widget : {&gain, &trim, &filter})
        {
            widget->setSize(10, 10);
            tooltips->RecordComponent(widget, widget);
        }
        // Forgets what the setup wrote, so that the tests count only their own writes.
        shared.mTable.ClearRecords();
    }

    // The engine fills the answer block and the host tells the GUI.
    void Answer(const std::string& inText, bool inFillWholeBlock = false)
    {
        auto& data = shared.mTable.FindParameter(kAnswerParam)->mData;
        if (inFillWholeBlock)
            data.assign(256, 'x');
        else
        {
            // Zeroing first matters because the text is copied without a terminator: the zero
            // behind it ends the answer, and the tail of a longer earlier answer would otherwise
            // show. The text must fit the 256 bytes, as memcpy checks no size.
            data.assign(256, 0);
            std::memcpy(data.data(), inText.data(), inText.size());
        }
        // The text travels in the data block, so the value itself says nothing. The call is needed
        // to announce the change.
        shared.mTable.SetValueFromOutside(kAnswerParam, 0.0f);
    }

    void Enter(SmartComponent& inWidget) { inWidget.mouseEnter(MakeMouseEvent(inWidget, {1, 1})); }
    void Exit(SmartComponent& inWidget) { inWidget.mouseExit(MakeMouseEvent(inWidget, {1, 1})); }
    // Keeps a hidden line apart from a visible one with empty text. After Exit the tests expect
    // "", which means visible but blank.
    std::string Shown() { return messages->GetNotification().isVisible() ? messages->GetNotification().GetText() : "<hidden>"; }

    // The order of the members matters, since they are destroyed from last to first: the tooltip
    // manager goes before the widgets and the message manager it points to, and the shared table
    // goes last because the widgets hold its address.
    MinimalShared shared;
    SmartComponent root{"root"};
    std::unique_ptr<MessageManager> messages;
    MessageManagerControlled* controlled = nullptr;
    BoundWidget gain{"gain", shared, kGainParam};
    BoundWidget trim{"trim", shared, kTrimParam};
    BoundWidget filter{"filter", shared, kFilterParam};
    std::unique_ptr<ParamTooltipManager> tooltips;
};

TEST(MessageManagerControlled, RequestsEachTickWithoutNotificationAndShowsTheAnswer)
{
    ProductPath path;
    ASSERT_NE(path.controlled, nullptr);
    path.Enter(path.filter);
    // 9 is the option flag of Filter, whose parameter id is 3.
    EXPECT_EQ(path.controlled->GetRequestId(), 9);
    EXPECT_EQ(path.controlled->GetMessage(), "waitingforengine");
    EXPECT_TRUE(path.controlled->isTimerRunning());
    // Called directly, each tick gives exactly one write. The real timer can't add any, because
    // its callbacks need the message loop, which doesn't run between these lines.
    path.controlled->timerCallback();
    path.controlled->timerCallback();
    const auto writes = path.shared.mTable.GetWritesOf(kRequestParam);
    ASSERT_EQ(writes.size(), 2u);
    for (const auto& write : writes)
    {
        EXPECT_FALSE(write.mNotify);
        EXPECT_EQ(write.mValue, 9.0f);
    }
    // The request must not look like a user's change either: it opens no edit gesture, just as its
    // writes carry no notification.
    EXPECT_TRUE(path.shared.mTable.GetEdits().empty());

    path.Answer("Cutoff");
    EXPECT_EQ(path.Shown(), "Filter: Cutoff");

    path.Exit(path.filter);
    EXPECT_EQ(path.controlled->GetRequestId(), -1);
    EXPECT_FALSE(path.controlled->isTimerRunning());
    EXPECT_EQ(path.Shown(), "");
    path.Answer("Late"); // no request: ignored
    EXPECT_EQ(path.Shown(), "");
}

TEST(MessageManagerControlled, NotificationsWhileWaitingAreDroppedAndTheAtRuleAppends)
{
    struct Case
    {
        const char* mAnswer;
        const char* mNotification;
        const char* mShownAfterAnswer;
        const char* mShownAfterNotification;
    };
    // An answer ending in "@" is not shown at once but waits for a notification to complete it:
    // "Gain@" leaves the line blank, then "12 dB" makes it "Gain, 12 dB". An empty notification
    // still completes it, with two spaces in place of the comma and text.
    const Case cases[] = {
        {"Gain@", "12 dB", "", "Gain, 12 dB"},
        {"Gain@", "", "", "Gain  "},
        {"", "hello", "", "hello"}, // an empty answer lets notifications through
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAnswer + std::string("|") + test.mNotification);
        // Built anew for each case, so that no request or answer carries over.
        ProductPath path;
        path.Enter(path.gain);
        path.messages->ShowNotification("dropped while waiting");
        // Rules out the dropped text only, and leaves open what the line shows while it waits.
        EXPECT_NE(path.messages->GetNotification().GetText(), "dropped while waiting");
        path.Answer(test.mAnswer);
        EXPECT_EQ(path.messages->GetNotification().GetText(), test.mShownAfterAnswer);
        path.messages->ShowNotification(test.mNotification);
        EXPECT_EQ(path.messages->GetNotification().GetText(), test.mShownAfterNotification);
    }
}

TEST(MessageManagerControlled, SameMessageIdDoesNotRestartTheRequest)
{
    ProductPath path;
    path.Enter(path.gain);
    path.Answer("Level");
    EXPECT_EQ(path.Shown(), "Gain: Level");
    path.Enter(path.trim); // same option flag 7
    // Entering Trim asks for id 7 again, so nothing restarts: the answer stays "Level" and even
    // the prefix stays "Gain", although the pointer is now on Trim.
    EXPECT_EQ(path.controlled->GetMessage(), "Level");
    EXPECT_EQ(path.controlled->GetPrefix(), "Gain");
}

TEST(MessageManagerControlled, FullAnswerBlockWithoutZeroEndsAtTheDataSize)
{
    ProductPath path;
    path.Enter(path.gain);
    // With the flag set the text is ignored and all 256 bytes are 'x'. Reading has to stop at the
    // size of the data, since a search for a zero alone would run past its end.
    path.Answer("", true);
    EXPECT_EQ(path.controlled->GetMessage(), std::string(256, 'x'));
}

TEST(MessageManagerControlled, WidgetWithoutParamTooltipIsNotRequested)
{
    ProductPath path;
    path.gain.SetShowParamTooltip(false);
    path.Enter(path.gain);
    EXPECT_EQ(path.controlled->GetRequestId(), -1);
    EXPECT_FALSE(path.controlled->isTimerRunning());
}

TEST(MessageManager, WindowIsAtMostAsWideAsTheParent)
{
    SmartComponent root("root");
    root.setSize(300, 200);
    MessageManager messages("mm");
    messages.setBounds(0, 0, 100, 20);
    root.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    EXPECT_TRUE(messages.CallSlot<void(const std::string&)>("show-msg-window",
                                                             std::string(juce::String::repeatedString("wide ", 100).toStdString())));
    auto& window = messages.GetMessageWindow();
    // The text has 500 characters, too wide for one line in a 300 pixel parent, so the window's
    // width stops at the parent's.
    EXPECT_EQ(window.getWidth(), 300);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.GetBackdrop().isVisible());
    window.GetBackdrop().mouseDown(MakeMouseEvent(window.GetBackdrop(), {1, 1}));
    EXPECT_FALSE(window.isVisible());
}

TEST(MessageManager, NotificationScalesWithTheParentAndNeedsAParent)
{
    MessageManager orphan("o");
    orphan.ShowNotification("x"); // no parent: nothing
    orphan.ShowMessageWindow("x");
    EXPECT_FALSE(orphan.GetNotification().isVisible());
    // Stricter than the two show calls above, which quietly do nothing without a parent.
    EXPECT_THROW(orphan.UpdateAfterChildrenLoading(), CException);

    SmartComponent root("root");
    root.setSize(400, 300);
    MessageManager messages("mm");
    messages.setBounds(10, 20, 100, 20);
    root.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    EXPECT_EQ(messages.GetAttachedParent(), &root);
    EXPECT_TRUE(messages.CallSlot<void(const std::string&)>("show-msg-notif", std::string("Hello")));
    EXPECT_TRUE(messages.GetNotification().isVisible());
    EXPECT_EQ(messages.GetNotification().GetText(), "Hello");
    // The line is a child of the manager's parent, not of the manager, so it takes over the
    // manager's bounds unchanged in the parent's coordinates.
    EXPECT_EQ(messages.GetNotification().getBounds(), juce::Rectangle<int>(10, 20, 100, 20));
    messages.HideNotification();
    EXPECT_FALSE(messages.GetNotification().isVisible());
}

TEST(MessageManager, MovingToAWiderParentScalesTheNotification)
{
    SmartComponent first("first");
    first.setSize(400, 300);
    SmartComponent second("second");
    second.setSize(800, 600);
    // Declared after both parents and so destroyed before them.
    MessageManager messages("mm");
    messages.setBounds(10, 20, 100, 20);
    first.addAndMakeVisible(messages);
    messages.UpdateAfterChildrenLoading();
    const float ratio = messages.GetFontRatio();
    // The ratio is font height over parent width. A height of 20 would give 0.05 on this 400 wide
    // parent.
    EXPECT_FLOAT_EQ(ratio, messages.GetFont().getHeight() / 400.0f);
    second.addAndMakeVisible(messages); // re-attached: the window and the line follow
    EXPECT_EQ(messages.GetAttachedParent(), &second);
    EXPECT_EQ(messages.GetMessageWindow().getParentComponent(), &second);
    EXPECT_EQ(messages.GetNotification().getParentComponent(), &second);
    // The same height over twice the width halves the ratio: 20 / 800 is 0.025. Multiplied by the
    // new width it gives 20 again, which is why the notification font below keeps its height.
    EXPECT_FLOAT_EQ(messages.GetFontRatio(), ratio * 400.0f / 800.0f);
    // The font keeps its height on the wider parent: the line keeps its bounds.
    messages.ShowNotification("x");
    EXPECT_NEAR(messages.GetNotification().GetFont().getHeight(), messages.GetFont().getHeight(), 0.01f);
}

} // namespace

} // namespace MessageManager_test
} // namespace
