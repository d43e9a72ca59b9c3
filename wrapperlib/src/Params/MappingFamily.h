#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

// How a family picks its target list of the moment.
enum MappingType : std::int32_t
{
    kMappingType_Dest = 0,       // one fixed list
    kMappingType_Instrument = 1, // one list per instrument id
    kMappingType_Slot = 2        // one list per slot number
};

constexpr std::int32_t kDestSlotCurrent = -1;
constexpr std::int32_t kDestSlotAny = -2;

// A parameter a mapping page may drive.
struct MappingDest
{
    std::string mTargetName;
    bool mSelectable = true;
};

// One family of the mapping configuration file: the targets offered to the mapping parameters
// of that name, for one instrument, one slot or unconditionally.
struct MappingFamily
{
    std::string mFamilyName;
    MappingType mMappingType = kMappingType_Dest;
    std::vector<std::vector<MappingDest>> mLists;
    bool mDefaultMapping = true;
    std::array<std::string, 3> mPrefixes;
    bool mAllowEmpty = true;
    std::int32_t mDestSlot = kDestSlotCurrent;
};

} // namespace Corvane::WrapperLib
