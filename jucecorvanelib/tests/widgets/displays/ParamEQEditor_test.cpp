/*
 * Drives the equaliser display the way a host and a mouse would and compares what comes out with
 * worked numbers. EqRig owns an in-memory parameter table and one display bound to it; values go
 * in through the table or through mouse events sent straight to the pins. Results are read back
 * from the curve path, the pins, the rendered image and the table's records of writes and edits.
 * Tests that look at the curve render first, because painting is what builds it. Constructions
 * expected to be refused, and a build at zero height, run through ExpectInChild.
 */
#include "jucecorvanelib/src/widgets/displays/ParamEQEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"
#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/ClippedPaint.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ParamEQEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

// Position p in the list of ids has parameter id 200 + p. The bands take positions 0 to 17, so the
// optional selector follows directly at 218.
constexpr std::uint32_t kFirstParam = 200;
constexpr std::uint32_t kSelectedParam = kFirstParam + 18;

std::uint32_t IdOf(int inPosition)
{
    return kFirstParam + static_cast<std::uint32_t>(inPosition);
}

// A display over 18 (or 19) in-memory parameters: every band on at 0 dB, 500 x 300.
struct EqRig
{
    // inValues overrides start values by position. A position that is not listed starts at 1 if it
    // is a switch and at 0.5 otherwise, which is 0 dB for a gain and 2018 Hz for a frequency.
    explicit EqRig(bool inWithSelection = false, ParamEQ::ParamEQAttribute inAttribute = {},
                   const std::map<int, float>& inValues = {})
    {
        std::vector<std::uint32_t> ids;
        for (int position = 0; position < 18; ++position)
        {
            // The switches close groups of 3, 4, 4, 4 and 3 positions. A bell's group is
            // frequency, gain, Q, switch, so bell 1 has them at 3, 4, 5 and 6; the first and last
            // groups are the shelves, which have no Q and are one shorter.
            const bool isSwitch = position == 2 || position == 6 || position == 10 || position == 14 || position == 17;
            const auto found = inValues.find(position);
            const float value = found != inValues.end() ? found->second : isSwitch ? 1.0f : 0.5f;
            shared.AddParameter(IdOf(position), "P" + std::to_string(position), value);
            ids.push_back(IdOf(position));
        }
        if (inWithSelection)
        {
            // Five choices spread over 0..1 lie 0.25 apart, so band index i is stored as i / 4.
            shared.AddParameter(kSelectedParam, "Selected", 0.0f, {"0", "1", "2", "3", "4"});
            ids.push_back(kSelectedParam);
        }
        // Replaces any colour the caller set. The attribute was passed by value, so the caller's
        // own copy stays as it was.
        inAttribute.mColour = juce::Colours::white;
        eq = std::make_unique<ParamEQ>("eq", inAttribute, &shared.mTable, ids);
        // The size comes before InitAfterBuild, so the display is built at 300 high. A test that
        // calls setSize later therefore moves away from the built height instead of redefining it.
        eq->setSize(500, 300);
        eq->InitAfterBuild();
        eq->setVisible(true);
    }

    // The position must be one the constructor registered, since the lookup result is dereferenced
    // directly.
    float Value(int inPosition) { return shared.mTable.FindParameter(IdOf(inPosition))->mValue; }
    // Changes the value as the host would, outside any gesture, so the display has to follow it by
    // notification.
    void Set(int inPosition, float inValue) { shared.mTable.SetValueFromOutside(IdOf(inPosition), inValue); }

    // Presses a band's pin, drags it by the offset and releases it.
    void DragPin(int inBand, juce::Point<float> inOffset, juce::ModifierKeys inKeys = juce::ModifierKeys::leftButtonModifier)
    {
        DraggablePoint& pin = *eq->GetPoint(inBand);
        // Integer halves: a pin 10 wide is pressed at (5, 5). The width serves for both
        // coordinates because the pin is square.
        const juce::Point<float> centre(static_cast<float>(pin.getWidth() / 2), static_cast<float>(pin.getWidth() / 2));
        pin.mouseDown(MakeMouseEvent(pin, centre, inKeys));
        // Both points are in the pin's own coordinates as they were at the press. An offset of (0,
        // 0) amounts to a click that still passes through all three callbacks.
        pin.mouseDrag(MakeDragEvent(pin, centre, centre + inOffset, inKeys));
        pin.mouseUp(MakeMouseEvent(pin, centre + inOffset, inKeys));
    }

