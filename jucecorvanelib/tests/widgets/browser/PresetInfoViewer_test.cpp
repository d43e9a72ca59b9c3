/*
 * Runs gtest cases against a PresetInfoViewer built from XML together with the preset browser, its
 * result list and a message popup, over preset files on disk and the database that indexes them. A
 * typical case selects rows, calls the slot on which the viewer refreshes, enters text or presses
 * a button, and then checks three places: the popup, the preset file read back and the database.
 * The fixture owns the rig, and the widget pointers it keeps point into the rig's view. Rows and
 * files are looked up by name anew after each edit, since a rename or a change of bank moves the
 * file.
 */
#include "jucecorvanelib/src/widgets/browser/PresetInfoViewer.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/EditableButton.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledComponent.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/tests/widgets/browser/BrowserScreenRig.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetInfoViewer_test {

using testsupport::gui::MakeMouseEvent;
using V = PresetInfoViewer;

// Lays out the viewer as text, with the child named by inLeaveOut dropped; the default argument
// drops none. The holder around the comment editor stays even when the editor itself is left out.
std::string ViewerXml(const std::string& inLeaveOut = std::string())
{
    // A left-out child becomes an empty string in place, so the concatenation around it still
    // gives well-formed XML.
    const auto part = [&](const std::string& inName, const std::string& inXml) {
        return inName == inLeaveOut ? std::string() : inXml;
    };
    const auto textbox = [&](const char* inName, int inY) {
        return part(inName, "<textbox title='" + std::string(inName) + "' x='0' y='" + std::to_string(inY) +
                                "' w='150' h='20' editable='1'/>");
    };
    // The inner text box and button take their titles from the combobox's own name plus " text"
    // and " button". Their widths, 130 and 20, fill the outer 150.
    const auto combobox = [&](const char* inName, const char* inType, int inY) {
        const std::string name(inName);
        return part(name, "<browsercombobox title='" + name + "' item-type='" + inType + "' x='0' y='" +
                              std::to_string(inY) + "' w='150' h='20'><textbox title='" + name +
                              " text' x='0' y='0' w='130' h='20' editable='1'/><button title='" + name +
                              " button' x='130' y='0' w='20' h='20'/></browsercombobox>");
    };
    // inExtra is pasted into the tag as it is, so it has to be empty or hold complete attributes
    // such as toggle='1'.
    const auto button = [&](const char* inName, int inX, const char* inExtra) {
        return part(inName, "<button title='" + std::string(inName) + "' x='" + std::to_string(inX) +
                                "' y='178' w='40' h='20' " + inExtra + "/>");
    };
    // The left column is a stack without overlaps: name at 0, designer at 20, comment holder at
    // 40, type at 60, pack at 80 and characteristics from 100 to 160. The buttons start at 178.
    return "<preset-viewer title='Viewer' x='300' y='200' w='300' h='200'>"
           "<smartcomponent title='Comment Holder' x='0' y='40' w='150' h='20'>" +
           textbox(V::kCommentEditorName, 0) + "</smartcomponent>" + textbox(V::kNameEditorName, 0) +
           textbox(V::kSoundDesignerEditorName, 20) + combobox(V::kTypeSelectorName, "Types", 60) +
           combobox(V::kPackSelectorName, "Packs", 80) +
           part(V::kCharacteristicsName, "<editablesmartfilledcomponent title='" + std::string(V::kCharacteristicsName) +
                                             "' x='0' y='100' w='150' h='60' item-h='20' elem-by-row='2' "
                                             "fontsize='12' resize-font='1'/>") +
           part(V::kPlaylistsViewerName, "<smartfilledcomponent title='" + std::string(V::kPlaylistsViewerName) +
                                             "' table='Playlists' column='name' x='160' y='0' w='140' h='60' "
                                             "item-h='20'/>") +
           button(V::kFavoriteButtonName, 0, "toggle='1'") + button(V::kSaveButtonName, 50, "") +
           button(V::kDeleteButtonName, 100, "") + "</preset-viewer>";
}

