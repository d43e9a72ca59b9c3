/*
 * Drives the preset browser's result list, its header and footer and the drop zones by calling
 * their event handlers directly with hand-made events. The base fixture builds the widgets from an
 * XML description, fills the list with rows from a controller and replaces the list's clock, so a
 * mouse click takes two steps: Release stores it and starts a timer, and Decide plays the timer's
 * expiry. What the widgets report reaches a recording listener as short texts, which a test takes
 * and compares. Tests on the base fixture must call Build before they touch the list, while the
 * drop zone fixture does so in its own SetUp. The last tests paint the list into an image and look
 * at pixels.
 */
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"

#include "jucecorvanelib/src/widgets/browser/DropPresetComponent.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserResultList_test {

using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::RecordingPresenter;
using testsupport::gui::SignalRecorder;
using Events = std::vector<std::string>;
using Rows = std::vector<int>;
using test::HeaderButtons;
using test::HeaderXml;
using test::kActiveBackground;
using test::kBackground;
using test::kHoverBackground;
using test::kPrimary;
using test::kRowHeight;
using test::kSecondary;
using test::kVisibleRows;
using test::kWidth;
using test::ListXml;
using test::PopupXml;
using test::RecordingListener;
using test::SetConstants;

// The browser's header, list (five rows seen at a time, inside its scroll view) and the GUI's
// message pop-up, built from a description; rows from the controller over an index of 40 presets
// "P00" to "P39" (P01 a favourite, P02 featured). Clicks are timed on a clock of the test's own.
class ResultListTest : public ::testing::Test
{
protected:
    // The double-click time is process-wide in JUCE, so it is fixed here and again in TearDown;
    // the 400 ms that Decide adds has to match it. The constants go into the shared data before
    // Build, since a description whose constants are missing does not build (see BuildErrors).
    void SetUp() override
    {
        test::PrepareBrowserBuild();
        juce::MouseEvent::setDoubleClickTimeout(400);
        mController = &mManager.IndexTree(mTree);
        test::SeedResultRows(*mController, mTree);
        SetConstants(mView.Builder().GetShared());
        mContainer.setSize(kWidth, 200);
        mContainer.addAndMakeVisible(mView.View());
    }
    void TearDown() override { juce::MouseEvent::setDoubleClickTimeout(400); }

    // Builds header, list and pop-up, and shows the index's rows sorted by name.
    void Build(const std::string& inMore = "")
    {
        mView.Builder().GetShared().mPresetManager = &mManager;
        // An ASSERT macro returns from the function it stands in, which is why the helpers that
        // use one return void.
        ASSERT_TRUE(mView.Build(HeaderXml(HeaderButtons()) + ListXml() + PopupXml() + inMore)) << mView.Error();
        mList = mView.Get<PresetBrowserResultList>("PRL Body");
        mHeader = mView.Get<PresetBrowserResultListHeader>("PRL Header");
        mScroll = mView.Get<ZoomableComponent>("PRL Scroll");
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mHeader, nullptr);
        ASSERT_NE(mScroll, nullptr);
        // The lambda reads mNow at each call, so moving mNow forward is all a test needs to make
        // time pass for the list.
        mList->SetClock([this] { return mNow; });
        mList->AddListener(&mListener);
        mHeader->AddListener(&mListener);
        mHeader->GetMenu().SetPresenter(mPresenter);
        Filter("");
    }
    // Searches in the controller first and then hands the model's rows to the list, so both hold
    // the same rows afterwards. An empty search brings back all 40 presets in name order, which
    // makes the row number equal to the preset's number: row 7 is P07. Tests also use it in
    // mid-click or mid-drag to shrink the rows.
    void Filter(const std::string& inSearch)
    {
        mController->filterPresetList(inSearch, PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        mList->SetRows(mController->GetModel().mRows);
    }
    // Half a row below the row's top edge, so row 3 gives three and a half row heights. Rows past
    // the model work too and give points on or below the spare row.
    int Y(int inRow) const { return inRow * kRowHeight + kRowHeight / 2; }
    // A release after inAfterMs at the middle of a row (x in list pixels).
    void Release(int inRow, int inAfterMs, float inX = 40.0f,
                 juce::ModifierKeys inModifiers = juce::ModifierKeys::leftButtonModifier)
    {
        // The clock moves before the event is sent, so inAfterMs is the gap the list sees since
        // mNow last changed. Releases of {3, 1000} and {5, 150} are 150 ms apart, which is inside
        // the 400 ms.
        mNow += std::chrono::milliseconds(inAfterMs);
        mList->mouseUp(MakeMouseEvent(*mList, {inX, static_cast<float>(Y(inRow))}, inModifiers));
    }
    // The timer's expiry.
    void Decide()
    {
        // Fails when no click is pending, so a call also checks that the release or key before it
        // was taken as a click. Calling the callback by hand means that no message loop has to
        // run.
        ASSERT_TRUE(mList->isTimerRunning());
        mNow += std::chrono::milliseconds(400);
        mList->timerCallback();
    }
    Button* HeaderButton(const std::string& inSuffix) const
    {
        return mView.Get<Button>("PRL Header " + inSuffix);
    }
    // Calls the header's handler directly and leaves out the button's own mouse handling. A test
    // that depends on a button's toggle state has to set that state first.
    void ClickHeader(const std::string& inSuffix)
    {
        Button* button = HeaderButton(inSuffix);
        ASSERT_NE(button, nullptr) << inSuffix;
        mHeader->onSmartComponentClicked(button, MakeMouseEvent(*button, {2.0f, 2.0f}));
    }
    // The position is in the list's own pixels, as the list is the drop target. The list is also
    // the usual source, because a playlist reorder moves its own rows; another source can be
    // passed to see it refused.
    juce::DragAndDropTarget::SourceDetails DropAt(int inY, juce::Component* inSource = nullptr)
    {
        return juce::DragAndDropTarget::SourceDetails(juce::var(PresetBrowserResultList::kDragDescription),
                                                      inSource ? inSource : mList, {10, inY});
    }
    // Starts a drag of the selection from a row: a move of 10 pixels.
    void DragFrom(int inRow, juce::ModifierKeys inModifiers = juce::ModifierKeys::leftButtonModifier)
    {
        // Ten pixels are enough to start a drag where six are not. When inRow is not part of the
        // selection, that row is dragged alone. The drag stays open until a mouseUp, so a test
        // that goes on to another drag has to send one first.
        const float y = static_cast<float>(Y(inRow));
        mList->mouseDrag(MakeDragEvent(*mList, {40.0f, y}, {50.0f, y}, inModifiers));
    }
    // Reads the rows as the list shows them now. A cleared place gives an empty name, and during a
    // drag over another place the dragged one gives the name of its preview, so the order is read
    // after the drop.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const SBrowserRow& row : mList->mRows)
            names.push_back(row.mName);
        return names;
    }

    test::PresetTree mTree;
    // Declared before mView and therefore destroyed after it, so the manager outlives the widgets
    // that were built with a pointer to it.
    test::RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    // Parent of the built view, and declared first so that the view goes before it.
    test::DragContainer mContainer;
    BuiltView mView{kWidth, 200};
    // This pointer and the next two stay null until Build has found the widgets. They point into
    // the view and own nothing.
    PresetBrowserResultList* mList = nullptr;
    PresetBrowserResultListHeader* mHeader = nullptr;
    ZoomableComponent* mScroll = nullptr;
    RecordingListener mListener;
    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
    // A day behind the real clock: a fresh list has seen no click, whatever its clock reads.
    std::chrono::steady_clock::time_point mNow = std::chrono::steady_clock::now() - std::chrono::hours(24);
};

