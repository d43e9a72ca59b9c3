// Per-sample building blocks of the chain: gliding sections, gain ramps, the mixing matrix and
// the noise source, against the recurrences and figures that define them.

#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"
#include "engine/libraries/dsp/sections/dsp_BiquadCascade.h"
#include "engine/libraries/dsp/sections/dsp_ClipRunner.h"
#include "engine/libraries/dsp/sections/dsp_GainRamp.h"
#include "engine/libraries/dsp/sections/dsp_NoiseSource.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedMatrix.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedSection.h"
#include "engine/libraries/dsp/sections/dsp_SvfCoefficients.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
namespace sections_test
{

namespace
{

std::vector<double> impulse(int inLength)
{
    std::vector<double> signal(inLength, 0.0);
    signal[0] = 1.0;
    return signal;
}

// Plain transposed direct form II, the reference for the smoothed sections.
std::vector<double> biquadResponse(const double* inCoefficients, const std::vector<double>& inSignal)
{
    std::vector<double> out(inSignal.size());
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < inSignal.size(); ++i)
    {
        const double x = inSignal[i];
        const double y = inCoefficients[0] * x + s1;
        s1 = s2 + inCoefficients[1] * x - inCoefficients[4] * y;
        s2 = inCoefficients[2] * x - inCoefficients[5] * y;
        out[i] = y;
    }
    return out;
}

TEST(SmoothedSections, AfterAResetPassTheInputAndSnapToTheirFirstTargets)
{
    dsp::SmoothedBiquad biquad;
    biquad.reset();
    const std::vector<double> input = impulse(32);
    std::vector<double> output(32);
    const double passThrough[6] = {1, 0, 0, 1, 0, 0};
    biquad.process(input.data(), output.data(), 32, passThrough, 0.005);
    EXPECT_EQ(output, input);

    // The first block after a reset runs at exactly the target coefficients.
    const double target[6] = {0.2, 0.3, 0.1, 1.0, -0.5, 0.2};
    biquad.reset();
    biquad.process(input.data(), output.data(), 32, target, 0.005);
    EXPECT_EQ(output, biquadResponse(target, input));
}

TEST(SmoothedSections, CoefficientsGlideByTheirFractionBeforeEachSample)
{
    dsp::SmoothedFirstOrder section;
    section.reset();
    const double unity[4] = {1, 0, 1, 0};
    const double half[4] = {0.5, 0, 1, 0};
    const std::vector<double> ones(32, 1.0);
    std::vector<double> output(32);
    section.process(ones.data(), output.data(), 32, unity, 0.005);

    // A constant input of 1 comes out as b0, which is 0.5 + 0.5 * 0.995^j after j samples.
    for (int block = 0; block < 3; ++block)
    {
        section.process(ones.data(), output.data(), 32, half, 0.005);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR(output[i], 0.5 + 0.5 * std::pow(0.995, block * 32 + i + 1), 1e-12);
    }
}

// The literal glide and recursion, sample by sample, for as long as it takes to come to rest:
// skipping a glide at rest must not change a bit.
TEST(SmoothedSections, GlideToRestMatchesTheLiteralRecurrence)
{
    const double start[6] = {1, 0, 0, 1, 0, 0};
    const double target[6] = {0.21, -0.33, 0.12, 1.0, -0.47, 0.19};
    dsp::SmoothedBiquad biquad;
    biquad.reset();
    std::vector<double> block(32), output(32);
    biquad.process(block.data(), output.data(), 32, start, 0.005);

    double c[6] = {1, 0, 0, 1, 0, 0};
    double s1 = 0.0, s2 = 0.0;
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    for (int b = 0; b < 400; ++b)
    {
        for (double& x : block)
            x = noise(generator);
        biquad.process(block.data(), output.data(), 32, target, 0.005);
        for (int i = 0; i < 32; ++i)
        {
            for (int k : {0, 1, 2, 4, 5})
                c[k] = c[k] + (target[k] - c[k]) * 0.005;
            const double x = block[i];
            const double y = c[0] * x + s1;
            s1 = s2 + c[1] * x - c[4] * y;
            s2 = c[2] * x - c[5] * y;
            ASSERT_EQ(output[i], y) << "block " << b << " sample " << i;
        }
    }
    // By now the glide has come to rest short of its target.
    EXPECT_EQ(biquad.mCoefficients[0] + (target[0] - biquad.mCoefficients[0]) * 0.005, biquad.mCoefficients[0]);
}

TEST(SmoothedSections, EmptyBlockOnlyConsumesTheSnap)
{
    dsp::SmoothedBiquad biquad;
    biquad.reset();
    const double target[6] = {0.2, 0.3, 0.1, 1.0, -0.5, 0.2};
    biquad.process(nullptr, nullptr, 0, target, 0.005);
    EXPECT_EQ(biquad.mSnap, 0);
    EXPECT_EQ(biquad.mCoefficients[0], 0.2);
    EXPECT_EQ(biquad.mStates[0], 0.0);
}

TEST(SmoothedSections, StateVariableFormHasTheImpulseResponseOfItsBiquad)
{
    for (const double sampleRate : {44100.0, 48000.0})
    {
        double biquad[6];
        dsp::Order2LowPassNaive::computeDigitalCoefficients({1000.0, 0.7071, 0.0}, biquad, sampleRate);
        double svf[7];
        ASSERT_TRUE(dsp::computeSvfCoefficients(biquad, svf));

        dsp::SmoothedSvf section;
        section.reset();
        const std::vector<double> input = impulse(512);
        std::vector<double> output(512);
        for (int start = 0; start < 512; start += 32)
            section.process(input.data() + start, output.data() + start, 32, svf, 0.005);
        const std::vector<double> expected = biquadResponse(biquad, input);
        for (int i = 0; i < 512; ++i)
            EXPECT_NEAR(output[i], expected[i], 1e-14) << "sample " << i;
    }
}

TEST(SmoothedSections, StateVariableConversionRefusesSectionsWithoutThatForm)
{
    constexpr double kUntouched = 12345.0;
    const double notNormalised[6] = {1, 0, 0, 2, 0.1, 0.2};
    // A pole at z = 1: 1 - 1.5 z^-1 + 0.5 z^-2 = (1 - z^-1)(1 - 0.5 z^-1).
    const double poleAtOne[6] = {1, 0, 0, 1, -1.5, 0.5};
    for (const double* biquad : {notNormalised, poleAtOne})
    {
        double svf[7];
        std::fill(svf, svf + 7, kUntouched);
        EXPECT_FALSE(dsp::computeSvfCoefficients(biquad, svf));
        EXPECT_EQ(std::count(svf, svf + 7, kUntouched), 7);
    }
}

// Two channels side by side must give what each gives alone.
TEST(SmoothedSections, PairedLanesMatchSeparateRunsBitForBit)
{
    std::mt19937 generator(3);
    std::uniform_real_distribution<double> noise(-1.0, 1.0);
    std::vector<double> left(32), right(32);
    for (int i = 0; i < 32; ++i)
    {
        left[i] = noise(generator);
        right[i] = noise(generator);
    }
    const double targetLeft[6] = {0.2, 0.3, 0.1, 1.0, -0.5, 0.2};
    const double targetRight[6] = {0.9, -1.2, 0.4, 1.0, -1.1, 0.3};
    const double start[6] = {1, 0, 0, 1, 0, 0};

    dsp::SmoothedBiquad alone[2], paired[2];
    for (dsp::SmoothedBiquad* set : {alone, paired})
        for (int k = 0; k < 2; ++k)
        {
            set[k].reset();
            set[k].process(left.data(), std::vector<double>(32).data(), 32, start, 0.005);
        }
    std::vector<double> aloneOut[2] = {std::vector<double>(32), std::vector<double>(32)};
    alone[0].process(left.data(), aloneOut[0].data(), 32, targetLeft, 0.005);
    alone[1].process(right.data(), aloneOut[1].data(), 32, targetRight, 0.005);

    std::vector<double> pairedOut[2] = {std::vector<double>(32), std::vector<double>(32)};
    dsp::SmoothedBiquad* sections[2] = {&paired[0], &paired[1]};
    const double* targets[2] = {targetLeft, targetRight};
    dsp::SmoothedBiquad::Runner<dsp::Double2> runner(sections, targets, 0.005);
    const double* in[2] = {left.data(), right.data()};
    double* out[2] = {pairedOut[0].data(), pairedOut[1].data()};
    dsp::runLanes<dsp::Double2>(in, out, 32, runner);

    for (int k = 0; k < 2; ++k)
    {
        EXPECT_EQ(pairedOut[k], aloneOut[k]);
        EXPECT_EQ(paired[k].mStates[0], alone[k].mStates[0]);
        EXPECT_EQ(paired[k].mCoefficients[5], alone[k].mCoefficients[5]);
    }
}

// The closed-form glide of the narrow kernels against the step-by-step one: both channels of a
// biquad and a state-variable section over blocks of every length from 1 to 32 and a change of
// targets on the way. Rounded differently, they stay within a few units in the last place of the
// coefficients, and the states and coefficients handed to the next block agree as closely: a
// block that counted its glide's steps wrong would leave the coefficients a whole step apart.
template <typename Section>
void expectClosedGlideFollowsTheSteps(const double (&inTargets)[2][2][Section::kNumCoefficients])
{
    static constexpr dsp::GlidePowers kGlide(0.005);
    std::mt19937 generator(5);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    Section stepped[2], closed[2];
    for (int c = 0; c < 2; ++c)
    {
        stepped[c].reset();
        closed[c].reset();
    }
    double largestOutput = 0.0, largestCoefficient = 0.0;
    int block = 0;
    for (int round = 0; round < 6; ++round)
        for (int count = 1; count <= 32; ++count, ++block)
        {
            // Snapped at the first block, then gliding towards the other targets from the tenth.
            const int set = block < 10 ? 0 : 1;
            const double* targets[2] = {inTargets[set][0], inTargets[set][1]};
            double input[2][32], steppedOut[2][32], closedOut[2][32];
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < 2; ++c)
                    input[c][i] = noise(generator);
            const double* in[2] = {input[0], input[1]};
            double* outStepped[2] = {steppedOut[0], steppedOut[1]};
            double* outClosed[2] = {closedOut[0], closedOut[1]};
            Section* steppedSections[2] = {&stepped[0], &stepped[1]};
            Section* closedSections[2] = {&closed[0], &closed[1]};
            typename Section::template Runner<dsp::Double2> steppedRunner(steppedSections, targets, 0.005);
            typename Section::template Runner<dsp::Double2, true> closedRunner(closedSections, targets, kGlide);
            dsp::runLanes<dsp::Double2>(in, outStepped, count, steppedRunner);
            dsp::runLanes<dsp::Double2>(in, outClosed, count, closedRunner);
            for (int c = 0; c < 2; ++c)
            {
                for (int i = 0; i < count; ++i)
                    largestOutput = std::max(largestOutput, std::fabs(closedOut[c][i] - steppedOut[c][i]));
                for (int j = 0; j < Section::kNumCoefficients; ++j)
                    largestCoefficient = std::max(
                        largestCoefficient, std::fabs(closed[c].mCoefficients[j] - stepped[c].mCoefficients[j]));
            }
        }
    EXPECT_LT(largestOutput, 1e-12);
    EXPECT_LT(largestCoefficient, 1e-13);
    // The glide has moved: one step is 0.005 of the way.
    EXPECT_GT(std::fabs(stepped[0].mCoefficients[0] - inTargets[0][0][0]), 0.01);
}

