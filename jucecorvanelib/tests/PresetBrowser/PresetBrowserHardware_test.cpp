// Loading a result row, program change, the hardware display texts and part buttons, and the
// sound designers' parameter filter, over real preset files.
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetBrowserHardware_test {

using test::DatabaseLog;
using test::FakeBrowser;
using test::FakePlaylistPanel;
using test::PresetTree;
using test::PumpMessagesUntil;
using test::RecordingManager;
using Args = PresetBrowserController::SFilterArgs;

// Runs a real controller over four preset files on disk, with a fake browser and playlist panel
// and a manager that records each load with its slot. Tests name presets by result row, so the
// order Amber, Blue, Coral, Dusk (rows 0 to 3) is part of what they rely on. SetUp registers the
// files, attaches the views and then filters; TearDown detaches the views before they are
// destroyed.
class PresetBrowserHardware : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mController = std::make_unique<PresetBrowserController>(mTree.DatabasePath(), &mManager,
                                                                std::vector<std::string>{mTree.Product()});
        // The controller begins with a pending update, which has to finish before presets are
        // added and rows are counted.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        // pre_drive: Amber 0.2, Blue 0.5, Coral 0.8; Dusk has no such parameter.
        Add("Amber", {{"pre_drive", 0.2f}});
        Add("Blue", {{"pre_drive", 0.5f}});
        Add("Coral", {{"pre_drive", 0.8f}});
        // Dusk has the value 0.5 under another parameter, so a filter on pre_drive must leave it
        // out for lacking the parameter, not for its value.
        Add("Dusk", {{"pre_gain", 0.5f}});
        mBrowser.mController = mController.get();
        mController->SetPresetBrowser(&mBrowser);
        mController->SetPlaylistsPanel(&mPlaylists);
        mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
        // This also catches a failed Add: a fatal assertion there ends only that helper, and SetUp
        // would carry on with a row missing.
        ASSERT_EQ(Names(), (std::vector<std::string>{"Amber", "Blue", "Coral", "Dusk"}));
    }
    void TearDown() override
    {
        // The controller is declared before the browser and the playlist panel and so outlives
        // them. Its pointers to both have to be cleared while they still exist.
        mController->DetachPanels();
        mController->SetPlaylistsPanel(nullptr);
    }
    void Add(const std::string& inName, const std::map<std::string, float>& inValues)
    {
        PresetData preset;
        preset.mId.mName = inName;
        preset.mId.mPack = "Pads";
        preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        preset.mId.mType = "Standard";
        preset.mId.mSoundDesigner = "Tester";
        preset.mValues = inValues;
        // The folder and file name repeat the id's pack and name, so that the file's place matches
        // its identity.
        const std::string path = mTree.Root() + "/" + mTree.Product() + "/User/Pads/" + inName;
        ASSERT_TRUE(WritePresetFile(path, preset));
        ASSERT_GT(mController->UpdatePresetInDatabase(preset.mId, path, 1600000000, true), 0);
        // The canonical form is kept because the path stored in the controller's current entry is
        // compared with it as text.
        mPaths[inName] = PresetBrowserController::GetCanonicalPath(path);
    }
    std::vector<std::string> Names() const
    {
        // Names are returned in row order, so comparing them checks the sorting as well as the
        // content.
        std::vector<std::string> names;
        for (const SPresetEntry& entry : mController->GetModel().mRows)
            names.push_back(entry.mId.mName);
        return names;
    }
    static PresetDataId Child(const std::string& inName, int inInstrument)
    {
        PresetDataId id;
        id.mName = inName;
        id.mInstrumentId = inInstrument;
        return id;
    }
    // A Multi of two parts: a "Synth A" preset and an "Organ A" preset.
    static PresetData Multi()
    {
        PresetData preset;
        preset.mId.mName = "Stack";
        preset.mId.mPack = "Multis";
        preset.mId.mInstrumentId = PresetUtils::kPresetHostRow;
        preset.mId.mMode = 1;
        // Parts are numbered from 1 and children from 0: "Lead" is part 1 at index 0, "Church" is
        // part 2 at index 1. Slot 0 stands for the whole preset.
        preset.mChildren = {Child("Lead", 2), Child("Church", 5)};
        return preset;
    }
    static PresetData Single(const std::string& inName)
    {
        PresetData preset;
        preset.mId.mName = inName;
        // Mode and children keep their defaults, which makes this a preset without parts, as
        // opposed to Multi().
        preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        return preset;
    }

    // Has to stay the first member, so that JUCE is running before the controller is created and
    // until it is gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
    PresetTree mTree;
    RecordingManager mManager;
    std::unique_ptr<PresetBrowserController> mController;
    std::map<std::string, std::string> mPaths;
    FakeBrowser mBrowser;
    FakePlaylistPanel mPlaylists;
};

