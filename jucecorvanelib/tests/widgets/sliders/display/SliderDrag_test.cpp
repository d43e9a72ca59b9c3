// Runs with an X server only (ctest label "needs-display"): a real pointer, moved by XTest, drags
// a slider in a window, the text slider closes when the click lands elsewhere, and a knob under the
// pointer takes its hover mask.
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"

#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/FakePointer.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
namespace SliderDrag_test {

using namespace slidertest;
using testsupport::gui::FakePointer;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::PumpMessages;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

namespace {

// Puts sliders in real desktop windows and moves a pointer over them, so that presses, drags and
// hovering arrive through the window system instead of by direct calls. The helper here builds a
// view on parameter 1, which the test must have added beforehand, and sets its attributes and
// bounds before InitAfterBuild and before the window opens. Events arrive with a delay, so the
// tests pump messages until a condition holds or a time limit in milliseconds runs out. Each test
// takes its window off the desktop at its end.
template <typename View>
std::unique_ptr<View> OnDesktop(MinimalShared& ioShared, const std::string& inXml, juce::Rectangle<int> inBounds)
{
    XmlSnippet xml(inXml);
    auto view = std::make_unique<View>("view", JCL::ISliderAttribute{}, &ioShared.mTable, std::vector<std::uint32_t>{1});
    view->SetSpecificAttributes(xml.Root(), ioShared.mShared);
    view->setBounds(inBounds);
    view->InitAfterBuild();
    view->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    view->setVisible(true);
    return view;
}

} // namespace

TEST(SliderOnScreen, ADragInAWindowIsOneEditWithRisingValues)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    MinimalShared shared;
    shared.AddParameter(1, "Gain", 0.2f);
    auto bar = OnDesktop<JCL::SoftBar>(shared, "<softbar/>", {100, 100, 40, 300});
    ASSERT_TRUE(PumpMessages(2000, [&] { return bar->isShowing(); }));
    // The window takes input once the pointer entering it reaches the bar.
    const juce::Point<int> start = bar->localPointToGlobal(juce::Point<int>(20, 200));
    pointer.MoveTo(start);
    ASSERT_TRUE(PumpMessages(2000, [&] { return bar->isMouseOver(false); }));
    // Cleared once the pointer is over the bar, so the log starts with the press.
    shared.mTable.ClearRecords();

    pointer.Button(true);
    // Five steps of 10 pixels take the pointer 50 pixels up. The start at 200 in a bar 300 high
    // leaves room for all of them inside the bar.
    for (int step = 1; step <= 5; ++step)
        pointer.MoveTo(start - juce::Point<int>(0, 10 * step));
    pointer.Button(false);
    // The result is not checked here: if the end of the edit never arrives, the comparison of the
    // log below fails and shows what was recorded.
    PumpMessages(2000, [&] { return EditLog(shared.mTable).find("e1") != std::string::npos; });

    EXPECT_EQ(EditLog(shared.mTable), "b1 e1");
    const auto writes = shared.mTable.GetWritesOf(1);
    // Must stop the test on failure, because back() on an empty list is undefined.
    ASSERT_FALSE(writes.empty());
    // Equal neighbours pass; only a falling value is an error.
    for (std::size_t i = 1; i < writes.size(); ++i)
        EXPECT_GE(writes[i].mValue, writes[i - 1].mValue) << i;
    // At 0.004 per pixel, 50 pixels add 0.2, so the drag ends at 0.4.
    EXPECT_NEAR(writes.back().mValue, 0.2f + 50 * 0.004f, 1e-4f);
    bar->removeFromDesktop();
}

