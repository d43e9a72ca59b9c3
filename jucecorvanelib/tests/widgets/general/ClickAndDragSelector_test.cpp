// The click-and-drag selector built from a description: step buttons painted in one stroke, a
// fader stroke handed along a row (one edit gesture per fader), shift keeping the last fader, a
// destroyed watched component and the creation errors.
#include "jucecorvanelib/src/widgets/general/ClickAndDragSelector.h"

#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {
namespace ClickAndDragSelector_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::HasSubstr;

// Both points are in the coordinates of inComponent: inDown is where the stroke began and stays
// fixed, inNow is the current position. JUCE keeps sending drags to the component that took the
// press, so a position over a neighbour simply lies outside inComponent's bounds.
juce::MouseEvent Event(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                       juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
{
    return testsupport::gui::MakeDragEvent(inComponent, inDown, inNow, inMods);
}

// Each test calls Build, which writes a GUI description to a temporary file and has the builder
// load it, then sends mouse events straight to the components and compares states, values and edit
// gestures.
class ClickAndDragSelectorTest : public ::testing::Test
{
protected:
    // The widgets must be registered before Build, since the description names them by tag.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
    }
    // The builder was given a raw pointer to the view, so it has to go first.
    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    // A row of four step buttons (the last in a group of its own; opaque, so that they take the
    // pointer) and three faders on parameters
    // 1, 2 and 3, 20 pixels wide and 30 apart.
    static constexpr const char* kComponents =
        "<label title='row' x='0' y='0' w='200' h='200'>"
        "<button title='b1' bg-color='FF808080' istrigonmousedown='1' x='0' y='150' w='20' h='20'/>"
        "<button title='b2' bg-color='FF808080' istrigonmousedown='1' x='30' y='150' w='20' h='20'/>"
        "<button title='b3' bg-color='FF808080' istrigonmousedown='1' x='60' y='150' w='20' h='20'/>"
        "<label title='grp' x='90' y='150' w='20' h='20'>"
        "<button title='b4' bg-color='FF808080' istrigonmousedown='1' x='0' y='0' w='20' h='20'/></label>"
        "<button title='b5' bg-color='FF808080' x='120' y='150' w='20' h='20'/>"
        "<fader title='f1' param='1' style='kVerticalBar' x='0' y='0' w='20' h='100'/>"
        "<fader title='f2' param='2' style='kVerticalBar' x='30' y='0' w='20' h='100'/>"
        "<fader title='f3' param='3' style='kVerticalBar' x='60' y='0' w='20' h='100'/>"
        "</label>";
    // Watches b1 to b4 and the three faders. b5 is left out on purpose: it shares the parent
    // without being listed, and it does not trigger on mouse down, which the selector refuses for
    // a listed button.
    static constexpr const char* kSelector =
        "<click_and_drag_selector title='cds' parent-name='row'>"
        "<children component='b1'/><children component='b2'/><children component='b3'/><children component='b4'/>"
        "<children component='f1'/><children component='f2'/><children component='f3'/>"
        "</click_and_drag_selector>";

    // Returns false when the description is rejected; the builder stays alive then, so that the
    // caller can read GetLastError. It can be called repeatedly within a test, as each call starts
    // from a new view and builder.
    bool Build(const std::string& inActions = kSelector)
    {
        // The old builder must go before the next line replaces the view it points to.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(200, 200);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        // Ids 1 to 3 match the param attributes of f1 to f3 and must exist before the description
        // is loaded.
        for (std::uint32_t id = 1; id <= 3; ++id)
        {
            InMemoryParameterTable::SParameter param;
            param.mId = id;
            param.mName = "P" + std::to_string(id);
            mBuilder->GetParameterTable().AddParameter(param);
        }
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when BuildUI reads it.
        std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='200' h='200'>" << kComponents
                                              << "</components><actions>" << inActions << "</actions></rootnode>";
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        // Drops what loading recorded, so that Edits shows just the gestures of the test.
        mBuilder->GetParameterTable().ClearRecords();
        return true;
    }

    // The title must belong to a loaded component of type T, because the cast result is
    // dereferenced unchecked.
    template <typename T>
    T& Get(const std::string& inTitle) const
    {
        return *dynamic_cast<T*>(mBuilder->GetComponent(inTitle));
    }
    float Value(std::uint32_t inId) { return mBuilder->GetParameterTable().FindParameter(inId)->mValue; }
    // Lists the gestures in order as "b" or "e" plus the parameter id: "b1 e1 b2 e2" means that
    // the edit of 1 was closed before that of 2 began.
    std::string Edits()
    {
        std::string text;
        for (const auto& edit : mBuilder->GetParameterTable().GetEdits())
            text += (text.empty() ? "" : " ") + std::string(edit.mBegin ? "b" : "e") + std::to_string(edit.mId);
        return text;
    }
    // One digit per watched button from b1 to b4, so "1001" means that b1 and b4 are on. b5 has to
    // be checked separately.
    std::string States() const
    {
        std::string text;
        for (const char* name : {"b1", "b2", "b3", "b4"})
            text += Get<Button>(name).GetToggleState() ? "1" : "0";
        return text;
    }
    // A press on the button, a drag over each x of the row (in the row's coordinates) and the release.
    void Paint(const std::string& inFirst, std::initializer_list<float> inRowX)
    {
        auto& first = Get<Button>(inFirst);
        const juce::Point<float> down(10.0f, 10.0f);
        first.mouseDown(Event(first, down, down));
        // Turns a row coordinate into one local to the pressed button: with b2 at x 30, row x 70
        // becomes 40. The height 10 is the middle of the 20 pixel high buttons.
        for (const float x : inRowX)
            first.mouseDrag(Event(first, down, {x - static_cast<float>(first.getX()), 10.0f}));
        first.mouseUp(Event(first, down, down));
    }

    // The reverse order of destruction takes the builder first, then the view, then the directory.
    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

TEST_F(ClickAndDragSelectorTest, ButtonsPassedOverTakeTheFirstButtonsNewState)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    // The positions fall on b2 (30 to 50), b3 (60 to 80) and b4 (90 to 110). b1 switches on at the
    // press, and the others take that state.
    Paint("b1", {40.0f, 70.0f, 100.0f});
    EXPECT_EQ(States(), "1111");
    Paint("b2", {70.0f});
    // The press turns b2 off, and b3 at 70 follows. b1 and b4 are not touched by this stroke and
    // stay on.
    EXPECT_EQ(States(), "1001");
    // A button of the parent outside the group follows too; the empty space changes nothing.
    Paint("b3", {130.0f, 180.0f});
    EXPECT_EQ(States(), "1011");
    EXPECT_TRUE(Get<Button>("b5").GetToggleState());
}

