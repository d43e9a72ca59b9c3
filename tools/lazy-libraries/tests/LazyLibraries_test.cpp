// A module built with lazy-binding stubs (cmake/TolvaLazyLibraries.cmake): loading it loads none
// of its lazy libraries, the first call of one of their functions loads the library and reaches
// the function with all its arguments, and a library that cannot be found makes its functions
// do nothing but answer zero.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace LazyLibraries_test {

namespace {

constexpr const char* kEncoder = "libvorbisenc.so.2";

bool IsLoaded(const char* inSoname)
{
    void* handle = dlopen(inSoname, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// A loaded library, closed with the object.
class Library
{
public:
    explicit Library(const char* inPath) : mHandle(dlopen(inPath, RTLD_NOW | RTLD_LOCAL))
    {
        if (!mHandle)
            ADD_FAILURE() << dlerror();
    }
    ~Library()
    {
        if (mHandle)
            dlclose(mHandle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    template <typename Function>
    Function* Find(const char* inName) const
    {
        return mHandle ? reinterpret_cast<Function*>(dlsym(mHandle, inName)) : nullptr;
    }

private:
    void* mHandle;
};

// What the fixture's function answers for the probe's arguments, worked out here.
double ExpectedWeight()
{
    double sum = 0.0;
    for (int i = 0; i < 9; ++i)
        sum += (2 * i + 1) * (i + 1) + (2 * i + 2) * (i + 0.5);
    return sum;
}

} // namespace

TEST(LazyLibraries, ALibraryLoadsAtTheFirstCallOfItsFunctionsAndGoesWithTheModule)
{
    ASSERT_FALSE(IsLoaded(kEncoder)) << "the test program loads the encoder itself";
    {
        Library probe(TOLVA_LAZY_PROBE);
        const auto bitrate = probe.Find<long(float)>("LazyProbeNominalBitrate");
        ASSERT_NE(bitrate, nullptr);
        EXPECT_FALSE(IsLoaded(kEncoder)) << "loaded with the module";

        // The first call binds through the binder, the next go straight to the function: both
        // pass the quality in the same register.
        const long high = bitrate(0.9f);
        EXPECT_TRUE(IsLoaded(kEncoder));
        EXPECT_GT(high, 0);
        EXPECT_EQ(bitrate(0.9f), high);
        EXPECT_LT(bitrate(0.1f), high);
    }
    EXPECT_FALSE(IsLoaded(kEncoder)) << "still loaded after the module was unloaded";
}

TEST(LazyLibraries, ArgumentsInRegistersAndOnTheStackReachTheFunctionFromAllThreadsAtOnce)
{
    Library fixture(TOLVA_LAZY_FIXTURE); // loaded by its path, the binder finds it by its soname
    Library probe(TOLVA_LAZY_PROBE);
    const auto weigh = probe.Find<double()>("LazyProbeWeigh");
    ASSERT_NE(weigh, nullptr);

    std::atomic<bool> go{false};
    std::vector<double> results(8, 0.0);
    std::vector<std::thread> threads;
    for (double& result : results)
        threads.emplace_back([&go, &result, weigh] {
            while (!go.load())
                std::this_thread::yield();
            result = weigh();
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    for (const double result : results)
        EXPECT_DOUBLE_EQ(result, ExpectedWeight());
    EXPECT_DOUBLE_EQ(weigh(), ExpectedWeight());
}

TEST(LazyLibraries, AMissingLibrarysFunctionsAnswerZeroAndItIsReportedOnce)
{
    Library probe(TOLVA_LAZY_PROBE);
    const auto weigh = probe.Find<double()>("LazyProbeWeigh");
    ASSERT_NE(weigh, nullptr);

    testing::internal::CaptureStderr();
    const double first = weigh();
    const double second = weigh();
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, 0.0);
    EXPECT_EQ(second, 0.0);
    const std::string line = "libtolva-lazy-fixture.so.1 is not available";
    EXPECT_NE(reported.find(line), std::string::npos) << reported;
    EXPECT_EQ(reported.find(line), reported.rfind(line)) << reported;
}

} // namespace LazyLibraries_test
} // namespace
