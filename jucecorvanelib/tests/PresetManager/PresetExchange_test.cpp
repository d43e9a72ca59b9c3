/*
 * Exports presets, playlists and sample files to a zip archive and imports them again, both
 * through the free Export and Import functions and through the manager, which also renames
 * clashing presets and enters them in the database. The fixture sets up a preset tree, a samples
 * folder beside it and one archive path that the tests share. Tests that need the database or
 * playlists attach a browser controller, and files that should already be known are written before
 * that. Refused or partly refused imports are checked by comparing folder snapshots and file bytes
 * taken before and after.
 */
#include "jucecorvanelib/src/Preset/PresetExchange.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetDataSerialization.h"
#include "jucecorvanelib/tests/Preset/PresetTestSupport.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "jucecorvanelib/tests/PresetManager/FakePresetParams.h"
#include "tests/support/FolderEvents.h"
#include "tests/support/Timing.h"
#include "ziptool/src/ZipFile.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {
namespace PresetExchange_test {

using namespace Corvane;
using namespace Corvane::JuceCorvaneLib;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string, so a missing file fails the comparison
// with its expected content instead of throwing.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteFile(const std::string& inPath, const std::string& inBytes)
{
    // An ofstream does not create folders, so the parents are made first. An existing file is
    // overwritten.
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inBytes;
}

// Reads the archive with the zip class itself, so the checks on an export do not lean on the
// import code they are paired with.
ZipFile ReadZip(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    ZipFile zip;
    zip.Read(file);
    return zip;
}

// Type and instrument id are filled in, but no sound designer. Tests that need the preset to be
// listed by the browser set mSoundDesigner themselves.
PresetData Preset(const std::string& inPack, const std::string& inName, float inGain = 0.5f)
{
    PresetData preset = presettest::MakePreset(inPack, inName);
    preset.mId.mInstrumentId = PresetUtils::GetCurrentInstrumentId();
    preset.mId.mType = "Standard";
    preset.mValues["Gain"] = inGain;
    return preset;
}

// Carries one sample per preset whose "Sample" string names it, installed in its samples folder.
class SamplesPresetManager : public presettest::TestPresetManager
{
public:
    void GetAdditionalFilesToExport(PresetData& ioPreset, std::vector<FileToExport>& ioFiles) override
    {
        // The file is offered without checking that it exists. A missing one is left to the
        // export, which logs it and goes on.
        const auto sample = ioPreset.mStringValues.find("Sample");
        if (sample != ioPreset.mStringValues.end())
            ioFiles.push_back({mSamples + "/" + sample->second, sample->second});
    }
    // The archive carries bare sample names, which are turned into paths in the samples folder
    // here. With mKeepPaths the archive's own path is passed through, so that a test can offer
    // paths leading elsewhere.
    void ImportAdditionalFiles(PresetData&, std::vector<FileToImport>& ioFiles) override
    {
        for (FileToImport& file : ioFiles)
            file.path = mKeepPaths ? file.path : mSamples + "/" + file.path;
    }
    // The paths set by the import hook are held against this list, and a file that would land
    // outside it is not written.
    std::vector<std::string> GetAdditionalFilesFolders() override { return {mSamples}; }
    bool IsSoundDesignMode() override { return mSoundDesign; }

    std::string mSamples;
    bool mKeepPaths = false;
    bool mSoundDesign = false;
};

class PresetExchange : public presettest::PresetFixture
{
protected:
    void SetUp() override
    {
        PresetFixture::SetUp();
        mManager.SetPresetsFolder(mTree.Root());
        mManager.mSamples = mTree.Root() + "/../samples";
        // Turns the dot-dot into a plain path beside the tree. The folder does not exist yet,
        // which weakly_canonical accepts while canonical would throw.
        mManager.mSamples = fs::weakly_canonical(mManager.mSamples).string();
        fs::create_directories(mManager.mSamples);
        mArchive = mDir.Path() + "/out.zip";
    }
    void TearDown() override
    {
        // The controller was given a pointer to the manager and works on the tree's database, so
        // it is released while both still exist.
        mManager.SetPresetBrowserController(nullptr);
        PresetFixture::TearDown();
    }
    // Call this after writing any presets that the database should know from the start, as its
    // first update is what picks them up.
    void AttachController()
    {
        auto controller = std::make_unique<PresetBrowserController>(
            mTree.DatabasePath(), &mManager, std::vector<std::string>{mTree.Product()});
        // The update runs on after construction, so messages are pumped until it is done; queries
        // made earlier could miss presets. On a timeout the ASSERT leaves only this method and no
        // controller is set.
        ASSERT_TRUE(test::PumpMessagesUntil([&] { return !controller->IsUpdatePending(); }));
        mManager.SetPresetBrowserController(std::move(controller));
    }
    PresetBrowserController& Controller() { return mManager.GetPresetBrowserController(); }
    // The presets exported to the archive and imported again through the manager: what it
    // entered and its counts.
    struct SImported
    {
        bool mRead = false;
        std::vector<PresetData> mPresets;
        IPresetManager::SImportCounts mAdded;
    };
    SImported ExportAndImport(std::vector<PresetData> inPresets)
    {
        SImported imported;
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
        EXPECT_TRUE(Export(mArchive, inPresets, {}, {}));
        SPlaylists playlists;
        imported.mRead = mManager.Import(mArchive, imported.mPresets, playlists, imported.mAdded);
        return imported;
    }
    // An exported archive that test code then edits byte by byte.
    std::string ArchiveBytes(std::vector<PresetData> inPresets, const SPlaylists& inPlaylists = {})
    {
        EXPECT_TRUE(Export(mArchive, inPresets, inPlaylists, {}));
        return ReadFile(mArchive);
    }

