/*
 * Exercises a zoomable component's sizing, zooming, scrolling and drawing of the child that
 * attached_comp names, and the errors raised without one. ZoomFixture supplies the arithmetic,
 * drag, stretch and scrolling tests, which call the component or hand it made-up mouse events and
 * then read the content's bounds, where a negative x or y means scrolled. The render test repeats
 * the fixture's steps by hand, because its children are GLProbe objects and its render context
 * must stand before they are attached. Those probes append to one shared vector, so its order is
 * the drawing order.
 */
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace ZoomableComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// JUCE maps commandModifier to the Command key on macOS and to Ctrl elsewhere, so these events
// mean the platform's own shortcut key plus the left button.
const juce::ModifierKeys kCommand(juce::ModifierKeys::commandModifier | juce::ModifierKeys::leftButtonModifier);

// A zoomable component with its attached child "content" (with a child "handle"), built as the
// builder would: created, child attached, build hook.
struct ZoomFixture
{
    // The attributes are pasted into the tag as they are, so they must be valid XML attribute
    // text; an empty string leaves the component's defaults. The snippet lives only for the
    // constructor, while shared is declared before zoom and so outlives it.
    ZoomFixture(const std::string& inAttributes, int inWidth, int inHeight, int inContentWidth, int inContentHeight)
    {
        XmlSnippet snippet("<zoomablecomponent title=\"z\" attached_comp=\"content\" " + inAttributes + "/>");
        zoom.reset(ZoomableComponent::Create(snippet.Root(), "z", shared.mShared));
        zoom->setSize(inWidth, inHeight); // the builder sizes a component before its children come
        content = new SmartComponent("content");
        content->setBounds(0, 0, inContentWidth, inContentHeight);
        // The child is entered twice, in JUCE's component tree and in the list of smart children,
        // and both must be done before UpdateAfterChildrenLoading looks for the attached
        // component.
        zoom->addAndMakeVisible(content);
        zoom->AddSmartChild(content);
        auto* handle = new SmartComponent("handle");
        content->addAndMakeVisible(handle);
        content->AddSmartChild(handle);
        zoom->UpdateAfterChildrenLoading();
        zoom->setVisible(true);
        zoom->OnResized();
    }

    MinimalShared shared;
    std::unique_ptr<ZoomableComponent> zoom;
    // A plain pointer that the fixture never deletes; don't use it once zoom has been reset.
    SmartComponent* content = nullptr;
};

