/*
 * Reshapes a preset between the form a plugin uses by itself and the Patchyard form, where a
 * value's key carries a slot prefix such as "_Slot1_". The conversions rename or drop keys in
 * mValues and mStringValues and move identities between mId, mChildren and mSlotChildren, so these
 * five members have to change together. Slots count from 1 and slot N lives at index N - 1 of the
 * two child lists; slot 0 stands for the preset itself. Refusals are tested before the first
 * write, which is what leaves a refused preset unchanged. The remaining code compares and orders
 * presets, derives the variation from a parameter value, and turns the text values of class
 * version 0 into floats.
 */
#include "jucecorvanelib/src/Preset/PresetData.h"

#include "basictools/HeaderConstants.h"
#include "basictools/NumberText.h"
#include "jucecorvanelib/src/Preset/PresetDataSerialization.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr int kPatchyardRow = PresetUtils::kPresetHostRow;
// Slot 2 of a Patchyard preset numbers its hardware mappings after those of slot 1.
constexpr std::int32_t kSlot2MappingOffset = 20;

// compare() clips the range to the text's length, so a text shorter than the prefix simply does
// not match. An empty prefix matches every text, which ConvertPresetToPatchyardSlot uses to move
// all values.
bool StartsWith(const std::string& inText, const std::string& inPrefix)
{
    return inText.compare(0, inPrefix.size(), inPrefix) == 0;
}

std::string PatchyardPrefix(int inSlot)
{
    return "_Slot" + std::to_string(inSlot) + "_";
}

// Shifts a hardware mapping stored as 4 little-endian bytes, leaving "not mapped" (-1) alone.
// Values of another length are not mappings written by this code: they are kept as they are.
void ShiftMapping(const std::string& inKey, std::string& ioValue, std::int32_t inOffset, const char* inOperation)
{
    if (ioValue.size() != 4)
    {
        PRESET_LOG_AT(kLogError, inOperation, "Hardware mapping ", inKey, " holds ", ioValue.size(),
                      " bytes instead of 4, kept unchanged");
        return;
    }
    // Read as unsigned char because a plain char may be signed: a byte of 0x80 or more would then
    // sign-extend and overwrite the higher bytes in the OR below.
    const auto* bytes = reinterpret_cast<const unsigned char*>(ioValue.data());
    const std::uint32_t raw = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                              (static_cast<std::uint32_t>(bytes[2]) << 16) |
                              (static_cast<std::uint32_t>(bytes[3]) << 24);
    const std::int32_t value = static_cast<std::int32_t>(raw);
    if (value == -1)
        return;
    // The sum is unsigned so that wrapping is well defined, also for a negative offset. With
    // offset 20, bytes 05 00 00 00 become 19 00 00 00 (5 to 25); with offset -20, 25 goes back to
    // 5.
    const std::uint32_t shifted = static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(inOffset);
    for (int i = 0; i < 4; ++i)
        ioValue[static_cast<std::size_t>(i)] = static_cast<char>((shifted >> (8 * i)) & 0xffu);
}

// Keeps the values under inFrom, renamed to inTo + the rest of their keys; drops the others.
template <class Map>
Map MoveValues(const Map& inValues, const std::string& inFrom, const std::string& inTo)
{
    // Map keys cannot be changed in place, so the result is built as a new map. Moving from
    // "_Slot1_" to an empty prefix turns "_Slot1_Gain" into "Gain" and leaves "_Slot2_Gain" out.
    // Two kept keys cannot collide, as they share the removed prefix and so differ in the rest.
    Map moved;
    for (const auto& [key, value] : inValues)
        if (StartsWith(key, inFrom))
            moved[inTo + key.substr(inFrom.size())] = value;
    return moved;
}

template <class Map>
void EraseWithPrefix(Map& ioValues, const std::string& inPrefix)
{
    // Erasing invalidates the iterator, so the loop continues from the one erase() returns and
    // steps by itself only past kept entries.
    for (auto it = ioValues.begin(); it != ioValues.end();)
        it = StartsWith(it->first, inPrefix) ? ioValues.erase(it) : std::next(it);
}

} // namespace

// ---- identity

