/*
 * Checks ParamMappingMgr from two ends: the controller side, where moving a source rewrites its
 * target, and the processor side, which computes the same result from a published snapshot. The
 * suite writes one mapping file and one descriptor table, and each fixture test builds a new
 * controller and manager on them. Tests change parameters by name through the controller, then
 * read back values, titles or targets. A stored base value links the steps: editing a target sets
 * it, and later moves of the source add to it. The last test works without the fixture, on the
 * registry that finds live managers.
 */
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include "wrapperlib/src/CorvaneProcessor/MappingProcessorSide.h"

#include "basictools/Resources.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace MappingManager_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::TestParamController;

namespace {

// The id for "no target" and, in the pairs of a target, for "no amount". Its bits equal the
// int32_t -1 that MappingParam stores in an empty page.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// An empty inAmount makes the source a direct link, whose target takes the source's value as it is
// instead of a base plus an offset.
ParamDescriptor Source(const std::string& inName, const std::string& inMapping, const std::string& inAmount,
                       uint32_t inPages = 1)
{
    ParamDescriptor d = FloatDescriptor(inName, 0.0f);
    d.mMappable = true;
    d.mMappingParamName = inMapping;
    d.mAmountParamName = inAmount;
    d.mNbMapping = inPages;
    d.mMappedSlot = 0;
    d.mMapAssignable = inName == "Src";
    return d;
}

ParamDescriptor MappingParam(const std::string& inName)
{
    ParamDescriptor d = FloatDescriptor(inName);
    // The float descriptor's data is replaced by an integer -1, an empty page, so that the
    // family's default target from the mapping file applies when the slot is read.
    const int32_t none = -1;
    d.mData.SetData(&none, sizeof(none));
    d.mIsMappingParam = true;
    return d;
}

ParamDescriptor AmountParam(const std::string& inName, float inValue)
{
    ParamDescriptor d = FloatDescriptor(inName, inValue);
    d.mIsMappingAmountParam = true;
    return d;
}

// Slot 0: sources "Src" (with amount), "Link" (direct link), "Chain" and "Loop" (one-page sources
// that may target each other) and the targets T1..T3; the families give the default targets.
void BuildTables(const std::string& inResources)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a manager is built that needs it. The families leave out the page number: "Mapping"
    // gives the default for "Mapping1".
    std::ofstream(inResources + "/mapping.pref.xml")
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>"
           "<param name=\"Mapping\" dest_slot=\"current\" prefix_slot0=\"A:\"><dest name=\"T1\"/></param>"
           "<param name=\"LinkMapping\" dest_slot=\"current\"><dest name=\"T2\"/></param>"
           "<param name=\"ChainMapping\" dest_slot=\"current\" prefix_slot0=\"C:\"><dest name=\"Loop\"/></param>"
           "<param name=\"LoopMapping\" dest_slot=\"current\" prefix_slot0=\"L:\"><dest name=\"T3\"/></param>"
           "</rootnode>\n";
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(1);
    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    main.AddVstParam(Source("Src", "Mapping1", "Amount1"));
    main.AddVstParam(Source("Link", "LinkMapping1", ""));
    main.AddVstParam(Source("Chain", "ChainMapping1", "ChainAmount1"));
    main.AddVstParam(Source("Loop", "LoopMapping1", "LoopAmount1"));
    for (const char* name : {"T1", "T2", "T3"})
        main.AddVstParam(FloatDescriptor(name, 0.5f));
    for (const char* name : {"Mapping1", "LinkMapping1", "ChainMapping1", "LoopMapping1"})
        main.AddInternalParam(MappingParam(name));
    main.AddInternalParam(AmountParam("Amount1", 1.0f));
    main.AddInternalParam(AmountParam("ChainAmount1", 1.0f));
    main.AddInternalParam(AmountParam("LoopAmount1", 1.0f));
    main.AddInternalParam(FloatDescriptor("MapControllerTab", 0.0f));
    main.AddInternalParam(FloatDescriptor("MapAssignModeOn", 0.0f));
    main.AddInternalParam(FloatDescriptor("CurrentMapAssignTargetParamId", -1.0f));
    main.AddInternalParam(
        Corvane::WrapperLib::Testing::DiscreteDescriptor("Macro Edited", {"-", "1", "2", "3", "4", "5", "6", "7", "8"}));
    for (const char* name : {"ControllerTabSelect1", "ControllerTabSelect2", "ControllerTabSelect3"})
        main.AddInternalParam(FloatDescriptor(name, 0.0f));
}

