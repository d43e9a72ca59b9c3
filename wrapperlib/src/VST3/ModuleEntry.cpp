/*
 * Keeps the state of the loaded module: a nesting count, the library handle and one shared
 * factory, all guarded by one mutex. Enter and Exit move the count, and the exit that brings it to
 * 0 clears the handle and gives up the factory. GetFactory does not look at the count.
 */
#include "wrapperlib/src/VST3/ModuleEntry.h"

#include "wrapperlib/src/Params/WrapperLog.h"

#include <exception>
#include <mutex>

namespace Corvane {
namespace WrapperLib {
namespace PluginModule {

namespace {

// The module keeps one reference on its factory; a host releases only its own. The holder's
// destructor gives the module's reference back when the library unloads without a last exit.
struct SModuleState
{
    ~SModuleState()
    {
        if (mFactory)
            mFactory->release();
    }

    std::mutex mMutex;
    int mEntryCount = 0;
    void* mHandle = nullptr;
    PluginFactory* mFactory = nullptr;
};

SModuleState& State()
{
    static SModuleState sState;
    return sState;
}

} // namespace

bool Enter(void* inSharedLibraryHandle)
{
    SModuleState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    // Only the outermost call stores its handle: after Enter(A), Enter(B) and one Exit, it is
    // still A.
    if (state.mEntryCount++ == 0)
        state.mHandle = inSharedLibraryHandle;
    return true;
}

bool Exit()
{
    SModuleState& state = State();
    PluginFactory* factory = nullptr;
    {
        std::lock_guard<std::mutex> lock(state.mMutex);
        // An exit without an entry is refused, so the count never goes below 0.
        if (state.mEntryCount == 0)
            return false;
        if (--state.mEntryCount > 0)
            return true;
        state.mHandle = nullptr;
        // Taken out under the lock but released after it, because the mutex is not recursive and
        // the factory's teardown might call back into this module.
        factory = state.mFactory;
        state.mFactory = nullptr;
    }
    if (factory)
        factory->release();
    return true;
}

void* GetHandle()
{
    SModuleState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mHandle;
}

int GetEntryCount()
{
    SModuleState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mEntryCount;
}

Steinberg::IPtr<Steinberg::FUnknown> GetHostContext()
{
    SModuleState& state = State();
    std::lock_guard<std::mutex> lock(state.mMutex);
    return state.mFactory ? state.mFactory->GetHostContext() : nullptr;
}

Steinberg::IPluginFactory* GetFactory(PluginFactory* (*inBuild)())
{
    try
    {
        SModuleState& state = State();
        std::lock_guard<std::mutex> lock(state.mMutex);
        // Runs under the lock, so simultaneous first requests build one factory; inBuild must not
        // call the functions here that lock. A null result is not remembered, and the next request
        // tries again.
        if (!state.mFactory && inBuild)
            state.mFactory = inBuild();
        if (!state.mFactory)
        {
            wlog::Log("init", kLogError, "GetPluginFactory: the factory could not be built");
            return nullptr;
        }
        // The reference from inBuild stays with the module, so a new factory leaves here with two.
        state.mFactory->addRef();
        return state.mFactory;
    }
    catch (const std::exception& e)
    {
        wlog::Log("init", kLogError, "GetPluginFactory: exception : ", e.what());
    }
    catch (...)
    {
        wlog::Log("init", kLogError, "GetPluginFactory: exception");
    }
    return nullptr;
}

} // namespace PluginModule
} // namespace WrapperLib
} // namespace Corvane
