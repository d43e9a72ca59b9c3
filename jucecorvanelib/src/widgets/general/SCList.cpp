/*
 * Keeps a vertical stack of item components together with its selection, and reports selection
 * changes by signal. Items come from the description's children or from AddItem and AddItems; the
 * list listens to each one and to its clean button, so clicks, resizes and visibility requests
 * arrive in the onSmartComponent methods. Clicks and keys change mActiveIndices and mLastActive,
 * mostly by ClearSelection followed by Activate. With mFitOnChildResize on, ReorganizeToFit
 * restacks the items and sets the list's height, and mReorganizing keeps the resizes it causes
 * from starting it again.
 */
#include "jucecorvanelib/src/widgets/general/SCList.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

bool ReadBool(rapidxml::xml_node<char>* inNode, const char* inName, bool inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::StringToBool(attribute->value(), inNode->name(), inName) : inDefault;
}

} // namespace

SCList::SCList(const std::string& inName) : SmartComponent(inName), ISmartComponentListener(inName + "_Listener")
{
    setWantsKeyboardFocus(true);
    RegisterSignal<void(const std::string&, int)>("SCList_LastActive");
    RegisterSignal<void(const std::string&, int)>("SCList_CleanItem");
    // A selection made through the slot replaces the old one, and Activate then reports it through
    // SCList_LastActive like a click.
    RegisterSlot<void(int)>("SCList_UpdateLastActive", [this](int inIndex) {
        widgetlog::Guarded(getName().toStdString(), "SCList_UpdateLastActive", [this, inIndex] {
            ClearSelection();
            Activate(inIndex, true);
        });
    });
}

SCList::~SCList()
{
    ClearItems();
}

SCList* SCList::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    auto list = std::make_unique<SCList>(inTitle);
    list->mFitOnChildResize = ReadBool(inNode, "fit-on-child-resize", false);
    list->mAllowEmptySelection = ReadBool(inNode, "allow-empty-selection", true);
    list->mAllowMultipleSelection = ReadBool(inNode, "allow-multiple-selection", true);
    // The attribute is stored inverted: true gives 0, false gives 1, and 1 is also the default
    // when it is absent. ToggleItem compares with 1.
    if (const auto* order = xml_tools::FindAttribute(inNode, "multi-select-order"))
        list->mMultiSelectOrder = xml_tools::GetBoolAttribute(order, inNode->name()) ? 0 : 1;
    if (const auto* colour = xml_tools::FindAttribute(inNode, "active-color"))
        list->SetActiveColour(AColour::ColourFromAttribute(colour, inShared));
    return list.release();
}

SmartComponent* SCList::CleanButtonOf(SmartComponent* inComponent)
{
    return inComponent ? inComponent->FindChild(inComponent->getName().toStdString() + "_Clean", false) : nullptr;
}

void SCList::ListenToItem(SmartComponent* inComponent)
{
    inComponent->AddListener(this);
    if (SmartComponent* clean = CleanButtonOf(inComponent))
        clean->AddListener(this);
}

void SCList::UpdateAfterChildrenLoading()
{
    // Numbering starts at 1 and must have no gap: with children 1, 2 and 4 the search stops at 3
    // and the list has two items. These items are marked as not owned, so LeaveItem detaches them
    // without deleting them.
    const std::string prefix = getName().toStdString() + "_Item_";
    for (int n = 1;; ++n)
    {
        SmartComponent* child = FindChild(prefix + std::to_string(n), false);
        if (!child)
            break;
        mItems.push_back({true, child, false});
        ++mShownCount;
        ListenToItem(child);
    }
}

SmartComponent* SCList::GetItem(int inIndex) const
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mItems.size())
    {
        WIDGET_LOG_AT("gui", kLogError, "GetItem", "no item ", inIndex, " in SCList ", getName(), " (size = ",
                      static_cast<int>(mItems.size()), ")");
        return nullptr;
    }
    return mItems[static_cast<std::size_t>(inIndex)].mComponent;
}

SmartComponent* SCList::GetLastActiveItem() const
{
    return mLastActive >= 0 && static_cast<std::size_t>(mLastActive) < mItems.size()
               ? mItems[static_cast<std::size_t>(mLastActive)].mComponent
               : nullptr;
}

int SCList::GetNbItems() const
{
    return static_cast<int>(std::min<std::size_t>(mShownCount, mItems.size()));
}

