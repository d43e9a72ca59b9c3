#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/ResultListStyle.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class PendingMenu;
class ZoomableComponent;

// Calls every member of a copy of the set (a call may change the set) that is a Listener.
template <class Listener, class Base, class Call>
void NotifyEach(const std::set<Base*>& inListeners, Call&& inCall)
{
    const std::set<Base*> listeners = inListeners;
    for (Base* listener : listeners)
        if (auto* extended = dynamic_cast<Listener*>(listener))
            inCall(*extended);
}

// One column of the result table. Header and list each keep their own; the sizes are fractions
// of the inner width, the layout fields are pixels.
struct SColumnInfo
{
    Button* mSortButton = nullptr;   // header only, not owned
    Button* mSelectButton = nullptr; // header only, not owned
    bool mSortFlag = true;           // ascending
    std::uint64_t mItem = 0;
    std::string mTitle;
    std::vector<std::string> mItems;
    float mWidthRatio = 0.5f;
    float mTextInsetRatio = 0.0f;
    std::int32_t mJustification = juce::Justification::centredLeft;
    std::int32_t mWidth = 0;
    std::int32_t mX = 0;
    std::int32_t mTextX = 0;
    std::int32_t mTextWidth = 0;
};

// The rows a result list shows.
class ISRows
{
public:
    virtual int GetNumRows() const = 0;
    virtual std::string GetCellText(int inRow, int inColumn) const = 0;
    // Asks the view over the rows to read them again.
    virtual void Refresh() = 0;

protected:
    ~ISRows() = default;
};

// Rows kept in a vector of records with a first text (column 0) and a second text (every other
// column); the view over them refreshes.
template <class Row>
class SRows : public ISRows
{
public:
    SRows() : mRows(1) {}

    int GetNumRows() const override { return static_cast<int>(mRows.size()); }
    std::string GetCellText(int inRow, int inColumn) const override
    {
        if (inRow < 0 || inRow >= GetNumRows())
            return {};
        const Row& row = mRows[static_cast<std::size_t>(inRow)];
        return inColumn == 0 ? row.mName : row.mSecondText;
    }

    std::vector<Row> mRows;

protected:
    ~SRows() = default;
};

// The table's pieces lay their sizes out as fractions of their width, fixed when their children
// are loaded, so the table follows the GUI's zoom.

// The header bar: a title, an optional second title and one title per column, with an optional
// sort button ("<name> Sort Button <n>") and item button ("<name> Sel Button <n>") per column,
// n counted from 1. Slots: "SetTitleColor", "SetTextActiveColor" (AARRGGBB text).
class ResultListHeader : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kXmlType = "resultlistheader";
    static constexpr const char* kAscendingGlyph = "\xEE\xA4\x86";  // U+E906
    static constexpr const char* kDescendingGlyph = "\xEE\xA4\x93"; // U+E913

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnColumnItemChanged(int inColumn, int inItem) = 0;
        virtual void OnSortOrderChanged(int inColumn, int inItem, bool inAscending) = 0;
    };

    ResultListHeader(const std::string& inName, const SResultListInfos& inInfos);
    ~ResultListHeader() override;

    // The generic header, styled by LoadResultListStyle; no builder row makes it.
    static ResultListHeader* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    // Out-of-range indices are ignored.
    void SetSortColumn(int inColumn);
    void SetColumnItem(int inColumn, int inItem);
    int GetSortColumn() const { return mSortColumn; }
    int GetColumnItem(int inColumn) const;
    const std::vector<SColumnInfo>& GetColumns() const { return mColumns; }
    const std::string& GetTitle() const { return mTitle; }
    const std::string& GetSecondTitle() const { return mSecondTitle; }
    // The item buttons' menus: tests give it a presenter.
    PendingMenu& GetMenu() { return *mMenu; }

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;

protected:
    template <class Listener, class Call>
    void NotifyListeners(Call&& inCall)
    {
        NotifyEach<Listener>(mListeners, std::forward<Call>(inCall));
    }
    void ListenTo(Button* inButton);

    std::set<IListener*> mListeners;
    bool mInitialised = false;
    std::string mTitle = "Results";
    std::string mSecondTitle;
    juce::Colour mTitleColour;
    juce::Colour mColumnTitleColour;
    juce::Colour mBarColour;
    juce::Colour mSecondTitleColour;
    juce::Colour mCurrentSortColour;
    juce::Colour mOtherSortColour;
    std::string mFontName;
    float mTitleFontRatio;
    float mColumnFontRatio;
    float mScrollbarWidth;
    float mPaddingRatio;
    float mReferenceWidth = 0.0f;
    int mSortColumn = 0;
    std::vector<SColumnInfo> mColumns;

private:
    void OpenItemMenu(int inColumn);

    std::vector<Button*> mListenedButtons;
    std::unique_ptr<PendingMenu> mMenu;
};

// The rows: a multiple selection, a hovered and a highlighted row, clicks decided after the
// double-click time (the release's modifiers kept with the pending click), Up, Down and Delete,
// and the scrolling of the ZoomableComponent it sits in (whose "attached_comp" names it). Row
// count itself is a spare row below the last one. Every read checks the row against the count:
// the rows may change between a click and its decision.
//
// Signals: "ListChanged", "ListDoubleClicked". Slots: "SetTextHoverColor",
// "SetTextActiveColor", "SetBgActiveColor" (AARRGGBB text).
class ResultList : public DeclarativeUI::SmartComponent, public juce::Timer
{
public:
    static constexpr int kKeyClickDelayMs = 400;

