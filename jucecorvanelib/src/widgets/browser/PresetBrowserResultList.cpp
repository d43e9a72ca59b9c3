/*
 * Shows the browser's results as rows with icons, lets a playlist be reordered by dragging, and
 * runs the header above them. The list holds a pointer to the caller's preset entries and its own
 * display records, matched by index; SetRows installs both, and drawing, clicks and drags then
 * work on the records. A press becomes either a click, which ProcessClick sorts by its x position,
 * or a drag, which goes from StartDrag through itemDragMove to itemDropped, sharing mDraggedRows
 * and mSavedRow. Changes reach the owner through listener calls. The header switches between a
 * filter view and a playlist view by setting flags that ShowButtons copies to the child buttons.
 */
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

// This signal carries the number of dragged rows. The one below is sent for a single row only and
// carries 1 for a multi, 0 otherwise.
constexpr const char* kStartDraggingPresetListSignal = "StartDraggingPresetList";
constexpr const char* kStartDraggingPresetSignal = "StartDraggingPreset";
// With this id the header's second column gains "Instrument" and rows flagged as multi get their
// double ring.
constexpr int kMultiInstrumentId = 1;

// The first item doubles as the initial title. Without items the title keeps its default, since
// front() on an empty vector is undefined.
SColumnInfo Column(float inWidthRatio, float inTextInsetRatio, std::vector<std::string> inItems = {})
{
    SColumnInfo column;
    column.mWidthRatio = inWidthRatio;
    column.mTextInsetRatio = inTextInsetRatio;
    column.mItems = std::move(inItems);
    if (!column.mItems.empty())
        column.mTitle = column.mItems.front();
    return column;
}

// What the header's second column can show for this product.
std::vector<std::string> SecondColumnItems()
{
    // Items are addressed by position, so the order matters: each shorter list is the start of the
    // longer ones, and item 1 is "Designer" for every product.
    switch (PresetUtils::GetCurrentInstrumentId())
    {
    case kMultiInstrumentId:
        return {"Type", "Designer", "Bank", "Instrument"};
    case 29:
    case 30:
    case 33:
        return {"Type", "Designer"};
    default:
        return {"Type", "Designer", "Bank"};
    }
}

// One icon glyph placed in a box, whole even where it is wider than the box (drawText would drop it).
void DrawGlyph(juce::Graphics& ioGraphics, const char* inGlyph, const juce::Font& inFont, juce::Rectangle<int> inBox,
               juce::Justification inJustification)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText(inFont, ToJuceString(inGlyph), 0.0f, 0.0f);
    // The glyphs are laid out at the origin and only then moved into the box.
    glyphs.justifyGlyphs(0, glyphs.getNumGlyphs(), static_cast<float>(inBox.getX()), static_cast<float>(inBox.getY()),
                         static_cast<float>(inBox.getWidth()), static_cast<float>(inBox.getHeight()), inJustification);
    glyphs.draw(ioGraphics);
}

} // namespace

// Builds the style shared by the list and its header from named constants of the GUI description,
// so both Create functions give matching colours, font and sizes.
SResultListInfos LoadBrowserResultListStyle(const DeclarativeUI::SShared& inShared)
{
    const auto colour = [&](const char* inName) {
        return AColour::ParseColour(UIBuilderUtils::GetConstStringAlias(inShared, inName));
    };
    const auto size = [&](const char* inName) { return UIBuilderUtils::GetConstFloatAlias(inShared, inName); };
    // Read in the record's field order, so the first missing constant is reported.
    const juce::Colour background = colour("BROWSER_RL_BG_COLOR");
    const juce::Colour title = colour("BROWSER_GLOB_COLOR_1");
    const juce::Colour bar = colour("BROWSER_INFO_BG_COLOR");
    const std::string font = UIBuilderUtils::GetConstStringAlias(inShared, "BROWSER_FONT");
    const float titleSize = size("BROWSER_FONTSIZE_TITLE_2");
    const float rowSize = size("BROWSER_FONTSIZE_TEXT");
    const float scrollbarWidth = size("BROWSER_SCROLLBAR_WIDTH");
    const float rowHeight = size("BROWSER_LINE_HEIGHT");
    const juce::Colour bgHover = colour("BROWSER_SPEC_COLOR_4");
    const juce::Colour bgActive = colour("BROWSER_SPEC_COLOR_3");
    const juce::Colour textHover = colour("BROWSER_SPEC_COLOR_2");
    const juce::Colour textActive = colour("BROWSER_SPEC_COLOR_1");
    const juce::Colour secondary = colour("BROWSER_GREY_TEXT_COLOR");
    // The arguments come from locals because C++ does not fix the order in which arguments are
    // evaluated. The title colour and the title size each fill two neighbouring fields.
    return SResultListInfos(background, title, title, bar, font, titleSize, titleSize, rowSize, scrollbarWidth,
                            rowHeight, 0.05f, bgHover, bgActive, textHover, textActive, secondary);
}