// The browser screen and the viewer built together over Amber, Blue and Coral (user presets),
// plus the factory preset Dusk (pack Pads) where a test writes it.
class PresetInfoViewerTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test runs with a null mViewer or
    // mMessage.
    void SetUp() override { ASSERT_TRUE(Build()) << mRig.Error(); }

    // Builds the screen once, looks up the widgets by title and fills the result list. It gives
    // false when the view refuses the XML or when the viewer or the popup is not found;
    // mRig.Error() is then printed by SetUp.
    bool Build(const std::string& inLeaveOut = std::string())
    {
        if (!mRig.mView->Build(test::ScreenXml() + ViewerXml(inLeaveOut)))
            return false;
        mRig.mBrowser = mRig.mView->Get<PresetBrowser>(PresetBrowser::kComponentName);
        mRig.mList = mRig.mView->Get<PresetBrowserResultList>("PRL Body");
        mViewer = mRig.mView->Get<PresetInfoViewer>("Viewer");
        mMessage = mRig.mView->Get<MessagePopup>(MessagePopup::kComponentName);
        if (!mViewer || !mMessage)
            return false;
        // Starts each test with the popup closed, so that an empty Shown() afterwards means that
        // the edit raised no message.
        mMessage->CloseComponent(std::string());
        // Row() and Select() work on the loaded results, so the list is filled before a test body
        // begins.
        mRig.mBrowser->UpdateResults(true, false);
        return true;
    }
    PresetBrowserController& Controller() { return *mRig.mController; }
    // Position of the name in the results as they are now. A name that is absent gives the number
    // of rows, one past the last: with three presets, 3. Don't keep the value across an edit, as
    // names and their order can change.
    int Row(const std::string& inName)
    {
        const std::vector<std::string> names = mRig.RowNames();
        return static_cast<int>(std::find(names.begin(), names.end(), inName) - names.begin());
    }
    // Replaces the selection and then calls the viewer's slot directly, so the fields already show
    // the new selection when this returns.
    void Select(const std::vector<std::string>& inNames)
    {
        std::vector<int> rows;
        for (const std::string& name : inNames)
            rows.push_back(Row(name));
        mRig.mList->SetSelectedRows(rows, false);
        mViewer->CallSlot<void(const std::string&, int)>("component-event", std::string(), 0);
    }
    // Types into the box and presses Return.
    static void Enter(TextBox& inBox, const std::string& inText)
    {
        // The false keeps JUCE from sending a text change message, so it is the Return callback on
        // the next line that commits the text.
        inBox.GetEditor().setText(juce::String(inText), false);
        inBox.textEditorReturnKeyPressed(inBox.GetEditor());
    }
    // The popup's title and text joined as "title | text", or an empty string while no message is
    // up.
    std::string Shown() const { return test::ShownMessage(*mMessage); }
    void ClickMessageButton(int inIndex) { test::PressMessageButton(*mMessage, inIndex); }
    // The preset file as written now, by its row's path.
    PresetDataId FileOf(const std::string& inName)
    {
        // An absent name returns a default-constructed id without failing here; the caller's
        // comparison is then what fails. The bounds check below keeps that one-past-the-end row
        // from being used as an index.
        const int row = Row(inName);
        PresetDataId id;
        if (row < static_cast<int>(mRig.RowNames().size()))
        {
            // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value
            // and so fit only void functions.
            EXPECT_TRUE(ReadPresetIdFromFile(Controller().GetModel().mRows[static_cast<std::size_t>(row)].mFilePath, id));
        }
        return id;
    }
    // The query runs as given, so text values in it need their own quotes. Numbers come back as
    // text too, which is why counts and flags are compared with "0" and "1".
    std::string Column(const std::string& inSql)
    {
        std::string text;
        Controller().GetConnection().executeForText(inSql, text);
        return text;
    }
    // The factory preset Dusk in pack Pads, indexed.
    std::string AddFactoryDusk()
    {
        return AddPreset(true, "Pads", "Dusk", [](PresetDataId& ioId) { ioId.mType = "Bass"; });
    }
    // Writes a preset file, indexes it and reloads the results, then returns the path under which
    // it was indexed. inEdit changes the id before it is written and may be empty. Row numbers
    // taken before this call may no longer fit, so select afterwards.
    std::string AddPreset(bool inFactory, const std::string& inPack, const std::string& inName,
                          const std::function<void(PresetDataId&)>& inEdit)
    {
        // The canonical form is the one handed to the index, so a test can later find the row by
        // comparing file_path with the returned string.
        const std::string path = PresetBrowserController::GetCanonicalPath(
            mRig.mTree.Write(mRig.mTree.Product(), inFactory, inPack, inName, 1600000000, inEdit));
        // The id is read back from the file rather than put together by hand, so the index
        // receives what was really stored, inEdit's changes included.
        PresetDataId id;
        EXPECT_TRUE(ReadPresetIdFromFile(path, id));
        EXPECT_GT(Controller().UpdatePresetInDatabase(id, path, 1600000000, true), 0);
        mRig.mBrowser->UpdateResults(true, false);
        return path;
    }

    // Owns the view and everything in it; the two pointers below are set by Build and are valid
    // only as long as this lives.
    test::BrowserScreenRig mRig;
    PresetInfoViewer* mViewer = nullptr;
    MessagePopup* mMessage = nullptr;
};

TEST_F(PresetInfoViewerTest, MissingChildrenAreNamed)
{
    // Each text is searched for inside the rig's error, so it pins the component that is named but
    // allows other words around it.
    const std::pair<const char*, const char*> cases[] = {
        {V::kCharacteristicsName,
         "Mandatory component preset_viewer_characteristics for the characteristics not found"},
        {V::kCommentEditorName, "Mandatory component Preset Comments Editor not found"},
        {V::kPackSelectorName, "Mandatory component Preset Pack Selector not found"},
        {V::kFavoriteButtonName, "Mandatory component Preset Favorite Selector for the favorite button not found"},
        {V::kDeleteButtonName, "Mandatory component delete cancel preset button not found"},
    };
    for (const auto& missing : cases)
    {
        // A fresh rig for each case, as the fixture's own has already built a complete screen. One
        // child is missing at a time, so the message can only be about that one.
        test::BrowserScreenRig rig;
        EXPECT_FALSE(rig.mView->Build(test::ScreenXml() + ViewerXml(missing.first))) << missing.first;
        EXPECT_NE(rig.Error().find(missing.second), std::string::npos) << rig.Error();
    }
    // The playlists viewer is optional.
    test::BrowserScreenRig rig;
    EXPECT_TRUE(rig.mView->Build(test::ScreenXml() + ViewerXml(V::kPlaylistsViewerName))) << rig.Error();
}

