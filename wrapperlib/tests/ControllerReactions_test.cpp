// The edit controller's reactions to its reserved parameters, on a contents file that defines the
// keyboard, split and MIDI-mode parameters: hardware keys and encoders against a recording browser,
// split-point learning, octave shifts, part transfers while tabs are held, a mapping source's
// value in a preset load, and the key messages a keyboard-showing host receives.

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/LogCapture.h"

#include "basictools/MidiUtils.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/tests/PresetBrowser/PresetBrowserTestSupport.h"
#include "wrapperlib/src/GUI/PresetManager.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace ControllerReactions_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using JuceCorvaneLib::HardwareDisplayItem;

std::string Run(const std::string& inPrefix, int inCount, const std::string& inAttributes = std::string())
{
    std::string text;
    for (int i = 1; i <= inCount; ++i)
        text += "<param name=\"" + inPrefix + std::to_string(i) +
                "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" " + inAttributes + "/>\n";
    return text;
}

std::string Param(const std::string& inName, const std::vector<std::string>& inItems = {})
{
    std::string text = "<param name=\"" + inName +
                       "\" processor_instance=\"P\" processor_paramname=\"DONT_TRANSMIT_TO_ENGINE\" defaultvalnorm=\"0\"";
    if (inItems.empty())
        return text + "/>\n";
    text += ">";
    for (const std::string& item : inItems)
        text += "<item text=\"" + item + "\"/>";
    return text + "</param>\n";
}

std::string FixtureText()
{
    const std::string internal =
        Run("KeyboardNote", 128, "defaultvalnorm=\"0\"") + Run("NoteColor", 128, "defaultvalnorm=\"0\"") +
        Run("ControllerTabSelect", 3, "defaultvalnorm=\"0\"") +
        Param("FirstPlayableNote", {"C-2", "C#-2", "D-2", "D#-2"}) +
        Param("MIDITakeOverMode", {"None", "Hook", "Scale", "Other"}) + Param("Split Mode") + Param("Split Point") +
        Param("Bass On/Off") + Param("Grey Keys") + Param("Lower Split") + Param("Upper Split") + Param("MIDI Mode") +
        Param("Slot1_LowNote") + Param("Slot1_HighNote") + Param("Slot1_TransposeOctave", {"-1", "0", "+1"}) +
        Param("Slot2_LowNote") + Param("Slot2_HighNote") + Param("Slot2_TransposeOctave", {"-1", "0", "+1"}) +
        Param("EngineLoading") + Param("SlotTransfer1_Target") + Param("SlotTransfer2_Target");
    // The controller tabs are followed by the mapping manager, which needs a mapping source.
    const std::string mapping = R"(<param name="Mapping1" processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE" is_mapping_param="1"/>)"
                                "\n" + Param("MapControllerTab");
    return test::ContentText(R"(<param name="Gain" processor_instance="P" processor_paramname="gain" mappable="1" mapping_param="Mapping1"/>
<param name="Target" processor_instance="P" processor_paramname="target"/>)",
                             internal + mapping);
}

// The browser's hardware side, recording its calls.
class RecordingBrowser final : public JuceCorvaneLib::IHardwareBrowser
{
public:
    void StepPresetSelection(int inStep) override { Record("step " + std::to_string(inStep)); }
    HardwareDisplayItem SelectPresetInResults(int inStep) override
    {
        Record("select " + std::to_string(inStep));
        return mItem;
    }
    std::string FormatBrowseItem(const HardwareDisplayItem& inItem) const override { return "browse " + inItem.mValue; }
    void ValidatePresetSelection() override { Record("validate"); }
    std::string GetHardwareDisplayText(int inSlot) const override { return "slot " + std::to_string(inSlot); }
    std::string GetHardwareDisplayTitle(const std::string& inTitle) const override { return "title " + inTitle; }
    int GetCurrentSlot() const override { return 1; }
    bool GetHardwareFilterFlag() const override { return mFilterFlag; }
    HardwareDisplayItem BrowseFilter(int inStep) override
    {
        Record("filter " + std::to_string(inStep));
        return mItem;
    }
    HardwareDisplayItem ValidateFilter(bool inPressed) override
    {
        Record(std::string("validate filter ") + (inPressed ? "1" : "0"));
        return mItem;
    }
    bool SelectMultiFilter(bool inPressed) override
    {
        Record(std::string("multi ") + (inPressed ? "1" : "0"));
        return mMultiHandled;
    }
    void SelectHardwareFilter(int inFilter) override { Record("hardware filter " + std::to_string(inFilter)); }
    void ClearFilters() override { Record("clear"); }
    HardwareDisplayItem GetActivePresetItem() override { return mItem; }
    HardwareDisplayItem GetActiveCategoryItem() override { return mItem; }
    void SetPreviousPresetPressed(bool inPressed) override { Record(std::string("previous ") + (inPressed ? "1" : "0")); }
    void SetNextPresetPressed(bool inPressed) override { Record(std::string("next ") + (inPressed ? "1" : "0")); }
    void SetControllerTabPressed(int inTab, bool inPressed) override
    {
        Record("tab " + std::to_string(inTab) + (inPressed ? " 1" : " 0"));
    }

