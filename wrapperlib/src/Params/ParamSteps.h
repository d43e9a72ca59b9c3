#pragma once

// Stepped parameters. A host-visible parameter with n item names is stepped for a VST3 host, with
// n - 1 steps; step k is the normalised value k / (n - 1). A host may keep only whole
// steps of such a parameter: it stores plain = round(normalised * steps) and gives back
// plain / steps. A value between two steps (host automation, a MIDI controller, an older state)
// therefore means its nearest step, half way going up as round() does: the text the host sees
// (VstParam) and the value the processor receives (ProcessDataManager, PlugInsManager) both use
// it, so the sound is the same before and after a host has stored the value.

#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Corvane {
namespace WrapperLib {
namespace ParamSteps {

// Items of a list whose values are steps: lists of one item (step count 0) are continuous for a
// host, and parameters without items have no steps.
inline bool HasSteps(std::size_t inItemCount) { return inItemCount >= 2; }

// Index of the step nearest to a normalised value: values below 0 (and NaN) give the first
// step, values above 1 the last one; 0 without steps.
inline std::size_t NearestStep(double inNormalised, std::size_t inItemCount)
{
    if (!HasSteps(inItemCount) || !(inNormalised > 0.0))
        return 0;
    const double steps = static_cast<double>(inItemCount - 1);
    if (inNormalised >= 1.0)
        return inItemCount - 1;
    const double nearest = std::floor(inNormalised * steps + 0.5);
    return nearest >= steps ? inItemCount - 1 : static_cast<std::size_t>(nearest);
}

// The normalised value of step k, computed as "default_item" computes a default (k / (n - 1)
// in single precision), so that a default given as an item is exactly a step.
inline float StepValue(std::size_t inIndex, std::size_t inItemCount)
{
    if (!HasSteps(inItemCount))
        return 0.0f;
    return static_cast<float>(inIndex) / static_cast<float>(inItemCount - 1);
}

// The value a stepped parameter plays: its nearest step. Values of lists without steps, and
// values that are not numbers (the processor reports those), pass unchanged.
inline float ToNearestStep(float inNormalised, std::size_t inItemCount)
{
    if (!HasSteps(inItemCount) || std::isnan(inNormalised))
        return inNormalised;
    return StepValue(NearestStep(inNormalised, inItemCount), inItemCount);
}

// The item count whose steps a processor value of this parameter keeps: the items of a
// host-visible float parameter with steps, else 0 (values pass unchanged).
inline std::size_t ProcessorStepItems(std::uint32_t inLocalOrGlobalId, const ParamDescriptor& inDescriptor)
{
    if (InternalParamIds::IsInternalParam(inLocalOrGlobalId) || !inDescriptor.mData.IsFloat() ||
        !inDescriptor.mIsDiscrete || !HasSteps(inDescriptor.mItems.size()))
        return 0;
    return inDescriptor.mItems.size();
}

} // namespace ParamSteps
} // namespace WrapperLib
} // namespace Corvane