void SCList::EmitLastActive()
{
    Emit<void(const std::string&, int)>("SCList_LastActive", getName().toStdString(), mLastActive);
}

void SCList::SetActiveColour(juce::Colour inColour)
{
    mActiveColour = inColour;
    // Transparent black stands for no colour: it switches marking off, and SetItemActiveColour and
    // RestoreItemColour then leave the items alone.
    mColoursOn = inColour != juce::Colours::transparentBlack;
}

void SCList::SetItemActiveColour(int inIndex)
{
    if (!mColoursOn || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mItems.size())
        return;
    SmartComponent* item = mItems[static_cast<std::size_t>(inIndex)].mComponent;
    // A single normal colour serves the whole list. It is taken from the first item to be marked,
    // before its background is overwritten, and RestoreItemColour gives it to whichever item is
    // unmarked.
    if (mNormalColour == juce::Colours::transparentBlack)
        mNormalColour = item->GetBackgroundColour();
    item->SetBackgroundColour(mActiveColour);
    item->repaint();
}

void SCList::RestoreItemColour(int inIndex)
{
    if (!mColoursOn || inIndex < 0 || static_cast<std::size_t>(inIndex) >= mItems.size())
        return;
    SmartComponent* item = mItems[static_cast<std::size_t>(inIndex)].mComponent;
    item->SetBackgroundColour(mNormalColour);
    item->repaint();
}

void SCList::Activate(int inIndex, bool inNotify)
{
    if (mItems.empty())
        return; // nothing to select: no index to clamp into
    SetItemActiveColour(inIndex);
    // Clamped to an existing item: in a list of three, 7 becomes 2. The index is added to the
    // selection without clearing it, so callers that want a single selection call ClearSelection
    // first.
    mLastActive = std::max(0, std::min(inIndex, static_cast<int>(mItems.size()) - 1));
    mActiveIndices.push_back(mLastActive);
    if (inNotify)
        EmitLastActive();
}

void SCList::ToggleItem(int inIndex)
{
    const auto found = std::find(mActiveIndices.begin(), mActiveIndices.end(), inIndex);
    if (found != mActiveIndices.end())
    {
        // The last selected item stays selected when an empty selection is not allowed.
        if (mActiveIndices.size() == 1 && !mAllowEmptySelection)
            return;
        RestoreItemColour(inIndex);
        mActiveIndices.erase(found);
        if (mActiveIndices.empty())
        {
            mLastActive = -1;
            return;
        }
        // With order 1 the last active item follows the most recently added index that remains.
        // With order 0 it moves just when the removed item was itself the last active one. For
        // example, removing 2 from {1, 2, 3} with 1 last active gives 3 under order 1 and leaves 1
        // under order 0.
        if (mLastActive == inIndex || mMultiSelectOrder == 1)
            mLastActive = mActiveIndices.back();
        EmitLastActive();
        return;
    }
    if (mMultiSelectOrder == 1)
    {
        Activate(inIndex, true);
        return;
    }
    // With order 0 the new index joins the selection but mLastActive does not move, so the anchor
    // of a later Shift click stays where it was.
    mActiveIndices.push_back(inIndex);
    EmitLastActive();
}

void SCList::ClearSelection()
{
    // Colours are restored first because mActiveIndices is the record of which items were marked.
    // No signal is sent; callers follow up with Activate when listeners must know.
    for (int index : mActiveIndices)
        RestoreItemColour(index);
    mActiveIndices.clear();
    mLastActive = -1;
}

void SCList::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        const int index = static_cast<int>(i);
        if (inComponent == CleanButtonOf(mItems[i].mComponent))
        {
            Emit<void(const std::string&, int)>("SCList_CleanItem", getName().toStdString(), index);
            continue;
        }
        if (inComponent != mItems[i].mComponent)
            continue;
        // Saved before ClearSelection below resets mLastActive to -1.
        const int anchor = mLastActive;
        if (inEvent.mods.isCommandDown() && mAllowMultipleSelection)
            ToggleItem(index);
        else if (inEvent.mods.isShiftDown() && mAllowMultipleSelection && anchor >= 0)
        {
            ClearSelection();
            // The anchor is skipped here and activated last, so it remains the last active item
            // and the range is reported by one signal. With anchor 1 and a click on 4,
            // mActiveIndices becomes {2, 3, 4, 1}, and another Shift click extends from 1 again.
            for (int j = std::min(index, anchor); j <= std::max(index, anchor); ++j)
            {
                if (j == anchor)
                    continue;
                SetItemActiveColour(j);
                mLastActive = j;
                mActiveIndices.push_back(j);
            }
            Activate(anchor, true);
        }
        else
        {
            ClearSelection();
            Activate(index, true);
        }
    }
}

