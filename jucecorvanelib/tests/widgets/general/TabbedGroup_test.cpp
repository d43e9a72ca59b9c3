/*
 * Checks groups of tabs that show one page at a time: plain ones, ones bound to a parameter, ones
 * that resize a base component and ones that slide between pages. Widgets builds the tabs and
 * pages, connects them to a group and imitates the mouse; its State string is then compared, often
 * beside the recorded signals. The fixtures add a parameter table, a base component or timer ticks
 * driven by hand. Tabs and pages belong to the test and not to the group, so either side can be
 * destroyed first, and both orders are tested.
 */
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/ResizableTabbedGroup.h"
#include "jucecorvanelib/src/widgets/general/SlidingTabbedGroup.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace TabbedGroup_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// Must equal the number written in the param attribute of the XML snippets below.
constexpr std::uint32_t kParam = 3;

// Tabs and pages as the builder would have made them, owned by the test.
struct Widgets
{
    explicit Widgets(int inCount, bool inOffPage = false, bool inBlurable = false)
    {
        for (int i = 0; i < inCount; ++i)
        {
            auto button = std::make_unique<Button>("tab" + std::to_string(i), true);
            // Click and Hover rely on this size: the point (5, 5) lies inside the button and (30,
            // 30) outside it.
            button->setSize(20, 20);
            button->SetBackgroundColour(juce::Colours::grey);
            buttons.push_back(std::move(button));
            std::unique_ptr<SmartComponent> page;
            if (inBlurable)
                page = std::make_unique<BlurableComponent>("page" + std::to_string(i));
            else
                page = std::make_unique<SmartComponent>("page" + std::to_string(i));
            // The sliding tests expect offsets worked out from the 400 pixel width, and the
            // resizable controlled test uses the height of 300.
            page->setSize(400, 300);
            pages.push_back(std::move(page));
        }
        if (inOffPage)
        {
            off = std::make_unique<SmartComponent>("off");
            off->setSize(100, 50);
        }
    }

    void Connect(TabbedGroup& ioGroup)
    {
        // The off page goes with the first connection only. Groups of several tabs are built
        // without one, so they pass null throughout.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            ioGroup.AddConnection(buttons[i].get(), pages[i].get(), i == 0 ? off.get() : nullptr);
    }

    // Sends the whole mouse sequence, because groups with select-on-mouse-entry react to the entry
    // and not to the press. The final exit lets the next click or hover start with a fresh entry.
    // The index is not checked, so it must name an existing button.
    void Click(int inIndex)
    {
        Button& button = *buttons[static_cast<std::size_t>(inIndex)];
        button.mouseEnter(MakeMouseEvent(button, {5, 5}));
        button.mouseDown(MakeMouseEvent(button, {5, 5}));
        button.mouseUp(MakeMouseEvent(button, {5, 5}));
        button.mouseExit(MakeMouseEvent(button, {30, 30}));
    }

    void Hover(int inIndex)
    {
        Button& button = *buttons[static_cast<std::size_t>(inIndex)];
        button.mouseEnter(MakeMouseEvent(button, {5, 5}));
        button.mouseExit(MakeMouseEvent(button, {30, 30}));
    }

    // "<open pages>/<tabs on>", e.g. "1/1".
    std::string State() const
    {
        // Indexes are run together without a separator: pages 0 and 2 open with tab 0 on give
        // "02/0". This reads clearly only below ten pages, and every page must still exist, since
        // each one is dereferenced.
        std::string open;
        std::string on;
        for (std::size_t i = 0; i < pages.size(); ++i)
        {
            if (pages[i]->isVisible())
                open += std::to_string(i);
            if (buttons[i]->GetToggleState())
                on += std::to_string(i);
        }
        if (off && off->isVisible())
            open += "off";
        return open + "/" + on;
    }

    std::vector<std::unique_ptr<Button>> buttons;
    std::vector<std::unique_ptr<SmartComponent>> pages;
    std::unique_ptr<SmartComponent> off;
};

// The exception's text without the location the framework appends.
std::string Message(const CException& inError)
{
    const std::string text = inError.what();
    // Searches from the end, so that an earlier bracket in the message survives: "a (b) c(place)"
    // becomes "a (b) c".
    const auto location = text.rfind('(');
    return location == std::string::npos ? text : text.substr(0, location);
}

// An empty list gives an empty string, which the tests compare with "" to prove that no signal
// came.
std::string Join(const std::vector<std::string>& inEvents)
{
    std::string text;
    for (const std::string& event : inEvents)
        text += (text.empty() ? "" : " ") + event;
    return text;
}

// Returns void because the ASSERT macros need it. A failure here leaves only this helper; the
// calling test runs on, already marked as failed.
void ListenToAll(SignalRecorder& ioRecorder, TabbedGroup& ioGroup)
{
    ASSERT_TRUE(ioRecorder.Listen<void(int)>(ioGroup, "SwitchVisibleByClick"));
    ASSERT_TRUE(ioRecorder.Listen<void(int)>(ioGroup, "SwitchVisible"));
    ASSERT_TRUE(ioRecorder.Listen<void()>(ioGroup, "ChangeFinished"));
    ASSERT_TRUE(ioRecorder.Listen<void(int)>(ioGroup, "ChangeFinishedForComponent"));
}

