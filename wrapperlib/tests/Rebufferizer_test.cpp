/*
 * Checks that Rebufferizer turns host calls of varying length into fixed blocks of kBlock samples,
 * with the output one block late and each event delivered in the block that holds its sample. Feed
 * cuts a signal into host calls for Process, which calls back into RecordingProcessor; that notes
 * the events and block sizes and shapes the audio with BlockShaper. Expected runs the same shaper
 * directly over whole blocks, so both paths do the same float arithmetic and can be compared
 * exactly. Each run starts with a new recorder, because its block counter feeds into the samples.
 */
#include "wrapperlib/src/CorvaneProcessor/Rebufferizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {
namespace Rebufferizer_test {

using Corvane::Processor::MidiPacket;
using Corvane::Processor::ParamChange;
using Corvane::Processor::ProcessData_V3;
using Corvane::WrapperLib::Rebufferizer;

namespace {

// The host sizes 31, 32 and 33 used below fall just under, on and just over this length, and 7 and
// 511 share no factor with it, so block ends land at changing places within the calls.
constexpr std::uint32_t kBlock = 32;

// A processor whose output depends on where the block boundaries are: each sample is scaled by
// its position in the block and shifted by the number of blocks done, per channel.
struct BlockShaper
{
    // Blocks shaped so far, which is also the zero-based index of the current block until Shape
    // has finished it.
    std::uint32_t mBlocks = 0;

    // Sample 16 of a 32-sample block is scaled by 1.5; in block 2 on channel 1 it is then raised
    // by 0.002 + 1. A shifted boundary, a skipped or repeated block, or swapped channels therefore
    // changes the output.
    void Shape(const float* const* inInputs, float* const* outOutputs, std::uint32_t inChannels, std::uint32_t inSamples)
    {
        for (std::uint32_t c = 0; c < inChannels; ++c)
            for (std::uint32_t i = 0; i < inSamples; ++i)
                outOutputs[c][i] = inInputs[c][i] * (1.f + static_cast<float>(i) / inSamples) +
                                   0.001f * static_cast<float>(mBlocks) + static_cast<float>(c);
        // Counted once per call and after the channel loop, so that all channels of a block get
        // the same shift.
        ++mBlocks;
    }
};

// One parameter change or MIDI event as the processor received it, tagged with the index of the
// block that delivered it.
struct RecordedEvent
{
    std::uint32_t mBlock;
    // For a MIDI event this holds mData1, and mValue is 0.
    std::uint32_t mId;
    float mValue;
    // Counted from the start of the block for MIDI: an event at absolute sample 100 is expected in
    // block 3 at offset 4.
    std::uint32_t mOffset;
};

// Stands in for the wrapped processor: it keeps what each block delivered, for the tests to
// inspect after the run.
class RecordingProcessor : public Rebufferizer::IBlockProcessor
{
public:
    void ProcessBlock(const Rebufferizer::Block& inBlock) override
    {
        // Events are recorded before Shape runs, since Shape advances mBlocks and they would
        // otherwise be tagged with the next block.
        for (std::uint32_t i = 0; i < inBlock.mNumParamChanges; ++i)
            mChanges.push_back({mShaper.mBlocks, inBlock.mParamChanges[i].mId, inBlock.mParamChanges[i].mValue,
                                inBlock.mParamChanges[i].mSampleOffset});
        for (std::uint32_t i = 0; i < inBlock.mNumMidiEvents; ++i)
            mMidi.push_back({mShaper.mBlocks, inBlock.mMidiEvents[i].mData1, 0.f, inBlock.mMidiEvents[i].mSampleOffset});
        mBlockSizes.push_back(inBlock.mNumSamples);
        // Has to look at the outputs before Shape fills them. The flag latches: a single non-zero
        // sample leaves it false for the rest of the run.
        for (std::uint32_t c = 0; c < inBlock.mNumOutputs; ++c)
            for (std::uint32_t i = 0; i < inBlock.mNumSamples; ++i)
                mOutputsWereCleared = mOutputsWereCleared && inBlock.mOutputs[c][i] == 0.f;
        // The output count also indexes the inputs, so a configuration needs at least as many
        // inputs as outputs.
        mShaper.Shape(inBlock.mInputs, inBlock.mOutputs, inBlock.mNumOutputs, inBlock.mNumSamples);
    }

