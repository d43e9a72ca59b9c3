/*
 * Tests one plug-in handler directly against the fake processor library, with no mixer or
 * parameter tables around it. A typical test sets the shared control block, loads the library,
 * passes host records through the fixture's two helpers and then reads the call log and the
 * handler's results. Version, channel counts and block size have to be set before Load, because
 * the fake reads them when the processor is created. Blocks have 32 samples unless a test chooses
 * otherwise, and output lags input by one block.
 */
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include <filesystem>
#include <iterator>

namespace {
namespace PlugInHandler_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

// Holds the two steps a test needs for a call: Record describes the buffers, and Process takes the
// handler's audio scope around the call. A record only points into its Buffers object, so that
// object has to outlive the record, and its pointer vectors must not be resized once the record
// exists.
class PlugInHandlerTest : public ProcessingFixture
{
protected:
    // One host-level record over the buffers, as the mixer builds it.
    static Processor::ProcessData_V3 Record(Buffers& ioBuffers, std::uint32_t inFrames, std::uint32_t inFeedbacks = 0)
    {
        Processor::ProcessData_V3 data{};
        data.mInputs = ioBuffers.mInputs.data();
        data.mNumInputs = static_cast<std::uint32_t>(ioBuffers.mInputs.size());
        data.mOutputs = ioBuffers.mOutputs.data();
        data.mNumOutputs = static_cast<std::uint32_t>(ioBuffers.mOutputs.size());
        data.mNumSamples = inFrames;
        data.mNumFeedbacks = inFeedbacks;
        data.mTimeInfo.mSampleRate = 48000.f;
        data.mTimeInfo.mTempo = 90.f;
        // Copied after the rate and tempo are set, so that both records carry 48000 Hz and 90. The
        // tempo differs from the mixer's fallback of 120, which shows that the value came from
        // this record.
        data.mTimeInfoV3 = data.mTimeInfo;
        data.mMusicalPosition = 3.5f;
        return data;
    }

    bool Process(PlugInHandler& ioHandler, Processor::ProcessData_V3& ioData)
    {
        // The scope has to stay alive across ProcessLocked, so it is a named local that ends when
        // the function returns. The check is an EXPECT because an ASSERT returns without a value
        // and can't be used in a function returning bool.
        PlugInHandler::AudioScope scope(ioHandler);
        EXPECT_TRUE(scope.CanProcess());
        return ioHandler.ProcessLocked(ioData);
    }
};

} // namespace

