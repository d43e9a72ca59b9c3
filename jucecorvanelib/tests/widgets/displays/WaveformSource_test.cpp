#include "jucecorvanelib/src/widgets/displays/WaveformSource.h"

#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"
#include "jucecorvanelib/tests/widgets/AudioFileTestSupport.h"
#include "jucecorvanelib/tests/widgets/displays/CraftedAudioFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace WaveformSource_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using audiotest::Bytes;
using ::testing::HasSubstr;

// A file the header check refuses (with a reason containing mRefusal), or reads mFrames of.
struct SCraftedCase
{
    const char* mName;
    std::string mBytes;
    const char* mRefusal;
    std::int64_t mFrames;
};

std::string WavWithChunk(const char* inId, std::uint32_t inLength, std::size_t inHeld)
{
    Bytes bytes;
    bytes.Id("RIFF").Le32(0xFFFFFFFF).Id("WAVE");
    audiotest::WavFormat(bytes, 1, 16).Id(inId).Le32(inLength).Id("adtl").Fill(inHeld);
    return bytes.Text();
}

std::vector<SCraftedCase> CraftedCases()
{
    Bytes soundFirst;
    soundFirst.Id("RIFF").Le32(60).Id("WAVE").Id("data").Le32(16).Fill(16);
    audiotest::WavFormat(soundFirst, 1, 16);
    std::string aiffLargestForm = audiotest::Aiff(1, 32, 16, false);
    aiffLargestForm.replace(4, 4, "\x7F\xFF\xFF\xFF");
    return {
        // The readers' frame loop never advances on frames above 5760 bytes.
        {"wav-3000-channels", audiotest::Wav(3000, 16, 60000, 60000), "3000 channels", 0},
        {"aiff-4000-channels", audiotest::Aiff(4000, 1000, 16, false), "4000 channels", 0},
        // Levels were reserved for the claim (bad_alloc), and every claimed block read.
        {"rf64-claims-2^52-bytes", audiotest::Rf64(std::uint64_t{1} << 52), nullptr, 64},
        {"rf64-claims-2^63-bytes", audiotest::Rf64(std::uint64_t{1} << 63), "RF64 sound size", 0},
        {"wav-claims-4-GiB", audiotest::Wav(1, 8, 0xFFFFFFFF, 64), nullptr, 64},
        // Sound before header: the reader keeps the header's frame count; 0 bits divide by zero.
        {"aiff-sound-first-0-bits", audiotest::Aiff(1, 1000, 0, true), "0 bits per sample", 0},
        {"aiff-sound-first", audiotest::Aiff(1, 1000000, 16, true), nullptr, 32},
        {"aiff-12-bits", audiotest::Aiff(1, 32, 12, false), "12 bits per sample", 0},
        // The reader takes the form's size as signed and walks to the end of the file.
        {"aiff-form-size-2^31-1", aiffLargestForm, nullptr, 32},
        {"wav-data-before-fmt", soundFirst.Text(), "before its 'fmt ' chunk", 0},
        // Chunks the reader reads whole: a LIST past the end loops there for ever, a 'bext'
        // allocates its claim.
        {"wav-list-past-the-end", WavWithChunk("LIST", 1000, 4), "'LIST' runs past the end", 0},
        {"wav-bext-claims-4-GiB", WavWithChunk("bext", 0xFFFFFFF0, 64), "'bext' runs past the end", 0},
        {"wav-metadata-17-MiB", WavWithChunk("iXML", 17u << 20, 17u << 20),
         "17825808 bytes of chunks besides the sound, up to 'iXML'", 0},
        {"flac-signature-only", std::string("fLaC") + std::string(60, '\xFF'), "no decoder reads it", 0},
        {"text", "RIFF but not really", "not a WAV, AIFF, FLAC or Ogg Vorbis file", 0},
    };
}

// Reads every block as the loader does; the levels found.
std::size_t ReadAll(WaveformSource& ioSource)
{
    std::size_t levels = 0;
    std::vector<juce::Range<float>> block;
    while (ioSource.ReadBlock(block))
        levels += block.size();
    return levels;
}

