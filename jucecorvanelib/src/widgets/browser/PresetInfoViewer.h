#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetInfoModel.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class BrowserCombobox;
class Button;
class MessagePopup;
class PresetBrowser;
class SmartFilledComponent;
class TextBox;
struct SPresetInfoChanges;

// "preset-viewer": the browser's panel that shows and edits the identity of the presets selected
// in its result list (name, sound designer, comment, type, pack, favourite, characteristics, the
// playlists holding them). Several presets show their common values, "Multiple Selection" where
// they disagree, and an edit is written to all of them. With nothing selected it shows the edited
// preset, editable only when that preset is in the index. Factory presets are read-only outside
// sound-design mode. It also deletes the shown presets after a question, and offers the
// toolbar's save through its signals. Failures of its callbacks show in the message pop-up.
//
// Signals: "Save", "SaveAs", "ComponentChanged" (the preset name after an edit or a save request).
// Slots: "component-event" (text, int: both ignored), "UpdatePresetInfo", "SavePreset" (int),
// "delete-preset" (int).
class PresetInfoViewer : public DeclarativeUI::SmartComponent,
                         public DeclarativeUI::ISmartComponentListener,
                         public IPresetManager::IListener
{
public:
    static constexpr const char* kXmlType = "preset-viewer";
    static constexpr const char* kCharacteristicsName = "preset_viewer_characteristics";
    static constexpr const char* kCommentEditorName = "Preset Comments Editor";
    static constexpr const char* kNameEditorName = "Preset Name Editor";
    static constexpr const char* kSoundDesignerEditorName = "Preset Sound Designer Editor";
    static constexpr const char* kTypeSelectorName = "Preset Type Selector";
    static constexpr const char* kPackSelectorName = "Preset Pack Selector";
    static constexpr const char* kFavoriteButtonName = "Preset Favorite Selector";
    static constexpr const char* kSaveButtonName = "edit save preset view button";
    static constexpr const char* kDeleteButtonName = "delete cancel preset button";
    static constexpr const char* kPlaylistsViewerName = "Playlists Viewer";
    static constexpr const char* kMultipleSelection = "Multiple Selection";

    // Throws the manager's error when it has no browser controller.
    PresetInfoViewer(const std::string& inName, IPresetManager& inPresetManager);
    ~PresetInfoViewer() override;

    // The element has no attributes of its own; a preset manager is required.
    static PresetInfoViewer* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                    DeclarativeUI::SShared& inShared);

    // Finds the children; std::runtime_error names a missing one.
    void UpdateAfterChildrenLoading() override;
    // Finds the browser and the message pop-up; std::runtime_error without one.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void InitAsynchronouslyAtTheEnd() override;
    bool ShouldSaveBounds() const override { return false; }
    // In sound-design mode: "d" next result, "z" apply and leave editing, "q" edit.
    bool keyPressed(const juce::KeyPress& inKey) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* inSender, bool inValidated) override;
    void OnPresetManagerChanged() override {}
    void OnCurrentPresetChanged() override;
    void OnSlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex) override;

    bool IsEditable() const { return mModel.IsEditable(); }
    // 0 leaves editing; more starts it when the shown presets may be edited.
    void SetEditing(int inValue);
    // The shown presets again: the result list's selection, else the edited preset.
    void UpdatePresetInfo();
    // The edited fields written to every shown preset.
    void ApplyEdits();
    void RequestSave(int inValue);
    void RequestDelete(int inValue);

    const PresetInfoModel& GetModel() const { return mModel; }
    bool IsEditing() const { return mEditing; }
    bool IsShowingNewMulti() const { return mShowingNewMulti; }
    TextBox* GetNameEditor() const { return mNameEditor; }
    TextBox* GetSoundDesignerEditor() const { return mSoundDesignerEditor; }
    TextBox* GetCommentEditor() const { return mCommentEditor; }
    BrowserCombobox* GetTypeSelector() const { return mTypeSelector; }
    BrowserCombobox* GetPackSelector() const { return mPackSelector; }
    Button* GetFavoriteButton() const { return mFavoriteButton; }
    Button* GetSaveButton() const { return mSaveButton; }
    Button* GetDeleteButton() const { return mDeleteButton; }
    SmartFilledComponent* GetCharacteristics() const { return mCharacteristics; }
    SmartFilledComponent* GetPlaylistsViewer() const { return mPlaylistsViewer; }

private:
    using SInfo = PresetInfoModel::SSelectionInfo;

    // The fields typed into, each with the stored text it was given to show. A field whose editor
    // cannot hold that text (characters it refuses, more than its length) shows it as is and is
    // read-only: it is never written back from a filtered copy.
    enum EField : std::size_t
    {
        kNameField,
        kSoundDesignerField,
        kCommentField,
        kTypeField,
        kPackField,
        kFieldCount
    };
    struct SShownField
    {
        std::string mStored;
        bool mShowable = true;
    };

    // Runs a callback's body; a failure is logged and shown in the message pop-up.
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);
    void OnComponentEvent();
    // The edited preset: its own rows when the index holds its file, else a read-only record.
    void ShowEditedPreset();
    void ShowInfo(const SInfo& inInfo);
    void ShowCharacteristics(bool inRefill);
    void RefillCharacteristics();
    void UpdateEditState();
    void UpdateButtons();
    void ShowNewMultiInfo();
    bool IsEditedNewMulti() const;
    bool IsShownEditable() const;
    bool HasFocusInside() const;
    void FocusResultList();
    bool IsSeveralRowsSelected() const;
    TextBox* FieldBox(EField inField) const;
    // Shows the stored text in the field under these input limits (lifted when they would change it).
    void ShowField(EField inField, const std::string& inText, int inMaxLength, const std::string& inAllowed);
    // The field's text (the name without one trailing "*").
    std::string FieldText(EField inField) const;
    // Changed from what it was given to show; a read-only field never is. A name typed as
    // "New Multi" stands for the shown one.
    bool IsEdited(EField inField) const;
    // The field's text when edited, else "" (each preset keeps its own).
    std::string EditedText(EField inField) const;
    // Enables the fields by the edit state and by what each could show.
    void EnableFields(bool inEditable);
    // The name the edit leaves: the typed one, else the shown one.
    std::string ResultingName() const;
    // The message of the first check the edit fails, or "".
    std::string CheckEdit(const SPresetInfoChanges& inChanges) const;
    // True when this name and pack are the identity of a preset that is not being edited.
    bool WouldOverwrite(const std::string& inName, const std::string& inPack);
    // The results again, with the shown presets still selected.
    void RefreshBrowserKeepingSelection();
    void ShowMessage(const std::string& inTitle, const std::string& inText);
    bool DeleteSelection();
    void OnFavoriteClicked();
    void EmitComponentChanged(const std::string& inName);

    IPresetManager& mPresetManager;
    PresetBrowser* mPresetBrowser = nullptr;
    Button* mFavoriteButton = nullptr;
    Button* mSaveButton = nullptr;
    Button* mDeleteButton = nullptr;
    SmartFilledComponent* mCharacteristics = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    PresetInfoModel mModel;
    bool mEditing = false;
    bool mShowingNewMulti = false;
    TextBox* mNameEditor = nullptr;
    SmartFilledComponent* mPlaylistsViewer = nullptr;
    TextBox* mSoundDesignerEditor = nullptr;
    TextBox* mCommentEditor = nullptr;
    BrowserCombobox* mTypeSelector = nullptr;
    BrowserCombobox* mPackSelector = nullptr;
    std::array<SShownField, kFieldCount> mShown;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
