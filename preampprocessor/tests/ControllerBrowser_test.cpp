// The product's preset browser, built by the edit controller into this program on the bundle's
// resources over an index of the user's presets (HOME and XDG_DATA_HOME in a temporary folder):
// the header's button opens it with the presets in the default sort, the search bar's text
// narrows the list to the rows the index gives for that text, a click in a filter panel to the
// rows of the selected names, and the type column sorts them.

#include "preampprocessor/tests/ProductController.h"
#include "preampprocessor/tests/ResultRows.h"
#include "preampprocessor/tests/UserPresets.h"

#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/PlaylistComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include "pluginterfaces/gui/iplugview.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <vector>

namespace {
namespace ControllerBrowser_test {

namespace {

using namespace Steinberg;
using namespace Corvane;
using namespace Corvane::WrapperLib;

using PluginTest::WriteUserPreset;

class ControllerBrowser : public PluginTest::ProductControllerTest
{
protected:
    void SetUp() override
    {
        PrepareResourcesAndScreen();
        ASSERT_FALSE(JuceCorvaneLib::PresetUtils::GetPresetsFolder().empty());
        WriteUserPreset("Vocals", "Warm Qxvoice", "Vocal", 0.7f);
        WriteUserPreset("Vocals", "Airy Qxvoice", "Vocal", 0.2f);
        WriteUserPreset("Drums", "Tight Qxkick", "Drum", 0.4f);
        ASSERT_NO_FATAL_FAILURE(WriteMorePresets());
        ASSERT_NO_FATAL_FAILURE(InitializeController());
        ASSERT_TRUE(mController->GetPresetManager()->HasPresetBrowserController());
        mBrowser = &mController->GetPresetManager()->GetPresetBrowserController();
        ASSERT_TRUE(mRunLoop->RunUntil([&] { return !mBrowser->IsUpdatePending(); }, 20000));
        mView = mController->createView(Vst::ViewType::kEditor);
        ASSERT_NE(mView, nullptr);
        ASSERT_TRUE(mController->GetUIBuilder(0).GetLastError().empty()) << mController->GetUIBuilder(0).GetLastError();
        mList = dynamic_cast<JuceCorvaneLib::PresetBrowserResultList*>(mController->GetUIBuilder(0).GetComponent("PRL Body"));
        mSearch = dynamic_cast<JuceCorvaneLib::SmartSearchBar*>(mController->GetUIBuilder(0).GetComponent("searchbar"));
        ASSERT_NE(mList, nullptr);
        ASSERT_NE(mSearch, nullptr);
    }

    void TearDown() override
    {
        if (mView)
            mView->release();
        ProductControllerTest::TearDown();
    }

    // Presets a fixture adds before the index is built.
    virtual void WriteMorePresets() {}
    template <class T>
    T* Get(const std::string& inName)
    {
        return dynamic_cast<T*>(mController->GetUIBuilder(0).GetComponent(inName));
    }

    // A click on a button of the GUI, as JUCE delivers it.
    void Click(const std::string& inButton)
    {
        auto* button = dynamic_cast<JuceCorvaneLib::Button*>(mController->GetUIBuilder(0).GetComponent(inButton));
        ASSERT_NE(button, nullptr) << inButton;
        const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(*button, {5.0f, 5.0f});
        button->mouseEnter(event);
        button->mouseDown(event);
        button->mouseUp(event);
    }

    // A single click on a row of the list, as JUCE delivers it, a double-click time after the
    // click before (the list reports a click once that time has passed, and takes a click within
    // it for the second of a double click).
    void ClickRow(int inRow)
    {
        const auto apart = mLastRowClick + std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout() + 50);
        mRunLoop->RunUntil([&] { return std::chrono::steady_clock::now() >= apart; }, 5000);
        const float y = static_cast<float>(mList->GetRowY(inRow) + mList->GetRowHeight() / 2);
        const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(*mList, {20.0f, y});
        mList->mouseDown(event);
        mList->mouseUp(event);
        mLastRowClick = std::chrono::steady_clock::now();
    }

