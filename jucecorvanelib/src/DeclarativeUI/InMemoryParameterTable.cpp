/*
 * Keeps parameters in memory and hands out controllers that read and write them, recording each
 * write and edit gesture for later inspection. The table and its controllers share one state
 * object, in which each controller registers itself on construction and leaves on destruction. A
 * write through a controller is recorded, stored if the id is known, and then announced to the
 * other listeners on that id. The writer's own listener hears of it only when the notify flag is
 * set. A change from outside skips the record and reaches every listener bound to the id.
 */
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {
// Declared ahead because SState holds pointers to it, while its own body needs the complete
// SState.
class TableController;
}

// Shared with the controllers, so that either the table or a controller may go first.
struct InMemoryParameterTable::SState
{
    std::map<std::uint32_t, SParameter> mParameters;
    // Not owning: the pointers are added and removed by the controllers' constructor and
    // destructor.
    std::set<TableController*> mControllers;
    std::vector<SWrite> mWrites;
    std::vector<SDataWrite> mDataWrites;
    std::vector<SEdit> mEdits;
    SParameter mUndefined; // what a controller of an unknown id reads

    // Looks up without inserting, so reading an unknown id does not create a parameter.
    SParameter& Get(std::uint32_t inId)
    {
        const auto found = mParameters.find(inId);
        return found == mParameters.end() ? mUndefined : found->second;
    }

    // Tells the listening controllers bound to inId but inExcept of a change. Those are collected
    // first and each looked up again before it is told: a hook may delete elements.
    void Notify(std::uint32_t inId, const TableController* inExcept);
};

namespace {

using SState = InMemoryParameterTable::SState;
using SParameter = InMemoryParameterTable::SParameter;

class TableController final : public IParameterController
{
public:
    TableController(std::shared_ptr<SState> inState, std::uint32_t inId, IViewControlled* inListener)
        : mState(std::move(inState)), mId(inId), mListener(inListener)
    {
        mState->mControllers.insert(this);
    }
    ~TableController() override { mState->mControllers.erase(this); }

    std::uint32_t GetBoundId() const { return mId; }
    // Changes only the id. Later reads and writes go to the new parameter, and no listener is
    // told.
    void Rebind(std::uint32_t inId) { mId = inId; }
    IViewControlled* GetListener() const { return mListener; }

    float GetValue() override { return Parameter().mValue; }
    // The pointer leads into the table's own buffer, so it holds only until that parameter's data
    // is next replaced. Empty data gives null and 0.
    std::pair<const void*, std::uint32_t> GetData() override
    {
        const auto& data = Parameter().mData;
        return {data.empty() ? nullptr : data.data(), static_cast<std::uint32_t>(data.size())};
    }
    std::string GetDataAsString() override
    {
        const auto& data = Parameter().mData;
        const std::string text(data.begin(), data.end());
        // Cuts at the first zero byte: the bytes a, b, 0, c give "ab". Without a zero byte, find
        // returns npos and the whole text is kept.
        return text.substr(0, text.find('\0'));
    }
    // A parameter counts as defined when it has a name.
    bool IsDefined() override { return !Parameter().mName.empty(); }
    bool IsDiscrete() override { return !Parameter().mItems.empty(); }
    int GetNbDiscreteValues() override { return static_cast<int>(Parameter().mItems.size()); }
    int GetDiscreteIndex() override
    {
        const int count = GetNbDiscreteValues();
        if (count < 1)
            return 0;
        // Splits the range 0 to 1 into equal steps. With 4 items, 0.5 gives index 2, while 1.0
        // gives 4 and is clamped to 3 on the next line.
        const int index = static_cast<int>(std::trunc(GetValue() * static_cast<float>(count)));
        return std::max(0, std::min(count - 1, index));
    }
    bool IsResetable() override { return Parameter().mResetable; }
    float GetDefaultValue() override { return Parameter().mDefaultValue; }
    std::uint8_t GetOptionFlag() override { return Parameter().mOptionFlag; }
    std::uint32_t GetProcessorParamId() override { return Parameter().mProcessorParamId; }
    std::uint32_t GetParamId() override { return mId; }
    const std::string& GetName() override { return Parameter().mName; }
    std::string GetCurrentName() override
    {
        const SParameter& parameter = Parameter();
        return parameter.mCurrentName.empty() ? parameter.mName : parameter.mCurrentName;
    }
    // Discrete parameters answer with the item's name. Others need the listener, whose
    // GetParamValueAsString formats the number before the unit is added, so without a listener the
    // text is empty.
    std::string GetValueText() override
    {
        if (IsDiscrete())
            return Parameter().mItems[static_cast<std::size_t>(GetDiscreteIndex())];
        if (!mListener)
            return {};
        return mListener->GetParamValueAsString(mId) + " " + Parameter().mUnit;
    }
    const std::string& GetUnitText() override { return Parameter().mUnit; }
    std::vector<std::string> GetItemNames() override { return Parameter().mItems; }
    std::string GetAuxiliaryName() override { return Parameter().mAuxiliaryName; }
    const MappingTools::Mapping& GetMapping() override { return Parameter().mMapping; }
    bool IsMidiAssignable() override { return Parameter().mMidiAssignable; }
    bool IsMappable() override { return Parameter().mMappable; }
    bool IsAutomatable() override { return Parameter().mAutomatable; }
    bool GetOptionBit() override { return Parameter().mOptionBit; }
    bool SetsPresetModified() override { return Parameter().mSetsPresetModified; }
    bool IsData() override { return Parameter().mIsData; }
    bool BeginEdit() override
    {
        // Gestures are logged as begin and end entries in call order, for unknown ids too.
        mState->mEdits.push_back({mId, true});
        return true;
    }
    bool EndEdit() override
    {
        mState->mEdits.push_back({mId, false});
        return true;
    }
    bool SelectForAssignment(bool) override { return false; }
    void SetData(const std::pair<const void*, std::uint64_t>& inData, bool inNotify) override
    {
        const auto* bytes = static_cast<const std::uint8_t*>(inData.first);
        // Null data gives an empty buffer whatever length comes with it. Copying before the store
        // also matters when the bytes come from GetData, since they then lie in the very vector
        // that is replaced below.
        std::vector<std::uint8_t> copy(bytes, bytes ? bytes + inData.second : bytes);
        mState->mDataWrites.push_back({mId, copy, inNotify});
        if (SParameter* parameter = Stored())
            parameter->mData = copy;
        Changed(inNotify);
    }
    void SetValue(bool inNotify, float inValue) override
    {
        // Recorded before the lookup, so a write to an unknown id still appears in GetWrites
        // although nothing is stored.
        mState->mWrites.push_back({mId, inValue, inNotify});
        if (SParameter* parameter = Stored())
            parameter->mValue = inValue;
        Changed(inNotify);
    }

private:
    SParameter& Parameter() { return mState->Get(mId); }
    // Returns null for an unknown id where Parameter() gives the shared fallback, so that writes
    // cannot alter what other unknown ids read.
    SParameter* Stored()
    {
        const auto found = mState->mParameters.find(mId);
        return found == mState->mParameters.end() ? nullptr : &found->second;
    }
    // The other listeners are told whatever the flag says. inNotify decides only whether the
    // writer's own listener is told, and that comes last.
    void Changed(bool inNotify)
    {
        const std::uint32_t id = mId;
        IViewControlled* own = mListener;
        // The others as for a change from outside.
        mState->Notify(id, this);
        if (inNotify && own)
            own->ParameterChanged(id);
    }