    // Fixes the time zone, so local times come out the same on every machine. It is the first of
    // these members, so it is set before the others are built and restored after they are
    // destroyed.
    testsupport::ScopedEnv mTimeZone{"TZ", std::string("UTC")};
    juce::ScopedJuceInitialiser_GUI mJuce;
    // Comes before the manager, since members are destroyed in reverse order: the manager goes
    // while its folder tree is still there.
    test::PresetTree mTree;
    SamplesPresetManager mManager;
    std::string mArchive;
};

TEST_F(PresetExchange, ExportWritesOneStoredEntryPerPresetThenThePlaylists)
{
    WriteFile(mManager.mSamples + "/kick.wav", "RIFF-kick");
    PresetData withSample = Preset("Drums", "Kick");
    withSample.mStringValues["Sample"] = "kick.wav";
    PresetData missingSample = Preset("Drums", "Snare");
    // This file is never created. The preset must still be exported, just without a sample.
    missingSample.mStringValues["Sample"] = "gone.wav";
    SPlaylists playlists;
    playlists.mPlaylists.push_back({3, "Live", {{0, "Tolva-Pre/User/Drums/Kick"}}});

    // The third preset has the same pack and name as the first, so both would become the entry
    // "Drums/Kick". Three presets thus give two entries, and the playlists make the third.
    std::vector<PresetData> presets{withSample, missingSample, Preset("Drums", "Kick", 0.9f)};
    ASSERT_TRUE(mManager.Export(mArchive, presets, playlists));

    const ZipFile zip = ReadZip(mArchive);
    ASSERT_EQ(zip.mDirectoryEntries.size(), 3u);
    EXPECT_EQ(zip.mDirectoryEntries[0].mFileName, "Drums/Kick");
    EXPECT_EQ(zip.mDirectoryEntries[1].mFileName, "Drums/Snare");
    EXPECT_EQ(zip.mDirectoryEntries[2].mFileName, "PLAYLIST");
    for (const ZipFile::DirectoryEntry& entry : zip.mDirectoryEntries)
    {
        const std::string& content = zip.mDataMap.at(entry.mFileName);
        // Stored means not compressed, so both sizes must equal the content's length.
        EXPECT_EQ(entry.mCompressionMethod, ZipFile::kStored);
        EXPECT_EQ(entry.mUncompressedSize, content.size());
        EXPECT_EQ(entry.mCompressedSize, content.size());
        EXPECT_EQ(entry.mCrc32, ZipFile::Crc32(reinterpret_cast<const unsigned char*>(content.data()),
                                               static_cast<std::int64_t>(content.size())));
    }
    // The first Kick wins, followed by its sample; the missing sample adds nothing.
    std::ostringstream kick;
    // An entry is the serialized preset followed directly by an archive of its files. The expected
    // bytes are put together the same way, and a preset whose file is missing has no second part
    // at all.
    SerializePreset(kick, withSample);
    std::stringstream files;
    WriteArchive(files, std::vector<FileToImport>{{"kick.wav", "RIFF-kick"}});
    EXPECT_EQ(zip.mDataMap.at("Drums/Kick"), kick.str() + files.str());
    std::ostringstream snare;
    SerializePreset(snare, missingSample);
    EXPECT_EQ(zip.mDataMap.at("Drums/Snare"), snare.str());
    EXPECT_TRUE(Logged("Couldn't find file to export: " + mManager.mSamples + "/gone.wav"));

    std::vector<PresetData> none;
    // Exports nothing over the existing file, which must be replaced and not added to.
    ASSERT_TRUE(Export(mArchive, none, {}, {}));
    EXPECT_TRUE(Logged("This file is already existing, delete it before exporting: " + mArchive));
    EXPECT_TRUE(ReadZip(mArchive).mDirectoryEntries.empty());
    // An empty zip consists of its end record alone, which takes 22 bytes when it has no comment.
    EXPECT_EQ(fs::file_size(mArchive), 22u);
}

TEST_F(PresetExchange, ExportTakesTheEditedPresetWithCurrentValues)
{
    auto& params = mManager.Wrapper().mParams;
    // The wrapper says 0.25 and the preset handed to the export says 0.9, so the exported value
    // shows which of the two was taken.
    params[1] = {0, "Gain", 0, 0.25f};
    PresetData edited = Preset("Amps", "Clean");
    // The mark is set on the edited preset so that its absence in the archive means something.
    edited.mId.mFactory = true;
    mManager.SetCurrentPreset(edited, 0);
    // Marks the preset as edited, so the export has unsaved values to pick up.
    mManager.NotifyPresetEdited(0, -1);

    ASSERT_TRUE(mManager.Export(mArchive, {Preset("Amps", "Clean", 0.9f)}, {}));
    // Reads only the preset at the start of the entry, which is enough to see its values and id.
    std::istringstream entry(ReadZip(mArchive).mDataMap.at("Amps/Clean"));
    PresetData exported;
    DeserializePreset(entry, exported);
    EXPECT_FLOAT_EQ(exported.mValues.at("Gain"), 0.25f);
    EXPECT_FALSE(exported.mId.mFactory);
}

TEST_F(PresetExchange, RoundTripGivesBackPresetsPlaylistsAndSamples)
{
    AttachController();
    WriteFile(mManager.mSamples + "/kick.wav", "RIFF-kick");
    PresetData kick = Preset("Drums", "Kick", 0.1f);
    kick.mStringValues["Sample"] = "kick.wav";
    const PresetData snare = Preset("Drums", "Snare", 0.2f);
    const std::string product = mTree.Product();
    SPlaylists playlists;
    // Places are neither in order nor complete: Snare is at 2, Kick at 0, and 1 stays empty. The
    // import has to keep the place numbers and not just the order.
    playlists.mPlaylists.push_back({0, "Live", {{2, product + "/User/Drums/Snare"}, {0, product + "/User/Drums/Kick"}}});
    ASSERT_TRUE(mManager.Export(mArchive, {kick, snare}, playlists));
    // Removed, so that finding the sample again proves the import wrote it.
    fs::remove(mManager.mSamples + "/kick.wav");

    std::vector<PresetData> presets;
    SPlaylists read;
    IPresetManager::SImportCounts added;
    ASSERT_TRUE(mManager.Import(mArchive, presets, read, added));
    EXPECT_EQ(added.mPresets, 2u);
    EXPECT_EQ(added.mPlaylists, 1u);
    EXPECT_EQ(ReadFile(mManager.mSamples + "/kick.wav"), "RIFF-kick");
    ASSERT_EQ(presets.size(), 2u);
    for (const PresetData& original : {kick, snare})
    {
        PresetData stored;
        // Reads the stored preset back from the manager by its original id, so this checks the
        // written file and not the list the import returned.
        ASSERT_TRUE(mManager.LoadPresetDataById(original.mId, stored)) << original.mId.mName;
        EXPECT_EQ(stored.mValues, original.mValues);
        EXPECT_EQ(stored.mStringValues, original.mStringValues);
    }
    const auto places = Controller().GetPlaylistPresets(0);
    EXPECT_NE(places.at(0).mFilePath.find("/Drums/Kick"), std::string::npos);
    EXPECT_NE(places.at(2).mFilePath.find("/Drums/Snare"), std::string::npos);

    // The same archive again: the playlists' preparation renames the known presets and their
    // entries, the playlist takes a free index.
    presets.clear();
    ASSERT_TRUE(mManager.Import(mArchive, presets, read, added));
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mPack, "Drums");
    EXPECT_EQ(presets[0].mId.mName, "Kick_1");
    // The first import's Kick is still known next to the new Kick_1.
    EXPECT_TRUE(mManager.IsPresetInDatabase(kick.mId));
    EXPECT_EQ(Controller().GetPlaylists().size(), 2u);
    // The second playlist took index 1, and its entry follows the renamed preset.
    EXPECT_NE(Controller().GetPlaylistPresets(1).at(0).mFilePath.find("/Drums/Kick_1"), std::string::npos);

