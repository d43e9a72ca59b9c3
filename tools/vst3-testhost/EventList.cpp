#include "tools/vst3-testhost/EventList.h"

using namespace Steinberg;

namespace Vst3TestHost
{

EventList::EventList(std::size_t inCapacity) : HostObject(Vst::IEventList_iid), mEvents(inCapacity)
{
}

tresult PLUGIN_API EventList::getEvent(int32 inIndex, Vst::Event& outEvent)
{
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
Vst::Event MakeNoteEvent(uint16 inType)
{
    Vst::Event event{};
    event.busIndex = 0;
    event.type = inType;
    return event;
}
}  // namespace

Vst::Event MakeNoteOn(int16 inChannel, int16 inPitch, float inVelocity)
{
    Vst::Event event = MakeNoteEvent(Vst::Event::kNoteOnEvent);
    event.noteOn.channel = inChannel;
    event.noteOn.pitch = inPitch;
    event.noteOn.velocity = inVelocity;
    event.noteOn.noteId = -1;
    return event;
}

Vst::Event MakeNoteOff(int16 inChannel, int16 inPitch, float inVelocity)
{
    Vst::Event event = MakeNoteEvent(Vst::Event::kNoteOffEvent);
    event.noteOff.channel = inChannel;
    event.noteOff.pitch = inPitch;
    event.noteOff.velocity = inVelocity;
    event.noteOff.noteId = -1;
    return event;
}

}  // namespace Vst3TestHost
