/*
 * Builds real parameter objects for a slot out of the descriptor tables and serves them through
 * two interfaces, with a text log of the calls that tests assert on. CreateParameters fills a map
 * keyed by parameter id; the later reads, writes and listener registrations look their parameter
 * up in that map. The slot has to be bound to a table before CreateParameters runs, because ids
 * and values come from there. Names are resolved through the descriptors rather than the map, so a
 * name can still give an id after its object has been removed. TakeCalls hands over the log and
 * empties it, which lets a test look at one step at a time.
 */
#pragma once

// A stand-in for the edit controller: it owns parameter objects built from the descriptors of
// its slots, answers the parameter-manager and parameters-modifier operations the parameter
// model calls, and records every write so that tests can check what was written, in order.

#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/InternalParam.h"
#include "wrapperlib/src/Params/ListenerHandleAllocator.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/VstParam.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/IParamSelector.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Corvane::WrapperLib::Testing {

// Descriptors for the tables that tests build: a float (its reset value is its default), a
// data block of a fixed size, and a discrete parameter with its items.
inline ParamDescriptor FloatDescriptor(const std::string& inName, float inDefault = 0.5f)
{
    ParamDescriptor d;
    d.mName = inName;
    d.mDisplayName = inName;
    d.mData.SetFloat(inDefault);
    d.mResetValue = inDefault;
    return d;
}

inline ParamDescriptor DataDescriptor(const std::string& inName, uint64_t inSize)
{
    // The float descriptor is the base, so mResetValue stays at 0.5 although mData then holds a
    // block.
    ParamDescriptor d = FloatDescriptor(inName);
    d.mData.SetData(nullptr, inSize);
    return d;
}

inline ParamDescriptor DiscreteDescriptor(const std::string& inName, const std::vector<std::string>& inItems,
                                          float inDefault = 0.0f)
{
    ParamDescriptor d = FloatDescriptor(inName, inDefault);
    d.mIsDiscrete = true;
    d.mItems = inItems;
    return d;
}

// A parameter selector widget as the mapping manager sees it: it records what it is told to show.
class TestParamSelector : public IParamSelector
{
public:
    TestParamSelector(int32_t inMappingIndex, bool inShowsPrefix)
        : mMappingIndex(inMappingIndex), mShowsPrefix(inShowsPrefix)
    {
    }
    int32_t GetMappingIndex() const override { return mMappingIndex; }
    bool ShowsPrefix() const override { return mShowsPrefix; }
    void SetSelectedText(const std::string& inText) override
    {
        mText = inText;
        ++mUpdates;
    }

    int32_t mMappingIndex;
    bool mShowsPrefix;
    // The start text differs from an empty one, so a test can tell "told to show nothing" from
    // "never told".
    std::string mText = "(never set)";
    // Counts repeated identical texts too, which mText alone could not show.
    int mUpdates = 0;
};

// GetParametersModifier returns this same object, so writes through either interface reach the
// same parameters and keep their common order in mCalls.
class TestParamController : public IParamManager, public IParametersModifier
{
public:
    // Builds the parameter objects of a bound slot the way the edit controller does.
    void CreateParameters(uint32_t inSlot)
    {
        const InstrumentParamDesc& table = GetInstrumentParamDesc(inSlot);
        const auto& vst = table.GetVstParamDescriptors();
        for (uint32_t i = 0; i < vst.size(); ++i)
        {
            const ParamDescriptor& d = vst[i];
            // The id is the position in the table plus the slot's offset: in slot 0, the third
            // descriptor gets id 2. Reordering a table therefore changes the ids.
            const uint32_t id = inSlot * kParamIdsPerSlot + i;
            // A second call for the same slot replaces the objects, and pointers taken from Find
            // before it dangle. A descriptor whose value is not a float starts at 0.
            mParams[id] =
                std::make_unique<VstParam>(id, d.mIsDiscrete, d.mDisplayName, d.mUnitName, d.mVstFlags, d.mItems,
                                           d.mVstUnitId, d.mMapping, d.mData.IsFloat() ? d.mData.GetFloat() : 0.0f);
        }
        const auto& internal = table.GetInternalParamDescriptors();
        for (uint32_t i = 0; i < internal.size(); ++i)
        {
            const ParamDescriptor& d = internal[i];
            // Internal positions start at 0 again, and the internal bit keeps them apart from the
            // host-visible ids: in slot 0, position 0 of both tables would otherwise share id 0.
            const uint32_t id = (inSlot * kParamIdsPerSlot + i) | InternalParamIds::kInternalBit;
            auto param = std::make_unique<InternalParam>(id, d.mDisplayName, d.mIsDiscrete, d.mItems, d.mUnitName,
                                                         d.mData.IsFloat() ? d.mData.GetFloat() : 0.0f);
            // The constructor takes a float, 0 for a data block, so the descriptor's own value
            // with its type is put in afterwards.
            param->GetValue() = d.mData;
            param->SetValueVirtual(d.mData, ChangeReason::kController);
            mParams[id] = std::move(param);
        }
    }

