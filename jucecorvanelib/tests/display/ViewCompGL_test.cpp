// The root view on a real display (ctest label "needs-display"): its OpenGL context in a base
// view with Mesa's software renderer under Xvfb, and the screen choice of the resolutions.
#include "jucecorvanelib/src/builder/BaseView.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/builder/ViewComp.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

// JUCE's X11 GL context and Mesa's drivers keep allocations until the process ends, below
// frames the leak checker cannot unwind or name: no leak report for this one program.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    return 1;
}

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::PumpMessages;

// Compiles the three shader programs in its frames.
class ShaderView : public ViewComp
{
public:
    ShaderView() : ViewComp("view") {}

    void renderOpenGL() override
    {
        ViewComp::renderOpenGL();
        OpenGLViewContext* context = GetRenderContext();
        if (!context)
            return;
        bool linked = true;
        for (int type : {OpenGLViewContext::kBlurX, OpenGLViewContext::kBlurY, OpenGLViewContext::kTexture})
        {
            context->CreateShaderProgram(type);
            const bool ok = context->GetShaderProgram() != nullptr &&
                            context->GetShaderProgram()->getLastError().isEmpty();
            if (!ok && context->GetShaderProgram())
            {
                const juce::ScopedLock lock(mErrorLock);
                mError = context->GetShaderProgram()->getLastError().toStdString();
            }
            linked = linked && ok;
        }
        context->CreateShaderProgram(OpenGLViewContext::kNoShader);
        mShadersLinked = linked;
        ++mFrames;
    }

    std::string Error()
    {
        const juce::ScopedLock lock(mErrorLock);
        return mError;
    }

    std::atomic<int> mFrames{0};
    std::atomic<bool> mShadersLinked{false};
    juce::CriticalSection mErrorLock;
    std::string mError;
};

TEST(ViewCompGL, TakesAContextInItsBaseViewAndCompilesTheShaders)
{
    testsupport::gui::ResetFrameworkState();
    OpenGLViewContext::SetOpenGLAllowed(true);
    {
        ShaderView view;
        BaseView base(nullptr, &view);
        view.setSize(64, 48);
        view.AttachToBaseView(&base);
        base.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        base.setVisible(true);
        view.InheritOpenGLContext();
        ASSERT_NE(view.GetOpenGLContext(), nullptr);
        view.GetRenderContext()->mContinuousRepaint = true;
        EXPECT_TRUE(PumpMessages(15000, [&] { return view.mFrames.load() >= 2; })) << "no GL frames";
        EXPECT_GE(view.GetOpenGLMajorVersion(), 2);
        EXPECT_TRUE(view.mShadersLinked.load()) << view.Error();
        // "SetOpenGLRendering" 1 stops the drawing, the context stays.
        view.CallSlot<void(int)>("SetOpenGLRendering", 1);
        view.ReleaseOpenGLContext();
        EXPECT_EQ(view.GetOpenGLContext(), nullptr);
        base.removeFromDesktop();
        base.removeChildComponent(&view);
    }
    OpenGLViewContext::SetOpenGLAllowed(false);
}

// Reads the sample count of its context in each frame.
class SampleCountingView : public ViewComp
{
public:
    SampleCountingView() : ViewComp("view") {}

    void renderOpenGL() override
    {
        ViewComp::renderOpenGL();
        GLint samples = 0;
        juce::gl::glGetIntegerv(juce::gl::GL_SAMPLES, &samples);
        mSamples = samples;
        ++mFrames;
    }

    std::atomic<int> mFrames{0};
    std::atomic<int> mSamples{-1};
};

// Multisampling asked for before the view takes its context (the "Anti-aliasing" choice): the
// context has sample buffers and frames are still drawn.
TEST(ViewCompGL, AMultisampledContextStillDrawsFrames)
{
    testsupport::gui::ResetFrameworkState();
    OpenGLViewContext::SetOpenGLAllowed(true);
    {
        SampleCountingView view;
        BaseView base(nullptr, &view);
        view.setSize(64, 48);
        view.AttachToBaseView(&base);
        base.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        base.setVisible(true);
        view.SetMultisampling(true);
        view.InheritOpenGLContext();
        ASSERT_NE(view.GetOpenGLContext(), nullptr);
        view.GetRenderContext()->mContinuousRepaint = true;
        EXPECT_TRUE(PumpMessages(15000, [&] { return view.mFrames.load() >= 2; })) << "no GL frames";
        EXPECT_GT(view.mSamples.load(), 0) << "no sample buffers";
        view.ReleaseOpenGLContext();
        base.removeFromDesktop();
        base.removeChildComponent(&view);
    }
    OpenGLViewContext::SetOpenGLAllowed(false);
}

TEST(ViewCompGL, TheScreenChoiceReadsTheRealDisplay)
{
    testsupport::gui::ResetFrameworkState();
    testsupport::TempDir dir;
    Corvane::Resources::getInstance()->AddNewResourcesPath(dir.Path());
    const DisplayInfo::SDisplay display = DisplayInfo::GetDisplayAt({0, 0});
    ASSERT_LT(display.mUserArea.getWidth(), DisplayInfo::kUnlimited) << "a real display is expected";

    SmartComponent view("View");
    view.setSize(10, 10);
    BasicUIBuilder builder(&view, 0);
    const std::string path = dir / "gui/Main_gui.xml";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The middle one fits any display; the last one none.
    std::ofstream(path, std::ios::binary) << "<rootnode><resolutions><r name='50%' w='10' h='10'/>"
                                             "<r name='75%' w='20' h='20'/><r name='100%' w='1000000' h='1000000'/>"
                                             "</resolutions><components x='0' y='0' w='10' h='10'/></rootnode>";
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();
    builder.SetResolutionForMainDisplay();
    EXPECT_EQ(builder.GetCurrentResolution(), "75%");
    EXPECT_EQ(view.getWidth(), 20);
}

} // namespace
