/*
 * Renders a VU meter into memory images and checks its needle's geometry, its repaints, its
 * behaviour before it is built or at width 0, and the reading of its attributes from XML. Most
 * tests use a meter whose needle law is linear, so pixel positions can be worked out from the
 * parameter value. The fixture joins a parameter table to such a meter: a value set from outside
 * reaches the meter's change callback, which updates the angle, and the next rendering shows it.
 * The meter has to be sized and then given its build hook before it draws a needle.
 */
#include "jucecorvanelib/src/widgets/displays/AngularVuMeter.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {
namespace AngularVuMeter_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

// The angle is 180 times the value: 0 points left, 0.5 up, 1 right.
class LinearMeter : public AngularVuMeter
{
public:
    using AngularVuMeter::AngularVuMeter;
    float GetNeedleAngle(float inValue) override { return 180.0f * inValue; }
};

struct MeterFixture
{
    // 200 x 150, pivot (100, 100), needle 80 long.
    explicit MeterFixture(int inWidth = 200, int inHeight = 150)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(27, "VU 1", 0.0f);
        AngularVuMeterAttributes attributes;
        attributes.mNeedleAnchorX = 100;
        attributes.mNeedleAnchorY = 100;
        attributes.mNeedleSize = 80;
        attributes.mParamId = 27;
        meter = std::make_unique<LinearMeter>("vu", shared.mShared.mParamControllerGenerator, attributes);
        // The width at the time of the build hook becomes the design width, so the size has to
        // come first: with 200 here, a later width of 300 scales the needle by 1.5.
        meter->setSize(inWidth, inHeight);
        meter->InitAfterBuild();
    }

    // The meter is notified within this call, so tests can check the angle, repaints or image at
    // once, without pumping messages.
    void Set(float inValue) { shared.mTable.SetValueFromOutside(27, inValue); }

    // Declared before the meter, so it is destroyed after it and the table is still there while
    // the meter goes.
    MinimalShared shared;
    std::unique_ptr<LinearMeter> meter;
};

// Only the needle is painted, so alpha alone tells it from the background: 255 is fully covered, 0
// untouched.
juce::uint8 Alpha(const juce::Image& inImage, int inX, int inY)
{
    return PixelAt(inImage, inX, inY).getAlpha();
}

TEST(AngularVuMeter, NeedleDirectionPivotLengthAndThickness)
{
    MeterFixture fixture;
    fixture.Set(0.5f); // 90 degrees: straight up from (100, 100) to (100, 20)
    juce::Image image = RenderComponent(*fixture.meter);
    EXPECT_EQ(PixelAt(image, 100, 60), juce::Colours::black);
    EXPECT_EQ(Alpha(image, 99, 60), 255) << "3 pixels wide: 98.5 to 101.5";
    EXPECT_EQ(Alpha(image, 100, 22), 255);
    EXPECT_EQ(Alpha(image, 100, 17), 0) << "80 long";
    EXPECT_EQ(Alpha(image, 100, 103), 0) << "nothing below the pivot";
    // Pixel 103 begins beyond the needle's right edge at 101.5, and pixel 96 ends at 97, short of
    // its left edge at 98.5, so neither gets even partial coverage.
    EXPECT_EQ(Alpha(image, 103, 60), 0);
    EXPECT_EQ(Alpha(image, 96, 60), 0);
    EXPECT_EQ(Alpha(image, 5, 5), 0) << "no dial face";

    fixture.Set(0.0f); // 0 degrees: left of the pivot
    image = RenderComponent(*fixture.meter);
    // 60 pixels left of the pivot, well within the length of 80; the mirrored point at 160 must
    // stay empty.
    EXPECT_EQ(Alpha(image, 40, 100), 255);
    EXPECT_EQ(Alpha(image, 160, 100), 0);
    EXPECT_EQ(Alpha(image, 100, 60), 0);

    fixture.Set(1.0f); // 180 degrees: right of the pivot
    image = RenderComponent(*fixture.meter);
    EXPECT_EQ(Alpha(image, 160, 100), 255);
    EXPECT_EQ(Alpha(image, 40, 100), 0);

    fixture.Set(0.25f); // 45 degrees: up and to the left, tip near (43.4, 43.4)
    image = RenderComponent(*fixture.meter);
    // On the diagonal, about 56.6 pixels from the pivot, so short of the tip.
    EXPECT_EQ(Alpha(image, 60, 60), 255);
    EXPECT_EQ(Alpha(image, 140, 60), 0);
}

