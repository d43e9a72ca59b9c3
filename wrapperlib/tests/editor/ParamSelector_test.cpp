// The editor's parameter selector over a stand-in controller with the mapping tables and the
// real mapping manager; headless, the menu caught by a recording presenter.
#include "wrapperlib/src/GUI/ParamSelector.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/IEditorRootView.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"
#include "wrapperlib/tests/LogCapture.h"
#include "wrapperlib/tests/MappingTestTables.h"
#include "wrapperlib/tests/TestParamController.h"
#include "wrapperlib/tests/editor/TestMidiAssignmentManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {
namespace ParamSelector_test {

namespace {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::BuildMappingTables;
using Corvane::WrapperLib::Testing::ControllerSide;
using Corvane::WrapperLib::Testing::TestMidiAssignmentManager;
using Corvane::WrapperLib::Testing::TestParamController;
using Corvane::WrapperLib::test::LogCapture;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::XmlSnippet;
using Choices = ParamMappingMgr::SelectorChoices;

// The editor's root view as the selector sees it.
class TestRoot : public DUI::SmartComponent, public IEditorRootView
{
public:
    // The root carries both the view name and IEditorRootView. The plain SmartComponent named
    // "Other" in the exact-name test has neither, and building a selector under it throws.
    TestRoot() : SmartComponent("JUCED_VIEW_COMP") {}
    // Slots are kept in call order, so a comparison with the whole vector also proves that no
    // further slot was opened.
    void OpenGuiSlot(int inSlot) override { mOpened.push_back(inSlot); }
    std::vector<int> mOpened;
};

// "id:text" per item, "+" when ticked, "[title ...]" around a sub-menu.
std::string Describe(const juce::PopupMenu& inMenu)
{
    std::string text;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
    {
        const auto& item = it.getItem();
        // The space goes before each item but the first, so neither the whole text nor a nested
        // one ends in a space.
        if (!text.empty())
            text += " ";
        // A sub-menu is written by title and content, without its own id. An empty one gives
        // "[Live]" and not "[Live ]", because the space depends on its item count.
        if (item.subMenu)
            text += "[" + item.text.toStdString() + (item.subMenu->getNumItems() > 0 ? " " : "") +
                    Describe(*item.subMenu) + "]";
        else
            text += std::to_string(item.itemID) + ":" + item.text.toStdString() + (item.isTicked ? "+" : "");
    }
    return text;
}

// The halves of a pair differ only in case, "P1" and "p1", so the expected menus tell which half
// is shown and compared with the current text: the second.
Choices MakeChoices(int inCount)
{
    Choices choices;
    for (int i = 1; i <= inCount; ++i)
        choices.emplace_back("P" + std::to_string(i), "p" + std::to_string(i));
    return choices;
}

// Holds a real mapping manager and builder around a test controller. Menus do not open: the
// presenter set in Make stores the menu and its result callback, and the test answers by calling
// that callback with an item id.
class ParamSelectorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sResources = new testsupport::TempDir();
        Corvane::Resources::getInstance()->SetResourcesFolder(sResources->Path());
        BuildMappingTables(sResources->Path());
    }
    static void TearDownTestSuite()
    {
        // The shared instance goes before the folder, so a later suite in the same process does
        // not meet descriptions made for this one.
        InstrumentParamDescArray::deleteInstance();
        delete sResources;
        sResources = nullptr;
    }

    void SetUp() override
    {
        mBuilder = MakeBuilder(mRoot);
    }

    void TearDown() override
    {
        // Selectors go first, while the builder, the manager and the root they were built with
        // still exist.
        mSelectors.clear();
        mBuilder.reset();
    }

    // The root is a parameter so that a test can also build under one the selector refuses.
    std::unique_ptr<JucedUIBuilder> MakeBuilder(DUI::SmartComponent& inRoot)
    {
        return std::make_unique<JucedUIBuilder>(mController, mPresetManager, mMidi, *mManager, &inRoot,
                                                mController.GetParamDescProxy(), 0);
    }

