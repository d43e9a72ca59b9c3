#pragma once

namespace Corvane {
namespace Processor {

// Holds a reference on this library's logger for the owner's lifetime, so the logger outlives
// every processor that may still log; the last reference released deletes it.
class LoggerReference
{
public:
    LoggerReference();
    ~LoggerReference();
    LoggerReference(const LoggerReference&) = delete;
    LoggerReference& operator=(const LoggerReference&) = delete;
};

} // namespace Processor
} // namespace Corvane
