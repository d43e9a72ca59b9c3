/*
 * Builds small archives with ZipFile, unpacks them with ZipExtractor into scratch folders and
 * compares the target tree before and after. WriteZip turns a list of SEntry into an archive on
 * disk, and Snapshot records a tree as a map, so a refused unpack must leave an equal map behind.
 * The fault sweep repeats one unpack with a write or a rename failing, or in a child process that
 * the fault plan ends. That child is this same program: two environment variables make a
 * namespace-scope initializer unpack and exit before main. The last test checks which leftover
 * staging folders are removed.
 */
#include "updatemanager/src/resources/ZipExtractor.h"

#include "basictools/FileFaults.h"
#include "basictools/ProcessMark.h"
#include "platform/UpdaterPlatform.h"
#include "updatemanager/src/UpdateManager.h"
#include "updatemanager/tests/ChildOfThisProgram.h"

#include "tests/support/FileFaultSweep.h"
#include "tests/support/TempDir.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocator interface (g++ ships no header of it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*inOnMalloc)(const volatile void*, std::size_t),
                                                         void (*inOnFree)(const volatile void*));
// The free hook is given only the pointer, so the size to subtract has to be asked of the
// allocator.
extern "C" std::size_t __sanitizer_get_allocated_size(const void* inBlock);
#endif

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {
namespace ZipExtractor_test {

namespace UM = Corvane::UpdateManager;
namespace fs = std::filesystem;

namespace {

// One archive entry as a test wants it, including ones an ordinary zip would not hold. It is an
// aggregate, so the lists in the tests can leave out the trailing fields.
struct SEntry
{
    std::string mName;
    std::string mContent;
    std::uint32_t mMode = 0; // st_mode with its type bits; 0: no Unix attributes
    // Flips the lowest bit of the recorded CRC, so that the stored content no longer matches it.
    bool mBadCrc = false;
};

// A failed ASSERT_TRUE returns from this function only: the calling test goes on with the failure
// recorded, and whatever was at inPath before is still there, since the file is opened after the
// loop.
void WriteZip(const std::string& inPath, const std::vector<SEntry>& inEntries)
{
    Corvane::ZipFile zip;
    for (const SEntry& entry : inEntries)
    {
        std::istringstream content(entry.mContent);
        ASSERT_TRUE(zip.AddFile(entry.mName, content)) << entry.mName;
        // The record of the entry just added. It is patched in memory, before Write puts the
        // directory into the file.
        Corvane::ZipFile::DirectoryEntry& record = zip.mDirectoryEntries.back();
        if (entry.mMode)
        {
            // The upper byte of this field names the host system, 3 being Unix, which makes the
            // upper 16 bits of the external attributes an st_mode. A regular file with mode 0664
            // is 0100664, or 0x81B4, and gives 0x81B40000 after the shift.
            record.mVersionMadeBy = (3 << 8) | 20;
            record.mExternalAttributes = entry.mMode << 16;
        }
        if (entry.mBadCrc)
            record.mCrc32 ^= 1;
    }
    std::ofstream file(inPath, std::ios::binary | std::ios::trunc);
    Corvane::ZipFile::Write(file, zip);
}

// Every path under a folder with its kind and content, for before/after comparisons.
std::map<std::string, std::string> Snapshot(const std::string& inFolder)
{
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(inFolder))
    {
        const std::string name = fs::relative(entry.path(), inFolder).string();
        // Links are asked about first, because is_directory follows them and would record a link
        // to a folder as a plain folder. The iterator does not descend into linked folders, so the
        // content of mOutside is not in the map and needs its own check.
        if (entry.is_symlink())
            tree[name] = "link -> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory())
            tree[name] = "folder";
        else
        {
            std::ifstream file(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << file.rdbuf();
            tree[name] = bytes.str();
        }
    }
    return tree;
}

// The permission bits together with setuid, setgid and sticky, so that a special bit that survived
// the unpack shows up in the comparison. A link is not followed, and a path that cannot be read
// gives 0.
mode_t ModeOf(const std::string& inPath)
{
    struct stat info{};
    lstat(inPath.c_str(), &info);
    return info.st_mode & 07777;
}

class ZipExtractorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mTarget);
        fs::create_directories(mOutside);
        std::ofstream(mTarget + "/existing.txt") << "old";
        // A link in the target that leads out of it: an entry below elsewhere/ would land in
        // mOutside if the unpack followed it.
        fs::create_directory_symlink(mOutside, mTarget + "/elsewhere");
    }

    // Has to stay the first member, since the paths below are initialized from it in order of
    // declaration.
    testsupport::TempDir mFolder;
    std::string mTarget = mFolder / "target";
    std::string mOutside = mFolder / "outside";
    std::string mArchive = mFolder / "installer.zip";
};

} // namespace

