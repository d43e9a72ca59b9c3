/*
 * Shows the information of the presets selected in the browser, or of the edited preset when no
 * row is selected, and writes the user's changes back. The preset manager and the result list say
 * what to show, the model loads it into an info record, and ShowInfo spreads that record over the
 * child widgets. mShown keeps the text each field was given, so that ApplyEdits can tell typed
 * changes from untouched text. Children are looked up first, then browser and pop-up; mEditing and
 * mShowingNewMulti decide whether the fields take input.
 */
#include "jucecorvanelib/src/widgets/browser/PresetInfoViewer.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kComponentChangedSignal = "ComponentChanged";
constexpr const char* kSaveSignal = "Save";
constexpr const char* kSaveAsSignal = "SaveAs";
constexpr const char* kUserName = "User";
// Compared with the lower-cased bank name in CheckEdit, so this text has to stay in lower case
// itself.
constexpr const char* kReservedPack = "factory";
// Serves both as the input limit of the name box and as the length limit in CheckEdit, which also
// applies it to banks typed in by hand.
constexpr int kNameLength = 32;
constexpr int kSoundDesignerLength = 21;
constexpr int kCommentLength = 250;
constexpr int kTypeLength = 16;
constexpr int kPackLength = 21;
constexpr int kCharacteristicLength = 16;

// Returns null both when no child has the name and when the child is of another type. A non-empty
// error text makes the child mandatory and turns either case into an exception; an empty one makes
// it optional.
template <class Child>
Child* FindChildAs(SmartComponent& inOwner, const std::string& inName, const std::string& inError)
{
    auto* child = dynamic_cast<Child*>(inOwner.FindChild(inName, true));
    if (!child && !inError.empty())
        throw std::runtime_error(inError);
    return child;
}

std::string Missing(const std::string& inName)
{
    return "Mandatory component " + inName + " not found";
}

// Takes off a single trailing star, the modified marker: "Pad*" becomes "Pad", while "Pad**"
// becomes "Pad*". Text without a star and empty text come back as they are.
std::string WithoutOneStar(std::string inText)
{
    if (!inText.empty() && inText.back() == '*')
        inText.pop_back();
    return inText;
}

std::string Lower(std::string inText)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // plain char can hold for bytes above 127.
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

// An instrument name that gives id 0 falls back to the current instrument, so the selectors and
// the characteristics list still get a category when the info has no usable instrument name.
int CategoryOfInstrument(const std::string& inInstrumentName)
{
    const int id = PresetUtils::GetInstrumentIdFromProductName(inInstrumentName);
    return PresetUtils::GetInstrumentCategory(
        static_cast<unsigned>(id != 0 ? id : PresetUtils::GetCurrentInstrumentId()));
}

// Callback for pop-up buttons that have nothing to do but answer true.
bool Returns() { return true; }

} // namespace

// Callbacks and slots run their work through here, so that it is reported under this component's
// name and the given label. The pop-up pointer is read at each call; calls made after
// InitAfterAllGUILoaded pass the pop-up found there. The template is defined in this source file,
// so it can be instantiated from here alone.
template <typename Body>
void PresetInfoViewer::Guard(const char* inWhat, Body&& inBody)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

// The preset manager is kept by reference and is called again in the destructor, so it must
// outlive the panel. Signals and slots are registered here, before any child exists; the slot
// bodies therefore reach methods that test the child pointers first.
PresetInfoViewer::PresetInfoViewer(const std::string& inName, IPresetManager& inPresetManager)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      mPresetManager(inPresetManager),
      mModel(inPresetManager)
{
    RegisterSignal<void()>(kSaveSignal);
    RegisterSignal<void()>(kSaveAsSignal);
    RegisterSignal<void(const std::string&)>(kComponentChangedSignal);
    mPresetManager.AddListener(this);
    RegisterSlot<void(const std::string&, int)>("component-event", [this](const std::string&, int) {
        Guard("component-event", [&] { OnComponentEvent(); });
    });
    RegisterSlot<void()>("UpdatePresetInfo", [this] {
        Guard("UpdatePresetInfo", [&] {
            // The new multi is no preset of the index, so a refresh would replace its placeholder
            // info with that of a selection. OnComponentEvent is the way out of this state,
            // because it works the flag out again.
            if (mShowingNewMulti)
                return;
            UpdateEditState();
            UpdatePresetInfo();
        });
    });
    RegisterSlot<void(int)>("SavePreset", [this](int inValue) { Guard("SavePreset", [&] { RequestSave(inValue); }); });
    RegisterSlot<void(int)>("delete-preset",
                            [this](int inValue) { Guard("delete-preset", [&] { RequestDelete(inValue); }); });
}

// The listener base leaves the children's listener sets.
PresetInfoViewer::~PresetInfoViewer()
{
    // Pairs with the AddListener of the constructor; without it the manager would keep a pointer
    // to a destroyed panel.
    mPresetManager.RemoveListener(this);
}

