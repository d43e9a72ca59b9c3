#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/VstParam.h"

#include <pluginterfaces/vst/ivsteditcontroller.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Corvane::WrapperLib {

class InstrumentParamDesc;
struct ParamDescriptor;

// A MIDI controller helper as a parameter object: a hidden host parameter that only carries the
// last value of one controller on one channel. Its normalised value lives in the helpers' store,
// clamped to [0, 1] as the SDK's parameters keep theirs.
class MidiHelperParam : public BaseParameter
{
public:
    MidiHelperParam(uint32_t inId, const std::string& inName, const ParamDescriptor& inDescriptor,
                    double& ioNormalized);
    ~MidiHelperParam() override;

    ParamValue& GetValue() override;
    // Reasons 0 and 1 store the value as is, as VstParam does; others clamp it.
    void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) override;

private:
    double& mNormalized;
};

// The helpers of the main slot: 2,080 host parameters that are never shown. A host reads and
// sets them by id through the store's values and the helpers' shared descriptor; a parameter
// object is made for a helper only when the controller's own code asks for one (listeners, MIDI
// routing), so that a host's scan sets up none of them. They take one contiguous range of ids,
// as the contents loader lays them out.
class MidiHelperParams
{
public:
    void Clear();
    // The helpers of the table's helper block, from id inFirstId on.
    void Bind(uint32_t inFirstId, const InstrumentParamDesc& inTable);

    std::size_t GetCount() const { return mNormalized.size(); }
    uint32_t GetFirstId() const { return mFirstId; }
    bool Contains(uint32_t inId) const { return inId >= mFirstId && inId - mFirstId < mNormalized.size(); }

    // The id must be a helper's (Contains).
    double GetNormalized(uint32_t inId) const { return mNormalized[inId - mFirstId]; }
    // Nothing for an id outside the helpers, as before they are bound.
    void SetNormalized(uint32_t inId, double inValue);
    Steinberg::Vst::ParameterInfo GetInfo(uint32_t inId) const;
    HostValueFormat Format() const;

    // The helper's parameter object, made at its first use; null for an id outside the helpers.
    MidiHelperParam* Find(uint32_t inId);
    // The objects made so far: the other helpers have no listeners to tell.
    template <typename Visit>
    void ForEach(Visit&& inVisit) const
    {
        for (const auto& helper : mObjects)
            if (helper)
                inVisit(*helper);
    }

private:
    const ParamDescriptor& Descriptor() const;

    uint32_t mFirstId = 0;
    const InstrumentParamDesc* mTable = nullptr;
    std::vector<double> mNormalized; // sized once by Bind: the objects refer to their entries
    std::vector<std::unique_ptr<MidiHelperParam>> mObjects;
};

} // namespace Corvane::WrapperLib