// The shared data and the snippet are destroyed on return while the caller goes on using the
// group. Exceptions from Create pass through, which the test of a bad attribute value relies on.
std::unique_ptr<TabbedGroup> PlainGroup(const std::string& inAttributes = {})
{
    MinimalShared shared;
    XmlSnippet snippet("<tabbed_group title=\"g\" " + inAttributes + "/>");
    return std::unique_ptr<TabbedGroup>(TabbedGroup::Create(snippet.Root(), "g", shared.mShared));
}

TEST(TabbedGroup, ConnectionsOpenTheFirstPageAndClicksEmitInOrder)
{
    Widgets widgets(3);
    auto group = PlainGroup();
    widgets.Connect(*group);
    // Connecting alone opens the first page; SetActivePage has not been called yet.
    EXPECT_EQ(widgets.State(), "0/0");
    // The group offers slots by index for its connections, so three tabs give names ending in up
    // to _2.
    EXPECT_NE(group->FindSlot("HidePage_2"), nullptr);
    EXPECT_NE(group->FindSlot("SetActivePage_2"), nullptr);

    SignalRecorder recorder;
    ListenToAll(recorder, *group);
    widgets.Click(1);
    EXPECT_EQ(widgets.State(), "1/1");
    // SwitchVisibleByClick comes first and only for a click. The slot calls below produce the
    // other two signals without it.
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisibleByClick(1) SwitchVisible(1) ChangeFinishedForComponent(1)");

    recorder.Clear();
    EXPECT_TRUE(group->CallSlot<void(int)>("SetActive", 2));
    EXPECT_EQ(widgets.State(), "2/2");
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisible(2) ChangeFinishedForComponent(2)");

    recorder.Clear();
    EXPECT_TRUE(group->CallSlot<void()>("SetActivePage_0"));
    EXPECT_EQ(widgets.State(), "0/0");
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisible(0) ChangeFinishedForComponent(0)");

    // Shows the pages but leaves the tabs as they are, hence three open pages with only tab 0 on.
    group->AllVisible();
    EXPECT_EQ(widgets.State(), "012/0");
    // Hides the tab together with its page. Page 1 was not the active one, so tab 0 stays on.
    EXPECT_TRUE(group->CallSlot<void()>("HidePage_1"));
    EXPECT_FALSE(widgets.buttons[1]->isVisible());
    EXPECT_EQ(widgets.State(), "02/0");
}

TEST(TabbedGroup, ClickingTheOpenTabFollowsAllOffIdx)
{
    struct Case
    {
        const char* mAttributes;
        const char* mAfter;
    };
    // Without all-off-idx the open page stays and its tab comes back on; with 0 the group moves
    // from page 2 to page 0.
    const Case cases[] = {{"", "2/2"}, {"all-off-idx=\"0\"", "0/0"}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        Widgets widgets(3);
        auto group = PlainGroup(test.mAttributes);
        widgets.Connect(*group);
        widgets.Click(2);
        ASSERT_EQ(widgets.State(), "2/2");
        widgets.Click(2); // the tab goes off first, then the group decides
        EXPECT_EQ(widgets.State(), test.mAfter);
    }
}

TEST(TabbedGroup, SelectOnMouseEntryIgnoresClicks)
{
    Widgets widgets(3);
    auto group = PlainGroup("select-on-mouse-entry=\"1\"");
    widgets.Connect(*group);
    // The mouse has left the tab again by the time of the check, so leaving must not close the
    // page.
    widgets.Hover(2);
    EXPECT_EQ(widgets.State(), "2/2");
    widgets.Click(1);
    // Entering the tab opened its page; the click itself only toggled the tab off again.
    EXPECT_EQ(widgets.State(), "1/");

    Widgets others(3);
    auto allOff = PlainGroup("select-on-mouse-entry=\"1\" all-off-idx=\"0\"");
    others.Connect(*allOff);
    // Moves away from page 0 first. Connecting already gives "0/0", so without this step the check
    // below would pass even if hovering did nothing.
    allOff->SetActivePage(1, false);
    others.Hover(2); // hovering a tab that is off opens page all-off-idx
    EXPECT_EQ(others.State(), "0/0");
}

