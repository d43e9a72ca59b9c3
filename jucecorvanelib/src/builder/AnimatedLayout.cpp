/*
 * Stacks a layout's items along its main axis and moves them to their places over time. Restack
 * works out the container size and hands each item's target to a callback, which sets the bounds
 * or queues a MoveRecord through StartMove. The timer then advances the records in UpdateMoves and
 * Tick until all are finished, and only then clears them. AnimatedLayout moves items to their
 * stacked place, while ComponentAnimator sends them back and forth between two stored positions.
 * Records refer to items by index, so they must not outlive the item list.
 */
#include "jucecorvanelib/src/builder/AnimatedLayout.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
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

constexpr const char* kUnit = "src/DeclarativeUI/AnimatedLayout";

using XmlNode = Layout::XmlNode;
using XmlAttribute = rapidxml::xml_attribute<char>;

const XmlAttribute* Own(const XmlNode* inNode, const char* inName)
{
    return xml_tools::FindAttribute(inNode, inName);
}

int AtoI(const XmlAttribute* inAttribute)
{
    return xml_tools::LeadingInt(inAttribute);
}

// Steps toward the end without passing it.
int Interpolate(int inStart, int inEnd, double inT)
{
    // The fraction is cut toward zero: from 10 to 25 at 0.5 gives 17.5, so 17; from 10 to 0 at
    // 0.25 gives 7.5, so 7.
    const double value = std::trunc((inEnd - inStart) * inT + inStart);
    return static_cast<int>(inEnd >= inStart ? std::min<double>(value, inEnd) : std::max<double>(value, inEnd));
}

} // namespace

// ---- the move engine -----------------------------------------------------------------------

MovingLayout::MovingLayout(const std::string& inName, const LayoutAttribute& inAttribute) : Layout(inName, inAttribute)
{
}

MovingLayout::~MovingLayout()
{
    // Stopped first, so that no tick can reach the layout while it is being taken apart.
    stopTimer();
    mMoves.clear();
}

void MovingLayout::Empty()
{
    // Moves point at items by index: they go with the items.
    stopTimer();
    mMoves.clear();
    Layout::Empty();
}

// The first item of that name wins. With -1, a move runs out its time in Tick without touching a
// component.
int MovingLayout::FindItemIndex(const std::string& inName) const
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].component->getName().toStdString() == inName)
            return static_cast<int>(i);
    return -1;
}

void MovingLayout::StartMove(const MoveRecord& inRecord)
{
    mMoves.push_back(inRecord);
    // Restarting serves a timer that is idle or already running. JUCE raises an interval of 0 to
    // its shortest, so ticks come as fast as the message loop allows; positions follow the elapsed
    // time, not the number of ticks.
    stopTimer();
    startTimer(0);
}

void MovingLayout::SetContainerSize(int inWidth, int inHeight)
{
    if (!mContainer)
        return;
    // Growing happens at once, shrinking waits until a move has run out, as a smaller container
    // would clip items still on their way. From 200x50, a request for 200x80 is applied now;
    // 200x30 is stored, and so is 300x30, because one side shrinks.
    if (mInitialising || (mContainer->getWidth() <= inWidth && mContainer->getHeight() <= inHeight))
    {
        mContainer->setSize(inWidth, inHeight);
        return;
    }
    mPendingWidth = inWidth;
    mPendingHeight = inHeight;
}

// Outside a tabbed group a visibility request restacks the whole layout before it is granted.
bool MovingLayout::onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible)
{
    if (!mListenComps)
        return true;
    if (!mTabbedGroup)
    {
        ResizeLayout(inComponent);
        return true;
    }
    // In a tabbed group the answer is false in one case only: a request to hide a component that
    // is visible.
    return inVisible || !inComponent->isVisible();
}

void MovingLayout::timerCallback()
{
    // An exception must not leave the callback, as it would run into JUCE's message loop.
    try
    {
        UpdateMoves();
    }
    catch (const std::exception& inError)
    {
        CLog::getInstance()->buildLog("gui", kLogError, "Layout ", GetListenerName(), " move: ", inError.what());
    }
}

