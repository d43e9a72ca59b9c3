/*
 * Manages a row of preset loaders, one for each child of the edited preset, and ties children
 * together into groups that load, rename and display as one. The manager's notifications refill
 * the rows through OnCurrentPresetChanged, which takes the child identities, numbers the groups
 * from them and announces the result. User actions go the other way: a changed loader, a step, a
 * save, a reset or an assignment updates the rows, writes their identities back to the manager and
 * announces the states again. mGroups is filled once after the children are loaded and keeps its
 * size afterwards, so pointers to its elements stay valid within the methods.
 */
#include "jucecorvanelib/src/widgets/browser/PresetMultiLoaderComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/PresetLoaderComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <limits>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// The child's number, counted from 1, completes this name, so the first loader is
// "PresetMultiLoader_Preset_Single1".
constexpr const char* kLoaderPrefix = "PresetMultiLoader_Preset_Single";
constexpr const char* kChildrenStateSignal = "Children_State_Changed";
constexpr const char* kGroupNameSignal = "CurrentGroupChanged_PresetName";
constexpr const char* kGroupIdSignal = "CurrentGroupChanged_Id";
constexpr const char* kSingleResetSignal = "SingleWasReset";
constexpr const char* kLoaderChangedSlot = "presetchanged";
constexpr const char* kLoaderSignal = "ComponentChanged";

template <typename... Parts>
void LogGui(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog("gui", inLevel, inParts...);
}

template <class Child>
Child* FindOptional(SmartComponent& inOwner, const std::string& inName)
{
    return dynamic_cast<Child*>(inOwner.FindChild(inName, true));
}

} // namespace

template <typename Body>
void PresetMultiLoaderComponent::Guard(const char* inWhat, Body&& inBody)
{
    // Callbacks from the GUI and the manager run through here, so that a failure is reported under
    // this component's name and the given label. Until InitAfterAllGUILoaded has looked for the
    // pop-up there is none to show it in.
    widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

PresetMultiLoaderComponent::PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inPresetManager,
                                                       const PresetMultiLoaderAttributes& inAttributes,
                                                       std::uint32_t inSlot)
    : SmartComponent(inName),
      ISmartComponentListener(inName + "_Listener"),
      PresetMultiLoaderAttributes(inAttributes),
      mPresetManager(inPresetManager),
      mSlot(inSlot),
      mMenu(*this)
{
    RegisterSignal<void(int, int)>(kChildrenStateSignal);
    RegisterSignal<void(const std::string&)>(kGroupNameSignal);
    RegisterSignal<void(const std::string&)>(kGroupIdSignal);
    RegisterSignal<void(int)>(kSingleResetSignal);
    // The loaders' own signal arrives here with the loader's name as its text, which is how
    // OnLoaderChanged tells them apart.
    RegisterSlot<void(const std::string&)>(kLoaderChangedSlot, [this](const std::string& inLoader) {
        Guard(kLoaderChangedSlot, [&] { OnLoaderChanged(inLoader); });
    });
    RegisterSlot<void(int)>("presetmodified", [this](int inIndex) {
        Guard("presetmodified", [&] {
            // The manager has to know of the change first, because the loaders ask it for the
            // marker while they refresh.
            mPresetManager.MarkSlotModified(inIndex);
            RefreshChildMarker(inIndex);
        });
    });
    RegisterSlot<void(const std::string&)>("EditPreviousGroup", [this](const std::string&) {
        Guard("EditPreviousGroup", [&] { EditAdjacentGroup(-1); });
    });
    RegisterSlot<void(const std::string&)>("EditNextGroup", [this](const std::string&) {
        Guard("EditNextGroup", [&] { EditAdjacentGroup(1); });
    });
    RegisterSlot<void(const std::string&, int)>("SetSingleName", [this](const std::string& inName, int inIndex) {
        Guard("SetSingleName", [&] { RenameGroup(inName, inIndex); });
    });
    // From here on the manager may call back; the destructor takes the registration back, so the
    // manager has to outlive this component.
    mPresetManager.AddListener(this);
}