    // Without playlists a known preset moves the whole import into a new pack, and a name the
    // browser lists already is made unique there too, so that no two rows look the same.
    ASSERT_TRUE(Export(mArchive, presets = {kick, snare}, {}, {}));
    // The list is refilled inside the call, as the imports above have changed it. Assigning here
    // also hands Export a named list and not a temporary one.
    presets.clear();
    ASSERT_TRUE(mManager.Import(mArchive, presets, read = {}, added));
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mPack, "Drums_1");
    // Kick and Kick_1 are both listed by now, one from each earlier import, so the next free name
    // is Kick_2.
    EXPECT_EQ(presets[0].mId.mName, "Kick_2");
    EXPECT_EQ(presets[1].mId.mPack, "Drums_1");
    EXPECT_EQ(presets[1].mId.mName, "Snare_2");
}

// An archive's own factory mark does not choose what its presets are compared with: they are
// written as the mode writes (user presets, or factory presets in sound-design mode), so a preset
// of that kind with the same pack and name is never written over.
class PresetExchangeOverExisting : public PresetExchange
{
protected:
    void ImportOver(bool inSoundDesign, bool inArchiveMark)
    {
        // Written before the controller is attached, so its first update already knows the preset
        // that the import will clash with.
        const std::string existing = mTree.Write(mTree.Product(), inSoundDesign, "Drums", "Kick");
        const std::string before = ReadFile(existing);
        mManager.mSoundDesign = inSoundDesign;
        AttachController();
        PresetData incoming = Preset("Drums", "Kick", 0.9f);
        incoming.mId.mSoundDesigner = "Tester";
        // May disagree with the mode, which is the point: the clash has to be found among presets
        // of the kind the mode writes.
        incoming.mId.mFactory = inArchiveMark;
        const SImported imported = ExportAndImport({incoming});
        ASSERT_TRUE(imported.mRead);
        EXPECT_EQ(imported.mAdded.mPresets, 1u);
        // The existing file must keep its bytes. The incoming preset has a Gain of 0.9, so an
        // overwrite would be seen.
        EXPECT_EQ(ReadFile(existing), before);
        const std::vector<PresetData>& presets = imported.mPresets;
        ASSERT_EQ(presets.size(), 1u);
        // Without playlists both parts change: the known pack sends the import into Drums_1, and
        // the name already listed becomes Kick_1.
        EXPECT_EQ(presets[0].mId.mPack, "Drums_1");
        EXPECT_EQ(presets[0].mId.mName, "Kick_1");
        // The kind comes from the mode and not from the mark in the archive.
        EXPECT_EQ(presets[0].mId.mFactory, inSoundDesign);
        EXPECT_TRUE(mManager.IsPresetInDatabase(presets[0].mId));
    }
};

