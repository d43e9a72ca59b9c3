// The product's preset toolbar in the header, built by the edit controller on the bundle's
// resources over an index of the user's presets (HOME and XDG_DATA_HOME in a temporary folder),
// as the product's description wires it: stepping before the browser was ever opened, the
// settings menu's "Save", the Type caption after a filter click, the drop-down's answer after a
// refresh, a Type-menu choice loaded once, and what an import says of presets it cannot list.

#include "preampprocessor/tests/ProductController.h"
#include "preampprocessor/tests/ResultRows.h"

#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/Preset/PresetExchange.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "platform/PlatformPaths.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingChooser.h"
#include "tests/support/gui/RecordingPresenter.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include "pluginterfaces/gui/iplugview.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ControllerToolbar_test {

namespace {

using namespace Steinberg;
using namespace Corvane;
namespace JCL = Corvane::JuceCorvaneLib;

std::string UserPackFolder(const std::string& inPack)
{
    return JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName + "/User/" + inPack;
}

JCL::PresetData UserPreset(const std::string& inPack, const std::string& inName, const std::string& inType, float inGain)
{
    JCL::PresetData preset;
    preset.mValues["Ch1InputGain"] = inGain;
    preset.mId.mName = inName;
    preset.mId.mPack = inPack;
    preset.mId.mType = inType;
    preset.mId.mSoundDesigner = "Tester";
    preset.mId.mInstrumentId = JCL::PresetUtils::GetCurrentInstrumentId();
    return preset;
}

std::string WriteUserPreset(const JCL::PresetData& inPreset)
{
    const std::string folder = UserPackFolder(inPreset.mId.mPack);
    EXPECT_TRUE(Platform::CreateFolders(folder));
    const std::string path = folder + "/" + inPreset.mId.mName;
    EXPECT_TRUE(JCL::WritePresetFile(path, inPreset)) << path;
    return path;
}

// Counts a signal's emissions.
class SignalCounter : public JCL::DeclarativeUI::Slots
{
public:
    SignalCounter() { RegisterSlot<void()>("Count", [this] { ++mCount; }); }
    int mCount = 0;
};

class ControllerToolbar : public PluginTest::ProductEditorTest
{
protected:
    void SetUp() override
    {
        PrepareResourcesAndScreen();
        mWarm = WriteUserPreset(UserPreset("Qtbank", "Qtwarm", "Vocal", 0.7f));
        mTight = WriteUserPreset(UserPreset("Qtbank", "Qttight", "Drum", 0.4f));
        ASSERT_NO_FATAL_FAILURE(InitializeController());
        ASSERT_NO_FATAL_FAILURE(CreateEditorOverTheIndex());
        mToolbar = Get<JCL::BrowserToolbarPreset>("Preset Toolbar");
        mBrowser = Get<JCL::PresetBrowser>("Smart_preset_browser");
        mMessage = Get<JCL::MessagePopup>(JCL::MessagePopup::kComponentName);
        ASSERT_TRUE(mToolbar && mBrowser && mMessage);
        mToolbar->SetMenuPresenter(mPresenter);
    }
    const JCL::PresetData& Current() const { return mController->GetPresetManager()->GetCurrentPreset(); }
    std::string PresetButtonText() { return Get<JCL::Button>("Toolbar_Preset_Preset")->GetText(); }
    bool LoadedBecomes(const std::string& inName)
    {
        return mRunLoop->RunUntil([&] { return Current().mId.mName == inName; }, 5000);
    }
    std::vector<std::string> ModelRowNames() const
    {
        std::vector<std::string> names;
        for (const JCL::SPresetEntry& row : mIndex->GetModel().mRows)
            names.push_back(row.mId.mName);
        return names;
    }
    // Past the toolbar's reload delay, with its timers served.
    void PumpPastReload()
    {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(JCL::BrowserToolbarPreset::kReloadDelayMs * 3);
        mRunLoop->RunUntil([&] { return std::chrono::steady_clock::now() >= until; }, 5000);
    }
    std::string Shown() const
    {
        return mMessage->isVisible() ? mMessage->GetTitle()->GetText() + " | " + mMessage->GetMessage()->GetText()
                                     : std::string();
    }

    std::string mWarm;
    std::string mTight;
    JCL::BrowserToolbarPreset* mToolbar = nullptr;
    JCL::PresetBrowser* mBrowser = nullptr;
    JCL::MessagePopup* mMessage = nullptr;
    std::shared_ptr<testsupport::gui::RecordingPresenter> mPresenter =
        std::make_shared<testsupport::gui::RecordingPresenter>();
};

// The browser was never opened: the results are there from the editor's first frame, so Next,
// Previous and the drop-down work on them.
TEST_F(ControllerToolbar, NextPreviousAndTheDropDownWorkBeforeTheBrowserWasOpened)
{
    auto* panel = Builder().GetComponent("Browser");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isVisible());
    const std::vector<std::string> rows = ModelRowNames();
    ASSERT_GE(rows.size(), 2u) << "no results before the browser opened";

