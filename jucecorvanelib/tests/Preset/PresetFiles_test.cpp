/*
 * Exercises preset files on disk: where they live, how they are saved, read, checked against their
 * location and deleted, and what remains after a failure. The tests work in a temporary folder,
 * put files there with SaveToFile or as raw archive text, and read them back with ReadPresetFile
 * or ReadPresetIdFromFile. Expected contents come from Archive(), so files are compared byte for
 * byte. Failure cases also compare a snapshot or the old bytes and look for hidden temporaries,
 * since a failed operation must leave the disk as it was. The environment has to be set before the
 * presets folder is looked up, and the Resources singleton dropped when it changes.
 */
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
namespace PresetFiles_test {

using namespace Corvane::JuceCorvaneLib;
using presettest::MakePreset;
using presettest::Snapshot;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

// Adds the product folder, the expected file text and a search for leftovers to the shared
// fixture.
class PresetFilesTest : public presettest::PresetFixture
{
protected:
    // Goes through GetPresetsFolder, which also creates the folder and logs, so tests that
    // restrict the disk or take a snapshot call this beforehand.
    std::string ProductFolder() { return PresetUtils::GetPresetsFolder() + "/Tolva-Pre"; }

    // The text a file should hold for a preset, made by the serializer directly. Comparing with it
    // shows that saving adds and loses nothing.
    std::string Archive(const PresetData& inPreset)
    {
        std::ostringstream text;
        SerializePreset(text, inPreset);
        return text.str();
    }

    // Files outside the hidden temporaries a failed write could leave behind.
    static std::vector<std::string> HiddenFiles(const std::string& inFolder)
    {
        std::vector<std::string> hidden;
        std::error_code error;
        // The error_code overloads do not throw, so a folder that is missing or cannot be opened
        // yields an empty list. A name counts as hidden when it begins with a dot.
        for (fs::recursive_directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
            if (it->path().filename().string().rfind(".", 0) == 0)
                hidden.push_back(it->path().string());
        return hidden;
    }
};

} // namespace

// The folder is expected to exist once its path has been asked for, not only once something is
// saved.
TEST_F(PresetFilesTest, PresetsFolderUnderXdgData)
{
    const std::string root = PresetUtils::GetPresetsFolder();
    EXPECT_EQ(root, PresetsRoot());
    EXPECT_TRUE(fs::is_directory(root));
    EXPECT_TRUE(Logged("[CONF] Presets located on " + root));

    // Without XDG_DATA_HOME: HOME/.local/share.
    testsupport::ScopedEnv noData("XDG_DATA_HOME", std::nullopt);
    // Dropping the singleton makes the next lookup read the changed environment instead of
    // answering from the old instance.
    CSingleton<Corvane::Resources>::deleteInstance();
    EXPECT_EQ(PresetUtils::GetPresetsFolder(), mDir.Path() + "/home/.local/share/Corvane/Presets");
    EXPECT_TRUE(fs::is_directory(mDir.Path() + "/home/.local/share/Corvane/Presets"));
}

// Relative paths in XDG_DATA_HOME and HOME are not accepted, since what they mean would depend on
// the working directory.
TEST_F(PresetFilesTest, NoAbsoluteDataFolderCreatesNothing)
{
    testsupport::ScopedEnv relativeData("XDG_DATA_HOME", std::string("relative/data"));
    testsupport::ScopedEnv relativeHome("HOME", std::string("relative/home"));
    testsupport::ScopedEnv noPasswordHome("TOLVA_TEST_PASSWORD_HOME", std::string());
    CSingleton<Corvane::Resources>::deleteInstance();
    const auto before = Snapshot(mDir.Path());
    EXPECT_EQ(PresetUtils::GetPresetsFolder(), "");
    EXPECT_EQ(Snapshot(mDir.Path()), before);
    // The snapshot covers only the temporary folder. These two look in the working directory and
    // at the root of the file system, where a relative or missing base would have put things.
    EXPECT_FALSE(fs::exists("relative"));
    EXPECT_FALSE(fs::exists("/preset"));
}

TEST_F(PresetFilesTest, SaveReadAndOverwrite)
{
    PresetData preset = MakePreset("Basics", "Init");
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));
    // The layout is product, then User or Factory, then pack, then name; the name has no
    // extension.
    const std::string path = PresetsRoot() + "/Tolva-Pre/User/Basics/Init";
    EXPECT_EQ(ReadFile(path), Archive(preset));
    EXPECT_TRUE(Logged("save preset to file : \"" + path + "\""));
    EXPECT_FALSE(Logged("Writing preset to a file that already exists."));

    PresetData read;
    // The first flag turns on the check of the stored names against the location, the second the
    // renaming of deprecated types.
    ASSERT_TRUE(ReadPresetFile(path, read, true, true));
    EXPECT_EQ(read, preset);
    // The comparison above ignores the variation, so it is checked here: 0.75 falls in the upper
    // half of the two variations, which is index 1.
    EXPECT_EQ(read.mId.mVariation, 1) << "variation set from the value 0.75 of Variations";
    EXPECT_TRUE(Logged("+ preset Init in bank Basics from file \"" + path + "\""));

    // The second save goes to the same path with a changed value, so the contents show that the
    // file was replaced and not merely found.
    preset.mValues["Gain"] = 0.25f;
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));
    EXPECT_TRUE(Logged("Writing preset to a file that already exists.\"" + path + "\""));
    EXPECT_EQ(ReadFile(path), Archive(preset));
    EXPECT_TRUE(HiddenFiles(PresetsRoot()).empty());

    // A factory preset goes under "Factory".
    preset.mId.mFactory = true;
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));
    EXPECT_TRUE(fs::exists(PresetsRoot() + "/Tolva-Pre/Factory/Basics/Init"));
}

