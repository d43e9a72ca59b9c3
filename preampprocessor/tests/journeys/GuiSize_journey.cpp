// "Resize Window" in the settings menu: 100 % to 150 % and back, chosen with the pointer; the
// host window follows the editor, which draws all of it, and the controls are where the larger
// layout puts them. The tooltips grow with it and keep one line per line of their text.

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include <algorithm>

namespace {
namespace GuiSize_journey {

using Journeys::EditorJourney;

class GuiSizeJourney : public EditorJourney
{
protected:
    // Most of a strip along the window's right and bottom edges is drawn (not the black of the
    // host window).
    bool EdgesDrawn()
    {
        const juce::Rectangle<int> window = WindowSize();
        const auto drawn = [](const std::vector<unsigned long>& inPixels) {
            std::size_t lit = 0;
            for (unsigned long pixel : inPixels)
                lit += pixel != 0 ? 1 : 0;
            return !inPixels.empty() && lit * 10 >= inPixels.size() * 9;
        };
        return drawn(Pixels(window.withTrimmedLeft(window.getWidth() - 12))) &&
               drawn(Pixels(window.withTrimmedTop(window.getHeight() - 12)));
    }
};

TEST_F(GuiSizeJourney, TheSettingsMenuResizesTheEditorAndTheHostWindowFollows)
{
    struct Step
    {
        const char* mItem;
        int mWidth;
        int mHeight;
    };
    const juce::Rectangle<int> knobAtStart = BoundsOf("Ch2 Input Gain");
    ASSERT_EQ(WindowSize(), juce::Rectangle<int>(0, 0, 800, 440));
    for (const Step& step : {Step{"150%", 1200, 660}, Step{"100%", 800, 440}})
    {
        SCOPED_TRACE(step.mItem);
        Click("Toolbar_Settings_Button");
        ASSERT_TRUE(ClickMenuItem("Resize Window"));
        ASSERT_TRUE(ClickMenuItem(step.mItem));
        const juce::Rectangle<int> wanted(0, 0, step.mWidth, step.mHeight);
        EXPECT_TRUE(WaitFor([&] { return WindowSize() == wanted; })) << WindowSize().toString();
        Steinberg::ViewRect view;
        ASSERT_EQ(Editor().GetView()->getSize(&view), Steinberg::kResultTrue);
        EXPECT_EQ(view.getWidth(), step.mWidth);
        EXPECT_EQ(view.getHeight(), step.mHeight);
        const Steinberg::ViewRect child = Editor().GetChildWindowSize();
        EXPECT_EQ(child.getWidth(), step.mWidth);
        EXPECT_EQ(child.getHeight(), step.mHeight);
        EXPECT_TRUE(WaitFor([&] { return EdgesDrawn(); })) << "the editor does not fill the window";
        const double scale = step.mWidth / 800.0;
        EXPECT_EQ(BoundsOf("Ch2 Input Gain"), (knobAtStart.toDouble() * scale).toNearestInt());
    }
}

TEST_F(GuiSizeJourney, MenusAndTooltipsReadAtEachGuiSizeAndWrapNoLoneWord)
{
    const auto tipHeight = [&](const std::string& inControl) {
        Hover(inControl);
        EXPECT_TRUE(WaitFor([&] { return !ShownTooltipText().empty(); })) << "no tooltip over " << inControl;
        const juce::TooltipWindow* tip = ShownTooltip();
        return tip ? tip->getHeight() : 0;
    };
    // Menus and tips read at 100 % as text of a usual size does.
    EXPECT_GE(Corvane::JuceCorvaneLib::ALookAndFeel::getInstance()->getPopupMenuFont().getHeight(), 13.0f);
    const int atFull = tipHeight("Ch1 Input Gain");
    EXPECT_GE(atFull, 18) << "the tip's text is smaller than the menus'";
    // The calibration's tip has two lines of text, the first one long.
    Hover("Vumeter Calibration");
    ASSERT_TRUE(WaitFor([&] { return ShownTooltipText().find("VU Meter") != std::string::npos; }));
    const std::string text = ShownTooltipText();
    const int lines = 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(Corvane::JuceCorvaneLib::ALookAndFeel::getInstance()
                  ->LayoutTooltip(juce::String::fromUTF8(text.c_str()), juce::Colours::black)
                  .getNumLines(),
              lines)
        << "\"" << text << "\" does not keep one line per line";

    Click("Toolbar_Settings_Button");
    ASSERT_TRUE(ClickMenuItem("Resize Window"));
    ASSERT_TRUE(ClickMenuItem("150%"));
    ASSERT_TRUE(WaitFor([&] { return WindowSize().getWidth() == 1200; }));
    const int atLarge = tipHeight("Ch1 Input Gain");
    EXPECT_NEAR(atLarge, atFull * 1.5, 3.0) << "tooltip " << atFull << " px high at 100 %, " << atLarge << " at 150 %";
}

} // namespace GuiSize_journey
} // namespace