    void Record(const std::string& inCall) { mCalls.push_back(inCall); }

    std::vector<std::string> mCalls;
    HardwareDisplayItem mItem{"Value", "Title", true};
    bool mFilterFlag = false;
    bool mMultiHandled = true;
};

class TestController final : public BaseController
{
public:
    TestController() : BaseController("Reactions") {}
    RecordingBrowser* mBrowser = nullptr;

protected:
    JuceCorvaneLib::IHardwareBrowser& GetHardwareBrowser() override
    {
        if (!mBrowser)
            return BaseController::GetHardwareBrowser();
        return *mBrowser;
    }
};

// The host side of the keyboard messages: the can-do answer and the vendor-specific calls.
struct KeyHost
{
    static std::intptr_t Callback(vst2::Effect*, std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue,
                                  void* inPtr, float)
    {
        if (inOpcode == vst2::kHostCanDo)
        {
            ++sCanDoQuestions;
            return std::string(static_cast<const char*>(inPtr)) == NKSHostNotifier::kCanDoText ? sAnswer : 0;
        }
        if (inOpcode == vst2::kHostVendorSpecific && inValue == 2)
        {
            const auto* bytes = static_cast<const std::uint8_t*>(inPtr);
            sMessages.push_back({inIndex, bytes[0], bytes[1]});
        }
        return 0;
    }

    struct Message
    {
        std::int32_t mCode;
        int mNote;
        int mByte;
        bool operator==(const Message& inOther) const
        {
            return mCode == inOther.mCode && mNote == inOther.mNote && mByte == inOther.mByte;
        }
    };
    static inline std::vector<Message> sMessages;
    static inline std::intptr_t sAnswer = 1;
    static inline int sCanDoQuestions = 0;
};

// The colour each note got last, -1 for none; the messages are code 20 only.
std::vector<int> LastColours(const std::vector<KeyHost::Message>& inMessages)
{
    std::vector<int> colours(128, -1);
    for (const KeyHost::Message& message : inMessages)
        if (message.mCode == NKSHostNotifier::kKeyColourCode)
            colours[static_cast<std::size_t>(message.mNote)] = message.mByte;
    return colours;
}

class ControllerReactionsTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        test::ResetTables();
        sFolder = std::make_unique<test::TempContentFile>(FixtureText(), "Reactions.xml");
        const std::string path = sFolder->Path();
        std::ofstream(path.substr(0, path.rfind('/')) + "/mapping.pref.xml")
            << R"(<?xml version="1.0" encoding="utf-8"?><rootnode><param name="Mapping" dest_slot="current"><dest name="Target"/></param></rootnode>)";
    }
    static void TearDownTestSuite()
    {
        sFolder.reset();
        test::ResetTables();
    }

    void SetUp() override
    {
        // Each test: a test's own user folders (a preset tree) make the resources afresh.
        const std::string path = sFolder->Path();
        Resources::getInstance()->AddNewResourcesPath(path.substr(0, path.rfind('/') + 1));
        KeyHost::sMessages.clear();
        KeyHost::sAnswer = 1;
        KeyHost::sCanDoQuestions = 0;
        mController = Steinberg::owned(new TestController);
        mController->mBrowser = &mBrowser;
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk);
        mController->SetNKSHostNotifier(&mNotifier);
    }

    void TearDown() override
    {
        mController->SetNKSHostNotifier(nullptr);
        mController->terminate();
    }

    std::uint32_t Id(const std::string& inName)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, inName, id)) << inName;
        return id;
    }
    void Set(const std::string& inName, float inValue, std::uint32_t inReason = ChangeReason::kController)
    {
        mController->SetParamFromX(inReason, Id(inName), ParamValue(inValue));
    }
    float Get(const std::string& inName) { return mController->GetParamNormalized(Id(inName)); }
    float Internal(const std::string& inName) { return mController->GetParamInterface(Id(inName)).GetValue().GetFloat(); }
    // The "Hardware Display" parameter's text, which the hardware action sends (zeros before any).
    std::string Display()
    {
        const ParamValue& value = mController->GetParamInterface(Id("Hardware Display")).GetValue();
        const auto* text = reinterpret_cast<const char*>(value.GetData());
        return std::string(text, std::find(text, text + value.GetDataSize(), '\0'));
    }
    void PressKey(int inNote, float inValue, std::uint32_t inReason = ChangeReason::kMidiController)
    {
        Set("KeyboardNote" + std::to_string(inNote + 1), inValue, inReason);
    }

    static inline std::unique_ptr<test::TempContentFile> sFolder;
    // Not reference counted: owned here.
    std::unique_ptr<Steinberg::Vst::HostApplication> mContext = std::make_unique<Steinberg::Vst::HostApplication>();
    RecordingBrowser mBrowser;
    NKSHostNotifier mNotifier{nullptr, &KeyHost::Callback};
    Steinberg::IPtr<TestController> mController;
};