class MappingManager : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sResources = new testsupport::TempDir();
        Corvane::Resources::getInstance()->SetResourcesFolder(sResources->Path());
        BuildTables(sResources->Path());
    }
    static void TearDownTestSuite()
    {
        InstrumentParamDescArray::deleteInstance();
        Corvane::Resources::deleteInstance();
        delete sResources;
        sResources = nullptr;
    }

    void SetUp() override
    {
        mController = std::make_unique<TestParamController>();
        mController->GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mController->ResolveParamIds(0);
        mController->CreateParameters(0);
        mManager = std::make_unique<ParamMappingMgr>(*mController, *InstrumentParamDescArray::getInstance());
        mManager->SetPresetIsMulti(true);
        mManager->Init();
        mManager->InitSlot(0, 0);
    }

    void TearDown() override
    {
        // Clearing comes before destruction, while the controller still exists. mManager must not
        // be null here, so a test that destroys its manager has to put another in its place.
        mManager->ClearMappings();
        mManager.reset();
    }

    uint32_t Id(const std::string& inName) { return mController->IdOf(inName); }
    float Value(const std::string& inName)
    {
        float value = -1.0f;
        mController->ReadParamFloat(Id(inName), value);
        return value;
    }
    void Set(const std::string& inName, float inValue) { mController->Change(inName, inValue); }
    // A user edit of a source, as the controller passes it on.
    void Move(const std::string& inSource, float inValue)
    {
        mController->Change(inSource, inValue);
        mManager->ApplyMappedValueFromGui(Id(inSource), inValue, 100);
    }
    // An empty inTarget clears the page, but the reload that follows brings the family's default
    // back, so this cannot leave a source unmapped when its default exists.
    void MapTo(const std::string& inMapping, const std::string& inTarget)
    {
        mManager->SetMappingParamTarget(Id(inMapping), 0, inTarget.empty() ? kNone : Id(inTarget));
        mManager->LoadCurrentSlot();
    }

    static testsupport::TempDir* sResources;
    std::unique_ptr<TestParamController> mController;
    std::unique_ptr<ParamMappingMgr> mManager;
};

testsupport::TempDir* MappingManager::sResources = nullptr;

TEST_F(MappingManager, DefaultTargetsComeFromTheFamilies)
{
    EXPECT_EQ(mManager->GetSources().size(), 4u);
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T1"));
    EXPECT_EQ(mManager->GetMappingTarget(Id("Link")), Id("T2"));
    EXPECT_EQ(mManager->GetMappingTarget(Id("Chain")), Id("Loop"));
    EXPECT_EQ(mManager->GetMappingTarget(Id("Loop")), Id("T3"));
    EXPECT_FALSE(mManager->GetMappingTarget(Id("T1")).has_value());

    std::vector<uint32_t> targets;
    EXPECT_TRUE(mManager->GetTargetsOfSource(Id("Src"), targets));
    EXPECT_EQ(targets, (std::vector<uint32_t>{Id("T1")}));
    EXPECT_FALSE(mManager->GetTargetsOfSource(Id("T1"), targets));
    const auto pairs = mManager->GetAllMappablesAndAmountsForMapped(Id("T2"));
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0], std::make_pair(Id("Link"), kNone));
    EXPECT_THROW(mManager->GetCurrentMappingPage(7), std::out_of_range);
}

