/*
 * Takes a preset identity through the save dialogue, from the prepared values to the confirmed
 * ones. Prepare stores it in mPresetId and fills the fields from there. Ok or Return leads through
 * OnOkClicked to Validate and then to Save, either at once or after the answer to the overwrite
 * question. BuildPresetId reads the fields afresh on each call and lays them over a copy of
 * mPresetId, which is never written back. UpdateAfterChildrenLoading must run before Prepare can
 * fill a field, and InitAfterAllGUILoaded before a message can appear.
 */
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kUserName = "User";
constexpr const char* kReservedPack = "factory";
constexpr const char* kMissing = "Missing information";
constexpr const char* kMandatory = "'s name is mandatory.";
constexpr const char* kInvalidName = "Invalid name";

// Only trailing spaces go; leading ones stay.
std::string RightTrim(const std::string& inText)
{
    // For "  Pad  " the last character that is not a space is at index 4, so five characters stay:
    // "  Pad". With nothing but spaces, or no text, find_last_not_of gives npos and the result is
    // empty.
    const std::size_t last = inText.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : inText.substr(0, last + 1);
}

// Empty text and text of spaces only count as blank; other white space, such as a tab, does not.
bool IsBlank(const std::string& inText)
{
    return RightTrim(inText).empty();
}

std::string Lower(std::string inText)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes above 127.
    std::transform(inText.begin(), inText.end(), inText.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return inText;
}

std::string DotsText(const std::string& inName)
{
    return " '" + inName + "' can not start with a dot or be made of dots and spaces only.";
}

template <class Child>
Child* FindMandatory(SmartComponent& inOwner, const char* inName)
{
    // A child that is absent and a child of another class both end as a null pointer here, so one
    // test covers the two cases.
    auto* child = dynamic_cast<Child*>(inOwner.FindChild(inName, true));
    if (!child)
        throw CException("Missing mandatory button in PresetSavePopup", __FILE__, __LINE__);
    return child;
}

} // namespace

PresetSavePopup::PresetSavePopup(const std::string& inName, IPresetManager* inPresetManager, bool inDarkeningParent)
    : ATopLevelComponent(inName, true, true, inDarkeningParent, true), mPresetManager(inPresetManager)
{
}

PresetSavePopup::~PresetSavePopup() = default;

// The caller receives a new object through a raw pointer. A null manager is refused here, but the
// public constructor accepts one, which is why the methods below test mPresetManager before using
// it.
PresetSavePopup* PresetSavePopup::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         IPresetManager* inPresetManager)
{
    if (!inPresetManager)
        throw CException(std::string(kXmlType) + " " + inName + " needs a preset manager", __FILE__, __LINE__);
    bool darkening = true;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, "darkening-parent"))
        darkening = xml_tools::StringToBool(attribute->value(), inNode->name(), "darkening-parent");
    return new PresetSavePopup(inName, inPresetManager, darkening);
}

void PresetSavePopup::UpdateAfterChildrenLoading()
{
    ATopLevelComponent::UpdateAfterChildrenLoading();
    // The pointers stay null until this point, and Prepare, OnOkClicked and BuildPresetId take a
    // null mNameEditor as the sign that the fields are not there yet.
    mNameEditor = FindMandatory<TextBox>(*this, kNameEditorName);
    mAuthorEditor = FindMandatory<TextBox>(*this, kAuthorEditorName);
    mPackSelector = FindMandatory<BrowserCombobox>(*this, kPackSelectorName);
    mTypeSelector = FindMandatory<BrowserCombobox>(*this, kTypeSelectorName);
    mCommentEditor = FindMandatory<TextBox>(*this, kCommentEditorName);
    mCharacteristics = FindMandatory<EditableSmartFilledComponent>(*this, kCharacteristicsName);
    mCancelButton = FindMandatory<Button>(*this, kCancelButtonName);
    mOkButton = FindMandatory<Button>(*this, kOkButtonName);
    mTitleButton = FindMandatory<Button>(*this, kTitleButtonName);

    mNameEditor->SetInputRestrictions(32, valid_chars);
    mAuthorEditor->SetInputRestrictions(21, valid_chars);
    mPackSelector->SetInputRestrictions(21, valid_chars);
    mTypeSelector->SetInputRestrictions(16, valid_chars);
    // The comment alone also accepts extra_text_chars; the other fields end up in names and take
    // valid_chars only.
    mCommentEditor->SetInputRestrictions(250, valid_chars + extra_text_chars);
    mCharacteristics->SetItemInputRestrictions(16, valid_chars);

    // The title button is left out, as it only displays text. The listened components must be the
    // ones the two callbacks below compare the sender with.
    for (SmartComponent* listened :
         std::vector<SmartComponent*>{mNameEditor, mAuthorEditor, mPackSelector, mTypeSelector, mCommentEditor,
                                      mCharacteristics, mCancelButton, mOkButton})
        listened->AddListener(this);
}

