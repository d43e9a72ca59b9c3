/*
 * Drives a patch bay whose cables show which item each input's parameter is set to, using
 * hand-made mouse events, menu picks and direct timer calls. The fixture builds the bay from an
 * XML description over an in-memory parameter table, and the tests compare cable ends, colours,
 * menu texts and written values. Data runs both ways: a value changed from outside moves a cable,
 * while a drop or a menu pick writes a value back. Parameters must be in the table before the view
 * is built, and the fixture's pointers are usable only after a successful build. The later tests
 * remove jacks or the manager in mid-drag, with a menu open or the timer running.
 */
#include "jucecorvanelib/src/widgets/controls/CableManager.h"

#include "jucecorvanelib/src/DeclarativeUI/AnimationClock.h"
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/ManualAnimationClock.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace CableManager_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::JuceCorvaneLib::AnimationClock;
using DeclarativeUI::InMemoryParameterTable;
using DeclarativeUI::SmartComponent;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::RecordingPresenter;

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;

// Items of both connection parameters: "None" is the none index 0.
const std::vector<std::string> kItems = {"None", "A", "B"};

// A patch bay at (10, 20) in the view: inputs at the left, outputs at the right, one per item
// ("Patch Out 3" for "None", in a corner); "Patch Out 2" holds a label, a child a cable may be
// dropped on.
std::string PatchXml(const std::string& inChildren = "", int inNbOutputs = 3)
{
    // The jacks' titles start with the manager's own title, because the manager looks its jacks up
    // by names such as "Patch In 1". The output count is a parameter so that a test can declare a
    // smaller table than there are jacks. Extra children go in last, after the jacks.
    return "<cablemanager title='Patch' x='10' y='20' w='300' h='200' nb-inputs='2' nb-outputs='" +
           std::to_string(inNbOutputs) + "' none-index='0'>"
           "<multiple_params param='1'/><multiple_params param='2'/>"
           "<cableinput title='Patch In 1' param='1' x='10' y='10' w='20' h='20' none-index='0' bypass-index='2'/>"
           "<cableinput title='Patch In 2' param='2' x='10' y='110' w='20' h='20' none-index='0'/>"
           "<cableoutput title='Patch Out 1' out-target='A' cable-color='FFFF0000' x='200' y='10' w='20' h='20'/>"
           "<cableoutput title='Patch Out 2' out-target='B' cable-color='FF00FF00' x='200' y='110' w='20' h='20'>"
           "<label title='Plug' x='5' y='5' w='10' h='10'/></cableoutput>"
           "<cableoutput title='Patch Out 3' out-target='None' cable-color='FF0000FF' x='260' y='170' w='20' h='20'/>" +
           inChildren + "</cablemanager>";
}

using ManualClock = testsupport::gui::ManualAnimationClock;

// The bay with its two parameters, plus helpers that play the user. A value is the item index
// divided by the item count less one, so with three items 0 is "None", 0.5 is "A" and 1 is "B".
struct Patch
{
    explicit Patch(const std::string& inXml = PatchXml(), float inValue1 = 0.0f, float inValue2 = 0.0f,
                   std::vector<std::string> inItems1 = kItems)
    {
        // The order matters: the element types must be registered and both parameters present
        // before Build, which reads the items and refuses a parameter that is not discrete.
        RegisterControlsAndCables();
        Add(1, "Src 1", inValue1, std::move(inItems1));
        Add(2, "Src 2", inValue2);
        built = view.Build(inXml);
        // After a failed build the jack pointers and the presenter stay null, so a test has to
        // check built before it touches them. The view's error text can still be read.
        if (!built)
            return;
        manager = view.Get<CableManager>("Patch");
        in1 = view.Get<CableInput>("Patch In 1");
        in2 = view.Get<CableInput>("Patch In 2");
        out1 = view.Get<CableOutput>("Patch Out 1");
        out2 = view.Get<CableOutput>("Patch Out 2");
        presenter = std::make_shared<RecordingPresenter>();
        manager->SetMenuPresenter(presenter);
        // Drops whatever was recorded while building, so that Writes() reports the test's own
        // actions alone.
        Table().ClearRecords();
    }

