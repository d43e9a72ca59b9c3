// The presets as a user meets them, with the pointer and the keys: the header's Next and Previous
// on a fresh start, Save after a knob turned, Save As with a typed name found again by typing a
// part of it in the search, a filter click in a column of fourteen banks, two playlists made,
// renamed and filled by dragging rows, and a preset and a bank exported and imported again (file
// dialogs answered by script).

#include "preampprocessor/tests/UserPresets.h"
#include "preampprocessor/tests/journeys/JourneyHarness.h"
#include "tools/factory-presets/FactoryPresetGenerator.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/BrowserToolbarPreset.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"
#include "tests/support/gui/RecordingChooser.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace PresetBrowser_journey {

namespace JCL = Corvane::JuceCorvaneLib;
using Journeys::EditorJourney;

constexpr const char* kBank = "Qjbank";

// Two user presets of one bank before the plug-in starts (their gains 0.2 and 0.6), and more that a
// journey adds.
class PresetJourney : public EditorJourney
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset(kBank, "Qjalpha", "Vocal", 0.2f, &mAlpha));
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset(kBank, "Qjbeta", "Drum", 0.6f));
        ASSERT_NO_FATAL_FAILURE(WriteMorePresets());
        ASSERT_NO_FATAL_FAILURE(EditorJourney::SetUp());
        ASSERT_TRUE(WaitFor([&] { return !Index().IsUpdatePending() && !Index().GetModel().mRows.empty(); }, 20000));
    }
    virtual void WriteMorePresets() {}

    JCL::PresetBrowserController& Index() { return Controller().GetPresetManager()->GetPresetBrowserController(); }
    const JCL::PresetData& Current() { return Controller().GetPresetManager()->GetCurrentPreset(); }
    template <class T>
    T* Get(const std::string& inTitle) const
    {
        return dynamic_cast<T*>(Find(inTitle));
    }
    std::string PresetField() const { return TextOf(*Find("Toolbar_Preset_Preset")); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> names;
        const auto* list = Get<JCL::PresetBrowserResultList>("PRL Body");
        for (int row = 0; list && row < list->GetNumRows(); ++row)
            names.push_back(list->GetCellText(row, 0));
        return names;
    }
    // The rows of the index's last query whose bank is inBank.
    bool AllRowsOfBank(const std::string& inBank)
    {
        const std::vector<JCL::SPresetEntry>& rows = Index().GetModel().mRows;
        return !rows.empty() && std::all_of(rows.begin(), rows.end(), [&](const JCL::SPresetEntry& inRow) {
            return inRow.mId.mPack == inBank;
        });
    }
    void OpenBrowser()
    {
        Click("Browser Button");
        ASSERT_TRUE(WaitFor([&] { return Find("Browser")->isShowing() && !Rows().empty(); }));
    }
    // The settings menu, then its items by their texts (a sub-menu's first).
    bool ChooseInSettings(const std::vector<std::string>& inItems)
    {
        Click("Toolbar_Settings_Button");
        for (const std::string& item : inItems)
            if (!ClickMenuItem(item))
                return false;
        return true;
    }
    // Clicks into a text field, selects what it holds and types over it.
    void TypeInto(juce::Point<int> inField, const std::string& inText)
    {
        Click(inField);
        Keys().FocusView();
        Keys().Press(XK_a, XK_Control_L);
        Keys().Type(inText);
    }
    // Next, as often as it takes to load inName.
    void LoadWithNext(const std::string& inName)
    {
        for (std::size_t step = 0; step <= Index().GetModel().mRows.size() && Current().mId.mName != inName; ++step)
        {
            const std::string before = Current().mId.mName;
            Click("Toolbar_Preset_Next");
            WaitFor([&] { return Current().mId.mName != before; });
        }
        ASSERT_EQ(Current().mId.mName, inName);
        ASSERT_TRUE(WaitFor([&] { return PresetField() == inName; })) << PresetField();
    }
    // Press, a first step beside the press (the list drags the row under the pointer when the
    // drag starts), then steps served one by one to inTo, and the release there; past the double
    // click window of the press before.
    void DragAtAHandsPace(juce::Point<int> inFrom, juce::Point<int> inTo)
    {
        const auto apart = mLastPress + std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout() + 50);
        WaitFor([&] { return std::chrono::steady_clock::now() >= apart; });
        MoveTo(inFrom);
        Press();
        Settle();
        MoveTo(inFrom + juce::Point<int>(10, 0));
        constexpr int kSteps = 10;
        for (int step = 1; step <= kSteps; ++step)
        {
            Settle();
            MoveTo(inFrom + (inTo - inFrom) * step / kSteps);
        }
        Settle();
        Release();
        Settle();
        mLastPress = std::chrono::steady_clock::now();
    }
    std::string MessageShown()
    {
        auto* popup = Get<JCL::MessagePopup>(JCL::MessagePopup::kComponentName);
        return popup && popup->isVisible() ? popup->GetTitle()->GetText() + " | " + popup->GetMessage()->GetText()
                                           : std::string();
    }
    // Where an item of a filter panel shows in the window, scrolled into its column's view first.
    juce::Rectangle<int> ShownItem(JCL::SmartFilledComponent& inPanel, int inItem)
    {
        JCL::FilterItem& item = *inPanel.GetItem(inItem);
        auto* column = Get<JCL::ZoomableComponent>("Filter Viewport");
        const auto inView = [&] {
            const juce::Rectangle<int> view = BoundsInWindow(*column);
            return view.contains(BoundsInWindow(item));
        };
        MoveTo(BoundsInWindow(*column).getCentre());
        for (int steps = 0; steps < 20 && !inView(); ++steps)
        {
            Wheel(-1);
            WaitFor([&] { return inView(); }, 300);
        }
        EXPECT_TRUE(inView()) << inPanel.GetItemText(inItem) << " never came into view";
        return BoundsInWindow(item);
    }

    std::string mAlpha;
    std::chrono::steady_clock::time_point mLastPress;
};