// With 40 presets the spare row has index 40, so the list is 41 rows high. A point there still
// gives 40, although no preset belongs to it, and a point one row lower gives -1. The end of the
// visible range is one past the last row in view: five rows seen from row 0 give 0 and 5.
TEST_F(ResultListTest, BuiltListFollowsTheRowsAndItsScrollView)
{
    Build();
    EXPECT_EQ(mList->GetRowHeight(), kRowHeight);
    EXPECT_EQ(mList->GetRowCount(), 40);
    EXPECT_EQ(mList->getHeight(), 41 * kRowHeight) << "a spare row below the last";
    EXPECT_EQ(mList->GetScrollView(), mScroll);
    EXPECT_EQ(mList->mRows[1].mName, "P01");
    EXPECT_TRUE(mList->mRows[1].mIsFavourite);
    EXPECT_TRUE(mList->mRows[2].mIsFeatured);
    EXPECT_EQ(mList->GetRowAt(Y(40)), 40);
    EXPECT_EQ(mList->GetRowAt(Y(41)), -1);
    EXPECT_EQ(mList->GetFirstVisibleRow(), 0);
    EXPECT_EQ(mList->GetEndVisibleRow(), kVisibleRows);
}

// A release reports nothing by itself. It stores the row and starts the timer, a second release
// inside the double-click time turns the pending click into a double one, and the listener hears
// of it when the timer expires.
TEST_F(ResultListTest, ClickTiming)
{
    Build();
    struct SRelease
    {
        int mRow;
        int mAfterMs;
    };
    struct SCase
    {
        const char* mWhat;
        std::vector<SRelease> mReleases;
        // Whether a click should be waiting for the timer once the releases are done.
        bool mDecided;
        Events mExpected;
    };
    // Each case opens with a gap of 1000 ms, well over 400, so its first release can't pair with a
    // click of the case before. In the second case the releases hit rows 3 and 5, and the double
    // click is reported for row 3. The spare row (40) can complete a double click but not begin
    // one, while row 45 lies outside the list and does neither.
    const std::vector<SCase> cases{
        {"a single click, decided after the double-click time", {{3, 1000}}, true,
         {"refreshed [3]", "clicked 3 single"}},
        {"two releases within the time: one double click on the first row", {{3, 1000}, {5, 150}}, true,
         {"refreshed [3]", "clicked 3 double"}},
        {"the spare row alone is no click", {{40, 1000}}, false, {}},
        {"the spare row second makes a double click", {{4, 1000}, {40, 100}}, true,
         {"refreshed [4]", "clicked 4 double"}},
        {"a release below every row is no click", {{45, 1000}}, false, {}},
        {"a second release below every row leaves the first a single click", {{4, 1000}, {45, 100}}, true,
         {"refreshed [4]", "clicked 4 single"}},
    };
    for (const SCase& c : cases)
    {
        // A new recorder for each case, so that the count below covers this case alone.
        SignalRecorder signals;
        signals.Listen<void()>(*mList, "ListDoubleClicked");
        for (const SRelease& release : c.mReleases)
            Release(release.mRow, release.mAfterMs);
        EXPECT_EQ(mList->isTimerRunning(), c.mDecided) << c.mWhat;
        if (c.mDecided)
            Decide();
        EXPECT_EQ(mListener.Take(), c.mExpected) << c.mWhat;
        // The signal has to come exactly once for a double click and not at all otherwise. The
        // check for an empty list comes first because back() needs an element.
        const bool doubleClick = !c.mExpected.empty() && c.mExpected.back().find("double") != std::string::npos;
        EXPECT_EQ(signals.Events().size(), doubleClick ? 1u : 0u) << c.mWhat;
        // The pending row is reset after the decision and also when no click was taken, so nothing
        // is carried into the next case.
        EXPECT_EQ(mList->GetClickedRow(), -1) << c.mWhat;
    }
}

// The modifiers are those of the release, even when the keys are up by the time the click is decided.
TEST_F(ResultListTest, CommandAndShiftClicksEditTheSelection)
{
    Build();
    // The left button's flag is included so that these differ from the plain click's modifiers
    // just by the added key.
    const juce::ModifierKeys command(juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier);
    const juce::ModifierKeys shift(juce::ModifierKeys::shiftModifier | juce::ModifierKeys::leftButtonModifier);
    struct SCase
    {
        const char* mWhat;
        Rows mBefore;
        int mRow;
        juce::ModifierKeys mModifiers;
        Rows mAfter;
        Events mExpected;
    };
    // Editing the selection with command or shift reports a refresh but no click, so no preset is
    // chosen by it. A shift range runs from the last selected row to the released one: from 4 to 2
    // it gives 2, 3 and 4. Without a selected row there is no start for a range, and the release
    // counts as a plain click.
    const std::vector<SCase> cases{
        {"command adds a row", {1}, 3, command, {1, 3}, {"refreshed [1,3]"}},
        {"command removes a selected row", {1, 3}, 1, command, {3}, {"refreshed [3]"}},
        {"shift selects the range from the last row", {4}, 2, shift, {2, 3, 4}, {"refreshed [2,3,4]"}},
        {"shift without a selection is a plain click", {}, 2, shift, {2}, {"refreshed [2]", "clicked 2 single"}},
        {"a plain click replaces the selection", {1, 3}, 2, juce::ModifierKeys::leftButtonModifier, {2},
         {"refreshed [2]", "clicked 2 single"}},
    };
    for (const SCase& c : cases)
    {
        mList->SetSelectedRows(c.mBefore, false);
        Release(c.mRow, 1000, 40.0f, c.mModifiers);
        // The current modifiers are process-wide in JUCE, so they are saved and put back for later
        // tests. With no key held at the decision, a list that asked for the live keys would treat
        // the command and shift cases as plain clicks and fail here.
        const juce::ModifierKeys saved = juce::ModifierKeys::currentModifiers;
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();
        Decide();
        juce::ModifierKeys::currentModifiers = saved;
        EXPECT_EQ(mList->GetSelectedRows(), c.mAfter) << c.mWhat;
        EXPECT_EQ(mListener.Take(), c.mExpected) << c.mWhat;
    }
}

// Row 40 is the spare row and 41 and -1 are no rows at all. Each edit drops such a row and keeps
// the valid part, so the selection holds indices of model rows only.
TEST_F(ResultListTest, SelectionEditsIgnoreRowsOutsideTheModel)
{
    Build();
    mList->SetSelectedRows({2, 40, -1, 5}, false);
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{2, 5}));
    mList->SelectRow(41);
    mList->ToggleRowSelection(40);
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{2, 5}));
    // The range starts at 5, the last row of {2, 5}, and replaces the selection, so row 2 drops
    // out.
    mList->SelectRangeTo(7);
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{5, 6, 7}));
    // Scrolling to a row highlights it without selecting it. The highlight and the selection are
    // separate, and setting a selection resets the highlight to -1.
    mList->ScrollToRow(8);
    EXPECT_EQ(mList->GetHighlightedRow(), 8);
    mList->SetSelectedRows({1}, false);
    EXPECT_EQ(mList->GetHighlightedRow(), -1) << "a selection clears the highlighted row";
    mList->ClearSelection();
    EXPECT_TRUE(mList->GetSelectedRows().empty());
    EXPECT_TRUE(mListener.Take().empty()) << "selection edits tell no listener";
}

