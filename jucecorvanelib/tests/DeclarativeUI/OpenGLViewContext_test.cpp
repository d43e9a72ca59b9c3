/*
 * Checks how an OpenGLViewContext turns component rectangles into pixel clips, and which of them
 * reach GL during a render pass. A recording target stands in for the real GL calls and appends
 * each one as text to a vector that the test owns, so order and numbers are compared as plain
 * strings. The widgets in the last test write to that same vector, which shows where drawing falls
 * between setting a clip and restoring the previous one.
 */
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {
namespace OpenGLViewContext_test {

namespace {

using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using Rect = juce::Rectangle<int>;

std::string Text(const Rect& inRect)
{
    std::ostringstream text;
    text << inRect.getX() << "," << inRect.getY() << "," << inRect.getWidth() << "," << inRect.getHeight();
    return text.str();
}

// Writes down the GL calls instead of making them.
class RecordingTarget : public OpenGLViewContext::IClipTarget
{
public:
    // Keeps a reference, so the vector must outlive the context that owns this target; the tests
    // declare the vector first for that reason.
    explicit RecordingTarget(std::vector<std::string>& ioCalls) : mCalls(ioCalls) {}
    void EnableScissorTest() override { mCalls.push_back("enable"); }
    void SetScissor(const Rect& inPixels) override { mCalls.push_back("scissor " + Text(inPixels)); }
    void SetViewport(const Rect& inPixels) override { mCalls.push_back("viewport " + Text(inPixels)); }

private:
    std::vector<std::string>& mCalls;
};

struct ClipCase
{
    float mScale;
    Rect mArea;
    Rect mPixels;
};

// Left and top round down while right and bottom round up, so a clip never loses a partly covered
// pixel. At 1.25 a one-unit box ends at 1.25, which becomes 2.
TEST(OpenGLViewContext, PixelsRoundOutwardAtEachScale)
{
    const ClipCase cases[] = {
        {1.0f, {3, 4, 10, 20}, {3, 4, 10, 20}},
        {2.0f, {3, 4, 10, 20}, {6, 8, 20, 40}},
        {1.5f, {1, 1, 3, 3}, Rect::leftTopRightBottom(1, 1, 6, 6)}, // 1.5 down, 6 up
        {1.25f, {0, 0, 1, 1}, Rect::leftTopRightBottom(0, 0, 2, 2)},
    };
    for (const ClipCase& clip : cases)
        EXPECT_EQ(OpenGLViewContext::ToPixels(clip.mArea, clip.mScale), clip.mPixels) << clip.mScale;
}

// Each push and each pop issues enable, scissor and viewport in that order, so three of each make
// the 18 calls, with pops starting at index 9.
TEST(OpenGLViewContext, NestedClipsIntersectAndPopBackToTheOwner)
{
    for (float scale : {1.0f, 2.0f})
    {
        juce::Component owner;
        owner.setSize(200, 100);
        std::vector<std::string> calls;
        OpenGLViewContext context(&owner, std::make_unique<RecordingTarget>(calls));
        context.mScale = scale;
        // Exact only because the scales are whole numbers; a fractional scale would need the
        // rounding of ToPixels in the expected values.
        const int s = static_cast<int>(scale);

        Rect outer(10, 10, 100, 50);
        context.PushClip(outer);
        EXPECT_EQ(outer, Rect(10 * s, 10 * s, 100 * s, 50 * s)); // converted in place
        Rect inner(90, 40, 50, 50);
        context.PushClip(inner);
        // The viewport stack keeps the full requested box, while the scissor is cut to the
        // enclosing clip: the outer box ends at 110,60, which leaves 20 by 20 from 90,40.
        EXPECT_EQ(context.GetViewportStack().back(), Rect(90 * s, 40 * s, 50 * s, 50 * s));
        EXPECT_EQ(context.GetCurrentScissor(), Rect(90 * s, 40 * s, 20 * s, 20 * s)); // clipped by the outer one
        // Starts at x 150, past the outer right edge of 110, so nothing is left to draw.
        Rect away(150, 80, 10, 10);
        context.PushClip(away);
        EXPECT_TRUE(context.GetCurrentScissor().isEmpty());

        context.PopClip();
        context.PopClip();
        context.PopClip();
        EXPECT_TRUE(context.GetViewportStack().empty());
        const std::string whole = Text(Rect(0, 0, 200 * s, 100 * s));
        ASSERT_EQ(calls.size(), 18u);
        EXPECT_EQ(calls[0], "enable");
        EXPECT_EQ(calls[1], "scissor " + Text(Rect(10 * s, 10 * s, 100 * s, 50 * s)));
        EXPECT_EQ(calls[13], "scissor " + Text(Rect(10 * s, 10 * s, 100 * s, 50 * s))); // back to the outer one
        EXPECT_EQ(calls[14], "viewport " + Text(Rect(10 * s, 10 * s, 100 * s, 50 * s)));
        EXPECT_EQ(calls[16], "scissor " + whole);
        EXPECT_EQ(calls[17], "viewport " + whole);
        context.PopClip(); // one pop too many: still the owner's bounds, no failure
        EXPECT_EQ(calls.back(), "viewport " + whole);
    }
}

// Counts its own GL drawing.
class GLWidget : public SmartComponent
{
public:
    GLWidget(const std::string& inName, std::vector<std::string>& ioCalls) : SmartComponent(inName), mCalls(ioCalls) {}
    void RenderOpenGL() override { mCalls.push_back("render " + getName().toStdString()); }

private:
    std::vector<std::string>& mCalls;
};

TEST(OpenGLViewContext, TheRenderPassClipsEachVisibleChildFlippedToGL)
{
    std::vector<std::string> calls;
    GLWidget root("root", calls);
    root.setSize(100, 80);
    // The qualified name calls juce::Component's own setVisible, bypassing any override.
    root.juce::Component::setVisible(true);
    OpenGLViewContext context(&root, std::make_unique<RecordingTarget>(calls));
    context.mScale = 2.0f;
    root.SetRenderContext(&context);
    auto* shown = new GLWidget("shown", calls);
    shown->setBounds(10, 20, 30, 10);
    shown->juce::Component::setVisible(true);
    shown->SetContinuousRepaint(true);
    root.AddSmartChild(shown);
    auto* hidden = new GLWidget("hidden", calls);
    hidden->setBounds(0, 0, 5, 5);
    hidden->SetContinuousRepaint(true);
    root.AddSmartChild(hidden);
    shown->InheritOpenGLContext();
    hidden->InheritOpenGLContext();
    EXPECT_EQ(shown->GetRenderContext(), &context);
    EXPECT_TRUE(context.mContinuousRepaint);
    EXPECT_TRUE(root.NeedsContinuousRepaint());

    // Triggers the render pass here. The hidden child adds no calls, and the pop after the visible
    // one restores the root's 100 by 80 at scale 2, which is 200 by 160.
    root.UpdateInheritedState();
    // The child at y 20 with height 10 in an 80-high view sits 50 above GL's bottom edge.
    EXPECT_EQ(calls, (std::vector<std::string>{"enable", "scissor 20,100,60,20", "viewport 20,100,60,20",
                                               "render shown", "enable", "scissor 0,0,200,160",
                                               "viewport 0,0,200,160"}));
    calls.clear();
    root.juce::Component::setVisible(false);
    root.RenderOpenGLTree(nullptr);
    shown->RenderOpenGLTree(nullptr); // its nearest SmartComponent ancestor is hidden
    EXPECT_TRUE(calls.empty());
    // The context is declared after root and so is destroyed first; clearing the pointer keeps
    // root from holding a dead context.
    root.SetRenderContext(nullptr);
}

} // namespace

} // namespace OpenGLViewContext_test
} // namespace
