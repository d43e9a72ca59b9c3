/*
 * Keeps the voices' group boxes, the edit buttons and the edited group in step. A voice's group is
 * not stored here: it is read each time from the index its combo box displays, and only the edited
 * group is kept, in mCurrentGroup. Clicks, changes of the group parameter and menu answers set
 * mCurrentGroup first and then call UpdateEditButtons, which redraws the toggles from it and emits
 * the signal. Voices are numbered by the order of the AddVoice calls, and the deletion of a
 * watched component empties the whole list.
 */
#include "jucecorvanelib/src/actions/GroupVoiceManager.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;
namespace ub = DeclarativeUI::UIBuilderUtils;

// The lookup and the cast fail with separate messages, because dynamic_cast gives null both for a
// missing component and for one of another type. The result is never null; the component stays
// owned elsewhere.
template <class T>
T* FindVoiceComponent(const XmlNode& inNode, const char* inAttribute, const char* inKind, const std::string& inTitle,
                      DeclarativeUI::SShared& inShared)
{
    const std::string name = actions::GetRequiredText(&inNode, inAttribute, inShared);
    DeclarativeUI::SmartComponent* component = actions::FindComponent(inShared, name);
    if (!component)
        throw CException("Child component " + name + " not found for GroupVoiceManager " + inTitle, __FILE__, __LINE__);
    auto* typed = dynamic_cast<T*>(component);
    if (!typed)
        throw CException("Child component " + name + " should be a " + inKind + " for GroupVoiceManager " + inTitle,
                         __FILE__, __LINE__);
    return typed;
}

} // namespace

GroupVoiceManager* GroupVoiceManager::Create(const XmlNode* inNode, const std::string& inTitle,
                                             IPresetManager* inPresetManager, DeclarativeUI::SShared& inShared)
{
    const double voices = ub::GetMandatoryNumberAttribute("nb-voices", inNode, nullptr, inShared.mConstants, inTitle,
                                                          ub::kMaxInt);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // The count is cut towards zero, so 4.9 gives 4 voices. The unique_ptr frees the half-built
    // manager when one of the lookups or AddVoice below throws. The preset manager is kept as a
    // reference, so it must not be null and must outlive this object.
    auto manager = std::make_unique<GroupVoiceManager>(inTitle, static_cast<int>(std::trunc(voices)), *inPresetManager,
                                                       inShared.mParamControllerGenerator, params.mParamId);
    // Without the attribute the prefix keeps its default "G".
    if (xml_tools::FindAttribute(inNode, "group-prefix"))
        manager->SetGroupPrefix(actions::GetOptionalText(inNode, "group-prefix"));
    for (const ub::SArrayElement& element : ub::ExpandArrayNode(inNode, inShared))
    {
        ub::CheckConstantsDefined(element.mConstants, inShared.mStringConstants);
        actions::ForEachChildElement(element.mNode, [&](const XmlNode& inChild) {
            if (actions::NodeName(&inChild) != "children")
                return;
            auto* combobox = FindVoiceComponent<Combobox>(inChild, "group_component", "combobox", inTitle, inShared);
            auto* button = FindVoiceComponent<Button>(inChild, "edit_component", "button", inTitle, inShared);
            // The order of the "children" elements, after array expansion, decides the voice
            // numbers, starting from 0.
            manager->AddVoice(combobox, button);
        });
    }
    return manager.release();
}