TEST(TabbedGroup, SingleToggleShowsItsPageOrTheOffPage)
{
    Widgets widgets(1, true);
    auto group = PlainGroup();
    widgets.Connect(*group);
    ASSERT_TRUE(group->IsSingleToggle());
    SignalRecorder recorder;
    ListenToAll(recorder, *group);

    // With a single toggle the index is the toggle's state, not a position in the page list: 0
    // opens the off page and 1 opens the toggle's page, which is pages[0] here.
    EXPECT_TRUE(group->CallSlot<void()>("SetActivePage_0"));
    EXPECT_EQ(widgets.State(), "off/");
    EXPECT_TRUE(group->CallSlot<void()>("SetActivePage_1"));
    EXPECT_EQ(widgets.State(), "0/0");
    widgets.Click(0); // the toggle goes off
    EXPECT_EQ(widgets.State(), "off/");
    // Three changes give three signals without an index. The signals that carry a page index stay
    // silent for a single toggle.
    EXPECT_EQ(Join(recorder.Events()), "ChangeFinished() ChangeFinished() ChangeFinished()");

    // Selecting the off page by component; a second connection is refused.
    group->SelectPageOfComponent(widgets.pages[0].get());
    EXPECT_EQ(widgets.State(), "0/0");
    group->SelectPageOfComponent(widgets.off.get());
    EXPECT_EQ(widgets.State(), "off/");
    Button extra("extra", true);
    // A plain EXPECT_THROW would not show the text, so the exception is caught and its message
    // compared. FAIL ends the test if nothing is thrown.
    try
    {
        group->AddConnection(&extra, nullptr, nullptr);
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_EQ(Message(inError),
                  "Cannot add another connection when using a tabbed group controlled by one toggle for component g");
    }
}

TEST(TabbedGroup, BadIndexesThrowForTheBuilderAndAreLoggedAtRunTime)
{
    Widgets widgets(3);
    auto group = PlainGroup();
    widgets.Connect(*group);
    try
    {
        // A direct call reports a bad index by throwing. The slot below gets one as well but logs
        // it, so the exception does not reach whoever calls the slot.
        group->SetActivePage(-1, false);
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_EQ(Message(inError), "Idx -1 not valid for tabbed button group g");
    }

    ScopedGuiLog log;
    // CallSlot returns true because the slot exists; it says nothing about the index being
    // accepted.
    EXPECT_TRUE(group->CallSlot<void(int)>("SetActive", 5));
    EXPECT_TRUE(log.Contains("Idx 5 not valid for tabbed button group g"));
    EXPECT_EQ(widgets.State(), "0/0");
    // Unlike SetActivePage, a direct call to HidePage logs the bad index instead of throwing.
    group->HidePage(7);
    EXPECT_TRUE(log.Contains("Inavlid index for TabbedGroup::HidePage \n[LOG] ## inIdx = 7\n[LOG] ## mName = g"));

    // A click whose all-off-idx names no page: logged, nothing changes but the tab itself.
    Widgets others(2);
    auto broken = PlainGroup("all-off-idx=\"9\"");
    others.Connect(*broken);
    // Cleared so that the message found below must come from the click and not from connecting.
    log.Clear();
    // Tab 0 is the open one, so the click turns it off and all-off-idx is consulted. Index 9 names
    // nothing in a group of two.
    others.Click(0);
    EXPECT_TRUE(log.Contains("Idx 9 not valid"));

    EXPECT_THROW(PlainGroup("select-on-mouse-entry=\"yes\""), CException);
}

TEST(TabbedGroup, DeletingAListenedComponentEmptiesTheGroup)
{
    Widgets widgets(3);
    auto group = PlainGroup();
    widgets.Connect(*group);
    // Losing one page drops all three connections, not just its own. The group must also stop
    // listening to the buttons that live on, so that their clicks no longer reach it.
    widgets.pages[1].reset();
    EXPECT_EQ(group->GetNbConnections(), 0);
    for (const auto& button : widgets.buttons)
        EXPECT_TRUE(button->GetListeners().empty());
    widgets.Click(2); // no connection left: only the button toggles
    EXPECT_TRUE(widgets.buttons[2]->GetToggleState());
    // State() cannot be used here, because it would dereference the deleted page 1.
    EXPECT_TRUE(widgets.pages[0]->isVisible());
}

TEST(TabbedGroup, GroupDestroyedBeforeItsComponentsLeavesThem)
{
    Widgets widgets(2, false);
    {
        // The inner scope destroys the group while its buttons and pages are still alive.
        auto group = PlainGroup();
        widgets.Connect(*group);
    }
    for (const auto& button : widgets.buttons)
        EXPECT_TRUE(button->GetListeners().empty());
    // Would call into the destroyed group if a button still had it as a listener.
    widgets.Click(1);
}

// ---- parameter-bound

struct ControlledFixture
{
    explicit ControlledFixture(int inPages, std::vector<std::string> inItems, float inValue,
                               const std::string& inAttributes = {})
        : widgets(inPages)
    {
        // No parameter is found by name, so the default element binds through its number.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(kParam, "Page", inValue, std::move(inItems));
        XmlSnippet snippet("<tabbed_group title=\"g\" " + inAttributes + "><default param=\"3\"/></tabbed_group>");
        group.reset(TabbedGroupControlled::Create(snippet.Root(), "g", shared.mShared));
        widgets.Connect(*group);
        // Drops what was recorded while creating and connecting, so that the first Trace holds
        // only what the test itself causes.
        shared.mTable.ClearRecords();
    }

