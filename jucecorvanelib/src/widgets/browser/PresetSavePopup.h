#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class BrowserCombobox;
class Button;
class EditableSmartFilledComponent;
class IPresetManager;
class MessagePopup;
class TextBox;

// Who hears the save pop-up's answer.
class SavePopupListener
{
public:
    virtual ~SavePopupListener() = default;
    // Save under this identity (the pop-up writes nothing itself).
    virtual void OnSaveValidated(const PresetDataId& inId) = 0;
    // The pop-up has closed: after a save as well as after a cancel.
    virtual void OnSaveCancelled() = 0;
};

// The "save as" pop-up of the preset browser: collects name, author, pack, type, comment and
// characteristics, checks them, asks before overwriting a preset of the database and hands the
// identity to its listener. Every field it does not edit keeps the prepared identity's value.
// Errors and the overwrite question go through the GUI's "MessagePopup". In sound-design mode the
// identity is a factory preset. Components find it by its name. Message thread.
class PresetSavePopup : public ATopLevelComponent
{
public:
    static constexpr const char* kComponentName = "PresetSavePopup";
    static constexpr const char* kXmlType = "preset-save-popup";
    static constexpr const char* kNameEditorName = "Save Preset Name Editor";
    static constexpr const char* kAuthorEditorName = "Save Author Name Editor";
    static constexpr const char* kPackSelectorName = "Save Pack Selector";
    static constexpr const char* kTypeSelectorName = "Save Type Selector";
    static constexpr const char* kCommentEditorName = "Save Comment Name Editor";
    static constexpr const char* kCharacteristicsName = "Save Viewer Characteristics";
    static constexpr const char* kCancelButtonName = "Save Buttons Cancel";
    static constexpr const char* kOkButtonName = "Save Buttons Ok";
    static constexpr const char* kTitleButtonName = "Toolbar_Save_Title";

    PresetSavePopup(const std::string& inName, IPresetManager* inPresetManager, bool inDarkeningParent);
    // The listener base leaves the children's listener sets.
    ~PresetSavePopup() override;

    // "preset-save-popup": only "darkening-parent" ("0"/"1", default "1") is read, on the element.
    static PresetSavePopup* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   IPresetManager* inPresetManager);

    // Shows the identity in the fields and sets the title; the caller opens the pop-up afterwards.
    // inSlot 0 saves the edited preset, N its part N.
    void Prepare(const PresetDataId& inId, SavePopupListener* inListener, int inSlot);

    // Finds the nine children; throws CException when one is missing or of the wrong class.
    void UpdateAfterChildrenLoading() override;
    // Finds "MessagePopup"; throws std::runtime_error without it.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    // Closes and reports OnSaveCancelled.
    void CloseComponent(const std::string& inText) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    // Checks the fields in order, each failure in the message pop-up; asks before overwriting.
    virtual void OnOkClicked();
    // Return saves, except in the pack and type selectors; Escape closes.
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* inSender, bool inValidated) override;

    // The identity the fields give now.
    PresetDataId BuildPresetId() const;
    const PresetDataId& GetPreparedId() const { return mPresetId; }

    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetAuthorEditor() const { return mAuthorEditor; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    EditableSmartFilledComponent* GetCharacteristics() const { return mCharacteristics; }
    Button* GetCancelButton() const { return mCancelButton; }
    Button* GetOkButton() const { return mOkButton; }
    Button* GetTitleButton() const { return mTitleButton; }

private:
    void ShowMessage(const std::string& inPrefix, const std::string& inTitle, const std::string& inText);
    // The first failed check's message, shown; false when one failed.
    bool Validate();
    bool IsSoundDesignMode() const;
    void Save();
    bool ConfirmOverwrite();
    bool CancelOverwrite();

    IPresetManager* mPresetManager;
    SavePopupListener* mListener = nullptr;
    TextBox* mNameEditor = nullptr;
    TextBox* mAuthorEditor = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    TextBox* mCommentEditor = nullptr;
    EditableSmartFilledComponent* mCharacteristics = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    Button* mCancelButton = nullptr;
    Button* mOkButton = nullptr;
    Button* mTitleButton = nullptr;
    PresetDataId mPresetId;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