TEST_F(ControllerReactionsTest, KeysSendTheirStateAndLearnTheSplitPointOnlyWhileTab1IsHeld)
{
    // A position not yet caught by take-over changes nothing at all.
    PressKey(60, 1.0f, ChangeReason::kNotifyOnly);
    EXPECT_TRUE(KeyHost::sMessages.empty());

    PressKey(60, 1.0f);
    EXPECT_EQ(KeyHost::sMessages, (std::vector<KeyHost::Message>{{19, 60, 1}}));
    EXPECT_EQ(Get("Slot1_HighNote"), 0.0f) << "no split learnt without tab 1";

    Set("ControllerTabSelect1", 1.0f, ChangeReason::kMidiController);
    PressKey(60, 0.0f);
    EXPECT_EQ(Get("Slot1_HighNote"), 0.0f) << "a release learns nothing";

    PressKey(60, 1.0f);
    EXPECT_FLOAT_EQ(Get("Slot1_LowNote"), 0.0f);
    EXPECT_FLOAT_EQ(Get("Slot1_HighNote"), 59.0f / 127.0f);
    EXPECT_FLOAT_EQ(Get("Slot2_LowNote"), 60.0f / 127.0f);
    EXPECT_FLOAT_EQ(Get("Slot2_HighNote"), 1.0f);
    EXPECT_EQ(Display(), "Split Point:\n" + MidiUtils::GetNoteName(60));

    // The same key-down again is no new learn.
    mController->ShowOnHardwareDisplay("unchanged");
    PressKey(60, 1.0f);
    EXPECT_EQ(Display(), "unchanged");

    // The learnt key with another velocity switches the split off.
    PressKey(60, 0.8f);
    EXPECT_FLOAT_EQ(Get("Slot1_HighNote"), 1.0f);
    EXPECT_FLOAT_EQ(Get("Slot2_LowNote"), 0.0f);
    EXPECT_EQ(Display(), "Split Point:\nOff");

    // Another key learns again; a preset load of slot 1 keeps the state, of slot 0 clears it.
    PressKey(36, 1.0f);
    EXPECT_FLOAT_EQ(Get("Slot2_LowNote"), 36.0f / 127.0f);
    mController->ResetSplitPointLearning(1);
    mController->ShowOnHardwareDisplay("unchanged");
    PressKey(36, 1.0f);
    EXPECT_EQ(Display(), "unchanged");
    mController->ResetSplitPointLearning(0);
    PressKey(36, 1.0f);
    EXPECT_EQ(Display(), "Split Point:\n" + MidiUtils::GetNoteName(36));
}

TEST_F(ControllerReactionsTest, EncodersStepByOneDetentAndComeBackToRest)
{
    const float rest = 64.0f / 127.0f;
    const struct
    {
        float mValue;
        std::vector<std::string> mCalls;
    } cases[] = {
        {65.0f / 127.0f, {"step 1"}}, {1.0f / 127.0f, {"step -1"}}, {rest, {}}, {0.0f, {}}, {1.0f, {"step 1"}}};
    for (const auto& c : cases)
    {
        mBrowser.mCalls.clear();
        Set("Select Preset Timeout", c.mValue);
        EXPECT_EQ(mBrowser.mCalls, c.mCalls) << c.mValue;
        if (!c.mCalls.empty())
        {
            EXPECT_FLOAT_EQ(Get("Select Preset Timeout"), rest);
        }
    }

    mBrowser.mCalls.clear();
    Set("Browse Preset", 63.0f / 127.0f);
    EXPECT_EQ(mBrowser.mCalls, std::vector<std::string>{"select -1"});
    EXPECT_EQ(Display(), "browse Value");

    Set("Browse Filter", 66.0f / 127.0f);
    EXPECT_EQ(mBrowser.mCalls.back(), "filter 1");
    EXPECT_EQ(Display(), "Title:\n*Value");
    EXPECT_FLOAT_EQ(Get("Browse Filter"), rest);
}