// Stepping without the browser ever opened loads the index's rows in their order, the field names
// them and the knob takes each preset's gain.
TEST_F(PresetJourney, NextAndPreviousStepThroughThePresetsWithoutTheBrowser)
{
    ASSERT_FALSE(Find("Browser")->isShowing());
    std::vector<std::string> rows;
    for (const JCL::SPresetEntry& row : Index().GetModel().mRows)
        rows.push_back(row.mId.mName);
    ASSERT_GE(rows.size(), 2u);
    for (const auto& [button, row] : {std::pair{"Toolbar_Preset_Next", 0}, {"Toolbar_Preset_Next", 1},
                                      {"Toolbar_Preset_Previous", 0}})
    {
        SCOPED_TRACE(std::string(button) + " to " + rows[static_cast<std::size_t>(row)]);
        Click(button);
        const std::string& wanted = rows[static_cast<std::size_t>(row)];
        EXPECT_TRUE(WaitFor([&] { return Current().mId.mName == wanted && PresetField() == wanted; }))
            << Current().mId.mName << " / " << PresetField();
        const auto gain = Current().mValues.find("Ch1InputGain");
        if (gain != Current().mValues.end())
        {
            EXPECT_TRUE(WaitFor([&] { return std::fabs(Value("Ch1InputGain") - gain->second) < 1e-4; }))
                << Value("Ch1InputGain");
        }
    }
    EXPECT_FALSE(Find("Browser")->isShowing());
}

// A knob turned marks the preset "*"; the settings menu's Save writes the new value into its file
// and the mark goes.
TEST_F(PresetJourney, SaveAfterAKnobTurnRewritesTheFileAndTheMarkGoes)
{
    ASSERT_NO_FATAL_FAILURE(LoadWithNext("Qjalpha"));
    Drag("Ch1 Input Gain", 0, -40);
    ASSERT_TRUE(WaitFor([&] { return Value("Ch1InputGain") > 0.25; })) << Value("Ch1InputGain");
    ASSERT_TRUE(WaitFor([&] { return PresetField() == "Qjalpha*"; })) << PresetField();
    const double turned = Value("Ch1InputGain");

    ASSERT_TRUE(ChooseInSettings({"Save"}));
    EXPECT_TRUE(WaitFor([&] { return PresetField() == "Qjalpha"; })) << PresetField();
    JCL::PresetData written;
    ASSERT_TRUE(JCL::ReadPresetFile(mAlpha, written, true, true));
    EXPECT_NEAR(written.mValues["Ch1InputGain"], turned, 1e-4);
    EXPECT_GT(written.mId.mTimeLastSave, 0u);
    EXPECT_EQ(MessageShown(), "");
}

// Save As with a name typed in the pop-up writes a new preset of the bank; a part of its name typed
// in the browser's search (no Return) finds it.
TEST_F(PresetJourney, SaveAsWithATypedNameIsFoundByTypingPartOfIt)
{
    Click("Toolbar_Preset_Next");
    ASSERT_TRUE(WaitFor([&] { return !Current().mId.mName.empty(); }));
    const std::string bank = Current().mId.mPack;
    ASSERT_TRUE(ChooseInSettings({"Save As..."}));
    ASSERT_TRUE(WaitFor([&] { return Find("PresetSavePopup")->isShowing(); }));
    TypeInto(BoundsOf("Save Preset Name Editor").getCentre(), "qjtyped");
    Click("Save Buttons Ok");
    ASSERT_TRUE(WaitFor([&] { return !Find("PresetSavePopup")->isShowing(); })) << MessageShown();
    const std::string path = JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName +
                             "/User/" + bank + "/qjtyped";
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(path); })) << path;
    EXPECT_TRUE(WaitFor([&] { return Current().mId.mName == "qjtyped" && PresetField() == "qjtyped"; }))
        << PresetField();

    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    TypeInto(BoundsOf("searchbar").getCentre(), "jtyp");
    EXPECT_TRUE(WaitFor([&] { return Rows() == std::vector<std::string>{"qjtyped"}; }))
        << testing::PrintToString(Rows());
}

