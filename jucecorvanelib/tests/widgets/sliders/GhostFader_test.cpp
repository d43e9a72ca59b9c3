// The ghost value under a fader cap: what the six views share (typed), the cap over the ghost on
// the bar and the knob (pixels), jumps to the mouse, the discrete drag speed and the glow.
#include "jucecorvanelib/src/widgets/sliders/families/GhostFader.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace {
namespace GhostFader_test {

using namespace slidertest;
using testsupport::gui::PixelAt;
using testsupport::gui::QuietMidiManager;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

namespace {

const juce::Colour kRed(0xFFFF0000);

// The alias gives these typed tests their own suite name while the fixture code stays shared.
template <typename Slider>
using GhostFaderViews = ViewsFixture<Slider>;

using AllViews = ::testing::Types<JCL::GhostFaderISlider, JCL::GhostFaderSoftBar, JCL::GhostFaderSoftKnob,
                                  JCL::GhostFaderImageSlider, JCL::GhostFaderTextSlider,
                                  JCL::GhostFaderImageTextSlider>;
TYPED_TEST_SUITE(GhostFaderViews, AllViews);

struct GhostFaderTest : FamilyFixture
{
};

} // namespace

TYPED_TEST(GhostFaderViews, AttributesOfBothFeaturesAndTheCapError)
{
    // The base class depends on TypeParam, so its members need this-> and its member templates
    // also need the template keyword.
    auto slider = this->template Make<TypeParam>(
        this->Xml(R"(fader-size="12" fader-color="FFFF0000" ghost-color="FF00FF00" jump-to-mouse="0")"));
    // Shown at its reference height, the slider has scale 1 and the cap keeps the 12 from the
    // attribute.
    EXPECT_EQ(slider->GetCapSize(), 12);
    EXPECT_EQ(slider->mColour, kRed);
    EXPECT_EQ(slider->mGhostColour, kGreen);
    EXPECT_FALSE(slider->mJumpToMouse);
    EXPECT_FALSE(slider->GetTooltipText().empty());
    EXPECT_TRUE(this->template Make<TypeParam>(this->Xml(R"(fader-size="3" show-standard-tooltip="0")"))
                    ->GetTooltipText()
                    .empty());
    // The "s" in the message is the name that CreateError passes to Create.
    EXPECT_THAT(this->template CreateError<TypeParam>(this->Xml(R"(ghost-color="FF00FF00")")),
                HasSubstr("Fader s needs a fader-image or a fader-size"));
    // The valid fader-size gets past the cap check, so the error can only come from the colour.
    EXPECT_THAT(this->template CreateError<TypeParam>(this->Xml(R"(fader-size="3" ghost-color="xyz")")),
                HasSubstr("Attribute color malformed"));
}

TYPED_TEST(GhostFaderViews, APressBesideTheCapJumpsInsideOneEdit)
{
    // Height 100, value 0.25: the press at y = 25 is beside the cap on every view.
    auto slider = this->template Make<TypeParam>(this->Xml(R"(fader-size="10")"));
    const juce::Point<float> at(10.0f, 25.0f);
    slider->mouseDown(Event(*slider, at, at));
    // Checked before the release: the press alone sets 1 - 25 / 100 = 0.75. The jump maps the full
    // height, not the shorter travel of the cap.
    EXPECT_FLOAT_EQ(this->Value(7), 0.75f);
    slider->mouseUp(Event(*slider, at, at));
    // Begin, one value, end: the jump must fall inside the edit that the press opens, with no
    // second begin of its own.
    EXPECT_EQ(this->mCalls.mCalls, "b7 v7 e7");
}

TYPED_TEST(GhostFaderViews, EveryFeedbackValueRepaints)
{
    auto slider = this->template Make<TypeParam>(this->Xml(R"(fader-size="10")"));
    // The component takes ownership of the cache, so it must not be deleted here and the pointer
    // is good only while the slider lives.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    slider->setCachedComponentImage(cache);
    // A baseline, since installing the cache or earlier steps may already have counted.
    const int before = cache->mInvalidateAll;
    slider->OnFeedbackValue(7, 0.9f);
    slider->OnFeedbackValue(7, 0.9f);
    slider->OnFeedbackValue(7, -1.0f);
    // The repeated 0.9 and the negative value count too, so there is no shortcut for an unchanged
    // value. The -1 is stored as it is, not clamped to 0.
    EXPECT_EQ(cache->mInvalidateAll, before + 3);
    EXPECT_FLOAT_EQ(slider->GetFeedbackValue(), -1.0f);
}

TYPED_TEST(GhostFaderViews, PaintedAndPressedBeforeBeingBuilt)
{
    // No reference height yet: scale 1, the cap keeps its size and nothing divides by zero.
    XmlSnippet xml(this->Xml(R"(fader-size="10" fader-color="FFFF0000")"));
    // Created by hand because Make would call InitAfterBuild, the very step this test leaves out.
    std::unique_ptr<TypeParam> slider(TypeParam::Create(xml.Root(), "s", nullptr, this->mShared.mShared));
    slider->setSize(20, 100);
    EXPECT_EQ(slider->GetCapSize(), 10);
    // Gives the paint a ghost to draw, from 0.25 up to 0.5, so that path also runs without a
    // reference height.
    slider->OnFeedbackValue(7, 0.5f);
    RenderComponent(*slider);
    const juce::Point<float> at(10.0f, 25.0f);
    slider->mouseDown(Event(*slider, at, at));
    slider->mouseUp(Event(*slider, at, at));
    EXPECT_FLOAT_EQ(this->Value(7), 0.75f);
}

TEST_F(GhostFaderTest, CapIsDrawnOverTheGhostOnTheBar)
{
    // One row of expectations for a bar of 20 x 100. The ghost spans the full height, while the
    // cap travels only 100 - 10 = 90 rows: at 0.2 its top is 0.8 * 90 = 72.
    struct SCase
    {
        const char* mAttributes;
        float mValue;
        float mGhost;
        int mGhostTop; // green rows mGhostTop..mGhostBottom outside the cap; -1: no ghost
        int mGhostBottom;
        int mCapTop; // red rows, 10 of them
    };
    const SCase cases[] = {
        {"", 0.2f, 0.8f, 20, 71, 72},   // ghost 20..79 under the cap 72..81
        {"", 0.2f, -1.0f, -1, 0, 72},   // no feedback value yet
        {"", 0.2f, 0.2f, -1, 0, 72},    // length 0
        {R"(reverse="1")", 0.2f, 0.6f, 28, 39, 18}, // the value is mirrored (0.8), the ghost is not
    };
    // In the reversed case the shown value 0.8 is at row 20 and the ghost 0.6 at row 40, so the
    // ghost fills rows 20..39. The cap starts at 0.2 * 90 = 18 and hides rows up to 27, which
    // leaves 28..39 green.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " " + std::to_string(c.mGhost));
        // Set before Make so that the bar starts from it. A new bar per case also keeps one case's
        // feedback value out of the next.
        mShared.mTable.FindParameter(7)->mValue = c.mValue;
        auto bar = Make<JCL::GhostFaderSoftBar>(std::string("<softbar param=\"7\" ghost-color=\"FF00FF00\" "
                                                            "fader-size=\"10\" fader-color=\"FFFF0000\" ") +
                                                c.mAttributes + "/>");
        // A negative ghost is not sent at all, so that case tests the state of a bar that has
        // never received feedback.
        if (c.mGhost >= 0.0f)
            bar->OnFeedbackValue(7, c.mGhost);
        const juce::Image image = RenderComponent(*bar);
        for (int y = 0; y < 100; ++y)
        {
            const juce::Colour pixel = PixelAt(image, 10, y);
            // Inside the cap each row must be red, which proves that the cap is painted after the
            // ghost. Outside it, comparing two booleans fails both for a missing green row and for
            // a green row too many.
            if (y >= c.mCapTop && y < c.mCapTop + 10)
                EXPECT_EQ(pixel, kRed) << y;
            else
                EXPECT_EQ(pixel == kGreen, c.mGhostTop >= 0 && y >= c.mGhostTop && y <= c.mGhostBottom) << y;
        }
    }
}

