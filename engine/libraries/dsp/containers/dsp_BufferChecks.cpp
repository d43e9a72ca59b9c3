#include "engine/libraries/dsp/containers/dsp_BufferChecks.h"

#include "engine/libraries/core/core_Assertion.h"

#include <string>

namespace dsp
{
namespace detail
{

namespace
{
constexpr core::ScrambleKey kReportKey = core::makeScrambleKey(0x43484246u);
constexpr char kChannelsBuffer[] = "libraries/dsp/containers/dsp_ChannelsBuffer";
constexpr char kDataBuffer[] = "libraries/dsp/containers/dsp_DataBuffer";

#define DSP_REPORT_BUFFER_CHECK(inFile, inLine, inExpression)                                                   \
    CORE_REPORT_ASSERTION(core::kSeverityAssertion, kReportKey, inFile, inLine, inExpression, std::string())
} // namespace

void reportChannelsBufferChannelCount()
{
    DSP_REPORT_BUFFER_CHECK(kChannelsBuffer, 24, "inNumChannels <= MaxNumChannels && inNumChannels >= 0");
}

void reportChannelsBufferSampleCount()
{
    DSP_REPORT_BUFFER_CHECK(kChannelsBuffer, 25, "inNumSamples <= MaxNumSamples && inNumSamples >= 0");
}

void reportChannelsBufferChannelIndex()
{
    DSP_REPORT_BUFFER_CHECK(kChannelsBuffer, 63, "inChannel < mNumChannels");
}

void reportDataBufferChannelCount()
{
    DSP_REPORT_BUFFER_CHECK(kDataBuffer, 64, "inNumChannels <= 1 && inNumChannels >= 0");
}

void reportDataBufferSampleCount()
{
    DSP_REPORT_BUFFER_CHECK(kDataBuffer, 65, "inNumSamples <= MaxNumSamples && inNumSamples >= 0");
}

} // namespace detail
} // namespace dsp
