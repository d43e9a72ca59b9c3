/*
 * Drives Preferences against real files and checks the exact text Save writes, which records Load
 * takes, skips or refuses, and what stays on disk when a save fails. The fixture gives its tests a
 * new folder and a store already pointed at a file path in it. Records come in three kinds, float
 * params, GUI values and data blobs, and many tests write XML by hand to reach input that Save
 * would not produce. Where a message matters, a LogCapture is created before the call that should
 * log it. The location test at the end works on the process-wide Resources instance and on
 * environment variables instead of the fixture.
 */
#include "wrapperlib/src/Params/Preferences.h"

#include "basictools/FileFaults.h"
#include "basictools/Resources.h"

#include "wrapperlib/tests/LogCapture.h"

#include "tests/support/FileFaultSweep.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <ostream>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
namespace Preferences_test {

using Corvane::WrapperLib::Preferences;
using Corvane::WrapperLib::test::LogCapture;

namespace {

// Binary mode keeps line ends as they are, so callers can compare whole documents byte for byte. A
// file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The stream is a temporary, flushed and closed at the end of the statement, so a Load on the next
// line sees the whole text. Former contents are truncated.
void WriteFile(const std::string& inPath, const std::string& inText)
{
    std::ofstream(inPath, std::ios::binary) << inText;
}

bool IsSymlink(const std::string& inPath)
{
    // lstat looks at the link itself; stat would follow it and report the type of the target. A
    // path that does not exist answers false.
    struct stat info;
    return ::lstat(inPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Base of the parameterised fixtures too, so each table row also starts with an empty store and
// its own folder.
class PreferencesFile : public testing::Test
{
protected:
    void SetUp() override
    {
        mPath = mFolder + "/plugin.pref.xml";
        mPrefs.SetFilePath(mPath);
    }

    // Takes the store as an argument so that it also serves a second, reloaded one. A missing
    // record is a non-fatal failure and an empty result, because the fatal ASSERT macros cannot be
    // used in a function that returns a value.
    std::vector<uint8_t> DataOf(const Preferences& inPrefs, const std::string& inName)
    {
        for (const auto& record : inPrefs.GetParamData())
            if (record.mName == inName)
                return record.mData;
        ADD_FAILURE() << "no data record " << inName;
        return {};
    }

    testsupport::TempDir mTemp;
    // Bound to mTemp while the fixture is constructed, so mTemp has to stay declared before it.
    const std::string& mFolder = mTemp.Path();
    std::string mPath;
    Preferences mPrefs;
};

// The declaration Save puts before the root element; the hand-written input files reuse it.
const char kHeader[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

} // namespace

TEST_F(PreferencesFile, WritesTheExactDocument)
{
    // The bytes 00 01 FE encode to "AAH+" and the lone FF to "/w==", so the expected text shows
    // both special characters of the standard alphabet as well as padding.
    const uint8_t blob[] = {0x00, 0x01, 0xFE, 0xFF};
    mPrefs.SetValue("Volume", 0.5f);
    mPrefs.SetValue("Neg", -1.0f);
    // Zoom is set before Alpha on purpose: the file lists Alpha first, while the params keep the
    // order in which they were set.
    mPrefs.SetValueDirect("Zoom", 2.0f);
    mPrefs.SetValueDirect("Alpha", 0.25f);
    mPrefs.SetData("Blob", blob, sizeof(blob));
    mPrefs.SetData("Text", "Hello", 5);
    // A null pointer with length zero is a valid value: the record is written with an empty
    // attribute, not left out.
    mPrefs.SetData("Empty", nullptr, 0);
    // Set after the data records but written with the other floats, which shows that the output is
    // grouped by kind. Six decimals turn 0.0000001 into 0.000000.
    mPrefs.SetValue("Tiny", 0.0000001f);

    ASSERT_TRUE(mPrefs.Save());

    // Floats in "%f" form, GUI values in name order, data in standard Base64 with padding.
    EXPECT_EQ(ReadFile(mPath), std::string(kHeader) + "<rootnode>\n"
                                                      "\t<param name=\"Volume\" value=\"0.500000\"/>\n"
                                                      "\t<param name=\"Neg\" value=\"-1.000000\"/>\n"
                                                      "\t<param name=\"Tiny\" value=\"0.000000\"/>\n"
                                                      "\t<gui name=\"Alpha\" value=\"0.250000\"/>\n"
                                                      "\t<gui name=\"Zoom\" value=\"2.000000\"/>\n"
                                                      "\t<param name=\"Blob\" data=\"AAH+/w==\"/>\n"
                                                      "\t<param name=\"Text\" data=\"SGVsbG8=\"/>\n"
                                                      "\t<param name=\"Empty\" data=\"\"/>\n"
                                                      "</rootnode>\n");
}

// A save through every point, for each kind of fault: the next start's load finds the values
// saved before or the new ones, never a mix, and no temporary; a failed save answers false.
TEST_F(PreferencesFile, ASaveFaultedAtAnyPointKeepsTheFormerValuesOrSavesTheNewOnes)
{
    using Corvane::FileFaults::EKind;
    // The former file has Volume 0.25 and no Zoom, the edited one Volume 0.75 and a Zoom. Whether
    // Zoom is found therefore tells which of the two is on disk.
    mPrefs.SetValue("Volume", 0.25f);
    ASSERT_TRUE(mPrefs.Save());
    const std::string before = ReadFile(mPath);
    for (const EKind kind : {EKind::kFailWrite, EKind::kFailRename, EKind::kEnd})
    {
        // The first callback puts the former file back, the second performs the save under test,
        // and the third judges what is left on disk.
        testsupport::SweepFaultPoints(
            kind, {[&] { WriteFile(mPath, before); },
                   [&] {
                       // A store made inside the callback, so no value or state is carried over
                       // from one fault point to the next.
                       Preferences edited;
                       edited.SetFilePath(mPath);
                       edited.SetValue("Volume", 0.75f);
                       edited.SetValueDirect("Zoom", 1.5f);
                       return edited.Save();
                   },
                   [&](const testsupport::SFaultRun& inRun) {
                       // The result can be absent, so the answer of Save is compared only in runs
                       // that have one.
                       if (inRun.mSaved)
                       {
                           EXPECT_EQ(*inRun.mSaved, !inRun.mFaulted) << "a failed save is reported";
                       }
                       Preferences next;
                       next.SetFilePath(mPath);
                       EXPECT_TRUE(next.Load());
                       float zoom = 0.0f;
                       const bool saved = next.GetValue("Zoom", zoom);
                       // A run with a fault must leave the former file, and a run without one must
                       // leave the new file.
                       EXPECT_EQ(saved, !inRun.mFaulted);
                       // Volume has to agree with Zoom: finding Zoom together with Volume 0.25
                       // would mean that parts of both saves were combined.
                       EXPECT_EQ(next.GetParamValues().at(0).mValue, saved ? 0.75f : 0.25f) << "never a mix";
                       // Counts the entries of the folder; the single one allowed is the
                       // preferences file.
                       EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder), {}), 1)
                           << "no temporary is left";
                       return saved ? "new values" : "former values";
                   }});
    }
}

TEST_F(PreferencesFile, AnEmptyStoreWritesAnEmptyRoot)
{
    // With nothing set the save still succeeds, and the root is written self-closed instead of as
    // an opening and a closing tag.
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(ReadFile(mPath), std::string(kHeader) + "<rootnode/>\n");
}

TEST_F(PreferencesFile, ReloadGivesBackWhatWasSaved)
{
    // Eleven bytes are three full groups of three and two left over, so the round trip also covers
    // a padded last group.
    const std::vector<uint8_t> blob = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0};
    // 0.75, 0.125 and 1.5 are exact in binary and fit in six decimals, which is why the reloaded
    // values can be compared for equality.
    mPrefs.SetValue("Volume", 0.75f);
    mPrefs.SetValue("Tiny", 0.0000001f);
    mPrefs.SetValue("Pr\u00e9ampli",
                    0.125f); // written as a character reference
    mPrefs.SetValueDirect("Zoom", 1.5f);
    mPrefs.SetData("Blob", blob.data(), static_cast<int64_t>(blob.size()));
    ASSERT_TRUE(mPrefs.Save());

