/*
 * Exercises SamplesManager against real temporary folders, a test controller and a preset manager
 * that reveals its listener count. The parameter tables and the data folder are set up once for
 * the suite, while each test gets its own samples folder, controller and preset manager. A sample
 * record is a path plus an indexer number and a root entry number, and the tests follow it both
 * ways: record to resolved path and status, and path back to record. Other tests follow the same
 * records through parameter changes, listener calls, preset reloads, export and import. Managers
 * are built after the parameters exist and destroyed before the fixture members they point to.
 */
#include "wrapperlib/src/GUI/SamplesManager.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace SamplesManager_test {

using namespace Corvane::WrapperLib;
using Corvane::JuceCorvaneLib::DeserializeAudioSample;
using Corvane::JuceCorvaneLib::IPresetManager;
using Corvane::JuceCorvaneLib::SerializeAudioSample;
using Corvane::WrapperLib::Testing::DataDescriptor;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::TestParamController;
using AudioSample = SamplesManager::AudioSample;
namespace fs = boost::filesystem;

namespace {

// Root entry number of a record that uses no root. Its path is then taken as it stands, as in the
// records made for paths outside every root.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Makes the size of the inherited listener list readable, so a test can tell whether a manager is
// still attached after a failed construction or a destruction.
class CountingPresetManager : public IPresetManager
{
public:
    std::size_t ListenerCount() { return mListeners.size(); }
};

// One listener call as it arrived. The path is held by value, so it stays valid after the caller's
// string is gone.
struct Told
{
    std::uint32_t mId;
    std::int32_t mStatus;
    std::string mPath;
};

class RecordingListener : public Corvane::JuceCorvaneLib::ISamplesManager::IListener
{
public:
    void OnSampleChanged(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath) override
    {
        mTold.push_back({inParamId, inStatus, inPath});
    }
    std::vector<Told> mTold;
};

// Creates missing parent folders first, since an output stream does not make them. An existing
// file is replaced. The stream is a temporary that closes at the end of its statement, so the
// content can be read as soon as this returns.
void WriteFile(const std::string& inPath, const std::string& inContent)
{
    fs::create_directories(fs::path(inPath).parent_path());
    std::ofstream(inPath, std::ios::binary) << inContent;
}

// Slot 0: two indexer parameters, two samples with their processor paths, and a float.
void BuildTables()
{
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(1);
    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    main.AddVstParam(FloatDescriptor("Gain"));
    for (const char* name : {"Indexer0", "Indexer1"})
        main.AddInternalParam(DataDescriptor(name, 0));
    // The sample parameters start with a serialized empty record instead of no bytes, so a manager
    // built on untouched parameters reads back AudioSample(). The path parameters below start with
    // no bytes at all.
    const std::string record = SerializeAudioSample(AudioSample());
    for (const char* name : {"Sample1", "Sample2"})
    {
        ParamDescriptor sample = DataDescriptor(name, 0);
        sample.mData.SetData(record.data(), record.size());
        main.AddInternalParam(sample);
    }
    for (const char* name : {"Path1", "Path2"})
        main.AddInternalParam(DataDescriptor(name, 0));
}

// The parser works on the caller's own buffer, which is why the string is passed by non-const
// reference. Keep that string alive at least as long as the returned document.
std::unique_ptr<xml_tools::XmlDocument> Parse(std::string& ioText)
{
    auto document = std::make_unique<xml_tools::XmlDocument>();
    document->parse<0>(&ioText[0]);
    return document;
}

class SamplesManagerTest : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sData = new testsupport::TempDir();
        // The variable must change before the Resources instance is dropped: an instance made
        // earlier could still hold the previous data folder, and the next one is created under the
        // new setting.
        setenv("XDG_DATA_HOME", sData->Path().c_str(), 1);
        Corvane::Resources::deleteInstance();
        BuildTables();
    }
    static void TearDownTestSuite()
    {
        // Drops the instance that refers to the temporary data folder before the folder itself
        // goes away.
        Corvane::Resources::deleteInstance();
        delete sData;
        sData = nullptr;
    }

    // Order matters: the slot is tied to instrument 0 first, then the ids are resolved from that
    // instrument's table, then the parameters are created. Tests look ids up by name only after
    // this.
    void SetUp() override
    {
        mController.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mController.ResolveParamIds(0);
        mController.CreateParameters(0);
        // A temporary folder can be reached through a symbolic link. Taking the canonical form
        // once lets the tests compare whole path strings with what the manager returns.
        mFolder = Canonical(mSamples.Path());
    }

    static std::string Canonical(const std::string& inPath) { return fs::canonical(inPath).string(); }
    std::uint32_t Id(const std::string& inName) { return mController.IdOf(inName); }
    // The returned function captures the fixture, so it must not outlive the test.
    std::function<std::uint32_t(const std::string&)> NameToId()
    {
        return [this](const std::string& inName) { return mController.IdOf(inName); };
    }
    // The lists are matched by position: Sample1 goes with Path1 and Sample2 with Path2, and the
    // place in the first list is the indexer number used in records. The manager receives pointers
    // to fixture members, so the tests keep it in a local variable that dies first.
    std::unique_ptr<SamplesManager> Make(std::vector<std::string> inExtensions = {".wav"})
    {
        return std::make_unique<SamplesManager>(
            std::vector<std::uint32_t>{Id("Indexer0"), Id("Indexer1")},
            std::vector<std::uint32_t>{Id("Sample1"), Id("Sample2")},
            std::vector<std::uint32_t>{Id("Path1"), Id("Path2")}, mFolder, &mController, &mPresets, true,
            std::move(inExtensions));
    }
    // Returns the exact stored bytes using the stored size, so a terminating zero shows up as an
    // extra character. Several tests depend on telling the two forms apart.
    std::string Data(const std::string& inName)
    {
        const ParamValue& value = mController.GetParamInterface(Id(inName)).GetValue();
        return std::string(reinterpret_cast<const char*>(value.GetData()), value.GetDataSize());
    }
    // Goes through the controller's parameter interface, so a live manager reacts to it: setting
    // Path1 this way also updates Sample1. Without a manager it just prepares stored state.
    void SetData(const std::string& inName, const std::string& inBytes)
    {
        ParamValue value;
        value.SetData(inBytes.data(), inBytes.size());
        mController.GetParamInterface(Id(inName)).SetValue(value, 100);
    }
    // Indexer 1 below indexer 0, its entry 2 the folder "Kits" of the samples folder.
    void AddKits(SamplesManager& ioManager)
    {
        // A failed ASSERT leaves this helper alone, not the calling test, which would carry on
        // with incomplete roots.
        ASSERT_TRUE(ioManager.SetIndexerParent(1, 0));
        std::uint32_t index = 0;
        // Each call overwrites index with the new entry's number: Drums 0, Pads 1, Kits 2. The
        // last argument is the entry in the parent indexer, here 0, the samples folder. Having
        // Kits at 2 keeps its number distinct from that parent entry.
        for (const char* folder : {"Drums", "Pads", "Kits"})
            ASSERT_TRUE(ioManager.AddSamplePath(1, folder, index, 0));
        ASSERT_EQ(index, 2u);
        fs::create_directories(mFolder + "/Kits");
    }

    // A pointer because the folder is created and removed by the suite functions, not during
    // static initialisation.
    static testsupport::TempDir* sData;
    testsupport::TempDir mSamples;
    std::string mFolder;
    TestParamController mController;
    CountingPresetManager mPresets;
};

