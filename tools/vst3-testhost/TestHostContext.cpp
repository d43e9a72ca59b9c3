/*
 * Gives the plug-in the host's name and, when a run loop was supplied, that loop's interface;
 * other interface requests go to HostApplication.
 */
#include "tools/vst3-testhost/TestHostContext.h"

#include "pluginterfaces/base/ustring.h"

using namespace Steinberg;

namespace Vst3TestHost
{

TestHostContext::TestHostContext(std::string inName, IPtr<RunLoop> inRunLoop)
    : mName(std::move(inName)), mRunLoop(std::move(inRunLoop))
{
}

tresult PLUGIN_API TestHostContext::getName(Vst::String128 outName)
{
    UString(outName, 128).fromAscii(mName.c_str());
    return kResultTrue;
}

tresult PLUGIN_API TestHostContext::queryInterface(const TUID inIid, void** outObj)
{
    // With a null run loop the request falls through to the base class like any other id.
    if (mRunLoop && FUnknownPrivate::iidEqual(inIid, Linux::IRunLoop_iid))
        return mRunLoop->queryInterface(inIid, outObj);
    return HostApplication::queryInterface(inIid, outObj);
}

}  // namespace Vst3TestHost
