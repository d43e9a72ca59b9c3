/*
 * Animates the change from one page of a tabbed group to another whenever the bound parameter
 * changes. SetActivePage reads the target page from the parameter, chooses the direction and
 * starts a timer; Tick then moves, blurs and finally swaps the two pages. mFrom, mTo and mStep
 * hold the state of the slide between ticks, and mFrom takes the value of mTo only when the slide
 * ends or is redirected. The first change after construction, and slides of fewer than two steps,
 * switch without animation.
 */
#include "jucecorvanelib/src/widgets/general/SlidingTabbedGroup.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/BlurableComponent.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;
namespace ub = DeclarativeUI::UIBuilderUtils;

SlidingTabbedGroupControlled::SlidingTabbedGroupControlled(const std::string& inName,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           std::uint32_t inParamId)
    : TabbedGroupControlled(inName, inGenerator, inParamId)
{
}

SlidingTabbedGroupControlled::~SlidingTabbedGroupControlled()
{
    // Stopped first, so no tick can reach a partly destroyed group.
    stopTimer();
}

SlidingTabbedGroupControlled* SlidingTabbedGroupControlled::Create(XmlNode* inNode, const std::string& inTitle,
                                                                   DeclarativeUI::SShared& inShared)
{
    XmlNode* defaultNode = inNode->first_node("default");
    if (!defaultNode)
        throw CException("sliding_tabbed_group " + inTitle + ": needs a \"default\" element naming its parameter",
                         "SlidingTabbedGroup.cpp", __LINE__);
    const DeclarativeUI::ParametersAttributes params(defaultNode, inTitle, inShared);
    auto group =
        std::make_unique<SlidingTabbedGroupControlled>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    // The unique_ptr frees the group if reading an attribute throws; on success the caller
    // receives ownership.
    group->ReadAttributes(inNode, inTitle);
    group->ReadSlidingAttributes(inNode, inShared);
    return group.release();
}

void SlidingTabbedGroupControlled::ReadSlidingAttributes(XmlNode* inNode, const DeclarativeUI::SShared& inShared)
{
    const XmlNode* style = ub::GetNodeStyle(inNode, inShared);
    const double kMax = ub::kMaxInt;
    // The number serves as a switch: 0 is off and any other value is on.
    mCircularOrder = widgetattributes::GetNumber("circular-order", inNode, style, inShared, 0.0, kMax) != 0.0;
    mHorizontalSliding = widgetattributes::GetNumber("horizontal-sliding", inNode, style, inShared, 0.0, kMax) != 0.0;
    if (ub::GetAttribute("time-ms", inNode, style))
    {
        mTimeMs = static_cast<std::int32_t>(widgetattributes::GetNumber("time-ms", inNode, style, inShared, 0.0, kMax));
        // The division is cut to a whole number, so a time shorter than two timer intervals gives
        // fewer than 2 steps and the pages switch at once.
        mSteps = static_cast<std::int32_t>(mTimeMs / static_cast<double>(kIntervalMs));
    }
    if (const auto* easing = ub::GetAttribute("easing", inNode, style))
        mEasing = DeclarativeUI::Easing::GetEasingType(easing->value());
}

void SlidingTabbedGroupControlled::SetBlurOf(SmartComponent* inPage, std::int32_t inMode, float inAmount)
{
    // The cast yields null for a null page as well as for one that cannot blur, so callers need no
    // check of their own.
    if (auto* blurable = dynamic_cast<BlurableComponent*>(inPage))
        blurable->SetBlur(inMode, inAmount);
}

void SlidingTabbedGroupControlled::ShowOnly(int inIndex)
{
    // The wanted page is opened before the others are closed. When there is no page at the index,
    // every visible page is closed.
    SmartComponent* shown = GetPage(inIndex);
    if (shown)
        shown->OpenComponent({});
    for (int i = 0; i < GetNbConnections(); ++i)
        if (SmartComponent* page = GetPage(i); page && page != shown && page->isVisible())
            page->CloseComponent({});
}

// Both arguments are ignored: the parameter alone decides the target, so callers can pass
// anything.
void SlidingTabbedGroupControlled::SetActivePage(int, bool)
{
    const int target = GetParameterPageIndex();
    const bool sliding = isTimerRunning();
    if (sliding)
    {
        if (target == mTo)
        {
            mStarted = true;
            return;
        }
        // Redirected: the running slide ends where it was going.
        if (SmartComponent* from = GetPage(mFrom))
            SetBlurOf(from, BlurableComponent::kBlurOff, 0.0f);
        // Redirecting a slide from 0 to 1 towards page 2 makes it a slide from 1 to 2: ShowOnly
        // below closes page 0, and mStep starts again from 0.
        mFrom = mTo;
    }
    else if (target == mFrom)
    {
        mStarted = true;
        return;
    }
    mTo = target;
    const int count = GetNbConnections();
    if (mTo >= count || mFrom < 0 || mFrom >= count)
    {
        // Nothing valid to slide between: a running slide would end on a page that is not there.
        stopTimer();
        return;
    }
    ShowOnly(mFrom);
    // The tabs show the target at once (the slide itself only moves pages).
    for (int i = 0; i < count; ++i)
        if (Button* button = GetButton(i))
            button->SetToggleState(i == mTo);
    mStep = 0;
    if (mCircularOrder)
    {
        // The shorter way round wins, and a tie goes forwards. With 4 pages, 3 to 0 gives -3 + 4 =
        // 1, and 1 > 3 is false, so forwards; 0 to 3 gives 3 > 1, so backwards; 0 to 2 gives 2 >
        // 2, so forwards.
        int distance = mTo - mFrom;
        if (distance < 0)
            distance += count;
        mBackwards = distance > count - distance;
    }
    else
        mBackwards = mFrom > mTo;
    // The timer is already running and its next tick picks up the new pages and the reset step.
    if (sliding)
        return;
    // The first page appears without a slide, and this path raises neither of the two signals.
    if (!mStarted)
    {
        mStarted = true;
        ShowOnly(mTo);
        mFrom = mTo;
        return;
    }
    // Tick needs at least 2 steps to move anything: with 1 its first tick is already the swap, and
    // with 0 it would skip the swap and the signals altogether.
    if (mSteps < 2)
    {
        SwitchAtOnce();
        return;
    }
    mPreviousEasing = mBackwards ? 0.0f : 1.0f;
    startTimer(kIntervalMs);
}