testsupport::TempDir* SamplesManagerTest::sData = nullptr;

} // namespace

TEST_F(SamplesManagerTest, CreationReadsTheElementAndReportsItsFaults)
{
    struct Case
    {
        // Kept as a literal. Every case is copied into a writable string before parsing.
        const char* mXml;
        const char* mError; // "" when it builds
        std::vector<std::string> mExtensions;
    };
    // An extension attribute is split at semicolons and the lists of all indexers are joined in
    // order, giving .wav, .aif, .flac in the first case. An indexer without the attribute yields
    // .wav. The remaining cases each break one rule and expect a distinct message.
    const Case cases[] = {
        {"<samplesmanager><indexer param=\"Indexer0\" extension=\".wav;.aif\"/><indexer param=\"Indexer1\" "
         "extension=\".flac\"/><sample param=\"Sample1\" processor_param=\"Path1\"/></samplesmanager>",
         "", {".wav", ".aif", ".flac"}},
        {"<samplesmanager><indexer param=\"Indexer0\"/></samplesmanager>", "", {".wav"}},
        {"<samplesmanager><sample param=\"Sample1\" processor_param=\"Path1\"/></samplesmanager>",
         "[SAMPLE MGR] Indexer count insufficient", {}},
        {"<samplesmanager><indexer param=\"Indexer0\"/><folder/></samplesmanager>",
         "[SAMPLES MANAGER] unknown tag namefolder", {}},
        {"<samplesmanager><indexer/></samplesmanager>", "[SAMPLES MANAGER] missing param id for indexer indexer", {}},
        {"<samplesmanager><indexer param=\"Indexer0\"/><sample param=\"Sample1\"/></samplesmanager>",
         "[SAMPLES MANAGER] missing param id for sample and/or processor path sample", {}},
        {"<samplesmanager><indexer param=\"Nothing\"/></samplesmanager>",
         "[SAMPLES MANAGER] unknown parameter Nothing", {}},
    };
    for (const Case& c : cases)
    {
        std::string text = c.mXml;
        auto document = Parse(text);
        try
        {
            // The manager lives inside the try block, so it is destroyed before the listener count
            // is checked again below. That check therefore covers both the failed and the
            // successful cases.
            auto manager = SamplesManager::Create(document->first_node(), "SamplesManager", NameToId(),
                                                  &mController, &mPresets, 0, true);
            EXPECT_STREQ(c.mError, "") << c.mXml;
            EXPECT_EQ(manager->GetExtensions(), c.mExtensions) << c.mXml;
            EXPECT_EQ(mPresets.ListenerCount(), 1u);
        }
        catch (const Corvane::CException& e)
        {
            // The expected text may be any part of the message. An empty expectation is found in
            // every string, so the second check is what catches a throw from a case that should
            // have built.
            EXPECT_NE(std::string(e.what()).find(c.mError), std::string::npos) << e.what();
            EXPECT_STRNE(c.mError, "") << e.what();
        }
        EXPECT_EQ(mPresets.ListenerCount(), 0u) << "nothing keeps a failed or destroyed manager";
    }
    EXPECT_THROW(SamplesManager::Create(nullptr, "", NameToId(), &mController, &mPresets, 0, true),
                 Corvane::CException);

    // The samples folder lies under the data folder, made when missing.
    const std::string folder = SamplesManager::GetSamplesFolderOfProduct("Tolva-Pre");
    EXPECT_EQ(folder, sData->Path() + "/Corvane/Samples/Tolva-Pre");
    EXPECT_TRUE(fs::is_directory(folder));
    // An empty product name gives the common parent folder, without a trailing separator.
    EXPECT_EQ(SamplesManager::GetSamplesFolderOfProduct(""), sData->Path() + "/Corvane/Samples");
}

