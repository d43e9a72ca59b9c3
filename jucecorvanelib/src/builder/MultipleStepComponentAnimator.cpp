/*
 * Plays step lists on components by moving them from a timer. Create reads the lists from an XML
 * node into mSteps and mInitSteps; Animate or a change of the position parameter then calls
 * GoToStep for each component, which either places it at once or puts an entry in mRunning. Tick
 * advances the entries through AnimateComponent, which hands over to StartStep when a step's time
 * is up. Once no entry is running, the map is emptied, the timer stopped and the end signalled.
 * Rectangles are kept as fractions of the root and become pixels when a step starts or a component
 * is placed.
 */
#include "jucecorvanelib/src/builder/MultipleStepComponentAnimator.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

using xml_tools::GetAttributeText;

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// One coordinate: from a to b (both truncated) along the eased fraction, never past b.
int Interpolate(float inFrom, float inTo, float inEased)
{
    // Example: 10.9 to 20.2 at 0.55 gives a = 10, b = 20 and trunc(15.5) = 15.
    const int a = static_cast<int>(inFrom);
    const int b = static_cast<int>(inTo);
    const float value = std::trunc(static_cast<float>(b - a) * inEased + static_cast<float>(a));
    // An eased fraction above 1 would carry the value past b: 10 to 20 at 1.2 gives 22, held at
    // 20. When b lies below a the limit becomes a floor instead. Values on a's far side are not
    // limited.
    const float limited = b >= a ? std::min(value, static_cast<float>(b)) : std::max(value, static_cast<float>(b));
    // Converting a float outside the range of int is undefined, so the value is first held within
    // a billion either way.
    return static_cast<int>(std::max(-1.0e9f, std::min(1.0e9f, limited)));
}

} // namespace

// Takes the one parameter as the disable parameter. mPositionParamId keeps kNoParamId, so
// InitAfterAllGUILoaded then skips its position part.
MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                             std::uint32_t inParamId)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamId, nullptr)
{
    mDisableParamId = inParamId;
    Init(inRoot);
}

MultipleStepComponentAnimator::MultipleStepComponentAnimator(const std::string& inName, SmartComponent* inRoot,
                                                             DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                             const std::vector<std::uint32_t>& inParamIds,
                                                             const std::vector<std::string>& inParamNames)
    : ISmartComponentListener(inName), IViewControlled(inGenerator, inParamIds, nullptr)
{
    // Ids and names are paired by index, and surplus entries of the longer list are ignored.
    // "Disable" is tested first, so a name with both words counts as the disable parameter; of
    // several matches the last one wins.
    for (std::size_t i = 0; i < inParamIds.size() && i < inParamNames.size(); ++i)
    {
        if (inParamNames[i].find("Disable") != std::string::npos)
            mDisableParamId = inParamIds[i];
        else if (inParamNames[i].find("Position") != std::string::npos)
            mPositionParamId = inParamIds[i];
    }
    Init(inRoot);
}

void MultipleStepComponentAnimator::Init(SmartComponent* inRoot)
{
    mRoot = inRoot;
    // The animator follows its root and components so that either may be deleted first.
    if (mRoot)
        mRoot->AddListener(this);
    // Tick, Animate and ParameterChanged dereference these three pointers without a test, so both
    // constructors have to go through Init.
    mIsRunning = RegisterSignal<void(int)>("mscompanim_isrunning");
    mEnded = RegisterSignal<void()>("mscompanim_ended");
    mDirection = RegisterSignal<void(int)>("mscompanim_direction");
    // Values above 1 become 1 because StartStep counts upwards for exactly 1; Animate(5) unclamped
    // would step the wrong way.
    RegisterSlot<void(int)>("animate", [this](int inDirection) { Animate(std::min(inDirection, 1)); });
    RegisterSlot<void()>("animateVoid", [this] { Animate(1); });
}

MultipleStepComponentAnimator::~MultipleStepComponentAnimator()
{
    // Stopped while mRunning and the other members still exist, so that no callback can reach a
    // partly destroyed object.
    stopTimer();
}

