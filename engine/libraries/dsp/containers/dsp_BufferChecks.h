#pragma once

namespace dsp
{
namespace detail
{

// Report sites of the buffers' checks, out of line so that the inline buffers carry no report
// texts.
void reportChannelsBufferChannelCount();
void reportChannelsBufferSampleCount();
void reportChannelsBufferChannelIndex();
void reportDataBufferChannelCount();
void reportDataBufferSampleCount();

} // namespace detail
} // namespace dsp
