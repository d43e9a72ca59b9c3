/*
 * Builds small XML descriptions and checks the resulting component tree, constants, styles,
 * listeners and error texts. BuildComponents wraps markup in a components node, Build wraps that
 * in a rootnode and writes it to a temporary file, and BuildUI reads the file back; tests then
 * look components up by title or inspect the builder's shared state. Each build gets its own
 * builder, so a test that builds again makes a new one first, and where the view is kept it often
 * clears the view's child records too. The resource paths, image manager and component factory are
 * process-wide and outlive a builder.
 */
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
namespace UIBuilder_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::TempDir;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;
using ::testing::HasSubstr;

// Creates the parent folders first, since an output stream does not create them. An existing file
// is overwritten, and the unnamed stream closes at the end of the statement, so the text is
// complete on disk when this returns.
void WriteFile(const std::string& inPath, const std::string& inText)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

// A file that can't be opened gives an empty string. Binary mode keeps the bytes as they are,
// which the byte-exact comparison of the component record needs.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives "x y w h" relative to the parent, for instance "10 20 300 200". A null component gives
// "none", so a failed lookup shows up as a text mismatch instead of a crash.
std::string Bounds(const juce::Component* inComponent)
{
    return inComponent ? inComponent->getBounds().toString().toStdString() : "none";
}

// A headless build of one description under a 400 x 300 view.
class UIBuilderTest : public ::testing::Test
{
protected:
    // The view is made and sized before MakeBuilder, which passes its raw pointer on to the
    // builder.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
        MakeBuilder(0);
    }

    // The builder goes before the view it points to. Resetting an empty pointer does nothing, so a
    // test may already have destroyed either one.
    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    // The explicit reset destroys the old builder before the new one is constructed; a plain
    // assignment would have both on the same view for a moment. The view itself is kept, so
    // parameters, flags and hooks set on the old builder must be set again, and the view's earlier
    // child records are the caller's concern.
    void MakeBuilder(int inSlot)
    {
        mBuilder.reset();
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), inSlot);
    }

    // The description's sections inside "rootnode"; "components" spans the view unless given.
    bool Build(const std::string& inSections, const std::string& inProduct = "")
    {
        WriteFile(Path(), "<rootnode>" + inSections + "</rootnode>");
        return mBuilder->BuildUI(Path(), inProduct, false);
    }
    // Places the other sections before the components node. Their position does not matter to the
    // build, as the test on section order shows.
    bool BuildComponents(const std::string& inComponents, const std::string& inOther = "")
    {
        return Build(inOther + "<components x='0' y='0' w='400' h='300'>" + inComponents + "</components>");
    }
    // One path for the whole test, so each build overwrites the previous description. The stem
    // Main_gui also appears in the name of the used-component record.
    std::string Path() const { return mDir / "gui/Main_gui.xml"; }
    std::string BoundsOf(const std::string& inTitle) const { return Bounds(mBuilder->GetComponent(inTitle)); }
    // Belongs to the current builder, so read it before MakeBuilder replaces that builder.
    const std::string& Error() const { return mBuilder->GetLastError(); }

    TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

// Whether the file is absent, malformed or has wrong content, BuildUI returns false instead of
// throwing, and the error text names both the cause and the file.
TEST_F(UIBuilderTest, FailurePolicyOfTheBuild)
{
    struct SCase
    {
        const char* mName;
        const char* mFile; // null: no file
        const char* mError;
    };
    const SCase cases[] = {
        {"missing file", nullptr, "[XML] File not existing "},
        {"parse error", "<rootnode><components></rootnode>", ".xml : std::exception"},
        {"no rootnode", "<other/>", "Node (rootnode) required not defined (src/DeclarativeUI/UIBuilder"},
        {"no components", "<rootnode/>", "Node (components) required not defined ("},
        {"unknown element", "<rootnode><components x='0' y='0' w='10' h='10'><labl title='t' x='0' y='0' w='1' h='1'/>"
                            "</components></rootnode>",
         "[XML] (0) Node not existing labl title = t"},
        {"unknown action", "<rootnode><components x='0' y='0' w='10' h='10'/><actions><fly title='f'/></actions></rootnode>",
         "Actions - Node not existing fly title = f"},
        {"untitled component", "<rootnode><components x='0' y='0' w='10' h='10'><label x='0'/></components></rootnode>",
         "Attribute (title) required not defined"},
        {"root without size", "<rootnode><components/></rootnode>", "View: Attribute (x) required not defined"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        MakeBuilder(0);
        // The cases share one path, so a leftover file would turn the missing-file case into a
        // different one. Removing a file that does not exist is not an error.
        std::filesystem::remove(Path());
        if (c.mFile)
            WriteFile(Path(), c.mFile);
        EXPECT_FALSE(mBuilder->BuildUI(Path(), "", false));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
        EXPECT_THAT(Error(), HasSubstr(Path()));
    }
}

// The build fails on the second "a", but the lookup still gives the first one, at 1 2 3 4. Both
// labels have been attached by then, hence two children.
TEST_F(UIBuilderTest, DuplicateTitlesKeepTheFirstAndNameClashesWithActionsFail)
{
    EXPECT_FALSE(BuildComponents("<label title='a' x='1' y='2' w='3' h='4'/><label title='a' x='5' y='6' w='7' h='8'/>"));
    EXPECT_THAT(Error(), HasSubstr("Component a already found."));
    EXPECT_EQ(BoundsOf("a"), "1 2 3 4");
    EXPECT_EQ(mView->getNumChildComponents(), 2) << "the second stays attached, unregistered";
}

// The constants stand after the components that use them, and still the title T_NAME becomes
// "first" and X0 becomes 5. So the sections are handled in a fixed order, not in the order of the
// file.
TEST_F(UIBuilderTest, SectionsInAnyOrderAndTheParseCount)
{
    ScopedGuiLog log;
    EXPECT_TRUE(Build("<components x='0' y='0' w='400' h='300'><label title='T_NAME' x='X0' y='0' w='10' h='10'/>"
                      "<label title='b' x='0' y='0' w='10' h='10'/></components>"
                      "<predefined-styles/><constants><double name='X0' value='5'/><string name='T_NAME' value='first'/>"
                      "</constants><constants><double name='X1' value='1'/></constants>"));
    EXPECT_EQ(Error(), "");
    EXPECT_EQ(BoundsOf("first"), "5 0 10 10");
    EXPECT_EQ(mBuilder->GetShared().mConstants.count("X1"), 0u) << "a second section of a name is ignored";
    // The count is the two labels plus the view itself, which is registered under the title "View
    // Component".
    EXPECT_TRUE(log.Contains("[XML] Parse file OK. (3 Components)"));
    EXPECT_EQ(mBuilder->GetComponent("View Component"), mView.get());
}

// The height "tall" is not a number, so reading the section fails in slot 0. In slot 1 the same
// description builds, because the section is not evaluated there.
TEST_F(UIBuilderTest, LookAndFeelOnlyInTheMainSlot)
{
    const std::string sections = "<lookandfeel popupmenu-item-height='tall'/><components x='0' y='0' w='400' h='300'/>";
    EXPECT_FALSE(Build(sections));
    EXPECT_THAT(Error(), HasSubstr("popupmenu-item-height"));
    MakeBuilder(1);
    EXPECT_TRUE(Build(sections)) << Error();
}

// The int element is not a known kind of constant. Reading stops there, so A exists and C does
// not, but the components are still built. BuildUI returns false with an empty error text, so a
// caller has to test the return value and can't rely on the text alone.
TEST_F(UIBuilderTest, AFalseConstantsSectionFailsWithoutAReason)
{
    EXPECT_FALSE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/>",
                                 "<constants><double name='A' value='1'/><int name='B' value='2'/>"
                                 "<double name='C' value='3'/></constants>"));
    EXPECT_EQ(Error(), "");
    EXPECT_NE(mBuilder->GetComponent("a"), nullptr) << "the build runs to its end";
    EXPECT_EQ(mBuilder->GetShared().mConstants.count("A"), 1u);
    EXPECT_EQ(mBuilder->GetShared().mConstants.count("C"), 0u);
}

