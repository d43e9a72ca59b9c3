// The modulation manager over real Modulation sliders (hence beside the slider tests) and fake
// modulable buttons.
#include "jucecorvanelib/src/actions/ModulationManager.h"

#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "jucecorvanelib/src/widgets/sliders/families/Modulation.h"
#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace ModulationManager_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::Button;
using Corvane::JuceCorvaneLib::ModulationManager;
using Corvane::JuceCorvaneLib::ModulationManagerDest;
using Corvane::JuceCorvaneLib::ModulationSoftKnob;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Three sources by two destinations: amounts 100 to 105 (100 + 3 x destination + source), the
// current source 20 (none and sources 1 to 3), the current destination 21 (none, 1, 2). Source
// buttons S0 to S2 (params 30 to 32); destinations D0, D2 (Modulation sliders, params 40, 42) and
// D1, D3 (modulable buttons, params 41, 43): one row of each per destination node.
constexpr std::uint32_t kCurrentSource = 20;
const juce::Colour kAssigned(0xFF00FF00);
const juce::Colour kDefault(0xFF0000FF);

// A button that shows a modulation amount (record 1), neutral at 0.
class FakeModulableButton : public Button, public DUI::IViewControlled, public ModulationManagerDest
{
public:
    // Record 0 is the button's own parameter and record 1 the amount. The 100 is just a starting
    // binding: the manager moves record 1 to the amount of the chosen source.
    FakeModulableButton(const std::string& inName, DUI::IParameterControllerGenerator* inGenerator, std::uint32_t inId)
        : Button(inName, true), IViewControlled(inGenerator, std::vector<std::uint32_t>{inId, 100}, this)
    {
    }
    int GetModAmountParamIdx() override { return 1; }
    // Unlike the Modulation sliders, whose neutral is 0.5. A destination that holds both kinds
    // thus reveals whose neutral the manager used.
    float GetNeutralModAmount() override { return 0.0f; }
    void SetHasModulation(bool inHasModulation) override
    {
        // Counts calls, not changes: a repeated equal value still adds one, which lets a test see
        // superfluous updates.
        mHasModulation = inHasModulation;
        ++mUpdates;
    }

    bool mHasModulation = false;
    int mUpdates = 0;
};

std::string Slider(const std::string& inTitle, int inParam, int inY)
{
    return "<softknob title='" + inTitle + "' type='modulation' param='" + std::to_string(inParam) +
           "' x='100' y='" + std::to_string(inY) + "' w='40' h='40'><multiple_params param='" +
           std::to_string(inParam) + "'/><multiple_params param='100' title='mod-amount'/></softknob>";
}

std::string ModButton(const std::string& inTitle, int inParam, int inY)
{
    return "<fakemodbutton title='" + inTitle + "' param='" + std::to_string(inParam) + "' x='0' y='" +
           std::to_string(inY) + "' w='40' h='20'/>";
}

const std::string kComponents = ModButton("S0", 30, 0) + ModButton("S1", 31, 30) + ModButton("S2", 32, 60) +
                                Slider("D0", 40, 0) + ModButton("D1", 41, 90) + Slider("D2", 42, 50) +
                                ModButton("D3", 43, 120);

// Each dest element is one destination, and both of its title attributes name components of it.
// rapidxml keeps attributes of the same name as separate entries, so D0 and D1 share one row of
// amounts.
std::string Manager(const std::string& inAttributes, const std::string& inChildren =
                                                         "<src title='S0'/><src title='S1'/><src title='S2'/>"
                                                         "<dest title='D0' title='D1'/><dest title='D2' title='D3'/>")
{
    // The order of the parameters matters: first amount, current source, current destination. Only
    // the first amount is named and the others are counted from it, so destination 1 with source 2
    // is 100 + 3 x 1 + 2 = 105.
    return "<modulationmanager title='m' " + inAttributes +
           "><multiple_params param='100'/><multiple_params param='20'/><multiple_params param='21'/>" + inChildren +
           "</modulationmanager>";
}