    BlockShaper mShaper;
    std::vector<RecordedEvent> mChanges;
    std::vector<RecordedEvent> mMidi;
    std::vector<std::uint32_t> mBlockSizes;
    bool mOutputsWereCleared = true;
};

using Signal = std::vector<std::vector<float>>; // [channel][sample]

// The fixed seed makes equal arguments give the same signal within a run, so a failure can be
// repeated.
Signal MakeInput(std::uint32_t inChannels, std::uint32_t inLength)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> value(-1.f, 1.f);
    Signal signal(inChannels, std::vector<float>(inLength));
    for (auto& channel : signal)
        for (float& sample : channel)
            sample = value(random);
    return signal;
}

// The input processed directly in whole blocks, then delayed by one block.
Signal Expected(const Signal& inInput)
{
    // Needs at least one channel, and takes the length of channel 0 for all of them.
    const std::uint32_t channels = static_cast<std::uint32_t>(inInput.size());
    const std::uint32_t length = static_cast<std::uint32_t>(inInput[0].size());
    Signal out(channels, std::vector<float>(length, 0.f));
    BlockShaper shaper;
    std::vector<std::vector<float>> blockIn(channels, std::vector<float>(kBlock)), blockOut = blockIn;
    std::vector<const float*> in(channels);
    std::vector<float*> outPtr(channels);
    // Only whole blocks are shaped. With 8205 samples the last one starts at 8160; the 13 samples
    // left over never fill a block, and their output would fall beyond the end anyway.
    for (std::uint32_t start = 0; start + kBlock <= length; start += kBlock)
    {
        for (std::uint32_t c = 0; c < channels; ++c)
        {
            std::copy(inInput[c].begin() + start, inInput[c].begin() + start + kBlock, blockIn[c].begin());
            in[c] = blockIn[c].data();
            outPtr[c] = blockOut[c].data();
        }
        shaper.Shape(in.data(), outPtr.data(), channels, kBlock);
        // Block output goes one block later, so the first kBlock samples of out stay 0. The length
        // check cuts the last block short: for 8205 samples the block from 8160 lands at 8192 and
        // only its first 13 samples fit.
        for (std::uint32_t c = 0; c < channels; ++c)
            for (std::uint32_t i = 0; i < kBlock && start + kBlock + i < length; ++i)
                out[c][start + kBlock + i] = blockOut[c][i];
    }
    return out;
}

// A one-channel host call.
ProcessData_V3 MonoCall(const float** inInputs, float** inOutputs, std::uint32_t inFrames,
                        ParamChange* inChanges = nullptr, std::uint32_t inNumChanges = 0)
{
    // Value-initialised, so the MIDI fields, which are not set here, carry no events. The struct
    // only points to the caller's arrays, which have to outlive each Process call made with it.
    ProcessData_V3 data{};
    data.mInputs = inInputs;
    data.mNumInputs = 1;
    data.mOutputs = inOutputs;
    data.mNumOutputs = 1;
    data.mNumSamples = inFrames;
    data.mParamChanges = inChanges;
    data.mNumParamChanges = inNumChanges;
    return data;
}

// The result of one pass through Feed. Feed resets mOutput but not mProcessor, so a second pass
// would add to the old records and go on from the old block count.
struct HostRun
{
    Signal mOutput;
    RecordingProcessor mProcessor;
};

// Feeds the input in calls of the given sizes (repeated until the input ends), optionally in
// place, with events at absolute sample positions.
void Feed(Rebufferizer& ioRebufferizer, const Signal& inInput, const std::vector<std::uint32_t>& inSizes, HostRun& ioRun,
          bool inInPlace = false, const std::vector<std::pair<std::uint32_t, ParamChange>>& inChanges = {},
          const std::vector<std::pair<std::uint32_t, MidiPacket>>& inMidi = {})
{
    const std::uint32_t channels = static_cast<std::uint32_t>(inInput.size());
    const std::uint32_t length = static_cast<std::uint32_t>(inInput[0].size());
    ioRun.mOutput.assign(channels, std::vector<float>(length, 0.f));
    // Sized for the longest host call, so no entry of inSizes may exceed kMaxHostBlockSize.
    std::vector<std::vector<float>> in(channels, std::vector<float>(Rebufferizer::kMaxHostBlockSize));
    std::vector<std::vector<float>> out = in;
    std::uint32_t position = 0;
    std::size_t call = 0;
    while (position < length)
    {
        // Sizes are used in rotation and the last call is shortened to what is left. A size of 0
        // makes an empty call that moves nothing forward, so at least one size has to be non-zero
        // or the loop would not end.
        const std::uint32_t size = std::min(inSizes[call++ % inSizes.size()], length - position);
        std::vector<const float*> inputs(channels);
        std::vector<float*> outputs(channels);
        for (std::uint32_t c = 0; c < channels; ++c)
        {
            std::copy(inInput[c].begin() + position, inInput[c].begin() + position + size, in[c].begin());
            inputs[c] = in[c].data();
            // In place, input and output share one buffer, so a Rebufferizer that wrote output
            // before it had read the matching input would corrupt the signal.
            outputs[c] = inInPlace ? in[c].data() : out[c].data();
        }
        std::vector<ParamChange> changes;
        // Picks the changes that fall within this call, in the order of inChanges and not sorted
        // by position. An empty call gets none, as its range holds no sample.
        for (const auto& change : inChanges)
            if (change.first >= position && change.first < position + size)
            {
                changes.push_back(change.second);
                // Host offsets count from the start of the call: with calls of 33 samples,
                // position 100 falls in the call that starts at 99 and gets offset 1.
                changes.back().mSampleOffset = change.first - position;
            }
        std::vector<MidiPacket> midi;
        for (const auto& event : inMidi)
            if (event.first >= position && event.first < position + size)
            {
                midi.push_back(event.second);
                midi.back().mSampleOffset = event.first - position;
            }

        ProcessData_V3 data{};
        data.mInputs = inputs.data();
        data.mNumInputs = channels;
        data.mOutputs = outputs.data();
        data.mNumOutputs = channels;
        data.mNumSamples = size;
        data.mParamChanges = changes.data();
        data.mNumParamChanges = static_cast<std::uint32_t>(changes.size());
        data.mMidiEvents = midi.data();
        data.mNumMidiEvents = static_cast<std::uint32_t>(midi.size());
        ioRebufferizer.Process(data, ioRun.mProcessor);
        // Saved after each call, because the next one reuses the same buffers.
        for (std::uint32_t c = 0; c < channels; ++c)
            std::copy(outputs[c], outputs[c] + size, ioRun.mOutput[c].begin() + position);
        position += size;
    }
}

} // namespace