void PresetSavePopup::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    // A null root is treated like a root without the message pop-up: both throw.
    mMessagePopup = inRoot ? MessagePopup::Find(*inRoot) : nullptr;
    if (!mMessagePopup)
        throw std::runtime_error(std::string("Mandatory component ") + MessagePopup::kComponentName + " not found");
}

void PresetSavePopup::Prepare(const PresetDataId& inId, SavePopupListener* inListener, int inSlot)
{
    // The listener is kept as a plain pointer and used when the pop-up saves or closes, so it has
    // to stay alive until then.
    mListener = inListener;
    mPresetId = inId;
    const bool hostRow = inId.mInstrumentId == PresetUtils::kPresetHostRow;
    // On the host row this name is a placeholder, not a real one. Clearing it makes the user type
    // a name: Validate refuses an empty one, and also the placeholder itself if it is typed again.
    if (hostRow && inId.mName == PresetUtils::kNewMultiName)
    {
        mPresetId.mName.clear();
        mPresetId.mComment.clear();
        mPresetId.mSoundDesigner = kUserName;
    }
    // Without the children only the listener and the identity are stored; BuildPresetId then
    // returns that identity unchanged.
    if (!mNameEditor)
        return;
    const int category = PresetUtils::GetInstrumentCategory(static_cast<unsigned>(inId.mInstrumentId));
    mPackSelector->SetInstrumentCategory(category);
    mTypeSelector->SetInstrumentCategory(category);
    mAuthorEditor->SetText(mPresetId.mSoundDesigner);
    // The items are refreshed before the search, so that the pack is compared with the current
    // list. A pack which is not offered shows as "User"; mPresetId keeps the old pack, but
    // BuildPresetId takes the shown one.
    mPackSelector->RefreshItems();
    const std::vector<std::string>& packs = mPackSelector->GetItems();
    const bool offered = std::find(packs.begin(), packs.end(), mPresetId.mPack) != packs.end();
    mPackSelector->SetText(offered ? mPresetId.mPack : std::string(kUserName));

    std::string title = "Save As";
    if (inSlot == 0)
    {
        if (hostRow && inId.mMode == PresetDataId::kMultiMode)
            title += " (Multi)";
    }
    else
    {
        // With the host running, the slot number is passed as it is; otherwise it is lowered by
        // one. Slot 2 thus asks for number 2 of the host row, or for number 1 of the identity's
        // own instrument.
        const bool runningHost = PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow;
        title += " (" +
                 (runningHost ? PresetUtils::GetSlotNames(inSlot, PresetUtils::kPresetHostRow)
                              : PresetUtils::GetSlotNames(inSlot - 1, inId.mInstrumentId))
                     .second +
                 ")";
    }
    mTitleButton->SetText(title);

    mTypeSelector->SetText(mPresetId.mType);
    mCommentEditor->SetText(mPresetId.mComment);
    mNameEditor->SetText(mPresetId.mName);
    // The list stays empty without a manager. The items are replaced first and the selection set
    // afterwards, so that it applies to the new items.
    std::vector<std::string> characteristics;
    if (mPresetManager)
        mPresetManager->GetPresetBrowserController().GetCharacteristics(characteristics, category);
    mCharacteristics->UpdateItems(characteristics, true, false);
    mCharacteristics->AppendAddItem();
    mCharacteristics->SetSelectedItems(mPresetId.mCharacteristics);
    mNameEditor->SetFocusedLook(true);
}

void PresetSavePopup::CloseComponent(const std::string& inText)
{
    // The base class closes first, so the listener is told when the closing call is already done.
    ATopLevelComponent::CloseComponent(inText);
    if (mListener)
        mListener->OnSaveCancelled();
}

void PresetSavePopup::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent&)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "onSmartComponentClicked", [&] {
        // Clicks from the other listened components fall through both tests and do nothing.
        if (inSender == mCancelButton)
            CloseComponent(std::string());
        else if (inSender == mOkButton)
            OnOkClicked();
    });
}

void PresetSavePopup::onSmartComponentTextValidated(SmartComponent* inSender, bool inValidated)
{
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "onSmartComponentTextValidated", [&] {
        // The refused case is tested before the sender, so Escape closes the pop-up from the two
        // selectors as well.
        if (!inValidated)
            CloseComponent(std::string());
        else if (inSender != mPackSelector && inSender != mTypeSelector)
            OnOkClicked();
    });
}

void PresetSavePopup::ShowMessage(const std::string& inPrefix, const std::string& inTitle, const std::string& inText)
{
    if (!mMessagePopup)
        return;
    // The message pop-up is shared with the overwrite question, so it is reset first to drop what
    // the last use left in it, buttons included.
    mMessagePopup->Reset();
    mMessagePopup->SetTitle(inTitle);
    mMessagePopup->SetMessage(inPrefix + inText);
    mMessagePopup->OpenComponent(std::string());
}

