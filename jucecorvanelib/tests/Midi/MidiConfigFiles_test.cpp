/*
 * Exercises reading and writing of MIDI configuration files through real files: a test writes XML
 * into a temporary folder, loads it with MidiConfigManager or MidiConfigFileSet, then checks
 * slots, names, selection and log lines. Saving is checked against exact bytes or by loading the
 * result into a second, fresh manager. Each test has its own folder and its own empty manager, so
 * state carries over only between the loads and saves of one test, where a later load adds to what
 * an earlier one stored. Damaged, oversized, deeply nested and fault-interrupted files check what
 * survives in memory and on disk.
 */
#include "jucecorvanelib/src/Midi/MidiConfigFileSet.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "basictools/CException.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/CraftedXml.h"
#include "tests/support/FileFaultSweep.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {
namespace MidiConfigFiles_test {

using namespace Corvane::JuceCorvaneLib;
using Corvane::WrapperLib::test::LogCapture;

namespace {

// Starts the hand-written documents and is also the first line expected from the writer, so the
// exact-document test compares against it byte for byte.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

// Reads in binary mode so that comparisons see the bytes as stored. A file that cannot be opened
// gives an empty string, the same as an empty file, so callers that must tell the two apart also
// use Exists.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary destroyed at the end of the statement, so
// the text is flushed and closed before the caller loads the path. The parent folder must exist
// already, which is why some tests call mkdir first.
void WriteFile(const std::string& inPath, const std::string& inText)
{
    std::ofstream(inPath, std::ios::binary) << inText;
}

bool Exists(const std::string& inPath)
{
    struct stat info;
    return ::stat(inPath.c_str(), &info) == 0;
}

// Turns a controller and channel pair into an index with GetIndex and returns a reference into the
// manager's own configuration, not a copy. The tests call it again after each load instead of
// holding the reference across one.
const MidiCCAssignment& Slot(const MidiConfigManager& inManager, const std::string& inConfig, int inController,
                             int inChannel)
{
    return inManager.GetConfig(inConfig).assignments[MidiAssignmentConfig::GetIndex(inController, inChannel)];
}

// GoogleTest builds a new fixture object for each test, so the folder and the manager both start
// empty.
class MidiConfigFiles : public testing::Test
{
protected:
    // Writes a file of the given body under "rootnode" and reads it into the user list.
    bool LoadUser(const std::string& inBody, const std::string& inName = "in.xml")
    {
        // With the default name each call overwrites the same in.xml, while mManager keeps its
        // list. Two calls in a row therefore test how a second file merges into the configurations
        // of the first.
        const std::string path = mTemp / inName;
        WriteFile(path, std::string(kHeader) + "<rootnode>" + inBody + "</rootnode>");
        return mManager.LoadUserMIDIConfigs(path);
    }

    // Joining a name with "/" gives the full path as text; it does not create the file or the
    // folders in between.
    testsupport::TempDir mTemp;
    MidiConfigManager mManager;
};

} // namespace

// Covers the attribute defaults, the conversion of fractions to 0..127 and the edges of the slot
// table in one file. Controller 129 and channel 15 are accepted, while controller 130 and channel
// 16 are skipped without failing the load.
TEST_F(MidiConfigFiles, ReadsConfigurationsWithTheirAttributes)
{
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="Live"/>
        <midiconfig name="Live">
          <assignment controller="20" channel="0" paramid="5" min="-0.5" max="2"/>
          <assignment controller="21" channel="1" paramid="6" min="0.5" isrelative="1" takeover="hook"/>
          <assignment controller="22" channel="2" paramid="7" isrelative="2" takeover="legacy_relative"/>
          <assignment controller="129" channel="15" paramid="8" takeover="global"/>
          <assignment controller="20" channel="0" paramid="9" takeover="scale"/>
          <assignment channel="3"/>
          <assignment controller="23" channel="3"/>
          <assignment controller="130" channel="0" paramid="1"/>
          <assignment controller="5" channel="16" paramid="1"/>
        </midiconfig>)"));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Live");
    // A later element of the same slot replaces the earlier one.
    EXPECT_EQ(Slot(mManager, "Live", 20, 0).paramId, 9);
    EXPECT_EQ(Slot(mManager, "Live", 20, 0).takeOverMode, kTakeOverScale);
    // The fraction is scaled by 127 and rounded: 0.5 * 127 = 63.5, stored as 64. This element has
    // no max attribute, so the upper end takes the full 127.
    EXPECT_EQ(Slot(mManager, "Live", 21, 1).min, 64);
    EXPECT_EQ(Slot(mManager, "Live", 21, 1).max, 127);
    EXPECT_EQ(Slot(mManager, "Live", 21, 1).isRelative, 1);
    EXPECT_EQ(Slot(mManager, "Live", 21, 1).takeOverMode, kTakeOverHook);
    // The element says isrelative="2", yet the slot holds 0: the value 1 on controller 21 switches
    // the flag on, and 2 does not.
    EXPECT_EQ(Slot(mManager, "Live", 22, 2).isRelative, 0);
    EXPECT_EQ(Slot(mManager, "Live", 22, 2).takeOverMode, kTakeOverLegacyRelative);
    EXPECT_EQ(Slot(mManager, "Live", 129, 15).paramId, 8);
    // Without a parameter: assigned with -1, read as unassigned.
    EXPECT_TRUE(Slot(mManager, "Live", 23, 3).assigned);
    EXPECT_EQ(Slot(mManager, "Live", 23, 3).paramId, -1);
    // The id starts at 0 so that the -1 checked below can only come from the call writing it.
    std::int32_t id = 0, mode = 0;
    float min = 0, max = 0;
    bool relative = false;
    mManager.GetMIDICCAssignment(23, 3, id, min, max, relative, mode, false);
    EXPECT_EQ(id, -1);
    // "Empty" was added; the name list keeps the order of storing.
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Live", "Empty"}));
}

