#include "wrapperlib/src/VST2/Vst2ProcessLists.h"

namespace Corvane {
namespace WrapperLib {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

template <typename Interface>
tresult QueryOnly(Interface* inSelf, const TUID inIid, void** outObject)
{
    if (FUnknownPrivate::iidEqual(inIid, Interface::iid) || FUnknownPrivate::iidEqual(inIid, FUnknown::iid))
    {
        *outObject = inSelf;
        return kResultOk;
    }
    *outObject = nullptr;
    return kNoInterface;
}

} // namespace

IParamValueQueue* PLUGIN_API Vst2ParameterChanges::getParameterData(int32 inIndex)
{
    return inIndex >= 0 && inIndex < mCount ? &mQueues[static_cast<std::size_t>(inIndex)] : nullptr;
}

IParamValueQueue* PLUGIN_API Vst2ParameterChanges::addParameterData(const ParamID& inId, int32& outIndex)
{
    for (int32 i = 0; i < mCount; ++i)
    {
        if (mQueues[static_cast<std::size_t>(i)].getParameterId() == inId)
        {
            outIndex = i;
            return &mQueues[static_cast<std::size_t>(i)];
        }
    }
    if (mCount >= kMaxQueues)
        return nullptr;
    outIndex = mCount;
    Queue& queue = mQueues[static_cast<std::size_t>(mCount++)];
    queue.Reset(inId);
    return &queue;
}

tresult PLUGIN_API Vst2ParameterChanges::queryInterface(const TUID inIid, void** outObject)
{
    return QueryOnly<IParameterChanges>(this, inIid, outObject);
}

tresult PLUGIN_API Vst2ParameterChanges::Queue::getPoint(int32 inIndex, int32& outOffset, ParamValue& outValue)
{
    if (inIndex < 0 || inIndex >= mCount)
        return kResultFalse;
    outOffset = mPoints[static_cast<std::size_t>(inIndex)].first;
    outValue = mPoints[static_cast<std::size_t>(inIndex)].second;
    return kResultOk;
}

tresult PLUGIN_API Vst2ParameterChanges::Queue::addPoint(int32 inOffset, ParamValue inValue, int32& outIndex)
{
    // A later point at the same offset replaces the earlier one.
    if (mCount > 0 && mPoints[static_cast<std::size_t>(mCount - 1)].first == inOffset)
    {
        mPoints[static_cast<std::size_t>(mCount - 1)].second = inValue;
        outIndex = mCount - 1;
        return kResultOk;
    }
    if (mCount >= kMaxPoints)
        return kResultFalse;
    outIndex = mCount;
    mPoints[static_cast<std::size_t>(mCount++)] = {inOffset, inValue};
    return kResultOk;
}

tresult PLUGIN_API Vst2ParameterChanges::Queue::queryInterface(const TUID inIid, void** outObject)
{
    return QueryOnly<IParamValueQueue>(this, inIid, outObject);
}

tresult PLUGIN_API Vst2EventList::getEvent(int32 inIndex, Event& outEvent)
{
    if (inIndex < 0 || inIndex >= mCount)
        return kResultFalse;
    outEvent = mEvents[static_cast<std::size_t>(inIndex)];
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::addEvent(Event& inEvent)
{
    if (mCount >= kMaxEvents)
        return kResultFalse;
    mEvents[static_cast<std::size_t>(mCount++)] = inEvent;
    return kResultOk;
}

tresult PLUGIN_API Vst2EventList::queryInterface(const TUID inIid, void** outObject)
{
    return QueryOnly<IEventList>(this, inIid, outObject);
}

} // namespace WrapperLib
} // namespace Corvane