    enum EClickKind
    {
        kDoubleClick = 0,
        kSingleClick = 1,
        kRightClick = 2
    };

    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void OnResultRowClicked(int inRow, bool inSingleClick) = 0;
        virtual void OnPlaylistEntriesCleared(const std::vector<int>& inRows) = 0;
        virtual void OnPlaylistEntryMoved(int inTargetRow, int inSourceRow, bool inSwapped) = 0;
        virtual void OnResultListRefreshed(const std::vector<int>& inRows) = 0;
    };

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    ResultList(const std::string& inName, const SResultListInfos& inInfos, ISRows& inRows);
    ~ResultList() override;

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    // Tests time the clicks with a clock of their own.
    void SetClock(Clock inClock) { mClock = std::move(inClock); }

    // At least one pixel, whatever the width.
    int GetRowHeight() const;
    int GetRowCount() const { return mRowModel.GetNumRows(); }
    bool IsRow(int inRow) const { return inRow >= 0 && inRow < GetRowCount(); }
    // -1 outside 0..row count (the spare row).
    int GetRowAt(int inY) const;
    int GetRowY(int inRow) const;
    bool IsRowSelected(int inRow) const;
    const std::vector<int>& GetSelectedRows() const { return mSelectedRows; }
    // Rows outside the model are left out. With inScroll a new single row comes into view and an
    // empty selection scrolls to the top.
    void SetSelectedRows(const std::vector<int>& inRows, bool inScroll);
    // The highlighted row (-1: none) comes into view.
    void ScrollToRow(int inRow);
    int GetHighlightedRow() const { return mHighlightedRow; }
    int GetHoveredRow() const { return mHoveredRow; }
    // The row last brought into view; -1 for none.
    int GetRowInView() const { return mRowInView; }
    // Reads the rows again: the selection loses the rows past the end, the view stays.
    virtual void Refresh();
    void ClearSelection();
    void SelectRow(int inRow);
    void DeselectRow(int inRow);
    void ToggleRowSelection(int inRow);
    void SelectRangeTo(int inRow);
    int GetFirstVisibleRow() const;
    int GetEndVisibleRow() const;
    void AutoScrollToRow(int inRow, int inBorder, int inMaxSpeed);
    void ScrollRowIntoView(int inRow);
    ZoomableComponent* GetScrollView() const { return mScrollView; }
    const std::vector<SColumnInfo>& GetColumns() const { return mColumns; }
    // The pending click's row; -1 when none waits.
    int GetClickedRow() const { return mClickedRow; }

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void parentHierarchyChanged() override;
    bool keyPressed(const juce::KeyPress& inKey) override;
    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    virtual void ProcessClick(int inKind);
    virtual bool IsRowEnabled(int) const { return true; }
    void timerCallback() override;

protected:
    template <class Listener, class Call>
    void NotifyListeners(Call&& inCall)
    {
        NotifyEach<Listener>(mListeners, std::forward<Call>(inCall));
    }
    // The release handling of the generic list.
    void HandleRelease(const juce::MouseEvent& inEvent);
    // The selection becomes exactly the row; listeners learn it, then the click.
    void SelectOnly(int inRow, bool inSingleClick);
    void FindScrollView();
    int GetPadding() const { return static_cast<int>(static_cast<float>(getWidth()) * mPaddingRatio); }
    float GetRowFontSize() const { return static_cast<float>(getWidth()) * mRowFontRatio; }
    // The row's text colour: active when selected, hover when hovered or highlighted, else inDefault.
    juce::Colour RowTextColour(int inRow, juce::Colour inDefault) const;

    std::set<IListener*> mListeners;
    ISRows& mRowModel;
    bool mInitialised = false;
    Clock mClock;
    // None before the first click: a click can only make a double click with an earlier one.
    std::optional<std::chrono::steady_clock::time_point> mLastClickTime;
    bool mPendingRightClick = false;
    int mClickedRow = -1;
    int mClickedX = 0;
    bool mPendingDoubleClick = false;
    juce::ModifierKeys mClickModifiers;
    juce::Colour mTextHoverColour;
    juce::Colour mTextActiveColour;
    juce::Colour mSecondaryTextColour;
    juce::Colour mBgHoverColour;
    juce::Colour mBgActiveColour;
    juce::Colour mBarColour;
    std::string mFontName;
    float mRowFontRatio;
    float mRowHeightRatio;
    float mPaddingRatio;
    std::vector<int> mSelectedRows;
    int mHoveredRow = -1;
    int mHighlightedRow = -1;
    int mRowInView = -1;
    std::vector<SColumnInfo> mColumns;
    ZoomableComponent* mScrollView = nullptr;
    bool mAutoScrollSuppressed = false;
};

// A bar with a rule and the component's text centred ("SetText").
class ResultListFooter : public DeclarativeUI::SmartComponent
{
public:
    static constexpr const char* kXmlType = "resultlistfooter";

    ResultListFooter(const std::string& inName, const SResultListInfos& inInfos);

    // The generic footer, styled by LoadResultListStyle; no builder row makes it.
    static ResultListFooter* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override;
    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void Draw(juce::Graphics& inGraphics) override;

private:
    bool mInitialised = false;
    juce::Colour mRuleColour;
    std::string mFontName;
    float mFontRatio;
    float mScrollbarWidth;
    float mPaddingRatio;
    float mReferenceWidth = 0.0f;
};

// Transparent colours and no sizes: the style of a table made without a GUI description, which
// keeps its rows and selection but draws nothing.
SResultListInfos UnstyledResultListInfos();

// The width taken by the scroll bar of a list below a bar of width inWidth, drawn at
// inReferenceWidth with inScrollbarWidth pixels.
int ScrollbarAllowance(int inWidth, float inReferenceWidth, float inScrollbarWidth);

} // namespace JuceCorvaneLib
} // namespace Corvane
