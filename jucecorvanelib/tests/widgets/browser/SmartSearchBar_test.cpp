/*
 * Drives a search bar built from XML and checks its character filter, its change signal and the
 * timer that repeats the signal later. The fixture connects a recorder to the bar when it is
 * built, feeds it typed or programmatic text, and compares the recorded events with the text and
 * timer state. The delayed signal is provoked by calling timerCallback directly instead of
 * waiting. The delay attribute is tested without the fixture, on a new view for each value.
 */
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"

#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace SmartSearchBar_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::BuiltView;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using Events = std::vector<std::string>;

class SmartSearchBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterPresetBrowserWidgets();
    }

    // Returns null if the view has no such bar, so callers assert on the result. EXPECT is used
    // because a gtest ASSERT cannot stand in a function that returns a value.
    SmartSearchBar* Build(const std::string& inAttributes = "")
    {
        EXPECT_TRUE(mView.Build("<smartsearchbar title='search' x='0' y='0' w='200' h='24' " + inAttributes + "/>"))
            << mView.Error();
        auto* bar = mView.Get<SmartSearchBar>("search");
        if (bar)
            mRecorder.Listen<void()>(*bar, SmartSearchBar::kSearchChangedSignal);
        // Connected only after the build, so signals sent during construction are not recorded.
        return bar;
    }

    // A typed character: the key handler, then the editor's insertion (through its filter),
    // whose change message the editor posts to itself.
    static void Type(SmartSearchBar& inBar, const std::string& inCharacters)
    {
        for (char character : inCharacters)
        {
            inBar.keyPressed(juce::KeyPress(character), &inBar.GetEditor());
            inBar.GetEditor().insertTextAtCaret(juce::String::charToString(character));
            // Pumped after each character so that its change is handled before the next key. A
            // failure here leaves Type only; the calling test goes on.
            ASSERT_TRUE(testsupport::gui::PumpPostedMessages());
        }
    }

    // Declared before mRecorder, so the recorder is destroyed first, while the view still exists.
    BuiltView mView;
    SignalRecorder mRecorder;
};

TEST_F(SmartSearchBarTest, RefusedCharactersAndTheThirtyThird)
{
    SmartSearchBar* bar = Build();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->IsEditable());
    // Seven characters go in and four stay: the slash, the quote and the comma are refused.
    Type(*bar, "Pad/\"x,");
    EXPECT_EQ(bar->GetEditorText(), "Padx");
    // Emptied first so that the count starts at zero: of the 33 characters that follow, 32 fit and
    // the last is dropped.
    bar->SetText({});
    Type(*bar, std::string(33, 'a'));
    EXPECT_EQ(bar->GetEditorText(), std::string(32, 'a'));
}

TEST_F(SmartSearchBarTest, ImmediateThenOneDelayedSignal)
{
    SmartSearchBar* bar = Build();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetRefreshDelay(), 250);
    Type(*bar, "abcde");
    EXPECT_EQ(mRecorder.Events().size(), 5u) << "one at once per change";
    EXPECT_TRUE(bar->isTimerRunning());
    EXPECT_EQ(bar->getTimerInterval(), 250);
    // Drops the five immediate signals, so the next check sees only what the timer callback sends.
    mRecorder.Clear();
    // The callback stops the timer itself, which makes the delayed signal a single one however
    // many keys came before.
    bar->timerCallback();
    EXPECT_FALSE(bar->isTimerRunning());
    EXPECT_EQ(mRecorder.Events(), (Events{"SearchChanged()"}));
    // A key that changes nothing (a refused one) still restarts the delay.
    mRecorder.Clear();
    Type(*bar, "/");
    EXPECT_TRUE(mRecorder.Events().empty());
    EXPECT_TRUE(bar->isTimerRunning());
    // False means the key is not consumed, so JUCE can offer it to the parent component.
    EXPECT_FALSE(bar->keyPressed(juce::KeyPress('z')));
}

TEST_F(SmartSearchBarTest, TextFromCodeSignalsOnlyAChange)
{
    SmartSearchBar* bar = Build();
    ASSERT_NE(bar, nullptr);
    bar->SetText({});
    EXPECT_TRUE(mRecorder.Events().empty()); // already empty
    bar->SetText("Lead");
    bar->SetText("Lead");
    EXPECT_EQ(mRecorder.Events(), (Events{"SearchChanged()"}));
    // Text set from code signals at once and, unlike a key, does not start the delay.
    EXPECT_FALSE(bar->isTimerRunning());
    bar->SetText({}); // the browser's clear button
    // The recorder was not cleared: one event is from "Lead", the second from emptying the text.
    EXPECT_EQ(mRecorder.Events().size(), 2u);
}

// A receiver that throws: the timer's and the text hook's emissions log it once each and stop it.
TEST_F(SmartSearchBarTest, AThrowingReceiverStaysInsideTheCallbacks)
{
    SmartSearchBar* bar = Build();
    ASSERT_NE(bar, nullptr);
    auto* signal = bar->GetSignal<void()>(SmartSearchBar::kSearchChangedSignal);
    ASSERT_NE(signal, nullptr);
    // Joins the recorder's connection on the same signal and is disconnected at the end of the
    // scope.
    boost::signals2::scoped_connection connection = signal->connect([] { throw std::runtime_error("refresh failed"); });
    ScopedGuiLog log;
    EXPECT_NO_THROW(bar->timerCallback());
    EXPECT_EQ(log.LinesContaining("exception in timerCallback of search : refresh failed").size(), 1u) << log.Text();
    EXPECT_FALSE(bar->isTimerRunning());
    EXPECT_NO_THROW(bar->SetText("x"));
    // The log keeps the timer's line, so two means that SetText added exactly one.
    EXPECT_EQ(log.LinesContaining("refresh failed").size(), 2u) << log.Text();
}

TEST(SmartSearchBar, RefreshDelayAttribute)
{
    RegisterGeneralWidgets();
    RegisterPresetBrowserWidgets();
    struct Case
    {
        const char* mAttributes;
        int mDelay;
    };
    // A missing attribute gives 250, but an unreadable one gives 0, not the default; a unit after
    // the digits is ignored, so '120ms' gives 120.
    const Case cases[] = {{"", 250}, {"refresh-delay='0'", 0}, {"refresh-delay='400'", 400},
                          {"refresh-delay='120ms'", 120}, {"refresh-delay='junk'", 0}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        BuiltView view;
        ASSERT_TRUE(view.Build("<smartsearchbar title='search' x='0' y='0' w='200' h='24' " +
                               std::string(test.mAttributes) + "/>"))
            << view.Error();
        auto* bar = view.Get<SmartSearchBar>("search");
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetRefreshDelay(), test.mDelay);
    }
}

} // namespace

} // namespace SmartSearchBar_test
} // namespace