    // Adds 1 for a begin and takes 1 off for an end, per parameter. Begin, begin, end leaves 1 and
    // fails. Only the sums are compared, not the order, so the display's own list of open edits
    // must be empty as well.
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

    // Declared before the display so that it is destroyed after it: the display holds a pointer to
    // this table.
    MinimalShared shared;
    std::unique_ptr<ParamEQ> eq;
};

TEST(EqualiserTables, LookupsAndLabels)
{
    struct LookupCase
    {
        float mValue;
        float mFrequency;
        float mGain;
        float mQ;
    };
    // -0.5 shows that values below the range give the first entry. At 0.75 the frequency falls
    // midway between two entries, and linear interpolation gives 2564.948 + 4047.900 = 6612.848
    // Hz.
    const LookupCase lookups[] = {
        {-0.5f, 20.0f, 0.1f, 1.0f}, {0.0f, 20.0f, 0.1f, 1.0f},     {0.5f, 2018.0f, 1.0f, 6.0f},
        {0.75f, 5129.896f * 0.5f + 8095.8008f * 0.5f, 5.5f, 14.0f}, {1.0f, 20000.0f, 10.0f, 20.0f},
    };
    for (const LookupCase& c : lookups)
    {
        EXPECT_NEAR(EqualiserTables::Lookup(EqualiserTables::kFrequencies, c.mValue), c.mFrequency, 1e-2f) << c.mValue;
        EXPECT_NEAR(EqualiserTables::Lookup(EqualiserTables::kGains, c.mValue), c.mGain, 1e-5f) << c.mValue;
        EXPECT_NEAR(EqualiserTables::Lookup(EqualiserTables::kQs, c.mValue), c.mQ, 1e-5f) << c.mValue;
    }
    // Labels keep at most one decimal and round downwards instead of to the nearest. So 19992 is
    // 19.9K and not 20K, and -13.333 becomes -13.4. A decimal of zero is dropped, as in 2018
    // giving 2K.
    const std::map<double, std::string> labels = {
        {12, "12"},     {23.554, "23.5"}, {142.35, "142.3"}, {1204.197, "1.2K"}, {2018, "2K"},
        {3129.7, "3.1K"}, {19992, "19.9K"}, {20000, "20K"},   {-13.333, "-13.4"}, {-15, "-15"},
    };
    for (const auto& [value, text] : labels)
        EXPECT_EQ(EqualiserTables::FormatValue(value).toStdString(), text) << value;
}

TEST(ParamEQ, QAndBandRange)
{
    EqRig rig;
    // The expected numbers are the Q table's 1, 20 and 6 multiplied by 0.950072; for 0.5 that is 6
    // x 0.950072 = 5.7004.
    EXPECT_NEAR(rig.eq->GetQ(0.0f), 0.950072f, 1e-5f);
    EXPECT_NEAR(rig.eq->GetQ(1.0f), 19.00143f, 1e-4f);
    EXPECT_NEAR(rig.eq->GetQ(0.5f), 5.7004f, 1e-4f);
    ParamEQ::ParamEQAttribute inverted;
    inverted.mInvertedQ = true;
    EqRig invertedRig(false, inverted);
    // Inversion swaps the ends of the range, so 0 gives what 1 gives on the plain display.
    EXPECT_NEAR(invertedRig.eq->GetQ(0.0f), 19.00143f, 1e-4f);

    // A frequency parameter mapped onto 100..10000 Hz narrows the band's range.
    MinimalShared shared;
    std::vector<std::uint32_t> ids;
    for (int position = 0; position < 18; ++position)
    {
        auto& parameter = shared.AddParameter(IdOf(position), "P" + std::to_string(position), 0.5f);
        // Position 3 is the frequency of band 1; the other parameters keep their default mapping.
        if (position == 3)
        {
            parameter.mMapping.mMin = 100.0f;
            parameter.mMapping.mMax = 10000.0f;
        }
        ids.push_back(IdOf(position));
    }
    ParamEQ eq("eq", {}, &shared.mTable, ids);
    // The table's 2018 Hz lies (2018 - 20) / 19980 = 0.1 of the way through 20..20000. The same
    // share of 100..10000 is 100 + 990 = 1090 Hz.
    EXPECT_NEAR(eq.GetBandFrequency(1, 0.5f), 100.0 + 9900.0 * (2018.0 - 20.0) / 19980.0, 0.01);
    EXPECT_NEAR(eq.GetBandFrequency(0, 0.0f), 20.0, 1e-6) << "the low shelf's own range changes nothing";
}