// ---- list ----------------------------------------------------------------------------------

PresetBrowserResultList::PresetBrowserResultList(const std::string& inName, const SResultListInfos& inInfos)
    : ResultList(inName, inInfos, *this)
{
    RegisterSignal<void(int)>(kStartDraggingPresetSignal);
    RegisterSignal<void(int)>(kStartDraggingPresetListSignal);
    // The columns take 0.5 + 0.38 = 0.88 of the width. The favourite, multi and delete marks are
    // placed from the right edge by Draw, independently of these ratios.
    mColumns = {Column(0.5f, 0.02f), Column(0.38f, 0.02f)};
}

PresetBrowserResultList::~PresetBrowserResultList() = default;

// The XML node is not read: the title and the shared constants are enough.
PresetBrowserResultList* PresetBrowserResultList::Create(rapidxml::xml_node<char>*, const std::string& inTitle,
                                                         DeclarativeUI::SShared& inShared)
{
    return new PresetBrowserResultList(inTitle, LoadBrowserResultListStyle(inShared));
}

// Keeps the address of inRows, not a copy, so that vector must outlive its use here. The display
// records are copies: after the vector changes, SetRows has to be called again to bring them in
// line. This overload shows the type as second text and marks no row as multi.
void PresetBrowserResultList::SetRows(const std::vector<SPresetEntry>& inRows)
{
    mEntries = &inRows;
    mRows.resize(inRows.size());
    for (std::size_t k = 0; k < inRows.size(); ++k)
    {
        const SPresetEntry& entry = inRows[k];
        SBrowserRow& row = mRows[k];
        row.mName = entry.mId.mName;
        row.mSecondText = entry.mId.mType;
        row.mIsMulti = false;
        row.mIsFavourite = entry.mId.mFavorite;
        row.mIsFeatured = entry.mFeatured;
        row.mIsEnabled = true;
    }
    Refresh();
}

// For callers that prepare the records themselves, one per entry in the same order, since one row
// index serves both vectors. The swap avoids a copy and hands the previous records back in
// ioDisplayRows.
void PresetBrowserResultList::SetRows(const std::vector<SPresetEntry>& inRows, std::vector<SBrowserRow>& ioDisplayRows)
{
    mEntries = &inRows;
    mRows.swap(ioDisplayRows);
    Refresh();
}

const std::vector<SPresetEntry>& PresetBrowserResultList::GetRows() const
{
    // Stands in until the first SetRows; being static, it lets the method return a reference in
    // that case too.
    static const std::vector<SPresetEntry> kNoRows;
    return mEntries ? *mEntries : kNoRows;
}

// Null for an index outside the rows. The pointer goes into mRows, so it must not be kept across a
// listener call that may lead to SetRows.
SBrowserRow* PresetBrowserResultList::Row(int inRow)
{
    return IsRow(inRow) ? &mRows[static_cast<std::size_t>(inRow)] : nullptr;
}

// An index outside the rows counts as disabled; the range test comes first so that mRows is not
// read there.
bool PresetBrowserResultList::IsRowEnabled(int inRow) const
{
    return IsRow(inRow) && mRows[static_cast<std::size_t>(inRow)].mIsEnabled;
}

