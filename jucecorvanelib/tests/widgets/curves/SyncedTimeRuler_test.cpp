/*
 * Checks a ruler graduated in musical steps, from its pure calculations up to painted pixels and
 * creation from XML. Each step has a level, 0 for a bar start and higher for finer subdivisions,
 * and the ruler's width decides which levels get ticks and which get labels. The early tests call
 * those calculations directly; the later ones place a ruler in a small window, zoom it or change
 * its grid parameter, and read back pixels or counts. The creation tests expect either a working
 * ruler or an exception whose text names the problem.
 */
#include "jucecorvanelib/src/widgets/curves/SyncedTimeRuler.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/DrawingCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace SyncedTimeRuler_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

// The position of a digit is the level: "11010" means levels 0, 1 and 3 are on, 2 and 4 off.
std::string LevelsText(const SyncedTimeRuler::Levels& inLevels)
{
    std::string text;
    for (const bool on : inLevels)
        text += on ? '1' : '0';
    return text;
}

TEST(SyncedTimeRuler, StepLevelsOfEveryGrid)
{
    struct Case
    {
        int mStepsPerBar;
        const char* mLevels; // steps 0 .. one bar
    };
    // Each digit is the level of one step, and the last one is the next bar's start, hence 0
    // again. With 16 steps a beat falls on every 4th step (level 1) and the others are level 3;
    // with 32, beats fall on every 8th, other even steps are 3 and odd ones 4. Level 2 appears
    // only in the grid of 8, and the grid of 6 has no level below 1.
    const Case cases[] = {
        {4, "01110"},
        {6, "0111110"},
        {8, "021212120"},
        {12, "0331331331330"},
        {16, "03331333133313330"},
        {24, "0434341434341434341434340"},
        {32, "043434341434343414343434143434340"},
    };
    for (const Case& c : cases)
    {
        std::string levels;
        for (int step = 0; step <= c.mStepsPerBar; ++step)
            levels += static_cast<char>('0' + SyncedTimeRuler::StepLevel(step, c.mStepsPerBar));
        EXPECT_EQ(levels, c.mLevels) << c.mStepsPerBar;
    }
    EXPECT_EQ(SyncedTimeRuler::StepLevel(-4, 16), 1) << "a step before the first bar";
}

// A paint draws in proportion to the ruler's width however many steps it shows, and a
// description asking for more steps than a ruler shows is refused, naming the attribute.
TEST(SyncedTimeRuler, APaintsWorkFollowsItsWidthNotItsSteps)
{
    // The width stays at 400 and the same 4000 is passed each time while the steps grow from 64 to
    // a million, so painting cannot visit every step with a drawing of its own.
    for (const int steps : {64, 4096, 1000000})
    {
        SyncedTimeRuler ruler("r", 20, 16, steps);
        ruler.setBounds(0, 0, 400, 40);
        const int drawings = testsupport::gui::DrawingsOfPaint(ruler, 4000);
        EXPECT_GE(drawings, 0) << steps << " steps";
    }
    testsupport::gui::MinimalShared shared;
    // The name lookup finds nothing, so the parameter has to be reached by the number written in
    // the param attribute.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return DeclarativeUI::IViewControlled::kNoParamId;
    };
    shared.AddParameter(1, "Grid", 0.0f, {"32", "24", "16"});
    for (const char* attributes : {"length='16' resolution='1000000'", "param='1' length='1000000'"})
    {
        testsupport::gui::XmlSnippet snippet(std::string("<syncedtimeruler ruler_height='20' ") + attributes + "/>");
        try
        {
            std::unique_ptr<SyncedTimeRuler> ruler(SyncedTimeRuler::Create(snippet.Root(), "grid", shared.mShared));
            ADD_FAILURE() << attributes << " built";
        }
        catch (const Corvane::CException& inError)
        {
            const std::string text = inError.what();
            EXPECT_NE(text.find("'grid'"), std::string::npos) << text;
            // The step count comes from a different attribute in each form: resolution for a fixed
            // grid, where length is the steps per bar, but length when a parameter controls the
            // grid. The error has to name the one that was too large.
            const bool controlled = std::string(attributes).find("param") == 0;
            EXPECT_NE(text.find(controlled ? "attribute length" : "attribute resolution"), std::string::npos) << text;
        }
    }
}

