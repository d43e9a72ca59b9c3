#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/BasicCurveEditor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The point curve editor bound to parameters: a velocity curve whose points are pairs of x and y
// parameters, with a point-count parameter and 128 feedback parameters that flash a line where an
// incoming velocity meets the curve. Mouse edits are written back, parameter changes move points.
class VelocityCurveEditor : public BasicCurveEditor, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kFeedbackCount = 128;
    static constexpr int kFlashSteps = 20;
    static constexpr int kFlashPeriodMs = 60;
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
    int GetFlashLevel(int inFeedback) const { return mFlashLevels[static_cast<std::size_t>(inFeedback)]; }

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
    int IndexOf(const std::vector<std::uint32_t>& inIds, std::uint32_t inId) const;
    void ApplyPointParameter(int inPoint);
    void ApplyCount();
    // The normalised pair of a point as the parameters store it.
    std::pair<float, float> ValuesOf(const DraggablePoint& inPoint) const;

    std::uint32_t mCountParamId = kNoParamId;
    std::vector<std::uint32_t> mPointParamIds;
    std::vector<std::uint32_t> mFeedbackParamIds;
    std::array<std::int32_t, kFeedbackCount> mFlashLevels{};
    std::array<float, kFeedbackCount> mFlashPositions{};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