    // Loading into a second store makes sure that the values come from the file and not from
    // memory.
    Preferences loaded;
    loaded.SetFilePath(mPath);
    ASSERT_TRUE(loaded.Load());

    ASSERT_EQ(loaded.GetParamValues().size(), 3u);
    EXPECT_EQ(loaded.GetParamValues()[0].mName, "Volume");
    EXPECT_EQ(loaded.GetParamValues()[0].mValue, 0.75f);
    EXPECT_EQ(loaded.GetParamValues()[1].mValue, 0.0f); // six decimals kept nothing of it
    EXPECT_EQ(loaded.GetParamValues()[2].mName, "Pr\u00e9ampli");
    EXPECT_EQ(loaded.GetParamValues()[2].mValue, 0.125f);
    float zoom = 0.0f;
    EXPECT_TRUE(loaded.GetValue("Zoom", zoom));
    EXPECT_EQ(zoom, 1.5f);
    EXPECT_EQ(DataOf(loaded, "Blob"), blob);
}

TEST_F(PreferencesFile, FloatPreferencesAndGuiValuesAreSeparateStores)
{
    // SetValue feeds the list behind GetParamValues, whereas GetValue looks among the GUI values
    // filled by SetValueDirect, so the same name is not found here.
    mPrefs.SetValue("Size", 0.3f);
    // A value that neither setter uses: seeing 9.0 again shows that a failed lookup leaves the
    // output argument alone.
    float value = 9.0f;
    EXPECT_FALSE(mPrefs.GetValue("Size", value));
    EXPECT_EQ(value, 9.0f);
    mPrefs.SetValueDirect("Size", 0.6f);
    EXPECT_TRUE(mPrefs.GetValue("Size", value));
    EXPECT_EQ(value, 0.6f);
    // Setting an existing GUI name again replaces its value.
    mPrefs.SetValueDirect("Size", 0.7f);
    EXPECT_TRUE(mPrefs.GetValue("Size", value));
    EXPECT_EQ(value, 0.7f);
}