// One stroke from f1 across f2 and f3: each fader follows the pointer's height while the stroke is
// on it, and each gets one edit gesture.
TEST_F(ClickAndDragSelectorTest, FaderStrokeIsHandedAlongTheRow)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    auto& f1 = Get<Slider>("f1");
    // f1 sits at the row's origin, so its local coordinates are also the row's and need no
    // conversion.
    const juce::Point<float> down(10.0f, 50.0f);
    f1.mouseDown(Event(f1, down, down));
    f1.mouseDrag(Event(f1, down, {40.0f, 20.0f}));
    // The value is the height measured from the bottom of a 100 pixel fader: y 20 gives 1 - 20/100
    // = 0.8.
    EXPECT_NEAR(Value(2), 0.8f, 1e-5f);
    f1.mouseDrag(Event(f1, down, {70.0f, 30.0f}));
    f1.mouseDrag(Event(f1, down, {70.0f, 60.0f}));
    // Moving on to f3 must leave f2 at its last value. f3 goes from 0.7 at y 30 to 0.4 at y 60
    // within one gesture.
    EXPECT_NEAR(Value(2), 0.8f, 1e-5f);
    EXPECT_NEAR(Value(3), 0.4f, 1e-5f);
    f1.mouseUp(Event(f1, down, {70.0f, 60.0f}));
    EXPECT_EQ(Edits(), "b1 e1 b2 e2 b3 e3");
    // The faders take their own drags again.
    auto& f3 = Get<Slider>("f3");
    EXPECT_FALSE(f3.IsDragSuspended());
    EXPECT_TRUE(f3.GetClickThreshold());
}

