/*
 * Drives the preset save pop-up in a view built from XML and checks what the user is told, what
 * the listener receives, and which clicks and keys close it. The fixture indexes one user preset,
 * builds the message pop-up and the save pop-up in the same view, and opens the latter on that
 * preset. A test then fills the fields and hands a click or key to the pop-up's handler. Results
 * show up in two places: the message pop-up holds refusals and questions, the recording listener
 * holds saves and closes. The last test works without the fixture and covers descriptions that
 * must not build.
 */
#include "jucecorvanelib/src/widgets/browser/PresetSavePopup.h"

#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"
#include "jucecorvanelib/src/widgets/browser/SmartFilledVariants.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/ResultListTestSupport.h"
#include "jucecorvanelib/tests/widgets/browser/SavePopupXml.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace {
namespace PresetSavePopup_test {

using testsupport::gui::MakeMouseEvent;

// The mode can be switched between openings of the pop-up. It decides whether the pack "factory"
// may be saved into, and the saved identity's factory flag follows it.
class SoundDesignManager : public test::RecordingManager
{
public:
    bool IsSoundDesignMode() override { return mSoundDesign; }
    bool mSoundDesign = false;
};

// "saved <name>" for each OnSaveValidated, "closed" for each OnSaveCancelled.
class RecordingSaveListener : public SavePopupListener
{
public:
    void OnSaveValidated(const PresetDataId& inId) override
    {
        // Both lists grow together, so mSaved has one entry for each "saved" event. A test that
        // clears mEvents alone must read the latest identity with mSaved.back().
        mEvents.push_back("saved " + inId.mName);
        mSaved.push_back(inId);
    }
    void OnSaveCancelled() override { mEvents.push_back("closed"); }
    std::vector<std::string> mEvents;
    std::vector<PresetDataId> mSaved;
};

// The pop-up built by the builder next to the message pop-up, over an index holding the user
// preset Amber (pack Pads, type Bass), prepared with Amber and opened.
class PresetSavePopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Resets the framework and registers the elements, so it has to run before the Build
        // below, which needs preset-save-popup and its children to be known.
        test::PrepareBrowserBuild();
        mController = &mManager.IndexTree(mTree);
        // The preset is written to disk and read back, so mAmber is the identity as its file gives
        // it, including the type set by the callback.
        const std::string path = mTree.Write(mTree.Product(), false, "Pads", "Amber", 1600000000,
                                             [](PresetDataId& ioId) { ioId.mType = "Bass"; });
        ASSERT_TRUE(ReadPresetIdFromFile(path, mAmber));
        // A key above 0 means that the index took the row. This entry is what OverwritingAsksFirst
        // runs into when it saves Amber unchanged.
        ASSERT_GT(mController->UpdatePresetInDatabase(mAmber, path, 1600000000, true), 0);
        // Set before Build, because the elements are created from this shared state.
        mView.Builder().GetShared().mPresetManager = &mManager;
        // The message pop-up is part of the description because the save pop-up refuses to build
        // without it, as the last test shows.
        ASSERT_TRUE(mView.Build(testsupport::gui::MessagePopupXml(100, 50) + test::SavePopupXml())) << mView.Error();
        mPopup = mView.Get<PresetSavePopup>(PresetSavePopup::kComponentName);
        mMessage = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPopup, nullptr);
        ASSERT_NE(mMessage, nullptr);
        // Closed at the start, so that Shown() is empty until the save pop-up itself reports
        // something.
        mMessage->CloseComponent(std::string());
        Open(mAmber);
    }
    void Open(const PresetDataId& inId, int inSlot = 0)
    {
        // Prepare puts the identity into the fields and names the listener; OpenComponent only
        // shows the pop-up. Opening again without Prepare keeps the text of the fields, which
        // ReturnAndEscapeInEachField relies on.
        mPopup->Prepare(inId, &mListener, inSlot);
        mPopup->OpenComponent(std::string());
    }
    void Fill(const std::string& inName, const std::string& inAuthor, const std::string& inPack,
              const std::string& inType)
    {
        // The texts go in exactly as given, spaces included, so trimming seen in a result was done
        // by the pop-up. Pack and type are comboboxes, hence the step through their inner text
        // box.
        mPopup->GetNameEditor()->SetText(inName);
        mPopup->GetAuthorEditor()->SetText(inAuthor);
        mPopup->GetPackSelector()->GetTextBox()->SetText(inPack);
        mPopup->GetTypeSelector()->GetTextBox()->SetText(inType);
    }
    void ClickOk() { Click(*mPopup, *mPopup->GetOkButton()); }
    static void Click(DeclarativeUI::ISmartComponentListener& inListener, Button& inButton)
    {
        // The listener is called directly with the button as the source, without the button's own
        // mouse handling. That way one helper serves both the save pop-up and the message pop-up.
        inListener.onSmartComponentClicked(&inButton, MakeMouseEvent(inButton, {1.0f, 1.0f}));
    }
    std::string Shown() const
    {
        // An empty result stands for a closed message pop-up, which lets the case table use "" for
        // a save without any refusal.
        return mMessage->isVisible() ? mMessage->GetTitle()->GetText() + " | " + mMessage->GetMessage()->GetText()
                                     : std::string();
    }

    // Members are destroyed in reverse order: the view with its pop-ups goes before the manager it
    // was given, and the manager before the tree of files it indexed.
    test::PresetTree mTree;
    SoundDesignManager mManager;
    PresetBrowserController* mController = nullptr;
    testsupport::gui::BuiltView mView{600, 400};
    PresetSavePopup* mPopup = nullptr;
    MessagePopup* mMessage = nullptr;
    RecordingSaveListener mListener;
    PresetDataId mAmber;
};