TEST(SmoothedSection, ClosedFormGlideFollowsTheStepsOverEveryBlockLength)
{
    const double biquads[2][2][6] = {{{0.2, 0.3, 0.1, 1.0, -0.5, 0.2}, {0.9, -1.2, 0.4, 1.0, -1.1, 0.3}},
                                     {{1.1, -0.4, 0.3, 1.0, -0.9, 0.25}, {0.5, 0.2, -0.1, 1.0, 0.3, 0.1}}};
    expectClosedGlideFollowsTheSteps<dsp::SmoothedBiquad>(biquads);
    const double svfs[2][2][7] = {{{-0.0755252, -0.25488, 0.156347, -0.261738, 0.5, 0.2, 0.1},
                                   {-0.05, -0.2, 0.1, -0.2, 1.0, 0.0, 0.0}},
                                  {{-0.1, -0.3, 0.2, -0.3, 0.7, 0.1, 0.3}, {-0.07, -0.22, 0.12, -0.25, 0.9, 0.3, 0.0}}};
    expectClosedGlideFollowsTheSteps<dsp::SmoothedSvf>(svfs);
}

template <std::size_t>
using BiquadLane = dsp::GlidingLane<dsp::BiquadForm>;

// A cascade of biquads as a wavefront in W (as many sections as W holds pairs of lanes) against
// the same sections run one after the other, each on its own, gliding as the cascade does: over
// blocks of every length from 1 to 32 (shorter than the wavefront's skew too), snapped, then
// gliding towards other targets from the tenth block and again from the twentieth. The cascade
// hands its coefficients and states from block to block through its lane image and back into
// its sections at the end. A lane shifted into the wrong section, a ragged step that moved a
// section without a sample, or a glide counted from the wrong step shows as a difference far
// above rounding; the arithmetic being the same, there is none at all.
template <typename W, std::size_t... K>
void expectCascadeFollowsItsSections(std::index_sequence<K...>)
{
    static constexpr dsp::GlidePowers kGlide(0.005);
    constexpr bool kClosed = dsp::kGlidesInClosedForm<W>;
    constexpr int kSections = static_cast<int>(sizeof...(K));
    using Cascade = dsp::BiquadCascade<W, BiquadLane<K>...>;
    const double targetSets[3][2][6] = {{{0.2, 0.3, 0.1, 1.0, -0.5, 0.2}, {0.9, -1.2, 0.4, 1.0, -1.1, 0.3}},
                                        {{1.1, -0.4, 0.3, 1.0, -0.9, 0.25}, {0.5, 0.2, -0.1, 1.0, 0.3, 0.1}},
                                        {{0.7, 0.1, -0.2, 1.0, -0.3, 0.15}, {1.3, -0.8, 0.2, 1.0, -0.6, 0.05}}};
    // Each section of each channel its own targets, the sets' rows in turn.
    auto targetsOf = [&](int inSet, int inSection, int inChannel) {
        return targetSets[inSet][(inSection + inChannel) % 2];
    };
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> noise(-0.5, 0.5);
    dsp::SmoothedBiquad wave[kSections][2], alone[kSections][2];
    for (int k = 0; k < kSections; ++k)
        for (int c = 0; c < 2; ++c)
        {
            wave[k][c].reset();
            alone[k][c].reset();
        }
    alignas(64) double image[Cascade::kLaneImageSize];
    double largest = 0.0;
    int block = 0;
    for (int count = 1; count <= 32; ++count, ++block)
    {
        const int set = block < 10 ? 0 : block < 20 ? 1 : 2;
        double input[2][32], waveOut[2][32], aloneOut[2][32];
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < 2; ++c)
                input[c][i] = aloneOut[c][i] = noise(generator);
        const double* in[2] = {input[0], input[1]};
        double* outWave[2] = {waveOut[0], waveOut[1]};
        double* outAlone[2] = {aloneOut[0], aloneOut[1]};

        const auto sections = std::make_tuple(dsp::LanePair<BiquadLane<K>>{
            dsp::cascadeLane(wave[K][0], targetsOf(set, K, 0)), dsp::cascadeLane(wave[K][1], targetsOf(set, K, 1))}...);
        Cascade cascade(dsp::makeCascadeSetup(sections, kGlide, image, block > 0));
        dsp::runLanes<dsp::Double2>(in, outWave, count, cascade);
        cascade.store();
        if (count == 32)
            cascade.storeSections();

        for (int k = 0; k < kSections; ++k)
        {
            dsp::SmoothedBiquad* sectionPair[2] = {&alone[k][0], &alone[k][1]};
            const double* targets[2] = {targetsOf(set, k, 0), targetsOf(set, k, 1)};
            if constexpr (kClosed)
            {
                dsp::SmoothedBiquad::Runner<dsp::Double2, true> runner(sectionPair, targets, kGlide);
                dsp::runLanes<dsp::Double2>(outAlone, outAlone, count, runner);
            }
            else
            {
                dsp::SmoothedBiquad::Runner<dsp::Double2> runner(sectionPair, targets, kGlide.alpha());
                dsp::runLanes<dsp::Double2>(outAlone, outAlone, count, runner);
            }
        }
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < count; ++i)
                largest = std::max(largest, std::fabs(waveOut[c][i] - aloneOut[c][i]));
    }
    EXPECT_EQ(largest, 0.0);
    for (int k = 0; k < kSections; ++k)
        for (int c = 0; c < 2; ++c)
        {
            for (int j = 0; j < dsp::SmoothedBiquad::kNumCoefficients; ++j)
                EXPECT_EQ(wave[k][c].mCoefficients[j], alone[k][c].mCoefficients[j]) << "section " << k;
            for (int j = 0; j < dsp::SmoothedBiquad::kNumStates; ++j)
                EXPECT_EQ(wave[k][c].mStates[j], alone[k][c].mStates[j]) << "section " << k;
        }
    // The glide has moved: the last block's coefficients lie between two sets of targets.
    EXPECT_NE(alone[0][0].mCoefficients[0], targetSets[1][0][0]);
}

