/*
 * Loads whole content files through LoadContents and checks three things: its return code, the
 * captured log, and the parameter and processor tables it fills. As used here, 0 means the file
 * was read now, 1 that it had been read before, and 3 that it failed. The tables are process-wide
 * singletons, so the fixture resets them around each test, and tests that loop over several files
 * reset them again for each file. When TOLVA_PROCESSOR_LIBRARY is defined, the real processor
 * library is opened as well and its parameter names and defaults are compared with those of the
 * product file.
 */
#include "wrapperlib/src/Contents/ContentLoader.h"
#include "wrapperlib/src/Params/ParamSteps.h"

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include <gtest/gtest.h>

#ifdef TOLVA_PROCESSOR_LIBRARY
#include "processor/include/ProcessorInterface.h"

#include <dlfcn.h>
#include <memory>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace {
namespace ContentLoader_test {

using namespace Corvane::WrapperLib;
using namespace Corvane::WrapperLib::test;

namespace {

// The processor library's parameters, by id, as the processor reports them.
const std::vector<std::string> kProcessorParameterNames = {
    "Enable Effect",
    "Stereo Link",
    "Stereo Mode",
    "Ch.1: Transformer Circuit",
    "Ch.2: Transformer Circuit",
    "Ch.1: Enable EQ",
    "Ch.2: Enable EQ",
    "Ch.1: Phase Reverse",
    "Ch.2: Phase Reverse",
    "Ch.1: Input Gain",
    "Ch.2: Input Gain",
    "Ch.1: HighShelf Gain",
    "Ch.2: HighShelf Gain",
    "Ch.1: Presence Freq",
    "Ch.2: Presence Freq",
    "Ch.1: Presence Gain",
    "Ch.2: Presence Gain",
    "Ch.1: LowShelf Freq",
    "Ch.2: LowShelf Freq",
    "Ch.1: LowShelf Gain",
    "Ch.2: LowShelf Gain",
    "Ch.1: Enable HighPass",
    "Ch.2: Enable HighPass",
    "Ch.1: HighPass Freq",
    "Ch.2: HighPass Freq",
    "Ch.1: Output Trim",
    "Ch.2: Output Trim",
    "Ch.1: Output Vumeter",
    "Ch.2: Output Vumeter",
    "Vumeter Calibration",
    "Ch.1: Output Clip",
    "Ch.2: Output Clip",
    "ToolTipUpdate",
    "ToolTipText",
    "Bypass",
    "PresetLoading",
    "Ch.1: HighPass",
    "Ch.2: HighPass",
};

// Defaults of the engine's parameters (ids 0-26) and of the processor's own ones.
const std::map<std::string, float> kProcessorDefaults = {
    {"Enable Effect", 1.0f},         {"Stereo Link", 0.0f},           {"Stereo Mode", 0.0f},
    {"Ch.1: Transformer Circuit", 0.0f}, {"Ch.2: Transformer Circuit", 0.0f}, {"Ch.1: Enable EQ", 1.0f},
    {"Ch.2: Enable EQ", 1.0f},       {"Ch.1: Phase Reverse", 0.0f},   {"Ch.2: Phase Reverse", 0.0f},
    {"Ch.1: Input Gain", 0.5f},      {"Ch.2: Input Gain", 0.5f},      {"Ch.1: HighShelf Gain", 0.5f},
    {"Ch.2: HighShelf Gain", 0.5f},  {"Ch.1: Presence Freq", 3.f / 5.f}, {"Ch.2: Presence Freq", 3.f / 5.f},
    {"Ch.1: Presence Gain", 0.5f},   {"Ch.2: Presence Gain", 0.5f},   {"Ch.1: LowShelf Freq", 2.f / 3.f},
    {"Ch.2: LowShelf Freq", 2.f / 3.f}, {"Ch.1: LowShelf Gain", 0.5f}, {"Ch.2: LowShelf Gain", 0.5f},
    {"Ch.1: Enable HighPass", 0.0f}, {"Ch.2: Enable HighPass", 0.0f}, {"Ch.1: HighPass Freq", 2.f / 3.f},
    {"Ch.2: HighPass Freq", 2.f / 3.f}, {"Ch.1: Output Trim", 0.5f},  {"Ch.2: Output Trim", 0.5f},
    {"Vumeter Calibration", 0.0f},   {"Bypass", 0.0f},                {"PresetLoading", 0.0f},
};

std::string ProductFile()
{
    return RepositoryRoot() + "/resources/Tolva-Pre.xml";
}

// Yields nullptr for an unknown name, so callers assert on the result before they read through it.
// The pointer addresses the descriptor that GetDescriptor refers to, not a copy; look it up again
// after the tables are reset or reloaded.
const ParamDescriptor* FindByName(const InstrumentParamDesc& inTable, const std::string& inName)
{
    std::uint32_t id = 0;
    return inTable.GetParamIdByName(inName, id) ? &inTable.GetDescriptor(id) : nullptr;
}

class ContentLoaderTest : public ::testing::Test
{
protected:
    // Resetting on both sides keeps a test independent of what ran before it and leaves nothing
    // behind for other tests in the same process. Without it, a table filled earlier would make
    // the next load fail, since a second file for a filled instrument is refused.
    void SetUp() override { ResetTables(); }
    void TearDown() override { ResetTables(); }

