// The hardware output under several threads: messages pushed from many threads while the send
// thread drains and someone waits for it, parameter listeners firing from several threads while
// the message thread switches controllers and devices come and go, then the queue and the
// manager destroyed with messages still waiting.

#include "wrapperlib/tests/FakeMidiOutput.h"

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/ExpMidiMessage.h"
#include "wrapperlib/src/VST3/MidiSendQueue.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
namespace HardwareOutputThreads_test {

namespace {

using namespace Corvane::WrapperLib;
using test::BytesOf;
using test::SentMessage;

// Consecutive messages of the whole log are at least the spacing apart on the fake clock.
void ExpectSpaced(const std::vector<SentMessage>& inSent)
{
    // Starting at 1 lets an empty log or a single message pass. Neighbours are compared whatever
    // their device, so the spacing holds across all ports together and not per port.
    for (std::size_t i = 1; i < inSent.size(); ++i)
    {
        EXPECT_GE(inSent[i].mTimeNs - inSent[i - 1].mTimeNs, MidiSendQueue::kSpacingNs) << i;
    }
}

// Four producers push 150 messages each while another thread flushes. All 600 must arrive, each on
// the right device and in its producer's order; how the producers interleave is left open.
TEST(HardwareOutputThreads, MessagesFromManyThreadsKeepTheirOrderAndAllLeaveBeforeTheQueueGoes)
{
    constexpr int kProducers = 4;
    // Stays below 256 because the index travels in a single byte of the message.
    constexpr int kPerProducer = 150;
    test::FakeMidiOutput fake;
    fake.mPorts->SetDevices({"A", "B"});
    std::shared_ptr<IMidiOutputPort> ports[2] = {fake.mPorts->Open(0), fake.mPorts->Open(1)};
    auto queue = std::make_unique<MidiSendQueue>(fake.mClock, fake.mPacer);

    std::atomic<bool> producing{true};
    // Flushes without a break while the producers push, so that draining and pushing overlap. Its
    // last round may leave messages behind, which the queue's destruction must then send.
    std::thread flusher([&] {
        while (producing.load())
            queue->Flush();
    });
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            // Each message names its producer and its index. Producers 0 and 2 write to port A, 1
            // and 3 to port B, so the log alone shows where a message belonged and when it was
            // pushed.
            for (int i = 0; i < kPerProducer; ++i)
                queue->Push(ports[p % 2], {0xF0, static_cast<std::uint8_t>(p), static_cast<std::uint8_t>(i), 0xF7});
        });
    for (std::thread& producer : producers)
        producer.join();
    // The flag falls after the producers are joined, and the flusher is joined before the queue is
    // destroyed, because it calls Flush through the same pointer.
    producing.store(false);
    flusher.join();
    // Drops the test's own references, so that a port still open from here on is held by the queue
    // and the count of open ports at the end means something.
    for (std::shared_ptr<IMidiOutputPort>& port : ports)
        port.reset();
    // Whatever is still queued holds its port open and is sent before the queue is gone.
    queue.reset();

    const std::vector<SentMessage> sent = fake.mPorts->Sent();
    ASSERT_EQ(sent.size(), static_cast<std::size_t>(kProducers * kPerProducer));
    // The index expected next from each producer. It is set from the message received, so one gap
    // gives one failure instead of failing every later message of that producer.
    std::vector<int> next(kProducers, 0);
    for (const SentMessage& message : sent)
    {
        ASSERT_EQ(message.mBytes.size(), 4u);
        const int producer = message.mBytes[1];
        ASSERT_LT(producer, kProducers);
        EXPECT_EQ(message.mDevice, producer % 2 ? "B" : "A");
        EXPECT_EQ(message.mBytes[2], next[producer]) << "producer " << producer;
        next[producer] = message.mBytes[2] + 1;
    }
    ExpectSpaced(sent);
    EXPECT_EQ(fake.mPorts->OpenPorts(), 0);
    EXPECT_FALSE(fake.mPacer->mCallerThreadPaused.load());
}

// Three parameters on items 1-3 of "Pad"; "Keys" mirrors the same parameters on items 4-6.
constexpr std::uint32_t kFirstParam = 10;
constexpr int kParams = 3;
// The values run from 0 to 127, and every step is a value of its own in the messages.
constexpr int kSteps = 128;

// Resolves the parameter names used in the controller texts. An unknown name gives the all-ones
// id, which none of the three parameters has.
std::uint32_t NameToId(const std::string& inName)
{
    static const std::map<std::string, std::uint32_t> ids = {{"P0", 10}, {"P1", 11}, {"P2", 12}};
    const auto it = ids.find(inName);
    return it == ids.end() ? 0xFFFFFFFFu : it->second;
}

// Builds one controller element with an action per parameter on consecutive items: with first item
// 4, P0 goes to item 4, P1 to 5 and P2 to 6.
std::string Controller(const std::string& inName, const std::string& inOutput, int inFirstItem)
{
    std::string text = "<controller name=\"" + inName + "\" midiname=\"" + inOutput + "\">";
    for (int p = 0; p < kParams; ++p)
        text += "<action type=\"set_value\" version=\"2\" param=\"P" + std::to_string(p) + "\" itemid=\"" +
                std::to_string(inFirstItem + p) + "\"/>";
    return text + "</controller>";
}