// Four elements miss the table in different ways: a negative controller, channel 99, no controller
// attribute, and a controller too large for 32 bits. Each costs one log line and leaves the load
// successful.
TEST_F(MidiConfigFiles, OutOfTableAssignmentsAreSkippedWithALine)
{
    LogCapture log;
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="A"/><midiconfig name="A">
        <assignment controller="-1" channel="0" paramid="1"/>
        <assignment controller="0" channel="99" paramid="1"/>
        <assignment channel="0" paramid="1"/>
        <assignment controller="99999999999" channel="0" paramid="1"/>
        <assignment controller="3" channel="0" paramid="4"/>
    </midiconfig>)"));
    // Counting both the lines and the assigned slots shows that a bad index is neither wrapped nor
    // clamped into some other slot: of five elements, one lands.
    EXPECT_EQ(log.Count("Assignment skipped, no such slot"), 4u);
    int assigned = 0;
    for (const MidiCCAssignment& slot : mManager.GetConfig("A").assignments)
        assigned += slot.assigned ? 1 : 0;
    EXPECT_EQ(assigned, 1);
}

TEST_F(MidiConfigFiles, AConfigurationWhoseNameIsNotUtf8IsSkippedSoThatSavingStillWorks)
{
    // Kept, such a name would make every later save fail (the writer refuses it).
    LogCapture log;
    // The bytes 99 and 98 are UTF-8 continuation bytes with no lead byte, so the name is invalid.
    // The whole configuration goes, with its assignment, but the reader carries on and the valid
    // "A" after it is still stored and selected.
    ASSERT_TRUE(LoadUser("<defaultmidiconfig name=\"A\"/><midiconfig name=\"Sta\x99\x98\">"
                         "<assignment controller=\"3\" channel=\"0\" paramid=\"4\"/></midiconfig>"
                         "<midiconfig name=\"A\"><assignment controller=\"5\" channel=\"0\" paramid=\"6\"/>"
                         "</midiconfig>"));
    EXPECT_EQ(log.Count("its name is not UTF-8"), 1u);
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"A", "Empty"}));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "A");
    ASSERT_TRUE(mManager.SaveMIDIConfigs(mTemp / "out.xml", std::string()));
    // Reading the saved file into a separate manager shows that the output is complete by itself
    // and owes nothing to what mManager still holds.
    MidiConfigManager reloaded;
    ASSERT_TRUE(reloaded.LoadUserMIDIConfigs(mTemp / "out.xml"));
    EXPECT_EQ(Slot(reloaded, "A", 5, 0).paramId, 6);
}

// An empty default name is taken as a request for "Empty", which the load itself adds. A name that
// matches no configuration is different: the load still succeeds, but the current name becomes
// empty, replacing the earlier selection.
TEST_F(MidiConfigFiles, EmptyDefaultNameSelectsEmpty)
{
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name=""/>)"));
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Empty"}));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Empty");

    // A selection that names nothing: read succeeds, nothing is current.
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="Gone"/>)"));
    EXPECT_EQ(mManager.GetCurrentConfigName(), "");
}

// Both files go through the same load call, so it is the order that makes the first one the
// factory's. "Default" and "Empty", once stored, resist the second file; "Mine" is taken from it.
TEST_F(MidiConfigFiles, UserFileReplacesFactoryButDefaultAndEmptyStay)
{
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="Default"/>
        <midiconfig name="Default"><assignment controller="20" channel="0" paramid="1"/></midiconfig>
        <midiconfig name="Empty"/>
        <midiconfig name="Mine"><assignment controller="21" channel="0" paramid="2"/></midiconfig>)",
                         "factory.xml"));
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="Mine"/>
        <midiconfig name="Default"><assignment controller="30" channel="0" paramid="9"/></midiconfig>
        <midiconfig name="Empty"><assignment controller="30" channel="0" paramid="9"/></midiconfig>
        <midiconfig name="Mine"><assignment controller="22" channel="0" paramid="3"/></midiconfig>)",
                         "user.xml"));
    // A replaced configuration keeps its position in the list, so "Mine" stays third after the
    // second load.
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{"Default", "Empty", "Mine"}));
    EXPECT_EQ(Slot(mManager, "Default", 20, 0).paramId, 1);
    EXPECT_FALSE(Slot(mManager, "Default", 30, 0).assigned);
    EXPECT_FALSE(Slot(mManager, "Empty", 30, 0).assigned);
    // Replacement is whole, not slot by slot: controller 21 came from the first file and is gone
    // once the second file's "Mine", which sets only controller 22, takes its place.
    EXPECT_FALSE(Slot(mManager, "Mine", 21, 0).assigned);
    EXPECT_EQ(Slot(mManager, "Mine", 22, 0).paramId, 3);
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Mine");
}

