/*
 * Checks the view's sizing and OpenGL state, and the base view that can put a developer toolbar
 * above it. The first tests use a bare ViewComp or OpenGLViewContext, while the BaseViewTest ones
 * write a small XML description to a temporary directory, build it into a view and hand builder
 * and view to a BaseView. Clicks go straight to onSmartComponentClicked, and results are read back
 * from component bounds, the builder's shared state or the saved file. Framework state and the
 * display provider are global, so each test resets the former first and ScopedDisplay clears the
 * latter when it goes.
 */
#include "jucecorvanelib/src/builder/ViewComp.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"
#include "jucecorvanelib/src/builder/BaseView.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace ViewComp_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;

// Makes DisplayInfo report one display of the given size and scale for as long as the object
// lives. The destructor installs an empty provider, not the one that was there before, so two of
// these must not be nested.
class ScopedDisplay
{
public:
    ScopedDisplay(int inWidth, int inHeight, float inScale)
    {
        // The sizes are captured by value because the provider is called long after the
        // constructor's parameters are gone. The point asked about is ignored: every position lies
        // on the same display.
        DisplayInfo::SetProvider([=](juce::Point<int>) {
            return DisplayInfo::SDisplay{{0, 0, inWidth, inHeight}, inScale};
        });
    }
    ~ScopedDisplay() { DisplayInfo::SetProvider({}); }
};

TEST(ViewCompTest, RenderingSlotScreenRoomAndResolutionName)
{
    testsupport::gui::ResetFrameworkState();
    ViewComp view("view");
    EXPECT_TRUE(view.isOpaque());
    EXPECT_TRUE(view.IsOpenGLRenderingEnabled());
    // The editor's tooltips live inside it, hidden until a tip is due.
    EXPECT_EQ(view.GetTooltipWindow().getParentComponent(), &view);
    EXPECT_FALSE(view.GetTooltipWindow().isVisible());
    // 1 stops frame drawing, 0 resumes it.
    EXPECT_TRUE(view.CallSlot<void(int)>("SetOpenGLRendering", 1));
    EXPECT_FALSE(view.IsOpenGLRenderingEnabled());
    EXPECT_TRUE(view.CallSlot<void(int)>("SetOpenGLRendering", 0));
    EXPECT_TRUE(view.IsOpenGLRenderingEnabled());

    // The display must be in place before SetSize, which limits the height to the room it finds
    // there.
    const ScopedDisplay display(1920, 800, 1.0f);
    view.setTopLeftPosition(0, 30);
    view.SetSize(500, 1000);
    EXPECT_EQ(view.getWidth(), 500);
    // Room is counted from the view's top at y 30 down to the bottom margin, so 1000 is cut to 770
    // less the margin. GetRequestedHeight still gives the uncut 1000.
    EXPECT_EQ(view.getHeight(), 800 - DisplayInfo::kScreenBottomMargin - 30);
    EXPECT_EQ(view.GetRequestedHeight(), 1000);
    // 300 fits into the room, so it is taken as it is.
    view.SetSize(500, 300);
    EXPECT_EQ(view.getHeight(), 300);

    // Of the two texts, the first is the one kept as the resolution name.
    view.OnResolutionSelected("90%", "100%");
    EXPECT_EQ(view.GetResolutionName(), "90%");
}

TEST(ViewCompTest, NoOpenGLContextWithoutABaseViewOrWhileSwitchedOff)
{
    testsupport::gui::ResetFrameworkState();
    // The null contexts expected below rest on this default, so the test stops here if OpenGL is
    // allowed.
    ASSERT_FALSE(OpenGLViewContext::IsOpenGLAllowed()) << "off by default";
    ViewComp view("view");
    view.InheritOpenGLContext();
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    BaseView base(nullptr, &view);
    view.AttachToBaseView(&base);
    view.InheritOpenGLContext();
    EXPECT_EQ(view.GetOpenGLContext(), nullptr);
    // A frame asked for anyway draws nothing without a context.
    view.renderOpenGL();
    // The base view was declared last and is destroyed first; the view is taken out of it while
    // both are still whole.
    base.removeChildComponent(&view);
}

