/*
 * Pairs one Acquire with one Release, so each live object accounts for exactly one logger
 * reference.
 */
#include "processor/src/LoggerReference.h"

#include "basictools/logger/LogHandler.h"

namespace Corvane {
namespace Processor {

LoggerReference::LoggerReference()
{
    LogHandler::Acquire();
}

LoggerReference::~LoggerReference()
{
    LogHandler::Release("Processor");
}

} // namespace Processor
} // namespace Corvane