TEST(WaveformSource, CraftedFilesAreRefusedOrReadBoundedInWork)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const SCraftedCase& crafted : CraftedCases())
    {
        SCOPED_TRACE(crafted.mName);
        audiotest::SReadCount count;
        std::string refusal;
        {
            auto source = WaveformSource::Open(
                formats, std::make_unique<audiotest::CountingStream>(crafted.mBytes, count), refusal);
            if (crafted.mRefusal)
            {
                EXPECT_EQ(source, nullptr);
                EXPECT_THAT(refusal, HasSubstr(crafted.mRefusal));
            }
            else
            {
                ASSERT_NE(source, nullptr) << refusal;
                EXPECT_EQ(source->GetLength(), crafted.mFrames);
                EXPECT_EQ(ReadAll(*source), source->GetLevelCount());
            }
        }
        // The headers are read twice (the check, the decoder), the sound once; the decoders
        // that try a file in turn read at most all of it each.
        const auto size = static_cast<std::int64_t>(crafted.mBytes.size());
        EXPECT_LE(count.mBytes, std::min<std::int64_t>(4 * size, 4096)) << "bytes read";
        EXPECT_LE(count.mReads, 200) << "reads";
    }
}

// Files written by JUCE's own writers pass the check and are read to their last frame.
TEST(WaveformSource, WrittenFilesOfEveryFormatReadWhole)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    testsupport::TempDir folder;
    juce::WavAudioFormat wav;
    juce::AiffAudioFormat aiff;
    juce::FlacAudioFormat flac;
    juce::OggVorbisAudioFormat ogg;
    for (juce::AudioFormat* format : std::vector<juce::AudioFormat*>{&wav, &aiff, &flac, &ogg})
    {
        SCOPED_TRACE(format->getFormatName());
        const std::string path = folder / ("file" + format->getFileExtensions()[0].toStdString());
        audiotest::WriteAudioFile(path, *format, 2.0);
        std::string refusal;
        auto source = WaveformSource::Open(formats, WaveformLoader::OpenRegularFile(path), refusal);
        ASSERT_NE(source, nullptr) << refusal;
        EXPECT_EQ(source->GetLength(), 16000);
        EXPECT_EQ(source->GetSampleRate(), 8000.0);
        EXPECT_EQ(ReadAll(*source), 32u);
    }
}

std::shared_ptr<const SThumbnailLevels> LevelsOf(std::size_t inCount)
{
    auto levels = std::make_shared<SThumbnailLevels>();
    levels->mLevels.resize(inCount);
    return levels;
}

TEST(ThumbnailCache, BoundedInEntriesAndInBytes)
{
    ThumbnailCache byCount;
    for (std::size_t i = 0; i <= ThumbnailCache::kCapacity; ++i)
        byCount.Store("f" + std::to_string(i), LevelsOf(1));
    EXPECT_EQ(byCount.Find("f0"), nullptr);
    EXPECT_NE(byCount.Find("f1"), nullptr);

    // 8 MiB of levels each: the eighth pushes the first out, whatever the count.
    ThumbnailCache bySize;
    const std::size_t large = (std::size_t{8} << 20) / sizeof(juce::Range<float>);
    for (int i = 0; i < 8; ++i)
        bySize.Store("f" + std::to_string(i), LevelsOf(large));
    EXPECT_EQ(bySize.Find("f0"), nullptr);
    EXPECT_NE(bySize.Find("f1"), nullptr);
    // Stored again, an entry is counted once.
    for (int i = 0; i < 20; ++i)
        bySize.Store("f7", LevelsOf(large));
    EXPECT_NE(bySize.Find("f1"), nullptr);
}

// The thumbnail of a finished load and the cache share one copy of the levels.
TEST(ThumbnailCache, FinishedLevelsAreKeptOnce)
{
    testsupport::TempDir folder;
    audiotest::WriteWav(folder / "a.wav", 1.0);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    ThumbnailCache cache;
    WaveformLoader loader(formats, cache, WaveformLoader::OpenRegularFile);
    WaveformThumbnail loaded(loader, cache);
    loaded.SetSource(folder / "a.wav");
    ASSERT_TRUE(testsupport::gui::PumpMessages(10000, [&] { return loaded.IsFullyLoaded(); }));
    WaveformThumbnail fromCache(loader, cache);
    fromCache.SetSource(folder / "a.wav");
    EXPECT_TRUE(fromCache.IsFullyLoaded());
    EXPECT_DOUBLE_EQ(fromCache.GetTotalLength(), 1.0);
    // The cache's entry, both thumbnails' and this one.
    EXPECT_EQ(cache.Find(folder / "a.wav").use_count(), 4);
    testsupport::gui::PumpPostedMessages();
}

} // namespace

} // namespace WaveformSource_test
} // namespace
