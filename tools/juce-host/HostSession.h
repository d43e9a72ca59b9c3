#pragma once

// What every step of juce-host shares: JUCE started on this thread as a host's message thread,
// the bundle's description, instances made as JUCE-based hosts make them, the host's parameter
// list, rendering and the findings of a step.

#include "tools/juce-host/JuceHosting.h"
#include "tools/vst3-testhost/SplitMix64.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace JuceHost
{

// The findings of one step: the first ones are printed as they are made, all are counted.
class Report
{
public:
    explicit Report(std::string inStep) : mStep(std::move(inStep)) {}

    void Fail(const std::string& inWhat);
    void Note(const std::string& inWhat) const;
    std::size_t Failures() const { return mFailures; }

private:
    static constexpr std::size_t kPrintedFailures = 60;

    std::string mStep;
    std::size_t mFailures = 0;
};

struct StepContext
{
    juce::String mBundle;
    std::uint64_t mSeed = 0;
};

// JUCE initialised for the session's lifetime; its end shuts JUCE down, which unloads the module.
class HostSession
{
public:
    explicit HostSession(const juce::String& inBundle);

    // A new instance, prepared as a host prepares one before it plays. Throws when JUCE cannot make one.
    std::unique_ptr<juce::AudioPluginInstance> Open(double inRate = 48000.0, int inMaxBlock = 512) const;

private:
    juce::ScopedJuceInitialiser_GUI mJuce;
    mutable juce::VST3PluginFormat mFormat;
    juce::PluginDescription mDescription;
};

// Runs the message loop for inMs, as a host's idle loop does.
void Pump(int inMs);

// The parameters a host shows and automates: those JUCE lists as automatable.
std::vector<juce::AudioProcessorParameter*> HostParameters(juce::AudioPluginInstance& inPlugin);
juce::AudioProcessorParameter& ParameterNamed(juce::AudioPluginInstance& inPlugin, const juce::String& inName);

// A random value the parameter can hold: one of its steps for a stepped one.
float RandomValue(const juce::AudioProcessorParameter& inParameter, Vst3TestHost::SplitMix64& ioRandom);

// Processes inFrames of a quiet sine in blocks of inBlock on the calling thread. Returns false when
// an output sample is not finite.
bool Render(juce::AudioPluginInstance& ioPlugin, int inFrames, int inBlock);

// Lets the host's last values reach both components and their answers come back: a few blocks
// processed, then the message loop.
void Settle(juce::AudioPluginInstance& ioPlugin);

std::string Describe(const juce::AudioProcessorParameter& inParameter, float inValue);

} // namespace JuceHost
