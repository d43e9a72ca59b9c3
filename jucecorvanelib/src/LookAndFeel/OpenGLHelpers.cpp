/*
 * Draws ring segments and textured quads in immediate mode, and renders one texture into another
 * through a framebuffer. DrawRingSegment gets its corners from RingSegmentQuads, which makes no GL
 * call and so needs no context. BlurTexture sizes the target, attaches it and leaves the drawing
 * itself to DrawTexture. No shader program is chosen here: the one the caller has in use when the
 * call is made processes the pixels. Data passes between the steps through GL state, so the order
 * of the calls matters.
 */
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

void OpenGLHelpers::SetColour(juce::Colour inColour)
{
    juce::gl::glColor4f(inColour.getFloatRed(), inColour.getFloatGreen(), inColour.getFloatBlue(),
                        inColour.getFloatAlpha());
}

// Angles run from the positive x axis, with y growing by the sine. From 0 to 1 with 4 segments the
// step is 0.25, the quads start at 0, 0.25, 0.5 and 0.75, and 16 corners are returned.
std::vector<OpenGLHelpers::SRingVertex> OpenGLHelpers::RingSegmentQuads(int inSegments, juce::Point<float> inCentre,
                                                                        float inFirstRadius, float inSecondRadius,
                                                                        float inStartAngle, float inEndAngle)
{
    std::vector<SRingVertex> corners;
    // Written as a negated comparison so that a NaN angle also gives no quads.
    if (!(inStartAngle < inEndAngle) || inSegments < 1)
        return corners;
    const auto at = [&](float inRadius, float inAngle) {
        return inCentre + juce::Point<float>(inRadius * std::cos(inAngle), inRadius * std::sin(inAngle));
    };
    const float step = (inEndAngle - inStartAngle) / static_cast<float>(inSegments);
    corners.reserve(static_cast<std::size_t>(inSegments) * 4);
    for (int i = 0; i < inSegments; ++i)
    {
        // Computed from the index, not added up, so that rounding errors do not grow along the
        // ring. The last quad takes the end angle itself and closes exactly there.
        const float from = inStartAngle + step * static_cast<float>(i);
        const float to = i + 1 == inSegments ? inEndAngle : from + step;
        // The four corners go round the outline of the quad; GL_QUADS would draw a crossed shape
        // if the two radii alternated in the same order on both sides.
        corners.push_back({at(inFirstRadius, from), true});
        corners.push_back({at(inSecondRadius, from), false});
        corners.push_back({at(inSecondRadius, to), false});
        corners.push_back({at(inFirstRadius, to), true});
    }
    return corners;
}

void OpenGLHelpers::DrawRingSegment(int inSegments, juce::Point<float> inCentre, juce::Colour inFirstColour,
                                    juce::Colour inSecondColour, float inFirstRadius, float inSecondRadius,
                                    float inStartAngle, float inEndAngle)
{
    using namespace juce::gl;
    const std::vector<SRingVertex> corners =
        RingSegmentQuads(inSegments, inCentre, inFirstRadius, inSecondRadius, inStartAngle, inEndAngle);
    if (corners.empty())
        return;
    glBegin(GL_QUADS);
    for (const SRingVertex& corner : corners)
    {
        // The colour must be set before its vertex, which takes the current colour with it. With
        // smooth shading the fill then blends from one radius to the other.
        SetColour(corner.mOnFirstRadius ? inFirstColour : inSecondColour);
        glVertex2f(corner.mPosition.x, corner.mPosition.y);
    }
    glEnd();
}

void OpenGLHelpers::DrawTexture(unsigned int inTexture, const juce::Rectangle<int>& inArea, bool inFlipped,
                                bool inClear)
{
    using namespace juce::gl;
    if (inClear)
    {
        // Clears to transparent black. glClear ignores the viewport but obeys the scissor, so the
        // caller's scissor state decides how much is cleared.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    const auto left = static_cast<GLfloat>(inArea.getX());
    const auto right = static_cast<GLfloat>(inArea.getRight());
    const auto bottom = static_cast<GLfloat>(inArea.getY());
    const auto top = static_cast<GLfloat>(inArea.getBottom());
    glMatrixMode(GL_PROJECTION);
    // Both matrices are pushed here and popped at the end, so the caller's transforms survive the
    // call.
    glPushMatrix();
    glLoadIdentity();
    // The area's smallest y lies at the bottom of the viewport. The quad has the same bounds as
    // the projection, so it fills the viewport wherever the area lies.
    glOrtho(left, right, bottom, top, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, inTexture);
    // White leaves the texture's colours unchanged when they are multiplied by the current colour.
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Texture rows at the bottom and top edges: 0 and 1 normally, 1 and 0 when flipped.
    const GLfloat low = inFlipped ? 1.0f : 0.0f;
    const GLfloat high = inFlipped ? 0.0f : 1.0f;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, low);
    glVertex2f(left, bottom);
    glTexCoord2f(1.0f, low);
    glVertex2f(right, bottom);
    glTexCoord2f(1.0f, high);
    glVertex2f(right, top);
    glTexCoord2f(0.0f, high);
    glVertex2f(left, top);
    glEnd();
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_TEXTURE_2D);
    // The modelview matrix is still the current one here, so it is popped before the projection.
    // On return the matrix mode is GL_PROJECTION and no 2D texture is bound.
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
}

// Source and target must be different textures, since reading a texture while rendering into it is
// undefined. On return framebuffer 0 is bound and texture unit 0 is active.
void OpenGLHelpers::BlurTexture(unsigned int inSource, unsigned int inTarget, unsigned int inFramebuffer,
                                const juce::Rectangle<int>& inArea, bool inFlipped, bool inClear)
{
    using namespace juce::gl;
    glActiveTexture(GL_TEXTURE0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, inFramebuffer);
    glBindTexture(GL_TEXTURE_2D, inTarget);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A blur reading past an edge takes the edge, not the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Allocates storage without content on each call, so the target follows a changed area size.
    // Its old pixels are lost.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, inArea.getWidth(), inArea.getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, inTarget, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The scissor of the render pass is in view pixels; the target texture has its own.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The viewport starts at 0, 0 whatever the area's position. An area at 100, 50 of 200 x 80
    // gets a 200 x 80 viewport, and DrawTexture's projection of 100..300 by 50..130 fills it.
    glViewport(0, 0, inArea.getWidth(), inArea.getHeight());
    DrawTexture(inSource, inArea, inFlipped, inClear);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
