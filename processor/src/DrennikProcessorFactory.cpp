/*
 * Fills the factory's text fields and hands out heap-allocated processors; GetProcessorFactory,
 * exported with C linkage, returns a new factory on each call.
 */
#include "processor/src/DrennikProcessorFactory.h"

#include "processor/src/DrennikProcessor.h"

#include <cstdio>

namespace Corvane {
namespace Processor {

DrennikProcessorFactory::DrennikProcessorFactory()
{
    std::snprintf(mVersion, sizeof(mVersion), "%s", "1.0.0");
    std::snprintf(mVendor, sizeof(mVendor), "%s", "Corvane");
    std::snprintf(mName, sizeof(mName), "%s", "Tolva-Pre");
}

IProcessor_V3* DrennikProcessorFactory::CreateProcessor()
{
    // The constructor loads the engine and throws std::runtime_error when that fails.
    return new DrennikProcessor();
}

} // namespace Processor
} // namespace Corvane

extern "C" CORVANE_PROCESSOR_API Corvane::Processor::IProcessorFactory* GetProcessorFactory()
{
    return new Corvane::Processor::DrennikProcessorFactory();
}
