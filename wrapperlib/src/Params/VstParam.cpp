/*
 * Gives the host its view of a parameter: descriptive info, a normalised value, and conversions
 * between normalised values, plain values and text. Conversions go through a short-lived
 * HostValueFormat over the parameter's own items and mapping; continuous parameters use the
 * mapping, discrete ones treat the plain value as an item index. Values stored through
 * SetValueVirtual or setNormalized first pass through Stepped, so a discrete parameter rests on
 * one of its steps. The SDK's normalised value is what GetValue reads, and the cached value object
 * is refreshed from it on each call.
 */
#include "wrapperlib/src/Params/VstParam.h"

#include "wrapperlib/src/Params/ParamSteps.h"

#include "basictools/NumberText.h"
#include "basictools/Utf.h"

#include <utf8cpp/utf8.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Corvane::WrapperLib {

namespace {

constexpr std::size_t kMaxTextUnits = 127; // String128 keeps room for its terminator

// UTF-8 text into a zero-filled String128, cut at 127 UTF-16 units. Invalid sequences are
// replaced rather than refused: a title must always be shown.
void CopyToString128(std::string_view inText, Steinberg::Vst::String128 outText)
{
    // Clearing everything first supplies the terminator, since the copies below write at most 127
    // of the 128 units.
    std::memset(outText, 0, sizeof(Steinberg::Vst::String128));
    // A host lists every parameter's texts at each scan, and they are nearly always ASCII: those
    // need no decoding.
    const bool ascii = std::all_of(inText.begin(), inText.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
    {
        const std::size_t count = std::min(inText.size(), kMaxTextUnits);
        for (std::size_t i = 0; i < count; ++i)
            outText[i] = static_cast<Steinberg::Vst::TChar>(inText[i]);
        return;
    }
    std::string valid;
    // Repairing comes first because the checked utf8to16 conversion throws on invalid input.
    utf8::replace_invalid(inText.begin(), inText.end(), std::back_inserter(valid));
    std::u16string units;
    utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(units));
    const std::size_t count = std::min(units.size(), kMaxTextUnits);
    for (std::size_t i = 0; i < count; ++i)
        outText[i] = static_cast<Steinberg::Vst::TChar>(units[i]);
}

// The number of moves between items, not of items: 3 items give 2. Empty and single-item lists
// both give 0, which a VST3 host reads as continuous.
int32_t StepCount(std::size_t inItemCount)
{
    return inItemCount > 0 ? static_cast<int32_t>(inItemCount - 1) : 0;
}

// Digits after the point for a plain value: fewer as the value grows.
int DecimalsFor(double inPlain)
{
    // The sign is ignored, so 12.34 and -12.34 both get one decimal. The limits are tested on the
    // value before rounding.
    const double magnitude = std::fabs(inPlain);
    if (magnitude >= 100.0)
        return 0;
    if (magnitude >= 10.0)
        return 1;
    if (magnitude >= 1.0)
        return 2;
    return 3;
}

} // namespace

Steinberg::Vst::ParameterInfo MakeParameterInfo(uint32_t inId, std::string_view inName, std::string_view inUnits,
                                                uint32_t inFlags, std::size_t inItemCount, int32_t inUnitId,
                                                float inDefault)
{
    Steinberg::Vst::ParameterInfo info{};
    info.id = inId;
    SetParameterTitles(info, inName);
    CopyToString128(inUnits, info.units);
    // A host reads the default as a normalised value: a marker outside [0, 1] (the MIDI-CC
    // helpers' -1, "no value") shows as the nearest bound; the parameter keeps the marker.
    info.defaultNormalizedValue = std::isfinite(inDefault) ? std::clamp(inDefault, 0.0f, 1.0f) : 0.0f;
    info.stepCount = StepCount(inItemCount);
    info.flags = static_cast<Steinberg::int32>(inFlags);
    info.unitId = inUnitId;
    return info;
}

void SetParameterTitles(Steinberg::Vst::ParameterInfo& ioInfo, std::string_view inName)
{
    CopyToString128(inName, ioInfo.title);
    CopyToString128(inName, ioInfo.shortTitle);
}

VstParam::VstParam(uint32_t inId, bool inDiscrete, const std::string& inName, const std::string& inUnits,
                   uint32_t inFlags, const std::vector<std::string>& inItems, int32_t inUnitId,
                   const MappingTools::Mapping& inMapping, float inDefault)
    : Steinberg::Vst::Parameter(), BaseParameter(inId, inName, inDiscrete, inItems, inUnits, inDefault),
      mMapping(inMapping)
{
    // Done before the value is set, since this assignment replaces the whole info structure of the
    // SDK base.
    info = MakeParameterInfo(inId, inName, inUnits, inFlags, inItems.size(), inUnitId, inDefault);
    mValue.SetFloat(inDefault);
    // Resolves to this class's own override even during construction, so a discrete default is
    // moved to its nearest step.
    setNormalized(inDefault);
}

VstParam::~VstParam() = default;

ParamValue& VstParam::GetValue()
{
    // Overwrites the cached value object, so the returned reference shows the value at the time of
    // the latest call, not a snapshot.
    mValue.SetFloat(static_cast<float>(getNormalized()));
    return mValue;
}