TEST(Rebufferizer, AnyHostBlockSizeGivesTheBlockOutputDelayedByOneBlock)
{
    // The 13 extra samples leave the stream ending inside a block, so the end is covered as well.
    const Signal input = MakeInput(2, 8192 + 13);
    const Signal expected = Expected(input);

    std::mt19937 random(99);
    // A fixed sequence of 200 sizes, which can include empty calls between very short and very
    // long ones.
    std::vector<std::uint32_t> mixed;
    const std::uint32_t choices[] = {0, 1, 7, 31, 32, 33, 64, 100, 511, 4096};
    for (int i = 0; i < 200; ++i)
        mixed.push_back(choices[random() % (sizeof(choices) / sizeof(choices[0]))]);

    const std::vector<std::vector<std::uint32_t>> cases = {{1}, {7}, {31}, {32}, {33}, {511}, {4096}, mixed};
    for (const auto& sizes : cases)
        for (const bool inPlace : {false, true})
        {
            // A new object for each case, so no samples or events carry over from the run before.
            Rebufferizer rebufferizer;
            ASSERT_TRUE(rebufferizer.Configure(2, 2, kBlock));
            rebufferizer.AllocateEventLists();
            EXPECT_EQ(rebufferizer.GetLatencySamples(), kBlock);
            HostRun run;
            Feed(rebufferizer, input, sizes, run, inPlace);
            const std::string label = "first size " + std::to_string(sizes[0]) + (inPlace ? " in place" : "");
            // Exact equality of floats is meant: any rounding difference would show that the
            // samples took another path than in Expected.
            for (std::uint32_t c = 0; c < 2; ++c)
                ASSERT_EQ(run.mOutput[c], expected[c]) << label << " channel " << c;
            for (const std::uint32_t blockSize : run.mProcessor.mBlockSizes)
                ASSERT_EQ(blockSize, kBlock);
            EXPECT_TRUE(run.mProcessor.mOutputsWereCleared);
        }
}