TEST_F(PresetExchangeOverExisting, AnArchiveMarkedFactoryLeavesTheUsersPresetAlone)
{
    ImportOver(false, true);
}

TEST_F(PresetExchangeOverExisting, InSoundDesignAnArchiveMarkedUserLeavesTheFactoryPresetAlone)
{
    ImportOver(true, false);
}

// With a playlist, a preset that clashes with one of the kind the mode writes is renamed in its own
// pack, whatever kind the archive marks it (the clash is looked for where it will be written, not
// where the archive says it was), and the playlist's place follows it there.
TEST_F(PresetExchangeOverExisting, WithAPlaylistAClashIsRenamedInItsPackWhateverKindTheArchiveMarks)
{
    struct SCase
    {
        bool mSoundDesign;
        bool mArchiveMark;
        const char* mName;
    };
    // Covers each pairing of mode and mark. The names differ, so a case does not clash with the
    // results of an earlier one.
    const SCase cases[] = {{false, true, "Kick"}, {false, false, "Snare"}, {true, false, "Hat"}, {true, true, "Tom"}};
    const std::string product = mTree.Product();
    // Maps each existing file to its bytes, which are compared only after all four imports have
    // run.
    std::map<std::string, std::string> existing;
    for (const SCase& c : cases)
    {
        const std::string path = mTree.Write(product, c.mSoundDesign, "Drums", c.mName);
        existing[path] = ReadFile(path);
    }
    AttachController();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        mManager.mSoundDesign = c.mSoundDesign;
        PresetData incoming = Preset("Drums", c.mName, 0.9f);
        incoming.mId.mSoundDesigner = "Tester";
        incoming.mId.mFactory = c.mArchiveMark;
        // Built from the archive's mark, so it can name a kind other than the one that will be
        // written.
        const std::string archived = std::string(c.mArchiveMark ? "/Factory" : "/User") + "/Drums/" + c.mName;
        const std::string playlist = std::string("Live ") + c.mName;
        SPlaylists playlists;
        playlists.mPlaylists.push_back({0, playlist, {{3, product + archived}}});
        std::vector<PresetData> presets{incoming};
        ASSERT_TRUE(Export(mArchive, presets, playlists, {}));

        presets.clear();
        SPlaylists read;
        IPresetManager::SImportCounts added;
        ASSERT_TRUE(mManager.Import(mArchive, presets, read, added));
        ASSERT_EQ(presets.size(), 1u);
        EXPECT_EQ(presets[0].mId.mPack, "Drums");
        EXPECT_EQ(presets[0].mId.mName, c.mName + std::string("_1"));
        // Built from the mode. For Kick the archive says Factory/Drums/Kick, the file goes to
        // User/Drums/Kick_1, and place 3 must point there.
        const std::string written = mTree.Root() + "/" + product + (c.mSoundDesign ? "/Factory" : "/User") +
                                    "/Drums/" + c.mName + "_1";
        // Each case adds a playlist, so this one is looked up by name and not by a fixed index. It
        // stays -1 if the playlist is missing, and the ASSERT then stops before it is used.
        std::int32_t index = -1;
        for (const SPlaylistEntry& entry : Controller().GetPlaylists())
            if (entry.mName == playlist)
                index = entry.mIndex;
        ASSERT_GE(index, 0);
        EXPECT_EQ(Controller().GetPlaylistPresets(index).at(3).mFilePath,
                  PresetBrowserController::GetCanonicalPath(written));
    }
    for (const auto& [path, bytes] : existing)
        EXPECT_EQ(ReadFile(path), bytes) << path;
}

// Presets the browser's queries cannot list (no sound designer or no type) are entered and named
// in the counts, so that the import can say so.
TEST_F(PresetExchange, ImportNamesThePresetsTheBrowserCannotList)
{
    AttachController();
    // Has both a designer and a type, so it serves as the one preset that must not be named.
    PresetData whole = Preset("Mix", "Whole");
    whole.mId.mSoundDesigner = "Tester";
    PresetData noDesigner = Preset("Mix", "No Designer");
    PresetData noType = Preset("Mix", "No Type");
    noType.mId.mSoundDesigner = "Tester";
    noType.mId.mType.clear();
    const SImported imported = ExportAndImport({whole, noDesigner, noType});
    ASSERT_TRUE(imported.mRead);
    EXPECT_EQ(imported.mAdded.mPresets, 3u);
    // All three were entered and counted. Being named here is a notice to the user and not a
    // refusal.
    EXPECT_EQ(imported.mAdded.mUnlisted, (std::vector<std::string>{"No Designer", "No Type"}));
}