    // A selector built by the builder from an element, its menus caught.
    ParamSelector& Make(const std::string& inXml)
    {
        XmlSnippet element(inXml);
        auto* selector = dynamic_cast<ParamSelector*>(mBuilder->CreateSpecificComponent(element.Root(), "Selector"));
        EXPECT_NE(selector, nullptr) << inXml;
        // The builder hands out a raw pointer and the fixture owns it from here. The vector may
        // grow without moving the selectors themselves, so references returned earlier stay valid
        // until mSelectors is cleared.
        mSelectors.emplace_back(selector);
        selector->setBounds(0, 0, 100, 24);
        // Only the latest menu and callback are kept, while mShown counts them all. The lambda
        // holds the fixture's address, so a selector must not outlive the fixture.
        selector->SetMenuPresenter([this](ParamSelector&, juce::PopupMenu inMenu, std::function<void(int)> inResult) {
            ++mShown;
            mMenu = std::move(inMenu);
            mResult = std::move(inResult);
        });
        return *selector;
    }

    // Calls the handler directly, without a message loop, so the menu is already caught when this
    // returns. The point lies inside the 100 x 24 bounds given in Make.
    void Click(ParamSelector& inSelector) { inSelector.mouseDown(MakeMouseEvent(inSelector, {10.0f, 10.0f})); }

    // Clicks and picks an id of the menu shown.
    void Choose(ParamSelector& inSelector, int inId)
    {
        // The count proves that this click brought a new menu; otherwise mResult could still
        // belong to an earlier one. A failed assertion leaves only this helper, and the calling
        // test goes on.
        const int before = mShown;
        Click(inSelector);
        ASSERT_EQ(mShown, before + 1) << "no menu";
        mResult(inId);
    }

    std::uint32_t Id(const std::string& inName) { return mController.IdOf(inName); }
    // An empty optional means that the page has no target; page 0 is meant unless a test names
    // another.
    std::optional<std::uint32_t> TargetOf(const std::string& inSource, std::uint32_t inPage = 0)
    {
        return mManager->GetTarget(Id(inSource), inPage);
    }
    float Value(const std::string& inName)
    {
        // Starting at -1 makes a read that writes nothing visible, since the tests expect either
        // exactly 0 or more than 0.
        float value = -1.0f;
        mController.ReadParamFloat(Id(inName), value);
        return value;
    }

    static testsupport::TempDir* sResources;
    // Must stay the first of these instance members: the two references below bind into it. The
    // builder is declared after all it is given, so it is also destroyed before them.
    ControllerSide mSide;
    TestParamController& mController = mSide.mController;
    std::unique_ptr<ParamMappingMgr>& mManager = mSide.mManager;
    TestMidiAssignmentManager mMidi;
    Corvane::JuceCorvaneLib::IPresetManager mPresetManager;
    TestRoot mRoot;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    std::vector<std::unique_ptr<ParamSelector>> mSelectors;
    int mShown = 0;
    juce::PopupMenu mMenu;
    std::function<void(int)> mResult;
};

testsupport::TempDir* ParamSelectorTest::sResources = nullptr;

} // namespace