TEST(ZoomableComponent, ZoomArithmetic)
{
    ZoomFixture fixture("show-scrollbar=\"0\"", 200, 200, 200, 100);
    // The fixture added content directly to zoom, so this holds only if the build hook has moved
    // it to the parent that the viewport gives its viewed component.
    EXPECT_EQ(fixture.content->getParentComponent(), fixture.zoom->GetViewport().getViewedComponent()->getParentComponent());
    // The point under x 100 stays put: the width goes from 200 to 300, that point moves to 150
    // within the content, and 100 - 150 gives x -50. The height is untouched.
    fixture.zoom->Zoom(1.5f, ZoomableComponent::kAxisHorizontal, {100, 0});
    EXPECT_EQ(fixture.content->getBounds(), juce::Rectangle<int>(-50, 0, 300, 100));
    fixture.zoom->Zoom(0.5f, ZoomableComponent::kAxisHorizontal, {0, 0}); // never narrower than the window
    EXPECT_EQ(fixture.content->getWidth(), 200);
    fixture.zoom->Zoom(3.0f, ZoomableComponent::kAxisVertical, {0, 0});
    EXPECT_EQ(fixture.content->getHeight(), 300);
    // Here y is the centred position, (200 - 300) / 2 = -50, not the 0 that holding the passed
    // point still would give.
    EXPECT_EQ(fixture.content->getY(), -50);
    fixture.zoom->ResetZoom();
    // The reset fills the whole window, 200 high, rather than going back to the content's first
    // height of 100.
    EXPECT_EQ(fixture.content->getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
    fixture.content->setBounds(0, 0, 500, 400);
    // Scrolling stops at the content's far edge: 500 wide in a window of 200 allows x down to 200
    // - 500 = -300. The positive step below stops at 0 in the same way.
    fixture.zoom->ScrollBy(ZoomableComponent::kAxisHorizontal, -1000);
    EXPECT_EQ(fixture.content->getX(), -300);
    fixture.zoom->ScrollBy(ZoomableComponent::kAxisVertical, 50);
    EXPECT_EQ(fixture.content->getY(), 0);
}

TEST(ZoomableComponent, ZoomDragAndItsEnd)
{
    ZoomFixture fixture("show-scrollbar=\"0\"", 200, 200, 200, 100);
    // A plain drag with button combos only scrolls.
    fixture.zoom->mouseDown(MakeMouseEvent(*fixture.zoom, {50, 10}));
    EXPECT_FALSE(fixture.zoom->IsZoomDragging());
    fixture.zoom->mouseUp(MakeMouseEvent(*fixture.zoom, {50, 10}));
    // Command-drag 100 pixels down in a 200-pixel window: x1.5 horizontally.
    fixture.zoom->mouseDown(MakeMouseEvent(*fixture.zoom, {50, 10}, kCommand));
    EXPECT_TRUE(fixture.zoom->IsZoomDragging());
    fixture.zoom->mouseDrag(MakeMouseEvent(*fixture.zoom, {50, 110}, kCommand));
    EXPECT_EQ(fixture.content->getWidth(), 300);
    fixture.zoom->mouseUp(MakeMouseEvent(*fixture.zoom, {50, 110}, kCommand));
    EXPECT_FALSE(fixture.zoom->IsZoomDragging());
    // Hidden mid-drag: the drag ends.
    fixture.zoom->mouseDown(MakeMouseEvent(*fixture.zoom, {50, 10}, kCommand));
    fixture.zoom->setVisible(false);
    EXPECT_FALSE(fixture.zoom->IsZoomDragging());
    // Deleted mid-drag: no drag outlives it.
    fixture.zoom->setVisible(true);
    fixture.zoom->mouseDown(MakeMouseEvent(*fixture.zoom, {50, 10}, kCommand));
    // Nothing is asserted after this; the deletion itself, with a drag still running, is what is
    // exercised.
    fixture.zoom.reset();
    // Command-double-click resets.
    ZoomFixture other("show-scrollbar=\"0\"", 200, 200, 600, 100);
    other.content->setBounds(-40, 0, 600, 100);
    other.zoom->mouseDoubleClick(MakeMouseEvent(*other.zoom, {5, 5}, kCommand, 2));
    EXPECT_EQ(other.content->getBounds(), juce::Rectangle<int>(0, 0, 200, 200));
}

TEST(ZoomableComponent, StretchWidthKeepsTheAspect)
{
    ZoomFixture fixture("show-scrollbar=\"0\" stretch-width=\"1\"", 600, 150, 400, 100);
    // The content's shape is 4 to 1, so a width of 600 gives a height of 150, which fills the
    // window exactly.
    EXPECT_EQ(fixture.content->getBounds(), juce::Rectangle<int>(0, 0, 600, 150));
    ZoomFixture snapping("show-scrollbar=\"0\" stretch-width=\"1\"", 600, 150, 400, 100);
    snapping.zoom->setSize(600, 149); // 148 by the aspect, within 2 pixels of the window: 149
    EXPECT_EQ(snapping.content->getBounds(), juce::Rectangle<int>(0, 0, 600, 149));
    // Both bars enabled: the vertical bar's width is left free.
    ZoomFixture bars("stretch-width=\"1\" scrollbar-width=\"10\"", 600, 150, 400, 100);
    EXPECT_EQ(bars.content->getWidth(), 590);
}

TEST(ZoomableComponent, IsScrollingOneThenZero)
{
    ZoomFixture fixture("", 200, 200, 200, 1000);
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*fixture.zoom, "IsScrolling"));
    fixture.zoom->GetViewport().setViewPosition(0, 100);
    EXPECT_TRUE(fixture.zoom->IsScrolling());
    // The scroll starts a 500 ms timer whose callback ends the scrolling state. Calling
    // timerCallback directly spares the test the wait.
    EXPECT_EQ(fixture.zoom->getTimerInterval(), 500);
    fixture.zoom->timerCallback();
    EXPECT_FALSE(fixture.zoom->IsScrolling());
    EXPECT_FALSE(fixture.zoom->isTimerRunning());
    // Only the first and last events are fixed, so further notices between them are allowed.
    ASSERT_GE(recorder.Events().size(), 2u);
    EXPECT_EQ(recorder.Events().front(), "IsScrolling(1)");
    EXPECT_EQ(recorder.Events().back(), "IsScrolling(0)");
}

