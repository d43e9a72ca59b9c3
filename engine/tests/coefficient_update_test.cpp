// The coefficient update and the engine's checks: parameter values through the voicing tables
// into the designs, the matrices and gains, stereo link, and the mended failure cases.

#include "engine/libraries/dsp/dsp_Decibels.h"
#include "engine/libraries/dsp/filter_design/primitives/order1/dsp_Order1HighShelf.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Bell.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_HighShelf2Q.h"
#include "engine/libraries/dsp/filter_design/primitives/order2/dsp_Order2LowPassNaive.h"
#include "engine/libraries/dsp/sections/dsp_SvfCoefficients.h"
#include "engine/model/drennikv_ModelEngine.h"
#include "engine/model/drennikv_TableLookup.h"
#include "engine/tests/support/AssertionCapture.h"
#include "engine/tests/support/FilterResponse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace
{
namespace coefficient_update_test
{

namespace
{

using Ids = DrennikVParameterIds;
using drennikv::ChannelCoefficients;
using drennikv::DrennikVPrivateEngine;
using drennikv::ModelCoefficients;

// The tolerance is absolute near zero and relative for large values: an expected 0 allows 1e-12,
// an expected 99 allows 1e-10. Coefficients in a section differ widely in size, so one fixed bound
// would be too strict or too loose.
void expectSection(const double* inActual, const double* inExpected, int inCount, const char* inWhat)
{
    for (int k = 0; k < inCount; ++k)
        EXPECT_NEAR(inActual[k], inExpected[k], 1e-12 * (1.0 + std::fabs(inExpected[k]))) << inWhat << " [" << k << "]";
}

// The gain of a digital section at a frequency, from its coefficients alone: a check that does
// not go through the designs.
double gainDbAt(const double* inSection, int inOrder, double inHz)
{
    // The factor of 2 pi turns Hz into the rad/s that digitalMagnitude takes, and 44100 repeats
    // the fixture's kRate. A section designed at another rate would be read at the wrong frequency
    // here.
    return 20.0 * std::log10(response::digitalMagnitude(inSection, inOrder, 2.0 * 3.14159265358979323846 * inHz, 44100.0));
}

// Field by field: the flags are followed by padding, everything from the input matrix on is
// doubles.
bool sameBlock(const ModelCoefficients& inA, const ModelCoefficients& inB)
{
    // The byte comparison starts at the input matrix, so a field placed before it in the struct is
    // seen only if it is also named in the return expression below.
    const auto doubles = [](const ModelCoefficients& inBlock) {
        return reinterpret_cast<const char*>(&inBlock.mInputMatrix);
    };
    // The tail runs to the end of the struct, so doubles added after the input matrix are covered
    // without a change here. A member there that brings padding would make the memcmp unreliable.
    const std::size_t tail = sizeof(ModelCoefficients) - offsetof(ModelCoefficients, mInputMatrix);
    // There is no tolerance: even a difference in the last bit, or 0.0 against -0.0, makes two
    // blocks unequal. Tests built on this demand that two paths perform the same arithmetic, not
    // merely that they agree closely.
    return inA.mEffectOn == inB.mEffectOn && inA.mEffectMixTarget == inB.mEffectMixTarget
           && inA.mEqOn[0] == inB.mEqOn[0] && inA.mEqOn[1] == inB.mEqOn[1]
           && inA.mEqMixTarget[0] == inB.mEqMixTarget[0] && inA.mEqMixTarget[1] == inB.mEqMixTarget[1]
           && std::memcmp(doubles(inA), doubles(inB), tail) == 0;
}

// GoogleTest builds a new fixture for each test, so every test starts from an engine with its
// initial parameters and nothing set in one test reaches the next.
class CoefficientUpdate : public ::testing::Test
{
protected:
    std::unique_ptr<DrennikVPrivateEngine> mEngine = std::make_unique<DrennikVPrivateEngine>();
    // The expected designs are computed at this rate, while no test of this fixture calls
    // setSampleRate. The comparisons therefore hold only as long as a new engine starts at 44100
    // Hz.
    static constexpr double kRate = 44100.0;
};

TEST(TableLookup, InterpolatesBetweenPointsAndHoldsItsEnds)
{
    // The four points are spread evenly over 0 to 1, so 0.5 falls at position 0.5 * 3 = 1.5, half
    // way between 80 and 160, which gives 120. Inputs outside the range take the nearer end.
    constexpr double table[4] = {50, 80, 160, 300};
    EXPECT_EQ(drennikv::lookupTable(table, 0.0), 50);
    EXPECT_EQ(drennikv::lookupTable(table, 1.0), 300);
    EXPECT_EQ(drennikv::lookupTable(table, -3.0), 50);
    EXPECT_EQ(drennikv::lookupTable(table, 7.0), 300);
    EXPECT_DOUBLE_EQ(drennikv::lookupTable(table, 0.5), 120);
    // NaN compares false with any bound, so an ordinary clamp could let it through to the index
    // calculation. The lookup has to settle on the first entry instead.
    EXPECT_EQ(drennikv::lookupTable(table, std::nan("")), 50);

    // The first argument picks the column and the second the row. Row position 0.375 * 4 = 1.5
    // gives 11.5 in column 1 and 1.5 in column 0, and the mean of the two is 6.5.
    constexpr double grid[5][2] = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {4, 14}};
    // Column half way between 0 and 1, row half way between the second and third points.
    EXPECT_DOUBLE_EQ(drennikv::lookupTable(grid, 0.5, 0.375), 0.5 * (0.5 * 12 + 0.5 * 2) + 0.5 * (0.5 * 11 + 0.5 * 1));
}

TEST_F(CoefficientUpdate, HighShelfBetweenTablePoints)
{
    // 0.625 lies half way between the 0 dB and +9 dB points.
    ChannelCoefficients channel{};
    // 0.625 is exactly representable as a float, so the interpolation weight carries no rounding
    // that could use up the 1e-12 tolerance of the comparison.
    mEngine->computeHighShelfCoefficients(channel, 0.625f);
    double order1[4], bell[6];
    // The expected side feeds the already interpolated values straight to the design. A mismatch
    // then points to the table lookup or to the way its results are passed on, not to the design
    // formula.
    dsp::Order1HighShelf::computeDigitalCoefficients({1631.5, 4.15, dsp::Order1HighShelf::kLowerCorner, 0.0}, order1,
                                                     kRate);
    dsp::Bell::computeDigitalCoefficients({880.0, 0.63, -0.77, 0.0}, bell, kRate);
    expectSection(channel.mHighShelfOrder1, order1, 4, "order-1 shelf");
    expectSection(channel.mHighShelfBell, bell, 6, "bell");
    // The shelf passes DC unchanged; the bell is flat at DC and -0.77 dB at its 880 Hz centre.
    EXPECT_NEAR(gainDbAt(channel.mHighShelfOrder1, 1, 0.0), 0.0, 1e-9);
    EXPECT_NEAR(gainDbAt(channel.mHighShelfBell, 2, 0.0), 0.0, 1e-3);
    // Both sides of expectSection use the same design code and would agree even if that code were
    // wrong. Measuring the gain from the finished coefficients closes this gap.
    EXPECT_NEAR(gainDbAt(channel.mHighShelfBell, 2, 880.0), -0.77, 1e-3);
}

TEST_F(CoefficientUpdate, PresenceReadsItsTwoDimensionalTables)
{
    ChannelCoefficients channel{};
    mEngine->computePresenceCoefficients(channel, 1.0f, 0.0f);
    double bell[6], shelf[6], order1[4];
    // The gain has to be written as -19.799999: rounding it to -19.8 would shift the coefficients
    // by far more than the 1e-12 allowed. The gain check further down tolerates 1e-3 dB and can
    // use the round figure.
    dsp::Bell::computeDigitalCoefficients({6987.0, 3.23, -19.799999, 0.0}, bell, kRate);
    dsp::HighShelf2Q::computeDigitalCoefficients({12480.0, 7.0, 7.0, -0.2, dsp::HighShelf2Q::kCentre, 0.0}, shelf,
                                                 kRate);
    dsp::Order1HighShelf::computeDigitalCoefficients({20000.0, 4.4, dsp::Order1HighShelf::kLowerCorner, 0.0}, order1,
                                                     kRate);
    expectSection(channel.mPresenceBell, bell, 6, "bell");
    expectSection(channel.mPresenceShelf, shelf, 6, "shelf");
    expectSection(channel.mPresenceOrder1, order1, 4, "order-1 shelf");
    // The bell reaches -19.8 dB at its 6987 Hz centre.
    EXPECT_NEAR(gainDbAt(channel.mPresenceBell, 2, 6987.0), -19.8, 1e-3);

    // Half way between the 1600 and 3200 Hz columns at 0 dB: the means of the two columns.
    mEngine->computePresenceCoefficients(channel, 0.5f, 0.5f);
    // The channel is reused, so this also shows that a second computation replaces the first one's
    // sections completely. The centre becomes (1613 + 3550) / 2 = 2581.5 Hz.
    dsp::Bell::computeDigitalCoefficients({(1613.0 + 3550.0) / 2, 0.3, 0.0, 0.0}, bell, kRate);
    expectSection(channel.mPresenceBell, bell, 6, "mean bell");
    EXPECT_NEAR(gainDbAt(channel.mPresenceBell, 2, 2581.5), 0.0, 1e-9) << "a bell of 0 dB is flat";
}

TEST_F(CoefficientUpdate, InputGainSetsDriveCompensationAndClips)
{
    // The gain maps to 48 * x - 44 dB, so 0.5 gives -20 dB: a drive of 0.1 and, as its reciprocal,
    // a compensation of 10.
    mEngine->setParameter(Ids::kCh1InputGain, 0.5f);
    // This reference is used only until the next setParameter. Later checks call currentBlock()
    // again, so they do not depend on the old reference still naming the block in use.
    const ModelCoefficients& block = mEngine->currentBlock();
    EXPECT_NEAR(block.mChannel[0].mDrive, 0.1, 1e-15);
    EXPECT_NEAR(block.mChannel[0].mCompensation, 10.0, 1e-13);
    EXPECT_NEAR(block.mChannel[0].mNoiseLevel, 1e-6, 1e-18);
    // 0.5 is the table's fourth point: the side chain's +15.6 dB and the clip limits.
    double sideChain[6];
    dsp::Order2LowPassNaive::computeDigitalCoefficients({10.0, 1.0, 15.6}, sideChain, kRate);
    expectSection(block.mChannel[0].mCircuitSideChain, sideChain, 6, "side chain");
    // The clip is asymmetric: about 0.232 above and -0.136 below. The lower limit is stored with
    // its sign, not as a magnitude.
    EXPECT_NEAR(block.mChannel[0].mCircuitOutputClip.upper, std::pow(10.0, -12.7 / 20), 1e-12);
    EXPECT_NEAR(block.mChannel[0].mCircuitOutputClip.lower, -std::pow(10.0, -17.299999 / 20), 1e-12);

    mEngine->setParameter(Ids::kCh1InputGain, 1.0f);
    // At the top of the range the same map gives 48 - 44 = 4 dB, a drive of about 1.58.
    EXPECT_NEAR(mEngine->currentBlock().mChannel[0].mDrive, std::pow(10.0, 4.0 / 20), 1e-12);
    // Output level +3 dB at the top of the range.
    EXPECT_NEAR(mEngine->currentBlock().mOutputMatrix[0], std::pow(10.0, 3.0 / 20), 1e-12);
}

TEST_F(CoefficientUpdate, MatricesForLeftRightMidSideAndPhase)
{
    // A trim of 0.75 means +12 dB, a factor of about 3.98. Channel 1 keeps its trim, so the two
    // channels can be told apart in the output matrix.
    mEngine->setParameter(Ids::kCh2OutputTrim, 0.75f);
    const double g2 = std::pow(10.0, 12.0 / 20);
    const ModelCoefficients& block = mEngine->currentBlock();
    // In left/right mode the matrices are diagonal: entries 0 and 3 carry each channel to itself
    // and the cross terms are zero.
    EXPECT_EQ(block.mInputMatrix[0], 1.0);
    EXPECT_EQ(block.mInputMatrix[3], 1.0);
    EXPECT_NEAR(block.mOutputMatrix[3], g2, 1e-12);
    EXPECT_EQ(block.mOutputMatrix[1], 0.0);

    mEngine->setParameter(Ids::kStereoMode, 1.0f);
    // Halving on the way in lets the output matrix work with plain sums: mid + side = 0.5(L + R) +
    // 0.5(L - R) = L, and mid - side = R.
    const double expectedInput[4] = {0.5, 0.5, 0.5, -0.5};
    expectSection(mEngine->currentBlock().mInputMatrix, expectedInput, 4, "mid/side input");
    // Entries are grouped by source channel: mid to left, mid to right, side to left, side to
    // right. Channel 2's trim therefore scales the side signal in both outputs, with opposite
    // signs.
    const double expectedOutput[4] = {1.0, 1.0, g2, -g2};
    expectSection(mEngine->currentBlock().mOutputMatrix, expectedOutput, 4, "mid/side output");

    // Phase acts on left and right before the encoding; a mono signal keeps the full level.
    mEngine->setParameter(Ids::kCh1PhaseReverse, 1.0f);
    // Reversing left negates both of its entries, left to mid and left to side, and leaves right's
    // pair alone. Reversing after the encoding would instead have negated entries 0 and 2.
    const double reversed[4] = {-0.5, -0.5, 0.5, -0.5};
    expectSection(mEngine->currentBlock().mInputMatrix, reversed, 4, "phase");
    // The mono gain carries only the sign of the phase switch. The factor 0.5 of the mid/side
    // encoding must not reach it.
    EXPECT_EQ(mEngine->currentBlock().mMonoInputGain, -1.0);
    // The constant is a float widened to double, which is not the same number as the double 0.001.
    // The exact comparison would fail without the cast from 0.001f.
    EXPECT_EQ(mEngine->currentBlock().mInputMatrixRate, static_cast<double>(0.001f));
}

TEST_F(CoefficientUpdate, HighPassOffGlidesToPassThrough)
{
    // The high pass is off in a new engine, so no parameter has to be set before the block shows
    // the pass-through sections.
    const ChannelCoefficients& channel = mEngine->currentBlock().mChannel[0];
    const double svf[7] = {0, 0, 0, 0, 1, 0, 0};
    // The direct-form sections list the numerator first, then the denominator, so {1, 0, 1, 0} and
    // {1, 0, 0, 1, 0, 0} both reduce to a gain of 1 at every frequency.
    const double order1[4] = {1, 0, 1, 0};
    const double shelf[6] = {1, 0, 0, 1, 0, 0};
    expectSection(channel.mHighPassSvf, svf, 7, "svf");
    expectSection(channel.mHighPassOrder1, order1, 4, "order 1");
    expectSection(channel.mHighPassShelf, shelf, 6, "shelf");

    mEngine->setParameter(Ids::kCh1EnableHighPass, 1.0f);
    // Entry 4 is the only non-zero one in the pass-through state-variable section, so its moving
    // away from 1 shows that a real design has taken its place.
    EXPECT_NE(mEngine->currentBlock().mChannel[0].mHighPassSvf[4], 1.0);
}

TEST_F(CoefficientUpdate, SecondTransformerCircuitPreFiltersWithTheBell)
{
    mEngine->setParameter(Ids::kCh2TransformerCircuit, 1.0f);
    double bell[6], svf[7];
    dsp::Bell::computeDigitalCoefficients({9.0, 1.6, 6.1, 0.0}, bell, kRate);
    // The conversion to state-variable form can fail. The test stops here in that case, since svf
    // would hold nothing worth comparing.
    ASSERT_TRUE(dsp::computeSvfCoefficients(bell, svf));
    const ModelCoefficients& block = mEngine->currentBlock();
    expectSection(block.mTransformer[1].mFilter, svf, 7, "pre-filter");
    // Channel 1's circuit was not switched, so its pre-filter must still be the pass-through
    // section, recognised by the 1 in entry 4.
    EXPECT_EQ(block.mTransformer[0].mFilter[4], 1.0);
    // Circuit 2's curve: threshold -59 dB, knee 0.101 L to 1.899 L.
    const double threshold = std::pow(10.0, -59.0 / 20);
    // The threshold is about 0.00112, which puts the knee between about 0.000113 and 0.00213.
    // Since 0.101 + 1.899 = 2, the knee lies evenly around the threshold on a linear scale.
    EXPECT_NEAR(block.mTransformer[1].mShaper.kneeStart, 0.101 * threshold, 1e-12);
    EXPECT_NEAR(block.mTransformer[1].mShaper.kneeEnd, 1.899 * threshold, 1e-12);
}

TEST_F(CoefficientUpdate, StereoLinkCopiesChannelOneAndUnlinkingRestoresChannelTwo)
{
    // Each channel first gets a setting the other lacks. Without this the two would be alike from
    // the start and the comparison after linking would prove nothing.
    mEngine->setParameter(Ids::kCh2LowShelfGain, 1.0f);
    mEngine->setParameter(Ids::kCh1HighShelfGain, 0.2f);
    mEngine->setParameter(Ids::kStereoLink, 1.0f);
    // This has to be a copy, not a reference, because it is compared with the current block after
    // further updates.
    const ModelCoefficients linked = mEngine->currentBlock();
    EXPECT_EQ(std::memcmp(&linked.mChannel[0], &linked.mChannel[1], sizeof(ChannelCoefficients)), 0);
    EXPECT_EQ(std::memcmp(&linked.mTransformer[0], &linked.mTransformer[1], sizeof(linked.mTransformer[0])), 0);

    // While linked, channel 2's own parameters change nothing.
    for (int id : {Ids::kCh2InputGain, Ids::kCh2PresenceGain, Ids::kCh2EnableEQ, Ids::kCh2TransformerCircuit,
                   Ids::kCh2OutputTrim, Ids::kCh2EnableHighPass})
        mEngine->setParameter(id, 0.9f);
    EXPECT_TRUE(sameBlock(mEngine->currentBlock(), linked));

    // The values sent to channel 2 during the link were stored even though they had no effect, and
    // they apply once the link is off. Its EQ is now on and its gain is the 0.9 set above.
    mEngine->setParameter(Ids::kStereoLink, 0.0f);
    const ModelCoefficients& unlinked = mEngine->currentBlock();
    EXPECT_NE(std::memcmp(&unlinked.mChannel[0], &unlinked.mChannel[1], sizeof(ChannelCoefficients)), 0);
    EXPECT_EQ(unlinked.mEqOn[1], 1);
    // The drive is 48 * 0.9 - 44 = -0.8 dB, about 0.912. The tolerance is 1e-6 because the engine
    // received 0.9f, which differs from the double 0.9 used here.
    EXPECT_NEAR(unlinked.mChannel[1].mDrive, std::pow(10.0, (48 * 0.9 - 44) / 20), 1e-6);
}

TEST_F(CoefficientUpdate, FullUpdateMatchesTheSumOfTheSingleUpdates)
{
    // After each change the incremental block (which redesigns only the channel changed)
    // equals a block computed from scratch, channels apart and linked.
    for (float link : {0.0f, 1.0f})
    {
        mEngine->setParameter(Ids::kStereoLink, link);
        for (int id = 0; id < Ids::kNumParameters; ++id)
        {
            // Setting the link inside this loop would undo the state chosen by the outer loop.
            if (id == Ids::kStereoLink)
                continue;
            // Values are ninths between 0 and 1: id 4 gives 28 % 10 = 8, so 8/9 unlinked, and 31 %
            // 10 = 1, so 1/9 linked. As 7 and 10 share no factor, ten successive ids get ten
            // different values, and the second pass changes each parameter again.
            mEngine->setParameter(id, static_cast<float>((id * 7 + static_cast<int>(link) * 3) % 10) / 9.0f);
            ModelCoefficients full{};
            EXPECT_TRUE(mEngine->computeAllCoefficients(full));
            EXPECT_TRUE(sameBlock(full, mEngine->currentBlock())) << "after parameter " << id << ", link " << link;
        }
    }
}

// The capture is declared before the engine, so it is already collecting while the engine is
// constructed and still there while the engine is destroyed.
class EngineChecks : public ::testing::Test
{
protected:
    ScopedAssertionCapture mCapture;
    DrennikVPrivateEngine mEngine;

    // Calling this with no report captured would read the back of an empty list, so a test must
    // first make sure that a report has arrived.
    std::string lastMessage() const { return mCapture.reports().back().mMessage; }
};

TEST_F(EngineChecks, InvalidIdsAndValuesAreReportedAndMended)
{
    const ModelCoefficients before = mEngine.currentBlock();
    mEngine.setParameter(27, 0.5f);
    // ASSERT rather than EXPECT, because lastMessage() below needs at least one report. The number
    // must equal the one the engine's check reports.
    ASSERT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 95));
    EXPECT_EQ(lastMessage(), "Invalid parameter ID: 27");
    EXPECT_EQ(mCapture.reports().back().mExpression,
              "inParameterId >= 0 && inParameterId < DrennikVParameterIds::kNumParameters");
    EXPECT_TRUE(sameBlock(before, mEngine.currentBlock()));

    // Out of range: reported, then clamped, so the tables and maps never see it.
    mEngine.setParameter(Ids::kCh1OutputTrim, 1.5f);
    EXPECT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 96));
    EXPECT_EQ(lastMessage(), "Invalid normalized value: 1.5");
    EXPECT_EQ(mEngine.getParameter(Ids::kCh1OutputTrim), 1.0f);
    EXPECT_NEAR(mEngine.currentBlock().mOutputMatrix[0], std::pow(10.0, 24.0 / 20), 1e-12);

    // NaN: reported and ignored.
    const ModelCoefficients beforeNaN = mEngine.currentBlock();
    // A clamp cannot mend NaN, as it compares false with both limits. The stored 0.5 has to
    // survive, and the block with it.
    mEngine.setParameter(Ids::kCh1InputGain, std::nanf(""));
    EXPECT_EQ(mEngine.getParameter(Ids::kCh1InputGain), 0.5f);
    EXPECT_TRUE(sameBlock(beforeNaN, mEngine.currentBlock()));

    EXPECT_EQ(mEngine.getMeter(2), 0.0f);
    EXPECT_EQ(lastMessage(), "Invalid meter ID: 2");
    // The buffer is filled in advance, so an empty string afterwards proves that the rejected call
    // still wrote a terminator and did not leave the caller's old text.
    char text[8] = "xxxxxxx";
    mEngine.getParameterUnit(30, text, sizeof(text));
    EXPECT_EQ(std::string(text), "");
    EXPECT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 174));
    EXPECT_EQ(mEngine.normalizedToPlain(-1, 0.5f), 0.0f);
    EXPECT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 218));
}