TEST_F(PlugInHandlerTest, LoadsInTheContractOrderAndReadsTheDescription)
{
    PlugInHandler handler;
    ASSERT_TRUE(handler.Load(FakeLibrary()));
    EXPECT_TRUE(handler.IsLoaded());
    EXPECT_EQ(handler.GetFactoryName(), "Fake");
    EXPECT_EQ(handler.GetFactoryVendor(), "Tests");
    EXPECT_EQ(handler.GetFactoryVersion(), "0.1");
    EXPECT_EQ(handler.GetInterfaceVersion(), 3u);
    EXPECT_EQ(handler.GetBlockSize(), 32u);
    EXPECT_EQ(handler.GetLatencySamples(), 32u);
    EXPECT_EQ(handler.GetInfo().mParameterNumber, kParameterCount);

    const ECall expected[] = {kCallFactoryCreated, kCallCreateProcessor, kCallInit, kCallGetParameterInfoByIndex,
                              kCallGetParameterInfoByIndex, kCallGetParameterInfoByIndex,
                              kCallGetParameterInfoByIndex, kCallGetBlockSize};
    // Comparing the counts first proves that Load made no further call and keeps the loop within
    // the records written. The parameter info call appears four times, once for each index below
    // kParameterCount.
    ASSERT_EQ(mControl->mNumCalls.load(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(mControl->mCalls[i].mCall, expected[i]) << i;

    const auto& parameters = handler.GetParameters();
    ASSERT_EQ(parameters.size(), 4u);
    EXPECT_EQ(parameters[0].mId, kGainId);
    EXPECT_STREQ(parameters[3].mInfo.mName, "Text");
    EXPECT_EQ(parameters[3].mInfo.mType, Processor::ParamInfo::kType_Data);
    EXPECT_EQ(parameters[3].mInfo.mDataSize, kTextSize);
    // What the processor did not write keeps the caller's defaults.
    EXPECT_EQ(parameters[0].mInfo.mMax, 1.f);
    EXPECT_EQ(parameters[0].mInfo.mType, Processor::ParamInfo::kType_Float);
    // Starts at 0, which is no id of the fake's parameters (they begin at 10), so the lookup must
    // really have written the id checked below.
    std::uint32_t id = 0;
    EXPECT_TRUE(handler.FindParameterByName("Offset", id));
    EXPECT_EQ(id, kOffsetId);
    EXPECT_FALSE(handler.FindParameterByName("Nope", id));
}

TEST_F(PlugInHandlerTest, EveryLoadFailureIsLoggedAndLeavesNothingLoaded)
{
    struct Case
    {
        const char* mName;
        std::string mPath;
        std::uint32_t mThrow;
        bool mInitResult;
        std::uint32_t mBlockSize;
        const char* mLogText;
    };
    // The cases follow the stages of a load: opening the library, finding its entry point,
    // creating the processor, Init, and checking the block size. In the last four of the seven a
    // processor already exists when the load fails. libm.so.6 serves as a library that opens but
    // has no factory.
    const Case cases[] = {
        {"missing library", "/nonexistent/libNothing.so", 0, true, 32, "could not load the processor library"},
        {"no factory", "libm.so.6", 0, true, 32, "no GetProcessorFactory in libm.so.6"},
        {"CreateProcessor throws", FakeLibrary(), kThrowOnCreate, true, 32, "fake CreateProcessor failure"},
        {"Init throws", FakeLibrary(), kThrowOnInit, true, 32, "fake Init failure"},
        {"Init refuses", FakeLibrary(), 0, false, 32, "Init of the processor of"},
        {"block size 0", FakeLibrary(), 0, true, 0, "the block size 0 of the processor"},
        {"block size too large", FakeLibrary(), 0, true, 8192, "the block size 8192 of the processor"},
    };
    for (const Case& c : cases)
    {
        mControl = &FreshControl();
        mControl->mThrow = c.mThrow;
        mControl->mInitResult = c.mInitResult;
        mControl->mBlockSize = c.mBlockSize;
        LogSession log;
        PlugInHandler handler;
        EXPECT_FALSE(handler.Load(c.mPath)) << c.mName;
        EXPECT_FALSE(handler.IsLoaded()) << c.mName;
        EXPECT_TRUE(log.Has("init", "error", c.mLogText)) << c.mName << "\n" << log.Text();
        // The Init and block size cases fail after the processor was created, so a live count of 0
        // means that Load destroyed it again; the next check shows that the library was closed
        // too. Both run while the handler still exists, so its destructor can't have done the
        // work.
        EXPECT_EQ(mControl->mLiveProcessors.load(), 0u) << c.mName;
        EXPECT_FALSE(IsLibraryLoaded(FakeLibrary())) << c.mName;
    }
}

TEST_F(PlugInHandlerTest, TerminateDeletesTheProcessorThenTheFactoryThenClosesTheLibrary)
{
    {
        PlugInHandler handler;
        ASSERT_TRUE(handler.Load(FakeLibrary()));
        ASSERT_TRUE(IsLibraryLoaded(FakeLibrary()));
        const std::uint32_t before = mControl->mNumCalls.load();
        EXPECT_TRUE(handler.Terminate());
        EXPECT_FALSE(handler.IsLoaded());
        // The order matters because the destructors of the processor and the factory are code
        // inside the library: once it is closed, they can no longer be called.
        const ECall expected[] = {kCallTerminate, kCallProcessorDestroyed, kCallFactoryDestroyed, kCallLibraryUnloaded};
        ASSERT_EQ(mControl->mNumCalls.load() - before, std::size(expected));
        for (std::size_t i = 0; i < std::size(expected); ++i)
            EXPECT_EQ(mControl->mCalls[before + i].mCall, expected[i]) << i;
        EXPECT_FALSE(IsLibraryLoaded(FakeLibrary()));
        EXPECT_FALSE(handler.Terminate()) << "nothing left to terminate";
    }
    // A handler destroyed while loaded terminates too.
    {
        PlugInHandler handler;
        ASSERT_TRUE(handler.Load(FakeLibrary()));
    }
    // Two terminations in total: one from the explicit call and one from the second handler's
    // destructor. Neither the refused second Terminate nor the first handler's destructor added
    // another.
    EXPECT_EQ(mControl->Count(kCallTerminate), 2u);
    EXPECT_FALSE(IsLibraryLoaded(FakeLibrary()));
}

TEST_F(PlugInHandlerTest, BlocksGetTheirChangesAndMidiThenProcessAndOutputsAreReadOncePerCall)
{
    PlugInHandler handler;
    ASSERT_TRUE(handler.Load(FakeLibrary()));
    ASSERT_TRUE(handler.SetUpProcessing(48000.f));
    Buffers buffers;
    // With blocks of 32 samples the 96 frames make three blocks. Offset 3 falls in block 0 and
    // offset 40 in block 1, while the MIDI offset 70 falls in block 2.
    Processor::ParamChange changes[] = {{kGainId, 3, 0.5f}, {kOffsetId, 40, 0.25f}};
    Processor::MidiPacket midi{};
    midi.mStatus = 0x90;
    midi.mData1 = 60;
    midi.mSampleOffset = 70;
    std::uint8_t text[kTextSize] = {'h', 'i'};
    Processor::ParamDataChange data{kTextId, 0, sizeof(text), text};
    Processor::ProcessData_V3 record = Record(buffers, 96);
    record.mParamChanges = changes;
    record.mNumParamChanges = 2;
    record.mMidiEvents = &midi;
    record.mNumMidiEvents = 1;
    record.mParamDataChanges = &data;
    record.mNumParamDataChanges = 1;

    const std::uint32_t first = mControl->mNumCalls.load();
    ASSERT_TRUE(Process(handler, record));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mControl->mLastData)), "hi");

    // Data first; then per block: Begin, changes, End, MIDI, Process; outputs after the last block.
    std::vector<ECall> calls;
    for (std::uint32_t i = first; i < mControl->mNumCalls.load(); ++i)
        calls.push_back(static_cast<ECall>(mControl->mCalls[i].mCall));
    const std::vector<ECall> expected = {
        kCallSetParameterData,
        kCallBeginParameterChanges, kCallSetParameter, kCallEndParameterChanges, kCallProcess,
        kCallBeginParameterChanges, kCallSetParameter, kCallEndParameterChanges, kCallProcess,
        kCallBeginParameterChanges, kCallEndParameterChanges, kCallProcessMidiEvent, kCallProcess,
        kCallGetOutputParameterChanges, kCallGetOutputParameterData, kCallGetOutputMidiEvents};
    EXPECT_EQ(calls, expected);
    const std::int64_t midiCall = mControl->Find(kCallProcessMidiEvent, first);
    ASSERT_GE(midiCall, 0);
    EXPECT_EQ(mControl->mCalls[midiCall].mDetail, 70u - 64u) << "offset inside its block";

    // The processor saw the host's time information, with the version-3 fields.
    EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 90.f);
    EXPECT_EQ(mControl->mLastTimeInfoV3.mTempo, 90.f);
    EXPECT_EQ(mControl->mLastMusicalPosition, 3.5f);

    // A call that completes no block reads no output list.
    const std::uint32_t before = mControl->mNumCalls.load();
    // The 96 frames before ended exactly on a block boundary, so these 16 fill half a block and
    // nothing is processed.
    record = Record(buffers, 16);
    ASSERT_TRUE(Process(handler, record));
    EXPECT_EQ(mControl->Find(kCallGetOutputParameterChanges, before), -1);
}