// Fails early when there is no manager, since the constructor needs a reference. The new object is
// returned as a bare pointer and not kept here, so the receiver owns it.
PresetInfoViewer* PresetInfoViewer::Create(rapidxml::xml_node<char>*, const std::string& inName,
                                           DeclarativeUI::SShared& inShared)
{
    if (!inShared.mPresetManager)
        throw CException(std::string(kXmlType) + " " + inName + " needs a preset manager", __FILE__, __LINE__);
    return new PresetInfoViewer(inName, *inShared.mPresetManager);
}

// Finds the children and sets them up once they are loaded. The mandatory lookups come first, so a
// missing child throws before any widget is configured or listened to. Fields start with their
// input limits in place; selectors and characteristics start disabled until EnableFields decides.
void PresetInfoViewer::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    auto* characteristics = FindChildAs<SmartFilledComponent>(
        *this, kCharacteristicsName,
        std::string("Mandatory component ") + kCharacteristicsName + " for the characteristics not found");
    mCommentEditor = FindChildAs<TextBox>(*this, kCommentEditorName, Missing(kCommentEditorName));
    mNameEditor = FindChildAs<TextBox>(*this, kNameEditorName, Missing(kNameEditorName));
    mSoundDesignerEditor = FindChildAs<TextBox>(*this, kSoundDesignerEditorName, Missing(kSoundDesignerEditorName));
    mTypeSelector = FindChildAs<BrowserCombobox>(*this, kTypeSelectorName, Missing(kTypeSelectorName));
    mPackSelector = FindChildAs<BrowserCombobox>(*this, kPackSelectorName, Missing(kPackSelectorName));
    mFavoriteButton = FindChildAs<Button>(
        *this, kFavoriteButtonName,
        std::string("Mandatory component ") + kFavoriteButtonName + " for the favorite button not found");
    mSaveButton = FindChildAs<Button>(*this, kSaveButtonName, Missing(kSaveButtonName));
    mDeleteButton = FindChildAs<Button>(*this, kDeleteButtonName, Missing(kDeleteButtonName));
    // The empty error text makes this child optional, which is why each later use tests the
    // pointer.
    mPlaylistsViewer = FindChildAs<SmartFilledComponent>(*this, kPlaylistsViewerName, std::string());

    mCharacteristics = characteristics;
    mCharacteristics->RefreshLayout();
    mCharacteristics->setEnabled(false);
    mCharacteristics->AddListener(this);
    mCharacteristics->SetItemInputRestrictions(kCharacteristicLength, valid_chars);

    mCommentEditor->SetInputRestrictions(kCommentLength, valid_chars + extra_text_chars);
    mNameEditor->SetInputRestrictions(kNameLength, valid_chars);
    mSoundDesignerEditor->SetInputRestrictions(kSoundDesignerLength, valid_chars);
    for (TextBox* editor : {mCommentEditor, mNameEditor, mSoundDesignerEditor})
    {
        editor->SetEditable(true);
        // After Return the focus goes to the result list, not back to the box.
        editor->mManageFocus = false;
        editor->AddListener(this);
    }
    mTypeSelector->SetInputRestrictions(kTypeLength, valid_chars);
    mPackSelector->SetInputRestrictions(kPackLength, valid_chars);
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
    {
        selector->AddListener(this);
        selector->setEnabled(false);
    }
    mFavoriteButton->setEnabled(true);
    mFavoriteButton->AddListener(this);
    if (mPlaylistsViewer)
    {
        mPlaylistsViewer->RefreshLayout();
        // The playlists are shown for information; nothing in this class enables the list again.
        mPlaylistsViewer->setEnabled(false);
    }
}

// Needs the complete component tree, because the browser and the pop-up are searched from the root
// and not among the panel's own children. A null root ends in the same exception as a missing
// browser.
void PresetInfoViewer::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    mPresetBrowser =
        inRoot ? dynamic_cast<PresetBrowser*>(inRoot->FindChild(PresetBrowser::kComponentName, true)) : nullptr;
    if (!mPresetBrowser)
        throw std::runtime_error("Mandatory component preset browser not found");
    mMessagePopup = inRoot ? MessagePopup::Find(*inRoot) : nullptr;
    if (!mMessagePopup)
        throw std::runtime_error(Missing(MessagePopup::kComponentName));
}

// First fill of the panel. It relies on the children and the browser having been found by the two
// earlier steps.
void PresetInfoViewer::InitAsynchronouslyAtTheEnd()
{
    Guard("InitAsynchronouslyAtTheEnd", [&] {
        UpdateEditState();
        OnCurrentPresetChanged();
    });
}

// ---- what is shown --------------------------------------------------------------------------

bool PresetInfoViewer::IsEditedNewMulti() const
{
    const PresetDataId& id = mPresetManager.GetCurrentPreset().mId;
    return id.mName == PresetUtils::kNewMultiName && id.mInstrumentId == PresetUtils::kPresetHostRow;
}

// Counts rows of the result list, not presets held by the model. With no selection the edited
// preset is still shown: zero rows here, although the model may hold one key.
bool PresetInfoViewer::IsSeveralRowsSelected() const
{
    const PresetBrowserResultList* list = mPresetBrowser ? mPresetBrowser->GetResultList() : nullptr;
    return list && list->GetSelectedRows().size() > 1;
}

