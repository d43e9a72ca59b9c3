// The preset toolbar's settings menu on a real controller over a temporary preset tree: the menu
// built from its inputs, each item's action, the file choosers' requests, import and export read
// back with the archive reader. Menus and file choosers are answered by recording presenters, the
// clock is fixed.
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/Preset/PresetExchange.h"
#include "jucecorvanelib/src/widgets/general/ButtonControlled.h"
#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "jucecorvanelib/tests/Preset/RunningProduct.h"
#include "jucecorvanelib/tests/widgets/browser/BrowserToolbarRig.h"
#include "ziptool/src/ZipFile.h"
#include "tests/support/gui/RecordingChooser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace BrowserToolbarSettingsMenu_test {

namespace fs = std::filesystem;
using testsupport::gui::RecordingChooser;
using testsupport::gui::SignalRecorder;
using DeclarativeUI::InMemoryParameterTable;

// Adds what the settings menu needs: a chooser that records its requests, a clock that stands
// still, a start folder and a parameter wrapper for imports. A test opens the menu, picks an id
// through mPresenter and, where the item asks for a file, answers through mChooser; an empty
// juce::File plays the user's cancel.
class ToolbarSettingsMenu : public ::testing::Test, protected test::BrowserToolbarRig
{
protected:
    void SetUp() override
    {
        // A fatal assertion leaves only the function it stands in, so without this wrapper a
        // failed BuildRig would go on to the lines below with mToolbar still null.
        ASSERT_NO_FATAL_FAILURE(BuildRig());
        mToolbar->SetChooserPresenter(mChooser);
        // The clock reads mNow at each call, so a test can move the time after the menu has been
        // opened.
        mToolbar->SetClock([this] { return mNow; });
        mToolbar->SetLastFolder(juce::File(mFolder.Path()));
        mManager.InstallParamWrapper();
        // The edited preset settles what the export items name, here "User/Pads/Amber" and the
        // bank "User/Pads".
        Edit("Amber");
    }
    void TearDown() override
    {
        // gtest runs TearDown even after a failed SetUp, in which case there may be no toolbar.
        if (mToolbar)
            mToolbar->SetUIBuilder(nullptr);
        // The builder was made over mSizingView, so it goes first, and only after the toolbar has
        // let go of it.
        mSizing.reset();
        mSizingView.reset();
    }

    // A builder with the resolutions 50%, 75% and 100% (the current one), with or without the
    // size parameter, given to the toolbar.
    void GiveResolutions(bool inSizeParameter)
    {
        // Called through ASSERT_NO_FATAL_FAILURE, since the assertion on BuildUI ends only this
        // method.
        mSizingView = std::make_unique<DeclarativeUI::SmartComponent>("SizingView");
        mSizing = std::make_unique<BasicUIBuilder>(mSizingView.get(), 0);
        if (inSizeParameter)
        {
            InMemoryParameterTable::SParameter size;
            size.mId = kSizeId;
            size.mName = "GUI size";
            size.mItems = {"50%", "75%", "100%"};
            // The value is normalised over the items: with three of them, 0 is "50%", 0.5 is "75%"
            // and 1 is "100%", so the parameter starts at the resolution selected below.
            size.mValue = 1.0f;
            mSizing->GetParameterTable().AddParameter(size);
        }
        const std::string path = mResources / "gui/Main_gui.xml";
        fs::create_directories(fs::path(path).parent_path());
        // The param='5' in the constant has to equal kSizeId, which ties the constant to the
        // parameter added above. The unnamed stream closes at the end of the statement, so BuildUI
        // reads a complete file.
        std::ofstream(path) << "<rootnode><constants>"
                            << (inSizeParameter ? "<string name='__SIZE__' param='5'/>" : "")
                            << "</constants><resolutions><r name='50%' w='300' h='200'/>"
                               "<r name='75%' w='450' h='300'/><r name='100%' w='600' h='400'/></resolutions>"
                               "<components x='0' y='0' w='10' h='10'/></rootnode>";
        ASSERT_TRUE(mSizing->BuildUI(path, "", false));
        // This makes 100% the ticked entry of the resize submenu, shown as "203:100%+" in the menu
        // text.
        mSizing->SetResolution("100%");
        mToolbar->SetUIBuilder(mSizing.get());
    }
    // Opens the settings menu as a click on the toggled settings button does.
    void OpenMenu(BrowserToolbarPreset* inToolbar = nullptr)
    {
        BrowserToolbarPreset* toolbar = inToolbar ? inToolbar : mToolbar;
        // The state is set before the handler is called, so a test can tell from it whether the
        // toolbar switched the button off again once the menu was closed.
        dynamic_cast<Button*>(toolbar->GetDirectChild("Toolbar_Settings_Button"))->SetToggleState(true);
        Click("Toolbar_Settings_Button", toolbar);
    }
    // Plays one whole choice on the main toolbar. The id 0 is what a JUCE menu reports when it is
    // closed without a choice.
    void Choose(int inId)
    {
        OpenMenu();
        mPresenter->Pick(inId);
    }
    bool SettingsToggled() const
    {
        return dynamic_cast<Button*>(mToolbar->GetDirectChild("Toolbar_Settings_Button"))->GetToggleState();
    }
    std::string PopupTitle() const { return mPopup->isVisible() ? mPopup->GetTitle()->GetText() : std::string(); }
    // Writes a preset of the product and indexes it; answers its path.
    std::string Index(bool inFactory, const std::string& inPack, const std::string& inName)
    {
        // Unlike Add, this leaves mIds and mPaths alone, so the path answered is the test's only
        // handle on the preset, and the bank can be chosen freely.
        const std::string path = PresetBrowserController::GetCanonicalPath(
            mTree.Write(mTree.Product(), inFactory, inPack, inName, 1600000000));
        PresetDataId id;
        EXPECT_TRUE(ReadPresetIdFromFile(path, id));
        EXPECT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
        return path;
    }
    // Uses the library's free Import function and not the manager's, so an archive's content comes
    // back as plain data. A failed read is reported but still answers a vector, so callers assert
    // on the size before they index into it.
    static std::vector<PresetData> ReadArchive(const juce::File& inFile, SPlaylists& outPlaylists)
    {
        std::vector<PresetData> presets;
        EXPECT_TRUE(JuceCorvaneLib::Import(inFile.getFullPathName().toStdString(), presets, outPlaylists, {}, {}));
        return presets;
    }
    static std::vector<std::string> Names(const std::vector<PresetData>& inPresets)
    {
        std::vector<std::string> names;
        for (const PresetData& preset : inPresets)
            names.push_back(preset.mId.mName);
        return names;
    }

