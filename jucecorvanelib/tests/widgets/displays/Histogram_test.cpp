/*
 * Drives a histogram with made-up mouse events, slot calls and parameter changes, then compares
 * its bars with the parameters behind them. HistogramRig ties each bar to one parameter of an
 * in-memory table, which records the writes and the begin and end of each edit. The tests use that
 * record to check that a gesture closes what it opened, even when it is cut short. The others
 * cover locks, preset shapes, creation from XML, the shift between bar and parameter, the rise
 * animation and the painted pixels. Input that could crash or hang is checked in a child process.
 */
#include "jucecorvanelib/src/widgets/displays/Histogram.h"

#include "jucecorvanelib/tests/widgets/displays/DisplayTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace Histogram_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// Bar n belongs to parameter kFirstParam + n, so that bar 4 is parameter 104.
constexpr std::uint32_t kFirstParam = 100;

// A histogram of n bars over parameters kFirstParam.., 10 pixels per bar and 100 high, so that
// x / 10 is the bar and (100 - y) / 100 the value.
struct HistogramRig
{
    explicit HistogramRig(int inBars = 8, bool inSigned = false, float inShift = 0.0f)
    {
        std::vector<std::uint32_t> ids;
        for (int bar = 0; bar < inBars; ++bar)
        {
            ids.push_back(kFirstParam + static_cast<std::uint32_t>(bar));
            shared.AddParameter(ids.back(), "Bar" + std::to_string(bar));
        }
        // The order of the ids is the order of the bars; there must be as many ids as bars.
        histogram = std::make_unique<Histogram>("histogram", &shared.mTable, ids, inBars, inSigned, inShift);
        histogram->setSize(10 * inBars, 100);
        // A JUCE component starts out invisible. Without this, hiding it in the middle of a
        // gesture would change nothing and the histogram would not be told.
        histogram->setVisible(true);
    }

    void Press(float inX, float inY, juce::ModifierKeys inKeys = juce::ModifierKeys::leftButtonModifier)
    {
        // The press point is kept because the later drag and release events have to carry it as
        // well.
        mDown = {inX, inY};
        histogram->mouseDown(MakeMouseEvent(*histogram, mDown, inKeys));
    }
    void Drag(float inX, float inY, juce::ModifierKeys inKeys = juce::ModifierKeys::leftButtonModifier)
    {
        histogram->mouseDrag(MakeDragEvent(*histogram, mDown, {inX, inY}, inKeys));
    }
    // The event lies at the press point and not at the last drag point, so a test reads its values
    // as the result of Press and Drag.
    void Release() { histogram->mouseUp(MakeMouseEvent(*histogram, mDown)); }

    // Reads the parameter in the table, which differs from the bar in GetValues when a shift is
    // set. The bar must be one of the rig's, as the result of the lookup is used unchecked.
    float Param(int inBar) { return shared.mTable.FindParameter(kFirstParam + static_cast<std::uint32_t>(inBar))->mValue; }
    // Changes the parameter from outside, without a gesture of the histogram; the bar has to
    // follow.
    void SetParamValue(int inBar, float inValue)
    {
        shared.mTable.SetValueFromOutside(kFirstParam + static_cast<std::uint32_t>(inBar), inValue);
    }

    // Begins minus ends of every id the gesture touched; all 0 when balanced.
    std::map<std::uint32_t, int> OpenBrackets() const
    {
        std::map<std::uint32_t, int> open;
        for (const InMemoryParameterTable::SEdit& edit : shared.mTable.GetEdits())
            open[edit.mId] += edit.mBegin ? 1 : -1;
        return open;
    }
    // Checks both sides: the table has seen an end for each begin, and the histogram itself holds
    // no open edit. It needs a living histogram; once that is destroyed, only OpenBrackets can be
    // used.
    bool Balanced() const
    {
        for (const auto& entry : OpenBrackets())
            if (entry.second != 0)
                return false;
        return histogram->GetOpenEdits().empty();
    }

