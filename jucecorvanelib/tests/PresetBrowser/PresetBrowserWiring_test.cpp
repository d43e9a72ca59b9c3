// The controller's side of the browser screen: checked registrations and their reset, the order
// in which a reset clears the panels, the panels' holders per product and category, next and
// previous, the current entry's assignment and the screen's small queries.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserWiring_test {

using test::FakeBrowser;
using test::FakeFilterPanel;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using Controller = PresetBrowserController;

// A panel writing its name in a shared log when cleared.
class LoggingPanel : public FakeFilterPanel
{
public:
    // The controller comes as a reference to its owning pointer because the fixture builds its
    // panels as members, while that pointer is still empty; SetUp fills it later. The log is a
    // reference too, so it has to outlive the panel.
    LoggingPanel(const std::unique_ptr<Controller>& inController, const char* inName, const char* inTable,
                 const char* inColumn, std::vector<std::string>& ioLog)
        : FakeFilterPanel(inController, inTable, inColumn), mName(inName), mLog(ioLog)
    {
    }
    void ClearSelection() override
    {
        // The name goes in before the base class clears, so the log keeps the order in which the
        // clears began, even if one clear led to another.
        mLog.push_back(mName);
        FakeFilterPanel::ClearSelection();
    }

private:
    std::string mName;
    std::vector<std::string>& mLog;
};

// Shares the log of the filter panels under a fixed name, so the place of the playlists among them
// can be checked. It is a class of its own because the playlist fake takes neither a controller
// nor a table and column.
class LoggingPlaylistPanel : public FakePlaylistPanel
{
public:
    explicit LoggingPlaylistPanel(std::vector<std::string>& ioLog) : mLog(ioLog) {}
    void ClearSelection() override
    {
        mLog.push_back("playlists");
        FakePlaylistPanel::ClearSelection();
    }

private:
    std::vector<std::string>& mLog;
};

// The order of the members matters: they are built from the top down and destroyed from the bottom
// up. The log and the controller's pointer therefore exist before the panels that refer to them
// and go after them.
class PresetBrowserWiring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two names are read back in SmallQueriesForTheScreen: the first is the tree's own
        // product, the second has no files written for it here.
        mController = std::make_unique<Controller>(mTree.DatabasePath(), nullptr,
                                                   std::vector<std::string>{mTree.Product(), "Second"});
        // The new controller may still have an update pending, so messages are pumped until it has
        // ended; otherwise it could run into a test's own steps. A fatal failure here makes
        // GoogleTest skip the test's body.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        mBrowser.mController = mController.get();
    }
    // Makes the controller drop its pointers to the screen and panels while they still exist: they
    // are declared after the controller and so are destroyed before it.
    void TearDown() override { mController->SetBrowserInitialised(false); }
    // Can be called again after a reset. Since SetBrowserInitialised(false) forgets the screen and
    // all the panels, each of them has to be registered anew, not just the flag raised.
    void RegisterAll()
    {
        mController->SetBrowserInitialised(true);
        mController->SetBrowser(&mBrowser);
        mController->SetPacksPanel(&mPacks);
        mController->SetTypesPanel(&mTypes);
        mController->SetCharacteristicsPanel(&mCharacteristics);
        mController->SetPlaylistPanel(&mPlaylists);
        mController->SetVariationsPanel(&mVariations);
        mController->SetBottomVariationsPanel(&mBottomVariations);
    }
    // Declared first, so JUCE's message handling is up before the controller is made and is shut
    // down after everything else in the fixture has gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    std::unique_ptr<Controller> mController;
    std::vector<std::string> mLog;
    FakeBrowser mBrowser;
    LoggingPanel mPacks{mController, "packs", "Packs", "pi.pack", mLog};
    LoggingPanel mTypes{mController, "types", "Types", "pi.type", mLog};
    LoggingPanel mCharacteristics{mController, "characteristics", "Types", "pi.type", mLog};
    LoggingPanel mVariations{mController, "variations", "Variations", "pi.instrument_variation_key_id", mLog};
    LoggingPanel mBottomVariations{mController, "bottom variations", "Variations", "pi.instrument_variation_key_id",
                                   mLog};
    LoggingPlaylistPanel mPlaylists{mLog};
};