// Returns an object that the caller owns. Until the final release() a unique_ptr holds it, so an
// unknown component title or an unreadable attribute that throws midway frees the half-filled
// animator.
MultipleStepComponentAnimator* MultipleStepComponentAnimator::Create(const XmlNode* inNode, const std::string& inTitle,
                                                                     DeclarativeUI::SShared& inShared)
{
    SmartComponent* root = inShared.mRootView;
    if (const XmlAttribute* component = xml_tools::FindAttribute(inNode, "component"))
    {
        root = inShared.mRootView ? inShared.mRootView->FindChild(GetAttributeText(component), true) : nullptr;
        if (!root)
            throw CException("The Animator root component " + GetAttributeText(component) + " has not been found.",
                             "Create", __LINE__);
    }
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    std::unique_ptr<MultipleStepComponentAnimator> animator;
    // An empty id list means that the node names a single parameter, which selects the constructor
    // without names.
    if (params.mParamIds.empty())
        animator = std::make_unique<MultipleStepComponentAnimator>(inTitle, root, inShared.mParamControllerGenerator,
                                                                   params.mParamId);
    else
        animator = std::make_unique<MultipleStepComponentAnimator>(
            inTitle, root, inShared.mParamControllerGenerator, params.mParamIds, params.mParamNames);

    const auto number = [&](const XmlNode* inStep, const char* inName) {
        return static_cast<float>(DeclarativeUI::UIBuilderUtils::GetNumberAttribute(
            inName, inStep, nullptr, inShared.mConstants, 0.0, DeclarativeUI::UIBuilderUtils::kMaxFloat));
    };
    for (const XmlNode* child = inNode->first_node("smartcomponent", 0, true); child;
         child = child->next_sibling("smartcomponent", 0, true))
    {
        const std::string title =
            DeclarativeUI::UIBuilderUtils::GetRequiredAttributeText("title", child, nullptr, {}, std::string());
        SmartComponent* component = inShared.mRootView ? inShared.mRootView->FindChild(title, true) : nullptr;
        if (!component)
            throw CException("[MultipleStepComponentAnimator] Unknown component " + title, "Create", __LINE__);
        for (const XmlNode* stepNode = child->first_node("step", 0, true); stepNode;
             stepNode = stepNode->next_sibling("step", 0, true))
        {
            Step step;
            // A step without "time-ms" is still read but not stored, and it takes no index. With
            // three step nodes of which the second has no time, "init-step" 1 means the third
            // node.
            const XmlAttribute* time = xml_tools::FindAttribute(stepNode, "time-ms");
            if (time)
                step.time = xml_tools::LeadingFloat(time);
            if (const XmlAttribute* easing = xml_tools::FindAttribute(stepNode, "easing"))
                step.easing = DeclarativeUI::Easing::GetEasingType(GetAttributeText(easing));
            step.initial[0] = number(stepNode, "initial-pos-x");
            step.initial[2] = number(stepNode, "initial-width");
            step.final[2] = number(stepNode, "final-width");
            step.initial[3] = number(stepNode, "initial-height");
            step.final[3] = number(stepNode, "final-height");
            step.final[0] = number(stepNode, "final-pos-x");
            step.initial[1] = number(stepNode, "initial-pos-y");
            step.final[1] = number(stepNode, "final-pos-y");
            if (const XmlAttribute* toFront = xml_tools::FindAttribute(stepNode, "to-front"))
                step.toFront = xml_tools::StringToBool(GetAttributeText(toFront), "step", "to-front");
            // Only the first step's value is used (the whole run is buffered or not).
            if (const XmlAttribute* image = xml_tools::FindAttribute(stepNode, "draw-as-image"))
                step.drawAsImage = xml_tools::StringToBool(GetAttributeText(image), inTitle, "draw-as-image");
            if (time)
                animator->AddStep(component, step);
        }
        const double initStep = DeclarativeUI::UIBuilderUtils::GetNumberAttribute(
            "init-step", child, nullptr, inShared.mConstants, 0.0, 18446744073709551616.0);
        // A negative step places nothing.
        if (initStep >= 0.0)
            animator->SetInitStep(component, static_cast<std::uint64_t>(std::trunc(initStep)));
    }
    return animator.release();
}