// Tests build kComponents with a manager titled m, drive it through parameter values, listener
// calls and timer callbacks, and read the outcome from the components rather than from the
// manager's internals.
class ModulationManagerTest : public ActionsTest
{
protected:
    // The factory lambda is in place before SetUp() creates the builder, because the descriptions
    // use the fakemodbutton element.
    ModulationManagerTest()
    {
        mMakeComponent = [](rapidxml::xml_node<char>* inNode, const std::string& inTitle, ActionsBuilder& ioBuilder) -> DUI::SmartComponent* {
            // Not the factory's "modbutton" row: the fake stands in for it.
            if (std::string(inNode->name()) != "fakemodbutton")
                return nullptr;
            return new FakeModulableButton(inTitle, &ioBuilder,
                                           DUI::ParametersAttributes(inNode, inTitle, ioBuilder.GetShared()).mParamId);
        };
    }
    void SetUp() override
    {
        ActionsTest::SetUp();
        CJ::RegisterSliders();
        NewBuilder();
    }
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        // All six amounts start at 0.5, the sliders' neutral, so a test only has to set those that
        // should stand out.
        for (std::uint32_t id = 100; id < 106; ++id)
            ioBuilder.AddParameter(id, std::to_string(id), 0.5f);
        // The item count includes none: three sources need four items and two destinations need
        // three, or the manager refuses to build. Value 0 means that no source is selected at the
        // start.
        ioBuilder.AddParameter(kCurrentSource, "20", 0.0f, {"none", "1", "2", "3"});
        ioBuilder.AddParameter(21, "21", 0.0f, {"none", "1", "2"});
        for (std::uint32_t id : {30u, 31u, 32u, 40u, 41u, 42u, 43u})
            ioBuilder.AddParameter(id, std::to_string(id));
    }

    ModulationManager* BuildManager(const std::string& inAttributes = "")
    {
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed build is reported here and the test goes on.
        EXPECT_TRUE(Build(kComponents, Manager(inAttributes))) << mBuilder->GetLastError();
        return Action<ModulationManager>("m");
    }
    void SelectSource(int inItem)
    {
        // Aims at the middle of the item's quarter of the 0 to 1 range, away from the borders:
        // item 2 gives 2.5 / 4 = 0.625. Item 0 is none, so item 2 stands for source 1.
        mBuilder->GetParameterTable().SetValueFromOutside(kCurrentSource, (inItem + 0.5f) / 4.0f);
    }
    // "id" bound at each destination's amount record, "-" where it shows no modulation.
    std::vector<std::string> Destinations()
    {
        std::vector<std::string> shown;
        for (const char* title : {"D0", "D1", "D2", "D3"})
        {
            DUI::SmartComponent* component = Component(title);
            auto* dest = dynamic_cast<ModulationManagerDest*>(component);
            // Each title must be a fake button or a modulation softknob: whatever fails the first
            // cast is dereferenced as the second.
            const bool has = dynamic_cast<FakeModulableButton*>(component)
                                 ? dynamic_cast<FakeModulableButton*>(component)->mHasModulation
                                 : dynamic_cast<ModulationSoftKnob*>(component)->mHasModulation;
            const std::uint32_t id =
                dynamic_cast<DUI::IViewControlled*>(component)->GetParamIdFromIdx(dest->GetModAmountParamIdx());
            shown.push_back(has ? std::to_string(id) : "-");
        }
        return shown;
    }
    juce::Colour SourceColour(int inSource)
    {
        return dynamic_cast<Button*>(Component("S" + std::to_string(inSource)))->GetBackgroundColour();
    }
    // Calls the listener methods directly, with no real pointer involved. The effect comes only
    // once the manager's timer fires or the test runs timerCallback() itself.
    void Hover(const std::string& inTitle, bool inEnter, ModulationManager& ioManager)
    {
        DUI::SmartComponent* component = Component(inTitle);
        const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(*component, {1.0f, 1.0f});
        if (inEnter)
            ioManager.onSmartComponentMouseEnter(component, event);
        else
            ioManager.onSmartComponentMouseExit(component, event);
    }
    // Writes the stored value directly instead of through SetValueFromOutside(). The id must
    // exist, as the lookup result is dereferenced at once.
    void SetAmount(std::uint32_t inId, float inValue) { mBuilder->GetParameterTable().FindParameter(inId)->mValue = inValue; }
};

TEST_F(ModulationManagerTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mElement;
        std::string mError;
    };
    // A complete set that matches both item lists. Adding E makes three destinations against two,
    // yet the text expected for that case is the one about E, so the check of the components
    // reports before the counts are compared.
    const std::string one = "<src title='S0'/><src title='S1'/><src title='S2'/><dest title='D0'/><dest title='D2'/>";
    const SCase cases[] = {
        {"<modulationmanager title='m' src-color-default='0x00FFFFFF'><multiple_params param='100'/>"
         "<multiple_params param='20'/></modulationmanager>",
         "Cannot use transparentwhite colour for attribute src-color-default on component modulationmanageras it is "
         "the default value"},
        {"<modulationmanager title='m' param='100'/>",
         "m: ModulationManager requires at least 2 parameters: first mod amount and current mod src"},
        {Manager("", "<src title='Nobody'/>"), "m: Couldn't find component Nobody"},
        {Manager("", "<src title='P'/>"), "m: Component P doesn't control a parameter."},
        {Manager("", one + "<dest title='E'/>"), "m: Component E doesn't have a parameter for modulation amount."},
        {Manager("", "<src title='S0'/><dest title='D0'/>"),
         "m: modulationmanager has 1 sources, but the param for current mod source has 4 discrete values. It should "
         "have 2 values. (counting the value 0 for no src)"},
        {Manager("", "<src title='S0'/><src title='S1'/><src title='S2'/><dest title='D0'/>"),
         "m: modulationmanager has 1 destinations, but the param for current mod dest has 3 discrete values. It "
         "should have 2 values. (counting the value 0 for no dest)"},
    };
    // P has no parameter, and E has one but no amount record. They are in the description for
    // every case, though only two cases name them.
    const std::string extra = "<probe title='P' x='0' y='200' w='5' h='5'/><echo title='E' param='30' x='0' "
                              "y='210' w='5' h='5'/>";
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mElement);
        EXPECT_THAT(BuildError(kComponents + extra, test.mElement), HasSubstr(test.mError));
    }
}

