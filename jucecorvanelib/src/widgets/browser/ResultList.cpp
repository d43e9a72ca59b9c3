/*
 * Draws a table in three parts, a header with sortable columns, a list of rows and a footer, which
 * scale with their width. Sizes arrive in pixels; each part's UpdateAfterChildrenLoading divides
 * them by the width at that moment, and drawing multiplies them by the current one, so that step
 * must run exactly once. Header and list both place their columns through LayOutColumns. In the
 * list, mouse releases and arrow keys only record a click and start a timer; timerCallback later
 * passes it to ProcessClick, which changes the selection and tells the listeners.
 */
#include "jucecorvanelib/src/widgets/browser/ResultList.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

using ColourSlot = void(const std::string&);

// The inner band of a bar: its padding and the width it leaves for the columns.
void LayOutColumns(std::vector<SColumnInfo>& ioColumns, int inPadding, int inInnerWidth)
{
    // Each column starts where the one before ends. With padding 10, inner width 200 and ratios
    // 0.5 and 0.25, the first column covers 10 to 110 and the second 110 to 160. A text inset
    // ratio of 0.125 is 25 pixels, so the first text starts at 35 and is 75 wide. Fractions are
    // cut off, so the columns may end a few pixels short of the inner width.
    int x = inPadding;
    for (SColumnInfo& column : ioColumns)
    {
        const int width = static_cast<int>(column.mWidthRatio * static_cast<float>(inInnerWidth));
        const int inset = static_cast<int>(column.mTextInsetRatio * static_cast<float>(inInnerWidth));
        column.mX = x;
        column.mWidth = width;
        column.mTextX = x + inset;
        column.mTextWidth = width - inset;
        x += width;
    }
}

// The sign is tested before the cast, as a negative number would turn into a huge std::size_t.
bool IsColumn(const std::vector<SColumnInfo>& inColumns, int inColumn)
{
    return inColumn >= 0 && static_cast<std::size_t>(inColumn) < inColumns.size();
}

} // namespace

SResultListInfos UnstyledResultListInfos()
{
    // All sizes are 0 and all colours transparent. A list built from this still gets rows of one
    // pixel, because GetRowHeight never goes below 1.
    const juce::Colour none = juce::Colours::transparentWhite;
    return SResultListInfos(none, none, none, none, std::string(), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, none, none, none,
                            none, none);
}

// Scales the scroll bar's width with the component: a bar of 10 at reference width 400 takes 20 at
// width 800. A reference of 0 or less means it is not known yet and no room is kept, which also
// avoids a division by zero.
int ScrollbarAllowance(int inWidth, float inReferenceWidth, float inScrollbarWidth)
{
    if (inReferenceWidth <= 0.0f)
        return 0;
    return static_cast<int>(std::lround(static_cast<float>(inWidth) / inReferenceWidth * inScrollbarWidth));
}

// ---- header --------------------------------------------------------------------------------

ResultListHeader::ResultListHeader(const std::string& inName, const SResultListInfos& inInfos)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mTitleColour(inInfos.titleColour),
      mColumnTitleColour(inInfos.textHoverColour), mBarColour(inInfos.barColour),
      mSecondTitleColour(inInfos.textActiveColour), mCurrentSortColour(inInfos.textColour),
      mOtherSortColour(inInfos.secondaryTextColour), mFontName(inInfos.fontName),
      mTitleFontRatio(inInfos.titleFontSize), mColumnFontRatio(inInfos.secondFontSize),
      mScrollbarWidth(inInfos.scrollbarWidth), mPaddingRatio(inInfos.paddingX),
      mMenu(std::make_unique<PendingMenu>(*this))
{
    SetBackgroundColour(inInfos.bgColour);
    RegisterSlot<ColourSlot>(WidgetNames::kSetTitleColorSlot, [this](const std::string& inColour) {
        mTitleColour = ColourFromHex(inColour);
        repaint();
    });
    RegisterSlot<ColourSlot>(WidgetNames::kSetTextActiveColorSlot, [this](const std::string& inColour) {
        mSecondTitleColour = ColourFromHex(inColour);
        repaint();
    });
}

ResultListHeader::~ResultListHeader()
{
    // The buttons hold this header as a listener, so it is taken out of each one before it goes.
    for (Button* button : mListenedButtons)
        button->RemoveListener(this);
}

ResultListHeader* ResultListHeader::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    return new ResultListHeader(inTitle, LoadResultListStyle(inNode, inShared));
}

