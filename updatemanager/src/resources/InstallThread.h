#pragma once

#include "basictools/CSingleton.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <thread>

namespace Corvane {
namespace UpdateManager {

class Installer;

// A fixed ring for one producer thread and one consumer thread; no lock.
template <typename T, std::size_t N>
class SpscQueue
{
public:
    // False (and nothing stored) when full.
    bool Push(T inValue)
    {
        const std::size_t head = mHead.load(std::memory_order_relaxed);
        const std::size_t next = (head + 1) % (N + 1);
        if (next == mTail.load(std::memory_order_acquire))
            return false;
        mSlots[head] = inValue;
        mHead.store(next, std::memory_order_release);
        return true;
    }
    bool Pop(T& outValue)
    {
        const std::size_t tail = mTail.load(std::memory_order_relaxed);
        if (tail == mHead.load(std::memory_order_acquire))
            return false;
        outValue = mSlots[tail];
        mTail.store((tail + 1) % (N + 1), std::memory_order_release);
        return true;
    }
    bool Empty() const { return mTail.load(std::memory_order_acquire) == mHead.load(std::memory_order_acquire); }

private:
    std::array<T, N + 1> mSlots{};
    std::atomic<std::size_t> mHead{0};
    std::atomic<std::size_t> mTail{0};
};

// The process-wide worker that runs install jobs one after the other. The engine's thread
// schedules jobs and collects finished ones; the queues point to installers the engine owns.
class InstallThread : public CSingleton<InstallThread>
{
public:
    static constexpr std::size_t kQueueSize = 32;
    static constexpr int kPollMs = 500;

    InstallThread();
    ~InstallThread() override;

    void ScheduleInstall(Installer* inInstaller);
    bool HasOutputCommand() const { return !mOutput.Empty(); }
    Installer* PopOutputCommand();
    void ExitAndJoin();

private:
    void Run();

    std::atomic<bool> mExit{false};
    SpscQueue<Installer*, kQueueSize> mInput;
    SpscQueue<Installer*, kQueueSize> mOutput;
    std::thread mThread;
};

} // namespace UpdateManager
} // namespace Corvane