    // Fetches the table from the singleton on each call, so a test sees what LoadContents has just
    // filled. The index is the same instrument number that LoadContents takes as its second
    // argument; both are used with instrument 0 by default.
    InstrumentParamDesc& Table(std::uint32_t inIndex = 0)
    {
        return InstrumentParamDescArray::getInstance()->GetInstrumentDesc(inIndex);
    }
};

} // namespace

TEST_F(ContentLoaderTest, ProductFileLoads)
{
    LogCapture log;
    // Fatal on purpose: the checks below read descriptors by index and would have nothing to read
    // after a failed load. The log text is printed because the return code 3 alone does not tell
    // the cause.
    ASSERT_EQ(LoadContents(ProductFile()), 0) << log.Text();
    EXPECT_EQ(log.Count("[XML] Error"), 0u);

    const InstrumentParamDesc& table = Table();
    std::uint8_t major = 0, minor = 0, bugfix = 0;
    table.GetVersion(major, minor, bugfix);
    EXPECT_EQ(major, 1);
    EXPECT_EQ(minor, 1);
    EXPECT_EQ(bugfix, 0);

    ProcessorDescriptors* processors = ProcessorDescriptors::getInstance();
    ASSERT_EQ(processors->GetCount(), 1u);
    EXPECT_TRUE(processors->GetDescriptor(0).mIsMain);
    // The type is a path composed from the processor element: libpath, then "/lib", then libname,
    // then ".so". ProcessorElements shows the same rule, where libpath "/x" and libname "a" give
    // "/x/liba.so".
    EXPECT_EQ(processors->GetDescriptor(0).mProcessorType, "./libTolvaProcessor.so");

    // Every processor parameter is bound exactly once, by its exact name (the audio component
    // binds the descriptors of its processor that carry a processor parameter).
    std::multiset<std::string> bound;
    // Both tables have to be walked, because a processor parameter may be bound by a host
    // parameter or by an internal one. A multiset keeps repeated names, which a plain set would
    // hide.
    for (const auto* descriptors : {&table.GetVstParamDescriptors(), &table.GetInternalParamDescriptors()})
        for (const ParamDescriptor& d : *descriptors)
            if (d.mProcessorIndex == 0 && d.mHasProcessorParam)
                bound.insert(d.mProcessorParamName);
    // First direction of the comparison: a misspelt name in the product file shows up here, as it
    // is missing from the processor's list.
    for (const std::string& name : bound)
        EXPECT_NE(std::find(kProcessorParameterNames.begin(), kProcessorParameterNames.end(), name),
                  kProcessorParameterNames.end())
            << name << " is no processor parameter";
    // Second direction: a count of 0 means that a processor parameter is left unbound, a count of
    // 2 that two descriptors claim the same one.
    for (const std::string& name : kProcessorParameterNames)
        EXPECT_EQ(bound.count(name), 1u) << name;

    // Defaults are the engine's and the processor's, except the stepped frequencies': their items
    // 3200, 110 and 160 Hz, the steps nearest to the engine's 0.5 (which lies between two).
    for (const auto* descriptors : {&table.GetVstParamDescriptors(), &table.GetInternalParamDescriptors()})
        for (const ParamDescriptor& d : *descriptors)
        {
            // The defaults map holds 30 of the 38 processor names. Vumeters, clips, the two
            // tooltip parameters and the combined high-passes have no entry and are passed over
            // here.
            const auto expected = kProcessorDefaults.find(d.mProcessorParamName);
            if (d.mHasProcessorParam && expected != kProcessorDefaults.end())
            {
                // The comparison is exact, without tolerance, which is why the map spells the
                // stepped defaults as 3.f / 5.f and 2.f / 3.f rather than as rounded decimals.
                // With six items the steps lie 1/5 apart, so 0.5 falls between 2/5 and 3/5; with
                // four items it falls between 1/3 and 2/3.
                EXPECT_TRUE(d.mData == expected->second) << d.mName;
            }
        }

    // The host sees the user's controls; meters, clips, tooltip and combined high-pass are internal.
    EXPECT_EQ(table.GetVstParamCount(), 29u + 17u + 2080u);
    // The first number of each sum belongs to the product file, the second to the generated
    // parameters: 17 reserved and 16 x 130 = 2080 MIDI helpers for the host, 50 internal ones.
    // Adding a parameter to the product file changes the 29 or the 21 only.
    EXPECT_EQ(table.GetInternalParamCount(), 21u + 50u);
    for (const char* internal : {"Ch1OutputVumeter", "Ch2OutputClip", "ToolTipText", "ToolTipUpdate", "Ch1HighPass",
                                 "Ch2HighPass"})
    {
        std::uint32_t id = 0;
        ASSERT_TRUE(table.GetParamIdByName(internal, id)) << internal;
        // Internal ids carry the top bit 0x80000000, so an id alone tells which of the two tables
        // a parameter lives in.
        EXPECT_TRUE(InternalParamIds::IsInternalParam(id)) << internal;
    }
    const ParamDescriptor* bypass = FindByName(table, "Bypass");
    ASSERT_NE(bypass, nullptr);
    // Equality, not a test for single flags: an additional VST flag on the bypass would fail as
    // well.
    EXPECT_EQ(bypass->mVstFlags, ParamVstFlags::kIsBypass | ParamVstFlags::kCanAutomate);
    EXPECT_EQ(bypass->mProcessorParamName, "Bypass");
    const ParamDescriptor* gain = FindByName(table, "Ch1InputGain");
    ASSERT_NE(gain, nullptr);
    // Goes through the mapping instead of reading a stored number: the normalised middle 0.5 has
    // to come out as -50 in the unit checked next.
    EXPECT_FLOAT_EQ(gain->mMapping.NormalizedToValue(0.5f), -50.0f);
    EXPECT_EQ(gain->mUnitName, "dB");
    const ParamDescriptor* meter = FindByName(table, "Ch1OutputVumeter");
    ASSERT_NE(meter, nullptr);
    EXPECT_TRUE(meter->mEngineListener);
    // A meter shows what the engine reports, so its value must neither be written to a preset nor
    // be taken over when one is loaded.
    EXPECT_TRUE(meter->HasFlag(ParamFlags::kIgnoreOnLoad));
    EXPECT_FALSE(meter->HasFlag(ParamFlags::kSavedInPreset));
    const ParamDescriptor* tooltip = FindByName(table, "ToolTipText");
    ASSERT_NE(tooltip, nullptr);
    EXPECT_EQ(tooltip->mData.GetDataSize(), 256u);

    // The reserved names other parts look up.
    struct Reserved
    {
        const char* mName;
        bool mTransmitted;
        bool mSaved;
    };
    // BuildNumber is the one row that is saved and not transmitted. "GUI Size" and "Mono" are
    // neither, and the former is kept in the preference file instead, as checked after the loop.
    for (const Reserved& r : {Reserved{"PresetLoading", true, false}, Reserved{"BuildNumber", false, true},
                              Reserved{"PresetMode", true, false}, Reserved{"EngineLoading", true, false},
                              Reserved{"StateSynchronisation", true, false}, Reserved{"GUI Size", false, false},
                              Reserved{"Mono", false, false}})
    {
        const ParamDescriptor* d = FindByName(table, r.mName);
        // Leaves the whole test when a name is missing, so the lines after the loop can read "GUI
        // Size" and "BuildNumber" without another null check.
        ASSERT_NE(d, nullptr) << r.mName;
        EXPECT_EQ(d->HasFlag(ParamFlags::kTransmittedToProcessor), r.mTransmitted) << r.mName;
        EXPECT_EQ(d->HasFlag(ParamFlags::kSavedInPreset), r.mSaved) << r.mName;
        EXPECT_EQ(d->HasFlag(ParamFlags::kSavedInState), r.mSaved) << r.mName;
    }
    EXPECT_TRUE(FindByName(table, "GUI Size")->HasFlag(ParamFlags::kSavedInPrefFile));
    EXPECT_TRUE(FindByName(table, "BuildNumber")->mData == 0.00388f);
    // The flag belongs to the second channel's control; the first channel's counterpart has to
    // stay visible on mono.
    EXPECT_TRUE(FindByName(table, "Ch2InputGain")->HasFlag(ParamFlags::kHideOnMono));
    EXPECT_FALSE(FindByName(table, "Ch1InputGain")->HasFlag(ParamFlags::kHideOnMono));
}

TEST_F(ContentLoaderTest, APathIsReadOnceAndAFailureStaysAFailure)
{
    LogCapture log;
    TempContentFile good(ContentText(R"(<param name="A" processor_instance="P" processor_paramname="a"/>)"));
    EXPECT_EQ(LoadContents(good.Path()), 0);
    const std::uint32_t count = Table().GetVstParamCount();
    // The second call for the same path reports 1 and must not append anything: the parameter
    // count and the processor count stay as the first call left them.
    EXPECT_EQ(LoadContents(good.Path()), 1);
    EXPECT_EQ(Table().GetVstParamCount(), count);
    EXPECT_EQ(ProcessorDescriptors::getInstance()->GetCount(), 1u);

    TempContentFile bad("<rootnode version=\"1.0.0\"><vst>");
    // Uses instrument 3, whose table is still empty, so the failure comes from the broken XML and
    // not from the refusal of a second file for a filled table.
    EXPECT_EQ(LoadContents(bad.Path(), 3), 3);
    // Later loaders of the failed file are told so, and read nothing.
    log.Clear();
    // The log was cleared just before, so a parsing line counted below could come from this call
    // alone. The remembered result is 3 again, not the 1 of a file that was read successfully.
    EXPECT_EQ(LoadContents(bad.Path(), 3), 3);
    EXPECT_EQ(log.Count("Parsing processor contents file"), 0u);

    // A second file for an instrument whose table is filled is refused.
    TempContentFile other(ContentText(R"(<param name="B" processor_instance="P" processor_paramname="b"/>)"));
    // The file itself is well formed; it is refused because instrument 0 already holds the
    // parameters of the first one. The count shows that nothing of it was mixed into the table.
    EXPECT_EQ(LoadContents(other.Path()), 3);
    EXPECT_EQ(Table().GetVstParamCount(), count);
    EXPECT_TRUE(log.Contains("were already read from another file"));
}

// Eight threads race for one path. Exactly one may get 0, and none may get 3, which would mean
// that a late loader took a read still in progress for a failure.
TEST_F(ContentLoaderTest, ConcurrentLoadersReadOnce)
{
    TempContentFile file(ContentText(R"(<param name="A" processor_instance="P" processor_paramname="a"/>)"));
    // Written by several threads at once, hence atomic. GoogleTest checks are made on the main
    // thread after the joins.
    std::atomic<int> readNow{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            const int result = LoadContents(file.Path());
            if (result == 0)
                ++readNow;
            if (result == 3)
                ++failed;
        });
    // The threads use the counters and the file through references, so they have to end before the
    // results are read and before these locals go out of scope.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(readNow.load(), 1);
    EXPECT_EQ(failed.load(), 0);
    // One parameter from the file plus the generated ones. A second read that got through would
    // add to this sum.
    EXPECT_EQ(Table().GetVstParamCount(), 1u + 17u + 2080u);
}