void ResultListHeader::ListenTo(Button* inButton)
{
    if (!inButton)
        return;
    inButton->AddListener(this);
    // The button is remembered so that the destructor can detach from it; buttons that were not
    // found arrive as null and are skipped.
    mListenedButtons.push_back(inButton);
}

void ResultListHeader::UpdateAfterChildrenLoading()
{
    // A title size of 20 at width 320 becomes 0.0625, and Draw gets 40 from it at width 640. The
    // lower limit of 1 prevents a division by zero for a component without a size.
    const float width = static_cast<float>(std::max(1, getWidth()));
    mTitleFontRatio /= width;
    mColumnFontRatio /= width;
    mInitialised = true;
    const std::string name = getName().toStdString();
    for (std::size_t k = 0; k < mColumns.size(); ++k)
    {
        // Button names count from 1 while columns count from 0. A header named "List" looks for
        // "List Sort Button 1" for column 0. The columns must be set by now, since only those
        // present are given buttons, and either button may be missing.
        const std::string number = std::to_string(k + 1);
        mColumns[k].mSortButton = dynamic_cast<Button*>(FindChild(name + " Sort Button " + number, false));
        mColumns[k].mSelectButton = dynamic_cast<Button*>(FindChild(name + " Sel Button " + number, false));
        ListenTo(mColumns[k].mSortButton);
        ListenTo(mColumns[k].mSelectButton);
    }
    SetSortColumn(0);
}

void ResultListHeader::InitAfterAllGUILoaded(SmartComponent*)
{
    // This is the width at which the scroll bar's width holds as given; at other widths
    // ScrollbarAllowance scales it.
    mReferenceWidth = static_cast<float>(getWidth());
    // The columns leave the scroll bar's room from now on.
    OnResized();
}

void ResultListHeader::SetSortColumn(int inColumn)
{
    // A column out of range changes nothing, which also covers the call with 0 from
    // UpdateAfterChildrenLoading when there are no columns.
    if (!IsColumn(mColumns, inColumn))
        return;
    mSortColumn = inColumn;
    for (std::size_t k = 0; k < mColumns.size(); ++k)
        if (Button* button = mColumns[k].mSortButton)
        {
            // Both state colours get the same value, so the button shows whether its column is the
            // sort column and nothing else.
            const juce::Colour colour = static_cast<int>(k) == inColumn ? mCurrentSortColour : mOtherSortColour;
            button->SetStateTextColours(colour, colour);
        }
}

void ResultListHeader::SetColumnItem(int inColumn, int inItem)
{
    if (!IsColumn(mColumns, inColumn))
        return;
    SColumnInfo& column = mColumns[static_cast<std::size_t>(inColumn)];
    // A negative item is stored as 0 and leaves the title alone. An item beyond the known names is
    // stored as well, but the title changes only when there is a name for it.
    column.mItem = static_cast<std::uint64_t>(std::max(0, inItem));
    if (inItem >= 0 && static_cast<std::size_t>(inItem) < column.mItems.size())
        column.mTitle = column.mItems[static_cast<std::size_t>(inItem)];
}

int ResultListHeader::GetColumnItem(int inColumn) const
{
    return IsColumn(mColumns, inColumn) ? static_cast<int>(mColumns[static_cast<std::size_t>(inColumn)].mItem) : 0;
}

void ResultListHeader::OnResized()
{
    SmartComponent::OnResized();
    for (const SColumnInfo& column : mColumns)
    {
        if (column.mSortButton)
            column.mSortButton->OnResized();
        if (column.mSelectButton)
            column.mSelectButton->OnResized();
    }
    // Draw repeats this calculation, and the two must agree or the titles leave their bar. At
    // width 420, equal to the reference, with a scroll bar of 20 and a padding ratio of 0.125, 400
    // pixels are available, the padding is 50 and the columns share 300.
    const int available = getWidth() - ScrollbarAllowance(getWidth(), mReferenceWidth, mScrollbarWidth);
    const int padding = static_cast<int>(static_cast<float>(available) * mPaddingRatio);
    LayOutColumns(mColumns, padding, available - 2 * padding);
}