TEST_F(MappingManager, AmountsAddSubtractAndClamp)
{
    struct Case
    {
        float mAmount;
        float mSource;
        float mExpected;
    };
    // T1's base is its value when first mapped (0.5).
    const Case cases[] = {{0.5f, 1.0f, 0.5f}, {1.0f, 0.25f, 0.75f}, {0.0f, 0.25f, 0.25f},
                          {1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f},   {0.75f, 0.5f, 0.75f}};
    for (const Case& c : cases)
    {
        // With the source at 0 the amount moves nothing, so no clamped value reaches the base.
        Move("Src", 0.0f);
        Set("Amount1", c.mAmount);
        Move("Src", c.mSource);
        EXPECT_FLOAT_EQ(Value("T1"), c.mExpected) << c.mAmount << " " << c.mSource;
    }
}

TEST_F(MappingManager, EditingATargetStoresItsBase)
{
    Set("Amount1", 1.0f);
    Move("Src", 1.0f);
    EXPECT_FLOAT_EQ(Value("T1"), 1.0f);
    // 0.8 - 1.0 clamps to a base of 0.0; the value stays as edited.
    Set("T1", 0.8f);
    EXPECT_FLOAT_EQ(Value("T1"), 0.8f);
    ASSERT_FALSE(mManager->GetBaseValues().empty());
    bool found = false;
    for (const BaseValue& base : mManager->GetBaseValues())
        if (base.mParamId == Id("T1"))
        {
            found = true;
            EXPECT_FLOAT_EQ(base.mValue, 0.0f);
        }
    EXPECT_TRUE(found);
    // Base 0.0 + 0.5 gives 0.5. An unclamped base of 0.8 - 1.0 = -0.2 would give 0.3 instead.
    Move("Src", 0.5f);
    EXPECT_FLOAT_EQ(Value("T1"), 0.5f);
    // The manager's own writes (reason 7) do not feed back into the base.
    Move("Src", 0.25f);
    EXPECT_FLOAT_EQ(Value("T1"), 0.25f);
}

// A direct link shares one value: the target takes the source's, and an edit of the target is
// written back to the source. With an amount, such an edit would store a new base instead.
TEST_F(MappingManager, DirectLinkFollowsBothWays)
{
    Move("Link", 0.3f);
    EXPECT_FLOAT_EQ(Value("T2"), 0.3f);
    Set("T2", 0.9f);
    EXPECT_FLOAT_EQ(Value("Link"), 0.9f);
}

TEST_F(MappingManager, ChainsMoveTheirTargetsAndACycleEnds)
{
    // Chain -> Loop -> T3: moving Chain moves Loop, which moves T3.
    Set("ChainAmount1", 1.0f);
    Set("LoopAmount1", 1.0f);
    // The bases of Loop and T3 become 0 because the sources driving them stand at 0. The move then
    // gives Loop 0 + 0.5, and Loop's new value gives T3 0 + 0.5.
    Set("Loop", 0.0f);
    Set("T3", 0.0f);
    Move("Chain", 0.5f);
    EXPECT_FLOAT_EQ(Value("Loop"), 0.5f);
    EXPECT_FLOAT_EQ(Value("T3"), 0.5f);
    EXPECT_EQ(mManager->GetMappedParamNames(Id("Chain"), true), "C:L:T3");

    // Loop -> Chain closes a cycle: moving either ends after one round.
    MapTo("LoopMapping1", "Chain");
    EXPECT_EQ(mManager->GetMappingTarget(Id("Loop")), Id("Chain"));
    // The resulting values are not compared; that these calls return is what is tested. The name
    // lookup below has to end on the same cycle too.
    Move("Chain", 0.25f);
    Move("Loop", 0.75f);
    EXPECT_FALSE(mManager->GetMappedParamNames(Id("Chain"), true).empty());
}

