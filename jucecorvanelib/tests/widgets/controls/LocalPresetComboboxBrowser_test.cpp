// The local preset browser on a real local preset manager in a temporary HOME, driven through
// the menu seam and the pop-ups' buttons: the menu's ids, headers and Save enabling, loading,
// Save, Save As with new, existing and invalid names, the delete mark bound to its entry, the
// failed deletion's error, the names shown, the controlled browser's target, the look of the
// entries, the refused descriptions and the browser deleted with its menu open.

#include "jucecorvanelib/src/widgets/controls/LocalPresetComboboxBrowser.h"

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/actions/LocalPresetManager.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupMenu.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/tests/PresetBrowser/DatabaseTestSupport.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/RecordingPresenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace LocalPresetComboboxBrowser_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::RecordingPresenter;
namespace fs = std::filesystem;

// The descriptions below repeat these ids as plain numbers, so change both together.
constexpr std::uint32_t kGain = 1;
constexpr std::uint32_t kDrive = 2;
constexpr std::uint32_t kName = 3;
constexpr std::uint32_t kOtherName = 4;
constexpr std::uint32_t kTarget = 5;
constexpr std::uint32_t kContinuous = 6;

// The titles have to match the names the browser looks up for its editor and buttons. The parts
// are separate so that a test can leave one out.
constexpr const char* kSaveEditor = "<textbox title='Save LocalPreset Name Editor' x='0' y='0' w='200' h='20'/>";
constexpr const char* kSaveOk = "<button title='LocalPreset Save Buttons Ok' x='0' y='30' w='50' h='20'/>";
constexpr const char* kSaveCancel = "<button title='LocalPreset Save Buttons Cancel' x='60' y='30' w='50' h='20'/>";
const std::string kMessagePopup = testsupport::gui::MessagePopupXml(100, 100, "hide='1'");
// Two targets: Gain and Drive named in 3, Gain alone named in 4.
constexpr const char* kManager = "<localpresetmanager title='LPM' extension='lpr' handler='LPB' path='local' %MORE%>"
                                 "<controlled-block preset-name-param='3'><controlled param='1'/>"
                                 "<controlled param='2'/></controlled-block>"
                                 "<controlled-block preset-name-param='4'><controlled param='1'/>"
                                 "</controlled-block></localpresetmanager>";
constexpr const char* kBrowser = "<localpresetcombobrowser title='LPB' x='0' y='0' w='200' h='26' "
                                 "show-preset-name='1' show-save='1' browser-header='Presets' %MORE%/>";

// Puts extra attributes in place of the marker, or just removes it when there are none. Only the
// first marker is replaced, and a text without one makes replace throw.
std::string With(const std::string& inText, const std::string& inMore)
{
    std::string text = inText;
    text.replace(text.find("%MORE%"), 6, inMore);
    return text;
}

// Built hidden, as the browser shows it for Save As. inParts lets a test leave out the editor or
// one of the buttons.
std::string SavePopup(const std::string& inParts = std::string(kSaveEditor) + kSaveOk + kSaveCancel)
{
    return "<smartcomponent title='LocalPresetSavePopup' x='0' y='30' w='200' h='60' hide='1'>" + inParts +
           "</smartcomponent>";
}

// Values are matched to a target's parameters by order, so for the first target they are Gain,
// then Drive. The flag matters for deletion: a file marked Factory is protected even in the user's
// folder.
std::string PresetFile(const std::string& inFlag, const std::vector<std::string>& inValues)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode><protection flag=\"" + inFlag +
                       "\"/><size nb-params=\"" + std::to_string(inValues.size()) + "\"/>";
    for (const std::string& value : inValues)
        text += "<param value=\"" + value + "\"/>";
    return text + "</rootnode>";
}

// Creates the parent folders first, since an output stream does not, and replaces a file that
// exists.
void WriteFile(const fs::path& inPath, const std::string& inText)
{
    fs::create_directories(inPath.parent_path());
    std::ofstream(inPath, std::ios::binary) << inText;
}

