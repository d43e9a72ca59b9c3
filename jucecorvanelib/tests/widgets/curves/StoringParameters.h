/*
 * Stands in for the parameter side of a widget by handing out controllers whose reads and writes
 * go straight to one map entry per parameter id. A test fills the entries through Add or AddData
 * and the widget then asks for its controllers by id. Controllers of one id share one entry, so a
 * write through one is what the next read through another returns, and no listener is told of it.
 * The entries belong to the generator, which must therefore outlive each controller it created.
 */
#pragma once

// Parameters that keep only their last value and bytes, recording nothing: a write of the same
// size reuses the stored bytes, so a test can count the allocations of the widget alone.
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace widgettest {

class StoringParameters : public Corvane::JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator
{
public:
    // Value and bytes are kept side by side; mIsData decides only what IsData() answers, so
    // SetData on a value entry stores the bytes without turning it into a data entry.
    struct SStored
    {
        float mValue = 0.0f;
        std::vector<std::uint8_t> mData;
        bool mIsData = false;
    };

    // Adding an id again overwrites its entry in place, so controllers already bound to it see the
    // new content. The returned reference stays valid when other ids are added, because std::map
    // never moves its elements.
    SStored& Add(std::uint32_t inId, float inValue) { return mStored[inId] = SStored{inValue, {}, false}; }
    SStored& AddData(std::uint32_t inId, std::vector<std::uint8_t> inData)
    {
        return mStored[inId] = SStored{0.0f, std::move(inData), true};
    }

    Corvane::JuceCorvaneLib::IParameterController*
    CreateParameterController(std::uint32_t inParamId, Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent*,
                              Corvane::JuceCorvaneLib::DeclarativeUI::IViewControlled*) override
    {
        // An id that was never added gets a fresh entry here: value 0, no bytes, not data. The
        // generator keeps no pointer to the controller, so deleting it falls to the receiver.
        return new Controller(mStored[inParamId], inParamId);
    }
    void RebindParameterController(Corvane::JuceCorvaneLib::IParameterController*, std::uint32_t) override {}

private:
    class Controller : public Corvane::JuceCorvaneLib::IParameterController
    {
    public:
        Controller(SStored& inStored, std::uint32_t inId) : mStored(inStored), mId(inId) {}

        float GetValue() override { return mStored.mValue; }
        std::pair<const void*, std::uint32_t> GetData() override
        {
            // Points into the stored vector: a later SetData of another size may reallocate it and
            // leave this pointer dangling.
            return {mStored.mData.data(), static_cast<std::uint32_t>(mStored.mData.size())};
        }
        std::string GetDataAsString() override { return {}; }
        bool IsDefined() override { return true; }
        bool IsDiscrete() override { return false; }
        int GetNbDiscreteValues() override { return 0; }
        int GetDiscreteIndex() override { return 0; }
        bool IsResetable() override { return true; }
        float GetDefaultValue() override { return 0.0f; }
        std::uint8_t GetOptionFlag() override { return 0; }
        std::uint32_t GetProcessorParamId() override { return 0xFFFFFFFFu; }
        std::uint32_t GetParamId() override { return mId; }
        const std::string& GetName() override { return mName; }
        std::string GetCurrentName() override { return mName; }
        std::string GetValueText() override { return {}; }
        // Returns a reference, so it needs a string that outlives the call; the empty mName
        // serves.
        const std::string& GetUnitText() override { return mName; }
        std::vector<std::string> GetItemNames() override { return {}; }
        std::string GetAuxiliaryName() override { return {}; }
        const Corvane::MappingTools::Mapping& GetMapping() override { return mMapping; }
        bool IsMidiAssignable() override { return false; }
        bool IsMappable() override { return false; }
        bool IsAutomatable() override { return true; }
        bool GetOptionBit() override { return false; }
        bool SetsPresetModified() override { return true; }
        bool IsData() override { return mStored.mIsData; }
        bool BeginEdit() override { return true; }
        bool EndEdit() override { return true; }
        bool SelectForAssignment(bool) override { return false; }
        void SetData(const std::pair<const void*, std::uint64_t>& inData, bool) override
        {
            if (inData.second == mStored.mData.size())
                std::memcpy(mStored.mData.data(), inData.first, inData.second);
            else
            {
                const auto* bytes = static_cast<const std::uint8_t*>(inData.first);
                mStored.mData.assign(bytes, bytes + inData.second);
            }
        }
        void SetValue(bool, float inValue) override { mStored.mValue = inValue; }

    private:
        SStored& mStored;
        std::uint32_t mId;
        std::string mName;
        Corvane::MappingTools::Mapping mMapping;
    };

    std::map<std::uint32_t, SStored> mStored;
};

} // namespace widgettest
