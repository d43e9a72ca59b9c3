// The bundle's module with the fake processor library in place of the real one (a contents file
// of its own in a copy of the bundle), for what the real processor does not show: where MIDI
// events and automation land, scripted output changes and data, and a processor that throws.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "wrapperlib/tests/fakeprocessor/FakeProcessorControl.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>

namespace {
namespace PluginFakeProcessor_test {

using namespace Steinberg;
using namespace PluginTest;
using namespace FakeProcessorTest;
using Vst3TestHost::PluginHost;
using Vst3TestHost::ReceivedMessage;
using Vst3TestHost::RenderRequest;
using Vst3TestHost::RenderResult;

namespace {

// A host block that is not a multiple of the processor's.
constexpr int kBlock = 10;

// The folder alone, because the contents file gives the library's name and its path in separate
// attributes.
std::string FakeLibraryFolder()
{
    return fs::path(TOLVA_FAKE_PROCESSOR_LIBRARY).parent_path().string();
}

// Gain, Offset, Meter and Text are each bound to the fake's parameter of the same name, the first
// two in the vst section and the others in the internal one. The remaining entries carry
// DONT_TRANSMIT_TO_ENGINE in place of a processor parameter.
std::string FakeContents()
{
    const std::string p = "processor_instance=\"Fake\" ";
    const std::string ignored = p + "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1.0.0\">\n"
           "  <processor instance=\"Fake\" libname=\"FakeProcessor\" libpath=\"" +
           FakeLibraryFolder() + "\" is_main=\"1\"/>\n  <vst>\n" + "    <param name=\"Gain\" " + p +
           "processor_paramname=\"Gain\" defaultvalnorm=\"1\"/>\n" + "    <param name=\"Offset\" " + p +
           "processor_paramname=\"Offset\" defaultvalnorm=\"0\"/>\n  </vst>\n  <internal>\n" +
           "    <param name=\"PluginEnabled\" " + ignored + "/>\n" + "    <param name=\"MIDI Assign\" " + ignored +
           "/>\n" + "    <param name=\"CurrentParamIdSelectedForMidiCCAssignment\" " + ignored + "/>\n" +
           "    <param name=\"MIDI Channel\" " + ignored + "><item text=\"All\"/><item from=\"1\" to=\"16\"/></param>\n" +
           "    <param name=\"ParamIdMidiAssignmentChanged\" " + ignored + " datasize=\"24\" notsetmodified=\"1\"/>\n" +
           "    <param name=\"CPU\" " + ignored + "/>\n" + "    <param name=\"Meter\" " + p +
           "processor_paramname=\"Meter\" defaultvalnorm=\"0\" enginelistener=\"1\" ignoreonload=\"1\"/>\n" +
           "    <param name=\"Text\" " + p +
           "processor_paramname=\"Text\" datasize=\"16\" ignoreonload=\"1\"/>\n  </internal>\n</rootnode>\n";
}

// A bundle copy running the fake processor, with the fake's control block published.
class FakeBundle : public ::testing::Test
{
protected:
    // Runs before each test body, so the contents file and the environment variable are in place
    // before a host opens the bundle. The file has to be written before ScopedContents is given
    // its path.
    void SetUp() override
    {
        mBundle.Write("Contents/Resources/Tolva-Pre.xml", FakeContents());
        mContents.emplace(ResourcesOf(mBundle.Path()) + "/Tolva-Pre.xml");
        // Never freed: the library may record its unloading after the test body is done.
        static Control* control = new Control;
        // The allocation is made once and reused: destroying the block and constructing it again
        // in place gives each test fresh values at an unchanged address, so an address published
        // by an earlier test still points at a live block.
        control->~Control();
        mControl = new (control) Control;
        // Large enough for the 16 hexadecimal digits of a 64-bit address and the terminator.
        char address[32];
        std::snprintf(address, sizeof(address), "%llx",
                      static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mControl)));
        // setenv copies the text, so the local buffer may go; the last argument replaces the value
        // left by an earlier test.
        setenv(kControlVariable, address, 1);
    }

    // Tests that script the fake through mControl do so before calling this, so that the settings
    // are there from the processor's creation on.
    void Open()
    {
        mHost = std::make_unique<PluginHost>();
        ASSERT_TRUE(mHost->Open(mBundle.Path(), Config())) << mHost->GetLastError();
    }

    // The call records of one kind made while blocks were processed.
    std::vector<CallRecord> Records(ECall inCall) const
    {
        std::vector<CallRecord> records;
        for (std::uint32_t i = 0; i < mControl->mNumCalls.load() && i < Control::kMaxCalls; ++i)
            if (mControl->mCalls[i].mCall == inCall)
                records.push_back(mControl->mCalls[i]);
        return records;
    }

