#pragma once

// Helpers of the display tests: a check run in a child process under a deadline, a paint
// clipped to a part compared with the whole.
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace displaytest {

// The child's variable: which call of ExpectInChild, counted from 0 within the test, it runs.
constexpr const char* kChildCheckVariable = "TOLVA_CHECK_IN_CHILD";
// The child's status once the check answered (GoogleTest ends with 0 or 1, sanitizers with 1).
constexpr int kCheckPassed = 2;
constexpr int kCheckFailed = 3;

// The calls of ExpectInChild so far in the running test.
inline int& ChildChecksInTest()
{
    static int count = 0;
    return count;
}

class ChildCheckCounter : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override { ChildChecksInTest() = 0; }
};

inline const bool kChildChecksCounted = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ChildCheckCounter);
    return true;
}();

// Runs the check in a child that must answer within the time, so that a hang or a crash fails
// the test instead of blocking or ending the suite. The child is this program started
// again on the running test alone, in which every call but the one it was started for passes by.
// A forked copy of this process would hold whatever locks its other threads held at the fork
// (JUCE's timer thread takes its own every 100 ms) and wait on them for ever when a timer starts.
inline void ExpectInChild(const std::function<bool()>& inCheck,
                          std::chrono::seconds inTimeout = std::chrono::seconds(20))
{
    const int index = ChildChecksInTest()++;
    if (const char* wanted = std::getenv(kChildCheckVariable))
    {
        if (std::atoi(wanted) != index)
            return;
        bool ok = false;
        try
        {
            ok = inCheck();
        }
        catch (...)
        {
        }
        _exit(ok ? kCheckPassed : kCheckFailed);
    }

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::vector<std::string> arguments = {"/proc/self/exe",
                                          std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name(),
                                          "--gtest_also_run_disabled_tests"};
    // GoogleTest's own variables (a report file) stay with this run.
    std::vector<std::string> variables = {std::string(kChildCheckVariable) + "=" + std::to_string(index)};
    const auto startsWith = [](const char* inText, const char* inStart) {
        return std::strncmp(inText, inStart, std::strlen(inStart)) == 0;
    };
    for (char** variable = environ; *variable != nullptr; ++variable)
        if (!startsWith(*variable, "GTEST_") && !startsWith(*variable, kChildCheckVariable))
            variables.emplace_back(*variable);
    const auto pointers = [](std::vector<std::string>& inTexts) {
        std::vector<char*> list;
        for (std::string& text : inTexts)
            list.push_back(text.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(variables);
    // The child's test report would repeat this one's; its errors go to the standard error.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << std::strerror(spawned);

    const auto deadline = std::chrono::steady_clock::now() + inTimeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "child did not finish in time";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by a signal";
    const int code = WEXITSTATUS(status);
    ASSERT_NE(code, kCheckFailed) << "check failed in the child";
    EXPECT_EQ(code, kCheckPassed) << "the child never reached the check";
}

} // namespace displaytest