TEST_F(PresetBrowserWiring, RegistrationsRefuseNullAndKeepWhatCameBefore)
{
    RegisterAll();
    // Registering the playlist panel does more than keep a pointer: by now the panel has been
    // given the controller's playlist name characters, paired with 21.
    EXPECT_EQ(mPlaylists.mNameRestrictions, std::make_pair(std::string(Controller::kPlaylistNameCharacters), 21));
    struct SCase
    {
        std::function<void(Controller&)> mRegister;
        // Compared with the exception's text character for character, so a changed wording in the
        // controller has to be changed here as well.
        const char* mMessage;
        // Asked after the refused call: the panel or screen from RegisterAll must still be the one
        // the controller answers.
        std::function<bool(const Controller&)> mKept;
    };
    // Each row tries one setter with null. The last row's check answers true without looking, so
    // for the bottom variations it is the message alone that is tested.
    const SCase cases[] = {
        {[](Controller& ioC) { ioC.SetBrowser(nullptr); }, "Failed to load preset browser",
         [this](const Controller& inC) { return inC.GetPresetBrowser() == &mBrowser; }},
        {[](Controller& ioC) { ioC.SetPacksPanel(nullptr); }, "Failed to load mandatory banks filters",
         [this](const Controller& inC) { return inC.GetPacksPanel() == &mPacks; }},
        {[](Controller& ioC) { ioC.SetTypesPanel(nullptr); }, "Failed to load mandatory types filters",
         [this](const Controller& inC) { return inC.GetTypesPanel() == &mTypes; }},
        {[](Controller& ioC) { ioC.SetCharacteristicsPanel(nullptr); },
         "Failed to load mandatory characteristcs filter",
         [this](const Controller& inC) { return inC.GetCharacteristicsPanel() == &mCharacteristics; }},
        {[](Controller& ioC) { ioC.SetPlaylistPanel(nullptr); }, "Failed to load mandatory playlists filter",
         [this](const Controller& inC) { return inC.GetPlaylistsPanel() == &mPlaylists; }},
        {[](Controller& ioC) { ioC.SetVariationsPanel(nullptr); }, "Failed to load mandatory variations filter",
         [this](const Controller& inC) { return inC.GetCategoryVariationsPanel() == &mVariations; }},
        {[](Controller& ioC) { ioC.SetBottomVariationsPanel(nullptr); },
         "Failed to load mandatory variations bottom filter", [](const Controller&) { return true; }},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mMessage);
        try
        {
            test.mRegister(*mController);
            // Reached if the setter returns normally; without it a setter that accepted null
            // silently could pass.
            ADD_FAILURE() << "no error";
        }
        catch (const std::runtime_error& inError)
        {
            EXPECT_STREQ(inError.what(), test.mMessage);
        }
        // The earlier pointer is still held after the throw, so a setter has to test its argument
        // before storing it.
        EXPECT_TRUE(test.mKept(*mController));
    }

    // The reset forgets the screen and every panel; the screen's going does the same.
    mController->SetBrowserInitialised(false);
    EXPECT_FALSE(mController->IsBrowserInitialised());
    EXPECT_EQ(mController->GetPresetBrowser(), nullptr);
    EXPECT_EQ(mController->GetPacksPanel(), nullptr);
    EXPECT_EQ(mController->GetTypesPanel(), nullptr);
    EXPECT_EQ(mController->GetCharacteristicsPanel(), nullptr);
    EXPECT_EQ(mController->GetPlaylistsPanel(), nullptr);
    EXPECT_EQ(mController->GetCategoryVariationsPanel(), nullptr);
    // Everything is registered again because the reset above left nothing that the Forget calls
    // could be tried on.
    RegisterAll();
    mController->ForgetBrowser(nullptr);
    // Just an address that differs from the registered screen's. No view lies behind it, so the
    // controller may compare it but must not call through it.
    mController->ForgetBrowser(reinterpret_cast<IPresetBrowserView*>(&mLog));
    EXPECT_TRUE(mController->IsBrowserInitialised()) << "only the registered screen ends the wiring";
    // Forgetting one panel empties its own place and leaves the others: the packs panel is still
    // there.
    mController->ForgetPanel(&mTypes);
    EXPECT_EQ(mController->GetTypesPanel(), nullptr);
    EXPECT_EQ(mController->GetPacksPanel(), &mPacks);
    mController->ForgetPanel(&mPlaylists);
    EXPECT_EQ(mController->GetPlaylistsPanel(), nullptr);
    mController->ForgetBrowser(&mBrowser);
    EXPECT_FALSE(mController->IsBrowserInitialised());
    EXPECT_EQ(mController->GetPacksPanel(), nullptr);
}

