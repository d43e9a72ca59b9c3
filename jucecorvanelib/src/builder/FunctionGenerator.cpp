/*
 * Drives a parameter along a periodic shape from a JUCE timer. Create reads and checks the
 * attributes, and the constructor derives the number of steps per period and starts the timer.
 * Each tick then computes the value for the current step, or restarts the period, and sends the
 * result to the first parameter. An optional second parameter sets the period and is read again on
 * every tick.
 */
#include "jucecorvanelib/src/builder/FunctionGenerator.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/FunctionGenerator";
constexpr float kTwoPi = 6.2831855f;

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// Counts whole increments only: 100 over 30 gives 3. The increment must not be zero.
int StepsIn(int inFunctionTime, int inIncrementTime)
{
    return static_cast<int>(std::floor(static_cast<double>(inFunctionTime) / static_cast<double>(inIncrementTime)));
}

} // namespace

// The match is exact, including case; any other text throws.
FunctionGenerator::FunctionType FunctionGenerator::GetFunctionType(const std::string& inText)
{
    static const std::pair<const char*, FunctionType> kNames[] = {
        {"square", kSquare}, {"linear", kLinear},     {"exponential", kExponential}, {"sine", kSine},
        {"cosine", kCosine}, {"random", kRandom},     {"pure-sine", kPureSine},      {"pure-cosine", kPureCosine}};
    for (const auto& [name, type] : kNames)
        if (inText == name)
            return type;
    throw CException("Invalid function type : " + inText, kUnit, __LINE__);
}

FunctionGenerator::FunctionGeneratorAttributes FunctionGenerator::GetFunctionGeneratorAttributes(const XmlNode* inNode)
{
    FunctionGeneratorAttributes attributes;
    attributes.incrementTime = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "increment-time"));
    attributes.functionTime = xml_tools::LeadingInt(xml_tools::GetRequiredAttribute(inNode, "function-time"));
    // A period holds at least two increments; no increment at all would divide by zero.
    const std::string element(inNode->name(), inNode->name_size());
    // Integer halving sets the limit: function-time 100 or 101 allows increments up to 49, and a
    // function-time below 4 allows none.
    if (attributes.incrementTime <= 0 || attributes.incrementTime >= attributes.functionTime / 2)
        throw CException("Invalid increment time for this action: " + element + " attribute increment-time " +
                             std::to_string(attributes.incrementTime) + " must lie above 0 and below half of function-time " +
                             std::to_string(attributes.functionTime),
                         kUnit, __LINE__);
    attributes.type = GetFunctionType(xml_tools::GetRequiredAttributeValue(inNode, "function-type"));
    if (const XmlAttribute* reverse = xml_tools::FindAttribute(inNode, "reverse"))
        attributes.reverse = xml_tools::StringToBool(GetAttributeText(reverse), element, "reverse");
    if (const XmlAttribute* maxTime = xml_tools::FindAttribute(inNode, "max-time"))
    {
        attributes.maxTime = xml_tools::LeadingInt(maxTime);
        // The second parameter sets the period between one increment and the maximum.
        if (attributes.maxTime < attributes.incrementTime)
            throw CException(element + ": attribute max-time " + GetAttributeText(maxTime) + " is below increment-time " +
                                 std::to_string(attributes.incrementTime),
                             kUnit, __LINE__);
    }
    // max-val is required once min-val is present and is not read without it.
    if (const XmlAttribute* minVal = xml_tools::FindAttribute(inNode, "min-val"))
    {
        const float low = xml_tools::LeadingFloat(minVal);
        const float high =
            xml_tools::LeadingFloat(xml_tools::GetRequiredAttribute(inNode, "max-val"));
        // Written as a negation so that a NaN bound is rejected too.
        if (!(high >= low))
            throw CException("Invalid range : min is higher than max (" + element + " attributes min-val and max-val)", kUnit,
                             __LINE__);
        // The range is cut to what a normalised parameter can hold: -0.5 to 2 becomes 0 to 1.
        attributes.minVal = std::max(low, 0.0f);
        attributes.maxVal = std::min(high, 1.0f);
    }
    return attributes;
}