// Builds a small complete GUI from XML and drives the real browser and manager; the menu goes to a
// presenter that records it and answers with the entry a test picks. Presets are real files under
// a temporary home folder. Menu ids start at 1 but the browser's indices at 0, so entry 5 is index
// 4.
class LocalPresetBrowserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        // The builder needs these three registrations to know the elements used in the
        // descriptions.
        RegisterGeneralWidgets();
        RegisterControlsAndCables();
        RegisterDialogs();
    }
    void TearDown() override
    {
        // The builder goes first because it was given a pointer to the view.
        mBuilder.reset();
        mView.reset();
    }

    // The components (inside a 400 x 300 root) and the manager; false with the builder's error.
    bool Build(const std::string& inComponents, const std::string& inManager = With(kManager, ""))
    {
        // A test may build more than once, so the old builder is dropped before the view it points
        // to is replaced.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get());
        // Has to come before BuildUI, because the description refers to these parameters by id.
        AddParameters();
        mBuilder->GetShared().mResourcesFolder = Resources();
        const std::string path = mHome.Folder() / "gui/Main_gui.xml";
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='400' h='300'>" << inComponents
                                              << "</components><actions>" << inManager << "</actions></rootnode>";
        // The pointers below are looked up again only after a successful build, so use them only
        // when Build returned true.
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        mBrowser = dynamic_cast<LocalPresetComboboxBrowser*>(mBuilder->GetComponent("LPB"));
        mManager = dynamic_cast<LocalPresetManager*>(mBuilder->GetListener("LPM"));
        mPopup = dynamic_cast<MessagePopup*>(mBuilder->GetComponent(MessagePopup::kComponentName));
        // Sends the menu to the recording presenter; successive builds share the same one.
        if (mBrowser)
            mBrowser->SetMenuPresenter(mPresenter);
        return mBrowser && mManager && mPopup;
    }
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this function only,
    // not the test that called it.
    void BuildDefault(const std::string& inBrowserMore = "")
    {
        ASSERT_TRUE(Build(With(kBrowser, inBrowserMore) + SavePopup() + kMessagePopup)) << mBuilder->GetLastError();
    }
    // What a build fails with, the builder's prefix cut off; "built" when it does not fail.
    std::string BuildError(const std::string& inComponents, const std::string& inManager = With(kManager, ""))
    {
        if (Build(inComponents, inManager))
            return "built";
        const std::string& error = mBuilder->GetLastError();
        const std::size_t colon = error.find(" : ");
        // Cuts at the first separator only, because a message can contain one itself, as in "Local
        // Preset Combo Browser : no manager linked."
        return colon == std::string::npos ? error : error.substr(colon + 3);
    }
    // The two name parameters start as 32 zero bytes, which read as an empty name. Target has five
    // items, so its index is value * 4. Amount has no items, which makes it the continuous
    // parameter that the controlled browser refuses.
    void AddParameters()
    {
        auto& table = mBuilder->GetParameterTable();
        const auto add = [&](std::uint32_t inId, const std::string& inName, float inValue,
                             std::vector<std::string> inItems, bool inIsData) {
            DeclarativeUI::InMemoryParameterTable::SParameter parameter;
            parameter.mId = inId;
            parameter.mName = inName;
            parameter.mValue = inValue;
            parameter.mItems = std::move(inItems);
            parameter.mIsData = inIsData;
            if (inIsData)
                parameter.mData.assign(32, 0);
            table.AddParameter(parameter);
        };
        add(kGain, "Gain", 0.5f, {}, false);
        add(kDrive, "Drive", 0.25f, {}, false);
        add(kName, "Name", 0.0f, {}, true);
        add(kOtherName, "Other Name", 0.0f, {}, true);
        add(kTarget, "Target", 0.0f, {"0", "1", "2", "3", "4"}, false);
        add(kContinuous, "Amount", 0.0f, {}, false);
    }

    std::string Resources() const { return mHome.Folder() / "resources"; }
    // Factory presets are found below the resources folder set in Build, the user's below the data
    // folder of the temporary home.
    fs::path Factory() const { return fs::path(Resources()) / "local/Factory"; }
    fs::path User() const { return fs::path(mHome.Folder().Path()) / "data/Corvane/Tolva-Pre/local/User"; }
    // Three factory presets and two user presets.
    void WritePresets()
    {
        // With these five files the menu ids are Bright 1, Dark 2, Warm 3, Mine 4 and Yours 5,
        // followed by Save 6 and Save As 7 where they are shown. The tests below use these numbers
        // directly.
        WriteFile(Factory() / "Bright.lpr", PresetFile("Factory", {"0.100000", "0.200000"}));
        WriteFile(Factory() / "Dark.lpr", PresetFile("Factory", {"0.300000", "0.400000"}));
        WriteFile(Factory() / "Warm.lpr", PresetFile("Factory", {"0.500000", "0.600000"}));
        WriteFile(User() / "Mine.lpr", PresetFile("User", {"0.700000", "0.800000"}));
        WriteFile(User() / "Yours.lpr", PresetFile("User", {"0.900000", "0.050000"}));
    }
    // The name ends at the first zero byte; if there is none, the whole data is taken.
    std::string NameParam(std::uint32_t inId = kName)
    {
        const auto& data = mBuilder->GetParameterTable().FindParameter(inId)->mData;
        return std::string(data.begin(), std::find(data.begin(), data.end(), 0));
    }
    float Value(std::uint32_t inId) { return mBuilder->GetParameterTable().FindParameter(inId)->mValue; }

    // Opens the menu as a click does; its text.
    std::string OpenMenu()
    {
        mBrowser->mouseDown(MakeMouseEvent(*mBrowser, {5.0f, 5.0f}));
        return mPresenter->Menu();
    }
    // Opens the menu anew, so inId counts the presets that are on disk now. 0 stands for a menu
    // closed without a choice.
    void Choose(int inId)
    {
        OpenMenu();
        mPresenter->Pick(inId);
    }
    // Opens the menu, presses the delete mark of one entry and chooses another (or the same).
    void PressMarkAndChoose(int inMarked, int inChosen)
    {
        OpenMenu();
        LocalPresetPopupItem& entry = Entry(inMarked);
        // The mark is hit by position, so the entry first gets a known size; x = 190 of 200 is on
        // the mark at its right end.
        entry.setSize(200, 52);
        entry.mouseDown(MakeMouseEvent(entry, {190.0f, 20.0f}));
        mPresenter->Pick(inChosen);
    }
    // The entry is the first child of the menu item's custom component. Look it up again after the
    // menu has been reopened, as the reference belongs to the recorded menu. A missing entry
    // throws, because ASSERT macros cannot be used in a function that returns a reference.
    LocalPresetPopupItem& Entry(int inId)
    {
        for (juce::PopupMenu::MenuItemIterator it(mPresenter->mMenu); it.next();)
            if (it.getItem().itemID == inId && it.getItem().customComponent)
            {
                auto* entry = dynamic_cast<LocalPresetPopupItem*>(it.getItem().customComponent->getChildComponent(0));
                if (entry)
                    return *entry;
            }
        throw std::runtime_error("no entry " + std::to_string(inId));
    }
    // Sends the whole sequence of a click, with the pointer entering before the press.
    static void Click(SmartComponent& inButton)
    {
        inButton.mouseEnter(MakeMouseEvent(inButton, {2, 2}));
        inButton.mouseDown(MakeMouseEvent(inButton, {2, 2}));
        inButton.mouseUp(MakeMouseEvent(inButton, {2, 2}));
    }
    template <class T>
    T& Get(const std::string& inTitle)
    {
        // A wrong title and a wrong type both end up as null here and throw, which gtest reports
        // as a failure of the test.
        auto* component = dynamic_cast<T*>(mBuilder->GetComponent(inTitle));
        if (!component)
            throw std::runtime_error("no component " + inTitle);
        return *component;
    }
    // Chooses "Save As" (7 with the five presets), types the name and clicks OK.
    void SaveAs(const std::string& inName, int inSaveAsId = 7)
    {
        Choose(inSaveAsId);
        Get<TextBox>(LocalPresetComboboxBrowser::kNameEditorName).SetText(inName);
        Click(Get<Button>(LocalPresetComboboxBrowser::kOkButtonName));
    }
    // Compares the texts as well as the visibility, because one pop-up serves both the deletion
    // question and the errors.
    bool PopupShows(const std::string& inTitle, const std::string& inMessage)
    {
        return mPopup->isVisible() && mPopup->GetTitle()->GetText() == inTitle &&
               mPopup->GetMessage()->GetText() == inMessage;
    }
    SmartComponent& SavePopupComponent() { return Get<SmartComponent>(LocalPresetComboboxBrowser::kSavePopupName); }

    // Declared first and so destroyed last, which keeps the temporary folder in place while the
    // GUI objects go away.
    test::ScopedHome mHome;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    // This pointer and the next two are not owned; they are looked up by title in each successful
    // build.
    LocalPresetComboboxBrowser* mBrowser = nullptr;
    LocalPresetManager* mManager = nullptr;
    MessagePopup* mPopup = nullptr;
    // Held here as well as handed to the browser, so a test can still use it after deleting the
    // browser.
    std::shared_ptr<RecordingPresenter> mPresenter = std::make_shared<RecordingPresenter>();
};

