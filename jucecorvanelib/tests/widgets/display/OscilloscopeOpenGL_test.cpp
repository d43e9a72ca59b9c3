// The OpenGL oscilloscope rendered by a real context: runs with an X server only (ctest label
// "needs-display"), with Mesa's software renderer under Xvfb.
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>

// JUCE's X11 GL context and Mesa keep allocations until the process ends, below frames the leak
// checker cannot name: no leak report for this one program.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    return 1;
}

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::OpenGLViewContext;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PumpMessages;

// A view that renders its tree and reads back the middle pixel of its scope and one near its top.
class ScopeView : public SmartComponent, public juce::OpenGLRenderer
{
public:
    ScopeView() : SmartComponent("view"), mContext(this) {}

    void newOpenGLContextCreated() override { NewOpenGLContextCreated(); }
    void renderOpenGL() override
    {
        using namespace juce::gl;
        juce::OpenGLHelpers::clear(juce::Colours::black);
        juce::Rectangle<int> area(0, 0, getWidth(), getHeight());
        mContext.PushClip(area);
        RenderOpenGLTree(nullptr);
        mContext.PopClip();
        glViewport(0, 0, getWidth(), getHeight());
        glDisable(GL_SCISSOR_TEST);
        mCentreGreen = ReadGreen(getWidth() / 2, getHeight() / 2);
        mTopGreen = ReadGreen(getWidth() / 2, 2);
        ++mFrames;
    }
    void openGLContextClosing() override { OpenGLContextClosing(); }

    OpenGLViewContext mContext;
    std::atomic<int> mFrames{0};
    std::atomic<int> mCentreGreen{-1};
    std::atomic<int> mTopGreen{-1};

private:
    int ReadGreen(int inX, int inY) const
    {
        juce::uint8 pixel[4] = {};
        // GL rows run bottom-up.
        juce::gl::glReadPixels(inX, getHeight() - 1 - inY, 1, 1, juce::gl::GL_RGBA, juce::gl::GL_UNSIGNED_BYTE, pixel);
        return pixel[1];
    }
};

TEST(OscilloscopeOpenGL, AFrameShowsTheTraceOnTheCentreLine)
{
    MinimalShared shared;
    shared.AddParameter(1, "Buffer").mIsData = true;
    shared.AddParameter(2, "Frequencies").mIsData = true;
    ScopeView view;
    view.SetRenderContext(&view.mContext);
    view.setBounds(0, 0, 200, 100);
    auto* scope = new OpenGLOscilloscope("scope", &shared.mTable, {1, 2});
    scope->setBounds(0, 0, 200, 100);
    view.AddSmartChild(scope); // owned by the view
    scope->setVisible(true);
    scope->InheritOpenGLContext();

    juce::OpenGLContext gl;
    gl.setRenderer(&view);
    gl.setContinuousRepainting(true);
    view.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    view.setVisible(true);
    gl.attachTo(view);
    EXPECT_TRUE(PumpMessages(10000, [&] { return view.mFrames.load() >= 5; })) << "no GL frames";
    EXPECT_GT(view.mCentreGreen.load(), 200) << "the trace, opaque on the centre line";
    EXPECT_LT(view.mTopGreen.load(), 30) << "nothing near the top";
    gl.detach();
    view.removeFromDesktop();
}

} // namespace
