/*
 * Checks a step sequencer that edits a row of sliders with one mouse stroke and follows parameters
 * for length, position, links and accents. A fixture fills an in-memory parameter table,
 * constructs the sequencer and adds the sliders; InitAfterBuild then has to run before a test
 * sends strokes, slot calls or parameter changes. Strokes reach the sequencer as events in the
 * coordinates of the pressed slider. Results are read back from the table, from the sliders'
 * widths and colours, or from rendered pixels. One test builds the same structure from XML
 * instead.
 */
#include "jucecorvanelib/src/widgets/controls/StepSequencer.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
namespace StepSequencer_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::XmlSnippet;
using Attributes = StepSequencer::SStepSequencerAttribute;

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;
constexpr std::uint32_t kLength = 1;
constexpr std::uint32_t kPosition = 2;
// Each group has room for the twenty ids the fixture adds: links 10 to 29, accents 30 to 49, steps
// 100 to 119. With more than twenty, the links would run into the accents.
constexpr std::uint32_t kFirstLink = 10;
constexpr std::uint32_t kFirstAccent = 30;
constexpr std::uint32_t kFirstStep = 100;
const juce::Colour kBackground(0xFF303030);
const juce::Colour kNormal(0xFF00A000);
const juce::Colour kInactive(0xFF808080);
const juce::Colour kCurrent(0xFFFF0000);
const juce::Colour kAccent(0xFF0000FF);

// Link and accent keep their defaults, which are on, so these attributes ask for 2 + 2 * inSteps
// parameters, 18 for eight steps. The gradient is off so that pixel checks see plain colours.
Attributes MakeAttributes(std::size_t inSteps = 8, std::size_t inMinStep = 1)
{
    Attributes attributes;
    attributes.mMaxStep = inSteps;
    attributes.mMinStep = inMinStep;
    attributes.mCurrentColour = kCurrent;
    attributes.mAccentColour = kAccent;
    attributes.mAxisColour = juce::Colours::white;
    attributes.mDrawGradient = false;
    return attributes;
}

// Lists the ids in the order the constructor takes them: length, position, one link per step, one
// accent per step. A group that is switched off is left out altogether, so eight steps without
// links give 2 + 8 = 10 ids.
std::vector<std::uint32_t> Ids(const Attributes& inAttributes)
{
    std::vector<std::uint32_t> ids = {kLength, kPosition};
    for (std::uint32_t i = 0; i < inAttributes.mMaxStep; ++i)
        if (inAttributes.mLink)
            ids.push_back(kFirstLink + i);
    for (std::uint32_t i = 0; i < inAttributes.mMaxStep; ++i)
        if (inAttributes.mAccent)
            ids.push_back(kFirstAccent + i);
    return ids;
}

// A sequencer of 20 x 100 px step sliders made in code, built as the builder builds it.
struct Sequencer
{
    // inSliders is separate from the step count in the attributes, so a test can provoke the
    // mismatch that InitAfterBuild reports. The tests call InitAfterBuild themselves.
    explicit Sequencer(const Attributes& inAttributes = MakeAttributes(), std::size_t inSliders = 8)
    {
        // Length starts at its top value, so all steps are active until a test shortens it.
        shared.AddParameter(kLength, "Length", 1.0f);
        shared.AddParameter(kPosition, "Position");
        for (std::uint32_t i = 0; i < 20; ++i)
        {
            shared.AddParameter(kFirstLink + i, "Link " + std::to_string(i));
            shared.AddParameter(kFirstAccent + i, "Accent " + std::to_string(i));
            shared.AddParameter(kFirstStep + i, "Step " + std::to_string(i), 0.5f);
        }
        sequencer = std::make_unique<StepSequencer>("Seq", inAttributes, &shared.mTable, Ids(inAttributes));
        sequencer->setBounds(0, 0, static_cast<int>(20 * inSliders), 100);
        for (std::uint32_t i = 0; i < inSliders; ++i)
        {
            // Handed over to the sequencer as a child below; steps keeps a plain pointer for
            // access and never deletes it.
            auto* slider = new Slider("Step " + std::to_string(i), SSliderAttribute(), &shared.mTable, kFirstStep + i);
            slider->setBounds(static_cast<int>(20 * i), 0, 20, 100);
            slider->SetBackgroundColour(kBackground);
            slider->SetForegroundColour(kNormal);
            slider->SetDisabledColour(kInactive);
            slider->SetResizingMode(true, false);
            sequencer->AddSmartChild(slider);
            steps.push_back(slider);
        }
    }