TEST_F(EngineChecks, InvalidRatesAndCountsAreReportedAndLeaveTheEngineAsItWas)
{
    const ModelCoefficients before = mEngine.currentBlock();
    mEngine.setSampleRate(0);
    EXPECT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 81));
    EXPECT_EQ(lastMessage(), "Invalid sample rate: 0");
    EXPECT_TRUE(sameBlock(before, mEngine.currentBlock()));

    float samples[64] = {};
    // There are three pointers and 64 samples, more than either bad call names, so the test's own
    // buffers stay large enough for the counts it passes.
    const float* in[3] = {samples, samples, samples};
    float* out[3] = {samples, samples, samples};
    mEngine.process(in, out, 1, 33);
    EXPECT_EQ(lastMessage(), "Number of samples is too large: 33");
    // The sample count goes back to 32 so that the channel count is what gets reported.
    mEngine.process(in, out, 3, 32);
    EXPECT_EQ(lastMessage(), "Invalid number of channels: 3");
    EXPECT_TRUE(mCapture.hasReport("model/drennikv_ModelEngine", 371));
}

TEST_F(EngineChecks, UpdateWithoutStateVariableFormKeepsTheCurrentBlockAndReportsOnce)
{
    const ModelCoefficients before = mEngine.currentBlock();
    // Three failures in a row must give a single report, so a design that keeps failing does not
    // flood the log.
    for (int attempt = 0; attempt < 3; ++attempt)
        mEngine.updatePendingBlock([](ModelCoefficients& ioPending) {
            ioPending.mEffectMixTarget = 0.25; // half written when the design fails
            return false;
        });
    EXPECT_TRUE(sameBlock(before, mEngine.currentBlock()));
    EXPECT_EQ(mCapture.count(), 1u);

    // The lock was released and the next update starts from a complete block.
    mEngine.setParameter(Ids::kCh1OutputTrim, 0.75f);
    // The expected block starts from the state before the failures, and only the matrices are
    // recomputed, after the new trim is set. A leftover 0.25 in the mix target would show up,
    // since sameBlock compares that field by name.
    ModelCoefficients expected = before;
    mEngine.computeMatrixCoefficients(expected);
    EXPECT_TRUE(sameBlock(expected, mEngine.currentBlock()));
}

TEST_F(EngineChecks, ResetParametersRecomputesTheBlock)
{
    mEngine.setParameter(Ids::kCh1OutputTrim, 1.0f);
    mEngine.setParameter(Ids::kStereoMode, 1.0f);
    mEngine.resetParameters();
    // A new engine serves as the reference, so no default values are repeated here. It is built
    // while the capture is active, so a report from its construction would also break the zero
    // count below.
    DrennikVPrivateEngine fresh;
    EXPECT_TRUE(sameBlock(mEngine.currentBlock(), fresh.currentBlock()));
    EXPECT_EQ(mCapture.count(), 0u);
}

} // namespace

} // namespace coefficient_update_test
} // namespace