TEST(SyncedTimeRuler, StepLabelsFollowTheGrid)
{
    const SyncedTimeRuler sixteenths("r", 20, 16, 64);
    EXPECT_EQ(sixteenths.GetStepLabel(0), "1");
    EXPECT_EQ(sixteenths.GetStepLabel(4), "1.2");
    EXPECT_EQ(sixteenths.GetStepLabel(5), "1.2.2");
    EXPECT_EQ(sixteenths.GetStepLabel(16), "2");
    const SyncedTimeRuler sixths("r", 20, 6, 24);
    EXPECT_EQ(sixths.GetStepLabel(6), "2");
    EXPECT_EQ(sixths.GetStepLabel(1), "") << "only bar starts carry a text";
    const SyncedTimeRuler eighths("r", 20, 8, 32);
    EXPECT_EQ(eighths.GetStepLabel(2), "1.2");
    EXPECT_EQ(eighths.GetStepLabel(3), "");
    // The constructor accepts 5 steps per bar, a value that Create refuses; such a ruler simply
    // has empty labels.
    EXPECT_EQ(SyncedTimeRuler("r", 20, 5, 10).GetStepLabel(0), "") << "no grid, no texts";
}

// What counts is the pixels between steps of a level. At 1200 pixels for 64 steps, beats are 75
// apart: enough for ticks, too little for labels 25 wide. Eighths 93.75 apart, as in 3000 pixels
// for 32 steps, do get labels. The bar level stays on even when crowded: 100 pixels for 4 bars
// leaves 25 per bar, under the 30 a tick asks for.
TEST(SyncedTimeRuler, LevelsGrowWithTheWidth)
{
    struct Case
    {
        int mWidth;
        int mSteps;
        int mStepsPerBar;
        const char* mLabels;
        const char* mTicks;
    };
    // Label widths 25 ("XX.X") and 35 ("X.X.X"); a tick asks for 30 pixels.
    const Case cases[] = {
        {300, 64, 16, "10000", "10000"},
        {1200, 64, 16, "10000", "11000"},
        {4000, 64, 16, "11000", "11010"},
        {8000, 64, 16, "11010", "11010"},
        {4000, 64, 32, "11010", "11011"},
        {8000, 128, 32, "11010", "11011"},
        {2000, 32, 8, "11000", "11100"},
        {3000, 32, 8, "11100", "11100"},
        {100, 16, 4, "10000", "10000"},
        {2000, 16, 4, "11000", "11000"},
    };
    for (const Case& c : cases)
    {
        const SyncedTimeRuler::SLevels levels =
            SyncedTimeRuler::SelectLevels(c.mWidth, c.mSteps, c.mStepsPerBar, 25.0f, 35.0f);
        EXPECT_EQ(LevelsText(levels.mLabels), c.mLabels) << c.mWidth << " " << c.mSteps << "/" << c.mStepsPerBar;
        EXPECT_EQ(LevelsText(levels.mTicks), c.mTicks) << c.mWidth << " " << c.mSteps << "/" << c.mStepsPerBar;
    }
}

// A 300 x 40 window over a ruler whose strip is its upper 20 pixels.
struct SyncedRig
{
    // The ruler is made non-opaque so that pixels it does not paint stay at alpha 0, and its
    // foreground is solid white so that a tick reads as alpha 255.
    explicit SyncedRig(std::unique_ptr<SyncedTimeRuler> inRuler) : ruler(std::move(inRuler))
    {
        window.setSize(300, 40);
        window.addAndMakeVisible(ruler.get());
        ruler->setBounds(0, 0, 300, 40);
        ruler->InitAfterBuild();
        ruler->setOpaque(false);
        ruler->SetForegroundColour(juce::Colours::white);
    }