TEST_F(PresetInfoViewerTest, OnePresetShowsItsFieldsAndTakesAnEdit)
{
    Select({"Blue"});
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "Blue");
    EXPECT_EQ(mViewer->GetSoundDesignerEditor()->GetCommittedText(), "Ann");
    EXPECT_EQ(mViewer->GetTypeSelector()->GetShownText(), "Keys");
    EXPECT_EQ(mViewer->GetPackSelector()->GetShownText(), "Leads");
    EXPECT_TRUE(mViewer->GetNameEditor()->isEnabled());
    EXPECT_TRUE(mViewer->GetSaveButton()->isVisible());
    EXPECT_TRUE(mViewer->GetDeleteButton()->isVisible());

    // The comment must reach both stores: the file, which is read back, and the index, which is
    // queried.
    Enter(*mViewer->GetCommentEditor(), "warm and wide");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(FileOf("Blue").mComment, "warm and wide");
    EXPECT_EQ(Column("SELECT comment FROM Preset_Id WHERE name = 'Blue'"), "warm and wide");
    // The row stays selected and shown.
    EXPECT_EQ(mRig.mList->GetSelectedRows(), std::vector<int>{Row("Blue")});

    // A trailing asterisk is the modified marker and not part of the name, so "Azure*" is stored
    // as "Azure". The file is then found under its new name, since Row() no longer knows "Blue".
    Enter(*mViewer->GetNameEditor(), "Azure*");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(mRig.RowNames(), (std::vector<std::string>{"Amber", "Azure", "Coral"}));
    EXPECT_EQ(FileOf("Azure").mName, "Azure");
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "Azure");
}

TEST_F(PresetInfoViewerTest, SeveralPresetsShowCommonValuesAndKeepTheirOwn)
{
    Select({"Amber", "Coral"});
    EXPECT_EQ(mViewer->GetModel().GetSelectionCount(), 2u);
    // Amber and Coral differ in name and designer (Zed and Bob), so both boxes are empty, and the
    // designer box explains itself through its placeholder. Type and pack agree, Bass and Pads,
    // and are shown as they are.
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "");
    EXPECT_EQ(mViewer->GetSoundDesignerEditor()->GetCommittedText(), "");
    EXPECT_EQ(mViewer->GetSoundDesignerEditor()->GetEditor().getTextToShowWhenEmpty(), V::kMultipleSelection);
    EXPECT_EQ(mViewer->GetTypeSelector()->GetShownText(), "Bass");
    EXPECT_EQ(mViewer->GetPackSelector()->GetShownText(), "Pads");
    // One name can't be given to several presets, so the box is locked for as long as more than
    // one is selected.
    EXPECT_FALSE(mViewer->GetNameEditor()->isEnabled());

    // The designer left empty stays each one's; the type goes to both; an empty comment is not spread.
    Enter(*mViewer->GetTypeSelector()->GetTextBox(), "Keys");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(FileOf("Amber").mType, "Keys");
    EXPECT_EQ(FileOf("Coral").mType, "Keys");
    EXPECT_EQ(FileOf("Amber").mSoundDesigner, "Zed");
    EXPECT_EQ(FileOf("Coral").mSoundDesigner, "Bob");
    EXPECT_EQ(FileOf("Amber").mName, "Amber");
}

// A field the user left as shown is not written: what the file holds stays, though the index
// still shows an older value (the file was changed elsewhere since it was read).
TEST_F(PresetInfoViewerTest, AFieldLeftAsShownKeepsWhatTheFileHolds)
{
    // Rewrites the file behind the index's back: the file now says Eve and Bass while the index
    // still says Ann and Keys.
    mRig.mTree.Write(mRig.mTree.Product(), false, "Leads", "Blue", 1600000000, [](PresetDataId& ioId) {
        ioId.mType = "Bass";
        ioId.mSoundDesigner = "Eve";
    });
    Select({"Blue"});
    // These two are preconditions. If the viewer showed Eve and Bass already, the checks below
    // would hold even for code that wrote every field back.
    ASSERT_EQ(mViewer->GetSoundDesignerEditor()->GetCommittedText(), "Ann");
    ASSERT_EQ(mViewer->GetTypeSelector()->GetShownText(), "Keys");

    // Of the fields only the comment differs from what was shown, so only it is written. Writing
    // all the fields back would turn Eve into Ann and Bass into Keys.
    Enter(*mViewer->GetCommentEditor(), "only the comment");
    EXPECT_EQ(Shown(), "");
    const PresetDataId written = FileOf("Blue");
    EXPECT_EQ(written.mComment, "only the comment");
    EXPECT_EQ(written.mSoundDesigner, "Eve");
    EXPECT_EQ(written.mType, "Bass");
}

