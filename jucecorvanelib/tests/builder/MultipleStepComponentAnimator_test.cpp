/*
 * Drives the multi-step animator on a hand-moved clock and checks where a component stands after a
 * chosen number of milliseconds. The fixture writes a small XML file, lets BasicUIBuilder turn it
 * into a view with a label 'a' inside 'box', then fetches the listener titled 'm' as the animator
 * and records its signals. The tests start a run, move the clock and call timerCallback
 * themselves, in that order, because a callback places the component from the time it reads. The
 * cases cover runs in both directions, easing, the two parameter roles, refused XML and teardown
 * during a run.
 */
#include "jucecorvanelib/src/builder/MultipleStepComponentAnimator.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace MultipleStepComponentAnimator_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Replaces the time source of AnimationClock for as long as it lives. The provider holds a pointer
// to this object, so the clock must stay at one address and outlive whatever reads the time.
class ManualClock
{
public:
    ManualClock()
    {
        AnimationClock::SetProvider([this] { return mNow; });
    }
    // The empty provider drops the lambda, which would otherwise read mNow after this object is
    // gone.
    ~ManualClock() { AnimationClock::SetProvider({}); }
    void Advance(int inMs) { mNow += std::chrono::milliseconds(inMs); }

private:
    AnimationClock::TimePoint mNow = AnimationClock::TimePoint() + std::chrono::hours(1);
};

// Two steps of 100 ms under a 400 x 300 view: right by half the width, then down by half the height.
constexpr const char* kSteps =
    "<step time-ms='100' initial-pos-x='0' initial-pos-y='0' initial-width='0.1' initial-height='0.1'"
    " final-pos-x='0.5' final-pos-y='0' final-width='0.1' final-height='0.1'/>"
    "<step time-ms='100' initial-pos-x='0.5' initial-pos-y='0' initial-width='0.1' initial-height='0.1'"
    " final-pos-x='0.5' final-pos-y='0.5' final-width='0.1' final-height='0.1'/>";

// Members are destroyed in reverse order of declaration, so the recorder, builder and view go
// before the clock, and the temporary directory goes last.
class AnimatorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }
    void TearDown() override
    {
        // The builder was given a raw pointer to the view, so it is released first.
        mBuilder.reset();
        mView.reset();
    }

    // Replaces the view, the builder and the file, and returns the result of BuildUI. mAnimator
    // and the recorder are renewed only after a successful build, so a test may use them only once
    // this has returned true; after a failure the reason is in GetLastError.
    bool Build(const std::string& inAnimator, float inDisable = 0.0f, float inPosition = 0.0f)
    {
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        // Both parameters enter the table before BuildUI runs, because the position value must
        // already be there for the components to stand in the right place when the build returns.
        InMemoryParameterTable::SParameter disable;
        disable.mId = 7;
        disable.mName = "Anim Disable";
        disable.mValue = inDisable;
        mBuilder->GetParameterTable().AddParameter(disable);
        InMemoryParameterTable::SParameter position;
        position.mId = 8;
        position.mName = "Panel Position";
        position.mValue = inPosition;
        mBuilder->GetParameterTable().AddParameter(position);
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before BuildUI reads it. The box fills the 400 x 300 view, and 'a' is written
        // as 5 5 10 10, which no step produces.
        std::ofstream(path, std::ios::binary)
            << "<rootnode><components x='0' y='0' w='400' h='300'><label title='box' x='0' y='0' w='400' h='300'>"
               "<label title='a' x='5' y='5' w='10' h='10'/></label></components><actions>"
            << inAnimator << "</actions></rootnode>";
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        mAnimator = dynamic_cast<MultipleStepComponentAnimator*>(mBuilder->GetListener("m"));
        if (mAnimator)
        {
            mRecorder = std::make_unique<testsupport::gui::SignalRecorder>();
            mRecorder->Listen<void(int)>(*mAnimator, "mscompanim_isrunning");
            mRecorder->Listen<void()>(*mAnimator, "mscompanim_ended");
            mRecorder->Listen<void(int)>(*mAnimator, "mscompanim_direction");
        }
        return true;
    }

    // JUCE writes a rectangle as "x y width height", in pixels relative to the parent, which is
    // the box here.
    std::string Bounds() const { return mBuilder->GetComponent("a")->getBounds().toString().toStdString(); }

    testsupport::TempDir mDir;
    ManualClock mClock;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    // Not owned here: it comes from the listeners of mBuilder and must not be used once that
    // builder is reset.
    MultipleStepComponentAnimator* mAnimator = nullptr;
    std::unique_ptr<testsupport::gui::SignalRecorder> mRecorder;
};