// Each lane type the kernels run cascades in: a 256-bit register (gliding in closed form, as
// those kernels do) and a 512-bit one (step by step).
TEST(BiquadCascade, WavefrontFollowsItsSectionsRunOneAfterAnother)
{
    expectCascadeFollowsItsSections<dsp::Double4>(std::make_index_sequence<2>());
    expectCascadeFollowsItsSections<dsp::Double8>(std::make_index_sequence<4>());
}

TEST(ClipRunner, LimitsEachLaneToItsLimitsRoundedToSinglePrecision)
{
    const dsp::ClipLimits equaliser{0.1995262314968879, -0.27384196342643613};
    const dsp::ClipLimits lowerOnly{std::numeric_limits<double>::infinity(), -0.28183829312644537};
    const dsp::ClipLimits* limits[2] = {&equaliser, &lowerOnly};
    dsp::ClipRunner<dsp::Double2> paired(limits);
    const dsp::Double2 high = paired.step(dsp::Double2{0.3, 5.0});
    EXPECT_EQ(high[0], 0.19952623546123505);
    EXPECT_EQ(high[1], 5.0);
    const dsp::Double2 low = paired.step(dsp::Double2{-0.3, -1.0});
    EXPECT_EQ(low[0], -0.2738419771194458);
    EXPECT_EQ(low[1], static_cast<double>(static_cast<float>(-0.28183829312644537)));
    const dsp::Double2 inside = paired.step(dsp::Double2{0.199526233, std::nan("")});
    EXPECT_EQ(inside[0], 0.199526233);
    EXPECT_TRUE(std::isnan(inside[1]));

    dsp::ClipRunner<double> single(limits);
    EXPECT_EQ(single.step(0.3), 0.19952623546123505);
}

