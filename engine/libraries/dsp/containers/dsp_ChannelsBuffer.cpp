#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"

#include "engine/libraries/core/core_Assertion.h"

namespace dsp
{
namespace detail
{
namespace
{
constexpr core::ScrambleKey kReportKey = core::makeScrambleKey(0x43484246u);
constexpr char kSourceFile[] = "libraries/dsp/containers/dsp_ChannelsBuffer";
} // namespace

void reportChannelsBufferChannelCount()
{
    CORE_REPORT_DESIGN_CHECK(24, "inNumChannels <= MaxNumChannels && inNumChannels >= 0");
}

void reportChannelsBufferSampleCount()
{
    CORE_REPORT_DESIGN_CHECK(25, "inNumSamples <= MaxNumSamples && inNumSamples >= 0");
}

void reportChannelsBufferChannelIndex()
{
    CORE_REPORT_DESIGN_CHECK(63, "inChannel < mNumChannels");
}

} // namespace detail
} // namespace dsp