TEST_F(PresetExchange, OneBadEntryCostsOnlyItselfAndBlanksAreTrimmed)
{
    ZipFile zip;
    // The ASSERT in the lambda leaves only the lambda, so the test would go on after a failed add.
    auto add = [&zip](const std::string& inName, const std::string& inBytes) {
        std::istringstream stream(inBytes);
        ASSERT_TRUE(zip.AddFile(inName, stream));
    };
    std::ostringstream good;
    // The pack and name end in blanks and must come back as "Pads" and "Warm". The second preset
    // has nothing but blanks, so trimming leaves it without a pack or a name and it is skipped.
    SerializePreset(good, Preset("Pads  ", "Warm "));
    std::ostringstream blank;
    SerializePreset(blank, Preset("  ", " "));
    add("Pads/Warm", good.str());
    add("Pads/Blank", blank.str());
    // Starts like a serialized archive and then breaks off into plain text, so it fails while
    // being read.
    add("Pads/Broken", "22 serialization::archive 10 not a preset");
    add("PLAYLIST", "garbage");
    std::ofstream file(mArchive, std::ios::binary);
    ZipFile::Write(file, zip);
    // Closed here so that all bytes are on disk before the import opens the same path.
    file.close();

    // Already in the list before the call. It must stay in first position, as Import adds to what
    // it is given.
    std::vector<PresetData> presets{Preset("Given", "First")};
    SPlaylists playlists;
    ASSERT_TRUE(Import(mArchive, presets, playlists, {}, {}));
    ASSERT_EQ(presets.size(), 2u);
    EXPECT_EQ(presets[0].mId.mName, "First");
    EXPECT_EQ(presets[1].mId.mPack, "Pads");
    EXPECT_EQ(presets[1].mId.mName, "Warm");
    EXPECT_TRUE(Logged("Couldn't import file: Pads/Broken"));
    EXPECT_TRUE(Logged("Couldn't import file: PLAYLIST"));

    // A folder is refused with a log line and a false result, unlike a bad entry, which does not
    // fail the import.
    EXPECT_FALSE(Import(mDir.Path(), presets, playlists, {}, {}));
    EXPECT_TRUE(Logged("can only import regular files : " + mDir.Path()));
}

TEST_F(PresetExchange, HostileArchivesWriteNothingOutsideTheirFolders)
{
    const std::string outside = mDir.Path() + "/outside";
    fs::create_directories(outside);
    // A path through this link looks as if it lay inside the samples folder but ends outside it,
    // so comparing texts is not enough.
    fs::create_directory_symlink(outside, mManager.mSamples + "/link");
    // The hook must not rewrite the paths, otherwise they would all land in the samples folder and
    // test nothing.
    mManager.mKeepPaths = true;
    const auto before = presettest::Snapshot(outside);

    struct SCase
    {
        const char* mWhat;
        std::string mPath;
    };
    // Each path tries another way out. The last one begins with the same characters as the samples
    // folder but names its neighbour, which a plain comparison of prefixes would let through.
    const std::vector<SCase> cases{
        {"absolute", outside + "/abs.wav"},
        {"dot-dot", mManager.mSamples + "/../outside/up.wav"},
        {"relative", "outside/rel.wav"},
        {"symlink", mManager.mSamples + "/link/linked.wav"},
        {"prefix sibling", mManager.mSamples + "-evil/x.wav"},
    };
    for (const SCase& hostile : cases)
    {
        PresetData preset = Preset("Evil", hostile.mWhat);
        std::stringstream entry;
        SerializePreset(entry, preset);
        // The file follows the preset in the same entry, just as an export writes it.
        WriteArchive(entry, std::vector<FileToImport>{{hostile.mPath, "payload"}});
        ZipFile zip;
        ASSERT_TRUE(zip.AddFile("Evil/x", entry));
        std::ofstream file(mArchive, std::ios::binary | std::ios::trunc);
        ZipFile::Write(file, zip);
        file.close();
        std::vector<PresetData> presets;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        // The preset itself is fine, so it is still imported and counted. Only the extra file is
        // left out.
        EXPECT_TRUE(mManager.Import(mArchive, presets, playlists, added)) << hostile.mWhat;
        EXPECT_EQ(added.mPresets, 1u) << hostile.mWhat;
    }
    EXPECT_EQ(presettest::Snapshot(outside), before);
    EXPECT_FALSE(fs::exists(mManager.mSamples + "-evil"));

    // A file inside the samples folder is written.
    EXPECT_TRUE(IsExtraFilePathAllowed(mManager.mSamples + "/Drums/in.wav", {mManager.mSamples + "/"}));
    // The folder itself is not a file inside it, and an empty list below allows nothing.
    EXPECT_FALSE(IsExtraFilePathAllowed(mManager.mSamples, {mManager.mSamples}));
    EXPECT_FALSE(IsExtraFilePathAllowed(mManager.mSamples + "/x.wav", {}));

    // Hostile preset names and playlist paths; every preset goes into the first one's pack.
    AttachController();
    SPlaylists playlists;
    playlists.mPlaylists.push_back({0, "Evil", {{0, "../../escape"}, {1, "/etc/passwd"}}});
    // Only the first preset is refused. The second one's pack ".." does no harm, because it is put
    // into the first one's pack, Evil, under its valid name x.
    std::vector<PresetData> hostilePresets{Preset("Evil", "../../escape"), Preset("..", "x")};
    std::vector<PresetData> bad = hostilePresets;
    IPresetManager::SImportCounts added = mManager.AddPresetsToDataBase(bad, playlists);
    EXPECT_EQ(added.mPresets, 1u);
    EXPECT_EQ(added.mRefused, std::vector<std::string>{"../../escape"});
    EXPECT_TRUE(Logged("Import : refused name "));
    EXPECT_TRUE(Logged("Import : preset path outside the presets folder ../../escape for playlist Evil"));
    EXPECT_TRUE(Logged("Import : preset path outside the presets folder /etc/passwd for playlist Evil"));
    EXPECT_FALSE(fs::exists(mTree.Root() + "/escape"));
    EXPECT_EQ(presettest::Snapshot(outside), before);
}

