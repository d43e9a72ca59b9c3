/*
 * Checks how a cable is drawn and how its jacks count plugs and show their ring. Painting is
 * tested by sending a component through a recording graphics context and comparing the colours and
 * bounds of its fills, while repaint areas are captured by a recording cached image on the parent.
 * CableStyle gets its points from UpdatePath, which also sets the component's bounds and the path
 * that HasMoved later measures drift against. Level supplies those points from a real Cable at
 * rest.
 */
#include "jucecorvanelib/src/widgets/controls/Cable.h"
#include "jucecorvanelib/src/widgets/controls/CableJacks.h"
#include "jucecorvanelib/src/widgets/controls/CableStyle.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace CableStyle_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::FillRecordingContext;
using testsupport::gui::RecordingCachedImage;

// A level straight cable of 40 points spaced 10 px from (inX, inY).
std::vector<CablePoint> Level(double inX, double inY)
{
    // The points are copied into the return value, so they outlive both the temporary Cable and
    // the local Physics.
    Physics physics;
    return Cable("c", physics, inX, inY, inX + 390.0, inY).GetPoints();
}

std::vector<FillRecordingContext::SFill> Fills(juce::Component& inComponent)
{
    juce::Image image(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    FillRecordingContext context(image);
    juce::Graphics graphics(context);
    // Passing true makes JUCE ignore the component's own alpha, so the recorded colours are those
    // the paint code chose. Fills come back in drawing order.
    inComponent.paintEntireComponent(graphics, true);
    return context.mFills;
}

TEST(CableStyle, ShadesRunFromTheDarkRimToTheLightCore)
{
    CableStyle style("s", 5, 40);
    style.SetColour(juce::Colours::black);
    // Scaling brightness or saturation leaves black unchanged, so both ends of the ramp and
    // everything between them are black.
    for (const juce::Colour& shade : style.GetShades())
        EXPECT_EQ(shade, juce::Colours::black);

    style.SetColour(juce::Colours::white);
    // Doubling the brightness of white is clamped and its saturation is already 0, so the light
    // end stays white while the dark end is halved.
    EXPECT_EQ(style.GetShades()[0], juce::Colours::white.withMultipliedBrightness(0.5f));
    EXPECT_EQ(style.GetShades()[255], juce::Colours::white);

    const juce::Colour base(0xFF3060C0);
    style.SetColour(base);
    const juce::Colour light = base.withMultipliedBrightness(2.0f).withMultipliedSaturation(0.5f);
    const juce::Colour dark = base.withMultipliedBrightness(0.5f);
    EXPECT_EQ(style.GetShades()[0], dark);
    EXPECT_EQ(style.GetShades()[255], light);
    // Entry 128: light − trunc((light − dark) · 127/255) per channel.
    const auto mid = [](int inLight, int inDark) { return inLight - static_cast<int>((inLight - inDark) * (127.0f / 255.0f)); };
    // Truncation applies to the amount taken off the light end: for a difference of 100 between
    // light and dark, 49.8 becomes 49 and the entry is light − 49.
    EXPECT_EQ(style.GetShades()[128].getGreen(), mid(light.getGreen(), dark.getGreen()));
    EXPECT_EQ(style.GetHighlightColour(), CableStyle::MixColour(base, juce::Colours::white, 128));
    // The mix keeps the first colour's alpha. An amount of 255 gives the second colour's channels
    // in full, and 128 gives 0x80 between black and white.
    EXPECT_EQ(CableStyle::MixColour(juce::Colour(0x80102030), juce::Colours::white, 255), juce::Colour(0x80FFFFFF));
    EXPECT_EQ(CableStyle::MixColour(juce::Colour(0xFF000000), juce::Colours::white, 128), juce::Colour(0xFF808080));
}

TEST(CableStyle, TheTubeHasOneStrokePerPixelOfHalfItsThickness)
{
    struct SStroke
    {
        int mShade;
        float mWidth;
        float mAlpha;
    };
    struct SCase
    {
        int mThickness;
        std::vector<SStroke> mStrokes;
    };
    // Stroke k has width T/1.5 − k and shade 512 k/(T − 2), truncated and capped at 255. For T = 5
    // the shades are 0, 170 and 341, the last capped. The outermost stroke is half transparent and
    // those above it are opaque, so the rim is softer than the core.
    const SCase cases[] = {
        {0, {}},
        {1, {{0, 1.0f / 1.5f, 0.5f}}},
        {2, {{255, 2.0f / 1.5f, 0.5f}}}, // 512 k / (T − 2) would be 0 / 0
        {3, {{0, 2.0f, 0.5f}, {255, 1.0f, 1.0f}}},
        {5, {{0, 5.0f / 1.5f, 0.5f}, {170, 5.0f / 1.5f - 1.0f, 1.0f}, {255, 5.0f / 1.5f - 2.0f, 1.0f}}},
    };
    for (const SCase& c : cases)
    {
        CableStyle style("s", 5, 40);
        style.setBounds(0, 0, 200, 200);
        style.setVisible(true);
        style.SetWidth(c.mThickness);
        const std::vector<CablePoint> points = Level(50.0, 100.0);
        // Horizontal from x 50: a stroke's height is its width.
        style.SetColour(juce::Colour(0xFF2080E0));
        style.UpdatePath(points);
        const auto fills = Fills(style);
        // Must stop the test on a mismatch, because the loop below indexes the expected strokes by
        // the number of recorded fills.
        ASSERT_EQ(fills.size(), c.mStrokes.size()) << "thickness " << c.mThickness;
        for (std::size_t k = 0; k < fills.size(); ++k)
        {
            const SStroke& stroke = c.mStrokes[k];
            EXPECT_EQ(fills[k].mColour, style.GetShades()[static_cast<std::size_t>(stroke.mShade)].withAlpha(stroke.mAlpha))
                << "thickness " << c.mThickness << ", stroke " << k;
            EXPECT_NEAR(fills[k].mBounds.getHeight(), stroke.mWidth, 0.01f) << "thickness " << c.mThickness << ", stroke " << k;
        }
    }
}

TEST(CableStyle, RedrawsOnceTheRoundedDriftPassesTen)
{
    struct SCase
    {
        const char* mWhat;
        int mPoints;
        double mDx, mDy;
        bool mMoved;
    };
    // The drift is summed over the points and has to exceed 10. A point 4 px off counts 2, so five
    // of them reach 10 and do not trigger, while six reach 12. In the last case 0 + 0.49 and 50 −
    // 0.49 still round to 0 and 50, so nothing adds up.
    const SCase cases[] = {
        {"ten points one pixel off", 10, 1.0, 0.0, false},
        {"eleven points one pixel off", 11, 1.0, 0.0, true},
        {"five points four pixels off (2 each)", 5, 0.0, 4.0, false},
        {"six points four pixels off", 6, -4.0, 0.0, true},
        {"all points rounding to their place", 40, 0.49, -0.49, false},
    };
    for (const SCase& c : cases)
    {
        CableStyle style("s", 5, 40);
        std::vector<CablePoint> points = Level(0.0, 50.0);
        // Sets the drawn positions from which HasMoved measures; the points are then shifted
        // without another UpdatePath.
        style.UpdatePath(points);
        for (int i = 0; i < c.mPoints; ++i)
        {
            points[static_cast<std::size_t>(i)].mX += c.mDx;
            points[static_cast<std::size_t>(i)].mY += c.mDy;
        }
        EXPECT_EQ(style.HasMoved(points), c.mMoved) << c.mWhat;
    }
}

TEST(CableStyle, RepaintsWhereThePathWasAndIsAndFollowsItIntoNegativeCoordinates)
{
    juce::Component parent;
    parent.setBounds(0, 0, 600, 400);
    parent.setVisible(true);
    // The parent takes ownership of the cached image and deletes it, so the raw pointer is valid
    // for as long as the parent lives.
    auto* recorder = new RecordingCachedImage();
    parent.setCachedComponentImage(recorder);
    CableStyle style("s", 5, 40);
    parent.addAndMakeVisible(style);

    std::vector<CablePoint> points = Level(20.0, 50.0);
    points[20].mY = 70.0;
    style.UpdatePath(points);
    // The points span x 20 to 410 and y 50 to 70; a margin of 10 on each side gives a width of 390
    // + 20 and a height of 20 + 20.
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(10, 40, 410, 40));
    // Drops the repaints caused by the first path and the new bounds, so that exactly one area is
    // left to check.
    recorder->mAreas.clear();
    points[10].mY = 56.0; // the extremes stay: so do the bounds
    style.UpdatePath(points);
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(10, 40, 410, 40));
    ASSERT_EQ(recorder->mAreas.size(), 1u);
    // The segments' boxes grown by the thickness 5, not the 10 px margin of the bounds.
    EXPECT_EQ(recorder->mAreas[0], juce::Rectangle<int>(15, 45, 400, 30));

    // Rounding is trunc(x + 0.5): −100 draws at −99.
    style.UpdatePath(Level(-100.0, -30.0));
    // The left end draws at −99 and the right end, 290, stays, so the width is 389 plus two
    // margins. The path is relative to the component and so begins at the margin, (10, 10), even
    // though the bounds are negative.
    EXPECT_EQ(style.getBounds(), juce::Rectangle<int>(-109, -39, 409, 20));
    EXPECT_EQ(style.GetPath().getBounds(), juce::Rectangle<float>(10.0f, 10.0f, 389.0f, 0.0f));

    style.setVisible(false);
    // Hiding a component repaints its parent, so the list is cleared after setVisible and not
    // before.
    recorder->mAreas.clear();
    style.UpdatePath(Level(-100.0, -28.0));
    EXPECT_TRUE(recorder->mAreas.empty());
}