// Reaches the end state of a slide in one call: blur off, target at the origin and alone visible,
// both signals raised, mFrom moved on.
void SlidingTabbedGroupControlled::SwitchAtOnce()
{
    SmartComponent* from = GetPage(mFrom);
    SmartComponent* to = GetPage(mTo);
    SetBlurOf(from, BlurableComponent::kBlurOff, 0.0f);
    SetBlurOf(to, BlurableComponent::kBlurOff, 0.0f);
    if (to)
        to->setTopLeftPosition(0, 0);
    ShowOnly(mTo);
    (*mSwitchVisible)(mTo);
    (*mChangeFinishedForComponent)(mTo);
    mFrom = mTo;
}

void SlidingTabbedGroupControlled::UpdatePageFromParameter()
{
    SetActivePage(0, false);
}

void SlidingTabbedGroupControlled::ParameterChanged(std::uint32_t)
{
    Guard("ParameterChanged", [this] { SetActivePage(0, false); });
}

void SlidingTabbedGroupControlled::timerCallback()
{
    Guard("timerCallback", [this] { Tick(); });
}

void SlidingTabbedGroupControlled::Tick()
{
    ++mStep;
    SmartComponent* from = GetPage(mFrom);
    SmartComponent* to = GetPage(mTo);
    // Without the outgoing page there is no size to slide by, so the slide is dropped with mFrom
    // unchanged.
    if (!from)
    {
        stopTimer();
        return;
    }
    // A slide has three phases. With mSteps at 10, ticks 1 to 9 move the pages, tick 10 raises the
    // signals and closes the old page, and tick 11 stops the timer.
    if (mStep < mSteps)
    {
        const float e = DeclarativeUI::Easing::GetValue(mEasing, static_cast<float>(mStep) / static_cast<float>(mSteps));
        const int w = from->getWidth();
        const int h = from->getHeight();
        // For a width of 400 and an eased value of 0.25, forwards gives x = 300, with the old page
        // at -100 and the new one at 300; backwards gives x = 100, with the old page at 100 and
        // the new one at -300. Both offsets use the old page's size, so pages of equal size stay
        // edge to edge.
        const int x = static_cast<int>(mBackwards ? static_cast<float>(w) * e : static_cast<float>(w) - static_cast<float>(w) * e);
        const int y = static_cast<int>(mBackwards ? static_cast<float>(h) * e : static_cast<float>(h) - static_cast<float>(h) * e);
        if (!to)
            return;
        // Blur follows the change in eased value since the last tick: a change of 0.05 on a 400
        // pixel page gives 0.04 * 0.05 * 400 = 0.8.
        const float speed = std::fabs(e - mPreviousEasing);
        mPreviousEasing = e;
        const std::int32_t mode = mHorizontalSliding ? BlurableComponent::kBlurHorizontal : BlurableComponent::kBlurVertical;
        for (SmartComponent* page : {from, to})
            SetBlurOf(page, mode,
                      0.04f * speed * static_cast<float>(mHorizontalSliding ? page->getWidth() : page->getHeight()));
        if (mBackwards)
        {
            from->setTopLeftPosition(mHorizontalSliding ? x : 0, mHorizontalSliding ? 0 : y);
            to->setTopLeftPosition(mHorizontalSliding ? x - w : 0, mHorizontalSliding ? 0 : y - h);
        }
        else
        {
            from->setTopLeftPosition(mHorizontalSliding ? x - w : 0, mHorizontalSliding ? 0 : y - h);
            to->setTopLeftPosition(mHorizontalSliding ? x : 0, mHorizontalSliding ? 0 : y);
        }
        // Pages are opened only after being placed, so a page does not first appear at its old
        // position.
        if (!from->isVisible())
            from->OpenComponent({});
        if (!to->isVisible())
            to->OpenComponent({});
        return;
    }
    if (mStep == mSteps)
    {
        SetBlurOf(from, BlurableComponent::kBlurOff, 0.0f);
        SetBlurOf(to, BlurableComponent::kBlurOff, 0.0f);
        (*mSwitchVisible)(mTo);
        (*mChangeFinishedForComponent)(mTo);
        // A listener of the signals may have emptied the group.
        if (SmartComponent* stillFrom = GetPage(mFrom))
            stillFrom->CloseComponent({});
        return;
    }
    // The last moving tick can leave the target short of the origin, so it is put there now. Until
    // this tick the timer still runs, and a new target counts as a redirection.
    stopTimer();
    if (to)
    {
        to->setTopLeftPosition(0, 0);
        to->repaint();
    }
    mFrom = mTo;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