TEST_F(ControllerReactionsTest, ButtonsOfTheHardwareControllerReachTheBrowser)
{
    // Buttons that only a MIDI controller presses ignore other sources.
    Set("Previous Preset", 1.0f);
    Set("Clear Filters", 1.0f);
    EXPECT_TRUE(mBrowser.mCalls.empty());

    Set("Previous Preset", 1.0f, ChangeReason::kMidiController);
    Set("Next Preset", 0.0f, ChangeReason::kMidiController);
    Set("ControllerTabSelect2", 1.0f, ChangeReason::kMidiController);
    Set("Clear Filters", 1.0f, ChangeReason::kMidiController);
    Set("Validate Preset", 1.0f);
    EXPECT_EQ(mBrowser.mCalls,
              (std::vector<std::string>{"previous 1", "next 0", "tab 1 1", "clear", "validate"}));

    // Validate released: the slot's text, and the filter buttons' light goes out with the flag.
    mBrowser.mFilterFlag = true;
    Set("Hardware Vostel Filter Display", 1.0f);
    Set("Validate Preset", 0.0f);
    EXPECT_EQ(Display(), "slot 1");
    EXPECT_EQ(Get("Hardware Vostel Filter Display"), 0.0f);

    Set("Active Filter Preset", 1.0f, ChangeReason::kMidiController);
    EXPECT_EQ(Display(), "title Title:\nValue");
    mBrowser.mItem.mMarked = false;
    Set("Active Filter Category", 1.0f, ChangeReason::kMidiController);
    EXPECT_EQ(Display(), "Title:\n Value");

    // An empty item shows nothing.
    mController->ShowOnHardwareDisplay("unchanged");
    mBrowser.mItem.mValue.clear();
    Set("Validate Filter", 1.0f);
    EXPECT_EQ(Display(), "unchanged");

    // A multi-filter press the browser does not handle goes back to 0.
    mBrowser.mMultiHandled = false;
    Set("Select Multi Filter", 1.0f, ChangeReason::kMidiController);
    EXPECT_EQ(Get("Select Multi Filter"), 0.0f);
}

TEST_F(ControllerReactionsTest, FilterButtonsLightOneFilterAndThePressedLitButtonClearsIt)
{
    const float button2 = 3.5f / 128.0f; // odd 3: button 2 pressed
    const float released = 2.5f / 128.0f;
    Set("Select Vostel Filter", released, ChangeReason::kMidiController);
    EXPECT_TRUE(mBrowser.mCalls.empty());

    Set("Select Vostel Filter", button2, ChangeReason::kMidiController);
    EXPECT_EQ(mBrowser.mCalls.back(), "hardware filter 2");
    EXPECT_FLOAT_EQ(Get("Hardware Vostel Filter Display"), 2.0f / 9.0f);

    Set("Select Vostel Filter", released, ChangeReason::kMidiController);
    Set("Select Vostel Filter", button2, ChangeReason::kMidiController);
    EXPECT_EQ(mBrowser.mCalls.back(), "hardware filter 0");
    EXPECT_EQ(Get("Hardware Vostel Filter Display"), 0.0f);
}

TEST_F(ControllerReactionsTest, OctaveButtonsShiftThePartsWhoseTabIsHeldAndStopAtTheEnds)
{
    Set("Oct Minus", 1.0f, ChangeReason::kMidiController);
    EXPECT_EQ(Get("Slot1_TransposeOctave"), 0.0f);
    EXPECT_EQ(Display(), "");

    Set("Slot1_TransposeOctave", 0.5f);
    Set("ControllerTabSelect2", 1.0f, ChangeReason::kMidiController);
    Set("ControllerTabSelect3", 1.0f, ChangeReason::kMidiController);
    Set("Oct Minus", 1.0f, ChangeReason::kMidiController);
    EXPECT_EQ(Get("Slot1_TransposeOctave"), 0.0f);
    EXPECT_EQ(Get("Slot2_TransposeOctave"), 0.0f);
    EXPECT_EQ(Display(), "Part 2 Oct:\n-1") << "part 1 first, then part 2";

    // At the first item it stays there and still shows it.
    Set("Oct Minus", 0.0f, ChangeReason::kMidiController);
    mController->OctaveShift(1, -1);
    EXPECT_EQ(Get("Slot1_TransposeOctave"), 0.0f);
    EXPECT_EQ(Display(), "Part 1 Oct:\n-1");
    mController->OctaveShift(1, +1);
    mController->OctaveShift(1, +1);
    mController->OctaveShift(1, +1);
    EXPECT_FLOAT_EQ(Get("Slot1_TransposeOctave"), 1.0f);
    EXPECT_EQ(Display(), "Part 1 Oct:\n+1");
}

TEST_F(ControllerReactionsTest, TakeOverChoiceReachesTheMidiStore)
{
    Set("MIDITakeOverMode", 0.5f);
    EXPECT_EQ(mController->GetGlobalTakeOverMode(), 2);
    Set("MIDITakeOverMode", 1.0f); // position 3: no such mode
    EXPECT_EQ(mController->GetGlobalTakeOverMode(), 2);

}

TEST_F(ControllerReactionsTest, WithoutABrowserTheHardwareRowsAreLoggedAndColoursStillFollow)
{
    mController->mBrowser = nullptr;
    test::LogCapture log;
    Set("FirstPlayableNote", 0.6f); // position 2
    KeyHost::sMessages.clear();
    EXPECT_NO_THROW(Set("Browse Preset", 1.0f));
    EXPECT_NO_THROW(Set("VST_PresetLoading", 0.0f));
    EXPECT_NE(log.Text().find("hasn't been created yet"), std::string::npos) << log.Text();
    EXPECT_EQ(KeyHost::sMessages, (std::vector<KeyHost::Message>{{20, 0, 17}, {20, 1, 17}, {20, 0, 17}, {20, 1, 17}}));
}