TEST_F(PlugInHandlerTest, OutputsAreCopiedForTheCallerAndNothingWhenTheProcessorHasNothing)
{
    // Block numbers count from 0, so both changes are reported after the second block and the
    // tooltip after the first. The 64 frames below cover both blocks, which puts the reports in
    // one call.
    mControl->mScripted[0] = ScriptedChange{1, kMeterId, 0.75f};
    mControl->mScripted[1] = ScriptedChange{1, kGainId, 0.5f};
    mControl->mNumScripted = 2;
    mControl->mToolTipAfterBlock = 0;
    std::snprintf(mControl->mToolTip, sizeof(mControl->mToolTip), "%s", "Gain: -3 dB");
    PlugInHandler handler;
    ASSERT_TRUE(handler.Load(FakeLibrary()));
    ASSERT_TRUE(handler.SetUpProcessing(48000.f)) << "the set-up makes the room for the outputs";
    Buffers buffers;

    Processor::ProcessData_V3 record = Record(buffers, 64);
    ASSERT_TRUE(Process(handler, record));
    ASSERT_EQ(record.mNumOutParamChanges, 2u);
    EXPECT_EQ(record.mOutParamChanges[0].mId, kMeterId);
    EXPECT_EQ(record.mOutParamChanges[0].mValue, 0.75f);
    EXPECT_EQ(record.mOutParamChanges[1].mId, kGainId);
    ASSERT_EQ(record.mNumOutParamDataChanges, 1u);
    EXPECT_EQ(record.mOutParamDataChanges[0].mId, kTextId);
    EXPECT_EQ(record.mOutParamDataChanges[0].mSize, 256u);
    EXPECT_NE(record.mOutParamDataChanges[0].mData, static_cast<const void*>(mControl->mToolTip)) << "a copy";
    EXPECT_STREQ(static_cast<const char*>(record.mOutParamDataChanges[0].mData), "Gain: -3 dB");

    // Next call: the processor reports nothing, the caller's fields stay as they were.
    record = Record(buffers, 64);
    ASSERT_TRUE(Process(handler, record));
    EXPECT_EQ(record.mNumOutParamChanges, 0u);
    EXPECT_EQ(record.mOutParamChanges, nullptr);
    EXPECT_EQ(record.mNumOutParamDataChanges, 0u);
}

