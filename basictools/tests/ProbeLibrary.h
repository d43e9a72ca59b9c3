/*
 * Gives tests typed function pointers into a module opened at run time, called like member
 * functions. The constructor opens the module and fills every pointer or throws, and the
 * destructor closes it.
 */
#pragma once

// Loads one copy of the probe module (a shared object carrying its own foundation code) and
// resolves its entry points.
#include "basictools/logger/CLog.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace testsupport {

// Owns the module handle, so copying is disabled: two owners would both close it. The function
// pointers must not be called after the object is gone.
class ProbeLibrary
{
public:
    explicit ProbeLibrary(const std::string& inPath)
    {
        // RTLD_NOW makes unresolved functions fail here rather than at their first call.
        // RTLD_LOCAL keeps the module's symbols out of the lookup for libraries loaded later.
        mHandle = dlopen(inPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!mHandle)
            throw std::runtime_error(std::string("dlopen failed: ") + dlerror());
        LoggerAddress = Resolve<const void* (*)()>("ProbeLoggerAddress");
        ResourcesAddress = Resolve<const void* (*)()>("ProbeResourcesAddress");
        CategoryLevel = Resolve<int (*)(const char*)>("ProbeCategoryLevel");
        LoadConfig = Resolve<void (*)(const char*)>("ProbeLoadConfig");
        // CLog::Output crosses the module boundary, so test and module must agree on its layout.
        SetSink = Resolve<void (*)(CLog::Output*)>("ProbeSetSink");
        Log = Resolve<void (*)(const char*, int, const char*)>("ProbeLog");
        ModulePath = Resolve<const char* (*)()>("ProbeModulePath");
        ProductName = Resolve<const char* (*)()>("ProbeProductName");
        ProgramDataPath = Resolve<const char* (*)()>("ProbeProgramDataPath");
        SearchFolders = Resolve<const char* (*)()>("ProbeSearchFolders");
        SetResourcesFolder = Resolve<void (*)(const char*)>("ProbeSetResourcesFolder");
        FindFile = Resolve<const char* (*)(const char*)>("ProbeFindFile");
    }
    ~ProbeLibrary()
    {
        if (mHandle)
            dlclose(mHandle);
    }
    ProbeLibrary(const ProbeLibrary&) = delete;
    ProbeLibrary& operator=(const ProbeLibrary&) = delete;

    const void* (*LoggerAddress)() = nullptr;
    const void* (*ResourcesAddress)() = nullptr;
    int (*CategoryLevel)(const char*) = nullptr;
    void (*LoadConfig)(const char*) = nullptr;
    void (*SetSink)(CLog::Output*) = nullptr;
    void (*Log)(const char*, int, const char*) = nullptr;
    const char* (*ModulePath)() = nullptr;
    const char* (*ProductName)() = nullptr;
    const char* (*ProgramDataPath)() = nullptr;
    const char* (*SearchFolders)() = nullptr;
    void (*SetResourcesFolder)(const char*) = nullptr;
    const char* (*FindFile)(const char*) = nullptr;

private:
    // The cast is unchecked: Function must match the exported function's real signature.
    template <typename Function>
    Function Resolve(const char* inName)
    {
        void* symbol = dlsym(mHandle, inName);
        if (!symbol)
            throw std::runtime_error(std::string("missing ") + inName);
        return reinterpret_cast<Function>(symbol);
    }

    void* mHandle = nullptr;
};

} // namespace testsupport
