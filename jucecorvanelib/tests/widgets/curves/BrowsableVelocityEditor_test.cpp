/*
 * Exercises the velocity profile browser from outside, with real files in the rig's factory and
 * user folders. A test writes its profiles first and then calls Build, or ScanProfiles after a
 * later change. Choices go through the presenter: OpenMenu shows the entries, Pick answers with an
 * id, and the browser then loads or deletes, depending on a delete mark set beforehand by a mouse
 * press. Results are read back from the editor's points, the menu text, the captured log and the
 * disk. A last test checks the order in which the popup menu destroys its entries.
 */
#include "jucecorvanelib/src/widgets/curves/BrowsableVelocityEditor.h"

#include "jucecorvanelib/src/dialogs/OkCancelDialog.h"
#include "jucecorvanelib/tests/widgets/VelocityProfileRig.h"

#include <gtest/gtest.h>

namespace {
namespace BrowsableVelocityEditor_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace testsupport::gui::velocityprofiles;

// Factory and user names are sorted separately, so "soft" appears once from each folder and the
// flags alone tell the two apart. The files are written out of alphabetical order, so the expected
// list cannot come from creation order.
TEST(BrowsableVelocityEditor, ListsFactoryThenUserProfilesByName)
{
    BrowserRig rig;
    Write(rig.factory / "soft.vel", Profile({"x='0' y='0'", "x='1' y='0.5'"}));
    Write(rig.factory / "hard.vel", Profile({"x='0' y='0.5'", "x='1' y='1'"}));
    Write(rig.factory / "notes.txt", "not a profile");
    Write(rig.user / "soft.vel", Profile({"x='0' y='0.25'", "x='1' y='0.75'"}));
    Write(rig.user / "mine.vel", Profile({"x='0' y='1'", "x='1' y='0'"}));
    rig.Build();
    EXPECT_EQ(rig.browser->GetProfileNames(), (std::vector<std::string>{"hard", "soft", "mine", "soft"}));
    EXPECT_EQ(rig.browser->GetUserFlags(), (std::vector<bool>{false, false, true, true}));
    rig.OpenMenu();
    // Ids start at 1 and run on through both groups. The star marks a user profile, and Save As
    // takes the id after the last profile, here 5.
    EXPECT_EQ(rig.Menu(), "1:hard 2:soft 3:mine* 4:soft* | 5:Save As");
    EXPECT_EQ(rig.browser->GetShownMenu()->GetItem(1)->getHeight(), 52) << "52 at the height the browser was built";

    // The user folder still holds two profiles at this point, so an empty list shows that the scan
    // depends on the factory folder and does not fall back to the user's files.
    fs::remove_all(rig.factory);
    rig.browser->ScanProfiles();
    EXPECT_TRUE(rig.browser->GetProfileNames().empty()) << "without a Factory folder nothing is listed";
}

TEST(BrowsableVelocityEditor, LoadsAChosenProfileAndMarksItUntilTheCurveChanges)
{
    BrowserRig rig;
    Write(rig.factory / "hard.vel", Profile({"x='0' y='0.5'", "x='0.5' y='0.75'", "x='1' y='1'"}));
    // Same stem and folder as the real profile, but two points at full height. Had the lookup
    // ignored the extension, the point list checked below would differ.
    Write(rig.factory / "hard.txt", Profile({"x='0' y='1'", "x='1' y='1'"}));
    Write(rig.factory / "broken.vel", Profile({"x='0' y='0.5'", "x='1'"}));
    Write(rig.factory / "many.vel", Profile(std::vector<std::string>(5, "x='0.5' y='0.5'")));
    Write(rig.factory / "word.vel", Profile({"x='zero' y='0.5'"}));
    rig.Build();
    rig.OpenMenu();
    // An assertion that stops the test, because the later picks by number rely on this order.
    ASSERT_EQ(rig.Menu(), "1:broken 2:hard 3:many 4:word | 5:Save As");
    // Menu ids count from 1 and list indices from 0, so answer 2 loads the entry at index 1,
    // "hard".
    rig.presenter->Pick(2);
    EXPECT_EQ(rig.EditorPoints(), (Points{{0.0f, 0.5f}, {0.5f, 0.75f}, {1.0f, 1.0f}})) << "the .vel file, not hard.txt";
    EXPECT_EQ(rig.browser->GetCurrentName(), "hard");
    EXPECT_EQ(rig.browser->GetCurrentIndex(), 1);
    EXPECT_FALSE(rig.browser->GetEditor()->IsChanged());
    rig.OpenMenu();
    EXPECT_EQ(rig.Menu(), "1:broken 2:hard+ 3:many 4:word | 5:Save As");
    // Ids begin at 1, so 0 names no entry: the menu is answered without a choice and "hard" stays
    // loaded.
    rig.presenter->Pick(0);

    // A point without "y": nothing is loaded and nothing logged.
    {
        testsupport::gui::ScopedGuiLog log;
        rig.OpenMenu();
        rig.presenter->Pick(1);
        EXPECT_EQ(rig.EditorPoints().size(), 3u);
        EXPECT_EQ(rig.browser->GetCurrentName(), "hard");
        EXPECT_FALSE(log.Contains("LoadProfile")) << log.Text();
    }
    // Too many points, and a number that cannot be read: logged with the quoted path, and the
    // current profile is cleared.
    for (const char* name : {"many", "word"})
    {
        // A fresh log for each name, so the message from "many" cannot satisfy the check for
        // "word".
        testsupport::gui::ScopedGuiLog log;
        // The index passed in is not kept when loading fails: 2 goes in and -1 is read back below.
        // The editor still holds the three points of "hard", so a failed load clears the selection
        // but not the curve.
        rig.browser->LoadProfile(name, false, 2);
        EXPECT_EQ(rig.EditorPoints().size(), 3u) << name;
        EXPECT_TRUE(log.Contains("[ LoadProfile ] [XML] Error on parse midi config file \"" +
                                 (rig.factory / (std::string(name) + ".vel")).string() + "\""))
            << log.Text();
        if (std::string(name) == "many")
        {
            EXPECT_TRUE(log.Contains(" : Velocity curve editor - Trying to load too many points")) << log.Text();
        }
        EXPECT_EQ(rig.browser->GetCurrentIndex(), -1) << name;
    }
    rig.presenter->Pick(0);
    // The failed loads above cleared the current profile. Without loading it again, the missing
    // plus sign at the end would prove nothing about the click.
    rig.browser->LoadProfile("hard", false, 1);
    DeprecatedVelocityCurveEditor& editor = *rig.browser->GetEditor();
    editor.mouseDown(testsupport::gui::MakeMouseEvent(editor, {100.0f, 100.0f}));
    rig.OpenMenu();
    EXPECT_EQ(rig.Menu(), "1:broken 2:hard 3:many 4:word | 5:Save As") << "a click in the editor changed the curve";
}

// The factory folder is created empty and the user folder not at all, so the first save has to
// make it.
TEST(BrowsableVelocityEditor, SavesTheCurveUnderACheckedName)
{
    BrowserRig rig;
    fs::create_directories(rig.factory);
    rig.Build();
    rig.browser->GetEditor()->SetPoints({{0.0f, 0.0f}, {0.5f, 0.25f}, {1.0f, 1.0f}});
    // Runs one complete save: a dialog holding the name, a click on its button 1, and the save
    // callback acting on that dialog. The returned description is empty on success and holds the
    // error text otherwise, so one string tells the outcome.
    const auto save = [&](const std::string& inName) {
        OkCancelDialog dialog("Save current velocity curve", "", [&](CorvaneDialog* inDialog) {
            return rig.browser->SaveVelocityCurveFile(inDialog);
        }, "", "");
        dialog.AddTextEditor(BrowsableVelocityEditor::kNameEditor, "", inName, 25, 32, [](CorvaneDialog*) { return true; },
                             false);
        dialog.buttonClicked(dialog.GetButton(1));
        return dialog.GetDescription().getText().toStdString();
    };
    EXPECT_FALSE(fs::exists(rig.user)) << "made on demand";
    EXPECT_EQ(save("mine"), "");
    EXPECT_EQ(Read(rig.user / "mine.vel"), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
                                           "\t<velocity-curve-point x=\"0.000000\" y=\"0.000000\"/>\n"
                                           "\t<velocity-curve-point x=\"0.500000\" y=\"0.250000\"/>\n"
                                           "\t<velocity-curve-point x=\"1.000000\" y=\"1.000000\"/>\n"
                                           "</rootnode>\n");
    // Two points replace three under the same name. The end point now has y 0, a text the first
    // version of the file did not contain.
    rig.browser->GetEditor()->SetPoints({{0.0f, 1.0f}, {1.0f, 0.0f}});
    EXPECT_EQ(save("mine"), "");
    EXPECT_NE(Read(rig.user / "mine.vel").find("x=\"1.000000\" y=\"0.000000\""), std::string::npos) << "replaced";

    struct Case
    {
        std::string mName;
        const char* mMessage;
    };
    // 33 characters is one over the limit. "../up" starts with a dot as ".hidden" does, yet is
    // reported for its slash, so the character message wins over the one for a leading dot.
    const Case cases[] = {
        {std::string(33, 'a'), "The name's length cannot exceed 32 characters"},
        {"", "Please enter a name for this config"},
        {"../up", "Please use alphanumeric characters"},
        {"a\\b", "Please use alphanumeric characters"},
        {".hidden", "Please choose another name for this velocity curve"},
        {"..", "Please choose another name for this velocity curve"},
    };
    for (const Case& c : cases)
    {
        EXPECT_NE(save(c.mName).find(c.mMessage), std::string::npos) << c.mName;
        // For "../up" this path resolves to a file beside the user folder, so a save that climbed
        // out of it would be noticed too.
        EXPECT_FALSE(fs::exists(rig.user / (c.mName + ".vel"))) << c.mName;
    }
    EXPECT_EQ(save(std::string(32, 'b')), "") << "32 characters are taken";
    rig.browser->ScanProfiles();
    EXPECT_EQ(rig.browser->GetProfileNames(), (std::vector<std::string>{std::string(32, 'b'), "mine"}));
}

// Factory and user both have a "soft", so deleting by name alone could hit the wrong file. The
// mark only sets a flag on the menu; the file goes when the entry is then picked.
TEST(BrowsableVelocityEditor, ADeleteMarkDeletesOnlyTheListedFileAndReopensTheMenu)
{
    BrowserRig rig;
    Write(rig.factory / "soft.vel", Profile({"x='0' y='0'", "x='1' y='0.5'"}));
    Write(rig.user / "soft.vel", Profile({"x='0' y='0.25'", "x='1' y='0.75'"}));
    Write(rig.user / "mine.vel", Profile({"x='0' y='1'", "x='1' y='0'"}));
    // Where the search folders would find a user profile of that name first.
    const fs::path decoy = fs::path(rig.home.Folder().Path()) / "bundle/resources/vel_profiles/User/soft.vel";
    Write(decoy, Profile({"x='0' y='0'"}));
    rig.Build();
    rig.OpenMenu();
    ASSERT_EQ(rig.Menu(), "1:soft 2:mine* 3:soft* | 4:Save As");

    // The right 7 % of a factory entry loads it.
    VelocityCurvePopupItem& factory = *rig.browser->GetShownMenu()->GetItem(1);
    // The delete area starts at 93 % of the width, so 95 % lies inside it. On a factory entry the
    // press must leave the flag unset, and the pick then loads as usual.
    factory.mouseDown(testsupport::gui::MakeMouseEvent(factory, {0.95f * static_cast<float>(factory.getWidth()), 5.0f}));
    EXPECT_FALSE(rig.browser->GetShownMenu()->IsDeleteRequested());
    rig.presenter->Pick(1);
    EXPECT_EQ(rig.browser->GetCurrentName(), "soft");

    rig.OpenMenu();
    VelocityCurvePopupItem& entry = *rig.browser->GetShownMenu()->GetItem(3);
    // 90 % is just short of the area that starts at 93 %, so this press requests nothing.
    entry.mouseDown(testsupport::gui::MakeMouseEvent(entry, {0.9f * static_cast<float>(entry.getWidth()), 5.0f}));
    EXPECT_FALSE(rig.browser->GetShownMenu()->IsDeleteRequested()) << "left of the mark";
    entry.mouseDown(testsupport::gui::MakeMouseEvent(entry, {0.95f * static_cast<float>(entry.getWidth()), 5.0f}));
    EXPECT_TRUE(rig.browser->GetShownMenu()->IsDeleteRequested());
    // Read before the pick, because handling the deletion shows the menu again and raises the
    // count.
    const int shown = rig.presenter->mShown;
    rig.presenter->Pick(3);
    EXPECT_FALSE(fs::exists(rig.user / "soft.vel"));
    EXPECT_TRUE(fs::exists(rig.factory / "soft.vel"));
    EXPECT_TRUE(fs::exists(decoy)) << "only the listed file goes";
    EXPECT_TRUE(fs::exists(rig.user / "mine.vel"));
    EXPECT_EQ(rig.presenter->mShown, shown + 1) << "the menu opens again";
    // With one user entry gone, Save As moves from id 4 to 3.
    EXPECT_EQ(rig.Menu(), "1:soft+ 2:mine* | 3:Save As") << "the factory profile loaded before stays current";
    rig.presenter->Pick(2);
    EXPECT_EQ(rig.browser->GetCurrentName(), "mine") << "the reopened menu's answer is handled";
    EXPECT_EQ(rig.EditorPoints(), (Points{{0.0f, 1.0f}, {1.0f, 0.0f}}));
}

} // namespace