void MovingLayout::UpdateMoves()
{
    if (mMoves.empty())
        return;
    // One time for all records, so moves that start on the same tick stay in step.
    const AnimationClock::TimePoint now = AnimationClock::Now();
    for (MoveRecord& record : mMoves)
    {
        // A record's clock starts at its first tick, not in StartMove, so time spent waiting for
        // the timer does not make the item jump ahead.
        if (record.lastTime == AnimationClock::TimePoint{})
            record.lastTime = now;
        Tick(record, now);
    }
    // Finished records stay in the list until the last one is done; Tick passes over them.
    if (std::any_of(mMoves.begin(), mMoves.end(), [](const MoveRecord& inRecord) { return !inRecord.IsFinished(); }))
        return;
    mMoves.clear();
    stopTimer();
    // Hides refused while the moves ran take effect now.
    for (const LayoutItem& item : mItems)
        item.component->juce::Component::setVisible(item.component->GetWantedVisibility());
}

void MovingLayout::Tick(MoveRecord& ioRecord, AnimationClock::TimePoint inNow)
{
    if (ioRecord.IsFinished())
        return;
    const auto finish = [&] {
        const AnimationClock::TimePoint last = ioRecord.lastTime;
        // A fresh record stands for a finished move; only the time of its last tick is carried
        // over.
        ioRecord = MoveRecord{};
        ioRecord.lastTime = last;
    };
    if (ioRecord.startX == ioRecord.endX && ioRecord.startY == ioRecord.endY)
    {
        finish();
        return;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(inNow - ioRecord.lastTime).count();
    // A negative difference counts as 0, so a move never runs backwards in time.
    ioRecord.elapsedMs += static_cast<double>(std::max<long long>(0, elapsed));
    ioRecord.lastTime = inNow;
    // A duration of 0 or less ends the move at once.
    const double t = mTimeMs > 0 ? ioRecord.elapsedMs / mTimeMs : 1.0;
    // With a duration of 200 ms and a move from 0 to 100, 50 ms elapsed gives t 0.25 and x 25. If
    // the next tick comes at 250 ms, t is capped at 1.0 and x is 100, the exact end.
    const int x = Interpolate(ioRecord.startX, ioRecord.endX, std::min(t, 1.0));
    const int y = Interpolate(ioRecord.startY, ioRecord.endY, std::min(t, 1.0));
    if (ioRecord.itemIndex >= 0 && ioRecord.itemIndex < static_cast<int>(mItems.size()))
    {
        SmartComponent* component = mItems[static_cast<std::size_t>(ioRecord.itemIndex)].component;
        component->setTopLeftPosition(x, y);
        component->repaint();
    }
    // The test is strict: at exactly 200 of 200 ms the item is already at its end, but the record
    // is closed on the next tick.
    if (ioRecord.elapsedMs > mTimeMs || mTimeMs <= 0)
    {
        // -1 in both means that no smaller size is waiting. The first move to run out applies the
        // size, even if others are still under way.
        if (mPendingWidth != -1 && mPendingHeight != -1 && mContainer)
        {
            mContainer->setSize(mPendingWidth, mPendingHeight);
            mPendingWidth = -1;
            mPendingHeight = -1;
        }
        finish();
        return;
    }
    ++ioRecord.stepCount;
}

// Works in two passes: the first gives the container each child's bounds for the new size, the
// second calls inPlace, which may set bounds or start a move. Only the size along the main axis is
// recomputed; the other side keeps its current length.
void MovingLayout::Restack(const char* inOperation,
                           const std::function<void(SmartComponent*, int, int, int, int)>& inPlace)
{
    if (!mContainer)
        return;
    int width = mContainer->getWidth();
    int height = mContainer->getHeight();
    if (mHorizontal)
        width = ComputeWidth();
    else
        height = ComputeHeight();
    mContainer->SetParentBounds(width, height);
    int pos = 0;
    for (const LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        const juce::Rectangle<int> bounds =
            mHorizontal ? juce::Rectangle<int>(pos, component->getY(), component->getWidth(), component->getHeight())
                        : juce::Rectangle<int>(component->getX(), pos, component->getWidth(), component->getHeight());
        mContainer->UpdateChildRelativeBounds(component, bounds);
        // As the product has always done: only a component named "toolbarfile" advances this pass.
        if (component->GetWantedVisibility() && component->getName() == "toolbarfile")
            pos += MainSize(*component);
    }
    // Comes before the second pass, so a container that has to grow already has room when the
    // items are placed.
    SetContainerSize(width, height);
    pos = 0;
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        // A move may empty the layout (an item deleted meanwhile).
        if (i >= mItems.size())
            break;
        SmartComponent* component = mItems[i].component;
        // A hidden item is placed too but takes no space: heights 40, 30 (hidden) and 50 give the
        // positions 0, 40 and 40.
        if (mHorizontal)
            inPlace(component, pos, component->getY(), component->getWidth(), component->getHeight());
        else
            inPlace(component, component->getX(), pos, component->getWidth(), component->getHeight());
        // The index is tested again, and first, because inPlace may have emptied the list; the
        // component must not be touched then.
        if (i >= mItems.size() || !component->GetWantedVisibility())
            continue;
        pos += MainSize(*component);
        CLog::getInstance()->buildLog("gui", kLogDebug, kUnit, " [ ", inOperation, " ] ",
                                      mHorizontal ? "update width of layout " : "update height of layout ", pos,
                                      " by adding component ", component->getName());
    }
}

