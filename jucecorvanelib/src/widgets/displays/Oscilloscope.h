#pragma once

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/displays/DisplayParamIds.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A triggered trace of one feedback channel of a processor: the first parameter carries the
// in-process address of the channel's ring record, the second the frequencies whose common
// period is shown. A 20 ms timer drains the ring, finds a trigger crossing and spreads exactly
// one period over the width.
class Oscilloscope : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, protected juce::Timer
{
public:
    static constexpr int kDisplayTickMs = 20;
    static constexpr int kAddressPollMs = 100;
    static constexpr float kMaxPeriodSeconds = 0.08f;
    // Nanoseconds of a steady clock.
    using Clock = std::function<std::int64_t()>;

    // Needs the buffer and frequencies parameters (in that order); the second must be a data
    // parameter.
    Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds);
    ~Oscilloscope() override;

    // "oscilloscope": the parameter list, and "zoom" from the element itself (no style).
    static Oscilloscope* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& ioShared);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    void SetClock(Clock inClock) { mClock = std::move(inClock); }
    // The most a "zoom" attribute magnifies.
    static constexpr float kMaxZoom = 1000.0f;
    void SetZoom(float inZoom) { mZoom = inZoom; }
    float GetZoom() const { return mZoom; }
    float GetSampleRate() const { return mSampleRate; }
    float GetPeriodSeconds() const { return mPeriodSeconds; }
    std::int32_t GetPeriodSamples() const { return mPeriodSamples; }
    std::size_t GetPendingSampleCount() const { return mSamples.size(); }
    bool IsDisplayRunning() const { return isTimerRunning(); }
    bool IsPollingAddress() const { return mInitTimer.isTimerRunning(); }
    // A copy, taken under the lock the render pass reads with.
    std::vector<float> CopyDisplayValues() const;

    // The common period of the frequencies (Hz) in seconds, at most 80 ms; frequencies not
    // positive or not below half the rate are ignored; none when none is left. The scratch
    // vector keeps its storage between calls.
    static std::optional<float> ComputePeriod(const std::vector<float>& inFrequencies, float inSampleRate,
                                              std::vector<float>& ioScratch);
    // The fractional index of the first trigger crossing at or after the offset (0 when none).
    static float FindTriggerPosition(const float* inSamples, std::size_t inCount, std::uint64_t inSearchOffset);
    // One period from the start position, resampled onto the columns; samples at or beyond
    // trigger + period count as 0.
    static void FillDisplayValues(const float* inSamples, std::size_t inCount, float inStart, float inTriggerPosition,
                                  std::int32_t inPeriodSamples, float* outValues, int inWidth);
    // How many samples to drop before the next read: the shown period, or what the last read
    // brought when that is more, never more than there are.
    static std::size_t ConsumedCount(float inTriggerPosition, std::int32_t inPeriodSamples, std::int32_t inReceivedCount,
                                     std::size_t inCount);
    // Where the next trigger search starts, so that the phase carries over the next drop.
    static std::uint64_t NextSearchOffset(std::int32_t inReceivedCount, std::int32_t inPeriodSamples,
                                          float inTriggerPosition);

protected:
    // The element name only names the element in refusals.
    Oscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds, const std::string& inElement);

    // Reads the parameter list and the element's own "zoom", then constructs a T.
    template <class T>
    static T* CreateFrom(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared);

    // Guards the display values between the timer (and resizing) and a render pass that may run
    // on another thread.
    mutable std::mutex mDisplayMutex;
    std::vector<float> mDisplayValues;

private:
    class InitTimer : public juce::Timer
    {
    public:
        InitTimer(Oscilloscope* inOwner, std::uint32_t inParamId) : mOwner(inOwner), mParamId(inParamId) {}
        void timerCallback() override;

    private:
        Oscilloscope* mOwner;
        std::uint32_t mParamId;
    };

    void ApplySampleRate(float inSampleRate);
    void RecomputePeriod();
    void ReadSharedBuffer();
    // The address no longer names a live record: nothing is shown until a new one arrives.
    void ForgetRecord();
    void UpdateTexts();

    float mZoom = 1.0f;
    bool mWasSilent = false;
    std::vector<std::uint32_t> mParamIds;
    float mSampleRate = 44100.0f;
    float mPeriodSeconds = 0.0f;
    std::int32_t mPeriodSamples = 0;
    std::vector<float> mFrequencies;
    std::vector<float> mPeriodScratch;
    bool mFrequenciesChanged = false;
    float mTriggerPosition = 0.0f;
    std::uint64_t mSearchOffset = 0;
    bool mConsumePending = false;
    std::int64_t mLastReadTime = 0;
    std::int32_t mReceivedCount = 0;
    std::int32_t mMinSampleCount = 0;
    // Only an address: it is looked up among the live records before each use.
    const void* mSharedBuffer = nullptr;
    std::vector<float> mSamples;
    Clock mClock;
    juce::String mSampleRateText;
    juce::String mPeriodText;
    juce::Path mTracePath;
    InitTimer mInitTimer;
};

template <class T>
T* Oscilloscope::CreateFrom(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    auto scope = std::make_unique<T>(inTitle, ioShared.mParamControllerGenerator, DisplayParamIds(params, inNode));
    // Only the element's own attribute, read as strtof reads it. The trace's points are the
    // values times the zoom: a zoom without bound puts them past what a path can fill.
    if (const auto* zoom = xml_tools::FindAttribute(inNode, WidgetNames::kZoom))
    {
        scope->SetZoom(static_cast<float>(xml_tools::LeadingNumber(zoom, -kMaxZoom, kMaxZoom)));
    }
    return scope.release();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
