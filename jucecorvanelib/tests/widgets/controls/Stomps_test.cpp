/*
 * Checks that a chain of effect slots keeps its values, panels and buttons in step: which panel
 * each slot shows, how two slots swap, and how a finished load is tidied up. ChainXml writes the
 * markup. Chain registers the widgets, fills the in-memory parameter table, builds the view and
 * then clears the table's records. A test then changes parameters through the table and reads back
 * values, visible panels and recorded writes. Slot values are normalised, so effect k of four is
 * stored as k / 3. A failed build is kept in the fixture, so built has to be asserted before chain
 * is used.
 */
#include "jucecorvanelib/src/widgets/controls/Stomps.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace Stomps_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;

constexpr std::uint32_t kStart = 8;
constexpr std::uint32_t kStop = 9;
// A control inside slot 1's panel of effect k is bound to kControl + k.
constexpr std::uint32_t kControl = 20;
// Indexes run from 0 to 3, and kEffects - 1 is the divisor that normalises them. The chains that
// build give nb-effects as 3, the highest index, and not 4, the number of panels.
constexpr int kEffects = 4;

// Three slots (parameters 1 to 3, four effects each) and the two loading parameters; every slot
// has one panel per effect, "Effect<k>-<s>"; slot 1's panels hold a control and the effect's own
// button. Two children belong to no slot.
std::string ChainXml(const std::string& inAttributes, bool inLoadingParams = true, int inSlots = 3)
{
    std::string xml = "<stomps title='Chain' x='0' y='0' w='300' h='100' " + inAttributes + ">";
    for (int s = 1; s <= inSlots; ++s)
        xml += "<multiple_params param='" + std::to_string(s) + "' title='Slot " + std::to_string(s) + "'/>";
    if (inLoadingParams)
        xml += "<multiple_params param='8' title='Start Loading Stomps'/>"
               "<multiple_params param='9' title='Stop Loading Stomps'/>";
    for (int s = 1; s <= inSlots; ++s)
        for (int k = 0; k < kEffects; ++k)
        {
            const std::string name = "Effect" + std::to_string(k) + "-" + std::to_string(s);
            xml += "<smartcomponent title='" + name + "' x='0' y='0' w='50' h='50'>";
            if (s == 1)
                xml += "<buttoncontrolled title='Control" + std::to_string(k) + "' x='0' y='0' param='" +
                       std::to_string(kControl + k) + "' w='10' h='10'/>";
            xml += "</smartcomponent>";
        }
    // Slots count from 1, so the ending 0 matches none of them, and EffectA has no ending of that
    // form.
    return xml + "<smartcomponent title='Effect0-0' x='0' y='0' w='5' h='5'/><smartcomponent title='EffectA' x='0' y='0' w='5' h='5'/>" +
           "</stomps>";
}

struct Chain
{
    explicit Chain(const std::string& inXml, std::vector<int> inStart = {0, 1, 2})
    {
        RegisterGeneralWidgets();
        RegisterControlsAndCables();
        for (std::uint32_t s = 1; s <= inStart.size(); ++s)
            Add(s, kEffects, static_cast<float>(inStart[s - 1]) / (kEffects - 1));
        Add(kStart, 2, 0.0f);
        Add(kStop, 2, 0.0f);
        // The controls start at 1, away from their default 0, so a reset leaves a write that
        // Resets can tell apart.
        for (int k = 0; k < kEffects; ++k)
            Add(kControl + static_cast<std::uint32_t>(k), 2, 1.0f);
        built = view.Build(inXml);
        // Stays null when the build fails or the document holds no chain, as with the lone
        // stomp-cable, hence the check below.
        chain = view.Get<Stomps>("Chain");
        // The effect's own button bears its panel's name, which the builder keeps for the panel.
        if (chain)
            for (juce::Component* panel : chain->GetPanels(1))
                dynamic_cast<DeclarativeUI::SmartComponent*>(panel)->AddSmartChild(
                    new Button(panel->getName().toStdString(), true));
        // Whatever the build wrote is dropped here, so the tests count just the writes that
        // follow.
        Table().ClearRecords();
    }

