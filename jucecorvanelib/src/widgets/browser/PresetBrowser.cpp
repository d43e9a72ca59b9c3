/*
 * Runs the preset browser screen: it finds its child widgets by name, connects them to a
 * PresetBrowserController and turns their events into filter, sort, selection and playlist
 * changes. The rows live in the controller's model; the screen derives display rows from them,
 * index for index, and hands both to the result list. Header sort changes and playlist edits end
 * in UpdateResults, which shows either the filter view or the playlist view and ignores calls made
 * while it is running. Child lookup waits for UpdateAfterChildrenLoading and is skipped for slots
 * other than 0, so child pointers can be null and are checked before use.
 */
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"

#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

// Signal names shared by RegisterSignal and Emit. The signature given to Emit must match the one
// registered under the same name in RegisterSignalsAndSlots.
constexpr const char* kNewPresetSelectedSignal = "NewPresetSelected";
constexpr const char* kNewPresetToDisplaySignal = "NewPresetToDisplay";
constexpr const char* kSetInstrumentCategoriesSignal = "SetInstrumentCategories";
constexpr const char* kHotswapSignal = "Hotswap";
// Child names the layout has to use: they serve for the listener lookup, and the filter button is
// also recognised by its name when clicked.
constexpr const char* kFilterButtonName = "filter_button";
constexpr const char* kClearSearchButtonName = "clear_searchbar_button";
constexpr const char* kClearFilterButtonName = "clear_filter_button";
constexpr const char* kSortButtonName = "sort_button";
using PathSignal = void(const std::string&, int);

// A playlist's gap before one of its presets: an empty place followed, later, by a named one.
bool HasGapBeforeAPreset(const std::vector<SPresetEntry>& inRows)
{
    // Starts at the first empty place. Without one, gap is the end and the search below runs over
    // nothing, giving false. Names {"A", "", "B"} give true; {"A", "", ""} give false, since
    // trailing empty places are no gap.
    const auto gap = std::find_if(inRows.begin(), inRows.end(),
                                  [](const SPresetEntry& inRow) { return inRow.mId.mName.empty(); });
    return std::any_of(gap, inRows.end(), [](const SPresetEntry& inRow) { return !inRow.mId.mName.empty(); });
}

// The first row of that path; an empty path matches the first row without one. -1 when none.
std::int32_t FindRowOfPath(const std::vector<SPresetEntry>& inRows, const std::string& inPath)
{
    const auto found = std::find_if(inRows.begin(), inRows.end(),
                                    [&](const SPresetEntry& inRow) { return inRow.mFilePath == inPath; });
    return found == inRows.end() ? -1 : static_cast<std::int32_t>(found - inRows.begin());
}

// Builds a single click event at the component's centre, with no drag, for buttons driven without
// a real mouse. The component is both the event's target and its originator, so the position is in
// its own coordinates.
juce::MouseEvent EventAtCentre(juce::Component& inComponent, juce::ModifierKeys inModifiers)
{
    const juce::Point<float> centre = inComponent.getLocalBounds().getCentre().toFloat();
    const juce::Time now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre, inModifiers,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                            juce::MouseInputSource::defaultTiltY, &inComponent, &inComponent, now, centre, now, 1,
                            false);
}

// The instrument's name as the second column shows it.
std::string InstrumentText(const SPresetEntry& inRow, bool inShowLegacy)
{
    const int id = inRow.mId.mInstrumentId;
    // Negative ids are clamped to 0 before the conversion, which would otherwise wrap them to a
    // huge unsigned row.
    const unsigned row = static_cast<unsigned>(std::max(0, id));
    // Under the preset host with legacy shown, an instrument belonging to a pair, on either side
    // of it, is labelled with its product name. This comes before the variation lookup, so the
    // variation name isn't used for it.
    if (PresetUtils::GetCurrentInstrumentId() == PresetUtils::kPresetHostRow && inShowLegacy &&
        std::any_of(PresetUtils::kPairedInstruments.begin(), PresetUtils::kPairedInstruments.end(),
                    [id](const auto& inPair) { return inPair.first == id || inPair.second == id; }))
        return PresetUtils::GetProductName(row);
    const auto variations = PresetUtils::kInstrumentVariations.find(row);
    if (variations != PresetUtils::kInstrumentVariations.end())
    {
        const std::vector<std::string>& names = variations->second.variationNames;
        // The variation comes from the preset's data and may lie outside the table. With two
        // names, 0 and 1 pick a variation name; -1 or 2 falls through to the instrument's name.
        if (inRow.mId.mVariation >= 0 && static_cast<std::size_t>(inRow.mId.mVariation) < names.size())
            return names[static_cast<std::size_t>(inRow.mId.mVariation)];
    }
    return PresetUtils::GetInstrumentName(row);
}

} // namespace

// One of the screen's entry buttons as the hardware cursor drives it.
class PresetBrowser::CursorButton : public ICursorButtonView
{
public:
    explicit CursorButton(Button& inButton) : mButton(&inButton) {}

    void SetHovered(bool inHovered) override
    {
        if (!mButton)
            return;
        // Hovering goes through the button's own mouse handlers, so it reacts as it would to the
        // pointer, with no modifier keys held.
        if (inHovered)
            mButton->mouseEnter(EventAtCentre(*mButton, {}));
        else
            mButton->mouseExit(EventAtCentre(*mButton, {}));
        mButton->repaint();
    }
    void Click() override
    {
        // Plays the whole sequence of enter, press, release and exit, so the button doesn't stay
        // hovered after a hardware click.
        if (!mButton)
            return;
        const juce::ModifierKeys left(juce::ModifierKeys::leftButtonModifier);
        mButton->mouseEnter(EventAtCentre(*mButton, {}));
        mButton->mouseDown(EventAtCentre(*mButton, left));
        // Handling the press may delete the button, for instance when the click rebuilds the
        // screen. The pointer then turns null, hence the new check before the release and again
        // before the exit.
        if (mButton)
            mButton->mouseUp(EventAtCentre(*mButton, left));
        if (mButton)
            mButton->mouseExit(EventAtCentre(*mButton, {}));
    }
    bool IsToggledOn() const override { return mButton && mButton->GetToggleState(); }
    int GetY() const override { return mButton ? mButton->getY() : 0; }
    int GetHeight() const override { return mButton ? mButton->getHeight() : 0; }
    int GetWindowY() const override { return mButton ? JuceCorvaneLib::GetWindowY(*mButton) : 0; }

private:
    // Becomes null when the button is deleted, as the cursor entry can outlive it. The getters
    // then answer off or 0, and hovering or clicking does nothing.
    juce::Component::SafePointer<Button> mButton;
};

