// The preset toolbar's slot handlers and its two factories' attributes.
#include "basictools/CException.h"
#include "jucecorvanelib/src/widgets/browser/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/tests/widgets/browser/BrowserToolbarRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserToolbarSlots_test {

using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;
using PathSignal = void(const std::string&, int);

// The rig is a protected base, so the test bodies, which derive from this fixture, can use its
// helpers and members directly.
class BrowserToolbarSlots : public ::testing::Test, protected test::BrowserToolbarRig
{
protected:
    // A fatal assertion inside BuildRig only leaves BuildRig. The wrapper turns it into a failure
    // of SetUp, and gtest then skips the test body rather than running it on a half-built rig.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildRig()); }
};

TEST_F(BrowserToolbarSlots, AudioSettingsFollowTheSignOfTheValue)
{
    // On means greater than zero, not merely nonzero: -3 would convert to true as a plain bool,
    // yet it has to read back as off.
    for (const auto& [value, on] : {std::pair<int, bool>{1, true}, {0, false}, {7, true}, {-3, false}})
    {
        ASSERT_TRUE(mToolbar->CallSlot<void(int)>("SetAudioSettingsEnabled", value));
        EXPECT_EQ(mToolbar->IsAudioSettingsEnabled(), on) << value;
    }
}

TEST_F(BrowserToolbarSlots, NextAndPreviousWaitWhileAHardwareTabIsHeld)
{
    Edit("Amber");
    mBrowser->UpdateResults(true, true);
    // Each tab is released before the next is pressed, so every pass shows that one held tab alone
    // is enough to block both steps.
    for (int tab : {1, 2})
    {
        SCOPED_TRACE(tab);
        mController->SetControllerTabPressed(tab, true);
        ASSERT_TRUE(mToolbar->CallSlot<void(double)>("GetNext", 1.0));
        ASSERT_TRUE(mToolbar->CallSlot<void(double)>("GetPrevious", 1.0));
        EXPECT_EQ(CurrentName(), "Amber");
        // The name staying "Amber" shows that nothing was stepped to; this also rules out a reload
        // left waiting for later.
        EXPECT_FALSE(mToolbar->IsReloadArmed());
        mController->SetControllerTabPressed(tab, false);
    }
    // Tabs 1 and 2 are both up by now, so tab 0 is the only one held when the step goes from
    // "Amber" to "Blue".
    mController->SetControllerTabPressed(0, true);
    ASSERT_TRUE(mToolbar->CallSlot<void(double)>("GetNext", 1.0));
    EXPECT_EQ(CurrentName(), "Blue") << "tab 0 does not hold the step";
}

TEST_F(BrowserToolbarSlots, APartsToolbarHandsOnlyRealChoicesToTheMainBrowser)
{
    BrowserToolbarPreset* part = MakeToolbar("", 2, std::size(test::kToolbarButtons));
    part->InitAfterBuild();
    part->InitAfterAllGUILoaded(&mView.View());
    SignalRecorder recorder;
    // Listening starts after both init calls, so anything emitted during set-up stays out of the
    // exact comparisons below.
    ASSERT_TRUE(recorder.Listen<PathSignal>(*mBrowser, "NewPresetSelected"));
    ASSERT_TRUE(recorder.Listen<PathSignal>(*mBrowser, "NewPresetToDisplay"));

    // An empty path is no choice: it must emit nothing, load nothing and arm no reload.
    ASSERT_TRUE(part->CallSlot<PathSignal>("NewPresetToLoad", std::string(), 0));
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_TRUE(mManager.mLoads.empty());
    EXPECT_FALSE(part->IsReloadArmed());

    ASSERT_TRUE(part->CallSlot<PathSignal>("NewPresetToLoad", mPaths.at("Blue"), 0));
    // The slot was called with 0, but both signals carry 2, the number this toolbar was made with.
    // The vector comparison also fixes the order, selected before display.
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"NewPresetSelected(" + mPaths.at("Blue") + ",2)",
                                                           "NewPresetToDisplay(" + mPaths.at("Blue") + ",2)"}));
    // Even a real choice is only passed on to the main browser; the part's toolbar starts no load
    // itself.
    EXPECT_TRUE(mManager.mLoads.empty());
}