// Each body follows a valid configuration "A" in the same file, so a case shows both the reported
// error and what the reader had already stored when it stopped.
TEST_F(MidiConfigFiles, ReaderFailuresGiveTheirTextsAndKeepEarlierConfigurations)
{
    struct
    {
        // An empty mText marks a case where only the failed result and the remaining state are
        // checked, not the log. The last case, a configuration without a name, uses it.
        const char* mBody;
        const char* mText;
        // Problems with an assignment's content are logged under "midi", a missing required node
        // or attribute under "description". Take-over names are case-sensitive: "Hook" fails here
        // although "hook" loads in the first test.
        const char* mCategory;
    } const cases[] = {
        {R"(<midiconfig name="B"><assignment controller="1" channel="0" paramid="1" param="X"/></midiconfig>)",
         "[ LoadMIDIConfigs ]  Can't have both 'param' and 'paramid' attributes.", "midi"},
        {R"(<midiconfig name="B"><assignment controller="1" channel="0" param="X"/></midiconfig>)",
         "[ LoadMIDIConfigs ] Can't use a param name in that context. Please use paramid instead.", "midi"},
        {R"(<midiconfig name="B"><assignment controller="1" channel="0" paramid="1" takeover="Hook"/></midiconfig>)",
         "[ LoadMIDIConfigs ]  Unknown takeover mode : Hook", "midi"},
        {R"(<midiconfig name="B"/>)", "Node (defaultmidiconfig) required not defined", "description"},
        {R"(<midiconfig name="B"/><defaultmidiconfig/>)",
         "Attribute (name) required not defined", "description"},
        {R"(<midiconfig><assignment controller="1" channel="0" paramid="1"/></midiconfig>)", "", ""},
    };
    for (const auto& c : cases)
    {
        LogCapture log;
        // A new manager for each case is needed because a failed read keeps "A"; with a shared
        // one, a later case would find the "A" of an earlier case.
        MidiConfigManager manager;
        const std::string path = mTemp / "bad.xml";
        WriteFile(path, std::string(kHeader) + "<rootnode><midiconfig name=\"A\"/>" + c.mBody + "</rootnode>");
        EXPECT_FALSE(manager.LoadUserMIDIConfigs(path)) << c.mBody;
        if (*c.mText)
        {
            const std::vector<std::string> lines = log.LinesContaining(c.mText);
            // This has to be an ASSERT, since the checks after it index lines[0].
            ASSERT_EQ(lines.size(), 1u) << c.mBody << "\n" << log.Text();
            const std::string category = " | " + std::string(c.mCategory);
            EXPECT_NE(lines[0].find(category), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("| error  | IMidiAssignmentManager:"), std::string::npos) << lines[0];
        }
        // What came before the failure stays; no "Empty", no selection.
        EXPECT_TRUE(manager.ConfigExists("A"));
        EXPECT_FALSE(manager.ConfigExists("Empty"));
        EXPECT_EQ(manager.GetCurrentConfigName(), "");
    }
}

// One manager goes through all the failures, so the final count of 0 covers every file here,
// including the broken one whose "A" comes before the error.
TEST_F(MidiConfigFiles, MissingOrBrokenFiles)
{
    LogCapture log;
    EXPECT_FALSE(mManager.LoadUserMIDIConfigs(mTemp / "absent.xml"));
    EXPECT_TRUE(log.Contains(" Error on opening XML file : filename_plug_prefmidi = " + (mTemp / "absent.xml")));
    WriteFile(mTemp / "empty.xml", "");
    EXPECT_FALSE(mManager.LoadUserMIDIConfigs(mTemp / "empty.xml"));
    WriteFile(mTemp / "other.xml", "<other/>");
    EXPECT_FALSE(mManager.LoadUserMIDIConfigs(mTemp / "other.xml"));
    // An absent file, an empty one and one with another root element share the same message, hence
    // 3. A file with the right root but bad nesting gets the parse message instead.
    EXPECT_EQ(log.Count("Error on opening XML file"), 3u);

    WriteFile(mTemp / "broken.xml", "<rootnode><midiconfig name=\"A\"></rootnode>");
    EXPECT_FALSE(mManager.LoadUserMIDIConfigs(mTemp / "broken.xml"));
    EXPECT_TRUE(log.Contains("[XML] Error on parse midi config file " + (mTemp / "broken.xml") + " : "));

    // Files beyond the limit are not read at all.
    {
        // The inner scope closes the stream, so the whole file is on disk before the load. The
        // padding alone fills the limit of 8388608 bytes, and the two root tags add 10 + 11 = 21
        // bytes, which puts the file just over.
        std::ofstream big(mTemp / "big.xml", std::ios::binary);
        big << "<rootnode>" << std::string(MidiConfigManager::kMaxFileBytes, ' ') << "</rootnode>";
    }
    EXPECT_FALSE(mManager.LoadUserMIDIConfigs(mTemp / "big.xml"));
    EXPECT_TRUE(log.Contains("[XML] " + (mTemp / "big.xml") + " refused: larger than 8388608 bytes"));
    EXPECT_EQ(mManager.GetNbConfigs(), 0u);
}