// The "Filter Viewport" as the controller scrolls it.
class PresetBrowser::FilterViewport : public IFilterAreaView
{
public:
    explicit FilterViewport(ZoomableComponent& inViewport) : mViewport(&inViewport) {}

    std::optional<int> GetAttachedWindowY() const override
    {
        // No value means either that the viewport is gone or that nothing is attached to it.
        // AutoScrollFilters then leaves its position unconverted, which an ordinary 0 could not
        // express.
        juce::Component* attached = mViewport ? mViewport->GetAttachedComponent() : nullptr;
        return attached ? std::optional<int>(GetWindowY(*attached)) : std::nullopt;
    }
    void AutoScroll(int inX, int inY, int inEdgeDistance, int inMaxSpeed) override
    {
        if (mViewport)
            mViewport->AutoScroll(inX, inY, inEdgeDistance, inMaxSpeed);
    }

private:
    juce::Component::SafePointer<ZoomableComponent> mViewport;
};

PresetBrowser::PresetBrowser(const std::string& inName, IPresetManager& inPresetManager,
                             PresetBrowserController& inController, std::uint32_t inSlotIndex)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mPresetManager(inPresetManager),
      mController(inController), mSlotIndex(inSlotIndex)
{
    // Only signals, slots and preferences are set up here. The children don't exist for this
    // object yet; they are looked up in UpdateAfterChildrenLoading or given through SetParts.
    RegisterSignalsAndSlots();
    ReadPreferences();
}

// Without a slot given, the browser is the slot 0 one, the slot that wires itself to its children.
PresetBrowser::PresetBrowser(const std::string& inName, IPresetManager& inPresetManager)
    : PresetBrowser(inName, inPresetManager, inPresetManager.GetPresetBrowserController(), 0)
{
}

PresetBrowser::~PresetBrowser()
{
    // Listened to only once wired, and then they are this screen's children, still here.
    if (mController.GetPresetBrowser() == this)
    {
        // A browser given its parts by SetParts never added itself as a listener, so being the
        // controller's browser isn't enough: the wiring flag is checked too.
        if (mController.IsBrowserInitialised())
        {
            if (mResultList)
                mResultList->RemoveListener(this);
            if (mHeader)
                mHeader->RemoveListener(this);
        }
        // The stored panel pointer is compared before it is used. If the controller now holds
        // another panel or none, the old one may be gone and isn't touched.
        if (mPlaylistPanel && mController.GetPlaylistsPanel() == mPlaylistPanel)
            mPlaylistPanel->RemovePlaylistListener(this);
    }
    // Done last, because the tests above depend on what the controller still holds, and done for
    // every browser, including one the controller isn't serving.
    mController.ForgetBrowser(this);
}

PresetBrowser* PresetBrowser::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared)
{
    // A browser can't work without the manager: it supplies the preferences, the edited preset and
    // the controller. A layout that creates one without it fails here, with the element's title in
    // the message.
    if (!inShared.mPresetManager)
        throw std::runtime_error(std::string(kXmlType) + " " + inTitle + " needs a preset manager");
    IPresetManager& manager = *inShared.mPresetManager;
    // Held by a unique_ptr while the attributes are read, so an exception from parsing them frees
    // the browser. The release at the end passes ownership to the caller.
    auto browser = std::make_unique<PresetBrowser>(inTitle, manager, manager.GetPresetBrowserController(),
                                                   static_cast<std::uint32_t>(inShared.mSlot));
    if (const auto* colour = inNode ? xml_tools::FindAttribute(inNode, "highlight-color") : nullptr)
        browser->SetHighlightColour(AColour::ColourFromAttribute(colour, inShared));
    if (const auto* coefficient = inNode ? xml_tools::FindAttribute(inNode, "darker-color-coef") : nullptr)
        browser->SetDarkerColourCoefficient(xml_tools::LeadingFloat(coefficient));
    return browser.release();
}

// Slots and child callbacks run their bodies through here, giving widgetlog::Guarded the
// component's name and the name of the entry point, so both identify where a problem arose.
template <class Body>
void PresetBrowser::Guard(const char* inWhat, Body&& inBody)
{
    widgetlog::Guarded(getName().toStdString(), inWhat, std::forward<Body>(inBody));
}