TEST_F(LocalPresetBrowserTest, TheMenuListsFactoryThenUserPresetsAndEnablesSaveForAUserOne)
{
    WritePresets();
    BuildDefault();
    // In the recorded text # starts a header, * a preset entry, ! follows a user preset, + the
    // selected one, | separates groups and a trailing - marks a disabled item. Save is disabled
    // because nothing is selected yet.
    EXPECT_EQ(OpenMenu(), "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours! | 6:Save- 7:Save As");
    EXPECT_EQ(mPresenter->mTarget, mBrowser) << "shown at the browser";
    // The browser's own width, w='200'.
    EXPECT_EQ(mPresenter->mMinimumWidth, 200);

    struct Case
    {
        int mChosen;
        const char* mMenu;
    };
    const Case cases[] = {
        {2, "#Presets 1:*Bright 2:*Dark+ 3:*Warm | 4:*Mine! 5:*Yours! | 6:Save- 7:Save As"},
        {4, "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Mine!+ 5:*Yours! | 6:Save 7:Save As"},
        {5, "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours!+ | 6:Save 7:Save As"},
    };
    for (const Case& c : cases)
    {
        Choose(c.mChosen);
        EXPECT_EQ(OpenMenu(), c.mMenu) << "entry " << c.mChosen << " selected";
        // Closes the menu without a choice, which leaves the selection as it is for the next row.
        mPresenter->Pick(0);
    }

    // A preset added on disk appears at the next opening; a name changed elsewhere drops the selection.
    WriteFile(User() / "Added.lpr", PresetFile("User", {"0.1"}));
    // The list is read again at each opening. Added sorts before Mine and moves Yours from index 4
    // to 5, so keeping the old index would select the wrong preset.
    EXPECT_EQ(OpenMenu(), "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Added! 5:*Mine! 6:*Yours! | 7:Save- 8:Save As")
        << "entry 5 is now Mine: the selection of Yours is dropped";
    EXPECT_EQ(mBrowser->GetSelectedIndex(), -1);
}