// Controller files go to a list apart from the user's and may name a parameter with "param", which
// a user file may not. The caller's function turns the name into an id, and 0xFFFFFFFF means that
// the name is unknown.
TEST_F(MidiConfigFiles, ControllerFilesUseNamesAndRaiseOnFailure)
{
    const std::string path = mTemp / "controllers.prefmidi.xml";
    WriteFile(path, std::string(kHeader) + R"(<rootnode><defaultmidiconfig name="Pad"/>
        <midiconfig name="Pad"><assignment controller="1" channel="0" param="Gain"/></midiconfig></rootnode>)");
    auto nameToId = [](const std::string& inName) { return inName == "Gain" ? 12u : 0xFFFFFFFFu; };
    ASSERT_TRUE(mManager.LoadControllerMIDIConfigs(path, nameToId));
    EXPECT_EQ(mManager.GetCurrentControllerConfigName(), "Pad");
    // Controller 1 on channel 0 is index 1 of the table, so the slot can be read here without
    // GetIndex.
    EXPECT_EQ(mManager.GetCurrentControllerConfig().assignments[1].paramId, 12);
    // The user list had no "Empty": the controller list receives it.
    EXPECT_TRUE(mManager.ControllerConfigExists("Empty"));
    EXPECT_FALSE(mManager.ConfigExists("Empty"));

    LogCapture log;
    // The same file loaded with a function that knows no name must throw. This differs from the
    // user list, where a failed load returns false.
    auto none = [](const std::string&) { return 0xFFFFFFFFu; };
    try
    {
        mManager.LoadControllerMIDIConfigs(path, none);
        FAIL() << "no exception";
    }
    catch (const Corvane::CException& e)
    {
        // Searching with rfind from position 0 makes this a test that the message starts with the
        // text, path included; the next check accepts its text at whatever position.
        EXPECT_EQ(std::string(e.what()).rfind("Failed to load controller MIDI Config on file " + path, 0), 0u);
        EXPECT_NE(std::string(e.what()).find("IMidiAssignmentManager::Line "), std::string::npos);
    }
    EXPECT_TRUE(log.Contains("Can't load param name Gain"));
}

// The name is 126 + 3 + 70 = 199 bytes. A cut inside the three-byte character would leave invalid
// UTF-8, which the reader skips as a name, so the cut moves back to the character's start.
TEST_F(MidiConfigFiles, LongNamesAreCutAtACharacterBoundary)
{
    // 126 ASCII bytes then a 3-byte character: the cut keeps 126 bytes.
    const std::string longName = std::string(126, 'n') + "\xE2\x82\xAC" + std::string(70, 'x');
    const std::string body = "<defaultmidiconfig name=\"" + longName + "\"/><midiconfig name=\"" + longName + "\"/>";
    ASSERT_TRUE(LoadUser(body));
    ASSERT_TRUE(LoadUser(body));
    // Looked up by its cut: the second read replaces the first, and the selection is the cut.
    const std::string stored = std::string(126, 'n');
    EXPECT_EQ(mManager.GetConfigNames(), (std::vector<std::string>{stored, "Empty"}));
    EXPECT_EQ(mManager.GetCurrentConfigName(), stored);
    // Comparing addresses proves that the long name reaches the very object that is selected, not
    // merely an equal one.
    EXPECT_EQ(&mManager.GetCurrentConfig(), &mManager.GetConfig(longName));
    // And the writer takes it; what it wrote reads back the same.
    EXPECT_TRUE(mManager.SaveMIDIConfigs(mTemp / "out.xml", ""));
    MidiConfigManager back;
    ASSERT_TRUE(back.LoadUserMIDIConfigs(mTemp / "out.xml"));
    EXPECT_EQ(back.GetConfigNames(), mManager.GetConfigNames());
    EXPECT_EQ(back.GetCurrentConfigName(), stored);

    EXPECT_EQ(CutAtCharacterBoundary(std::string(127, 'a') + "b", 127), std::string(127, 'a'));
    // The limit counts bytes, not characters. At 2 the cut would split the two-byte character, so
    // only "a" stays; at 3 the character fits whole.
    EXPECT_EQ(CutAtCharacterBoundary("a\xC3\xA9", 2), "a");
    EXPECT_EQ(CutAtCharacterBoundary("a\xC3\xA9", 3), "a\xC3\xA9");
}

