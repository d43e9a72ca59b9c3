// The browser screen's side of the controller: the screen and its panels registered once per
// GUI and forgotten when they go, the panels' holders shown per category, the cursor's entry
// buttons and the small queries the screen asks for.
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A null view throws before the slot is written, so the former registration survives the
// exception. The slot takes a plain pointer and nothing here deletes it.
template <class View>
void Register(View*& outSlot, View* inView, const char* inMissingMessage)
{
    if (!inView)
        throw std::runtime_error(inMissingMessage);
    outSlot = inView;
}

} // namespace

// Turning the flag off also ends the registrations. The playlists panel has a view type of its own
// and is cleared here explicitly after DetachPanels.
void PresetBrowserController::SetBrowserInitialised(bool inInitialised)
{
    mBrowserInitialised = inInitialised;
    if (inInitialised)
        return;
    DetachPanels();
    mPlaylistsPanel = nullptr;
}

void PresetBrowserController::SetBrowser(IPresetBrowserView* inBrowser)
{
    Register(mPresetBrowser, inBrowser, "Failed to load preset browser");
}

void PresetBrowserController::SetPacksPanel(IFilterPanelView* inPanel)
{
    Register(mPacksPanel, inPanel, "Failed to load mandatory banks filters");
}

void PresetBrowserController::SetTypesPanel(IFilterPanelView* inPanel)
{
    Register(mTypesPanel, inPanel, "Failed to load mandatory types filters");
}

void PresetBrowserController::SetCharacteristicsPanel(IFilterPanelView* inPanel)
{
    Register(mCharacteristicsPanel, inPanel, "Failed to load mandatory characteristcs filter");
}

void PresetBrowserController::SetVariationsPanel(IFilterPanelView* inPanel)
{
    Register(mVariationsPanel, inPanel, "Failed to load mandatory variations filter");
}

void PresetBrowserController::SetBottomVariationsPanel(IFilterPanelView* inPanel)
{
    Register(mSynthVariationsPanel, inPanel, "Failed to load mandatory variations bottom filter");
}

void PresetBrowserController::SetPlaylistPanel(IPlaylistPanelView* inPanel)
{
    Register(mPlaylistsPanel, inPanel, "Failed to load mandatory playlists filter");
    // Reached only with a real panel, since Register has thrown on null by now.
    inPanel->SetNameRestrictions(kPlaylistNameCharacters, kPlaylistNameLength);
}

// Only the registered screen can end the session: an older screen that goes after a new one has
// registered doesn't match, and the new panels stay attached.
void PresetBrowserController::ForgetBrowser(const IPresetBrowserView* inBrowser)
{
    if (inBrowser && inBrowser == mPresetBrowser)
        SetBrowserInitialised(false);
}

void PresetBrowserController::ForgetPanel(const IFilterPanelView* inPanel)
{
    if (!inPanel)
        return;
    // The loop goes on after a match, so a panel registered in two slots leaves both. Addresses
    // are compared and the panel itself is not used, which lets a panel call this while it is
    // being destroyed.
    for (IFilterPanelView** panel :
         {&mPacksPanel, &mTypesPanel, &mCharacteristicsPanel, &mVariationsPanel, &mSynthVariationsPanel})
        if (*panel == inPanel)
            *panel = nullptr;
    if (static_cast<const IFilterPanelView*>(mPlaylistsPanel) == inPanel)
        mPlaylistsPanel = nullptr;
}

void PresetBrowserController::RebuildCursorEntries()
{
    // Emptied before the test, so without a screen the list ends empty instead of keeping the
    // buttons of one that is gone.
    mCursorEntries.clear();
    if (mPresetBrowser)
        mCursorEntries = mPresetBrowser->GetCursorButtons();
}

void PresetBrowserController::ReserveResultRows()
{
    // Changes capacity only, not the rows, but it may move them: references into mRows don't
    // survive this call.
    mModel.mRows.reserve(static_cast<std::size_t>(GetVisiblePresetCount()) + 5);
}

// Depends on its two arguments alone. In the host row, category 0 shows none of the four panels;
// category 1 shows types, characteristics and the bottom variations; category 2 shows types,
// characteristics and the upper variations. The two variations panels are thus never on together.
PresetBrowserController::SPanelVisibility PresetBrowserController::FilterPanelsVisibility(int inProductInstrumentId,
                                                                                         int inCategory)
{
    SPanelVisibility shown;
    if (inProductInstrumentId == PresetUtils::kPresetHostRow)
    {
        shown.mHostProduct = true;
        shown.mTypes = inCategory != 0;
        shown.mCharacteristics = inCategory != 0;
        shown.mVariations = inCategory == 2 || inCategory == 3;
        shown.mBottomVariations = inCategory == 1;
        return shown;
    }
    // For other products the category plays no part, and the fields not set here keep their
    // defaults.
    const bool variations =
        PresetUtils::kInstrumentVariations.count(static_cast<unsigned>(inProductInstrumentId)) != 0;
    shown.mVariations = variations;
    shown.mCategoryButtonsHolder = variations;
    return shown;
}

void PresetBrowserController::UpdateFilterPanelsVisibility()
{
    const SPanelVisibility shown = FilterPanelsVisibility(mInstrumentId, mInstrumentCategory);
    if (shown.mHostProduct)
    {
        // In the host row each registered panel is set both ways, so a holder hidden for one
        // category comes back with the next.
        for (const auto& [panel, on] : {std::pair<IFilterPanelView*, bool>{mTypesPanel, shown.mTypes},
                                        {mVariationsPanel, shown.mVariations},
                                        {mSynthVariationsPanel, shown.mBottomVariations},
                                        {mCharacteristicsPanel, shown.mCharacteristics}})
            if (panel)
                panel->SetParentShown(on);
        return;
    }
    // Elsewhere a panel that isn't shown is left alone: this path can hide a holder but doesn't
    // bring up a hidden panel.
    if (mVariationsPanel && mVariationsPanel->IsShown())
        mVariationsPanel->SetParentShown(shown.mVariations);
    if (mSynthVariationsPanel && mSynthVariationsPanel->IsShown())
        mSynthVariationsPanel->SetParentShown(false);
    if (mPresetBrowser)
        mPresetBrowser->FoldCategoryButtons(shown.mCategoryButtonsHolder);
}

std::vector<std::string> PresetBrowserController::GetTypeNames()
{
    std::vector<std::string> names;
    Db().executeForList("SELECT name FROM Types", names);
    return names;
}

std::string PresetBrowserController::GetInstrumentName(int inInstrumentId)
{
    std::vector<std::string> names;
    Db().executeForList("SELECT name FROM Instruments WHERE key_id = ?", names, {inInstrumentId});
    // An id without a row gives an empty name, not an error.
    return names.empty() ? std::string() : names.front();
}

bool PresetBrowserController::IsNotInNameList(const std::string& inName) const
{
    // Exact, case-sensitive comparison; with an empty list every name counts as absent.
    return std::find(mNameList.begin(), mNameList.end(), inName) == mNameList.end();
}

// The empty path also makes updatePreset treat no preset as the current one. The rows and the
// cursor row are left as they are.
void PresetBrowserController::ResetSelection()
{
    mModel.mCurrentEntry.mId = PresetDataId();
    mModel.mCurrentEntry.mFilePath.clear();
    mModel.mCurrentEntry.mPart = -1;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