// Three kinds of bad input end differently: a cut directory throws, an entry that claims to be too
// large returns false, and a file that is no zip returns true with nothing read.
TEST_F(PresetExchange, MalformedAndOversizedArchivesImportNothing)
{
    const std::string bytes = ArchiveBytes({Preset("Pads", "Warm")});
    std::vector<PresetData> presets;
    SPlaylists playlists;

    // The end record cut off: the directory cannot be read.
    WriteFile(mArchive, bytes.substr(0, bytes.size() - 10));
    EXPECT_THROW(Import(mArchive, presets, playlists, {}, {}), CException);

    // An entry that says it holds 3 GiB.
    std::string huge = bytes;
    // This signature starts a central directory record. The uncompressed size lies 24 bytes
    // further on, four bytes with the lowest first: 00 00 00 C0 is 0xC0000000, or 3221225472.
    const std::size_t central = huge.find("PK\x01\x02");
    ASSERT_NE(central, std::string::npos);
    huge[central + 24] = huge[central + 25] = huge[central + 26] = '\0';
    huge[central + 27] = '\xC0';
    WriteFile(mArchive, huge);
    EXPECT_FALSE(Import(mArchive, presets, playlists, {}, {}));
    EXPECT_TRUE(Logged("The archive's entry Pads/Warm is too large to import (3221225472 bytes): "));
    EXPECT_TRUE(presets.empty());

    // Not a zip at all: nothing, but no failure.
    WriteFile(mArchive, "hello");
    EXPECT_TRUE(Import(mArchive, presets, playlists, {}, {}));
    EXPECT_TRUE(presets.empty());
}

// Each central record's stated size set to inSize.
std::string WithStatedSizes(std::string inBytes, std::uint32_t inSize)
{
    // Moves past each signature to find the next record. The size is written with its lowest byte
    // first, so 4 MiB, 0x00400000, becomes 00 00 40 00. Only the stated size changes; the data
    // stays as small as it was, which keeps the test files small.
    for (std::size_t at = inBytes.find("PK\x01\x02"); at != std::string::npos; at = inBytes.find("PK\x01\x02", at + 4))
        for (int i = 0; i < 4; ++i)
            inBytes[at + 24 + static_cast<std::size_t>(i)] = static_cast<char>((inSize >> (8 * i)) & 0xFF);
    return inBytes;
}

TEST_F(PresetExchange, ArchivesOverTheEntryOrCountBoundsWriteNothing)
{
    std::vector<PresetData> many;
    // Seventeen entries of 4 MiB state 68 MiB in all, just over the limit of 64. Each one is
    // exactly at the limit for a single entry and passes it, so only the total can refuse them.
    for (int i = 0; i < 17; ++i)
        many.push_back(Preset("Pads", "P" + std::to_string(i)));
    // One entry more than allowed, and all of them empty, so neither size limit comes into play.
    const ZipFile flood = presettest::EmptyEntriesArchive(kMaxImportEntries + 1);
    std::ostringstream floodBytes;
    ZipFile::Write(floodBytes, flood);

    const struct
    {
        const char* mLabel;
        std::string mBytes;
        // The log text up to the archive's path, which is added in the check. The next member is
        // the separate wording handed back in the counts for the user.
        std::string mMessage;
        std::string mBound;
    } cases[] = {
        {"one entry says 1000 MiB", WithStatedSizes(ArchiveBytes({Preset("Big", "Blob")}), 1000u << 20),
         "The archive's entry Big/Blob is too large to import (1048576000 bytes): ",
         "The file's entry Big/Blob holds more than 4 MiB, the most an import reads of one entry"},
        {"17 entries of 4 MiB", WithStatedSizes(ArchiveBytes(many), 4u << 20),
         "The archive's entries are too large to import: ",
         "The file's entries hold more than 64 MiB in all, the most an import reads"},
        {"4097 entries", floodBytes.str(), "The archive holds more than 4096 entries to import: ",
         "The file holds more than 4096 entries, the most an import reads"},
    };
    for (const auto& c : cases)
    {
        WriteFile(mArchive, c.mBytes);
        // Taken anew for each case, after the archive is written and before the import runs. Both
        // the presets and the samples folder must be the same afterwards.
        const std::set<std::string> presetsBefore = presettest::Snapshot(mTree.Root());
        const std::set<std::string> samplesBefore = presettest::Snapshot(mManager.mSamples);
        std::vector<PresetData> presets;
        SPlaylists playlists;
        IPresetManager::SImportCounts added;
        EXPECT_FALSE(mManager.Import(mArchive, presets, playlists, added)) << c.mLabel;
        EXPECT_TRUE(Logged(c.mMessage + mArchive)) << c.mLabel;
        EXPECT_TRUE(presets.empty()) << c.mLabel;
        EXPECT_EQ(added.mPresets, 0u) << c.mLabel;
        EXPECT_EQ(added.mBoundPassed, c.mBound) << c.mLabel;
        EXPECT_EQ(presettest::Snapshot(mTree.Root()), presetsBefore) << c.mLabel;
        EXPECT_EQ(presettest::Snapshot(mManager.mSamples), samplesBefore) << c.mLabel;
    }
}