// The second argument asks for scrolling, but the list follows it only when the selection becomes
// one row that was not already the sole selection, or when it becomes empty.
TEST_F(ResultListTest, SetSelectedRowsScrollsOnlyToANewSingleRow)
{
    Build();
    const auto viewY = [this] { return mScroll->GetViewArea().getY(); };
    mList->SetSelectedRows({30}, true);
    const int shown = viewY();
    // Row 30 is fully in view when the view's top is at or above the row's top and the view's
    // bottom is at or below the row's end, which is 31 row heights down.
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, 30 * kRowHeight);
    EXPECT_GE(shown + kVisibleRows * kRowHeight, 31 * kRowHeight) << "row 30 is in view";

    // Moves the view away by hand, since a list that scrolled again for the same row would
    // otherwise end where it already was.
    mScroll->GetViewport().setViewPosition(0, 0);
    mList->SetSelectedRows({30}, true);
    EXPECT_EQ(viewY(), 0) << "the same single row does not scroll";
    mList->SetSelectedRows({10, 30}, true);
    EXPECT_EQ(viewY(), 0) << "two rows do not scroll";
    // Row 30 counts as new again because the selection before it held two rows.
    mList->SetSelectedRows({30}, true);
    EXPECT_GT(viewY(), 0);
    mList->SetSelectedRows({}, true);
    EXPECT_EQ(viewY(), 0) << "an empty selection scrolls to the top";
}

// An arrow key changes the selection at once, unlike a mouse release, and leaves just the report
// of the click to the timer. The selection is therefore compared before the decision and the
// events after it.
TEST_F(ResultListTest, Keys)
{
    Build();
    struct SCase
    {
        const char* mWhat;
        Rows mBefore;
        juce::KeyPress mKey;
        // The value keyPressed returns. JUCE takes false to mean that the key was not used and may
        // be offered to another component.
        bool mUsed;
        Rows mAfter;
        Events mExpected; // after the key's pending click is decided
    };
    const juce::KeyPress down(juce::KeyPress::downKey), up(juce::KeyPress::upKey);
    // A step starts from the row selected last and not from the lowest or highest one: down from
    // {5, 2} goes to 3. At the ends it wraps between 39 and 0, leaving out the spare row. Delete
    // is used even with nothing selected, reports the rows in the order they were selected and
    // leaves the selection as it is.
    const std::vector<SCase> cases{
        {"delete with an empty selection", {}, juce::KeyPress(juce::KeyPress::deleteKey), true, {}, {"cleared []"}},
        {"delete", {3, 1}, juce::KeyPress(juce::KeyPress::deleteKey), true, {3, 1}, {"cleared [3,1]"}},
        {"backspace is not delete", {3}, juce::KeyPress(juce::KeyPress::backspaceKey), false, {3}, {}},
        {"down from the last selected", {5, 2}, down, true, {3}, {"refreshed [3]", "clicked 3 single"}},
        {"up", {5}, up, true, {4}, {"refreshed [4]", "clicked 4 single"}},
        {"down on the last row wraps", {39}, down, true, {0}, {"refreshed [0]", "clicked 0 single"}},
        {"up on the first row wraps", {0}, up, true, {39}, {"refreshed [39]", "clicked 39 single"}},
        {"down without a selection", {}, down, false, {}, {}},
        {"an unused key", {5}, juce::KeyPress('a'), false, {5}, {}},
    };
    for (const SCase& c : cases)
    {
        mList->SetSelectedRows(c.mBefore, false);
        EXPECT_EQ(mList->keyPressed(c.mKey), c.mUsed) << c.mWhat;
        EXPECT_EQ(mList->GetSelectedRows(), c.mAfter) << c.mWhat;
        if (mList->isTimerRunning())
        {
            // A key's click waits for its own delay and not for the double-click time, so the
            // interval is checked before the expiry is played.
            EXPECT_EQ(mList->getTimerInterval(), ResultList::kKeyClickDelayMs) << c.mWhat;
            Decide();
        }
        EXPECT_EQ(mListener.Take(), c.mExpected) << c.mWhat;
    }
}

// The view shows rows 0 to 4 at first, so a step from row 4 to row 5 has to move it. The limit of
// one and a half rows keeps a single step from throwing the view far ahead.
TEST_F(ResultListTest, KeyStepsAutoScrollSlowlyAndWrapsJump)
{
    Build();
    const auto viewY = [this] { return mScroll->GetViewArea().getY(); };
    mList->SetSelectedRows({4}, false);
    mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    const int step = viewY();
    EXPECT_GT(step, 0) << "row 5 is within three rows of the bottom";
    EXPECT_LE(step, kRowHeight * 3 / 2) << "at most one and a half rows per step";

    // Scrolls to the far end first. Five of 41 rows are in view, so the top can reach row 36 at
    // most, and a position past row 30 shows that the list is near its end before the wrap.
    mList->SetSelectedRows({39}, true);
    ASSERT_GT(viewY(), 30 * kRowHeight);
    mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(viewY(), 0) << "a wrap moves the whole way at once";
}

// Without presets row 0 is the spare row, so a release there starts no click. The arrow keys have
// no row to step from and are left unused, while delete is still used and reports an empty list of
// rows.
TEST_F(ResultListTest, EmptyModel)
{
    Build();
    Filter("no such preset");
    EXPECT_EQ(mList->GetRowCount(), 0);
    EXPECT_EQ(mList->getHeight(), kRowHeight) << "only the spare row";
    Release(0, 1000);
    EXPECT_FALSE(mList->isTimerRunning());
    EXPECT_FALSE(mList->keyPressed(juce::KeyPress(juce::KeyPress::downKey)));
    EXPECT_TRUE(mList->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey)));
    EXPECT_EQ(mListener.Take(), (Events{"cleared []"}));
}

// The rows may shrink between a click and its decision, or under the selection.
TEST_F(ResultListTest, RefreshPrunesTheSelectionAndPendingClicksCheckTheirRow)
{
    Build();
    mList->SetSelectedRows({3, 25, 39}, false);
    mList->ScrollToRow(30);
    Release(20, 1000);
    Filter("P1"); // P10 to P19
    EXPECT_EQ(mList->GetRowCount(), 10);
    // Ten rows remain, 0 to 9, so of 3, 25 and 39 only index 3 survives. The selection goes by
    // index and not by preset: row 3 was P03 and now shows P13.
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{3}));
    EXPECT_EQ(mList->GetHighlightedRow(), -1);
    Decide();
    EXPECT_TRUE(mListener.Take().empty()) << "the clicked row is gone";
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{3}));
}

// Mixes releases, expiries, keys, searches, drags and drops in an order no single test would use.
// The fixed seed makes each run repeat the same steps, so a failing step number can be reached
// again.
TEST_F(ResultListTest, RandomInputOverAShrinkingModel)
{
    Build();
    juce::Random random(52);
    const std::vector<std::string> searches{"", "P1", "P3", "P0", "nothing", "P2"};
    for (int step = 0; step < 300; ++step)
    {
        // Two more than the model has, so that the spare row and one row below the list are hit as
        // well. With ten presets the random rows are 0 to 11, where 10 is the spare row and 11 is
        // outside.
        const int rows = std::max(1, mList->GetRowCount() + 2);
        switch (random.nextInt(6))
        {
        case 0:
            // Gaps from 0 to 799 ms fall on both sides of the 400 ms, so single and double clicks
            // both occur. The x runs over the whole width and can also hit the favourite mark or
            // the remove strip.
            Release(random.nextInt(rows), random.nextInt(800), static_cast<float>(random.nextInt(kWidth)));
            break;
        case 1:
            if (mList->isTimerRunning())
                mList->timerCallback();
            break;
        case 2:
            mList->keyPressed(juce::KeyPress(random.nextBool() ? juce::KeyPress::upKey : juce::KeyPress::downKey));
            break;
        case 3:
            Filter(searches[static_cast<std::size_t>(random.nextInt(static_cast<int>(searches.size())))]);
            break;
        // The drag is left open here, so later steps may filter, press keys or let the timer
        // expire while it is under way.
        case 4:
            mList->SetPlaylistMode(random.nextBool());
            DragFrom(random.nextInt(rows));
            mList->itemDragMove(DropAt(random.nextInt(rows * kRowHeight)));
            break;
        default:
            // A drop can also arrive with no drag before it, which has to do no harm. The release
            // after it closes a drag that is still open.
            mList->itemDropped(DropAt(random.nextInt(rows * kRowHeight)));
            mList->mouseUp(MakeMouseEvent(*mList, {10.0f, 10.0f}));
            break;
        }
        // The rule that must hold after each step, whatever came before: a selected index belongs
        // to a row of the current model. Code that uses the selection as an index depends on it.
        for (int row : mList->GetSelectedRows())
            ASSERT_TRUE(mList->IsRow(row)) << "step " << step;
    }
    mListener.Take();
}