GroupVoiceManager::GroupVoiceManager(const std::string& inTitle, int inNbVoices, IPresetManager& inPresetManager,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : ISmartComponentListener(inTitle + "_Listener"), IViewControlled(inGenerator, inParamId, nullptr),
      mPresetManager(inPresetManager), mNbVoices(inNbVoices)
{
    // Registered here so that the pointer is set before UpdateEditButtons, which calls through it
    // without a test, can run.
    mCurrentEditedGroupChanged = RegisterSignal<void(int)>("CurrentEditedGroupChanged");
    RegisterSlot<void()>("EditGroup1", [this] { InitAfterAllGUILoaded(); });
}

GroupVoiceManager::~GroupVoiceManager()
{
    // A box that was deleted in the meantime has already turned this safe pointer to null, so only
    // a living box's menu is dismissed.
    if (mMenuOwner)
        if (const auto& presenter = mMenuOwner->GetMenuPresenter())
            presenter->Dismiss(*mMenuOwner);
}

void GroupVoiceManager::AddVoice(Combobox* inGroupCombobox, Button* inEditButton)
{
    // Either component may be null; the voice still takes its place in the list, so the numbers of
    // later voices do not shift.
    if (inEditButton)
        inEditButton->AddListener(this);
    if (inGroupCombobox)
        inGroupCombobox->AddListener(this);
    mVoices.push_back({static_cast<std::int32_t>(mVoices.size()), inEditButton, inGroupCombobox});
    // Checked after the insertion so that the message shows the excess count: with 4 voices
    // allowed, the fifth call reports 5. The max turns a negative limit into 0, which would
    // otherwise become a huge unsigned number.
    if (mVoices.size() > static_cast<std::size_t>(std::max(mNbVoices, 0)))
        throw CException("Too many children [" + std::to_string(mVoices.size()) + "] for component " +
                             GetListenerName() + "[Max=" + std::to_string(mNbVoices) + "]",
                         __FILE__, __LINE__);
}

int GroupVoiceManager::GetVoiceGroupIdx(int inVoice)
{
    // The list can be shorter than mNbVoices, when fewer voices were declared or after a deletion
    // emptied it, so both limits are needed before indexing.
    if (inVoice < 0 || inVoice >= mNbVoices || static_cast<std::size_t>(inVoice) >= mVoices.size())
    {
        CLog::getInstance()->buildLog("parameters", kLogError, "GetVoiceGroupIdx",
                                      "GroupVoiceManager : Invalid Voice Idx : ", inVoice);
        return 0;
    }
    // A voice without a box gives -1, which takes the same path as a displayed index out of range:
    // it is logged and counted as group 0. Callers can thus use the result as a group number
    // without testing it.
    Combobox* combobox = mVoices[static_cast<std::size_t>(inVoice)].mGroupCombobox;
    const int group = combobox ? combobox->GetParamIdxDisplayed() : -1;
    if (group >= 0 && group < mNbVoices)
        return group;
    CLog::getInstance()->buildLog("parameters", kLogError, "GetVoiceGroupIdx",
                                  "GroupVoiceManager : Invalid Value for GroupID recorded for combobox ",
                                  combobox ? combobox->getName().toStdString() : std::string(), " : ", group);
    return 0;
}

void GroupVoiceManager::UpdateEditButtons()
{
    CLog::getInstance()->buildLog("gui", kLogNotice, "GroupVoiceManager : GroupChanged ");
    // The displayed index is compared as it is, not through GetVoiceGroupIdx, so a box showing an
    // index past the last group does not light its button as if it were in group 0.
    for (const SVoice& voice : mVoices)
        if (voice.mEditButton && voice.mGroupCombobox)
            voice.mEditButton->SetToggleState(voice.mGroupCombobox->GetParamIdxDisplayed() == mCurrentGroup);
    (*mCurrentEditedGroupChanged)(mCurrentGroup);
}

void GroupVoiceManager::UpdateViewFromModel(std::uint32_t inParamId)
{
    const int group = GetParameterController(inParamId)->GetDiscreteIndex();
    // Stops a repeated value from emitting the signal again; UpdateEditButtons itself emits at
    // each call, changed or not.
    if (group == mCurrentGroup)
        return;
    mCurrentGroup = group;
    UpdateEditButtons();
}

void GroupVoiceManager::InitAfterAllGUILoaded()
{
    // Editing starts with the group of voice 0. With no voices the group stays as it was, -1 at
    // first, and is signalled all the same.
    if (!mVoices.empty())
        mCurrentGroup = GetVoiceGroupIdx(0);
    UpdateEditButtons();
}

void GroupVoiceManager::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    for (std::size_t voice = 0; voice < mVoices.size(); ++voice)
    {
        if (inComponent == mVoices[voice].mEditButton)
        {
            mCurrentGroup = GetVoiceGroupIdx(static_cast<int>(voice));
            UpdateEditButtons();
        }
        else if (inComponent == mVoices[voice].mGroupCombobox)
        {
            // Returns at once, as the menu's answer is handled later in AssignVoice; the edited
            // group does not change until then.
            ShowGroupMenu(voice);
            return;
        }
    }
}

