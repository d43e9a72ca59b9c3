/*
 * Checks how a built GUI description handles its list of resolutions: reading names and paths,
 * scaling the view, choosing an entry for a screen and choosing an image set for a display scale.
 * Each test calls Build, which writes a small XML file, builds it with a new BasicUIBuilder onto a
 * new RecordingView, and then drives the builder's resolution methods. Results are read back from
 * the view, the builder's shared state and the in-memory parameter table. The look and feel, the
 * image manager, the resource paths and the display provider are process-wide, so each test starts
 * from a framework reset and clears the provider it installs.
 */
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace UIBuilderResolutions_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::TempDir;
using ::testing::HasSubstr;

// Keeps the latest selection as "name|path", so "75%|100%" shows that entry 75% was chosen and
// that its path is 100%. An empty string means no selection has reached this view since it was
// made.
class RecordingView : public SmartComponent
{
public:
    RecordingView() : SmartComponent("View") {}
    void OnResolutionSelected(const std::string& inName, const std::string& inPath) override
    {
        mSelected = inName + "|" + inPath;
    }
    std::string mSelected;
};

// Must equal the param='5' that Build writes for __SIZE__, since the description finds the
// parameter by this id.
constexpr std::uint32_t kSizeId = 5;

// Three resolutions, 50% (300 x 200), 75% (450 x 300) and 100% (600 x 400), with or without
// the size parameter.
class UIBuilderResolutionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }

    // The tests install lambdas that capture locals by reference, so the provider is emptied here
    // too, in case a test ended before its own reset. The builder goes before the view because it
    // was given the view's raw pointer.
    void TearDown() override
    {
        DisplayInfo::SetProvider({});
        mBuilder.reset();
        mView.reset();
    }

    // Returns the result of BuildUI, so the caller decides whether a failure is expected. The new
    // view starts at 10 x 10, which matches no listed size, so a view that no resolution has
    // touched can be recognised.
    bool Build(int inSlot, bool inSizeParameter, const std::string& inResolutions = kResolutions,
               float inSizeValue = 0.0f)
    {
        mBuilder.reset();
        mView = std::make_unique<RecordingView>();
        mView->setSize(10, 10);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), inSlot);
        if (inSizeParameter)
        {
            InMemoryParameterTable::SParameter size;
            size.mId = kSizeId;
            size.mName = "GUI size";
            size.mItems = {"50%", "75%", "100%"};
            size.mValue = inSizeValue;
            // The parameter has to be in the table before BuildUI runs, because __SIZE__ is bound
            // to its id during the build.
            mBuilder->GetParameterTable().AddParameter(size);
        }
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before BuildUI reads it.
        std::ofstream(path, std::ios::binary)
            << "<rootnode><constants><double name='BASEW' value='600'/>"
            << (inSizeParameter ? "<string name='__SIZE__' param='5'/>" : "") << "</constants><resolutions>"
            << inResolutions << "</resolutions><components x='0' y='0' w='10' h='10'/></rootnode>";
        return mBuilder->BuildUI(path, "", false);
    }

    std::vector<InMemoryParameterTable::SWrite> SizeWrites() const
    {
        return mBuilder->GetParameterTable().GetWritesOf(kSizeId);
    }

    // Names and paths differ so that tests can tell them apart: 75% has path 100% and 100% has
    // path 200%. The 50% entry gives no path, and its name then serves as one. The last entry is
    // the reference for the scale.
    static constexpr const char* kResolutions = "<r name='50%' w='BASEW/2' h='200'/><r name='75%' path='100%' w='BASEW*0.75' h='300'/>"
                                                "<r name='100%' path='200%' w='BASEW' h='400'/>";

    // Members are destroyed in reverse order, so the folder outlives the view and the builder.
    TempDir mDir;
    std::unique_ptr<RecordingView> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

