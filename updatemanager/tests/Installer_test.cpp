/*
 * Follows an installer from a file on disk to a finished or refused install, using real files in
 * temporary folders. The first tests read the status that ComputeStatus() draws from the download
 * and its confirm file, and the proof that ConfirmDownload() and HoldsRelease() demand. The
 * install tests start from Downloaded(), which leaves an installer confirmed and marked in
 * progress, then call RunInstall() or queue it on the install thread. A zip is unpacked into a
 * target folder, a silent package goes to a helper double and any other package to a fake opener.
 * Helper, opener and log capture must exist before the install they observe.
 */
#include "updatemanager/src/resources/Check.h"
#include "updatemanager/src/resources/InstallThread.h"
#include "updatemanager/src/resources/Installer.h"

#include "interprocess/tests/HelperDouble.h"
#include "tests/support/TempDir.h"
#include "updatemanager/tests/FakeOpener.h"
#include "updatemanager/tests/LogCapture.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {
namespace Installer_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;
using updatertest::LogCapture;

namespace {

// A file that cannot be opened gives an empty string instead of an exception, so a missing file
// shows up as a failed comparison. Binary mode keeps every byte as it is on disk.
std::string ReadText(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are on disk
// before the caller goes on to measure or hash the file.
void WriteText(const std::string& inPath, const std::string& inText)
{
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inText;
}

// Builds the archive in memory and returns its bytes, so a test can store them under any name or
// write a second archive over the first.
std::string Zip(const std::map<std::string, std::string>& inFiles)
{
    Corvane::ZipFile zip;
    for (const auto& file : inFiles)
    {
        std::istringstream content(file.second);
        zip.AddFile(file.first, content);
    }
    std::ostringstream bytes;
    Corvane::ZipFile::Write(bytes, zip);
    return bytes.str();
}

const UM::ProductKey kKey("123", "soft");

} // namespace

TEST(InstallerStatus, FromTheFilesOnDisk)
{
    testsupport::TempDir folder;
    const std::string file = folder / "tolva.zip";
    // The status passed in is kUnknown, yet kUpdateNeeded is read back without a call to
    // ComputeStatus(): construction already compares 0.0 with 1.2.0 and finds no download.
    UM::Installer installer(kKey, "http://h/tolva.zip", file, "", UM::kUnknown, "0.0", "1.2.0");
    EXPECT_TRUE(installer.IsInitialized());
    EXPECT_EQ(installer.GetStatus(), UM::kUpdateNeeded);

    // Bytes without a confirm file count as a partial download, to be resumed at the file's
    // length, here position 1000.
    WriteText(file, std::string(1000, 'p'));
    installer.ComputeStatus("0.0", "1.2.0");
    EXPECT_EQ(installer.GetStatus(), UM::kDownloadPaused);
    EXPECT_EQ(installer.GetStartingPosition(), 1000);

    WriteText(file, std::string(5000, 'p'));
    // The recorded size equals the 5000 bytes on disk, which is enough for this status. The
    // checksum "x" is no digest, so ComputeStatus() does not judge it.
    WriteText(installer.GetConfirmFile(), R"({"size": "5000", "checksum": "x", "extension": ".zip"})");
    installer.ComputeStatus("0.0", "1.2.0");
    EXPECT_EQ(installer.GetStatus(), UM::kInstallerAvailable);

    // One byte of difference, 4999 against 5000, withdraws the confirmation: the confirm file is
    // deleted and the download counts as paused at 5000.
    WriteText(installer.GetConfirmFile(), R"({"size": "4999", "checksum": "x", "extension": ".zip"})");
    installer.ComputeStatus("0.0", "1.2.0");
    EXPECT_EQ(installer.GetStatus(), UM::kDownloadPaused);
    EXPECT_EQ(installer.GetStartingPosition(), 5000);
    EXPECT_FALSE(fs::exists(installer.GetConfirmFile()));

    // The 5000 bytes are still on disk here, but without a latest version there is nothing to
    // compare and the status is unknown.
    installer.ComputeStatus("0.0", "");
    EXPECT_EQ(installer.GetStatus(), UM::kUnknown);
    // A missing third part counts as 0, so 1.2.0 and 1.2 are equal, and being up to date outranks
    // the leftover download.
    installer.ComputeStatus("1.2.0", "1.2");
    EXPECT_EQ(installer.GetStatus(), UM::kUpToDate);
    // A running download keeps its status: recomputing from a half-written file would otherwise
    // report it as paused.
    installer.SetStatus(UM::kDownloadInProgress);
    installer.ComputeStatus("0.0", "1.2.0");
    EXPECT_EQ(installer.GetStatus(), UM::kDownloadInProgress);

    EXPECT_EQ(UM::Installer().GetStatus(), UM::kError);
    EXPECT_FALSE(UM::Installer().IsInitialized());
}

TEST(InstallerStatus, InstallersAbove4GiBAreConfirmed)
{
    testsupport::TempDir folder;
    const std::string file = folder / "big.deb";
    // 5 GiB + 3 is 5368709123. Cut to 32 bits it would become 1073741827, so the text searched for
    // in the confirm file shows that the size is kept whole.
    const std::int64_t size = 5ll * 1024 * 1024 * 1024 + 3;
    {
        // resize_file() needs an existing file, so an empty one is created and closed first.
        std::ofstream(file).close();
        fs::resize_file(file, static_cast<std::uintmax_t>(size)); // sparse
    }
    UM::Installer installer(kKey, "u", file, "", UM::kUnknown);
    // The digest is well formed but was not computed from this file. ConfirmDownload() takes it as
    // the caller's word and records it with the size.
    ASSERT_TRUE(installer.ConfirmDownload("0123456789abcdef0123456789abcdef", ""));
    EXPECT_NE(ReadText(installer.GetConfirmFile()).find("\"size\": \"5368709123\""), std::string::npos);
    installer.ComputeStatus("1.0", "2.0");
    EXPECT_EQ(installer.GetStatus(), UM::kInstallerAvailable);
}

TEST(InstallerConfirm, FileBytesAndRefusal)
{
    testsupport::TempDir folder;
    const std::string file = folder / "download";
    WriteText(file, "12345");
    UM::Installer installer(kKey, "u", file, "", UM::kUnknown);
    ASSERT_TRUE(installer.ConfirmDownload("827ccb0eea8a706c4c34a16891f84e7b", ".deb"));
    // Pins the file byte for byte, including the indentation, the final newline and the size
    // written as a string.
    EXPECT_EQ(ReadText(installer.GetConfirmFile()), "{\n"
                                                    "    \"size\": \"5\",\n"
                                                    "    \"checksum\": \"827ccb0eea8a706c4c34a16891f84e7b\",\n"
                                                    "    \"extension\": \".deb\"\n"
                                                    "}\n");
    // The confirm file names the kind when the file itself has no extension.
    EXPECT_EQ(installer.GetInstallerExtension(file), ".deb");

    // Never without a verified checksum.
    fs::remove(installer.GetConfirmFile());
    // The earlier confirm file is removed first, so its absence afterwards shows that neither
    // refusal wrote a new one. The kind of the file is then unknown again, because its name has no
    // extension.
    EXPECT_FALSE(installer.ConfirmDownload("", ".deb"));
    EXPECT_FALSE(installer.ConfirmDownload("not a digest", ".deb"));
    EXPECT_FALSE(fs::exists(installer.GetConfirmFile()));
    EXPECT_EQ(installer.GetInstallerExtension(file), "");
}

TEST(InstallerConfirm, HoldsOnlyTheReleaseItsBytesProve)
{
    testsupport::TempDir folder;
    const std::string file = folder / "tolva.deb";
    WriteText(file, "package 2.0");
    // "package 2.0" is 11 bytes long.
    const std::int64_t size = 11;
    const std::string checksum = UM::Check::ComputeChecksum(file);
    std::string capitals = checksum;
    for (char& c : capitals)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    UM::Installer installer(kKey, "u", file, "", UM::kUnknown);
    EXPECT_FALSE(installer.HoldsRelease(size, checksum)) << "no confirm file";
    ASSERT_TRUE(installer.ConfirmDownload(checksum, ""));
    EXPECT_TRUE(installer.HoldsRelease(size, checksum));

    // Each row changes one argument of the pair accepted above, so a refusal can be put down to
    // that argument alone. The comparison of digests is case sensitive.
    const struct
    {
        const char* mCase;
        std::int64_t mSize;
        std::string mChecksum;
    } others[] = {
        {"another size", size + 1, checksum},
        {"another checksum", size, "0123456789abcdef0123456789abcdef"},
        {"the checksum in capitals", size, capitals},
        {"no checksum", size, ""},
        {"no size", 0, checksum},
    };
    for (const auto& other : others)
        EXPECT_FALSE(installer.HoldsRelease(other.mSize, other.mChecksum)) << other.mCase;

    // Changed since it was confirmed, of the same size: its bytes decide.
    WriteText(file, "packagE 2.0");
    // The size is still 11 and the confirm file still holds the old digest, so the refusal can
    // only come from hashing the file again.
    EXPECT_FALSE(installer.HoldsRelease(size, checksum));
}

TEST(InstallerQuoting, OneWordForTheShell)
{
    // printf repeats its format for each argument, so a text the shell had split would come back
    // without its gap: "with space" would be read as "withspace" and fail the comparison.
    for (const std::string text : {"plain", "with space", "it's", "\"quoted\"", "$HOME", "`id`", "new\nline", "'",
                                   "a'b'c", ""})
    {
        // The output goes to a relative name, which works because the script first changes into
        // the temporary folder.
        const std::string command = "printf %s " + UM::Installer::QuoteForShell(text) + " > out";
        testsupport::TempDir folder;
        const std::string script = folder / "run.sh";
        WriteText(script, "cd " + UM::Installer::QuoteForShell(folder.Path()) + " && " + command);
        ASSERT_EQ(std::system(("/bin/sh " + script).c_str()), 0) << text;
        EXPECT_EQ(ReadText(folder / "out"), text);
    }
}

namespace {

class InstallRoadTest : public ::testing::Test
{
protected:
    // WriteText() cannot create folders, so both must exist before a test calls Downloaded().
    void SetUp() override
    {
        fs::create_directories(mDownloads);
        fs::create_directories(mTarget);
    }

