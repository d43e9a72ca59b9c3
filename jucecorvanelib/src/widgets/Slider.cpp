/*
 * Shows a parameter as one frame of an image strip and rounds values for text. A parameter change
 * becomes a displayed value, flipped when reversed, and then a frame number; with a strip, a
 * repaint follows only if that number changed. Drawing reads the parameter again, and the stored
 * frame number serves just for the comparison.
 */
#include "jucecorvanelib/src/widgets/Slider.h"

#include "basictools/math/mapping/PotardMappingUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

std::int32_t AutomaticDecimals(float inValue)
{
    const float magnitude = std::fabs(inValue);
    // Zero is handled first, otherwise it would get the 3 decimals of values below 1.
    if (inValue == 0.0f)
        return 2;
    if (magnitude < 1.0f)
        return 3;
    if (magnitude < 10.0f)
        return 2;
    if (magnitude < 100.0f)
        return 1;
    return 0;
}

float RoundTo(float inValue, std::int32_t inDecimals)
{
    // Beyond 15 decimals a float has nothing left to round, and 10^d must stay finite.
    std::int32_t decimals = std::clamp(inDecimals, -1, 15);
    if (decimals == -1)
        decimals = AutomaticDecimals(inValue);
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(static_cast<double>(inValue) * scale) / scale;
    // This also turns a negative zero into a plain one: -0.001 at 2 decimals would otherwise print
    // as "-0.00".
    if (std::fabs(rounded) < std::ldexp(1.0, -52))
        rounded = 0.0;
    if (!std::isfinite(rounded))
        return static_cast<float>(rounded);
    char buffer[256];
    // Printing and reading back gives the float that belongs to the decimal text: 12.345 with -1
    // uses 1 decimal and returns 12.3.
    std::snprintf(buffer, sizeof buffer, "%.*f", static_cast<int>(decimals), rounded);
    try
    {
        return std::stof(buffer);
    }
    catch (const std::out_of_range&)
    {
        // Beyond a float's range: the rounded double, narrowed.
        return static_cast<float>(rounded);
    }
}

float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping)
{
    // The result can be negative: 1.26 with precisions 2 and 1 gives 1.26 - 1.3 = -0.04.
    return RoundTo(inValue, inMapping.mPrecisionFinetune) - RoundTo(inValue, inMapping.mPrecision);
}

Slider::Slider(const std::string& inName, const SSliderAttribute& inAttributes,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : DeclarativeUI::SmartComponent(inName),
      DeclarativeUI::IViewControlled(inGenerator, inParamId, this),
      mFrameCount(inAttributes.mFrameCount),
      mStyle(inAttributes.mStyle),
      mReverse(inAttributes.mReverse)
{
    // Picks the first frame from the current value; within a constructor this calls Slider's own
    // version, even for a derived class.
    ParameterChanged(inParamId);
}

float Slider::GetDisplayedValue(int inParamId)
{
    // Any negative id stands for the first bound parameter.
    const std::uint32_t id = inParamId < 0 ? GetParamIdFromIdx(0) : static_cast<std::uint32_t>(inParamId);
    const float value = GetParameterController(id)->GetValue();
    return mReverse ? 1.0f - value : value;
}

int Slider::GetFrameIndex(float inDisplayedValue) const
{
    if (mFrameCount <= 0)
        return 1;
    // With 64 frames, 0.5 selects frame 33. A value of 1 gives index 64, which the clamp brings
    // back to 63, the last frame.
    const int index = static_cast<int>(static_cast<float>(mFrameCount) * inDisplayedValue);
    return std::clamp(index, 0, mFrameCount - 1) + 1;
}

void Slider::DrawAtValue(juce::Graphics& inGraphics, float inDisplayedValue, juce::Rectangle<float> inArea)
{
    const juce::Image frame = GetImage(kImageKey, GetFrameIndex(inDisplayedValue));
    if (frame.isValid())
        inGraphics.drawImage(frame, inArea);
}

void Slider::ParameterChanged(std::uint32_t)
{
    const int index = GetFrameIndex(GetDisplayedValue(-1));
    // Without a strip the frame number stays 1 and says nothing about the value, so each change
    // repaints.
    if (mFrameCount > 0 && index == mFrameIndex)
        return;
    mFrameIndex = index;
    repaint();
}

void Slider::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    DrawAtValue(inGraphics, GetDisplayedValue(-1), getLocalBounds().toFloat());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