TEST_F(AnimatorTest, StepsForwardsThenBackwardsWithSignals)
{
    ASSERT_TRUE(Build(std::string("<ms-component-animator title='m' param='7'><smartcomponent title='a'>") + kSteps +
                      "</smartcomponent></ms-component-animator>"))
        << mBuilder->GetLastError();
    ASSERT_NE(mAnimator, nullptr);
    // 0.1 of 400 x 300 is 40 x 30, so the build alone has already moved 'a' from its written
    // bounds to the start of the first step.
    EXPECT_EQ(Bounds(), "0 0 40 30") << "init step 0";

    ASSERT_TRUE(mAnimator->CallSlot<void()>("animateVoid"));
    EXPECT_EQ(Bounds(), "0 0 40 30");
    // Half of the 100 ms covers half of the 200 pixels, which gives x = 100. The next advance
    // brings the total to 101 ms, past the end of the step, and x stops at 200 without
    // overshooting.
    mClock.Advance(50);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "100 0 40 30");
    mClock.Advance(51);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 0 40 30");
    // The clock stands still for this callback. The 50 ms after it give y = 75, exactly half of
    // 150, so the second step counts from the moment the first was seen to end and the surplus
    // millisecond is not carried over.
    mAnimator->timerCallback();
    mClock.Advance(50);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 75 40 30");
    mClock.Advance(51);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 150 40 30");
    EXPECT_TRUE(mAnimator->GetRunning().empty());
    EXPECT_FALSE(mAnimator->isTimerRunning());
    const auto& events = mRecorder->Events();
    // Keeps the index size() - 2 below in range. Events between the first and the last two are
    // left unchecked.
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front(), "mscompanim_direction(1)");
    EXPECT_EQ(events[events.size() - 2], "mscompanim_isrunning(0)");
    EXPECT_EQ(events.back(), "mscompanim_ended()");

    // Backwards, reversed midway: it goes back from where it is.
    ASSERT_TRUE(mAnimator->CallSlot<void(int)>("animate", 0));
    // The way back covers 150 pixels in 100 ms, so 40 ms take 60 off 150 and leave 90.
    mClock.Advance(40);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 90 40 30");
    // The same argument given during a backward run turns it round. From 90, 20 ms add 30 and give
    // 120; the last 30 pixels need 20 ms more, so the 50 ms below reach the end at 150.
    mAnimator->CallSlot<void(int)>("animate", 0);
    mClock.Advance(20);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 120 40 30");
    mClock.Advance(50);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "200 150 40 30");
}