PresetDataId::PresetDataId(const std::string& inPack, const std::string& inName, const std::string& inType,
                           const std::string& inSoundDesigner, std::int32_t inMode)
    : mName(inName), mPack(inPack), mSoundDesigner(inSoundDesigner), mType(inType), mMode(inMode)
{
}

// The mode and the reserved flags count here but not in operator<. Two identities can therefore
// differ while neither sorts before the other, and an ordered set would keep only one of them.
bool operator==(const PresetDataId& inLeft, const PresetDataId& inRight)
{
    return inLeft.mName == inRight.mName && inLeft.mSoundDesigner == inRight.mSoundDesigner &&
           inLeft.mPack == inRight.mPack && inLeft.mType == inRight.mType &&
           inLeft.mInstrumentId == inRight.mInstrumentId && inLeft.mFavorite == inRight.mFavorite &&
           inLeft.mCharacteristics == inRight.mCharacteristics && inLeft.mComment == inRight.mComment &&
           inLeft.mFactory == inRight.mFactory && inLeft.mTimeLastSave == inRight.mTimeLastSave &&
           inLeft.mInstrumentVersion == inRight.mInstrumentVersion &&
           inLeft.mReservedFlags == inRight.mReservedFlags && inLeft.mMode == inRight.mMode;
}

bool operator<(const PresetDataId& inLeft, const PresetDataId& inRight)
{
    // The tuple holds references and compares field by field, so the order of the fields is the
    // sort priority: user presets come before factory ones, then the instrument decides, then the
    // pack. The instrument id is viewed as unsigned, which puts negative ids last. The cast is to
    // a reference because std::tie accepts only lvalues.
    auto key = [](const PresetDataId& inId) {
        return std::tie(inId.mFactory, reinterpret_cast<const std::uint32_t&>(inId.mInstrumentId), inId.mPack,
                        inId.mSoundDesigner, inId.mType, inId.mName, inId.mFavorite, inId.mCharacteristics,
                        inId.mComment, inId.mTimeLastSave, inId.mInstrumentVersion);
    };
    return key(inLeft) < key(inRight);
}

std::string PresetDataId::GetMetadata(const std::string& inKey, const std::string& inDefault) const
{
    const auto found = mMetadata.find(inKey);
    return found != mMetadata.end() ? found->second : inDefault;
}

std::string PresetDataId::ToString() const
{
    std::string characteristics;
    for (std::size_t i = 0; i < mCharacteristics.size(); ++i)
        characteristics += (i == 0 ? "" : ", ") + mCharacteristics[i];
    // Any mode other than 0 prints as "Multi", including mode 2.
    return "p : " + mName + " sd : " + mSoundDesigner + " pk : " + mPack + " i : " +
           PresetUtils::GetInstrumentName(static_cast<unsigned>(mInstrumentId)) + " " + std::to_string(mVariation) +
           " t : " + mType + " m : " + (mMode != 0 ? "Multi" : "Single") + " c : [" + characteristics + "] (" +
           (mFactory ? "Factory" : "User") + ")";
}

// ---- preset

bool operator==(const PresetData& inLeft, const PresetData& inRight)
{
    if (inLeft.mId != inRight.mId)
        return false;
    // Equal sizes let the loop below advance both iterators while testing only the left one for
    // its end. Both maps are sorted by key, so equal key sets line up pair by pair.
    if (inLeft.mValues.size() != inRight.mValues.size())
        return false;
    for (auto left = inLeft.mValues.begin(), right = inRight.mValues.begin(); left != inLeft.mValues.end();
         ++left, ++right)
    {
        // The difference is taken in single precision and compared with the double 1e-05.
        const float difference = std::fabs(left->second - right->second);
        // Written as a negated "less than" so that a NaN difference counts as different. 0.5 and
        // 0.500005 are equal here, 0.5 and 0.50002 are not. The tolerance makes equality
        // non-transitive: 0 equals 0.000008, which equals 0.000016, yet 0 and 0.000016 differ.
        if (left->first != right->first || !(difference < 1e-05))
        {
            presetlog::Log(presetlog::kCategory, kLogInfo, "Preset are different ", left->first, " : ", left->second,
                           " =/= ", right->first, " : ", right->second);
            return false;
        }
    }
    return inLeft.mStringValues == inRight.mStringValues && inLeft.mChildren == inRight.mChildren &&
           inLeft.mSlotChildren == inRight.mSlotChildren;
}