    // Declared before the histogram, which is given a pointer to this table: members are destroyed
    // in reverse order, so the table is still there when the histogram ends its open edits.
    MinimalShared shared;
    std::unique_ptr<Histogram> histogram;
    juce::Point<float> mDown;
};

// Lists harmonics, which count from 1, while IsLocked takes bars, which count from 0: bar 2 is
// harmonic 3.
std::vector<int> UnlockedHarmonics(int inMode, int inBars)
{
    std::vector<int> unlocked;
    for (int bar = 0; bar < inBars; ++bar)
        if (!Histogram::IsLocked(inMode, bar))
            unlocked.push_back(bar + 1);
    return unlocked;
}

TEST(Histogram, LockModes)
{
    const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    EXPECT_EQ(UnlockedHarmonics(kRestrictNone, 25), all);
    EXPECT_EQ(UnlockedHarmonics(kRestrictOddOnly, 8), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(UnlockedHarmonics(kRestrictEvenOnly, 8), (std::vector<int>{2, 4, 6, 8}));
    EXPECT_EQ(UnlockedHarmonics(kRestrictOctaves, 33), (std::vector<int>{1, 2, 4, 8, 16, 32}));
    // The fifths are 3 times a power of two; the next after 48 would be 96, beyond the 50 bars.
    EXPECT_EQ(UnlockedHarmonics(kRestrictFifths, 50), (std::vector<int>{3, 6, 12, 24, 48}));
    EXPECT_EQ(UnlockedHarmonics(9, 25), all) << "unknown modes lock nothing";

    // Locked bars keep their value under the tools; shapes still write them.
    HistogramRig rig(12);
    EXPECT_TRUE(rig.histogram->CallSlot<void(int)>("SwitchRestriction", kRestrictFifths));
    EXPECT_TRUE(rig.histogram->IsBarRestricted(0));
    EXPECT_FALSE(rig.histogram->IsBarRestricted(2));
    EXPECT_TRUE(rig.histogram->CallSlot<void(int)>("SwitchTool", kToolLine));
    // A line at full height from bar 0 (x = 5) to bar 11 (x = 115). Of the twelve bars only 2, 5
    // and 11, the harmonics 3, 6 and 12, may rise to 1.
    rig.Press(5.0f, 0.0f);
    rig.Drag(115.0f, 0.0f);
    rig.Release();
    for (int bar = 0; bar < 12; ++bar)
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[static_cast<std::size_t>(bar)],
                        bar == 2 || bar == 5 || bar == 11 ? 1.0f : 0.0f)
            << bar;
    // Bar 0 is locked in this mode and the line left it at 0, so the 1 can only come from the
    // shape.
    EXPECT_TRUE(rig.histogram->CallSlot<void()>("SineHarmonics"));
    EXPECT_FLOAT_EQ(rig.Param(0), 1.0f);
}

// For harmonic k the sawtooth is 1/k, the square 1/k on odd k and the triangle 1/k² on odd k, so
// that bar 6 is 1/7 or 1/49. The triangle phases are 0.5 at k = 3 and 7.
TEST(Histogram, Shapes)
{
    struct Case
    {
        const char* mSlot;
        std::vector<float> mValues;
    };
    const Case cases[] = {
        {"SineHarmonics", {1, 0, 0, 0, 0, 0, 0, 0}},
        {"SawtoothHarmonics", {1, 0.5f, 1 / 3.0f, 0.25f, 0.2f, 1 / 6.0f, 1 / 7.0f, 0.125f}},
        {"TriangleHarmonics", {1, 0, 1 / 9.0f, 0, 0.04f, 0, 1 / 49.0f, 0}},
        {"SquareHarmonics", {1, 0, 1 / 3.0f, 0, 0.2f, 0, 1 / 7.0f, 0}},
        {"TrianglePhases", {0, 0, 0.5f, 0, 0, 0, 0.5f, 0}},
        {"Reset", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // A signed histogram has to give the same numbers; its Reset too writes 0, the bottom, and not
    // the middle.
    for (const bool isSigned : {false, true})
    {
        HistogramRig rig(8, isSigned);
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.mSlot);
            // One rig runs through all the shapes, so each has to overwrite the one before. The
            // records are cleared so that only this shape's writes are counted.
            rig.shared.mTable.ClearRecords();
            ASSERT_TRUE(rig.histogram->CallSlot<void()>(c.mSlot));
            for (int bar = 0; bar < 8; ++bar)
            {
                const float expected = c.mValues[static_cast<std::size_t>(bar)];
                EXPECT_NEAR(rig.histogram->GetValues()[static_cast<std::size_t>(bar)], expected, 1e-6f) << bar;
                const auto writes = rig.shared.mTable.GetWritesOf(kFirstParam + static_cast<std::uint32_t>(bar));
                // Exactly one write per bar, also for a bar whose value is 0 or does not change.
                ASSERT_EQ(writes.size(), 1u);
                EXPECT_TRUE(writes[0].mNotify);
                EXPECT_NEAR(writes[0].mValue, expected, 1e-6f);
            }
            EXPECT_TRUE(rig.Balanced()) << "each write is its own gesture";
        }
    }
}

