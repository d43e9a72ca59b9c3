/*
 * Loads a VST 2 module, holds one open effect at a time and answers the calls the plug-in makes
 * back. Load comes first, then Open, whose effect stays current until Close or the destructor.
 * Calls to the plug-in go through Dispatch; calls from it arrive at the static Callback, which
 * finds the Host and passes them to Answer. Answer keeps what tests look at in a record guarded by
 * mMutex.
 */
#include "tools/vst2-minihost/Vst2MiniHost.h"

#include <cstring>
#include <dlfcn.h>

namespace Vst2MiniHost {

namespace {

// The host whose entry call is under way: the plug-in may call back before it has an effect
// record the host knows.
thread_local Host* sOpening = nullptr;

constexpr std::intptr_t kHostVersion = 2400;

} // namespace

Host::Host(std::string inProductName) : mProductName(std::move(inProductName)) {}

Host::~Host()
{
    // The effect's code lives in the library, so kClose has to run before dlclose unmaps it.
    Close();
    if (mLibrary)
        dlclose(mLibrary);
}

bool Host::Load(const std::string& inModulePath, std::string& outError)
{
    mLibrary = dlopen(inModulePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!mLibrary)
    {
        // dlerror may return null, which a std::string cannot be assigned from.
        const char* error = dlerror();
        outError = error ? error : "dlopen failed";
        return false;
    }
    mEntry = reinterpret_cast<vst2::EntryProc>(dlsym(mLibrary, vst2::kEntryName));
    if (!mEntry)
    {
        outError = std::string("no ") + vst2::kEntryName;
        return false;
    }
    return true;
}

vst2::Effect* Host::Open()
{
    // Without a loaded entry point this returns null; with an effect already open it returns that
    // one and makes no second instance.
    if (!mEntry || mEffect)
        return mEffect;
    sOpening = this;
    vst2::Effect* effect = mEntry(&Host::Callback);
    sOpening = nullptr;
    if (!effect || effect->mMagic != vst2::kEffectMagic)
        return nullptr;
    // sOpening is already cleared, so mUser must be set before kOpen: calls the plug-in makes
    // while opening find this host through it.
    effect->mUser = this;
    mEffect = effect;
    Dispatch(vst2::kOpen);
    return mEffect;
}

void Host::Close()
{
    if (!mEffect)
        return;
    mEffect->mDispatcher(mEffect, vst2::kClose, 0, 0, nullptr, 0.0f);
    // Clearing the pointer makes a second Close do nothing and lets Dispatch answer 0.
    mEffect = nullptr;
}

std::intptr_t Host::Dispatch(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                             float inOpt)
{
    return mEffect ? mEffect->mDispatcher(mEffect, inOpcode, inIndex, inValue, inPtr, inOpt) : 0;
}

void Host::SetCanDo(const std::string& inText, std::intptr_t inAnswer)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCanDo.emplace_back(inText, inAnswer);
}

HostRecord Host::GetRecord() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mRecord;
}

void Host::ClearRecord()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mRecord = HostRecord();
}

std::intptr_t Host::Callback(vst2::Effect* inEffect, std::int32_t inOpcode, std::int32_t inIndex,
                             std::intptr_t inValue, void* inPtr, float inOpt)
{
    Host* host = inEffect && inEffect->mUser ? static_cast<Host*>(inEffect->mUser) : sOpening;
    if (!host)
        return inOpcode == vst2::kHostVersion ? kHostVersion : 0;
    return host->Answer(inOpcode, inIndex, inValue, inPtr, inOpt);
}

std::intptr_t Host::Answer(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                           float inOpt)
{
    // The lock is held for the whole answer and is not recursive, so no case may call GetRecord,
    // ClearRecord or SetCanDo.
    std::lock_guard<std::mutex> lock(mMutex);
    switch (inOpcode)
    {
    case vst2::kHostVersion:
        return kHostVersion;
    case vst2::kHostGetProductString:
        if (!inPtr)
            return 0;
        // strncpy fills the unused part with zeros, so the plug-in's buffer must hold
        // kStringCapacity - 1 bytes even for a short name.
        std::strncpy(static_cast<char*>(inPtr), mProductName.c_str(), vst2::kStringCapacity - 1);
        return 1;
    case vst2::kHostAutomate:
        mRecord.mAutomations.emplace_back(inIndex, inOpt);
        return 0;
    case vst2::kHostUpdateDisplay:
        ++mRecord.mUpdateDisplays;
        return 1;
    case vst2::kHostIoChanged:
        ++mRecord.mIoChanges;
        return 1;
    case vst2::kHostVendorSpecific:
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inPtr);
        VendorCall call{inIndex, {}};
        // The bytes are copied so that they outlive the plug-in's buffer; a null pointer or a size
        // of 0 or less is recorded as an empty call.
        if (bytes && inValue > 0)
            call.mBytes.assign(bytes, bytes + inValue);
        mRecord.mVendorCalls.push_back(std::move(call));
        return 0;
    }
    case vst2::kHostCanDo:
    {
        const std::string text = inPtr ? static_cast<const char*>(inPtr) : "";
        mRecord.mCanDoQuestions.push_back(text);
        // The first entry with the text wins, so a later SetCanDo for the same text does not
        // change the answer.
        for (const auto& answer : mCanDo)
            if (answer.first == text)
                return answer.second;
        return 0;
    }
    default:
        return 0;
    }
}

} // namespace Vst2MiniHost
