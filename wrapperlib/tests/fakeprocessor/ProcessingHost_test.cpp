/*
 * Tests the whole processing host against the fake library: parameter table, plug-in manager, data
 * manager and mixer working together. Host data goes through the mixer, which cuts it into
 * processor blocks and passes on automation, MIDI and time information. Values from the controller
 * go through the data manager, whose timer callback carries outputs back to a recording sender.
 * The tests compare audio and the shared call log with expected results. Set-up runs in the order
 * load, attach the slots, set up processing; a test that builds its host unloaded goes through the
 * steps it needs itself.
 */
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include <thread>

namespace {
namespace ProcessingHost_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

// Adds a filter over the call log that keeps the records in the order of the calls. A start index
// taken from mNumCalls before an action limits the result to what came after it, which leaves out
// the values sent at loading.
class ProcessingHostTest : public ProcessingFixture
{
protected:
    // The changes the fake processor received through SetParameter, with their block.
    std::vector<CallRecord> SetParameterCalls(std::uint32_t inId, std::uint32_t inFrom = 0) const
    {
        std::vector<CallRecord> calls;
        for (std::uint32_t i = inFrom; i < mControl->mNumCalls.load(); ++i)
            if (mControl->mCalls[i].mCall == kCallSetParameter && mControl->mCalls[i].mId == inId)
                calls.push_back(mControl->mCalls[i]);
        return calls;
    }
};

// Has to equal the block size in the control block, which these tests leave at its default of 32;
// the expected delays and block numbers rest on it.
constexpr std::uint32_t kBlock = 32;

} // namespace

TEST_F(ProcessingHostTest, LoadingBindsTheSlotAndSendsTheCurrentValues)
{
    Host host(false);
    host.mModifier.mVst[kHostOffset] = 0.125f; // the component's current value wins over the default
    ASSERT_TRUE(host.mPlugIns.LoadAll());
    host.mData.AttachSlots();

    ASSERT_NE(host.mPlugIns.GetSlotHandler(0), nullptr);
    EXPECT_EQ(host.mPlugIns.GetSlotProcessorId(0), 0);
    EXPECT_EQ(host.mPlugIns.GetSlotHandler(1), nullptr);
    const InstrumentParamDesc& table = host.mModifier.GetInstrumentParamDesc(0);
    EXPECT_EQ(table.GetDescriptor(kHostGain).mProcessorParamId, static_cast<std::int32_t>(kGainId));
    EXPECT_EQ(table.GetDescriptor(kMeter).mProcessorParamId, static_cast<std::int32_t>(kMeterId));
    EXPECT_EQ(table.GetDescriptor(kHostUnbound).mProcessorParamId, -1);
    EXPECT_EQ(table.GetEngineListenerParams(), std::set<std::uint32_t>{kMeter});
    EXPECT_EQ(table.GetStreamParams(), std::set<std::uint32_t>{kScope});
    EXPECT_EQ(host.mData.GetHostProcessorParamId(0, kHostGain), static_cast<std::int32_t>(kGainId));
    EXPECT_EQ(host.mData.GetHostProcessorParamId(0, kHostUnbound), -1);

    // Sent directly on this thread before any processing: defaults or current values; the meter
    // ignores loads; the data parameter gets its default bytes.
    const auto gain = SetParameterCalls(kGainId);
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].mValue, 1.f);
    const auto offset = SetParameterCalls(kOffsetId);
    ASSERT_EQ(offset.size(), 1u);
    EXPECT_EQ(offset[0].mValue, 0.125f);
    EXPECT_TRUE(SetParameterCalls(kMeterId).empty());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mControl->mLastData)), "default");
    EXPECT_EQ(mControl->Count(kCallProcess), 0u);
}