// ---- animated layout -----------------------------------------------------------------------

AnimatedLayout::AnimatedLayout(const std::string& inName, const LayoutAttribute& inAttribute)
    : MovingLayout(inName, inAttribute)
{
}

AnimatedLayout* AnimatedLayout::Create(const XmlNode* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    auto layout = std::make_unique<AnimatedLayout>(inTitle, GetLayoutAttribute(inNode, inShared));
    // The items themselves come from the layout attribute; these child elements only add timing.
    // Text and comments between them are passed over, any other element throws, and the unique_ptr
    // then frees the layout.
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name != "smartcomponent")
            throw CException("[LAYOUT] Unknown node " + name + " in " + std::string(inNode->name(), inNode->name_size()) +
                                 " " + inTitle,
                             "Create", __LINE__);
        const XmlAttribute* title = Own(child, "title");
        const XmlAttribute* time = Own(child, "time-ms");
        const XmlAttribute* steps = Own(child, "nb-step");
        // An element lacking one of the three attributes is skipped without an error.
        if (title && time && steps)
            layout->SetTiming(std::string(title->value(), title->value_size()), AtoI(time), AtoI(steps));
    }
    return layout.release();
}

// The duration belongs to the whole layout, not to the item: if two matching elements give 200 and
// 500 ms, all items move in 500 ms. A title that matches no item changes nothing.
void AnimatedLayout::SetTiming(const std::string& inTitle, std::int32_t inTimeMs, std::int32_t inNbStep)
{
    for (const LayoutItem& item : mItems)
    {
        if (item.component->getName().toStdString() != inTitle)
            continue;
        mTimeMs = inTimeMs;
        mNbStep = inNbStep;
    }
}

// The argument is ignored, since one item's change can shift all those after it.
void AnimatedLayout::ResizeLayout(SmartComponent*)
{
    Restack("ResizeLayout", [this](SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight) {
        ApplyItemBounds(inComponent, inX, inY, inWidth, inHeight);
    });
}

void AnimatedLayout::ApplyItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    // An item already in place needs no move.
    if (inComponent->getBounds() == juce::Rectangle<int>(inX, inY, inWidth, inHeight))
        return;
    const int index = FindItemIndex(inComponent->getName().toStdString());
    // The first item, hidden items and everything during initialisation are placed at once; only
    // the position of the others is animated.
    if (index != 0 && inComponent->isVisible() && !mInitialising)
    {
        // The size changes at once and leaves the top left corner alone, so the start read below
        // is still the old position.
        inComponent->setSize(inWidth, inHeight);
        MoveRecord record;
        record.startX = inComponent->getX();
        record.startY = inComponent->getY();
        record.endX = inX;
        record.endY = inY;
        record.stepCount = 0;
        record.itemIndex = index;
        StartMove(record);
        return;
    }
    inComponent->setBounds(inX, inY, inWidth, inHeight);
}

// ---- component animator --------------------------------------------------------------------

ComponentAnimator::ComponentAnimator(const std::string& inName, const LayoutAttribute& inAttribute)
    : MovingLayout(inName, inAttribute)
{
    for (const LayoutItem& item : mItems)
        item.component->SetResizingMode(true, false);
    // Each call sends the items toward their other end, so one slot serves both directions.
    RegisterSlot<void()>("animate", [this] { AnimateLayout(); });
}

ComponentAnimator* ComponentAnimator::Create(const XmlNode* inNode, const std::string& inTitle,
                                             DeclarativeUI::SShared& inShared)
{
    auto animator = std::make_unique<ComponentAnimator>(inTitle, GetLayoutAttribute(inNode, inShared));
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name(child->name(), child->name_size());
        if (name != "smartcomponent")
            throw CException("[ComponentAnimator] Unknown node " + name, "Create", __LINE__);
        // Positions are fractions of the container, turned into pixels only when a move starts:
        // 0.5 in a container 400 wide is x 200.
        const auto fraction = [&](const char* inName) {
            return static_cast<float>(DeclarativeUI::UIBuilderUtils::GetNumberAttribute(
                inName, child, nullptr, inShared.mConstants, 0.0, DeclarativeUI::UIBuilderUtils::kMaxFloat));
        };
        const float initialX = fraction("initial-pos-x");
        const float finalX = fraction("final-pos-x");
        const float initialY = fraction("initial-pos-y");
        const float finalY = fraction("final-pos-y");
        const XmlAttribute* title = Own(child, "title");
        const XmlAttribute* time = Own(child, "time-ms");
        const XmlAttribute* steps = Own(child, "nb-step");
        if (title && time && steps)
            animator->AddComponent(std::string(title->value(), title->value_size()), AtoI(time), AtoI(steps),
                                   initialX, initialY, finalX, finalY);
    }
    return animator.release();
}