// A FIFO where a preset should be (a playlist or index may name any path) is refused at once;
// should the read block, a writer that comes and goes lets it go after the bound.
TEST_F(PresetFilesTest, APresetPathThatIsAFifoIsRefusedWithoutWaiting)
{
    const std::string fifo = PresetsRoot() + "/Tolva-Pre/User/Basics/Pipe";
    fs::create_directories(fs::path(fifo).parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO for reading waits until a writer appears. The read runs on its own thread so
    // that a reader that blocks fails the test after ten seconds instead of hanging it.
    auto read = std::async(std::launch::async, [&] {
        PresetData preset;
        return ReadPresetFile(fifo, preset, true, true);
    });
    const bool blocked = read.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    // Opening and closing the write end gives a blocked reader its end of file. O_NONBLOCK keeps
    // this open from waiting in turn if no reader is there. Without the release, get() below would
    // never return.
    if (blocked)
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    EXPECT_FALSE(read.get());
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(Logged("Could not read preset. Not a regular file: \"" + fifo + "\""));
}

// A preset file's own length is a claim on memory: at the bound it is read, one byte past it is
// refused and logged before a byte is read, by both readers.
TEST_F(PresetFilesTest, APresetFileLongerThanTheBoundIsRefusedBeforeItIsRead)
{
    ASSERT_TRUE(SaveToFile(MakePreset("Basics", "Long"), ProductFolder()));
    const std::string path = ProductFolder() + "/User/Basics/Long";
    // Builds a preset whose text has exactly the wanted size by padding the comment.
    auto sized = [](std::uint64_t inBytes) {
        PresetData preset = MakePreset("Basics", "Long");
        std::ostringstream empty;
        SerializePreset(empty, preset);
        // The comment's length is written before it: its digits count too.
        std::size_t length = static_cast<std::size_t>(inBytes - empty.str().size());
        // The empty comment already accounts for one digit, the 0. If 5000000 bytes are left, the
        // length has seven digits, so six come off: 4999994 characters and their seven digits
        // replace that one digit and fill the space. When the subtraction itself drops a digit, as
        // from 1000003 to 999997, the result is one byte short, and the size assertion below
        // catches it.
        length -= std::to_string(length).size() - 1;
        preset.mId.mComment = std::string(length, 'c');
        std::ostringstream text;
        SerializePreset(text, preset);
        return text.str();
    };
    struct SCase
    {
        const char* mWhat;
        std::uint64_t mBytes;
        bool mRead;
    };
    for (const SCase& c : {SCase{"at the bound", kMaxPresetFileBytes, true},
                           SCase{"one byte past", kMaxPresetFileBytes + 1, false}})
    {
        SCOPED_TRACE(c.mWhat);
        const std::string bytes = sized(c.mBytes);
        ASSERT_EQ(bytes.size(), c.mBytes);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the readers open the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        mSink.Clear();
        PresetData preset;
        PresetDataId id;
        // Both flags are off, so neither the names nor the types play a part in the result.
        EXPECT_EQ(ReadPresetFile(path, preset, false, false), c.mRead);
        EXPECT_EQ(ReadPresetIdFromFile(path, id), c.mRead);
        // Shows on success that the long comment really arrived, and on refusal that the preset
        // was left empty.
        EXPECT_EQ(preset.mId.mComment.size() > 4000000, c.mRead);
        // Two lines on refusal, one from each reader; none when the file is read.
        EXPECT_EQ(mSink.LinesContaining("bytes, more than " + std::to_string(kMaxPresetFileBytes)).size(),
                  c.mRead ? 0u : 2u);
    }
}

TEST_F(PresetFilesTest, ReadBackToleratesOnlySmallDifferences)
{
    // 8 significant digits do not give every float back: 108.210396 returns 7.6e-06 away, 1012.57477 6.1e-05.
    PresetData close = MakePreset("Basics", "Close");
    // Hexadecimal literals name the exact float. Both numbers come back as the neighbouring float:
    // that step is 2 to the power -17 near 108 and -14 near 1012, and only the first is below the
    // tolerance of about 1e-05 that preset equality allows.
    close.mValues["Big"] = 0x1.b0d772p+6f;
    EXPECT_TRUE(SaveToFile(close, ProductFolder()));

    PresetData far = MakePreset("Basics", "Far");
    far.mValues["Big"] = 0x1.fa4992p+9f;
    mSink.Clear();
    // Saving reads the written text back and compares it, so a value the text cannot hold closely
    // enough makes the whole save fail.
    EXPECT_FALSE(SaveToFile(far, ProductFolder()));
    EXPECT_TRUE(Logged("error while writing preset p : Far"));
    // The target name appears only after the check has passed; a failed save leaves neither it nor
    // a temporary.
    EXPECT_FALSE(fs::exists(PresetsRoot() + "/Tolva-Pre/User/Basics/Far")) << "nothing half written";
    EXPECT_TRUE(HiddenFiles(PresetsRoot()).empty());
}

// Runs a save into one obstacle after another. Each time the call has to return false and what was
// on disk before has to stay, with no hidden temporary left behind.
TEST_F(PresetFilesTest, FailedWritesKeepTheOldFile)
{
    // Looked up once, before rights and file sizes are restricted, so that the restrictions hit
    // the save and not the lookup.
    const std::string productFolder = ProductFolder();
    const PresetData old = MakePreset("Basics", "Init");
    ASSERT_TRUE(SaveToFile(old, productFolder));
    const std::string folder = PresetsRoot() + "/Tolva-Pre/User/Basics";
    const std::string path = folder + "/Init";
    const std::string oldBytes = ReadFile(path);
    PresetData changed = old;
    changed.mValues["Gain"] = 0.9f;

    // A folder the user cannot write to.
    EXPECT_TRUE(presettest::RunWithoutWriteRights(folder, mDir.Path(), [&] {
        mSink.Clear();
        // The log lines are part of the result, so a save that fails for another reason does not
        // pass.
        return !SaveToFile(changed, productFolder) &&
               Logged("could not reopen preset for save for error checking permissions: \"" + path + "\"") &&
               Logged("Failed to write data to \"" + path + "\" with error : ");
    }));
    EXPECT_EQ(ReadFile(path), oldBytes);

    // A disk that fills up in the middle of the write.
    {
        // The limit is far below the length of the preset's text, so the write breaks off partway.
        // It ends with this block, before the log and the files are examined.
        presettest::ScopedFileSizeLimit full(40);
        mSink.Clear();
        EXPECT_FALSE(SaveToFile(changed, productFolder));
    }
    EXPECT_TRUE(Logged("Failed to write data to \"" + path + "\" with error : File too large"));
    EXPECT_EQ(ReadFile(path), oldBytes);
    EXPECT_TRUE(HiddenFiles(PresetsRoot()).empty());

    // A folder where the file should be: the rename fails, the temporary goes.
    const std::string blocked = folder + "/Blocked";
    // The folder is not empty, so it can neither be replaced by a file nor removed with a plain
    // delete to make room.
    fs::create_directories(blocked + "/inside");
    EXPECT_FALSE(SaveToFile(MakePreset("Basics", "Blocked"), productFolder));
    EXPECT_TRUE(fs::is_directory(blocked + "/inside"));
    EXPECT_TRUE(HiddenFiles(PresetsRoot()).empty());

    // A pack folder that cannot be created.
    WriteFile(PresetsRoot() + "/Tolva-Pre/User/NotAFolder", "x");
    // The pack folder would need the name of an existing regular file, so it cannot be created,
    // and that file must keep its content.
    EXPECT_FALSE(SaveToFile(MakePreset("NotAFolder", "X"), productFolder));
    EXPECT_EQ(ReadFile(PresetsRoot() + "/Tolva-Pre/User/NotAFolder"), "x");

    // The next save works and leaves no temporary behind.
    EXPECT_TRUE(SaveToFile(changed, productFolder));
    EXPECT_EQ(ReadFile(path), Archive(changed));
    EXPECT_TRUE(HiddenFiles(PresetsRoot()).empty());
}

// Pack and name become parts of a path, so the ones that could lead elsewhere are refused: dot
// names, both kinds of slash and an embedded zero byte. The zero byte needs the explicit length of
// 3, because a plain literal would end at the a.
TEST_F(PresetFilesTest, HostileNamesChangeNothing)
{
    const PresetData victim = MakePreset("Basics", "Init");
    ASSERT_TRUE(SaveToFile(victim, ProductFolder()));
    // A file next to the presets folder lets the snapshot show changes outside it as well.
    WriteFile(mDir.Path() + "/outside", "keep");
    const std::string productFolder = ProductFolder();
    // Taken after the save above, so the pack folder and the preset exist and could be damaged by
    // a name that resolves to them.
    const auto before = Snapshot(mDir.Path());
    const std::pair<std::string, std::string> names[] = {
        {"..", "Init"},      {".", "Init"},           {"Basics", ".."},          {"Basics", "."},
        {"../..", "x"},      {"Basics", "../../../x"}, {"a/b", "Init"},           {"Basics", "a\\b"},
        {"Basics", std::string("a\0b", 3)}, {"", "Init"}, {"Basics", ""},
    };
    for (const auto& [pack, name] : names)
    {
        mSink.Clear();
        PresetData preset = MakePreset(pack, name);
        EXPECT_FALSE(SaveToFile(preset, productFolder)) << pack << " / " << name;
        // Deleting has to refuse the same names as saving, or a preset that cannot be written
        // could still remove something.
        EXPECT_FALSE(DeleteFile(preset, productFolder)) << pack << " / " << name;
        EXPECT_FALSE(mSink.LinesContaining("| error  |").empty());
    }
    EXPECT_EQ(Snapshot(mDir.Path()), before);
    // The sink is cleared for each pair, so this message comes from the last one.
    EXPECT_TRUE(Logged("can not delete a preset that has no bank nor preset name : "));
}

// Deleting answers false for a file that is not there and true only when it is really gone.
TEST_F(PresetFilesTest, DeleteFile)
{
    PresetData preset = MakePreset("Basics", "Init");
    mSink.Clear();
    EXPECT_FALSE(DeleteFile(preset, ProductFolder()));
    EXPECT_TRUE(Logged("The file does not exist : p : Init"));
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));
    const std::string path = PresetsRoot() + "/Tolva-Pre/User/Basics/Init";
    EXPECT_TRUE(DeleteFile(preset, ProductFolder()));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(Logged("File deleted : \"" + path + "\""));

    // Saved again because the case below needs a file that exists but cannot be removed; on POSIX
    // systems that depends on the rights of the folder, not of the file.
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));
    const std::string productFolder = ProductFolder();
    EXPECT_TRUE(presettest::RunWithoutWriteRights(PresetsRoot() + "/Tolva-Pre/User/Basics", mDir.Path(), [&] {
        // The successful deletion above logged File deleted, which would spoil the check that this
        // one does not.
        mSink.Clear();
        // A failed deletion is not reported as done.
        return !DeleteFile(preset, productFolder) && !Logged("File deleted") && Logged("Could not delete file : ");
    }));
    EXPECT_TRUE(fs::exists(path));
}