// The order of the calls is the order of play forwards. Listening to the component lets
// onSmartComponentDeleted drop its pointer from the maps.
void MultipleStepComponentAnimator::AddStep(SmartComponent* inComponent, const Step& inStep)
{
    if (!inComponent)
        return;
    inComponent->AddListener(this);
    mSteps[inComponent].push_back(inStep);
}

void MultipleStepComponentAnimator::SetInitStep(SmartComponent* inComponent, std::uint64_t inIndex)
{
    if (!inComponent)
        return;
    inComponent->AddListener(this);
    mInitSteps[inComponent] = inIndex;
}

// With a root of 800 by 600, {0.25, 0.5, 0.5, 0.25} becomes {200, 300, 400, 150}. Without a root
// the result is all zeros. The root's size is read at the moment of the call, so a resize during a
// step shows only from the next step on.
MultipleStepComponentAnimator::Rect MultipleStepComponentAnimator::ToPixels(const Rect& inFractions) const
{
    const float width = mRoot ? static_cast<float>(mRoot->getWidth()) : 0.0f;
    const float height = mRoot ? static_cast<float>(mRoot->getHeight()) : 0.0f;
    return {inFractions[0] * width, inFractions[1] * height, inFractions[2] * width, inFractions[3] * height};
}

// The class makes its moves through this method, so that the root's record of the child's relative
// bounds agrees with the bounds just set.
void MultipleStepComponentAnimator::SetBoundsAndRecord(SmartComponent* inComponent, int inX, int inY, int inWidth,
                                                       int inHeight)
{
    inComponent->setBounds(inX, inY, inWidth, inHeight);
    if (mRoot)
        mRoot->UpdateChildRelativeBounds(inComponent, inX, inY, inWidth, inHeight);
}

void MultipleStepComponentAnimator::onSmartComponentDeleted(SmartComponent* inComponent)
{
    // Without the root the fractions have no size to refer to, so the whole animation is dropped.
    // This also covers a root that is itself animated.
    if (inComponent == mRoot)
    {
        stopTimer();
        mRunning.clear();
        mSteps.clear();
        mInitSteps.clear();
        mRoot = nullptr;
        return;
    }
    // The maps are keyed by the raw pointer, so a key left behind would be used by the next Tick
    // or Animate.
    mRunning.erase(inComponent);
    mSteps.erase(inComponent);
    mInitSteps.erase(inComponent);
    // Losing the last entry this way stops the timer without sending the end signals.
    if (mRunning.empty())
        stopTimer();
}

// Places the components with an initial step, then lets the position parameter override that place
// for components that have steps. It needs the final size of the root, as the pixels are worked
// out here.
void MultipleStepComponentAnimator::InitAfterAllGUILoaded()
{
    for (const auto& [component, index] : mInitSteps)
    {
        const auto steps = mSteps.find(component);
        // An index at or past the end of the list is skipped: with two steps, 0 and 1 are valid
        // and 2 places nothing.
        if (steps == mSteps.end() || steps->second.size() <= index)
            continue;
        const Rect pixels = ToPixels(steps->second[static_cast<std::size_t>(index)].initial);
        SetBoundsAndRecord(component, static_cast<int>(pixels[0]), static_cast<int>(pixels[1]),
                           static_cast<int>(pixels[2]), static_cast<int>(pixels[3]));
    }
    if (mPositionParamId != kNoParamId)
    {
        const bool disabled = mAnimationDisabled;
        // Raising the flag for one call makes GoToStep jump to the end state instead of animating,
        // so the interface opens in the place that the parameter asks for. The previous value is
        // restored because the disable parameter may already have set it.
        mAnimationDisabled = true;
        ParameterChanged(mPositionParamId);
        mAnimationDisabled = disabled;
    }
}

