/*
 * Turns a tag such as "X(2)" into a shared curve and converts between knob positions and parameter
 * values through it. A Mapping asks CreatePotardMapping for its curve at construction; that
 * function looks the tag up in the cache and, on a miss, builds the curve and stores it.
 * Afterwards the Mapping sends a position through the curve's Forward and scales the result into
 * its range, or unscales a value and sends it through Inverse. Curves do not change once built, so
 * the lock covers only the cache and conversions run without it.
 */
#include "basictools/math/mapping/PotardMappingUtils.h"

#include "basictools/NumberText.h"

#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Corvane {
namespace MappingTools {

namespace {

// The 21 entries lie 0.05 apart in knob position, so position 0.5 gives 1524. They must rise
// strictly, because the inverse divides by the difference of two neighbours. The curve keeps a
// pointer to the array, not a copy.
constexpr float kEnveloppeTimeTable[] = {11.f,   22.f,   53.f,   98.f,    153.f,   231.f,   334.f,
                                         488.f,  713.f,  1038.f, 1524.f,  1992.f,  3129.f,  3700.f,
                                         6017.f, 7900.f, 11931.f, 15200.f, 21340.f, 27435.f, 40000.f};

constexpr float kMixerTimeTable[] = {0.f, 57.f, 170.f, 348.f, 779.f, 1557.f, 3720.f, 11584.f, 22395.f, 40525.f};

template <std::size_t N>
constexpr int TableSize(const float (&)[N])
{
    return static_cast<int>(N);
}

// Infinities pass through unchanged. NaN arises, for example, when an order too large for std::exp
// makes k 0 and the curve multiplies infinity by it.
float NotNaN(float inValue)
{
    return std::isnan(inValue) ? 0.f : inValue;
}

// Smallest position in 0 to 1 whose curve value reaches inValue, for a rising curve.
template <class Curve>
float InvertRising(const Curve& inCurve, float inValue)
{
    if (std::isnan(inValue) || inValue <= inCurve.Forward(0.f))
        return 0.f;
    if (inValue >= inCurve.Forward(1.f))
        return 1.f;
    float low = 0.f;  // Forward(low) < inValue
    float high = 1.f; // Forward(high) >= inValue
    // The bracket halves until low and high are neighbouring floats; the midpoint then rounds onto
    // one of them, which ends the loop.
    for (;;)
    {
        const float middle = low + (high - low) * 0.5f;
        if (middle <= low || middle >= high)
            break;
        if (inCurve.Forward(middle) < inValue)
            low = middle;
        else
            high = middle;
    }
    // The neighbour whose curve value is nearer wins, high on a tie, so the result's curve value
    // can fall just short of inValue.
    return (inValue - inCurve.Forward(low) < inCurve.Forward(high) - inValue) ? low : high;
}

const std::string kNotWellFormedTail =
    " - Expected: Type(Order,Center), where order is a float and type can be X,InvX,Exp,BipolarExp,BipolarX";

// Reads a number the way std::stof does; refuses NaN and infinities, which no curve can use.
bool ReadFloat(const std::string& inText, float& outValue)
{
    try
    {
        outValue = numbertext::StringToFloat(inText);
    }
    catch (const std::exception&)
    {
        return false;
    }
    // A NaN or infinity is already stored in outValue when it is refused, so the output means
    // nothing after a false return.
    return std::isfinite(outValue);
}

struct SCurveCache
{
    std::mutex mMutex;
    // The map owns each curve through a pointer, so addresses already handed out stay valid while
    // entries are added.
    std::map<std::string, std::unique_ptr<IPotardMapping>> mCurves;
};

// One cache per module that links this code.
SCurveCache& GetCurveCache()
{
    // Built on the first call, so even a Mapping constructed during static initialisation finds
    // the cache ready.
    static SCurveCache cache;
    return cache;
}

} // namespace

float PotAMapping::Forward(float inPosition) const
{
    const float x = ClampUnit(inPosition);
    // Nested form without a constant term: position 0 gives exactly 0, and the coefficients add up
    // to about 1 at the other end.
    return x * (0.054930616f + x * (-0.1339677f + x * (1.5810138f + x * (-2.4292266f + 1.92725f * x))));
}

float PotAMapping::Inverse(float inValue) const
{
    return InvertRising(*this, inValue);
}

float TablePotardMapping::Forward(float inPosition) const
{
    // Written so that NaN takes the first branch and never indexes the table.
    if (!(inPosition >= 0.f))
        return mTable[0];
    if (inPosition >= 1.f)
        return mTable[mSize - 1];
    // With the ten mixer entries, position 0.5 scales to 4.5: halfway between 779 and 1557, which
    // is 1168.
    const float scaled = inPosition * static_cast<float>(mSize - 1);
    // The cap keeps index + 1 within the table, which therefore needs at least two entries.
    const int index = std::min(static_cast<int>(scaled), mSize - 2);
    const float fraction = scaled - static_cast<float>(index);
    return (1.f - fraction) * mTable[index] + fraction * mTable[index + 1];
}

float TablePotardMapping::Inverse(float inValue) const
{
    // The negated test also catches NaN.
    if (!(inValue > mTable[0]))
        return 0.f;
    if (inValue >= mTable[mSize - 1])
        return 1.f;
    int index = 0;
    // Finds the segment that holds the value; one equal to an entry starts the segment at that
    // entry. For 1168 in the mixer table the index stops at 4, the fraction is 389 / 778 = 0.5,
    // and the position is 4.5 / 9 = 0.5.
    while (index < mSize - 2 && inValue >= mTable[index + 1])
        ++index;
    const float fraction = (inValue - mTable[index]) / (mTable[index + 1] - mTable[index]);
    return ClampUnit((static_cast<float>(index) + fraction) / static_cast<float>(mSize - 1));
}

EnveloppeTimeMapping::EnveloppeTimeMapping(std::string inName)
    : TablePotardMapping(std::move(inName), kEnveloppeTimeTable, TableSize(kEnveloppeTimeTable))
{
}

MixerTimeMapping::MixerTimeMapping(std::string inName)
    : TablePotardMapping(std::move(inName), kMixerTimeTable, TableSize(kMixerTimeTable))
{
}

// Converts the level to an amplitude, then picks one of six straight lines in log10(amplitude).
// The lines meet at their limits, so the needle does not jump; change one and its neighbours must
// follow. Level 0.25 is -15 dB, its logarithm is -0.75, the needle stands at 0.625 and the result
// is 0.375. Levels above 1 are accepted: -60 dB gives about 0.95, and 1 is reached near -70 dB.
float VuMeterMapping::Inverse(float inValue) const
{
    if (std::isnan(inValue) || inValue <= 0.f)
        return 0.f;
    const float amplitude = std::pow(10.f, -60.f * inValue / 20.f);
    const float logAmplitude = std::log10(amplitude);
    float needle = 0.f;
    if (amplitude > 0.1f)
        needle = 0.5f * logAmplitude + 1.0f;
    else if (amplitude > 0.031622775f)
        needle = 0.4f * logAmplitude + 0.9f;
    else if (amplitude > 0.01f)
        needle = 0.3f * logAmplitude + 0.75f;
    else if (amplitude > 0.0031622776f)
        needle = 0.15f * logAmplitude + 0.45f;
    else if (amplitude > 0.001f)
        needle = 0.05f * logAmplitude + 0.2f;
    else if (amplitude > 0.00031622776f)
        needle = 0.1f * logAmplitude + 0.35f;
    return 1.f - needle;
}

float ExponentialPotardMapping::Forward(float inPosition) const
{
    const float x = ClampUnit(inPosition);
    if (mOrder == 0.f)
        return x;
    // Scaling by k makes the curve end at 1. With order 2, position 0.5 gives (e - 1) / (e^2 - 1),
    // about 0.269. A negative order works too, since k then is negative as well.
    return NotNaN((std::exp(mOrder * x) - 1.f) * mK);
}

float ExponentialPotardMapping::Inverse(float inValue) const
{
    const float y = ClampUnit(inValue);
    if (mOrder == 0.f)
        return y;
    return ClampUnit(std::log(y / mK + 1.f) / mOrder);
}

// Each half is the exponential curve at half size, running outwards from the centre. With order 2,
// position 0.75 gives 0.5 + 0.5 * 0.269, about 0.634, and 0.25 gives the mirror value, about
// 0.366.
float BipolarExpPotardMapping::Forward(float inPosition) const
{
    const float x = ClampUnit(inPosition);
    if (mOrder == 0.f)
        return x;
    if (x <= 0.5f)
        return NotNaN(0.5f * (1.f - (std::exp((1.f - 2.f * x) * mOrder) - 1.f) * mK));
    return NotNaN(0.5f + 0.5f * (std::exp((2.f * x - 1.f) * mOrder) - 1.f) * mK);
}

float BipolarExpPotardMapping::Inverse(float inValue) const
{
    const float y = ClampUnit(inValue);
    if (mOrder == 0.f)
        return y;
    if (y <= 0.5f)
        return ClampUnit(0.5f * (1.f - std::log((1.f - 2.f * y) / mK + 1.f) / mOrder));
    return ClampUnit(0.5f + 0.5f * std::log((2.f * y - 1.f) / mK + 1.f) / mOrder);
}

float BipolarPolynomialPotardMapping::Forward(float inPosition) const
{
    const float b = 2.f * ClampUnit(inPosition) - 1.f;
    if (mOrder != std::trunc(mOrder))
    {
        // A fractional power of a negative number has no real value: mirror the upper half.
        return 0.5f + 0.5f * std::copysign(std::pow(std::fabs(b), mOrder), b);
    }
    // An even power loses the sign of b, so it is put back for the lower half; an odd power keeps
    // it. At position 0.25 b is -0.5: order 2 gives 0.5 - 0.125 = 0.375, order 3 gives 0.4375.
    const bool oddOrder = std::fmod(mOrder, 2.f) != 0.f;
    const float sign = (oddOrder || !std::signbit(b)) ? 1.f : -1.f;
    return NotNaN(0.5f + 0.5f * sign * std::pow(b, mOrder));
}

float BipolarPolynomialPotardMapping::Inverse(float inValue) const
{
    const float y = ClampUnit(inValue);
    if (y > 0.5f)
        return ClampUnit(0.5f + 0.5f * std::pow(2.f * y - 1.f, 1.f / mOrder));
    return ClampUnit(0.5f - 0.5f * std::pow(1.f - 2.f * y, 1.f / mOrder));
}

// With order 2 and centre 0.25, position 0.125 gives 0.25 * 0.5^2 = 0.0625. Position 0.625 lies
// halfway through the upper part and gives 0.25 + 0.75 * (1 - 0.5^2) = 0.8125. The test for a
// centre above 0 also keeps the first formula from dividing by zero.
float BipolarVariableCenterInvPowPotardMapping::Forward(float inPosition) const
{
    const float x = ClampUnit(inPosition);
    // A centre of 0 or 1 leaves only one of the two halves.
    if (x <= mCenter && mCenter > 0.f)
        return NotNaN(mCenter * std::pow(x / mCenter, mOrder));
    if (mCenter >= 1.f)
        return x;
    return NotNaN(mCenter + (1.f - mCenter) * (1.f - std::pow(1.f - (x - mCenter) / (1.f - mCenter), mOrder)));
}

float BipolarVariableCenterInvPowPotardMapping::Inverse(float inValue) const
{
    const float y = ClampUnit(inValue);
    if (y <= mCenter && mCenter > 0.f)
        return ClampUnit(NotNaN(mCenter * InvPow(y / mCenter)));
    if (mCenter >= 1.f)
        return y;
    // Undoes the upper half: with order 2 and centre 0.25, 0.8125 leaves 1 - 0.75 = 0.25, whose
    // root 0.5 leads back to position 0.625.
    return ClampUnit(NotNaN(mCenter + (1.f - mCenter) * (1.f - InvPow(1.f - (y - mCenter) / (1.f - mCenter)))));
}

void ParseMappingTag(const std::string& inTag, float& outOrder, float& outCenter)
{
    const std::size_t open = inTag.rfind('(');
    if (open == std::string::npos)
    {
        outOrder = 1.f;
        outCenter = 0.5f;
        return;
    }

    // The inner text ends before the tag's last character, whatever that character is.
    bool wellFormed = inTag.size() >= open + 2;
    // At least one character must follow the bracket; for "X(" the length computed below would
    // wrap around. "X(2,0.3)" yields the inner text "2,0.3", hence order 2 and centre 0.3.
    if (wellFormed)
    {
        const std::string inner = inTag.substr(open + 1, inTag.size() - open - 2);
        const std::size_t comma = inner.rfind(',');
        if (comma != std::string::npos)
        {
            wellFormed = ReadFloat(inner.substr(0, comma), outOrder) && ReadFloat(inner.substr(comma + 1), outCenter);
        }
        else
        {
            wellFormed = ReadFloat(inner, outOrder);
            outCenter = 0.5f;
        }
    }
    // The outputs may already be partly overwritten when this throws.
    if (!wellFormed)
        throw CException("Not well formed mapping tag " + inTag + kNotWellFormedTail, __FILE__, __LINE__);
}

IPotardMapping* CreatePotardMapping(const std::string& inTag)
{
    SCurveCache& cache = GetCurveCache();
    // Held from lookup to insertion, so two threads asking for the same new tag get the same
    // curve. A throw on the way releases it and leaves the cache as it was.
    std::lock_guard<std::mutex> lock(cache.mMutex);
    // The key is the whole tag text: "X(2)" and "X(2.0)" become two separate curves.
    const auto found = cache.mCurves.find(inTag);
    if (found != cache.mCurves.end())
        return found->second.get();

    const std::size_t open = inTag.rfind('(');
    // The four types tested first take no numbers, so whatever follows their bracket is not parsed
    // and cannot throw.
    const std::string type = open == std::string::npos ? inTag : inTag.substr(0, open);

    std::unique_ptr<IPotardMapping> curve;
    if (type == "PotA")
        curve = std::make_unique<PotAMapping>(inTag);
    else if (type == "EnveloppeTime")
        curve = std::make_unique<EnveloppeTimeMapping>(inTag);
    else if (type == "MixerTime")
        curve = std::make_unique<MixerTimeMapping>(inTag);
    else if (type == "VuMeter")
        curve = std::make_unique<VuMeterMapping>(inTag);
    else
    {
        float order = 1.f;
        float center = 0.5f;
        // Parsed before the type is checked, so an unknown type with malformed numbers is reported
        // as malformed.
        ParseMappingTag(inTag, order, center);
        if (type == "linear")
            curve = std::make_unique<LinearPotardMapping>(inTag);
        else if (type == "X")
            curve = std::make_unique<PolynomialPotardMapping>(inTag, order);
        else if (type == "InvX")
            curve = std::make_unique<InvPolynomialPotardMapping>(inTag, order);
        else if (type == "Exp")
            curve = std::make_unique<ExponentialPotardMapping>(inTag, order);
        else if (type == "BipolarExp")
            curve = std::make_unique<BipolarExpPotardMapping>(inTag, order);
        else if (type == "BipolarX")
            curve = std::make_unique<BipolarPolynomialPotardMapping>(inTag, order);
        else if (type == "BipolarVariableCenterInvPow")
            curve = std::make_unique<BipolarVariableCenterInvPowPotardMapping>(inTag, order, center);
        else
            throw CException("Potard Mapping not found " + inTag, __FILE__, __LINE__);
    }

    // Taken before the move, which leaves curve empty.
    IPotardMapping* result = curve.get();
    cache.mCurves.emplace(inTag, std::move(curve));
    return result;
}

// Constructing a Mapping takes the cache's lock and may build a curve; copying one just copies the
// pointer.
Mapping::Mapping() : mCurve(CreatePotardMapping("linear")) {}

Mapping::Mapping(const std::string& inTag, std::int32_t inPrecision, float inMin, float inMax)
    : mMin(inMin),
      mMax(inMax),
      mPrecision(inPrecision),
      mPrecisionFinetune(inPrecision),
      mCurve(CreatePotardMapping(inTag))
{
}

float Mapping::ValueToNormalized(float inValue) const
{
    // The values the knob can reach: mMin to mMax for curves that run from 0 to 1, and the
    // scaled table ends for the time curves, whose values are milliseconds.
    const float atStart = NormalizedToValue(0.f);
    const float atEnd = NormalizedToValue(1.f);
    const float low = std::min(atStart, atEnd);
    const float high = std::max(atStart, atEnd);
    const float value = std::isnan(inValue) ? atStart : std::min(std::max(inValue, low), high);

    float curveValue = value;
    // An empty range would divide by zero, so it maps to curve value 0. For "X(2)" over 20 to 120,
    // the value 45 gives 0.25, which the curve inverts to position 0.5.
    if (!mCurve->IsDirect())
        curveValue = (mMax == mMin) ? 0.f : (value - mMin) / (mMax - mMin);
    const float position = mCurve->Inverse(curveValue);
    // Not every curve limits the result of its Inverse, so the position is bounded here.
    return std::isnan(position) ? 0.f : std::min(std::max(position, 0.f), 1.f);
}

float Mapping::NormalizedToValue(float inPosition) const
{
    const float position = std::isnan(inPosition) ? 0.f : std::min(std::max(inPosition, 0.f), 1.f);
    const float curveValue = mCurve->Forward(position);
    if (mCurve->IsDirect())
        return curveValue;
    // The curve value may exceed 1: a time curve returns milliseconds, and the range then acts as
    // offset and factor.
    return mMin + curveValue * (mMax - mMin);
}

} // namespace MappingTools
} // namespace Corvane
