/*
 * Checks a level meter's scale, its fall and peak ballistics, its drawing and its attribute
 * errors. A fixture builds the meter from an XML snippet on one parameter of an in-memory table,
 * and a value set in that table reaches the meter at once. The meter's own timer is stopped, so
 * time passes only when a test calls timerCallback(), which makes the results exact. A recording
 * cached image, put in place after the set-up, counts the repaints. The last tests also write
 * image files to a temporary folder, which must be the resources folder before the meter is
 * created.
 */
#include "jucecorvanelib/src/widgets/general/VuMeter.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {
namespace VuMeter_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RecordingCachedImage;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kParam = 4;

struct MeterFixture
{
    explicit MeterFixture(const std::string& inXml, float inValue = 0.0f)
    {
        // No name resolves to an id here, so the snippets have to give the parameter by number, as
        // in param="4".
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(kParam, "Level", inValue);
        XmlSnippet snippet(inXml);
        meter.reset(VuMeter::Create(snippet.Root(), "meter", shared.mShared));
        meter->stopTimer(); // ticks are driven by the test
        meter->setSize(10, 100);
        meter->setVisible(true); // repaints reach the cached image only when visible
        meter->SetBackgroundColour(juce::Colours::red);
        cache = new RecordingCachedImage;
        // Installed last, so the resizing, showing and colouring above do not count as repaints.
        // The raw pointer stays valid as long as the meter lives.
        meter->setCachedComponentImage(cache); // owned by the component
    }

    void Set(float inValue) { shared.mTable.SetValueFromOutside(kParam, inValue); }
    // Whole-component invalidations and partial areas count alike, so tests compare this number
    // before and after an action instead of expecting a fixed value.
    int Repaints() const { return cache->mInvalidateAll + static_cast<int>(cache->mAreas.size()); }

    // Declared before the meter so that it is destroyed after it: the meter is created on this
    // shared state.
    MinimalShared shared;
    std::unique_ptr<VuMeter> meter;
    RecordingCachedImage* cache = nullptr;
};

TEST(VuMeter, ScaleTable)
{
    struct Case
    {
        float mValue;
        float mPosition;
    };
    // The values are linear gains: 0.1 is -20 dB and sits at 0.5, 0.01 is -40 dB and sits at 0.15.
    // Above full scale the position goes on past 1, as 10.0 (+20 dB) gives 1.5. Zero, negative
    // values and NaN all land on 0.
    const Case cases[] = {
        {1.0f, 1.0f},       {0.1f, 0.5f},          {0.0316227766f, 0.3f}, {0.01f, 0.15f},
        {0.0031622777f, 0.075f}, {0.001f, 0.05f},  {0.0003f, 0.0f},       {0.0f, 0.0f},
        {-1.0f, 0.0f},      {10.0f, 1.5f},         {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mValue);
        const float position = VuMeter::ValueToPosition(test.mValue);
        // Infinity minus infinity is NaN, which no tolerance accepts, so this case needs its own
        // check.
        if (std::isinf(test.mPosition))
            EXPECT_TRUE(std::isinf(position));
        else
            EXPECT_NEAR(position, test.mPosition, 1e-4f);
    }
    // Continuous at every joint (-20, -30, -40, -50, -60 dB).
    for (float db : {-20.0f, -30.0f, -40.0f, -50.0f, -60.0f})
    {
        // The two probes lie about 0.0017 dB apart, so on a continuous scale their positions
        // almost coincide, and a jump of more than 0.001 between two segments fails.
        const float value = std::pow(10.0f, db / 20.0f);
        EXPECT_NEAR(VuMeter::ValueToPosition(value * 1.0001f), VuMeter::ValueToPosition(value * 0.9999f), 1e-3f) << db;
    }
}

TEST(VuMeter, GoBackToZeroFallsLinearlyAndGoesIdle)
{
    MeterFixture fixture("<vumeter param=\"4\"/>");
    EXPECT_TRUE(fixture.meter->IsGoBackToZero());
    EXPECT_EQ(fixture.meter->GetFallTicks(), 10);
    fixture.Set(1.0f); // p = 1: shows 0.9 at once
    EXPECT_NEAR(fixture.meter->GetLevel(), 0.9f, 1e-5f);
    // This change takes a fall step too, from 0.9 to 0.8, so the first tick below already shows
    // 0.7 and the eighth reaches 0.
    fixture.Set(0.0f);
    for (int tick = 1; tick <= 8; ++tick)
    {
        fixture.meter->timerCallback();
        EXPECT_NEAR(fixture.meter->GetLevel(), 0.9f - 0.1f * static_cast<float>(tick + 1), 1e-4f) << tick;
    }
    // These extra ticks run the counter below zero, the idle state in which further ticks must not
    // repaint.
    for (int tick = 0; tick < 3; ++tick)
        fixture.meter->timerCallback();
    EXPECT_EQ(fixture.meter->GetLevel(), 0.0f);
    EXPECT_LT(fixture.meter->GetCounter(), 0);
    const int repaints = fixture.Repaints();
    for (int tick = 0; tick < 5; ++tick)
        fixture.meter->timerCallback(); // idle: nothing changes, nothing repaints
    EXPECT_EQ(fixture.Repaints(), repaints);
}

