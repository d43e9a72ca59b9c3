#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The framework's text (UTF-8, up to its first NUL) as a juce::String. Malformed sequences, which
// description and preset files may hold, become U+FFFD: JUCE reads past the end of them.
juce::String ToJuceString(const std::string& inText);

} // namespace JuceCorvaneLib
} // namespace Corvane
