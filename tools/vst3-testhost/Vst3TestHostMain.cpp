// vst3-testhost: renders audio through a VST3 bundle from the command line (see UsageText()).

#include "tools/vst3-testhost/AudioFile.h"
#include "tools/vst3-testhost/CommandLine.h"
#include "tools/vst3-testhost/EditorCloseCycle.h"
#include "tools/vst3-testhost/Meters.h"
#include "tools/vst3-testhost/PluginHost.h"
#include "tools/vst3-testhost/RunLoop.h"
#include "tools/vst3-testhost/SignalGenerator.h"
#include "tools/vst3-testhost/Validator.h"

#include "pluginterfaces/vst/ivstunits.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Vst3TestHost;

namespace
{

// Returns the exit code so that callers can report and leave in one statement. Command line errors
// do not come through here, as main ends those with 2.
int Failure(const std::string& inText)
{
    std::fprintf(stderr, "vst3-testhost: %s\n", inText.c_str());
    return 1;
}

std::string Decibels(double inLinear)
{
    const double db = ToDecibels(inLinear);
    // Infinity gets a fixed text because the precision in the format below means nothing for it.
    if (std::isinf(db))
        return "-inf dBFS";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f dBFS", db);
    return text;
}

void PrintModule(const PluginModule& inModule)
{
    const FactoryInfo factory = inModule.GetFactoryInfo();
    std::printf("module: %s\n", inModule.GetBinaryPath().c_str());
    std::printf("factory: vendor \"%s\", url \"%s\", e-mail \"%s\", flags %d\n", factory.mVendor.c_str(),
                factory.mUrl.c_str(), factory.mEmail.c_str(), factory.mFlags);
    for (const auto& info : inModule.GetClassInfos())
        std::printf("class: \"%s\" \"%s\" version \"%s\" sdk \"%s\" sub-categories \"%s\" id %s\n", info.mCategory.c_str(),
                    info.mName.c_str(), info.mVersion.c_str(), info.mSdkVersion.c_str(), info.mSubCategories.c_str(),
                    info.mCidText.c_str());
}

// Appends inValue as printf's "%u", "%d" or (inBase 16) "%x" would.
template <typename T>
void AppendInteger(std::string& ioText, T inValue, int inBase = 10)
{
    // 24 characters hold any 64-bit integer in base 10 or 16: the longest decimal has 20, sign
    // included. The error code of to_chars is therefore not examined; a base such as 2 would need
    // a larger buffer. to_chars writes no terminator, and its returned pointer marks the end of
    // the digits.
    char digits[24];
    ioText.append(digits, std::to_chars(digits, digits + sizeof digits, inValue, inBase).ptr);
}

// One line per parameter, built without printf: plug-ins list thousands, and the listing is part
// of what a scan costs. The text is printf's "  %u \"%s\" (\"%s\") %s steps %d default %g flags 0x%x".
void PrintParameterLine(const ParameterDesc& inParameter, std::string& ioLine)
{
    // assign drops the previous line but normally keeps the string's capacity, so the one buffer
    // that PrintParameters passes in serves the whole list with few allocations.
    ioLine.assign("  ");
    AppendInteger(ioLine, inParameter.mId);
    ioLine.append(" \"").append(inParameter.mTitle).append("\" (\"").append(inParameter.mShortTitle).append("\") ");
    ioLine.append(inParameter.mUnits).append(" steps ");
    AppendInteger(ioLine, inParameter.mStepCount);
    ioLine.append(" default ");
    char number[32];
    // General format with precision 6 corresponds to %g: 0.5 stays 0.5 and 1/3 becomes 0.333333.
    // Unlike printf, to_chars ignores the locale, so the decimal separator is always a point.
    ioLine.append(number, std::to_chars(number, number + sizeof number, inParameter.mDefault,
                                        std::chars_format::general, 6).ptr);
    ioLine.append(" flags 0x");
    // The cast matters for negative flags: to_chars would write a signed value with a minus sign,
    // where %x shows its bit pattern.
    AppendInteger(ioLine, static_cast<unsigned>(inParameter.mFlags), 16);
    ioLine.push_back('\n');
    // Goes through the same stdout buffer as the printf calls around it, so the order of the lines
    // is kept. Since the length is passed and no format is parsed, a percent sign in a title is
    // printed as it stands.
    std::fwrite(ioLine.data(), 1, ioLine.size(), stdout);
}

void PrintParameters(const PluginHost& inHost)
{
    const auto parameters = inHost.GetParameters();
    if (!inHost.GetController())
    {
        std::printf("parameters: no edit controller, give parameters by id\n");
        return;
    }
    std::printf("parameters: %zu\n", parameters.size());
    std::string line;
    for (const auto& parameter : parameters)
        PrintParameterLine(parameter, line);
    // The unit interface is optional, and the listing ends after the parameters when the
    // controller does not offer it.
    Steinberg::FUnknownPtr<Steinberg::Vst::IUnitInfo> units(inHost.GetController());
    if (!units)
        return;
    std::printf("units: %d\n", units->getUnitCount());
    // Units and program lists are fetched by index, while the number printed first is the id,
    // which need not equal the index.
    for (Steinberg::int32 i = 0; i < units->getUnitCount(); ++i)
    {
        Steinberg::Vst::UnitInfo unit{};
        if (units->getUnitInfo(i, unit) == Steinberg::kResultOk)
            std::printf("  %d \"%s\" parent %d program list %d\n", unit.id, Utf8(unit.name).c_str(), unit.parentUnitId,
                        unit.programListId);
    }
    std::printf("program lists: %d\n", units->getProgramListCount());
    for (Steinberg::int32 i = 0; i < units->getProgramListCount(); ++i)
    {
        Steinberg::Vst::ProgramListInfo list{};
        if (units->getProgramListInfo(i, list) == Steinberg::kResultOk)
            std::printf("  %d \"%s\" programs %d\n", list.id, Utf8(list.name).c_str(), list.programCount);
    }
}

// Coherent setInternalParam messages are grouped by parameter id and summed up with their count
// and last value; the remaining messages are only counted. With inShowEach each message is also
// printed on its own line, in the order of the vector.
void PrintMessages(const std::vector<ReceivedMessage>& inMessages, bool inShowEach)
{
    std::printf("messages from the plug-in: %zu\n", inMessages.size());
    struct Summary
    {
        std::size_t mCount = 0;
        // Points into inMessages, which outlives the summary, so the payload is not copied.
        const ReceivedMessage* mLast = nullptr;
    };
    std::map<std::uint32_t, Summary> internalParams;
    std::size_t others = 0;
    for (const auto& message : inMessages)
    {
        if (inShowEach)
        {
            std::printf("  id \"%s\"", message.mId.c_str());
            if (message.mHasInternalParam)
            {
                std::printf(" setInternalParam %u, %zu bytes%s", message.mParamId, message.mParamData.size(),
                            message.mInternalParamCoherent ? "" : " (incoherent size)");
                // Some payloads yield no float; for those the byte count already printed has to
                // do.
                if (auto value = message.GetFloat())
                    std::printf(", %g", *value);
            }
            if (message.mHasControllerToProcessor)
                std::printf(" ContToProc, %zu bytes", message.mControllerToProcessor.size());
            std::printf("\n");
        }
        // A setInternalParam message of incoherent size counts among the others, so it neither
        // raises a parameter's count nor becomes its last value.
        if (message.mHasInternalParam && message.mInternalParamCoherent)
        {
            auto& summary = internalParams[message.mParamId];
            ++summary.mCount;
            summary.mLast = &message;
        }
        else
        {
            ++others;
        }
    }
    // The map is ordered, so the summary comes out by ascending id and not by time of arrival.
    for (const auto& [id, summary] : internalParams)
    {
        std::printf("  setInternalParam %u: %zu messages, last ", id, summary.mCount);
        if (auto value = summary.mLast->GetFloat())
            std::printf("%g\n", *value);
        else
            std::printf("%zu bytes\n", summary.mLast->mParamData.size());
    }
    if (others > 0)
        std::printf("  other messages: %zu\n", others);
}

// Each cycle loads the module afresh; the close requests alternate between the two a window
// manager makes.
int RunEditorCycles(const CommandLineOptions& inOptions)
{
    // Counts from 1 to match the printed cycle numbers. The first cycle that fails ends the run
    // with exit code 1.
    for (int cycle = 1; cycle <= inOptions.mEditorCycles; ++cycle)
    {
        EditorCloseCycleOptions cycleOptions;
        cycleOptions.mLoopThroughContext = inOptions.mRunLoop;
        cycleOptions.mXlibErrorHandler = inOptions.mXlibErrorHandler;
        // Without an open time the callback stays unset. When set, it runs the cycle's own loop,
        // so the plug-in is served while its editor is open.
        if (inOptions.mEditorOpenMs > 0)
            cycleOptions.mWhileOpen = [&](EditorWindow&, PluginHost&, RunLoop& inLoop) {
                inLoop.RunFor(inOptions.mEditorOpenMs);
            };
        // Odd cycles ask for deletion and even ones unmap: three cycles give delete, unmap,
        // delete. It takes at least two to cover both requests.
        cycleOptions.mRequest =
            cycle % 2 == 1 ? EditorWindow::CloseRequest::kDeleteWindow : EditorWindow::CloseRequest::kUnmap;
        std::string error;
        if (!RunEditorCloseCycle(inOptions.mBundle, cycleOptions, error))
            return Failure("editor cycle " + std::to_string(cycle) + ": " + error);
        std::printf("editor cycle %d: closed, module unloaded, nothing left registered\n", cycle);
        // Before the next cycle: a plug-in that forks (a page's process) copies what is unwritten.
        std::fflush(stdout);
    }
    return 0;
}

// Provides the input audio and the sample rate that main then configures the plug-in with. A file
// brings its own rate, whereas a generated signal takes the requested one. Only the file path can
// fail, and outError then holds the reason.
bool MakeInput(const CommandLineOptions& inOptions, AudioData& outInput, double& outSampleRate, std::string& outError)
{
    if (!inOptions.mInputFile.empty())
    {
        if (!ReadAudioFile(inOptions.mInputFile, outInput, outError))
            return false;
        // A rate of 0 or less means that none was requested, so the file's rate is accepted.
        // Otherwise the two must be exactly equal.
        if (inOptions.mSampleRate > 0.0 && inOptions.mSampleRate != outInput.mSampleRate)
        {
            outError = "the input is at " + std::to_string(outInput.mSampleRate) +
                       " Hz and --rate asks another rate: this host does not resample";
            return false;
        }
        outSampleRate = outInput.mSampleRate;
        return true;
    }
    outSampleRate = inOptions.mSampleRate > 0.0 ? inOptions.mSampleRate : 48000.0;
    // 1.5 seconds at 48000 Hz give 72000 frames. Rounding keeps a product that lands just below a
    // whole number from losing a frame.
    const auto frames = static_cast<std::int64_t>(std::llround(inOptions.mSeconds * outSampleRate));
    const SignalSpec& signal = inOptions.mSignal;
    switch (signal.mKind)
    {
    case SignalSpec::Kind::kSine:
        outInput = GenerateSine(inOptions.mChannels, frames, outSampleRate, signal.mFrequency, signal.mAmplitude);
        break;
    case SignalSpec::Kind::kImpulse:
        outInput = GenerateImpulse(inOptions.mChannels, frames, outSampleRate, signal.mPosition, signal.mAmplitude);
        break;
    case SignalSpec::Kind::kNoise:
        outInput = GenerateNoise(inOptions.mChannels, frames, outSampleRate, signal.mAmplitude, signal.mSeed);
        break;
    // No signal still means a buffer of the requested length, just without anything written into
    // it.
    case SignalSpec::Kind::kNone:
        outInput = AudioData(inOptions.mChannels, frames, outSampleRate);
        break;
    }
    return true;
}

}  // namespace