TEST(Histogram, Creation)
{
    struct Case
    {
        std::string mAttributes;
        int mParams;
        bool mBuilt;
        bool mSigned;
    };
    // Without bars-count the histogram has 16 bars, so 8 parameters are refused. Only "1" switches
    // the sign on; "true" leaves it off.
    const Case cases[] = {
        {"", 16, true, false},
        {"", 8, false, false},
        {R"(bars-count="8" signed="1")", 8, true, true},
        {R"(bars-count="8" signed="true")", 8, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mAttributes + " " + std::to_string(c.mParams));
        MinimalShared shared;
        std::string params;
        for (int i = 0; i < c.mParams; ++i)
        {
            shared.AddParameter(kFirstParam + static_cast<std::uint32_t>(i), "Bar" + std::to_string(i));
            params += "<multiple_params param=\"Bar" + std::to_string(i) + "\"/>";
        }
        // Turns a name back into its id: "Bar12" without its first three letters is 12, which
        // gives 112.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string& inName, bool&) {
            return kFirstParam + static_cast<std::uint32_t>(std::stoi(inName.substr(3)));
        };
        XmlSnippet snippet("<histogram " + c.mAttributes + ">" + params + "</histogram>");
        if (!c.mBuilt)
        {
            try
            {
                std::unique_ptr<Histogram> refused(Histogram::Create(snippet.Root(), "h", shared.mShared));
                // Reached only when Create did not throw.
                ADD_FAILURE() << "built";
            }
            catch (const std::exception& inError)
            {
                EXPECT_NE(std::string(inError.what()).find(
                              "Histogram: The number of bars is different from the number of parameters"),
                          std::string::npos);
            }
            continue;
        }
        std::unique_ptr<Histogram> histogram(Histogram::Create(snippet.Root(), "h", shared.mShared));
        histogram->setSize(100, 100);
        EXPECT_EQ(histogram->GetValues().size(), static_cast<std::size_t>(c.mParams));
        // A new signed bar rests on its neutral line at 0.5, an unsigned one at 0.
        EXPECT_FLOAT_EQ(histogram->GetValues()[0], c.mSigned ? 0.5f : 0.0f);
    }
}

