// The product's preset browser, built by the edit controller into this program on the bundle's
// resources over an index of the user's presets (HOME and XDG_DATA_HOME in a temporary folder):
// the header's button opens it with the presets in the default sort, the search bar's text
// narrows the list to the rows the index gives for that text, a click in a filter panel to the
// rows of the selected names, and the type column sorts them.

#include "preampprocessor/tests/ProductController.h"
#include "preampprocessor/tests/ResultRows.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/PresetBrowser/SmartFilledComponent.h"
#include "jucecorvanelib/src/PresetBrowser/gui/EditableButton.h"
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowserResultList.h"
#include "jucecorvanelib/src/PresetBrowser/gui/SmartSearchBar.h"
#include "jucecorvanelib/src/widgets/Button.h"
#include "platform/PlatformPaths.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include "pluginterfaces/gui/iplugview.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace {
namespace ControllerBrowser_test {

namespace {

using namespace Steinberg;
using namespace Corvane;
using namespace Corvane::WrapperLib;

// A user preset of the product in the presets folder the plug-in indexes, with its channel 1
// gain.
void WriteUserPreset(const std::string& inPack, const std::string& inName, const std::string& inType, float inGain)
{
    JuceCorvaneLib::PresetData preset;
    preset.mValues["Ch1InputGain"] = inGain;
    JuceCorvaneLib::PresetDataId& id = preset.mId;
    id.mName = inName;
    id.mPack = inPack;
    id.mType = inType;
    id.mSoundDesigner = "Tester";
    id.mInstrumentId = JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId();
    const std::string folder = JuceCorvaneLib::PresetUtils::GetPresetsFolder() + "/" +
                               JuceCorvaneLib::PresetUtils::kThisProductName + "/User/" + inPack;
    ASSERT_TRUE(Platform::CreateFolders(folder));
    ASSERT_TRUE(JuceCorvaneLib::WritePresetFile(folder + "/" + inName, preset)) << folder;
}

class ControllerBrowser : public PluginTest::ProductControllerTest
{
protected:
    void SetUp() override
    {
        PrepareResourcesAndScreen();
        ASSERT_FALSE(JuceCorvaneLib::PresetUtils::GetPresetsFolder().empty());
        // Names no other test gives: a program running every test keeps one presets folder.
        WriteUserPreset("Vocals", "Warm Qxvoice", "Vocal", 0.7f);
        WriteUserPreset("Vocals", "Airy Qxvoice", "Vocal", 0.2f);
        WriteUserPreset("Drums", "Tight Qxkick", "Drum", 0.4f);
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

} // namespace

} // namespace ControllerBrowser_test
} // namespace
