/*
 * Checks how slot parameters choose which module is shown in which part of a ModuleManager. The
 * fixture Manager makes one parameter per slot, adds the modules as children, starts recording and
 * then runs InitAfterBuild, so the signals of the first layout are captured too. Tests then change
 * a slot through the table and compare three compact records: visible modules with their x
 * positions, the values the manager wrote back, and the ModuleChanged signals in order.
 */
#include "jucecorvanelib/src/widgets/controls/ModuleManager.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace ModuleManager_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::BuiltView;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;

const std::vector<std::string> kFourModules = {"M0", "M1", "M2", "M3"};

// Slots 1..n over modules "Module 0".."Module 3" (each 50 x 40 at y 7), 300 wide, empty index 0.
struct Manager
{
    // Entry b of inSlots is the starting item index of the slot with id b + 1. The width is shared
    // equally: three slots in 300 start at 0, 100 and 200, two start at 0 and 150.
    explicit Manager(std::vector<int> inSlots, int inModules = 4, std::vector<std::string> inItems = kFourModules)
    {
        std::vector<std::uint32_t> ids;
        for (std::size_t b = 0; b < inSlots.size(); ++b)
        {
            const auto id = static_cast<std::uint32_t>(b + 1);
            ids.push_back(id);
            shared.AddParameter(id, "Slot", Value(inSlots[b], inItems.size()), inItems);
        }
        manager = std::make_unique<ModuleManager>("Modules", &shared.mTable, ids, 0);
        manager->setSize(300, 100);
        for (int m = 0; m < inModules; ++m)
        {
            auto* module = new SmartComponent("Module " + std::to_string(m));
            module->setBounds(0, 7, 50, 40);
            manager->AddSmartChild(module);
            // Made visible after being added, so a module that the manager neither places nor
            // hides still shows up in Layout. That is where the "0@0" in the expected layouts
            // comes from.
            module->setVisible(true);
        }
        // Must come before InitAfterBuild, or the signals of the first layout would be lost.
        recorder.Listen<void(int, int)>(*manager, "ModuleChanged");
        manager->InitAfterBuild();
    }

    // Turns an item index into the normalised parameter value: index 1 of 4 items is 1 / 3, index
    // 3 is 1.
    static float Value(int inIndex, std::size_t inItems)
    {
        return static_cast<float>(inIndex) / static_cast<float>(inItems - 1);
    }
    // Drops earlier signals and writes first, so what is read afterwards belongs to this change
    // alone. The 4 ties it to managers with four items; the eight-item test sets its values
    // directly.
    void Set(std::uint32_t inSlot, int inIndex)
    {
        recorder.Clear();
        shared.mTable.ClearRecords();
        shared.mTable.SetValueFromOutside(inSlot, Value(inIndex, 4));
    }
    juce::Component* Module(int inIndex) { return manager->GetChild(static_cast<std::size_t>(inIndex)); }
    // "m@x" for each visible module.
    std::string Layout()
    {
        std::string text;
        for (int m = 0; m < 4; ++m)
            if (Module(m) && Module(m)->isVisible())
                text += (text.empty() ? "" : " ") + std::to_string(m) + "@" + std::to_string(Module(m)->getX());
        return text;
    }
    // Lists values written by the manager as "id=value". A change made through SetValueFromOutside
    // isn't among them, as the cases with an empty mWrites show.
    std::string Writes()
    {
        std::string text;
        for (const auto& write : shared.mTable.GetWrites())
            text += (text.empty() ? "" : " ") + std::to_string(write.mId) + "=" + juce::String(write.mValue).toStdString();
        return text;
    }

    // Declared before the manager, which is given a pointer to this table, so the table is
    // destroyed after it.
    MinimalShared shared;
    std::unique_ptr<ModuleManager> manager;
    SignalRecorder recorder;
};

using Events = std::vector<std::string>;

TEST(ModuleManager, BuildPlacesTheChosenModulesAndHidesTheOthers)
{
    // Slot 1 shows module 1 at 0, slot 2 is empty and slot 3 shows module 3 at 200. Module 2 is
    // named by no slot and gets hidden.
    Manager m({1, 0, 3});
    EXPECT_EQ(m.Layout(), "0@0 1@0 3@200"); // module 0, named by the empty slot, keeps its visibility
    // Each slot's first layout announces every module in use, then the unused one goes.
    EXPECT_EQ(m.recorder.Events(), (Events{"ModuleChanged(1,1)", "ModuleChanged(3,1)", "ModuleChanged(1,1)",
                                           "ModuleChanged(3,1)", "ModuleChanged(1,1)", "ModuleChanged(3,1)",
                                           "ModuleChanged(2,0)"}));
    m.recorder.Clear();
    // This later step announces the state of all four modules once, in index order, including
    // module 0, which the first layout left out.
    m.manager->InitAfterAllGUILoaded(nullptr);
    EXPECT_EQ(m.recorder.Events(), (Events{"ModuleChanged(0,1)", "ModuleChanged(1,1)", "ModuleChanged(2,0)",
                                           "ModuleChanged(3,1)"}));

    // Two slots naming one module: the first keeps it.
    Manager twice({2, 2});
    // Slot 2 was written back to the empty index: 0 / 3 = 0.
    EXPECT_EQ(twice.shared.mTable.FindParameter(2)->mValue, 0.0f);
    EXPECT_EQ(twice.Layout(), "0@0 2@0");
}

