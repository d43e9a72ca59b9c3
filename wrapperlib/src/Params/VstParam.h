#pragma once

#include "wrapperlib/src/Params/BaseParameter.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <public.sdk/source/vst/vstparameters.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Corvane::WrapperLib {

// The host's view of a parameter with these items and this mapping: plain values and texts from
// normalised values and back. Holds references: it lives no longer than the call that makes it.
class HostValueFormat
{
public:
    HostValueFormat(bool inDiscrete, const std::vector<std::string>& inItems, const MappingTools::Mapping& inMapping)
        : mDiscrete(inDiscrete), mItems(inItems), mMapping(inMapping)
    {
    }

    // Discrete: the item of the nearest step (ParamSteps.h), where the description has
    // min(k - 1, trunc(k * n)); the two agree on every step and for lists of two items.
    Steinberg::Vst::ParamValue ToPlain(Steinberg::Vst::ParamValue inNormalised) const;
    Steinberg::Vst::ParamValue ToNormalized(Steinberg::Vst::ParamValue inPlain) const;
    void ToString(Steinberg::Vst::ParamValue inNormalised, Steinberg::Vst::String128 outText) const;
    bool FromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalised) const;

private:
    bool mDiscrete;
    const std::vector<std::string>& mItems;
    const MappingTools::Mapping& mMapping;
};

// What a host reads of a parameter: its id, titles (the name, cut to the SDK's 127 units), units,
// steps, default, flags and unit.
Steinberg::Vst::ParameterInfo MakeParameterInfo(uint32_t inId, std::string_view inName, std::string_view inUnits,
                                                uint32_t inFlags, std::size_t inItemCount, int32_t inUnitId,
                                                float inDefault);
void SetParameterTitles(Steinberg::Vst::ParameterInfo& ioInfo, std::string_view inName);

// A host-visible parameter: a parameter object that is at the same time the VST3 SDK
// parameter the host sees, with its title, units, step count, flags and text conversion.
class VstParam : public Steinberg::Vst::Parameter, public BaseParameter
{
public:
    VstParam(uint32_t inId, bool inDiscrete, const std::string& inName, const std::string& inUnits, uint32_t inFlags,
             const std::vector<std::string>& inItems, int32_t inUnitId, const MappingTools::Mapping& inMapping,
             float inDefault);
    ~VstParam() override;

    // The value field read back from the SDK's normalised value.
    ParamValue& GetValue() override;
    // Reasons 0 and 1 store the normalised value as is; other reasons go through setNormalized
    // (clamped to 0..1, dependents told of a change). Either way a stepped parameter keeps the
    // nearest step.
    void SetValueVirtual(const ParamValue& inValue, uint32_t inReason) override;
    ParamValue Admitted(const ParamValue& inValue) const override;
    // Also where the SDK's setParamNormalized stores a host's value.
    bool setNormalized(Steinberg::Vst::ParamValue inNormalised) override;
    void SetName(const std::string& inName) override;

    // As HostValueFormat converts.
    Steinberg::Vst::ParamValue toPlain(Steinberg::Vst::ParamValue inNormalised) const override;
    Steinberg::Vst::ParamValue toNormalized(Steinberg::Vst::ParamValue inPlain) const override;
    void toString(Steinberg::Vst::ParamValue inNormalised, Steinberg::Vst::String128 outText) const override;
    bool fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalised) const override;

    const MappingTools::Mapping& GetMapping() const { return mMapping; }

    OBJ_METHODS(VstParam, Steinberg::Vst::Parameter)

private:
    HostValueFormat Format() const { return HostValueFormat(mDiscrete, mItems, mMapping); }
    // A switched parameter takes only its steps, whoever sets it (controller, host, preset,
    // state): the value the processor plays (ParamSteps.h), so that the knob's position, its
    // read-out and the saved state say the same.
    float Stepped(float inNormalised) const;

    MappingTools::Mapping mMapping;
};

} // namespace Corvane::WrapperLib
