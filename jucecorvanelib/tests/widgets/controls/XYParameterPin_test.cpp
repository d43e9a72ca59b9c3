/*
 * Checks a pin whose place in its parent stands for two parameter values, in both directions:
 * values move the pin, and drags write values. Pin makes one through XYParameterPin::Create, with
 * no builder, puts it in a parent 100 high and clears the recorded writes. Tests then change the
 * table, resize the parent, drag, or advance a manual clock and call AnimationStep, so a glide
 * needs no real time. The position is the value times the free area, with y counted from the
 * bottom. The last test also goes through the view builder, to check what the registered element
 * accepts.
 */
#include "jucecorvanelib/src/widgets/controls/XYParameterPin.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/ManualAnimationClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace XYParameterPin_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::ManualAnimationClock;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

constexpr std::uint32_t kX = 1;
constexpr std::uint32_t kY = 2;

// A 20 x 20 pin in a 200 x 100 parent: the free area is 180 x 80.
struct Pin
{
    explicit Pin(const std::string& inAttributes = "", float inX = 0.5f, float inY = 0.25f, int inParentWidth = 200)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kX, "X", inX);
        shared.AddParameter(kY, "Y", inY);
        XmlSnippet snippet("<xyparameterpin " + inAttributes +
                           "><multiple_params param='1'/><multiple_params param='2'/></xyparameterpin>");
        pin.reset(XYParameterPin::Create(snippet.Root(), "Pin", shared.mShared));
        parent.setSize(inParentWidth, 100);
        parent.addAndMakeVisible(pin.get());
        pin->setSize(20, 20);
        shared.mTable.ClearRecords();
    }
    ~Pin() { parent.removeChildComponent(pin.get()); }

    void Drag(juce::Point<float> inBy)
    {
        const juce::Point<float> from(5.0f, 5.0f);
        pin->mouseDown(MakeMouseEvent(*pin, from));
        pin->mouseDrag(MakeDragEvent(*pin, from, from + inBy));
        pin->mouseUp(MakeMouseEvent(*pin, from + inBy));
    }
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }

    // Members are destroyed in reverse order, so the pin goes first, while the parent, the table
    // and the clock still exist.
    ManualAnimationClock clock;
    MinimalShared shared;
    SmartComponent parent{"Pad"};
    std::unique_ptr<XYParameterPin> pin;
};

TEST(XYParameterPin, SitsWhereItsValuesSayAndFollowsItsParent)
{
    struct SCase
    {
        float mX, mY;
        juce::Point<int> mAt;
    };
    // In the first case 0.5 * 180 = 90 and (1 - 0.25) * 80 = 60; a y of 1 is the top.
    const SCase cases[] = {{0.5f, 0.25f, {90, 60}}, {0.0f, 1.0f, {0, 0}}, {1.0f, 0.0f, {180, 80}}};
    for (const SCase& c : cases)
    {
        Pin p("", c.mX, c.mY);
        EXPECT_EQ(p.pin->getPosition(), c.mAt) << c.mX << "," << c.mY;
    }
    Pin p;
    p.parent.setSize(400, 100);
    EXPECT_EQ(p.pin->getPosition(), juce::Point<int>(190, 60)); // at once, no glide
}