void MultipleStepComponentAnimator::Animate(int inDirection)
{
    // The timer is stopped while the states change; Tick then shows the first position without
    // waiting 40 ms and starts the timer again. With animation disabled and no run in progress,
    // mRunning is empty and Tick returns without a signal.
    stopTimer();
    for (const auto& entry : mSteps)
        GoToStep(entry.first, inDirection);
    (*mDirection)(inDirection);
    Tick();
}

void MultipleStepComponentAnimator::ParameterChanged(std::uint32_t inParamId)
{
    if (inParamId != mDisableParamId && inParamId != mPositionParamId)
        return;
    IParameterController* controller = GetParameterController(inParamId);
    if (!controller)
        return;
    const float value = std::clamp(controller->GetValue(), 0.0f, 1.0f);
    if (inParamId == mDisableParamId)
    {
        // Only later calls of GoToStep look at the flag, so movements already under way play on to
        // their end.
        mAnimationDisabled = value > 0.0f;
        return;
    }
    // 0.5 and above is forwards, 0.49 backwards. Further values on the same side are ignored, so a
    // parameter sweep triggers one run per crossing. mFirstTime lets the first value through even
    // when it equals the default of mPosition.
    const bool position = value >= 0.5f;
    if (position == mPosition && !mFirstTime)
        return;
    mPosition = position;
    stopTimer();
    for (const auto& entry : mSteps)
        GoToStep(entry.first, position ? 1 : 0);
    (*mDirection)(position ? 1 : 0);
    Tick();
    mFirstTime = false;
}

// Chooses between three cases: jump to an end state while animation is disabled, turn round a
// component in motion, or start a new run from the first or last step.
void MultipleStepComponentAnimator::GoToStep(SmartComponent* inComponent, int inDirection)
{
    const auto steps = mSteps.find(inComponent);
    if (steps == mSteps.end() || steps->second.empty())
        return;
    const std::vector<Step>& list = steps->second;
    if (mAnimationDisabled)
    {
        // The steps in between are passed over: backwards ends at the first step's initial
        // rectangle, forwards at the last step's final one.
        const Step& step = inDirection == 0 ? list.front() : list.back();
        const Rect pixels = ToPixels(inDirection == 0 ? step.initial : step.final);
        if (step.toFront)
            inComponent->toFront(false);
        SetBoundsAndRecord(inComponent, static_cast<int>(pixels[0]), static_cast<int>(pixels[1]),
                           static_cast<int>(pixels[2]), static_cast<int>(pixels[3]));
        return;
    }
    const auto running = mRunning.find(inComponent);
    if (running != mRunning.end())
    {
        AnimationState& state = running->second;
        // A component that has finished its steps keeps its entry until the whole run ends, and
        // stays where it is until then.
        if (!state.running)
            return;
        // Turns round on the spot. Mirroring the elapsed time keeps the place: 100 ms into a step
        // of 400 becomes 300 ms on the swapped path, which with linear easing is the same point.
        // The direction is flipped here, not taken from inDirection.
        state.direction = 1 - state.direction;
        std::swap(state.from, state.to);
        state.elapsed = state.duration - state.elapsed;
        return;
    }
    // Switched on once per run; StartStep switches it off after the last step.
    if (list.front().drawAsImage)
        inComponent->SetSaveBufferToImage(true);
    // The start index lies one outside the list, as StartStep moves by one first. For three steps
    // forwards goes -1 to 0, 1, 2 and backwards 3 to 2, 1, 0.
    if (inDirection != 0)
        StartStep(inComponent, inDirection, -1);
    else
        StartStep(inComponent, 0, static_cast<int>(list.size()));
}