// Fixes the written format: tab indentation, six decimals, and slots in table order, so controller
// 21 on channel 0 comes before controller 2 on channel 1. The take-over mode is not written, even
// for the slot that holds one.
TEST_F(MidiConfigFiles, WritesTheExactDocument)
{
    MidiAssignmentConfig config;
    config.SetName("Stage");
    config.assignments[MidiAssignmentConfig::GetIndex(21, 0)] = MidiCCAssignment{true, 5, 1, 64, 127, kTakeOverHook};
    config.assignments[MidiAssignmentConfig::GetIndex(2, 1)] = MidiCCAssignment{true, 6, 0, 0, 10, kTakeOverNone};
    // Neither this slot nor the next may appear in the output: this one is assigned but has no
    // parameter, the next has a parameter but is not assigned.
    config.assignments[MidiAssignmentConfig::GetIndex(3, 1)] = MidiCCAssignment{true, -1, 0, 0, 127, 0};
    config.assignments[MidiAssignmentConfig::GetIndex(4, 1)] = MidiCCAssignment{false, 8, 0, 0, 127, 0};
    mManager.SaveConfig("Stage", config);
    MidiAssignmentConfig other;
    other.SetName("Other");
    mManager.SaveConfig("Other", other);
    mManager.SetCurrentConfig("Other");

    const std::string path = mTemp / "out.xml";
    ASSERT_TRUE(mManager.SaveMIDIConfigs(path, ""));
    // Bounds are written as a fraction of 127: 64 / 127 = 0.503937 and 10 / 127 = 0.078740.
    // "Empty" does not appear because it is added by loading, not by saving, and a configuration
    // with nothing to write becomes a self-closed element.
    EXPECT_EQ(ReadFile(path), std::string(kHeader) +
                                  "<rootnode>\n"
                                  "\t<defaultmidiconfig name=\"Other\"/>\n"
                                  "\t<midiconfig name=\"Stage\">\n"
                                  "\t\t<assignment controller=\"21\" channel=\"0\" paramid=\"5\" min=\"0.503937\" "
                                  "max=\"1.000000\" isrelative=\"1\"/>\n"
                                  "\t\t<assignment controller=\"2\" channel=\"1\" paramid=\"6\" min=\"0.000000\" "
                                  "max=\"0.078740\" isrelative=\"0\"/>\n"
                                  "\t</midiconfig>\n"
                                  "\t<midiconfig name=\"Other\"/>\n"
                                  "</rootnode>\n");

    // A filter writes only that configuration; one naming nothing writes the selection only.
    ASSERT_TRUE(mManager.SaveMIDIConfigs(path, "Other"));
    EXPECT_EQ(ReadFile(path), std::string(kHeader) + "<rootnode>\n\t<defaultmidiconfig name=\"Other\"/>\n"
                                                     "\t<midiconfig name=\"Other\"/>\n</rootnode>\n");
    ASSERT_TRUE(mManager.SaveMIDIConfigs(path, "Nobody"));
    EXPECT_EQ(ReadFile(path),
              std::string(kHeader) + "<rootnode>\n\t<defaultmidiconfig name=\"Other\"/>\n</rootnode>\n");

    LogCapture log;
    // SaveMIDIConfigs does not create missing folders; it logs the failure and returns false.
    // SaveUserFile, tested further down, does create them.
    EXPECT_FALSE(mManager.SaveMIDIConfigs(mTemp / "no/such/folder/x.xml", ""));
    EXPECT_TRUE(log.Contains(" [ SaveMIDIConfigs ]  Failed to save midi config pref on file "));
}

TEST_F(MidiConfigFiles, RoundTripKeepsEverythingButTheTakeOverMode)
{
    // The fixed seed makes the sequence repeatable. Several draws may hit the same slot, in which
    // case the last one stands in config, the copy compared below.
    std::mt19937 random(19);
    MidiAssignmentConfig config;
    config.SetName("R");
    for (int i = 0; i < 300; ++i)
    {
        MidiCCAssignment& slot = config.assignments[random() % MidiAssignmentConfig::kNbAssignableControllers];
        // Values in a braced list are evaluated from left to right, so the random draws reach the
        // fields in a defined order.
        slot = MidiCCAssignment{true, static_cast<std::int32_t>(random() % 70000), static_cast<std::int32_t>(random() % 2),
                                static_cast<std::uint8_t>(random() % 128), static_cast<std::uint8_t>(random() % 128),
                                kTakeOverHook};
    }
    mManager.SaveConfig("R", config);
    mManager.SetCurrentConfig("R");
    const std::string path = mTemp / "round.xml";
    ASSERT_TRUE(mManager.SaveMIDIConfigs(path, ""));

    MidiConfigManager back;
    ASSERT_TRUE(back.LoadUserMIDIConfigs(path));
    EXPECT_EQ(back.GetCurrentConfigName(), "R");
    // Walking the whole table also catches slots that appear from nowhere. Six decimals are
    // precise enough for the bounds: an error of at most 0.0000005 times 127 is about 0.00006, far
    // below the half step that would change the rounding.
    for (int i = 0; i < MidiAssignmentConfig::kNbAssignableControllers; ++i)
    {
        const MidiCCAssignment& a = config.assignments[i];
        const MidiCCAssignment& b = back.GetCurrentConfig().assignments[i];
        ASSERT_EQ(a.assigned, b.assigned) << i;
        if (!a.assigned)
            continue;
        EXPECT_EQ(a.paramId, b.paramId) << i;
        EXPECT_EQ(a.isRelative, b.isRelative) << i;
        EXPECT_EQ(a.min, b.min) << i;
        EXPECT_EQ(a.max, b.max) << i;
        // The slots were saved with kTakeOverHook, but the file has no take-over attribute, so the
        // reader falls back to kTakeOverNone.
        EXPECT_EQ(b.takeOverMode, kTakeOverNone) << i;
    }
}