TEST(ParamEQ, CurveFlatAndPeaked)
{
    {
        EqRig rig;
        // The path is built while painting, so without this render its bounds would say nothing
        // about the curve.
        testsupport::gui::RenderComponent(*rig.eq);
        const juce::Rectangle<float> bounds = rig.eq->GetCurvePath().getBounds();
        EXPECT_FLOAT_EQ(bounds.getHeight(), 0.0f);
        // The plot starts at y = 1 and is 299 high, which puts its middle at 150.5.
        EXPECT_FLOAT_EQ(bounds.getY(), 1.0f + 299.0f / 2.0f) << "0 dB in the middle of the plot";
    }
    {
        // Bell 1 at +20 dB, the rest neutral: the peak about GainToY(20), its pin on the top margin.
        EqRig rig(false, {}, {{4, 1.0f}});
        testsupport::gui::RenderComponent(*rig.eq);
        // y grows downwards, so the top of the path's bounds is the highest gain on the curve.
        const float peakY = rig.eq->GetCurvePath().getBounds().getY();
        EXPECT_NEAR(peakY, rig.eq->GainToY(20.0), 2.0);
        DraggablePoint& pin = *rig.eq->GetPoint(1);
        EXPECT_EQ(pin.GetCentre().y, 1);
        // The magnitude is the reciprocal of the gain, hence the minus sign: a boost of 20 dB at
        // the bell's centre of 2018 Hz comes back as about 0.1.
        EXPECT_NEAR(-20.0 * std::log10(rig.eq->GetResponseMagnitude(2018.0)), 20.0, 0.05);
    }
}

// A paint builds the curve and the grid's dashes only where its clip shows them; a part drawn
// alone looks as it does in the whole, with and without the glow, also once the display has grown
// past its built height (wider lines and dashes).
TEST(ParamEQ, ClippedPaintMatchesTheWhole)
{
    for (bool glow : {false, true})
        for (int height : {300, 700})
        {
            SCOPED_TRACE(testing::Message() << "glow " << glow << " height " << height);
            ParamEQ::ParamEQAttribute attribute;
            attribute.mDrawGlow = glow;
            attribute.mDBLines = 3;
            attribute.mFreqLines = 4;
            // Bell 1 at full gain, bell 2 cut and the upper shelf's frequency moved give the curve
            // slopes in several places, so a part that is drawn wrongly shows up as different
            // pixels.
            EqRig rig(false, attribute, {{4, 1.0f}, {8, 0.2f}, {15, 0.9f}});
            // The rig was built at 300, so 300 leaves the built height as it is and 700 is the
            // grown case.
            rig.eq->setSize(500, height);
            // One area inside the plot, the top left corner, the bottom right corner up to both
            // edges, and a flat strip across the 0 dB line.
            for (const juce::Rectangle<int>& clip :
                 {juce::Rectangle<int>(180, 20, 50, 90), juce::Rectangle<int>(0, 0, 30, 40),
                  juce::Rectangle<int>(440, height - 60, 60, 60), juce::Rectangle<int>(300, height / 2 - 5, 80, 10)})
                EXPECT_EQ(testsupport::gui::ClippedPaintDifferences(*rig.eq, clip, 1), 0) << clip.toString();
        }
}