void ResultListHeader::Draw(juce::Graphics& inGraphics)
{
    // Before initialisation the font fields still hold pixels; multiplied by the width they would
    // give enormous fonts.
    if (!mInitialised || getWidth() <= 0)
        return;
    const int width = getWidth();
    const int height = getHeight();
    const int available = width - ScrollbarAllowance(width, mReferenceWidth, mScrollbarWidth);
    const int padding = static_cast<int>(static_cast<float>(available) * mPaddingRatio);
    const int titleWidth = available - 2 * padding;
    const int quarter = height / 4;
    // With a title the column names take the lower half; without one they move up by a quarter. At
    // height 100 the title lies between 25 and 50 and the names between 50 and 100, or between 25
    // and 100 without a title.
    const int bandTop = mTitle.empty() ? quarter : 2 * quarter;

    inGraphics.fillAll(GetBackgroundColour());
    const float titleSize = static_cast<float>(width) * mTitleFontRatio;
    if (!mTitle.empty())
    {
        inGraphics.setFont(AFont::GetFont(mFontName, titleSize));
        inGraphics.setColour(mTitleColour);
        inGraphics.drawText(ToJuceString(mTitle), padding, quarter, titleWidth, bandTop - quarter,
                            juce::Justification::centredLeft, false);
    }
    if (!mSecondTitle.empty())
    {
        const int x = static_cast<int>(static_cast<float>(titleWidth) * 0.25f);
        inGraphics.setFont(AFont::GetFont(mFontName, titleSize));
        inGraphics.setColour(mSecondTitleColour);
        inGraphics.drawText(ToJuceString(mSecondTitle), x, quarter, titleWidth - x, bandTop - quarter,
                            juce::Justification::centredLeft, false);
    }
    inGraphics.setFont(AFont::GetFont(mFontName, static_cast<float>(width) * mColumnFontRatio));
    inGraphics.setColour(mColumnTitleColour);
    for (const SColumnInfo& column : mColumns)
        inGraphics.drawText(ToJuceString(column.mTitle), column.mTextX, bandTop, column.mTextWidth, height - bandTop,
                            juce::Justification(column.mJustification), false);
    // The separators use the background colour and are drawn after the names, so they cut through
    // text at a column's edge. Starting at 1 leaves the left edge of the first column without a
    // line.
    inGraphics.setColour(GetBackgroundColour());
    for (std::size_t k = 1; k < mColumns.size(); ++k)
        inGraphics.drawVerticalLine(mColumns[k].mX, static_cast<float>(bandTop), static_cast<float>(height));
    inGraphics.setColour(mBarColour);
    for (int y : {height - 1, height})
        inGraphics.drawHorizontalLine(y, static_cast<float>(padding), static_cast<float>(available - padding));
}

void ResultListHeader::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "onSmartComponentClicked", [&] {
        for (std::size_t k = 0; k < mColumns.size(); ++k)
        {
            SColumnInfo& column = mColumns[k];
            const int index = static_cast<int>(k);
            if (column.mSortButton && inComponent == column.mSortButton)
            {
                // Only a click on the current sort column turns the direction round. A click on
                // another column makes it the sort column and keeps the direction it had before.
                if (index == mSortColumn)
                    column.mSortFlag = !column.mSortFlag;
                column.mSortButton->SetIconText(column.mSortFlag ? kAscendingGlyph : kDescendingGlyph);
                // Item and direction are copied before the listeners run, so each listener gets
                // the same values even if one of them changes the columns. During these calls
                // mSortColumn still names the previous column; SetSortColumn moves it afterwards
                // and checks the index again.
                const int item = static_cast<int>(column.mItem);
                const bool ascending = column.mSortFlag;
                NotifyListeners<IListener>(
                    [&](IListener& inListener) { inListener.OnSortOrderChanged(index, item, ascending); });
                SetSortColumn(index);
                return;
            }
            if (column.mSelectButton && inComponent == column.mSelectButton)
            {
                OpenItemMenu(index);
                return;
            }
        }
    });
}

void ResultListHeader::OpenItemMenu(int inColumn)
{
    // The index is not checked here; it has to be valid, as it is when it comes from the loop in
    // onSmartComponentClicked.
    const SColumnInfo& column = mColumns[static_cast<std::size_t>(inColumn)];
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    for (std::size_t k = 0; k < column.mItems.size(); ++k)
        menu.addItem(static_cast<int>(k) + 1, ToJuceString(column.mItems[k]), true, k == column.mItem);
    // The answer arrives only while the header lives; the columns may have changed meanwhile.
    mMenu->Show(std::move(menu), juce::PopupMenu::Options().withTargetComponent(column.mSelectButton),
                [this, inColumn](int inChoice) {
                    if (inChoice <= 0 || !IsColumn(mColumns, inColumn))
                        return;
                    SColumnInfo& chosen = mColumns[static_cast<std::size_t>(inColumn)];
                    // The choice is compared with the names the column has now: choice 3 needs at
                    // least three of them. Otherwise the answer is dropped.
                    if (static_cast<std::size_t>(inChoice) > chosen.mItems.size())
                        return;
                    // The item is stored before the listeners are told, so a listener that calls
                    // GetColumnItem already gets the new one.
                    SetColumnItem(inColumn, inChoice - 1);
                    NotifyListeners<IListener>(
                        [&](IListener& inListener) { inListener.OnColumnItemChanged(inColumn, inChoice - 1); });
                    repaint();
                });
}

