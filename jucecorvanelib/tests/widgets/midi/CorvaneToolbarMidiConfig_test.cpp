// The MIDI configuration toolbar built from a description with its save pop-up and the message
// pop-up, driven through the menu and file-chooser seams: the menu's items, save with reserved,
// existing, new and overlong names, delete, select, import and export, the announcements, the
// missing pop-ups and the buttons deleted first.

#include "jucecorvanelib/src/widgets/midi/CorvaneToolbarMidiConfig.h"

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "tests/support/CraftedXml.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/QuietMidiManager.h"
#include "tests/support/gui/RecordingChooser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {
namespace CorvaneToolbarMidiConfig_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::RecordingChooser;
using testsupport::gui::ScopedGuiLog;

// Description swaps %EXT% for an extension attribute or for nothing, so this text isn't meant to
// be built as it stands.
constexpr const char* kToolbar = "<toolbar_midiconfig title='Midi Toolbar' x='0' y='0' w='100' h='20' %EXT%>"
                                 "<button title='Toolbar_MidiConfig_MidiMenu' x='0' y='0' w='20' h='20'/>"
                                 "</toolbar_midiconfig>";
// The tests and the toolbar reach these parts by title, so a changed title here must be changed in
// the lookups too.
constexpr const char* kSavePopup = "<smartcomponent title='MidiSavePopup' x='0' y='30' w='200' h='60'>"
                                   "<textbox title='Save MidiConfig Name Editor' x='0' y='0' w='200' h='20'/>"
                                   "<button title='MidiConfig Save Buttons Ok' x='0' y='30' w='50' h='20'/>"
                                   "<button title='MidiConfig Save Buttons Cancel' x='60' y='30' w='50' h='20'/>"
                                   "</smartcomponent>";
const std::string kMessagePopup = testsupport::gui::MessagePopupXml(100, 100);

// With "xml" the five characters of %EXT% become extension='xml'; with an empty string they vanish
// and the toolbar has no such attribute. The two flags leave a pop-up out, which the failing
// builds need, and with both false only the toolbar remains, so that a test can put the pop-ups in
// front of it.
std::string Description(const std::string& inExtension = "", bool inSavePopup = true, bool inMessagePopup = true)
{
    std::string toolbar = kToolbar;
    toolbar.replace(toolbar.find("%EXT%"), 5, inExtension.empty() ? "" : "extension='" + inExtension + "'");
    return toolbar + (inSavePopup ? kSavePopup : "") + (inMessagePopup ? kMessagePopup : "");
}

// The fields are filled by position in the expected lists, so their order matters: id, text,
// enabled, ticked.
struct SItem
{
    int mId;
    std::string mText;
    bool mEnabled;
    bool mTicked;
    bool operator==(const SItem& inOther) const
    {
        return mId == inOther.mId && mText == inOther.mText && mEnabled == inOther.mEnabled &&
               mTicked == inOther.mTicked;
    }
};

// Flattens a menu into comparable values in display order. The iterator isn't asked to search
// submenus, so only top-level items appear.
std::vector<SItem> ItemsOf(const juce::PopupMenu& inMenu)
{
    std::vector<SItem> items;
    for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
    {
        const juce::PopupMenu::Item& item = it.getItem();
        // JUCE gives separators and headers the id 0. Skipping them keeps an index such as
        // Menu()[3] pointing at a real item.
        if (item.itemID != 0)
            items.push_back({item.itemID, item.text.toStdString(), item.isEnabled, item.isTicked});
    }
    return items;
}

// The menu and chooser seams, answered by the test.
class RecordingMenu : public IComboboxMenuPresenter
{
public:
    // Keeps the menu and its callback and returns at once, so the test decides when, and with
    // which id, the menu is answered. A later menu replaces both.
    void Show(juce::Component&, juce::PopupMenu inMenu, const juce::PopupMenu::Options&,
              std::function<void(int)> inOnResult) override
    {
        mMenu = std::move(inMenu);
        mAnswer = std::move(inOnResult);
    }
    juce::PopupMenu mMenu;
    std::function<void(int)> mAnswer;
};

