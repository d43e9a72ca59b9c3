// The result list in a window on a desktop (X server: Xvfb), fed real-time input through the
// window's peer, so JUCE's own drag and drop runs; one click takes the real X path through XTest.
#include "jucecorvanelib/src/widgets/browser/DropPresetComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "tests/support/gui/DesktopWindow.h"
#include "tests/support/gui/FakePointer.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace ResultListOnDesktop_test {

using testsupport::gui::DesktopWindow;
using testsupport::gui::PumpMessages;
using testsupport::gui::PumpPastTimersDueWithin;
using testsupport::gui::PumpPostedMessages;
using testsupport::gui::SignalRecorder;
using Events = std::vector<std::string>;

constexpr float kListTop = 40.0f;

class ResultListOnDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterDialogs();
        RegisterPresetBrowserWidgets();
        mController = &mManager.IndexTree(mTree);
        test::SeedResultRows(*mController, mTree);
        test::SetConstants(mWindow.View().Builder().GetShared());
        mWindow.View().Builder().GetShared().mPresetManager = &mManager;
        ASSERT_TRUE(mWindow.Build(test::HeaderXml(test::HeaderButtons()) + test::ListXml() + test::PopupXml() +
                                  test::ZonesXml()))
            << mWindow.Error();
        mList = mWindow.Get<PresetBrowserResultList>("PRL Body");
        ASSERT_NE(mList, nullptr);
        // Closed until asked: it would take the clicks meant for the rows below it.
        mWindow.Get<MessagePopup>(MessagePopup::kComponentName)->setVisible(false);
        mController->filterPresetList("", PresetBrowserController::SFilterArgs{false, 2, 1, false, 2, false});
        mList->SetRows(mController->GetModel().mRows);
        mList->AddListener(&mListener);
        mSignals.Listen<void(int)>(*mList, "StartDraggingPresetList");
        for (const char* zone : {"Zone 0", "Zone 2"})
            mSignals.Listen<void(const std::string&, int)>(*mWindow.Get<DropPresetComponent>(zone), "SlotToLoad");
        PumpPostedMessages();
    }

    // The middle of a row, in the window.
    static juce::Point<float> RowPoint(int inRow, float inX = 60.0f)
    {
        return {inX, kListTop + static_cast<float>(inRow * test::kRowHeight + test::kRowHeight / 2)};
    }
    static juce::Point<float> ZonePoint(int inZone) { return {25.0f + 60.0f * static_cast<float>(inZone), 160.0f}; }
    // Waits past the double-click time for the click decision (a millisecond more than the list's
    // own timer, started at the release), then for what the decision posted.
    Events Decided()
    {
        PumpPastTimersDueWithin(juce::MouseEvent::getDoubleClickTimeout() + 1);
        PumpPostedMessages();
        return mListener.Take();
    }
    static std::string SlotToLoad(const std::string& inPath, int inSlot)
    {
        return "SlotToLoad(" + inPath + "," + std::to_string(inSlot) + ")";
    }

    test::PresetTree mTree;
    test::RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    DesktopWindow mWindow{test::kWidth, 200};
    PresetBrowserResultList* mList = nullptr;
    test::RecordingListener mListener;
    SignalRecorder mSignals;
};

TEST_F(ResultListOnDesktop, ClickAndDoubleClickInRealTime)
{
    mWindow.Press(RowPoint(2));
    EXPECT_EQ(Decided(), (Events{"refreshed [2]", "clicked 2 single"}));
    mWindow.Press(RowPoint(3));
    mWindow.Press(RowPoint(3));
    EXPECT_EQ(Decided(), (Events{"refreshed [3]", "clicked 3 double"}));
}

TEST_F(ResultListOnDesktop, ShortMovesClickLongerOnesDragAndTheirReleaseIsNoClick)
{
    mWindow.Drag(RowPoint(2), RowPoint(2) + juce::Point<float>(5.0f, 0.0f), 3);
    EXPECT_EQ(Decided(), (Events{"refreshed [2]", "clicked 2 single"})) << "five pixels are a click";
    EXPECT_TRUE(mSignals.Events().empty());

    mWindow.Drag(RowPoint(4), RowPoint(4) + juce::Point<float>(15.0f, 0.0f), 5);
    EXPECT_EQ(mSignals.Events(), (Events{"StartDraggingPresetList(1)"}));
    EXPECT_FALSE(mList->IsDragging()) << "the release ended the drag";
    EXPECT_TRUE(Decided().empty()) << "the release after a drag is no click";
}

TEST_F(ResultListOnDesktop, DropOnAZoneLoadsItsSlotOnce)
{
    mWindow.Drag(RowPoint(3), ZonePoint(1), 8);
    const std::string path = mController->GetPresetFilePath(mController->GetModel().mRows[3].mId);
    EXPECT_EQ(mSignals.Events(), (Events{"StartDraggingPresetList(1)", SlotToLoad(path, 2)}));
}

TEST_F(ResultListOnDesktop, ZonesRefuseTwoRows)
{
    mList->SetSelectedRows({1, 2}, false);
    mWindow.Drag(RowPoint(2), ZonePoint(0), 8);
    EXPECT_EQ(mSignals.Events(), (Events{"StartDraggingPresetList(2)"}));
}

// Over rows 0 to 2 only: the view auto-scrolls while a drag hovers within two rows of its bottom.
TEST_F(ResultListOnDesktop, PlaylistReorderAndADragOutAndBack)
{
    mList->SetPlaylistMode(true);
    const juce::ModifierKeys held(juce::ModifierKeys::leftButtonModifier);
    const auto dragTo = [&](juce::Point<float> inPoint) {
        mWindow.MouseAt(inPoint, held);
        PumpPostedMessages();
    };
    mWindow.MouseAt(RowPoint(1), {});
    mWindow.MouseAt(RowPoint(1), held);
    dragTo(RowPoint(1, 75.0f)); // sideways first: the drag takes the row under the pointer when it starts
    dragTo(RowPoint(2, 75.0f));
    EXPECT_EQ(mList->mRows[1].mName, "P02") << "the place shows the hovered row";
    dragTo({60.0f, 10.0f}); // over the header
    EXPECT_EQ(mList->mRows[1].mName, "P01") << "outside the list the place shows its own preset";
    dragTo(RowPoint(0));
    EXPECT_EQ(mList->mRows[1].mName, "P00") << "back in, the preview again";
    dragTo(RowPoint(2));
    mWindow.MouseAt(RowPoint(2), {});
    PumpPostedMessages();
    EXPECT_EQ(mListener.Take(), (Events{"moved 1->2 swapped"}));
    EXPECT_EQ(mList->mRows[1].mName, "P02");
    EXPECT_EQ(mList->mRows[2].mName, "P01");
}

// The X server's own input path: a real pointer click on a row.
TEST_F(ResultListOnDesktop, RealPointerClick)
{
    testsupport::gui::FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    ASSERT_TRUE(pointer.WaitUntilViewable(mWindow));
    ASSERT_TRUE(pointer.MoveTo(mWindow.localPointToGlobal(RowPoint(4).toInt())));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_EQ(Decided(), (Events{"refreshed [4]", "clicked 4 single"}));
}

} // namespace ResultListOnDesktop_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