// ---- list ----------------------------------------------------------------------------------

ResultList::ResultList(const std::string& inName, const SResultListInfos& inInfos, ISRows& inRows)
    : SmartComponent(inName), mRowModel(inRows), mClock([] { return std::chrono::steady_clock::now(); }),
      mTextHoverColour(inInfos.textHoverColour), mTextActiveColour(inInfos.textActiveColour),
      mSecondaryTextColour(inInfos.secondaryTextColour), mBgHoverColour(inInfos.bgHoverColour),
      mBgActiveColour(inInfos.bgActiveColour), mBarColour(inInfos.barColour), mFontName(inInfos.fontName),
      mRowFontRatio(inInfos.textFontSize), mRowHeightRatio(inInfos.rowHeight), mPaddingRatio(inInfos.paddingX)
{
    SetBackgroundColour(inInfos.bgColour);
    SetTextColour(inInfos.textColour);
    // Without keyboard focus the arrow and delete keys would not reach keyPressed.
    setWantsKeyboardFocus(true);
    RegisterSignal<void()>(WidgetNames::kListChangedSignal);
    RegisterSignal<void()>(WidgetNames::kListDoubleClickedSignal);
    RegisterSlot<ColourSlot>(WidgetNames::kSetTextHoverColorSlot, [this](const std::string& inColour) {
        mTextHoverColour = ColourFromHex(inColour);
        repaint();
    });
    RegisterSlot<ColourSlot>(WidgetNames::kSetTextActiveColorSlot, [this](const std::string& inColour) {
        mTextActiveColour = ColourFromHex(inColour);
        repaint();
    });
    RegisterSlot<ColourSlot>(WidgetNames::kSetBgActiveColorSlot, [this](const std::string& inColour) {
        mBgActiveColour = ColourFromHex(inColour);
        repaint();
    });
}

ResultList::~ResultList()
{
    // Stops the timer while the object is still whole, so that no callback runs into members
    // already destroyed.
    stopTimer();
}

int ResultList::GetRowHeight() const
{
    // Until UpdateAfterChildrenLoading has run, mRowHeightRatio is a height in pixels and is used
    // as it is. Afterwards a row of 25 at width 400 is kept as 0.0625 and gives 50 at width 800.
    // The lower limit of 1 matters because other methods divide by the result.
    const float ratio = mInitialised ? static_cast<float>(getWidth()) * mRowHeightRatio : mRowHeightRatio;
    return std::max(1, static_cast<int>(ratio));
}

int ResultList::GetRowAt(int inY) const
{
    if (inY < 0)
        return -1;
    const int row = inY / GetRowHeight();
    // The blank row which OnResized adds below the last one counts as a hit. With three rows of 20
    // pixels, y 59 gives 2, y 65 gives 3 and y 80 gives -1. Callers that need a row with content
    // must ask IsRow as well.
    return row <= GetRowCount() ? row : -1;
}

int ResultList::GetRowY(int inRow) const
{
    // The blank row's position is valid too; a row outside the range gives the top of the list.
    return inRow >= 0 && inRow <= GetRowCount() ? inRow * GetRowHeight() : 0;
}

bool ResultList::IsRowSelected(int inRow) const
{
    return std::find(mSelectedRows.begin(), mSelectedRows.end(), inRow) != mSelectedRows.end();
}