// Names from archives, other versions or copied files: more than a field takes, or characters it
// refuses. Such a field shows the stored text whole, cannot be typed into, and an edit of another
// field leaves it (and the file's place) as it is.
TEST_F(PresetInfoViewerTest, FieldsTheEditorsCannotHoldAreShownWholeAndKept)
{
    struct SCase
    {
        const char* mWhat;
        const char* mName;
        const char* mPack;
        const char* mDesigner;
        const char* mType;
        // Names of the fields that must be locked for this preset; the loop below expects each of
        // the four checked fields not listed here to be enabled.
        std::vector<std::string> mReadOnly;
    };
    // The name box holds 32 characters and the bank box 21, and neither keeps accented letters.
    // The second case is plain text of 40 characters, so its length alone locks the name; in the
    // third a bank of 25 characters and an accented type are locked while the short name "Odd"
    // stays open.
    const SCase cases[] = {
        {"accents and 40 characters", "Rp Café long name, over thirty-two chars", "Rp Bänk", "José", "Bass",
         {V::kNameEditorName, V::kSoundDesignerEditorName, V::kPackSelectorName}},
        {"a plain name of 40 characters", "A plain ascii name of forty characters..", "Plain", "Ann", "Bass",
         {V::kNameEditorName}},
        {"a long bank and an accented type", "Odd", "A bank name over 21 chars", "Ann", "Überdrive",
         {V::kPackSelectorName, V::kTypeSelectorName}},
    };
    for (const SCase& odd : cases)
    {
        SCOPED_TRACE(odd.mWhat);
        const std::string path = AddPreset(false, odd.mPack, odd.mName, [&](PresetDataId& ioId) {
            ioId.mSoundDesigner = odd.mDesigner;
            ioId.mType = odd.mType;
        });
        Select({odd.mName});
        const std::map<std::string, juce::Component*> fields = {
            {V::kNameEditorName, mViewer->GetNameEditor()},
            {V::kSoundDesignerEditorName, mViewer->GetSoundDesignerEditor()},
            {V::kPackSelectorName, mViewer->GetPackSelector()},
            {V::kTypeSelectorName, mViewer->GetTypeSelector()}};
        const std::set<std::string> readOnly(odd.mReadOnly.begin(), odd.mReadOnly.end());
        // Checks both directions: a field that can't hold its text is locked, and one that can is
        // not locked along with it.
        for (const auto& [name, field] : fields)
            EXPECT_EQ(field->isEnabled(), readOnly.count(name) == 0) << name;
        EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), odd.mName);
        EXPECT_EQ(mViewer->GetSoundDesignerEditor()->GetCommittedText(), odd.mDesigner);
        EXPECT_EQ(mViewer->GetPackSelector()->GetShownText(), odd.mPack);
        EXPECT_EQ(mViewer->GetTypeSelector()->GetShownText(), odd.mType);
        EXPECT_TRUE(mViewer->GetCommentEditor()->isEnabled());

        Enter(*mViewer->GetCommentEditor(), "only the comment");
        EXPECT_EQ(Shown(), "");
        mMessage->CloseComponent(std::string());
        PresetDataId written;
        // Reads the path from before the edit instead of going through FileOf(), which would
        // follow the row to a new place and hide a move.
        ASSERT_TRUE(ReadPresetIdFromFile(path, written)) << "the file moved or went: " << path;
        EXPECT_EQ(written.mComment, "only the comment");
        EXPECT_EQ(written.mName, odd.mName);
        EXPECT_EQ(written.mPack, odd.mPack);
        EXPECT_EQ(written.mSoundDesigner, odd.mDesigner);
        EXPECT_EQ(written.mType, odd.mType);
        // Counts the folder's entries by walking to the end iterator. Each case has a bank of its
        // own, so anything above 1 would be a second copy left by the edit.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                                std::filesystem::directory_iterator()),
                  1)
            << "another file beside " << path;
        EXPECT_EQ(Column("SELECT COUNT(*) FROM Preset_Id WHERE file_path = '" + path + "'"), "1");
        // These are the names the bank box would make of the stored ones: "Rp Bänk" without its
        // accented letter, and the long name cut to 21 characters. Finding either would mean that
        // the box's version had been saved as a new bank.
        EXPECT_EQ(Column("SELECT COUNT(*) FROM Packs WHERE name = 'Rp Bnk' OR name = 'A bank name over 21 c'"), "0");
        // The next preset shown is editable again.
        Select({"Blue"});
        EXPECT_TRUE(mViewer->GetNameEditor()->isEnabled());
        EXPECT_TRUE(mViewer->GetPackSelector()->isEnabled());
        // Refused characters go first and the cut comes second. The typed text has 34 characters;
        // without the accented letter it has 33, and the cut to 32 drops the last "o". Cutting
        // first would have ended in "thirty-t".
        Enter(*mViewer->GetNameEditor(), "Blue Café and more than thirty-two");
        EXPECT_EQ(FileOf("Blue Caf and more than thirty-tw").mName, "Blue Caf and more than thirty-tw")
            << "what is typed still takes the field's rules";
        // Gives Blue its name back, because the next pass of the loop selects it by that name
        // again.
        Enter(*mViewer->GetNameEditor(), "Blue");
    }
}

// A bank chosen from the selector's list is that bank, though typing could not give its name.
TEST_F(PresetInfoViewerTest, ABankChosenFromTheListIsThatBank)
{
    AddPreset(false, "Rp Bänk", "Odd", {});
    Select({"Blue"});
    BrowserCombobox& packs = *mViewer->GetPackSelector();
    auto presenter = std::make_shared<testsupport::gui::RecordingPresenter>();
    // Takes the place of the on-screen menu, so it has to be set before the click that opens the
    // menu. The test can then make the choice itself.
    packs.GetMenu().SetPresenter(presenter);
    packs.onSmartComponentClicked(packs.GetButton(), MakeMouseEvent(*packs.GetButton(), {2.0f, 2.0f}));
    const std::vector<std::string>& items = packs.GetItems();
    const auto chosen = std::find(items.begin(), items.end(), "Rp Bänk");
    // Fatal, because the position worked out below means nothing if the bank isn't in the list.
    ASSERT_NE(chosen, items.end()) << testing::PrintToString(items);
    // Picks count from 1, so the first item is 1 and not 0.
    presenter->Pick(static_cast<int>(chosen - items.begin()) + 1);
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(FileOf("Blue").mPack, "Rp Bänk");
    // The file moves into the folder of the chosen bank, accented letter included. A folder or
    // Packs row named "Rp Bnk" would show that the choice had passed through the text box's
    // filter.
    EXPECT_NE(Controller().GetModel().mRows[static_cast<std::size_t>(Row("Blue"))].mFilePath.find("/User/Rp Bänk/Blue"),
              std::string::npos);
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Packs WHERE name = 'Rp Bnk'"), "0");
}