TEST_F(ParamSelectorTest, AttributesComeFromTheElementTheStyleAndTheConstants)
{
    XmlSnippet style("<style show-prefix=\"1\" indirection=\"2\" arrow-color=\"FFFF0000\"/>");
    mBuilder->GetShared().mStyles["Sel"] = style.Root();
    mBuilder->GetShared().mConstants["NO_POPUP"] = 0.0;
    // PAGE+0.7 gives 1.7. Rounding would lead to page 2, so the expected 1 shows that the fraction
    // is cut off.
    mBuilder->GetShared().mConstants["PAGE"] = 1.0;
    ParamSelector& styled =
        Make("<param-selector param=\"Macro\" predefined-style=\"Sel\" show-popup=\"NO_POPUP\" mapping-index=\"PAGE+0.7\"/>");
    EXPECT_EQ(styled.GetSourceName(), "Macro");
    EXPECT_FALSE(styled.ShowsPopup());
    EXPECT_EQ(styled.GetMappingIndex(), 1); // truncated
    EXPECT_EQ(styled.GetIndirection(), 2);
    EXPECT_TRUE(styled.ShowsPrefix());
    EXPECT_EQ(styled.GetArrowColour(), juce::Colour(0xFFFF0000));

    // With nothing but a source given, the defaults apply: a popup, no single page (-1), no
    // prefix, and the transparent white that makes the arrow take the text's colour.
    ParamSelector& plain = Make("<param-selector param=\"Src\"/>");
    EXPECT_TRUE(plain.ShowsPopup());
    EXPECT_EQ(plain.GetMappingIndex(), -1);
    EXPECT_EQ(plain.GetIndirection(), 0);
    EXPECT_FALSE(plain.ShowsPrefix());
    EXPECT_EQ(plain.GetArrowColour(), juce::Colours::transparentWhite);
}

TEST_F(ParamSelectorTest, OnlyTheExactElementNameUnderTheEditorsRootView)
{
    // Longer, shorter and differently cased names all give a null result and no exception, unlike
    // the wrong root below.
    for (const char* name : {"param-selector2", "Param-Selector", "param-select", "selector"})
    {
        XmlSnippet element(std::string("<") + name + " param=\"Src\"/>");
        EXPECT_EQ(mBuilder->CreateSpecificComponent(element.Root(), "Selector"), nullptr) << name;
    }

    DUI::SmartComponent otherRoot("Other");
    std::unique_ptr<JucedUIBuilder> builder = MakeBuilder(otherRoot);
    XmlSnippet element("<param-selector param=\"Src\"/>");
    try
    {
        // The owner frees the component should the build succeed after all. The try block, in
        // place of a plain throw check, lets the message be compared too.
        std::unique_ptr<DUI::SmartComponent> built(builder->CreateSpecificComponent(element.Root(), "Selector"));
        ADD_FAILURE() << "built under a root of another kind";
    }
    catch (const Corvane::CException& e)
    {
        EXPECT_NE(std::string(e.what()).find("[ParamSelector] RootComponent should be a JucedViewComp"),
                  std::string::npos)
            << e.what();
    }
}

// BuildMenu is called directly with made-up choices, so neither a click nor the mapping tables
// influence the result.
TEST_F(ParamSelectorTest, MenuLayoutByChoiceCount)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\"/>");
    struct SCase
    {
        int mCount;
        std::string mCurrent;
        bool mWithAssign;
        std::string mExpected;
    };
    // Each entry ends in a space so that "-" can be appended directly: flat(3, 2) gives "1:p1
    // 2:p2+ 3:p3 ". A tick of 0 matches no entry.
    auto flat = [](int inCount, int inTicked) {
        std::string text;
        for (int i = 1; i <= inCount; ++i)
            text += std::to_string(i) + ":p" + std::to_string(i) + (i == inTicked ? "+ " : " ");
        return text;
    };
    // Ids run on across groups, so "Part 2" starts at 21 and not again at 1. An id therefore still
    // names one choice in the whole list.
    auto part = [&](const std::string& inTitle, int inFirst, int inLast) {
        std::string text = "[" + inTitle;
        for (int i = inFirst; i <= inLast; ++i)
            text += " " + std::to_string(i) + ":p" + std::to_string(i);
        return text + "]";
    };
    // For n choices the ids are 1 to n, then n+1 for "-" and n+2 for "Assign": 20 choices give 21
    // and 22, none gives 1 and 2. "-" is ticked when it is the current text, but not when that
    // text is empty. With 40 the groups use up all choices, and "Live" still appears, empty.
    for (const SCase& c : {
             SCase{0, "", true, "1:- 2:Assign"},
             SCase{0, "-", false, "1:-+"},
             SCase{3, "p2", true, flat(3, 2) + "4:- 5:Assign"},
             SCase{20, "p20", false, flat(20, 20) + "21:-"},
             SCase{20, "", true, flat(20, 0) + "21:- 22:Assign"},
             // Past 20: groups of 20 and the live rest, without "-" and "Assign".
             SCase{21, "", true, part("Part 1", 1, 20) + " " + part("Live", 21, 21)},
             SCase{40, "", true, part("Part 1", 1, 20) + " " + part("Part 2", 21, 40) + " [Live]"},
         })
        EXPECT_EQ(Describe(selector.BuildMenu(MakeChoices(c.mCount), c.mCurrent, c.mWithAssign)), c.mExpected)
            << c.mCount;

    // The ticks of the groups follow the text shown.
    const std::string ticked = Describe(selector.BuildMenu(MakeChoices(21), "p21", true));
    // The closing bracket in the pattern pins the tick to the last entry of "Live".
    EXPECT_NE(ticked.find("[Live 21:p21+]"), std::string::npos) << ticked;
}

