// The bundle as a host's validator and a host's session see it: the --check rules on the real
// parameter list (also after a mono arrangement), contents files that break them, the program's
// --check, and the life of both components many times over, one and two instances, with and
// without a host run loop.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tests/support/HiddenPasswordHome.h"
#include "tools/vst3-testhost/StateStream.h"
#include "preampprocessor/tests/TestHostProgram.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "tools/vst3-testhost/Validator.h"

#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <utility>
#include <vector>

namespace {
namespace PluginSession_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::CheckFinding;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;

namespace {

// How the host lends its run loop: it runs one, offers none, or offers one that refuses every
// handler (as the SDK's validator does, which never runs it).
enum class HostLoop
{
    kRuns,
    kNone,
    kRefuses,
};

HostOptions WithRunLoop(HostLoop inLoop)
{
    HostOptions options;
    options.mOfferRunLoop = inLoop != HostLoop::kNone;
    options.mRunLoopRefusesHandlers = inLoop == HostLoop::kRefuses;
    return options;
}

std::string Describe(const std::vector<CheckFinding>& inFindings)
{
    std::string text;
    for (const auto& finding : inFindings)
        text += finding.mRule + ": " + finding.mText + "\n";
    return text;
}

std::size_t Count(const std::string& inText, const std::string& inPart)
{
    std::size_t count = 0;
    for (std::size_t at = inText.find(inPart); at != std::string::npos; at = inText.find(inPart, at + 1))
        ++count;
    return count;
}

// A short render comes through whole and not silent.
void RenderResultCheck(PluginHost& ioHost)
{
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, 20 * kProcessorBlock);
    request.mBlockSizes = {kProcessorBlock};
    const Vst3TestHost::RenderResult result = ioHost.Render(request);
    ASSERT_TRUE(result.mCompleted) << result.mError;
    float peak = 0.f;
    for (const auto& channel : result.mOutput.mChannels)
        for (float sample : channel)
            peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.f);
}

class PluginSession : public ::testing::TestWithParam<HostLoop>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(RunLoop, PluginSession, ::testing::Values(HostLoop::kRuns, HostLoop::kNone, HostLoop::kRefuses),
                         [](const auto& inInfo) {
                             switch (inInfo.param)
                             {
                             case HostLoop::kRuns:
                                 return "HostRunLoop";
                             case HostLoop::kNone:
                                 return "NoRunLoop";
                             case HostLoop::kRefuses:
                                 return "RefusingRunLoop";
                             }
                             return "";
                         });

TEST_P(PluginSession, TheBundlePassesTheCheckAndMonoHidesItsParameters)
{
    PluginHost host(WithRunLoop(GetParam()));
    ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
    ASSERT_NE(host.GetController(), nullptr);
    auto readOnly = [&host] {
        std::size_t count = 0;
        for (const auto& parameter : host.GetParameters())
            count += (parameter.mFlags & Vst::ParameterInfo::kIsReadOnly) ? 1 : 0;
        return count;
    };
    const std::size_t readOnlyBefore = readOnly();
    const auto findings = Vst3TestHost::CheckPlugin(host, 20);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    // The check asked for mono: the component told the controller, which hid "hide-on-mono".
    EXPECT_EQ(host.GetConfig().mChannels, 1);
    const std::uint32_t hidden = ContentIds::Of("Ch2InputGain");
    for (const auto& parameter : host.GetParameters())
        if (parameter.mId == hidden)
        {
            EXPECT_TRUE(parameter.mFlags & Vst::ParameterInfo::kIsReadOnly);
            EXPECT_FALSE(parameter.mFlags & Vst::ParameterInfo::kCanAutomate);
        }
    EXPECT_GT(readOnly(), readOnlyBefore);
}

namespace {

// The bundle's own contents file with one edit: the fixture of one validator rule.
struct ContentsFixture
{
    const char* mRule; // the only rule the check reports, or "" when the plug-in repairs the edit
    const char* mAnchor;
    const char* mReplacement;
};

// A copy of the bundle whose contents file has the fixture's edit.
void WriteFixture(BundleCopy& ioCopy, const ContentsFixture& inFixture)
{
    const std::string path = "Contents/Resources/Tolva-Pre.xml";
    std::ifstream file(ioCopy.Path() + "/" + path, std::ios::binary);
    const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string broken = std::regex_replace(contents, std::regex(inFixture.mAnchor), inFixture.mReplacement,
                                                  std::regex_constants::format_first_only);
    ASSERT_NE(broken, contents) << "the fixture's anchor is gone from the contents file: " << inFixture.mAnchor;
    ioCopy.Write(path, broken);
}

} // namespace

