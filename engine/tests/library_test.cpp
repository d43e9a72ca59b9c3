// The engine library as the processor library uses it: opened with dlopen, created through its
// only export, driven through the interface. Expected responses come from the voicing tables
// and the analog prototypes (engine/tests/support/AnalogPrototypes.h), not from the engine.

#include "engine/tests/support/AnalogPrototypes.h"
#include "engine/tests/support/EngineLibrary.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

namespace
{
namespace library_test
{

namespace
{

using Ids = DrennikVParameterIds;
using reference::Complex;
using response::dbFromLinear;
using response::linearFromDbReference;

const MultiTone kAudioBand{{20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 16000}, 0.002};

// A tolerance in dB by frequency.
using Tolerance = std::function<double(double)>;

// The fixed path's first-order sections follow their prototypes closely below a few kHz and
// drift a little towards Nyquist.
double fixedPathToleranceDb(double inFrequency)
{
    return inFrequency <= 5000 ? 0.02 : 0.08;
}

// The equaliser's matched sections meet their prototypes exactly only at their match points; the
// first-order shelves depart by up to about 0.1 dB in mid band and a few tenths towards Nyquist.
double equaliserToleranceDb(double inFrequency)
{
    return inFrequency <= 2000 ? 0.1 : (inFrequency <= 5000 ? 0.15 : 0.3);
}

void expectResponse(const std::vector<Complex>& inMeasured, const MultiTone& inTones,
                    const std::function<Complex(double)>& inExpected, const std::string& inWhat,
                    const Tolerance& toleranceDb = fixedPathToleranceDb)
{
    ASSERT_EQ(inMeasured.size(), inTones.mFrequencies.size());
    for (std::size_t k = 0; k < inMeasured.size(); ++k)
    {
        const double frequency = inTones.mFrequencies[k];
        EXPECT_NEAR(dbFromLinear(std::abs(inMeasured[k])), dbFromLinear(std::abs(inExpected(frequency))),
                    toleranceDb(frequency))
            << inWhat << " at " << frequency << " Hz";
    }
}

std::unique_ptr<DrennikVEngine> configure(std::unique_ptr<DrennikVEngine> inEngine, int inSampleRate,
                                          const std::vector<std::pair<int, float>>& inParameters)
{
    inEngine->resetParameters();
    inEngine->setSampleRate(inSampleRate);
    for (const auto& [id, value] : inParameters)
        inEngine->setParameter(id, value);
    return inEngine;
}

std::string text(DrennikVEngine& inEngine, void (DrennikVEngine::*inGetter)(int, char*, int), int inId)
{
    char buffer[256];
    std::memset(buffer, 'x', sizeof(buffer));
    (inEngine.*inGetter)(inId, buffer, sizeof(buffer));
    return buffer;
}

class EngineLibraryBasics : public EngineLibraryTest
{
};

TEST_F(EngineLibraryBasics, ExportsOnlyTheFactory)
{
    const std::string command = std::string("nm -D --defined-only '") + TOLVA_ENGINE_LIBRARY + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::vector<std::string> symbols;
    char line[1024];
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
    {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        if (!name.empty())
            symbols.push_back(name);
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(symbols, std::vector<std::string>{"createDrennikVEngine"});
}

TEST_F(EngineLibraryBasics, CreatesEnginesWithDefaultsAndTexts)
{
    auto engine = createEngine();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->getParameter(Ids::kEnableEffect), 1.0f);
    EXPECT_EQ(engine->getParameter(Ids::kCh1InputGain), 0.5f);
    EXPECT_EQ(text(*engine, &DrennikVEngine::getParameterName, Ids::kCh2OutputTrim), "Ch.2: Output Trim");
    EXPECT_EQ(text(*engine, &DrennikVEngine::getParameterUnit, Ids::kCh1PresenceFreq), "Hz");
    EXPECT_EQ(text(*engine, &DrennikVEngine::getParameterDisplay, Ids::kStereoMode), "L/R");
    EXPECT_FLOAT_EQ(engine->normalizedToPlain(Ids::kCh1OutputTrim, 0.75f), 12.0f);
    EXPECT_FLOAT_EQ(engine->getParameterPlainValue(Ids::kCh1InputGain), -50.0f);

    // Invalid ids are answered safely.
    EXPECT_EQ(engine->getParameter(27), 0.0f);
    EXPECT_EQ(text(*engine, &DrennikVEngine::getParameterUnit, 30), "");
    EXPECT_EQ(engine->getMeter(2), 0.0f);
}

// Every stage at its defaults: the equaliser is flat, so the channel is the fixed path of
// couplings, equaliser low-pass and transformer, at unity gain.
class DefaultChain : public EngineLibraryTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(DefaultChain, FollowsTheFixedPathAtEveryFrequency)
{
    const int sampleRate = GetParam();
    auto engine = configure(createEngine(), sampleRate, {});
    const Responses responses = measureResponses(*engine, {kAudioBand, kAudioBand}, sampleRate);
    for (int c = 0; c < 2; ++c)
    {
        expectResponse(responses[c][c], kAudioBand,
                       [&](double f) { return reference::fixedChain(f, sampleRate); },
                       "channel " + std::to_string(c));
    }
    // Unity gain at 1 kHz, within the low-pass's +0.2 dB shelf.
    EXPECT_NEAR(dbFromLinear(std::abs(responses[0][0][5])),
                dbFromLinear(std::abs(reference::fixedChain(1000, sampleRate))), 0.005);
}

INSTANTIATE_TEST_SUITE_P(SampleRates, DefaultChain, ::testing::Values(44100, 48000));

// Responses of one channel relative to the default engine's.
class RelativeResponse : public EngineLibraryTest
{
protected:
    static constexpr int kSampleRate = 44100;