TEST_F(ParamSelectorTest, AChoiceSetsTheTargetAndTheText)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\"/>");
    LogCapture log("gui debug\n");
    Click(selector);
    ASSERT_EQ(mShown, 1);
    // The manager's choices ("-" among them), then the selector's own "-" and "Assign".
    EXPECT_EQ(Describe(mMenu), "1:Target One 2:Target Two 3:Target Three 4:- 5:- 6:Assign");

    // Id 2 is the second of the manager's choices, so text, target and log must all name "Target
    // Two".
    mResult(2);
    EXPECT_EQ(selector.GetText(), "Target Two");
    EXPECT_EQ(TargetOf("Src"), Id("T2"));
    EXPECT_TRUE(log.Contains("[param selector] update text to  Target Two"));

    // The selector's own "-": the page loses its target.
    log.Clear();
    // The manager's own list has four entries, its "-" included, so the selector's "-" is 4+1 = 5
    // and "Assign" is 6.
    Choose(selector, 5);
    // "-" at once, then the manager shows what it shows for a page without target.
    EXPECT_EQ(selector.GetText(), "");
    EXPECT_FALSE(TargetOf("Src").has_value());
    EXPECT_TRUE(log.Contains("[param selector] reset"));

    // Dismissed: nothing changes, nothing is logged.
    Choose(selector, 1);
    // The pick before this gives the page a target that a dismissal could disturb. Clearing the
    // log afterwards leaves only what the dismissal itself writes.
    log.Clear();
    // JUCE reports 0 for a menu closed without a choice, which is why item ids start at 1.
    Choose(selector, 0);
    EXPECT_EQ(selector.GetText(), "Target One");
    EXPECT_EQ(TargetOf("Src"), Id("T1"));
    EXPECT_FALSE(log.Contains("param selector"));
}

TEST_F(ParamSelectorTest, AssignOpensTheSlotAndStartsTheAssignMode)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\"/>");
    // An empty text makes "Assign" empty the page first. Src starts with a target, as the Reset
    // test asserts, so its absence below comes from this pick.
    selector.SetSelectedText("");
    Choose(selector, 6);
    EXPECT_EQ(mRoot.mOpened, std::vector<int>{0});
    EXPECT_EQ(selector.GetText(), "");
    EXPECT_FALSE(TargetOf("Src").has_value()); // nothing was shown: the page was emptied first
    EXPECT_GT(Value("MapAssignModeOn"), 0.0f);
}

TEST_F(ParamSelectorTest, AMacroSelectorOfTheWholeSourceTogglesTheEditedPage)
{
    // Without mapping-index the page is -1, the whole source. A click then switches the edited
    // page from 0 to 1 and back, and no menu is shown.
    ParamSelector& whole = Make("<param-selector param=\"Macro\"/>");
    Click(whole);
    EXPECT_EQ(mShown, 0);
    EXPECT_EQ(mManager->GetEditedMacro(), 1);
    Click(whole);
    EXPECT_EQ(mManager->GetEditedMacro(), 0);

    // Tied to a page, the same source opens its menu.
    ParamSelector& page = Make("<param-selector param=\"Macro\" mapping-index=\"1\"/>");
    Click(page);
    EXPECT_EQ(mShown, 1);
    EXPECT_EQ(mManager->GetEditedMacro(), 0);
}