// Ids (positions), step counts (item counts) and the state are the plug-in's own: no contents
// file breaks them. The table-driven rules on parameter lists cover those.
TEST(PluginSessionCheck, EachContentsFixtureFailsItsRuleOnly)
{
    const ContentsFixture fixtures[] = {
        {"title", R"(display_name="Stereo Link")", R"(display_name="")"},
        {"unit", R"(display_name="Stereo Link")", R"($& vstunitid="7")"},
        {"bypass", R"(processor_paramname="Vumeter Calibration" default_item="0")", R"($& bypass="1")"},
        // A default outside [0, 1] reaches the host as the nearest bound.
        {"", R"(processor_paramname="Ch.1: Input Gain" defaultvalnorm="0.5")",
         R"(processor_paramname="Ch.1: Input Gain" defaultvalnorm="1.5")"},
        // The bypass is automatable; once mono hides it, it is no longer automatable either.
        {"", R"(default_item="0" bypass="1")", R"($& hide-on-mono="1")"},
        // A stepped parameter's default between two steps (the presence's 0.5 of earlier versions).
        {"step-default", R"(processor_paramname="Ch.1: Presence Freq" default_item="3")",
         R"(processor_paramname="Ch.1: Presence Freq" defaultvalnorm="0.5")"},
    };
    for (const ContentsFixture& fixture : fixtures)
    {
        SCOPED_TRACE(fixture.mAnchor);
        BundleCopy copy;
        WriteFixture(copy, fixture);
        PluginHost host;
        ASSERT_TRUE(host.Load(copy.Path()) && host.Initialize()) << host.GetLastError();
        const auto findings = Vst3TestHost::CheckPlugin(host, 20);
        if (*fixture.mRule == '\0')
        {
            EXPECT_TRUE(findings.empty()) << Describe(findings);
            continue;
        }
        ASSERT_FALSE(findings.empty()) << fixture.mRule;
        for (const auto& finding : findings)
            EXPECT_EQ(finding.mRule, fixture.mRule) << finding.mText;
    }
}

// The program as a host's validator step runs it: 0 on the bundle, 1 and the finding on a fixture.
TEST(PluginSessionCheck, TheTestHostProgramChecksTheBundle)
{
    const auto run = [](const std::string& inBundle) { return RunTestHost(inBundle, "--check"); };
    const auto [passed, passOutput] = run(BundlePath());
    EXPECT_EQ(passed, 0) << passOutput;
    EXPECT_NE(passOutput.find(", 0 findings"), std::string::npos) << passOutput;

    BundleCopy copy;
    WriteFixture(copy, {"title", R"(display_name="Stereo Link")", R"(display_name="")"});
    const auto [failed, failOutput] = run(copy.Path());
    EXPECT_EQ(failed, 1) << failOutput;
    EXPECT_NE(failOutput.find("check failed: title: "), std::string::npos) << failOutput;
}

// A host whose user has no data folder (HOME not absolute, no XDG_DATA_HOME, no home in the
// password database): the plug-in starts and passes the checks without a preset browser, and
// makes no folder where the host runs.
TEST(PluginSessionCheck, WithoutADataFolderThePluginRunsWithoutBrowserAndMakesNothingWhereTheHostRuns)
{
    if (!testsupport::HiddenPasswordHome::Available())
        GTEST_SKIP() << "a private password database needs a mount namespace (root)";
    BundleCopy copy;
    testsupport::TempDir where;
    testsupport::TempDir fixture;
    const testsupport::HiddenPasswordHome withoutHome(fixture.Path());
    const auto [status, output] = RunTestHost(copy.Path(), "--check", "cd '" + where.Path() + "' && " + withoutHome.Prefix());
    EXPECT_EQ(status, 0) << output;
    EXPECT_TRUE(fs::is_empty(where.Path())) << "made where the host runs";
    EXPECT_NE(copy.ReadLog().find("No presets folder: the preset browser is not available"), std::string::npos)
        << copy.ReadLog();
}

// A validator sets a value, processes it and saves the state at once, changes the value, loads
// the state and reads the value back: whatever thread serves the plug-in's messages meanwhile.
TEST_P(PluginSession, TheStateHoldsTheHostsLastValuesEveryTime)
{
    PluginHost host(WithRunLoop(GetParam()));
    ASSERT_TRUE(host.Open(BundlePath(), Config())) << host.GetLastError();
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE(round);
        const auto findings = Vst3TestHost::CheckHostValuesPersist(host);
        ASSERT_TRUE(findings.empty()) << Describe(findings);
    }
}

TEST_P(PluginSession, BothComponentsLiveAndDieManyTimesInOneProcess)
{
    for (int round = 0; round < 25; ++round)
    {
        SCOPED_TRACE(round);
        PluginHost host(WithRunLoop(GetParam()));
        ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
        ASSERT_NE(host.GetController(), nullptr);
        EXPECT_GT(host.GetController()->getParameterCount(), 0);
        if (round % 5 == 0)
        {
            ASSERT_TRUE(host.Configure(Config()) && host.Start()) << host.GetLastError();
            RenderResultCheck(host);
        }
        host.Unload();
    }
}