    // Reads the parameter, not the slider, so it shows what a stroke has written to the table.
    float Step(std::size_t inStep) { return shared.mTable.FindParameter(kFirstStep + inStep)->mValue; }
    void Value(std::uint32_t inId, float inValue) { shared.mTable.SetValueFromOutside(inId, inValue); }
    // y in the sequencer for a value.
    static float YOf(float inValue) { return 100.0f * (1.0f - inValue); }
    // Presses 5 px from the left edge of a step and remembers the point and the slider, because
    // the later events of the stroke are expressed relative to them. Value 0.75 gives y 25.
    void Press(std::size_t inStep, float inValue, juce::ModifierKeys inMods = kLeft)
    {
        mDown = {5.0f, YOf(inValue)};
        mPressed = inStep;
        sequencer->onSmartComponentMouseDown(steps[inStep], MakeMouseEvent(*steps[inStep], mDown, inMods));
    }
    // The pressed slider keeps receiving the stroke, so x runs outside its bounds: pressed on step
    // 1 and dragged to step 3, x is 5 + 20 * 2 = 45, which is 65 in the sequencer. The steps are
    // subtracted as floats because the unsigned difference would wrap when dragging left.
    void DragTo(std::size_t inStep, float inValue, juce::ModifierKeys inMods = kLeft)
    {
        const juce::Point<float> now(mDown.x + 20.0f * (static_cast<float>(inStep) - static_cast<float>(mPressed)),
                                     YOf(inValue));
        sequencer->onSmartComponentMouseDrag(steps[mPressed], MakeDragEvent(*steps[mPressed], mDown, now, inMods));
    }
    // Ends the stroke at the press point, not at the last drag point, so the tests read the step
    // values before this call.
    void Release(juce::ModifierKeys inMods = kLeft)
    {
        sequencer->onSmartComponentMouseUp(steps[mPressed], MakeMouseEvent(*steps[mPressed], mDown, inMods));
    }

    // Declared before the sequencer so that it is destroyed after it: the sequencer and its
    // sliders are given a pointer to this table.
    MinimalShared shared;
    std::unique_ptr<StepSequencer> sequencer;
    std::vector<Slider*> steps;
    juce::Point<float> mDown;
    std::size_t mPressed = 0;
};