// Several presets take a comment; their own favourite marks stay.
TEST_F(PresetInfoViewerTest, SeveralPresetsKeepTheirFavouriteMarks)
{
    // Marks Amber alone. Keys are numbers in the index but are passed here as text.
    Controller().SetFavorite({std::to_string(Controller().GetPresetKey(mRig.mPaths["Amber"]))}, true);
    Select({"Amber", "Coral"});
    // With mixed marks the button shows off. Writing that shown state along with the comment would
    // clear Amber's mark, which the checks below rule out.
    EXPECT_FALSE(mViewer->GetFavoriteButton()->GetToggleState());
    Enter(*mViewer->GetCommentEditor(), "both of them");
    EXPECT_EQ(FileOf("Amber").mComment, "both of them");
    EXPECT_EQ(FileOf("Coral").mComment, "both of them");
    EXPECT_TRUE(FileOf("Amber").mFavorite);
    EXPECT_FALSE(FileOf("Coral").mFavorite);
    EXPECT_EQ(Column("SELECT favorite FROM Preset_Id WHERE name = 'Amber'"), "1");
}

TEST_F(PresetInfoViewerTest, ThePlaylistsHoldingThePresetAreListed)
{
    // Playlists are numbered from 0 here but shown from 1, so number 0 appears as "1 - Live" and
    // number 2 as "3 - Studio".
    Controller().SavePlaylist("Live", 0);
    Controller().SavePlaylist("Studio", 2);
    Controller().AddPresetToPlaylist(mRig.mPaths["Coral"], 0, 0);
    Controller().AddPresetToPlaylist(mRig.mPaths["Coral"], 2, 4);
    Select({"Coral"});
    SmartFilledComponent& playlists = *mViewer->GetPlaylistsViewer();
    std::vector<std::string> shown;
    for (int k = 0; k < playlists.GetItemCount(); ++k)
        shown.push_back(playlists.GetItemText(k));
    EXPECT_EQ(shown, (std::vector<std::string>{"1 - Live", "3 - Studio"}));
    // Blue is in no playlist, so Coral's two lines must go and not linger from the last selection.
    Select({"Blue"});
    EXPECT_EQ(playlists.GetItemCount(), 0);
}

TEST_F(PresetInfoViewerTest, ANewPackThroughTheSelectorMovesThePreset)
{
    Select({"Blue"});
    Enter(*mViewer->GetPackSelector()->GetTextBox(), "Fresh");
    EXPECT_EQ(Shown(), "");
    // Outside sound-design mode a bank that doesn't exist yet is created as a user bank, with the
    // factory flag at 0.
    EXPECT_EQ(Column("SELECT factory FROM Packs WHERE name = 'Fresh'"), "0");
    EXPECT_EQ(FileOf("Blue").mPack, "Fresh");
    EXPECT_NE(Controller().GetModel().mRows[static_cast<std::size_t>(Row("Blue"))].mFilePath.find("/User/Fresh/Blue"),
              std::string::npos);
    // A new type the same way.
    Enter(*mViewer->GetTypeSelector()->GetTextBox(), "Drone");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Types WHERE name = 'Drone'"), "1");
    EXPECT_EQ(FileOf("Blue").mType, "Drone");
    // An existing pack adds no row.
    Enter(*mViewer->GetPackSelector()->GetTextBox(), "Pads");
    EXPECT_EQ(Column("SELECT COUNT(*) FROM Packs WHERE name = 'Pads'"), "1");
    EXPECT_EQ(FileOf("Blue").mPack, "Pads");
}

TEST_F(PresetInfoViewerTest, RefusedEditsWriteNothing)
{
    struct SCase
    {
        const char* mBox; // "name" or "pack"
        const char* mText;
        const char* mShownPrefix;
    };
    // "Amber" is refused because that preset lies in Pads too, the same bank as Coral. The dot
    // cases cover names made only of dots and spaces as well as names that merely begin with a
    // dot, for presets and for banks.
    const SCase cases[] = {
        {"name", "Amber", "Overwriting | You are trying to update to an existing preset."},
        {"name", "..", "Invalid name | Preset Name '..' can not be used"},
        {"name", " . ", "Invalid name | Preset Name ' . ' can not be used"},
        {"pack", "...", "Invalid name | Bank '...' can not start with a dot or be made of dots and spaces only."},
        {"name", ".Warm", "Invalid name | Preset Name '.Warm' can not be used"},
        {"pack", ".Pads", "Invalid name | Bank '.Pads' can not start with a dot or be made of dots and spaces only."},
        {"pack", "FACTORY", "Invalid name | FACTORY is a reserved bank name"},
        // The name box takes a modified marker once the edited preset changes: only one goes.
        {"name", "Coral**", "Invalid name | Preset Name 'Coral*' can not be used"},
    };
    for (const SCase& refused : cases)
    {
        // Selected anew for each case, so that no case starts from text left in a box by the one
        // before.
        Select({"Coral"});
        mViewer->OnSlotPresetChanged(PresetDataId(), 0, -1);
        TextBox& box = std::string(refused.mBox) == "name" ? *mViewer->GetNameEditor()
                                                           : *mViewer->GetPackSelector()->GetTextBox();
        Enter(box, refused.mText);
        // rfind with position 0 can only match at the very start, so this is a "starts with" test;
        // the popup may say more after the prefix.
        EXPECT_EQ(Shown().rfind(refused.mShownPrefix, 0), 0u) << Shown();
        mMessage->CloseComponent(std::string());
        EXPECT_EQ(FileOf("Coral").mName, "Coral") << refused.mText;
        EXPECT_EQ(FileOf("Coral").mPack, "Pads") << refused.mText;
        // After a refusal the name box is back to the stored name and does not keep the rejected
        // text.
        EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "Coral");
    }
}