TEST_F(MappingManager, ClearingAPageAndTheSlot)
{
    mManager->SetMappingParamTarget(Id("Mapping1"), 0, kNone);
    EXPECT_FALSE(mManager->GetMappingTarget(Id("Src")).has_value());
    // The family's default applies again at the next reload of an empty page.
    mManager->LoadCurrentSlot();
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T1"));

    // No reload follows, so the default does not come back, and the stored bases go together with
    // the mappings.
    mManager->ClearSlotMappings(0);
    EXPECT_FALSE(mManager->GetMappingTarget(Id("Src")).has_value());
    EXPECT_TRUE(mManager->GetBaseValues().empty());
}

TEST_F(MappingManager, SettingATargetKeepsItsBaseAndRetitles)
{
    // Amount 0.5 is neutral, so T2 stays at 0.4 when Src takes it on, and that is its base. With
    // amount 1 and Src at 0.5 the result is 0.4 + 0.5 = 0.9.
    Set("Amount1", 0.5f);
    Set("T2", 0.4f);
    mManager->SetMappingTarget(Id("Src"), Id("T2"), -1);
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T2"));
    EXPECT_EQ(mController->mTitles[Id("Src")], "A:T2");
    Set("Amount1", 1.0f);
    Move("Src", 0.5f);
    EXPECT_FLOAT_EQ(Value("T2"), 0.9f);
    // Pages beyond the source's count change nothing.
    mManager->SetMappingTarget(Id("Src"), Id("T3"), 1);
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T2"));
    EXPECT_TRUE(mManager->IsTargetOpen(Id("Src")));
    EXPECT_FALSE(mManager->IsTargetMacro(Id("Src")));
    EXPECT_FALSE(mManager->IsTargetOpen(Id("Chain"))); // its target "Loop" is a source
}

TEST_F(MappingManager, AssignModeChoosesTargetsByTouch)
{
    Set("MapAssignModeOn", 1.0f);
    // Switching the mode on does not choose a source: -1 stands until SetCurrentSource names one.
    // That choice at once publishes the source's present target, here T1.
    EXPECT_EQ(mManager->GetCurrentSource(), -1);
    EXPECT_EQ(mManager->SetCurrentSource(Id("Src"), true), static_cast<int32_t>(Id("Src")));
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("T1")));

    mManager->AssignParameter(Id("T3"));
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T3"));
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(Id("T3")));

    // A parameter outside the destination slot: a warning, the touched id is still published.
    const uint32_t elsewhere = kParamIdsPerSlot + 1;
    mManager->AssignParameter(elsewhere);
    EXPECT_EQ(mManager->GetMappingTarget(Id("Src")), Id("T3"));
    EXPECT_FLOAT_EQ(Value("CurrentMapAssignTargetParamId"), static_cast<float>(elsewhere));

    // "Link" is not assignable: the assignment passes to its target, which is no source.
    EXPECT_EQ(mManager->SetCurrentSource(Id("Link"), false), -1);
    // A chain back to its start ends: Chain -> Loop -> Chain, neither assignable.
    mManager->SetMappingParamTarget(Id("LoopMapping1"), 0, Id("Chain"));
    // Src is chosen again so that the next line can tell a kept choice from none: the walk from
    // Chain finds nothing assignable, and the result is Src, not -1.
    EXPECT_EQ(mManager->SetCurrentSource(Id("Src"), false), static_cast<int32_t>(Id("Src")));
    EXPECT_EQ(mManager->SetCurrentSource(Id("Chain"), false), static_cast<int32_t>(Id("Src")));

    Set("MapAssignModeOn", 0.0f);
    EXPECT_EQ(mManager->SelectMappingTarget(Id("Chain"), 7), 7); // its target is a source
    EXPECT_EQ(mManager->SelectMappingTarget(Id("Src"), 7), static_cast<int32_t>(Id("T3")));
}