TEST(ParamEQ, GridLabels)
{
    struct Case
    {
        int mFreqLines;
        std::string mText;
    };
    // RenderedText joins the labels without separators: the second string reads 12Hz, 76.6, 489.7,
    // 3.1K, 20K. The axis starts at 12 Hz, and with four lines each label is about 6.4 times the
    // one before, so the lines are evenly spaced on a logarithmic axis.
    for (const Case& c : {Case{1, "12Hz20K"}, Case{4, "12Hz76.6489.73.1K20K"}})
    {
        ParamEQ::ParamEQAttribute attribute;
        attribute.mFreqLines = c.mFreqLines;
        EqRig rig(false, attribute);
        EXPECT_EQ(testsupport::gui::RenderedText(*rig.eq), c.mText) << c.mFreqLines;
    }
}

TEST(ParamEQ, AttributesFromTheElement)
{
    MinimalShared shared;
    {
        XmlSnippet snippet("<param-eq/>");
        const ParamEQ::ParamEQAttribute attribute = ParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared);
        EXPECT_EQ(attribute.mColour, juce::Colour(0x00000000)) << "no colour: transparent";
        EXPECT_EQ(attribute.mPointSize, 10);
        EXPECT_EQ(attribute.mDBLines, 2);
        EXPECT_EQ(attribute.mFreqLines, 1);
        EXPECT_TRUE(attribute.mDrawGrid);
        EXPECT_FALSE(attribute.mDrawGlow);
    }
    {
        // A draw-grid of 2 turns the grid off although it is on by default, so a non-zero number
        // is not enough to mean on. The point size is read up to the first character that is not a
        // digit: 7x gives 7.
        XmlSnippet snippet(R"(<param-eq draw-grid="2" draw-glow="1" inverted-q="1" point-size="7x"/>)");
        const ParamEQ::ParamEQAttribute attribute = ParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared);
        EXPECT_FALSE(attribute.mDrawGrid);
        EXPECT_TRUE(attribute.mDrawGlow);
        EXPECT_TRUE(attribute.mInvertedQ);
        EXPECT_EQ(attribute.mPointSize, 7);
    }
    // The frequency range is the display's own: "min-freq" and "max-freq" are not read, alone or
    // together (the older display reads them as a pair).
    for (const char* element : {R"(<param-eq min-freq="20"/>)", R"(<param-eq max-freq="900"/>)"})
    {
        XmlSnippet snippet(element);
        EXPECT_NO_THROW(ParamEQ::GetParamEQAttribute(snippet.Root(), shared.mShared)) << element;
    }
}

TEST(ParamEQ, PinsFollowTheBands)
{
    EqRig rig;
    for (int band = 0; band < ParamEQ::kBandCount; ++band)
    {
        DraggablePoint& pin = *rig.eq->GetPoint(band);
        EXPECT_TRUE(pin.isVisible()) << band;
        EXPECT_EQ(pin.getWidth(), 10);
        EXPECT_EQ(pin.GetCentre().x, static_cast<int>(rig.eq->GetBandX(band, 0.5))) << band;
        // Whole pixels: 1 + 149 = 150, half a pixel above the curve's own 150.5.
        EXPECT_EQ(pin.GetCentre().y, 1 + 299 / 2) << band;
    }
    rig.Set(10, 0.0f); // bell 2 off
    EXPECT_FALSE(rig.eq->GetPoint(2)->isVisible());
    rig.Set(10, 0.01f);
    EXPECT_TRUE(rig.eq->GetPoint(2)->isVisible()) << "any value above 0 is on";
    rig.Set(0, 0.0f);
    // The lowest frequency value is 20 Hz, which is not the left edge of the plot, because the
    // axis begins lower.
    EXPECT_EQ(rig.eq->GetPoint(0)->GetCentre().x, static_cast<int>(rig.eq->FrequencyToX(20.0)));

    DeclarativeUI::OpenGLViewContext context(rig.eq.get());
    context.SetScale(2.0f);
    rig.eq->SetRenderContext(&context);
    // The width must really change: JUCE does not call resized() when the size stays the same, and
    // the pins would keep their 10 pixels.
    rig.eq->setSize(501, 300); // a resize re-sizes the pins
    EXPECT_EQ(rig.eq->GetPoint(1)->getWidth(), 20);
    // The context is a local that is destroyed before the rig, so the display has to let go of it
    // first.
    rig.eq->SetRenderContext(nullptr);
}