TEST_F(PlugInHandlerTest, OlderProcessorsGetOnlyTheCallsOfTheirVersion)
{
    for (const std::uint32_t version : {1u, 2u})
    {
        // The block size 16 differs from the default 32 to tell the two versions apart: version 2
        // takes it from the info record, version 1 keeps 32.
        mControl = &FreshControl();
        mControl->mVersion = version;
        mControl->mNumFeedbacks = 1;
        mControl->mBlockSize = 16;
        PlugInHandler handler;
        ASSERT_TRUE(handler.Load(FakeLibrary())) << version;
        ASSERT_TRUE(handler.SetUpProcessing(44100.f));
        EXPECT_EQ(handler.GetInterfaceVersion(), version);
        EXPECT_EQ(mControl->Count(kCallGetBlockSize), 0u) << version;
        // Version 1: the rest of the info record does not count; the default block size is used.
        EXPECT_EQ(handler.GetBlockSize(), version == 1 ? 32u : 16u);
        EXPECT_EQ(handler.GetInfo().mNumFeedbacks, version == 1 ? 0u : 1u);

        Buffers buffers;
        Processor::ParamChange change{kGainId, 0, 0.5f};
        // The feedback count has to match what the handler reports, or the record would be
        // refused.
        Processor::ProcessData_V3 record = Record(buffers, 32, handler.GetInfo().mNumFeedbacks);
        record.mParamChanges = &change;
        record.mNumParamChanges = 1;
        ASSERT_TRUE(Process(handler, record)) << version;
        EXPECT_EQ(mControl->Count(kCallProcess), 0u) << version;
        EXPECT_GE(mControl->Count(kCallProcessV1), 1u) << version;
        EXPECT_EQ(mControl->mParams[0].load(), 0.5f) << "the change reached the processor, version " << version;
        // For version 2 the 32 frames are two blocks of 16, with one Begin each. Version 1 gets
        // the change without a Begin.
        EXPECT_EQ(mControl->Count(kCallBeginParameterChanges), version == 1 ? 0u : 2u);
        EXPECT_EQ(mControl->mLastTimeInfo.mTempo, 90.f);
        EXPECT_EQ(mControl->mLastTimeInfoV3.mTempo, 0.f) << "time information in mTimeInfo only";
        EXPECT_EQ(mControl->mLastMusicalPosition, 0.f);
    }
}