// The Save As pop-up is opaque, over the meters and over the open browser, with the pointer on
// it too: its margin beside the captions is its own colour only.
TEST_F(PresetJourney, TheSaveAsPopupHidesWhatLiesUnderIt)
{
    for (const bool browserOpen : {false, true})
    {
        SCOPED_TRACE(browserOpen);
        if (browserOpen)
        {
            ASSERT_NO_FATAL_FAILURE(OpenBrowser());
        }
        ASSERT_TRUE(ChooseInSettings({"Save As..."}));
        juce::Component* popup = Find("PresetSavePopup");
        ASSERT_TRUE(WaitFor([&] { return popup->isShowing(); }));
        const juce::Rectangle<int> shown = BoundsInWindow(*popup);
        const int margin = shown.getWidth() * 3 / 100;
        const juce::Rectangle<int> strip(shown.getX() + 1, shown.getY() + shown.getHeight() / 8, margin,
                                         shown.getHeight() * 3 / 4);
        const auto plain = [&] {
            const std::vector<unsigned long> pixels = Pixels(strip);
            return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(),
                                                  [](unsigned long inPixel) { return inPixel == 0x1c1d20ul; });
        };
        MoveTo(strip.getCentre());
        EXPECT_TRUE(WaitFor(plain, 400)) << std::hex << Pixels(strip).front();
        Click("Save Buttons Cancel");
        ASSERT_TRUE(WaitFor([&] { return !popup->isShowing(); }));
    }
}

// The factory presets installed: the product starts on the first, its init preset.
class FactoryJourney : public PresetJourney
{
protected:
    void WriteMorePresets() override
    {
        std::error_code error;
        std::filesystem::copy(TOLVA_FACTORY_PRESETS, JCL::PresetUtils::GetPresetsFolder(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                              error);
        ASSERT_FALSE(error) << error.message();
    }
};

// A fresh start: the browser opens on the init preset, and the information panel shows it.
TEST_F(FactoryJourney, TheInfoPanelShowsTheInitPresetWhenTheBrowserOpens)
{
    const std::string init = factorypresets::FactoryPresetTable().front().mName;
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* name = Get<JCL::TextBox>("Preset Name Editor");
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(WaitFor([&] { return name->GetEditorText() == init; })) << name->GetEditorText();
}

// The editor closed with the browser open and opened again: the browser is still open, its
// button lit, as the rest of the editor stays as it was.
TEST_F(PresetJourney, TheBrowserOpenAtACloseIsOpenAtTheReopen)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    ASSERT_NO_FATAL_FAILURE(ReopenEditor());
    EXPECT_TRUE(WaitFor([&] { return Find("Browser")->isShowing() && !Rows().empty(); }));
    auto* button = Get<JCL::Button>("Browser Button");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetToggleState());
}

// The search field's X empties it and the list shows what an empty search shows: every preset.
TEST_F(PresetJourney, TheSearchFieldsXClearsTheFilter)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    const std::vector<std::string> all = Rows();
    ASSERT_GE(all.size(), 2u);
    TypeInto(BoundsOf("searchbar").getCentre(), "qjal");
    ASSERT_TRUE(WaitFor([&] { return Rows() == std::vector<std::string>{"Qjalpha"}; }))
        << testing::PrintToString(Rows());
    Click("clear_searchbar_button");
    EXPECT_TRUE(WaitFor([&] { return Rows() == all; })) << testing::PrintToString(Rows());
    EXPECT_EQ(Get<JCL::TextBox>("searchbar")->GetEditorText(), "");
}

// Thirteen banks more: fourteen and more in the column.
class FilterColumnJourney : public PresetJourney
{
protected:
    void WriteMorePresets() override
    {
        for (int k = 1; k <= 13; ++k)
        {
            const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
            ASSERT_NO_FATAL_FAILURE(
                PluginTest::WriteUserPreset("Qjpack" + number, "Qjcolumn " + number, k % 2 ? "Bass" : "Keys", 0.5f));
        }
    }
};

