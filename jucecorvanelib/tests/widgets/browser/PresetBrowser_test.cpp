// The browser's one refresh in filter and playlist view, selecting a preset and resetting the
// filters, on a real controller over a temporary preset tree.
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowser_test {

using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using test::RecordingManager;
using Args = PresetBrowserController::SFilterArgs;

constexpr int kPlaylist = 3;

// A playlist panel whose SelectPlaylist throws while mThrow is set.
class ThrowingPlaylistPanel : public FakePlaylistPanel
{
public:
    void SelectPlaylist(std::int32_t inIndex) override
    {
        FakePlaylistPanel::SelectPlaylist(inIndex);
        if (mThrow)
            throw std::runtime_error("panel failed");
    }
    bool mThrow = false;
};

class PresetBrowserRefresh : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto controller = mManager.CreatePresetBrowserController(mTree.DatabasePath(), {mTree.Product()});
        mController = controller.get();
        mManager.SetPresetBrowserController(std::move(controller));
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        for (const char* name : {"Amber", "Blue", "Coral"})
        {
            mPaths[name] = PresetBrowserController::GetCanonicalPath(mTree.Write(mTree.Product(), false, "Pads", name));
            PresetDataId id;
            ASSERT_TRUE(ReadPresetIdFromFile(mPaths[name], id));
            mIds[name] = id;
            ASSERT_GT(mController->UpdatePresetInDatabase(id, mPaths[name], 1600000000, true), 0);
        }
        mController->SetPlaylistsPanel(&mPlaylists);
        mBrowser = std::make_unique<PresetBrowser>(PresetBrowser::kComponentName, mManager);
        mBrowser->SetParts(&mList, &mHeader, nullptr, nullptr, nullptr);
        mBrowser->SetSort({1, false}, {0, false});
    }
    void TearDown() override
    {
        mBrowser.reset();
        mController->SetPlaylistsPanel(nullptr);
    }
    std::vector<std::string> ListNames() const
    {
        std::vector<std::string> names;
        for (const SPresetEntry& row : mList.GetRows())
            names.push_back(row.mId.mName);
        return names;
    }
    void MakePlaylist(const std::vector<std::pair<std::string, int>>& inPlaces)
    {
        mController->DeletePlaylist(kPlaylist);
        mController->SavePlaylist("Live", kPlaylist);
        for (const auto& [name, place] : inPlaces)
            mController->AddPresetToPlaylist(mPaths.at(name), kPlaylist, place);
    }

    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    RecordingManager mManager;
    PresetBrowserController* mController = nullptr;
    ThrowingPlaylistPanel mPlaylists;
    PresetBrowserResultList mList{"results"};
    PresetBrowserResultListHeader mHeader{"header"};
    std::unique_ptr<PresetBrowser> mBrowser;
    std::map<std::string, std::string> mPaths;
    std::map<std::string, PresetDataId> mIds;
};

TEST_F(PresetBrowserRefresh, FilterViewShowsTheResultsAndSelectsTheEditedPreset)
{
    PresetData edited;
    edited.mId = mIds.at("Blue");
    mManager.SetEdited(edited);
    mHeader.SetPlaylistMode(true, {"Live", kPlaylist});
    mList.SetPlaylistDisplay(true);

    mBrowser->UpdateResults(true, true);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Amber", "Blue", "Coral"}));
    EXPECT_FALSE(mList.IsPlaylistDisplay());
    EXPECT_EQ(mHeader.GetTitle(), "Results");
    EXPECT_FALSE(mHeader.IsPlaylistMode());
    EXPECT_TRUE(mHeader.AreColumnsShown() && mHeader.IsFavouritesButtonShown());
    EXPECT_FALSE(mHeader.IsFoldButtonShown());
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{1});
    EXPECT_EQ(mController->GetLastFilterArgs().mInstrumentFilter, 2);
    EXPECT_EQ(mController->GetLastFilterArgs().mSortColumn1, 1);

    // While a part is edited the filter drops the preset-host presets' condition.
    mController->SetCurrentSlot(2);
    mBrowser->UpdateResults(true, false);
    EXPECT_EQ(mController->GetLastFilterArgs().mInstrumentFilter, 0);

    // Without a result list nothing happens.
    mBrowser->SetParts(nullptr, nullptr, nullptr, nullptr, nullptr);
    mController->filterPresetList("Amber", Args{});
    mBrowser->UpdateResults(true, true);
    EXPECT_EQ(mController->GetModel().mRows.size(), 1u);
}

