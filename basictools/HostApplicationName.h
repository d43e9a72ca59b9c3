#pragma once

// Only for the VST3 glue: it needs the VST3 SDK's include folder.
#include "basictools/Utf.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/ivsthostapplication.h"

#include <string>

// The VST3 host application's name in UTF-8, or "" (null context, no IHostApplication, failure).
inline std::string GetHostApplicationName(Steinberg::FUnknown* inContext)
{
    if (!inContext)
        return std::string();
    void* object = nullptr;
    if (inContext->queryInterface(Steinberg::Vst::IHostApplication_iid, &object) != Steinberg::kResultOk || !object)
        return std::string();
    auto* host = static_cast<Steinberg::Vst::IHostApplication*>(object);
    std::string name;
    Steinberg::Vst::String128 text = {};
    if (host->getName(text) == Steinberg::kResultOk)
    {
        text[127] = 0;
        name = Corvane::Utf16ToUtf8(reinterpret_cast<const char16_t*>(text));
    }
    host->release();
    return name;
}