TEST_F(SamplesManagerTest, ConstructionNeedsAControllerAndAPresetManagerAndPinsTheSamplesFolder)
{
    const std::vector<std::uint32_t> one{Id("Indexer0")};
    // Either null pointer is refused with CException, while the unknown sample id below surfaces
    // as std::out_of_range. Callers that catch one type do not catch both.
    EXPECT_THROW(SamplesManager(one, {}, {}, mFolder, nullptr, &mPresets, true), Corvane::CException);
    EXPECT_THROW(SamplesManager(one, {}, {}, mFolder, &mController, nullptr, true), Corvane::CException);
    // A sample parameter that does not exist ends the construction with nothing left attached.
    EXPECT_THROW(SamplesManager(one, {12345}, {Id("Path1")}, mFolder, &mController, &mPresets, true),
                 std::out_of_range);
    EXPECT_EQ(mPresets.ListenerCount(), 0u);

    auto manager = Make();
    const FilePathIndexer* first = manager->GetIndexer(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMaxPaths(), 16);
    // Entry 0 of indexer 0 is set to the samples folder by the construction itself. Records with
    // indexer 0 and root 0 rely on this, whereas indexer 1 starts without entries.
    EXPECT_EQ(first->GetPathNode(0)->GetPath(), mFolder);
    EXPECT_EQ(manager->GetIndexer(1)->GetPathCount(), 0);
    // Asking for a parameter that is not a sample gives an empty record, the same answer as for a
    // sample that is still empty.
    EXPECT_EQ(manager->GetSample(Id("Gain")), AudioSample());
    EXPECT_EQ(manager->GetSample(Id("Sample1")), AudioSample());
}

