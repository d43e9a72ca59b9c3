// The modulation families with a secondary parameter ("doubleandmod", "doublemodfader"): the
// routing table of gestures (the press decides a secondary gesture, keys released early
// included), what each view shares, the cap's jump before the secondary drag, the painted index,
// the tooltip; and with the modulation fader: "HasModulation", the band on the bar and the small
// repaints of the markers.
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"

#include "jucecorvanelib/tests/widgets/sliders/FamilyFixture.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {
namespace DoubleModulation_test {

using namespace slidertest;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;

namespace {

// Main 7 (0.25), amount 9 (0.5, index 1), feedback 10 (0.3, index 2), secondary 8 (0.2, index 3).
const char* kRecords = R"(<multiple_params param="9" title="mod-amount"/><multiple_params param="10" title="feedback"/>)"
                       R"(<multiple_params param="8" title="secondary"/>)";
// Index 0 is the main parameter; the entries of kRecords follow in their order, so the third one
// has index 3.
constexpr std::size_t kSecondaryIdx = 3;

const juce::ModifierKeys kAlt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
const juce::ModifierKeys kAltShift(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier |
                                   juce::ModifierKeys::shiftModifier);

// Each fader class derives from WithFader instantiated with itself, so this base check tells the
// fader families from the others at compile time.
template <typename Slider>
constexpr bool kHasFader = std::is_base_of_v<JCL::WithFader<Slider>, Slider>;

// A suite name of its own over the shared views fixture; the same tests run on six views with and
// six without the cap.
template <typename Slider>
using SecondaryViews = ViewsFixture<Slider>;

using SecondaryClasses =
    ::testing::Types<JCL::DoubleAndModulationISlider, JCL::DoubleAndModulationSoftBar,
                     JCL::DoubleAndModulationSoftKnob, JCL::DoubleAndModulationImageSlider,
                     JCL::DoubleAndModulationTextSlider, JCL::DoubleAndModulationImageTextSlider,
                     JCL::DoubleModulationFaderISlider, JCL::DoubleModulationFaderSoftBar,
                     JCL::DoubleModulationFaderSoftKnob, JCL::DoubleModulationFaderImageSlider,
                     JCL::DoubleModulationFaderTextSlider, JCL::DoubleModulationFaderImageTextSlider>;
TYPED_TEST_SUITE(SecondaryViews, SecondaryClasses);

// The bar of each modulation family with a feedback cursor.
template <typename Slider>
using ModulationBars = ViewsFixture<Slider>;
using BarClasses = ::testing::Types<JCL::ModulationFaderSoftBar, JCL::DoubleAndModulationSoftBar,
                                    JCL::DoubleModulationFaderSoftBar>;
// Kept apart from the suite above because ModulationFaderSoftBar has no secondary parameter and
// could not run those tests.
TYPED_TEST_SUITE(ModulationBars, BarClasses);

// A fader needs a cap size to be built at all. The jump is switched off because a press at y 95,
// off the cap, would otherwise write the main value before the gesture under test. The trailing
// space lets callers append further attributes.
template <typename Slider>
std::string FaderAttributes()
{
    return kHasFader<Slider> ? R"(fader-size="10" jump-to-mouse="0" )" : "";
}

} // namespace

// The same ten pixel drag is done twice: with shift it goes to the secondary parameter 8, and
// without a key, once modulation is on, to the amount 9.
TYPED_TEST(SecondaryViews, EachViewRoutesTheSecondaryAndTheAmount)
{
    auto slider = this->template Make<TypeParam>(this->Xml(FaderAttributes<TypeParam>(), kRecords));
    const juce::Point<float> at(10.0f, 95.0f);
    Gesture(*slider, at, {{10.0f, 85.0f}}, kShift);
    EXPECT_NEAR(this->Value(8), 0.2f + 10.0f * 0.004f, 1e-6f);
    EXPECT_EQ(this->mCalls.mCalls, "b8 v8 e8");
    // The release has already put the painted index back to the main value.
    EXPECT_EQ(slider->GetParamIdxToPaint(), 0u);
    slider->SetHasModulation(true);
    this->mCalls.mCalls.clear();
    Gesture(*slider, at, {{10.0f, 85.0f}});
    EXPECT_EQ(this->mCalls.mCalls, "b9 v9 e9");
    // A compile-time branch: its body is not instantiated for views that are not text sliders, so
    // IsArmed need not exist there.
    if constexpr (std::is_base_of_v<JCL::TextSlider, TypeParam>)
    {
        // One press both arms the inline editor and drags the secondary parameter.
        slider->mouseDown(Event(*slider, at, at, kShift));
        EXPECT_TRUE(slider->IsArmed());
        slider->mouseUp(Event(*slider, at, at, kShift));
    }
    // Also covers the text view's press without a drag: its bracket must be closed by the release.
    EXPECT_TRUE(slider->GetOpenEdits().empty());
}

// Create is called directly and InitAfterBuild is left out, so painting and the mouse meet a
// slider whose build step never ran.
TYPED_TEST(SecondaryViews, PaintedAndPressedBeforeBeingBuilt)
{
    XmlSnippet xml(this->Xml(FaderAttributes<TypeParam>() + R"(show-both-params="1")", kRecords));
    // Create returns a raw pointer; the unique_ptr takes it over at once.
    std::unique_ptr<TypeParam> slider(TypeParam::Create(xml.Root(), "s", nullptr, this->mShared.mShared));
    slider->setSize(20, 100);
    slider->SetHasModulation(true);
    // The image is not looked at: the step is passed when painting gets through, here with both
    // parameters shown and modulation on.
    RenderComponent(*slider);
    Gesture(*slider, {10.0f, 95.0f}, {{10.0f, 85.0f}}, kShift);
    // Only the direction is checked, so the case does not depend on the sensitivity before the
    // build.
    EXPECT_GT(this->Value(8), 0.2f);
}

// One table for both families: (modulated, the click attributes, modifiers at the press and
// mid-drag) to the ids edited in order and the first step's sensitivity.
TEST_F(FamilyFixture, SecondaryFamiliesRouteGesturesByOneTable)
{
    // The press modifiers hold for the press and the first drag step, the mid-drag ones for the
    // second step and the release. Where both are equal the case is a plain gesture.
    struct SCase
    {
        bool mModulated;
        const char* mAttributes;
        juce::ModifierKeys mPress;
        juce::ModifierKeys mMidDrag;
        // The whole log of the gesture, b for begin, v for a value and e for end, each with the
        // parameter id. The first id also tells the loop which value to measure.
        const char* mCalls;
        float mSensitivity; // of the first drag step, per pixel, on the first id edited
    };
    // 375 pixels for the whole range, against 250 at 0.004: the ten pixels of the first step move
    // the amount by about 0.0267.
    const float amount = 1.0f / 375.0f;
    // Routing has two stages. The modulation first picks the amount or the main id, then the
    // secondary feature takes a press that stayed on the main id and carries shift. So under "alt"
    // as base click, shift alone stays on the amount 9, alt alone gives 7, and alt with shift
    // gives 8. A right press reaches 8 without modulation, but goes to the amount with it, at the
    // fine step.
    const SCase cases[] = {
        {false, "", kLeft, kLeft, "b7 v7 e7", 0.004f},
        {false, "", kShift, kShift, "b8 v8 e8", 0.004f},
        {false, "", kRight, kRight, "b8 v8 e8", 0.004f},
        {false, "", kCtrlShift, kCtrlShift, "b8 v8 e8", 0.00025f}, // ctrl: the standard fine step
        {true, "", kLeft, kLeft, "b9 v9 e9", amount},
        {true, "", kRight, kRight, "b9 v9 e9", 0.00025f},
        {true, "", kShift, kShift, "b8 v8 e8", 0.004f},
        {true, R"(mod-reverse="1")", kLeft, kLeft, "b9 v9 e9", -amount},
        {true, R"(mod-base-click="alt")", kLeft, kLeft, "b9 v9 e9", amount},
        {true, R"(mod-base-click="alt")", kShift, kShift, "b9 v9 e9", amount},
        {true, R"(mod-base-click="alt")", kAlt, kAlt, "b7 v7 e7", 0.004f},
        {true, R"(mod-base-click="alt")", kAltShift, kAltShift, "b8 v8 e8", 0.004f},
        // A tie stays on the main id, which the secondary feature then takes.
        {true, R"(mod-amount-click="shift" mod-base-click="shift")", kShift, kShift, "b8 v8 e8", 0.004f},
        {true, R"(mod-amount-click="shift" mod-base-click="shift")", kLeft, kLeft, "b7 v7 e7", 0.004f},
        // Keys released or pressed mid-drag: a secondary gesture holds its target to the release;
        // the amount and the main value trade places, each in its own bracket; a secondary gesture
        // begins only at a press.
        {true, "", kShift, kLeft, "b8 v8 e8", 0.004f},
        {false, "", kShift, kLeft, "b8 v8 e8", 0.004f},
        {true, "", kLeft, kShift, "b9 v9 e9 b7 v7 e7", amount},
        {false, "", kLeft, kShift, "b7 v7 e7", 0.004f},
    };
    const juce::Point<float> at(10.0f, 95.0f);
    // The whole table runs once per family, so both are held to the same routing.
    for (const bool fader : {false, true})
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(fader ? "doublemodfader " : "doubleandmod ") + c.mAttributes +
                         (c.mModulated ? " modulated" : "") + " press " + std::to_string(c.mPress.getRawFlags()) +
                         " then " + std::to_string(c.mMidDrag.getRawFlags()));
            // The three values belong to the shared table and were moved by the case before, so
            // each case sets its own start.
            mShared.mTable.FindParameter(7)->mValue = 0.25f;
            mShared.mTable.FindParameter(8)->mValue = 0.2f;
            mShared.mTable.FindParameter(9)->mValue = 0.5f;
            const std::string xml = std::string("<slider param=\"7\" ") +
                                    (fader ? R"(fader-size="10" jump-to-mouse="0" )" : "") + c.mAttributes + ">" +
                                    kRecords + "</slider>";
            // Held by the base type, so the gesture code below is written once for both families.
            std::unique_ptr<JCL::ISlider> slider;
            if (fader)
            {
                auto made = Make<JCL::DoubleModulationFaderISlider>(xml);
                // Has to happen while the concrete type is still at hand: below, the slider is
                // just an ISlider.
                made->SetHasModulation(c.mModulated);
                slider = std::move(made);
            }
            else
            {
                auto made = Make<JCL::DoubleAndModulationISlider>(xml);
                made->SetHasModulation(c.mModulated);
                slider = std::move(made);
            }
            mCalls.mCalls.clear();
            slider->mouseDown(Event(*slider, at, at, c.mPress));
            slider->mouseDrag(Event(*slider, at, {10.0f, 85.0f}, c.mPress));
            // The text after the first letter starts with the id, and stoul stops at the space:
            // "b9 v9 e9" gives 9.
            const std::uint32_t first = static_cast<std::uint32_t>(std::stoul(std::string(c.mCalls).substr(1)));
            const float start = first == 7 ? 0.25f : first == 8 ? 0.2f : 0.5f;
            // Measured after the first step, before the modifiers change, so the second step
            // cannot blur the sensitivity.
            EXPECT_NEAR(Value(first) - start, 10.0f * c.mSensitivity, 1e-6f);
            // Five more pixels under the changed modifiers; this step shows whether the gesture
            // keeps its target or moves to another one.
            slider->mouseDrag(Event(*slider, at, {10.0f, 80.0f}, c.mMidDrag));
            slider->mouseUp(Event(*slider, at, {10.0f, 80.0f}, c.mMidDrag));
            EXPECT_EQ(mCalls.mCalls, c.mCalls);
            EXPECT_TRUE(slider->GetOpenEdits().empty());
            EXPECT_EQ(slider->GetParamIdxToPaint(), 0u) << "every release paints the main value again";
        }
}

