// The bundle's editor in a host window on an X server: opened into the host's window at the view's
// size, the host's size proposals, many openings with one GUI build, closing while audio runs,
// the controller terminated with the view still held, and a host that lends its run loop through
// the plug frame only.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "preampprocessor/tests/RecordingHandler.h"
#include "preampprocessor/tests/display/EditorInput.h"
#include "tests/support/ProcessTree.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include "preampprocessor/src/controller/VuNeedleLaw.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "wrapperlib/src/VST3/StateStream.h"

#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
namespace PluginEditor_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;

namespace {

std::size_t Count(const std::string& inText, const std::string& inPart)
{
    std::size_t count = 0;
    for (std::size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + 1))
        ++count;
    return count;
}

constexpr const char* kBuildLine = "[GUI] building the GUI from ";

// The preset-modified flag that the controller's state carries ("" when it has none).
std::string ModifiedFlagOf(Vst::IEditController& inController)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    if (inController.getState(stream) != kResultOk)
        return "";
    stream->seek(0, IBStream::kIBSeekSet, nullptr);
    Corvane::JuceCorvaneLib::PresetData record;
    if (Corvane::WrapperLib::ReadStateRecord(stream, record, "test") != Corvane::WrapperLib::StateRead::kRecord)
        return "";
    const auto found = record.mStringValues.find("__STATE__RESERVED__MODIFIED");
    return found == record.mStringValues.end() ? "" : found->second;
}

class PluginEditor : public ::testing::Test
{
protected:
    // The needs-display label promises a display: without one these tests fail, as the others do.
    void SetUp() override { ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display"; }

    bool OpenHost(PluginHost& ioHost) { return ioHost.Open(mBundle.Path(), Config()); }
    static bool Drawn(EditorWindow& ioEditor, PluginHost& ioHost)
    {
        return ioEditor.WaitUntilDrawn([&](int inMs) { ioHost.PumpMessages(inMs); }, 5000);
    }

    // The view's child window in the host window has the view's size; the host window too.
    static void ExpectWindowsAtViewSize(EditorWindow& inEditor)
    {
        ViewRect view;
        ASSERT_EQ(inEditor.GetView()->getSize(&view), kResultTrue);
        EXPECT_GT(view.getWidth(), 100);
        EXPECT_GT(view.getHeight(), 100);
        const ViewRect window = inEditor.GetWindowSize();
        EXPECT_EQ(window.getWidth(), view.getWidth());
        EXPECT_EQ(window.getHeight(), view.getHeight());
        ASSERT_EQ(inEditor.GetChildWindows().size(), 1u);
        const ViewRect child = inEditor.GetChildWindowSize();
        EXPECT_EQ(child.left, 0);
        EXPECT_EQ(child.top, 0);
        EXPECT_EQ(child.getWidth(), view.getWidth());
        EXPECT_EQ(child.getHeight(), view.getHeight());
    }

    BundleCopy mBundle;
};

TEST_F(PluginEditor, OpensIntoTheHostWindowAndReopensWithTheGuiBuiltOnce)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(Drawn(editor, host));
    ExpectWindowsAtViewSize(editor);
    EXPECT_EQ(editor.GetView()->canResize(), kResultFalse);
    // The product's editor holds no web page: the browser's toolkit stays out of the host.
    for (const char* library : {"libwebkit2gtk", "libgtk-3", "libjavascriptcoregtk"})
        EXPECT_FALSE(testsupport::IsMapped(library)) << library;

    // The first size fits the screen.
    Display* display = editor.GetDisplay();
    ViewRect first;
    editor.GetView()->getSize(&first);
    EXPECT_LE(first.getWidth(), DisplayWidth(display, DefaultScreen(display)));
    EXPECT_LE(first.getHeight(), DisplayHeight(display, DefaultScreen(display)));

    // One view at a time: the root view and the builder belong to the open one.
    EXPECT_EQ(host.GetController()->createView(Vst::ViewType::kEditor), nullptr);

    for (int i = 0; i < 25; ++i)
    {
        editor.Close();
        host.PumpMessages(5);
        ASSERT_TRUE(editor.Open()) << "opening " << i << ": " << editor.GetLastError();
        host.PumpMessages(5);
    }
    ASSERT_TRUE(Drawn(editor, host));
    ExpectWindowsAtViewSize(editor);
    ViewRect again;
    editor.GetView()->getSize(&again);
    EXPECT_EQ(again.getWidth(), first.getWidth());
    EXPECT_EQ(again.getHeight(), first.getHeight());
    editor.Close();
    host.Unload();
    EXPECT_EQ(Count(mBundle.ReadLog(), kBuildLine), 1u) << mBundle.ReadLog().substr(0, 4000);
}