// The real browser controller behind the hardware rows: the edit controller finds its hardware
// side through the preset manager, and the preset and filter rows run without a logged failure.
TEST_F(ControllerReactionsTest, ARealBrowserControllerAnswersTheHardwareRows)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceCorvaneLib::test::PresetTree tree;
    PresetManager& manager = *mController->GetPresetManager();
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    JuceCorvaneLib::PresetBrowserController& browser = manager.GetPresetBrowserController();
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return !browser.IsUpdatePending(); }));
    JuceCorvaneLib::PresetDataId id;
    id.mPack = "Pads";
    id.mType = "Keys";
    id.mSoundDesigner = "Tester";
    id.mInstrumentId = JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId();
    for (const char* name : {"Alpha", "Beta"})
    {
        id.mName = name;
        ASSERT_GT(browser.UpdatePresetInDatabase(id, tree.Root() + "/" + tree.Product() + "/User/Pads/" + name,
                                                 1600000000, true),
                  0);
    }
    browser.filterPresetList("", JuceCorvaneLib::PresetBrowserController::SFilterArgs{false, 2, 1, false, 0, false});
    ASSERT_EQ(browser.GetModel().mRows.size(), 2u);
    mController->mBrowser = nullptr;

    test::LogCapture log;
    const float step = 65.0f / 127.0f;
    Set("Browse Preset", step);
    EXPECT_NE(Display().find("Beta"), std::string::npos) << Display();
    // Without the browser's screen the hardware cursor has no filter entries: the filter rows leave
    // the browsed preset shown; the active preset row shows the current preset again, and the
    // released validation asks for a browse.
    struct SRow
    {
        const char* mName;
        float mValue;
        const char* mShown;
    };
    const SRow rows[] = {
        {"Browse Filter", step, "Beta"},
        {"Validate Filter", 1.0f, "Beta"},
        {"Validate Filter", 0.0f, "Beta"},
        {"Select Multi Filter", 1.0f, "Beta"},
        {"Select Multi Filter", 0.0f, "Beta"},
        {"Select Vostel Filter", 3.5f / 128.0f, "Beta"},
        {"Active Filter Preset", 1.0f, "Alpha"},
        {"Active Filter Category", 1.0f, "Alpha"},
        {"Clear Filters", 1.0f, "Alpha"},
        {"Validate Preset", 0.0f, "Browse to load"},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.mName);
        EXPECT_NO_THROW(Set(row.mName, row.mValue, ChangeReason::kMidiController));
        EXPECT_EQ(Display(), std::string("Tolva-Pre:\n") + row.mShown);
        EXPECT_EQ(browser.GetModel().mRows.size(), 2u) << "the results stay";
    }
    for (const char* failure : {"| error", "failed", "does not serve", "hasn't been created"})
        EXPECT_EQ(log.Count(failure), 0u) << log.Text();
    // No warning but the host's: this fixture gives the controller no component handler.
    for (const std::string& line : log.LinesContaining("| warning"))
        EXPECT_NE(line.find("could not send vst param perform edit"), std::string::npos) << line;
    manager.SetPresetBrowserController(nullptr);
}

// The hardware's tab buttons select the browser's part on their release, which the controller's
// tab and display then show: on a Single, tab 2 its own part and tab 3 the second part of the
// Multi it becomes; tab 1 is no part of a Single.
TEST_F(ControllerReactionsTest, TabButtonsSelectTheBrowsersPart)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceCorvaneLib::test::PresetTree tree;
    PresetManager& manager = *mController->GetPresetManager();
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    JuceCorvaneLib::PresetBrowserController& browser = manager.GetPresetBrowserController();
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return !browser.IsUpdatePending(); }));
    mController->mBrowser = nullptr;
    // A Single no preset was loaded into: the display asks for one.
    ASSERT_NE(manager.GetCurrentPreset().mId.mMode, JuceCorvaneLib::PresetDataId::kMultiMode);
    ASSERT_EQ(manager.GetCurrentPreset().mId.mName, "");
    struct Case
    {
        const char* mTab;
        float mSelectedTab;
        std::string mShown;
    };
    const Case cases[] = {
        {"ControllerTabSelect2", 1.0f / 3.0f, "Tolva-Pre:\nBrowse to load"},
        {"ControllerTabSelect1", 1.0f / 3.0f, "Tolva-Pre:\nBrowse to load"},
        {"ControllerTabSelect3", 2.0f / 3.0f, "Part2 Preset:\nBrowse to load"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mTab);
        Set(c.mTab, 1.0f, ChangeReason::kMidiController);
        Set(c.mTab, 0.0f, ChangeReason::kMidiController);
        EXPECT_FLOAT_EQ(Internal("MapControllerTab"), c.mSelectedTab);
        EXPECT_EQ(Display(), c.mShown);
    }
    EXPECT_EQ(manager.GetCurrentPreset().mId.mMode, JuceCorvaneLib::PresetDataId::kMultiMode);
    EXPECT_EQ(browser.GetCurrentSlot(), 2);
    manager.SetPresetBrowserController(nullptr);
}

