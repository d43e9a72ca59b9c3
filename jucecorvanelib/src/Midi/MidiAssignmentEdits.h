#pragma once

#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstdint>
#include <functional>
#include <string>

// Edits of assignments as both sides make them, over the manager's virtual operations (so that
// the edit controller's overrides announce each change).
namespace Corvane {
namespace JuceCorvaneLib {
namespace MidiAssignmentEdits {

// Current selections that an edit must not change in place: "Default" and "Empty" (a user file
// never replaces them, so edits would be lost at the next start), the nameless configuration
// (never written) and a selection whose configuration was deleted (edits would be hidden).
bool NeedsCopyBeforeEdit(const MidiConfigManager& inManager);

// "User", else "User 2", "User 3", ...: the first such name no user configuration has.
std::string FreeUserConfigName(const MidiConfigManager& inManager);

// Runs before a slot change: when NeedsCopyBeforeEdit, the current configuration is copied under
// a free name, stored and selected. True when that happened; the caller then announces the new
// selection (whole-configuration message and a refresh record).
bool CopyCurrentConfigBeforeEdit(MidiConfigManager& ioManager);

struct SLearnResult
{
    bool mChanged = false;      // some slot changed
    bool mConfigCopied = false; // the current configuration was copied first (see above)
    bool mRefreshAll = false;   // another parameter lost (controller, channel): post a refresh record
};

// The learn step for parameter inParamId and an incoming (controller, channel): nothing when the
// parameter already has exactly that slot; otherwise the current configuration is copied when it
// must be (inOnCopied is then called, before any slot changes, to announce it), the parameter's
// earlier slot is unassigned and (controller, channel) is assigned to it, overwriting whatever
// parameter held it.
SLearnResult ApplyLearn(MidiConfigManager& ioManager, std::int32_t inParamId, std::int32_t inController,
                        std::int32_t inChannel, const std::function<void()>& inOnCopied);

// The announcement of a change of slot (controller, channel) of the current user configuration,
// with the parameter id given and the slot's range and relative flag read back (0, 1 and not
// relative for controller -1).
MidiAssignmentChangedInfo DescribeSlotChange(const MidiConfigManager& inManager, std::int32_t inParamId,
                                             std::int32_t inController, std::int32_t inChannel);

// The parameter a slot of the current user configuration drives, -1 when none.
std::int32_t SlotParamId(const MidiConfigManager& inManager, std::int32_t inController, std::int32_t inChannel);

// The audio component's replay of an announced change. A refresh record (paramId -1) changes
// nothing; a record naming a slot outside the table is refused (false).
bool ApplyChangedInfo(MidiConfigManager& ioManager, const MidiAssignmentChangedInfo& inInfo);

} // namespace MidiAssignmentEdits
} // namespace JuceCorvaneLib
} // namespace Corvane