    // An empty item list makes a parameter that is not discrete; the default gives it the three
    // items of the bay.
    void Add(std::uint32_t inId, const std::string& inName, float inValue, std::vector<std::string> inItems = kItems)
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = inId;
        parameter.mName = inName;
        parameter.mValue = inValue;
        parameter.mItems = std::move(inItems);
        Table().AddParameter(parameter);
    }

    InMemoryParameterTable& Table() { return view.Builder().GetParameterTable(); }
    // The id must have been added before, since the lookup result is dereferenced unchecked.
    float Value(std::uint32_t inId) { return Table().FindParameter(inId)->mValue; }

    // The values written, as "id=value" in order, with the edit brackets around each.
    std::string Writes()
    {
        // Reading also clears the records, so each call covers what happened since the one before.
        // Two writes have to come with the bracket text "[][]"; a nested gesture would give "[[]]"
        // and an unclosed one "[][", and both fail.
        std::string text;
        for (const auto& write : Table().GetWrites())
            text += (text.empty() ? "" : " ") + std::to_string(write.mId) + "=" + juce::String(write.mValue).toStdString();
        std::string brackets;
        for (const auto& edit : Table().GetEdits())
            brackets += edit.mBegin ? "[" : "]";
        std::string expected;
        for (std::size_t i = 0; i < Table().GetWrites().size(); ++i)
            expected += "[]";
        EXPECT_EQ(brackets, expected) << "one edit gesture per write";
        Table().ClearRecords();
        return text;
    }

    // A left-button drag from inFrom (in the jack) to inTo (relative to the jack), then a release there.
    void Drag(SmartComponent& inJack, juce::Point<float> inTo, juce::ModifierKeys inMods = kLeft)
    {
        // Two moves are sent, a short one of three pixels and then the one to the target, both
        // measured from the same press point. No mouseUp follows, so the drag stays open for a
        // test to inspect until it calls Release.
        const juce::Point<float> from(5.0f, 5.0f);
        inJack.mouseDrag(MakeDragEvent(inJack, from, from + juce::Point<float>(3.0f, 0.0f), inMods));
        inJack.mouseDrag(MakeDragEvent(inJack, from, inTo, inMods));
    }
    void Release(SmartComponent& inJack, juce::Point<float> inAt, juce::ModifierKeys inMods = kLeft)
    {
        // JUCE delivers the mouseUp to the component where the press began, even when the pointer
        // is over another one. The event therefore goes to the starting jack, and the manager has
        // to find the drop target from the position.
        inJack.mouseUp(MakeMouseEvent(inJack, inAt, inMods));
    }
    // Where a point of the view lies relative to a jack.
    juce::Point<float> Relative(SmartComponent& inJack, juce::Point<int> inInView)
    {
        // In 1 has its corner at (20, 30) in the view, the manager's (10, 20) plus its own (10,
        // 10), so the view point (100, 90) becomes (80, 60).
        return inJack.getLocalPoint(&view.View(), inInView).toFloat();
    }
    std::string RightClickMenu(SmartComponent& inJack)
    {
        // The menu comes on the button's release, so no mouseDown is needed. The text describes
        // the presenter's last menu, and stays empty if none was ever shown.
        inJack.mouseUp(MakeMouseEvent(inJack, {5.0f, 5.0f}, kRight));
        return RecordingPresenter::Describe(presenter->mMenu);
    }

    // The view holds the components, and the raw pointers below merely refer into it. A test that
    // deletes a jack or clears the view leaves them dangling and must not use them again.
    BuiltView view{400, 300};
    bool built = false;
    CableManager* manager = nullptr;
    CableInput* in1 = nullptr;
    CableInput* in2 = nullptr;
    CableOutput* out1 = nullptr;
    CableOutput* out2 = nullptr;
    std::shared_ptr<RecordingPresenter> presenter;
};

// The first point of the cable, at the jack it hangs from, in the manager's coordinates. The cable
// must have at least one point.
juce::Point<double> Start(Cable& inCable)
{
    return {inCable.GetPoints().front().mX, inCable.GetPoints().front().mY};
}
// The last point: the centre of the output jack for a plugged cable, the pointer for the dragged
// one.
juce::Point<double> End(Cable& inCable)
{
    return {inCable.GetPoints().back().mX, inCable.GetPoints().back().mY};
}
// Derives the expected shade through a scratch style, so the tests need not know how a base colour
// is turned into shades. This relies on the first shade following from the colour alone, as the
// scratch style does not copy the cable's thickness.
juce::Colour ShadeOf(juce::Colour inBase)
{
    CableStyle style("s", 5, 40);
    style.SetColour(inBase);
    return style.GetShades()[0];
}

