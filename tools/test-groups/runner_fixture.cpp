// The test program the runner's own test groups and runs through ctest: suites whose tests fail,
// skip on purpose or pass, in the shapes a real program's entries take. It is never an entry of
// the suite itself.
#include <gtest/gtest.h>

namespace {

TEST(EveryTestFails, First) { FAIL() << "planted failure"; }
TEST(EveryTestFails, Second) { FAIL() << "planted failure"; }
TEST(EveryTestFails, Third) { FAIL() << "planted failure"; }

TEST(EveryTestSkips, First) { GTEST_SKIP() << "needs what this machine lacks"; }
TEST(EveryTestSkips, Second) { GTEST_SKIP() << "needs what this machine lacks"; }
TEST(EveryTestSkips, Third) { GTEST_SKIP() << "needs what this machine lacks"; }

TEST(SomeSkipSomePass, First) { SUCCEED(); }
TEST(SomeSkipSomePass, Second) { GTEST_SKIP() << "one case left out"; }
TEST(SomeSkipSomePass, Third) { SUCCEED(); }

TEST(SkipThenFail, First) { GTEST_SKIP() << "left out"; }
TEST(SkipThenFail, Second) { GTEST_SKIP() << "left out"; }
TEST(SkipThenFail, Third) { FAIL() << "planted failure"; }

TEST(TheOnlyTestFails, Alone) { FAIL() << "planted failure"; }

} // namespace
