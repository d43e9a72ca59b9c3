#pragma once

#include "wrapperlib/src/VST3/MidiOutputPorts.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// Sends MIDI messages in the order they were pushed, at least kSpacingNs apart, on a thread of its
// own: a device takes one message at a time, and the thread that changed a parameter (message
// thread, host automation) must not wait for it. Each message keeps its port open until it is
// sent, so a port closes only after its last message.
class MidiSendQueue
{
public:
    static constexpr std::int64_t kSpacingNs = 1000000;
    // A second of output at the pace: past it the oldest waiting message goes, as later values
    // supersede it, and a flush never waits longer than that.
    static constexpr std::size_t kMaxWaiting = 1000;

    MidiSendQueue(std::shared_ptr<IMidiClock> inClock, std::shared_ptr<IMidiPacer> inPacer);
    // Sends what is queued, then stops.
    ~MidiSendQueue();

    MidiSendQueue(const MidiSendQueue&) = delete;
    MidiSendQueue& operator=(const MidiSendQueue&) = delete;

    void Push(std::shared_ptr<IMidiOutputPort> inPort, std::vector<std::uint8_t> inBytes);
    // Messages dropped because kMaxWaiting were waiting.
    std::size_t GetDropped() const;
    // Returns once every message pushed before the call was sent.
    void Flush();

private:
    struct SItem
    {
        std::shared_ptr<IMidiOutputPort> mPort;
        std::vector<std::uint8_t> mBytes;
    };

    void Run();
    void SendPaced(SItem& ioItem);

    std::shared_ptr<IMidiClock> mClock;
    std::shared_ptr<IMidiPacer> mPacer;
    mutable std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mDrained;
    std::deque<SItem> mItems;
    bool mSending = false;
    bool mStop = false;
    std::size_t mDropped = 0;
    // Sender thread only.
    bool mSentAny = false;
    std::int64_t mLastSentNs = 0;
    // Started by the first message.
    std::thread mThread;
};

} // namespace WrapperLib
} // namespace Corvane