TEST_F(ProcessingHostTest, BadListsAndBindingsAreRefusedWithTheirMessages)
{
    {
        LogSession log;
        ProcessorDescriptors::getInstance()->AddDescriptor(FakeLibrary(), "NotMain", false);
        TestModifier modifier;
        PlugInsManager manager(modifier);
        EXPECT_FALSE(manager.LoadAll());
        EXPECT_TRUE(log.Has("init", "error", "ProcessorDescriptor idx0 Type:")) << log.Text();
        EXPECT_EQ(manager.GetProcessorCount(), 0u);
    }
    // The descriptor list is a process-wide singleton, so the entry added above would otherwise
    // still be there for the next manager.
    ResetProcessWideTables();
    {
        LogSession log;
        ProcessorDescriptors::getInstance()->AddDescriptor("/nonexistent/libGone.so", "Gone", true);
        TestModifier modifier;
        PlugInsManager manager(modifier);
        EXPECT_FALSE(manager.LoadAll());
        EXPECT_TRUE(log.Has("init", "error", "could not load the processor library /nonexistent/libGone.so"));
        EXPECT_EQ(manager.GetSlotHandler(0), nullptr);
    }
    ResetProcessWideTables();
    {
        LogSession log;
        TestModifier modifier;
        InstrumentParamDesc& table = modifier.GetInstrumentParamDesc(0);
        table.AddVstParam(BoundDescriptor("Good", "Gain", 1.f));
        table.AddVstParam(BoundDescriptor("Wrong", "Nope", 1.f));
        table.AddVstParam(BoundDescriptor("Nameless", "", 1.f));
        table.AddVstParam(BoundDescriptor("Elsewhere", "Gain", 1.f));
        // Its name would fail the lookup just as Wrong does, but processor index 5 keeps it out of
        // slot 0, so no message may mention it.
        ParamDescriptor other = BoundDescriptor("OtherProcessor", "Nope", 1.f);
        other.mProcessorIndex = 5;
        table.AddVstParam(other);
        ProcessorDescriptors::getInstance()->AddDescriptor(FakeLibrary(), "Fake", true);
        PlugInsManager manager(modifier);
        EXPECT_FALSE(manager.LoadAll()) << "a parameter could not be bound";
        EXPECT_TRUE(log.Has("parameters", "error", "param Nope not found in the engine ")) << log.Text();
        EXPECT_TRUE(log.Has("parameters", "error",
                            "the parameter Nameless did not provide processor_paramname informations and can't be "
                            "connected"));
        EXPECT_EQ(log.Count("OtherProcessor"), 0u) << "another processor's parameter is not this slot's business";
        EXPECT_EQ(table.GetDescriptor(0).mProcessorParamId, static_cast<std::int32_t>(kGainId));
        // Two host parameters may share one processor parameter: the entries 0 and 3 both name
        // Gain and both are bound.
        EXPECT_EQ(table.GetDescriptor(3).mProcessorParamId, static_cast<std::int32_t>(kGainId));
        ASSERT_NE(manager.GetSlotHandler(0), nullptr) << "the library itself loaded";
    }
}

TEST_F(ProcessingHostTest, OutputIsTheBlockProcessingDelayedByOneBlockForAnyHostBlockSize)
{
    mControl->mRamp = 0.5f; // makes the output depend on where the blocks start
    mControl->mLogBlockCalls = false;
    Host host;
    ASSERT_TRUE(host.mLoaded);
    EXPECT_EQ(host.mMixer.GetLatencySamples(), kBlock);

    // The length isn't a multiple of 32: 12365 samples make 386 blocks and leave 13 samples in an
    // unfinished block at the end of a run.
    const std::uint32_t length = 3 * 4096 + 77;
    const auto input = NoiseSignal(2, length, 5);
    // The first 32 samples stay 0 because nothing has been processed yet. After that, sample n is
    // input n - 32 at gain 1 and offset 0, plus the ramp: for n = 33 it adds 0.5 x 1 / 32 =
    // 0.015625.
    std::vector<std::vector<float>> expected(2, std::vector<float>(length, 0.f));
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t n = kBlock; n < length; ++n)
            expected[c][n] = input[c][n - kBlock] * 1.f + 0.f + 0.5f * static_cast<float>((n - kBlock) % kBlock) / kBlock;

    std::vector<std::uint32_t> mixed;
    // A fixed seed gives the same sequence of sizes in each run, so a failure can be repeated. The
    // sizes are picked from the upper bits, since the low bits of such a generator repeat after
    // short periods.
    std::uint32_t state = 17;
    const std::uint32_t choices[] = {1, 7, 31, 32, 33, 511, 4096, 0, 64, 100};
    for (int i = 0; i < 300; ++i)
    {
        state = state * 1664525u + 1013904223u;
        mixed.push_back(choices[(state >> 16) % 10]);
    }
    for (const auto& sizes : std::vector<std::vector<std::uint32_t>>{{1}, {7}, {31}, {32}, {33}, {511}, {4096}, mixed})
    {
        // Without it the 13 samples left from the last run would shift the block boundaries, and
        // the old output block would come out first.
        host.mMixer.SetUpProcessing(48000.f); // a fresh stream
        const auto output = RunThroughMixer(host.mMixer, input, sizes);
        for (std::uint32_t c = 0; c < 2; ++c)
            ASSERT_EQ(output[c], expected[c]) << "first size " << sizes[0] << " channel " << c;
    }
}

