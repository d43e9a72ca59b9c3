/*
 * Builds a mouse dispatcher from an XML description and checks which of four labels hear the mouse
 * events given to a mask label in the same place. Most events go in through the mask's own mouse
 * handlers; the dispatcher passes them on, and a listener on the labels turns what arrives into
 * one ordered list of strings. BuildFour has to run before anything that looks up the mask or
 * makes an event. The later tests delete a target or the mask while the dispatcher still exists.
 */
#include "jucecorvanelib/src/actions/MouseDispatcher.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace MouseDispatcher_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::MouseDispatcher;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Records the presses, releases and drags the targets report: "<target>.<event>", and for a
// drag whether the target was in front of its siblings then.
class TargetRecorder : public DUI::ISmartComponentListener
{
public:
    TargetRecorder() : ISmartComponentListener("recorder") {}

    // Clicks leave no entry, so the expected lists hold just downs, ups and drags.
    void onSmartComponentClicked(DUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentMouseDown(DUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        Record(inComponent, "down");
    }
    void onSmartComponentMouseUp(DUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        Record(inComponent, "up");
    }
    void onSmartComponentMouseDrag(DUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        // JUCE paints children in index order, so the last child is the front one: among five
        // siblings, index 4. The parent is used unchecked, so a recorded target must still sit in
        // one when it is dragged.
        const juce::Component* parent = inComponent->getParentComponent();
        const bool inFront = parent->getIndexOfChildComponent(inComponent) == parent->getNumChildComponents() - 1;
        Record(inComponent, inFront ? "drag in front" : "drag behind");
    }

    std::vector<std::string> mEvents;

private:
    // The entries of all targets go into one list, which lets a test check the order between
    // targets and not just within one.
    void Record(DUI::SmartComponent* inComponent, const std::string& inWhat)
    {
        mEvents.push_back(inComponent->getName().toStdString() + "." + inWhat);
    }
};

// Targets T1 to T4 under the mask M, which lies over them.
const std::string kComponents = "<label title='T1' x='0' y='0' w='50' h='50'/><label title='T2' x='0' y='0' w='50' h='50'/>"
                                "<label title='T3' x='0' y='0' w='50' h='50'/><label title='T4' x='0' y='0' w='50' h='50'/>"
                                "<label title='M' x='0' y='0' w='50' h='50'/>";

// The texts are pasted in unescaped, so a single quote in either would end the attribute early.
std::string Target(const std::string& inTitle, const std::string& inEventType)
{
    return "<smartcomponent title='" + inTitle + "' event_type='" + inEventType + "'/>";
}

class MouseDispatcherTest : public ActionsTest
{
protected:
    // T1 takes the right button; T2, T3 and T4 the left one (any text but "right_click").
    void BuildFour()
    {
        // T3's empty type and T4's capital R both land on the left button, which shows that the
        // match with "right_click" is exact and case-sensitive. A failed ASSERT leaves just this
        // helper, not the test that called it.
        ASSERT_TRUE(Build(kComponents, "<mouse_dispatcher title='md' mask-name='M'>" + Target("T1", "right_click") +
                                           Target("T2", "left_click") + Target("T3", "") + Target("T4", "Right_click") +
                                           "</mouse_dispatcher>"))
            << mBuilder->GetLastError();
        // The labels exist only once the build has succeeded. The mask gets no recorder, so its
        // own events never mix with the forwarded ones.
        for (const char* title : {"T1", "T2", "T3", "T4"})
            Component(title)->AddListener(&mRecorder);
    }
    DUI::SmartComponent& Mask() const { return *Component("M"); }
    // Looks the mask up on each call, so an event has to be made while the mask still exists.
    juce::MouseEvent Event(juce::ModifierKeys inButtons) const
    {
        return MakeMouseEvent(Mask(), {5.0f, 5.0f}, inButtons);
    }

