// The preset toolbar on a real controller over a temporary preset tree: its buttons and names,
// stepping with the reload delay, loading handed-over files, the result drop-down with its
// deletion, saving and the copy to the other part. Menus are answered by a recording presenter,
// the reload timer is fired by hand.
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/PresetBrowser/SqliteLibrary.h"
#include "jucecorvanelib/src/widgets/browser/SimpleBrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/tests/widgets/browser/BrowserToolbarRig.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserToolbarPreset_test {

namespace fs = std::filesystem;
using test::PumpMessagesUntil;
using test::kToolbarButtons;
using test::kToolbarIconIds;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::SignalRecorder;
using Args = PresetBrowserController::SFilterArgs;

// The fixture gives each test a fresh rig with a main toolbar over a list of Amber, Blue and Coral
// in rows 0, 1 and 2. Tests drive the toolbar through Click or its own methods, then read the
// recording manager, the popup and the recording presenter. The two filter panels stay unattached
// until a test calls AttachPanels.
class BrowserToolbar : public ::testing::Test, protected test::BrowserToolbarRig
{
protected:
    // A fatal assertion inside BuildRig only leaves BuildRig, so the wrapper is needed to make
    // SetUp fail too and keep the test body from running on a half-built rig.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(BuildRig()); }
    // Fake packs and types panels over the real controller (not owned through the alias).
    void AttachPanels()
    {
        // The fake panels take a unique_ptr by reference, so the rig's raw controller pointer is
        // put into one here. This makes a second apparent owner, which TearDown has to undo.
        mAlias.reset(mController);
        mController->SetFilterPanels(&mPacksPanel, &mTypesPanel, nullptr, nullptr, nullptr);
    }
    // The panels are members of this class and die before the rig in the base class, so the
    // controller must drop its pointers to them first. The alias is then released rather than
    // reset, since deleting through it would destroy a controller it does not own.
    void TearDown() override
    {
        // TearDown also runs after a failed SetUp, when there may be no controller yet.
        if (mController)
            mController->SetFilterPanels(nullptr, nullptr, nullptr, nullptr, nullptr);
        (void)mAlias.release();
    }

    // Declared ahead of the panels because their initialisers bind to it. It is empty unless
    // AttachPanels has run.
    std::unique_ptr<PresetBrowserController> mAlias;
    test::FakeFilterPanel mPacksPanel{mAlias, "Packs", "pi.pack", test::FakeFilterPanel::EKind::kPacks};
    test::FakeFilterPanel mTypesPanel{mAlias, "Types", "pi.type"};
};

TEST_F(BrowserToolbar, ShowsTheEditedPresetWithItsMarkerAndTheSlotPresetGiven)
{
    EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), "ALL TYPES");
    SignalRecorder recorder;
    // The recorder must be listening before the change below, or the name event would be missed.
    ASSERT_TRUE(recorder.Listen<void(const std::string&)>(*mToolbar, "ChangeCurrentPresetName"));
    Edit("Blue", true);
    mToolbar->OnCurrentPresetChanged();
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Blue*");
    // Comparing the whole event list also proves that the change was announced once and not
    // repeated.
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ChangeCurrentPresetName(Blue*)"});
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{1}) << "the edited preset is selected";

    // Slot 0, index -1: the identity handed over is shown, not the edited preset.
    mToolbar->OnSlotPresetChanged(mIds.at("Coral"), 0, -1);
    // The asterisk still comes from the edited preset's modified state, although the name is the
    // one handed over.
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Coral*");
    // The same identity with index 1 instead of -1 brings the edited preset back, so the index
    // decides which name is shown and not the identity.
    mToolbar->OnSlotPresetChanged(mIds.at("Coral"), 0, 1);
    EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), "Blue*");
}

TEST_F(BrowserToolbar, MandatoryButtonsAndSlotToolbars)
{
    // The count passed is one short, which drops the last entry of kToolbarButtons, the Next
    // button.
    BrowserToolbarPreset* withoutNext = MakeToolbar("", 0, std::size(kToolbarButtons) - 1);
    try
    {
        withoutNext->InitAfterBuild();
        FAIL() << "built without Next";
    }
    catch (const CException& e)
    {
        // Only part of the message is matched, so the text around it may change without breaking
        // the test.
        EXPECT_NE(std::string(e.what()).find("Missing at least one mandatory button"), std::string::npos);
    }

    // A slot toolbar looks for none of them, nor for the browser.
    BrowserToolbarPreset* slot = MakeToolbar("", 1, 0);
    // Slot index 1 with no buttons at all: the same lack that makes slot 0 throw is accepted here.
    EXPECT_NO_THROW(slot->InitAfterBuild());
    EXPECT_NO_THROW(slot->InitAfterAllGUILoaded(&mView.View()));
    EXPECT_EQ(slot->GetPresetBrowser(), nullptr);
    EXPECT_EQ(slot->GetSlotIndex(), 1u);

    // The main toolbar needs the browser.
    BrowserToolbarPreset* main = MakeToolbar("", 0, std::size(kToolbarButtons));
    main->InitAfterBuild();
    // A root without children, so the search for the browser must come back empty.
    DeclarativeUI::SmartComponent lonely("root");
    // A missing browser is a std::runtime_error, while a missing button above is caught as a
    // CException.
    EXPECT_THROW(main->InitAfterAllGUILoaded(&lonely), std::runtime_error);
}