// Parses the options, then loads and initialises the plug-in, and from there either lists, checks
// or renders. Rendering goes from loading a state through input, configuration and start to the
// render itself, and ends with the report, the output files and unloading. The exit code is 2 for
// a bad command line, 1 for a failed step, finding or process call, and 0 otherwise.
int main(int argc, char** argv)
{
    CommandLineOptions options;
    std::string error;
    if (!ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), options, error))
    {
        std::fprintf(stderr, "vst3-testhost: %s\n%s", error.c_str(), UsageText().c_str());
        return 2;
    }
    if (options.mHelp)
    {
        std::printf("%s", UsageText().c_str());
        return 0;
    }

    // Branches off before main creates its own host, since each cycle loads the module by itself.
    if (options.mEditorCycles > 0)
        return RunEditorCycles(options);

    HostOptions hostOptions;
    hostOptions.mOfferRunLoop = options.mRunLoop;
    hostOptions.mRunLoopRefusesHandlers = options.mRunLoopRefuses;
    hostOptions.mCreateController = options.mController;
    PluginHost host(hostOptions);
    if (!host.Load(options.mBundle))
        return Failure(host.GetLastError());
    PrintModule(*host.GetModule());
    if (!host.Initialize())
        return Failure(host.GetLastError());
    std::printf("run loop offered: %s, edit controller: %s\n", options.mRunLoop ? "yes" : "no",
                host.GetController() ? "yes" : "no");
    // Listing needs only an initialised plug-in, so it ends before a state is loaded or an
    // arrangement configured.
    if (options.mListOnly)
    {
        PrintParameters(host);
        return 0;
    }
    if (options.mCheck)
    {
        // CheckPlugin configures and starts the host itself, so this comes before the
        // configuration for rendering.
        const auto findings = CheckPlugin(host, options.mPumpMs);
        for (const auto& finding : findings)
            std::printf("check failed: %s: %s\n", finding.mRule.c_str(), finding.mText.c_str());
        std::printf("check: %zu parameters, %zu findings\n", host.GetParameters().size(), findings.size());
        // A single finding is enough for exit code 1, which lets a script rely on the result
        // without reading the text.
        return findings.empty() ? 0 : 1;
    }

    // Comes before the parameter settings of the command line, which go in as automation during
    // the render and so act on top of the loaded state.
    if (!options.mStateLoad.empty())
    {
        if (!host.LoadState(options.mStateLoad))
            return Failure(host.GetLastError());
        host.PumpMessages(options.mPumpMs);
        std::printf("state loaded from %s.*\n", options.mStateLoad.c_str());
    }

    RenderRequest request;
    double sampleRate = 0.0;
    // The input has to be made before the configuration because an input file decides the sample
    // rate.
    if (!MakeInput(options, request.mInput, sampleRate, error))
        return Failure(error);

    ProcessConfig config;
    config.mSampleRate = sampleRate;
    // Without an explicit maximum the largest requested block decides: sizes 64, 512 and 128 give
    // 512. max_element is dereferenced, so mBlockSizes must have at least one entry here, and the
    // outer max keeps the result at 1 or more.
    config.mMaxBlockSize = options.mMaxBlockSize > 0
                               ? options.mMaxBlockSize
                               : std::max(1, *std::max_element(options.mBlockSizes.begin(), options.mBlockSizes.end()));
    config.mOffline = options.mOffline;
    config.mChannels = options.mChannels;
    // Start runs only once Configure has succeeded, and either failure leaves its text in
    // GetLastError.
    if (!host.Configure(config) || !host.Start())
        return Failure(host.GetLastError());
    // Asked for after Configure and Start, since a plug-in's latency may depend on the sample rate
    // and block size.
    std::printf("latency: %u samples\n", host.GetLatencySamples());

    request.mBlockSizes = options.mBlockSizes;
    for (const auto& setting : options.mParameters)
    {
        Steinberg::Vst::ParamID id = 0;
        // Names are resolved to ids ahead of the render, so a misspelt one ends the run before any
        // audio is processed.
        if (!host.FindParameter(setting.mName, id))
            return Failure("unknown parameter \"" + setting.mName + "\"");
        request.mAutomation.push_back(AutomationPoint{setting.mFrame, id, setting.mValue});
    }
    for (const auto& note : options.mNotes)
        request.mEvents.push_back(TimedEvent{note.mFrame, note.mOn ? MakeNoteOn(note.mChannel, note.mPitch, note.mVelocity)
                                                                   : MakeNoteOff(note.mChannel, note.mPitch, note.mVelocity)});
    request.mTransport.mTempo = options.mTempo;
    request.mTransport.mPlaying = options.mPlaying;

    for (const auto& message : options.mMessages)
    {
        const auto id = static_cast<std::uint32_t>(std::stoul(message.mName));
        // Sent before the render begins. The result is only printed: a refused message neither
        // stops the run nor changes the exit code.
        const auto result = host.GetPeer().SendInternalParamFloat(id, static_cast<float>(message.mValue));
        std::printf("sent setInternalParam %u = %g: result %d\n", id, message.mValue, result);
    }

    const RenderResult result = host.Render(request);
    // Pumping after the render lets late messages arrive before PrintMessages reads them and
    // before the state is saved.
    host.PumpMessages(options.mPumpMs);
    std::printf("rendered: %lld frames in %zu calls, %d failed\n",
                static_cast<long long>(result.mOutput.GetFrameCount()), result.mCalls.size(), result.mFailedCalls);
    // A render error does not end the run here: the levels, messages and files still follow, and
    // the exit code at the end reflects the failure.
    if (!result.mError.empty())
        std::printf("render: %s\n", result.mError.c_str());
    std::printf("output parameter changes: %zu, output events: %zu\n", result.mOutputParameterChanges.size(),
                result.mOutputEvents.size());

    const auto levels = MeasureLevels(result.mOutput);
    std::printf("output levels:\n");
    // Channels are numbered from 1 in the output, so index 0 appears as channel 1.
    for (std::size_t c = 0; c < levels.size(); ++c)
        std::printf("  channel %zu: peak %s, rms %s\n", c + 1, Decibels(levels[c].mPeak).c_str(),
                    Decibels(levels[c].mRms).c_str());
    PrintMessages(host.GetPeer().GetMessages(), options.mShowMessages);

    if (!options.mOutputFile.empty())
    {
        // Writes whatever the render returned, even when some of its calls failed.
        if (!WriteAudioFile(options.mOutputFile, result.mOutput, error))
            return Failure(error);
        std::printf("wrote %s\n", options.mOutputFile.c_str());
    }
    if (!options.mStateSave.empty())
    {
        // Taken after the render and the pumping, so parameter changes made during this run can be
        // part of the saved state.
        if (!host.SaveState(options.mStateSave))
            return Failure(host.GetLastError());
        std::printf("state saved to %s.*\n", options.mStateSave.c_str());
    }
    host.Unload();
    // The render result is main's own object and can still be read after unloading. Success takes
    // both a completed render and no failed call.
    return result.mCompleted && result.mFailedCalls == 0 ? 0 : 1;
}