    // Members are destroyed in reverse order: the host goes first, while the contents and the
    // bundle copy it runs from still exist.
    BundleCopy mBundle;
    std::optional<ScopedContents> mContents;
    // Points at the static block of SetUp; the fixture does not own it.
    Control* mControl = nullptr;
    std::unique_ptr<PluginHost> mHost;
};

TEST_F(FakeBundle, MidiEventsAndAutomationReachTheBlockHoldingTheirOffset)
{
    // Small calls, and calls over the processing core's 4096 frames, which are cut in parts.
    for (const int32 callSize : {kBlock, 8192})
    {
        SCOPED_TRACE("calls of " + std::to_string(callSize) + " frames");
        mHost = std::make_unique<PluginHost>();
        ASSERT_TRUE(mHost->Open(mBundle.Path(), Config(2, 8192))) << mHost->GetLastError();
        // The control block lives through both passes of the loop and opening the host may already
        // record calls, so the checks below count from here.
        const std::uint32_t before = mControl->mNumCalls.load();
        const std::uint32_t blocksBefore = mControl->mBlocks.load();
        RenderRequest request;
        // 200 processor blocks of 32 frames, 6400 in all, so the last event at 6399 falls on the
        // final frame.
        request.mInput = Noise(2, 32 * 200);
        request.mBlockSizes = {callSize};
        // 31 and 32 lie on either side of a block boundary, 4095 and 4096 on either side of the
        // core's limit, and 415 is the last frame of its block.
        const std::int64_t frames[] = {3, 31, 32, 100, 415, 4095, 4096, 5000, 6399};
        for (std::int64_t frame : frames)
        {
            // The pitch tells most events apart: frame 3 gives note 43, frame 31 note 71, frame
            // 4095 note 85. The remainder keeps it between 40 and 89, inside the MIDI range.
            request.mEvents.push_back({frame, Vst3TestHost::MakeNoteOn(2, static_cast<int16>(40 + frame % 50), 1.f)});
            // The value encodes the frame, 0.0031 for frame 31 and 0.6399 for the last, so a point
            // that was moved or swapped shows in the value check.
            request.mAutomation.push_back({frame, ContentIds::Of("Offset"), 0.0001 * static_cast<double>(frame)});
        }
        ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);

        std::vector<CallRecord> midi;
        std::vector<CallRecord> changes;
        for (std::uint32_t i = before; i < mControl->mNumCalls.load(); ++i)
        {
            if (mControl->mCalls[i].mCall == kCallProcessMidiEvent)
                midi.push_back(mControl->mCalls[i]);
            if (mControl->mCalls[i].mCall == kCallSetParameter)
                changes.push_back(mControl->mCalls[i]);
        }
        const std::size_t delivered = std::size(frames);
        ASSERT_EQ(midi.size(), delivered);
        for (std::size_t i = 0; i < delivered; ++i)
        {
            SCOPED_TRACE("event at frame " + std::to_string(frames[i]));
            // Frame 100 belongs to block 3 at offset 4, and frame 415 to block 12 at offset 31,
            // whatever the size of the host's calls.
            EXPECT_EQ(midi[i].mBlock - blocksBefore, frames[i] / 32);
            EXPECT_EQ(midi[i].mDetail, frames[i] % 32) << "offset inside the block";
            EXPECT_EQ(midi[i].mId, 0x92u) << "note-on, channel 3";
            EXPECT_EQ(midi[i].mValue, static_cast<float>(40 + frames[i] % 50));
        }
        // Automation plays one point per parameter per processor block of a call, its last: in
        // calls of 8192 frames, frame 3 gives way to 31 (in calls of 10, 31 comes in a call of
        // its own).
        auto block = [callSize](std::int64_t inFrame) { return std::make_pair(inFrame / callSize, inFrame / 32); };
        std::vector<std::int64_t> played;
        // A point is kept if it is the last one or if the next lies in another call or block. In
        // calls of 8192, 31 and 32 share call 0 but not their block, so both stay.
        for (std::size_t i = 0; i < delivered; ++i)
            if (i + 1 == delivered || block(frames[i + 1]) != block(frames[i]))
                played.push_back(frames[i]);
        // Nine points in calls of 10 and eight in calls of 8192.
        ASSERT_EQ(played.size(), callSize == kBlock ? delivered : delivered - 1);
        ASSERT_EQ(changes.size(), played.size());
        for (std::size_t i = 0; i < played.size(); ++i)
        {
            SCOPED_TRACE("automation at frame " + std::to_string(played[i]));
            EXPECT_EQ(changes[i].mBlock - blocksBefore, played[i] / 32);
            EXPECT_EQ(changes[i].mId, kOffsetId) << "the processor's id, not the host's";
            EXPECT_FLOAT_EQ(changes[i].mValue, 0.0001f * static_cast<float>(played[i]));
        }
        mHost.reset();
    }
}

