#include "jucecorvanelib/src/builder/KnobMover.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/builder/FakeComponents.h"
#include "jucecorvanelib/src/widgets/general/Slider.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace KnobMover_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kFrames = 10;
// A component keeps its alpha in 8 bits.
constexpr float kAlphaStep = 1.0f / 255.0f;

// Frame k of the knob strip is filled with this colour.
juce::Colour FrameColour(int inFrame)
{
    // Red tells the frames apart: 20 * 10 = 200 is the highest value and still fits in 8 bits. The
    // full blue keeps each frame distinct from the cap and bar colours.
    return juce::Colour::fromRGB(static_cast<juce::uint8>(20 * inFrame), 0, 255);
}
const juce::Colour kCapColour(0xFF00FF00);
const juce::Colour kBarColour(0xFFFF0000);

// Holds one built view at a time. Build replaces the view, the builder and, on success, the mover
// and the recorder, so a test may call it repeatedly, but pointers taken from an earlier Build are
// dead afterwards.
class KnobMoverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path() + "/");
        // The strip is one file per frame, knob1.png to knob10.png, while the descriptions name it
        // knob.png with image-nb 10. The numbering starts at 1, as in FrameColour.
        for (int frame = 1; frame <= kFrames; ++frame)
            testsupport::gui::WriteImageFile(mDir / ("knob" + std::to_string(frame) + ".png"), 10, 10,
                                             FrameColour(frame));
        testsupport::gui::WriteImageFile(mDir / "cap.png", 10, 4, kCapColour);
        RegisterGeneralWidgets();
    }
    void TearDown() override
    {
        // The builder was given a raw pointer to the view, so it goes first.
        mBuilder.reset();
        mView.reset();
    }

    // k1 and k2 follow the same parameter, but k2 is reversed: at 0.8 k1 shows 0.8 and k2 shows
    // 0.2, so one run sweeps them in opposite directions. The overlay covers the whole view, so
    // its coordinates are also those of the view.
    static constexpr const char* kComponents =
        "<label title='overlay' x='0' y='0' w='100' h='100'/>"
        "<knob title='k1' param='1' image='knob.png' image-nb='10' x='10' y='10' w='10' h='10'/>"
        "<knob title='k2' param='1' image='knob.png' image-nb='10' style-reverse='1' x='30' y='10' w='10' h='10'/>"
        "<label title='panel' x='50' y='50' w='20' h='20'/>";

    // Returns false if the description is refused or if it yields no mover titled km. The builder
    // stays alive either way, so a test can still read GetLastError.
    bool Build(const std::string& inActions, const std::string& inComponents = kComponents)
    {
        // Cleared before the builder goes, so that a failed build leaves null here and not a
        // pointer to the previous mover.
        mMover = nullptr;
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(100, 100);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        // The parameter is added before BuildUI so that the knobs bound to param 1 have their
        // value of 0.8 when they are created.
        InMemoryParameterTable::SParameter knob;
        knob.mId = 1;
        knob.mName = "Gain";
        knob.mValue = 0.8f;
        mBuilder->GetParameterTable().AddParameter(knob);
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='100' h='100'>" << inComponents
                                              << "</components><actions>" << inActions << "</actions></rootnode>";
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        mMover = dynamic_cast<KnobMover*>(mBuilder->GetListener("km"));
        if (mMover)
        {
            mRecorder = std::make_unique<testsupport::gui::SignalRecorder>();
            // Both signals go into one list, which lets the tests check their order as well as
            // their number.
            for (const char* name : {"AnimationEnded", "AnimationLastStep"})
                mRecorder->Listen<void()>(*mMover, name);
        }
        return mMover != nullptr;
    }

    // The run time is fixed at 1000 ms, so the period follows from the step count: 10 steps give
    // 100 ms.
    static std::string Mover(const std::string& inType, int inNbStep, const std::string& inChildren)
    {
        return "<knob-mover title='km' component='overlay' time-ms='1000' nb-step='" + std::to_string(inNbStep) +
               "' type='" + inType + "'>" + inChildren + "</knob-mover>";
    }
    static constexpr const char* kAll = "<knob title='k1'/><knob title='k2'/><smartcomponent title='panel'/>";

    SmartComponent* Component(const std::string& inTitle) const { return mBuilder->GetComponent(inTitle); }
    // The frame the overlay shows at a fake knob's place.
    juce::Colour OverlayPixel(int inX, int inY) const
    {
        // Only the overlay is rendered. The real knobs are its siblings and cannot appear in the
        // image, so a knob colour found here comes from a fake.
        return testsupport::gui::PixelAt(testsupport::gui::RenderComponent(*Component("overlay")), inX, inY);
    }

    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    // Borrowed from the builder: valid until the next Build or until mBuilder is reset.
    KnobMover* mMover = nullptr;
    std::unique_ptr<testsupport::gui::SignalRecorder> mRecorder;
};