// Follows the painted index from press to release, first when one parameter is shown at a time,
// then with both shown.
TEST_F(FamilyFixture, TheSecondaryGestureOwnsThePaintedIndexUntilItsRelease)
{
    const std::string xml = std::string(R"(<softbar param="7">)") + kRecords + "</softbar>";
    auto slider = Make<JCL::DoubleAndModulationSoftBar>(xml);
    slider->SetHasModulation(true);
    // An index other than 0 before the press separates "back to 0" from "back to what it was" at
    // the end.
    slider->SetParamIdxToPaint(1);
    const juce::Point<float> at(10.0f, 95.0f);
    slider->mouseDown(Event(*slider, at, at, kShift));
    // The index changes on the press already, before the first drag step.
    EXPECT_EQ(slider->GetParamIdxToPaint(), kSecondaryIdx);
    // Shift released before the button: still the secondary gesture, ended by the release.
    slider->mouseDrag(Event(*slider, at, {10.0f, 85.0f}, kLeft));
    EXPECT_EQ(slider->GetParamIdxToPaint(), kSecondaryIdx);
    slider->mouseUp(Event(*slider, at, {10.0f, 85.0f}, kLeft));
    EXPECT_EQ(slider->GetParamIdxToPaint(), 0u) << "index 0, not the index painted before the press";
    // Were the flag to stay set, the next press would start out as a secondary gesture.
    EXPECT_FALSE(slider->mSecondaryGesture);
    EXPECT_EQ(mCalls.mCalls, "b8 v8 e8");

    // Both shown: the painted index stays; a double click with shift resets the secondary.
    auto both = Make<JCL::DoubleAndModulationSoftBar>(std::string(R"(<softbar param="7" show-both-params="1">)") +
                                                      kRecords + "</softbar>");
    both->mouseDown(Event(*both, at, at, kShift));
    // With both parameters on show there is no need to switch the view, so the index stays on the
    // main one.
    EXPECT_EQ(both->GetParamIdxToPaint(), 0u);
    both->mouseUp(Event(*both, at, at, kShift));
    both->mouseDoubleClick(Event(*both, at, at, kShift, 2));
    // Parameter 8 returns to its default 0.9, while the main value still has its start 0.25 from
    // before all these gestures.
    EXPECT_FLOAT_EQ(Value(8), 0.9f);
    EXPECT_FLOAT_EQ(Value(7), 0.25f);
}

