// MIDI learn in the bundle's editor on an X server: the header's learn switch, the learn dialog
// beside a clicked knob, a controller learnt from the host's controller value that then turns the
// knob's parameter in the rendered audio, a right click that unassigns, configurations saved and
// selected through the header's configuration menu, which the audio component follows, and a
// learnt assignment kept for the next instance.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/display/EditorInput.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <cmath>
#include <fstream>
#include <iterator>

namespace {
namespace PluginMidiLearn_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::PluginHost;

namespace {

// Centres in the layout: the header's learn switch and configuration menu button.
constexpr int kLearnX = 570 + 20;
constexpr int kLearnY = 16 + 12;
constexpr int kMidiMenuX = 614 + 14;
constexpr int kMidiMenuY = 16 + 12;
// The learn dialog (310 x 120 at 100 %) opens right of and below the knob, which has no room
// left of or above it: its middle.
constexpr int kDialogX = 366 + 160;
constexpr int kDialogY = 190 + 64;
// The save pop-up, centred in the view: its name box and OK button.
constexpr int kSaveNameX = 400;
constexpr int kSaveNameY = 160 + 52;
constexpr int kSaveOkX = 250 + 192 + 46;
constexpr int kSaveOkY = 160 + 80 + 14;

std::uint32_t Helper(int inController, int inChannel)
{
    return ContentIds::Of("MIDI CC helper " + std::to_string(inController) + " [" + std::to_string(inChannel + 1) +
                          "]");
}

// At least nine in ten points alike: the view there shows what it showed, a fading overlay or
// hover aside.
bool MostlyAlike(const std::vector<unsigned long>& inA, const std::vector<unsigned long>& inB)
{
    std::size_t alike = 0;
    for (std::size_t i = 0; i < inA.size() && i < inB.size(); ++i)
        alike += inA[i] == inB[i] ? 1 : 0;
    return inA.size() == inB.size() && alike * 10 >= inA.size() * 9;
}

std::string FileText(const std::string& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PluginMidiLearn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
        setenv("XDG_CONFIG_HOME", UserConfigFolder().c_str(), 1);
        ASSERT_TRUE(mHost.Open(mBundle.Path(), Config())) << mHost.GetLastError();
        ASSERT_TRUE(mEditor.Open()) << mEditor.GetLastError();
        ASSERT_TRUE(mEditor.WaitUntilDrawn([&](int inMs) { mHost.PumpMessages(inMs); }, 5000));
        ASSERT_TRUE(mHost.PumpUntilServed());
        mGain = ContentIds::Of("Ch1InputGain");
    }
    void TearDown() override
    {
        mEditor.Close();
        mHost.Unload();
    }

    std::string UserConfigFolder() const { return fs::path(mBundle.Path()).parent_path().string() + "/config"; }
    std::string UserFile() const { return UserConfigFolder() + "/Corvane/Tolva-Pre/plugin.prefmidi.xml"; }
    bool UserFileHolds(const std::string& inText)
    {
        return mHost.PumpMessagesUntil([&] { return FileText(UserFile()).find(inText) != std::string::npos; }, 5000);
    }

    // The output level of noise rendered with the controller's value at the start.
    static double LevelWithController(PluginHost& ioHost, int inController, double inValue)
    {
        Vst3TestHost::RenderRequest request;
        request.mInput = Noise(2, static_cast<std::int64_t>(kRate / 4), 0.05f);
        request.mBlockSizes = {256};
        request.mAutomation = {{0, Helper(inController, 0), inValue}};
        const Vst3TestHost::RenderResult result = ioHost.Render(request);
        EXPECT_TRUE(result.mCompleted) << result.mError;
        const auto& channel = result.mOutput.mChannels.at(0);
        double sum = 0.0;
        for (std::size_t i = channel.size() / 2; i < channel.size(); ++i)
            sum += static_cast<double>(channel[i]) * channel[i];
        return std::sqrt(sum / static_cast<double>(channel.size() - channel.size() / 2));
    }
    // The controller's highest value gives a louder output than its lowest (the same noise comes
    // out alike when the controller moves nothing).
    static bool TurnsTheGain(PluginHost& ioHost, int inController)
    {
        return LevelWithController(ioHost, inController, 1.0) > 1.1 * LevelWithController(ioHost, inController, 0.0);
    }
    bool TurnsTheGain(int inController) { return TurnsTheGain(mHost, inController); }

    // Learns the controller for the gain knob: learn mode must be on.
    void Learn(int inController)
    {
        mMouse->Click(kGainKnobX, kGainKnobY);
        ASSERT_EQ(mHost.GetController()->setParamNormalized(Helper(inController, 0), 0.5), kResultOk);
        ASSERT_TRUE(UserFileHolds("controller=\"" + std::to_string(inController) + "\" channel=\"0\" paramid=\"" +
                                  std::to_string(mGain) + "\""))
            << FileText(UserFile());
    }
    // The header's learn switch; the audio component routes controllers only out of learn mode.
    void SetLearnMode(bool inOn)
    {
        if (inOn == mLearning)
            return;
        mMouse->Click(kLearnX, kLearnY);
        mLearning = inOn;
        ASSERT_TRUE(mHost.PumpUntilServed());
    }
    // Opens the configuration menu and picks an item by keys: Down from the top (Save first),
    // Up from the bottom (the last configuration first).
    void PickFromMenu(KeySym inDirection, int inSteps)
    {
        mMouse->Click(kMidiMenuX, kMidiMenuY);
        mHost.PumpMessages(200);
        for (int i = 0; i < inSteps; ++i)
            mKeys->Press(inDirection);
        mKeys->Press(XK_Return);
        mHost.PumpMessages(200);
    }

