/*
 * Exercises a navigator that steps through the files or folders next to the current one and lets
 * the user pick another through a chooser. The fixture replaces the chooser with a function that
 * stores the request and its completion callback, so a test clicks the selector, inspects the
 * request and then answers it by calling pendingChoice. Results are read from the navigator's
 * current path, the selector's text, the recorded signals and the data writes in the parameter
 * table. Real files in a temporary folder back all of this, and several tests change them between
 * steps.
 */
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"
#include "jucecorvanelib/src/widgets/general/FileNavigator.h"

#include "basictools/CException.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace FileNavigator_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using DeclarativeUI::SmartComponent;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;

// Must match the param="7" in the attributes the tests pass.
constexpr std::uint32_t kFolderParam = 7;

// A navigator over a fixture folder, with its selector and step buttons, the chooser replaced.
struct NavigatorFixture
{
    explicit NavigatorFixture(const std::string& inAttributes)
    {
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        shared.AddParameter(kFolderParam, "Folder").mIsData = true;
        // Set before Create, which replaces ROOTDIR in default-path with the temporary folder.
        shared.mShared.mStringConstants["ROOTDIR"] = folder.Path();
        // The chooser is shared by all navigators and this one captures the fixture, so the
        // destructor has to take it out again. It returns without an answer, as an open dialog
        // would.
        FileNavigator::SetChooser([this](const FileNavigator::SChooserRequest& inRequest,
                                         std::function<void(const std::string&)> inDone) {
            requests.push_back(inRequest);
            pendingChoice = std::move(inDone);
        });
        XmlSnippet snippet("<file_navigator " + inAttributes + "/>");
        navigator.reset(FileNavigator::Create(snippet.Root(), "nav", shared.mShared));
        // The navigator finds its buttons by these names, and they are in place before
        // UpdateAfterChildrenLoading runs.
        for (const char* name : {"file_selector", "next_file", "previous_file"})
        {
            auto* button = new Button(name, false);
            button->setBounds(0, 0, 10, 10);
            navigator->AddSmartChild(button);
        }
        navigator->UpdateAfterChildrenLoading();
        // Listening starts after the set-up, so the recorder holds only what a test triggers.
        recorder.Listen<void(const std::string&)>(*navigator, "FileChanged");
        recorder.Listen<void()>(*navigator, "FileChangedVoid");
    }
    ~NavigatorFixture() { FileNavigator::SetChooser({}); }

    // Creates a one-byte file with its parent folders and returns its full path. The temporary
    // stream closes within its statement, so the file is complete on return.
    std::string Make(const std::string& inRelative)
    {
        const std::string path = folder / inRelative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "x";
        return path;
    }
    // The child must exist. Position (2, 2) lies inside the 10 by 10 bounds given in the
    // constructor, so the release counts as a click on the button.
    void Click(const std::string& inChild)
    {
        SmartComponent* child = navigator->FindChild(inChild, false);
        child->mouseEnter(MakeMouseEvent(*child, {2.0f, 2.0f}));
        child->mouseDown(MakeMouseEvent(*child, {2.0f, 2.0f}));
        child->mouseUp(MakeMouseEvent(*child, {2.0f, 2.0f}));
    }
    // The names visited by inSteps steps from the current file.
    std::vector<std::string> Walk(int inDirection, int inSteps)
    {
        std::vector<std::string> names;
        for (int step = 0; step < inSteps; ++step)
        {
            // The result is not checked: a step that fails shows up as the same name twice.
            navigator->SelectNextFile(inDirection);
            names.push_back(std::filesystem::path(navigator->GetCurrentPath()).filename().string());
        }
        return names;
    }
    std::string SelectorText() { return navigator->FindChild("file_selector", false)->GetText(); }

    // The folder and the table come before the navigator, so they outlive it on destruction.
    TempDir folder;
    MinimalShared shared;
    std::unique_ptr<FileNavigator> navigator;
    SignalRecorder recorder;
    std::vector<FileNavigator::SChooserRequest> requests;
    std::function<void(const std::string&)> pendingChoice;
};