// The listener base leaves the buttons' and labels' listener sets.
PresetMultiLoaderComponent::~PresetMultiLoaderComponent()
{
    mPresetManager.RemoveListener(this);
}

PresetMultiLoaderComponent* PresetMultiLoaderComponent::Create(rapidxml::xml_node<char>* inNode,
                                                               const std::string& inName,
                                                               DeclarativeUI::SShared& inShared)
{
    // The constructor takes the manager by reference, so its absence has to be caught before the
    // pointer is dereferenced below.
    if (!inShared.mPresetManager)
        throw CException(std::string(kXmlType) + " " + inName + " needs a preset manager", __FILE__, __LINE__);
    PresetMultiLoaderAttributes attributes;
    attributes.mNbChild = static_cast<std::int32_t>(DeclarativeUI::UIBuilderUtils::GetMandatoryNumberAttribute(
        "nb-child", inNode, nullptr, inShared.mConstants, inName, std::numeric_limits<std::int32_t>::max()));
    attributes.mSingleType =
        DeclarativeUI::UIBuilderUtils::GetStringAttribute("single-type", inNode, nullptr, "single", inShared.mStringConstants);
    attributes.mResetPresetName =
        DeclarativeUI::UIBuilderUtils::GetStringAttribute("reset-preset-name", inNode, nullptr, "", inShared.mStringConstants);
    return new PresetMultiLoaderComponent(inName, *inShared.mPresetManager, attributes,
                                          static_cast<std::uint32_t>(inShared.mSlot));
}

void PresetMultiLoaderComponent::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // A second call returns here, otherwise the listeners and signal connections would be made
    // again for rows that already exist. A child count below 1 gives a component without rows.
    if (!mGroups.empty() || mNbChild < 1)
        return;
    for (std::int32_t n = 1; n <= mNbChild; ++n)
    {
        // Names in the layout count from 1 while mIndex counts from 0:
        // "PresetMultiLoader_Button_save3" belongs to the row with index 2.
        const std::string suffix = std::to_string(n);
        SGroup group;
        group.mIndex = static_cast<std::uint32_t>(n - 1);
        group.mSingleButton = FindOptional<Button>(*this, "PresetMultiLoader_Button_Single" + suffix);
        group.mPreviousButton = FindOptional<Button>(*this, "PresetMultiLoader_Button_previous" + suffix);
        group.mNextButton = FindOptional<Button>(*this, "PresetMultiLoader_Button_next" + suffix);
        group.mSaveButton = FindOptional<Button>(*this, "PresetMultiLoader_Button_save" + suffix);
        group.mResetButton = FindOptional<Button>(*this, "PresetMultiLoader_Button_reset" + suffix);
        group.mGroupComponent = FindOptional<SmartComponent>(*this, "PresetMultiLoader_SC_Group" + suffix);
        // The buttons and the group label are optional, so a layout may leave out the ones it does
        // not need; the loader below is mandatory.
        for (SmartComponent* listened : std::vector<SmartComponent*>{group.mSingleButton, group.mPreviousButton,
                                                                     group.mNextButton, group.mSaveButton,
                                                                     group.mResetButton, group.mGroupComponent})
            if (listened)
                listened->AddListener(this);
        group.mLoader = FindOptional<PresetLoaderComponent>(*this, kLoaderPrefix + suffix);
        if (!group.mLoader)
            throw CException(std::string("The PresetLoaderComponent has not been defined - ") + kLoaderPrefix + suffix,
                             __FILE__, __LINE__);
        group.mLoader->SetShowFilterMenu(0);
        // The connection passes the loader's name and not the row's address, so it is unaffected
        // when push_back moves the rows in memory.
        if (!DeclarativeUI::SignalConnector::Connect(*group.mLoader, kLoaderSignal, *this, kLoaderChangedSlot))
            throw CException(std::string("Cannot connect signal ") + kLoaderSignal +
                                 " from PresetLoaderComponent to slot " + kLoaderChangedSlot +
                                 " from PresetMultiLoaderComponent",
                             __FILE__, __LINE__);
        mGroups.push_back(group);
    }
}