TEST_F(PresetBrowserRefresh, PlaylistViewShowsThePlaylistAndSelectsItsRowThroughTheController)
{
    MakePlaylist({{"Coral", 0}, {"Amber", 2}});
    mPlaylists.mSelectedPlaylist = kPlaylist;
    mPlaylists.mSelectedRow = 2;
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*mBrowser, "NewPresetSelected"));
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*mBrowser, "NewPresetToDisplay"));

    // Playlist mode runs the refresh itself.
    mController->SetPlaylistMode(true);
    ASSERT_TRUE(mController->IsPlaylistMode());
    ASSERT_GE(ListNames().size(), 3u);
    EXPECT_EQ((std::vector<std::string>{ListNames()[0], ListNames()[1], ListNames()[2]}),
              (std::vector<std::string>{"Coral", "", "Amber"}));
    EXPECT_TRUE(mList.IsPlaylistDisplay());
    EXPECT_TRUE(mHeader.IsPlaylistMode());
    EXPECT_EQ(mHeader.GetPlaylist().mName, "Live");
    EXPECT_EQ(mHeader.GetPlaylist().mIndex, kPlaylist);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mFilePath, mPaths.at("Amber"));
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{2});
    EXPECT_EQ(mList.GetHighlightedRow(), -1);
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"NewPresetSelected(" + mPaths.at("Amber") + ",0)",
                                                          "NewPresetToDisplay(,0)"}));
}

TEST_F(PresetBrowserRefresh, TheFoldButtonShowsOnlyForAGapBeforeAPreset)
{
    const std::pair<std::vector<std::pair<std::string, int>>, bool> cases[] = {
        {{{"Amber", 0}, {"Blue", 2}}, true},
        {{{"Amber", 1}}, true},
        {{{"Amber", 0}, {"Blue", 1}}, false},
        {{{"Amber", 0}}, false},
    };
    for (const auto& [places, shown] : cases)
    {
        SCOPED_TRACE(places.size());
        MakePlaylist(places);
        mPlaylists.mSelectedPlaylist = kPlaylist;
        mPlaylists.mSelectedRow = -1;
        mController->SetPlaylistMode(true);
        EXPECT_EQ(mHeader.IsFoldButtonShown(), shown);
        EXPECT_TRUE(mList.GetSelectedRows().empty());
    }
}

TEST_F(PresetBrowserRefresh, ANestedRefreshIsDroppedAndAFailedOneLeavesNoGuard)
{
    MakePlaylist({{"Amber", 0}});
    mPlaylists.mSelectedPlaylist = kPlaylist;
    mPlaylists.mSelectedRow = 0;
    mController->SetPlaylistMode(true);
    mPlaylists.mSelectedPlaylists.clear();

    // A listener of the selection refreshes again while the refresh runs.
    int nested = 0;
    boost::signals2::scoped_connection connection =
        mBrowser->GetSignal<void(const std::string&, int)>("NewPresetSelected")->connect([&](const std::string&, int) {
            ++nested;
            mBrowser->UpdateResults(true, true);
        });
    mPlaylists.mSelectedPlaylist = kPlaylist;
    mPlaylists.mSelectedRow = 0;
    mBrowser->UpdateResults(false, true);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(mPlaylists.mSelectedPlaylists, std::vector<std::int32_t>{kPlaylist}) << "one refresh ran";
    connection.disconnect();

    mPlaylists.mSelectedPlaylist = kPlaylist;
    mPlaylists.mThrow = true;
    EXPECT_THROW(mBrowser->UpdateResults(false, false), std::runtime_error);
    mPlaylists.mThrow = false;
    mPlaylists.mSelectedPlaylists.clear();
    mBrowser->UpdateResults(false, false);
    EXPECT_EQ(mPlaylists.mSelectedPlaylists, std::vector<std::int32_t>{kPlaylist}) << "the refresh runs again";
}

