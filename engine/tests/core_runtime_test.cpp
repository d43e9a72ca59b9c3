/*
 * Checks the aligned allocator and the assertion reports, from the scrambled texts to what is
 * finally shown. The allocator tests look at the heap address kept in front of each block and at
 * what happens for empty, negative and refused requests. The report tests raise assertions through
 * the macro with one shared key and read them back, either from a capture object, which must exist
 * before the report is raised, or from standard error when no capture is active.
 */
#include "engine/libraries/core/core_AlignedAllocation.h"
#include "engine/libraries/core/core_Assertion.h"
#include "engine/tests/support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Let the sanitizer's allocator fail like the system's instead of aborting, so that a refused
// heap allocation can be observed.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options()
{
    return "allocator_may_return_null=1:max_allocation_size_mb=256";
}
#endif

namespace
{

// The key must be a compile-time constant, because a constexpr scrambled text is built from it
// below.
constexpr auto kTestKey = core::makeScrambleKey(0x12345678u);

// Valid only for a non-null block from alignedMalloc, which keeps the heap address in the bytes
// directly before the block. Copying the bytes avoids reading them through a pointer of another
// type.
void* storedStart(void* inBlock)
{
    void* start = nullptr;
    std::memcpy(&start, static_cast<char*>(inBlock) - sizeof(void*), sizeof(void*));
    return start;
}

TEST(AlignedAllocation, BlocksAre64ByteAlignedWithTheHeapAddressInFront)
{
    for (int size : {1, 7, 64, 65, 1000, 4096})
    {
        void* block = core::alignedMalloc(size);
        ASSERT_NE(block, nullptr);
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        EXPECT_EQ(address % 64, 0u) << size;
        const auto start = reinterpret_cast<std::uintptr_t>(storedStart(block));
        // The gap holds the 8-byte address plus 0 to 63 bytes of padding. A heap start at 56 gives
        // a block at 64, a gap of 8; a start at 57 just misses 64 and gives 128, a gap of 71.
        EXPECT_GE(address - start, 8u) << size;
        EXPECT_LE(address - start, 71u) << size;
        std::memset(block, 0xab, static_cast<std::size_t>(size)); // the whole block is usable
        core::alignedFree(block);
    }
}

TEST(AlignedAllocation, EmptyOrNegativeSizesGiveNullAndNullIsFreedQuietly)
{
    // Null is the answer to a size that asks for nothing. A real request that cannot be met throws
    // instead, so callers can tell the two apart.
    EXPECT_EQ(core::alignedMalloc(0), nullptr);
    EXPECT_EQ(core::alignedMalloc(-5), nullptr);
    core::alignedFree(nullptr);
}

#if !defined(__SANITIZE_THREAD__)
// A refused heap allocation must not hand the caller a null block to write into.
TEST(AlignedAllocation, ThrowsBadAllocWhenTheHeapRefuses)
{
#if defined(__SANITIZE_ADDRESS__)
    // 512 MB exceeds the 256 MB limit set in the sanitizer options above, so the request is
    // refused whatever memory the machine has.
    EXPECT_THROW(core::alignedMalloc(512 * 1024 * 1024), std::bad_alloc);
#else
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    long pages = 0;
    // The first field of statm is the total size of the process in pages. Counted at 4096 bytes
    // each, plus 64 MB of headroom, it gives a limit that a 1 GB request cannot fit into.
    std::ifstream("/proc/self/statm") >> pages;
    // Starting from a copy keeps the hard limit unchanged. Lowering that as well would stop an
    // ordinary process from raising the soft limit again afterwards.
    rlimit tight = previous;
    tight.rlim_cur = static_cast<rlim_t>(pages) * 4096 + 64 * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    // The outcome is kept in a flag and checked only after the old limit is back, so a failure
    // message is not put together under the tight one.
    bool threw = false;
    try
    {
        core::alignedFree(core::alignedMalloc(1024 * 1024 * 1024));
    }
    catch (const std::bad_alloc&)
    {
        threw = true;
    }
    ASSERT_EQ(setrlimit(RLIMIT_AS, &previous), 0);
    EXPECT_TRUE(threw);
#endif
}
#endif

TEST(AssertionReport, ScrambledTextsComeBackWithTheKeyRepeatingEvery32Bytes)
{
    static constexpr char kLong[] = "a_rather_long_expression_that_exceeds_the_key > 0";
    static_assert(sizeof(kLong) > 34, "longer than the key");
    // Character i is combined with key byte i % 32, so a text longer than the key uses its bytes
    // again from the start.
    static constexpr core::ScrambledText<sizeof(kLong)> kScrambled{kLong, kTestKey};
    // Byte 33 (index 32) is combined with key byte 1 (index 0) again.
    EXPECT_EQ(static_cast<char>(kScrambled.mBytes[32] ^ kTestKey[0]), kLong[32]);
    EXPECT_NE(std::string(kScrambled.text()), std::string(kLong));
    // unscramble is given no length and depends on the terminator. A character equal to its key
    // byte would turn into zero and cut the text short there.
    EXPECT_EQ(std::strlen(kScrambled.text()), std::strlen(kLong)); // no zero byte inside
    EXPECT_EQ(core::unscramble(kScrambled.text(), kTestKey.data()), kLong);
}

TEST(AssertionReport, DetailedReportShowsExpressionAndMessage)
{
    ScopedAssertionCapture capture;
    // The capture above has to be alive at this point, otherwise the report would go to standard
    // error and the count would stay at zero.
    CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kTestKey, "model/test_file", 390, "x > 0",
                          core::buildMessage("Invalid meter ID: ", 2));
    ASSERT_EQ(capture.count(), 1u);
    const core::AssertionReport report = capture.reports()[0];
    EXPECT_EQ(report.mSeverity, 3);
    EXPECT_EQ(report.mExpression, "x > 0");
    EXPECT_EQ(report.mFile, "model/test_file");
    EXPECT_EQ(report.mLine, 390);
    EXPECT_EQ(report.mAlert.mKind, 0);
    EXPECT_EQ(report.mAlert.mTitle, "Serious error");
    EXPECT_EQ(report.mAlert.mBody, "Assertion 'x > 0' failed.\nInvalid meter ID: 2");
}

