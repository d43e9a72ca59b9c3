// Drags kept between two other parameters: the limit cases as a table (margins, reverse,
// crossed limits, -1, a single bound), limits from creation on and after re-binding, free drags
// of a bound, unlimited resets, errors, the six views (typed) and a property test.
#include "jucecorvanelib/src/widgets/sliders/families/Constrained.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {
namespace Constrained_test {

using namespace slidertest;
using ::testing::HasSubstr;

namespace {

// Parameter 8 bounds from above, 9 from below.
const char* kBoth =
    R"(<multiple_params param="8" title="constrain-upper"/><multiple_params param="9" title="constrain-lower"/>)";

struct ConstrainedTest : FamilyFixture
{
    // Parameter 7 is the constrained one and has index 0 in the slider; the children follow from
    // index 1, which is the index that ReplaceParamId and mUpperParamIndex use below.
    std::unique_ptr<JCL::ConstrainedISlider> Plain(const std::string& inAttributes, const std::string& inChildren)
    {
        return Make<JCL::ConstrainedISlider>("<slider param=\"7\" " + inAttributes + ">" + inChildren + "</slider>");
    }

    // Writes the value straight into the table without notifying anyone. A slider sees it only
    // when created afterwards or when the test calls ParameterChanged.
    void SetValue(std::uint32_t inId, float inValue) { mShared.mTable.FindParameter(inId)->mValue = inValue; }
};

template <typename Slider>
using ConstrainedViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::ConstrainedISlider, JCL::ConstrainedSoftBar, JCL::ConstrainedSoftKnob,
                                  JCL::ConstrainedImageSlider, JCL::ConstrainedTextSlider,
                                  JCL::ConstrainedImageTextSlider>;
TYPED_TEST_SUITE(ConstrainedViews, AllViews);

} // namespace

TYPED_TEST(ConstrainedViews, ADragStopsAtTheLimitsInsideOneEdit)
{
    // Upper parameter 0.2 with margin -0.3, lower parameter 0.5 with margin -0.4: 0.1..0.5.
    auto slider = this->template Make<TypeParam>(
        this->Xml(R"(constrain-upper-margin="-0.3" constrain-lower-margin="-0.4")", kBoth));
    // Dragging up raises the value. The limits follow from 0.2 + 0.3 = 0.5 and 0.5 - 0.4 = 0.1,
    // since a negative margin widens the range. The bounds, as stored values, are crossed here;
    // only the margins uncross them.
    Gesture(*slider, {10.0f, 90.0f}, {{10.0f, 0.0f}});
    EXPECT_NEAR(this->Value(7), 0.5f, 1e-6f);
    // One begin, one value and one end, all for parameter 7: the limit is applied before the value
    // is written, and the bounds themselves are not edited.
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    // Cleared so that the second check sees the calls of the downward drag alone.
    this->mCalls.mCalls.clear();
    Gesture(*slider, {10.0f, 0.0f}, {{10.0f, 100.0f}});
    EXPECT_NEAR(this->Value(7), 0.1f, 1e-6f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    EXPECT_FALSE(slider->GetTooltipText().empty());
}

TEST_F(ConstrainedTest, TheLimitCases)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mChildren;
        // Both values are set in each case, even when the slider has only one bound. The 0.9 in
        // the second case would lift the result if the unused parameter 9 were read.
        float mUpper; // parameter 8
        float mLower; // parameter 9
        float mStart;
        float mDelta;
        float mExpected;
    };
    const char* upperOnly = R"(<multiple_params param="8" title="constrain-upper"/>)";
    const char* lowerOnly = R"(<multiple_params param="9" title="constrain-lower"/>)";
    const char* margins = R"(constrain-upper-margin="0.05" constrain-lower-margin="0.05")";
    // The upper margin is subtracted and the lower one added: 0.8 - 0.05 = 0.75 and 0.2 + 0.05 =
    // 0.25. When limits cross, the lower one wins, so 0.3 against 0.6 gives 0.6. Limits are not
    // clipped to 0..1: 0.8 + 0.5 = 1.3 stops a drag to 1.4. In the last case both limits are -1
    // (0.5 - 1.5 and 0 - 1), so the result would be -1 and the plain 0.5 + 0.1 is returned
    // instead.
    const SCase cases[] = {
        {"", upperOnly, 0.6f, 0.0f, 0.5f, 0.5f, 0.6f},
        {"", upperOnly, 0.6f, 0.9f, 0.5f, -0.7f, 0.0f}, // no lower bound: the lower limit stays 0
        {"", lowerOnly, 0.0f, 0.3f, 0.5f, -0.5f, 0.3f},
        {"", lowerOnly, 0.0f, 0.3f, 0.5f, 0.7f, 1.0f}, // and the upper limit 1
        {margins, kBoth, 0.8f, 0.2f, 0.5f, 0.4f, 0.75f},
        {margins, kBoth, 0.8f, 0.2f, 0.5f, -0.4f, 0.25f},
        {margins, kBoth, 0.8f, 0.2f, 0.5f, 0.1f, 0.6f},
        // Reverse: limits are positions; (1 - 0.8) - 0.05 and (1 - 0.2) + 0.05 cross: the lower.
        {R"(reverse="1" constrain-upper-margin="0.05" constrain-lower-margin="0.05")", kBoth, 0.8f, 0.2f, 0.5f,
         0.1f, 0.85f},
        {"", kBoth, 0.3f, 0.6f, 0.5f, 0.0f, 0.6f},                                  // crossed values
        {R"(constrain-upper-margin="0.2")", kBoth, 0.1f, 0.0f, 0.5f, 0.0f, 0.0f}, // -0.1 below 0: crossed
        {R"(constrain-upper-margin="0.2" constrain-lower-margin="-0.5")", kBoth, 0.1f, 0.0f, 0.5f, 0.0f, -0.1f},
        {R"(constrain-upper-margin="-0.5")", kBoth, 0.8f, 0.0f, 0.5f, 0.9f, 1.3f},  // outward margin
        // A limited result of exactly -1 is "no limit".
        {R"(constrain-upper-margin="1.5" constrain-lower-margin="-1")", kBoth, 0.5f, 0.0f, 0.5f, 0.1f, 0.6f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " " + c.mChildren + " start " + std::to_string(c.mStart) +
                     " delta " + std::to_string(c.mDelta));
        // The bounds must be set before the slider is created, because it takes its limits at
        // creation and is not notified here.
        SetValue(8, c.mUpper);
        SetValue(9, c.mLower);
        auto slider = Plain(c.mAttributes, c.mChildren);
        EXPECT_NEAR(slider->ApplyDelta(7, c.mStart, c.mDelta), c.mExpected, 1e-6f);
    }
}