void PresetBrowser::RegisterSignalsAndSlots()
{
    RegisterSignal<PathSignal>(kNewPresetSelectedSignal);
    RegisterSignal<PathSignal>(kNewPresetToDisplaySignal);
    RegisterSignal<void(int)>(kSetInstrumentCategoriesSignal);
    RegisterSignal<void(int)>(kHotswapSignal);
    RegisterSlot<void()>("UpdateResult", [this] {
        Guard("UpdateResult", [&] {
            mController.SetPlaylistMode(false);
            // After the refresh the information shows the selection: the edited preset's row
            // when the browser opens.
            Emit<PathSignal>(kNewPresetToDisplaySignal, std::string(), 0);
        });
    });
    RegisterSlot<void(int)>("SwitchInstrumentCategories", [this](int inCategory) {
        Guard("SwitchInstrumentCategories", [&] { mController.SetInstrumentCategory(inCategory); });
    });
    // The current entry's mPart is its row in the displayed list, as stored by AssignPresetEntry;
    // -1 when it isn't shown.
    RegisterSlot<void()>("ScrollToCurrentPresetOnResultList", [this] {
        Guard("ScrollToCurrentPresetOnResultList", [&] { ShowSelectedRow(mController.GetModel().mCurrentEntry.mPart); });
    });
    RegisterSlot<void(const std::string&)>("UpdateResultStr", [this](const std::string&) {
        Guard("UpdateResultStr", [&] {
            UpdateResults(true, true);
            // A copy, because SelectPreset writes the model's current entry. Passing references
            // into that same entry would let its arguments change while it uses them.
            const SPresetEntry current = mController.GetModel().mCurrentEntry;
            SelectPreset(current.mId, current.mFilePath);
        });
    });
    RegisterSlot<void()>("UpdateResultPlaylist", [this] {
        Guard("UpdateResultPlaylist", [&] {
            mController.SetPlaylistMode(true);
            if (mResultList && !mController.GetModel().mCurrentEntry.mFilePath.empty())
            {
                mResultList->ScrollToRow(0);
                mResultList->ScrollToRow(-1);
            }
        });
    });
    // The row alone decides the selection; the path that comes with the signal is ignored.
    RegisterSlot<void(const std::string&, int)>("SetSelectedPreset", [this](const std::string&, int inRow) {
        Guard("SetSelectedPreset", [&] { SelectResult(inRow); });
    });
}

void PresetBrowser::ReadPreferences()
{
    // A preference that can't be read leaves the member's default untouched. Values are stored as
    // floats: columns are truncated back to int, and anything above 0 turns favourites first on.
    float value = 0.0f;
    if (mPresetManager.GetPreferenceValue(kColumn1Preference, value))
        mSort[0].mColumn = static_cast<int>(value);
    if (mPresetManager.GetPreferenceValue(kColumn2Preference, value))
        mSort[1].mColumn = static_cast<int>(value);
    if (mPresetManager.GetPreferenceValue(kFavouritesPreference, value))
        mFavouritesFirst = value > 0.0f;
}

void PresetBrowser::SetParts(PresetBrowserResultList* inResultList, PresetBrowserResultListHeader* inHeader,
                             TextBox* inSearchBox, TextBox* inSoundDesignFilterBox, IFilterAreaView* inFilterArea)
{
    // An alternative to the lookup by name: the parts are only stored, not owned, and no listener
    // is added to them, so their events don't reach this browser through this call.
    mResultList = inResultList;
    mHeader = inHeader;
    mSearchBox = inSearchBox;
    mSoundDesignFilterBox = inSoundDesignFilterBox;
    mFilterArea = inFilterArea;
    mController.SetPresetBrowser(this);
}

// ---- wiring -------------------------------------------------------------------------------

void PresetBrowser::UpdateAfterChildrenLoading()
{
    SmartComponent::UpdateAfterChildrenLoading();
    // Other slots stop here with their child pointers still null, unless SetParts filled them. The
    // controller is wired to the slot 0 browser.
    if (mSlotIndex != 0)
        return;
    // A missing button is skipped silently at this point. The two clear buttons are still
    // required: ConnectToController throws when it can't find them.
    for (const char* name : {kFilterButtonName, kClearSearchButtonName, kClearFilterButtonName, kSortButtonName})
        AddListenerToChild(name);
    ConnectToController();
    if (mHeader)
    {
        // The first-kind column (Featured or Name) in the header's first column.
        const SSort& first = IsFirstKindColumn(mSort[1].mColumn) ? mSort[1] : mSort[0];
        // Takes whichever entry the line above didn't, by comparing addresses. With sort columns
        // {3, 6}, first is mSort[1] and second is mSort[0], so the header gets item 0 (column 6)
        // and then item 1 (column 3), even though column 3 sorts first.
        const SSort& second = &first == &mSort[0] ? mSort[1] : mSort[0];
        mHeader->SetColumnItem(0, HeaderItemFromColumn(first.mColumn));
        mHeader->SetColumnItem(1, HeaderItemFromColumn(second.mColumn));
        mHeader->SetFavouritesOn(mFavouritesFirst);
    }
    mController.ReserveResultRows();
}

// Gives null both when no child has that name and when the child is of another type, so callers
// can't tell the two apart.
template <class Child>
Child* PresetBrowser::Find(const std::string& inName)
{
    return dynamic_cast<Child*>(FindChild(inName, true));
}

// For children the screen can't do without: a missing or mistyped one stops the wiring with the
// given message instead of leaving a null pointer behind.
template <class Child>
Child* PresetBrowser::FindMandatory(const std::string& inName, const std::string& inMessage)
{
    auto* child = Find<Child>(inName);
    if (!child)
        throw std::runtime_error(inMessage);
    return child;
}

