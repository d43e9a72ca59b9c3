#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Corvane {
namespace JuceCorvaneLib {

// Visible, as is every ancestor: what a widget counts as showing (the editor's view is on the
// desktop whenever it exists, and JUCE's own test also wants a window).
inline bool IsVisibleUpToTheTop(const juce::Component& inComponent)
{
    for (const juce::Component* component = &inComponent; component; component = component->getParentComponent())
        if (!component->isVisible())
            return false;
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
