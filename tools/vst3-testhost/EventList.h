#pragma once

// Host-side IEventList: the events of one process() call in the order they were added. The
// capacity is fixed at construction so that the audio thread never allocates.

#include "pluginterfaces/vst/ivstevents.h"
#include "tools/vst3-testhost/HostObject.h"

#include <cstddef>
#include <vector>

namespace Vst3TestHost
{

class EventList final : public HostObject<Steinberg::Vst::IEventList, false>
{
public:
    explicit EventList(std::size_t inCapacity);

    void Clear() { mCount = 0; }
    std::size_t GetCapacity() const { return mEvents.size(); }

    Steinberg::int32 PLUGIN_API getEventCount() override { return static_cast<Steinberg::int32>(mCount); }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 inIndex, Steinberg::Vst::Event& outEvent) override;
    // kOutOfMemory once the list is full: the event is dropped, the list is unchanged.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& inEvent) override;

private:
    std::vector<Steinberg::Vst::Event> mEvents;
    std::size_t mCount = 0;
};

// Note events as a host sends them: bus 0, no note id, no tuning, no length.
Steinberg::Vst::Event MakeNoteOn(Steinberg::int16 inChannel, Steinberg::int16 inPitch, float inVelocity);
Steinberg::Vst::Event MakeNoteOff(Steinberg::int16 inChannel, Steinberg::int16 inPitch, float inVelocity);

}  // namespace Vst3TestHost