TEST(CableManager, ACableRunsFromAnInputToTheOutputItsParameterNames)
{
    struct SCase
    {
        float mValue;
        bool mVisible;
        juce::Point<double> mEnd;
        // Read for visible cables only, so the first row may leave the end and the colour blank.
        juce::Colour mColour;
    };
    // Centres in the manager: In 1 (20, 20), Out 1 (210, 20), Out 2 (210, 120).
    const SCase cases[] = {
        {0.0f, false, {}, {}},
        {0.5f, true, {210, 20}, juce::Colours::red},
        {0.9f, true, {210, 120}, juce::Colours::lime},
        {1.0f, true, {210, 120}, juce::Colours::lime},
    };
    // One bay serves all rows, so the changes between values are tested too. 0.9 lies between two
    // items: 0.9 times 2 is 1.8, which counts as item 2, "B".
    Patch patch;
    ASSERT_TRUE(patch.built) << patch.view.Error();
    for (const SCase& c : cases)
    {
        patch.Table().SetValueFromOutside(1, c.mValue);
        Cable& cable = patch.manager->GetCable(0);
        EXPECT_EQ(cable.GetStyle().isVisible(), c.mVisible) << c.mValue;
        if (!c.mVisible)
            continue;
        EXPECT_EQ(Start(cable), juce::Point<double>(20, 20)) << c.mValue;
        EXPECT_EQ(End(cable), c.mEnd) << c.mValue;
        EXPECT_EQ(cable.GetStyle().GetShades()[0], ShadeOf(c.mColour)) << c.mValue;
    }
    // Parameter 2 was never moved from 0, its "None", so changes to the first input must not bring
    // up the second cable.
    EXPECT_FALSE(patch.manager->GetCable(1).GetStyle().isVisible());
    EXPECT_EQ(patch.manager->GetCable(0).GetStyle().GetThickness(), 20u); // the first input's width

    // Dimming is checked on the hidden second cable and its undoing on the visible first one: the
    // opacity has to reach cables whether they show or not.
    patch.manager->SetCablesDimmed(true);
    EXPECT_FLOAT_EQ(patch.manager->GetCable(1).GetStyle().GetOpacity(), 0.5f);
    patch.manager->SetCablesDimmed(false);
    EXPECT_FLOAT_EQ(patch.manager->GetCable(0).GetStyle().GetOpacity(), 0.8f);
}

TEST(CableManager, ResizingRefreshesEveryCableFromTheNewJackPlaces)
{
    Patch patch(PatchXml(), 0.5f, 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    // Doubles the 300 by 200 bay, and the jacks scale with it. Out 2 goes from (200, 110) to (400,
    // 220) and is now 40 wide, so its centre, where the cable ends, is (420, 240). The spare cable
    // used for drags must take the new thickness as well.
    patch.manager->setSize(600, 400);
    EXPECT_EQ(patch.in1->getBounds(), juce::Rectangle<int>(20, 20, 40, 40));
    EXPECT_EQ(Start(patch.manager->GetCable(0)), juce::Point<double>(40, 40));
    EXPECT_EQ(End(patch.manager->GetCable(0)), juce::Point<double>(420, 40));
    EXPECT_EQ(End(patch.manager->GetCable(1)), juce::Point<double>(420, 240));
    EXPECT_EQ(patch.manager->GetCable(1).GetStyle().GetThickness(), 40u);
    EXPECT_EQ(patch.manager->GetDraggedCable().GetStyle().GetThickness(), 40u);
}

TEST(CableManager, DescriptionErrorsNameTheirCause)
{
    // Several rows also lack the jacks they announce, yet expect the message about an attribute or
    // a parameter. Those checks must therefore run before the search for jacks, or the wrong cause
    // would be reported.
    struct SCase
    {
        std::string mXml;
        std::string mError;
    };
    // A valid first input, shared by the rows whose mistake lies in a later jack.
    const std::string jacks = "<cableinput title='P In 1' param='1' x='0' y='0' w='9' h='9'/>";
    const SCase cases[] = {
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='3' nb-outputs='1' none-index='0'>"
         "<multiple_params param='1'/><multiple_params param='2'/></cablemanager>",
         "Cable Manager - The number of cable inputs does not match the number of parameters"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-outputs='1' none-index='0'><multiple_params param='1'/></cablemanager>",
         "Attribute (nb-inputs) required not defined"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0'>"
         "<multiple_params param='1'/><cableinput title='P In 2' param='1' x='0' y='0' w='9' h='9'/></cablemanager>",
         "Cable Manager - Cable input not found: P In 1"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0'>"
         "<multiple_params param='1'/><cableinput title='P In 1' param='2' x='0' y='0' w='9' h='9'/></cablemanager>",
         "Cable Manager - Param id for cable input: P In 1 not found in the cable manager param list"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='2' nb-outputs='0' none-index='0'>"
         "<multiple_params param='1'/><multiple_params param='2'/>" + jacks +
             "<cableinput title='P In 2' param='1' x='0' y='0' w='9' h='9'/></cablemanager>",
         "Cable Manager - Cable inputs P In 1 and P In 2 are bound to the same parameter"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='1' none-index='0'>"
         "<multiple_params param='1'/>" + jacks +
             "<cableoutput title='P Out 1' out-target='C' x='0' y='0' w='9' h='9'/></cablemanager>",
         "Cable Manager - Target : C, for cable ouput: P Out 1 not found in the cable manager out target list"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0' gravity='heavy'>"
         "<multiple_params param='1'/></cablemanager>",
         "Element cablemanager, attribute gravity: a decimal number expected instead of heavy"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0' mass='nan'>"
         "<multiple_params param='1'/></cablemanager>",
         "Element cablemanager, attribute mass: a finite decimal number expected instead of nan"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0' finger_active='yes'>"
         "<multiple_params param='1'/></cablemanager>",
         "Invalid argument for attribute finger_active in node cablemanager: required 0 or 1 instead of : yes"},
        {"<cablemanager title='P' x='0' y='0' w='99' h='99' nb-inputs='1' nb-outputs='0' none-index='0'>"
         "<multiple_params param='3'/></cablemanager>",
         "should be discrete but isn't"},
    };
    for (const SCase& c : cases)
    {
        RegisterControlsAndCables();
        BuiltView view;
        for (std::uint32_t id : {1u, 2u, 3u})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "p" + std::to_string(id);
            // Parameter 3 gets no items, which is what the last row needs to be refused as not
            // discrete.
            if (id != 3)
                parameter.mItems = kItems;
            view.Builder().GetParameterTable().AddParameter(parameter);
        }
        EXPECT_FALSE(view.Build(c.mXml)) << c.mError;
        // Looks for the message anywhere in the error, so text around it does not matter, but the
        // wording itself has to match exactly.
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
}