// With a size of zero there is nothing to hover or click, but the handlers still have to run
// without failing. The heights cover the top edge, a point near it and one far below the list.
TEST_F(ResultListTest, WidthZeroListIgnoresMovesPaintsAndClicks)
{
    Build();
    mList->setSize(0, 0);
    juce::Image image(juce::Image::ARGB, 10, 10, true);
    juce::Graphics graphics(image);
    for (int y : {0, 5, 500})
    {
        mList->mouseMove(MakeMouseEvent(*mList, {0.0f, static_cast<float>(y)}));
        mList->paintEntireComponent(graphics, false);
        Release(0, 1000);
    }
    EXPECT_FALSE(mList->isTimerRunning());
    EXPECT_EQ(mList->GetHoveredRow(), -1);
    // The row height has a floor of one pixel, so dividing a y by it stays valid. At one pixel per
    // row, y 5 falls in row 5.
    EXPECT_GE(mList->GetRowHeight(), 1);
    EXPECT_EQ(mList->GetRowAt(5), 5);
}

// The mark sits inside the row but has its own meaning: a release on it flips the flag and neither
// selects the row nor reports a click. Two releases 100 ms apart form one double click, and
// flipping for each of them would put the flag back where it started.
TEST_F(ResultListTest, FavouriteMarkTogglesOnceEvenOnADoubleClick)
{
    Build();
    mList->SetSelectedRows({7}, false);
    const float favourite = static_cast<float>(mList->GetFavouriteX() + kRowHeight / 2);
    Release(3, 1000, favourite);
    Release(3, 100, favourite);
    Decide();
    EXPECT_EQ(mListener.Take(), (Events{"favourite 3 on"}));
    EXPECT_TRUE(mList->mRows[3].mIsFavourite);
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{7})) << "the selection stays";
    // P01 starts as a favourite, so the same release turns its flag off.
    Release(1, 1000, favourite);
    Decide();
    EXPECT_EQ(mListener.Take(), (Events{"favourite 1 off"}));
}

// The strip is one row height wide at the right edge, and the point lies in its middle. It exists
// in playlist mode only; outside it the same point is an ordinary click on the row. Clearing
// leaves the place in the list with an empty name, so the places after it keep their numbers.
TEST_F(ResultListTest, RemoveStripEmptiesAnyPlaylistPlace)
{
    Build();
    const float strip = static_cast<float>(kWidth - kRowHeight / 2);
    Release(2, 1000, strip);
    Decide();
    EXPECT_EQ(mListener.Take(), (Events{"refreshed [2]", "clicked 2 single"})) << "no strip outside playlist mode";

    mList->SetPlaylistMode(true);
    // An empty place is reported as cleared again and is not skipped.
    for (int pass = 0; pass < 2; ++pass) // the second on the now empty place
    {
        Release(4, 1000, strip);
        Decide();
        EXPECT_EQ(mListener.Take(), (Events{"cleared [4]"}));
        EXPECT_EQ(mList->mRows[4].mName, "");
    }
}

// The playlist view and the filter view swap the same set of buttons: sorting and favourites
// belong to the results, folding to the playlist. ShowFilterView hides the fold button even though
// it was asked for before.
TEST_F(ResultListTest, HeaderModes)
{
    Build();
    Button* favourites = HeaderButton("Fav Button");
    Button* fold = HeaderButton("Fold Button");
    Button* sort = HeaderButton("Sort Button 1");
    mHeader->SetPlaylistMode(true, {"Live", 3});
    mHeader->SetFoldButtonShown(true);
    EXPECT_EQ(mHeader->GetTitle(), "Playlist");
    EXPECT_EQ(mHeader->GetSecondTitle(), "Live");
    EXPECT_FALSE(sort->isVisible() || favourites->isVisible());
    EXPECT_TRUE(fold->isVisible());
    mHeader->ShowFilterView();
    EXPECT_EQ(mHeader->GetTitle(), "Results");
    EXPECT_TRUE(sort->isVisible() && favourites->isVisible());
    EXPECT_FALSE(fold->isVisible());
}

TEST_F(ResultListTest, HeaderLayoutLeavesTheScrollBarsRoom)
{
    Build();
    // 300 wide, 6 for the scroll bar: padding int(294 * 0.05) = 14, inner width 266.
    const std::vector<SColumnInfo>& columns = mHeader->GetColumns();
    ASSERT_EQ(columns.size(), 2u);
    // The two columns share the 266 pixels evenly, 133 each, so the second begins at 14 + 133 =
    // 147. Text starts 15 pixels inside its column and its width loses the same 15, which leaves
    // 118.
    EXPECT_EQ(columns[0].mX, 14);
    EXPECT_EQ(columns[0].mWidth, 133);
    EXPECT_EQ(columns[0].mTextX, 14 + 15);
    EXPECT_EQ(columns[1].mX, 147);
    EXPECT_EQ(columns[1].mTextWidth, 133 - 15);
    EXPECT_EQ(columns[0].mTitle, "Featured");
    EXPECT_EQ(columns[0].mItems, (std::vector<std::string>{"Featured", "Name"}));
    EXPECT_EQ(columns[1].mItems, (std::vector<std::string>{"Type", "Designer"})) << "this product's second column";
    // The list has no scroll bar allowance: padding 15 of 300.
    EXPECT_EQ(mList->GetColumns()[0].mTextX, 15 + 5);
}

// A click on the current sort column turns its direction round. A click on the other column only
// makes that one current and keeps the direction it had, so each column remembers its own.
TEST_F(ResultListTest, SortButtonsFlipOnlyTheCurrentColumn)
{
    Build();
    Button* first = HeaderButton("Sort Button 1");
    Button* second = HeaderButton("Sort Button 2");
    EXPECT_EQ(first->GetTextColour(), kPrimary);
    EXPECT_EQ(second->GetTextColour(), kSecondary);
    struct SCase
    {
        const char* mButton;
        const char* mGlyph;
        const char* mEvent;
        int mSortColumn;
    };
    // The first column starts current and ascending, so the first click gives descending and the
    // second ascending. Column two then takes over, still ascending, and a further click turns it
    // to descending. Going back to column one finds it ascending as it was left.
    const SCase cases[] = {
        {"Sort Button 1", ResultListHeader::kDescendingGlyph, "sort 0/0 down", 0},
        {"Sort Button 1", ResultListHeader::kAscendingGlyph, "sort 0/0 up", 0},
        {"Sort Button 2", ResultListHeader::kAscendingGlyph, "sort 1/0 up", 1},
        {"Sort Button 2", ResultListHeader::kDescendingGlyph, "sort 1/0 down", 1},
        {"Sort Button 1", ResultListHeader::kAscendingGlyph, "sort 0/0 up", 0},
    };
    for (const SCase& c : cases)
    {
        ClickHeader(c.mButton);
        EXPECT_EQ(HeaderButton(c.mButton)->GetIconText(), c.mGlyph) << c.mEvent;
        EXPECT_EQ(mListener.Take(), (Events{c.mEvent}));
        EXPECT_EQ(mHeader->GetSortColumn(), c.mSortColumn) << c.mEvent;
    }
    EXPECT_EQ(first->GetTextColour(), kPrimary);
    EXPECT_EQ(second->GetTextColour(), kSecondary);
    EXPECT_FALSE(mHeader->GetColumns()[1].mSortFlag) << "the other column kept its direction";

    // There are two columns, so 2 is the first index past the end. Neither a bad column nor a bad
    // item may change the header's state.
    mHeader->SetSortColumn(2);
    mHeader->SetSortColumn(-1);
    mHeader->SetColumnItem(5, 0);
    mHeader->SetColumnItem(1, 9);
    EXPECT_EQ(mHeader->GetSortColumn(), 0) << "bad indices are ignored";
    EXPECT_EQ(mHeader->GetColumns()[1].mTitle, "Type") << "an item past the list keeps the title";
}

