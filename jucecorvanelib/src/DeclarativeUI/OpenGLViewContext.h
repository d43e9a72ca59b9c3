#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace juce {
class OpenGLShaderProgram;
}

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

    // Process-wide switch: OpenGL contexts are made only while it is on.
    static void SetOpenGLAllowed(bool inAllowed);
    static bool IsOpenGLAllowed();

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

    // Values of 0 or below are ignored.
    void SetScale(float inScale)
    {
        if (inScale > 0.0f)
            mScale = inScale;
    }
    float GetScale() const { return mScale; }
    float GetScaledLineWidth() const { return mLineWidth * 3.4f * mScale; }
    // An empty name keeps the current one.
    void SetName(const std::string& inName)
    {
        if (!inName.empty())
            mName = inName;
    }
    const std::string& GetName() const { return mName; }

    // The owner's bounds in pixels at the context scale do not fit in the render image.
    bool IsImageTooSmall() const;
    // Without continuous repainting the image goes; otherwise it grows to the owner's pixels.
    void ResizeRenderImage();
    const juce::Image* GetRenderImage() const { return mImage.get(); }

    // Shader types of the table: none, horizontal and vertical blur, texture copy.
    enum EShader
    {
        kNoShader = 0,
        kBlurX = 1,
        kBlurY = 2,
        kTexture = 3,
        kShaderNone = 4
    };
    // Makes (on first use, for the current GL context) and uses a shader program; types above 3
    // do nothing; 0 uses no program. Needs a current GL context.
    void CreateShaderProgram(int inType);
    juce::OpenGLShaderProgram* GetShaderProgram() const;
    int GetCurrentShader() const { return mCurrentShader; }
    void ReleaseShaders();
    // The GLSL sources of a shader type (vertex, fragment).
    static std::pair<const char*, const char*> GetShaderSources(int inType);

    float mScale = 1.0f;
    bool mContinuousRepaint = false;
    float mLineWidth = 1.0f;

private:
    void Apply(const juce::Rectangle<int>& inScissor, const juce::Rectangle<int>& inViewport);

    const juce::Component* mOwner;
    std::unique_ptr<IClipTarget> mTarget;
    std::string mName;
    std::unique_ptr<juce::Image> mImage;
    int mCurrentShader = kShaderNone;
    std::array<std::unique_ptr<juce::OpenGLShaderProgram>, 4> mShaders;
    std::vector<juce::Rectangle<int>> mViewportStack;
    std::vector<juce::Rectangle<int>> mScissorStack;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
