/*
 * Builds file drop widgets from XML and checks which dragged paths they accept, how a drop is
 * reported and how text and colour change while a drag is over them. Target builds one widget and
 * keeps the build result, so a test has to look at built before it uses target. Paths puts real
 * entries on disk, because the filter asks what kind of entry a path names. The tests call the
 * drag callbacks directly, with the paths as a JUCE string list.
 */
#include "jucecorvanelib/src/widgets/controls/FileDropTarget.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
namespace FileDropTarget_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using testsupport::gui::SignalRecorder;

// A folder holding a file, a folder, a FIFO and a link to the file.
struct Paths
{
    Paths()
    {
        // The temporary stream closes at the end of the statement, so the file and its one byte
        // are on disk before the next line runs.
        std::ofstream(dir / "a.wav") << "x";
        std::ofstream(dir / "b.aif") << "x";
        std::filesystem::create_directory(dir / "folder");
        // A FIFO exists but is neither a regular file nor a folder, so it must be refused even
        // when both kinds are accepted.
        mkfifo((dir / "pipe").c_str(), 0600);
        std::filesystem::create_symlink(dir / "a.wav", dir / "link.wav");
    }
    std::string operator/(const std::string& inName) const { return dir / inName; }

    TempDir dir;
};

struct Target
{
    // The attributes of a test are appended to a fixed set, so the normal text "Drop here" and the
    // green colour are the same in each test.
    explicit Target(const std::string& inAttributes)
    {
        // Runs for each Target, so many times in one process; repeated registration has to be
        // harmless.
        RegisterControlsAndCables();
        built = view.Build("<filedroptarget title='Drop' x='0' y='0' w='50' h='20' text='Drop here' "
                           "fg-color='FF00FF00' " + inAttributes + "/>");
        target = view.Get<FileDropTarget>("Drop");
    }

    BuiltView view;
    bool built = false;
    // Not deleted here, and meaningful only when built is true.
    FileDropTarget* target = nullptr;
};

// Keeps order and duplicates; an empty vector gives an empty list.
juce::StringArray Files(const std::vector<std::string>& inPaths)
{
    juce::StringArray files;
    for (const std::string& path : inPaths)
        files.add(path);
    return files;
}

// Without attributes a target takes at most one path, which must lead to an existing file.
// accept-folder adds folders but leaves files accepted, so a folder-only target also needs
// accept-file='0'.
TEST(FileDropTarget, FiltersDraggedPathsByKindCountAndPattern)
{
    const Paths p;
    struct SCase
    {
        std::string mAttributes;
        std::vector<std::string> mPaths;
        bool mInterested;
    };
    // One unsuitable entry refuses the whole drag: a.wav together with folder gives false,
    // although a.wav alone passes. An empty list is accepted.
    const SCase cases[] = {
        {"", {p / "a.wav"}, true},
        {"", {p / "folder"}, false},
        {"", {p / "pipe"}, false},
        {"", {p / "link.wav"}, true}, // followed to its file
        {"", {p / "missing.wav"}, false},
        {"", {p / "a.wav", p / "b.aif"}, false},
        {"", {}, true},
        {"accept-file='0'", {p / "a.wav"}, false},
        {"accept-folder='1' accept-file='0'", {p / "folder"}, true},
        {"accept-folder='1' accept-file='0'", {p / "a.wav"}, false},
        {"accept-folder='1'", {p / "missing.wav"}, true}, // both kinds: not found is accepted
        {"accept-folder='1'", {p / "pipe"}, false},
        {"accept-multiple='1'", {p / "a.wav", p / "b.aif"}, true},
        {"accept-multiple='1'", {p / "a.wav", p / "folder"}, false},
        {"wildcard='*.WAV'", {p / "a.wav"}, true}, // case-insensitive
        {"wildcard='*.wav;*.aif' accept-multiple='1'", {p / "a.wav", p / "b.aif"}, true},
        {"wildcard='*.wa?'", {p / "a.wav"}, true},
        {"wildcard='*.w?'", {p / "a.wav"}, false}, // ? is one character
        {"regex='wav'", {p / "a.wav"}, false},     // the whole path must match
        {"regex='.*\\.wav'", {p / "a.wav"}, true},
        {"regex='.*\\.wav'", {p / "b.aif"}, false},
    };
    for (const SCase& c : cases)
    {
        Target t(c.mAttributes);
        // Ends the test on a failed build, as the next statement dereferences target.
        ASSERT_TRUE(t.built) << t.view.Error();
        // front() is undefined on an empty vector, hence the separate text for the row without
        // paths.
        EXPECT_EQ(t.target->isInterestedInFileDrag(Files(c.mPaths)), c.mInterested)
            << c.mAttributes << " " << (c.mPaths.empty() ? "(none)" : c.mPaths.front());
    }
}

