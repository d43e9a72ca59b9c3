/*
 * Checks a clock that turns a phase between 0 and 1 into a hand with a fading trail. The harness
 * writes phases into an in-memory table the clock is bound to, the clock stores an angle for each
 * write, and a recording graphics context lists the fills made when it is drawn. The tests compare
 * the stored angles, newest first, and the order, colours and bounds of the fills.
 */
#include "jucecorvanelib/src/widgets/controls/LiveClock.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
namespace LiveClock_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::FillRecordingContext;
using testsupport::gui::MinimalShared;

constexpr std::uint32_t kPhase = 3;
constexpr float kTwoPi = 6.283185307179586f;

struct Clock
{
    explicit Clock(int inWidth = 100, int inHeight = 100)
    {
        shared.AddParameter(kPhase, "Phase");
        clock = std::make_unique<LiveClock>("Clock", &shared.mTable, kPhase);
        clock->setBounds(0, 0, inWidth, inHeight);
        clock->setVisible(true);
        clock->SetBackgroundColour(juce::Colours::black);
        clock->SetForegroundColour(juce::Colours::orange);
    }

    void Phase(float inValue) { shared.mTable.SetValueFromOutside(kPhase, inValue); }

    std::vector<FillRecordingContext::SFill> Fills()
    {
        // Larger than the clocks drawn here, so the edge of the image does not cut into a fill.
        juce::Image image(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        FillRecordingContext context(image);
        juce::Graphics graphics(context);
        clock->Draw(graphics);
        return context.mFills;
    }

    // Declared before the clock so that the table outlives the clock that was given its address.
    MinimalShared shared;
    std::unique_ptr<LiveClock> clock;
};

TEST(LiveClock, KeepsTheSixteenNewestAnglesContinuousAcrossAWrap)
{
    Clock c;
    c.Phase(0.9f);
    c.Phase(0.1f);
    ASSERT_EQ(c.clock->GetAngles().size(), 2u);
    EXPECT_NEAR(c.clock->GetAngles()[0], 0.1f * kTwoPi, 1e-5f);
    // After a forward wrap the older angle drops by a full turn: 0.9 becomes -0.1 of a turn, so
    // the trail to 0.1 spans 0.2 of a turn and not 0.8 the other way.
    EXPECT_NEAR(c.clock->GetAngles()[1], 0.9f * kTwoPi - kTwoPi, 1e-5f);

    Clock backwards;
    backwards.Phase(0.1f);
    backwards.Phase(0.95f); // backwards through 0: not unwrapped
    EXPECT_NEAR(backwards.clock->GetAngles()[1], 0.1f * kTwoPi, 1e-5f);

    Clock many;
    for (int i = 0; i < 20; ++i)
        many.Phase(0.01f * i);
    ASSERT_EQ(many.clock->GetAngles().size(), 16u);
    // Of the writes 0.00 to 0.19 the four oldest fall out, which leaves 0.04 at the back.
    EXPECT_NEAR(many.clock->GetAngles().front(), 0.19f * kTwoPi, 1e-5f);
    EXPECT_NEAR(many.clock->GetAngles().back(), 0.04f * kTwoPi, 1e-5f);
}

TEST(LiveClock, DrawsTheLineTheTrailAndTheHand)
{
    // Paths filled after the background: the reference line, the wedges oldest first, the hand.
    for (int changes : {0, 1, 2, 20})
    {
        Clock c;
        for (int i = 0; i < changes; ++i)
            c.Phase(0.02f * i);
        const auto fills = c.Fills();
        // A wedge joins two neighbouring angles, so 20 changes leave 16 angles, 15 wedges and 17
        // fills in all. Without an angle there is no hand either.
        const std::size_t angles = std::min<std::size_t>(static_cast<std::size_t>(changes), 16);
        const std::size_t wedges = angles > 1 ? angles - 1 : 0;
        ASSERT_EQ(fills.size(), 1 + wedges + (angles > 0 ? 1 : 0)) << changes << " changes";
        EXPECT_EQ(fills[0].mColour, juce::Colours::black.darker(0.4f));
        // Opacity rises towards the newest wedge, from 1/16 to 15/16 when the trail is full.
        for (std::size_t i = 1; i <= wedges; ++i)
            EXPECT_EQ(fills[i].mColour,
                      juce::Colours::orange.withMultipliedAlpha(static_cast<float>(i) / static_cast<float>(angles)))
                << "wedge " << i;
        if (angles > 0)
        {
            EXPECT_EQ(fills.back().mColour, juce::Colours::orange);
        }
    }
}

TEST(LiveClock, TheHandPointsUpAtZeroAndRightAtAQuarterStretchedWithTheComponent)
{
    struct SCase
    {
        float mPhase;
        int mWidth, mHeight;
        juce::Point<float> mTip;
    };
    // Length: half the width less 0.1 W across, half the height less 0.1 W down.
    const SCase cases[] = {{0.0f, 100, 100, {50, 10}}, {0.25f, 100, 100, {90, 50}}, {0.25f, 100, 60, {90, 30}},
                           {0.5f, 100, 60, {50, 50}}};
    for (const SCase& s : cases)
    {
        Clock c(s.mWidth, s.mHeight);
        c.Phase(s.mPhase);
        // The hand is filled last, so the last record is its stroke.
        const juce::Rectangle<float> hand = c.Fills().back().mBounds;
        // The stroke's box reaches 0.11 W / 2 around the segment from the centre to the tip.
        const juce::Point<float> centre(s.mWidth / 2.0f, s.mHeight / 2.0f);
        const float half = 0.11f * s.mWidth / 2.0f;
        // Made from two opposite corners, so an upright or level hand gives a rectangle with one
        // side of 0.
        const juce::Rectangle<float> segment = juce::Rectangle<float>(centre, s.mTip);
        EXPECT_NEAR(hand.getCentreX(), segment.getCentreX(), 0.05f) << s.mPhase;
        EXPECT_NEAR(hand.getCentreY(), segment.getCentreY(), 0.05f) << s.mPhase;
        // Only the side of zero length grows by the stroke's width; the ends of the hand are
        // flush. Phase 0.5 at 100 x 60 gives a box 11 wide and 20 high.
        EXPECT_NEAR(hand.getWidth(), segment.getWidth() + (segment.getWidth() > 0.5f ? 0.0f : 2.0f * half), 0.1f);
        EXPECT_NEAR(hand.getHeight(), segment.getHeight() + (segment.getHeight() > 0.5f ? 0.0f : 2.0f * half), 0.1f);
    }
}

} // namespace

} // namespace LiveClock_test
} // namespace
