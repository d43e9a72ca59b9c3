#pragma once

#include "engine/include/DrennikVEngine.h"
#include "engine/libraries/core/core_SimdLevel.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// The built engine library, opened as the processor library opens it. TOLVA_ENGINE_LIBRARY is
// its path, given by the build.
class EngineLibrary
{
public:
    EngineLibrary() : mHandle(dlopen(TOLVA_ENGINE_LIBRARY, RTLD_NOW | RTLD_LOCAL))
    {
        if (mHandle == nullptr)
        {
            mError = dlerror();
            return;
        }
        mFactory = reinterpret_cast<CreateDrennikVEngineFunction>(dlsym(mHandle, "createDrennikVEngine"));
        if (mFactory == nullptr)
            mError = dlerror();
    }

    ~EngineLibrary()
    {
        if (mHandle != nullptr)
            dlclose(mHandle);
    }

    EngineLibrary(const EngineLibrary&) = delete;
    EngineLibrary& operator=(const EngineLibrary&) = delete;

    bool isLoaded() const { return mFactory != nullptr; }
    const std::string& error() const { return mError; }

    std::unique_ptr<DrennikVEngine> create() const { return std::unique_ptr<DrennikVEngine>(mFactory()); }

private:
    void* mHandle;
    CreateDrennikVEngineFunction mFactory = nullptr;
    std::string mError;
};

// Loads the library once per test program; every engine made from it is deleted before it closes.
class EngineLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { sLibrary = new EngineLibrary(); }
    static void TearDownTestSuite()
    {
        delete sLibrary;
        sLibrary = nullptr;
    }

    // A run that forces an instruction-set level (TOLVA_ENGINE_SIMD) this processor lacks skips.
    void SetUp() override
    {
        ASSERT_TRUE(sLibrary->isLoaded()) << sLibrary->error();
        core::SimdLevel forced = core::SimdLevel::kScalar;
        if (core::simdLevelFromName(std::getenv("TOLVA_ENGINE_SIMD"), forced) && !core::isSimdLevelSupported(forced))
            GTEST_SKIP() << core::simdLevelName(forced) << " is not available on this processor";
    }

    static std::unique_ptr<DrennikVEngine> createEngine() { return sLibrary->create(); }

    static inline EngineLibrary* sLibrary = nullptr;
};

// Runs whole signals through an engine in blocks of at most 32 samples.
inline void processSignal(DrennikVEngine& ioEngine, const std::vector<std::vector<float>>& inSignal,
                          std::vector<std::vector<float>>& outSignal)
{
    const int numChannels = static_cast<int>(inSignal.size());
    const std::size_t length = inSignal[0].size();
    outSignal.assign(numChannels, std::vector<float>(length, 0.0f));
    for (std::size_t start = 0; start < length; start += kDrennikVMaxBufferSize)
    {
        const int count = static_cast<int>(std::min<std::size_t>(kDrennikVMaxBufferSize, length - start));
        const float* inputs[kDrennikVMaxNumChannels] = {};
        float* outputs[kDrennikVMaxNumChannels] = {};
        for (int c = 0; c < numChannels; ++c)
        {
            inputs[c] = inSignal[c].data() + start;
            outputs[c] = outSignal[c].data() + start;
        }
        ioEngine.process(inputs, outputs, numChannels, count);
    }
}

inline std::vector<float> makeSine(double inFrequency, double inAmplitude, double inSampleRate, std::size_t inLength)
{
    std::vector<float> signal(inLength);
    for (std::size_t i = 0; i < inLength; ++i)
        signal[i] = static_cast<float>(inAmplitude * std::sin(2.0 * M_PI * inFrequency * i / inSampleRate));
    return signal;
}

// Complex amplitude of one frequency in [inStart, end) of a signal, Hann-windowed; the ratio of
// two of these over the same span is the response at that frequency.
inline std::complex<double> toneAmplitude(const std::vector<float>& inSignal, std::size_t inStart,
                                          double inFrequency, double inSampleRate)
{
    const std::size_t n = inSignal.size() - inStart;
    std::complex<double> sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
    {
        const double window = 0.5 - 0.5 * std::cos(2.0 * M_PI * i / n);
        const double phase = 2.0 * M_PI * inFrequency * static_cast<double>(inStart + i) / inSampleRate;
        const std::complex<double> rotation(std::cos(phase), -std::sin(phase));
        sum += window * static_cast<double>(inSignal[inStart + i]) * rotation;
    }
    return sum;
}

// Sum of equal-amplitude sines: one run of the engine measures all of them at once. The tones
// are far enough apart for the window to separate them.
struct MultiTone
{
    std::vector<double> mFrequencies;
    double mAmplitude;
};

inline std::vector<float> makeMultiTone(const MultiTone& inTones, double inSampleRate, std::size_t inLength)
{
    std::vector<float> signal(inLength, 0.0f);
    for (std::size_t i = 0; i < inLength; ++i)
    {
        double sum = 0.0;
        for (double frequency : inTones.mFrequencies)
            sum += inTones.mAmplitude * std::sin(2.0 * M_PI * frequency * i / inSampleRate);
        signal[i] = static_cast<float>(sum);
    }
    return signal;
}

// Responses of each output channel to each tone of each input channel, after the filters have
// settled: response[out][in][tone]. Inputs without tones are silent.
using Responses = std::vector<std::vector<std::vector<std::complex<double>>>>;

inline Responses measureResponses(DrennikVEngine& ioEngine, const std::vector<MultiTone>& inInputs,
                                  double inSampleRate, double inSettleSeconds = 0.5,
                                  double inMeasureSeconds = 0.5)
{
    const std::size_t settle = static_cast<std::size_t>(inSettleSeconds * inSampleRate);
    const std::size_t length = settle + static_cast<std::size_t>(inMeasureSeconds * inSampleRate);
    std::vector<std::vector<float>> input;
    for (const MultiTone& tones : inInputs)
        input.push_back(makeMultiTone(tones, inSampleRate, length));
    std::vector<std::vector<float>> output;
    processSignal(ioEngine, input, output);

    Responses responses(output.size(), std::vector<std::vector<std::complex<double>>>(inInputs.size()));
    for (std::size_t out = 0; out < output.size(); ++out)
        for (std::size_t in = 0; in < inInputs.size(); ++in)
            for (double frequency : inInputs[in].mFrequencies)
                responses[out][in].push_back(toneAmplitude(output[out], settle, frequency, inSampleRate)
                                             / toneAmplitude(input[in], settle, frequency, inSampleRate));
    return responses;
}
