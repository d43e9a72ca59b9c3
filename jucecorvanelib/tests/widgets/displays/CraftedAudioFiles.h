#pragma once

// Audio files whose headers lie, built byte by byte, and a stream that counts what is read of
// them: the tests of the waveform viewer's file checks.
#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace audiotest {

// A file's bytes, written field by field.
class Bytes
{
public:
    Bytes& Id(const char* inId)
    {
        mBytes.append(inId, 4);
        return *this;
    }
    Bytes& Le16(std::uint16_t inValue) { return Le(inValue, 2); }
    Bytes& Le32(std::uint32_t inValue) { return Le(inValue, 4); }
    Bytes& Le64(std::uint64_t inValue) { return Le(inValue, 8); }
    Bytes& Be16(std::uint16_t inValue) { return Be(inValue, 2); }
    Bytes& Be32(std::uint32_t inValue) { return Be(inValue, 4); }
    // An 80-bit extended sample rate, as AIFF gives it (whole rates below 2^16).
    Bytes& Rate80(std::uint32_t inRate)
    {
        int exponent = 31;
        while (!(inRate & 0x80000000u))
        {
            inRate <<= 1;
            --exponent;
        }
        return Be16(static_cast<std::uint16_t>(16383 + exponent)).Be32(inRate).Be32(0);
    }
    Bytes& Fill(std::size_t inCount, char inByte = 0x40)
    {
        mBytes.append(inCount, inByte);
        return *this;
    }
    const std::string& Text() const { return mBytes; }
    std::size_t Size() const { return mBytes.size(); }

private:
    Bytes& Le(std::uint64_t inValue, int inCount)
    {
        for (int i = 0; i < inCount; ++i)
            mBytes += static_cast<char>((inValue >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& Be(std::uint64_t inValue, int inCount)
    {
        for (int i = inCount - 1; i >= 0; --i)
            mBytes += static_cast<char>((inValue >> (8 * i)) & 0xFF);
        return *this;
    }

    std::string mBytes;
};

// A PCM 'fmt ' chunk.
inline Bytes& WavFormat(Bytes& ioBytes, std::uint16_t inChannels, std::uint16_t inBits, std::uint32_t inRate = 8000)
{
    const std::uint16_t frame = static_cast<std::uint16_t>(inChannels * inBits / 8);
    return ioBytes.Id("fmt ").Le32(16).Le16(1).Le16(inChannels).Le32(inRate).Le32(inRate * frame).Le16(frame).Le16(
        inBits);
}

// A WAV of that format whose 'data' chunk claims inClaimed bytes and holds inHeld.
inline std::string Wav(std::uint16_t inChannels, std::uint16_t inBits, std::uint32_t inClaimed, std::size_t inHeld)
{
    Bytes bytes;
    bytes.Id("RIFF").Le32(static_cast<std::uint32_t>(36 + inHeld)).Id("WAVE");
    WavFormat(bytes, inChannels, inBits).Id("data").Le32(inClaimed).Fill(inHeld);
    return bytes.Text();
}

// A 144-byte RF64 file, 8-bit mono, whose ds64 chunk claims inClaimed bytes of sound.
inline std::string Rf64(std::uint64_t inClaimed)
{
    Bytes bytes;
    bytes.Id("RF64").Le32(0xFFFFFFFF).Id("WAVE");
    bytes.Id("ds64").Le32(28).Le64(inClaimed + 36).Le64(inClaimed).Le64(inClaimed).Le32(0);
    WavFormat(bytes, 1, 8).Id("data").Le32(0xFFFFFFFF).Fill(64);
    return bytes.Text();
}

// An AIFF's 'COMM' chunk.
inline Bytes& AiffCommon(Bytes& ioBytes, std::uint16_t inChannels, std::uint32_t inFrames, std::uint16_t inBits)
{
    return ioBytes.Id("COMM").Be32(18).Be16(inChannels).Be32(inFrames).Be16(inBits).Rate80(8000);
}

// A 118-byte AIFF holding 64 bytes of sound, its 'SSND' chunk after or before its 'COMM' chunk.
inline std::string Aiff(std::uint16_t inChannels, std::uint32_t inFrames, std::uint16_t inBits, bool inSoundFirst)
{
    Bytes sound;
    sound.Id("SSND").Be32(8 + 64).Be32(0).Be32(0).Fill(64);
    Bytes common;
    AiffCommon(common, inChannels, inFrames, inBits);
    Bytes bytes;
    bytes.Id("FORM").Be32(static_cast<std::uint32_t>(4 + sound.Size() + common.Size())).Id("AIFF");
    const std::string body = inSoundFirst ? sound.Text() + common.Text() : common.Text() + sound.Text();
    return bytes.Text() + body;
}

// The reads made of a stream: the work a file costs. Atomic: the loader's thread counts.
struct SReadCount
{
    std::atomic<std::int64_t> mReads{0};
    std::atomic<std::int64_t> mBytes{0};
};

// Bytes in memory that count the reads made of them (the decoder owns its stream, the count
// outlives it).
class CountingStream : public juce::MemoryInputStream
{
public:
    CountingStream(const std::string& inBytes, SReadCount& ioCount)
        : juce::MemoryInputStream(inBytes.data(), inBytes.size(), true), mCount(ioCount)
    {
    }
    int read(void* outBuffer, int inBytes) override
    {
        const int count = juce::MemoryInputStream::read(outBuffer, inBytes);
        ++mCount.mReads;
        mCount.mBytes += count;
        return count;
    }

private:
    SReadCount& mCount;
};

} // namespace audiotest