// One record per name: the last one read wins, and the next save writes it once.
TEST_F(PreferencesFile, RepeatedNamesKeepOneRecordWithTheLastValue)
{
    WriteFile(mPath, std::string(kHeader) + "<rootnode>\n"
                                            "<param name=\"A\" value=\"0.1\"/>\n"
                                            "<param name=\"B\" value=\"0.2\"/>\n"
                                            "<param name=\"A\" value=\"0.3\"/>\n"
                                            "<gui name=\"G\" value=\"1\"/>\n"
                                            "<gui name=\"G\" value=\"2\"/>\n"
                                            "<param name=\"D\" data=\"QQ==\"/>\n"
                                            "<param name=\"D\" data=\"Qg==\"/>\n"
                                            "</rootnode>\n");
    ASSERT_TRUE(mPrefs.Load());
    // A keeps the place of its first record and takes the value of its last, so the list is A 0.3,
    // B 0.2. For D, "QQ==" is the byte 'A' and "Qg==" is 'B', and the second one stays.
    ASSERT_EQ(mPrefs.GetParamValues().size(), 2u);
    EXPECT_EQ(mPrefs.GetParamValues()[0].mName, "A");
    EXPECT_EQ(mPrefs.GetParamValues()[0].mValue, 0.3f);
    ASSERT_EQ(mPrefs.GetParamData().size(), 1u);
    EXPECT_EQ(DataOf(mPrefs, "D"), std::vector<uint8_t>{'B'});

    // Setting a name that came from the file updates that record in place: A is still written
    // before B, and once.
    mPrefs.SetValue("A", 0.9f);
    ASSERT_TRUE(mPrefs.Save());
    EXPECT_EQ(ReadFile(mPath), std::string(kHeader) + "<rootnode>\n"
                                                      "\t<param name=\"A\" value=\"0.900000\"/>\n"
                                                      "\t<param name=\"B\" value=\"0.200000\"/>\n"
                                                      "\t<gui name=\"G\" value=\"2.000000\"/>\n"
                                                      "\t<param name=\"D\" data=\"Qg==\"/>\n"
                                                      "</rootnode>\n");
}

