#pragma once

#include "basictools/logger/CLog.h"

#include <exception>

namespace Corvane {
namespace Updater {

// Runs the body of a framework callback (timer, button, paint, event): nothing it throws may
// reach the message loop, so it is logged and dropped.
template <typename Body>
void GuardCallback(const char* inWhere, Body&& inBody) noexcept
{
    try
    {
        inBody();
    }
    catch (const std::exception& error)
    {
        try
        {
            CSingleton<CLog>::getInstance()->buildLog("update_manager", kLogError, inWhere, ": ", error.what());
        }
        catch (...)
        {
        }
    }
    catch (...)
    {
        try
        {
            CSingleton<CLog>::getInstance()->buildLog("update_manager", kLogError, inWhere, ": unknown exception");
        }
        catch (...)
        {
        }
    }
}

} // namespace Updater
} // namespace Corvane