TEST_F(ConstrainedTest, LimitsHoldFromCreationAndFollowTheirBounds)
{
    SetValue(8, 0.6f);
    SetValue(9, 0.3f);
    auto slider = Plain("", kBoth);
    EXPECT_FLOAT_EQ(slider->mUpperLimit, 0.6f) << "before any change is notified";
    EXPECT_FLOAT_EQ(slider->mLowerLimit, 0.3f);
    SetValue(8, 0.4f);
    // SetValue alone leaves the cached limit at 0.6; this call makes the slider read the bound
    // again.
    slider->ParameterChanged(8);
    EXPECT_FLOAT_EQ(slider->mUpperLimit, 0.4f);
    // A change of a bound leaves the value where it is.
    SetValue(7, 0.55f);
    // 0.55 lies above the limit of 0.4 and still stays, as limits act on drags and not on values
    // already set.
    slider->ParameterChanged(8);
    EXPECT_FLOAT_EQ(Value(7), 0.55f);
    // Re-bound to another parameter: that one's value at once.
    SetValue(10, 0.9f);
    // Index 1 is the first multiple_params child, the upper bound. No ParameterChanged follows, so
    // the limit must be refreshed by the re-binding itself.
    slider->ReplaceParamId(1, 10);
    EXPECT_FLOAT_EQ(slider->mUpperLimit, 0.9f);
    SetValue(8, 0.1f);
    slider->ParameterChanged(8);
    EXPECT_FLOAT_EQ(slider->mUpperLimit, 0.9f) << "the old bound no longer counts";
}

TEST_F(ConstrainedTest, ABoundDragsFreelyAndResetsAreNotLimited)
{
    SetValue(8, 0.3f);
    SetValue(9, 0.2f);
    auto slider = Plain("", kBoth);
    // Only parameter 7 is limited. The upper bound moves from 0.3 to 0.8 and the lower from 0.2 to
    // 0.1, both outside the range they set for the slider.
    EXPECT_NEAR(slider->ApplyDelta(8, 0.3f, 0.5f), 0.8f, 1e-6f);
    EXPECT_NEAR(slider->ApplyDelta(9, 0.2f, -0.1f), 0.1f, 1e-6f);
    // The double-click reset goes to the default 0.5, above the upper limit.
    slider->mouseDoubleClick(Event(*slider, {5, 5}, {5, 5}, kLeft, 2));
    EXPECT_FLOAT_EQ(Value(7), 0.5f);
    // The first drag event brings it inside.
    Gesture(*slider, {10.0f, 50.0f}, {{10.0f, 49.0f}});
    // A move of one pixel upward would raise the value from 0.5, but the result is limited as a
    // whole and drops to 0.3.
    EXPECT_NEAR(Value(7), 0.3f, 1e-6f);
}

