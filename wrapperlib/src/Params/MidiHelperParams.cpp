/*
 * Holds the normalised value of each bound MIDI helper in one flat array, indexed by id minus the
 * first id, and answers the host's queries from it and from one shared descriptor. Bind has to run
 * before GetInfo or Format, which read through the table pointer. Find makes an object that refers
 * to its array entry, so a host write by id and a write through the object reach the same number.
 */
#include "wrapperlib/src/Params/MidiHelperParams.h"

#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <string_view>

namespace Corvane::WrapperLib {

namespace {

float DefaultOf(const ParamDescriptor& inDescriptor)
{
    return inDescriptor.mData.IsFloat() ? inDescriptor.mData.GetFloat() : 0.0f;
}

// The SDK's own bounds: NaN passes both tests and is kept, as it is there.
double Clamped(double inValue)
{
    if (inValue > 1.0)
        return 1.0;
    if (inValue < 0.0)
        return 0.0;
    return inValue;
}

} // namespace

MidiHelperParam::MidiHelperParam(uint32_t inId, const std::string& inName, const ParamDescriptor& inDescriptor,
                                 double& ioNormalized)
    : BaseParameter(inId, inName, inDescriptor.mIsDiscrete, inDescriptor.mItems, inDescriptor.mUnitName,
                    DefaultOf(inDescriptor)),
      mNormalized(ioNormalized)
{
    mValue.SetFloat(static_cast<float>(mNormalized));
}

MidiHelperParam::~MidiHelperParam() = default;

ParamValue& MidiHelperParam::GetValue()
{
    // SetNormalized writes the store without telling the object, so the cached copy is refreshed
    // at each read.
    mValue.SetFloat(static_cast<float>(mNormalized));
    return mValue;
}

void MidiHelperParam::SetValueVirtual(const ParamValue& inValue, uint32_t inReason)
{
    const float value = inValue.GetFloat();
    mNormalized = inReason == 0 || inReason == 1 ? value : Clamped(value);
}

void MidiHelperParams::Clear()
{
    // The objects refer to entries of mNormalized and so go before it.
    mObjects.clear();
    mNormalized.clear();
    mTable = nullptr;
    mFirstId = 0;
}

void MidiHelperParams::Bind(uint32_t inFirstId, const InstrumentParamDesc& inTable)
{
    Clear();
    mFirstId = inFirstId;
    mTable = &inTable;
    // Descriptor() reads mTable and mFirstId, which must be set by now.
    mNormalized.assign(kMidiHelperCount, Clamped(DefaultOf(Descriptor())));
    mObjects.resize(kMidiHelperCount);
}

void MidiHelperParams::SetNormalized(uint32_t inId, double inValue)
{
    if (Contains(inId))
        mNormalized[inId - mFirstId] = Clamped(inValue);
}

Steinberg::Vst::ParameterInfo MidiHelperParams::GetInfo(uint32_t inId) const
{
    // The id is not checked here: one below mFirstId would wrap to a huge index.
    const ParamDescriptor& descriptor = Descriptor();
    char name[kMidiHelperNameCapacity];
    const std::size_t length = WriteMidiHelperName(inId - mFirstId, name);
    return MakeParameterInfo(inId, std::string_view(name, length), descriptor.mUnitName, descriptor.mVstFlags,
                             descriptor.mItems.size(), descriptor.mVstUnitId, DefaultOf(descriptor));
}

HostValueFormat MidiHelperParams::Format() const
{
    const ParamDescriptor& descriptor = Descriptor();
    return HostValueFormat(descriptor.mIsDiscrete, descriptor.mItems, descriptor.mMapping);
}

MidiHelperParam* MidiHelperParams::Find(uint32_t inId)
{
    if (!Contains(inId))
        return nullptr;
    std::unique_ptr<MidiHelperParam>& helper = mObjects[inId - mFirstId];
    if (!helper)
        helper = std::make_unique<MidiHelperParam>(inId, mTable->GetParamName(inId), Descriptor(),
                                                   mNormalized[inId - mFirstId]);
    return helper.get();
}

const ParamDescriptor& MidiHelperParams::Descriptor() const
{
    // The first helper's descriptor stands for the whole block.
    return mTable->GetDescriptor(mFirstId);
}

} // namespace Corvane::WrapperLib