void PresetInfoViewer::OnComponentEvent()
{
    // The flag is set to true elsewhere but goes back to false just here, when the edited preset
    // is no longer the new multi. It has to be updated before UpdateEditState, which reads it
    // through IsShownEditable.
    mShowingNewMulti = IsEditedNewMulti();
    UpdateEditState();
    if (!mShowingNewMulti)
        UpdatePresetInfo();
}

// Chooses the source of the panel: selected rows win, and without any the edited preset is shown.
// If the result may be edited, the panel switches to editing on its own, so no separate click is
// needed to start typing.
void PresetInfoViewer::UpdatePresetInfo()
{
    if (!mPresetBrowser || !mSaveButton || !mDeleteButton)
        return;
    if (mEditing)
        mSaveButton->SetToggleState(false);
    const PresetBrowserResultList* list = mPresetBrowser->GetResultList();
    if (list && !list->GetSelectedRows().empty())
    {
        // With a slot other than 0 current, the list selection is not loaded and the panel keeps
        // what it shows.
        if (mPresetManager.HasPresetBrowserController() &&
            mPresetManager.GetPresetBrowserController().GetCurrentSlot() != 0)
            return;
        mModel.LoadSelection(list->GetSelectedRows());
        ShowInfo(mModel.GetInfo());
    }
    else
        ShowEditedPreset();
    if (IsEditable() && !mEditing)
    {
        mEditing = true;
        UpdateEditState();
    }
    UpdateEditState();
}

void PresetInfoViewer::ShowEditedPreset()
{
    // The shown keys are exactly the edited preset's, so edits, favourite and delete act on the
    // preset the panel shows; without its file in the index nothing can be edited.
    PresetBrowserController& controller = mModel.GetController();
    const PresetDataId& edited = mPresetManager.GetCurrentPreset().mId;
    const std::string path = controller.GetPresetFilePath(edited);
    // An empty path counts as key 0, which stands for a preset that is not in the index and leads
    // to the branch filled from the edited preset's own data.
    const std::int64_t key = path.empty() ? 0 : controller.GetPresetKey(path);
    if (key != 0)
        mModel.LoadKeys({key});
    else
    {
        SInfo info;
        info.Set(SInfo::kName, edited.mName);
        info.Set(SInfo::kInstrumentName, PresetUtils::GetProductName(static_cast<unsigned>(edited.mInstrumentId)));
        info.Set(SInfo::kComment, edited.mComment);
        info.Set(SInfo::kTypeName, edited.mType);
        info.Set(SInfo::kTypeKey, mModel.GetTypeKey(edited.mType));
        info.Set(SInfo::kPackName, edited.mPack);
        info.Set(SInfo::kPackKey, mModel.GetPackKey(edited.mPack));
        info.Set(SInfo::kFavourite, edited.mFavorite ? "1" : "0");
        info.Set(SInfo::kSoundDesigner, edited.mSoundDesigner);
        info.mFactory = edited.mFactory;
        mModel.SetInfo(info);
    }
    ShowInfo(mModel.GetInfo());
}

// Writes one info record into the widgets. ShowField records each text and whether its box could
// hold it, so EnableFields has to come last: it reads those results. The method is also used to
// throw away typed text, because it puts the stored values back.
void PresetInfoViewer::ShowInfo(const SInfo& inInfo)
{
    // The placeholder for several presets appears in boxes left empty, so it is set just from two
    // keys on; with none or one an empty box means an empty value.
    const std::string placeholder = inInfo.mKeys.size() < 2 ? std::string() : std::string(kMultipleSelection);
    for (TextBox* editor : {mNameEditor, mSoundDesignerEditor, mCommentEditor})
        editor->SetEmptyText(placeholder);
    for (BrowserCombobox* selector : {mTypeSelector, mPackSelector})
        selector->SetEmptyText(placeholder);

    ShowField(kNameField, inInfo.Get(SInfo::kName), kNameLength, valid_chars);
    mNameEditor->OnResized();
    mNameEditor->repaint();
    if (mPlaylistsViewer)
    {
        std::vector<std::string> playlists;
        // Playlist numbers start at 0 inside and at 1 on screen: the pair (0, "Live") is shown as
        // "1 - Live".
        for (const auto& playlist : mModel.GetController().GetPlaylistsOfPreset(inInfo.Get(SInfo::kFilePath)))
            playlists.push_back(std::to_string(playlist.first + 1) + " - " + playlist.second);
        mPlaylistsViewer->UpdateItems(playlists, true, IsSeveralRowsSelected());
        mPlaylistsViewer->repaint();
    }
    ShowField(kSoundDesignerField, inInfo.Get(SInfo::kSoundDesigner), kSoundDesignerLength, valid_chars);
    mSoundDesignerEditor->repaint();
    ShowField(kCommentField, inInfo.Get(SInfo::kComment), kCommentLength, valid_chars + extra_text_chars);
    // For the new multi the characteristics are left as UpdateEditState last set them.
    if (!mShowingNewMulti)
        ShowCharacteristics(true);

    const int category = CategoryOfInstrument(inInfo.Get(SInfo::kInstrumentName));
    // The category is set before the texts are shown, so that the type and the bank are put into
    // selectors already switched to the right instrument.
    mTypeSelector->SetInstrumentCategory(category);
    mPackSelector->SetInstrumentCategory(category);
    // Whether presets disagree is judged by key. A differing type is shown as empty text, which
    // lets the placeholder appear and later counts as unchanged.
    ShowField(kTypeField, inInfo.Differs(SInfo::kTypeKey) ? std::string() : inInfo.Get(SInfo::kTypeName), kTypeLength,
              valid_chars);
    ShowField(kPackField, inInfo.Differs(SInfo::kPackKey) ? std::string() : inInfo.Get(SInfo::kPackName), kPackLength,
              valid_chars);
    mFavoriteButton->SetToggleState(inInfo.Get(SInfo::kFavourite) == "1");
    EnableFields(IsShownEditable());
}