    // A main toolbar holding a Show-legacy button as a builder makes it, bound to its parameter and
    // in the state given, built up to InitAfterBuild; it goes before inLegacy, which made the button.
    void MakeLegacyToolbar(testsupport::gui::BuiltView& inLegacy, bool inOn, ButtonControlled*& outButton,
                           std::unique_ptr<BrowserToolbarPreset>& outToolbar)
    {
        InMemoryParameterTable::SParameter shown;
        shown.mId = 1;
        shown.mName = "Show legacy";
        // The parameter is added before Build, so that it is there when the button with param='1'
        // is created.
        inLegacy.Builder().GetParameterTable().AddParameter(shown);
        ASSERT_TRUE(
            inLegacy.Build("<buttoncontrolled title='Toolbar_Preset_ShowLegacy' param='1' x='0' y='0' w='20' h='20'/>"))
            << inLegacy.Error();
        outButton = inLegacy.Get<ButtonControlled>("Toolbar_Preset_ShowLegacy");
        ASSERT_NE(outButton, nullptr);
        auto* parent = dynamic_cast<DeclarativeUI::SmartComponent*>(outButton->getParentComponent());
        // The button is released from the view that made it before it gets the new toolbar as its
        // parent; otherwise two parents would hold it.
        ASSERT_TRUE(parent && parent->ReleaseSmartChild(outButton));
        // The state has to be set before InitAfterBuild, because a toolbar of the preset-hosting
        // product passes it on to the browser there.
        outButton->SetToggleState(inOn);
        testsupport::gui::XmlSnippet xml("<browser_toolbar_preset/>");
        // This toolbar belongs to the caller's unique_ptr and is not added to the rig's view.
        outToolbar.reset(BrowserToolbarPreset::Create(xml.Root(), "LegacyToolbar", mManager, DeclarativeUI::SShared()));
        for (const char* name : test::kToolbarButtons)
            outToolbar->AddSmartChild(new Button(name, true));
        outToolbar->AddSmartChild(outButton);
        outToolbar->SetMenuPresenter(mPresenter);
        outToolbar->InitAfterBuild();
    }

    static constexpr std::uint32_t kSizeId = 5;
    // Shared, because it is handed to several toolbars and has to outlive those that a test
    // destroys.
    std::shared_ptr<RecordingChooser> mChooser = std::make_shared<RecordingChooser>();
    // juce::Time counts months from 0, so the second argument means January; the final true asks
    // for local time.
    juce::Time mNow{2026, 0, 2, 3, 4, 5, 0, true};
    testsupport::TempDir mFolder;
    testsupport::TempDir mResources;
    // Declared before mSizing, so that the builder is destroyed first even without the resets in
    // TearDown.
    std::unique_ptr<DeclarativeUI::SmartComponent> mSizingView;
    std::unique_ptr<BasicUIBuilder> mSizing;
};

// The presenter writes the menu as text: "id:text" for an item, brackets around a submenu with its
// title first, "|" for a separator and "+" after a ticked item. Comparing the whole text also
// fixes the order and the ids.
TEST_F(ToolbarSettingsMenu, MenuFollowsItsInputs)
{
    // A factory bank makes the two cases differ: it is listed only in sound design mode, where it
    // follows the user bank "Pads" (65536) as 65537.
    Index(true, "Strings", "Violin");
    struct SCase
    {
        bool mSoundDesign;
        const char* mAttributes;
        bool mAudioSettings;
        const char* mMenu;
    };
    // The second case turns every input round: saving is labelled "(SD)", item 8 disappears with
    // show-playlist-io='0', and item 5 appears once the audio settings are enabled.
    const SCase cases[] = {
        {false, "", false,
         "1:Save 2:Save As... 3:Import... [Export 4:Export Preset... 8:Export All Playlists [Export Bank 65536:Pads]] "
         "| [Resize Window 201:50% 202:75% 203:100%+] 6:About |"},
        {true, "show-playlist-io='0'", true,
         "1:Save (SD) 2:Save As... 3:Import... [Export 4:Export Preset... [Export Bank 65536:Pads 65537:Strings]] "
         "| [Resize Window 201:50% 202:75% 203:100%+] 5:Audio Settings 6:About |"},
    };
    ASSERT_NO_FATAL_FAILURE(GiveResolutions(false));
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mMenu);
        mManager.mSoundDesign = c.mSoundDesign;
        // Each case needs a toolbar of its own, since the attributes are given when it is created.
        auto* toolbar = MakeToolbar(c.mAttributes, 0, std::size(test::kToolbarButtons));
        toolbar->InitAfterBuild();
        toolbar->InitAfterAllGUILoaded(&mView.View());
        toolbar->SetUIBuilder(mSizing.get());
        // The slot takes an int, so the flag goes in as 1 or 0.
        ASSERT_TRUE(toolbar->CallSlot<void(int)>("SetAudioSettingsEnabled", c.mAudioSettings ? 1 : 0));
        OpenMenu(toolbar);
        EXPECT_EQ(mPresenter->Menu(), c.mMenu);
        EXPECT_EQ(mPresenter->mTarget, toolbar->GetDirectChild("Toolbar_Settings_Button"));
        // Closes the menu without a choice, so that no callback is left open when the next case
        // starts.
        mPresenter->Pick(0);
        // The toolbar stays in the view until after TearDown has destroyed the builder, so it has
        // to drop the pointer here; TearDown does this for mToolbar alone.
        toolbar->SetUIBuilder(nullptr);
    }
}

TEST_F(ToolbarSettingsMenu, MenuItemsCarryTheirIconsAndTheButtonIsOnOnlyWhileItShows)
{
    ASSERT_NO_FATAL_FAILURE(GiveResolutions(false));
    OpenMenu();
    EXPECT_TRUE(SettingsToggled());
    std::vector<std::string> withIcon;
    // The second argument makes the iterator go into submenus, which is why "Export Preset..." and
    // "Export Bank" turn up after "Export". The bank "Pads" and the three resolutions carry no
    // icon and are missing from the list.
    for (juce::PopupMenu::MenuItemIterator it(mPresenter->mMenu, true); it.next();)
        if (it.getItem().image)
            withIcon.push_back(it.getItem().text.toStdString());
    EXPECT_EQ(withIcon, (std::vector<std::string>{"Save", "Save As...", "Import...", "Export", "Export Preset...",
                                                  "Export All Playlists", "Export Bank", "Resize Window", "About"}));
    // Closing the menu without a choice has to switch the button off too, not only choosing an
    // item.
    mPresenter->Pick(0);
    EXPECT_FALSE(SettingsToggled());
}

// Runs through the ids one at a time and checks all the outlets together: the signals sent, the
// chooser requests made and the pop-up. An item that reached a neighbour's action would show in
// one of them.
TEST_F(ToolbarSettingsMenu, EachItemReachesItsOwnActionAndStrayIdsDoNothing)
{
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*mToolbar, "Save"));
    for (const char* name : {"OpenAudioSettings", "OpenAbout"})
        ASSERT_TRUE(recorder.Listen<void()>(*mToolbar, name));
    struct SCase
    {
        int mId;
        std::string mSignal;
        std::string mChooserTitle;
    };
    // An empty signal and an empty title mean that nothing may happen. The ids 100 and 200 lie
    // between the plain items and the first resolution, 201, and kFirstBankItem + 1 is one past
    // "Pads", the only bank. Id 2 is left out because it opens the save pop-up, which is checked
    // after the loop.
    const SCase cases[] = {
        {0, "", ""},
        {1, "Save(1)", ""},
        {3, "", "Import Presets"},
        {4, "", "Export Preset User/Pads/Amber"},
        {5, "OpenAudioSettings()", ""},
        {6, "OpenAbout()", ""},
        {7, "", ""},
        {8, "", "Export All Playlists"},
        {100, "", ""},
        {200, "", ""},
        {BrowserToolbarPreset::kFirstBankItem, "", "Export Bank User/Pads"},
        {BrowserToolbarPreset::kFirstBankItem + 1, "", ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mId);
        // Both records are emptied before the choice, so that what is counted below belongs to
        // this case alone.
        recorder.Clear();
        mChooser->mRequests.clear();
        Choose(c.mId);
        EXPECT_FALSE(SettingsToggled());
        EXPECT_EQ(recorder.Events(), c.mSignal.empty() ? std::vector<std::string>{}
                                                       : std::vector<std::string>{c.mSignal});
        ASSERT_EQ(mChooser->mRequests.size(), c.mChooserTitle.empty() ? 0u : 1u);
        if (!c.mChooserTitle.empty())
        {
            EXPECT_EQ(mChooser->mRequests[0].mTitle, c.mChooserTitle);
        }
        // Cancels the chooser if one was opened, which has to close the waiting pop-up. Cases
        // without a chooser get the same call and must show no pop-up either.
        mChooser->Answer(juce::File());
        EXPECT_FALSE(mPopup->isVisible());
    }
    Choose(2);
    EXPECT_TRUE(mSavePopup->isVisible());
}