TEST_F(PlugInHandlerTest, RecordsThatDoNotFitTheProcessorAreRefusedSilencedAndLogged)
{
    PlugInHandler handler;
    ASSERT_TRUE(handler.Load(FakeLibrary()));
    struct Case
    {
        const char* mName;
        std::uint32_t mOutputs;
        bool mNullSecondOutput;
        std::uint32_t mFeedbacks;
        const char* mLogText;
    };
    // The fake has two outputs and no feedback channels, so the last two records ask for one too
    // many. The missing buffer has a valid count but a null pointer for channel 1.
    const Case cases[] = {
        {"no output", 0, false, 0, "Ctor failed or no output channel"},
        {"missing output buffer", 2, true, 0, "Output channel 1 empty (2 should have been allocated)"},
        {"too many outputs", 3, false, 0, "Block refused: 2 inputs, 3 outputs"},
        {"wrong feedback count", 2, false, 1, "Block refused"},
    };
    for (const Case& c : cases)
    {
        LogSession log;
        // Three channels are allocated for the case with too many outputs. The inputs go back to
        // two, so that the outputs or feedbacks alone are at fault.
        Buffers buffers(3);
        buffers.mInputs.resize(2);
        for (auto& channel : buffers.mOut)
            std::fill(channel.begin(), channel.end(), 5.f);
        if (c.mNullSecondOutput)
            buffers.mOutputs[1] = nullptr;
        buffers.mOutputs.resize(c.mOutputs);
        Processor::ProcessData_V3 record = Record(buffers, 64, c.mFeedbacks);
        const std::uint32_t processed = mControl->Count(kCallProcess);
        EXPECT_FALSE(Process(handler, record)) << c.mName;
        EXPECT_EQ(mControl->Count(kCallProcess), processed) << c.mName;
        EXPECT_TRUE(log.Has("external", "error", c.mLogText)) << c.mName << "\n" << log.Text();
        if (c.mOutputs > 0)
        {
            EXPECT_EQ(buffers.mOut[0][10], 0.f) << c.mName << ": silence, not what was in the buffer";
        }
        // The same fault again is not logged again.
        record = Record(buffers, 64, c.mFeedbacks);
        Process(handler, record);
        EXPECT_EQ(log.Count(c.mLogText), 1u) << c.mName;

        // A good record ends the run of faults.
        Buffers good;
        record = Record(good, 32);
        EXPECT_TRUE(Process(handler, record)) << c.mName;
    }
}

TEST_F(PlugInHandlerTest, AThrowingProcessorSilencesItsBlocksAndIsLoggedOnce)
{
    PlugInHandler handler;
    ASSERT_TRUE(handler.Load(FakeLibrary()));
    mControl->mThrow = kThrowOnProcess;
    LogSession log;
    Buffers buffers;
    for (auto& channel : buffers.mIn)
        std::fill(channel.begin(), channel.end(), 1.f);
    // Three calls of 128 frames span twelve blocks, yet the log has to hold a single entry.
    for (int call = 0; call < 3; ++call)
    {
        Processor::ProcessData_V3 record = Record(buffers, 128);
        EXPECT_FALSE(Process(handler, record));
    }
    EXPECT_EQ(log.Count("fake Process failure"), 1u) << log.Text();
    EXPECT_TRUE(log.Has("process", "error", "exception in Process"));

    // Recovered: the stream goes on, and the failed blocks came out as silence.
    mControl->mThrow = 0;
    // These 32 frames bring out the last failed block, because output is one block late. The good
    // block processed here is heard in the next call, where input 1 comes out as 1.
    Processor::ProcessData_V3 record = Record(buffers, 32);
    EXPECT_TRUE(Process(handler, record));
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(buffers.mOut[0][i], 0.f) << i;
    record = Record(buffers, 32);
    EXPECT_TRUE(Process(handler, record));
    EXPECT_EQ(buffers.mOut[0][0], 1.f);
}

TEST_F(PlugInHandlerTest, HandlerServicesLogAtTheLevelsAskedAndDumpToAFile)
{
    PlugInHandler handler;
    {
        LogSession log;
        handler.Log("two", 2);
        handler.Log("one", 1);
        handler.Log("zero", 0);
        handler.Log("seven", 7);
        EXPECT_TRUE(log.Has("external", "error", "two"));
        EXPECT_TRUE(log.Has("external", "warning", "one"));
        EXPECT_TRUE(log.Has("external", "notice", "zero"));
        EXPECT_TRUE(log.Has("external", "notice", "seven"));
    }

    testsupport::TempDir home;
    // DumpData writes below HOME, so pointing HOME at an empty directory makes the dump the single
    // file there.
    testsupport::ScopedEnv environment("HOME", home.Path());
    // The zero byte inside the data shows that the size is used: a dump written as a C string
    // would stop after three bytes.
    const char bytes[] = {1, 2, 3, 0, 4};
    handler.DumpData(bytes, sizeof(bytes));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(home.Path()))
        files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    // rfind with start position 0 looks at the beginning of the name alone, so this is a prefix
    // test; what follows the prefix is left open.
    EXPECT_EQ(files[0].filename().string().rfind("processor_dump_", 0), 0u) << files[0];
    EXPECT_EQ(testsupport::ReadFile(files[0].string()), std::string(bytes, sizeof(bytes)));
}

} // namespace PlugInHandler_test
} // namespace
