#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane {
namespace Updater {

// The updater's look: a plain light-blue progress bar with its percentage in the middle.
class UpdaterLookAndFeel : public juce::LookAndFeel_V3
{
public:
    UpdaterLookAndFeel();

    void drawProgressBar(juce::Graphics& inGraphics, juce::ProgressBar& inBar, int inWidth, int inHeight,
                         double inProgress, const juce::String& inText) override;
};

} // namespace Updater
} // namespace Corvane