// Left edge of the favourite icon, used for both drawing and hit testing so the two agree. Width
// 400, padding 10 and row height 20 give 400 - 10 - 19.4 = 370.6, cut to 370.
int PresetBrowserResultList::GetFavouriteX() const
{
    return static_cast<int>(static_cast<double>(getWidth()) - GetPadding() - 0.97 * GetRowHeight());
}

void PresetBrowserResultList::Draw(juce::Graphics& inGraphics)
{
    if (!mInitialised || getWidth() <= 0)
        return;
    // The base class paints first, so the marks below land on top of its rows.
    ResultList::Draw(inGraphics);
    const int width = getWidth();
    const int rowHeight = GetRowHeight();
    const int padding = GetPadding();
    const float fontSize = GetRowFontSize();
    const int favouriteX = GetFavouriteX();
    // Only visible rows are drawn, end excluded. Positions are counted from the top of the whole
    // list (row * rowHeight), so no scroll offset is added.
    const int first = GetFirstVisibleRow();
    const int end = GetEndVisibleRow();
    const bool multiProduct = PresetUtils::GetCurrentInstrumentId() == kMultiInstrumentId;
    const juce::Font badgeFont = AFont::GetFont(kIconFont, 1.5f * fontSize);
    const juce::Font favouriteFont = AFont::GetFont(kIconFont, 2.0f * fontSize);
    for (int row = first; row < end; ++row)
    {
        const SBrowserRow& record = mRows[static_cast<std::size_t>(row)];
        const int top = row * rowHeight;
        const juce::Colour colour = RowTextColour(row, GetTextColour());
        // This colour serves the rings, the featured glyph and a set favourite. The hover marks
        // further down change it, which is why it is set again for each row.
        inGraphics.setColour(colour);
        if (multiProduct && !record.mName.empty() && record.mIsMulti)
        {
            // Two overlapping rings mark a multi. With width 400, padding 10 and row height 30 the
            // diameter is 10, x is 348 and y is top + 5; the second ring sits 6 pixels further
            // left.
            const float diameter = static_cast<float>(rowHeight) / 3.0f;
            const int x = static_cast<int>(width - padding - 1.37 * rowHeight);
            const int y = top + (rowHeight / 2 - rowHeight / 3);
            inGraphics.drawEllipse(static_cast<float>(x), static_cast<float>(y), diameter, diameter, 1.0f);
            inGraphics.drawEllipse(static_cast<float>(x - static_cast<int>(0.65 * rowHeight / 3)),
                                   static_cast<float>(y), diameter, diameter, 1.0f);
        }
        if (record.mIsFeatured)
            DrawGlyph(inGraphics, kFeaturedGlyph, badgeFont, {width / 2 - rowHeight, top, rowHeight, rowHeight},
                      juce::Justification::centredLeft);
        // The box is one row height wide, the same width ProcessClick accepts for a toggle.
        const juce::Rectangle<int> favourite(favouriteX, top, rowHeight, rowHeight);
        if (record.mIsFavourite)
            DrawGlyph(inGraphics, kFavouriteGlyph, favouriteFont, favourite, juce::Justification::centredLeft);
        else if (row == mHoveredRow)
        {
            // A row that is no favourite shows a faint glyph only under the pointer, to tell where
            // a click would set it.
            inGraphics.setColour(mTextHoverColour.withAlpha(0.2f));
            DrawGlyph(inGraphics, kNotFavouriteGlyph, favouriteFont, favourite, juce::Justification::centredLeft);
        }
        if (mPlaylistMode && row == mHoveredRow && !record.mName.empty())
        {
            // The X fills the last row height of the width, the strip that ProcessClick treats as
            // delete. Empty places get none.
            inGraphics.setFont(AFont::GetFont(mFontName, 0.9f * fontSize));
            inGraphics.setColour(GetTextColour());
            inGraphics.drawText("X", width - rowHeight, top, rowHeight, rowHeight, juce::Justification::centred,
                                false);
        }
    }
    if (!mPlaylistMode)
        return;
    // Place numbers count from 1 and are drawn in a pass of their own, so font and colour are set
    // once. Empty places are numbered too.
    inGraphics.setFont(AFont::GetFont(mFontName, 0.6f * fontSize));
    inGraphics.setColour(GetTextColour());
    for (int row = first; row < end; ++row)
        inGraphics.drawText(juce::String(row + 1), rowHeight / 4, row * rowHeight, rowHeight / 2, rowHeight,
                            juce::Justification::centredRight, false);
}