FunctionGenerator* FunctionGenerator::Create(const XmlNode* inNode, const std::string& inTitle, SShared& inShared)
{
    const ParametersAttributes parameters(inNode, inTitle, inShared);
    // A lone "param" fills only the main id: it is the driven parameter.
    std::vector<std::uint32_t> ids = parameters.mParamIds;
    if (ids.empty() && parameters.mParamId != ParametersAttributes::kNoParamId)
        ids.push_back(parameters.mParamId);
    const FunctionGeneratorAttributes attributes = GetFunctionGeneratorAttributes(inNode);
    return new FunctionGenerator(inTitle, attributes, inShared.mParamControllerGenerator, ids);
}

// The first id is the driven parameter; the second, if given, replaces the configured function
// time with one between the increment and the maximum time. Both size and increment are checked
// here as well, since a caller can construct the object without going through the attribute
// checks.
FunctionGenerator::FunctionGenerator(const std::string& inTitle, const FunctionGeneratorAttributes& inAttributes,
                                     IParameterControllerGenerator* inGenerator,
                                     const std::vector<std::uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr),
      ISmartComponentListener(inTitle),
      mValue(inAttributes.reverse ? inAttributes.maxVal : inAttributes.minVal),
      mIncrementTime(inAttributes.incrementTime),
      mFunctionTime(inAttributes.functionTime),
      mMaxTime(inAttributes.maxTime),
      mReverse(inAttributes.reverse),
      mMinVal(inAttributes.minVal),
      mMaxVal(inAttributes.maxVal),
      mType(inAttributes.type),
      mConfiguredType(inAttributes.type),
      mParamIds(inParamIds)
{
    if (mParamIds.size() > 2)
        throw CException("Too many parameters attached to this function, only 2 parameters can be used", kUnit,
                         __LINE__);
    if (mIncrementTime <= 0)
        throw CException("Invalid increment time for this action", kUnit, __LINE__);
    if (mParamIds.size() == 2)
    {
        // The times at the int range's ends: their difference and the float's rounding step past it.
        const float span = static_cast<float>(static_cast<double>(mMaxTime) - mIncrementTime);
        // The control is inverted, so a higher value means a shorter period. With increment 20,
        // maximum 1020 and value 0.75 the period is 20 + 0.25 * 1000 = 270, which holds 13 steps.
        const float time = static_cast<float>(mIncrementTime) +
                           (1.0f - GetParameterController(mParamIds[1])->GetValue()) * span;
        mFunctionTime = static_cast<int>(std::clamp<double>(time, -UIBuilderUtils::kMaxInt, UIBuilderUtils::kMaxInt));
    }
    mNbSteps = StepsIn(mFunctionTime, mIncrementTime);
    // Started last, when the step count and the other state that a tick reads are set.
    startTimer(mIncrementTime);
}

FunctionGenerator::~FunctionGenerator()
{
    // Stops the ticks before the members they use are destroyed.
    stopTimer();
}

void FunctionGenerator::timerCallback()
{
    try
    {
        // An exception is logged and the timer keeps running, so the next tick tries again.
        Tick();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "FunctionGenerator ", GetListenerName(), ": ",
                                      inError.what());
    }
}

void FunctionGenerator::Tick()
{
    // Comes first so that a changed period already counts in this tick. If it shrinks below the
    // current step, the test below fails and the period restarts.
    if (mParamIds.size() == 2)
        UpdateFunctionTime();
    // A period takes one tick more than mNbSteps, because the restart has its own. A linear rise
    // from 0 to 1 in 4 steps sends 0.25, 0.5, 0.75, 1 and then 0.
    if (mStep <= mNbSteps)
    {
        ComputeValue();
        ++mStep;
    }
    else
    {
        ResetValue();
        // The restart value stands for step 0, so the next tick continues with step 1.
        mStep = 1;
    }
    // Shapes such as "pure-sine" leave 0..1; the host only takes normalised values.
    SetValue(mParamIds[0], true, std::clamp(mValue, 0.0f, 1.0f));
}