TEST_F(SamplesManagerTest, RecordsResolveWithTheirStatus)
{
    auto manager = Make();
    AddKits(*manager);
    WriteFile(mFolder + "/Kits/kick.wav", "kick");
    WriteFile(mFolder + "/Kits/snare.WAV", "snare");
    // A folder whose name ends in an accepted extension, to show that the extension alone does not
    // make a sample.
    fs::create_directories(mFolder + "/Kits/folder.wav");
    // Indexer 1's entry 3 names a root folder that is a file, entry 4 one that does not exist.
    std::uint32_t index = 0;
    // A parent entry of -1 means the path stands alone instead of being joined to a parent's
    // entry. The number is 3 because Drums, Pads and Kits already took 0 to 2.
    ASSERT_TRUE(manager->AddSamplePath(1, mFolder + "/Kits/kick.wav", index, -1));
    ASSERT_EQ(index, 3u);
    ASSERT_TRUE(manager->AddSamplePath(1, mFolder + "/gone", index, -1));
    // Indexer 0's entry 1 has a parent entry, but indexer 0 has no parent indexer; its entry 2
    // was emptied.
    ASSERT_TRUE(manager->AddSamplePath(0, "x", index, 0));
    ASSERT_EQ(index, 1u);
    ASSERT_TRUE(manager->AddSamplePath(0, "y", index, -1));
    // Emptying keeps the entry's number but leaves nothing to resolve against, so a record naming
    // it gets the same status as one naming entry 9, which was never added.
    ASSERT_TRUE(manager->SetSamplePath(0, 2, "", -1));
    EXPECT_FALSE(manager->AddSamplePath(5, "z", index, -1)) << "no indexer 5";
    EXPECT_FALSE(manager->SetSamplePath(5, 0, "z", -1));

    struct Case
    {
        AudioSample mSample;
        std::int32_t mStatus;
        std::string mPath;
    };
    // Status 0 is success. Status 7 covers both a wrong extension, compared by case, and a folder;
    // 6 is a missing file below a good root, 5 a root that is a file, 4 a root that is absent.
    // Statuses 2 (no such indexer), 3 (no usable root) and 8 (parent entry without parent indexer)
    // return the recorded path unjoined. With kNone the path just has to exist: a folder gives 0,
    // a missing file 3.
    const Case cases[] = {
        {AudioSample("kick.wav", 1, 2), 0, mFolder + "/Kits/kick.wav"},
        {AudioSample("snare.WAV", 1, 2), 7, mFolder + "/Kits/snare.WAV"},
        {AudioSample("folder.wav", 1, 2), 7, mFolder + "/Kits/folder.wav"},
        {AudioSample("none.wav", 1, 2), 6, mFolder + "/Kits/none.wav"},
        {AudioSample("", 1, 2), 9, ""},
        {AudioSample("kick.wav", 7, 0), 2, "kick.wav"},
        {AudioSample("kick.wav", 1, 9), 3, "kick.wav"},
        {AudioSample("kick.wav", 1, 3), 5, mFolder + "/Kits/kick.wav/kick.wav"},
        {AudioSample("kick.wav", 1, 4), 4, mFolder + "/gone/kick.wav"},
        {AudioSample("kick.wav", 0, 1), 8, "kick.wav"},
        {AudioSample("kick.wav", 0, 2), 3, "kick.wav"},
        {AudioSample(mFolder + "/Kits", 0, kNone), 0, mFolder + "/Kits"},
        {AudioSample(mFolder + "/none.wav", 0, kNone), 3, mFolder + "/none.wav"},
    };
    for (const Case& c : cases)
    {
        std::string path;
        EXPECT_EQ(manager->ResolveSamplePath(c.mSample, path), c.mStatus) << c.mSample.GetPath();
        // The path is compared for failures too, because it is filled in with whatever could be
        // joined before the fault was found.
        EXPECT_EQ(path, c.mPath) << c.mSample.GetPath();
    }
}