TEST_F(PresetBrowserHardware, LoadResultLoadsTheRowsPresetAtOnce)
{
    EXPECT_TRUE(mController->LoadResult(1));
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Blue"});
    // Each recorded load is a pair of preset and slot. Slot 0 means that the whole preset was
    // replaced.
    EXPECT_EQ(mManager.mLoads.back().second, 0);
    EXPECT_EQ(mBrowser.mRowSelections, std::vector<std::int32_t>{1});
    // For a chosen result mPart holds the row number, not a part of a Multi; the checks for rows 2
    // and 3 in this file read it the same way.
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 1);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mFilePath, mPaths.at("Blue"));

    // Rows outside the results change and load nothing.
    for (std::int32_t row : {-1, 4, 1000})
        EXPECT_TRUE(mController->LoadResult(row)) << row;
    EXPECT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mBrowser.mRowSelections.size(), 1u);

    // A preset whose file is gone is not loaded; the answer stays true.
    ASSERT_EQ(std::remove(mPaths.at("Coral").c_str()), 0);
    EXPECT_TRUE(mController->LoadResult(2));
    EXPECT_EQ(mManager.mLoads.size(), 1u);
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 2) << "the row is still chosen";

    // While part 2 is edited, the choice goes to that part.
    mController->SetCurrentSlot(2);
    mManager.SetEdited(Multi());
    mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
    EXPECT_TRUE(mController->LoadResult(0));
    ASSERT_EQ(mManager.mLoads.size(), 2u);
    EXPECT_EQ(mManager.mLoads.back().second, 2);
    // Slot 2 is child index 1, so "Amber" takes the place of "Church", and what gets loaded is the
    // whole Multi with that part exchanged.
    EXPECT_EQ(mManager.mLoads.back().first.mChildren.at(1).mName, "Amber");
}

// A crafted row naming a preset file outside the presets folder: clicking it loads nothing and the
// file, whose place does not match its identity, is not rewritten; the file of its identity is
// not handed out either.
TEST_F(PresetBrowserHardware, ARowNamingAFileOutsideThePresetsFolderLoadsNothing)
{
    // The folder is a sibling of the presets root, so both spellings in the loop reach the same
    // file. The second one begins with the root's own path, so comparing the start of the text
    // would not be enough to refuse it.
    const std::filesystem::path elsewhere = std::filesystem::path(mTree.Root()).parent_path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::string outside = (elsewhere / "Blue").string();
    std::filesystem::copy_file(mPaths.at("Blue"), outside);
    // The content is remembered so that a rewrite of the file during loading would show.
    const std::string bytes = testsupport::ReadFile(outside);
    for (const std::string& row : {outside, mTree.Root() + "/../elsewhere/Blue"})
    {
        // The path is written straight into the table, since registering a preset normally would
        // store the proper one. The list has to be filtered again to pick it up.
        mController->GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE name = 'Blue'", {row});
        mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
        // Opened after the filtering, so it holds only what the load and the path lookup below
        // report. Together they must give two refusals.
        DatabaseLog log;
        EXPECT_TRUE(mController->LoadResult(1));
        EXPECT_TRUE(mManager.mLoads.empty()) << row;
        EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 1) << "the row is still chosen";
        EXPECT_EQ(testsupport::ReadFile(outside), bytes) << row;
        PresetDataId id;
        id.mName = "Blue";
        id.mPack = "Pads";
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        EXPECT_EQ(mController->GetPresetFilePath(id), "") << row;
        EXPECT_EQ(log.Count("lies outside the presets folder, refused: " + row), 2u) << log.Text();
    }
    // Row 0 still has its proper path and loads as usual, which shows that a refusal concerns the
    // one row and not the whole list.
    EXPECT_TRUE(mController->LoadResult(0));
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Amber"});
}

