#pragma once

// A small VST 2 host for tests: loads a module's entry point, answers the plug-in's calls to the
// host (recording the ones tests look at) and passes the host's calls through the effect record.
// Built on the module's own interface header.

#include "wrapperlib/src/VST2/vst2_abi.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Vst2MiniHost {

namespace vst2 = Corvane::vst2;

struct VendorCall
{
    std::int32_t mIndex;
    std::vector<std::uint8_t> mBytes;
};

struct HostRecord
{
    std::vector<std::pair<std::int32_t, float>> mAutomations;
    std::vector<VendorCall> mVendorCalls;
    std::vector<std::string> mCanDoQuestions;
    int mUpdateDisplays = 0;
    int mIoChanges = 0;
};

class Host
{
public:
    explicit Host(std::string inProductName = "Vst2 Mini Host");
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // dlopen and the entry point; false with the reason in outError.
    bool Load(const std::string& inModulePath, std::string& outError);
    // A new instance through the loaded entry point; null when it gives none.
    vst2::Effect* Open();
    // kClose; the instance is gone afterwards.
    void Close();
    vst2::Effect* GetEffect() const { return mEffect; }

    std::intptr_t Dispatch(std::int32_t inOpcode, std::int32_t inIndex = 0, std::intptr_t inValue = 0,
                           void* inPtr = nullptr, float inOpt = 0.0f);
    // What the host answers to the plug-in's can-do question of that text (0 for others).
    void SetCanDo(const std::string& inText, std::intptr_t inAnswer);

    // A copy of what the plug-in called so far.
    HostRecord GetRecord() const;
    void ClearRecord();

private:
    static std::intptr_t Callback(vst2::Effect* inEffect, std::int32_t inOpcode, std::int32_t inIndex,
                                  std::intptr_t inValue, void* inPtr, float inOpt);
    std::intptr_t Answer(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                         float inOpt);

    std::string mProductName;
    void* mLibrary = nullptr;
    vst2::EntryProc mEntry = nullptr;
    vst2::Effect* mEffect = nullptr;
    mutable std::mutex mMutex;
    HostRecord mRecord;
    std::vector<std::pair<std::string, std::intptr_t>> mCanDo;
};

} // namespace Vst2MiniHost