TEST_F(PresetInfoViewerTest, ACommentOfAPresetOtherThanTheEditedOneIsWritten)
{
    // Makes Amber the edited preset while Coral is the selected one. The comment has to follow the
    // selection into Coral's file.
    PresetData edited;
    edited.mId = mRig.mIds["Amber"];
    mRig.mManager.SetEdited(edited);
    Select({"Coral"});
    Enter(*mViewer->GetCommentEditor(), "not the edited one");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(FileOf("Coral").mComment, "not the edited one");
}

TEST_F(PresetInfoViewerTest, FactoryPresetsAreReadOnlyOutsideSoundDesign)
{
    AddFactoryDusk();
    Select({"Dusk"});
    EXPECT_TRUE(mViewer->GetModel().GetInfo().mFactory);
    for (juce::Component* editor :
         std::vector<juce::Component*>{mViewer->GetNameEditor(), mViewer->GetCommentEditor(),
                                       mViewer->GetSoundDesignerEditor(), mViewer->GetTypeSelector(),
                                       mViewer->GetPackSelector(), mViewer->GetCharacteristics()})
        EXPECT_FALSE(editor->isEnabled()) << editor->getName();
    EXPECT_FALSE(mViewer->GetSaveButton()->isVisible());
    EXPECT_FALSE(mViewer->GetDeleteButton()->isVisible());
    EXPECT_TRUE(mViewer->GetFavoriteButton()->isEnabled());
    // Calls the slot although the button is hidden: the refusal must come from the delete request
    // itself and not depend on the button being out of reach.
    mViewer->CallSlot<void(int)>("delete-preset", 1);
    EXPECT_EQ(Shown(), "Delete Presets | You are not allowed to delete the selected presets");

    // A user pack named as a factory pack stays the user's: its presets stay editable.
    Select({"Coral"});
    EXPECT_FALSE(mViewer->GetModel().GetInfo().mFactory);
    Enter(*mViewer->GetCommentEditor(), "still mine");
    EXPECT_EQ(FileOf("Coral").mComment, "still mine");
    EXPECT_TRUE(mViewer->GetSaveButton()->isVisible());
}

TEST_F(PresetInfoViewerTest, SoundDesignEditsFactoryPresetsAndTakesItsKeys)
{
    AddFactoryDusk();
    const auto key = [](char inCharacter) { return juce::KeyPress(inCharacter, juce::ModifierKeys(), inCharacter); };
    const juce::KeyPress z = key('z');
    Select({"Dusk"});
    // Outside sound-design mode the key is not taken; in JUCE a false result lets it go on to
    // other handlers.
    EXPECT_FALSE(mViewer->keyPressed(z));

    // The mode is set on both the manager and the controller, and Dusk is selected again so that
    // the viewer works out anew what is editable.
    mRig.mManager.mSoundDesign = true;
    Controller().SetSoundDesignMode(true);
    Select({"Dusk"});
    EXPECT_TRUE(mViewer->GetSaveButton()->isVisible());
    EXPECT_TRUE(mViewer->GetCommentEditor()->isEnabled());
    // "z" applies what the fields hold and leaves editing; "q" edits again; other keys pass.
    mViewer->GetCommentEditor()->SetText("by the designer");
    EXPECT_TRUE(mViewer->keyPressed(z));
    EXPECT_EQ(FileOf("Dusk").mComment, "by the designer");
    EXPECT_FALSE(mViewer->IsEditing());
    EXPECT_TRUE(mViewer->keyPressed(key('q')));
    EXPECT_TRUE(mViewer->IsEditing());
    EXPECT_TRUE(mViewer->keyPressed(key('d')));
    EXPECT_FALSE(mViewer->keyPressed(key('x')));

    // A new bank made in sound-design mode is a factory bank.
    Enter(*mViewer->GetPackSelector()->GetTextBox(), "Studio");
    EXPECT_EQ(Column("SELECT factory FROM Packs WHERE name = 'Studio'"), "1");
    EXPECT_EQ(FileOf("Dusk").mPack, "Studio");
}