TEST(AssertionReport, GeneralReportShowsTheFixedBodyWhateverItsDetails)
{
    ScopedAssertionCapture capture;
    CORE_REPORT_ASSERTION(core::kSeverityAssertion, kTestKey, "libraries/x", 1, "first", std::string());
    // The message is dropped from the alert at this severity, but the expression is still recorded
    // in the report, as the last check shows.
    CORE_REPORT_ASSERTION(core::kSeverityAssertion, kTestKey, "libraries/y", 2, "second", std::string("ignored"));
    const auto reports = capture.reports();
    ASSERT_EQ(reports.size(), 2u);
    const std::string body = "A serious error occured, and the program is probably going to crash.\n"
                             "We apologize for the inconvenience and encourage you to report this to our tech "
                             "support.";
    for (const auto& report : reports)
    {
        EXPECT_EQ(report.mAlert.mTitle, "Serious error");
        EXPECT_EQ(report.mAlert.mBody, body);
    }
    EXPECT_EQ(reports[1].mExpression, "second");
}

TEST(AssertionReport, MessagesUseStandardStreamFormatting)
{
    EXPECT_EQ(core::buildMessage("Invalid normalized value: ", 1.5f), "Invalid normalized value: 1.5");
    EXPECT_EQ(core::buildMessage("Invalid meter ID: ", 2), "Invalid meter ID: 2");
    // Streams print six significant digits by default and switch to scientific notation for very
    // small values. This also explains why 0.1f appears as 0.1 and not as 0.100000001.
    EXPECT_EQ(core::buildMessage("Invalid normalized value: ", 1.0e-9f), "Invalid normalized value: 1e-09");
    EXPECT_EQ(core::buildMessage("Invalid normalized value: ", 0.1f), "Invalid normalized value: 0.1");
}

// Without a sink, the report is one line on standard error, once per site.
TEST(AssertionReport, DefaultPresentationWritesOneLinePerSite)
{
    // Sites are remembered for the life of the process: each run of this test reports from lines
    // of its own.
    static int runs = 0;
    // The first run uses 95 and 96, the second 1095 and 1096. With fixed numbers a repeated run
    // would find its sites already reported and see no output.
    const int line = 95 + 1000 * runs++;
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
        CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kTestKey, "model/default_site_test", line,
                              "inParameterId >= 0", core::buildMessage("Invalid parameter ID: ", 27));
    CORE_REPORT_ASSERTION(core::kSeverityAssertion, kTestKey, "model/default_site_test", line + 1, "a design check",
                          std::string());
    const std::string output = testing::internal::GetCapturedStderr();

    std::vector<std::string> lines;
    std::size_t begin = 0;
    // Only text ended by a newline counts as a line. The three reports from the first site must
    // give one line and the second site another, hence two in all.
    for (std::size_t end = output.find('\n'); end != std::string::npos; end = output.find('\n', begin))
    {
        lines.push_back(output.substr(begin, end - begin));
        begin = end + 1;
    }
    ASSERT_EQ(lines.size(), 2u) << output;
    // The alert body has a newline between the assertion and the message. Here a space stands in
    // its place, which keeps each report on one line.
    EXPECT_NE(lines[0].find("Serious error: Assertion 'inParameterId >= 0' failed. Invalid parameter ID: 27"),
              std::string::npos);
    EXPECT_NE(lines[0].find("model/default_site_test:" + std::to_string(line)), std::string::npos);
    EXPECT_NE(lines[1].find("a design check"), std::string::npos);
    EXPECT_NE(lines[1].find("model/default_site_test:" + std::to_string(line + 1)), std::string::npos);
}

TEST(AssertionReport, ConcurrentReportsFromManyThreadsAreAllDelivered)
{
    ScopedAssertionCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            // All four threads report the same 50 sites, so 4 * 50 = 200 also shows that the
            // once-per-site rule does not apply while a capture is active. The count is read after
            // the joins, when no thread is still reporting.
            for (int i = 0; i < 50; ++i)
                CORE_REPORT_ASSERTION(core::kSeverityAssertion, kTestKey, "libraries/threads", i, "check",
                                      std::string());
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(capture.count(), 200u);
}

} // namespace
