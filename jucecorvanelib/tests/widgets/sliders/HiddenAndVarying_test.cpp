// Hidden at the default value and a background alpha that follows the value: the alpha table
// byte for byte, the attribute errors, the overlay's rules and shape, and what repaints.
#include "jucecorvanelib/src/widgets/sliders/families/HiddenAndVarying.h"

#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {
namespace HiddenAndVarying_test {

using namespace slidertest;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

namespace {

const juce::Colour kGrey(0xFF555555);

struct HiddenAndVaryingTest : FamilyFixture
{
    // The alpha byte of the bar's background at a parameter value.
    int AlphaAt(JCL::HiddenAndVaryingSoftBar& ioBar, float inValue)
    {
        // The value goes straight into the table, so the bar has to be told about it: the alpha is
        // recomputed in ParameterChanged, and the getter returns the last computed one.
        mShared.mTable.FindParameter(7)->mValue = inValue;
        ioBar.ParameterChanged(7);
        return ioBar.GetBackgroundColour().getAlpha();
    }
};

} // namespace

TEST(AColourAlpha, TruncatesWhereJuceRounds)
{
    const juce::Colour base(0xFF102030);
    struct SCase
    {
        float mAlpha;
        int mByte;
    };
    // The product is cut, not rounded: 0.25 * 255 = 63.75 would round to 64 but must give 63. A
    // plain cut of 0.999 * 255 = 254.745 would give 254, though, and that row wants 255. The
    // factor therefore has to lie a little under 256: large enough for 0.999 to reach 255, small
    // enough for 0.5 to stay below 128. Inputs outside 0..1 are held at 0 and 255.
    const SCase cases[] = {{0.5f, 127}, {0.75f, 191}, {1.0f, 255}, {1.5f, 255}, {0.0f, 0}, {-0.2f, 0}, {0.999f, 255},
                           {0.25f, 63}};
    for (const SCase& c : cases)
    {
        const juce::Colour colour = JCL::AColour::WithAlphaTruncated(base, c.mAlpha);
        EXPECT_EQ(colour.getAlpha(), c.mByte) << c.mAlpha;
        // The cast picks the overload of withAlpha that takes a byte. With full alpha put back,
        // red, green and blue must be those of base.
        EXPECT_EQ(colour.withAlpha(static_cast<juce::uint8>(255)), base);
    }
}

TEST_F(HiddenAndVaryingTest, TheWorkedAlphaTableByteForByte)
{
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        int mAlpha;
    };
    // The rows fit min + (max - min) * d / r cut to a byte, with d the distance of the displayed
    // value from the origin and the result held at max. Without attributes min is 0.5, max 1 and
    // the origin 0.5: value 0.75 gives 0.5 + 0.5 * 0.25 / 0.5 = 0.75, byte 191. r follows the
    // alphas, not the ends of the value range: with 0.25, 0.75 and origin 0.25 it is 0.5, so value
    // 0 gives 0.5 (127), and value 1 would give 1.0 but stops at 0.75 (191).
    const SCase cases[] = {
        {"", 0.5f, 127}, {"", 0.75f, 191}, {"", 0.0f, 255}, {"", 1.0f, 255},
        {R"(min-alpha="0")", 0.5f, 0}, {R"(min-alpha="0")", 0.25f, 127}, {R"(min-alpha="0")", 1.0f, 255},
        {R"(min-alpha="0.2" alpha-origin="0")", 0.0f, 51}, {R"(min-alpha="0.2" alpha-origin="0")", 0.5f, 153},
        {R"(min-alpha="0.2" alpha-origin="0")", 1.0f, 255},
        {R"(min-alpha="0.25" max-alpha="0.75" alpha-origin="0.25")", 0.0f, 127},
        {R"(min-alpha="0.25" max-alpha="0.75" alpha-origin="0.25")", 0.25f, 63},
        {R"(min-alpha="0.25" max-alpha="0.75" alpha-origin="0.25")", 0.75f, 191},
        {R"(min-alpha="0.25" max-alpha="0.75" alpha-origin="0.25")", 1.0f, 191},
        // "min-alpha" = "max-alpha": constant.
        {R"(min-alpha="0.6" max-alpha="0.6")", 0.1f, 153}, {R"(min-alpha="0.6" max-alpha="0.6")", 0.9f, 153},
        // All three equal: no distance to divide by; the minimum everywhere, the origin included.
        {R"(min-alpha="0.3" max-alpha="0.3" alpha-origin="0.3")", 0.3f, 76},
        {R"(min-alpha="0.3" max-alpha="0.3" alpha-origin="0.3")", 0.9f, 76},
        // Reverse: the displayed value is 1 - the parameter's.
        {R"(min-alpha="0.2" alpha-origin="0" reverse="1")", 1.0f, 51},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " at " + std::to_string(c.mValue));
        auto bar = Make<JCL::HiddenAndVaryingSoftBar>(std::string("<softbar param=\"7\" ") + c.mAttributes + "/>");
        EXPECT_EQ(AlphaAt(*bar, c.mValue), c.mAlpha);
        EXPECT_EQ(bar->GetBackgroundColour().withAlpha(static_cast<juce::uint8>(255)), kBack) << "only the alpha";
    }
}