TEST(FileNavigator, SteppingFilteredSortedAndWrapping)
{
    NavigatorFixture fixture("param=\"7\" wildcard=\"*.wav;*.aif\"");
    // Sorting ignores case and compares digits as numbers, giving a.aif, B2.wav, b10.wav. The
    // others fail the wildcards, and .hidden.wav is left out as a hidden file although it ends in
    // .wav.
    for (const char* name : {"b10.wav", "B2.wav", "a.aif", "c.w", "noext", ".hidden.wav", "d.mp3"})
        fixture.Make(std::string("music/") + name);
    // A folder whose name matches the wildcard must not show up among the files.
    std::filesystem::create_directories(fixture.folder / "music/sub.wav");
    ASSERT_TRUE(fixture.navigator->SetCurrentFile(fixture.folder / "music/a.aif", false));
    // Starting at a.aif, the third step passes the end of the list and wraps to a.aif.
    EXPECT_EQ(fixture.Walk(1, 4), (std::vector<std::string>{"B2.wav", "b10.wav", "a.aif", "B2.wav"}));
    // Going back from B2.wav, the second step passes the start and wraps to b10.wav.
    EXPECT_EQ(fixture.Walk(-1, 3), (std::vector<std::string>{"a.aif", "b10.wav", "B2.wav"}));

    // The current file gone: forward takes the first, backward the second-to-last.
    std::filesystem::remove(fixture.folder / "music/B2.wav");
    ASSERT_TRUE(fixture.navigator->SetCurrentFile(fixture.folder / "music/b10.wav", false));
    std::filesystem::remove(fixture.folder / "music/b10.wav");
    // The folder now holds a.aif and e.wav while the current file b10.wav is gone, so a step
    // forward takes a.aif.
    fixture.Make("music/e.wav");
    EXPECT_EQ(fixture.Walk(1, 1), std::vector<std::string>{"a.aif"});
    // Only e.wav is left and the current file is gone again. There is no second-to-last entry in a
    // list of one, so the backward step has to settle for that entry.
    std::filesystem::remove(fixture.folder / "music/a.aif");
    EXPECT_EQ(fixture.Walk(-1, 1), std::vector<std::string>{"e.wav"}) << "the only entry";
    EXPECT_TRUE(fixture.shared.mTable.GetDataWrites().empty()) << "stepping writes no parameter";
}

TEST(FileNavigator, StarWildcardAndFolders)
{
    NavigatorFixture files("param=\"7\"");
    for (const char* name : {"z.txt", "noext", "Other"})
        files.Make(std::string("f/") + name);
    ASSERT_TRUE(files.navigator->SetCurrentFile(files.folder / "f/noext", false));
    EXPECT_EQ(files.Walk(1, 3), (std::vector<std::string>{"Other", "z.txt", "noext"})) << "\"*\" takes every file";

    // A second fixture replaces the chooser of the first, which does no harm here because neither
    // opens a dialog.
    NavigatorFixture folders("param=\"7\" mode=\"1\"");
    for (const char* name : {"b", "A", "c", ".git"})
        std::filesystem::create_directories(folders.folder / (std::string("d/") + name));
    folders.Make("d/file.wav");
    ASSERT_TRUE(folders.navigator->SetCurrentFile(folders.folder / "d/b", false));
    // The list is A, b, c: the hidden .git and the plain file are left out, and the walk from b
    // wraps after c.
    EXPECT_EQ(folders.Walk(1, 3), (std::vector<std::string>{"c", "A", "b"}));
    EXPECT_FALSE(folders.navigator->SetCurrentFile(folders.folder / "d/file.wav", false)) << "a file in folder mode";
}

TEST(FileNavigator, EmptyOrRefusedCurrentItem)
{
    NavigatorFixture fixture("param=\"7\"");
    EXPECT_FALSE(fixture.navigator->SelectNextFile(1));
    EXPECT_FALSE(fixture.navigator->SelectNextFile(-1));
    EXPECT_FALSE(fixture.navigator->SetCurrentFile(fixture.folder / "missing", true));
    EXPECT_FALSE(fixture.navigator->SetCurrentFile(fixture.folder.Path(), true)) << "a folder in file mode";
    EXPECT_FALSE(fixture.navigator->SetCurrentFile("", true));
    EXPECT_EQ(fixture.SelectorText(), "Click to choose a file");
    // Refused items send no signal, even though the calls above pass true.
    EXPECT_TRUE(fixture.recorder.Events().empty());
}

TEST(FileNavigator, DialogChoiceRemembersItsFolder)
{
    NavigatorFixture fixture("param=\"7\" navigator-title=\"Pick from ROOTDIR\"");
    const std::string chosen = fixture.Make("Music/Song.wav");
    // The click only files a request; nothing changes until pendingChoice is called with the path.
    fixture.Click("file_selector");
    ASSERT_EQ(fixture.requests.size(), 1u);
    EXPECT_FALSE(fixture.requests[0].mFolders);
    EXPECT_EQ(fixture.requests[0].mWildcard, "*");
    fixture.pendingChoice(chosen);

    const auto& writes = fixture.shared.mTable.GetDataWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].mId, kFolderParam);
    EXPECT_TRUE(writes[0].mNotify);
    // The folder is written as a record of fixed size, whatever the length of the path.
    ASSERT_EQ(writes[0].mBytes.size(), FileNavigator::kFolderRecordSize);
    const std::string folder = fixture.folder / "Music";
    // Reads up to the first zero byte, so the path must be terminated within the record.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(writes[0].mBytes.data())), folder);
    EXPECT_EQ(writes[0].mBytes.back(), 0) << "terminated";
    // The selector shows the file name without its extension.
    EXPECT_EQ(fixture.SelectorText(), "Song");
    // The signal with the path comes first, then the one without arguments.
    EXPECT_EQ(fixture.recorder.Events(), (std::vector<std::string>{"FileChanged(" + chosen + ")", "FileChangedVoid()"}));
    EXPECT_EQ(fixture.navigator->GetStartFolder().getFullPathName().toStdString(), folder)
        << "the parameter reports the folder back";

    // A cancelled dialog changes nothing.
    fixture.Click("file_selector");
    // An empty path is how the chooser reports a cancelled dialog.
    fixture.pendingChoice("");
    EXPECT_EQ(fixture.navigator->GetCurrentPath(), chosen);
    EXPECT_EQ(fixture.shared.mTable.GetDataWrites().size(), 1u);

    // Next and previous buttons step.
    fixture.Make("Music/Zed.wav");
    // Zed.wav was created after the choice, so the step has to read the folder anew rather than
    // use an earlier list.
    fixture.Click("next_file");
    EXPECT_EQ(fixture.SelectorText(), "Zed");
    fixture.Click("previous_file");
    EXPECT_EQ(fixture.SelectorText(), "Song");
}