TEST(Histogram, Tools)
{
    {
        SCOPED_TRACE("line from bar 2 at 0.2 to bar 6 at 1.0");
        HistogramRig rig;
        rig.histogram->CallSlot<void(int)>("SwitchTool", kToolLine);
        // x = 25 is bar 2 and y = 80 is 0.2. The drag ends on bar 6 at 1.0, so each of the four
        // steps between adds 0.8 / 4 = 0.2.
        rig.Press(25.0f, 80.0f);
        rig.Drag(65.0f, 0.0f);
        rig.Release();
        const std::vector<float> expected = {0, 0, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 0};
        for (std::size_t bar = 0; bar < expected.size(); ++bar)
            EXPECT_NEAR(rig.histogram->GetValues()[bar], expected[bar], 1e-5f) << bar;
        EXPECT_NEAR(rig.Param(4), 0.6f, 1e-5f);
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("set tool: the pointer is clamped, the last bar capped");
        // No tool is chosen here: the set tool is the one a new histogram starts with.
        HistogramRig rig;
        rig.SetParamValue(7, 0.9f);
        // Far outside the 80 x 100 area: x is held to the last bar and y to the bottom, so bar 7
        // falls from 0.9 to 0.
        rig.Press(300.0f, 500.0f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[7], 0.0f);
        rig.Drag(35.0f, 25.0f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[3], 0.75f);
        EXPECT_FALSE(rig.histogram->GetOpenEdits().empty()) << "open while dragging";
        rig.Release();
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("automatic tool: a right button erases even with Shift");
        HistogramRig rig;
        for (int bar = 0; bar < 8; ++bar)
            rig.SetParamValue(bar, 0.7f);
        rig.histogram->CallSlot<void(int)>("SwitchTool", kToolByModifier);
        const juce::ModifierKeys rightShift(juce::ModifierKeys::rightButtonModifier | juce::ModifierKeys::shiftModifier);
        // The height y = 10 would draw 0.9, so the zeros show that the bars are erased. The drag
        // goes from bar 1 to bar 4 in one event, and the bars 2 and 3 in between have to be erased
        // too.
        rig.Press(15.0f, 10.0f, rightShift);
        rig.Drag(45.0f, 10.0f, rightShift);
        rig.Release();
        const std::vector<float> expected = {0.7f, 0, 0, 0, 0, 0.7f, 0.7f, 0.7f};
        for (std::size_t bar = 0; bar < expected.size(); ++bar)
            EXPECT_FLOAT_EQ(rig.histogram->GetValues()[bar], expected[bar]) << bar;
        EXPECT_TRUE(rig.Balanced());
    }
    {
        SCOPED_TRACE("scale tool");
        HistogramRig rig;
        rig.SetParamValue(0, 0.4f);
        rig.SetParamValue(1, 0.8f);
        rig.histogram->CallSlot<void(int)>("SwitchTool", kToolScale);
        // The tool scales all bars together, whichever is under the pointer. Each drag multiplies
        // by 1 plus the share of the height moved since the event before: 25 of 100 pixels up is
        // 1.25, and 0.4 becomes 0.5.
        rig.Press(5.0f, 60.0f);
        rig.Drag(5.0f, 35.0f); // up a quarter
        EXPECT_NEAR(rig.histogram->GetValues()[0], 0.5f, 1e-5f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[2], 0.0f) << "a bar at the centre stays";
        rig.Drag(5.0f, 10.0f); // up another quarter: 0.8 x 1.25 x 1.25 > 1
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[1], 1.0f);
        // Bar 1 shows 1 but works on with 0.8 x 1.25 x 1.25 = 1.25. Had the shown value been used,
        // the result here would be 0.75.
        rig.Drag(5.0f, 35.0f); // down a quarter: 1.25 x 0.75 = 0.9375
        EXPECT_NEAR(rig.histogram->GetValues()[1], 0.9375f, 1e-5f) << "the working value was kept unclamped";
        rig.Release();
        EXPECT_TRUE(rig.Balanced());
    }
}

// A gesture that never sees its mouseUp must still end its edits, or the table would keep
// parameters open for good.
TEST(Histogram, EditsEndWhenTheGestureIsCutShort)
{
    for (const char* cut : {"hide", "disable", "destroy"})
    {
        SCOPED_TRACE(cut);
        HistogramRig rig;
        rig.Press(15.0f, 50.0f);
        rig.Drag(25.0f, 50.0f);
        // Press touched bar 1 and the drag bar 2; both have to be open here, or the checks after
        // the cut would prove nothing.
        ASSERT_EQ(rig.histogram->GetOpenEdits().size(), 2u);
        if (std::string(cut) == "hide")
            rig.histogram->setVisible(false);
        else if (std::string(cut) == "disable")
            rig.histogram->setEnabled(false);
        else
            rig.histogram.reset();
        // Only the table is asked, since in the last case the histogram no longer exists.
        for (const auto& entry : rig.OpenBrackets())
            EXPECT_EQ(entry.second, 0) << entry.first;
    }
}

