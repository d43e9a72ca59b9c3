#pragma once

// One loaded VST3 module: the bundle's binary opened with dlopen, its Linux module entry called,
// its factory obtained. Destruction releases the factory, calls the module exit and closes the
// library, so every object created through the factory must be released before.

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vst3TestHost
{

constexpr const char* kBundleBinaryFolder = "Contents/x86_64-linux";

struct FactoryInfo
{
    std::string mVendor;
    std::string mUrl;
    std::string mEmail;
    Steinberg::int32 mFlags = 0;
};

struct ClassInfo
{
    std::array<char, 16> mCid{};
    std::string mCidText;  // 32 hex digits
    Steinberg::int32 mCardinality = 0;
    std::string mCategory;
    std::string mName;
    // From IPluginFactory2; empty when the factory offers only the first version.
    std::string mSubCategories;
    std::string mVendor;
    std::string mVersion;
    std::string mSdkVersion;
    Steinberg::uint32 mClassFlags = 0;
};

class PluginModule
{
public:
    // A bundle folder "X.vst3" resolves to "X.vst3/Contents/x86_64-linux/X.so"; anything else is
    // taken as the path of the binary itself.
    static std::string ResolveBinaryPath(const std::string& inPath);

    // Null with outError set when the binary is missing, cannot be loaded, lacks an entry point,
    // its entry fails or it has no factory; nothing stays loaded then.
    static std::unique_ptr<PluginModule> Open(const std::string& inPath, std::string& outError);

    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    Steinberg::IPluginFactory* GetFactory() const { return mFactory; }
    const std::string& GetBinaryPath() const { return mBinaryPath; }
    FactoryInfo GetFactoryInfo() const;
    std::vector<ClassInfo> GetClassInfos() const;
    // The first class of that category ("Audio Module Class", "Component Controller Class").
    std::optional<ClassInfo> FindClass(const std::string& inCategory) const;

private:
    using ExitFunction = bool (*)();

    PluginModule(std::string inBinaryPath, void* inHandle, ExitFunction inExit,
                 Steinberg::IPtr<Steinberg::IPluginFactory> inFactory);

    std::string mBinaryPath;
    void* mHandle;
    ExitFunction mExit;
    Steinberg::IPtr<Steinberg::IPluginFactory> mFactory;
};

}  // namespace Vst3TestHost