void PresetMultiLoaderComponent::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    mSavePopup = inRoot ? dynamic_cast<PresetSavePopup*>(inRoot->FindChild(PresetSavePopup::kComponentName, true))
                        : nullptr;
    if (!mSavePopup)
        throw std::runtime_error("Mandatory component preset save popup not found in PresetMultiLoaderComponent");
    // The message pop-up also shows the failures of the callbacks when there is one.
    mMessagePopup = inRoot ? MessagePopup::Find(*inRoot) : nullptr;
    // The pop-up is optional until a row has a reset button, because AskReset cannot put its
    // question without one.
    for (const SGroup& group : mGroups)
        if (group.mResetButton && !mMessagePopup)
            throw std::runtime_error(std::string("PresetMultiLoaderComponent: Mandatory component ") +
                                     MessagePopup::kComponentName + " not found. (Required if you have Reset buttons)");
    // The rows have been empty until now; this first fill needs the loaders found by
    // UpdateAfterChildrenLoading.
    OnCurrentPresetChanged();
}

// ---- the edited preset's lists ---------------------------------------------------------------

PresetDataId PresetMultiLoaderComponent::GetEditedId() const
{
    // mSlot counts from 1. Slot 2 gives mChildren[1], while slot 0, or a slot beyond the children,
    // stands for the edited preset itself.
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    if (mSlot >= 1 && mSlot <= edited.mChildren.size())
        return edited.mChildren[mSlot - 1];
    return edited.mId;
}

const std::vector<PresetDataId>& PresetMultiLoaderComponent::GetGroupList() const
{
    // The same slot rule as in GetEditedId, but giving the list of children. The result refers to
    // the manager's own preset and is not a copy, so callers fetch it again after they have
    // changed that preset.
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    if (mSlot >= 1 && mSlot <= edited.mSlotChildren.size())
        return edited.mSlotChildren[mSlot - 1];
    return edited.mChildren;
}

bool PresetMultiLoaderComponent::IsEditedMulti() const
{
    return GetEditedId().mMode == PresetDataId::kMultiMode;
}

// ---- the manager's notifications -----------------------------------------------------------

void PresetMultiLoaderComponent::OnPresetManagerChanged()
{
    Guard("OnPresetManagerChanged", [&] {
        LogGui(kLogNotice, "PresetMultiLoaderComponent : the preset manager has changed ");
        OnCurrentPresetChanged();
    });
}

void PresetMultiLoaderComponent::OnCurrentPresetChanged()
{
    Guard("OnCurrentPresetChanged", [&] {
        // Copied before the loop, as it also serves as the identity of rows that have no child in
        // the list.
        const PresetDataId edited = GetEditedId();
        LogGui(kLogNotice, "PresetMultiLoaderComponent : the current preset has changed ", edited.ToString());
        const std::vector<PresetDataId>& list = GetGroupList();
        for (SGroup& group : mGroups)
        {
            // With two children and three rows, the third row shows the edited preset. With no
            // children at all every row shows it, its loader is disabled and its other controls
            // are closed.
            group.mPresetId = group.mIndex < list.size() ? list[group.mIndex] : edited;
            // Notifying here would send "ComponentChanged" back to OnLoaderChanged, which would
            // load the presets that are merely being displayed.
            group.mLoader->SetEntry(group.mPresetId, false);
            group.mLoader->setEnabled(!list.empty());
            for (SmartComponent* shown : std::vector<SmartComponent*>{group.mNextButton, group.mPreviousButton,
                                                                      group.mSaveButton, group.mResetButton,
                                                                      group.mGroupComponent})
                if (shown)
                    shown->OpenOrClose(list.empty() ? 0 : 1);
        }
        // Numbering compares the names of the identities set above, and the states depend on the
        // numbers, so these two calls have to come last and in this order.
        AssignGroupNumbers();
        SendGroupStates();
    });
}