TEST_F(ProcessingHostTest, AutomationReachesTheProcessorIdInTheBlockOfItsOffset)
{
    Host host;
    const std::uint32_t length = 2048;
    std::vector<TimedChange> changes;
    for (std::uint32_t i = 0; i < 60; ++i)
    {
        // The positions run 13, 110, 207 and so on and start again near 0 after 2015, so the list
        // isn't in ascending order. The value repeats the position, so a received record tells by
        // itself which block it belongs to.
        const std::uint32_t position = (i * 97 + 13) % (length - kBlock);
        changes.push_back({position, Processor::ParamChange{kHostOffset, 0, static_cast<float>(position)}});
    }
    // Not for this processor: unbound, internal, another slot's.
    changes.push_back({5, Processor::ParamChange{kHostUnbound, 0, 1.f}});
    changes.push_back({5, Processor::ParamChange{kMeter, 0, 1.f}});
    changes.push_back({5, Processor::ParamChange{kParamIdsPerSlot + kHostOffset, 0, 1.f}});

    for (const std::uint32_t size : {1u, 7u, 33u, 511u, 4096u})
    {
        // The records carry the number of blocks processed so far, so both counters go back to 0
        // together with the new stream; otherwise the blocks of an earlier run would be added.
        mControl->mNumCalls = 0;
        mControl->mBlocks = 0;
        host.mMixer.SetUpProcessing(48000.f);
        RunThroughMixer(host.mMixer, NoiseSignal(2, length, 1), {size}, changes);
        const auto received = SetParameterCalls(kOffsetId);
        ASSERT_EQ(received.size(), 60u) << "size " << size;
        for (const CallRecord& call : received)
            EXPECT_EQ(call.mBlock, static_cast<std::uint32_t>(call.mValue) / kBlock) << "size " << size;
        EXPECT_EQ(mControl->Count(kCallSetParameter), 60u) << "nothing else reached the processor";
    }
}

TEST_F(ProcessingHostTest, MidiArrivesInItsBlockAtItsOffsetInsideTheBlock)
{
    Host host;
    Buffers buffers;
    Processor::MidiPacket events[2] = {};
    events[0].mStatus = 0x90;
    events[0].mData1 = 60;
    events[0].mSampleOffset = 5;
    events[1].mStatus = 0x80;
    events[1].mData1 = 60;
    events[1].mSampleOffset = 50;
    // Too short to complete a block, so the events of the next call start 20 samples into block 0
    // and the block count is still 0.
    host.mMixer.Process(buffers.Call(20)); // fill position 20
    HostProcessData data = buffers.Call(100);
    data.mMidiEvents = events;
    data.mNumMidiEvents = 2;
    const std::uint32_t from = mControl->mNumCalls.load();
    host.mMixer.Process(data);
    std::vector<CallRecord> midi;
    for (std::uint32_t i = from; i < mControl->mNumCalls.load(); ++i)
        if (mControl->mCalls[i].mCall == kCallProcessMidiEvent)
            midi.push_back(mControl->mCalls[i]);
    ASSERT_EQ(midi.size(), 2u);
    // Stream positions 25 and 70: blocks 0 and 2, offsets 25 and 6.
    EXPECT_EQ(midi[0].mId, 0x90u);
    EXPECT_EQ(midi[0].mBlock, 0u);
    EXPECT_EQ(midi[0].mDetail, 25u);
    EXPECT_EQ(midi[1].mId, 0x80u);
    EXPECT_EQ(midi[1].mBlock, 2u);
    EXPECT_EQ(midi[1].mDetail, 6u);

    // MIDI queued by the message thread arrives at the start of the next call.
    Processor::MidiPacket note{};
    note.mStatus = 0x91;
    host.mData.SendMidiToProcessor(0, note);
    const std::uint32_t next = mControl->mNumCalls.load();
    host.mMixer.Process(buffers.Call(32));
    const std::int64_t queued = mControl->Find(kCallProcessMidiEvent, next);
    ASSERT_GE(queued, 0);
    EXPECT_EQ(mControl->mCalls[queued].mId, 0x91u);
}