// A step of the preset encoder is taken a second after the last one: with no screen (editor
// closed) the browser's model loads the preset itself; with a screen it hands the row to the
// screen, which announces it to whatever loads.
TEST_F(ControllerReactionsTest, AHardwareStepIsTakenAfterItsDelayWithTheEditorClosedAndOpen)
{
    juce::ScopedJuceInitialiser_GUI juce;
    JuceCorvaneLib::test::PresetTree tree;
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        tree.Write(tree.Product(), false, "Pads", name);
    PresetManager& manager = *mController->GetPresetManager();
    manager.SetPresetBrowserController(manager.CreatePresetBrowserController(tree.DatabasePath(), {tree.Product()}));
    JuceCorvaneLib::PresetBrowserController& browser = manager.GetPresetBrowserController();
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return !browser.IsUpdatePending(); }));
    browser.filterPresetList("", JuceCorvaneLib::PresetBrowserController::SFilterArgs{false, 2, 1, false, 0, false});
    ASSERT_EQ(browser.GetModel().mRows.size(), 3u);
    mController->mBrowser = nullptr;
    const float step = 65.0f / 127.0f;
    const auto loading = [&] { return manager.GetPresetLoader().GetPendingPath(); };
    const auto edited = [&] { return manager.GetCurrentPreset().mId.mName; };

    Set("Select Preset Timeout", step);
    JuceCorvaneLib::test::PumpMessagesFor(500);
    EXPECT_TRUE(loading().empty()) << "nothing before the delay";
    EXPECT_NE(edited(), "Beta");
    EXPECT_EQ(browser.GetModel().mCurrentEntry.mId.mName, "");
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil(
        [&] { return browser.GetModel().mCurrentEntry.mId.mName == "Beta"; }, 2000));
    EXPECT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return edited() == "Beta"; }, 2000))
        << "editor closed: the model loads the preset";

    JuceCorvaneLib::test::FakeBrowser screen;
    browser.SetPresetBrowser(&screen);
    Set("Select Preset Timeout", step);
    ASSERT_TRUE(JuceCorvaneLib::test::PumpMessagesUntil([&] { return !screen.mSelected.empty(); }, 2000));
    EXPECT_EQ(screen.mSelected, std::vector<std::int32_t>{2}) << "editor open: the screen takes the row";
    JuceCorvaneLib::test::PumpMessagesFor(200);
    EXPECT_EQ(edited(), "Beta") << "and the model starts no load of its own";
    EXPECT_TRUE(loading().empty());
    browser.SetPresetBrowser(nullptr);
    manager.SetPresetBrowserController(nullptr);
}

TEST_F(ControllerReactionsTest, KeyColoursFollowTheSplitBassAndMidiModeParameters)
{
    // The split at the top: every note in the lower zone.
    Set("Split Mode", 1.0f);
    KeyHost::sMessages.clear();
    Set("Split Point", 1.0f);
    std::vector<int> colours = LastColours(KeyHost::sMessages);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 1), 128);
    EXPECT_EQ(KeyHost::sMessages.size(), 128u);

    // Split off: every note playable.
    KeyHost::sMessages.clear();
    Set("Split Mode", 0.0f);
    colours = LastColours(KeyHost::sMessages);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 16), 128);

    // Bass zone with grey keys off: 21..47 and 48..108 between two outside ranges.
    Set("Grey Keys", 0.0f);
    KeyHost::sMessages.clear();
    Set("Bass On/Off", 1.0f);
    colours = LastColours(KeyHost::sMessages);
    for (int note : {0, 20, 109, 127})
        EXPECT_EQ(colours[note], 17) << note;
    EXPECT_EQ(colours[21], 1);
    EXPECT_EQ(colours[47], 1);
    EXPECT_EQ(colours[48], 6);
    EXPECT_EQ(colours[108], 6);

    // MIDI mode 2: 128 outside, then 36..48 in the low zone.
    KeyHost::sMessages.clear();
    Set("MIDI Mode", 0.5f);
    ASSERT_EQ(KeyHost::sMessages.size(), 128u + 13u);
    EXPECT_EQ(KeyHost::sMessages[127], (KeyHost::Message{20, 127, 17}));
    EXPECT_EQ(KeyHost::sMessages[128], (KeyHost::Message{20, 36, 10}));
    EXPECT_EQ(KeyHost::sMessages.back(), (KeyHost::Message{20, 48, 10}));

    // MIDI mode 1 with both splits at 0: no low zone, 36..84 in the upper zone.
    KeyHost::sMessages.clear();
    Set("MIDI Mode", 0.25f);
    colours = LastColours(KeyHost::sMessages);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 10), 0);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), 6), 49);
    EXPECT_EQ(colours[36], 6);
    EXPECT_EQ(colours[84], 6);
    EXPECT_EQ(colours[85], 17);

    // One key's own colour.
    // One key's own colour: the value is the colour number.
    KeyHost::sMessages.clear();
    Set("NoteColor61", 6.0f);
    EXPECT_EQ(KeyHost::sMessages, (std::vector<KeyHost::Message>{{20, 60, 6}}));
}