TEST_F(MappingManager, EditedMacroIsTheItemIndex)
{
    struct Case
    {
        float mValue;
        int32_t mMacro;
    };
    // The value times 8 leads to the item: 0.5 gives 4. For 0.12 the product is 0.96 and item 1 is
    // expected, so cutting off its fraction would be wrong.
    for (const Case& c : {Case{1.0f, 8}, Case{0.5f, 4}, Case{0.0f, 0}, Case{0.12f, 1}})
    {
        Set("Macro Edited", c.mValue);
        EXPECT_EQ(mManager->GetEditedMacro(), c.mMacro) << c.mValue;
    }
    mManager->SetEditedMacro(3);
    EXPECT_FLOAT_EQ(Value("Macro Edited"), 0.375f);
}

// The parameter names count from 1 and the buttons from 0, so "ControllerTabSelect2" and
// "ControllerTabSelect3" are buttons 1 and 2.
TEST_F(MappingManager, TabButtonsChordSelectsNothing)
{
    Set("ControllerTabSelect2", 1.0f);
    Set("ControllerTabSelect3", 1.0f);
    EXPECT_TRUE(mManager->AreTabButtons1And2Held());
    EXPECT_TRUE(mManager->GetShare().mTabButtonHeld[1].load());
    Set("ControllerTabSelect2", 0.0f);
    Set("ControllerTabSelect3", 0.0f);
    EXPECT_FALSE(mManager->IsTabButton1Held());
    EXPECT_FALSE(mManager->IsTabButton2Held());
    Set("ControllerTabSelect1", 1.0f);
    EXPECT_TRUE(mManager->IsTabButton0Held());
    Set("ControllerTabSelect1", 0.0f);
    EXPECT_FALSE(mManager->IsTabButton0Held());
}

TEST_F(MappingManager, ATabReleaseSelectsThePartThroughThePresetSide)
{
    // Plays the preset side: it records each "tab:part" question and each displayed text, and
    // mSelects decides whether a selection succeeds.
    struct FakeLink : IMappingPresetLink
    {
        bool SelectHardwarePart(uint32_t inTab, uint32_t inPart, std::string& outText) override
        {
            mAsked.push_back(std::to_string(inTab) + ":" + std::to_string(inPart));
            outText = mText;
            return mSelects;
        }
        void ShowOnHardwareDisplay(const std::string& inText) override { mShown.push_back(inText); }
        bool mSelects = true;
        std::string mText = "Part 3";
        std::vector<std::string> mAsked;
        std::vector<std::string> mShown;
    } link;

    // Without a link a release only refreshes.
    Set("ControllerTabSelect3", 1.0f);
    Set("ControllerTabSelect3", 0.0f);
    EXPECT_FLOAT_EQ(Value("MapControllerTab"), 0.0f);

    mManager->SetPresetLink(&link);
    Set("ControllerTabSelect3", 1.0f);
    Set("ControllerTabSelect3", 0.0f);
    // The current tab was 0 and the released button is 2. Success also moves the tab parameter, to
    // 2 / 3, and shows the text the link gave back.
    EXPECT_EQ(link.mAsked, std::vector<std::string>{"0:2"});
    EXPECT_FLOAT_EQ(Value("MapControllerTab"), 2.0f / 3.0f);
    EXPECT_EQ(link.mShown, std::vector<std::string>{"Part 3"});

    // A chord selects nothing; a refused selection shows nothing.
    Set("ControllerTabSelect2", 1.0f);
    Set("ControllerTabSelect3", 1.0f);
    Set("ControllerTabSelect2", 0.0f);
    Set("ControllerTabSelect3", 0.0f);
    // Neither release of the chord asked anything: not button 1 while 2 was held, nor button 2
    // afterwards. The tab is still 2 from the first selection, hence "2:0" for the next one.
    EXPECT_EQ(link.mAsked.size(), 1u);
    link.mSelects = false;
    Set("ControllerTabSelect1", 1.0f);
    Set("ControllerTabSelect1", 0.0f);
    EXPECT_EQ(link.mAsked.back(), "2:0");
    EXPECT_EQ(link.mShown.size(), 1u);
    // The link is a local of this test and is gone before TearDown clears the manager, so the
    // pointer has to be taken back here.
    mManager->SetPresetLink(nullptr);
}

