/*
 * Lays out child components end to end along one axis of a container. GetLayoutAttribute turns the
 * XML node into a list of items, the constructor starts listening to them, and
 * InitAfterAllGUILoaded, to be run once the components exist, takes their real sizes and makes the
 * first pass. Two passes work in opposite directions: Place shares the container's length among
 * the items, and ResizeLayout packs the items at their present sizes and fits the container to
 * them. Resize callbacks from items are ignored while mPlacing or mResizingContainer is set, which
 * keeps a pass from starting itself again.
 */
#include "jucecorvanelib/src/builder/Layout.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SignalConnector.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/Layout";

using XmlNode = Layout::XmlNode;
using XmlAttribute = rapidxml::xml_attribute<char>;

const XmlAttribute* Own(const XmlNode* inNode, const char* inName)
{
    return xml_tools::FindAttribute(inNode, inName);
}

// The default applies only when the attribute is missing. Text that is present is resolved against
// mConstants, whatever the default.
bool BoolWithConstants(const XmlNode* inNode, const char* inName, const DeclarativeUI::SShared& inShared,
                       bool inDefault)
{
    const XmlAttribute* attribute = Own(inNode, inName);
    if (!attribute)
        return inDefault;
    return xml_tools::GetBoolAttributeWithConstants(attribute, std::string(inNode->name(), inNode->name_size()),
                                                    inShared.mConstants);
}

std::int32_t IntExpression(const XmlNode* inNode, const char* inName, const DeclarativeUI::SShared& inShared)
{
    // The fraction is dropped toward zero before the conversion, so an expression worth 12.9 gives
    // 12.
    const double value = DeclarativeUI::UIBuilderUtils::GetNumberAttribute(inName, inNode, nullptr, inShared.mConstants,
                                                                            0.0, DeclarativeUI::UIBuilderUtils::kMaxInt);
    return DeclarativeUI::UIBuilderUtils::ToInt(std::trunc(value), inName);
}

// Lengths in pixels stay far below the int range; the scaled limits (up to INT_MAX times the
// scale) may not.
int ClampToInt(double inValue)
{
    // Converting a double outside the int range is undefined in C++, so the limit comes before the
    // cast: 1.5 times INT_MAX becomes INT_MAX.
    return static_cast<int>(std::max<double>(INT_MIN, std::min<double>(INT_MAX, inValue)));
}

// A flag set for the duration of a scope, also when it is left by an exception.
class ScopedFlag
{
public:
    // The destructor clears the flag instead of restoring an earlier value, so two nested guards
    // on one flag would end the outer one's protection early. Copying is deleted for the same
    // reason: the copy's end would clear the flag.
    explicit ScopedFlag(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};

} // namespace

// Item components must not be null, as they are used without a test; GetLayoutAttribute throws for
// a child it can't find. The container may be null, and the layout then does nothing on resize.
Layout::Layout(const std::string& inName, const LayoutAttribute& inAttribute)
    : ISmartComponentListener(inName),
      mHorizontal(inAttribute.horizontal),
      mFixedHeight(inAttribute.fixedHeight),
      mFixedWidth(inAttribute.fixedWidth),
      mListenComps(inAttribute.listenComps),
      mFitToScreen(inAttribute.fitToScreen),
      mContainer(inAttribute.container),
      mItems(inAttribute.items),
      mTabbedGroup(inAttribute.tabbedGroup)
{
    for (const LayoutItem& item : mItems)
    {
        item.component->SetResizingMode(false, false);
        item.component->AddListener(this);
    }
    if (mContainer)
        mContainer->AddListener(this);
    RegisterSlot<void()>("resizelayout", [this] { ResizeLayout(mContainer); });
    RegisterSlot<void(int)>("resize-end", [this](int inIndex) {
        // The size is cast to int so that a negative index is compared as a signed number. With 3
        // items, indices 0 to 2 pass, and -1 and 3 are logged.
        if (inIndex < 0 || inIndex >= static_cast<int>(mItems.size()))
        {
            // A sender out of step with the items: nothing to resize.
            CLog::getInstance()->buildLog("gui", kLogError, "Layout ", GetListenerName(), ": resize-end index ",
                                          inIndex, " names no item");
            return;
        }
        ResizeLayout(mItems[static_cast<std::size_t>(inIndex)].component);
    });
}

Layout::~Layout()
{
    Empty();
}