TEST_F(ControllerReactionsTest, NoKeyMessageLeavesWithoutAPositiveAnswerAndTheQuestionIsAskedOnce)
{
    KeyHost::sAnswer = 0;
    NKSHostNotifier notifier(nullptr, &KeyHost::Callback);
    mController->SetNKSHostNotifier(&notifier);
    PressKey(10, 1.0f);
    Set("MIDI Mode", 0.5f);
    EXPECT_TRUE(KeyHost::sMessages.empty());
    EXPECT_EQ(KeyHost::sCanDoQuestions, 1);
    EXPECT_FALSE(notifier.TakeViewModeChanged());
    notifier.OnViewModeChanged();
    EXPECT_TRUE(notifier.TakeViewModeChanged());
    EXPECT_FALSE(notifier.TakeViewModeChanged());
}

class RecordingHostListener final : public JuceCorvaneLib::IStandaloneHostListener
{
public:
    void OnHostMessage(int inKind, const char* inText) override { mMessages.emplace_back(inKind, inText); }
    std::vector<std::pair<int, std::string>> mMessages;
};

TEST_F(ControllerReactionsTest, AStandAloneHostLearnsNoDeviceWhileNoneIsOpenAndItsUnfitMessagesChangeNothing)
{
    RecordingHostListener host;
    mController->SetHostListener(&host);
    EXPECT_TRUE(host.mMessages.empty()) << "no output device is open";

    const float before = Get("MIDI Controller");
    mController->OnHostMessage(1, "Device");
    mController->OnHostMessage(0, "");
    mController->OnHostMessage(0, nullptr);
    mController->OnHostMessage(0, "A device no controller lists");
    EXPECT_EQ(Get("MIDI Controller"), before);

    mController->NotifyHost(0, nullptr, 0);
    mController->NotifyHost(1, "Out 1 and more", 5);
    EXPECT_EQ(host.mMessages, (std::vector<std::pair<int, std::string>>{{0, ""}, {1, "Out 1"}}));
    mController->ClearHostListener();
    mController->NotifyHost(1, "Out", 3);
    EXPECT_EQ(host.mMessages.size(), 2u);
}

TEST(HardwareDisplayItemTest, MarkedItemsShowAStarAndOthersABlank)
{
    EXPECT_EQ(BaseController::FormatHardwareDisplayItem({"V", "T", true}), "T:\n*V");
    EXPECT_EQ(BaseController::FormatHardwareDisplayItem({"V", "T", false}), "T:\n V");
}

} // namespace

// While the engine preloads a preset of the preset-hosting product, host values are refused and
// the controller's own changes are not sent to the host.
TEST_F(ControllerReactionsTest, NothingGoesToOrComesFromTheHostWhileTheEnginePreloads)
{
    JuceCorvaneLib::PresetData hosted;
    hosted.mId.mInstrumentId = JuceCorvaneLib::PresetUtils::kPresetHostRow;
    hosted.mId.mName = "Hosted";
    mController->GetPresetManager()->Preload(hosted, 0);
    ASSERT_TRUE(mController->GetPresetManager()->IsEngineLoading());

    test::LogCapture log;
    const float before = Get("Gain");
    EXPECT_EQ(mController->setParamNormalized(Id("Gain"), 0.75), Steinberg::kResultFalse);
    EXPECT_TRUE(log.Contains("Engine is loading : do not process host event. [State status:0]"));
    EXPECT_EQ(Get("Gain"), before);
    // Without the guard the edit would reach a host that has no component handler here, and fail.
    EXPECT_TRUE(mController->SetParamFromX(ChangeReason::kFirstListenerHandle, Id("Gain"), ParamValue(0.25f)));
    EXPECT_TRUE(log.Contains("no need to inform the host on the preload step"));
    EXPECT_FLOAT_EQ(Get("Gain"), 0.25f);

    mController->GetPresetManager()->ResetEngineLoading();
    EXPECT_EQ(mController->setParamNormalized(Id("Gain"), 0.5), Steinberg::kResultOk);
}

// A controller of the preset-hosting product adds the other products' resource folders to the
// search list at initialize.
TEST_F(ControllerReactionsTest, ThePresetHostingProductSearchesTheOtherProductsResources)
{
    Resources* resources = Resources::getInstance();
    resources->SetProductTable({[] { return 1u; }, [](unsigned inRow) { return "Product" + std::to_string(inRow); }});
    auto hosting = Steinberg::owned(new TestController);
    const bool initialised = hosting->initialize(mContext.get()) == Steinberg::kResultOk;
    const std::vector<std::string> folders = resources->GetSearchFolders();
    hosting->terminate();
    resources->SetProductTable({});
    ASSERT_TRUE(initialised);
    const std::string expected = resources->GetResourcesFolder() + "Product2/resources/";
    EXPECT_NE(std::find(folders.begin(), folders.end(), expected), folders.end()) << expected;
}