TEST_F(ZipExtractorTest, UnpacksWithSafeModes)
{
    // Tolva/bin has no entry of its own, so the unpack has to create it for the tool. The modes
    // ask for more than may be granted: 04777 must lose setuid and the write bit for others and
    // end as 0775, while 0664 stays as it is and an entry without attributes ends as 0644.
    WriteZip(mArchive, {{"Tolva/", "", S_IFDIR | 0777},
                        {"Tolva/bin/tool", "#!/bin/sh\n", S_IFREG | 04777},
                        {"Tolva/readme.txt", "hello", S_IFREG | 0664},
                        {"Tolva/plain.txt", "no unix attributes"},
                        {"existing.txt", "new"}});
    UM::ZipExtractor extractor;
    ASSERT_TRUE(extractor.Extract(mArchive, mTarget)) << extractor.GetError();
    const auto tree = Snapshot(mTarget);
    EXPECT_EQ(tree.at("Tolva/bin/tool"), "#!/bin/sh\n");
    EXPECT_EQ(tree.at("existing.txt"), "new");
    EXPECT_EQ(tree.at("Tolva/plain.txt"), "no unix attributes");
    EXPECT_EQ(ModeOf(mTarget + "/Tolva/bin/tool"), 0775u);
    EXPECT_EQ(ModeOf(mTarget + "/Tolva/readme.txt"), 0664u);
    EXPECT_EQ(ModeOf(mTarget + "/Tolva/plain.txt"), 0644u);
    EXPECT_EQ(ModeOf(mTarget + "/Tolva"), 0775u);
    // The staging folder is gone.
    for (const auto& entry : tree)
        EXPECT_EQ(entry.first.find(".unpack-"), std::string::npos) << entry.first;

    // A missing target is created.
    ASSERT_TRUE(extractor.Extract(mArchive, mFolder / "new/target")) << extractor.GetError();
    EXPECT_TRUE(fs::exists(mFolder / "new/target/Tolva/readme.txt"));
}

TEST_F(ZipExtractorTest, HostileEntriesRefuseTheWholeArchive)
{
    // Names that climb out, are absolute or have odd components come first, then control
    // characters, file types other than file and folder, and two paths that collide with the
    // fixture's link and file. The last has a good name and fails only by its content. The nul
    // name is given its length, 8, because the literal alone would end at the nul and become plain
    // "nul".
    const std::vector<SEntry> hostile = {
        {"../escape.txt", "x"},
        {"/tmp/absolute.txt", "x"},
        {"~/home.txt", "x"},
        {"\\windows.txt", "x"},
        {"a/../../escape.txt", "x"},
        {"a/./b.txt", "x"},
        {"a//b.txt", "x"},
        {std::string("nul\0name", 8), "x"},
        {"bell\a.txt", "x"},
        {"link", "/etc", S_IFLNK | 0777},
        {"fifo", "", S_IFIFO | 0644},
        {"device", "", S_IFCHR | 0644},
        {"socket", "", S_IFSOCK | 0644},
        {"elsewhere/through-link.txt", "x"},
        {"existing.txt/below.txt", "x"},
        {"corrupt.txt", "content", 0, true},
    };
    // One snapshot serves all rounds, because no round may change the target.
    const auto before = Snapshot(mTarget);
    for (const SEntry& bad : hostile)
    {
        // The bad entry comes after good ones: nothing of them may land either.
        WriteZip(mArchive, {{"good/first.txt", "1"}, {"existing.txt", "replaced"}, bad});
        UM::ZipExtractor extractor;
        EXPECT_FALSE(extractor.Extract(mArchive, mTarget)) << bad.mName;
        EXPECT_FALSE(extractor.GetError().empty());
        EXPECT_EQ(Snapshot(mTarget), before) << bad.mName;
        EXPECT_TRUE(fs::is_empty(mOutside)) << bad.mName;
        // Both climbing names resolve from the target to this path beside it, which the snapshot
        // of the target does not cover.
        EXPECT_FALSE(fs::exists(mFolder / "escape.txt")) << bad.mName;
    }

    // All of them together, so that the refusal is also checked with more than one bad entry in
    // the archive.
    std::vector<SEntry> all = {{"good/first.txt", "1"}};
    all.insert(all.end(), hostile.begin(), hostile.end());
    WriteZip(mArchive, all);
    UM::ZipExtractor extractor;
    EXPECT_FALSE(extractor.Extract(mArchive, mTarget));
    EXPECT_EQ(Snapshot(mTarget), before);
    EXPECT_TRUE(fs::is_empty(mOutside));
}