// A click on the sixth bank lists that bank's presets (no type is chosen with it), and so does a
// click on the last bank once the column is scrolled down to it; a second click takes the bank
// back.
TEST_F(FilterColumnJourney, AClickOnABankInALongColumnListsThatBank)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* packs = Get<JCL::SmartFilledComponent>("Packs Filter");
    auto* types = Get<JCL::SmartFilledComponent>("Types Filter");
    ASSERT_TRUE(packs && types);
    ASSERT_TRUE(WaitFor([&] { return packs->GetItemCount() >= 14; })) << packs->GetItemCount();
    const auto indexOf = [&](const std::string& inName) {
        for (int k = 0; k < packs->GetItemCount(); ++k)
            if (packs->GetItemText(k) == inName)
                return k;
        return -1;
    };
    for (const int item : {indexOf("Qjpack06"), packs->GetItemCount() - 1})
    {
        ASSERT_GE(item, 0);
        const std::string bank = packs->GetItemText(item);
        SCOPED_TRACE(bank);
        Click(ShownItem(*packs, item).getCentre());
        EXPECT_TRUE(WaitFor([&] { return packs->GetSelectedItems() == std::vector<std::string>{bank}; }))
            << testing::PrintToString(packs->GetSelectedItems());
        EXPECT_TRUE(types->GetSelectedItems().empty()) << testing::PrintToString(types->GetSelectedItems());
        EXPECT_TRUE(WaitFor([&] { return AllRowsOfBank(bank); })) << testing::PrintToString(Rows());
        Click(ShownItem(*packs, item).getCentre());
        EXPECT_TRUE(WaitFor([&] { return packs->GetSelectedItems().empty(); }));
    }
}

// Results past the list's height: a vertical bar, and none across, as nothing lies beside.
TEST_F(FilterColumnJourney, TheResultsScrollDownButNotAcross)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* scroll = Get<JCL::ZoomableComponent>("PRL Scroll");
    ASSERT_NE(scroll, nullptr);
    juce::Viewport& view = scroll->GetViewport();
    ASSERT_TRUE(WaitFor([&] { return view.getVerticalScrollBar().isVisible(); }));
    EXPECT_FALSE(view.getHorizontalScrollBar().isVisible());
    EXPECT_EQ(view.getViewPositionX(), 0);
}

// Two presets of their own: a program running every journey keeps one index.
class PlaylistJourney : public PresetJourney
{
protected:
    void WriteMorePresets() override
    {
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset("Qjlists", "Qjlista", "Vocal", 0.3f));
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset("Qjlists", "Qjlistb", "Vocal", 0.4f));
    }
};

