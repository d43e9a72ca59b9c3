#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class MessagePopup;
class PresetLoaderComponent;

struct PresetMultiLoaderAttributes
{
    std::int32_t mNbChild = 0;
    // The word that names one child in the reset question.
    std::string mSingleType = "single";
    // The factory preset a reset loads; empty: the child's parameters go back to their defaults.
    std::string mResetPresetName;
};

// "presetmultiloader": the editor of a Multi preset's children. Its description holds, per child
// N (1 .. "nb-child"), the loader "PresetMultiLoader_Preset_Single"N and optionally the buttons
// "PresetMultiLoader_Button_Single|previous|next|save|reset"N and the group label
// "PresetMultiLoader_SC_Group"N. Children showing the same preset form a group; one group is
// edited at a time, a preset chosen in a loader goes to every child of its group. A child can be
// saved as a preset of its own, reset, or copied onto another through its label's menu. It
// follows the preset manager; failures of its callbacks are logged and shown in the message
// pop-up.
//
// Signals: "Children_State_Changed" (child index, 1 in the edited group), "CurrentGroupChanged_PresetName"
// (text), "CurrentGroupChanged_Id" (the group number from 1), "SingleWasReset" (child index).
// Slots: "presetchanged" (a loader's name), "presetmodified" (child index), "EditPreviousGroup",
// "EditNextGroup" (text, ignored), "SetSingleName" (name, child index).
class PresetMultiLoaderComponent : public DeclarativeUI::SmartComponent,
                                   public DeclarativeUI::ISmartComponentListener,
                                   public IPresetManager::IListener,
                                   public SavePopupListener,
                                   private PresetMultiLoaderAttributes
{
public:
    static constexpr const char* kXmlType = "presetmultiloader";
    static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);

    struct SGroup
    {
        std::uint32_t mIndex = 0;
        Button* mNextButton = nullptr;
        Button* mPreviousButton = nullptr;
        Button* mSaveButton = nullptr;
        Button* mResetButton = nullptr;
        Button* mSingleButton = nullptr;
        PresetLoaderComponent* mLoader = nullptr;
        PresetDataId mPresetId;
        DeclarativeUI::SmartComponent* mGroupComponent = nullptr;
        std::uint32_t mGroupNumber = kNone;
    };

    PresetMultiLoaderComponent(const std::string& inName, IPresetManager& inPresetManager,
                               const PresetMultiLoaderAttributes& inAttributes, std::uint32_t inSlot);
    ~PresetMultiLoaderComponent() override;

    // "nb-child" (required, at most 2^31 - 1), "single-type", "reset-preset-name".
    static PresetMultiLoaderComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                              DeclarativeUI::SShared& inShared);

    // Finds each child's elements; CException for a missing loader or a failed connection.
    void UpdateAfterChildrenLoading() override;
    // Finds the save pop-up (and the message pop-up with reset buttons); std::runtime_error
    // without them.
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inSender, const juce::MouseEvent& inEvent) override;
    void OnPresetManagerChanged() override;
    void OnCurrentPresetChanged() override;
    void OnSlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex) override;
    void OnSaveValidated(const PresetDataId& inId) override;
    void OnSaveCancelled() override {}

    void OnLoaderChanged(const std::string& inLoaderName);
    void EditAdjacentGroup(int inDirection);
    void RenameGroup(const std::string& inName, int inIndex);
    void RefreshChildMarker(int inIndex);
    // The identity child inIndex's loader shows; the default identity outside the children.
    PresetDataId GetChildId(int inIndex) const;

    const std::vector<SGroup>& GetGroups() const { return mGroups; }
    std::uint32_t GetCurrentGroup() const { return mCurrentGroup; }
    // The menu seam of the groups' assign menu.
    PendingMenu& GetMenu() { return mMenu; }

private:
    // Runs a callback's body; a failure is logged and shown in the message pop-up.
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);
    PresetDataId GetEditedId() const;
    const std::vector<PresetDataId>& GetGroupList() const;
    void AssignGroupNumbers();
    void SendGroupStates();
    void WriteGroupsToPreset();
    // One row per group: the first group of each number, or an empty row.
    std::vector<const SGroup*> BuildGroupTable() const;
    void ShowAssignMenu(SGroup& ioGroup);
    void AssignToGroup(std::size_t inGroup, int inResult);
    void AskReset(SGroup& ioGroup);
    bool ResetChild(std::size_t inGroup);
    void StepEntry(SGroup& ioGroup, bool inNext);
    void SaveChildPreset(const PresetDataId& inId);
    bool IsEditedMulti() const;
    std::string ModifiedMarker() const { return mPresetManager.GetModifiedMarker(); }

    IPresetManager& mPresetManager;
    PresetSavePopup* mSavePopup = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    std::int32_t mSaveIndex = -1;
    std::uint32_t mSlot;
    std::vector<SGroup> mGroups;
    std::uint32_t mCurrentGroup = kNone;
    PendingMenu mMenu;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
