/*
 * Shows the current preset's name and, on a click, a menu to load, save or delete presets through
 * a linked manager. Factory and user presets share one running index, factory first, and a menu id
 * is that index plus one. ShowMenu rescans, builds the menu and passes the answer to OnMenuResult;
 * Save As and delete then wait for a button in a shared pop-up. The manager must be linked before
 * InitAfterAllGUILoaded, which finds those pop-ups. The controlled variant lets a discrete
 * parameter choose the target whose preset is shown.
 */
#include "jucecorvanelib/src/widgets/controls/LocalPresetComboboxBrowser.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/AcceptingCallbacks.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupMenu.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

// Colours left transparent black in the description are not set.
const juce::Colour kNotSet;

// A listed name "Folder/Name" lies in a subfolder: the part before the first "/" (empty for none).
std::string SubfolderOf(const std::string& inListed)
{
    // Only the first slash splits: "Bass/Sub/One" lies in "Bass" and is shown as "Sub/One".
    const std::size_t slash = inListed.find('/');
    return slash == std::string::npos ? std::string() : inListed.substr(0, slash);
}

// The name the manager gives a listed preset: the part after the subfolder.
std::string ShownNameOf(const std::string& inListed)
{
    const std::size_t slash = inListed.find('/');
    return slash == std::string::npos ? inListed : inListed.substr(slash + 1);
}

// Gives null both when no child has the name and when the child is of another type, so callers
// report the two cases alike.
template <typename T>
T* FindAs(SmartComponent& inRoot, const char* inName)
{
    return dynamic_cast<T*>(inRoot.FindChild(inName, true));
}

} // namespace

// ---- LocalPresetComboboxBrowser

LocalPresetComboboxBrowser::LocalPresetComboboxBrowser(const std::string& inTitle)
    : SmartComponent(inTitle), ISmartComponentListener(inTitle)
{
    RegisterSlot<void()>(Names::kUnselectPresetSlot, [this] {
        widgetlog::GuardedFor(*this, Names::kUnselectPresetSlot, [this] { UnselectPreset(); });
    });
}

// The buttons belong to the save pop-up and can outlive the browser, so it takes itself off their
// listener lists. Either pointer is null if the button was never found or has already been
// deleted.
LocalPresetComboboxBrowser::~LocalPresetComboboxBrowser()
{
    for (Button* button : {mOkButton.getComponent(), mCancelButton.getComponent()})
        if (button)
            button->RemoveListener(this);
}

LocalPresetComboboxBrowser* LocalPresetComboboxBrowser::Create(rapidxml::xml_node<char>* inNode,
                                                               const std::string& inTitle,
                                                               DeclarativeUI::SShared& inShared)
{
    // The unique_ptr holds the browser while its attributes are read, so an exception there does
    // not leak it. On success the caller takes ownership.
    auto browser = std::make_unique<LocalPresetComboboxBrowser>(inTitle);
    browser->ReadAttributes(inNode, inShared);
    return browser.release();
}

void LocalPresetComboboxBrowser::ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    mBrowserTextColour = AColour::GetColourAttribute(Names::kBrowserTextColor, inNode, style, kNotSet, inShared);
    mBrowserHoverColour = AColour::GetColourAttribute(Names::kBrowserHoverColor, inNode, style, kNotSet, inShared);
    if (const auto* header = ub::GetAttribute(Names::kBrowserHeader, inNode, style))
        mBrowserHeader = xml_tools::GetAttributeText(header);
    mNoneText = ub::GetStringAttribute(Names::kNoneText, inNode, style, "None", inShared.mStringConstants);
    // The -1 stands for "not given". A positive size is absolute only until InitAfterBuild divides
    // it by the height.
    mItemFontSize = static_cast<float>(
        widgetattributes::GetNumber(Names::kItemFontsize, inNode, style, inShared, -1.0, ub::kMaxFloat));
    mShowPresetName = ub::GetBoolAttribute(Names::kShowPresetName, inNode, style, false, inShared.mConstants);
    mShowSave = ub::GetBoolAttribute(Names::kShowSave, inNode, style, false, inShared.mConstants);
}

void LocalPresetComboboxBrowser::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mCurrentPresetName.clear();
    mSelectedIndex = -1;
    // A browser built without height keeps the sizes of one pixel's.
    const float height = static_cast<float>(std::max(1, getHeight()));
    // Item height and font size become fractions of the built height, so the menu scales with the
    // widget: font size 10 at height 20 is kept as 0.5 and gives 20 at height 40. The division is
    // done in place, so running this twice without reading the attributes again would shrink the
    // font.
    mItemHeightRatio = kBuiltItemHeight / height;
    if (mItemFontSize > 0.0f)
        mItemFontSize /= height;
}