TEST_F(LocalPresetBrowserTest, MenusWithoutSaveOrHeaderAndUserSubfolders)
{
    WritePresets();
    WriteFile(User() / "Pads/Soft.lpr", PresetFile("User", {"0.15"}));
    WriteFile(User() / "Pads/Warm.lpr", PresetFile("User", {"0.25"}));
    WriteFile(User() / "Keys/Bell.lpr", PresetFile("User", {"0.35"}));
    ASSERT_TRUE(Build("<localpresetcombobrowser title='LPB' x='0' y='0' w='200' h='26'/>" + SavePopup() + kMessagePopup,
                      With(kManager, "show-subfolders='1'")))
        << mBuilder->GetLastError();
    // Headers take no id, so Bell follows Yours directly as 6. Without the attributes for them
    // there is no top header, no Save and no Save As.
    EXPECT_EQ(OpenMenu(), "1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours! #Keys 6:*Bell! #Pads 7:*Soft! "
                          "8:*Warm!");
    mPresenter->Pick(7);
    EXPECT_FLOAT_EQ(Value(kGain), 0.15f) << "a subfolder's entry loads its own file";
    EXPECT_EQ(mBrowser->GetCurrentPresetName(), "Soft");
    EXPECT_EQ(mBrowser->GetText(), "") << "names are shown only with show-preset-name";
    EXPECT_EQ(OpenMenu(), "1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours! #Keys 6:*Bell! #Pads 7:*Soft!+ "
                          "8:*Warm!");
    mPresenter->Pick(0);

    // Told the name from outside, the browser finds the subfolder's entry by the name it shows.
    mManager->SetParamData(0, "Bell");
    // Setting the name in the manager is followed by an update for the matching name parameter,
    // which is how the browser hears of it here.
    mManager->UpdateViewFromModel(kName);
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 5);
}

TEST_F(LocalPresetBrowserTest, ChoosingAnEntryLoadsItIntoTheTarget)
{
    WritePresets();
    BuildDefault();
    EXPECT_EQ(mBrowser->GetText(), "None") << "no name known";
    Choose(2);
    EXPECT_FLOAT_EQ(Value(kGain), 0.3f);
    EXPECT_FLOAT_EQ(Value(kDrive), 0.4f);
    EXPECT_EQ(NameParam(), "Dark");
    EXPECT_EQ(mBrowser->GetText(), "Dark");
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 1);
    EXPECT_FALSE(mPopup->isVisible());

    // A damaged file: the manager's error, the selection and the values as they were.
    WriteFile(User() / "Mine.lpr", "<rootnode><param value=");
    // The text breaks off inside an element and cannot be parsed. The failed load must not touch
    // anything: Gain keeps the 0.3 of Dark, and the entry just chosen does not become the selected
    // one.
    Choose(4);
    EXPECT_TRUE(PopupShows("Error", mManager->GetLastErrorText())) << mPopup->GetMessage()->GetText();
    EXPECT_NE(mManager->GetLastError(), 0u);
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 1);
    EXPECT_FLOAT_EQ(Value(kGain), 0.3f);
    EXPECT_EQ(mBrowser->GetText(), "Dark");

    Choose(0);
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 1) << "dismissed: nothing";
}

TEST_F(LocalPresetBrowserTest, SaveOverwritesTheSelectedUserPreset)
{
    WritePresets();
    BuildDefault();
    Choose(5);
    EXPECT_EQ(mBrowser->GetText(), "Yours");
    // Text left in the Save As editor must not influence a plain Save, which goes to the selected
    // preset.
    Get<TextBox>(LocalPresetComboboxBrowser::kNameEditorName).SetText("left over");
    mBuilder->GetParameterTable().SetValueFromOutside(kGain, 0.125f);
    Choose(6);
    EXPECT_FALSE(mPopup->isVisible()) << mPopup->GetMessage()->GetText();
    // Values are written with six decimals, so 0.125 is found as 0.125000.
    EXPECT_NE(test::ReadFile((User() / "Yours.lpr").string()).find("0.125000"), std::string::npos);
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 4);
    EXPECT_EQ(Get<TextBox>(LocalPresetComboboxBrowser::kNameEditorName).GetEditorText(), "")
        << "saving clears the name editor";
}

