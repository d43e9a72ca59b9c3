// The edit controller's editor in VST2 hosts that show the plug-in's key colours (and drive the
// view's size) and in hosts that do not, on a fixture product with a small GUI: the builder's
// hosted mode, the delayed second showing of slot 0's values, and the view repainted when such a
// host changes its view mode. Headless.

#include "wrapperlib/tests/editorview/EditorViewProduct.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {
namespace ControllerEditorHosts_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;

constexpr const char* kProduct = "EditorHost";

// The VST2 host's answer to the key-colour question.
struct KeyColourHost
{
    static std::intptr_t Callback(vst2::Effect*, std::int32_t inOpcode, std::int32_t, std::intptr_t, void* inPtr, float)
    {
        if (inOpcode == vst2::kHostCanDo && std::string(static_cast<const char*>(inPtr)) == NKSHostNotifier::kCanDoText)
            return sAnswer;
        return 0;
    }
    static inline std::intptr_t sAnswer = 0;
};

class CountingListener final : public IParamListener
{
public:
    void OnParamChanged(std::uint32_t, const ParamValue&, std::uint32_t) override { ++mCalls; }
    int mCalls = 0;
};

class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
};

// The parameter: whether the host shows key colours.
class ControllerEditorHosts : public ::testing::TestWithParam<bool>
{
protected:
    static void SetUpTestSuite()
    {
        sProduct = std::make_unique<test::EditorViewProduct>(
            kProduct, test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)"),
            "<rootnode><components x='0' y='0' w='400' h='300'>"
            "<label title='Title' x='0' y='0' w='400' h='40'/>"
            "</components></rootnode>");
    }
    static void TearDownTestSuite() { sProduct.reset(); }

    void SetUp() override
    {
        KeyColourHost::sAnswer = GetParam() ? 1 : 0;
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(nullptr), Steinberg::kResultOk);
        mController->SetNKSHostNotifier(&mNotifier);
    }

    void TearDown() override
    {
        mController->SetNKSHostNotifier(nullptr);
        mController->terminate();
    }

    static inline std::unique_ptr<test::EditorViewProduct> sProduct;
    test::OneDisplay mDisplay;
    NKSHostNotifier mNotifier{nullptr, &KeyColourHost::Callback};
    Steinberg::IPtr<TestController> mController;
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Hosts, ControllerEditorHosts, ::testing::Bool(),
                         [](const auto& inInfo) { return inInfo.param ? "ShowingKeyColours" : "Plain"; });

TEST_P(ControllerEditorHosts, AHostThatShowsKeyColoursGetsAHostedGuiItsValuesAgainAndRepaintsOnItsViewModes)
{
    const bool hosted = GetParam();
    std::uint32_t gain = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "Gain", gain));
    CountingListener listener;
    mController->GetParamInterface(gain).AddListener(&listener);

    Steinberg::IPlugView* view = mController->createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(mController->GetUIBuilder(0).IsHosted(), hosted);
    EXPECT_EQ(listener.mCalls, 1) << "the new view shows the values at once";
    // Such a host gets them once more, half a second later; another host never does: by the time
    // a timer started now for 600 ms has fired, any refresh due half a second after the view has.
    if (hosted)
    {
        EXPECT_TRUE(testsupport::gui::PumpMessages(5000, [&] { return listener.mCalls == 2; }));
    }
    ASSERT_TRUE(testsupport::gui::PumpPastTimersDueWithin(600));
    EXPECT_EQ(listener.mCalls, hosted ? 2 : 1) << "and such a host once more, half a second later";

    // Such a host drives the view: it is repainted after a change of the host's view mode.
    JucedViewComp& root = *mController->GetViewComp();
    root.setVisible(true);
    auto* cache = new testsupport::gui::RecordingCachedImage;
    root.setCachedComponentImage(cache);
    const auto repaints = [&] { return cache->mInvalidateAll + static_cast<int>(cache->mAreas.size()); };
    root.UpdateSize();
    root.UpdateSize();
    const int settled = repaints();
    root.UpdateSize();
    EXPECT_EQ(repaints(), settled) << "nothing changed";
    mNotifier.OnViewModeChanged();
    root.UpdateSize();
    EXPECT_EQ(repaints() - settled, hosted ? 1 : 0);
    EXPECT_EQ(mNotifier.TakeViewModeChanged(), !hosted) << "read only by a view in such a host";
    root.setCachedComponentImage(nullptr);

    view->release();
    mController->GetParamInterface(gain).RemoveListener(&listener);
}

} // namespace ControllerEditorHosts_test
} // namespace