TEST(StepSequencer, RefusesBadCountsAndParameterLists)
{
    struct SCase
    {
        const char* mWhat;
        Attributes mAttributes;
        std::size_t mIds; // 0: the right count
        std::string mMessage;
    };
    Attributes noLink = MakeAttributes();
    noLink.mLink = false;
    // The full list is 2 + 8 + 8 = 18 ids, so 17 is one short. With links off only 2 + 0 + 8 = 10
    // are expected, and the same 18 are too many.
    const SCase cases[] = {
        {"one step", MakeAttributes(1, 0), 0, "Invalid number of steps, must be at least 2"},
        {"min above max", MakeAttributes(4, 5), 0, "Element step-sequencer, attribute min-step: 5 is above max-step 4"},
        {"a short list", MakeAttributes(), 17,
         "Element step-sequencer, attribute max-step: 17 parameters given instead of 2 + 8 links + 8 accents"},
        {"a list with links though link is off", noLink, 18,
         "Element step-sequencer, attribute max-step: 18 parameters given instead of 2 + 0 links + 8 accents"},
    };
    for (const SCase& c : cases)
    {
        MinimalShared shared;
        // Only the number of ids matters here, so every entry repeats the one parameter that
        // exists.
        std::vector<std::uint32_t> ids(c.mIds ? c.mIds : Ids(c.mAttributes).size(), kLength);
        shared.AddParameter(kLength, "Length");
        try
        {
            StepSequencer sequencer("Seq", c.mAttributes, &shared.mTable, ids);
            ADD_FAILURE() << c.mWhat;
        }
        catch (const Corvane::CException& inError)
        {
            // rfind with position 0 can match only at the beginning, so the text has to start with
            // the message but may go on after it.
            EXPECT_EQ(std::string(inError.what()).rfind(c.mMessage, 0), 0u) << c.mWhat << ": " << inError.what();
        }
        // A constructor that throws must leave no registration behind, or the table would hold on
        // to an object that never came to exist.
        EXPECT_EQ(shared.mTable.GetControllerCount(), 0u) << c.mWhat;
    }

    // Sliders are added after construction, so the constructor cannot compare them with the step
    // count; the check falls to InitAfterBuild.
    Sequencer missing(MakeAttributes(), 7);
    try
    {
        missing.sequencer->InitAfterBuild();
        ADD_FAILURE() << "seven sliders for eight steps";
    }
    catch (const Corvane::CException& inError)
    {
        EXPECT_EQ(std::string(inError.what()).rfind("Incompatible number of steps and sliders in sequencer", 0), 0u);
    }
}

TEST(StepSequencer, ReadsItsAttributes)
{
    MinimalShared shared;
    XmlSnippet node("<step-sequencer max-step='16' min-step='4' current-color='FFFF0000' link='0' "
                    "gradient-alpha='0.5'/>");
    const Attributes read = StepSequencer::ReadAttributes(node.Root(), shared.mShared);
    EXPECT_EQ(read.mMaxStep, 16u);
    EXPECT_EQ(read.mMinStep, 4u);
    EXPECT_EQ(read.mAxisColour, juce::Colour(0xFFFF0000)); // the current colour when absent
    EXPECT_FALSE(read.mLink);
    EXPECT_TRUE(read.mAccent);
    EXPECT_FLOAT_EQ(read.mGradientAlpha, 0.5f);

    struct SCase
    {
        std::string mXml;
        std::string mMessage;
    };
    // A negative max-step is reported as too few steps and is not wrapped into a huge unsigned
    // count. A negative min-step is reported with the value as written.
    const SCase cases[] = {
        {"<step-sequencer min-step='1'/>", "Element step-sequencer, attribute max-step: required"},
        {"<step-sequencer max-step='8'/>", "Element step-sequencer, attribute min-step: required"},
        {"<step-sequencer max-step='-3' min-step='1'/>", "Invalid number of steps, must be at least 2"},
        {"<step-sequencer max-step='8' min-step='-1'/>",
         "Element step-sequencer, attribute min-step: not negative expected instead of -1"},
        {"<step-sequencer max-step='8' min-step='1' accent='on'/>",
         "Invalid argument for attribute accent in node step-sequencer: required 0 or 1 instead of : on"},
        {"<step-sequencer max-step='8' min-step='1' gradient-alpha='half'/>",
         "Element step-sequencer, attribute gradient-alpha"},
    };
    for (const SCase& c : cases)
    {
        XmlSnippet bad(c.mXml);
        try
        {
            StepSequencer::ReadAttributes(bad.Root(), shared.mShared);
            ADD_FAILURE() << c.mXml;
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mMessage), std::string::npos) << inError.what();
        }
    }
}

