#pragma once

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
class EditorTooltipWindow;
namespace DeclarativeUI {

class BaseView;

// The same object under the name other parts of the framework give the view's OpenGL state.
using ViewCompRenderer = OpenGLViewContext;

// The root of a built GUI: owns the view's OpenGL state shared by its components, keeps its
// height above the bottom of the screen and renders through OpenGL when it sits in a base view
// and OpenGL is switched on (off unless OpenGLViewContext::SetOpenGLAllowed(true)). The slot "SetOpenGLRendering"
// (int) stops frame drawing with any value but 0.
class ViewComp : public SmartComponent, public juce::DragAndDropContainer, public juce::OpenGLRenderer
{
public:
    explicit ViewComp(const std::string& inName);
    ~ViewComp() override;

    void AttachToBaseView(BaseView* inBaseView);
    BaseView* GetBaseView() const { return mBaseView.getComponent(); }
    virtual void ResizeBaseView();

    void DrawHighlight(juce::Graphics&) override {}
    void InheritOpenGLContext() override;
    void OnResized() override;
    void PropagateToChildren() override;
    void OnResolutionSelected(const std::string& inName, const std::string& inPath) override;
    void SetSize(int inWidth, int inHeight) override;
    int GetHeightToScreenBottom() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override;
    void openGLContextClosing() override;

    // Kept while OpenGL is not allowed, applied to every context the view makes.
    void SetMultisampling(bool inOn);
    bool IsMultisamplingWanted() const { return mMultisampling; }
    void ReleaseOpenGLContext();

    const std::string& GetResolutionName() const { return mResolutionName; }
    EditorTooltipWindow& GetTooltipWindow() const { return *mTooltips; }
    juce::OpenGLContext* GetOpenGLContext() const { return mOpenGLContext.get(); }
    bool IsOpenGLRenderingEnabled() const { return mOpenGLRenderingEnabled; }
    int GetRequestedHeight() const { return mRequestedHeight; }
    // The major GL version the context reported, 0 before (or without) one.
    int GetOpenGLMajorVersion() const { return mOpenGLMajorVersion; }

private:
    // JUCE 7 has no frame-period setter: while a component asks for continuous repainting
    // this timer asks the context for a frame every 20 ms (50 frames per second).
    class FrameTimer : public juce::Timer
    {
    public:
        explicit FrameTimer(ViewComp& inOwner) : mOwner(inOwner) {}
        void timerCallback() override;

    private:
        ViewComp& mOwner;
    };

    void ApplyMultisampling();
    // Drops the context from the message thread (the render thread cannot detach it).
    void DropOpenGLContextLater();

    std::string mResolutionName;
    std::unique_ptr<juce::OpenGLContext> mOpenGLContext;
    bool mOpenGLRenderingEnabled = true;
    bool mMultisampling = false;
    // Cleared when the base view goes first.
    juce::Component::SafePointer<BaseView> mBaseView;
    bool mInResizeHook = false;
    int mRequestedHeight = 0;
    std::unique_ptr<OpenGLViewContext> mViewContext;
    std::atomic<int> mOpenGLMajorVersion{0};
    // The scale read on the message thread, for frames that cannot take its lock.
    std::atomic<float> mCachedDisplayScale{1.0f};
    FrameTimer mFrameTimer{*this};
    std::unique_ptr<EditorTooltipWindow> mTooltips;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