TEST_F(PresetFilesTest, LocationIsTheAuthority)
{
    // The user renamed the file and moved it to another pack folder.
    const PresetData preset = MakePreset("Basics", "Init");
    // The archive inside still says Basics and Init, while the path says Moved and Renamed; the
    // path has to win.
    const std::string path = PresetsRoot() + "/Tolva-Pre/User/Moved/Renamed";
    WriteFile(path, Archive(preset));
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, true, false));
    EXPECT_EQ(read.mId.mName, "Renamed");
    EXPECT_EQ(read.mId.mPack, "Moved");
    // Deserialized straight from the file, because ReadPresetFile would correct the names again
    // and hide whether the file was rewritten.
    PresetData rewritten;
    std::ifstream file(path, std::ios::binary);
    DeserializePreset(file, rewritten);
    EXPECT_EQ(rewritten.mId.mName, "Renamed");
    EXPECT_EQ(rewritten.mId.mPack, "Moved");
    EXPECT_EQ(rewritten.mValues, preset.mValues);

    // Without the check the stored names stay.
    const std::string other = PresetsRoot() + "/Tolva-Pre/User/Moved/Other";
    WriteFile(other, Archive(preset));
    // With the check off, the reader returns the stored names and leaves the file as it is. The
    // preset variable still held Renamed from before, so Init shows that it was filled again.
    ASSERT_TRUE(ReadPresetFile(other, read, false, false));
    EXPECT_EQ(read.mId.mName, "Init");
    EXPECT_EQ(ReadFile(other), Archive(preset));
}