TEST_F(ToolbarSettingsMenu, WithManyBanksEveryBankAndResolutionReachesItsOwn)
{
    // With the rig's "Pads" this makes 151 banks. Their ids run from 65536 to 65536 + 150 = 65686,
    // well clear of the resolutions at 201 to 203, so a long bank list cannot run into another
    // group of ids.
    for (int i = 0; i < 150; ++i)
        Index(false, "Bank" + std::to_string(1000 + i), "P");
    ASSERT_NO_FATAL_FAILURE(GiveResolutions(false));
    OpenMenu();
    mPresenter->Pick(0);
    // The expected order is asked of the controller, for the instrument of the edited preset,
    // because a bank's item id is its position in that list.
    const std::vector<std::string> banks =
        mController->GetPackNames(PresetBrowserController::kUserPacks, PresetBrowserController::kAnyMode,
                                  static_cast<int>(mIds.at("Amber").mInstrumentId));
    ASSERT_EQ(banks.size(), 151u);
    for (std::size_t i = 0; i < banks.size(); ++i)
    {
        // Emptied in each round so that entry 0 below is the request of this bank.
        mChooser->mRequests.clear();
        Choose(BrowserToolbarPreset::kFirstBankItem + static_cast<int>(i));
        ASSERT_EQ(mChooser->mRequests.size(), 1u);
        EXPECT_EQ(mChooser->mRequests[0].mTitle, "Export Bank User/" + banks[i]);
        mChooser->Answer(juce::File());
    }
    for (const char* resolution : {"50%", "75%", "100%"})
    {
        mChooser->mRequests.clear();
        // The offset follows the order of the resolutions in the builder's XML: 0, 1 and 2 give
        // the ids 201, 202 and 203.
        Choose(BrowserToolbarPreset::kFirstResolutionItem +
               (std::string(resolution) == "50%" ? 0 : std::string(resolution) == "75%" ? 1 : 2));
        // A resolution id taken for a bank would open a chooser, so the absence of a request is
        // checked along with the new resolution.
        EXPECT_TRUE(mChooser->mRequests.empty());
        EXPECT_EQ(mSizing->GetCurrentResolution(), resolution);
    }
}

TEST_F(ToolbarSettingsMenu, ASizeChoiceIsWrittenToTheSizeParameterWithNotification)
{
    ASSERT_NO_FATAL_FAILURE(GiveResolutions(true));
    // Forgets any writes made while the builder was set up, so the one counted below comes from
    // the choice.
    mSizing->GetParameterTable().ClearRecords();
    Choose(BrowserToolbarPreset::kFirstResolutionItem + 1);
    const auto writes = mSizing->GetParameterTable().GetWritesOf(kSizeId);
    ASSERT_EQ(writes.size(), 1u);
    // The second of three items has index 1 out of 0 to 2, which normalises to 1 / 2 = 0.5.
    EXPECT_FLOAT_EQ(writes[0].mValue, 0.5f);
    EXPECT_TRUE(writes[0].mNotify);
}

TEST_F(ToolbarSettingsMenu, PatternsAndDefaultNamesTakeTheExtensionAndTheOpeningTime)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mExportPattern;
        const char* mImportPatterns;
    };
    // Without an extension the pattern is "*". The import adds "*.playlist" to its patterns unless
    // show-playlist-io='0' takes it away, while the preset export never offers it.
    const SCase cases[] = {{"", "*", "*;*.playlist"},
                           {"extension='tlv'", "*.tlv", "*.tlv;*.playlist"},
                           {"extension='tlv' show-playlist-io='0'", "*.tlv", "*.tlv"}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        auto* toolbar = MakeToolbar(c.mAttributes, 0, std::size(test::kToolbarButtons));
        toolbar->InitAfterBuild();
        toolbar->InitAfterAllGUILoaded(&mView.View());
        toolbar->SetChooserPresenter(mChooser);
        toolbar->SetClock([this] { return mNow; });
        toolbar->SetLastFolder(juce::File(mFolder.Path()));
        mChooser->mRequests.clear();
        // Id 3 is the import and 4 the preset export, so request 0 below is the opening chooser
        // and request 1 the saving one. Each is cancelled so that nothing is read or written.
        for (int id : {3, 4})
        {
            OpenMenu(toolbar);
            mPresenter->Pick(id);
            mChooser->Answer(juce::File());
        }
        ASSERT_EQ(mChooser->mRequests.size(), 2u);
        EXPECT_EQ(mChooser->mRequests[0].mKind, SFileChooserRequest::kOpen);
        EXPECT_EQ(mChooser->mRequests[0].mPatterns, c.mImportPatterns);
        // Both ways of asking start from the last folder; for the import the start is the folder
        // itself, without a file name.
        EXPECT_EQ(mChooser->mRequests[0].mStart, juce::File(mFolder.Path()));
        EXPECT_EQ(mChooser->mRequests[1].mKind, SFileChooserRequest::kSave);
        EXPECT_EQ(mChooser->mRequests[1].mPatterns, c.mExportPattern);
    }
    // The time stamp is the menu's opening, not the chooser's.
    const juce::Time opened = mNow;
    // The main toolbar is used from here on, with the same clock as the ones in the loop.
    OpenMenu();
    mNow = mNow + juce::RelativeTime::hours(5);
    mPresenter->Pick(8);
    // The two requests of the last case are still in the list, so the newest one is read from the
    // back.
    ASSERT_FALSE(mChooser->mRequests.empty());
    const std::string product = PresetUtils::GetProductName(static_cast<unsigned>(PresetUtils::GetCurrentInstrumentId()));
    EXPECT_EQ(mChooser->mRequests.back().mStart.getFileName().toStdString(),
              product + "_Playlists_" + opened.formatted("%Y-%m-%d_%H-%M-%S").toStdString() + ".playlist");
    EXPECT_EQ(mChooser->mRequests.back().mPatterns, "*.playlist");
    mChooser->Answer(juce::File());
}