// Splits a click by its x position: delete strip, favourite icon, then the base class for the
// rest. A click outside the rows does nothing.
void PresetBrowserResultList::ProcessClick(int inKind)
{
    SBrowserRow* row = Row(mClickedRow);
    if (!row)
        return;
    const int clicked = mClickedRow;
    const int rowHeight = GetRowHeight();
    const int favouriteX = GetFavouriteX();
    // Tested before the favourite because the two areas can overlap. With width 400, padding 10
    // and row height 20 the favourite spans 370 to 390 and delete starts beyond 380, so in a
    // playlist x = 385 deletes.
    if (mPlaylistMode && mClickedX > getWidth() - rowHeight)
    {
        // The record is emptied before the listeners are told, so they find the row already blank;
        // they receive only its index.
        row->Clear();
        NotifyListeners<ResultList::IListener>(
            [&](ResultList::IListener& inListener) { inListener.OnPlaylistEntriesCleared({clicked}); });
        repaint();
        return;
    }
    if (mClickedX > favouriteX && mClickedX < favouriteX + rowHeight)
    {
        row->mIsFavourite = !row->mIsFavourite;
        // Listeners get a copy holding the new state: one that replaces the rows would leave a
        // reference into mRows dangling.
        const SBrowserRow toggled = *row;
        NotifyListeners<IListener>([&](IListener& inListener) { inListener.OnFavoriteToggled(clicked, toggled); });
        return;
    }
    ResultList::ProcessClick(inKind);
}

// StartDrag sets mDragging and this clears it, so one press ends as a drag or as a click, not
// both.
void PresetBrowserResultList::mouseUp(const juce::MouseEvent& inEvent)
{
    if (!mDragging)
    {
        ResultList::mouseUp(inEvent);
        return;
    }
    // The release that ends a drag is no click.
    mDragging = false;
}

void PresetBrowserResultList::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        // While a drag runs, later moves only watch for the pointer leaving the list. A single
        // dragged row that shows a preview then gets its own content back; a nameless mSavedRow
        // means no preview was made.
        if (mDragging)
        {
            if (mDraggedRows.size() == 1 && !getLocalBounds().contains(inEvent.getPosition()) &&
                !mSavedRow.mName.empty())
                RestoreDraggedRow();
            return;
        }
        // A drag needs a laid-out list, enough movement to tell it from a click, a drag container
        // among the parents and a press that began on a row.
        if (getWidth() <= 0 || inEvent.getDistanceFromDragStart() < kDragThreshold ||
            !juce::DragAndDropContainer::findParentDragContainerFor(this) ||
            !IsRow(GetRowAt(inEvent.getMouseDownY())))
            return;
        StartDrag(inEvent);
    });
}

// mSavedRow is kept, not cleared, so the preview can resume with the right preset when the pointer
// comes back.
void PresetBrowserResultList::RestoreDraggedRow()
{
    if (SBrowserRow* row = Row(mDraggedRows.front()))
        *row = mSavedRow;
    repaint();
}

