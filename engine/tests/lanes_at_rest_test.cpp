// The shortcuts that skip a glide, a ramp or a whole loop's glides once they are at rest, on lanes
// that arrive at different times: a lane or a stage still on its way must keep moving while the
// others rest. Each runner on a pair of channels is held against plain per-channel recurrences
// written out here, sample by sample.

#include "engine/libraries/dsp/sections/dsp_BiquadCascade.h"
#include "engine/libraries/dsp/sections/dsp_GainRamp.h"
#include "engine/libraries/dsp/sections/dsp_Lanes.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedMatrix.h"
#include "engine/libraries/dsp/sections/dsp_SmoothedSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <utility>

namespace
{
namespace lanes_at_rest_test
{

namespace
{

constexpr int kMaxBlock = 32;
constexpr int kNever = std::numeric_limits<int>::max();
// Block lengths in turn: the usual one, and ragged ones for the thresholds and wavefront ends.
constexpr int kBlockLengths[] = {32, 32, 19, 32, 7, 32, 1};

// When each channel leaves its first targets for its second.
struct Arrival
{
    const char* mName;
    int mMovesAt[2];
};

constexpr Arrival kArrivals[] = {
    {"channel 2 moves while channel 1 rests", {kNever, 2}},
    {"channel 1 moves while channel 2 rests", {2, kNever}},
    {"channel 2 still moving after channel 1 has arrived", {2, 9}},
    {"channel 1 still moving after channel 2 has arrived", {9, 2}},
};

// One glide step of the plain recurrence.
double glided(double inCurrent, double inTarget, double inAlpha)
{
    return inCurrent + (inTarget - inCurrent) * inAlpha;
}

// Biquads whose second targets differ from the first in one coefficient, a late one for
// channel 1 (a2) and the first for channel 2 (b0), so that a test of rest that stopped at the
// first coefficient or the first lane would be seen.
constexpr double kBiquadStart[6] = {0.2, 0.3, 0.1, 1.0, -0.5, 0.2};
constexpr double kBiquadTargets[2][2][6] = {{{0.2, 0.3, 0.1, 1.0, -0.5, 0.2}, {0.2, 0.3, 0.1, 1.0, -0.5, 0.6}},
                                            {{0.2, 0.3, 0.1, 1.0, -0.5, 0.2}, {0.9, 0.3, 0.1, 1.0, -0.5, 0.2}}};
constexpr double kSectionAlpha = 0.05;
constexpr dsp::GlidePowers kSectionGlide(kSectionAlpha);
// Blocks in which a glide of kSectionAlpha comes to rest after the later arrival.
constexpr int kSectionBlocks = 60;

// A biquad in transposed direct form II whose coefficients b0, b1, b2, a1, a2 glide by alpha
// before each sample, on one channel, from kBiquadStart.
struct PlainBiquad
{
    double mC[6] = {kBiquadStart[0], kBiquadStart[1], kBiquadStart[2],
                    kBiquadStart[3], kBiquadStart[4], kBiquadStart[5]};
    double mS1 = 0.0;
    double mS2 = 0.0;

    double step(double inX, const double* inTarget, double inAlpha)
    {
        for (int j : {0, 1, 2, 4, 5})
            mC[j] = glided(mC[j], inTarget[j], inAlpha);
        const double y = mC[0] * inX + mS1;
        mS1 = mS2 + mC[1] * inX - mC[4] * y;
        mS2 = mC[2] * inX - mC[5] * y;
        return y;
    }
};

// A gain ramp on one channel: the whole block at the target once the rest of the way is within
// its threshold, else a constant factor per sample towards it.
struct PlainRamp
{
    double mGain = 1.0;