TEST_F(LocalPresetBrowserTest, SaveOverwritesTheSelectedSubfolderPresetAmongSameNamedOnes)
{
    WritePresets();
    // Kept as text so that the preset of the same name in the other folder can be shown to be
    // unchanged at the end.
    const std::string keys = PresetFile("User", {"0.150000", "0.160000"});
    WriteFile(User() / "Keys/Soft.lpr", keys);
    WriteFile(User() / "Pads/Soft.lpr", PresetFile("User", {"0.250000", "0.260000"}));
    ASSERT_TRUE(Build(With(kBrowser, "") + SavePopup() + kMessagePopup, With(kManager, "show-subfolders='1'")))
        << mBuilder->GetLastError();
    EXPECT_EQ(OpenMenu(), "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours! #Keys 6:*Soft! #Pads 7:*Soft! "
                          "| 8:Save- 9:Save As");
    // Entry 7 is the Soft of Pads, index 6. A search by name alone would stop at the Soft of Keys,
    // index 5.
    mPresenter->Pick(7);
    ASSERT_FLOAT_EQ(Value(kGain), 0.25f);
    mBuilder->GetParameterTable().SetValueFromOutside(kGain, 0.125f);
    Choose(8);
    EXPECT_FALSE(mPopup->isVisible()) << mPopup->GetMessage()->GetText();
    const std::string saved = test::ReadFile((User() / "Pads/Soft.lpr").string());
    // Gain has the changed value and Drive still the 0.26 that was loaded. The quotes make sure
    // that a whole value is matched.
    EXPECT_NE(saved.find("\"0.125000\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"0.260000\""), std::string::npos) << saved;
    EXPECT_FALSE(fs::exists(User() / "Soft.lpr")) << "no new preset at the top";
    EXPECT_EQ(test::ReadFile((User() / "Keys/Soft.lpr").string()), keys);
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 6) << "the entry saved, not the first one showing its name";
    EXPECT_EQ(NameParam(), "Soft");
    EXPECT_EQ(OpenMenu(), "#Presets 1:*Bright 2:*Dark 3:*Warm | 4:*Mine! 5:*Yours! #Keys 6:*Soft! #Pads 7:*Soft!+ "
                          "| 8:Save 9:Save As");
    mPresenter->Pick(0);
}

TEST_F(LocalPresetBrowserTest, SaveAsTakesTheTypedNameAndShowsTheManagersRefusals)
{
    WritePresets();
    BuildDefault();
    struct Case
    {
        const char* mName;
        const char* mError; // null: saved
    };
    // The order matters: the refused names come first and add no preset, so Save As keeps id 7 for
    // each row, and Fresh is saved last.
    const Case cases[] = {
        {"Mine", "Preset already existing. Please choose another name."},
        {"../Escape", "Could not create file."},
        {"Sub/Name", "Could not create file."},
        {"", "Could not create file."},
        {"Fresh", nullptr},
    };
    for (const Case& c : cases)
    {
        Choose(7);
        EXPECT_TRUE(SavePopupComponent().isVisible()) << c.mName;
        EXPECT_TRUE(mBrowser->IsSaveAsPending());
        Get<TextBox>(LocalPresetComboboxBrowser::kNameEditorName).SetText(c.mName);
        Click(Get<Button>(LocalPresetComboboxBrowser::kOkButtonName));
        // The name pop-up closes whether or not the save worked. A refusal appears in the message
        // pop-up, which is closed again before the next row.
        EXPECT_FALSE(SavePopupComponent().isVisible()) << c.mName;
        EXPECT_FALSE(mBrowser->IsSaveAsPending());
        if (c.mError)
        {
            EXPECT_TRUE(PopupShows("Error", c.mError)) << c.mName << ": " << mPopup->GetMessage()->GetText();
            Click(*mPopup->GetButton(0));
            EXPECT_FALSE(mPopup->isVisible());
        }
        else
            EXPECT_FALSE(mPopup->isVisible()) << c.mName << ": " << mPopup->GetMessage()->GetText();
    }
    EXPECT_TRUE(fs::exists(User() / "Fresh.lpr"));
    // This is where "../Escape" would have ended up, one folder above the user's presets.
    EXPECT_FALSE(fs::exists(mHome.Folder() / "data/Corvane/Tolva-Pre/local/Escape.lpr"));
    EXPECT_EQ(test::ReadFile((User() / "Mine.lpr").string()), PresetFile("User", {"0.700000", "0.800000"}))
        << "an existing preset is kept";
    // Fresh sorts before Mine and takes id 4, index 3, which moves Save As from 7 to 8 for the
    // step below.
    EXPECT_EQ(mBrowser->GetSelectedIndex(), 3) << "Fresh is the first user preset";
    EXPECT_EQ(mBrowser->GetText(), "Fresh");
    EXPECT_EQ(NameParam(), "Fresh");

    // Cancel closes the pop-up and saves nothing; a click on OK afterwards does nothing either.
    Choose(8);
    Get<TextBox>(LocalPresetComboboxBrowser::kNameEditorName).SetText("Cancelled");
    Click(Get<Button>(LocalPresetComboboxBrowser::kCancelButtonName));
    EXPECT_FALSE(SavePopupComponent().isVisible());
    Click(Get<Button>(LocalPresetComboboxBrowser::kOkButtonName));
    EXPECT_FALSE(fs::exists(User() / "Cancelled.lpr"));
}