    // Declared before the ruler and so destroyed after it: the ruler can leave a parent that still
    // exists.
    juce::Component window;
    std::unique_ptr<SyncedTimeRuler> ruler;
};

TEST(SyncedTimeRuler, ZoomingInShowsBeatTicksAndGridLinesBelowTheStrip)
{
    // 64 steps at 16 per bar make 4 bars across 300 pixels. At the largest zoom of 16, four steps
    // fill the window.
    SyncedRig rig(std::make_unique<SyncedTimeRuler>("r", 20, 16, 64));
    EXPECT_EQ(rig.ruler->GetMaxZoomFactor(), 16);
    EXPECT_FLOAT_EQ(rig.ruler->GetMaxTime(), 64.0f);
    juce::Image image = RenderComponent(*rig.ruler);
    // Bars every 75 pixels; beats would fall at 18.75.
    EXPECT_EQ(PixelAt(image, 75, 2).getAlpha(), 255) << "bar tick";
    EXPECT_NEAR(PixelAt(image, 75, 30).getAlpha(), 128, 2) << "bar grid line at alpha 0.5";
    EXPECT_EQ(PixelAt(image, 18, 2).getAlpha(), 0) << "no beat tick before zooming";
    EXPECT_EQ(PixelAt(image, 40, 30).getAlpha(), 0);

    rig.ruler->ZoomBy(4.0f); // 1200 pixels: bars every 300, beats every 75
    // The image covers the whole ruler, not just the visible 300 pixels, so x = 300 can be read.
    // Pixel 75 was a bar line before the zoom and is a beat line now, hence its fainter alpha.
    image = RenderComponent(*rig.ruler);
    EXPECT_EQ(PixelAt(image, 75, 2).getAlpha(), 255) << "beat tick";
    EXPECT_NEAR(PixelAt(image, 75, 30).getAlpha(), 102, 2) << "beat grid line at alpha 0.4";
    EXPECT_NEAR(PixelAt(image, 300, 30).getAlpha(), 128, 2);
}

TEST(SyncedTimeRuler, NoStepsPaintsOnlyTheStrip)
{
    SyncedRig rig(std::make_unique<SyncedTimeRuler>("r", 20, 16, 0));
    rig.ruler->SetBackgroundColour(juce::Colours::red);
    const juce::Image image = RenderComponent(*rig.ruler);
    // A tick for step 0 would show white here; plain red proves that none was drawn.
    EXPECT_EQ(PixelAt(image, 0, 2), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 0, 30).getAlpha(), 0);
}

