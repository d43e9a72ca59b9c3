// Processing through the real engine: bypass, clip reports, VU meters, refused blocks and the
// allocation-free audio road.

#include "processor/tests/ProcessorTestSupport.h"

#include "tests/support/AllocationCounter.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {
namespace ProcessorProcessing_test {

namespace {

using namespace processortest;

// 300 ms to 99 %: tau = 0.3 / ln(100).
const double kTau = 0.3 / std::log(100.0);

// Reading of a level relative to the calibration reference, on the -20 .. +3 dB scale.
double Reading(double inRelativeDb)
{
    // Maps the clamped level linearly to 0 .. 1. A level at the reference gives 20 / 23, about
    // 0.87; -20 dB or less gives exactly 0, and +3 dB or more gives 1.
    return (std::clamp(inRelativeDb, -20.0, 3.0) + 20.0) / 23.0;
}

// Shared drivers for the tests below. The processor and handler come from the base fixture, and
// the sine source stays with the caller, so meter and clip state build up over several runs.
class ProcessorProcessing : public ProcessorTest
{
protected:
    bool Run(Block& ioBlock) { return mProcessor->Process(ioBlock.mData); }

    // Runs inBlocks blocks of two sines (channel 2 at inRightGain times channel 1).
    void RunSine(SineSource& ioSource, int inBlocks, double inRightGain = 1.0)
    {
        for (int b = 0; b < inBlocks; ++b)
        {
            Block block;
            for (uint32_t i = 0; i < kBlockSize; ++i)
            {
                block.mIn[0][i] = ioSource.Next();
                block.mIn[1][i] = static_cast<float>(block.mIn[0][i] * inRightGain);
            }
            // A failed assertion leaves this helper but not the calling test, which then goes on
            // with its own checks.
            ASSERT_TRUE(Run(block));
        }
    }

    // The engine passes its input through untouched when its effect is off from a fresh start.
    void PassThroughAt(float inRate)
    {
        // The switch comes first, so that the setup that follows starts the engine with the effect
        // already off.
        ASSERT_TRUE(mProcessor->SetParameter(kEnableEffect, 0.f));
        ASSERT_TRUE(mProcessor->SetUpProcessing(&inRate));
    }

    // Drives both channels into the engine's clip range.
    void Clip()
    {
        ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 1.f));
        ASSERT_TRUE(mProcessor->SetParameter(kCh2InputGain, 1.f));
        // Long enough for the drive's gain ramp, should it glide rather than jump.
        SineSource loud(1000.0, 44100.0, 0.9);
        RunSine(loud, 80);
    }

    Changes ClipChanges()
    {
        // Empties the whole report queue and keeps just the clip entries; other reports waiting at
        // this moment are lost.
        Changes clips;
        for (const auto& change : DrainChanges())
            if (change.first == kClip1 || change.first == kClip2)
                clips.push_back(change);
        return clips;
    }
};

TEST_F(ProcessorProcessing, BypassCopiesTheInputBitForBit)
{
    ASSERT_TRUE(mProcessor->SetParameter(kBypass, 1.f));
    // A fixed seed gives the same samples on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> sample(-1.5f, 1.5f);
    for (int b = 0; b < 4; ++b)
    {
        Block block;
        for (auto& channel : block.mIn)
            for (float& value : channel)
                value = sample(random);
        // The smallest denormal would turn into zero under flush-to-zero arithmetic, and -0 would
        // lose its sign in an addition with 0. Neither survives processing unchanged, so they tell
        // a copy from a calculation.
        block.mIn[0][3] = std::numeric_limits<float>::denorm_min();
        block.mIn[1][5] = -0.f;
        ASSERT_TRUE(Run(block));
        // A comparison of bytes, because comparing floats would take -0 and 0 as equal.
        EXPECT_EQ(std::memcmp(block.mIn, block.mOut, sizeof(block.mIn)), 0);
    }

    Block mono(1);
    for (float& value : mono.mIn[0])
        value = sample(random);
    // 42 lies outside the range of the random input, so a write to the unused output is noticed.
    std::fill(std::begin(mono.mOut[1]), std::end(mono.mOut[1]), 42.f);
    ASSERT_TRUE(Run(mono));
    EXPECT_EQ(std::memcmp(mono.mIn[0], mono.mOut[0], sizeof(mono.mIn[0])), 0);
    EXPECT_TRUE(std::all_of(std::begin(mono.mOut[1]), std::end(mono.mOut[1]), [](float v) { return v == 42.f; }))
        << "a mono block leaves the second output alone";
}