TEST(StepSequencer, TheThreeToolsAndTheRightButton)
{
    // Draw: each step under the stroke takes the pointer's value.
    Sequencer draw;
    draw.sequencer->InitAfterBuild();
    draw.Press(1, 0.75f);
    // Only the step under an event is written; the draw tool does not interpolate between two
    // events.
    draw.DragTo(3, 0.25f);
    EXPECT_NEAR(draw.Step(1), 0.75f, 1e-3f);
    EXPECT_NEAR(draw.Step(2), 0.5f, 1e-3f); // not crossed by an event
    EXPECT_NEAR(draw.Step(3), 0.25f, 1e-3f);
    // Above the top: 1; below the bottom: 0.
    draw.DragTo(4, 1.5f);
    // y is 150 here and was -50 in the move before. A stroke already begun is limited to the value
    // range, unlike a press above the sequencer, which is ignored further down.
    draw.DragTo(5, -0.5f);
    EXPECT_NEAR(draw.Step(4), 1.0f, 1e-3f);
    EXPECT_NEAR(draw.Step(5), 0.0f, 1e-3f);
    draw.Release();

    // Line: from step 2 at 0.2 to step 6 at 0.6; back to step 2 sets it to the pointer's value.
    Sequencer line;
    line.sequencer->InitAfterBuild();
    line.sequencer->CallSlot<void(int)>("SelectCurrentTool", 1);
    line.Press(2, 0.2f);
    // The line runs from the press point to the pointer: a rise of 0.4 over four steps adds 0.1
    // per step, so step 4 gets 0.4.
    line.DragTo(6, 0.6f);
    for (std::size_t step = 2; step <= 6; ++step)
        EXPECT_NEAR(line.Step(step), 0.2f + 0.1f * static_cast<float>(step - 2), 1e-3f) << step;
    // Start and end now share a step, so there is no distance over which to spread a slope.
    line.DragTo(2, 0.9f);
    EXPECT_NEAR(line.Step(2), 0.9f, 1e-3f);
    line.Release();

    // A right-button stroke while drawing resets to the centre, then drawing again.
    Sequencer right;
    right.sequencer->InitAfterBuild();
    // Both steps are moved off 0.5 first, otherwise a reset to the centre would leave nothing to
    // see.
    right.Value(kFirstStep + 3, 0.9f);
    right.Value(kFirstStep + 4, 0.1f);
    // The 0.2 under the pointer is ignored; this stroke writes 0.5 to the steps it meets.
    right.Press(3, 0.2f, kRight);
    EXPECT_EQ(right.sequencer->GetMode(), StepSequencer::kResetToCentre);
    right.DragTo(4, 0.2f, kRight);
    EXPECT_NEAR(right.Step(3), 0.5f, 1e-3f);
    EXPECT_NEAR(right.Step(4), 0.5f, 1e-3f);
    right.Release(kRight);
    // The reset mode lasts for the stroke only, and the release brings the drawing mode back.
    EXPECT_EQ(right.sequencer->GetMode(), StepSequencer::kDraw);

    // With the line tool a right-button stroke keeps drawing lines.
    right.sequencer->CallSlot<void(int)>("SelectCurrentTool", 1);
    right.Press(0, 0.0f, kRight);
    EXPECT_EQ(right.sequencer->GetMode(), StepSequencer::kLine);
    right.Release(kRight);

    // Bad tool numbers change nothing; a press left of or above the sequencer does nothing.
    for (int tool : {3, -1, 1000})
    {
        right.sequencer->CallSlot<void(int)>("SelectCurrentTool", tool);
        EXPECT_EQ(right.sequencer->GetMode(), StepSequencer::kLine) << tool;
        EXPECT_EQ(right.sequencer->GetSelectedTool(), StepSequencer::kLine) << tool;
    }
    // The strokes above left writes behind, which would hide whether the two presses add any.
    right.shared.mTable.ClearRecords();
    // Step 0 begins at the sequencer's left edge, so x -4 in the slider is outside the sequencer
    // as well.
    right.sequencer->onSmartComponentMouseDown(right.steps[0], MakeMouseEvent(*right.steps[0], {-4, 50}));
    right.sequencer->onSmartComponentMouseDown(right.steps[0], MakeMouseEvent(*right.steps[0], {4, -1}));
    EXPECT_TRUE(right.shared.mTable.GetWrites().empty());
}