bool SCList::keyPressed(const juce::KeyPress& inKey)
{
    const int n = GetNbItems();
    const char* what = nullptr;
    int next = mLastActive;
    // A page is a tenth of the items, rounded up: 3 for 25 items and 1 for 5, so a page key still
    // moves in a short list.
    const int page = static_cast<int>(std::ceil(static_cast<double>(n) / 10.0));
    if (inKey == juce::KeyPress::upKey)
    {
        what = "Upkey pressed on SCList ";
        next = std::max(mLastActive - 1, 0);
    }
    else if (inKey == juce::KeyPress::downKey)
    {
        what = "Downkey pressed on SCList ";
        // With no selection mLastActive is -1, so the first press of the down key lands on item 0.
        next = std::min(mLastActive + 1, n - 1);
    }
    else if (inKey == juce::KeyPress::pageUpKey)
    {
        what = "pageUpKey pressed on SCList ";
        next = std::max(mLastActive - page, 0);
    }
    else if (inKey == juce::KeyPress::pageDownKey)
    {
        what = "pageDownKey pressed on SCList ";
        next = std::min(mLastActive + page, n - 1);
    }
    // Other keys go on to the host; an empty list has nothing to move through.
    if (!what || n <= 0)
        return false;
    widgetlog::Guarded(getName().toStdString(), "keyPressed", [&] {
        ClearSelection();
        Activate(next, true);
        CLog::getInstance()->buildLog("gui", kLogNotice, what, getName(), ", current idx = ", mLastActive);
    });
    return true;
}

void SCList::PlaceAndAdd(SmartComponent* inComponent, bool inShown, bool inOwned)
{
    int y = 0;
    // The new item goes directly below the previous one. Position, size and visibility are set
    // before ListenToItem, so the list is not notified of them and mShownCount is raised once,
    // below.
    if (!mItems.empty())
        y = mItems.back().mComponent->getBottom();
    inComponent->setBounds(0, y, getWidth(), inComponent->getHeight());
    inComponent->setVisible(inShown);
    addChildComponent(inComponent);
    mItems.push_back({inShown, inComponent, inOwned});
    if (inShown)
        ++mShownCount;
    ListenToItem(inComponent);
    // The list grows here to hold the new item but does not shrink; ReorganizeToFit computes the
    // exact height.
    if (inShown && mFitOnChildResize && inComponent->getBottom() > getHeight())
        setSize(getWidth(), inComponent->getBottom());
}

void SCList::AddItem(SmartComponent* inComponent, bool inShown)
{
    if (!inComponent)
    {
        CLog::getInstance()->buildLog("gui", kLogWarning, "Attemp to insert a nullptr in SCList ", GetListenerName());
        return;
    }
    PlaceAndAdd(inComponent, inShown, true);
}

void SCList::AddItems(std::vector<std::unique_ptr<SmartComponent>>& ioComponents)
{
    for (auto& component : ioComponents)
        if (component)
            PlaceAndAdd(component.release(), true, true);
    ioComponents.clear();
}

void SCList::SetItemShown(SmartComponent* inComponent, bool inShown)
{
    for (std::size_t i = 0; i < mItems.size(); ++i)
    {
        if (mItems[i].mComponent != inComponent)
            continue;
        const bool changed = mItems[i].mShown != inShown;
        mItems[i].mShown = inShown;
        // Must come before ReorganizeToFit, which places and counts items by isVisible as well as
        // by mShown.
        inComponent->setVisible(inShown);
        if (mFitOnChildResize && changed)
            ReorganizeToFit(static_cast<int>(i));
        return;
    }
}

void SCList::LeaveItem(const SItem& inItem)
{
    if (!inItem.mComponent)
        return;
    // The clean button is looked up as a child of the item, so it is detached while the item still
    // exists.
    if (SmartComponent* clean = CleanButtonOf(inItem.mComponent))
        clean->RemoveListener(this);
    inItem.mComponent->RemoveListener(this);
    removeChildComponent(inItem.mComponent);
    if (inItem.mOwned)
        delete inItem.mComponent;
}