// While the hardware's part tabs are held, an edit switches its transfer to each part on or off
// by whether that part's tab is held, and the display says which.
TEST_F(ControllerReactionsTest, HeldPartTabsSwitchTheTransferOfAnEditToTheirParts)
{
    struct Case
    {
        const char* mWhat;
        std::vector<int> mHeld;
        float mPart1;
        float mPart2;
        const char* mState;
    };
    const Case cases[] = {
        {"tab 2", {2}, 1.0f, 0.0f, "Part1 On (2 Off)"},
        {"tab 3", {3}, 0.0f, 1.0f, "Part2 On (1 Off)"},
        {"tabs 2 and 3", {2, 3}, 1.0f, 1.0f, "Part 1 + 2 : On"},
        {"tab 1", {1}, 0.0f, 0.0f, "Disabled"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        Set("SlotTransfer1_Target", 0.5f);
        Set("SlotTransfer2_Target", 0.5f);
        for (int tab : c.mHeld)
            Set("ControllerTabSelect" + std::to_string(tab), 1.0f, ChangeReason::kMidiController);
        Set("Target", 0.3f);
        EXPECT_FLOAT_EQ(Internal("SlotTransfer1_Target"), c.mPart1);
        EXPECT_FLOAT_EQ(Internal("SlotTransfer2_Target"), c.mPart2);
        EXPECT_EQ(Display(), std::string("Target:\n") + c.mState);
        for (int tab : c.mHeld)
            Set("ControllerTabSelect" + std::to_string(tab), 0.0f, ChangeReason::kMidiController);
    }
    // No tab held, or a parameter without transfer switches: they stay as they are.
    Set("SlotTransfer1_Target", 0.5f);
    Set("Target", 0.4f);
    Set("ControllerTabSelect2", 1.0f, ChangeReason::kMidiController);
    Set("Gain", 0.4f);
    EXPECT_FLOAT_EQ(Internal("SlotTransfer1_Target"), 0.5f);
    Set("ControllerTabSelect2", 0.0f, ChangeReason::kMidiController);
}

// A tab held to route an edit to its part is no part selection: its release selects nothing,
// and the next press and release alone selects again. An edit with no transfer switches is not
// routed and keeps nothing from the selection.
TEST_F(ControllerReactionsTest, ATabHeldForAnEditSelectsNoPartOnItsRelease)
{
    struct PartSelection : IMappingPresetLink
    {
        bool SelectHardwarePart(std::uint32_t, std::uint32_t inPart, std::string&) override
        {
            mSelected.push_back(inPart);
            return true;
        }
        void ShowOnHardwareDisplay(const std::string&) override {}
        std::vector<std::uint32_t> mSelected;
    } selection;
    mController->GetParamMappingMgr().SetPresetLink(&selection);
    struct Case
    {
        const char* mWhat;
        const char* mEdited;
        std::vector<std::uint32_t> mSelected;
    };
    const Case cases[] = {
        {"an edit routed to the part", "Target", {}},
        {"no edit", nullptr, {1}},
        {"an edit with no transfer switches", "Gain", {1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        selection.mSelected.clear();
        Set("ControllerTabSelect2", 1.0f, ChangeReason::kMidiController);
        if (c.mEdited)
            Set(c.mEdited, 0.3f);
        Set("ControllerTabSelect2", 0.0f, ChangeReason::kMidiController);
        EXPECT_EQ(selection.mSelected, c.mSelected);
    }
    mController->GetParamMappingMgr().SetPresetLink(nullptr);
}

// While a preset's values are applied, a mapping source is not sent to the host: the mapping is
// read again at the end of the load. Other parameters are sent as they come.
TEST_F(ControllerReactionsTest, APresetLoadSendsTheHostAllItsValuesButThoseOfMappingSources)
{
    JuceCorvaneLib::PresetData record;
    record.mId.mName = "Mapped";
    record.mId.mPack = "User";
    record.mId.mInstrumentId = JuceCorvaneLib::PresetUtils::GetCurrentInstrumentId();
    record.mValues = {{"Gain", 0.8f}, {"Target", 0.6f}};
    test::LogCapture log("message debug\nparameters debug\n");
    ASSERT_TRUE(mController->GetPresetManager()->Load(record, 0));
    EXPECT_FLOAT_EQ(Get("Gain"), 0.8f);
    EXPECT_TRUE(log.Contains("no need to inform the host for the mappable parameter - we will call LoadCurrentSlot at "
                             "the end"));
    EXPECT_FALSE(log.Contains("(Gain) to host"));
    EXPECT_TRUE(log.Contains("(Target) to host"));

    // Outside a load the source goes to the host.
    log.Clear();
    Set("Gain", 0.2f, ChangeReason::kInitialisation);
    EXPECT_TRUE(log.Contains("(Gain) to host"));
}

} // namespace ControllerReactions_test
} // namespace