// Text that is no number reads as 0, and a number followed by other text reads as that number. A
// data attribute wins over a value attribute in the same record. An unknown tag is ignored when it
// has a value but kept when it has data.
TEST_F(PreferencesFile, ReadingRules)
{
    WriteFile(mPath, std::string(kHeader) + "<rootnode>\n"
                                            "<param name=\"NotANumber\" value=\"abc\"/>\n"
                                            "<param name=\"Prefix\" value=\"1.5xyz\"/>\n"
                                            "<param name=\"Both\" value=\"0.25\" data=\"QUJD\"/>\n"
                                            "<other name=\"Ignored\" value=\"3\"/>\n"
                                            "<other name=\"AnyData\" data=\"QUI=\"/>\n"
                                            "</rootnode>\n");
    ASSERT_TRUE(mPrefs.Load());
    // Just NotANumber and Prefix are left as floats: Both went to the data records, and Ignored
    // went nowhere.
    ASSERT_EQ(mPrefs.GetParamValues().size(), 2u);
    EXPECT_EQ(mPrefs.GetParamValues()[0].mValue, 0.0f);
    EXPECT_EQ(mPrefs.GetParamValues()[1].mValue, 1.5f);
    EXPECT_TRUE(mPrefs.GetGuiValues().empty());
    EXPECT_EQ(DataOf(mPrefs, "Both"), (std::vector<uint8_t>{'A', 'B', 'C'}));
    EXPECT_EQ(DataOf(mPrefs, "AnyData"), (std::vector<uint8_t>{'A', 'B'}));
}

// One row of the decoding table: the attribute text, the bytes expected from it, and whether an
// error is logged. The bytes are a C string, so an expected result cannot contain a zero byte.
struct Base64Case
{
    const char* mText;
    const char* mBytes;
    bool mFault;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it the parameter would be printed as raw bytes.
void PrintTo(const Base64Case& inCase, std::ostream* outStream)
{
    *outStream << "\"" << inCase.mBytes << "\"" << (inCase.mFault ? " fault" : "");
}

class PreferencesBase64 : public PreferencesFile, public testing::WithParamInterface<Base64Case>
{
};

// Groups of four; a fault keeps the bytes of the complete groups before it.
TEST_P(PreferencesBase64, Decoding)
{
    const Base64Case c = GetParam();
    WriteFile(mPath, std::string(kHeader) + "<rootnode><param name=\"P\" data=\"" + c.mText + "\"/></rootnode>");
    LogCapture log;
    // Load answers true even for faulty Base64: the fault shortens one record and is logged, but
    // does not refuse the file.
    ASSERT_TRUE(mPrefs.Load());
    const std::vector<uint8_t> bytes = DataOf(mPrefs, "P");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.mBytes);
    // The exact count matters both ways: one line for a faulty text, however much follows the
    // fault, and none for a good one.
    EXPECT_EQ(log.Count("Error while reading preference (bad data for data pref P)"), c.mFault ? 1u : 0u);
}

// "QUJDRE" has the full group "QUJD", giving ABC, and then half a group, which is the fault.
// Spaces and newlines are not skipped, so they spoil the group they stand in. Padding may stand
// only at the end of the last group: "Q=JD" and "QU=D" give nothing, and "QQ==QUJD" stops after A.
// Empty text is valid and gives no bytes.
INSTANTIATE_TEST_SUITE_P(Table, PreferencesBase64,
                         testing::Values(Base64Case{"QUJD", "ABC", false}, Base64Case{"QUJDRA==", "ABCD", false},
                                         Base64Case{"QUJDREU=", "ABCDE", false}, Base64Case{"", "", false},
                                         Base64Case{"QUJDRE", "ABC", true}, Base64Case{"QUJD RA==", "ABC", true},
                                         Base64Case{"QUJD\nRA==", "ABC", true}, Base64Case{"=UJD", "", true},
                                         Base64Case{"Q=JD", "", true}, Base64Case{"QU=D", "", true},
                                         Base64Case{"QUJD!A==", "ABC", true}, Base64Case{"QQ==QUJD", "A", true}));