TEST(CableManager, DisplayOrdersAreChecked)
{
    struct SCase
    {
        std::string mChild;
        std::string mError;
    };
    // Input orders count from 0, so with two inputs 0 and 1 are valid and 3 is not. For outputs
    // "1_2" is accepted elsewhere in these tests, while "1_2_0" is refused as a whole and "3" for
    // its index.
    const SCase cases[] = {
        {"<input-submenu title='I' display-order='0_3'/>", "out of order for indexParam 3"},
        {"<input-submenu title='I' display-order='0_-1'/>", "out of order for indexParam -1"},
        {"<input-submenu title='I' display-order='0_1_0_1'/>", "not well formed (idxVstX_idxVstY_...)"},
        {"<input-submenu title='I' display-order='0_x'/>",
         "Element AddInputSubMenu, attribute display-order: a whole number expected instead of x"},
        {"<output-submenu title='O' display-order='1_2_0'/>", "not well formed (idxVstX_idxVstY_...)"},
        {"<output-submenu title='O' display-order='3'/>", "out of order for indexParam 3"},
    };
    for (const SCase& c : cases)
    {
        // The build is meant to fail here, so nothing but the error text may be read from this
        // bay.
        Patch patch(PatchXml(c.mChild));
        EXPECT_FALSE(patch.built) << c.mChild;
        EXPECT_NE(patch.view.Error().find(c.mError), std::string::npos) << patch.view.Error();
    }
    // A submenu without its title or order is left out.
    Patch skipped(PatchXml("<input-submenu display-order='0'/><output-submenu title='O'/>"));
    ASSERT_TRUE(skipped.built) << skipped.view.Error();
    EXPECT_TRUE(skipped.manager->GetInputSubMenus().empty());
    EXPECT_TRUE(skipped.manager->GetOutputSubMenus().empty());
}

