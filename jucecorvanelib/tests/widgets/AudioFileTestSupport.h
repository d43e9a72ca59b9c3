#pragma once

// Audio files written by the tests and benchmarks of the waveform viewer.
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace audiotest {

// Sample i of n (channel 0; channel 1 is silent).
using SampleFunction = std::function<float(int inIndex, int inCount)>;

// +0.5 and -0.5 in turn: every level spans the middle half.
inline float HalfScale(int inIndex, int)
{
    return inIndex % 2 == 0 ? 0.5f : -0.5f;
}

// A 16-bit stereo file of that length in the given format (WAV or AIFF).
inline void WriteAudioFile(const std::string& inPath, juce::AudioFormat& inFormat, double inSeconds,
                           double inSampleRate = 8000.0, const SampleFunction& inSample = HalfScale)
{
    const juce::File file(inPath);
    file.deleteFile();
    auto stream = std::make_unique<juce::FileOutputStream>(file);
    if (stream->failedToOpen())
        throw std::runtime_error("cannot write " + inPath);
    std::unique_ptr<juce::AudioFormatWriter> writer(
        inFormat.createWriterFor(stream.get(), inSampleRate, 2, 16, {}, 0));
    if (!writer)
        throw std::runtime_error("no writer for " + inPath);
    stream.release(); // the writer owns it now
    const int count = static_cast<int>(inSeconds * inSampleRate);
    juce::AudioBuffer<float> buffer(2, count);
    buffer.clear();
    for (int i = 0; i < count; ++i)
        buffer.setSample(0, i, inSample(i, count));
    writer->writeFromAudioSampleBuffer(buffer, 0, count);
}

inline void WriteWav(const std::string& inPath, double inSeconds, double inSampleRate = 8000.0,
                     const SampleFunction& inSample = HalfScale)
{
    juce::WavAudioFormat format;
    WriteAudioFile(inPath, format, inSeconds, inSampleRate, inSample);
}

} // namespace audiotest