// Sets the selection from code and tells no listener, so a listener can call it without starting a
// loop. Rows that don't exist are dropped, and the order of the others is kept, as the last one
// serves as the anchor for shift clicks and arrow keys.
void ResultList::SetSelectedRows(const std::vector<int>& inRows, bool inScroll)
{
    std::vector<int> rows;
    std::copy_if(inRows.begin(), inRows.end(), std::back_inserter(rows), [this](int inRow) { return IsRow(inRow); });
    const bool changed = rows != mSelectedRows;
    mSelectedRows = std::move(rows);
    if (!mSelectedRows.empty())
        mHighlightedRow = -1;
    if (inScroll)
    {
        // The view moves to a single row only if the selection really changed, so setting the same
        // row again leaves the user's scroll position alone. An empty selection goes back to the
        // top, and several rows leave the view where it is.
        if (mSelectedRows.size() == 1 && changed)
            ScrollRowIntoView(mSelectedRows.front());
        else if (mSelectedRows.empty())
            ScrollRowIntoView(0);
    }
    repaint();
}

// Marks a row without selecting it. The mark lasts until a selection replaces it, the rows are
// cleared or the row no longer exists.
void ResultList::ScrollToRow(int inRow)
{
    mHighlightedRow = IsRow(inRow) ? inRow : -1;
    if (mHighlightedRow >= 0)
        ScrollRowIntoView(mHighlightedRow);
    repaint();
}

void ResultList::Refresh()
{
    // Call this after the rows have changed. Selected row numbers that still exist are kept, even
    // though they may now stand for other content.
    mHoveredRow = -1;
    mSelectedRows.erase(std::remove_if(mSelectedRows.begin(), mSelectedRows.end(),
                                       [this](int inRow) { return !IsRow(inRow); }),
                        mSelectedRows.end());
    if (!IsRow(mHighlightedRow))
        mHighlightedRow = -1;
    {
        // OnResized would otherwise scroll to the selection or to the top, and each refresh would
        // move the view. The setter restores the flag at the end of this block, before the signal
        // goes out.
        const juce::ScopedValueSetter<bool> suppressed(mAutoScrollSuppressed, true);
        OnResized();
    }
    repaint();
    Emit<void()>(WidgetNames::kListChangedSignal);
}

void ResultList::ClearSelection()
{
    mSelectedRows.clear();
    mHighlightedRow = -1;
    repaint();
}

void ResultList::SelectRow(int inRow)
{
    // A row is added once only, and at the end, which makes it the anchor for the next range or
    // arrow key.
    if (IsRow(inRow) && !IsRowSelected(inRow))
        mSelectedRows.push_back(inRow);
    repaint();
}

void ResultList::DeselectRow(int inRow)
{
    mSelectedRows.erase(std::remove(mSelectedRows.begin(), mSelectedRows.end(), inRow), mSelectedRows.end());
    repaint();
}

void ResultList::ToggleRowSelection(int inRow)
{
    if (IsRowSelected(inRow))
        DeselectRow(inRow);
    else
        SelectRow(inRow);
}

void ResultList::SelectRangeTo(int inRow)
{
    if (mSelectedRows.empty())
        return;
    // The anchor is the last selected row. With row 4 selected, a range to 7 gives 4 to 7; a
    // further range to 2 then starts from 7 and gives 2 to 7. The rows are stored in rising order,
    // whichever way the range was drawn.
    const int anchor = mSelectedRows.back();
    mSelectedRows.clear();
    for (int row = std::min(anchor, inRow); row <= std::max(anchor, inRow); ++row)
        if (IsRow(row))
            mSelectedRows.push_back(row);
    repaint();
}

int ResultList::GetFirstVisibleRow() const
{
    if (!mScrollView)
        return 0;
    // Starts one row early as a margin. With rows of 20 and a view at y 100 this gives row 4,
    // although row 5 is the first one in view. Without a scroll view all rows count as visible.
    const int first = mScrollView->GetViewArea().getY() / GetRowHeight() - 1;
    return juce::jlimit(0, GetRowCount(), first);
}

int ResultList::GetEndVisibleRow() const
{
    if (!mScrollView)
        return GetRowCount();
    const juce::Rectangle<int> area = mScrollView->GetViewArea();
    // The end is exclusive. A view from y 100 with height 60 shows pixels up to 159, which lie in
    // row 7, so the end is 8.
    const int end = (area.getY() + area.getHeight() - 1) / GetRowHeight() + 1;
    return juce::jlimit(0, GetRowCount(), end);
}

void ResultList::AutoScrollToRow(int inRow, int inBorder, int inMaxSpeed)
{
    mRowInView = inRow;
    if (mScrollView)
        mScrollView->AutoScroll(0, GetRowY(inRow), inBorder, inMaxSpeed);
}

void ResultList::ScrollRowIntoView(int inRow)
{
    // A border of three rows keeps some neighbours of the target in view, and the speed limit is
    // set so high that it never holds the move back.
    AutoScrollToRow(inRow, 3 * GetRowHeight(), INT_MAX);
}

