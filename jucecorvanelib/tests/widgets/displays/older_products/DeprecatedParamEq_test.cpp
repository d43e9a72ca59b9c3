/*
 * Drives an equaliser display of two shelves and two bells through a fake parameter table, without
 * a host. A rig fills the table, builds the display over the ids and lets a test change values in
 * two directions: from outside through the table, or by synthetic mouse events on a pin. Results
 * are read back as table values, recorded writes, begin and end edit marks, curve geometry,
 * rendered text and pixels. Parameters are addressed by position, 0 to 13, and their order decides
 * which band and setting each one controls. Pins and the selected band count from 1, while the
 * per-band arrays and frequency helpers count from 0.
 */
#include "jucecorvanelib/src/widgets/displays/older_products/DeprecatedParamEq.h"

#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace DeprecatedParamEq_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::XmlSnippet;
using Attribute = DeprecatedParamEQ::ParamEQAttribute;

constexpr std::uint32_t kFirstParam = 300;

// The id is the position plus 300, so position 3, the frequency of band 2, is id 303. The display
// receives ids in position order, and the expected sets of open edits are built from the same
// mapping.
std::uint32_t IdOf(int inPosition)
{
    return kFirstParam + static_cast<std::uint32_t>(inPosition);
}

// The on/off switch is the last parameter of its band. The shelves take three positions (0-2 and
// 11-13: frequency, gain, switch) and the bells four (3-6 and 7-10: frequency, gain, Q, switch).
bool IsSwitch(int inPosition)
{
    return inPosition == 2 || inPosition == 6 || inPosition == 10 || inPosition == 13;
}

// An older display over 14 in-memory parameters: every band on at 0 dB, the four pins at the
// frequency values 0.1, 0.4, 0.6 and 0.9; white, 500 x 300.
struct OldEqRig
{
    // The keys of inValues are positions, not ids. The order of steps matters: the parameters must
    // be in the table before the display is built over their ids, and the size is set before
    // InitAfterBuild. The colour in inAttribute is overwritten with white, so a test cannot choose
    // another one here.
    explicit OldEqRig(Attribute inAttribute = {}, const std::map<int, float>& inValues = {}, int inWidth = 500,
                      int inHeight = 300)
    {
        std::vector<std::uint32_t> ids;
        for (int position = 0; position < 14; ++position)
        {
            const auto found = inValues.find(position);
            const std::map<int, float> frequencies = {{0, 0.1f}, {3, 0.4f}, {7, 0.6f}, {11, 0.9f}};
            // Switches start at 1, the four frequencies at their own values and the rest, gain and
            // Q, at 0.5. An entry in inValues then replaces the default, even for a switch.
            float value = IsSwitch(position) ? 1.0f : frequencies.count(position) ? frequencies.at(position) : 0.5f;
            if (found != inValues.end())
                value = found->second;
            shared.AddParameter(IdOf(position), "P" + std::to_string(position), value);
            ids.push_back(IdOf(position));
        }
        inAttribute.mColour = juce::Colours::white;
        eq = std::make_unique<DeprecatedParamEQ>("old-eq", inAttribute, &shared.mTable, ids);
        eq->setSize(inWidth, inHeight);
        eq->InitAfterBuild();
        eq->setVisible(true);
    }

    float Value(int inPosition) { return shared.mTable.FindParameter(IdOf(inPosition))->mValue; }
    // Changes the value as the outside world would, not as an edit by the display. Tests use it to
    // switch a band off and then look at the curve, the pins or the drawing.
    void Set(int inPosition, float inValue) { shared.mTable.SetValueFromOutside(IdOf(inPosition), inValue); }

