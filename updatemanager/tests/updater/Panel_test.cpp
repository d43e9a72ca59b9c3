/*
 * Checks the update panel's geometry, visibility and callbacks, and the pixels and text that the
 * look-and-feel draws for a progress bar. The panel is driven through its own accessors, with the
 * message loop pumped where a click is delivered later. The drawing tests call drawProgressBar
 * directly on images in memory, so they need no window.
 */
#include "updatemanager/src/updater/UpdaterPanel.h"
#include "updatemanager/src/updater/lookandfeel/UpdaterLookAndFeel.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "updatemanager/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
namespace Panel_test {

using Corvane::Updater::UpdaterLookAndFeel;
using Corvane::Updater::UpdaterPanel;
using testsupport::gui::PumpMessages;

TEST(UpdaterPanel, Layout)
{
    UpdaterPanel panel("main", {}, {});
    EXPECT_EQ(panel.getName(), "main");
    // setBounds lays the children out before it returns, so the bounds can be read without pumping
    // messages.
    panel.setBounds(0, 0, 300, 100);
    EXPECT_EQ(panel.GetMessageLabel().getBounds(), juce::Rectangle<int>(0, 0, 300, 50));
    EXPECT_EQ(panel.GetProgressBar().getBounds(), juce::Rectangle<int>(10, 45, 280, 30));
    // The buttons sit 20 pixels from either edge: 20 on the left, and 170 + 110 = 280 of 300 on
    // the right. They overlap the bar's rows 45 to 74, which works because the bar and the buttons
    // are shown in turn.
    EXPECT_EQ(panel.GetLaunchInstallerButton().getBounds(), juce::Rectangle<int>(20, 51, 110, 24));
    EXPECT_EQ(panel.GetQuitButton().getBounds(), juce::Rectangle<int>(170, 51, 110, 24));
    EXPECT_EQ(panel.GetMessageLabel().getJustificationType(), juce::Justification::centred);

    // Half the height is below 30: the bar takes it.
    panel.setBounds(0, 0, 300, 40);
    EXPECT_EQ(panel.GetProgressBar().getHeight(), 20);
}

TEST(UpdaterPanel, ManualInstallButtons)
{
    UpdaterPanel panel("main", {}, {});
    EXPECT_TRUE(panel.GetMessageLabel().isVisible());
    EXPECT_TRUE(panel.GetProgressBar().isVisible());
    EXPECT_FALSE(panel.GetLaunchInstallerButton().isVisible());
    EXPECT_FALSE(panel.GetQuitButton().isVisible());
    // The switch has to work both ways: the bar gives way to the buttons here and comes back
    // below.
    panel.ShowManualInstall(true);
    EXPECT_FALSE(panel.GetProgressBar().isVisible());
    EXPECT_TRUE(panel.GetLaunchInstallerButton().isVisible());
    EXPECT_TRUE(panel.GetQuitButton().isVisible());
    panel.ShowManualInstall(false);
    EXPECT_TRUE(panel.GetProgressBar().isVisible());
    EXPECT_FALSE(panel.GetQuitButton().isVisible());

    panel.SetMessage("Install failed.");
    EXPECT_EQ(panel.GetMessage(), "Install failed.");
    panel.SetProgress(0.25);
    EXPECT_DOUBLE_EQ(panel.GetProgress(), 0.25);
}

TEST(UpdaterPanel, ButtonsCallTheirCallbacksAndNothingEscapes)
{
    updatertest::LogCapture log;
    // The counters are declared outside the panel's block because its callbacks hold references to
    // them.
    int launches = 0;
    int quits = 0;
    {
        UpdaterPanel panel("main", [&] { ++launches; }, [&] { ++quits; });
        panel.ShowManualInstall(true);
        // triggerClick only posts the click, so the counters stay at 0 until the message loop
        // runs.
        panel.GetLaunchInstallerButton().triggerClick();
        panel.GetQuitButton().triggerClick();
        PumpMessages(2000, [&] { return launches == 1 && quits == 1; });
    }
    EXPECT_EQ(launches, 1);
    EXPECT_EQ(quits, 1);

    // Without callbacks a click does nothing; a callback that throws is logged, not rethrown.
    UpdaterPanel silent("main", {}, {});
    // Calling the handler directly runs it on this stack, so an exception that got out would fail
    // the test here.
    silent.buttonClicked(&silent.GetQuitButton());
    UpdaterPanel throwing("main", [] { throw std::runtime_error("opener gone"); }, {});
    throwing.buttonClicked(&throwing.GetLaunchInstallerButton());
    EXPECT_TRUE(log.Has("opener gone"));
}

TEST(UpdaterLookAndFeel, ProgressBarPixels)
{
    UpdaterLookAndFeel lookAndFeel;
    EXPECT_EQ(lookAndFeel.findColour(juce::ProgressBar::foregroundColourId), juce::Colours::lightblue);
    // The bar keeps a reference to this variable, so it is declared first and outlives the bar.
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    bar.setLookAndFeel(&lookAndFeel);
    const juce::Colour background = bar.findColour(juce::ProgressBar::backgroundColourId);

    // The fill is the progress limited to 0..1 times the width of 200, rounded down: 0.333 gives
    // 66.6, so pixel 65 is foreground and pixel 66 is background. Values of -1.0 and 3.0 draw like
    // 0.0 and 1.0.
    const struct
    {
        double mProgress;
        int mFilledUpTo; // pixels left of this are foreground
    } cases[] = {{0.5, 100}, {0.0, 0}, {-1.0, 0}, {1.0, 200}, {3.0, 200}, {0.333, 66}};
    for (const auto& c : cases)
    {
        juce::Image image(juce::Image::ARGB, 200, 20, true, juce::SoftwareImageType());
        {
            juce::Graphics g(image);
            lookAndFeel.drawProgressBar(g, bar, 200, 20, c.mProgress, {});
        }
        // The two pixels on either side of the edge are checked. An empty bar has no pixel left of
        // the edge and a full one has none right of it, so each check is skipped where its pixel
        // would lie outside the image.
        if (c.mFilledUpTo > 0)
        {
            EXPECT_EQ(image.getPixelAt(c.mFilledUpTo - 1, 10), juce::Colours::lightblue) << c.mProgress;
        }
        if (c.mFilledUpTo < 200)
        {
            EXPECT_EQ(image.getPixelAt(c.mFilledUpTo, 10), background) << c.mProgress;
        }
    }
    bar.setLookAndFeel(nullptr);
}

TEST(UpdaterLookAndFeel, PercentageTextInTheMiddle)
{
    UpdaterLookAndFeel lookAndFeel;
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    bar.setLookAndFeel(&lookAndFeel);
    juce::Image image(juce::Image::ARGB, 200, 20, true, juce::SoftwareImageType());
    // Records the text that is drawn, so the check does not depend on how a font renders its
    // glyphs.
    testsupport::gui::TextRecordingContext context(image);
    {
        juce::Graphics g(context);
        lookAndFeel.drawProgressBar(g, bar, 200, 20, 0.5, "50%");
    }
    EXPECT_EQ(context.Text(), "50%");
    bar.setLookAndFeel(nullptr);
}

} // namespace Panel_test
} // namespace