void ResultList::FindScrollView()
{
    auto* view = findParentComponentOfClass<ZoomableComponent>();
    // The nearest zoomable parent counts only if this list is the component attached to it; a list
    // that merely sits somewhere inside one does not scroll it.
    mScrollView = view && view->GetAttachedComponentName() == getName().toStdString() ? view : nullptr;
}

void ResultList::parentHierarchyChanged()
{
    // The parent is looked up again at each change of the hierarchy, so mScrollView does not go on
    // pointing to a parent the list has left.
    widgetlog::Guarded(getName().toStdString(), "parentHierarchyChanged", [this] { FindScrollView(); });
    SmartComponent::parentHierarchyChanged();
}

void ResultList::UpdateAfterChildrenLoading()
{
    const float width = static_cast<float>(std::max(1, getWidth()));
    mRowFontRatio /= width;
    mRowHeightRatio /= width;
    mInitialised = true;
}

void ResultList::InitAfterAllGUILoaded(SmartComponent*)
{
    FindScrollView();
}

void ResultList::OnResized()
{
    // Nothing to lay out at width 0: the row height would mean nothing.
    if (getWidth() <= 0)
        return;
    // The list is as tall as its rows plus one blank row: ten rows of 20 pixels give 220. An empty
    // list is still one row high.
    const int height = std::max(1, GetRowCount() + 1) * GetRowHeight();
    if (getHeight() != height)
    {
        // The new size comes back here.
        setSize(getWidth(), height);
        return;
    }
    SmartComponent::OnResized();
    // After a real change of size the row heights differ, so the first selected row, or the top,
    // is brought back into view.
    if (!mAutoScrollSuppressed && mScrollView)
        ScrollRowIntoView(mSelectedRows.empty() ? 0 : mSelectedRows.front());
    const int padding = GetPadding();
    // The whole width is used here. The header subtracts the scroll bar's room from its own, wider
    // area so that the columns of both line up.
    LayOutColumns(mColumns, padding, getWidth() - 2 * padding);
}

juce::Colour ResultList::RowTextColour(int inRow, juce::Colour inDefault) const
{
    // The selection wins over hover and highlight; Draw follows the same order for the row
    // backgrounds, and the two should stay alike.
    if (IsRowSelected(inRow))
        return mTextActiveColour;
    if (inRow == mHoveredRow || inRow == mHighlightedRow)
        return mTextHoverColour;
    return inDefault;
}

void ResultList::Draw(juce::Graphics& inGraphics)
{
    if (!mInitialised || getWidth() <= 0)
        return;
    const int rowHeight = GetRowHeight();
    const int padding = GetPadding();
    const int innerWidth = getWidth() - 2 * padding;
    // Only the rows in view are drawn, so the cost, including the calls for cell text, does not
    // grow with the length of the list.
    const int first = GetFirstVisibleRow();
    const int end = GetEndVisibleRow();

    inGraphics.fillAll(GetBackgroundColour());
    for (int row = first; row < end; ++row)
    {
        const juce::Rectangle<int> band(padding, row * rowHeight, innerWidth, rowHeight);
        if (IsRowSelected(row))
            inGraphics.setColour(mBgActiveColour);
        else if (row == mHoveredRow || row == mHighlightedRow)
            inGraphics.setColour(mBgHoverColour);
        else
            continue;
        inGraphics.fillRect(band);
    }
    // The separators are nearly transparent and come after the row backgrounds, so they stay
    // visible on a selected row; the text goes on top in a last pass.
    inGraphics.setColour(GetTextColour().withMultipliedAlpha(0.01f));
    for (int row = first; row < end; ++row)
        inGraphics.drawRect(padding, (row + 1) * rowHeight - 1, innerWidth, 1);

    inGraphics.setFont(AFont::GetFont(mFontName, GetRowFontSize()));
    for (int row = first; row < end; ++row)
    {
        // Disabled rows are drawn at half strength, whatever colour their state gives them.
        const float alpha = IsRowEnabled(row) ? 1.0f : 0.5f;
        for (std::size_t k = 0; k < mColumns.size(); ++k)
        {
            const SColumnInfo& column = mColumns[k];
            // The first column uses the main text colour and the others the secondary one, but a
            // selected, hovered or highlighted row has one colour throughout.
            const juce::Colour colour = RowTextColour(row, k == 0 ? GetTextColour() : mSecondaryTextColour);
            inGraphics.setColour(colour.withMultipliedAlpha(alpha));
            inGraphics.drawText(ToJuceString(mRowModel.GetCellText(row, static_cast<int>(k))), column.mTextX,
                                row * rowHeight, column.mTextWidth, rowHeight,
                                juce::Justification(column.mJustification), false);
        }
    }
}