// The children hold the view's OpenGL state: they must go before it.
TEST(ViewCompTest, ChildrenAreDeletedBeforeTheViewContext)
{
    testsupport::gui::ResetFrameworkState();
    // Writes the context's scale to a variable outside the view while it is being destroyed, which
    // shows whether the context could still be read at that moment.
    class ReadsContextOnDeletion : public SmartComponent
    {
    public:
        explicit ReadsContextOnDeletion(float& outScale) : SmartComponent("child"), mScale(outScale) {}
        ~ReadsContextOnDeletion() override
        {
            // With no context the variable keeps its 0, and the final expectation fails.
            if (GetRenderContext())
                mScale = GetRenderContext()->GetScale();
        }
        float& mScale;
    };
    // Declared outside the block because the child's destructor writes to it when the view goes at
    // the block's end.
    float seen = 0.0f;
    {
        auto view = std::make_unique<ViewComp>("view");
        view->GetRenderContext()->SetScale(1.5f);
        // There is no delete here: the view deletes the child it is given, and that deletion is
        // what the test observes.
        auto* child = new ReadsContextOnDeletion(seen);
        view->AddSmartChild(child);
        // The child shares the view's context only through this call, so the assertion after it
        // makes sure the destructor will have something to read.
        child->InheritOpenGLContext();
        ASSERT_EQ(child->GetRenderContext(), view->GetRenderContext());
    }
    EXPECT_FLOAT_EQ(seen, 1.5f);
}

TEST(ViewCompTest, ViewContextScaleNameImageAndShaders)
{
    testsupport::gui::ResetFrameworkState();
    juce::Component owner;
    owner.setBounds(10, 0, 100, 50);
    OpenGLViewContext context(&owner);
    // Zero and negative scales are refused, so the scale is still 1 afterwards.
    context.SetScale(0.0f);
    context.SetScale(-1.0f);
    EXPECT_FLOAT_EQ(context.GetScale(), 1.0f);
    context.SetScale(2.0f);
    // The line width grows with the scale: 1.0 x 3.4 x 2.0 gives 6.8.
    EXPECT_FLOAT_EQ(context.GetScaledLineWidth(), 1.0f * 3.4f * 2.0f);
    context.SetName("a");
    // An empty name is ignored and the earlier one stays.
    context.SetName("");
    EXPECT_EQ(context.GetName(), "a");

    // Without continuous repainting there is no image, even a large enough one.
    EXPECT_TRUE(context.IsImageTooSmall());
    context.ResizeRenderImage();
    EXPECT_EQ(context.GetRenderImage(), nullptr);
    context.mContinuousRepaint = true;
    context.ResizeRenderImage();
    ASSERT_NE(context.GetRenderImage(), nullptr);
    // The image has the owner's size times the scale: 100 x 50 at scale 2 gives 200 x 100.
    EXPECT_EQ(context.GetRenderImage()->getWidth(), 200);
    EXPECT_EQ(context.GetRenderImage()->getHeight(), 100);
    EXPECT_FALSE(context.IsImageTooSmall());
    // One more pixel of width needs 202 image pixels where 200 exist, so the image counts as too
    // small until it is resized.
    owner.setSize(101, 50);
    EXPECT_TRUE(context.IsImageTooSmall());
    context.mContinuousRepaint = false;
    // Resizing with continuous repainting off drops the existing image rather than keeping it.
    context.ResizeRenderImage();
    EXPECT_EQ(context.GetRenderImage(), nullptr);
    // An owner without width needs no image, so even a missing one is not too small.
    owner.setSize(0, 50);
    EXPECT_FALSE(context.IsImageTooSmall());

    EXPECT_EQ(context.GetCurrentShader(), OpenGLViewContext::kShaderNone);
    // An index with no shader behind it leaves the current shader as it was.
    context.CreateShaderProgram(5);
    EXPECT_EQ(context.GetCurrentShader(), OpenGLViewContext::kShaderNone);
    // Index 0 is accepted as the current shader, yet it has no program object, so the two getters
    // must be read separately.
    context.CreateShaderProgram(0);
    EXPECT_EQ(context.GetCurrentShader(), 0);
    EXPECT_EQ(context.GetShaderProgram(), nullptr);
    EXPECT_STREQ(OpenGLViewContext::GetShaderSources(0).first, "nothing");
    EXPECT_NE(std::string(OpenGLViewContext::GetShaderSources(1).second).find("uniform float width"), std::string::npos);
    EXPECT_NE(std::string(OpenGLViewContext::GetShaderSources(2).second).find("uniform float height"), std::string::npos);
}