TEST_F(BrowserToolbarSlots, PartsAreChosenResetAndConverted)
{
    ASSERT_TRUE(mToolbar->CallSlot<void(int)>("SetHotswappedSlot", 2));
    EXPECT_EQ(mController->GetCurrentSlot(), 2);
    ASSERT_TRUE(mToolbar->CallSlot<void(int)>("SetSlotEdited", 1));
    EXPECT_EQ(mManager.GetCurrentSlot(), 1);

    ASSERT_TRUE(mToolbar->CallSlot<void(int)>("ResetSlot", 2));
    EXPECT_EQ(mToolbar->GetReloadPath(), "") << "an empty path for the part";

    // Removing part 0 changes nothing; a Single made a Multi shows part 2, through the screen.
    mController->SetCurrentSlot(0);
    // A known preset with part 0 current gives the conversions below a fixed starting point.
    Edit("Amber");
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*mBrowser, "Hotswap"));
    ASSERT_TRUE(mToolbar->CallSlot<void(int)>("ConvertMultiToSingleRemovingSlot", 0));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Amber");
    EXPECT_TRUE(recorder.Events().empty());
    ASSERT_TRUE(mToolbar->CallSlot<void()>("ConvertSingleToMultiUsingSlots"));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 1);
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"Hotswap(2)"});
    EXPECT_EQ(mController->GetCurrentSlot(), 2);
    // Part 2 is current after the conversion to a Multi, so reading 0 afterwards proves that
    // removing part 1 moved the selection.
    ASSERT_TRUE(mToolbar->CallSlot<void(int)>("ConvertMultiToSingleRemovingSlot", 1));
    EXPECT_EQ(mController->GetCurrentSlot(), 0);

    // A part's toolbar, which holds no screen of its own, goes through the controller's.
    BrowserToolbarPreset* part = MakeToolbar("", 1, std::size(test::kToolbarButtons));
    part->InitAfterBuild();
    part->InitAfterAllGUILoaded(&mView.View());
    ASSERT_EQ(part->GetPresetBrowser(), nullptr);
    // The recorder still holds earlier events, so the check is for exactly one more than this
    // count. Asserting the size first also keeps back() from reading an empty list.
    const std::size_t before = recorder.Events().size();
    ASSERT_TRUE(part->CallSlot<void()>("ConvertSingleToMultiUsingSlots"));
    ASSERT_EQ(recorder.Events().size(), before + 1);
    EXPECT_EQ(recorder.Events().back(), "Hotswap(2)");
}

// The attributes both factories read, on the element only.
TEST_F(BrowserToolbarSlots, FactoriesReadExtensionInlineDeleteAndPlaylistIO)
{
    DeclarativeUI::SShared shared;
    shared.mStringConstants["PRESET_EXT"] = "tlvp";
    // The two values straddle one half. Truncation would turn 0.6 into off and a nonzero test
    // would turn 0.4 into on, so the expected results need a threshold between them.
    shared.mConstants["NO_IO"] = 0.4;
    shared.mConstants["IO"] = 0.6;
    struct SCase
    {
        const char* mAttributes;
        std::string mExtension;
        bool mInlineDelete;
        bool mPlaylistIO;
    };
    // The first row has no attributes and so pins the defaults: no extension, inline delete off,
    // playlist IO shown.
    const SCase cases[] = {
        {"", "", false, true},
        {"extension='PRESET_EXT'", "tlvp", false, true},
        {"inline-delete='1' show-playlist-io='0'", "", true, false},
        {"show-playlist-io='NO_IO'", "", false, false},
        {"show-playlist-io='IO'", "", false, true},
    };
    for (const SCase& test : cases)
    {
        for (bool simple : {false, true})
        {
            SCOPED_TRACE(std::string(test.mAttributes) + (simple ? " simple" : ""));
            XmlSnippet xml(std::string("<") + (simple ? "simple_browser_toolbar_preset " : "browser_toolbar_preset ") +
                           test.mAttributes + "/>");
            // The factories return a raw pointer that the caller owns, so each pass destroys its
            // toolbar before the next one is built.
            std::unique_ptr<BrowserToolbarPreset> toolbar(
                simple ? SimpleBrowserToolbarPreset::Create(xml.Root(), "T", mManager, shared)
                       : BrowserToolbarPreset::Create(xml.Root(), "T", mManager, shared));
            EXPECT_EQ(toolbar->GetExtension(), test.mExtension);
            EXPECT_EQ(toolbar->IsInlineDelete(), test.mInlineDelete);
            EXPECT_EQ(toolbar->IsShowingPlaylistIO(), test.mPlaylistIO);
        }
    }
    XmlSnippet yes("<browser_toolbar_preset inline-delete='yes'/>");
    // The throw is expected from Create, in which case delete never runs. If Create did return,
    // delete would free the toolbar and the test would fail without a leak.
    EXPECT_ANY_THROW(delete BrowserToolbarPreset::Create(yes.Root(), "T", mManager, shared));
}

} // namespace BrowserToolbarSlots_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
