#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <cstdint>
#include <string>

namespace Corvane {
namespace dsp {

// A module parameter kept both as a normalised value (0 to 1) and as a plain value; the stale
// one of the two is recomputed on read, through a step count or a knob-to-value mapping.
class ModuleParameter
{
public:
    enum Kind : uint32_t
    {
        kNone = 0,
        kStepped = 1,
        kLinear = 2,
        kX = 3,
        kInvX = 4,
        kExp = 5,
        kBipolarExp = 6,
        kBipolarX = 7,
        kBipolarVariableCenterInvPow = 8,
        kPotA = 9,
        kEnveloppeTime = 10,
        kMixerTime = 11,
        kCustomMapping = 12
    };

    ModuleParameter();
    explicit ModuleParameter(std::string inName);
    ModuleParameter(std::string inName, uint32_t inStepCount);
    ModuleParameter(std::string inName, Kind inKind, float inMin, float inMax, float inOrder, float inCentre);

    // Throws what the mapping throws for an unreadable curve.
    void SetMapping(Kind inKind, float inMin, float inMax, float inOrder, float inCentre);
    void SetMappingFrom(const MappingTools::Mapping& inMapping);
    void SetSteps(uint32_t inStepCount);

    void SetNormalizedValue(float inValue);
    void SetPlainValue(float inValue);
    float GetNormalizedValue();
    float GetPlainValue();
    float ToNormalized(float inPlain) const;
    float ToPlain(float inNormalized) const;
    float GetModulatedNormalizedValue(float inOffset);
    float GetModulatedPlainValue(float inOffset);

    bool IsStepped() const { return mKind == kStepped; }
    Kind GetKind() const { return mKind; }
    float GetMin() const { return mMin; }
    float GetMax() const { return mMax; }
    const std::string& GetName() const { return mName; }

    // The mapping tag SetMapping builds for a mapped kind; empty for kinds without one.
    static std::string MappingTag(Kind inKind, float inOrder, float inCentre);

private:
    enum State : uint32_t
    {
        kInSync = 0,
        kPlainStale = 1,
        kNormalizedStale = 2
    };

    std::string mName;
    Kind mKind = kNone;
    float mMin = 0.f;
    float mMax = 1.f;
    MappingTools::Mapping mMapping;
    float mNormalizedValue = 0.f;
    float mPlainValue = 0.f;
    uint32_t mState = kInSync;
};

} // namespace dsp
} // namespace Corvane
