#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <juce_opengl/juce_opengl.h>

namespace Corvane {
namespace JuceCorvaneLib {

void OpenGLHelpers::SetColour(juce::Colour inColour)
{
    juce::gl::glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(),
                        inColour.getFloatAlpha());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