TEST_F(PresetExchange, FailedExportKeepsTheOldFileAndLeavesNoTemporary)
{
    const std::string old = ArchiveBytes({Preset("Old", "One")});
    std::vector<PresetData> presets{Preset("New", "Two")};
    // With 51 presets the new archive is far larger than the 256 bytes allowed below, so writing
    // it has to fail part of the way.
    for (int i = 0; i < 50; ++i)
        presets.push_back(Preset("New", "P" + std::to_string(i)));

    {
        // The limit lives only inside this block, so that the steps after it can write files
        // again.
        presettest::ScopedFileSizeLimit limit(256);
        EXPECT_FALSE(Export(mArchive, presets, {}, {}));
    }
    EXPECT_EQ(ReadFile(mArchive), old);

    const std::string folder = mDir.Path();
    // The second way to fail is a folder that cannot be written to. The old archive must still be
    // readable and unchanged in that state.
    EXPECT_TRUE(presettest::RunWithoutWriteRights(folder, folder, [&] {
        std::vector<PresetData> copy = presets;
        return !Export(mArchive, copy, {}, {}) && ReadFile(mArchive) == old;
    }));
    // Looks for leftovers after both failures, by the part of the name that temporary files of
    // this archive have.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".out.zip.tmp"), std::string::npos) << entry.path();

    const std::string directory = folder + "/folder.zip";
    // The target is a folder, which an export must not replace.
    fs::create_directories(directory);
    EXPECT_FALSE(Export(directory, presets, {}, {}));
    EXPECT_TRUE(fs::is_directory(directory));
}

TEST_F(PresetExchange, TheDefaultHookDropsExtraFiles)
{
    WriteFile(mManager.mSamples + "/kick.wav", "RIFF");
    PresetData kick = Preset("Drums", "Kick");
    kick.mStringValues["Sample"] = "kick.wav";
    ASSERT_TRUE(mManager.Export(mArchive, {kick}, {}));
    // The archive still holds the sample, so if the file appeared again it would have come from
    // the import.
    fs::remove(mManager.mSamples + "/kick.wav");

    // This manager does not override the import hook, so the default one decides. The preset is
    // entered all the same and only its file is dropped.
    presettest::TestPresetManager plain;
    plain.SetPresetsFolder(mTree.Root());
    std::vector<PresetData> presets;
    SPlaylists playlists;
    IPresetManager::SImportCounts added;
    ASSERT_TRUE(plain.Import(mArchive, presets, playlists, added));
    EXPECT_EQ(added.mPresets, 1u);
    EXPECT_TRUE(Logged("This product imports no additional file, 1 dropped"));
    EXPECT_FALSE(fs::exists(mManager.mSamples + "/kick.wav"));
}

TEST_F(PresetExchange, UniqueNamesAndNumberSuffixes)
{
    // The number after the last underscore goes, along with anything behind it: "Bass_12b" gives
    // "Bass" and "A_B_-3" gives "A_B". Text without an underscore or without digits after it
    // stays. 99999999999 is larger than a 32-bit int can hold, and that name stays whole.
    const std::vector<std::pair<std::string, std::string>> suffixes{
        {"Bass_12", "Bass"}, {"Bass_12b", "Bass"}, {"Bass_x", "Bass_x"}, {"Bass", "Bass"},
        {"Bass_", "Bass_"},  {"12", "12"},         {"A_B_-3", "A_B"},    {"Bass_99999999999", "Bass_99999999999"}};
    for (const auto& [text, expected] : suffixes)
        EXPECT_EQ(PresetUtils::RemoveNumberSuffix(text), expected) << text;

    // No controller is attached yet, so there are no known packs to avoid and the number is simply
    // taken off.
    EXPECT_EQ(mManager.GetUniquePackName("Keys_3"), "Keys");
    mTree.Write(mTree.Product(), false, "Keys", "One");
    mTree.Write(mTree.Product(), false, "Keys_1", "Two");
    AttachController();
    // Keys and Keys_1 both exist, so 2 is the first free number.
    EXPECT_EQ(mManager.GetUniquePackName("Keys"), "Keys_2");
    // The number is added behind the whole name given, so the result is Keys_3_1 and not Keys_4.
    // "Two_4" below behaves in the same way, while the unused "Pads" is returned unchanged.
    EXPECT_EQ(mManager.GetUniquePackName("Keys_3"), "Keys_3_1");
    EXPECT_EQ(mManager.GetUniquePackName("Pads"), "Pads");
    EXPECT_EQ(mManager.GetUniquePresetName("One"), "One_1");
    EXPECT_EQ(mManager.GetUniquePresetName("Two_4"), "Two_4_1");
}

// Each preset of an import whose names all match costs what a preset of distinct names costs:
// the unique name is not found by probing every number taken so far. CPU time, as the files
// written make the wall time the disk's.
TEST_F(PresetExchange, AnImportOfManyPresetsOfOneNameCostsWhatDistinctNamesCost)
{
    // Large enough for the difference to show: trying every number taken so far would need 0 + 1 +
    // ... + 511 = 130816 lookups, against one or so per preset.
    constexpr int kCount = 512;
    AttachController();
    // The archive's packs differ; the import puts every preset into the first one's.
    auto import = [this](const std::string& inPack, bool inOneName) {
        std::vector<PresetData> presets;
        for (int i = 0; i < kCount; ++i)
            presets.push_back(Preset(inPack + std::to_string(i), inOneName ? "Lead" : "Lead " + std::to_string(i)));
        SImported imported;
        // The time covers the export as well as the import, in both runs alike.
        const double ms = testsupport::CpuMillisecondsOf([&] { imported = ExportAndImport(presets); });
        EXPECT_TRUE(imported.mRead);
        EXPECT_EQ(imported.mAdded.mPresets, static_cast<std::size_t>(kCount)) << inPack;
        std::set<std::string> names;
        for (const PresetData& preset : imported.mPresets)
            names.insert(preset.mId.mName);
        // A set drops duplicates, so its size equals the count only if every preset got a name of
        // its own.
        EXPECT_EQ(names.size(), static_cast<std::size_t>(kCount)) << inPack;
        return ms;
    };
    // Runs first to give the yardstick. The limit for the second run is derived from it, so the
    // test does not depend on how fast the machine is.
    const double distinct = import("Distinct", false);
    const double oneName = import("Same", true);
    EXPECT_LE(oneName, testsupport::CraftedBoundMs(distinct)) << "distinct names took " << distinct << " ms of CPU";
}

