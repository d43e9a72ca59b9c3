#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// The OpenGL state one view shares with its components: the rendering scale, the request for
// continuous repainting and the clip stacks of the render pass. The clip arithmetic is plain
// code; the GL calls go through a small seam, so that it can be checked without a context.
class OpenGLViewContext
{
public:
    // The GL calls the clip stacks make.
    class IClipTarget
    {
    public:
        virtual ~IClipTarget() = default;
        virtual void EnableScissorTest() = 0;
        virtual void SetScissor(const juce::Rectangle<int>& inPixels) = 0;
        virtual void SetViewport(const juce::Rectangle<int>& inPixels) = 0;
    };

    // The owner's size gives the clip of an empty stack; null target: the current GL context.
    explicit OpenGLViewContext(const juce::Component* inOwner, std::unique_ptr<IClipTarget> inTarget = nullptr);
    virtual ~OpenGLViewContext();

    // Converts the area in place to pixels at the context scale (left and top rounded down,
    // right and bottom up), pushes it on the viewport stack and its intersection with the
    // current scissor (or itself) on the scissor stack, and applies both.
    void PushClip(juce::Rectangle<int>& ioArea);
    // Pops both stacks and applies the new tops, or the owner's whole bounds when empty.
    void PopClip();

    // The area in pixels at a scale, left/top rounded down and right/bottom up.
    static juce::Rectangle<int> ToPixels(const juce::Rectangle<int>& inArea, float inScale);

    const std::vector<juce::Rectangle<int>>& GetViewportStack() const { return mViewportStack; }
    const std::vector<juce::Rectangle<int>>& GetScissorStack() const { return mScissorStack; }
    // The scissor on top, empty when none (an empty scissor means nothing is drawn).
    juce::Rectangle<int> GetCurrentScissor() const;

    // The view whose render pass uses the context; GL rectangles are flipped over its height.
    const juce::Component* GetOwner() const { return mOwner; }

    float mScale = 1.0f;
    bool mContinuousRepaint = false;

private:
    void Apply(const juce::Rectangle<int>& inScissor, const juce::Rectangle<int>& inViewport);

    const juce::Component* mOwner;
    std::unique_ptr<IClipTarget> mTarget;
    std::vector<juce::Rectangle<int>> mViewportStack;
    std::vector<juce::Rectangle<int>> mScissorStack;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