TEST(AngularVuMeter, NeedleScalesWithWidthOnly)
{
    MeterFixture fixture;
    fixture.Set(0.5f);
    fixture.meter->setSize(300, 150); // factor 1.5: pivot (150, 150), length 120, 4.5 thick
    juce::Image image = RenderComponent(*fixture.meter);
    EXPECT_EQ(Alpha(image, 150, 40), 255);
    EXPECT_EQ(Alpha(image, 148, 80), 255) << "147.75 to 152.25";
    EXPECT_EQ(Alpha(image, 151, 80), 255);
    // Pixel 146 ends at 147, before the left edge at 147.75; pixel 153 starts after the right edge
    // at 152.25.
    EXPECT_EQ(Alpha(image, 146, 80), 0);
    EXPECT_EQ(Alpha(image, 153, 80), 0);
    EXPECT_EQ(Alpha(image, 150, 25), 0) << "tip at y = 30";

    fixture.meter->setSize(300, 600); // the height plays no part
    const juce::Image taller = RenderComponent(*fixture.meter);
    // These rows span the needle from above its tip at 30 down to its pivot at 150, and the
    // columns take in its whole width with empty margin on both sides.
    for (int y = 0; y < 150; y += 7)
        for (int x = 140; x < 160; ++x)
            ASSERT_EQ(PixelAt(taller, x, y), PixelAt(image, x, y)) << x << "," << y;
}

TEST(AngularVuMeter, RepaintsOnlyWhenTheAngleChanges)
{
    MeterFixture fixture;
    auto* cache = new testsupport::gui::RecordingCachedImage();
    // The component takes ownership of the cache, so the raw pointer is good only while the meter
    // lives.
    fixture.meter->setCachedComponentImage(cache);
    // JUCE ignores repaint calls on an invisible component, so without this nothing would be
    // counted.
    fixture.meter->setVisible(true);
    // A repaint may arrive as a whole invalidation or as an area; adding the two counts it either
    // way.
    auto repaints = [cache] { return cache->mInvalidateAll + static_cast<int>(cache->mAreas.size()); };
    // Becoming visible causes a repaint of its own, so the tests below count from here.
    const int before = repaints();
    fixture.Set(0.5f);
    EXPECT_EQ(repaints(), before + 1);
    EXPECT_FLOAT_EQ(fixture.meter->GetCurrentNeedleAngle(), 90.0f);
    fixture.Set(0.5f);
    // Calls the callback directly, so the check holds even if the table itself drops a write of an
    // equal value.
    fixture.meter->ParameterChanged(27);
    EXPECT_EQ(repaints(), before + 1) << "same angle again";
    fixture.Set(0.75f);
    EXPECT_EQ(repaints(), before + 2);
}

// A law that throws is logged by the change callback, never passed to the caller.
class ThrowingMeter : public AngularVuMeter
{
public:
    using AngularVuMeter::AngularVuMeter;
    float GetNeedleAngle(float) override { throw std::runtime_error("no law"); }
};

TEST(AngularVuMeter, ChangeCallbackLogsExceptions)
{
    testsupport::gui::ScopedGuiLog log;
    MinimalShared shared;
    shared.AddParameter(27, "VU 1");
    ThrowingMeter meter("vu", shared.mShared.mParamControllerGenerator, AngularVuMeterAttributes{1, 1, 1, 27});
    // The table calls the meter within this statement, so an exception that escaped the callback
    // would surface here.
    EXPECT_NO_THROW(shared.mTable.SetValueFromOutside(27, 0.5f));
    EXPECT_TRUE(log.Contains("exception in ParameterChanged of vu : no law")) << log.Text();
}

TEST(AngularVuMeter, NothingVisibleBeforeTheBuildHook)
{
    MinimalShared shared;
    shared.AddParameter(27, "VU 1", 0.5f);
    AngularVuMeterAttributes attributes{100, 100, 80, 27};
    LinearMeter meter("vu", shared.mShared.mParamControllerGenerator, attributes);
    meter.setSize(200, 150);
    // The meter now knows a value that would stand the needle upright at column 100; only the
    // missing build hook keeps it from showing.
    meter.ParameterChanged(27);
    const juce::Image image = RenderComponent(meter);
    // A step of 3 cannot miss a needle 3 pixels wide: upright it would cover column 99, which is
    // sampled.
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3)
            ASSERT_EQ(Alpha(image, x, y), 0) << x << "," << y;
}

