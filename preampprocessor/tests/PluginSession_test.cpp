// The bundle as a host's validator and a host's session see it: the --check rules on the real
// parameter list (also after a mono arrangement), a contents file that breaks one, and the life of
// both components many times over, one and two instances, with and without a host run loop.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/Validator.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::CheckFinding;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;

namespace {

HostOptions WithRunLoop(bool inRunLoop)
{
    HostOptions options;
    options.mOfferRunLoop = inRunLoop;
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

class PluginSession : public ::testing::TestWithParam<bool>
{
};

} // namespace

INSTANTIATE_TEST_SUITE_P(RunLoop, PluginSession, ::testing::Bool(),
                         [](const auto& inInfo) { return inInfo.param ? "HostRunLoop" : "NoRunLoop"; });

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

TEST(PluginSessionCheck, AContentsFileWithTwoBypassParametersFailsTheCheck)
{
    BundleCopy copy;
    std::ifstream file(copy.Path() + "/Contents/Resources/Tolva-Pre.xml", std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::regex vumeter("(processor_paramname=\"Vumeter Calibration\" default_item=\"0\")");
    const std::string broken = std::regex_replace(contents, vumeter, "$1 bypass=\"1\"");
    ASSERT_NE(broken, contents) << "the fixture's anchor is gone from the contents file";
    copy.Write("Contents/Resources/Tolva-Pre.xml", broken);

    PluginHost host;
    ASSERT_TRUE(host.Load(copy.Path()) && host.Initialize()) << host.GetLastError();
    const auto findings = Vst3TestHost::CheckPlugin(host, 20);
    ASSERT_FALSE(findings.empty());
    for (const auto& finding : findings)
        EXPECT_EQ(finding.mRule, "bypass") << finding.mText;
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
