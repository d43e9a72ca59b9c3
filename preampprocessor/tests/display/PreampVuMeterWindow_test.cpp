// Runs with an X server only (ctest label "needs-display"): the needle meter shown in a window
// puts on the screen what the headless render of the same meter draws, before and after the
// value that turns its needle arrives.
#include "preampprocessor/src/controller/PreampVuMeter.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/ScreenReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
namespace PreampVuMeterWindow_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::Preamp::CreatePreampVuMeter;
using Corvane::Preamp::PreampVuMeter;
using testsupport::gui::MinimalShared;
using testsupport::gui::PumpMessages;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScreenReader;
using testsupport::gui::XmlSnippet;

// An opaque window, so that every pixel on the screen is one the component painted.
class MeterWindow : public DeclarativeUI::SmartComponent
{
public:
    MeterWindow() : SmartComponent("meter window") { setOpaque(true); }
    void paint(juce::Graphics& ioGraphics) override { ioGraphics.fillAll(juce::Colours::white); }
};

// The largest difference of one colour channel between the two images, and how many pixels
// differ at all.
struct SDifference
{
    int mLargest = 0;
    int mPixels = 0;
};

SDifference Compare(const juce::Image& inScreen, const juce::Image& inHeadless)
{
    SDifference difference;
    for (int y = 0; y < inScreen.getHeight(); ++y)
        for (int x = 0; x < inScreen.getWidth(); ++x)
        {
            const juce::Colour a = inScreen.getPixelAt(x, y);
            const juce::Colour b = inHeadless.getPixelAt(x, y);
            const int largest = std::max({std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                          std::abs(a.getBlue() - b.getBlue())});
            difference.mLargest = std::max(difference.mLargest, largest);
            difference.mPixels += largest > 0 ? 1 : 0;
        }
    return difference;
}

TEST(PreampVuMeterOnScreen, TheWindowShowsTheHeadlessRender)
{
    ScreenReader screen;
    ASSERT_TRUE(screen.IsOpen()) << "no display: run under Xvfb";
    MinimalShared shared;
    shared.AddParameter(27, "VU 1");
    // Parameter names are read as decimal ids.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return DeclarativeUI::IViewControlled::kNoParamId;
    };

    MeterWindow window;
    XmlSnippet node(R"(<preampvumeter title="meter" param="27" needle-anchor-x="100" needle-anchor-y="90" needle-size="80"/>)");
    std::unique_ptr<DeclarativeUI::SmartComponent> meter(CreatePreampVuMeter(node.Root(), shared.mShared));
    ASSERT_NE(meter, nullptr);
    window.addAndMakeVisible(*meter);
    window.setBounds(40, 40, 200, 100);
    meter->setBounds(window.getLocalBounds());
    meter->InitAfterBuild();
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_TRUE(PumpMessages(2000, [&] { return window.isShowing(); }));

    auto* needle = dynamic_cast<PreampVuMeter*>(meter.get());
    ASSERT_NE(needle, nullptr);
    std::vector<juce::Image> shots;
    for (const float value : {0.0f, 0.5f, 1.0f})
    {
        SCOPED_TRACE(value);
        shared.mTable.SetValueFromOutside(27, value);
        // The needle takes the value, then the screen catches up with the headless render.
        juce::Image shown;
        SDifference difference;
        const bool same = PumpMessages(5000, [&] {
            if (needle->GetCurrentNeedleAngle() != PreampVuMeter::NeedleAngleOf(value))
                return false;
            shown = screen.Grab(window);
            difference = Compare(shown, RenderComponent(window));
            return shown.isValid() && difference.mPixels == 0;
        });
        EXPECT_TRUE(same) << difference.mPixels << " pixels differ, by up to " << difference.mLargest;
        ASSERT_TRUE(shown.isValid());
        shots.push_back(shown);
    }
    // The needle did move between the readings.
    EXPECT_GT(Compare(shots[0], shots[1]).mPixels, 0);
    EXPECT_GT(Compare(shots[1], shots[2]).mPixels, 0);
    window.removeFromDesktop();
    window.removeAllChildren();
}

} // namespace

} // namespace PreampVuMeterWindow_test
} // namespace