// time-ms 1000, nb-step 10: a 100 ms period, 9 frames drawn, the last-step signal with the 9th
// and the end one period later. The knobs sweep from the middle towards what each shows (a
// reversed knob towards 1 - value), one step short; the fake component fades in.
TEST_F(KnobMoverTest, ShowSweepsFakeKnobsFromTheMiddleTowardsTheirValues)
{
    ASSERT_TRUE(Build(Mover("show", 10, kAll))) << mBuilder->GetLastError();
    SmartComponent* overlay = Component("overlay");
    ASSERT_EQ(mMover->GetFakeKnobs().size(), 2u);
    ASSERT_EQ(mMover->GetFakeComponents().size(), 1u);
    // The fakes stand in the order of the description, so index 0 belongs to k1 and index 1 to k2.
    const FakeSlider& fake = *mMover->GetFakeKnobs()[0];
    EXPECT_EQ(fake.getName(), "Fake k1");
    EXPECT_EQ(fake.getParentComponent(), overlay);
    EXPECT_EQ(fake.getBounds(), Component("k1")->getBounds());
    // Building only prepares the fakes; nothing shows until Trigger.
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(fake.isVisible());
    EXPECT_EQ(mMover->GetInterval(), 100);

    mMover->Trigger();
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_TRUE(fake.isVisible());
    EXPECT_FLOAT_EQ(fake.mCurrent, 0.5f);
    EXPECT_EQ(OverlayPixel(15, 15), FrameColour(6));
    const FakeComponent& panel = *mMover->GetFakeComponents()[0];
    EXPECT_FLOAT_EQ(panel.getAlpha(), 0.0f);
    for (int tick = 1; tick <= 9; ++tick)
    {
        mMover->timerCallback();
        // One step is (0.8 - 0.5) / 10 = 0.03, so the ninth tick reaches 0.77 and not 0.8. The
        // reversed knob goes from 0.5 towards 0.2 and reaches 0.23.
        EXPECT_NEAR(fake.mCurrent, 0.5f + 0.03f * static_cast<float>(tick), 1e-5f) << tick;
        EXPECT_NEAR(mMover->GetFakeKnobs()[1]->mCurrent, 0.5f - 0.03f * static_cast<float>(tick), 1e-5f) << tick;
        // The fade runs one tick behind the sweep: alpha is still 0 after the first tick and 0.8
        // after the ninth.
        EXPECT_NEAR(panel.getAlpha(), static_cast<float>(tick - 1) / 10.0f, kAlphaStep) << tick;
    }
    EXPECT_THAT(mRecorder->Events(), ElementsAre("AnimationLastStep()"));
    EXPECT_EQ(OverlayPixel(15, 15), FrameColour(8)); // 0.77
    EXPECT_EQ(OverlayPixel(35, 15), FrameColour(3)); // 0.23
    // The real knobs stay as they are.
    EXPECT_FLOAT_EQ(dynamic_cast<Slider*>(Component("k1"))->GetDisplayedValue(-1), 0.8f);

    // The tenth tick draws nothing more: it hides the overlay and the fakes, stops the timer and
    // sets the step back to 0 for the next run.
    mMover->timerCallback();
    EXPECT_THAT(mRecorder->Events(), ElementsAre("AnimationLastStep()", "AnimationEnded()"));
    EXPECT_FALSE(overlay->isVisible());
    EXPECT_FALSE(fake.isVisible());
    EXPECT_FALSE(mMover->isTimerRunning());
    EXPECT_EQ(mMover->GetStep(), 0);
}