    uint32_t IdOf(const std::string& inName, uint32_t inSlot = 0) const
    {
        // Looks in the descriptors, not in mParams: the id comes back even when the object was
        // erased or not yet created.
        uint32_t id = kInvalidParamId;
        if (!GetParamDescProxy().GetParamIdByName(inSlot, inName, id))
            return kInvalidParamId;
        return id;
    }

    BaseParameter* Find(uint32_t inParamId)
    {
        // The pointer stays owned by the map and is good until Remove or another CreateParameters
        // drops the object.
        const auto found = mParams.find(inParamId);
        return found == mParams.end() ? nullptr : found->second.get();
    }

    // An unknown name ends in std::out_of_range from GetParamInterface instead of returning a
    // value.
    float FloatOf(const std::string& inName) { return GetParamInterface(IdOf(inName)).GetValue().GetFloat(); }

    // Sets a parameter as the user would, notifying its listeners.
    void Change(const std::string& inName, float inValue, uint32_t inReason = 100)
    {
        // Goes straight to the parameter, so unlike SetParamFromX it adds no entry of its own to
        // mCalls.
        GetParamInterface(IdOf(inName)).SetValue(ParamValue(inValue), inReason);
    }

    // Erases the object but not its descriptor. IdOf still resolves the name, while Find then
    // gives null and GetParamInterface throws; tests use this to make a lookup fail.
    void Remove(const std::string& inName) { mParams.erase(IdOf(inName)); }