// While a chooser is open the pop-up waits with its first button hidden, so the user has no button
// to close it with. A cancel therefore has to close it, for each of the four operations that ask
// for a file.
TEST_F(ToolbarSettingsMenu, ACancelledChooserClosesTheWaitingPopupAndKeepsTheFolder)
{
    for (int id : {3, 4, 8, BrowserToolbarPreset::kFirstBankItem})
    {
        SCOPED_TRACE(id);
        Choose(id);
        EXPECT_TRUE(mPopup->isVisible());
        EXPECT_FALSE(mPopup->GetButton(0)->isVisible());
        mChooser->Answer(juce::File());
        EXPECT_FALSE(mPopup->isVisible());
        // A cancelled chooser names no folder, so the remembered one must stay as SetUp left it.
        EXPECT_EQ(mToolbar->GetLastFolder(), juce::File(mFolder.Path()));
    }
}

TEST_F(ToolbarSettingsMenu, ImportOfAnArchiveSucceedsAndItsOkSignalsIt)
{
    // An archive of one preset, written by the manager's own export.
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("in/one.tlv");
    // The folder is created first, because an export does not create a missing one but fails.
    archive.getParentDirectory().createDirectory();
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(mPaths.at("Blue"), preset, false, false));
    ASSERT_TRUE(mManager.Export(archive.getFullPathName().toStdString(), {preset}, SPlaylists()));

    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void()>(*mToolbar, "ImportSuccessful"));
    Choose(3);
    mChooser->Answer(archive);
    EXPECT_EQ(PopupTitle(), "Import");
    // One's own export cannot overwrite its preset: where it went is said.
    EXPECT_EQ(PopupMessage(), "Presets imported successfully. The bank \"Pads\" already holds some of them, so they "
                              "are in a new bank, \"Pads_1\". Presets of these names are listed already, so they were "
                              "renamed: Blue is now Blue_1.");
    EXPECT_EQ(mToolbar->GetLastFolder(), archive.getParentDirectory());
    // The three presets of the rig and the imported copy.
    EXPECT_EQ(Rows().size(), 4u);
    ClickPopupButton(0);
    // The record is read after the click on OK, and its single entry shows that the signal was
    // sent once.
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ImportSuccessful()"});
}

TEST_F(ToolbarSettingsMenu, ImportThatAddsNothingIsAnError)
{
    const juce::File folder(mFolder.Path());
    const juce::File text = folder.getChildFile("notes.tlv");
    // Two ways of adding nothing: a file that is no archive at all, and a real archive written
    // with an empty list of presets.
    ASSERT_TRUE(text.replaceWithText("not an archive"));
    const juce::File empty = folder.getChildFile("empty.tlv");
    ASSERT_TRUE(mManager.Export(empty.getFullPathName().toStdString(), {}, SPlaylists()));
    for (const juce::File& file : {text, empty})
    {
        SCOPED_TRACE(file.getFileName());
        Choose(3);
        mChooser->Answer(file);
        EXPECT_EQ(PopupTitle(), "Error");
        const std::string path = file.getFullPathName().toStdString();
        // Either wording is accepted, so the test does not settle which kind of file leads to
        // which message; both have to name the path.
        EXPECT_TRUE(PopupMessage() == "The file holds no preset to import: " + path ||
                    PopupMessage() == "An error occured while importing " + path)
            << PopupMessage();
        ClickPopupButton(0);
    }
    EXPECT_EQ(Rows().size(), 3u);
}

// An archive past a bound of the import says which bound, not that it holds no preset.
TEST_F(ToolbarSettingsMenu, AnImportPastABoundNamesTheBound)
{
    // One entry more than the bound allows: 4096 + 1 = 4097.
    const ZipFile flood = presettest::EmptyEntriesArchive(kMaxImportEntries + 1);
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("flood.tlv");
    {
        // Binary mode keeps line-end translation out of the archive, and the enclosing block
        // closes the file before the import reads it.
        std::ofstream file(archive.getFullPathName().toStdString(), std::ios::binary);
        ZipFile::Write(file, flood);
    }
    Choose(3);
    mChooser->Answer(archive);
    EXPECT_EQ(PopupTitle(), "Error");
    EXPECT_EQ(PopupMessage(), "The file holds more than 4096 entries, the most an import reads: " +
                                  archive.getFullPathName().toStdString());
    ClickPopupButton(0);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ToolbarSettingsMenu, SysexFilesGoToTheConverterWithTheirFolderAsBank)
{
    std::vector<std::string> banks;
    bool convert = true;
    // The converter captures by reference, so switching convert off further down changes what it
    // does without installing it again.
    mManager.mSysex = [&](const std::vector<std::uint8_t>& inBytes, std::vector<PresetData>& ioPresets,
                          const std::string& inBank) {
        banks.push_back(inBank);
        if (convert && !inBytes.empty())
            ioPresets.emplace_back();
    };
    const juce::File folder = juce::File(mFolder.Path()).getChildFile("Vintage Bank");
    folder.createDirectory();
    // The extension is in upper case on purpose: the file has to reach the converter whatever the
    // case.
    const juce::File upper = folder.getChildFile("A.SYX");
    ASSERT_TRUE(upper.replaceWithText("\xF0\x01\xF7"));
    Choose(3);
    // "*.syx" joins the patterns because a converter is set, which is what CanImportSysex reports.
    EXPECT_EQ(mChooser->mRequests.back().mPatterns, "*;*.playlist;*.syx");
    mChooser->Answer(upper);
    EXPECT_EQ(PopupMessage(), "Presets imported successfully.");
    // The bank handed to the converter is the name of the file's folder, not the file's own name.
    EXPECT_EQ(banks, std::vector<std::string>{"Vintage Bank"});

    // From here on the converter adds no preset. A file that exists and one that does not must
    // both end in the same message.
    convert = false;
    for (const juce::File& file : {upper, folder.getChildFile("missing.syx")})
    {
        SCOPED_TRACE(file.getFileName());
        Choose(3);
        mChooser->Answer(file);
        EXPECT_EQ(PopupTitle(), "Error");
        EXPECT_EQ(PopupMessage(), "The Sysex file could not be converted.");
    }
}

