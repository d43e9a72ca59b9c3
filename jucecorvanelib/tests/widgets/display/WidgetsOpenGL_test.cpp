// GL smoke tests of the overlay texture, drawn through the view's texture program, of the
// blurable container's blurred snapshot and of the OpenGL knob's face: run with an X server only (ctest label "needs-display"), with Mesa's software renderer
// (LIBGL_ALWAYS_SOFTWARE=1) under Xvfb.
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/widgets/general/ATopLevelComponent.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/controls/OpenGLSlider.h"
#include "jucecorvanelib/tests/widgets/ColourPatch.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <juce_opengl/juce_opengl.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <vector>

// JUCE's X11 GL context and Mesa keep allocations until the process ends, below frames the leak
// checker cannot name: no leak report for this one program.
extern "C" __attribute__((visibility("default"))) int __lsan_is_turned_off()
{
    // LeakSanitizer calls this hook and skips its leak check when the result is nonzero; the other
    // sanitizer checks go on.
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
        // Push and pop have to balance within the frame, because the same context object serves
        // the next frame too.
        mContext.PushClip(area);
        RenderOpenGLTree(nullptr);
        mContext.PopClip();
        // Both states are read straight after the tree pass, before the code below touches GL
        // again, so they show what the widgets themselves left behind.
        mShaderAfterPass = mContext.GetCurrentShader();
        GLint program = -1;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        mProgramAfterPass = program;
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glViewport(0, 0, getWidth(), getHeight());
        // GL state lasts from frame to frame, and glClear honours the scissor box: a test left
        // enabled could confine a later clear to part of the view.
        glDisable(GL_SCISSOR_TEST);
        juce::uint8 pixel[4] = {};
        // The middle of the overlay, in GL's bottom-up rows.
        glReadPixels(mProbe.x, getHeight() - 1 - mProbe.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // For the probe (48, 32) in a view 64 high, the row read is 64 - 1 - 32 = 31 counted from
        // the bottom.
        mRed = pixel[0];
        mGreen = pixel[1];
        {
            // The GL thread fills the frame here while a test may be reading it through PixelAt on
            // its own thread.
            const std::lock_guard<std::mutex> lock(mFrameMutex);
            // Four bytes a pixel, 96 x 64 x 4 = 24576 for the larger views. RGBA rows are
            // multiples of four bytes, so GL's default row alignment adds no padding.
            mFrame.resize(static_cast<std::size_t>(getWidth() * getHeight() * 4));
            glReadPixels(0, 0, getWidth(), getHeight(), GL_RGBA, GL_UNSIGNED_BYTE, mFrame.data());
        }
        // Counted last, so a test that sees the new number also finds this frame's pixels and
        // shader state stored.
        ++mFrames;
    }
    void openGLContextClosing() override
    {
        // The context is still current in this callback, so the widgets' GL objects and then the
        // shaders can be deleted here; after it, there is no context left to delete them in.
        OpenGLContextClosing();
        mContext.ReleaseShaders();
    }

    // The last frame's colour at a pixel of the view (rows downwards).
    juce::Colour PixelAt(int inX, int inY)
    {
        const std::lock_guard<std::mutex> lock(mFrameMutex);
        // In a 96 x 64 view, pixel (10, 40) lies in GL row 64 - 1 - 40 = 23, so its bytes start at
        // (23 * 96 + 10) * 4 = 8872.
        const std::size_t at = static_cast<std::size_t>(((getHeight() - 1 - inY) * getWidth() + inX) * 4);
        // Before the first frame the buffer is empty, and the answer is transparent black.
        if (at + 3 >= mFrame.size())
            return {};
        return juce::Colour(mFrame[at], mFrame[at + 1], mFrame[at + 2], mFrame[at + 3]);
    }

    OpenGLViewContext mContext;
    // Not atomic, though the GL thread reads it: set it before the context is attached.
    juce::Point<int> mProbe;
    std::mutex mFrameMutex;
    std::vector<juce::uint8> mFrame;
    std::atomic<int> mShaderAfterPass{-1};
    // Starts at -1 so that the 0 a test expects can come only from a frame that was really drawn.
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
    // Taken after at least five frames, when the texture is already up; the frames up to the tenth
    // must then reuse it.
    const int uploads = overlay->GetUploadCount();
    EXPECT_TRUE(PumpMessages(2000, [&] { return view.mFrames.load() >= 10; }));
    EXPECT_EQ(overlay->GetUploadCount(), uploads); // nothing changed: no new upload
    EXPECT_GT(view.mRed.load(), 200);
    EXPECT_LT(view.mGreen.load(), 50);
    // The texture program is given back after the overlay.
    EXPECT_EQ(view.mShaderAfterPass.load(), OpenGLViewContext::kNoShader);
    EXPECT_EQ(view.mProgramAfterPass.load(), 0);
    // Detaching stops the rendering, so no callback can reach the view while it leaves the desktop
    // and is destroyed.
    gl.detach();
    view.removeFromDesktop();
}

