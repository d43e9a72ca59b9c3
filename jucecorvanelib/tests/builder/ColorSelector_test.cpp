/*
 * Checks how a picked colour is stored in the current entry and where the list of colours is
 * saved. The tests call changeListenerCallback by hand in place of a user's pick, and point HOME
 * at a temp folder, since the file path is worked out from it.
 */
#include "jucecorvanelib/src/builder/ColorSelector.h"

#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
namespace ColorSelector_test {

namespace {

using Corvane::JuceCorvaneLib::ColorSelector;
using testsupport::TempDir;

TEST(ColorSelector, PickingStoresTheCurrentEntryAndWritesTheFile)
{
    TempDir home;
    testsupport::ScopedEnv scoped("HOME", home.Path());
    std::filesystem::create_directories(home / "Desktop");
    EXPECT_EQ(ColorSelector::ColoursFilePath(), home.Path() + "/Desktop/color.txt");

    ColorSelector selector(nullptr);
    selector.SetColours({{juce::Colours::red, "first"}, {juce::Colour(0x00000001), "second"}});
    testsupport::gui::SignalRecorder changes;
    ASSERT_TRUE(changes.Listen<void()>(selector, "ColorChanged"));

    selector.changeListenerCallback(&selector.GetColourSelector()); // no entry current: nothing stored
    // Entries count from 0, so this is the second one.
    selector.SetCurrent(1);
    selector.ShowCurrentColour();
    EXPECT_EQ(selector.getName(), "Color Selector : second");
    // Sent without notification, so that the explicit call below is what reports this pick.
    selector.GetColourSelector().setCurrentColour(juce::Colour(0x80FF0000), juce::dontSendNotification);
    selector.changeListenerCallback(&selector.GetColourSelector());
    EXPECT_EQ(selector.GetColours()[1].first, juce::Colour(0x80FF0000));
    EXPECT_EQ(changes.Events().size(), 2u);

    std::ifstream file(ColorSelector::ColoursFilePath());
    std::stringstream text;
    text << file.rdbuf();
    // One line per entry: the name, then alpha, red, green and blue in hex. The pick wrote the
    // file without a call to SaveColours.
    EXPECT_EQ(text.str(), "first : ffff0000\nsecond : 80ff0000\n");
}

TEST(ColorSelector, FileGoesToHomeWithoutADesktopFolder)
{
    TempDir home;
    testsupport::ScopedEnv scoped("HOME", home.Path());
    EXPECT_EQ(ColorSelector::ColoursFilePath(), home.Path() + "/color.txt");
    ColorSelector selector(nullptr);
    selector.SetColours({{juce::Colours::blue, "only"}});
    selector.SaveColours();
    EXPECT_TRUE(std::filesystem::exists(home / "color.txt"));
}

TEST(ColorSelector, TargetWithoutTheSlotFails)
{
    // A plain component has no "UpdateOnColorChanged" slot.
    Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent target("target");
    // The constructor needs the slot on its target and throws without it; the nullptr used above
    // asks for no slot.
    EXPECT_THROW(ColorSelector selector(&target), std::exception);
}

} // namespace

} // namespace ColorSelector_test
} // namespace