void FunctionGenerator::UpdateFunctionTime()
{
    const float position = GetParameterController(mParamIds[1])->GetValue();
    mFunctionTime = static_cast<int>(static_cast<float>(mIncrementTime) +
                                     (1.0f - position) * static_cast<float>(mMaxTime - mIncrementTime));
    mNbSteps = StepsIn(mFunctionTime, mIncrementTime);
    // One step is too few to trace a shape, so the output alternates between the bounds instead.
    // mConfiguredType keeps the chosen shape, which returns as soon as the period holds two steps
    // again.
    mType = mNbSteps > 1 ? mConfiguredType : kSquare;
}

void FunctionGenerator::ResetValue()
{
    mStep = 0;
    // Cosine and sine restart where their formula stands at angle 0: the maximum and the middle of
    // the range. Neither looks at mReverse.
    switch (mType)
    {
        case kCosine:
            mValue = mMaxVal;
            break;
        case kSine:
            mValue = mMinVal + (mMaxVal - mMinVal) * 0.5f;
            break;
        case kSquare:
            // Flips just as ComputeValue does, so a square wave changes on every tick and its full
            // cycle lasts two increments, whatever the step count. A value left by another shape
            // that is not exactly the minimum goes to the minimum.
            mValue = mValue == mMinVal ? mMaxVal : mMinVal;
            break;
        default:
            mValue = mReverse ? mMaxVal : mMinVal;
            break;
    }
}

void FunctionGenerator::ComputeValue()
{
    const float n = static_cast<float>(mStep);
    const float count = static_cast<float>(mNbSteps);
    const float low = mMinVal;
    const float high = mMaxVal;
    switch (mType)
    {
        case kSquare:
            mValue = mValue == low ? high : low;
            break;
        case kLinear:
        {
            // With range 0.2 to 0.6, step 1 of 4 gives a delta of 0.1: 0.3 rising, 0.5 reversed.
            const float delta = (high - low) * (n / count);
            mValue = mReverse ? high - delta : low + delta;
            break;
        }
        case kExponential:
        {
            // The decay runs from 1 at step 0 to exp(-5), about 0.007, at the last step. A rise
            // from 0 to 1 therefore reaches about 0.918 halfway and ends near 0.993, not at 1.
            const float e = static_cast<float>(std::exp(static_cast<double>((n * -5.0f) / count)));
            const float x = mReverse ? e * (high - low) + low : (high - low) * (1.0f - e) + low;
            // Keeps rounding from pushing the result outside the range.
            mValue = x > high ? high : (x < low ? low : x);
            break;
        }
        case kSine:
        case kCosine:
        case kPureSine:
        case kPureCosine:
        {
            // The steps cover one full turn. For a sine over 0 to 1 in 4 steps the values are 1,
            // 0.5, 0 and 0.5.
            const double angle = static_cast<double>((n * kTwoPi) / count);
            const double s = mType == kSine || mType == kPureSine ? std::sin(angle) : std::cos(angle);
            // Sine and cosine are centred in the range and stay inside it. The pure shapes swing
            // around zero by the full width of the range without adding the minimum: 0 to 1 gives
            // -1 to 1, and Tick cuts the negative half to 0.
            if (mType == kSine || mType == kCosine)
                mValue = static_cast<float>(static_cast<double>((high + low) * 0.5f) +
                                            static_cast<double>(high - low) * s * 0.5);
            else
                mValue = static_cast<float>(static_cast<double>(high - low) * s);
            break;
        }
        case kRandom:
            // nextFloat stays below 1, so values start at the minimum and are drawn afresh on each
            // call, independent of the step.
            mValue = (high - low) * juce::Random::getSystemRandom().nextFloat() + low;
            break;
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