// On a shared key the value of inOther wins; keys found only in this preset stay. The identity and
// the children are not merged.
bool PresetData::MergeValues(const PresetData& inOther)
{
    for (const auto& [key, value] : inOther.mValues)
        mValues[key] = value;
    for (const auto& [key, value] : inOther.mStringValues)
        mStringValues[key] = value;
    return true;
}

// Wraps the whole preset into one slot. For slot 2, the former identity goes to mChildren[1], the
// former children to mSlotChildren[1], and "Gain" becomes "_Slot2_Gain"; slot 1 gets a default
// identity. The new mId keeps the name, pack and other fields, with only instrument and mode
// replaced.
bool PresetData::ConvertPresetToPatchyardSlot(int inSlot, std::int32_t inMode)
{
    if (inSlot == 0)
    {
        presetlog::Log(presetlog::kCategory, kLogInfo, "Cannot load a preset on slot 0 ", mId.ToString());
        return false;
    }
    if (inSlot < 0 || inSlot >= 3)
    {
        PRESET_LOG_AT(kLogError, "ConvertPresetToPatchyardSlot",
                      "Cannot convert on slot bigger than 2 (Patchyard slots nb)", mId.ToString());
        return false;
    }
    const std::size_t child = static_cast<std::size_t>(inSlot - 1);
    // Identity and children are taken out first: the lines below overwrite the instrument and mode
    // and refill mChildren.
    const PresetDataId former = mId;
    std::vector<PresetDataId> formerChildren = std::move(mChildren);
    mChildren.assign(2, PresetDataId());
    mSlotChildren.assign(2, std::vector<PresetDataId>());
    mChildren[child] = former;
    mSlotChildren[child] = std::move(formerChildren);
    mId.mInstrumentId = kPatchyardRow;
    mId.mMode = inMode;

    const std::string prefix = PatchyardPrefix(inSlot);
    mValues = MoveValues(mValues, "", prefix);
    std::map<std::string, std::string> strings;
    for (auto& [key, value] : mStringValues)
    {
        std::string moved = value;
        // The mapping prefix is tested on the key before the slot prefix is added, since
        // afterwards the key would no longer start with it.
        if (inSlot == 2 && StartsWith(key, kHwMappedParamPrefix))
            ShiftMapping(key, moved, kSlot2MappingOffset, "ConvertPresetToPatchyardSlot");
        strings[prefix + key] = std::move(moved);
    }
    mStringValues = std::move(strings);
    return true;
}

// Pulls one slot out as a preset of its own, undoing the key prefix and the mapping offset of
// ConvertPresetToPatchyardSlot. Values outside that slot's prefix are dropped.
bool PresetData::ConvertPatchyardSlotToPluginSingle(int inSlot)
{
    if (inSlot == 0)
    {
        presetlog::Log(presetlog::kCategory, kLogInfo, "Cannot convert slot 0 (Not supported) - ", mId.ToString());
        return false;
    }
    if (mId.mInstrumentId != kPatchyardRow)
    {
        PRESET_LOG_AT(kLogError, "ConvertPatchyardSlotToPluginSingle", "Can convert ONLY Patchyard - ",
                      mId.ToString());
        return false;
    }
    // A Patchyard preset in mode 0 offers slot 1 only, whatever the length of mChildren.
    if (inSlot != 1 && mId.mMode == 0)
    {
        PRESET_LOG_AT(kLogError, "ConvertPatchyardSlotToPluginSingle", "Cannot convert slot ", inSlot,
                      " as the current slot is a Single - ", mId.ToString());
        return false;
    }
    if (inSlot < 0 || static_cast<std::size_t>(inSlot) > mChildren.size())
    {
        PRESET_LOG_AT(kLogError, "ConvertPatchyardSlotToPluginSingle", "Trying to extract slot ", inSlot,
                      " to single when preset only has ", mChildren.size(), " children - ", mId.ToString());
        return false;
    }
    const std::size_t child = static_cast<std::size_t>(inSlot - 1);
    // The child's identity replaces mId entirely, mode included. It must be copied before
    // mChildren is overwritten below.
    mId = mChildren[child];
    // Archives below class version 3 have no per-child lists: such a child has no children.
    std::vector<PresetDataId> children =
        child < mSlotChildren.size() ? mSlotChildren[child] : std::vector<PresetDataId>();
    mChildren = std::move(children);
    mSlotChildren.resize(mChildren.size());

    const std::string prefix = PatchyardPrefix(inSlot);
    mValues = MoveValues(mValues, prefix, "");
    // The slot prefix is stripped first, so that the mapping keys again start with
    // kHwMappedParamPrefix when tested below.
    std::map<std::string, std::string> strings = MoveValues(mStringValues, prefix, "");
    if (inSlot == 2)
        for (auto& [key, value] : strings)
            if (StartsWith(key, kHwMappedParamPrefix))
                ShiftMapping(key, value, -kSlot2MappingOffset, "ConvertPatchyardSlotToPluginSingle");
    mStringValues = std::move(strings);
    return true;
}