TEST_F(ProcessingHostTest, EmptyCallsDoNotProcessAndLargeCallsGoInParts)
{
    Host host;
    Buffers buffers(2, 5000);
    EXPECT_EQ(host.mMixer.Process(buffers.Call(0)), PlugInsMixer::EResult::kEmpty);
    EXPECT_EQ(mControl->Count(kCallProcess), 0u);
    EXPECT_EQ(mControl->Count(kCallBeginParameterChanges), 0u);

    // A parameter flush (no frames) is not lost: it reaches the first block that follows.
    Processor::ParamChange flush{kHostGain, 0, 0.5f};
    // The change comes with a call of no frames, so there is no block it could belong to; the host
    // side has to keep it until the 4096 frames below.
    HostProcessData data = buffers.Call(0);
    data.mParamChanges = &flush;
    data.mNumParamChanges = 1;
    EXPECT_EQ(host.mMixer.Process(data), PlugInsMixer::EResult::kEmpty);
    EXPECT_EQ(mControl->Count(kCallProcess), 0u);
    EXPECT_EQ(host.mMixer.Process(buffers.Call(4096)), PlugInsMixer::EResult::kProcessed);
    const auto gain = SetParameterCalls(kGainId);
    ASSERT_EQ(gain.size(), 2u); // the initial value, then the flushed one
    EXPECT_EQ(gain[1].mValue, 0.5f);
    EXPECT_EQ(gain[1].mBlock, 0u);

    // More frames than the core's buffers hold go through in parts, none left out.
    const std::uint32_t before = mControl->mBlocks.load();
    EXPECT_EQ(host.mMixer.Process(buffers.Call(5000)), PlugInsMixer::EResult::kProcessed);
    // The 4096 frames before made exactly 128 blocks, so this call starts on a boundary: 5000 / 32
    // gives 156 whole blocks, and the last 8 samples wait for the next call.
    EXPECT_EQ(mControl->mBlocks.load() - before, 5000u / 32u);
}

TEST_F(ProcessingHostTest, TimeInformationWithItsDefaults)
{
    Host host(true, 0.f);
    Buffers buffers;
    HostProcessData data = buffers.Call(32);
    host.mMixer.Process(data);
    EXPECT_EQ(mControl->mLastTimeInfo.mSampleRate, 44100.f) << "no rate anywhere";
    EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 120.f);
    EXPECT_EQ(mControl->mLastTimeInfo.mPlaying, 0);
    EXPECT_EQ(mControl->mLastTimeInfo.mOffline, 0u);

    host.mMixer.SetUpProcessing(96000.f);
    data.mTimeInfo.mTempo = 87.5;
    data.mTimeInfo.mTempoValid = false;
    host.mMixer.Process(data);
    EXPECT_EQ(mControl->mLastTimeInfo.mSampleRate, 96000.f) << "the set-up rate";
    EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 120.f) << "a tempo the host does not vouch for";

    // A rate in the call goes before the 96000 of the set-up. The same data object is reused, so
    // the tempo 87.5 set above takes effect as soon as its valid flag is on.
    data.mTimeInfo.mSampleRate = 48000.0;
    data.mTimeInfo.mTempoValid = true;
    data.mTimeInfo.mPlaying = true;
    data.mTimeInfo.mOffline = true;
    data.mTimeInfo.mMusicalPosition = 12.25;
    data.mTimeInfo.mMusicalPositionValid = true;
    host.mMixer.Process(data);
    EXPECT_EQ(mControl->mLastTimeInfo.mSampleRate, 48000.f);
    EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 87.5f);
    EXPECT_EQ(mControl->mLastTimeInfo.mPlaying, 1);
    EXPECT_EQ(mControl->mLastTimeInfo.mOffline, 1u);
    EXPECT_EQ(mControl->mLastTimeInfoV3.mTempo, 87.5f);
    EXPECT_EQ(mControl->mLastMusicalPosition, 12.25f);
}