TEST(Histogram, ShiftRule)
{
    {
        // With a shift of 0.5 the bar at 0.3 stands for the parameter 0.8. Adding and subtracting
        // a half agree once wrapped, so this block does not tell the direction; the next one does.
        HistogramRig rig(8, false, 0.5f);
        rig.Press(5.0f, 70.0f); // draws 0.3
        rig.Release();
        EXPECT_NEAR(rig.Param(0), 0.8f, 1e-5f);
        EXPECT_NEAR(rig.histogram->GetValues()[0], 0.3f, 1e-5f);
    }
    {
        // A value that wraps to 0 shows 1 when the bar stood above the centre, else 0.
        HistogramRig rig(8, false, 0.25f);
        // The bar is the parameter plus the shift, wrapped at 1: 0.5 + 0.25 shows 0.75, while 0.75
        // + 0.25 reaches 1 and wraps to 0. The same 0.75 is set twice, first with the bar low and
        // then with it at 0.75, and has to show 0 and then 1.
        rig.SetParamValue(0, 0.75f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[0], 0.0f);
        rig.SetParamValue(0, 0.5f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[0], 0.75f);
        rig.SetParamValue(0, 0.75f);
        EXPECT_FLOAT_EQ(rig.histogram->GetValues()[0], 1.0f);
    }
}

TEST(Histogram, RiseAnimation)
{
    // With t = step / 10 the first half is 8t⁴ and the second its mirror image, 1 - 8(1 - t)⁴:
    // step 3 gives 8 x 0.0081 = 0.0648 and step 7 gives 1 - 0.0648.
    const float easing[] = {0, 0.0008f, 0.0128f, 0.0648f, 0.2048f, 0.5f, 0.7952f, 0.9352f, 0.9872f, 0.9992f, 1};
    for (int step = 0; step <= 10; ++step)
        EXPECT_NEAR(Histogram::Easing(step), easing[step], 1e-5f) << step;

    HistogramRig rig(4);
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void()>(*rig.histogram, "AnimationTriggered"));
    rig.SetParamValue(0, 1.0f);
    rig.SetParamValue(1, 0.5f);
    ASSERT_TRUE(rig.histogram->CallSlot<void()>("Animate"));
    EXPECT_TRUE(rig.histogram->IsAnimating());
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"AnimationTriggered()"}));
    EXPECT_FLOAT_EQ(rig.histogram->GetValues()[0], 0.0f) << "bars start from the neutral line";
    rig.histogram->CallSlot<void()>("Animate");
    EXPECT_EQ(recorder.Events().size(), 1u) << "ignored while animating";

    // The ticks are called by hand, so that the test depends on no clock. Bar 0 has the target 1,
    // so after step 6 it shows Easing(6) itself.
    for (int tick = 0; tick < 7; ++tick) // steps 0 to 6
        rig.histogram->timerCallback();
    EXPECT_NEAR(rig.histogram->GetValues()[0], 0.7952f, 1e-5f);
    // A change mid-animation retargets the bar and restarts the easing.
    rig.SetParamValue(2, 0.4f);
    EXPECT_FLOAT_EQ(rig.histogram->GetTargets()[2], 0.4f);
    rig.histogram->timerCallback();
    EXPECT_FLOAT_EQ(rig.histogram->GetValues()[0], 0.0f) << "step 0 again";
    // Starts at 1 for the tick already made above. Steps 0 to 10 make eleven ticks; the bound of
    // 30 keeps an animation that does not stop from looping for ever.
    int ticks = 1;
    while (rig.histogram->IsAnimating() && ticks < 30)
    {
        rig.histogram->timerCallback();
        ++ticks;
    }
    EXPECT_EQ(ticks, 11) << "every bar arrives by the eleventh tick";
    // Compared exactly, as bars that have arrived must hold their targets without a rounding rest.
    EXPECT_EQ(rig.histogram->GetValues(), (std::vector<float>{1.0f, 0.5f, 0.4f, 0.0f}));

    // Signed: bars at the ends arrive at e = 0.5.
    HistogramRig signedRig(2, true);
    signedRig.SetParamValue(0, 1.0f);
    signedRig.SetParamValue(1, 0.0f);
    signedRig.histogram->CallSlot<void()>("Animate");
    // Six ticks run the steps 0 to 5, and Easing(5) = 0.5 is the whole way from the middle to
    // either end.
    for (int tick = 0; tick < 6; ++tick)
        signedRig.histogram->timerCallback();
    EXPECT_FALSE(signedRig.histogram->IsAnimating());
    EXPECT_EQ(signedRig.histogram->GetValues(), (std::vector<float>{1.0f, 0.0f}));
}