TEST_F(PreferencesFile, BadDataIsLoggedInItsOwnCategory)
{
    WriteFile(mPath, std::string(kHeader) + "<rootnode><param name=\"P\" data=\"QU!D\"/></rootnode>");
    LogCapture log;
    ASSERT_TRUE(mPrefs.Load());
    // The Decoding test looks at the message alone; this one also pins the category, level and
    // source file columns of the line.
    EXPECT_TRUE(log.Contains("| Preferences     | error  | Preferences.cpp:"));
    EXPECT_TRUE(log.Contains(" [ Load ]  Error while reading preference (bad data for data pref P)"));
}

TEST_F(PreferencesFile, ANameThatIsNotUtf8IsSkippedSoThatSavingStillWorks)
{
    // Three ways to break UTF-8, one for each kind of record: D1 needs a continuation byte but is
    // followed by I, FF occurs in no sequence, and C0 AF is an overlong form of a slash.
    WriteFile(mPath, std::string(kHeader) + "<rootnode>\n"
                                            "<param name=\"Gain\" value=\"0.5\"/>\n"
                                            "<param name=\"Bad\xD1I\" value=\"0.25\"/>\n"
                                            "<gui name=\"Z\xFF\" value=\"2\"/>\n"
                                            "<param name=\"\xC0\xAF\" data=\"QQ==\"/>\n"
                                            "</rootnode>\n");
    LogCapture log;
    ASSERT_TRUE(mPrefs.Load());
    ASSERT_EQ(mPrefs.GetParamValues().size(), 1u);
    EXPECT_EQ(mPrefs.GetParamValues()[0].mName, "Gain");
    EXPECT_TRUE(mPrefs.GetGuiValues().empty());
    EXPECT_TRUE(mPrefs.GetParamData().empty());
    EXPECT_EQ(log.Count(" [ Load ]  Error while reading preference (name is not UTF-8), record skipped"), 3u);
    // Save fails on a name that is not UTF-8, so keeping even one of these records would block
    // later saves.
    EXPECT_TRUE(mPrefs.Save());
}

// One row of the refusal table: the file, the start of the expected message, which the path must
// follow directly, and the number of float params left in the store.
struct MalformedCase
{
    const char* mText;
    const char* mLog;
    std::size_t mValuesKept;
};

void PrintTo(const MalformedCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mValuesKept << " kept";
}

class PreferencesMalformed : public PreferencesFile, public testing::WithParamInterface<MalformedCase>
{
};

TEST_P(PreferencesMalformed, IsRefused)
{
    const MalformedCase c = GetParam();
    WriteFile(mPath, c.mText);
    // A value from before the load. The rows that expect 0 show that it is gone although Load
    // fails, so a refused file does not bring the former values back.
    mPrefs.SetValue("Stale", 1.0f);
    LogCapture log;
    EXPECT_FALSE(mPrefs.Load());
    EXPECT_TRUE(log.Contains(std::string(c.mLog) + mPath)) << log.Text();
    EXPECT_EQ(mPrefs.GetParamValues().size(), c.mValuesKept);
}

// A wrong root and an empty file are reported as opening errors, the rest as parse errors. An
// unclosed root keeps nothing, not even its complete record A. A record without a name stops the
// reading there: A before it is kept, C after it is not reached, which makes 1. A GUI record
// without a value is refused as well.
INSTANTIATE_TEST_SUITE_P(
    Table, PreferencesMalformed,
    testing::Values(
        MalformedCase{"<?xml version=\"1.0\"?><prefs><param name=\"A\" value=\"1\"/></prefs>",
                      " [ Load ]  Error on opening preferences XML file : ", 0},
        MalformedCase{"", " [ Load ]  Error on opening preferences XML file : ", 0},
        MalformedCase{"<rootnode><param name=\"A\" value=\"1\"/>", "[XML] Error on parse preferences file ", 0},
        MalformedCase{"<rootnode><param name=\"A\" value=\"1\"/><param value=\"2\"/><param name=\"C\" value=\"3\"/>"
                      "</rootnode>",
                      "[XML] Error on parse preferences file ", 1},
        MalformedCase{"<rootnode><gui name=\"G\"/></rootnode>", "[XML] Error on parse preferences file ", 0}));