TEST_P(PluginSession, TwoInstancesEndInEitherOrderAndShareTheToolkitOnce)
{
    for (const bool firstEndsFirst : {true, false})
    {
        SCOPED_TRACE(firstEndsFirst ? "first ends first" : "second ends first");
        BundleCopy copy;
        copy.Write("Contents/Resources/log.conf", "OutputFile " + copy.LogPath() +
                                                      "\nExtendedFilename 0\ngui debug\ninit debug\nexit debug\n");
        auto first = std::make_unique<PluginHost>(WithRunLoop(GetParam()));
        auto second = std::make_unique<PluginHost>(WithRunLoop(GetParam()));
        ASSERT_TRUE(first->Load(copy.Path()) && first->Initialize()) << first->GetLastError();
        ASSERT_TRUE(second->Load(copy.Path()) && second->Initialize()) << second->GetLastError();
        // An instance takes its share of the toolkit with its first editor.
        for (PluginHost* host : {first.get(), second.get()})
        {
            IPlugView* view = host->GetController()->createView(Vst::ViewType::kEditor);
            ASSERT_NE(view, nullptr);
            view->release();
        }
        ASSERT_TRUE(first->Configure(Config()) && first->Start()) << first->GetLastError();
        ASSERT_TRUE(second->Configure(Config()) && second->Start()) << second->GetLastError();
        RenderResultCheck(*first);
        RenderResultCheck(*second);
        if (firstEndsFirst)
            first.reset();
        else
            second.reset();
        // The one left still works.
        RenderResultCheck(first ? *first : *second);
        first.reset();
        second.reset();

        const std::string log = copy.ReadLog();
        EXPECT_EQ(Count(log, "JUCE INITIALIZE GUI"), 1u) << log;
        EXPECT_EQ(Count(log, "JUCE already initialized, 1 running."), 1u) << log;
        EXPECT_EQ(Count(log, "JUCE shutdowned asked, still 1 running."), 1u) << log;
        EXPECT_EQ(Count(log, "JUCE SHUTDOWN GUI 0 instance"), 1u) << log;
    }
}

// ---- Session state of both components through the real module

namespace {

template <class StateOwner>
std::string StateOf(StateOwner* inOwner)
{
    IPtr<MemoryStream> stream = owned(new MemoryStream);
    EXPECT_EQ(inOwner->getState(stream), kResultOk);
    return std::string(stream->getData(), static_cast<std::size_t>(stream->getSize()));
}

using Vst3TestHost::StreamOf;

using Settings = std::vector<std::pair<const char*, double>>;

// A session as a host makes one: the settings given to the controller, the host started and the
// same settings automated in its first blocks, so that both components hold them.
void StartWithSettings(PluginHost& ioHost, const Settings& inSettings)
{
    ASSERT_TRUE(ioHost.Load(BundlePath()) && ioHost.Initialize()) << ioHost.GetLastError();
    for (const auto& [name, value] : inSettings)
        ASSERT_EQ(ioHost.GetController()->setParamNormalized(ContentIds::Of(name), value), kResultOk) << name;
    ASSERT_TRUE(ioHost.Configure(Config()) && ioHost.Start()) << ioHost.GetLastError();
    Vst3TestHost::RenderRequest settings;
    settings.mInput = Noise(2, 4 * kProcessorBlock);
    settings.mBlockSizes = {kProcessorBlock};
    for (const auto& [name, value] : inSettings)
        settings.mAutomation.push_back({0, ContentIds::Of(name), value});
    ASSERT_TRUE(ioHost.Render(settings).mCompleted);
    ASSERT_TRUE(ioHost.PumpUntilServed());
}

Vst3TestHost::AudioData RenderNoise(PluginHost& ioHost)
{
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, 100 * kProcessorBlock);
    request.mBlockSizes = {256};
    const Vst3TestHost::RenderResult result = ioHost.Render(request);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    return result.mOutput;
}

float LargestDifference(const Vst3TestHost::AudioData& inLeft, const Vst3TestHost::AudioData& inRight)
{
    float largest = 0.f;
    for (int c = 0; c < inLeft.GetChannelCount(); ++c)
        for (std::int64_t n = 0; n < inLeft.GetFrameCount(); ++n)
            largest = std::max(largest, std::abs(inLeft.mChannels[c][n] - inRight.mChannels[c][n]));
    return largest;
}

} // namespace

TEST_P(PluginSession, ARestoredSessionRendersTheSameAudio)
{
    // The session: settings far from the defaults, automated by the host, which also tells the
    // controller.
    const Settings kSettings = {
        {"Ch1InputGain", 0.8}, {"Ch2InputGain", 0.2}, {"Ch1EnableEQ", 1.0}, {"Ch1PresenceGain", 1.0}};
    PluginHost saved(WithRunLoop(GetParam()));
    StartWithSettings(saved, kSettings);
    if (HasFatalFailure())
        return;
    const std::string component = StateOf(saved.GetComponent());
    const std::string controller = StateOf(saved.GetController());
    saved.Stop();

    auto restore = [&](PluginHost& ioHost, bool inWithState) {
        ASSERT_TRUE(ioHost.Load(BundlePath()) && ioHost.Initialize()) << ioHost.GetLastError();
        if (inWithState)
        {
            ASSERT_EQ(ioHost.GetComponent()->setState(StreamOf(component)), kResultOk);
            ASSERT_EQ(ioHost.GetController()->setComponentState(StreamOf(component)), kResultOk);
            ASSERT_EQ(ioHost.GetController()->setState(StreamOf(controller)), kResultOk);
            ASSERT_TRUE(ioHost.PumpUntilServed());
        }
        ASSERT_TRUE(ioHost.Configure(Config()) && ioHost.Start()) << ioHost.GetLastError();
    };
    ASSERT_TRUE(saved.Start());
    const auto reference = RenderNoise(saved);
    PluginHost restored(WithRunLoop(GetParam()));
    restore(restored, true);
    PluginHost fresh(WithRunLoop(GetParam()));
    restore(fresh, false);
    const auto restoredOutput = RenderNoise(restored);
    EXPECT_LT(LargestDifference(reference, restoredOutput), 1.0e-4f);
    EXPECT_GT(LargestDifference(reference, RenderNoise(fresh)), 1.0e-2f) << "the session differs from the defaults";
    EXPECT_EQ(StateOf(restored.GetController()), controller);
}