TEST_F(ContentLoaderTest, FatalFilesEndWithOneLineAndAFailure)
{
    // Valid binding attributes shared by the cases, so that a parameter fails for the mistake its
    // label names and not for a missing processor.
    const std::string p = R"(processor_instance="P" processor_paramname="x")";
    // mError is the text expected directly after the path in the log line. It may be just the
    // beginning of the message, as in "Too many parameters in ".
    struct Case
    {
        const char* mLabel;
        std::string mText;
        std::string mError;
    };
    // The arguments of ContentText are the vst content, the internal content, extra top-level
    // elements and the version. It supplies processor P and the mandatory internal parameters
    // itself, which is why a second P or a vst parameter called "CPU" is already a duplicate. The
    // truncated case drops 12 characters, enough to cut into the closing rootnode tag, which has
    // 11. The nested blocks each keep to the limit of 4096, but together they ask for 4096 x 4096
    // = 16777216 parameters.
    const std::vector<Case> cases = {
        {"empty file", "", "Node (rootnode) required not defined"},
        {"no rootnode", "<other version=\"1.0.0\"/>", "Node (rootnode) required not defined"},
        {"truncated xml", ContentText("").substr(0, ContentText("").size() - 12), "unexpected end of data"},
        {"no version", "<rootnode><vst/><internal/></rootnode>", "Attribute (version) required not defined"},
        {"version without a dot", ContentText("", "", "", "1"), "Version without . : 1"},
        {"version with one dot", ContentText("", "", "", "1.2"), "Version without 2 . : 1.2"},
        {"version bugfix 128", ContentText("", "", "", "1.2.128"), "Version bugfix should be inferior to 127"},
        {"version major 200", ContentText("", "", "", "200.0.0"), "Version major should be inferior to 127"},
        {"version minor 128", ContentText("", "", "", "1.128.0"), "Version minor should be inferior to 127"},
        {"version not a number", ContentText("", "", "", "a.1.1"), "stoi"},
        {"no vst section", "<rootnode version=\"1.0.0\"><internal/></rootnode>", "Node (vst) required not defined"},
        {"two vst sections",
         "<rootnode version=\"1.0.0\"><vst/><vst/><internal/></rootnode>", "Only one vst node is allowed"},
        {"no internal section", "<rootnode version=\"1.0.0\"><vst/></rootnode>",
         "Node (internal) required not defined"},
        {"two internal sections", "<rootnode version=\"1.0.0\"><vst/><internal/><internal/></rootnode>",
         "Only one internal node is allowed"},
        {"processor without libpath", "<rootnode version=\"1.0.0\"><processor instance=\"P\" libname=\"x\"/></rootnode>",
         "Attribute (libpath) required not defined"},
        {"bad is_main", "<rootnode version=\"1.0.0\"><processor instance=\"P\" libname=\"x\" libpath=\"/l\" "
                        "is_main=\"yes\"/></rootnode>",
         "Invalid argument for attribute is_main in node P: required 0 or 1 instead of : yes"},
        {"duplicate processor",
         ContentText("", "", "  <processor instance=\"P\" libname=\"Other\" libpath=\"/l\"/>\n"),
         "Duplicate processor name P"},
        {"duplicate name across sections", ContentText("<param name=\"CPU\" " + p + "/>"),
         "CPU: duplicate parameter name."},
        {"generated name in the file", ContentText("<param name=\"Oct Plus\" " + p + "/>"),
         "Oct Plus: duplicate parameter name."},
        {"a helper's name in the vst section", ContentText("<param name=\"MIDI CC helper 7 [1]\" " + p + "/>"),
         "MIDI CC helper 7 [1]: duplicate parameter name."},
        {"a helper's name in the internal section",
         ContentText("", "<param name=\"MIDI CC helper 0 [16]\" " + p + "/>"),
         "MIDI CC helper 0 [16]: duplicate parameter name."},
        {"missing id", ContentText("<param name=\"A\" paramid=\"0\" " + p + "/><param name=\"B\" paramid=\"2\" " + p + "/>"),
         "Missing param id 1 (B has id 2)"},
        {"duplicate id", ContentText("<param name=\"A\" paramid=\"0\" " + p + "/><param name=\"B\" paramid=\"0\" " + p + "/>"),
         "Duplicate param id 0 in B"},
        {"automatable after non-automatable",
         ContentText("<param name=\"A\" vstnoflag=\"1\" " + p + "/><param name=\"B\" " + p + "/>"),
         "Parameter B can't be automatable because the previous parameter  is non automatable."},
        {"unknown processor", ContentText(R"(<param name="A" processor_instance="Q" processor_paramname="x"/>)"),
         "Processor name not defined Q"},
        {"unknown child", ContentText("<params name=\"A\"/>"), "Node not enabled params under parent vst"},
        {"item list defined later",
         ContentText("", "", "<item_list name=\"A\"><item_list name=\"B\"/></item_list><item_list name=\"B\"><item text=\"x\"/></item_list>"),
         "Item List B not existing"},
        {"duplicated item list",
         ContentText("", "", "<item_list name=\"A\"><item text=\"x\"/></item_list><item_list name=\"A\"><item text=\"y\"/></item_list>"),
         "Duplicated Item List name A"},
        {"oversized datasize", ContentText("", "<param name=\"D\" " + p + " datasize=\"1073741824\"/>"),
         "D: datasize 1073741824 out of range (0 to 1048576)"},
        {"negative datasize", ContentText("", "<param name=\"D\" " + p + " datasize=\"-4\"/>"),
         "D: datasize -4 out of range (0 to 1048576)"},
        {"oversized nbblock",
         ContentText("<block name=\"B\" nbblock=\"100000\"><param name=\"A\" " + p + "/></block>"),
         "Block B: nbblock 100000 is too large (at most 4096)"},
        {"nested blocks beyond the id range",
         ContentText("<block name=\"B\" nbblock=\"4096\"><block name=\"C\" nbblock=\"4096\"><param name=\"A\" " + p +
                     "/></block></block>"),
         "Too many parameters in "},
        {"default_item beyond the items",
         ContentText("<param name=\"A\" " + p + " default_item=\"7\"><item text=\"a\"/><item text=\"b\"/></param>"),
         "default_item 7 out of range for A (0 to 1)"},
        {"oversized indexer slot count",
         ContentText("", "<param name=\"F\" processor_instance=\"P\" transmittedtoprocessor=\"0\" "
                         "is_file_indexer=\"1\" indexer_max_paths_count=\"100000\"/>"),
         "F: indexer_max_paths_count 100000 out of range (at most 256)"},
        {"oversized item range",
         ContentText("<param name=\"A\" " + p + "><item from=\"0\" to=\"2000000000\"/></param>"),
         "Too many items for A: more than 16384"},
        {"item text too long",
         ContentText("<param name=\"A\" " + p + "><item text=\"" + std::string(257, 'x') + "\"/></param>"),
         "Item too long " + std::string(257, 'x')},
    };
    for (const Case& c : cases)
    {
        // Needed for each case, as SetUp runs once for the whole test. With leftovers of an
        // earlier case, a file could be refused with the same code 3 but for another reason.
        ResetTables();
        LogCapture log;
        TempContentFile file(c.mText);
        EXPECT_EQ(LoadContents(file.Path()), 3) << c.mLabel;
        // Exactly one line: a fatal error has to stop the load at once instead of causing
        // follow-up messages for the same file.
        EXPECT_EQ(log.Count("[XML] Error on parse file " + file.Path() + " : "), 1u) << c.mLabel << "\n"
                                                                                      << log.Text();
        // Prefix, path and message are searched as one string, so the expected reason must belong
        // to this file and follow the prefix directly.
        EXPECT_TRUE(log.Contains("[XML] Error on parse file " + file.Path() + " : " + c.mError))
            << c.mLabel << "\n"
            << log.Text();
    }
}