TEST(CableStyle, TakesNoMouseAndKnowsNearnessToASegment)
{
    CableStyle style("s", 5, 40);
    style.setBounds(0, 0, 50, 50);
    // The point lies inside the bounds, so it is hitTest that lets the mouse through to whatever
    // is behind the cable.
    EXPECT_FALSE(style.hitTest(10, 10));
    struct SCase
    {
        int px, py, x1, y1, x2, y2;
        bool mNear;
    };
    // The tolerance is 3 px across the segment and 4 px past its ends. On the diagonal the
    // distance is taken along x: (54, 50) is 4 px off and fails, although its perpendicular
    // distance is just 2.8.
    const SCase cases[] = {
        {3, 3, 0, 0, 0, 0, true},      {4, 0, 0, 0, 0, 0, false},     // a point
        {50, 3, 0, 0, 100, 0, true},   {50, 4, 0, 0, 100, 0, false},  // wide
        {-4, 0, 0, 0, 100, 0, true},   {-5, 0, 0, 0, 100, 0, false},
        {52, 50, 0, 0, 100, 100, true}, {54, 50, 0, 0, 100, 100, false}, // square: measured across x
        {3, 50, 0, 0, 0, 100, true},   {0, 105, 0, 0, 0, 100, false}, // tall
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CableStyle::IsNearSegment(c.px, c.py, c.x1, c.y1, c.x2, c.y2), c.mNear)
            << c.px << "," << c.py << " to " << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
}

