/*
 * Queues messages from any thread and sends them from one worker thread that starts with the first
 * Push. Push and Run share the deque under mLock; mWake announces work or the stop, and mDrained
 * tells Flush that nothing is left.
 */
#include "wrapperlib/src/VST3/MidiSendQueue.h"

#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane {
namespace WrapperLib {

MidiSendQueue::MidiSendQueue(std::shared_ptr<IMidiClock> inClock, std::shared_ptr<IMidiPacer> inPacer)
    : mClock(std::move(inClock)), mPacer(std::move(inPacer))
{
}

MidiSendQueue::~MidiSendQueue()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStop = true;
    }
    mWake.notify_all();
    // Run returns only when the deque is empty, so this join waits for the remaining messages.
    if (mThread.joinable())
        mThread.join();
}

void MidiSendQueue::Push(std::shared_ptr<IMidiOutputPort> inPort, std::vector<std::uint8_t> inBytes)
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        if (mItems.size() >= kMaxWaiting)
        {
            // Every drop is counted, but only the first is logged.
            if (mDropped++ == 0)
                wlog::Log("midi", kLogWarning, "OutputMidiManager: more messages than the pace sends, the oldest dropped");
            mItems.pop_front();
        }
        mItems.push_back(SItem{std::move(inPort), std::move(inBytes)});
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
    }
    mWake.notify_one();
}

std::size_t MidiSendQueue::GetDropped() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDropped;
}

void MidiSendQueue::Flush()
{
    std::unique_lock<std::mutex> lock(mLock);
    // An empty deque is not enough: the last message may have been taken out and still be on its
    // way.
    mDrained.wait(lock, [this] { return mItems.empty() && !mSending; });
}

void MidiSendQueue::Run()
{
    std::unique_lock<std::mutex> lock(mLock);
    for (;;)
    {
        mWake.wait(lock, [this] { return mStop || !mItems.empty(); });
        // Awake with nothing queued means stop; while messages remain, a stop does not end the
        // loop.
        if (mItems.empty())
            return;
        SItem item = std::move(mItems.front());
        mItems.pop_front();
        mSending = true;
        // Unlocked during the pause and the send, so Push does not wait for the device.
        lock.unlock();
        SendPaced(item);
        // The port may close here, after its last message.
        item.mPort.reset();
        lock.lock();
        mSending = false;
        if (mItems.empty())
            mDrained.notify_all();
    }
}

void MidiSendQueue::SendPaced(SItem& ioItem)
{
    if (mSentAny)
    {
        const std::int64_t since = mClock->NowNs() - mLastSentNs;
        // If the last send ended 400000 ns ago, the pause is 600000 ns.
        if (since < kSpacingNs)
            mPacer->Pause(kSpacingNs - since);
    }
    // An exception leaving the thread function would end the process; caught here, it costs one
    // message.
    try
    {
        ioItem.mPort->Send(ioItem.mBytes);
    }
    catch (const std::exception& e)
    {
        wlog::Log("midi", kLogError, "OutputMidiManager: sending failed: ", e.what());
    }
    catch (...)
    {
        wlog::Log("midi", kLogError, "OutputMidiManager: sending failed");
    }
    mSentAny = true;
    mLastSentNs = mClock->NowNs();
}

} // namespace WrapperLib
} // namespace Corvane