// Inside panel PW is 300 and PH is 200, so a lies at x = 300 - 50 = 250, y = 100 and fills 200 -
// 100 = 100. An offset counts from the previous sibling's far edge: b starts at 250 + 20 + 5 = 275
// and c at 100 + 100 - 60 = 140, each taking over what it does not state. PXB and PYE are the
// previous sibling's left and bottom edges, 275 and 150, and PXE is its right edge, 300, so d is
// 25 wide.
TEST_F(UIBuilderTest, GeometryWithPositionMacrosOffsetsAndFill)
{
    ASSERT_TRUE(BuildComponents("<label title='panel' x='10' y='20' w='300' h='200'>"
                                "  <label title='a' x='PW-50' y='PH/2' w='20' h='FILL'/>"
                                "  <label title='b' offset-x='5'/>"
                                "  <label title='c' offset-y='-60' w='FILL' h='10'/>"
                                "  <label title='d' x='PXB' y='PYE' w='PXE-PXB' h='1'/>"
                                "</label>"
                                "<label title='e' x='1' y='1' w='FILL' h='FILL'/>"))
        << Error();
    EXPECT_EQ(BoundsOf("panel"), "10 20 300 200");
    EXPECT_EQ(BoundsOf("a"), "250 100 20 100");
    EXPECT_EQ(BoundsOf("b"), "275 100 20 100") << "next to the previous sibling, with its size";
    EXPECT_EQ(BoundsOf("c"), "275 140 25 10");
    EXPECT_EQ(BoundsOf("d"), "275 150 25 1");
    // At the top level FILL takes what is left of 400 x 300 after the offset of 1.
    EXPECT_EQ(BoundsOf("e"), "1 1 399 299");
    EXPECT_EQ(mBuilder->GetComponent("a")->getParentComponent(), mBuilder->GetComponent("panel"));
}

// A box must start at 0 or above, have a positive size and end inside its parent: 390 + 20 = 410
// exceeds 400. A missing height counts as 0 and fails the size check, whereas a missing x is
// reported as a missing attribute.
TEST_F(UIBuilderTest, BoundsChecksAndTheirTexts)
{
    struct SCase
    {
        const char* mComponent;
        const char* mError; // null: builds
    };
    // Divisions by zero give values that are not finite and are reported as too big. With
    // check-bounds='0' an x of -10 is accepted, but -9999999999 is still refused because it does
    // not fit a 32-bit int. The flag itself has to be a number, so "yes" is an error.
    const SCase cases[] = {
        {"<label title='a' x='-1' y='0' w='1' h='1'/>", "Position X is negative for component a (x=-1.000000)"},
        {"<label title='a' x='0' y='-2' w='1' h='1'/>", "Position Y is negative for component a (y=-2.000000)"},
        {"<label title='a' x='390' y='0' w='20' h='1'/>",
         "Horizontal Bounds Failure: a (x:390.000000,w:20.000000) Parent : View (w:400)\n"},
        {"<label title='a' x='0' y='290' w='1' h='20'/>",
         "Vertical Bounds Failure: a (y:290.000000,h:20.000000) Parent : View (h:300)\n"},
        {"<label title='a' x='0' y='0' w='0' h='1'/>", "Width is negative or null for component a (w=0.000000)"},
        {"<label title='a' x='0' y='0' w='1' h='0'/>", "Height is negative or null for component a (h=0.000000)"},
        {"<label title='a' x='0' y='0' w='1'/>", "Height is negative or null for component a (h=0.000000)"},
        {"<label title='a' x='0' y='0' w='1' h='1' bg-image='none.png'/>",
         "Can't find background image none.png for component a"},
        {"<label title='a' y='0' w='1' h='1'/>", "a: Attribute (x) required not defined"},
        {"<label title='a' x='0' y='0' w='1' h='scale'/>", "a: 'scale' is available only when using an image"},
        {"<label title='a' x='0/0' y='0' w='1' h='1'/>", "attribute x too big"},
        {"<label title='a' x='0' y='0' w='1/0' h='1'/>", "attribute w too big"},
        {"<label title='a' x='-9999999999' y='0' w='1' h='1' check-bounds='0'/>", "attribute x too small"},
        {"<label title='a' x='-10' y='0' w='1' h='1' check-bounds='0'/>", nullptr},
        {"<label title='a' x='0' y='0' w='1' h='1' check-bounds='yes'/>",
         "Invalid argument for attribute check-bounds in node label"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mComponent);
        MakeBuilder(0);
        // The view is shared by all cases, so the children recorded by one case are dropped before
        // the next builds.
        mView->ClearChildRecords();
        const bool built = BuildComponents(c.mComponent);
        if (c.mError)
        {
            EXPECT_FALSE(built);
            EXPECT_THAT(Error(), HasSubstr(c.mError));
        }
        else
            EXPECT_TRUE(built) << Error();
    }
}

// The hide attribute is an expression: PW - 400 + 1 is 1 under a view 400 wide, so b is hidden.
// The tooltip goes through the string constants, which turns "Tip NAME" into "Tip here".
TEST_F(UIBuilderTest, CommonFlagsColoursAndHiding)
{
    // Component c is hidden by hide-if-hosted, which depends on this flag, so it has to be set
    // before the build.
    mBuilder->SetIsSlotView(true);
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='10' h='10' disable='1' tooltip='Tip NAME' url='https://x.y'"
                                " alpha-hit-test='0' alpha-hit-test-threshold='0.5' is-opaque='1'/>"
                                "<label title='b' x='0' y='0' w='10' h='10' hide='PW-400+1'/>"
                                "<label title='c' x='0' y='0' w='10' h='10' hide-if-hosted='1'/>"
                                "<label title='d' x='0' y='0' w='10' h='10' intercept-mouse='0' allow-click-on-children='1'/>",
                                "<constants><string name='NAME' value='here'/></constants>"))
        << Error();
    SmartComponent* a = mBuilder->GetComponent("a");
    EXPECT_FALSE(a->isEnabled());
    EXPECT_EQ(a->GetTooltip(), "Tip here");
    EXPECT_EQ(a->GetUrl(), "https://x.y");
    EXPECT_TRUE(a->isOpaque());
    EXPECT_FALSE(mBuilder->GetComponent("b")->isVisible());
    EXPECT_FALSE(mBuilder->GetComponent("c")->isVisible());
    // Both start at the opposite of the expected value, so a getter that wrote nothing would fail
    // the checks.
    bool children = false;
    bool self = true;
    mBuilder->GetComponent("d")->getInterceptsMouseClicks(self, children);
    EXPECT_FALSE(self);
    EXPECT_TRUE(children);
}

