#pragma once

// The archive bodies of the preset records: written at the current class version, read at every
// class version ever written.
#include "jucecorvanelib/src/Preset/PresetArchive.h"
#include "jucecorvanelib/src/Preset/PresetData.h"

#include <stdexcept>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace detail {

// The text-to-float conversion of class-version-0 string values ("C" locale, leading blanks
// skipped, longest numeric prefix); false when the text has no number or leaves the float range.
bool ConvertVersion0Value(const std::string& inText, float& outValue);

// Moves every convertible string value of a class-version-0 preset to the float values.
void ConvertVersion0StringValues(PresetData& ioPreset);

// The leading fields of a class-version-0 preset, stored ahead of its identity.
struct SVersion0Head
{
    std::uint8_t mFlags[3] = {0, 0, 0};
    std::int32_t mMode = 0;

    template <class Archive>
    void Read(Archive& ioArchive)
    {
        bool dropped = false;
        ioArchive & mFlags[0] & mFlags[1] & mFlags[2] & mMode & dropped;
    }
    void ApplyTo(PresetDataId& ioId) const
    {
        // The first number read is the second flag.
        ioId.mReservedFlags = {mFlags[1], mFlags[0], mFlags[2]};
        ioId.mMode = mMode <= 1 ? mMode : 1;
    }
};

inline void CheckReadableVersion(const char* inRecord, unsigned inVersion)
{
    if (inVersion > 7)
        throw std::runtime_error(std::string(inRecord) + " version " + std::to_string(inVersion) +
                                 " is too high. Can't read preset.");
}

} // namespace detail

template <class Archive>
void PresetDataId::serialize(Archive& ioArchive, unsigned inVersion)
{
    detail::CheckReadableVersion("PresetDataId", inVersion);
    ioArchive & mName;
    if constexpr (Archive::kIsLoading)
    {
        if (inVersion == 0)
        {
            ioArchive & mSoundDesigner & mType & mFactory;
            mPack = mFactory ? "Factory" : "User";
            return;
        }
    }
    ioArchive & mPack & mInstrumentId & mSoundDesigner & mType & mCharacteristics & mFactory & mFavorite & mComment &
        mTimeLastSave & mInstrumentVersion;
    if (inVersion >= 2)
        ioArchive & mReservedFlags[0] & mReservedFlags[1] & mReservedFlags[2] & mMode;
    if (inVersion >= 4)
        ioArchive & mVariation;
    if (inVersion >= 5)
        ioArchive & mProductIds & mProductTag;
    if constexpr (Archive::kIsLoading)
    {
        if (inVersion == 6)
        {
            std::uint64_t sampleDuration = 0;
            ioArchive & sampleDuration;
            if (sampleDuration != 0)
                mMetadata["SampleDuration"] = std::to_string(sampleDuration);
        }
    }
    if (inVersion == 7)
        ioArchive & mMetadata;
}

template <class Archive>
void PresetData::serialize(Archive& ioArchive, unsigned inVersion)
{
    detail::CheckReadableVersion("PresetData", inVersion);
    detail::SVersion0Head head;
    if constexpr (Archive::kIsLoading)
    {
        if (inVersion == 0)
            head.Read(ioArchive);
    }
    ioArchive & mId;
    if constexpr (Archive::kIsLoading)
    {
        if (inVersion == 0)
            head.ApplyTo(mId);
    }
    ioArchive & mChildren;
    if (inVersion >= 3)
        ioArchive & mSlotChildren;
    ioArchive & mValues & mStringValues;
    if constexpr (Archive::kIsLoading)
    {
        if (inVersion == 0)
            detail::ConvertVersion0StringValues(*this);
    }
}

template <class Archive>
void PresetDataParseHelper::serialize(Archive& ioArchive, unsigned inVersion)
{
    static_assert(Archive::kIsLoading, "the identity view only reads");
    detail::CheckReadableVersion("PresetData", inVersion);
    detail::SVersion0Head head;
    if (inVersion == 0)
        head.Read(ioArchive);
    ioArchive & mPreset.mId;
    if (inVersion == 0)
        head.ApplyTo(mPreset.mId);
}

template <class Archive>
void PresetDataFactoryModified::serialize(Archive& ioArchive, unsigned)
{
    ioArchive & mFavorite;
}

template <class Archive>
void SPresetInfo::serialize(Archive& ioArchive, unsigned)
{
    ioArchive & mPresetPath & mIndex;
}

template <class Archive>
void SPlaylistInfo::serialize(Archive& ioArchive, unsigned)
{
    ioArchive & mName & mIndex & mPresets;
}

template <class Archive>
void SPlaylists::serialize(Archive& ioArchive, unsigned)
{
    ioArchive & mPlaylists;
}

// A whole record with the archive header, for records other than the preset (which has
// SerializePreset and DeserializePreset).
template <class Record>
void WriteArchive(std::ostream& ioStream, const Record& inRecord)
{
    TextOArchive archive(ioStream);
    archive & inRecord;
    archive.Finish();
}

template <class Record>
void ReadArchive(std::istream& ioStream, Record& ioRecord)
{
    TextIArchive archive(ioStream);
    archive & ioRecord;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
