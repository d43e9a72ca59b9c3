/*
 * Builds and uses the table that forwards MIDI controller changes arriving on slot 0 to the
 * instruments in slots 1 and 2. Loading a slot picks one target parameter per controller, stores
 * the picks in mMidiControllerTargetIds, then publishes a complete new table through
 * mSlotForwarding. The lookup reads that published table, finds the changed parameter among the
 * slot-0 sources and lists the matching targets. Bindings in mParamDescProxy must therefore be in
 * place before a slot is loaded, and a later change of binding reaches the lookup only with the
 * next load.
 */
#include "wrapperlib/src/Params/IParametersModifier.h"

#include "basictools/ReadOnlyFile.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <stdexcept>

namespace Corvane::WrapperLib {

namespace {

std::string TransferSwitchName(uint32_t inSlot, std::size_t inPosition)
{
    return kSlotTransferParamName + std::to_string(inSlot) + "_" + kMidiControllerParamNames[inPosition];
}

} // namespace

std::array<std::string, 3> IParametersModifier::GetMidiPreferencesCandidates(const std::string& inProgramDataFolder,
                                                                             const std::string& inProductName)
{
    const std::string hostProduct = JuceCorvaneLib::PresetUtils::GetProductName(JuceCorvaneLib::PresetUtils::kPresetHostRow);
    const std::string base = inProgramDataFolder + "/Corvane/";
    // The order matters because the loader stops at the first readable file: one under tmp hides
    // both resources files. The last path looks for the product inside the host product's own
    // resources folder.
    return {base + inProductName + "/tmp/plugin.prefmidi.xml", base + inProductName + "/resources/plugin.prefmidi.xml",
            base + hostProduct + "/resources/" + inProductName + "/resources/plugin.prefmidi.xml"};
}

void IParametersModifier::LoadMidiPreferences(uint32_t inSlot, const std::string& inProductName)
{
    if (inSlot == 0)
    {
        // Slot 0 has no targets, but its controller names and switches feed the forwarding.
        PublishSlotForwarding();
        return;
    }
    if (inSlot >= kSlotCount)
        throw std::out_of_range("LoadMidiPreferences: no slot " + std::to_string(inSlot));

    JuceCorvaneLib::MidiConfigManager configs;
    for (const std::string& path :
         GetMidiPreferencesCandidates(Resources::getInstance()->GetProgramDataPath(), inProductName))
    {
        if (!Corvane::IsReadableRegularFile(path))
            continue;
        configs.LoadUserMIDIConfigs(path, JuceCorvaneLib::MidiConfigManager::ECountBound::kReadUpToBound);
        // Only the first readable file is used, whatever loading it gives; the remaining
        // candidates are not merged in.
        break;
    }
    const JuceCorvaneLib::MidiAssignmentConfig& config = configs.GetCurrentConfig();

    auto& row = mMidiControllerTargetIds[inSlot];
    for (std::size_t k = 0; k < kMidiControllerTargetCount; ++k)
    {
        const std::string& name = kMidiControllerParamNames[k];
        // Reset first, so that each early continue below leaves the controller without a target
        // instead of keeping the id of the slot's previous instrument.
        row[k] = kUnresolvedId;
        uint32_t id = kUnresolvedId;
        // A parameter of the same name in the slot's own instrument wins over the preferences
        // file.
        if (mParamDescProxy.GetParamIdByName(inSlot, name, id))
        {
            row[k] = id;
            continue;
        }
        uint32_t mainId = kUnresolvedId;
        // The slot 0 check has to come first, since GetInstrumentParamDesc(0) throws for an
        // unbound slot.
        if (!mParamDescProxy.IsSlotMapped(0) || !mParamDescProxy.GetParamIdByName(0, name, mainId))
            continue;
        int32_t controller = -1;
        if (GetInstrumentParamDesc(0).GetSteinbergIdOfParam(mainId, controller) != 0 ||
            !JuceCorvaneLib::MidiAssignmentConfig::IsInTable(controller, 0))
            continue;
        const auto& entry = config.assignments[JuceCorvaneLib::MidiAssignmentConfig::GetIndex(controller, 0)];
        uint32_t encoded = kUnresolvedId;
        // The sign is tested before the cast, as a negative id would turn into a huge unsigned
        // one.
        if (entry.DrivesParam() && entry.paramId >= 0 &&
            mParamDescProxy.EncodeParamId(inSlot, static_cast<uint32_t>(entry.paramId), true, encoded))
            row[k] = encoded;
    }
    PublishSlotForwarding();
}

// Rebuilds the whole table, not just the slot loaded last, so the rows of both target slots are
// always published together.
void IParametersModifier::PublishSlotForwarding()
{
    SlotMidiForwarding::Table table;
    auto idOf = [this](uint32_t inSlot, const std::string& inName) {
        uint32_t id = kUnresolvedId;
        return mParamDescProxy.GetParamIdByName(inSlot, inName, id) ? id : kUnresolvedId;
    };
    for (std::size_t k = 0; k < kMidiControllerTargetCount; ++k)
    {
        const std::string& name = kMidiControllerParamNames[k];
        table.mSourceIds[SlotMidiForwarding::kPlainBase + k] = idOf(0, name);
        table.mSourceIds[SlotMidiForwarding::kOnlySlot1Base + k] = idOf(0, kOnlySlot1Prefix + name);
        table.mSourceIds[SlotMidiForwarding::kOnlySlot2Base + k] = idOf(0, kOnlySlot2Prefix + name);
    }
    table.mSourceIds[SlotMidiForwarding::kPanicIndex] = idOf(0, kPanicParamName);
    for (uint32_t slot = 1; slot < kSlotCount; ++slot)
    {
        SlotMidiForwarding::SlotRow& row = table.mRows[slot - 1];
        row.mMapped = mParamDescProxy.IsSlotMapped(slot) ? 1u : 0u;
        row.mPanicId = idOf(slot, kPanicParamName);
        for (std::size_t k = 0; k < kMidiControllerTargetCount; ++k)
        {
            row.mTargets[k] = mMidiControllerTargetIds[slot][k];
            // The switch is named after the target slot but is a parameter of slot 0, hence the
            // lookup there.
            row.mSwitches[k] = idOf(0, TransferSwitchName(slot, k));
        }
    }
    mSlotForwarding.Publish(table);
}

void IParametersModifier::GetSlotTargetParamIds(uint32_t inParamId, SlotTargetList& outTargets)
{
    outTargets.Clear();
    // Names that were not found are stored in the table as kUnresolvedId, so without this return
    // such an id would match the first missing source.
    if (inParamId == kUnresolvedId)
        return;
    SlotMidiForwarding::Table table;
    mSlotForwarding.Read(table);

    std::size_t position = 0;
    while (position < SlotMidiForwarding::kSourceCount && table.mSourceIds[position] != inParamId)
        ++position;
    if (position == SlotMidiForwarding::kSourceCount)
        return;
    const bool isPanic = position == SlotMidiForwarding::kPanicIndex;
    const bool onlySlot1 = !isPanic && position >= SlotMidiForwarding::kOnlySlot1Base &&
                           position < SlotMidiForwarding::kOnlySlot2Base;
    const bool onlySlot2 = !isPanic && position >= SlotMidiForwarding::kOnlySlot2Base;
    // Folds the three name groups onto one controller index, which relies on each group starting
    // at a multiple of kControllerCount. With 14 controllers and groups at 0, 14 and 28, position
    // 17 gives 3.
    const std::size_t k = isPanic ? 0 : position % SlotMidiForwarding::kControllerCount;

    for (uint32_t slot = 1; slot < kSlotCount; ++slot)
    {
        const SlotMidiForwarding::SlotRow& row = table.mRows[slot - 1];
        if (row.mMapped == 0 || (slot == 2 && onlySlot1) || (slot == 1 && onlySlot2))
            continue;
        if (isPanic)
        {
            if (row.mPanicId != kUnresolvedId)
                outTargets.Append(row.mPanicId);
            continue;
        }
        // Only a switch reading exactly 0.0 blocks the forwarding. A missing switch lets it
        // through, and so does an unreadable one, which reads as -1.0.
        if (row.mSwitches[k] != kUnresolvedId && GetParamNormalized(row.mSwitches[k]) == 0.0f)
            continue;
        if (row.mTargets[k] != kUnresolvedId)
            outTargets.Append(row.mTargets[k]);
    }
}

} // namespace Corvane::WrapperLib
