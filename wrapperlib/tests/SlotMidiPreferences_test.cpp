#include "wrapperlib/src/Params/IParametersModifier.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
namespace SlotMidiPreferences_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::TestParamController;
namespace PresetUtils = Corvane::JuceCorvaneLib::PresetUtils;

namespace {

constexpr int kPitchBend = 129;
constexpr int kAfterTouch = 128;
constexpr int kModWheel = 1;
constexpr int kExpression = 11;

// Instrument rows of the product table used as slot instruments.
constexpr uint32_t kOwnModWheelInstrument = 2; // has its own "VST3_CtrlModWheel" and "Panic"
constexpr uint32_t kPlainInstrument = 3;       // neither; takes its controllers from its file

// The product names the components would pass for the test's instrument rows.
std::string ProductName(uint32_t inInstrument)
{
    return "Test Instrument " + std::to_string(inInstrument);
}

std::string MidiFile(const std::vector<std::string>& inAssignments)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode>\n"
                       "  <defaultmidiconfig name=\"Default\"/>\n  <midiconfig name=\"Default\">\n";
    for (const std::string& a : inAssignments)
        text += "    <assignment " + a + "/>\n";
    return text + "  </midiconfig>\n</rootnode>\n";
}

std::string Assign(int inController, int inChannel, int inParamIndex)
{
    return "controller=\"" + std::to_string(inController) + "\" channel=\"" + std::to_string(inChannel) +
           "\" paramid=\"" + std::to_string(inParamIndex) + "\"";
}

void Write(const std::string& inPath, const std::string& inText)
{
    std::filesystem::create_directories(std::filesystem::path(inPath).parent_path());
    std::ofstream(inPath) << inText;
}

class SlotMidiPreferences : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sHome = new testsupport::TempDir();
        // Before the first use of a fresh Resources, which reads the program-data folder once.
        ::setenv("XDG_DATA_HOME", (*sHome / "data").c_str(), 1);
        Corvane::Resources::deleteInstance();
        sProgramData = Corvane::Resources::getInstance()->GetProgramDataPath();

        InstrumentParamDescArray::deleteInstance();
        auto* array = InstrumentParamDescArray::getInstance();
        array->ReserveInstruments(4);
        InstrumentParamDesc& main = array->GetInstrumentDesc(0);
        for (const char* name : {"Gain", "VST3_PitchBend", "VST3_CtrlModWheel", "VST3_CtrlExpression", "VST3_AfterTouch",
                                 "OnlySlot1_VST3_CtrlModWheel", "OnlySlot2_VST3_CtrlModWheel", "Panic",
                                 "SlotTransfer1_VST3_PitchBend", "SlotTransfer2_VST3_CtrlModWheel"})
            main.AddVstParam(FloatDescriptor(name));
        main.BindSteinbergId("VST3_PitchBend", kPitchBend, false);
        main.BindSteinbergId("VST3_CtrlModWheel", kModWheel, false);
        main.BindSteinbergId("VST3_CtrlExpression", kExpression, false);
        // "VST3_AfterTouch" stays without a controller number.

        InstrumentParamDesc& own = array->GetInstrumentDesc(kOwnModWheelInstrument);
        for (int i = 0; i < 10; ++i)
            own.AddVstParam(FloatDescriptor("P" + std::to_string(i)));
        own.AddVstParam(FloatDescriptor("VST3_CtrlModWheel")); // index 10
        own.AddVstParam(FloatDescriptor("Panic"));             // index 11

        InstrumentParamDesc& plain = array->GetInstrumentDesc(kPlainInstrument);
        for (int i = 0; i < 10; ++i)
            plain.AddVstParam(FloatDescriptor("Q" + std::to_string(i)));

        const auto own1 = IParametersModifier::GetMidiPreferencesCandidates(sProgramData, ProductName(kOwnModWheelInstrument));
        // Both the "/tmp/" and the resources candidate: only the first is read.
        Write(own1[0], MidiFile({Assign(kPitchBend, 0, 3), Assign(kModWheel, 0, 1)}));
        Write(own1[1], MidiFile({Assign(kPitchBend, 0, 4)}));

        const auto plain3 = IParametersModifier::GetMidiPreferencesCandidates(sProgramData, ProductName(kPlainInstrument));
        // Only the third candidate, below the preset-hosting product's folder.
        Write(plain3[2], MidiFile({Assign(kModWheel, 3, 7), Assign(kModWheel, 0, 5), Assign(kPitchBend, 0, 2),
                                   Assign(kExpression, 0, 99), Assign(kAfterTouch, 0, 6)}));
    }

    static void TearDownTestSuite()
    {
        InstrumentParamDescArray::deleteInstance();
        Corvane::Resources::deleteInstance();
        delete sHome;
        sHome = nullptr;
    }

    void SetUp() override
    {
        mController = std::make_unique<TestParamController>();
        Bind(0, 0);
        mController->CreateParameters(0);
    }

    void Bind(uint32_t inSlot, int32_t inInstrument)
    {
        mController->GetParamDescProxy().SetInstrumentIndexForSlot(inSlot, inInstrument);
        mController->ResolveParamIds(inSlot);
        if (inInstrument >= 0)
            mController->LoadMidiPreferences(inSlot, ProductName(static_cast<uint32_t>(inInstrument)));
    }

    void LoadBothSlots()
    {
        Bind(1, kOwnModWheelInstrument);
        Bind(2, kPlainInstrument);
    }

    std::vector<uint32_t> Targets(const std::string& inMainName)
    {
        IParametersModifier::SlotTargetList list;
        list.Append(12345); // cleared by the call
        mController->GetSlotTargetParamIds(mController->IdOf(inMainName), list);
        return std::vector<uint32_t>(list.mIds.begin(), list.mIds.begin() + list.size());
    }

    static uint32_t Id(uint32_t inSlot, uint32_t inIndex) { return inSlot * kParamIdsPerSlot + inIndex; }

    static testsupport::TempDir* sHome;
    static std::string sProgramData;
    std::unique_ptr<TestParamController> mController;
};