TEST_F(SamplesManagerTest, PathsAreRecordedAgainstTheDeepestRootThatCoversThem)
{
    auto manager = Make();
    AddKits(*manager);
    struct Case
    {
        std::string mPath;
        bool mCovered;
        AudioSample mSample;
    };
    // No sample file is created here, so the choice of root works on the path text. Kits/kick.wav
    // lies below both the samples folder and Kits, and the deeper root wins, giving kick.wav with
    // indexer 1, root 2. Dot segments are resolved first, so Kits/../Loops/./b.wav is recorded
    // below the samples folder.
    const Case cases[] = {
        {mFolder + "/Kits/kick.wav", true, AudioSample("kick.wav", 1, 2)},
        {mFolder + "/Loops/a.wav", true, AudioSample("Loops/a.wav", 0, 0)},
        {mFolder + "/Kits/../Loops/./b.wav", true, AudioSample("Loops/b.wav", 0, 0)},
        // A root covers only what lies below it: the same text prefix is not enough.
        {mFolder + "x/c.wav", false, AudioSample(mFolder + "x/c.wav", 0, kNone)},
        {mFolder + "/Kitsch/d.wav", true, AudioSample("Kitsch/d.wav", 0, 0)},
        {"/elsewhere/e.wav", false, AudioSample("/elsewhere/e.wav", 0, kNone)},
    };
    for (const Case& c : cases)
    {
        AudioSample sample;
        EXPECT_EQ(manager->MakeSampleFromPath(c.mPath, sample), c.mCovered) << c.mPath;
        EXPECT_EQ(sample, c.mSample) << c.mPath << " -> " << sample.GetPath();
    }

    std::string root;
    std::string relative;
    // Starts at a value neither call returns, so both the 0 on success and the -1 on failure must
    // really be written. Unlike the records above, SplitPath answers with the samples folder even
    // though Kits is deeper.
    std::int32_t index = 7;
    EXPECT_TRUE(manager->SplitPath(mFolder + "/Kits/kick.wav", root, relative, index));
    EXPECT_EQ(root, mFolder);
    EXPECT_EQ(relative, "Kits/kick.wav");
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(manager->SplitPath(mFolder + "x", root, relative, index));
    EXPECT_EQ(index, -1);
}

TEST_F(SamplesManagerTest, SamplesWriteTheProcessorPathAndTellTheListeners)
{
    auto manager = Make();
    RecordingListener listener;
    // The set holds a raw pointer, and the listener is declared after the manager and so destroyed
    // before it. It must be erased before the test ends.
    manager->mListeners.insert(&listener);
    AddKits(*manager);
    WriteFile(mFolder + "/Kits/kick.wav", "kick");

    // A relative processor path is read below the samples folder and written back whole.
    SetData("Path1", std::string("Kits/kick.wav") + '\0');
    EXPECT_EQ(DeserializeAudioSample(Data("Sample1")), AudioSample("kick.wav", 1, 2));
    EXPECT_EQ(Data("Path1"), mFolder + "/Kits/kick.wav" + '\0');
    ASSERT_FALSE(listener.mTold.empty());
    EXPECT_EQ(listener.mTold.back().mId, Id("Sample1"));
    EXPECT_EQ(listener.mTold.back().mStatus, 0);
    // The indexers the record uses were stored in their parameters.
    const std::string stored = Data("Indexer1");
    const FilePathIndexer indexer1(stored.data(), static_cast<std::uint32_t>(stored.size()));
    ASSERT_NE(indexer1.GetPathNode(2), nullptr);
    // The stored entry is still the relative name, not the joined path, so it keeps depending on
    // its parent indexer.
    EXPECT_EQ(indexer1.GetPathNode(2)->GetPath(), "Kits");

    // The absolute path the sample already resolves to changes nothing.
    mController.TakeCalls();
    SetData("Path1", mFolder + "/Kits/kick.wav");
    for (const std::string& call : mController.TakeCalls())
        EXPECT_EQ(call.find("set Sample1"), std::string::npos) << call;

    // A missing file: status 6, the processor path emptied, the sample parameter kept.
    std::string path;
    const std::string before = Data("Sample1");
    // The root exists and the file does not. Emptying the processor path while keeping the record
    // means the sample's last good setting is not lost.
    EXPECT_EQ(manager->SetSample(AudioSample("gone.wav", 1, 2), Id("Sample1"), true, path), 6);
    EXPECT_EQ(Data("Path1"), "");
    EXPECT_EQ(Data("Sample1"), before);
    EXPECT_EQ(manager->SetSample(AudioSample("kick.wav", 1, 2), Id("Gain"), true, path), 1);

    // Resolved lengths at the processor path's limits (records relative to the samples folder).
    for (const std::size_t length : {255u, 256u})
    {
        // The 7 counts the separator after the samples folder, the two characters of "L/" and the
        // four of ".wav". With a folder of 20 characters and a length of 255, the name gets 228
        // letters. The subtraction is unsigned, so the samples folder must be shorter than the
        // length minus 7.
        const std::string relative = "L/" + std::string(length - mFolder.size() - 7, 'n') + ".wav";
        WriteFile(mFolder + "/" + relative, "x");
        const std::int32_t status = manager->SetSample(AudioSample(relative, 0, 0), Id("Sample2"), true, path);
        EXPECT_EQ(path.size(), length);
        if (length == 255)
        {
            EXPECT_EQ(status, 0);
            // SetSample stores the bare 255 characters, without the terminating zero that the path
            // route adds. At 256 the status is 10 and the parameter is emptied, though the full
            // resolved path is still returned.
            EXPECT_EQ(Data("Path2").size(), 255u);
        }
        else
        {
            EXPECT_EQ(status, 10);
            EXPECT_EQ(Data("Path2"), "");
        }
    }
    // A path the sample record holds whole loads; one character more is refused and writes nothing.
    const std::string longest = "/" + std::string(AudioSample::kMaxPathLength - 1, 'p');
    EXPECT_EQ(manager->SetSampleFromPath(longest, Id("Sample2"), true), 0);
    EXPECT_EQ(Data("Path2").size(), longest.size() + 1);
    EXPECT_EQ(DeserializeAudioSample(Data("Sample2")).GetPath(), longest);
    EXPECT_EQ(manager->SetSampleFromPath(longest + "p", Id("Sample2"), true), 10);
    EXPECT_EQ(Data("Path2").size(), longest.size() + 1);
    EXPECT_EQ(DeserializeAudioSample(Data("Sample2")).GetPath(), longest);
    manager->mListeners.erase(&listener);
}