TEST_F(LocalPresetBrowserTest, TheDeleteMarkAsksAndRemovesOnlyItsOwnEntry)
{
    WritePresets();
    BuildDefault();
    struct Case
    {
        const char* mWhat;
        int mMarked;
        int mChosen;
        bool mAsked;
    };
    // A deletion needs the mark of a user entry and the choice of that same entry; these rows lack
    // one or the other. They run in order: the first loads Yours, the second Bright and the third
    // nothing, which is why Bright is the name after the loop.
    const Case cases[] = {
        {"the mark of one entry, another chosen: a load", 4, 5, false},
        {"a factory entry has no mark: a load", 1, 1, false},
        {"the mark, then dismissed", 5, 0, false},
    };
    for (const Case& c : cases)
    {
        PressMarkAndChoose(c.mMarked, c.mChosen);
        EXPECT_EQ(mPopup->isVisible(), c.mAsked) << c.mWhat;
        EXPECT_TRUE(fs::exists(User() / "Mine.lpr")) << c.mWhat;
        EXPECT_TRUE(fs::exists(User() / "Yours.lpr")) << c.mWhat;
    }
    EXPECT_EQ(NameParam(), "Bright") << "the last load";

    PressMarkAndChoose(5, 5);
    EXPECT_TRUE(PopupShows("Delete Preset", "Are you sure you want to remove this preset ?"));
    // Menu id 5 is index 4. The browser holds on to it while the question is open.
    EXPECT_EQ(mBrowser->GetPendingDeleteIndex(), 4);
    EXPECT_EQ(mPopup->GetButton(0)->GetText(), "Ok");
    EXPECT_EQ(mPopup->GetButton(1)->GetText(), "Cancel");
    Click(*mPopup->GetButton(1));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(fs::exists(User() / "Yours.lpr")) << "cancelled";

    // Cancel ended the first request, so the mark has to be pressed again.
    PressMarkAndChoose(5, 5);
    Click(*mPopup->GetButton(0));
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_FALSE(fs::exists(User() / "Yours.lpr"));
    EXPECT_TRUE(fs::exists(User() / "Mine.lpr"));
    EXPECT_EQ(mBrowser->GetPendingDeleteIndex(), -1);
    EXPECT_FALSE(mBrowser->ConfirmDelete()) << "nothing pending";
    // With Yours gone, Save moves up to 5. Bright is still the selected one, and as a factory
    // preset it leaves Save disabled.
    EXPECT_EQ(OpenMenu(), "#Presets 1:*Bright+ 2:*Dark 3:*Warm | 4:*Mine! | 5:Save- 6:Save As");
}

TEST_F(LocalPresetBrowserTest, AFailedDeletionLeavesItsErrorShown)
{
    WritePresets();
    // A user file that claims to be a factory preset is protected.
    WriteFile(User() / "Mine.lpr", PresetFile("Factory", {"0.7"}));
    BuildDefault();
    // The file is in the user's folder, so its entry has a mark and the question is asked; the
    // refusal comes only when the deletion is tried.
    PressMarkAndChoose(4, 4);
    Click(*mPopup->GetButton(0));
    // Question and error share one pop-up. If the question were closed after the error had been
    // put in, the error would vanish with it, so it has to be visible after the click on Ok.
    EXPECT_TRUE(PopupShows("Error", "Removing factory presets is not allowed."))
        << mPopup->isVisible() << " " << mPopup->GetMessage()->GetText();
    EXPECT_TRUE(mPopup->GetButton(0)->isVisible());
    EXPECT_FALSE(mPopup->GetButton(1)->isVisible()) << "the question's Cancel is gone";
    EXPECT_TRUE(fs::exists(User() / "Mine.lpr"));
    Click(*mPopup->GetButton(0));
    EXPECT_FALSE(mPopup->isVisible());
}

TEST_F(LocalPresetBrowserTest, TheNameShownFollowsTheManagerAndUnselectClearsIt)
{
    WritePresets();
    BuildDefault("none-text='Nothing yet'");
    EXPECT_EQ(mBrowser->GetText(), "Nothing yet");

    struct Case
    {
        std::uint64_t mTarget;
        const char* mName;
        const char* mText;
        int mSelected;
    };
    // The rows build on each other. The fourth names a preset for target 1, which this browser
    // does not show, so text and selection stay as the third left them. A name that is not in the
    // list is still shown, but with no entry selected.
    const Case cases[] = {
        {0, "Warm", "Warm", 2},
        {0, "Yours", "Yours", 4},
        {0, "Unlisted", "Unlisted", -1},
        {1, "Dark", "Unlisted", -1},
        {0, "", "Nothing yet", -1},
    };
    for (const Case& c : cases)
    {
        mManager->SetParamData(c.mTarget, c.mName);
        // Each target has its own name parameter, so the update must carry the id that belongs to
        // the target just changed.
        mManager->UpdateViewFromModel(c.mTarget == 0 ? kName : kOtherName);
        EXPECT_EQ(mBrowser->GetText(), c.mText) << c.mTarget << " " << c.mName;
        EXPECT_EQ(mBrowser->GetSelectedIndex(), c.mSelected) << c.mTarget << " " << c.mName;
    }

    Choose(3);
    EXPECT_EQ(mBrowser->GetText(), "Warm");
    // Unselecting also clears the target's name parameter, and with no name the browser falls back
    // to none-text.
    ASSERT_TRUE(mBrowser->CallSlot<void()>(WidgetNames::kUnselectPresetSlot));
    EXPECT_EQ(mBrowser->GetSelectedIndex(), -1);
    EXPECT_EQ(NameParam(), "");
    EXPECT_EQ(mBrowser->GetText(), "Nothing yet");
}

