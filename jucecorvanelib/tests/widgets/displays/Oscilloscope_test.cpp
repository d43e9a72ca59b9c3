#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"

#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {
namespace Oscilloscope_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::AudioSampleRingBuffer;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RecordingCachedImage;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kBufferParam = 1;
constexpr std::uint32_t kFrequenciesParam = 2;
constexpr float kRate = 44100.0f;
constexpr double kTwoPi = 6.283185307179586;

std::vector<std::uint8_t> Bytes(const void* inData, std::size_t inSize)
{
    const auto* bytes = static_cast<const std::uint8_t*>(inData);
    return std::vector<std::uint8_t>(bytes, bytes + inSize);
}

std::vector<std::uint8_t> AddressBytes(const void* inAddress)
{
    return Bytes(&inAddress, sizeof(inAddress));
}

// An oscilloscope over an in-memory buffer parameter and a one-frequency parameter, driven by a
// fake clock; the test is the audio host that fills the record.
template <class Scope>
struct ScopeRig
{
    explicit ScopeRig(std::vector<float> inFrequencies = {50.0f}, int inWidth = 400, int inHeight = 200)
    {
        auto& buffer = shared.AddParameter(kBufferParam, "Buffer");
        buffer.mIsData = true;
        auto& frequencies = shared.AddParameter(kFrequenciesParam, "Frequencies");
        frequencies.mIsData = true;
        frequencies.mData = Bytes(inFrequencies.data(), inFrequencies.size() * sizeof(float));
        scope = std::make_unique<Scope>("scope", &shared.mTable,
                                        std::vector<std::uint32_t>{kBufferParam, kFrequenciesParam});
        scope->SetClock([this] { return now; });
        scope->setSize(inWidth, inHeight);
        scope->setVisible(true); // repaints reach the cached image only when visible
        cache = new RecordingCachedImage;
        scope->setCachedComponentImage(cache); // owned by the component
        scope->InitAfterBuild();
        scope->ParameterChanged(kFrequenciesParam);
    }

    void Publish(const void* inAddress)
    {
        shared.mTable.FindParameter(kBufferParam)->mData = AddressBytes(inAddress);
        scope->ParameterChanged(kBufferParam);
    }

    // 20 ms of audio reaches the ring, then the display ticks.
    void Tick(const std::function<float(std::int64_t)>& inSignal)
    {
        std::vector<float> block(static_cast<std::size_t>(kRate / 50.0f));
        for (float& sample : block)
            sample = inSignal(produced++);
        record.Append(block.data(), static_cast<std::uint32_t>(block.size()));
        now += 20'000'000;
        scope->timerCallback();
    }

    int Repaints() const { return cache->mInvalidateAll + static_cast<int>(cache->mAreas.size()); }

    MinimalShared shared;
    AudioSampleRingBuffer record;
    std::unique_ptr<Scope> scope;
    RecordingCachedImage* cache = nullptr;
    std::int64_t now = 1'000'000'000;
    std::int64_t produced = 0;
};

float Sine50(std::int64_t inIndex)
{
    return static_cast<float>(std::sin(kTwoPi * 50.0 * static_cast<double>(inIndex) / kRate));
}

TEST(Oscilloscope, CommonPeriodOfTheFrequencies)
{
    struct Case
    {
        std::vector<float> mFrequencies;
        std::optional<float> mSeconds;
    };
    const Case cases[] = {
        {{50.0f}, 0.02f},
        {{100.0f, 200.0f}, 0.01f},   // 5 ms divides 10 ms
        {{50.0f, 80.0f}, 0.08f},     // fused 107.5 ms, cut
        {{10.0f}, 0.08f},            // 100 ms, cut
        {{0.0f, -5.0f}, std::nullopt},
        {{}, std::nullopt},
        {{22050.0f}, std::nullopt},  // at half the rate: not a period of whole samples
        {{30000.0f, 50.0f}, 0.02f},  // above the rate: ignored, no 0-sample period
    };
    std::vector<float> scratch;
    for (const Case& c : cases)
    {
        const std::optional<float> seconds = Oscilloscope::ComputePeriod(c.mFrequencies, kRate, scratch);
        ASSERT_EQ(seconds.has_value(), c.mSeconds.has_value()) << c.mFrequencies.size();
        if (seconds)
        {
            EXPECT_NEAR(*seconds, *c.mSeconds, 1e-6f);
        }
    }
}

