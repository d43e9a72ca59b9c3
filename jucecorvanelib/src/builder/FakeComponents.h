#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {

class Slider;

namespace DeclarativeUI {

// Stand-in of a knob on an overlay: draws its source's look at its own value (end, start and
// current are normalised displayed values), leaving the source untouched.
class FakeSlider : public SmartComponent
{
public:
    explicit FakeSlider(Slider* inSource);

    Slider* GetSource() const { return mSource; }
    void Draw(juce::Graphics& inGraphics) override;

    float mEnd = 0.0f;
    float mStart = 1.0f;
    float mCurrent = 1.0f;

private:
    Slider* mSource;
};

// Stand-in of any component on an overlay: draws its source's own drawing (not its children)
// into its bounds.
class FakeComponent : public SmartComponent
{
public:
    explicit FakeComponent(SmartComponent* inSource);

    SmartComponent* GetSource() const { return mSource; }
    void Draw(juce::Graphics& inGraphics) override;

private:
    SmartComponent* mSource;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