TEST_F(SamplesManagerTest, ReloadReadsTheIndexersAgainAndTellsEverySample)
{
    WriteFile(mFolder + "/kick.wav", "kick");
    // Indexer 1 stored with another capacity; sample 1 relative to the samples folder.
    SetData("Indexer1", FilePathIndexer(1, -1, 4).Serialize());
    SetData("Sample1", SerializeAudioSample(AudioSample("kick.wav", 0, 0)));
    auto manager = Make();
    EXPECT_EQ(manager->GetIndexer(1)->GetMaxPaths(), 4);
    EXPECT_EQ(Data("Path1"), mFolder + "/kick.wav");

    RecordingListener listener;
    manager->mListeners.insert(&listener);
    manager->OnCurrentPresetChanged();
    // One call per sample in construction order. The second sample was never set, so it reports 9,
    // the status of an empty record, instead of being skipped.
    ASSERT_EQ(listener.mTold.size(), 2u);
    EXPECT_EQ(listener.mTold[0].mId, Id("Sample1"));
    EXPECT_EQ(listener.mTold[0].mStatus, 0);
    EXPECT_EQ(listener.mTold[0].mPath, mFolder + "/kick.wav");
    EXPECT_EQ(listener.mTold[1].mStatus, 9);
    listener.mTold.clear();
    manager->RefreshListeners();
    EXPECT_EQ(listener.mTold.size(), 2u);
    manager->mListeners.erase(&listener);
}