TEST(SliderOnScreen, AClickOutsideClosesTheTextEditor)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    MinimalShared shared;
    shared.AddParameter(1, "Gain", 0.25f);
    auto text = OnDesktop<JCL::TextSlider>(shared, "<textslider/>", {100, 100, 80, 24});
    ASSERT_TRUE(PumpMessages(2000, [&] { return text->isShowing(); }));
    // isShowing reports JUCE's own state of the component, so the window gets a wait of its own
    // before the pointer is used on it.
    ASSERT_TRUE(pointer.WaitUntilViewable(*text));

    ASSERT_TRUE(pointer.MoveTo(text->localPointToGlobal(juce::Point<int>(40, 12))));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    ASSERT_TRUE(text->IsArmed());
    // The key is passed straight to the slider; only the pointer is real in this test. Editing
    // starts when the editor's posted message is dispatched, hence the pumping on the next step.
    text->keyPressed(juce::KeyPress('5', juce::ModifierKeys(), '5'));
    ASSERT_TRUE(PumpMessages(1000, [&] { return text->IsEditing(); })) << "the editor's change message opens it";

    // A click on another window, while the slider is modal.
    DUI::SmartComponent other("other");
    // Starts at x 300, well clear of the text slider, which spans 100 to 180, so the click cannot
    // land on both.
    other.setBounds(300, 100, 100, 100);
    other.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    other.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return other.isShowing(); }));
    ASSERT_TRUE(pointer.WaitUntilViewable(other));
    ASSERT_TRUE(pointer.MoveTo(other.localPointToGlobal(juce::Point<int>(50, 50))));
    ASSERT_TRUE(pointer.Button(true));
    ASSERT_TRUE(pointer.Button(false));
    EXPECT_TRUE(PumpMessages(1000, [&] { return !text->IsEditing() && !text->IsArmed(); }));
    // The typed 5 is discarded: closing by a click elsewhere leaves the parameter as it was.
    EXPECT_FLOAT_EQ(shared.mTable.FindParameter(1)->mValue, 0.25f);
    other.removeFromDesktop();
    text->removeFromDesktop();
}

// Being under the pointer is the window system's to say: the mask follows the real pointer.
TEST(SliderOnScreen, AKnobUnderThePointerTakesItsHoverMask)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    testsupport::TempDir dir;
    // Writes knob_21.png and knob_22.png, while the XML below names knob_2.png. Both frames are
    // the same blue, so the pixel checked at the end does not depend on which one is drawn.
    for (int frame = 1; frame <= 2; ++frame)
        testsupport::gui::WriteImageFile(dir / ("knob_2" + std::to_string(frame) + ".png"), 8, 8, juce::Colours::blue);
    MinimalShared shared;
    // No name resolves to a parameter here; the XML gives the knob its parameter as the number 7.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return DUI::IViewControlled::kNoParamId;
    };
    shared.AddParameter(7, "Level", 1.0f);
    // The slash binds tighter than the plus signs, so the path is joined first and then placed
    // between the quotes.
    XmlSnippet xml("<knob param='7' image='" + dir / "knob_2.png" + "'/>");
    std::unique_ptr<JCL::Slider> knob(JCL::Slider::Create(xml.Root(), "knob", nullptr, shared.mShared));
    knob->SetForegroundColour(juce::Colours::transparentWhite); // no foreground mask over the frame
    // An opaque colour, so the pixel under the mask reads as pure yellow and not as a blend with
    // the blue frame.
    knob->SetHoverColour(juce::Colours::yellow);
    knob->setBounds(100, 100, 40, 40);
    knob->UpdateAfterChildrenLoading();
    knob->addToDesktop(juce::ComponentPeer::windowIsTemporary);
    knob->setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return knob->isShowing(); }));
    ASSERT_TRUE(pointer.WaitUntilViewable(*knob));

    pointer.MoveTo(knob->localPointToGlobal(juce::Point<int>(20, 20)));
    ASSERT_TRUE(PumpMessages(1000, [&] { return knob->isMouseOver(false); }));
    // The point 20, 20 is the centre of the 40 by 40 knob, the same spot the pointer rests on.
    EXPECT_EQ(PixelAt(RenderComponent(*knob), 20, 20), juce::Colours::yellow);

    // 300 pixels from the left edge of a knob 40 wide is far outside it. With the mask gone, the
    // same pixel must show the blue frame again.
    pointer.MoveTo(knob->localPointToGlobal(juce::Point<int>(300, 20)));
    ASSERT_TRUE(PumpMessages(1000, [&] { return !knob->isMouseOver(false); }));
    EXPECT_EQ(PixelAt(RenderComponent(*knob), 20, 20), juce::Colours::blue);
    knob->removeFromDesktop();
}

} // namespace SliderDrag_test
} // namespace