TEST_F(ParamSelectorTest, WithoutPopupAClickIsOnlyLogged)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\" show-popup=\"0\"/>");
    LogCapture log("gui debug\n");
    Click(selector);
    EXPECT_EQ(mShown, 0);
    // The log line proves that the click was handled; the zero count alone would also fit a click
    // that got lost.
    EXPECT_TRUE(log.Contains("[param selector] do not show popup"));
}

TEST_F(ParamSelectorTest, ResetSlotEmptiesThePageAndEndsTheAssignMode)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\"/>");
    // The mode is switched on first, so the 0 read at the end can only come from Reset.
    mController.SetParamFromX(2, Id("MapAssignModeOn"), ParamValue(1.0f));
    ASSERT_TRUE(TargetOf("Src").has_value());
    EXPECT_TRUE(selector.CallSlot<void()>("Reset"));
    EXPECT_EQ(selector.GetText(), ""); // the manager's text for a page without target
    EXPECT_FALSE(TargetOf("Src").has_value());
    EXPECT_EQ(Value("MapAssignModeOn"), 0.0f);
}

TEST_F(ParamSelectorTest, TheManagerUpdatesTheTextUntilTheSelectorIsGone)
{
    ParamSelector& selector = Make("<param-selector param=\"Src\" show-prefix=\"1\"/>");
    // Set at the manager and not through a menu, so the text can only arrive by the manager's
    // update. The "A:" before it comes from show-prefix.
    mManager->SetMappingTarget(Id("Src"), Id("T2"), 0);
    EXPECT_EQ(selector.GetText(), "A:Target Two");

    // A menu answered after its selector went, and updates after it, reach nothing.
    Click(selector);
    // Destroys the selector while mResult still holds its callback. The order click, clear, answer
    // is the point of the test, and the reference `selector` must not be used from here on.
    mSelectors.clear();
    mResult(1);
    mManager->SetMappingTarget(Id("Src"), Id("T1"), 0);
    EXPECT_EQ(TargetOf("Src"), Id("T1"));
}

TEST_F(ParamSelectorTest, TheArrowSitsAtTheRightInItsColour)
{
    struct SCase
    {
        const char* mXml;
        juce::Colour mExpected;
    };
    for (const SCase& c : {SCase{"<param-selector param=\"Src\" arrow-color=\"FF00FF00\"/>", juce::Colour(0xFF00FF00)},
                           // Transparent white stands for no colour: the text's colour.
                           SCase{"<param-selector param=\"Src\" arrow-color=\"00FFFFFF\"/>", juce::Colour(0xFF0000FF)}})
    {
        ParamSelector& selector = Make(c.mXml);
        // Blue differs from the green of the first case, so each expected pixel shows which of the
        // two colours was used.
        selector.SetTextColour(juce::Colour(0xFF0000FF));
        selector.setBounds(0, 0, 100, 24); // a = 6, b = 1: the triangle (87, 10) (99, 10) (93, 14)
        // The corners span x from 87 to 99 and y from 10 to 14, hence a width of 12 and a height
        // of 4.
        EXPECT_EQ(selector.GetArrow().getBounds(), juce::Rectangle<float>(87.0f, 10.0f, 12.0f, 4.0f));
        const juce::Image image = testsupport::gui::RenderComponent(selector);
        // Between y 11 and 12 the triangle still covers at least x 90 to 96, so this pixel is
        // fully inside and has no blended edge. The one at x 80 lies left of the arrow and must
        // stay unpainted.
        EXPECT_EQ(testsupport::gui::PixelAt(image, 93, 11), c.mExpected) << c.mXml;
        EXPECT_EQ(testsupport::gui::PixelAt(image, 80, 11).getAlpha(), 0) << c.mXml;
    }
}

} // namespace ParamSelector_test
} // namespace