// Keeps only the values of child X, renamed to child Y. Values that Y had and values outside X's
// prefix are lost; mId and the child lists stay as they are.
bool PresetData::ConvertPresetChildXToChildY(int inChildX, int inChildY)
{
    if (inChildX == inChildY)
    {
        presetlog::Log(presetlog::kCategory, kLogInfo, "Do not convert when src and dest are identical");
        return false;
    }
    if (PresetUtils::GetSlotNames(0, mId.mInstrumentId).first.empty())
    {
        PRESET_LOG_AT(kLogError, "ConvertPresetChildXToChildY", "Cannot convert slot when no instrument specified - ",
                      mId.ToString());
        return false;
    }
    // Children count from 0 here and slot names from 1, hence the + 1.
    const std::string from = PresetUtils::GetSlotNames(inChildX + 1, mId.mInstrumentId).first;
    const std::string to = PresetUtils::GetSlotNames(inChildY + 1, mId.mInstrumentId).first;
    mValues = MoveValues(mValues, from, to);
    mStringValues = MoveValues(mStringValues, from, to);
    return true;
}

bool PresetData::RemoveSlot(int inSlot)
{
    if (inSlot == 0)
    {
        PRESET_LOG_AT(kLogError, "RemoveSlot", "This preset is a Single - cannot remove slot - ", mId.ToString());
        return false;
    }
    if (mId.mInstrumentId != kPatchyardRow)
    {
        PRESET_LOG_AT(kLogError, "RemoveSlot", "Can remove slot ONLY on Patchyard - ", mId.ToString());
        return false;
    }
    if (inSlot < 0 || static_cast<std::size_t>(inSlot) > mChildren.size())
    {
        PRESET_LOG_AT(kLogError, "RemoveSlot", "Trying to remove slot ", inSlot, " when preset only has ",
                      mChildren.size(), " children - ", mId.ToString());
        return false;
    }
    const std::size_t child = static_cast<std::size_t>(inSlot - 1);
    // The entry is reset rather than erased, so later slots keep their index: after removing slot
    // 1, slot 2 is still mChildren[1] and its "_Slot2_" keys still match.
    mChildren[child] = PresetDataId();
    if (child < mSlotChildren.size())
        mSlotChildren[child].clear();
    const std::string prefix = PatchyardPrefix(inSlot);
    EraseWithPrefix(mValues, prefix);
    EraseWithPrefix(mStringValues, prefix);
    return true;
}

// Drops the values of one child, counted from 0, and leaves mChildren untouched. Patchyard presets
// are refused; RemoveSlot handles those, counting from 1.
bool PresetData::RemoveSingleParameters(int inChild)
{
    if (mId.mInstrumentId == kPatchyardRow)
    {
        PRESET_LOG_AT(kLogError, "RemoveSingleParameters", " Not usable in Patchyard preset.", mId.ToString());
        return false;
    }
    const std::string prefix = PresetUtils::GetSlotNames(inChild + 1, mId.mInstrumentId).first;
    EraseWithPrefix(mValues, prefix);
    EraseWithPrefix(mStringValues, prefix);
    return true;
}