// The atomic writes of one file while the counter lives: each ends in a rename into its folder.
testsupport::FolderEvents FileWrites(const std::string& inPath)
{
    // Both a rename onto the name and a write straight into the file are counted, so a save that
    // skipped the rename would be seen too. The counter must be created before the import it
    // watches.
    return {{fs::path(inPath).parent_path()}, IN_MOVED_TO | IN_CLOSE_WRITE, fs::path(inPath).filename().string()};
}

// Playlists at indexes 1000 to 1000 + n - 1, each holding the archive's one preset at place 0;
// the first one also at places 300 and -1, past the playlist's 128 places.
SPlaylists FarPlaylists(int inCount, const std::string& inPresetPath)
{
    // The indexes lie far past the 128 that exist, so none can be kept and each playlist needs a
    // new one.
    SPlaylists playlists;
    for (int i = 0; i < inCount; ++i)
        playlists.mPlaylists.push_back({1000 + i, "List " + std::to_string(i), {{0, inPresetPath}}});
    // Uses the first playlist, so inCount must be at least 1.
    playlists.mPlaylists.front().mPresets.push_back({300, inPresetPath});
    playlists.mPlaylists.front().mPresets.push_back({-1, inPresetPath});
    return playlists;
}

// An archive's playlists take the free indexes whether or not the instrument has playlists yet,
// and their entries only the 128 places: the playlist file is written once for the whole import.
TEST_F(PresetExchange, ImportedPlaylistsTakeFreeIndexesAndThePlaylistFileIsWrittenOnce)
{
    AttachController();
    const std::string path = mTree.Product() + "/User/Drums/Kick";
    std::vector<PresetData> exported{Preset("Drums", "Kick")};
    ASSERT_TRUE(Export(mArchive, exported, FarPlaylists(100, path), {}));
    // Created between the export and the import, so only what the import writes is counted.
    testsupport::FolderEvents writes = FileWrites(PlaylistFile::sPlaylistConfFile);

    std::vector<PresetData> presets;
    SPlaylists read;
    IPresetManager::SImportCounts added;
    ASSERT_TRUE(mManager.Import(mArchive, presets, read, added));
    EXPECT_EQ(added.mPresets, 1u);
    EXPECT_EQ(added.mPlaylists, 100u);
    // One write for 100 playlists. Saving after each of them would give 100.
    EXPECT_EQ(writes.Count(), 1);
    const std::vector<SPlaylistEntry> playlists = Controller().GetPlaylists();
    ASSERT_EQ(playlists.size(), 100u);
    // The indexes 1000 to 1099 became 0 to 99, without gaps.
    EXPECT_EQ(playlists.front().mIndex, 0);
    EXPECT_EQ(playlists.back().mIndex, 99);
    const std::vector<SPlaylistPlace> places = Controller().GetPlaylistPresets(0);
    // The list has an element for each of the 128 places, filled or not, which is why the number
    // of presets is asked for separately and is 1.
    ASSERT_EQ(places.size(), 128u);
    EXPECT_NE(places.front().mFilePath.find("/Drums/Kick"), std::string::npos);
    EXPECT_EQ(Controller().GetPlaylistPresetCount(0), 1);
    EXPECT_TRUE(Logged("Import : 2 entries outside the 128 places left out of playlist List 0"));
}

// 2,000 playlists cannot have 128 indexes: the import is refused whole, before any of its work.
TEST_F(PresetExchange, AnImportOfMorePlaylistsThanIndexesIsRefused)
{
    AttachController();
    const std::string path = mTree.Product() + "/User/Drums/Kick";
    std::vector<PresetData> exported{Preset("Drums", "Kick")};
    ASSERT_TRUE(Export(mArchive, exported, FarPlaylists(2000, path), {}));
    testsupport::FolderEvents writes = FileWrites(PlaylistFile::sPlaylistConfFile);
    // Taken after the export and before the import, to show that not even the preset is written
    // when the playlists do not fit.
    const std::set<std::string> presetsBefore = presettest::Snapshot(mTree.Root());

    std::vector<PresetData> presets;
    SPlaylists read;
    IPresetManager::SImportCounts added;
    mManager.Import(mArchive, presets, read, added);
    // This member tells why nothing was imported. The zero counts below show that room for the
    // playlists is checked before any preset is entered.
    EXPECT_TRUE(added.mNoPlaylistPlace);
    EXPECT_EQ(added.mPresets, 0u);
    EXPECT_EQ(added.mPlaylists, 0u);
    EXPECT_TRUE(Controller().GetPlaylists().empty());
    EXPECT_EQ(writes.Count(), 0);
    EXPECT_EQ(presettest::Snapshot(mTree.Root()), presetsBefore);
    EXPECT_TRUE(Logged("[Import Playlist] Not enough space to import playlist"));
}

} // namespace

} // namespace PresetExchange_test
} // namespace
