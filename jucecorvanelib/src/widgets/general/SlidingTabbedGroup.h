#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Easing.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include <juce_events/juce_events.h>

#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

// A parameter-bound tabbed group whose page changes slide: the old page moves out and the new one
// in along an easing curve, horizontally or vertically, optionally the short way round a ring of
// pages; blurable pages get a motion blur proportional to the speed. The first change after
// construction, and slides shorter than two steps, switch at once.
class SlidingTabbedGroupControlled : public TabbedGroupControlled, public juce::Timer
{
public:
    static constexpr int kIntervalMs = 50;

    SlidingTabbedGroupControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 std::uint32_t inParamId);
    ~SlidingTabbedGroupControlled() override;

    // "sliding_tabbed_group".
    static SlidingTabbedGroupControlled* Create(XmlNode* inNode, const std::string& inTitle,
                                                DeclarativeUI::SShared& inShared);
    // The group's own attributes, then "circular-order", "horizontal-sliding", "time-ms", "easing"
    // (element, then its style).
    void ReadSlidingAttributes(XmlNode* inNode, const DeclarativeUI::SShared& inShared);

    // Slides to the parameter's page; the arguments are not used.
    void SetActivePage(int inIndex, bool inByClick) override;
    void UpdatePageFromParameter() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    std::int32_t GetSteps() const { return mSteps; }
    std::int32_t GetTimeMs() const { return mTimeMs; }
    DeclarativeUI::Easing::EasingType GetEasing() const { return mEasing; }
    int GetFrom() const { return mFrom; }
    int GetTo() const { return mTo; }
    bool IsBackwards() const { return mBackwards; }
    bool IsSliding() const { return isTimerRunning(); }
    bool IsCircularOrder() const { return mCircularOrder; }
    bool IsHorizontalSliding() const { return mHorizontalSliding; }

private:
    void Tick();
    // A slide too short to animate: the end state at once, with the end signals.
    void SwitchAtOnce();
    void SetBlurOf(DeclarativeUI::SmartComponent* inPage, std::int32_t inMode, float inAmount);
    // Opens the page of inIndex and closes every other visible page.
    void ShowOnly(int inIndex);

    std::int32_t mTimeMs = 0;
    std::int32_t mSteps = 1;
    DeclarativeUI::Easing::EasingType mEasing = DeclarativeUI::Easing::Linear;
    int mFrom = 0;
    int mTo = 0;
    std::int32_t mStep = 0;
    float mPreviousEasing = 0.0f;
    bool mBackwards = true;
    bool mStarted = false;
    bool mCircularOrder = false;
    bool mHorizontalSliding = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
