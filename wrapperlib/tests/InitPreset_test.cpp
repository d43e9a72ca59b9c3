/*
 * Finds the preset a product starts with and reads it, run against a temporary presets folder.
 * FindInitPresetPath() first brings the shared featured list up to date from the product's own
 * copy, then takes the first acceptable item of that product, and falls back to its factory folder
 * when no item matches. ReadInitPreset() turns such a relative path into preset data. The fixture
 * points the environment at the temporary folder and captures the log, because the tests tell many
 * failures apart by their log text.
 */
#include "wrapperlib/src/Contents/InitPreset.h"

#include "basictools/Resources.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/tests/LogCapture.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace InitPreset_test {

using namespace Corvane::WrapperLib;
using Corvane::JuceCorvaneLib::PresetData;
using Corvane::JuceCorvaneLib::PresetDataId;
using Corvane::WrapperLib::test::LogCapture;
namespace fs = std::filesystem;

namespace {

constexpr const char* kList = "presets.featured.xml";

class InitPresetTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // An instance left by an earlier test would outlive the change of environment, so it is
        // dropped here. The fixture's members are already constructed by now, which means HOME and
        // XDG_DATA_HOME point into mDir.
        CSingleton<Corvane::Resources>::deleteInstance();
        mRoot = mDir.Path() + "/data/Corvane/Presets";
        fs::create_directories(mRoot + "/Tolva-Pre");
    }
    void TearDown() override { CSingleton<Corvane::Resources>::deleteInstance(); }

    // Builds the text of a featured list. An empty version leaves the attribute out altogether,
    // which the tests of a missing version rely on. Paths are inserted without XML escaping.
    static std::string List(const std::string& inVersion, const std::vector<std::string>& inPaths)
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode";
        if (!inVersion.empty())
            text += " version=\"" + inVersion + "\"";
        text += ">\n";
        for (const std::string& path : inPaths)
            text += "  <item path=\"" + path + "\"/>\n";
        return text + "</rootnode>\n";
    }
    void Write(const std::string& inRelative, const std::string& inText)
    {
        fs::create_directories(fs::path(mRoot + "/" + inRelative).parent_path());
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a test calls Find(). An existing file is overwritten.
        std::ofstream(mRoot + "/" + inRelative, std::ios::binary) << inText;
    }
    std::string Read(const std::string& inRelative) const { return testsupport::ReadFile(mRoot + "/" + inRelative); }
    std::string Find() { return FindInitPresetPath("Tolva-Pre", mRoot, kList); }
    void WritePreset(const std::string& inRelative, const std::string& inName, const std::string& inType = "Bass")
    {
        PresetData preset;
        preset.mId = PresetDataId("A", inName, inType, "Someone", 0);
        preset.mId.mInstrumentId = 30;
        preset.mValues = {{"Gain", 0.25f}};
        std::ostringstream bytes;
        Corvane::JuceCorvaneLib::SerializePreset(bytes, preset);
        Write(inRelative, bytes.str());
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(mRoot))
            names.push_back(entry.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to be comparable.
        // Uppercase sorts first: "Tolva-Pre" comes before "presets.featured.xml".
        std::sort(names.begin(), names.end());
        return names;
    }

    // Must stay the first member. The two environment overrides below take their paths from it
    // during construction, and since members are destroyed in reverse order, the environment is
    // restored before the folder goes away.
    testsupport::TempDir mDir;
    testsupport::ScopedEnv mHome{"HOME", mDir.Path() + "/home"};
    testsupport::ScopedEnv mData{"XDG_DATA_HOME", mDir.Path() + "/data"};
    LogCapture mLog{"init debug\n"};
    std::string mRoot;
};

} // namespace

TEST_F(InitPresetTest, SharedListCreatedFromTheProductsCopy)
{
    const std::string own = List("2", {"Other/Factory/A/X", "Tolva-Pre", "Tolva-Pre/Factory/A/Init"});
    Write("Tolva-Pre/presets.featured.xml", own);
    EXPECT_EQ(Find(), "Tolva-Pre/Factory/A/Init") << "the other product's item and the bare name are skipped";
    // With no shared list present, the product's list is copied byte for byte, including the other
    // product's item that the search skipped.
    EXPECT_EQ(Read(kList), own);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Tolva-Pre", kList})) << "no temporary file left";
}