// Tells a press beside the cap from a press on it, both with shift: the first moves the main value
// to the pointer and then drags the secondary, the second just drags.
TEST_F(FamilyFixture, TheCapJumpsBeforeTheSecondaryDrag)
{
    // Value 0.25 on 100 pixels, cap 10: it spans y = 67.5 to 77.5.
    struct SCase
    {
        const char* mAttributes;
        float mY;
        float mMain;
        const char* mCalls;
    };
    // The jump takes the pointer's share of the whole height, 1 - 20/100 = 0.8. Its edit on 7
    // stays open during the secondary drag, and the release ends both, the main one first. At y 70
    // the pointer is within the cap, so 7 gets no edit at all.
    const SCase cases[] = {
        {R"(fader-size="10" fader-color="FFFF0000")", 20.0f, 0.8f, "b7 v7 b8 v8 e7 e8"},
        {R"(fader-size="10" fader-color="FFFF0000")", 70.0f, 0.25f, "b8 v8 e8"},
        {R"(fader-size="10")", 70.0f, 0.25f, "b8 v8 e8"}, // an invisible cap is still grabbed
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.mAttributes) + " y " + std::to_string(c.mY));
        mShared.mTable.FindParameter(7)->mValue = 0.25f;
        mShared.mTable.FindParameter(8)->mValue = 0.2f;
        auto slider = Make<JCL::DoubleModulationFaderISlider>(std::string("<slider param=\"7\" ") + c.mAttributes +
                                                              ">" + kRecords + "</slider>");
        Gesture(*slider, {10.0f, c.mY}, {{10.0f, c.mY - 10.0f}}, kShift);
        EXPECT_NEAR(Value(7), c.mMain, 1e-6f);
        // The jump takes nothing from the drag: all ten pixels count, 0.2 + 10 * 0.004.
        EXPECT_NEAR(Value(8), 0.24f, 1e-6f);
        EXPECT_EQ(mCalls.mCalls, c.mCalls);
    }
    // A discrete secondary parameter on a vertical fader: the fader's speed comes first.
    auto discrete = Make<JCL::DoubleModulationFaderISlider>(
        R"(<slider param="7" fader-size="10"><multiple_params param="9" title="mod-amount"/>)"
        R"(<multiple_params param="11" title="secondary"/></slider>)");
    const juce::MouseEvent plain = Event(*discrete, {1, 1}, {1, 1}, kShift);
    // One over twice the height of 100. The fader's rule for discrete parameters applies to the
    // secondary id as well as to the main one.
    EXPECT_FLOAT_EQ(discrete->GetDragSensitivity(plain, 11), 1.0f / 200.0f);
    auto wide = Make<JCL::DoubleModulationFaderISlider>(
        R"(<slider param="7" horizontal="1" fader-size="10"><multiple_params param="9" title="mod-amount"/>)"
        R"(<multiple_params param="11" title="secondary"/></slider>)",
        100, 20);
    // On a horizontal fader that rule does not apply, and the secondary's own 0.004 per pixel
    // comes through.
    EXPECT_FLOAT_EQ(wide->GetDragSensitivity(plain, 11), 0.004f);
}

