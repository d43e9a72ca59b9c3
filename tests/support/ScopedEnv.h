/*
 * Saves an environment variable's old value before changing it and puts it back on destruction, so
 * scopes on one name must nest.
 */
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

namespace testsupport {

// Sets (or, with nullopt, removes) an environment variable for the scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* inName, std::optional<std::string> inValue) : mName(inName)
    {
        // Copied before the change: setenv or unsetenv below may invalidate the pointer from
        // getenv.
        if (const char* old = ::getenv(inName))
            mOld = old;
        if (inValue)
            ::setenv(inName, inValue->c_str(), 1);
        else
            ::unsetenv(inName);
    }
    ~ScopedEnv()
    {
        if (mOld)
            ::setenv(mName.c_str(), mOld->c_str(), 1);
        else
            ::unsetenv(mName.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string mName;
    // Without a value when the variable was unset; one set to an empty string comes back empty,
    // not removed.
    std::optional<std::string> mOld;
};

} // namespace testsupport