    void Press(juce::Point<float> inAt, juce::ModifierKeys inKeys = juce::ModifierKeys::leftButtonModifier)
    {
        eq->mouseDown(MakeMouseEvent(*eq, inAt, inKeys));
    }
    // Presses on a band's pin, drags by the offset and releases.
    void DragPin(int inBand, juce::Point<float> inOffset, juce::ModifierKeys inKeys = juce::ModifierKeys::leftButtonModifier)
    {
        // The pin position is taken once, before the press, because the drag itself may move the
        // pin. The drag and the release both refer to this starting point.
        const juce::Point<float> pin = eq->GetPinCentre(inBand).toFloat();
        eq->mouseDown(MakeMouseEvent(*eq, pin, inKeys));
        eq->mouseDrag(MakeDragEvent(*eq, pin, pin + inOffset, inKeys));
        eq->mouseUp(MakeMouseEvent(*eq, pin + inOffset, inKeys));
    }

    // Adds 1 for a begin and subtracts 1 for an end, per parameter id, so that an edit left open
    // on one id cannot be hidden by an extra end on another. The display's own set of open edits
    // must be empty too. Only totals are compared, not the order of begin and end.
    bool Balanced() const
    {
        std::map<std::uint32_t, int> open;
        for (const InMemoryParameterTable::SEdit& edit : shared.mTable.GetEdits())
            open[edit.mId] += edit.mBegin ? 1 : -1;
        for (const auto& entry : open)
            if (entry.second != 0)
                return false;
        return eq->GetOpenEdits().empty();
    }

    // Declared before the display, which is given a pointer to this table. Members are destroyed
    // in reverse order, so the table outlives the display.
    MinimalShared shared;
    std::unique_ptr<DeprecatedParamEQ> eq;
};

TEST(DeprecatedParamEQ, AttributesFromTheElement)
{
    MinimalShared shared;
    {
        XmlSnippet snippet("<param-eq/>");
        const Attribute attribute = DeprecatedParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared);
        EXPECT_EQ(attribute.mColour, juce::Colour(0x00000000)) << "no colour: transparent";
        EXPECT_EQ(attribute.mPointSize, 10);
        EXPECT_EQ(attribute.mMinFreq, 12);
        EXPECT_EQ(attribute.mMaxFreq, 20000);
        EXPECT_EQ(attribute.mDBLines, 2);
        EXPECT_EQ(attribute.mFreqLines, 11);
        EXPECT_TRUE(attribute.mDrawGrid);
        EXPECT_FALSE(attribute.mDrawGlow);
        EXPECT_TRUE(attribute.mPinImage.empty());
        for (std::size_t band = 0; band < 4; ++band)
        {
            // -1 marks a band without limits of its own; such a band uses the whole frequency
            // axis.
            EXPECT_EQ(attribute.mBandMinFreq[band], -1);
            EXPECT_EQ(attribute.mBandMaxFreq[band], -1);
        }
    }
    {
        XmlSnippet snippet(R"(<param-eq draw-grid="2" draw-glow="1" min-freq="20" max-freq="20000" min2="200" max2="2000x"/>)");
        const Attribute attribute = DeprecatedParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared);
        // A draw-grid of "2" reads as off, so this flag is not a plain non-zero test.
        EXPECT_FALSE(attribute.mDrawGrid);
        EXPECT_TRUE(attribute.mDrawGlow);
        EXPECT_EQ(attribute.mMinFreq, 20);
        // The attribute suffix counts from 1 and the array from 0: min2 and max2 land at index 1,
        // and index 0 keeps its -1.
        EXPECT_EQ(attribute.mBandMinFreq[1], 200);
        EXPECT_EQ(attribute.mBandMaxFreq[1], 2000) << "leading digits, as atoi reads them";
        EXPECT_EQ(attribute.mBandMinFreq[0], -1);
    }
}

