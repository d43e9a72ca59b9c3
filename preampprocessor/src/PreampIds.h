#pragma once

#include "pluginterfaces/base/funknown.h"

#include <cstdint>

// The product's identity towards VST3 hosts. The class ids were drawn once and never change:
// hosts store them in sessions and plug-in lists.
namespace Corvane {
namespace Preamp {

inline const Steinberg::FUID kProcessorClassId(0x5FAF4CDF, 0xFDF444F6, 0xAF33F6BC, 0xE5B588E8);
inline const Steinberg::FUID kControllerClassId(0xAEEA97CD, 0x9E96428C, 0x9AC9BB1F, 0x2716DB4D);

constexpr const char* kPlugInName = "Tolva-Pre";
constexpr const char* kVersion = "1.1.0.388";
// The SDK text the classes declare, whatever the SDK copy we compile against says of itself.
constexpr const char* kSdkVersion = "VST 3.5.2";
constexpr const char* kVendor = "Corvane";
constexpr const char* kVendorUrl = "";
constexpr const char* kVendorEmail = "";
constexpr const char* kSubCategories = "Fx";

// Towards VST 2 hosts: the plug-in's unique id (drawn once, never changes) and version 1.1.0.
constexpr std::int32_t kVst2UniqueId = ('T' << 24) | ('v' << 16) | ('P' << 8) | 'r';
constexpr std::int32_t kVst2Version = 1100;

} // namespace Preamp
} // namespace Corvane