// The loader expects certain internal parameters at fixed places at the start of the internal
// section, with certain properties. Each case changes one thing in a complete set, and an empty
// mLog marks the cases that have to load.
TEST_F(ContentLoaderTest, MandatoryInternalParameters)
{
    const std::string p = R"(processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE")";
    // Builds the file by hand because ContentText would add the mandatory parameters on its own,
    // and here they are what varies.
    auto fileWith = [&](const std::string& inInternal) {
        return "<rootnode version=\"1.0.0\"><processor instance=\"P\" libname=\"x\" libpath=\"/l\"/><vst/><internal>" +
               inInternal + "</internal></rootnode>";
    };
    std::string mandatory = MandatoryInternals();
    // Edits a copy, so the complete set stays intact for the next case. The searched text must
    // occur in it: std::string::replace throws std::out_of_range when find returned npos. Just the
    // first occurrence is exchanged.
    auto replaced = [&](const std::string& inFrom, const std::string& inTo) {
        std::string text = mandatory;
        text.replace(text.find(inFrom), inFrom.size(), inTo);
        return text;
    };
    // Swaps two names through the placeholder "@@". Renaming "MIDI Assign" directly would leave
    // two "PluginEnabled", and the next find would hit the wrong one. The lengths 13 and 4 include
    // the quotes.
    std::string swapped = replaced("\"PluginEnabled\"", "\"@@\"");
    swapped.replace(swapped.find("\"MIDI Assign\""), 13, "\"PluginEnabled\"");
    swapped.replace(swapped.find("\"@@\""), 4, "\"MIDI Assign\"");
    std::string keyboard;
    // Runs from 1 to 127, one short of the 128 that are needed once a KeyboardNote parameter is
    // present. The set of note colours below is complete and has to load.
    for (int i = 1; i <= 127; ++i)
        keyboard += "<param name=\"KeyboardNote" + std::to_string(i) + "\" " + p + "/>";
    std::string colours;
    for (int i = 1; i <= 128; ++i)
        colours += "<param name=\"NoteColor" + std::to_string(i) + "\" " + p + "/>";

    struct Case
    {
        const char* mLabel;
        std::string mInternal;
        std::string mLog; // empty: the file loads
    };
    // 2147483648 is 0x80000000, the id of the first internal parameter. With an empty section that
    // place goes to the first generated parameter, which is why the message of the "none" case
    // names __Mapped__0. Removing the item "All" leaves 16 of the 17 channel entries. The messages
    // are compared letter for letter, so any change of their wording in the loader has to be made
    // here too.
    const std::vector<Case> cases = {
        {"complete", mandatory, ""},
        {"none", "", "[XML] Internal Params Mandatory (2147483648) shoud be PluginEnabled but is __Mapped__0"},
        {"first two swapped", swapped,
         "[XML] Internal Params Mandatory (2147483648) shoud be PluginEnabled but is MIDI Assign"},
        {"first renamed", replaced("\"PluginEnabled\"", "\"Enabled\""),
         "[XML] Internal Params Mandatory (2147483648) shoud be PluginEnabled but is Enabled"},
        {"assignment record without notsetmodified", replaced("notsetmodified=\"1\"", ""),
         "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged shoud have the flag notsetmodified=1"},
        {"assignment record of 20 bytes", replaced("datasize=\"24\"", "datasize=\"20\""),
         "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have a datasize of 24"},
        {"16 channels", replaced("<item text=\"All\"/>", ""),
         "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]"},
        {"CPU not transmitted",
         replaced("name=\"CPU\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\"",
                  "name=\"CPU\" processor_instance=\"P\" transmittedtoprocessor=\"0\""),
         "[XML] Internal Params Mandatory kCPU shoud be transmitted to the processor : add attribute "
         "processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\""},
        {"127 keyboard notes", mandatory + keyboard,
         "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard gui "
         "automatically"},
        {"128 note colours", mandatory + colours, ""},
    };
    for (const Case& c : cases)
    {
        ResetTables();
        LogCapture log;
        TempContentFile file(fileWith(c.mInternal));
        const int result = LoadContents(file.Path());
        if (c.mLog.empty())
        {
            EXPECT_EQ(result, 0) << c.mLabel << "\n" << log.Text();
            continue;
        }
        EXPECT_EQ(result, 3) << c.mLabel;
        EXPECT_TRUE(log.Contains(c.mLog)) << c.mLabel << "\n" << log.Text();
        // A failed check writes two lines: the specific reason, and this closing one with the path
        // appended directly after "exit.".
        EXPECT_TRUE(log.Contains("[XML] CheckInternalCorvaneMandatoryParameterDescriptors failed, exit." + file.Path()))
            << c.mLabel;
    }
}