TEST_F(LocalPresetBrowserTest, TheControlledBrowserWorksOnTheTargetItsParameterSelects)
{
    WritePresets();
    ASSERT_TRUE(Build("<localpresetcombobrowser_controlled title='LPB' param='5' target-id-offset='3' x='0' y='0' "
                      "w='200' h='26' show-preset-name='1'/>" +
                      SavePopup() + kMessagePopup))
        << mBuilder->GetLastError();
    auto& table = mBuilder->GetParameterTable();
    struct Case
    {
        float mValue; // index / 4
        std::size_t mTarget;
    };
    // The index is value * 4, and the offset of 3 is taken off it: 1.0 gives 4 - 3 = 1 and 0.75
    // gives 3 - 3 = 0. An index below the offset, such as 0.5 with 2 - 3 = -1, ends at target 0.
    const Case cases[] = {{0.5f, 0}, {0.0f, 0}, {1.0f, 1}, {0.75f, 0}};
    for (const Case& c : cases)
    {
        table.SetValueFromOutside(kTarget, c.mValue);
        EXPECT_EQ(mBrowser->GetTargetIndex(), c.mTarget) << c.mValue;
    }

    // Target 1 holds Gain alone: a preset of one value.
    WriteFile(Factory() / "Solo.lpr", PresetFile("Factory", {"0.125"}));
    table.SetValueFromOutside(kTarget, 1.0f);
    EXPECT_EQ(OpenMenu(), "1:*Bright 2:*Dark 3:*Solo 4:*Warm | 5:*Mine! 6:*Yours!");
    // Solo sorts in as the third factory preset. Its single value fits target 1, so Gain changes
    // while Drive keeps its starting 0.25 and the name of target 0 stays empty.
    mPresenter->Pick(3);
    EXPECT_FALSE(mPopup->isVisible()) << mPopup->GetMessage()->GetText();
    EXPECT_EQ(NameParam(kOtherName), "Solo") << "loaded into target 1";
    EXPECT_EQ(NameParam(kName), "");
    EXPECT_FLOAT_EQ(Value(kGain), 0.125f);
    EXPECT_FLOAT_EQ(Value(kDrive), 0.25f);
    mManager->SetParamData(0, "Dark");
    // No update follows the new name here; moving the parameter to target 0 is what makes the
    // browser show that target's name.
    table.SetValueFromOutside(kTarget, 0.5f);
    EXPECT_EQ(mBrowser->GetText(), "Dark") << "target 0's name";
    table.SetValueFromOutside(kTarget, 1.0f);
    EXPECT_EQ(mBrowser->GetText(), "Solo");
}

TEST_F(LocalPresetBrowserTest, EntriesTakeTheBrowsersLookScaledWithItsHeight)
{
    WritePresets();
    BuildDefault("browser-text-color='FFFF0000' browser-hover-color='FF102030' item-fontsize='13'");
    OpenMenu();
    const LocalPresetPopupItem& entry = Entry(1);
    EXPECT_EQ(entry.GetHighlightedTextColour(), juce::Colour(0xFFFF0000));
    EXPECT_EQ(entry.GetHoverColour(), juce::Colour(0xFF102030));
    EXPECT_EQ(entry.GetTextColour(), mBrowser->getLookAndFeel().findColour(juce::PopupMenu::textColourId));
    // item-fontsize is in points, so the expected font is given a point height too and the
    // resulting heights are compared.
    EXPECT_FLOAT_EQ(entry.GetFont().getHeight(), juce::Font().withPointHeight(13.0f).getHeight());
    mPresenter->Pick(0);

    // Half of the 26 it was built with, so the entries halve as well: the font from 13 to 6.5
    // points and the height from 52 to 26.
    mBrowser->setSize(200, 13);
    OpenMenu();
    int width = 0;
    int height = 0;
    for (juce::PopupMenu::MenuItemIterator it(mPresenter->mMenu); it.next();)
        if (it.getItem().itemID == 1)
            it.getItem().customComponent->getIdealSize(width, height);
    EXPECT_EQ(height, 26) << "52 at the built height";
    EXPECT_FLOAT_EQ(Entry(1).GetFont().getHeight(), juce::Font().withPointHeight(6.5f).getHeight());
    mPresenter->Pick(0);

    // Without colours or font size: the look-and-feel's, the font 0.65 of the entries' height.
    BuildDefault();
    // The second build made a new browser at the full height of 26, so the entries are 52 high
    // again.
    OpenMenu();
    const juce::LookAndFeel& lookAndFeel = mBrowser->getLookAndFeel();
    EXPECT_EQ(Entry(1).GetHighlightedTextColour(), lookAndFeel.findColour(juce::PopupMenu::highlightedTextColourId));
    EXPECT_EQ(Entry(1).GetHoverColour(), lookAndFeel.findColour(juce::PopupMenu::highlightedBackgroundColourId));
    // 52 * 0.65 = 33.8, a plain font height and not a point size.
    EXPECT_FLOAT_EQ(Entry(1).GetFont().getHeight(), 52.0f * 0.65f);
}