TEST(Oscilloscope, TriggerCrossings)
{
    struct Case
    {
        const char* mWhat;
        std::vector<float> mSamples;
        std::uint64_t mOffset;
        float mPosition;
    };
    const Case cases[] = {
        {"rising zero crossing", {0.5f, -0.5f, -0.25f, 0.75f, 0.5f}, 0, 2.25f},
        {"the offset skips an earlier one", {-1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f}, 1, 3.5f},
        {"above zero: midpoint level", {0.2f, 0.4f, 0.2f, 0.6f, 0.6f}, 0, 2.5f},
        {"below zero: falling at the midpoint", {-0.2f, -0.6f, -0.4f, -0.2f, -0.6f}, 1, 3.5f},
        {"silence", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0, 0.0f},
        {"offset past the end: the first pair", {-1.0f, 1.0f, -1.0f, 1.0f, 1.0f}, 9, 0.5f},
        {"offset past the end, no crossing in the first pair", {1.0f, -1.0f, -1.0f, 1.0f, 1.0f}, 9, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Oscilloscope::FindTriggerPosition(c.mSamples.data(), c.mSamples.size(), c.mOffset), c.mPosition)
            << c.mWhat;
}

TEST(Oscilloscope, ResamplesOnePeriodOverTheWidth)
{
    std::vector<float> ramp(16);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<float>(i);
    // The interpolation is exact on a straight line: one period of 8 from 2.5 over 4 columns.
    std::vector<float> values(4, -1.0f);
    Oscilloscope::FillDisplayValues(ramp.data(), ramp.size(), 2.5f, 2.5f, 8, values.data(), 4);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 4.5f, 6.5f, 8.5f}));

    // Samples before 0 and from the trigger + period on count as 0 (the ramp would give 0.5, 1.5).
    values.assign(2, -1.0f);
    Oscilloscope::FillDisplayValues(ramp.data(), ramp.size(), 0.5f, 0.0f, 2, values.data(), 2);
    EXPECT_EQ(values, (std::vector<float>{0.5625f, 0.5625f}));

    std::vector<float> untouched(2, -1.0f);
    Oscilloscope::FillDisplayValues(ramp.data(), ramp.size(), 0.0f, 0.0f, 8, untouched.data(), 0);
    EXPECT_EQ(untouched, (std::vector<float>{-1.0f, -1.0f}));
}

TEST(Oscilloscope, DropAndPhaseCarryOver)
{
    // Shown period or what the last read brought, whichever is more, never more than held.
    EXPECT_EQ(Oscilloscope::ConsumedCount(10.7f, 882, 500, 5000), 892u);
    EXPECT_EQ(Oscilloscope::ConsumedCount(10.7f, 882, 2000, 5000), 2000u);
    EXPECT_EQ(Oscilloscope::ConsumedCount(10.7f, 882, 2000, 1500), 1500u);
    EXPECT_EQ(Oscilloscope::ConsumedCount(-5.0f, 2, -7, 30), 30u) << "a negative maximum drops all";
    // ceil(1000 / 441) * 441 - 1000 + 100.5 = 423.5 -> 423.
    EXPECT_EQ(Oscilloscope::NextSearchOffset(1000, 441, 100.5f), 423u);
    EXPECT_EQ(Oscilloscope::NextSearchOffset(400, 441, 100.5f), 0u);
    EXPECT_EQ(Oscilloscope::NextSearchOffset(1000, 0, 100.5f), 0u);
}

TEST(Oscilloscope, ASineStandsStillFromItsRisingCrossing)
{
    ScopeRig<Oscilloscope> rig;
    rig.record.SetSampleRate(kRate);
    rig.Publish(&rig.record);
    ASSERT_TRUE(rig.scope->IsDisplayRunning());
    EXPECT_EQ(rig.scope->GetPeriodSamples(), 882);

    std::vector<std::vector<float>> frames;
    for (int tick = 0; tick < 12; ++tick)
    {
        rig.Tick(Sine50);
        frames.push_back(rig.scope->CopyDisplayValues());
    }
    const std::vector<float>& last = frames.back();
    ASSERT_EQ(last.size(), 400u);
    // One period across the width, starting on the rising zero crossing.
    EXPECT_NEAR(last[0], 0.0f, 0.02f);
    EXPECT_NEAR(last[100], 1.0f, 0.02f);
    EXPECT_NEAR(last[200], 0.0f, 0.02f);
    EXPECT_NEAR(last[300], -1.0f, 0.02f);
    // It stands still from frame to frame.
    for (std::size_t column = 0; column < last.size(); ++column)
        ASSERT_NEAR(frames[frames.size() - 2][column], last[column], 0.02f) << column;
    // Held samples stay bounded: each tick drops what it showed.
    EXPECT_LT(rig.scope->GetPendingSampleCount(), 4u * 882u);
}