// The menu numbers its entries from 1 because 0 is JUCE's result for a menu closed without a
// choice. Picking 2 is therefore item 1 of column 0, reported as "item 0=1". The plus sign marks
// the current item and has moved to Name when the menu opens again.
TEST_F(ResultListTest, ItemMenuThroughTheSeam)
{
    Build();
    ClickHeader("Sel Button 1");
    EXPECT_EQ(mPresenter->Menu(), "1:Featured+ 2:Name");
    EXPECT_EQ(mPresenter->mTarget, HeaderButton("Sel Button 1"));
    mPresenter->Pick(2);
    EXPECT_EQ(mListener.Take(), (Events{"item 0=1"}));
    EXPECT_EQ(mHeader->GetColumns()[0].mTitle, "Name");
    ClickHeader("Sel Button 1");
    EXPECT_EQ(mPresenter->Menu(), "1:Featured 2:Name+");
    mPresenter->Pick(0);
    EXPECT_TRUE(mListener.Take().empty()) << "a dismissed menu changes nothing";
}

TEST_F(ResultListTest, FavouritesAndCompactButtons)
{
    Build();
    Button* favourites = HeaderButton("Fav Button");
    // Set by hand because ClickHeader goes past the button's own handling. The header reports the
    // state it finds on the button.
    favourites->SetToggleState(true);
    ClickHeader("Fav Button");
    EXPECT_EQ(mListener.Take(), (Events{"favourites first on"}));

    auto* popup = mView.Get<MessagePopup>("MessagePopup");
    ASSERT_NE(popup, nullptr);
    // Button 1 is Cancel and button 0 is Ok. Cancel goes first on the same pop-up, so a request
    // that stayed behind after cancelling would show up as an extra event when Ok is pressed.
    for (int answer : {1, 0})
    {
        ClickHeader("Fold Button");
        EXPECT_EQ(popup->GetTitle()->GetText(), "Concatenate playlist items");
        Button* button = popup->GetButton(answer);
        EXPECT_EQ(button->GetText(), answer == 0 ? "Ok" : "Cancel");
        popup->onSmartComponentClicked(button, MakeMouseEvent(*button, {2.0f, 2.0f}));
        EXPECT_EQ(mListener.Take(), answer == 0 ? Events{"compact"} : Events{}) << button->GetText();
    }
}

// Each description lacks one thing the header cannot do without: the favourites button, the fold
// button or the pop-up it asks through. The build has to fail and name the missing piece. The
// search is for a part of the message, so text around it doesn't matter.
TEST_F(ResultListTest, BuildErrors)
{
    struct SCase
    {
        std::string mDescription;
        const char* mError;
    };
    const std::string sortButtons = "<button title='PRL Header Sort Button 1' x='10' y='20' w='20' h='20'/>";
    const std::vector<SCase> cases{
        {HeaderXml("<button title='PRL Header Fold Button' x='0' y='0' w='20' h='20'/>") + PopupXml(),
         "PRL component is missing : PRL Header Fav Button"},
        {HeaderXml("<button title='PRL Header Fav Button' x='0' y='0' w='20' h='20'/>") + PopupXml(),
         "PRL component is missing : PRL Header Fold Button"},
        {HeaderXml(HeaderButtons()), "Mandatory component MessagePopup not found"},
    };
    for (const SCase& c : cases)
    {
        BuiltView view(kWidth, 200);
        SetConstants(view.Builder().GetShared());
        EXPECT_FALSE(view.Build(c.mDescription));
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
    BuiltView view(kWidth, 200);
    SetConstants(view.Builder().GetShared());
    // All constants are set first and one is taken out, so the failure can only come from that
    // one.
    view.Builder().GetShared().mConstants.erase("BROWSER_LINE_HEIGHT");
    EXPECT_FALSE(view.Build(ListXml()));
    EXPECT_NE(view.Error().find("BROWSER_LINE_HEIGHT"), std::string::npos) << view.Error();
}

// The generic header and footer, made by their Create functions over the RESULTLIST_* style.
TEST(ResultListFooter, GenericPiecesTakeTheResultListStyle)
{
    testsupport::gui::ResetFrameworkState();
    DeclarativeUI::SShared shared;
    shared.mStringConstants = {
        {"RESULTLIST_BG_COLOR", "FF000000"},        {"RESULTLIST_TITLE_COLOR", "FFFFFFFF"},
        {"RESULTLIST_TEXT_COLOR", "FFFFFFFF"},      {"RESULTLIST_BAR_COLOR", "FFFF0000"},
        {"RESULTLIST_FONT", ""},                    {"RESULTLIST_BG_HOVER_COLOR", "FF0000FF"},
        {"RESULTLIST_BG_ACTIVE_COLOR", "FF00FF00"}, {"RESULTLIST_TEXT_HOVER_COLOR", "FFFFFF00"},
        {"RESULTLIST_TEXT_ACTIVE_COLOR", "FF00FFFF"},
    };
    shared.mConstants = {{"RESULTLIST_FONTSIZE_TITLE", 14.0}, {"RESULTLIST_FONTSIZE_TEXT", 12.0},
                         {"RESULTLIST_SCROLLBAR_WIDTH", 10.0}, {"RESULTLIST_ROW_HEIGHT", 20.0},
                         {"RESULTLIST_PADDINGX_REL", 0.25}};
    // The constant for the padding is a quarter of the width, which would put the rule's start far
    // from the left edge. A red pixel at x 1 therefore shows that the attribute was used, and that
    // 0 counts as a value and not as unset.
    testsupport::gui::XmlSnippet element("<resultlistfooter padding-x='0'/>");
    // Create returns a plain pointer and the caller takes ownership. No builder is involved, so
    // the test itself sets the size and runs the two loading steps before it paints.
    std::unique_ptr<ResultListFooter> footer(ResultListFooter::Create(element.Root(), "footer", shared));
    footer->setSize(200, 21);
    footer->UpdateAfterChildrenLoading();
    footer->InitAfterAllGUILoaded(footer.get());
    footer->SetText("12 presets");
    juce::Image image(juce::Image::ARGB, 200, 21, true);
    juce::Graphics graphics(image);
    footer->paintEntireComponent(graphics, false);
    // "padding-x" 0 replaces the constant: the rule runs from 0 to the scroll bar's room (190).
    EXPECT_EQ(image.getPixelAt(1, 3), juce::Colour(0xFFFF0000));
    EXPECT_EQ(image.getPixelAt(188, 3), juce::Colour(0xFFFF0000));
    EXPECT_EQ(image.getPixelAt(195, 3), juce::Colour(0xFF000000));
    int text = 0;
    // Starts at y 6 to stay clear of the rule, which the checks above found at y 3, and stops at x
    // 190 to leave out the scroll bar's room.
    for (int y = 6; y < 21; ++y)
        for (int x = 0; x < 190; ++x)
            text += image.getPixelAt(x, y) != juce::Colour(0xFF000000) ? 1 : 0;
    EXPECT_GT(text, 10) << "the footer's text";

    // Made from the same element and style as the footer, it begins with the default title and
    // without columns.
    std::unique_ptr<ResultListHeader> header(ResultListHeader::Create(element.Root(), "header", shared));
    EXPECT_EQ(header->GetTitle(), "Results");
    EXPECT_TRUE(header->GetColumns().empty());
}

// ---- drags and drops, with hand-made drop details ----

TEST_F(ResultListTest, DragStartSignalsAndThreshold)
{
    Build();
    SignalRecorder signals;
    signals.Listen<void(int)>(*mList, "StartDraggingPresetList");
    signals.Listen<void(int)>(*mList, "StartDraggingPreset");

    const float y = static_cast<float>(Y(2));
    // Six pixels stay under the threshold, so a hand that shakes a little while clicking still
    // clicks.
    mList->mouseDrag(MakeDragEvent(*mList, {40.0f, y}, {46.0f, y}));
    EXPECT_FALSE(mList->IsDragging()) << "six pixels start no drag";
    mList->mouseUp(MakeMouseEvent(*mList, {46.0f, y}));
    EXPECT_TRUE(mList->isTimerRunning()) << "and the release is a click";
    Decide();
    mListener.Take();

    mList->SetSelectedRows({1, 3, 5}, false);
    DragFrom(3);
    EXPECT_TRUE(mList->IsDragging());
    EXPECT_EQ(mList->GetDraggedRows(), (Rows{1, 3, 5}));
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{1, 3, 5}));
    // Three rows send the count alone, as the second signal describes a single preset.
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"StartDraggingPresetList(3)"}));
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, y}));
    EXPECT_FALSE(mList->IsDragging());
    EXPECT_FALSE(mList->isTimerRunning()) << "the release after a drag is no click";

    signals.Clear();
    DragFrom(7);
    EXPECT_EQ(mList->GetDraggedRows(), (Rows{7})) << "an unselected row is dragged alone";
    EXPECT_EQ(mList->GetSelectedRows(), (Rows{1, 3, 5})) << "the selection shown stays";
    // The 0 in the second signal is not the row, which is 7. It tells the kind of preset; the
    // zones' tests pass 1 there for a Multi preset.
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"StartDraggingPresetList(1)", "StartDraggingPreset(0)"}));
    mList->mouseUp(MakeMouseEvent(*mList, {50.0f, y}));
}