// The selectors are read through their inner text boxes, so that all five fields can be checked
// the same way. The result can be null, and callers have to allow for that.
TextBox* PresetInfoViewer::FieldBox(EField inField) const
{
    switch (inField)
    {
    case kNameField: return mNameEditor;
    case kSoundDesignerField: return mSoundDesignerEditor;
    case kCommentField: return mCommentEditor;
    case kTypeField: return mTypeSelector->GetTextBox();
    case kPackField: return mPackSelector->GetTextBox();
    case kFieldCount: break;
    }
    return nullptr;
}

// Shows a text under the field's input limits and reads it back. If the box returns something
// else, for example for a name of 40 characters where 32 are allowed, the limits are lifted, the
// text is shown again and the field is marked as not showable. EnableFields then keeps it disabled
// and IsEdited answers false, so a shortened text is never taken for an edit.
void PresetInfoViewer::ShowField(EField inField, const std::string& inText, int inMaxLength,
                                 const std::string& inAllowed)
{
    TextBox* box = FieldBox(inField);
    BrowserCombobox* selector = inField == kTypeField ? mTypeSelector : inField == kPackField ? mPackSelector : nullptr;
    const auto show = [&] {
        if (selector)
            selector->SetText(inText);
        else
            box->SetText(inText);
    };
    SShownField& shown = mShown[inField];
    // Recorded before anything can return, because IsEdited compares against it later.
    shown.mStored = inText;
    if (!box)
    {
        // A selector without a text box shows nothing and takes no typing.
        shown.mShowable = false;
        show();
        return;
    }
    // The limits must be in place before the text is set, or the comparison below would not test
    // them.
    box->SetInputRestrictions(inMaxLength, inAllowed);
    show();
    shown.mShowable = box->GetCommittedText() == inText;
    if (!shown.mShowable)
    {
        // Names from archives, copied files or older versions: shown whole, left as they are.
        box->SetInputRestrictions(0, std::string());
        show();
    }
}

// Tells whether the user changed a field since ShowField last filled it. For names the star is
// ignored on both sides: stored "Pad*" with "Pad*" still in the box is no edit, "Pad 2" is one.
// Typing the new multi's own name does not count either.
bool PresetInfoViewer::IsEdited(EField inField) const
{
    const SShownField& shown = mShown[inField];
    if (!shown.mShowable)
        return false;
    const std::string text = FieldText(inField);
    if (inField == kNameField)
        return text != WithoutOneStar(shown.mStored) && text != PresetUtils::kNewMultiName;
    return text != shown.mStored;
}

// Reads the committed text of the box; a field without a box gives an empty string.
std::string PresetInfoViewer::FieldText(EField inField) const
{
    const TextBox* box = FieldBox(inField);
    const std::string text = box ? box->GetCommittedText() : std::string();
    return inField == kNameField ? WithoutOneStar(text) : text;
}

// Empty means "leave as it is", so a field that was cleared gives the same result as an untouched
// one. The comment needs its own flag in ApplyEdits for this reason.
std::string PresetInfoViewer::EditedText(EField inField) const
{
    return IsEdited(inField) ? FieldText(inField) : std::string();
}

void PresetInfoViewer::EnableFields(bool inEditable)
{
    const auto enable = [&](EField inField, juce::Component& inComponent, bool inAlso) {
        // Three conditions have to hold: the panel is editable, the field's own condition is met,
        // and its text fitted the box.
        inComponent.setEnabled(inEditable && inAlso && mShown[inField].mShowable);
    };
    // The name is open for exactly one preset, while the other fields may be changed for several
    // at once.
    enable(kNameField, *mNameEditor, mModel.GetSelectionCount() == 1);
    enable(kSoundDesignerField, *mSoundDesignerEditor, true);
    enable(kCommentField, *mCommentEditor, true);
    enable(kTypeField, *mTypeSelector, true);
    enable(kPackField, *mPackSelector, true);
    mCharacteristics->setEnabled(inEditable);
}