// Two playlists named through "+ New playlist", the first renamed through its edit icon, and each
// filled by dragging a row of the results onto it.
TEST_F(PlaylistJourney, TwoPlaylistsAreMadeRenamedAndFilledByDraggingRows)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* panel = Get<JCL::PlaylistComponent>("Playlists Filter");
    ASSERT_NE(panel, nullptr);
    TypeInto(BoundsOf("searchbar").getCentre(), "qjlist");
    ASSERT_TRUE(WaitFor([&] { return Rows() == std::vector<std::string>{"Qjlista", "Qjlistb"}; }))
        << testing::PrintToString(Rows());
    const auto labels = [&] {
        std::vector<std::string> texts;
        for (int k = 0; k < panel->GetItemCount(); ++k)
            if (panel->GetItem(k)->isVisible())
                texts.push_back(panel->GetItem(k)->GetShownText());
        return texts;
    };
    const auto entry = [&](int inEntry) { return BoundsInWindow(*panel->GetItem(inEntry)); };
    const auto named = [&](const std::string& inName) {
        JCL::FilterItem& add = *panel->GetItem(panel->GetItemCount() - 1);
        Click(entry(panel->GetItemCount() - 1).getCentre());
        ASSERT_TRUE(WaitFor([&] { return add.IsEditing(); }));
        Keys().FocusView();
        Keys().Type(inName);
        Keys().Press(XK_Return);
    };
    ASSERT_NO_FATAL_FAILURE(named("qjfirst"));
    ASSERT_TRUE(WaitFor([&] { return labels() == std::vector<std::string>{"1 - qjfirst", "+ New playlist"}; }))
        << testing::PrintToString(labels());
    ASSERT_NO_FATAL_FAILURE(named("qjsecond"));
    ASSERT_TRUE(WaitFor([&] {
        return labels() == std::vector<std::string>{"1 - qjfirst", "2 - qjsecond", "+ New playlist"};
    })) << testing::PrintToString(labels());
    // Each entry shows its label: the left half of its box (the count sits on the right) is not
    // one colour.
    for (int k = 0; k < panel->GetItemCount(); ++k)
    {
        const juce::Rectangle<int> box = entry(k);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<unsigned long> pixels = Pixels(box.withWidth(box.getWidth() / 2));
            return std::any_of(pixels.begin(), pixels.end(), [&](unsigned long inPixel) { return inPixel != pixels[0]; });
        })) << panel->GetItem(k)->GetShownText() << " shows nothing";
    }

    // The edit and delete icons show while the pointer is on the entry, each its glyph: a box
    // of more than one colour.
    JCL::FilterItem& first = *panel->GetItem(0);
    MoveTo(entry(0).getCentre());
    ASSERT_TRUE(WaitFor([&] { return first.GetEditButton() && first.GetEditButton()->isShowing(); }));
    for (juce::Component* icon : {static_cast<juce::Component*>(first.GetEditButton()),
                                  static_cast<juce::Component*>(first.GetDeleteButton())})
    {
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(WaitFor([&] {
            const std::vector<unsigned long> pixels = Pixels(BoundsInWindow(*icon));
            return std::count_if(pixels.begin(), pixels.end(),
                                 [&](unsigned long inPixel) { return inPixel != pixels[0]; }) >= 10;
        })) << icon->getName() << " draws no glyph";
    }
    Click(BoundsInWindow(*first.GetEditButton()).getCentre());
    ASSERT_TRUE(WaitFor([&] { return first.IsEditing(); }));
    Keys().FocusView();
    Keys().Press(XK_a, XK_Control_L);
    Keys().Type("qjrenamed");
    Keys().Press(XK_Return);
    EXPECT_TRUE(WaitFor([&] {
        return labels() == std::vector<std::string>{"1 - qjrenamed", "2 - qjsecond", "+ New playlist"};
    })) << testing::PrintToString(labels());

    // Row 0 onto the second playlist, row 1 onto the first.
    auto* list = Get<JCL::PresetBrowserResultList>("PRL Body");
    ASSERT_NE(list, nullptr);
    for (const auto& [row, playlist] : {std::pair{0, 1}, {1, 0}})
    {
        SCOPED_TRACE(row);
        const juce::Rectangle<int> shownList = BoundsInWindow(*list);
        const juce::Point<int> from(shownList.getX() + 40, shownList.getY() + list->GetRowY(row) + list->GetRowHeight() / 2);
        DragAtAHandsPace(from, entry(playlist).getCentre());
        EXPECT_TRUE(WaitFor([&] { return panel->GetItem(playlist)->GetOptionalText() == "(1)"; }))
            << panel->GetItem(playlist)->GetOptionalText();
    }
    const auto presetsOf = [&](int inEntry) {
        std::vector<std::string> names;
        for (const JCL::SPlaylistPlace& place : Index().GetPlaylistPresets(panel->GetPlaylistInfo(inEntry).mIndex))
            if (!place.mFilePath.empty())
                names.push_back(Index().GetPresetByFilePath(place.mFilePath).mName);
        return names;
    };
    EXPECT_EQ(presetsOf(0), std::vector<std::string>{"Qjlistb"});
    EXPECT_EQ(presetsOf(1), std::vector<std::string>{"Qjlista"});
}

// A row pressed and left quickly, the pointer past the next row when the drag begins: the row
// pressed is the one dragged, sorted favourites first too.
TEST_F(PlaylistJourney, TheRowPressedIsTheRowDragged)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* panel = Get<JCL::PlaylistComponent>("Playlists Filter");
    auto* list = Get<JCL::PresetBrowserResultList>("PRL Body");
    ASSERT_TRUE(panel && list);
    Click("PRL Header Fav Button");
    TypeInto(BoundsOf("searchbar").getCentre(), "qjlist");
    ASSERT_TRUE(WaitFor([&] { return Rows() == std::vector<std::string>{"Qjlista", "Qjlistb"}; }))
        << testing::PrintToString(Rows());
    JCL::FilterItem& add = *panel->GetItem(panel->GetItemCount() - 1);
    Click(BoundsInWindow(add).getCentre());
    ASSERT_TRUE(WaitFor([&] { return add.IsEditing(); }));
    Keys().FocusView();
    Keys().Type("qjtarget");
    Keys().Press(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() >= 2 && panel->GetItem(0)->GetShownText() == "1 - qjtarget"; }));

    const juce::Rectangle<int> shownList = BoundsInWindow(*list);
    const juce::Point<int> from(shownList.getX() + 40, shownList.getY() + list->GetRowY(0) + list->GetRowHeight() / 2);
    const juce::Point<int> to = BoundsInWindow(*panel->GetItem(0)).getCentre();
    const auto apart = mLastPress + std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout() + 50);
    WaitFor([&] { return std::chrono::steady_clock::now() >= apart; });
    MoveTo(from);
    Press();
    Settle();
    // One step a row down: the drag starts there.
    MoveTo(from + juce::Point<int>(0, list->GetRowHeight()));
    for (int step = 1; step <= 10; ++step)
    {
        Settle();
        MoveTo(from + (to - from) * step / 10);
    }
    Settle();
    Release();
    Settle();
    ASSERT_TRUE(WaitFor([&] { return panel->GetItem(0)->GetOptionalText() == "(1)"; }))
        << panel->GetItem(0)->GetOptionalText();
    std::vector<std::string> names;
    for (const JCL::SPlaylistPlace& place : Index().GetPlaylistPresets(0))
        if (!place.mFilePath.empty())
            names.push_back(Index().GetPresetByFilePath(place.mFilePath).mName);
    EXPECT_EQ(names, std::vector<std::string>{"Qjlista"});
}