    void Add(std::uint32_t inId, int inItems, float inValue)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = "P" + std::to_string(inId);
        parameter.mValue = inValue;
        for (int i = 0; i < inItems; ++i)
            parameter.mItems.push_back(std::to_string(i));
        Table().AddParameter(parameter);
    }
    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    void Set(std::uint32_t inSlot, int inEffect)
    {
        Table().SetValueFromOutside(inSlot, static_cast<float>(inEffect) / (kEffects - 1));
    }
    int Index(std::uint32_t inSlot)
    {
        // Adding 0.5 before the cast rounds to the nearest index: effect 2 is stored as about
        // 0.6667, which gives 2.5 and then 2. A bare cast could fall to 1 on a value slightly too
        // small.
        return static_cast<int>(Table().FindParameter(inSlot)->mValue * (kEffects - 1) + 0.5f);
    }
    std::vector<int> Indexes() { return {Index(1), Index(2), Index(3)}; }
    // The panel shown in each slot ("-" for none).
    std::string Shown()
    {
        std::string text;
        for (int s = 1; s <= 3; ++s)
        {
            std::string shown = "-";
            for (juce::Component* panel : chain->GetPanels(s))
                if (panel->isVisible())
                    shown = panel->getName().toStdString();
            text += (s > 1 ? " " : "") + shown;
        }
        return text;
    }
    // The effects whose control was reset to its default (0), in order.
    std::vector<int> Resets()
    {
        std::vector<int> effects;
        // The controls have the highest ids in the table, 20 to 23, so one lower bound picks them
        // out; id 23 gives effect 3.
        for (const auto& write : Table().GetWrites())
            if (write.mId >= kControl && write.mValue == 0.0f)
                effects.push_back(static_cast<int>(write.mId - kControl));
        return effects;
    }
    Button* OwnButton(int inEffect)
    {
        // A slot's panels are listed by effect number, so the effect serves as the index. Only
        // slot 1's panels were given such a button.
        auto* panel = dynamic_cast<DeclarativeUI::SmartComponent*>(chain->GetPanels(1)[inEffect]);
        return dynamic_cast<Button*>(panel->GetDirectChild(panel->getName().toStdString()));
    }

    BuiltView view{400, 200};
    bool built = false;
    Stomps* chain = nullptr;
};

TEST(Stomps, PanelsBelongToTheSlotTheirNameEndsIn)
{
    Chain c(ChainXml("nb-effects='3'"));
    ASSERT_TRUE(c.built) << c.view.Error();
    for (int s = 1; s <= 3; ++s)
        ASSERT_EQ(c.chain->GetPanels(s).size(), 4u) << s;
    EXPECT_EQ(c.chain->GetPanels(1)[2]->getName(), "Effect2-1");
    // Nothing shows before the first change; the children of no slot are left as they are.
    EXPECT_EQ(c.Shown(), "- - -");
    EXPECT_TRUE(c.view.View().FindChild("EffectA", true)->isVisible());
    EXPECT_TRUE(c.view.View().FindChild("Effect0-0", true)->isVisible());
}

TEST(Stomps, ChoosingAShownEffectSwapsTheTwoSlots)
{
    Chain c(ChainXml("nb-effects='3'"));
    ASSERT_TRUE(c.built) << c.view.Error();
    // Effect 2 already stands in slot 3, so slot 3 takes over slot 1's former effect 0 and slot 2
    // is left alone: {0, 1, 2} becomes {2, 1, 0}.
    c.Set(1, 2);
    EXPECT_EQ(c.Indexes(), (std::vector<int>{2, 1, 0}));
    // Slot 2 did not change, yet its panel appears: one change is enough to show the current panel
    // of each slot.
    EXPECT_EQ(c.Shown(), "Effect2-1 Effect1-2 Effect0-3");
    ASSERT_EQ(c.Table().GetWritesOf(3).size(), 1u);
    // The one write to slot 3 is the chain's own half of the swap, and it is made without
    // notifying.
    EXPECT_FALSE(c.Table().GetWritesOf(3)[0].mNotify);
    EXPECT_TRUE(c.OwnButton(2)->GetToggleState());

    // The empty index may stand in several slots: no swap for it.
    Chain empty(ChainXml("nb-effects='3' empty-index='0'"), {1, 2, 3});
    ASSERT_TRUE(empty.built) << empty.view.Error();
    empty.Set(1, 0);
    // Slot 1 already holds 0 here. A swap would hand it slot 2's old effect 2 and give {2, 0, 3}.
    empty.Set(2, 0);
    EXPECT_EQ(empty.Indexes(), (std::vector<int>{0, 0, 3}));
    EXPECT_TRUE(empty.Table().GetWritesOf(3).empty());
}

