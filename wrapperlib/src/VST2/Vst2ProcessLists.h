#pragma once

#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstparameterchanges.h"

#include <array>
#include <cstdint>

namespace Corvane {
namespace WrapperLib {

// The parameter changes and events of one processing call, in fixed storage: filled and read on
// the audio thread without allocating. Owned by their user; reference counting is a no-op.
class Vst2ParameterChanges final : public Steinberg::Vst::IParameterChanges
{
public:
    static constexpr int kMaxQueues = 512;
    static constexpr int kMaxPoints = 16;

    void Clear() { mCount = 0; }

    Steinberg::int32 PLUGIN_API getParameterCount() override { return mCount; }
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 inIndex) override;
    // A full list answers null; a queue's points beyond its capacity are refused.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& inId,
                                                                 Steinberg::int32& outIndex) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    class Queue final : public Steinberg::Vst::IParamValueQueue
    {
    public:
        void Reset(Steinberg::Vst::ParamID inId)
        {
            mId = inId;
            mCount = 0;
        }
        Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
        Steinberg::int32 PLUGIN_API getPointCount() override { return mCount; }
        Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 inIndex, Steinberg::int32& outOffset,
                                               Steinberg::Vst::ParamValue& outValue) override;
        Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 inOffset, Steinberg::Vst::ParamValue inValue,
                                               Steinberg::int32& outIndex) override;
        Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
        Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
        Steinberg::uint32 PLUGIN_API release() override { return 1; }

    private:
        Steinberg::Vst::ParamID mId = 0;
        Steinberg::int32 mCount = 0;
        std::array<std::pair<Steinberg::int32, Steinberg::Vst::ParamValue>, kMaxPoints> mPoints{};
    };

    std::array<Queue, kMaxQueues> mQueues;
    Steinberg::int32 mCount = 0;
};

class Vst2EventList final : public Steinberg::Vst::IEventList
{
public:
    static constexpr int kMaxEvents = 1024;

    void Clear() { mCount = 0; }

    Steinberg::int32 PLUGIN_API getEventCount() override { return mCount; }
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 inIndex, Steinberg::Vst::Event& outEvent) override;
    // A full list refuses the event.
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& inEvent) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::array<Steinberg::Vst::Event, kMaxEvents> mEvents{};
    Steinberg::int32 mCount = 0;
};

} // namespace WrapperLib
} // namespace Corvane