TEST_F(ProcessorProcessing, ClipFlagsAreQueuedOncePerChange)
{
    Clip();
    // The flags rise together, and channel 1 is reported first. ClipChanges also empties the queue
    // for the next phase.
    EXPECT_EQ(ClipChanges(), (Changes{{kClip1, 1.f}, {kClip2, 1.f}}));
    EXPECT_EQ(Get(kClip1), 1.f);
    EXPECT_EQ(Get(kClip2), 1.f);

    SineSource loud(1000.0, 44100.0, 0.9);
    RunSine(loud, 20);
    EXPECT_TRUE(ClipChanges().empty()) << "a lasting clip is reported once";

    // A source of amplitude 0 brings the level down, and the falling edge is reported just once,
    // like the rising one.
    SineSource silence(1000.0, 44100.0, 0.0);
    RunSine(silence, 20);
    EXPECT_EQ(ClipChanges(), (Changes{{kClip1, 0.f}, {kClip2, 0.f}}));
    EXPECT_EQ(Get(kClip1), 0.f);
}

TEST_F(ProcessorProcessing, ClipOnOneChannelOnlyReportsThatChannel)
{
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 1.f));
    SineSource source(1000.0, 44100.0, 0.9);
    // Gain 0 silences channel 2, so its flag must stay down while channel 1 clips.
    RunSine(source, 80, 0.0);
    EXPECT_EQ(ClipChanges(), (Changes{{kClip1, 1.f}}));
    EXPECT_EQ(Get(kClip2), 0.f);
}

TEST_F(ProcessorProcessing, BypassClearsTheClipFlags)
{
    Clip();
    // Takes the two rising reports out, so that what follows can only come from the bypass.
    ASSERT_EQ(ClipChanges().size(), 2u);

    ASSERT_TRUE(mProcessor->SetParameter(kBypass, 1.f));
    SineSource loud(1000.0, 44100.0, 0.9);
    // One bypassed block is enough to clear both flags, although the input is still loud.
    RunSine(loud, 1);
    EXPECT_EQ(ClipChanges(), (Changes{{kClip1, 0.f}, {kClip2, 0.f}}));
    EXPECT_EQ(Get(kClip1), 0.f);
    EXPECT_EQ(Get(kClip2), 0.f);

    // The loud signal continues under bypass, yet the flags neither rise again nor repeat their
    // reports.
    RunSine(loud, 4);
    EXPECT_TRUE(ClipChanges().empty());
}

TEST_F(ProcessorProcessing, ClipReportDroppedByAFullQueueIsRepeated)
{
    // 135 reports of the link switch fill the queue.
    for (int i = 0; i < 135; ++i)
        ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 0.f));

    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 1.f));
    ASSERT_TRUE(mProcessor->SetParameter(kCh2InputGain, 1.f));
    SineSource loud(1000.0, 44100.0, 0.9);
    // The blocks are run by hand here because RunSine asserts that each one succeeds, and these
    // are expected to fail once a clip cannot be reported.
    bool refused = false;
    for (int b = 0; b < 80; ++b)
    {
        Block block;
        for (uint32_t i = 0; i < kBlockSize; ++i)
            block.mIn[0][i] = block.mIn[1][i] = loud.Next();
        // The call stands on the left of the operator, so it still runs after the first refusal;
        // the other way round, short-circuiting would stop the audio there.
        refused = !Run(block) || refused;
    }
    EXPECT_TRUE(refused) << "a dropped clip report fails the block";
    EXPECT_EQ(Get(kClip1), 1.f) << "the clip state itself is current";
    // All entries are link reports, so no clip report got in. Reading them makes the room the next
    // block needs.
    EXPECT_EQ(DrainChanges().size(), 135u);

    RunSine(loud, 1);
    EXPECT_EQ(ClipChanges(), (Changes{{kClip1, 1.f}, {kClip2, 1.f}})) << "tried again once there is room";
}