// Every icon path is checked, zoom before settings, and the first undefined one named; with all
// defined each drawable lands in its own place.
TEST_F(BrowserToolbar, MenuIconsComeFromTheirPredefinedImages)
{
    // The image manager is a singleton shared with later tests, which is why each path blanked
    // below has to be put back.
    CorvaneImageManager& images = *CorvaneImageManager::getInstance();
    for (const auto& [id, icon] : kToolbarIconIds)
    {
        SCOPED_TRACE(id);
        EXPECT_NE(mToolbar->GetMenuIcons()[icon], nullptr);
        // Comparing with the drawable of the id's own path catches two swapped icons, which the
        // null check alone would let through.
        EXPECT_EQ(mToolbar->GetMenuIcons()[icon], images.GetDrawable(images.PredefinedImagePath(id)));
    }

    struct SCase
    {
        // Ids whose paths are blanked together. Rows with several ids prove the order of the
        // checks: {4} alone reports import, but {4, 3} reports export, so 3 is checked before 4.
        // Likewise {8} reports settings and {8, 9} reports zoom.
        std::vector<int> mUndefined;
        const char* mMessage;
    };
    const SCase cases[] = {
        {{6, 7, 3, 4, 5, 8, 9}, "save_icon_path is undefined"},
        {{7}, "save_as_icon_path is undefined"},
        {{4, 3}, "export_icon_path is undefined"},
        {{4}, "import_icon_path is undefined"},
        {{5, 9}, "info_icon_path is undefined"},
        {{8, 9}, "zoom_icon_path is undefined"},
        {{8}, "settings_icon_path is undefined"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mMessage);
        std::map<int, std::string> kept;
        for (int id : test.mUndefined)
        {
            // The old path must be read before it is blanked, as the loop at the end of the case
            // restores from this map.
            kept[id] = images.PredefinedImagePath(id);
            images.SetPredefinedImagePath(id, "");
        }
        // A new toolbar is needed for each case because the icons are looked up while
        // InitAfterBuild runs.
        BrowserToolbarPreset* toolbar = MakeToolbar("", 0, std::size(kToolbarButtons));
        try
        {
            toolbar->InitAfterBuild();
            // ADD_FAILURE lets the case go on, where FAIL would return at once and leave the
            // shared image paths blank.
            ADD_FAILURE() << "built without the icon";
        }
        catch (const CException& e)
        {
            // rfind with position 0 can only match at the start, so a result of 0 means that the
            // message begins with the expected text.
            EXPECT_EQ(std::string(e.what()).rfind(test.mMessage, 0), 0u) << e.what();
        }
        for (const auto& [id, path] : kept)
            images.SetPredefinedImagePath(id, path);
    }
}

TEST_F(BrowserToolbar, TypeButtonCaptionFollowsTheFilters)
{
    // An empty pointer serves as the panels' controller, so they act as plain holders of a
    // selection that the test sets by hand.
    std::unique_ptr<PresetBrowserController> none;
    test::FakeFilterPanel packs(none, "Packs", "pi.pack"), types(none, "Types", "pi.type"),
        characteristics(none, "Characteristics", ""), variations(none, "Variations", ""), synth(none, "Variations", "");
    test::FakePlaylistPanel playlists;
    mController->SetFilterPanels(&packs, &types, &characteristics, &variations, &synth);
    mController->SetPlaylistsPanel(&playlists);
    // The playlist needs a stored name under number 3, because the last case expects that name as
    // the caption.
    mController->SavePlaylist("Live", 3);
    struct SCase
    {
        std::set<std::string> mTypes;
        std::set<std::string> mPacks;
        // -1 stands for no selected playlist.
        std::int32_t mPlaylist;
        const char* mCaption;
    };
    // One type and nothing else gives the type's own name, while a second type or an added pack
    // gives FILTER. In the last row a selected playlist wins over the type: Bass with playlist 3
    // shows Live.
    const SCase cases[] = {
        {{}, {}, -1, "ALL TYPES"},          {{"Bass"}, {}, -1, "Bass"},     {{"Bass", "Lead"}, {}, -1, "FILTER"},
        {{"Bass"}, {"Pads"}, -1, "FILTER"}, {{"Bass"}, {}, 3, "Live"},
    };
    for (const SCase& c : cases)
    {
        types.mSelected = c.mTypes;
        packs.mSelected = c.mPacks;
        playlists.mSelectedPlaylist = c.mPlaylist;
        // The selections were written straight into the fakes, so the toolbar has to be told to
        // work out its caption again.
        mToolbar->OnResultListChanged();
        EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), c.mCaption);
    }
    // The panels are locals of this test, so the controller must let go of them before they are
    // destroyed. The rig's browser is then set again for the tear-down, and the playlists panel is
    // cleared by its own call.
    mController->DetachPanels();
    mController->SetPresetBrowser(mBrowser);
    mController->SetPlaylistsPanel(nullptr);
}

