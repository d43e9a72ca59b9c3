// Magnetic zones: reading and sorting the zones with their errors, the zone of a value, drag
// steps (also from the mouse and the wheel, on every view), zone tooltips, and a property test
// over random zones and drags.
#include "jucecorvanelib/src/widgets/sliders/families/Magnetic.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

namespace {
namespace Magnetic_test {

using namespace slidertest;
using ::testing::HasSubstr;

namespace {

struct MagneticTest : FamilyFixture
{
    // A plain slider with the zones given as "zone" children.
    std::unique_ptr<JCL::MagneticISlider> WithZones(const std::string& inZones, const std::string& inAttributes = "")
    {
        return Make<JCL::MagneticISlider>("<slider param=\"7\" " + inAttributes + ">" + inZones + "</slider>");
    }

    std::string ZoneError(const std::string& inZones)
    {
        return CreateError<JCL::MagneticISlider>("<slider param=\"7\">" + inZones + "</slider>");
    }
};

template <typename Slider>
using MagneticViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::MagneticISlider, JCL::MagneticSoftBar, JCL::MagneticSoftKnob,
                                  JCL::MagneticImageSlider, JCL::MagneticTextSlider, JCL::MagneticImageTextSlider>;
TYPED_TEST_SUITE(MagneticViews, AllViews);

const char* kDetent = R"(<zone from="0.45" to="0.55" val="0.5" tooltip="level {zval}"/>)";

} // namespace

TYPED_TEST(MagneticViews, AMouseDragPassesThroughTheZonesInOneEdit)
{
    this->mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto slider = this->template Make<TypeParam>(this->Xml(
        R"(show-standard-tooltip="1")", R"(<zone from="0.45" to="0.55" val="0.5" tooltip="at {nval}"/>)"));
    // 10 pixels up: position 0.54, still in the detent.
    Gesture(*slider, {10.0f, 50.0f}, {{10.0f, 40.0f}});
    EXPECT_FLOAT_EQ(this->Value(7), 0.5f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    // 25 pixels up: position 0.6, the value follows.
    this->mCalls.mCalls.clear();
    Gesture(*slider, {10.0f, 50.0f}, {{10.0f, 40.0f}, {10.0f, 25.0f}});
    EXPECT_NEAR(this->Value(7), 0.6f, 1e-5f);
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
    // The standard text never comes in front, whatever "show-standard-tooltip" says; 0.6 is in
    // no zone, so the nearest zone's tooltip applies.
    EXPECT_EQ(slider->GetTooltipText(), "Gain: at 0.600");
}

TEST_F(MagneticTest, TheWorkedExample)
{
    auto slider = WithZones(kDetent);
    struct SCase
    {
        float mDelta;
        float mExpected;
    };
    const SCase cases[] = {{0.0f, 0.5f}, {-0.05f, 0.5f}, {0.049f, 0.5f}, {0.1f, 0.6f}, {-0.06f, 0.44f}};
    for (const SCase& c : cases)
        EXPECT_NEAR(slider->ApplyDelta(7, 0.5f, c.mDelta), c.mExpected, 1e-6f) << c.mDelta;
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    EXPECT_EQ(slider->GetTooltipText(), "Gain: level 1.00");
}

TEST_F(MagneticTest, WithoutZonesItIsAPlainSlider)
{
    auto slider = WithZones("", R"(show-standard-tooltip="1")");
    EXPECT_FLOAT_EQ(slider->ApplyDelta(7, 0.3f, 0.25f), 0.55f);
    EXPECT_EQ(slider->FindZoneOfValue(0.3f), nullptr);
    EXPECT_EQ(slider->GetTooltipText(), "Gain: 0.250 ");
}

TEST_F(MagneticTest, ZoneOfAValue)
{
    // Given out of order; sorted by from, then to. A: 0.1..0.2 -> 0.1..0.3, B: 0.5..0.6 at 0.5,
    // C: the punctual 0.8 at 0.9, D overlaps A's values from 0.25 and comes after it.
    auto slider = WithZones(R"(<zone from="0.8" to="0.8" val="0.9"/>)"
                            R"(<zone from="0.5" to="0.6" val="0.5"/>)"
                            R"(<zone from="0.1" to="0.25" val-from="0.25" val-to="0.4"/>)"
                            R"(<zone from="0.1" to="0.2" val-from="0.1" val-to="0.3"/>)");
    ASSERT_EQ(slider->mZones.size(), 4u);
    EXPECT_FLOAT_EQ(slider->mZones[0].to, 0.2f);
    EXPECT_FLOAT_EQ(slider->mZones[1].to, 0.25f);
    EXPECT_FLOAT_EQ(slider->mZones[3].from, 0.8f);
    struct SCase
    {
        float mValue;
        int mZone;
    };
    const SCase cases[] = {
        {0.1f, 0}, {0.28f, 0},  // covered (the first zone wins an overlap)
        {0.3f, 1},              // A's end is not covered; the overlapping zone covers it
        {0.47f, 2},             // gap 0.4..0.5: nearer to B
        {0.42f, 1},             // nearer to the second zone's end
        {0.0f, 0}, {-5.0f, 0},  // below all zones: the first
        {0.95f, 3}, {7.0f, 3},  // above all: the last
        {0.9f, 3}, {0.75f, 3}, {0.6f, 2},
    };
    for (const SCase& c : cases)
    {
        const auto* zone = slider->FindZoneOfValue(c.mValue);
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(zone - slider->mZones.data(), c.mZone) << c.mValue;
    }
}

TEST_F(MagneticTest, ATieInAGapGoesToTheLowerZone)
{
    auto slider = WithZones(R"(<zone from="0.1" to="0.2" val="0.25"/><zone from="0.6" to="0.7" val="0.75"/>)");
    EXPECT_EQ(slider->FindZoneOfValue(0.5f), &slider->mZones[0]);
    EXPECT_EQ(slider->FindZoneOfValue(0.51f), &slider->mZones[1]);
    // The drag starts from the zone's middle, not from the value.
    EXPECT_NEAR(slider->ApplyDelta(7, 0.5f, 0.0f), 0.25f, 1e-6f);
    EXPECT_NEAR(slider->ApplyDelta(7, 0.5f, 0.02f), 0.25f, 1e-6f);
    EXPECT_NEAR(slider->ApplyDelta(7, 0.5f, 0.2f), 0.35f, 1e-6f);
}

TEST_F(MagneticTest, DragSteps)
{
    // A range zone 0.2..0.4 stretching 0.1..0.5, a punctual zone at 0.7 holding 0.9.
    auto slider = WithZones(R"(<zone from="0.2" to="0.4" val-from="0.1" val-to="0.5"/>)"
                            R"(<zone from="0.7" to="0.7" val="0.9"/>)");
    struct SCase
    {
        float mStart;
        float mDelta;
        float mExpected;
    };
    const SCase cases[] = {
        {0.3f, 0.0f, 0.3f},    // 0.3 sits at position 0.3
        {0.3f, 0.05f, 0.4f},   // position 0.35
        {0.5f, 0.0f, 0.4f},    // the range's end, covered by no zone: from the zone's 'to', outside it
        {0.5f, -0.1f, 0.3f},
        {0.9f, 0.0f, 0.9f},    // the punctual zone's value: its position 0.7 holds it
        {0.9f, 0.01f, 0.71f},  // one step off: the position itself
        {0.9f, 0.5f, 1.2f},    // beyond 1: left to the slider's clamp
        {0.1f, -0.3f, -0.1f},  // below 0
    };
    for (const SCase& c : cases)
        EXPECT_NEAR(slider->ApplyDelta(7, c.mStart, c.mDelta), c.mExpected, 1e-5f) << c.mStart << " " << c.mDelta;

    // A zone value of exactly -1 is the composer's "no opinion": start + delta.
    auto minusOne = WithZones(R"(<zone from="0.4" to="0.6" val="-1"/>)");
    EXPECT_FLOAT_EQ(minusOne->ApplyDelta(7, 0.2f, 0.0f), 0.2f);

    // The magnetism allocates nothing.
    testsupport::ScopedAllocationCounter counter;
    for (const SCase& c : cases)
        slider->ApplyDelta(7, c.mStart, c.mDelta);
    EXPECT_EQ(counter.allocations(), 0u);
}

TEST_F(MagneticTest, TheWheelPassesThroughTheZones)
{
    const auto turn = [this](JCL::ISlider& ioSlider, std::initializer_list<float> inTurns) {
        mShared.mTable.FindParameter(7)->mValue = 0.5f;
        const juce::MouseEvent at = Event(ioSlider, {5, 5}, {5, 5}, juce::ModifierKeys());
        ioSlider.mouseEnter(at);
        for (float each : inTurns)
            ioSlider.mouseWheelMove(at, Wheel(0.0f, each)); // 0.5: 10 pixels, 0.04
        return Value(7);
    };
    EXPECT_NEAR(turn(*WithZones("", R"(use-wheel="1")"), {0.5f}), 0.54f, 1e-5f);
    EXPECT_FLOAT_EQ(turn(*WithZones(kDetent, R"(use-wheel="1")"), {0.5f}), 0.5f) << "held by the detent";
    // A held turn keeps its travel, as every step that did not move the value: the next one leaves.
    EXPECT_NEAR(turn(*WithZones(kDetent, R"(use-wheel="1")"), {0.5f, 0.5f}), 0.58f, 1e-5f);
}

TEST_F(MagneticTest, ZoneAttributesAndErrors)
{
    struct SCase
    {
        std::string mZones;
        std::string mError; // empty: accepted
        float mValFrom;
        float mValTo;
    };
    const SCase cases[] = {
        {R"(<zone from="0.1" to="0.2" val="0.3" val-from="0" val-to="1"/>)", "", 0.3f, 0.3f}, // val wins
        {R"(<zone from="0.1" to="0.2" val="-50*2" val-from="0" val-to="1"/>)", "", 0.0f, 1.0f}, // -100: absent
        {R"(<zone from="0.3" to="0.3" val="0.5"/>)", "", 0.5f, 0.5f},
        {R"(<zone from="0.1" to="0.2" val="-100" val-from="0"/>)", "zone (s)", 0, 0},
        {R"(<zone to="0.2" val="0.5"/>)", "zone (s)", 0, 0},
        {R"(<zone from="0.1" val="0.5"/>)", "zone (s)", 0, 0},
        {R"(<zone from="0.1" to="0.2"/>)", "zone (s)", 0, 0},
        {R"(<zone from="0.3" to="0.3" val-from="0.1" val-to="0.2"/>)",
         "(s) WithMagnetism: punctual zone can't have a val-from and a val-to", 0, 0},
        {R"(<zone from="0.4" to="0.3" val="0.5"/>)",
         "(s) WithMagnetism: zone attribute 'to' must be greater than attribute 'from'.", 0, 0},
        // Non-finite numbers would break the sort and the arithmetic: the readers refuse them.
        {R"(<zone from="1/0" to="0.3" val="0.5"/>)", "from", 0, 0},
        {R"(<zone from="0.1" to="1/0" val="0.5"/>)", "to", 0, 0},
        {R"(<zone from="0.1" to="0.3" val="1/0"/>)", "val", 0, 0},
        {R"(<zone from="0.1" to="0.3" val-from="1/0" val-to="0.5"/>)", "val-from", 0, 0},
        {R"(<zone from="0.1" to="0.3" val-from="0" val-to="0/0"/>)", "val-to", 0, 0},
        // A good zone before a bad one does not survive it.
        {R"(<zone from="0" to="0.1" val="0"/><zone from="0.4" to="0.3" val="0.5"/>)", "must be greater", 0, 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mZones);
        if (!c.mError.empty())
        {
            EXPECT_THAT(ZoneError(c.mZones), HasSubstr(c.mError));
            continue;
        }
        auto slider = WithZones(c.mZones);
        ASSERT_EQ(slider->mZones.size(), 1u);
        EXPECT_FLOAT_EQ(slider->mZones[0].valFrom, c.mValFrom);
        EXPECT_FLOAT_EQ(slider->mZones[0].valTo, c.mValTo);
    }
}

TEST_F(MagneticTest, ZoneTooltips)
{
    mShared.mShared.mStringConstants["WORD"] = "gain";
    struct SCase
    {
        const char* mTooltip;
        const char* mAttributes;
        float mParam;
        std::string mExpected;
    };
    const SCase cases[] = {
        {"plain text", "", 0.5f, "Gain: plain text"},
        {"{zval*100} and {nval}", "", 0.5f, "Gain: 100 and 0.500"},
        {"{ nval * 2 }", "", 0.5f, "Gain: 1.00"},
        {"open { nval", "", 0.5f, "Gain: open { nval"},
        {"{nval} then {", "", 0.5f, "Gain: 0.500 then {"},
        {"WORD", "", 0.5f, "Gain: gain"},
        {"{nval}", R"(reverse="1")", 0.5f, "Gain: 0.500"},
        {"", "", 0.5f, "Gain: 0.500 "},                // no tooltip: the standard text
        {"{nval}", R"(reverse="1")", 0.3f, "Gain: 0.700"}, // nearest zone, reversed value
        {"{unknown}", "", 0.5f, "Gain: 0.500 "},       // failed: the standard text
        {"{nval +}", "", 0.5f, "Gain: 0.500 "},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mTooltip);
        mShared.mTable.FindParameter(7)->mValue = c.mParam;
        auto slider = WithZones(std::string(R"(<zone from="0.4" to="0.6" val="0.5" tooltip=")") + c.mTooltip + "\"/>",
                                c.mAttributes);
        testsupport::gui::ScopedGuiLog log;
        EXPECT_EQ(slider->GetTooltipText(), c.mExpected);
    }
}

TEST_F(MagneticTest, AFailedTooltipExpressionLogsOnce)
{
    mShared.mTable.FindParameter(7)->mValue = 0.5f;
    auto slider = WithZones(R"(<zone from="0.4" to="0.6" val="0.5" tooltip="x {nope}"/>)");
    testsupport::gui::ScopedGuiLog log;
    EXPECT_EQ(slider->GetTooltipText(), "Gain: 0.500 ");
    EXPECT_EQ(log.LinesContaining("Failed to evaluate expression x {nope}").size(), 1u);
}

TEST_F(MagneticTest, RandomZonesAndDragsStayInTheirZoneOrAtThePosition)
{
    // Numbers in thousandths, written as expressions so that the zones read exactly these floats.
    std::mt19937 random(5489u);
    std::uniform_int_distribution<int> thousandths(-200, 1200);
    const auto number = [](int inThousandths) { return static_cast<float>(inThousandths / 1000.0); };
    const auto text = [](int inThousandths) { return std::to_string(inThousandths) + "/1000"; };
    for (int round = 0; round < 200; ++round)
    {
        std::string zones;
        const int count = static_cast<int>(random() % 5);
        for (int k = 0; k < count; ++k)
        {
            int from = thousandths(random);
            int to = thousandths(random);
            if (from > to)
                std::swap(from, to);
            if (random() % 4 == 0)
                to = from;
            const int a = thousandths(random);
            const int b = to == from ? a : thousandths(random);
            zones += "<zone from=\"" + text(from) + "\" to=\"" + text(to) + "\" val-from=\"" + text(a) +
                     "\" val-to=\"" + text(b) + "\"/>";
        }
        auto slider = WithZones(zones);
        for (int step = 0; step < 20; ++step)
        {
            const float start = number(thousandths(random));
            const float delta = number(thousandths(random)) - 0.5f;
            const float result = slider->ApplyDelta(7, start, delta);
            SCOPED_TRACE(zones + " start " + std::to_string(start) + " delta " + std::to_string(delta));
            ASSERT_FALSE(std::isnan(result));
            const auto* zone = slider->FindZoneOfValue(start);
            if (!zone)
            {
                EXPECT_FLOAT_EQ(result, start + delta);
                continue;
            }
            float position = zone->from == zone->to       ? zone->from
                             : zone->valFrom == zone->valTo ? (zone->from + zone->to) * 0.5f
                                                            : zone->from + (zone->to - zone->from) *
                                                                               (start - zone->valFrom) /
                                                                               (zone->valTo - zone->valFrom);
            position += delta;
            const auto covering = std::find_if(slider->mZones.begin(), slider->mZones.end(), [&](const auto& inZone) {
                return position == inZone.from || (inZone.from < position && position < inZone.to);
            });
            if (covering == slider->mZones.end())
            {
                EXPECT_FLOAT_EQ(result, position);
                continue;
            }
            EXPECT_GE(result, std::min(covering->valFrom, covering->valTo) - 1e-5f);
            EXPECT_LE(result, std::max(covering->valFrom, covering->valTo) + 1e-5f);
        }
    }
}

} // namespace Magnetic_test
} // namespace