TEST_F(HiddenAndVaryingTest, AttributeErrorsInTheirOrder)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    // The order of the checks shows in the rows with several bad values: min alpha is reported
    // before max alpha, max alpha before the origin, and a malformed hidding-color before min
    // alpha. Max alpha may equal min alpha but not lie below it, which is why max-alpha 0 fails
    // against the default minimum of 0.5.
    const SCase cases[] = {
        {R"(min-alpha="1.2")", "(s) WithVaryingColor: Invalid min alpha"},
        {R"(min-alpha="-0.1")", "(s) WithVaryingColor: Invalid min alpha"},
        {R"(min-alpha="0.5" max-alpha="0.3")", "(s) WithVaryingColor: Invalid max alpha"},
        {R"(max-alpha="1.01")", "(s) WithVaryingColor: Invalid max alpha"},
        {R"(alpha-origin="-0.1")", "(s) WithVaryingColor: Invalid alpha origin"},
        {R"(alpha-origin="1.1")", "(s) WithVaryingColor: Invalid alpha origin"},
        {R"(min-alpha="2" max-alpha="0" alpha-origin="5")", "Invalid min alpha"},
        {R"(max-alpha="0" alpha-origin="5")", "Invalid max alpha"},
        {R"(hidding-color="nope" min-alpha="2")", "Attribute color malformed"},
        {R"(alpha-origin="1/0")", "alpha-origin"},
    };
    for (const SCase& c : cases)
        EXPECT_THAT(CreateError<JCL::HiddenAndVaryingISlider>(std::string("<slider param=\"7\" ") + c.mAttributes +
                                                              "/>"),
                    HasSubstr(c.mError))
            << c.mAttributes;
}

TEST_F(HiddenAndVaryingTest, TheOverlayCoversOnlyAtTheExactDefault)
{
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        juce::Colour mOverlay; // transparent: not covered
    };
    // The next float above 0.5. It must already uncover the slider, so the comparison with the
    // default is exact and has no tolerance.
    const float justAbove = std::nextafter(0.5f, 1.0f);
    const SCase cases[] = {
        {"", 0.5f, kGrey},
        {"", justAbove, juce::Colours::transparentBlack},
        {"", 0.25f, juce::Colours::transparentBlack},
        {R"(reverse="1")", 0.5f, kGrey}, // the parameter's own default, whatever the reverse
        {R"(hidding-color="FF00FF00")", 0.5f, kGreen},
        {R"(hidding-color="8000FF00")", 0.5f, juce::Colour(0x8000FF00)},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " at " + std::to_string(c.mValue));
        mShared.mTable.FindParameter(7)->mValue = c.mValue;
        auto slider = Make<JCL::HiddenAndVaryingISlider>(std::string("<slider param=\"7\" ") + c.mAttributes + "/>");
        const juce::Image image = RenderComponent(*slider);
        // Two opposite corners and the middle, so that an overlay that stops short of the edges,
        // or is rounded without being asked to, fails.
        for (const juce::Point<int> at : {juce::Point<int>(0, 0), {10, 50}, {19, 99}})
        {
            const juce::Colour pixel = PixelAt(image, at.x, at.y);
            if (c.mOverlay.isTransparent())
                EXPECT_EQ(pixel.getAlpha(), 0) << at.toString();
            else // a translucent colour is stored premultiplied: a little rounding
            {
                EXPECT_EQ(pixel.getAlpha(), c.mOverlay.getAlpha()) << at.toString();
                EXPECT_NEAR(pixel.getRed(), c.mOverlay.getRed(), 2) << at.toString();
                EXPECT_NEAR(pixel.getGreen(), c.mOverlay.getGreen(), 2) << at.toString();
                EXPECT_NEAR(pixel.getBlue(), c.mOverlay.getBlue(), 2) << at.toString();
            }
        }
    }

    // On the bar, everything it draws is covered.
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto bar = Make<JCL::HiddenAndVaryingSoftBar>(R"(<softbar param="7"/>)");
    const juce::Image covered = RenderComponent(*bar);
    for (int y = 0; y < 100; y += 7)
        EXPECT_EQ(PixelAt(covered, 10, y), kGrey) << y;
    // No ParameterChanged call follows the new value, so the overlay must be decided from the
    // table while painting, not from a state kept since the last change.
    mShared.mTable.FindParameter(7)->mValue = 0.75f;
    EXPECT_NE(PixelAt(RenderComponent(*bar), 10, 90), kGrey);
}

