/*
 * Answers screen questions from the first source that applies: an installed provider, then the
 * JUCE desktop, then a fixed answer of scale 1. The provider sits in one static slot that the
 * setter writes and both queries read on every call.
 */
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

DisplayInfo::Provider& InstalledProvider()
{
    static DisplayInfo::Provider provider;
    return provider;
}

} // namespace

DisplayInfo::SDisplay DisplayInfo::Unlimited()
{
    // 1 << 24 is 16777216, which a float still holds exactly and which leaves an int ample
    // headroom for added offsets.
    return {juce::Rectangle<int>(0, 0, kUnlimited, kUnlimited), 1.0f};
}

DisplayInfo::SDisplay DisplayInfo::GetDisplayAt(juce::Point<int> inScreenPosition)
{
    if (InstalledProvider())
        return InstalledProvider()(inScreenPosition);
    // Asking JUCE for displays would open an X connection; without a running message manager
    // there is none to ask.
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return Unlimited();
    const juce::Displays& displays = juce::Desktop::getInstance().getDisplays();
    if (displays.displays.isEmpty())
        return Unlimited();
    // The list is not empty here, so the primary display can stand in when the lookup gives null.
    const juce::Displays::Display& display = displays.getDisplayForPoint(inScreenPosition) != nullptr
                                                 ? *displays.getDisplayForPoint(inScreenPosition)
                                                 : *displays.getPrimaryDisplay();
    return {display.userArea, static_cast<float>(display.scale)};
}

float DisplayInfo::GetMainDisplayScale()
{
    // A provider answers only by position, so the origin stands for the main display.
    if (InstalledProvider())
        return InstalledProvider()({0, 0}).mScale;
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return 1.0f;
    const juce::Displays::Display* primary = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    return primary ? static_cast<float>(primary->scale) : 1.0f;
}

void DisplayInfo::SetProvider(Provider inProvider)
{
    InstalledProvider() = std::move(inProvider);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