void PresetBrowserResultList::StartDrag(const juce::MouseEvent& inEvent)
{
    // The row pressed: by the time the drag starts the pointer may have left it.
    const int row = GetRowAt(inEvent.getMouseDownY());
    // Set before any early return: even if nothing can be dragged, this press starts no second
    // attempt and its release is no click.
    mDragging = true;
    // The selection is changed only to work out which rows this press would take, and put back
    // once the image is made. With rows 2 and 5 selected, a plain drag from 5 takes both, while
    // one from 7 takes 7 alone.
    const std::vector<int> selection = mSelectedRows;
    if (inEvent.mods.isCommandDown())
        ToggleRowSelection(row);
    else if (inEvent.mods.isShiftDown() && !mSelectedRows.empty())
        SelectRangeTo(row);
    else if (!IsRowSelected(row))
        mSelectedRows = {row};
    mDraggedRows = mSelectedRows;
    // Ascending order makes front() the topmost row and gives the image its bands from top to
    // bottom.
    std::sort(mDraggedRows.begin(), mDraggedRows.end());
    const juce::Image image = CreateDragImage();
    mSelectedRows = selection;
    repaint();

    // The drag stops here if a modifier key left no row selected or if the topmost dragged row is
    // an empty place.
    const SBrowserRow* first = mDraggedRows.empty() ? nullptr : Row(mDraggedRows.front());
    if (!first || first->mName.empty())
        return;
    // An empty saved row means that no preview has been shown yet. A record left from an earlier
    // drag would otherwise be dropped in place of the new one.
    mSavedRow.Clear();
    const int rowHeight = GetRowHeight();
    const int count = static_cast<int>(mDraggedRows.size());
    const int pointed = juce::jlimit(0, GetRowCount(), row);
    const auto found = std::find(mDraggedRows.begin(), mDraggedRows.end(), pointed);
    // One-based band of the pressed row in the image, or the last band if that row is not among
    // the dragged ones, as when the command key deselected it.
    const int band = found != mDraggedRows.end() ? static_cast<int>(found - mDraggedRows.begin()) + 1 : count;
    // Puts the pointer in the middle of its band. With row height 20 and rows 3, 5 and 8 dragged
    // from row 5, band is 2 and the y offset is 10 - 40 = -30, the centre of the band from 20 to
    // 40.
    const juce::Point<int> offset(-inEvent.x, rowHeight / 2 - band * rowHeight);
    if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this))
        container->startDragging(juce::var(kDragDescription), this, juce::ScaledImage(image), false, &offset);
    Emit<void(int)>(kStartDraggingPresetListSignal, count);
    if (count == 1)
        if (const SBrowserRow* dragged = Row(mDraggedRows.front()))
            Emit<void(int)>(kStartDraggingPresetSignal, dragged->mIsMulti ? 1 : 0);
}

// Draws mDraggedRows, which must therefore be set first, as one translucent band per row with name
// and second text. Width 400, row height 20 and three rows give a margin of 20 and an image of 360
// by 60.
juce::Image PresetBrowserResultList::CreateDragImage() const
{
    const int width = getWidth();
    const int rowHeight = GetRowHeight();
    const int margin = width / 20;
    const int count = static_cast<int>(mDraggedRows.size());
    // The minimum of 1 keeps the image valid when the list is narrow or no row is dragged.
    juce::Image image(juce::Image::ARGB, std::max(1, width - 2 * margin), std::max(1, count * rowHeight), true);
    juce::Graphics graphics(image);
    graphics.setColour(mBgActiveColour.withMultipliedAlpha(0.5f));
    graphics.fillAll();
    graphics.setColour(mBarColour);
    graphics.drawVerticalLine((width - 2 * margin) / 2, 0.0f, static_cast<float>(count * rowHeight));
    graphics.setFont(AFont::GetFont(mFontName, GetRowFontSize()));
    graphics.setColour(mTextActiveColour.withMultipliedAlpha(0.6f));
    int band = 0;
    for (int dragged : mDraggedRows)
    {
        if (!IsRow(dragged))
            continue;
        const SBrowserRow& row = mRows[static_cast<std::size_t>(dragged)];
        graphics.drawText(ToJuceString(row.mName), margin + 10, band * rowHeight, width / 2 - margin, rowHeight,
                          juce::Justification::centredLeft, true);
        graphics.drawText(ToJuceString(row.mSecondText), width / 2 + margin, band * rowHeight, width / 2 - margin,
                          rowHeight, juce::Justification::centredLeft, true);
        ++band;
    }
    return image;
}

// The list takes only its own drags, in playlist mode and of one row: dropping here means
// reordering. The move and drop handlers repeat this test, which also ensures that
// mDraggedRows.front() exists.
bool PresetBrowserResultList::isInterestedInDragSource(const SourceDetails& inDetails)
{
    return inDetails.description.toString() == kDragDescription && inDetails.sourceComponent.get() == this &&
           mPlaylistMode && mDraggedRows.size() == 1;
}