TEST_F(ProcessingHostTest, TheValuePumpReportsOutputsMetersAndStreamAddresses)
{
    mControl->mNumFeedbacks = 1;
    // The reports follow block 0 and block 1, so a call of 64 frames brings out both. The gain
    // report is a message to the host and changes no gain: the meter below still shows 0.5, the
    // input at gain 1.
    mControl->mScripted[0] = ScriptedChange{0, kGainId, 0.25f};
    mControl->mNumScripted = 1;
    mControl->mToolTipAfterBlock = 1;
    std::snprintf(mControl->mToolTip, sizeof(mControl->mToolTip), "%s", "tip");
    Host host;
    ASSERT_TRUE(host.mLoaded);
    Buffers buffers;
    for (auto& channel : buffers.mIn)
        std::fill(channel.begin(), channel.end(), 0.5f);
    host.mMixer.Process(buffers.Call(64));
    host.mData.timerCallback();

    const RecordingSender& sender = host.mSender;
    const auto gain = sender.For(kHostGain);
    ASSERT_EQ(gain.size(), 1u);
    EXPECT_EQ(gain[0].AsFloat(), 0.25f);
    const auto text = sender.For(kText);
    ASSERT_EQ(text.size(), 1u);
    ASSERT_EQ(text[0].mBytes.size(), 256u);
    EXPECT_STREQ(reinterpret_cast<const char*>(text[0].mBytes.data()), "tip");
    const auto meter = sender.For(kMeter);
    ASSERT_EQ(meter.size(), 1u);
    EXPECT_EQ(meter[0].AsFloat(), 0.5f) << "the fake's peak, read with GetParameter";
    const auto scope = sender.For(kScope);
    ASSERT_EQ(scope.size(), 1u);
    // For a stream parameter the value sent is the address of the feedback record itself, and the
    // null address sent by UnpublishStreams at the end takes it back.
    EXPECT_EQ(scope[0].AsAddress(), host.mData.GetFeedbackRecord(0, 0));
    ASSERT_NE(scope[0].AsAddress(), nullptr);

    // Nothing changed: nothing more is sent.
    const std::size_t sent = sender.mSent.size();
    // Pumping again without a call in between checks that an unchanged meter or stream address
    // isn't sent a second time.
    host.mData.timerCallback();
    EXPECT_EQ(sender.mSent.size(), sent);
    // The meter moves: sent again.
    for (auto& channel : buffers.mIn)
        std::fill(channel.begin(), channel.end(), 0.25f);
    host.mMixer.Process(buffers.Call(64));
    host.mData.timerCallback();
    ASSERT_EQ(sender.For(kMeter).size(), 2u);
    EXPECT_EQ(sender.For(kMeter)[1].AsFloat(), 0.25f);

    host.mData.UnpublishStreams();
    ASSERT_EQ(sender.For(kScope).size(), 2u);
    EXPECT_EQ(sender.For(kScope)[1].AsAddress(), nullptr);
}

TEST_F(ProcessingHostTest, FeedbackChannelsFillTheirSampleRing)
{
    mControl->mNumFeedbacks = 1;
    Host host(true, 44100.f);
    AudioSampleRingBuffer* record = host.mData.GetFeedbackRecord(0, 0);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->mRing, nullptr);
    EXPECT_EQ(record->mRing->mCellCount, 3529u);
    EXPECT_EQ(host.mData.GetFeedbackRecord(0, 1), nullptr);

    const auto input = NoiseSignal(2, 1000, 3);
    const auto output = RunThroughMixer(host.mMixer, input, {7});
    // The feedback is the processed block, which the host hears one block later.
    std::vector<float> ring(4000, 0.f);
    // The busy flag is held just for the read and given back before the checks, since a failing
    // ASSERT returns from the test at once and would leave it taken.
    record->AcquireBusyFlag();
    const std::uint64_t count = record->ReadSamples(ring.data(), ring.size());
    record->ReleaseBusyFlag();
    // 31 whole blocks, 992 samples: the last 8 of the 1000 have not been processed.
    ASSERT_EQ(count, (1000u / kBlock) * kBlock);
    // Output lags by one block, so ring sample i is heard at i + 32. The loop stops after i = 967,
    // because the remaining 24 ring samples haven't reached the output yet.
    for (std::uint64_t i = 0; i + kBlock < 1000; ++i)
        ASSERT_EQ(ring[i], output[0][i + kBlock]) << i;

    // Without feedback channels: no record, no address published.
    host.mData.timerCallback();
    // The second host needs a control block of its own, with the default of no feedback channels,
    // and tables without the first host's entries.
    ResetProcessWideTables();
    mControl = &FreshControl();
    Host plain;
    EXPECT_EQ(plain.mData.GetFeedbackRecordCount(0), 0u);
    plain.mData.timerCallback();
    EXPECT_TRUE(plain.mSender.For(kScope).empty());
}

