// The product's preset information viewer under the browser's results, built by the edit
// controller on the bundle's resources over an index of the user's presets (HOME and
// XDG_DATA_HOME in a temporary folder): a row shown in it takes a comment, a new name, a new
// bank, the favourite mark and the delete, each read back from the file and the browser's rows;
// "Save As" through the save pop-up writes a user preset the browser then lists.

#include "preampprocessor/tests/ProductController.h"
#include "preampprocessor/tests/ResultRows.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowser.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserResultList.h"
#include "jucecorvanelib/src/widgets/browser/PresetInfoViewer.h"
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"
#include "jucecorvanelib/src/widgets/browser/SmartSearchBar.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "platform/PlatformPaths.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/GUI/PresetManager.h"

#include "pluginterfaces/gui/iplugview.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace {
namespace ControllerPresetEdits_test {

namespace {

using namespace Steinberg;
using namespace Corvane;
namespace JCL = Corvane::JuceCorvaneLib;

// Each bank is a folder below this one, and a preset's file carries the bare preset name without
// an extension, so "Qzedit First" of bank "Qzbank" is read back at User/Qzbank/Qzedit First.
std::string UserFolder()
{
    return JCL::PresetUtils::GetPresetsFolder() + "/" + JCL::PresetUtils::kThisProductName + "/User";
}

// The bank goes both into the preset's id and into the path, so the two agree from the start. An
// ASSERT that fails here returns from this function alone, which is also why it has to return
// void.
void WriteUserPreset(const std::string& inPack, const std::string& inName)
{
    JCL::PresetData preset;
    preset.mId.mName = inName;
    preset.mId.mPack = inPack;
    preset.mId.mType = "Vocal";
    preset.mId.mSoundDesigner = "Tester";
    preset.mId.mInstrumentId = JCL::PresetUtils::GetCurrentInstrumentId();
    const std::string folder = UserFolder() + "/" + inPack;
    ASSERT_TRUE(Platform::CreateFolders(folder));
    ASSERT_TRUE(JCL::WritePresetFile(folder + "/" + inName, preset)) << folder;
}

// The name Save As gives; no preset of the fixture's has it.
constexpr const char* kSavedName = "Qzsaved Third";

class ControllerPresetEdits : public PluginTest::ProductEditorTest
{
protected:
    void SetUp() override
    {
        // Both presets are on disk before the controller and the editor over the index are made.
        PrepareResourcesAndScreen();
        WriteUserPreset("Qzbank", "Qzedit First");
        WriteUserPreset("Qzbank", "Qzedit Second");
        // A fatal failure inside a called function doesn't end its caller. The wrapper does, so
        // the lookups below never run on an editor that failed to open.
        ASSERT_NO_FATAL_FAILURE(InitializeController());
        ASSERT_NO_FATAL_FAILURE(CreateEditorOverTheIndex());
        mList = Get<JCL::PresetBrowserResultList>("PRL Body");
        mBrowser = Get<JCL::PresetBrowser>("Smart_preset_browser");
        mViewer = Get<JCL::PresetInfoViewer>("Preset Viewer");
        mMessage = Get<JCL::MessagePopup>(JCL::MessagePopup::kComponentName);
        ASSERT_TRUE(mList && mBrowser && mViewer && mMessage);
        ClickButton("Browser Button");
        // The search leaves exactly the two fixture presets, so the tests can compare the whole
        // list of rows and not just look for one name.
        Get<JCL::SmartSearchBar>("searchbar")->SetText("qzedit");
        ASSERT_TRUE(RowsBecome({"Qzedit First", "Qzedit Second"})) << testing::PrintToString(Rows());
    }
    std::vector<std::string> Rows() const { return PluginTest::ShownNames(*mList); }
    // Rows() reads the list as it stands; this one is also given the run loop, for changes of the
    // list that follow an action.
    bool RowsBecome(const std::vector<std::string>& inNames) { return PluginTest::ShownNamesBecome(*mRunLoop, *mList, inNames); }
    // The row shown in the viewer, as a click on it does.
    void Show(const std::string& inName)
    {
        // Kept in a local because Rows() returns a new vector at each call, and both iterators
        // must come from the same one. The position found is the index to select: "Qzedit Second"
        // is row 1 of the first list.
        const std::vector<std::string> rows = Rows();
        const auto row = std::find(rows.begin(), rows.end(), inName);
        ASSERT_NE(row, rows.end()) << inName;
        mBrowser->SelectResult(static_cast<std::int32_t>(row - rows.begin()));
        // The edits that follow act on the preset in the viewer, so a test must not go on with
        // another one shown.
        ASSERT_EQ(mViewer->GetNameEditor()->GetCommittedText(), inName);
    }
    static void Enter(JCL::TextBox& inBox, const std::string& inText)
    {
        // The false keeps the editor from sending a text change message; the return key call below
        // is what commits the text.
        inBox.GetEditor().setText(juce::String(inText), false);
        inBox.textEditorReturnKeyPressed(inBox.GetEditor());
    }
    static JCL::PresetDataId ReadId(const std::string& inPath)
    {
        // A function that returns a value can't use ASSERT, so a failed read is recorded and the
        // id is still returned.
        JCL::PresetDataId id;
        EXPECT_TRUE(JCL::ReadPresetIdFromFile(inPath, id)) << inPath;
        return id;
    }
    // Gives "title | message" while the message popup is up and an empty string while it is
    // hidden, so comparing with "" checks that no message appeared.
    std::string Shown() const
    {
        return mMessage->isVisible() ? mMessage->GetTitle()->GetText() + " | " + mMessage->GetMessage()->GetText()
                                     : std::string();
    }