    // Written values, each checked to sit in its own gesture.
    std::string Trace()
    {
        // Lists the written values since the last call, separated by spaces, with "!" after a
        // write made without notification. If the begin and end marks are not exactly one "[]" per
        // write, they are appended. Two writes inside one gesture would thus end in " edits []"
        // and fail the comparison.
        std::string text;
        for (const auto& write : shared.mTable.GetWritesOf(kParam))
            text += (text.empty() ? "" : " ") + juce::String(write.mValue).toStdString() + (write.mNotify ? "" : "!");
        std::string edits;
        for (const auto& edit : shared.mTable.GetEdits())
            edits += edit.mBegin ? "[" : "]";
        std::string expected;
        for (std::size_t i = 0; i < shared.mTable.GetWritesOf(kParam).size(); ++i)
            expected += "[]";
        // Has to come after the loop above, which still counts the writes. It also makes each call
        // report only what is new.
        shared.mTable.ClearRecords();
        return edits == expected ? text : text + " edits " + edits;
    }

    // Members are destroyed in reverse order: first the group, then the widgets it listens to,
    // then the shared data with the parameter table.
    MinimalShared shared;
    Widgets widgets;
    std::unique_ptr<TabbedGroupControlled> group;
};

TEST(TabbedGroupControlled, PageFollowsTheParameterAndClicksWriteIt)
{
    // Four items put the value 0.5 at 0.5 x 3 = 1.5, which opens page 2.
    ControlledFixture fixture(4, {"a", "b", "c", "d"}, 0.5f);
    TabbedGroupControlled& group = *fixture.group;
    SignalRecorder recorder;
    ListenToAll(recorder, group);
    group.SetActivePage(-1, false); // the index is not used: the parameter decides
    EXPECT_EQ(fixture.widgets.State(), "2/2");
    EXPECT_EQ(fixture.Trace(), "");

    group.InitAfterAllGUILoaded();
    EXPECT_TRUE(group.IsInitialised());

    // Setting the page and initialising can emit signals too; only those of the click are to be
    // compared.
    recorder.Clear();
    fixture.widgets.Click(3);
    EXPECT_EQ(fixture.widgets.State(), "3/3");
    EXPECT_EQ(fixture.Trace(), "1");
    EXPECT_FLOAT_EQ(fixture.shared.mTable.FindParameter(kParam)->mValue, 1.0f);
    // The pair appears twice because the click opens the page itself and then writes the
    // parameter, whose change opens the same page again.
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisibleByClick(3) SwitchVisible(3) ChangeFinishedForComponent(3) "
                                       "SwitchVisible(3) ChangeFinishedForComponent(3)");

    EXPECT_TRUE(group.CallSlot<void()>("ActivateParameterIdx_1"));
    EXPECT_EQ(fixture.widgets.State(), "1/1");
    // Index 1 of four items is written as 1 / 3.
    EXPECT_EQ(fixture.Trace(), "0.333333");

    fixture.shared.mTable.SetValueFromOutside(kParam, 0.0f);
    EXPECT_EQ(fixture.widgets.State(), "0/0");
    EXPECT_EQ(fixture.Trace(), ""); // nothing written back

    // 2 / 3 is the value of index 2 among four items, so the reset must open page 2 and write
    // 0.666667.
    fixture.shared.mTable.FindParameter(kParam)->mDefaultValue = 2.0f / 3.0f;
    EXPECT_TRUE(group.CallSlot<void()>("ResetParameter"));
    EXPECT_EQ(fixture.widgets.State(), "2/2");
    EXPECT_EQ(fixture.Trace(), "0.666667");

    // Out-of-range slot arguments are logged; the parameter is written first, as the slot says.
    ScopedGuiLog log;
    EXPECT_TRUE(group.CallSlot<void(int)>("ActivateParameter", 9));
    EXPECT_TRUE(log.Contains("Idx 9 not valid"));
}

TEST(TabbedGroupControlled, NoChangeAfterInitFreezesOnlyParameterDrivenChanges)
{
    ControlledFixture fixture(4, {"a", "b", "c", "d"}, 0.0f, "no-change-after-init=\"1\"");
    TabbedGroupControlled& group = *fixture.group;
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(group, "SwitchVisible"));
    fixture.shared.mTable.SetValueFromOutside(kParam, 1.0f / 3.0f);
    EXPECT_EQ(fixture.widgets.State(), "1/1"); // not initialised yet
    group.InitAfterAllGUILoaded();
    // One signal comes from the parameter change and one from the initialisation, which opens the
    // current page again.
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisible(1) SwitchVisible(1)");

    // The value 1 stands for page 3 and the slot asks for page 0. Both are ignored after
    // initialisation, so page 1 stays open.
    fixture.shared.mTable.SetValueFromOutside(kParam, 1.0f);
    EXPECT_TRUE(group.CallSlot<void(int)>("SetActive", 0));
    EXPECT_EQ(fixture.widgets.State(), "1/1");
    // Called for its clearing only, so that the next Trace holds just the write of the click.
    fixture.Trace();
    fixture.widgets.Click(2);
    EXPECT_EQ(fixture.widgets.State(), "2/2");
    EXPECT_EQ(fixture.Trace(), "0.666667");
}

