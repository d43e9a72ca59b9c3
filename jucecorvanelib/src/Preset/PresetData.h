#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The identity of a preset. Field order is the order of the archive body.
class PresetDataId
{
public:
    static constexpr unsigned kArchiveVersion = 7;
    PresetDataId() = default;
    PresetDataId(const std::string& inPack, const std::string& inName, const std::string& inType,
                 const std::string& inSoundDesigner, std::int32_t inMode);

    // Compares everything but the variation, the product ids and tag and the metadata.
    friend bool operator==(const PresetDataId& inLeft, const PresetDataId& inRight);
    friend bool operator!=(const PresetDataId& inLeft, const PresetDataId& inRight) { return !(inLeft == inRight); }
    // The browser's ordering; identities equal in every ordered field are not ordered.
    friend bool operator<(const PresetDataId& inLeft, const PresetDataId& inRight);

    std::string GetMetadata(const std::string& inKey, const std::string& inDefault) const;

    // The one-line text appended to the preset code's log messages.
    std::string ToString() const;

    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    std::string mName;
    std::string mPack;
    std::int32_t mInstrumentId = 0;
    std::string mSoundDesigner;
    std::string mType = "Unknown";
    std::vector<std::string> mCharacteristics;
    bool mFactory = false;
    bool mFavorite = false;
    std::string mComment;
    std::uint64_t mTimeLastSave = 0;
    std::string mInstrumentVersion;
    std::int32_t mVariation = -1;
    // Archived, copied and compared, never interpreted.
    std::array<std::uint8_t, 3> mReservedFlags{0, 0, 0};
    // 0 Single, 1 Multi (kMultiMode), 2 a child prepared for loading into a slot.
    static constexpr std::int32_t kMultiMode = 1;
    std::int32_t mMode = 0;
    std::vector<std::int32_t> mProductIds;
    std::string mProductTag;
    std::map<std::string, std::string> mMetadata;
};

// A preset: its values, its identity and the identities of its children.
class PresetData
{
public:
    static constexpr unsigned kArchiveVersion = 7;
    PresetData() = default;

    friend bool operator==(const PresetData& inLeft, const PresetData& inRight);
    friend bool operator!=(const PresetData& inLeft, const PresetData& inRight) { return !(inLeft == inRight); }
    friend bool operator<(const PresetData& inLeft, const PresetData& inRight) { return inLeft.mId < inRight.mId; }

    // Copies every value of inOther over this preset's values; always true.
    bool MergeValues(const PresetData& inOther);

    // Single and Multi forms. Each answers true when it changed the preset and false, with a log
    // line, when it refused; a refusal leaves the preset unchanged.
    bool ConvertPresetToPatchyardSlot(int inSlot, std::int32_t inMode);
    bool ConvertPatchyardSlotToPluginSingle(int inSlot);
    bool ConvertPresetChildXToChildY(int inChildX, int inChildY);
    bool RemoveSlot(int inSlot);
    bool RemoveSingleParameters(int inChild);
    int GetSingleInstrumentId() const;
    int GetInstrumentOnSlot(int inSlot) const;

    // Sets mVariation from the instrument's variation parameter; false when the preset lacks it.
    bool UpdateVariation();

    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    std::map<std::string, float> mValues;
    std::map<std::string, std::string> mStringValues;
    PresetDataId mId;
    std::vector<PresetDataId> mChildren;
    std::vector<std::vector<PresetDataId>> mSlotChildren;
};

// The favourite mark of a factory preset, kept in the preset's ".info" side file.
class PresetDataFactoryModified
{
public:
    static constexpr unsigned kArchiveVersion = 7;
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    bool mFavorite = false;
};

// Reads only the identity of a preset archive into the bound preset.
class PresetDataParseHelper
{
public:
    static constexpr unsigned kArchiveVersion = 0;
    explicit PresetDataParseHelper(PresetData& inPreset) : mPreset(inPreset) {}

    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

private:
    PresetData& mPreset;
};

struct SPresetInfo
{
    static constexpr unsigned kArchiveVersion = 1;
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    std::int32_t mIndex = 0;
    // Relative to the presets folder: product, "Factory" or "User", pack, name.
    std::string mPresetPath;
};

struct SPlaylistInfo
{
    static constexpr unsigned kArchiveVersion = 1;
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    std::int32_t mIndex = 0;
    std::string mName;
    std::vector<SPresetInfo> mPresets;
};

struct SPlaylists
{
    static constexpr unsigned kArchiveVersion = 1;
    template <class Archive>
    void serialize(Archive& ioArchive, unsigned inVersion);

    std::vector<SPlaylistInfo> mPlaylists;
};

// The variation rule under the name other modules use.
inline bool UpdatePresetVariation(PresetData& ioPreset)
{
    return ioPreset.UpdateVariation();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
