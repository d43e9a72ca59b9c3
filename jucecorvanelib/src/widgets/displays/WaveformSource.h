#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// What an audio file's header says, checked against the file's size before a decoder reads it.
struct SAudioFileHeader
{
    // The most channels a file may have: 64 × 4 bytes stays well below the 5760-byte frames that
    // JUCE's WAV and AIFF readers can step through.
    static constexpr int kMaxChannels = 64;
    // Frames read of one file: 8 MiB of levels, about three hours at 48 kHz.
    static constexpr std::int64_t kMaxFrames = std::int64_t{1} << 29;
    // Compressed files: frames a byte may stand for (silence compresses well, not this well).
    static constexpr std::int64_t kMaxFramesPerCompressedByte = 4096;
    // The chunks other than the sound data, which the decoders read whole into memory, in all.
    static constexpr std::int64_t kMaxMetadataBytes = 16 << 20;
    static constexpr int kMaxChunks = 1024;

    // WAV or AIFF, read by the sample format below; otherwise a decoder's own (FLAC, Ogg Vorbis).
    bool mPcm = false;
    int mChannels = 0;
    int mBitsPerSample = 0;
    // The frames the file's bytes hold, at most kMaxFrames.
    std::int64_t mFrames = 0;
};

// Reads the stream's headers (WAV, RF64, AIFF, AIFF-C chunk by chunk; FLAC and Ogg Vorbis by
// their signature) and leaves it where it was. A file no decoder should see gets no header and
// the reason in outReason.
std::optional<SAudioFileHeader> CheckAudioFileHeader(juce::InputStream& ioStream, std::string& outReason);

// An audio file whose header was checked, decoded in blocks bounded in frames and bytes.
class WaveformSource
{
public:
    // Null, with the reason, when the header is refused or the decoder does not agree with it.
    static std::unique_ptr<WaveformSource> Open(juce::AudioFormatManager& inFormats,
                                                std::unique_ptr<juce::InputStream> inStream, std::string& outReason);

    double GetSampleRate() const { return mReader->sampleRate; }
    // The frames read: what the header and the decoder both allow.
    std::int64_t GetLength() const { return mLength; }
    std::size_t GetLevelCount() const;
    // The lowest and highest sample of channel 0 for each level of the next block; false, with
    // nothing read, at the end.
    bool ReadBlock(std::vector<juce::Range<float>>& outLevels);

private:
    WaveformSource(std::unique_ptr<juce::AudioFormatReader> inReader, std::int64_t inLength, int inBlockFrames);

    const std::unique_ptr<juce::AudioFormatReader> mReader;
    const std::int64_t mLength;
    const int mBlockFrames;
    std::int64_t mPosition = 0;
    juce::AudioBuffer<float> mBlock;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