TEST(Oscilloscope, SilenceRepaintsOnce)
{
    ScopeRig<Oscilloscope> rig;
    rig.record.SetSampleRate(kRate);
    rig.Publish(&rig.record);
    auto silence = [](std::int64_t) { return 0.0f; };
    rig.Tick(silence); // not enough samples yet
    rig.Tick(silence);
    const int before = rig.Repaints();
    rig.Tick(silence);
    EXPECT_EQ(rig.Repaints(), before + 1) << "the first silent trace is drawn";
    for (int tick = 0; tick < 4; ++tick)
        rig.Tick(silence);
    EXPECT_EQ(rig.Repaints(), before + 1) << "later silent ticks do not repaint";
    rig.Tick(Sine50);
    rig.Tick(Sine50);
    EXPECT_GT(rig.Repaints(), before + 1);
}

TEST(Oscilloscope, ZoomComesOnlyFromTheElement)
{
    struct Case
    {
        std::string mAttributes;
        float mZoom;
    };
    const Case cases[] = {
        {"", 1.0f},
        {R"(zoom="2")", 2.0f},
        {R"(zoom="2.5x")", 2.5f},
        {R"(zoom="ZOOM")", 0.0f}, // no constant substitution
    };
    for (const Case& c : cases)
    {
        MinimalShared shared;
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string& inName, bool&) {
            return inName == "Buffer" ? kBufferParam : kFrequenciesParam;
        };
        shared.mShared.mConstants["ZOOM"] = 3.0;
        shared.AddParameter(kBufferParam, "Buffer").mIsData = true;
        shared.AddParameter(kFrequenciesParam, "Frequencies").mIsData = true;
        XmlSnippet snippet("<oscilloscope " + c.mAttributes +
                           R"(><multiple_params param="Buffer"/><multiple_params param="Frequencies"/></oscilloscope>)");
        std::unique_ptr<Oscilloscope> scope(Oscilloscope::Create(snippet.Root(), "scope", shared.mShared));
        EXPECT_FLOAT_EQ(scope->GetZoom(), c.mZoom) << c.mAttributes;
    }
}

// The address of a record that has ended is published on purpose: it must be found dead.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
TEST(Oscilloscope, AddressLifecycle)
{
    ScopeRig<Oscilloscope> rig;
    EXPECT_TRUE(rig.scope->IsPollingAddress());
    // A null address: nothing runs, the poll goes on.
    rig.Publish(nullptr);
    EXPECT_FALSE(rig.scope->IsDisplayRunning());
    ASSERT_TRUE(testsupport::gui::PumpPastTimersDueWithin(Oscilloscope::kAddressPollMs + 1));
    EXPECT_TRUE(rig.scope->IsPollingAddress());

    // The poll finds the address once the host publishes it, then stops.
    rig.record.SetSampleRate(48000.0f);
    rig.shared.mTable.FindParameter(kBufferParam)->mData = AddressBytes(&rig.record);
    EXPECT_TRUE(testsupport::gui::PumpMessages(1000, [&] { return !rig.scope->IsPollingAddress(); }));
    EXPECT_TRUE(rig.scope->IsDisplayRunning());
    EXPECT_FLOAT_EQ(rig.scope->GetSampleRate(), 48000.0f);

    // The address of a record that no longer lives shows nothing and is never read.
    const void* gone = nullptr;
    {
        AudioSampleRingBuffer dead;
        dead.SetSampleRate(kRate);
        gone = &dead;
    }
    for (int tick = 0; tick < 6; ++tick)
        rig.Tick(Sine50);
    rig.Publish(gone);
    EXPECT_FALSE(rig.scope->IsDisplayRunning());
    for (float value : rig.scope->CopyDisplayValues())
        ASSERT_EQ(value, 0.0f);

    // Values that are not an 8-byte address show nothing either.
    rig.Publish(&rig.record);
    ASSERT_TRUE(rig.scope->IsDisplayRunning());
    rig.shared.mTable.FindParameter(kBufferParam)->mData = std::vector<std::uint8_t>(4, 0xAB);
    rig.scope->ParameterChanged(kBufferParam);
    EXPECT_FALSE(rig.scope->IsDisplayRunning());
}
#pragma GCC diagnostic pop