TEST(DeprecatedParamEQ, ElementsItRefuses)
{
    struct Case
    {
        const char* mElement;
        const char* mText;
    };
    // The first two cases fail although the absent limit has a default, since the limits are
    // accepted only as a pair. In the fourth, 199 is just under twice 100. In the eighth, 12 to 25
    // Hz holds only the 20 Hz table entry, as the next one is 130.105 Hz, and one entry gives no
    // step to interpolate over.
    const Case cases[] = {
        {R"(<param-eq min-freq="20"/>)", "must be given together"},
        {R"(<param-eq max-freq="20000"/>)", "must be given together"},
        {R"(<param-eq min-freq="0" max-freq="20000"/>)", "min-freq must be at least 1"},
        {R"(<param-eq min-freq="100" max-freq="199"/>)", "max-freq must be at least twice"},
        {R"(<param-eq freq-lines="0"/>)", "freq-lines must be at least 1"},
        {R"(<param-eq dB-lines="-2"/>)", "dB-lines must be at least 1"},
        {R"(<param-eq min-freq="15000" max-freq="40000"/>)", "less than one step"},
        {R"(<param-eq min-freq="12" max-freq="25"/>)", "less than one step"},
        {R"(<param-eq pin-image="no/such/pin.png"/>)", "Can't find image no/such/pin.png for param-eq"},
    };
    for (const Case& c : cases)
    {
        // Each in a child: an accepted axis would divide by zero or read past the table there.
        displaytest::ExpectInChild([&] {
            MinimalShared shared;
            XmlSnippet snippet(c.mElement);
            try
            {
                DeprecatedParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared);
            }
            catch (const std::exception& inError)
            {
                // Only an exception with the expected text counts as success. Another message, or
                // no exception at all, makes the lambda return false.
                return std::string(inError.what()).find(c.mText) != std::string::npos;
            }
            return false;
        });
    }
    // Fewer than 14 parameters: refused naming the element and the component.
    displaytest::ExpectInChild([] {
        MinimalShared shared;
        std::vector<std::uint32_t> ids;
        // 13 parameters is one short of the 14 positions the display uses, the nearest count that
        // must be refused.
        for (int position = 0; position < 13; ++position)
        {
            shared.AddParameter(IdOf(position), "P", 0.5f);
            ids.push_back(IdOf(position));
        }
        try
        {
            DeprecatedParamEQ eq("short-eq", {}, &shared.mTable, ids);
        }
        catch (const std::exception& inError)
        {
            return std::string(inError.what()).find("param-eq short-eq") != std::string::npos;
        }
        return false;
    });
}

TEST(DeprecatedParamEQ, BandValuesToSettings)
{
    OldEqRig rig;
    // Normalised values run over the frequency table entries within the axis, not over hertz. By
    // default these are the eleven from 20 to 20000 Hz, so 0.5 falls on index 5, which is 2018 Hz.
    // Values below 0 are held at the first entry.
    EXPECT_NEAR(rig.eq->FrequencyFromNormalized(0.0f), 20.0, 1e-4) << "first entry above min-freq 12";
    EXPECT_NEAR(rig.eq->FrequencyFromNormalized(-1.0f), 20.0, 1e-4);
    EXPECT_NEAR(rig.eq->FrequencyFromNormalized(0.5f), 2018.0, 1e-3);
    EXPECT_NEAR(rig.eq->FrequencyFromNormalized(1.0f), 20000.0, 1e-6);
    EXPECT_NEAR(rig.eq->GetQ(0.5f), 5.7004f, 1e-4f);

    Attribute narrow;
    narrow.mMinFreq = 20;
    narrow.mMaxFreq = 20000;
    narrow.mBandMinFreq[1] = 200;
    narrow.mBandMaxFreq[1] = 2000;
    OldEqRig narrowRig(narrow);
    // The lower limit is exclusive: with min-freq at 20 the 20 Hz entry drops out and the axis
    // starts at 130.105 Hz, leaving ten entries.
    EXPECT_NEAR(narrowRig.eq->FrequencyFromNormalized(0.0f), 130.105, 1e-3);
    // The same 0.5 gave 5.7004 in the default rig, so Q depends on the attributes as well as on
    // the parameter value.
    EXPECT_NEAR(narrowRig.eq->GetQ(0.5f), 6.0f, 1e-4f);
    // The table's 2018 Hz laid onto band 2's 200-2000 Hz.
    const float value2018 = 4.0f / 9.0f; // 2018 Hz is the fifth of ten entries from 130.105 Hz
    EXPECT_NEAR(narrowRig.eq->FrequencyFromNormalized(value2018), 2018.0, 0.01);
    // The frequency keeps its linear share of the axis: (2018 - 20) / (20000 - 20) = 0.1, and 200
    // + 0.1 x (2000 - 200) = 380 Hz.
    EXPECT_NEAR(narrowRig.eq->GetBandFrequency(1, value2018), 380.0, 0.01);
    EXPECT_NEAR(narrowRig.eq->GetBandFrequency(0, value2018), 2018.0, 0.01) << "band 1 has no limits";

    // Dragging back from a pin's column gives its value again (within a column's width).
    for (const float value : {0.3f, 0.55f, 0.8f})
        for (const int band : {0, 1})
        {
            // Checks the mapping in both directions, for band 1 without limits and band 2 with
            // them. If only one direction applied the band limits, a pin would jump when it is
            // dragged.
            const double x = narrowRig.eq->GetBandX(band, value);
            EXPECT_NEAR(narrowRig.eq->XToNormalizedFrequency(band, x), value, 0.02) << band << " " << value;
        }
}

