// The edit controller's editor built into this program on the bundle's resources, without a host
// window: the product's GUI built once and kept, one view at a time, the "GUI Size" items sizing
// the view, the host's frame and the image set, the host's about request, and the ends of a view
// and of the controller in either order.

#include "preampprocessor/tests/ProductController.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "preampprocessor/src/controller/PreampUIBuilder.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/JucedBaseView.h"
#include "wrapperlib/src/VST3/JucedViewComp.h"

#include "pluginterfaces/gui/iplugview.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/TestHostContext.h"

#include <vector>

namespace {
namespace ControllerEditor_test {

namespace {

using namespace Steinberg;
using namespace Corvane;
using namespace Corvane::WrapperLib;
using JuceCorvaneLib::DisplayInfo;

// A host's frame. By default it takes every size without a word; it may tell the view the size
// its window got (onSize), which differs from the asked one by mGivenDelta, and answer mAnswer.
class RecordingFrame final : public IPlugFrame
{
public:
    tresult PLUGIN_API resizeView(IPlugView* inView, ViewRect* inRect) override
    {
        mRects.push_back(*inRect);
        if (mTellsView)
        {
            ViewRect given(0, 0, inRect->getWidth() + mGivenDelta.getWidth(),
                           inRect->getHeight() + mGivenDelta.getHeight());
            inView->onSize(&given);
        }
        return mAnswer;
    }
    tresult PLUGIN_API queryInterface(const TUID, void** outObj) override
    {
        *outObj = nullptr;
        return kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return 1; }
    uint32 PLUGIN_API release() override { return 1; }

    std::vector<ViewRect> mRects;
    bool mTellsView = false;
    ViewRect mGivenDelta;
    tresult mAnswer = kResultTrue;
};

struct Resolution
{
    float mValue;
    const char* mName;
    int mWidth;
    int mHeight;
};
// In an order where each item changes the size.
const Resolution kResolutions[] = {{0.5f, "125%", 1000, 550}, {1.0f, "150%", 1200, 660}, {0.0f, "100%", 800, 440}};

// The product's controller (the preferences file stays in the test's folder).
class ControllerEditor : public PluginTest::ProductControllerTest
{
protected:
    ViewRect SizeOf(IPlugView* inView)
    {
        ViewRect size;
        EXPECT_EQ(inView->getSize(&size), kResultTrue);
        return size;
    }
};

TEST_F(ControllerEditor, TheGuiIsBuiltOnceAndServesOneViewAtATime)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(mController->GetUIBuilder(0).GetLastError().empty()) << mController->GetUIBuilder(0).GetLastError();
    JucedViewComp* root = mController->GetViewComp();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetPlugView(), mController->GetPlugView());

    // The first size is the "GUI Size" parameter's (its default item, 100 %), which fits the screen.
    const ViewRect first = SizeOf(view);
    EXPECT_EQ(first.getWidth(), 800);
    EXPECT_EQ(first.getHeight(), 440);

    EXPECT_EQ(mController->createView(Vst::ViewType::kEditor), nullptr);
    // Another view's end, or none, leaves the open view alone.
    mController->editorDestroyed(nullptr);
    EXPECT_NE(mController->GetPlugView(), nullptr);

    view->release();
    EXPECT_EQ(mController->GetPlugView(), nullptr);
    EXPECT_EQ(root->GetBaseView(), nullptr);
    EXPECT_FALSE(root->IsSizeTimerRunning());

    IPlugView* again = mController->createView("any name");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(mController->GetViewComp(), root) << "the GUI is kept, not built again";
    EXPECT_TRUE(root->IsSizeTimerRunning());
    again->release();
    EXPECT_THROW(mController->GetUIBuilder(1), std::runtime_error);
}

TEST_F(ControllerEditor, EachGuiSizeItemSizesTheViewTheHostFrameAndTheImages)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    RecordingFrame frame;
    view->setFrame(&frame);
    for (const Resolution& r : kResolutions)
    {
        frame.mRects.clear();
        mController->ApplyGuiSize(r.mValue);
        const ViewRect size = SizeOf(view);
        EXPECT_EQ(size.getWidth(), r.mWidth) << r.mName;
        EXPECT_EQ(size.getHeight(), r.mHeight) << r.mName;
        if (frame.mRects.empty())
        {
            ADD_FAILURE() << r.mName << ": the host's frame was not asked to resize";
            continue;
        }
        EXPECT_EQ(frame.mRects.back().left, 0);
        EXPECT_EQ(frame.mRects.back().top, 0);
        EXPECT_EQ(frame.mRects.back().getWidth(), r.mWidth) << r.mName;
        EXPECT_EQ(frame.mRects.back().getHeight(), r.mHeight) << r.mName;
        EXPECT_EQ(JuceCorvaneLib::CorvaneImageManager::getInstance()->GetSize(), r.mName);
        EXPECT_EQ(mController->GetUIBuilder(0).GetCurrentResolution(), r.mName);
    }
    view->setFrame(nullptr);
    view->release();
}

