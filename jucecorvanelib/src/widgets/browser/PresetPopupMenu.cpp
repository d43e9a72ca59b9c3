/*
 * Turns the preset manager's browser queries into nested pack and type menus while recording one
 * list of entries that gives the item numbers their meaning. A build clears that list, takes the
 * filters from the edited preset, then fills the list in the order the submenus are created, so a
 * menu's numbers hold only until the next build or clear. A menu answer is turned back into an
 * entry, which becomes the current one. Stepping to a neighbour walks the same list without
 * showing a menu. Message timing matters: the list can be cleared between showing a menu and
 * receiving its answer.
 */
#include "jucecorvanelib/src/widgets/browser/PresetPopupMenu.h"

#include "basictools/CTiming.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr int kAnyInstrument = PresetBrowserController::kAnyInstrument;
constexpr int kAllPacks = PresetBrowserController::kAllPacks;
constexpr int kMaximumColumns = 5;

SPresetEntry Entry(const PresetDataId& inId, std::int32_t inPart)
{
    SPresetEntry entry;
    entry.mId = inId;
    entry.mPart = inPart;
    return entry;
}

// The label of part inPart (from 0) of an instrument's Multi, "Part 1" for the first in the usual
// layout.
std::string PartLabel(int inPart, int inInstrumentId)
{
    return PresetUtils::GetSlotNames(inPart + 1, inInstrumentId).second;
}

void AddSubMenuWithItems(juce::PopupMenu& ioMenu, const std::string& inName, juce::PopupMenu inSubMenu,
                         bool inTicked)
{
    // A submenu without a selectable item is left out, but entries recorded while building it stay
    // in the list, so later item numbers are unaffected.
    if (inSubMenu.containsAnyActiveItems())
        ioMenu.addSubMenu(inName, std::move(inSubMenu), true, nullptr, inTicked);
}

} // namespace

PresetPopupMenu::PresetPopupMenu(IPresetManager& inManager, int inDisplayMode, bool inDisplayMultiChild,
                                 juce::Component& inOwner)
    : mPresetManager(inManager), mDisplayMode(inDisplayMode), mDisplayMultiChild(inDisplayMultiChild), mMenu(inOwner)
{
    mPresetManager.AddListener(this);
}

// Balances the registration made in the constructor, so the manager must outlive this object.
PresetPopupMenu::~PresetPopupMenu()
{
    mPresetManager.RemoveListener(this);
}

void PresetPopupMenu::SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter)
{
    mMenu.SetPresenter(std::move(inPresenter));
}

int PresetPopupMenu::GetModeFilterForInstrument(int inInstrumentId)
{
    return PresetUtils::GetPresetModeFilter(inInstrumentId);
}

PresetBrowserController& PresetPopupMenu::Controller()
{
    return mPresetManager.GetPresetBrowserController();
}

bool PresetPopupMenu::IsCurrent(const PresetDataId& inId) const
{
    return mCurrent.mId.mType == inId.mType && mCurrent.mId.mName == inId.mName && mCurrent.mId.mPack == inId.mPack;
}

void PresetPopupMenu::ChooseFilters()
{
    // Numbering restarts here: the first entry recorded after the clear answers to item 1.
    mEntries.clear();
    const PresetDataId& edited = mPresetManager.GetCurrentSlotPresetId();
    // An edited preset without an instrument (id 0) widens the queries to any instrument. The id
    // kept here also decides the part counts and part labels further on.
    mInstrumentId = edited.mInstrumentId != 0 ? edited.mInstrumentId : kAnyInstrument;
    mModeFilter = GetModeFilterForInstrument(mInstrumentId);
}

juce::PopupMenu PresetPopupMenu::BuildMenu(int inKind)
{
    // Without a controller this throws before the entries change.
    Controller();
    ChooseFilters();
    if (inKind == kPackMenu)
        return BuildPackMenu();
    if (inKind == kTypeMenu)
        return BuildTypeMenu({}, kAllPacks);
    return {};
}

void PresetPopupMenu::ShowPopupMenu(int inKind, bool inShow, ChoiceCallback inOnChoice)
{
    // Built even when it will not be shown, so a caller can refresh the entries and get -1 at
    // once.
    juce::PopupMenu menu = BuildMenu(inKind);
    if (!inShow)
    {
        inOnChoice(-1);
        return;
    }
    // Each option call returns a changed copy, hence the reassignments. Minimum width and the
    // column limit apply only with an attached component; otherwise the menu opens at the mouse.
    auto options = juce::PopupMenu::Options();
    if (mAttachComponent)
        options = options.withTargetComponent(mAttachComponent)
                      .withMinimumWidth(mAttachComponent->getWidth())
                      .withMaximumNumColumns(kMaximumColumns);
    else
        options = options.withMousePosition();
    // The answer passes through TakeChoice first, so the current entry is already updated when the
    // callback runs.
    mMenu.Show(std::move(menu), options,
               [this, onChoice = std::move(inOnChoice)](int inResult) { onChoice(TakeChoice(inResult)); });
}