// A fader of the description (bar with its cap) is named like a knob; its fake shows the bar
// and the cap at the swept value.
TEST_F(KnobMoverTest, FakeOfAFaderDrawsItsBarAndCap)
{
    ASSERT_TRUE(Build(Mover("show", 10, "<knob title='f1'/>"),
                      std::string(kComponents) +
                          "<fader title='f1' param='1' image='cap.png' style='kVerticalFaderAndBar' "
                          "fg-color='FFFF0000' x='80' y='10' w='10' h='40'/>"))
        << mBuilder->GetLastError();
    // Only f1 is named in the mover, so k1 and k2 get no fakes although they are in the view.
    ASSERT_EQ(mMover->GetFakeKnobs().size(), 1u);
    mMover->Trigger();
    // 0.5 on 40 pixels: the bar fills rows 20..39, the 4-pixel cap sits at int(0.5 * 36) = 18.
    EXPECT_EQ(OverlayPixel(85, 10 + 30), kBarColour);
    // The cap covers rows 18 to 21 and the bar begins at row 20, so row 19 can only show the cap.
    // Row 10 is above both.
    EXPECT_EQ(OverlayPixel(85, 10 + 19), kCapColour);
    EXPECT_NE(OverlayPixel(85, 10 + 10), kBarColour);
    for (int tick = 1; tick <= 9; ++tick)
        mMover->timerCallback();
    // 0.77: bar from row 40 - 30 = 10, cap at int(0.23 * 36) = 8.
    EXPECT_EQ(OverlayPixel(85, 10 + 12), kBarColour);
    // The cap now covers rows 8 to 11, over the top of the bar. That is why the bar is probed at
    // row 12 and not at row 10, where it begins.
    EXPECT_EQ(OverlayPixel(85, 10 + 9), kCapColour);
}

TEST_F(KnobMoverTest, HideSweepsBackAndFadesOut)
{
    ASSERT_TRUE(Build(Mover("hide", 4, kAll))) << mBuilder->GetLastError();
    mMover->Trigger();
    const FakeSlider& fake = *mMover->GetFakeKnobs()[0];
    // Hiding starts from what the knob shows and heads for the middle, the reverse of a show.
    EXPECT_FLOAT_EQ(fake.mCurrent, 0.8f);
    EXPECT_FLOAT_EQ(mMover->GetFakeComponents()[0]->getAlpha(), 1.0f);
    mMover->timerCallback();
    mMover->timerCallback();
    // Two of four steps: 0.8 - 2 * 0.075 = 0.65. The alpha is one tick behind here too, so it has
    // lost one quarter and not two.
    EXPECT_NEAR(fake.mCurrent, 0.8f - 2.0f * 0.3f / 4.0f, 1e-5f);
    EXPECT_NEAR(mMover->GetFakeComponents()[0]->getAlpha(), 0.75f, kAlphaStep);
    mMover->timerCallback();
    mMover->timerCallback();
    EXPECT_FALSE(Component("overlay")->isVisible());
    EXPECT_THAT(mRecorder->Events(), ElementsAre("AnimationLastStep()", "AnimationEnded()"));
}

// A restart begins again from the start values; a stop freezes the overlay and the next start
// plays a whole run; a single step ends at the first tick without a drawn frame.
TEST_F(KnobMoverTest, RestartStopAndSingleStep)
{
    ASSERT_TRUE(Build(Mover("show", 5, "<knob title='k1'/>"))) << mBuilder->GetLastError();
    const FakeSlider& fake = *mMover->GetFakeKnobs()[0];
    mMover->Trigger();
    mMover->timerCallback();
    mMover->timerCallback();
    mMover->Trigger();
    // The restart drops the two ticks already played: the value is back at 0.5 instead of 0.5 + 2
    // * 0.06 = 0.62.
    EXPECT_FLOAT_EQ(fake.mCurrent, 0.5f);
    EXPECT_EQ(mMover->GetStep(), 0);
    mMover->timerCallback();
    mMover->Stop();
    EXPECT_FALSE(mMover->isTimerRunning());
    EXPECT_TRUE(Component("overlay")->isVisible());
    EXPECT_EQ(mMover->GetStep(), 1);
    mMover->Trigger();
    for (int tick = 0; tick < 5; ++tick)
        mMover->timerCallback();
    // One signal of each kind after three starts: neither the restart nor the stop reports an end,
    // and the last run needed all five ticks even though it followed a stop at step 1.
    EXPECT_THAT(mRecorder->Events(), ElementsAre("AnimationLastStep()", "AnimationEnded()"));

    ASSERT_TRUE(Build(Mover("show", 1, "<knob title='k1'/>"))) << mBuilder->GetLastError();
    mMover->Trigger();
    mMover->timerCallback();
    // Build made a new recorder, so the events of the first mover are not in this list.
    EXPECT_THAT(mRecorder->Events(), ElementsAre("AnimationEnded()"));
    EXPECT_FALSE(Component("overlay")->isVisible());
}