// Leaves the layout inert: with mContainer null, Place, ResizeLayout and the resize callback
// return at once. Running it again, as the destructor does after a deletion, finds nothing left to
// unregister.
void Layout::Empty()
{
    for (const LayoutItem& item : mItems)
        if (item.component)
            item.component->RemoveListener(this);
    mItems.clear();
    if (mContainer)
        mContainer->RemoveListener(this);
    mContainer = nullptr;
}

Layout* Layout::CreateFromNode(const XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    // The caller owns the result. Errors in the node are thrown while the attributes are read,
    // before the constructor has registered with any component.
    return new Layout(inTitle, GetLayoutAttribute(inNode, inShared));
}

Layout::LayoutAttribute Layout::GetLayoutAttribute(const XmlNode* inNode, DeclarativeUI::SShared& inShared)
{
    LayoutAttribute attribute;
    // An ignored layout returns before a container or item is filled in, so nothing is looked up
    // and a missing child raises no error.
    if (inShared.mIsSlotView && BoolWithConstants(inNode, "ignore-if-hosted", inShared, false))
        return attribute;

    attribute.container = inShared.mRootView;
    if (const XmlAttribute* component = Own(inNode, "component"))
    {
        const std::string title = xml_tools::ReplaceConstants(GetAttributeText(component), inShared.mStringConstants);
        attribute.container = inShared.mRootView ? inShared.mRootView->FindChild(title, true) : nullptr;
        if (!attribute.container)
            throw CException("The layout component " + title + " has not been found.", kUnit, __LINE__);
    }
    if (const XmlAttribute* group = Own(inNode, "tabbed-group"))
    {
        const std::string title = xml_tools::ReplaceConstants(GetAttributeText(group), inShared.mStringConstants);
        bool named = false;
        // The scan goes on after a match, so among several listeners of that name the last one
        // counts. A name that belongs to something other than a TabbedGroup ends in the same
        // exception as an unknown name.
        for (const auto& entry : inShared.mListeners)
        {
            if (entry.second && entry.second->GetListenerName() == title)
            {
                named = true;
                attribute.tabbedGroup = dynamic_cast<TabbedGroup*>(entry.second);
            }
        }
        if (!named || !attribute.tabbedGroup)
            throw CException("The layout component " + title + " has not been found.", kUnit, __LINE__);
    }
    attribute.horizontal = BoolWithConstants(inNode, "horizontal", inShared, false);
    if (const XmlAttribute* listen = Own(inNode, "listen-comps"))
        attribute.listenComps =
            xml_tools::StringToBool(GetAttributeText(listen), std::string(inNode->name(), inNode->name_size()),
                                    "listen-comps");
    // The flag is turned into a number here: the height the container has at parsing. Later code
    // reads a negative mFixedHeight or mFixedWidth as "not fixed", and the container's own resizes
    // replace the number.
    if (BoolWithConstants(inNode, "fixed-height", inShared, false) && attribute.container)
        attribute.fixedHeight = attribute.container->getHeight();
    if (BoolWithConstants(inNode, "fixed-width", inShared, false) && attribute.container)
        attribute.fixedWidth = attribute.container->getWidth();
    attribute.fitToScreen = BoolWithConstants(inNode, "fit-to-screen", inShared, false);

    const bool horizontal = attribute.horizontal;
    // Child titles are resolved against this local copy, which is also what CheckConstantsDefined
    // receives for each array element, so the shared map is left alone.
    std::map<std::string, std::string> constants = inShared.mStringConstants;
    for (const DeclarativeUI::UIBuilderUtils::SArrayElement& element :
         DeclarativeUI::UIBuilderUtils::ExpandArrayNode(inNode, inShared))
    {
        DeclarativeUI::UIBuilderUtils::CheckConstantsDefined(element.mConstants, constants);
        for (const XmlNode* child = element.mNode->first_node(); child; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const std::string name(child->name(), child->name_size());
            if (name == "group" || name == "replace")
                continue;
            if (name != "smartcomponent")
                throw CException("[LAYOUT] Unknown node " + name + " in " + std::string(inNode->name(), inNode->name_size()),
                                 "GetLayoutAttribute", __LINE__);
            const XmlAttribute* titleAttribute = Own(child, "title");
            xml_tools::ThrowIfAttributeMissing(titleAttribute, kUnit, __LINE__, "title", std::string());
            const std::string title = xml_tools::ReplaceConstants(GetAttributeText(titleAttribute), constants);
            LayoutItem item;
            item.component = attribute.container ? attribute.container->FindChild(title, true) : nullptr;
            if (!item.component)
                throw CException("The layout child component " + title + " has not been found.", kUnit, __LINE__);

            // The first attribute present decides, even when its value is false:
            // fixed-length="false" beside fixed-width="true" leaves the item free. The length is
            // stored unscaled and multiplied by the rendering scale in Place, so 40 at a scale of
            // 1.5 becomes 60.
            if (Own(child, "fixed-length"))
            {
                item.fixed = BoolWithConstants(child, "fixed-length", inShared, false);
                if (item.fixed)
                    item.fixedLength = static_cast<float>(horizontal ? item.component->getWidth()
                                                                     : item.component->getHeight());
            }
            else if (Own(child, "fixed-width"))
            {
                if (!horizontal)
                    throw CException("Can't have items with fixed-width in a vertical layout. Prefer to use "
                                     "fixed-length instead of fixed-width or fixed-height.",
                                     kUnit, __LINE__);
                item.fixed = BoolWithConstants(child, "fixed-width", inShared, false);
                if (item.fixed)
                    item.fixedLength = static_cast<float>(item.component->getWidth());
            }
            else if (Own(child, "fixed-height"))
            {
                if (horizontal)
                    throw CException("Can't have items with fixed-height in an horizontal layout. Prefer to use "
                                     "fixed-length instead of fixed-width or fixed-height.",
                                     kUnit, __LINE__);
                item.fixed = BoolWithConstants(child, "fixed-height", inShared, false);
                if (item.fixed)
                    item.fixedLength = static_cast<float>(item.component->getHeight());
            }
            if (Own(child, "min-length"))
                item.minLength = IntExpression(child, "min-length", inShared);
            if (Own(child, "max-length"))
                item.maxLength = IntExpression(child, "max-length", inShared);
            else if (Own(child, "min-width"))
            {
                if (!horizontal)
                    throw CException("Can't have items with min-width in a vertical layout. Prefer to use "
                                     "min-length instead of min-width or min-height.",
                                     kUnit, __LINE__);
                item.minLength = IntExpression(child, "min-width", inShared);
            }
            else if (Own(child, "min-height"))
            {
                if (horizontal)
                    throw CException("Can't have items with min-height in an horizontal layout. Prefer to use "
                                     "min-length instead of min-width or min-height.",
                                     kUnit, __LINE__);
                item.minLength = IntExpression(child, "min-height", inShared);
            }
            item.keepRatio = BoolWithConstants(child, "keep-ratio", inShared, false);
            // A keep-ratio item gets its length from the container's cross size, which leaves no
            // room for a length of its own. Place relies on this: its two loops test fixed and
            // keepRatio in different orders, which makes no difference only because an item can't
            // be both.
            if (item.keepRatio && (item.fixed || item.minLength > 0))
                throw CException("Layout item  " + title +
                                     ": can't have both \"keep-ratio\" and (\"fixed-length\" or \"min-length\")",
                                 kUnit, __LINE__);
            item.length = static_cast<float>(horizontal ? item.component->getWidth() : item.component->getHeight());
            attribute.items.push_back(item);
        }
    }
    return attribute;
}