TEST_F(ToolbarSettingsMenu, DestroyedWithTheMenuOrAChooserPending)
{
    // The test deletes these toolbars itself, so it makes its own and leaves mToolbar, which the
    // fixture still uses in TearDown.
    const auto doomedToolbar = [this] {
        BrowserToolbarPreset* doomed = MakeToolbar("", 0, std::size(test::kToolbarButtons));
        doomed->InitAfterBuild();
        doomed->InitAfterAllGUILoaded(&mView.View());
        doomed->SetChooserPresenter(mChooser);
        return doomed;
    };
    BrowserToolbarPreset* doomed = doomedToolbar();
    OpenMenu(doomed);
    // The callback is moved out of the presenter so that it can be called after the toolbar is
    // gone, as a menu result that arrives late would be.
    std::function<void(int)> answer = std::move(mPresenter->mOnResult);
    // The view gives up the child before it is deleted; otherwise it would keep a pointer to a
    // destroyed toolbar.
    ASSERT_TRUE(mView.View().ReleaseSmartChild(doomed));
    delete doomed;
    // The late choice must end quietly: no chooser is opened and no pop-up is left waiting.
    answer(BrowserToolbarPreset::kImportItem);
    EXPECT_FALSE(mChooser->IsPending());
    EXPECT_FALSE(mPopup->isVisible());

    doomed = doomedToolbar();
    OpenMenu(doomed);
    // This time the destruction comes one step later, with the chooser open and the pop-up
    // waiting. The toolbar then has to dismiss the chooser and close the pop-up, as nobody else
    // would.
    mPresenter->Pick(BrowserToolbarPreset::kImportItem);
    ASSERT_TRUE(mChooser->IsPending());
    ASSERT_TRUE(mView.View().ReleaseSmartChild(doomed));
    delete doomed;
    EXPECT_EQ(mChooser->mDismissed, 1);
    EXPECT_FALSE(mPopup->isVisible()) << "nothing is left waiting";
    // An answer given after the dismissal must not bring the pop-up back.
    mChooser->Answer(juce::File(mFolder.Path()).getChildFile("late.tlv"));
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(ToolbarSettingsMenu, ExportOfTheEditedPresetHoldsItWhole)
{
    PresetData edited;
    // The preset is read from its file because Edit would set the identity alone, leaving no
    // stored values to compare with the archive.
    ASSERT_TRUE(ReadPresetFile(mPaths.at("Blue"), edited, false, false));
    mManager.SetEdited(edited);
    const juce::File target = juce::File(mFolder.Path()).getChildFile("out/blue.tlv");
    target.getParentDirectory().createDirectory();
    Choose(BrowserToolbarPreset::kExportPresetItem);
    EXPECT_EQ(PopupTitle(), "Export Preset");
    mChooser->Answer(target);
    // A successful export ends without a message: the waiting pop-up simply closes.
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mToolbar->GetLastFolder(), target.getParentDirectory());
    SPlaylists playlists;
    const std::vector<PresetData> presets = ReadArchive(target, playlists);
    ASSERT_EQ(Names(presets), std::vector<std::string>{"Blue"});
    EXPECT_EQ(presets[0].mId.mPack, "Pads");
    // The values are compared with the edited preset in memory, which is what the export takes.
    EXPECT_EQ(presets[0].mValues, edited.mValues);
    EXPECT_TRUE(playlists.mPlaylists.empty());
}

// The start sound has neither bank nor name: an archive of it would hold no preset.
TEST_F(ToolbarSettingsMenu, ExportOfASoundThatIsNoPresetYetSaysSoAndAsksForNoFile)
{
    mManager.SetEdited(PresetData());
    Choose(BrowserToolbarPreset::kExportPresetItem);
    // The check has to come before the chooser, so that the user is not asked for a file that
    // would hold nothing.
    EXPECT_TRUE(mChooser->mRequests.empty());
    EXPECT_EQ(PopupTitle(), "Error");
    EXPECT_EQ(PopupMessage(), "The sound being edited is no preset yet: save it as one, then export it.");
}

TEST_F(ToolbarSettingsMenu, BankExportTakesTheReadablePresetsTheModeAllows)
{
    // The two factory presets share the bank "Pads" with the user's. "Amber" is now there twice,
    // "Dune" only as a factory preset.
    Add(true, "Amber");
    Add(true, "Dune");
    // The file goes but its index row stays, so the export meets a preset it cannot read and has
    // to leave it out without failing.
    fs::remove(mPaths.at("Coral"));
    const juce::File target = juce::File(mFolder.Path()).getChildFile("bank.tlv");
    struct SCase
    {
        bool mSoundDesign;
        std::vector<std::string> mNames;
    };
    // Twins share one archive entry name: the reader gives one of them back.
    for (const SCase& c : {SCase{false, {"Amber", "Blue"}}, SCase{true, {"Amber", "Blue", "Dune"}}})
    {
        SCOPED_TRACE(c.mSoundDesign);
        mManager.mSoundDesign = c.mSoundDesign;
        // "Pads" is the first bank in both modes, so one id serves both cases; only what is taken
        // from the bank differs.
        Choose(BrowserToolbarPreset::kFirstBankItem);
        EXPECT_EQ(PopupTitle(), "Export Bank");
        mChooser->Answer(target);
        EXPECT_FALSE(mPopup->isVisible());
        SPlaylists playlists;
        std::vector<std::string> names = Names(ReadArchive(target, playlists));
        std::sort(names.begin(), names.end());
        // std::unique removes only neighbours that are equal, hence the sort before it. It also
        // makes the comparison independent of the order in the archive.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        EXPECT_EQ(names, c.mNames);
    }
}

TEST_F(ToolbarSettingsMenu, PlaylistExportRelabelsThePresetsAndKeepsEveryPlaylist)
{
    std::vector<PresetData> presets;
    std::vector<SPlaylistInfo> playlists;
    // With no playlist stored, both lists have to stay empty.
    BrowserToolbarPreset::CollectPlaylistsForExport(*mController, presets, playlists);
    EXPECT_TRUE(presets.empty());
    EXPECT_TRUE(playlists.empty());

    mController->SavePlaylist("Live", 3);
    // The places 0, 2 and 4 have gaps between them, and the archive must keep the numbers as they
    // are and not close up the rows.
    mController->AddPresetToPlaylist(mPaths.at("Coral"), 3, 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 3, 2);
    mController->AddPresetToPlaylist(mPaths.at("Blue"), 3, 4);
    mController->SavePlaylist("Empty", 5);
    // Blue's file is removed while its place in the playlist remains, so the export has to drop
    // this one entry and keep the other two.
    fs::remove(mPaths.at("Blue"));
    const juce::File target = juce::File(mFolder.Path()).getChildFile("all.playlist");
    Choose(BrowserToolbarPreset::kExportPlaylistsItem);
    EXPECT_EQ(PopupTitle(), "Export Playlists");
    mChooser->Answer(target);
    EXPECT_FALSE(mPopup->isVisible());

    SPlaylists read;
    const std::vector<PresetData> archived = ReadArchive(target, read);
    std::vector<std::string> names = Names(archived);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Amber", "Coral"}));
    for (const PresetData& preset : archived)
    {
        // Each exported preset is given the user bank "Playlist", whatever bank it came from; all
        // of these came from "Pads".
        EXPECT_EQ(preset.mId.mPack, "Playlist");
        EXPECT_FALSE(preset.mId.mFactory);
    }
    ASSERT_EQ(read.mPlaylists.size(), 2u);
    // The order of the playlists in the archive is not relied on, so they are told apart by name.
    const SPlaylistInfo& live = read.mPlaylists[0].mName == "Live" ? read.mPlaylists[0] : read.mPlaylists[1];
    const SPlaylistInfo& empty = read.mPlaylists[0].mName == "Live" ? read.mPlaylists[1] : read.mPlaylists[0];
    EXPECT_EQ(live.mIndex, 3);
    ASSERT_EQ(live.mPresets.size(), 2u);
    const std::string product = mTree.Product();
    EXPECT_EQ(live.mPresets[0].mIndex, 0);
    // The entries have to name the new identity and not the old place: Coral from "Pads" becomes
    // "User/Playlist/Coral" below the product. An entry with the old path would match no preset in
    // the archive.
    EXPECT_EQ(live.mPresets[0].mPresetPath, product + "/User/Playlist/Coral");
    EXPECT_EQ(live.mPresets[1].mIndex, 2);
    EXPECT_EQ(live.mPresets[1].mPresetPath, product + "/User/Playlist/Amber");
    EXPECT_EQ(empty.mName, "Empty");
    // A playlist without presets is exported all the same, so its name and place are not lost.
    EXPECT_TRUE(empty.mPresets.empty());
}

