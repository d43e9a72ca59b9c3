/*
 * Holds the display state of the result list and its header and asks for a repaint after the
 * changes made here. The list keeps only a pointer to rows owned elsewhere, and takes row numbers
 * as given, without checking them against those rows.
 */
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowserResultList.h"

namespace Corvane {
namespace JuceCorvaneLib {

void PresetBrowserResultList::SetRows(const std::vector<SPresetEntry>& inRows)
{
    mRows = &inRows;
    repaint();
}

const std::vector<SPresetEntry>& PresetBrowserResultList::GetRows() const
{
    // Static, so the reference returned before the first SetRows stays valid.
    static const std::vector<SPresetEntry> kNoRows;
    return mRows ? *mRows : kNoRows;
}

void PresetBrowserResultList::SetSelectedRows(const std::vector<std::int32_t>& inRows, bool inShow)
{
    mSelectedRows = inRows;
    // None or several selected rows leave the row in view unchanged.
    if (inShow && inRows.size() == 1)
        mRowInView = inRows.front();
    repaint();
}

void PresetBrowserResultList::ScrollToRow(std::int32_t inRow)
{
    mHighlightedRow = inRow;
    // A row of -1 clears the highlight only.
    if (inRow >= 0)
        mRowInView = inRow;
    repaint();
}

void PresetBrowserResultListHeader::ShowFilterView()
{
    mPlaylistMode = false;
    mPlaylist = SPlaylistEntry{std::string(), -1};
    mColumnsShown = true;
    mFavouritesButtonShown = true;
    mFoldButtonShown = false;
    mTitle = kResultsTitle;
    repaint();
}

void PresetBrowserResultListHeader::SetPlaylistMode(bool inOn, const SPlaylistEntry& inPlaylist)
{
    mPlaylistMode = inOn;
    mPlaylist = inPlaylist;
    mTitle = inOn ? inPlaylist.mName : std::string(kResultsTitle);
    repaint();
}

void PresetBrowserResultListHeader::SetColumnItem(int inColumn, int inItem)
{
    if (inColumn < 0)
        return;
    // Grows with zeros: column 2 on an empty vector gives {0, 0, item}.
    if (static_cast<std::size_t>(inColumn) >= mColumnItems.size())
        mColumnItems.resize(static_cast<std::size_t>(inColumn) + 1, 0);
    mColumnItems[static_cast<std::size_t>(inColumn)] = inItem;
    repaint();
}

int PresetBrowserResultListHeader::GetColumnItem(int inColumn) const
{
    // A column never set reads 0, the same as a filled-in one.
    return inColumn >= 0 && static_cast<std::size_t>(inColumn) < mColumnItems.size()
               ? mColumnItems[static_cast<std::size_t>(inColumn)]
               : 0;
}

void PresetBrowserResultListHeader::SetSortColumn(int inColumn)
{
    mSortColumn = inColumn;
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