void SCList::RemoveLastItems(bool inResize, int inCount)
{
    for (int k = 0; k < inCount && !mItems.empty(); ++k)
    {
        const int index = static_cast<int>(mItems.size()) - 1;
        // A copy, because pop_back destroys the entry. The item leaves the list and the selection
        // before LeaveItem runs, so a callback from there finds no index to the departing
        // component. A count larger than the list stops when it is empty.
        const SItem item = mItems.back();
        mItems.pop_back();
        if (item.mShown && mShownCount > 0)
            --mShownCount;
        mActiveIndices.erase(std::remove(mActiveIndices.begin(), mActiveIndices.end(), index), mActiveIndices.end());
        if (mLastActive == index)
            mLastActive = mActiveIndices.empty() ? -1 : mActiveIndices.back();
        LeaveItem(item);
    }
    if (inResize)
        setSize(getWidth(), mItems.empty() ? 0 : mItems.back().mComponent->getBottom());
}

void SCList::ClearItems()
{
    // The list works from a copy and resets its own state first, so callbacks raised while items
    // are detached or deleted see an empty list.
    const std::vector<SItem> items = mItems;
    mItems.clear();
    mActiveIndices.clear();
    mLastActive = -1;
    mShownCount = 0;
    for (const SItem& item : items)
        LeaveItem(item);
}

void SCList::ReorganizeToFit(int inIndex)
{
    if (inIndex < 0 || mReorganizing)
        return;
    int bottom = 0;
    if (inIndex > 0)
    {
        if (static_cast<std::size_t>(inIndex - 1) >= mItems.size() || !mItems[static_cast<std::size_t>(inIndex - 1)].mComponent)
        {
            WIDGET_LOG_AT("gui", kLogError, "ReorganizeToFit", "SCList: ReorganizeToFit called with invalid index ",
                          inIndex, " (size = ", static_cast<int>(mItems.size()), ")");
            return;
        }
        // Items before inIndex keep their places and stacking resumes below the previous one. If
        // heights are 20, 50 and 20 and the second item changed, it goes to 20, the third to 70,
        // and the list becomes 90 high.
        bottom = mItems[static_cast<std::size_t>(inIndex - 1)].mComponent->getBottom();
    }
    // Setting the list's size can resize the items, which come back through
    // onSmartComponentResized; the flag makes that call return.
    mReorganizing = true;
    for (std::size_t i = static_cast<std::size_t>(inIndex); i < mItems.size(); ++i)
    {
        SmartComponent* component = mItems[i].mComponent;
        if (!mItems[i].mShown || !component || !component->isVisible())
            continue;
        component->setTopLeftPosition(component->getX(), bottom);
        bottom += component->getHeight();
    }
    setSize(getWidth(), bottom);
    mShownCount = static_cast<unsigned>(std::count_if(mItems.begin(), mItems.end(), [](const SItem& inItem) {
        return inItem.mShown && inItem.mComponent && inItem.mComponent->isVisible();
    }));
    mReorganizing = false;
}

void SCList::OnResized()
{
    if (!mFitOnChildResize)
    {
        SmartComponent::OnResized();
        return;
    }
    // In this mode items take the list's width and keep their own height. The base class is not
    // called, so the drawable update and both size signals are issued here.
    for (const SItem& item : mItems)
        if (item.mComponent)
            item.mComponent->setSize(getWidth(), item.mComponent->getHeight());
    UpdateDrawableSizes();
    Emit<void(int)>("HeightChanged", getHeight());
    Emit<void(int)>("WidthChanged", getWidth());
}

void SCList::onSmartComponentResized(SmartComponent* inComponent)
{
    if (!mFitOnChildResize || mReorganizing)
        return;
    for (std::size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].mComponent == inComponent)
        {
            ReorganizeToFit(static_cast<int>(i));
            return;
        }
}

bool SCList::onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible)
{
    for (const SItem& item : mItems)
    {
        // Requests that change nothing are not counted, nor are those of clean buttons, which are
        // not in mItems. The test for zero below keeps the unsigned count from wrapping round. The
        // request is granted in every case.
        if (item.mComponent != inComponent || inComponent->isVisible() == inVisible)
            continue;
        if (inVisible)
            ++mShownCount;
        else if (mShownCount > 0)
            --mShownCount;
    }
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