class ToolbarMidiConfigTest : public ::testing::Test
{
protected:
    // The reset comes first so that no registration from an earlier test remains, and the widgets
    // must be registered before Build reads their tags. An ASSERT that fails inside Build leaves
    // only Build, but GoogleTest then skips the test body because SetUp recorded a fatal failure.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        RegisterGeneralWidgets();
        RegisterMidiWidgets();
        RegisterDialogs();
        Build(Description("xml"));
    }

    void Build(const std::string& inDescription)
    {
        // The builder's own manager announces on this id: a data parameter of the table.
        DeclarativeUI::InMemoryParameterTable::SParameter changed;
        // The id is taken from the manager rather than made up, so that the toolbar's announcement
        // lands on a parameter the table knows. It is added before the view is built.
        changed.mId = Manager().GetMidiAssignmentChangedParamId();
        changed.mName = "ParamIdMidiAssignmentChanged";
        changed.mIsData = true;
        mView.Builder().GetParameterTable().AddParameter(changed);
        ASSERT_TRUE(mView.Build(inDescription)) << mView.Error();
        mToolbar = mView.Get<CorvaneToolbarMidiConfig>("Midi Toolbar");
        ASSERT_NE(mToolbar, nullptr);
        // From here on the menu and the file chooser answer to the test instead of opening on
        // screen. The pointers are shared, so the fixture can still read what was recorded.
        mToolbar->Menu().SetPresenter(mMenu);
        mToolbar->Chooser().SetPresenter(mChooser);
        mPopup = mView.Get<MessagePopup>(MessagePopup::kComponentName);
        ASSERT_NE(mPopup, nullptr);
    }
    // The same manager the builder shares with the widgets, so what a test stores here is what the
    // toolbar sees.
    IMidiAssignmentManager& Manager() { return *mView.Builder().GetShared().mMidiAssignmentManager; }
    void Store(const std::string& inName) { testsupport::gui::StoreEmptyConfig(Manager(), inName); }
    // Opens the menu through its button and answers it.
    void Choose(int inId)
    {
        mToolbar->OnComponentClicked(mToolbar->GetMenuButton());
        ASSERT_TRUE(mMenu->mAnswer) << "no menu shown";
        // The callback is moved to a local before it runs. If it opened another menu, Show would
        // replace mAnswer, and calling the stored function in place would then destroy it while it
        // was running.
        auto answer = std::move(mMenu->mAnswer);
        answer(inId);
    }
    std::vector<SItem> Menu()
    {
        mToolbar->OnComponentClicked(mToolbar->GetMenuButton());
        // JUCE reports a dismissed menu as 0, so the items can be read without choosing one.
        mMenu->mAnswer(0);
        return ItemsOf(mMenu->mMenu);
    }
    // The text is set after the menu choice because opening the pop-up fills the editor with the
    // current configuration's name, which would replace anything typed earlier.
    void TypeAndConfirm(const std::string& inName)
    {
        Choose(CorvaneToolbarMidiConfig::kSaveItem);
        mView.Get<TextBox>("Save MidiConfig Name Editor")->SetText(inName);
        mToolbar->OnComponentClicked(mToolbar->GetSaveOkButton());
    }
    // Goes through the button's own mouse handling, unlike the toolbar's buttons, which the tests
    // report through OnComponentClicked. In the overwrite and delete questions, button 0 confirms
    // and button 1 cancels.
    void ClickPopupButton(int inIndex)
    {
        Button& button = *mPopup->GetButton(inIndex);
        button.mouseEnter(MakeMouseEvent(button, {2, 2}));
        button.mouseDown(MakeMouseEvent(button, {2, 2}));
        button.mouseUp(MakeMouseEvent(button, {2, 2}));
    }
    void Assign(std::int32_t inParam, std::int32_t inController)
    {
        ASSERT_TRUE(Manager().SetMIDICCAssigned(inParam, inController, 0));
    }
    std::string Message() { return mPopup->GetMessage()->GetText(); }
    BuiltView mView;
    CorvaneToolbarMidiConfig* mToolbar = nullptr;
    MessagePopup* mPopup = nullptr;
    std::shared_ptr<RecordingMenu> mMenu = std::make_shared<RecordingMenu>();
    std::shared_ptr<RecordingChooser> mChooser = std::make_shared<RecordingChooser>();
};

