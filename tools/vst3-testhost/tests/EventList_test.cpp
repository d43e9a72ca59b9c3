/*
 * Checks the host's fixed-capacity event list through the VST 3 interface calls a plug-in would
 * make. Events are added until the list is full, read back by index, and the list is then cleared
 * and used again. Refusals come as result codes, and a refused event leaves the stored ones
 * untouched.
 */
#include "tools/vst3-testhost/EventList.h"

#include <gtest/gtest.h>

namespace
{
namespace EventList_test
{

using namespace Steinberg;
using Vst3TestHost::EventList;

namespace
{

TEST(EventList, KeepsEventsInOrderAndDropsThoseBeyondItsCapacity)
{
    EventList list(2);
    Vst::Event on = Vst3TestHost::MakeNoteOn(1, 60, 0.5f);
    on.sampleOffset = 12;
    Vst::Event off = Vst3TestHost::MakeNoteOff(1, 60, 0.f);
    off.sampleOffset = 3;
    Vst::Event extra = Vst3TestHost::MakeNoteOn(0, 61, 1.f);
    EXPECT_EQ(list.addEvent(on), kResultOk);
    // Its offset, 3, is lower than the 12 before it, yet it stays second: the list keeps the order
    // of arrival and does not sort.
    EXPECT_EQ(list.addEvent(off), kResultOk);
    EXPECT_EQ(list.addEvent(extra), kOutOfMemory);
    ASSERT_EQ(list.getEventCount(), 2);

    Vst::Event got{};
    ASSERT_EQ(list.getEvent(0, got), kResultOk);
    EXPECT_EQ(got.type, Vst::Event::kNoteOnEvent);
    EXPECT_EQ(got.sampleOffset, 12);
    EXPECT_EQ(got.noteOn.channel, 1);
    EXPECT_EQ(got.noteOn.pitch, 60);
    EXPECT_FLOAT_EQ(got.noteOn.velocity, 0.5f);
    // In VST 3 a noteId of -1 means that the note has no id.
    EXPECT_EQ(got.noteOn.noteId, -1);
    ASSERT_EQ(list.getEvent(1, got), kResultOk);
    EXPECT_EQ(got.type, Vst::Event::kNoteOffEvent);
    EXPECT_EQ(got.sampleOffset, 3);
    EXPECT_EQ(list.getEvent(2, got), kInvalidArgument);
    EXPECT_EQ(list.getEvent(-1, got), kInvalidArgument);

    list.Clear();
    EXPECT_EQ(list.getEventCount(), 0);
    // The event refused above now fits, so Clear gives the capacity back.
    EXPECT_EQ(list.addEvent(extra), kResultOk);
    EXPECT_EQ(list.getEventCount(), 1);
}

}  // namespace

}  // namespace EventList_test
}  // namespace