void ResultList::mouseMove(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseMove", [&] {
        if (getWidth() <= 0)
            return;
        const int row = std::max(0, GetRowAt(inEvent.y));
        // Repaints only when the pointer enters another row, not at each movement inside the same
        // one.
        if (row == mHoveredRow)
            return;
        mHoveredRow = row;
        repaint();
    });
}

void ResultList::mouseExit(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseExit", [this] {
        mHoveredRow = -1;
        repaint();
    });
    SmartComponent::mouseExit(inEvent);
}

void ResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] { HandleRelease(inEvent); });
}

void ResultList::HandleRelease(const juce::MouseEvent& inEvent)
{
    if (getWidth() <= 0)
        return;
    const int row = GetRowAt(inEvent.y);
    const auto now = mClock();
    // A release shortly after an accepted one only marks a double click; row, position and
    // modifiers stay those of the first. With a timeout of 400 ms, a first release at 0 starts the
    // timer, a second at 150 sets the mark, and at 400 timerCallback handles one double click
    // instead of two single ones.
    if (mLastClickTime && std::chrono::duration_cast<std::chrono::milliseconds>(now - *mLastClickTime).count() <
                              juce::MouseEvent::getDoubleClickTimeout())
    {
        if (row >= 0)
            mPendingDoubleClick = true;
        return;
    }
    if (!IsRow(row))
        return;
    // Nothing is selected yet. The timer runs for the same time as the double-click test above, so
    // the kind of click is settled when it fires. Modifiers are stored because the keys may be up
    // again by then.
    mLastClickTime = now;
    mPendingRightClick = inEvent.mods.isRightButtonDown();
    mClickModifiers = inEvent.mods;
    mClickedRow = row;
    mClickedX = inEvent.x;
    startTimer(juce::MouseEvent::getDoubleClickTimeout());
}

void ResultList::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] {
        // JUCE timers repeat until they are stopped, so this makes it fire once per click.
        stopTimer();
        const bool doubleClick = mPendingDoubleClick;
        // The double click is tested first, so it wins over a pending right click.
        const int kind = doubleClick ? kDoubleClick : mPendingRightClick ? kRightClick : kSingleClick;
        // Cleared also when a listener throws.
        struct SReset
        {
            ResultList& mList;
            ~SReset()
            {
                mList.mPendingDoubleClick = false;
                mList.mPendingRightClick = false;
                mList.mClickedRow = -1;
            }
        } reset{*this};
        // The signal follows the click handling, so its receivers find the selection already
        // updated and reported.
        ProcessClick(kind);
        if (doubleClick)
            Emit<void()>(WidgetNames::kListDoubleClickedSignal);
    });
}

void ResultList::SelectOnly(int inRow, bool inSingleClick)
{
    mSelectedRows = {inRow};
    mHighlightedRow = -1;
    repaint();
    // The listeners get a copy, because one of them may change mSelectedRows while the others are
    // still being told. The selection is reported first and the clicked row second.
    const std::vector<int> selection = mSelectedRows;
    NotifyListeners<IListener>([&](IListener& inListener) { inListener.OnResultListRefreshed(selection); });
    NotifyListeners<IListener>([&](IListener& inListener) { inListener.OnResultRowClicked(inRow, inSingleClick); });
}

void ResultList::ProcessClick(int inKind)
{
    const int row = mClickedRow;
    // The rows may have changed between the click and the timer, so the row is checked again.
    if (!IsRow(row))
        return;
    if (inKind == kDoubleClick)
    {
        SelectOnly(row, false);
        return;
    }
    // A right click ends here and leaves the selection as it is.
    if (inKind != kSingleClick)
        return;
    // The command key is Ctrl on Windows and Linux and Cmd on macOS. Shift needs a selected row as
    // its anchor; without one it acts like a plain click. Toggling and ranges report only the new
    // selection, while SelectOnly also reports the clicked row.
    if (mClickModifiers.isCommandDown())
        ToggleRowSelection(row);
    else if (mClickModifiers.isShiftDown() && !mSelectedRows.empty())
        SelectRangeTo(row);
    else
    {
        SelectOnly(row, true);
        return;
    }
    const std::vector<int> selection = mSelectedRows;
    NotifyListeners<IListener>([&](IListener& inListener) { inListener.OnResultListRefreshed(selection); });
}

