#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// A velocity editor's parameter list: 128 feedback parameters, the point count, then one (x, y)
// pair per point. Shorter lists, fewer than two pairs and an odd number of curve parameters are
// refused.
struct SVelocityCurveIds
{
    static constexpr int kFeedbackCount = 128;

    explicit SVelocityCurveIds(const std::vector<std::uint32_t>& inParamIds);

    std::uint32_t mCountParamId;
    std::vector<std::uint32_t> mFeedbackParamIds;
    std::vector<std::uint32_t> mPointParamIds;
    std::size_t MaxPoints() const { return mPointParamIds.size() / 2; }
};

// The position of an id in a list; -1 when it is not there.
int IndexOfParam(const std::vector<std::uint32_t>& inIds, std::uint32_t inId);

// The fading lines a velocity editor flashes where an incoming velocity meets its curve: a level
// per feedback parameter, 20 when struck, one less per tick.
class VelocityFlashes
{
public:
    static constexpr int kFlashSteps = 20;
    static constexpr int kFlashPeriodMs = 60;

    // False for a value that flashes nothing (0 or less, or above 1).
    bool Strike(int inFeedback, float inValue);
    // One fading step; false once every level is 0.
    bool Tick();
    bool AnyLit() const;
    int GetLevel(int inFeedback) const { return mLevels[static_cast<std::size_t>(inFeedback)]; }
    float GetPosition(int inFeedback) const { return mPositions[static_cast<std::size_t>(inFeedback)]; }
    // The flash colour at a level.
    static juce::Colour Colour(int inLevel);

private:
    std::array<std::int32_t, SVelocityCurveIds::kFeedbackCount> mLevels{};
    std::array<float, SVelocityCurveIds::kFeedbackCount> mPositions{};
};

// The road of a changed parameter that the velocity editors share: a feedback value strikes its
// flash and runs the timer, a pair's id names its point, the count's id the count.
template <typename OnPoint, typename OnCount>
void RouteVelocityParameter(const SVelocityCurveIds& inIds, VelocityFlashes& ioFlashes,
                            DeclarativeUI::IViewControlled& inView, juce::Timer& ioTimer, std::uint32_t inId,
                            OnPoint&& inOnPoint, OnCount&& inOnCount)
{
    const int feedback = IndexOfParam(inIds.mFeedbackParamIds, inId);
    if (feedback >= 0)
    {
        if (ioFlashes.Strike(feedback, inView.GetParameterController(inId)->GetValue()))
            ioTimer.startTimer(VelocityFlashes::kFlashPeriodMs);
        return;
    }
    const int point = IndexOfParam(inIds.mPointParamIds, inId);
    if (point >= 0)
        inOnPoint(static_cast<std::size_t>(point / 2));
    else if (inId == inIds.mCountParamId)
        inOnCount();
}

// One fading step of the flashes: the timer stops once all are out, the editor repaints.
void TickVelocityFlashes(VelocityFlashes& ioFlashes, juce::Timer& ioTimer, juce::Component& ioEditor);

// The height at x of the straight segments through inCount centres in x order (at least two):
// the segment whose left end is the last one at or before x, the first one before them all; equal
// ends give the left end's height.
template <typename CentreOf>
float SegmentHeightAt(std::size_t inCount, CentreOf&& inCentreOf, float inX)
{
    std::size_t j = 0;
    while (j + 2 < inCount && inCentreOf(j + 1).x <= inX)
        ++j;
    const auto left = inCentreOf(j);
    const auto right = inCentreOf(j + 1);
    if (right.x == left.x)
        return static_cast<float>(left.y);
    return static_cast<float>(left.y) + static_cast<float>(right.y - left.y) * static_cast<float>(inX - left.x) /
                                            static_cast<float>(right.x - left.x);
}

// The point curve editor bound to parameters: a velocity curve whose points are pairs of x and y
// parameters, with a point-count parameter and 128 feedback parameters that flash a line where an
// incoming velocity meets the curve. Mouse edits are written back, parameter changes move points.
class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kFeedbackCount = SVelocityCurveIds::kFeedbackCount;
    static constexpr int kFlashSteps = VelocityFlashes::kFlashSteps;
    static constexpr int kFlashPeriodMs = VelocityFlashes::kFlashPeriodMs;
    using Points = std::vector<std::pair<float, float>>;

    VelocityCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const std::vector<std::uint32_t>& inParamIds, bool inSeqXAxisConstraint,
                        bool inFirstXAxisFixed, bool inLastXAxisFixed, int inGapSize);
    ~VelocityCurveEditor() override;

    static VelocityCurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& ioShared);

    // A value as the parameters store it: the nearest multiple of 1/127.
    static float Quantised(float inValue);

    void SendPointsToParameters();
    // Loads normalised (x, y) pairs, x from the left and y from the bottom; refuses more than
    // the maximum.
    void SetPoints(const Points& inPoints);
    Points GetPoints() const;

    std::size_t GetMaxPoints() const { return mMaxPoints; }
    int GetFlashLevel(int inFeedback) const { return mFlashes.GetLevel(inFeedback); }

    void UpdateCurve() override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                      const juce::MouseEvent& inEvent) override;
    void PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inPosition,
                      const juce::MouseEvent& inEvent) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

private:
    void ApplyPointParameter(std::size_t inPoint);
    void ApplyCount();
    // The normalised pair of a point as the parameters store it.
    std::pair<float, float> ValuesOf(const DraggablePoint& inPoint) const;

    SVelocityCurveIds mIds;
    VelocityFlashes mFlashes;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