TEST_F(GhostFaderTest, CapIsDrawnOverTheGhostOnTheKnob)
{
    // Value 0 with feedback 1 stretches the ghost over the whole range, so the ring passes the top
    // while the cap sits at its start.
    mShared.mTable.FindParameter(7)->mValue = 0.0f;
    auto knob = Make<JCL::GhostFaderSoftKnob>(
        R"(<softknob param="7" ghost-color="FF00FF00" fader-size="8" fader-color="FFFF0000"/>)", 100, 100);
    knob->OnFeedbackValue(7, 1.0f);
    const juce::Image image = RenderComponent(*knob);
    EXPECT_EQ(PixelAt(image, 50, 12), kGreen) << "the ghost ring, straight up";
    // The knob itself tells where its cap is, so the test does not repeat the arc geometry. The
    // arguments must match the value 0 and the cap size 8 of the element.
    const juce::Rectangle<float> cap = knob->GetCursorBounds(0.0f, 8);
    EXPECT_EQ(PixelAt(image, static_cast<int>(cap.getCentreX()), static_cast<int>(cap.getCentreY())), kRed);

    // A GUI resize: the cap follows the scale (built at 100, shown at 200: 16 pixels).
    knob->setSize(200, 200);
    // 8 * 200 / 100 = 16, with the height at build time as the divisor.
    EXPECT_EQ(knob->GetCapSize(), 16);
}