TEST(StepSequencer, PressesOnAStepSliderReachTheSequencer)
{
    Sequencer s;
    s.sequencer->InitAfterBuild();
    // After InitAfterBuild the slider's own drag is suspended, which leaves the stroke to the
    // sequencer.
    EXPECT_TRUE(s.steps[2]->IsDragSuspended());
    // Goes through the slider's own handler, unlike the fixture's helpers, which call the
    // sequencer directly. y 30 of 100 gives 1 - 0.3 = 0.7.
    s.steps[2]->mouseDown(MakeMouseEvent(*s.steps[2], {5, 30}));
    EXPECT_NEAR(s.Step(2), 0.7f, 1e-3f);
    // Leaving the pressed step hides its parameter tooltip until the release.
    s.steps[2]->mouseDrag(MakeDragEvent(*s.steps[2], {5, 30}, {45, 30}));
    EXPECT_FALSE(s.steps[2]->GetShowParamTooltip());
    // x 45 in step 2 is 40 + 45 = 85 in the sequencer, which lies in step 4 (80 to 100).
    EXPECT_NEAR(s.Step(4), 0.7f, 1e-3f);
    s.steps[2]->mouseUp(MakeDragEvent(*s.steps[2], {5, 30}, {45, 30}));
    EXPECT_TRUE(s.steps[2]->GetShowParamTooltip());
}

TEST(StepSequencer, EraseAllAndRandomize)
{
    Sequencer s;
    s.sequencer->InitAfterBuild();
    for (std::uint32_t i = 0; i < 8; ++i)
        s.Value(kFirstStep + i, 0.1f);
    // Erasing sets the centre value 0.5, not 0, which is why the steps were moved to 0.1 first.
    s.sequencer->CallSlot<void()>("EraseAll");
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(s.Step(i), 0.5f, 1e-3f) << i;

    // Each step its own value, drawn anew at each call: from [0, 1), on the steps' grid of 0.001,
    // which rounds the top of the range to 1.
    std::vector<float> previous(8, 0.5f);
    for (int round = 0; round < 2; ++round)
    {
        s.sequencer->CallSlot<void()>("Randomize");
        std::vector<float> values;
        for (std::size_t i = 0; i < 8; ++i)
            values.push_back(s.Step(i));
        for (float value : values)
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value;
        // Eight equal values would mean one draw shared by the whole row. Two equal ones can
        // happen by chance on a grid of 0.001 and are allowed.
        EXPECT_NE(std::set<float>(values.begin(), values.end()).size(), 1u);
        // A generator started afresh at each call would repeat the values of the first round.
        EXPECT_NE(values, previous);
        previous = values;
    }
}

// Each step in order takes the generator's next value: JUCE's generator from seed 63 (its
// 48-bit linear congruence, worked out apart), to the step sliders' 0.001.
TEST(StepSequencer, RandomizeWithAFixedSeed)
{
    Sequencer s;
    s.sequencer->InitAfterBuild();
    juce::Random seeded(63);
    s.sequencer->SetRandom(seeded);
    s.sequencer->CallSlot<void()>("Randomize");
    // The list is in step order, so an extra draw before the loop or another direction through the
    // steps would shift or reverse it.
    const float expected[8] = {0.006f, 0.052f, 0.360f, 0.708f, 0.436f, 0.279f, 0.809f, 0.350f};
    // The tolerance is far below the grid of 0.001, so the rounded values have to match and not
    // merely lie close.
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_NEAR(s.Step(i), expected[i], 1e-6f) << i;
}