// The last playlist deleted: its entry reads "+ New playlist" again, with no count and no icons
// drawn at its right.
TEST_F(PlaylistJourney, AfterTheLastPlaylistIsDeletedTheNewEntryShowsNoCount)
{
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* panel = Get<JCL::PlaylistComponent>("Playlists Filter");
    ASSERT_NE(panel, nullptr);
    const auto entry = [&](int inEntry) { return BoundsInWindow(*panel->GetItem(inEntry)); };
    JCL::FilterItem& add = *panel->GetItem(panel->GetItemCount() - 1);
    Click(entry(panel->GetItemCount() - 1).getCentre());
    ASSERT_TRUE(WaitFor([&] { return add.IsEditing(); }));
    Keys().FocusView();
    Keys().Type("qjonly");
    Keys().Press(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() >= 2 && panel->GetItem(0)->GetShownText() == "1 - qjonly"; }));

    JCL::FilterItem& only = *panel->GetItem(0);
    // Onto the entry from outside: the pointer rests where the naming began.
    MoveTo(entry(0).getCentre().translated(0, 3 * entry(0).getHeight()));
    Settle();
    MoveTo(entry(0).getCentre());
    ASSERT_TRUE(WaitFor([&] { return only.GetDeleteButton() && only.GetDeleteButton()->isShowing(); }));
    Click(BoundsInWindow(*only.GetDeleteButton()).getCentre());
    ASSERT_TRUE(WaitFor([&] { return MessageShown().rfind("Delete Playlist", 0) == 0; })) << MessageShown();
    Click("MessagePopup Buttons 1");
    ASSERT_TRUE(WaitFor([&] { return Index().GetPlaylists().empty(); }));

    JCL::FilterItem& first = *panel->GetItem(0);
    EXPECT_TRUE(WaitFor([&] { return first.isVisible() && first.GetShownText() == "+ New playlist"; }))
        << first.GetShownText();
    EXPECT_EQ(first.GetOptionalText(), "");
    MoveTo(entry(0).getCentre());
    const juce::Rectangle<int> box = entry(0);
    const juce::Rectangle<int> right = box.withTrimmedLeft(box.getWidth() * 2 / 3).reduced(1);
    EXPECT_TRUE(WaitFor([&] {
        const std::vector<unsigned long> pixels = Pixels(right);
        return !pixels.empty() &&
               std::all_of(pixels.begin(), pixels.end(), [&](unsigned long inPixel) { return inPixel == pixels[0]; });
    })) << "something is drawn right of the label";
}

