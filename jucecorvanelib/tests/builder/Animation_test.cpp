/*
 * Checks an animation that takes over a component's show and hide requests and plays them out step
 * by step. Build writes a gui file with one target, 'a', and one animation, has BasicUIBuilder
 * load it, and attaches a recorder to three of the animation's signals. The tests then call
 * setVisible on the target and timerCallback on the animation by hand, so no real time has to
 * pass. Visibility, alpha, step number and signals are checked between the ticks.
 */
#include "jucecorvanelib/src/builder/Animation.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace Animation_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // Lets relative image paths in the descriptions, such as '__SIZE__/glow', resolve inside
        // the temp folder.
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }
    void TearDown() override
    {
        // The builder was given a raw pointer to the view, so it goes first; Build keeps the same
        // order.
        mBuilder.reset();
        mView.reset();
    }

    bool Build(const std::string& inAnimation, const std::string& inTarget = "<label title='a' x='0' y='0' w='10' h='10'/>")
    {
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(100, 100);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='100' h='100'>" << inTarget
                                              << "</components><actions>" << inAnimation << "</actions></rootnode>";
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        mAnimation = dynamic_cast<Animation*>(mBuilder->GetListener("anim"));
        if (mAnimation)
        {
            // A new recorder for each build, so events of an earlier animation are not counted.
            mRecorder = std::make_unique<testsupport::gui::SignalRecorder>();
            for (const char* name : {"AnimationStarted", "AnimationEnded", "AnimationLastStep"})
                mRecorder->Listen<void()>(*mAnimation, name);
        }
        return true;
    }

    SmartComponent* Target() const { return mBuilder->GetComponent("a"); }

    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    // Not owned: it comes from mBuilder and is fetched anew after each successful build.
    Animation* mAnimation = nullptr;
    std::unique_ptr<testsupport::gui::SignalRecorder> mRecorder;
};

TEST_F(AnimationTest, ShowFadesInAndHideKeepsTheTargetUntilTheLastStep)
{
    ASSERT_TRUE(Build("<animation title='anim' component='a' type='show' time-ms='100' nb-step='3' alpha-fading='0'/>"))
        << mBuilder->GetLastError();
    // Three steps have two gaps between them: 100 ms / (3 - 1) = 50 ms.
    EXPECT_EQ(mAnimation->GetInterval(), 50);
    // The first request is granted as it comes.
    Target()->setVisible(false);
    EXPECT_FALSE(Target()->isVisible());
    // The second request is the animated one: the target is visible at once, but with alpha 0.
    // Three ticks follow: alpha 0.5, alpha 1, and a last one that ends the run and sets the step
    // to -1.
    Target()->setVisible(true);
    EXPECT_TRUE(Target()->isVisible());
    EXPECT_FLOAT_EQ(Target()->getAlpha(), 0.0f);
    mAnimation->timerCallback();
    EXPECT_NEAR(Target()->getAlpha(), 0.5f, 0.01f) << "alpha is kept in 8 bits";
    mAnimation->timerCallback();
    EXPECT_FLOAT_EQ(Target()->getAlpha(), 1.0f);
    mAnimation->timerCallback();
    EXPECT_EQ(mAnimation->GetStep(), -1);
    // The first request left no signal. The last step is announced before the end.
    EXPECT_THAT(mRecorder->Events(),
                ElementsAre("AnimationStarted()", "AnimationLastStep()", "AnimationEnded()"));

    ASSERT_TRUE(Build("<animation title='anim' component='a' type='hide' time-ms='100' nb-step='2' alpha-fading='1'/>"))
        << mBuilder->GetLastError();
    // Uses up the first request, which is not animated, so that the hide below is.
    Target()->setVisible(true);
    // The request is held back: the target has to stay visible to fade, and only the second of two
    // ticks hides it.
    Target()->setVisible(false);
    EXPECT_TRUE(Target()->isVisible()) << "stays while the animation plays";
    mAnimation->timerCallback();
    EXPECT_TRUE(Target()->isVisible());
    mAnimation->timerCallback();
    EXPECT_FALSE(Target()->isVisible());
}