void GroupVoiceManager::onSmartComponentDeleted(DeclarativeUI::SmartComponent*)
{
    // The list holds plain pointers, so all voices are dropped rather than keeping one that points
    // to a dead component. Afterwards clicks match nothing and GetVoiceGroupIdx answers 0 with a
    // log line.
    mVoices.clear();
}

std::set<int> GroupVoiceManager::GroupsInUse()
{
    // The set removes duplicates and sorts: boxes showing 2, 0, 2 give {0, 2}, which is also the
    // order of the menu items.
    std::set<int> groups;
    for (std::size_t voice = 0; voice < mVoices.size(); ++voice)
        groups.insert(GetVoiceGroupIdx(static_cast<int>(voice)));
    return groups;
}

void GroupVoiceManager::ShowGroupMenu(std::size_t inVoice)
{
    Combobox* combobox = mVoices[inVoice].mGroupCombobox;
    const std::set<int> groups = GroupsInUse();
    juce::PopupMenu menu;
    menu.addSectionHeader("Assign To");
    // Item ids are the group plus one because JUCE returns 0 for a menu closed without a choice.
    // Group 0 therefore has id 1 and, with the default prefix, the text "G1".
    for (int group : groups)
        menu.addItem(group + 1, mGroupPrefix + std::to_string(group + 1), true, false);
    // A new group is offered only while one is free. Its id cannot clash with a group's: with 4
    // voices the groups use 1 to 4 and this item 5.
    if (groups.size() != static_cast<std::size_t>(mNbVoices))
    {
        menu.addSeparator();
        menu.addItem(mNbVoices + 1, "Create New group", true, false);
    }
    // JUCE has no modal loop here: the choice comes back later, maybe after the manager or the
    // combo box went.
    mMenuOwner = combobox;
    const std::weak_ptr<bool> alive = mAlive;
    juce::Component::SafePointer<Combobox> safeCombobox(combobox);
    const std::string owner = GetListenerName();
    const int voice = static_cast<int>(inVoice);
    combobox->GetMenuPresenter()->Show(
        *combobox, std::move(menu), juce::PopupMenu::Options().withTargetComponent(combobox),
        [this, alive, safeCombobox, owner, voice](int inResult) {
            // The expiry test comes first, since "this" may be used only while the manager lives.
            if (alive.expired() || !safeCombobox)
                return;
            widgetlog::Guarded(owner, "group menu result", [&] { AssignVoice(voice, *safeCombobox, inResult); });
        });
}

void GroupVoiceManager::AssignVoice(int inVoice, Combobox& ioCombobox, int inResult)
{
    // Cleared before the early returns, so the destructor does not try to dismiss a menu that has
    // already answered.
    mMenuOwner = nullptr;
    // A voice's component went while the menu was open: the voices were dropped, and with them
    // the groups in use a new group is chosen from.
    if (inVoice < 0 || static_cast<std::size_t>(inVoice) >= mVoices.size())
        return;
    // Undoes the offset of the item ids: with 4 voices, 3 means group 2, 5 becomes 4 and asks for
    // a new group, and 0 (no choice) becomes -1 and is dropped below.
    int chosen = inResult - 1;
    if (chosen != mNbVoices)
        CLog::getInstance()->buildLog("gui", kLogNotice, "Assign Voice ", inVoice, " to group ", chosen);
    else
    {
        // Read again rather than kept from the opening of the menu, since the boxes may have
        // changed meanwhile. The lowest free group is taken: {0, 1, 3} of 4 gives 2, and -1 is
        // left when none is free.
        const std::set<int> groups = GroupsInUse();
        int newGroup = -1;
        for (int group = 0; group < mNbVoices && newGroup < 0; ++group)
            if (!groups.count(group))
                newGroup = group;
        CLog::getInstance()->buildLog("gui", kLogNotice, "Assign Voice ", inVoice, " to NEW group ", newGroup);
        // Must run before mCurrentGroup is replaced below, because that is the group copied into
        // the new one.
        if (newGroup >= 0)
            mPresetManager.CopyChild(mCurrentGroup, newGroup);
        chosen = newGroup;
    }
    if (chosen < 0)
        return;
    // The box is switched before the buttons are refreshed, since UpdateEditButtons reads the
    // groups back from the boxes.
    ioCombobox.SwitchToIdx(chosen);
    mCurrentGroup = chosen;
    UpdateEditButtons();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
