/*
 * Gives a test two views of what the preset manager asked for: mCalls keeps the order of its
 * requests, and the parameters borrowed from TestParamController hold the resulting values. A test
 * first sets up mReader, mPreferences or mThrowOnSplitReset, then runs the manager and drains the
 * lines with TakeCalls. Preference and reader requests leave no line, so tests look at
 * mPreferences and mReader for those. The bank reader serves prepared patches and shares the bytes
 * it was given through a pointer that can outlive it.
 */
#pragma once

// A stand-in for the edit controller as the preset manager reaches it: every call is recorded as
// a line of text, and posted parameter writes are carried out at once on the test's parameters,
// as on the message thread.
#include "wrapperlib/src/GUI/IPresetManagerController.h"
#include "wrapperlib/tests/TestParamController.h"

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib::Testing {

// A SysEx bank of named patches, each with its values.
class FakeSysexBankReader : public ISysexBankReader
{
public:
    struct SPatch
    {
        std::string mName;
        std::vector<std::pair<std::string, float>> mFloats;
        std::vector<std::pair<std::string, std::string>> mTexts;
    };

    bool Load(const std::vector<std::uint8_t>& inData) override
    {
        *mLoaded = inData;
        // The bytes are kept even when the load is refused, so a test can check what a rejected
        // bank was given.
        return mLoads;
    }
    std::size_t GetPatchCount() const override { return mPatches.size(); }
    // An index at or past GetPatchCount() throws std::out_of_range, here and in the two value
    // getters.
    std::string GetPatchName(std::size_t inPatch) const override { return mPatches.at(inPatch).mName; }
    std::vector<std::pair<std::string, float>> GetFloatValues(std::size_t inPatch) const override
    {
        return mPatches.at(inPatch).mFloats;
    }
    std::vector<std::pair<std::string, std::string>> GetStringValues(std::size_t inPatch) const override
    {
        return mPatches.at(inPatch).mTexts;
    }

    std::vector<SPatch> mPatches;
    bool mLoads = true;
    // Shared, so that the bytes can be checked after the manager has freed the reader.
    std::shared_ptr<std::vector<std::uint8_t>> mLoaded = std::make_shared<std::vector<std::uint8_t>>();
};

class FakePresetController : public IPresetManagerController
{
public:
    explicit FakePresetController(TestParamController& inParams) : mParams(inParams) {}

    void PostToGuiThread(ControllerMessageKind inKind, std::uint32_t inReason, std::uint32_t inParamId,
                         const ParamValue& inValue) override
    {
        // Writing 2 to EngineLoading in slot 0 for reason 2 gives "post 1 r2 EngineLoading@0 2":
        // kind, reason, name, slot, value.
        mCalls.push_back("post " + std::to_string(inKind) + " r" + std::to_string(inReason) + " " +
                         mParams.NameOf(inParamId) + "@" + std::to_string(SlotOf(inParamId)) + " " +
                         TestParamController::Text(inValue.GetFloat()));
        if (inKind != kSetParamFromX)
            return;
        // An id without a parameter leaves just the recorded line.
        if (BaseParameter* param = mParams.Find(inParamId))
            param->SetValue(inValue, inReason);
    }
    void SetSlotChoice(std::uint32_t inSlot, std::uint32_t inInstrumentId) override
    {
        mCalls.push_back("choice " + std::to_string(inSlot) + " " + std::to_string(inInstrumentId));
    }
    void RefreshSlotGUI(std::uint32_t inSlot) override { mCalls.push_back("refresh " + std::to_string(inSlot)); }
    void ResetSplitPointLearning(std::uint32_t inSlot) override
    {
        // Recorded before the throw, so the call shows up even in a load that fails here.
        mCalls.push_back("split-reset " + std::to_string(inSlot));
        if (mThrowOnSplitReset)
            throw std::runtime_error("split reset failed");
    }
    bool GetPreferenceValue(const std::string& inName, float& outValue) override
    {
        // For an unknown name outValue stays as the caller set it.
        const auto found = mPreferences.find(inName);
        if (found == mPreferences.end())
            return false;
        outValue = found->second;
        return true;
    }
    void SetPreferenceValue(const std::string& inName, float inValue) override { mPreferences[inName] = inValue; }
    void ShowOnHardwareDisplay(const std::string& inText) override { mCalls.push_back("display " + inText); }
    // Hands over ownership: a second call returns null until the test sets another reader.
    std::unique_ptr<ISysexBankReader> CreateSysexBankReader() override { return std::move(mReader); }
    void GetAdditionalFilesToExport(JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToExport>&) override
    {
        mCalls.push_back("export-files");
    }
    void ImportAdditionalFiles(JuceCorvaneLib::PresetData&, std::vector<JuceCorvaneLib::FileToImport>&) override
    {
        mCalls.push_back("import-files");
    }
    void RestartComponent(std::int32_t inFlags) override { mCalls.push_back("restart " + std::to_string(inFlags)); }

    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // The swap empties the list, so a test sees just the lines added since its last call.
        calls.swap(mCalls);
        return calls;
    }

    static std::uint32_t SlotOf(std::uint32_t inParamId)
    {
        // Integer division: an index of 2 * kParamIdsPerSlot + 1 belongs to slot 2.
        return InternalParamIds::GetParamIndex(inParamId) / kParamIdsPerSlot;
    }

    // Held by reference, so the parameters must outlive this controller.
    TestParamController& mParams;
    std::vector<std::string> mCalls;
    std::map<std::string, float> mPreferences;
    std::unique_ptr<ISysexBankReader> mReader;
    bool mThrowOnSplitReset = false;
};

} // namespace Corvane::WrapperLib::Testing