void PresetBrowser::ConnectToController()
{
    // The flag belongs to the controller, not to this object, so the children are wired once per
    // controller. A later call, from this browser or another sharing the controller, returns here
    // with nothing looked up.
    if (mController.IsBrowserInitialised())
        return;
    mController.SetBrowserInitialised(true);
    mController.SetBrowser(this);
    // The controller refuses a missing or mistyped panel, naming it.
    mController.SetPacksPanel(Find<SmartFilledComponent>("Packs Filter"));
    mController.SetTypesPanel(Find<SmartFilledComponent>("Types Filter"));
    mController.SetCharacteristicsPanel(Find<FilterCharacteristicsHolder>("Characteristics Filter"));
    mController.SetPlaylistPanel(Find<IPlaylistPanelView>("Playlists Filter"));
    mController.SetVariationsPanel(Find<SmartFilledComponent>("Variations Filter"));
    mController.SetBottomVariationsPanel(Find<SmartFilledComponent>("VariationsBottom Filter"));
    // One button per instrument category, stored at the category's own index. FoldCategoryButtons
    // and GetCursorButtons rely on that, and on entry 0 to reach the holder around them.
    for (int category = 0; category < PresetBrowserController::kCategoryCount; ++category)
    {
        const std::string name = "Category " + PresetUtils::kInstrumentCategoryNames[static_cast<std::size_t>(category)];
        mCategoryButtons[static_cast<std::size_t>(category)] =
            FindMandatory<Button>(name, "Failed to load mandatory component " + name);
    }
    mController.UpdateSmartFilledComponents(false);

    mClearSearchButton = FindMandatory<Button>(
        kClearSearchButtonName, "Failed to load mandatory component clear_searchbar_button to clear searchbar");
    mClearFilterButton = FindMandatory<Button>(
        kClearFilterButtonName, "Failed to load mandatory component clear_filter_button to clear filters");
    mResultList = FindMandatory<PresetBrowserResultList>("PRL Body", "Failed to load mandatory component PRL Body");
    mResultList->AddListener(this);
    mHeader =
        FindMandatory<PresetBrowserResultListHeader>("PRL Header", "Failed to load mandatory component PRL Header");
    mHeader->AddListener(this);
    mSearchBox = FindMandatory<SmartSearchBar>("searchbar", "Failed to load mandatory component searchbar");
    mSoundDesignFilterBox =
        FindMandatory<TextBox>(kSoundDesignSearchBoxName, "Failed to load mandatory component searchbarSD");

    // The scrolling viewport is optional, unlike the parts above: without it a warning is logged
    // and AutoScrollFilters does nothing. mFilterViewport owns the adapter, mFilterArea merely
    // points at it.
    if (auto* viewport = Find<ZoomableComponent>("Filter Viewport"))
    {
        mFilterViewport = std::make_unique<FilterViewport>(*viewport);
        mFilterArea = mFilterViewport.get();
    }
    else
    {
        CLog::getInstance()->buildLog("browser", kLogWarning, "No ZoomableComponent named 'Filter Viewport' found");
    }

    // Taken back from the controller, so that this screen and the controller use the same panel.
    // It may be null, which is why later uses check it.
    mPlaylistPanel = mController.GetPlaylistsPanel();
    if (mPlaylistPanel)
        mPlaylistPanel->AddPlaylistListener(this);
    // Comes last because GetCursorButtons builds its entries from the clear and category buttons
    // found above.
    mController.RebuildCursorEntries();
}

void PresetBrowser::AddListenerToChild(const std::string& inName)
{
    if (SmartComponent* child = FindChild(inName, true))
        child->AddListener(this);
}

// ---- refresh ------------------------------------------------------------------------------

PresetBrowserController::SFilterArgs PresetBrowser::FilterArgs(int inInstrumentFilter) const
{
    // mSort[0] is the primary sort and mSort[1] the secondary one. The initialiser is positional:
    // swapping the two pairs would still compile and would sort by the wrong column first.
    return PresetBrowserController::SFilterArgs{mFavouritesFirst, inInstrumentFilter, mSort[0].mColumn,
                                                mSort[0].mDescending, mSort[1].mColumn, mSort[1].mDescending};
}

void PresetBrowser::UpdateResults(bool inRefilter, bool inReselect)
{
    // The refresh calls into the controller, which may call back into this method. Such a nested
    // call returns at once instead of recursing or rebuilding rows halfway through.
    if (!mResultList || mUpdating)
        return;
    // Cleared on every way out, an exception included.
    const juce::ScopedValueSetter<bool> guard(mUpdating, true);

    IPlaylistPanelView* playlists = mController.GetPlaylistsPanel();
    std::int32_t playlist = -1;
    std::int32_t row = -1;
    if (playlists && playlists->GetSelectedPlaylist() != -1)
    {
        playlist = playlists->GetSelectedPlaylist();
        // The playlist is selected again before its row is read, so the row is the one the panel
        // holds after that selection, not before it.
        playlists->SelectPlaylist(playlist);
        row = playlists->GetSelectedRow();
    }
    else
    {
        // The controller's own refresh: the browser it serves (nothing when that is this one, its
        // guard being set), or its last filter when it serves none.
        mController.SetPlaylistMode(false);
        if (IPresetBrowserView* served = mController.GetPresetBrowser(); !served)
            mController.Refilter();
        else if (served != this)
            served->UpdateResults(true, true);
        // Set once more, because the refresh just run belongs to the controller or to another
        // browser and may have changed the mode that is tested below.
        mController.SetPlaylistMode(false);
    }

    if (mController.IsPlaylistMode())
        ShowPlaylistView(inRefilter, inReselect, playlist, row);
    else
        ShowFilterView(inRefilter, inReselect);
    mController.UpdateFilterPanelsVisibility();
}

void PresetBrowser::ShowRows()
{
    // mDisplayRows is kept as a member so its storage is reused between refreshes. The list
    // receives the model's rows and the display rows together; index k must mean the same preset
    // in both.
    BuildDisplayRows(mDisplayRows);
    mResultList->SetRows(GetDisplayRows(), mDisplayRows);
}

void PresetBrowser::ShowFilterView(bool inRefilter, bool inReselect)
{
    // Leaves no playlist selected, since a selected one would send the next UpdateResults back to
    // the playlist view.
    if (IPlaylistPanelView* playlists = mController.GetPlaylistsPanel())
        playlists->ClearSelection();
    // Without inRefilter the model's rows are shown as they stand, for callers that have just had
    // the controller filter them, such as ResetAllFilters.
    if (inRefilter)
        mController.filterPresetList(GetSearchText(), FilterArgs(mController.GetCurrentSlot() == 0 ? 2 : 0));
    mResultList->SetPlaylistDisplay(false);
    if (mHeader)
        mHeader->ShowFilterView();
    RefreshResultCount();
    ShowRows();
    if (inReselect)
        SelectEditedPreset(false);
}