bool ResultList::keyPressed(const juce::KeyPress& inKey)
{
    // Kept outside the lambda, whose return statements leave only the lambda itself. It tells JUCE
    // whether the key was handled or should go on to another component.
    bool used = false;
    widgetlog::Guarded(getName().toStdString(), "keyPressed", [&] {
        const int code = inKey.getKeyCode();
        if (code == juce::KeyPress::deleteKey)
        {
            used = true;
            const std::vector<int> selection = mSelectedRows;
            // The list removes nothing itself: the listeners get the selected rows, which may be
            // none, and the key counts as used either way.
            NotifyListeners<IListener>([&](IListener& inListener) { inListener.OnPlaylistEntriesCleared(selection); });
            return;
        }
        const bool down = code == juce::KeyPress::downKey;
        if ((!down && code != juce::KeyPress::upKey) || mSelectedRows.empty() || GetRowCount() == 0)
            return;
        used = true;
        const int count = GetRowCount();
        const int step = mSelectedRows.back() + (down ? 1 : -1);
        // Wraps round at both ends. With five rows, down from row 4 gives step 5 and target 0. Up
        // from row 0 gives step -1, and as the remainder keeps the sign in C++, the count is added
        // to reach 4.
        const int target = ((step % count) + count) % count;
        const bool wrapped = target != step;
        mSelectedRows = {target};
        const int rowHeight = GetRowHeight();
        if (mScrollView)
            AutoScrollToRow(target, 3 * rowHeight,
                            wrapped ? count * rowHeight : static_cast<int>(1.5f * static_cast<float>(rowHeight)));
        // Each key press restarts the delay. While an arrow key is held the selection moves at
        // once, but the listeners are told only when the keys have paused.
        stopTimer();
        mPendingRightClick = false;
        // The stored state of the last mouse click is cleared so that timerCallback treats the row
        // as a plain click. A command key left over from it would make ProcessClick toggle the row
        // off again.
        mClickModifiers = juce::ModifierKeys();
        mClickedRow = target;
        mClickedX = 0;
        startTimer(kKeyClickDelayMs);
        repaint();
    });
    return used;
}

// ---- footer --------------------------------------------------------------------------------

ResultListFooter::ResultListFooter(const std::string& inName, const SResultListInfos& inInfos)
    : SmartComponent(inName), mRuleColour(inInfos.barColour), mFontName(inInfos.fontName),
      mFontRatio(inInfos.textFontSize), mScrollbarWidth(inInfos.scrollbarWidth), mPaddingRatio(inInfos.paddingX)
{
    SetBackgroundColour(inInfos.bgColour);
    SetTextColour(inInfos.textHoverColour);
}

ResultListFooter* ResultListFooter::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                           DeclarativeUI::SShared& inShared)
{
    return new ResultListFooter(inTitle, LoadResultListStyle(inNode, inShared));
}

void ResultListFooter::UpdateAfterChildrenLoading()
{
    // Turns the font size from pixels into a share of the width, like the other two parts do.
    mFontRatio /= static_cast<float>(std::max(1, getWidth()));
    mInitialised = true;
}

void ResultListFooter::InitAfterAllGUILoaded(SmartComponent*)
{
    mReferenceWidth = static_cast<float>(getWidth());
}

void ResultListFooter::Draw(juce::Graphics& inGraphics)
{
    if (!mInitialised || getWidth() <= 0)
        return;
    const int width = getWidth();
    const int height = getHeight();
    // Leaves out the scroll bar's room in the same way as the header, so the line ends level with
    // the header's bar.
    const int available = width - ScrollbarAllowance(width, mReferenceWidth, mScrollbarWidth);
    const int padding = static_cast<int>(mPaddingRatio * static_cast<float>(available));
    inGraphics.fillAll(GetBackgroundColour());
    inGraphics.setColour(mRuleColour);
    inGraphics.drawHorizontalLine(height / 7, static_cast<float>(padding), static_cast<float>(available - padding));
    inGraphics.setFont(AFont::GetFont(mFontName, static_cast<float>(width) * mFontRatio));
    inGraphics.setColour(GetTextColour());
    // The text is centred in the available width without regard to the padding, which applies to
    // the line only.
    inGraphics.drawText(ToJuceString(GetText()), 0, 0, available, height, juce::Justification::centred, false);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
