#pragma once

#include "basictools/CSingleton.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// One processor library of the main contents file.
struct ProcessorDescriptor
{
    std::string mProcessorType;         // full path of the library
    std::string mProcessorInstanceName; // unique instance name
    std::int32_t mProcessorId = -1;     // position in the list; -1 in the empty descriptor
    bool mIsMain = false;
};

// The process-wide list of processor libraries, filled once while the main contents file is
// read (under the loader's lock) and only read afterwards.
class ProcessorDescriptors : public CSingleton<ProcessorDescriptors>
{
public:
    ProcessorDescriptors() = default;
    ~ProcessorDescriptors() override = default;

    std::uint32_t GetCount() const { return static_cast<std::uint32_t>(mDescriptors.size()); }
    // The lookups give the empty descriptor (id -1) when nothing matches; callers copy what they keep.
    const ProcessorDescriptor& GetDescriptor(std::int32_t inIndex) const;
    const ProcessorDescriptor& FindByName(const std::string& inInstanceName) const;
    bool Exists(const std::string& inInstanceName) const;
    // The first descriptor whose library path contains the text.
    const ProcessorDescriptor& FindByFullName(const std::string& inText) const;
    bool AddDescriptor(const std::string& inLibraryPath, const std::string& inInstanceName, bool inIsMain);
    std::string& Dump(std::string& ioText) const;

private:
    std::vector<ProcessorDescriptor> mDescriptors;
    ProcessorDescriptor mEmptyDescriptor;
};

} // namespace WrapperLib
} // namespace Corvane