TEST_F(ProcessorProcessing, BlocksTheProcessorCannotTakeAreRefusedAndLoggedOnce)
{
    Block tooLong(2, 33);
    Block fewerOutputs;
    // Two input channels remain, so the outputs no longer cover the inputs.
    fewerOutputs.mData.mNumOutputs = 1;
    Block threeInputs(3);
    Block noOutputs;
    noOutputs.mData.mOutputs = nullptr;
    Block noInputs(0);

    const struct
    {
        Block* mBlock;
        const char* mLog;
    } cases[] = {
        {&tooLong, "[Processor] Block refused: 33 samples, at most 32"},
        {&fewerOutputs, "[Processor] Block refused: 1 output channels for 2 input channels"},
        {&threeInputs, "[Processor] Block refused: 3 input channels, at most 2"},
        {&noOutputs, "[Processor] Block refused: missing channel buffers"},
    };
    for (const auto& c : cases)
    {
        // Marks both output channels, so that a refused block can be shown to leave them
        // untouched. The two rows lie one after the other in memory and are handled as one range.
        std::fill(&c.mBlock->mOut[0][0], &c.mBlock->mOut[0][0] + 2 * kBlockSize, 7.f);
        EXPECT_FALSE(Run(*c.mBlock));
        // The second refusal in a row must not add a log line.
        EXPECT_FALSE(Run(*c.mBlock));
        EXPECT_TRUE(std::all_of(&c.mBlock->mOut[0][0], &c.mBlock->mOut[0][0] + 2 * kBlockSize,
                                [](float v) { return v == 7.f; }))
            << c.mLog;
        // A good block ends the run of refusals, so the next case starts a new run and is logged
        // again.
        Block good;
        ASSERT_TRUE(Run(good));
    }
    const auto lines = mHandler.Lines();
    ASSERT_EQ(lines.size(), std::size(cases)) << "one line per run of refused blocks";
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        EXPECT_EQ(lines[i].first, cases[i].mLog);
        EXPECT_EQ(lines[i].second, 2) << "logged as an error";
    }

    // Comes after the good block of the last case, so an unlogged refusal here is due to the block
    // itself and not to an earlier line.
    EXPECT_FALSE(Run(noInputs)) << "a block without input is refused silently";
    EXPECT_EQ(mHandler.Lines().size(), std::size(cases));
}

TEST_F(ProcessorProcessing, ShortAndEmptyBlocksAreProcessed)
{
    // Zero samples with two channels is a valid block, unlike a block with zero input channels,
    // which is refused.
    Block empty(2, 0);
    EXPECT_TRUE(Run(empty));
    Block shortBlock(2, 5);
    EXPECT_TRUE(Run(shortBlock));
    EXPECT_TRUE(mHandler.Lines().empty());
}

// The readings of a sine whose peak sits at the -18 dBFS reference of the first calibration.
class ProcessorVuCalibration : public ProcessorProcessing, public ::testing::WithParamInterface<float>
{
};

// The sine's peak stays at -18 dB and the reference moves, so channel 1 sits 0, -4 and -10 dB from
// it and reads about 0.870, 0.696 and 0.435.
TEST_P(ProcessorVuCalibration, SettledSineReadsItsLevelAtEachCalibration)
{
    const float rate = GetParam();
    const struct
    {
        float mCalibration;
        double mReferenceDb;
    } calibrations[] = {{0.f, -18.0}, {0.5f, -14.0}, {1.f, -8.0}};
    for (const auto& calibration : calibrations)
    {
        PassThroughAt(rate);
        ASSERT_TRUE(mProcessor->SetParameter(kVuCalibration, calibration.mCalibration));
        SineSource source(1000.0, rate, DbToGain(-18.0));
        // Channel 2 carries the sine 6 dB lower.
        RunSine(source, static_cast<int>(1.5 * rate / kBlockSize), 0.5);
        EXPECT_NEAR(Get(kVuMeter1), Reading(-18.0 - calibration.mReferenceDb), 2e-3)
            << rate << " Hz, calibration " << calibration.mCalibration;
        EXPECT_NEAR(Get(kVuMeter2), Reading(-18.0 - 6.0206 - calibration.mReferenceDb), 2e-3)
            << rate << " Hz, calibration " << calibration.mCalibration;
    }
}

