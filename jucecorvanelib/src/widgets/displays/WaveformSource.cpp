/*
 * Checks an audio file's header by hand, then has a JUCE decoder turn the sound into one
 * lowest-to-highest range per 512 samples. CheckAudioFileHeader walks the chunks and puts the
 * stream back where it was, so that Open can hand the same stream to the format manager. Open
 * compares the decoder's answers with the header, settles length and block size, and returns null
 * on disagreement. ReadBlock then moves a single position forward until it returns false, so a
 * source is read once, from start to end.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformSource.h"

#include "basictools/NumberText.h"

#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using Header = SAudioFileHeader;

// Decoded bytes of one block, all channels: what a cancelled load may still wait for.
constexpr std::int64_t kMaxBlockBytes = 1 << 20;
constexpr int kMaxLevelsPerBlock = 64;
// An RF64 sound size above this would overflow the decoder's chunk arithmetic.
constexpr std::uint64_t kMaxRf64SoundBytes = std::uint64_t{1} << 62;

// Compares exactly four bytes, so inName needs four characters, spaces included, as in "fmt ".
bool Is(const std::uint8_t* inId, const char* inName)
{
    return std::memcmp(inId, inName, 4) == 0;
}

bool IsAnyOf(const std::uint8_t* inId, std::initializer_list<const char*> inNames)
{
    return std::any_of(inNames.begin(), inNames.end(), [&](const char* inName) { return Is(inId, inName); });
}

std::string ChunkName(const std::uint8_t* inId)
{
    std::string name = "'";
    for (int i = 0; i < 4; ++i)
        name += inId[i] >= 0x20 && inId[i] < 0x7F ? static_cast<char>(inId[i]) : '?';
    return name + "'";
}

// The result is signed: a stored channel count of 0xFFFF comes back as -1 and fails the lower
// bound in CheckSampleFormat.
std::int16_t Le16(const std::uint8_t* inBytes)
{
    return static_cast<std::int16_t>(juce::ByteOrder::littleEndianShort(inBytes));
}

std::uint32_t Le32(const std::uint8_t* inBytes)
{
    return juce::ByteOrder::littleEndianInt(inBytes);
}

std::uint64_t Le64(const std::uint8_t* inBytes)
{
    return juce::ByteOrder::littleEndianInt64(inBytes);
}

std::int16_t Be16(const std::uint8_t* inBytes)
{
    return static_cast<std::int16_t>(juce::ByteOrder::bigEndianShort(inBytes));
}

std::uint32_t Be32(const std::uint8_t* inBytes)
{
    return juce::ByteOrder::bigEndianInt(inBytes);
}

// The sample formats JUCE's WAV and AIFF readers step through; any other size divides by zero
// or never advances there.
std::optional<std::string> CheckSampleFormat(int inChannels, int inBits, double inSampleRate)
{
    if (inChannels < 1 || inChannels > Header::kMaxChannels)
        return std::to_string(inChannels) + " channels";
    if (inBits != 8 && inBits != 16 && inBits != 24 && inBits != 32)
        return std::to_string(inBits) + " bits per sample";
    // Written as a negated comparison so that NaN is refused along with zero and negative rates.
    if (!(inSampleRate > 0.0))
        return "sample rate " + numbertext::FixedText(inSampleRate);
    return std::nullopt;
}

// Walks a file's chunks the way JUCE's readers do, so that what they will read is known first.
class HeaderCheck
{
public:
    // Offsets in this class count from the stream's position at construction, and inSize is the
    // number of bytes from there on. The reason is written through a reference, so the string must
    // outlive the check.
    HeaderCheck(juce::InputStream& ioStream, std::int64_t inSize, std::string& outReason)
        : mStream(ioStream), mStart(ioStream.getPosition()), mSize(inSize), mReason(outReason)
    {
    }

    std::optional<Header> Run()
    {
        std::uint8_t head[12];
        if (!Read(0, head, sizeof head))
            return Refuse("shorter than any audio file header");
        if ((Is(head, "RIFF") || Is(head, "RF64")) && Is(head + 8, "WAVE"))
            return Wav(head);
        if (Is(head, "FORM") && (Is(head + 8, "AIFF") || Is(head + 8, "AIFC")))
            return Aiff(head);
        // Decoders of their own (ID3 tags may precede a FLAC stream): bounded by the file's size.
        if (Is(head, "fLaC") || Is(head, "OggS") || std::memcmp(head, "ID3", 3) == 0)
        {
            // The size is capped before the multiplication, which keeps the product at 2^29 × 2^12
            // = 2^41 at most. mPcm stays false, so Open holds the decoder's frame count against
            // this bound and does not compare channels or bits.
            Header header;
            header.mFrames = std::min(mSize, Header::kMaxFrames) * Header::kMaxFramesPerCompressedByte;
            return header;
        }
        return Refuse("not a WAV, AIFF, FLAC or Ogg Vorbis file");
    }

private:
    bool Read(std::int64_t inOffset, std::uint8_t* outBytes, int inCount)
    {
        // A short read counts as a failure, so the caller's buffer is complete whenever this
        // returns true.
        return inOffset + inCount <= mSize && mStream.setPosition(mStart + inOffset) &&
               mStream.read(outBytes, inCount) == inCount;
    }

    std::nullopt_t Refuse(std::string inReason)
    {
        mReason = std::move(inReason);
        return std::nullopt;
    }

    // The id and size of the chunk at inPosition, the inIndex-th of the file.
    std::optional<std::string> ChunkAt(int inIndex, std::int64_t inPosition, std::uint8_t (&outChunk)[8])
    {
        // Here and in CheckChunk a value is the error and nullopt means go on, the reverse of Wav
        // and Aiff. The index grows by one per chunk, so testing for equality is enough: 0 to 1023
        // pass.
        if (inIndex == Header::kMaxChunks)
            return "more than " + std::to_string(Header::kMaxChunks) + " chunks";
        if (!Read(inPosition, outChunk, sizeof outChunk))
            return std::string("cannot be read");
        return std::nullopt;
    }

    // A chunk other than the sound data is read whole by the decoder: it must be in the file.
    std::optional<std::string> CheckChunk(const std::uint8_t* inId, std::uint32_t inLength, std::int64_t inEnd)
    {
        if (inEnd > mSize)
            return "chunk " + ChunkName(inId) + " runs past the end of the file";
        // The total runs over the whole file, so many small chunks can reach the limit together.
        mMetadataBytes += inLength;
        if (mMetadataBytes > Header::kMaxMetadataBytes)
            return std::to_string(mMetadataBytes) + " bytes of chunks besides the sound, up to " + ChunkName(inId);
        return std::nullopt;
    }

    // Needs one 'fmt ' chunk followed by one 'data' chunk. The walk goes on after the sound,
    // because later chunks are bounded too.
    std::optional<Header> Wav(const std::uint8_t* inHead)
    {
        const bool rf64 = Is(inHead, "RF64");
        // The reader walks to the end the RIFF size gives; RF64 gives it in its ds64 chunk.
        std::int64_t end = std::min<std::int64_t>(mSize, 8 + std::int64_t{Le32(inHead + 4)});
        std::int64_t position = 12;
        std::uint64_t rf64SoundBytes = 0;
        if (rf64)
        {
            // Covers the chunk's id and length, then the two 64-bit sizes used below: the RIFF
            // size at byte 8 and the sound size at byte 16.
            std::uint8_t ds64[24];
            if (!Read(position, ds64, sizeof ds64) || !Is(ds64, "ds64"))
                return Refuse("an RF64 file whose first chunk is not 'ds64'");
            const std::uint32_t length = Le32(ds64 + 4);
            if (length < 28)
                return Refuse("a 'ds64' chunk of " + std::to_string(length) + " bytes");
            const std::int64_t next = position + 8 + length + (length & 1);
            if (const auto error = CheckChunk(ds64, length, next))
                return Refuse(*error);
            const std::uint64_t riffBytes = Le64(ds64 + 8);
            // Compared unsigned, before the cast, so a huge claim becomes the file size and not a
            // negative number. An end up to 8 bytes past the file does no harm, since the loop
            // also requires a whole chunk header before mSize.
            end = riffBytes > static_cast<std::uint64_t>(mSize) ? mSize : static_cast<std::int64_t>(riffBytes) + 8;
            rf64SoundBytes = Le64(ds64 + 16);
            if (rf64SoundBytes == 0 || rf64SoundBytes > kMaxRf64SoundBytes)
                return Refuse("an RF64 sound size of " + std::to_string(rf64SoundBytes) + " bytes");
            position = next;
        }

        std::optional<Header> format;
        bool sound = false;
        for (int chunks = 0; position < end && position + 8 <= mSize; ++chunks)
        {
            std::uint8_t chunk[8];
            if (const auto error = ChunkAt(chunks, position, chunk))
                return Refuse(*error);
            const std::uint32_t length = Le32(chunk + 4);
            const std::int64_t body = position + 8;
            // Chunks are padded to an even length: one of 5 bytes at position 36 has its body at
            // 44 and the next chunk at 50. The sum is done in 64 bits, so a length near 2^32
            // cannot wrap.
            std::int64_t next = body + length + (length & 1);
            if (Is(chunk, "data"))
            {
                if (sound)
                    return Refuse("a second 'data' chunk");
                if (!format)
                    return Refuse("its 'data' chunk comes before its 'fmt ' chunk");
                // An RF64 file's 'data' chunk takes its size from 'ds64', not from its own 32-bit
                // length, and the next position is worked out again from it. The earlier cap of
                // 2^62 keeps the cast and sum in range.
                const std::uint64_t claimed = rf64 ? rf64SoundBytes : length;
                if (rf64)
                    next = body + static_cast<std::int64_t>(claimed + (claimed & 1));
                // A claim past the end is a cut file (or a size left open): what is there is read.
                const auto held = static_cast<std::int64_t>(std::min<std::uint64_t>(claimed, mSize - body));
                // A trailing part of a frame is dropped: 1003 bytes of 16-bit stereo give 1003 / 4
                // = 250 frames. CheckSampleFormat has already ruled out a divisor of zero.
                format->mFrames = held / (format->mChannels * format->mBitsPerSample / 8);
                sound = true;
            }
            else
            {
                if (const auto error = CheckChunk(chunk, length, next))
                    return Refuse(*error);
                if (Is(chunk, "fmt "))
                {
                    if (format)
                        return Refuse("a second 'fmt ' chunk");
                    std::uint8_t fields[16];
                    if (length < sizeof fields || !Read(body, fields, sizeof fields))
                        return Refuse("a 'fmt ' chunk of " + std::to_string(length) + " bytes");
                    const std::uint16_t tag = static_cast<std::uint16_t>(Le16(fields));
                    if (tag != 1 && tag != 3 && tag != 0xFFFE)
                        return Refuse("sample format " + std::to_string(tag));
                    if (tag == 0xFFFE && length < 40)
                        return Refuse("an extensible 'fmt ' chunk of " + std::to_string(length) + " bytes");
                    format = Header();
                    format->mPcm = true;
                    format->mChannels = Le16(fields + 2);
                    format->mBitsPerSample = Le16(fields + 14);
                    // The rate passes through a signed 32-bit value, so one of 2^31 or more turns
                    // negative and is refused.
                    if (const auto error = CheckSampleFormat(format->mChannels, format->mBitsPerSample,
                                                             static_cast<std::int32_t>(Le32(fields + 4))))
                        return Refuse(*error);
                }
                else if (length == 0 && !IsAnyOf(chunk, {"bext", "smpl", "inst", "INST", "cue ", "axml", "iXML",
                                                         "LIST", "acid", "Trkn"}))
                {
                    break; // where the reader stops too
                }
            }
            position = next;
        }
        // The walk may have stopped early at an empty unknown chunk, so neither chunk can be taken
        // for granted here.
        if (!format)
            return Refuse("no 'fmt ' chunk");
        if (!sound)
            return Refuse("no 'data' chunk");
        return format;
    }

    std::optional<Header> Aiff(const std::uint8_t* inHead)
    {
        // The size is taken as signed: 0xFFFFFFFF counts as -1, puts the end at 7, and the loop,
        // which starts at 12, finds no chunk.
        const std::int64_t end = std::min<std::int64_t>(mSize, std::int64_t{8} + static_cast<std::int32_t>(Be32(inHead + 4)));
        std::optional<Header> format;
        std::int64_t commonFrames = 0;
        // Kept apart from the frame count until the walk is over, as 'COMM' and 'SSND' may come in
        // either order. Empty means no sound chunk yet, which differs from a chunk with 0 bytes of
        // sound.
        std::optional<std::int64_t> soundBytes;
        bool version = false;
        std::int64_t position = 12;
        for (int chunks = 0; position < end && position + 8 <= mSize; ++chunks)
        {
            std::uint8_t chunk[8];
            if (const auto error = ChunkAt(chunks, position, chunk))
                return Refuse(*error);
            const std::uint32_t length = Be32(chunk + 4);
            const std::int64_t body = position + 8;
            const std::int64_t chunkEnd = body + length;
            if (Is(chunk, "SSND"))
            {
                if (soundBytes)
                    return Refuse("a second 'SSND' chunk");
                std::uint8_t offset[4];
                if (!Read(body, offset, sizeof offset))
                    return Refuse("a cut 'SSND' chunk");
                // The samples start after two 4-byte fields and this offset: a chunk of 1008 bytes
                // with offset 0 holds 1000 bytes of sound. An offset beyond the data gives 0.
                const auto skipped = static_cast<std::int32_t>(Be32(offset));
                if (skipped < 0)
                    return Refuse("sound data placed before its 'SSND' chunk");
                // The header may come after the sound, and the reader then takes its frame count
                // as it stands: the sound's bytes bound it here, whatever the order.
                soundBytes = std::max<std::int64_t>(0, std::min(chunkEnd, mSize) - (body + 8 + skipped));
            }
            else
            {
                if (const auto error = CheckChunk(chunk, length, chunkEnd))
                    return Refuse(*error);
                if (Is(chunk, "COMM"))
                {
                    if (format)
                        return Refuse("a second 'COMM' chunk");
                    std::uint8_t fields[22];
                    const int count = length > 18 ? 22 : 18;
                    if (length < 18 || !Read(body, fields, count))
                        return Refuse("a 'COMM' chunk of " + std::to_string(length) + " bytes");
                    if (count == 22 && !IsAnyOf(fields + 18, {"NONE", "twos", "sowt", "fl32", "FL32"}))
                        return Refuse("compression " + ChunkName(fields + 18));
                    format = Header();
                    format->mPcm = true;
                    format->mChannels = Be16(fields);
                    commonFrames = static_cast<std::int32_t>(Be32(fields + 2));
                    format->mBitsPerSample = Be16(fields + 6);
                    // The 80-bit rate as the reader decodes it: exponents 2^2 to 2^30 only.
                    const std::uint8_t* rate = fields + 8;
                    // 44100 Hz is stored as 0x400E followed by 0xAC440000: the shift is 16414 -
                    // 16398 = 16, and 0xAC440000 >> 16 = 44100. Accepted exponents give shifts
                    // from 2 to 30; for others the rate stays 0 and is refused below.
                    double sampleRate = 0.0;
                    if (rate[0] == 0x40 && rate[1] <= 0x1C)
                        sampleRate = Be32(rate + 2) >> (16414 - static_cast<std::uint16_t>(Be16(rate)));
                    if (const auto error = CheckSampleFormat(format->mChannels, format->mBitsPerSample, sampleRate))
                        return Refuse(*error);
                }
                else if (Is(chunk, "FVER"))
                {
                    version = true;
                    std::uint8_t value[4];
                    if (length < 4 || !Read(body, value, sizeof value))
                        return Refuse("an 'FVER' chunk of " + std::to_string(length) + " bytes");
                    if (Be32(value) != 0 && Be32(value) != 0xA2805140)
                        break; // the reader stops here
                }
                else if (version && format && soundBytes &&
                         !IsAnyOf(chunk, {"MARK", "COMT", "INST", "basc", "cate"}))
                {
                    break; // the reader has all it needs and stops
                }
            }
            position = chunkEnd + (chunkEnd & 1);
        }
        if (!format)
            return Refuse("no 'COMM' chunk");
        if (!soundBytes)
            return Refuse("no 'SSND' chunk");
        // The smaller count wins: if 'COMM' claims 1000 frames of 16-bit mono but the sound has
        // 1200 bytes, the result is 600.
        format->mFrames = std::min(std::max<std::int64_t>(0, commonFrames),
                                   *soundBytes / (format->mChannels * format->mBitsPerSample / 8));
        return format;
    }

    juce::InputStream& mStream;
    const std::int64_t mStart;
    const std::int64_t mSize;
    std::string& mReason;
    std::int64_t mMetadataBytes = 0;
};

} // namespace

// Works from the current position, not from byte 0, and puts it back on refusal as well as on
// success.
std::optional<SAudioFileHeader> CheckAudioFileHeader(juce::InputStream& ioStream, std::string& outReason)
{
    const std::int64_t start = ioStream.getPosition();
    const std::int64_t total = ioStream.getTotalLength();
    if (total < 0)
    {
        outReason = "a stream of unknown size";
        return std::nullopt;
    }
    auto header = HeaderCheck(ioStream, total - start, outReason).Run();
    ioStream.setPosition(start);
    return header;
}

std::unique_ptr<WaveformSource> WaveformSource::Open(juce::AudioFormatManager& inFormats,
                                                     std::unique_ptr<juce::InputStream> inStream,
                                                     std::string& outReason)
{
    if (!inStream)
        return nullptr;
    const auto header = CheckAudioFileHeader(*inStream, outReason);
    if (!header)
        return nullptr;
    // Ownership of the stream moves away here, so nothing below may use inStream.
    std::unique_ptr<juce::AudioFormatReader> reader(inFormats.createReaderFor(std::move(inStream)));
    if (!reader)
    {
        outReason = "no decoder reads it";
        return nullptr;
    }
    const int channels = static_cast<int>(reader->numChannels);
    const int bits = static_cast<int>(reader->bitsPerSample);
    const auto refuse = [&](std::string inReason) -> std::unique_ptr<WaveformSource> {
        outReason = std::move(inReason);
        return nullptr;
    };
    // The two must agree because mFrames was computed from the header's frame size and would be
    // wrong for another one.
    if (header->mPcm && (channels != header->mChannels || bits != header->mBitsPerSample))
        return refuse("the decoder reads " + std::to_string(channels) + " channels of " + std::to_string(bits) +
                      " bits where the header gives " + std::to_string(header->mChannels) + " of " +
                      std::to_string(header->mBitsPerSample));
    if (channels < 1 || channels > SAudioFileHeader::kMaxChannels)
        return refuse(std::to_string(channels) + " channels");
    if (!(reader->sampleRate > 0.0) || !std::isfinite(reader->sampleRate))
        return refuse("sample rate " + numbertext::FixedText(reader->sampleRate));
    const auto claimed = static_cast<std::int64_t>(reader->lengthInSamples);
    // A compressed file that claims too much is refused, while a PCM one is merely shortened by
    // the minimum below.
    if (!header->mPcm && claimed > header->mFrames)
        return refuse(std::to_string(claimed) + " frames claimed, more than its bytes can hold");
    const std::int64_t length = std::min({claimed, header->mFrames, SAudioFileHeader::kMaxFrames});
    if (length <= 0)
        return refuse("no samples");
    // Every channel's samples pass through the decoder, compressed ones as 32-bit words.
    const std::int64_t frameBytes = channels * (header->mPcm ? bits / 8 : 4);
    // 16-bit stereo takes 4 × 512 = 2048 bytes a level, so 512 levels would fit and the cap gives
    // 64. With 64 channels of 32 bits a level takes 131072 bytes, and 8 fit.
    const auto levelsPerBlock = static_cast<int>(std::clamp<std::int64_t>(
        kMaxBlockBytes / (frameBytes * SThumbnailLevels::kSamplesPerLevel), 1, kMaxLevelsPerBlock));
    return std::unique_ptr<WaveformSource>(
        new WaveformSource(std::move(reader), length, levelsPerBlock * SThumbnailLevels::kSamplesPerLevel));
}

// The buffer has a single channel, since levels come from channel 0. inBlockFrames must be a
// multiple of 512, so that block borders fall on level borders and only the file's last level can
// be short.
WaveformSource::WaveformSource(std::unique_ptr<juce::AudioFormatReader> inReader, std::int64_t inLength,
                               int inBlockFrames)
    : mReader(std::move(inReader)), mLength(inLength), mBlockFrames(inBlockFrames), mBlock(1, inBlockFrames)
{
}

std::size_t WaveformSource::GetLevelCount() const
{
    // Rounds up, so a partial level counts: 1025 frames give 3 levels.
    return static_cast<std::size_t>((mLength + SThumbnailLevels::kSamplesPerLevel - 1) /
                                    SThumbnailLevels::kSamplesPerLevel);
}

bool WaveformSource::ReadBlock(std::vector<juce::Range<float>>& outLevels)
{
    outLevels.clear();
    if (mPosition >= mLength)
        return false;
    const int samples = static_cast<int>(std::min<std::int64_t>(mBlockFrames, mLength - mPosition));
    // Wiped so that samples from the previous block cannot turn up as levels of this one.
    mBlock.clear();
    mReader->read(&mBlock, 0, samples, mPosition, true, false);
    // A block of 1300 frames gives levels over 512, 512 and 276 frames.
    for (int offset = 0; offset < samples; offset += SThumbnailLevels::kSamplesPerLevel)
        outLevels.push_back(juce::FloatVectorOperations::findMinAndMax(
            mBlock.getReadPointer(0, offset), std::min(SThumbnailLevels::kSamplesPerLevel, samples - offset)));
    mPosition += samples;
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
