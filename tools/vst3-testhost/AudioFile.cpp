/*
 * Reads and writes whole audio files through libsndfile, converting between its interleaved frames
 * and the one vector per channel of AudioData. Both directions move at most kChunkFrames frames at
 * a time through one buffer. A failure returns false with a message in outError, and a failed read
 * leaves outAudio as it was.
 */
#include "tools/vst3-testhost/AudioFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace Vst3TestHost
{

namespace
{

// Closes the file on every early return; the result of sf_close is dropped here, which is why
// WriteAudioFile closes by hand at its end.
struct SndfileCloser
{
    void operator()(SNDFILE* inFile) const { sf_close(inFile); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr sf_count_t kChunkFrames = 8192;

// A dot counts only after the last slash: "mix.WAV" gives "wav", while "take.v2/out" gives an
// empty string.
std::string LowerExtension(const std::string& inPath)
{
    const auto slash = inPath.find_last_of('/');
    const auto dot = inPath.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    std::string extension = inPath.substr(dot + 1);
    // The character goes in as unsigned char because tolower is undefined for negative values
    // other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return extension;
}

// Returns 0 for an extension it does not know, which the writer takes as a refusal before it
// creates a file.
int FormatForPath(const std::string& inPath)
{
    const std::string extension = LowerExtension(inPath);
    if (extension == "wav")
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    if (extension == "aif" || extension == "aiff")
        return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
    if (extension == "flac")
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
    return 0;
}

}  // namespace

bool ReadAudioFile(const std::string& inPath, AudioData& outAudio, std::string& outError)
{
    // libsndfile wants the format field zero when it opens a file for reading.
    SF_INFO info{};
    SndfilePtr file(sf_open(inPath.c_str(), SFM_READ, &info));
    if (!file)
    {
        // There is no handle after a failed open, so the null argument asks for the error of that
        // open.
        outError = "could not read " + inPath + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels <= 0 || info.samplerate <= 0)
    {
        outError = "no audio in " + inPath;
        return false;
    }

    AudioData audio(info.channels, info.frames, info.samplerate);
    std::vector<float> interleaved(static_cast<std::size_t>(kChunkFrames) * info.channels);
    sf_count_t done = 0;
    while (done < info.frames)
    {
        const sf_count_t got = sf_readf_float(file.get(), interleaved.data(), std::min(kChunkFrames, info.frames - done));
        // A short file ends the loop here and is caught below, where done falls short of
        // info.frames.
        if (got <= 0)
            break;
        // Sample c of frame f sits at f * channels + c: in stereo, channel 1 of frame 3 is element
        // 7.
        for (sf_count_t frame = 0; frame < got; ++frame)
            for (int channel = 0; channel < info.channels; ++channel)
                audio.mChannels[channel][done + frame] = interleaved[frame * info.channels + channel];
        done += got;
    }
    if (done != info.frames)
    {
        outError = "could not read all of " + inPath + ": " + sf_strerror(file.get());
        return false;
    }
    outAudio = std::move(audio);
    return true;
}

bool WriteAudioFile(const std::string& inPath, const AudioData& inAudio, std::string& outError)
{
    const int format = FormatForPath(inPath);
    if (format == 0)
    {
        outError = "unknown audio file type (use .wav, .aif, .aiff or .flac): " + inPath;
        return false;
    }
    if (inAudio.GetChannelCount() == 0)
    {
        outError = "no channels to write to " + inPath;
        return false;
    }
    SF_INFO info{};
    info.channels = inAudio.GetChannelCount();
    // Rounds instead of cutting off, so a rate of 44099.9999 is written as 44100.
    info.samplerate = static_cast<int>(std::lround(inAudio.mSampleRate));
    info.format = format;
    SndfilePtr file(sf_open(inPath.c_str(), SFM_WRITE, &info));
    if (!file)
    {
        outError = "could not write " + inPath + ": " + sf_strerror(nullptr);
        return false;
    }

    // The length comes from channel 0, so the other channels must be at least as long.
    const sf_count_t frames = inAudio.GetFrameCount();
    std::vector<float> interleaved(static_cast<std::size_t>(kChunkFrames) * info.channels);
    for (sf_count_t start = 0; start < frames; start += kChunkFrames)
    {
        // The last chunk may be shorter: 20000 frames go out as 8192, 8192 and 3616.
        const sf_count_t count = std::min(kChunkFrames, frames - start);
        for (sf_count_t frame = 0; frame < count; ++frame)
            for (int channel = 0; channel < info.channels; ++channel)
                interleaved[frame * info.channels + channel] = inAudio.mChannels[channel][start + frame];
        if (sf_writef_float(file.get(), interleaved.data(), count) != count)
        {
            outError = "could not write " + inPath + ": " + sf_strerror(file.get());
            return false;
        }
    }
    // release keeps the deleter from closing a second time; the result is checked because closing
    // can still have data or the header to write.
    if (sf_close(file.release()) != 0)
    {
        outError = "could not finish " + inPath;
        return false;
    }
    return true;
}

}  // namespace Vst3TestHost