TEST_F(ProcessingHostTest, ControllerValuesGoDirectBeforeProcessingAndThroughTheRingsAfter)
{
    Host host;
    const std::uint32_t offsetId = kHostOffset;
    float value = 0.3f;
    const std::uint64_t thisThread = static_cast<std::uint64_t>(pthread_self());

    // Before the audio thread starts: applied at once.
    ASSERT_TRUE(host.mData.SendValueToProcessor(offsetId, &value, sizeof(value)));
    // Index 1 is Offset, because a parameter's id is kFirstParamId plus its index.
    EXPECT_EQ(mControl->mParams[1].load(), 0.3f);
    EXPECT_FALSE(host.Handler().IsAudioStarted());
    const std::uint8_t bytes[4] = {'a', 'b', 'c', 0};
    ASSERT_TRUE(host.mData.SendValueToProcessor(kText, bytes, sizeof(bytes)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mControl->mLastData)), "abc");

    // Refused: unbound, unknown kind of bytes, another slot.
    EXPECT_FALSE(host.mData.SendValueToProcessor(kHostUnbound, &value, sizeof(value)));
    EXPECT_FALSE(host.mData.SendValueToProcessor(offsetId, bytes, 3));
    EXPECT_FALSE(host.mData.SendValueToProcessor(kParamIdsPerSlot + offsetId, &value, sizeof(value)));

    // The thread is joined before anything is read, so the steps run strictly one after another.
    // Its Process call marks the audio as started, and from then on values are queued instead of
    // applied at once.
    std::thread audio([&] {
        Buffers buffers;
        host.mMixer.Process(buffers.Call(32));
    });
    audio.join();
    EXPECT_TRUE(host.Handler().IsAudioStarted());

    // Now through the rings: nothing changes until the next call, then in that call's first block.
    value = 0.6f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(offsetId, &value, sizeof(value)));
    const std::uint8_t later[3] = {'x', 'y', 0};
    ASSERT_TRUE(host.mData.SendValueToProcessor(kText, later, sizeof(later)));
    EXPECT_EQ(mControl->mParams[1].load(), 0.3f);
    const std::uint32_t from = mControl->mNumCalls.load();
    std::thread audio2([&] {
        Buffers buffers;
        // The first call ended on a block boundary, so 40 frames complete one block and leave 8,
        // which is enough for the queued values to get through.
        host.mMixer.Process(buffers.Call(40));
    });
    audio2.join();
    EXPECT_EQ(mControl->mParams[1].load(), 0.6f);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mControl->mLastData)), "xy");
    const auto calls = SetParameterCalls(kOffsetId, from);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].mThread, thisThread);
    const std::int64_t data = mControl->Find(kCallSetParameterData, from);
    const std::int64_t firstProcess = mControl->Find(kCallProcess, from);
    ASSERT_GE(data, 0);
    EXPECT_LT(data, firstProcess) << "data before the blocks of the call";

    // The value pump frees the data block handed back by the audio thread (ASan checks the rest).
    host.mData.timerCallback();

    // Processing stops: queued values are applied now, later ones directly again.
    value = 0.9f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(offsetId, &value, sizeof(value)));
    // Still the old value, which proves that the 0.9 is waiting and that StopProcessing is what
    // applies it.
    EXPECT_EQ(mControl->mParams[1].load(), 0.6f);
    host.mMixer.StopProcessing();
    EXPECT_EQ(mControl->mParams[1].load(), 0.9f);
    EXPECT_FALSE(host.Handler().IsAudioStarted());
    value = 0.1f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(offsetId, &value, sizeof(value)));
    EXPECT_EQ(mControl->mParams[1].load(), 0.1f);
}

// The rings and record lists come with the first set-up, so that a scan does not pay for them. A
// host that processes before any set-up gets no automation through, and no fault.
TEST_F(ProcessingHostTest, ProcessingBeforeTheFirstSetUpPassesNoAutomationAndTheSetUpLetsItThrough)
{
    Host host(false);
    ASSERT_TRUE(host.mPlugIns.LoadAll());
    host.mData.AttachSlots();
    const std::uint32_t loaded = mControl->mNumCalls.load(); // the values sent at load
    const std::vector<TimedChange> automation{{3, Processor::ParamChange{kHostOffset, 0, 0.25f}}};

    RunThroughMixer(host.mMixer, NoiseSignal(2, 64, 1), {64}, automation);
    EXPECT_TRUE(SetParameterCalls(kOffsetId, loaded).empty());

    host.mMixer.SetUpProcessing(48000.f);
    RunThroughMixer(host.mMixer, NoiseSignal(2, 64, 1), {64}, automation);
    const auto calls = SetParameterCalls(kOffsetId, loaded);
    // One record, not two: the change from the call before the set-up was dropped, not kept for
    // later.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mValue, 0.25f);
}