TEST(GainRamp, MovesByAConstantFactorAndJumpsWhenClose)
{
    dsp::GainRamp ramp;
    ramp.reset();
    const std::vector<double> ones(32, 1.0);
    std::vector<double> output(32);
    ramp.process(ones.data(), output.data(), 32, 1.0); // consumes the snap

    // From 1 towards 2: 2^(1/480) per sample for 13 blocks, then the whole 14th block at 2.
    for (int block = 0; block < 13; ++block)
    {
        ramp.process(ones.data(), output.data(), 32, 2.0);
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR(output[i], std::pow(2.0, (block * 32 + i + 1) / 480.0), 1e-12);
    }
    EXPECT_NEAR(ramp.mCurrent, std::pow(2.0, 416.0 / 480.0), 1e-12);
    ramp.process(ones.data(), output.data(), 32, 2.0);
    EXPECT_EQ(output, std::vector<double>(32, 2.0));

    // Downwards by the reciprocal factor.
    ramp.process(ones.data(), output.data(), 32, 1.0);
    EXPECT_NEAR(output[0], 2.0 * std::pow(2.0, -1.0 / 480.0), 1e-12);
}

// A block skips the ramp only where every lane has arrived: a lane that jumps to its target
// must not hold back the other, still on its way.
TEST(GainRamp, PairedLanesRampWhileTheOtherHasArrived)
{
    dsp::GainRamp ramps[2];
    for (dsp::GainRamp& ramp : ramps)
    {
        ramp.reset();
        ramp.process(nullptr, nullptr, 0, 1.0); // consumes the snap
    }
    const std::vector<double> ones(32, 1.0);
    std::vector<double> left(32), right(32);
    for (const double secondTarget : {1.0, 2.0})
    {
        SCOPED_TRACE(secondTarget);
        dsp::GainRamp* paired[2] = {&ramps[0], &ramps[1]};
        const double targets[2] = {2.0, secondTarget};
        dsp::GainRamp::Runner<dsp::Double2> runner(paired, targets, 32);
        const double* in[2] = {ones.data(), ones.data()};
        double* out[2] = {left.data(), right.data()};
        dsp::runLanes<dsp::Double2>(in, out, 32, runner);
        // The first lane ramps on from where the previous block left it, the second stays put
        // at 1 or starts its own ramp.
        const int done = secondTarget == 1.0 ? 0 : 32;
        for (int i = 0; i < 32; ++i)
        {
            EXPECT_NEAR(left[i], std::pow(2.0, (done + i + 1) / 480.0), 1e-12);
            EXPECT_NEAR(right[i], secondTarget == 1.0 ? 1.0 : std::pow(2.0, (i + 1) / 480.0), 1e-12);
        }
    }
}

