/*
 * Applies each slot edit through the base manager first, then describes the slot as it now stands
 * and hands the record to the subclass's PostRecord. An assignment that changes nothing posts no
 * record, while the relative and range edits post one on every call.
 */
#pragma once

// A stand-in for the edit controller's MIDI configuration manager: every slot operation is
// announced as the 24-byte record the controller posts. Subclasses say where a record goes.

#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentEdits.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include <cstdint>

namespace testsupport {

namespace MidiEdits = Corvane::JuceCorvaneLib::MidiAssignmentEdits;

class AnnouncingMidiConfigManager : public Corvane::JuceCorvaneLib::MidiConfigManager
{
public:
    using MidiConfigManager = Corvane::JuceCorvaneLib::MidiConfigManager;
    using MidiAssignmentChangedInfo = Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo;

    bool SetMIDICCAssigned(std::int32_t inParamId, std::int32_t inController, std::int32_t inChannel) override
    {
        // The base edit has to come first: DescribeSlotChange is given this manager, so described
        // earlier it would be handed the state before the edit.
        const bool changed = MidiConfigManager::SetMIDICCAssigned(inParamId, inController, inChannel);
        if (changed)
            PostRecord(MidiEdits::DescribeSlotChange(*this, inParamId, inController, inChannel));
        return changed;
    }
    void SetMIDICCRelative(bool inIsRelative, std::int32_t inController, std::int32_t inChannel) override
    {
        MidiConfigManager::SetMIDICCRelative(inIsRelative, inController, inChannel);
        // This edit names no parameter, so the id for the record is looked up from the controller
        // and channel.
        PostRecord(MidiEdits::DescribeSlotChange(*this, MidiEdits::SlotParamId(*this, inController, inChannel), inController,
                                             inChannel));
    }
    void SetMIDICCMinMax(std::int32_t inController, std::int32_t inChannel, float inMin, float inMax) override
    {
        MidiConfigManager::SetMIDICCMinMax(inController, inChannel, inMin, inMax);
        MidiAssignmentChangedInfo info =
            MidiEdits::DescribeSlotChange(*this, MidiEdits::SlotParamId(*this, inController, inChannel), inController, inChannel);
        // The record carries exactly the limits the caller passed, whatever range the description
        // put there.
        info.min = inMin;
        info.max = inMax;
        PostRecord(info);
    }

protected:
    // Runs inside the setter, before it returns. The record is a temporary or a local of that
    // setter, so a subclass that keeps it has to copy it.
    virtual void PostRecord(const MidiAssignmentChangedInfo& inInfo) = 0;

};

} // namespace testsupport
