/*
 * Keeps the processor libraries in the order they were added and finds them by index, instance
 * name or part of the library path. Failed lookups log an error and return a shared empty
 * descriptor, so the result is always a valid reference. Other results refer into the vector, and
 * a later AddDescriptor may move its elements and leave such a reference dangling.
 */
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"

#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane {
namespace WrapperLib {

namespace {
constexpr const char* kCategory = "description";
}

const ProcessorDescriptor& ProcessorDescriptors::GetDescriptor(std::int32_t inIndex) const
{
    // The sign is tested before the cast, which would turn -1 into a very large index.
    if (inIndex < 0 || static_cast<std::size_t>(inIndex) >= mDescriptors.size())
    {
        wlog::Log(kCategory, kLogError, "parameter not found");
        return mEmptyDescriptor;
    }
    return mDescriptors[static_cast<std::size_t>(inIndex)];
}

const ProcessorDescriptor& ProcessorDescriptors::FindByName(const std::string& inInstanceName) const
{
    // The first match wins; AddDescriptor doesn't refuse a name that is already in the list.
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == inInstanceName)
            return descriptor;
    wlog::Log(kCategory, kLogError, "ProcessorDescriptors: processor not found: ", inInstanceName);
    return mEmptyDescriptor;
}

// The same search as FindByName but without the log line, for callers to whom a missing name is no
// error.
bool ProcessorDescriptors::Exists(const std::string& inInstanceName) const
{
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorInstanceName == inInstanceName)
            return true;
    return false;
}

const ProcessorDescriptor& ProcessorDescriptors::FindByFullName(const std::string& inText) const
{
    // Matches anywhere in the path, so a short text can hit an earlier library than the one meant.
    for (const ProcessorDescriptor& descriptor : mDescriptors)
        if (descriptor.mProcessorType.find(inText) != std::string::npos)
            return descriptor;
    wlog::Log(kCategory, kLogError, "The processor fullname has not been found in any libpath xml tags for ", inText);
    return mEmptyDescriptor;
}

bool ProcessorDescriptors::AddDescriptor(const std::string& inLibraryPath, const std::string& inInstanceName,
                                         bool inIsMain)
{
    if (inLibraryPath.empty() || inInstanceName.empty())
    {
        wlog::Log(kCategory, kLogError, "empty id or type of descriptor");
        return false;
    }
    ProcessorDescriptor descriptor;
    descriptor.mProcessorType = inLibraryPath;
    descriptor.mProcessorInstanceName = inInstanceName;
    // Taken before the push, so the id equals the element's index: the third descriptor gets 2.
    descriptor.mProcessorId = static_cast<std::int32_t>(mDescriptors.size());
    descriptor.mIsMain = inIsMain;
    mDescriptors.push_back(std::move(descriptor));
    return true;
}

std::string& ProcessorDescriptors::Dump(std::string& ioText) const
{
    for (std::size_t i = 0; i < mDescriptors.size(); ++i)
    {
        const ProcessorDescriptor& descriptor = mDescriptors[i];
        // Appends to the caller's text and keeps what it already holds.
        ioText += "ProcessorDescriptor idx" + std::to_string(i) + " Type:" + descriptor.mProcessorType +
                  " Name:" + descriptor.mProcessorInstanceName + " Id:" + std::to_string(descriptor.mProcessorId) +
                  "\n";
    }
    return ioText;
}

} // namespace WrapperLib
} // namespace Corvane
