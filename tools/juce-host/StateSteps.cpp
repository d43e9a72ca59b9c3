// The host's side of the plug-in's values: saved and restored with a project, loaded as a preset
// file, set through the host's parameter objects.

#include "tools/juce-host/Steps.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace JuceHost
{

namespace
{

using Vst3TestHost::SplitMix64;

// A restored value may differ from the saved one by what the state's text keeps of a float.
constexpr float kValueTolerance = 1.0e-4f;

using Parameters = std::vector<juce::AudioProcessorParameter*>;

std::vector<float> ValuesOf(const Parameters& inParameters)
{
    std::vector<float> values;
    for (auto* parameter : inParameters)
        values.push_back(parameter->getValue());
    return values;
}

// As a host's own control does: one gesture around the change.
void SetFromHost(juce::AudioProcessorParameter& ioParameter, float inValue)
{
    ioParameter.beginChangeGesture();
    ioParameter.setValueNotifyingHost(inValue);
    ioParameter.endChangeGesture();
}

void SetRandomValues(const Parameters& inParameters, SplitMix64& ioRandom)
{
    for (auto* parameter : inParameters)
        SetFromHost(*parameter, RandomValue(*parameter, ioRandom));
}

// The switches that change other values: set on their own, so that what the instance holds of
// the others is known.
bool ChangesOthers(const juce::AudioProcessorParameter& inParameter)
{
    const juce::String name = inParameter.getName(128);
    return name == "Stereo Link" || name == "Stereo Mode";
}

void SetRandomChannelValues(const Parameters& inParameters, SplitMix64& ioRandom)
{
    for (auto* parameter : inParameters)
        if (!ChangesOthers(*parameter))
            SetFromHost(*parameter, RandomValue(*parameter, ioRandom));
}

// Every value that differs from the expected one is a finding; returns how many did.
std::size_t CompareValues(const Parameters& inParameters, const std::vector<float>& inExpected, const std::string& inWhen,
                          Report& ioReport)
{
    std::size_t differing = 0;
    for (std::size_t i = 0; i < inParameters.size(); ++i)
    {
        const float actual = inParameters[i]->getValue();
        if (std::fabs(actual - inExpected[i]) <= kValueTolerance)
            continue;
        ++differing;
        ioReport.Fail(inWhen + ": " + Describe(*inParameters[i], actual) + " where the saved value is " +
                      std::to_string(inExpected[i]));
    }
    return differing;
}

// The .vstpreset file a JUCE-based host writes of an instance (its "save preset" command), and
// its loading.
juce::MemoryBlock PresetFileOf(const juce::AudioPluginInstance& inPlugin)
{
    struct Visitor final : juce::ExtensionsVisitor
    {
        void visitVST3Client(const VST3Client& inClient) override { mPreset = inClient.getPreset(); }
        juce::MemoryBlock mPreset;
    } visitor;
    inPlugin.getExtensions(visitor);
    return visitor.mPreset;
}

bool LoadPresetFile(const juce::AudioPluginInstance& inPlugin, const juce::MemoryBlock& inPreset)
{
    struct Visitor final : juce::ExtensionsVisitor
    {
        explicit Visitor(const juce::MemoryBlock& inBytes) : mBytes(inBytes) {}
        void visitVST3Client(const VST3Client& inClient) override { mLoaded = inClient.setPreset(mBytes); }
        const juce::MemoryBlock& mBytes;
        bool mLoaded = false;
    } visitor(inPreset);
    inPlugin.getExtensions(visitor);
    return visitor.mLoaded;
}

// What the plug-in holds of the values its host shows: with the link on, the processor has copied
// channel 1 to channel 2 (the phase switches excepted) and reported it to the controller only, so
// the host's own list still shows channel 2 as it was set.
std::vector<float> HeldValues(const Parameters& inParameters)
{
    std::vector<float> held = ValuesOf(inParameters);
    const auto named = [&](const juce::String& inName) {
        return std::find_if(inParameters.begin(), inParameters.end(),
                            [&](const juce::AudioProcessorParameter* inParameter) { return inParameter->getName(128) == inName; });
    };
    const auto link = named("Stereo Link");
    if (link == inParameters.end() || (*link)->getValue() <= 0.5f)
        return held;
    for (std::size_t i = 0; i < inParameters.size(); ++i)
    {
        const juce::String name = inParameters[i]->getName(128);
        if (!name.startsWith("Ch.2: ") || name.endsWith("Phase Reverse"))
            continue;
        const auto first = named("Ch.1: " + name.fromFirstOccurrenceOf("Ch.2: ", false, false));
        if (first != inParameters.end())
            held[i] = (*first)->getValue();
    }
    return held;
}

struct StateCase
{
    const char* mName;
    // Gives the instance the values that are saved, and returns what it then holds.
    std::function<std::vector<float>(const HostSession&, juce::AudioPluginInstance&, SplitMix64&, Report&)> mSetUp;
};

std::vector<float> RandomWithModes(juce::AudioPluginInstance& ioPlugin, SplitMix64& ioRandom, float inLink,
                                   float inStereoMode)
{
    const Parameters parameters = HostParameters(ioPlugin);
    SetFromHost(ParameterNamed(ioPlugin, "Stereo Mode"), inStereoMode);
    SetRandomChannelValues(parameters, ioRandom);
    Settle(ioPlugin);
    // Last, so that the link copies channel 1 to channel 2 as it does when a user switches it on.
    SetFromHost(ParameterNamed(ioPlugin, "Stereo Link"), inLink);
    Settle(ioPlugin);
    return HeldValues(parameters);
}

const std::vector<StateCase>& StateCases()
{
    static const std::vector<StateCase> cases{
        {"random values", [](const HostSession&, juce::AudioPluginInstance& ioPlugin, SplitMix64& ioRandom, Report&) {
             return RandomWithModes(ioPlugin, ioRandom, 0.0f, 0.0f);
         }},
        {"LINK on", [](const HostSession&, juce::AudioPluginInstance& ioPlugin, SplitMix64& ioRandom, Report&) {
             return RandomWithModes(ioPlugin, ioRandom, 1.0f, 0.0f);
         }},
        {"M/S", [](const HostSession&, juce::AudioPluginInstance& ioPlugin, SplitMix64& ioRandom, Report&) {
             return RandomWithModes(ioPlugin, ioRandom, 0.0f, 1.0f);
         }},
        // JUCE reads no value again after a preset file's load (only when the plug-in restarts its
        // component with kParamValuesChanged): what the instance holds is what its donor held.
        {"preset file loaded", [](const HostSession& inSession, juce::AudioPluginInstance& ioPlugin,
                                  SplitMix64& ioRandom, Report& ioReport) {
             auto donor = inSession.Open();
             const std::vector<float> held = RandomWithModes(*donor, ioRandom, 1.0f, 0.0f);
             const juce::MemoryBlock preset = PresetFileOf(*donor);
             if (preset.isEmpty() || !LoadPresetFile(ioPlugin, preset))
                 ioReport.Fail("the preset file of another instance does not load");
             Settle(ioPlugin);
             const std::vector<float> shown = ValuesOf(HostParameters(ioPlugin));
             std::size_t stale = 0;
             for (std::size_t i = 0; i < held.size(); ++i)
                 stale += std::fabs(shown[i] - held[i]) > kValueTolerance ? 1 : 0;
             ioReport.Note("preset file loaded: the host shows " + std::to_string(stale) + " of " +
                           std::to_string(held.size()) + " values other than the preset's once the loop ran");
             return held;
         }},
    };
    return cases;
}

} // namespace

// Saved, changed, loaded again: the values a host reads at once after the load (JUCE reads them
// right after the controller's setComponentState, with no message loop in between) are the ones
// the instance showed when it saved; in the same instance, and in a new one as a project reopens.
void StateRestoration(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    SplitMix64 random(inContext.mSeed);
    for (const StateCase& stateCase : StateCases())
    {
        const std::string name = stateCase.mName;
        auto plugin = session.Open();
        const Parameters parameters = HostParameters(*plugin);
        // Stepped and linked values are what the instance holds, not what was written.
        const std::vector<float> saved = stateCase.mSetUp(session, *plugin, random, ioReport);
        juce::MemoryBlock state;
        plugin->getStateInformation(state);

        SetRandomValues(parameters, random);
        Settle(*plugin);
        plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        std::size_t differing = CompareValues(parameters, saved, name + ", read at once after the load", ioReport);
        Settle(*plugin);
        differing += CompareValues(parameters, saved, name + ", once the message loop ran", ioReport);

        auto reopened = session.Open();
        const Parameters reopenedParameters = HostParameters(*reopened);
        reopened->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
        differing += CompareValues(reopenedParameters, saved, name + ", a new instance, read at once", ioReport);

        ioReport.Note(name + ": " + std::to_string(parameters.size()) + " parameters, " + std::to_string(differing) +
                      " differences");
    }
}

// The host's program list, and a program's state as a host saves it with its program.
void Programs(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    SplitMix64 random(inContext.mSeed);
    auto plugin = session.Open();
    const int programs = plugin->getNumPrograms();
    ioReport.Note("programs the host sees: " + std::to_string(programs));
    for (int program = 0; program < programs; ++program)
    {
        plugin->setCurrentProgram(program);
        Settle(*plugin);
        if (plugin->getCurrentProgram() != program)
            ioReport.Fail("program " + std::to_string(program) + " chosen, the current one is " +
                          std::to_string(plugin->getCurrentProgram()));
        if (plugin->getProgramName(program).isEmpty())
            ioReport.Fail("program " + std::to_string(program) + " has no name");
    }

    const Parameters parameters = HostParameters(*plugin);
    SetRandomValues(parameters, random);
    Settle(*plugin);
    juce::MemoryBlock programState;
    plugin->getCurrentProgramStateInformation(programState);
    const std::vector<float> saved = ValuesOf(parameters);
    plugin->setCurrentProgramStateInformation(programState.getData(), static_cast<int>(programState.getSize()));
    Settle(*plugin);
    CompareValues(parameters, saved, "the current program's state given back", ioReport);
}

// Values set through the host's parameter objects, as its controls (with a gesture) and its
// automation (without) set them, read back once both components have had them; and with the
// link on, what the host then shows of the other channel.
void ParameterReadBack(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    SplitMix64 random(inContext.mSeed);
    auto plugin = session.Open();
    const Parameters parameters = HostParameters(*plugin);
    // The switches that change other values stay off here; the linked case follows.
    std::vector<float> written;
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        written.push_back(ChangesOthers(*parameters[i]) ? 0.0f : RandomValue(*parameters[i], random));
        if (i % 2 == 0)
            SetFromHost(*parameters[i], written.back());
        else
            parameters[i]->setValue(written.back());
    }
    Settle(*plugin);
    CompareValues(parameters, written, "set through the host's parameters, read back", ioReport);
    Settle(*plugin);
    CompareValues(parameters, written, "read back again after more blocks", ioReport);

    SetFromHost(ParameterNamed(*plugin, "Stereo Link"), 1.0f);
    Settle(*plugin);
    struct Pair
    {
        const char* mSet;
        const char* mFollower;
    };
    for (const Pair pair : {Pair{"Ch.1: Input Gain", "Ch.2: Input Gain"}, Pair{"Ch.2: Presence Gain", "Ch.1: Presence Gain"}})
    {
        const float value = RandomValue(ParameterNamed(*plugin, pair.mSet), random);
        SetFromHost(ParameterNamed(*plugin, pair.mSet), value);
        Settle(*plugin);
        if (std::fabs(ParameterNamed(*plugin, pair.mSet).getValue() - value) > kValueTolerance)
            ioReport.Fail(std::string("LINK on, \"") + pair.mSet + "\" set to " + std::to_string(value) +
                          " reads back " + std::to_string(ParameterNamed(*plugin, pair.mSet).getValue()));
        // The processor's copy reaches the controller, not JUCE's own list: shown, not judged.
        const float follower = ParameterNamed(*plugin, pair.mFollower).getValue();
        ioReport.Note(std::string("LINK on, \"") + pair.mSet + "\" set to " + std::to_string(value) + ": the host shows " +
                      Describe(ParameterNamed(*plugin, pair.mFollower), follower));
    }
}

} // namespace JuceHost
