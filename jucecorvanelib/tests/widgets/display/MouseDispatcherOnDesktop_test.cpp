// Runs with an X server only (ctest label "needs-display"): a real pointer, moved by XTest,
// presses, drags and releases on a mask laid over two targets, and the mouse dispatcher hands
// the drags and the release to both targets while the mask keeps the mouse.
#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "tests/support/gui/FakePointer.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
namespace MouseDispatcherOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::FakePointer;
using testsupport::gui::PumpMessages;
using ::testing::ElementsAre;

// Logs the events of both targets into one list as name and kind, such as "T1.drag", so the order
// between the targets can be checked as well. Clicks are ignored and leave no entry.
class TargetRecorder : public DeclarativeUI::ISmartComponentListener
{
public:
    TargetRecorder() : ISmartComponentListener("recorder") {}
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        mEvents.push_back(inComponent->getName().toStdString() + ".down");
    }
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        mEvents.push_back(inComponent->getName().toStdString() + ".up");
    }
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        mEvents.push_back(inComponent->getName().toStdString() + ".drag");
    }

    std::vector<std::string> mEvents;
};

TEST(MouseDispatcherOnScreen, PressDragAndReleaseOnAMask)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    testsupport::gui::ResetFrameworkState();
    DeclarativeUI::SmartComponent window("window");
    DeclarativeUI::SmartComponent first("T1");
    DeclarativeUI::SmartComponent second("T2");
    DeclarativeUI::SmartComponent mask("M");
    // All three cover the same area, and the mask is added last, so it lies on top at child index
    // 2 and is what the pointer hits.
    for (DeclarativeUI::SmartComponent* component : {&first, &second, &mask})
    {
        component->setBounds(0, 0, 100, 100);
        window.addAndMakeVisible(*component);
    }
    // The recorder listens to the targets and not to the mask, so an entry means that an event was
    // passed on to a target.
    TargetRecorder recorder;
    first.AddListener(&recorder);
    second.AddListener(&recorder);
    MouseDispatcher dispatcher("md", &mask);
    // The order of these two calls is the order in which the test expects each event to arrive:
    // first T1, then T2.
    dispatcher.AddTarget(&first, MouseDispatcher::kLeftButton);
    dispatcher.AddTarget(&second, MouseDispatcher::kLeftButton);

    window.setBounds(100, 100, 100, 100);
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return window.isShowing(); }));
    ASSERT_TRUE(pointer.WaitUntilViewable(window));

    // The real position is asked for instead of assuming 100, 100, since the window system may
    // place the window elsewhere.
    const juce::Point<int> origin = window.getScreenPosition();
    pointer.MoveTo(origin + juce::Point<int>(20, 20));
    pointer.Button(true);
    // The press is held back at this point: the targets get their down event only at the release,
    // after the drags. The text is what a failure prints.
    EXPECT_TRUE(recorder.mEvents.empty()) << "a press alone is forwarded";
    pointer.MoveTo(origin + juce::Point<int>(40, 30));
    pointer.MoveTo(origin + juce::Point<int>(60, 40));
    pointer.Button(false);

    // Drags come in pairs, then the release gives both targets their press and release.
    const std::vector<std::string>& events = recorder.mEvents;
    // Six is one pair of drags plus the four closing events. It also guards the iterator
    // arithmetic below, which steps back four from the end.
    ASSERT_GE(events.size(), 6u);
    // The number of drags is left open, as it depends on how many motion events arrive. With two
    // moves giving one pair each, the list has 8 entries and the first 4 are drags: T1 at indexes
    // 0 and 2, T2 at 1 and 3.
    const std::vector<std::string> drags(events.begin(), events.end() - 4);
    for (std::size_t index = 0; index < drags.size(); ++index)
        EXPECT_EQ(drags[index], index % 2 == 0 ? "T1.drag" : "T2.drag") << index;
    // Both presses come before either release, so the events are grouped by kind and not by
    // target.
    EXPECT_THAT(std::vector<std::string>(events.end() - 4, events.end()),
                ElementsAre("T1.down", "T2.down", "T1.up", "T2.up"));
    // The mask is still the topmost child, so passing the events on has not changed the stacking
    // order.
    EXPECT_EQ(window.getIndexOfChildComponent(&mask), 2);
    window.removeFromDesktop();
}

} // namespace

} // namespace MouseDispatcherOnDesktop_test
} // namespace