// Calls the check directly on a hand-filled table. A loaded file could not get here with so few
// entries, because the loader appends its 50 generated internal parameters.
TEST_F(ContentLoaderTest, FewerThanSixInternalParameters)
{
    LogCapture log;
    // No LoadContents call prepares the tables here, so the test makes room for ten instruments
    // itself before it uses index 9, the last of them.
    InstrumentParamDescArray::getInstance()->ReserveInstruments(10);
    ParamDescriptor enabled;
    enabled.mName = "PluginEnabled";
    Table(9).AddInternalParam(enabled);
    ContentLoader loader(9, {});
    EXPECT_FALSE(loader.CheckInternalCorvaneMandatoryParameterDescriptors());
    EXPECT_TRUE(log.Contains("[XML] Missing Internal Params mandatory"));
}

TEST_F(ContentLoaderTest, GeneratedParameters)
{
    LogCapture log;
    TempContentFile main(ContentText(""));
    // The third argument lists the hardware names, which come back further down as the items of
    // "MIDI Controller".
    ASSERT_EQ(LoadContents(main.Path(), 0, {"Hardware A", "Hardware B"}), 0) << log.Text();
    const InstrumentParamDesc& table = Table();

    // An empty vst section still gets 17 reserved parameters and 2080 helpers.
    ASSERT_EQ(table.GetVstParamCount(), 17u + 2080u);
    // With nothing in the vst section, the reserved parameters take ids 0 to 16 and the helpers
    // start right behind them.
    EXPECT_EQ(table.GetFirstMIDICCHelperVstIndex(), 17u);
    EXPECT_EQ(table.GetMidiHelperBlockVstIndex(0), 0);
    const char* reservedOrder[] = {"VST_ProgramChange", "VST_PresetLoading", "Select Preset Timeout", "Browse Preset",
                                   "Validate Preset", "Browse Filter", "Validate Filter", "Select Multi Filter",
                                   "Clear Filters", "Active Filter Preset", "Active Filter Category",
                                   "SendValuesToMIDIController", "Previous Preset", "Next Preset",
                                   "Select Vostel Filter", "Oct Minus", "Oct Plus"};
    // The position in the array is the id, so this loop pins the order as well as the names.
    // Inserting a reserved parameter in the middle would shift the ids of those after it.
    for (std::uint32_t i = 0; i < 17; ++i)
    {
        const ParamDescriptor& d = table.GetDescriptor(i);
        EXPECT_EQ(d.mName, reservedOrder[i]);
        EXPECT_EQ(d.mDisplayName, reservedOrder[i]);
    }
    const ParamDescriptor& programChange = table.GetDescriptor(0);
    // Flags are compared as raw numbers here and below, so renumbering a flag constant fails the
    // test even if the loader's code stays the same.
    EXPECT_EQ(programChange.mVstFlags, 0x8000u);
    EXPECT_EQ(programChange.mFlags, 32u);
    ASSERT_EQ(programChange.mItems.size(), 128u);
    EXPECT_EQ(programChange.mItems[127], "127");
    EXPECT_FALSE(programChange.mHasProcessorParam);
    const ParamDescriptor& presetLoading = table.GetDescriptor(1);
    EXPECT_EQ(presetLoading.mVstFlags, 0u);
    EXPECT_EQ(presetLoading.mFlags, 8u + 32u);
    EXPECT_EQ(presetLoading.mResetValue, -1.0f);
    EXPECT_TRUE(table.GetDescriptor(11).mData == 0.5f);
    EXPECT_TRUE(table.GetDescriptor(12).mData == 0.0f);
    // Default and reset value are separate: this one rests at 0 and is reset to 0.5, while id 11
    // has 0.5 as its default.
    EXPECT_EQ(table.GetDescriptor(12).mResetValue, 0.5f);
    EXPECT_EQ(table.GetDescriptor(16).mVstFlags, 2u);
    EXPECT_EQ(table.GetDescriptor(16).mFlags, 32u);

    // The helpers run through the 130 controllers of one channel before the next channel starts:
    // id = 17 + (channel - 1) x 130 + controller. Channel 2 thus begins at 17 + 130, and
    // controller 129 of channel 16 sits at 17 + 15 x 130 + 129 = 17 + 2079, the last one.
    EXPECT_EQ(table.GetParamName(17), "MIDI CC helper 0 [1]");
    EXPECT_EQ(table.GetParamName(17 + 7), "MIDI CC helper 7 [1]");
    EXPECT_EQ(table.GetParamName(17 + 130), "MIDI CC helper 0 [2]");
    EXPECT_EQ(table.GetParamName(17 + 2079), "MIDI CC helper 129 [16]");
    std::uint32_t helperId = 0;
    ASSERT_TRUE(table.GetParamIdByName("MIDI CC helper 129 [16]", helperId));
    EXPECT_EQ(helperId, 17u + 2079u);
    const ParamDescriptor& lastHelper = table.GetDescriptor(17 + 2079);
    EXPECT_EQ(lastHelper.mVstFlags, 16u);
    EXPECT_FALSE(lastHelper.mHasProcessorParam);
    EXPECT_EQ(lastHelper.mFlags, 0u);
    // -1 lies below the normalised range of 0 to 1, so it cannot be mistaken for a position of a
    // controller.
    EXPECT_TRUE(lastHelper.mData == -1.0f);
    EXPECT_EQ(lastHelper.mResetValue, -1.0f);

    // Internal: the file's 6, then 50 generated.
    ASSERT_EQ(table.GetInternalParamCount(), 6u + 50u);
    // An internal id is this bit plus the position in the internal table. The file's parameters
    // hold positions 0 to 5, so the generated ones begin at 6: twenty __Mapped__ (6 to 25), twenty
    // __HW_Mapped__ (26 to 45), four single ones (46 to 49) and six BrowserFold (50 to 55), 50
    // together.
    constexpr std::uint32_t kBit = 0x80000000u;
    EXPECT_EQ(table.GetDescriptor(kBit | 6).mName, "__Mapped__0");
    EXPECT_EQ(table.GetDescriptor(kBit | 25).mName, "__Mapped__19");
    EXPECT_EQ(table.GetDescriptor(kBit | 26).mName, "__HW_Mapped__0");
    const ParamDescriptor& mapped = table.GetDescriptor(kBit | 45);
    EXPECT_EQ(mapped.mName, "__HW_Mapped__19");
    EXPECT_EQ(mapped.mFlags, 3u);
    EXPECT_TRUE(mapped.mIsMappingParam);
    ASSERT_EQ(mapped.mData.GetDataSize(), 4u);
    EXPECT_EQ(mapped.mData.GetData()[0], 0xFF);
    const ParamDescriptor& controller = table.GetDescriptor(kBit | 46);
    EXPECT_EQ(controller.mName, "MIDI Controller");
    EXPECT_EQ(controller.mItems, (std::vector<std::string>{"Hardware A", "Hardware B"}));
    EXPECT_EQ(controller.mFlags, 8u + 32u);
    EXPECT_EQ(table.GetDescriptor(kBit | 47).mName, "Hardware Display");
    EXPECT_EQ(table.GetDescriptor(kBit | 47).mData.GetDataSize(), 32u);
    EXPECT_EQ(table.GetDescriptor(kBit | 48).mName, "ShowLegacy");
    EXPECT_EQ(table.GetDescriptor(kBit | 48).mFlags, 4u + 16u);
    EXPECT_EQ(table.GetDescriptor(kBit | 49).mItems.size(), 10u);
    for (std::uint32_t i = 50; i < 56; ++i)
    {
        const ParamDescriptor& fold = table.GetDescriptor(kBit | i);
        // rfind with position 0 can match at the very start of the name and nowhere else, which
        // makes it a prefix test.
        EXPECT_EQ(fold.mName.rfind("BrowserFold", 0), 0u);
        EXPECT_TRUE(fold.mData == 1.0f) << fold.mName;
        EXPECT_EQ(fold.mFlags, 16u) << fold.mName;
    }
    EXPECT_EQ(table.GetDescriptor(kBit | 55).mName, "BrowserFoldPlaylists");

    // Another instrument gets no helpers; "MIDI Controller" then has the single item "None".
    TempContentFile other(ContentText(""));
    // A different path and a different instrument, so this is a fresh read (0) and neither a
    // repeat nor a refused second file.
    ASSERT_EQ(LoadContents(other.Path(), 4), 0) << log.Text();
    const InstrumentParamDesc& fourth = Table(4);
    EXPECT_EQ(fourth.GetVstParamCount(), 17u);
    // -1 says that the table has no helper block, unlike the 0 that instrument 0 returned above.
    EXPECT_EQ(fourth.GetMidiHelperBlockVstIndex(0), -1);
    std::uint32_t id = 0;
    ASSERT_TRUE(fourth.GetParamIdByName("MIDI Controller", id));
    EXPECT_EQ(fourth.GetDescriptor(id).mItems, (std::vector<std::string>{"None"}));
    // Files of other instruments add no processors.
    EXPECT_EQ(ProcessorDescriptors::getInstance()->GetCount(), 1u);
}