// The drawable inside a has a box of its own, yet b is placed from a's right edge, 200 + 0 = 200.
// If the drawable's box were still in force after the graphics node, b would land elsewhere.
TEST_F(UIBuilderTest, PositionMacrosComeBackAfterGraphics)
{
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='200' h='100'>"
                                "<graphics><drawable title='box' x='PW/4' y='10' w='PW/2' h='PH-20'/></graphics></label>"
                                "<label title='b' offset-x='0' w='10' h='10'/>"))
        << Error();
    EXPECT_EQ(mBuilder->GetComponent("a")->GetDrawables().size(), 1u);
    EXPECT_EQ(BoundsOf("b"), "200 0 10 10");
}

// Constants are replaced by name inside attribute texts, so a name contained in another one would
// be ambiguous. That is why W clashes with the built-in PW, and AB with A.
TEST_F(UIBuilderTest, ConstantsNameRulesAndForms)
{
    struct SCase
    {
        const char* mConstants;
        const char* mError; // null: builds
    };
    // BLOCK is allowed as a number but not as a string, because a string constant would also
    // replace that part of BLOCK_IDX. One name may be both a string and a number, as NAME shows. A
    // repeated number is a clash with itself unless ignore-if-exists is set.
    const SCase cases[] = {
        {"<double name='W' value='1'/>", "Conflict in constant names (one is a substring of the other): W vs PW "},
        {"<double name='PXE' value='1'/>", "PXE vs PXE "},
        {"<string name='A' value='1'/><string name='AB' value='2'/>", "AB vs A "},
        {"<string name='BLOCK' value='1'/>", "Constant BLOCK conflicts with macro BLOCK_IDX reserved by ParamBlockSelector."},
        {"<double name='BLOCK' value='1'/><string name='LOCK' value='x'/>", "Constant LOCK conflicts with macro BLOCK_IDX"},
        {"<double name='BLOCK' value='1'/><string name='NAME' value='x'/><double name='NAME' value='2'/>", nullptr},
        {"<double name='9A' value='1'/>", "Constants can't begin with a '-' or a number: 9A"},
        {"<double name='-A' value='1'/>", "Constants can't begin with a '-' or a number: -A"},
        {"<double name='' value='1'/>", "Constants can't begin with a '-' or a number: "},
        {"<double value='1'/>", "Attribute (name) required not defined"},
        {"<double name='A'/>", "Attribute (value) required not defined"},
        {"<double name='A' value='1'/><double name='A' value='2' ignore-if-exists='1'/>", nullptr},
        {"<double name='A' value='1'/><double name='A' value='2'/>", "A vs A "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mConstants);
        MakeBuilder(0);
        mView->ClearChildRecords();
        const bool built = BuildComponents("", std::string("<constants>") + c.mConstants + "</constants>");
        if (c.mError)
        {
            EXPECT_FALSE(built);
            EXPECT_THAT(Error(), HasSubstr(c.mError));
        }
        else
            EXPECT_TRUE(built) << Error();
    }
    // A number constant is read from the leading digits of its value: 1.5e2xyz gives 150, and PW
    // has no leading number and gives 0. With ignore-if-exists the first value, 7, stays. A string
    // value has earlier string constants replaced at each occurrence, so S_S becomes v_v.
    MakeBuilder(0);
    ASSERT_TRUE(BuildComponents("", "<constants><double name='A' value=' 1.5e2xyz'/><double name='QQ' value='PW'/>"
                                    "<double name='C' value='7'/><double name='C' value='8' ignore-if-exists='1'/>"
                                    "<string name='S' value='v'/><string name='T' value='S_S'/></constants>"))
        << Error();
    const SShared& shared = mBuilder->GetShared();
    EXPECT_EQ(shared.mConstants.at("A"), 150.0);
    EXPECT_EQ(shared.mConstants.at("QQ"), 0.0) << "not an expression";
    EXPECT_EQ(shared.mConstants.at("C"), 7.0);
    EXPECT_EQ(shared.mStringConstants.at("T"), "v_v");
}