// The match has to cope with length as well as give the right answer. For (.)*d(.)* a backtracking
// matcher first runs to the end, then backs off 3895 characters to the last d.
TEST(FileDropTarget, ALongPathGoesThroughThePattern)
{
    // Both kinds accepted, so that the path need not exist: the pattern alone decides.
    const std::string path = "/" + std::string(200, 'd') + "/" + std::string(4096 - 206, 'f') + ".wav";
    // 206 is what surrounds the run of f: two slashes, 200 letters d and the four characters of
    // ".wav". 1 + 200 + 1 + 3890 + 4 = 4096.
    ASSERT_EQ(path.size(), 4096u);
    struct SCase
    {
        std::string mPattern;
        bool mInterested;
    };
    const SCase cases[] = {{"regex='.*\\.wav'", true},
                           {"wildcard='*.wav'", true},
                           {"regex='(.)*d(.)*\\.wav'", true},
                           {"wildcard='*.aif'", false}};
    for (const SCase& c : cases)
    {
        Target t("accept-folder='1' " + c.mPattern);
        ASSERT_TRUE(t.built) << t.view.Error();
        EXPECT_EQ(t.target->isInterestedInFileDrag(Files({path})), c.mInterested) << c.mPattern;
    }
}

// A star turns into .*, a question mark into a dot and the semicolon between patterns into an
// alternation; characters special to a regex get a backslash.
TEST(FileDropTarget, WildcardsBecomeExpressions)
{
    EXPECT_EQ(FileDropTarget::WildcardToRegex("*.wav;*.aif"), ".*\\.wav|.*\\.aif");
    // The input ends in one backslash, the result in two. Left unescaped, (1) would be a group
    // that matches a bare 1, and a name holding those brackets would not match its own pattern.
    EXPECT_EQ(FileDropTarget::WildcardToRegex("a/b?(1)[x]+^$\\"), "a\\/b.\\(1\\)\\[x\\]\\+\\^\\$\\\\");
}

TEST(FileDropTarget, DropsAreReportedPathByPathThenAsAWhole)
{
    const Paths p;
    Target t("accept-multiple='1' drag-text='Release' fg-color-drag='FFFF0000'");
    ASSERT_TRUE(t.built) << t.view.Error();
    SignalRecorder recorder;
    // All three signals go into one list, so their order relative to each other can be compared
    // too.
    recorder.Listen<void(const std::string&)>(*t.target, "FileDropped");
    recorder.Listen<void()>(*t.target, "FileDroppedVoid");
    recorder.Listen<void(const std::string&)>(*t.target, "MultipleFilesDropped");
    // This target does not accept folders, yet the folder is expected in the reports: filesDropped
    // passes on what it is given and does not apply the filter again.
    const auto files = Files({p / "a.wav", p / "b.aif", p / "folder"});
    t.target->fileDragEnter(files, 1, 1);
    EXPECT_EQ(t.target->GetText(), "Release");
    EXPECT_EQ(t.target->GetForegroundColour(), juce::Colour(0xFFFF0000));
    t.target->filesDropped(files, 1, 1);
    // The slash binds tighter than the plus, so p / "a.wav" is already a full path when the text
    // is joined.
    EXPECT_EQ(recorder.Events(),
              (std::vector<std::string>{"FileDropped(" + p / "a.wav" + ")", "FileDropped(" + p / "b.aif" + ")",
                                        "FileDropped(" + p / "folder" + ")", "FileDroppedVoid()",
                                        "MultipleFilesDropped(" + p / "a.wav" + ";" + p / "b.aif" + ";" +
                                            p / "folder" + ")"}));
    // No fileDragExit is sent here; the drop itself has to bring back the normal look.
    EXPECT_EQ(t.target->GetText(), "Drop here");
    EXPECT_EQ(t.target->GetForegroundColour(), juce::Colour(0xFF00FF00));
}

// Text set during a drag does not last: leaving puts back "Drop here", not "changed meanwhile".
TEST(FileDropTarget, ADragThatLeavesRestoresTheLookSavedAfterTheBuild)
{
    Target t("drag-text='Release'");
    ASSERT_TRUE(t.built) << t.view.Error();
    t.target->fileDragEnter({}, 1, 1);
    t.target->SetText("changed meanwhile");
    t.target->fileDragExit({});
    EXPECT_EQ(t.target->GetText(), "Drop here");
}

// Errors are compared by substring. The regex row stops before the reason for the failure, so its
// wording is left open.
TEST(FileDropTarget, RefusesBadPatternsAndFlags)
{
    struct SCase
    {
        std::string mAttributes;
        std::string mError;
    };
    const SCase cases[] = {
        {"wildcard='*.wav' regex='.*'", "filedroptarget: pattern and regex are mutually exclusive."},
        {"regex='(wav'", "Bad regex in filedroptarget: \"(wav\" : "},
        {"accept-file='2'", "accept-file"},
    };
    for (const SCase& c : cases)
    {
        Target t(c.mAttributes);
        EXPECT_FALSE(t.built) << c.mAttributes;
        EXPECT_NE(t.view.Error().find(c.mError), std::string::npos) << t.view.Error();
    }
}

} // namespace

} // namespace FileDropTarget_test
} // namespace