// Four conditions have to hold together: playlist mode, the list itself as the source, the list's
// own drag text and a drag of exactly one row. Each refusal below breaks one of them and keeps the
// others.
TEST_F(ResultListTest, DropTargetAcceptsOneOfItsOwnRowsInPlaylistMode)
{
    Build();
    DragFrom(2);
    EXPECT_FALSE(mList->isInterestedInDragSource(DropAt(Y(4)))) << "outside playlist mode";
    mList->SetPlaylistMode(true);
    EXPECT_TRUE(mList->isInterestedInDragSource(DropAt(Y(4))));
    juce::Component stranger;
    EXPECT_FALSE(mList->isInterestedInDragSource(DropAt(Y(4), &stranger)));
    EXPECT_FALSE(mList->isInterestedInDragSource(
        juce::DragAndDropTarget::SourceDetails(juce::var("DRAG_PLAYLIST"), mList, {10, Y(4)})));
    // Ends the first drag, so that the next DragFrom starts a new one with both selected rows.
    mList->mouseUp(MakeMouseEvent(*mList, {10.0f, 10.0f}));
    mList->SetSelectedRows({1, 2}, false);
    DragFrom(2);
    EXPECT_FALSE(mList->isInterestedInDragSource(DropAt(Y(4)))) << "two rows";
}

TEST_F(ResultListTest, PlaylistReorder)
{
    struct SCase
    {
        const char* mWhat;
        int mSource;
        int mTarget; // row under the pointer
        Events mExpected;
        std::vector<std::string> mNames; // the first five places after the drop
    };
    // The places start as P00, P01, empty, P03, empty. Dropping P01 on empty place 2 moves it and
    // leaves place 1 cleared, and dropping it on P03 makes the two change places. A pointer at row
    // 45 is taken as the last place, 4, which is filled in that case and so swaps P01 with P04.
    const std::vector<SCase> cases{
        {"on itself", 1, 1, {}, {"P00", "P01", "", "P03", ""}},
        {"on an empty place", 1, 2, {"moved 1->2", "cleared [1]"}, {"P00", "", "P01", "P03", ""}},
        {"on a filled place", 1, 3, {"moved 1->3 swapped"}, {"P00", "P03", "", "P01", ""}},
        {"below the last row", 1, 45, {"moved 1->4 swapped"}, {"P00", "P04", "", "P03", "P01"}},
    };
    Build();
    for (const SCase& c : cases)
    {
        // Fresh rows for each case, since the drop before has changed them. After the rows are
        // resized and cleared directly, Refresh lets the list catch up with its new length.
        Filter("");
        mList->SetPlaylistMode(true);
        mList->mRows.resize(5);
        mList->mRows[2].Clear();
        mList->Refresh();
        if (std::string(c.mWhat) != "below the last row")
            mList->mRows[4].Clear();
        DragFrom(c.mSource);
        // The move is kept on the last place at most, while the drop below uses the target as
        // given, so the drop has to limit it by itself.
        mList->itemDragMove(DropAt(Y(std::min(c.mTarget, 4))));
        if (c.mTarget != c.mSource)
        {
            EXPECT_EQ(mList->mRows[static_cast<std::size_t>(c.mSource)].mName,
                      mList->mRows[static_cast<std::size_t>(std::min(c.mTarget, 4))].mName)
                << c.mWhat << ": the dragged place previews the hovered one";
        }
        mList->itemDropped(DropAt(Y(c.mTarget)));
        EXPECT_EQ(mListener.Take(), c.mExpected) << c.mWhat;
        EXPECT_EQ(Names(), c.mNames) << c.mWhat;
        // The drop leaves the drag open. This release ends it, so the next case can start its own.
        mList->mouseUp(MakeMouseEvent(*mList, {10.0f, 10.0f}));
    }
}

// During a drag the dragged place borrows the preset of the place under the pointer, and its own
// has to be kept aside. Leaving the list must bring it back, or a drag let go outside would leave
// P03 in two places and lose P01.
TEST_F(ResultListTest, DragOutRestoresTheDraggedPlaceAndBackResumesThePreview)
{
    Build();
    mList->SetPlaylistMode(true);
    DragFrom(1);
    mList->itemDragMove(DropAt(Y(3)));
    EXPECT_EQ(mList->mRows[1].mName, "P03");
    mList->mouseDrag(MakeDragEvent(*mList, {40.0f, static_cast<float>(Y(1))}, {40.0f, -30.0f}));
    EXPECT_EQ(mList->mRows[1].mName, "P01") << "outside the list the place shows its own preset";
    mList->itemDragMove(DropAt(Y(4)));
    EXPECT_EQ(mList->mRows[1].mName, "P04");
    mList->itemDragMove(DropAt(Y(1)));
    EXPECT_EQ(mList->mRows[1].mName, "P01") << "over its own place the row shows itself";
}

// ---- drop zones ----