using Patch = widgettest::ColourPatch;

// The view on the desktop with a GL context rendering it continuously.
struct GLWindow
{
    // Holds only a reference, so the view must be declared before the window and outlive it. The
    // renderer is set before attachTo because JUCE does not allow it to change on an attached
    // context.
    explicit GLWindow(GLView& inView) : mView(inView)
    {
        mGL.setRenderer(&mView);
        mGL.setContinuousRepainting(true);
        mView.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        mView.setVisible(true);
        mGL.attachTo(mView);
    }
    // Being a destructor, this also runs when a failed ASSERT leaves the test early, so the GL
    // thread is stopped before the view goes.
    ~GLWindow()
    {
        mGL.detach();
        mView.removeFromDesktop();
    }
    // Waits for this many more frames.
    bool Frames(int inCount)
    {
        // Relative to the frames already drawn: at 7, asking for 5 waits for 12. A frame in
        // progress when a test changes something still counts though it may show the old state, so
        // ask for more than one.
        const int target = mView.mFrames.load() + inCount;
        return PumpMessages(10000, [&] { return mView.mFrames.load() >= target; });
    }

    GLView& mView;
    juce::OpenGLContext mGL;
};

bool Near(juce::Colour inActual, juce::Colour inExpected, int inTolerance)
{
    // The channels are promoted to int before the subtraction, so 250 against 255 gives -5 and a
    // distance of 5. Alpha is not compared.
    return std::abs(inActual.getRed() - inExpected.getRed()) <= inTolerance &&
           std::abs(inActual.getGreen() - inExpected.getGreen()) <= inTolerance &&
           std::abs(inActual.getBlue() - inExpected.getBlue()) <= inTolerance;
}

