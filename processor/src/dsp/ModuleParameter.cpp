/*
 * Holds one value in two forms and converts between them only when the stale form is read. A
 * setter stores its own form and marks the other stale; the matching getter converts once and puts
 * both in sync. Every conversion goes through ToNormalized and ToPlain, which pick step
 * arithmetic, the stored mapping or a plain pass-through by kind. Choosing a new mapping restarts
 * the value at the range minimum.
 */
#include "processor/src/dsp/ModuleParameter.h"

#include "basictools/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Corvane {
namespace dsp {

namespace {


struct SMappedKind
{
    ModuleParameter::Kind mKind;
    const char* mTypeName;
    int mNumbers; // how many of order and centre the tag carries
};

// Kinds absent from this table get an empty tag. mNumbers must match the format chosen in
// MappingTag.
constexpr SMappedKind kMappedKinds[] = {
    {ModuleParameter::kLinear, "linear", 0},
    {ModuleParameter::kX, "X", 1},
    {ModuleParameter::kInvX, "InvX", 1},
    {ModuleParameter::kExp, "Exp", 1},
    {ModuleParameter::kBipolarExp, "BipolarExp", 1},
    {ModuleParameter::kBipolarX, "BipolarX", 1},
    {ModuleParameter::kBipolarVariableCenterInvPow, "BipolarVariableCenterInvPow", 2},
    {ModuleParameter::kPotA, "PotA", 0},
    {ModuleParameter::kEnveloppeTime, "EnveloppeTime", 0},
    {ModuleParameter::kMixerTime, "MixerTime", 0},
};

bool IsMapped(ModuleParameter::Kind inKind)
{
    // Relies on the enum order: kNone and kStepped lie below the range, and a new mapped kind must
    // sit between its two ends.
    return inKind >= ModuleParameter::kLinear && inKind <= ModuleParameter::kCustomMapping;
}

} // namespace

ModuleParameter::ModuleParameter() = default;

ModuleParameter::ModuleParameter(std::string inName) : ModuleParameter()
{
    mName = std::move(inName);
}

ModuleParameter::ModuleParameter(std::string inName, uint32_t inStepCount) : ModuleParameter(std::move(inName))
{
    SetSteps(inStepCount);
}

ModuleParameter::ModuleParameter(std::string inName, Kind inKind, float inMin, float inMax, float inOrder,
                                 float inCentre)
    : ModuleParameter(std::move(inName))
{
    SetMapping(inKind, inMin, inMax, inOrder, inCentre);
}

std::string ModuleParameter::MappingTag(Kind inKind, float inOrder, float inCentre)
{
    for (const SMappedKind& mapped : kMappedKinds)
    {
        if (mapped.mKind != inKind)
            continue;
        // 6 significant digits, no trailing zeros, as the mapping reader reads them.
        if (mapped.mNumbers == 1)
            return numbertext::Printed("%s(%g)", mapped.mTypeName, static_cast<double>(inOrder));
        if (mapped.mNumbers == 2)
            return numbertext::Printed("%s(%g,%g)", mapped.mTypeName, static_cast<double>(inOrder),
                                       static_cast<double>(inCentre));
        return mapped.mTypeName;
    }
    return std::string();
}

void ModuleParameter::SetMapping(Kind inKind, float inMin, float inMax, float inOrder, float inCentre)
{
    const std::string tag = MappingTag(inKind, inOrder, inCentre);
    // Built before anything changes, so an unreadable curve leaves the parameter as it was.
    if (!tag.empty())
        mMapping = MappingTools::Mapping(tag, -1, inMin, inMax);
    // For a kind without a tag the earlier mapping object stays, and only the kind, range and
    // value change.
    mKind = inKind;
    mMin = inMin;
    mMax = inMax;
    mPlainValue = inMin;
    mNormalizedValue = 0.f;
    mState = kInSync;
}

void ModuleParameter::SetMappingFrom(const MappingTools::Mapping& inMapping)
{
    mKind = kCustomMapping;
    mMapping = inMapping;
    mMin = inMapping.GetMin();
    mMax = inMapping.GetMax();
    mPlainValue = mMin;
    mNormalizedValue = 0.f;
    mState = kInSync;
}

void ModuleParameter::SetSteps(uint32_t inStepCount)
{
    // The range ends at the last step index, so 3 steps give a maximum of 2. A count of 0 gives
    // -1, for which both conversions return 0.
    mKind = kStepped;
    mMax = static_cast<float>(inStepCount) - 1.f;
}

void ModuleParameter::SetNormalizedValue(float inValue)
{
    // Stored as given, without clamping.
    mNormalizedValue = inValue;
    mState = kPlainStale;
}

void ModuleParameter::SetPlainValue(float inValue)
{
    mPlainValue = inValue;
    mState = kNormalizedStale;
}

float ModuleParameter::GetNormalizedValue()
{
    // The form that was set is never rewritten by a read: with 3 steps, setting 0.4 reads as plain
    // 1, yet the normalised value stays 0.4.
    if (mState == kNormalizedStale)
    {
        mNormalizedValue = ToNormalized(mPlainValue);
        mState = kInSync;
    }
    return mNormalizedValue;
}

float ModuleParameter::GetPlainValue()
{
    if (mState == kPlainStale)
    {
        mPlainValue = ToPlain(mNormalizedValue);
        mState = kInSync;
    }
    return mPlainValue;
}

float ModuleParameter::ToNormalized(float inPlain) const
{
    // Spreads the step indexes evenly from 0 to 1; a single step would divide by zero, hence the
    // test.
    if (mKind == kStepped)
        return mMax > 0.f ? inPlain / mMax : 0.f;
    if (IsMapped(mKind))
        return mMapping.ValueToNormalized(inPlain);
    return inPlain;
}

float ModuleParameter::ToPlain(float inNormalized) const
{
    if (mKind == kStepped)
    {
        // [0, 1/n) is step 0 ... [(n-1)/n, 1] is step n-1; outside values land on the ends.
        if (!(inNormalized > 0.f))
            return 0.f;
        // With 3 steps, 0.5 gives floor(1.5) = 1, while 1 gives 3 and is capped at step 2.
        return std::min(std::floor(inNormalized * (mMax + 1.f)), std::max(mMax, 0.f));
    }
    if (IsMapped(mKind))
        return mMapping.NormalizedToValue(inNormalized);
    return inNormalized;
}

float ModuleParameter::GetModulatedNormalizedValue(float inOffset)
{
    // The offset is added to a copy, so successive calls don't accumulate.
    return std::clamp(GetNormalizedValue() + inOffset, 0.f, 1.f);
}

float ModuleParameter::GetModulatedPlainValue(float inOffset)
{
    // Converts directly instead of through the setters, which would overwrite the unmodulated
    // value.
    return ToPlain(GetModulatedNormalizedValue(inOffset));
}

} // namespace dsp
} // namespace Corvane
