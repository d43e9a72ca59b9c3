#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// The module's class factory (IPluginFactory3). The SDK copy we build on has no factory helper,
// so this small one describes the classes it is given and creates them through plain functions.
// A class registered without a creation function is described, but creating it fails like a
// failed creation: kResultFalse and no object.
class PluginFactory final : public Steinberg::IPluginFactory3
{
public:
    // Returns a new object with one reference, or null when it could not be built.
    using CreateFunction = Steinberg::FUnknown* (*)(void* inContext);

    explicit PluginFactory(const Steinberg::PFactoryInfo& inInfo);

    PluginFactory(const PluginFactory&) = delete;
    PluginFactory& operator=(const PluginFactory&) = delete;

    // False when a class with that id is already registered.
    bool RegisterClass(const Steinberg::PClassInfo2& inInfo, CreateFunction inCreate, void* inContext = nullptr);
    // Installs (or removes, with null) the creation function of a registered class.
    bool SetCreateFunction(const Steinberg::TUID inClassId, CreateFunction inCreate, void* inContext = nullptr);

    // The host context given through setHostContext, or null.
    Steinberg::IPtr<Steinberg::FUnknown> GetHostContext() const;

    // IPluginFactory
    Steinberg::tresult PLUGIN_API getFactoryInfo(Steinberg::PFactoryInfo* outInfo) override;
    Steinberg::int32 PLUGIN_API countClasses() override;
    Steinberg::tresult PLUGIN_API getClassInfo(Steinberg::int32 inIndex, Steinberg::PClassInfo* outInfo) override;
    Steinberg::tresult PLUGIN_API createInstance(Steinberg::FIDString inClassId, Steinberg::FIDString inInterfaceId,
                                                 void** outObject) override;
    // IPluginFactory2
    Steinberg::tresult PLUGIN_API getClassInfo2(Steinberg::int32 inIndex, Steinberg::PClassInfo2* outInfo) override;
    // IPluginFactory3
    Steinberg::tresult PLUGIN_API getClassInfoUnicode(Steinberg::int32 inIndex,
                                                      Steinberg::PClassInfoW* outInfo) override;
    Steinberg::tresult PLUGIN_API setHostContext(Steinberg::FUnknown* inContext) override;

    // FUnknown
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID inInterfaceId, void** outObject) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

private:
    struct SClassEntry
    {
        Steinberg::PClassInfo2 mInfo;
        CreateFunction mCreate = nullptr;
        void* mContext = nullptr;
    };

    ~PluginFactory();

    // The entry of a class id, or null. Callers hold mMutex.
    SClassEntry* FindClass(const char* inClassId);
    bool GetEntry(Steinberg::int32 inIndex, SClassEntry& outEntry);

    std::atomic<Steinberg::uint32> mRefCount{1};
    Steinberg::PFactoryInfo mFactoryInfo;
    mutable std::mutex mMutex;
    std::vector<SClassEntry> mClasses;
    Steinberg::FUnknown* mHostContext = nullptr;
};

} // namespace WrapperLib
} // namespace Corvane