// Hosts time the editor's opening to its first picture: attached() paints before it returns, at
// the first opening and at a reopening with the GUI built, with no message handled in between.
TEST_F(PluginEditor, ShowsItsPictureWhenAttachedReturns)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    EditorWindow editor(host);
    const auto noMessages = [](int) {};
    for (const char* opening : {"first", "again"})
    {
        ASSERT_TRUE(editor.Open()) << opening << ": " << editor.GetLastError();
        EXPECT_TRUE(editor.WaitUntilDrawn(noMessages, 0)) << opening;
        editor.Close();
        host.PumpMessages(5);
    }
    host.Unload();
}

TEST_F(PluginEditor, AnswersSizeProposalsWithItsOwnSize)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(Drawn(editor, host));
    ViewRect own;
    ASSERT_EQ(editor.GetView()->getSize(&own), kResultTrue);

    const ViewRect proposals[] = {{0, 0, 100, 100}, {20, 30, 4000, 3000}, {0, 0, 0, 0}, {-5, -5, 10, 10}};
    for (ViewRect proposal : proposals)
    {
        const ViewRect asked = proposal;
        ASSERT_TRUE(editor.ProposeSize(proposal));
        EXPECT_EQ(proposal.left, asked.left);
        EXPECT_EQ(proposal.top, asked.top);
        EXPECT_EQ(proposal.getWidth(), own.getWidth());
        EXPECT_EQ(proposal.getHeight(), own.getHeight());
    }
    EXPECT_EQ(editor.GetView()->checkSizeConstraint(nullptr), kResultFalse);
    EXPECT_EQ(editor.GetView()->getSize(nullptr), kResultFalse);
    EXPECT_EQ(editor.GetView()->onSize(nullptr), kResultFalse);
    ASSERT_TRUE(host.PumpUntilServed());
    ExpectWindowsAtViewSize(editor);

    // Only the X11 embedding.
    for (const char* type : {kPlatformTypeHWND, kPlatformTypeNSView, kPlatformTypeHIView, "x11embedwindowid"})
        EXPECT_EQ(editor.GetView()->isPlatformTypeSupported(type), kResultFalse) << type;
    EXPECT_EQ(editor.GetView()->isPlatformTypeSupported(nullptr), kResultFalse);
    EXPECT_EQ(editor.GetView()->attached(nullptr, kPlatformTypeX11EmbedWindowID), kResultFalse);
}

// "GUI Size" in VST3's order: the view asks the host's frame first, still reporting its old size;
// a host that accepts resizes its window and calls onSize, and the editor follows it (100 % to
// 150 % and back); one that refuses keeps its window, and the editor its size and its picture.
TEST_F(PluginEditor, AGuiSizeAsksTheHostFirstAndFollowsItsAnswer)
{
    struct Step
    {
        float mValue;
        int mWidth;
        int mHeight;
    };
    const Step steps[] = {{1.0f, 1200, 660}, {0.0f, 800, 440}};
    for (const bool refuses : {false, true})
    {
        SCOPED_TRACE(refuses ? "a host that refuses" : "a host that accepts");
        PluginHost host;
        ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
        EditorWindow::Options options;
        options.mRefusesResize = refuses;
        EditorWindow editor(host, options);
        ASSERT_TRUE(editor.Open()) << editor.GetLastError();
        ASSERT_TRUE(Drawn(editor, host));
        ViewRect before;
        ASSERT_EQ(editor.GetView()->getSize(&before), kResultTrue);
        ASSERT_EQ(before.getWidth(), 800);
        const std::vector<unsigned long> picture = editor.GetPixels(0, 0, 800, 440);
        for (const Step& step : steps)
        {
            SCOPED_TRACE(step.mWidth);
            ViewRect old;
            ASSERT_EQ(editor.GetView()->getSize(&old), kResultTrue);
            const std::size_t asked = editor.GetResizeRequests().size();
            // The controller's "GUI Size" road, as the settings menu takes it.
            ASSERT_EQ(host.GetControllerPeer()->SendInternalParamFloat(ContentIds::Of("GUI Size"), step.mValue),
                      kResultOk);
            ASSERT_TRUE(host.PumpMessagesUntil([&] { return editor.GetResizeRequests().size() > asked; }, 5000));
            ASSERT_TRUE(host.PumpUntilServed());
            EXPECT_EQ(editor.GetResizeRequests()[asked].getWidth(), step.mWidth);
            EXPECT_EQ(editor.GetResizeRequests()[asked].getHeight(), step.mHeight);
            EXPECT_EQ(editor.GetSizesAtRequests()[asked].getWidth(), old.getWidth()) << "resized before asking";
            EXPECT_EQ(editor.GetSizesAtRequests()[asked].getHeight(), old.getHeight()) << "resized before asking";
            const int width = refuses ? 800 : step.mWidth;
            const int height = refuses ? 440 : step.mHeight;
            EXPECT_EQ(editor.GetWindowSize().getWidth(), width);
            EXPECT_EQ(editor.GetWindowSize().getHeight(), height);
            ExpectWindowsAtViewSize(editor);
        }
        if (refuses)
        {
            EXPECT_EQ(editor.GetPixels(0, 0, 800, 440), picture) << "the editor was laid out at another scale";
        }
        editor.Close();
        host.Unload();
    }
}

