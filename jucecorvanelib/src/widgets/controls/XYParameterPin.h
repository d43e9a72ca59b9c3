#pragma once

#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

class XYParameterPin;

// Drives a pin's glide.
class XYParameterPinTimer : public juce::Timer
{
public:
    explicit XYParameterPinTimer(XYParameterPin* inPin) : mPin(inPin) {}
    ~XYParameterPinTimer() override { stopTimer(); }

    void timerCallback() override;
    bool IsBound() const { return mPin != nullptr; }

private:
    XYParameterPin* mPin;
};

// A pin dragged inside its parent: its place stands for two parameters, X left to right and Y
// bottom to top. Changes from elsewhere glide the pin to its new place over the animation time.
class XYParameterPin : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kTimerMs = 20;
    static constexpr std::int32_t kNoLimit = -1;

    XYParameterPin(const std::string& inTitle, const std::vector<std::uint32_t>& inParamIds,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator);
    ~XYParameterPin() override;

    // "xyparameterpin".
    static XYParameterPin* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void parentSizeChanged() override;
    void OnResized() override;
    bool ShouldSaveBounds() const override { return false; }
    void ParameterChanged(std::uint32_t inParamId) override;

    void SetAnimationTime(std::int32_t inMs);
    void UpdatePosition(bool inAnimate);
    void SetValues(float inX, float inY);
    void StartAnimationTo(int inX, int inY);
    void SetMinX(std::int32_t inValue);
    void SetMaxX(std::int32_t inValue);
    void SetMinY(std::int32_t inValue);
    void SetMaxY(std::int32_t inValue);
    float GetX() const { return mX; }
    float GetY() const { return mY; }
    bool IsAnimating() const { return mTimer && mTimer->isTimerRunning(); }
    // One glide step, at the animation clock's time.
    void AnimationStep();

private:
    void FindParent();
    void RestartTimer();
    // A limit within 0..inExtent, else none.
    static std::int32_t Limit(std::int32_t inValue, int inExtent);

    std::unique_ptr<XYParameterPinTimer> mTimer;
    SmartComponent* mParent = nullptr;
    std::vector<std::uint32_t> mParamIds;
    float mX = 0.0f;
    float mY = 0.0f;
    std::int32_t mAnimationTime = 0;
    juce::Point<int> mAnimationStart;
    juce::Point<int> mAnimationTarget;
    bool mPositioned = false;
    AnimationClock::TimePoint mAnimationStartTime;
    juce::Point<int> mMouseDownPosition;
    std::int32_t mMinX = kNoLimit;
    std::int32_t mMaxX = kNoLimit;
    std::int32_t mMinY = kNoLimit;
    std::int32_t mMaxY = kNoLimit;
    // One gesture per drag, on both parameters.
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
