/*
 * Checks the time ruler's zoom, scrolling, mouse gestures, graduation and creation from XML.
 * Zooming makes the ruler component wider than its window and scrolling moves it to a negative x,
 * so most tests read the state from its bounds. An anchor, set by a press, is the point that stays
 * in place while the width changes. The rig records each ZoomChanged signal as a pair of visible
 * fraction and start fraction, which lets tests tell the calls that report a change from those
 * that stay silent.
 */
#include "jucecorvanelib/src/widgets/curves/TimeRuler.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace TimeRuler_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;

// A 400 x 40 window holding a ruler whose graduated strip is the upper 20 pixels.
struct RulerRig
{
    explicit RulerRig(float inMaxTime = 10.0f, float inDefaultZoom = 1.0f)
        : ruler(std::make_unique<TimeRuler>("ruler", inMaxTime, 20, inDefaultZoom))
    {
        window.setSize(400, 40);
        window.addAndMakeVisible(ruler.get());
        ruler->setBounds(0, 0, 400, 40);
        ruler->InitAfterBuild();
        // Connected last, so nothing emitted while the ruler is set up ends up in zooms.
        ruler->GetSignal<void(double, double)>("ZoomChanged")->connect(
            [this](double inVisible, double inStart) { zooms.emplace_back(inVisible, inStart); });
    }

    juce::Component window;
    std::unique_ptr<TimeRuler> ruler;
    std::vector<std::pair<double, double>> zooms;
};

TEST(TimeRuler, ZoomAndScrollKeepTheWindowCoveredAndTheAnchorInPlace)
{
    RulerRig rig;
    TimeRuler& ruler = *rig.ruler;
    EXPECT_EQ(ruler.getWidth(), 400);
    ruler.ResetZoom(4.0f);
    // 400 pixels times a zoom of 4.
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(0, 0, 1600, 40));
    ruler.ScrollBy(-500);
    EXPECT_EQ(ruler.getX(), -500);
    ruler.ScrollBy(-5000);
    // The furthest left is 400 - 1600 = -1200; beyond it the window would show an empty area at
    // its right.
    EXPECT_EQ(ruler.getX(), -1200) << "the right edge stops at the window's";
    ruler.ScrollBy(9000);
    EXPECT_EQ(ruler.getX(), 0);
    ruler.NotifyZoomChanged();
    ASSERT_EQ(rig.zooms.size(), 1u);
    // The visible fraction is window width over ruler width, 400 / 1600.
    EXPECT_DOUBLE_EQ(rig.zooms[0].first, 0.25);

    // Showing half the range means a zoom of 2; starting at a quarter puts x at -0.25 * 800 =
    // -200.
    ruler.SetVisibleRange(0.5f, 0.25f);
    EXPECT_EQ(ruler.getWidth(), 800);
    EXPECT_EQ(ruler.getX(), -200);
    ruler.SetVisibleRange(2.0f, 0.0f);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.0f) << "a visible fraction of 1 or more is no zoom";
    // A start of 0.9 would ask for x = -720, but 400 - 800 = -400 is the limit.
    ruler.SetVisibleRange(0.5f, 0.9f);
    EXPECT_EQ(ruler.getX(), -400) << "scrolling past the end leaves the right edges together";
    EXPECT_TRUE(rig.zooms.size() == 1u) << "slots emit nothing";

    // The slot takes a visible fraction and stores its inverse as the default zoom, so 0 gives
    // infinity, which is then cut to the maximum.
    ruler.CallSlot<void(double)>("AutoZoom", 0.0);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 256.0f) << "an infinite default zoom is the maximum";
    ruler.CallSlot<void(double)>("AutoZoom", -2.0);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 256.0f) << "a negative fraction keeps the stored default";
    // The maximum zoom becomes the range over the shortest visible interval: 10 / 0.5 = 20. The
    // interval is remembered, so a new range of 4 gives 8 below.
    ruler.SetMinTimeInterval(0.5f);
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 20);
    ruler.CallSlot<void(int)>("SetMaxValueInt", 4);
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 8);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 8.0f) << "zoom brought down to the new maximum";
    // 0.1 / 0.5 would be 0.2, but the maximum never drops below 1, as the ruler has to fill its
    // window.
    ruler.CallSlot<void(double)>("SetMaxValue", 0.1);
    EXPECT_EQ(ruler.GetMaxZoomFactor(), 1);
    ruler.SetMaxZoomFactor(3);
    ruler.ZoomBy(100.0f);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 3.0f);
}