TEST_F(UIBuilderResolutionsTest, SwitchingScalesTheViewWritesTheParameterSilentlyAndScalesTheMenuFont)
{
    ASSERT_TRUE(Build(0, true)) << mBuilder->GetLastError();
    OpenGLViewContext context(mView.get());
    mView->SetRenderContext(&context);
    // Read before the first switch, because the later heights are compared with this unscaled one.
    const float baseFont = ALookAndFeel::getInstance()->GetBasePopupMenuFont().getHeight();

    mBuilder->SetResolution("50%");
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "50%");
    EXPECT_FLOAT_EQ(mBuilder->GetShared().mScale, 0.5f);
    EXPECT_EQ(mView->getWidth(), 300);
    EXPECT_EQ(mView->getHeight(), 200);
    EXPECT_EQ(mView->mSelected, "50%|50%");
    EXPECT_FLOAT_EQ(context.mScale, 0.5f);
    EXPECT_FLOAT_EQ(ALookAndFeel::getInstance()->getPopupMenuFont().getHeight(), baseFont * 0.5f);
    // The parameter stood on item 0 already: nothing written.
    EXPECT_TRUE(SizeWrites().empty());

    mBuilder->SetResolution("75%");
    EXPECT_FLOAT_EQ(mBuilder->GetShared().mScale, 0.75f);
    EXPECT_EQ(mView->getWidth(), 450);
    EXPECT_EQ(mView->mSelected, "75%|100%");
    // Item 1 of three stands at 1 / (3 - 1) = 0.5, and it is the first write since the build.
    ASSERT_EQ(SizeWrites().size(), 1u);
    EXPECT_FLOAT_EQ(SizeWrites()[0].mValue, 0.5f);
    EXPECT_FALSE(SizeWrites()[0].mNotify);
    // Scales do not pile up on the menu font.
    EXPECT_FLOAT_EQ(ALookAndFeel::getInstance()->getPopupMenuFont().getHeight(), baseFont * 0.75f);

    mBuilder->SetResolution("100%");
    EXPECT_FLOAT_EQ(mBuilder->GetShared().mScale, 1.0f);
    EXPECT_EQ(mView->getWidth(), 600);

    // An unknown name is kept as the current one; the view takes the last size.
    mView->setSize(1, 1);
    // The view was just shrunk to 1 x 1, so the 600 x 400 seen afterwards comes from this call.
    mBuilder->SetResolution("33%");
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "33%");
    EXPECT_EQ(mView->getWidth(), 600);
    EXPECT_EQ(mView->getHeight(), 400);
    EXPECT_FLOAT_EQ(mBuilder->GetShared().mScale, 1.0f);
    // The context is a local that dies with this scope while the view lives on until TearDown, so
    // it is detached first.
    mView->SetRenderContext(nullptr);
}

// In slot 1 a switch leaves the view at 10 x 10, the scale at 1 and the selection callback
// uncalled. Choosing 50% writes nothing because the parameter already stands on item 0; 100% is
// item 2 and writes 2 / 2 = 1, hence exactly one write.
TEST_F(UIBuilderResolutionsTest, AProductSlotMovesTheParameterOnly)
{
    ASSERT_TRUE(Build(1, true)) << mBuilder->GetLastError();
    mBuilder->SetResolution("50%");
    mBuilder->SetResolution("100%");
    ASSERT_EQ(SizeWrites().size(), 1u);
    EXPECT_FLOAT_EQ(SizeWrites()[0].mValue, 1.0f);
    EXPECT_FLOAT_EQ(mBuilder->GetShared().mScale, 1.0f);
    EXPECT_EQ(mView->getWidth(), 10);
    EXPECT_EQ(mView->mSelected, "");
}

// Names and paths are numbers with one trailing character; the reference must be above 0.
TEST_F(UIBuilderResolutionsTest, NamesAndPathsAreCheckedWhenTheListIsRead)
{
    struct SCase
    {
        const char* mResolutions;
        const char* mError; // null: builds
    };
    // The trailing character is free, so 90x and 120y pass. A lone % has no number, and
    // 99999999999 does not fit a 32-bit int. 0% is refused as the last entry, which is the
    // reference, but accepted before 50%.
    const SCase cases[] = {
        {"<r name='90%' w='1' h='1'/>", nullptr},
        {"<r name='90x' path='120y' w='1' h='1'/>", nullptr},
        {"<r name='big' w='1' h='1'/>", "Resolution big Invalid name, should be of type 90% "},
        {"<r name='%' w='1' h='1'/>", "Resolution % Invalid name"},
        {"<r name='-5%' w='1' h='1'/>", "Resolution -5% Invalid name"},
        {"<r name='99999999999%' w='1' h='1'/>", "Invalid name"},
        {"<r name='90%' path='hd' w='1' h='1'/>", "Resolution 90% Invalid path hd, should be of type 90% "},
        {"<r name='50%' w='1' h='1'/><r name='0%' w='1' h='1'/>",
         "Resolution 0% can't be the reference resolution: its number must be above 0"},
        {"<r name='0%' w='1' h='1'/><r name='50%' w='1' h='1'/>", nullptr},
        {"<r name='50%' h='1'/>", "Attribute (w) required not defined"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mResolutions);
        const bool built = Build(0, false, c.mResolutions);
        if (!c.mError)
        {
            EXPECT_TRUE(built) << mBuilder->GetLastError();
            continue;
        }
        EXPECT_FALSE(built);
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }
}

