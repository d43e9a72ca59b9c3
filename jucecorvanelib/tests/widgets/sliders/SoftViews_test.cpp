// The bar and knob views: attributes, geometry, pixels on a software image and repaint areas.
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"

#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
namespace SoftViews_test {

using namespace slidertest;
using JCL::ISliderAttribute;
using JCL::SoftBar;
using JCL::SoftKnob;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;

namespace {

// Opaque black and red: a pixel that a shape covers completely takes its colour exactly, with
// nothing of what lies beneath.
const juce::Colour kBack(0xFF000000);
const juce::Colour kFore(0xFFFF0000);

// Builds a view on parameter 1, which the test must have added before. The size is set after the
// attributes and before InitAfterBuild, so the final set-up finds both in place. Orientation 0 is
// horizontal, 1 vertical. An exception thrown while building passes through to the test.
template <typename View>
std::unique_ptr<View> MakeView(MinimalShared& ioShared, const std::string& inXml, int inWidth, int inHeight,
                               bool inHorizontal = false)
{
    XmlSnippet xml(inXml);
    ISliderAttribute attributes;
    attributes.mOrientation = inHorizontal ? 0 : 1;
    auto view = std::make_unique<View>("view", attributes, &ioShared.mTable, std::vector<std::uint32_t>{1});
    view->SetSpecificAttributes(xml.Root(), ioShared.mShared);
    view->setSize(inWidth, inHeight);
    view->InitAfterBuild();
    view->SetBackgroundColour(kBack);
    view->SetForegroundColour(kFore);
    return view;
}

// Compares for exact equality, so a half-covered pixel on an antialiased edge does not count as
// foreground.
bool IsFore(const juce::Image& inImage, int inX, int inY)
{
    return PixelAt(inImage, inX, inY) == kFore;
}

} // namespace

TEST(SoftBar, InnerSizesFromMarginsAndInnerSizes)
{
    MinimalShared shared;
    shared.AddParameter(1, "Gain", 0.5f);
    auto bar = MakeView<SoftBar>(shared, R"(<softbar margin-width="4" inner-height="50"/>)", 100, 200);
    // margin-width is the total of both sides: 4 of 100 pixels leaves 96 / 100 = 0.96, starting at
    // x = 2. inner-height is the size kept: 50 of 200 is 0.25, centred from y = (200 - 50) / 2 =
    // 75.
    EXPECT_FLOAT_EQ(bar->GetInnerWidth(), 0.96f);
    EXPECT_FLOAT_EQ(bar->GetInnerHeight(), 0.25f);
    EXPECT_EQ(bar->GetInnerBounds(), juce::Rectangle<float>(2.0f, 75.0f, 96.0f, 50.0f));
    EXPECT_EQ(bar->GetReferenceHeight(), 200) << "the bar records its reference height";

    // A component of no size keeps the whole (no division by zero).
    auto empty = MakeView<SoftBar>(shared, R"(<softbar inner-width="10"/>)", 0, 0);
    EXPECT_FLOAT_EQ(empty->GetInnerWidth(), 1.0f);

    for (const char* xml : {R"(<softbar inner-width="3" margin-width="4"/>)", R"(<softbar inner-height="3" margin-height="4"/>)"})
    {
        SCOPED_TRACE(xml);
        const std::string which = std::string(xml).find("width") != std::string::npos ? "width" : "height";
        // Giving both forms for one dimension must throw while the view is built, so getting past
        // MakeView is itself a failure.
        try
        {
            MakeView<SoftBar>(shared, xml, 10, 10);
            ADD_FAILURE() << "no error";
        }
        catch (const std::exception& inError)
        {
            // Position 0 means that the message begins with this text; more may follow it.
            EXPECT_EQ(std::string(inError.what()).find("Can't have both inner-" + which + " and margin-" + which +
                                                       " for slider view"),
                      0u)
                << inError.what();
        }
    }
}

TEST(SoftBar, PixelsOfTheValueBar)
{
    MinimalShared shared;
    auto& gain = shared.AddParameter(1, "Gain", 0.5f);
    {
        auto bar = MakeView<SoftBar>(shared, "<softbar/>", 20, 100);
        const juce::Image image = RenderComponent(*bar);
        // The bar grows from the bottom: at 0.5 it fills rows 50 to 99. Row 75 is well inside it
        // and row 25 well inside the empty half.
        EXPECT_TRUE(IsFore(image, 10, 75));
        EXPECT_FALSE(IsFore(image, 10, 25));
        EXPECT_EQ(PixelAt(image, 10, 25), kBack);
    }
    {
        // Bipolar, horizontal, at 0.25: from the centre towards the start, a quarter long.
        gain.mValue = 0.25f;
        auto bar = MakeView<SoftBar>(shared, R"(<softbar bipolar="1"/>)", 100, 20, true);
        const juce::Image image = RenderComponent(*bar);
        // The bar spans x = 25 to 50, so 26 and 49 are just inside and 23 and 51 just outside.
        EXPECT_TRUE(IsFore(image, 26, 10));
        EXPECT_TRUE(IsFore(image, 49, 10));
        EXPECT_FALSE(IsFore(image, 23, 10));
        EXPECT_FALSE(IsFore(image, 51, 10));
    }
    {
        gain.mValue = 0.5f;
        auto bar = MakeView<SoftBar>(shared, R"(<softbar bipolar="1"/>)", 100, 20, true);
        const juce::Image image = RenderComponent(*bar);
        // At the centre a bipolar bar has no length. The whole row is scanned, so that a stray
        // line of one pixel would be found too.
        for (int x = 0; x < 100; ++x)
            EXPECT_FALSE(IsFore(image, x, 10)) << x;
    }
}

TEST(SoftBar, RangeCursorAndRepaintGeometry)
{
    MinimalShared shared;
    shared.AddParameter(1, "Gain", 0.5f);
    // The 20 pixels of margin are split in two, which puts the inner rectangle at y = 10. A cursor
    // 4 pixels high travels 100 - 4 = 96, so it stays inside: at 0.25 its top is 10 + 96 * 0.75 =
    // 82.
    auto bar = MakeView<SoftBar>(shared, R"(<softbar margin-height="20" full-position="0"/>)", 10, 120);
    // Inner rectangle (0, 10, 10, 100).
    EXPECT_EQ(bar->GetCursorBounds(0.25f, 4), juce::Rectangle<float>(0.0f, 10.0f + 96.0f * 0.75f, 10.0f, 4.0f));

    // Starts cleared to transparent, so a colour found below comes from one of the two draw calls.
    juce::Image image(juce::Image::ARGB, 10, 120, true, juce::SoftwareImageType());
    {
        juce::Graphics g(image);
        bar->DrawRange(g, kFore, juce::Colours::transparentWhite, 0.5f, -0.25f); // 0.25 .. 0.5
        bar->DrawCursor(g, juce::Colours::lime, juce::Colours::transparentWhite, 2.0f); // clamped to 1
    }
    // Value 0.5 lies at y = 10 + 50 = 60 and 0.25 at y = 10 + 75 = 85. Rows 70 and 84 fall between
    // them, rows 55 and 90 outside.
    EXPECT_TRUE(IsFore(image, 5, 10 + 60));
    EXPECT_TRUE(IsFore(image, 5, 10 + 74));
    EXPECT_FALSE(IsFore(image, 5, 10 + 45));
    EXPECT_FALSE(IsFore(image, 5, 10 + 80));
    // Once clamped, the cursor begins at the top of the inner rectangle, y = 10, and not above it.
    EXPECT_EQ(PixelAt(image, 5, 10), juce::Colours::lime);

    // The component takes ownership of the cached image, so the raw pointer needs no delete and
    // stays valid while the bar lives.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    bar->setCachedComponentImage(cache);
    // JUCE passes repaints to the cached image just while the component is visible, and showing it
    // causes a repaint as well; hence the clear before the call under test.
    bar->setVisible(true);
    cache->mAreas.clear();
    bar->RepaintValueChange(0.25f, 0.755f);
    ASSERT_EQ(cache->mAreas.size(), 2u);
    // One thin strip is repainted for each value, not the span between them. 0.25 falls exactly on
    // y = 85; 0.755 falls on 10 + 24.5 = 34.5, so a strip of one pixel touches rows 34 and 35.
    EXPECT_EQ(cache->mAreas[0], juce::Rectangle<int>(0, 85, 10, 1));
    EXPECT_EQ(cache->mAreas[1], juce::Rectangle<int>(0, 34, 10, 2)) << "widened to whole pixels";
}

TEST(SoftKnob, ArcsAndCursor)
{
    MinimalShared shared;
    auto& gain = shared.AddParameter(1, "Gain", 0.0f);
    // 100 x 100: R = 48, ring from 28.8 to 48 around (50, 50).
    auto countFore = [](const juce::Image& inImage) {
        int count = 0;
        for (int y = 0; y < inImage.getHeight(); ++y)
            for (int x = 0; x < inImage.getWidth(); ++x)
                count += inImage.getPixelAt(x, y) == kFore ? 1 : 0;
        return count;
    };
    {
        auto knob = MakeView<SoftKnob>(shared, "<softknob/>", 100, 100);
        const juce::Image image = RenderComponent(*knob);
        EXPECT_EQ(countFore(image), 0) << "no value arc at 0";
        EXPECT_EQ(PixelAt(image, 50, 10), kBack) << "the background ring";
        EXPECT_FLOAT_EQ(knob->GetRadius(), 48.0f);
        // A sweep of 306 degrees leaves a gap of 54, which is 27 degrees on either side of 6
        // o'clock.
        EXPECT_NEAR(knob->AngleOf(1.0f) - knob->AngleOf(0.0f), 306.0f * juce::MathConstants<float>::pi / 180.0f, 1e-5f);
    }
    {
        gain.mValue = 1.0f;
        auto knob = MakeView<SoftKnob>(shared, "<softknob/>", 100, 100);
        const juce::Image image = RenderComponent(*knob);
        // The probes lie 40 pixels above, 38 left of and 40 below the centre, all within the
        // ring's radii, so the angle alone decides whether they are coloured.
        EXPECT_TRUE(IsFore(image, 50, 10)) << "12 o'clock";
        EXPECT_TRUE(IsFore(image, 12, 50)) << "9 o'clock";
        EXPECT_FALSE(IsFore(image, 50, 90)) << "6 o'clock lies outside the sweep";
    }
    {
        gain.mValue = 0.25f;
        auto knob = MakeView<SoftKnob>(shared, R"(<softknob bipolar="1"/>)", 100, 100);
        const juce::Image image = RenderComponent(*knob);
        // The arc runs from the top back to 0.25, a quarter of the sweep or 76.5 degrees to the
        // left. The two probes mirror each other, about 15 degrees from the top.
        EXPECT_TRUE(IsFore(image, 40, 12)) << "just left of the top";
        EXPECT_FALSE(IsFore(image, 60, 12)) << "right of the top";
    }
    {
        // The parameter still holds 0.25 from the block before. The calls here take the value as
        // an argument, so it has no effect on them.
        auto knob = MakeView<SoftKnob>(shared, "<softknob/>", 100, 100);
        const juce::Rectangle<float> cursor = knob->GetCursorBounds(0.5f, 6);
        // The cursor's centre runs at 0.8 * 48 = 38.4 from the middle, halfway across the ring. At
        // 0.5 it is at the top, so x = 50 - 3 = 47 and y = 50 - 38.4 - 3 = 8.6.
        EXPECT_NEAR(cursor.getX(), 47.0f, 1e-4f);
        EXPECT_NEAR(cursor.getY(), 50.0f - 0.8f * 48.0f - 3.0f, 1e-4f);

        juce::Image drawn(juce::Image::ARGB, 100, 100, true, juce::SoftwareImageType());
        {
            juce::Graphics g(drawn);
            knob->DrawCursor(g, kFore, juce::Colours::transparentWhite, 0.5f);
        }
        EXPECT_TRUE(IsFore(drawn, 50, 30)) << "apex side of the triangle at the top";
        EXPECT_FALSE(IsFore(drawn, 50, 70));

        auto* cache = new testsupport::gui::RecordingCachedImage();
        knob->setCachedComponentImage(cache);
        knob->setVisible(true);
        cache->mAreas.clear();
        knob->RepaintValueChange(0.5f, 0.5f);
        // Equal values still give two areas; they are not merged.
        ASSERT_EQ(cache->mAreas.size(), 2u);
        // The containment sets the least that must be repainted, and the width limit below keeps
        // the area from growing to the whole knob.
        EXPECT_TRUE(cache->mAreas[0].contains(juce::Rectangle<int>(45, 21, 10, 12))) << cache->mAreas[0].toString();
        EXPECT_LT(cache->mAreas[0].getWidth(), 20);
    }
}

} // namespace SoftViews_test
} // namespace
