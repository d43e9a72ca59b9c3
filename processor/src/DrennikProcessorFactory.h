#pragma once

#include "processor/include/ProcessorInterface.h"

namespace Corvane {
namespace Processor {

// Creates the product's processors; its texts name this library for the plug-in's log.
class DrennikProcessorFactory : public IProcessorFactory
{
public:
    DrennikProcessorFactory();
    ~DrennikProcessorFactory() override = default;

    IProcessor_V3* CreateProcessor() override;
};

} // namespace Processor
} // namespace Corvane
