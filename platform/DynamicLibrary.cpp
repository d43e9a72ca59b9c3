#include "platform/DynamicLibrary.h"

#include "platform/PlatformPaths.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace Corvane {
namespace WrapperLib {

namespace {

// The VST3 module entry of a Linux bundle binary, called with the library handle.
constexpr const char* kBundleEntrySymbol = "ModuleEntry";
using BundleEntryFunction = bool (*)(void*);

// Held around dlopen and dlclose. The loader runs a library's initialisers and finalisers under
// a lock of its own that thread checkers cannot see; ours makes that ordering visible when
// several threads of this module load and unload the same library.
std::mutex& LoaderMutex()
{
    static std::mutex sMutex;
    return sMutex;
}

std::string LoaderErrorText()
{
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}

} // namespace

DynamicLibrary::~DynamicLibrary()
{
    Close();
}

bool DynamicLibrary::Load(const char* inPath, bool inIsBundle)
{
    Close();
    mIsBundle = inIsBundle;
    if (!inPath)
    {
        mLastError = "no library path";
        return false;
    }
    const std::string path = inIsBundle ? Platform::BundleBinaryPath(inPath) : std::string(inPath);
    // Symbols stay local so two modules carrying the same foundation code never bind to each other.
    std::lock_guard<std::mutex> lock(LoaderMutex());
    mHandle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!mHandle)
    {
        mLastError = LoaderErrorText();
        return false;
    }
    return true;
}

void* DynamicLibrary::FindSymbol(const char* inSymbol, bool inCallBundleEntry)
{
    if (!mHandle || !inSymbol)
        return nullptr;

    if (mIsBundle)
    {
        if (inCallBundleEntry)
        {
            auto entry = reinterpret_cast<BundleEntryFunction>(dlsym(mHandle, kBundleEntrySymbol));
            if (!entry)
            {
                std::printf("Bundle Entry not found");
            }
            else if (!entry(mHandle))
            {
                std::printf("FAILED what happened here ??? ");
                Close();
                return nullptr;
            }
        }
        void* address = dlsym(mHandle, inSymbol);
        if (!address)
            std::printf("Function not found %s\n", inSymbol);
        return address;
    }

    dlerror();
    void* address = dlsym(mHandle, inSymbol);
    if (!address)
        mLastError = LoaderErrorText();
    return address;
}

void DynamicLibrary::Close()
{
    if (mHandle)
    {
        std::lock_guard<std::mutex> lock(LoaderMutex());
        dlclose(mHandle);
    }
    mHandle = nullptr;
}

} // namespace WrapperLib
} // namespace Corvane