void PresetMultiLoaderComponent::OnSlotPresetChanged(const PresetDataId&, int inSlot, int inIndex)
{
    Guard("OnSlotPresetChanged", [&] {
        // The sign is tested before the cast, since a negative slot would turn into a huge
        // unsigned number. An index of -1 names no single child and is ignored.
        if (inIndex != -1 && inSlot >= 0 && static_cast<std::uint32_t>(inSlot) == mSlot)
            RefreshChildMarker(inIndex);
    });
}

// ---- groups ---------------------------------------------------------------------------------

void PresetMultiLoaderComponent::AssignGroupNumbers()
{
    // Numbers the rows by preset name: the names A, B, A, C give the groups 0, 1, 0, 2. A row
    // takes an earlier row's number when the names are equal, else the next free one. Numbering
    // starts afresh on each call, so groups assigned by hand and the previously current group are
    // not kept.
    mCurrentGroup = kNone;
    const bool single = GetEditedId().mMode == 0;
    std::vector<const SGroup*> representatives;
    for (SGroup& group : mGroups)
    {
        if (single)
        {
            // For an edited preset of mode 0 the rows are not told apart and all belong to group
            // 0.
            group.mGroupNumber = 0;
            continue;
        }
        group.mGroupNumber = kNone;
        // Without a group label the user could neither see nor change the grouping, so such a row
        // gets a number of its own even when its name is already present.
        if (group.mGroupComponent)
            for (const SGroup* representative : representatives)
                if (representative->mPresetId.mName == group.mPresetId.mName)
                {
                    group.mGroupNumber = representative->mGroupNumber;
                    break;
                }
        if (group.mGroupNumber == kNone)
        {
            group.mGroupNumber = static_cast<std::uint32_t>(representatives.size());
            representatives.push_back(&group);
        }
    }
    for (const SGroup& group : mGroups)
        if (group.mGroupComponent)
        {
            // Group numbers are kept from 0 and shown from 1.
            group.mGroupComponent->SetText(std::to_string(group.mGroupNumber + 1));
            group.mGroupComponent->repaint();
        }
    // The first row's group becomes the current one.
    if (mCurrentGroup == kNone && !mGroups.empty())
        mCurrentGroup = mGroups.front().mGroupNumber;
}

void PresetMultiLoaderComponent::SendGroupStates()
{
    LogGui(kLogNotice, "PresetMultiLoaderComponent : send single state changed ");
    const bool multi = IsEditedMulti();
    // For a Multi, 1 goes to the members of the current group: the groups 0, 1, 0 with group 0
    // current send 1, 0, 1. For other presets the first row alone gets 1.
    for (const SGroup& group : mGroups)
        Emit<void(int, int)>(kChildrenStateSignal, static_cast<int>(group.mIndex),
                             multi ? (group.mGroupNumber == mCurrentGroup ? 1 : 0) : (group.mIndex == 0 ? 1 : 0));
    // The name and the number are announced once, from the first member of the current group. When
    // no row carries that number, which can happen after an assignment, neither is sent.
    for (const SGroup& group : mGroups)
        if (group.mGroupNumber == mCurrentGroup)
        {
            Emit<void(const std::string&)>(kGroupNameSignal, group.mPresetId.mName + ModifiedMarker());
            Emit<void(const std::string&)>(kGroupIdSignal, std::to_string(group.mGroupNumber + 1));
            return;
        }
}