int PresetPopupMenu::TakeChoice(int inResult)
{
    // Dismissal leaves the current entry untouched. The test also makes the conversion to an
    // unsigned index below valid.
    if (inResult <= 0)
        return 0;
    // The entries may have gone with the preset set while the menu was open.
    if (static_cast<std::size_t>(inResult) > mEntries.size())
    {
        WIDGET_LOG_AT("gui", kLogError, "ShowPopupMenu", "could not find the preset from index ", inResult);
        return 0;
    }
    // Item numbers start at 1 because 0 means dismissed: answer 3 selects mEntries[2].
    mCurrent = mEntries[static_cast<std::size_t>(inResult - 1)];
    CLog::getInstance()->buildLog("gui", kLogNotice, "presetselected on popupmenu : Name [ ", mCurrent.mId.mName,
                                  " ] - Pack [ ", mCurrent.mId.mPack, " ] - Idx [ ",
                                  static_cast<std::uint32_t>(mCurrent.mPart), " ]");
    return inResult;
}

juce::PopupMenu PresetPopupMenu::BuildPackMenu()
{
    const CTiming timing("Popup Menu : Pack", true);
    // The pack kind is 0 for factory and 1 for user packs. The same kind must go to BuildTypeMenu,
    // as a pack name can occur in both; the factory flag in the tick tests separates them too.
    const std::vector<std::string> factoryPacks = Controller().GetPackNames(0, mModeFilter, mInstrumentId);
    const std::vector<std::string> userPacks = Controller().GetPackNames(1, mModeFilter, mInstrumentId);
    juce::PopupMenu menu;
    AddSubMenuWithItems(menu, PresetUtils::kAllPacksEntry, BuildTypeMenu({}, kAllPacks), false);
    menu.addSeparator();
    for (const std::string& pack : factoryPacks)
        AddSubMenuWithItems(menu, pack, BuildTypeMenu(pack, 0), mCurrent.mId.mPack == pack && mCurrent.mId.mFactory);
    menu.addSeparator();
    for (const std::string& pack : userPacks)
        AddSubMenuWithItems(menu, pack, BuildTypeMenu(pack, 1), mCurrent.mId.mPack == pack && !mCurrent.mId.mFactory);
    return menu;
}

juce::PopupMenu PresetPopupMenu::BuildTypeMenu(const std::string& inPack, int inPackKind)
{
    const CTiming timing("Popup Menu : Types", true);
    const std::vector<std::string> types = Controller().GetTypeNames(mModeFilter, inPack, inPackKind, mInstrumentId);
    juce::PopupMenu menu;
    // The filter rows are recorded before the range of all types is measured, so they do not count
    // in it.
    if (mShowFilterMenu != 0)
        AddSubMenuWithItems(menu, PresetUtils::kFilterEntry, BuildFilterMenu(), false);
    // With 5 entries already recorded and 20 added by the next line, first is 5 and count is 20:
    // indexes 5 to 24, items 6 to 25. Each type menu overwrites the pair.
    mAllTypesFirst = static_cast<std::uint32_t>(mEntries.size());
    AddSubMenuWithItems(menu, PresetUtils::kAllTypesEntry, AddPresetItems(inPack, inPackKind, {}), false);
    mAllTypesCount = static_cast<std::uint32_t>(mEntries.size()) - mAllTypesFirst;
    menu.addSeparator();
    for (const std::string& type : types)
        AddSubMenuWithItems(menu, type, AddPresetItems(inPack, inPackKind, type), mCurrent.mId.mType == type);
    return menu;
}

juce::PopupMenu PresetPopupMenu::BuildFilterMenu()
{
    juce::PopupMenu menu;
    // Looked up at every step: the rows belong to the controller.
    for (std::size_t row = 0; row < Controller().GetModel().mRows.size(); ++row)
    {
        const SPresetEntry& result = Controller().GetModel().mRows[row];
        // A nameless row gets no item but is still recorded below, which keeps number and entry
        // index in step.
        if (!result.mId.mName.empty())
            menu.addItem(static_cast<int>(mEntries.size()) + 1, result.mId.mName, true, IsCurrent(result.mId));
        SPresetEntry entry = result;
        // Part -1 keeps these rows from matching when a step searches for a Multi by its part.
        entry.mPart = -1;
        mEntries.push_back(std::move(entry));
    }
    return menu;
}