bool PresetSavePopup::IsSoundDesignMode() const
{
    // Without a manager the answer is no, which keeps the reserved pack name forbidden and marks
    // the identity as not factory.
    return mPresetManager && mPresetManager->IsSoundDesignMode();
}

// The chain stops at the first failure, so the user sees one message at a time, in the order name,
// author, pack, type. The reserved pack comes last. Without a message pop-up nothing is shown, but
// the result is still false and the save does not go on.
bool PresetSavePopup::Validate()
{
    const std::string name = mNameEditor->GetCommittedText();
    const std::string pack = mPackSelector->GetShownText();
    if (IsBlank(name))
        ShowMessage("Preset Name", kMissing, kMandatory);
    else if (RightTrim(name) == PresetUtils::kNewMultiName)
        ShowMessage("Preset Name", "Reserved Name", std::string(" '") + PresetUtils::kNewMultiName + "' is a reserved name.");
    // Such a name would become a path component that names no file of its own.
    else if (!PresetUtils::IsUsableFileName(name))
        ShowMessage("Preset Name", kInvalidName, DotsText(RightTrim(name)));
    else if (IsBlank(mAuthorEditor->GetCommittedText()))
        ShowMessage("Author", kMissing, kMandatory);
    else if (IsBlank(pack))
        ShowMessage("Bank", kMissing, kMandatory);
    else if (!PresetUtils::IsUsableFileName(pack))
        ShowMessage("Bank", kInvalidName, DotsText(RightTrim(pack)));
    else if (IsBlank(mTypeSelector->GetShownText()))
        ShowMessage("Type", kMissing, kMandatory);
    else if (!IsSoundDesignMode() && Lower(RightTrim(pack)) == kReservedPack)
        ShowMessage(pack, "Reserved bank name", " is a reserved bank name");
    else
        return true;
    return false;
}

void PresetSavePopup::OnOkClicked()
{
    if (!mNameEditor || !Validate())
        return;
    if (mPresetManager && mPresetManager->IsPresetInDatabase(BuildPresetId()) && mMessagePopup)
    {
        // The answer comes after this method has returned, and the pop-up may have been deleted by
        // then. The safe pointer turns null in that case and the callbacks give false without
        // touching the object.
        const juce::Component::SafePointer<PresetSavePopup> safe(this);
        mMessagePopup->Reset();
        mMessagePopup->SetTitle("Overwrite existing file ?");
        mMessagePopup->SetMessage("The preset you chose already exists. Are you sure you want to overwrite it ? "
                                  "This operation can not be reverted.");
        mMessagePopup->SetButton(0, "Ok", [safe] { return safe && safe->ConfirmOverwrite(); }, true);
        mMessagePopup->SetButton(1, "Cancel", [safe] { return safe && safe->CancelOverwrite(); }, true);
        mMessagePopup->OpenComponent(std::string());
        return;
    }
    Save();
}

void PresetSavePopup::Save()
{
    // The identity is built again instead of being handed over from the overwrite check, so it
    // holds the field contents and the time at the moment of saving.
    const PresetDataId id = BuildPresetId();
    if (mListener)
        mListener->OnSaveValidated(id);
    CloseComponent(std::string());
}

bool PresetSavePopup::ConfirmOverwrite()
{
    Save();
    return true;
}

bool PresetSavePopup::CancelOverwrite()
{
    // Nothing is closed here: the save pop-up keeps its fields, so the user can choose another
    // name and try again.
    presetlog::Log(presetlog::kCategory, kLogInfo,
                   "save action canceled by the user to not overwrite another preset ", BuildPresetId().ToString());
    return true;
}

PresetDataId PresetSavePopup::BuildPresetId() const
{
    PresetDataId id = mPresetId;
    if (!mNameEditor)
        return id;
    id.mName = RightTrim(mNameEditor->GetCommittedText());
    id.mSoundDesigner = RightTrim(mAuthorEditor->GetCommittedText());
    id.mPack = RightTrim(mPackSelector->GetShownText());
    id.mType = RightTrim(mTypeSelector->GetShownText());
    // The comment is taken as typed, while the names lose their trailing spaces.
    id.mComment = mCommentEditor->GetCommittedText();
    id.mCharacteristics = mCharacteristics->GetSelectedItems();
    // The time is read on each call, so two identities built from the same fields can differ in
    // it.
    id.mTimeLastSave = static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
    // The prepared flag is overwritten: a factory preset saved outside sound-design mode becomes a
    // user preset.
    id.mFactory = IsSoundDesignMode();
    if (id.mFactory)
        presetlog::Log(presetlog::kCategory, kLogNotice, "Sound Design Mode : save into Factory");
    return id;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
