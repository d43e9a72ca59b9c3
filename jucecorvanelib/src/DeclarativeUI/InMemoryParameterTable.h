#pragma once

#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Parameters held in memory, handing out controllers as the edit controller does: for GUIs
// built without a plug-in (tools, tests, the basic builder). Every write, data write and edit
// gesture is recorded per id. A controller's own notified write calls its element's change hook;
// the other elements bound to the same parameter are told of every write, as of a host change.
class InMemoryParameterTable : public IParameterControllerGenerator
{
public:
    struct SParameter
    {
        std::uint32_t mId = 0;
        std::string mName;
        std::string mCurrentName; // empty: the name
        float mValue = 0.0f;
        float mDefaultValue = 0.0f;
        std::vector<std::string> mItems; // discrete when not empty
        bool mIsData = false;
        std::vector<std::uint8_t> mData;
        std::string mUnit;
        std::string mAuxiliaryName;
        std::uint8_t mOptionFlag = 0;
        bool mOptionBit = false;
        bool mResetable = true;
        bool mMidiAssignable = false;
        bool mMappable = false;
        bool mAutomatable = true;
        bool mSetsPresetModified = true;
        std::uint32_t mProcessorParamId = 0xFFFFFFFFu;
        MappingTools::Mapping mMapping;
    };

    struct SWrite
    {
        std::uint32_t mId;
        float mValue;
        bool mNotify;
    };
    struct SDataWrite
    {
        std::uint32_t mId;
        std::vector<std::uint8_t> mBytes;
        bool mNotify;
    };
    struct SEdit
    {
        std::uint32_t mId;
        bool mBegin; // false: end
    };

    InMemoryParameterTable();
    ~InMemoryParameterTable() override;
    InMemoryParameterTable(const InMemoryParameterTable&) = delete;
    InMemoryParameterTable& operator=(const InMemoryParameterTable&) = delete;

    // Adds or replaces the parameter of that id.
    void AddParameter(const SParameter& inParameter);
    // Null for an id the table does not hold.
    SParameter* FindParameter(std::uint32_t inId);

    IParameterController* CreateParameterController(std::uint32_t inParamId, SmartComponent* inOwner,
                                                    IViewControlled* inListener) override;
    void RebindParameterController(IParameterController* inController, std::uint32_t inParamId) override;

    // A change from outside (host, preset): every element bound to the parameter is told.
    void SetValueFromOutside(std::uint32_t inId, float inValue);

    const std::vector<SWrite>& GetWrites() const;
    const std::vector<SDataWrite>& GetDataWrites() const;
    const std::vector<SEdit>& GetEdits() const;
    // The writes of one id, in order.
    std::vector<SWrite> GetWritesOf(std::uint32_t inId) const;
    void ClearRecords();
    // Controllers alive now.
    std::size_t GetControllerCount() const;

    struct SState;

private:
    std::shared_ptr<SState> mState;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