TEST_F(SamplesManagerTest, DigestsAndNumberedNames)
{
    struct Digest
    {
        std::string mContent;
        const char* mMd5; // null: not checked
    };
    // The long content has no fixed digest and serves the comparison checks alone.
    for (const Digest& d : {Digest{"", "d41d8cd98f00b204e9800998ecf8427e"},
                            Digest{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                            Digest{std::string(20000, 'a'), nullptr}})
    {
        std::istringstream stream(d.mContent);
        if (d.mMd5 != nullptr)
        {
            EXPECT_EQ(SamplesManager::ComputeMD5(stream), d.mMd5);
        }
        WriteFile(mSamples.Path() + "/f", d.mContent);
        // Reading uses up a stream, so each check gets a fresh one.
        std::istringstream again(d.mContent);
        EXPECT_TRUE(SamplesManager::IsSameContent(mSamples.Path() + "/f", again, d.mContent.size()));
        // The stream holds one byte more than the file while the size passed stays that of the
        // file. For "abc" the stream is "abcx" with size 3, and the result must still be false, so
        // the size does not cut the comparison short.
        std::istringstream other(d.mContent + "x");
        EXPECT_FALSE(SamplesManager::IsSameContent(mSamples.Path() + "/f", other, d.mContent.size()));
    }
    // A file that cannot be opened gives the digest of empty content. The digest alone therefore
    // cannot tell a missing file from an empty one.
    EXPECT_EQ(SamplesManager::ComputeMD5(mSamples.Path() + "/missing"), "d41d8cd98f00b204e9800998ecf8427e");
    WriteFile(mSamples.Path() + "/g", "same");
    WriteFile(mSamples.Path() + "/h", "same");
    // The same length as the others, so the difference has to be found in the content.
    WriteFile(mSamples.Path() + "/i", "diff");
    EXPECT_TRUE(SamplesManager::IsSameFile(mSamples.Path() + "/g", mSamples.Path() + "/h"));
    EXPECT_FALSE(SamplesManager::IsSameFile(mSamples.Path() + "/g", mSamples.Path() + "/i"));

    // The number goes before the extension of the last path component. A dot in a folder name does
    // not count: Us.er/kick becomes Us.er/kick_3, not Us_3.er/kick.
    EXPECT_EQ(SamplesManager::MakeNumberedName("User/kick.wav", 2), "User/kick_2.wav");
    EXPECT_EQ(SamplesManager::MakeNumberedName("User/kick", 1), "User/kick_1");
    EXPECT_EQ(SamplesManager::MakeNumberedName("Us.er/kick", 3), "Us.er/kick_3");
}

namespace {

using Corvane::JuceCorvaneLib::FileToExport;
using Corvane::JuceCorvaneLib::FileToImport;
using Corvane::JuceCorvaneLib::PresetData;

// The defaults describe a path relative to the samples folder, which is entry 0 of indexer 0.
std::string Record(const std::string& inPath, std::uint32_t inIndexer = 0, std::uint32_t inRoot = 0)
{
    return SerializeAudioSample(AudioSample(inPath, inIndexer, inRoot));
}

// Every file below a folder with its content.
std::map<std::string, std::string> Snapshot(const std::string& inFolder)
{
    std::map<std::string, std::string> files;
    // The iterator does not descend into linked folders by default, and symlink_status looks at
    // the link itself, so the result holds just files that really lie below the folder.
    for (fs::recursive_directory_iterator it(inFolder), end; it != end; ++it)
        if (fs::is_regular_file(it->symlink_status()))
        {
            std::ifstream file(it->path().string(), std::ios::binary);
            files[it->path().string()] = std::string(std::istreambuf_iterator<char>(file), {});
        }
    return files;
}

} // namespace

TEST_F(SamplesManagerTest, ExportListsOnlySampleFilesThatResolve)
{
    SamplesManager::Config config;
    // Names are given without the prefix; the preset keys below are the prefix "P:" plus the name.
    // Absent has no key at all, to show that a missing value is passed over.
    config.mSampleParamNames = {"Kick", "Snare", "Secret", "Escape", "Empty", "Missing", "Absent"};
    config.mSamplesFolder = mFolder;
    WriteFile(mFolder + "/Kits/snare.wav", "snare");
    testsupport::TempDir elsewhere;
    WriteFile(elsewhere.Path() + "/x/y/kick.wav", "kick");
    WriteFile(elsewhere.Path() + "/secret.txt", "secret");

    PresetData preset;
    preset.mStringValues["P:Kick"] = Record(elsewhere.Path() + "/x/y/kick.wav", 0, kNone);
    preset.mStringValues["P:Snare"] = Record("Kits/snare.wav");
    preset.mStringValues["P:Secret"] = Record(elsewhere.Path(), 0, kNone); // a folder, not a file
    // A relative record that climbs out of the samples folder to a real file beside it.
    ASSERT_EQ(fs::path(Canonical(elsewhere.Path())).parent_path(), fs::path(mFolder).parent_path());
    preset.mStringValues["P:Escape"] =
        Record("../" + fs::path(Canonical(elsewhere.Path())).filename().string() + "/secret.txt");
    preset.mStringValues["P:Empty"] = Record("");
    preset.mStringValues["P:Missing"] = Record("Kits/none.wav");
    // Collecting rewrites the records of exported samples, so a copy is needed to check the others
    // and to run the factory case from the same start.
    const PresetData before = preset;

    std::vector<FileToExport> files;
    SamplesManager::CollectExportFiles(preset, files, config, "P:");
    ASSERT_EQ(files.size(), 2u);
    // Files come in the order of the configured names. One outside the samples folder is placed
    // under User by its bare file name and its record becomes relative; one already inside keeps
    // its relative path as the destination.
    EXPECT_EQ(files[0].source, elsewhere.Path() + "/x/y/kick.wav");
    EXPECT_EQ(files[0].destination, "User/kick.wav");
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["P:Kick"]), AudioSample("User/kick.wav", 0, 0));
    EXPECT_EQ(files[1].source, mFolder + "/Kits/snare.wav");
    EXPECT_EQ(files[1].destination, "Kits/snare.wav");
    for (const char* untouched : {"P:Secret", "P:Escape", "P:Empty", "P:Missing"})
        EXPECT_EQ(preset.mStringValues[untouched], before.mStringValues.at(untouched)) << untouched;

    // Uses the untouched copy because Kick in the first preset now names User/kick.wav, which does
    // not exist in the samples folder and would no longer resolve.
    PresetData factory = before;
    factory.mId.mFactory = true;
    files.clear();
    SamplesManager::CollectExportFiles(factory, files, config, "P:");
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0].destination, "Factory/kick.wav");
}