// A playlist place whose index row names a preset file outside the presets folder: the export
// leaves it out, and that file, whose place does not match its identity, is not rewritten by the
// reading's location check.
TEST_F(ToolbarSettingsMenu, PlaylistExportReadsNoFileOutsideThePresetsFolder)
{
    const fs::path elsewhere = fs::path(mTree.Root()).parent_path() / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string outside = (elsewhere / "Coral").string();
    fs::copy_file(mPaths.at("Coral"), outside);
    std::ifstream original(outside, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    mController->SavePlaylist("Live", 3);
    // The playlist is filled before the row is changed below, because a preset is added by its
    // path.
    mController->AddPresetToPlaylist(mPaths.at("Coral"), 3, 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 3, 2);
    // The row is repointed straight in the database: the playlist place still refers to Coral, but
    // the path found for it now lies outside the presets folder.
    mController->GetConnection().execute("UPDATE Preset_Id SET file_path = ? WHERE file_path = ?",
                                         {outside, mPaths.at("Coral")});

    std::vector<PresetData> presets;
    std::vector<SPlaylistInfo> playlists;
    BrowserToolbarPreset::CollectPlaylistsForExport(*mController, presets, playlists);
    EXPECT_EQ(Names(presets), std::vector<std::string>{"Amber"});
    // A second stream is opened because the first has been read to its end, and because it has to
    // see the file as it is now.
    std::ifstream after(outside, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

TEST_F(ToolbarSettingsMenu, AFailedExportShowsItsOwnError)
{
    // Neither of the two folders exists, so the file cannot be opened for writing. Each operation
    // must report this with its own sentence, followed by the reason on a new line.
    const juce::File unwritable = juce::File(mFolder.Path()).getChildFile("missing/folder/out.tlv");
    struct SCase
    {
        int mId;
        const char* mError;
    };
    const SCase cases[] = {{BrowserToolbarPreset::kExportPresetItem, "An error occured while exporting the preset(s)."},
                           {BrowserToolbarPreset::kExportPlaylistsItem, "An error occured while exporting the playlist."},
                           {BrowserToolbarPreset::kFirstBankItem, "An error occured while exporting the bank."}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mError);
        Choose(c.mId);
        mChooser->Answer(unwritable);
        EXPECT_EQ(PopupTitle(), "Error");
        // The error, then why.
        EXPECT_EQ(PopupMessage(), std::string(c.mError) + "\nThe folder " +
                                      unwritable.getParentDirectory().getFullPathName().toStdString() +
                                      " does not exist.");
        // An error needs a visible button to close it, whereas the waiting pop-up keeps that
        // button hidden.
        EXPECT_TRUE(mPopup->GetButton(0)->isVisible());
        ClickPopupButton(0);
        EXPECT_FALSE(mPopup->isVisible());
    }
}

TEST_F(ToolbarSettingsMenu, LegacySwitchWithoutItsButtonTurnsTheLegacyPresetsOff)
{
    mController->SetShowPairedInstruments(true);
    // Without a button there is no state to flip, so the item sets the legacy presets to off. The
    // second choice shows that it does not act as a toggle.
    Choose(BrowserToolbarPreset::kShowLegacyItem);
    EXPECT_FALSE(mController->IsShowingPairedInstruments());
    Choose(BrowserToolbarPreset::kShowLegacyItem);
    EXPECT_FALSE(mController->IsShowingPairedInstruments());
}

TEST_F(ToolbarSettingsMenu, LegacySwitchWithItsButtonFlipsTheButtonAndTheBrowser)
{
    // Declared before the toolbar, so that the toolbar holding the button goes first and the view
    // whose builder made that button goes last.
    testsupport::gui::BuiltView legacy;
    ButtonControlled* button = nullptr;
    std::unique_ptr<BrowserToolbarPreset> toolbar;
    ASSERT_NO_FATAL_FAILURE(MakeLegacyToolbar(legacy, false, button, toolbar));
    toolbar->InitAfterAllGUILoaded(&mView.View());

    // The button starts off, so the first choice turns it on and the second off again. The browser
    // and the parameter have to follow it both times.
    for (const bool expected : {true, false})
    {
        SCOPED_TRACE(expected);
        OpenMenu(toolbar.get());
        mPresenter->Pick(BrowserToolbarPreset::kShowLegacyItem);
        EXPECT_EQ(button->GetToggleState(), expected);
        EXPECT_EQ(mController->IsShowingPairedInstruments(), expected);
        EXPECT_FLOAT_EQ(legacy.Builder().GetParameterTable().FindParameter(1)->mValue, expected ? 1.0f : 0.0f);
    }
    // The button leads: a controller already showing them is left as it is.
    mController->SetShowPairedInstruments(true);
    // The button is off here while the controller already shows them. Flipping the button gives
    // on, and the controller takes that value; flipping the controller by itself would have turned
    // it off.
    OpenMenu(toolbar.get());
    mPresenter->Pick(BrowserToolbarPreset::kShowLegacyItem);
    EXPECT_TRUE(button->GetToggleState());
    EXPECT_TRUE(mController->IsShowingPairedInstruments());
}

TEST_F(ToolbarSettingsMenu, APlaylistImportWithoutAFreePlaceSaysWhyAndAddsNothing)
{
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(mPaths.at("Blue"), preset, false, false));
    SPlaylistInfo live;
    live.mIndex = 0;
    live.mName = "Live";
    // The entry names its preset by product, kind, bank and name, a path relative to the presets
    // folder, so the import can match it to the preset in the same archive.
    live.mPresets.push_back(SPresetInfo{0, mTree.Product() + "/User/Pads/Blue"});
    SPlaylists playlists;
    playlists.mPlaylists.push_back(live);
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("set.playlist");
    const std::string path = archive.getFullPathName().toStdString();
    ASSERT_TRUE(mManager.Export(path, {preset}, playlists));
    // Takes every place from 0 to kPlaylistPlaces - 1, so none is left for the archive's playlist.
    for (int i = 0; i < PresetBrowserController::kPlaylistPlaces; ++i)
        mController->SavePlaylist("Full" + std::to_string(i), i);

    Choose(BrowserToolbarPreset::kImportItem);
    mChooser->Answer(archive);
    EXPECT_EQ(PopupTitle(), "Error");
    EXPECT_EQ(PopupMessage(), "No free playlist place is left for the playlists of " + path);
    // The archive's preset must not be added either: an import that has no room for its playlist
    // adds nothing at all.
    EXPECT_EQ(Rows().size(), 3u);
    ClickPopupButton(0);

    // One place freed: the same file comes in, its playlist in that place.
    mController->DeletePlaylist(7);
    Choose(BrowserToolbarPreset::kImportItem);
    mChooser->Answer(archive);
    // Here the bank keeps its name and only the preset is renamed, unlike the import of the plain
    // archive above, which went to a new bank.
    EXPECT_EQ(PopupMessage(), "Presets imported successfully. They are in the bank \"Pads\". Presets of these names "
                              "are listed already, so they were renamed: Blue is now Blue_1.");
    EXPECT_EQ(Rows().size(), 4u);
    const std::vector<SPlaylistEntry> after = mController->GetPlaylists();
    // The archive gave the playlist the index 0, which is taken, so it has to arrive under 7, the
    // one place freed.
    EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                            [](const SPlaylistEntry& inEntry) { return inEntry.mName == "Live" && inEntry.mIndex == 7; }));
}