TEST_F(KnobMoverTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // Each row has one fault and the text that must name it. The knob row naming panel shows that
    // the kind is checked as well as the title: panel exists, but it is a label and not a knob.
    const SCase cases[] = {
        {"<knob-mover title='km' component='overlay' nb-step='2' type='show'/>", "Attribute (time-ms) required not defined"},
        {"<knob-mover title='km' component='overlay' time-ms='10' type='show'/>", "Attribute (nb-step) required not defined"},
        {"<knob-mover title='km' component='overlay' time-ms='10' nb-step='2'/>", "Attribute (type) required not defined"},
        {Mover("fade", 2, ""), "Invalid type for knob mover: valid types are 'show' and 'hide'."},
        {Mover("show", 0, ""), "Invalid nb-step for knob mover: it must be above 0 (knob-mover km)."},
        {Mover("show", -3, ""), "Invalid nb-step for knob mover: it must be above 0 (knob-mover km)."},
        {Mover("show", 2, "<knob title='panel'/>"), "The child component panel has not been found."},
        {Mover("show", 2, "<smartcomponent title='nobody'/>"), "The child component nobody has not been found."},
        {Mover("show", 2, "<knob/>"), "Attribute (title) required not defined"},
        {Mover("show", 2, "<slider title='k1'/>"), "[Fake Animator] Unknown node slider"},
        {"<knob-mover title='km' time-ms='10' nb-step='2' type='show'/>", "Attribute (component) required not defined"},
        {"<knob-mover title='km' component='ghost' time-ms='10' nb-step='2' type='show'/>", "Widget (ghost) not found"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        EXPECT_FALSE(Build(test.mActions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
    // A run shorter than its steps still has a period.
    ASSERT_TRUE(Build("<knob-mover title='km' component='overlay' time-ms='3' nb-step='10' type='show'/>"));
    // 3 ms over 10 steps is 0 in whole milliseconds, so the period is raised to 1.
    EXPECT_EQ(mMover->GetInterval(), 1);
}

// The mover hears of the container's and the sources' deletion: a deleted source drops its fake,
// a deleted container stops the run and drops every fake.
TEST_F(KnobMoverTest, SurvivesTheDeletionOfItsComponents)
{
    // Components are deleted with their parent: the sources and the container sit in groups.
    ASSERT_TRUE(Build(Mover("show", 10, "<knob title='k1'/><smartcomponent title='panel'/>"),
                      "<label title='holder' x='0' y='0' w='100' h='100'>"
                      "<label title='overlay' x='0' y='0' w='100' h='100'/></label>"
                      "<label title='group' x='0' y='0' w='100' h='100'>"
                      "<label title='panel' x='50' y='50' w='20' h='20'/></label>"
                      "<knob title='k1' param='1' image='knob.png' image-nb='10' x='10' y='10' w='10' h='10'/>"))
        << mBuilder->GetLastError();
    mMover->Trigger();
    mMover->timerCallback();
    // Deletes panel, the source of the only fake component. The source k1 is outside the group, so
    // its fake stays and the run goes on with the next tick.
    Component("group")->ClearChildRecords();
    EXPECT_TRUE(mMover->GetFakeComponents().empty());
    EXPECT_EQ(mMover->GetFakeKnobs().size(), 1u);
    mMover->timerCallback();

    // Deletes the overlay, which is also the parent of the remaining fake.
    Component("holder")->ClearChildRecords();
    EXPECT_FALSE(mMover->isTimerRunning());
    EXPECT_TRUE(mMover->GetFakeKnobs().empty());
    // Without a container a start has no effect, and a late tick must not bring the timer back.
    mMover->Trigger();
    mMover->timerCallback();
    EXPECT_FALSE(mMover->isTimerRunning());
}

// Builder (actions) first or components first: neither order reaches a dead object.
TEST_F(KnobMoverTest, TeardownInEitherOrder)
{
    ASSERT_TRUE(Build(Mover("show", 10, kAll))) << mBuilder->GetLastError();
    mMover->Trigger();
    mMover->timerCallback();
    // Deletes the mover in the middle of a run, while the overlay and its sources still exist.
    mBuilder.reset();
    mView.reset();

    ASSERT_TRUE(Build(Mover("show", 10, kAll))) << mBuilder->GetLastError();
    mMover->Trigger();
    mMover->timerCallback();
    // The other way round: the mover outlives its components, so their deletion has to stop the
    // timer, and the tick that follows must touch none of them.
    mView.reset();
    EXPECT_FALSE(mMover->isTimerRunning());
    mMover->timerCallback();
    mBuilder.reset();
}

} // namespace

} // namespace KnobMover_test
} // namespace
