/*
 * Runs the root component of a GUI and draws its component tree through an OpenGL context attached
 * to the base view. InheritOpenGLContext makes and attaches that context and starts the frame
 * timer; JUCE then calls newOpenGLContextCreated, renderOpenGL and openGLContextClosing. The view
 * context is shared with the children, so it is made first and destroyed after them and after the
 * OpenGL context. Size changes run both ways: the view sets the size of the base view, and the
 * screen limits the height of the view.
 */
#include "jucecorvanelib/src/builder/ViewComp.h"

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/builder/BaseView.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"

#include <algorithm>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

float DisplayScaleAtCentreOf(const juce::Component& inComponent)
{
    // The scale is that of the display under the middle of the component, so a view across two
    // displays takes one value. With a left edge at 100 and a width of 800, the point tested is at
    // x = 500.
    const juce::Rectangle<int> bounds = inComponent.getScreenBounds();
    const juce::Point<int> centre(bounds.getX() + bounds.getWidth() / 2, bounds.getY() + bounds.getHeight() / 2);
    return DisplayInfo::GetDisplayAt(centre).mScale;
}

// Runs code called from JUCE callbacks and turns an exception into a log entry, so that it does
// not travel on into JUCE's own threads and timers.
template <typename Call>
void GuardedCall(const char* inWhat, Call&& inCall)
{
    try
    {
        inCall();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "ViewComp ", inWhat, ": ", inError.what());
    }
    catch (...)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "ViewComp ", inWhat, ": unknown exception");
    }
}

} // namespace

ViewComp::ViewComp(const std::string& inName) : SmartComponent(inName)
{
    // "SetOpenGLRendering": 0 draws frames, anything else stops them (the description's convention).
    RegisterSlot<void(int)>("SetOpenGLRendering", [this](int inValue) { mOpenGLRenderingEnabled = inValue == 0; });
    mViewContext = std::make_unique<OpenGLViewContext>(this);
    SetRenderContext(mViewContext.get());
    SetBackgroundColour(juce::Colour(0xEE2A2A2Au));
    setOpaque(true);
    mTooltips = std::make_unique<EditorTooltipWindow>(*this);
}

ViewComp::~ViewComp()
{
    // The context is detached while the view is still whole, because renderOpenGL and
    // openGLContextClosing both use mViewContext.
    mFrameTimer.stopTimer();
    ReleaseOpenGLContext();
    // The children point at the view context: they go before it.
    ClearChildRecords();
    SetRenderContext(nullptr);
    mViewContext.reset();
}

// Places the view directly under the toolbar. With a toolbar of 30 and a view of 800 x 600, the
// view sits at y = 30 and the base view becomes 800 x 630. Null only clears the stored pointer.
void ViewComp::AttachToBaseView(BaseView* inBaseView)
{
    mBaseView = inBaseView;
    if (!inBaseView)
        return;
    inBaseView->addAndMakeVisible(this);
    setVisible(true);
    setTopLeftPosition(0, inBaseView->GetToolbarHeight());
    ResizeBaseView();
}

void ViewComp::ResizeBaseView()
{
    if (BaseView* base = mBaseView.getComponent())
        base->setSize(getWidth(), getHeight() + base->GetToolbarHeight());
}

void ViewComp::SetSize(int inWidth, int inHeight)
{
    // Stored before the limit is applied, so GetRequestedHeight still gives the full height when
    // the screen is too low for it.
    mRequestedHeight = inHeight;
    SmartComponent::SetSize(inWidth, std::min(inHeight, GetHeightToScreenBottom()));
}

int ViewComp::GetHeightToScreenBottom()
{
    // getY() is the position in the parent, so the toolbar above the view is subtracted too. For a
    // user area 1040 high, a margin of 40 and y = 30, 970 is left.
    const DisplayInfo::SDisplay display = DisplayInfo::GetDisplayAt(getScreenPosition());
    return display.mUserArea.getHeight() - DisplayInfo::kScreenBottomMargin - getY();
}

void ViewComp::OnResized()
{
    SmartComponent::OnResized();
    // Resizing the base view may lead back here; the flag keeps that nested call from resizing the
    // base view again.
    if (!mInResizeHook)
    {
        mInResizeHook = true;
        ResizeBaseView();
        mInResizeHook = false;
    }
    if (mViewContext)
        mViewContext->ResizeRenderImage();
}

void ViewComp::PropagateToChildren()
{
    SmartComponent::PropagateToChildren();
    if (mViewContext && getWidth() >= 1 && getHeight() >= 1)
    {
        const float scale = DisplayScaleAtCentreOf(*this);
        // A scale of zero or less is ignored and the former one stays in use.
        if (scale > 0.0f)
        {
            mViewContext->SetScale(scale);
            mCachedDisplayScale = scale;
        }
        mViewContext->ResizeRenderImage();
    }
}

void ViewComp::OnResolutionSelected(const std::string& inName, const std::string&)
{
    mResolutionName = inName;
}