    ClickButton("Toolbar_Preset_Next");
    ASSERT_TRUE(LoadedBecomes(rows[0])) << Current().mId.mName;
    ClickButton("Toolbar_Preset_Next");
    ASSERT_TRUE(LoadedBecomes(rows[1])) << Current().mId.mName;
    ClickButton("Toolbar_Preset_Previous");
    EXPECT_TRUE(LoadedBecomes(rows[0])) << Current().mId.mName;

    ClickButton("Toolbar_Preset_Preset");
    ASSERT_EQ(mPresenter->mShown, 1);
    EXPECT_NE(mPresenter->Menu().find("2:" + rows[1]), std::string::npos) << mPresenter->Menu();
    mPresenter->Pick(0);
}

// The settings menu's "Save" writes the edited preset over its file and clears the modified mark.
TEST_F(ControllerToolbar, SettingsMenuSaveRewritesTheFileAndClearsTheMark)
{
    mToolbar->NewPresetToLoad(mWarm, 0);
    ASSERT_TRUE(LoadedBecomes("Qtwarm"));
    const Vst::ParamID gain = PluginTest::ContentIds::Of("Ch1InputGain");
    ASSERT_EQ(mController->setParamNormalized(gain, 0.25), kResultOk);
    mController->GetPresetManager()->MarkSlotModified(0);
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return PresetButtonText() == "Qtwarm*"; }, 5000)) << PresetButtonText();

    ClickButton("Toolbar_Settings_Button");
    ASSERT_EQ(mPresenter->mShown, 1);
    ASSERT_EQ(mPresenter->Menu().rfind("1:Save", 0), 0u) << mPresenter->Menu();
    mPresenter->Pick(JCL::BrowserToolbarPreset::kSaveItem);

    JCL::PresetData written;
    ASSERT_TRUE(JCL::ReadPresetFile(mWarm, written, true, true));
    EXPECT_NEAR(written.mValues["Ch1InputGain"], 0.25f, 1e-6f);
    EXPECT_GT(written.mId.mTimeLastSave, 0u);
    EXPECT_TRUE(mRunLoop->RunUntil([&] { return PresetButtonText() == "Qtwarm"; }, 5000)) << PresetButtonText();
    EXPECT_EQ(Shown(), "") << "a user preset saves without a question";
}

// A click in the browser's type filter gives the Type button the filter's name, as the browser's
// result list tells the toolbar through the description.
TEST_F(ControllerToolbar, TheTypeCaptionFollowsAFilterClick)
{
    ClickButton("Browser Button");
    auto* types = Get<JCL::SmartFilledComponent>("Types Filter");
    ASSERT_NE(types, nullptr);
    JCL::FilterItem* vocal = nullptr;
    for (int k = 0; k < types->GetItemCount(); ++k)
        if (types->GetItemText(k) == "Vocal")
            vocal = types->GetItem(k);
    ASSERT_NE(vocal, nullptr);
    ASSERT_EQ(mToolbar->GetTypeButton()->GetText(), JCL::BrowserToolbarPreset::kAllTypes);
    vocal->mouseDown(testsupport::gui::MakeMouseEvent(*vocal, {5.0f, 5.0f}));
    EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), "Vocal");
    vocal->mouseDown(testsupport::gui::MakeMouseEvent(*vocal, {5.0f, 5.0f}));
    EXPECT_EQ(mToolbar->GetTypeButton()->GetText(), JCL::BrowserToolbarPreset::kAllTypes);
}

// The drop-down's answer picks from the rows it showed, though the results changed while it was
// open.
TEST_F(ControllerToolbar, TheDropDownLoadsThePresetItShowedAfterARefresh)
{
    ClickButton("Toolbar_Preset_Preset");
    ASSERT_EQ(mPresenter->mShown, 1);
    const std::vector<std::string> shown = ModelRowNames();
    ASSERT_GE(shown.size(), 2u);

    // Another instance saves a preset that sorts first; the list refreshes under the open menu.
    const JCL::PresetData early = UserPreset("Qtbank", "  Qtearly", "Vocal", 0.1f);
    const std::string path = WriteUserPreset(early);
    ASSERT_GT(mIndex->UpdatePresetInDatabase(early.mId, path, 0, true), 0);
    mBrowser->UpdateResults(true, true);
    ASSERT_NE(ModelRowNames(), shown) << "the refresh must change the rows for the case to mean anything";

    mPresenter->Pick(2);
    EXPECT_TRUE(LoadedBecomes(shown[1])) << Current().mId.mName;
    PumpPastReload();
    EXPECT_EQ(Current().mId.mName, shown[1]);
}