TEST(Oscilloscope, RecordDestroyedWhileShownStopsTheDisplay)
{
    ScopeRig<Oscilloscope> rig;
    auto record = std::make_unique<AudioSampleRingBuffer>();
    record->SetSampleRate(kRate);
    rig.Publish(record.get());
    record.reset();
    rig.now += 20'000'000;
    rig.scope->timerCallback();
    EXPECT_FALSE(rig.scope->IsDisplayRunning());
}

// The faults the design leaves open, each in a child that must finish in time.
TEST(Oscilloscope, MendedFaults)
{
    // Too few parameters: refused at creation, naming element and component.
    displaytest::ExpectInChild([] {
        MinimalShared shared;
        shared.AddParameter(kBufferParam, "Buffer").mIsData = true;
        try
        {
            Oscilloscope scope("lonely", &shared.mTable, {kBufferParam});
        }
        catch (const std::exception& inError)
        {
            const std::string text = inError.what();
            return text.find("oscilloscope") != std::string::npos && text.find("lonely") != std::string::npos;
        }
        return false;
    });
    // A frequency above the rate: no 0-sample period, ticks go on.
    displaytest::ExpectInChild([] {
        ScopeRig<Oscilloscope> rig({50000.0f});
        rig.record.SetSampleRate(kRate);
        rig.Publish(&rig.record);
        for (int tick = 0; tick < 5; ++tick)
            rig.Tick(Sine50);
        return rig.scope->GetPeriodSamples() == 882;
    });
    // A record whose rate is not set has no ring: ticks skip it until it has one.
    displaytest::ExpectInChild([] {
        ScopeRig<Oscilloscope> rig;
        rig.Publish(&rig.record);
        for (int tick = 0; tick < 3; ++tick)
            rig.Tick(Sine50);
        const bool skipped = rig.scope->GetPendingSampleCount() == 0;
        rig.record.SetSampleRate(kRate);
        for (int tick = 0; tick < 3; ++tick)
            rig.Tick(Sine50);
        return skipped && rig.scope->GetPendingSampleCount() > 0 && rig.record.mBusy.load() == 0;
    });
    // A frequencies value shorter than at construction: only what it holds is copied.
    displaytest::ExpectInChild([] {
        ScopeRig<Oscilloscope> rig({50.0f, 100.0f});
        const float one = 200.0f;
        rig.shared.mTable.FindParameter(kFrequenciesParam)->mData = Bytes(&one, sizeof(one));
        rig.scope->ParameterChanged(kFrequenciesParam);
        rig.scope->timerCallback();
        return std::fabs(rig.scope->GetPeriodSeconds() - 0.01f) < 1e-6f; // 200 Hz and the kept 100 Hz
    });
    // A frequencies value of no bytes: nothing to copy, and no null storage handed to memcpy.
    displaytest::ExpectInChild([] {
        ScopeRig<Oscilloscope> rig(std::vector<float>{});
        rig.scope->ParameterChanged(kFrequenciesParam);
        rig.scope->timerCallback();
        return true;
    });
    // Elapsed time past 2^32 ns (4.3 s) still reads forward.
    displaytest::ExpectInChild([] {
        ScopeRig<Oscilloscope> rig;
        rig.record.SetSampleRate(kRate);
        rig.Publish(&rig.record);
        rig.now += 5'000'000'000;
        rig.Tick(Sine50);
        return rig.scope->GetPendingSampleCount() > 0;
    });
}

TEST(Oscilloscope, DrawsTheTraceAndItsTexts)
{
    ScopeRig<Oscilloscope> rig;
    rig.record.SetSampleRate(kRate);
    rig.Publish(&rig.record);
    EXPECT_EQ(testsupport::gui::RenderedText(*rig.scope), "Samplerate:44100.000000HzPeriod:0.020000s");
    const juce::Image flat = RenderComponent(*rig.scope);
    EXPECT_EQ(PixelAt(flat, 200, 100), juce::Colour(0xFF21DD98)) << "the middle line";

    for (int tick = 0; tick < 6; ++tick)
        rig.Tick(Sine50);
    rig.scope->SetZoom(0.5f);
    const juce::Image sine = RenderComponent(*rig.scope);
    EXPECT_EQ(PixelAt(sine, 100, 50), juce::Colour(0xFF21DD98)) << "the crest at half height with zoom 0.5";
    EXPECT_NE(PixelAt(sine, 100, 2), juce::Colour(0xFF21DD98));
}

