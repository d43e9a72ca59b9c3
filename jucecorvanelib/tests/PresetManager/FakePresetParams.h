/*
 * Stands in for the parameter wrapper and the preset manager, so that preset code can be tested
 * without a real plugin. TestPresetManager owns a FakeParamWrapper and hands it a reference to
 * itself, through which the wrapper reads whether a preset is being applied. Values travel between
 * the in-memory table and a preset's value map under slot-prefixed names. Calls are noted in plain
 * vectors, and switches make a preload refuse or an apply or load throw.
 */
#pragma once

// A parameter wrapper over an in-memory table: each parameter has a slot, a name, a single id and
// a float value; the mode selects nothing (ResetMode) or everything.
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace presettest {

class FakeParamWrapper : public Corvane::JuceCorvaneLib::IPresetParamWrapper
{
public:
    struct SParam
    {
        int mSlot = 0;
        std::string mName;
        std::uint32_t mSingleId = 0;
        float mValue = 0.0f;
    };

    using IPresetParamWrapper::IPresetParamWrapper;

    void ResetMode() override { mMode = 0; }
    void BeginStateRestore() override { mMode = 1; }
    void BeginPresetLoad() override { mMode = 2; }
    void BeginPresetSave() override { mMode = 3; }

    // Joins the slot's name prefix and the parameter's name, so equal names in two slots get
    // separate entries. An unknown id throws std::out_of_range, from at().
    std::string Key(std::uint32_t inId) const
    {
        const SParam& param = mParams.at(inId);
        return Corvane::JuceCorvaneLib::PresetUtils::GetSlotNames(param.mSlot, 1).first + param.mName;
    }
    void ApplyPresetValues(const Corvane::JuceCorvaneLib::PresetData& inPreset, std::uint32_t inId) override
    {
        // Noted before the throw, so a failed apply still shows which state it saw; mApplied gets
        // only the ids that succeeded.
        mApplyingSeen.push_back(mPresetManager.IsApplyingPreset());
        if (mThrowOnApply)
            throw std::runtime_error("apply failed");
        const auto found = inPreset.mValues.find(Key(inId));
        // A value missing from the preset becomes -1, which tells it from a stored 0.
        mParams.at(inId).mValue = found == inPreset.mValues.end() ? -1.0f : found->second;
        mApplied.push_back(inId);
    }
    void StorePresetValues(Corvane::JuceCorvaneLib::PresetData& ioPreset, std::uint32_t inId) override
    {
        ioPreset.mValues[Key(inId)] = mParams.at(inId).mValue;
    }
    std::string GetParamName(std::uint32_t inId) override { return mParams.at(inId).mName; }
    std::uint32_t GetParamSingleId(std::uint32_t inId) override { return mParams.at(inId).mSingleId; }
    std::vector<std::uint32_t> GetParamsToProcess(int inSlot) override
    {
        std::vector<std::uint32_t> ids;
        if (mMode == 0)
            return ids;
        // Slot 0 covers the parameters of slots 0, 1 and 2, while slot 2 yields only its own. The
        // ids come out ascending, as the map orders them.
        for (const auto& [id, param] : mParams)
            if (param.mSlot == inSlot || (inSlot == 0 && param.mSlot <= 2))
                ids.push_back(id);
        return ids;
    }

    int mMode = 0;
    bool mThrowOnApply = false;
    std::map<std::uint32_t, SParam> mParams;
    std::vector<std::uint32_t> mApplied;
    std::vector<bool> mApplyingSeen;
};

// The interface with a fake wrapper installed and the loading calls recorded.
class TestPresetManager : public Corvane::JuceCorvaneLib::IPresetManager
{
public:
    TestPresetManager()
    {
        mPresetParamWrapper = std::make_unique<FakeParamWrapper>(*this);
    }
    // Must not be called after RemoveWrapper, since it dereferences the pointer. The cast holds
    // because the constructor installs a FakeParamWrapper.
    FakeParamWrapper& Wrapper() { return static_cast<FakeParamWrapper&>(*mPresetParamWrapper); }
    void RemoveWrapper() { mPresetParamWrapper.reset(); }

    bool Preload(const Corvane::JuceCorvaneLib::PresetData& inPreset, int inSlot) override
    {
        mPreloads.push_back(inPreset.mId.mName + "/" + std::to_string(inSlot));
        // With no answer function set, the preload succeeds.
        return mPreloadAnswer ? mPreloadAnswer() : true;
    }
    bool Load(const Corvane::JuceCorvaneLib::PresetData& inPreset, int inSlot) override
    {
        // Recorded first, so an attempt that throws is still listed; otherwise the base class does
        // the real load.
        mLoads.push_back(inPreset.mId.mName + "/" + std::to_string(inSlot));
        if (mThrowOnLoad)
            throw std::runtime_error("load failed");
        return IPresetManager::Load(inPreset, inSlot);
    }
    void SetPresetLoading(bool inLoading, int inSlot) override
    {
        // Start and end differ by sign: "+2" then "-2" is one loading phase of slot 2. The base
        // class is not called.
        mLoadingCalls.push_back((inLoading ? "+" : "-") + std::to_string(inSlot));
    }

    std::function<bool()> mPreloadAnswer;
    bool mThrowOnLoad = false;
    std::vector<std::string> mPreloads;
    std::vector<std::string> mLoads;
    std::vector<std::string> mLoadingCalls;
};

// Records every notification as "name:kind ...", in delivery order.
struct SRecordingListener : Corvane::JuceCorvaneLib::IPresetManager::IListener
{
    void OnPresetManagerChanged() override { mEvents.push_back(mName + ":manager"); }
    void OnCurrentPresetChanged() override { mEvents.push_back(mName + ":current"); }
    void OnSlotPresetChanged(const Corvane::JuceCorvaneLib::PresetDataId& inId, int inSlot, int inIndex) override
    {
        mEvents.push_back(mName + ":slot " + inId.mName + " " + std::to_string(inSlot) + " " +
                          std::to_string(inIndex));
    }
    std::string mName;
    // A reference to the caller's list, which must outlive the listener. Listeners sharing one
    // list show their relative order, told apart by mName.
    std::vector<std::string>& mEvents;
    SRecordingListener(std::string inName, std::vector<std::string>& ioEvents) : mName(std::move(inName)), mEvents(ioEvents)
    {
    }
};

} // namespace presettest
