#pragma once

#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/ResultList.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class MessagePopup;

// One row as the browser's result list shows it.
struct SBrowserRow
{
    void Clear() { *this = SBrowserRow(); }

    std::string mName; // empty for an empty playlist place
    std::string mSecondText;
    bool mIsMulti = false;
    bool mIsFavourite = false;
    bool mIsFeatured = false;
    // A row drawn at half alpha when false.
    bool mIsEnabled = true;
};

// The style of both browser result components, from the description's BROWSER_* constants.
SResultListInfos LoadBrowserResultListStyle(const DeclarativeUI::SShared& inShared);

// The browser's result list: the presets found, or the places of one playlist in order (empty
// places are rows without a name). Over the generic list it draws a favourite mark, a featured
// badge and, in playlist mode, place numbers and a remove mark; a click on the favourite mark
// toggles it, one on the remove strip empties the place. Rows are dragged out of it
// ("ROW_PRESET_DRAG"); in playlist mode a single row dropped back on it moves in the playlist.
//
// Signals: "StartDraggingPresetList" (int, the rows dragged), "StartDraggingPreset" (int, 1 for
// a Multi preset), with those of the generic list.
// The row model comes first: the list part is handed it while being made.
class PresetBrowserResultList : public SRows<SBrowserRow>, public ResultList, public juce::DragAndDropTarget
{
public:
    static constexpr const char* kXmlType = "presetbrowserresultlist";
    static constexpr const char* kDragDescription = "ROW_PRESET_DRAG";
    static constexpr int kDragThreshold = 7;
    static constexpr const char* kFeaturedGlyph = "\xEE\xA4\x80";     // U+E900
    static constexpr const char* kFavouriteGlyph = "\xEE\xA5\xA1";    // U+E961
    static constexpr const char* kNotFavouriteGlyph = "\xEE\xA5\xB0"; // U+E970
    static constexpr const char* kIconFont = "Corvane.ttf";

    class IListener : public ResultList::IListener
    {
    public:
        virtual void OnFavoriteToggled(int inRow, const SBrowserRow& inRowData) = 0;
    };

    PresetBrowserResultList(const std::string& inName, const SResultListInfos& inInfos);
    // Unstyled: for a browser driven without a GUI description.
    explicit PresetBrowserResultList(const std::string& inName)
        : PresetBrowserResultList(inName, UnstyledResultListInfos())
    {
    }
    ~PresetBrowserResultList() override;

    static PresetBrowserResultList* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared);

    // Shows these rows of the controller (which outlives the list), the type as second text.
    void SetRows(const std::vector<SPresetEntry>& inRows);
    void SetRows(std::vector<SPresetEntry>&&) = delete;
    // The same rows with their display records made by the caller: swapped in, so ioDisplayRows
    // gets the old records back.
    void SetRows(const std::vector<SPresetEntry>& inRows, std::vector<SBrowserRow>& ioDisplayRows);
    // The controller's rows last shown (none before SetRows).
    const std::vector<SPresetEntry>& GetRows() const;
    void SetPlaylistMode(bool inOn) { mPlaylistMode = inOn; }
    bool IsPlaylistMode() const { return mPlaylistMode; }
    // The browser's spellings of the playlist mode.
    void SetPlaylistDisplay(bool inOn) { SetPlaylistMode(inOn); }
    bool IsPlaylistDisplay() const { return IsPlaylistMode(); }
    // The favourite mark's left edge.
    int GetFavouriteX() const;
    const std::vector<int>& GetDraggedRows() const { return mDraggedRows; }
    const SBrowserRow& GetSavedRow() const { return mSavedRow; }
    bool IsDragging() const { return mDragging; }
    juce::Image CreateDragImage() const;

    void Refresh() override { ResultList::Refresh(); }
    bool IsRowEnabled(int inRow) const override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void Draw(juce::Graphics& inGraphics) override;
    void ProcessClick(int inKind) override;
    bool isInterestedInDragSource(const SourceDetails& inDetails) override;
    void itemDropped(const SourceDetails& inDetails) override;
    void itemDragMove(const SourceDetails& inDetails) override;