TEST_F(PresetBrowserWiring, ResettingTheFiltersClearsThePanelsInOrderThenTheCategoryAndSlot)
{
    RegisterAll();
    // Category 3 and slot 2 are set so that the return of both to 0 can be seen.
    mController->SetInstrumentCategory(3);
    mController->SetCurrentSlot(2);
    // The setters above run with a screen registered and may have signalled it already. The logs
    // are emptied so that what follows comes from ResetFilters.
    mLog.clear();
    mBrowser.mCategorySignals.clear();
    mBrowser.mHotswapSignals.clear();
    // The fourth and fifth arguments, 1 and true, come back below as mSortColumn1 and
    // mSortDescending1.
    mController->ResetFilters("", false, 2, 1, true, 2, false);
    // Guards the begin() + 6 below, which would run past the end of a shorter log. More than six
    // entries are allowed; the first six are the ones compared.
    ASSERT_GE(mLog.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(mLog.begin(), mLog.begin() + 6),
              (std::vector<std::string>{"packs", "types", "characteristics", "playlists", "variations",
                                        "bottom variations"}));
    // Exactly one signal each, with the value 0: a reset that signalled twice would fail as well.
    EXPECT_EQ(mBrowser.mCategorySignals, std::vector<int>{0}) << "through the screen's signal";
    EXPECT_EQ(mBrowser.mHotswapSignals, std::vector<int>{0});
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(mController->GetCurrentSlot(), 0);
    EXPECT_EQ(mController->GetLastFilterArgs().mSortColumn1, 1);
    EXPECT_TRUE(mController->GetLastFilterArgs().mSortDescending1);

    // Without a screen the controller changes them itself.
    mController->SetBrowserInitialised(false);
    mController->SetInstrumentCategory(2);
    mController->ResetFilters("", false, 2, 6, false, 2, false);
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
}