// With refill the list holds just the selection's own characteristics, all of them selected, which
// suits a view without editing. Without refill the names are selected in the list as it stands, so
// RefillCharacteristics has to run first.
void PresetInfoViewer::ShowCharacteristics(bool inRefill)
{
    const std::vector<std::string> names = mModel.GetSelectionCharacteristics();
    if (inRefill)
        mCharacteristics->UpdateItems(names, true, IsSeveralRowsSelected());
    mCharacteristics->SetSelectedItems(names);
}

// Offers the characteristics the controller gives for the shown instrument's category, followed by
// the entry for adding a new one. Nothing is selected here; callers follow up with
// ShowCharacteristics(false).
void PresetInfoViewer::RefillCharacteristics()
{
    std::vector<std::string> names;
    mModel.GetController().GetCharacteristics(names,
                                              CategoryOfInstrument(mModel.GetInfo().Get(SInfo::kInstrumentName)));
    names.push_back(mCharacteristics->GetAddItemText());
    mCharacteristics->UpdateItems(names, true, IsSeveralRowsSelected());
}

// The gate for fields and buttons: not the new multi, editing permitted, and at least one preset
// held by the model. Info set without a preset behind it can be read but not changed.
bool PresetInfoViewer::IsShownEditable() const
{
    return !mShowingNewMulti && IsEditable() && mModel.GetSelectionCount() > 0;
}

// Brings fields, characteristics and buttons in line with the current state. It can be reached
// before the children are loaded, hence the test of the name box.
void PresetInfoViewer::UpdateEditState()
{
    if (!mNameEditor)
        return;
    const bool editable = IsShownEditable();
    // OnSlotPresetChanged allows one more character and the star in this box; editing goes back to
    // the strict rules. A name that did not fit keeps its lifted limits, or it could no longer be
    // shown whole.
    if (editable && mShown[kNameField].mShowable)
        mNameEditor->SetInputRestrictions(kNameLength, valid_chars);
    EnableFields(editable);
    if (editable)
    {
        RefillCharacteristics();
        ShowCharacteristics(false);
    }
    else
        ShowCharacteristics(true);
    UpdateButtons();
}

void PresetInfoViewer::UpdateButtons()
{
    const bool editable = IsShownEditable();
    mDeleteButton->SetText("Delete");
    mSaveButton->SetText("Save");
    for (Button* button : {mDeleteButton, mSaveButton})
    {
        button->repaint();
        button->setEnabled(editable);
        button->setVisible(editable);
    }
    // The favourite stays clickable even for presets that can not be edited, because it is written
    // on its own and not by ApplyEdits.
    mFavoriteButton->setEnabled(true);
}

// Zero ends editing. Another value starts it, provided editing is permitted and not already on; a
// negative value leaves it off but still refreshes the state.
void PresetInfoViewer::SetEditing(int inValue)
{
    if (inValue == 0 && mEditing)
    {
        mEditing = false;
        UpdateEditState();
    }
    else if (IsEditable() && !mEditing)
    {
        mEditing = inValue > 0;
        UpdateEditState();
    }
}

// ---- edits ----------------------------------------------------------------------------------

std::string PresetInfoViewer::ResultingName() const
{
    return IsEdited(kNameField) ? FieldText(kNameField) : mModel.GetInfo().Get(SInfo::kName);
}

// Returns the message to show, or an empty string if the edit may go ahead. Empty names mean
// "unchanged" and pass.
std::string PresetInfoViewer::CheckEdit(const SPresetInfoChanges& inChanges) const
{
    // Names become path components: the save pop-up's rules hold here too.
    const auto unusable = [](const std::string& inName) {
        return !inName.empty() && (!PresetUtils::IsUsableFileName(inName) || inName.size() > kNameLength ||
                                   inName.find_first_not_of(valid_chars) != std::string::npos);
    };
    if (unusable(inChanges.mName))
        return "Preset Name '" + inChanges.mName + "' can not be used: at most " + std::to_string(kNameLength) +
               " letters, digits and ._- (){}[]&', not starting with a dot or made of dots and spaces only.";
    // A bank chosen from the list exists already, whatever its name.
    if (!mPackSelector->IsCurrentItemText() && unusable(inChanges.mPackName))
        return "Bank '" + inChanges.mPackName + "' can not start with a dot or be made of dots and spaces only.";
    // This test also covers banks chosen from the list, unlike the one above. "Factory" and
    // "FACTORY" are both refused, since the comparison is made in lower case.
    if (!mModel.GetController().IsSoundDesignMode() && Lower(inChanges.mPackName) == kReservedPack)
        return inChanges.mPackName + " is a reserved bank name";
    return {};
}