TEST_F(ToolbarMidiConfigTest, TheMenuOffersWhatTheStoredConfigurationsAllow)
{
    // Save and import are enabled whatever is stored, so the same two items serve both full lists
    // below.
    const SItem save{1, "Save Current Config... ", true, false};
    const SItem import{3, "Import Config", true, false};
    EXPECT_EQ(Menu(), (std::vector<SItem>{save, {2, "Delete Current Config", false, false}, import,
                                          {4, "Export Current Config", false, false}}))
        << "nothing stored: save and import only";

    Store("Default");
    Store("Live");
    Manager().SetCurrentConfig("Default");
    // Ids 1 to 4 are the fixed commands and the stored configurations follow from 5 in stored
    // order, with the current one ticked. Being reserved blocks deleting "Default" but not
    // exporting it.
    EXPECT_EQ(Menu(), (std::vector<SItem>{save, {2, "Delete Current Config", false, false}, import,
                                          {4, "Export Current Config", true, false}, {5, "Default", true, true},
                                          {6, "Live", true, false}}))
        << "the reserved current one cannot be deleted";

    Manager().SetCurrentConfig("Live");
    EXPECT_EQ(Menu()[1], (SItem{2, "Delete Current Config", true, false}));
    // The manager accepts a current name that isn't stored, so the menu has to check for the
    // configuration itself and not just for a name.
    Manager().SetCurrentConfig("Nowhere");
    EXPECT_EQ(Menu()[3], (SItem{4, "Export Current Config", false, false}))
        << "no stored current configuration: nothing to export";
    // A nameless copy made before a learn edit: its name would ask the writer for every one.
    Store("");
    Manager().SetCurrentConfig("");
    ASSERT_TRUE(Manager().ConfigExists(""));
    EXPECT_EQ(Menu()[3], (SItem{4, "Export Current Config", false, false}))
        << "a nameless current configuration: an export would write them all";
}

TEST_F(ToolbarMidiConfigTest, SavingChecksTheNameThroughThePopups)
{
    Store("Live");
    Manager().SetCurrentConfig("Live");
    Assign(10, 7);

    // A reserved name is refused even though no configuration of that name exists yet. Button 0
    // closes the message, so the next round starts without it.
    for (const char* reserved : {"Default", "Empty"})
    {
        TypeAndConfirm(reserved);
        EXPECT_TRUE(mPopup->isVisible());
        EXPECT_EQ(Message(), "This config name is reserved") << reserved;
        ClickPopupButton(0);
        EXPECT_FALSE(Manager().ConfigExists(reserved));
    }

    // The current one: asked, overwritten on confirmation, still current.
    TypeAndConfirm("Live");
    EXPECT_EQ(Message(), "This config name is already in use. Overwrite ?");
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Overwrite");
    ClickPopupButton(1);
    EXPECT_EQ(Manager().GetConfigNames(), std::vector<std::string>{"Live"}) << "cancelled";
    TypeAndConfirm("Live");
    ClickPopupButton(0);
    EXPECT_EQ(Manager().GetCurrentConfigName(), "Live");
    EXPECT_EQ(Manager().GetConfigNames(), std::vector<std::string>{"Live"});

    // A new name: stored at the end with the same slots, current, ticked.
    TypeAndConfirm("Stage");
    EXPECT_FALSE(mView.Get<SmartComponent>("MidiSavePopup")->isVisible());
    // "Stage" is added after "Live", which itself stays. The new one takes over the assignment of
    // parameter 10 to controller 7, as the lookup below shows.
    EXPECT_EQ(Manager().GetConfigNames(), (std::vector<std::string>{"Live", "Stage"}));
    EXPECT_EQ(Manager().GetCurrentConfigName(), "Stage");
    // Both start at -1 so that a lookup that fills in nothing can't pass for controller 7.
    std::int32_t controller = -1;
    std::int32_t channel = -1;
    Manager().GetMIDICCAssigned(10, controller, channel);
    EXPECT_EQ(controller, 7);
    // The last item of the menu is the last stored configuration, here "Stage".
    EXPECT_TRUE(Menu().back().mTicked);

    // Too long: cut to 127 bytes before anything, so the stored one becomes current.
    TypeAndConfirm(std::string(200, 'n'));
    // Of the 200 letters typed, 127 are kept, and the stored name and the current name must be cut
    // alike, or the current name would point at nothing.
    EXPECT_EQ(Manager().GetCurrentConfigName(), std::string(127, 'n'));
    EXPECT_TRUE(Manager().ConfigExists(std::string(127, 'n')));

    // Cancel closes the pop-up, saves nothing.
    Choose(CorvaneToolbarMidiConfig::kSaveItem);
    EXPECT_EQ(mView.Get<TextBox>("Save MidiConfig Name Editor")->GetEditorText(), std::string(127, 'n'))
        << "the editor starts with the current name";
    mToolbar->OnComponentClicked(mToolbar->GetSaveCancelButton());
    EXPECT_FALSE(mView.Get<SmartComponent>("MidiSavePopup")->isVisible());
    // "Live", "Stage" and the 127-letter name make three, so the cancelled save added none.
    EXPECT_EQ(Manager().GetNbConfigs(), 3u);
}