    // IParamManager
    uint32_t RegisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        // A missing parameter is passed over silently here, and the caller gets a handle all the
        // same.
        if (BaseParameter* param = Find(inParamId))
            param->AddListener(inListener);
        return mHandles.Next();
    }

    uint32_t GetNextUniqueId() override { return mHandles.Next(); }

    void UnregisterController(uint32_t inParamId, IParamListener* inListener) override
    {
        if (BaseParameter* param = Find(inParamId))
            param->RemoveListener(inListener);
        else
            mCalls.push_back("unregister-missing " + std::to_string(inParamId));
    }

    void ChangeRegisteredController(IParamListener* inListener, uint32_t inOldId, uint32_t inNewId) override
    {
        // Logged before the lookups, so the move shows even if neither id has an object. The old
        // registration is dropped first, so that equal ids leave the listener registered.
        mCalls.push_back("move " + std::to_string(inOldId) + " " + std::to_string(inNewId));
        if (BaseParameter* param = Find(inOldId))
            param->RemoveListener(inListener);
        if (BaseParameter* param = Find(inNewId))
            param->AddListener(inListener);
    }

    BaseParameter& GetParamInterface(uint32_t inParamId) override
    {
        if (BaseParameter* param = Find(inParamId))
            return *param;
        // The id is printed signed: 0xFFFFFFFF reads as -1, and 0x80000000 as -2147483648.
        throw std::out_of_range("ParamInterface " + std::to_string(static_cast<int32_t>(inParamId)) + " not found");
    }

    bool SetParamFromX(uint32_t inReason, uint32_t inParamId, const ParamValue& inValue) override
    {
        // Logged by number and before the lookup, so a write refused for want of a parameter is in
        // the log as well.
        mCalls.push_back("fromx " + std::to_string(inReason) + " " + std::to_string(inParamId));
        BaseParameter* param = Find(inParamId);
        if (param == nullptr)
            return false;
        // A notify-only write hands the value to the listeners without calling SetValue; other
        // reasons go through SetValue.
        if (inReason == ChangeReason::kNotifyOnly)
            param->NotifyListenersWithValue(inValue, inReason);
        else
            param->SetValue(inValue, inReason);
        return true;
    }

    void BeginEdit(uint32_t inReason, uint32_t inParamId) override
    {
        mCalls.push_back("begin " + std::to_string(inReason) + " " + NameOf(inParamId));
    }

    void EndEdit(uint32_t inReason, uint32_t inParamId) override
    {
        mCalls.push_back("end " + std::to_string(inReason) + " " + NameOf(inParamId));
    }

    void SetParamName(uint32_t inParamId, const std::string& inName) override
    {
        // NameOf reads the descriptor, so log entries keep the table's name after SetName has
        // renamed the object.
        mCalls.push_back("name " + NameOf(inParamId) + " " + inName);
        if (BaseParameter* param = Find(inParamId))
            param->SetName(inName);
    }

    void SetParamTitle(uint32_t inParamId, const std::string& inTitle) override
    {
        mCalls.push_back("title " + NameOf(inParamId) + " " + inTitle);
        // Kept apart from the objects, so a title is stored even for an id without a parameter;
        // the last one wins.
        mTitles[inParamId] = inTitle;
    }

    void SetParamDefault(uint32_t inParamId, float inDefault) override
    {
        mCalls.push_back("default " + NameOf(inParamId) + " " + Text(inDefault));
        if (BaseParameter* param = Find(inParamId))
            param->SetDefaultValue(inDefault);
    }

    IParametersModifier& GetParametersModifier() override { return *this; }
    bool IsPresetLoading() const override { return mPresetLoading; }

    // IParametersModifier
    float GetVstParameterValue(uint32_t inParamId) override
    {
        BaseParameter* param = Find(inParamId);
        // A missing parameter reads as -1 here, where GetParamInterface would throw.
        return param ? param->GetValue().GetFloat() : -1.0f;
    }

    void SetVstValue(uint32_t inParamId, uint32_t inReason, float inValue) override
    {
        mCalls.push_back("set " + NameOf(inParamId) + " " + Text(inValue) + " r" + std::to_string(inReason));
        if (BaseParameter* param = Find(inParamId))
            param->SetValue(ParamValue(inValue), inReason);
    }

    void GetInternalValue(uint32_t inParamId, uint32_t& outByteSize, const void*& outBytes) override
    {
        // Zeroed first so that a missing parameter reports no bytes. outBytes is left untouched in
        // that case, so callers must look at the size before the pointer.
        outByteSize = 0;
        if (BaseParameter* param = Find(inParamId))
            param->GetValue().CopyData(outBytes, outByteSize);
    }

    bool SetInternalValue(uint32_t inParamId, uint32_t inByteSize, const void* inBytes, uint32_t inReason) override
    {
        ParamValue value;
        // The raw bytes carry no type; the descriptor decides whether they are read as a float or
        // a block. The log then shows a float's number but just "data" for a block.
        value.Set(inBytes, inByteSize, GetDescriptor(inParamId).mData.GetType());
        mCalls.push_back("set " + NameOf(inParamId) + " " + (value.IsFloat() ? Text(value.GetFloat()) : "data") + " r" +
                         std::to_string(inReason));
        BaseParameter* param = Find(inParamId);
        if (param == nullptr)
            return false;
        param->SetValue(value, inReason);
        return true;
    }

    std::string NameOf(uint32_t inParamId) const
    {
        const std::string& name = GetDescriptor(inParamId).mName;
        // A descriptor without a name is logged by its id, so the entry can still be told apart.
        return name.empty() ? std::to_string(inParamId) : name;
    }

    static std::string Text(float inValue)
    {
        char text[32];
        // %g gives six significant digits without trailing zeros: 0.5 is logged as "0.5" and 1.0
        // as "1", which is how expected strings must be written.
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(inValue));
        return text;
    }

    std::vector<std::string> TakeCalls()
    {
        std::vector<std::string> calls;
        // The swap leaves mCalls empty, so the next call returns just what was logged in between.
        calls.swap(mCalls);
        return calls;
    }

    std::map<uint32_t, std::unique_ptr<BaseParameter>> mParams;
    std::vector<std::string> mCalls;
    std::map<uint32_t, std::string> mTitles;
    // Nothing in this class changes it; a test sets it to play a preset load.
    bool mPresetLoading = false;
    // Listener handles and unique ids both advance this one sequence.
    ListenerHandleAllocator mHandles;
};

} // namespace Corvane::WrapperLib::Testing
