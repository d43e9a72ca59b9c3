/*
 * Opens a plug-in bundle through JUCE and gives the steps what they need to drive it. A session
 * looks up the bundle's description once, and instances are then created from it and prepared for
 * playing. Values set on an instance travel through processed blocks and the message loop, which
 * is why settling alternates the two on the calling thread. Findings go to a report that counts
 * them all but prints a limited number.
 */
#include "tools/juce-host/HostSession.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace juce
{
// JUCE's Linux message loop step (juce_linux_Messaging.cpp); not in its public headers.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace JuceHost
{

void Report::Fail(const std::string& inWhat)
{
    // Counted before the limit is tested: finding 60 is still printed, followed by the notice, and
    // finding 61 only raises the count.
    ++mFailures;
    if (mFailures > kPrintedFailures)
        return;
    std::printf("  FAIL %s: %s\n", mStep.c_str(), inWhat.c_str());
    if (mFailures == kPrintedFailures)
        std::printf("  %s: further findings are only counted\n", mStep.c_str());
    // Flushed so that the line is already out if the plug-in brings the process down.
    std::fflush(stdout);
}

void Report::Note(const std::string& inWhat) const
{
    std::printf("  %s: %s\n", mStep.c_str(), inWhat.c_str());
    std::fflush(stdout);
}

HostSession::HostSession(const juce::String& inBundle)
{
    juce::OwnedArray<juce::PluginDescription> found;
    mFormat.findAllTypesForFile(found, inBundle);
    if (found.isEmpty())
        throw std::runtime_error("JUCE finds no plug-in in " + inBundle.toStdString());
    // Copied because the array owns the descriptions and goes away with this scope; a bundle with
    // several plug-ins is represented by its first.
    mDescription = *found.getFirst();
}

std::unique_ptr<juce::AudioPluginInstance> HostSession::Open(double inRate, int inMaxBlock) const
{
    juce::String error;
    auto plugin = mFormat.createInstanceFromDescription(mDescription, inRate, inMaxBlock, error);
    if (!plugin)
        throw std::runtime_error("JUCE cannot open the plug-in: " + error.toStdString());
    plugin->prepareToPlay(inRate, inMaxBlock);
    return plugin;
}

void Pump(int inMs)
{
    // The deadline is tested between messages, so one slow message can overrun it, and a time of 0
    // dispatches nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(inMs);
    while (std::chrono::steady_clock::now() < deadline)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::vector<juce::AudioProcessorParameter*> HostParameters(juce::AudioPluginInstance& inPlugin)
{
    // Keeps JUCE's order. The pointers belong to the plug-in and are valid only while it lives.
    std::vector<juce::AudioProcessorParameter*> shown;
    for (auto* parameter : inPlugin.getParameters())
        if (parameter->isAutomatable())
            shown.push_back(parameter);
    return shown;
}

juce::AudioProcessorParameter& ParameterNamed(juce::AudioPluginInstance& inPlugin, const juce::String& inName)
{
    for (auto* parameter : HostParameters(inPlugin))
        if (parameter->getName(128) == inName)
            return *parameter;
    throw std::runtime_error("no host parameter \"" + inName.toStdString() + "\"");
}

float RandomValue(const juce::AudioProcessorParameter& inParameter, Vst3TestHost::SplitMix64& ioRandom)
{
    const double unit = ioRandom.NextUnit();
    if (!inParameter.isDiscrete())
        return static_cast<float>(unit);
    const int steps = inParameter.getNumSteps();
    // Divides by steps - 1 so that the last step lands on 1: with 4 steps, a unit of 0.5 gives
    // floor(2.0) / 3 = 0.667.
    return static_cast<float>(std::floor(unit * steps) / (steps - 1));
}

bool Render(juce::AudioPluginInstance& ioPlugin, int inFrames, int inBlock)
{
    // processBlock reads its input from and writes its output to the same buffer, so it needs the
    // larger channel count.
    const int channels = std::max(ioPlugin.getTotalNumInputChannels(), ioPlugin.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer(channels, inBlock);
    juce::MidiBuffer midi;
    bool finite = true;
    for (int done = 0; done < inFrames; done += inBlock)
    {
        // The last block may be shorter: 1000 frames in blocks of 512 make 512 and 488.
        const int frames = std::min(inBlock, inFrames - done);
        buffer.setSize(channels, frames, false, false, true);
        for (int channel = 0; channel < channels; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                buffer.setSample(channel, frame, 0.1f * std::sin(0.05f * static_cast<float>(done + frame)));
        ioPlugin.processBlock(buffer, midi);
        for (int channel = 0; channel < channels; ++channel)
            for (int frame = 0; frame < frames; ++frame)
                finite = finite && std::isfinite(buffer.getSample(channel, frame));
    }
    return finite;
}

void Settle(juce::AudioPluginInstance& ioPlugin)
{
    // Four blocks of 512, which is also the default maximum block of HostSession::Open.
    Pump(50);
    Render(ioPlugin, 4 * 512, 512);
    Pump(250);
}

std::string Describe(const juce::AudioProcessorParameter& inParameter, float inValue)
{
    return "\"" + inParameter.getName(128).toStdString() + "\" " + std::to_string(inValue) + " (" +
           inParameter.getText(inValue, 64).toStdString() + ")";
}

} // namespace JuceHost