// A constant bound to a parameter takes the value node of the parameter's current item. With three
// items, a value of 0.5 means item 0.5 x 2 = 1, so SCALE takes its second node, K*2 = 20, and the
// size folder is "large".
TEST_F(UIBuilderTest, ParameterBoundConstantsSkinAndSize)
{
    InMemoryParameterTable::SParameter size;
    size.mId = 5;
    size.mName = "GUI size";
    size.mItems = {"small", "large", "huge"};
    size.mValue = 0.5f;
    mBuilder->GetParameterTable().AddParameter(size);
    InMemoryParameterTable::SParameter skin;
    skin.mId = 6;
    skin.mName = "Skin";
    skin.mItems = {"light", "dark"};
    skin.mValue = 1.0f;
    mBuilder->GetParameterTable().AddParameter(skin);

    // Here val is an expression, unlike the plain value of a number constant. TAG is defined after
    // LABEL, so the text l_TAG stays unreplaced. __SKIN__ is consumed into the shared skin and
    // does not become a string constant.
    ASSERT_TRUE(BuildComponents("", "<constants><double name='K' value='10'/>"
                                    "<double name='SCALE' param='5'><v val='1'/><v val='K*2'/><v val='3'/></double>"
                                    "<string name='LABEL' param='5'><v val='s'/><v val='l_TAG'/><v val='h'/></string>"
                                    "<string name='TAG' value='x'/>"
                                    "<string name='__SKIN__' param='6'/><string name='__SIZE__' param='5'/></constants>"))
        << Error();
    const SShared& shared = mBuilder->GetShared();
    EXPECT_EQ(shared.mConstants.at("SCALE"), 20.0);
    EXPECT_EQ(shared.mStringConstants.at("LABEL"), "l_TAG") << "only constants defined before it";
    EXPECT_EQ(shared.mSkin, CorvaneImageManager::getInstance()->GetSkin());
    EXPECT_EQ(shared.mSizeParamId, 5u);
    EXPECT_EQ(shared.mSizeFolder, "large");
    EXPECT_EQ(shared.mStringConstants.count("__SKIN__"), 0u);

    struct SCase
    {
        const char* mConstant;
        const char* mError;
    };
    const SCase cases[] = {
        {"<double name='Q' param='5'><v val='1'/><v val='2'/></double>",
         "Number of values node of constant Q doesn't match with nb of discrete values of param GUI size : 2 vs 3 "},
        // The count is checked before the item is read; a continuous parameter has no item.
        {"<double name='Q' param='5'><v val='1'/></double>", ": 1 vs 3 "},
        {"<double name='Q' param='7'/>", ": 0 vs 0 "},
        {"<double name='Q' param='5'><v val='1'/><v/><v val='3'/></double>", "Attribute (val) required not defined"},
        {"<string name='SKIN' value='a'/><string name='__SKIN__' value='b'/>", "__SKIN__ vs SKIN "},
    };
    // Without items this parameter has zero discrete values. A constant bound to it is refused
    // even though its zero value nodes match that count.
    InMemoryParameterTable::SParameter continuous;
    continuous.mId = 7;
    continuous.mName = "Level";
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mConstant);
        MakeBuilder(0);
        // Both parameters go into each new builder's table before the build, because the constants
        // look them up while they are read.
        mBuilder->GetParameterTable().AddParameter(size);
        mBuilder->GetParameterTable().AddParameter(continuous);
        EXPECT_FALSE(BuildComponents("", std::string("<constants>") + c.mConstant + "</constants>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

// The entries must have the names of the size parameter's items, in the same order and number.
// Swapped names fail at the first pair, and a single 50% entry passes that comparison but fails on
// the count.
TEST_F(UIBuilderTest, ResolutionsMatchTheSizeParameter)
{
    InMemoryParameterTable::SParameter size;
    size.mId = 5;
    size.mName = "GUI size";
    size.mItems = {"50%", "100%"};
    const std::string constants = "<constants><double name='BASE' value='300'/><string name='__SIZE__' param='5'/></constants>";
    mBuilder->GetParameterTable().AddParameter(size);
    ASSERT_TRUE(BuildComponents("", constants + "<resolutions><r name='50%' path='50%' w='BASE/2' h='BASE/2-0.1'/>"
                                                "<r name='100%' path='200%' w='BASE' h='BASE'/></resolutions>"))
        << Error();
    const std::list<SResolution> resolutions = mBuilder->GetResolutionNames();
    ASSERT_EQ(resolutions.size(), 2u);
    // BASE/2 is 150, and BASE/2 - 0.1 is 149.9, which is cut to 149 instead of being rounded.
    EXPECT_EQ(resolutions.front().width, 150);
    EXPECT_EQ(resolutions.front().height, 149) << "truncated";
    EXPECT_EQ(CorvaneImageManager::getInstance()->GetSize(), "200%");

    struct SCase
    {
        const char* mResolutions;
        const char* mError;
    };
    const SCase cases[] = {
        {"<r name='100%' w='1' h='1'/><r name='50%' w='1' h='1'/>",
         "The resolutions node doesn't match the size parameter: Got \"50%\" in param, \"100%\" in resolution node."},
        {"<r name='50%' w='1' h='1'/>",
         "The resolutions node doesn't match the size parameter: The number of resolutions is not the same."},
        {"<r w='1' h='1'/>", "Attribute (name) required not defined"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mResolutions);
        MakeBuilder(0);
        mBuilder->GetParameterTable().AddParameter(size);
        EXPECT_FALSE(BuildComponents("", constants + "<resolutions>" + c.mResolutions + "</resolutions>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

// Here the skin is a plain value with no parameter behind it. It still reaches the image manager,
// a singleton that does not belong to this builder.
TEST_F(UIBuilderTest, SkinAndSizeReachTheImageManager)
{
    ASSERT_TRUE(BuildComponents("", "<constants><string name='__SKIN__' value='night'/></constants>")) << Error();
    EXPECT_EQ(CorvaneImageManager::getInstance()->GetSkin(), "night");
}

// Each pass sets both constants together, so the pairs are 0 and a, 1 and b, 2 and c. The replaced
// number can be used in expressions too: NUM*10 puts the last knob at 20. Nothing is restored
// after the array, so "after" lands at x = 2.
TEST_F(UIBuilderTest, ComponentArraysWithNumbersLettersAndFurtherConstants)
{
    ASSERT_TRUE(BuildComponents("<array title='row'><replace src='NUM' from='0' to='2' src2='LET' from2='a'/>"
                                "<components><label title='knob_NUM_LET' x='NUM*10' y='0' w='5' h='5'/></components></array>"
                                "<label title='after' x='NUM' y='0' w='1' h='1'/>",
                                "<constants><string name='NUM' value=''/><string name='LET' value=''/></constants>"))
        << Error();
    EXPECT_EQ(BoundsOf("knob_0_a"), "0 0 5 5");
    EXPECT_EQ(BoundsOf("knob_1_b"), "10 0 5 5");
    EXPECT_EQ(BoundsOf("knob_2_c"), "20 0 5 5");
    EXPECT_EQ(BoundsOf("after"), "2 0 1 1") << "the last element's values stay, also as numbers";
    EXPECT_EQ(mBuilder->GetShared().mStringConstants.at("LET"), "c");

    MakeBuilder(0);
    mView->ClearChildRecords();
    // The replaced name must already be declared as a constant, even with an empty value. J is
    // not, so the array is refused although its components node is empty.
    EXPECT_FALSE(BuildComponents("<array><replace src='J' from='0' to='1'/><components/></array>"));
    EXPECT_THAT(Error(), HasSubstr("Constants J has not be defined in constants"));
}

// The array defines square_1 to square_3 with sides of N*10, so square_2 gives a its 20 x 20. For
// b the style name itself comes from a string constant, and its own w='1' takes precedence over
// the style's 10 while the height stays 10.
TEST_F(UIBuilderTest, PredefinedStylesAndTheirArrays)
{
    ASSERT_TRUE(BuildComponents("<label title='a' predefined-style='square_2' x='0' y='0'/>"
                                "<label title='b' predefined-style='STYLE' x='0' y='0' w='1'/>",
                                "<constants><string name='N' value=''/><string name='STYLE' value='square_1'/></constants>"
                                "<predefined-styles><array><replace src='N' from='1' to='3'/>"
                                "<predefined-styles><predefined-style title='square_N' w='N*10' h='N*10'/>"
                                "</predefined-styles></array></predefined-styles>"))
        << Error();
    EXPECT_EQ(BoundsOf("a"), "0 0 20 20");
    EXPECT_EQ(BoundsOf("b"), "0 0 1 10");
    // One section is kept for each of the three passes.
    EXPECT_EQ(mBuilder->GetShared().mGeneratedSections.size(), 3u);
    EXPECT_EQ(mBuilder->GetShared().mStringConstants.at("N"), "3");

    struct SCase
    {
        const char* mStyles;
        const char* mError;
    };
    // Titles must be unique among the styles, and an array in this section must hold a
    // predefined-styles node of its own. The runs of spaces are part of the error texts.
    const SCase cases[] = {
        {"<predefined-style title='s'/><predefined-style title='s'/>",
         "Style    s already found    in predefined styles"},
        {"<predefined-style/>", "Attribute (title) required not defined"},
        {"<style title='s'/>", "predefined-styles    - Node not existing    style"},
        {"<array><replace src='N' from='1' to='1'/></array>", "Node (predefined-styles) required not defined "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mStyles);
        MakeBuilder(0);
        EXPECT_FALSE(BuildComponents("", std::string("<constants><string name='N' value=''/></constants><predefined-styles>") +
                                             c.mStyles + "</predefined-styles>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

// The section may hold flags, such as the debug toolbar, as well as styles that components use
// like those of predefined-styles. The unknown gizmo goes to the builder's hook, which accepts it
// here; its name is recorded because recording was switched on before the build.
TEST_F(UIBuilderTest, SharedComponentsFlagsStylesAndTheHook)
{
    mBuilder->GetShared().mRecordUsedComponents = true;
    ASSERT_TRUE(BuildComponents("<label title='a' predefined-style='s' x='0' y='0'/>",
                                "<sharedcomponents><debugtoolbar/><predefined-style title='s' w='3' h='4'/><gizmo/>"
                                "</sharedcomponents>"))
        << Error();
    EXPECT_TRUE(mBuilder->GetShared().mDebugToolbar);
    EXPECT_EQ(BoundsOf("a"), "0 0 3 4");
    EXPECT_EQ(mBuilder->GetShared().mUsedComponents.count("gizmo"), 1u);
}

// A messagemanager brings both tooltip managers with it, and it is registered as a component
// titled "Message Manager". It becomes a child of the view unless its parent attribute names
// another component.
TEST_F(UIBuilderTest, MessageManagerAndTooltipManagers)
{
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='10' h='10' tooltip='Hello'/>",
                                "<sharedcomponents><messagemanager/></sharedcomponents>"))
        << Error();
    // This reference belongs to the first builder and must not be used after the next MakeBuilder,
    // so the later parts ask for the shared state again.
    const SShared& shared = mBuilder->GetShared();
    ASSERT_NE(shared.mMessageManager, nullptr);
    EXPECT_EQ(mBuilder->GetComponent("Message Manager"), shared.mMessageManager);
    EXPECT_EQ(shared.mMessageManager->getParentComponent(), mView.get());
    ASSERT_NE(shared.mTextTooltipManager, nullptr);
    EXPECT_TRUE(shared.mTextTooltipManager->IsRecorded(mBuilder->GetComponent("a")));
    EXPECT_NE(shared.mParamTooltipManager, nullptr);

    MakeBuilder(0);
    mView->ClearChildRecords();
    // The parent is looked up by title although the shared section comes before the components in
    // the file, so the manager is attached once the components exist.
    ASSERT_TRUE(BuildComponents("<label title='panel' x='0' y='0' w='100' h='100'/>",
                                "<sharedcomponents><messagemanager parent='panel'/></sharedcomponents>"))
        << Error();
    EXPECT_EQ(mBuilder->GetShared().mMessageManager->getParentComponent(), mBuilder->GetComponent("panel"));

    MakeBuilder(0);
    mView->ClearChildRecords();
    // With text_tooltip alone there is a text tooltip manager but no message manager. Component a
    // is recorded because it has a tooltip; b has none and is left out.
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='10' h='10' tooltip='Hello'/><label title='b' x='0' y='0' w='10' h='10'/>",
                                "<sharedcomponents><text_tooltip/></sharedcomponents>"))
        << Error();
    EXPECT_TRUE(mBuilder->GetShared().mTextTooltipManager->IsRecorded(mBuilder->GetComponent("a")));
    EXPECT_FALSE(mBuilder->GetShared().mTextTooltipManager->IsRecorded(mBuilder->GetComponent("b")));
    EXPECT_EQ(mBuilder->GetShared().mMessageManager, nullptr);

    struct SCase
    {
        const char* mShared;
        const char* mError;
    };
    // The two elements exclude each other in either order, and a second messagemanager is refused
    // as well. A parent that names no component makes the build fail.
    const SCase cases[] = {
        {"<text_tooltip/><messagemanager/>", "Can't have both \"text_tooltip\" and \"messagemanager\"."},
        {"<messagemanager/><text_tooltip/>", "Can't have both \"text_tooltip\" and \"messagemanager\"."},
        {"<messagemanager/><messagemanager/>", "Can't have two \"messagemanager\" in sharedcomponents."},
        {"<messagemanager parent='nowhere'/>", "Couldn't find component nowhere (parent of messagemanager)"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mShared);
        MakeBuilder(0);
        mView->ClearChildRecords();
        EXPECT_FALSE(BuildComponents("", std::string("<sharedcomponents>") + c.mShared + "</sharedcomponents>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
    // The view goes first; the builder still deletes its message manager afterwards.
    MakeBuilder(0);
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='10' h='10' tooltip='x'/>",
                                "<sharedcomponents><messagemanager/></sharedcomponents>"));
    mView.reset();
    mBuilder.reset();
}

// Shows what the hooks' return values mean: false from the shared-component hook turns an unknown
// element into an error, and null from the component hook leaves the element unclaimed.
class RefusingBuilder : public BasicUIBuilder
{
public:
    using BasicUIBuilder::BasicUIBuilder;
    bool BuildSpecificSharedComponent(XmlNode*) override { return false; }
    SmartComponent* CreateSpecificComponent(XmlNode* inNode, const std::string& inTitle) override
    {
        return std::string(inNode->name()) == "gadget" ? new SmartComponentOver(inTitle) : nullptr;
    }
};

// The same gizmo element that the basic builder accepts fails here, while gadget becomes a known
// component through the overridden hook.
TEST_F(UIBuilderTest, ProductHooksExtendTheVocabulary)
{
    mBuilder = std::make_unique<RefusingBuilder>(mView.get(), 0);
    ASSERT_TRUE(BuildComponents("<gadget title='g' x='0' y='0' w='5' h='5'/>")) << Error();
    EXPECT_NE(dynamic_cast<SmartComponentOver*>(mBuilder->GetComponent("g")), nullptr);

    mBuilder = std::make_unique<RefusingBuilder>(mView.get(), 0);
    EXPECT_FALSE(BuildComponents("", "<sharedcomponents><gizmo/></sharedcomponents>"));
    EXPECT_THAT(Error(), HasSubstr("sharedcomponent - Node not existing gizmo"));
}

// A row that records what the factory asked of it.
class FactoryRowsTest : public UIBuilderTest
{
protected:
    // The factory is a singleton, so rows left registered would take part in later tests. The
    // fixture's own teardown still has to run afterwards for the builder and the view.
    void TearDown() override
    {
        for (int row : {1001, 1002, 1003, 1004})
            ComponentFactory::Get().Unregister(row);
        UIBuilderTest::TearDown();
    }
    // Makes a creator that leaves its label in the component's text, so a test can read which row
    // built it. The label is captured by value because the creator is stored in the factory and
    // runs long after this call returns.
    static SComponentFactoryRow::Creator Named(const std::string& inPrefix)
    {
        return [inPrefix](const SComponentRequest& inRequest) {
            auto component = std::make_unique<SmartComponent>(inRequest.mTitle);
            component->SetText(inPrefix);
            return component;
        };
    }
};

// The name test-widget fits both the exact row 1002 and the prefix test of row 1001, and 1001 wins
// though it was registered later. The other names start with "test2-", so the prefix "test-" does
// not catch them.
TEST_F(FactoryRowsTest, RowOrderSlotRulesAndChildren)
{
    // Registered out of order: the lower row number is tested first.
    ComponentFactory::Get().Register({1002, {"test-widget"}, {}, ESlotRule::kAnySlot, true, Named("second")});
    ComponentFactory::Get().Register({1001, {}, [](const std::string& inName) { return inName.rfind("test-", 0) == 0; },
                                      ESlotRule::kAnySlot, true, Named("first")});
    ComponentFactory::Get().Register({1003, {"test2-slotted"}, {}, ESlotRule::kPlaceholderInSlotView, true, Named("real")});
    ComponentFactory::Get().Register({1004, {"test2-leaf"}, {}, ESlotRule::kChildrenInMainViewOnly, true, Named("leaf")});

    const std::string components = "<test-widget title='w' x='0' y='0' w='5' h='5'/>"
                                   "<test2-slotted title='s' x='0' y='0' w='9' h='9'><label title='s_child' x='0' y='0' w='1' h='1'/></test2-slotted>"
                                   "<test2-leaf title='l' x='0' y='0' w='9' h='9'><label title='l_child' x='0' y='0' w='1' h='1'/></test2-leaf>";
    // In slot 0 the slot rules change nothing, so each row's creator runs and the nested labels
    // are built.
    ASSERT_TRUE(BuildComponents(components)) << Error();
    EXPECT_EQ(mBuilder->GetComponent("w")->GetText(), "first");
    EXPECT_EQ(mBuilder->GetComponent("s")->GetText(), "real");
    EXPECT_NE(mBuilder->GetComponent("s_child"), nullptr);
    EXPECT_NE(mBuilder->GetComponent("l_child"), nullptr);

    mView->ClearChildRecords();
    // In slot 1 the rules part. The placeholder rule skips the creator and leaves a component with
    // the title and bounds but no text, and its children are dropped. The other rule still runs
    // the creator, so the text is "leaf", and drops just the children.
    MakeBuilder(1);
    ASSERT_TRUE(BuildComponents(components)) << Error();
    EXPECT_EQ(mBuilder->GetComponent("s")->GetText(), "") << "a placeholder";
    EXPECT_EQ(BoundsOf("s"), "0 0 9 9");
    EXPECT_EQ(mBuilder->GetComponent("s_child"), nullptr);
    EXPECT_EQ(mBuilder->GetComponent("l")->GetText(), "leaf");
    EXPECT_EQ(mBuilder->GetComponent("l_child"), nullptr);
}

// The components node of bar.xml has bounds, so it becomes a wrapper titled "bar", and the label
// inside lies at 100 - 10 = 90. The node of flat.xml has none, so its label goes straight onto the
// view and no component "flat" exists. Constants pass both ways, with TAG read inside the files
// and BAR_H left behind afterwards, while styles stay inside their file.
TEST_F(UIBuilderTest, SubFilesBringConstantsStylesAndAWrapper)
{
    WriteFile(mDir / "gui_xml/bar.xml",
              "<rootnode><constants><double name='BAR_H' value='20'/></constants>"
              "<predefined-styles><predefined-style title='cell' w='10' h='BAR_H'/></predefined-styles>"
              "<components x='5' y='6' w='100' h='50'><label title='cell_TAG' predefined-style='cell' x='PW-10' y='0'/></components>"
              "</rootnode>");
    WriteFile(mDir / "gui_xml/flat.xml",
              "<rootnode><components><label title='flat_TAG' x='1' y='2' w='3' h='4'/></components></rootnode>");
    ASSERT_TRUE(BuildComponents("<xmlfile_component title='bar' filename='gui_xml/bar.xml'/>"
                                "<xmlfile_component title='flat' filename='gui_xml/flat.xml'/>",
                                "<constants><string name='TAG' value='x'/></constants>"))
        << Error();
    EXPECT_EQ(BoundsOf("bar"), "5 6 100 50");
    EXPECT_EQ(BoundsOf("cell_x"), "90 0 10 20");
    EXPECT_EQ(mBuilder->GetComponent("cell_x")->getParentComponent(), mBuilder->GetComponent("bar"));
    EXPECT_EQ(mBuilder->GetComponent("flat"), nullptr);
    EXPECT_EQ(mBuilder->GetComponent("flat_x")->getParentComponent(), mView.get());
    EXPECT_EQ(mBuilder->GetShared().mStyles.count("cell"), 0u) << "a sub-file's styles serve only its components";
    EXPECT_EQ(mBuilder->GetShared().mConstants.at("BAR_H"), 20.0);

    struct SCase
    {
        const char* mComponent;
        const char* mError;
    };
    // Including one file twice is allowed as such but fails here, because the titles in it would
    // then appear twice. The file that includes itself is stopped by the limit on nesting depth.
    const SCase cases[] = {
        {"<xmlfile_component title='t' filename='gui_xml/none.xml'/>", "File not found gui_xml/none.xml"},
        {"<xmlfile_component title='t' filename='gui_xml/flat.xml'><label/></xmlfile_component>",
         "XML File component t Should not have children"},
        {"<xmlfile_component filename='gui_xml/flat.xml'/>", "Attribute (title) required not defined"},
        {"<xmlfile_component title='t'/>", "Attribute (filename) required not defined"},
        {"<xmlfile_component title='t' filename='gui_xml/flat.xml'/><xmlfile_component title='u' filename='gui_xml/flat.xml'/>",
         "Component flat_x already found."},
        {"<xmlfile_component title='t' filename='gui_xml/empty.xml'/>", "Node (rootnode in file "},
        {"<xmlfile_component title='t' filename='gui_xml/self.xml'/>", "XML File component self nested deeper than 16 files"},
    };
    // The first has no rootnode, and the second includes itself without end.
    WriteFile(mDir / "gui_xml/empty.xml", "<other/>");
    WriteFile(mDir / "gui_xml/self.xml",
              "<rootnode><components><xmlfile_component title='self' filename='gui_xml/self.xml'/></components></rootnode>");
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mComponent);
        MakeBuilder(0);
        mView->ClearChildRecords();
        EXPECT_FALSE(BuildComponents(c.mComponent, "<constants><string name='TAG' value='x'/></constants>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

// A description's expansion is bounded: an array or a fan-out of inclusions past the bound is
// refused with the bound named, before the work it stands for.
TEST_F(UIBuilderTest, ExpansionPastItsBoundIsRefusedEarly)
{
    // The range 0 to 99999 asks for 100000 labels, which is past the bound. The refusal comes from
    // the range alone, as the child count of 0 shows.
    const std::string constants = "<constants><string name='N' value=''/></constants>";
    EXPECT_FALSE(BuildComponents("<array title='row'><replace src='N' from='0' to='99999'/>"
                                 "<components><label title='l_N' x='0' y='0' w='1' h='1'/></components></array>",
                                 constants));
    EXPECT_THAT(Error(), HasSubstr("more than " + std::to_string(UIBuilder::kMaxBuiltElements) + " elements"));
    EXPECT_EQ(mView->getNumChildComponents(), 0) << "refused before any element is built";

    // Eight levels, each including the next ten times: 10^8 inclusions unbounded.
    for (int level = 0; level < 8; ++level)
    {
        std::string includes;
        for (int copy = 0; copy < 10; ++copy)
            includes += "<xmlfile_component title='f" + std::to_string(level) + "' filename='gui_xml/level" +
                        std::to_string(level + 1) + ".xml'/>";
        WriteFile(mDir / ("gui_xml/level" + std::to_string(level) + ".xml"),
                  "<rootnode><components>" + includes + "</components></rootnode>");
    }
    // Ends the chain, since level7 includes it; with this one there are nine level files.
    WriteFile(mDir / "gui_xml/level8.xml", "<rootnode><components/></rootnode>");
    MakeBuilder(0);
    ScopedGuiLog log;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(BuildComponents("<xmlfile_component title='top' filename='gui_xml/level0.xml'/>"));
    // A generous limit: it tells a bounded expansion from an unbounded one and does not measure
    // speed.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_THAT(Error(), HasSubstr("more than " + std::to_string(UIBuilder::kMaxSubFileInclusions) +
                                   " sub-file inclusions"));
    // The files are included far more often than nine times before the bound is reached, so their
    // text must be kept after the first read.
    EXPECT_EQ(log.LinesContaining("Read xmlfilecomponent ").size(), 9u) << "each file is read once";
}

TEST_F(UIBuilderTest, ANonRegularDescriptionIsNamedWithoutOpeningIt)
{
    // No description has been written yet, and mkfifo does not create the parent folder.
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    ASSERT_EQ(::mkfifo(Path().c_str(), 0600), 0);
    // A blocking open of a FIFO without a writer would hang here.
    EXPECT_FALSE(mBuilder->BuildUI(Path(), "", false));
    EXPECT_EQ(Error(), "[XML] Not a regular file " + Path());

    MakeBuilder(0);
    // The folder exists because the FIFO was put in it, so this reports a wrong kind of file and
    // not a missing one.
    EXPECT_FALSE(mBuilder->BuildUI(mDir / "gui", "", false));
    EXPECT_THAT(Error(), HasSubstr("[XML] Not a regular file ")) << "a folder too";
}

// Each added element costs the same however many siblings it has: four times the elements
// take about four times as long, where a search among the siblings took sixteen.
TEST_F(UIBuilderTest, AnElementCostsTheSameWhateverItsSiblingCount)
{
    // Times one description with the given number of labels and returns the shortest of three
    // runs, since other load on the machine can only lengthen a run. The view is cleared before
    // each run, so the runs do not add to each other's siblings and the child count at the end
    // equals inCount.
    const auto buildSeconds = [this](int inCount) {
        double best = 1e9;
        for (int run = 0; run < 3; ++run)
        {
            MakeBuilder(0);
            mView->ClearChildRecords();
            const auto start = std::chrono::steady_clock::now();
            EXPECT_TRUE(BuildComponents("<array title='row'><replace src='N' from='1' to='" + std::to_string(inCount) +
                                            "'/><components><label title='l_N' x='0' y='0' w='1' h='1'/></components>"
                                            "</array>",
                                        "<constants><string name='N' value=''/></constants>"))
                << Error();
            best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        EXPECT_EQ(mView->getNumChildComponents(), inCount);
        return best;
    };
    const double small = buildSeconds(3000);
    const double large = buildSeconds(12000);
    // Four times the elements would take about 4 times as long at a constant cost and about 16
    // times with a search through the siblings. The limit of 8 lies between the two and leaves
    // room for noise.
    EXPECT_LT(large, 8.0 * small) << small << " s for 3000, " << large << " s for 12000";
}

// The record holds the element names in alphabetical order, each followed by a comma, and is named
// after the description. The two gradient names appear even though neither description uses them.
TEST_F(UIBuilderTest, UsedComponentRecordIsByteExactAlsoAfterAFailure)
{
    mBuilder->GetShared().mRecordUsedComponents = true;
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'><graphics/></label>"
                                "<smartcomponentover title='b' x='0' y='0' w='1' h='1'/>"))
        << Error();
    const std::string csv = mDir / "gui/usedcomponents_Main_gui.csv";
    EXPECT_EQ(ReadFile(csv), "bg-gradient,fg-gradient,graphics,label,smartcomponentover,");

    MakeBuilder(0);
    mView->ClearChildRecords();
    // The flag is part of the builder's shared state, so it has to be set again for the new
    // builder.
    mBuilder->GetShared().mRecordUsedComponents = true;
    EXPECT_FALSE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/><oops title='o'/>"));
    // The record is written although the build failed, and it includes oops, the element that
    // caused the failure.
    EXPECT_EQ(ReadFile(csv), "bg-gradient,fg-gradient,label,oops,");

    // Without this the file from the earlier builds would still be there, and the check below
    // could not tell whether a build without the flag writes one.
    std::filesystem::remove(csv);
    MakeBuilder(0);
    mView->ClearChildRecords();
    EXPECT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/>"));
    EXPECT_FALSE(std::filesystem::exists(csv));
}

// Stays registered while the build walks: an action the test can tear down in either order.
class CountingAction : public ISmartComponentListener
{
public:
    explicit CountingAction(const std::string& inName) : ISmartComponentListener(inName) {}
    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    // Counts the calls, so a test can see that the action was initialised exactly once after the
    // whole GUI was built.
    void InitAfterAllGUILoaded() override { ++mInits; }
    int mInits = 0;
};

// Builds actions, both plain and from an array, and then destroys the builder and the view in both
// orders. Afterwards the same file is built again with new objects, which would show damage left
// behind by the teardown.
TEST_F(UIBuilderTest, ActionsWalkTitlesAndTeardownInEitherOrder)
{
    struct SOrder
    {
        const char* mName;
        bool mViewFirst;
    };
    for (const SOrder order : {SOrder{"builder first", false}, SOrder{"view first", true}})
    {
        SCOPED_TRACE(order.mName);
        class ActionBuilder : public BasicUIBuilder
        {
        public:
            using BasicUIBuilder::BasicUIBuilder;
            ISmartComponentListener* CreateSpecificAction(XmlNode*, const std::string& inTitle) override
            {
                // The test never deletes this object. It is handed to the builder as a raw pointer
                // and found again by title through GetListener.
                return new CountingAction(inTitle);
            }
        };
        // Assigning here destroys the previous view while its builder still exists, so the order
        // with the view first is also passed through at this point.
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ActionBuilder>(mView.get(), 0);
        ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/>",
                                    "<constants><string name='KEY' value=''/></constants>"
                                    "<actions><act title='one'/><array><replace src='KEY' from='1' to='2'/>"
                                    "<actions><act title='act_KEY'/></actions></array></actions>"))
            << Error();
        // KEY runs from 1 to 2, so act_2 is the action of the array's last pass.
        auto* action = dynamic_cast<CountingAction*>(mBuilder->GetListener("act_2"));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->mInits, 1);
        // Links the component to the action, so that each teardown order starts with a component
        // that still refers to a listener.
        mBuilder->GetComponent("a")->AddListener(action);
        if (order.mViewFirst)
            mView.reset();
        // If the view went first, the builder now has to cope without it. The reset of the view
        // after this does nothing in that case.
        mBuilder.reset();
        mView.reset();

        // A new view and builder build again from the same file.
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ActionBuilder>(mView.get(), 0);
        EXPECT_TRUE(mBuilder->BuildUI(Path(), "", false)) << Error();
    }

    struct SCase
    {
        const char* mActions;
        const char* mError;
    };
    // Actions and components share one set of names, so an action can't be called "a" when a label
    // already is. Two actions with one title clash too, and an array among the actions needs an
    // actions node of its own.
    const SCase cases[] = {
        {"<act title='a'/>", "Name already used for component a."},
        {"<act title='x'/><act title='x'/>", "ComponentListener x already found."},
        {"<act/>", "Attribute (title) required not defined"},
        {"<array><replace src='KEY' from='1' to='1'/></array>", "Node (actions) required not defined "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mActions);
        class ActionBuilder : public BasicUIBuilder
        {
        public:
            using BasicUIBuilder::BasicUIBuilder;
            ISmartComponentListener* CreateSpecificAction(XmlNode*, const std::string& inTitle) override
            {
                return new CountingAction(inTitle);
            }
        };
        // The builder goes first here, before the assignment below destroys its view.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<ActionBuilder>(mView.get(), 0);
        EXPECT_FALSE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/>",
                                     std::string("<constants><string name='KEY' value=''/></constants><actions>") +
                                         c.mActions + "</actions>"));
        EXPECT_THAT(Error(), HasSubstr(c.mError));
    }
}

// With the last argument of BuildUI set to true, the build adds folders to the resource search. In
// the main slot that is the folder of the description; in a product slot it is derived from the
// product's name.
TEST_F(UIBuilderTest, ResourceFoldersOfTheMainViewAndOfAProductSlot)
{
    // Accepts the folder with or without a closing slash, so the checks do not depend on how it
    // was stored.
    const auto searched = [](const std::string& inFolder) {
        for (const std::string& folder : Corvane::Resources::getInstance()->GetSearchFolders())
            if (folder == inFolder || folder == inFolder + "/")
                return true;
        return false;
    };
    WriteFile(mDir / "main/gui.xml", "<rootnode><components x='0' y='0' w='1' h='1'/></rootnode>");
    EXPECT_TRUE(mBuilder->BuildUI(mDir / "main/gui.xml", "", true)) << Error();
    EXPECT_TRUE(searched(mDir / "main"));

    const std::string slotFile = mDir / "data/slots/s1/gui/gui.xml";
    WriteFile(slotFile, "<rootnode><components x='0' y='0' w='1' h='1'/></rootnode>");
    MakeBuilder(1);
    EXPECT_TRUE(mBuilder->BuildUI(slotFile, "Prod", true)) << Error();
    EXPECT_TRUE(searched(mDir / "data/slots/Prod/resources")) << "inside a data folder both are the same";

    // This path has no data folder, so two different places are searched: Other/resources next to
    // s1 inside slots, and Other/resources next to x. The product's name replaces s1, the folder
    // the file really lies in.
    const std::string otherFile = mDir / "x/slots/s1/gui/gui.xml";
    WriteFile(otherFile, "<rootnode><components x='0' y='0' w='1' h='1'/></rootnode>");
    MakeBuilder(1);
    EXPECT_TRUE(mBuilder->BuildUI(otherFile, "Other", true)) << Error();
    EXPECT_TRUE(searched(mDir / "x/slots/Other/resources"));
    EXPECT_TRUE(searched(mDir / "Other/resources"));
}

// Setting a listener replaces the one set before instead of adding to it, on the view as well as
// on the built components. Null takes the listener away.
TEST_F(UIBuilderTest, ComponentsListenerAndLookupsByAttribute)
{
    ASSERT_TRUE(BuildComponents("<label title='a' x='0' y='0' w='1' h='1'/><label title='b' x='0' y='0' w='1' h='1'/>",
                                "<constants><string name='WHO' value='b'/></constants>"))
        << Error();
    CountingAction first("first");
    CountingAction second("second");
    mBuilder->SetComponentsListener(&first);
    for (const char* title : {"a", "b", "View Component"})
        EXPECT_EQ(mBuilder->GetComponent(title)->GetListeners(), std::vector<ISmartComponentListener*>{&first});
    mBuilder->SetComponentsListener(&second);
    EXPECT_EQ(mBuilder->GetComponent("a")->GetListeners(), std::vector<ISmartComponentListener*>{&second});
    // Both actions are locals of this test while the components live until TearDown, so this also
    // keeps the components from pointing at dead listeners.
    mBuilder->SetComponentsListener(nullptr);
    EXPECT_TRUE(mBuilder->GetComponent("b")->GetListeners().empty());

    XmlSnippet xml("<animation component='WHO' other='nobody'/>");
    // The attribute's value goes through the string constants first, so WHO leads to component b.
    EXPECT_EQ(mBuilder->GetComponentFromAttribute(xml.Root()->first_attribute("component"), "component", "animation", true),
              mBuilder->GetComponent("b"));
    // The last argument says whether the attribute is required. It does not excuse a name that
    // leads nowhere: with false, an attribute naming an unknown component still throws.
    EXPECT_THAT([&] { mBuilder->GetComponentFromAttribute(xml.Root()->first_attribute("other"), "other", "animation", false); },
                ::testing::ThrowsMessage<std::exception>(HasSubstr("Widget (nobody) not found on node animation")));
}

// The false from CheckConfigDimensions is the answer the test needs, because it makes the
// builder's constructor throw. The other methods return neutral values.
class RefusingMidiManager : public IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(std::int32_t) override { return false; }
    bool IsPitchBendController(std::int32_t) override { return false; }
    bool CheckConfigDimensions(std::int32_t, std::int32_t) override { return false; }
    bool IsMidiAssignModeOn() override { return false; }
    std::uint32_t GetMidiAssignParamId() override { return 0; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return 0; }
    std::string GetParamName(std::uint32_t) override { return {}; }
};