void ViewComp::InheritOpenGLContext()
{
    BaseView* base = mBaseView.getComponent();
    if (!base || !OpenGLViewContext::IsOpenGLAllowed())
        return;
    // An earlier context is detached first, so a second call replaces it.
    ReleaseOpenGLContext();
    mOpenGLContext = std::make_unique<juce::OpenGLContext>();
    mOpenGLContext->setContinuousRepainting(false);
    mOpenGLContext->setImageCacheSize(30u * 1024u * 1024u);
    mOpenGLContext->setRenderer(this);
    // Renderer and pixel format have to be in place before attachTo, as JUCE uses them to create
    // the native context.
    ApplyMultisampling();
    // The version is checked in newOpenGLContextCreated: JUCE makes the native context later,
    // on its own thread.
    mOpenGLContext->attachTo(*base);
    mFrameTimer.startTimer(20);
}

void ViewComp::newOpenGLContextCreated()
{
    GuardedCall("newOpenGLContextCreated", [&] {
        const auto* version = reinterpret_cast<const char*>(juce::gl::glGetString(juce::gl::GL_VERSION));
        // The text has to start with a digit: "4.6.0" gives '4' - '0' = 4. No text, or one that
        // starts with a letter, makes the view drop the context.
        if (version == nullptr || version[0] < '0' || version[0] > '9')
        {
            CLog::getInstance()->buildLog("gui", kLogWarning, "glGetString returned nullptr");
            DropOpenGLContextLater();
            return;
        }
        const int major = version[0] - '0';
        // Stored before the test: renderOpenGL skips frames below version 2 while the queued
        // release is still waiting.
        mOpenGLMajorVersion = major;
        CLog::getInstance()->buildLog("gui", kLogWarning, "Found OpenGl version : ", major);
        if (major < 2)
        {
            DropOpenGLContextLater();
            return;
        }
        SmartComponent::NewOpenGLContextCreated();
    });
}

void ViewComp::renderOpenGL()
{
    GuardedCall("renderOpenGL", [&] {
        if (!mOpenGLRenderingEnabled || !mViewContext || mOpenGLMajorVersion < 2)
            return;
        // The frame reads the component tree: hold the message thread, or skip the frame. JUCE
        // renders from a thread-pool job; waiting on the job's exit signal lets the message thread
        // detach the context while a frame waits here.
        juce::ThreadPoolJob* job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
        const std::unique_ptr<juce::MessageManagerLock> lock =
            job ? std::make_unique<juce::MessageManagerLock>(job)
                : std::make_unique<juce::MessageManagerLock>(juce::Thread::getCurrentThread());
        // The lock is not gained when the waiting thread or job is told to stop. Once gained, it
        // is held until the end of the frame.
        if (!lock->lockWasGained() || !isVisible())
            return;
        // Read for each frame, so a move to a display with another scale is taken up without a
        // resize.
        const float scale = DisplayScaleAtCentreOf(*this);
        if (scale > 0.0f && scale != mViewContext->GetScale())
            mViewContext->SetScale(scale);
        juce::gl::glClear(juce::gl::GL_DEPTH_BUFFER_BIT);
        juce::Rectangle<int> area = getLocalBounds();
        mViewContext->PushClip(area);
        const juce::Point<int> origin(0, 0);
        RenderOpenGLTree(&origin);
        mViewContext->PopClip();
    });
}

// JUCE calls this while the context is still active, which releasing GL objects such as shaders
// needs.
void ViewComp::openGLContextClosing()
{
    GuardedCall("openGLContextClosing", [&] {
        SmartComponent::OpenGLContextClosing();
        if (mViewContext)
            mViewContext->ReleaseShaders();
    });
}

void ViewComp::SetMultisampling(bool inOn)
{
    mMultisampling = inOn;
    ApplyMultisampling();
}

void ViewComp::ApplyMultisampling()
{
    if (!mOpenGLContext)
        return;
    mOpenGLContext->setMultisamplingEnabled(mMultisampling);
    if (mMultisampling)
    {
        // Eight bits per colour channel and for alpha, a 16-bit depth buffer, no stencil buffer,
        // and four samples per pixel.
        juce::OpenGLPixelFormat format(8, 8, 16, 0);
        format.multisamplingLevel = 4;
        mOpenGLContext->setPixelFormat(format);
    }
}

void ViewComp::ReleaseOpenGLContext()
{
    // The timer stops first, so it asks for no more frames. Without a context that is all that
    // happens, so repeated calls do no harm.
    mFrameTimer.stopTimer();
    if (!mOpenGLContext)
        return;
    mOpenGLContext->detach();
    mOpenGLContext.reset();
    // Back to 0, so the next context draws nothing until its own version has been read.
    mOpenGLMajorVersion = 0;
}

void ViewComp::DropOpenGLContextLater()
{
    // The view may be deleted before the queued call runs; the safe pointer is then null and the
    // call does nothing.
    juce::Component::SafePointer<ViewComp> self(this);
    juce::MessageManager::callAsync([self] {
        if (self != nullptr)
            self->ReleaseOpenGLContext();
    });
}

void ViewComp::FrameTimer::timerCallback()
{
    GuardedCall("frame timer", [&] {
        if (mOwner.mOpenGLContext && mOwner.mViewContext && mOwner.mViewContext->mContinuousRepaint)
            mOwner.mOpenGLContext->triggerRepaint();
    });
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
