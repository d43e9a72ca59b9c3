/*
 * Tests a component that holds a cached image while an OpenGL context exists and paints like any
 * other component without one. The context callbacks are called directly, in the order created,
 * closing, created, with no real context attached. The adapter test covers the way down the tree,
 * where a parent view's first render tells its child that the context exists.
 */
#include "jucecorvanelib/src/widgets/general/OpenGLRenderedSmartComponent.h"

#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace {
namespace OpenGLRenderedSmartComponent_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

TEST(OpenGLRenderedSmartComponent, WithoutAContextItPaintsAsAnOrdinaryComponent)
{
    OpenGLRenderedSmartComponent component("gl");
    component.setSize(10, 10);
    component.SetBackgroundColour(juce::Colours::red);
    EXPECT_TRUE(component.IsContinuouslyRepainting());
    component.RenderOpenGL(); // no cached image, no context: nothing
    EXPECT_EQ(component.GetTextureId(), 0u);
    EXPECT_EQ(component.GetUploadCount(), 0);
    EXPECT_EQ(PixelAt(RenderComponent(component), 5, 5), juce::Colours::red);
}

TEST(OpenGLRenderedSmartComponent, ContextCycleInstallsAndRemovesTheCachedImage)
{
    OpenGLRenderedSmartComponent component("gl");
    component.setSize(10, 10);
    auto* child = new SmartComponent("child");
    child->SetContinuousRepaint(true);
    component.AddSmartChild(child);
    child->setVisible(true);
    EXPECT_FALSE(component.NeedsContinuousRepaint()); // whatever its children need

    component.NewOpenGLContextCreated();
    ASSERT_NE(component.GetCachedImage(), nullptr);
    // JUCE's component owns its cached image, so GetCachedImage has to name that same object and
    // must turn null together with it when the context closes.
    EXPECT_EQ(component.getCachedComponentImage(), component.GetCachedImage());
    ACachedComponentImage* first = component.GetCachedImage();
    component.OpenGLContextClosing();
    EXPECT_EQ(component.GetCachedImage(), nullptr);
    EXPECT_EQ(component.getCachedComponentImage(), nullptr);
    component.NewOpenGLContextCreated();
    // Tested for null only. The new image may land at the address of the deleted one, so comparing
    // it with the first pointer would prove nothing.
    EXPECT_NE(component.GetCachedImage(), nullptr);
    (void)first;
}

TEST(BaseViewOpenGLAdapter, PassesTheContextDownAtItsFirstRenderOnly)
{
    BaseViewOpenGLAdapter adapter("Slot 1 View Comp");
    auto* overlay = new OpenGLRenderedSmartComponent("gl");
    adapter.AddSmartChild(overlay);
    adapter.RenderOpenGL();
    EXPECT_TRUE(adapter.IsContextCreated());
    ACachedComponentImage* installed = overlay->GetCachedImage();
    ASSERT_NE(installed, nullptr);
    // A second creation notice would replace the image, so the unchanged pointer below shows that
    // the adapter sent it once.
    adapter.RenderOpenGL();
    EXPECT_EQ(overlay->GetCachedImage(), installed); // not installed again
}

} // namespace

} // namespace OpenGLRenderedSmartComponent_test
} // namespace