// The question is asked twice: button 1 leaves "Stage" in place, button 0 removes it, and "Live",
// which wasn't current, is untouched both times.
TEST_F(ToolbarMidiConfigTest, DeleteAsksThenRemovesTheCurrentConfiguration)
{
    Store("Live");
    Store("Stage");
    Manager().SetCurrentConfig("Stage");
    Choose(CorvaneToolbarMidiConfig::kDeleteItem);
    EXPECT_EQ(Message(), "Are you sure you want to delete this config?");
    ClickPopupButton(1);
    EXPECT_TRUE(Manager().ConfigExists("Stage"));
    Choose(CorvaneToolbarMidiConfig::kDeleteItem);
    ClickPopupButton(0);
    EXPECT_EQ(Manager().GetConfigNames(), std::vector<std::string>{"Live"});
}

TEST_F(ToolbarMidiConfigTest, SelectingAConfigurationMakesItCurrentAndAnnouncesIt)
{
    Store("Live");
    Store("Stage");
    Manager().SetCurrentConfig("Live");
    // Choose isn't used here because the test has to change the manager between showing the menu
    // and answering it.
    mToolbar->OnComponentClicked(mToolbar->GetMenuButton());
    auto answer = std::move(mMenu->mAnswer);
    Store("Later"); // the answer picks from the menu's list
    // Configuration ids count from kFirstConfigItem, so adding 1 means index 1 of "Live", "Stage".
    answer(CorvaneToolbarMidiConfig::kFirstConfigItem + 1);
    EXPECT_EQ(Manager().GetCurrentConfigName(), "Stage");
    const auto& writes = mView.Builder().GetParameterTable().GetDataWrites();
    // Exactly one write: storing a configuration or setting the current one directly on the
    // manager announces nothing in this table, so the record comes from the menu choice.
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].mId, Manager().GetMidiAssignmentChangedParamId());
    EXPECT_FALSE(writes[0].mNotify);
    MidiAssignmentChangedInfo record;
    // The announcement travels as raw bytes, and Read has to accept them before the fields mean
    // anything.
    ASSERT_TRUE(MidiAssignmentChangedInfo::Read(writes[0].mBytes.data(), writes[0].mBytes.size(), record));
    EXPECT_EQ(record.paramId, -1) << "every control refreshes";
    EXPECT_EQ(record.controller, -1);
    EXPECT_EQ(record.max, 1.0f);
}

TEST_F(ToolbarMidiConfigTest, ExportThenImportGivesTheSameSlots)
{
    testsupport::TempDir dir;
    Store("Live");
    Manager().SetCurrentConfig("Live");
    Assign(10, 7);
    Assign(11, 64);
    // A copy, not a reference, because "Live" is deleted from the manager before the two are
    // compared.
    const MidiAssignmentConfig before = Manager().GetCurrentConfig();
    const std::string path = dir / "live.xml";
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the export starts.
    std::ofstream(path) << "old contents";

    Choose(CorvaneToolbarMidiConfig::kExportItem);
    EXPECT_EQ(mChooser->mRequests.back().mKind, SFileChooserRequest::kSave);
    EXPECT_EQ(mChooser->mRequests.back().mTitle, "Export MIDI Configuration");
    EXPECT_EQ(mChooser->mRequests.back().mPatterns, "*.xml");
    // This name already ends in .xml, so nothing is added to it and the old file is replaced with
    // no further question.
    mChooser->Answer(juce::File(path));
    ASSERT_TRUE(juce::File(path).existsAsFile());
    EXPECT_NE(juce::File(path).loadFileAsString(), "old contents");

    Manager().DeleteConfig("Live");
    // With "Live" gone, finding it after the import proves that it came from the file.
    ASSERT_FALSE(Manager().ConfigExists("Live"));
    Choose(CorvaneToolbarMidiConfig::kImportItem);
    EXPECT_EQ(mChooser->mRequests.back().mKind, SFileChooserRequest::kOpen);
    EXPECT_EQ(mChooser->mRequests.back().mTitle, "Import MIDI Configuration File ");
    mChooser->Answer(juce::File(path));
    ASSERT_TRUE(Manager().ConfigExists("Live"));
    const MidiAssignmentConfig& after = Manager().GetConfig("Live");
    // Each slot is compared, so an assignment that is lost or one that appears from nowhere both
    // fail. The parameter id counts only where the slot drives a parameter.
    for (std::int32_t i = 0; i < MidiAssignmentConfig::kNbAssignableControllers; ++i)
    {
        EXPECT_EQ(after.assignments[i].DrivesParam(), before.assignments[i].DrivesParam()) << i;
        if (before.assignments[i].DrivesParam())
        {
            EXPECT_EQ(after.assignments[i].paramId, before.assignments[i].paramId) << i;
        }
    }

    // A dismissed chooser does nothing.
    Choose(CorvaneToolbarMidiConfig::kImportItem);
    // An empty juce::File is what JUCE's chooser returns when the user cancels.
    mChooser->Answer(juce::File());
}