// The panel's entries as the pointer meets them, in the panel's colours: a playlist named with
// the pointer left where "+ New playlist" was shows its icons at once and is not drawn selected
// (no gold), nor once renamed through its edit icon, whose field starts from the name; a click
// selects the entry, which keeps its highlight while the pointer rests on it.
TEST_F(PlaylistJourney, EntriesShowTheirStateUnderThePointer)
{
    constexpr unsigned long kActiveBackground = 0x6b4a12;
    ASSERT_NO_FATAL_FAILURE(OpenBrowser());
    auto* panel = Get<JCL::PlaylistComponent>("Playlists Filter");
    ASSERT_NE(panel, nullptr);
    const auto box = [&] { return BoundsInWindow(*panel->GetItem(0)); };
    // Gold text or the selection's brown, in the label's half (the icons light under the
    // pointer): red well above blue.
    const auto goldPixels = [&] {
        const std::vector<unsigned long> pixels = Pixels(box().withWidth(box().getWidth() / 2));
        return std::count_if(pixels.begin(), pixels.end(), [](unsigned long inPixel) {
            return static_cast<int>((inPixel >> 16) & 0xff) - static_cast<int>(inPixel & 0xff) > 60;
        });
    };
    JCL::FilterItem& add = *panel->GetItem(panel->GetItemCount() - 1);
    Click(BoundsInWindow(add).getCentre());
    ASSERT_TRUE(WaitFor([&] { return add.IsEditing(); }));
    Keys().FocusView();
    Keys().Type("qjnew");
    Keys().Press(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return panel->GetItemCount() >= 2 && panel->GetItem(0)->GetShownText() == "1 - qjnew"; }));
    JCL::FilterItem& made = *panel->GetItem(0);
    EXPECT_TRUE(WaitFor([&] { return made.GetEditButton() && made.GetEditButton()->isShowing() &&
                                     made.GetDeleteButton()->isShowing(); }))
        << "the icons wait for the pointer to come again";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(goldPixels(), 0) << "the new entry is drawn as selected";

    ASSERT_NE(made.GetEditButton(), nullptr);
    Click(BoundsInWindow(*made.GetEditButton()).getCentre());
    ASSERT_TRUE(WaitFor([&] { return made.IsEditing(); }));
    EXPECT_EQ(made.GetEditor().GetEditorText(), "qjnew") << "the rename does not start from the name";
    Keys().FocusView();
    Keys().Press(XK_a, XK_Control_L);
    Keys().Type("qjrenamed");
    Keys().Press(XK_Return);
    ASSERT_TRUE(WaitFor([&] { return made.GetShownText() == "1 - qjrenamed"; })) << made.GetShownText();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(goldPixels(), 0) << "the renamed entry is drawn as selected";

    Click(box().getCentre());
    ASSERT_TRUE(WaitFor([&] { return panel->GetSelectedPlaylist() == panel->GetPlaylistInfo(0).mIndex; }));
    ASSERT_TRUE(Settle());
    // Most of the entry in the selection's colour, text and icons apart.
    const auto highlighted = [&] {
        const std::vector<unsigned long> pixels = Pixels(box());
        return 2 * std::count(pixels.begin(), pixels.end(), kActiveBackground) > static_cast<long>(pixels.size());
    };
    EXPECT_TRUE(WaitFor(highlighted)) << "the selected entry loses its highlight under the pointer";
}

// A bank of two presets of its own.
class ExchangeJourney : public PresetJourney
{
protected:
    void WriteMorePresets() override
    {
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset("Qjxbank", "Qjxone", "Vocal", 0.3f, &mOne));
        ASSERT_NO_FATAL_FAILURE(PluginTest::WriteUserPreset("Qjxbank", "Qjxtwo", "Drum", 0.4f, &mTwo));
    }
    // "bank/name" of each user preset whose bank starts with "Qjx".
    static std::vector<std::string> ExchangedFiles()
    {
        std::vector<std::string> files;
        const std::filesystem::path user =
            JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName + "/User";
        for (const auto& bank : std::filesystem::directory_iterator(user))
            if (bank.is_directory() && bank.path().filename().string().rfind("Qjx", 0) == 0)
                for (const auto& file : std::filesystem::directory_iterator(bank.path()))
                    files.push_back(bank.path().filename().string() + "/" + file.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string mOne;
    std::string mTwo;
};

// The edited preset exported, then imported again: a file with the preset extension, which the
// import's chooser lists, imported beside the original under names of its own; the same for its
// bank. The originals' files are left as they were.
TEST_F(ExchangeJourney, AnExportedPresetAndBankImportAgainWithoutOverwriting)
{
    ASSERT_NO_FATAL_FAILURE(LoadWithNext("Qjxone"));
    auto* toolbar = Get<JCL::BrowserToolbarPreset>("Preset Toolbar");
    ASSERT_NE(toolbar, nullptr);
    auto chooser = std::make_shared<testsupport::gui::RecordingChooser>();
    toolbar->SetChooserPresenter(chooser);
    const std::string oneBefore = Journeys::FileText(mOne);
    const std::string twoBefore = Journeys::FileText(mTwo);
    ASSERT_EQ(ExchangedFiles(), (std::vector<std::string>{"Qjxbank/Qjxone", "Qjxbank/Qjxtwo"}));

    const struct
    {
        std::vector<std::string> mItems;
        const char* mFile;
        std::size_t mAdded;
    } exchanges[] = {{{"Export", "Export Preset..."}, "qjxpreset", 1}, {{"Export", "Export Bank", "Qjxbank"}, "qjxbank", 2}};
    std::size_t files = 2;
    for (const auto& each : exchanges)
    {
        SCOPED_TRACE(each.mFile);
        ASSERT_TRUE(ChooseInSettings(each.mItems));
        ASSERT_TRUE(WaitFor([&] { return chooser->IsPending(); }));
        const juce::String extension = chooser->mRequests.back().mStart.getFileExtension();
        EXPECT_FALSE(extension.isEmpty()) << chooser->mRequests.back().mStart.getFullPathName();
        const juce::File typed = juce::File(Home().Path()).getChildFile(each.mFile);
        chooser->Answer(typed);
        const juce::File written = typed.withFileExtension(extension);
        ASSERT_TRUE(WaitFor([&] { return written.existsAsFile(); })) << written.getFullPathName();
        EXPECT_EQ(MessageShown(), "");

        ASSERT_TRUE(ChooseInSettings({"Import..."}));
        ASSERT_TRUE(WaitFor([&] { return chooser->IsPending(); }));
        EXPECT_NE(chooser->mRequests.back().mPatterns.find("*" + extension.toStdString()), std::string::npos)
            << chooser->mRequests.back().mPatterns;
        chooser->Answer(written);
        EXPECT_TRUE(WaitFor([&] { return MessageShown().find("import") != std::string::npos; })) << MessageShown();
        files += each.mAdded;
        const std::vector<std::string> now = ExchangedFiles();
        EXPECT_EQ(now.size(), files) << testing::PrintToString(now);
        std::vector<std::string> names;
        for (const std::string& file : now)
            names.push_back(file.substr(file.find('/') + 1));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end())
            << "two presets of one name: " << testing::PrintToString(now);
        EXPECT_EQ(Journeys::FileText(mOne), oneBefore) << "the original is left as it was";
        EXPECT_EQ(Journeys::FileText(mTwo), twoBefore);
        Click("MessagePopup Buttons 1");
        WaitFor([&] { return MessageShown().empty(); });
    }
}