    std::vector<Complex> relative(const std::vector<std::pair<int, float>>& inParameters,
                                  const MultiTone& inTones = kAudioBand)
    {
        auto flat = configure(createEngine(), kSampleRate, {});
        auto changed = configure(createEngine(), kSampleRate, inParameters);
        const Responses flatResponses = measureResponses(*flat, {inTones}, kSampleRate);
        const Responses changedResponses = measureResponses(*changed, {inTones}, kSampleRate);
        std::vector<Complex> result;
        for (std::size_t k = 0; k < inTones.mFrequencies.size(); ++k)
            result.push_back(changedResponses[0][0][k] / flatResponses[0][0][k]);
        return result;
    }
};

TEST_F(RelativeResponse, OutputTrimIsFortyEightDecibelsOverItsRange)
{
    const MultiTone tone{{1000}, 0.01};
    for (float trim : {0.0f, 0.25f, 0.75f, 1.0f})
    {
        const std::vector<Complex> gain = relative({{Ids::kCh1OutputTrim, trim}}, tone);
        EXPECT_NEAR(dbFromLinear(std::abs(gain[0])), 48.0 * trim - 24.0, 0.01) << "trim " << trim;
    }
}

TEST_F(RelativeResponse, InputGainDrivesTheModelAndOnlyTheTopHalfRaisesTheOutput)
{
    const MultiTone tone{{1000}, 0.01};
    // Output level over the input gain: 0 dB up to the middle, then up to +3 dB.
    const std::array<std::pair<float, double>, 4> cases = {{{0.0f, 0.0}, {0.25f, 0.0}, {0.75f, 1.5}, {1.0f, 3.0}}};
    for (const auto& [gain, levelDb] : cases)
    {
        const std::vector<Complex> response = relative({{Ids::kCh1InputGain, gain}}, tone);
        EXPECT_NEAR(dbFromLinear(std::abs(response[0])), levelDb, 0.01) << "input gain " << gain;
    }
}

struct BandCase
{
    const char* name;
    std::vector<std::pair<int, float>> parameters;
    std::function<Complex(double)> expected;
};

// The extreme settings of each band, from the voicing tables: each band is the product of its
// sections' prototypes.
std::vector<BandCase> bandCases()
{
    using namespace reference;
    return {
        {"high shelf +18 dB",
         {{Ids::kCh1HighShelfGain, 1.0f}},
         [](double f) { return order1HighShelfLowerCorner(1132, 20.799999, f) * bell(880, 0.63, -2.5, f); }},
        {"high shelf -18 dB",
         {{Ids::kCh1HighShelfGain, 0.0f}},
         [](double f) { return order1HighShelfLowerCorner(1463, -17.92, f) * bell(880, 0.63, 2.8, f); }},
        {"presence 360 Hz +18 dB",
         {{Ids::kCh1PresenceFreq, 0.0f}, {Ids::kCh1PresenceGain, 1.0f}},
         [](double f) {
             return bell(340, 1.4, 19.059999, f) * order1HighShelfLowerCorner(5600, -0.4, f);
         }},
        {"presence 7200 Hz -18 dB",
         {{Ids::kCh1PresenceFreq, 1.0f}, {Ids::kCh1PresenceGain, 0.0f}},
         [](double f) {
             return bell(6987, 3.23, -19.799999, f) * highShelfCentre(12480, 7, -0.2, f)
                    * order1HighShelfLowerCorner(20000, 4.4, f);
         }},
        {"presence 3200 Hz +18 dB",
         {{Ids::kCh1PresenceFreq, 0.6f}, {Ids::kCh1PresenceGain, 1.0f}},
         [](double f) {
             return bell(3194, 1.34, 18.969999, f) * highShelfCentre(12281, 7, 0.1, f)
                    * order1HighShelfLowerCorner(20000, -0.8, f);
         }},
        {"low shelf 35 Hz +18 dB",
         {{Ids::kCh1LowShelfFreq, 0.0f}, {Ids::kCh1LowShelfGain, 1.0f}},
         [](double f) { return lowShelfUpperCorner(179, 0.5, 14.3, f) * bell(480, 0.78, -1, f); }},
        {"low shelf 220 Hz -18 dB",
         {{Ids::kCh1LowShelfFreq, 1.0f}, {Ids::kCh1LowShelfGain, 0.0f}},
         [](double f) { return lowShelfUpperCorner(635, 0.56, -18.4, f) * bell(1700, 0.7, 1, f); }},
        {"low shelf 220 Hz +18 dB",
         {{Ids::kCh1LowShelfFreq, 1.0f}, {Ids::kCh1LowShelfGain, 1.0f}},
         [](double f) { return lowShelfUpperCorner(770, 0.55, 15, f) * bell(2132, 0.8, -0.4, f); }},
    };
}

TEST_F(RelativeResponse, EachBandAtItsExtremesFollowsItsPrototypes)
{
    for (const BandCase& band : bandCases())
        expectResponse(relative(band.parameters), kAudioBand, band.expected, band.name, equaliserToleranceDb);
}

TEST_F(RelativeResponse, EqualiserGainsAtZeroAreFlatWhateverTheFrequencySwitches)
{
    const std::vector<Complex> response =
        relative({{Ids::kCh1PresenceFreq, 1.0f}, {Ids::kCh1LowShelfFreq, 0.0f}, {Ids::kCh1HighPassFreq, 1.0f}});
    for (const Complex& value : response)
        EXPECT_NEAR(dbFromLinear(std::abs(value)), 0.0, 1e-3);
}

TEST_F(RelativeResponse, HighPassSettingsFollowTheirPrototypes)
{
    using namespace reference;
    struct Setting
    {
        float value;
        double order2Frequency, order2Q, order1Frequency, shelfFrequency, shelfGainDb;
    };
    const Setting settings[] = {
        {0.0f, 37, 1, 27, 120, -4.1},
        {1.0f / 3.0f, 64, 1.5, 67, 254, -5.18},
        {2.0f / 3.0f, 140, 1.5, 90, 400, -7.8},
        {1.0f, 273, 1.7, 321, 580, -5.5},
    };
    for (const Setting& s : settings)
    {
        const auto response = relative({{Ids::kCh1EnableHighPass, 1.0f}, {Ids::kCh1HighPassFreq, s.value}});
        expectResponse(response, kAudioBand,
                       [&](double f) {
                           return order2HighPass(s.order2Frequency, s.order2Q, f) * order1HighPass(s.order1Frequency, f)
                                  * lowShelfUpperCorner(s.shelfFrequency, 0.54, s.shelfGainDb, f);
                       },
                       "high-pass at " + std::to_string(s.value), equaliserToleranceDb);
    }
}

TEST_F(RelativeResponse, PhaseReverseInvertsOnlyItsChannel)
{
    const std::vector<Complex> response = relative({{Ids::kCh1PhaseReverse, 1.0f}});
    for (const Complex& value : response)
        EXPECT_LT(std::abs(value - Complex(-1.0, 0.0)), 1e-3);
}

// Left/right and mid/side matrices, with channel 2's trim at +12 dB so that the two chains differ.
// The expected outputs are the matrix algebra applied to one channel's measured path.
class Matrices : public EngineLibraryTest
{
protected:
    static constexpr int kSampleRate = 48000;
    const MultiTone mTone{{1000}, 0.01};
    const MultiTone mSilence{{}, 0.0};
    const double mG2 = linearFromDbReference(12.0);
    Complex mPath;