void PresetMultiLoaderComponent::RefreshChildMarker(int inIndex)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mGroups.size())
        return;
    SGroup& child = mGroups[static_cast<std::size_t>(inIndex)];
    const std::string marker = ModifiedMarker();
    const std::string& text = child.mLoader->GetText();
    // This has to be worked out before the loop below, which appends the marker to the text
    // examined here.
    const bool shown = !marker.empty() && !text.empty() && text.size() >= marker.size() &&
                       text.compare(text.size() - marker.size(), marker.size(), marker) == 0;
    // The members of a group stand for the same preset, so a change to one of them marks them all.
    for (SGroup& group : mGroups)
        if (&group == &child || group.mGroupNumber == child.mGroupNumber)
            group.mLoader->RefreshModifiedMarker();
    // The group's name is sent when the marker is new, as from "Bass" to "Bass*"; further changes
    // to an already marked child do not repeat it. An empty marker never counts as shown.
    if (!shown && child.mGroupNumber == mCurrentGroup)
        Emit<void(const std::string&)>(kGroupNameSignal, child.mPresetId.mName + marker);
}

void PresetMultiLoaderComponent::OnLoaderChanged(const std::string& inLoaderName)
{
    // Reached through the loader's signal and also called directly by StepEntry and
    // SaveChildPreset, which set their entry silently. A name that matches no loader is ignored.
    SGroup* found = nullptr;
    for (SGroup& group : mGroups)
        if (group.mLoader->getName().toStdString() == inLoaderName)
        {
            found = &group;
            break;
        }
    if (!found)
        return;
    const SPresetEntry entry = found->mLoader->GetMenu().GetCurrentEntry();
    // Part -1 of a Multi is the whole Multi, which does not fit into one child; a single part of
    // it does.
    if (entry.mPart == -1 && entry.mId.mMode == PresetDataId::kMultiMode)
    {
        LogGui(kLogError, "Cannot copy a complete multi into a part of a multi");
        return;
    }
    const std::uint32_t number = found->mGroupNumber;
    // The choice goes to all members of the group: with the groups 0, 1, 0, a new preset in the
    // first loader is loaded on children 0 and 2.
    for (SGroup& group : mGroups)
        if (group.mGroupNumber == number)
        {
            mPresetManager.LoadPresetOnSlot(entry.mId, entry.mPart, static_cast<int>(group.mIndex));
            group.mLoader->SetEntry(entry.mId, false);
            group.mPresetId = entry.mId;
        }
    // The whole list is written at once, after all members have taken the new identity.
    WriteGroupsToPreset();
    SendGroupStates();
}

void PresetMultiLoaderComponent::WriteGroupsToPreset()
{
    // Works on a copy of the manager's list and replaces as many entries as both sides have. With
    // four children and three rows, the fourth child stays as it was.
    std::vector<PresetDataId> children = mPresetManager.GetCurrentSlotChildren();
    for (std::size_t i = 0; i < children.size() && i < mGroups.size(); ++i)
        children[i] = mGroups[i].mPresetId;
    mPresetManager.SetCurrentSlotChildren(children);
}

std::vector<const PresetMultiLoaderComponent::SGroup*> PresetMultiLoaderComponent::BuildGroupTable() const
{
    // A row of the table is a group number and holds the first member of that group, or null when
    // the number is free. The groups 0, 2, 0 give the first row, null, the second row.
    std::vector<const SGroup*> table(mGroups.size(), nullptr);
    for (std::size_t row = 0; row < table.size(); ++row)
        for (const SGroup& group : mGroups)
            if (group.mGroupNumber == row)
            {
                table[row] = &group;
                break;
            }
    return table;
}