TEST_F(InitPresetTest, SharedListReplacedOnlyByANewerOne)
{
    struct SCase
    {
        const char* mShared;
        const char* mOwn;
        bool mReplaced;
    };
    // The product's version must be strictly greater: 5 replaces 3, but neither an equal 5 nor a
    // 7. Both files are rewritten in each round, so the replacement in the first one does not
    // affect the next.
    for (const SCase& c : std::vector<SCase>{{"3", "5", true}, {"5", "5", false}, {"7", "5", false}})
    {
        const std::string shared = List(c.mShared, {"Tolva-Pre/Factory/A/Shared"});
        const std::string own = List(c.mOwn, {"Tolva-Pre/Factory/A/Own"});
        Write(kList, shared);
        Write("Tolva-Pre/presets.featured.xml", own);
        EXPECT_EQ(Find(), c.mReplaced ? "Tolva-Pre/Factory/A/Own" : "Tolva-Pre/Factory/A/Shared") << c.mShared;
        EXPECT_EQ(Read(kList), c.mReplaced ? own : shared) << c.mShared;
    }
}

// A fault in either list yields no path at all, even where the other list has a usable item.
// Neither the other list nor the factory folder is used as a fallback then.
TEST_F(InitPresetTest, BrokenListsMeanNoInitPreset)
{
    struct SCase
    {
        const char* mLabel;
        std::string mShared;
        std::string mOwn;
        const char* mLogged;
    };
    // The first and third cases break the product's list, the second and fourth the shared one. In
    // the fourth both versions are 1, so the shared list stays in use and its item without a path
    // is what fails.
    const std::vector<SCase> cases = {
        {"own list does not parse", List("1", {"Tolva-Pre/F/A/S"}), "<rootnode version=\"2\"><item", "featured presets list failed"},
        {"no version", List("", {"Tolva-Pre/F/A/S"}), List("2", {"Tolva-Pre/F/A/O"}), "Attribute (version) required not defined"},
        {"version not a number", List("1", {"Tolva-Pre/F/A/S"}), List("2x", {"Tolva-Pre/F/A/O"}), "not a decimal integer"},
        {"item without path", "<rootnode version=\"1\"><item/></rootnode>", List("1", {}), "Attribute (path) required not defined"},
    };
    for (const SCase& c : cases)
    {
        Write(kList, c.mShared);
        Write("Tolva-Pre/presets.featured.xml", c.mOwn);
        // Cleared in each round so that a message from an earlier case cannot satisfy this one.
        mLog.Clear();
        EXPECT_EQ(Find(), "") << c.mLabel;
        EXPECT_TRUE(mLog.Contains(c.mLogged)) << c.mLabel << "\n" << mLog.Text();
        EXPECT_EQ(Read(kList), c.mShared) << c.mLabel << ": the shared list is kept";
    }

    // Without a shared list the product's is not copied either: the first start finds no init
    // preset, as every later one would.
    fs::remove(mRoot + "/" + kList);
    Write("Tolva-Pre/presets.featured.xml", List("", {"Tolva-Pre/F/A/O"}));
    mLog.Clear();
    EXPECT_EQ(Find(), "");
    EXPECT_TRUE(mLog.Contains("Attribute (version) required not defined")) << mLog.Text();
    EXPECT_FALSE(fs::exists(mRoot + "/" + kList));

    // Neither list: nothing is created and the failure is logged.
    fs::remove(mRoot + "/" + kList);
    fs::remove(mRoot + "/Tolva-Pre/presets.featured.xml");
    mLog.Clear();
    EXPECT_EQ(Find(), "");
    EXPECT_TRUE(mLog.Contains("No init preset: featured presets list failed")) << mLog.Text();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tolva-Pre"});
    // An empty product name or an empty presets folder gives an empty path as well.
    EXPECT_EQ(FindInitPresetPath("", mRoot, kList), "");
    EXPECT_EQ(FindInitPresetPath("Tolva-Pre", "", kList), "") << "never the file system's root";
}

