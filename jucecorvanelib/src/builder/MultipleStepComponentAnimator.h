/*
 * Keeps what an animation needs between two timer ticks: the steps and start indexes as
 * configured, and one state per component taking part in the current run. AddStep and SetInitStep
 * fill the first two maps, which has to happen before InitAfterAllGUILoaded for a start index to
 * take effect. Animate, or the position parameter through ParameterChanged, creates the running
 * states, and the timer advances them. The maps are keyed by component pointers that the class
 * does not own, so onSmartComponentDeleted removes a key before it can dangle.
 */
#pragma once

#include "jucecorvanelib/src/DeclarativeUI/Easing.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"
#include "jucecorvanelib/src/builder/AnimatedLayout.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// "ms-component-animator": sends components through ordered lists of steps (rectangles as
// fractions of a root component, each with a duration and an easing), forwards or backwards,
// on a 40 ms timer or at once while the disable parameter is above 0. Slots "animate" (int) and
// "animateVoid"; a position parameter (>= 0.5 forwards); signals "mscompanim_isrunning" (int),
// "mscompanim_ended", "mscompanim_direction" (int).
class MultipleStepComponentAnimator : public DeclarativeUI::ISmartComponentListener,
                                      public DeclarativeUI::Slots,
                                      public DeclarativeUI::Signals,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    using SmartComponent = DeclarativeUI::SmartComponent;
    using Rect = std::array<float, 4>; // x, y, width, height

    // Consecutive steps are not joined: where a step's final rectangle differs from the next one's
    // initial rectangle, the component jumps.
    struct Step
    {
        Rect initial{};
        Rect final{};
        // In milliseconds; 0 puts the component at the end of the step on its first tick.
        float time = 0.0f;
        std::int32_t easing = DeclarativeUI::Easing::Linear;
        bool drawAsImage = true;
        // Applied when the step starts, in either direction, and not undone afterwards.
        bool toFront = false;
    };

    struct AnimationState
    {
        std::int32_t index = 0;
        // 1 is forwards, 0 backwards.
        std::int32_t direction = 0;
        // Pixels, fixed when the step starts and already swapped for backwards. The -1 values
        // stand until then and are not drawn, as running is false.
        Rect from{-1.0f, -1.0f, -1.0f, -1.0f};
        Rect to{-1.0f, -1.0f, -1.0f, -1.0f};
        float duration = 0.0f;
        std::int32_t easing = DeclarativeUI::Easing::Linear;
        // The default value means that the step has not been ticked yet.
        AnimationClock::TimePoint lastTick{};
        // Milliseconds; mirrored within the duration when the component turns round.
        double elapsed = 0.0;
        bool running = false;
    };

    MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                  DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                  DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                  const std::vector<std::uint32_t>& inParamIds,
                                  const std::vector<std::string>& inParamNames);
    ~MultipleStepComponentAnimator() override;

    static MultipleStepComponentAnimator* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& inShared);

    void AddStep(SmartComponent* inComponent, const Step& inStep);
    void SetInitStep(SmartComponent* inComponent, std::uint64_t inIndex);
    void Animate(int inDirection);

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // The animator follows its root and its components, so that either may be deleted first.
    void onSmartComponentDeleted(SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    std::uint32_t GetDisableParamId() const { return mDisableParamId; }
    std::uint32_t GetPositionParamId() const { return mPositionParamId; }
    bool IsAnimationDisabled() const { return mAnimationDisabled; }
    // Refers to the live map, which changes with AddStep and with deleted components.
    const std::map<SmartComponent*, std::vector<Step>>& GetSteps() const { return mSteps; }
    // May also hold components that have already finished, so test the running flag and not just
    // the presence of an entry.
    const std::map<SmartComponent*, AnimationState>& GetRunning() const { return mRunning; }

private:
    void Init(SmartComponent* inRoot);
    void GoToStep(SmartComponent* inComponent, int inDirection);
    void StartStep(SmartComponent* inComponent, int inDirection, int inFromIndex);
    void AnimateComponent(SmartComponent* inComponent, AnimationState& ioState, AnimationClock::TimePoint inNow);
    void SetBoundsAndRecord(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight);
    Rect ToPixels(const Rect& inFractions) const;
    void Tick();

    // Not owned; becomes null when the root is deleted first.
    SmartComponent* mRoot = nullptr;
    std::uint32_t mDisableParamId = kNoParamId;
    std::uint32_t mPositionParamId = kNoParamId;
    bool mAnimationDisabled = false;
    bool mFirstTime = true;
    bool mPosition = false;
    // A std::map keeps references to its entries valid while others are added, which
    // AnimateComponent relies on when it calls StartStep with its state still in hand.
    std::map<SmartComponent*, AnimationState> mRunning;
    std::map<SmartComponent*, std::vector<Step>> mSteps;
    std::map<SmartComponent*, std::uint64_t> mInitSteps;
    // Obtained from RegisterSignal in Init, and not deleted by this class.
    boost::signals2::signal<void(int)>* mIsRunning = nullptr;
    boost::signals2::signal<void()>* mEnded = nullptr;
    boost::signals2::signal<void(int)>* mDirection = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