// A meter built at width 0 waits for a real width, which then serves as the design width.
TEST(AngularVuMeter, BuiltAtWidthZeroDrawsNothingUntilItHasAWidth)
{
    displaytest::ExpectInChild([] {
        MeterFixture reference;
        reference.Set(0.5f);
        const juce::Image expected = RenderComponent(*reference.meter);

        MeterFixture fixture(0, 150);
        fixture.Set(0.5f);
        // The meter has no width to render, so it draws by hand into a cleared image of the size
        // it gets later.
        juce::Image empty(juce::Image::ARGB, 200, 150, true, juce::SoftwareImageType());
        {
            // The inner scope ends the drawing before the pixels are read.
            juce::Graphics graphics(empty);
            fixture.meter->Draw(graphics);
        }
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (Alpha(empty, x, y) != 0)
                    return false;
        // The first real width becomes the design width, giving a factor of 1 and thus the same
        // picture as the reference built at 200.
        fixture.meter->setSize(200, 150);
        const juce::Image image = RenderComponent(*fixture.meter);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                if (PixelAt(image, x, y) != PixelAt(expected, x, y))
                    return false;
        // Two blank images would also match, so a needle pixel is checked as well.
        return Alpha(image, 100, 60) == 255;
    });
}

TEST(AngularVuMeter, ReadAttributes)
{
    struct Case
    {
        const char* mXml;
        AngularVuMeterAttributes mExpected;
    };
    // An anchor counts only with both coordinates: one alone gives 0, 0, while x 5 from the style
    // and y 7 from the node together give 5, 7. Fractions are cut towards zero, so 12.9 becomes 12
    // and -12.9 becomes -12.
    const Case cases[] = {
        {R"(<m param="27" needle-anchor-x="10" needle-anchor-y="20" needle-size="30"/>)", {10, 20, 30, 27}},
        {R"(<m param="27" needle-anchor-x="10" needle-size="30"/>)", {0, 0, 30, 27}},
        {R"(<m param="27" needle-anchor-y="20"/>)", {0, 0, 0, 27}},
        {R"(<m param="27" needle-anchor-x="12.9" needle-anchor-y="0-12.9" needle-size="W/2+0.5"/>)", {12, -12, 50, 27}},
        {R"(<m param="27" predefined-style="s" needle-anchor-y="7"/>)", {5, 7, 40, 27}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mXml);
        MinimalShared shared;
        // The name lookup finds nothing, so "27" has to be read as a number.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(27, "VU 1");
        // Odd on purpose of the sum: W/2+0.5 is 49.5 + 0.5 = 50, where an integer division would
        // end at 49.
        shared.mShared.mConstants["W"] = 99.0;
        XmlSnippet style(R"(<style needle-anchor-x="5" needle-size="40"/>)");
        shared.mShared.mStyles["s"] = style.Root();
        XmlSnippet node(test.mXml);
        AngularVuMeterAttributes attributes;
        AngularVuMeter::ReadAttributes(node.Root(), "vu", shared.mShared, attributes);
        EXPECT_EQ(attributes.mNeedleAnchorX, test.mExpected.mNeedleAnchorX);
        EXPECT_EQ(attributes.mNeedleAnchorY, test.mExpected.mNeedleAnchorY);
        EXPECT_EQ(attributes.mNeedleSize, test.mExpected.mNeedleSize);
        EXPECT_EQ(attributes.mParamId, test.mExpected.mParamId);
    }

    MinimalShared shared;
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    shared.AddParameter(27, "VU 1");
    // An expression that breaks off after its operator must throw and not fall back to 3 or 0.
    XmlSnippet bad(R"(<m param="27" needle-size="3+"/>)");
    AngularVuMeterAttributes attributes;
    EXPECT_THROW(AngularVuMeter::ReadAttributes(bad.Root(), "vu", shared.mShared, attributes), CException);
}

} // namespace

} // namespace AngularVuMeter_test
} // namespace
