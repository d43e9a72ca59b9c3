/*
 * Checks what a user sees of a mapping: the choices a selector offers, the text it shows, and the
 * assign mode it starts and ends. The suite writes the mapping tables once, and each test gets its
 * own ControllerSide with controller and manager. Selectors are registered under a source's name,
 * and the manager pushes texts to them when a mapping changes, a macro is renamed, or a slot is
 * read or cleared. TestParamSelector keeps the last text and an update count for the tests to
 * compare.
 */
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/MappingTestTables.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace MappingSelectors_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::ControllerSide;
using Corvane::WrapperLib::Testing::TestParamController;
using Corvane::WrapperLib::Testing::TestParamSelector;
using Corvane::WrapperLib::Testing::BuildMappingTables;

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
using Choices = ParamMappingMgr::SelectorChoices;

// The controller and manager live in mSide, which is constructed anew for each test, after
// SetUpTestSuite has written the tables.
class MappingSelectors : public testing::Test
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
        InstrumentParamDescArray::deleteInstance();
        delete sResources;
        sResources = nullptr;
    }

    uint32_t Id(const std::string& inName) { return mController.IdOf(inName); }
    float Value(const std::string& inName)
    {
        float value = -1.0f;
        mController.ReadParamFloat(Id(inName), value);
        return value;
    }
    std::optional<uint32_t> TargetOf(const std::string& inSource, uint32_t inPage = 0)
    {
        return mManager->GetTarget(Id(inSource), inPage);
    }
    // Writes the text into the parameter as bytes without a closing zero, because a name is not a
    // float that Change could carry.
    void RenameMacro(const std::string& inName)
    {
        ParamValue data;
        data.SetData(inName.c_str(), inName.size());
        mController.GetParamInterface(Id("Macro Name 1")).SetValue(data, 100);
    }

    // Selectors live as long as the manager, which tells them one last time when it clears.
    TestParamSelector& Selector(int32_t inMappingIndex, bool inShowsPrefix)
    {
        // A deque's emplace_back leaves existing elements where they are, so the references
        // returned here and the pointers registered with the manager stay valid when more
        // selectors are added.
        return mSelectors.emplace_back(inMappingIndex, inShowsPrefix);
    }

    static testsupport::TempDir* sResources;
    // Declared before mSide, so the selectors are destroyed after the manager that may still call
    // them.
    std::deque<TestParamSelector> mSelectors;
    ControllerSide mSide;
    TestParamController& mController = mSide.mController;
    std::unique_ptr<ParamMappingMgr>& mManager = mSide.mManager;
};

testsupport::TempDir* MappingSelectors::sResources = nullptr;

} // namespace

TEST_F(MappingSelectors, ChoicesComeFromTheCurrentListTheSlotsExtraNamesAndTheEmptyChoice)
{
    // Each pair holds the parameter name and the text shown for it. The entry "-" stands for no
    // target and comes last.
    EXPECT_EQ(mManager->GetSelectorChoices("Src", false),
              (Choices{{"T1", "Target One"}, {"T2", "Target Two"}, {"Via", "Target Three"}, {"-", "-"}}));
    // With prefixes: the family's own in front, then the names along the chain.
    EXPECT_EQ(mManager->GetSelectorChoices("Src", true),
              (Choices{{"T1", "A:Target One"}, {"T2", "A:Target Two"}, {"Via", "A:Target Three"}, {"-", "-"}}));
    // No empty choice where the family forbids it.
    EXPECT_EQ(mManager->GetSelectorChoices("Macro", false), (Choices{{"T1", "Target One"}, {"T2", "Target Two"}}));

    // A target outside the list becomes an extra choice of the slot once the slot is read again.
    mManager->SetMappingTarget(Id("Src"), Id("Macro"), 0);
    mManager->LoadCurrentSlot();
    const Choices withExtra = mManager->GetSelectorChoices("Src", false);
    ASSERT_EQ(withExtra.size(), 5u);
    // The extra entry comes after the three of the list and before "-", hence index 3 of 5.
    EXPECT_EQ(withExtra[3], (std::pair<std::string, std::string>{"Macro", "Macro"}));

    for (const char* notASource : {"T1", "Amount1", "Unknown"})
        EXPECT_TRUE(mManager->GetSelectorChoices(notASource, true).empty()) << notASource;
    EXPECT_TRUE(mManager->BuildSelectorChoices(kNone, true).empty());
}