TEST_F(ModulationManagerTest, TheCurrentSourceRebindsEveryDestination)
{
    BuildManager();
    EXPECT_THAT(Destinations(), ElementsAre("-", "-", "-", "-"));
    SelectSource(2); // source 1
    // Source 1 picks 100 + 1 for destination 0 and 100 + 3 + 1 for destination 1. The slider and
    // the button of one destination get the same id.
    EXPECT_THAT(Destinations(), ElementsAre("101", "101", "104", "104"));
    SelectSource(3);
    EXPECT_THAT(Destinations(), ElementsAre("102", "102", "105", "105"));
    // Index 0 hides every display.
    SelectSource(0);
    EXPECT_THAT(Destinations(), ElementsAre("-", "-", "-", "-"));
    // A source is selected first, so that the slot has something to clear. It resets the parameter
    // itself, and the displays go off with it.
    SelectSource(1);
    EXPECT_TRUE(Action<ModulationManager>("m")->CallSlot<void()>("UnselectModSrc"));
    EXPECT_EQ(Value(kCurrentSource), 0.0f);
    EXPECT_THAT(Destinations(), ElementsAre("-", "-", "-", "-"));
}

TEST_F(ModulationManagerTest, HoveringASourcePreviewsItAndLeavingReturns)
{
    ModulationManager* manager = BuildManager("hover-on-src='1'");
    SelectSource(1);
    Hover("S2", true, *manager);
    manager->timerCallback(ModulationManager::kSourceTimer);
    EXPECT_THAT(Destinations(), ElementsAre("102", "102", "105", "105"));
    // The preview rebinds the displays only; the selected source remains 0.
    EXPECT_EQ(manager->GetCurrentSrc(), 0u);
    Hover("S2", false, *manager);
    manager->timerCallback(ModulationManager::kSourceTimer);
    EXPECT_THAT(Destinations(), ElementsAre("100", "100", "103", "103"));
    EXPECT_FALSE(manager->isTimerRunning(ModulationManager::kSourceTimer));
}

// Enter and exit within 50 ms: one update, from the message loop, finds no hovered source.
TEST_F(ModulationManagerTest, EnterAndExitWithinTheDelayGiveOneUpdate)
{
    ModulationManager* manager = BuildManager("hover-on-src='1'");
    SelectSource(1);
    auto& button = *dynamic_cast<FakeModulableButton*>(Component("D1"));
    // Selecting a source has already updated the button, so the count starts afresh here.
    button.mUpdates = 0;
    Hover("S2", true, *manager);
    Hover("S2", false, *manager);
    Hover("S2", true, *manager);
    Hover("S2", false, *manager);
    // Nothing happens inside the mouse calls themselves; they leave the work to the timer.
    EXPECT_EQ(button.mUpdates, 0);
    ASSERT_TRUE(testsupport::gui::PumpMessages(2000, [&] { return button.mUpdates > 0; }));
    // The timer stopped with the update: no other comes.
    EXPECT_FALSE(manager->isTimerRunning(ModulationManager::kSourceTimer));
    EXPECT_EQ(button.mUpdates, 1);
    EXPECT_THAT(Destinations(), ElementsAre("100", "100", "103", "103"));
}

TEST_F(ModulationManagerTest, HoveringADestinationColoursTheSources)
{
    ModulationManager* manager =
        BuildManager("hover-on-src='1' src-color-assigned='0xFF00FF00' src-color-default='0xFF0000FF'");
    // Destination 1 (D2, a slider, neutral 0.5): source 0 exactly neutral, source 1 slightly off.
    SetAmount(103, 0.5f);
    // The next float above 0.5 already counts as assigned, so the neutral test is an exact
    // comparison with no tolerance.
    SetAmount(104, std::nextafter(0.5f, 1.0f));
    SetAmount(105, 0.0f);
    Hover("D2", true, *manager);
    manager->timerCallback(ModulationManager::kDestinationTimer);
    EXPECT_EQ(SourceColour(0), kDefault);
    EXPECT_EQ(SourceColour(1), kAssigned);
    EXPECT_EQ(SourceColour(2), kAssigned);
    // Destination 0 hovered on its button: its first entry (the slider) gives the neutral 0.5.
    SetAmount(101, 0.0f);
    // No exit from D2 came before this: entering D1 replaces it as the hovered destination.
    Hover("D1", true, *manager);
    manager->timerCallback(ModulationManager::kDestinationTimer);
    EXPECT_EQ(SourceColour(0), kDefault);
    // Amount 101 is 0, which the hovered button itself would call neutral. Source 1 is coloured
    // all the same, because the slider's 0.5 decides.
    EXPECT_EQ(SourceColour(1), kAssigned);
    Hover("D1", false, *manager);
    manager->timerCallback(ModulationManager::kDestinationTimer);
    for (int source = 0; source < 3; ++source)
        EXPECT_EQ(SourceColour(source), kDefault);
}

