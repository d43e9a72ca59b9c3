// The preset browser in the bundle's editor on an X server: the header's PRESETS button opens it
// over the channel strips, which then take no clicks, and closes it again.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/display/EditorInput.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::PluginHost;

namespace {

// Centres in the layout: the header's PRESETS button and the channel 1 input gain knob, which
// the browser covers.
constexpr int kPresetsX = 330 + 28;
constexpr int kPresetsY = 16 + 12;
constexpr int kGainKnobX = 270 + 48;
constexpr int kGainKnobY = 60 + 34 + 48;

TEST(PluginBrowser, OpensOverTheStripsAndClosesFromTheHeader)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    BundleCopy bundle;
    PluginHost host;
    ASSERT_TRUE(host.Open(bundle.Path(), Config())) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(editor.WaitUntilDrawn([&](int inMs) { host.PumpMessages(inMs); }, 5000));
    host.PumpMessages(200);
    FakeMouse mouse(editor, host);
    const Vst::ParamID gain = ContentIds::Of("Ch1InputGain");
    const std::vector<unsigned long> strips = Picture(editor, kGainKnobX, kGainKnobY, 60);

    mouse.Click(kPresetsX, kPresetsY);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, kGainKnobX, kGainKnobY, 60) != strips; }, 5000))
        << "the browser over the strips";
    const double before = host.GetController()->getParamNormalized(gain);
    mouse.MoveTo(kGainKnobX, kGainKnobY);
    mouse.Button(true);
    for (int step = 1; step <= 6; ++step)
        mouse.MoveTo(kGainKnobX, kGainKnobY - 8 * step);
    mouse.Button(false);
    host.PumpMessages(200);
    EXPECT_EQ(host.GetController()->getParamNormalized(gain), before) << "the covered knob took no drag";

    mouse.Click(kPresetsX, kPresetsY);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, kGainKnobX, kGainKnobY, 60) == strips; }, 5000))
        << "the strips again";
    editor.Close();
    host.Unload();
}

} // namespace
