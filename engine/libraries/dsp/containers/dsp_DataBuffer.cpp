#include "engine/libraries/dsp/containers/dsp_DataBuffer.h"

#include "engine/libraries/core/core_Assertion.h"

namespace dsp
{
namespace detail
{
namespace
{
constexpr core::ScrambleKey kReportKey = core::makeScrambleKey(0x44415442u);
constexpr char kSourceFile[] = "libraries/dsp/containers/dsp_DataBuffer";
} // namespace

void reportDataBufferChannelCount()
{
    CORE_REPORT_DESIGN_CHECK(64, "inNumChannels <= 1 && inNumChannels >= 0");
}

void reportDataBufferSampleCount()
{
    CORE_REPORT_DESIGN_CHECK(65, "inNumSamples <= MaxNumSamples && inNumSamples >= 0");
}

} // namespace detail
} // namespace dsp