// Several rows break more than one rule, and the text shown tells which check comes first. "New
// Multi  " with an empty author reports the reserved name, so that check precedes the author's;
// "Lead" with a blank author and no pack reports the author; a blank pack with no type reports the
// bank.
TEST_F(PresetSavePopupTest, ChecksInOrderWithTheirTexts)
{
    struct SCase
    {
        const char* mName;
        const char* mAuthor;
        const char* mPack;
        const char* mType;
        bool mSoundDesign;
        const char* mShown; // empty: saved
    };
    // The name is quoted without its trailing spaces ("New Multi  " is shown as 'New Multi'),
    // while the reserved bank text keeps them. "FacTory " is refused, so case and trailing spaces
    // do not matter there, but "Factory Sounds" passes because the whole name has to match. Dots
    // are refused at the start only: "Warm." and "Pads.v2" are saved.
    const SCase cases[] = {
        {"   ", "", "", "", false, "Missing information | Preset Name's name is mandatory."},
        {"New Multi", "Ann", "Pads", "Bass", false, "Reserved Name | Preset Name 'New Multi' is a reserved name."},
        {"New Multi  ", "", "", "", false, "Reserved Name | Preset Name 'New Multi' is a reserved name."},
        {"..", "Ann", "Pads", "Bass", false, "Invalid name | Preset Name '..' can not start with a dot or be made of dots and spaces only."},
        {". . ", "Ann", "Pads", "Bass", false, "Invalid name | Preset Name '. .' can not start with a dot or be made of dots and spaces only."},
        {"Lead", "  ", "", "", false, "Missing information | Author's name is mandatory."},
        {"Lead", "Ann", " ", "", false, "Missing information | Bank's name is mandatory."},
        {".Warm", "Ann", "Pads", "Bass", false,
         "Invalid name | Preset Name '.Warm' can not start with a dot or be made of dots and spaces only."},
        {"Lead", "Ann", ".", "Bass", true, "Invalid name | Bank '.' can not start with a dot or be made of dots and spaces only."},
        {"Lead", "Ann", ".Pads", "Bass", false,
         "Invalid name | Bank '.Pads' can not start with a dot or be made of dots and spaces only."},
        {"Warm.", "Ann", "Pads.v2", "Bass", false, ""},
        {"Lead", "Ann", "Pads", "  ", false, "Missing information | Type's name is mandatory."},
        {"Lead", "Ann", "FacTory ", "Bass", false, "Reserved bank name | FacTory  is a reserved bank name"},
        {"Lead", "Ann", "factory", "Bass", true, ""},
        {"Lead", "Ann", "Factory Sounds", "Bass", false, ""},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string("'") + c.mName + "' '" + c.mPack + "'");
        mManager.mSoundDesign = c.mSoundDesign;
        // All rows share one pop-up and one listener. Events, an open message or field texts left
        // by the previous row would otherwise be taken for this row's result.
        mListener.mEvents.clear();
        mMessage->CloseComponent(std::string());
        Open(mAmber);
        Fill(c.mName, c.mAuthor, c.mPack, c.mType);
        ClickOk();
        EXPECT_EQ(Shown(), c.mShown);
        // A first character of zero means an empty text, the mark for a row that is saved.
        if (*c.mShown)
        {
            EXPECT_TRUE(mPopup->isVisible()) << "a refusal leaves the pop-up open";
            EXPECT_TRUE(mListener.mEvents.empty());
            EXPECT_EQ(mPopup->GetNameEditor()->GetCommittedText(), c.mName) << "the fields keep their text";
        }
        else
        {
            EXPECT_FALSE(mPopup->isVisible());
            // A successful save is followed by OnSaveCancelled, so a listener must take that call
            // as "the pop-up closed" and not as "nothing was saved".
            EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{std::string("saved ") + c.mName, "closed"}));
            // The last entry is read because mSaved keeps the identities of earlier rows.
            EXPECT_EQ(mListener.mSaved.back().mFactory, c.mSoundDesign);
        }
    }
}