TEST_P(PluginSession, BothComponentsRefuseBrokenStatesAndApplyNothing)
{
    PluginHost host(WithRunLoop(GetParam()));
    ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
    const std::string component = StateOf(host.GetComponent());
    const std::string controller = StateOf(host.GetController());
    ASSERT_FALSE(component.empty());
    auto newer = [](std::string inBytes) {
        const std::string from = "serialization::archive 10 0 7";
        const auto at = inBytes.find(from);
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            inBytes.replace(at, from.size(), "serialization::archive 10 0 8");
        return inBytes;
    };
    // Settings that a broken state must not change.
    const std::uint32_t gain = ContentIds::Of("Ch1InputGain");
    ASSERT_EQ(host.GetController()->setParamNormalized(gain, 0.9), kResultOk);
    const std::string componentBefore = StateOf(host.GetComponent());
    for (const std::string& bytes : {std::string("garbage"), component.substr(0, component.size() / 2), newer(component)})
        EXPECT_EQ(host.GetComponent()->setState(StreamOf(bytes)), kResultFalse);
    EXPECT_EQ(StateOf(host.GetComponent()), componentBefore);
    for (const std::string& bytes :
         {std::string("garbage"), controller.substr(0, controller.size() / 2), newer(controller)})
        EXPECT_EQ(host.GetController()->setState(StreamOf(bytes)), kResultFalse);
    EXPECT_FLOAT_EQ(static_cast<float>(host.GetController()->getParamNormalized(gain)), 0.9f);
}

// ---- The product's init preset at initialize

TEST_P(PluginSession, BothComponentsStartFromTheInitPreset)
{
    BundleCopy copy; // HOME and XDG_DATA_HOME of a temporary folder: the presets folder is ours
    const std::string presets = std::string(std::getenv("XDG_DATA_HOME")) + "/Corvane/Presets";
    fs::create_directories(presets + "/Tolva-Pre/Factory/Basics");
    std::ofstream(presets + "/Tolva-Pre/presets.featured.xml", std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<rootnode version=\"1\">\n"
           "  <item path=\"Tolva-Pre/Factory/Basics/Init\"/>\n</rootnode>\n";
    Corvane::JuceCorvaneLib::PresetData init;
    init.mId = Corvane::JuceCorvaneLib::PresetDataId("Basics", "Init", "Clean", "Tolva", 0);
    init.mId.mInstrumentId = 30;
    init.mValues = {{"Ch1InputGain", 0.8f}, {"Ch2InputGain", 0.2f}, {"Ch1EnableEQ", 1.0f}, {"Ch1PresenceGain", 1.0f}};
    {
        std::ofstream file(presets + "/Tolva-Pre/Factory/Basics/Init", std::ios::binary);
        Corvane::JuceCorvaneLib::SerializePreset(file, init);
    }

    auto start = [&](PluginHost& ioHost) {
        ASSERT_TRUE(ioHost.Load(copy.Path()) && ioHost.Initialize()) << ioHost.GetLastError();
        ASSERT_TRUE(ioHost.PumpUntilServed());
        ASSERT_TRUE(ioHost.Configure(Config()) && ioHost.Start()) << ioHost.GetLastError();
    };
    PluginHost withInit(WithRunLoop(GetParam()));
    start(withInit);
    EXPECT_NEAR(withInit.GetController()->getParamNormalized(ContentIds::Of("Ch1InputGain")), 0.8, 1e-6);
    EXPECT_NEAR(withInit.GetController()->getParamNormalized(ContentIds::Of("Ch1EnableEQ")), 1.0, 1e-6);
    const auto initOutput = RenderNoise(withInit);

    // Without a presets folder both start from the contents file's defaults.
    fs::remove_all(presets);
    PluginHost plain(WithRunLoop(GetParam()));
    start(plain);
    const double gainDefault = plain.GetController()->getParamNormalized(ContentIds::Of("Ch1InputGain"));
    EXPECT_GT(std::abs(gainDefault - 0.8), 1e-3);
    EXPECT_GT(LargestDifference(initOutput, RenderNoise(plain)), 1.0e-2f) << "the component applied the init preset";
    withInit.Unload();
    plain.Unload();
    const std::string log = copy.ReadLog();
    EXPECT_EQ(Count(log, "[Processor] Preset Initialization"), 1u) << log.substr(0, 4000);
}

TEST(PluginSessionState, TheComponentLoadsAStateOfAnOlderArchiveVersion)
{
    BundleCopy copy;
    PluginHost host;
    ASSERT_TRUE(host.Load(copy.Path()) && host.Initialize()) << host.GetLastError();
    // Archive library version 3 (collections without element versions), as older releases wrote.
    auto text = [](const std::string& inText) { return std::to_string(inText.size()) + " " + inText; };
    const std::string old = std::string("22 serialization::archive 3") + " 0 7 0 7 " + text("Init") + " " + text("User") +
                            " 0 " + text("") + " " + text("Unknown") + " 0 0 0 0 0 " + text("") + " 86400 " +
                            text("1.0.0.100") + " 0 0 0 0 -1 0 " + text("") + " 0 0 0 0 0 0 0 0 0 0 0 1 0 0 " +
                            text("Ch1InputGain") + " 0.8 0\n";
    ASSERT_EQ(host.GetComponent()->setState(StreamOf(old)), kResultOk);
    std::istringstream state(StateOf(host.GetComponent()));
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::DeserializePreset(state, record);
    ASSERT_EQ(record.mValues.count("Ch1InputGain"), 1u);
    EXPECT_NEAR(record.mValues.at("Ch1InputGain"), 0.8f, 1e-6);
}

// ---- Stepped parameters through a host that keeps only whole steps

namespace {

// What a host that keeps only whole steps gives back of a stepped parameter's value:
// normalised -> plain = round(normalised * steps) -> normalised = plain / steps.
double KeptByHost(double inNormalised, int32 inSteps)
{
    return inSteps > 0 ? std::round(inNormalised * inSteps) / inSteps : inNormalised;
}

std::string ValueText(Vst::IEditController& ioController, Vst::ParamID inId, double inNormalised)
{
    Vst::String128 text{};
    EXPECT_EQ(ioController.getParamStringByValue(inId, inNormalised, text), kResultOk) << inId;
    std::string narrow;
    for (const Vst::TChar* c = text; *c; ++c)
        narrow += static_cast<char>(*c);
    return narrow;
}

Vst3TestHost::AudioData RenderNoiseWith(PluginHost& ioHost, const std::vector<Vst3TestHost::AutomationPoint>& inPoints)
{
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, 100 * kProcessorBlock);
    request.mBlockSizes = {256};
    request.mAutomation = inPoints;
    const Vst3TestHost::RenderResult result = ioHost.Render(request);
    EXPECT_TRUE(result.mCompleted) << result.mError;
    return result.mOutput;
}

} // namespace

