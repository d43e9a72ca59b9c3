// The module's exported entry points: the Linux module entry and exit (with the bundle names some
// hosts look for), the class factory of the audio component and the edit controller, and the
// VST 2 entry that wraps both.
#include "preampprocessor/src/PreampIds.h"
#include "preampprocessor/src/controller/PreampController.h"
#include "wrapperlib/src/VST2/Vst2Wrapper.h"
#include "wrapperlib/src/VST3/BaseProcessor.h"
#include "wrapperlib/src/VST3/ModuleEntry.h"
#include "wrapperlib/src/VST3/PluginFactory.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

using namespace Steinberg;
using namespace Corvane;

namespace {

FUnknown* CreateProcessor(void* /*inContext*/)
{
    return WrapperLib::BaseProcessor::CreateInstance(Preamp::kControllerClassId);
}

WrapperLib::PluginFactory* BuildFactory()
{
    const PFactoryInfo info(Preamp::kVendor, Preamp::kVendorUrl, Preamp::kVendorEmail, PFactoryInfo::kUnicode);
    auto* factory = new WrapperLib::PluginFactory(info);
    // Processor and controller share in-process addresses, so they are not distributable.
    const PClassInfo2 processor(Preamp::kProcessorClassId.toTUID(), PClassInfo::kManyInstances,
                                kVstAudioEffectClass, Preamp::kPlugInName, 0, Preamp::kSubCategories,
                                Preamp::kVendor, Preamp::kVersion, Preamp::kSdkVersion);
    const PClassInfo2 controller(Preamp::kControllerClassId.toTUID(), PClassInfo::kManyInstances,
                                 kVstComponentControllerClass, Preamp::kPlugInName, 0, "", Preamp::kVendor,
                                 Preamp::kVersion, Preamp::kSdkVersion);
    factory->RegisterClass(processor, &CreateProcessor);
    factory->RegisterClass(controller, &Preamp::PreampController::createInstance);
    return factory;
}

} // namespace

extern "C" {

SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    return WrapperLib::PluginModule::GetFactory(&BuildFactory);
}

SMTG_EXPORT_SYMBOL bool ModuleEntry(void* inSharedLibraryHandle)
{
    return WrapperLib::PluginModule::Enter(inSharedLibraryHandle);
}

SMTG_EXPORT_SYMBOL bool ModuleExit()
{
    return WrapperLib::PluginModule::Exit();
}

// The names of the bundle entry points, for hosts that look for them.
SMTG_EXPORT_SYMBOL bool bundleEntry(void* inSharedLibraryHandle)
{
    return WrapperLib::PluginModule::Enter(inSharedLibraryHandle);
}

SMTG_EXPORT_SYMBOL bool bundleExit()
{
    return WrapperLib::PluginModule::Exit();
}

// The VST 2 entry: a new plug-in for the host, or null.
SMTG_EXPORT_SYMBOL Corvane::vst2::Effect* VSTPluginMain(Corvane::vst2::HostCallback inHost)
{
    IPtr<IPluginFactory> factory = owned(GetPluginFactory());
    WrapperLib::Vst2Wrapper::Description description;
    description.mProcessorClass = Preamp::kProcessorClassId;
    description.mControllerClass = Preamp::kControllerClassId;
    description.mUniqueId = Preamp::kVst2UniqueId;
    description.mVersion = Preamp::kVst2Version;
    description.mName = Preamp::kPlugInName;
    description.mVendor = Preamp::kVendor;
    return WrapperLib::Vst2Wrapper::Create(inHost, factory, description);
}

} // extern "C"
