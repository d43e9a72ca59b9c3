#pragma once

#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserViews.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class ZoomableComponent;

// The browser's playlist panel: one entry per playlist of the instrument, in index order, labelled
// "<index + 1> - <name>" with its preset count, then "+ New playlist". Entries are renamed, deleted
// and selected here; presets dragged from the result list are dropped on an entry, and an entry is
// dragged onto a free index before another to move its playlist. Everything goes through the
// controller. The playlist file operations are its static members (PlaylistFile).
//
// Signals: "UpdatePresetInfo", "ShowOrHideRenumberPlaylists" (int). Slots: "RenumberPlaylists",
// "StartDraggingPresetList" (int, the number of presets dragged).
class PlaylistComponent : public EditableSmartFilledComponent,
                          public IPlaylistPanelView,
                          public PlaylistFile,
                          public juce::DragAndDropTarget,
                          private juce::Timer
{
public:
    static constexpr const char* kXmlType = "playlistcomponent";
    static constexpr const char* kNewPlaylistText = "+ New playlist";
    static constexpr const char* kDragDescription = "DRAG_PLAYLIST";
    static constexpr int kFlashSteps = 10;
    static constexpr int kFirstFlashMs = 10;
    static constexpr int kFlashStepMs = 100;

    // Told the selected playlist's new name.
    using IListener = IPlaylistPanelListener;

    PlaylistComponent(const std::string& inName, const SFilledComponentData& inData,
                      PresetBrowserController& inController, std::uint32_t inSlot);
    ~PlaylistComponent() override;

    // The panel attributes, "check-grand-grand-grand-parent" (0/1, element or predefined style)
    // and "edit-width" (element only).
    static PlaylistComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared);

    static std::string FormatPlaylistLabel(const SPlaylistEntry& inPlaylist);

    void AddPlaylistListener(IListener* inListener) override { mPlaylistListeners.insert(inListener); }
    void RemovePlaylistListener(IListener* inListener) override { mPlaylistListeners.erase(inListener); }
    // The name editors' characters and length.
    void SetNameRestrictions(const std::string& inAllowedCharacters, int inMaxLength) override;
    void SetCheckAncestor(bool inCheck) { mCheckAncestor = inCheck; }

    // The playlist at that entry; an empty name and -1 past the last playlist.
    SPlaylistEntry GetPlaylistInfo(int inPosition);
    // Rebuilds the entries from the controller's playlists when they differ from those shown.
    void UpdatePlaylistItems(bool inResetAvailable);
    void DeletePlaylist(std::int32_t inIndex);
    // Closes the gaps in the indexes, keeping the order and the selected playlist.
    void ResetPlaylistIndexes();
    // The index a playlist dragged to that point would move to; -1 for none.
    int GetReorderTarget(juce::Point<int> inPosition);
    // The entry under the point (panel coordinates); -1 for none.
    int EntryAt(juce::Point<int> inPosition) const;
    std::int32_t GetPlaylistToDelete() const { return mPlaylistToDelete; }
    DeclarativeUI::SmartComponent& GetDraggingLine() { return *mDraggingLine; }
    // The entries of the running flash; empty when none runs.
    const std::vector<bool>& GetFlashSet() const { return mFlashSet; }
    int GetFlashStepsLeft() const { return mFlashStepsLeft; }

    // ---- IPlaylistPanelView
    void UpdatePresetCounts() override;
    void SetSelectedRow(std::int32_t inRow) override { mSelectedRow = inRow; }
    void SelectPlaylist(std::int32_t inIndex) override;
    void SetShownWithCompanion(bool inShown) override;
    std::int32_t GetSelectedPlaylist() const override { return mSelectedPlaylist; }
    std::int32_t GetSelectedRow() const override { return mSelectedRow; }
    // Playlists are shown by index, never filtered: no condition, every entry available.
    SqlText BuildCondition(const std::string&, std::string&) override { return {}; }
    SqlText BuildListQuery(const std::string& inFrom, const SqlText& inConditions, const std::string& inAlias) override;
    void SetItems(const std::vector<std::string>&) override { UpdatePlaylistItems(true); }
    void SetAvailableItems(const std::vector<std::string>&) override {}
    void ClearSelection() override;
    void SetHoveredItem(int inIndex) override;
    void ToggleHoveredItem() override;
    std::vector<int> GetShownItemIndexes() const override;

    // ---- panel
    std::string GetAddItemText() const override { return kNewPlaylistText; }
    void AddItem(const std::string& inName) override;
    void visibilityChanged() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;

    // ---- drag and drop
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;
    void itemDragExit(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;

protected:
    // Keeps "+ New playlist" hidden while no index is free.
    void OnItemStyled(FilterItem& inItem, const std::string& inName, bool inSelected, bool inAvailable) override;

private:
    void timerCallback() override;
    void SetUpPlaylistItem(int inPosition, const SPlaylistEntry& inPlaylist);
    void SetUpNewPlaylistItem();
    void UpdateRenumberVisibility();
    void StartFlash(int inCount);
    void AskDeleteConfirmation(int inPosition);
    void AskResetIndexesConfirmation();
    // Each entry's own background: the active colour when selected, else the item colour.
    void RestoreBackgrounds();
    // Whether inCount presets still fit after the last filled place of that playlist.
    bool TakesPresets(std::int32_t inIndex, int inCount);
    void AddDroppedPresets(const SourceDetails& inDetails);
    void MoveDroppedPlaylist(const SourceDetails& inDetails);
    // The entry whose delete (or edit) button that is; -1 for none.
    int PositionOfButton(const DeclarativeUI::SmartComponent* inButton, bool inDelete) const;

    std::set<IListener*> mPlaylistListeners;
    // The characters and length a playlist name may have (the controller sets them).
    std::uint32_t mSlot;
    std::int32_t mSelectedPlaylist = -1;
    std::int32_t mSelectedRow = -1;
    std::int32_t mPlaylistToDelete = -1;
    int mFlashStepsLeft = kFlashSteps;
    std::vector<bool> mFlashSet;
    // The playlists the entries show, in entry order.
    std::vector<SPlaylistEntry> mShown;
    std::unique_ptr<DeclarativeUI::SmartComponent> mDraggingLine;
    ZoomableComponent* mZoomableAncestor = nullptr;
    bool mCheckAncestor = true;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
