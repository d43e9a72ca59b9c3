#pragma once

// The FUnknown part of the host's own objects, which each implement one interface. Reference
// counted objects are created with Steinberg::owned(new ...) and delete themselves; objects the
// host keeps for the length of a call (parameter changes, event lists) ignore the counting.

#include "pluginterfaces/base/funknown.h"

#include <atomic>

namespace Vst3TestHost
{

template <class Interface, bool kRefCounted = true>
class HostObject : public Interface
{
public:
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObj) override
    {
        if (Steinberg::FUnknownPrivate::iidEqual(inIid, mIid) ||
            Steinberg::FUnknownPrivate::iidEqual(inIid, Steinberg::FUnknown::iid))
        {
            addRef();
            *outObj = static_cast<Interface*>(this);
            return Steinberg::kResultOk;
        }
        *outObj = nullptr;
        return Steinberg::kNoInterface;
    }

    Steinberg::uint32 PLUGIN_API addRef() override { return kRefCounted ? ++mRefCount : 1; }

    Steinberg::uint32 PLUGIN_API release() override
    {
        if (!kRefCounted)
            return 1;
        const Steinberg::uint32 left = --mRefCount;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    // inIid: the interface's TUID (Interface_iid), which unlike Interface::iid needs no
    // definition in the SDK's sources.
    explicit HostObject(const Steinberg::TUID& inIid) : mIid(inIid) {}
    HostObject(const HostObject& inOther) : Interface(inOther), mIid(inOther.mIid) {}
    virtual ~HostObject() = default;

private:
    const char* mIid;
    std::atomic<Steinberg::uint32> mRefCount{1};
};

}  // namespace Vst3TestHost
