// The edit controller with a hardware controller file on fake MIDI devices: the connected
// controller opened with its opening actions once, "MIDI Controller" and its reaction, the current
// values on request, a parameter learnt from the device shown on its display, and terminate. The
// display's texts on the same controller, its timers called directly.

#include "wrapperlib/tests/ContentFiles.h"
#include "wrapperlib/tests/FakeMidiOutput.h"
#include "wrapperlib/tests/LogCapture.h"

#include "basictools/Resources.h"
#include "basictools/tests/TestSupport.h"
#include "jucecorvanelib/src/Midi/MidiConfigMessage.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/Vst3Messages.h"
#include "wrapperlib/src/VST3/BaseController.h"
#include "wrapperlib/src/VST3/ExpMidiMessage.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/HostObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace ControllerHardwareOutput_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using test::BytesOf;
using Messages = std::vector<std::vector<std::uint8_t>>;

// The values chosen here decide the texts tested below. Gain maps 0..1 to 0..20, so 0.61725 reads
// 12.345. Mode has two items, so the switch from Off to On lies at 0.5. The two long names have 15
// and 20 characters, just within and well beyond a display line of 16. Drive is mappable through
// Mapping1 but gets no target, and Hidden carries vstnoflag.
std::string ContentsText()
{
    const std::string param = R"(processor_instance="P" processor_paramname="DONT_TRANSMIT_TO_ENGINE")";
    return test::ContentText(
        R"(<param name="Gain" processor_instance="P" processor_paramname="gain" mapping-min="0" mapping-max="20"/>
<param name="Mode" processor_instance="P" processor_paramname="mode"><item text="Off"/><item text="On"/></param>
<param name="FifteenCharName" processor_instance="P" processor_paramname="fifteen"/>
<param name="TwentyCharacterName1" processor_instance="P" processor_paramname="twenty"/>
<param name="Drive" processor_instance="P" processor_paramname="drive" mappable="1" mapping_param="Mapping1"/>
<param name="Hidden" processor_instance="P" processor_paramname="hidden" vstnoflag="1"/>)",
        "<param name=\"Mapping1\" " + param + " is_mapping_param=\"1\"/>\n<param name=\"Anti-aliasing\" " + param +
            "/>\n");
}

// Each controller has a midiconfig of the same name, and the two drive Gain from different
// controller numbers, 1 and 2, so a test can tell which configuration is active. Actions with
// init="1" are expected once at opening, the others when their parameter changes. Version 1
// actions are checked against ExpMidiMessage32 and version 2 actions against ExpMidiMessage49.
constexpr const char* kControllers = R"(<?xml version="1.0" encoding="utf-8"?>
<rootnode>
  <defaultmidiconfig name="Desk"/>
  <midiconfig name="Desk"><assignment controller="1" channel="0" param="Gain"/></midiconfig>
  <midiconfig name="Pad"><assignment controller="2" channel="0" param="Gain"/></midiconfig>
  <defaultcontroller name="Desk"/>
  <controller name="Desk" midiname="Desk Out">
    <action type="set_led" version="1" init="1" itemid="1"/>
    <action type="set_value" version="2" param="Gain" itemid="3"/>
    <action type="set_led" version="2" param="Mode"><item itemid="4"/><item itemid="5"/></action>
    <action type="lcd" version="2" param="Hardware Display"/>
    <flags display_values="1"/>
  </controller>
  <controller name="Pad" midiname="Pad Out">
    <action type="set_led" version="1" init="1" itemid="9"/>
  </controller>
</rootnode>
)";

// The name passed to the base must match the HardwareOut.xml that the suite writes, since the
// parameters are looked up by product name.
class TestController final : public BaseController
{
public:
    TestController() : BaseController("HardwareOut") {}
};