TEST_F(SamplesManagerTest, ImportPlacesFilesBesideOthersAndNeverOutsideTheSamplesFolder)
{
    SamplesManager::Config config;
    config.mSampleParamNames = {"A", "B", "C", "D", "E", "F", "G"};
    config.mSamplesFolder = mFolder;
    testsupport::TempDir outside;
    fs::create_directories(mFolder + "/User");
    WriteFile(mFolder + "/User/Pack/same.wav", "same");
    WriteFile(mFolder + "/User/Pack/clash.wav", "other");
    // Text normalisation alone cannot show that a path through this link ends outside, so the
    // sample named F needs a check against the real folders.
    fs::create_symlink(outside.Path(), mFolder + "/Link");
    const auto outsideBefore = Snapshot(outside.Path());

    PresetData preset;
    preset.mId.mPack = "Pack";
    preset.mStringValues["A"] = Record("User/kick.wav");       // new: User/Pack/kick.wav
    preset.mStringValues["B"] = Record("User/same.wav");       // the same file is in place
    preset.mStringValues["C"] = Record("User/clash.wav");      // another file: clash_1.wav
    preset.mStringValues["D"] = Record("Kits/Deep/hat.wav");   // two levels: kept as named
    preset.mStringValues["E"] = Record("../escape.wav");       // outside after normalisation
    preset.mStringValues["F"] = Record("Link/Deep/through.wav"); // through a link to outside
    preset.mStringValues["G"] = Record("User/none.wav");       // not in the archive
    // The last two entries are named by no record and must be dropped, however their paths look.
    std::vector<FileToImport> files = {
        {"User/kick.wav", "kick"},    {"User/same.wav", "same"},   {"User/clash.wav", "clash"},
        {"Kits/Deep/hat.wav", "hat"}, {"../escape.wav", "escape"}, {"Link/Deep/through.wav", "through"},
        {"/etc/unasked", "unasked"},  {"extra.wav", "extra"},
    };
    SamplesManager::InstallImportFiles(preset, files, config, "");

    std::map<std::string, std::string> kept;
    // Surviving entries have had their archive path replaced by the full destination.
    // User/clash.wav meets a different file in User/Pack and becomes clash_1.wav, while same.wav
    // is gone from the list because an identical file is already there.
    for (const FileToImport& file : files)
        kept[file.path] = file.content;
    EXPECT_EQ(kept, (std::map<std::string, std::string>{{mFolder + "/User/Pack/kick.wav", "kick"},
                                                        {mFolder + "/User/Pack/clash_1.wav", "clash"},
                                                        {mFolder + "/Kits/Deep/hat.wav", "hat"}}));
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["A"]).GetPath(), "User/Pack/kick.wav");
    // The record moves to the pack folder even though its file was dropped from the list. Sample
    // G, whose file was not supplied, keeps its path unchanged.
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["B"]).GetPath(), "User/Pack/same.wav");
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["C"]).GetPath(), "User/Pack/clash_1.wav");
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["D"]).GetPath(), "Kits/Deep/hat.wav");
    EXPECT_EQ(DeserializeAudioSample(preset.mStringValues["G"]).GetPath(), "User/none.wav");

    // Writing what is left, as the preset manager's import does, changes nothing outside.
    for (const FileToImport& file : files)
        WriteFile(file.path, file.content);
    EXPECT_EQ(Snapshot(outside.Path()), outsideBefore);

    // A second import of the same preset finds everything in place.
    PresetData again;
    again.mId.mPack = "Pack";
    again.mStringValues["A"] = Record("User/kick.wav");
    again.mStringValues["C"] = Record("User/clash.wav");
    // InstallImportFiles only prepares the list, so this relies on the files written by the loop
    // above. clash.wav still differs, but clash_1.wav now holds the same content and is reused, so
    // no clash_2.wav appears.
    std::vector<FileToImport> second = {{"User/kick.wav", "kick"}, {"User/clash.wav", "clash"}};
    SamplesManager::InstallImportFiles(again, second, config, "");
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(DeserializeAudioSample(again.mStringValues["C"]).GetPath(), "User/Pack/clash_1.wav");
}

} // namespace SamplesManager_test
} // namespace