// Positions above or below the rows go to the first or last one. With row height 20 and 10 rows, y
// = -5 gives 0, y = 75 gives 3 and y = 450 gives 9. An empty list gives 0, so a caller still has
// to check the row.
int PresetBrowserResultList::DropRowAt(const SourceDetails& inDetails) const
{
    const int y = std::max(0, inDetails.localPosition.y);
    return juce::jlimit(0, std::max(0, GetRowCount() - 1), y / GetRowHeight());
}

// Previews the swap in the display records alone, without telling listeners. Dragging A from row 2
// over B in row 5 makes row 2 show B; back over row 2 it shows A again.
void PresetBrowserResultList::itemDragMove(const SourceDetails& inDetails)
{
    widgetlog::Guarded(getName().toStdString(), "itemDragMove", [&] {
        if (!isInterestedInDragSource(inDetails))
            return;
        const int source = mDraggedRows.front();
        SBrowserRow* dragged = Row(source);
        if (!dragged)
            return;
        // Saved once per drag, before the first preview overwrites the record. StartDrag refuses
        // nameless rows, so the name is filled from here on.
        if (mSavedRow.mName.empty())
            mSavedRow = *dragged;
        mHoveredRow = DropRowAt(inDetails);
        const int rowHeight = GetRowHeight();
        AutoScrollToRow(mHoveredRow, 2 * rowHeight, rowHeight / 2);
        // Over its own place the row shows itself, not its preview.
        const SBrowserRow& hovered = mHoveredRow == source ? mSavedRow : mRows[static_cast<std::size_t>(mHoveredRow)];
        // An empty place is previewed as a default record, so flags left in a nameless row do not
        // show.
        const SBrowserRow preview = hovered.mName.empty() ? SBrowserRow() : hovered;
        *dragged = preview;
        repaint();
    });
}

// Places the dragged preset and tells the listeners. Dropping A from row 2 on B in row 5 swaps
// them and reports one move; if row 5 is empty, row 2 becomes empty and a clear of row 2 is
// reported after the move.
void PresetBrowserResultList::itemDropped(const SourceDetails& inDetails)
{
    widgetlog::Guarded(getName().toStdString(), "itemDropped", [&] {
        if (!isInterestedInDragSource(inDetails))
            return;
        const int source = mDraggedRows.front();
        const int target = DropRowAt(inDetails);
        SBrowserRow* sourceRow = Row(source);
        SBrowserRow* targetRow = Row(target);
        if (!sourceRow || !targetRow)
            return;
        // The source place may show a preview: the dragged preset is the saved row.
        const SBrowserRow moved = mSavedRow.mName.empty() ? *sourceRow : mSavedRow;
        // Dropped on its own place: the preview is undone and no listener is told, as the playlist
        // has not changed.
        if (target == source)
        {
            *sourceRow = moved;
            mSavedRow.Clear();
            repaint();
            return;
        }
        // Copied before the overwrite: it decides between swap and move, and in a swap becomes the
        // source's new content.
        const SBrowserRow oldTarget = *targetRow;
        *targetRow = moved;
        widgetlog::LogAt("preset", kLogNotice, __FILE__, __LINE__, "itemDropped", "Add row ", moved.mName, " on idx ",
                         target);
        const bool swapped = !oldTarget.mName.empty();
        NotifyListeners<ResultList::IListener>([&](ResultList::IListener& inListener) {
            inListener.OnPlaylistEntryMoved(target, source, swapped);
        });
        // Looked up again because a listener may have replaced the rows, which would leave
        // sourceRow pointing into old storage.
        if (SBrowserRow* back = Row(source))
        {
            if (swapped)
                *back = oldTarget;
            else
                back->Clear();
        }
        // The clear follows the move, so a listener handling the move can still read the source
        // entry from its own data.
        if (!swapped)
            NotifyListeners<ResultList::IListener>(
                [&](ResultList::IListener& inListener) { inListener.OnPlaylistEntriesCleared({source}); });
        repaint();
    });
}

// ---- header --------------------------------------------------------------------------------