int PresetData::GetSingleInstrumentId() const
{
    if (mId.mInstrumentId != kPatchyardRow)
        return mId.mInstrumentId;
    // An empty list is only logged; the function still answers, with Patchyard itself in mode 1
    // and 0 in other modes.
    if (mChildren.empty())
        PRESET_LOG_AT(kLogError, "GetSingleInstrumentId",
                      "This preset is a Single of Patchyard, it should have children - ", mId.ToString());
    if (mId.mMode == 1)
        return kPatchyardRow;
    return mChildren.empty() ? 0 : mChildren.front().mInstrumentId;
}

// The result 0 is ambiguous: it is returned for a slot out of range and also for a cleared slot,
// whose default identity has instrument 0.
int PresetData::GetInstrumentOnSlot(int inSlot) const
{
    if (inSlot == 0)
        return mId.mInstrumentId;
    if (inSlot > 0 && static_cast<std::size_t>(inSlot) <= mChildren.size())
        return mChildren[static_cast<std::size_t>(inSlot - 1)].mInstrumentId;
    presetlog::Log(presetlog::kCategory, kLogInfo, "Cannot get instrument on slot ", inSlot, " - only ",
                   mChildren.size(), " slots availables");
    return 0;
}

bool PresetData::UpdateVariation()
{
    // Reset before the lookup, so an instrument without an entry, or a preset lacking the
    // parameter, ends with variation 0 instead of the default -1.
    mId.mVariation = 0;
    // Table keys are unsigned; a negative id would be converted to a large positive one, so it is
    // treated as not listed.
    const auto entry = mId.mInstrumentId < 0
                           ? PresetUtils::kInstrumentVariations.end()
                           : PresetUtils::kInstrumentVariations.find(static_cast<unsigned>(mId.mInstrumentId));
    if (entry != PresetUtils::kInstrumentVariations.end())
    {
        const auto value = mValues.find(entry->second.parameterName);
        if (value == mValues.end())
            return false;
        const std::size_t count = entry->second.variationNames.size();
        if (count > 0)
        {
            // Computed in float as stored; a value outside [0, 1] or NaN ends within the names.
            const float scaled = value->second * static_cast<float>(count);
            // With 4 names, 0.5 scales to 2 and gives index 2, while 1.0 scales to 4 and is held
            // at 3. NaN fails both comparisons and keeps 0. The bounds are tested before the cast
            // because converting a float that does not fit the integer type is undefined.
            std::int64_t index = 0;
            if (scaled >= static_cast<float>(count))
                index = static_cast<std::int64_t>(count) - 1;
            else if (scaled > 0.0f)
                index = static_cast<std::int64_t>(scaled);
            mId.mVariation = static_cast<std::int32_t>(index);
        }
    }
    // For instrument 7 the mode follows from the variation: 0 makes it Single, any other Multi,
    // replacing the mode stored before. A missing parameter returns earlier and leaves the mode
    // alone.
    if (mId.mInstrumentId == 7)
        mId.mMode = mId.mVariation != 0 ? 1 : 0;
    return true;
}

// ---- class version 0

namespace detail {

bool ConvertVersion0Value(const std::string& inText, float& outValue)
{
    const char* begin = inText.c_str();
    char* end = nullptr;
    // Cleared first because a successful call need not reset errno; an ERANGE left by earlier code
    // would reject a valid number.
    errno = 0;
    const float value = numbertext::ReadFloat(begin, &end);
    // end equal to begin means that no character was read as a number. On failure outValue keeps
    // its former value.
    if (end == begin || errno == ERANGE)
        return false;
    outValue = value;
    return true;
}

// Runs once both maps are loaded. A text of "0.75" moves to mValues as 0.75, replacing a float
// already under that key, while "Lead" stays a string.
void ConvertVersion0StringValues(PresetData& ioPreset)
{
    for (auto it = ioPreset.mStringValues.begin(); it != ioPreset.mStringValues.end();)
    {
        float value = 0.0f;
        if (ConvertVersion0Value(it->second, value))
        {
            // Stored before the erase below, which destroys the key that it->first refers to.
            ioPreset.mValues[it->first] = value;
            it = ioPreset.mStringValues.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

} // namespace detail

} // namespace JuceCorvaneLib
} // namespace Corvane