// Whatever reader reaches a file outside the presets folder with the location check on (a crafted
// index row, a playlist), the file reads under its location's names and is left byte for byte: a
// copy the user keeps in Documents, the same through ".." from inside, and the folder's own places
// that are no preset (a pack folder's sibling of the product folders).
TEST_F(PresetFilesTest, LocationCheckRewritesNoFileOutsideThePresetsFolder)
{
    // The second path begins with the presets folder as text and leaves it through its dots, so it
    // has to be resolved before it is judged. The third lies directly in the presets folder, above
    // the product folders.
    const PresetData preset = MakePreset("Basics", "Warm Take");
    for (const std::string& path :
         {mDir.Path() + "/home/Documents/Warm Take (copy)",
          PresetsRoot() + "/Tolva-Pre/User/../../../../../home/Documents/Other copy", PresetsRoot() + "/Loose copy"})
    {
        WriteFile(path, Archive(preset));
        const std::string bytes = ReadFile(path);
        PresetData read;
        ASSERT_TRUE(ReadPresetFile(path, read, true, false)) << path;
        EXPECT_EQ(read.mId.mName, fs::path(path).filename().string()) << path;
        PresetDataId id;
        ASSERT_TRUE(ReadPresetIdFromFile(path, id)) << path;
        EXPECT_EQ(ReadFile(path), bytes) << path;
        EXPECT_TRUE(Logged("it lies outside the presets folder: \"" + path + "\"")) << path;
    }
}