TEST_F(BrowserToolbar, NextAndPreviousStepWithoutWrappingAndReloadOnlyTheLast)
{
    struct SStep
    {
        bool mNext;
        // The button value handed to the step: 1.0 steps, while 0.0 leaves the selection alone, as
        // the fifth step shows by staying on Coral.
        double mValue;
        const char* mCurrent;
    };
    // Nothing current yet: the first step lands on row 0.
    const SStep steps[] = {{true, 1.0, "Amber"}, {true, 1.0, "Blue"},     {true, 1.0, "Coral"},
                           {true, 1.0, "Coral"}, {false, 0.0, "Coral"},   {false, 1.0, "Blue"},
                           {false, 1.0, "Amber"}, {false, 1.0, "Amber"}, {true, 1.0, "Blue"}};
    for (const SStep& step : steps)
    {
        step.mNext ? mToolbar->LoadNextPreset(step.mValue) : mToolbar->LoadPreviousPreset(step.mValue);
        EXPECT_EQ(CurrentName(), step.mCurrent);
        EXPECT_EQ(mToolbar->GetPresetButton()->GetText(), step.mCurrent);
    }
    // After nine calls the reload is still waiting and nothing has been loaded, so stepping by
    // itself does not touch the preset loader.
    EXPECT_TRUE(mToolbar->IsReloadArmed());
    EXPECT_TRUE(mManager.mLoads.empty());
    // Firing the timer by hand loads just the preset where the stepping ended. Amber and Coral
    // were passed on the way and never reach the manager.
    mToolbar->timerCallback();
    EXPECT_FALSE(mToolbar->IsReloadArmed());
    EXPECT_EQ(mManager.LoadedNames(), std::vector<std::string>{"Blue"});
    EXPECT_EQ(mManager.GetPresetLoader().GetLastMainPath(), mPaths.at("Blue"));

    // Off the list: the step starts at row 0.
    mController->filterPresetList("Coral", Args{});
    // Blue is still current but the filter has removed it, so there is no row to count from and
    // Next lands on Coral in row 0.
    Click("Toolbar_Preset_Next");
    EXPECT_EQ(CurrentName(), "Coral");

    // An empty list, or an open save pop-up: nothing.
    mController->filterPresetList("Nothing", Args{});
    // Uses up the reload armed by the click above. Without this the check for an unarmed reload
    // below would fail on that older step.
    mToolbar->timerCallback();
    mManager.mLoads.clear();
    mToolbar->LoadNextPreset(1.0);
    EXPECT_FALSE(mToolbar->IsReloadArmed());
    mController->filterPresetList("", Args{});
    // The list is full again here, so the refusal to step can only come from the visible pop-up.
    mSavePopup->setVisible(true);
    mToolbar->LoadPreviousPreset(1.0);
    EXPECT_FALSE(mToolbar->IsReloadArmed());
    EXPECT_TRUE(mManager.mLoads.empty());
}

// A crafted index row naming a preset the user keeps in Documents under another file name: a plain
// Next selects it, and neither loads nor rewrites that file.
TEST_F(BrowserToolbar, NextOverARowNamingAFileOutsideThePresetsFolderRewritesNothing)
{
    // The canonical form resolves symbolic links in the home path, so the path stored in the index
    // is the file's real one.
    const fs::path documents = fs::weakly_canonical(std::getenv("HOME")) / "Documents";
    fs::create_directories(documents);
    const fs::path copy = documents / "Warm Take (copy)";
    {
        PresetData preset;
        preset.mId = mIds.at("Blue");
        // The name inside the file differs from the file name, so a load that brought the two into
        // line would show up as a change on disk.
        preset.mId.mName = "Warm Take";
        ASSERT_TRUE(WritePresetFile(copy.string(), preset));
    }
    const std::string bytes = test::ReadFile(copy.string());
    // Only the path of the row changes. Its name stays Blue, so the list looks as before while the
    // row points into Documents.
    mController->GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE name = 'Blue'", {copy.string()});
    // Filtering again makes the list read the changed row.
    mController->filterPresetList("", Args{});
    mToolbar->LoadNextPreset(1.0);
    // Two steps are needed: the first goes from no selection to Amber, the second to Blue.
    mToolbar->LoadNextPreset(1.0);
    ASSERT_EQ(CurrentName(), "Blue");
    // The timer is where a pending load would happen, so it has to be fired before the empty load
    // list means anything.
    mToolbar->timerCallback();
    EXPECT_TRUE(mManager.mLoads.empty());
    EXPECT_EQ(test::ReadFile(copy.string()), bytes);
}