void PresetMultiLoaderComponent::EditAdjacentGroup(int inDirection)
{
    const std::vector<const SGroup*> table = BuildGroupTable();
    // A group can be stepped to when it has a member, is not the current one and its single
    // button, if the layout has one, is switched on.
    const auto eligible = [&](std::size_t inRow) {
        const SGroup* group = table[inRow];
        return group && group->mGroupNumber != mCurrentGroup &&
               (!group->mSingleButton || group->mSingleButton->GetToggleState());
    };
    const int count = static_cast<int>(table.size());
    // This stays at -1 when the current group has lost its last member, for instance after
    // AssignToGroup moved that row to another group.
    int current = -1;
    for (int row = 0; row < count; ++row)
        if (table[static_cast<std::size_t>(row)] && table[static_cast<std::size_t>(row)]->mGroupNumber == mCurrentGroup)
            current = row;
    int chosen = -1;
    if (current == -1)
    {
        for (int k = 0; k < count && chosen == -1; ++k)
        {
            // Without a starting point, a forward step searches from the first row and a backward
            // step from the last.
            const int row = inDirection > 0 ? k : count - 1 - k;
            if (eligible(static_cast<std::size_t>(row)))
                chosen = row;
        }
        if (chosen == -1)
        {
            // Returning here matters, as a chosen row of -1 would index outside the table below.
            LogGui(kLogNotice, "PresetMultiLoaderComponent : No free group - dont change the active one's");
            return;
        }
    }
    else
    {
        // Onwards to the end, then round from the other end back to the current row.
        for (int step = 1; step < count && chosen == -1; ++step)
        {
            // Adding count before the second remainder keeps the row positive. Going back from row
            // 0 of 4 gives -1 % 4 = -1, then (-1 + 4) % 4 = 3, the last row.
            const int row = ((current + inDirection * step) % count + count) % count;
            if (eligible(static_cast<std::size_t>(row)))
                chosen = row;
        }
        // With no other group to go to, the current one stays and its states are simply sent
        // again.
        if (chosen == -1)
            chosen = current;
    }
    mCurrentGroup = table[static_cast<std::size_t>(chosen)]->mGroupNumber;
    SendGroupStates();
}

void PresetMultiLoaderComponent::RenameGroup(const std::string& inName, int inIndex)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mGroups.size())
        return;
    // The index names one child, but the new name goes to all members of its group.
    const std::uint32_t number = mGroups[static_cast<std::size_t>(inIndex)].mGroupNumber;
    for (SGroup& group : mGroups)
    {
        if (group.mGroupNumber != number)
            continue;
        mPresetManager.SetSlotChildName(inName, static_cast<int>(mSlot), static_cast<int>(group.mIndex));
        // Fetched inside the loop, after the rename, so that the entry shows the identity the
        // manager now holds.
        const std::vector<PresetDataId>& list = GetGroupList();
        if (group.mIndex < list.size())
            group.mLoader->SetEntry(list[group.mIndex], false);
        // SetEntry has just written the bare name, so the marker has to be added again afterwards.
        group.mLoader->RefreshModifiedMarker();
    }
}

PresetDataId PresetMultiLoaderComponent::GetChildId(int inIndex) const
{
    // The identity comes from the loader's menu and not from mPresetId; an index outside the rows
    // gives a default identity.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mGroups.size())
        return PresetDataId();
    return mGroups[static_cast<std::size_t>(inIndex)].mLoader->GetMenu().GetCurrentEntry().mId;
}

// ---- clicks ---------------------------------------------------------------------------------

void PresetMultiLoaderComponent::onSmartComponentClicked(SmartComponent* inSender, const juce::MouseEvent&)
{
    Guard("onSmartComponentClicked", [&] {
        for (SGroup& group : mGroups)
        {
            // The single button needs no action on a click: its toggle state is read later, when
            // EditAdjacentGroup looks for a group.
            if (inSender == group.mSingleButton)
                return;
            if (inSender == group.mGroupComponent)
                return ShowAssignMenu(group);
            if (inSender == group.mPreviousButton || inSender == group.mNextButton)
                return StepEntry(group, inSender == group.mNextButton);
            if (inSender == group.mSaveButton)
            {
                // Remembered because the answer arrives later in OnSaveValidated, which receives
                // the new identity but not the child it is meant for.
                mSaveIndex = static_cast<std::int32_t>(group.mIndex);
                mSavePopup->Prepare(GetChildId(mSaveIndex), this, mSaveIndex + 1);
                mSavePopup->OpenComponent(std::string());
                return;
            }
            if (inSender == group.mResetButton)
                return AskReset(group);
        }
    });
}