// A session saved and reopened by a host that keeps only whole steps of its stepped parameters
// (Presence Freq: 6 items, 5 steps; LowShelf and HighPass Freq: 4 items, 3 steps): reopened
// from both states and the host's own plain values, it sounds as it did, and the host's texts
// name the same items. Channel 1 keeps the frequencies' defaults; channel 2 has values between
// steps from the host's automation (0.5 being the default of earlier versions).
TEST_P(PluginSession, SteppedParametersSoundTheSameAfterAHostKeptTheirSteps)
{
    const Settings kSettings = {
        {"Ch1PresenceGain", 1.0},   {"Ch2PresenceGain", 1.0},   {"Ch1LowShelfGain", 1.0},
        {"Ch2LowShelfGain", 1.0},   {"Ch1EnableHighPass", 1.0}, {"Ch2EnableHighPass", 1.0},
        {"Ch2PresenceFreq", 0.5},   {"Ch2LowShelfFreq", 0.2},   {"Ch2HighPassFreq", 0.5}};
    PluginHost saved(WithRunLoop(GetParam()));
    StartWithSettings(saved, kSettings);
    if (HasFatalFailure())
        return;

    // The host's session: both states and its own values of the stepped parameters it automates.
    const std::string component = StateOf(saved.GetComponent());
    const std::string controller = StateOf(saved.GetController());
    struct Kept
    {
        Vst::ParamID mId;
        double mSaved;
        double mKept;
    };
    std::vector<Kept> kept;
    for (const auto& parameter : saved.GetParameters())
        if (parameter.mStepCount > 0 && (parameter.mFlags & Vst::ParameterInfo::kCanAutomate) &&
            !(parameter.mFlags & Vst::ParameterInfo::kIsReadOnly))
        {
            const double value = saved.GetController()->getParamNormalized(parameter.mId);
            kept.push_back({parameter.mId, value, KeptByHost(value, parameter.mStepCount)});
        }
    std::vector<Vst3TestHost::AutomationPoint> hostValues;
    for (const Kept& value : kept)
        hostValues.push_back({0, value.mId, value.mKept});
    const auto presence = std::find_if(kept.begin(), kept.end(),
                                       [](const Kept& inValue) { return inValue.mId == ContentIds::Of("Ch1PresenceFreq"); });
    ASSERT_NE(presence, kept.end()) << "Presence Freq is stepped for the host";
    saved.Stop();
    ASSERT_TRUE(saved.Start());
    const auto reference = RenderNoise(saved);

    // Reopened: the states, then the host's values, as a host restores a project.
    PluginHost reopened(WithRunLoop(GetParam()));
    ASSERT_TRUE(reopened.Load(BundlePath()) && reopened.Initialize()) << reopened.GetLastError();
    ASSERT_EQ(reopened.GetComponent()->setState(StreamOf(component)), kResultOk);
    ASSERT_EQ(reopened.GetController()->setComponentState(StreamOf(component)), kResultOk);
    ASSERT_EQ(reopened.GetController()->setState(StreamOf(controller)), kResultOk);
    ASSERT_TRUE(reopened.PumpUntilServed());
    for (const Kept& value : kept)
        ASSERT_EQ(reopened.GetController()->setParamNormalized(value.mId, value.mKept), kResultOk) << value.mId;
    ASSERT_TRUE(reopened.Configure(Config()) && reopened.Start()) << reopened.GetLastError();
    const auto reopenedOutput = RenderNoiseWith(reopened, hostValues);
    EXPECT_LT(LargestDifference(reference, reopenedOutput), 1.0e-4f) << "the reopened session sounds different";

    // Both sides name the step that plays: the text of the value saved is the text of the value kept.
    for (const Kept& value : kept)
        EXPECT_EQ(ValueText(*saved.GetController(), value.mId, value.mSaved),
                  ValueText(*reopened.GetController(), value.mId, value.mKept))
            << "parameter " << value.mId << " saved as " << value.mSaved << ", kept as " << value.mKept;

    // Reopened from the states alone (a host that keeps no values of its own), values between
    // steps play their nearest step all the same.
    PluginHost fromStates(WithRunLoop(GetParam()));
    ASSERT_TRUE(fromStates.Load(BundlePath()) && fromStates.Initialize()) << fromStates.GetLastError();
    ASSERT_EQ(fromStates.GetComponent()->setState(StreamOf(component)), kResultOk);
    ASSERT_EQ(fromStates.GetController()->setComponentState(StreamOf(component)), kResultOk);
    ASSERT_EQ(fromStates.GetController()->setState(StreamOf(controller)), kResultOk);
    ASSERT_TRUE(fromStates.PumpUntilServed());
    ASSERT_TRUE(fromStates.Configure(Config()) && fromStates.Start()) << fromStates.GetLastError();
    EXPECT_LT(LargestDifference(reference, RenderNoise(fromStates)), 1.0e-4f) << "the states sound different";
}