TEST_F(FakeBundle, ValuesAroundAStopApplyOnceInTheirOrder)
{
    // Host automation waiting in the unfinished block, a controller value waiting in the ring,
    // then a value sent while stopped: each reaches the processor once, in that order, whether
    // the host sets processing up again or not before restarting.
    for (const bool setUpAgain : {false, true})
    {
        SCOPED_TRACE(setUpAgain ? "set up again" : "restarted as it was");
        Open();
        const std::uint32_t offset = ContentIds::Of("Offset");
        RenderRequest request;
        // Fewer frames than one processor block of 32, so the point at frame 21 is still waiting
        // when the render ends.
        request.mInput = Noise(2, 25);
        request.mBlockSizes = {kBlock};
        request.mAutomation = {{21, offset, 0.25}};
        ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);
        // Taken after the render on purpose: had 0.25 been applied already, it would be absent
        // from the values collected below and the comparison would fail.
        const std::uint32_t before = mControl->mNumCalls.load();
        ASSERT_EQ(mHost->GetPeer().SendInternalParamFloat(offset, 0.5f), kResultOk);
        ASSERT_TRUE(mHost->Stop());
        ASSERT_EQ(mHost->GetPeer().SendInternalParamFloat(offset, 0.75f), kResultOk);
        if (setUpAgain)
        {
            ASSERT_TRUE(mHost->Configure(Config())) << mHost->GetLastError();
        }
        ASSERT_TRUE(mHost->Start()) << mHost->GetLastError();
        // Four whole blocks after the restart, with no automation of their own, so the changes
        // seen are the three that were waiting.
        request.mInput = Noise(2, 32 * 4);
        request.mAutomation.clear();
        ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);

        std::vector<float> values;
        for (std::uint32_t i = before; i < mControl->mNumCalls.load(); ++i)
            if (mControl->mCalls[i].mCall == kCallSetParameter && mControl->mCalls[i].mId == kOffsetId)
                values.push_back(mControl->mCalls[i].mValue);
        // Comparing whole vectors catches a lost, repeated or reordered value. The three numbers
        // are exact in binary, so plain equality holds.
        EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.75f}));
        // The fake's parameter array starts at kFirstParamId, hence the subtraction.
        EXPECT_EQ(mControl->mParams[kOffsetId - kFirstParamId].load(), 0.75f);
        mHost.reset();
    }
}

TEST_F(FakeBundle, ValuesOfACallTheProcessorRefusesStillReachIt)
{
    // A processor of one output refuses the stereo host's records; the values they carried came
    // out of their queues and are applied all the same.
    mControl->mNumOutputs = 1;
    Open();
    RenderRequest request;
    request.mInput = Noise(2, 32 * 4);
    request.mBlockSizes = {kBlock};
    request.mAutomation = {{5, ContentIds::Of("Offset"), 0.25}};
    // Failed calls are wanted here: they prove that the refusal took place, without which the
    // value check would show nothing.
    EXPECT_GT(mHost->Render(request).mFailedCalls, 0);
    EXPECT_EQ(mControl->mParams[kOffsetId - kFirstParamId].load(), 0.25f);
}

TEST_F(FakeBundle, TheHostsTimeInformationReachesTheProcessor)
{
    // Opened by hand, because Open uses the default configuration and the offline flag has to be
    // in the one given to the host.
    mHost = std::make_unique<PluginHost>();
    Vst3TestHost::ProcessConfig offline = Config();
    offline.mOffline = true;
    ASSERT_TRUE(mHost->Open(mBundle.Path(), offline)) << mHost->GetLastError();
    RenderRequest request;
    request.mInput = Noise(2, 32 * 10);
    request.mTransport.mTempo = 96.0;
    request.mTransport.mPlaying = true;
    request.mTransport.mStartFrame = 48000; // one second in: 1.6 quarter notes at 96 BPM
    ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);
    const Corvane::Processor::TimeInfo& time = mControl->mLastTimeInfoV3;
    EXPECT_EQ(time.mSampleRate, 48000.f);
    EXPECT_EQ(time.mTempo, 96.f);
    EXPECT_EQ(time.mPlaying, 1);
    EXPECT_EQ(time.mOffline, 1u);
    EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 96.f) << "copied to the version-1 field as well";
    // Ten blocks are 320 frames, about 0.011 quarter notes at this tempo, so the last position
    // recorded stays within the tolerance.
    EXPECT_NEAR(mControl->mLastMusicalPosition, 1.6f, 0.02f); // within the render's ten blocks

    // Without a process context: the set-up rate and 120 BPM, not playing.
    request.mTransport.mProvideContext = false;
    // The same host renders again, so a tempo of 96 or a playing flag kept from the first render
    // would show.
    ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);
    EXPECT_EQ(mControl->mLastTimeInfoV3.mTempo, 120.f);
    EXPECT_EQ(mControl->mLastTimeInfoV3.mPlaying, 0);
    EXPECT_EQ(mControl->mLastTimeInfoV3.mSampleRate, 48000.f);
}

