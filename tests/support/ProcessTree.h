#pragma once

// Processes as /proc shows them: the children and grandchildren of this program, and the files
// this one maps.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The parent's pid and the state from /proc/<pid>/stat; false when unreadable. The command name,
// in parentheses, may hold spaces and parentheses itself: the fields after it start at its last ')'.
inline bool ReadProcessStat(long inPid, long& outParent, char& outState)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/stat", inPid);
    FILE* file = std::fopen(path, "r");
    if (file == nullptr)
        return false;
    char line[512];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    const char* end = read ? std::strrchr(line, ')') : nullptr;
    return end != nullptr && std::sscanf(end + 1, " %c %ld", &outState, &outParent) == 2;
}

// Every pid of /proc with its parent's.
inline std::map<long, long> ProcessParents()
{
    std::map<long, long> parents;
    DIR* proc = opendir("/proc");
    if (proc == nullptr)
        return parents;
    while (const dirent* entry = readdir(proc))
    {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        long parent = -1;
        char state = 0;
        if (end != entry->d_name && *end == '\0' && ReadProcessStat(pid, parent, state))
            parents[pid] = parent;
    }
    closedir(proc);
    return parents;
}

// The processes whose line of parents leads to this program, running or not yet reaped.
inline std::vector<long> DescendantProcesses()
{
    const std::map<long, long> parents = ProcessParents();
    std::vector<long> descendants;
    for (const auto& [pid, parent] : parents)
        for (long above = parent; above > 1;)
        {
            if (above == static_cast<long>(getpid()))
            {
                descendants.push_back(pid);
                break;
            }
            const auto next = parents.find(above);
            above = next == parents.end() ? 0 : next->second;
        }
    return descendants;
}

// True when the process is gone or has ended and waits to be reaped. A first thread that ended
// while others run shows the zombie's state too: those others count.
inline bool ProcessEnded(long inPid)
{
    long parent = 0;
    char state = 0;
    if (!ReadProcessStat(inPid, parent, state))
        return true;
    if (state != 'Z' && state != 'X')
        return false;
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/task", inPid);
    DIR* tasks = opendir(path);
    if (tasks == nullptr)
        return true;
    int running = 0;
    while (const dirent* entry = readdir(tasks))
        if (entry->d_name[0] != '.' && std::strtol(entry->d_name, nullptr, 10) != inPid)
            ++running;
    closedir(tasks);
    return running == 0;
}

// Whether a file whose path holds inName (a library's) is mapped into this program.
inline bool IsMapped(const std::string& inName)
{
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);)
        if (line.find(inName) != std::string::npos)
            return true;
    return false;
}

} // namespace testsupport
