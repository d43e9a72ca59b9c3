/*
 * Replaces real time and real MIDI devices with objects in memory, so that tests of MIDI output
 * run without waiting and can check what was sent and when. One FakeMidiClock is shared by all
 * parts: pauses move it forward and each Send stamps its message with it, so the gaps between
 * logged messages show the pacing. A test hands Seams() to the code it tests, sets up devices and
 * failures through mPorts, and reads the log back. The two helpers at the end turn number lists
 * and JUCE messages into byte vectors for comparison.
 */
#pragma once

#include "wrapperlib/src/VST3/MidiOutputPorts.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {
namespace test {

// Starts far from 0, as a steady clock counted from the system's start does.
class FakeMidiClock final : public IMidiClock
{
public:
    static constexpr std::int64_t kStartNs = 1000000000000;
    std::int64_t NowNs() const override { return mNow.load(); }
    // One atomic step, so advances from the test and from a sending thread add up.
    void Advance(std::int64_t inNs) { mNow.fetch_add(inNs); }
    // Advancing by 5 ms adds 5000000 ns.
    void AdvanceMs(std::int64_t inMs) { Advance(inMs * 1000000); }

private:
    std::atomic<std::int64_t> mNow{kStartNs};
};

// Pauses move the fake clock instead of sleeping.
class FakeMidiPacer final : public IMidiPacer
{
public:
    explicit FakeMidiPacer(std::shared_ptr<FakeMidiClock> inClock) : mClock(std::move(inClock)) {}
    void Pause(std::int64_t inNs) override
    {
        mCallerThreadPaused.store(mCallerThreadPaused.load() || mCallerThread == std::this_thread::get_id());
        mClock->Advance(inNs);
    }
    // Set to the test's thread: a pause there would block the thread that changed a parameter.
    std::thread::id mCallerThread = std::this_thread::get_id();
    // Atomic because a test may read it while another thread pauses. mCallerThread is a plain
    // value, so change it before other threads can call Pause.
    std::atomic<bool> mCallerThreadPaused{false};

private:
    std::shared_ptr<FakeMidiClock> mClock;
};

// Port::Send fills this by position, so the order of the fields matters.
struct SentMessage
{
    std::string mDevice;
    std::int64_t mTimeNs;
    std::vector<std::uint8_t> mBytes;
};

// Devices that come and go, opens that fail, and a log of every message sent, with its time.
class FakeMidiPorts final : public IMidiOutputPorts
{
public:
    explicit FakeMidiPorts(std::shared_ptr<FakeMidiClock> inClock) : mState(std::make_shared<State>(std::move(inClock))) {}

    // Replaces the whole list. Ports already open keep working under their own copy of the name.
    void SetDevices(std::vector<std::string> inNames)
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        mState->mDevices = std::move(inNames);
    }
    // Goes by name, so it still holds after SetDevices moves the device to another position.
    void FailOpening(const std::string& inName)
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        mState->mFailing.insert(inName);
    }
    std::vector<SentMessage> Sent() const
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        return mState->mSent;
    }
    std::vector<std::vector<std::uint8_t>> SentBytes() const
    {
        std::vector<std::vector<std::uint8_t>> bytes;
        // Sent() takes the lock itself. Holding it here too would deadlock, as std::mutex is not
        // recursive.
        for (const SentMessage& message : Sent())
            bytes.push_back(message.mBytes);
        return bytes;
    }
    void ClearSent()
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        mState->mSent.clear();
    }
    // Successful opens in order, with repeats; ClearSent leaves them.
    std::vector<std::string> Opened() const
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        return mState->mOpened;
    }
    int OpenPorts() const { return mState->mOpenPorts.load(); }

    std::vector<std::string> GetDeviceNames() override
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        return mState->mDevices;
    }
    std::unique_ptr<IMidiOutputPort> Open(std::size_t inPosition) override
    {
        std::lock_guard<std::mutex> lock(mState->mLock);
        // The list may have shrunk since GetDeviceNames, so a position past its end is refused
        // like a failing device.
        if (inPosition >= mState->mDevices.size() || mState->mFailing.count(mState->mDevices[inPosition]))
            return nullptr;
        mState->mOpened.push_back(mState->mDevices[inPosition]);
        // The lock is still held while the Port is constructed, so that constructor must not take
        // it.
        return std::make_unique<Port>(mState, mState->mDevices[inPosition]);
    }

private:
    struct State
    {
        explicit State(std::shared_ptr<FakeMidiClock> inClock) : mClock(std::move(inClock)) {}
        std::shared_ptr<FakeMidiClock> mClock;
        mutable std::mutex mLock;
        std::vector<std::string> mDevices;
        std::set<std::string> mFailing;
        std::vector<std::string> mOpened;
        std::vector<SentMessage> mSent;
        std::atomic<int> mOpenPorts{0};
    };

    // Shares ownership of the state, so a port may outlive the FakeMidiPorts that opened it.
    class Port final : public IMidiOutputPort
    {
    public:
        Port(std::shared_ptr<State> inState, std::string inName) : mState(std::move(inState)), mName(std::move(inName))
        {
            ++mState->mOpenPorts;
        }
        ~Port() override { --mState->mOpenPorts; }
        void Send(const std::vector<std::uint8_t>& inBytes) override
        {
            std::lock_guard<std::mutex> lock(mState->mLock);
            // The time is read under the lock, so the order of the log agrees with its time
            // stamps.
            mState->mSent.push_back({mName, mState->mClock->NowNs(), inBytes});
        }

    private:
        std::shared_ptr<State> mState;
        std::string mName;
    };

    std::shared_ptr<State> mState;
};

// The three seams together.
struct FakeMidiOutput
{
    // Must stay first: members are initialised in order of declaration, and the next two take this
    // clock.
    std::shared_ptr<FakeMidiClock> mClock = std::make_shared<FakeMidiClock>();
    std::shared_ptr<FakeMidiPacer> mPacer = std::make_shared<FakeMidiPacer>(mClock);
    std::shared_ptr<FakeMidiPorts> mPorts = std::make_shared<FakeMidiPorts>(mClock);

    MidiOutputSeams Seams() const { return MidiOutputSeams{mPorts, mClock, mPacer}; }
};

inline std::vector<std::uint8_t> Bytes(std::initializer_list<int> inBytes)
{
    std::vector<std::uint8_t> bytes;
    for (const int byte : inBytes)
        bytes.push_back(static_cast<std::uint8_t>(byte));
    return bytes;
}

// Copies the raw bytes, F0 and F7 included, so a temporary message may be passed.
inline std::vector<std::uint8_t> BytesOf(const juce::MidiMessage& inMessage)
{
    return std::vector<std::uint8_t>(inMessage.getRawData(), inMessage.getRawData() + inMessage.getRawDataSize());
}

} // namespace test
} // namespace WrapperLib
} // namespace Corvane