TEST_F(MappingSelectors, SelectorsShowTheTargetOfTheirPageOrTheMacrosName)
{
    // The first argument is the page, with -1 for the whole source; the second asks for the
    // prefix. On the macro, a whole selector shows the macro's name and a page selector the target
    // of its page.
    TestParamSelector& srcWhole = Selector(-1, true);
    TestParamSelector& srcPage0 = Selector(0, false);
    TestParamSelector& macroWhole = Selector(-1, false);
    TestParamSelector& macroPage1 = Selector(1, true);
    TestParamSelector& onTarget = Selector(-1, false);
    mManager->RegisterSelector("Src", &srcWhole);
    mManager->RegisterSelector("Src", &srcPage0);
    mManager->RegisterSelector("Macro", &macroWhole);
    mManager->RegisterSelector("Macro", &macroPage1);
    mManager->RegisterSelector("T1", &onTarget); // not a source: never told anything

    mManager->LoadCurrentSlot();
    EXPECT_EQ(srcWhole.mText, "A:Target One");
    EXPECT_EQ(srcPage0.mText, "Target One");
    // Macro pages without target and without default show "-".
    EXPECT_EQ(macroWhole.mText, "-");
    EXPECT_EQ(macroPage1.mText, "-");

    mManager->SetMappingTarget(Id("Macro"), Id("T2"), 1);
    EXPECT_EQ(macroPage1.mText, "Target Two") << "the macro's family has no prefix";
    EXPECT_EQ(macroWhole.mText, "Macro") << "an unnamed macro shows its display name";

    // Src drives the macro; renaming the macro reaches the selectors showing it.
    mManager->SetMappingTarget(Id("Src"), Id("Macro"), -1);
    EXPECT_EQ(srcWhole.mText, "A:Macro");
    EXPECT_EQ(srcPage0.mText, "Macro");
    RenameMacro("Drive");
    EXPECT_EQ(srcWhole.mText, "A:Drive");
    EXPECT_EQ(srcPage0.mText, "Macro") << "page selectors of the source are not retold";
    EXPECT_EQ(macroWhole.mText, "") << "the macro's own whole selector is emptied until the slot is read again";
    // Setting a target on the macro also refills its emptied whole selector, here with the new
    // name, without a reload of the slot.
    mManager->SetMappingTarget(Id("Macro"), Id("T1"), 1);
    EXPECT_EQ(macroWhole.mText, "Drive");

    EXPECT_EQ(onTarget.mUpdates, 0);

    // Unregistering removes every registration of that selector.
    mManager->RegisterSelector("Src", &srcPage0);
    mManager->UnregisterSelector("Src", &srcPage0);
    mManager->UnregisterSelector("Nothing", &srcPage0);
    // The selector was registered twice and removed by one call, so an unchanged count after the
    // next mapping change shows that both entries are gone.
    const int updates = srcPage0.mUpdates;
    mManager->SetMappingTarget(Id("Src"), Id("T2"), 0);
    EXPECT_EQ(srcPage0.mUpdates, updates);
    EXPECT_EQ(srcWhole.mText, "A:Target Two");
}