TEST(ParamEQ, Gestures)
{
    {
        SCOPED_TRACE("left drag: frequency and gain; above the plot gives gain 1");
        EqRig rig;
        // From the pin's centre at y = 150 this ends at -250, above the plot, and also left of it,
        // so both values have to stop at the ends of their range.
        rig.DragPin(1, {-400.0f, -400.0f});
        EXPECT_FLOAT_EQ(rig.Value(4), 1.0f);
        EXPECT_FLOAT_EQ(rig.Value(3), 0.0f) << "left of the 20 Hz column";
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("right drag of a bell: Q only, up by half the plot from 0.3 gives 0.8");
        EqRig rig(false, {}, {{5, 0.3f}});
        rig.DragPin(1, {0.0f, -150.0f}, juce::ModifierKeys::rightButtonModifier);
        // 150 of the plot's 299 pixels is 0.502 of the range, and 0.3 + 0.502 lies within the
        // tolerance of 0.8.
        EXPECT_NEAR(rig.Value(5), 0.8f, 0.005f);
        EXPECT_FLOAT_EQ(rig.Value(3), 0.5f);
        EXPECT_FLOAT_EQ(rig.Value(4), 0.5f);
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("right drag of a shelf changes nothing");
        EqRig rig;
        // Drops what was recorded during set-up, so that a write found below can only come from
        // the two drags.
        rig.shared.mTable.ClearRecords();
        rig.DragPin(0, {30.0f, -50.0f}, juce::ModifierKeys::rightButtonModifier);
        rig.DragPin(4, {30.0f, -50.0f}, juce::ModifierKeys::rightButtonModifier);
        EXPECT_TRUE(rig.shared.mTable.GetWrites().empty());
    }
    {
        SCOPED_TRACE("double click: gain back to 0 dB, not with the right button");
        EqRig rig(false, {}, {{8, 0.9f}, {9, 0.2f}});
        DraggablePoint& pin = *rig.eq->GetPoint(2);
        pin.mouseDoubleClick(MakeMouseEvent(pin, {5.0f, 5.0f}, juce::ModifierKeys::rightButtonModifier, 2));
        EXPECT_FLOAT_EQ(rig.Value(8), 0.9f);
        pin.mouseDoubleClick(MakeMouseEvent(pin, {5.0f, 5.0f}, juce::ModifierKeys::leftButtonModifier, 2));
        EXPECT_FLOAT_EQ(rig.Value(8), 0.5f);
        EXPECT_FLOAT_EQ(rig.Value(9), 0.2f) << "Q stays";
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("hidden mid-gesture: the brackets close");
        EqRig rig;
        DraggablePoint& pin = *rig.eq->GetPoint(3);
        pin.mouseDown(MakeMouseEvent(pin, {5.0f, 5.0f}));
        pin.mouseDrag(MakeDragEvent(pin, {5.0f, 5.0f}, {25.0f, 5.0f}));
        // Checks that an edit really is open here; otherwise the balance below would hold without
        // hiding having closed anything.
        EXPECT_FALSE(rig.eq->GetOpenEdits().empty());
        // No mouseUp is sent in this block, so hiding the display is the only thing that can end
        // the gesture.
        rig.eq->setVisible(false);
        EXPECT_TRUE(rig.Balanced());
    }
}