TEST_F(ProcessingHostTest, FullRingsLoseNothingAndKeepTheOrder)
{
    Host host;
    Buffers buffers;
    host.mMixer.Process(buffers.Call(32)); // the audio has started
    // 1500 more than the ring size, so the surplus has to wait outside the ring. The values count
    // from 1, so a missing, doubled or swapped one shows up as a mismatch with i + 1 below.
    const std::uint32_t count = ProcessDataManager::kParamInRingSize + 1500;
    for (std::uint32_t i = 1; i <= count; ++i)
        host.mData.SendProcessorParameter(0, kOffsetId, static_cast<float>(i));
    const std::uint32_t from = mControl->mNumCalls.load();
    // The first call empties the ring, the timer callback then has room to refill it from the
    // waiting values, and the second call takes those. Both calls have 32 frames, so each
    // completes a block.
    host.mMixer.Process(buffers.Call(32));
    host.mData.timerCallback(); // moves the waiting values into the ring
    host.mMixer.Process(buffers.Call(32));
    const auto calls = SetParameterCalls(kOffsetId, from);
    ASSERT_EQ(calls.size(), count);
    for (std::uint32_t i = 0; i < count; ++i)
        ASSERT_EQ(calls[i].mValue, static_cast<float>(i + 1));
}

TEST_F(ProcessingHostTest, MonoHostAndTerminatedProcessorAndThrowingProcessor)
{
    Host host;
    Buffers mono(1);
    std::fill(mono.mIn[0].begin(), mono.mIn[0].end(), 0.5f);
    EXPECT_EQ(host.mMixer.Process(mono.Call(64)), PlugInsMixer::EResult::kProcessed);
    // A mono host may drive a processor configured for two channels: the fake sees one input and
    // one output, and the call isn't refused.
    EXPECT_EQ(mControl->mLastNumInputs, 1u);
    EXPECT_EQ(mControl->mLastNumOutputs, 1u);
    // Sample 40 lies past the first 32 of delay, so it already carries processed input.
    EXPECT_EQ(mono.mOut[0][40], 0.5f);
    EXPECT_GE(host.mMixer.GetCpuLoad(), 0.f);
    EXPECT_TRUE(std::isfinite(host.mMixer.GetCpuLoad()));

    {
        LogSession log;
        mControl->mThrow = kThrowOnProcess;
        EXPECT_EQ(host.mMixer.Process(mono.Call(64)), PlugInsMixer::EResult::kFailed);
        EXPECT_EQ(mono.mOut[0][40], 0.f);
        EXPECT_TRUE(log.Has("process", "error", "fake Process failure"));
        mControl->mThrow = 0;
    }

    host.mPlugIns.TerminateAll();
    EXPECT_FALSE(IsLibraryLoaded(FakeLibrary()));
    // The 7 makes it visible that the buffer is cleared even when the slot has no processor; the
    // result is still kProcessed, not a failure.
    std::fill(mono.mOut[0].begin(), mono.mOut[0].end(), 7.f);
    EXPECT_EQ(host.mMixer.Process(mono.Call(64)), PlugInsMixer::EResult::kProcessed);
    EXPECT_EQ(mono.mOut[0][0], 0.f) << "silence without a processor";
    EXPECT_EQ(host.mMixer.GetLatencySamples(), 0u);
}

// The load follows a one-pole filter of 0.3 s of audio: a step to a steady load reaches 1 - 1/e of
// it after 0.3 s of audio, however the audio is cut into calls.
TEST_F(ProcessingHostTest, CpuLoadIsSmoothedOverThreeTenthsOfASecondOfAudio)
{
    struct SCase
    {
        const char* mName;
        double mLoad;
        std::uint32_t mCalls;
        std::uint32_t mSamplesPerCall;
        float mExpected;
    };
    // Each expected value is load x (1 - exp(-t / 0.3)), t being the audio time of the calls
    // together. Thirty calls of 441 samples at 44100 Hz make 0.3 s, so half load reaches 0.5 x
    // 0.63212 = 0.31606. A load of 2 takes the result above 1, and 9 s of full load is as good as
    // 1.
    const SCase cases[] = {
        {"one 10 ms call at half load", 0.5, 1, 441, 0.0163919f},
        {"thirty 10 ms calls at half load", 0.5, 30, 441, 0.3160603f},
        {"one 300 ms call at full load", 1.0, 1, 13230, 0.6321206f},
        {"a late 300 ms call", 2.0, 1, 13230, 1.2642411f},
        {"ten 900 ms calls at full load", 1.0, 10, 39690, 1.0f},
    };
    for (const SCase& testCase : cases)
    {
        Host host;
        // The first argument is the time spent, in seconds: half load over 441 samples means 0.005
        // s of work for 0.01 s of audio.
        for (std::uint32_t call = 0; call < testCase.mCalls; ++call)
            host.mMixer.UpdateCpuLoad(testCase.mLoad * testCase.mSamplesPerCall / 44100.0, testCase.mSamplesPerCall,
                                      44100.f);
        EXPECT_NEAR(host.mMixer.GetCpuLoad(), testCase.mExpected, 2e-6f) << testCase.mName;
    }
}