class ControllerHardwareOutputTest : public ::testing::Test
{
protected:
    // Runs once for the suite. The tables are emptied first so that no product of an earlier suite
    // stays in them, and both files are on disk before any test initializes a controller.
    static void SetUpTestSuite()
    {
        test::ResetTables();
        sFolder = std::make_unique<test::TempContentFile>(ContentsText(), "HardwareOut.xml");
        // The temporary file's path up to its last slash. The controllers folder has to sit beside
        // the contents file, because this one folder is what joins the resource search list.
        const std::string folder = sFolder->Path().substr(0, sFolder->Path().rfind('/'));
        std::filesystem::create_directories(folder + "/controllers");
        std::ofstream(folder + "/controllers/controllers.prefmidi.xml") << kControllers;
        Resources::getInstance()->AddNewResourcesPath(folder + "/");
    }
    // Empties the tables again, so that suites run later in the same process do not find this
    // product's parameters.
    static void TearDownTestSuite()
    {
        sFolder.reset();
        test::ResetTables();
    }

    // The fake devices and seams have to be in place before the controller is made, since it has
    // already opened its port when initialize returns. Pad Out is listed first on purpose: Desk
    // being opened then cannot come from the order of the devices.
    void SetUp() override
    {
        mFake.mPorts->SetDevices({"Pad Out", "Desk Out"});
        MidiOutputSeams::OverrideDefault(mFake.Seams());
        test::LogCapture log;
        mController = Steinberg::owned(new TestController);
        ASSERT_EQ(mController->initialize(mContext.get()), Steinberg::kResultOk) << log.Text();
    }
    // The controller is null when a test has already terminated and released it; the check avoids
    // a second terminate. The default seams are put back only after the controller is gone, so
    // that later tests do not reach this fixture's fake.
    void TearDown() override
    {
        if (mController)
            mController->terminate();
        mController = nullptr;
        MidiOutputSeams::OverrideDefault(MidiOutputSeams{});
    }

    // An unknown name fails the test but does not stop it: the id returned is then 0, so failures
    // that follow may only be a consequence of this one.
    std::uint32_t Id(const std::string& inName)
    {
        std::uint32_t id = 0;
        EXPECT_TRUE(mController->GetParamDescProxy().GetParamIdByName(0, inName, id)) << inName;
        return id;
    }
    BaseParameter& Param(const std::string& inName) { return mController->GetParamInterface(Id(inName)); }
    void Set(const std::string& inName, float inValue, std::uint32_t inReason = ChangeReason::kController)
    {
        mController->SetParamFromX(inReason, Id(inName), ParamValue(inValue));
    }
    // The value is raw bytes with a size, so the size is passed on instead of relying on a
    // terminating zero. A blank display gives an empty string.
    std::string Display()
    {
        const ParamValue& value = Param("Hardware Display").GetValue();
        return std::string(reinterpret_cast<const char*>(value.GetData()), value.GetDataSize());
    }
    // Messages are queued, so they are flushed before the fake is read. Clearing afterwards makes
    // each call return only what was sent since the one before; tests also call it just to discard
    // the opening messages.
    Messages Sent()
    {
        mController->GetOutputMidiManager().Flush();
        const Messages bytes = mFake.mPorts->SentBytes();
        mFake.mPorts->ClearSent();
        return bytes;
    }
    OutputHWDisplay& HWDisplay() { return mController->GetOutputHWDisplay(); }

    static inline std::unique_ptr<test::TempContentFile> sFolder;
    // A home of its own: the user's MIDI configurations are kept there, where other tests of this
    // program, run at the same time, would write theirs.
    testsupport::TempDir mHome;
    // Declared after mHome, whose path it uses, and set while the fixture is constructed, thus
    // before SetUp initializes the controller. XDG_CONFIG_HOME is set too, because a value
    // inherited from the environment would take precedence over HOME.
    testsupport::ScopedEnv mHomeVariable{"HOME", mHome.Path()};
    testsupport::ScopedEnv mConfigVariable{"XDG_CONFIG_HOME", mHome.Path() + "/.config"};
    // Declared before mController: members are destroyed in reverse order, so the fake ports
    // outlive the controller that uses them.
    test::FakeMidiOutput mFake;
    std::unique_ptr<Steinberg::Vst::HostApplication> mContext = std::make_unique<Steinberg::Vst::HostApplication>();
    Steinberg::IPtr<TestController> mController;
};