// The correction in memory must not depend on the one on disk. If the rewrite is refused, both
// readers still succeed with the names of the location, and the failure is only logged.
TEST_F(PresetFilesTest, ReadOnlyMismatchedFileStillReads)
{
    const PresetData preset = MakePreset("Basics", "Init");
    const std::string folder = PresetsRoot() + "/Tolva-Pre/User/Moved";
    const std::string path = folder + "/Renamed";
    WriteFile(path, Archive(preset));
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(presettest::RunWithoutWriteRights(folder, mDir.Path(), [&] {
        PresetData read;
        PresetDataId id;
        return ReadPresetFile(path, read, true, false) && read.mId.mName == "Renamed" && read.mId.mPack == "Moved" &&
               Logged("could not rewrite preset with the names of its location: \"" + path + "\"") &&
               ReadPresetIdFromFile(path, id) && id.mName == "Renamed";
    }));
    EXPECT_EQ(ReadFile(path), bytes);
}

TEST_F(PresetFilesTest, UnreadableFiles)
{
    const std::string folder = PresetsRoot() + "/Tolva-Pre/User/Basics";
    // Passed to the failing reads below to show that they do not touch their output. A reader that
    // filled it while parsing would leave half of a cut file in it.
    PresetData untouched = MakePreset("Keep", "Me");
    const PresetData before = untouched;

    mSink.Clear();
    EXPECT_FALSE(ReadPresetFile(folder + "/Missing", untouched, true, true));
    EXPECT_TRUE(Logged("Could not read preset. File not found: \"" + folder + "/Missing\""));

    std::string tooNew = Archive(MakePreset("Basics", "New"));
    // Raises a class version from 7 to 8, one more than this code reads. If the archive text ever
    // changes so that the pattern is gone, replace throws and the test fails instead of quietly
    // testing a normal file.
    tooNew.replace(tooNew.find(" 0 7 0 7 "), 9, " 0 8 0 7 ");
    WriteFile(folder + "/New", tooNew);
    // The first 60 characters are a valid beginning that ends in the middle of the data.
    WriteFile(folder + "/Cut", Archive(MakePreset("Basics", "Cut")).substr(0, 60));
    WriteFile(folder + "/Quo\"te&", "not an archive");
    for (const char* name : {"New", "Cut", "Quo\"te&"})
    {
        mSink.Clear();
        EXPECT_FALSE(ReadPresetFile(folder + "/" + name, untouched, true, true)) << name;
        EXPECT_EQ(untouched, before) << "a failed read changes nothing";
        PresetDataId id = before.mId;
        EXPECT_FALSE(ReadPresetIdFromFile(folder + "/" + name, id));
        EXPECT_EQ(id, before.mId);
    }
    mSink.Clear();
    // Read once more with the expected message in mind; the result was checked in the loop.
    ReadPresetFile(folder + "/New", untouched, true, true);
    EXPECT_TRUE(Logged("Invalid preset : could not read data \"Basics\" \"New\""));
    ReadPresetFile(folder + "/Quo\"te&", untouched, true, true);
    // The names in the message come from the path, as this file has no readable content. They are
    // printed in quotes with & as the escape sign, so the quote and the & of the name each get one
    // in front.
    EXPECT_TRUE(Logged("Invalid preset : could not read data \"Basics\" \"Quo&\"te&&\""));
}