// A stepped host-visible parameter (a list of 4 items, 3 steps for a host) reaches the processor
// only on its steps, by each road: the value sent at binding (a default between two steps), a
// value of the controller or a state, and host automation; a value between steps as its nearest
// step, the one a host keeps. Continuous parameters pass unchanged.
TEST_F(ProcessingHostTest, AValueBetweenStepsReachesTheProcessorAsItsNearestStep)
{
    // The test fills the table and the processor list itself, because it needs its own
    // descriptors. Indexes follow the order of adding, so the two parameters have to be added in
    // the order that kHostGain and kHostOffset expect.
    Host host(false, 48000.f, false);
    InstrumentParamDesc& table = host.mModifier.GetInstrumentParamDesc(0);
    table.AddVstParam(BoundDescriptor("HostGain", "Gain", 0.5f));
    ParamDescriptor stepped = BoundDescriptor("HostOffset", "Offset", 0.5f);
    stepped.mIsDiscrete = true;
    // Four items lie at 0, 1/3, 2/3 and 1.
    stepped.mItems = {"35", "60", "110", "220"};
    table.AddVstParam(stepped);
    ProcessorDescriptors::getInstance()->AddDescriptor(FakeLibrary(), "Fake", true);
    ASSERT_TRUE(host.mPlugIns.LoadAll());
    host.mData.AttachSlots();
    host.mMixer.SetUpProcessing(48000.f);

    // Binding: the default 0.5 as the step a host makes of it.
    ASSERT_EQ(SetParameterCalls(kOffsetId).size(), 1u);
    // 0.5 lies midway between two steps: 0.5 x 3 = 1.5 is rounded up to step 2, which gives 2/3.
    EXPECT_EQ(SetParameterCalls(kOffsetId)[0].mValue, 2.f / 3.f);
    EXPECT_EQ(SetParameterCalls(kGainId)[0].mValue, 0.5f);

    // The controller's road (and a state's) before and while processing.
    float value = 0.2f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(kHostOffset, &value, sizeof(value)));
    // 0.2 x 3 = 0.6 goes to step 1, hence 1/3; the continuous gain below keeps its 0.1.
    EXPECT_EQ(mControl->mParams[1].load(), 1.f / 3.f);
    value = 0.1f;
    ASSERT_TRUE(host.mData.SendValueToProcessor(kHostGain, &value, sizeof(value)));
    EXPECT_EQ(mControl->mParams[0].load(), 0.1f);

    // Host automation, point by point.
    const std::vector<std::pair<float, float>> points = {
        {0.f, 0.f}, {0.16f, 0.f}, {0.17f, 1.f / 3.f}, {0.5f, 2.f / 3.f}, {0.84f, 1.f}, {1.f, 1.f}, {2.f / 3.f, 2.f / 3.f}};
    std::vector<TimedChange> changes;
    for (std::uint32_t i = 0; i < points.size(); ++i)
    {
        // One point per block, so that each gives its own records in order. HostGain gets the same
        // values for comparison: it is continuous, so they must come through unchanged.
        changes.push_back({i * kBlock, Processor::ParamChange{kHostOffset, 0, points[i].first}});
        changes.push_back({i * kBlock, Processor::ParamChange{kHostGain, 0, points[i].first}});
    }
    const std::uint32_t from = mControl->mNumCalls.load();
    RunThroughMixer(host.mMixer, NoiseSignal(2, 512, 3), {kBlock}, changes);
    const auto offsets = SetParameterCalls(kOffsetId, from);
    const auto gains = SetParameterCalls(kGainId, from);
    ASSERT_EQ(offsets.size(), points.size());
    ASSERT_EQ(gains.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        // 0.16 x 3 = 0.48 falls to step 0 and 0.17 x 3 = 0.51 rises to step 1; 0.84 x 3 = 2.52
        // gives step 3, and 2/3 is already a step and stays.
        EXPECT_EQ(offsets[i].mValue, points[i].second) << "automation " << points[i].first;
        EXPECT_EQ(gains[i].mValue, points[i].first);
    }
}

} // namespace ProcessingHost_test
} // namespace