TEST_F(MappingSelectors, AssigningFromASelectorEndsTheAssignModeAndSetsThePage)
{
    struct Case
    {
        const char* mSource;
        const char* mTarget;
        int32_t mIndirection;
        bool mFound;
        const char* mExpectedTarget; // "" for none
    };
    // The rows run in order on one manager: "-" finds T2 still set and "Unknown" finds T3, so
    // their empty results show that the page is cleared and not just left alone.
    const Case cases[] = {
        {"Src", "T2", 0, true, "T2"},
        {"Src", "-", 0, false, ""},
        {"Src", "Via", 0, true, "Via"},
        {"Src", "Via", 1, true, "T3"}, // a one-page source passes on its own target
        {"Src", "Via", 3, true, "T3"}, // T3 is no source: the indirection stops there
        {"Src", "Unknown", 0, false, ""},
    };
    for (const Case& c : cases)
    {
        mController.Change("MapAssignModeOn", 1.0f);
        EXPECT_EQ(mManager->AssignFromSelector(c.mSource, c.mTarget, 0, c.mIndirection), c.mFound) << c.mTarget;
        EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f) << c.mTarget;
        const auto target = TargetOf(c.mSource);
        if (std::string(c.mExpectedTarget).empty())
            EXPECT_FALSE(target.has_value()) << c.mTarget;
        else
            EXPECT_EQ(target, Id(c.mExpectedTarget)) << c.mTarget;
    }

    // A macro's page through the indirection of a source with no target: nothing to assign.
    mManager->SetMappingTarget(Id("Via"), kNone, -1);
    // The result is true because "Via" is a known target, though the one step from it leads to
    // nothing and the page ends up empty. The result thus does not tell whether a target was set.
    EXPECT_TRUE(mManager->AssignFromSelector("Macro", "Via", 1, 1));
    EXPECT_FALSE(TargetOf("Macro", 1).has_value());

    // Not a source: nothing changes but the assign mode.
    mController.Change("MapAssignModeOn", 1.0f);
    EXPECT_FALSE(mManager->AssignFromSelector("T1", "T2", 0, 0));
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f);
}

TEST_F(MappingSelectors, OpeningASelectorStartsTheAssignModeWithItsSource)
{
    EXPECT_EQ(mManager->OnSelectorChanged("Unknown"), -1);
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_EQ(mManager->OnSelectorChanged("T1"), -1);
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f);

    // -1 comes back here just as for the refused names above, so the return value does not show
    // success; the mode and the current source do.
    EXPECT_EQ(mManager->OnSelectorChanged("Src"), -1);
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 1.0f);
    EXPECT_EQ(mManager->GetCurrentSource(), static_cast<int32_t>(Id("Src")));
    EXPECT_FLOAT_EQ(Value("CurrentParamIdSelectedForMidiCCAssignment"), static_cast<float>(Id("T1")));
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("T1")));

    // The choice ends it.
    EXPECT_TRUE(mManager->AssignFromSelector("Src", "T3", 0, 0));
    EXPECT_FLOAT_EQ(Value("MapAssignModeOn"), 0.0f);
    EXPECT_EQ(TargetOf("Src"), Id("T3"));
}

TEST_F(MappingSelectors, MacroIndexFollowsOnePageSourcesAndEndsOnACycle)
{
    EXPECT_EQ(mManager->GetMacroIndex(Id("Macro")), 1u);
    EXPECT_EQ(mManager->GetMacroIndexByName("Macro"), 1u);
    EXPECT_FALSE(mManager->GetMacroIndex(Id("Src")).has_value()) << "Src drives T1";
    EXPECT_FALSE(mManager->GetMacroIndex(Id("T1")).has_value());
    EXPECT_FALSE(mManager->GetMacroIndexByName("Unknown").has_value());

    mManager->SetMappingTarget(Id("Via"), Id("Macro"), -1);
    mManager->SetMappingTarget(Id("Src"), Id("Via"), -1);
    // The index is that of the macro at the end of the chain, two steps away from Src.
    EXPECT_EQ(mManager->GetMacroIndexByName("Src"), 1u) << "Src -> Via -> Macro";

    mManager->SetMappingTarget(Id("Via"), Id("Src"), -1);
    EXPECT_FALSE(mManager->GetMacroIndex(Id("Src")).has_value()) << "Src -> Via -> Src ends";
}