void PresetMultiLoaderComponent::StepEntry(SGroup& ioGroup, bool inNext)
{
    PresetPopupMenu& menu = ioGroup.mLoader->GetMenu();
    const std::size_t position = inNext ? menu.SelectNextEntry() : menu.SelectPreviousEntry();
    // A position past the end of the entries means there was nothing to step to, so the loader
    // keeps its preset.
    if (position >= menu.GetEntries().size())
        return;
    ioGroup.mLoader->SetEntry(menu.GetCurrentEntry().mId, false);
    // The entry was set without a notification, so the loading for the whole group has to be
    // started here.
    OnLoaderChanged(ioGroup.mLoader->getName().toStdString());
}

// ---- saving ---------------------------------------------------------------------------------

void PresetMultiLoaderComponent::OnSaveValidated(const PresetDataId& inId)
{
    Guard("OnSaveValidated", [&] {
        SaveChildPreset(inId);
        // Runs after a failed save too; it reads all rows from the manager again and renumbers the
        // groups by name.
        OnCurrentPresetChanged();
    });
}

void PresetMultiLoaderComponent::SaveChildPreset(const PresetDataId& inId)
{
    // An identity without a name or pack, or a remembered index outside the rows, ends the save
    // without a message.
    if (inId.mName.empty() || inId.mPack.empty() || mSaveIndex < 0 ||
        static_cast<std::size_t>(mSaveIndex) >= mGroups.size())
        return;
    PresetData preset = mPresetManager.GetChildAsSinglePreset(GetChildId(mSaveIndex), mSaveIndex);
    // The child's content is kept and takes the identity chosen in the pop-up, replacing the one
    // it was read under.
    preset.mId = inId;
    if (!mPresetManager.SavePresetFileAndUpdatePresetList(preset, 0))
    {
        // Nothing was written: the child keeps the preset it showed.
        const std::string text = "The preset " + inId.mName + " could not be saved.";
        LogGui(kLogError, "PresetMultiLoaderComponent : ", text);
        if (mMessagePopup)
            mMessagePopup->ShowError(text);
        return;
    }
    PresetLoaderComponent& loader = *mGroups[static_cast<std::size_t>(mSaveIndex)].mLoader;
    loader.SetEntry(inId, false);
    // The saved preset is now loaded on all members of the child's group, just as if it had been
    // chosen in the loader.
    OnLoaderChanged(loader.getName().toStdString());
}

// ---- reset ----------------------------------------------------------------------------------

void PresetMultiLoaderComponent::AskReset(SGroup& ioGroup)
{
    if (!mMessagePopup)
        throw std::runtime_error("PresetMultiLoaderComponent: MessagePopup not found. (Required if you have Reset buttons)");
    // The answer comes after this method has returned, so the callback keeps the row's index and a
    // SafePointer rather than references that might no longer hold.
    const std::size_t index = ioGroup.mIndex;
    const juce::Component::SafePointer<PresetMultiLoaderComponent> safe(this);
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Reset");
    mMessagePopup->SetMessage("Are you sure you want to reset this " + mSingleType + " ?");
    mMessagePopup->SetButton(1, "Reset",
                             [safe, index] {
                                 if (safe)
                                     safe->Guard("reset", [&] { safe->ResetChild(index); });
                                 return true;
                             },
                             true);
    mMessagePopup->SetButton(2, "Cancel", [] { return true; }, true);
    mMessagePopup->OpenComponent(std::string());
}