TEST_F(BrowserToolbar, StepsInAPlaylistPassItsEmptyPlaces)
{
    // The playlist gets Coral at place 0 and Amber at place 2, with place 1 left empty between
    // them.
    mController->SavePlaylist("Live", 3);
    mController->AddPresetToPlaylist(mPaths.at("Coral"), 3, 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 3, 2);
    mController->ShowPlaylist(3);
    mBrowser->SelectPreset(mIds.at("Coral"), mPaths.at("Coral"));
    mToolbar->LoadNextPreset(1.0);
    EXPECT_EQ(CurrentName(), "Amber");
    // The empty place keeps its row: Amber is found in row 2 and not in row 1.
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{2});
    mToolbar->LoadPreviousPreset(1.0);
    EXPECT_EQ(CurrentName(), "Coral");
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{0});
    // The pending reload follows the latest step and replaces the path of Amber from the step
    // before.
    EXPECT_EQ(mToolbar->GetReloadPath(), mPaths.at("Coral"));
}

// An index whose SQLite library is no library: the main toolbar says so once it finds its
// pop-ups, and only when it is shown.
TEST_F(BrowserToolbar, AnUnusableIndexIsReportedWhenTheToolbarIsShown)
{
    // A text file under the library's name: it can be found, but loading it as a library fails.
    const std::string notALibrary = mTree.Root() + "/libsqlite3.so";
    std::ofstream(notALibrary) << "not a library";
    ::setenv(SqliteLibrary::kOverrideVariable, notALibrary.c_str(), 1);
    // A separate manager, so that the broken index stays apart from the rig's working one.
    test::RecordingManager broken;
    broken.SetPresetBrowserController(
        broken.CreatePresetBrowserController(mTree.Root() + "/broken.db3", {mTree.Product()}));
    // The override must stay set until the controller has finished its update, so the test waits
    // here before the variable is removed again.
    ASSERT_TRUE(PumpMessagesUntil([&] { return !broken.GetPresetBrowserController().IsUpdatePending(); }));
    ::unsetenv(SqliteLibrary::kOverrideVariable);
    ASSERT_FALSE(broken.GetPresetBrowserController().GetModel().GetDatabase().IsUsable());

    // The hidden toolbar comes first, then the shown one, each with its own toolbar object and a
    // closed pop-up.
    for (bool shown : {false, true})
    {
        SCOPED_TRACE(shown);
        mPopup->CloseComponent(std::string());
        // It finds this view's browser and pop-ups; only its own index matters here.
        testsupport::gui::XmlSnippet xml("<browser_toolbar_preset/>");
        // Built by hand so that it gets the broken manager. Its buttons must be added before
        // InitAfterBuild, which throws when one is missing.
        BrowserToolbarPreset* toolbar =
            BrowserToolbarPreset::Create(xml.Root(), "Broken", broken, DeclarativeUI::SShared());
        for (const char* button : kToolbarButtons)
            toolbar->AddSmartChild(new Button(button, true));
        mView.View().AddSmartChild(toolbar);
        // Visibility is set before the pop-ups are found, because that is the moment when the
        // report is made or skipped.
        toolbar->setVisible(shown);
        toolbar->InitAfterBuild();
        toolbar->InitAfterAllGUILoaded(&mView.View());
        EXPECT_EQ(PopupMessage(), shown ? "Some critical files are corrupted. Please reinstall your plugin." : "");
        // Releasing the child hands ownership back to the test, which must then delete the toolbar
        // while the manager it refers to still exists.
        ASSERT_TRUE(mView.View().ReleaseSmartChild(toolbar));
        delete toolbar;
    }
}

TEST_F(BrowserToolbar, UnloadableFilesShowTheirMessageOnlyWhenVisible)
{
    // A user preset written with version 99.0, higher than the version under test, so it exists
    // but is refused.
    const std::string newer = Add(false, "Future", "99.0");
    const std::pair<std::string, std::string> cases[] = {
        {mTree.Root() + "/missing", "The preset can't be found."},
        {newer, "This preset can't be opened in this version of Tolva-Pre.\nPlease update to the latest version."},
    };
    for (const auto& [path, message] : cases)
    {
        // Closes the message of the previous case, so that a stale text cannot satisfy the check.
        mPopup->CloseComponent(std::string());
        mToolbar->LoadPresetFromPath(0, path, true);
        EXPECT_EQ(PopupMessage(), message);
        EXPECT_EQ(mPopup->GetTitle()->GetText(), "Error");
    }
    mPopup->CloseComponent(std::string());
    mToolbar->setVisible(false);
    // The same file that raised a message above now stays silent, as the toolbar is hidden. It is
    // still not loaded.
    mToolbar->LoadPresetFromPath(0, newer, true);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(mManager.mLoads.empty());
}