// The main size runs along the stacking direction (width when horizontal, height when vertical),
// and the cross size is the other one. Code that uses these two works for both directions.
int Layout::MainSize(const juce::Component& inComponent) const
{
    return mHorizontal ? inComponent.getWidth() : inComponent.getHeight();
}

int Layout::CrossSize(const juce::Component& inComponent) const
{
    return mHorizontal ? inComponent.getHeight() : inComponent.getWidth();
}

// Hidden items keep their length but take no room: lengths 100, 50 (hidden) and 30 give 130. The
// wanted visibility is what counts here, as in both passes.
float Layout::VisibleLengthSum() const
{
    float sum = 0.0f;
    for (const LayoutItem& item : mItems)
        if (item.component->GetWantedVisibility())
            sum += item.length;
    return sum;
}

// The lengths are read again because components may have changed size since the node was parsed.
// The container then gets its length, either the fixed one or the sum of the visible items, before
// ResizeLayout packs the items and Place shares that length out; both passes read the container's
// size, so it has to be set first.
void Layout::InitAfterAllGUILoaded()
{
    const ScopedFlag initialising(mInitialising);
    if (mTabbedGroup &&
        !DeclarativeUI::SignalConnector(*mTabbedGroup, *this).Connect("ChangeFinishedForComponent", "resize-end"))
        throw CException("Cannot connect signal ChangeFinishedForComponent from TabbedGroup to slot resize-end from "
                         "Layout",
                         kUnit, __LINE__);
    for (LayoutItem& item : mItems)
        item.length = static_cast<float>(MainSize(*item.component));
    if (!mContainer)
        return;
    if (mHorizontal && mFixedWidth > 0)
        mContainer->SetSize(mFixedWidth, mContainer->getHeight());
    else if (!mHorizontal && mFixedHeight > 0)
        mContainer->SetSize(mContainer->getWidth(), mFixedHeight);
    else
    {
        const int main = static_cast<int>(std::lround(VisibleLengthSum()));
        if (mHorizontal)
            ResizeContainer(main, mContainer->getHeight());
        else
            ResizeContainer(mContainer->getWidth(), main);
    }
    ResizeLayout(mContainer);
    Place(true);
}

