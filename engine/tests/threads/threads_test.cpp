// Parameter changes on one thread while another processes, as the processor library does it;
// run under ThreadSanitizer by the "tsan" label.

#include "engine/tests/support/EngineLibrary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

namespace
{
namespace threads_test
{

namespace
{

class EngineThreads : public EngineLibraryTest
{
};

TEST_F(EngineThreads, ParameterChangesWhileProcessing)
{
    auto engine = createEngine();
    std::atomic<bool> processing{true};

    // The lambda captures the engine and the flag by reference, so both must outlive this thread;
    // the join below ensures it.
    std::thread parameters([&] {
        // The fixed seed repeats the same sequence of ids and values each run; only the
        // interleaving with the audio varies.
        std::mt19937 generator(7);
        // Both bounds are inclusive, hence the - 1.
        std::uniform_int_distribution<int> ids(0, DrennikVParameterIds::kNumParameters - 1);
        std::uniform_real_distribution<float> values(0.0f, 1.0f);
        while (processing.load())
        {
            const int id = ids(generator);
            engine->setParameter(id, values(generator));
            // Values are read back without the engine's lock.
            EXPECT_GE(engine->getParameter(id), 0.0f);
        }
    });

    std::vector<float> left(kDrennikVMaxBufferSize);
    std::vector<float> right(kDrennikVMaxBufferSize);
    bool finite = true;
    for (int block = 0; block < 3000; ++block)
    {
        for (int i = 0; i < kDrennikVMaxBufferSize; ++i)
        {
            // The sample index runs on across blocks, so the sine has no jump at block edges.
            left[i] = 0.3f * std::sin(0.05f * (block * kDrennikVMaxBufferSize + i));
            right[i] = -left[i];
        }
        // Processing is in place, which is why the sine is written afresh for each block.
        const float* inputs[2] = {left.data(), right.data()};
        float* outputs[2] = {left.data(), right.data()};
        engine->process(inputs, outputs, 2, kDrennikVMaxBufferSize);
        for (int i = 0; i < kDrennikVMaxBufferSize; ++i)
            finite = finite && std::isfinite(left[i]) && std::isfinite(right[i]);
        // One non-finite sample or meter value keeps the flag false for the rest of the run.
        finite = finite && std::isfinite(engine->getMeter(0)) && std::isfinite(engine->getMeter(1));
    }
    // The flag must be cleared before the join, or the loop in the other thread would never end.
    processing.store(false);
    parameters.join();
    EXPECT_TRUE(finite);
}

} // namespace

} // namespace threads_test
} // namespace