TEST_F(BrowserToolbar, HandedOverFilesLoadAtOnceFromInsideThePresetsRootOnly)
{
    const fs::path root = fs::weakly_canonical(PresetUtils::GetPresetsFolder());
    // This test writes into the presets folder, so it stops before the first write unless that
    // folder lies under the HOME the test runs with.
    ASSERT_EQ(root.string().rfind(fs::weakly_canonical(std::getenv("HOME")).string(), 0), 0u) << "inside the test's home";
    const fs::path bank = root / "Tolva-Pre" / "User" / "Rel";
    fs::create_directories(bank);
    fs::copy_file(mPaths.at("Amber"), bank / "Amber");
    // A valid preset lying directly in the root. It proves below that being inside the root is not
    // enough: the file must also sit in the product and bank folders.
    fs::copy_file(mPaths.at("Amber"), root / "Amber");
    // A sibling of the root holding a real preset. The relative paths below do reach it, for
    // example four steps up from Rel and then into Outside, so they are refused for their place
    // and not because the file is missing.
    const fs::path outside = root.parent_path() / "Outside";
    fs::create_directories(outside);
    fs::copy_file(mPaths.at("Blue"), outside / "Blue");

    mToolbar->NewPresetToLoad("Tolva-Pre/User/Rel/Amber", 0);
    mToolbar->NewPresetToLoad("/Tolva-Pre/User/Rel/Amber", 0);
    // Both spellings, with and without the leading slash, load the same file, and no timer had to
    // be fired for it.
    EXPECT_EQ(mManager.LoadedNames(), (std::vector<std::string>{"Amber", "Amber"}));
    // Outside, or no preset of the layout (the root's own files and folders).
    for (const std::string& hostile :
         {std::string("../Outside/Blue"), std::string("Tolva-Pre/User/Rel/../../../../Outside/Blue"), std::string(".."),
          std::string("../../../../../../tmp"), std::string("Amber"), std::string("Tolva-Pre/User"),
          (outside / "Blue").string(), (bank / ".." / ".." / ".." / ".." / "Outside" / "Blue").string()})
        mToolbar->NewPresetToLoad(hostile, 0);
    EXPECT_EQ(mManager.mLoads.size(), 2u);
    // A refused path is dropped silently, unlike the unloadable files given to LoadPresetFromPath.
    EXPECT_FALSE(mPopup->isVisible());

    // Not while the information panel edits a preset.
    mManager.SetInfoEditing(true);
    mToolbar->NewPresetToLoad(mPaths.at("Coral"), 0);
    EXPECT_EQ(mManager.mLoads.size(), 2u);
    mManager.SetInfoEditing(false);
    // The same absolute path is accepted once editing has ended, so the refusal above was due to
    // the editing alone.
    mToolbar->NewPresetToLoad(mPaths.at("Coral"), 0);
    EXPECT_EQ(mManager.LoadedNames().back(), "Coral");
}

TEST_F(BrowserToolbar, ResultListSkipsUnnamedRowsAndOffersDeleteWithRowsOnly)
{
    mController->SavePlaylist("Live", 3);
    mController->AddPresetToPlaylist(mPaths.at("Coral"), 3, 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 3, 2);
    mController->ShowPlaylist(3);
    Click("Toolbar_Preset_Preset");
    ASSERT_EQ(mPresenter->mShown, 1);
    // An entry's id is its row plus one, as 0 means dismissed. Coral in row 0 gets 1 and Amber in
    // row 2 gets 3, while id 2 of the empty place is left out and not given to the next entry.
    EXPECT_EQ(mPresenter->Menu(), "1:Coral 3:Amber | -1:Delete current");
    EXPECT_EQ(mPresenter->mTarget, mToolbar->GetPresetButton());
    EXPECT_TRUE(mToolbar->GetPresetButton()->GetToggleState());
    mPresenter->Pick(3);
    EXPECT_FALSE(mToolbar->GetPresetButton()->GetToggleState());
    EXPECT_EQ(CurrentName(), "Amber");

    Click("Toolbar_Preset_Preset");
    // The plus sign marks the ticked entry, here the preset picked just before.
    EXPECT_EQ(mPresenter->Menu(), "1:Coral 3:Amber+ | -1:Delete current");
    mPresenter->Pick(0);

    // No rows: no deletion offered; no inline deletion: neither.
    mController->filterPresetList("Nothing", Args{});
    Click("Toolbar_Preset_Preset");
    EXPECT_EQ(mPresenter->Menu(), "");
    mPresenter->Pick(0);
    // Made without the inline-delete attribute, so its menu has no deletion entry even when there
    // are rows.
    BrowserToolbarPreset* plain = MakeToolbar("", 0, std::size(kToolbarButtons));
    plain->InitAfterBuild();
    plain->InitAfterAllGUILoaded(&mView.View());
    mController->filterPresetList("", Args{});
    mBrowser->SelectPreset(mIds.at("Blue"), mPaths.at("Blue"));
    plain->onSmartComponentClicked(plain->GetPresetButton(), MakeMouseEvent(*plain->GetPresetButton(), {1, 1}));
    EXPECT_EQ(mPresenter->Menu(), "1:Amber 2:Blue+ 3:Coral");
}