void VstParam::SetValueVirtual(const ParamValue& inValue, uint32_t inReason)
{
    const float value = Stepped(inValue.GetFloat());
    // Writing the field directly skips the SDK setter, and with it both the clamping and the
    // notification of dependents.
    if (inReason == 0 || inReason == 1)
        valueNormalized = value;
    else
        setNormalized(value);
}

// Computes what a float value would become when stored, without storing it. Values of other kinds
// come back unchanged.
ParamValue VstParam::Admitted(const ParamValue& inValue) const
{
    return inValue.IsFloat() ? ParamValue(Stepped(inValue.GetFloat())) : inValue;
}

bool VstParam::setNormalized(Steinberg::Vst::ParamValue inNormalised)
{
    // Only discrete values are narrowed to float for stepping; continuous ones reach the SDK in
    // full double precision.
    return Steinberg::Vst::Parameter::setNormalized(
        mDiscrete ? static_cast<Steinberg::Vst::ParamValue>(Stepped(static_cast<float>(inNormalised))) : inNormalised);
}

float VstParam::Stepped(float inNormalised) const
{
    return mDiscrete ? ParamSteps::ToNearestStep(inNormalised, mItems.size()) : inNormalised;
}

void VstParam::SetName(const std::string& inName)
{
    // The name lives in two places: the base keeps the string and the SDK info keeps the host's
    // titles. Updating only one would leave them disagreeing.
    BaseParameter::SetName(inName);
    SetParameterTitles(info, inName);
}

Steinberg::Vst::ParamValue VstParam::toPlain(Steinberg::Vst::ParamValue inNormalised) const
{
    return Format().ToPlain(inNormalised);
}

Steinberg::Vst::ParamValue VstParam::toNormalized(Steinberg::Vst::ParamValue inPlain) const
{
    return Format().ToNormalized(inPlain);
}

void VstParam::toString(Steinberg::Vst::ParamValue inNormalised, Steinberg::Vst::String128 outText) const
{
    Format().ToString(inNormalised, outText);
}

bool VstParam::fromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalised) const
{
    return Format().FromString(inText, outNormalised);
}

Steinberg::Vst::ParamValue HostValueFormat::ToPlain(Steinberg::Vst::ParamValue inNormalised) const
{
    if (!mDiscrete)
        return mMapping.NormalizedToValue(static_cast<float>(inNormalised));

    // The nearest step, as a host that keeps only whole steps stores the value and as the
    // processor receives it (ParamSteps.h): not the SDK's equal-width bins, which name another
    // item than the one that plays for values between steps. Negative positions and NaN give the
    // first item.
    return static_cast<double>(ParamSteps::NearestStep(inNormalised, mItems.size()));
}

Steinberg::Vst::ParamValue HostValueFormat::ToNormalized(Steinberg::Vst::ParamValue inPlain) const
{
    if (!mDiscrete)
        return mMapping.ValueToNormalized(static_cast<float>(inPlain));

    const std::size_t count = mItems.size();
    // Also avoids a division by zero for one item and an unsigned wrap for an empty list.
    if (count <= 1)
        return 0.0;
    // The fraction is dropped, so with 3 items a plain value of 1.9 counts as index 1 and gives 1
    // / 2 = 0.5.
    return std::trunc(inPlain) / static_cast<double>(count - 1);
}

void HostValueFormat::ToString(Steinberg::Vst::ParamValue inNormalised, Steinberg::Vst::String128 outText) const
{
    std::memset(outText, 0, sizeof(Steinberg::Vst::String128));
    const double plain = ToPlain(inNormalised);
    if (!mDiscrete)
    {
        CopyToString128(numbertext::FixedText(plain, DecimalsFor(plain)), outText);
        return;
    }
    // The plain value of a discrete parameter is already a whole, non-negative step, so the cast
    // loses nothing.
    const std::size_t index = static_cast<std::size_t>(plain);
    // With an empty item list no index fits, and the text stays empty from the clearing above.
    if (index < mItems.size())
        CopyToString128(mItems[index], outText);
}

bool HostValueFormat::FromString(const Steinberg::Vst::TChar* inText, Steinberg::Vst::ParamValue& outNormalised) const
{
    if (inText == nullptr)
        return false;
    const std::string text = Utf16ToUtf8(reinterpret_cast<const char16_t*>(inText));

    if (!mDiscrete)
    {
        char* end = nullptr;
        const double number = numbertext::ReadDouble(text.c_str(), &end);
        // No characters consumed means the text does not start with a number; the output is then
        // left as it was.
        if (end == text.c_str())
            return false;
        outNormalised = ToNormalized(number);
        return true;
    }

    if (text.empty())
        return false;
    // Item texts are tried before numbers, so with items "10" and "20" the text "20" selects index
    // 1, not index 20. If two items share a text, the first wins.
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        if (mItems[i] == text)
        {
            outNormalised = ToNormalized(static_cast<double>(i));
            return true;
        }
    }
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it on success, so a stale ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // A number is a zero-based index: with 3 items, 0 to 2 are accepted and "2" gives 1.0. Text
    // after the digits is ignored.
    if (end == text.c_str() || errno == ERANGE || number < 0 || number > StepCount(mItems.size()))
        return false;
    outNormalised = ToNormalized(static_cast<double>(number));
    return true;
}

} // namespace Corvane::WrapperLib
