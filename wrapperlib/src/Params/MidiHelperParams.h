#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib {

struct ParamDescriptor;

// A MIDI controller helper: a hidden host parameter that only carries the last value of one
// controller on one channel. Its normalised value is clamped to [0, 1] as the SDK's parameters
// keep theirs; its descriptor gives the rest of what a host reads.
class MidiHelperParam : public BaseParameter
{
public:
    MidiHelperParam(uint32_t inId, const ParamDescriptor& inDescriptor);
    ~MidiHelperParam() override;

    ParamValue& GetValue() override;
    // Reasons 0 and 1 store the value as is, as VstParam does; others clamp it.
    void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) override;

    double GetNormalized() const { return mNormalized; }
    void SetNormalized(double inValue);
    Steinberg::Vst::ParameterInfo GetInfo() const;
    HostValueFormat Format() const;

private:
    const ParamDescriptor& mDescriptor; // descriptor tables never move once bound
    double mNormalized = 0.0;
};

// The helpers of the main slot: 2,080 host parameters that are never shown, kept apart from the
// SDK's parameter objects (about 1 KB each), which a host's scan would otherwise set up by the
// thousand. They take one contiguous range of ids, as the contents loader lays them out.
class MidiHelperParams
{
public:
    void Clear();
    // Ids must follow each other.
    void Add(uint32_t inId, const ParamDescriptor& inDescriptor);
    void Reserve(std::size_t inCount) { mHelpers.reserve(inCount); }

    std::size_t GetCount() const { return mHelpers.size(); }
    uint32_t GetFirstId() const { return mFirstId; }
    // Null for an id outside the helpers.
    MidiHelperParam* Find(uint32_t inId) const;
    template <typename Visit>
    void ForEach(Visit&& inVisit) const
    {
        for (const auto& helper : mHelpers)
            inVisit(*helper);
    }

private:
    uint32_t mFirstId = 0;
    std::vector<std::unique_ptr<MidiHelperParam>> mHelpers;
};

} // namespace Corvane::WrapperLib
