#pragma once

// The host context handed to initialize(): the SDK's HostApplication (messages, attribute lists,
// interface support) that also answers Linux::IRunLoop when the host offers a run loop, as a
// real Linux host does; without it the plug-in has to fall back on a message thread of its own.

#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "tools/vst3-testhost/RunLoop.h"

#include <string>

namespace Vst3TestHost
{

class TestHostContext final : public Steinberg::Vst::HostApplication
{
public:
    // inRunLoop may be null: the context then does not offer one.
    TestHostContext(std::string inName, Steinberg::IPtr<RunLoop> inRunLoop);

    Steinberg::tresult PLUGIN_API getName(Steinberg::Vst::String128 outName) override;
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inIid, void** outObj) override;

private:
    std::string mName;
    Steinberg::IPtr<RunLoop> mRunLoop;
};

}  // namespace Vst3TestHost
