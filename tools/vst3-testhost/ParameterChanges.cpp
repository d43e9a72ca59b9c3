/*
 * Holds parameter automation as a fixed pool of queues, one per parameter in use, each a list of
 * points sorted by sample offset. The count of used queues alone decides which are visible:
 * clearing resets it, and a queue is emptied when it is next handed out. Callers reach a queue by
 * parameter id through addParameterData and read it back by index.
 */
#include "tools/vst3-testhost/ParameterChanges.h"

#include <algorithm>

using namespace Steinberg;

namespace Vst3TestHost
{

ParamValueQueue::ParamValueQueue(std::size_t inMaxPoints)
    : HostObject(Vst::IParamValueQueue_iid), mMaxPoints(inMaxPoints)
{
    // addPoint refuses to grow beyond this reservation, so its insert never reallocates.
    mPoints.reserve(inMaxPoints);
}

void ParamValueQueue::Reset(Vst::ParamID inId)
{
    mId = inId;
    mPoints.clear();
}

int32 PLUGIN_API ParamValueQueue::getPointCount()
{
    return static_cast<int32>(mPoints.size());
}

tresult PLUGIN_API ParamValueQueue::getPoint(int32 inIndex, int32& outSampleOffset, Vst::ParamValue& outValue)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mPoints.size())
        return kInvalidArgument;
    outSampleOffset = mPoints[inIndex].mOffset;
    outValue = mPoints[inIndex].mValue;
    return kResultOk;
}

tresult PLUGIN_API ParamValueQueue::addPoint(int32 inSampleOffset, Vst::ParamValue inValue, int32& outIndex)
{
    if (inSampleOffset < 0)
        return kInvalidArgument;
    // Finds the first point not before the offset. With points at 0 and 64, an offset of 32 stops
    // at 64 and is inserted there, at index 1; an offset of 64 replaces that point's value, even
    // when the queue is full.
    auto at = std::lower_bound(mPoints.begin(), mPoints.end(), inSampleOffset,
                               [](const Point& inPoint, int32 inOffset) { return inPoint.mOffset < inOffset; });
    if (at != mPoints.end() && at->mOffset == inSampleOffset)
    {
        at->mValue = inValue;
    }
    else
    {
        if (mPoints.size() >= mMaxPoints)
            return kOutOfMemory;
        at = mPoints.insert(at, Point{inSampleOffset, inValue});
    }
    outIndex = static_cast<int32>(at - mPoints.begin());
    return kResultOk;
}

ParameterChanges::ParameterChanges(std::size_t inMaxParameters, std::size_t inMaxPointsPerParameter)
    : HostObject(Vst::IParameterChanges_iid)
{
    // Without this, growth could relocate queues by copying them, and a copied point vector need
    // not keep its reserved capacity.
    mQueues.reserve(inMaxParameters);
    for (std::size_t i = 0; i < inMaxParameters; ++i)
        mQueues.emplace_back(inMaxPointsPerParameter);
}

bool ParameterChanges::Add(Vst::ParamID inId, int32 inSampleOffset, Vst::ParamValue inValue)
{
    int32 index = 0;
    Vst::IParamValueQueue* queue = addParameterData(inId, index);
    return queue && queue->addPoint(inSampleOffset, inValue, index) == kResultOk;
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return static_cast<int32>(mUsed);
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 inIndex)
{
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mUsed)
        return nullptr;
    return &mQueues[inIndex];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& inId, int32& outIndex)
{
    for (std::size_t i = 0; i < mUsed; ++i)
    {
        if (mQueues[i].getParameterId() == inId)
        {
            outIndex = static_cast<int32>(i);
            return &mQueues[i];
        }
    }
    if (mUsed >= mQueues.size())
        return nullptr;
    // Clear leaves old points in place, so they are dropped here, before the queue serves its new
    // parameter.
    mQueues[mUsed].Reset(inId);
    outIndex = static_cast<int32>(mUsed);
    return &mQueues[mUsed++];
}

}  // namespace Vst3TestHost