TEST_F(ZipExtractorTest, SizeCapAndUnreadableArchives)
{
    // The cap counts the sum of the entries, not each one: with 1000, a.bin brings the total to
    // 600 and b.bin to 1200, so the error must name b.bin. A total equal to the cap is still
    // allowed, as the extractor with 1200 shows.
    WriteZip(mArchive, {{"a.bin", std::string(600, 'a')}, {"b.bin", std::string(600, 'b')}});
    const auto before = Snapshot(mTarget);
    UM::ZipExtractor small(1000);
    EXPECT_FALSE(small.Extract(mArchive, mTarget));
    EXPECT_NE(small.GetError().find("b.bin"), std::string::npos) << small.GetError();
    EXPECT_EQ(Snapshot(mTarget), before);
    UM::ZipExtractor enough(1200);
    EXPECT_TRUE(enough.Extract(mArchive, mTarget)) << enough.GetError();

    // A file without zip structure and a path that does not exist must both be answered with
    // false, not with an exception.
    std::ofstream(mFolder / "text.zip") << "this is no archive at all, just some text";
    UM::ZipExtractor extractor;
    EXPECT_FALSE(extractor.Extract(mFolder / "text.zip", mTarget));
    EXPECT_FALSE(extractor.Extract(mFolder / "absent.zip", mTarget));
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed blocks in a quarantine, so the resident peak says nothing of what
// was held at once: the heap's live bytes are followed instead.
std::atomic<bool> gFollowing{false};
// Signed, because it can fall below zero: a block allocated before the following began and freed
// during it is subtracted without ever having been added.
std::atomic<long long> gLive{0};
std::atomic<long long> gPeak{0};

// Runs inside the allocator, on whichever thread allocates, so it works on atomics alone and
// allocates nothing itself.
void OnMalloc(const volatile void*, std::size_t inSize)
{
    if (!gFollowing)
        return;
    const long long live = gLive += static_cast<long long>(inSize);
    // Raises the peak without a lock. With live at 500 and the peak at 300 the exchange stores
    // 500; if another thread has stored 600 meanwhile, the exchange fails, loads 600 into peak and
    // the loop ends.
    for (long long peak = gPeak; live > peak && !gPeak.compare_exchange_weak(peak, live);)
    {
    }
}

void OnFree(const volatile void* inBlock)
{
    if (gFollowing && inBlock)
        gLive -= static_cast<long long>(__sanitizer_get_allocated_size(const_cast<const void*>(inBlock)));
}

// How far the memory held grows, in KiB, while inRun runs.
template <class Run>
long PeakGrowthKiB(Run&& inRun)
{
    // Static, so that a repeated call of the same instantiation does not install the hooks again.
    // The runtime answers 0 when it could not install them.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    EXPECT_TRUE(installed);
    // Both counters are reset before the following starts, so the peak is the growth from this
    // point and not a total.
    gLive = 0;
    gPeak = 0;
    gFollowing = true;
    inRun();
    gFollowing = false;
    return static_cast<long>(gPeak / 1024);
}
#else
// The process's resident memory, in KiB: now, or at its peak since the peak was last reset.
long StatusKiB(const std::string& inField)
{
    // Looks for a line such as "VmRSS:   1234 kB". The colon is part of the comparison, so a
    // longer field name with the same beginning does not match; strtol skips the blanks and stops
    // at the unit. A field that is not found gives -1.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, inField.size() + 1, inField + ":") == 0)
            return std::strtol(line.c_str() + inField.size() + 1, nullptr, 10);
    return -1;
}

// How far the resident memory grows, in KiB, while inRun runs.
template <class Run>
long PeakGrowthKiB(Run&& inRun)
{
    // Writing 5 here sets VmHWM back to the current resident size. Otherwise the peak could still
    // be that of building the archive, when the whole entry was in memory.
    EXPECT_TRUE(static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5")) << "no peak reset";
    const long before = StatusKiB("VmRSS");
    inRun();
    return StatusKiB("VmHWM") - before;
}
#endif

// An entry of 256 MiB is written as it is read, never held whole: the peak memory of the unpacking
// grows by far less than the entry (measured once the archive is written).
TEST_F(ZipExtractorTest, ALargeEntryIsStreamedToItsFile)
{
    constexpr std::size_t kEntryBytes = std::size_t{256} << 20;
    // The entry's string lives in a temporary that ends with this statement, so it is not held any
    // more when the measuring starts.
    WriteZip(mArchive, {{"large.bin", std::string(kEntryBytes, 'z')}, {"small.txt", "small"}});
    UM::ZipExtractor extractor;
    const long grown = PeakGrowthKiB([&] { ASSERT_TRUE(extractor.Extract(mArchive, mTarget)) << extractor.GetError(); });
    EXPECT_EQ(fs::file_size(mTarget + "/large.bin"), kEntryBytes);
    // The bound is 64 MiB, a quarter of the entry; holding the entry whole would add 262144 KiB.
    EXPECT_LT(grown, 64 * 1024) << "KiB more at the peak";
    fs::remove(mTarget + "/large.bin");
}

TEST(ZipExtractorNames, SafeNames)
{
    // Dots are refused only when they make up a whole component, so "a..b" and ".hidden" pass. One
    // slash at the end marks a folder and is allowed, while an empty component in the middle, as
    // in "a//b" below, is not.
    for (const char* name : {"a", "a/b", "a/b/", "dir/", ".hidden", "a..b", "a/.b", "with space.txt"})
        EXPECT_TRUE(UM::ZipExtractor::IsSafeName(name)) << name;
    for (const char* name : {"", ".", "..", "./a", "a/..", "/a", "~a", "\\a", "a//b", "a\tb", "a\x7f"})
        EXPECT_FALSE(UM::ZipExtractor::IsSafeName(name)) << name;
}

namespace {

// Both variables must be set for the program to act as the child; the sweep's mStartChild sets
// them.
constexpr const char* kChildArchive = "TOLVA_CHILD_UNPACK_ARCHIVE";
constexpr const char* kChildTarget = "TOLVA_CHILD_UNPACK_TARGET";

// Unpacks in a child process, started by the sweep through the variables above and the file-fault
// plan, before the tests run: the plan ends it at one write or move of the unpack.
const bool kChildUnpackRan = [] {
    const char* archive = std::getenv(kChildArchive);
    const char* target = std::getenv(kChildTarget);
    // An ordinary run of the tests leaves here and goes on to main.
    if (!archive || !target)
        return false;
    UM::ZipExtractor extractor;
    // Ends the child at once, without main or any static destructors. The exit code carries the
    // result of the unpack to the waiting parent.
    _exit(extractor.Extract(archive, target) ? 0 : 1);
}();

// Only direct children whose names start with the prefix count; rfind with position 0 tests just
// the beginning of the name.
std::vector<std::string> StagingFolders(const std::string& inFolder)
{
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(inFolder))
        if (entry.path().filename().string().rfind(UM::ZipExtractor::kStagingPrefix, 0) == 0)
            found.push_back(entry.path().filename().string());
    return found;
}

// A file that cannot be opened reads as empty text, so a caller that must tell absent from empty
// has to ask separately, as installed does for c.txt.
std::string ReadText(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

// An unpack through every write and move, for each kind of fault, over an earlier install: a
// failed one answers which entry and why and leaves the target as it was; a killed one leaves
// its staging folders, which the next start of the update engine removes, and the next unpack
// installs the whole archive.
TEST(ZipExtractorFaulted, AnUnpackFaultedAtAnyPointLeavesTheTargetAsItWasOrTheNextInstallsItWhole)
{
    using Corvane::FileFaults::EKind;
    // The manager's own packages folder and not a scratch one, because the start of an
    // UpdateManager has to find the staging folders here.
    const std::string packages = Corvane::Platform::DownloadFolder() + UM::UpdateManager::kPackagesFolder;
    fs::create_directories(packages);
    const std::string archive = packages + "/tolva.zip";
    WriteZip(archive, {{"Tolva/", "", S_IFDIR | 0755}, {"Tolva/a.txt", "first"}, {"Tolva/b.txt", "second"},
                       {"Tolva/c.txt", "third"}});
    // Sums up the install in one line, with "-" for a missing c.txt. The earlier install has no
    // c.txt, so an added file is told from a replaced one.
    const auto installed = [&] {
        return ReadText(packages + "/Tolva/a.txt") + "," + ReadText(packages + "/Tolva/b.txt") + "," +
               (fs::exists(packages + "/Tolva/c.txt") ? ReadText(packages + "/Tolva/c.txt") : "-");
    };
    const std::string earlier = "old a,old b,-";
    const std::string whole = "first,second,third";
    std::string error;
    for (const EKind kind : {EKind::kFailWrite, EKind::kFailRename, EKind::kEnd})
    {
        // The first step puts the earlier install back, the second unpacks over it, and the third
        // judges the result and returns it in words.
        testsupport::SFaultSweep sweep(
            [&] {
                // Removed first, since a c.txt from a successful run would otherwise stay and
                // spoil the comparison with the earlier state.
                fs::remove_all(packages + "/Tolva");
                fs::create_directories(packages + "/Tolva");
                std::ofstream(packages + "/Tolva/a.txt") << "old a";
                std::ofstream(packages + "/Tolva/b.txt") << "old b";
            },
            [&] {
                UM::ZipExtractor extractor;
                const bool done = extractor.Extract(archive, packages);
                error = extractor.GetError();
                return done;
            },
            [&](const testsupport::SFaultRun& inRun) -> std::string {
                const std::string found = installed();
                if (inRun.mKind != EKind::kEnd)
                {
                    // The unpack must report success exactly when no fault was injected. The saved
                    // answer is read only for these kinds, as an ended child cannot return one.
                    EXPECT_EQ(*inRun.mSaved, !inRun.mFaulted);
                    EXPECT_EQ(found, inRun.mFaulted ? earlier : whole) << error;
                    EXPECT_EQ(StagingFolders(packages), std::vector<std::string>());
                    if (inRun.mFaulted)
                    {
                        // The error must carry the system's reason: a failed write acts as a full
                        // disk, a failed rename as a denied permission.
                        EXPECT_NE(error.find(inRun.mKind == EKind::kFailWrite ? "No space left" : "Permission denied"),
                                  std::string::npos)
                            << error;
                    }
                    return found == whole ? "new files whole" : "former files intact, the failure reported";
                }
                {
                    // No method is called on the manager, as its start alone must clear the
                    // folders. The block destroys it before the next unpack.
                    UM::UpdateManager manager("", "http://127.0.0.1:9", UM::UpdateManager::kNativePlatform,
                                              UM::UpdateManager::DownloadMode::kParallel);
                    EXPECT_EQ(StagingFolders(packages), std::vector<std::string>()) << "left after the next start";
                }
                UM::ZipExtractor extractor;
                EXPECT_TRUE(extractor.Extract(archive, packages)) << extractor.GetError();
                EXPECT_EQ(installed(), whole);
                // Judged by what was found before the second unpack. A child ended between two
                // moves can leave a mixture such as "first,old b,-", which is accepted because the
                // next unpack completes it.
                return found == whole    ? std::string("new files whole")
                       : found == earlier ? std::string("former files intact; the next unpack installs all")
                                          : "part new (" + found + "); the next unpack installs all";
            },
            packages);
        sweep.mStartChild = [&](const std::string& inPlan) {
            const pid_t child = updatertest::StartThisProgram(
                {std::string(kChildArchive) + "=" + archive, std::string(kChildTarget) + "=" + packages,
                 std::string(Corvane::FileFaults::kPlanVariable) + "=" + inPlan});
            int status = 0;
            // The raw wait status is returned, in which an exit code and an end by signal can be
            // told apart.
            EXPECT_EQ(waitpid(child, &status, 0), child);
            return status;
        };
        testsupport::SweepFaultPoints(kind, sweep);
    }
}

// Only the staging folders of unpacks whose process has ended go; a running unpack's stays, and
// nothing else in the folder is touched.
TEST(ZipExtractorStaging, OnlyAbandonedStagingFoldersAreRemoved)
{
    testsupport::TempDir folder;
    testsupport::TempDir outside;
    const std::string prefix = UM::ZipExtractor::kStagingPrefix;
    const Corvane::ProcessMark running = Corvane::ProcessMark::OfThisProcess();
    Corvane::ProcessMark reused = running; // the same pid, given to a later process
    // A mark holds a start time besides the pid, so one tick more no longer names this running
    // process and the folder counts as abandoned.
    reused.mStartTicks += 1;
    const std::string ended = updatertest::EndedProcessMark().ToText();
    enum EKind
    {
        kFolder,
        kFile,
        kLink
    };
    // A removable name is the prefix, an optional process mark and six letters or digits. "Ab12C"
    // is too short, "Ab12C!" has a wrong character and "x-1" is no mark, so these stay, as do a
    // file and a link with fitting names.
    const struct
    {
        std::string mName;
        EKind mKind;
        bool mRemoved;
    } cases[] = {
        {prefix + running.ToText() + "-Ab12Cd", kFolder, false},
        {prefix + reused.ToText() + "-Ab12Cd", kFolder, true},
        {prefix + ended + "-Ab12Cd", kFolder, true},
        {prefix + "Ab12Cd", kFolder, true}, // an earlier version's, naming no process
        {prefix + ended + "-Ab12C", kFolder, false},
        {prefix + ended + "-Ab12C!", kFolder, false},
        {prefix + "x-1-Ab12Cd", kFolder, false},
        {prefix + ended + "-Ef34Gh", kFile, false},
        {prefix + ended + "-Ij56Kl", kLink, false},
        {"Tolva", kFolder, false},
    };
    std::ofstream(outside / "kept.txt") << "kept";
    for (const auto& c : cases)
    {
        const std::string path = folder / c.mName;
        if (c.mKind == kFolder)
        {
            // The folders are filled, so that the removal has to be recursive.
            fs::create_directories(path + "/sub");
            std::ofstream(path + "/sub/file.bin") << "bytes";
        }
        else if (c.mKind == kFile)
            std::ofstream(path) << "a file";
        else
            fs::create_directory_symlink(outside.Path(), path);
    }
    // The three cases marked true: the reused pid, the ended process and the name without a mark.
    EXPECT_EQ(UM::ZipExtractor::RemoveAbandonedStaging(folder.Path()), 3u);
    // Looks at the link itself and not at what it points to.
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(folder / c.mName)), !c.mRemoved) << c.mName;
    EXPECT_EQ(ReadText(outside / "kept.txt"), "kept");
    EXPECT_EQ(UM::ZipExtractor::RemoveAbandonedStaging(folder / "absent"), 0u);
}

} // namespace ZipExtractor_test
} // namespace