TEST(CableManager, LiftingAConnectedCableUnplugsItAndReplugsItWhereItIsDropped)
{
    struct SCase
    {
        const char* mWhat;
        juce::Point<int> mDrop; // in the view
        std::string mWrites;
    };
    // In 1 plugged into "B". The view holds the manager at (10, 20).
    const SCase cases[] = {
        {"onto In 2", {30, 140}, "1=0 2=1"},
        {"onto empty space", {150, 100}, "1=0"},
        {"back onto In 1", {30, 40}, "1=0 1=1"},
    };
    // A fresh bay for each row, because the drop changes the parameters.
    for (const SCase& c : cases)
    {
        Patch patch(PatchXml(), 1.0f);
        ASSERT_TRUE(patch.built) << patch.view.Error();
        // The view point (100, 90) is (90, 70) in the manager, where the loose end is expected
        // below.
        patch.Drag(*patch.in1, patch.Relative(*patch.in1, {100, 90}));
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::kFromConnectedInput);
        EXPECT_FLOAT_EQ(patch.Value(1), 0.0f) << "unplugged as the drag begins";
        EXPECT_FALSE(patch.manager->GetCable(0).GetStyle().isVisible());
        // The manager keeps a single cable for drags and hides it afterwards, so this reference is
        // still good after the release.
        Cable& dragged = patch.manager->GetDraggedCable();
        EXPECT_TRUE(dragged.GetStyle().isVisible());
        EXPECT_EQ(Start(dragged), juce::Point<double>(210, 120)) << "hangs from Out 2";
        EXPECT_EQ(End(dragged), juce::Point<double>(90, 70)) << "follows the pointer, in the manager's coordinates";
        EXPECT_EQ(dragged.GetStyle().GetShades()[0], ShadeOf(juce::Colours::lime));
        EXPECT_TRUE(patch.in2->HasBorder() && !patch.out1->HasBorder()) << "inputs are the targets";
        patch.Release(*patch.in1, patch.Relative(*patch.in1, c.mDrop));
        // Unplugging and plugging are separate writes, in that order. Even a drop back on the same
        // jack gives "1=0 1=1", not an empty list, since the parameter was already set to "None"
        // when the drag began.
        EXPECT_EQ(patch.Writes(), c.mWrites) << c.mWhat;
        EXPECT_EQ(patch.manager->GetDragState(), CableManager::kNoDrag);
        EXPECT_FALSE(dragged.GetStyle().isVisible());
        EXPECT_FALSE(patch.in2->HasBorder() || patch.out2->HasBorder());
    }
}

TEST(CableManager, NewCablesFromFreeInputsAndFromOutputs)
{
    struct SCase
    {
        const char* mWhat;
        bool mFromOutput;
        juce::Point<int> mDrop; // in the view
        std::string mWrites;
    };
    // A drag from an input writes "None" at its start even if the input was free, hence the
    // leading "1=0". A drag from an output writes nothing until it lands on an input. The label
    // covers the centre of Out 2, (220, 140) in the view, so that drop hits the child and has to
    // be traced up to its jack.
    const SCase cases[] = {
        {"free In 1 onto Out 1", false, {220, 40}, "1=0 1=0.5"},
        {"free In 1 onto Out 2's label", false, {220, 140}, "1=0 1=1"},
        {"free In 1 onto In 2", false, {30, 140}, "1=0"},
        {"Out 1 onto In 2", true, {30, 140}, "2=0.5"},
        {"Out 1 onto Out 2", true, {220, 140}, ""},
        {"Out 1 onto empty space", true, {150, 100}, ""},
    };
    for (const SCase& c : cases)
    {
        Patch patch;
        ASSERT_TRUE(patch.built) << patch.view.Error();
        // The cast gives both branches a common type, as the two jack classes do not convert to
        // each other.
        SmartComponent& jack = c.mFromOutput ? static_cast<SmartComponent&>(*patch.out1) : *patch.in1;
        patch.Drag(jack, patch.Relative(jack, {120, 100}));
        EXPECT_EQ(patch.manager->GetDragState(),
                  c.mFromOutput ? CableManager::kFromOutput : CableManager::kFromFreeInput) << c.mWhat;
        const juce::Point<double> from = c.mFromOutput ? juce::Point<double>(210, 20) : juce::Point<double>(20, 20);
        EXPECT_EQ(Start(patch.manager->GetDraggedCable()), from) << c.mWhat;
        // An unconnected input's cable takes the colour of the jack of "None".
        EXPECT_EQ(patch.manager->GetDraggedCable().GetStyle().GetShades()[0],
                  ShadeOf(c.mFromOutput ? juce::Colours::red : juce::Colours::blue))
            << c.mWhat;
        // Borders mark where the cable may be dropped: on outputs when it comes from an input, and
        // on inputs when it comes from an output.
        EXPECT_EQ(patch.out2->HasBorder(), !c.mFromOutput) << c.mWhat;
        EXPECT_EQ(patch.in2->HasBorder(), c.mFromOutput) << c.mWhat;
        patch.Release(jack, patch.Relative(jack, c.mDrop));
        EXPECT_EQ(patch.Writes(), c.mWrites) << c.mWhat;
    }
}

