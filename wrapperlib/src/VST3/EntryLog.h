#pragma once

#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane {
namespace WrapperLib {

// The "In : " and "Out : " lines of a host entry point ("File.cpp:12 [ operation ] "), at debug
// level. Never used on the audio thread's per-block path: the logger writes synchronously.
class ScopedEntryLog
{
public:
    ScopedEntryLog(const char* inCategory, const char* inFile, int inLine, const char* inOperation)
        : mCategory(inCategory), mFile(wlog::BaseName(inFile)), mLine(inLine), mOperation(inOperation)
    {
        wlog::Log(mCategory, kLogDebug, "In : ", mFile, ":", mLine, " [ ", mOperation, " ] ");
    }

    ~ScopedEntryLog()
    {
        try
        {
            wlog::Log(mCategory, kLogDebug, "Out : ", mFile, ":", mLine, " [ ", mOperation, " ] ");
        }
        catch (...)
        {
        }
    }

    ScopedEntryLog(const ScopedEntryLog&) = delete;
    ScopedEntryLog& operator=(const ScopedEntryLog&) = delete;

private:
    const char* mCategory;
    const char* mFile;
    int mLine;
    const char* mOperation;
};

} // namespace WrapperLib
} // namespace Corvane

#define WRAPPER_ENTRY_LOG(inCategory, inOperation) \
    ::Corvane::WrapperLib::ScopedEntryLog entryLog_(inCategory, __FILE__, __LINE__, inOperation)