    void SetUp() override
    {
        EngineLibraryTest::SetUp();
        if (IsSkipped())
            return;
        auto engine = configure(createEngine(), kSampleRate, {});
        mPath = measureResponses(*engine, {mTone}, kSampleRate)[0][0][0];
        ASSERT_NEAR(std::abs(mPath), std::abs(reference::fixedChain(1000, kSampleRate)), 1e-3);
    }

    Complex path() const { return mPath; }
};

TEST_F(Matrices, LeftRightKeepsTheChannelsApart)
{
    auto engine = configure(createEngine(), kSampleRate, {{Ids::kCh2OutputTrim, 0.75f}});
    const Responses fromLeft = measureResponses(*engine, {mTone, mSilence}, kSampleRate);
    EXPECT_LT(std::abs(fromLeft[0][0][0] - path()), 2e-3);
    EXPECT_LT(std::abs(fromLeft[1][0][0]), 1e-4);

    engine = configure(createEngine(), kSampleRate, {{Ids::kCh2OutputTrim, 0.75f}});
    const Responses fromRight = measureResponses(*engine, {mSilence, mTone}, kSampleRate);
    EXPECT_LT(std::abs(fromRight[1][1][0] - mG2 * path()), 2e-3 * mG2);
    EXPECT_LT(std::abs(fromRight[0][1][0]), 1e-4);
}

TEST_F(Matrices, MidSideEncodesThroughTheChainsAndDecodes)
{
    // Left only: mid = side = L/2; out L = G1 mid + G2 side, out R = G1 mid - G2 side.
    auto engine = configure(createEngine(), kSampleRate, {{Ids::kStereoMode, 1.0f}, {Ids::kCh2OutputTrim, 0.75f}});
    const Responses fromLeft = measureResponses(*engine, {mTone, mSilence}, kSampleRate);
    EXPECT_LT(std::abs(fromLeft[0][0][0] - 0.5 * (1.0 + mG2) * path()), 2e-3);
    EXPECT_LT(std::abs(fromLeft[1][0][0] - 0.5 * (1.0 - mG2) * path()), 2e-3);

    // Right with its phase reversed: side = -(-R)/2 = R/2, mid = -R/2.
    engine = configure(createEngine(), kSampleRate,
                       {{Ids::kStereoMode, 1.0f}, {Ids::kCh2OutputTrim, 0.75f}, {Ids::kCh2PhaseReverse, 1.0f}});
    const Responses fromRight = measureResponses(*engine, {mSilence, mTone}, kSampleRate);
    EXPECT_LT(std::abs(fromRight[0][1][0] - 0.5 * (-1.0 + mG2) * path()), 2e-3);
    EXPECT_LT(std::abs(fromRight[1][1][0] - 0.5 * (-1.0 - mG2) * path()), 2e-3);
}

TEST_F(Matrices, MidSideWithEqualChannelsIsTransparentAndAMonoSignalKeepsItsLevel)
{
    auto engine = configure(createEngine(), kSampleRate, {{Ids::kStereoMode, 1.0f}});
    const Responses stereo = measureResponses(*engine, {mTone, mSilence}, kSampleRate);
    EXPECT_LT(std::abs(stereo[0][0][0] - path()), 2e-3);
    EXPECT_LT(std::abs(stereo[1][0][0]), 1e-4);

    engine = configure(createEngine(), kSampleRate, {{Ids::kStereoMode, 1.0f}});
    const Responses mono = measureResponses(*engine, {mTone}, kSampleRate);
    EXPECT_LT(std::abs(mono[0][0][0] - path()), 2e-3);
}

class EffectSwitch : public EngineLibraryTest
{
protected:
    static std::vector<std::vector<float>> noise(std::size_t inLength, unsigned inSeed)
    {
        std::mt19937 generator(inSeed);
        std::uniform_real_distribution<float> distribution(-0.5f, 0.5f);
        std::vector<std::vector<float>> signal(2, std::vector<float>(inLength));
        for (auto& channel : signal)
            for (float& sample : channel)
                sample = distribution(generator);
        return signal;
    }
};

TEST_F(EffectSwitch, OffFromTheStartPassesTheInputBitForBit)
{
    auto engine = configure(createEngine(), 44100, {{Ids::kEnableEffect, 0.0f}});
    const auto input = noise(32 * 20, 1);
    std::vector<std::vector<float>> output;
    processSignal(*engine, input, output);
    EXPECT_EQ(output, input);
    EXPECT_EQ(engine->getMeter(0), 0.0f);
    EXPECT_EQ(engine->getMeter(1), 0.0f);
}

TEST_F(EffectSwitch, SwitchedOffWhileRunningFadesToTheDryInputBitForBit)
{
    auto engine = configure(createEngine(), 44100, {});
    std::vector<std::vector<float>> output;
    processSignal(*engine, noise(4410, 2), output);

    engine->setParameter(Ids::kEnableEffect, 0.0f);
    // The wet share shrinks by 0.999 per sample and is dropped below 0.0001 (9206 samples).
    const auto fading = noise(32 * 288, 3);
    processSignal(*engine, fading, output);
    EXPECT_NE(output, fading);
    const auto after = noise(32 * 10, 4);
    processSignal(*engine, after, output);
    EXPECT_EQ(output, after);
}

TEST_F(EffectSwitch, ProcessingInPlaceGivesTheSameResult)
{
    auto separate = configure(createEngine(), 44100, {});
    auto inPlace = configure(createEngine(), 44100, {});
    const auto input = noise(32, 5);
    std::vector<std::vector<float>> output;
    processSignal(*separate, input, output);
    auto buffer = input;
    float* rows[2] = {buffer[0].data(), buffer[1].data()};
    inPlace->process(rows, rows, 2, 32);
    // The noise floor is seeded differently in each engine: equal to its level.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 32; ++i)
            EXPECT_NEAR(buffer[c][i], output[c][i], 1e-5);
}

// Meter: the block peak after the transformer, before compensation, scaled so that it reads 0
// up to 0.01168 and 1 from 0.1285.
class Meter : public EngineLibraryTest
{
protected:
    static constexpr int kSampleRate = 44100;

