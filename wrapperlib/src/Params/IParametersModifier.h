#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/SlotMidiForwarding.h"

#include "basictools/HeaderConstants.h"

#include <array>
#include <cstdint>
#include <string>

namespace Corvane::WrapperLib {

// What both VST3 components share of the parameter model: the binding of their slots to
// instrument descriptor tables, the ids of the reserved parameters of each slot (found once by
// name), float access to any parameter over the component's own value operations, and the
// state-synchronisation steps.
class IParametersModifier
{
public:
    static constexpr uint32_t kSlotCount = 3;
    static constexpr uint32_t kUnresolvedId = 0xFFFFFFFFu;
    static constexpr std::size_t kReservedInternalCount = kReservedInternalParamCount;
    static constexpr std::size_t kReservedVstCount = kReservedVstParamCount;
    static constexpr std::size_t kReservedParamCount = kReservedOtherParamCount;
    static constexpr std::size_t kMidiControllerTargetCount = kMidiControllerParamCount;
    static constexpr uint32_t kStateSynchronisationStepCount = 6;

    IParametersModifier();
    virtual ~IParametersModifier();

    IParametersModifier(const IParametersModifier&) = delete;
    IParametersModifier& operator=(const IParametersModifier&) = delete;

    // The component's value operations.
    virtual float GetVstParameterValue(uint32_t inParamId) = 0;
    virtual void SetVstValue(uint32_t inParamId, uint32_t inReason, float inValue) = 0;
    virtual void GetInternalValue(uint32_t inParamId, uint32_t& outByteSize, const void*& outBytes) = 0;
    virtual bool SetInternalValue(uint32_t inParamId, uint32_t inByteSize, const void* inBytes, uint32_t inReason) = 0;

    // Fills the slot's rows of the reserved internal, vst and other tables from its descriptors.
    void ResolveParamIds(uint32_t inSlot);

    using SlotTargetList = SlotMidiForwarding::TargetList;
    // Resolves which parameters of slot 1 or 2 receive the 14 MIDI controllers, from same-name
    // parameters or the instrument's MIDI preferences file; std::out_of_range for a slot above 2.
    void LoadMidiPreferences(uint32_t inSlot, const std::string& inProductName);
    // The slot parameters a change of a slot-0 controller parameter is forwarded to, slot 1
    // first. Safe on the audio thread: reads what the last slot load published.
    void GetSlotTargetParamIds(uint32_t inParamId, SlotTargetList& outTargets);
    // The MIDI preferences files of an instrument, in the order they are tried.
    static std::array<std::string, 3> GetMidiPreferencesCandidates(const std::string& inProgramDataFolder,
                                                                   const std::string& inProductName);

    // The entry of "PresetLoading" in the reserved internal table.
    static constexpr uint32_t kPresetLoadingIndex = 4;
    // False for an index or slot out of range (outId untouched) and for an unresolved entry.
    bool GetInternalParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const;
    bool GetVstParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const;
    bool GetReservedParamId(uint32_t inIndex, uint32_t& outId, uint32_t inSlot) const;

    // Float value of any parameter; -1.0 when it cannot be read.
    float GetParamNormalized(uint32_t inParamId);
    // The same, telling apart a value that cannot be read.
    bool ReadParamFloat(uint32_t inParamId, float& outValue);
    void SetParamNormalized(uint32_t inParamId, uint32_t inReason, float inValue);

    // Normalised position of a discrete parameter's processor value, and back.
    float GetDiscreteIndex(const ParamDescriptor& inDescriptor, uint32_t inProcessorValue) const;
    uint32_t GetDiscreteValue(const ParamDescriptor& inDescriptor, float inNormalised) const;

    const ParamDescriptor& GetDescriptor(uint32_t inParamId) const;
    InstrumentParamDescProxy& GetParamDescProxy() { return mParamDescProxy; }
    const InstrumentParamDescProxy& GetParamDescProxy() const { return mParamDescProxy; }
    // std::out_of_range for a slot that is not bound.
    InstrumentParamDesc& GetInstrumentParamDesc(uint32_t inSlot);
    const InstrumentParamDesc& GetInstrumentParamDesc(uint32_t inSlot) const;

    // 0.0, 0.1, 0.2, 0.3, 0.4, 1.0 for steps 0 to 5; 0.0 above.
    static float GetStateSynchronisationValue(uint32_t inStep);

    // Reads the product's init preset (the first featured preset of the product, else the first
    // file of its factory folder) into the init preset record; false, record unchanged, when there
    // is none or it cannot be read. Both components call it when they initialise.
    bool LoadFactoryInitPreset();
    const JuceCorvaneLib::PresetData& GetInitPreset() const { return mInitPreset; }

    bool mIsInitialized = false;

protected:
    template <std::size_t N>
    using IdTable = std::array<std::array<uint32_t, N>, kSlotCount>;

    IdTable<kReservedInternalCount> mReservedInternalIds;
    IdTable<kReservedVstCount> mReservedVstIds;
    IdTable<kReservedParamCount> mReservedParamIds;
    IdTable<kMidiControllerTargetCount> mMidiControllerTargetIds;
    InstrumentParamDescProxy mParamDescProxy;
    JuceCorvaneLib::PresetData mInitPreset;

private:
    // Publishes the forwarding of the slots as they are bound now.
    void PublishSlotForwarding();

    SlotMidiForwarding mSlotForwarding;

    template <std::size_t N>
    void ResolveTable(uint32_t inSlot, IdTable<N>& ioTable, const std::array<std::string, N>& inNames,
                      std::size_t inVacantIndex);
};

} // namespace Corvane::WrapperLib