TEST_F(HiddenAndVaryingTest, TheOverlayIsInsetByTheBorderAndRounded)
{
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto slider = Make<JCL::HiddenAndVaryingISlider>(R"(<slider param="7"/>)", 40, 40);
    slider->SetBorder(true);
    slider->SetBorderThickness(0.1f);
    const float border = slider->GetBorderThickness();
    ASSERT_GE(border, 2.0f);
    // Rounded up to the first pixel column that lies wholly inside the border: 2.5 gives 3.
    const int inside = static_cast<int>(std::ceil(border));
    const juce::Image square = RenderComponent(*slider);
    EXPECT_EQ(PixelAt(square, inside - 3, 20).getAlpha(), 0) << "the border is left uncovered";
    EXPECT_EQ(PixelAt(square, inside, 20), kGrey);
    EXPECT_EQ(PixelAt(square, inside, inside), kGrey) << "a plain rectangle: its corner is covered";

    slider->SetCornerSize(0.25f);
    // The radius must be large enough to cut the corner pixel: with 3, the middle of that pixel is
    // 2.5 * 1.414 = 3.54 from the centre of the arc, outside it.
    ASSERT_GT(slider->GetCornerSize(), 3.0f);
    const juce::Image rounded = RenderComponent(*slider);
    EXPECT_LT(PixelAt(rounded, inside, inside).getAlpha(), 255) << "rounded away";
    EXPECT_EQ(PixelAt(rounded, 20, 20), kGrey);
}

TEST_F(HiddenAndVaryingTest, WhatRepaintsAndWhatDoesNotRecompute)
{
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto bar = Make<JCL::HiddenAndVaryingSoftBar>(
        R"(<softbar param="7" min-alpha="0"><multiple_params param="8"/></softbar>)");
    // The component takes ownership of the cached image, so the test does not delete it, and the
    // raw pointer is good as long as the bar lives. JUCE tells the cached image of a full repaint,
    // which is what gets counted.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    bar->setCachedComponentImage(cache);
    int count = cache->mInvalidateAll;
    // Compares with the count seen at the last call and then moves it on, so a result covers just
    // what happened since. Two events between calls would blur into one, hence a check after each.
    const auto repainted = [&] {
        const int now = cache->mInvalidateAll;
        const bool any = now > count;
        count = now;
        return any;
    };

    // The painted parameter repaints, also when neither the value nor the alpha changed.
    bar->ParameterChanged(7);
    EXPECT_TRUE(repainted());
    EXPECT_EQ(bar->GetBackgroundColour().getAlpha(), 0);
    // Parameter 8 belongs to the bar through multiple_params but is not the painted one, so its
    // change leaves the picture alone.
    bar->ParameterChanged(8);
    EXPECT_FALSE(repainted());

    // Press, release and focus changes repaint, so that the overlay follows them.
    const juce::Point<float> at(10.0f, 50.0f);
    bar->mouseDown(Event(*bar, at, at));
    EXPECT_TRUE(repainted());
    bar->mouseUp(Event(*bar, at, at));
    EXPECT_TRUE(repainted());
    EXPECT_EQ(mCalls.mCalls, "b7 e7");
    bar->focusGained(juce::Component::focusChangedDirectly);
    EXPECT_TRUE(repainted());
    bar->focusOfChildComponentChanged(juce::Component::focusChangedDirectly);
    EXPECT_TRUE(repainted());
    bar->focusLost(juce::Component::focusChangedDirectly);
    EXPECT_TRUE(repainted());

    // Painting another parameter keeps the alpha until that parameter changes.
    bar->SetParamIdxToPaint(1); // parameter 8 at 0.2
    EXPECT_EQ(bar->GetBackgroundColour().getAlpha(), 0);
    bar->ParameterChanged(8);
    EXPECT_EQ(bar->GetBackgroundColour().getAlpha(), 153) << "0.3 from the origin over 0.5";
}

TEST_F(HiddenAndVaryingTest, DrawAndMousePathsAllocateNothing)
{
    // At the default value the overlay is drawn as well, so its path is under the counter too.
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto slider = Make<JCL::HiddenAndVaryingISlider>(R"(<slider param="7"/>)");
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(image);
    const juce::Point<float> at(10.0f, 50.0f);
    const juce::MouseEvent event = Event(*slider, at, {10.0f, 40.0f});
    // Counts from here on. The slider, the image, the graphics context and the mouse event are
    // built before, because their own allocations must not show up in the result.
    testsupport::ScopedAllocationCounter counter;
    slider->Draw(graphics);
    std::uint32_t id = 7;
    slider->HandleMouseEvent(JCL::ISlider::kDrag, event, id);
    slider->GetDragSensitivity(event, id);
    slider->ApplyDelta(id, 0.3f, 0.01f);
    EXPECT_EQ(counter.allocations(), 0u);
}

} // namespace HiddenAndVarying_test
} // namespace
