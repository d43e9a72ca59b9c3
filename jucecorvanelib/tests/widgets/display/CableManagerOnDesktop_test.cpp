// The cable manager on a real desktop: runs with an X server only (ctest label "needs-display").
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"
#include "jucecorvanelib/src/widgets/controls/CableManager.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"

#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace CableManagerOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PumpMessages;

// Two inputs, both plugged into "A", in a view shown on the desktop.
struct ShownPatch
{
    ShownPatch()
    {
        RegisterControlsAndCables();
        // Both parameters must be in the table before the view is built, because the XML refers to
        // them by id. The value is normalised over the three items: 0.5 times the last index 2
        // gives 1, which is "A". In the same way 0.0 stands for "None" and 1.0 for "B".
        for (std::uint32_t id : {1u, 2u})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "Src " + std::to_string(id);
            parameter.mValue = 0.5f;
            parameter.mItems = {"None", "A", "B"};
            Table().AddParameter(parameter);
        }
        built = view.Build(
            "<cablemanager title='Patch' x='0' y='0' w='300' h='200' nb-inputs='2' nb-outputs='3' none-index='0'>"
            "<multiple_params param='1'/><multiple_params param='2'/>"
            "<cableinput title='Patch In 1' param='1' x='10' y='10' w='20' h='20' none-index='0'/>"
            "<cableinput title='Patch In 2' param='2' x='10' y='110' w='20' h='20' none-index='0'/>"
            "<cableoutput title='Patch Out 1' out-target='A' x='200' y='10' w='20' h='20'/>"
            "<cableoutput title='Patch Out 2' out-target='B' x='200' y='110' w='20' h='20'/>"
            "<cableoutput title='Patch Out 3' out-target='None' x='260' y='170' w='20' h='20'/>"
            "</cablemanager>");
        // A failed build leaves manager null and the view off the desktop, so a test has to assert
        // built before it touches anything else.
        if (!built)
            return;
        manager = view.Get<CableManager>("Patch");
        view.View().addToDesktop(juce::ComponentPeer::windowIsTemporary);
        view.View().setVisible(true);
        PumpMessages(2000, [&] { return view.View().isShowing() && view.View().getPeer() != nullptr; });
        // Drops what building and showing the view recorded, so that the writes a test finds later
        // come from its own actions.
        Table().ClearRecords();
    }
    ~ShownPatch() { view.View().removeFromDesktop(); }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    // The lookup result is dereferenced unchecked, so the id has to be 1 or 2, the two added by
    // the constructor.
    float Value(std::uint32_t inId) { return Table().FindParameter(inId)->mValue; }

    // Finds the popup as the window on the desktop that is not the view itself. It is null while
    // no menu is up, which the tests use to wait for both opening and closing.
    juce::Component* MenuWindow() { return testsupport::gui::ShownWindowBesides(&view.View()); }

    BuiltView view{300, 200};
    bool built = false;
    CableManager* manager = nullptr;
};

TEST(CableManagerOnDesktop, AnEntryPickedFromTheRealJackMenuIsWritten)
{
    ShownPatch patch;
    ASSERT_TRUE(patch.built) << patch.view.Error();
    auto* jack = patch.view.Get<CableInput>("Patch In 1");
    // The point is relative to the jack and lies inside its 20 by 20 area. The menu opens as a
    // window of its own, so the test pumps messages until that window has a peer to take keys.
    jack->mouseUp(MakeMouseEvent(*jack, {5, 5}, juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE(PumpMessages(2000, [&] { return patch.MenuWindow() && patch.MenuWindow()->getPeer(); }));
    // "#Src 1 | Remove Connection": the header and the separator are skipped.
    juce::ComponentPeer* menu = patch.MenuWindow()->getPeer();
    // One step down lands on "Remove Connection", the first entry that can be chosen, and return
    // picks it.
    menu->handleKeyPress(juce::KeyPress(juce::KeyPress::downKey));
    menu->handleKeyPress(juce::KeyPress(juce::KeyPress::returnKey));
    // The choice comes back through the message loop, so the write has to be waited for. Input 1
    // then holds 0.0, "None", while input 2 keeps 0.5 and stays on "A".
    EXPECT_TRUE(PumpMessages(2000, [&] { return !patch.Table().GetWritesOf(1).empty(); }));
    EXPECT_FLOAT_EQ(patch.Value(1), 0.0f);
    EXPECT_FLOAT_EQ(patch.Value(2), 0.5f);
    EXPECT_TRUE(PumpMessages(2000, [&] { return patch.MenuWindow() == nullptr; }));
}

// Kept from the patch bay's past: a jack hidden while the bay is shown unplugs its cables.
TEST(CableManagerOnDesktop, HidingAJackUnplugsItsCables)
{
    ShownPatch patch;
    ASSERT_TRUE(patch.built) << patch.view.Error();
    // Checked first, so that the invisible cable further down is known to be a change.
    ASSERT_TRUE(patch.manager->GetCable(0).GetStyle().isVisible());
    // This output is target "A", where both inputs are plugged, so hiding one jack resets two
    // parameters.
    patch.view.Get<CableOutput>("Patch Out 1")->setVisible(false);
    EXPECT_FLOAT_EQ(patch.Value(1), 0.0f);
    EXPECT_FLOAT_EQ(patch.Value(2), 0.0f);
    EXPECT_FALSE(patch.manager->GetCable(0).GetStyle().isVisible());
    EXPECT_FALSE(patch.manager->GetCable(1).GetStyle().isVisible());

    // Puts input 2 on "B", index 2 of 2, so there is a cable again. This time the input end is
    // hidden instead of the output.
    patch.Table().SetValueFromOutside(2, 1.0f);
    patch.view.Get<CableInput>("Patch In 2")->setVisible(false);
    EXPECT_FLOAT_EQ(patch.Value(2), 0.0f);

    // Hidden while the bay itself is hidden: nothing is written.
    patch.Table().SetValueFromOutside(1, 1.0f);
    // The bay is hidden before the records are cleared, so anything written by that step is not
    // counted. Input 1 sits on "B", so the output hidden next does have a connection that could
    // have been written.
    patch.manager->setVisible(false);
    patch.Table().ClearRecords();
    patch.view.Get<CableOutput>("Patch Out 2")->setVisible(false);
    EXPECT_TRUE(patch.Table().GetWrites().empty());
}

} // namespace

} // namespace CableManagerOnDesktop_test
} // namespace