TEST_F(AnimationTest, FirstRequestAnimatedFromTheTargetsVisibilityAndOneStepRuns)
{
    // Hidden at build; the first request to show is animated too.
    ASSERT_TRUE(Build("<animation title='anim' component='a' type='show' time-ms='40' nb-step='1' alpha-fading='1' "
                      "trig-even-on-first-time='1'/>",
                      "<label title='a' x='0' y='0' w='10' h='10' hide='1'/>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(mAnimation->GetInterval(), 40) << "one step: no division by zero";
    // Without trig-even-on-first-time this first request would be granted as it comes; alpha 0
    // shows that it is animated.
    Target()->setVisible(true);
    EXPECT_TRUE(Target()->isVisible());
    EXPECT_FLOAT_EQ(Target()->getAlpha(), 0.0f);
    mAnimation->timerCallback();
    EXPECT_EQ(mAnimation->GetStep(), -1);

    // Waiting for the trigger.
    ASSERT_TRUE(Build("<animation title='anim' component='a' type='show' time-ms='40' nb-step='2' trig-on-signal='1'/>"))
        << mBuilder->GetLastError();
    Target()->setVisible(false);
    // The first request is spent, so this one is held until the TrigAnimation slot is called.
    Target()->setVisible(true);
    EXPECT_FALSE(Target()->isVisible());
    EXPECT_TRUE(mAnimation->CallSlot<void()>("TrigAnimation"));
    EXPECT_TRUE(Target()->isVisible());
    // No tick has run yet, so the trigger itself plays the first step and moves on to the next.
    EXPECT_EQ(mAnimation->GetStep(), 1);
}

// The frames of an image sequence come from the size folder of the moment, also after a switch.
TEST_F(AnimationTest, ImageSequenceFollowsTheSizeFolder)
{
    // Width tells the size folders apart (2 or 4 pixels), colour tells the frames apart.
    for (const auto& [size, width] : {std::pair{"50%", 2}, {"100%", 4}})
        for (int frame = 1; frame <= 2; ++frame)
        {
            std::filesystem::create_directories(mDir / size);
            // Files are numbered from 1, steps from 0: step 0 shows glow1.png, the red one.
            testsupport::gui::WriteImageFile(mDir / (std::string(size) + "/glow" + std::to_string(frame) + ".png"),
                                             width, width, frame == 1 ? juce::Colours::red : juce::Colours::green);
        }
    CorvaneImageManager::getInstance()->SetSize("100%");
    ASSERT_TRUE(Build("<animation title='anim' component='a' type='show' time-ms='10' nb-step='2' "
                      "img-path='__SIZE__/glow'/>"))
        << mBuilder->GetLastError();
    // Starts with the size used at build time, then switches without building again.
    for (const auto& [size, width] : {std::pair{"100%", 4}, {"50%", 2}})
    {
        SCOPED_TRACE(size);
        CorvaneImageManager::getInstance()->SetSize(size);
        for (int step = 0; step < 2; ++step)
        {
            const juce::Image* frame = Target()->FindImage(mAnimation->GetImageKey(step));
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->getWidth(), width);
            EXPECT_EQ(frame->getPixelAt(0, 0), step == 0 ? juce::Colours::red : juce::Colours::green);
        }
    }
}

TEST_F(AnimationTest, DescriptionErrorsAndDeletion)
{
    struct SCase
    {
        const char* mAnimation;
        const char* mError;
    };
    // For an image sequence the first frame, number 1, is the one reported missing. Types on and
    // off need a button, and the default target is a label.
    const SCase cases[] = {
        {"<animation title='anim' component='a' time-ms='1' nb-step='1'/>", "Attribute (type) required not defined"},
        {"<animation title='anim' component='a' type='blink' time-ms='1' nb-step='1'/>",
         "Type not known for animation anim. Enabled are show or hide"},
        {"<animation title='anim' component='a' type='on' time-ms='1' nb-step='1'/>",
         "anim should be a button to have access to type on or off"},
        {"<animation title='anim' component='a' type='show' time-ms='1' nb-step='2' img-path='fx/glow'/>",
         "Can't find image fx/glow1.png for animation. "},
        {"<animation title='anim' type='show' time-ms='1' nb-step='1'/>", "Attribute (component) required not defined"},
        {"<animation title='anim' component='zz' type='show' time-ms='1' nb-step='1'/>",
         "Widget (zz) not found on node animation"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAnimation);
        EXPECT_FALSE(Build(c.mAnimation));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }

    ASSERT_TRUE(Build("<animation title='anim' component='a' type='hide' time-ms='100' nb-step='3' alpha-fading='1'/>"))
        << mBuilder->GetLastError();
    Target()->setVisible(true);
    Target()->setVisible(false);
    // Deletes the target in mid-animation while the builder, and with it the animation, lives on.
    // The animation must drop its pointer and stop its timer.
    mView.reset();
    EXPECT_EQ(mAnimation->GetTarget(), nullptr);
    EXPECT_FALSE(mAnimation->isTimerRunning());
    // A tick that still arrives must find no target and pass without touching the deleted
    // component.
    mAnimation->timerCallback();
}

} // namespace

} // namespace Animation_test
} // namespace