TEST(GainRamp, SnapAppliesTheTargetToTheWholeFirstBlock)
{
    dsp::GainRamp ramp;
    ramp.reset();
    const std::vector<double> ones(32, 1.0);
    std::vector<double> output(32);
    ramp.process(ones.data(), output.data(), 32, 0.1);
    EXPECT_EQ(output, std::vector<double>(32, 0.1));
}

TEST(SmoothedMatrix, MixesTwoRowsAndUsesOnlyTheFirstGainForOne)
{
    const std::vector<double> a(32, 0.25), b(32, -0.5);
    const double* in[2] = {a.data(), b.data()};
    std::vector<double> out0(32), out1(32);
    double* out[2] = {out0.data(), out1.data()};

    dsp::SmoothedMatrix matrix;
    matrix.reset();
    const double identity[4] = {1, 0, 0, 1};
    matrix.process(in, out, 32, 2, identity, 0.001);
    EXPECT_EQ(out0, a);
    EXPECT_EQ(out1, b);

    // Mid/side at rest: out0 = g0 a + g2 b, out1 = g1 a + g3 b.
    matrix.reset();
    const double midSide[4] = {0.5, 0.5, 0.5, -0.5};
    matrix.process(in, out, 32, 2, midSide, 0.001);
    EXPECT_EQ(out0, std::vector<double>(32, 0.5 * 0.25 + 0.5 * -0.5));
    EXPECT_EQ(out1, std::vector<double>(32, 0.5 * 0.25 - 0.5 * -0.5));

    // Gliding: each gain moves by the rate before each sample.
    const double halfway[4] = {1, 0, 0, 1};
    matrix.process(in, out, 1, 2, halfway, 0.001);
    const double g0 = 0.5 + (1 - 0.5) * 0.001;
    const double g2 = 0.5 + (0 - 0.5) * 0.001;
    EXPECT_DOUBLE_EQ(out0[0], g0 * 0.25 + g2 * -0.5);

    matrix.reset();
    const double gains[4] = {2, 7, 7, 7};
    matrix.process(in, out, 32, 1, gains, 0.001);
    EXPECT_EQ(out0, std::vector<double>(32, 0.5));
    EXPECT_EQ(matrix.mG[1], 0.0);
}

