// process, setParameter and getMeter run on the audio thread: none of them may allocate or free
// memory. The counting hook sees allocations made inside the loaded library too.

#include "engine/tests/support/EngineLibrary.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace realtime_test
{

namespace
{

using Ids = DrennikVParameterIds;

class EngineRealTime : public EngineLibraryTest
{
};

TEST_F(EngineRealTime, HookSeesAllocationsInsideTheLibrary)
{
    auto engine = createEngine();
    testsupport::ScopedAllocationCounter counter;
    // A failed check builds its report texts on the heap.
    engine->getMeter(5);
    EXPECT_GT(counter.allocations(), 0u);
}

TEST_F(EngineRealTime, ProcessSetParameterAndGetMeterNeitherAllocateNorFree)
{
    auto engine = createEngine();
    engine->setSampleRate(48000);
    std::vector<float> left(kDrennikVMaxBufferSize, 0.0f);
    std::vector<float> right(kDrennikVMaxBufferSize, 0.0f);
    const float* inputs[2] = {left.data(), right.data()};
    float* outputs[2] = {left.data(), right.data()};

    testsupport::ScopedAllocationCounter counter;
    float meters = 0.0f;
    for (int block = 0; block < 200; ++block)
    {
        for (int i = 0; i < kDrennikVMaxBufferSize; ++i)
            left[i] = right[i] = 0.5f * ((block * 7 + i) % 13 - 6) / 6.0f;
        // Every parameter, switches both ways, Stereo Link recomputing the whole block.
        const int id = block % Ids::kNumParameters;
        engine->setParameter(id, (block / Ids::kNumParameters) % 2 == 0 ? 1.0f : 0.2f);
        engine->process(inputs, outputs, 2, kDrennikVMaxBufferSize);
        engine->process(inputs, outputs, 1, 17);
        meters += engine->getMeter(0) + engine->getMeter(1);
    }
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.deallocations(), 0u);
    // The meters followed the signal the blocks carried.
    EXPECT_GT(meters, 0.0f);
    EXPECT_TRUE(std::isfinite(meters));
}

// Both low shelves through every frequency step and gains around 0 dB, where shelves of about a
// thousandth of a decibel had no real design and the exception that said so was made and freed
// here.
TEST_F(EngineRealTime, LowShelfGainsAroundZeroDecibelsNeitherAllocateNorFree)
{
    auto engine = createEngine();
    for (const int rate : {44100, 48000, 96000, 192000})
    {
        engine->setSampleRate(rate);
        testsupport::ScopedAllocationCounter counter;
        for (int step = 0; step < 4; ++step)
            for (int k = -60; k <= 60; ++k)
                for (const int channel : {0, 1})
                {
                    engine->setParameter(Ids::kCh1LowShelfFreq + channel, static_cast<float>(step) / 3.0f);
                    engine->setParameter(Ids::kCh1LowShelfGain + channel, 0.5f + 2e-6f * static_cast<float>(k));
                }
        EXPECT_EQ(counter.allocations(), 0u) << rate << " Hz";
        EXPECT_EQ(counter.deallocations(), 0u) << rate << " Hz";
    }
}

} // namespace

} // namespace realtime_test
} // namespace
