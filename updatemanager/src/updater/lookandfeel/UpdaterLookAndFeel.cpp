/*
 * Draws the progress bar as a flat fill with optional text on top; the constructor sets the fill
 * colour that drawProgressBar later asks the bar for.
 */
#include "updatemanager/src/updater/lookandfeel/UpdaterLookAndFeel.h"

#include "updatemanager/src/updater/CallbackGuard.h"

#include <algorithm>

namespace Corvane {
namespace Updater {

UpdaterLookAndFeel::UpdaterLookAndFeel()
{
    setColour(juce::ProgressBar::foregroundColourId, juce::Colours::lightblue);
}

void UpdaterLookAndFeel::drawProgressBar(juce::Graphics& inGraphics, juce::ProgressBar& inBar, int inWidth,
                                         int inHeight, double inProgress, const juce::String& inText)
{
    GuardCallback("drawProgressBar", [&] {
        const juce::Colour background = inBar.findColour(juce::ProgressBar::backgroundColourId);
        const juce::Colour foreground = inBar.findColour(juce::ProgressBar::foregroundColourId);
        inGraphics.fillAll(background);
        // The -1 shown while installing draws an empty bar.
        const double fraction = std::clamp(inProgress, 0.0, 1.0);
        inGraphics.setColour(foreground);
        // The cast rounds down: a bar 281 wide at 0.5 fills 140 pixels.
        inGraphics.fillRect(0, 0, static_cast<int>(inWidth * fraction), inHeight);
        if (inText.isNotEmpty())
        {
            // The text lies across the filled and the empty part, so its colour has to stand out
            // from both.
            inGraphics.setColour(juce::Colour::contrasting(background, foreground));
            inGraphics.setFont(static_cast<float>(inHeight) * 0.6f);
            inGraphics.drawText(inText, 0, 0, inWidth, inHeight, juce::Justification::centred, false);
        }
    });
}

} // namespace Updater
} // namespace Corvane
