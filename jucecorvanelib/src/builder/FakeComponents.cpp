#include "jucecorvanelib/src/builder/FakeComponents.h"

#include "jucecorvanelib/src/widgets/general/Slider.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

FakeSlider::FakeSlider(Slider* inSource)
    : SmartComponent("Fake " + inSource->getName().toStdString()), mSource(inSource)
{
    // Clicks pass through to whatever lies beneath.
    setInterceptsMouseClicks(false, false);
}

void FakeSlider::Draw(juce::Graphics& inGraphics)
{
    mSource->DrawAtValue(inGraphics, mCurrent, getLocalBounds().toFloat());
}

FakeComponent::FakeComponent(SmartComponent* inSource)
    : SmartComponent("Fake " + inSource->getName().toStdString()), mSource(inSource)
{
    setInterceptsMouseClicks(false, false);
}

void FakeComponent::Draw(juce::Graphics& inGraphics)
{
    // An empty source would make the scale below divide by zero.
    if (mSource->getWidth() <= 0 || mSource->getHeight() <= 0)
        return;
    const juce::Graphics::ScopedSaveState state(inGraphics);
    // The source draws in its own coordinates: 50 x 50 shown in 100 x 25 is scaled by 2 and 0.5.
    // The saved state undoes this on return.
    inGraphics.addTransform(juce::AffineTransform::scale(
        static_cast<float>(getWidth()) / static_cast<float>(mSource->getWidth()),
        static_cast<float>(getHeight()) / static_cast<float>(mSource->getHeight())));
    mSource->Draw(inGraphics);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