TEST(TabbedGroupControlled, SingleToggleWritesOneOrZero)
{
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(kParam, "Toggle", 0.0f, {"off", "on"});
    XmlSnippet snippet("<tabbed_group title=\"t\"><default param=\"3\"/></tabbed_group>");
    std::unique_ptr<TabbedGroupControlled> group(TabbedGroupControlled::Create(snippet.Root(), "t", shared.mShared));
    // Declared after the group, so the tabs and pages are destroyed first, and the group must cope
    // with losing them.
    Widgets widgets(1, true);
    widgets.Connect(*group);
    group->CheckParameter();
    // The parameter stands at 0, which means the off page for a single toggle. The two clicks then
    // write 1 and 0.
    group->SetActivePage(0, false);
    EXPECT_EQ(widgets.State(), "off/");
    widgets.Click(0);
    EXPECT_EQ(widgets.State(), "0/0");
    EXPECT_FLOAT_EQ(shared.mTable.FindParameter(kParam)->mValue, 1.0f);
    widgets.Click(0);
    EXPECT_EQ(widgets.State(), "off/");
    EXPECT_FLOAT_EQ(shared.mTable.FindParameter(kParam)->mValue, 0.0f);
}

TEST(TabbedGroupControlled, CheckParameterComparesItemsAndTabs)
{
    struct Case
    {
        int mPages;
        std::vector<std::string> mItems;
        // An empty text means that no exception is expected.
        const char* mError;
    };
    // Several tabs need one item each. A single toggle always needs two, for off and on, so the
    // last case reports 2 elements although it has one page.
    const std::vector<Case> cases = {
        {3, {"a", "b", "c"}, ""},
        {3, {"a", "b"}, "There is not as many parameter id as buttons in the tabbed group 'g'. comp: 3 param: 2"},
        {1, {"a", "b", "c"}, "Parameter used for tabbed group 'g' with 2 elements should have 2 items instead of 3"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mError);
        ControlledFixture fixture(test.mPages, test.mItems, 0.0f);
        try
        {
            fixture.group->CheckParameter();
            // Reached only when nothing was thrown, so a case that expects an error fails here.
            EXPECT_STREQ(test.mError, "");
        }
        catch (const CException& inError)
        {
            EXPECT_EQ(Message(inError), test.mError);
        }
    }
}

// After any sequence of clicks, hovers, slots and outside changes, a group of several tabs has
// exactly one page open and its tab is the only one on.
TEST(TabbedGroupControlled, PropertyExactlyOnePageOpenAndItsTabAloneOn)
{
    // The fixed seed makes each run repeat the same sequences, so a failure can be reproduced.
    std::mt19937 random(24);
    for (int round = 0; round < 40; ++round)
    {
        // Gives 2 to 5 pages. At least two keep the group from being a single toggle, and
        // one-digit indexes are needed by the checks on the state string.
        const int pages = 2 + static_cast<int>(random() % 4);
        std::vector<std::string> items;
        for (int i = 0; i < pages; ++i)
            items.push_back("i" + std::to_string(i));
        const bool controlled = random() % 2 == 0;
        const std::string attributes = random() % 2 == 0 ? "" : "all-off-idx=\"" + std::to_string(random() % pages) + "\"";
        // Built even when a plain group is tested; it then stays unused. The group and the widgets
        // below must be picked by the same flag, or the clicks would go to the wrong tabs.
        ControlledFixture fixture(pages, items, 0.0f, attributes);
        std::unique_ptr<TabbedGroup> plain;
        Widgets plainWidgets(pages);
        if (!controlled)
        {
            plain = PlainGroup(attributes);
            plainWidgets.Connect(*plain);
        }
        TabbedGroup& group = controlled ? static_cast<TabbedGroup&>(*fixture.group) : *plain;
        Widgets& widgets = controlled ? fixture.widgets : plainWidgets;
        group.SetActivePage(0, false);
        std::string history;
        for (int step = 0; step < 30; ++step)
        {
            // Ranges from -1 to pages, so with 3 pages both -1 and 3 turn up as bad indexes.
            const int index = static_cast<int>(random() % static_cast<unsigned>(pages + 1)) - (random() % 4 == 0 ? 1 : 0);
            const int action = static_cast<int>(random() % 5);
            history += std::to_string(action) + ":" + std::to_string(index) + " ";
            // Clamped into range because Click uses the index without checking it. With 3 pages,
            // -1 becomes 0 and 3 becomes 2.
            const int valid = std::max(0, std::min(index, pages - 1));
            switch (action)
            {
            case 0: widgets.Click(valid); break;
            // Takes the unclamped index on purpose: a bad one must leave the state as it was.
            case 1: group.CallSlot<void(int)>("SetActive", index); break;
            case 2: group.CallSlot<void()>("SetActivePage_" + std::to_string(valid)); break;
            case 3:
                if (controlled)
                    fixture.group->CallSlot<void()>("ActivateParameterIdx_" + std::to_string(valid));
                break;
            default:
                // Sets a value from 0 to 1 in steps of 1/99, so values between two items are tried
                // too. For a plain group this action and the one before do nothing.
                if (controlled)
                    fixture.shared.mTable.SetValueFromOutside(kParam, static_cast<float>(random() % 100) / 99.0f);
                break;
            }
            const std::string state = widgets.State();
            const auto slash = state.find('/');
            // A slash at position 1 means that exactly one page is open. The next check wants the
            // same digit alone after it, so "2/2" passes while "2/" and "2/12" fail.
            ASSERT_EQ(slash, 1u) << history << state;
            ASSERT_EQ(state.substr(0, 1), state.substr(2)) << history << state;
        }
    }
}

