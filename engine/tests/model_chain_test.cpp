// The processing chain and its stages on the engine's state: the crossfades, the meters, the
// buffers, the fixed clips and curves, and the paired-channel paths against single channels.

#include "engine/libraries/core/core_SimdLevel.h"
#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"
#include "engine/libraries/dsp/containers/dsp_DataBuffer.h"
#include "engine/model/drennikv_ModelChain.h"
#include "engine/model/drennikv_ModelEngine.h"
#include "engine/model/drennikv_ModelStages.h"
#include "engine/tests/support/AssertionCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
namespace model_chain_test
{

namespace
{

using Ids = DrennikVParameterIds;
using drennikv::ModelCoefficients;
using drennikv::ModelState;

// A coefficient block from the engine's update and a state set up at 44100 Hz, with both
// channels' noise seeded alike so that the channels can be compared.
class ModelFixture : public ::testing::Test
{
protected:
    void SetUp() override { resetState(); }

    void resetState()
    {
        mState = std::make_unique<ModelState>();
        mState->reset();
        mState->setSampleRate(44100.0);
        for (auto& channel : mState->mChannels)
            channel.mNoise.seed(12345);
    }

    void set(int inId, float inValue)
    {
        mEngine.setParameter(inId, inValue);
        mBlock = mEngine.currentBlock();
    }

    // Runs a whole signal through processModel in blocks of 32, block b with inBlockAt(b).
    template <typename BlockAt>
    std::vector<std::vector<double>> run(const std::vector<std::vector<double>>& inSignal, BlockAt inBlockAt,
                                         core::SimdLevel inLevel)
    {
        const int channels = static_cast<int>(inSignal.size());
        std::vector<std::vector<double>> out(channels, std::vector<double>(inSignal[0].size()));
        for (std::size_t start = 0; start < inSignal[0].size(); start += 32)
        {
            const double* in[2] = {};
            double* rows[2] = {};
            for (int c = 0; c < channels; ++c)
            {
                in[c] = inSignal[c].data() + start;
                rows[c] = out[c].data() + start;
            }
            drennikv::processModel(in, rows, 32, channels, inBlockAt(static_cast<int>(start / 32)), *mState,
                                   drennikv::stageKernels(inLevel));
        }
        return out;
    }

    std::vector<std::vector<double>> run(const std::vector<std::vector<double>>& inSignal)
    {
        return run(
            inSignal, [&](int) -> const ModelCoefficients& { return mBlock; }, core::SimdLevel::kScalar);
    }

    // The coefficients with which channel 2 runs alone, through the first channel's state: the
    // matrices are left/right, so the channels do not meet.
    static ModelCoefficients secondChannelAlone(const ModelCoefficients& inBlock)
    {
        ModelCoefficients swapped = inBlock;
        std::swap(swapped.mChannel[0], swapped.mChannel[1]);
        std::swap(swapped.mTransformer[0], swapped.mTransformer[1]);
        std::swap(swapped.mEqOn[0], swapped.mEqOn[1]);
        std::swap(swapped.mEqMixTarget[0], swapped.mEqMixTarget[1]);
        swapped.mOutputMatrix[0] = inBlock.mOutputMatrix[3];
        swapped.mMonoInputGain = inBlock.mInputMatrix[3];
        return swapped;
    }

    static std::vector<double> noise(std::size_t inLength, unsigned inSeed, double inLevel)
    {
        std::mt19937 generator(inSeed);
        std::uniform_real_distribution<double> distribution(-inLevel, inLevel);
        std::vector<double> signal(inLength);
        for (double& sample : signal)
            sample = distribution(generator);
        return signal;
    }