TEST(Stomps, TheEndOfALoadFillsEmptySlotsAndResetsTheEffectsLeftOut)
{
    struct SCase
    {
        std::vector<int> mLoaded;
        std::vector<int> mSettled;
        std::vector<int> mResets;
    };
    const SCase cases[] = {
        {{0, 2, 0}, {1, 2, 3}, {1, 3}}, // the empty slots take 1 then 3, reset as they come in
        {{1, 2, 1}, {1, 2, 1}, {3}},    // nothing empty; 3 stands in no slot; 0 (empty) is not reset
    };
    for (const SCase& s : cases)
    {
        Chain c(ChainXml("nb-effects='3' empty-index='0'"), {0, 0, 0});
        ASSERT_TRUE(c.built) << c.view.Error();
        c.Table().SetValueFromOutside(kStart, 1.0f);
        EXPECT_TRUE(c.chain->IsLoading());
        // The values are placed straight in the table, without a change being announced, so the
        // chain first acts on them when the stop parameter arrives. Sent one by one, the doubled 1
        // of the second case would meet the swap instead.
        for (std::uint32_t slot = 1; slot <= 3; ++slot)
            c.Table().FindParameter(slot)->mValue = static_cast<float>(s.mLoaded[slot - 1]) / (kEffects - 1);
        c.Table().ClearRecords();
        c.Table().SetValueFromOutside(kStop, 1.0f);
        EXPECT_FALSE(c.chain->IsLoading());
        EXPECT_EQ(c.Indexes(), s.mSettled);
        EXPECT_EQ(c.Resets(), s.mResets);
    }
}

TEST(Stomps, WhileLoadingAChosenEffectKeepsItsButtonOff)
{
    Chain c(ChainXml("nb-effects='3'"));
    ASSERT_TRUE(c.built) << c.view.Error();
    c.Table().SetValueFromOutside(kStart, 1.0f);
    // Effect 3 stands in no slot at this point, so slots 2 and 3 keep effects 1 and 2.
    c.Set(1, 3);
    EXPECT_FALSE(c.OwnButton(3)->GetToggleState());
    EXPECT_EQ(c.Shown(), "Effect3-1 Effect1-2 Effect2-3"); // the swap and display still work
    EXPECT_EQ(c.Index(1), 3);
}

TEST(Stomps, ChangesBeforeTheBuildAreIgnoredAndUnboundLoadingDoesNothing)
{
    InMemoryParameterTable table;
    for (std::uint32_t id : {1u, 2u, kStop})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mItems = {"a", "b"};
        table.AddParameter(parameter);
    }
    // Constructed by hand, with no panels and no call after a build, so the changes arrive before
    // it has been set up.
    Stomps early("Early", &table, {1, 2, kStop}, {"", "", "Stop Loading Stomps"}, 2);
    early.ParameterChanged(kStop);
    early.ParameterChanged(1);
    EXPECT_TRUE(table.GetWrites().empty());

    Chain c(ChainXml("nb-effects='3'", false));
    ASSERT_TRUE(c.built) << c.view.Error();
    c.Set(2, 3);
    EXPECT_FALSE(c.chain->IsLoading());
    c.chain->setSize(200, 50);
    EXPECT_EQ(c.Shown(), "Effect0-1 Effect3-2 Effect2-3");
}

TEST(Stomps, StompCablesAndBadDescriptions)
{
    Chain cable("<stomp-cable title='Wire' x='0' y='0' from-slot='1' to-slot='3' w='10' h='10'/>");
    ASSERT_TRUE(cable.built) << cable.view.Error();
    EXPECT_EQ(cable.view.Get<StompCable>("Wire")->GetFromSlot(), 1);
    EXPECT_EQ(cable.view.Get<StompCable>("Wire")->GetToSlot(), 3);

    struct SCase
    {
        std::string mXml;
        std::string mError;
    };
    const SCase cases[] = {
        {ChainXml("nb-effects='6'", false), "nb-effects"},
        {ChainXml("nb-effects='-1'"), "nb-effects"},
        {ChainXml("nb-effects='three'"), "nb-effects"},
        {ChainXml(""), "nb-effects"},
        {"<stomp-cable title='Wire' x='0' y='0' from-slot='1'/>", "to-slot"},
        {"<stomp-cable title='Wire' x='0' y='0' from-slot='x' to-slot='2'/>", "from-slot"},
    };
    for (const SCase& s : cases)
    {
        Chain c(s.mXml);
        EXPECT_FALSE(c.built) << s.mXml;
        EXPECT_NE(c.view.Error().find(s.mError), std::string::npos) << c.view.Error();
    }
}

} // namespace

} // namespace Stomps_test
} // namespace