// Writes down what the render pass draws and under which scissor, and the context notices.
class GLProbe : public SmartComponent
{
public:
    // The vector is held by reference and must outlive the probe.
    GLProbe(const std::string& inName, std::vector<std::string>& ioDrawn) : SmartComponent(inName), mDrawn(ioDrawn)
    {
        SetContinuousRepaint(true);
    }
    void RenderOpenGL() override
    {
        const juce::Rectangle<int> scissor = GetRenderContext()->GetCurrentScissor();
        mDrawn.push_back(getName().toStdString() + " " + scissor.toString().toStdString());
    }
    void NewOpenGLContextCreated() override
    {
        ++mCreated;
        SmartComponent::NewOpenGLContextCreated();
    }
    void OpenGLContextClosing() override
    {
        ++mClosing;
        SmartComponent::OpenGLContextClosing();
    }

    int mCreated = 0;
    int mClosing = 0;

private:
    std::vector<std::string>& mDrawn;
};

// The clip stacks without a GL context.
class NoGLCalls : public DeclarativeUI::OpenGLViewContext::IClipTarget
{
public:
    void EnableScissorTest() override {}
    void SetScissor(const juce::Rectangle<int>&) override {}
    void SetViewport(const juce::Rectangle<int>&) override {}
};

TEST(ZoomableComponent, RenderPassDrawsTheAttachedComponentInTheWindowUnderItsOtherChildren)
{
    std::vector<std::string> drawn;
    MinimalShared shared;
    XmlSnippet snippet(R"(<zoomablecomponent title="z" attached_comp="content" show-scrollbar="0"/>)");
    std::unique_ptr<ZoomableComponent> zoom(ZoomableComponent::Create(snippet.Root(), "z", shared.mShared));
    zoom->setSize(100, 50);
    DeclarativeUI::OpenGLViewContext context(zoom.get(), std::make_unique<NoGLCalls>());
    // The context is declared after zoom and therefore destroyed before it, which is why the test
    // detaches it again with a null context at the end.
    zoom->SetRenderContext(&context);
    // Described before the attached component, so first among the children.
    auto* marker = new GLProbe("marker", drawn);
    marker->setBounds(10, 10, 20, 20);
    auto* content = new GLProbe("content", drawn);
    content->setBounds(0, 0, 300, 50);
    for (GLProbe* child : {marker, content})
    {
        zoom->addAndMakeVisible(child);
        zoom->AddSmartChild(child);
    }
    zoom->UpdateAfterChildrenLoading();
    zoom->setVisible(true);
    zoom->OnResized();
    // GLProbe::RenderOpenGL uses GetRenderContext() without a null check, so both probes need
    // their context before the render pass.
    for (GLProbe* child : {marker, content})
        child->InheritOpenGLContext();
    zoom->GetViewport().setViewPosition(30, 0);
    ASSERT_EQ(content->getX(), -30);

    zoom->UpdateInheritedState();
    // The content, 300 wide and scrolled, is drawn within the window, then the marker over it.
    EXPECT_EQ(drawn, (std::vector<std::string>{"content 0 0 100 50", "marker 10 20 20 20"}));
    // An empty stack shows that each viewport pushed during the pass was popped again.
    EXPECT_TRUE(context.GetViewportStack().empty());

    // The context notices reach the attached component once each.
    zoom->NewOpenGLContextCreated();
    zoom->OpenGLContextClosing();
    EXPECT_EQ(content->mCreated, 1);
    EXPECT_EQ(content->mClosing, 1);
    zoom->SetRenderContext(nullptr);
}

TEST(ZoomableComponent, MissingChildrenFailTheBuild)
{
    MinimalShared shared;
    XmlSnippet missing("<zoomablecomponent title=\"z\"/>");
    // A missing attribute fails in Create already, while a name that matches no child can only
    // fail later, in UpdateAfterChildrenLoading, once the children are known.
    EXPECT_THROW(ZoomableComponent::Create(missing.Root(), "z", shared.mShared), CException);
    XmlSnippet snippet("<zoomablecomponent title=\"z\" attached_comp=\"nothing\"/>");
    std::unique_ptr<ZoomableComponent> zoom(ZoomableComponent::Create(snippet.Root(), "z", shared.mShared));
    try
    {
        zoom->UpdateAfterChildrenLoading();
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("ZoomableComponent z : undefined attached_comp nothing"),
                  std::string::npos);
    }
}

} // namespace

} // namespace ZoomableComponent_test
} // namespace