testsupport::TempDir* SlotMidiPreferences::sHome = nullptr;
std::string SlotMidiPreferences::sProgramData;

TEST_F(SlotMidiPreferences, CandidatesFollowTheProgramDataLayout)
{
    const auto paths = IParametersModifier::GetMidiPreferencesCandidates("/d", "Synth A V");
    EXPECT_EQ(paths[0], "/d/Corvane/Synth A V/tmp/plugin.prefmidi.xml");
    EXPECT_EQ(paths[1], "/d/Corvane/Synth A V/resources/plugin.prefmidi.xml");
    EXPECT_EQ(paths[2], "/d/Corvane/" + PresetUtils::GetProductName(1) + "/resources/Synth A V/resources/plugin.prefmidi.xml");
}

TEST_F(SlotMidiPreferences, SlotZeroAloneForwardsNothing)
{
    mController->LoadMidiPreferences(0, "Tolva-Pre");
    EXPECT_TRUE(Targets("VST3_CtrlModWheel").empty());
    EXPECT_TRUE(Targets("Panic").empty());
}

TEST_F(SlotMidiPreferences, ForwardingTargetsOfEachMainParameter)
{
    LoadBothSlots();
    struct Case
    {
        const char* mName;
        std::vector<uint32_t> mExpected;
    };
    const Case cases[] = {
        // Own same-name parameter in slot 1 wins over its file; slot 2 takes channel 0 of its file.
        {"VST3_CtrlModWheel", {Id(1, 10), Id(2, 5)}},
        {"OnlySlot1_VST3_CtrlModWheel", {Id(1, 10)}},
        {"OnlySlot2_VST3_CtrlModWheel", {Id(2, 5)}},
        // Slot 1 reads its "/tmp/" file (index 3), not the resources one (index 4).
        {"VST3_PitchBend", {Id(1, 3), Id(2, 2)}},
        // Index 99 lies beyond slot 2's instrument; slot 1's file does not assign it.
        {"VST3_CtrlExpression", {}},
        // Slot 0's "VST3_AfterTouch" has no controller number: the file's entry is not reached.
        {"VST3_AfterTouch", {}},
        // Only slot 1's instrument has "Panic".
        {"Panic", {Id(1, 11)}},
        {"Gain", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Targets(c.mName), c.mExpected) << c.mName;

    // A slot id, and an id no slot has, give nothing.
    IParametersModifier::SlotTargetList list;
    mController->GetSlotTargetParamIds(Id(1, 10), list);
    EXPECT_EQ(list.size(), 0u);
    mController->GetSlotTargetParamIds(0xFFFFFFFFu, list);
    EXPECT_EQ(list.size(), 0u);
}

TEST_F(SlotMidiPreferences, TransferSwitchesTurnOneSlotOff)
{
    LoadBothSlots();
    mController->Change("SlotTransfer1_VST3_PitchBend", 0.0f);
    EXPECT_EQ(Targets("VST3_PitchBend"), (std::vector<uint32_t>{Id(2, 2)}));
    mController->Change("SlotTransfer1_VST3_PitchBend", 0.5f);
    EXPECT_EQ(Targets("VST3_PitchBend"), (std::vector<uint32_t>{Id(1, 3), Id(2, 2)}));

    mController->Change("SlotTransfer2_VST3_CtrlModWheel", 0.0f);
    EXPECT_EQ(Targets("VST3_CtrlModWheel"), (std::vector<uint32_t>{Id(1, 10)}));
    EXPECT_TRUE(Targets("OnlySlot2_VST3_CtrlModWheel").empty());
    // "Panic" ignores the switches.
    mController->Change("SlotTransfer1_VST3_PitchBend", 0.0f);
    EXPECT_EQ(Targets("Panic"), (std::vector<uint32_t>{Id(1, 11)}));
}

TEST_F(SlotMidiPreferences, ReloadingOrEmptyingASlotReplacesItsTargets)
{
    LoadBothSlots();
    // The other instrument in slot 2: its own "VST3_CtrlModWheel" now, and its "Panic".
    Bind(2, kOwnModWheelInstrument);
    EXPECT_EQ(Targets("VST3_CtrlModWheel"), (std::vector<uint32_t>{Id(1, 10), Id(2, 10)}));
    EXPECT_EQ(Targets("Panic"), (std::vector<uint32_t>{Id(1, 11), Id(2, 11)}));

    Bind(1, -1);
    EXPECT_EQ(Targets("VST3_CtrlModWheel"), (std::vector<uint32_t>{Id(2, 10)}));
    EXPECT_EQ(Targets("Panic"), (std::vector<uint32_t>{Id(2, 11)}));
}

// A FIFO in the first candidate's place, as anyone may make in the user's folder: it is passed
// over at once and the next file that is one is read. Should the load block, a writer that comes
// and goes lets it go after the bound.
TEST_F(SlotMidiPreferences, AFifoInACandidatesPlaceIsPassedWithoutWaiting)
{
    const std::string fifo =
        IParametersModifier::GetMidiPreferencesCandidates(sProgramData, ProductName(kPlainInstrument))[0];
    std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto load = std::async(std::launch::async, [this] { Bind(2, kPlainInstrument); });
    const bool blocked = load.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (blocked)
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    load.get();
    std::filesystem::remove(fifo);
    EXPECT_FALSE(blocked);
    EXPECT_EQ(Targets("VST3_PitchBend"), (std::vector<uint32_t>{Id(2, 2)}));
}

TEST_F(SlotMidiPreferences, WithoutAnyFileOnlySameNameTargetsRemain)
{
    // Row 4 has no file anywhere.
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(5);
    InstrumentParamDesc& bare = array->GetInstrumentDesc(4);
    if (bare.GetVstParamCount() == 0)
        bare.AddVstParam(FloatDescriptor("VST3_PitchBend"));
    Bind(1, 4);
    EXPECT_EQ(Targets("VST3_PitchBend"), (std::vector<uint32_t>{Id(1, 0)}));
    EXPECT_TRUE(Targets("VST3_CtrlModWheel").empty());
}

TEST_F(SlotMidiPreferences, SlotBeyondTheTableRaises)
{
    EXPECT_THROW(mController->LoadMidiPreferences(3, "Synth A V"), std::out_of_range);
}

} // namespace

} // namespace SlotMidiPreferences_test
} // namespace
