// The bundle in a host that set a decimal-comma locale for the whole process (setlocale(LC_ALL, "")
// under de_DE, as GUI toolkits do at start): the same defaults and the same sound as in the "C"
// locale.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tests/support/CommaLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {
namespace PluginLocale_test {

using namespace PluginTest;
using Vst3TestHost::AudioData;
using Vst3TestHost::PluginHost;
using Vst3TestHost::RenderRequest;

namespace {

constexpr std::int64_t kFrames = 200 * kProcessorBlock;

struct SDefaultRun
{
    std::vector<std::pair<Steinberg::Vst::ParamID, double>> mDefaults;
    AudioData mOutput;
};

// A fresh instance's parameter defaults and its output for the input, its parameters untouched.
SDefaultRun RunWithDefaults(const AudioData& inInput)
{
    SDefaultRun run;
    PluginHost host;
    EXPECT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    for (const Vst3TestHost::ParameterDesc& parameter : host.GetParameters())
        run.mDefaults.emplace_back(parameter.mId, parameter.mDefault);
    RenderRequest request;
    request.mInput = inInput;
    request.mBlockSizes = {512};
    Vst3TestHost::RenderResult result = host.Render(request);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    run.mOutput = std::move(result.mOutput);
    return run;
}

double Rms(const AudioData& inAudio)
{
    double sum = 0.0;
    std::int64_t count = 0;
    for (const std::vector<float>& channel : inAudio.mChannels)
        for (const float sample : channel)
        {
            sum += static_cast<double>(sample) * sample;
            ++count;
        }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

} // namespace

// The comma locale's instance first: the module, loaded afresh, reads its contents file under it.
TEST(PluginLocale, ADecimalCommaLocaleKeepsTheDefaultsAndTheOutputLevel)
{
    const AudioData input = Noise(2, kFrames);
    SDefaultRun inComma;
    {
        TOLVA_IN_COMMA_LOCALE(comma);
        inComma = RunWithDefaults(input);
    }
    const SDefaultRun inC = RunWithDefaults(input);

    ASSERT_FALSE(inC.mDefaults.empty());
    EXPECT_EQ(inComma.mDefaults, inC.mDefaults);
    const double level = Rms(inC.mOutput);
    ASSERT_GT(level, 0.01);
    EXPECT_NEAR(20.0 * std::log10(Rms(inComma.mOutput) / level), 0.0, 0.01);
    // Two instances differ by the engine's noise floor at -120 dB only.
    float largest = 0.0f;
    for (std::size_t c = 0; c < inC.mOutput.mChannels.size(); ++c)
        for (std::size_t n = 0; n < inC.mOutput.mChannels[c].size(); ++n)
            largest = std::max(largest, std::abs(inComma.mOutput.mChannels[c][n] - inC.mOutput.mChannels[c][n]));
    EXPECT_LT(largest, 1.0e-4f);
}

} // namespace PluginLocale_test
} // namespace