TEST_F(PresetBrowserHardware, ProgramChangeLoadsAPlaceOfTheLastPlaylistShown)
{
    // No playlist: nothing changes.
    mController->SelectInstrumentCategory(2);
    EXPECT_FALSE(mController->SelectPresetViaCC(0));
    EXPECT_EQ(mController->GetInstrumentCategory(), 2);
    EXPECT_FALSE(mController->IsPlaylistMode());
    EXPECT_TRUE(mManager.mLoads.empty());

    mController->SavePlaylist("Live", 3);
    mController->AddPresetToPlaylist(mPaths.at("Coral"), 3, 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 3, 3);
    // Saved last but never shown, so a program change that went by the newest playlist instead of
    // the last one shown would be noticed.
    mController->SavePlaylist("Rehearsal", 5);
    ASSERT_TRUE(mController->SelectPlaylistViaCC(3));

    // The browser goes back to filtered results; a program change returns to playlist 3.
    mController->SetPlaylistMode(false);
    mController->SelectInstrumentCategory(2);
    mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
    // -1 means that no playlist is on display. The program change therefore has to rely on the
    // remembered one.
    ASSERT_EQ(mController->GetShownPlaylist(), -1);
    EXPECT_TRUE(mController->SelectPresetViaCC(3));
    EXPECT_TRUE(mController->IsPlaylistMode());
    EXPECT_EQ(mController->GetInstrumentCategory(), 0);
    EXPECT_EQ(mController->GetShownPlaylist(), 3);
    EXPECT_EQ(mPlaylists.mSelectedPlaylists.back(), 3);
    // A playlist always shows 128 places, one for each MIDI program number from 0 to 127, although
    // only places 0 and 3 are filled here.
    EXPECT_EQ(mController->GetModel().mRows.size(), 128u);
    // A single load so far: showing the playlist and filtering loaded nothing by themselves.
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Amber"});
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 3);

    // An empty place keeps the current entry and asks for it again.
    EXPECT_TRUE(mController->SelectPresetViaCC(7));
    // Place 7 holds no preset, so "Amber" from place 3 is loaded a second time and the current
    // entry does not move to 7.
    EXPECT_EQ(mManager.LoadedNames(), (std::vector<std::string>{"Amber", "Amber"}));
    EXPECT_EQ(mController->GetModel().mCurrentEntry.mPart, 3);
    // Past the places nothing is loaded, and the caller learns it.
    EXPECT_FALSE(mController->SelectPresetViaCC(200));
    EXPECT_EQ(mManager.mLoads.size(), 2u);
}