juce::PopupMenu PresetPopupMenu::AddPresetItems(const std::string& inPack, int inPackKind, const std::string& inType)
{
    // Only the query with no pack and no type restriction uses the full list; every other
    // combination goes through the filtered query.
    if (inPackKind == kAllPacks && inPack.empty() && inType.empty())
        return FillPresetItems(Controller().GetPresetList(mModeFilter, mInstrumentId));
    return FillPresetItems(Controller().GetPresetIds(mModeFilter, inPack, inPackKind, inType, mInstrumentId));
}

juce::PopupMenu PresetPopupMenu::FillPresetItems(const std::vector<PresetDataId>& inIds)
{
    const int parts = PresetUtils::GetSlotCount(mInstrumentId);
    // Room for the query's entries, grown geometrically: the list is filled by many queries.
    const std::size_t needed = mEntries.size() + inIds.size() * static_cast<std::size_t>(std::max(1, parts));
    // With capacity 100, needing 110 reserves 200, while needing 250 reserves 250. Reserving the
    // exact need each time could reallocate on every query.
    if (needed > mEntries.capacity())
        mEntries.reserve(std::max(needed, 2 * mEntries.capacity()));
    juce::PopupMenu menu;
    // Item n is always entry n - 1: every entry takes a number, shown or not.
    auto nextNumber = [this] { return static_cast<int>(mEntries.size()) + 1; };
    for (const PresetDataId& id : inIds)
    {
        if (id.mName.empty())
        {
            mEntries.push_back(Entry(id, 0));
            continue;
        }
        if (id.mMode == PresetDataId::kMultiMode && mDisplayMode == kDisplaySingle)
        {
            // A hidden Multi records no entry, so it uses up no number.
            if (!mDisplayMultiChild)
                continue;
            juce::PopupMenu partsMenu;
            // With 10 entries recorded and 4 parts, the items are 11 to 14 and the entries 10 to
            // 13, holding parts 0 to 3.
            for (int part = 0; part < parts; ++part)
            {
                partsMenu.addItem(nextNumber(), PartLabel(part, mInstrumentId), true,
                                  mCurrent.mId.mName == id.mName && mCurrent.mPart == part);
                mEntries.push_back(Entry(id, part));
            }
            menu.addSubMenu(id.mName, std::move(partsMenu), true, nullptr, mCurrent.mId.mName == id.mName);
            continue;
        }
        // The number is read from the list's size, so the item must be added before its entry is
        // recorded.
        menu.addItem(nextNumber(), id.mName, true, IsCurrent(id));
        mEntries.push_back(Entry(id, 0));
    }
    return menu;
}

std::size_t PresetPopupMenu::SelectNextEntry()
{
    return Step(1);
}

std::size_t PresetPopupMenu::SelectPreviousEntry()
{
    return Step(-1);
}

std::size_t PresetPopupMenu::Step(int inStep)
{
    // The menu itself is discarded; the build is needed for its entries. It also sets the
    // instrument, so it must come before the part count is read.
    if (mEntries.empty())
        BuildMenu(kPackMenu);
    const PresetDataId& current = mCurrent.mId;
    const bool byParts = mDisplayMode == kDisplaySingle && current.mMode == PresetDataId::kMultiMode;
    const int parts = PresetUtils::GetSlotCount(mInstrumentId);
    // With no parts, the last part would work out as -1, the value filter rows carry.
    if (byParts && parts == 0)
        return mEntries.size();
    // A whole Multi is stepped over: next leaves from its last part, previous from its first.
    const std::int32_t part = inStep > 0 ? parts - 1 : 0;
    // The identity of the edited preset differs from the index's in fields the index does not
    // hold (comment, time, characteristics): compare what names one preset.
    const auto found = std::find_if(mEntries.begin(), mEntries.end(), [&](const SPresetEntry& inEntry) {
        const PresetDataId& id = inEntry.mId;
        return id.mName == current.mName && id.mPack == current.mPack && id.mFactory == current.mFactory &&
               id.mInstrumentId == current.mInstrumentId && id.mMode == current.mMode &&
               (!byParts || inEntry.mPart == part);
    });
    // The same preset can be listed under several submenus; the first match decides its
    // neighbours.
    if (found == mEntries.end())
        return mEntries.size();
    // For a Multi of 4 parts at indexes 10 to 13, next finds 13 and moves to 14, previous finds 10
    // and moves to 9.
    const std::size_t position = static_cast<std::size_t>(found - mEntries.begin());
    // Steps do not wrap around. At either end the current entry stays as it was, and the list's
    // size tells the caller that nothing was selected.
    if ((inStep < 0 && position == 0) || (inStep > 0 && position + 1 == mEntries.size()))
        return mEntries.size();
    const std::size_t neighbour = inStep > 0 ? position + 1 : position - 1;
    mCurrent.mId = mEntries[neighbour].mId;
    mCurrent.mPart = 0;
    return neighbour;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