// Keeps the end positions per item name, while the duration is shared by the whole animator and
// the last match sets it.
void ComponentAnimator::AddComponent(const std::string& inTitle, std::int32_t inTimeMs, std::int32_t inNbStep,
                                     float inInitialX, float inInitialY, float inFinalX, float inFinalY)
{
    for (const LayoutItem& item : mItems)
    {
        if (item.component->getName().toStdString() != inTitle)
            continue;
        mTimeMs = inTimeMs;
        mNbStep = inNbStep;
        mEndPositions[inTitle] = EndPositions{inInitialX, inInitialY, inFinalX, inFinalY};
    }
}

// Reports the current size instead of a sum of the items, so an animation leaves the container as
// it is.
int ComponentAnimator::ComputeHeight()
{
    return mContainer ? mContainer->getHeight() : 0;
}

int ComponentAnimator::ComputeWidth()
{
    return mContainer ? mContainer->getWidth() : 0;
}

void ComponentAnimator::AnimateLayout()
{
    Restack("AnimateLayout", [this](SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight) {
        AnimateComponent(inComponent, inX, inY, inWidth, inHeight);
    });
}

// Handles three cases: a move under way is turned round, an item with stored positions goes to its
// other end, and an item without them goes to its stacked place.
void ComponentAnimator::AnimateComponent(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    const std::string name = inComponent->getName().toStdString();
    const int index = FindItemIndex(name);
    const auto ends = mEndPositions.find(name);
    inComponent->setSize(inWidth, inHeight);

    const auto running = std::find_if(mMoves.begin(), mMoves.end(), [&](const MoveRecord& inRecord) {
        return inRecord.itemIndex == index && !inRecord.IsFinished();
    });
    if (running != mMoves.end())
    {
        std::swap(running->startX, running->endX);
        std::swap(running->startY, running->endY);
        // Mirroring the time keeps the item where it is when the ends are swapped. After 50 of 200
        // ms from 0 to 100 it stands at 25; now it runs from 100 to 0 with 150 ms elapsed, which
        // is 25 again.
        running->elapsedMs = mTimeMs - running->elapsedMs;
        if (inComponent->getBounds() != juce::Rectangle<int>(-1, -1, inWidth, inHeight))
        {
            MoveRecord placeholder;
            placeholder.stepCount = 0;
            placeholder.itemIndex = index;
            // Must come after the changes to the running record: adding to mMoves may reallocate
            // it and invalidate the iterator.
            StartMove(placeholder);
        }
        return;
    }

    juce::Point<int> start = inComponent->getPosition();
    juce::Point<int> end(inX, inY);
    if (ends != mEndPositions.end() && mContainer)
    {
        const float width = static_cast<float>(mContainer->getWidth());
        const float height = static_cast<float>(mContainer->getHeight());
        const juce::Point<int> initial(static_cast<int>(ends->second.initialX * width),
                                       static_cast<int>(ends->second.initialY * height));
        const juce::Point<int> final(static_cast<int>(ends->second.finalX * width),
                                     static_cast<int>(ends->second.finalY * height));
        // Up to 10 pixels off on both axes still counts as the initial position. With ends at 0
        // and 200, an item at x 4 runs from 0 to 200. From anywhere else it starts at the final
        // position, so an item in between jumps there first.
        const bool atInitial = std::abs(inComponent->getX() - initial.x) <= 10 &&
                               std::abs(inComponent->getY() - initial.y) <= 10;
        start = atInitial ? initial : final;
        end = atInitial ? final : initial;
    }
    // Already at the target with the right size, so no record is queued.
    if (inComponent->getBounds() == juce::Rectangle<int>(end.x, end.y, inWidth, inHeight))
        return;
    MoveRecord record;
    record.startX = start.x;
    record.startY = start.y;
    record.endX = end.x;
    record.endY = end.y;
    record.stepCount = 0;
    record.itemIndex = index;
    StartMove(record);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
