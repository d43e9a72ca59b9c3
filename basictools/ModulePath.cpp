/*
 * Finds the file of the module this code is linked into by asking the dynamic loader, makes a
 * relative answer absolute and tidies it; the other two functions work on the text alone.
 */
#include "basictools/ModulePath.h"

#include <dlfcn.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

std::string CollapseCurrentDirSegments(const std::string& inPath)
{
    std::string path = inPath;
    std::size_t pos = 0;
    while ((pos = path.find("/./", pos)) != std::string::npos)
    {
        path.replace(pos, 3, "/");
        // Searching resumes after the slash just written, so "/a/././b" becomes "/a/./b".
        pos += 1;
    }
    return path;
}

std::string GetDyLibFullPath()
{
    Dl_info info{};
    // The function's own address selects the module.
    if (dladdr(reinterpret_cast<void*>(&GetDyLibFullPath), &info) == 0 || !info.dli_fname)
    {
        std::fputs("dladdr failed\n", stderr);
        return std::string();
    }
    std::string path = info.dli_fname;
    // glibc reports the main program by the name it was started with, which can be relative
    // or a bare name found through PATH.
    if (path.empty() || path.front() != '/')
    {
        char resolved[PATH_MAX];
        if (!path.empty() && realpath(path.c_str(), resolved))
            path = resolved;
        else if (realpath("/proc/self/exe", resolved))
            path = resolved;
    }
    return CollapseCurrentDirSegments(path);
}

std::string GetParentFolder(const std::string& inPath)
{
    // "/a/b/" gives "/a", while "/a" and a path of slashes only give "".
    std::size_t end = inPath.find_last_not_of("/\\");
    if (end == std::string::npos)
        return std::string();
    std::size_t slash = inPath.rfind('/', end);
    if (slash == std::string::npos)
        return std::string();
    return inPath.substr(0, slash);
}