    BundleCopy mBundle;
    PluginHost mHost;
    EditorWindow mEditor{mHost};
    std::unique_ptr<FakeMouse> mMouse;
    std::unique_ptr<FakeKeys> mKeys;
    Vst::ParamID mGain = 0;
    bool mLearning = false;
};

TEST_F(PluginMidiLearn, LearnsUnassignsAndKeepsConfigurationsTheAudioComponentFollows)
{
    mMouse = std::make_unique<FakeMouse>(mEditor, mHost);
    mKeys = std::make_unique<FakeKeys>(mEditor, mHost);
    EXPECT_FALSE(TurnsTheGain(30)) << "nothing assigns controller 30 yet";
    const std::vector<unsigned long> knob = Picture(mEditor, kGainKnobX, kGainKnobY, 40);

    // Learn mode shows the knob's overlay; a click on it opens the dialog beside it.
    SetLearnMode(true);
    EXPECT_TRUE(mHost.PumpMessagesUntil([&] { return Picture(mEditor, kGainKnobX, kGainKnobY, 40) != knob; }, 5000))
        << "the learn overlay";
    const std::vector<unsigned long> dialogArea = Picture(mEditor, kDialogX, kDialogY, 48);
    mMouse->Click(kGainKnobX, kGainKnobY);
    EXPECT_TRUE(
        mHost.PumpMessagesUntil([&] { return Picture(mEditor, kDialogX, kDialogY, 48) != dialogArea; }, 5000))
        << "the learn dialog beside the knob";
    const std::vector<unsigned long> dialogLearning = Picture(mEditor, kDialogX, kDialogY, 48);

    // The host's value of controller 30 teaches it: the user's file keeps it and the dialog shows
    // it; out of learn mode (the dialog closes) the audio component routes it.
    ASSERT_NO_FATAL_FAILURE(Learn(30));
    EXPECT_TRUE(
        mHost.PumpMessagesUntil([&] { return Picture(mEditor, kDialogX, kDialogY, 48) != dialogLearning; }, 5000))
        << "the dialog shows the assignment";
    // Out of learn mode (the overlays go too) the dialog closes.
    SetLearnMode(false);
    SetLearnMode(true);
    EXPECT_TRUE(mHost.PumpMessagesUntil(
        [&] { return MostlyAlike(Picture(mEditor, kDialogX, kDialogY, 48), dialogArea); }, 5000))
        << "the dialog closed";
    SetLearnMode(false);
    EXPECT_TRUE(TurnsTheGain(30));

    // A right click in learn mode unassigns it.
    SetLearnMode(true);
    mMouse->Click(kGainKnobX, kGainKnobY, 3);
    SetLearnMode(false);
    EXPECT_EQ(FileText(UserFile()).find("controller=\"30\""), std::string::npos) << FileText(UserFile());
    EXPECT_FALSE(TurnsTheGain(30)) << "unassigned";

    // Controller 31 learnt into the current configuration, which is then saved as "stage"
    // through the save pop-up and becomes current.
    SetLearnMode(true);
    ASSERT_NO_FATAL_FAILURE(Learn(31));
    SetLearnMode(false);
    PickFromMenu(XK_Down, 1);
    mKeys->FocusView();
    mMouse->Click(kSaveNameX, kSaveNameY);
    mKeys->Press(XK_a, XK_Control_L);
    mKeys->Type("stage");
    mMouse->Click(kSaveOkX, kSaveOkY);
    ASSERT_TRUE(UserFileHolds("<midiconfig name=\"stage\">")) << FileText(UserFile());
    EXPECT_TRUE(TurnsTheGain(31));

    // Unassigned in "stage" only: selecting the configuration before it (last but one) routes
    // controller 31 again, selecting "stage" (last) does not.
    SetLearnMode(true);
    mMouse->Click(kGainKnobX, kGainKnobY, 3);
    SetLearnMode(false);
    EXPECT_FALSE(TurnsTheGain(31)) << "unassigned in stage";
    PickFromMenu(XK_Up, 2);
    EXPECT_TRUE(mHost.PumpMessagesUntil([&] { return TurnsTheGain(31); }, 5000)) << "the one before selected";
    PickFromMenu(XK_Up, 1);
    EXPECT_TRUE(mHost.PumpMessagesUntil([&] { return !TurnsTheGain(31); }, 5000)) << "stage selected";

    // The configuration chosen last and its assignments are what the next instance starts with.
    PickFromMenu(XK_Up, 2);
    ASSERT_TRUE(mHost.PumpMessagesUntil([&] { return TurnsTheGain(31); }, 5000));
    PluginHost next;
    ASSERT_TRUE(next.Open(mBundle.Path(), Config())) << next.GetLastError();
    EXPECT_TRUE(TurnsTheGain(next, 31)) << "the learnt assignment after a restart";
}

} // namespace

} // namespace PluginMidiLearn_test
} // namespace