// The defaults of the bundle's stepped parameters are steps: a host keeps them as they are.
TEST(PluginSessionCheck, TheStepDefaultsOfTheBundleAreSteps)
{
    PluginHost host;
    ASSERT_TRUE(host.Load(BundlePath()) && host.Initialize()) << host.GetLastError();
    const auto findings = Vst3TestHost::CheckStepDefaults(host.GetParameters());
    EXPECT_TRUE(findings.empty()) << Describe(findings);
    for (const char* name : {"Ch1PresenceFreq", "Ch1LowShelfFreq", "Ch1HighPassFreq"})
        for (const auto& parameter : host.GetParameters())
            if (parameter.mId == ContentIds::Of(name))
            {
                EXPECT_GT(parameter.mStepCount, 0) << name;
                EXPECT_NEAR(KeptByHost(parameter.mDefault, parameter.mStepCount), parameter.mDefault, 1e-6) << name;
            }
}

// ---- What the processor changes on its own: a linked channel follows, mid/side ends the link

namespace {

// The values of a state by host parameter id.
std::map<Vst::ParamID, float> ValuesOfState(const std::string& inState)
{
    std::istringstream stream(inState);
    Corvane::JuceCorvaneLib::PresetData record;
    Corvane::JuceCorvaneLib::DeserializePreset(stream, record);
    std::map<Vst::ParamID, float> values;
    for (const auto& [name, value] : record.mValues)
    {
        std::uint32_t id = 0;
        try
        {
            id = ContentIds::Of(name);
        }
        catch (const std::runtime_error&)
        {
            continue;
        }
        if (!Corvane::WrapperLib::InternalParamIds::IsInternalParam(id))
            values[id] = value;
    }
    return values;
}

// Every parameter of the component's state as that state, the controller's state and the
// controller's value have it: all three the same.
void ExpectTheThreeViewsAgree(PluginHost& ioHost, const char* inWhen)
{
    SCOPED_TRACE(inWhen);
    const auto component = ValuesOfState(StateOf(ioHost.GetComponent()));
    const auto controller = ValuesOfState(StateOf(ioHost.GetController()));
    ASSERT_FALSE(component.empty());
    for (const auto& [id, saved] : component)
    {
        const double shown = ioHost.GetController()->getParamNormalized(id);
        EXPECT_NEAR(saved, shown, 1e-6) << "parameter " << id << ": the component saves what the controller does not show";
        const auto kept = controller.find(id);
        ASSERT_NE(kept, controller.end()) << "parameter " << id << " is not in the controller's state";
        EXPECT_NEAR(kept->second, shown, 1e-6) << "parameter " << id << ": the controller saves what it does not show";
    }
}

struct ProcessorChangeCase
{
    const char* mWhat;
    // Set by the host in this order, a few blocks apart.
    std::vector<std::pair<const char*, double>> mSet;
    // What the processor made of it, the partners included.
    std::vector<std::pair<const char*, double>> mExpected;
};

} // namespace

