#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <string>

namespace Corvane {
namespace MappingTools {
class Mapping;
}
namespace JuceCorvaneLib {

// A value rounded to a number of decimals (-1: chosen from the value's size), as the slider
// texts print it. Decimals are clamped to -1..15.
float RoundTo(float inValue, std::int32_t inDecimals);

// The decimals a value is printed with when its precision is -1 (automatic): fewer as it grows.
std::int32_t AutomaticDecimals(float inValue);

// What the mapping's fine-tune precision keeps of a plain value beyond its normal precision
// (0 when both precisions are equal).
float RoundToMappingPrecision(float inValue, const MappingTools::Mapping& inMapping);

// The look of the single-class slider; the "style" attribute is the enumerator's name.
enum SliderStyle : std::int32_t
{
    kRotaryKnob = 0,
    kVerticalFader = 1,
    kVerticalBar = 2,
    kVerticalFaderAndBar = 3,
    kHorizontalFader = 4,
    kHorizontalBar = 5,
    kHorizontalFaderAndBar = 6,
    kDraggableText = 7,
    kDraggableIcon = 8
};

// What the "knob" and "fader" elements say about their slider (the fields the slider keeps so far).
struct SSliderAttribute
{
    std::string mImage;
    std::int32_t mFrameCount = 0;
    SliderStyle mStyle = kRotaryKnob;
    bool mReverse = false;
};

// The single-class knob and fader of the description ("knob", "fader"), bound to one parameter.
// A rotary knob draws the frame of its image strip that its displayed value selects.
class Slider : public DeclarativeUI::SmartComponent,
               public DeclarativeUI::IViewControlled,
               public juce::TextEditor::Listener
{
public:
    static constexpr const char* kImageKey = "image";

    Slider(const std::string& inName, const SSliderAttribute& inAttributes,
           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);

    // The normalised value of the parameter (-1: the current one) as the slider shows it: 1 minus
    // the value when reversed.
    float GetDisplayedValue(int inParamId);
    bool IsReversed() const { return mReverse; }
    SliderStyle GetStyle() const { return mStyle; }
    std::int32_t GetFrameCount() const { return mFrameCount; }
    // The frame (numbered from 1) that a displayed value selects.
    int GetFrameIndex(float inDisplayedValue) const;
    // The look at a displayed value, drawn into an area: the frame of the image strip.
    void DrawAtValue(juce::Graphics& inGraphics, float inDisplayedValue, juce::Rectangle<float> inArea);

    void ParameterChanged(std::uint32_t inParamId) override;
    void Draw(juce::Graphics& inGraphics) override;

private:
    std::int32_t mFrameCount;
    SliderStyle mStyle;
    bool mReverse;
    int mFrameIndex = 1;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