    std::vector<std::string> Rows() const { return PluginTest::ShownNames(*mList); }
    bool RowsBecome(const std::vector<std::string>& inNames) { return PluginTest::ShownNamesBecome(*mRunLoop, *mList, inNames); }
    // The rows of the index's last query.
    std::vector<std::string> QueriedRows() const
    {
        std::vector<std::string> names;
        for (const JuceCorvaneLib::SPresetEntry& row : mBrowser->GetModel().mRows)
            names.push_back(row.mId.mName);
        return names;
    }

    JuceCorvaneLib::PresetBrowserController* mBrowser = nullptr;
    IPlugView* mView = nullptr;
    JuceCorvaneLib::PresetBrowserResultList* mList = nullptr;
    JuceCorvaneLib::SmartSearchBar* mSearch = nullptr;
    std::chrono::steady_clock::time_point mLastRowClick;
};

TEST_F(ControllerBrowser, OpensOnTheIndexedPresetsAndTheSearchNarrowsThem)
{
    auto* browser = mController->GetUIBuilder(0).GetComponent("Browser");
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->isVisible());
    Click("Browser Button");
    EXPECT_TRUE(browser->isVisible());

    // Featured order, then names (none is featured): the rows the index gives, ours among them.
    EXPECT_TRUE(mRunLoop->RunUntil([&] { return !Rows().empty() && Rows() == QueriedRows(); }, 5000))
        << testing::PrintToString(Rows());
    const std::vector<std::string> all = Rows();
    const auto at = [&](const std::string& inName) { return std::find(all.begin(), all.end(), inName) - all.begin(); };
    EXPECT_LT(at("Airy Qxvoice"), at("Tight Qxkick"));
    EXPECT_LT(at("Tight Qxkick"), at("Warm Qxvoice"));
    EXPECT_LT(at("Warm Qxvoice"), static_cast<std::ptrdiff_t>(all.size()));

    mSearch->SetText("qxvoice");
    EXPECT_TRUE(RowsBecome({"Airy Qxvoice", "Warm Qxvoice"})) << testing::PrintToString(Rows());
    mSearch->SetText("qxkick");
    EXPECT_TRUE(RowsBecome({"Tight Qxkick"})) << testing::PrintToString(Rows());
    mSearch->SetText("");
    EXPECT_TRUE(RowsBecome(all)) << testing::PrintToString(Rows());
}

// Typing narrows the rows once the search bar's delay has passed, without Return or a focus
// change: the refresh reads the text being typed.
TEST_F(ControllerBrowser, TypingInTheSearchBarNarrowsTheRowsWithoutReturn)
{
    Click("Browser Button");
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return !Rows().empty() && Rows() == QueriedRows(); }, 5000));
    juce::TextEditor& editor = mSearch->GetEditor();
    for (const char key : std::string("qxk"))
    {
        editor.insertTextAtCaret(juce::String::charToString(static_cast<juce::juce_wchar>(key)));
        mSearch->keyPressed(juce::KeyPress(key), &editor);
    }
    EXPECT_TRUE(RowsBecome({"Tight Qxkick"})) << testing::PrintToString(Rows());
    EXPECT_EQ(mSearch->GetCommittedText(), "") << "nothing was committed: the rows follow the typing";
}

