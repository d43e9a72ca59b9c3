#pragma once

#include <string>

// Plain entry points of the module's logger. The per-level functions are safe from any thread.
namespace LogHandler {

void LogDebug(const std::string& inCategory, const std::string& inMessage);
void LogInfo(const std::string& inCategory, const std::string& inMessage);
void LogNotice(const std::string& inCategory, const std::string& inMessage);
void LogWarning(const std::string& inCategory, const std::string& inMessage);
void LogError(const std::string& inCategory, const std::string& inMessage);

// Logs a failed assertion and throws std::logic_error("false") unless the category is at assert.
void LogAssertFailure(const std::string& inCategory, const std::string& inMessage);

// Takes a reference on the logger; the first one of the module reads "log.conf".
void Init();
// Takes a reference on the logger without reading any configuration (modules whose logger
// stays unconfigured, such as the processor library).
void Acquire();
// Drops a reference taken by Init or Acquire; the last one resets the logger to the state of a
// new one (CLog::Reset), so that the next Init reads the configuration again.
void Release(const std::string& inCaller);
int GetRefCount();

} // namespace LogHandler