// Gives each test a temporary resources directory, a view and a builder that fills the view from
// an XML file written by Build.
class BaseViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // Sub-files are named relative to this directory, as in gui/part.xml.
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }

    // Builds a label "a" at (10, 20) in a view; with the developer toolbar when asked.
    void Build(bool inToolbar, const std::string& inFile = "<label title='a' x='10' y='20' w='5' h='5'/>")
    {
        // The old builder goes and the view's child records are cleared before a new builder takes
        // the same view, which lets a test call Build more than once.
        mBuilder.reset();
        mView.ClearChildRecords();
        mBuilder = std::make_unique<BasicUIBuilder>(&mView, 0);
        mPath = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(mPath).parent_path());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before BuildUI reads it.
        std::ofstream(mPath, std::ios::binary)
            << "<rootnode><!-- kept --><sharedcomponents>" << (inToolbar ? "<debugtoolbar/>" : "")
            << "</sharedcomponents><components x='0' y='0' w='300' h='200'>" << inFile << "</components></rootnode>";
        // A fatal assertion in a helper leaves only the helper; the calling test goes on after a
        // failed build.
        ASSERT_TRUE(mBuilder->BuildUI(mPath, "", false)) << mBuilder->GetLastError();
    }

    std::string ReadFile() const
    {
        // Binary mode keeps line endings untouched, so that two readings can be compared byte for
        // byte.
        std::ifstream file(mPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    // Members are destroyed in reverse order: the builder goes before the view it points to, and
    // the directory goes last.
    testsupport::TempDir mDir;
    ViewComp mView{"view"};
    std::unique_ptr<BasicUIBuilder> mBuilder;
    std::string mPath;
};

TEST_F(BaseViewTest, ToolbarPlacesTheViewBelowItAndListensToTheComponents)
{
    Build(true);
    {
        // The inner block ends the base view's life early, so that the listener can be checked
        // after its destructor has run.
        BaseView base(mBuilder.get(), &mView);
        ASSERT_TRUE(base.IsToolbarShown());
        // A height set by hand gives the sums below a known 24.
        base.GetDebugToolbar().setSize(300, 24);
        mView.AttachToBaseView(&base);
        EXPECT_EQ(mView.getY(), 24);
        EXPECT_EQ(base.getHeight(), mView.getHeight() + 24);
        EXPECT_EQ(base.getWidth(), mView.getWidth());
        // The view's own resizes follow on the base view.
        mView.setSize(320, 100);
        // 100 for the view plus 24 for the toolbar.
        EXPECT_EQ(base.getHeight(), 124);
        EXPECT_EQ(base.GetDebugToolbar().getWidth(), 320);
        EXPECT_EQ(mBuilder->GetShared().mComponentsListener, base.GetDebugToolbar().GetComponentMover());
        ASSERT_EQ(base.GetDebugToolbar().GetButtons().size(), 2u);
        // A hidden toolbar takes no height, although the description still asks for one.
        base.ShowDebugToolbar(false);
        EXPECT_EQ(base.GetToolbarHeight(), 0);
        base.ShowDebugToolbar(true);
        base.removeChildComponent(&mView);
    }
    // The base view took its listener back from the components.
    EXPECT_EQ(mBuilder->GetShared().mComponentsListener, nullptr);

    Build(false);
    BaseView plain(mBuilder.get(), &mView);
    EXPECT_FALSE(plain.IsToolbarShown());
    EXPECT_EQ(plain.GetToolbarHeight(), 0);
}

TEST_F(BaseViewTest, RebuildRunsOnceAfterTheClicks)
{
    Build(true);
    // Counts the calls instead of rebuilding, so the builder and the view stay as they are.
    class CountingBaseView : public BaseView
    {
    public:
        using BaseView::BaseView;
        void Rebuild() override { ++mRebuilds; }
        int mRebuilds = 0;
    };
    CountingBaseView base(mBuilder.get(), &mView);
    // This component is not part of the toolbar, so the base view can only recognise it by its
    // name.
    SmartComponent rebuild("Rebuild_Button");
    const juce::MouseEvent click = testsupport::gui::MakeMouseEvent(rebuild, {1.0f, 1.0f});
    base.onSmartComponentClicked(&rebuild, click);
    base.onSmartComponentClicked(&rebuild, click);
    EXPECT_EQ(base.mRebuilds, 0) << "not inside the click";
    // The rebuild comes through the message loop, once the click handlers have returned. Pumping
    // stops at the first one.
    EXPECT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return base.mRebuilds > 0; }));
    EXPECT_FALSE(base.GetRebuildHelper().isTimerRunning());
    // Any rebuild timer the clicks started, repeating or not, would have fired again by now.
    ASSERT_TRUE(testsupport::gui::PumpPastTimersDueWithin(250));
    EXPECT_EQ(base.mRebuilds, 1);
}

