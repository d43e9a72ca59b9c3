/*
 * Keeps the events of one block in an array sized once, with a separate count of the slots in use,
 * so adding an event overwrites an existing slot and clearing only resets that count. The note
 * builders fill an event through a pointer to the union member that matches its type.
 */
#include "tools/vst3-testhost/EventList.h"

using namespace Steinberg;

namespace Vst3TestHost
{

EventList::EventList(std::size_t inCapacity) : HostObject(Vst::IEventList_iid), mEvents(inCapacity)
{
}

tresult PLUGIN_API EventList::getEvent(int32 inIndex, Vst::Event& outEvent)
{
    // Bounded by the used count, not the vector's size: slots beyond it hold blank events or ones
    // left from before a Clear.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mCount)
        return kInvalidArgument;
    outEvent = mEvents[inIndex];
    return kResultOk;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& inEvent)
{
    if (mCount >= mEvents.size())
        return kOutOfMemory;
    mEvents[mCount++] = inEvent;
    return kResultOk;
}

namespace
{
// Note-on and note-off share these fields under different union members.
template <typename Note>
Vst::Event MakeNoteEvent(uint16 inType, Note Vst::Event::*inNote, int16 inChannel, int16 inPitch, float inVelocity)
{
    // Value-initialised, so fields not set here, the sample offset among them, are zero.
    Vst::Event event{};
    event.busIndex = 0;
    event.type = inType;
    Note& note = event.*inNote;
    note.channel = inChannel;
    note.pitch = inPitch;
    note.velocity = inVelocity;
    note.noteId = -1;
    return event;
}
}  // namespace

Vst::Event MakeNoteOn(int16 inChannel, int16 inPitch, float inVelocity)
{
    return MakeNoteEvent(Vst::Event::kNoteOnEvent, &Vst::Event::noteOn, inChannel, inPitch, inVelocity);
}

Vst::Event MakeNoteOff(int16 inChannel, int16 inPitch, float inVelocity)
{
    return MakeNoteEvent(Vst::Event::kNoteOffEvent, &Vst::Event::noteOff, inChannel, inPitch, inVelocity);
}

}  // namespace Vst3TestHost