TEST_F(ContentLoaderTest, OstrumFilesKeepPlaceholders)
{
    struct Case
    {
        const char* mFileName;
        bool mPlaceholders;
    };
    // The special case depends on the file name without its last extension, compared exactly:
    // "Ostrum.xml" and "Ostrum" match, whereas "Ostrum.v2.xml" leaves "Ostrum.v2", and the
    // lower-case name differs too.
    for (const Case& c : {Case{"Ostrum.xml", true}, Case{"Ostrum", true}, Case{"Ostrum.v2.xml", false},
                          Case{"ostrum.xml", false}, Case{"Ostrum2.xml", false}})
    {
        ResetTables();
        LogCapture log;
        TempContentFile file(ContentText(""), c.mFileName);
        ASSERT_EQ(LoadContents(file.Path()), 0) << c.mFileName << log.Text();
        const InstrumentParamDesc& table = Table();
        // The placeholders take over ids 12 and 13 instead of being left out, so the parameters
        // behind them keep their ids; id 14 is the same in both variants.
        EXPECT_EQ(table.GetDescriptor(12).mName, c.mPlaceholders ? "Unused" : "Previous Preset") << c.mFileName;
        EXPECT_EQ(table.GetDescriptor(13).mName, c.mPlaceholders ? "Unused2" : "Next Preset") << c.mFileName;
        EXPECT_EQ(table.GetDescriptor(14).mName, "Select Vostel Filter");
        EXPECT_EQ(table.GetDescriptor(12).mVstFlags, 2u);
    }
}

