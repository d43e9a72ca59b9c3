/*
 * Loads a VST3 plug-in's shared library and reads what its factory offers. Open finds the binary,
 * loads it, runs the module entry and fetches the factory; a step that fails undoes the ones
 * before it and leaves a text in outError. A PluginModule is built only after all steps succeeded,
 * so its methods use the handle, exit function and factory without testing them. The queries ask
 * the factory anew on each call and copy its fixed-size records into strings.
 */
#include "tools/vst3-testhost/PluginModule.h"

#include "pluginterfaces/base/funknown.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace Steinberg;

namespace Vst3TestHost
{

namespace
{

using EntryFunction = bool (*)(void*);
using GetFactoryFunction = IPluginFactory* (*)();

// The factory's texts are fixed-size fields that need not be terminated.
template <std::size_t N>
std::string FieldText(const char8 (&inField)[N])
{
    // strnlen stops at the first zero or at N, so a field filled to its last character gives N
    // characters and no read past its end.
    return std::string(inField, strnlen(inField, N));
}

// stat follows symbolic links, so a link to a bundle folder counts as a folder. A path that cannot
// be examined counts as none.
bool IsFolder(const std::string& inPath)
{
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& inPath)
{
    struct stat info{};
    return stat(inPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// dlerror hands out its message once and then forgets it, so this must be called once per failure,
// before another dl call.
std::string DlErrorText()
{
    const char* text = dlerror();
    return text ? text : "unknown error";
}

template <typename Function>
Function FindSymbol(void* inHandle, const char* inName)
{
    return reinterpret_cast<Function>(dlsym(inHandle, inName));
}

}  // namespace

std::string PluginModule::ResolveBinaryPath(const std::string& inPath)
{
    std::string path = inPath;
    // With a trailing slash the last path component would be empty. The size test keeps a lone "/"
    // from becoming an empty path.
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (!IsFolder(path))
        return path;

    // Without a slash, find_last_of gives npos and npos + 1 wraps to 0, so the whole path is the
    // stem. "/a/Gain.vst3/" gives stem "Gain" and ends as
    // "/a/Gain.vst3/Contents/x86_64-linux/Gain.so".
    std::string stem = path.substr(path.find_last_of('/') + 1);
    const std::string suffix = ".vst3";
    // The strict comparison leaves a folder named just ".vst3" its name instead of an empty stem.
    if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        stem.erase(stem.size() - suffix.size());
    return path + "/" + kBundleBinaryFolder + "/" + stem + ".so";
}

std::unique_ptr<PluginModule> PluginModule::Open(const std::string& inPath, std::string& outError)
{
    std::string binaryPath = ResolveBinaryPath(inPath);
    if (!IsFile(binaryPath))
    {
        outError = "no plug-in binary at " + binaryPath;
        return nullptr;
    }
    // An absolute path, so that dlopen never searches the library path for a bare name. Links are
    // kept: the plug-in finds its bundle from the path it was loaded by.
    binaryPath = std::filesystem::absolute(binaryPath).lexically_normal().string();

    dlerror();
    // RTLD_LOCAL keeps the plug-in's symbols from resolving references of libraries loaded later.
    // With RTLD_LAZY a missing function may show at its first call rather than here.
    void* handle = dlopen(binaryPath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle)
    {
        outError = "could not load " + binaryPath + ": " + DlErrorText();
        return nullptr;
    }

    // Entry and exit are looked up as a pair: the bundle names are tried when ModuleEntry is
    // absent, and a ModuleEntry is never combined with bundleExit.
    const char* entryName = "ModuleEntry";
    const char* exitName = "ModuleExit";
    auto entry = FindSymbol<EntryFunction>(handle, entryName);
    if (!entry)
    {
        entryName = "bundleEntry";
        exitName = "bundleExit";
        entry = FindSymbol<EntryFunction>(handle, entryName);
    }
    auto exit = FindSymbol<ExitFunction>(handle, exitName);
    // Both are required before the entry runs, so no module is entered that could not be left
    // again.
    if (!entry || !exit)
    {
        outError = binaryPath + " exports no module entry and exit (ModuleEntry/ModuleExit)";
        dlclose(handle);
        return nullptr;
    }
    // A module whose entry reports failure is closed without calling its exit.
    if (!entry(handle))
    {
        outError = std::string(entryName) + " of " + binaryPath + " failed";
        dlclose(handle);
        return nullptr;
    }

    auto getFactory = FindSymbol<GetFactoryFunction>(handle, "GetPluginFactory");
    // The factory comes with a reference for the caller.
    IPtr<IPluginFactory> factory = getFactory ? owned(getFactory()) : IPtr<IPluginFactory>();
    if (!factory)
    {
        outError = getFactory ? "GetPluginFactory of " + binaryPath + " returned no factory"
                              : binaryPath + " does not export GetPluginFactory";
        // From here on the entry has succeeded, so giving up takes the exit call before dlclose.
        exit();
        dlclose(handle);
        return nullptr;
    }
    return std::unique_ptr<PluginModule>(new PluginModule(binaryPath, handle, exit, std::move(factory)));
}

PluginModule::PluginModule(std::string inBinaryPath, void* inHandle, ExitFunction inExit, IPtr<IPluginFactory> inFactory)
    : mBinaryPath(std::move(inBinaryPath)), mHandle(inHandle), mExit(inExit), mFactory(std::move(inFactory))
{
}

// The order matters: releasing the factory and calling the exit both run code inside the library,
// which dlclose may unmap.
PluginModule::~PluginModule()
{
    mFactory = nullptr;
    mExit();
    dlclose(mHandle);
}

// When the factory reports failure, the result keeps its defaults: empty texts and flags 0.
FactoryInfo PluginModule::GetFactoryInfo() const
{
    FactoryInfo info;
    PFactoryInfo raw{};
    if (mFactory->getFactoryInfo(&raw) == kResultOk)
    {
        info.mVendor = FieldText(raw.vendor);
        info.mUrl = FieldText(raw.url);
        info.mEmail = FieldText(raw.email);
        info.mFlags = raw.flags;
    }
    return info;
}

std::vector<ClassInfo> PluginModule::GetClassInfos() const
{
    std::vector<ClassInfo> classes;
    FUnknownPtr<IPluginFactory2> factory2(mFactory);
    const int32 count = mFactory->countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        ClassInfo info;
        PClassInfo2 raw2{};
        PClassInfo raw{};
        // The choice is made per class: a factory that has IPluginFactory2 but fails for one index
        // is still asked through the first interface.
        if (factory2 && factory2->getClassInfo2(i, &raw2) == kResultOk)
        {
            std::memcpy(info.mCid.data(), raw2.cid, sizeof(TUID));
            info.mCardinality = raw2.cardinality;
            info.mCategory = FieldText(raw2.category);
            info.mName = FieldText(raw2.name);
            info.mClassFlags = raw2.classFlags;
            info.mSubCategories = FieldText(raw2.subCategories);
            info.mVendor = FieldText(raw2.vendor);
            info.mVersion = FieldText(raw2.version);
            info.mSdkVersion = FieldText(raw2.sdkVersion);
        }
        else if (mFactory->getClassInfo(i, &raw) == kResultOk)
        {
            std::memcpy(info.mCid.data(), raw.cid, sizeof(TUID));
            info.mCardinality = raw.cardinality;
            info.mCategory = FieldText(raw.category);
            info.mName = FieldText(raw.name);
        }
        else
        {
            // A class that neither call describes is left out, so positions in the result need not
            // match the factory's indices.
            continue;
        }
        // Room for 32 hex digits and the terminating zero.
        char8 text[33] = {};
        FUID::fromTUID(reinterpret_cast<const char*>(info.mCid.data())).toString(text);
        info.mCidText = text;
        classes.push_back(std::move(info));
    }
    return classes;
}

std::optional<ClassInfo> PluginModule::FindClass(const std::string& inCategory) const
{
    for (auto& info : GetClassInfos())
        if (info.mCategory == inCategory)
            return info;
    return std::nullopt;
}

}  // namespace Vst3TestHost
