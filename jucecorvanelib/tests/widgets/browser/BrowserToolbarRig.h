/*
 * Assembles a live preset controller, a browser and a toolbar around one shared preset manager,
 * for a test fixture to inherit and drive as clicks would. BuildRig comes before the other
 * helpers, since it fills the pointers they use. A click goes to a toolbar's handler, its menu
 * lands in the shared recording presenter, and the outcome is read back from the controller's
 * model and the pop-ups. Failures are injected through the manager and controller subclasses,
 * whose overrides throw when a text or a query name is set. The raw pointers are for access only:
 * the manager owns the controller, and the view holds the widgets.
 */
#pragma once

// The preset toolbar's surroundings for its tests: a real controller over a temporary preset tree
// holding the user presets Amber, Blue and Coral, the menu icons, the message pop-up built by the
// builder, the browser with its result list, the save pop-up and the main toolbar (inline deletion
// on, its mandatory buttons, menus answered by a recording presenter).
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/SavePopupXml.h"
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// The toolbar's mandatory buttons, in the order a toolbar gets them.
inline const char* const kToolbarButtons[] = {"Toolbar_Preset_Type", "Toolbar_Preset_Preset",
                                              "Toolbar_Settings_Button", "Toolbar_Preset_Previous",
                                              "Toolbar_Preset_Next"};

// The predefined image ids of the menu icons, each with the place the toolbar keeps it in.
inline const std::pair<int, BrowserToolbarPreset::EMenuIcon> kToolbarIconIds[] = {
    {3, BrowserToolbarPreset::kExportIcon}, {4, BrowserToolbarPreset::kImportIcon},
    {5, BrowserToolbarPreset::kInfoIcon},   {6, BrowserToolbarPreset::kSaveIcon},
    {7, BrowserToolbarPreset::kSaveAsIcon}, {8, BrowserToolbarPreset::kSettingsIcon},
    {9, BrowserToolbarPreset::kZoomIcon}};

// Records what would be saved and writes the copy of a part into the presets root's "tmp".
class ToolbarSavingManager : public RecordingManager
{
public:
    // Nothing reaches the disk here: the preset and its slot are only recorded, and the caller is
    // told that the save succeeded.
    bool Save(const PresetData& inPreset, int inSlot) override
    {
        mSaves.emplace_back(inPreset, inSlot);
        return true;
    }
    // The file name comes from the slot alone, so slot 2 gives "Part2" and a second copy of the
    // same slot overwrites the first.
    bool SaveSlotAsSinglePresetFile(std::string& outName, int inSlot) override
    {
        outName = "Part" + std::to_string(inSlot);
        const std::filesystem::path folder = std::filesystem::path(PresetUtils::GetPresetsFolder()) / "tmp";
        std::filesystem::create_directories(folder);
        // The unnamed stream is destroyed at the end of this statement, so the file is closed
        // before the caller gets its name.
        std::ofstream(folder / outName) << "copy";
        return true;
    }
    bool IsSoundDesignMode() override { return mSoundDesign; }
    // SysEx banks convert only with a converter given.
    bool CanImportSysex() override { return static_cast<bool>(mSysex); }
    void ImportSysex(const std::vector<std::uint8_t>& inData, std::vector<PresetData>& ioPresets,
                     const std::string& inBankName) override
    {
        if (mSysex)
            mSysex(inData, ioPresets, inBankName);
    }
    // The extra-file hooks run inside Import and Export: a failure text set makes both throw.
    void GetAdditionalFilesToExport(PresetData&, std::vector<FileToExport>&) override { ThrowHookFailure(); }
    std::vector<std::string> GetAdditionalFilesFolders() override
    {
        ThrowHookFailure();
        return {};
    }
    // Sets the flag in the manager's state directly, so a test needs no parameter edit to make a
    // preset count as modified.
    void SetModified(bool inModified) { mState.mModified = inModified; }
    // Imports save files, which takes a parameter wrapper.
    void InstallParamWrapper() { mPresetParamWrapper = std::make_unique<presettest::FakeParamWrapper>(*this); }

    // In call order, each with the slot the save was made for.
    std::vector<std::pair<PresetData, int>> mSaves;
    bool mSoundDesign = false;
    // Empty means no failure; otherwise this text becomes the message of the exception thrown.
    std::string mHookFailure;
    std::function<void(const std::vector<std::uint8_t>&, std::vector<PresetData>&, const std::string&)> mSysex;

private:
    void ThrowHookFailure() const
    {
        if (!mHookFailure.empty())
            throw std::runtime_error(mHookFailure);
    }
};