TEST(CableJacks, StackableJacksCountTheirCables)
{
    StackableCableOutput output("Out", "A", 4);
    for (int count = 0; count < 4; ++count)
    {
        EXPECT_TRUE(output.CanAddCable()) << count;
        // AddCable returns the number of cables before the new one, which serves as a zero-based
        // index.
        EXPECT_EQ(output.AddCable(), count);
    }
    EXPECT_FALSE(output.CanAddCable());
    EXPECT_EQ(output.GetNbCables(), 4);
    for (int i = 0; i < 5; ++i)
        output.RemoveCable();
    EXPECT_EQ(output.GetNbCables(), 0); // an unplug too many stays at 0

    // Unlike the output, the input takes a single cable. IsStackFlagClear is true while that cable
    // is plugged in and false when the jack is empty.
    StackableCableInput input("In", 1, 2);
    EXPECT_TRUE(input.CanAddCable());
    EXPECT_FALSE(input.IsStackFlagClear());
    EXPECT_EQ(input.GetNbCables(), 0);
    input.AddCable();
    EXPECT_FALSE(input.CanAddCable());
    EXPECT_TRUE(input.IsStackFlagClear());
    EXPECT_EQ(input.GetNbCables(), 1);
    input.RemoveCable();
    EXPECT_TRUE(input.CanAddCable());
    EXPECT_FALSE(input.IsStackFlagClear());
}

TEST(CableJacks, TheRingIsACircleInTheJacksHue)
{
    struct SCase
    {
        bool mOutput;
        bool mHighlighted;
        float mHue;
        float mLineWidth;
    };
    const SCase cases[] = {{false, false, 0.0f, 1.6f}, {false, true, 0.0f, 2.4f}, {true, false, 0.36f, 1.6f}};
    for (const SCase& c : cases)
    {
        StackableCableInput input("In", 1, 2);
        StackableCableOutput output("Out", "A", 1);
        // The two jacks have different types, so one branch is cast to give the conditional a
        // common base. Both results are references, so the jack being painted is the one whose
        // ring is changed below.
        DeclarativeUI::SmartComponent& jack = c.mOutput ? static_cast<DeclarativeUI::SmartComponent&>(output) : input;
        SJackRing& ring = c.mOutput ? output.mRing : input.mRing;
        jack.setBounds(0, 0, 30, 20);
        jack.setVisible(true);
        // A ring is hidden until mShown is set, and the jack paints nothing else, so every fill
        // recorded afterwards belongs to the ring.
        EXPECT_TRUE(Fills(jack).empty());
        ring.mShown = true;
        ring.mHighlighted = c.mHighlighted;
        const auto fills = Fills(jack);
        ASSERT_EQ(fills.size(), 1u);
        juce::Colour colour = juce::Colour::fromHSV(c.mHue, 1.0f, 1.0f, 0.6f);
        // Highlighting shifts the colour 40 percent towards white and widens the line from 1.6 to
        // 2.4.
        if (c.mHighlighted)
            colour = colour.interpolatedWith(juce::Colours::white, 0.4f);
        EXPECT_EQ(fills[0].mColour, colour);
        // Radius 20/3 around (15, 10), grown by half the line on each side.
        const float outer = 20.0f / 3.0f + c.mLineWidth / 2.0f;
        // For the normal line the outer radius is 6.67 + 0.8 = 7.47, which puts the left edge near
        // 7.53. The width check allows twice the error because both edges contribute to it.
        EXPECT_NEAR(fills[0].mBounds.getX(), 15.0f - outer, 0.05f);
        EXPECT_NEAR(fills[0].mBounds.getY(), 10.0f - outer, 0.05f);
        EXPECT_NEAR(fills[0].mBounds.getWidth(), 2.0f * outer, 0.1f);
    }
}

} // namespace

} // namespace CableStyle_test
} // namespace
