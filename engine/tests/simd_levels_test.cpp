// The chain at every instruction-set level against the scalar level, the reference: the same
// coefficient blocks and the same noise through both, for a table of settings, rates, block sizes
// and parameter sweeps over 10 s of signal. A level this processor lacks is skipped, and says so.

#include "engine/libraries/core/core_SimdLevel.h"
#include "engine/model/drennikv_ModelChain.h"
#include "engine/model/drennikv_ModelEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{
namespace simd_levels_test
{

namespace
{

using Ids = DrennikVParameterIds;
using core::SimdLevel;

constexpr double kSeconds = 10.0;
constexpr double kTolerance = 1e-9;

struct Setting
{
    const char* mName;
    int mSampleRate;
    int mNumChannels;
    std::vector<std::pair<int, float>> mParameters;
    // Parameters moved in turn, one every kBlocksPerChange blocks, through their whole range.
    std::vector<int> mSwept;
    // Block sizes used in turn.
    std::vector<int> mBlockSizes;
};

constexpr int kBlocksPerChange = 37;

const std::vector<std::pair<int, float>> kEveryStage = {
    {Ids::kCh1EnableHighPass, 1.0f}, {Ids::kCh2EnableHighPass, 1.0f}, {Ids::kCh1HighShelfGain, 0.8f},
    {Ids::kCh2HighShelfGain, 0.2f},  {Ids::kCh1PresenceGain, 0.9f},  {Ids::kCh2PresenceGain, 0.1f},
    {Ids::kCh1LowShelfGain, 0.95f},  {Ids::kCh2LowShelfGain, 0.3f},  {Ids::kCh1InputGain, 0.9f},
    {Ids::kCh2InputGain, 0.75f},     {Ids::kCh1HighPassFreq, 0.6f}, {Ids::kCh2HighPassFreq, 0.3f}};

std::vector<std::pair<int, float>> everyStageWith(std::vector<std::pair<int, float>> inMore)
{
    std::vector<std::pair<int, float>> parameters = kEveryStage;
    parameters.insert(parameters.end(), inMore.begin(), inMore.end());
    return parameters;
}

const std::vector<int> kAllBlockSizes = [] {
    std::vector<int> sizes;
    for (int n = 1; n <= kDrennikVMaxBufferSize; ++n)
        sizes.push_back(n);
    return sizes;
}();

const Setting kSettings[] = {
    {"EveryStageFirstCircuit", 48000, 2, kEveryStage, {Ids::kCh1PresenceGain, Ids::kCh2LowShelfFreq}, {32}},
    {"EveryStageSecondCircuitMidSide", 44100, 2,
     everyStageWith({{Ids::kCh1TransformerCircuit, 1.0f}, {Ids::kCh2TransformerCircuit, 1.0f}, {Ids::kStereoMode, 1.0f}}),
     {Ids::kCh1HighShelfGain, Ids::kCh2PresenceFreq, Ids::kCh1OutputTrim}, kAllBlockSizes},
    {"SweepsEveryBand", 96000, 2, everyStageWith({{Ids::kCh2TransformerCircuit, 1.0f}}),
     {Ids::kCh1HighShelfGain, Ids::kCh2HighShelfGain, Ids::kCh1PresenceFreq, Ids::kCh2PresenceGain,
      Ids::kCh1LowShelfFreq, Ids::kCh2LowShelfGain, Ids::kCh1HighPassFreq, Ids::kCh2HighPassFreq, Ids::kCh1InputGain},
     {32, 7, 1, 16}},
    {"SwitchesOnAndOff", 192000, 2, everyStageWith({{Ids::kStereoMode, 1.0f}, {Ids::kCh2PhaseReverse, 1.0f}}),
     {Ids::kCh1EnableEQ, Ids::kCh2EnableHighPass, Ids::kEnableEffect, Ids::kCh1TransformerCircuit, Ids::kStereoMode},
     {32, 3, 29}},
    {"DefaultsAt88200", 88200, 2, {}, {Ids::kCh2InputGain}, {32, 2}},
    {"Mono", 44100, 1, everyStageWith({{Ids::kCh1TransformerCircuit, 1.0f}}), {Ids::kCh1PresenceGain}, {32, 5}},
};

// The model's state at a rate, with its noise seeded alike for every run.
std::unique_ptr<drennikv::ModelState> makeState(int inSampleRate)
{
    auto state = std::make_unique<drennikv::ModelState>();
    state->reset();
    state->setSampleRate(static_cast<double>(inSampleRate));
    for (auto& channel : state->mChannels)
        channel.mNoise.seed(0x5eed);
    state->mChannels[1].mNoise.seed(0x5eee);
    return state;
}

// The whole run of a setting at one level, as double samples per channel; from block
// inScalarFrom on (if given) at the scalar level, as after an engine's change of level.
std::vector<std::vector<double>> runSetting(const Setting& inSetting, SimdLevel inLevel, int inScalarFrom = -1)
{
    drennikv::DrennikVPrivateEngine engine;
    engine.setSampleRate(inSetting.mSampleRate);
    for (const auto& [id, value] : inSetting.mParameters)
        engine.setParameter(id, value);
    auto state = makeState(inSetting.mSampleRate);
    const drennikv::StageKernels* kernels = &drennikv::stageKernels(inLevel);

    const std::size_t length = static_cast<std::size_t>(kSeconds * inSetting.mSampleRate);
    std::mt19937 generator(11);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    std::vector<std::vector<double>> input(inSetting.mNumChannels, std::vector<double>(length));
    for (int c = 0; c < inSetting.mNumChannels; ++c)
        for (std::size_t i = 0; i < length; ++i)
            input[c][i] = 0.6 * std::sin(2.0 * M_PI * (110.0 + 230.0 * c) * i / inSetting.mSampleRate)
                          + 0.3 * std::sin(2.0 * M_PI * 5100.0 * i / inSetting.mSampleRate) + noise(generator);
    std::vector<std::vector<double>> output(inSetting.mNumChannels, std::vector<double>(length));

    std::size_t start = 0;
    for (int block = 0; start < length; ++block)
    {
        if (!inSetting.mSwept.empty() && block % kBlocksPerChange == 0)
        {
            const int change = block / kBlocksPerChange;
            const int id = inSetting.mSwept[change % inSetting.mSwept.size()];
            engine.setParameter(id, 0.5f + 0.5f * static_cast<float>(std::sin(0.37 * change)));
        }
        const int size = static_cast<int>(
            std::min<std::size_t>(inSetting.mBlockSizes[block % inSetting.mBlockSizes.size()], length - start));
        const double* in[2] = {};
        double* out[2] = {};
        for (int c = 0; c < inSetting.mNumChannels; ++c)
        {
            in[c] = input[c].data() + start;
            out[c] = output[c].data() + start;
        }
        if (block == inScalarFrom)
        {
            kernels->mEqualiserToSections(engine.currentBlock(), *state);
            kernels = &drennikv::stageKernels(SimdLevel::kScalar);
        }
        drennikv::processModel(in, out, size, inSetting.mNumChannels, engine.currentBlock(), *state, *kernels);
        start += static_cast<std::size_t>(size);
    }
    return output;
}

// The scalar run of a setting, the reference every level is compared with: computed once per
// setting for all the tests of the process.
const std::vector<std::vector<double>>& scalarOutput(const Setting& inSetting)
{
    static std::vector<std::vector<double>> outputs[std::size(kSettings)];
    auto& output = outputs[&inSetting - kSettings];
    if (output.empty()) // a run has a channel at least
        output = runSetting(inSetting, SimdLevel::kScalar);
    return output;
}

void expectSameOutput(const std::vector<std::vector<double>>& inOutput,
                      const std::vector<std::vector<double>>& inReference)
{
    double largest = 0.0;
    double peak = 0.0;
    for (std::size_t c = 0; c < inOutput.size(); ++c)
        for (std::size_t i = 0; i < inOutput[c].size(); ++i)
        {
            largest = std::max(largest, std::fabs(inOutput[c][i] - inReference[c][i]));
            peak = std::max(peak, std::fabs(inReference[c][i]));
        }
    EXPECT_LT(largest, kTolerance);
    // The run must have carried signal for the comparison to mean anything.
    EXPECT_GT(peak, 0.1);
}

class SimdLevels : public ::testing::TestWithParam<SimdLevel>
{
protected:
    void SetUp() override
    {
        if (!core::isSimdLevelSupported(GetParam()))
            GTEST_SKIP() << core::simdLevelName(GetParam()) << " is not available on this processor";
    }
};

TEST_P(SimdLevels, GiveTheScalarOutputForEverySetting)
{
    for (const Setting& setting : kSettings)
    {
        SCOPED_TRACE(setting.mName);
        expectSameOutput(runSetting(setting, GetParam()), scalarOutput(setting));
    }
}

// A level's kernels may keep the sections in their own layout between blocks: a change of level
// mid-run, gliding, must carry on from where they were.
TEST_P(SimdLevels, HandTheSectionsOnToAnotherLevel)
{
    const Setting& setting = kSettings[2];
    SCOPED_TRACE(setting.mName);
    expectSameOutput(runSetting(setting, GetParam(), 5 * kBlocksPerChange + 3), scalarOutput(setting));
}

// The equaliser's kernels on blocks longer than the chain passes, gliding: a kernel whose glide
// covers a limited run must split a longer block, not read past what it holds.
TEST_P(SimdLevels, EqualiserTakesBlocksLongerThanTheChains)
{
    constexpr int kLength = 150;
    drennikv::DrennikVPrivateEngine engine;
    engine.setSampleRate(48000);
    for (const auto& [id, value] : kEveryStage)
        engine.setParameter(id, value);
    std::vector<std::vector<double>> input(2, std::vector<double>(kLength));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kLength; ++i)
            input[c][i] = 0.5 * std::sin(0.07 * (c + 1) * i);
    std::vector<std::vector<double>> outputs[2];
    const SimdLevel levels[2] = {GetParam(), SimdLevel::kScalar};
    for (int run = 0; run < 2; ++run)
    {
        auto state = makeState(48000);
        const drennikv::StageKernels& kernels = drennikv::stageKernels(levels[run]);
        for (int block = 0; block < 3; ++block)
        {
            // Every band's targets move at each block.
            engine.setParameter(Ids::kCh1PresenceGain, 0.2f + 0.3f * block);
            engine.setParameter(Ids::kCh2LowShelfGain, 0.8f - 0.3f * block);
            outputs[run].push_back(std::vector<double>(kLength));
            outputs[run].push_back(std::vector<double>(kLength));
            const double* in[2] = {input[0].data(), input[1].data()};
            double* out[2] = {outputs[run][2 * block].data(), outputs[run][2 * block + 1].data()};
            kernels.mEqualiserPair(in, out, kLength, engine.currentBlock(), *state);
        }
    }
    expectSameOutput(outputs[0], outputs[1]);
}

INSTANTIATE_TEST_SUITE_P(, SimdLevels, ::testing::Values(SimdLevel::kSse2, SimdLevel::kAvx2, SimdLevel::kAvx512),
                         [](const auto& inInfo) { return std::string(core::simdLevelName(inInfo.param)); });

TEST(SimdLevelSelection, NamesRoundTripAndUnknownNamesAreRefused)
{
    for (int level = 0; level < core::kNumSimdLevels; ++level)
    {
        SimdLevel parsed = SimdLevel::kScalar;
        ASSERT_TRUE(core::simdLevelFromName(core::simdLevelName(static_cast<SimdLevel>(level)), parsed));
        EXPECT_EQ(static_cast<int>(parsed), level);
    }
    SimdLevel parsed = SimdLevel::kAvx2;
    EXPECT_FALSE(core::simdLevelFromName("avx1024", parsed));
    EXPECT_FALSE(core::simdLevelFromName(nullptr, parsed));
    EXPECT_EQ(parsed, SimdLevel::kAvx2);
}

// Sets the variable for the test's scope and restores what was there.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const char* inName, const char* inValue) : mName(inName)
    {
        const char* previous = std::getenv(inName);
        mHadValue = previous != nullptr;
        if (mHadValue)
            mPrevious = previous;
        if (inValue != nullptr)
            setenv(inName, inValue, 1);
        else
            unsetenv(inName);
    }
    ~ScopedEnvironment()
    {
        if (mHadValue)
            setenv(mName, mPrevious.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    bool mHadValue;
    std::string mPrevious;
};

TEST(SimdLevelSelection, EnvironmentForcesALevelUpToTheBestSupported)
{
    const SimdLevel best = core::bestSimdLevel();
    EXPECT_TRUE(core::isSimdLevelSupported(best));
    EXPECT_TRUE(core::isSimdLevelSupported(SimdLevel::kScalar));
    {
        ScopedEnvironment environment("TOLVA_ENGINE_SIMD", nullptr);
        EXPECT_EQ(core::initialSimdLevel(), best);
        EXPECT_EQ(drennikv::DrennikVPrivateEngine().simdLevel(), best);
    }
    {
        ScopedEnvironment environment("TOLVA_ENGINE_SIMD", "scalar");
        EXPECT_EQ(drennikv::DrennikVPrivateEngine().simdLevel(), SimdLevel::kScalar);
    }
    {
        // More than the processor has: the best it has.
        ScopedEnvironment environment("TOLVA_ENGINE_SIMD", "avx512");
        EXPECT_EQ(core::initialSimdLevel(), best);
    }
    {
        ScopedEnvironment environment("TOLVA_ENGINE_SIMD", "fastest");
        EXPECT_EQ(core::initialSimdLevel(), best);
    }
}

TEST(SimdLevelSelection, EngineRefusesALevelTheProcessorLacks)
{
    drennikv::DrennikVPrivateEngine engine;
    EXPECT_TRUE(engine.setSimdLevel(SimdLevel::kScalar));
    EXPECT_EQ(engine.simdLevel(), SimdLevel::kScalar);
    if (core::isSimdLevelSupported(SimdLevel::kAvx512))
        GTEST_SKIP() << "every level is available on this processor: nothing to refuse";
    EXPECT_FALSE(engine.setSimdLevel(SimdLevel::kAvx512));
    EXPECT_EQ(engine.simdLevel(), SimdLevel::kScalar);
}

} // namespace

} // namespace simd_levels_test
} // namespace