TEST(FileNavigator, OverlongFolderIsNotRemembered)
{
    NavigatorFixture fixture("param=\"7\"");
    std::string deep = fixture.folder.Path();
    // Each round adds 13 bytes, so the path ends between 300 and 312 bytes, too long for the
    // record, while every single folder name stays short.
    while (deep.size() < 300)
        deep += "/\xC3\xA9t\xC3\xA9-folder"; // multi-byte characters across the 256-byte cut
    std::filesystem::create_directories(deep);
    const std::string chosen = deep + "/take.wav";
    std::ofstream(chosen) << "x";
    // Only remembering the folder is given up: a path cut to fit would name another folder or end
    // inside a character.
    fixture.Click("file_selector");
    fixture.pendingChoice(chosen);
    EXPECT_TRUE(fixture.shared.mTable.GetDataWrites().empty());
    EXPECT_EQ(fixture.navigator->GetCurrentPath(), chosen) << "the choice itself stands";
}

TEST(FileNavigator, NavigatorGoneBeforeTheChoice)
{
    NavigatorFixture fixture("param=\"7\"");
    fixture.Click("file_selector");
    // The callback outlives the navigator here, as when an editor closes under an open dialog.
    // Calling it must neither reach the destroyed object nor write the parameter.
    fixture.navigator.reset();
    fixture.pendingChoice(fixture.Make("late.wav"));
    EXPECT_TRUE(fixture.shared.mTable.GetDataWrites().empty());
}

TEST(FileNavigator, Attributes)
{
    {
        // The attribute default-path is given twice and the first folder that exists is used.
        // Neither exists while the fixture builds its navigator.
        NavigatorFixture fixture("default-path=\"ROOTDIR/missing\" default-path=\"ROOTDIR/there\" mode=\"1\" "
                                 "wildcard=\"*.x\" selector-name=\"picker\"");
        std::filesystem::create_directories(fixture.folder / "there");
        // Read again now that the second folder exists.
        XmlSnippet snippet("<file_navigator default-path=\"ROOTDIR/missing\" default-path=\"ROOTDIR/there\"/>");
        // Shares the fixture's constants, so ROOTDIR means the same folder. The missing first path
        // is skipped and "there" is taken.
        std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(snippet.Root(), "n", fixture.shared.mShared));
        EXPECT_EQ(navigator->GetStartFolder().getFullPathName().toStdString(), fixture.folder / "there");
        // This navigator was built before "there" was created, and it keeps the start folder it
        // settled on then: the user's home.
        fixture.navigator->OpenFileChooser();
        ASSERT_EQ(fixture.requests.size(), 1u);
        EXPECT_TRUE(fixture.requests[0].mFolders);
        EXPECT_EQ(fixture.requests[0].mWildcard, "*.x");
        EXPECT_EQ(fixture.requests[0].mTitle, "Please select the moose you want to load...");
        EXPECT_EQ(fixture.requests[0].mStartFolder, Corvane::JuceCorvaneLib::UserHomeFolder())
            << "no default path existed";
    }
    {
        // In mode 2 the chooser cannot be opened: the call returns false and no request is made.
        NavigatorFixture fixture("mode=\"2\"");
        EXPECT_FALSE(fixture.navigator->OpenFileChooser());
        EXPECT_TRUE(fixture.requests.empty());
    }
    // Creation is expected to throw, so the fixture, which builds its navigator in the
    // constructor, cannot be used here.
    MinimalShared shared;
    XmlSnippet snippet("<file_navigator mode=\"folders\"/>");
    try
    {
        std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(snippet.Root(), "nav", shared.mShared));
        ADD_FAILURE() << "built";
    }
    catch (const CException& inError)
    {
        // The message has to name the tag, the widget and the attribute, so that the faulty
        // description can be found.
        EXPECT_NE(std::string(inError.what()).find("file_navigator nav mode"), std::string::npos) << inError.what();
    }
}

} // namespace

} // namespace FileNavigator_test
} // namespace