TEST_F(PresetBrowserHardware, DisplayTexts)
{
    // The name is looked up because it depends on which instrument the tests are built as.
    const std::string self = PresetUtils::GetInstrumentName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId()));
    PresetData newMulti = Multi();
    newMulti.mId.mName = PresetUtils::kNewMultiName;
    struct SCase
    {
        const char* mWhat;
        PresetData mEdited;
        // The slot being edited, which sets the "PartN" prefix. mSlot below is the slot the text
        // is asked for, which supplies the instrument and the preset name. With 1 edited and 2
        // asked for, the text is "Part1 Organ A" with "*Church".
        std::int32_t mEditedSlot;
        int mSlot;
        std::string mExpected;
    };
    // The asterisk marks a loaded preset. An empty slot and the unsaved Multi have fixed texts
    // without one, and slot 3 of a two-part Multi reads like an empty slot.
    const std::vector<SCase> cases{
        {"nothing loaded", PresetData(), 0, 0, "Preset:\nBrowse to load"},
        {"a loaded preset", Single("Warm Pad"), 0, 0, self + ":\n*Warm Pad"},
        {"a multi-byte name", Single("\xC3\x89t\xC3\xA9 chaud"), 0, 0, self + ":\n*\xC3\x89t\xC3\xA9 chaud"},
        {"the unsaved Multi", newMulti, 0, 0, "Patchyard:\nMulti in progress"},
        {"a part of a Multi", Multi(), 2, 2, "Part2 Organ A:\n*Church"},
        {"the title follows the edited part", Multi(), 1, 2, "Part1 Organ A:\n*Church"},
        {"a part the Multi lacks", Multi(), 2, 3, "Part2 Preset:\nBrowse to load"},
    };
    for (const SCase& entry : cases)
    {
        mManager.SetEdited(entry.mEdited);
        mController->SetCurrentSlot(entry.mEditedSlot);
        EXPECT_EQ(mController->GetHardwareDisplayText(entry.mSlot), entry.mExpected) << entry.mWhat;
    }

    // The browse text marks the preset loaded in the edited slot only.
    mManager.SetEdited(Multi());
    mController->SetCurrentSlot(0);
    EXPECT_EQ(mController->GetHardwareBrowseText("Stack", "Patchyard"), "Patchyard:\n*Stack");
    // "Church" is loaded as part 2, but slot 0 is being edited, so it gets no asterisk. The same
    // call with slot 2 edited marks it.
    EXPECT_EQ(mController->GetHardwareBrowseText("Church", "Organ A"), "Organ A:\nChurch");
    mController->SetCurrentSlot(2);
    EXPECT_EQ(mController->GetHardwareBrowseText("Church", "Organ A"), "Part2 Organ A:\n*Church");
    EXPECT_EQ(mController->GetHardwareBrowseText("Lead", "Synth A"), "Part2 Synth A:\nLead");
}

TEST_F(PresetBrowserHardware, PartButtons)
{
    struct SCase
    {
        const char* mWhat;
        PresetData mEdited;
        int mPart;
        bool mExpected;
        // What the text argument holds afterwards. It starts as "unchanged", so a button that is
        // not handled must leave it alone.
        std::string mText;
        std::int32_t mSlot;
    };
    PresetData newMulti;
    newMulti.mId.mName = PresetUtils::kNewMultiName;
    newMulti.mId.mMode = 1;
    // Part 1 of a Single is the preset itself, so the slot stays 0, while on a Multi the button's
    // number becomes the slot.
    const std::vector<SCase> cases{
        {"part 2 of a Single converts it", Single("Warm"), 2, true, "Part2 Preset:\nBrowse to load", 2},
        {"part 1 of a Single", Single("Warm"), 1, true, "Tolva-Pre:\n*Warm", 0},
        {"part 0 of a Single is not handled", Single("Warm"), 0, false, "unchanged", 0},
        {"part 3 of a Single is not handled", Single("Warm"), 3, false, "unchanged", 0},
        {"part 0 of a Multi", Multi(), 0, true, "Patchyard:\n*Stack", 0},
        {"part 1 of a Multi", Multi(), 1, true, "Part1 Synth A:\n*Lead", 1},
    };
    for (const SCase& entry : cases)
    {
        mManager.SetEdited(entry.mEdited);
        mController->SetCurrentSlot(0);
        mBrowser.mHotswapSignals.clear();
        std::string text = "unchanged";
        EXPECT_EQ(mController->SelectHardwarePart(entry.mPart, text), entry.mExpected) << entry.mWhat;
        EXPECT_EQ(text, entry.mText) << entry.mWhat;
        EXPECT_EQ(mController->GetCurrentSlot(), entry.mSlot) << entry.mWhat;
        // A signal is expected only where a part slot was chosen; for slot 0 the signals are left
        // unchecked.
        if (entry.mSlot != 0)
        {
            EXPECT_EQ(mBrowser.mHotswapSignals, std::vector<int>{entry.mSlot}) << "through the browser's signal";
        }
    }
    // The last two cases worked on the Multi, and it is still the edited preset: only a Single is
    // converted.
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, "Stack");
    mManager.SetEdited(Single("Warm"));
    std::string text;
    ASSERT_TRUE(mController->SelectHardwarePart(2, text));
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mName, PresetUtils::kNewMultiName);
    EXPECT_EQ(mManager.GetCurrentPreset().mId.mMode, 1);

    // Without a preset manager the buttons are taken and the text stays.
    PresetBrowserController alone(mTree.DatabasePath(), nullptr, {mTree.Product()});
    text = "kept";
    EXPECT_TRUE(alone.SelectHardwarePart(2, text));
    EXPECT_EQ(text, "kept");
    EXPECT_TRUE(PumpMessagesUntil([&] { return !alone.IsUpdatePending(); }));
}