// Outside playlist view the controller is refreshed first: through the browser it serves when
// that is another one, by its last filter when it serves none.
TEST_F(PresetBrowserRefresh, TheControllerIsRefreshedThroughItsBrowserOrItsLastFilter)
{
    mController->filterPresetList("Amber", Args{});
    const std::string later = mTree.Write(mTree.Product(), false, "Pads", "Amberlight");
    PresetDataId id;
    ASSERT_TRUE(ReadPresetIdFromFile(later, id));
    ASSERT_GT(mController->UpdatePresetInDatabase(id, later, 1600000000, true), 0);
    mController->SetPresetBrowser(nullptr);
    mBrowser->UpdateResults(false, false);
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Amber", "Amberlight"})) << "the last filter ran again";

    PresetBrowserResultList otherList{"other results"};
    PresetBrowser other(PresetBrowser::kComponentName, mManager);
    other.SetParts(&otherList, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(mController->GetPresetBrowser(), &other);
    mBrowser->UpdateResults(false, false);
    EXPECT_EQ(otherList.GetRows().size(), 4u) << "the other browser refreshed with a new query";
    EXPECT_EQ(mController->GetLastSearchText(), "");
    EXPECT_FALSE(mController->IsPlaylistMode());
}

TEST_F(PresetBrowserRefresh, SelectPresetSelectsItsRowOrKeepsTheSelectionForAnAbsentPath)
{
    mBrowser->UpdateResults(true, false);
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*mBrowser, "NewPresetSelected"));
    ASSERT_TRUE(recorder.Listen<void(const std::string&, int)>(*mBrowser, "NewPresetToDisplay"));

    mBrowser->SelectPreset(mIds.at("Coral"), mPaths.at("Coral"));
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{2});
    EXPECT_EQ(mList.GetRowInView(), 2);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2);

    const std::string absent = mTree.Root() + "/nowhere";
    mBrowser->SelectPreset(mIds.at("Amber"), absent);
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{2});
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mFilePath, absent);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, -1);
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{
                                    "NewPresetSelected(" + mPaths.at("Coral") + ",0)",
                                    "NewPresetToDisplay(" + mPaths.at("Coral") + ",0)",
                                    "NewPresetSelected(" + absent + ",0)", "NewPresetToDisplay(" + absent + ",0)"}));
}

TEST_F(PresetBrowserRefresh, ResetAllFiltersAndTheDefaultSort)
{
    mBrowser->SetFavouritesFirst(true);
    mHeader.SetFavouritesOn(true);
    mController->filterPresetList("Amber", Args{});
    mController->SelectInstrumentCategory(2);
    mBrowser->ResetAllFilters(true);
    EXPECT_FALSE(mBrowser->IsFavouritesFirst());
    EXPECT_FALSE(mHeader.IsFavouritesOn());
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(mController->GetLastSearchText(), "");
    EXPECT_EQ(ListNames(), (std::vector<std::string>{"Amber", "Blue", "Coral"}));

    mHeader.SetSortColumn(3);
    mBrowser->ResetSort();
    EXPECT_EQ(mBrowser->GetSort()[0].mColumn, 6);
    EXPECT_EQ(mBrowser->GetSort()[1].mColumn, 2);
    EXPECT_FALSE(mBrowser->GetSort()[0].mDescending || mBrowser->GetSort()[1].mDescending);
    EXPECT_EQ(mHeader.GetSortColumn(), 0);
}

} // namespace PresetBrowser_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