TEST_F(PresetInfoViewerTest, DeleteAsksWithTheCountAndDeletes)
{
    Select({"Amber"});
    // Argument 0 asks nothing; only 1 brings up the question.
    mViewer->CallSlot<void(int)>("delete-preset", 0);
    EXPECT_EQ(Shown(), "");
    mViewer->CallSlot<void(int)>("delete-preset", 1);
    EXPECT_EQ(Shown(), "Delete Presets | Are you sure you want to delete 1 preset ?");
    // Button 1 declines, so all three rows remain. Button 0, used further down, confirms.
    ClickMessageButton(1);
    EXPECT_EQ(mRig.RowNames().size(), 3u);

    Select({"Amber", "Blue"});
    // Copied before the deletion, so that the file's absence can be checked afterwards.
    const std::string amber = mRig.mPaths["Amber"];
    mViewer->CallSlot<void(int)>("delete-preset", 1);
    EXPECT_EQ(Shown(), "Delete Presets | Are you sure you want to delete 2 presets ?");
    ClickMessageButton(0);
    EXPECT_EQ(mRig.RowNames(), std::vector<std::string>{"Coral"});
    EXPECT_FALSE(std::ifstream(amber).good());
    // Once the selected rows are gone the selection moves to a row that still exists, here row 0
    // with Coral.
    EXPECT_EQ(mRig.mList->GetSelectedRows(), std::vector<int>{0});
}

TEST_F(PresetInfoViewerTest, FavouriteClickMarksTheShownPresets)
{
    Select({"Amber", "Coral"});
    // The state is set first because the handler is called directly, without a real click that
    // would flip the button.
    mViewer->GetFavoriteButton()->SetToggleState(true);
    mViewer->onSmartComponentClicked(mViewer->GetFavoriteButton(), MakeMouseEvent(*mViewer->GetFavoriteButton(), {1, 1}));
    EXPECT_TRUE(FileOf("Amber").mFavorite);
    EXPECT_TRUE(FileOf("Coral").mFavorite);
    EXPECT_FALSE(FileOf("Blue").mFavorite);
    // The list's own row carries the mark as well, without another selection or reload by the
    // test.
    EXPECT_TRUE(mRig.mList->mRows[static_cast<std::size_t>(Row("Amber"))].mIsFavourite);
}

TEST_F(PresetInfoViewerTest, CharacteristicsChangeByTheLogOverSeveralPresets)
{
    // Neither selected preset has Wide, and each has one characteristic the other lacks. The panel
    // therefore stands for a mix that matches neither preset exactly.
    Controller().AddCharacteristics({"Dark", "Soft", "Wide"});
    Controller().linkPresetToCharacteristics({"Dark"}, mRig.mController->GetPresetKey(mRig.mPaths["Amber"]));
    Controller().linkPresetToCharacteristics({"Soft"}, mRig.mController->GetPresetKey(mRig.mPaths["Coral"]));
    Controller().linkPresetToCharacteristics({"Wide"}, mRig.mController->GetPresetKey(mRig.mPaths["Blue"]));
    Select({"Amber", "Coral"});
    SmartFilledComponent& panel = *mViewer->GetCharacteristics();
    // Wide added to both, Dark taken from Amber, Soft left to Coral.
    for (const char* name : {"Wide", "Dark"})
        for (int k = 0; k < panel.GetItemCount(); ++k)
            if (panel.GetItemText(k) == name)
                panel.GetItem(k)->mouseDown(MakeMouseEvent(*panel.GetItem(k), {5.0f, 5.0f}));
    // One entry for each click; the save works from these entries and not from the panel's final
    // look.
    ASSERT_EQ(panel.GetChangeLog().size(), 2u);
    // Return in the comment box is what triggers the save; with several presets selected an empty
    // comment leaves theirs alone.
    Enter(*mViewer->GetCommentEditor(), "");
    // Amber goes from Dark to Dark and Wide, then loses Dark. Coral goes from Soft to Soft and
    // Wide, and the removal of Dark finds nothing to take. Copying the panel's state to both would
    // have made the two lists equal.
    EXPECT_EQ(FileOf("Amber").mCharacteristics, std::vector<std::string>{"Wide"});
    EXPECT_EQ(FileOf("Coral").mCharacteristics, (std::vector<std::string>{"Soft", "Wide"}));
}

// The panel's items come from fills of different lengths; each shows its name in the panel's font,
// those made once the panel had grown too.
TEST_F(PresetInfoViewerTest, EveryCharacteristicShowsInThePanelsFont)
{
    const std::vector<std::string> names = {"Bright", "Dark", "Hard", "Short", "Simple", "Soft", "Wide"};
    Controller().AddCharacteristics(names);
    Controller().linkPresetToCharacteristics({"Dark"}, mRig.mController->GetPresetKey(mRig.mPaths["Amber"]));
    Controller().linkPresetToCharacteristics(names, mRig.mController->GetPresetKey(mRig.mPaths["Blue"]));
    Select({"Amber"});
    const SmartFilledComponent& panel = *mViewer->GetCharacteristics();
    // Seven names plus one, so at least 8 items; the loop then checks every item there is and not
    // just the named ones.
    ASSERT_GE(panel.GetItemCount(), static_cast<int>(names.size()) + 1);
    for (int k = 0; k < panel.GetItemCount(); ++k)
    {
        // 12 is the fontsize that ViewerXml gives the panel.
        EXPECT_EQ(panel.GetItem(k)->GetFont().getHeight(), 12.0f) << panel.GetItemText(k);
        EXPECT_TRUE(panel.GetItem(k)->isVisible()) << panel.GetItemText(k);
    }
}