TEST_F(PresetFilesTest, TypesVariationAndIdentityReading)
{
    PresetData preset = MakePreset("Basics", "Hit");
    preset.mId.mType = "Percussive";
    preset.mChildren = {PresetDataId("", "", "Percussive", "", 0)};
    // -1 marks a variation that was not set, which the reader then works out from the values.
    preset.mId.mVariation = -1;
    const std::string path = PresetsRoot() + "/Tolva-Pre/User/Basics/Hit";
    WriteFile(path, Archive(preset));

    PresetData renamed;
    ASSERT_TRUE(ReadPresetFile(path, renamed, true, true));
    EXPECT_EQ(renamed.mId.mType, "Percussion");
    EXPECT_EQ(renamed.mChildren[0].mType, "Percussion");
    PresetData kept;
    // With the second flag off the old type stays, so the caller decides whether types are
    // updated.
    ASSERT_TRUE(ReadPresetFile(path, kept, true, false));
    EXPECT_EQ(kept.mId.mType, "Percussive");

    // A variation set in the file stays.
    preset.mId.mVariation = 0;
    WriteFile(path, Archive(preset));
    ASSERT_TRUE(ReadPresetFile(path, kept, true, false));
    EXPECT_EQ(kept.mId.mVariation, 0);

    PresetDataId id;
    // Reading only the identity has no such flag and updates the type each time.
    ASSERT_TRUE(ReadPresetIdFromFile(path, id));
    EXPECT_EQ(id.mType, "Percussion");
    EXPECT_EQ(id.mName, "Hit");
    EXPECT_FALSE(ReadPresetIdFromFile(path + "-missing", id));
}

// Reads one stored sample of each class version from 0 to 7, so a change to the loading code that
// breaks old files shows up here.
TEST_F(PresetFilesTest, IdentityOfEveryClassVersion)
{
    const fs::path golden = presettest::GoldenFolder();
    for (int version = 0; version <= 7; ++version)
    {
        // A copy where the names match, so the location check leaves it alone.
        const std::string kind = version == 0 ? "Factory" : "User";
        const std::string pack = version == 0 ? "Factory" : "Basics";
        const std::string path = PresetsRoot() + "/Tolva-Pre/" + kind + "/" + pack + "/Warm";
        const std::string bytes = ReadFile((golden / ("preset-v" + std::to_string(version) + ".txt")).string());
        WriteFile(path, bytes);
        PresetDataId id;
        ASSERT_TRUE(ReadPresetIdFromFile(path, id)) << version;
        EXPECT_EQ(id.mName, "Warm");
        EXPECT_EQ(id.mPack, pack);
        EXPECT_EQ(id.mType, "Percussion");
        // The || is evaluated before the ?:, so 1 is expected except for version 1, which gives 0.
        EXPECT_EQ(id.mMode, version >= 2 || version == 0 ? 1 : 0) << version;
        // The type returned may differ from the one stored, yet updating it must not write to the
        // file.
        EXPECT_EQ(ReadFile(path), bytes) << "read only";
    }
}