// A name typed without the extension names another file once it is added: asked about first.
TEST_F(ToolbarMidiConfigTest, AnExportAsksBeforeTheAddedExtensionReplacesAFile)
{
    testsupport::TempDir dir;
    Store("Live");
    Manager().SetCurrentConfig("Live");
    const juce::File existing(dir / "live.xml");
    // First the replacement is declined, then accepted. The file is rewritten at the start of each
    // round, so the second doesn't depend on what the first left.
    for (const bool replace : {false, true})
    {
        ASSERT_TRUE(existing.replaceWithText("old contents"));
        Choose(CorvaneToolbarMidiConfig::kExportItem);
        mChooser->Answer(juce::File(dir / "live"));
        // The question must name the file that would really be written: "live" was chosen, but
        // "live.xml" is asked about, and only once.
        ASSERT_EQ(mChooser->mOverwriteQuestions, std::vector<juce::File>{existing});
        EXPECT_EQ(existing.loadFileAsString(), "old contents") << "written before the answer";
        // Emptied so that the next round again expects a single question.
        mChooser->mOverwriteQuestions.clear();
        mChooser->AnswerOverwrite(replace);
        // Declined, the file still holds the old contents, so true is compared with !false;
        // accepted, it no longer does, so false is compared with !true.
        EXPECT_EQ(existing.loadFileAsString() == "old contents", !replace) << replace;
    }
}

TEST_F(ToolbarMidiConfigTest, ImportsThatAreTruncatedHugeOrDeeplyNestedAreRefused)
{
    testsupport::TempDir dir;
    Store("Live");
    Manager().SetCurrentConfig("Live");
    Assign(10, 7);
    // A real export supplies the text for the truncated case, so that file begins as a well-formed
    // one would and fails for being cut in half.
    Choose(CorvaneToolbarMidiConfig::kExportItem);
    const std::string good = dir / "good.xml";
    mChooser->Answer(juce::File(good));
    const std::string text = juce::File(good).loadFileAsString().toStdString();
    ASSERT_FALSE(text.empty());

    // The root element stays open here; the table below adds a valid "Live" entry and the closing
    // tag. If the 40,000 entries before it were accepted, "Live" would show up in the manager.
    std::string flood = "<rootnode><defaultmidiconfig name=\"Live\"/>";
    for (int i = 0; i < 40000; ++i)
        flood += "<midiconfig name=\"c" + std::to_string(i) + "\"/>";
    // The size case is one byte over kMaxFileBytes, just past the limit. The nested case opens
    // 100,000 elements and closes none, so a reader that recursed per level would go very deep.
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", text.substr(0, text.size() / 2)},
        {"huge", std::string(MidiConfigManager::kMaxFileBytes + 1, ' ')},
        {"nested", "<?xml version=\"1.0\"?>" + testsupport::Repeat("<a>", 100000)},
        {"slash in text", "<rootnode><defaultmidiconfig name=\"\"/>" + testsupport::SlashInTextBomb(100000) +
                              "<midiconfig name=\"Live\"/></rootnode>"},
        {"40,000 configurations", flood + "<midiconfig name=\"Live\"/></rootnode>"},
    };
    for (const auto& [name, contents] : cases)
    {
        // Removed before each import, so that its presence afterwards could only come from the
        // file just offered.
        Manager().DeleteConfig("Live");
        const std::string path = dir / (std::string(name) + ".xml");
        // Binary mode keeps the file's size equal to the string's, with no line-end conversion,
        // which matters for a case measured in bytes.
        std::ofstream(path, std::ios::binary) << contents;
        ScopedGuiLog log;
        Choose(CorvaneToolbarMidiConfig::kImportItem);
        mChooser->Answer(juce::File(path));
        EXPECT_FALSE(Manager().ConfigExists("Live")) << name;
    }
}