// Shares the container's main length among the items. Take a width of 300 with free items of 100
// and 200 and a fixed one of 100: the excess is 100, the free sum 300 and the target 200, so the
// free lengths become 66.67 and 133.33. They are placed as 67 and 133 pixels, and the fixed item
// starts at 200. With inFillCross false, each item keeps its own cross size.
void Layout::Place(bool inFillCross)
{
    if (!mContainer)
        return;
    const ScopedFlag placing(mPlacing);
    const float total = VisibleLengthSum();
    const int main = MainSize(*mContainer);
    const int cross = CrossSize(*mContainer);
    float excess = total - static_cast<float>(main);

    float freeSum = 0.0f;
    for (LayoutItem& item : mItems)
    {
        const bool visible = item.component->GetWantedVisibility();
        const float scale = item.component->GetRenderingScale();
        if (item.keepRatio)
        {
            // Scales the length with the cross size: an item 80 long and 40 across, in a container
            // 60 across, becomes 120 long. The 40 gained are added to the excess, so the free
            // items give them up. A cross size of 0 is replaced by 1 to avoid dividing by zero.
            const int componentCross = CrossSize(*item.component);
            float newLength = item.length;
            if (componentCross != cross)
                newLength = item.length * static_cast<float>(cross != 0 ? cross : 1) /
                            static_cast<float>(componentCross != 0 ? componentCross : 1);
            if (visible)
                excess += newLength - item.length;
            item.length = newLength;
        }
        else if (item.fixed)
            item.length = scale * item.fixedLength;
        else if (visible)
            freeSum += item.length;
    }
    // A negative excess is spare room and enlarges the target: a free sum of 300 with an excess of
    // -60 gives 360, while an excess of 400 gives 0. The floor of 1 in the scaling below keeps
    // tiny lengths in proportion instead of zeros, so the items can grow back in the same ratio.
    // Hidden free items are scaled by the same factor, ready for when they are shown.
    const float target = std::max(0.0f, freeSum - std::min(excess, freeSum));
    for (LayoutItem& item : mItems)
        if (!item.fixed && !item.keepRatio)
            item.length = item.length * std::max(target, 1.0f) / std::max(freeSum, 1.0f);

    // pos counts whole pixels given out, accumulated the exact lengths, and carry their
    // difference. Adding carry before rounding stops the errors from piling up: after 66.67 is
    // placed as 67, the next 133.33 is rounded from 133.
    int pos = 0;
    float accumulated = 0.0f;
    float carry = 0.0f;
    for (LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        const float scale = component->GetRenderingScale();
        double length = 0.0;
        if (item.fixed)
            length = static_cast<double>(scale) * item.fixedLength;
        else if (item.keepRatio)
            length = item.length;
        else
        {
            // The maximum is applied after the minimum, so it wins if the two conflict. Both
            // limits are scaled, while the item's length already is in current pixels.
            length = std::round(static_cast<double>(item.length) + carry);
            length = std::max(length, static_cast<double>(scale) * item.minLength);
            length = std::min(length, static_cast<double>(scale) * item.maxLength);
        }
        const int given = ClampToInt(std::trunc(length));
        PlaceItem(component, pos, given, inFillCross ? cross : CrossSize(*component));
        // A fixed item, and one that sizes itself (a filter panel takes the height of its rows),
        // keeps the length it took: the container's length is the sum of the real ones.
        if (item.fixed || MainSize(*component) != given)
            item.length = static_cast<float>(MainSize(*component));
        // A hidden item is still given bounds at the current position, but the next item starts at
        // that same place.
        if (component->GetWantedVisibility())
        {
            accumulated += item.length;
            pos += MainSize(*component);
            carry = accumulated - static_cast<float>(pos);
        }
    }
}