// The host sets parameters through the component's parameter changes; the processor's own
// changes come back to it as output changes, and both states, the controller and the audio of a
// session restored into a new instance hold what played.
TEST(PluginSessionState, TheProcessorsOwnChangesReachTheHostBothStatesAndARestoredSession)
{
    const ProcessorChangeCase cases[] = {
        {"linked, channel 2's gain turned",
         {{"StereoLink", 1.0}, {"Ch2InputGain", 0.8}},
         {{"Ch1InputGain", 0.8}, {"Ch2InputGain", 0.8}}},
        {"linked, channel 2's presence frequency stepped",
         {{"StereoLink", 1.0}, {"Ch2PresenceFreq", 0.2}},
         {{"Ch1PresenceFreq", 0.2}, {"Ch2PresenceFreq", 0.2}}},
        {"the link switched on copies channel 1",
         {{"Ch1InputGain", 0.3}, {"Ch1LowShelfGain", 0.9}, {"StereoLink", 1.0}},
         {{"Ch2InputGain", 0.3}, {"Ch2LowShelfGain", 0.9}}},
        {"mid/side switches the link off",
         {{"StereoLink", 1.0}, {"Ch1InputGain", 0.7}, {"StereoMode", 1.0}},
         {{"StereoLink", 0.0}, {"StereoMode", 1.0}, {"Ch2InputGain", 0.7}}},
    };
    for (const ProcessorChangeCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        PluginHost saved;
        ASSERT_TRUE(saved.Open(BundlePath(), Config())) << saved.GetLastError();
        // As a host plays its automation: each value to the component in a block and to the
        // controller at that time, and the output changes the component reports kept.
        std::vector<Vst3TestHost::AutomationPoint> reported;
        for (const auto& [name, value] : c.mSet)
        {
            Vst3TestHost::RenderRequest request;
            request.mInput = Noise(2, 8 * kProcessorBlock);
            request.mBlockSizes = {kProcessorBlock};
            request.mAutomation = {{0, ContentIds::Of(name), value}};
            ASSERT_EQ(saved.GetController()->setParamNormalized(ContentIds::Of(name), value), kResultOk) << name;
            const Vst3TestHost::RenderResult result = saved.Render(request);
            ASSERT_TRUE(result.mCompleted) << result.mError;
            reported.insert(reported.end(), result.mOutputParameterChanges.begin(), result.mOutputParameterChanges.end());
            // The value pump's messages reach the controller through the host's loop.
            saved.PumpMessages(200);
        }
        for (const auto& [name, value] : c.mExpected)
        {
            const Vst::ParamID id = ContentIds::Of(name);
            EXPECT_NEAR(saved.GetController()->getParamNormalized(id), value, 1e-6) << name;
            const bool setByTheHost = std::any_of(c.mSet.begin(), c.mSet.end(), [&](const auto& inSet) {
                return ContentIds::Of(inSet.first) == id && std::abs(inSet.second - value) < 1e-6;
            });
            if (setByTheHost)
                continue;
            // The host hears of what the processor did: the last output change of the partner.
            double last = -1.0;
            for (const auto& change : reported)
                if (change.mId == id)
                    last = change.mValue;
            EXPECT_NEAR(last, value, 1e-6) << name << ": no output change told the host";
        }
        ExpectTheThreeViewsAgree(saved, "saved");

        const std::string component = StateOf(saved.GetComponent());
        const std::string controller = StateOf(saved.GetController());
        saved.Stop();
        ASSERT_TRUE(saved.Start());
        const auto reference = RenderNoise(saved);

        PluginHost restored;
        ASSERT_TRUE(restored.Load(BundlePath()) && restored.Initialize()) << restored.GetLastError();
        ASSERT_EQ(restored.GetComponent()->setState(StreamOf(component)), kResultOk);
        ASSERT_EQ(restored.GetController()->setComponentState(StreamOf(component)), kResultOk);
        ASSERT_EQ(restored.GetController()->setState(StreamOf(controller)), kResultOk);
        ASSERT_TRUE(restored.PumpUntilServed());
        ASSERT_TRUE(restored.Configure(Config()) && restored.Start()) << restored.GetLastError();
        EXPECT_LT(LargestDifference(reference, RenderNoise(restored)), 1.0e-4f) << "the restored session plays otherwise";
        // What the restore made the processor report has come back by then.
        restored.PumpMessages(200);
        ExpectTheThreeViewsAgree(restored, "restored");
        for (const auto& parameter : saved.GetParameters())
            EXPECT_NEAR(restored.GetController()->getParamNormalized(parameter.mId),
                        saved.GetController()->getParamNormalized(parameter.mId), 1e-6)
                << parameter.mTitle << " shows otherwise after the restore";
    }
}

