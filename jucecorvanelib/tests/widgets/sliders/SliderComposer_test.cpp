// The composer's rules, shown with small recording features instead of the real ones: hook
// order, a consumed event ending the chain, the sensitivity and delta sentinels, tooltip
// joining, the value shown after creation, and dispatch without allocation.
#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"

#include "jucecorvanelib/tests/widgets/sliders/SliderTestSupport.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gtest/gtest.h>

namespace {
namespace SliderComposer_test {

using namespace slidertest;
using testsupport::gui::MinimalShared;
using testsupport::gui::XmlSnippet;

namespace {

// What the features saw, in order; reserved ahead so that recording does not allocate.
std::string gLog;

// Appends a fixed form, the word, the tag and a blank, so that the expected logs can be compared
// as whole strings.
void Record(const char* inWhat, char inTag)
{
    gLog += inWhat;
    gLog += inTag;
    gLog += ' ';
}

// With the default values a feature changes nothing: it consumes no event, keeps the id and
// returns the two values that mean no answer.
struct SBehaviour
{
    bool mConsume = false;
    std::uint32_t mRedirect = 0; // 0: leave the id
    float mSensitivity = JCL::ISlider::kStandardSensitivity;
    float mDelta = JCL::kNoDeltaOverride;
    std::string mTooltip;
};
// The composer constructs its features without arguments, so they reach their settings through
// these globals. They keep references, and a test can still change the settings after the slider
// exists.
SBehaviour gA;
SBehaviour gB;

template <template <typename> class Me, typename Self>
struct Recording : JCL::SliderFeature<Me, Self>
{
    Recording(char inTag, SBehaviour& inBehaviour) : mTag(inTag), mBehaviour(inBehaviour) {}

    void Draw(juce::Graphics&) { Record("draw", mTag); }
    void ParameterChanged(std::uint32_t inParamId)
    {
        // The view refreshes first: its painted value is already the parameter's.
        auto& slider = this->GetSlider();
        // A feature called before the view would still find the old painted value and log the
        // other text.
        Record(slider.GetPaintedValue() == slider.GetSliderValue(inParamId) ? "changed" : "changed-before-view", mTag);
    }
    void OnFeedbackValue(float) { Record("feedback", mTag); }
    bool HandleMouseEvent(int inKind, const juce::MouseEvent&, std::uint32_t& ioParamId)
    {
        Record(inKind == JCL::ISlider::kMouseDown ? "down" : "mouse", mTag);
        // Logs the id as it arrives, before this feature's own redirect, so the log shows what the
        // earlier feature passed on.
        gLog += std::to_string(ioParamId) + ' ';
        if (mBehaviour.mRedirect != 0)
            ioParamId = mBehaviour.mRedirect;
        return mBehaviour.mConsume;
    }
    float GetDragSensitivity(const juce::MouseEvent&, std::uint32_t) { return mBehaviour.mSensitivity; }
    float ApplyDelta(std::uint32_t, float, float) { return mBehaviour.mDelta; }
    std::string GetTooltipText() { return mBehaviour.mTooltip; }

    char mTag;
    SBehaviour& mBehaviour;
};

template <typename Self>
struct RecA : Recording<RecA, Self>
{
    RecA() : Recording<RecA, Self>('A', gA) {}
};
template <typename Self>
struct RecB : Recording<RecB, Self>
{
    RecB() : Recording<RecB, Self>('B', gB) {}
};

// RecA stands before RecB, and that is the call order the tests expect. The three sliders differ
// only in the view below the features.
class PlainAB final : public JCL::SliderComposer<PlainAB, JCL::ISlider, RecA, RecB>
{
public:
    using SliderComposer::SliderComposer;
};
class BarAB final : public JCL::SliderComposer<BarAB, JCL::SoftBar, RecA, RecB>
{
public:
    using SliderComposer::SliderComposer;
};
class TextAB final : public JCL::SliderComposer<TextAB, JCL::TextSlider, RecA, RecB>
{
public:
    using SliderComposer::SliderComposer;
};

struct ComposerFixture : ::testing::Test
{
    ComposerFixture()
    {
        // The log and the settings are shared by all tests of this fixture, so each test begins by
        // resetting them.
        gLog.clear();
        gLog.reserve(4096);
        gA = {};
        gB = {};
        // Parameter names are decimal ids.
        mShared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DUI::IViewControlled::kNoParamId;
        };
        mShared.AddParameter(7, "Gain", 0.3f).mUnit = "dB";
        mShared.AddParameter(8, "Other", 0.6f);
    }

