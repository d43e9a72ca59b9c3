#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <mutex>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class ACachedComponentImage;

// A smart component that an OpenGL view draws as one texture of its cached image. Without a
// context (the default) it paints as an ordinary component. The image is painted on the message
// thread and handed to the render thread for the upload.
class OpenGLRenderedSmartComponent : public DeclarativeUI::SmartComponent, private juce::AsyncUpdater
{
public:
    explicit OpenGLRenderedSmartComponent(const std::string& inName);
    ~OpenGLRenderedSmartComponent() override;

    // "opengl-smartcomponent": reads no attribute of its own.
    static OpenGLRenderedSmartComponent* Create(const std::string& inName);

    void RenderOpenGL() override;
    void NewOpenGLContextCreated() override;
    void OpenGLContextClosing() override;
    void RegisterContinuousRepaint() override {}
    void OnResized() override;
    bool NeedsContinuousRepaint() const override { return false; }

    ACachedComponentImage* GetCachedImage() const { return mCachedImage; }
    // Texture id of the last upload (0 = none); uploads counted for tests and diagnostics.
    unsigned int GetTextureId() const { return mTexture.getTextureID(); }
    int GetUploadCount() const { return mUploads.load(); }

private:
    void handleAsyncUpdate() override;
    void DrawTexture();

    ACachedComponentImage* mCachedImage = nullptr; // owned by the JUCE component
    juce::OpenGLTexture mTexture;
    juce::Point<int> mTextureSize;
    std::atomic<int> mUploads{0};
    // The painted image waiting for the render thread (guarded: the two threads meet here only).
    std::mutex mHandOverMutex;
    juce::Image mHandOver;
};

// The root of a slot's view: passes the context's creation down at its first render.
class BaseViewOpenGLAdapter : public DeclarativeUI::SmartComponent
{
public:
    explicit BaseViewOpenGLAdapter(const std::string& inName);

    void RenderOpenGL() override;
    void NewOpenGLContextCreated() override;
    bool IsContextCreated() const { return mContextCreated; }

private:
    bool mContextCreated = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