TEST_P(ProcessorVuCalibration, MetersRiseWithTheirThreeHundredMillisecondBallisticsAtEveryRate)
{
    const float rate = GetParam();
    PassThroughAt(rate);
    SineSource source(1000.0, rate, DbToGain(-18.0));
    // The time constant is about 65 ms. It is rounded to whole blocks, so the expected value is
    // computed from the blocks really run and not from 1 - 1/e.
    const int blocks = static_cast<int>(std::lround(kTau * rate / kBlockSize));
    RunSine(source, blocks);
    const double risen = 1.0 - std::exp(-blocks * static_cast<double>(kBlockSize) / (rate * kTau));
    // The factor 10 fits a meter that smooths power; smoothed amplitude would need 20. After one
    // time constant about 63 % of the power is reached, close to 2 dB below the settled level.
    EXPECT_NEAR(Get(kVuMeter1), Reading(10.0 * std::log10(risen)), 2e-3) << rate << " Hz after one time constant";
}

// Each parameterised test runs at both rates, which would expose a time constant fixed in samples
// instead of seconds.
INSTANTIATE_TEST_SUITE_P(SampleRates, ProcessorVuCalibration, ::testing::Values(44100.f, 48000.f));

TEST_F(ProcessorProcessing, MidSideMetersMidAndSide)
{
    PassThroughAt(44100.f);
    ASSERT_TRUE(mProcessor->SetParameter(kStereoMode, 1.f));
    SineSource source(1000.0, 44100.0, DbToGain(-18.0));
    RunSine(source, 2000);
    EXPECT_NEAR(Get(kVuMeter1), Reading(0.0), 2e-3) << "mid of L = R is the signal";
    // Equal channels cancel exactly, so the side reading is compared with 0 without a tolerance.
    EXPECT_EQ(Get(kVuMeter2), 0.f) << "no side signal";

    // L = -R: all side (L - R, twice the level), no mid.
    SineSource opposite(1000.0, 44100.0, DbToGain(-18.0));
    RunSine(opposite, 2000, -1.0);
    EXPECT_EQ(Get(kVuMeter1), 0.f);
    // Twice the level is 6.02 dB over the reference, beyond the +3 dB end of the scale, so the
    // expected reading is 1.
    EXPECT_NEAR(Get(kVuMeter2), Reading(6.0206), 2e-3);
}

TEST_F(ProcessorProcessing, MonoBlockMovesOnlyTheFirstMeter)
{
    PassThroughAt(44100.f);
    SineSource source(1000.0, 44100.0, DbToGain(-18.0));
    for (int b = 0; b < 2000; ++b)
    {
        Block mono(1);
        for (uint32_t i = 0; i < kBlockSize; ++i)
            mono.mIn[0][i] = source.Next();
        std::fill(std::begin(mono.mOut[1]), std::end(mono.mOut[1]), 42.f);
        ASSERT_TRUE(Run(mono));
        // With the effect off the first output must equal the input bit for bit, which confirms
        // that the meter sees the plain sine.
        ASSERT_EQ(std::memcmp(mono.mIn[0], mono.mOut[0], sizeof(mono.mIn[0])), 0);
        ASSERT_EQ(mono.mOut[1][0], 42.f);
    }
    EXPECT_NEAR(Get(kVuMeter1), Reading(0.0), 2e-3);
    // The second meter has no signal of its own in a mono block and must stay at rest.
    EXPECT_EQ(Get(kVuMeter2), 0.f);
}