TEST_F(PresetBrowserHardware, SoundDesignFilterKeepsPresetsWhoseParameterMeetsTheText)
{
    struct SCase
    {
        std::string mText;
        std::vector<std::string> mExpected;
        // The message expected in the log; when it is empty, the log is not checked.
        std::string mLogged;
    };
    const std::vector<std::string> all{"Amber", "Blue", "Coral", "Dusk"};
    const std::string prefix = "Sound Design Mode Specific Filtering ";
    // The comparisons are strict: Blue at exactly 0.5 passes neither "> 0.5" nor "< 0.5". Spaces
    // around the sign do not matter, and a parameter may be given as "Drive" or in the stored
    // form, as with pre_gain. A text that cannot be understood logs its reason and filters
    // nothing, so all four rows stay.
    const std::vector<SCase> cases{
        {"Drive > 0.5", {"Coral"}, prefix + "Drive > 0.5. Added param pre_drive value 0.8"},
        {"Drive<0.5", {"Amber"}, prefix + "Drive<0.5. Added param pre_drive value 0.2"},
        {"Drive = 0.5", {"Blue"}, prefix + "Drive = 0.5. Added param pre_drive value 0.5"},
        {"pre_gain=0.5", {"Dusk"}, ""},
        {"Drive>", all, prefix + "Drive>. No value found"},
        {"Drive > lots", all, prefix + "Drive > lots. Invalid param value lots"},
        {"Drive", all, prefix + "Drive. Delimiters not found"},
        {"Nothing > 1", all, prefix + "Nothing > 1. Invalid param name conversion"},
        {"", all, ""},
    };
    mController->SetSoundDesignMode(true);
    for (const SCase& entry : cases)
    {
        // The controller asks the browser for the text while filtering, so it has to be set before
        // the call.
        mBrowser.mSoundDesignText = entry.mText;
        // A new log for each case, so that a message from an earlier text cannot satisfy the
        // check.
        DatabaseLog log(true, "notice", "preset");
        mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
        EXPECT_EQ(Names(), entry.mExpected) << entry.mText;
        if (!entry.mLogged.empty())
        {
            EXPECT_TRUE(log.Contains(entry.mLogged)) << entry.mText << "\n" << log.Text();
        }
    }
    // Off: the filter text is not used.
    mController->SetSoundDesignMode(false);
    // With the mode on, this same text left only "Coral".
    mBrowser.mSoundDesignText = "Drive > 0.5";
    mController->filterPresetList("", Args{false, 2, 1, false, 0, false});
    EXPECT_EQ(Names(), all);
}

} // namespace PresetBrowserHardware_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
