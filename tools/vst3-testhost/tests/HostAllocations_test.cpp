// The host's own audio loop allocates nothing between process() calls, so that an allocation
// counter armed on the audio thread sees only the plug-in's.

#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "tools/vst3-testhost/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
thread_local bool tCounting = false;
thread_local int tAllocations = 0;
}  // namespace

namespace
{
void* CountedAllocation(std::size_t inSize) noexcept
{
    if (tCounting)
        ++tAllocations;
    return std::malloc(inSize ? inSize : 1);
}
}  // namespace

// Every plain form replaced and exported, so that the libraries and the plug-in use these too:
// one allocator for every pointer that crosses between them.
#define TOLVA_EXPORTED __attribute__((visibility("default")))
TOLVA_EXPORTED void* operator new(std::size_t inSize)
{
    if (void* memory = CountedAllocation(inSize))
        return memory;
    throw std::bad_alloc();
}
TOLVA_EXPORTED void* operator new[](std::size_t inSize)
{
    return operator new(inSize);
}
TOLVA_EXPORTED void* operator new(std::size_t inSize, const std::nothrow_t&) noexcept
{
    return CountedAllocation(inSize);
}
TOLVA_EXPORTED void* operator new[](std::size_t inSize, const std::nothrow_t&) noexcept
{
    return CountedAllocation(inSize);
}
TOLVA_EXPORTED void operator delete(void* inMemory) noexcept
{
    std::free(inMemory);
}
TOLVA_EXPORTED void operator delete[](void* inMemory) noexcept
{
    std::free(inMemory);
}
TOLVA_EXPORTED void operator delete(void* inMemory, std::size_t) noexcept
{
    std::free(inMemory);
}
TOLVA_EXPORTED void operator delete[](void* inMemory, std::size_t) noexcept
{
    std::free(inMemory);
}
TOLVA_EXPORTED void operator delete(void* inMemory, const std::nothrow_t&) noexcept
{
    std::free(inMemory);
}
TOLVA_EXPORTED void operator delete[](void* inMemory, const std::nothrow_t&) noexcept
{
    std::free(inMemory);
}
#undef TOLVA_EXPORTED

using namespace Vst3TestHost;

namespace
{

TEST(HostAllocations, NoneBetweenTheCalls)
{
    // The counter itself counts.
    tAllocations = 0;
    tCounting = true;
    static int* volatile probe;  // volatile: the optimiser may not drop the pair
    probe = new int(1);
    tCounting = false;
    delete probe;
    ASSERT_EQ(tAllocations, 1);

    PluginHost host;
    ProcessConfig config;
    ASSERT_TRUE(host.Open(FakeBundle("FakeGain"), config)) << host.GetLastError();

    RenderRequest request;
    request.mInput = GenerateNoise(2, 20000, config.mSampleRate, 0.5f, 2);
    request.mBlockSizes = {1, 7, 31, 0, 32, 33, 511, 4096};
    for (std::int64_t frame = 0; frame < 20000; frame += 97)
    {
        request.mAutomation.push_back({frame, FakeIds::kGain, (frame % 7) / 7.0});
        request.mEvents.push_back({frame, MakeNoteOn(0, 60, 0.5f)});
    }
    int between = 0;
    int counted = 0;
    // Counting from the end of one call to the start of the next: the host's part only.
    request.mAfterCall = [&](int, Steinberg::tresult) {
        tAllocations = 0;
        tCounting = true;
    };
    request.mBeforeCall = [&](int inCall) {
        tCounting = false;
        if (inCall > 0)
        {
            between += tAllocations;
            ++counted;
        }
    };
    const RenderResult result = host.Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(counted, static_cast<int>(result.mCalls.size()) - 1);
    EXPECT_EQ(between, 0);
    EXPECT_EQ(result.mOutputEvents.size(), request.mEvents.size());
}

}  // namespace