// A host that set a decimal-comma locale for the process reads the fractions of a file written in
// the "C" locale, and writes the same bytes.
TEST_F(MidiConfigFiles, ADecimalCommaLocaleReadsAndWritesTheSameFile)
{
    MidiAssignmentConfig config;
    config.SetName("Stage");
    config.assignments[MidiAssignmentConfig::GetIndex(21, 0)] = MidiCCAssignment{true, 5, 0, 64, 100, kTakeOverNone};
    mManager.SaveConfig("Stage", config);
    mManager.SetCurrentConfig("Stage");
    const std::string inC = mTemp / "c.xml";
    ASSERT_TRUE(mManager.SaveMIDIConfigs(inC, ""));
    // Confirms the decimal points before the locale changes; otherwise two files with the same
    // wrong separator would still compare equal.
    ASSERT_NE(ReadFile(inC).find("min=\"0.503937\" max=\"0.787402\""), std::string::npos) << ReadFile(inC);

    TOLVA_IN_COMMA_LOCALE(comma);
    const std::string inComma = mTemp / "comma.xml";
    ASSERT_TRUE(mManager.SaveMIDIConfigs(inComma, ""));
    EXPECT_EQ(ReadFile(inComma), ReadFile(inC));
    MidiConfigManager back;
    ASSERT_TRUE(back.LoadUserMIDIConfigs(inC));
    // A parser that followed the locale would stop at the point in "0.503937" and read 0, which
    // would give a minimum of 0 instead of 64.
    EXPECT_EQ(Slot(back, "Stage", 21, 0).min, 64);
    EXPECT_EQ(Slot(back, "Stage", 21, 0).max, 100);
}

// Damaged copies of a valid file: every read ends (true or false) without a fault the sanitizers
// would see, and a failed read leaves a usable manager.
TEST_F(MidiConfigFiles, MutatedFilesNeverCrashTheReader)
{
    const std::string valid = std::string(kHeader) + R"(<rootnode><defaultmidiconfig name="A"/>
        <midiconfig name="A"><assignment controller="20" channel="0" paramid="5" min="0.2" max="0.8"
        isrelative="1" takeover="scale"/><assignment controller="129" channel="15" paramid="6"/></midiconfig>
        <midiconfig name="B"/></rootnode>)";
    const std::string path = mTemp / "mutated.xml";
    std::mt19937 random(1919);
    // The alphabet mixes XML syntax, digits, parts of multi-byte characters and a zero byte.
    // Because of that zero byte its length is taken with sizeof, less the terminator; strlen would
    // stop early and leave out the newline.
    const char alphabet[] = "<>/=\"' &;#x0123456789amn\xC3\xE2\x80\x00\n";
    for (int round = 0; round < 400; ++round)
    {
        // Every round starts from the valid text and applies one to six edits, so the damage does
        // not build up and many files still get past the first tags into the reader.
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits; ++e)
        {
            const std::size_t at = random() % text.size();
            switch (random() % 3)
            {
            case 0: text[at] = alphabet[random() % (sizeof(alphabet) - 1)]; break;
            case 1: text.erase(at, 1 + random() % 8); break;
            default: text.insert(at, 1, alphabet[random() % (sizeof(alphabet) - 1)]); break;
            }
            // The next edit takes a position modulo the size, which would divide by zero on an
            // empty text.
            if (text.empty())
                text = "<";
        }
        WriteFile(path, text);
        MidiConfigManager manager;
        // The result is ignored on purpose, since some mutations leave a readable file. What
        // counts is the state of the manager afterwards.
        manager.LoadUserMIDIConfigs(path);
        for (const std::string& name : manager.GetConfigNames())
            ASSERT_LE(name.size(), MidiAssignmentConfig::kMaxNameBytes);
        // What survived the read is usable: its configurations are saved and read back, with the
        // "Empty" one that every read adds.
        const std::string out = mTemp / "mutated-out.xml";
        ASSERT_TRUE(manager.SaveMIDIConfigs(out, "")) << text;
        MidiConfigManager back;
        ASSERT_TRUE(back.LoadUserMIDIConfigs(out)) << text;
        const std::vector<std::string> saved = manager.GetConfigNames();
        // Sets are compared because the position of "Empty" can differ. After a failed read the
        // manager may lack it, while the reload adds it, so it is inserted into the expected names
        // by hand.
        std::set<std::string> expected(saved.begin(), saved.end());
        expected.insert("Empty");
        const std::vector<std::string> names = back.GetConfigNames();
        EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected) << text;
    }
}

// Follows one start and save per stage: LoadUserFiles reads the factory file, then the user's, and
// its mUserFileFailed must be handed on to SaveUserFile, which uses it to decide whether the old
// file is moved aside.
TEST_F(MidiConfigFiles, UserFileSetReadsBothAndKeepsABadFileAside)
{
    const std::string factory = mTemp / "Resources/plugin.prefmidi.xml";
    const std::string user = mTemp / "config/Corvane/Tolva-Pre/plugin.prefmidi.xml";
    ::mkdir((mTemp / "Resources").c_str(), 0755);
    WriteFile(factory, std::string(kHeader) + R"(<rootnode><defaultmidiconfig name="Default"/>
        <midiconfig name="Default"><assignment controller="20" channel="0" paramid="3"/></midiconfig></rootnode>)");

    // No user file yet: the factory's only; the save makes the user's folder.
    MidiConfigFileSet::SLoadResult loaded = MidiConfigFileSet::LoadUserFiles(mManager, factory, user);
    EXPECT_TRUE(loaded.mFactoryRead);
    EXPECT_FALSE(loaded.mUserRead);
    // A user file that does not exist yet is not a failure; otherwise the first save would try to
    // move aside a file that is not there.
    EXPECT_FALSE(loaded.mUserFileFailed);
    EXPECT_EQ(mManager.GetCurrentConfigName(), "Default");
    ASSERT_TRUE(MidiConfigFileSet::SaveUserFile(mManager, user, loaded.mUserFileFailed));
    EXPECT_TRUE(Exists(user));

    // A corrupt user file, and a crafted one nested 100,000 deep: the start runs on the factory's
    // configurations, and the save moves the file aside before writing.
    const std::pair<const char*, std::string> badFiles[] = {
        {"corrupt", "<rootnode><midiconfig name=\"Mine\"></rootnode>"},
        {"deep", std::string(kHeader) + "<rootnode><defaultmidiconfig name=\"\"/>" +
                     testsupport::SlashInTextBomb(100000) + "</rootnode>"},
    };
    for (const auto& [label, bad] : badFiles)
    {
        SCOPED_TRACE(label);
        WriteFile(user, bad);
        MidiConfigManager second;
        loaded = MidiConfigFileSet::LoadUserFiles(second, factory, user);
        EXPECT_TRUE(loaded.mFactoryRead);
        EXPECT_TRUE(loaded.mUserFileFailed);
        EXPECT_EQ(second.GetCurrentConfigName(), "Default");
        ASSERT_TRUE(MidiConfigFileSet::SaveUserFile(second, user, loaded.mUserFileFailed));
        // Both rounds use the same ".bad" path, so the second also shows that a newer bad file
        // replaces the one put aside earlier.
        EXPECT_EQ(ReadFile(user + ".bad"), bad);
        MidiConfigManager third;
        EXPECT_TRUE(third.LoadUserMIDIConfigs(user));
        EXPECT_TRUE(third.ConfigExists("Default"));
    }
}