TEST_F(BrowserToolbar, DeleteCurrentRefusesFactoryPresetsAndDeletesAUserTwinOnly)
{
    // A factory preset with the same name as the user's Blue; the rig keeps it under the key
    // "factory Blue".
    Add(true, "Blue");
    mBrowser->UpdateResults(true, false);
    // Opens the result menu and picks its deletion entry, so the tests below take the same way as
    // a user.
    const auto deleteCurrent = [&] {
        Click("Toolbar_Preset_Preset");
        mPresenter->Pick(BrowserToolbarPreset::kDeleteCurrentId);
    };

    Edit("factory Blue");
    deleteCurrent();
    EXPECT_EQ(PopupMessage(), "You are not allowed to delete the selected preset");
    ClickPopupButton(0);
    EXPECT_TRUE(fs::exists(mPaths.at("factory Blue")));

    Edit("Blue");
    deleteCurrent();
    EXPECT_EQ(PopupMessage(), "Are you sure you want to delete preset Blue?");
    // Button 1 declines and the file stays. Button 0, further down, confirms the same question and
    // the file goes.
    ClickPopupButton(1);
    EXPECT_TRUE(fs::exists(mPaths.at("Blue")));
    deleteCurrent();
    ClickPopupButton(0);
    EXPECT_FALSE(fs::exists(mPaths.at("Blue")));
    EXPECT_TRUE(fs::exists(mPaths.at("factory Blue")));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Amber", "Blue", "Coral"})) << "the factory Blue stays listed";
}

TEST_F(BrowserToolbar, SavingDirectlyThroughThePopupAndRefusals)
{
    // A user preset with name and pack is saved at once with the time of the save.
    Edit("Coral");
    // Taken before the save as a lower bound. The comparison allows equality because both calls
    // can fall into the same second.
    const auto before = static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
    mToolbar->Save(false, 0);
    ASSERT_EQ(mManager.mSaves.size(), 1u);
    EXPECT_EQ(mManager.mSaves[0].first.mId.mName, "Coral");
    EXPECT_GE(mManager.mSaves[0].first.mId.mTimeLastSave, before);
    EXPECT_FALSE(mSavePopup->isVisible());
    EXPECT_EQ(mList.GetSelectedRows(), std::vector<std::int32_t>{2}) << "the saved preset is selected";

    // A factory preset goes through the pop-up; its OK saves the identity typed there.
    PresetData factory;
    // Amber's identity with the factory flag forced on: enough to send Save to the pop-up without
    // a factory file on disk.
    factory.mId = mIds.at("Amber");
    factory.mId.mFactory = true;
    mManager.SetEdited(factory);
    mToolbar->Save(false, 0);
    EXPECT_TRUE(mSavePopup->isVisible());
    // Opening the pop-up must not save by itself, so the count is still that of the direct save.
    EXPECT_EQ(mManager.mSaves.size(), 1u);
    mSavePopup->GetNameEditor()->SetText("Amber 2");
    mSavePopup->GetAuthorEditor()->SetText("Ann");
    mSavePopup->OnOkClicked();
    ASSERT_EQ(mManager.mSaves.size(), 2u);
    EXPECT_EQ(mManager.mSaves[1].first.mId.mName, "Amber 2");

    // A slot toolbar has no pop-up: a factory preset is refused, not saved directly.
    BrowserToolbarPreset* slot = MakeToolbar("", 1, 0);
    slot->InitAfterAllGUILoaded(&mView.View());
    slot->Save(false, 0);
    EXPECT_EQ(mManager.mSaves.size(), 2u);

    // A part beyond the edited preset's children saves nothing.
    PresetData host;
    // An edited host preset with a single child, so part 3 has nothing to refer to.
    host.mId = mIds.at("Coral");
    host.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    host.mId.mMode = 1;
    host.mChildren = {mIds.at("Amber")};
    mManager.SetEdited(host);
    EXPECT_THROW(BrowserToolbarPreset::BuildPresetToSave(host.mId, host, 3, 1), std::out_of_range);
    // BuildPresetToSave throws for this part, but Save must end quietly: an exception leaving it
    // would fail the test here.
    mToolbar->Save(false, 3);
    EXPECT_EQ(mManager.mSaves.size(), 2u);
}