// Each click on a pack or type item refreshes the list: the rows of the index that have the
// selected pack and type (both panels' choices together), in the order shown before; taking the
// choices back gives every row again.
TEST_F(ControllerBrowser, FilterClicksShowTheIndexedRowsOfTheSelectedNames)
{
    Click("Browser Button");
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return !Rows().empty() && Rows() == QueriedRows(); }, 5000));
    const std::vector<JuceCorvaneLib::SPresetEntry> all = mBrowser->GetModel().mRows;
    // An empty pack or type: any.
    const auto rowsOf = [&](const std::string& inPack, const std::string& inType) {
        std::vector<std::string> names;
        for (const JuceCorvaneLib::SPresetEntry& row : all)
            if ((inPack.empty() || row.mId.mPack == inPack) && (inType.empty() || row.mId.mType == inType))
                names.push_back(row.mId.mName);
        return names;
    };
    const auto clickItem = [&](const std::string& inPanel, const std::string& inItem) {
        auto* panel =
            dynamic_cast<JuceCorvaneLib::SmartFilledComponent*>(mController->GetUIBuilder(0).GetComponent(inPanel));
        ASSERT_NE(panel, nullptr) << inPanel;
        for (int k = 0; k < panel->GetItemCount(); ++k)
            if (panel->GetItemText(k) == inItem)
            {
                JuceCorvaneLib::FilterItem& item = *panel->GetItem(k);
                item.mouseDown(testsupport::gui::MakeMouseEvent(item, {5.0f, 5.0f}));
                return;
            }
        FAIL() << inItem << " not in " << inPanel;
    };

    const struct
    {
        const char* mPanel;
        const char* mItem;
        std::vector<std::string> mRows;
    } steps[] = {
        {"Packs Filter", "Vocals", rowsOf("Vocals", "")},
        {"Types Filter", "Vocal", rowsOf("Vocals", "Vocal")},
        {"Packs Filter", "Vocals", rowsOf("", "Vocal")},
        {"Types Filter", "Vocal", rowsOf("", "")},
    };
    const auto has = [&](const std::string& inName) {
        return std::find(steps[0].mRows.begin(), steps[0].mRows.end(), inName) != steps[0].mRows.end();
    };
    EXPECT_TRUE(has("Airy Qxvoice") && has("Warm Qxvoice") && !has("Tight Qxkick"));
    for (const auto& step : steps)
    {
        ASSERT_NO_FATAL_FAILURE(clickItem(step.mPanel, step.mItem));
        EXPECT_EQ(Rows(), step.mRows) << step.mPanel << " " << step.mItem;
        EXPECT_EQ(QueriedRows(), step.mRows) << step.mPanel << " " << step.mItem;
    }
}

// The header's second sort button sorts by type (Drum before Vocal), a second click the other
// way; the names keep their order within a type.
TEST_F(ControllerBrowser, TheTypeColumnsSortButtonOrdersTheRowsByTypeBothWays)
{
    Click("Browser Button");
    mSearch->SetText("qx");
    ASSERT_TRUE(RowsBecome({"Airy Qxvoice", "Tight Qxkick", "Warm Qxvoice"})) << testing::PrintToString(Rows());
    Click("PRL Header Sort Button 2");
    EXPECT_TRUE(RowsBecome({"Tight Qxkick", "Airy Qxvoice", "Warm Qxvoice"})) << testing::PrintToString(Rows());
    Click("PRL Header Sort Button 2");
    EXPECT_TRUE(RowsBecome({"Airy Qxvoice", "Warm Qxvoice", "Tight Qxkick"})) << testing::PrintToString(Rows());
}

// A click on a row loads its preset through the header's toolbar and the preset loader: it
// becomes the edited preset, its stored gain reaches the parameter and the toolbar's preset
// field names it; a click on another row loads that one.
TEST_F(ControllerBrowser, ARowClickLoadsItsPresetThroughTheToolbar)
{
    auto* field = dynamic_cast<JuceCorvaneLib::Button*>(mController->GetUIBuilder(0).GetComponent("Toolbar_Preset_Preset"));
    ASSERT_NE(field, nullptr);
    const Vst::ParamID gain = PluginTest::ContentIds::Of("Ch1InputGain");
    Click("Browser Button");
    mSearch->SetText("qxvoice");
    ASSERT_TRUE(RowsBecome({"Airy Qxvoice", "Warm Qxvoice"})) << testing::PrintToString(Rows());
    const PresetManager& manager = *mController->GetPresetManager();
    ASSERT_NE(manager.GetCurrentPreset().mId.mName, "Warm Qxvoice");

    const struct
    {
        int mRow;
        const char* mName;
        double mGain;
    } clicks[] = {{1, "Warm Qxvoice", 0.7}, {0, "Airy Qxvoice", 0.2}};
    for (const auto& click : clicks)
    {
        SCOPED_TRACE(click.mName);
        ClickRow(click.mRow);
        EXPECT_TRUE(mRunLoop->RunUntil([&] { return manager.GetCurrentPreset().mId.mName == click.mName; }, 5000))
            << manager.GetCurrentPreset().mId.mName;
        EXPECT_EQ(manager.GetCurrentPreset().mId.mPack, "Vocals");
        EXPECT_NEAR(mController->getParamNormalized(gain), click.mGain, 1e-6);
        EXPECT_EQ(field->GetText(), click.mName);
        EXPECT_EQ(mBrowser->GetModel().mCurrentEntry.mId.mName, click.mName);
    }
}