TEST(Rebufferizer, EventsLandInTheBlockHoldingTheirSampleInOrder)
{
    const std::uint32_t length = 3000;
    const Signal input = MakeInput(1, length);
    std::mt19937 random(7);
    std::vector<std::pair<std::uint32_t, ParamChange>> changes;
    std::vector<std::pair<std::uint32_t, MidiPacket>> midi;
    for (std::uint32_t i = 0; i < 400; ++i)
    {
        // Stays below 2968 so that every event gets delivered: 3000 samples make 93 whole blocks,
        // up to sample 2975, and an event in the unfinished last block would never arrive.
        const std::uint32_t position = random() % (length - kBlock);
        // The value carries the absolute position, which a float holds exactly at this size, so
        // the check can work out the expected block from the recorded change alone.
        changes.push_back({position, ParamChange{i, 0, static_cast<float>(position)}});
        MidiPacket packet{};
        packet.mStatus = 0x90;
        // 400 events share 128 note numbers, so a note alone does not identify an event.
        packet.mData1 = static_cast<std::uint8_t>(i % 128);
        midi.push_back({position, packet});
    }
    // Same position twice: the order given is kept.
    changes.push_back({100, ParamChange{1000, 0, 100.f}});
    changes.push_back({100, ParamChange{1001, 0, 100.f}});

    for (const std::vector<std::uint32_t>& sizes :
         std::vector<std::vector<std::uint32_t>>{{1}, {7}, {32}, {33}, {511}, {4096}, {5, 0, 64, 3, 200}})
    {
        Rebufferizer rebufferizer;
        ASSERT_TRUE(rebufferizer.Configure(1, 1, kBlock));
        rebufferizer.AllocateEventLists();
        HostRun run;
        Feed(rebufferizer, input, sizes, run, false, changes, midi);

        // Nothing may be lost or delivered twice; the loops below then check where each change
        // went.
        ASSERT_EQ(run.mProcessor.mChanges.size(), changes.size()) << "size " << sizes[0];
        for (const RecordedEvent& event : run.mProcessor.mChanges)
        {
            const std::uint32_t position = static_cast<std::uint32_t>(event.mValue);
            EXPECT_EQ(event.mBlock, position / kBlock) << "change " << event.mId << " size " << sizes[0];
        }
        // A block gets its changes in their original order: by host call, then as given in the
        // call, where the ids increase.
        std::vector<std::uint32_t> callStarts;
        // Repeats the call sizes used by Feed to find where each call starts. An empty call adds
        // the same start twice.
        for (std::uint32_t position = 0, call = 0; position < length; ++call)
        {
            callStarts.push_back(position);
            position += std::min(sizes[call % sizes.size()], length - position);
        }
        const auto originalOrder = [&](const RecordedEvent& inEvent) {
            // Finds the first call that starts after the position, so the result is one more than
            // the index of the call that holds it. With calls of 33 samples, position 100 gives 4,
            // after the starts 0, 33, 66 and 99. Where an empty call repeats a start, the later
            // call counts, which is the one with the samples.
            const auto call = std::upper_bound(callStarts.begin(), callStarts.end(),
                                               static_cast<std::uint32_t>(inEvent.mValue));
            return std::make_pair(call - callStarts.begin(), inEvent.mId);
        };
        for (std::size_t i = 1; i < run.mProcessor.mChanges.size(); ++i)
        {
            const RecordedEvent& previous = run.mProcessor.mChanges[i - 1];
            const RecordedEvent& event = run.mProcessor.mChanges[i];
            if (previous.mBlock == event.mBlock)
            {
                // Pairs compare by call first and by id second. Positions may go backwards within
                // a call, since the changes were not given in sorted order.
                EXPECT_LT(originalOrder(previous), originalOrder(event))
                    << "changes " << previous.mId << " and " << event.mId << " size " << sizes[0];
            }
        }
        // Changes at one sample keep their order.
        std::int64_t first = -1, second = -1;
        for (std::size_t i = 0; i < run.mProcessor.mChanges.size(); ++i)
        {
            if (run.mProcessor.mChanges[i].mId == 1000)
                first = static_cast<std::int64_t>(i);
            if (run.mProcessor.mChanges[i].mId == 1001)
                second = static_cast<std::int64_t>(i);
        }
        EXPECT_LT(first, second);

        ASSERT_EQ(run.mProcessor.mMidi.size(), midi.size());
        // Marks records already matched, so that two events with the same note, block and offset
        // need two separate records.
        std::vector<bool> seen(midi.size(), false);
        for (std::size_t i = 0; i < midi.size(); ++i)
        {
            // Events of one note number: find a recorded one in the right block at the right offset.
            bool found = false;
            for (std::size_t k = 0; k < run.mProcessor.mMidi.size() && !found; ++k)
            {
                const RecordedEvent& event = run.mProcessor.mMidi[k];
                if (!seen[k] && event.mId == midi[i].second.mData1 && event.mBlock == midi[i].first / kBlock &&
                    event.mOffset == midi[i].first % kBlock)
                    seen[k] = found = true;
            }
            EXPECT_TRUE(found) << "MIDI event at " << midi[i].first << " size " << sizes[0];
        }
    }
}