TEST(ParamEQ, Selection)
{
    {
        EqRig rig(true);
        // Selecting from outside has to move the mark as well: 0.75 x 4 = 3.
        rig.shared.mTable.SetValueFromOutside(kSelectedParam, 0.75f); // index 3
        for (int band = 0; band < ParamEQ::kBandCount; ++band)
            EXPECT_EQ(rig.eq->GetPoint(band)->IsSelected(), band == 3) << band;
        rig.DragPin(1, {0.0f, 0.0f});
        EXPECT_EQ(rig.eq->GetSelectedBand(), 1u);
        EXPECT_TRUE(rig.eq->GetPoint(1)->IsSelected());
        EXPECT_FALSE(rig.eq->GetPoint(3)->IsSelected());
        // The click on band 1 is written back to the selector as 1 / 4.
        EXPECT_FLOAT_EQ(rig.shared.mTable.FindParameter(kSelectedParam)->mValue, 0.25f);
        // The selection's write is a gesture of its own, like every other write of the display.
        std::vector<bool> selectionEdits;
        for (const InMemoryParameterTable::SEdit& edit : rig.shared.mTable.GetEdits())
            if (edit.mId == kSelectedParam)
                selectionEdits.push_back(edit.mBegin);
        // Exactly one begin followed by one end. This also shows that the change from outside
        // further up left no edit behind.
        EXPECT_EQ(selectionEdits, (std::vector<bool>{true, false}));
        EXPECT_TRUE(rig.Balanced());
    }
    {
        // With only the 18 band parameters there is nothing to hold a selection, so a click marks
        // no pin.
        EqRig rig(false);
        rig.DragPin(1, {0.0f, 0.0f});
        for (int band = 0; band < ParamEQ::kBandCount; ++band)
            EXPECT_FALSE(rig.eq->GetPoint(band)->IsSelected());
    }
}

// The faults the design leaves open, each in a child that must finish in time.
TEST(ParamEQ, MendedFaults)
{
    // Returns a check that is true only if the constructor throws and the message contains inText;
    // a display that gets built, or another message, gives false. The inner lambda captures by
    // value because it runs after the arguments of this call have gone.
    auto refused = [](ParamEQ::ParamEQAttribute inAttribute, std::size_t inIds, const std::string& inText) {
        return [=] {
            MinimalShared shared;
            std::vector<std::uint32_t> ids;
            for (std::size_t position = 0; position < inIds; ++position)
            {
                shared.AddParameter(IdOf(static_cast<int>(position)), "P", 0.5f);
                ids.push_back(IdOf(static_cast<int>(position)));
            }
            try
            {
                ParamEQ eq("lonely", inAttribute, &shared.mTable, ids);
            }
            catch (const std::exception& inError)
            {
                return std::string(inError.what()).find(inText) != std::string::npos;
            }
            return false;
        };
    };
    ParamEQ::ParamEQAttribute noGainLines;
    noGainLines.mDBLines = 0;
    ParamEQ::ParamEQAttribute noFrequencyLines;
    noFrequencyLines.mFreqLines = -1;
    // 14 ids are too few for the 18 positions, and the message has to name the element so that the
    // layout's author can find it.
    displaytest::ExpectInChild(refused({}, 14, "param-eq lonely"));
    displaytest::ExpectInChild(refused(noGainLines, 18, "dB-lines must be greater than 0"));
    displaytest::ExpectInChild(refused(noFrequencyLines, 18, "freq-lines must be greater than 0"));
    // Built with no height: finite line widths, a paint that works.
    displaytest::ExpectInChild([] {
        EqRig rig;
        // The rig has already been built once at 300. Building it again at height 0 takes zero as
        // the reference, and growing back to 300 must still give widths that can be painted.
        rig.eq->setSize(500, 0);
        rig.eq->InitAfterBuild();
        rig.eq->setSize(500, 300);
        testsupport::gui::RenderComponent(*rig.eq);
        return true;
    });
}

} // namespace

} // namespace ParamEQEditor_test
} // namespace
