#pragma once

#include <cstdint>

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

// A count limited to the capacity: one outside 0 .. inCapacity is reported through inReport and
// held at the nearer end, so that nothing outside the buffer is touched. Read as unsigned, a
// negative count fails like one above the capacity.
inline int limitCount(int inCount, int inCapacity, void (*inReport)())
{
    if (static_cast<std::uint32_t>(inCount) <= static_cast<std::uint32_t>(inCapacity))
        return inCount;
    inReport();
    return inCount < 0 ? 0 : inCapacity;
}

} // namespace detail
} // namespace dsp