TEST(Rebufferizer, OffsetsPastTheCallCountAsItsLastSample)
{
    Rebufferizer rebufferizer;
    ASSERT_TRUE(rebufferizer.Configure(1, 1, kBlock));
    rebufferizer.AllocateEventLists();
    RecordingProcessor processor;
    std::vector<float> in(40, 0.f), out(40, 0.f);
    const float* inputs[] = {in.data()};
    float* outputs[] = {out.data()};
    ParamChange change{5, 1000, 1.f}; // host offset beyond the 40 frames
    ProcessData_V3 data = MonoCall(inputs, outputs, 40, &change, 1);
    // The return value is the number of blocks completed: 40 frames finish block 0 and leave 8
    // samples in block 1.
    EXPECT_EQ(rebufferizer.Process(data, processor), 1u);
    EXPECT_TRUE(processor.mChanges.empty()) << "sample 39 lies in the second block, still being filled";
    // The change was handed over in the first call and is not sent again, so what arrives below is
    // the one that was kept.
    data.mNumParamChanges = 0;
    data.mNumSamples = 24;
    // 40 + 24 = 64 frames complete block 1, which holds sample 39 and so delivers the change.
    EXPECT_EQ(rebufferizer.Process(data, processor), 1u);
    ASSERT_EQ(processor.mChanges.size(), 1u);
    EXPECT_EQ(processor.mChanges[0].mBlock, 1u);
}