TEST_F(LocalPresetBrowserTest, DescriptionsMissingAPartAreRefused)
{
    const std::string browser = With(kBrowser, "");
    struct Case
    {
        const char* mWhat;
        std::string mComponents;
        std::string mManager;
        std::string mError;
    };
    // A row leaves out one part or spoils one attribute and keeps the rest valid, so the error can
    // be traced to that part.
    const Case cases[] = {
        {"no manager", browser + SavePopup() + kMessagePopup, "", "Local Preset Combo Browser : no manager linked."},
        {"no save pop-up", browser + kMessagePopup, With(kManager, ""),
         "Mandatory component local preset save popup not found"},
        {"no name editor", browser + SavePopup(std::string(kSaveOk) + kSaveCancel) + kMessagePopup, With(kManager, ""),
         "Local Preset Combo Browser : LocalPresetSavePopup has no Save LocalPreset Name Editor."},
        {"no OK", browser + SavePopup(std::string(kSaveEditor) + kSaveCancel) + kMessagePopup, With(kManager, ""),
         "Local Preset Combo Browser : LocalPresetSavePopup has no LocalPreset Save Buttons Ok."},
        {"no Cancel", browser + SavePopup(std::string(kSaveEditor) + kSaveOk) + kMessagePopup, With(kManager, ""),
         "Local Preset Combo Browser : LocalPresetSavePopup has no LocalPreset Save Buttons Cancel."},
        {"no message pop-up", browser + SavePopup(), With(kManager, ""), "Mandatory component MessagePopup not found"},
        {"a continuous parameter",
         "<localpresetcombobrowser_controlled title='LPB' param='6' x='0' y='0' w='200' h='26'/>" + SavePopup() +
             kMessagePopup,
         With(kManager, ""), "Local Preset Combo Browser Controlled: parameter must be discrete."},
        {"an offset that is no number",
         "<localpresetcombobrowser_controlled title='LPB' param='5' target-id-offset='x' x='0' y='0' w='200' "
         "h='26'/>" +
             SavePopup() + kMessagePopup,
         With(kManager, ""), "target-id-offset"},
        {"a font size that is no number", With(kBrowser, "item-fontsize='big'") + SavePopup() + kMessagePopup,
         With(kManager, ""), "item-fontsize"},
    };
    for (const Case& c : cases)
    {
        const std::string error = BuildError(c.mComponents, c.mManager);
        EXPECT_NE(error.find(c.mError), std::string::npos) << c.mWhat << ": " << error;
    }
    // The complete description does build, which shows that the refusals above come from what was
    // missing.
    EXPECT_EQ(BuildError(browser + SavePopup() + kMessagePopup), "built");
}

TEST_F(LocalPresetBrowserTest, ABrowserDeletedWithItsMenuOpenLeavesTheAnswerUnused)
{
    WritePresets();
    BuildDefault();
    OpenMenu();
    Entry(4).setSize(200, 52);
    // With the mark of Mine pressed, choosing entry 4 would bring up the deletion question if the
    // browser still existed.
    Entry(4).mouseDown(MakeMouseEvent(Entry(4), {190.0f, 20.0f}));
    // A JUCE component removes itself from its parent when it is deleted, so the view is not left
    // with a pointer to it.
    delete mBrowser;
    mBrowser = nullptr;
    EXPECT_EQ(mPresenter->mDismissed, 1) << "the menu is closed";
    // The answer arrives after its browser is gone: nothing may be asked, deleted or loaded.
    mPresenter->Pick(4);
    EXPECT_FALSE(mPopup->isVisible());
    EXPECT_TRUE(fs::exists(User() / "Mine.lpr"));
    EXPECT_EQ(NameParam(), "");
    // The manager forgot its handler.
    mManager->SetParamData(0, "Dark");
    // There is no result to compare; the update just has to finish without reaching the deleted
    // browser.
    mManager->UpdateViewFromModel(kName);
}

} // namespace

} // namespace LocalPresetComboboxBrowser_test
} // namespace