    static double meterLaw(double inPeak)
    {
        return std::clamp(inPeak * linearFromDbReference(18.65) - 0.1, 0.0, 1.0);
    }

    // Largest meter reading over the last 50 blocks of a 1 kHz sine.
    static double meterForSine(DrennikVEngine& ioEngine, double inAmplitude)
    {
        const auto sine = makeSine(1000, inAmplitude, kSampleRate, 32 * 500);
        double largest = 0.0;
        for (int block = 0; block < 500; ++block)
        {
            const float* inputs[1] = {sine.data() + block * 32};
            float output[32];
            float* outputs[1] = {output};
            ioEngine.process(inputs, outputs, 1, 32);
            if (block >= 450)
                largest = std::max(largest, static_cast<double>(ioEngine.getMeter(0)));
        }
        return largest;
    }

    // Level inside the model at 1 kHz: drive times the fixed path (the compensation comes later).
    static double internalGain(double inDriveDb)
    {
        return linearFromDbReference(inDriveDb) * std::abs(reference::fixedChain(1000, kSampleRate));
    }
};

TEST_F(Meter, ReadsThePeakOnItsScaleAtZeroAndMinusTwentyDecibels)
{
    // Default input gain: drive -20 dB.
    auto engine = configure(createEngine(), kSampleRate, {});
    EXPECT_NEAR(meterForSine(*engine, 1.0), meterLaw(internalGain(-20.0)), 3e-3);
    engine = configure(createEngine(), kSampleRate, {});
    EXPECT_EQ(meterForSine(*engine, 0.1), 0.0);

    // Input gain 0.75: drive -8 dB lifts -20 dBFS onto the scale.
    engine = configure(createEngine(), kSampleRate, {{Ids::kCh1InputGain, 0.75f}});
    EXPECT_NEAR(meterForSine(*engine, 0.1), meterLaw(0.1 * internalGain(-8.0)), 3e-3);
}

// Faults the engine must not have: values out of range, no or a bad sample rate, counts beyond
// the buffers, a reset that is heard late.
class Mended : public EngineLibraryTest
{
};

TEST_F(Mended, OutOfRangeValuesAreClampedAndNaNIsIgnored)
{
    auto engine = createEngine();
    engine->setParameter(Ids::kCh1TransformerCircuit, 1.5f);
    EXPECT_EQ(engine->getParameter(Ids::kCh1TransformerCircuit), 1.0f);
    engine->setParameter(Ids::kCh1OutputTrim, -3.0f);
    EXPECT_EQ(engine->getParameter(Ids::kCh1OutputTrim), 0.0f);
    engine->setParameter(Ids::kCh1InputGain, std::nanf(""));
    EXPECT_EQ(engine->getParameter(Ids::kCh1InputGain), 0.5f);

    // The audio stays finite and at the clamped trim (-24 dB).
    const Responses responses = measureResponses(*engine, {MultiTone{{1000}, 0.01}}, 44100);
    EXPECT_NEAR(dbFromLinear(std::abs(responses[0][0][0])),
                -24.0 + dbFromLinear(std::abs(reference::fixedChain(1000, 44100))), 0.01);
}

TEST_F(Mended, EngineIsReadyWithoutASampleRateAndIgnoresInvalidRates)
{
    auto engine = createEngine();
    engine->setSampleRate(0);
    engine->setSampleRate(-48000);
    const Responses responses = measureResponses(*engine, {kAudioBand}, 44100);
    expectResponse(responses[0][0], kAudioBand, [](double f) { return reference::fixedChain(f, 44100); },
                   "engine at its initial rate");
}

// A NaN or an infinity from upstream is silence at the input: the output stays finite and is what
// the same input with silence there gives (but for the noise floor, seeded apart per engine), in
// that block and after it. Once in a filter's memory, one such sample had made both channels NaN
// until the sample rate was set again.
TEST_F(Mended, NonFiniteInputSamplesAreSilence)
{
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* mName;
        int mChannel;
        std::vector<std::pair<int, float>> mSamples; // sample index, value
        std::vector<std::pair<int, float>> mParameters;
    };
    const std::vector<Case> cases = {
        {"a NaN in channel 1", 0, {{100, std::nanf("")}}, {}},
        {"+inf in channel 1", 0, {{131, kInf}}, {}},
        {"-inf in channel 2 at a block's first sample", 1, {{128, -kInf}}, {}},
        {"a run of them in a block's last samples", 0, {{157, kInf}, {158, std::nanf("")}, {159, -kInf}}, {}},
        {"mid/side, the equaliser and the high-pass on", 1, {{200, std::nanf("")}},
         {{Ids::kStereoMode, 1.0f}, {Ids::kCh2EnableHighPass, 1.0f}, {Ids::kCh2PresenceGain, 0.9f}}},
        {"the effect off", 0, {{64, kInf}}, {{Ids::kEnableEffect, 0.0f}}},
    };
    std::mt19937 generator(3);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<std::vector<float>> clean(2, std::vector<float>(44100 / 4));
    for (auto& channel : clean)
        for (float& sample : channel)
            sample = noise(generator);
    for (const Case& fault : cases)
    {
        SCOPED_TRACE(fault.mName);
        std::vector<std::vector<float>> faulty = clean;
        std::vector<std::vector<float>> silenced = clean;
        for (const auto& [index, value] : fault.mSamples)
        {
            faulty[fault.mChannel][index] = value;
            silenced[fault.mChannel][index] = 0.0f;
        }
        auto faultyEngine = configure(createEngine(), 44100, fault.mParameters);
        auto silencedEngine = configure(createEngine(), 44100, fault.mParameters);
        std::vector<std::vector<float>> faultyOut, silencedOut;
        processSignal(*faultyEngine, faulty, faultyOut);
        processSignal(*silencedEngine, silenced, silencedOut);
        for (int c = 0; c < 2; ++c)
            for (std::size_t i = 0; i < clean[c].size(); ++i)
                ASSERT_NEAR(faultyOut[c][i], silencedOut[c][i], 1e-4f) << "channel " << c + 1 << ", sample " << i;
    }
}

TEST_F(Mended, CountsBeyondTheBuffersWriteNothing)
{
    auto engine = createEngine();
    std::vector<float> input(64, 0.25f);
    std::vector<float> output(64, 7.0f);
    const float* inputs[3] = {input.data(), input.data(), input.data()};
    float* outputs[3] = {output.data(), output.data(), output.data()};
    engine->process(inputs, outputs, 3, 32);
    engine->process(inputs, outputs, 1, 33);
    engine->process(inputs, outputs, 0, 32);
    engine->process(inputs, outputs, 1, 0);
    EXPECT_EQ(output, std::vector<float>(64, 7.0f));
}

TEST_F(Mended, ResetParametersIsHeardAtOnce)
{
    auto engine = configure(createEngine(), 44100, {{Ids::kCh1OutputTrim, 1.0f}, {Ids::kEnableEffect, 0.0f}});
    engine->resetParameters();
    EXPECT_EQ(engine->getParameter(Ids::kCh1OutputTrim), 0.5f);
    // Trim back at 0 dB and the effect on again (its fade-in settles within the settle time).
    const Responses responses = measureResponses(*engine, {MultiTone{{1000}, 0.01}}, 44100, 1.0);
    EXPECT_NEAR(dbFromLinear(std::abs(responses[0][0][0])),
                dbFromLinear(std::abs(reference::fixedChain(1000, 44100))), 0.01);
}

} // namespace

} // namespace library_test
} // namespace