TEST_F(GhostFaderTest, JumpToTheMouse)
{
    // mExpected equal to mStart means that no jump takes place, and the check of the call log
    // below relies on that.
    struct SCase
    {
        const char* mAttributes;
        float mStart;
        juce::Point<float> mAt;
        float mExpected;
    };
    // Vertical: 20 x 100; horizontal: 200 x 20. A 20-pixel cap at 0.25 covers rows 60..79.
    const SCase cases[] = {
        {"", 0.25f, {10.0f, 25.0f}, 0.75f},
        {"", 0.25f, {10.0f, 60.0f}, 0.25f},  // top edge: inside
        {"", 0.25f, {10.0f, 80.0f}, 0.2f},   // bottom edge: outside
        {"", 0.25f, {10.0f, 120.0f}, 0.0f},  // below the slider: clamped
        {R"(horizontal="1")", 0.25f, {50.0f, 10.0f}, 0.25f},
        {R"(horizontal="1")", 0.0f, {50.0f, 10.0f}, 0.25f},
        {R"(reverse="1")", 0.5f, {10.0f, 25.0f}, 0.25f},
        {R"(reverse="1" horizontal="1")", 0.5f, {50.0f, 10.0f}, 0.75f},
        {R"(jump-to-mouse="0")", 0.25f, {10.0f, 25.0f}, 0.25f},
        // No colour and no image: nothing is drawn, yet the cap is there for the mouse.
        {"", 0.25f, {10.0f, 70.0f}, 0.25f},
    };
    // Traced cases: horizontal at 0.25, the cap starts at 0.25 * 180 = 45 and covers x = 50, so
    // nothing moves; at 0 it covers 0..19 and the press jumps to 50 / 200 = 0.25. Reversed, y = 25
    // gives 25 / 100 = 0.25, and reversed horizontal gives 1 - 0.25 = 0.75.
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " at " + c.mAt.toString().toStdString());
        mShared.mTable.FindParameter(7)->mValue = c.mStart;
        // The attribute text decides the shape, so that the long side lies along the direction of
        // travel.
        const bool horizontal = std::string(c.mAttributes).find("horizontal") != std::string::npos;
        auto slider = Make<JCL::GhostFaderISlider>(std::string(R"(<slider param="7" fader-size="20" )") +
                                                       c.mAttributes + "/>",
                                                   horizontal ? 200 : 20, horizontal ? 20 : 100);
        // Press and release at the same point: with no drag between them, a changed value can only
        // come from the jump.
        slider->mouseDown(Event(*slider, c.mAt, c.mAt));
        slider->mouseUp(Event(*slider, c.mAt, c.mAt));
        EXPECT_FLOAT_EQ(Value(7), c.mExpected);
        // Without a jump the edit still begins and ends but sends no value. The exact float
        // comparison works because both sides come from the same literals in the table.
        EXPECT_EQ(mCalls.mCalls, c.mExpected == c.mStart ? "b7 e7" : "b7 v7 e7");
    }

    // No jump in an assign mode.
    mShared.mTable.FindParameter(7)->mValue = 0.25f;
    // Set before the slider is created, so that the parameter is already assignable when the
    // slider is built.
    mShared.mTable.FindParameter(7)->mMidiAssignable = true;
    // Declared before the slider so that it is destroyed after it. Make passes a null MIDI
    // manager, which is why this slider is put together by hand.
    QuietMidiManager midi;
    XmlSnippet xml(R"(<slider param="7" fader-size="20"/>)");
    std::unique_ptr<JCL::GhostFaderISlider> slider(
        JCL::GhostFaderISlider::Create(xml.Root(), "s", &midi, mShared.mShared));
    slider->setSize(20, 100);
    slider->InitAfterBuild();
    slider->GetMidiAssignable(7)->SetMidiAssignMode(true);
    const juce::Point<float> at(10.0f, 25.0f);
    slider->mouseDown(Event(*slider, at, at));
    slider->mouseUp(Event(*slider, at, at));
    // The same press moved the value to 0.75 in the first case above; here assign mode must leave
    // it alone.
    EXPECT_FLOAT_EQ(Value(7), 0.25f);
    slider->GetMidiAssignable(7)->SetMidiAssignMode(false);
}