TEST(VuMeter, FallShorterThanOneTickMeansNoBallistics)
{
    // A tick stands for 40 ms, as 120 ms gives 3 ticks and 160 ms gives 4 in the peak test. 20 ms
    // therefore truncates to 0 ticks, and the level follows the value directly.
    MeterFixture fixture("<vumeter param=\"4\" time-to-zero=\"20\"/>");
    EXPECT_EQ(fixture.meter->GetFallTicks(), 0);
    fixture.Set(0.1f);
    EXPECT_NEAR(fixture.meter->GetLevel(), 0.5f, 1e-5f);
    fixture.meter->timerCallback();
    EXPECT_NEAR(fixture.meter->GetLevel(), 0.5f, 1e-5f);
    fixture.Set(0.0f);
    EXPECT_EQ(fixture.meter->GetLevel(), 0.0f);
}

TEST(VuMeter, PeakIsHeldThenFallsToTheLevel)
{
    MeterFixture fixture("<vumeter param=\"4\" show-peak=\"1\" time-show-peak=\"120\" time-to-zero=\"160\"/>");
    EXPECT_FALSE(fixture.meter->IsGoBackToZero());
    EXPECT_EQ(fixture.meter->GetHoldTicks(), 3);
    EXPECT_EQ(fixture.meter->GetFallTicks(), 4);
    fixture.Set(1.0f);
    EXPECT_FLOAT_EQ(fixture.meter->GetPeak(), 1.0f);
    fixture.Set(0.1f); // level 0.5; the capture and this change count as held steps
    EXPECT_FLOAT_EQ(fixture.meter->GetPeak(), 1.0f);
    std::vector<float> peaks;
    // The first tick already takes a quarter of the way from 1.0 down to 0.5, one of four fall
    // ticks: 1 - 0.5 / 4 = 0.875.
    for (int tick = 0; tick < 9; ++tick)
    {
        fixture.meter->timerCallback();
        peaks.push_back(fixture.meter->GetPeak());
    }
    // After the hold, down to the level within the fall.
    EXPECT_NEAR(peaks[0], 0.875f, 1e-5f);
    for (std::size_t i = 1; i < peaks.size(); ++i)
        EXPECT_LE(peaks[i], peaks[i - 1]) << i;
    EXPECT_NEAR(peaks[8], 0.5f, 1e-3f);
    EXPECT_NEAR(fixture.meter->GetLevel(), 0.5f, 1e-5f);
    // A new higher level restarts the hold.
    fixture.Set(1.0f);
    EXPECT_FLOAT_EQ(fixture.meter->GetPeak(), 1.0f);
    // Hold and fall share one counter: 3 + 4 steps, less the one taken at the change itself,
    // leaves 6.
    EXPECT_EQ(fixture.meter->GetCounter(), 3 + 4 - 1);
}

TEST(VuMeter, ExclusiveAttributesAndMissingImages)
{
    try
    {
        // The two attributes clash by being present together, even though show-peak is 0 here.
        MeterFixture fixture("<vumeter param=\"4\" go-back-to-zero=\"1\" show-peak=\"0\"/>");
        FAIL() << "no exception";
    }
    catch (const CException& inError)
    {
        EXPECT_NE(std::string(inError.what()).find("vumeter: go-back-to-zero and show-peak are exclusive."),
                  std::string::npos);
    }
    // Giving show-peak at all turns off the default fall to zero, even when its value leaves the
    // peak hidden.
    MeterFixture peakOff("<vumeter param=\"4\" show-peak=\"0\"/>");
    EXPECT_FALSE(peakOff.meter->IsGoBackToZero());
    EXPECT_FALSE(peakOff.meter->IsShowPeak());
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    for (const char* xml : {"<vumeter param=\"4\" fg-image=\"none.png\"/>",
                            "<vumeter param=\"4\" fg-image=\"none.png\" image-nb=\"3\"/>"})
        EXPECT_THROW(MeterFixture fixture(xml), CException) << xml;
}

