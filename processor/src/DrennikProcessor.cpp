/*
 * Adds one knob per channel that folds the engine's high-pass switch and frequency into a single
 * value, and passes other ids on to the preamp base class. The knob's own value is not stored:
 * setting it writes two engine parameters, and its display text is read back from those same two.
 * Both writes go through the base class SetParameter, so stereo linking treats them like direct
 * writes.
 */
#include "processor/src/DrennikProcessor.h"

#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Corvane {
namespace Processor {

namespace {

const std::string kEngineFileName = std::string("libTolva-engine") + Platform::kLibrarySuffix;
constexpr const char* kEngineFactorySymbol = "createDrennikVEngine";

// The combined knob: its first stretch is "off", the rest sweeps the high-pass frequency.
constexpr float kHighPassSwitchThreshold = 0.145f;
constexpr float kHighPassFrequencyStart = 0.235f;
constexpr float kHighPassFrequencyScale = 68.f / 52.f;

// Engine ids of a channel's high-pass switch and frequency, from the combined control's id.
constexpr uint32_t kEnableHighPassOffset = 15;
constexpr uint32_t kHighPassFreqOffset = 13;

} // namespace

DrennikProcessor::DrennikProcessor() : DrennikPreampProcessor(kEngineFileName.c_str(), kEngineFactorySymbol) {}

bool DrennikProcessor::GetParameterInfo(uint32_t inId, ParamInfo* outInfo)
{
    if ((inId != kCh1HighPassId && inId != kCh2HighPassId) || !outInfo)
        return DrennikPreampProcessor::GetParameterInfo(inId, outInfo);
    std::snprintf(outInfo->mName, sizeof(outInfo->mName), "Ch.%i: HighPass", static_cast<int>(inId - kCh1HighPassId + 1));
    outInfo->mType = ParamInfo::kType_Float;
    return true;
}

bool DrennikProcessor::SetParameter(uint32_t inId, float inValue)
{
    if (inId == kCh1HighPassId || inId == kCh2HighPassId)
        return SetCombinedHighPass(inId, inValue);
    // The base class ignores tooltip requests for ids from kNumPreampParameters up, so the two
    // knob ids have to be caught here.
    if (inId == kToolTipUpdateId &&
        (inValue == static_cast<float>(kCh1HighPassId) || inValue == static_cast<float>(kCh2HighPassId)))
        return WriteToolTip(static_cast<uint32_t>(inValue));
    return DrennikPreampProcessor::SetParameter(inId, inValue);
}

bool DrennikProcessor::GetParameterDisplay(uint32_t inId, uint32_t inSize, char* outText)
{
    if (inId != kCh1HighPassId && inId != kCh2HighPassId)
        return DrennikPreampProcessor::GetParameterDisplay(inId, inSize, outText);
    if (!outText || inSize == 0)
        return false;
    if (mEngine->getParameter(static_cast<int>(inId - kEnableHighPassOffset)) == 0.f)
    {
        std::snprintf(outText, inSize, "%s", "Off");
        return true;
    }
    return DrennikPreampProcessor::GetParameterDisplay(inId - kHighPassFreqOffset, inSize, outText);
}

bool DrennikProcessor::SetCombinedHighPass(uint32_t inId, float inValue)
{
    const float enable = inValue > kHighPassSwitchThreshold ? 1.f : 0.f;
    // Above 0.145 the filter is on, but its frequency stays at 0 until 0.235. A knob at 0.5 gives
    // (0.5 - 0.235) * 68 / 52, about 0.347; at 1.0 the product is about 1.0004, which the clamp
    // brings back to 1.
    const float frequency = inValue <= kHighPassFrequencyStart
                                ? 0.f
                                : std::clamp((inValue - kHighPassFrequencyStart) * kHighPassFrequencyScale, 0.f, 1.f);
    const bool switched = DrennikPreampProcessor::SetParameter(inId - kEnableHighPassOffset, enable);
    // Both writes are made before their results are combined, so a full report queue on the first
    // does not skip the frequency.
    const bool tuned = DrennikPreampProcessor::SetParameter(inId - kHighPassFreqOffset, frequency);
    return switched && tuned;
}

} // namespace Processor
} // namespace Corvane