TEST_F(PluginEditor, ClosesAndReopensWhileAudioRuns)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, static_cast<std::int64_t>(kRate) * 2);
    request.mBlockSizes = {kProcessorBlock, 256};
    ASSERT_TRUE(host.StartRender(request));
    EditorWindow editor(host);
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_TRUE(editor.Open()) << editor.GetLastError();
        host.PumpMessages(40);
        editor.Close();
        host.PumpMessages(10);
    }
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    const Vst3TestHost::RenderResult result = host.FinishRender();
    EXPECT_TRUE(result.mCompleted) << result.mError;
    EXPECT_EQ(result.mFailedCalls, 0);
    editor.Close();
}

TEST_F(PluginEditor, TerminatesWithTheViewStillHeld)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(Drawn(editor, host));
    // The host ends the session before it closes the editor.
    host.Terminate();
    EXPECT_TRUE(editor.GetChildWindows().empty());
    ViewRect size;
    EXPECT_EQ(editor.GetView()->getSize(&size), kResultFalse);
    editor.Close();
    host.Unload();
    EXPECT_NE(mBundle.ReadLog().find("mPlugView already destroyed and null"), std::string::npos);
}

TEST_F(PluginEditor, ARunLoopLentThroughTheFrameDrivesTheEditor)
{
    HostOptions options;
    options.mOfferRunLoop = false;
    PluginHost host(options);
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    Steinberg::IPtr<Vst3TestHost::RunLoop> frameLoop = Steinberg::owned(new Vst3TestHost::RunLoop());
    EditorWindow::Options editorOptions;
    editorOptions.mFrameRunLoop = frameLoop.get();
    EditorWindow editor(host, editorOptions);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    EXPECT_GT(frameLoop->GetEventHandlerCount(), 0u);
    frameLoop->RunFor(200);
    ExpectWindowsAtViewSize(editor);
    editor.Close();
    EXPECT_EQ(frameLoop->GetEventHandlerCount(), 0u);
    host.Unload();
}