// Only trailing spaces go: "  Lead  " is saved as "  Lead", and "Keys " as "Keys". The comment is
// not trimmed at all. Everything without a field comes from the identity given to Prepare.
TEST_F(PresetSavePopupTest, TheSavedIdentityIsTrimmedAndKeepsWhatThePopupDoesNotEdit)
{
    PresetDataId id = mAmber;
    // Favourite and variation are set here so that the checks at the end can show them passing
    // through Prepare and OK unchanged.
    id.mFavorite = true;
    id.mVariation = 3;
    id.mCharacteristics = {"Warm"};
    Open(id);
    EXPECT_EQ(mPopup->GetTitleButton()->GetText(), "Save As");
    EXPECT_EQ(mPopup->GetPackSelector()->GetShownText(), "Pads");
    EXPECT_EQ(mPopup->GetTypeSelector()->GetShownText(), "Bass");
    EXPECT_EQ(mPopup->GetCharacteristics()->GetSelectedItems(), std::vector<std::string>{"Warm"});
    Fill("  Lead  ", "Ann  ", "Mine ", "Keys ");
    mPopup->GetCommentEditor()->SetText("a comment  ");
    // Taken before the click and compared with >=, since the clock counts whole seconds and both
    // readings often fall into the same one.
    const auto before = static_cast<std::uint64_t>(PresetUtils::GetTimeInSeconds());
    ClickOk();
    // A fatal check, because the next line indexes the list.
    ASSERT_EQ(mListener.mSaved.size(), 1u);
    const PresetDataId& saved = mListener.mSaved[0];
    EXPECT_EQ(saved.mName, "  Lead");
    EXPECT_EQ(saved.mSoundDesigner, "Ann");
    EXPECT_EQ(saved.mPack, "Mine");
    EXPECT_EQ(saved.mType, "Keys");
    EXPECT_EQ(saved.mComment, "a comment  ");
    EXPECT_EQ(saved.mCharacteristics, std::vector<std::string>{"Warm"});
    EXPECT_GE(saved.mTimeLastSave, before);
    EXPECT_FALSE(saved.mFactory);
    EXPECT_TRUE(saved.mFavorite);
    EXPECT_EQ(saved.mVariation, 3);
    EXPECT_EQ(saved.mInstrumentId, mAmber.mInstrumentId);
}

// The reserved name cannot be saved, so the pop-up opens with an empty name instead of showing it.
// The old comment is dropped too, and author and pack both become "User" in place of "Someone" and
// "Shipped".
TEST_F(PresetSavePopupTest, PreparingTheUnsavedMultiAndAPackNotOffered)
{
    PresetDataId multi;
    multi.mName = PresetUtils::kNewMultiName;
    multi.mInstrumentId = PresetUtils::kPresetHostRow;
    multi.mMode = 1;
    multi.mComment = "old";
    multi.mSoundDesigner = "Someone";
    multi.mPack = "Shipped";
    Open(multi);
    EXPECT_EQ(mPopup->GetNameEditor()->GetCommittedText(), "");
    EXPECT_EQ(mPopup->GetCommentEditor()->GetCommittedText(), "");
    EXPECT_EQ(mPopup->GetAuthorEditor()->GetCommittedText(), "User");
    EXPECT_EQ(mPopup->GetPackSelector()->GetShownText(), "User") << "a pack the user may not save into";
    EXPECT_EQ(mPopup->GetTitleButton()->GetText(), "Save As (Multi)");
}

// Amber is already in the index and the fields are left as prepared, so OK leads to a question
// instead of a save. Nothing reaches the listener until the question is answered with button 0.
TEST_F(PresetSavePopupTest, OverwritingAsksFirst)
{
    ClickOk();
    EXPECT_EQ(Shown(), "Overwrite existing file ? | The preset you chose already exists. Are you sure you want to "
                       "overwrite it ? This operation can not be reverted.");
    EXPECT_TRUE(mPopup->isVisible());
    // The answer is sent to the message pop-up, which passes it on to the save pop-up. Button 1
    // declines and button 0 accepts.
    Click(*mMessage, *mMessage->GetButton(1));
    EXPECT_TRUE(mListener.mEvents.empty()) << "Cancel saves nothing";
    EXPECT_TRUE(mPopup->isVisible());

    // Declining leaves the save pop-up usable, and a second OK asks again.
    ClickOk();
    Click(*mMessage, *mMessage->GetButton(0));
    EXPECT_EQ(mListener.mEvents, (std::vector<std::string>{"saved Amber", "closed"}));
    EXPECT_FALSE(mPopup->isVisible());
}