TEST(VuMeter, BarWithoutImageAndRepaintsOnlyOnChange)
{
    MeterFixture fixture("<vumeter param=\"4\" go-back-to-zero=\"0\"/>");
    EXPECT_EQ(fixture.meter->GetFrameCount(), 0);
    fixture.Set(0.1f); // position 0.5: the lower half
    const juce::Image image = RenderComponent(*fixture.meter);
    // The bar takes the background colour set by the fixture and fills y 50 to 99 of the 100
    // pixels. Above it nothing is painted, hence the zero alpha at y 25.
    EXPECT_EQ(PixelAt(image, 5, 75), juce::Colours::red);
    EXPECT_EQ(PixelAt(image, 5, 25).getAlpha(), 0);
    const int repaints = fixture.Repaints();
    fixture.Set(0.1f);
    fixture.meter->UpdateLevel();
    EXPECT_EQ(fixture.Repaints(), repaints);
    fixture.Set(1.0f);
    EXPECT_GT(fixture.Repaints(), repaints);
}

TEST(VuMeter, FramesAndPeakSegmentsFromImageStrips)
{
    TempDir folder;
    Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
    // Five frames; no "meter5.png" on its own besides the series, so the peak image is the
    // series of meter5N.png (segments 1..4), each 10 pixels high.
    for (int i = 1; i <= 5; ++i)
        WriteImageFile(folder / ("meter" + std::to_string(i) + ".png"), 10, 100,
                       juce::Colour::fromRGB(static_cast<juce::uint8>(i * 40), 0, 0));
    for (int i = 1; i <= 4; ++i)
        WriteImageFile(folder / ("peak" + std::to_string(i) + ".png"), 10, 10, juce::Colours::blue);
    {
        MeterFixture fixture("<vumeter param=\"4\" fg-image=\"meter.png\" image-nb=\"5\" go-back-to-zero=\"0\"/>");
        EXPECT_TRUE(fixture.meter->GetPeakSegments().empty()); // meter5.png exists: a single peak image
        fixture.Set(0.1f); // position 0.5 -> frame trunc(2.5) + 1 = 3
        EXPECT_EQ(fixture.meter->GetBarFrame(), 3);
        EXPECT_EQ(PixelAt(RenderComponent(*fixture.meter), 5, 50), juce::Colour::fromRGB(120, 0, 0));
        // The formula would give a frame past the strip for any position from 1 up, so the result
        // is limited to 5.
        fixture.Set(5.0f); // above 1: the last frame
        EXPECT_EQ(fixture.meter->GetBarFrame(), 5);
    }
    {
        MeterFixture fixture("<vumeter param=\"4\" fg-image=\"meter.png\" image-nb=\"5\" show-peak=\"1\" "
                             "peak-image=\"peak.png\" peak-image-overlap=\"2\"/>");
        const auto& segments = fixture.meter->GetPeakSegments();
        ASSERT_EQ(segments.size(), 4u);
        // From the top: record 3 at 0, then 2, 1, 0; total 4 x 10 - 3 x 2 = 34.
        EXPECT_NEAR(segments[3].mStart, 0.0f, 1e-6f);
        // Each segment starts 10 - 2 = 8 pixels below the one above it, as a fraction of the 34
        // pixel total.
        EXPECT_NEAR(segments[2].mStart, 8.0f / 34.0f, 1e-6f);
        EXPECT_NEAR(segments[0].mStart, 24.0f / 34.0f, 1e-6f);
        EXPECT_NEAR(segments[0].mLength, 10.0f / 34.0f, 1e-6f);
        fixture.Set(1.0f);
        EXPECT_EQ(fixture.meter->GetPeakSegment(), 3);
        fixture.Set(0.01f); // position 0.15: the bar falls a fifth of the way at the change, to 0.83
        EXPECT_EQ(fixture.meter->GetBarFrame(), 5) << "frame trunc(5 x 0.83) + 1";
        // The next tick shows bar frame 1, the marker held in segment 3.
        fixture.meter->timerCallback();
        EXPECT_EQ(fixture.meter->GetBarFrame(), 1);
        // Segment 3 covers 10/34 of the 100 pixel height, about 29.4, and the area is widened to
        // 30 whole pixels.
        EXPECT_EQ(fixture.meter->GetPeakMarkerArea(), juce::Rectangle<int>(0, 0, 10, 30));
        EXPECT_EQ(PixelAt(RenderComponent(*fixture.meter), 5, 5), juce::Colours::blue);
    }
}

} // namespace

} // namespace VuMeter_test
} // namespace
