#pragma once

// The host's side of the controller's edits (IComponentHandler), recorded in order: what a host
// writes into its automation when the user turns a control. A host that plays also hands each
// performed value to the component (inOnPerform).

#include "tools/vst3-testhost/HostObject.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace PluginTest {

class RecordingHandler final : public Vst3TestHost::HostObject<Steinberg::Vst::IComponentHandler>
{
public:
    using PerformHook = std::function<void(Steinberg::Vst::ParamID, Steinberg::Vst::ParamValue)>;
    explicit RecordingHandler(PerformHook inOnPerform = {})
        : HostObject(Steinberg::Vst::IComponentHandler_iid), mOnPerform(std::move(inOnPerform))
    {
    }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override { return Add('b', inId, 0.0); }
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID inId, Steinberg::Vst::ParamValue inValue) override
    {
        if (mOnPerform)
            mOnPerform(inId, inValue);
        return Add('p', inId, inValue);
    }
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override { return Add('e', inId, 0.0); }
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32) override { return Steinberg::kResultOk; }

    // 'b'egin, 'p'erform (with the value), 'e'nd.
    struct Edit
    {
        char mKind;
        Steinberg::Vst::ParamID mId;
        double mValue;
    };
    std::vector<Edit> Take()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::move(mEdits);
    }
    bool Has(char inKind, Steinberg::Vst::ParamID inId) const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return std::any_of(mEdits.begin(), mEdits.end(),
                           [&](const Edit& inEdit) { return inEdit.mKind == inKind && inEdit.mId == inId; });
    }

private:
    Steinberg::tresult Add(char inKind, Steinberg::Vst::ParamID inId, double inValue)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mEdits.push_back({inKind, inId, inValue});
        return Steinberg::kResultOk;
    }
    const PerformHook mOnPerform;
    mutable std::mutex mMutex;
    std::vector<Edit> mEdits;
};

} // namespace PluginTest