TEST_F(InitPresetTest, PathsLeavingThePresetsFolderAreRefused)
{
    // The first item does start with the product's folder, so a prefix check alone would accept
    // it. Its first ".." returns to the presets folder and the other two climb above it. Refusing
    // it does not end the search: the next item is taken.
    Write("Tolva-Pre/presets.featured.xml", List("1", {"Tolva-Pre/../../../etc/passwd", "Tolva-Pre/Factory/A/Init"}));
    EXPECT_EQ(Find(), "Tolva-Pre/Factory/A/Init");
    EXPECT_TRUE(mLog.Contains("Featured preset path refused: Tolva-Pre/../../../etc/passwd"));
}

TEST_F(InitPresetTest, FactoryFolderWhenNoItemMatches)
{
    Write("Tolva-Pre/presets.featured.xml", List("1", {"Other/Factory/A/X"}));
    // This call also creates the shared list from the product's copy. The second Find() below
    // therefore reads a list of equal version, again without a matching item.
    EXPECT_EQ(Find(), "") << "no factory folder";
    for (const char* name : {".hidden", "Zed", "Init"})
        Write(std::string("Tolva-Pre/Factory/Factory/") + name, "x");
    // By name alone ".hidden" and "Alpha" would both come before "Init", but one is a hidden file
    // and the other a folder. "Init" then wins over "Zed". The files hold just "x", so the search
    // picks by name and does not check the contents.
    fs::create_directories(mRoot + "/Tolva-Pre/Factory/Factory/Alpha");
    EXPECT_EQ(Find(), "Tolva-Pre/Factory/Factory/Init") << "the first regular file by name";
}

TEST_F(InitPresetTest, ReadingTheInitPreset)
{
    WritePreset("Tolva-Pre/Factory/A/Init", "Init", "Bass");
    PresetData record;
    ASSERT_TRUE(ReadInitPreset("Tolva-Pre/Factory/A/Init", mRoot, record));
    EXPECT_EQ(record.mId.mName, "Init");
    EXPECT_EQ(record.mValues.at("Gain"), 0.25f);

    // The presets folder may be empty: the path stands alone.
    PresetData direct;
    EXPECT_TRUE(ReadInitPreset(mRoot + "/Tolva-Pre/Factory/A/Init", "", direct));

    // Stands in for data the caller already has. All three failures below, an empty path, a
    // missing file and unreadable contents, must leave it as it was.
    PresetData untouched;
    untouched.mId.mName = "Before";
    mLog.Clear();
    EXPECT_FALSE(ReadInitPreset("", mRoot, untouched));
    // Both logged paths are empty here: an empty preset path is not joined with the presets
    // folder, which would have named the folder itself.
    EXPECT_TRUE(mLog.Contains("Load preset failed [File not found] \n[LOG] ## initPresetPath = \n[LOG] ## path = "))
        << mLog.Text();
    EXPECT_FALSE(ReadInitPreset("Tolva-Pre/Factory/A/Missing", mRoot, untouched));
    Write("Tolva-Pre/Factory/A/Garbage", "not a preset");
    mLog.Clear();
    EXPECT_FALSE(ReadInitPreset("Tolva-Pre/Factory/A/Garbage", mRoot, untouched));
    EXPECT_TRUE(mLog.Contains("Read preset failed : ")) << mLog.Text();
    EXPECT_EQ(untouched.mId.mName, "Before");
}

TEST_F(InitPresetTest, ComponentsLoadTheInitPresetFromTheirPresetsFolder)
{
    Write("Tolva-Pre/presets.featured.xml", List("1", {"Tolva-Pre/Factory/Basics/Init"}));
    WritePreset("Tolva-Pre/Factory/Basics/Init", "Init");
    // No folder is passed in. The component has to reach mRoot through the environment set by the
    // fixture.
    Testing::TestParamController component;
    ASSERT_TRUE(component.LoadFactoryInitPreset()) << mLog.Text();
    EXPECT_EQ(component.GetInitPreset().mId.mName, "Init");

    // The list still names the preset, but its file is gone. A new component is used because the
    // first one already holds the loaded preset.
    fs::remove(mRoot + "/Tolva-Pre/Factory/Basics/Init");
    Testing::TestParamController other;
    EXPECT_FALSE(other.LoadFactoryInitPreset());
    EXPECT_TRUE(other.GetInitPreset().mId.mName.empty());
}

} // namespace InitPreset_test
} // namespace