// Looks for a preset that already has the resulting name and bank for the shown instrument. It is
// asked for every edit, even if just the comment changed; the preset then finds its own file,
// which the loop below recognises. Without a name or a bank there is no target to check.
bool PresetInfoViewer::WouldOverwrite(const std::string& inName, const std::string& inPack)
{
    if (inName.empty() || inPack.empty())
        return false;
    PresetBrowserController& controller = mModel.GetController();
    PresetDataId candidate;
    candidate.mName = inName;
    candidate.mPack = inPack;
    candidate.mInstrumentId = PresetUtils::GetInstrumentIdFromProductName(mModel.GetInfo().Get(SInfo::kInstrumentName));
    candidate.mFactory = controller.IsSoundDesignMode();
    if (!mPresetManager.IsPresetInDatabase(candidate))
        return false;
    // Only another preset's identity is refused: a shown preset may keep its own.
    const std::string found = PresetBrowserController::GetCanonicalPath(controller.GetPresetFilePath(candidate));
    // Files are compared by canonical path, so two spellings of one path count as the same preset.
    // Keys are held as text in the info and parsed here.
    for (const std::string& key : mModel.GetInfo().mKeys)
        if (PresetBrowserController::GetCanonicalPath(controller.GetPresetFilePathFromKey(std::stoll(key))) == found)
            return false;
    return true;
}

// Collects the typed changes, checks them, writes them and reloads the view. The order matters:
// the boxes have to be read before anything shows stored values again, because ShowInfo overwrites
// both the text and the record that IsEdited compares with. A refused edit writes nothing and
// returns the panel to the stored values.
void PresetInfoViewer::ApplyEdits()
{
    PresetBrowserController& controller = mModel.GetController();
    if (!controller.IsBrowserInitialised() || mModel.GetSelectionCount() == 0 || !mNameEditor)
        return;
    const SInfo& info = mModel.GetInfo();

    // Only what the user changed: an empty field (one left as shown, or one the presets disagree
    // on left empty) stays as each preset has it. The favourite is written by its own click.
    SPresetInfoChanges changes;
    changes.mName = EditedText(kNameField);
    // Taken as it stands, even if empty: clearing a comment is a real edit. The separate flag
    // given to UpdatePresets says whether to use it.
    changes.mComment = FieldText(kCommentField);
    changes.mTypeName = EditedText(kTypeField);
    changes.mPackName = EditedText(kPackField);
    changes.mSoundDesigner = EditedText(kSoundDesignerField);
    const std::string problem = CheckEdit(changes);
    if (!problem.empty())
    {
        ShowMessage("Invalid name", problem);
        ShowInfo(info);
        return;
    }
    // Unchanged parts are filled in from the stored info, so changing just the bank of "Pad" is
    // checked as "Pad" in the new bank.
    if (WouldOverwrite(ResultingName(), changes.mPackName.empty() ? info.Get(SInfo::kPackName) : changes.mPackName))
    {
        ShowMessage("Overwriting", "You are trying to update to an existing preset.\nOperation not permitted.");
        ShowInfo(info);
        return;
    }
    // A typed text that matches no list entry is a new value and has to be entered first, so that
    // the changes carry a key for it. A known or unchanged value just has its key looked up.
    const bool packAdded = !mPackSelector->IsCurrentItemText() && !changes.mPackName.empty();
    const bool typeAdded = !mTypeSelector->IsCurrentItemText() && !changes.mTypeName.empty();
    changes.mPackKey = packAdded ? mModel.AddNewComboValue("Packs", changes.mPackName) : mModel.GetPackKey(changes.mPackName);
    changes.mTypeKey = typeAdded ? mModel.AddNewComboValue("Types", changes.mTypeName) : mModel.GetTypeKey(changes.mTypeName);
    if (packAdded)
        mPackSelector->SetText(changes.mPackName);
    if (typeAdded)
        mTypeSelector->SetText(changes.mTypeName);

    bool characteristicsWritten = false;
    std::vector<std::pair<std::string, bool>> changeLog;
    for (const SmartFilledComponent::SItemInfo& change : mCharacteristics->GetChangeLog())
        changeLog.emplace_back(change.mName, change.mSelected);
    // The selection and the click log are read before RefillCharacteristics rebuilds the list,
    // which would lose what the user chose.
    const std::vector<std::string> selected = mCharacteristics->GetSelectedItems();
    // Several presets change by the clicks logged; one takes the set shown when it was changed.
    if (IsSeveralRowsSelected() ? !changeLog.empty() : selected != mModel.GetSelectionCharacteristics())
    {
        mModel.ApplyCharacteristics(selected, changeLog);
        RefillCharacteristics();
        ShowCharacteristics(false);
        characteristicsWritten = true;
    }

    // IsEdited still works here, because the comment box has not been filled again. Unused values
    // are removed after the write, when the presets no longer refer to their old type or bank.
    const bool written = mModel.UpdatePresets(changes, IsEdited(kCommentField), characteristicsWritten);
    mModel.RemoveUnusedValues();
    RefreshBrowserKeepingSelection();
    if (!written)
        ShowMessage("Update Presets", "Some of the presets could not be written: they keep their old information.");
    if (!ResultingName().empty())
    {
        // The flag is up just while the signal is sent, so that receivers can tell a change of
        // information from other changes. The manager's listeners, this panel among them, are
        // notified after it has been lowered.
        mPresetManager.SetInfoEditing(true);
        EmitComponentChanged(ResultingName());
        mPresetManager.SetInfoEditing(false);
        mPresetManager.NotifyListeners(IPresetManager::kCurrentPresetChanged);
    }
    if (HasFocusInside())
        FocusResultList();
}

