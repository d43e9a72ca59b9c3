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

} // namespace

} // namespace realtime_test
} // namespace