TEST(StepSequencer, PositionLengthAndColoursFollowTheParameters)
{
    // With min-step 2 the length parameter spans 2 to 8 steps, so value 0 still leaves two steps
    // active.
    Sequencer s(MakeAttributes(8, 2));
    s.sequencer->InitAfterBuild();
    // The position is multiplied by the step count and cut to a whole number: 0.4 * 8 = 3.2 gives
    // 3, while 1 would give 8, one past the last index.
    s.Value(kPosition, 0.4f); // step 3
    s.Value(kLength, 0.5f);   // 2 + 0.5 * 6 = 5
    EXPECT_EQ(s.sequencer->GetCurrentStep(), 3u);
    EXPECT_EQ(s.sequencer->GetActiveLength(), 5u);
    s.Value(kPosition, 1.0f);
    EXPECT_EQ(s.sequencer->GetCurrentStep(), 7u); // clamped to the last step
    s.Value(kPosition, 0.4f);
    // Step 3 is now current and accented at once, step 5 is accented only and step 6 is neither,
    // which covers the order of precedence.
    s.Value(kFirstAccent + 3, 1.0f);
    s.Value(kFirstAccent + 5, 1.0f);
    EXPECT_EQ(s.steps[3]->GetForegroundColour(), kCurrent); // the current colour wins over the accent
    EXPECT_EQ(s.steps[5]->GetForegroundColour(), kAccent);
    EXPECT_EQ(s.steps[6]->GetForegroundColour(), kNormal);

    // Grey cover from the active length on; alternating backgrounds in groups of four.
    s.Value(kLength, 2.0f / 6.0f); // 4 active steps
    // The image starts fully transparent, and the software image type keeps its pixels in memory
    // where they can be read.
    juce::Image image(juce::Image::ARGB, 160, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics graphics(image);
        s.sequencer->Draw(graphics);
        s.sequencer->DrawHighlight(graphics);
    }
    // x 10 and 70 lie in steps 0 and 3, x 90 and 150 in steps 4 and 7, on either side of the
    // border at 4 * 20 = 80.
    EXPECT_EQ(PixelAt(image, 10, 10), kBackground);
    EXPECT_EQ(PixelAt(image, 70, 10), kBackground);
    EXPECT_EQ(PixelAt(image, 90, 10), kInactive);
    EXPECT_EQ(PixelAt(image, 150, 90), kInactive);
    // With all eight steps active the cover goes away, and a fresh image keeps the earlier drawing
    // from showing through.
    s.Value(kLength, 1.0f);
    juce::Image full(juce::Image::ARGB, 160, 100, true, juce::SoftwareImageType());
    {
        juce::Graphics graphics(full);
        s.sequencer->Draw(graphics);
        s.sequencer->DrawHighlight(graphics);
    }
    // x 90 is in step 4, the first of the second group of four, whose background is painted with
    // 0.6 of its alpha.
    EXPECT_EQ(PixelAt(full, 90, 10), kBackground.withMultipliedAlpha(0.6f));
}

TEST(StepSequencer, TheTrailStartsFiveStepsLeftOfTheCurrentStepsEnd)
{
    Attributes attributes = MakeAttributes(10, 1);
    attributes.mDrawGradient = true;
    // Full gradient alpha lets the trail end nearly opaque, which the check for an alpha above 200
    // relies on.
    attributes.mGradientAlpha = 1.0f;
    attributes.mAxisColour = juce::Colour(0xFFFFFF00);
    // The trail reaches five steps of 20 px back from the current step's right edge: 160 - 100 =
    // 60 for step 7, while 80 - 100 = -20 for step 3 is cut to 0. Positions in the middle of a
    // step's share, such as 0.35 * 10 = 3.5, keep float rounding from choosing the neighbour.
    for (auto [position, trailStart] : {std::pair{0.35f, 0}, std::pair{0.75f, 60}})
    {
        Sequencer s(attributes, 10);
        s.sequencer->InitAfterBuild();
        s.Value(kPosition, position); // step 3, then 7 (right edges 80 and 160)
        juce::Image image(juce::Image::ARGB, 200, 100, true, juce::SoftwareImageType());
        {
            juce::Graphics graphics(image);
            // Only the highlight is drawn, so a pixel outside the trail stays at alpha 0.
            s.sequencer->DrawHighlight(graphics);
        }
        const int right = 20 * (static_cast<int>(s.sequencer->GetCurrentStep()) + 1);
        EXPECT_GT(PixelAt(image, right - 2, 10).getAlpha(), 200) << position;
        EXPECT_EQ(PixelAt(image, right + 2, 10).getAlpha(), 0) << position;
        // A trail cut off at the left edge has no pixel before it to look at.
        if (trailStart > 0)
        {
            EXPECT_EQ(PixelAt(image, trailStart - 2, 10).getAlpha(), 0) << position;
        }
        EXPECT_GT(PixelAt(image, trailStart + 30, 10).getAlpha(), 0) << position;
    }
}