class DropZoneTest : public ResultListTest
{
protected:
    // The base SetUp comes first because Build needs its manager, controller and constants. Build
    // is called here with the zones added, so tests on this fixture don't call it again. One
    // recorder listens to all three zones, so an event from the wrong zone shows up as well.
    void SetUp() override
    {
        ResultListTest::SetUp();
        Build(test::ZonesXml());
        mZone0 = mView.Get<DropPresetComponent>("Zone 0");
        mZone2 = mView.Get<DropPresetComponent>("Zone 2");
        mDragOnly = mView.Get<DropPresetComponent>("Drag only");
        ASSERT_TRUE(mZone0 && mZone2 && mDragOnly);
        for (DropPresetComponent* zone : {mZone0, mZone2, mDragOnly})
        {
            mSignals.Listen<void(const std::string&, int)>(*zone, "SlotToLoad");
            mSignals.Listen<void(int)>(*zone, "DragEnteredOnDragOnly");
        }
    }
    juce::DragAndDropTarget::SourceDetails FromList() const
    {
        return juce::DragAndDropTarget::SourceDetails(juce::var(PresetBrowserResultList::kDragDescription), mList,
                                                      {5, 5});
    }

    DropPresetComponent* mZone0 = nullptr;
    DropPresetComponent* mZone2 = nullptr;
    DropPresetComponent* mDragOnly = nullptr;
    SignalRecorder mSignals;
};

// A loading zone takes one row of the result list, and a Multi preset only when the zone is slot
// 0. A drag-only zone is less strict about the rows and takes several, but it still insists on the
// right text and the right source.
TEST_F(DropZoneTest, Acceptance)
{
    const juce::Colour drag(0xFF10E010);
    EXPECT_EQ(mZone0->GetSlot(), 0u);
    EXPECT_EQ(mZone2->GetSlot(), 2u);
    EXPECT_TRUE(mDragOnly->IsDragOnly()) << "drag_only='false' still makes a drag-only zone";
    EXPECT_EQ(mZone2->GetDragColour(), drag);

    DragFrom(3);
    EXPECT_TRUE(mZone0->isInterestedInDragSource(FromList()));
    EXPECT_TRUE(mZone2->isInterestedInDragSource(FromList()));
    // Changed in the controller's model while the drag is under way. The answer changes with it,
    // so the zone looks the preset up each time it is asked and does not keep what it knew at the
    // drag's start.
    mController->GetModel().mRows[3].mId.mInstrumentId = 1; // a Multi preset
    EXPECT_TRUE(mZone0->isInterestedInDragSource(FromList())) << "slot 0 takes a Multi preset";
    EXPECT_FALSE(mZone2->isInterestedInDragSource(FromList())) << "another slot refuses it";
    const juce::DragAndDropTarget::SourceDetails otherText(juce::var("DRAG_PLAYLIST"), mList, {5, 5});
    EXPECT_FALSE(mZone0->isInterestedInDragSource(otherText));
    EXPECT_FALSE(mDragOnly->isInterestedInDragSource(otherText));
    juce::Component stranger;
    const juce::DragAndDropTarget::SourceDetails otherSource(juce::var(PresetBrowserResultList::kDragDescription),
                                                             &stranger, {5, 5});
    EXPECT_FALSE(mZone0->isInterestedInDragSource(otherSource));
    EXPECT_FALSE(mDragOnly->isInterestedInDragSource(otherSource));
    mList->mouseUp(MakeMouseEvent(*mList, {10.0f, 10.0f}));

    mList->SetSelectedRows({1, 2}, false);
    DragFrom(1);
    EXPECT_FALSE(mZone0->isInterestedInDragSource(FromList())) << "two rows";
    EXPECT_TRUE(mDragOnly->isInterestedInDragSource(FromList()));
    // Entering a drag-only zone sends its signal, and the drop after it adds nothing: this zone
    // loads no preset.
    mDragOnly->itemDragEnter(FromList());
    mDragOnly->itemDropped(FromList());
    EXPECT_EQ(mSignals.Events(), (std::vector<std::string>{"DragEnteredOnDragOnly(1)"}));
}

TEST_F(DropZoneTest, DropEmitsTheSlotToLoadOnceAndRestoresTheColour)
{
    const juce::Colour rest = mZone2->GetBackgroundColour();
    DragFrom(4);
    mZone2->itemDragEnter(FromList());
    EXPECT_EQ(mZone2->GetBackgroundColour(), juce::Colour(0xFF10E010));
    mZone2->itemDragExit(FromList());
    EXPECT_EQ(mZone2->GetBackgroundColour(), rest);
    // The drop follows without an exit, so the drop itself has to put the resting colour back.
    mZone2->itemDragEnter(FromList());
    mZone2->itemDropped(FromList());
    EXPECT_EQ(mZone2->GetBackgroundColour(), rest);
    const std::string path = mController->GetPresetFilePath(mController->GetModel().mRows[4].mId);
    EXPECT_FALSE(path.empty());
    EXPECT_EQ(mSignals.Events(), (std::vector<std::string>{"SlotToLoad(" + path + ",2)"}));

    // The rows shrink under the drag: the dropped row is gone.
    mSignals.Clear();
    // One row is left while the drag still refers to row 4. The zone has to check the row against
    // the current model before it asks for the file path, and sends nothing when the row is gone.
    Filter("P00");
    mZone2->itemDropped(FromList());
    EXPECT_TRUE(mSignals.Events().empty());
}

// When a single preset starts to be dragged, each zone that could take it shows its drag colour
// and fades it out. Zones that would refuse the preset, and drag-only ones, stay as they are.
TEST_F(DropZoneTest, FadeAfterADragStartsElsewhere)
{
    const juce::Colour drag(0xFF10E010);
    ASSERT_TRUE(mZone2->CallSlot<void(int)>("StartDraggingPreset", 1));
    EXPECT_FALSE(mZone2->isTimerRunning()) << "a Multi preset goes to slot 0 only";
    ASSERT_TRUE(mDragOnly->CallSlot<void(int)>("StartDraggingPreset", 0));
    EXPECT_FALSE(mDragOnly->isTimerRunning());

    ASSERT_TRUE(mZone2->CallSlot<void(int)>("StartDraggingPreset", 0));
    // The first interval is the wait before the fade and the later ones are its steps.
    EXPECT_EQ(mZone2->getTimerInterval(), DropPresetComponent::kFadeStartMs);
    // Ten callbacks set the alpha to 1.0, 0.9 and so on down to 0.1 while the colour stays the
    // same. The tolerance is needed because a colour holds its alpha in eight bits, where 0.1
    // becomes 25/255 or 26/255. The eleventh callback only stops the timer, so the alpha ends at
    // 0.1 and not at 0.
    for (int step = 10; step >= 1; --step)
    {
        mZone2->timerCallback();
        EXPECT_NEAR(mZone2->GetBackgroundColour().getFloatAlpha(), step / 10.0f, 0.01f) << step;
        EXPECT_EQ(mZone2->GetBackgroundColour().withAlpha(1.0f), drag);
        EXPECT_EQ(mZone2->getTimerInterval(), DropPresetComponent::kFadeStepMs);
    }
    mZone2->timerCallback();
    EXPECT_FALSE(mZone2->isTimerRunning());
    EXPECT_NEAR(mZone2->GetBackgroundColour().getFloatAlpha(), 0.1f, 0.01f) << "the last step stays";
}