TEST_F(ContentLoaderTest, Vst3ControllerParametersAreBound)
{
    LogCapture log;
    // The two names differ in the case of their prefix: "VST3_Ctrl" is recognised, "Vst3_Ctrl" is
    // treated as an ordinary parameter and keeps its VST flag 1.
    TempContentFile file(ContentText(R"(
        <param name="VST3_CtrlModWheel" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>
        <param name="Vst3_CtrlBreath" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE"/>)"));
    ASSERT_EQ(LoadContents(file.Path()), 0) << log.Text();
    const InstrumentParamDesc& table = Table();
    EXPECT_EQ(table.GetDescriptor(0).mVstFlags, 0u);
    EXPECT_FALSE(table.GetDescriptor(0).mMidiAssignable);
    EXPECT_EQ(table.GetDescriptor(1).mVstFlags, 1u);
    // Starts at a value that is not the expected one, so the 0 found afterwards proves that the
    // lookup wrote the id.
    std::uint32_t id = 99;
    // Controller 1 is the modulation wheel in the MIDI standard and 2 the breath controller. The
    // lookup returns 0 when the controller is bound and 1 when it is not.
    EXPECT_EQ(table.GetMidiControllerLocalId(1, id), 0);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(table.GetMidiControllerLocalId(2, id), 1);
    EXPECT_EQ(table.GetMidiControllerMap().size(), 1u);
}

TEST_F(ContentLoaderTest, ProcessorElements)
{
    LogCapture log;
    // Three processor elements, the middle one with an empty instance name. That one is logged and
    // left out, so C moves up to index 1.
    TempContentFile two("<rootnode version=\"1.0.0\"><processor instance=\"A\" libname=\"a\" libpath=\"/x\"/>"
                        "<processor instance=\"\" libname=\"b\" libpath=\"/y\"/>"
                        "<processor instance=\"C\" libname=\"c\" libpath=\"/z\" is_main=\"1\"/>"
                        "<vst/><internal>" +
                        MandatoryInternals() + "</internal></rootnode>");
    // The mandatory parameters name processor P, which this file does not declare.
    ASSERT_EQ(LoadContents(two.Path()), 3);
    EXPECT_TRUE(log.Contains("processor descriptor could not be added\n[LOG] ## instance_name = "));
    ProcessorDescriptors* list = ProcessorDescriptors::getInstance();
    // The load failed, yet the processors stay in the list: they were added before the parameters
    // were checked against them.
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_EQ(list->GetDescriptor(0).mProcessorType, "/x/liba.so");
    EXPECT_FALSE(list->GetDescriptor(0).mIsMain);
    EXPECT_EQ(list->GetDescriptor(1).mProcessorInstanceName, "C");
    EXPECT_TRUE(list->GetDescriptor(1).mIsMain);
    EXPECT_TRUE(log.Contains("Processor : id=A, name=/x/liba.so"));

    // A skipped empty instance does not fail an otherwise good file.
    ResetTables();
    log.Clear();
    TempContentFile skipped(ContentText("", "", "  <processor instance=\"\" libname=\"b\" libpath=\"/y\"/>\n"));
    EXPECT_EQ(LoadContents(skipped.Path()), 0) << log.Text();
    EXPECT_FALSE(ProcessorDescriptors::getInstance()->GetDescriptor(0).mIsMain);
}