namespace {

// Appends the name of each component it hears being deleted, which turns the order of destruction
// into a string that can be compared.
struct DeletionRecorder : Corvane::JuceCorvaneLib::DeclarativeUI::ISmartComponentListener
{
    DeletionRecorder() : ISmartComponentListener("recorder") {}
    void onSmartComponentClicked(Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentDeleted(Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent* inComponent) override
    {
        mOrder += inComponent->GetName();
    }
    std::string mOrder;
};

TEST(VelocityCurvePopupMenu, EntriesGoFromTheLastToTheFirst)
{
    // Declared outside the inner block so that it outlives the menu, whose entries call it while
    // they are being destroyed.
    DeletionRecorder recorder;
    {
        Corvane::JuceCorvaneLib::VelocityCurvePopupMenu menu("resources/vel_profiles/");
        // The folder is joined with a slash of its own and the trailing one in the argument is
        // kept, hence the double slash.
        EXPECT_EQ(menu.GetUserFolderText(), "resources/vel_profiles//User");
        for (int id = 1; id <= 3; ++id)
        {
            menu.AddProfileItem(id, std::to_string(id), "", true, false);
            menu.GetItem(id)->AddListener(&recorder);
        }
        menu.AddSaveAs();
        // Three profiles take ids 1 to 3, so Save As gets 4.
        EXPECT_EQ(menu.GetSaveAsId(), 4);
    }
    EXPECT_EQ(recorder.mOrder, "321");
}

} // namespace

} // namespace BrowsableVelocityEditor_test
} // namespace