TEST(ModuleManager, ParameterChangesMoveHideAndEmptyOtherSlots)
{
    struct SCase
    {
        std::uint32_t mSlot;
        int mIndex;
        std::string mLayout;
        std::string mWrites;
        Events mEvents;
    };
    // Starting from slots 1, 0, 3: giving module 1 to slot 2 empties slot 1 and moves the module
    // to 100. Emptying slot 3 hides module 3 and writes nothing, although slot 2 is empty as well,
    // so the empty index may be shared. Switching slot 1 to module 2 hides module 1 and puts
    // module 2 at 0.
    const SCase cases[] = {
        {2, 1, "0@0 1@100 3@200", "1=0", {"ModuleChanged(1,1)", "ModuleChanged(3,1)"}},
        {3, 0, "0@0 1@0", "", {"ModuleChanged(3,0)", "ModuleChanged(1,1)"}},
        {1, 2, "0@0 2@0 3@200", "", {"ModuleChanged(1,0)", "ModuleChanged(2,1)", "ModuleChanged(3,1)"}},
    };
    for (const SCase& c : cases)
    {
        Manager m({1, 0, 3});
        m.Set(c.mSlot, c.mIndex);
        EXPECT_EQ(m.Layout(), c.mLayout) << c.mSlot << "=" << c.mIndex;
        EXPECT_EQ(m.Writes(), c.mWrites) << c.mSlot << "=" << c.mIndex;
        EXPECT_EQ(m.recorder.Events(), c.mEvents) << c.mSlot << "=" << c.mIndex;
    }
}

TEST(ModuleManager, AnIndexPastTheModulesChangesNothing)
{
    // Eight choices over four modules, so indices 4 to 7 name no module.
    const std::vector<std::string> eight = {"0", "1", "2", "3", "4", "5", "6", "7"};
    Manager m({1, 0}, 4, eight);
    m.recorder.Clear();
    m.shared.mTable.SetValueFromOutside(2, 1.0f); // index 7
    EXPECT_EQ(m.Layout(), "0@0 1@0");
    EXPECT_TRUE(m.recorder.Events().empty());
    m.manager->ParameterChanged(99); // no slot of the manager
    EXPECT_TRUE(m.recorder.Events().empty());
    // A later resize keeps module 1 where the manager put it.
    m.shared.mTable.SetValueFromOutside(2, 2.0f / 7.0f);
    EXPECT_EQ(m.Layout(), "0@0 1@0 2@150");
    // Two slots in 600 are 300 wide each, so slot 2 now starts at 300 instead of 150.
    m.manager->setSize(600, 100);
    EXPECT_EQ(m.Module(2)->getX(), 300);
}

TEST(ModuleManager, BuildsThroughTheBuilderAndRefusesOneParameter)
{
    RegisterControlsAndCables();
    for (int params : {1, 2})
    {
        BuiltView view;
        // Both parameters exist in either run, so the refusal comes from the number of
        // multiple_params elements and not from an unknown id.
        for (std::uint32_t id : {1u, 2u})
        {
            DeclarativeUI::InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mItems = {"a", "b", "c"};
            view.Builder().GetParameterTable().AddParameter(parameter);
        }
        std::string xml = "<modulemanager title='Modules' x='0' y='0' w='200' h='50' empty-index='2'>";
        for (int p = 1; p <= params; ++p)
            xml += "<multiple_params param='" + std::to_string(p) + "'/>";
        xml += "<smartcomponent title='A' x='0' y='0' w='20' h='20'/><smartcomponent title='B' x='0' y='0' w='20' h='20'/></modulemanager>";
        const bool built = view.Build(xml);
        EXPECT_EQ(built, params == 2) << view.Error();
        if (!built)
            EXPECT_NE(view.Error().find("at least two modules"), std::string::npos) << view.Error();
        else // both slots held module 0: the second is emptied with the empty index over its three choices
            EXPECT_EQ(view.Builder().GetParameterTable().FindParameter(2)->mValue, 1.0f);
    }
}

} // namespace

} // namespace ModuleManager_test
} // namespace
