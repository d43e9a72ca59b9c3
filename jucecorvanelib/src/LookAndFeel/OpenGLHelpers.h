#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// Small immediate-mode drawing helpers of the OpenGL render pass. Apart from the geometry they
// need a current context.
class OpenGLHelpers
{
public:
    // One corner of a ring segment's quads: on the first radius or on the second.
    struct SRingVertex
    {
        juce::Point<float> mPosition;
        bool mOnFirstRadius = true;
    };

    // The current GL colour from the colour's RGBA.
    static void SetColour(juce::Colour inColour);
    // The quads of the ring between the two radii from the start to the end angle (radians), n of
    // equal angle, four corners each; none when the start is not below the end.
    static std::vector<SRingVertex> RingSegmentQuads(int inSegments, juce::Point<float> inCentre, float inFirstRadius,
                                                     float inSecondRadius, float inStartAngle, float inEndAngle);
    // Fills those quads, the first colour on the first radius and the second on the second.
    static void DrawRingSegment(int inSegments, juce::Point<float> inCentre, juce::Colour inFirstColour,
                                juce::Colour inSecondColour, float inFirstRadius, float inSecondRadius,
                                float inStartAngle, float inEndAngle);
    // Draws a texture as one quad over the area, in a projection of the area, with the shader
    // program in use; flipped swaps its rows, clear clears the colour buffer first.
    static void DrawTexture(unsigned int inTexture, const juce::Rectangle<int>& inArea, bool inFlipped, bool inClear);
    // Draws the source texture into the target texture (given the area's size) through the
    // framebuffer, with the shader program in use: the program makes the blur.
    static void BlurTexture(unsigned int inSource, unsigned int inTarget, unsigned int inFramebuffer,
                            const juce::Rectangle<int>& inArea, bool inFlipped, bool inClear);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
