#pragma once

// Constants shared by the two portable binary archives. Their bytes are stored in parameter
// values, so none of these may change.

namespace boost {
namespace archive {
namespace portable_binary {

// Constructor flag bits besides boost::archive::no_header (1) and no_codecvt (2).
constexpr unsigned int kBigEndianFlag = 0x4000;    // integers stored most significant byte first
constexpr unsigned int kLittleEndianFlag = 0x8000; // integers stored least significant byte first
constexpr unsigned int kEndianFlagMask = kBigEndianFlag | kLittleEndianFlag;

constexpr const char* kSignature = "serialization::archive";

// The stored format is fixed at this library version, whatever Boost itself would write.
constexpr unsigned int kLibraryVersion = 10;

} // namespace portable_binary
} // namespace archive
} // namespace boost