// One's own export imported: its presets are all known, so they go to a new bank and are
// renamed; the message says so in plain words, and its one button sits at the right end, where
// the Save As and MIDI naming dialogs have their OK.
TEST_F(ExchangeJourney, ImportingOnesOwnExportSaysWhereItWentAndWhy)
{
    ASSERT_NO_FATAL_FAILURE(LoadWithNext("Qjxone"));
    auto* toolbar = Get<JCL::BrowserToolbarPreset>("Preset Toolbar");
    ASSERT_NE(toolbar, nullptr);
    auto chooser = std::make_shared<testsupport::gui::RecordingChooser>();
    toolbar->SetChooserPresenter(chooser);
    ASSERT_TRUE(ChooseInSettings({"Export", "Export Preset..."}));
    ASSERT_TRUE(WaitFor([&] { return chooser->IsPending(); }));
    const juce::File written = juce::File(Home().Path())
                                   .getChildFile("qjxown")
                                   .withFileExtension(chooser->mRequests.back().mStart.getFileExtension());
    chooser->Answer(written);
    ASSERT_TRUE(WaitFor([&] { return written.existsAsFile(); })) << written.getFullPathName();
    ASSERT_TRUE(ChooseInSettings({"Import..."}));
    ASSERT_TRUE(WaitFor([&] { return chooser->IsPending(); }));
    chooser->Answer(written);
    ASSERT_TRUE(WaitFor([&] { return MessageShown().rfind("Import | ", 0) == 0; })) << MessageShown();
    EXPECT_EQ(ExchangedFiles(), (std::vector<std::string>{"Qjxbank/Qjxone", "Qjxbank/Qjxtwo", "Qjxbank_1/Qjxone_1"}));

    auto* popup = Get<JCL::MessagePopup>(JCL::MessagePopup::kComponentName);
    const std::string message = popup->GetMessage()->GetText();
    EXPECT_EQ(message.rfind("Presets imported successfully.", 0), 0u) << message;
    for (const char* named : {"\"Qjxbank\"", "\"Qjxbank_1\"", "Qjxone", "Qjxone_1"})
        EXPECT_NE(message.find(named), std::string::npos) << named << " is not named: " << message;
    EXPECT_EQ(message.find("were changed"), std::string::npos) << message;
    EXPECT_EQ(message.find(" as Qjxone_1"), std::string::npos) << message;

    const juce::Rectangle<int> shown = BoundsInWindow(*popup);
    JCL::Button* ok = popup->GetButton(0);
    ASSERT_TRUE(ok->isShowing());
    EXPECT_FALSE(popup->GetButton(1)->isShowing());
    EXPECT_FALSE(popup->GetButton(2)->isShowing());
    const juce::Rectangle<int> button = BoundsInWindow(*ok);
    EXPECT_LT(shown.getRight() - button.getRight(), button.getWidth() / 2)
        << "the Ok button at " << button.toString() << " is not at the right end of " << shown.toString();
    Click(button.getCentre());
    EXPECT_TRUE(WaitFor([&] { return MessageShown().empty(); }));
}

} // namespace PresetBrowser_journey
} // namespace