TEST(Rebufferizer, EmptyCallKeepsItsEventsAndOversizedCallIsIgnored)
{
    const Signal input = MakeInput(1, 256);
    const Signal expected = Expected(input);
    Rebufferizer rebufferizer;
    ASSERT_TRUE(rebufferizer.Configure(1, 1, kBlock));
    rebufferizer.AllocateEventLists();
    RecordingProcessor processor;

    std::vector<float> buffer(5000, 0.f);
    float* outputs[] = {buffer.data()};
    const float* inputs[] = {buffer.data()};
    ParamChange flush{3, 0, 0.25f};
    // A call without samples that only carries a parameter change. No block can run, so the change
    // has to wait for the next one.
    ProcessData_V3 data = MonoCall(inputs, outputs, 0, &flush, 1);
    EXPECT_EQ(rebufferizer.Process(data, processor), 0u);

    data.mNumParamChanges = 0;
    // One sample above the limit: the whole call is dropped, with no block run and no samples
    // taken in.
    data.mNumSamples = Rebufferizer::kMaxHostBlockSize + 1;
    EXPECT_EQ(rebufferizer.Process(data, processor), 0u);
    EXPECT_TRUE(processor.mBlockSizes.empty());

    // The stream then runs as if neither call had happened, and the flushed change reaches block 0.
    std::vector<float> in(input[0]), out(256, 0.f);
    // data points to these arrays and not to the buffers, so changing the entries redirects the
    // next call.
    inputs[0] = in.data();
    outputs[0] = out.data();
    data.mNumSamples = 256;
    // 256 / 32 = 8 blocks. Any sample kept from the oversized call would shift the output against
    // expected.
    EXPECT_EQ(rebufferizer.Process(data, processor), 8u);
    EXPECT_EQ(out, expected[0]);
    ASSERT_EQ(processor.mChanges.size(), 1u);
    EXPECT_EQ(processor.mChanges[0].mBlock, 0u);
    EXPECT_EQ(processor.mChanges[0].mId, 3u);
}

TEST(Rebufferizer, FewerHostChannelsAndMissingInputsAreSilence)
{
    Rebufferizer rebufferizer;
    ASSERT_TRUE(rebufferizer.Configure(2, 2, kBlock));
    rebufferizer.AllocateEventLists();
    RecordingProcessor processor;
    // Filled with -1 so that samples left unwritten differ from silence.
    std::vector<float> out(96, -1.f);
    const float* inputs[] = {nullptr};
    float* outputs[] = {out.data()};
    // The host offers one channel, and its input is null, while the processor is set up for two.
    // 96 frames make three blocks, and the output of the third is not heard yet.
    EXPECT_EQ(rebufferizer.Process(MonoCall(inputs, outputs, 96), processor), 3u);
    // Silence shaped: block k gives 0.001 x k, heard one block later.
    for (std::uint32_t i = 0; i < 64; ++i)
        EXPECT_EQ(out[i], 0.f) << i;
    for (std::uint32_t i = 64; i < 96; ++i)
        EXPECT_EQ(out[i], 0.001f) << i;
}

TEST(Rebufferizer, RefusesImpossibleBlockSizesAndCountsEventsItCannotKeep)
{
    Rebufferizer rebufferizer;
    EXPECT_FALSE(rebufferizer.Configure(2, 2, 0));
    EXPECT_FALSE(rebufferizer.Configure(2, 2, Rebufferizer::kMaxBlockSize + 1));
    // A refused Configure does not prevent a later valid one.
    ASSERT_TRUE(rebufferizer.Configure(1, 1, kBlock));

    RecordingProcessor processor;
    // A quarter of the list's capacity, so four calls fill it.
    std::vector<ParamChange> changes(Rebufferizer::kMaxParamChanges / 4, ParamChange{1, 0, 0.f});
    std::vector<float> buffer(1, 0.f);
    const float* inputs[] = {buffer.data()};
    float* outputs[] = {buffer.data()};
    ProcessData_V3 data = MonoCall(inputs, outputs, 1, changes.data(), static_cast<std::uint32_t>(changes.size()));
    // Before the event lists are made: no room for any event.
    rebufferizer.Process(data, processor);
    EXPECT_EQ(rebufferizer.TakeDroppedEventCount(), changes.size());
    EXPECT_EQ(rebufferizer.GetNumPendingChanges(), 0u);

    // One-frame calls with many changes each: all wait for the same block.
    rebufferizer.AllocateEventLists();
    rebufferizer.Reset();
    // Six calls offer six quarters: four fit and two are dropped. With one frame per call no block
    // of 32 completes, so nothing leaves the list in between.
    for (int call = 0; call < 6; ++call)
        rebufferizer.Process(data, processor);
    EXPECT_EQ(rebufferizer.TakeDroppedEventCount(), 2 * changes.size());
    // Reading the count also sets it back to zero.
    EXPECT_EQ(rebufferizer.TakeDroppedEventCount(), 0u);
}

} // namespace Rebufferizer_test
} // namespace