void MultipleStepComponentAnimator::StartStep(SmartComponent* inComponent, int inDirection, int inFromIndex)
{
    const std::vector<Step>& list = mSteps[inComponent];
    const int next = inDirection == 1 ? inFromIndex + 1 : inFromIndex - 1;
    AnimationState& state = mRunning[inComponent];
    if (next < 0 || next >= static_cast<int>(list.size()))
    {
        // No step is left. The entry is reset instead of erased because Tick may be iterating over
        // mRunning at this point, and erasing would invalidate its iterator.
        const AnimationClock::TimePoint lastTick = state.lastTick;
        const std::int32_t index = state.index;
        const std::int32_t direction = state.direction;
        state = AnimationState{};
        state.index = index;
        state.direction = direction;
        state.lastTick = lastTick;
        if (!list.empty() && list.front().drawAsImage)
            inComponent->SetSaveBufferToImage(false);
        return;
    }
    const Step& step = list[static_cast<std::size_t>(next)];
    state.index = next;
    state.direction = inDirection;
    // Backwards, a step is played from its final to its initial rectangle.
    state.from = ToPixels(inDirection == 0 ? step.final : step.initial);
    state.to = ToPixels(inDirection == 0 ? step.initial : step.final);
    if (step.toFront)
        inComponent->toFront(false);
    state.duration = step.time;
    state.easing = step.easing;
    // The empty time makes the next Tick count from its own moment, so a step opens at elapsed 0
    // and time left over from the step before is not carried into it.
    state.lastTick = {};
    state.elapsed = 0.0;
    state.running = true;
}

void MultipleStepComponentAnimator::AnimateComponent(SmartComponent* inComponent, AnimationState& ioState,
                                                     AnimationClock::TimePoint inNow)
{
    if (!ioState.running)
        return;
    ioState.elapsed += static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(inNow - ioState.lastTick).count());
    ioState.lastTick = inNow;
    if (ioState.from[0] != ioState.to[0] || ioState.from[1] != ioState.to[1])
    {
        // A duration below 1 ms becomes 0 here and the division gives infinity or NaN; the test
        // for a finite value turns both into 1, the end of the step.
        const float duration = static_cast<float>(static_cast<int>(ioState.duration));
        float t = static_cast<float>(ioState.elapsed) / duration;
        if (!std::isfinite(t) || t > 1.0f)
            t = 1.0f;
        const float eased = DeclarativeUI::Easing::GetValue(
            static_cast<DeclarativeUI::Easing::EasingType>(ioState.easing), std::max(0.0f, t));
        SetBoundsAndRecord(inComponent, Interpolate(ioState.from[0], ioState.to[0], eased),
                           Interpolate(ioState.from[1], ioState.to[1], eased),
                           Interpolate(ioState.from[2], ioState.to[2], eased),
                           Interpolate(ioState.from[3], ioState.to[3], eased));
        inComponent->repaint();
    }
    // The comparison is strict: at 400 of 400 ms the end position is drawn, and the next step is
    // taken one tick later. ioState is the entry in mRunning that StartStep rewrites, so its old
    // values are gone after this call.
    if (ioState.duration == 0.0f || ioState.elapsed > ioState.duration)
        StartStep(inComponent, ioState.direction, ioState.index);
}

// Keeps exceptions from reaching the message loop. The direct calls of Tick in Animate and
// ParameterChanged are not covered and pass them to their callers.
void MultipleStepComponentAnimator::timerCallback()
{
    try
    {
        Tick();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Animator ", GetListenerName(), ": ", inError.what());
    }
}

void MultipleStepComponentAnimator::Tick()
{
    if (mRunning.empty())
        return;
    // One time for the whole pass, so components started together stay together.
    const AnimationClock::TimePoint now = AnimationClock::Now();
    for (auto& [component, state] : mRunning)
    {
        if (state.lastTick == AnimationClock::TimePoint{})
            state.lastTick = now;
        AnimateComponent(component, state, now);
        // Restarts the 40 ms interval for each entry, and the running signal is likewise sent once
        // per entry in a tick.
        startTimer(40);
        (*mIsRunning)(1);
    }
    if (std::any_of(mRunning.begin(), mRunning.end(), [](const auto& inEntry) { return inEntry.second.running; }))
        return;
    // Emptied before the signals are sent, so that a handler that calls Animate starts a new run
    // instead of meeting finished entries.
    mRunning.clear();
    stopTimer();
    (*mIsRunning)(0);
    (*mEnded)();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