    // Keeps the state alive when the table is destroyed first, so the destructor can still remove
    // its entry.
    std::shared_ptr<SState> mState;
    std::uint32_t mId;
    IViewControlled* mListener;
};

} // namespace

void InMemoryParameterTable::SState::Notify(std::uint32_t inId, const TableController* inExcept)
{
    // Hooks may create or delete controllers, which changes mControllers, so the calls are made
    // from this separate list. The set is ordered by address, so the order of the calls does not
    // follow creation.
    std::vector<TableController*> bound;
    for (TableController* controller : mControllers)
        if (controller != inExcept && controller->GetBoundId() == inId && controller->GetListener())
            bound.push_back(controller);
    for (TableController* controller : bound)
        if (mControllers.count(controller) && controller->GetBoundId() == inId)
            if (IViewControlled* listener = controller->GetListener())
                listener->ParameterChanged(inId);
}

InMemoryParameterTable::InMemoryParameterTable() : mState(std::make_shared<SState>()) {}

// Drops only the table's share of the state. Controllers still in use keep working on it.
InMemoryParameterTable::~InMemoryParameterTable() = default;

// An id already present is overwritten in place, and no listener is told.
void InMemoryParameterTable::AddParameter(const SParameter& inParameter)
{
    mState->mParameters[inParameter.mId] = inParameter;
}

// The pointer stays valid when more parameters are added, as map entries do not move. Changes made
// through it are neither recorded nor announced.
InMemoryParameterTable::SParameter* InMemoryParameterTable::FindParameter(std::uint32_t inId)
{
    const auto found = mState->mParameters.find(inId);
    return found == mState->mParameters.end() ? nullptr : &found->second;
}

IParameterController* InMemoryParameterTable::CreateParameterController(std::uint32_t inParamId, SmartComponent*,
                                                                        IViewControlled* inListener)
{
    return new TableController(mState, inParamId, inListener);
}

void InMemoryParameterTable::RebindParameterController(IParameterController* inController, std::uint32_t inParamId)
{
    // The search compares addresses, so a controller that does not belong to this table is
    // ignored.
    for (TableController* controller : mState->mControllers)
        if (controller == inController)
            controller->Rebind(inParamId);
}

// Leaves no entry in GetWrites, which tells outside changes from those made by controllers. The
// null means no controller is left out of the notice.
void InMemoryParameterTable::SetValueFromOutside(std::uint32_t inId, float inValue)
{
    if (SParameter* parameter = FindParameter(inId))
        parameter->mValue = inValue;
    mState->Notify(inId, nullptr);
}

// A reference to the live log: later writes extend it and ClearRecords empties it.
const std::vector<InMemoryParameterTable::SWrite>& InMemoryParameterTable::GetWrites() const
{
    return mState->mWrites;
}

const std::vector<InMemoryParameterTable::SDataWrite>& InMemoryParameterTable::GetDataWrites() const
{
    return mState->mDataWrites;
}

const std::vector<InMemoryParameterTable::SEdit>& InMemoryParameterTable::GetEdits() const
{
    return mState->mEdits;
}

// A separate copy in the order written, unaffected by later writes or ClearRecords.
std::vector<InMemoryParameterTable::SWrite> InMemoryParameterTable::GetWritesOf(std::uint32_t inId) const
{
    std::vector<SWrite> writes;
    for (const SWrite& write : mState->mWrites)
        if (write.mId == inId)
            writes.push_back(write);
    return writes;
}

// Empties the three logs and leaves parameter values and controllers as they are.
void InMemoryParameterTable::ClearRecords()
{
    mState->mWrites.clear();
    mState->mDataWrites.clear();
    mState->mEdits.clear();
}

// Counts the controllers now alive, so it falls as elements are destroyed.
std::size_t InMemoryParameterTable::GetControllerCount() const
{
    return mState->mControllers.size();
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