    // Found by component name in SetUp; the fixture doesn't delete them.
    JCL::PresetBrowserResultList* mList = nullptr;
    JCL::PresetBrowser* mBrowser = nullptr;
    JCL::PresetInfoViewer* mViewer = nullptr;
    JCL::MessagePopup* mMessage = nullptr;
};

// The steps depend on their order, as each works on the file the one before left: Qzbank/Qzedit
// First, Qzbank/Qzedit Renamed, Qznewbank/Qzedit Renamed, then none.
TEST_F(ControllerPresetEdits, CommentRenameBankFavouriteAndDelete)
{
    Show("Qzedit First");
    EXPECT_TRUE(mViewer->GetSaveButton()->isVisible());
    Enter(*mViewer->GetCommentEditor(), "edited in the viewer");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(ReadId(UserFolder() + "/Qzbank/Qzedit First").mComment, "edited in the viewer");

    Enter(*mViewer->GetNameEditor(), "Qzedit Renamed");
    EXPECT_TRUE(RowsBecome({"Qzedit Renamed", "Qzedit Second"})) << testing::PrintToString(Rows());
    // A stream that won't open stands for a missing file: the rename must not leave the old one
    // behind.
    EXPECT_FALSE(std::ifstream(UserFolder() + "/Qzbank/Qzedit First").good());
    EXPECT_EQ(ReadId(UserFolder() + "/Qzbank/Qzedit Renamed").mComment, "edited in the viewer");

    Enter(*mViewer->GetPackSelector()->GetTextBox(), "Qznewbank");
    EXPECT_EQ(ReadId(UserFolder() + "/Qznewbank/Qzedit Renamed").mPack, "Qznewbank");
    EXPECT_FALSE(std::ifstream(UserFolder() + "/Qzbank/Qzedit Renamed").good());

    // Switched off first so that the click has a known start and ends with the mark set.
    mViewer->GetFavoriteButton()->SetToggleState(false);
    ClickButton("Preset Favorite Selector");
    EXPECT_TRUE(ReadId(UserFolder() + "/Qznewbank/Qzedit Renamed").mFavorite);

    // This click only brings up the question; the preset goes once the popup's first button is
    // pressed.
    ClickButton("delete cancel preset button");
    EXPECT_EQ(Shown(), "Delete Presets | Are you sure you want to delete 1 preset ?");
    JCL::Button& ok = *mMessage->GetButton(0);
    const juce::MouseEvent event = testsupport::gui::MakeMouseEvent(ok, {2.0f, 2.0f});
    ok.mouseEnter(event);
    ok.mouseDown(event);
    ok.mouseUp(event);
    EXPECT_TRUE(RowsBecome({"Qzedit Second"})) << testing::PrintToString(Rows());
    EXPECT_FALSE(std::ifstream(UserFolder() + "/Qznewbank/Qzedit Renamed").good());
}

TEST_F(ControllerPresetEdits, SaveAsThroughThePopupAddsAListedUserPreset)
{
    // The popup is given only a name, and the file is expected in Qzbank, the bank of the preset
    // shown here.
    Show("Qzedit Second");
    auto* toolbar = Builder().GetComponent("Preset Toolbar");
    ASSERT_NE(toolbar, nullptr);
    ASSERT_TRUE(toolbar->CallSlot<void()>("SaveAs"));
    auto* popup = Get<JCL::PresetSavePopup>(JCL::PresetSavePopup::kComponentName);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    popup->GetNameEditor()->SetText(kSavedName);
    ClickButton(JCL::PresetSavePopup::kOkButtonName);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(ReadId(UserFolder() + "/Qzbank/" + kSavedName).mName, kSavedName);
    // "Qzsaved Third" doesn't match the fixture's "qzedit" search, so the query has to change
    // before the new row can be listed.
    Get<JCL::SmartSearchBar>("searchbar")->SetText("qzsaved");
    EXPECT_TRUE(RowsBecome({kSavedName})) << testing::PrintToString(Rows());
}

} // namespace

} // namespace ControllerPresetEdits_test
} // namespace
