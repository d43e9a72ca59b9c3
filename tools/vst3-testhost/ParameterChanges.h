#pragma once

// Host-side IParameterChanges / IParamValueQueue: the automation handed to one process() call,
// and the list the plug-in writes its output changes into. Capacities are fixed at construction
// so that filling and clearing on the audio thread never allocates.

#include "pluginterfaces/vst/ivstparameterchanges.h"
#include "tools/vst3-testhost/HostObject.h"

#include <cstddef>
#include <vector>

namespace Vst3TestHost
{

class ParamValueQueue final : public HostObject<Steinberg::Vst::IParamValueQueue, false>
{
public:
    explicit ParamValueQueue(std::size_t inMaxPoints);

    void Reset(Steinberg::Vst::ParamID inId);

    Steinberg::Vst::ParamID PLUGIN_API getParameterId() override { return mId; }
    Steinberg::int32 PLUGIN_API getPointCount() override;
    Steinberg::tresult PLUGIN_API getPoint(Steinberg::int32 inIndex, Steinberg::int32& outSampleOffset,
                                           Steinberg::Vst::ParamValue& outValue) override;
    // Keeps the points ordered by offset; a point at an offset already present replaces it.
    Steinberg::tresult PLUGIN_API addPoint(Steinberg::int32 inSampleOffset, Steinberg::Vst::ParamValue inValue,
                                           Steinberg::int32& outIndex) override;

private:
    struct Point
    {
        Steinberg::int32 mOffset;
        Steinberg::Vst::ParamValue mValue;
    };

    Steinberg::Vst::ParamID mId = 0;
    std::vector<Point> mPoints;
    std::size_t mMaxPoints;
};

class ParameterChanges final : public HostObject<Steinberg::Vst::IParameterChanges, false>
{
public:
    ParameterChanges(std::size_t inMaxParameters, std::size_t inMaxPointsPerParameter);

    void Clear() { mUsed = 0; }
    // Adds a point, creating the parameter's queue on first use; false when a capacity is exhausted.
    bool Add(Steinberg::Vst::ParamID inId, Steinberg::int32 inSampleOffset, Steinberg::Vst::ParamValue inValue);

    Steinberg::int32 PLUGIN_API getParameterCount() override;
    Steinberg::Vst::IParamValueQueue* PLUGIN_API getParameterData(Steinberg::int32 inIndex) override;
    // Returns the existing queue of that parameter when there is one, as the interface requires.
    Steinberg::Vst::IParamValueQueue* PLUGIN_API addParameterData(const Steinberg::Vst::ParamID& inId,
                                                                  Steinberg::int32& outIndex) override;

private:
    std::vector<ParamValueQueue> mQueues;
    std::size_t mUsed = 0;
};

}  // namespace Vst3TestHost