TEST_F(PresetBrowserWiring, PanelHoldersFollowTheProductAndTheCategory)
{
    using Shown = Controller::SPanelVisibility;
    // Compares the six fields one by one, in the order in which the table below fills them. A
    // field added to the struct has to be added here too, or a difference in it goes unnoticed.
    const auto same = [](const Shown& inLeft, const Shown& inRight) {
        return inLeft.mHostProduct == inRight.mHostProduct && inLeft.mTypes == inRight.mTypes &&
               inLeft.mCharacteristics == inRight.mCharacteristics && inLeft.mVariations == inRight.mVariations &&
               inLeft.mBottomVariations == inRight.mBottomVariations &&
               inLeft.mCategoryButtonsHolder == inRight.mCategoryButtonsHolder;
    };
    struct SCase
    {
        int mProduct;
        int mCategory;
        Shown mExpected; // host, types, characteristics, variations, bottom variations, category holder
    };
    const int thisProduct = PresetUtils::GetCurrentInstrumentId();
    // The table rests on these two facts: this product has variations and 24 has none. That is why
    // its rows expect the variations to show for this product and to be hidden for 24.
    ASSERT_EQ(PresetUtils::kInstrumentVariations.count(static_cast<unsigned>(thisProduct)), 1u);
    ASSERT_EQ(PresetUtils::kInstrumentVariations.count(24u), 0u);
    // For product 1 the category decides: 0 hides everything, 1 shows the bottom variations, 2 and
    // 3 the upper ones, 4 neither. For this product categories 0 and 3 give the same answer.
    const SCase cases[] = {
        {1, 0, {true, false, false, false, false, false}},
        {1, 1, {true, true, true, false, true, false}},
        {1, 2, {true, true, true, true, false, false}},
        {1, 3, {true, true, true, true, false, false}},
        {1, 4, {true, true, true, false, false, false}},
        {thisProduct, 0, {false, true, true, true, false, true}},
        {thisProduct, 3, {false, true, true, true, false, true}},
        {24, 0, {false, true, true, false, false, false}},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mProduct) + "/" + std::to_string(test.mCategory));
        EXPECT_TRUE(same(Controller::FilterPanelsVisibility(test.mProduct, test.mCategory), test.mExpected));
    }

    // This product: the variations holder shows (it has variations), the bottom one hides, and the
    // screen folds its category buttons, showing their outer holder.
    RegisterAll();
    // The holders start in chosen states so that the update's effect can be told apart: the bottom
    // one is shown and must be hidden, the types' one is hidden and must stay so.
    mVariations.mParentShown = false;
    mVariations.mShown = true;
    mBottomVariations.mParentShown = true;
    mTypes.mParentShown = false;
    // RegisterAll may already have folded the buttons; after clearing, the single entry expected
    // below belongs to one update.
    mBrowser.mCategoryFolds.clear();
    mController->UpdateFilterPanelsVisibility();
    EXPECT_FALSE(mVariations.mParentShown) << "a hidden holder makes its panel hidden: left alone";
    EXPECT_FALSE(mBottomVariations.mParentShown);
    EXPECT_FALSE(mTypes.mParentShown) << "types are not this product's to show";
    EXPECT_EQ(mBrowser.mCategoryFolds, std::vector<bool>{true});
    // The same update with the holder raised by hand: it stays shown, so the earlier false was not
    // the update hiding it.
    mVariations.mParentShown = true;
    mController->UpdateFilterPanelsVisibility();
    EXPECT_TRUE(mVariations.mParentShown);
}

TEST_F(PresetBrowserWiring, NextAndPreviousSkipEmptyPlacesAndStopAtTheEnds)
{
    struct SCase
    {
        const char* mWhat;
        // A letter is a row that can be loaded, a dot an empty place. In "a..d" the step from
        // index 0 passes 1 and 2 and ends at 3.
        std::string mRows;
        std::int32_t mCurrent; // -1: no current entry
        bool mNext;
        // What the call answers; -1 when there is nowhere to go, and then the current entry keeps
        // its name. With no current entry and "..c" the answer is 0 while c becomes current, so
        // the name is checked as well.
        std::int32_t mExpected;
        std::string mCurrentName;
    };
    const SCase cases[] = {
        {"next from the first", "abc", 0, true, 1, "b"},
        {"next on the last row", "abc", 2, true, -1, "c"},
        {"next skips empty places", "a..d", 0, true, 3, "d"},
        {"no current entry: the first loadable row", "..c", -1, true, 0, "c"},
        {"previous from the last", "abc", 2, false, 1, "b"},
        {"previous skips empty places", "a..d", 3, false, 0, "a"},
        {"previous on the first row", "abc", 0, false, -1, "a"},
        {"no rows", "", -1, true, -1, ""},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        PresetBrowserModel& model = mController->GetModel();
        // The rows are put straight into the model, so the cases depend on no files and no filter.
        model.mRows = test::LetterRows(test.mRows);
        // Drops the entry left by the case before. For a case with -1 this is the whole
        // preparation.
        mController->ResetSelection();
        if (test.mCurrent >= 0)
            mController->SelectResultEntry(test.mCurrent);
        EXPECT_EQ(test.mNext ? mController->SelectNextPreset() : mController->SelectPreviousPreset(), test.mExpected);
        EXPECT_EQ(model.mCurrentEntry.mId.mName, test.mCurrentName);
    }
}

