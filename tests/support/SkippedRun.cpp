// Linked into every test program: a run in which every test skipped on purpose (GTEST_SKIP) and
// none passed or failed ends with TOLVA_TEST_SKIP_CODE, the exit code ctest counts as a skip. No
// text of the output decides it: GoogleTest's summary reads the same when every test failed.
//
// With TOLVA_TEST_SKIP_LOG set, each skipped test also appends a line "<suite.test>\t<reason>" to
// that file, so that the suite's summary can say what was skipped and why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void AppendToSkipLog(const std::string& inLine)
{
    const char* path = std::getenv("TOLVA_TEST_SKIP_LOG");
    if (!path || !*path)
        return;
    // One write per line with O_APPEND: programs that ctest runs side by side share the file.
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file < 0)
        return;
    const ssize_t written = write(file, inLine.data(), inLine.size());
    (void)written;
    close(file);
}

std::string SkipReason(const testing::TestResult& inResult)
{
    for (int index = 0; index < inResult.total_part_count(); ++index)
    {
        const testing::TestPartResult& part = inResult.GetTestPartResult(index);
        if (part.skipped() && part.message() && *part.message())
            return part.message();
    }
    return "(no reason given)";
}

class SkippedRun : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo& inTest) override
    {
        const testing::TestResult* result = inTest.result();
        if (!result || !result->Skipped())
            return;
        std::string reason = SkipReason(*result);
        for (char& character : reason)
            if (character == '\n' || character == '\t')
                character = ' ';
        AppendToSkipLog(std::string(inTest.test_suite_name()) + "." + inTest.name() + "\t" + reason + "\n");
    }

    void OnTestProgramEnd(const testing::UnitTest& inRun) override
    {
        if (inRun.failed_test_count() != 0 || inRun.successful_test_count() != 0 || inRun.skipped_test_count() == 0
            || inRun.ad_hoc_test_result().Failed())
            return;
        std::fflush(nullptr);
        // exit, not _Exit: the private home's removal and the leak check still run.
        std::exit(TOLVA_TEST_SKIP_CODE);
    }
};

// Before main: gtest_main's InitGoogleTest keeps listeners appended earlier.
const bool sRegistered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new SkippedRun);
    return true;
}();

} // namespace