// Tabs can be written as i / 2 or as i / 3: 0.5 and 1/3 both give tab 1, 1.0 and 2/3 both give tab
// 2. The second form is what a button release writes.
TEST_F(MappingManager, ControllerTabValuesGiveTabs)
{
    struct Case
    {
        float mValue;
        uint32_t mTab;
    };
    for (const Case& c : {Case{0.5f, 1}, Case{1.0f / 3.0f, 1}, Case{1.0f, 2}, Case{2.0f / 3.0f, 2}, Case{0.0f, 0}})
    {
        Set("MapControllerTab", c.mValue);
        EXPECT_EQ(mManager->GetCurrentTab(), c.mTab) << c.mValue;
    }
}

// The processor side computes from the published snapshot what the controller side writes.
TEST_F(MappingManager, SnapshotGivesTheControllersArithmeticWithoutAllocating)
{
    Set("Amount1", 1.0f);
    Set("ChainAmount1", 0.0f);
    Set("T1", 0.25f);
    // Opened after the three edits, so the snapshot contains them. The scope stays open to the end
    // of the test, also while Move changes the controller side.
    MappingShare::ReadScope scope(mManager->GetShare());
    const MappingSnapshot* snapshot = scope.Get();
    ASSERT_NE(snapshot, nullptr);

    std::vector<MappedChange> changes;
    std::vector<BaseValue> table;
    std::vector<uint32_t> visited;
    // The snapshot tells how much room the buffers can need. Reserving before the counter starts
    // leaves nothing to allocate within the counted block.
    changes.reserve(snapshot->GetChangeCapacity());
    table.reserve(std::max<std::size_t>(snapshot->GetBaseValueCapacity(), 200));
    visited.reserve(snapshot->GetChainCapacity());
    {
        testsupport::ScopedAllocationCounter counter;
        snapshot->CopyBaseValues(table);
        // The three calls append to the same vector: Src adds one entry, Link two and T1 none,
        // which makes the three checked below.
        snapshot->ApplyMappedValue(Id("Src"), 0.5f, changes, table, visited);
        snapshot->ApplyMappedValue(Id("Link"), 0.7f, changes, table, visited);
        snapshot->ApplyMappedValue(Id("T1"), 0.7f, changes, table, visited); // not a source
        EXPECT_EQ(counter.allocations(), 0u);
        EXPECT_EQ(counter.deallocations(), 0u);
    }
    // Src's target; Link's target and Link itself (a direct link takes the base).
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0].mParamId, Id("T1"));
    EXPECT_FLOAT_EQ(changes[0].mValue, 0.75f); // base 0.25 + 0.5 at amount 1
    EXPECT_EQ(changes[1].mParamId, Id("T2"));
    EXPECT_FLOAT_EQ(changes[1].mValue, 0.7f);
    EXPECT_EQ(changes[2].mParamId, Id("Link"));
    EXPECT_FLOAT_EQ(changes[2].mValue, 0.7f);

    // The same move on the controller side.
    Move("Src", 0.5f);
    EXPECT_FLOAT_EQ(Value("T1"), 0.75f);
}