TEST(OpenGLOscilloscope, GeometryEdgeCases)
{
    OpenGLOscilloscope::STraceGeometry geometry;
    for (int width = 0; width <= 20; ++width)
    {
        SCOPED_TRACE(width);
        const std::vector<float> zeros(static_cast<std::size_t>(width), 0.0f);
        OpenGLOscilloscope::BuildGeometry(zeros.data(), width, 100, 1.0f, 2.0f, geometry);
        const std::size_t columns = static_cast<std::size_t>(std::max(1, width - 1));
        EXPECT_EQ(geometry.mTrace.size(), columns);
        EXPECT_EQ(geometry.mBandUpper.size(), columns);
        // Haze: start, one point per segment of max(1, W/15) columns, end.
        const int segment = std::max(1, width / 15);
        std::size_t segments = 0;
        for (int i = 1; i <= width - 2; ++i)
            segments += (i % segment == segment - 1) ? 1 : 0;
        EXPECT_EQ(geometry.mHazeTop.size(), segments + 2);
        // All zeros: every polyline is flat around the middle.
        for (const auto& point : geometry.mTrace)
            EXPECT_FLOAT_EQ(point.y, 50.0f);
        for (const auto& point : geometry.mBandUpper)
            EXPECT_FLOAT_EQ(point.y, 52.0f);
        for (const auto& point : geometry.mGlowLower)
            EXPECT_FLOAT_EQ(point.y, 45.0f);
        for (const auto& point : geometry.mHazeTop)
            EXPECT_FLOAT_EQ(point.y, 65.0f);
        const auto strips = OpenGLOscilloscope::Strips(geometry);
        EXPECT_EQ(OpenGLOscilloscope::IsDrawable(strips[4]), width > 2) << "the band";
        EXPECT_TRUE(OpenGLOscilloscope::IsDrawable(strips[0])) << "the haze";
    }

    // Positive values lie above the middle (y up); zoom scales around it.
    const std::vector<float> values = {0.0f, 0.5f, 0.5f, -0.5f, 0.0f};
    OpenGLOscilloscope::BuildGeometry(values.data(), 5, 100, 2.0f, 2.0f, geometry);
    EXPECT_FLOAT_EQ(geometry.mTrace[1].y, 100.0f);
    EXPECT_FLOAT_EQ(geometry.mTrace[3].y, 0.0f);
}

TEST(OpenGLOscilloscope, BandWidthFollowsTheViewScale)
{
    ScopeRig<OpenGLOscilloscope> rig;
    EXPECT_FLOAT_EQ(rig.scope->GetBandHalfWidth(), 3.4f);
    Corvane::JuceCorvaneLib::DeclarativeUI::OpenGLViewContext context(rig.scope.get());
    context.SetScale(2.0f);
    rig.scope->SetRenderContext(&context);
    EXPECT_FLOAT_EQ(rig.scope->GetBandHalfWidth(), 3.4f) << "scaled width over the scale";
    context.mLineWidth = 0.1f;
    EXPECT_FLOAT_EQ(rig.scope->GetBandHalfWidth(), OpenGLOscilloscope::kMinBandHalfWidth);
    rig.scope->SetRenderContext(nullptr);
}

TEST(OpenGLOscilloscope, PaintsTheStripsWithoutAContext)
{
    ScopeRig<OpenGLOscilloscope> rig;
    rig.record.SetSampleRate(kRate);
    rig.Publish(&rig.record);
    EXPECT_EQ(testsupport::gui::RenderedText(*rig.scope), "") << "no texts";
    const juce::Image image = RenderComponent(*rig.scope);
    const juce::Colour centre = PixelAt(image, 200, 100);
    EXPECT_GT(centre.getAlpha(), 200) << "the trace on the middle line";
    EXPECT_GT(centre.getGreen(), 200);
    const juce::Colour haze = PixelAt(image, 200, 100 - 25);
    EXPECT_GT(haze.getAlpha(), 0) << "the haze around it";
    EXPECT_LT(haze.getAlpha(), centre.getAlpha());
    EXPECT_EQ(PixelAt(image, 200, 5).getAlpha(), 0) << "nothing far from it";
}

