// The "Anti-aliasing" choice on the edit controller of a fixture product that defines it: from 0.5
// on the open GUI asks for multisampling, kept while OpenGL is not allowed (the context it then
// makes is covered by the view's own OpenGL test); below it, or with no GUI, nothing. Headless.

#include "wrapperlib/tests/editorview/EditorViewProduct.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/gui/iplugview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace ControllerAntiAliasing_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;

// The fixture product and the controller must use the same name, since the controller is given
// nothing else to find its parameters by.
constexpr const char* kProduct = "AntiAliasView";

class TestController final : public BaseController
{
public:
    TestController() : BaseController(kProduct) {}
};

// The product is made once for the suite, while each test gets a freshly initialised controller
// and display.
class ControllerAntiAliasing : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sProduct = std::make_unique<test::EditorViewProduct>(
            kProduct,
            test::ContentText(
                R"(<param name="Gain" processor_instance="P" processor_paramname="gain"/>)",
                R"(<param name="Anti-aliasing" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)"),
            "<rootnode><components x='0' y='0' w='200' h='100'>"
            "<label title='Title' x='0' y='0' w='200' h='20'/>"
            "</components></rootnode>");
    }
    static void TearDownTestSuite() { sProduct.reset(); }

    void SetUp() override
    {
        // The new object already counts one reference; owned takes that one over without adding
        // another, so the pointer's end frees it.
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(nullptr), Steinberg::kResultOk);
        ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "Anti-aliasing", mAntiAliasing));
    }
    void TearDown() override
    {
        // VST 3 wants terminate before the last reference goes, so this cannot be left to the
        // pointer's destructor.
        mController->terminate();
    }

    void Set(float inValue)
    {
        mController->SetParamFromX(ChangeReason::kController, mAntiAliasing, ParamValue(inValue));
    }

    static inline std::unique_ptr<test::EditorViewProduct> sProduct;
    test::OneDisplay mDisplay;
    Steinberg::IPtr<TestController> mController;
    std::uint32_t mAntiAliasing = 0;
};

TEST_F(ControllerAntiAliasing, FromHalfOnTheOpenGuiWantsMultisampling)
{
    Set(1.0f);
    EXPECT_EQ(mController->GetViewComp(), nullptr) << "no GUI is built for the choice";
    // Puts the choice back below half, so the view opened next starts without the wish.
    Set(0.0f);

    Steinberg::IPlugView* view = mController->createView(Steinberg::Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    // The component exists once the view is created, and this reference is used only until the
    // view is released.
    JucedViewComp& root = *mController->GetViewComp();
    EXPECT_FALSE(root.IsMultisamplingWanted());
    Set(0.4f);
    EXPECT_FALSE(root.IsMultisamplingWanted()) << "below half nothing changes";
    // Exactly 0.5 already counts as on; together with 0.4 above it fixes the threshold from both
    // sides.
    Set(0.5f);
    EXPECT_TRUE(root.IsMultisamplingWanted());
    EXPECT_EQ(root.GetOpenGLContext(), nullptr) << "OpenGL is not allowed: only the wish is kept";
    Set(0.0f);
    EXPECT_TRUE(root.IsMultisamplingWanted()) << "a lower value does not take it back";
    // createView hands over a reference, which is given back here, before TearDown terminates the
    // controller.
    view->release();
}

} // namespace

} // namespace ControllerAntiAliasing_test
} // namespace