void LocalPresetComboboxBrowser::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    if (!mManager)
        throw CException("Local Preset Combo Browser : no manager linked.", __FILE__, __LINE__);
    // A null root leaves the pop-up null and ends in the throw below, which is why inRoot can be
    // dereferenced further down.
    mSavePopup = inRoot ? inRoot->FindChild(kSavePopupName, true) : nullptr;
    if (!mSavePopup)
        throw CException("Mandatory component local preset save popup not found", __FILE__, __LINE__);
    mNameEditor = FindAs<TextBox>(*mSavePopup, kNameEditorName);
    mOkButton = FindAs<Button>(*mSavePopup, kOkButtonName);
    mCancelButton = FindAs<Button>(*mSavePopup, kCancelButtonName);
    // Each entry is null for a part that was found and the part's name otherwise, so the exception
    // names the first missing one. The browser starts listening only after all three are known to
    // exist.
    for (const char* missing : {mNameEditor ? nullptr : kNameEditorName, mOkButton ? nullptr : kOkButtonName,
                                mCancelButton ? nullptr : kCancelButtonName})
        if (missing)
            throw CException(std::string("Local Preset Combo Browser : ") + kSavePopupName + " has no " + missing + ".",
                             __FILE__, __LINE__);
    mOkButton->AddListener(this);
    mCancelButton->AddListener(this);
    mMessagePopup = MessagePopup::Find(*inRoot);
    if (!mMessagePopup)
        throw CException(std::string("Mandatory component ") + MessagePopup::kComponentName + " not found", __FILE__,
                         __LINE__);
    UpdateDisplayedName();
}

void LocalPresetComboboxBrowser::mouseDown(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseDown", [this] { ShowMenu(); });
}

void LocalPresetComboboxBrowser::ShowMenu()
{
    if (!mManager)
        return;
    juce::LookAndFeel& lookAndFeel = getLookAndFeel();
    LocalPresetPopupMenu::SLook look;
    look.mItemHeight = std::max(1, static_cast<int>(static_cast<float>(getHeight()) * mItemHeightRatio));
    look.mTextColour = lookAndFeel.findColour(juce::PopupMenu::textColourId);
    // The look-and-feel's colour steps in when none was described. Transparent black serves as the
    // mark, so describing exactly that colour has the same effect.
    look.mHighlightTextColour = mBrowserTextColour != kNotSet
                                    ? mBrowserTextColour
                                    : lookAndFeel.findColour(juce::PopupMenu::highlightedTextColourId);
    look.mHoverColour = mBrowserHoverColour != kNotSet
                            ? mBrowserHoverColour
                            : lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId);
    const juce::Font font = lookAndFeel.getPopupMenuFont();
    // Without a described size the text takes 65% of the item height, for example 13 for an item
    // of 20.
    look.mFont = mItemFontSize > 0.0f ? font.withPointHeight(static_cast<float>(getHeight()) * mItemFontSize)
                                      : font.withHeight(static_cast<float>(look.mItemHeight) * 0.65f);
    // JUCE's items only show the entries: the menu that owns them lives until its answer is in.
    auto menu = std::make_shared<LocalPresetPopupMenu>();
    menu->SetLook(look);
    menu->setLookAndFeel(&lookAndFeel);
    // Scanning comes before building, because menu ids are positions in the manager's lists and
    // have to match the lists as they are now.
    mManager->ScanPresets();
    const SSaveIds ids = BuildPopupMenu(*menu);
    // The answer arrives later, when the browser may be gone; the safe pointer is then null and
    // the result is dropped. The ids are captured by value, so the answer is read with the
    // numbering of the menu it came from.
    const juce::Component::SafePointer<LocalPresetComboboxBrowser> safe(this);
    mMenu.Show(*menu, juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()),
               [menu, safe, ids](int inResult) {
                   const bool deleteRequested = menu->TakeDeleteRequest(inResult);
                   if (safe)
                       safe->OnMenuResult(inResult, deleteRequested, ids);
               });
}