void Layout::PlaceItem(SmartComponent* inComponent, int inPos, int inLength, int inCross)
{
    if (!mContainer)
        return;
    // The container's relative record is updated together with the real bounds, so that the two
    // agree on where the item is.
    const juce::Rectangle<int> bounds =
        mHorizontal ? juce::Rectangle<int>(inPos, 0, inLength, inCross) : juce::Rectangle<int>(0, inPos, inCross, inLength);
    mContainer->UpdateChildRelativeBounds(inComponent, bounds);
    ApplyItemBounds(inComponent, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
}

void Layout::ApplyItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight)
{
    inComponent->setBounds(inX, inY, inWidth, inHeight);
}

// The opposite of Place: items keep their main size and the container adapts. inComponent only
// supplies the cross size, which is how an item that was resized across can pass that size on to
// the container; the main size comes from ComputeWidth or ComputeHeight. Item lengths are not
// written here.
void Layout::ResizeLayout(SmartComponent* inComponent)
{
    if (!inComponent || !mContainer)
        return;
    const ScopedFlag resizing(mResizingContainer);
    int width = 0;
    int height = 0;
    if (mHorizontal)
    {
        width = ComputeWidth();
        height = inComponent->getHeight();
    }
    else
    {
        height = ComputeHeight();
        width = inComponent->getWidth();
    }
    // Goes before the loop, which reads the cross size for each item back from the container.
    mContainer->SetParentBounds(width, height);
    int pos = 0;
    // Widths 60, 40 (hidden) and 30 are placed at 0, 60 and 60, and pos ends at 90.
    for (const LayoutItem& item : mItems)
    {
        SmartComponent* component = item.component;
        const int cross = CrossSize(*mContainer);
        const juce::Rectangle<int> bounds = mHorizontal ? juce::Rectangle<int>(pos, 0, component->getWidth(), cross)
                                                        : juce::Rectangle<int>(0, pos, cross, component->getHeight());
        mContainer->UpdateChildRelativeBounds(component, bounds);
        ApplyItemBounds(component, bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight());
        if (!component->GetWantedVisibility())
            continue;
        pos += MainSize(*component);
        CLog::getInstance()->buildLog("gui", kLogDebug, mHorizontal ? "update width of layout " : "update height of layout ",
                                      pos, " by adding component ", component->getName());
    }
    SetContainerSize(width, height);
}

// In a vertical layout the visible heights add up; in a horizontal one the tallest item counts,
// hidden or not. Heights 20, 30 (hidden) and 50 give 70 and 50. A vertical layout with nothing
// visible still returns 1, so the container keeps some length.
int Layout::ComputeHeight()
{
    if (mFixedHeight >= 0)
        return mFixedHeight;
    int result = 0;
    for (const LayoutItem& item : mItems)
    {
        if (!mHorizontal)
        {
            if (item.component->GetWantedVisibility())
                result += item.component->getHeight();
        }
        else
            result = std::max(result, item.component->getHeight());
    }
    if (!mHorizontal && (result <= 0 || mItems.empty()))
        return 1;
    return result;
}

// Mirror of ComputeHeight: visible widths add up when horizontal, with a floor of 1, and the
// widest item counts when vertical.
int Layout::ComputeWidth()
{
    if (mFixedWidth >= 0)
        return mFixedWidth;
    int result = 0;
    for (const LayoutItem& item : mItems)
    {
        if (mHorizontal)
        {
            if (item.component->GetWantedVisibility())
                result += item.component->getWidth();
        }
        else
            result = std::max(result, item.component->getWidth());
    }
    if (mHorizontal)
        return std::max(result, 1);
    return result;
}

void Layout::SetContainerSize(int inWidth, int inHeight)
{
    // A vertical layout with a fixed height leaves its container alone. A fixed width needs no
    // such test, because ComputeWidth has already returned that width.
    if (!mContainer || (!mHorizontal && mFixedHeight > 0))
        return;
    ResizeContainer(inWidth, inHeight);
}