// The parameter's own road: a "GUI Size" value set on the controller sizes the open view; with no
// GUI built it only leaves the size the next view opens at.
TEST_F(ControllerEditor, TheGuiSizeParameterSizesTheOpenView)
{
    std::uint32_t guiSize = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "GUI Size", guiSize));
    auto set = [&](float inValue) {
        mController->SetParamFromX(ChangeReason::kController, guiSize, ParamValue(inValue));
    };
    set(0.5f);
    EXPECT_EQ(mController->GetViewComp(), nullptr) << "no GUI is built for a size";

    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(SizeOf(view).getWidth(), 1000) << "opens at the size chosen before";
    for (const Resolution& r : kResolutions)
    {
        set(r.mValue);
        const ViewRect size = SizeOf(view);
        EXPECT_EQ(size.getWidth(), r.mWidth) << r.mName;
        EXPECT_EQ(size.getHeight(), r.mHeight) << r.mName;
    }
    view->release();
}

// "GUI Size" asks the host once for the item's size. The editor takes it when the host gives it;
// a host that refuses, or gives its window another size, leaves the editor at its size and the
// parameter back at the item it shows.
TEST_F(ControllerEditor, TheHostsAnswerToAGuiSizeDecidesTheSizeAndTheParameter)
{
    std::uint32_t guiSize = 0;
    ASSERT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, "GUI Size", guiSize));
    struct Case
    {
        const char* mHost;
        bool mTellsView;
        ViewRect mGivenDelta;
        tresult mAnswer;
        bool mTaken;
    };
    const Case cases[] = {
        {"takes it and tells the view", true, ViewRect(), kResultTrue, true},
        {"takes it without a word", false, ViewRect(), kResultTrue, true},
        {"refuses", false, ViewRect(), kResultFalse, false},
        {"gives another height", true, ViewRect(0, 0, 0, -20), kResultFalse, false},
        {"gives another width", true, ViewRect(0, 0, -20, 0), kResultFalse, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mHost);
        IPlugView* view = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(view, nullptr);
        RecordingFrame frame;
        frame.mTellsView = c.mTellsView;
        frame.mGivenDelta = c.mGivenDelta;
        frame.mAnswer = c.mAnswer;
        view->setFrame(&frame);
        mController->SetParamFromX(ChangeReason::kController, guiSize, ParamValue(1.0f));
        ASSERT_FALSE(frame.mRects.empty()) << "the host was not asked";
        EXPECT_EQ(frame.mRects.front().getWidth(), 1200);
        EXPECT_EQ(frame.mRects.front().getHeight(), 660);
        const ViewRect size = SizeOf(view);
        EXPECT_EQ(size.getWidth(), c.mTaken ? 1200 : 800);
        EXPECT_EQ(size.getHeight(), c.mTaken ? 660 : 440);
        EXPECT_EQ(mController->GetUIBuilder(0).GetCurrentResolution(), c.mTaken ? "150%" : "100%");
        EXPECT_FLOAT_EQ(mController->GetVstParameterValue(guiSize), c.mTaken ? 1.0f : 0.0f);
        if (c.mTaken)
        {
            EXPECT_EQ(frame.mRects.size(), 1u) << "a size the host gave was asked again";
        }
        // Back to 100 % for the next host.
        view->setFrame(nullptr);
        mController->SetParamFromX(ChangeReason::kController, guiSize, ParamValue(0.0f));
        view->release();
    }
}

TEST_F(ControllerEditor, ANewInstanceOpensAtTheChosenSize)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    mController->ApplyGuiSize(0.5f);
    view->release();
    // The choice is a preference: it outlives the instance.
    ASSERT_EQ(mController->terminate(), kResultOk);
    mController = owned(new PluginTest::ProductController);
    ASSERT_EQ(mController->initialize(mContext.get()), kResultOk);
    view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    const ViewRect size = SizeOf(view);
    EXPECT_EQ(size.getWidth(), 1000);
    EXPECT_EQ(size.getHeight(), 550);
    view->release();
}

TEST_F(ControllerEditor, TheHostsAboutRequestOpensTheAboutPanel)
{
    EXPECT_EQ(mController->openAboutBox(true), kResultOk);
    EXPECT_EQ(mController->openAboutBox(false), kResultOk) << "without a view: nothing to open";
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    auto* panel = mController->GetUIBuilder(0).GetComponent("AboutPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(mController->openAboutBox(true), kResultOk);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(mController->openAboutBox(false), kResultOk);
    EXPECT_TRUE(panel->isVisible());
    view->release();
}

TEST_F(ControllerEditor, TerminateLetsGoOfTheEditorWhileTheHostHoldsTheView)
{
    IPlugView* view = mController->createView(Vst::ViewType::kEditor);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(mController->terminate(), kResultOk);
    EXPECT_EQ(mController->GetPlugView(), nullptr);
    EXPECT_EQ(mController->GetViewComp(), nullptr);
    ViewRect size;
    EXPECT_EQ(view->getSize(&size), kResultFalse);
    // The host lets go of the controller first, then of the view, which holds the last reference.
    mController = nullptr;
    view->release();
}

TEST(ControllerEditorLife, NoViewBeforeInitialize)
{
    Resources::getInstance()->AddNewResourcesPath(PluginTest::ResourcesOf(PluginTest::BundlePath()) + "/");
    IPtr<PluginTest::ProductController> controller = owned(new PluginTest::ProductController);
    EXPECT_EQ(controller->createView(Vst::ViewType::kEditor), nullptr);
}

} // namespace

} // namespace ControllerEditor_test
} // namespace