void LocalPresetComboboxBrowser::OnMenuResult(int inResult, bool inDeleteRequested, const SSaveIds& inIds)
{
    // JUCE answers 0 when the menu is dismissed without a choice, which is why item ids start at
    // 1.
    if (inResult <= 0 || !mManager)
        return;
    // Tested before loading, because a delete request carries the same id as choosing the entry.
    // Only the index is noted here; the preset is removed once the user confirms.
    if (inDeleteRequested && inResult < inIds.mSaveAs)
    {
        mPendingDeleteIndex = inResult - 1;
        AskDeleteConfirmation();
    }
    else if (inResult < inIds.mSave)
    {
        // The selection moves only after a successful load, so a failed one keeps the previous
        // entry selected.
        if (mManager->LoadPreset(static_cast<std::uint64_t>(inResult - 1), mTargetIndex))
        {
            mSelectedIndex = inResult - 1;
            UpdateDisplayedName();
        }
        else
            ShowError();
    }
    else if (inResult == inIds.mSave)
        OverwriteSelected();
    else if (inResult == inIds.mSaveAs && mSavePopup)
    {
        mSavePopup->OpenComponent({});
        // Marks this browser as the one waiting for the pop-up's buttons; without the flag
        // onSmartComponentClicked ignores their clicks.
        mSaveAsPending = true;
    }
}

// Numbers the entries in one run. With 3 factory and 2 user presets the ids are 1 to 3 and 4 to 5,
// Save is 6 and Save As is 7; answer 5 then means index 4, the second user preset. When the save
// entries are hidden, the ids keep the defaults of SSaveIds, and OnMenuResult still compares with
// them, so those defaults have to lie above the preset ids.
LocalPresetComboboxBrowser::SSaveIds LocalPresetComboboxBrowser::BuildPopupMenu(LocalPresetPopupMenu& ioMenu)
{
    SSaveIds ids;
    if (!mManager)
        return ids;
    if (!mBrowserHeader.empty())
        ioMenu.addSectionHeader(mBrowserHeader);
    // The rescan may have moved the entries. If the one at the selected index no longer bears the
    // current name, the selection is dropped, so that no other preset is marked as selected or
    // offered for overwriting.
    if (mSelectedIndex >= 0 &&
        mManager->GetPresetNameFromIdx(static_cast<std::uint64_t>(mSelectedIndex)) != mCurrentPresetName)
        mSelectedIndex = -1;
    const std::vector<std::string> factory = mManager->mFactoryPresets;
    const std::vector<std::string> user = mManager->mUserPresets;
    int id = 1;
    AddPresetList(ioMenu, factory, false, id);
    ioMenu.addSeparator();
    AddPresetList(ioMenu, user, true, id);
    if (!mShowSave)
        return ids;
    ioMenu.addSeparator();
    ids.mSave = id;
    // Save is enabled only for a selected user preset. The size is cast to a signed type because
    // comparing -1, no selection, with an unsigned size would make it a huge number and enable the
    // item.
    ioMenu.addItem(ids.mSave, "Save", mSelectedIndex >= static_cast<std::int32_t>(factory.size()), false);
    ids.mSaveAs = id + 1;
    ioMenu.addItem(ids.mSaveAs, "Save As", true, false);
    return ids;
}

// Puts a header where the subfolder changes, so entries of one subfolder need to be adjacent:
// "A/x", "y", "A/z" would show the header "A" twice. Headers use up no id, and ioId is left at the
// next free one, from which the following list goes on.
void LocalPresetComboboxBrowser::AddPresetList(LocalPresetPopupMenu& ioMenu, const std::vector<std::string>& inNames,
                                               bool inDeletable, int& ioId)
{
    std::string previousSubfolder;
    for (const std::string& listed : inNames)
    {
        const std::string subfolder = SubfolderOf(listed);
        if (!subfolder.empty() && subfolder != previousSubfolder)
            ioMenu.addSectionHeader(subfolder);
        previousSubfolder = subfolder;
        AddPopupItem(ioMenu, ioId, ShownNameOf(listed), inDeletable, ioId - 1 == mSelectedIndex);
        ++ioId;
    }
}

void LocalPresetComboboxBrowser::AddPopupItem(LocalPresetPopupMenu& ioMenu, int inId, const std::string& inText,
                                              bool inDeletable, bool inSelected)
{
    ioMenu.AddPopupItem(inId, inText, inDeletable, inSelected);
}

// The manager's text for the target comes first. If it is empty, the selected entry's name is
// used, and with no selection the name stays empty, which ShowName replaces with mNoneText.
void LocalPresetComboboxBrowser::UpdateDisplayedName()
{
    if (!mManager)
        return;
    std::string name = mManager->GetParamText(mTargetIndex);
    if (name.empty() && mSelectedIndex >= 0)
        name = mManager->GetPresetNameFromIdx(static_cast<std::uint64_t>(mSelectedIndex));
    mCurrentPresetName = name;
    ShowName();
}