void PresetBrowser::ShowPlaylistView(bool inRefilter, bool inReselect, std::int32_t inPlaylist, std::int32_t inRow)
{
    if (inRefilter)
    {
        // The reset makes the controller filter again, so the playlist is requested after it; the
        // other way round, filter results could replace the playlist's rows. It also empties the
        // search box and turns favourites first off. False avoids asking for another refresh from
        // within this one.
        ResetAllFilters(false);
        mController.ShowPlaylist(inPlaylist);
    }
    if (mHeader)
    {
        // Stays an empty name with index -1 when the controller lists no playlist of that index,
        // so the header still gets a defined entry.
        SPlaylistEntry shown{std::string(), -1};
        for (const SPlaylistEntry& entry : mController.GetPlaylists())
            if (entry.mIndex == inPlaylist)
                shown = entry;
        mHeader->SetPlaylistMode(true, shown);
        // Reads the rows ShowPlaylist has just loaded, so it has to follow it. The fold button is
        // offered only when CompactPlaylist would have something to move.
        mHeader->SetFoldButtonShown(HasGapBeforeAPreset(GetDisplayRows()));
    }
    mResultList->SetPlaylistDisplay(true);
    ShowRows();
    if (!inReselect)
        return;
    // -1 means the playlist has no selected row: the highlight is removed, without the signals
    // that SelectResultRow would emit.
    if (inRow == -1)
    {
        mResultList->SetSelectedRows({}, false);
    }
    else
    {
        SelectResultRow(inRow);
        mResultList->ScrollToRow(-1);
    }
    if (mHeader)
        mHeader->Update();
}

void PresetBrowser::BuildDisplayRows(std::vector<SBrowserRow>& outRows) const
{
    const std::vector<SPresetEntry>& rows = GetDisplayRows();
    // The two sort entries can trade places when the user sorts by the other column, so a column
    // counts as active in either position.
    const auto either = [this](int inColumn) { return mSort[0].mColumn == inColumn || mSort[1].mColumn == inColumn; };
    const bool showLegacy = mController.GetShowLegacy();
    // outRows may still hold an earlier refresh's contents. Fields are therefore overwritten for
    // each row, and the final else clears the text rather than leaving the old one.
    outRows.resize(rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k)
    {
        const SPresetEntry& entry = rows[k];
        SBrowserRow& row = outRows[k];
        row.mName = entry.mId.mName;
        // The second text follows the active second-kind column. Sort columns 6 and 5 show the
        // pack. The tests run in the order 3, 2, 4, 5 and the first match wins.
        if (either(3))
            row.mSecondText = entry.mId.mSoundDesigner;
        else if (either(2))
            row.mSecondText = entry.mId.mType;
        else if (either(4))
            row.mSecondText = InstrumentText(entry, showLegacy);
        else if (either(5))
            row.mSecondText = entry.mId.mPack;
        else
            row.mSecondText.clear();
        row.mIsMulti = entry.mId.mInstrumentId == PresetUtils::kPresetHostRow && entry.mId.mMode == 1;
        row.mIsFavourite = entry.mId.mFavorite;
        row.mIsFeatured = entry.mFeatured;
        row.mIsEnabled = true;
    }
}

const std::vector<SPresetEntry>& PresetBrowser::GetDisplayRows() const
{
    return mController.GetModel().mRows;
}

bool PresetBrowser::IsRow(int inRow) const
{
    // With three rows, 0 to 2 are valid, while -1 and 3 are not. Callers use this before indexing
    // the model's rows, as the list's row numbers can be stale or -1.
    return inRow >= 0 && static_cast<std::size_t>(inRow) < GetDisplayRows().size();
}

void PresetBrowser::RefreshResultCount()
{
    if (mHeader)
        mHeader->SetResultCount(static_cast<int>(GetDisplayRows().size()));
}

// ---- selection ----------------------------------------------------------------------------

void PresetBrowser::SelectPreset(const PresetDataId& inId, const std::string& inPath)
{
    // When the preset isn't among the rows, the highlight stays as it is, but the model still
    // takes the preset as current, with row -1, and the signals are still sent.
    const std::int32_t row = FindRowOfPath(GetDisplayRows(), inPath);
    if (row != -1 && mResultList)
        mResultList->SetSelectedRows({row}, true);
    mController.GetModel().AssignPresetEntry(inId, inPath, row);
    EmitSelectionSignals(inPath, 0);
}

void PresetBrowser::EmitSelectionSignals(const std::string& inPath, int inSlot)
{
    // The selection is announced before the display request, the same order SelectResultRow keeps.
    Emit<PathSignal>(kNewPresetSelectedSignal, inPath, inSlot);
    Emit<PathSignal>(kNewPresetToDisplaySignal, inPath, inSlot);
}

void PresetBrowser::SelectEditedPreset(bool inFirstChild)
{
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    // Points into the manager's current preset; nothing is copied. It starts at the preset itself
    // and moves to one of its children in the cases below.
    const PresetDataId* id = &edited.mId;
    const int slot = mController.GetCurrentSlot();
    const bool hasChildren = !edited.mChildren.empty();
    // A host preset in mode 0 stands for its first child. Otherwise slots count children from 1:
    // slot 2 of a preset with three children takes mChildren[1], while slot 2 with one child keeps
    // the preset itself.
    if (edited.mId.mMode == 0 && edited.mId.mInstrumentId == PresetUtils::kPresetHostRow && hasChildren)
        id = &edited.mChildren.front();
    else if (slot > 0 && edited.mChildren.size() >= static_cast<std::size_t>(slot))
        id = &edited.mChildren[static_cast<std::size_t>(slot - 1)];
    if (inFirstChild && hasChildren)
        id = &edited.mChildren.front();

    const std::string path = mController.GetPresetFilePath(*id);
    std::int32_t row = FindRowOfPath(GetDisplayRows(), path);
    // A playlist can hold the same preset in several places, and the path search finds just the
    // first. The panel remembers which place was chosen, so its row is used instead.
    if (row != -1 && mController.IsPlaylistMode() && mPlaylistPanel)
        row = mPlaylistPanel->GetSelectedRow();
    RefreshResultCount();
    // A preset without a file, or one still carrying the new multi name, doesn't become the
    // current entry. The list is scrolled all the same.
    if (!path.empty() && id->mName != kNewMulti)
    {
        mController.GetModel().AssignPresetEntry(*id, path, row);
        ShowSelectedRow(row);
    }
    if (mResultList)
        mResultList->ScrollToRow(-1);
}