TEST(WidgetsOpenGL, TheBlurredSnapshotIsDrawnUprightAndBlurredAlongItsAxes)
{
    GLView view;
    view.SetRenderContext(&view.mContext);
    view.setBounds(0, 0, 96, 64);
    auto* page = new BlurableComponent("page");
    page->setBounds(0, 0, 96, 64);
    view.AddSmartChild(page);
    view.addAndMakeVisible(page);
    auto* left = new Patch("left", juce::Colours::red);
    auto* right = new Patch("right", juce::Colours::blue);
    auto* corner = new Patch("corner", juce::Colour(0xFF00FF00));
    // The corner is added last, which puts it above the red patch it overlaps.
    for (auto* patch : {left, right, corner})
    {
        page->AddSmartChild(patch);
        page->addAndMakeVisible(patch);
    }
    left->setBounds(0, 0, 48, 64);
    right->setBounds(48, 0, 48, 64);
    corner->setBounds(0, 0, 24, 16); // top left, over the red half
    page->InheritOpenGLContext();

    GLWindow window(view);
    page->SetBlur(BlurableComponent::kBlurHorizontal, 8.0f);
    ASSERT_TRUE(window.Frames(5)) << "no GL frames";
    EXPECT_TRUE(Near(view.PixelAt(10, 40), juce::Colours::red, 8)) << "far from an edge: the snapshot's colour";
    EXPECT_TRUE(Near(view.PixelAt(85, 40), juce::Colours::blue, 8));
    EXPECT_TRUE(Near(view.PixelAt(8, 4), juce::Colour(0xFF00FF00), 8)) << "upright: the corner at the top";
    // Column 47 is the last red one, as the blue patch starts at 48; blue found here must have
    // been carried across the edge.
    const juce::Colour edge = view.PixelAt(47, 40);
    EXPECT_GT(edge.getBlue(), 20) << "the blue half blurred over the edge";
    EXPECT_GT(edge.getRed(), 20);
    // The corner ends at row 16, so row 18 is plain red unless the blur also runs vertically.
    const juce::Colour below = view.PixelAt(8, 18);
    EXPECT_LT(below.getGreen(), 20) << "no vertical blur in mode 1";
    EXPECT_EQ(page->GetFramebuffersMade(), 0);

    page->SetBlur(BlurableComponent::kBlurBoth, 8.0f);
    // Ten frames, so that the framebuffer count below would show one being made anew for each
    // frame.
    ASSERT_TRUE(window.Frames(10));
    EXPECT_GT(view.PixelAt(8, 18).getGreen(), 20) << "the corner blurred downwards too";
    EXPECT_GT(view.PixelAt(47, 40).getBlue(), 20);
    // Drawn upside down, this spot would show the bottom of the red half, with more red than
    // green.
    const juce::Colour top = view.PixelAt(8, 4);
    EXPECT_GT(top.getGreen(), top.getRed()) << "still upright";
    // Row 60 is four rows from the bottom. Sampling that wrapped round would bring in green from
    // the corner at the top.
    EXPECT_LT(view.PixelAt(8, 60).getGreen(), 8) << "nothing blurred round from the other edge";
    EXPECT_EQ(page->GetFramebuffersMade(), 1) << "made once, used every frame";
    EXPECT_EQ(view.mShaderAfterPass.load(), OpenGLViewContext::kNoShader);

    page->SetBlur(BlurableComponent::kBlurOff, 0.0f);
    EXPECT_TRUE(left->isVisible());
}

TEST(WidgetsOpenGL, TheKnobFaceShowsItsValueArcAboveTheGap)
{
    GLView view;
    view.SetRenderContext(&view.mContext);
    view.setBounds(0, 0, 64, 64);
    DeclarativeUI::InMemoryParameterTable table;
    DeclarativeUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = 1;
    parameter.mValue = 1.0f;
    table.AddParameter(parameter);
    Corvane::SOpenGLSliderAttribute attributes;
    attributes.mDiscColour = juce::Colour(0xFF00FF00);
    auto* knob = new Corvane::OpenGLSlider("knob", SSliderAttribute(), &table, 1, attributes);
    knob->setBounds(0, 0, 64, 64);
    view.AddSmartChild(knob);
    view.addAndMakeVisible(knob);
    knob->InheritOpenGLContext();
    // The value was put in the table before the knob existed, so the knob is told of it by hand.
    knob->ParameterChanged(1);

    GLWindow window(view);
    ASSERT_TRUE(window.Frames(5)) << "no GL frames";
    // The centre is 34 pixels down; the outer arc 20.5 to 23.5 pixels from it.
    EXPECT_TRUE(Near(view.PixelAt(32, 12), juce::Colour(0xFF00FF00), 40)) << "the arc at the top";
    // Column 10 is 22 pixels left of the centre at 32, inside the arc's band.
    EXPECT_TRUE(Near(view.PixelAt(10, 34), juce::Colour(0xFF00FF00), 40)) << "and on the left";
    // Row 56 is 22 pixels below the centre, the same radius as the arc, yet even the full value 1
    // leaves it uncovered.
    EXPECT_TRUE(Near(view.PixelAt(32, 56), Corvane::OpenGLSlider::kGapColour, 6)) << "the gap below";
    // This writes the field directly, so the knob learns of it through the call that follows.
    table.FindParameter(1)->mValue = 0.0f;
    knob->ParameterChanged(1);
    ASSERT_TRUE(window.Frames(5));
    EXPECT_TRUE(Near(view.PixelAt(10, 34), Corvane::OpenGLSlider::kRingColour, 6)) << "no arc at 0";
}

} // namespace