    // An installer downloaded and confirmed, as the engine leaves it before the install.
    UM::Installer Downloaded(const std::string& inName, const std::string& inBytes)
    {
        const std::string file = mDownloads + "/" + inName;
        WriteText(file, inBytes);
        UM::Installer installer(kKey, "u", file, "", UM::kUnknown, "1.0", "2.0");
        // The checksum is taken from the file just written, so the confirm file, the expected
        // checksum and the bytes agree. A test that wants a refusal breaks one of the three
        // afterwards.
        const std::string checksum = UM::Check::ComputeChecksum(file);
        EXPECT_TRUE(installer.ConfirmDownload(checksum, ""));
        installer.SetExpectedChecksum(checksum);
        installer.ComputeStatus("1.0", "2.0");
        EXPECT_EQ(installer.GetStatus(), UM::kInstallerAvailable);
        // Only an installer in this status is worked on: InstallThreadRunsJobsInOrder sets one
        // back to kInstallerAvailable and gets it returned without an install.
        installer.SetStatus(UM::kInstallInProgress);
        return installer;
    }

    // Must stay the first member: members are initialised in the order they are declared, and both
    // paths below are built from this folder.
    testsupport::TempDir mFolder;
    // Quotes, dollar, backquote and a newline in the folder the installers wait in.
    std::string mDownloads = mFolder / "home 'it' \"is\" $HOME `x`\nDownloads";
    std::string mTarget = mFolder / "Applications";
};

} // namespace

TEST_F(InstallRoadTest, ZipIsUnpackedIntoTheInstallFolder)
{
    UM::Installer installer = Downloaded("tolva.zip", Zip({{"Tolva/readme.txt", "hello"}}));
    installer.SetInstallDirectory(mTarget);
    EXPECT_LT(installer.GetProgress(), 0.0) << "unknown before the unpack";
    // RunInstall() does the work in the calling thread, so status, files and progress can be
    // checked as soon as it returns.
    installer.RunInstall();
    EXPECT_EQ(installer.GetStatus(), UM::kInstallComplete);
    EXPECT_EQ(ReadText(mTarget + "/Tolva/readme.txt"), "hello");
    EXPECT_EQ(installer.GetProgress(), 1.0) << "the unpack's progress shows in the window";
}

TEST_F(InstallRoadTest, NothingUnverifiedIsInstalled)
{
    LogCapture log;
    {
        // Changed after its download was verified.
        UM::Installer installer = Downloaded("tolva.zip", Zip({{"Tolva/readme.txt", "hello"}}));
        installer.SetInstallDirectory(mTarget);
        // The replacement is a well-formed archive that could be unpacked, so it is the checksum
        // comparison that stops it, as the log line confirms.
        WriteText(installer.GetFile(), Zip({{"Tolva/readme.txt", "evil!"}}));
        installer.RunInstall();
        EXPECT_EQ(installer.GetStatus(), UM::kError);
        EXPECT_TRUE(log.Has("does not match its verified checksum"));
    }
    {
        // A description without a checksum proves nothing.
        UM::Installer installer = Downloaded("tolva.zip", Zip({{"Tolva/readme.txt", "hello"}}));
        installer.SetInstallDirectory(mTarget);
        // The confirm file still holds the right digest here. That is not enough: without an
        // expected checksum the install ends in an error.
        installer.SetExpectedChecksum("");
        installer.RunInstall();
        EXPECT_EQ(installer.GetStatus(), UM::kError);
    }
    // Looks at the folder after both refusals, so an archive that was unpacked first and refused
    // later would be noticed.
    EXPECT_TRUE(fs::is_empty(mTarget));

    // The checksum matches this time, so the refusal depends on the extension alone.
    UM::Installer image = Downloaded("tolva.dmg", "disk image");
    image.RunInstall();
    EXPECT_EQ(image.GetStatus(), UM::kError);
    EXPECT_TRUE(log.Has("Installers of the kind \".dmg\" cannot be installed here"));

    // A file that has vanished is not an error: the status falls back to kUpdateNeeded, as for an
    // installer that was never downloaded.
    UM::Installer gone = Downloaded("gone.zip", "x");
    fs::remove(gone.GetFile());
    gone.RunInstall();
    EXPECT_EQ(gone.GetStatus(), UM::kUpdateNeeded);
}

TEST_F(InstallRoadTest, PackageGoesToTheHelper)
{
    helpertest::HelperDouble helper;
    // mRunSent separates failures before the run command from those after it. With another helper
    // version no command is sent; when the helper closes the connection instead of answering, the
    // command was sent but the install still counts as failed.
    const struct
    {
        const char* mCase;
        const char* mBehaviour;
        UM::UpdateStatus mStatus;
        bool mRunSent;
    } cases[] = {
        {"ok", "{}", UM::kInstallComplete, true},
        {"error", R"({"run": "error"})", UM::kError, true},
        {"other version", R"({"version": "0.9.0"})", UM::kError, false},
        {"no answer to run", R"({"answer": "close", "answer_to": "run"})", UM::kError, true},
    };
    // The helper's log keeps growing over the cases, so this marks where the lines of the current
    // case begin.
    std::size_t seen = 0;
    for (const auto& c : cases)
    {
        helper.Behave(c.mBehaviour);
        UM::Installer installer = Downloaded("tolva 1.2.deb", "package bytes");
        installer.SetSilent(true);
        installer.RunInstall();
        EXPECT_EQ(installer.GetStatus(), c.mStatus) << c.mCase;

        const auto log = helper.Log(seen + 1);
        std::vector<helpertest::Tree> runs;
        // Keeps the messages that begin with "run " and passes over whatever else was exchanged
        // with the helper.
        for (std::size_t i = seen; i < log.size(); ++i)
            if (log[i].get<std::string>("message").rfind("run ", 0) == 0)
                runs.push_back(log[i]);
        seen = log.size();
        // Has to be an assertion that stops the test, because runs[0] is read below.
        ASSERT_EQ(runs.size(), c.mRunSent ? 1u : 0u) << c.mCase;
        if (!c.mRunSent)
            continue;
        // The path contains quotes, a newline and a space, so it must reach the command as one
        // quoted word. The message also carries the digest of that same file.
        EXPECT_EQ(runs[0].get<std::string>("message"),
                  "run /usr/bin/dpkg --install " + UM::Installer::QuoteForShell(installer.GetFile()));
        EXPECT_EQ(runs[0].get<std::string>("md5"), UM::Check::ComputeChecksum(installer.GetFile())) << c.mCase;
        EXPECT_EQ(runs[0].get<std::string>("source"), "updater");
    }
}

TEST_F(InstallRoadTest, ManualInstallLeavesThePackageToTheDesktop)
{
    const struct
    {
        const char* mCase;
        int mOpenerStatus;
        UM::UpdateStatus mStatus;
    } cases[] = {
        // The opener has only handed the package on: nothing is installed yet.
        {"handed on", 0, UM::kInstallerAvailable},
        {"opener failed", 3, UM::kError},
    };
    for (const auto& c : cases)
    {
        updatertest::FakeOpener opener(c.mOpenerStatus, 0.2);
        UM::Installer installer = Downloaded("tolva 1.2.deb", "package bytes");
        // SetSilent() is not called, and that alone sends the package to the opener instead of the
        // helper.
        installer.RunInstall();
        EXPECT_EQ(installer.GetStatus(), c.mStatus) << c.mCase;
        EXPECT_EQ(ReadText(opener.OpenedPath()), fs::absolute(installer.GetFile()).string() + "\n") << c.mCase;
        // Still a confirmed installer for whoever reads it next.
        installer.ComputeStatus("1.0", "2.0");
        EXPECT_EQ(installer.GetStatus(), UM::kInstallerAvailable) << c.mCase;
        // The reader may still be at work after RunInstall() has returned. Waiting for it also
        // keeps the next case, which writes the same file name, from replacing the package while
        // it is being read.
        ASSERT_TRUE(opener.WaitForReader(std::chrono::seconds(10))) << c.mCase;
        EXPECT_EQ(ReadText(opener.ReadPath()), "package bytes") << c.mCase;
    }
}

TEST_F(InstallRoadTest, NoHelper)
{
    // Points the helper's socket at a name that was never created in the temporary folder, so
    // there is nothing to connect to.
    setenv(Corvane::Platform::kInstallHelperSocketVariable, (mFolder / "absent.sock").c_str(), 1);
    LogCapture log;
    UM::Installer installer = Downloaded("tolva.deb", "package bytes");
    installer.SetSilent(true);
    installer.RunInstall();
    EXPECT_EQ(installer.GetStatus(), UM::kError);
    EXPECT_TRUE(log.Has("cannot be installed from here"));
    // The environment belongs to the whole process, so the variable must not stay set for later
    // tests.
    unsetenv(Corvane::Platform::kInstallHelperSocketVariable);
}

TEST_F(InstallRoadTest, InstallThreadRunsJobsInOrder)
{
    // The thread is handed pointers to these three objects and gives the same pointers back, so
    // they have to outlive their jobs.
    UM::Installer first = Downloaded("a.zip", Zip({{"a.txt", "a"}}));
    UM::Installer second = Downloaded("b.zip", Zip({{"b.txt", "b"}}));
    UM::Installer untouched = Downloaded("c.zip", Zip({{"c.txt", "c"}}));
    first.SetInstallDirectory(mTarget);
    second.SetInstallDirectory(mTarget);
    untouched.SetStatus(UM::kInstallerAvailable);

    UM::InstallThread* thread = UM::InstallThread::getInstance();
    first.StartInstall();
    second.StartInstall();
    thread->ScheduleInstall(&untouched);
    // A null job is accepted and produces no output: three results are collected and
    // HasOutputCommand() is false afterwards.
    thread->ScheduleInstall(nullptr);
    std::vector<UM::Installer*> done;
    // The deadline turns a stuck thread into a failed comparison instead of a test that never
    // ends.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (done.size() < 3 && std::chrono::steady_clock::now() < deadline)
    {
        if (UM::Installer* job = thread->PopOutputCommand())
            done.push_back(job);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(done, (std::vector<UM::Installer*>{&first, &second, &untouched}));
    EXPECT_EQ(first.GetStatus(), UM::kInstallComplete);
    EXPECT_EQ(second.GetStatus(), UM::kInstallComplete);
    EXPECT_EQ(untouched.GetStatus(), UM::kInstallerAvailable);
    EXPECT_FALSE(thread->HasOutputCommand());
    // Deleted only after all jobs were collected and while the installers still exist, so no
    // thread is left holding a pointer to them.
    UM::InstallThread::deleteInstance();
    EXPECT_EQ(ReadText(mTarget + "/b.txt"), "b");
}

} // namespace Installer_test
} // namespace