TEST_F(PresetInfoViewerTest, NothingSelectedShowsTheEditedPresetWithItsOwnKeys)
{
    // Selects two other presets first, so that keys left over from an earlier selection would show
    // up in the checks below.
    Select({"Amber", "Coral"});
    PresetData edited;
    edited.mId = mRig.mIds["Blue"];
    mRig.mManager.SetEdited(edited);
    mRig.mList->SetSelectedRows({}, false);
    mViewer->CallSlot<void()>("UpdatePresetInfo");
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "Blue");
    // Exactly one key, Blue's, which is what steers the comment into Blue's file and keeps Amber's
    // empty. Keys are held as text, hence the conversion.
    ASSERT_EQ(mViewer->GetModel().GetInfo().mKeys.size(), 1u);
    EXPECT_EQ(std::stoll(mViewer->GetModel().GetInfo().mKeys[0]), Controller().GetPresetKey(mRig.mPaths["Blue"]));
    Enter(*mViewer->GetCommentEditor(), "edited one");
    EXPECT_EQ(FileOf("Blue").mComment, "edited one");
    EXPECT_EQ(FileOf("Amber").mComment, "");

    // A preset the index does not hold is shown read-only.
    edited.mId.mName = "Unsaved";
    mRig.mManager.SetEdited(edited);
    mViewer->CallSlot<void()>("UpdatePresetInfo");
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), "Unsaved");
    EXPECT_TRUE(mViewer->GetModel().GetInfo().mKeys.empty());
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    EXPECT_FALSE(mViewer->GetDeleteButton()->isVisible());
}

TEST_F(PresetInfoViewerTest, RowsOutsideTheResultsAreSkipped)
{
    mRig.mList->SetSelectedRows({Row("Blue"), 7, -2}, false);
    // A model of its own on the same manager, loaded directly. Of the rows 1, 7 and -2 only Blue's
    // exists among the three results, so one preset is counted and the others are dropped without
    // an error.
    PresetInfoModel model(mRig.mManager);
    model.LoadSelection({Row("Blue"), 7, -2});
    ASSERT_EQ(model.GetSelectionCount(), 1u);
    EXPECT_EQ(model.GetInfo().Get(PresetInfoModel::SSelectionInfo::kName), "Blue");
}

TEST_F(PresetInfoViewerTest, SaveRequestsAndTheNewMultiPlaceholder)
{
    int saves = 0;
    int savesAs = 0;
    mViewer->GetSignal<void()>("Save")->connect([&] { ++saves; });
    mViewer->GetSignal<void()>("SaveAs")->connect([&] { ++savesAs; });
    Select({"Blue"});
    mViewer->CallSlot<void(int)>("SavePreset", 0);
    mViewer->CallSlot<void(int)>("SavePreset", 1);
    // Two calls, one signal: for an ordinary preset just one of the arguments 0 and 1 passes the
    // request on, and it asks for Save, not SaveAs.
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savesAs, 0);

    PresetData multi;
    // The placeholder is set up through both its reserved name and its instrument id. Blue is
    // still selected in the list, yet the viewer must show the placeholder.
    multi.mId.mName = PresetUtils::kNewMultiName;
    multi.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    multi.mId.mFavorite = true;
    mRig.mManager.SetEdited(multi);
    mViewer->CallSlot<void(const std::string&, int)>("component-event", std::string(), 0);
    mViewer->OnCurrentPresetChanged();
    EXPECT_TRUE(mViewer->IsShowingNewMulti());
    EXPECT_EQ(mViewer->GetNameEditor()->GetCommittedText(), PresetUtils::kNewMultiName);
    EXPECT_EQ(mViewer->GetPackSelector()->GetShownText(), "User");
    EXPECT_EQ(mViewer->GetSoundDesignerEditor()->GetCommittedText(), "User");
    EXPECT_TRUE(mViewer->GetFavoriteButton()->GetToggleState());
    EXPECT_FALSE(mViewer->GetCommentEditor()->isEnabled());
    // The placeholder holds none of the last selection's presets: "z" writes nothing to Blue.
    EXPECT_TRUE(mViewer->GetModel().GetInfo().mKeys.empty());
    // The designer box now reads "User". With no keys held there is no preset to apply it to, so
    // Blue keeps Ann.
    mViewer->ApplyEdits();
    EXPECT_EQ(FileOf("Blue").mSoundDesigner, "Ann");
    // For the placeholder the same slot asks for SaveAs, here with argument 0.
    mViewer->CallSlot<void(int)>("SavePreset", 0);
    EXPECT_EQ(savesAs, 1);
}

TEST_F(PresetInfoViewerTest, AFailureInACallbackShowsInTheMessagePopup)
{
    // Throws from inside a listener, so the exception rises through the viewer's slot while it is
    // sending the signal.
    mViewer->GetSignal<void()>("SaveAs")->connect([] { throw std::runtime_error("the disk is full"); });
    PresetData multi;
    multi.mId.mName = PresetUtils::kNewMultiName;
    multi.mId.mInstrumentId = PresetUtils::kPresetHostRow;
    mRig.mManager.SetEdited(multi);
    mViewer->CallSlot<void(const std::string&, int)>("component-event", std::string(), 0);
    // The call still returns true: the exception stops inside the viewer and ends up as a message
    // instead of reaching the caller.
    ASSERT_TRUE(mViewer->CallSlot<void(int)>("SavePreset", 1));
    // The fixed title is checked at the start and the exception's own text anywhere after it,
    // which leaves the wording between them free.
    EXPECT_EQ(Shown().rfind("Error | ", 0), 0u) << Shown();
    EXPECT_NE(Shown().find("the disk is full"), std::string::npos) << Shown();
}

} // namespace PresetInfoViewer_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
