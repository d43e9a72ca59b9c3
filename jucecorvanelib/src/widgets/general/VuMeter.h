#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// An image bar meter of one parameter read as a linear amplitude on a piecewise-logarithmic
// scale: a bar cut out of one foreground image, or one frame of a numbered series. Optional
// go-back-to-zero ballistics (instant rise, linear fall) or a peak marker (held, then falling to
// the level). Repaints only when what is drawn changes.
class VuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kTickMs = 40;

    struct SPeakSegment
    {
        juce::Image mImage;
        float mStart = 0.0f;  // fraction of the meter's length from the top (left)
        float mLength = 0.0f; // fraction of the meter's length
    };

    VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
            bool inVertical, bool inGoBackToZero, int inTimeToZeroMs, bool inShowPeak, int inTimeShowPeakMs);
    ~VuMeter() override;

    // "vumeter".
    static VuMeter* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);
    // Throws CException when an image cannot be found.
    void SetImages(const std::string& inFgPath, int inImageCount, const std::string& inPeakPath, int inOverlap);
    // The amplitude's position on the meter (1.0 at 0 dB; above 1 beyond).
    static float ValueToPosition(float inValue);
    // One ballistics step: every tick, and on every parameter change.
    void UpdateLevel();

    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    bool IsVertical() const { return mVertical; }
    bool IsGoBackToZero() const { return mGoBackToZero; }
    bool IsShowPeak() const { return mShowPeak; }
    float GetLevel() const { return mLevel; }
    float GetPeak() const { return mPeak; }
    float GetTarget() const { return mTarget; }
    float GetStep() const { return mStep; }
    int GetCounter() const { return mCounter; }
    int GetFallTicks() const { return mFallTicks; }
    int GetHoldTicks() const { return mHoldTicks; }
    int GetFrameCount() const { return mFrameCount; }
    int GetBarFrame() const { return mBarFrame; }
    int GetPeakSegment() const { return mPeakSegment; }
    const std::vector<SPeakSegment>& GetPeakSegments() const { return mPeakSegments; }
    // Where the peak marker is drawn; empty when it is not.
    juce::Rectangle<int> GetPeakMarkerArea();

private:
    int FrameOf(float inPosition) const;
    float CurrentPosition();

    bool mVertical;
    float mTarget = 0.0f;
    float mLevel = 0.0f;
    float mPeak = 0.0f;
    float mStep = 0.0f;
    bool mGoBackToZero;
    int mFallTicks;
    int mCounter = 0;
    bool mShowPeak;
    int mHoldTicks;
    int mFrameCount = 0;
    int mBarFrame = 1;
    std::vector<SPeakSegment> mPeakSegments;
    int mPeakSegment = -1;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