TEST_F(PluginEditor, ControlsReachTheHostAndHostValuesReachTheControls)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    Steinberg::IPtr<RecordingHandler> handler = Steinberg::owned(new RecordingHandler());
    ASSERT_EQ(host.GetController()->setComponentHandler(handler), kResultOk);
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(Drawn(editor, host));
    Vst3TestHost::MessagePeer* controllerPeer = host.GetControllerPeer();
    ASSERT_NE(controllerPeer, nullptr);
    ASSERT_TRUE(host.PumpUntilServed());
    handler->Take();
    controllerPeer->ClearMessages();
    EXPECT_EQ(ModifiedFlagOf(*host.GetController()), "0") << "opening the editor is no edit of the preset";

    const Vst::ParamID gain = ContentIds::Of("Ch1InputGain");
    const double before = host.GetController()->getParamNormalized(gain);
    FakeMouse mouse(editor, host);
    mouse.MoveTo(kGainKnobX, kGainKnobY);
    mouse.Button(true);
    for (int step = 1; step <= 6; ++step)
        mouse.MoveTo(kGainKnobX, kGainKnobY - 8 * step);
    mouse.Button(false);
    ASSERT_TRUE(host.PumpMessagesUntil([&] { return handler->Has('e', gain); }, 5000));

    const std::vector<RecordingHandler::Edit> edits = handler->Take();
    ASSERT_GE(edits.size(), 3u);
    EXPECT_EQ(edits.front().mKind, 'b');
    EXPECT_EQ(edits.back().mKind, 'e');
    double last = before;
    int performs = 0;
    for (std::size_t i = 0; i < edits.size(); ++i)
    {
        EXPECT_EQ(edits[i].mId, gain) << i;
        if (i == 0 || i + 1 == edits.size())
            continue;
        EXPECT_EQ(edits[i].mKind, 'p') << i;
        EXPECT_GE(edits[i].mValue, last) << "an upward drag turns the knob up, step " << i;
        last = edits[i].mValue;
        ++performs;
    }
    EXPECT_GE(performs, 2);
    EXPECT_GT(last, before);
    EXPECT_EQ(controllerPeer->GetMessageCount(), 0u) << "a host-visible control sends no processor message";
    EXPECT_EQ(ModifiedFlagOf(*host.GetController()), "1") << "a knob turned in the editor modifies the preset";

    // A click toggles a switch.
    const Vst::ParamID phase = ContentIds::Of("Ch1PhaseReverse");
    const double phaseBefore = host.GetController()->getParamNormalized(phase);
    mouse.MoveTo(kPhaseSwitchX, kPhaseSwitchY);
    mouse.Button(true);
    mouse.Button(false);
    host.PumpMessagesUntil([&] { return handler->Has('p', phase); }, 5000);
    const std::vector<RecordingHandler::Edit> toggle = handler->Take();
    ASSERT_FALSE(toggle.empty());
    bool performed = false;
    for (const auto& edit : toggle)
        if (edit.mKind == 'p' && edit.mId == phase)
        {
            performed = true;
            EXPECT_NE(edit.mValue, phaseBefore);
        }
    EXPECT_TRUE(performed);

    // A value from the host turns the knob on screen.
    const std::vector<unsigned long> shown = Picture(editor, kGainKnobX, kGainKnobY, 40);
    host.GetController()->setParamNormalized(gain, last > 0.5 ? 0.0 : 1.0);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, kGainKnobX, kGainKnobY, 40) != shown; }, 5000));

    // The host's about request opens the about panel over the view.
    FUnknownPtr<Vst::IEditController2> controller2(host.GetController());
    ASSERT_TRUE(controller2);
    // The view once it has stopped changing (the knob's turn drawn to its end): unchanged for
    // 300 ms, since on a loaded machine two pictures can fall between two of the turn's frames.
    std::vector<unsigned long> view = Picture(editor, 400, 250, 160);
    auto unchangedSince = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.PumpMessagesUntil(
        [&] {
            host.PumpUntilServed();
            std::vector<unsigned long> now = Picture(editor, 400, 250, 160);
            if (now != view)
            {
                view = std::move(now);
                unchangedSince = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - unchangedSince >= std::chrono::milliseconds(300);
        },
        10000));
    EXPECT_EQ(controller2->openAboutBox(true), kResultOk);
    ASSERT_TRUE(host.PumpUntilServed());
    EXPECT_EQ(Picture(editor, 400, 250, 160), view);
    EXPECT_EQ(controller2->openAboutBox(false), kResultOk);
    EXPECT_TRUE(host.PumpMessagesUntil([&] { return Picture(editor, 400, 250, 160) != view; }, 5000));
    editor.Close();
    host.GetController()->setComponentHandler(nullptr);
}

// The needle meters of the layout: the pivot (centre of its turn) and the needle's length.
struct MeterPlace
{
    int mPivotX;
    int mPivotY;
    int mLength;
};
constexpr MeterPlace kMeters[] = {{20 + 100, 60 + 30 + 112, 88}, {400 + 20 + 100, 60 + 30 + 112, 88}};

// The angle (meter degrees: 0 to the left, 90 straight up) along which the needle turned up dark
// between two pictures of the meter's square around its pivot.
double NeedleAngle(const std::vector<unsigned long>& inBefore, const std::vector<unsigned long>& inAfter, int inSide,
                   double inScale, int inLength)
{
    auto darkness = [](unsigned long inPixel) {
        return 765 - static_cast<int>((inPixel >> 16) & 0xFF) - static_cast<int>((inPixel >> 8) & 0xFF) -
               static_cast<int>(inPixel & 0xFF);
    };
    double best = -1.0;
    int bestScore = -1;
    for (double degrees = 20.0; degrees <= 160.0; degrees += 0.5)
    {
        const double theta = (degrees - 90.0) * M_PI / 180.0;
        int score = 0;
        for (int r = 12; r < inLength - 6; r += 2)
        {
            const int x = inSide / 2 + static_cast<int>(std::lround(r * inScale * std::sin(theta)));
            const int y = inSide / 2 - static_cast<int>(std::lround(r * inScale * std::cos(theta)));
            if (x < 0 || y < 0 || x >= inSide || y >= inSide)
                continue;
            const std::size_t at = static_cast<std::size_t>(y) * inSide + x;
            score += std::max(0, darkness(inAfter[at]) - darkness(inBefore[at]));
        }
        if (score > bestScore)
        {
            bestScore = score;
            best = degrees;
        }
    }
    return best;
}