// A file of many records: each record costs what it costs alone, and the count is bounded.
std::string ManyRecords(std::size_t inCount)
{
    // The names P0, P1 and so on are distinct, so no two records merge and the number of records
    // equals the count asked for.
    std::string text = std::string(kHeader) + "<rootnode>\n";
    for (std::size_t i = 0; i < inCount; ++i)
        text += "<param name=\"P" + std::to_string(i) + "\" value=\"0.5\"/>\n";
    return text + "</rootnode>\n";
}

TEST_F(PreferencesFile, ManyRecordsCostWhatAFileOfTheSameSizeCosts)
{
    const std::string crafted = ManyRecords(20000);
    const std::string head = std::string(kHeader) + "<rootnode><param name=\"D\" data=\"";
    const std::string tail = "\"/></rootnode>\n";
    // One valid record padded to nearly the size of the other file. The room left between head and
    // tail is rounded down to a multiple of four, for example 10 to 8, so that the Base64 text
    // consists of complete groups.
    const std::string clean = head + std::string((crafted.size() - head.size() - tail.size()) / 4 * 4, 'Q') + tail;

    WriteFile(mPath, clean);
    const double cleanMs = testsupport::MillisecondsOf([&] { EXPECT_TRUE(mPrefs.Load()); });
    WriteFile(mPath, crafted);
    LogCapture log;
    const double craftedMs = testsupport::MillisecondsOf([&] { EXPECT_TRUE(mPrefs.Load()); });
    // The limit is computed from the time of the clean file in the same run, not fixed in
    // milliseconds, so it follows the speed of the machine.
    EXPECT_LE(craftedMs, testsupport::CraftedBoundMs(cleanMs)) << "the clean file took " << cleanMs << " ms";
}

TEST_F(PreferencesFile, RecordsPastTheBoundAreSkippedAndLogged)
{
    // Both sides of the bound: 4096 records all fit, while of 4097 just the last one, P4096, is
    // dropped. The load succeeds in both cases.
    for (const std::size_t count : {std::size_t(4096), std::size_t(4097)})
    {
        WriteFile(mPath, ManyRecords(count));
        LogCapture log;
        ASSERT_TRUE(mPrefs.Load());
        EXPECT_EQ(mPrefs.GetParamValues().size(), 4096u) << count;
        EXPECT_EQ(mPrefs.GetParamValues().back().mName, "P4095") << count;
        EXPECT_EQ(log.Count(" [ Load ]  More than 4096 records, the rest skipped"), count > 4096 ? 1u : 0u) << count;
    }
}

TEST_F(PreferencesFile, MissingFileIsRefused)
{
    // SetUp sets the path but creates no file, so this load has nothing to open.
    LogCapture log;
    EXPECT_FALSE(mPrefs.Load());
    EXPECT_TRUE(log.Contains(" Error on opening preferences XML file : " + mPath));
}

TEST_F(PreferencesFile, MissingNameNamesTheAttribute)
{
    WriteFile(mPath, "<rootnode><param value=\"2\"/></rootnode>");
    LogCapture log;
    EXPECT_FALSE(mPrefs.Load());
    // After the path the message gives the cause, down to the attribute that was missing.
    EXPECT_TRUE(
        log.Contains("[XML] Error on parse preferences file " + mPath + " : Attribute (name) required not defined"));
}

TEST_F(PreferencesFile, ASaveIntoAMissingFolderFails)
{
    // The folder of a path given through SetFilePath is not created by Save, unlike the default
    // user folder in the DefaultPaths test.
    mPrefs.SetFilePath(mFolder + "/missing/plugin.pref.xml");
    mPrefs.SetValue("A", 1.0f);
    LogCapture log;
    EXPECT_FALSE(mPrefs.Save());
    EXPECT_TRUE(log.Contains(" [ Save ]  Failed to save preferences on file " + mFolder + "/missing/plugin.pref.xml"));
}

// A save that cannot complete leaves the previous file as it was.
TEST_F(PreferencesFile, AFailedSaveKeepsTheOldFile)
{
    // The first save provides a good file, which the failing one must leave unchanged to the byte.
    mPrefs.SetValue("Kept", 0.5f);
    ASSERT_TRUE(mPrefs.Save());
    const std::string before = ReadFile(mPath);

    // A name that is not UTF-8 cannot be printed: the document fails half way.
    mPrefs.SetValue("Bad\xFF", 0.25f);
    LogCapture log;
    EXPECT_FALSE(mPrefs.Save());
    EXPECT_TRUE(log.Contains("[XML] Error on write preferences file " + mPath));
    EXPECT_EQ(ReadFile(mPath), before);

    // No temporary file is left behind either.
    EXPECT_EQ(std::system(("test $(ls -A '" + mFolder + "' | wc -l) -eq 1").c_str()), 0);
}

