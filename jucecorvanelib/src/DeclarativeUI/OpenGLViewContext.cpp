#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"

#include <juce_opengl/juce_opengl.h>

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

class GLClipTarget final : public OpenGLViewContext::IClipTarget
{
public:
    void EnableScissorTest() override { juce::gl::glEnable(juce::gl::GL_SCISSOR_TEST); }
    void SetScissor(const juce::Rectangle<int>& inPixels) override
    {
        juce::gl::glScissor(inPixels.getX(), inPixels.getY(), inPixels.getWidth(), inPixels.getHeight());
    }
    void SetViewport(const juce::Rectangle<int>& inPixels) override
    {
        juce::gl::glViewport(inPixels.getX(), inPixels.getY(), inPixels.getWidth(), inPixels.getHeight());
    }
};

} // namespace

OpenGLViewContext::OpenGLViewContext(const juce::Component* inOwner, std::unique_ptr<IClipTarget> inTarget)
    : mOwner(inOwner), mTarget(inTarget ? std::move(inTarget) : std::make_unique<GLClipTarget>())
{
}

OpenGLViewContext::~OpenGLViewContext() = default;

juce::Rectangle<int> OpenGLViewContext::ToPixels(const juce::Rectangle<int>& inArea, float inScale)
{
    const double scale = static_cast<double>(inScale);
    const int left = static_cast<int>(std::floor(inArea.getX() * scale));
    const int top = static_cast<int>(std::floor(inArea.getY() * scale));
    const int right = static_cast<int>(std::ceil(inArea.getRight() * scale));
    const int bottom = static_cast<int>(std::ceil(inArea.getBottom() * scale));
    return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
}

juce::Rectangle<int> OpenGLViewContext::GetCurrentScissor() const
{
    return mScissorStack.empty() ? juce::Rectangle<int>() : mScissorStack.back();
}

void OpenGLViewContext::PushClip(juce::Rectangle<int>& ioArea)
{
    ioArea = ToPixels(ioArea, mScale);
    const juce::Rectangle<int> scissor = mScissorStack.empty() ? ioArea : mScissorStack.back().getIntersection(ioArea);
    mViewportStack.push_back(ioArea);
    mScissorStack.push_back(scissor);
    Apply(scissor, ioArea);
}

void OpenGLViewContext::PopClip()
{
    if (!mViewportStack.empty())
        mViewportStack.pop_back();
    if (!mScissorStack.empty())
        mScissorStack.pop_back();
    if (mViewportStack.empty() || mScissorStack.empty())
    {
        const juce::Rectangle<int> whole =
            mOwner ? ToPixels(mOwner->getLocalBounds(), mScale) : juce::Rectangle<int>();
        Apply(whole, whole);
        return;
    }
    Apply(mScissorStack.back(), mViewportStack.back());
}

void OpenGLViewContext::Apply(const juce::Rectangle<int>& inScissor, const juce::Rectangle<int>& inViewport)
{
    mTarget->EnableScissorTest();
    mTarget->SetScissor(inScissor);
    mTarget->SetViewport(inViewport);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