PresetBrowserResultListHeader::PresetBrowserResultListHeader(const std::string& inName,
                                                             const SResultListInfos& inInfos)
    : ResultListHeader(inName, inInfos)
{
    mColumnTitleColour = inInfos.secondaryTextColour;
    // Each first item is the initial title, "Featured" and "Type", matching item 0 that
    // ResetSortDisplay returns to in the first column.
    mColumns = {Column(0.5f, 0.06f, {"Featured", "Name"}), Column(0.5f, 0.06f, SecondColumnItems())};
}

PresetBrowserResultListHeader::~PresetBrowserResultListHeader() = default;

PresetBrowserResultListHeader* PresetBrowserResultListHeader::Create(rapidxml::xml_node<char>*,
                                                                     const std::string& inTitle,
                                                                     DeclarativeUI::SShared& inShared)
{
    return new PresetBrowserResultListHeader(inTitle, LoadBrowserResultListStyle(inShared));
}

// The child's name is the header's own name plus the suffix, so renaming the header in the GUI
// description means renaming its buttons. A missing child or one of another type throws; a found
// one is listened to, which brings its clicks to onSmartComponentClicked.
Button* PresetBrowserResultListHeader::RequiredButton(const std::string& inSuffix)
{
    auto* button = dynamic_cast<Button*>(FindChild(getName().toStdString() + inSuffix, false));
    if (!button)
        throw CException("PRL component is missing : PRL Header" + inSuffix, "UpdateAfterChildrenLoading", __LINE__);
    ListenTo(button);
    return button;
}

void PresetBrowserResultListHeader::UpdateAfterChildrenLoading()
{
    ResultListHeader::UpdateAfterChildrenLoading();
    mFavouritesButton = RequiredButton(" Fav Button");
    mFoldButton = RequiredButton(" Fold Button");
    // Applies whatever was set while the buttons were still unknown.
    ShowButtons();
}

// The pop-up is not a child of the header, so it is searched from the root once the whole GUI
// exists. A null root throws just like a missing pop-up.
void PresetBrowserResultListHeader::InitAfterAllGUILoaded(SmartComponent* inRoot)
{
    ResultListHeader::InitAfterAllGUILoaded(inRoot);
    mMessagePopup = inRoot ? dynamic_cast<MessagePopup*>(inRoot->FindChild(MessagePopup::kComponentName, true))
                           : nullptr;
    if (!mMessagePopup)
        throw std::runtime_error(std::string("Mandatory component ") + MessagePopup::kComponentName + " not found");
}

// The one place where the visibility flags reach the buttons. Setters change a flag and call this;
// the null checks let them do so before the children are loaded.
void PresetBrowserResultListHeader::ShowButtons()
{
    for (const SColumnInfo& column : mColumns)
        if (column.mSortButton)
            column.mSortButton->setVisible(mColumnsShown);
    if (mFavouritesButton)
    {
        mFavouritesButton->setVisible(mFavouritesButtonShown);
        mFavouritesButton->SetToggleState(mFavouritesOn);
    }
    if (mFoldButton)
        mFoldButton->setVisible(mFoldButtonShown);
    repaint();
}

// Also forgets the playlist, leaving no name and index -1. The second title stays blank until
// SetResultCount fills it, so the count must come after this call.
void PresetBrowserResultListHeader::ShowFilterView()
{
    mPlaylistMode = false;
    mPlaylist = SPlaylistEntry{std::string(), -1};
    mTitle = kResultsTitle;
    mSecondTitle.clear();
    mColumnsShown = true;
    mFavouritesButtonShown = true;
    mFoldButtonShown = false;
    ShowButtons();
}

// Switching off ignores inPlaylist. Switching on leaves the fold button as it was, so its
// visibility is set separately with SetFoldButtonShown.
void PresetBrowserResultListHeader::SetPlaylistMode(bool inOn, const SPlaylistEntry& inPlaylist)
{
    if (!inOn)
    {
        ShowFilterView();
        return;
    }
    mPlaylistMode = true;
    mPlaylist = inPlaylist;
    mTitle = kPlaylistTitle;
    mSecondTitle = inPlaylist.mName;
    mColumnsShown = false;
    mFavouritesButtonShown = false;
    ShowButtons();
}

// Ignored in the filter view, where the second title holds the result count.
void PresetBrowserResultListHeader::SetPlaylistText(const std::string& inText)
{
    if (!mPlaylistMode)
        return;
    mSecondTitle = inText;
    repaint();
}