    double startBlock(int inCount, double inTarget)
    {
        if ((std::exp(dsp::GainRamp::kLogStep * inCount) - 1.0) * inTarget > std::fabs(inTarget - mGain))
        {
            mGain = inTarget;
            return 1.0;
        }
        return inTarget > mGain ? dsp::GainRamp::kUpFactor : dsp::GainRamp::kDownFactor;
    }
};

// Runs a subject over the arrivals and blocks of every length: its pair of lanes on both
// channels (runPair), against each channel on its own (runAlone, which sees both inputs, for the
// matrix), within inTolerance. The inputs are noise; sets[c] says whether channel c has moved.
template <typename Subject>
void expectEachChannelFollowsItsOwnCourse(int inBlocks, double inTolerance = 0.0)
{
    for (const Arrival& arrival : kArrivals)
    {
        SCOPED_TRACE(arrival.mName);
        Subject subject;
        std::mt19937 generator(17);
        std::uniform_real_distribution<double> noise(-1.0, 1.0);
        for (int block = 0; block < inBlocks; ++block)
        {
            const int count = kBlockLengths[block % std::size(kBlockLengths)];
            const int sets[2] = {block >= arrival.mMovesAt[0], block >= arrival.mMovesAt[1]};
            alignas(64) double input[2][kMaxBlock], paired[2][kMaxBlock], alone[2][kMaxBlock];
            for (int i = 0; i < count; ++i)
                for (auto& row : input)
                    row[i] = noise(generator);
            const double* in[2] = {input[0], input[1]};
            double* out[2] = {paired[0], paired[1]};
            subject.runPair(in, out, count, sets);
            for (int c = 0; c < 2; ++c)
            {
                subject.runAlone(c, in, alone[c], count, sets[c]);
                for (int i = 0; i < count; ++i)
                    ASSERT_NEAR(paired[c][i], alone[c][i], inTolerance)
                        << "channel " << c + 1 << ", block " << block << ", sample " << i;
            }
        }
        // The run must have taken each moving channel all the way.
        for (int c = 0; c < 2; ++c)
            if (arrival.mMovesAt[c] != kNever)
                subject.expectArrived(c);
    }
}

// Each channel ramps from 1 to its own second target; the lanes of V beyond the two channels
// copy channel 1's.
template <typename V>
struct RampSubject
{
    static constexpr int kLanes = dsp::kLaneCount<V>;
    static constexpr double kTargets[2][2] = {{1.0, 2.0}, {1.0, 0.5}};

    dsp::GainRamp mRamps[kLanes];
    PlainRamp mPlain[2];

    RampSubject()
    {
        for (dsp::GainRamp& ramp : mRamps)
        {
            ramp.reset();
            ramp.startBlock(0, 1.0); // consumes the snap
        }
    }

    void runPair(const double* const* inRows, double* const* outRows, int inCount, const int* inSets)
    {
        dsp::GainRamp* ramps[kLanes];
        double targets[kLanes];
        alignas(64) double spare[kMaxBlock];
        const double* in[kLanes];
        double* out[kLanes];
        for (int k = 0; k < kLanes; ++k)
        {
            const int c = k < 2 ? k : 0;
            ramps[k] = &mRamps[k];
            targets[k] = kTargets[c][inSets[c]];
            in[k] = inRows[c];
            out[k] = k < 2 ? outRows[k] : spare;
        }
        typename dsp::GainRamp::Runner<V> runner(ramps, targets, inCount);
        dsp::runLanes<V>(in, out, inCount, runner);
    }

    void runAlone(int inChannel, const double* const* inRows, double* outRow, int inCount, int inSet)
    {
        PlainRamp& ramp = mPlain[inChannel];
        const double factor = ramp.startBlock(inCount, kTargets[inChannel][inSet]);
        for (int i = 0; i < inCount; ++i)
        {
            ramp.mGain = ramp.mGain * factor;
            outRow[i] = inRows[inChannel][i] * ramp.mGain;
        }
    }