TEST_F(GhostFaderTest, DiscreteVerticalDragRunsAtHalfTheFollowMouseSpeed)
{
    // Five steps, value 0: the press lands on the cap (rows 90..99), then 90 pixels up.
    struct SCase
    {
        juce::ModifierKeys mMods;
        const char* mAttributes;
        float mExpected;
    };
    // With five steps the raw value is multiplied by 4 and rounded: 0.45 * 4 = 1.8 gives step 2,
    // or 0.5, while 0.36 * 4 = 1.44 would give step 1. The divisor 200 is twice the slider's
    // height, hence half the speed of the mouse.
    const SCase cases[] = {
        {kLeft, "", 0.5f},                 // 90 / 200 = 0.45: step 2 of 0..4 (the standard 0.36: step 1)
        {kCtrl, "", 0.0f},                 // the standard fine rule: 0.0225
        {kLeft, R"(horizontal="1")", 0.0f}, // horizontal: the standard rule, and a vertical drag moves nothing
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        // The table outlives each slider, so the step reached by the previous case has to be
        // undone.
        mShared.mTable.FindParameter(11)->mValue = 0.0f;
        auto slider =
            Make<JCL::GhostFaderISlider>(std::string(R"(<slider param="11" fader-size="10" )") + c.mAttributes + "/>");
        // The press must hit the cap, or a jump would mix with the drag. x = 5 also lies on the
        // cap of the horizontal case, which covers columns 0..9 at value 0.
        Gesture(*slider, {5.0f, 95.0f}, {{5.0f, 5.0f}}, c.mMods);
        EXPECT_FLOAT_EQ(Value(11), c.mExpected);
        // Only the ends of the log are fixed, because the value calls in between differ from case
        // to case.
        EXPECT_THAT(mCalls.mCalls, ::testing::StartsWith("b11"));
        EXPECT_THAT(mCalls.mCalls, ::testing::EndsWith("e11"));
    }
}

TEST_F(GhostFaderTest, GlowOnlyAroundAColourCap)
{
    // The picture has the same height, 10, as the colour caps, so one set of rows serves all three
    // sliders.
    const std::string image = testsupport::gui::WriteImageFile(mDir / "cap.png", 20, 10, kRed);
    auto colour = Make<JCL::GhostFaderISlider>(R"(<slider param="7" fader-size="10" fader-color="FFFF0000"
                                               fader-glow="1"/>)");
    auto noGlow = Make<JCL::GhostFaderISlider>(R"(<slider param="7" fader-size="10" fader-color="FFFF0000"/>)");
    auto pictured = Make<JCL::GhostFaderISlider>("<slider param=\"7\" fader-glow=\"1\" fader-image=\"" + image + "\"/>");
    // The cap at 0.25 covers rows 67..76: row 64 is in the glow only.
    EXPECT_GT(PixelAt(RenderComponent(*colour), 10, 64).getAlpha(), 0);
    // The control: without fader-glow the row above the cap stays fully transparent, so the alpha
    // found before comes from the glow.
    EXPECT_EQ(PixelAt(RenderComponent(*noGlow), 10, 64).getAlpha(), 0);
    const juce::Image drawn = RenderComponent(*pictured);
    // Shows that the picture was loaded and drawn, so the empty row 64 checked next means no glow
    // rather than no cap.
    EXPECT_EQ(PixelAt(drawn, 10, 70), kRed);
    EXPECT_EQ(PixelAt(drawn, 10, 64).getAlpha(), 0);
}

TEST_F(GhostFaderTest, DrawAndMousePathsAllocateNothing)
{
    auto slider = Make<JCL::GhostFaderISlider>(R"(<slider param="7" fader-size="20" fader-color="FFFF0000"/>)");
    auto bar = Make<JCL::GhostFaderSoftBar>(R"(<softbar param="7" fader-size="20" fader-color="FFFF0000"/>)");
    // Differs from the value 0.25, so Draw has a ghost to paint and that path is measured too.
    slider->OnFeedbackValue(7, 0.6f);
    bar->OnFeedbackValue(7, 0.6f);
    // The image, the graphics context and the events are made ahead of the counter, since building
    // them may allocate and would spoil the count.
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(image);
    const juce::Point<float> at(10.0f, 50.0f);
    JCL::ISlider* sliders[] = {slider.get(), bar.get()};
    std::vector<juce::MouseEvent> events;
    for (JCL::ISlider* each : sliders)
        events.push_back(Event(*each, at, {10.0f, 40.0f}));

    // Counting starts here. Whatever is added to the loop below is measured as well, even a
    // SCOPED_TRACE that builds a string.
    testsupport::ScopedAllocationCounter counter;
    for (std::size_t k = 0; k < std::size(sliders); ++k)
    {
        JCL::ISlider& each = *sliders[k];
        each.Draw(graphics);
        std::uint32_t id = 7;
        each.HandleMouseEvent(JCL::ISlider::kDrag, events[k], id);
        each.GetDragSensitivity(events[k], id);
        // Called directly with its own delta, so the step that applies a value is covered whatever
        // the drag event led to.
        each.ApplyDelta(id, 0.3f, 0.01f);
    }
    EXPECT_EQ(counter.allocations(), 0u);
    // Checked separately, because freeing a block that was allocated during the setup would not
    // show up as an allocation.
    EXPECT_EQ(counter.deallocations(), 0u);
}

} // namespace GhostFader_test
} // namespace
