#include "jucecorvanelib/src/widgets/OpenGLRenderedSmartComponent.h"

#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"

namespace Corvane {
namespace JuceCorvaneLib {

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& inName) : SmartComponent(inName)
{
    SetContinuousRepaint(true);
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent() = default;

OpenGLRenderedSmartComponent* OpenGLRenderedSmartComponent::Create(const std::string& inName)
{
    return new OpenGLRenderedSmartComponent(inName);
}

void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    if (!mCachedImage)
        return;
    // The image is painted from the component tree, which the message thread changes: paint
    // it under the message manager's lock. Giving up when the render thread is told to stop
    // keeps a closing editor from waiting on us.
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    if (!lock.lockWasGained())
        return;
    const bool changed = mCachedImage->RefreshImage();
    const juce::Image& image = mCachedImage->GetImage();
    if (image.isNull())
        return;
    if (changed || mTexture.getTextureID() == 0)
    {
        mTexture.loadImage(image);
        ++mUploads;
    }
    auto* context = juce::OpenGLContext::getCurrentContext();
    if (!context)
        return;
    // Untinted, over the component's whole area, without clearing.
    std::unique_ptr<juce::LowLevelGraphicsContext> glContext(
        juce::createOpenGLGraphicsContext(*context, getWidth(), getHeight()));
    if (!glContext)
        return;
    juce::Graphics graphics(*glContext);
    graphics.setColour(juce::Colours::white);
    graphics.drawImage(image, getLocalBounds().toFloat());
}

void OpenGLRenderedSmartComponent::NewOpenGLContextCreated()
{
    SmartComponent::NewOpenGLContextCreated();
    mCachedImage = new ACachedComponentImage(this);
    setCachedComponentImage(mCachedImage);
}

void OpenGLRenderedSmartComponent::OpenGLContextClosing()
{
    mCachedImage = nullptr;
    setCachedComponentImage(nullptr);
    if (juce::OpenGLContext::getCurrentContext())
        mTexture.release();
    SmartComponent::OpenGLContextClosing();
}

void OpenGLRenderedSmartComponent::OnResized()
{
    SmartComponent::OnResized();
    if (mCachedImage)
        mCachedImage->invalidateAll();
}

BaseViewOpenGLAdapter::BaseViewOpenGLAdapter(const std::string& inName) : SmartComponent(inName)
{
    SetContinuousRepaint(true);
}

void BaseViewOpenGLAdapter::RenderOpenGL()
{
    if (!mContextCreated)
        NewOpenGLContextCreated();
}

void BaseViewOpenGLAdapter::NewOpenGLContextCreated()
{
    mContextCreated = true;
    SmartComponent::NewOpenGLContextCreated();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