TEST_F(ConstrainedTest, TitlesAndErrors)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mChildren;
        std::string mError; // empty: created
    };
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so it reaches the margin
    // check as a valid expression with an unusable result.
    mShared.mShared.mConstants["HUGE"] = 1e39;
    // Titles must match exactly, including case and trailing spaces; a near miss counts as no
    // bound at all. One bound is enough. With both margins too big, the upper one is reported.
    const SCase cases[] = {
        {"", "", "(s) WithParamConstrainer requires at least a multiple-param with title \"constrain-upper\" or "
                 "\"constrain-lower\""},
        {"", R"(<multiple_params param="8" title="Constrain-upper"/>)", "requires at least"},
        {"", R"(<multiple_params param="8" title="constrain-upper "/>)", "requires at least"},
        {"", R"(<multiple_params param="8" title="constrain-lower"/>)", ""},
        {R"(constrain-upper-margin="HUGE")", kBoth, "attribute constrain-upper-margin too big"},
        {R"(constrain-upper-margin="HUGE" constrain-lower-margin="HUGE")", kBoth,
         "attribute constrain-upper-margin too big"},
        {R"(constrain-lower-margin="1/0")", kBoth, "attribute constrain-lower-margin too big"},
        {R"(predefined-style="none")", kBoth, "Style none not existing"},
    };
    for (const SCase& c : cases)
    {
        const std::string error =
            CreateError<JCL::ConstrainedISlider>(std::string("<slider param=\"7\" ") + c.mAttributes + ">" +
                                                 c.mChildren + "</slider>");
        if (c.mError.empty())
            EXPECT_EQ(error, "no error") << c.mChildren;
        else
            EXPECT_THAT(error, HasSubstr(c.mError)) << c.mAttributes << c.mChildren;
    }
    // A title given twice: the first counts.
    SetValue(8, 0.6f);
    // The second candidate has a different value, so the limit shows which child was taken: 0.6
    // from the first, not 0.2.
    SetValue(10, 0.2f);
    auto twice = Plain("", R"(<multiple_params param="8" title="constrain-upper"/>)"
                           R"(<multiple_params param="10" title="constrain-upper"/>)");
    EXPECT_EQ(twice->mUpperParamIndex, 1);
    EXPECT_FLOAT_EQ(twice->mUpperLimit, 0.6f);
}

TEST_F(ConstrainedTest, RandomUncrossedLimitsHoldEveryDrag)
{
    // A fixed seed repeats the same sequence from run to run, so a failing round number can be
    // reproduced.
    std::mt19937 random(1234u);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int round = 0; round < 100; ++round)
    {
        float lower = unit(random);
        float upper = unit(random);
        // Crossed limits would make the lower one win and break the upper check below, so the pair
        // is put in order first.
        if (lower > upper)
            std::swap(lower, upper);
        SetValue(8, upper);
        SetValue(9, lower);
        // The start lies between the limits, so the drags begin from a permitted value.
        SetValue(7, lower + (upper - lower) * unit(random));
        auto slider = Plain("", kBoth);
        const juce::Point<float> down(10.0f, 50.0f);
        slider->mouseDown(Event(*slider, down, down));
        for (int step = 0; step < 10; ++step)
        {
            // The pointer lands between y = -150 and y = 250, up to 200 pixels either side of the
            // press, far enough to push against both limits. All ten steps share one press and one
            // release.
            const juce::Point<float> now(10.0f, 50.0f - 400.0f * (unit(random) - 0.5f));
            slider->mouseDrag(Event(*slider, down, now));
            ASSERT_GE(Value(7), lower - 1e-6f) << round;
            ASSERT_LE(Value(7), upper + 1e-6f) << round;
        }
        slider->mouseUp(Event(*slider, down, down));
        // The bound itself drags over the whole travel.
        EXPECT_FLOAT_EQ(slider->ApplyDelta(8, upper, 2.0f), upper + 2.0f);
    }
    // ApplyDelta only computes a result. Over all rounds, no edit of parameter 8 may have been
    // ended.
    EXPECT_EQ(mCalls.mCalls.find("e8"), std::string::npos);
}

} // namespace Constrained_test
} // namespace