void LocalPresetComboboxBrowser::ShowName()
{
    // The current name is kept up to date even when it is not displayed, since BuildPopupMenu and
    // the search for the selected entry depend on it.
    if (!mShowPresetName)
        return;
    SetText(mCurrentPresetName.empty() ? mNoneText : mCurrentPresetName);
    repaint();
}

void LocalPresetComboboxBrowser::OnPresetNameChanged(std::uint64_t inTarget, const std::string& inName)
{
    // The manager reports names for several targets; only the one this browser shows concerns it.
    if (inTarget != mTargetIndex)
        return;
    widgetlog::GuardedFor(*this, "OnPresetNameChanged", [&] {
        mCurrentPresetName = inName;
        if (!SelectedEntryShows(inName))
            mSelectedIndex = FindPresetIndex(inName);
        ShowName();
    });
}

bool LocalPresetComboboxBrowser::SelectedEntryShows(const std::string& inName) const
{
    // Entries of two subfolders may show the same name: the selected one is kept.
    if (!mManager || mSelectedIndex < 0)
        return false;
    const auto index = static_cast<std::size_t>(mSelectedIndex);
    const std::vector<std::string>& factory = mManager->mFactoryPresets;
    const std::vector<std::string>& user = mManager->mUserPresets;
    // The lists may have become shorter since the entry was selected, so the index is checked
    // before use.
    if (index >= factory.size() + user.size())
        return false;
    // Splits the running index: with 3 factory presets, index 1 is the second factory preset and
    // index 4 is user[1].
    return ShownNameOf(index < factory.size() ? factory[index] : user[index - factory.size()]) == inName;
}

// Counts through the factory list and then the user list, the same order as the menu ids. The
// first entry showing the name wins, so a factory preset comes before a user preset of the same
// name; -1 means none.
std::int32_t LocalPresetComboboxBrowser::FindPresetIndex(const std::string& inName) const
{
    if (!mManager)
        return -1;
    std::int32_t index = 0;
    for (const std::vector<std::string>* list : {&mManager->mFactoryPresets, &mManager->mUserPresets})
        for (const std::string& listed : *list)
        {
            if (ShownNameOf(listed) == inName)
                return index;
            ++index;
        }
    return -1;
}

void LocalPresetComboboxBrowser::UnselectPreset()
{
    // Has to be cleared before the update below, which would otherwise fall back to the selected
    // entry's name once the target's text is empty.
    mSelectedIndex = -1;
    if (mManager)
        mManager->SetParamData(mTargetIndex, std::string());
    UpdateDisplayedName();
}

void LocalPresetComboboxBrowser::ClearNameEditor()
{
    if (mNameEditor)
        mNameEditor->SetText(std::string());
}

// Returns true only if the manager saved the preset; otherwise its error is shown and the
// selection is untouched. inRefuseExisting is passed through to the manager.
bool LocalPresetComboboxBrowser::SavePreset(const std::string& inName, bool inRefuseExisting)
{
    ClearNameEditor();
    if (!mManager)
        return false;
    if (!mManager->SavePreset(inName, mTargetIndex, inRefuseExisting))
    {
        ShowError();
        return false;
    }
    const std::vector<std::string>& user = mManager->mUserPresets;
    // Compares whole listed names, so "Lead" does not match "Bass/Lead". The position found is
    // offset by the factory presets: 3 of those and position 1 give index 4. If the name is not
    // listed, the selection stays as it was.
    const auto found = std::find(user.begin(), user.end(), inName);
    if (found != user.end())
        mSelectedIndex = static_cast<std::int32_t>(mManager->mFactoryPresets.size() + (found - user.begin()));
    UpdateDisplayedName();
    return true;
}

void LocalPresetComboboxBrowser::OverwriteSelected()
{
    ClearNameEditor();
    if (mSelectedIndex < 0 || !mManager)
        return;
    // The selected entry's own file: the shown name alone loses its subfolder.
    const std::int32_t selected = mSelectedIndex;
    if (!mManager->OverwritePreset(static_cast<std::uint64_t>(selected), mTargetIndex))
    {
        ShowError();
        return;
    }
    // Written back from the copy, because a call to OnPresetNameChanged during the overwrite could
    // move the selection to another entry showing the reported name.
    mSelectedIndex = selected;
    UpdateDisplayedName();
}