TEST(Histogram, DrawsBarsLocksAndTheNeutralLine)
{
    HistogramRig rig(4, true);
    rig.histogram->setSize(40, 100);
    rig.histogram->SetForegroundColour(juce::Colours::red);
    // On black the red channel reads directly as the alpha: the haze of 0.1 is about 26, and a
    // locked bar at half alpha over it is 127.5 + 13, about 140.
    rig.histogram->SetBackgroundColour(juce::Colours::black);
    // One bar is full and one empty, so that they run up and down from the middle; bars 2 and 3
    // stay on it and show the bare column and the line.
    rig.SetParamValue(0, 1.0f);
    rig.SetParamValue(1, 0.0f);
    rig.histogram->SetRestriction(kRestrictOddOnly); // bar 1 (k = 2) locked
    const juce::Image image = RenderComponent(*rig.histogram);
    EXPECT_EQ(PixelAt(image, 5, 20), juce::Colours::red) << "bar 0 up from the middle";
    EXPECT_NEAR(PixelAt(image, 5, 0).getRed(), 26, 2) << "its column's haze above it";
    EXPECT_NEAR(PixelAt(image, 5, 70).getRed(), 26, 2) << "and below it";
    EXPECT_NEAR(PixelAt(image, 15, 80).getRed(), 140, 3) << "bar 1 down, locked at half alpha over the column";
    EXPECT_EQ(PixelAt(image, 25, 50), juce::Colours::red) << "the middle line";
    EXPECT_NEAR(PixelAt(image, 25, 20).getRed(), 26, 2) << "an empty column at alpha 0.1";
}

TEST(Histogram, MendedFaults)
{
    // A "shift" that is not a finite number is refused naming element and attribute (it is
    // added to every bar's value).
    for (const std::string shift : {"half", "nan", "inf", "-inf", "1e99"})
        displaytest::ExpectInChild([shift] {
            MinimalShared shared;
            shared.AddParameter(kFirstParam, "Bar0");
            // The lookup always succeeds, so that a refusal cannot come from the parameter.
            shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) { return kFirstParam; };
            XmlSnippet snippet("<histogram bars-count=\"1\" shift=\"" + shift + "\" param=\"Bar0\"/>");
            try
            {
                std::unique_ptr<Histogram> refused(Histogram::Create(snippet.Root(), "h", shared.mShared));
            }
            catch (const std::exception& inError)
            {
                const std::string text = inError.what();
                return text.find("histogram") != std::string::npos && text.find("shift") != std::string::npos;
            }
            // Reached when Create accepted the shift, which fails the check.
            return false;
        });
    // A component of no size has no bar under the pointer (no division by its width).
    displaytest::ExpectInChild([] {
        HistogramRig rig;
        rig.histogram->setSize(0, 0);
        rig.Press(3.0f, 3.0f);
        rig.Drag(5.0f, 5.0f);
        rig.Release();
        // The whole gesture must leave the table untouched: with no bar under the pointer there is
        // nothing to write.
        return rig.shared.mTable.GetWrites().empty();
    });
}

} // namespace

} // namespace Histogram_test
} // namespace