// A preset picked in a type's sub-menu of the Type menu loads once, not again at the reload.
TEST_F(ControllerToolbar, ATypeMenuChoiceLoadsItsPresetOnce)
{
    SignalCounter loads;
    ASSERT_TRUE(JCL::DeclarativeUI::SignalConnector::Connect(*mToolbar, "StartLoadPreset", loads, "Count"));
    ClickButton("Toolbar_Preset_Type");
    ASSERT_EQ(mPresenter->mShown, 1);
    const JCL::PresetPopupMenu& menu = mToolbar->GetTypeMenu();
    const int firstPresetOfAType = static_cast<int>(menu.GetAllTypesFirst() + menu.GetAllTypesCount()) + 1;
    mPresenter->Pick(firstPresetOfAType);
    const std::string chosen = mToolbar->GetTypeMenu().GetChosenEntry().mId.mName;
    ASSERT_FALSE(chosen.empty());
    EXPECT_TRUE(LoadedBecomes(chosen));
    PumpPastReload();
    EXPECT_EQ(loads.mCount, 1);
}

// Importing presets the browser cannot list (no sound designer, or no type) says which.
TEST_F(ControllerToolbar, AnImportSaysWhichPresetsTheBrowserCannotList)
{
    JCL::PresetData listed = UserPreset("Qtimport", "Qtlisted", "Vocal", 0.5f);
    JCL::PresetData unnamedDesigner = UserPreset("Qtimport", "Qtnodesigner", "Vocal", 0.5f);
    unnamedDesigner.mId.mSoundDesigner.clear();
    const std::string archive = (std::filesystem::path(mBundle.Path()).parent_path() / "qtimport.archive").string();
    std::vector<JCL::PresetData> presets{listed, unnamedDesigner};
    ASSERT_TRUE(JCL::Export(archive, presets, {}, {}));
    auto chooser = std::make_shared<testsupport::gui::RecordingChooser>();
    mToolbar->SetChooserPresenter(chooser);
    mToolbar->Import("*.archive");
    ASSERT_TRUE(chooser->IsPending());
    chooser->Answer(juce::File(archive));
    EXPECT_EQ(Shown(),
              "Import | Presets imported successfully. They are in the bank \"Qtimport\". Without a sound designer or a "
              "type, the browser does not list: Qtnodesigner.");
    EXPECT_TRUE(mController->GetPresetManager()->IsPresetInDatabase(listed.mId));
}

// An export starts in a folder that exists (this HOME has no Documents), writes its archive with
// the product's extension, which the import's chooser lists; a write that fails says why.
TEST_F(ControllerToolbar, ExportWritesItsExtensionFromAFolderThatExistsAndSaysWhyAWriteFailed)
{
    mToolbar->NewPresetToLoad(mWarm, 0);
    ASSERT_TRUE(LoadedBecomes("Qtwarm"));
    auto chooser = std::make_shared<testsupport::gui::RecordingChooser>();
    mToolbar->SetChooserPresenter(chooser);
    const auto choose = [&](int inItem) {
        ClickButton("Toolbar_Settings_Button");
        mPresenter->Pick(inItem);
        return chooser->IsPending();
    };

    ASSERT_TRUE(choose(JCL::BrowserToolbarPreset::kExportPresetItem));
    const JCL::SFileChooserRequest exportRequest = chooser->mRequests.back();
    EXPECT_EQ(exportRequest.mPatterns, "*.tolvapresets");
    EXPECT_TRUE(exportRequest.mStart.getParentDirectory().isDirectory()) << exportRequest.mStart.getFullPathName();
    EXPECT_TRUE(exportRequest.mStart.hasFileExtension("tolvapresets")) << exportRequest.mStart.getFullPathName();
    const juce::File typed = exportRequest.mStart.getParentDirectory().getChildFile("Qtexported");
    chooser->Answer(typed);
    EXPECT_TRUE(typed.withFileExtension("tolvapresets").existsAsFile());
    EXPECT_FALSE(typed.existsAsFile());
    EXPECT_EQ(Shown(), "");

    ASSERT_TRUE(choose(JCL::BrowserToolbarPreset::kImportItem));
    EXPECT_NE(chooser->mRequests.back().mPatterns.find("*.tolvapresets"), std::string::npos)
        << chooser->mRequests.back().mPatterns;
    chooser->Answer(juce::File());

    ASSERT_TRUE(choose(JCL::BrowserToolbarPreset::kExportPresetItem));
    chooser->Answer(juce::File("/qt-no-such-folder/Qtexported"));
    EXPECT_EQ(Shown(), "Error | An error occured while exporting the preset(s).\nThe folder /qt-no-such-folder does "
                       "not exist.");
}

} // namespace

} // namespace ControllerToolbar_test
} // namespace