TEST_F(ControllerHardwareOutputTest, TheConnectedControllerIsOpenedOnceAndNamedByMidiController)
{
    OutputMidiManager& output = mController->GetOutputMidiManager();
    EXPECT_EQ(output.GetCurrentControllerName(), "Desk");
    EXPECT_EQ(mFake.mPorts->Opened(), (std::vector<std::string>{"Desk Out"}));
    EXPECT_EQ(Sent(), (Messages{BytesOf(ExpMidiMessage32::BuildSetLed(1, 0x7F))})) << "opening actions once";
    // The items follow the order of the controllers file, not that of the devices. With two items,
    // 0.0 stands for Desk and 1.0 for Pad.
    EXPECT_EQ(mController->GetDescriptor(Id("MIDI Controller")).mItems, (std::vector<std::string>{"Desk", "Pad"}));
    EXPECT_EQ(Param("MIDI Controller").GetValue().GetFloat(), 0.0f);

    Set("MIDI Controller", 1.0f);
    EXPECT_EQ(output.GetCurrentControllerName(), "Pad");
    EXPECT_EQ(mController->GetCurrentControllerConfigName(), "Pad");
    EXPECT_EQ(mFake.mPorts->Opened().back(), "Pad Out");
    // Only Pad's opening LED is expected. Pad has no action for a parameter, so changing to it
    // sends no values.
    EXPECT_EQ(Sent(), (Messages{BytesOf(ExpMidiMessage32::BuildSetLed(9, 0x7F))}));
}

