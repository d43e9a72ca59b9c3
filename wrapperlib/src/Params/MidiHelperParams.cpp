#include "wrapperlib/src/Params/MidiHelperParams.h"

#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <stdexcept>

namespace Corvane::WrapperLib {

namespace {

float DefaultOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mData.IsFloat() ? inDescriptor.mData.GetFloat() : 0.0f;
}

} // namespace

MidiHelperParam::MidiHelperParam(uint32_t inId, const ParamDescriptor& inDescriptor)
    : BaseParameter(inId, inDescriptor.mDisplayName, inDescriptor.mIsDiscrete, inDescriptor.mItems,
                    inDescriptor.mUnitName, DefaultOf(inDescriptor)),
      mDescriptor(inDescriptor)
{
    mValue.SetFloat(mDefault);
    SetNormalized(mDefault);
}

MidiHelperParam::~MidiHelperParam() = default;

ParamValue& MidiHelperParam::GetValue()
{
    mValue.SetFloat(static_cast<float>(mNormalized));
    return mValue;
}

void MidiHelperParam::SetValueVirtual(const ParamValue& inValue, uint32_t inReason)
{
    const float value = inValue.GetFloat();
    if (inReason == 0 || inReason == 1)
        mNormalized = value;
    else
        SetNormalized(value);
}

void MidiHelperParam::SetNormalized(double inValue)
{
    // The SDK's own bounds: NaN passes both tests and is kept, as it is there.
    if (inValue > 1.0)
        inValue = 1.0;
    else if (inValue < 0.0)
        inValue = 0.0;
    mNormalized = inValue;
}

Steinberg::Vst::ParameterInfo MidiHelperParam::GetInfo() const
{
    return MakeParameterInfo(mId, mName, mUnits, mDescriptor.mVstFlags, mItems.size(), mDescriptor.mVstUnitId,
                             DefaultOf(mDescriptor));
}

HostValueFormat MidiHelperParam::Format() const
{
    return HostValueFormat(mDiscrete, mItems, mDescriptor.mMapping);
}

void MidiHelperParams::Clear()
{
    mHelpers.clear();
    mFirstId = 0;
}

void MidiHelperParams::Add(uint32_t inId, const ParamDescriptor& inDescriptor)
{
    if (mHelpers.empty())
        mFirstId = inId;
    else if (inId != mFirstId + mHelpers.size())
        throw std::logic_error("MIDI controller helpers must take consecutive ids");
    mHelpers.push_back(std::make_unique<MidiHelperParam>(inId, inDescriptor));
}

MidiHelperParam* MidiHelperParams::Find(uint32_t inId) const
{
    if (inId < mFirstId || inId - mFirstId >= mHelpers.size())
        return nullptr;
    return mHelpers[inId - mFirstId].get();
}

} // namespace Corvane::WrapperLib