// A display whose values the test sets.
template <class Scope>
struct ShownScope : Scope
{
    using Scope::Scope;
    void Show(float inAmplitude, float inPeriods)
    {
        const std::lock_guard<std::mutex> lock(this->mDisplayMutex);
        std::vector<float>& values = this->mDisplayValues;
        for (std::size_t column = 0; column < values.size(); ++column)
            values[column] = inAmplitude * static_cast<float>(std::sin(kTwoPi * inPeriods * static_cast<double>(column) /
                                                                       static_cast<double>(values.size())));
    }
};

// The software strips redraw only where they reach: a frame after a louder one shows exactly
// what a display that never showed the louder one shows.
TEST(OpenGLOscilloscope, SoftwareFramesLeaveNothingBehind)
{
    ScopeRig<ShownScope<OpenGLOscilloscope>> shown;
    ScopeRig<ShownScope<OpenGLOscilloscope>> fresh;
    shown.scope->Show(1.0f, 3.0f);
    const juce::Image loud = RenderComponent(*shown.scope);
    shown.scope->Show(0.1f, 1.0f);
    fresh.scope->Show(0.1f, 1.0f);
    const juce::Image expected = RenderComponent(*fresh.scope);
    for (int frame = 0; frame < 2; ++frame)
    {
        const juce::Image quiet = RenderComponent(*shown.scope);
        int differences = 0;
        for (int y = 0; y < quiet.getHeight(); ++y)
            for (int x = 0; x < quiet.getWidth(); ++x)
                differences += quiet.getPixelAt(x, y) != expected.getPixelAt(x, y) ? 1 : 0;
        EXPECT_EQ(differences, 0) << frame;
    }
    EXPECT_GT(PixelAt(loud, 33, 5).getAlpha(), 0) << "the loud frame reached the top";
    EXPECT_EQ(PixelAt(expected, 33, 5).getAlpha(), 0);
}

// A paint clipped to a part of a display far wider than the part shows there exactly what a paint
// of the whole shows: only the part is worked out, with what reaches it from either side. The
// renderer fills the last column of a clipped stroke a step or two apart from an unclipped one,
// whatever path it strokes: those columns are left out for a stroked trace.
template <class Scope>
void ExpectPartsPaintAsTheWhole(const char* inElement, int inUncomparedRightColumns)
{
    constexpr int kWidth = 3000;
    constexpr int kHeight = 200;
    ScopeRig<ShownScope<Scope>> rig({50.0f}, kWidth, kHeight);
    // Steep enough that the band leans over its neighbours, loud enough to leave the rows.
    rig.scope->Show(1.3f, 37.0f);
    const juce::Image whole = RenderComponent(*rig.scope);
    // Inside, over an end of the haze's segments (every 200 columns from 99), at each edge,
    // one column, a few rows.
    const juce::Rectangle<int> parts[] = {{1234, 0, 400, kHeight}, {2090, 0, 20, kHeight}, {0, 0, 7, kHeight},
                                          {kWidth - 9, 0, 9, kHeight}, {777, 0, 2, kHeight}, {1500, 90, 60, 21}};
    for (const juce::Rectangle<int>& area : parts)
    {
        juce::Image part(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
        {
            juce::Graphics graphics(part);
            graphics.reduceClipRegion(area);
            rig.scope->paintEntireComponent(graphics, true);
        }
        int differences = 0;
        int painted = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight() - inUncomparedRightColumns; ++x)
            {
                differences += part.getPixelAt(x, y) != whole.getPixelAt(x, y) ? 1 : 0;
                painted += whole.getPixelAt(x, y).getAlpha() > 0 ? 1 : 0;
            }
        EXPECT_EQ(differences, 0) << inElement << " in " << area.toString();
        EXPECT_GT(painted, 0) << inElement << " in " << area.toString() << ": the trace passes there";
    }
}

TEST(Oscilloscope, APartPaintsAsTheWholeShowsIt)
{
    ExpectPartsPaintAsTheWhole<Oscilloscope>("oscilloscope", 1);
    ExpectPartsPaintAsTheWhole<OpenGLOscilloscope>("opengl_oscilloscope", 0);
}

} // namespace

} // namespace Oscilloscope_test
} // namespace