// The audio component's side of the connection: keeps the last whole-configuration message and
// applies it to a manager of its own, as the component does.
class ConfigsPeer final : public Vst3TestHost::HostObject<Steinberg::Vst::IConnectionPoint>
{
public:
    ConfigsPeer() : HostObject(Steinberg::Vst::IConnectionPoint_iid) {}
    Steinberg::tresult PLUGIN_API connect(IConnectionPoint*) override { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API disconnect(IConnectionPoint*) override { return Steinberg::kResultOk; }
    // Messages of other kinds are ignored but still answered with kResultOk, so mMessages counts
    // whole-configuration messages alone and a test can compare it with an exact number.
    Steinberg::tresult PLUGIN_API notify(Steinberg::Vst::IMessage* inMessage) override
    {
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        if (ReadMidiConfigsMessage(inMessage, bytes, size))
        {
            ++mMessages;
            mApplied = JuceCorvaneLib::MidiConfigMessage::Apply(mManager, bytes, size);
        }
        return Steinberg::kResultOk;
    }

    JuceCorvaneLib::MidiConfigManager mManager;
    int mMessages = 0;
    // The outcome of the last configuration message only; a later success hides an earlier
    // failure.
    bool mApplied = false;
};

TEST_F(ControllerHardwareOutputTest, TheAudioComponentFollowsTheSelectedController)
{
    Steinberg::IPtr<ConfigsPeer> component = Steinberg::owned(new ConfigsPeer);
    // Connecting sends the first configuration message, which is why the count is 2 after the
    // single change of controller below.
    ASSERT_EQ(mController->connect(component), Steinberg::kResultOk);
    ASSERT_TRUE(component->mApplied) << "the configurations reach the component when it connects";
    EXPECT_EQ(component->mManager.GetCurrentControllerConfigName(), "Desk");

    Set("MIDI Controller", 1.0f);
    EXPECT_EQ(component->mMessages, 2);
    ASSERT_TRUE(component->mApplied);
    EXPECT_EQ(component->mManager.GetCurrentControllerConfigName(), "Pad");
    // Pad assigns controller 2 on channel 0 and Desk controller 1, so a driven slot at this index
    // can only come from Pad's configuration.
    const auto& slot = component->mManager.GetCurrentControllerConfig().assignments[JuceCorvaneLib::MidiAssignmentConfig::GetIndex(2, 0)];
    EXPECT_TRUE(slot.DrivesParam());
    EXPECT_EQ(static_cast<std::uint32_t>(slot.paramId), Id("Gain")) << "the Pad configuration's own slot";
    mController->disconnect(component);
}

// Selecting, saving, importing and deleting user configurations change what the audio component
// must route: each sends it the whole configuration again, and both copies agree in every slot.
TEST_F(ControllerHardwareOutputTest, EveryEditOfTheUserConfigurationsReachesTheAudioComponent)
{
    using JuceCorvaneLib::MidiAssignmentConfig;
    Steinberg::IPtr<ConfigsPeer> component = Steinberg::owned(new ConfigsPeer);
    ASSERT_EQ(mController->connect(component), Steinberg::kResultOk);
    // Compares the controller's current configuration with the component's copy. It is called
    // after each edit, with the name of the step for the failure text.
    const auto agree = [&](const char* inStep) {
        const MidiAssignmentConfig& mine = mController->GetCurrentConfig();
        const MidiAssignmentConfig& theirs = component->mManager.GetCurrentConfig();
        // A deleted current configuration leaves its name on this side only: the slots count.
        if (mController->ConfigExists(mController->GetCurrentConfigName()))
        {
            EXPECT_EQ(component->mManager.GetCurrentConfigName(), mController->GetCurrentConfigName()) << inStep;
        }
        // A slot differs when just one side drives a parameter, or when both do with different
        // ids. The id of a slot that drives nothing is not compared, as it has no effect. Counting
        // gives one failure per step instead of one for each slot.
        int differing = 0;
        for (std::int32_t i = 0; i < MidiAssignmentConfig::kNbAssignableControllers; ++i)
            differing += mine.assignments[i].DrivesParam() != theirs.assignments[i].DrivesParam() ||
                                 (mine.assignments[i].DrivesParam() &&
                                  mine.assignments[i].paramId != theirs.assignments[i].paramId)
                             ? 1
                             : 0;
        EXPECT_EQ(differing, 0) << inStep;
    };
    // Makes a configuration named Live with a single slot that drives Gain. The controller number
    // is the only thing that varies, so it shows which of the saved versions is current.
    const auto config = [&](std::int32_t inController) {
        auto made = std::make_unique<MidiAssignmentConfig>();
        made->SetName("Live");
        auto& slot = made->assignments[MidiAssignmentConfig::GetIndex(inController, 0)];
        slot.assigned = true;
        slot.paramId = static_cast<std::int32_t>(Id("Gain"));
        slot.max = 127;
        return made;
    };
    const std::string file = sFolder->Path() + ".live.prefmidi.xml";

    // A running total that starts after the message sent by connect. The expectations below
    // advance it as they compare, so each of them checks only the messages of its own step and
    // their order matters.
    int messages = component->mMessages;
    mController->SaveConfig("Live", *config(5));
    mController->SetCurrentConfig("Live");
    EXPECT_EQ(component->mMessages, messages += 2) << "save, select";
    agree("select");
    EXPECT_TRUE(component->mManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(5, 0)].DrivesParam());

    // Exports the version on controller 5 before the next line replaces it with controller 9. The
    // export sends nothing: the total rises by one for the two calls together.
    ASSERT_TRUE(mController->SaveMIDIConfigs(file, "Live"));
    mController->SaveConfig("Live", *config(9));
    EXPECT_EQ(component->mMessages, ++messages) << "save over the current one";
    agree("save");

    ASSERT_TRUE(mController->LoadUserMIDIConfigs(file));
    EXPECT_EQ(component->mMessages, ++messages) << "import";
    agree("import");
    // Controller 5 is driven again, so the import has replaced the version on controller 9 that
    // had the same name.
    EXPECT_TRUE(component->mManager.GetCurrentConfig().assignments[MidiAssignmentConfig::GetIndex(5, 0)].DrivesParam());

    mController->DeleteConfig("Live");
    EXPECT_EQ(component->mMessages, ++messages) << "delete";
    agree("delete");
    mController->disconnect(component);
    std::filesystem::remove(file);
}