// Holds a manager with two controllers on fake devices. A test moves the parameters through
// MoveParametersWhile, which also destroys the manager, and afterwards reads what was sent from
// the fake, which outlives it.
class ManagerThreads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFake.mPorts->SetDevices({"Pad Out", "Keys Out"});
        mManager = std::make_unique<OutputMidiManager>(nullptr, mFake.Seams());
        // Both devices exist before loading and Pad is the default controller, so its output is
        // expected to be open at once.
        ASSERT_TRUE(mManager->LoadFromString("<rootnode><defaultcontroller name=\"Pad\"/>" +
                                                 Controller("Pad", "Pad Out", 1) + Controller("Keys", "Keys Out", 4) +
                                                 "</rootnode>",
                                             NameToId));
        ASSERT_TRUE(mManager->IsOutputOpen());
    }

    // One thread per parameter moves it up through kSteps values, as automation would, while
    // inMessageThread runs on this thread; then the manager goes at once.
    template <typename MessageThread>
    void MoveParametersWhile(MessageThread inMessageThread)
    {
        // Counts the movers still at work; each takes itself off after its last change, which ends
        // the loop on this thread.
        std::atomic<int> running{kParams};
        std::vector<std::thread> movers;
        for (int p = 0; p < kParams; ++p)
            movers.emplace_back([&, p] {
                // Step i becomes i / 128, for example 64 becomes 0.5. Dividing by a power of two
                // is exact in a float, so each step can be told from its neighbours in the
                // messages.
                for (int i = 0; i < kSteps; ++i)
                    mManager->OnParamChanged(kFirstParam + static_cast<std::uint32_t>(p),
                                             ParamValue(static_cast<float>(i) / kSteps), ChangeReason::kController);
                running.fetch_sub(1);
            });
        // Tested before the call, so inMessageThread may not run at all if the movers finish
        // first.
        while (running.load() > 0)
            inMessageThread();
        // The movers use mManager, so they must be joined before it is reset.
        for (std::thread& mover : movers)
            mover.join();
        mManager.reset();
    }

    // Per item, the values sent in order.
    std::map<int, std::vector<int>> ValuesByItem()
    {
        // Turns messages back into numbers by building every possible one beforehand: 6 items
        // times 128 values give 768 byte strings, each mapped to its item and value.
        std::map<std::vector<std::uint8_t>, std::pair<int, int>> known;
        for (int item = 1; item <= 2 * kParams; ++item)
            for (int value = 0; value < kSteps; ++value)
                known[BytesOf(ExpMidiMessage49::BuildSetValue(item, value))] = {item, value};
        std::map<int, std::vector<int>> values;
        for (const SentMessage& message : mFake.mPorts->Sent())
        {
            const auto found = known.find(message.mBytes);
            // An unknown message fails the test but does not stop the sorting of the rest.
            if (found == known.end())
                ADD_FAILURE() << "not a value message of the controllers: " << message.mBytes.size() << " bytes";
            else
                values[found->second.first].push_back(found->second.second);
        }
        return values;
    }

    // Declared before the manager and so destroyed after it: the manager works through the seams
    // this object hands out.
    test::FakeMidiOutput mFake;
    std::unique_ptr<OutputMidiManager> mManager;
};

// With the devices and the selection left alone, no change may be lost: each Pad item must show
// all 128 values in order, though the message thread flushes and queries meanwhile.
TEST_F(ManagerThreads, ChangesFromSeveralThreadsAllReachTheDeviceInTheirOrder)
{
    MoveParametersWhile([this] {
        mManager->Flush();
        mManager->FindConnectedControllerName();
        mManager->GetCurrentInputName();
    });

    const std::map<int, std::vector<int>> values = ValuesByItem();
    std::vector<int> all(kSteps);
    for (int i = 0; i < kSteps; ++i)
        all[static_cast<std::size_t>(i)] = i;
    // A missing item is compared as an empty list, so it is reported as a failure instead of
    // throwing from at().
    for (int item = 1; item <= kParams; ++item)
        EXPECT_EQ(values.count(item) ? values.at(item) : std::vector<int>(), all) << "item " << item;
    EXPECT_EQ(values.count(kParams + 1), 0u) << "Keys was never selected";
    ExpectSpaced(mFake.mPorts->Sent());
    EXPECT_EQ(mFake.mPorts->OpenPorts(), 0);
}

// Here changes may be lost, since the output can be closed or switched at any moment; what does
// arrive must still be in order.
TEST_F(ManagerThreads, SwitchingControllersAndVanishingDevicesDropChangesButNeverReorderThem)
{
    int round = 0;
    MoveParametersWhile([&] {
        ++round;
        // Pad's device is missing in every third round while the selection alternates, so round 6,
        // for example, selects Pad without its device and round 3 selects Keys with only its own
        // device present.
        mFake.mPorts->SetDevices(round % 3 == 0 ? std::vector<std::string>{"Keys Out"}
                                                : std::vector<std::string>{"Pad Out", "Keys Out"});
        mManager->SelectController(round % 2 ? "Keys" : "Pad");
        mManager->GetCurrentControllerName();
        mManager->GetDisplayValues();
    });

    // Strictly rising values allow gaps, such as 3, 7, 9, but no repeat and no step back. Items of
    // both controllers are checked.
    for (const auto& [item, sent] : ValuesByItem())
        for (std::size_t i = 1; i < sent.size(); ++i)
            EXPECT_LT(sent[i - 1], sent[i]) << "item " << item << " at " << i;
    ExpectSpaced(mFake.mPorts->Sent());
    EXPECT_EQ(mFake.mPorts->OpenPorts(), 0) << "every port closed with the manager";
}

} // namespace

} // namespace HardwareOutputThreads_test
} // namespace
