#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/actions/LocalPresetManager.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}
class Button;
class LocalPresetPopupMenu;
class MessagePopup;
class TextBox;

// The combo-box-like front end of a local preset manager (its "handler"): shows the current
// preset's name; a click opens a menu of the factory presets, then the user presets (grouped
// under their subfolders), optionally "Save" and "Save As". Choosing an entry loads it, a user
// entry's delete mark asks before deleting it, "Save" overwrites the selected user preset and
// "Save As" asks for a name in the GUI's "LocalPresetSavePopup". The manager's errors show in the
// GUI's "MessagePopup". The menu is not modal: its answer arrives through the menu seam.
//
// Slot: "UnselectPreset".
class LocalPresetComboboxBrowser : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public LocalPresetManager::GuiHandler
{
public:
    static constexpr const char* kSavePopupName = "LocalPresetSavePopup";
    static constexpr const char* kNameEditorName = "Save LocalPreset Name Editor";
    static constexpr const char* kOkButtonName = "LocalPreset Save Buttons Ok";
    static constexpr const char* kCancelButtonName = "LocalPreset Save Buttons Cancel";
    // The entries' height at the built size, in pixels; they scale with the browser.
    static constexpr float kBuiltItemHeight = 52.0f;
    // The id "Save" and "Save As" take when the menu shows neither.
    static constexpr int kNoSaveId = std::numeric_limits<int>::max();

    // The ids the menu gave "Save" and "Save As".
    struct SSaveIds
    {
        int mSave = kNoSaveId;
        int mSaveAs = kNoSaveId;
    };

    explicit LocalPresetComboboxBrowser(const std::string& inTitle);
    ~LocalPresetComboboxBrowser() override;

    // "localpresetcombobrowser".
    static LocalPresetComboboxBrowser* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                              DeclarativeUI::SShared& inShared);
    void ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    // Throws CException without a linked manager, without the save pop-up (or one of its name
    // editor and buttons) or without the message pop-up.
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(SmartComponent* inComponent) override;
    void OnPresetNameChanged(std::uint64_t inTarget, const std::string& inName) override;

    // The manager's name for the target, else the selected entry's; shown when the browser
    // shows names.
    void UpdateDisplayedName();
    void UnselectPreset();
    // The header, the factory entries, a separator, the user entries and with "show-save"
    // "Save" and "Save As"; entry i of the manager's lists has id i + 1.
    SSaveIds BuildPopupMenu(LocalPresetPopupMenu& ioMenu);
    void AddPopupItem(LocalPresetPopupMenu& ioMenu, int inId, const std::string& inText, bool inDeletable,
                      bool inSelected);
    // False, with the manager's error shown, when the manager refuses.
    bool SavePreset(const std::string& inName, bool inRefuseExisting);
    void OverwriteSelected();
    void ClearNameEditor();
    // The message pop-up's "Ok" of a delete question: removes the entry asked for.
    bool ConfirmDelete();
    void ShowError();

    // Null puts JUCE's menu back.
    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
    {
        mMenu.SetPresenter(std::move(inPresenter));
    }

    const std::string& GetCurrentPresetName() const { return mCurrentPresetName; }
    std::int32_t GetSelectedIndex() const { return mSelectedIndex; }
    std::size_t GetTargetIndex() const { return mTargetIndex; }
    std::int32_t GetPendingDeleteIndex() const { return mPendingDeleteIndex; }
    bool IsSaveAsPending() const { return mSaveAsPending; }

protected:
    void SetTargetIndex(std::size_t inTarget) { mTargetIndex = inTarget; }

private:
    void ShowMenu();
    void OnMenuResult(int inResult, bool inDeleteRequested, const SSaveIds& inIds);
    void AddPresetList(LocalPresetPopupMenu& ioMenu, const std::vector<std::string>& inNames, bool inDeletable,
                       int& ioId);
    void AskDeleteConfirmation();
    // The combined index of the first factory, else user, preset shown under that name; -1.
    std::int32_t FindPresetIndex(const std::string& inName) const;
    bool SelectedEntryShows(const std::string& inName) const;
    void ShowName();

    std::string mCurrentPresetName;
    std::int32_t mSelectedIndex = -1;
    float mItemHeightRatio = 1.0f;
    juce::Colour mBrowserTextColour;
    juce::Colour mBrowserHoverColour;
    std::string mBrowserHeader;
    bool mShowPresetName = false;
    bool mShowSave = false;
    std::string mNoneText = "None";
    float mItemFontSize = -1.0f;
    std::size_t mTargetIndex = 0;
    juce::Component::SafePointer<SmartComponent> mSavePopup;
    juce::Component::SafePointer<Button> mCancelButton;
    juce::Component::SafePointer<Button> mOkButton;
    juce::Component::SafePointer<TextBox> mNameEditor;
    juce::Component::SafePointer<MessagePopup> mMessagePopup;
    std::int32_t mPendingDeleteIndex = -1;
    bool mSaveAsPending = false;
    PendingMenu mMenu{*this};
};

// The browser working on the manager's target that one discrete parameter selects: its index
// less "target-id-offset", at least 0.
class LocalPresetComboboxBrowserControlled : public LocalPresetComboboxBrowser, public DeclarativeUI::IViewControlled
{
public:
    // Throws CException when the parameter is not discrete.
    LocalPresetComboboxBrowserControlled(const std::string& inTitle,
                                         DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                         std::uint32_t inParamId);

    // "localpresetcombobrowser_controlled".
    static LocalPresetComboboxBrowserControlled* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                        DeclarativeUI::SShared& inShared);

    void ParameterChanged(std::uint32_t inParamId) override;

    void SetTargetIdOffset(std::int32_t inOffset) { mTargetIdOffset = inOffset; }

private:
    std::int32_t mTargetIdOffset = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