TEST_F(ProcessorProcessing, BypassedMetersFallBackToRest)
{
    PassThroughAt(44100.f);
    SineSource source(1000.0, 44100.0, DbToGain(-18.0));
    RunSine(source, 500);
    // The fall can be judged only if the meter has first risen close to its settled 0.87.
    ASSERT_GT(Get(kVuMeter1), 0.8f);
    ASSERT_TRUE(mProcessor->SetParameter(kBypass, 1.f));
    RunSine(source, 100);
    const float falling = Get(kVuMeter1);
    EXPECT_LT(falling, 0.8f);
    RunSine(source, 1000);
    // Power falling with the same time constant is down to a hundredth, or 20 dB, after 300 ms. By
    // now the level is far below the scale, so the clamped reading is exactly 0.
    EXPECT_EQ(Get(kVuMeter1), 0.f) << "more than 20 dB down after 0.7 s";
    EXPECT_EQ(Get(kVuMeter2), 0.f);
}

TEST_F(ProcessorProcessing, ResetReturnsTheEngineToItsDefaults)
{
    ASSERT_TRUE(mProcessor->SetParameter(kCh1InputGain, 0.9f));
    ASSERT_TRUE(mProcessor->SetParameter(kBypass, 1.f));
    ASSERT_TRUE(mProcessor->Reset());
    // Back to the engine's default, while the bypass set beside it survives.
    EXPECT_EQ(Get(kCh1InputGain), 0.5f);
    EXPECT_EQ(Get(kBypass), 1.f) << "the processor's own flags stay";
    const float invalid = 0.f;
    // A sample rate of 0 is not reported as a failure: the call returns true.
    EXPECT_TRUE(mProcessor->SetUpProcessing(&invalid));
}

TEST_F(ProcessorProcessing, AudioThreadCallsAllocateNothing)
{
    SineSource source(1000.0, 44100.0, 0.9);
    MidiPacket note{0x90, 60, 100, 0, 0, 3, 0};
    ASSERT_TRUE(mProcessor->SetParameter(kStereoLink, 1.f));
    // Building the list of changes may allocate, so the queue is emptied before the counter
    // starts.
    DrainChanges();

    // Everything from here to the end of the loop is counted, including the construction of the
    // blocks, so nothing that allocates may be added inside.
    testsupport::ScopedAllocationCounter counter;
    for (int b = 0; b < 64; ++b)
    {
        Block block;
        for (uint32_t i = 0; i < kBlockSize; ++i)
            block.mIn[0][i] = block.mIn[1][i] = source.Next();
        const float step = static_cast<float>(b % 8) / 8.f;
        mProcessor->BeginParameterChanges();
        mProcessor->SetParameter(kCh1InputGain, 0.5f + step / 2.f);
        mProcessor->SetParameter(kCh1HighShelfGain + 1, step);
        mProcessor->SetParameter(kCh1HighPass, step);
        mProcessor->SetParameter(kVuCalibration, step);
        // Cycles through ids 9 to 12, so texts are formatted while counting.
        mProcessor->SetParameter(kToolTipUpdate, static_cast<float>(9 + b % 4));
        // Block 15 selects mid/side, which switches the stereo link off. The linked path is thus
        // exercised by the blocks before it and the unlinked one after.
        mProcessor->SetParameter(kStereoMode, b % 16 == 15 ? 1.f : 0.f);
        mProcessor->SetParameter(kBypass, b % 32 == 31 ? 1.f : 0.f);
        mProcessor->EndParameterChanges();
        mProcessor->ProcessMidiEvent(&note);
        mProcessor->Process(block.mData);
        // Reading back every fourth block lets reports gather in between, as they do when a caller
        // polls less often than it processes.
        if (b % 4 == 3)
        {
            ParamChange* changes = nullptr;
            ParamDataChange* data = nullptr;
            MidiPacket* midi = nullptr;
            uint32_t count = 0;
            mProcessor->GetOutputParameterChanges(&changes, &count);
            mProcessor->GetOutputParameterData(&data, &count);
            mProcessor->GetOutputMidiEvents(&midi, &count);
        }
    }
    EXPECT_EQ(counter.allocations(), 0u);
    // Deallocations are counted too, since freeing memory on the audio thread can block just as
    // allocating can.
    EXPECT_EQ(counter.deallocations(), 0u);
}

} // namespace

} // namespace ProcessorProcessing_test
} // namespace