TEST_F(PresetBrowserWiring, AssigningAnEntryNeedsAnInstrumentAndAPath)
{
    PresetBrowserModel& model = mController->GetModel();
    PresetDataId preset;
    preset.mName = "Kept";
    preset.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    // The entry that the two refused cases must leave in place: name Kept, row 4.
    model.AssignPresetEntry(preset, "/presets/Kept", 4);
    PresetDataId noInstrument = preset;
    noInstrument.mName = "No instrument";
    // An instrument id of 0 counts as no instrument.
    noInstrument.mInstrumentId = 0;
    PresetDataId other = preset;
    other.mName = "Other";
    struct SCase
    {
        const PresetDataId* mId;
        std::string mPath;
        std::string mName;
        std::int32_t mRow;
    };
    const SCase cases[] = {
        {&noInstrument, "/presets/x", "Kept", 4},
        {&other, "", "Kept", 4},
        {&other, "/presets/Other", "Other", 7},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mId->mName + " " + test.mPath);
        // A mark that shows whether an assignment resets the cursor row. The last case is the
        // accepted one, so the check for -1 after the loop depends on the order of the cases.
        model.mCurrentEntry.mCursorRow = 9;
        model.AssignPresetEntry(*test.mId, test.mPath, 7);
        EXPECT_EQ(model.mCurrentEntry.mId.mName, test.mName);
        // The row 7 is offered in all cases; the refused ones still show 4, so nothing of a
        // refused entry is taken over.
        EXPECT_EQ(model.mCurrentEntry.mPart, test.mRow);
    }
    EXPECT_EQ(model.mCurrentEntry.mCursorRow, -1);
    mController->ResetSelection();
    // An emptied entry has the type "Unknown", not an empty text.
    EXPECT_EQ(model.mCurrentEntry.mId.mType, "Unknown");
    EXPECT_EQ(model.mCurrentEntry.mFilePath, "");
    EXPECT_EQ(model.mCurrentEntry.mPart, -1);
}

TEST_F(PresetBrowserWiring, SmallQueriesForTheScreen)
{
    EXPECT_EQ(mController->GetNameList(), (std::vector<std::string>{mTree.Product(), "Second"}));
    EXPECT_FALSE(mController->HasAtMostOneName());
    EXPECT_FALSE(mController->IsNotInNameList("Second"));
    EXPECT_TRUE(mController->IsNotInNameList("Third"));
    const int product = PresetUtils::GetCurrentInstrumentId();
    EXPECT_EQ(mController->GetInstrumentName(product), PresetUtils::GetProductName(static_cast<unsigned>(product)));
    // An unknown id gives an empty name, not an error.
    EXPECT_EQ(mController->GetInstrumentName(9999), "");
    PresetDataId id;
    id.mName = "Typed";
    id.mPack = "Pack";
    id.mType = "Lead";
    id.mSoundDesigner = "Me";
    id.mInstrumentId = product;
    // The positive key shows that a row was written. A failure ends the test here, as the type
    // looked for next comes from this row.
    ASSERT_GT(mController->UpdatePresetInDatabase(id, mTree.Root() + "/Typed", 1600000000, true), 0);
    const std::vector<std::string> types = mController->GetTypeNames();
    EXPECT_NE(std::find(types.begin(), types.end(), "Lead"), types.end());

    mController->ReserveResultRows();
    // Reserving must leave room for five rows beyond the visible presets: with one visible preset,
    // a capacity of at least 6.
    EXPECT_GE(mController->GetModel().mRows.capacity(), mController->GetVisiblePresetCount() + 5);
}

} // namespace PresetBrowserWiring_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