TEST_F(UIBuilderResolutionsTest, TheScreenChoice)
{
    struct SCase
    {
        const char* mName;
        bool mSizeParameter;
        float mSizeValue; // item 0, 1 or 2 at 0, 0.5, 1
        int mScreenWidth;
        int mScreenHeight;
        float mDisplayScale;
        const char* mChosen;
    };
    // The parameter's item wins if it fits, otherwise the largest entry that fits, otherwise the
    // first. On a screen 450 wide the 75% entry is exactly 450 and fails the strict test, so 50%
    // is taken. At scale 2 a width of 320 counts as 640, which has room for 600, while a height of
    // 350 stays 350 and rules out the 400 of 100%.
    const SCase cases[] = {
        {"the parameter's item fits", true, 0.5f, 1000, 1000, 1.0f, "75%"},
        {"it must fit strictly", true, 0.5f, 450, 1000, 1.0f, "50%"},
        {"largest that fits", true, 1.0f, 500, 1000, 1.0f, "75%"},
        {"none fits: the first", false, 0.0f, 100, 100, 1.0f, "50%"},
        {"without parameter: largest that fits", false, 0.0f, 1000, 1000, 1.0f, "100%"},
        // Scale 2 doubles the width room only.
        {"scale 2 widens the width test", false, 0.0f, 320, 1000, 2.0f, "100%"},
        {"the height test stays plain", false, 0.0f, 320, 350, 2.0f, "75%"},
        {"scale 1 on the same screen", false, 0.0f, 320, 1000, 1.0f, "50%"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        ASSERT_TRUE(Build(0, c.mSizeParameter, kResolutions, c.mSizeValue)) << mBuilder->GetLastError();
        mBuilder->ChooseResolutionForScreen(c.mScreenWidth, c.mScreenHeight, c.mDisplayScale);
        EXPECT_EQ(mBuilder->GetCurrentResolution(), c.mChosen);

        // The same through the display the view is on.
        ASSERT_TRUE(Build(0, c.mSizeParameter, kResolutions, c.mSizeValue)) << mBuilder->GetLastError();
        // Captures the loop's case by reference, so it has to be removed before the next pass.
        DisplayInfo::SetProvider([&](juce::Point<int>) {
            return DisplayInfo::SDisplay{{0, 0, c.mScreenWidth, c.mScreenHeight}, c.mDisplayScale};
        });
        mBuilder->SetResolutionForMainDisplay();
        EXPECT_EQ(mBuilder->GetCurrentResolution(), c.mChosen);
        DisplayInfo::SetProvider({});
    }
    // Nothing listed: nothing chosen.
    ASSERT_TRUE(Build(0, false, ""));
    mBuilder->ChooseResolutionForScreen(1000, 1000, 1.0f);
    EXPECT_EQ(mBuilder->GetCurrentResolution(), "");
}

TEST_F(UIBuilderResolutionsTest, ImageSetForTheDisplayScale)
{
    // Paths 50%, 100%, 200%: at 75% the 100% set on scale 1, the 200% set on scale 2.
    struct SCase
    {
        const char* mResolution;
        float mDisplayScale;
        const char* mSize;
    };
    // The wanted size is the resolution's number times the display scale, and the smallest path
    // not below it is taken: 75 x 1 gives 100%, 75 x 2 = 150 gives 200%, 50 x 2 gives 100%. 100 x
    // 3 = 300 exceeds every path, so the manager keeps its size.
    const SCase cases[] = {
        {"75%", 1.0f, "100%"}, {"75%", 2.0f, "200%"}, {"50%", 1.0f, "50%"}, {"50%", 2.0f, "100%"},
        {"100%", 1.0f, "100%"}, {"100%", 2.0f, "200%"}, {"100%", 3.0f, "keep"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mResolution) + " x" + std::to_string(c.mDisplayScale));
        ASSERT_TRUE(Build(0, false)) << mBuilder->GetLastError();
        mBuilder->SetResolution(c.mResolution);
        // A marker set after SetResolution, so that the value read below is the work of
        // SelectImageSetForResolution alone.
        CorvaneImageManager::getInstance()->SetSize("keep");
        DisplayInfo::SetProvider([&](juce::Point<int>) {
            return DisplayInfo::SDisplay{{0, 0, 2000, 2000}, c.mDisplayScale};
        });
        mBuilder->SelectImageSetForResolution();
        EXPECT_EQ(CorvaneImageManager::getInstance()->GetSize(), c.mSize);
        DisplayInfo::SetProvider({});
    }
}

} // namespace

} // namespace UIBuilderResolutions_test
} // namespace