TEST(TimeRuler, DefaultZoomBelowOneIsNoZoom)
{
    // A zoom of 0.3 would make the ruler 120 pixels wide and leave 280 of the window uncovered.
    RulerRig rig(10.0f, 0.3f);
    EXPECT_FLOAT_EQ(rig.ruler->GetZoom(), 1.0f);
    EXPECT_EQ(rig.ruler->getWidth(), 400);
}

TEST(TimeRuler, DragZoomsAfterTheThresholdAndScrollsSideways)
{
    RulerRig rig;
    TimeRuler& ruler = *rig.ruler;
    const juce::Point<float> press(100.0f, 5.0f);
    ruler.mouseDown(MakeMouseEvent(ruler, press));
    // Strip 20: threshold 10. A small vertical step only reports.
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(0.0f, 6.0f)));
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.0f);
    // Each drag event emits one report, even when nothing changed; the count of 4 further down
    // relies on that.
    EXPECT_EQ(rig.zooms.size(), 1u);
    // Past the threshold: the gesture starts without zooming.
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(0.0f, 12.0f)));
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.0f);
    // Then every pixel down zooms in by 1 %, even below the threshold, anchored on the press.
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(0.0f, 62.0f)));
    // Counted from the previous event, not from the press: 62 - 12 = 50 pixels, a factor of 1.5.
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.5f);
    EXPECT_EQ(ruler.getWidth(), 600);
    // The press at 100 is now at 150 in the wider ruler, so x has to be 100 - 150.
    EXPECT_EQ(ruler.getX(), -50) << "the pressed time stays under the pointer";
    // 30 pixels left on the screen: the ruler itself moved 50 to the left meanwhile.
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(20.0f, 62.0f)));
    // Event positions are relative to the ruler. Its x is -50, so 120 on it is 70 in the window,
    // while the previous event was at 100: 30 to the left, from -50 to -80.
    EXPECT_EQ(ruler.getX(), -80);
    EXPECT_EQ(rig.zooms.size(), 4u);
    EXPECT_DOUBLE_EQ(rig.zooms.back().second, 80.0 / 600.0);
    ruler.mouseUp(MakeMouseEvent(ruler, press));

    // After a sideways step, vertical steps zoom at once.
    ruler.mouseDown(MakeMouseEvent(ruler, press));
    // The ruler moves from -80 to -75, which is why the next event, 5 pixels less on the ruler,
    // has the same place in the window. Its 2 pixels down are under the threshold of 10 yet zoom
    // by 2 %, multiplied onto the current zoom.
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(5.0f, 0.0f)));
    ruler.mouseDrag(MakeDragEvent(ruler, press, press + juce::Point<float>(0.0f, 2.0f))); // same screen x
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 1.5f * 1.02f);
    ruler.mouseUp(MakeMouseEvent(ruler, press));

    // Presses below the strip are ignored.
    const float zoom = ruler.GetZoom();
    // At y = 30 the press misses the strip of 20, so even a drag of 50 pixels down must change
    // nothing.
    ruler.mouseDown(MakeMouseEvent(ruler, {100.0f, 30.0f}));
    ruler.mouseDrag(MakeDragEvent(ruler, {100.0f, 30.0f}, {100.0f, 80.0f}));
    EXPECT_FLOAT_EQ(ruler.GetZoom(), zoom);
}

// Vertical drags from the left edge at the largest zoom, on rulers of every width: the zoomed
// width stays a positive int, so the ruler can still be pressed.
TEST(TimeRuler, ZoomAtItsLimitKeepsTheWidthAnInt)
{
    // The largest width is 16777216; a zoom of 128 there would already give 2147483648, one more
    // than a 32-bit int holds.
    for (const int width : {400, 100000, 1 << 24})
    {
        RulerRig rig;
        TimeRuler& ruler = *rig.ruler;
        ruler.SetMaxZoomFactor(TimeRuler::kZoomLimit);
        ruler.setBounds(0, 0, width, 40);
        const juce::Point<float> edge(0.0f, 5.0f);
        // The first drag passes the threshold and the second zooms by a factor of about 1000, so
        // eight rounds push far beyond what the ruler can grant.
        for (int drag = 0; drag < 8; ++drag)
        {
            ruler.mouseDown(MakeMouseEvent(ruler, edge));
            ruler.mouseDrag(MakeDragEvent(ruler, edge, edge + juce::Point<float>(0.0f, 12.0f)));
            ruler.mouseDrag(MakeDragEvent(ruler, edge, edge + juce::Point<float>(0.0f, 100000.0f)));
            ruler.mouseUp(MakeMouseEvent(ruler, edge));
        }
        // A width that had wrapped around to a negative number would fail here.
        EXPECT_GE(ruler.getWidth(), width) << width;
        EXPECT_LE(ruler.getX(), 0) << width;
        EXPECT_LE(static_cast<double>(ruler.getWidth()), static_cast<double>(width) * TimeRuler::kZoomLimit) << width;
    }
}