// The counterpart of SetPlaylistText: ignored for a playlist, whose name stands there. It reads "0
// preset", "1 preset", "2 presets".
void PresetBrowserResultListHeader::SetResultCount(int inCount)
{
    if (mPlaylistMode)
        return;
    mSecondTitle = std::to_string(inCount) + " preset" + (inCount > 1 ? "s" : "");
    repaint();
}

// Lasts until the next ShowFilterView, which hides the button again.
void PresetBrowserResultListHeader::SetFoldButtonShown(bool inShown)
{
    mFoldButtonShown = inShown;
    ShowButtons();
}

void PresetBrowserResultListHeader::SetFavoritesButtonVisible(bool inShown)
{
    mFavouritesButtonShown = inShown;
    ShowButtons();
}

void PresetBrowserResultListHeader::ResetSortDisplay()
{
    SetColumnItem(0, 0);
    if (!mColumns.empty())
    {
        SColumnInfo& first = mColumns.front();
        // Flag, toggle state and glyph together express ascending order; changing one alone would
        // make the arrow disagree with the sort.
        first.mSortFlag = true;
        if (first.mSortButton)
        {
            first.mSortButton->SetToggleState(false);
            first.mSortButton->SetIconText(kAscendingGlyph);
        }
    }
    SetSortColumn(0);
    repaint();
}

// Takes over a choice made elsewhere. Unlike a click on the button, it does not itself call
// SetFavoritesFirst on the listeners.
void PresetBrowserResultListHeader::SetFavouritesOn(bool inOn)
{
    mFavouritesOn = inOn;
    ShowButtons();
}

void PresetBrowserResultListHeader::onSmartComponentClicked(SmartComponent* inComponent,
                                                            const juce::MouseEvent& inEvent)
{
    if (mFavouritesButton && inComponent == mFavouritesButton)
    {
        widgetlog::Guarded(getName().toStdString(), "onSmartComponentClicked", [this] {
            // Here the button leads and the header follows: without this copy the next ShowButtons
            // would set the button back to the old state.
            mFavouritesOn = mFavouritesButton->GetToggleState();
            // A local copy gives all listeners the same value even if one of them changes the
            // member.
            const bool on = mFavouritesOn;
            NotifyListeners<IListener>([on](IListener& inListener) { inListener.SetFavoritesFirst(on); });
            repaint();
        });
        return;
    }
    if (mFoldButton && inComponent == mFoldButton)
    {
        widgetlog::GuardedShown(mMessagePopup, getName().toStdString(), "onSmartComponentClicked",
                                [this] { AskToCompact(); });
        return;
    }
    // Anything but the two extra buttons, such as the sort buttons, is left to the base class.
    ResultListHeader::onSmartComponentClicked(inComponent, inEvent);
}

// Asks before compacting and changes nothing itself: the work is done by the listeners'
// CompactPlaylist, and only after Ok.
void PresetBrowserResultListHeader::AskToCompact()
{
    if (!mMessagePopup)
        return;
    // Clears what an earlier use of the pop-up may have left before the new texts and buttons are
    // set.
    mMessagePopup->Reset();
    mMessagePopup->SetTitle("Concatenate playlist items");
    mMessagePopup->SetMessage("Any empty slot in the playlist will be removed so all items are bound from the start of "
                              "the list.\nThis will affect related MSB/Program Change events.\n\nWARNING : This action "
                              "cannot be undone.");
    // The pop-up outlives neither the GUI nor this header: the answer checks that the header is still there.
    juce::Component::SafePointer<PresetBrowserResultListHeader> self(this);
    mMessagePopup->SetButton(
        0, "Ok",
        [self] {
            if (self)
                self->NotifyListeners<IListener>([](IListener& inListener) { inListener.CompactPlaylist(); });
            return true;
        },
        true);
    mMessagePopup->SetButton(1, "Cancel", [] { return true; }, true);
    // Opened last, when both texts and both answers are in place.
    mMessagePopup->OpenComponent("");
}

} // namespace JuceCorvaneLib
} // namespace Corvane