TEST(StepSequencer, LinkedStepsReachTheNextStep)
{
    Sequencer s;
    s.sequencer->InitAfterBuild();
    // Steps 20 px wide already touch, so linking step 2 changes no width yet.
    s.Value(kFirstLink + 2, 1.0f);
    s.Value(kFirstLink + 7, 1.0f); // the last step keeps its width
    EXPECT_EQ(s.steps[2]->getWidth(), 20);
    EXPECT_EQ(s.steps[7]->getWidth(), 20);
    EXPECT_EQ(s.steps[3]->getWidth(), 20);

    // Narrower laid-out steps: a linked one reaches the next one's left edge.
    for (Slider* step : s.steps)
        step->setSize(10, 100);
    s.sequencer->setSize(160, 100); // unchanged: no layout
    // JUCE sends no resize for an unchanged size, so the layout is called for directly.
    s.sequencer->OnResized();
    // Doubling the width from 160 takes a step from its laid-out 20 px to 40 px; scaling the 10 px
    // set by hand would have given 20.
    s.sequencer->setSize(320, 100);
    EXPECT_EQ(s.steps[3]->getWidth(), 40);
    EXPECT_EQ(s.steps[2]->getWidth(), s.steps[3]->getX() - s.steps[2]->getX());
    EXPECT_EQ(s.steps[2]->getWidth(), 40);
    // Unlinking returns step 2 to its own width, which is 40 here as well.
    s.Value(kFirstLink + 2, 0.0f);
    EXPECT_EQ(s.steps[2]->getWidth(), 40);
}

TEST(StepSequencer, BuildsThroughTheBuilder)
{
    RegisterGeneralWidgets();
    RegisterControlsAndCables();
    BuiltView view(200, 100);
    auto& table = view.Builder().GetParameterTable();
    std::string children;
    std::string params;
    // Length, position and four links: accent='0' means that no accent ids are expected, so 2 + 4
    // = 6 are enough for four steps.
    for (std::uint32_t id : {1u, 2u, 10u, 11u, 12u, 13u})
        params += "<multiple_params param='" + std::to_string(id) + "'/>";
    // Covers the ids above and the faders' 20 to 23, all present before the build refers to them.
    for (std::uint32_t id = 1; id <= 24; ++id)
        table.AddParameter(widgettest::PlainParameter(id));
    for (int i = 0; i < 4; ++i)
        children += "<fader title='S" + std::to_string(i) + "' param='" + std::to_string(20 + i) + "' x='" +
                    std::to_string(20 * i) + "' y='0' w='20' h='100'/>";
    ASSERT_TRUE(view.Build("<step-sequencer title='Seq' x='0' y='0' w='80' h='100' max-step='4' min-step='1' "
                           "accent='0'>" +
                           params + children + "</step-sequencer>"))
        << view.Error();
    auto* sequencer = view.Get<StepSequencer>("Seq");
    ASSERT_NE(sequencer, nullptr);
    EXPECT_EQ(sequencer->GetLinkValues().size(), 4u);
    EXPECT_TRUE(sequencer->GetAccentValues().empty());

    BuiltView tooFew(200, 100);
    for (std::uint32_t id = 1; id <= 24; ++id)
        tooFew.Builder().GetParameterTable().AddParameter(*table.FindParameter(id));
    // Five steps need 2 + 5 = 7 ids, hence the extra 14. With the parameter count right, the four
    // faders are what is left to refuse.
    EXPECT_FALSE(tooFew.Build("<step-sequencer title='Seq' x='0' y='0' w='80' h='100' max-step='5' min-step='1' "
                              "accent='0'>" +
                              params + "<multiple_params param='14'/>" + children + "</step-sequencer>"));
    EXPECT_NE(tooFew.Error().find("Incompatible number of steps and sliders in sequencer"), std::string::npos)
        << tooFew.Error();
}

} // namespace

} // namespace StepSequencer_test
} // namespace
