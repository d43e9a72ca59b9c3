// The waveform viewer's audio files: whatever the bytes, the header and chunk checks and the
// decoder they let through end, give at most the frames the bytes can hold, and read a WAV or
// AIFF file's bytes a bounded number of times.

#include "fuzz/FuzzSupport.h"

#include "jucecorvanelib/src/widgets/displays/WaveformSource.h"
#include "jucecorvanelib/tests/widgets/displays/CraftedAudioFiles.h"

#include <vector>

using Corvane::JuceCorvaneLib::CheckAudioFileHeader;
using Corvane::JuceCorvaneLib::SAudioFileHeader;
using Corvane::JuceCorvaneLib::WaveformSource;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    // Being static, the manager outlives each input. The count is zero only before the first
    // registration, so the basic formats are added once and not again for every input.
    static juce::AudioFormatManager formats;
    if (formats.getNumKnownFormats() == 0)
        formats.registerBasicFormats();
    const std::string bytes = fuzzsupport::Text(inData, inSize);
    const auto size = static_cast<std::int64_t>(inSize);

    std::string reason;
    // The false argument makes the stream refer to the bytes without copying them, so the string
    // must outlive it.
    juce::MemoryInputStream headerStream(bytes.data(), bytes.size(), false);
    const auto header = CheckAudioFileHeader(headerStream, reason);
    FUZZ_REQUIRE(headerStream.getPosition() == 0, "the check leaves the stream where it was");
    FUZZ_REQUIRE(header || !reason.empty(), "a refused header has a reason");
    if (header && header->mPcm)
    {
        FUZZ_REQUIRE(header->mChannels >= 1 && header->mChannels <= SAudioFileHeader::kMaxChannels, "channels");
        // The product is in bits until the division: 100 frames of 2 channels at 16 bits give 3200
        // / 8 = 400 bytes, which a file of 399 bytes would fail.
        FUZZ_REQUIRE(header->mFrames * header->mChannels * header->mBitsPerSample / 8 <= size,
                     "the frames fit in the file");
    }

    // Declared outside the if because the total is checked after the source and its stream are
    // gone.
    audiotest::SReadCount count;
    std::string refusal;
    if (auto source = WaveformSource::Open(formats, std::make_unique<audiotest::CountingStream>(bytes, count), refusal))
    {
        // This must come before the next check, which dereferences the header.
        FUZZ_REQUIRE(header, "the decoder opens only checked files");
        FUZZ_REQUIRE(source->GetLength() > 0 && source->GetLength() <= std::min(header->mFrames, SAudioFileHeader::kMaxFrames),
                     "the length is bounded by the header and the file");
        std::size_t levels = 0;
        std::vector<juce::Range<float>> block;
        // The sum is taken only while ReadBlock returns true, so a block left by the final false
        // call is not counted.
        while (source->ReadBlock(block))
            levels += block.size();
        FUZZ_REQUIRE(levels == source->GetLevelCount(), "every level is read once");
    }
    else
    {
        FUZZ_REQUIRE(!refusal.empty(), "a refused file has a reason");
    }
    // The limit also holds for files the decoder refused. For 1000 bytes it is 6 * 1000 + 4096 =
    // 10096; the constant part leaves room for tiny files.
    if (header && header->mPcm)
        FUZZ_REQUIRE(count.mBytes <= 6 * size + 4096, "a WAV or AIFF file is read a bounded number of times");
    return 0;
}
