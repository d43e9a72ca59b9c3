/*
 * Cuts one long host call into consecutive parts and checks what each part carries: frame count,
 * buffer pointers, parameter changes, notes and musical position. The splitter is built with its
 * limits, Allocate() makes room for events, SplitCount() gives the number of parts, and MakePart()
 * then fills a HostProcessData for one part index. A second test covers calls that fit the limit,
 * including empty ones, and the frame counts around the limit.
 */
#include "wrapperlib/src/CorvaneProcessor/HostCallSplitter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
namespace HostCallSplitter_test {

using namespace Corvane;
using namespace Corvane::WrapperLib;

namespace {

TEST(HostCallSplitter, CutsACallIntoPartsWithTheirEventsInOrder)
{
    constexpr std::uint32_t kMax = 100;
    HostCallSplitter splitter(kMax, 2, 16, 16);
    splitter.Allocate();
    std::vector<float> left(250), right(250), outLeft(250), outRight(250);
    // The second input is null on purpose. Its pointer has to stay null in each part, not become
    // null plus the part's start.
    const float* inputs[2] = {left.data(), nullptr};
    float* outputs[2] = {outLeft.data(), outRight.data()};
    // Host order, not offset order: each part keeps the order of its own events.
    const Processor::ParamChange changes[] = {{1, 150, 0.1f}, {2, 5, 0.2f}, {3, 120, 0.3f}, {4, 249, 0.4f},
                                              {5, 9999, 0.5f}, {6, 100, 0.6f}, {7, 99, 0.7f}};
    Processor::MidiPacket note{};
    note.mStatus = 0x90;
    note.mSampleOffset = 201;
    HostProcessData host;
    host.mInputs = inputs;
    host.mNumInputs = 2;
    host.mOutputs = outputs;
    host.mNumOutputs = 2;
    host.mNumSamples = 250;
    host.mParamChanges = changes;
    host.mNumParamChanges = 7;
    host.mMidiEvents = &note;
    host.mNumMidiEvents = 1;
    // At 1000 frames per second and 60 beats per minute one beat lasts 1000 frames, so each
    // 100-frame part moves the position by 0.1: 2.0, 2.1, 2.2.
    host.mTimeInfo.mSampleRate = 1000.0;
    host.mTimeInfo.mTempo = 60.0;
    host.mTimeInfo.mTempoValid = true;
    host.mTimeInfo.mPlaying = true;
    host.mTimeInfo.mMusicalPositionValid = true;
    host.mTimeInfo.mMusicalPosition = 2.0;

    // 250 frames at 100 per part round up to 3. The assertion ends the test on another count,
    // since the loop below relies on three parts.
    ASSERT_EQ(splitter.SplitCount(host), 3u);
    struct Expected
    {
        std::uint32_t mFrames;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> mChanges; // id, offset in the part
        std::uint32_t mNotes;
        double mPosition;
    };
    // An event belongs to the part its offset falls in, less that part's start: 99 stays in part
    // 0, 100 becomes 0 in part 1, and 249 becomes 49 in part 2.
    const Expected expected[] = {{100, {{2, 5}, {7, 99}}, 0, 2.0},
                                 {100, {{1, 50}, {3, 20}, {6, 0}}, 0, 2.1},
                                 {50, {{4, 49}, {5, 9999 - 200}}, 1, 2.2}};
    for (std::uint32_t part = 0; part < 3; ++part)
    {
        SCOPED_TRACE("part " + std::to_string(part));
        HostProcessData out;
        splitter.MakePart(host, part, out);
        EXPECT_EQ(out.mNumSamples, expected[part].mFrames);
        ASSERT_EQ(out.mNumInputs, 2u);
        // Parts point into the host's own buffers at their start frame, so part 2 begins at
        // left.data() + 200 and no samples are copied.
        EXPECT_EQ(out.mInputs[0], left.data() + part * kMax);
        EXPECT_EQ(out.mInputs[1], nullptr) << "a silent channel stays silent";
        EXPECT_EQ(out.mOutputs[1], outRight.data() + part * kMax);
        ASSERT_EQ(out.mNumParamChanges, expected[part].mChanges.size());
        for (std::size_t i = 0; i < expected[part].mChanges.size(); ++i)
        {
            EXPECT_EQ(out.mParamChanges[i].mId, expected[part].mChanges[i].first);
            // Offsets past the end stay past the end of the last part: the core counts them as
            // its last frame.
            if (expected[part].mChanges[i].first != 5)
            {
                EXPECT_EQ(out.mParamChanges[i].mSampleOffset, expected[part].mChanges[i].second);
            }
            else
            {
                EXPECT_GE(out.mParamChanges[i].mSampleOffset, out.mNumSamples);
            }
        }
        ASSERT_EQ(out.mNumMidiEvents, expected[part].mNotes);
        if (expected[part].mNotes > 0)
        {
            // The note at 201 lands in the part that starts at frame 200, hence offset 1.
            EXPECT_EQ(out.mMidiEvents[0].mSampleOffset, 1u);
        }
        EXPECT_NEAR(out.mTimeInfo.mMusicalPosition, expected[part].mPosition, 1e-12);
    }
}

TEST(HostCallSplitter, LeavesCallsWithinTheLimitWhole)
{
    HostCallSplitter splitter(4096, 2, 4, 4);
    const Processor::ParamChange change{9, 0, 1.f};
    {
        // Before Allocate() the part still gets made, but the host's one change does not reach it.
        HostProcessData host;
        host.mNumSamples = 16;
        host.mParamChanges = &change;
        host.mNumParamChanges = 1;
        HostProcessData out;
        splitter.MakePart(host, 0, out);
        EXPECT_EQ(out.mNumParamChanges, 0u) << "no room for events before the lists are allocated";
    }
    splitter.Allocate();
    // Both ends of the range that yields one part. With 0 frames, the change at offset 0 already
    // lies at the end of the call and must still be delivered.
    for (std::uint32_t frames : {0u, 1u, 4096u})
    {
        HostProcessData host;
        host.mNumSamples = frames;
        host.mParamChanges = &change;
        host.mNumParamChanges = 1;
        ASSERT_EQ(splitter.SplitCount(host), 1u) << frames;
        HostProcessData out;
        splitter.MakePart(host, 0, out);
        EXPECT_EQ(out.mNumSamples, frames);
        EXPECT_EQ(out.mNumParamChanges, 1u) << "a 0-frame flush keeps its changes";
        EXPECT_EQ(out.mInputs, nullptr);
    }
    // One frame over the limit adds a part, while an exact multiple does not: 4097 gives 4096 + 1,
    // and 8192 gives 4096 + 4096 without an empty third part.
    HostProcessData large;
    large.mNumSamples = 4097;
    EXPECT_EQ(splitter.SplitCount(large), 2u);
    large.mNumSamples = 8192;
    EXPECT_EQ(splitter.SplitCount(large), 2u);
}

} // namespace

} // namespace HostCallSplitter_test
} // namespace