TEST_F(PreferencesFile, SaveReplacesASymbolicLinkInsteadOfWritingThroughIt)
{
    const std::string target = mFolder + "/elsewhere.txt";
    WriteFile(target, "not a preferences file");
    // The link stands where the preferences file belongs and points to a file with unrelated text.
    ASSERT_EQ(::symlink(target.c_str(), mPath.c_str()), 0);

    mPrefs.SetValue("A", 1.0f);
    ASSERT_TRUE(mPrefs.Save());

    // Untouched text in the target shows that nothing was written through the link; the checks
    // below show that a regular file took its place.
    EXPECT_EQ(ReadFile(target), "not a preferences file");
    EXPECT_FALSE(IsSymlink(mPath));
    EXPECT_NE(ReadFile(mPath).find("<param name=\"A\" value=\"1.000000\"/>"), std::string::npos);
}

TEST(PreferencesLocation, DefaultPaths)
{
    testsupport::TempDir folder;
    const std::string& root = folder.Path();
    // One instance shared by the whole program, so the folder set here is cleared again at the end
    // of the test.
    auto* resources = Corvane::Resources::getInstance();
    const std::string product = resources->GetProductName();
    ASSERT_FALSE(product.empty());

    {
        // Without a resources folder: the shared fallback, and the reason is logged.
        LogCapture log;
        // An empty folder counts as not defined.
        resources->SetResourcesFolder("");
        EXPECT_EQ(Preferences().GetFilePath(), "/tmp/plugin.pref.xml");
        EXPECT_TRUE(log.Contains("Resources Folder not yet defined"));
    }

    resources->SetResourcesFolder(root + "/Tolva-Pre/resources/");
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    // With an absolute XDG_CONFIG_HOME the path is that folder, then Corvane, the product name and
    // the file name.
    const std::string expected = root + "/config/Corvane/" + product + "/plugin.pref.xml";
    Preferences prefs;
    EXPECT_EQ(prefs.GetFilePath(), expected);

    // The user's folder is made on demand.
    prefs.SetValueDirect("Zoom", 2.0f);
    ASSERT_TRUE(prefs.Save());
    // No path is set on this store: it finds the values because it arrives at the same default
    // path by itself.
    Preferences reloaded;
    ASSERT_TRUE(reloaded.Load());
    float zoom = 0.0f;
    EXPECT_TRUE(reloaded.GetValue("Zoom", zoom));
    EXPECT_EQ(zoom, 2.0f);

    // Without any user folder (only absolute folders count, and the password database gives no
    // home): in "tmp" beside the resources folder.
    {
        ::unsetenv("XDG_CONFIG_HOME");
        // A relative HOME is passed over, and the empty override below removes the last source of
        // a home folder.
        testsupport::ScopedEnv relativeHome("HOME", std::string("relative/home"));
        testsupport::ScopedEnv noPasswordHome("TOLVA_TEST_PASSWORD_HOME", std::string());
        EXPECT_EQ(Preferences().GetFilePath(), root + "/Tolva-Pre/tmp/plugin.pref.xml");
    }
    // HOME not absolute: the password database's home (here the program's private one).
    {
        ::unsetenv("XDG_CONFIG_HOME");
        // HOME is again unusable, but this time the password home is not overridden, so the path
        // goes to .config below that home, as XDG_CONFIG_HOME is unset.
        testsupport::ScopedEnv relativeHome("HOME", std::string("relative/home"));
        EXPECT_EQ(Preferences().GetFilePath(), std::string(std::getenv("TOLVA_TEST_PRIVATE_HOME")) + "/.config/Corvane/" +
                                                   product + "/plugin.pref.xml");
    }

    resources->SetResourcesFolder("");
}

} // namespace Preferences_test
} // namespace
