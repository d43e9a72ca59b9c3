/*
 * Makes the assignment edits of both sides through the manager's operations. ApplyLearn first
 * moves the edit to a copied configuration if the current one must not change, then frees the
 * parameter's old slot and assigns the new one. DescribeSlotChange reads a slot back into a record
 * to announce, and ApplyChangedInfo replays such a record on another manager. Nothing is kept
 * between calls: all state lives in the manager passed in.
 */
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiAssignmentEdits {

bool NeedsCopyBeforeEdit(const MidiConfigManager& inManager)
{
    const std::string name = inManager.GetCurrentConfigName();
    return name.empty() || name == MidiConfigManager::kDefaultConfigName ||
           name == MidiConfigManager::kEmptyConfigName || !inManager.ConfigExists(name);
}

// With "User" and "User 2" taken, the loop tries both and returns "User 3".
std::string FreeUserConfigName(const MidiConfigManager& inManager)
{
    std::string name = "User";
    for (int number = 2; inManager.ConfigExists(name); ++number)
        name = "User " + std::to_string(number);
    return name;
}

bool CopyCurrentConfigBeforeEdit(MidiConfigManager& ioManager)
{
    if (!NeedsCopyBeforeEdit(ioManager))
        return false;
    // A configuration has 2080 slots, so the copy is made on the heap, not on the stack.
    auto copy = std::make_unique<MidiAssignmentConfig>(ioManager.GetCurrentConfig());
    const std::string name = FreeUserConfigName(ioManager);
    copy->SetName(name);
    // Stored before it is selected, so that the selection names a configuration that exists.
    ioManager.SaveConfig(name, *copy);
    ioManager.SetCurrentConfig(name);
    return true;
}

SLearnResult ApplyLearn(MidiConfigManager& ioManager, std::int32_t inParamId, std::int32_t inController,
                        std::int32_t inChannel, const std::function<void()>& inOnCopied)
{
    SLearnResult result;
    if (inParamId == -1 || !MidiAssignmentConfig::IsInTable(inController, inChannel))
        return result;
    const std::int32_t index = MidiAssignmentConfig::GetIndex(inController, inChannel);
    // Taken by value: the slot is overwritten below, and its former parameter is still needed
    // after the configuration was copied.
    const MidiCCAssignment held = ioManager.GetCurrentConfig().assignments[index];
    if (held.DrivesParam() && held.paramId == inParamId)
        return result;

    result.mConfigCopied = CopyCurrentConfigBeforeEdit(ioManager);
    if (result.mConfigCopied && inOnCopied)
        inOnCopied();
    // The slot is overwritten below; the parameter that held it only needs to redraw.
    result.mRefreshAll = held.DrivesParam();

    // Stays at -1 for a parameter without an earlier slot, and the unassign step is then left out.
    std::int32_t controller = -1;
    std::int32_t channel = -1;
    ioManager.GetMIDICCAssigned(inParamId, controller, channel);
    // Unassigned with (id, -1, -1): the announced record carries the controller and channel of
    // the call, so its controller and channel are both all ones.
    if (controller != -1)
        ioManager.SetMIDICCAssigned(inParamId, -1, -1);
    result.mChanged = ioManager.SetMIDICCAssigned(inParamId, inController, inChannel);
    return result;
}

// Call it after the edit, since it reads the slot as it is now. A slot with min 0 and max 127 is
// announced as 0.0 and 1.0, one with max 64 as about 0.504.
MidiAssignmentChangedInfo DescribeSlotChange(const MidiConfigManager& inManager, std::int32_t inParamId,
                                             std::int32_t inController, std::int32_t inChannel)
{
    MidiAssignmentChangedInfo info;
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
    {
        MidiAssignmentChangedInfo::Set(inParamId, inController, inChannel, false, info, 0.0f, 1.0f);
        return info;
    }
    const MidiCCAssignment& slot =
        inManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(inController, inChannel)];
    MidiAssignmentChangedInfo::Set(inParamId, inController, inChannel, slot.isRelative == 1, info,
                                   static_cast<float>(slot.min) / 127.0f, static_cast<float>(slot.max) / 127.0f);
    return info;
}

std::int32_t SlotParamId(const MidiConfigManager& inManager, std::int32_t inController, std::int32_t inChannel)
{
    if (!MidiAssignmentConfig::IsInTable(inController, inChannel))
        return -1;
    const MidiCCAssignment& slot =
        inManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(inController, inChannel)];
    return slot.DrivesParam() ? slot.paramId : -1;
}

bool ApplyChangedInfo(MidiConfigManager& ioManager, const MidiAssignmentChangedInfo& inInfo)
{
    if (inInfo.paramId == -1)
        return true;
    // Controller -1 passes this test because it stands for an unassignment, which has no slot to
    // check.
    if (inInfo.controller != -1 && !MidiAssignmentConfig::IsInTable(inInfo.controller, inInfo.channel))
        return false;
    ioManager.SetMIDICCAssigned(inInfo.paramId, inInfo.controller, inInfo.channel);
    if (inInfo.controller == -1)
        return true;
    // The flag and range follow the assignment because they belong to the slot just assigned.
    // Results of the manager's calls are not looked at: true means that the record was accepted,
    // not that a slot changed.
    ioManager.SetMIDICCRelative(inInfo.isRelative != 0, inInfo.controller, inInfo.channel);
    ioManager.SetMIDICCMinMax(inInfo.controller, inInfo.channel, inInfo.min, inInfo.max);
    return true;
}

} // namespace MidiAssignmentEdits
} // namespace JuceCorvaneLib
} // namespace Corvane