// Each part can be absent, so the join must leave no stray separator: with both parts switched off
// the text is empty.
TEST_F(FamilyFixture, SecondaryFamiliesJoinTheirTooltipParts)
{
    auto quiet = Make<JCL::DoubleAndModulationISlider>(
        std::string(R"(<slider param="7" show-standard-tooltip="0" hide-secondary-tooltip="1">)") + kRecords +
        "</slider>");
    EXPECT_EQ(quiet->GetTooltipText(), "");
    auto all = Make<JCL::DoubleModulationFaderISlider>(std::string(R"(<slider param="7" fader-size="4">)") + kRecords +
                                                       "</slider>");
    // The amount takes part in the tooltip just while modulation is on.
    all->SetHasModulation(true);
    // The qualified call skips the override and gives the standard text alone, as the start of the
    // expected string.
    const std::string standard = all->DUI::IViewControlled::GetTooltipText();
    EXPECT_EQ(all->GetTooltipText(), standard + ", Amount: " + all->GetParamValueText(9) +
                                         ", Second: " + all->GetParamValueText(8));
}

// One bar is followed through its states in order: no source, source bound, neutral amount, amount
// back, source gone. The repaint checks at the end use the same bar.
TYPED_TEST(ModulationBars, HasModulationTheBandAndSmallRepaints)
{
    // An amount of 0.75 is 0.25 above the neutral 0.5 and counts double, so the band is 0.5 of the
    // travel long: from 0.2 to 0.7.
    this->mShared.mTable.FindParameter(7)->mValue = 0.2f;
    this->mShared.mTable.FindParameter(9)->mValue = 0.75f;
    const bool secondary = !std::is_same_v<TypeParam, JCL::ModulationFaderSoftBar>;
    const std::string records = secondary ? std::string(kRecords)
                                          : R"(<multiple_params param="9" title="mod-amount"/>)"
                                            R"(<multiple_params param="10" title="feedback"/>)";
    // Without this the secondary marker would not be drawn, and there would be no small repaint to
    // measure for parameter 8.
    std::string attributes = secondary ? R"(show-both-params="1" )" : "";
    // The fader bar cannot be built without a cap size. No colour is given, so the cap stays
    // invisible and does not cover the sampled pixels.
    if (kHasFader<TypeParam>)
        attributes += R"(fader-size="4")";
    auto bar = this->template Make<TypeParam>(this->Xml(attributes, records));
    testsupport::gui::SignalRecorder signals;
    // Connected before the first change, so no signal is missed.
    ASSERT_TRUE(signals.Listen<void(int)>(*bar, "HasModulation"));

    // "HasModulation": once per state, 0 at the neutral amount.
    EXPECT_EQ(PixelAt(RenderComponent(*bar), 10, 50), kBack) << "no band before a source is bound";
    bar->SetHasModulation(true);
    // The second call with the same state must not send the signal again.
    bar->SetHasModulation(true);
    EXPECT_EQ(signals.Events(), (std::vector<std::string>{"HasModulation(1)"}));
    // The band from 0.2 over half the travel: y 30..80 on a height of 100.
    const juce::Colour orange(0xFFE88723);
    // The rows stand for values, 1 - y/100: 35 and 60 are 0.65 and 0.4, within the band, and 25 is
    // 0.75, above it. They also keep clear of the feedback at 0.3 and the secondary at 0.2, rows
    // 70 and 80.
    const juce::Image band = RenderComponent(*bar);
    EXPECT_EQ(PixelAt(band, 10, 35), orange);
    EXPECT_EQ(PixelAt(band, 10, 60), orange);
    EXPECT_EQ(PixelAt(band, 10, 25), kBack);
    // The source is still bound here: the signal follows the amount as well as the binding.
    this->mShared.mTable.SetValueFromOutside(9, 0.5f);
    EXPECT_EQ(signals.Events().back(), "HasModulation(0)");
    EXPECT_EQ(PixelAt(RenderComponent(*bar), 10, 35), kBack) << "no band at the neutral amount";
    this->mShared.mTable.SetValueFromOutside(9, 0.75f);
    EXPECT_EQ(signals.Events().back(), "HasModulation(1)");
    bar->SetHasModulation(false);
    EXPECT_EQ(signals.Events().back(), "HasModulation(0)");

    // Feedback and secondary markers repaint their old and new lines only, and nothing again for
    // the same value.
    auto* cache = new testsupport::gui::RecordingCachedImage();
    // The component takes ownership of the cached image, so the raw pointer stays valid as long as
    // the bar does and must not be deleted here.
    bar->setCachedComponentImage(cache);
    // Braces make a list with the one id 10; parentheses would make ten zeros.
    std::vector<std::uint32_t> markers{10};
    if (secondary)
        markers.push_back(8);
    for (const std::uint32_t id : markers)
    {
        SCOPED_TRACE(id);
        cache->mAreas.clear();
        // Full repaints are counted from here, so those of earlier steps do not matter.
        const int all = cache->mInvalidateAll;
        this->mShared.mTable.SetValueFromOutside(id, 0.6f);
        EXPECT_EQ(cache->mInvalidateAll, all);
        // Without this an empty list would pass the loop below and hide a marker that never
        // repaints.
        ASSERT_FALSE(cache->mAreas.empty());
        for (const auto& area : cache->mAreas)
            EXPECT_LE(area.getHeight(), 4) << area.toString();
        cache->mAreas.clear();
        // The value is already 0.6, so neither a small nor a full repaint may follow.
        this->mShared.mTable.SetValueFromOutside(id, 0.6f);
        EXPECT_TRUE(cache->mAreas.empty());
        EXPECT_EQ(cache->mInvalidateAll, all);
    }
}

} // namespace DoubleModulation_test
} // namespace