TEST(DeprecatedParamEQ, CurveAndLevels)
{
    {
        OldEqRig rig;
        const juce::Rectangle<float> bounds = rig.eq->GetCurvePath().getBounds();
        EXPECT_FLOAT_EQ(bounds.getHeight(), 0.0f) << "all at 0 dB: a straight line";
        // The plot starts 5 pixels down and is 281 high, so 0 dB in its middle lies at 145.5.
        EXPECT_FLOAT_EQ(bounds.getY(), 5.0f + 281.0f / 2.0f);
        EXPECT_FLOAT_EQ(bounds.getX(), 35.0f);
        EXPECT_NEAR(bounds.getRight(), static_cast<float>(rig.eq->GetCurveEnd() - 1), 1.0f);
    }
    {
        // Bell 2 (wide) at gain 0.75 (amplitude 5.5): +14.807 dB at its frequency; its pin at the
        // gain's place on the plot, not on the decibel scale.
        OldEqRig rig({}, {{4, 0.75f}, {5, 0.0f}});
        const double centre = rig.eq->GetBandFrequency(1, 0.4f);
        EXPECT_NEAR(centre, 1204.197, 0.01);
        // GetResponseMagnitude returns the reciprocal of the gain, about 1 / 5.5 here, hence the
        // minus sign: -20 x log10(1 / 5.5) = 14.807 dB.
        EXPECT_NEAR(-20.0 * std::log10(rig.eq->GetResponseMagnitude(centre)), 14.807, 0.01);
        EXPECT_NEAR(rig.eq->GetCurvePath().getBounds().getY(), rig.eq->GainToY(14.807), 2.0);
        // The pin uses the raw gain value: 0.25 x 281 = 70.25, cut to 70, gives y = 75. The curve
        // uses the scale from -40 to +40 dB, which puts the 14.807 dB peak near y = 93, so pin and
        // peak do not meet.
        EXPECT_EQ(rig.eq->GetPinCentre(2).y, 5 + static_cast<int>(0.25f * 281.0f));
        // Switched off it adds nothing.
        rig.Set(6, 0.0f);
        EXPECT_NEAR(rig.eq->GetResponseMagnitude(centre), 1.0, 1e-9);
        EXPECT_FLOAT_EQ(rig.eq->GetCurvePath().getBounds().getHeight(), 0.0f);
    }
    {
        // Gain 1: the pin on the top margin, the +20 dB peak a quarter of the plot below it.
        OldEqRig rig({}, {{8, 1.0f}, {9, 0.0f}});
        EXPECT_EQ(rig.eq->GetPinCentre(3).y, 5);
        // +20 dB lies a quarter of the way down from +40 to -40 dB: 5 + 70.25 = 75.25.
        EXPECT_NEAR(rig.eq->GetCurvePath().getBounds().getY(), 5.0 + 281.0 / 4.0, 2.0);
    }
}

