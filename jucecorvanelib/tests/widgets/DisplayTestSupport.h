#pragma once

// Helpers of the display tests: a check run in a child process under a deadline.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

namespace displaytest {

// Runs the check in a forked child that must end with status 0 within the time, so that a hang
// or a crash fails the test instead of blocking or ending the suite.
inline void ExpectInChild(const std::function<bool()>& inCheck,
                          std::chrono::seconds inTimeout = std::chrono::seconds(20))
{
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        bool ok = false;
        try
        {
            ok = inCheck();
        }
        catch (...)
        {
        }
        _exit(ok ? 0 : 1);
    }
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
    EXPECT_EQ(WEXITSTATUS(status), 0) << "check failed in the child";
}

} // namespace displaytest