TEST_F(ToolbarSettingsMenu, AThrowingImportExportReadOrQueryEndsInTheOperationsErrorAndALogLine)
{
    // The playlist export needs a playlist with a preset in it to have something to query and to
    // write.
    mController->SavePlaylist("Live", 0);
    mController->AddPresetToPlaylist(mPaths.at("Amber"), 0, 0);
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("in.tlv");
    const std::string archivePath = archive.getFullPathName().toStdString();
    PresetData preset;
    ASSERT_TRUE(ReadPresetFile(mPaths.at("Blue"), preset, false, false));
    // The archive is written before a failure is set, since the same hook would make this export
    // throw too.
    ASSERT_TRUE(mManager.Export(archivePath, {preset}, SPlaylists()));
    const juce::File target = juce::File(mFolder.Path()).getChildFile("out.tlv");

    const std::string importError = "An error occured while importing " + archivePath;
    const std::string presetError = "An error occured while exporting the preset(s).";
    const std::string playlistError = "An error occured while exporting the playlist.";
    const std::string bankError = "An error occured while exporting the bank.";
    // Without a failing query, the manager's extra-file hook throws "disk on fire".
    struct SCase
    {
        int mId;
        std::string mFailingQuery;
        const char* mOperation;
        std::string mError;
    };
    const SCase cases[] = {
        {BrowserToolbarPreset::kImportItem, "", "Import", importError},
        {BrowserToolbarPreset::kExportPresetItem, "", "Export Preset", presetError},
        {BrowserToolbarPreset::kExportPlaylistsItem, "", "Export Playlists", playlistError},
        {BrowserToolbarPreset::kExportPlaylistsItem, "GetPlaylistPresets", "Export Playlists", playlistError},
        {BrowserToolbarPreset::kFirstBankItem, "", "Export Bank", bankError},
        {BrowserToolbarPreset::kFirstBankItem, "GetPresetIds", "Export Bank", bankError},
        // The read of each bank preset asks the index for its file first.
        {BrowserToolbarPreset::kFirstBankItem, "GetPresetFilePath", "Export Bank", bankError},
    };
    for (const SCase& c : cases)
    {
        const std::string thrown = c.mFailingQuery.empty() ? "disk on fire" : c.mFailingQuery + " failed";
        // For the first case this gives "[ Import ]", the error shown to the user, " : " and "disk
        // on fire". The cause goes to the log, while the pop-up keeps to the error alone.
        const std::string logged = std::string("[ ") + c.mOperation + " ] " + c.mError + " : " + thrown;
        SCOPED_TRACE(logged);
        test::DatabaseLog log;
        Choose(c.mId);
        // The failure is set only after the menu and the item have been handled, so that it
        // strikes the work started by the chooser's answer and not the building of the menu.
        mManager.mHookFailure = c.mFailingQuery.empty() ? thrown : std::string();
        mController->mFailingQuery = c.mFailingQuery;
        mChooser->Answer(c.mId == BrowserToolbarPreset::kImportItem ? archive : target);
        // Both failures are cleared before the checks, so that neither these nor the next case's
        // menu run into them.
        mManager.mHookFailure.clear();
        mController->mFailingQuery.clear();
        EXPECT_EQ(PopupTitle(), "Error");
        EXPECT_EQ(PopupMessage(), c.mError);
        EXPECT_TRUE(mPopup->GetButton(0)->isVisible()) << "not left waiting";
        // Exactly one line: an exception passed on through several levels must not be logged at
        // each of them.
        EXPECT_EQ(log.LinesContaining(logged).size(), 1u) << log.Text();
        // An export that threw must leave no file behind, not even a partial one.
        EXPECT_FALSE(target.exists());
        EXPECT_EQ(Rows().size(), 3u);
        ClickPopupButton(0);
        EXPECT_FALSE(mPopup->isVisible());
    }
}