namespace {

// The parameters a host automates and saves: automatable, neither hidden nor read-only.
std::vector<Vst::ParamID> HostSetParameters(const PluginHost& inHost)
{
    std::vector<Vst::ParamID> ids;
    for (const auto& parameter : inHost.GetParameters())
        if ((parameter.mFlags & Vst::ParameterInfo::kCanAutomate) != 0 &&
            (parameter.mFlags & (Vst::ParameterInfo::kIsHidden | Vst::ParameterInfo::kIsReadOnly)) == 0)
            ids.push_back(parameter.mId);
    return ids;
}

// Every listed parameter at a value of a seeded sequence, told the controller and played by the
// component, as a host's automation does.
void SetEveryParameter(PluginHost& ioHost, std::uint32_t inSeed, const Settings& inThen = {})
{
    std::uint64_t state = inSeed * 0x9E3779B97F4A7C15ull + 1;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) / static_cast<double>(1ull << 53);
    };
    Vst3TestHost::RenderRequest request;
    request.mInput = Noise(2, 4 * kProcessorBlock);
    request.mBlockSizes = {kProcessorBlock};
    for (Vst::ParamID id : HostSetParameters(ioHost))
    {
        const double value = next();
        ASSERT_EQ(ioHost.GetController()->setParamNormalized(id, value), kResultOk) << id;
        request.mAutomation.push_back({0, id, value});
    }
    ASSERT_TRUE(ioHost.Render(request).mCompleted);
    for (const auto& [name, value] : inThen)
    {
        Vst3TestHost::RenderRequest then = request;
        then.mAutomation = {{0, ContentIds::Of(name), value}};
        ASSERT_EQ(ioHost.GetController()->setParamNormalized(ContentIds::Of(name), value), kResultOk) << name;
        ASSERT_TRUE(ioHost.Render(then).mCompleted);
    }
}

} // namespace

// A host restores a project and reads every value at once (JUCE's VST3 hosting does): component
// setState, controller setComponentState, then getParamNormalized with no message handled in
// between. The controller shows the component's values by then (a switched parameter at its
// nearest step), linked channels as the processor holds them, and the component's later reports
// change none of them.
TEST_P(PluginSession, TheControllerShowsTheComponentsStateAsSoonAsItIsGivenIt)
{
    const std::pair<const char*, Settings> cases[] = {
        {"channels apart", {{"StereoLink", 0.0}, {"StereoMode", 0.0}}},
        {"linked", {{"StereoMode", 0.0}, {"StereoLink", 1.0}}},
        {"mid/side", {{"StereoLink", 0.0}, {"StereoMode", 1.0}}},
    };
    std::uint32_t seed = 1;
    for (const auto& [what, then] : cases)
    {
        SCOPED_TRACE(what);
        PluginHost saved(WithRunLoop(GetParam()));
        ASSERT_TRUE(saved.Open(BundlePath(), Config())) << saved.GetLastError();
        SetEveryParameter(saved, seed++, then);
        if (HasFatalFailure())
            return;
        const std::string component = StateOf(saved.GetComponent());
        auto expected = ValuesOfState(component);
        for (const auto& parameter : saved.GetParameters())
            if (const auto value = expected.find(parameter.mId); value != expected.end())
                value->second = static_cast<float>(KeptByHost(value->second, parameter.mStepCount));

        PluginHost restored(WithRunLoop(GetParam()));
        ASSERT_TRUE(restored.Open(BundlePath(), Config())) << restored.GetLastError();
        SetEveryParameter(restored, seed++);
        ASSERT_EQ(restored.GetComponent()->setState(StreamOf(component)), kResultOk);
        ASSERT_EQ(restored.GetController()->setComponentState(StreamOf(component)), kResultOk);
        std::size_t checked = 0;
        for (Vst::ParamID id : HostSetParameters(restored))
        {
            const auto kept = expected.find(id);
            ASSERT_NE(kept, expected.end()) << "parameter " << id << " is not in the component's state";
            EXPECT_NEAR(restored.GetController()->getParamNormalized(id), kept->second, 1e-6)
                << "parameter " << id << " right after setComponentState";
            ++checked;
        }
        EXPECT_GT(checked, 20u);
        if (std::string(what) == "linked")
        {
            EXPECT_EQ(restored.GetController()->getParamNormalized(ContentIds::Of("Ch2InputGain")),
                      restored.GetController()->getParamNormalized(ContentIds::Of("Ch1InputGain")));
        }

        // The component's own reports of the restore, handled later, leave every value as it is.
        ASSERT_TRUE(restored.PumpUntilServed());
        restored.PumpMessages(100);
        for (const auto& [id, value] : expected)
            EXPECT_NEAR(restored.GetController()->getParamNormalized(id), value, 1e-6)
                << "parameter " << id << " once the component's messages were handled";

        // A state it cannot read leaves every value as it was, and says so.
        const double gainBefore = restored.GetController()->getParamNormalized(ContentIds::Of("Ch1InputGain"));
        for (const std::string& bytes : {std::string("garbage"), component.substr(0, component.size() / 2)})
            EXPECT_EQ(restored.GetController()->setComponentState(StreamOf(bytes)), kResultFalse);
        EXPECT_EQ(restored.GetController()->getParamNormalized(ContentIds::Of("Ch1InputGain")), gainBefore);
    }
}

} // namespace PluginSession_test
} // namespace