// The real controller; the query named in mFailingQuery throws, as over a broken index.
class ToolbarTestController : public PresetBrowserController
{
public:
    using PresetBrowserController::PresetBrowserController;
    // As in the other overrides, the injected failure is checked before the base is called, so a
    // failing query throws without touching the index.
    std::string GetPresetFilePath(const PresetDataId& inId) override
    {
        Fail("GetPresetFilePath");
        return PresetBrowserController::GetPresetFilePath(inId);
    }
    std::vector<PresetDataId> GetPresetIds(int inMode, const std::string& inPack, int inPackKind,
                                           const std::string& inType, int inInstrumentId) override
    {
        Fail("GetPresetIds");
        return PresetBrowserController::GetPresetIds(inMode, inPack, inPackKind, inType, inInstrumentId);
    }
    std::vector<SPlaylistPlace> GetPlaylistPresets(std::int32_t inIndex) override
    {
        Fail("GetPlaylistPresets");
        return PresetBrowserController::GetPlaylistPresets(inIndex);
    }

    // Holds the exact method name, for example "GetPresetIds". The empty default matches no query,
    // and neither does a name that none of the overrides passes to Fail.
    std::string mFailingQuery;

private:
    // The message is the query's name followed by " failed", so "GetPresetIds" gives "GetPresetIds
    // failed", a text a test can look for in the log.
    void Fail(const std::string& inQuery) const
    {
        if (mFailingQuery == inQuery)
            throw std::runtime_error(inQuery + " failed");
    }
};

// A base to stand beside the gtest fixture class: everything is protected, so the helpers and
// members are reached from a derived fixture.
class BrowserToolbarRig
{
protected:
    // Call through ASSERT_NO_FATAL_FAILURE.
    void BuildRig()
    {
        testsupport::gui::ResetFrameworkState();
        // The registrations come before the Build call further down, whose XML names the pop-ups
        // to create.
        RegisterGeneralWidgets();
        RegisterDialogs();
        RegisterPresetBrowserWidgets();
        for (const auto& [id, icon] : kToolbarIconIds)
        {
            const std::string path = mIcons / ("icon" + std::to_string(id) + ".png");
            juce::Image image(juce::Image::ARGB, 4, 4, true);
            // Each icon is one flat opaque colour with its id in the blue channel, so id 3 gives
            // 0xff000003 and no two files are alike.
            image.clear(image.getBounds(), juce::Colour(0xff000000u + static_cast<juce::uint32>(id)));
            // The braces matter: with parentheses this would declare a function taking a
            // juce::File instead of opening a stream.
            juce::FileOutputStream stream{juce::File(path)};
            ASSERT_TRUE(stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream));
            CorvaneImageManager::getInstance()->SetPredefinedImagePath(id, path);
        }
        // Imports and saves go below the tree, not into the folder the tests run in.
        mManager.SetPresetsFolder(mTree.Root());
        auto controller = std::make_unique<ToolbarTestController>(mTree.DatabasePath(), &mManager,
                                                                  std::vector<std::string>{mTree.Product()});
        // The raw pointer is taken before the move below, which leaves the unique_ptr null and
        // makes the manager the owner.
        mController = controller.get();
        mManager.SetPresetBrowserController(std::move(controller));
        // Presets are added only once no index update is pending, so that the indexing done by Add
        // does not meet one still under way.
        ASSERT_TRUE(PumpMessagesUntil([&] { return !mController->IsUpdatePending(); }));
        for (const char* name : {"Amber", "Blue", "Coral"})
            Add(false, name);

