#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Where the needle turns and how long it is, in pixels of the design size. Absent attributes
// leave 0.
struct AngularVuMeterAttributes
{
    std::int32_t mNeedleAnchorX = 0;
    std::int32_t mNeedleAnchorY = 0;
    std::int32_t mNeedleSize = 0;
    std::uint32_t mParamId = 0;
};

// A needle turning about an anchor, bound to one parameter. It draws the needle only: the dial
// face is an element of its own behind it. Subclasses give the law from the parameter's
// normalised value to the angle (degrees: 0 points left of the pivot, 90 up, 180 right,
// clockwise on screen). The needle scales with the component's width only.
class AngularVuMeter : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    AngularVuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const AngularVuMeterAttributes& inAttributes);

    // Fills the record from the element (its predefined style as fallback): the parameter, then
    // the anchor pair (read only when both are given), then the size; expressions are
    // truncated toward zero. Evaluator errors pass to the caller.
    static void ReadAttributes(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& ioShared, AngularVuMeterAttributes& outAttributes);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    virtual float GetNeedleAngle(float inValue) = 0;

    float GetCurrentNeedleAngle() const { return mNeedleAngle; }

private:
    // Sets the width ratios from the design width; false while that width is 0.
    bool TakeDesignWidth(int inWidth);

    float mNeedleAngle = 0.0f;
    float mLineWidthRatio = 0.0f;
    float mAnchorXRatio = 0.0f;
    float mAnchorYRatio = 0.0f;
    float mNeedleSizeRatio = 0.0f;
    // InitAfterBuild found a width of 0: the first non-zero width seen when painting becomes the
    // design width.
    bool mDesignWidthPending = false;
    AngularVuMeterAttributes mAttributes;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