// The button that stands for one preset: it keeps its preset, starts nothing without a drag
// container above it, and its drag is none the zones take (they load rows of the result list).
TEST_F(DropZoneTest, APresetButtonKeepsItsPresetAndTheZonesTakeOnlyResultRows)
{
    PresetDataIdComponent button("Preset button");
    button.setSize(40, 20);
    PresetDataId id;
    id.mName = "Warm";
    id.mPack = "Pads";
    button.SetPresetDataId(id, 42, "/presets/Pads/Warm");
    EXPECT_EQ(button.GetPresetDataId().mName, "Warm");
    EXPECT_EQ(button.GetPresetDataId().mPack, "Pads");
    EXPECT_EQ(button.GetKey(), 42u);
    EXPECT_EQ(button.GetFilePath(), "/presets/Pads/Warm");

    // The move is 30 pixels, far more than the list needs to start a drag. The button has no
    // parent, so there is no container to carry a drag, and both calls have to return without one.
    button.mouseDrag(MakeDragEvent(button, {5.0f, 5.0f}, {35.0f, 5.0f}));
    button.mouseUp(MakeMouseEvent(button, {35.0f, 5.0f}));
    EXPECT_FALSE(juce::DragAndDropContainer::findParentDragContainerFor(&button));

    // Made by hand because the button can't start a real drag here. Both the text and the source
    // differ from the list's, and even the drag-only zone refuses it.
    const juce::DragAndDropTarget::SourceDetails fromButton(juce::var(PresetDataIdComponent::kDragDescription), &button,
                                                            {5, 5});
    for (DropPresetComponent* zone : {mZone0, mZone2, mDragOnly})
        EXPECT_FALSE(zone->isInterestedInDragSource(fromButton)) << zone->getName();
}

TEST_F(DropZoneTest, FactoryErrors)
{
    // The colour attribute takes the name of a constant, so a literal colour value is looked up as
    // a name and not found. A slot has to be a whole number from 0 up, which rules out both the
    // word and the negative value.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"fg_drag_color='FF00FF00'", "Color constant is missing : FF00FF00"},
        {"slot='two'", "slot two is not a whole number"},
        {"slot='-1'", "slot -1 is not a whole number"},
    };
    for (const auto& c : cases)
    {
        BuiltView view(kWidth, 200);
        SetConstants(view.Builder().GetShared());
        view.Builder().GetShared().mPresetManager = &mManager;
        EXPECT_FALSE(view.Build("<droppresetcomponent title='z' " + c.first + " x='0' y='0' w='10' h='10'/>"));
        EXPECT_NE(view.Error().find(c.second), std::string::npos) << view.Error();
    }
}

// ---- pixels ----

class ResultListPixels : public ResultListTest
{
protected:
    // Paints the list at its full height and not just the part in the scroll view, so row n begins
    // at n row heights in the image.
    juce::Image Render()
    {
        juce::Image image(juce::Image::ARGB, kWidth, mList->getHeight(), true);
        juce::Graphics graphics(image);
        mList->paintEntireComponent(graphics, false);
        return image;
    }
    // Pixels of a box that differ from the colour of the row background at its left edge.
    static int Marks(const juce::Image& inImage, juce::Rectangle<int> inBox, juce::Colour inBackground)
    {
        // The comparison is exact, so a result of 0 means that nothing at all was drawn in the
        // box, and soft edges of a glyph count as marks.
        int count = 0;
        for (int y = inBox.getY(); y < inBox.getBottom(); ++y)
            for (int x = inBox.getX(); x < inBox.getRight(); ++x)
                if (inImage.getPixelAt(x, y) != inBackground)
                    ++count;
        return count;
    }
    // The brightest channel over a box.
    static int Brightest(const juce::Image& inImage, juce::Rectangle<int> inBox)
    {
        int brightest = 0;
        for (int y = inBox.getY(); y < inBox.getBottom(); ++y)
            for (int x = inBox.getX(); x < inBox.getRight(); ++x)
            {
                const juce::Colour pixel = inImage.getPixelAt(x, y);
                // Takes the strongest of the three channels, so the measure of how strongly a text
                // is drawn does not depend on its hue.
                brightest = std::max({brightest, int(pixel.getRed()), int(pixel.getGreen()), int(pixel.getBlue())});
            }
        return brightest;
    }
    juce::Rectangle<int> FavouriteBox(int inRow) const
    {
        // One pixel is left out at the top and bottom, so that a neighbouring row can't add to the
        // count.
        return {mList->GetFavouriteX(), inRow * kRowHeight + 1, kRowHeight, kRowHeight - 2};
    }
    // Begins at x 20, where the list's first text column starts: 15 of padding and 5 more.
    static juce::Rectangle<int> NameBox(int inRow) { return {20, inRow * kRowHeight + 1, 60, kRowHeight - 2}; }
    // Between the texts and the marks.
    static juce::Point<int> Plain(int inRow) { return {100, inRow * kRowHeight + 3}; }
};

// Selection and hover are put on different rows so that both colours can be seen in one image,
// with row 0 as the plain one. The padding is 15 pixels wide, so x 5 lies outside the coloured
// part even on the selected row.
TEST_F(ResultListPixels, RowBackgrounds)
{
    Build();
    mList->SetSelectedRows({1}, false);
    mList->mouseMove(MakeMouseEvent(*mList, {100.0f, static_cast<float>(Y(3))}));
    const juce::Image image = Render();
    EXPECT_EQ(image.getPixelAt(Plain(1).x, Plain(1).y), kActiveBackground);
    EXPECT_EQ(image.getPixelAt(Plain(3).x, Plain(3).y), kHoverBackground);
    EXPECT_EQ(image.getPixelAt(Plain(0).x, Plain(0).y), kBackground);
    EXPECT_EQ(image.getPixelAt(5, Plain(1).y), kBackground) << "the padding keeps the background";
}

TEST_F(ResultListPixels, FavouriteAndFeaturedMarks)
{
    Build();
    // Hovering changes what row 4 shows, as a row that is no favourite displays an outline under
    // the pointer. Row 3 is neither hovered nor a favourite and serves as the empty case.
    mList->mouseMove(MakeMouseEvent(*mList, {100.0f, static_cast<float>(Y(4))}));
    const juce::Image image = Render();
    EXPECT_GT(Marks(image, FavouriteBox(1), kBackground), 10) << "the favourite's mark";
    EXPECT_EQ(Marks(image, FavouriteBox(3), kBackground), 0) << "no mark on a plain row";
    EXPECT_GT(Marks(image, FavouriteBox(4), kHoverBackground), 5) << "the outlined mark on the hovered row";
    // The badge ends at the middle of the list, which is the right end of the first column, on row
    // 2 where P02 is featured. The same box one row down has to be empty.
    const juce::Rectangle<int> badge(kWidth / 2 - kRowHeight, 2 * kRowHeight + 1, kRowHeight, kRowHeight - 2);
    EXPECT_GT(Marks(image, badge, kBackground), 5) << "the featured badge";
    EXPECT_EQ(Marks(image, badge.translated(0, kRowHeight), kBackground), 0);
}

TEST_F(ResultListPixels, PlaylistNumbersAndADisabledRow)
{
    Build();
    mList->SetPlaylistMode(true);
    mList->mRows[3].mIsEnabled = false;
    const juce::Image image = Render();
    // Lies in the left padding of row 0, where nothing is drawn outside playlist mode. The last
    // check below counts the same box again to show that.
    const juce::Rectangle<int> number(kRowHeight / 4, 0, kRowHeight / 2, kRowHeight);
    EXPECT_GT(Marks(image, number, kBackground), 3) << "slot numbers in playlist mode";
    const int enabled = Brightest(image, NameBox(2));
    const int disabled = Brightest(image, NameBox(3));
    EXPECT_GT(enabled, 200);
    // A text at 255 gives a limit of 153, and half alpha over black would give about 128. The
    // lower limit after it makes sure that the name is dimmed and not left out.
    EXPECT_LT(disabled, enabled * 6 / 10) << "half alpha";
    EXPECT_GT(disabled, 60);

    mList->SetPlaylistMode(false);
    EXPECT_EQ(Marks(Render(), number, kBackground), 0);
}

} // namespace PresetBrowserResultList_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