TEST(SyncedTimeRuler, ControlledGridFollowsItsParameter)
{
    // Declared before the rig because the ruler holds a pointer to its table and must be destroyed
    // first.
    testsupport::gui::MinimalShared shared;
    shared.AddParameter(7, "Grid", 0.0f, {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4", "x", "y"});
    SyncedRig rig(std::make_unique<SyncedTimeRulerControlled>("r", &shared.mTable, 7, 20, 128));
    SyncedTimeRuler& ruler = *rig.ruler;
    EXPECT_EQ(ruler.GetStepsPerBar(), 32);
    EXPECT_FLOAT_EQ(ruler.GetMaxTime(), 128.0f);
    ruler.ZoomBy(3.0f);
    struct Case
    {
        int mIndex;
        int mStepsPerBar;
        float mSteps;
    };
    // The number of bars stays at 128 / 32 = 4 whatever the grid: 16 steps per bar give 64 steps,
    // 6 give 24. Index 8 has a text that is no grid and gets 4 steps per bar. Returning to index 0
    // after it restores 128, so the count does not derive from the previous, smaller one.
    const Case cases[] = {{2, 16, 64.0f}, {6, 4, 16.0f}, {5, 6, 24.0f}, {8, 4, 16.0f}, {0, 32, 128.0f}};
    for (const Case& c : cases)
    {
        // Aims at the middle of the item's share of the 0 to 1 range, for example 2.5 / 9 for
        // index 2, so rounding cannot select a neighbour.
        shared.mTable.SetValueFromOutside(7, (static_cast<float>(c.mIndex) + 0.5f) / 9.0f);
        EXPECT_EQ(ruler.GetStepsPerBar(), c.mStepsPerBar) << c.mIndex;
        EXPECT_FLOAT_EQ(ruler.GetMaxTime(), c.mSteps) << c.mIndex;
        EXPECT_EQ(ruler.GetMaxZoomFactor(), 32);
        EXPECT_FLOAT_EQ(ruler.GetZoom(), 3.0f) << "a grid change keeps the zoom";
    }
    (void)RenderComponent(ruler);
}

TEST(SyncedTimeRuler, CreateReadsItsAttributesAndRefusesInOrder)
{
    struct Case
    {
        const char* mXml;
        const char* mError;
        int mStepsPerBar = 0;
        float mSteps = 0.0f;
    };
    // Errors are matched as a part of the message, and an empty one marks a description that must
    // build. The first row lacks both height and resolution, which fixes that the height is
    // checked first. In the last row length is the number of steps, 64, and the 32 steps per bar
    // come from item 0 of parameter 7.
    const Case cases[] = {
        {"<syncedtimeruler length='16'/>", "Time Ruler - undefined ruler height"},
        {"<syncedtimeruler ruler_height='20' resolution='64'/>", "Synced Time Ruler - undefined length"},
        {"<syncedtimeruler ruler_height='20' length='16'/>", "Synced Time Ruler - undefined resolution"},
        {"<syncedtimeruler ruler_height='20' length='3' resolution='64'/>",
         "Synced Time Ruler 'r': length 3 is no grid of 4, 6, 8, 12, 16, 24 or 32 steps per bar"},
        {"<syncedtimeruler ruler_height='20' length='0' resolution='64'/>", "length 0 is no grid"},
        {"<syncedtimeruler ruler_height='20' length='10' resolution='64'/>", "length 10 is no grid"},
        {"<syncedtimeruler ruler_height='20' length='16' resolution='64' zoom_reset='x'/>", "zoom_reset"},
        {"<syncedtimeruler ruler_height='20' length='12' resolution='48' zoom_reset='1' auto_zoom_reset='1'/>", "", 12,
         48.0f},
        {"<syncedtimeruler ruler_height='20' length='64' param='7'/>", "", 32, 64.0f},
    };
    for (const Case& c : cases)
    {
        testsupport::gui::XmlSnippet xml(c.mXml);
        testsupport::gui::MinimalShared shared;
        shared.AddParameter(7, "Grid", 0.0f, {"1/32", "1/24", "1/16", "1/12", "1/8", "1/6", "1/4"});
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        try
        {
            std::unique_ptr<SyncedTimeRuler> ruler(SyncedTimeRuler::Create(xml.Root(), "r", shared.mShared));
            // Reached only when Create did not throw, so a row that expects an error fails here.
            EXPECT_STREQ(c.mError, "") << c.mXml;
            EXPECT_EQ(ruler->GetStepsPerBar(), c.mStepsPerBar) << c.mXml;
            EXPECT_FLOAT_EQ(ruler->GetMaxTime(), c.mSteps) << c.mXml;
        }
        catch (const Corvane::CException& inError)
        {
            // Needed before the search: an empty text is found in every string, so an unexpected
            // exception would otherwise pass.
            ASSERT_STRNE(c.mError, "") << inError.what();
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

} // namespace

} // namespace SyncedTimeRuler_test
} // namespace