TEST(NoiseSource, FollowsTheMmixGenerator)
{
    dsp::NoiseSource noise;
    noise.seed(0);
    EXPECT_DOUBLE_EQ(noise.next(), -0.8435826902434123);
    EXPECT_EQ(noise.mState, 1442695040888963407ULL);
    EXPECT_DOUBLE_EQ(noise.next(), -0.7966024794064138);

    // The conversion of the state rounds as a direct conversion does, also with the top bit set,
    // on one value and on every lane of a pair.
    std::mt19937_64 generator(11);
    for (int i = 0; i < 10000; ++i)
    {
        const std::uint64_t value = generator() | (i % 2 == 0 ? 0x8000000000000000ULL : 0);
        const std::uint64_t other = i % 3 == 0 ? value >> 32 : generator();
        EXPECT_EQ(dsp::NoiseSource::toDouble(value), static_cast<double>(value));
        const dsp::Double2 pair =
            dsp::NoiseSource::toDoubleLanes<dsp::Double2>(dsp::NoiseSource::Bits<dsp::Double2>{value, other});
        EXPECT_EQ(pair[0], static_cast<double>(value));
        EXPECT_EQ(pair[1], static_cast<double>(other));
    }
}

TEST(NoiseSource, GivesEachSourcesValuesInTheLanesOfAPair)
{
    dsp::NoiseSource left;
    dsp::NoiseSource right;
    left.seed(3);
    right.seed(0xfedcba9876543210ULL);
    dsp::NoiseSource leftAlone = left;
    dsp::NoiseSource rightAlone = right;
    dsp::NoiseSource* const sources[2] = {&left, &right};
    for (int i = 0; i < 64; ++i)
    {
        const dsp::Double2 pair = dsp::NoiseSource::nextOfLanes<dsp::Double2>(sources);
        EXPECT_EQ(pair[0], leftAlone.next());
        EXPECT_EQ(pair[1], rightAlone.next());
    }
    EXPECT_EQ(left.mState, leftAlone.mState);
    EXPECT_EQ(right.mState, rightAlone.mState);
}

TEST(FirstOrderFilter, FiltersWithItsFixedCoefficients)
{
    dsp::FirstOrderFilter filter;
    filter.reset();
    const double coefficients[4] = {0.5, 0.25, 1.0, -0.5};
    filter.setCoefficients(coefficients);
    const std::vector<double> input = impulse(4);
    std::vector<double> output(4);
    filter.process(input.data(), output.data(), 4);
    // y0 = 0.5; s = 0.25 + 0.5 * 0.5; y1 = 0.5; then y = 0.5 y_prev.
    EXPECT_EQ(output, (std::vector<double>{0.5, 0.5, 0.25, 0.125}));
}

} // namespace

} // namespace sections_test
} // namespace