// ---- resizable

struct ResizableFixture
{
    // The two base sizes are added to the size of the shown page. In the tests flag value 2 lets
    // only the height follow, 3 both directions and 0 neither.
    explicit ResizableFixture(int inPages, int inFlags, int inBaseW, int inBaseH, bool inOffPage = false)
        : widgets(inPages, inOffPage), base(std::make_unique<SmartComponent>("base"))
    {
        base->setSize(500, 500);
        // Each page gets its own size, so the base size tells which page it follows: page 0 is
        // 100x300 and page 2 is 120x320.
        for (int i = 0; i < inPages; ++i)
            widgets.pages[static_cast<std::size_t>(i)]->setSize(100 + 10 * i, 300 + 10 * i);
        group = std::make_unique<ResizableTabbedGroup>("r");
        group->SetResizeFlags(inFlags);
        group->SetBaseComponent(base.get(), inBaseW, inBaseH);
        widgets.Connect(*group);
    }

    std::string Size() const { return std::to_string(base->getWidth()) + "x" + std::to_string(base->getHeight()); }

    // This order destroys the group before the base component and the widgets it refers to.
    Widgets widgets;
    std::unique_ptr<SmartComponent> base;
    std::unique_ptr<ResizableTabbedGroup> group;
};

TEST(ResizableTabbedGroup, BaseComponentFollowsTheShownPage)
{
    {
        ResizableFixture fixture(3, 2, 0, 20);
        fixture.group->SetActivePage(0, false);
        // Page 0 is 300 high, plus 20 gives 320.
        EXPECT_EQ(fixture.Size(), "500x320"); // the width is left alone
        fixture.widgets.Click(2);
        EXPECT_EQ(fixture.Size(), "500x340");
        // Resizing the shown page must reach the base at once, without a change of page: 350 + 20
        // = 370.
        fixture.widgets.pages[2]->setSize(120, 350);
        EXPECT_EQ(fixture.Size(), "500x370");
        fixture.widgets.pages[1]->setSize(120, 999); // hidden: nothing
        EXPECT_EQ(fixture.Size(), "500x370");
    }
    {
        ResizableFixture fixture(3, 3, 10, 1);
        fixture.group->SetActivePage(1, false);
        // Page 1 is 110x310; adding 10 and 1 gives 120x311.
        EXPECT_EQ(fixture.Size(), "120x311");
    }
    {
        ResizableFixture fixture(3, 0, 10, 10);
        fixture.group->SetActivePage(2, false);
        EXPECT_EQ(fixture.Size(), "500x500");
    }
}

TEST(ResizableTabbedGroup, SingleToggleAndDeletions)
{
    ResizableFixture fixture(1, 3, 1, 1, true);
    fixture.widgets.pages[0]->setSize(100, 300);
    fixture.group->SetActivePage(0, false);
    EXPECT_EQ(fixture.Size(), "101x51"); // the off page 100x50
    fixture.group->SetActivePage(1, false);
    // Index 1 is the toggle's own page: 100 + 1 by 300 + 1.
    EXPECT_EQ(fixture.Size(), "101x301");

    // Losing the base only clears the group's pointer to it, while losing a connected page, as
    // further down, drops the connection. Size() must not be called from here on, since it reads
    // the base.
    fixture.base.reset();
    EXPECT_EQ(fixture.group->GetBaseComponent(), nullptr);
    EXPECT_EQ(fixture.group->GetNbConnections(), 1); // the tabs keep working
    fixture.group->SetActivePage(0, false);
    EXPECT_EQ(fixture.widgets.State(), "off/");
    fixture.widgets.off.reset();
    EXPECT_EQ(fixture.group->GetNbConnections(), 0);
}

TEST(ResizableTabbedGroupControlled, BaseFollowsTheParameterPage)
{
    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(kParam, "Page", 0.0f, {"a", "b"});
    XmlSnippet snippet("<resizable_tabbed_group title=\"r\"><default param=\"3\"/></resizable_tabbed_group>");
    std::unique_ptr<ResizableTabbedGroupControlled> group(
        ResizableTabbedGroupControlled::Create(snippet.Root(), "r", shared.mShared));
    Widgets widgets(2);
    widgets.pages[1]->setSize(400, 200);
    SmartComponent base("base");
    base.setSize(10, 10);
    group->SetBaseComponent(&base, 5, 5);
    widgets.Connect(*group);
    widgets.Click(1);
    EXPECT_EQ(widgets.State(), "1/1");
    // No resize flags are set here, and only the height follows: 200 + 5 = 205, while the width
    // stays at 10.
    EXPECT_EQ(base.getHeight(), 205);
    EXPECT_EQ(base.getWidth(), 10);
    shared.mTable.SetValueFromOutside(kParam, 0.0f);
    EXPECT_EQ(base.getHeight(), 305);
}

// ---- sliding