// Pixels of the left half of an entry (its label; the count and the hover icons sit on the
// right) that differ from its background: none when it shows no text.
int LabelPixels(juce::Component& inEntry)
{
    const juce::Image image = inEntry.createComponentSnapshot(inEntry.getLocalBounds());
    const juce::Colour background = image.getPixelAt(1, 1);
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth() / 2; ++x)
            count += image.getPixelAt(x, y) != background ? 1 : 0;
    return count;
}

// Whether the font draws that text (one glyph) with a glyph of its own, not the missing-glyph box.
bool HasGlyph(const juce::Font& inFont, const std::string& inText)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    inFont.getGlyphPositions(juce::String::fromUTF8(inText.c_str()), glyphs, offsets);
    return glyphs.size() == 1 && glyphs[0] > 0;
}

// Two playlists named as a user names them (a click on "+ New playlist", the typed name, Return):
// each entry shows its label, "+ New playlist" stays offered under them, the hover icons are
// glyphs of their font; presets dropped on a playlist count in its entry, and in the playlist's
// view a row clicked stays selected through a refresh.
TEST_F(ControllerBrowser, NewPlaylistsShowTheirNamesTakePresetsAndKeepTheSelectedRow)
{
    Click("Browser Button");
    auto* panel = Get<JuceCorvaneLib::PlaylistComponent>("Playlists Filter");
    ASSERT_NE(panel, nullptr);
    mSearch->SetText("qxvoice");
    ASSERT_TRUE(RowsBecome({"Airy Qxvoice", "Warm Qxvoice"})) << testing::PrintToString(Rows());
    ASSERT_EQ(panel->GetItemCount(), 1) << "no playlist yet";
    // The bundle's icon font, which has the icons' glyphs.
    const juce::String iconFont = JuceCorvaneLib::AFont::GetFont("Corvane.ttf", 12.0f).getTypefacePtr()->getName();
    ASSERT_NE(iconFont, juce::Font(12.0f).getTypefacePtr()->getName());

    const auto labels = [&] {
        std::vector<std::string> texts;
        for (int k = 0; k < panel->GetItemCount(); ++k)
            texts.push_back(panel->GetItem(k)->GetShownText());
        return texts;
    };
    const auto name = [&](const std::string& inName) {
        JuceCorvaneLib::FilterItem& entry = *panel->GetItem(panel->GetItemCount() - 1);
        const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(entry, {5.0f, 5.0f});
        entry.mouseDown(event);
        entry.mouseUp(event);
        ASSERT_TRUE(entry.IsEditing());
        juce::TextEditor& editor = entry.GetEditor().GetEditor();
        editor.insertTextAtCaret(juce::String(inName));
        entry.textEditorReturnKeyPressed(editor);
    };
    const struct
    {
        const char* mName;
        std::vector<std::string> mLabels;
    } steps[] = {
        {"Qx First", {"1 - Qx First", "+ New playlist"}},
        {"Qx Second", {"1 - Qx First", "2 - Qx Second", "+ New playlist"}},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.mName);
        ASSERT_NO_FATAL_FAILURE(name(step.mName));
        EXPECT_TRUE(mRunLoop->RunUntil([&] { return labels() == step.mLabels; }, 5000))
            << testing::PrintToString(labels());
        for (int k = 0; k < panel->GetItemCount(); ++k)
        {
            JuceCorvaneLib::FilterItem& entry = *panel->GetItem(k);
            SCOPED_TRACE(entry.GetShownText());
            EXPECT_TRUE(entry.isVisible());
            EXPECT_FALSE(entry.IsEditing());
            EXPECT_TRUE(panel->getLocalBounds().contains(entry.getBounds())) << entry.getBounds().toString();
            EXPECT_EQ(entry.getWidth(), panel->getWidth());
            EXPECT_GT(LabelPixels(entry), 20) << "the label is drawn";
            if (k + 1 == panel->GetItemCount())
                continue;
            for (JuceCorvaneLib::Button* icon : {entry.GetDeleteButton(), entry.GetEditButton()})
            {
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(icon->GetIconFont().getTypefacePtr()->getName(), iconFont) << icon->getName();
                EXPECT_TRUE(HasGlyph(icon->GetIconFont(), icon->GetIconText())) << icon->getName();
            }
        }
    }

    // Both rows dragged from the list and dropped on the second playlist.
    mList->SetSelectedRows({0, 1}, false);
    const float rowY = static_cast<float>(mList->GetRowY(0) + mList->GetRowHeight() / 2);
    mList->mouseDrag(testsupport::gui::MakeDragEvent(*mList, {20.0f, rowY}, {40.0f, rowY + 12.0f}));
    ASSERT_EQ(mList->GetDraggedRows(), (std::vector<int>{0, 1}));
    JuceCorvaneLib::FilterItem& second = *panel->GetItem(1);
    panel->itemDropped(juce::DragAndDropTarget::SourceDetails(
        juce::var(JuceCorvaneLib::PresetBrowserResultList::kDragDescription), mList, second.getBounds().getCentre()));
    mList->mouseUp(testsupport::gui::MakeDragEvent(*mList, {20.0f, rowY}, {40.0f, rowY + 12.0f}));
    EXPECT_EQ(second.GetOptionalText(), "(2)");

    // The second playlist's view: its two presets, then the free places.
    second.mouseDown(testsupport::gui::MakeMouseEvent(second, {5.0f, 5.0f}));
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return Rows().size() >= 2 && Rows()[0] == "Airy Qxvoice"; }, 5000))
        << testing::PrintToString(Rows());
    EXPECT_EQ(Rows()[1], "Warm Qxvoice");
    ClickRow(1);
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return mList->GetSelectedRows() == std::vector<int>{1}; }, 5000))
        << testing::PrintToString(mList->GetSelectedRows());
    mBrowser->GetPresetBrowser()->UpdateResults(true, true);
    EXPECT_EQ(mList->GetSelectedRows(), std::vector<int>{1}) << "a refresh keeps the selected row";
    EXPECT_EQ(Rows()[1], "Warm Qxvoice");
}