// The write-back through every point, for each kind of fault, over a user file that could not be
// read (it goes aside first, then the file is written): the next start finds the unreadable file
// in its place or aside, never lost, and the configurations saved before or the new ones, whole;
// a failed write-back answers false and no temporary is left.
TEST_F(MidiConfigFiles, AWriteBackFaultedAtAnyPointLosesNothing)
{
    using Corvane::FileFaults::EKind;
    const std::string user = mTemp / "config/plugin.prefmidi.xml";
    const std::string aside = user + MidiConfigFileSet::kBadSuffix;
    const std::string unreadable = "<rootnode><midiconfig name=\"Mine\"></rootnode>";
    // Fills the manager from in.xml, which lies outside the config folder, so it plays no part in
    // the count of temporaries there.
    ASSERT_TRUE(LoadUser(R"(<defaultmidiconfig name="Saved"/>
        <midiconfig name="Saved"><assignment controller="20" channel="0" paramid="3"/></midiconfig>)"));
    for (const EKind kind : {EKind::kFailWrite, EKind::kFailRename, EKind::kEnd})
    {
        testsupport::SweepFaultPoints(
            kind, {[&] {
                       ::mkdir((mTemp / "config").c_str(), 0755);
                       // Each run has to start from the same state: the unreadable file in place
                       // and nothing aside. A leftover from the previous run could otherwise pass
                       // for a file kept by this one.
                       WriteFile(user, unreadable);
                       ::unlink(aside.c_str());
                   },
                   [&] { return MidiConfigFileSet::SaveUserFile(mManager, user, true); },
                   [&](const testsupport::SFaultRun& inRun) {
                       // A run may end without an answer from the save, so the result is tested
                       // before it is read. When there is one, it must be false exactly when a
                       // fault was injected.
                       if (inRun.mSaved)
                       {
                           EXPECT_EQ(*inRun.mSaved, !inRun.mFaulted) << "a failed write-back is reported";
                       }
                       MidiConfigManager next;
                       const MidiConfigFileSet::SLoadResult loaded =
                           MidiConfigFileSet::LoadUserFiles(next, mTemp / "none", user);
                       const bool keptInPlace = ReadFile(user) == unreadable;
                       const bool keptAside = Exists(aside) && ReadFile(aside) == unreadable;
                       EXPECT_TRUE(keptInPlace || keptAside) << "the unreadable file is lost";
                       EXPECT_EQ(loaded.mUserRead, next.ConfigExists("Saved"));
                       // If the user file was not read, it must be the old unreadable one or be
                       // absent. A partly written new file would fail here.
                       EXPECT_TRUE(loaded.mUserRead || keptInPlace || !Exists(user)) << ReadFile(user);
                       std::size_t temporaries = 0;
                       for (const auto& entry : std::filesystem::directory_iterator(mTemp / "config"))
                           temporaries += entry.path().filename().string().find(".tmp-") != std::string::npos;
                       EXPECT_EQ(temporaries, 0u);
                       // Names the state found on disk for the sweep: what is at the user path,
                       // and whether the unreadable file lies aside.
                       const std::string found = loaded.mUserRead ? "new file whole"
                                                 : keptInPlace     ? "unreadable file in place"
                                                                   : "no file";
                       return found + (keptAside ? ", unreadable one aside" : "");
                   },
                   mTemp / "config"});
    }
}

// The crafted files of the reports: each refused before the parser descends, nothing stored.
TEST_F(MidiConfigFiles, DeepFilesAreRefusedWhateverTheirTextHolds)
{
    // The head already has the required default node, so a missing node cannot be the reason for
    // the refusal.
    const std::string head = std::string(kHeader) + "<rootnode><defaultmidiconfig name=\"\"/>";
    const std::pair<const char*, std::string> files[] = {
        {"slash in text", head + testsupport::SlashInTextBomb(100000) + "</rootnode>"},
        {"plain nesting", head + testsupport::NestedElements(100000) + "</rootnode>"},
        {"nesting in a configuration",
         head + "<midiconfig name=\"A\">" + testsupport::NestedElements(50000) + "</midiconfig></rootnode>"},
    };
    for (const auto& [label, text] : files)
    {
        LogCapture log;
        MidiConfigManager manager;
        WriteFile(mTemp / "deep.xml", text);
        EXPECT_FALSE(manager.LoadUserMIDIConfigs(mTemp / "deep.xml")) << label;
        EXPECT_EQ(log.Count("[XML] " + (mTemp / "deep.xml") + " refused: nested deeper than 256 levels"), 1u)
            << label;
        // The third file opens configuration "A" before the deep part, yet nothing is stored. The
        // depth is judged ahead of the reading, unlike the reader failures above, which keep what
        // came before them.
        EXPECT_EQ(manager.GetNbConfigs(), 0u) << label;
    }
}

TEST_F(MidiConfigFiles, MarkupInACommentIsNotNesting)
{
    std::string comment = "<!--";
    for (int i = 0; i < 70; ++i)
        comment += " <cc" + std::to_string(i) + ">";
    const std::string path = mTemp / "commented.xml";
    WriteFile(path, std::string(kHeader) + comment + " -->\n<rootnode><defaultmidiconfig name=\"A\"/>" +
                        "<midiconfig name=\"A\"><assignment controller=\"20\" channel=\"0\" paramid=\"1\"/>" +
                        "</midiconfig></rootnode>");
    ASSERT_TRUE(mManager.LoadUserMIDIConfigs(path));
    EXPECT_EQ(Slot(mManager, "A", 20, 0).paramId, 1);
}

// n empty configurations named c0 .. c(n-1), after inFirst.
std::string CountFlood(std::size_t inCount, std::size_t inFirst = 0)
{
    // The selection is c0 even when inFirst is higher, so such a file selects a configuration that
    // has to be in the list from an earlier load.
    std::string body = "<defaultmidiconfig name=\"c0\"/>";
    for (std::size_t i = inFirst; i < inFirst + inCount; ++i)
        body += "<midiconfig name=\"c" + std::to_string(i) + "\"/>";
    return body;
}

// LoadUserMIDIConfigs refuses the file outright when the resulting list would pass 1000 names, and
// leaves the list as it was.
TEST_F(MidiConfigFiles, AnImportOverTheCountBoundIsRefusedWhole)
{
    LogCapture log;
    EXPECT_FALSE(LoadUser(CountFlood(40000)));
    EXPECT_EQ(log.Count(" MIDI config file not read, it would make more than 1000 configurations: " +
                        (mTemp / "in.xml")),
              1u);
    EXPECT_EQ(mManager.GetNbConfigs(), 0u);

    // The bound is on the list: names already there do not count again, nor does "Empty".
    ASSERT_TRUE(LoadUser(CountFlood(600)));
    ASSERT_TRUE(LoadUser(CountFlood(600)));
    EXPECT_EQ(mManager.GetNbConfigs(), 601u) << "600 and Empty";
    // 600 stored names plus the new c600 to c1199 would make 1200, so nothing is added. The next
    // load brings c600 to c999, which makes exactly 1000 and is accepted; with "Empty" the list
    // then counts 1001.
    EXPECT_FALSE(LoadUser(CountFlood(600, 600)));
    EXPECT_EQ(mManager.GetNbConfigs(), 601u);
    EXPECT_TRUE(LoadUser(CountFlood(400, 600)));
    EXPECT_EQ(mManager.GetNbConfigs(), 1001u);
    // One new name, c1000, is enough to pass the bound on a full list.
    EXPECT_FALSE(LoadUser(CountFlood(1, 1000)));

    // A full list saved imports again.
    ASSERT_TRUE(mManager.SaveMIDIConfigs(mTemp / "full.xml", std::string()));
    MidiConfigManager other;
    EXPECT_TRUE(other.LoadUserMIDIConfigs(mTemp / "full.xml"));
    EXPECT_EQ(other.GetNbConfigs(), 1001u);
}

// LoadUserFiles treats the same excess differently from an import: it keeps what fits, logs once
// and reports the file as read, so an overlong user file does not cost the user every
// configuration.
TEST_F(MidiConfigFiles, AKeptFileOverTheCountBoundIsReadUpToIt)
{
    const std::string user = mTemp / "user.xml";
    WriteFile(user, std::string(kHeader) + "<rootnode>" + CountFlood(40000) + "</rootnode>");
    LogCapture log;
    const MidiConfigFileSet::SLoadResult loaded = MidiConfigFileSet::LoadUserFiles(mManager, mTemp / "none", user);
    EXPECT_TRUE(loaded.mUserRead);
    EXPECT_EQ(log.Count(" MIDI config file holds more than 1000 configurations, the rest is not read: " + user), 1u);
    // The first thousand, then "Empty": the work follows the bound, not the file.
    ASSERT_EQ(mManager.GetNbConfigs(), 1001u);
    // Index 999 is the thousandth name counted from c0, which shows that the first ones in file
    // order are kept and that "Empty" comes after them.
    EXPECT_EQ(mManager.GetConfigNames()[999], "c999");
    EXPECT_EQ(mManager.GetCurrentConfigName(), "c0");
}

} // namespace MidiConfigFiles_test
} // namespace