        // The manager has to be in the builder's shared data before Build, because the pop-ups are
        // created there.
        mView.Builder().GetShared().mPresetManager = &mManager;
        ASSERT_TRUE(mView.Build(testsupport::gui::MessagePopupXml(100, 50) + SavePopupXml())) << mView.Error();
        mPopup = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPopup, nullptr);
        // Both pop-ups are closed after the build, so a test that finds one visible knows that its
        // own action opened it.
        mPopup->CloseComponent(std::string());
        mBrowser = new PresetBrowser(PresetBrowser::kComponentName, mManager);
        mView.View().AddSmartChild(mBrowser);
        // The list and the header are members of this rig rather than widgets made by the builder;
        // the browser runs without the other three parts.
        mBrowser->SetParts(&mList, &mHeader, nullptr, nullptr, nullptr);
        mBrowser->SetSort({1, false}, {0, false});
        mSavePopup = mView.Get<PresetSavePopup>(PresetSavePopup::kComponentName);
        ASSERT_NE(mSavePopup, nullptr);
        mSavePopup->CloseComponent(std::string());
        mToolbar = MakeToolbar("inline-delete='1'", 0, std::size(kToolbarButtons));
        // The order is fixed: MakeToolbar has added the buttons, then comes InitAfterBuild, then
        // InitAfterAllGUILoaded, by which time the browser and both pop-ups are in the view.
        mToolbar->InitAfterBuild();
        mToolbar->InitAfterAllGUILoaded(&mView.View());
        mBrowser->UpdateResults(true, false);
        ASSERT_EQ(Rows(), (std::vector<std::string>{"Amber", "Blue", "Coral"}));
    }

    // A toolbar in the view with the first inButtons mandatory buttons.
    template <class Toolbar = BrowserToolbarPreset>
    Toolbar* MakeToolbar(const std::string& inAttributes, int inSlot, std::size_t inButtons)
    {
        testsupport::gui::XmlSnippet xml("<browser_toolbar_preset " + inAttributes + "/>");
        DeclarativeUI::SShared shared;
        shared.mSlot = inSlot;
        auto* toolbar = Toolbar::Create(xml.Root(), "Toolbar" + std::to_string(inSlot), mManager, shared);
        // A smaller count leaves out the last buttons: with 3, the Previous and Next buttons are
        // missing.
        for (std::size_t i = 0; i < inButtons; ++i)
            toolbar->AddSmartChild(new Button(kToolbarButtons[i], true));
        mView.View().AddSmartChild(toolbar);
        toolbar->setVisible(true);
        // The presenter is shared by all toolbars made here, so it holds the menu of whichever
        // toolbar opened one last.
        toolbar->SetMenuPresenter(mPresenter);
        return toolbar;
    }
    // Writes a preset of the pack "Pads" and indexes it; answers its path.
    std::string Add(bool inFactory, const std::string& inName, const std::string& inVersion = "")
    {
        // The canonical form is used both for the index row and for mPaths, so that later look-ups
        // by path compare equal.
        const std::string path = PresetBrowserController::GetCanonicalPath(
            mTree.Write(mTree.Product(), inFactory, "Pads", inName, 1600000000, [&](PresetDataId& ioId) {
                if (!inVersion.empty())
                    ioId.mInstrumentVersion = inVersion;
            }));
        // The identity is read back from the written file instead of being put together by hand,
        // so the index row says what the file says.
        PresetDataId id;
        EXPECT_TRUE(ReadPresetIdFromFile(path, id));
        EXPECT_GT(mController->UpdatePresetInDatabase(id, path, 1600000000, true), 0);
        // Factory presets get a prefix so that twins keep separate keys: a factory "Amber" is
        // stored as "factory Amber" beside the user's "Amber".
        mIds[(inFactory ? "factory " : "") + inName] = id;
        mPaths[(inFactory ? "factory " : "") + inName] = path;
        return path;
    }
    // The names come in the model's order, so comparing them checks the sorting as well as the
    // content.
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> names;
        for (const SPresetEntry& row : mController->GetModel().mRows)
            names.push_back(row.mId.mName);
        return names;
    }
    // Makes a preset the edited one by its identity alone; its values stay at their defaults. The
    // key is one of mIds, and at() throws for a name that was not added through Add.
    void Edit(const std::string& inKey, bool inModified = false)
    {
        PresetData edited;
        edited.mId = mIds.at(inKey);
        mManager.SetEdited(edited);
        mManager.SetModified(inModified);
    }
    std::string CurrentName() const { return mController->GetModel().mCurrentEntry.mId.mName; }
    // A hidden pop-up answers an empty text, so a message left from earlier is not taken for a
    // current one.
    std::string PopupMessage() const { return mPopup->isVisible() ? mPopup->GetMessage()->GetText() : std::string(); }
    // Calls the click handler directly with a made-up mouse event, so neither hit testing nor the
    // button's visibility plays a part.
    void ClickPopupButton(int inIndex)
    {
        Button* button = mPopup->GetButton(inIndex);
        mPopup->onSmartComponentClicked(button, testsupport::gui::MakeMouseEvent(*button, {1.0f, 1.0f}));
    }
    // A null toolbar means the main one. inButton must name a Button that is a direct child of
    // that toolbar, because the pointer is used at once.
    void Click(const char* inButton, BrowserToolbarPreset* inToolbar = nullptr)
    {
        BrowserToolbarPreset* toolbar = inToolbar ? inToolbar : mToolbar;
        auto* button = dynamic_cast<Button*>(toolbar->GetDirectChild(inButton));
        toolbar->onSmartComponentClicked(button, testsupport::gui::MakeMouseEvent(*button, {1.0f, 1.0f}));
    }

    // The order of the members matters, since they are destroyed in reverse: the view and its
    // widgets go before the list, the header and the manager they refer to, and JUCE itself shuts
    // down last.
    juce::ScopedJuceInitialiser_GUI mJuce;
    testsupport::TempDir mIcons;
    PresetTree mTree;
    ToolbarSavingManager mManager;
    ToolbarTestController* mController = nullptr;
    PresetBrowserResultList mList{"results"};
    PresetBrowserResultListHeader mHeader{"header"};
    std::shared_ptr<testsupport::gui::RecordingPresenter> mPresenter =
        std::make_shared<testsupport::gui::RecordingPresenter>();
    testsupport::gui::BuiltView mView{800, 600};
    MessagePopup* mPopup = nullptr;
    PresetBrowser* mBrowser = nullptr;
    PresetSavePopup* mSavePopup = nullptr;
    BrowserToolbarPreset* mToolbar = nullptr;
    std::map<std::string, PresetDataId> mIds;
    std::map<std::string, std::string> mPaths;
};

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
