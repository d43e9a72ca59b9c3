// The oscilloscope's meeting points with other threads, for ThreadSanitizer: the audio thread
// filling the ring while the display drains it, a render pass reading the display values while
// the timer and resizing write them, and a ring record destroyed while the display reads it.
#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "wrapperlib/src/Contents/AudioSampleRingBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {
namespace OscilloscopeThreads_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::AudioSampleRingBuffer;
using testsupport::gui::MinimalShared;

constexpr std::uint32_t kBufferParam = 1;
constexpr std::uint32_t kFrequenciesParam = 2;
constexpr float kRate = 44100.0f;

struct ThreadedScope
{
    ThreadedScope()
    {
        shared.AddParameter(kBufferParam, "Buffer").mIsData = true;
        auto& frequencies = shared.AddParameter(kFrequenciesParam, "Frequencies");
        frequencies.mIsData = true;
        const float fifty = 50.0f;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&fifty);
        frequencies.mData.assign(bytes, bytes + sizeof(fifty));
        scope = std::make_unique<Oscilloscope>("scope", &shared.mTable,
                                               std::vector<std::uint32_t>{kBufferParam, kFrequenciesParam});
        scope->setSize(300, 100);
        scope->InitAfterBuild();
        scope->ParameterChanged(kFrequenciesParam);
    }

    void Publish(const void* inAddress)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&inAddress);
        shared.mTable.FindParameter(kBufferParam)->mData.assign(bytes, bytes + sizeof(inAddress));
        scope->ParameterChanged(kBufferParam);
    }

    MinimalShared shared;
    std::unique_ptr<Oscilloscope> scope;
};

// Appends 32-sample blocks of a 50 Hz sine at about the real-time pace until told to stop.
void Produce(AudioSampleRingBuffer& ioRecord, const std::atomic<bool>& inStop)
{
    float block[32];
    std::int64_t index = 0;
    while (!inStop.load())
    {
        for (float& sample : block)
            sample = static_cast<float>(std::sin(6.283185307179586 * 50.0 * static_cast<double>(index++) / kRate));
        ioRecord.Append(block, 32);
        std::this_thread::sleep_for(std::chrono::microseconds(700));
    }
}

TEST(OscilloscopeThreads, ProducerAgainstDisplayTickAndRenderReader)
{
    ThreadedScope rig;
    AudioSampleRingBuffer record;
    record.SetSampleRate(kRate);
    rig.Publish(&record);
    std::atomic<bool> stop{false};
    std::thread producer([&] { Produce(record, stop); });
    // Stands for the render pass: it reads the values under their lock.
    std::atomic<int> frames{0};
    std::thread renderer([&] {
        while (!stop.load())
        {
            const std::vector<float> values = rig.scope->CopyDisplayValues();
            frames += values.empty() ? 0 : 1;
        }
    });
    for (int tick = 0; tick < 25; ++tick)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        rig.scope->timerCallback();
        if (tick % 5 == 0)
            rig.scope->setSize(300 + tick, 100); // resizing reallocates the values
    }
    stop = true;
    producer.join();
    renderer.join();
    EXPECT_GT(frames.load(), 0);
    EXPECT_GT(rig.scope->CopyDisplayValues().size(), 0u);
}

TEST(OscilloscopeThreads, RecordDestroyedWhileTheDisplayReads)
{
    for (int round = 0; round < 20; ++round)
    {
        ThreadedScope rig;
        auto record = std::make_unique<AudioSampleRingBuffer>();
        record->SetSampleRate(kRate);
        rig.Publish(record.get());
        std::atomic<bool> stop{false};
        // The host's thread: fills the ring, then destroys the record at a moment of its own.
        std::thread host([&] {
            std::atomic<bool> stopProducing{false};
            std::thread producer([&] { Produce(*record, stopProducing); });
            std::this_thread::sleep_for(std::chrono::microseconds(200 * round));
            stopProducing = true;
            producer.join();
            record.reset();
            stop = true;
        });
        while (!stop.load())
            rig.scope->timerCallback();
        host.join();
        rig.scope->timerCallback();
        EXPECT_FALSE(rig.scope->IsDisplayRunning()) << "the dead record is forgotten";
    }
}

} // namespace

} // namespace OscilloscopeThreads_test
} // namespace
