// A GL smoke test: runs with an X server only (ctest label "needs-display"), with Mesa's
// software renderer (LIBGL_ALWAYS_SOFTWARE=1) under Xvfb.
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>

// JUCE's X11 GL context and Mesa's drivers keep allocations until the process ends, below
// frames the leak checker cannot unwind or name: no leak report for this one program (every
// headless test program still checks for leaks).
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    return 1;
}

namespace {

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::PumpMessages;

// Draws its subtree through a real GL context and counts the frames.
class GLView : public SmartComponent, public juce::OpenGLRenderer
{
public:
    GLView() : SmartComponent("view"), mContext(this) {}

    void newOpenGLContextCreated() override { NewOpenGLContextCreated(); }
    void renderOpenGL() override
    {
        juce::OpenGLHelpers::clear(juce::Colours::black);
        juce::Rectangle<int> area(0, 0, getWidth(), getHeight());
        mContext.PushClip(area);
        RenderOpenGLTree(nullptr);
        mContext.PopClip();
        mGlError = mGlError || juce::gl::glGetError() != juce::gl::GL_NO_ERROR;
        ++mFrames;
    }
    void openGLContextClosing() override { OpenGLContextClosing(); }

    OpenGLViewContext mContext;
    std::atomic<int> mFrames{0};
    std::atomic<bool> mGlError{false};
};

TEST(OpenGLSmoke, RendersTheComponentTreeThroughAContext)
{
    GLView view;
    view.SetRenderContext(&view.mContext);
    auto* child = new SmartComponent("child");
    child->setBounds(10, 10, 20, 20);
    child->juce::Component::setVisible(true);
    child->SetContinuousRepaint(true);
    view.AddSmartChild(child);
    child->InheritOpenGLContext();

    juce::OpenGLContext gl;
    gl.setRenderer(&view);
    gl.setContinuousRepainting(true);
    view.setBounds(0, 0, 64, 48);
    view.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    view.setVisible(true);
    gl.attachTo(view);
    EXPECT_TRUE(PumpMessages(10000, [&] { return view.mFrames.load() >= 3; })) << "no GL frames";
    gl.detach();
    view.removeFromDesktop();
    EXPECT_FALSE(view.mGlError.load());
    EXPECT_TRUE(view.mContext.GetViewportStack().empty());
}

} // namespace