    void expectArrived(int inChannel) const { EXPECT_EQ(mPlain[inChannel].mGain, kTargets[inChannel][1]); }
};

TEST(AtRest, GainRampLanesRampUntilEachHasArrived)
{
    expectEachChannelFollowsItsOwnCourse<RampSubject<dsp::Double2>>(40);
    expectEachChannelFollowsItsOwnCourse<RampSubject<dsp::Double4>>(40);
}

// The mixing matrix, left/right at first. Channel 1 then takes in some of input 2 (only g2 moves,
// a gain of the second row), channel 2 some of input 1 (only g1, of the first row).
struct MatrixSubject
{
    static constexpr double kRate = 0.05;
    // Per output channel: its weights of input 1 and of input 2, before and after it moves.
    static constexpr double kWeights[2][2][2] = {{{1.0, 0.0}, {1.0, 0.5}}, {{0.0, 1.0}, {0.5, 1.0}}};

    dsp::SmoothedMatrix mMatrix;
    double mPlain[2][2];

    MatrixSubject() : mPlain{{1.0, 0.0}, {0.0, 1.0}}
    {
        mMatrix.reset();
        const double identity[4] = {1.0, 0.0, 0.0, 1.0};
        mMatrix.process(nullptr, nullptr, 0, 2, identity, kRate); // consumes the snap
    }

    void runPair(const double* const* inRows, double* const* outRows, int inCount, const int* inSets)
    {
        const double targets[4] = {kWeights[0][inSets[0]][0], kWeights[1][inSets[1]][0], kWeights[0][inSets[0]][1],
                                   kWeights[1][inSets[1]][1]};
        mMatrix.process(inRows, outRows, inCount, 2, targets, kRate);
    }

    void runAlone(int inChannel, const double* const* inRows, double* outRow, int inCount, int inSet)
    {
        double(&weights)[2] = mPlain[inChannel];
        const double(&targets)[2] = kWeights[inChannel][inSet];
        for (int i = 0; i < inCount; ++i)
        {
            weights[0] = glided(weights[0], targets[0], kRate);
            weights[1] = glided(weights[1], targets[1], kRate);
            outRow[i] = weights[0] * inRows[0][i] + weights[1] * inRows[1][i];
        }
    }

    void expectArrived(int inChannel) const { EXPECT_NEAR(mPlain[inChannel][1 - inChannel], 0.5, 1e-12); }
};

TEST(AtRest, MatrixGainsGlideUntilEachHasArrived)
{
    expectEachChannelFollowsItsOwnCourse<MatrixSubject>(60);
}

// The plain biquads of each channel in series, one per section.
template <int inSections>
struct PlainCascades
{
    PlainBiquad mSections[2][inSections];

    // Only the last section of each channel moves.
    void run(int inChannel, const double* inRow, double* outRow, int inCount, int inSet, double inAlpha)
    {
        for (int i = 0; i < inCount; ++i)
        {
            double x = inRow[i];
            for (int k = 0; k < inSections; ++k)
                x = mSections[inChannel][k].step(x, k == inSections - 1 ? kBiquadTargets[inChannel][inSet]
                                                                        : kBiquadStart,
                                                 inAlpha);
            outRow[i] = x;
        }
    }

    void expectArrived(int inChannel) const
    {
        const PlainBiquad& section = mSections[inChannel][inSections - 1];
        EXPECT_NEAR(inChannel == 0 ? section.mC[5] : section.mC[0], inChannel == 0 ? 0.6 : 0.9, 1e-12);
    }
};

// A smoothed biquad per channel as the lanes of one runner, gliding step by step or in closed form.
template <bool inClosedGlide>
struct SectionSubject
{
    dsp::SmoothedBiquad mSections[2];
    PlainCascades<1> mPlain;

    SectionSubject()
    {
        for (dsp::SmoothedBiquad& section : mSections)
        {
            section.reset();
            section.snapTo(kBiquadStart);
        }
    }