// Built for the preset-hosting product, the toolbar shows the preset's name as plain text and the
// browser follows the Show-legacy button; for any other product the button and browser keep theirs.
TEST_F(ToolbarSettingsMenu, ThePresetHostingProductsToolbarShowsItsNameAsTextAndTheLegacyButtonLeads)
{
    struct Case
    {
        const char* mWhat;
        int mProductRow;
        bool mLegacyOn;
        bool mBrowserShowing;
        bool mPresetEnabled;
        bool mBrowserShowsAfter;
    };
    // For the ordinary product the browser stays as it was, even with the button on. For the
    // hosting product the button's state wins: off becomes on, on becomes off, and a browser that
    // already agrees stays on.
    const Case cases[] = {
        {"this product, legacy on", 0, true, false, true, false},
        {"hosting product, legacy on", PresetUtils::kPresetHostRow, true, false, false, true},
        {"hosting product, legacy off", PresetUtils::kPresetHostRow, false, true, false, false},
        {"hosting product, already alike", PresetUtils::kPresetHostRow, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // The product has to be switched before the toolbar is made, because InitAfterBuild
        // already acts on it. The object lives for one round of the loop, so each case sets its
        // own.
        test::ScopedRunningProduct product(c.mProductRow);
        mController->SetShowPairedInstruments(c.mBrowserShowing);
        testsupport::gui::BuiltView legacy;
        ButtonControlled* button = nullptr;
        std::unique_ptr<BrowserToolbarPreset> toolbar;
        // The toolbar is built only up to InitAfterBuild, so what is checked below must have
        // happened by then.
        ASSERT_NO_FATAL_FAILURE(MakeLegacyToolbar(legacy, c.mLegacyOn, button, toolbar));
        Button* preset = toolbar->GetPresetButton();
        EXPECT_EQ(preset->isEnabled(), c.mPresetEnabled);
        EXPECT_EQ(mController->IsShowingPairedInstruments(), c.mBrowserShowsAfter);
        // The button is the source and never the target: its state must be the same after the
        // build in all four cases.
        EXPECT_EQ(button->GetToggleState(), c.mLegacyOn);
        if (!c.mPresetEnabled)
        {
            EXPECT_TRUE(preset->GetForegroundColour().isTransparent()) << "no disabled tint: it reads as text";
        }
    }
}

// A name typed without the extension names another file once the extension is added: the user is
// asked before that file is replaced, and a "no" leaves it whole. A name with its extension was
// the dialog's own to warn about.
TEST_F(ToolbarSettingsMenu, AnExportAsksBeforeTheAddedExtensionReplacesAFile)
{
    BrowserToolbarPreset* toolbar = MakeToolbar("extension='tolvapresets'", 0, std::size(test::kToolbarButtons));
    toolbar->InitAfterBuild();
    toolbar->SetChooserPresenter(mChooser);
    const juce::File folder(mFolder.Path());
    toolbar->SetLastFolder(folder);
    // The playlist export adds ".playlist" whatever the toolbar's extension attribute says; the
    // other two add the attribute's own.
    const struct
    {
        int mId;
        const char* mExtension;
    } cases[] = {{BrowserToolbarPreset::kExportPresetItem, ".tolvapresets"},
                 {BrowserToolbarPreset::kFirstBankItem, ".tolvapresets"},
                 {BrowserToolbarPreset::kExportPlaylistsItem, ".playlist"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mId);
        const juce::File existing = folder.getChildFile(juce::String("kept") + c.mExtension);
        for (const bool replace : {false, true})
        {
            // Written anew in each round, since an accepted replacement leaves an archive in place
            // of the text "old".
            ASSERT_TRUE(existing.replaceWithText("old"));
            OpenMenu(toolbar);
            mPresenter->Pick(c.mId);
            // The chosen name "kept" does not exist as a file, so a file dialog has nothing to
            // warn about; the file at risk is the one with the extension added.
            mChooser->Answer(folder.getChildFile("kept"));
            ASSERT_FALSE(mChooser->mOverwriteQuestions.empty());
            EXPECT_EQ(mChooser->mOverwriteQuestions.back(), existing);
            EXPECT_EQ(existing.loadFileAsString(), "old") << "written before the answer";
            // Emptied now, so that the check after the loop sees only questions raised by the full
            // name.
            mChooser->mOverwriteQuestions.clear();
            mChooser->AnswerOverwrite(replace);
            // Checks both answers in one line: after a "no" the text must still be "old", and
            // after a "yes" it must not be.
            EXPECT_EQ(existing.loadFileAsString() == "old", !replace) << replace;
            EXPECT_FALSE(mPopup->isVisible());
        }
        OpenMenu(toolbar);
        mPresenter->Pick(c.mId);
        // This name carries its extension already, so nothing is added and no second question may
        // follow.
        mChooser->Answer(existing);
        EXPECT_TRUE(mChooser->mOverwriteQuestions.empty());
        EXPECT_FALSE(mPopup->isVisible());
    }
}

// Names the folder scan skips (a leading dot) or that name no file of their own are not written:
// the save pop-up's rule. The message says which were left out, and where the others went.
TEST_F(ToolbarSettingsMenu, AnImportLeavesOutNamesNoPresetFileCanHaveAndSaysSo)
{
    // Starts from Blue's file so that the preset is complete and only its bank and name are
    // unusual.
    const auto preset = [&](const std::string& inPack, const std::string& inName) {
        PresetData data;
        EXPECT_TRUE(ReadPresetFile(mPaths.at("Blue"), data, false, false));
        data.mId.mPack = inPack;
        data.mId.mName = inName;
        return data;
    };
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("odd.tlv");
    const std::string path = archive.getFullPathName().toStdString();
    const std::string why =
        " Names that cannot name a preset file (empty, only dots and spaces, starting with a dot, or holding a "
        "slash) were left out: ";
    // The cases run one after the other over the same tree, so "Fine" from the first is still
    // listed in the rows of the later ones. The names left out are reported in sorted order:
    // ".hidden" goes in before ".." but is named after it. In the third case the bank is at fault,
    // and the message gives the preset's name, "Other".
    const struct
    {
        std::vector<PresetData> mPresets;
        const char* mTitle;
        std::string mMessage;
        std::vector<std::string> mRows;
    } cases[] = {
        {{preset("Odd", ".x"), preset("Odd", "Fine")},
         "Import",
         "Presets imported successfully. They are in the bank \"Odd\"." + why + ".x.",
         {"Amber", "Blue", "Coral", "Fine"}},
        {{preset("Odd", ".hidden"), preset("Odd", ".."), preset("Odd", "a/b")},
         "Error",
         "Nothing was imported from " + path + "." + why + ".., .hidden, a/b.",
         {"Amber", "Blue", "Coral", "Fine"}},
        {{preset(".bank", "Other")}, "Error", "Nothing was imported from " + path + "." + why + "Other.",
         {"Amber", "Blue", "Coral", "Fine"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mMessage);
        std::vector<PresetData> presets = c.mPresets;
        // The archive is written with the library's free Export function, which takes the presets
        // as they are given here, odd names included.
        ASSERT_TRUE(JuceCorvaneLib::Export(path, presets, SPlaylists(), {}));
        Choose(BrowserToolbarPreset::kImportItem);
        mChooser->Answer(archive);
        EXPECT_EQ(PopupTitle(), c.mTitle);
        EXPECT_EQ(PopupMessage(), c.mMessage);
        ClickPopupButton(0);
        // The browser is filled again before its rows are compared, so the check does not depend
        // on the import having refreshed it.
        mBrowser->UpdateResults(true, false);
        EXPECT_EQ(Rows(), c.mRows);
    }
    // Nothing lies in the folders that a rebuilt index would not list.
    const fs::path user = fs::path(mTree.Root()) / mTree.Product() / "User";
    // The valid preset must be on disk, since the rows alone come from the index.
    EXPECT_TRUE(fs::exists(user / "Odd/Fine"));
    for (const char* odd : {"Odd/.x", "Odd/.hidden", ".bank"})
        EXPECT_FALSE(fs::exists(user / odd)) << odd;
}

// A playlist entry follows its preset to the place it was written: a user preset whatever kind
// the archive gave it, renamed when its name is taken.
TEST_F(ToolbarSettingsMenu, ImportedPlaylistEntriesFollowTheirPresetsWhereverTheyAreWritten)
{
    const std::string product = mTree.Product();
    // Every preset gets the bank "Playlist", the one a playlist export uses, so the kind and the
    // name are all that differ.
    const auto preset = [&](bool inFactory, const std::string& inName) {
        PresetData data;
        EXPECT_TRUE(ReadPresetFile(mPaths.at("Blue"), data, false, false));
        data.mId.mFactory = inFactory;
        data.mId.mPack = "Playlist";
        data.mId.mName = inName;
        return data;
    };
    std::vector<PresetData> presets{preset(true, "Fact"), preset(true, "Blue"), preset(false, "Amber")};
    SPlaylistInfo live;
    live.mIndex = 0;
    live.mName = "Live";
    int position = 0;
    // Each entry takes the next position and the path that its preset's identity gives, so the
    // factory presets are entered under their factory paths and have to be redirected by the
    // import.
    for (const PresetData& p : presets)
        live.mPresets.push_back(SPresetInfo{position++, PresetUtils::GetPresetFilePath(p.mId, product)});
    SPlaylists playlists;
    playlists.mPlaylists.push_back(live);
    const juce::File archive = juce::File(mFolder.Path()).getChildFile("set.playlist");
    ASSERT_TRUE(JuceCorvaneLib::Export(archive.getFullPathName().toStdString(), presets, playlists, {}));

    Choose(BrowserToolbarPreset::kImportItem);
    mChooser->Answer(archive);
    EXPECT_EQ(PopupTitle(), "Import");
    const std::vector<SPlaylistEntry> lists = mController->GetPlaylists();
    ASSERT_EQ(lists.size(), 1u);
    std::vector<std::string> entries;
    // Places without a file have an empty path and are passed over, leaving the entries in
    // playlist order.
    for (const SPlaylistPlace& place : mController->GetPlaylistPresets(lists[0].mIndex))
        if (!place.mFilePath.empty())
            entries.push_back(fs::path(place.mFilePath).lexically_relative(mTree.Root()).string());
    // "Fact" is a new name and stays as it is, though it moves from factory to user. "Blue" and
    // "Amber" are already listed in the bank "Pads", so they become "Blue_1" and "Amber_1", and
    // the playlist has to name them so.
    EXPECT_EQ(entries, (std::vector<std::string>{product + "/User/Playlist/Fact", product + "/User/Playlist/Blue_1",
                                                 product + "/User/Playlist/Amber_1"}));
}

} // namespace BrowserToolbarSettingsMenu_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