bool PresetMultiLoaderComponent::ResetChild(std::size_t inGroup)
{
    // The index was stored when the question was put, so it is checked again. The reset concerns
    // this one child; other members of its group keep their presets.
    if (inGroup >= mGroups.size())
        return true;
    SGroup& group = mGroups[inGroup];
    const int child = static_cast<int>(group.mIndex);
    group.mLoader->ClearEntry();
    if (!mResetPresetName.empty())
    {
        // The replacement is looked for in the "Factory" pack, as a preset of mode 0 for the
        // instrument the child had before.
        PresetDataId id;
        id.mName = mResetPresetName;
        id.mPack = "Factory";
        id.mInstrumentId = group.mPresetId.mInstrumentId;
        id.mMode = 0;
        mPresetManager.LoadPresetOnSlot(id, 0, child);
        // Read after the load, so that the row shows the identity the manager holds for this
        // child.
        const std::vector<PresetDataId>& list = GetGroupList();
        if (group.mIndex < list.size())
        {
            group.mLoader->SetEntry(list[group.mIndex], false);
            // WriteGroupsToPreset below sends mPresetId back to the manager, so it has to be the
            // new identity by then.
            group.mPresetId = list[group.mIndex];
        }
    }
    else
        mPresetManager.ResetChild(child);
    Emit<void(int)>(kSingleResetSignal, child);
    WriteGroupsToPreset();
    SendGroupStates();
    return true;
}

// ---- the assign menu ------------------------------------------------------------------------

void PresetMultiLoaderComponent::ShowAssignMenu(SGroup& ioGroup)
{
    // Item ids are table rows plus 1, because JUCE reports 0 for a dismissed menu. With the groups
    // 0, 0, 1 the menu offers "G1" and "G2", and row 2 is the first free one, so "Create New
    // group" gets id 3.
    const std::vector<const SGroup*> table = BuildGroupTable();
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    int free = -1;
    for (std::size_t row = 0; row < table.size(); ++row)
    {
        if (table[row])
            menu.addItem(static_cast<int>(row) + 1,
                         "G" + juce::String(static_cast<int>(row) + 1) + ": " +
                             juce::String::fromUTF8(table[row]->mPresetId.mName.c_str()));
        else if (free == -1)
            free = static_cast<int>(row);
    }
    menu.addSeparator();
    // With every row taken there is no group to create: the item shows, disabled (JUCE refuses
    // the id 0 it would otherwise get).
    menu.addItem(free == -1 ? static_cast<int>(table.size()) + 1 : free + 1, "Create New group", free != -1);
    // The choice arrives later, so the row is passed on by index, which AssignToGroup checks
    // again.
    const std::size_t index = ioGroup.mIndex;
    mMenu.Show(std::move(menu), juce::PopupMenu::Options().withTargetComponent(ioGroup.mGroupComponent),
               [this, index](int inResult) { Guard("assign menu", [&] { AssignToGroup(index, inResult); }); });
}

void PresetMultiLoaderComponent::AssignToGroup(std::size_t inGroup, int inResult)
{
    // Built before the number changes, so that the target is the first member the chosen group had
    // when the user picked it. Results outside 1 to the table's size, a dismissed menu included,
    // change nothing.
    const std::vector<const SGroup*> table = BuildGroupTable();
    if (inGroup >= mGroups.size() || inResult < 1 || static_cast<std::size_t>(inResult) > table.size())
        return;
    const std::size_t row = static_cast<std::size_t>(inResult - 1);
    const SGroup* target = table[row];
    SGroup& group = mGroups[inGroup];
    LogGui(kLogNotice, "Assign Voice to group ", target ? target->mGroupNumber : kNone, " not yet assigned");
    group.mGroupNumber = static_cast<std::uint32_t>(row);
    if (group.mGroupComponent)
    {
        group.mGroupComponent->SetText(std::to_string(row + 1));
        group.mGroupComponent->repaint();
    }
    // A free row founds a new group: the child gets the number and keeps its preset, so there is
    // nothing to copy.
    if (!target)
        return;
    const int source = static_cast<int>(target->mIndex);
    LogGui(kLogNotice, "Copy voice ", source, " to ", group.mIndex, " onto group ", target->mGroupNumber);
    // The row takes over the preset of the group it joins. With the groups 0, 1, 2, assigning the
    // third row with result 1 gives it number 0 and the first row's preset, and child 0 is copied
    // onto child 2.
    const PresetDataId id = target->mPresetId;
    group.mLoader->SetEntry(id, false);
    group.mPresetId = id;
    WriteGroupsToPreset();
    SendGroupStates();
    mPresetManager.CopyChild(source, static_cast<int>(group.mIndex));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