private:
    // The row under a drop position, clamped to the rows.
    int DropRowAt(const SourceDetails& inDetails) const;
    void StartDrag(const juce::MouseEvent& inEvent);
    void RestoreDraggedRow();
    SBrowserRow* Row(int inRow);

    const std::vector<SPresetEntry>* mEntries = nullptr;
    std::vector<int> mDraggedRows;
    SBrowserRow mSavedRow;
    bool mDragging = false;
    bool mPlaylistMode = false;
};

// The header above the browser's result list: the preset column ("Featured" or "Name") and a
// second column of the product's choice, a favourites button (favourites first) and, in
// playlist mode, a fold button that closes the playlist's gaps after a confirmation. Its
// children "<name> Fav Button" and "<name> Fold Button" are required, the sort and item buttons
// are not; the GUI needs a "MessagePopup".
class PresetBrowserResultListHeader : public ResultListHeader
{
public:
    static constexpr const char* kXmlType = "presetbrowserresultlistheader";
    static constexpr const char* kResultsTitle = "Results";
    static constexpr const char* kPlaylistTitle = "Playlist";

    class IListener : public ResultListHeader::IListener
    {
    public:
        virtual void SetFavoritesFirst(bool inOn) = 0;
        virtual void CompactPlaylist() = 0;
    };

    PresetBrowserResultListHeader(const std::string& inName, const SResultListInfos& inInfos);
    // Unstyled: for a browser driven without a GUI description.
    explicit PresetBrowserResultListHeader(const std::string& inName)
        : PresetBrowserResultListHeader(inName, UnstyledResultListInfos())
    {
    }
    ~PresetBrowserResultListHeader() override;

    static PresetBrowserResultListHeader* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                 DeclarativeUI::SShared& inShared);

    // Results mode: "Results", sort buttons and favourites button shown, fold button hidden.
    void ShowFilterView();
    // Playlist mode of that playlist ("", -1: none): "Playlist" and its name, sort and favourites
    // buttons hidden.
    void SetPlaylistMode(bool inOn, const SPlaylistEntry& inPlaylist);
    // In playlist mode only: the playlist's text.
    void SetPlaylistText(const std::string& inText);
    // Outside playlist mode only: "<count> preset", "s" for more than one.
    void SetResultCount(int inCount);
    void SetFoldButtonShown(bool inShown);
    void SetCompactButtonVisible(bool inShown) { SetFoldButtonShown(inShown); }
    void SetFavoritesButtonVisible(bool inShown);
    void SetFavouritesOn(bool inOn);
    void SetFavoritesButtonState(bool inOn) { SetFavouritesOn(inOn); }
    void ResetFavoritesButton() { SetFavouritesOn(false); }
    // The first column shows its first item, ascending, and is the sort column.
    void ResetSortDisplay();
    // Follows a change of the list's selection.
    void Update() { repaint(); }

    bool IsPlaylistMode() const { return mPlaylistMode; }
    const SPlaylistEntry& GetPlaylist() const { return mPlaylist; }
    bool AreColumnsShown() const { return mColumnsShown; }
    bool IsFavouritesButtonShown() const { return mFavouritesButtonShown; }
    bool IsFoldButtonShown() const { return mFoldButtonShown; }
    bool IsFavouritesOn() const { return mFavouritesOn; }
    Button* GetFavouritesButton() const { return mFavouritesButton; }
    Button* GetFoldButton() const { return mFoldButton; }

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

private:
    // The buttons as the flags say.
    void ShowButtons();
    Button* RequiredButton(const std::string& inSuffix);
    void AskToCompact();

    bool mPlaylistMode = false;
    Button* mFavouritesButton = nullptr;
    Button* mFoldButton = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    SPlaylistEntry mPlaylist{std::string(), -1};
    bool mColumnsShown = true;
    bool mFavouritesButtonShown = true;
    bool mFoldButtonShown = false;
    bool mFavouritesOn = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