    void runPair(const double* const* inRows, double* const* outRows, int inCount, const int* inSets)
    {
        dsp::SmoothedBiquad* sections[2] = {&mSections[0], &mSections[1]};
        const double* targets[2] = {kBiquadTargets[0][inSets[0]], kBiquadTargets[1][inSets[1]]};
        if constexpr (inClosedGlide)
        {
            dsp::SmoothedBiquad::Runner<dsp::Double2, true> runner(sections, targets, kSectionGlide);
            dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, runner);
        }
        else
        {
            dsp::SmoothedBiquad::Runner<dsp::Double2> runner(sections, targets, kSectionAlpha);
            dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, runner);
        }
    }

    void runAlone(int inChannel, const double* const* inRows, double* outRow, int inCount, int inSet)
    {
        mPlain.run(inChannel, inRows[inChannel], outRow, inCount, inSet, kSectionAlpha);
    }

    void expectArrived(int inChannel) const { mPlain.expectArrived(inChannel); }
};

// The closed form rounds differently, by a few units in the last place: a glide skipped while on
// its way differs by far more.
constexpr double kClosedGlideTolerance = 1e-12;

TEST(AtRest, SectionCoefficientsGlideUntilEveryLaneHasArrived)
{
    expectEachChannelFollowsItsOwnCourse<SectionSubject<false>>(kSectionBlocks);
    expectEachChannelFollowsItsOwnCourse<SectionSubject<true>>(kSectionBlocks, kClosedGlideTolerance);
}

template <std::size_t>
using BiquadLane = dsp::GlidingLane<dsp::BiquadForm>;

// Every section of a wavefront cascade in W, both channels, only the last section moving: the
// lanes of that section must glide while all the others rest. The cascade keeps its values in
// its lane image between blocks, as in the equaliser.
template <typename W, typename Indices>
struct CascadeSubject;

template <typename W, std::size_t... K>
struct CascadeSubject<W, std::index_sequence<K...>>
{
    static constexpr int kSections = static_cast<int>(sizeof...(K));
    using Cascade = dsp::BiquadCascade<W, BiquadLane<K>...>;

    dsp::SmoothedBiquad mSections[kSections][2];
    alignas(64) double mImage[Cascade::kLaneImageSize];
    bool mInImage = false;
    PlainCascades<kSections> mPlain;

    CascadeSubject()
    {
        for (auto& pair : mSections)
            for (dsp::SmoothedBiquad& section : pair)
                section.reset();
    }

    static const double* targetsOf(int inSection, int inChannel, const int* inSets)
    {
        return inSection == kSections - 1 ? kBiquadTargets[inChannel][inSets[inChannel]] : kBiquadStart;
    }

    void runPair(const double* const* inRows, double* const* outRows, int inCount, const int* inSets)
    {
        const auto lanes = std::make_tuple(
            dsp::LanePair<BiquadLane<K>>{dsp::cascadeLane(mSections[K][0], targetsOf(K, 0, inSets)),
                                         dsp::cascadeLane(mSections[K][1], targetsOf(K, 1, inSets))}...);
        Cascade cascade(dsp::makeCascadeSetup(lanes, kSectionGlide, mImage, mInImage));
        dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, cascade);
        cascade.store();
        mInImage = true;
    }

    void runAlone(int inChannel, const double* const* inRows, double* outRow, int inCount, int inSet)
    {
        mPlain.run(inChannel, inRows[inChannel], outRow, inCount, inSet, kSectionAlpha);
    }

    void expectArrived(int inChannel) const { mPlain.expectArrived(inChannel); }
};

// A 256-bit register (gliding in closed form, as those kernels do) and a 512-bit one (step by step).
TEST(AtRest, CascadeSectionsGlideUntilEveryLaneHasArrived)
{
    expectEachChannelFollowsItsOwnCourse<CascadeSubject<dsp::Double4, std::make_index_sequence<2>>>(
        kSectionBlocks, kClosedGlideTolerance);
    expectEachChannelFollowsItsOwnCourse<CascadeSubject<dsp::Double8, std::make_index_sequence<4>>>(kSectionBlocks);
}

