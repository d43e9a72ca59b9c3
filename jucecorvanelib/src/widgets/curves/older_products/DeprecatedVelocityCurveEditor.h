#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/older_products/DeprecatedBasicCurveEditor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The older velocity curve editor over the same parameters as VelocityCurveEditor: its points'
// top-left corners give the values, unrounded, and its curve loads from and saves to normalised
// pairs for the profile browser.
class DeprecatedVelocityCurveEditor : public DeprecatedBasicCurveEditor,
                                      public DeclarativeUI::IViewControlled,
                                      public juce::Timer
{
public:
    using Points = VelocityCurveEditor::Points;

    DeprecatedVelocityCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                  const std::vector<std::uint32_t>& inParamIds, bool inSeqXAxisConstraint,
                                  bool inFirstXAxisFixed, bool inLastXAxisFixed, int inGapSize);
    ~DeprecatedVelocityCurveEditor() override;

    static DeprecatedVelocityCurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& ioShared);

    void SendPointsToParameters();
    // Loads normalised (x, y) pairs, x from the left and y from the bottom, clamped to 0 .. 1;
    // refuses an empty list and more pairs than the maximum before anything changes.
    void SetPoints(const Points& inPoints);
    Points GetPoints() const;

    int GetFlashLevel(int inFeedback) const { return mFlashes.GetLevel(inFeedback); }

    void UpdateCurve() override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void PointDragged(int inIndex, const juce::Point<int>& inPosition) override;
    void PointPressed(int inIndex, const juce::MouseEvent& inEvent) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

private:
    void ApplyPointParameter(std::size_t inPoint);
    void ApplyCount();
    std::pair<float, float> ValuesOf(const DeprecatedBasicPoint& inPoint) const;

    SVelocityCurveIds mIds;
    VelocityFlashes mFlashes;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