TEST(CableManager, RightButtonDragsDoNothing)
{
    // In 1 starts plugged in, so a drag wrongly accepted would show up as an unplugging write.
    Patch patch(PatchXml(), 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    patch.Drag(*patch.in1, {150.0f, 50.0f}, kRight);
    EXPECT_EQ(patch.manager->GetDragState(), CableManager::kNoDrag);
    EXPECT_FALSE(patch.manager->GetDraggedCable().GetStyle().isVisible());
    EXPECT_EQ(patch.Writes(), "");
}

TEST(CableManager, TheManagersDraggedYSignalReportsThePointerInItsOwnCoordinates)
{
    Patch patch;
    ASSERT_TRUE(patch.built) << patch.view.Error();
    testsupport::gui::SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*patch.manager, "ComponentDraggedY"));
    // In 2 sits at y 110 in the manager and the pointer at 12 in the jack, which makes 122. The
    // one move must give exactly one signal.
    patch.in2->mouseDrag(MakeDragEvent(*patch.in2, {5, 5}, {5, 12}));
    EXPECT_EQ(recorder.Events(), std::vector<std::string>{"ComponentDraggedY(122)"});
}

TEST(CableManager, MenusOfOutputJacks)
{
    Patch patch(PatchXml("<input-submenu title='Ins' display-order='1_0'/><input-submenu title='More' display-order='1'/>"),
                1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    // Entry ids are 10 plus the input's index, so Src 1 is 10 and Src 2 is 11, whichever submenu
    // lists them. The order "1_0" puts Src 2 first. Out 1 has no cable, so its menu lacks both the
    // separator and the remove entry.
    EXPECT_EQ(patch.RightClickMenu(*patch.out2), "#B [Ins 11:Src 2 10:Src 1] [More 11:Src 2] | 2:Remove Connections");
    EXPECT_EQ(patch.RightClickMenu(*patch.out1), "#A [Ins 11:Src 2 10:Src 1] [More 11:Src 2]");
    EXPECT_EQ(patch.presenter->mTarget, patch.out1);

    // The submenu slot counts from 0, so 1 is "More", while item 1 is Src 1, entry 10. A minus
    // marks what is disabled. The calls with 5, 3 and -1 match nothing and must change nothing.
    patch.manager->CallSlot<void(int, int)>("SetInputSubMenuEnabled", 1, 0);
    patch.manager->CallSlot<void(int, int)>("SetInputSubMenuEnabled", 5, 0);
    patch.manager->CallSlot<void(int, int)>("SetInputMenuItemEnabled", 1, 0);
    patch.manager->CallSlot<void(int, int)>("SetInputMenuItemEnabled", 3, 0);
    patch.manager->CallSlot<void(int, int)>("SetInputMenuItemEnabled", -1, 0);
    EXPECT_EQ(patch.RightClickMenu(*patch.out1), "#A [Ins 11:Src 2 10:Src 1-] [More- 11:Src 2]");

    // The last menu was opened on Out 1, so entry 11 plugs In 2 into "A", written as 0.5.
    patch.presenter->Pick(11);
    EXPECT_EQ(patch.Writes(), "2=0.5");
    patch.RightClickMenu(*patch.out2);
    patch.presenter->Pick(0); // dismissed
    EXPECT_EQ(patch.Writes(), "");
    patch.RightClickMenu(*patch.out2);
    // Removing on Out 2 frees the inputs plugged into "B", which is In 1 alone; In 2 now hangs on
    // "A" and keeps its value.
    patch.presenter->Pick(2);
    EXPECT_EQ(patch.Writes(), "1=0");
}

TEST(CableManager, MenusOfInputJacks)
{
    struct SCase
    {
        const char* mWhat;
        float mValue1;
        bool mSecondInput;
        std::string mMenu;
        int mPick;
        std::string mWrites;
    };
    // Here the ids are 10 plus the item index, and a plus marks the current item and the submenu
    // holding it. The bypass entry takes the place of the remove entry while In 1 is free, and its
    // bypass-index 2 is written as 1. In 2 has no bypass, so nothing follows the separator.
    const SCase cases[] = {
        {"plugged into B", 1.0f, false, "#Src 1 [Outs+ 11:A 12:B+] | 2:Remove Connection", 2, "1=0"},
        {"unplugged, with a bypass", 0.0f, false, "#Src 1 [Outs 11:A 12:B] | 1:Bypass Default Connection", 1, "1=1"},
        {"pick A", 0.0f, false, "#Src 1 [Outs 11:A 12:B] | 1:Bypass Default Connection", 11, "1=0.5"},
        {"unplugged, no bypass", 0.0f, true, "#Src 2 [Outs 11:A 12:B] |", 0, ""},
    };
    for (const SCase& c : cases)
    {
        Patch patch(PatchXml("<output-submenu title='Outs' display-order='1_2'/>"), c.mValue1);
        ASSERT_TRUE(patch.built) << patch.view.Error();
        SmartComponent& jack = c.mSecondInput ? *patch.in2 : *patch.in1;
        EXPECT_EQ(patch.RightClickMenu(jack), c.mMenu) << c.mWhat;
        patch.presenter->Pick(c.mPick);
        EXPECT_EQ(patch.Writes(), c.mWrites) << c.mWhat;
    }
    Patch patch(PatchXml("<output-submenu title='Outs' display-order='1_2'/>"));
    // Of the two items only B ends up disabled. The submenu slot counts from 0, and its call with
    // -1 must leave "Outs" disabled.
    patch.manager->CallSlot<void(int, int)>("SetOutputMenuItemEnabled", 1, 0);
    patch.manager->CallSlot<void(int, int)>("SetOutputMenuItemEnabled", 2, 0);
    patch.manager->CallSlot<void(int, int)>("SetOutputSubMenuEnabled", 0, 0);
    patch.manager->CallSlot<void(int, int)>("SetOutputSubMenuEnabled", -1, 1);
    EXPECT_EQ(patch.RightClickMenu(*patch.in2), "#Src 2 [Outs- 11:A 12:B-] |");
}

TEST(CableManager, LeftClicksShowNoMenuAndLateAnswersFindTheJackGone)
{
    Patch patch(PatchXml(), 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    patch.in1->mouseUp(MakeMouseEvent(*patch.in1, {5.0f, 5.0f}, kLeft));
    EXPECT_EQ(patch.presenter->mShown, 0);
    patch.RightClickMenu(*patch.in1);
    // The jack is taken out of the manager before it is deleted, so that it is not deleted a
    // second time with the manager's children.
    patch.manager->ReleaseSmartChild(patch.in1);
    delete patch.in1; // leaves the manager's tables
    patch.presenter->Pick(2);
    EXPECT_EQ(patch.Writes(), "");
    // Both the timer step and the new layout walk over the jacks, and must cope with the one that
    // has gone.
    patch.manager->timerCallback();
    patch.manager->setSize(200, 100);

    patch.RightClickMenu(*patch.in2);
    // The presenter survives because the fixture shares it, and the table because the view's
    // builder holds it. That lets the late answer and the check that nothing was written still
    // run.
    patch.view.View().ClearChildRecords(); // the manager goes with its menu open
    EXPECT_EQ(patch.presenter->mDismissed, 1);
    patch.presenter->Pick(2);
    EXPECT_EQ(patch.Writes(), "");
}

TEST(CableManager, TheTimerStepsTheVisibleCablesToTheClock)
{
    // Made before the bay and destroyed after it, so the manager runs on this clock for its whole
    // life.
    ManualClock clock;
    Patch patch(PatchXml(), 0.5f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    EXPECT_TRUE(patch.manager->isTimerRunning());
    EXPECT_EQ(patch.manager->getTimerInterval(), CableManager::kTimerMs);
    // In 1 and Out 1 are both centred at y 20, so the cable starts out level. JUCE's y grows
    // downwards, so a sag shows as a larger value.
    const double straight = patch.manager->GetCable(0).GetPoints()[20].mY;
    patch.manager->timerCallback();
    clock.Advance(25);
    patch.manager->timerCallback();
    EXPECT_GT(patch.manager->GetCable(0).GetPoints()[20].mY, straight + 1.0) << "sags under gravity";
    EXPECT_EQ(patch.manager->GetCable(1).GetPoints()[20].mY, patch.manager->GetCable(1).GetPoints()[0].mY)
        << "a hidden cable is not stepped";
}

TEST(CableManager, JacksAndManagerMayGoWhileTheTimerRuns)
{
    ManualClock clock;
    Patch patch(PatchXml(), 0.5f, 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    // Leaves a drag open from Out 1, which is deleted next, so the timer and the release both meet
    // a drag whose origin is gone.
    patch.Drag(*patch.out1, {-50.0f, 40.0f});
    for (SmartComponent* jack : {static_cast<SmartComponent*>(patch.out1), static_cast<SmartComponent*>(patch.in2)})
    {
        patch.manager->ReleaseSmartChild(jack);
        delete jack;
    }
    clock.Advance(25);
    patch.manager->timerCallback();
    patch.Table().SetValueFromOutside(1, 0.5f);
    // Reaches the parameter whose input jack was deleted; the change must pass without touching
    // it.
    patch.Table().SetValueFromOutside(2, 0.5f);
    EXPECT_FALSE(patch.manager->GetCable(0).GetStyle().isVisible()) << "no output jack for A any more";
    // Out 2 did not start the drag; its mouseUp must not complete one on behalf of the deleted
    // jack.
    patch.Release(*patch.out2, {5.0f, 5.0f});
    patch.view.View().ClearChildRecords(); // the manager, with the timer running
    // Every controller attached to a parameter must have detached, or a later value change would
    // call into deleted components.
    EXPECT_EQ(patch.Table().GetControllerCount(), 0u);
}

TEST(CableManager, UnknownItemsAndOutputsBeyondTheTableCountAsUnconnected)
{
    // Three items but a table of two outputs: "B" (item 2) has no place, its jack is ignored.
    Patch patch(PatchXml("", 2), 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    EXPECT_FALSE(patch.manager->GetCable(0).GetStyle().isVisible());
    patch.Drag(*patch.in1, {100.0f, 50.0f});
    // The value says "B", but an item without a place counts as no connection, so the drag is that
    // of a free input. Its cable is grey, not the blue of the "None" jack, since that jack is not
    // used by the smaller table either.
    EXPECT_EQ(patch.manager->GetDragState(), CableManager::kFromFreeInput);
    EXPECT_EQ(patch.manager->GetDraggedCable().GetStyle().GetShades()[0], ShadeOf(juce::Colours::grey));
    EXPECT_EQ(patch.RightClickMenu(*patch.out2), "");
    EXPECT_EQ(patch.presenter->mShown, 0) << "no menu for a jack that is not the bay's";
}

TEST(CableManager, ASingleItemParameterStoresZero)
{
    Patch single("<cablemanager title='Patch' x='0' y='0' w='300' h='200' nb-inputs='1' nb-outputs='0' none-index='-1'>"
                 "<multiple_params param='1'/>"
                 "<cableinput title='Patch In 1' param='1' x='10' y='10' w='20' h='20' bypass-index='7'/></cablemanager>",
                 0.0f, 0.0f, {"Only"});
    ASSERT_TRUE(single.built) << single.view.Error();
    // Entry 12 means item 2 and the bypass-index is 7, both beyond the only item. With one item
    // the divisor, the count less one, would be 0, so the stored value has to be a plain 0 both
    // times.
    single.manager->HandleJackMenuResult(*single.in1, 12);
    single.manager->HandleJackMenuResult(*single.in1, CableManager::kBypassEntry);
    EXPECT_EQ(single.Writes(), "1=0 1=0");
}

TEST(CableManager, AMoveMidDragAllocatesNothing)
{
    Patch patch(PatchXml(), 1.0f);
    ASSERT_TRUE(patch.built) << patch.view.Error();
    // Asked for ahead of the count, so that the signal exists and emitting it is part of what is
    // measured.
    patch.manager->GetSignal<void(int)>("ComponentDraggedY");
    // Starts the drag outside the count, because unplugging the cable is not part of a move.
    patch.Drag(*patch.in1, {60.0f, 30.0f});
    std::vector<juce::MouseEvent> moves;
    // The events are built beforehand to keep their own allocations out. The remainder makes y
    // rise and fall back, so the moves do not follow one straight line.
    for (int i = 0; i < 100; ++i)
        moves.push_back(MakeDragEvent(*patch.in1, {5, 5}, {60.0f + i, 30.0f + (i % 17)}));
    std::size_t allocations = 0;
    {
        testsupport::ScopedAllocationCounter counter;
        for (const juce::MouseEvent& move : moves)
            patch.in1->mouseDrag(move);
        // Read while the counter is still in scope, and checked outside it so that the assertion
        // itself cannot add to the count.
        allocations = counter.allocations();
    }
    EXPECT_EQ(allocations, 0u);
        // In 1 sits at (10, 10) in the manager.
    EXPECT_EQ(End(patch.manager->GetDraggedCable()), juce::Point<double>(10 + 159, 10 + 30 + 99 % 17));
}

} // namespace

} // namespace CableManager_test
} // namespace