// An instrument index has to be below kMaxInstrumentCount, so the constant itself is the first one
// refused. An empty path fails as well, with a message of its own.
TEST_F(ContentLoaderTest, LoaderOfAnInstrumentBeyondTheProductTable)
{
    LogCapture log;
    TempContentFile file(ContentText(""));
    EXPECT_EQ(LoadContents(file.Path(), kMaxInstrumentCount), 3);
    EXPECT_TRUE(log.Contains("is beyond the product table"));
    EXPECT_EQ(LoadContents("", 1), 3);
    EXPECT_TRUE(log.Contains("[XML] File not initialized, unlock and exit."));
}

#ifdef TOLVA_PROCESSOR_LIBRARY
namespace {

// Stands in for the host when the processor is initialised; its log and dump calls are dropped
// because the test reads the parameters directly.
class SilentHandler : public Corvane::Processor::IProcessorHandler
{
public:
    void Log(const char*, int) override {}
    void DumpData(const void*, std::uint32_t) override {}
};

// Name and default of every parameter the processor library reports.
std::map<std::string, float> ProcessorParameters()
{
    using namespace Corvane::Processor;
    std::map<std::string, float> parameters;
    // RTLD_NOW resolves the library's symbols here, so a missing one makes dlopen fail instead of
    // surfacing in a later call. RTLD_LOCAL keeps its symbols from being used to resolve those of
    // other libraries.
    void* library = dlopen(TOLVA_PROCESSOR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        // ADD_FAILURE records the error and goes on; the ASSERT macros cannot be used in a
        // function that returns a value. The empty map then fails the size check in the caller.
        ADD_FAILURE() << dlerror();
        return parameters;
    }
    auto* entry = reinterpret_cast<GetProcessorFactoryFunction*>(dlsym(library, kGetProcessorFactorySymbol));
    if (entry)
    {
        // Factory and processor live in this inner block so that they are destroyed before dlclose
        // below. Their destructors are code of the library and must not run after it is unloaded.
        std::unique_ptr<IProcessorFactory> factory(entry());
        std::unique_ptr<IProcessor_V3> processor(factory->CreateProcessor());
        SilentHandler handler;
        EXPECT_TRUE(processor->Init(&handler));
        for (std::uint32_t index = 0; index < processor->GetParameterCount(); ++index)
        {
            ParamInfo info{};
            info.mMax = 1.0f;
            info.mType = ParamInfo::kType_Float;
            std::uint32_t id = 0;
            EXPECT_TRUE(processor->GetParameterInfoByIndex(index, &id, &info));
            // A parameter for which GetParameter writes nothing keeps -1, which no normalised
            // default equals.
            float value = -1.0f;
            processor->GetParameter(id, &value);
            // The name is copied into the map's std::string key, so the result stays valid after
            // the library is closed. Two parameters with the same name would share one entry and
            // make the map smaller than the 38 the caller expects.
            parameters[info.mName] = value;
        }
        // Comes while the handler still exists: it is declared after the processor and therefore
        // destroyed before it.
        processor->Terminate();
    }
    dlclose(library);
    return parameters;
}

} // namespace

TEST_F(ContentLoaderTest, ProductFileBindsTheProcessorLibrary)
{
    const std::map<std::string, float> processor = ProcessorParameters();
    ASSERT_EQ(processor.size(), 38u);

    LogCapture log;
    ASSERT_EQ(LoadContents(ProductFile()), 0) << log.Text();
    // Holds pointers into the loaded tables, so it must not be used beyond a reset or another
    // load.
    std::map<std::string, const ParamDescriptor*> bound;
    for (const auto* descriptors : {&Table().GetVstParamDescriptors(), &Table().GetInternalParamDescriptors()})
        for (const ParamDescriptor& d : *descriptors)
            if (d.mProcessorIndex == 0 && d.mHasProcessorParam)
            {
                EXPECT_TRUE(processor.count(d.mProcessorParamName)) << d.mProcessorParamName;
                // emplace does not replace an existing entry and returns false in second, which
                // reveals a processor parameter bound by two descriptors.
                EXPECT_TRUE(bound.emplace(d.mProcessorParamName, &d).second) << d.mProcessorParamName;
            }
    // Each bound name exists in the processor and occurs once, so 38 entries mean that no
    // processor parameter is left out.
    EXPECT_EQ(bound.size(), 38u);
    // The file's defaults are what the processor holds after its reset, for what it reports back;
    // for a stepped parameter, the step that the processor's value plays (ParamSteps.h).
    for (const char* name : {"Enable Effect", "Stereo Mode", "Ch.1: Enable EQ", "Ch.2: Input Gain",
                             "Ch.1: Presence Freq", "Ch.2: HighPass Freq", "Ch.1: Output Trim", "Bypass"})
    {
        // Guards the operator[] calls below: for a missing name they would insert a null pointer
        // and then read through it.
        ASSERT_TRUE(bound.count(name)) << name;
        const std::size_t items = bound[name]->mIsDiscrete ? bound[name]->mItems.size() : 0;
        // The processor may report a value between two steps, which a stepped parameter cannot
        // hold. If it reports 0.5 for a list of six items, the file has to hold 3/5. For a
        // continuous parameter the item count passed is 0.
        EXPECT_TRUE(bound[name]->mData == ParamSteps::ToNearestStep(processor.at(name), items)) << name;
    }
}
#endif

} // namespace ContentLoader_test
} // namespace
