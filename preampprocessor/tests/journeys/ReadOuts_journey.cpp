// The value read-out as a user reads it right after acting on a control, without moving the
// pointer away: a switch clicked, a knob put back by a double click. The tooltip on show says
// what the control holds at once, not what it held before.

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditorTooltipWindow.h"

#include <string>

namespace {
namespace ReadOuts_journey {

using Corvane::JuceCorvaneLib::EditorTooltipWindow;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;
using Journeys::EditorJourney;

// Long enough for a refresh, far shorter than the seconds a stale read-out stayed.
constexpr int kReadOutMs = 400;

class ReadOutsJourney : public EditorJourney
{
protected:
    // What the control's read-out says of its value now.
    std::string TipNow(const std::string& inTitle)
    {
        auto* control = dynamic_cast<SmartComponent*>(Find(inTitle));
        return control ? EditorTooltipWindow::TipOf(*control) : std::string();
    }
};

TEST_F(ReadOutsJourney, TheTooltipOnShowFollowsAClickOrAResetAtOnce)
{
    enum class Act
    {
        kClick,
        kTurnAndReset,
    };
    const struct
    {
        const char* mControl;
        const char* mParameter;
        Act mAct;
    } cases[] = {
        {"Stereo Link", "StereoLink", Act::kClick},
        {"Ch1 Enable HighPass", "Ch1EnableHighPass", Act::kClick},
        {"Ch1 Input Gain", "Ch1InputGain", Act::kTurnAndReset},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mControl);
        Hover(c.mControl);
        ASSERT_TRUE(WaitFor([&] { return !ShownTooltipText().empty(); })) << "no tooltip";
        const std::string before = ShownTooltipText();
        const double value = Value(c.mParameter);
        if (c.mAct == Act::kClick)
        {
            Click(c.mControl);
            ASSERT_TRUE(WaitFor([&] { return Value(c.mParameter) != value; }));
        }
        else
        {
            Drag(c.mControl, 0, -30);
            ASSERT_TRUE(WaitFor([&] { return Value(c.mParameter) != value; }));
            DoubleClick(c.mControl);
            ASSERT_TRUE(WaitFor([&] { return Value(c.mParameter) == DefaultValue(c.mParameter); }));
        }
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(WaitFor([&] { return ShownTooltipText() == TipNow(c.mControl); }, kReadOutMs))
            << "shows \"" << ShownTooltipText() << "\" where the control holds \"" << TipNow(c.mControl) << "\"";
        if (c.mAct == Act::kClick)
        {
            EXPECT_NE(ShownTooltipText(), before);
        }
    }
}

// The read-outs name things as a musician does, and a switched frequency reads with its unit.
TEST_F(ReadOutsJourney, ReadOutsUseTheMusiciansNamesAndUnits)
{
    const struct
    {
        const char* mControl;
        const char* mReads;
    } cases[] = {
        {"Ch1 Presence Freq", "Presence Freq: 3200 Hz"}, {"Ch1 LowShelf Freq", "Low Shelf Freq: 110 Hz"},
        {"Ch1 HighPass Freq", "High-Pass Freq: 160 Hz"}, {"Ch1 LowShelf Gain", "Ch.1: Low Shelf Gain: "},
        {"Ch1 HighShelf Gain", "Ch.1: High Shelf Gain: "},  {"Vumeter Calibration", "VU Meter Calibration: -18 dBFS"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mControl);
        Hover(c.mControl);
        EXPECT_TRUE(WaitFor([&] { return ShownTooltipText().find(c.mReads) != std::string::npos; }))
            << "reads \"" << ShownTooltipText() << "\"";
    }
}

} // namespace ReadOuts_journey
} // namespace
