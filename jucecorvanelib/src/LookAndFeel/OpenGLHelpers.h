#pragma once

#include <juce_graphics/juce_graphics.h>

namespace Corvane {
namespace JuceCorvaneLib {

// Small immediate-mode drawing helpers of the OpenGL render pass. They need a current context.
class OpenGLHelpers
{
public:
    // The current GL colour from the colour's RGBA.
    static void SetColour(juce::Colour inColour);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