TEST_F(FakeBundle, OutputChangesDataAndListenedValuesReachThePeer)
{
    mControl->mScripted[0] = {2, kOffsetId, 0.75f};
    mControl->mNumScripted = 1;
    mControl->mToolTipAfterBlock = 3;
    // 14 characters and the terminator, which fit the 16 bytes the contents file gives Text.
    std::strcpy(mControl->mToolTip, "tip of block 3");
    Open();
    RenderRequest request;
    request.mInput = Noise(2, 32 * 20, 0.5f);
    request.mBlockSizes = {kBlock};
    ASSERT_EQ(mHost->Render(request).mFailedCalls, 0);

    bool offset = false;
    bool text = false;
    bool meter = false;
    // May run many times while messages come in. Each flag stays true once set, so the three may
    // arrive in any order, and a later value of the same parameter does not undo a match.
    const auto allArrived = [&] {
        for (const ReceivedMessage& message : mHost->GetPeer().GetMessages())
        {
            EXPECT_TRUE(message.mInternalParamCoherent);
            if (message.mParamId == ContentIds::Of("Offset"))
                offset = offset || message.GetFloat() == std::optional<float>(0.75f);
            // Building a string from the pointer stops at the first zero byte, so what follows the
            // text in the data does not matter.
            if (message.mParamId == ContentIds::Of("Text"))
                text = text || std::string(reinterpret_cast<const char*>(message.mParamData.data())) == "tip of block 3";
            if (message.mParamId == ContentIds::Of("Meter"))
                meter = meter || (message.GetFloat() && *message.GetFloat() > 0.f);
        }
        return offset && text && meter;
    };
    // The outcome of the wait is not checked here; the three flags afterwards say which message
    // did not come.
    mHost->PumpMessagesUntil(allArrived, 5000);
    EXPECT_TRUE(offset) << "the processor's own change, under the host's id";
    EXPECT_TRUE(text) << "the processor's data";
    EXPECT_TRUE(meter) << "the listened value polled by the value pump";
}

TEST_F(FakeBundle, AThrowingProcessorFailsItsCallsWithOneLogLine)
{
    mControl->mThrow = kThrowOnProcess;
    Open();
    RenderRequest request;
    request.mInput = Noise(2, 32 * 20);
    request.mBlockSizes = {kBlock};
    const RenderResult result = mHost->Render(request);
    // Failing calls must not end the render: the host gets through its whole input and only counts
    // them.
    ASSERT_TRUE(result.mCompleted) << result.mError;
    EXPECT_GT(result.mFailedCalls, 0);
    // ASSERT stops at the first sample that is not zero, where EXPECT would report each one.
    for (float sample : result.mOutput.mChannels[0])
        ASSERT_EQ(sample, 0.f) << "a failing processor gives silence";
    // Closing the host ends the processing run, and the line with the number of failed calls is
    // written only then, so the log is read afterwards.
    mHost.reset();

    const std::string log = mBundle.ReadLog();
    EXPECT_NE(log.find("fake Process failure"), std::string::npos) << log;
    std::size_t lines = 0;
    // Each search starts one character after the last hit, so every occurrence is counted once and
    // the loop ends when none is left.
    for (std::size_t at = log.find("[Processor] a processor failed"); at != std::string::npos;
         at = log.find("[Processor] a processor failed", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << "once per processing run, not per call";
    // The number in the log has to equal the host's own count of failed calls, which ties the two
    // together.
    EXPECT_NE(log.find(std::to_string(result.mFailedCalls) + " host calls failed in the last run"), std::string::npos)
        << "the count comes when processing stops";
}

} // namespace

} // namespace PluginFakeProcessor_test
} // namespace