    TargetRecorder mRecorder;
};

TEST_F(MouseDispatcherTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // From the third case on the mask is valid, so the error has to come from the child node. The
    // messages are compared by their start and may go on after it.
    const SCase cases[] = {
        {"<mouse_dispatcher title='md'/>", "Attribute (mask-name) required not defined"},
        {"<mouse_dispatcher title='md' mask-name='Nobody'/>", "Maskcomponent Nobody not found for MouseDispatcher md"},
        {"<mouse_dispatcher title='md' mask-name='M'><target title='T1' event_type='right_click'/></mouse_dispatcher>",
         "[MOUSE DISPATCHER] Unknown node target"},
        {"<mouse_dispatcher title='md' mask-name='M'>" + Target("Nobody", "") + "</mouse_dispatcher>",
         "The MouseDispatcher target component Nobody has not been found."},
        {"<mouse_dispatcher title='md' mask-name='M'><smartcomponent title='T1'/></mouse_dispatcher>",
         "Attribute (event_type) required not defined"},
        {"<mouse_dispatcher title='md' mask-name='M'><smartcomponent event_type='x'/></mouse_dispatcher>",
         "Attribute (title) required not defined"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        EXPECT_THAT(BuildError(kComponents, test.mActions), StartsWith(test.mError));
    }
}

// The mask's events reach the targets of the pressed buttons, right-button targets first; a
// click on release gives mouseDown then mouseUp, both at the release.
TEST_F(MouseDispatcherTest, RoutesByButton)
{
    BuildFour();
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    const juce::ModifierKeys right = juce::ModifierKeys::rightButtonModifier;
    struct SCase
    {
        const char* mWhat;
        std::function<void(DUI::SmartComponent&)> mEvents;
        std::vector<std::string> mExpected;
    };
    // The cases share one dispatcher and run in this order. With both buttons, every target gets
    // its down before the first up is sent, and T1 leads each round because it takes the right
    // button.
    const SCase cases[] = {
        {"a left press alone forwards nothing", [&](DUI::SmartComponent& inMask) { inMask.mouseDown(Event(left)); }, {}},
        {"a left release", [&](DUI::SmartComponent& inMask) { inMask.mouseUp(Event(left)); },
         {"T2.down", "T3.down", "T4.down", "T2.up", "T3.up", "T4.up"}},
        {"a right release", [&](DUI::SmartComponent& inMask) { inMask.mouseUp(Event(right)); }, {"T1.down", "T1.up"}},
        {"both buttons",
         [&](DUI::SmartComponent& inMask) { inMask.mouseUp(Event(juce::ModifierKeys(left.getRawFlags() | right.getRawFlags()))); },
         {"T1.down", "T2.down", "T3.down", "T4.down", "T1.up", "T2.up", "T3.up", "T4.up"}},
        {"no button", [&](DUI::SmartComponent& inMask) { inMask.mouseUp(Event(juce::ModifierKeys())); }, {}},
        {"a right drag", [&](DUI::SmartComponent& inMask) {
             // The drag goes 15 pixels to the right. T1 lies under the mask, so the dispatcher has
             // to raise it before forwarding for the recorder to see it in front.
             inMask.mouseDrag(MakeDragEvent(inMask, {5.0f, 5.0f}, {20.0f, 5.0f}, right));
         },
         {"T1.drag in front"}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        mRecorder.mEvents.clear();
        test.mEvents(Mask());
        EXPECT_THAT(mRecorder.mEvents, ::testing::ElementsAreArray(test.mExpected));
        // The mask is in front again after a drag, and stays there otherwise.
        const juce::Component* parent = Mask().getParentComponent();
        EXPECT_EQ(parent->getIndexOfChildComponent(&Mask()), parent->getNumChildComponents() - 1);
    }

    // A mask that fires its clicks on mouse down forwards the press.
    Mask().SetClickOnMouseDown(true);
    // The last case left its drag entry in the list.
    mRecorder.mEvents.clear();
    // Only a press is sent, so the down arrives without an up.
    Mask().mouseDown(Event(right));
    EXPECT_THAT(mRecorder.mEvents, ElementsAre("T1.down"));
}

// A target destroyed before its mask is dropped with one log line; a mask destroyed before
// the dispatcher leaves it empty.
TEST_F(MouseDispatcherTest, OutlivesItsComponents)
{
    BuildFour();
    DUI::SmartComponent* target = Component("T3");
    // Releasing the child takes it out of the view and leaves its deletion to the test; otherwise
    // the view would still hold a deleted child.
    ASSERT_TRUE(mView->ReleaseSmartChild(target));
    delete target;
    // Capturing starts after the deletion, so the line counted below stems from forwarding. Two
    // releases are sent to show that the first one drops T3 for good: the second neither logs
    // again nor reaches it.
    testsupport::gui::ScopedGuiLog log;
    Mask().mouseUp(Event(juce::ModifierKeys::leftButtonModifier));
    Mask().mouseUp(Event(juce::ModifierKeys::leftButtonModifier));
    EXPECT_THAT(mRecorder.mEvents, ElementsAre("T2.down", "T4.down", "T2.up", "T4.up", "T2.down", "T4.down", "T2.up",
                                               "T4.up"));
    EXPECT_EQ(log.LinesContaining("a target component was destroyed").size(), 1u) << log.Text();

    DUI::SmartComponent* mask = Component("M");
    ASSERT_TRUE(mView->ReleaseSmartChild(mask));
    delete mask;
    EXPECT_THAT(Action<MouseDispatcher>("md")->GetTargets(), IsEmpty());
}

// The mask destroyed by a target's handling of a forwarded press: the other targets hear nothing.
TEST_F(MouseDispatcherTest, AMaskDestroyedWhileForwardingEndsTheWalk)
{
    // Records like its base, but into its own list, and then runs a hook from inside the forwarded
    // press.
    class MaskDestroyer : public TargetRecorder
    {
    public:
        std::function<void()> mOnDown;
        void onSmartComponentMouseDown(DUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override
        {
            TargetRecorder::onSmartComponentMouseDown(inComponent, inEvent);
            // The hook is emptied before it runs, so it fires once even if it leads to another
            // press.
            if (mOnDown)
                std::exchange(mOnDown, nullptr)();
        }
    };
    BuildFour();
    MaskDestroyer destroyer;
    // ASSERT_TRUE returns from the lambda alone, which is allowed because the lambda returns void.
    destroyer.mOnDown = [&] {
        DUI::SmartComponent* mask = Component("M");
        ASSERT_TRUE(mView->ReleaseSmartChild(mask));
        delete mask;
    };
    Component("T2")->AddListener(&destroyer);
    MouseDispatcher& dispatcher = *Action<MouseDispatcher>("md");
    // Made beforehand, since Event needs the mask that the hook is about to delete.
    const juce::MouseEvent press = Event(juce::ModifierKeys::leftButtonModifier);
    // Calling the dispatcher directly keeps the mask's own handler off the call stack while the
    // mask is deleted. T2 is the first left-button target, so the walk ends there: no down for T3
    // or T4, and no up for T2.
    dispatcher.onSmartComponentClicked(nullptr, press);
    EXPECT_THAT(mRecorder.mEvents, ElementsAre("T2.down"));
    EXPECT_THAT(dispatcher.GetTargets(), IsEmpty());
    // The destroyer is a local object and T2 outlives it, so it has to be taken off the list
    // before the scope ends.
    Component("T2")->RemoveListener(&destroyer);
}

} // namespace

} // namespace MouseDispatcher_test
} // namespace