TEST_F(ControllerHardwareOutputTest, ParameterChangesAndTheSendRequestReachTheDevice)
{
    // Discards the opening LED message, which would otherwise head the first list compared.
    Sent();
    Set("Gain", 0.5f);
    Set("Mode", 1.0f);
    // Setting the same value again, with another reason, adds nothing to the list expected below.
    Set("Mode", 1.0f, ChangeReason::kStoreDirect);
    // Gain at 0.5 is 63.5 of 127, sent as 0x40. For Mode both item LEDs are switched off first,
    // then the one of the chosen item is lit, so 1.0 ends with LED 5 alone.
    EXPECT_EQ(Sent(), (Messages{BytesOf(ExpMidiMessage49::BuildSetValue(3, 0x40)),
                                BytesOf(ExpMidiMessage49::BuildSetLed(4, 0)), BytesOf(ExpMidiMessage49::BuildSetLed(5, 0)),
                                BytesOf(ExpMidiMessage49::BuildSetLed(5, 0x7F))}));

    // The request acts as a switch: 0.4 sends nothing and 0.5 sends the current values. The
    // opening LED is not repeated, since it belongs to opening the device and not to a value.
    Set("SendValuesToMIDIController", 0.4f);
    EXPECT_TRUE(Sent().empty());
    Set("SendValuesToMIDIController", 0.5f);
    EXPECT_EQ(Sent(), (Messages{BytesOf(ExpMidiMessage49::BuildSetValue(3, 0x40)),
                                BytesOf(ExpMidiMessage49::BuildSetLed(4, 0)), BytesOf(ExpMidiMessage49::BuildSetLed(5, 0)),
                                BytesOf(ExpMidiMessage49::BuildSetLed(5, 0x7F))}));
}

TEST_F(ControllerHardwareOutputTest, AParameterLearntFromTheDeviceShowsOnItsDisplayAHundredMillisecondsLater)
{
    Sent();
    const std::uint32_t gain = Id("Gain");
    ASSERT_TRUE(mController->SetMIDICCAssigned(gain, 7, 0));
    const std::int32_t firstHelper = mController->GetParamDescProxy().GetFirstMIDICCHelperVstIndex(0);
    ASSERT_GE(firstHelper, 0);
    // The helper parameters follow the controller numbers, so the first index plus 7 is controller
    // 7 of channel 0, just assigned to Gain. This is the way a host delivers a MIDI controller
    // movement to a VST3 plug-in.
    mController->setParamNormalized(static_cast<Steinberg::Vst::ParamID>(firstHelper + 7), 0.61725);
    EXPECT_TRUE(Sent().empty()) << "the device shows its own movement";
    EXPECT_TRUE(HWDisplay().isTimerRunning(OutputHWDisplay::kParameterTimer));

    // Calling the callback directly spares the test the wait. The timer has to stop itself here,
    // or the same text would be shown again at each period.
    HWDisplay().timerCallback(OutputHWDisplay::kParameterTimer);
    EXPECT_FALSE(HWDisplay().isTimerRunning(OutputHWDisplay::kParameterTimer));
    EXPECT_EQ(Display(), "Gain:\n12.3 ");
    // The value line is filled up with spaces to the width of the display, so that no characters
    // of a longer previous text remain. The parameter itself keeps the short text.
    EXPECT_EQ(Sent(), (Messages{BytesOf(ExpMidiMessage49::BuildDisplayText("Gain:", "12.3            "))}));
}

// Records the display texts it is told about.
struct DisplayRecorder final : IParamListener
{
    void OnParamChanged(std::uint32_t, const ParamValue& inValue, std::uint32_t) override
    {
        // Copies the bytes, so the recorded texts stay valid after the parameter is gone.
        mTexts.emplace_back(reinterpret_cast<const char*>(inValue.GetData()), inValue.GetDataSize());
    }
    std::vector<std::string> mTexts;
};

TEST_F(ControllerHardwareOutputTest, TerminateBlanksTheDisplayAtOnceAndSendsWhatWasQueued)
{
    DisplayRecorder recorder;
    Param("Hardware Display").AddListener(&recorder);
    Sent();
    // Left in the queue on purpose: no flush follows, so the message can only reach the port
    // through terminate.
    Set("Gain", 1.0f);
    mController->terminate();
    EXPECT_EQ(recorder.mTexts, (std::vector<std::string>{""}));
    // Read from the fake directly, because Sent() would go through the controller that has just
    // been terminated.
    EXPECT_EQ(mFake.mPorts->SentBytes(), (Messages{BytesOf(ExpMidiMessage49::BuildSetValue(3, 0x7F))}));
    // The parameters are gone: a listener left on them would be found by AddressSanitizer here.
    mController = nullptr;
    EXPECT_EQ(mFake.mPorts->OpenPorts(), 0);
}