TEST_F(AnimatorTest, EasingDisableAndPositionParameters)
{
    const std::string eased =
        "<step time-ms='100' easing='InQuad' final-pos-x='0.5' final-width='0.1' final-height='0.1'"
        " initial-width='0.1' initial-height='0.1'/>";
    ASSERT_TRUE(Build("<ms-component-animator title='m' param='7'><smartcomponent title='a'>" + eased +
                      "</smartcomponent></ms-component-animator>"))
        << mBuilder->GetLastError();
    mAnimator->Animate(1);
    mClock.Advance(50);
    mAnimator->timerCallback();
    // InQuad squares the elapsed fraction: 0.5 * 0.5 = 0.25 of 200 pixels is 50, where a linear
    // run would stand at 100.
    EXPECT_EQ(Bounds(), "50 0 40 30") << "InQuad at half time";

    // The single parameter disables: moves are immediate.
    ASSERT_TRUE(Build("<ms-component-animator title='m' param='7'><smartcomponent title='a'>" + std::string(kSteps) +
                      "</smartcomponent></ms-component-animator>"))
        << mBuilder->GetLastError();
    EXPECT_EQ(mAnimator->GetDisableParamId(), 7u);
    mBuilder->GetParameterTable().SetValueFromOutside(7, 1.0f);
    EXPECT_TRUE(mAnimator->IsAnimationDisabled());
    // No clock move or callback follows, so Animate itself must put 'a' at the final bounds of the
    // last step.
    mAnimator->Animate(1);
    EXPECT_EQ(Bounds(), "200 150 40 30");
    mBuilder->GetParameterTable().SetValueFromOutside(7, 0.0f);
    EXPECT_FALSE(mAnimator->IsAnimationDisabled());

    // Roles by name; the position parameter places the components at once after the build.
    ASSERT_TRUE(Build("<ms-component-animator title='m'><multiple_params param='7' title='Anim Disable'/>"
                      "<multiple_params param='8' title='Panel Position'/><smartcomponent title='a'>" +
                          std::string(kSteps) + "</smartcomponent></ms-component-animator>",
                      0.0f, 1.0f))
        << mBuilder->GetLastError();
    EXPECT_EQ(mAnimator->GetPositionParamId(), 8u);
    EXPECT_EQ(Bounds(), "200 150 40 30");
    // Dropping the position from 1 to 0.2 starts a backward run through both steps, hence two
    // advances of 101 ms. It ends at the very start, 0 0, and not a fifth of the way along.
    mBuilder->GetParameterTable().SetValueFromOutside(8, 0.2f);
    ASSERT_FALSE(mAnimator->GetRunning().empty());
    mClock.Advance(101);
    mAnimator->timerCallback();
    mAnimator->timerCallback();
    mClock.Advance(101);
    mAnimator->timerCallback();
    EXPECT_EQ(Bounds(), "0 0 40 30");
}

TEST_F(AnimatorTest, ErrorsAndTeardownWhileRunning)
{
    struct SCase
    {
        const char* mAnimator;
        const char* mError;
    };
    // Each entry pairs an animator element with a part of the message it must cause; the rest of
    // the message is left open.
    const SCase cases[] = {
        {"<ms-component-animator title='m' param='7' component='nobox'/>",
         "The Animator root component nobox has not been found."},
        {"<ms-component-animator title='m' param='7'><smartcomponent title='zz'/></ms-component-animator>",
         "[MultipleStepComponentAnimator] Unknown component zz"},
        {"<ms-component-animator title='m' param='7'><smartcomponent title='a'><step time-ms='1' to-front='2'/>"
         "</smartcomponent></ms-component-animator>",
         "Invalid argument for attribute to-front in node step"},
        {"<ms-component-animator title='m'><smartcomponent title='a'/></ms-component-animator>",
         "No parameter passed to component: m"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAnimator);
        EXPECT_FALSE(Build(c.mAnimator));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }

    // The view goes first while a run is under way: the animator forgets its components.
    ASSERT_TRUE(Build(std::string("<ms-component-animator title='m' param='7' component='box'>"
                                  "<smartcomponent title='a'>") +
                      kSteps + "</smartcomponent></ms-component-animator>"))
        << mBuilder->GetLastError();
    mAnimator->Animate(1);
    ASSERT_TRUE(mAnimator->isTimerRunning());
    // The builder and the animator now outlive the view they were built on. The run must be
    // dropped and the timer stopped at once; the callback, the Animate call and the builder's
    // release below then check that the animator copes without its components.
    mView.reset();
    EXPECT_TRUE(mAnimator->GetRunning().empty());
    EXPECT_FALSE(mAnimator->isTimerRunning());
    mClock.Advance(10);
    mAnimator->timerCallback();
    mAnimator->Animate(0);
    mBuilder.reset();
}

} // namespace

} // namespace MultipleStepComponentAnimator_test
} // namespace