    drennikv::DrennikVPrivateEngine mEngine;
    ModelCoefficients mBlock = mEngine.currentBlock();
    std::unique_ptr<ModelState> mState;
};

TEST_F(ModelFixture, PairedChannelsGiveWhatEachChannelGivesAlone)
{
    // Every stage away from its defaults, channels with different settings.
    for (const auto& [id, value] : std::vector<std::pair<int, float>>{{Ids::kCh1EnableHighPass, 1.0f},
                                                                      {Ids::kCh2TransformerCircuit, 1.0f},
                                                                      {Ids::kCh1PresenceGain, 0.9f},
                                                                      {Ids::kCh2LowShelfGain, 0.1f},
                                                                      {Ids::kCh1InputGain, 1.0f},
                                                                      {Ids::kCh2HighShelfGain, 0.8f}})
        set(id, value);
    const std::vector<double> left = noise(32 * 40, 1, 0.9);
    const std::vector<double> right = noise(32 * 40, 2, 0.9);
    const auto stereo = run({left, right});

    // Channel 1 alone: the matrices are left/right, so the channels do not meet.
    resetState();
    const auto first = run({left});
    EXPECT_EQ(first[0], stereo[0]);

    // Channel 2 alone, through the second channel's state and coefficients.
    resetState();
    mBlock = secondChannelAlone(mBlock);
    const auto second = run({right});
    EXPECT_EQ(second[0], stereo[1]);
}

// Where a row first differs from the expected one by more than inTolerance, or -1.
int firstDifference(const std::vector<double>& inRow, const std::vector<double>& inExpected, double inTolerance)
{
    const auto [row, expected] = std::mismatch(inRow.begin(), inRow.end(), inExpected.begin(),
                                               [&](double a, double b) { return std::fabs(a - b) <= inTolerance; });
    return row == inRow.end() ? -1 : static_cast<int>(row - inRow.begin());
}

// Channel 2's settings move while channel 1's rest, then channel 1's while channel 2's have
// arrived: each stage on the pair of lanes, at every instruction-set level, keeps moving the
// channel still on its way while the other rests. Each channel alone, on single lanes, is the
// reference, sample by sample: bit for bit, but for the equaliser's glide in closed form at the
// 256-bit level, which rounds differently (a glide skipped for a block differs by far more).
TEST_F(ModelFixture, PairedChannelsGlideEachInItsOwnTime)
{
    for (const auto& [id, value] : std::vector<std::pair<int, float>>{{Ids::kCh1EnableHighPass, 1.0f},
                                                                      {Ids::kCh2EnableHighPass, 1.0f},
                                                                      {Ids::kCh2TransformerCircuit, 1.0f}})
        set(id, value);
    // The blocks of the three stretches; the equaliser's glide comes to rest within the second.
    constexpr int kSecondMoves = 4;
    constexpr int kFirstMoves = 300;
    constexpr int kBlocks = 600;
    std::vector<ModelCoefficients> stretches = {mBlock};
    for (const auto& [id, value] : std::vector<std::pair<int, float>>{
             {Ids::kCh2InputGain, 0.9f}, {Ids::kCh2OutputTrim, 0.2f}, {Ids::kCh2PresenceGain, 0.9f}})
        set(id, value);
    stretches.push_back(mBlock);
    for (const auto& [id, value] : std::vector<std::pair<int, float>>{
             {Ids::kCh1InputGain, 0.2f}, {Ids::kCh1OutputTrim, 0.8f}, {Ids::kCh1LowShelfGain, 0.1f}})
        set(id, value);
    stretches.push_back(mBlock);
    auto stretchOf = [&](int inBlock) { return inBlock < kSecondMoves ? 0 : inBlock < kFirstMoves ? 1 : 2; };
    std::vector<ModelCoefficients> alone;
    for (const ModelCoefficients& block : stretches)
        alone.push_back(secondChannelAlone(block));

    const std::vector<double> left = noise(32 * kBlocks, 1, 0.3);
    const std::vector<double> right = noise(32 * kBlocks, 2, 0.3);
    for (const core::SimdLevel level :
         {core::SimdLevel::kScalar, core::SimdLevel::kSse2, core::SimdLevel::kAvx2, core::SimdLevel::kAvx512})
    {
        if (!core::isSimdLevelSupported(level))
            continue;
        SCOPED_TRACE(core::simdLevelName(level));
        auto pairBlock = [&](int inBlock) -> const ModelCoefficients& { return stretches[stretchOf(inBlock)]; };
        auto aloneBlock = [&](int inBlock) -> const ModelCoefficients& { return alone[stretchOf(inBlock)]; };
        resetState();
        const auto stereo = run({left, right}, pairBlock, level);
        resetState();
        const auto first = run({left}, pairBlock, level);
        resetState();
        const auto second = run({right}, aloneBlock, level);
        const double tolerance = level == core::SimdLevel::kAvx2 ? 1e-9 : 0.0;
        int at = firstDifference(stereo[0], first[0], tolerance);
        EXPECT_EQ(at, -1) << "channel 1, block " << at / 32 << ", sample " << at % 32;
        at = firstDifference(stereo[1], second[0], tolerance);
        EXPECT_EQ(at, -1) << "channel 2, block " << at / 32 << ", sample " << at % 32;
    }
}

TEST_F(ModelFixture, EffectOffFromTheFirstBlockLeavesTheInputUntouched)
{
    set(Ids::kEnableEffect, 0.0f);
    const std::vector<double> input = noise(64, 3, 1.0);
    const auto output = run({input, input});
    EXPECT_EQ(output[0], input);
    EXPECT_EQ(mState->mEffectMix, 0.0);
    EXPECT_EQ(mState->mChannels[0].mMeter, 0.0);
    // The chain did not run, so the equaliser mixes keep their reset value.
    EXPECT_EQ(mState->mEqMix[0], 1.0);
}

TEST_F(ModelFixture, EffectFadesOutByTheMixRateAndStops)
{
    const std::vector<double> input = noise(32 * 10, 4, 0.5);
    run({input});
    set(Ids::kEnableEffect, 0.0f);
    run({std::vector<double>(32 * 287, 0.0)});
    EXPECT_NEAR(mState->mEffectMix, std::pow(0.999, 32 * 287), 1e-12);
    run({std::vector<double>(32, 0.0)});
    EXPECT_EQ(mState->mEffectMix, 0.0); // below 0.0001 after 9206 samples
}

TEST_F(ModelFixture, EqualiserOffFadesOnlyItsChannel)
{
    set(Ids::kCh1EnableEQ, 0.0f);
    mBlock = mEngine.currentBlock();
    // First block: the mix jumps to its target.
    run({noise(32, 5, 0.1), noise(32, 6, 0.1)});
    EXPECT_EQ(mState->mEqMix[0], 0.0);
    EXPECT_EQ(mState->mEqMix[1], 1.0);

    // Switched off later: it fades from 1 and stops after 9206 samples.
    resetState();
    mBlock = mEngine.currentBlock();
    mBlock.mEqOn[0] = 1;
    mBlock.mEqMixTarget[0] = 1.0;
    run({noise(32, 7, 0.1), noise(32, 8, 0.1)});
    mBlock = mEngine.currentBlock();
    run({std::vector<double>(32 * 100, 0.0), std::vector<double>(32 * 100, 0.0)});
    EXPECT_NEAR(mState->mEqMix[0], std::pow(0.999, 3200), 1e-12);
    EXPECT_EQ(mState->mEqMix[1], 1.0);
}

TEST_F(ModelFixture, MeterReadsTheBlockPeakOnItsScale)
{
    const double peakScale = std::exp((21.15 - 2.5) * 0.1151292546497023);
    EXPECT_EQ(drennikv::meterOfExtremes(0.0, 0.0), 0.0);
    EXPECT_NEAR(drennikv::meterOfExtremes(0.05, -0.02), 0.05 * peakScale - 0.1, 1e-12);
    EXPECT_NEAR(0.05 * peakScale - 0.1, 0.3280, 1e-4);
    EXPECT_EQ(drennikv::meterOfExtremes(0.01, -0.2), 1.0);
    EXPECT_EQ(drennikv::meterOfExtremes(0.01, -0.011), 0.0); // below 0.01168

    // Through the chain: the block's last sample counts too, and the meter is taken before the
    // compensation gain. A silent block with one late spike reads the spike's level.
    std::vector<double> block(32, 0.0);
    block[31] = 1.0;
    run({block});
    EXPECT_GT(mState->mChannels[0].mMeter, 0.0);
}

TEST_F(ModelFixture, CircuitShapesClipsAndRecoversTheExcess)
{
    // The circuit stage alone: run it on constant rows and read its output before the
    // high-pass has moved much (first sample of the first block).
    auto circuitOf = [&](double inValue) {
        resetState();
        std::vector<double> in(32, inValue), out(32);
        const double* rows[1] = {in.data()};
        double* outRows[1] = {out.data()};
        drennikv::processCircuit(rows, outRows, 32, 1, mBlock, *mState);
        return out[0];
    };
    const ModelCoefficients& block = mBlock;
    // b0 of the fixed 5 Hz high-pass scales the first output sample.
    const double highPassGain = mState->mChannels[0].mCircuitHighPass.mCoefficients[0];
    EXPECT_NEAR(circuitOf(0.2), highPassGain * (0.2 + 0.001 * 0.04 + 0.001 * 0.008), 1e-15);

    // Above the output clip of the default input gain: the clip (rounded to single precision).
    const double upper = static_cast<float>(block.mChannel[0].mCircuitOutputClip.upper);
    EXPECT_NEAR(circuitOf(0.47), highPassGain * upper, 1e-15);

    // Far below: the input clip, then the lower clip plus at most 0.08 of excess through the
    // side chain, whose first output sample is its b0 times the excess.
    const double inputClip = static_cast<float>(-std::pow(10.0, -6.5 / 20));
    const double p = inputClip + 0.001 * inputClip * inputClip + 0.001 * inputClip * inputClip * inputClip;
    const double lowerClip = static_cast<float>(-std::pow(10.0, -11.0 / 20));
    const double excess = std::max(p - lowerClip, -0.08);
    const double sideChain = block.mChannel[0].mCircuitSideChain[0] * excess;
    const double beforeOutputClip = lowerClip + sideChain;
    const double lower = static_cast<float>(block.mChannel[0].mCircuitOutputClip.lower);
    EXPECT_NEAR(circuitOf(-1.0), highPassGain * std::max(beforeOutputClip, lower), 1e-15);
}

TEST_F(ModelFixture, EqualiserClipsAtItsFixedLimits)
{
    // Flat equaliser: sections 1 to 11 pass, the clip limits, then the 30 kHz low-pass.
    std::vector<double> in(32), out(32);
    for (int i = 0; i < 32; ++i)
        in[i] = 0.3 * std::sin(0.4 * i);
    // The clip sits before the low-pass; undo the low-pass to see it.
    drennikv::processEqualiser(in.data(), out.data(), 32, mBlock, *mState, 0);
    const auto& lowPass = mState->mChannels[0].mEqLowPass;
    std::vector<double> clipped(32);
    double s = 0.0;
    for (int i = 0; i < 32; ++i)
    {
        // Invert y = b0 x + s; s = b1 x - a1 y.
        clipped[i] = (out[i] - s) / lowPass.mCoefficients[0];
        s = lowPass.mCoefficients[1] * clipped[i] - lowPass.mCoefficients[3] * out[i];
    }
    double largest = 0.0, smallest = 0.0;
    for (double value : clipped)
    {
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
    }
    EXPECT_NEAR(largest, 0.19952623546123505, 1e-12);
    EXPECT_NEAR(smallest, -0.2738419771194458, 1e-12);
}

TEST_F(ModelFixture, TransformerIsALinearHighPassBelowTheKnee)
{
    // A small DC input decays at the output, as through a high-pass near 5 Hz.
    std::vector<double> in(32, 1e-4), out(32);
    const double* rows[1] = {in.data()};
    double* outRows[1] = {out.data()};
    double first = 0.0, last = 0.0;
    for (int block = 0; block < 1400; ++block)
    {
        drennikv::processTransformer(rows, outRows, 32, 1, mBlock, *mState);
        if (block == 0)
            first = out[0];
        last = out[31];
    }
    EXPECT_NEAR(first, 1e-4, 1e-12);
    // After about 1 s, e^(-2 pi 5 t) of the step is left.
    EXPECT_LT(std::fabs(last), 1e-4 * std::exp(-2 * M_PI * 5 * 0.9));
}

TEST(ChannelBuffers, CountsOutsideTheCapacityAreReportedAndLimited)
{
    ScopedAssertionCapture capture;
    dsp::ChannelsBuffer<2, 32> buffer;
    buffer.init(2, 32);
    buffer.init(1, 1);
    buffer.init(0, 0);
    EXPECT_EQ(capture.count(), 0u);

    buffer.init(3, 32);
    EXPECT_TRUE(capture.hasReport("libraries/dsp/containers/dsp_ChannelsBuffer", 24));
    EXPECT_EQ(buffer.getNumChannels(), 2);
    capture.clear();
    buffer.init(-1, 40);
    ASSERT_EQ(capture.count(), 2u);
    EXPECT_EQ(capture.reports()[0].mLine, 24); // channel first
    EXPECT_EQ(capture.reports()[1].mLine, 25);
    EXPECT_EQ(buffer.getNumSamples(), 32);

    capture.clear();
    buffer.init(1, 32);
    EXPECT_EQ(buffer.getChannel(0), buffer.getChannels()[0]);
    EXPECT_NE(buffer.getChannel(1), nullptr);
    EXPECT_TRUE(capture.hasReport("libraries/dsp/containers/dsp_ChannelsBuffer", 63));
    EXPECT_EQ(buffer.getChannel(9), buffer.getChannels()[0]);

    capture.clear();
    dsp::DataBuffer fine(1, 32);
    EXPECT_EQ(capture.count(), 0u);
    dsp::DataBuffer tooMany(2, 33);
    EXPECT_TRUE(capture.hasReport("libraries/dsp/containers/dsp_DataBuffer", 64));
    EXPECT_TRUE(capture.hasReport("libraries/dsp/containers/dsp_DataBuffer", 65));
    EXPECT_EQ(tooMany.getNumSamples(), 32);
}

} // namespace

} // namespace model_chain_test
} // namespace