// A disabled fader along the stroke keeps its value and opens no edit.
TEST_F(ClickAndDragSelectorTest, FaderStrokePassesOverADisabledFader)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    auto& f1 = Get<Slider>("f1");
    Get<Slider>("f2").setEnabled(false);
    const juce::Point<float> down(10.0f, 50.0f);
    f1.mouseDown(Event(f1, down, down));
    f1.mouseDrag(Event(f1, down, {40.0f, 20.0f}));
    f1.mouseDrag(Event(f1, down, {70.0f, 60.0f}));
    f1.mouseUp(Event(f1, down, {70.0f, 60.0f}));
    EXPECT_FLOAT_EQ(Value(2), 0.0f);
    EXPECT_NEAR(Value(3), 0.4f, 1e-5f);
    // The gesture of f1 is closed although the next fader refuses the stroke, and f3 opens its own
    // as usual.
    EXPECT_EQ(Edits(), "b1 e1 b3 e3");
}

TEST_F(ClickAndDragSelectorTest, ShiftKeepsTheLastFader)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    auto& f1 = Get<Slider>("f1");
    const juce::Point<float> down(10.0f, 50.0f);
    const juce::ModifierKeys shift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    f1.mouseDown(Event(f1, down, down));
    f1.mouseDrag(Event(f1, down, {40.0f, 20.0f}));
    // The pointer is over f3, but with shift held f2 keeps the stroke and follows the height
    // alone: 1 - 70/100 = 0.3.
    f1.mouseDrag(Event(f1, down, {70.0f, 70.0f}, shift));
    f1.mouseUp(Event(f1, down, {70.0f, 70.0f}, shift));
    EXPECT_NEAR(Value(2), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Value(3), 0.0f);
    EXPECT_EQ(Edits(), "b1 e1 b2 e2");
}

// After a watched component dies, strokes do nothing; the selector still leaves the living ones.
TEST_F(ClickAndDragSelectorTest, DestroyedWatchedComponent)
{
    ASSERT_TRUE(Build()) << mBuilder->GetLastError();
    auto* selector = mBuilder->GetListener("cds");
    ASSERT_NE(selector, nullptr);
    // Destroys b4, which the selector watches, by clearing the children of its group.
    Get<SmartComponent>("grp").ClearChildRecords();
    Paint("b1", {40.0f});
    // b1 still toggles through its own press; only the passing on to b2 has stopped.
    EXPECT_TRUE(Get<Button>("b1").GetToggleState());
    EXPECT_FALSE(Get<Button>("b2").GetToggleState());
    auto& b2 = Get<Button>("b2");
    const auto& listeners = b2.GetListeners();
    EXPECT_NE(std::find(listeners.begin(), listeners.end(), selector), listeners.end());
    // The builder's end takes the selector with it, and the selector must remove itself from b2.
    // The reference to the listeners is read afterwards, so it relies on b2 living on in the view.
    mBuilder.reset();
    EXPECT_EQ(std::find(listeners.begin(), listeners.end(), selector), listeners.end());
}

TEST_F(ClickAndDragSelectorTest, CreationErrors)
{
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // The rows follow the order of the requirements: a parent name, a parent that exists, a
    // component name per child, a child that exists, and a button that triggers on mouse down.
    const SCase cases[] = {
        {"<click_and_drag_selector title='cds'/>", "Attribute (parent-name) required not defined"},
        {"<click_and_drag_selector title='cds' parent-name='nope'/>",
         "Parentcomponent nope not found for ClickAndDragSelector "},
        {"<click_and_drag_selector title='cds' parent-name='row'><children/></click_and_drag_selector>",
         "Attribute (component) required not defined"},
        {"<click_and_drag_selector title='cds' parent-name='row'><children component='x'/></click_and_drag_selector>",
         "Child component x not found for ClickAndDragSelector "},
        {"<click_and_drag_selector title='cds' parent-name='row'><children component='b5'/></click_and_drag_selector>",
         "Button b5 should be trigonmousedown to be used on ClickAndDragSelector"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        EXPECT_FALSE(Build(test.mActions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
}

} // namespace

} // namespace ClickAndDragSelector_test
} // namespace