// How a series subject puts its two runners in one loop.
enum class Series
{
    kLoop,    // both in runLanes
    kLagging, // behind a sample, as dsp::LaggingRunners
    kSeries,  // as one runner, dsp::SeriesRunner
};

// A gain ramp, then a biquad, on both channels: channel 1's move is the biquad's (the later
// stage), channel 2's the ramp's (the earlier one). So one stage glides while the other rests,
// in either order, and each arrives in its own time.
template <Series inSeries>
struct SeriesSubject
{
    static constexpr double kRampTargets[2] = {1.0, 2.0};

    dsp::GainRamp mRamps[2];
    dsp::SmoothedBiquad mSections[2];
    PlainRamp mPlainRamp;
    PlainCascades<1> mPlainSections;

    SeriesSubject()
    {
        for (int c = 0; c < 2; ++c)
        {
            mRamps[c].reset();
            mRamps[c].startBlock(0, 1.0);
            mSections[c].reset();
            mSections[c].snapTo(kBiquadStart);
        }
    }

    void runPair(const double* const* inRows, double* const* outRows, int inCount, const int* inSets)
    {
        dsp::GainRamp* ramps[2] = {&mRamps[0], &mRamps[1]};
        const double rampTargets[2] = {1.0, kRampTargets[inSets[1]]};
        dsp::GainRamp::Runner<dsp::Double2> ramp(ramps, rampTargets, inCount);
        dsp::SmoothedBiquad* sections[2] = {&mSections[0], &mSections[1]};
        const double* sectionTargets[2] = {kBiquadTargets[0][inSets[0]], kBiquadStart};
        dsp::SmoothedBiquad::Runner<dsp::Double2> section(sections, sectionTargets, kSectionAlpha);
        if constexpr (inSeries == Series::kLoop)
        {
            dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, ramp, section);
        }
        else if constexpr (inSeries == Series::kLagging)
        {
            dsp::LaggingRunners<dsp::Double2, decltype(ramp), decltype(section)> lagging(ramp, section);
            dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, lagging);
        }
        else
        {
            dsp::SeriesRunner<decltype(ramp), decltype(section)> series{ramp, section};
            dsp::runLanes<dsp::Double2>(inRows, outRows, inCount, series);
        }
    }

    void runAlone(int inChannel, const double* const* inRows, double* outRow, int inCount, int inSet)
    {
        double factor = 1.0;
        if (inChannel == 1)
            factor = mPlainRamp.startBlock(inCount, kRampTargets[inSet]);
        for (int i = 0; i < inCount; ++i)
        {
            double x = inRows[inChannel][i];
            if (inChannel == 1)
            {
                mPlainRamp.mGain = mPlainRamp.mGain * factor;
                x = x * mPlainRamp.mGain;
            }
            outRow[i] =
                mPlainSections.mSections[inChannel][0].step(x, inChannel == 0 ? kBiquadTargets[0][inSet] : kBiquadStart,
                                                            kSectionAlpha);
        }
    }

    void expectArrived(int inChannel) const
    {
        if (inChannel == 0)
            mPlainSections.expectArrived(0);
        else
            EXPECT_EQ(mPlainRamp.mGain, 2.0);
    }
};

TEST(AtRest, AStageInSeriesGlidesWhileTheOtherRests)
{
    expectEachChannelFollowsItsOwnCourse<SeriesSubject<Series::kLoop>>(kSectionBlocks);
    expectEachChannelFollowsItsOwnCourse<SeriesSubject<Series::kLagging>>(kSectionBlocks);
    expectEachChannelFollowsItsOwnCourse<SeriesSubject<Series::kSeries>>(kSectionBlocks);
}

} // namespace

} // namespace lanes_at_rest_test
} // namespace