// mContainer must not be null; the callers test it.
void Layout::ResizeContainer(int inWidth, int inHeight)
{
    mContainer->SetSize(inWidth, inHeight);
    // The component that places the container keeps its new size: resized in turn (the editor
    // resized), it scales the length the items gave the container, not the one it was built with.
    for (juce::Component* up = mContainer->getParentComponent(); up; up = up->getParentComponent())
        if (auto* owner = dynamic_cast<SmartComponent*>(up))
            for (const SmartComponent::SChildRecord& record : owner->GetChildRecords())
                if (record.mChild == mContainer)
                {
                    // The record holds the position as a share of the owner's size, so it is
                    // turned back into pixels: 0.25 of a 400 wide owner is 100. Only the size
                    // changes, then. The search ends at the nearest ancestor that has a record,
                    // and returning right after the update avoids walking on through records that
                    // were just changed.
                    owner->UpdateChildRelativeBounds(mContainer,
                                                     static_cast<int>(std::lround(record.mX * owner->getWidth())),
                                                     static_cast<int>(std::lround(record.mY * owner->getHeight())),
                                                     mContainer->getWidth(), mContainer->getHeight());
                    return;
                }
}

// Throws for a null or unknown component instead of returning a null pointer. The reference is
// valid only until mItems changes.
Layout::LayoutItem& Layout::FindItem(SmartComponent* inComponent)
{
    if (inComponent)
        for (LayoutItem& item : mItems)
            if (item.component == inComponent)
                return item;
    throw std::out_of_range("Layout " + GetListenerName() + ": not an item");
}

void Layout::onSmartComponentResized(SmartComponent* inComponent)
{
    if (!mListenComps || !mContainer)
        return;
    // The container was resized: its new length is shared out first. A fixed size then takes over
    // the new value, so later passes keep to it. Otherwise the container is fitted to what the
    // items really took: one fixed item of 120 in a container cut to 100 brings it back to 120.
    if (inComponent == mContainer)
    {
        Place(true);
        if (mHorizontal && mFixedWidth >= 0)
        {
            mFixedWidth = mContainer->getWidth();
            return;
        }
        if (!mHorizontal && mFixedHeight >= 0)
        {
            mFixedHeight = mContainer->getHeight();
            return;
        }
        // The layout is already resizing the container itself; a second resize from here would
        // recurse.
        if (mResizingContainer)
            return;
        const ScopedFlag resizing(mResizingContainer);
        // Rounded: the shares of a container's length add up to it only up to float error, and a
        // truncated sum would shrink the container by one at every pass.
        const int main = static_cast<int>(std::lround(VisibleLengthSum()));
        if (mHorizontal)
            ResizeContainer(main, mContainer->getHeight());
        else
            ResizeContainer(mContainer->getWidth(), main);
        return;
    }
    // Bounds set by the layout's own passes also arrive here and must not be taken for a new
    // length chosen from outside.
    if (mPlacing || mResizingContainer)
        return;
    LayoutItem* found = nullptr;
    try
    {
        found = &FindItem(inComponent);
    }
    catch (const std::out_of_range&)
    {
        return;
    }
    LayoutItem& item = *found;
    const float newLength = static_cast<float>(MainSize(*inComponent));
    const std::int32_t kept = mHorizontal ? mFixedWidth : mFixedHeight;
    if (kept < 0)
        item.length = newLength;
    else
    {
        // With a fixed container length, the other items pay for the change in proportion to their
        // lengths. For 100, 100 and 200 with the first resized to 160, delta is 60 and rest 300,
        // so the others lose 20 and 40 and the total stays 400. The new length is held to total -
        // 1: asking for 500 gives 399. A lone item never reaches the division by others, as the
        // loop skips it.
        float total = 0.0f;
        for (const LayoutItem& each : mItems)
            total += each.length;
        const float delta = std::max(0.0f, std::min(total - 1.0f, newLength)) - item.length;
        const float rest = total - item.length;
        const std::size_t others = mItems.size() - 1;
        item.length += delta;
        for (LayoutItem& other : mItems)
        {
            if (&other == &item)
                continue;
            // Others of no length at all share the change equally.
            other.length -= rest != 0.0f ? delta * other.length / rest : delta / static_cast<float>(others);
        }
        // Only main lengths were redistributed, so each item keeps its cross size here;
        // ResizeLayout then applies the cross size of the resized item to all.
        Place(false);
    }
    ResizeLayout(inComponent);
}

// Showing or hiding an item changes the visible sum, so it is handled like a resize of that item.
// With a tabbed group, new passes come through the "resize-end" slot instead. The result is true
// in either case.
bool Layout::onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool)
{
    if (!mTabbedGroup && mListenComps)
        onSmartComponentResized(inComponent);
    return true;
}

void Layout::onSmartComponentDeleted(SmartComponent*)
{
    // An item or the container gone: the layout no longer lays anything out and listens to
    // nothing (a kept container pointer would dangle).
    Empty();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
