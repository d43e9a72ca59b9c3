#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"

#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

OpenGLRenderedSmartComponent::OpenGLRenderedSmartComponent(const std::string& inName) : SmartComponent(inName)
{
    SetContinuousRepaint(true);
}

OpenGLRenderedSmartComponent::~OpenGLRenderedSmartComponent()
{
    cancelPendingUpdate();
}

OpenGLRenderedSmartComponent* OpenGLRenderedSmartComponent::Create(const std::string& inName)
{
    return new OpenGLRenderedSmartComponent(inName);
}

void OpenGLRenderedSmartComponent::RenderOpenGL()
{
    // Only the view's pass calls this, with its context current.
    if (!mCachedImage || !juce::OpenGLContext::getCurrentContext())
        return;
    // The image is painted from the component tree, which belongs to the message thread: it is
    // painted there (handleAsyncUpdate) and only handed over here for the upload.
    triggerAsyncUpdate();
    juce::Image image;
    {
        const std::lock_guard<std::mutex> lock(mHandOverMutex);
        if (mHandOver.isValid())
            image = std::exchange(mHandOver, juce::Image());
    }
    if (image.isValid())
    {
        mTexture.loadImage(image);
        mTextureSize = {image.getWidth(), image.getHeight()};
        ++mUploads;
    }
    if (mTexture.getTextureID() == 0)
        return;
    // The view's texture program samples unit 0; without a view renderer the fixed pipeline
    // draws the texture.
    DeclarativeUI::OpenGLViewContext* renderer = GetRenderContext();
    if (renderer)
    {
        renderer->CreateShaderProgram(DeclarativeUI::OpenGLViewContext::kTexture);
        if (juce::OpenGLShaderProgram* program = renderer->GetShaderProgram())
            program->setUniform("texture0", 0);
    }
    DrawTexture();
    if (renderer)
        renderer->CreateShaderProgram(DeclarativeUI::OpenGLViewContext::kNoShader);
}

void OpenGLRenderedSmartComponent::handleAsyncUpdate()
{
    widgetlog::Guarded(getName().toStdString(), "handleAsyncUpdate", [&] {
        if (!mCachedImage)
            return;
        const bool changed = mCachedImage->RefreshImage();
        const juce::Image& image = mCachedImage->GetImage();
        if (image.isNull() || (!changed && mUploads > 0))
            return;
        const std::lock_guard<std::mutex> lock(mHandOverMutex);
        mHandOver = image.createCopy();
    });
}

void OpenGLRenderedSmartComponent::DrawTexture()
{
    using namespace juce::gl;
    // The pass has set the viewport to the component and reset the projection: the quad spans
    // the viewport, untinted. The texture holds the image flipped, aligned to its top rows.
    const float usedWidth = static_cast<float>(mTextureSize.x) / static_cast<float>(mTexture.getWidth());
    const float usedHeight = static_cast<float>(mTextureSize.y) / static_cast<float>(mTexture.getHeight());
    glEnable(GL_TEXTURE_2D);
    mTexture.bind();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 1.0f - usedHeight);
    glVertex2f(-1.0f, -1.0f);
    glTexCoord2f(usedWidth, 1.0f - usedHeight);
    glVertex2f(1.0f, -1.0f);
    glTexCoord2f(usedWidth, 1.0f);
    glVertex2f(1.0f, 1.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(-1.0f, 1.0f);
    glEnd();
    mTexture.unbind();
    glDisable(GL_TEXTURE_2D);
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
    {
        const std::lock_guard<std::mutex> lock(mHandOverMutex);
        mHandOver = juce::Image();
    }
    mUploads = 0;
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
