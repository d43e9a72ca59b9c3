/*
 * Compares the meter's reading with values worked out independently from the level, the
 * calibration and the rise time. Feed pushes a generated signal through the meter block by block
 * and returns its output parameter, while Reading turns a relative level in dB into the expected
 * needle position. The signals are functions of the absolute sample index, so a test can stop,
 * read the meter and resume without a jump in phase. The meter keeps its detector state between
 * calls, so tests needing a fresh start build a new meter or reset it.
 */
#include "processor/src/dsp/VuMeter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
namespace VuMeter_test {

namespace {

using namespace Corvane::dsp;

constexpr double kPi = 3.14159265358979323846;
// 300 ms to 99 %: tau = 0.3 / ln(100).
const double kTau = 0.3 / std::log(100.0);

// Feeds inSamples samples of inSignal in blocks of 32 and returns the reading after the last.
float Feed(VuMeter& ioMeter, long inSamples, const std::function<float(long)>& inSignal, long inStart = 0)
{
    float buffer[32];
    float* channels[1] = {buffer};
    long done = 0;
    // The body runs at least once, so asking for 0 samples still sends one empty block. Otherwise
    // 4410 samples, for example, become 137 full blocks and a last one of 26.
    do
    {
        const long count = std::min<long>(32, inSamples - done);
        for (long i = 0; i < count; ++i)
            buffer[i] = inSignal(inStart + done + i);
        ModuleProcessData data;
        data.mInputs = channels;
        data.mNumInputs = 1;
        data.mNumSamples = static_cast<uint32_t>(count);
        EXPECT_TRUE(ioMeter.Process(data));
        done += count;
    } while (done < inSamples);
    return ioMeter.GetParameter(VuMeter::kOutput);
}

std::function<float(long)> Sine(double inPeakDb, double inFrequency, double inRate)
{
    const double peak = std::pow(10.0, inPeakDb / 20.0);
    return [=](long n) { return static_cast<float>(peak * std::sin(2.0 * kPi * inFrequency * n / inRate)); };
}

// Reading of a level in dB relative to the reference, on the -20 .. +3 scale.
double Reading(double inRelativeDb)
{
    // The scale spans 23 dB: -20 gives 0, -6 gives 14/23 or about 0.609, the reference gives 20/23
    // or about 0.870, and +3 or more gives 1.
    return (std::clamp(inRelativeDb, -20.0, 3.0) + 20.0) / 23.0;
}

TEST(DspVuMeter, SettledSineReadsItsPeakAgainstTheCalibrationReference)
{
    // Calibration 0.3 shares the reference of 0, so the setting moves in steps; a straight line
    // from 0 to 0.5 would give -15.6 dB there.
    const struct
    {
        float mCalibration;
        double mReferenceDb;
    } calibrations[] = {{0.f, -18.0}, {0.3f, -18.0}, {0.5f, -14.0}, {1.f, -8.0}};
    for (const auto& calibration : calibrations)
    {
        for (double peakDb : {-18.0, -24.0, 0.0})
        {
            VuMeter meter;
            meter.SetSampleRate(44100.f);
            meter.SetParameter(VuMeter::kCalibration, calibration.mCalibration);
            // Two seconds are about 30 time constants, so nothing measurable remains of the rise.
            const float reading = Feed(meter, 88200, Sine(peakDb, 1000.0, 44100.0));
            EXPECT_NEAR(reading, Reading(peakDb - calibration.mReferenceDb), 1e-3)
                << "calibration " << calibration.mCalibration << ", peak " << peakDb << " dBFS";
        }
    }
}

TEST(DspVuMeter, StepReachesItsLevelWithAThreeHundredMillisecondRise)
{
    for (float rate : {44100.f, 48000.f, 96000.f})
    {
        VuMeter meter;
        meter.SetSampleRate(rate);
        // A constant of -20 dBFS has the power of a sine peaking 3 dB higher.
        const double level = std::pow(10.0, -20.0 / 20.0);
        const auto constant = [=](long) { return static_cast<float>(level); };
        long done = 0;
        // The first time is about one time constant, where roughly 63 % of the power has arrived.
        for (double seconds : {0.0651, 0.15, 0.3, 1.0})
        {
            // Rounds down to whole blocks, so the expected value below uses the sample count
            // really fed. At 44100 Hz, 0.3 s becomes 13216 samples, not 13230.
            const long target = static_cast<long>(seconds * rate) / 32 * 32;
            const float reading = Feed(meter, target - done, constant, done);
            done = target;
            const double risen = 1.0 - std::exp(-static_cast<double>(done) / (rate * kTau));
            // The rise applies to power, hence 10 times the logarithm. 18 undoes the default
            // reference of -18 dB and 3.0103 is the sine offset, so a settled reading sits at -20
            // + 18 + 3.01, about 1.01 dB.
            const double relativeDb = 10.0 * std::log10(level * level * risen) + 18.0 + 3.0103;
            EXPECT_NEAR(reading, Reading(relativeDb), 1e-3) << rate << " Hz after " << done << " samples";
        }
    }
}

TEST(DspVuMeter, SilenceAndEmptyBlocksReadZero)
{
    VuMeter meter;
    meter.SetSampleRate(44100.f);
    EXPECT_GT(Feed(meter, 4410, Sine(0.0, 1000.0, 44100.0)), 0.9f);
    meter.Reset();
    // One block of silence lets the detector fall by only about 1 %, so without the reset the
    // needle would still be at the top.
    EXPECT_EQ(Feed(meter, 32, [](long) { return 0.f; }), 0.f) << "after a reset the detector starts empty";

    Feed(meter, 4410, Sine(0.0, 1000.0, 44100.0));
    EXPECT_EQ(Feed(meter, 0, [](long) { return 0.f; }), 0.f) << "a block without samples";
}

TEST(DspVuMeter, CalibrationChangeAppliesFromTheNextBlock)
{
    VuMeter meter;
    meter.SetSampleRate(44100.f);
    const auto signal = Sine(-18.0, 1000.0, 44100.0);
    EXPECT_NEAR(Feed(meter, 88200, signal), Reading(0.0), 1e-3);
    meter.SetParameter(VuMeter::kCalibration, 1.f);
    // The reading is refreshed by Process, so a new calibration alone leaves the old value
    // standing. The next block measures the same signal against -8 dB and drops to -10, about
    // 0.435.
    EXPECT_NEAR(meter.GetParameter(VuMeter::kOutput), Reading(0.0), 1e-3);
    EXPECT_NEAR(Feed(meter, 32, signal, 88200), Reading(-10.0), 1e-3);
}

TEST(DspVuMeter, TakesOneInputChannelOnly)
{
    VuMeter meter;
    meter.SetSampleRate(44100.f);
    float samples[32] = {};
    float* channels[2] = {samples, samples};
    ModuleProcessData data;
    data.mInputs = channels;
    data.mNumInputs = 2;
    data.mNumSamples = 32;
    EXPECT_FALSE(meter.Process(data));
    EXPECT_EQ(meter.GetParameterFullName(VuMeter::kOutput), "VuMeter_Output");
    EXPECT_EQ(meter.GetParameterFullName(VuMeter::kCalibration), "VuMeter_Calibration");
}

} // namespace

} // namespace VuMeter_test
} // namespace