void LocalPresetComboboxBrowser::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    if (!mSaveAsPending)
        return;
    // Cleared before the click is handled, so one Save As request answers to one click, whether it
    // is Ok or Cancel.
    mSaveAsPending = false;
    widgetlog::GuardedShown(mMessagePopup.getComponent(), getName().toStdString(), "save pop-up", [&] {
        if (inComponent == nullptr || !mSavePopup)
            return;
        if (inComponent == mCancelButton.getComponent())
            mSavePopup->CloseComponent({});
        else if (inComponent == mOkButton.getComponent())
        {
            // Saving clears the editor: its text is taken first.
            const std::string name = mNameEditor ? mNameEditor->GetEditorText() : std::string();
            // The pop-up closes whatever the outcome; a refused save is reported in the message
            // pop-up. The true asks the manager to refuse a name that already exists.
            mSavePopup->CloseComponent({});
            SavePreset(name, true);
        }
    });
}

// Forgets a button that is going away, so the destructor does not call into it and later clicks
// are not compared with it.
void LocalPresetComboboxBrowser::onSmartComponentDeleted(SmartComponent* inComponent)
{
    if (inComponent == mOkButton.getComponent())
        mOkButton = nullptr;
    if (inComponent == mCancelButton.getComponent())
        mCancelButton = nullptr;
}

void LocalPresetComboboxBrowser::AskDeleteConfirmation()
{
    if (!mMessagePopup)
        return;
    // The message pop-up keeps the Ok callback and may outlive the browser. The callback then
    // finds a null pointer and returns false without deleting anything.
    const juce::Component::SafePointer<LocalPresetComboboxBrowser> safe(this);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Delete Preset");
    mMessagePopup->SetMessage("Are you sure you want to remove this preset ?");
    mMessagePopup->SetButton(0, "Ok", [safe] { return safe != nullptr && safe->ConfirmDelete(); }, true);
    // Cancelling leaves mPendingDeleteIndex set; the next delete request overwrites it.
    mMessagePopup->SetButton(1, "Cancel", AcceptButtonClick, true);
    mMessagePopup->OpenComponent({});
}

bool LocalPresetComboboxBrowser::ConfirmDelete()
{
    if (mPendingDeleteIndex < 0 || !mManager)
        return false;
    const auto index = static_cast<std::uint64_t>(mPendingDeleteIndex);
    // Used up before the removal, so a second confirmation finds -1 and cannot remove the preset
    // that has moved into the same position.
    mPendingDeleteIndex = -1;
    if (mManager->RemovePreset(index))
        return true;
    // The message pop-up closed before this ran: the error shows in its place.
    ShowError();
    return false;
}

void LocalPresetComboboxBrowser::ShowError()
{
    // The text is that of the manager's last error, so this has to be called right after the
    // failed operation, before another one can replace it.
    if (mMessagePopup && mManager)
        mMessagePopup->ShowError(mManager->GetLastErrorText());
}

// ---- LocalPresetComboboxBrowserControlled

LocalPresetComboboxBrowserControlled::LocalPresetComboboxBrowserControlled(
    const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : LocalPresetComboboxBrowser(inTitle), IViewControlled(inGenerator, inParamId, this)
{
    // The parameter's discrete index is used as the target number, which a continuous parameter
    // could not supply.
    if (!GetParameterController(inParamId)->IsDiscrete())
        throw CException("Local Preset Combo Browser Controlled: parameter must be discrete.", __FILE__, __LINE__);
}

LocalPresetComboboxBrowserControlled* LocalPresetComboboxBrowserControlled::Create(rapidxml::xml_node<char>* inNode,
                                                                                   const std::string& inTitle,
                                                                                   DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    auto browser = std::make_unique<LocalPresetComboboxBrowserControlled>(inTitle, inShared.mParamControllerGenerator,
                                                                          params.mParamId);
    browser->ReadAttributes(inNode, inShared);
    // The offset may come from the node or its style. Without the attribute the browser keeps its
    // initial offset.
    if (const auto* offset = ub::GetAttribute(Names::kTargetIdOffset, inNode, ub::GetNodeStyle(inNode, inShared)))
        browser->SetTargetIdOffset(widgetattributes::LeadingWholeNumber(xml_tools::GetAttributeText(offset),
                                                                         inNode->name(), Names::kTargetIdOffset));
    return browser.release();
}

void LocalPresetComboboxBrowserControlled::ParameterChanged(std::uint32_t inParamId)
{
    // Subtracted in signed 64-bit so that a small index does not wrap: with offset 2, index 5
    // gives target 3, while index 1 gives -1, which is raised to 0 below. The target is set before
    // the name is updated, since the name is looked up for that target.
    const std::int64_t target =
        static_cast<std::int64_t>(GetParameterController(inParamId)->GetDiscreteIndex()) - mTargetIdOffset;
    SetTargetIndex(static_cast<std::size_t>(std::max<std::int64_t>(0, target)));
    UpdateDisplayedName();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