// The favourite mark of a factory preset lives in a small file beside the factory folders, so
// marking one does not change the preset file. The side file repeats the preset's path below
// FactoryEdit and adds .info.
TEST_F(PresetFilesTest, FactoryFavouriteSideFiles)
{
    const std::string root = PresetsRoot();
    const std::string path = root + "/Tolva-Pre/Factory/Basics/Warm";
    EXPECT_EQ(GetPresetInfoFilePath(path), root + "/FactoryEdit/Tolva-Pre/Factory/Basics/Warm.info");

    PresetData preset = MakePreset("Basics", "Warm");
    preset.mId.mFactory = true;
    ASSERT_TRUE(SaveToFile(preset, ProductFolder()));

    PresetDataId id = preset.mId;
    // A missing side file is the normal state of an unmarked preset: the call returns false and
    // the flag stays as it was.
    EXPECT_FALSE(ReadPresetInfoFile(path, id));
    EXPECT_FALSE(id.mFavorite);

    ASSERT_FALSE(fs::exists(root + "/FactoryEdit"));
    id.mFavorite = true;
    // Writing has to create the whole folder chain, which the assertion above shows is not there
    // yet.
    ASSERT_TRUE(WritePresetInfoFile(path, id));
    EXPECT_EQ(ReadFile(root + "/FactoryEdit/Tolva-Pre/Factory/Basics/Warm.info"),
              "22 serialization::archive 10 0 7 1\n");

    // The saved preset has no favourite mark, so a true here can only come from the side file;
    // both readers have to apply it.
    PresetDataId readId;
    ASSERT_TRUE(ReadPresetIdFromFile(path, readId));
    EXPECT_TRUE(readId.mFavorite);
    PresetData read;
    ASSERT_TRUE(ReadPresetFile(path, read, true, true));
    EXPECT_TRUE(read.mId.mFavorite);
    EXPECT_EQ(ReadFile(path), Archive(preset)) << "the factory file itself is not rewritten";

    // A user preset ignores side files.
    PresetData user = MakePreset("Basics", "Warm");
    ASSERT_TRUE(SaveToFile(user, ProductFolder()));
    // The variable still holds the factory preset with its mark set, so false shows that it was
    // replaced and that the mark did not carry over to the user preset of the same name.
    ASSERT_TRUE(ReadPresetFile(root + "/Tolva-Pre/User/Basics/Warm", read, true, true));
    EXPECT_FALSE(read.mId.mFavorite);

    WriteFile(root + "/FactoryEdit/Tolva-Pre/Factory/Basics/Warm.info", "junk");
    PresetDataId unchanged = preset.mId;
    // Set to true because the default false could not show whether a failed read resets the flag.
    unchanged.mFavorite = true;
    EXPECT_FALSE(ReadPresetInfoFile(path, unchanged));
    EXPECT_TRUE(unchanged.mFavorite);
}

// A regular file occupies the name of the folder that is needed. Writing the side file has to
// fail, and the file in the way must not be replaced.
TEST_F(PresetFilesTest, SideFileFolderThatCannotBeMade)
{
    const std::string root = PresetsRoot();
    WriteFile(root + "/FactoryEdit", "a file in the way");
    PresetDataId id;
    id.mFavorite = true;
    EXPECT_FALSE(WritePresetInfoFile(root + "/Tolva-Pre/Factory/Basics/Warm", id));
    EXPECT_EQ(ReadFile(root + "/FactoryEdit"), "a file in the way");
}

// The two calls take their arguments in opposite order, stream first for writing and preset first
// for reading, and one has to read what the other wrote.
TEST_F(PresetFilesTest, StreamAliases)
{
    const PresetData preset = MakePreset("Basics", "Init");
    std::stringstream stream;
    WritePresetToStream(stream, preset);
    PresetData read;
    ReadPresetFromStream(read, stream);
    EXPECT_EQ(read, preset);
}

} // namespace PresetFiles_test
} // namespace