TEST_F(BaseViewTest, SaveWritesOnlyTheMovedComponentsPosition)
{
    Build(true, "<label title='a' x='10' y='20' w='5' h='5'/><label title='b' w='5' h='5' offset-x='1'/>");
    BaseView base(mBuilder.get(), &mView);
    SmartComponent save("Save_Button");
    const juce::MouseEvent click = testsupport::gui::MakeMouseEvent(save, {1.0f, 1.0f});
    // Kept to show that a save with nothing selected changes no byte.
    const std::string before = ReadFile();

    // No component selected: nothing written.
    base.onSmartComponentClicked(&save, click);
    EXPECT_EQ(ReadFile(), before);

    SmartComponent* a = mBuilder->GetComponent("a");
    a->setTopLeftPosition(91, 40);
    // Saving acts on the mover's current component, so moving the label is not enough without
    // selecting it.
    base.GetDebugToolbar().GetComponentMover()->SetCurrentComponent(a);
    const ScopedDisplay display(2000, 2000, 1.0f);
    // Positions are divided by this scale on the way to the file: 91 / 0.9 is 101.1, written as
    // 101, and 40 / 0.9 is 44.4, written as 44.
    mBuilder->GetShared().mScale = 0.9f;
    base.onSmartComponentClicked(&save, click);
    const std::string after = ReadFile();
    EXPECT_NE(after.find("<!-- kept -->"), std::string::npos) << after;
    // Only x and y change; the size stays as described.
    EXPECT_NE(after.find("title=\"a\" x=\"101\" y=\"44\" w=\"5\" h=\"5\""), std::string::npos) << after;
    // The label that was not selected gains no x or y and keeps its offset.
    EXPECT_NE(after.find("title=\"b\" w=\"5\" h=\"5\" offset-x=\"1\""), std::string::npos) << after;
}

TEST_F(BaseViewTest, LayoutEditingSearchesSubFilesAndLeavesUnknownTitlesAlone)
{
    // The sub-file must exist before Build, because the main description refers to it.
    std::filesystem::create_directories(mDir / "gui");
    std::ofstream(mDir / "gui/part.xml", std::ios::binary)
        << "<rootnode><components><label title='inner' x='1' y='2' w='3' h='3'/></components></rootnode>";
    Build(true, "<label title='a' x='10' y='20' w='5' h='5'/><xmlfile_component title='sub' filename='gui/part.xml'/>");
    const std::string mainBefore = ReadFile();
    // The display's scale multiplies a saved position: with a builder scale of 1, -5 and 7 become
    // -10 and 14.
    const ScopedDisplay display(2000, 2000, 2.0f);

    // A component nobody describes: false, no file touched (byte for byte).
    SmartComponent stranger("stranger");
    EXPECT_FALSE(mBuilder->SaveComponentBoundsInFile(&stranger, mPath));
    EXPECT_EQ(ReadFile(), mainBefore);

    // Found in the sub-file: that file changes, the main one does not.
    SmartComponent inner("inner");
    // This is a separate component, not the one the builder made, so its entry is found by title.
    // Negative positions are saved too.
    inner.setTopLeftPosition(-5, 7);
    mBuilder->GetShared().mScale = 1.0f;
    EXPECT_TRUE(mBuilder->SaveComponentBoundsInFile(&inner, mPath));
    EXPECT_EQ(ReadFile(), mainBefore);
    std::ifstream part(mDir / "gui/part.xml", std::ios::binary);
    const std::string partText((std::istreambuf_iterator<char>(part)), std::istreambuf_iterator<char>());
    EXPECT_NE(partText.find("x=\"-10\" y=\"14\""), std::string::npos) << partText;

    // Without the toolbar nothing is saved.
    Build(false);
    EXPECT_FALSE(mBuilder->SaveCurrentComponentBounds());

    // A description that no longer parses throws a plain exception.
    std::ofstream(mPath, std::ios::binary) << "<rootnode><components></x></rootnode>";
    EXPECT_THROW(mBuilder->SaveComponentBoundsInFile(&inner, mPath), std::exception);
    // Well-formed XML with another root element is refused in the same way as XML that does not
    // parse.
    std::ofstream(mPath, std::ios::binary) << "<other/>";
    EXPECT_THROW(mBuilder->SaveComponentBoundsInFile(&inner, mPath), std::exception);
}

} // namespace

} // namespace ViewComp_test
} // namespace
