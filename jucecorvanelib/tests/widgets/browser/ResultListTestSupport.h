/*
 * Supplies what a test needs to build the browser's result table and observe it: XML fragments
 * that fit together, named constants, a listener that turns calls into text, and rows for the
 * index. PrepareBrowserBuild has to run before a build, and SetConstants has to fill the builder's
 * shared state before elements that refer to those names are created. The fragments are plain
 * strings to be joined into one description. Sizes and colours are fixed values repeated between
 * the constants and the XML, so a change in one place has to be carried to the other.
 */
#pragma once

// The browser's result table as the tests build it: the description constants (each colour
// saturated and told apart), the header, list and pop-up elements, a listener recording every
// call, and an index of 40 presets "P00" to "P39" (P01 a favourite, P02 featured).
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace test {

// The header and list elements below write 300 out as a literal, so they must change together with
// this constant.
inline constexpr int kWidth = 300;
inline constexpr int kRowHeight = 20;
// Five rows of 20 give a visible height of 100, the height the list element also states. The 40
// seeded rows would need 800, so the table has to scroll.
inline constexpr int kVisibleRows = 5;
// These five colours repeat values from SetConstants: BROWSER_RL_BG_COLOR, BROWSER_GLOB_COLOR_1,
// BROWSER_SPEC_COLOR_4, BROWSER_SPEC_COLOR_3 and BROWSER_GREY_TEXT_COLOR, in this order. A pixel
// check compares like with like only while both sides agree.
inline const juce::Colour kBackground(0xFF000000);
inline const juce::Colour kPrimary(0xFFFFFFFF);
inline const juce::Colour kHoverBackground(0xFF0000FF);
inline const juce::Colour kActiveBackground(0xFFFF0000);
inline const juce::Colour kSecondary(0xFF00FF00);

// Where a drag of rows can start.
struct DragContainer : juce::Component, juce::DragAndDropContainer
{
};

// A fresh framework with the icon font and the rows of the general widgets, the dialogs and the
// browser's widgets, before a description is built.
inline void PrepareBrowserBuild()
{
    // The reset comes first, so that the font path and the registrations that follow are made in
    // the fresh state.
    testsupport::gui::ResetFrameworkState();
    Resources::getInstance()->AddNewResourcesPath(TOLVA_ICON_FONT_RESOURCES);
    RegisterGeneralWidgets();
    RegisterDialogs();
    RegisterPresetBrowserWidgets();
}

// Rows 3 and 5 become "[3,5]", and an empty list becomes "[]", so a call with no rows can still be
// told from no call.
inline std::string Text(const std::vector<int>& inRows)
{
    std::string text;
    for (int row : inRows)
        text += (text.empty() ? "" : ",") + std::to_string(row);
    return "[" + text + "]";
}

// Every call of the list's and header's listener interfaces, in order.
class RecordingListener : public PresetBrowserResultList::IListener, public PresetBrowserResultListHeader::IListener
{
public:
    void OnResultRowClicked(int inRow, bool inSingleClick) override
    {
        mEvents.push_back("clicked " + std::to_string(inRow) + (inSingleClick ? " single" : " double"));
    }
    void OnPlaylistEntriesCleared(const std::vector<int>& inRows) override
    {
        mEvents.push_back("cleared " + Text(inRows));
    }
    void OnPlaylistEntryMoved(int inTargetRow, int inSourceRow, bool inSwapped) override
    {
        // Written as source then target, the reverse of the parameter order: a call with target 7,
        // source 2 and swapped set gives "moved 2->7 swapped".
        mEvents.push_back("moved " + std::to_string(inSourceRow) + "->" + std::to_string(inTargetRow) +
                          (inSwapped ? " swapped" : ""));
    }
    void OnResultListRefreshed(const std::vector<int>& inRows) override { mEvents.push_back("refreshed " + Text(inRows)); }
    void OnFavoriteToggled(int inRow, const SBrowserRow& inRowData) override
    {
        // On or off is read from the row data passed with the call, so it shows the state the list
        // reports to its listener.
        mEvents.push_back("favourite " + std::to_string(inRow) + (inRowData.mIsFavourite ? " on" : " off"));
    }
    void OnColumnItemChanged(int inColumn, int inItem) override
    {
        mEvents.push_back("item " + std::to_string(inColumn) + "=" + std::to_string(inItem));
    }
    void OnSortOrderChanged(int inColumn, int inItem, bool inAscending) override
    {
        // Column, item and direction: column 1, item 0, ascending gives "sort 1/0 up".
        mEvents.push_back("sort " + std::to_string(inColumn) + "/" + std::to_string(inItem) +
                          (inAscending ? " up" : " down"));
    }
    void SetFavoritesFirst(bool inOn) override { mEvents.push_back(std::string("favourites first ") + (inOn ? "on" : "off")); }
    void CompactPlaylist() override { mEvents.push_back("compact"); }

    // Returns what was recorded since the previous call and leaves the record empty, so
    // consecutive checks each see only their own events.
    std::vector<std::string> Take()
    {
        std::vector<std::string> events;
        events.swap(mEvents);
        return events;
    }

    std::vector<std::string> mEvents;
};

inline void SetConstants(DeclarativeUI::SShared& ioShared)
{
    // The assignment replaces all string constants at once, whereas the numbers below are set one
    // by one. A test that adds its own string constants has to do so after this call.
    ioShared.mStringConstants = {
        {"BROWSER_RL_BG_COLOR", "FF000000"},   {"BROWSER_GLOB_COLOR_1", "FFFFFFFF"},
        {"BROWSER_INFO_BG_COLOR", "FF808080"}, {"BROWSER_FONT", ""},
        {"BROWSER_SPEC_COLOR_4", "FF0000FF"},  {"BROWSER_SPEC_COLOR_3", "FFFF0000"},
        {"BROWSER_SPEC_COLOR_2", "FFFFFF00"},  {"BROWSER_SPEC_COLOR_1", "FF00FFFF"},
        {"BROWSER_GREY_TEXT_COLOR", "FF00FF00"}, {"DRAG_COLOR", "FF10E010"},
    };
    ioShared.mConstants["BROWSER_FONTSIZE_TITLE_2"] = 14.0;
    ioShared.mConstants["BROWSER_FONTSIZE_TEXT"] = 12.0;
    ioShared.mConstants["BROWSER_SCROLLBAR_WIDTH"] = 6.0;
    // Taken from kRowHeight, so the list's line height and positions computed from that constant
    // cannot drift apart.
    ioShared.mConstants["BROWSER_LINE_HEIGHT"] = kRowHeight;
}

inline std::string HeaderXml(const std::string& inChildren)
{
    return "<presetbrowserresultlistheader title='PRL Header' x='0' y='0' w='300' h='40'>" + inChildren +
           "</presetbrowserresultlistheader>";
}
// Meant as the children of HeaderXml: their positions lie inside its 300 by 40 area, fold and
// favourite buttons in the upper half, sort and selection buttons in the lower.
inline std::string HeaderButtons()
{
    return "<button title='PRL Header Fav Button' toggle='1' x='250' y='0' w='20' h='20'/>"
           "<button title='PRL Header Fold Button' x='270' y='0' w='20' h='20'/>"
           "<button title='PRL Header Sort Button 1' x='10' y='20' w='20' h='20'/>"
           "<button title='PRL Header Sort Button 2' x='160' y='20' w='20' h='20'/>"
           "<button title='PRL Header Sel Button 1' x='40' y='20' w='60' h='20'/>";
}
inline std::string PopupXml()
{
    return testsupport::gui::MessagePopupXml(50, 50);
}
// "title | message" while the pop-up shows, "" while it is closed.
inline std::string ShownMessage(const MessagePopup& inPopup)
{
    return inPopup.isVisible() ? inPopup.GetTitle()->GetText() + " | " + inPopup.GetMessage()->GetText() : std::string();
}
// A press and release on one of the pop-up's buttons, as JUCE delivers them.
inline void PressMessageButton(MessagePopup& ioPopup, int inIndex)
{
    Button& button = *ioPopup.GetButton(inIndex);
    // One event at (2, 2) serves all three calls. Press and release therefore lie at the same
    // point inside the button, and the release counts as a click.
    const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(button, {2.0f, 2.0f});
    button.mouseEnter(event);
    button.mouseDown(event);
    button.mouseUp(event);
}
// The scroller starts at y 40, right under the 40 high header. Its attached_comp must equal the
// title of the list inside it, so "PRL Body" appears twice and has to be renamed in both places.
inline std::string ListXml()
{
    return "<zoomablecomponent title='PRL Scroll' attached_comp='PRL Body' zooming='0' x='0' y='40' w='300' h='" +
           std::to_string(kVisibleRows * kRowHeight) +
           "'><presetbrowserresultlist title='PRL Body' x='0' y='0' w='300' h='100'/></zoomablecomponent>";
}

// Drop zones for slots 0 and 2, and a drag-only zone, in a row below the list.
inline std::string ZonesXml()
{
    // The list ends at 40 + 100 = 140, so zones at y 150 do not overlap it. The first zone gives
    // no slot attribute and counts as slot 0.
    return "<droppresetcomponent title='Zone 0' fg_drag_color='DRAG_COLOR' x='0' y='150' w='50' h='20'/>"
           "<droppresetcomponent title='Zone 2' slot='2' fg_drag_color='DRAG_COLOR' x='60' y='150' w='50' h='20'/>"
           "<droppresetcomponent title='Drag only' drag_only='false' x='120' y='150' w='50' h='20'/>";
}

// Numbers below 10 get a leading zero, so sorting by name equals sorting by number: "P09" comes
// before "P10". Everything but the name, the favourite and the featured mark is equal across the
// rows.
inline void SeedResultRows(PresetBrowserController& ioController, const PresetTree& inTree)
{
    for (int k = 0; k < 40; ++k)
    {
        PresetDataId id;
        id.mName = (k < 10 ? "P0" : "P") + std::to_string(k);
        id.mPack = "Pack";
        id.mType = "Type";
        id.mSoundDesigner = "Tester";
        id.mFavorite = k == 1;
        id.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
        // Only the index is filled; this function writes no preset file at the path it passes. The
        // path ends in the pack and name, which makes it different for each row.
        const std::int64_t key = ioController.UpdatePresetInDatabase(
            id, inTree.Root() + "/" + inTree.Product() + "/User/" + id.mPack + "/" + id.mName, 1600000000, true);
        EXPECT_GT(key, 0);
        // The featured mark is written with SQL after the row is in, because the statement needs
        // the key returned by the update.
        if (k == 2)
            ioController.GetConnection().execute("UPDATE Preset_Id SET featured_idx = 1 WHERE key_id = ?", {key});
    }
}

} // namespace test
} // namespace JuceCorvaneLib
} // namespace Corvane
