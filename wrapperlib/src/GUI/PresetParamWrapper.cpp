/*
 * Moves values between preset records and the parameters of one component. A transfer starts with
 * one of the Begin methods, which sets the mode bits and the source number passed with later
 * writes. GetParamsToProcess then lists the ids whose flags match that mode, and ApplyPresetValues
 * or StorePresetValues handles one id at a time. Both directions share StoredKey, so a value is
 * found again under the name it was saved with. Leaving a default out on save works because
 * loading a missing key brings the default back. ResetMode ends the transfer, after which the list
 * comes out empty.
 */
#include "wrapperlib/src/GUI/PresetParamWrapper.h"

#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Corvane {
namespace WrapperLib {

using JuceCorvaneLib::PresetData;
namespace PresetUtils = JuceCorvaneLib::PresetUtils;
namespace presetlog = JuceCorvaneLib::presetlog;

PresetParamWrapper::PresetParamWrapper(JuceCorvaneLib::IPresetManager& inPresetManager, IParametersModifier& inParams)
    : IPresetParamWrapper(inPresetManager), mParams(inParams)
{
}

// Clears the mode and leaves mSource as it was. With no mode bit set, GetParamsToProcess returns
// nothing until the next Begin call.
void PresetParamWrapper::ResetMode()
{
    mModeBits &= kKeptBits;
}

void PresetParamWrapper::SetMode(std::uint64_t inMode, std::int32_t inSource)
{
    mSource = inSource;
    // Replaces the low 14 bits instead of adding to them. GetParamsToProcess asks for all mode
    // bits at once, so a leftover 1 beside a new 2 would select just the parameters flagged for
    // both.
    mModeBits = (mModeBits & ~kModeMask) | inMode;
}

void PresetParamWrapper::BeginStateRestore()
{
    SetMode(kModeStateRestore, kSourceStateRestore);
}

void PresetParamWrapper::BeginPresetLoad()
{
    SetMode(kModePreset, kSourcePreset);
}

void PresetParamWrapper::BeginPresetSave()
{
    SetMode(kModePreset, kSourcePreset);
}

std::string PresetParamWrapper::GetParamName(std::uint32_t inParamId)
{
    return mParams.GetDescriptor(inParamId).mName;
}

std::uint32_t PresetParamWrapper::GetParamSingleId(std::uint32_t inParamId)
{
    return static_cast<std::uint32_t>(mParams.GetDescriptor(inParamId).mSingleId);
}

// Slot 0 stands for the whole component and expands to the mapped slots. A positive slot covers
// itself alone, and a negative one gives an empty list.
std::vector<std::uint32_t> PresetParamWrapper::GetParamsToProcess(int inSlot)
{
    std::vector<std::uint32_t> ids;
    const std::uint64_t mode = mModeBits & kModeMask;
    if (mode == 0 || inSlot < 0)
        return ids;
    const InstrumentParamDescProxy& proxy = mParams.GetParamDescProxy();
    std::vector<std::uint32_t> slots;
    if (inSlot == 0)
    {
        for (std::uint32_t slot = 0; slot < IParametersModifier::kSlotCount; ++slot)
            if (proxy.IsSlotMapped(slot))
                slots.push_back(slot);
    }
    else
    {
        slots.push_back(static_cast<std::uint32_t>(inSlot));
    }
    for (std::uint32_t slot : slots)
    {
        // Internal parameters first, then the host-visible ones, each by index.
        for (bool vst : {false, true})
        {
            const std::uint32_t count = vst ? proxy.GetVstParamCount(slot) : proxy.GetInternalParamCount(slot);
            for (std::uint32_t index = 0; index < count; ++index)
            {
                std::uint32_t id = 0;
                if (!proxy.EncodeParamId(slot, index, vst, id))
                    continue;
                // A parameter needs the bit of the current mode: flags 3 take part in a state
                // restore (1) and in a preset transfer (2), flags 2 in the preset transfer alone.
                if ((proxy.GetDescriptor(id).mFlags & mode) == mode)
                    ids.push_back(id);
            }
        }
    }
    return ids;
}

std::string PresetParamWrapper::GetProductVersion(int inInstrumentId)
{
    if (inInstrumentId == PresetUtils::GetCurrentInstrumentId())
        return PresetUtils::kThisProductVersion;
    // An empty text means that no version is known, here and for a table that is absent or not
    // claimed. The sign is tested before the cast below, which would turn -1 into a huge unsigned
    // number.
    if (inInstrumentId <= 0)
        return "";
    InstrumentParamDesc* table =
        InstrumentParamDescArray::getInstance()->GetInstrumentDescOrNull(static_cast<std::uint32_t>(inInstrumentId));
    if (table == nullptr || !table->IsClaimed())
        return "";
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::uint8_t build = 0;
    table->GetVersion(major, minor, build);
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
}

std::array<int, 3> PresetParamWrapper::ParseVersion(const std::string& inText)
{
    std::array<int, 3> numbers{0, 0, 0};
    const char* cursor = inText.c_str();
    // Stops at the first piece without digits and keeps the numbers read so far: "2.5" gives 2, 5,
    // 0 and "1.x.7" gives 1, 0, 0.
    for (int& number : numbers)
    {
        char* end = nullptr;
        const long value = std::strtol(cursor, &end, 10);
        if (end == cursor)
            break;
        number = static_cast<int>(std::clamp<long>(value, -2147483647L, 2147483647L));
        if (*end == '\0')
            break;
        // One separator character between the numbers.
        cursor = end + 1;
    }
    return numbers;
}

bool PresetParamWrapper::IsVersionLower(const std::string& inLeft, const std::string& inRight)
{
    // The arrays compare number by number, so 1.9.0 is lower than 1.10.0, which a text comparison
    // would turn round. Equal versions are not lower.
    return ParseVersion(inLeft) < ParseVersion(inRight);
}

// Slot 0 uses the bare name. Other slots put their prefix in front, which keeps the same parameter
// of two slots apart in one record.
std::string PresetParamWrapper::StoredKey(std::uint32_t inSlot, const ParamDescriptor& inDescriptor)
{
    if (inSlot == 0)
        return inDescriptor.mName;
    return PresetUtils::GetSlotNames(static_cast<int>(inSlot), 1).first + inDescriptor.mName;
}

void PresetParamWrapper::WriteDefault(std::uint32_t inParamId, const ParamDescriptor& inDescriptor)
{
    if (InternalParamIds::IsInternalParam(inParamId))
    {
        const void* bytes = nullptr;
        std::uint32_t size = 0;
        inDescriptor.mData.CopyData(bytes, size);
        mParams.SetInternalValue(inParamId, size, bytes, static_cast<std::uint32_t>(mSource));
        return;
    }
    mParams.SetVstValue(inParamId, static_cast<std::uint32_t>(mSource), inDescriptor.mData.GetFloat());
}

void PresetParamWrapper::WriteFloat(std::uint32_t inParamId, float inValue)
{
    if (InternalParamIds::IsInternalParam(inParamId))
        mParams.SetInternalValue(inParamId, sizeof(float), &inValue, static_cast<std::uint32_t>(mSource));
    else
        mParams.SetVstValue(inParamId, static_cast<std::uint32_t>(mSource), inValue);
}

void PresetParamWrapper::ApplyData(const PresetData& inPreset, std::uint32_t inParamId,
                                   const ParamDescriptor& inDescriptor, const std::string& inKey)
{
    // A missing key means the default, while a key with an empty text means zero bytes, so the two
    // cases must stay apart.
    const auto stored = inPreset.mStringValues.find(inKey);
    if (stored == inPreset.mStringValues.end())
    {
        WriteDefault(inParamId, inDescriptor);
        return;
    }
    const std::size_t expected = static_cast<std::size_t>(inDescriptor.mData.GetDataSize());
    std::string data = stored->second;
    if (data.empty())
    {
        data.assign(expected, '\0');
    }
    else if (data.size() != expected && !inDescriptor.HasFlag(ParamFlags::kVariableSize))
    {
        if (data.size() < expected)
            PRESET_LOG_AT(kLogWarning, "ApplyPresetValues", "Unexpected data size for parameter ", inKey,
                          " in preset: ", inPreset.mId.mName, ", in bank: ", inPreset.mId.mPack,
                          ", expected:", expected, ", received: ", data.size());
        else
            PRESET_LOG_AT(kLogError, "ApplyPresetValues", "Data size too big for parameter ", inKey,
                          " in preset: ", inPreset.mId.mName, ", in bank: ", inPreset.mId.mPack,
                          ", expected:", expected, ", received: ", data.size());
        // Gives a parameter of fixed size exactly the bytes it expects: with 8 expected, 5 stored
        // bytes gain three zeros and 12 lose the last four.
        data.resize(expected, '\0');
    }
    mParams.SetInternalValue(inParamId, static_cast<std::uint32_t>(data.size()), data.data(),
                             static_cast<std::uint32_t>(mSource));
}

bool PresetParamWrapper::TranslateItem(const PresetData& inPreset, std::uint32_t inSlot,
                                       const ParamDescriptor& inDescriptor, const std::string& inKey, float& ioValue)
{
    // A child's own version overrides the preset's, and slot 1 reads mChildren[0]. Slot 0 and
    // slots beyond the children use the preset's version, and an empty text counts as 0.0.0.
    std::string version = inPreset.mId.mInstrumentVersion;
    if (inSlot >= 1 && inSlot <= inPreset.mChildren.size())
        version = inPreset.mChildren[inSlot - 1].mInstrumentVersion;
    if (version.empty())
        version = "0.0.0";
    bool found = false;
    std::string item;
    // The loop does not stop at the first match: a list that is not newer than the preset
    // overwrites the item, so the last such list decides. For the closest version to win, the
    // lists must be in ascending order.
    for (const SVersionedItemList& list : inDescriptor.mVersionedItemLists)
    {
        if (IsVersionLower(version, list.mVersion) || list.mTexts.empty())
            continue;
        const double count = static_cast<double>(list.mTexts.size());
        // Turns the normalised value into an item index: with 4 texts, 0.5 gives trunc(2.0) = 2,
        // and 1.0 gives 4, which the minimum pulls back to 3.
        const double position = std::min(count - 1.0, std::trunc(count * static_cast<double>(ioValue)));
        item = list.mTexts[static_cast<std::size_t>(std::max(0.0, position))];
        found = true;
    }
    if (!found)
        return true;
    const auto current = std::find(inDescriptor.mItems.begin(), inDescriptor.mItems.end(), item);
    if (current == inDescriptor.mItems.end())
    {
        PRESET_LOG_AT(kLogError, "ApplyPresetValues", "This preset [", inPreset.mId.mName, "] Had value [", item,
                      "] for parameter [", inKey, "] which does not exist anymore.");
        return false;
    }
    const std::size_t itemCount = inDescriptor.mItems.size();
    // Turns the index back into a normalised value: index 2 among 5 items gives 2 / 4 = 0.5. A
    // single item would divide by zero, hence the fixed 0.
    ioValue = itemCount <= 1 ? 0.0f
                             : static_cast<float>(current - inDescriptor.mItems.begin()) /
                                   static_cast<float>(itemCount - 1);
    return true;
}

void PresetParamWrapper::ApplyPresetValues(const PresetData& inPreset, std::uint32_t inParamId)
{
    std::uint32_t slot = 0;
    if (!mParams.GetParamDescProxy().GetSlotIdFromParamId(inParamId, slot))
        return;
    const ParamDescriptor& descriptor = mParams.GetDescriptor(inParamId);
    const std::string key = StoredKey(slot, descriptor);
    if (!descriptor.mData.IsFloat())
    {
        ApplyData(inPreset, inParamId, descriptor, key);
        return;
    }
    const auto stored = inPreset.mValues.find(key);
    // A NaN stored by a faulty writer counts as no value.
    const bool hasValue = stored != inPreset.mValues.end() && !std::isnan(stored->second);
    if (!hasValue)
    {
        // The key of a float parameter sits among the data values instead. The parameter then
        // keeps its present value and is not set to its default.
        if (stored == inPreset.mValues.end() && inPreset.mStringValues.count(key) != 0)
        {
            presetlog::Log(presetlog::kCategory, kLogNotice, "This preset [", inPreset.mId.ToString(),
                           "] is deprecated. [Vst/Internal map has been changed to Float/Data]");
            return;
        }
        // This flag spares a write when the parameter already holds the value. The comparison is
        // exact, here and before the final write.
        if (descriptor.HasFlag(ParamFlags::kOptimizeLoad) &&
            mParams.GetParamNormalized(inParamId) == descriptor.mData.GetFloat())
            return;
        WriteDefault(inParamId, descriptor);
        return;
    }
    // Normalised values only: anything outside [0, 1] would reach the item arithmetic.
    float value = std::clamp(stored->second, 0.0f, 1.0f);
    if (descriptor.HasFlag(ParamFlags::kResetOnLoad))
        value = descriptor.mResetValue;
    if (descriptor.mIsDiscrete && !descriptor.mVersionedItemLists.empty() &&
        !TranslateItem(inPreset, slot, descriptor, key, value))
        return;
    if (descriptor.HasFlag(ParamFlags::kOptimizeLoad) && mParams.GetParamNormalized(inParamId) == value)
        return;
    WriteFloat(inParamId, value);
}

void PresetParamWrapper::StorePresetValues(PresetData& ioPreset, std::uint32_t inParamId)
{
    std::uint32_t slot = 0;
    if (!mParams.GetParamDescProxy().GetSlotIdFromParamId(inParamId, slot))
        return;
    const ParamDescriptor& descriptor = mParams.GetDescriptor(inParamId);
    const std::string key = StoredKey(slot, descriptor);
    const bool optimize = descriptor.HasFlag(ParamFlags::kOptimizeSave);
    if (!InternalParamIds::IsInternalParam(inParamId))
    {
        const float value = mParams.GetVstParameterValue(inParamId);
        // Erased and not merely skipped: a record that is filled again may still hold an older
        // value, which a load would apply in place of the default.
        if (optimize && value == descriptor.mData.GetFloat())
            ioPreset.mValues.erase(key);
        else
            ioPreset.mValues[key] = value;
        return;
    }
    std::uint32_t size = 0;
    const void* bytes = nullptr;
    mParams.GetInternalValue(inParamId, size, bytes);
    if (!descriptor.mData.IsFloat())
    {
        const std::string data = bytes != nullptr ? std::string(static_cast<const char*>(bytes), size) : std::string();
        const void* defaultBytes = nullptr;
        std::uint32_t defaultSize = 0;
        descriptor.mData.CopyData(defaultBytes, defaultSize);
        // The sizes are compared first so that memcmp stays within both buffers, and an empty
        // default needs no memcmp at all.
        if (optimize && data.size() == defaultSize &&
            (defaultSize == 0 || std::memcmp(data.data(), defaultBytes, defaultSize) == 0))
            ioPreset.mStringValues.erase(key);
        else
            ioPreset.mStringValues[key] = data;
        return;
    }
    // Without exactly sizeof(float) bytes, the record keeps whatever it had under this key.
    if (bytes == nullptr || size != sizeof(float))
    {
        PRESET_LOG_AT(kLogError, "StorePresetValues", "No float value for parameter ", key, ", nothing stored");
        return;
    }
    float value = 0.0f;
    std::memcpy(&value, bytes, sizeof(float));
    if (optimize && value == descriptor.mData.GetFloat())
        ioPreset.mValues.erase(key);
    else
        ioPreset.mValues[key] = value;
}

} // namespace WrapperLib
} // namespace Corvane