TEST(DeprecatedParamEQ, Drawing)
{
    {
        OldEqRig rig;
        const std::string text = testsupport::gui::RenderedText(*rig.eq);
        // The labels come out joined without separators. Eleven frequency lines give twelve labels
        // from 12 Hz to 20K, each nearly twice the one before; two dB lines give two steps on
        // either side of 0 dB.
        EXPECT_NE(text.find("12Hz23.546.290.7178.1349.6686.21.3K2.6K5.1K10.1K20K"), std::string::npos) << text;
        EXPECT_NE(text.find("-40db-20db0db20db40db"), std::string::npos) << text;
        EXPECT_NE(text.find("1234"), std::string::npos) << "the band numbers under the pins: " << text;
    }
    {
        // No grid: the plot fills the component; band 1's pin at 20 Hz, gain 0.9.
        Attribute plain;
        plain.mDrawGrid = false;
        OldEqRig rig(plain, {{0, 0.0f}, {1, 0.9f}}, 400, 200);
        const juce::Point<int> pin = rig.eq->GetPinCentre(1);
        // Without the grid the plot starts at y = 1 and is 199 high, so gain 0.9 gives 1 + 19 =
        // 20.
        EXPECT_EQ(pin, juce::Point<int>(static_cast<int>(rig.eq->FrequencyToX(20.0)), 1 + static_cast<int>(0.1f * 199.0f)));
        const juce::Image shown = testsupport::gui::RenderComponent(*rig.eq);
        EXPECT_EQ(PixelAt(shown, pin.x, pin.y), juce::Colours::white);
        // The middle of the plot is 1 + 199 / 2 = 100.5, which is pixel row 100. The low shelf's
        // boost has died away this far right.
        EXPECT_EQ(PixelAt(shown, 300, 100).getAlpha(), 255) << "the 0 dB line on the right";
        rig.Set(2, 0.0f);
        const juce::Image off = testsupport::gui::RenderComponent(*rig.eq);
        // Switching band 1 off also flattens the curve to the 0 dB line, far below this point, so
        // nothing else is drawn over the pixel.
        EXPECT_EQ(PixelAt(off, pin.x, pin.y).getAlpha(), 0) << "a band switched off has no pin";
    }
}

TEST(DeprecatedParamEQ, PickingAPin)
{
    {
        // Squared distance up to 3 x point size (30) picks; the brackets open for the band's ids.
        OldEqRig rig;
        const juce::Point<float> pin = rig.eq->GetPinCentre(2).toFloat();
        // 5 x 5 + 3 x 3 = 34 is over the limit of 30, while 5 x 5 + 2 x 2 = 29 in the next check
        // is within it.
        EXPECT_FALSE(rig.eq->SelectBandAt(pin.x + 5.0f, pin.y + 3.0f)) << "34 is too far";
        EXPECT_TRUE(rig.eq->SelectBandAt(pin.x + 5.0f, pin.y + 2.0f));
        EXPECT_EQ(rig.eq->GetSelectedBand(), 2);
        // Picking opens edits for frequency, gain and Q together, before it is known which of them
        // a drag will change. The switch, position 6, is not among them.
        EXPECT_EQ(rig.eq->GetOpenEdits(), (std::set<std::uint32_t>{IdOf(3), IdOf(4), IdOf(5)}));
        // SelectBandAt has opened the edits without a mouse press, so a release is still needed to
        // close them.
        rig.eq->mouseUp(MakeMouseEvent(*rig.eq, pin));
        EXPECT_TRUE(rig.Balanced());
    }
    {
        // Bells 2 and 3 on the same place: the lower band wins; switched off, the other one.
        OldEqRig rig({}, {{3, 0.3f}, {7, 0.3f}});
        // Both bells also have the default gain 0.5, so equal frequencies put their pins on the
        // same point.
        const juce::Point<float> pin = rig.eq->GetPinCentre(2).toFloat();
        EXPECT_TRUE(rig.eq->SelectBandAt(pin.x, pin.y));
        EXPECT_EQ(rig.eq->GetSelectedBand(), 2);
        rig.eq->mouseUp(MakeMouseEvent(*rig.eq, pin));
        rig.Set(6, 0.0f);
        EXPECT_TRUE(rig.eq->SelectBandAt(pin.x, pin.y));
        EXPECT_EQ(rig.eq->GetSelectedBand(), 3);
        rig.eq->mouseUp(MakeMouseEvent(*rig.eq, pin));
        rig.Set(10, 0.0f);
        EXPECT_FALSE(rig.eq->SelectBandAt(pin.x, pin.y)) << "off pins cannot be picked";
    }
}

