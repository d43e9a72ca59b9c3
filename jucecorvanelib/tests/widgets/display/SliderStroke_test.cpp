// Runs with an X server only (ctest label "needs-display"): a real pointer, moved by XTest, paints
// one stroke across three faders of a window through the window's own hit test, and the value
// editor of a text slider closes when a click lands elsewhere and when it loses the focus.
#include "jucecorvanelib/src/widgets/general/ClickAndDragSelector.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"

#include "tests/support/gui/FakePointer.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace SliderStroke_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::FakePointer;
using testsupport::gui::MinimalShared;
using testsupport::gui::PumpMessages;

// Puts the recorded edits in one line, "b" for a begin and "e" for an end, each with its parameter
// id: a begin and an end on parameter 1 give "b1 e1". One string comparison then checks order,
// pairing and count together.
std::string Edits(const MinimalShared& inShared)
{
    std::string text;
    for (const auto& edit : inShared.mTable.GetEdits())
        text += (text.empty() ? "" : " ") + std::string(edit.mBegin ? "b" : "e") + std::to_string(edit.mId);
    return text;
}

// The slider takes its name from the id ("f2" for parameter 2) and gets a pointer to the table
// inside ioShared. The tests declare their MinimalShared before the sliders, so the table is
// destroyed after them.
std::unique_ptr<Slider> MakeSlider(MinimalShared& ioShared, std::uint32_t inParamId, SliderStyle inStyle)
{
    SSliderAttribute attributes;
    attributes.mStyle = inStyle;
    auto slider = std::make_unique<Slider>("f" + std::to_string(inParamId), attributes, &ioShared.mTable, inParamId);
    slider->SetBackgroundColour(juce::Colours::grey);
    return slider;
}

// Faders 20 wide stand at x 0, 30 and 60 in the row, so the stroke's x of 10, 40 and 70 falls in
// the middle of each. They are 100 high with the maximum at the top, which makes the value 1 - y /
// 100.
TEST(SliderStrokeOnScreen, OneStrokeAcrossThreeFaders)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    testsupport::gui::ResetFrameworkState();
    MinimalShared shared;
    DeclarativeUI::SmartComponent row("row");
    std::vector<std::unique_ptr<Slider>> faders;
    // Declared after the row and the faders, so it is destroyed before the components whose
    // pointers it was given.
    ClickAndDragSelector selector("cds", &row);
    for (std::uint32_t id = 1; id <= 3; ++id)
    {
        shared.AddParameter(id, "P" + std::to_string(id), 0.0f);
        faders.push_back(MakeSlider(shared, id, kVerticalBar));
        faders.back()->setBounds(static_cast<int>(id - 1) * 30, 0, 20, 100);
        faders.back()->UpdateAfterChildrenLoading();
        row.addAndMakeVisible(*faders.back());
        selector.AddChild(faders.back().get());
    }
    row.setBounds(100, 100, 100, 100);
    row.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    row.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return row.isShowing(); }));
    // JUCE calling the row visible isn't enough: the pointer is the X server's, and the server
    // must have the window on screen before it can send events there.
    ASSERT_TRUE(pointer.WaitUntilViewable(row));
    // Drops whatever the setup recorded, so that the edits compared at the end come from the
    // stroke alone.
    shared.mTable.ClearRecords();

    // The pointer moves in screen coordinates; the row's position is read back once it is shown,
    // not taken from the bounds asked for.
    const juce::Point<int> origin = row.getScreenPosition();
    ASSERT_TRUE(pointer.MoveTo(origin + juce::Point<int>(10, 50)));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.MoveTo(origin + juce::Point<int>(40, 20)));
    ASSERT_TRUE(pointer.MoveTo(origin + juce::Point<int>(70, 30)));
    // A second move within fader 3, with the button still down: it must change the value without
    // opening another edit.
    ASSERT_TRUE(pointer.MoveTo(origin + juce::Point<int>(70, 60)));
    ASSERT_TRUE(pointer.Button(false));

    // The pointer crossed fader 2 at y 20, giving 1 - 0.20 = 0.8. Fader 3 saw y 30 and then y 60,
    // so the last one counts: 0.4. The tolerance of 0.02 is two pixels.
    EXPECT_NEAR(shared.mTable.FindParameter(2)->mValue, 0.8f, 0.02f);
    EXPECT_NEAR(shared.mTable.FindParameter(3)->mValue, 0.4f, 0.02f);
    // Each fader's edit ends before the next begins, although the button is released only once, at
    // the end of the stroke.
    EXPECT_EQ(Edits(shared), "b1 e1 b2 e2 b3 e3");
    row.removeFromDesktop();
}

TEST(SliderStrokeOnScreen, ValueEditorClosesOnAClickElsewhereAndOnFocusLoss)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    testsupport::gui::ResetFrameworkState();
    MinimalShared shared;
    shared.AddParameter(1, "P1", 0.5f);
    auto text = MakeSlider(shared, 1, kDraggableText);
    text->setBounds(100, 100, 60, 20);
    text->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    text->setVisible(true);
    // Another window of the program, where the click lands.
    juce::Component elsewhere;
    // Covers 380 to 430 both ways, so the click at (400, 400) lands inside it and well away from
    // the slider's window at (100, 100).
    elsewhere.setBounds(380, 380, 50, 50);
    elsewhere.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    elsewhere.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return text->isShowing() && elsewhere.isShowing(); }));
    ASSERT_TRUE(pointer.WaitUntilViewable(*text) && pointer.WaitUntilViewable(elsewhere));
    text->ShowValueEditor(true);
    // The editor can only lose a focus it has, so the test waits until the editor itself, not a
    // child of it, holds it.
    ASSERT_TRUE(PumpMessages(2000, [&] { return text->GetValueEditor()->hasKeyboardFocus(false); }));
    ASSERT_TRUE(text->GetValueEditor()->isVisible());
    ASSERT_TRUE(pointer.MoveTo({400, 400}));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_TRUE(PumpMessages(2000, [&] { return !text->GetValueEditor()->isVisible(); }));
    // Nothing was typed, so closing the editor must leave the parameter at its starting value.
    EXPECT_FLOAT_EQ(shared.mTable.FindParameter(1)->mValue, 0.5f);

    // Open again; the keyboard focus moves to another window's field.
    juce::TextEditor field;
    field.setBounds(0, 0, 50, 50);
    elsewhere.addAndMakeVisible(field);
    text->ShowValueEditor(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return text->GetValueEditor()->hasKeyboardFocus(false); }));
    ASSERT_TRUE(text->GetValueEditor()->isVisible());
    // No click this time: the focus alone moves, so the editor has to close without any mouse
    // event.
    field.grabKeyboardFocus();
    EXPECT_TRUE(PumpMessages(2000, [&] { return !text->GetValueEditor()->isVisible(); }));
    text->removeFromDesktop();
}

} // namespace

} // namespace SliderStroke_test
} // namespace