void PresetBrowser::SelectResultRow(std::int32_t inRow)
{
    // A row outside the list leaves the current entry alone, and the signal then carries that
    // earlier entry's path. Setting the result first matters, because the path is read from the
    // model right after.
    if (IsRow(inRow))
        mController.SetCurrentResult(inRow);
    Emit<PathSignal>(kNewPresetSelectedSignal, mController.GetModel().mCurrentEntry.mFilePath, 0);
    SelectRow(inRow);
    // The empty path asks for the current selection to be displayed, so it is sent after the row
    // has been selected.
    Emit<PathSignal>(kNewPresetToDisplaySignal, std::string(), 0);
}

void PresetBrowser::ScrollToRow(std::int32_t inRow)
{
    if (mResultList)
        mResultList->ScrollToRow(inRow);
}

void PresetBrowser::SelectRow(std::int32_t inRow)
{
    // A negative row selects nothing, which removes the highlight. The model's current entry isn't
    // changed here.
    if (mResultList)
        mResultList->SetSelectedRows(inRow >= 0 ? std::vector<std::int32_t>{inRow} : std::vector<std::int32_t>{}, true);
    RefreshResultCount();
    if (mHeader)
        mHeader->Update();
}

void PresetBrowser::ClearSelection()
{
    mController.ResetSelection();
    ShowSelectedRow(-1);
}

std::vector<std::int64_t> PresetBrowser::GetSelectedKeys() const
{
    std::vector<std::int64_t> keys;
    if (!mResultList)
        return keys;
    const std::vector<SPresetEntry>& rows = GetDisplayRows();
    // Keys are used because row numbers lose their meaning once the rows are filtered or sorted
    // again. Selected rows the model no longer has are left out.
    for (std::int32_t row : mResultList->GetSelectedRows())
        if (IsRow(row))
            keys.push_back(PresetBrowserController::GetResultRowKey(rows[static_cast<std::size_t>(row)]));
    return keys;
}

std::vector<std::int32_t> PresetBrowser::FindRowsOfKeys(const std::vector<std::int64_t>& inKeys) const
{
    const std::vector<SPresetEntry>& rows = GetDisplayRows();
    std::vector<std::int32_t> found;
    // The result follows the order of the keys, not of the rows, and keys without a row are
    // dropped. Keys {7, 3, 9} over rows keyed {3, 5, 7} give {2, 0}.
    for (std::int64_t key : inKeys)
    {
        const auto row = std::find_if(rows.begin(), rows.end(), [key](const SPresetEntry& inRow) { return inRow.mKey == key; });
        if (row != rows.end())
            found.push_back(static_cast<std::int32_t>(row - rows.begin()));
    }
    return found;
}

void PresetBrowser::RefreshAfterPresetUpdate(const PresetDataId& inId, const std::string& inPath)
{
    // The database is updated first, then the filter panels, then the results, so the later steps
    // work from the new data.
    mController.UpdatePresetInDatabase(inId, inPath, 0, true);
    mController.UpdateSmartFilledComponents(true);
    UpdateResults(true, true);
}

// ---- filters and sort ---------------------------------------------------------------------

void PresetBrowser::EmitInstrumentCategory(int inCategory)
{
    Emit<void(int)>(kSetInstrumentCategoriesSignal, inCategory);
    mController.SetInstrumentCategory(inCategory);
}

void PresetBrowser::EmitHotswap(int inSlot)
{
    Emit<void(int)>(kHotswapSignal, inSlot);
    mController.SetCurrentSlot(inSlot);
}

void PresetBrowser::FoldCategoryButtons(bool inShowOuterHolder)
{
    // The first category button stands in for the group: its parent is the holder to hide. If that
    // is already hidden, the outer holder is left as it is, so a second call doesn't change its
    // visibility.
    juce::Component* holder = mCategoryButtons[0] ? mCategoryButtons[0]->getParentComponent() : nullptr;
    if (!holder || !holder->isVisible())
        return;
    holder->setVisible(false);
    if (juce::Component* outer = holder->getParentComponent())
        outer->setVisible(inShowOuterHolder);
}

std::vector<SCursorEntry> PresetBrowser::GetCursorButtons()
{
    // The entries returned earlier point to these objects, so they become invalid here and the
    // caller must replace them with the new ones.
    mCursorButtons.clear();
    std::vector<SCursorEntry> entries;
    const auto add = [&](Button* inButton, const std::string& inTitle, const std::string& inLabel) {
        if (!inButton)
            return;
        // The entry keeps a raw pointer to the object owned by mCursorButtons. Growing the vector
        // moves the owning pointers, not the buttons they own, so earlier entries stay valid.
        mCursorButtons.push_back(std::make_unique<CursorButton>(*inButton));
        entries.push_back(SCursorEntry{mCursorButtons.back().get(), inTitle, inLabel, false});
    };
    add(mClearFilterButton, "Clear", "All Sounds");
    const juce::Component* holder = mCategoryButtons[0] ? mCategoryButtons[0]->getParentComponent() : nullptr;
    // Folded category buttons get no entry, so the cursor can't land on something hidden. The loop
    // starts at 1, leaving out category 0.
    if (holder && holder->isVisible())
        for (std::size_t category = 1; category < mCategoryButtons.size(); ++category)
            add(mCategoryButtons[category], "Instruments", PresetUtils::kInstrumentCategoryNames[category]);
    return entries;
}

void PresetBrowser::ClearSearchText()
{
    ClearTextBox(mSearchBox);
}

void PresetBrowser::ClearTextBox(TextBox* inBox)
{
    if (inBox)
        inBox->SetText(std::string());
}

std::string PresetBrowser::GetSearchText() const
{
    // What is being typed: the delayed refresh comes before any Return.
    return mSearchBox ? mSearchBox->GetEditorText() : std::string();
}

std::string PresetBrowser::GetSoundDesignFilterText() const
{
    // Uses the committed text, unlike GetSearchText, so unfinished typing in this box isn't taken
    // as a filter.
    return mSoundDesignFilterBox ? mSoundDesignFilterBox->GetCommittedText() : std::string();
}