struct ShownCase
{
    const char* mParam;
    float mValue;
    // The expected text of both lines. A line break separates them only when the name with its
    // colon is shorter than 16 characters; a full first line runs straight on into the value.
    std::string mText;
};

TEST_F(ControllerHardwareOutputTest, TheDisplayShowsNameAndValueCutToItsLines)
{
    // Gain at 0.61725 is 12.345, shown as 12.3. FifteenCharName and its colon fill the line
    // exactly, while the name of 20 characters is cut to 16 and loses its colon. Numbers end in a
    // space because the unit is empty; item texts such as On do not.
    const std::vector<ShownCase> cases = {
        {"Gain", 0.61725f, "Gain:\n12.3 "},
        {"Gain", 0.0f, "Gain:\n0.00 "},
        {"Mode", 0.5f, "Mode:\nOn"},
        {"Mode", 0.49f, "Mode:\nOff"},
        {"FifteenCharName", 0.5f, "FifteenCharName:0.500 "},
        {"TwentyCharacterName1", 0.5f, "TwentyCharacterN0.500 "},
    };
    for (const ShownCase& c : cases)
    {
        // The text can be read at once through GetParameterText, but the display parameter changes
        // only when the timer fires.
        HWDisplay().ShowParameter(Id(c.mParam), c.mValue);
        EXPECT_EQ(HWDisplay().GetParameterText(), c.mText) << c.mParam;
    }

    // Shown later, the last text of a burst only.
    HWDisplay().timerCallback(OutputHWDisplay::kParameterTimer);
    EXPECT_EQ(Display().substr(0, 16), "TwentyCharacterN");

    // Nothing for a parameter the host cannot automate, nor for a mapped one without target.
    HWDisplay().ShowParameter(Id("Hidden"), 0.5f);
    HWDisplay().ShowParameter(Id("Drive"), 0.5f);
    // The text of the last case is still there, which shows that neither call replaced it.
    EXPECT_EQ(HWDisplay().GetParameterText(), "TwentyCharacterN0.500 ");
    EXPECT_FALSE(HWDisplay().isTimerRunning(OutputHWDisplay::kBrowserTimer)) << "only the browser product";

    // The display parameter keeps its size: a longer text is cut.
    HWDisplay().DisplayText(std::string(40, 'x'));
    // 32 characters are the two lines of 16; the other 8 are dropped.
    EXPECT_EQ(Display(), std::string(32, 'x'));
}

TEST(OutputHWDisplayFormat, ValuesGetDecimalsFromTheirSize)
{
    // A precision of -1 derives the decimals from the size: three below 1, two below 10, one below
    // 100, none for 150, and two for exactly 0. The choice precedes rounding, so 99.96 keeps its
    // one decimal and becomes 100.0. A tiny negative value loses its sign, and 2.5 without
    // decimals rounds up to 3, where printf would give 2.
    const std::vector<std::tuple<double, std::int32_t, std::string>> cases = {
        {12.345, -1, "12.3 dB"}, {0.0, -1, "0.00 dB"},     {0.5, -1, "0.500 dB"}, {5.0, -1, "5.00 dB"},
        {150.0, -1, "150 dB"},   {-0.0001, -1, "0.000 dB"}, {99.96, -1, "100.0 dB"}, {2.5, 0, "3 dB"},
    };
    for (const auto& [value, precision, text] : cases)
        EXPECT_EQ(OutputHWDisplay::FormatValue(value, precision, "dB"), text) << value;
    // The space before the unit stays even when the unit is empty, hence the trailing space in the
    // display texts above.
    EXPECT_EQ(OutputHWDisplay::FormatValue(1.0, 1, ""), "1.0 ");
}

} // namespace

} // namespace ControllerHardwareOutput_test
} // namespace