    template <typename Slider>
    std::unique_ptr<Slider> Make(const std::string& inXml)
    {
        XmlSnippet xml(inXml);
        std::unique_ptr<Slider> slider(Slider::Create(xml.Root(), "s", nullptr, mShared.mShared));
        // Pixel checks and drags in the tests count on these 20 by 100 pixels. The log is emptied
        // last, which removes whatever creation recorded.
        slider->setSize(20, 100);
        slider->InitAfterBuild();
        gLog.clear();
        return slider;
    }

    MinimalShared mShared;
};

} // namespace

TEST_F(ComposerFixture, DrawAndChangeHooksRunAfterTheViewInOrder)
{
    auto slider = Make<BarAB>(R"(<softbar param="7"><multiple_params param="8"/></softbar>)");
    slider->SetBackgroundColour(juce::Colours::black);
    slider->SetForegroundColour(juce::Colours::red);
    mShared.mTable.SetValueFromOutside(7, 1.0f);
    EXPECT_EQ(gLog, "changedA changedB ");
    gLog.clear();

    const juce::Image drawn = testsupport::gui::RenderComponent(*slider);
    EXPECT_EQ(gLog, "drawA drawB ");
    // At value 1 the bar covers the point in the middle. The features draw nothing themselves, so
    // the red can only come from the view.
    EXPECT_EQ(testsupport::gui::PixelAt(drawn, 10, 50), juce::Colour(juce::Colours::red)) << "the view drew first";

    gLog.clear();
    slider->mDrawView = false;
    const juce::Image featuresOnly = testsupport::gui::RenderComponent(*slider);
    EXPECT_EQ(gLog, "drawA drawB ");
    EXPECT_NE(testsupport::gui::PixelAt(featuresOnly, 10, 50), juce::Colour(juce::Colours::red));

    gLog.clear();
    slider->OnFeedbackValue(8, 0.4f);
    EXPECT_EQ(gLog, "feedbackA feedbackB ");
    EXPECT_FLOAT_EQ(slider->GetFeedbackValue(), 0.4f) << "the view stores the value first";
}

TEST_F(ComposerFixture, MouseHooksInOrderAndAConsumedEventEndsTheChain)
{
    auto slider = Make<TextAB>(R"(<textslider param="7"><multiple_params param="8"/></textslider>)");
    const juce::Point<float> at(10.0f, 50.0f);

    // Not consumed: both features, then the view (the text slider arms), then the gesture.
    slider->mouseDown(Event(*slider, at, at));
    EXPECT_EQ(gLog, "downA 7 downB 7 ");
    EXPECT_TRUE(slider->IsArmed());
    slider->mouseUp(Event(*slider, at, at));
    // A press and release without movement begins and ends an edit of 7, with no value written
    // between them.
    EXPECT_EQ(EditLog(mShared.mTable), "b7 e7");

    // A redirects: B and the base work on the new id.
    gLog.clear();
    mShared.mTable.ClearRecords();
    gA.mRedirect = 8;
    slider->mouseDown(Event(*slider, at, at));
    slider->mouseUp(Event(*slider, at, at));
    // The release starts with 7 again: a redirect holds for one event, so A has to repeat it. The
    // edit is begun and ended on 8.
    EXPECT_EQ(gLog, "downA 7 downB 8 mouseA 7 mouseB 8 ");
    EXPECT_EQ(EditLog(mShared.mTable), "b8 e8");

    // A consumes: B never runs, the text slider is not armed, no gesture starts.
    auto fresh = Make<TextAB>(R"(<textslider param="7"/>)");
    mShared.mTable.ClearRecords();
    // Removes the redirect from above. The new slider has never been armed, unlike the first, so
    // IsArmed() tells about this press alone.
    gA = {};
    gA.mConsume = true;
    fresh->mouseDown(Event(*fresh, at, at));
    EXPECT_EQ(gLog, "downA 7 ");
    EXPECT_FALSE(fresh->IsArmed());
    fresh->mouseUp(Event(*fresh, at, at));
    EXPECT_EQ(EditLog(mShared.mTable), "");

    // A consumed double-click does no reset.
    mShared.mTable.FindParameter(7)->mDefaultValue = 0.9f;
    fresh->mouseDoubleClick(Event(*fresh, at, at, juce::ModifierKeys::leftButtonModifier, 2));
    // Still the starting value: the gestures so far moved nothing, and the reset to 0.9 was held
    // back.
    EXPECT_FLOAT_EQ(mShared.mTable.FindParameter(7)->mValue, 0.3f);
    gA.mConsume = false;
    fresh->mouseDoubleClick(Event(*fresh, at, at, juce::ModifierKeys::leftButtonModifier, 2));
    EXPECT_FLOAT_EQ(mShared.mTable.FindParameter(7)->mValue, 0.9f);
}

TEST_F(ComposerFixture, SensitivityAndDeltaSentinels)
{
    auto slider = Make<PlainAB>(R"(<slider param="7"/>)");
    const juce::Point<float> at(10.0f, 50.0f);
    const auto event = Event(*slider, at, at);
    struct SCase
    {
        float mA;
        float mB;
        float mExpected;
    };
    // The first feature that does not return the standard sensitivity wins. That value is 1000
    // here, and the sign counts: -1000 is an answer like 0.002 and does not pass the question on
    // to B.
    const SCase sensitivities[] = {{0.002f, 0.01f, 0.002f},
                                   {1000.0f, 0.01f, 0.01f},
                                   {-1000.0f, 0.01f, -1000.0f},
                                   {1000.0f, 1000.0f, 1000.0f}};
    for (const SCase& c : sensitivities)
    {
        gA.mSensitivity = c.mA;
        gB.mSensitivity = c.mB;
        EXPECT_FLOAT_EQ(slider->GetDragSensitivity(event, 7), c.mExpected) << c.mA << " " << c.mB;
    }
    // Here -1 passes the question on in the same way. If both features pass, the plain sum
    // remains: 0.3 + 0.05 = 0.35.
    const SCase deltas[] = {{-1.0f, -1.0f, 0.35f}, {0.7f, 0.1f, 0.7f}, {-1.0f, 0.1f, 0.1f}};
    for (const SCase& c : deltas)
    {
        gA.mDelta = c.mA;
        gB.mDelta = c.mB;
        EXPECT_FLOAT_EQ(slider->ApplyDelta(7, 0.3f, 0.05f), c.mExpected) << c.mA << " " << c.mB;
    }

    // The drag uses the first answer: 10 pixels up at 0.002 per pixel.
    gA.mSensitivity = 0.002f;
    gB.mSensitivity = 0.01f;
    gA.mDelta = gB.mDelta = JCL::kNoDeltaOverride;
    // 10 x 0.002 = 0.02 is added to the starting 0.3. With B's 0.01 the result would be 0.4.
    Gesture(*slider, at, {{10.0f, 40.0f}});
    EXPECT_NEAR(mShared.mTable.FindParameter(7)->mValue, 0.32f, 1e-6f);
}

TEST_F(ComposerFixture, TooltipJoinsTheStandardTextAndTheFeatures)
{
    struct SCase
    {
        const char* mFlag; // null: absent
        const char* mA;
        const char* mB;
        std::string mExpected;
    };
    // The qualified call skips the composer's own version and gives the text without additions
    // from the features.
    const std::string standard = Make<PlainAB>(R"(<slider param="7"/>)")->DUI::IViewControlled::GetTooltipText();
    // With an empty standard text, the cases with and without it would look alike.
    ASSERT_FALSE(standard.empty());
    // Empty parts leave no separator behind, and a missing flag counts as 1.
    const SCase cases[] = {
        {nullptr, "", "", standard},
        {"1", "", "", standard},
        {"0", "", "", ""},
        {"1", "a", "", standard + ", a"},
        {"1", "a", "b", standard + ", a, b"},
        {"0", "", "b", "b"},
        {"0", "a", "b", "a, b"},
    };
    for (const SCase& c : cases)
    {
        const std::string flag = c.mFlag ? std::string(" show-standard-tooltip=\"") + c.mFlag + "\"" : "";
        auto slider = Make<PlainAB>("<slider param=\"7\"" + flag + "/>");
        gA.mTooltip = c.mA;
        gB.mTooltip = c.mB;
        EXPECT_EQ(slider->GetTooltipText(), c.mExpected) << (c.mFlag ? c.mFlag : "-") << c.mA << c.mB;
    }
}

TEST_F(ComposerFixture, ShowsTheValueRightAfterCreationAndReadsTheFlagFromTheElementOnly)
{
    // The style table holds a pointer into this parsed text, so the snippet must live as long as
    // the style is used.
    XmlSnippet styled(R"(<styles><style name="st" show-standard-tooltip="0"/></styles>)");
    mShared.mShared.mStyles["st"] = styled.Root()->first_node();
    auto slider = Make<PlainAB>(R"(<slider param="7" predefined-style="st" reverse="1"/>)");
    // The reverse attribute turns 0.3 into 1 - 0.3 = 0.7.
    EXPECT_FLOAT_EQ(slider->GetPaintedValue(), 0.7f) << "no notification needed";
    EXPECT_TRUE(slider->mShowStandardTooltip) << "the style does not count";

    // The name of a constant is accepted as a flag value, but a word such as yes, which is neither
    // a number nor a known constant, makes creation throw.
    mShared.mShared.mConstants["ON"] = 1.0;
    EXPECT_TRUE(Make<PlainAB>(R"(<slider param="7" show-standard-tooltip="ON"/>)")->mShowStandardTooltip);
    XmlSnippet bad(R"(<slider param="7" show-standard-tooltip="yes"/>)");
    EXPECT_THROW(PlainAB::Create(bad.Root(), "s", nullptr, mShared.mShared), std::exception);
}

TEST_F(ComposerFixture, DispatchAllocatesNothing)
{
    auto slider = Make<PlainAB>(R"(<slider param="7"><multiple_params param="8"/></slider>)");
    const juce::Point<float> at(10.0f, 50.0f);
    // Event, image and graphics are made before the counter starts, as they may allocate.
    const auto event = Event(*slider, at, {10.0f, 40.0f});
    juce::Image image(juce::Image::ARGB, 20, 100, true);
    juce::Graphics graphics(image);
    gA.mRedirect = 8;
    std::uint32_t id = 7;
    // From here on the features add only a few characters to the reserved log. A log that outgrew
    // its reserve would be counted as if the dispatch had allocated.
    testsupport::ScopedAllocationCounter counter;
    slider->Draw(graphics);
    slider->HandleMouseEvent(JCL::ISlider::kDrag, event, id);
    // Neither feature answers, so the standard value comes back, and the delta below is the plain
    // 0.3 + 0.01.
    const float s = slider->GetDragSensitivity(event, id);
    const float v = slider->ApplyDelta(id, 0.3f, 0.01f);
    slider->OnFeedbackValue(0.5f);
    EXPECT_EQ(counter.allocations(), 0u);
    EXPECT_EQ(counter.deallocations(), 0u);
    EXPECT_EQ(id, 8u);
    EXPECT_EQ(s, JCL::ISlider::kStandardSensitivity);
    EXPECT_FLOAT_EQ(v, 0.31f);
}

} // namespace SliderComposer_test
} // namespace
