// GL smoke test of the overlay texture, drawn through the view's texture program: runs with an
// X server only (ctest label "needs-display"), with Mesa's software renderer
// (LIBGL_ALWAYS_SOFTWARE=1) under Xvfb.
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/widgets/ATopLevelComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"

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
using testsupport::gui::PumpMessages;

// A view that renders its tree through a real context and reads one pixel back.
class GLView : public SmartComponent, public juce::OpenGLRenderer
{
public:
    GLView() : SmartComponent("view"), mContext(this) {}

    void newOpenGLContextCreated() override { NewOpenGLContextCreated(); }
    void renderOpenGL() override
    {
        using namespace juce::gl;
        juce::OpenGLHelpers::clear(juce::Colours::black);
        // A texture environment the fixed pipeline would apply, turning the red overlay green;
        // the view's texture program ignores it.
        const GLfloat green[] = {0.0f, 1.0f, 0.0f, 1.0f};
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, green);
        juce::Rectangle<int> area(0, 0, getWidth(), getHeight());
        mContext.PushClip(area);
        RenderOpenGLTree(nullptr);
        mContext.PopClip();
        mShaderAfterPass = mContext.GetCurrentShader();
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        mProgramAfterPass = program;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glViewport(0, 0, getWidth(), getHeight());
        glDisable(GL_SCISSOR_TEST);
        juce::uint8 pixel[4] = {};
        // The middle of the overlay, in GL's bottom-up rows.
        glReadPixels(mProbe.x, getHeight() - 1 - mProbe.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        mRed = pixel[0];
        mGreen = pixel[1];
        ++mFrames;
    }
    void openGLContextClosing() override
    {
        OpenGLContextClosing();
        mContext.ReleaseShaders();
    }

    OpenGLViewContext mContext;
    juce::Point<int> mProbe;
    std::atomic<int> mShaderAfterPass{-1};
    std::atomic<int> mProgramAfterPass{-1};
    std::atomic<int> mFrames{0};
    std::atomic<int> mRed{0};
    std::atomic<int> mGreen{0};
};

TEST(WidgetsOpenGL, TheOverlayIsDrawnAsItsTexture)
{
    GLView view;
    view.SetRenderContext(&view.mContext);
    view.setBounds(0, 0, 96, 64);
    auto* overlay = new ATopLevelComponent("pop", false, false, false, false);
    overlay->setBounds(0, 0, 32, 16);
    overlay->SetBackgroundColour(juce::Colours::red);
    view.AddSmartChild(overlay);
    overlay->UpdateAfterChildrenLoading();
    overlay->InheritOpenGLContext();
    overlay->OpenComponent({}); // centred: (32, 24) to (64, 40)
    view.mProbe = {48, 32};

    juce::OpenGLContext gl;
    gl.setRenderer(&view);
    gl.setContinuousRepainting(true);
    view.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    view.setVisible(true);
    gl.attachTo(view);
    EXPECT_TRUE(PumpMessages(10000, [&] { return view.mFrames.load() >= 5; })) << "no GL frames";
    EXPECT_GE(overlay->GetUploadCount(), 1);
    const int uploads = overlay->GetUploadCount();
    EXPECT_TRUE(PumpMessages(2000, [&] { return view.mFrames.load() >= 10; }));
    EXPECT_EQ(overlay->GetUploadCount(), uploads); // nothing changed: no new upload
    EXPECT_GT(view.mRed.load(), 200);
    EXPECT_LT(view.mGreen.load(), 50);
    // The texture program is given back after the overlay.
    EXPECT_EQ(view.mShaderAfterPass.load(), OpenGLViewContext::kNoShader);
    EXPECT_EQ(view.mProgramAfterPass.load(), 0);
    gl.detach();
    view.removeFromDesktop();
}

} // namespace