struct SlidingFixture
{
    // With inFirstPage false the group is not yet started, so its first change of page is made
    // without a slide.
    SlidingFixture(int inPages, const std::string& inAttributes, bool inBlurable = false, bool inFirstPage = true)
        : widgets(inPages, false, inBlurable)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        std::vector<std::string> items;
        for (int i = 0; i < inPages; ++i)
            items.push_back("p" + std::to_string(i));
        shared.AddParameter(kParam, "Page", 0.0f, items);
        XmlSnippet snippet("<sliding_tabbed_group title=\"s\" " + inAttributes +
                           "><default param=\"3\"/></sliding_tabbed_group>");
        group.reset(SlidingTabbedGroupControlled::Create(snippet.Root(), "s", shared.mShared));
        widgets.Connect(*group);
        if (inFirstPage)
            group->SetActivePage(0, false); // the builder's first page: marks the group started
    }

    // Runs the ticks by hand instead of waiting for the timer. The limit of 100 keeps a slide that
    // never ends from hanging the test; the caller has to check the outcome.
    void Settle()
    {
        for (int tick = 0; tick < 100 && group->IsSliding(); ++tick)
            group->timerCallback();
    }

    // Turns a page index into a parameter value: with 3 pages, index 1 becomes 1 / 2 = 0.5. It
    // needs at least two pages because it divides by the count less one.
    void Select(int inIndex)
    {
        shared.mTable.SetValueFromOutside(kParam, static_cast<float>(inIndex) / static_cast<float>(widgets.pages.size() - 1));
    }

    // Gives "x,y x,y", the old page first. Both pages must still exist.
    std::string Positions(int inFrom, int inTo) const
    {
        const auto& from = *widgets.pages[static_cast<std::size_t>(inFrom)];
        const auto& to = *widgets.pages[static_cast<std::size_t>(inTo)];
        return std::to_string(from.getX()) + "," + std::to_string(from.getY()) + " " + std::to_string(to.getX()) + "," +
               std::to_string(to.getY());
    }

    MinimalShared shared;
    Widgets widgets;
    std::unique_ptr<SlidingTabbedGroupControlled> group;
};

TEST(SlidingTabbedGroup, AttributesAndTheFirstChangeWithoutAnimation)
{
    SlidingFixture fixture(3, "time-ms=\"250\" easing=\"OutQuad\" horizontal-sliding=\"1\"", false, false);
    // 250 ms make 5 steps, so one step takes 50 ms.
    EXPECT_EQ(fixture.group->GetSteps(), 5);
    EXPECT_EQ(fixture.group->GetEasing(), DeclarativeUI::Easing::OutQuad);
    EXPECT_TRUE(fixture.group->IsHorizontalSliding());
    fixture.Select(2);
    EXPECT_FALSE(fixture.group->IsSliding());
    EXPECT_EQ(fixture.widgets.State(), "2/2");
    fixture.Select(1);
    EXPECT_TRUE(fixture.group->IsSliding());
}

TEST(SlidingTabbedGroup, TicksFollowTheEasingAndSettle)
{
    SlidingFixture fixture(3, "time-ms=\"250\" easing=\"OutQuad\" horizontal-sliding=\"1\"", true);
    // A first slide, run to its end, makes page 1 the starting page. The recorder is attached
    // afterwards, so it sees only the second slide.
    fixture.Select(1);
    fixture.Settle();
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.group, "SwitchVisible"));
    ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.group, "ChangeFinishedForComponent"));
    fixture.Select(2); // forwards: from 1 to 2
    ASSERT_TRUE(fixture.group->IsSliding());
    EXPECT_FALSE(fixture.group->IsBackwards());
    // Starting a slide emits nothing; both signals wait for the end tick.
    EXPECT_EQ(Join(recorder.Events()), "");
    // OutQuad, 1 - (1 - t)^2, at t = 1/5 .. 4/5: 0.36, 0.64, 0.84, 0.96 of the 400 pixels; the blur
    // is 0.04 x |change of the easing| x 400, the first change counted from 1.
    struct STick
    {
        const char* mPositions;
        float mBlur;
    };
    // The new page keeps one page width behind the old one: -144 + 400 = 256. Four ticks move the
    // pages, as the fifth of the five steps is the end tick.
    const STick ticks[] = {{"-144,0 256,0", 10.24f}, {"-256,0 144,0", 4.48f}, {"-336,0 64,0", 3.2f},
                           {"-384,0 16,0", 1.92f}};
    auto* fromBlur = dynamic_cast<BlurableComponent*>(fixture.widgets.pages[1].get());
    for (const STick& tick : ticks)
    {
        fixture.group->timerCallback();
        EXPECT_EQ(fixture.Positions(1, 2), tick.mPositions);
        EXPECT_EQ(fromBlur->GetBlurMode(), BlurableComponent::kBlurHorizontal);
        EXPECT_NEAR(fromBlur->GetBlurAmount(), tick.mBlur, 1e-5f) << tick.mPositions;
        // Both pages have to stay visible while they move.
        EXPECT_EQ(fixture.widgets.State().substr(0, 2), "12");
    }
    fixture.group->timerCallback(); // end tick
    EXPECT_EQ(Join(recorder.Events()), "SwitchVisible(2) ChangeFinishedForComponent(2)");
    EXPECT_EQ(fromBlur->GetBlurMode(), BlurableComponent::kBlurOff);
    EXPECT_FALSE(fixture.widgets.pages[1]->isVisible());
    // The end tick has already hidden the old page and sent the signals, but the slide counts as
    // running until one more tick has settled it.
    EXPECT_TRUE(fixture.group->IsSliding());
    fixture.group->timerCallback(); // settling tick
    EXPECT_FALSE(fixture.group->IsSliding());
    EXPECT_EQ(fixture.widgets.pages[2]->getPosition(), juce::Point<int>(0, 0));
    EXPECT_EQ(fixture.group->GetFrom(), 2);
}