// The reading a VU meter gives for a signal of that mean square at the default calibration
// (-18 dBFS reads 0 VU).
float ReadingOf(double inMeanSquare)
{
    const double level = 10.0 * std::log10(std::max(inMeanSquare, 1e-14)) + 18.0 + 3.0103;
    return static_cast<float>(std::clamp((level + 20.0) / 23.0, 0.0, 1.0));
}

TEST_F(PluginEditor, NeedlesFollowACalibratedSineAndFallBackAtSilence)
{
    PluginHost host;
    ASSERT_TRUE(OpenHost(host)) << host.GetLastError();
    EditorWindow editor(host);
    ASSERT_TRUE(editor.Open()) << editor.GetLastError();
    ASSERT_TRUE(Drawn(editor, host));
    ViewRect size;
    editor.GetView()->getSize(&size);
    const double scale = static_cast<double>(size.getWidth()) / kLayoutWidth;
    const int side = static_cast<int>(2 * 96 * scale);
    auto pictures = [&] {
        std::vector<std::vector<unsigned long>> result;
        for (const MeterPlace& meter : kMeters)
            result.push_back(editor.GetPixels(static_cast<int>(meter.mPivotX * scale) - side / 2,
                                              static_cast<int>(meter.mPivotY * scale) - side / 2, side, side));
        return result;
    };
    host.PumpMessages(300);
    const auto atRest = pictures();

    // A 1 kHz sine at -18 dBFS peak: 0 VU before the preamp, whatever its output reads after it.
    Vst3TestHost::RenderRequest request;
    request.mInput = Vst3TestHost::GenerateSine(2, static_cast<std::int64_t>(kRate) * 2, kRate, 1000.0,
                                                static_cast<float>(std::pow(10.0, -18.0 / 20.0)));
    request.mBlockSizes = {256};
    const Vst3TestHost::RenderResult result = host.Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    float readings[2] = {};
    for (std::size_t m = 0; m < 2; ++m)
    {
        // The meter's mean square over its last 0.3 s or so: the output's over its last half second.
        double sum = 0.0;
        const auto& channel = result.mOutput.mChannels[m];
        const std::size_t from = channel.size() - static_cast<std::size_t>(kRate / 2);
        for (std::size_t i = from; i < channel.size(); ++i)
            sum += static_cast<double>(channel[i]) * channel[i];
        readings[m] = ReadingOf(sum / static_cast<double>(channel.size() - from));
        ASSERT_GT(readings[m], 0.2f) << "meter " << m;
    }
    // The needles turn as the readings reach the editor; they are looked at once both are there.
    const auto needlesAt = [&](const std::vector<std::vector<unsigned long>>& inFrom, const float (&inReadings)[2]) {
        const auto now = pictures();
        for (std::size_t m = 0; m < 2; ++m)
            if (std::fabs(NeedleAngle(inFrom[m], now[m], side, scale, kMeters[m].mLength) -
                          Corvane::Preamp::VuNeedleAngle(inReadings[m])) > 3.0)
                return false;
        return true;
    };
    host.PumpMessagesUntil([&] { return needlesAt(atRest, readings); }, 5000);
    const auto atSine = pictures();
    for (std::size_t m = 0; m < 2; ++m)
        EXPECT_NEAR(NeedleAngle(atRest[m], atSine[m], side, scale, kMeters[m].mLength),
                    Corvane::Preamp::VuNeedleAngle(readings[m]), 3.0)
            << "meter " << m << " reading " << readings[m];

    Vst3TestHost::RenderRequest silence;
    silence.mInput = Vst3TestHost::GenerateSine(2, static_cast<std::int64_t>(kRate) * 2, kRate, 1000.0, 0.0f);
    silence.mBlockSizes = {256};
    ASSERT_TRUE(host.Render(silence).mCompleted);
    const float rest[2] = {0.0f, 0.0f};
    host.PumpMessagesUntil([&] { return needlesAt(atSine, rest); }, 5000);
    const auto back = pictures();
    for (std::size_t m = 0; m < 2; ++m)
        EXPECT_NEAR(NeedleAngle(atSine[m], back[m], side, scale, kMeters[m].mLength),
                    Corvane::Preamp::VuNeedleAngle(0.0f), 3.0)
            << "meter " << m;
    editor.Close();
}

} // namespace

} // namespace PluginEditor_test
} // namespace
