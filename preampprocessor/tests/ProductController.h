#pragma once

// The product's edit controller as the module makes it, built into a test program on the
// bundle's resources and initialised with a host run loop (so that this thread is JUCE's message
// thread), on a 1280 x 800 screen, with HOME and XDG_DATA_HOME in the test's folder; and its
// editor.

#include "preampprocessor/tests/PluginTestSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "preampprocessor/src/controller/PreampUIBuilder.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tools/vst3-testhost/TestHostContext.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace PluginTest {

// Named after the product, with the product's UI builder.
class ProductController final : public Corvane::WrapperLib::BaseController
{
public:
    ProductController() : BaseController("Tolva-Pre") {}
    void CreateUIBuilder(std::uint32_t inSlot, const std::string&,
                         Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComp) override
    {
        InstallUIBuilder(inSlot, MakeUIBuilder<Corvane::Preamp::PreampUIBuilder>(inSlot, inViewComp));
    }
};

// The bundle's resources for the edit controllers of this program, on a 1280 x 800 screen.
inline void UseBundleResourcesAndScreen()
{
    Corvane::Resources::getInstance()->AddNewResourcesPath(ResourcesOf(BundlePath()) + "/");
    Corvane::JuceCorvaneLib::DisplayInfo::SetProvider([](juce::Point<int>) {
        Corvane::JuceCorvaneLib::DisplayInfo::SDisplay display;
        display.mUserArea = juce::Rectangle<int>(0, 0, 1280, 800);
        return display;
    });
}

class ProductControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PrepareResourcesAndScreen();
        InitializeController();
    }
    void TearDown() override
    {
        if (mController)
            mController->terminate();
        mController = nullptr;
        Corvane::JuceCorvaneLib::DisplayInfo::SetProvider({});
    }

    // The two halves of SetUp, for a fixture that writes files between them.
    void PrepareResourcesAndScreen() { UseBundleResourcesAndScreen(); }
    void InitializeController()
    {
        mController = Steinberg::owned(new ProductController);
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk);
    }

    BundleCopy mBundle;
    Steinberg::IPtr<Vst3TestHost::RunLoop> mRunLoop = Steinberg::owned(new Vst3TestHost::RunLoop());
    std::unique_ptr<Vst3TestHost::TestHostContext> mContext =
        std::make_unique<Vst3TestHost::TestHostContext>("product controller test", mRunLoop);
    Steinberg::IPtr<ProductController> mController;
};

// The product's editor as the controller makes it (the view created, not attached), over an index
// the controller has finished updating: its components by title, a click on a button as JUCE
// delivers it.
class ProductEditorTest : public ProductControllerTest
{
protected:
    void TearDown() override
    {
        if (mView)
            mView->release();
        mView = nullptr;
        ProductControllerTest::TearDown();
    }

    // After InitializeController.
    void CreateEditorOverTheIndex()
    {
        mIndex = &mController->GetPresetManager()->GetPresetBrowserController();
        ASSERT_TRUE(mRunLoop->RunUntil([&] { return !mIndex->IsUpdatePending(); }, 20000));
        mView = mController->createView(Steinberg::Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        ASSERT_TRUE(Builder().GetLastError().empty()) << Builder().GetLastError();
    }
    Corvane::WrapperLib::JucedUIBuilder& Builder() { return mController->GetUIBuilder(0); }
    template <class T>
    T* Get(const std::string& inName)
    {
        return dynamic_cast<T*>(Builder().GetComponent(inName));
    }
    void ClickButton(const std::string& inName)
    {
        auto* button = Get<Corvane::JuceCorvaneLib::Button>(inName);
        ASSERT_NE(button, nullptr) << inName;
        const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(*button, {5.0f, 5.0f});
        button->mouseEnter(event);
        button->mouseDown(event);
        button->mouseUp(event);
    }

    Corvane::JuceCorvaneLib::PresetBrowserController* mIndex = nullptr;
    Steinberg::IPlugView* mView = nullptr;
};

} // namespace PluginTest