TEST(SlidingTabbedGroup, DirectionTakesTheShortWayRoundWhenCircular)
{
    struct Case
    {
        const char* mAttributes;
        bool mBackwards;
    };
    // From page 0 to page 3 of four is three pages forwards but only one backwards round the end.
    // Without circular-order the higher index simply means forwards.
    const Case cases[] = {{"time-ms=\"300\" circular-order=\"1\"", true}, {"time-ms=\"300\"", false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        SlidingFixture fixture(4, test.mAttributes);
        fixture.group->CallSlot<void()>("RefreshParameter");
        // 0.1 x 3 = 0.3 is nearest to index 0.
        fixture.shared.mTable.SetValueFromOutside(kParam, 0.1f); // still page 0: only marks started
        fixture.Select(3);
        ASSERT_TRUE(fixture.group->IsSliding());
        EXPECT_EQ(fixture.group->IsBackwards(), test.mBackwards);
        fixture.group->timerCallback();
        // Vertical: backwards moves the old page down, the new one comes from above.
        const auto& from = *fixture.widgets.pages[0];
        EXPECT_EQ(test.mBackwards ? from.getY() > 0 : from.getY() < 0, true) << from.getY();
    }
}

TEST(SlidingTabbedGroup, RedirectionMidSlideSnapsAndContinues)
{
    SlidingFixture clean(4, "time-ms=\"300\"");
    clean.Select(2);
    clean.Settle();
    clean.Select(0);
    ASSERT_TRUE(clean.group->IsSliding());
    clean.group->timerCallback();
    clean.group->timerCallback();
    clean.Select(0); // the page already sliding in: nothing
    EXPECT_EQ(clean.group->GetTo(), 0);
    clean.Select(3); // a third page: snap, from = 0, to = 3
    EXPECT_TRUE(clean.group->IsSliding());
    EXPECT_EQ(clean.group->GetFrom(), 0);
    EXPECT_EQ(clean.group->GetTo(), 3);
    // The snap leaves only page 0 open; page 3 is not shown before the next tick.
    EXPECT_EQ(clean.widgets.State().substr(0, 2), "0/");
    // 300 ms make 6 steps, and the settling tick is the seventh.
    for (int tick = 0; tick < 7; ++tick)
        clean.group->timerCallback();
    EXPECT_FALSE(clean.group->IsSliding());
    EXPECT_EQ(clean.widgets.State(), "3/3");
}

TEST(SlidingTabbedGroup, ShortSlidesSwitchAtOnceWithTheEndSignals)
{
    // At 50 ms a step, 60 and 99 ms hold only one whole step, which leaves nothing to animate. The
    // signals must come all the same, so that listeners need not know whether a slide took place.
    for (const char* attributes : {"", "time-ms=\"60\"", "time-ms=\"99\""})
    {
        SCOPED_TRACE(attributes);
        SlidingFixture fixture(3, attributes);
        SignalRecorder recorder;
        ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.group, "SwitchVisible"));
        ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.group, "ChangeFinishedForComponent"));
        fixture.Select(2);
        EXPECT_FALSE(fixture.group->IsSliding());
        EXPECT_EQ(fixture.widgets.State(), "2/2");
        EXPECT_EQ(Join(recorder.Events()), "SwitchVisible(2) ChangeFinishedForComponent(2)");
    }
}

TEST(SlidingTabbedGroup, ClickOpensAtOnceThenSlidesFromTheShownPage)
{
    SlidingFixture fixture(3, "time-ms=\"200\"");
    fixture.Select(1);
    fixture.Settle();
    fixture.widgets.Click(2);
    // The click opened page 2 through the base operation, then the write slides 1 -> 2.
    EXPECT_FLOAT_EQ(fixture.shared.mTable.FindParameter(kParam)->mValue, 1.0f);
    EXPECT_TRUE(fixture.group->IsSliding());
    // The slide still starts from page 1, although the click has already opened page 2.
    EXPECT_EQ(fixture.group->GetFrom(), 1);
    EXPECT_EQ(fixture.group->GetTo(), 2);
    // A page deleted mid-slide: the next tick stops.
    fixture.widgets.pages[0].reset();
    fixture.group->timerCallback();
    EXPECT_FALSE(fixture.group->IsSliding());
}

} // namespace

} // namespace TabbedGroup_test
} // namespace