TEST_F(ModulationManagerTest, AnOnlyOneSourceClickClearsTheOtherSources)
{
    ASSERT_TRUE(Build(kComponents, Manager("", "<src title='S0'/><src title='S1'/><src title='S2'/>"
                                               "<dest title='D0' title='D1' only-one-src='1'/><dest title='D2'/>")))
        << mBuilder->GetLastError();
    ModulationManager* manager = Action<ModulationManager>("m");
    auto click = [&](const char* inTitle) {
        DUI::SmartComponent* component = Component(inTitle);
        manager->onSmartComponentClicked(component, testsupport::gui::MakeMouseEvent(*component, {1.0f, 1.0f}));
    };
    mBuilder->GetParameterTable().ClearRecords();
    // No source is selected yet, so there is none to keep and the click writes nothing.
    click("D0");
    EXPECT_TRUE(mBuilder->GetParameterTable().GetWrites().empty());
    SelectSource(2);
    click("D0");
    // Sources 0 and 2 of destination 0 to the slider's neutral 0.5, without notification.
    std::vector<std::string> writes;
    // Formats a write as id=value with the six decimals of std::to_string, plus an exclamation
    // mark if it was made without notification.
    for (const auto& write : mBuilder->GetParameterTable().GetWrites())
        writes.push_back(std::to_string(write.mId) + "=" + std::to_string(write.mValue) + (write.mNotify ? "" : "!"));
    // Item 2 is source 1, whose amount 101 is left alone. The selection itself is not in the list,
    // so SetValueFromOutside() is not recorded as a write.
    EXPECT_THAT(writes, ElementsAre("100=0.500000!", "102=0.500000!"));
    // Not only-one-src: nothing.
    mBuilder->GetParameterTable().ClearRecords();
    click("D2");
    EXPECT_TRUE(mBuilder->GetParameterTable().GetWrites().empty());
}

TEST_F(ModulationManagerTest, AComponentBothSourceAndDestinationIsASourceWhenHovered)
{
    // D1 takes the place of S0 as source 0 and is destination 0 as well. The counts still match
    // the item lists.
    ASSERT_TRUE(Build(kComponents, Manager("hover-on-src='1'", "<src title='D1'/><src title='S1'/><src title='S2'/>"
                                                               "<dest title='D1'/><dest title='D2'/>")))
        << mBuilder->GetLastError();
    ModulationManager* manager = Action<ModulationManager>("m");
    Hover("D1", true, *manager);
    EXPECT_TRUE(manager->isTimerRunning(ModulationManager::kSourceTimer));
    EXPECT_FALSE(manager->isTimerRunning(ModulationManager::kDestinationTimer));
}

// A component named twice, destroyed before the manager: no entry may keep it.
TEST_F(ModulationManagerTest, AComponentNamedTwiceDestroyedFirst)
{
    // Both titles of the first destination are D1, so the manager is told about the same component
    // twice.
    ASSERT_TRUE(Build(kComponents, Manager("hover-on-src='1'", "<src title='S0'/><src title='S1'/><src title='S2'/>"
                                                               "<dest title='D1' title='D1'/><dest title='D2'/>")))
        << mBuilder->GetLastError();
    DUI::SmartComponent* dest = Component("D1");
    // The view gives D1 up here, and the test deletes it while the manager still exists.
    ASSERT_TRUE(mView->ReleaseSmartChild(dest));
    delete dest;
    // Selecting and hovering both update the destinations, so an entry left behind would lead to
    // the deleted component.
    SelectSource(1);
    ModulationManager* manager = Action<ModulationManager>("m");
    Hover("S1", true, *manager);
    manager->timerCallback(ModulationManager::kSourceTimer);
    // D2 still follows the hover: destination 1 with source 1 is 100 + 3 + 1 = 104.
    EXPECT_EQ(dynamic_cast<DUI::IViewControlled*>(Component("D2"))->GetParamIdFromIdx(1), 104u);
}

} // namespace

} // namespace ModulationManager_test
} // namespace