// Return acts as OK in the three plain text boxes but does not save from the two comboboxes.
// Escape closes the pop-up from each of the five without saving.
TEST_F(PresetSavePopupTest, ReturnAndEscapeInEachField)
{
    Fill("Lead", "Ann", "Pads", "Bass");
    struct SField
    {
        const char* mWhat;
        std::function<TextBox*()> mBox;
        bool mReturnSaves;
    };
    const SField fields[] = {
        {"name", [&] { return mPopup->GetNameEditor(); }, true},
        {"author", [&] { return mPopup->GetAuthorEditor(); }, true},
        {"comment", [&] { return mPopup->GetCommentEditor(); }, true},
        {"pack", [&] { return mPopup->GetPackSelector()->GetTextBox(); }, false},
        {"type", [&] { return mPopup->GetTypeSelector()->GetTextBox(); }, false},
    };
    for (const SField& field : fields)
    {
        SCOPED_TRACE(field.mWhat);
        TextBox& box = *field.mBox();
        mListener.mEvents.clear();
        // Opened without Prepare, so the texts from Fill serve every row. The listener only
        // records and adds no "Lead" to the index, so later rows meet no overwrite question.
        mPopup->OpenComponent(std::string());
        box.textEditorReturnKeyPressed(box.GetEditor());
        const std::vector<std::string> saved{"saved Lead", "closed"};
        EXPECT_EQ(mListener.mEvents, field.mReturnSaves ? saved : std::vector<std::string>());
        EXPECT_EQ(mPopup->isVisible(), !field.mReturnSaves);

        mListener.mEvents.clear();
        // Needed because Return has already closed the pop-up in the first three rows.
        mPopup->OpenComponent(std::string());
        box.textEditorEscapeKeyPressed(box.GetEditor());
        EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});
        EXPECT_FALSE(mPopup->isVisible());
    }
}

// The title button and the backdrop report their clicks to the same handler as OK and Cancel, and
// the handler has to ignore them. Cancel gives "closed" with no "saved" before it.
TEST_F(PresetSavePopupTest, CancelClosesAndOtherClicksDoNothing)
{
    Click(*mPopup, *mPopup->GetTitleButton());
    mPopup->onSmartComponentClicked(&mPopup->GetBackdrop(), MakeMouseEvent(mPopup->GetBackdrop(), {1.0f, 1.0f}));
    EXPECT_TRUE(mPopup->isVisible());
    EXPECT_TRUE(mListener.mEvents.empty());
    Click(*mPopup, *mPopup->GetCancelButton());
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_EQ(mListener.mEvents, std::vector<std::string>{"closed"});
}

// Each description in the list has one fault and must fail to build with a telling error. The
// valid one at the end shows that the failures come from those faults and not from the common
// setup.
TEST(PresetSavePopupBuild, MissingChildrenAndBadAttributes)
{
    test::PrepareBrowserBuild();
    // Declared ahead of the views, so the tree and the manager outlive each view that points to
    // the manager.
    test::PresetTree tree;
    test::RecordingManager manager;
    manager.IndexTree(tree);
    const std::string popup = testsupport::gui::MessagePopupXml(100, 50);
    struct SCase
    {
        std::string mXml;
        const char* mError;
    };
    std::vector<SCase> cases;
    using P = PresetSavePopup;
    // Each of the nine children is left out in turn. The error has the same wording whichever
    // child is absent, even for the text boxes and comboboxes.
    for (const char* child : {P::kNameEditorName, P::kAuthorEditorName, P::kPackSelectorName, P::kTypeSelectorName,
                              P::kCommentEditorName, P::kCharacteristicsName, P::kCancelButtonName, P::kOkButtonName,
                              P::kTitleButtonName})
        cases.push_back({popup + test::SavePopupXml("", child), "Missing mandatory button in PresetSavePopup"});
    // The value 'yes' is refused here, while '0' is accepted in the last build.
    cases.push_back({popup + test::SavePopupXml("darkening-parent='yes'"), "darkening-parent"});
    cases.push_back({test::SavePopupXml(), "Mandatory component MessagePopup not found"});
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mError);
        // A new view for each case keeps a failed build from leaving anything behind for the next
        // one.
        testsupport::gui::BuiltView view(600, 400);
        view.Builder().GetShared().mPresetManager = &manager;
        EXPECT_FALSE(view.Build(c.mXml));
        // Looks for a part of the message, as the error may carry more text around it.
        EXPECT_NE(view.Error().find(c.mError), std::string::npos) << view.Error();
    }
    testsupport::gui::BuiltView view(600, 400);
    view.Builder().GetShared().mPresetManager = &manager;
    ASSERT_TRUE(view.Build(popup + test::SavePopupXml("darkening-parent='0'"))) << view.Error();
    EXPECT_NE(view.Get<PresetSavePopup>(PresetSavePopup::kComponentName), nullptr);
}

} // namespace PresetSavePopup_test
} // namespace
} // namespace JuceCorvaneLib
} // namespace Corvane