// Rebuilds the result list after a write and finds the same presets again by key. Row numbers can
// not be used for this: a renamed preset may move to another row.
void PresetInfoViewer::RefreshBrowserKeepingSelection()
{
    // The keys are copied first, since LoadKeys is about to replace the info they come from.
    std::vector<std::int64_t> keys;
    for (const std::string& key : mModel.GetInfo().mKeys)
        keys.push_back(std::stoll(key));
    PresetBrowserResultList* list = mPresetBrowser->GetResultList();
    const bool selected = list && !list->GetSelectedRows().empty();
    mPresetBrowser->UpdateResults(true, false);
    // Shown without a selection, the edited preset stays shown without one.
    if (selected)
        list->SetSelectedRows(mPresetBrowser->FindRowsOfKeys(keys), false);
    mModel.LoadKeys(keys);
    ShowInfo(mModel.GetInfo());
}

void PresetInfoViewer::EmitComponentChanged(const std::string& inName)
{
    Emit<void(const std::string&)>(kComponentChangedSignal, inName);
}

bool PresetInfoViewer::HasFocusInside() const
{
    return hasKeyboardFocus(true);
}

void PresetInfoViewer::FocusResultList()
{
    if (mPresetBrowser && mPresetBrowser->GetResultList())
        mPresetBrowser->GetResultList()->grabKeyboardFocus();
}

// Does nothing as long as the pop-up has not been found. Reset comes first, so that title, text
// and buttons of an earlier message do not remain.
void PresetInfoViewer::ShowMessage(const std::string& inTitle, const std::string& inText)
{
    if (!mMessagePopup)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inText);
    mMessagePopup->SetButton(0, "Ok", Returns, true);
    mMessagePopup->OpenComponent(std::string());
}

// ---- requests -------------------------------------------------------------------------------

void PresetInfoViewer::RequestSave(int inValue)
{
    if (mShowingNewMulti)
    {
        Emit<void()>(kSaveAsSignal);
        return;
    }
    if (inValue == 0)
        return;
    if (mEditing)
    {
        ApplyEdits();
        Emit<void()>(kSaveSignal);
    }
    if (mPresetManager.IsInfoEditing())
        EmitComponentChanged(ResultingName());
    mPresetManager.SetInfoEditing(false);
}