TEST(XYParameterPin, ChangesGlideLinearlyInTwentyMillisecondStepsAfterTheFirstPlacement)
{
    Pin p("time-ms='200'");
    EXPECT_EQ(p.pin->getPosition(), juce::Point<int>(90, 60)); // the first update places at once
    EXPECT_FALSE(p.pin->IsAnimating());
    p.shared.mTable.SetValueFromOutside(kX, 1.0f);
    EXPECT_TRUE(p.pin->IsAnimating());
    EXPECT_EQ(p.pin->getPosition(), juce::Point<int>(90, 60));
    int steps = 0;
    std::vector<int> xs;
    // The bound keeps a glide that never ends from hanging the test; 200 ms in steps of 20 needs
    // ten rounds.
    while (p.pin->IsAnimating() && steps < 100)
    {
        p.clock.Advance(XYParameterPin::kTimerMs);
        p.pin->AnimationStep();
        xs.push_back(p.pin->getX());
        ++steps;
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(xs[4], 135); // t = 0.5: half way from 90 to 180
    EXPECT_EQ(p.pin->getPosition(), juce::Point<int>(180, 60));
}

TEST(XYParameterPin, DragsWriteBothValuesInOneGestureAndStayInTheFreeArea)
{
    struct SCase
    {
        juce::Point<float> mBy;
        float mX, mY;
        juce::Point<int> mAt;
    };
    // Each drag starts with the pin at (90, 60). Moving it by (45, -20) ends at (135, 40): 135 /
    // 180 = 0.75 and 1 - 40 / 80 = 0.5. The larger drags stop at the corners of the free area.
    const SCase cases[] = {
        {{45, -20}, 0.75f, 0.5f, {135, 40}},
        {{500, 500}, 1.0f, 0.0f, {180, 80}},
        {{-500, -500}, 0.0f, 1.0f, {0, 0}},
    };
    for (const SCase& c : cases)
    {
        // A glide time is set so that a pin which animated under the drag would be caught short of
        // its place.
        Pin p("time-ms='200'");
        p.Drag(c.mBy);
        EXPECT_FLOAT_EQ(p.Value(kX), c.mX) << c.mBy.toString();
        EXPECT_FLOAT_EQ(p.Value(kY), c.mY) << c.mBy.toString();
        EXPECT_EQ(p.pin->getPosition(), c.mAt) << c.mBy.toString(); // no glide while dragged
        std::string brackets;
        for (const auto& edit : p.shared.mTable.GetEdits())
            brackets += std::to_string(edit.mId) + (edit.mBegin ? "[" : "]");
        EXPECT_EQ(brackets, "1[2[1]2]");
        for (const auto& write : p.shared.mTable.GetWrites())
            EXPECT_FALSE(write.mNotify);
    }
}

TEST(XYParameterPin, AnAxisWithoutTravelIsNotWritten)
{
    // The free width is 0, so no x value can be worked out and the old one has to stay. The other
    // axis is still written: 60 - 20 = 40 of 80 gives 0.5.
    Pin p("", 0.5f, 0.25f, 20); // as wide as the pin
    p.Drag({30, -20});
    EXPECT_TRUE(p.shared.mTable.GetWritesOf(kX).empty());
    EXPECT_FLOAT_EQ(p.Value(kX), 0.5f);
    EXPECT_FLOAT_EQ(p.Value(kY), 0.5f);
}

TEST(XYParameterPin, LimitsAndBadDescriptions)
{
    Pin p;
    // Limits are positions in pixels, not values. The pin already stands at x = 90, so the drag to
    // the left cannot move it, and y ends at the free area's own 80.
    p.pin->SetMinX(90);
    p.pin->SetMaxY(300); // beyond the parent: no limit
    p.Drag({-200, 200});
    EXPECT_EQ(p.pin->getPosition(), juce::Point<int>(90, 80));

    for (const std::string attributes : {"time-ms='-5'", "time-ms='soon'"})
    {
        MinimalShared shared;
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kX, "X");
        shared.AddParameter(kY, "Y");
        XmlSnippet snippet("<xyparameterpin " + attributes +
                           "><multiple_params param='1'/><multiple_params param='2'/></xyparameterpin>");
        // The unique_ptr deletes the pin should Create return one, so a failing check does not
        // leak it.
        EXPECT_THROW(std::unique_ptr<XYParameterPin>(XYParameterPin::Create(snippet.Root(), "Pin", shared.mShared)),
                     std::exception)
            << attributes;
    }

    RegisterControlsAndCables();
    for (int count : {1, 2})
    {
        std::string params;
        for (int p = 1; p <= count; ++p)
            params += "<multiple_params param='" + std::to_string(p) + "'/>";
        testsupport::gui::BuiltView view;
        // Both parameters are in the table for either count, so with one bound the build fails on
        // the pin's own rule and not on an unknown id.
        for (std::uint32_t id : {kX, kY})
        {
            DeclarativeUI::InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            view.Builder().GetParameterTable().AddParameter(parameter);
        }
        const bool built = view.Build("<xyparameterpin title='Pin' x='0' y='0' w='20' h='20' time-ms='100'>" + params +
                                      "</xyparameterpin>");
        if (count == 1)
        {
            EXPECT_FALSE(built);
            EXPECT_NE(view.Error().find("two parameters"), std::string::npos) << view.Error();
        }
        else
        {
            ASSERT_TRUE(built) << view.Error();
            // The bounds are not for saving, as the place is worked out from the two values.
            EXPECT_FALSE(view.Get<XYParameterPin>("Pin")->ShouldSaveBounds());
        }
    }
}

} // namespace

} // namespace XYParameterPin_test
} // namespace
