/*
 * Draws a needle whose geometry is kept as fractions of the component's width, so that it scales
 * when the width changes. Data goes from the XML element through ReadAttributes into a record of
 * design pixels, which the constructor stores and InitAfterBuild turns into ratios. A parameter
 * change asks the subclass for a new angle and repaints if it differs. Draw multiplies the ratios
 * by the current width and uses the last stored angle.
 */
#include "jucecorvanelib/src/widgets/displays/AngularVuMeter.h"

#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// The fraction is cut off before ToInt sees the number, so an expression worth 12.9 gives 12
// whatever rounding ToInt applies.
std::int32_t EvaluateTruncated(const char* inName, const rapidxml::xml_node<char>* inNode,
                               const rapidxml::xml_node<char>* inStyle, const DeclarativeUI::SShared& inShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    return Utils::ToInt(
        std::trunc(Utils::GetNumberAttribute(inName, inNode, inStyle, inShared.mConstants, 0.0, Utils::kMaxInt)),
        inName);
}

} // namespace

// The angle is not asked for here, because GetNeedleAngle is pure virtual and the subclass is not
// yet constructed. It stays at 0 until ParameterChanged first runs.
AngularVuMeter::AngularVuMeter(const std::string& inName,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const AngularVuMeterAttributes& inAttributes)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inAttributes.mParamId, this),
      mAttributes(inAttributes)
{
}

void AngularVuMeter::ReadAttributes(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& ioShared, AngularVuMeterAttributes& outAttributes)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    outAttributes.mParamId = params.mParamId;
    const auto* anchorX = Utils::GetAttribute(Names::kNeedleAnchorX, inNode, style);
    const auto* anchorY = Utils::GetAttribute(Names::kNeedleAnchorY, inNode, style);
    // With one half of the pair missing, neither field is written and both keep what the caller's
    // record held.
    if (anchorX && anchorY)
    {
        outAttributes.mNeedleAnchorX = EvaluateTruncated(Names::kNeedleAnchorX, inNode, style, ioShared);
        outAttributes.mNeedleAnchorY = EvaluateTruncated(Names::kNeedleAnchorY, inNode, style, ioShared);
    }
    if (Utils::GetAttribute(Names::kNeedleSize, inNode, style))
        outAttributes.mNeedleSize = EvaluateTruncated(Names::kNeedleSize, inNode, style, ioShared);
}

// Leaves the ratios untouched when it answers false. For a width of 200, an anchor at (100, 120)
// and a size of 80, the ratios are 0.5, 0.6 and 0.4, and the line gets 3 / 200 = 0.015.
bool AngularVuMeter::TakeDesignWidth(int inWidth)
{
    if (inWidth <= 0)
        return false;
    const float width = static_cast<float>(inWidth);
    mLineWidthRatio = 3.0f / width;
    mAnchorXRatio = static_cast<float>(mAttributes.mNeedleAnchorX) / width;
    // The vertical position is divided by the width too. One scale for both axes keeps the
    // needle's length the same at every angle.
    mAnchorYRatio = static_cast<float>(mAttributes.mNeedleAnchorY) / width;
    mNeedleSizeRatio = static_cast<float>(mAttributes.mNeedleSize) / width;
    return true;
}

void AngularVuMeter::InitAfterBuild()
{
    // A meter built at width 0 would get infinite ratios: wait for a real width instead.
    mDesignWidthPending = !TakeDesignWidth(getWidth());
    SmartComponent::InitAfterBuild();
}

void AngularVuMeter::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        const float angle = GetNeedleAngle(GetParameterController(kNoParamId)->GetValue());
        // An exact comparison is enough: it skips the repaint when the law gives the same angle
        // again, for instance for two values that it maps to one end of the scale.
        if (angle == mNeedleAngle)
            return;
        mNeedleAngle = angle;
        repaint();
    });
}

void AngularVuMeter::Draw(juce::Graphics& inGraphics)
{
    if (mDesignWidthPending)
    {
        // The flag stays set while there is no width, so the next paint tries again. Once a width
        // is taken, this same paint goes on to draw at the design size.
        if (!TakeDesignWidth(getWidth()))
            return;
        mDesignWidthPending = false;
    }
    const float width = static_cast<float>(getWidth());
    const float anchorX = mAnchorXRatio * width;
    const float anchorY = mAnchorYRatio * width;
    const float length = mNeedleSizeRatio * width;
    const float thickness = mLineWidthRatio * width;
    inGraphics.setColour(juce::Colours::black);
    // The shift by 90 degrees makes the sine and cosine below measure from the upright position.
    // An angle of 0 gives a sine of -1 and a cosine of 0, so the tip lies at anchorX - length; an
    // angle of 90 gives 0 and 1, so it lies straight above the anchor, as y grows downwards.
    const float theta = static_cast<float>(static_cast<double>(mNeedleAngle + -90.0f) * 0.017453292519943295);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    inGraphics.drawLine(juce::Line<float>(anchorX, anchorY, anchorX + length * s, anchorY - length * c), thickness);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