TEST_F(BrowserToolbar, CopyToTheOtherPartRemovesOnlyItsOwnFile)
{
    const fs::path folder = fs::path(PresetUtils::GetPresetsFolder()) / "tmp";
    fs::create_directories(folder);
    // A foreign file in the shared folder. The clean-up has to leave it alone, and with it the
    // folder.
    std::ofstream(folder / "other") << "someone else's";
    mToolbar->CopyToOtherPart(1);
    EXPECT_EQ(PopupMessage(), "Are you sure you want to copy the preset Part1 to the other part ?");
    ClickPopupButton(1);
    EXPECT_FALSE(fs::exists(folder / "Part1"));
    EXPECT_TRUE(fs::exists(folder / "other"));

    // With the foreign file gone, the next copy leaves nothing behind, so the folder itself can be
    // removed as well.
    fs::remove(folder / "other");
    mToolbar->CopyToOtherPart(2);
    ClickPopupButton(1);
    EXPECT_FALSE(fs::exists(folder)) << "an empty folder goes";
}

TEST_F(BrowserToolbar, DestroyedWithAMenuPendingTheReloadArmedOrAQuestionOpen)
{
    Edit("Blue");
    // The inline-delete attribute adds the deletion entry that is picked below to open the
    // question.
    BrowserToolbarPreset* doomed = MakeToolbar("inline-delete='1'", 0, std::size(kToolbarButtons));
    doomed->InitAfterBuild();
    doomed->InitAfterAllGUILoaded(&mView.View());
    doomed->LoadNextPreset(1.0);
    doomed->onSmartComponentClicked(doomed->GetPresetButton(), MakeMouseEvent(*doomed->GetPresetButton(), {1, 1}));
    mPresenter->Pick(BrowserToolbarPreset::kDeleteCurrentId);
    ASSERT_TRUE(mPopup->isVisible());
    // Opens a second menu after the question, so that a menu, an armed reload and a question are
    // pending at the same time.
    doomed->onSmartComponentClicked(doomed->GetPresetButton(), MakeMouseEvent(*doomed->GetPresetButton(), {1, 1}));
    // The menu's callback is moved out so that it can still be called after its toolbar is gone.
    std::function<void(int)> answer = std::move(mPresenter->mOnResult);
    ASSERT_TRUE(mView.View().ReleaseSmartChild(doomed));
    delete doomed;

    // A late menu answer must notice that the toolbar no longer exists and do nothing; touching it
    // would be a use of freed memory.
    answer(1);
    ClickPopupButton(0);
    EXPECT_TRUE(fs::exists(mPaths.at("Blue"))) << "the question died with its toolbar";
    // The condition is never true, so messages are pumped for twice the reload delay. A timer that
    // outlived the toolbar would fire within that time and record a load.
    PumpMessagesUntil([] { return false; }, BrowserToolbarPreset::kReloadDelayMs * 2);
    EXPECT_TRUE(mManager.mLoads.empty());
}

TEST_F(BrowserToolbar, TypeMenuChoicesSetTheFiltersAndArmTheReload)
{
    // The type menu works on the packs and types panels, and the rig's controller has none until
    // this call.
    AttachPanels();
    Click("Toolbar_Preset_Type");
    ASSERT_EQ(mPresenter->mShown, 1);
    EXPECT_TRUE(mToolbar->GetTypeButton()->GetToggleState());
    const PresetPopupMenu& menu = mToolbar->GetTypeMenu();
    // The menu counts its entries from 0 but its ids start at 1, as 0 means dismissed, hence the
    // added one.
    const int allTypesFirst = static_cast<int>(menu.GetAllTypesFirst()) + 1;
    // The first id after the block of all presets, which is the first preset in the first type's
    // sub-menu.
    const int afterAllTypes = allTypesFirst + static_cast<int>(menu.GetAllTypesCount());
    // A filter set beforehand, so that the check below can show that a choice under all types
    // clears it.
    mTypesPanel.mSelected = {"Bass"};
    // One past the first preset of the block, so the second one, Blue.
    mPresenter->Pick(allTypesFirst + 1);
    EXPECT_FALSE(mToolbar->GetTypeButton()->GetToggleState());
    EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), "ALL TYPES");
    EXPECT_TRUE(mTypesPanel.mSelected.empty());
    EXPECT_EQ(CurrentName(), "Blue");
    EXPECT_EQ(mToolbar->GetReloadPath(), mPaths.at("Blue"));
    EXPECT_TRUE(mToolbar->IsReloadArmed());

    // A preset of a type's sub-menu: that type becomes the only type filter.
    Click("Toolbar_Preset_Type");
    mPresenter->Pick(afterAllTypes);
    EXPECT_EQ(mTypesPanel.mSelected, std::set<std::string>{"Standard"});
    EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), "Standard");
    EXPECT_EQ(mToolbar->GetReloadPath(), mPaths.at("Amber"));

    // Dismissed: nothing changes.
    Click("Toolbar_Preset_Type");
    mPresenter->Pick(0);
    EXPECT_EQ(mToolbar->GetReloadPath(), mPaths.at("Amber"));
}