TEST_F(MappingManager, SnapshotTableFullStaysWithinCapacity)
{
    MappingShare::ReadScope scope(mManager->GetShare());
    std::vector<MappedChange> changes;
    std::vector<BaseValue> table;
    std::vector<uint32_t> visited;
    changes.reserve(1);
    table.reserve(101);
    visited.reserve(4);
    for (uint32_t i = 0; i < 101; ++i)
        table.push_back({1000 + i, 0.0f});
    testsupport::ScopedAllocationCounter counter;
    scope.Get()->CopyBaseValues(table);
    // Chain leads to Loop and on to T3, but room was reserved for a single change, and the table
    // was filled up to its reserved 101 entries. Both must keep these sizes instead of growing.
    scope.Get()->ApplyMappedValue(Id("Chain"), 0.5f, changes, table, visited);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(table.size(), 101u);
    EXPECT_EQ(changes.size(), 1u);
}

// The address travels as a plain 64-bit number, so its bytes are copied without a pointer cast.
// Eight bytes are taken, the pointer size on 64-bit platforms.
uint64_t IdentityOf(const void* inAddress)
{
    uint64_t identity = 0;
    std::memcpy(&identity, &inAddress, sizeof(identity));
    return identity;
}

// "ContToProc" naming the live manager, a random value and a destroyed manager: only the live one
// maps, and a host change of a source gives its target's new value without allocating.
TEST_F(MappingManager, ProcessorSideMapsOnlyForALiveManager)
{
    Set("Amount1", 1.0f);
    Set("T1", 0.25f);
    MappingProcessorSide processor;
    EXPECT_FALSE(processor.Accept(0x1234567800ull));
    EXPECT_TRUE(processor.ComputeChanges(Id("Src"), 0.5f).empty());

    ASSERT_TRUE(processor.Accept(IdentityOf(mManager->GetIdentity())));
    {
        testsupport::ScopedAllocationCounter counter;
        const auto& changes = processor.ComputeChanges(Id("Src"), 0.5f);
        EXPECT_EQ(counter.allocations(), 0u);
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].mParamId, Id("T1"));
        EXPECT_FLOAT_EQ(changes[0].mValue, 0.75f);
        EXPECT_TRUE(processor.ComputeChanges(Id("T1"), 0.5f).empty());
    }
    Set("ControllerTabSelect1", 1.0f);
    EXPECT_TRUE(processor.IsTabButtonHeld(0));
    Set("ControllerTabSelect1", 0.0f);

    const uint64_t identity = IdentityOf(mManager->GetIdentity());
    mManager->ClearMappings();
    mManager.reset();
    // Already accepted: the emptied snapshot maps nothing; a new acceptance is refused.
    EXPECT_TRUE(processor.ComputeChanges(Id("Src"), 0.5f).empty());
    EXPECT_FALSE(processor.Accept(identity));
    // TearDown calls ClearMappings through mManager and would dereference null without a new
    // manager.
    mManager = std::make_unique<ParamMappingMgr>(*mController, *InstrumentParamDescArray::getInstance());
}

// Runs without the fixture, so no mapping file or filled descriptor table is prepared here. A bare
// manager is enough: it can be found once constructed, without Init, and no longer once destroyed.
TEST(MappingRegistry, OnlyALiveManagerIsFound)
{
    TestParamController controller;
    auto manager = std::make_unique<ParamMappingMgr>(controller, *InstrumentParamDescArray::getInstance());
    uint64_t identity = 0;
    const void* address = manager->GetIdentity();
    std::memcpy(&identity, &address, sizeof(identity));
    const auto share = MappingManagerRegistry::Find(identity);
    ASSERT_NE(share, nullptr);
    // Find hands out the manager's own share, not a copy. The pointer held here keeps that share
    // readable after the manager is gone, as the end of the test needs.
    EXPECT_EQ(share.get(), &manager->GetShare());
    EXPECT_EQ(MappingManagerRegistry::Find(identity ^ 0x5a5a5a5a00ull), nullptr);

    manager.reset();
    EXPECT_EQ(MappingManagerRegistry::Find(identity), nullptr);
    // A processor that kept the share reads an empty snapshot afterwards.
    MappingShare::ReadScope scope(*share);
    EXPECT_EQ(scope.Get(), nullptr);
}

} // namespace

} // namespace MappingManager_test
} // namespace
