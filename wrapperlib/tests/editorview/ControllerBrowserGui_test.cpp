// Replacing the editor's GUI, by the first build of a view or by a rebuild of the open one, lets
// the browser's model forget the screen and panels of the GUI that goes. Headless.

#include "wrapperlib/tests/editorview/EditorViewProduct.h"

#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

namespace {
namespace ControllerBrowserGui_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;

// Builds an editor and then rebuilds it while one preset browser controller stays alive, and
// checks after each step that the controller holds no pointer into a GUI. A fake screen and a fake
// playlist panel are put into the controller by hand before each step, so an empty state
// afterwards can only come from the build. The controller comes from the preset manager, and the
// fakes, the manager and the view share the test's single thread.
constexpr const char* kProduct = "BrowserGuiView";

class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
};

TEST(ControllerBrowserGui, ReplacingTheGuiLetsTheBrowserModelForgetItsScreenAndPanels)
{
    // These locals are destroyed in reverse order, so the preset tree, the product's files and the
    // display outlast the controller that uses them.
    JuceCorvaneLib::test::PresetTree tree;
    test::EditorViewProduct product(
        kProduct, test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)", ""),
        "<rootnode><components x='0' y='0' w='200' h='100'><label title='Title' x='0' y='0' w='200' h='20'/>"
        "</components></rootnode>");
    test::OneDisplay display;
    Steinberg::IPtr<TestController> controller = Steinberg::owned(new TestController);
    ASSERT_EQ(controller->initialize(nullptr), Steinberg::kResultOk);
    PresetManager& manager = *controller->GetPresetManager();
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    JuceCorvaneLib::PresetBrowserController& browser = manager.GetPresetBrowserController();
    // A new browser controller may still have an update pending; waiting it out keeps that update
    // from mixing with the state checked below.
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return !browser.IsUpdatePending(); }));

    JuceCorvaneLib::test::FakeBrowser screen;
    JuceCorvaneLib::test::FakePlaylistPanel playlists;
    const auto wire = [&] {
        browser.SetBrowser(&screen);
        browser.SetPlaylistPanel(&playlists);
        browser.SetBrowserInitialised(true);
    };
    const auto forgotten = [&] {
        // All three parts must be cleared; a screen dropped with the initialised flag left on
        // counts as a failure.
        return browser.GetPresetBrowser() == nullptr && browser.GetPlaylistsPanel() == nullptr &&
               !browser.IsBrowserInitialised();
    };

    wire();
    Steinberg::IPlugView* view = controller->createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(forgotten()) << "the first build";

    wire();
    static_cast<JucedBaseView*>(view)->Rebuild();
    EXPECT_TRUE(forgotten()) << "a rebuild of the open view";
    EXPECT_NE(controller->GetViewComp(), nullptr);

    view->release();
    // The reference browser must not be used from here on, since the manager gives up its
    // controller.
    manager.SetPresetBrowserController(nullptr);
    controller->terminate();
}

} // namespace

} // namespace ControllerBrowserGui_test
} // namespace
