#pragma once

#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"
#include "jucecorvanelib/src/builder/Layout.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The move engine shared by the animated layout and the component animator: moves slide an
// item's component in a straight line over mTimeMs, driven by a timer on the message thread; a
// container that has to shrink waits for the end of a move.
class MovingLayout : public Layout, public juce::Timer
{
public:
    struct MoveRecord
    {
        std::int32_t startX = -1;
        std::int32_t startY = -1;
        std::int32_t endX = -1;
        std::int32_t endY = -1;
        std::int32_t stepCount = -1; // -1: finished
        std::int32_t itemIndex = -1;
        AnimationClock::TimePoint lastTime{};
        double elapsedMs = 0.0;

        bool IsFinished() const { return stepCount < 0; }
    };

    MovingLayout(const std::string& inName, const LayoutAttribute& inAttribute);
    ~MovingLayout() override;

    bool onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible) override;
    void SetContainerSize(int inWidth, int inHeight) override;
    virtual void UpdateMoves();
    void Tick(MoveRecord& ioRecord, AnimationClock::TimePoint inNow);
    void timerCallback() override;

    int FindItemIndex(const std::string& inName) const;
    const std::vector<MoveRecord>& GetMoves() const { return mMoves; }
    std::int32_t GetTimeMs() const { return mTimeMs; }
    std::int32_t GetNbStep() const { return mNbStep; }
    std::int32_t GetPendingWidth() const { return mPendingWidth; }
    std::int32_t GetPendingHeight() const { return mPendingHeight; }

protected:
    void Empty() override;
    void StartMove(const MoveRecord& inRecord);
    // The restack shared by ResizeLayout (animated layout) and AnimateLayout (component
    // animator): each item keeps its cross position and size; inPlace gets the new bounds.
    void Restack(const char* inOperation, const std::function<void(SmartComponent*, int, int, int, int)>& inPlace);

    std::int32_t mPendingWidth = -1;
    std::int32_t mPendingHeight = -1;
    std::int32_t mTimeMs = 500;
    std::int32_t mNbStep = 10;
    std::vector<MoveRecord> mMoves;
};

// "animated-layout": a layout whose items slide to their new places (the first item jumps).
class AnimatedLayout : public MovingLayout
{
public:
    AnimatedLayout(const std::string& inName, const LayoutAttribute& inAttribute);

    static AnimatedLayout* Create(const XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void SetTiming(const std::string& inTitle, std::int32_t inTimeMs, std::int32_t inNbStep);
    void ResizeLayout(SmartComponent* inComponent) override;
    void ApplyItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight) override;
};

// "component-animator": places nothing by itself; its slot "animate" slides the items to their
// stacked places, or between the initial and final positions recorded for them (fractions of
// the container), to whichever end they are not at; "animate" during a move sends it back.
class ComponentAnimator : public MovingLayout
{
public:
    struct EndPositions
    {
        float initialX = 0.0f;
        float initialY = 0.0f;
        float finalX = 0.0f;
        float finalY = 0.0f;
    };

    ComponentAnimator(const std::string& inName, const LayoutAttribute& inAttribute);

    static ComponentAnimator* Create(const XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void AddComponent(const std::string& inTitle, std::int32_t inTimeMs, std::int32_t inNbStep, float inInitialX,
                      float inInitialY, float inFinalX, float inFinalY);
    void AnimateLayout();
    void AnimateComponent(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight);

    void Place(bool) override {}
    void ResizeLayout(SmartComponent*) override {}
    int ComputeHeight() override;
    int ComputeWidth() override;

private:
    std::map<std::string, EndPositions> mEndPositions;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