TEST(DeprecatedParamEQ, Gestures)
{
    {
        SCOPED_TRACE("left drag: frequency and gain; above the plot gives gain 1");
        OldEqRig rig;
        // The offset goes far past the left and top edges of the plot, so both values must stop at
        // their ends: frequency at 0 and gain at 1.
        rig.DragPin(2, {-400.0f, -400.0f});
        EXPECT_FLOAT_EQ(rig.Value(4), 1.0f);
        EXPECT_FLOAT_EQ(rig.Value(3), 0.0f);
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("right press writes Q back; a drag up by half the plot from 0.3 gives 0.8");
        OldEqRig rig({}, {{5, 0.3f}});
        const juce::Point<float> pin = rig.eq->GetPinCentre(2).toFloat();
        rig.shared.mTable.ClearRecords();
        rig.Press(pin, juce::ModifierKeys::rightButtonModifier);
        // The press alone must write, although the value stays at 0.3.
        ASSERT_FALSE(rig.shared.mTable.GetWrites().empty());
        EXPECT_FLOAT_EQ(rig.Value(5), 0.3f);
        rig.eq->mouseDrag(MakeDragEvent(*rig.eq, pin, pin + juce::Point<float>(0.0f, -140.0f),
                                        juce::ModifierKeys::rightButtonModifier));
        // 140 / 281 = 0.498, which added to 0.3 gives 0.798. The drag is relative to the Q at the
        // press, not to the height of the pin.
        EXPECT_NEAR(rig.Value(5), 0.8f, 0.005f);
        EXPECT_FLOAT_EQ(rig.Value(3), 0.4f) << "frequency untouched";
        EXPECT_FLOAT_EQ(rig.Value(4), 0.5f);
        rig.eq->mouseUp(MakeMouseEvent(*rig.eq, pin, juce::ModifierKeys::rightButtonModifier));
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("right drags of the shelves change nothing");
        OldEqRig rig({}, {{0, 0.2f}, {11, 0.8f}});
        rig.shared.mTable.ClearRecords();
        // Bands 1 and 4 have no Q parameter, so a right drag has nothing to change. Edits may be
        // opened, but they must be closed again.
        rig.DragPin(1, {30.0f, -50.0f}, juce::ModifierKeys::rightButtonModifier);
        rig.DragPin(4, {-30.0f, -50.0f}, juce::ModifierKeys::rightButtonModifier);
        EXPECT_TRUE(rig.shared.mTable.GetWrites().empty());
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("disabled: nothing changes");
        OldEqRig rig;
        rig.eq->setEnabled(false);
        rig.shared.mTable.ClearRecords();
        rig.DragPin(2, {40.0f, -40.0f});
        EXPECT_TRUE(rig.shared.mTable.GetWrites().empty());
        // A disabled display must not even open an edit, which is stricter than the balance check.
        EXPECT_TRUE(rig.shared.mTable.GetEdits().empty());
    }
    {
        SCOPED_TRACE("disabled or hidden mid-gesture: the brackets close");
        for (const bool hide : {false, true})
        {
            OldEqRig rig;
            const juce::Point<float> pin = rig.eq->GetPinCentre(3).toFloat();
            rig.Press(pin);
            rig.eq->mouseDrag(MakeDragEvent(*rig.eq, pin, pin + juce::Point<float>(20.0f, 0.0f)));
            EXPECT_FALSE(rig.eq->GetOpenEdits().empty());
            if (hide)
                rig.eq->setVisible(false);
            else
                rig.eq->setEnabled(false);
            // No mouseUp is sent, so hiding or disabling must itself end the gesture. Otherwise
            // the edits would stay open, because a release may never arrive.
            EXPECT_TRUE(rig.Balanced()) << hide;
            EXPECT_EQ(rig.eq->GetSelectedBand(), -1);
        }
    }
}

} // namespace

} // namespace DeprecatedParamEq_test
} // namespace