void PresetBrowser::ResetAllFilters(bool inUpdate)
{
    ClearSearchText();
    // Cleared before FilterArgs reads it below, otherwise the filter would still put favourites
    // first. The saved preference isn't written here, in contrast to SetFavoritesFirst.
    mFavouritesFirst = false;
    if (mHeader)
        mHeader->ResetFavoritesButton();
    mController.ResetFiltersAndFilter(std::string(), FilterArgs(2));
    // The controller has just filtered, so the refresh shows those rows without filtering again.
    if (inUpdate)
        UpdateResults(false, true);
}

void PresetBrowser::ResetSort(bool inRefresh)
{
    SetSort({kDefaultSortColumn1, false}, {kDefaultSortColumn2, false});
    if (mHeader)
        mHeader->ResetSortDisplay();
    if (inRefresh)
        UpdateResults(false, true);
}

void PresetBrowser::SetSort(const SSort& inFirst, const SSort& inSecond)
{
    mSort = {inFirst, inSecond};
}

int PresetBrowser::ColumnFromHeaderItem(int inHeaderColumn, int inItem)
{
    // Positions are the header's menu items, values are sort columns. Header column 0 uses the
    // first table; any other uses the second, where item 2 gives column 5. An item outside its
    // table gives 0.
    static constexpr std::array<int, 2> kFirstKind{{6, 1}};
    static constexpr std::array<int, 4> kSecondKind{{2, 3, 5, 4}};
    if (inItem < 0)
        return 0;
    const auto item = static_cast<std::size_t>(inItem);
    if (inHeaderColumn == 0)
        return item < kFirstKind.size() ? kFirstKind[item] : 0;
    return item < kSecondKind.size() ? kSecondKind[item] : 0;
}

int PresetBrowser::HeaderItemFromColumn(int inColumn)
{
    // The reverse of ColumnFromHeaderItem: column 4 gives item 3 and column 5 gives item 2.
    // Columns 6 and 2, the first item of each table, fall to the default, as do unknown columns. A
    // change to either table must be repeated here.
    switch (inColumn)
    {
    case 1:
    case 3:
        return 1;
    case 4:
        return 3;
    case 5:
        return 2;
    default:
        return 0;
    }
}

void PresetBrowser::OnColumnItemChanged(int inColumn, int inItem)
{
    Guard("OnColumnItemChanged", [&] {
        const int value = ColumnFromHeaderItem(inColumn, inItem);
        // The preference key depends on the kind of column, not on its position in mSort, because
        // the two entries may have been swapped by OnSortOrderChanged.
        mPresetManager.SetPreferenceValue(IsFirstKindColumn(value) ? kColumn1Preference : kColumn2Preference,
                                          static_cast<float>(value));
        // Replaces the entry of the same kind and keeps its direction and rank. With columns {3,
        // 6} and a new value of 1, mSort[0] is of the other kind, so mSort[1] changes and the
        // result is {3, 1}. This relies on mSort holding one column of each kind.
        SSort& changed = IsFirstKindColumn(value) == IsFirstKindColumn(mSort[0].mColumn) ? mSort[0] : mSort[1];
        changed.mColumn = value;
        UpdateResults(true, true);
    });
}

void PresetBrowser::OnSortOrderChanged(int inColumn, int inItem, bool inAscending)
{
    Guard("OnSortOrderChanged", [&] {
        const int value = ColumnFromHeaderItem(inColumn, inItem);
        // Sorting by a column makes its kind the primary one. From {6 ascending, 3 descending}, a
        // request for column 3 ascending gives {3 ascending, 6 ascending}: the old primary moves
        // down with its direction. If its kind is already primary, only the direction changes.
        if (IsFirstKindColumn(value) != IsFirstKindColumn(mSort[0].mColumn))
        {
            mSort[1] = mSort[0];
            mSort[0].mColumn = value;
        }
        mSort[0].mDescending = !inAscending;
        UpdateResults(true, true);
    });
}

void PresetBrowser::SetFavoritesFirst(bool inOn)
{
    Guard("SetFavoritesFirst", [&] {
        mFavouritesFirst = inOn;
        // Stored as 1 or 0, which ReadPreferences turns back into a flag by testing for a value
        // above 0.
        mPresetManager.SetPreferenceValue(kFavouritesPreference, inOn ? 1.0f : 0.0f);
        UpdateResults(true, true);
    });
}

void PresetBrowser::AutoScrollFilters(int inY, int inBorder, int inSpeed, juce::Component* inSource)
{
    if (!mFilterArea)
        return;
    const std::optional<int> attachedY = mFilterArea->GetAttachedWindowY();
    // Converts the position from the source's coordinates to those of the attached component, by
    // way of the window. With inY 10, a source at window 300 and the attached component at 120,
    // the result is 190. Without a source, inY is taken to be converted already.
    if (inSource && attachedY)
        inY += GetWindowY(*inSource) - *attachedY;
    mFilterArea->AutoScroll(0, inY, inBorder, inSpeed);
}

// ---- what the children tell -----------------------------------------------------------------

void PresetBrowser::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    Guard("onSmartComponentClicked", [&] {
        if (!inComponent)
            return;
        if (inComponent->getName() == kFilterButtonName)
            UpdateResults(true, true);
        else if (inComponent == mClearSearchButton)
            ClearSearchText();
        else if (inComponent == mClearFilterButton)
        {
            // The playlist selection goes first, so that a refresh made while clearing the filters
            // finds no playlist to show.
            if (mPlaylistPanel)
                mPlaylistPanel->ClearSelection();
            ClearFilters(true);
        }
    });
}

void PresetBrowser::OnResultListRefreshed(const std::vector<int>&)
{
    Guard("OnResultListRefreshed", [&] {
        // The list has new rows, so the count is updated, and the empty path has the information
        // follow the current selection.
        RefreshResultCount();
        Emit<PathSignal>(kNewPresetToDisplaySignal, std::string(), 0);
    });
}

