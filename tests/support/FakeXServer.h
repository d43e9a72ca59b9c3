#pragma once

// An X server that answers no client: it counts the clients that connect and either hangs up on
// each at once, so that the client's connection fails instead of waiting for a reply, or keeps
// each connection open without a word, so that the client waits for ever (a server that hangs).
// DISPLAY names it while it lives.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace testsupport {

class FakeXServer
{
public:
    enum class EAnswer
    {
        kHangUp,
        kSilence
    };

    explicit FakeXServer(EAnswer inAnswer) : mAnswer(inAnswer)
    {
        // X clients try the abstract socket of the display number first; take a free number.
        for (int display = 4000 + static_cast<int>(getpid() % 1000); mSocket < 0 && display < 6000; ++display)
        {
            const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
            std::memcpy(address.sun_path + 1, path.data(), path.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
            if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd, 16) == 0)
            {
                mSocket = fd;
                mDisplay = ":" + std::to_string(display);
            }
            else if (fd >= 0)
                close(fd);
        }
        if (mSocket < 0)
            throw std::runtime_error("no free display number for the fake X server");
        if (const char* display = std::getenv("DISPLAY"))
            mFormerDisplay = display;
        setenv("DISPLAY", mDisplay.c_str(), 1);
        mThread = std::thread([this] { Serve(); });
    }

    ~FakeXServer()
    {
        mStop = true;
        mThread.join();
        for (int client : mHeld)
            close(client);
        close(mSocket);
        if (mFormerDisplay.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", mFormerDisplay.c_str(), 1);
    }
    FakeXServer(const FakeXServer&) = delete;
    FakeXServer& operator=(const FakeXServer&) = delete;

    int Connections() const { return mConnections; }

private:
    void Serve()
    {
        while (!mStop)
        {
            pollfd waiting{mSocket, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            const int client = accept4(mSocket, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            ++mConnections;
            if (mAnswer == EAnswer::kHangUp)
                close(client);
            else
                mHeld.push_back(client);
        }
    }

    const EAnswer mAnswer;
    int mSocket = -1;
    std::string mDisplay;
    std::string mFormerDisplay;
    std::atomic<bool> mStop{false};
    std::atomic<int> mConnections{0};
    std::vector<int> mHeld; // the serving thread's only
    std::thread mThread;
};

} // namespace testsupport