// The default name lookup takes the text as a number, so "12" gives 12 and "gain" throws. Unknown
// titles give null, and a null attribute gives null if it is optional and throws if it is
// required.
TEST_F(UIBuilderTest, DefaultsAndTheMidiTableCheck)
{
    bool internal = false;
    EXPECT_EQ(mBuilder->GetShared().mGetParamIdFromName("t", "12", internal), 12u);
    EXPECT_THROW(mBuilder->GetShared().mGetParamIdFromName("t", "gain", internal), std::invalid_argument);
    EXPECT_EQ(mBuilder->GetComponent("nothing"), nullptr);
    EXPECT_EQ(mBuilder->GetListener("nothing"), nullptr);
    EXPECT_EQ(mBuilder->GetComponentFromAttribute(nullptr, "component", "animation", false), nullptr);
    EXPECT_THAT([&] { mBuilder->GetComponentFromAttribute(nullptr, "component", "animation", true); },
                ::testing::ThrowsMessage<std::exception>(HasSubstr("Attribute (component) required not defined")));

    RefusingMidiManager midi;
    IPresetManager presets;
    // Derives from UIBuilder directly so that the refusing MIDI manager can be passed in. The two
    // controller methods are stubs that do no work here.
    struct SBuilder : UIBuilder
    {
        using UIBuilder::UIBuilder;
        IParameterController* CreateParameterController(std::uint32_t, SmartComponent*, IViewControlled*) override
        {
            return nullptr;
        }
        void RebindParameterController(IParameterController*, std::uint32_t) override {}
    };
    // The constructor itself throws, so no second builder remains on the fixture's view.
    EXPECT_THAT([&] { SBuilder builder(presets, midi, mView.get(), 0); },
                ::testing::ThrowsMessage<std::exception>(
                    HasSubstr("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side")));
}

} // namespace

} // namespace UIBuilder_test
} // namespace