void PresetBrowser::OnResultRowClicked(int inRow, bool)
{
    Guard("OnResultRowClicked", [&] {
        const bool row = IsRow(inRow);
        if (row)
            mController.SetCurrentResult(inRow);
        // In playlist mode the panel remembers the clicked place, which later refreshes select
        // again. A click on an empty place doesn't replace the remembered row; a click outside the
        // rows does.
        if (mController.IsPlaylistMode() && mPlaylistPanel &&
            !(row && GetDisplayRows()[static_cast<std::size_t>(inRow)].mFilePath.empty()))
            mPlaylistPanel->SetSelectedRow(inRow);
        Emit<PathSignal>(kNewPresetSelectedSignal, mController.GetModel().mCurrentEntry.mFilePath, 0);
    });
}

void PresetBrowser::OnFavoriteToggled(int inRow, const SBrowserRow& inRowData)
{
    Guard("OnFavoriteToggled", [&] {
        if (!IsRow(inRow))
            return;
        const SPresetEntry& entry = GetDisplayRows()[static_cast<std::size_t>(inRow)];
        mController.SetFavorite({std::to_string(entry.mKey)}, inRowData.mIsFavourite);
        // The edited preset's listeners are told only if the toggled row is the current entry.
        if (inRow == mController.GetModel().mCurrentEntry.mPart)
            mPresetManager.NotifyListeners(IPresetManager::kCurrentPresetChanged);
        // Filters again, since the favourite state can affect the order, but doesn't reselect, so
        // toggling a favourite doesn't load or scroll to another preset.
        UpdateResults(true, false);
    });
}

std::int32_t PresetBrowser::ShownPlaylist() const
{
    return mPlaylistPanel ? mPlaylistPanel->GetSelectedPlaylist() : 0;
}

void PresetBrowser::OnPlaylistEntryMoved(int inTargetRow, int inSourceRow, bool inSwapped)
{
    Guard("OnPlaylistEntryMoved", [&] {
        // Both rows are read below: a source outside the rows (not only -1) changes nothing.
        if (!IsRow(inTargetRow) || !IsRow(inSourceRow))
            return;
        const std::vector<SPresetEntry>& rows = GetDisplayRows();
        // Both paths are copied before anything is written. The first write replaces the target
        // place, and the swap still needs the preset that was there.
        const std::string source = rows[static_cast<std::size_t>(inSourceRow)].mFilePath;
        const std::string target = rows[static_cast<std::size_t>(inTargetRow)].mFilePath;
        const std::int32_t playlist = ShownPlaylist();
        presetlog::Log(presetlog::kCategory, kLogNotice, "Update preset ",
                       rows[static_cast<std::size_t>(inSourceRow)].mId.ToString(), " on playlist ", playlist,
                       " at idx ", inTargetRow);
        // With A at row 1 and B at row 4, moving 4 onto 1 with a swap writes B at 1 and then A at
        // 4. Without a swap, only the target place is written here.
        mController.AddPresetToPlaylist(source, playlist, inTargetRow);
        if (inSwapped)
            mController.AddPresetToPlaylist(target, playlist, inSourceRow);
        if (mPlaylistPanel)
        {
            // The selection stays with its preset rather than with its place. The row is read
            // once, so the second test can't undo what the first one did.
            const std::int32_t selected = mPlaylistPanel->GetSelectedRow();
            if (selected == inSourceRow)
                mPlaylistPanel->SetSelectedRow(inTargetRow);
            else if (selected == inTargetRow)
                mPlaylistPanel->SetSelectedRow(inSourceRow);
        }
        UpdateResults(true, false);
    });
}

void PresetBrowser::OnPlaylistEntriesCleared(const std::vector<int>& inRows)
{
    Guard("OnPlaylistEntriesCleared", [&] {
        const std::int32_t playlist = ShownPlaylist();
        for (int row : inRows)
        {
            if (!IsRow(row))
                continue;
            presetlog::Log(presetlog::kCategory, kLogNotice, "Clean preset on playlist ", playlist, " at idx ", row);
            // An empty path empties the place. The places after it keep their index, so the
            // remaining rows in the list still refer to the right presets.
            mController.AddPresetToPlaylist(std::string(), playlist, row);
        }
        UpdateResults(true, false);
    });
}

void PresetBrowser::CompactPlaylist()
{
    Guard("CompactPlaylist", [&] {
        if (!mPlaylistPanel)
            return;
        const std::int32_t playlist = ShownPlaylist();
        // Read before any move and compared with the original row numbers, which the loop variable
        // follows.
        const std::int32_t selected = mPlaylistPanel->GetSelectedRow();
        // A copy: the controller's rows change under the moves.
        const std::vector<SPresetEntry> rows = GetDisplayRows();
        // The first free place, or -1 until one is met. Once set, the places from here up to the
        // current row are empty, so advancing by one after a move is enough to reach the next free
        // place.
        std::int32_t empty = -1;
        for (std::int32_t row = 0; row < static_cast<std::int32_t>(rows.size()); ++row)
        {
            const std::string& path = rows[static_cast<std::size_t>(row)].mFilePath;
            if (path.empty())
            {
                if (empty == -1)
                    empty = row;
                continue;
            }
            if (empty == -1)
                continue;
            // Moves the preset down and then empties its old place. {A, -, B, -, C} becomes {A, B,
            // -, -, C} at row 2 and {A, B, C, -, -} at row 4. Order is kept, and a selection on
            // row 4 ends on row 2.
            mController.AddPresetToPlaylist(path, playlist, empty);
            mController.AddPresetToPlaylist(std::string(), playlist, row);
            if (selected == row)
                mPlaylistPanel->SetSelectedRow(empty);
            ++empty;
        }
        UpdateResults(true, true);
    });
}

void PresetBrowser::SetPlaylistHeaderText(const std::string& inText)
{
    Guard("SetPlaylistHeaderText", [&] {
        // The text belongs to the playlist header, so it is dropped while the header shows the
        // filter view.
        if (mHeader && mHeader->IsPlaylistMode())
            mHeader->SetPlaylistText(inText);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