// Asks before deleting; the work itself is done in DeleteSelection when the user confirms. A value
// of 0 is ignored.
void PresetInfoViewer::RequestDelete(int inValue)
{
    if (inValue == 0 || !mModel.GetController().IsBrowserInitialised())
        return;
    if (mEditing)
    {
        // Typed text is dropped, not written: the stored values are shown again before editing
        // ends, so the question concerns the presets as they are stored.
        ShowInfo(mModel.GetInfo());
        mEditing = false;
        UpdateEditState();
    }
    if (!mMessagePopup)
        return;
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Presets");
    if (!IsEditable())
    {
        mMessagePopup->SetMessage("You are not allowed to delete the selected presets");
        mMessagePopup->SetButton(0, "Ok", Returns, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    const std::size_t count = mModel.GetSelectionCount();
    if (count == 0)
        return;
    mMessagePopup->SetMessage("Are you sure you want to delete " + std::to_string(count) +
                              (count == 1 ? " preset ?" : " presets ?"));
    // The button's callback may run after the panel is gone. The SafePointer turns null then, and
    // the callback just answers true, the value done starts with.
    const juce::Component::SafePointer<PresetInfoViewer> safe(this);
    mMessagePopup->SetButton(0, "Ok",
                             [safe] {
                                 bool done = true;
                                 if (safe)
                                     safe->Guard("delete", [&] { done = safe->DeleteSelection(); });
                                 return done;
                             },
                             true);
    mMessagePopup->SetButton(1, "Cancel", Returns, true);
    mMessagePopup->OpenComponent(std::string());
}

// Deletes first and refreshes afterwards, so that filters and results are built from the presets
// that remain. A partial failure is reported at the end, once the list shows which presets stayed.
bool PresetInfoViewer::DeleteSelection()
{
    PresetBrowserController& controller = mModel.GetController();
    const bool deleted = mModel.DeleteSelectedPresets();
    controller.RemoveUnusedFilterValues(true);
    // Goes back to slot 0 before the results are selected, because UpdatePresetInfo does not load
    // a selection while another slot is current. With a browser attached the slot is selected
    // through the controller's own route, otherwise just its number is set.
    if (controller.GetCurrentSlot() != 0)
    {
        if (controller.GetPresetBrowser())
            controller.SelectCurrentSlot(0);
        else
            controller.SetCurrentSlot(0);
    }
    controller.UpdateSmartFilledComponents(true);
    mPresetBrowser->UpdateResults(true, true);
    mPresetBrowser->SelectResult(0);
    if (!deleted)
        mMessagePopup->ShowError("Some of the presets could not be deleted: they stay.");
    return true;
}

// Written at once with the button's present state; no Save is needed. The visible rows are changed
// directly, which saves rebuilding the list. If the edited preset is shown without a selection,
// the model is updated and no row is touched.
void PresetInfoViewer::OnFavoriteClicked()
{
    if (mShowingNewMulti)
        return;
    const bool favourite = mFavoriteButton->GetToggleState();
    mModel.SetSelectionFavorite(favourite);
    if (PresetBrowserResultList* list = mPresetBrowser ? mPresetBrowser->GetResultList() : nullptr)
    {
        // The row numbers are checked against the list's present size, so a selection that reaches
        // past the end is skipped.
        for (const int row : list->GetSelectedRows())
            if (row >= 0 && static_cast<std::size_t>(row) < list->mRows.size())
                list->mRows[static_cast<std::size_t>(row)].mIsFavourite = favourite;
        list->repaint();
    }
}

// ---- callbacks ------------------------------------------------------------------------------

void PresetInfoViewer::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent&)
{
    Guard("onSmartComponentClicked", [&] {
        // The panel listens to its other widgets too; their clicks need no action here.
        if (inSender == mFavoriteButton)
            OnFavoriteClicked();
    });
}

void PresetInfoViewer::onSmartComponentTextValidated(SmartComponent*, bool inValidated)
{
    Guard("onSmartComponentTextValidated", [&] {
        if (inValidated)
            ApplyEdits();
        else if (HasFocusInside())
            FocusResultList();
    });
}

void PresetInfoViewer::OnCurrentPresetChanged()
{
    Guard("OnCurrentPresetChanged", [&] {
        if (IsEditedNewMulti())
            ShowNewMultiInfo();
        juce::Component* holder = mCommentEditor ? mCommentEditor->getParentComponent() : nullptr;
        // A factory preset without a comment hides the area around the comment box; a user preset,
        // or any preset with a comment, shows it. While the manager is in sound design mode the
        // visibility is left alone.
        if (holder && !mPresetManager.IsSoundDesignMode())
            holder->setVisible(mModel.GetController().IsSoundDesignMode() || !mModel.GetInfo().mFactory ||
                               !mPresetManager.GetCurrentPreset().mId.mComment.empty());
    });
}

void PresetInfoViewer::ShowNewMultiInfo()
{
    // Set before the early return, so the panel counts as not editable even if the browser or the
    // widgets are not ready yet.
    mShowingNewMulti = true;
    if (!mModel.GetController().IsBrowserInitialised() || !mNameEditor)
        return;
    if (mEditing || IsEditable())
    {
        // Editing ends before the placeholder is loaded; with the flag above already set,
        // UpdateEditState disables the fields and hides Save and Delete.
        mEditing = false;
        UpdateEditState();
    }
    const PresetDataId& edited = mPresetManager.GetCurrentPreset().mId;
    SInfo info;
    info.Set(SInfo::kName, PresetUtils::kNewMultiName);
    info.Set(SInfo::kInstrumentName, PresetUtils::GetProductName(PresetUtils::kPresetHostRow));
    info.Set(SInfo::kTypeName, edited.mType);
    info.Set(SInfo::kTypeKey, mModel.GetTypeKey(edited.mType));
    info.Set(SInfo::kPackName, kUserName);
    info.Set(SInfo::kPackKey, mModel.GetPackKey(kUserName));
    info.Set(SInfo::kFavourite, edited.mFavorite ? "1" : "0");
    info.Set(SInfo::kSoundDesigner, kUserName);
    // The placeholder is no preset of the index: nothing shown can be edited or deleted.
    mModel.SetInfo(info);
    ShowInfo(mModel.GetInfo());
}

// Follows the edited preset's name without reloading the rest. The limit is one longer than usual,
// 33 instead of 32, so that a name of full length still fits with its star. EnableFields follows
// because ShowField may have changed whether the name can be shown.
void PresetInfoViewer::OnSlotPresetChanged(const PresetDataId&, int, int)
{
    Guard("OnSlotPresetChanged", [&] {
        if (!mNameEditor)
            return;
        // The modified marker may follow the name; an edit is checked without it.
        ShowField(kNameField, mPresetManager.GetCurrentPreset().mId.mName, kNameLength + 1, valid_chars + "*");
        mNameEditor->repaint();
        EnableFields(IsShownEditable());
    });
}

// Keyboard shortcuts for sound design mode, in lower case only. False leaves the key to other
// components, true marks it as used: d moves on in the results, z writes the edits and ends
// editing, q starts editing.
bool PresetInfoViewer::keyPressed(const juce::KeyPress& inKey)
{
    if (!mPresetManager.IsSoundDesignMode() || !isVisible())
        return false;
    const juce::juce_wchar key = inKey.getTextCharacter();
    if (key != 'd' && key != 'z' && key != 'q')
        return false;
    Guard("keyPressed", [&] {
        if (key == 'd')
            mModel.GetController().SelectPresetInResults(1);
        else if (key == 'z')
        {
            // The edits are applied while editing is still on; afterwards the panel is refreshed
            // with the mode switched off.
            ApplyEdits();
            if (mEditing || IsEditable())
            {
                mEditing = false;
                UpdateEditState();
            }
        }
        else if (IsEditable() && !mEditing)
        {
            mEditing = true;
            UpdateEditState();
            mPackSelector->SetFocusedLook(false);
        }
    });
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
