#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A helper program run beside a test (a local server, a service double). It reads nothing from
// its standard input, which stays open until Stop: the program ends itself when it closes, so
// it does not outlive a test that crashes. Stop waits for it, then kills it by its pid.
class ChildProcess
{
public:
    explicit ChildProcess(std::vector<std::string> inArguments)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe failed");
        if (pipe2(fromChild, O_CLOEXEC) != 0)
        {
            close(toChild[0]);
            close(toChild[1]);
            throw std::runtime_error("pipe failed");
        }
        std::vector<char*> argv;
        for (std::string& argument : inArguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        mPid = fork();
        if (mPid == 0)
        {
            dup2(toChild[0], STDIN_FILENO);
            dup2(fromChild[1], STDOUT_FILENO);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(toChild[0]);
        close(fromChild[1]);
        mToChild = toChild[1];
        mFromChild = fromChild[0];
        if (mPid < 0)
        {
            Stop();
            throw std::runtime_error("fork failed");
        }
    }

    ~ChildProcess() { Stop(); }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The first line the program writes to its standard output, without the newline; "" when
    // none comes within the time.
    std::string ReadLine(std::chrono::milliseconds inTimeout = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + inTimeout;
        std::string text;
        while (mFromChild >= 0 && std::chrono::steady_clock::now() < deadline)
        {
            pollfd descriptor{mFromChild, POLLIN, 0};
            if (poll(&descriptor, 1, 100) <= 0)
                continue;
            char c = 0;
            if (read(mFromChild, &c, 1) != 1)
                break;
            if (c == '\n')
                return text;
            text += c;
        }
        return std::string();
    }

    pid_t Pid() const { return mPid; }

    void Stop()
    {
        if (mToChild >= 0)
            close(mToChild);
        if (mFromChild >= 0)
            close(mFromChild);
        mToChild = mFromChild = -1;
        if (mPid <= 0)
            return;
        for (int i = 0; i < 250; ++i)
        {
            if (waitpid(mPid, nullptr, WNOHANG) == mPid)
            {
                mPid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }

private:
    pid_t mPid = -1;
    int mToChild = -1;
    int mFromChild = -1;
};

} // namespace testsupport