TEST_F(MappingSelectors, ReadingOrClearingASlotFirstEmptiesEverySelector)
{
    TestParamSelector& src = Selector(-1, true);
    TestParamSelector& macroPage1 = Selector(1, false);
    mManager->RegisterSelector("Src", &src);
    mManager->RegisterSelector("Macro", &macroPage1);
    mManager->SetMappingTarget(Id("Macro"), Id("T2"), 1);
    // Registering tells a selector nothing, and the change to the macro leaves Src's selector
    // alone. Its first text comes with the reload.
    ASSERT_EQ(src.mText, "(never set)");
    mManager->LoadCurrentSlot();
    ASSERT_EQ(src.mText, "A:Target One");
    ASSERT_EQ(macroPage1.mText, "Target Two");

    // Tab 1 reads slot 1, where these sources have no page: nothing of slot 0 stays shown.
    mController.Change("MapControllerTab", 0.5f);
    EXPECT_EQ(src.mText, "");
    EXPECT_EQ(macroPage1.mText, "");

    // T2 on the macro's page 1 comes back because switching tabs empties the selectors but leaves
    // the mapping itself in place.
    mController.Change("MapControllerTab", 0.0f);
    ASSERT_EQ(src.mText, "A:Target One");
    ASSERT_EQ(macroPage1.mText, "Target Two");
    mManager->ClearSlotMappings(0);
    EXPECT_EQ(src.mText, "");
    EXPECT_EQ(macroPage1.mText, "");
}

TEST_F(MappingSelectors, APageWhoseDefaultTargetIsMissingIsShownWithoutTarget)
{
    // The family of Src defaults to a parameter the slot does not have.
    const std::string file = sResources->Path() + "/mapping.pref.xml";
    std::string original;
    {
        std::ifstream in(file);
        original.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string missingDefault = original;
    const std::string firstDefault = "<dest name=\"T1\"/><dest name=\"T2\"/><dest name=\"Via\"/>";
    // Calling replace with npos would throw. This check ends the test while the file is still
    // unchanged.
    ASSERT_NE(missingDefault.find(firstDefault), std::string::npos);
    missingDefault.replace(missingDefault.find(firstDefault), firstDefault.size(), "<dest name=\"Gone\"/>");
    std::ofstream(file) << missingDefault;
    // This second side reads the file while its default is "Gone". The original goes back right
    // after, before a check can end the test, because the suite's other tests use the same file.
    ControllerSide side;
    std::ofstream(file) << original;

    const uint32_t src = side.mController.IdOf("Src");
    EXPECT_FALSE(side.mManager->GetTarget(src, 0).has_value());
    TestParamSelector& selector = Selector(-1, true);
    // The selector belongs to the fixture and so outlives the local side, whose manager was given
    // its address.
    side.mManager->RegisterSelector("Src", &selector);
    side.mManager->SetMappingTarget(src, side.mController.IdOf("T2"), 0);
    ASSERT_EQ(side.mController.mTitles[src], "A:Target Two");
    ASSERT_EQ(selector.mText, "A:Target Two");

    // A preset without a target for the page: the source's title and selector let go of T2.
    const int32_t none = -1;
    ParamValue noTarget;
    noTarget.SetData(&none, sizeof none);
    // The empty page is written straight to the parameter, past the manager, whose target changes
    // with the reload that follows.
    side.mController.GetParamInterface(side.mController.IdOf("Mapping1")).SetValue(noTarget, 100);
    side.mManager->LoadCurrentSlot();
    EXPECT_FALSE(side.mManager->GetTarget(src, 0).has_value());
    EXPECT_EQ(side.mController.mTitles[src], "Src");
    EXPECT_EQ(selector.mText, "") << "not \"-\": the page has a default, only it is missing";
}

} // namespace MappingSelectors_test
} // namespace