TEST(TimeRuler, DoubleClickResetsLocallyOrAsksForTheAutomaticReset)
{
    // Without the automatic mode the ruler returns to its own default zoom of 1. With it, the
    // ruler only emits AutoZoomReset and keeps its zoom of 4, leaving the new zoom to whoever is
    // connected. One ZoomChanged is reported either way.
    for (const bool automatic : {false, true})
    {
        RulerRig rig;
        TimeRuler& ruler = *rig.ruler;
        int autoResets = 0;
        ruler.GetSignal<void()>("AutoZoomReset")->connect([&] { ++autoResets; });
        // Gives a zoom of 4 to reset from, without adding to zooms.
        ruler.SetVisibleRange(0.25f, 0.5f);
        ruler.mouseDoubleClick(MakeMouseEvent(ruler, {10.0f, 5.0f}));
        EXPECT_TRUE(rig.zooms.empty()) << "zoom reset off: nothing";
        ruler.SetZoomReset(true);
        ruler.SetAutoZoomReset(automatic);
        ruler.mouseDoubleClick(MakeMouseEvent(ruler, {10.0f, 5.0f}));
        EXPECT_EQ(autoResets, automatic ? 1 : 0);
        EXPECT_FLOAT_EQ(ruler.GetZoom(), automatic ? 4.0f : 1.0f);
        EXPECT_EQ(rig.zooms.size(), 1u);
    }
}

TEST(TimeRuler, OutsideResizeKeepsTheZoomAndRescalesTheAnchor)
{
    RulerRig rig;
    TimeRuler& ruler = *rig.ruler;
    // The press sets the anchor at 100, and it survives the release: zooming by 2 then moves x to
    // 100 - 200 = -100.
    ruler.mouseDown(MakeMouseEvent(ruler, {100.0f, 5.0f}));
    ruler.mouseUp(MakeMouseEvent(ruler, {100.0f, 5.0f}));
    ruler.ZoomBy(2.0f);
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(-100, 0, 800, 40));
    // A width set from outside is taken as the new unzoomed width, not as the zoomed one. The
    // anchor scales along, 100 * 600 / 400 = 150, and the zoom of 2 is applied again: width 1200,
    // x = 150 - 300 = -150.
    ruler.setBounds(0, 0, 600, 60); // the GUI grew by half
    EXPECT_EQ(ruler.GetUnzoomedWidth(), 600);
    EXPECT_EQ(ruler.GetAnchorX(), 150);
    EXPECT_FLOAT_EQ(ruler.GetZoom(), 2.0f);
    EXPECT_EQ(ruler.getBounds(), juce::Rectangle<int>(-150, 0, 1200, 60));
}

TEST(TimeRuler, StepChoiceAndLabelTexts)
{
    struct Case
    {
        float mPerUnit;
        float mLabelWidth;
        float mTick;
        float mLabel;
    };
    // Columns are pixels per time unit, label width in pixels, then the expected tick and label
    // steps in time units. At 600 pixels per unit, ticks of 0.125 are 75 pixels apart and labels
    // of 0.25 are 150 apart. In these rows ticks land 40 to 100 pixels apart. The second row shows
    // that a spacing equal to the label width, 60 for a step of 1, is not enough for labels, so
    // they go to 5.
    const Case cases[] = {
        {40.0f, 60.0f, 1.0f, 5.0f},      {60.0f, 60.0f, 1.0f, 5.0f},     {600.0f, 50.0f, 0.125f, 0.25f},
        {0.001f, 60.0f, 100000.0f, 100000.0f}, {0.1f, 60.0f, 500.0f, 1000.0f}, {0.05f, 60.0f, 1000.0f, 1000.0f}, {0.5f, 60.0f, 100.0f, 500.0f},
    };
    for (const Case& c : cases)
    {
        const auto steps = TimeRuler::ChooseSteps(c.mPerUnit, c.mLabelWidth);
        EXPECT_EQ(steps.first, c.mTick) << c.mPerUnit;
        EXPECT_EQ(steps.second, c.mLabel) << c.mPerUnit;
    }
    // Whole numbers get no decimals; fractions get at least two, and a third when the value needs
    // it.
    EXPECT_EQ(TimeRuler::LabelText(2.0), "2");
    EXPECT_EQ(TimeRuler::LabelText(0.5), "0.50");
    EXPECT_EQ(TimeRuler::LabelText(0.25), "0.25");
    EXPECT_EQ(TimeRuler::LabelText(0.125), "0.125");
    EXPECT_EQ(TimeRuler::LabelText(1e30), "1000000000000000019884624838656") << "no overflow of a short buffer";
}