TEST_F(ToolbarMidiConfigTest, TheFilePatternFollowsTheExtension)
{
    EXPECT_EQ(mToolbar->GetFilePattern(), "*.xml");
    // A second view is needed because the fixture's own toolbar was built with the "xml"
    // extension. It relies on the widget registrations SetUp has already made.
    BuiltView plain;
    ASSERT_TRUE(plain.Build(Description())) << plain.Error();
    EXPECT_EQ(plain.Get<CorvaneToolbarMidiConfig>("Midi Toolbar")->GetFilePattern(), "*");
}

// Not a fixture test, since ToolbarMidiConfigTest builds a complete view in SetUp. It therefore
// repeats the reset and the registrations itself.
TEST(ToolbarMidiConfigBuild, MissingPopupsFailTheBuild)
{
    testsupport::gui::ResetFrameworkState();
    RegisterGeneralWidgets();
    RegisterMidiWidgets();
    RegisterDialogs();
    // Each description lacks exactly one pop-up, so the error can be tied to that one. Build
    // reports the failure through its result and Error() rather than by throwing.
    const std::pair<std::string, const char*> cases[] = {
        {Description("", false, true), "Mandatory component midiconfig save popup not found"},
        {Description("", true, false), "Mandatory component MessagePopup not found"},
    };
    for (const auto& [description, error] : cases)
    {
        BuiltView view;
        EXPECT_FALSE(view.Build(description));
        EXPECT_NE(view.Error().find(error), std::string::npos) << view.Error();
    }
}

TEST_F(ToolbarMidiConfigTest, AClickFromAnUnknownComponentIsOnlyLogged)
{
    ScopedGuiLog log;
    // Never added to the view, so it matches none of the buttons the toolbar knows.
    SmartComponent stranger("stranger");
    mToolbar->OnComponentClicked(&stranger);
    EXPECT_TRUE(log.Contains("No widgets contains the event"));
    // SetUp shows no menu, so mAnswer is still empty unless this click opened one.
    EXPECT_FALSE(mMenu->mAnswer) << "no menu";
}

// The save pop-up stands before the toolbar: its buttons go first when the GUI is taken down,
// and the toolbar forgets them (ASan: nothing touches them afterwards).
TEST(ToolbarMidiConfigLife, ButtonsDeletedBeforeTheToolbarAreForgotten)
{
    testsupport::gui::ResetFrameworkState();
    RegisterGeneralWidgets();
    RegisterMidiWidgets();
    RegisterDialogs();
    // Held by pointer so that the test can choose when the whole view is taken down.
    auto view = std::make_unique<BuiltView>();
    ASSERT_TRUE(view->Build(std::string(kSavePopup) + kMessagePopup + Description("", false, false))) << view->Error();
    auto* toolbar = view->Get<CorvaneToolbarMidiConfig>("Midi Toolbar");
    ASSERT_NE(toolbar, nullptr);
    // Both buttons must be found first; otherwise the null checks after the deletion would prove
    // nothing.
    ASSERT_NE(toolbar->GetSaveOkButton(), nullptr);
    ASSERT_NE(toolbar->GetSaveCancelButton(), nullptr);
    // The pop-up goes first, as when the view is taken down: the toolbar no longer holds its buttons.
    delete view->Get<SmartComponent>("MidiSavePopup");
    EXPECT_EQ(toolbar->GetSaveOkButton(), nullptr);
    EXPECT_EQ(toolbar->GetSaveCancelButton(), nullptr);
    // The menu button is the toolbar's own child, not part of the deleted pop-up, so it must still
    // be known.
    EXPECT_NE(toolbar->GetMenuButton(), nullptr);
    // Takes down the rest, the toolbar included, while the pop-up's buttons no longer exist. A
    // pointer kept to one of them would be touched here.
    view.reset();
}

} // namespace

} // namespace CorvaneToolbarMidiConfig_test
} // namespace
