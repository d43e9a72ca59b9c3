#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The browser's result list: the rows it shows, their selection, the highlighted row and whether
// it shows a playlist (whose empty places are rows without a name). Message thread.
class PresetBrowserResultList : public DeclarativeUI::SmartComponent
{
public:
    explicit PresetBrowserResultList(const std::string& inName) : SmartComponent(inName) {}

    // Shows these rows, which stay their owner's (the browser's controller, which outlives the
    // list): a refresh copies nothing.
    void SetRows(const std::vector<SPresetEntry>& inRows);
    void SetRows(std::vector<SPresetEntry>&&) = delete;
    const std::vector<SPresetEntry>& GetRows() const;
    // The selection becomes exactly these rows; with inShow a single selected row comes into view.
    void SetSelectedRows(const std::vector<std::int32_t>& inRows, bool inShow);
    const std::vector<std::int32_t>& GetSelectedRows() const { return mSelectedRows; }
    // The highlighted row (-1: none) comes into view.
    void ScrollToRow(std::int32_t inRow);
    std::int32_t GetHighlightedRow() const { return mHighlightedRow; }
    // The row last brought into view; -1 for none.
    std::int32_t GetRowInView() const { return mRowInView; }
    void SetPlaylistDisplay(bool inOn) { mPlaylistDisplay = inOn; }
    bool IsPlaylistDisplay() const { return mPlaylistDisplay; }

private:
    const std::vector<SPresetEntry>* mRows = nullptr;
    std::vector<std::int32_t> mSelectedRows;
    std::int32_t mHighlightedRow = -1;
    std::int32_t mRowInView = -1;
    bool mPlaylistDisplay = false;
};

// The header above the result list: its title, the column components, the favourites button
// and the fold button (which closes the gaps of the shown playlist), the sort column and the
// playlist it stands for in playlist view.
class PresetBrowserResultListHeader : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kResultsTitle = "Results";

    explicit PresetBrowserResultListHeader(const std::string& inName) : SmartComponent(inName) {}

    // Filter view: every column, the favourites button, no fold button, "Results".
    void ShowFilterView();
    // Playlist view of that playlist ("", -1: none), titled with its name.
    void SetPlaylistMode(bool inOn, const SPlaylistEntry& inPlaylist);
    void SetFoldButtonShown(bool inShown) { mFoldButtonShown = inShown; }
    void SetFavouritesOn(bool inOn) { mFavouritesOn = inOn; }
    void SetColumnItem(int inColumn, int inItem);
    // Column inColumn sorts; its label button goes off.
    void SetSortColumn(int inColumn);
    // Follows a change of the list's selection.
    void Update() { repaint(); }

    const std::string& GetTitle() const { return mTitle; }
    bool IsPlaylistMode() const { return mPlaylistMode; }
    const SPlaylistEntry& GetPlaylist() const { return mPlaylist; }
    bool AreColumnsShown() const { return mColumnsShown; }
    bool IsFavouritesButtonShown() const { return mFavouritesButtonShown; }
    bool IsFoldButtonShown() const { return mFoldButtonShown; }
    bool IsFavouritesOn() const { return mFavouritesOn; }
    int GetSortColumn() const { return mSortColumn; }
    int GetColumnItem(int inColumn) const;

private:
    std::string mTitle = kResultsTitle;
    bool mPlaylistMode = false;
    SPlaylistEntry mPlaylist{std::string(), -1};
    bool mColumnsShown = true;
    bool mFavouritesButtonShown = true;
    bool mFoldButtonShown = false;
    bool mFavouritesOn = false;
    int mSortColumn = 0;
    std::vector<int> mColumnItems;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