TEST_F(BrowserToolbar, SimpleToolbarFiltersByOnePackOrOneType)
{
    // A fourth preset with its own pack and type, so that packs and types each offer two choices.
    // The apostrophe in the pack name also puts quoting in the filter to the test.
    const std::string path = PresetBrowserController::GetCanonicalPath(mTree.Write(
        mTree.Product(), false, "Bob's", "Dusk", 1600000000, [](PresetDataId& ioId) { ioId.mType = "Bass"; }));
    PresetDataId id;
    ASSERT_TRUE(ReadPresetIdFromFile(path, id));
    // The file was added after the index was built, so it is entered by hand, with the same time
    // value it was written with.
    ASSERT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
    AttachPanels();
    auto* simple = MakeToolbar<SimpleBrowserToolbarPreset>("", 0, std::size(kToolbarButtons));
    simple->InitAfterBuild();
    simple->InitAfterAllGUILoaded(&mView.View());

    struct SChoice
    {
        int mItem;
        // The menu as it looks before this pick, so its tick shows the choice of the row above.
        const char* mMenuBefore;
        std::set<std::string> mPacks;
        std::set<std::string> mTypes;
        // The filter kind after the pick: 0 for everything, 1 for a pack, 2 for a type.
        int mKind;
        std::vector<std::string> mRows;
    };
    // Ids run on through the groups: 1 is ALL, 2 and 3 are packs, 4 and 5 are types. Picking 2
    // leaves only Dusk; picking 5 then drops the pack and shows the three Standard presets;
    // picking 1 clears both and lists four.
    const SChoice choices[] = {
        {2, "1:ALL+ | [Banks 2:Bob's 3:Pads] [Types 4:Bass 5:Standard]", {"Bob's"}, {}, 1, {"Dusk"}},
        {5, "1:ALL | [Banks 2:Bob's+ 3:Pads] [Types 4:Bass 5:Standard]", {}, {"Standard"}, 2,
         {"Amber", "Blue", "Coral"}},
        {1, "1:ALL | [Banks 2:Bob's 3:Pads] [Types 4:Bass 5:Standard+]", {}, {}, 0,
         {"Amber", "Blue", "Coral", "Dusk"}},
    };
    for (const SChoice& choice : choices)
    {
        SCOPED_TRACE(choice.mItem);
        Click("Toolbar_Preset_Type", simple);
        EXPECT_EQ(mPresenter->Menu(), choice.mMenuBefore);
        EXPECT_EQ(mPresenter->mMaximumColumns, 5);
        mPresenter->Pick(choice.mItem);
        EXPECT_EQ(mPacksPanel.mSelected, choice.mPacks);
        EXPECT_EQ(mTypesPanel.mSelected, choice.mTypes);
        EXPECT_EQ(simple->GetFilterKind(), choice.mKind);
        EXPECT_EQ(Rows(), choice.mRows);
        EXPECT_FALSE(simple->GetTypeButton()->GetToggleState());
    }

    // With no pack and no type left, "ALL" is ticked whatever was chosen last.
    Click("Toolbar_Preset_Type", simple);
    mPresenter->Pick(2);
    // Makes sure a pack was the last choice, or the tick on ALL below would prove nothing.
    ASSERT_EQ(simple->GetFilterKind(), 1);
    // Deletes the four presets one by one, which empties both the pack and the type group of the
    // menu.
    for (const std::string& gone : {mPaths.at("Amber"), mPaths.at("Blue"), mPaths.at("Coral"), path})
        ASSERT_TRUE(mController->DeletePresetByPath(gone)) << gone;
    Click("Toolbar_Preset_Type", simple);
    EXPECT_EQ(mPresenter->Menu(), "1:ALL+ | [Banks- ] [Types- ]");
    mPresenter->Pick(0);

    // Without the packs or types panel there is no menu.
    const int shown = mPresenter->mShown;
    // Only the packs panel is missing here, which is already enough to keep the menu from opening.
    mController->SetFilterPanels(nullptr, &mTypesPanel, nullptr, nullptr, nullptr);
    Click("Toolbar_Preset_Type", simple);
    EXPECT_EQ(mPresenter->mShown, shown);
}

} // namespace BrowserToolbarPreset_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