// Twelve more banks, of two types: fourteen banks and more in the column.
class ControllerFilterColumn : public ControllerBrowser
{
protected:
    void WriteMorePresets() override
    {
        for (int k = 1; k <= 12; ++k)
        {
            const std::string number = (k < 10 ? "0" : "") + std::to_string(k);
            ASSERT_NO_FATAL_FAILURE(WriteUserPreset("Qcbank " + number, "Qccolumn " + number, k % 2 ? "Bass" : "Keys", 0.5f));
        }
    }
};

// Each panel lies under its heading and over the next heading, whatever its number of rows: every
// item of every panel takes the clicks at its centre (pack 6 is no type button). The column
// scrolls up and down only, and a group the browser hides takes no room.
TEST_F(ControllerFilterColumn, PanelsStackUnderTheirHeadingsAndEveryItemTakesItsClicks)
{
    Click("Browser Button");
    auto* packs = Get<JuceCorvaneLib::SmartFilledComponent>("Packs Filter");
    auto* filters = Get<JuceCorvaneLib::DeclarativeUI::SmartComponent>("Filters");
    ASSERT_NE(packs, nullptr);
    ASSERT_NE(filters, nullptr);
    ASSERT_TRUE(mRunLoop->RunUntil([&] { return packs->GetItemCount() >= 14; }, 5000)) << packs->GetItemCount();

    const struct
    {
        const char* mHeading;
        const char* mText;
        const char* mPanel;
    } groups[] = {
        {"Packs Heading", "BANKS", "Packs Filter"},
        {"Types Heading", "TYPES", "Types Filter"},
        {"Characteristics Heading", "CHARACTERISTICS", "Characteristics Filter"},
        {"Variations Heading", "VARIATIONS", "Variations Filter"},
        {"VariationsBottom Heading", "SYNTH VARIATIONS", "VariationsBottom Filter"},
    };
    // At the built size and at 125 %, as the settings menu resizes the editor.
    for (const char* size : {"", "125%"})
    {
        SCOPED_TRACE(size);
        if (*size)
            mController->GetUIBuilder(0).SetResolution(size);
        const int itemHeight = *size ? 25 : 20;
        const auto followed = [&] { return std::abs(packs->GetItem(0)->getHeight() - itemHeight) <= 1; };
        EXPECT_TRUE(mRunLoop->RunUntil(followed, 5000))
            << "the column follows the editor's size: " << packs->GetItem(0)->getHeight();
        int columnBottom = 0;
        for (const auto& group : groups)
        {
            SCOPED_TRACE(group.mPanel);
            auto* heading = Get<JuceCorvaneLib::DeclarativeUI::SmartComponent>(group.mHeading);
            auto* panel = Get<JuceCorvaneLib::SmartFilledComponent>(group.mPanel);
            ASSERT_NE(heading, nullptr);
            ASSERT_NE(panel, nullptr);
            EXPECT_EQ(heading->GetText(), group.mText);
            // The variations panels sit with their headings in holders, which this product hides.
            if (!heading->getParentComponent()->isVisible())
                continue;
            const juce::Rectangle<int> headingBounds = filters->getLocalArea(heading, heading->getLocalBounds());
            const juce::Rectangle<int> panelBounds = filters->getLocalArea(panel, panel->getLocalBounds());
            EXPECT_GE(headingBounds.getY(), columnBottom);
            EXPECT_GE(panelBounds.getY(), headingBounds.getBottom());
            columnBottom = panelBounds.getBottom();
            for (int k = 0; k < panel->GetItemCount(); ++k)
            {
                JuceCorvaneLib::FilterItem* item = panel->GetItem(k);
                const juce::Point<int> centre = filters->getLocalPoint(item, item->getLocalBounds().getCentre());
                EXPECT_EQ(filters->getComponentAt(centre), item) << panel->GetItemText(k) << " at " << centre.toString();
            }
        }
        EXPECT_EQ(filters->getHeight(), columnBottom) << "a hidden group takes no room";

        for (const char* name : {"Filter Viewport", "Playlist Viewport"})
        {
            SCOPED_TRACE(name);
            auto* scroller = Get<JuceCorvaneLib::ZoomableComponent>(name);
            ASSERT_NE(scroller, nullptr);
            juce::Viewport& viewport = scroller->GetViewport();
            EXPECT_FALSE(viewport.isHorizontalScrollBarShown());
            ASSERT_NE(viewport.getViewedComponent(), nullptr);
            EXPECT_LE(viewport.getViewedComponent()->getWidth(), viewport.getMaximumVisibleWidth())
                << "nothing hides under the vertical bar";
        }
        EXPECT_TRUE(Get<JuceCorvaneLib::ZoomableComponent>("Filter Viewport")->GetViewport().isVerticalScrollBarShown());
    }
}

} // namespace

} // namespace ControllerBrowser_test
} // namespace
