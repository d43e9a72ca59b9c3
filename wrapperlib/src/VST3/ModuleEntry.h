#pragma once

#include "wrapperlib/src/VST3/PluginFactory.h"

namespace Corvane {
namespace WrapperLib {

// What the Linux module entry points of a plug-in module do; the exported C functions of the
// product forward to these. The entry and exit calls nest (a host may enter the module more than
// once); the factory is built on the first request and kept until the last exit or the unload.
namespace PluginModule {

// ModuleEntry / bundleEntry: keeps the library handle the host passes. Always true.
bool Enter(void* inSharedLibraryHandle);
// ModuleExit / bundleExit: false when the module was not entered.
bool Exit();

// The handle passed to the outermost Enter, or null.
void* GetHandle();
int GetEntryCount();

// GetPluginFactory: the module's factory with one reference for the caller, built by inBuild
// (a new factory holding one reference) the first time. Null when inBuild fails or throws.
Steinberg::IPluginFactory* GetFactory(PluginFactory* (*inBuild)());

// The host context the host gave the module's factory (IPluginFactory3::setHostContext), or null.
Steinberg::IPtr<Steinberg::FUnknown> GetHostContext();

} // namespace PluginModule

} // namespace WrapperLib
} // namespace Corvane