TEST(TimeRuler, PaintsTicksOnlyInsideTheStrip)
{
    RulerRig rig;
    TimeRuler& ruler = *rig.ruler;
    // Lets unpainted pixels stay transparent, so an alpha of 0 means that nothing was drawn there.
    ruler.setOpaque(false);
    ruler.SetForegroundColour(juce::Colours::white);
    const juce::Image image = testsupport::gui::RenderComponent(ruler);
    EXPECT_GT(testsupport::gui::PixelAt(image, 0, 1).getAlpha(), 0) << "the tick at 0";
    EXPECT_EQ(testsupport::gui::PixelAt(image, 20, 1).getAlpha(), 0) << "between ticks";
    // 10 units over 400 pixels put a tick at x = 40, so this is straight below one.
    EXPECT_EQ(testsupport::gui::PixelAt(image, 40, 30).getAlpha(), 0) << "nothing below the strip";

    // A range of 0 has no ticks at all, not even the one at 0.
    RulerRig empty(0.0f);
    empty.ruler->SetForegroundColour(juce::Colours::white);
    EXPECT_EQ(testsupport::gui::PixelAt(testsupport::gui::RenderComponent(*empty.ruler), 0, 1).getAlpha(), 0);

    // A huge range ends its tick walk.
    RulerRig huge(3.0e7f);
    // Above 16777216 a float cannot hold every whole number, so adding a small step to a float
    // time could leave it unchanged and the walk would never finish.
    huge.ruler->SetForegroundColour(juce::Colours::white);
    huge.ruler->ResetZoom(256.0f);
    // Far more than the ruler can scroll, so it stops at the right end, where the times are
    // largest.
    huge.ruler->ScrollBy(-1000000);
    (void)testsupport::gui::RenderComponent(*huge.ruler);
}

TEST(TimeRuler, CreateReadsItsAttributesAndRefusesInOrder)
{
    struct Case
    {
        const char* mXml;
        const char* mError;
    };
    // The first two rows also contain the conflict between the two zoom limits, which fixes that
    // missing values are reported before it. The one row with an empty error must build.
    const Case cases[] = {
        {"<timeruler ruler_height='20' max-zoom-factor='4' min-time-interval='1'/>",
         "Time Ruler - undefined max time value"},
        {"<timeruler max_time='10' max-zoom-factor='4' min-time-interval='1'/>", "Time Ruler - undefined ruler height"},
        {"<timeruler max_time='10' ruler_height='20' zoom_reset='2'/>", "zoom_reset"},
        {"<timeruler max_time='10' ruler_height='20' max-zoom-factor='4' min-time-interval='1'/>",
         "TimeRuler 'r': max-zoom-factor and min-time-interval are mutually exclusive."},
        {"<timeruler max_time='ten' ruler_height='20'/>", "TimeRuler 'r': max_time is not a number: ten"},
        {"<timeruler max_time='-1' ruler_height='20'/>", "TimeRuler 'r': max_time must be a time of 0 or more: -1"},
        // Zooms beyond the limit, read or given as the default, would overflow the zoomed width.
        {"<timeruler max_time='10' ruler_height='20' max-zoom-factor='2147483647'/>", "attribute max-zoom-factor too big"},
        {"<timeruler max_time='10' ruler_height='20' default_zoom='100000000' max-zoom-factor='100000000'/>",
         "attribute default_zoom too big"},
        {"<timeruler max_time='10' ruler_height='20' max-zoom-factor='0'/>",
         "TimeRuler 'r': max-zoom-factor must be at least 1"},
        {"<timeruler max_time='10' ruler_height='20' default_zoom='2' zoom_reset='1' auto_zoom_reset='1' "
         "min-time-interval='0.5'/>",
         ""},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::XmlSnippet xml(c.mXml);
        testsupport::gui::MinimalShared shared;
        try
        {
            std::unique_ptr<TimeRuler> ruler(TimeRuler::Create(xml.Root(), "r", shared.mShared));
            EXPECT_STREQ(c.mError, "") << c.mXml;
            // These values belong to the single row that builds: its maximum zoom is max_time over
            // min-time-interval, 10 / 0.5 = 20.
            EXPECT_FLOAT_EQ(ruler->GetMaxTime(), 10.0f);
            EXPECT_FLOAT_EQ(ruler->GetDefaultZoom(), 2.0f);
            EXPECT_EQ(ruler->GetMaxZoomFactor(), 20);
        }
        catch (const Corvane::CException& inError)
        {
            // Stops here when a valid row throws, since the search below would find an empty text
            // in any message.
            ASSERT_STRNE(c.mError, "") << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

} // namespace

} // namespace TimeRuler_test
} // namespace
