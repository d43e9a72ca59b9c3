#pragma once

// Child processes of the updater's tests. This test program started afresh in a child process,
// with the parent's environment and some variables more: a test file's static set-up reads them
// and does its work in the child before any test would run (the child is asked only to list its
// tests). The test then kills the child where it wants the work interrupted, or lets it end
// itself.

#include "basictools/ProcessMark.h"

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace updatertest {

// The child's pid; -1 when it could not be started.
inline pid_t StartThisProgram(const std::vector<std::string>& inVariables)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry)
        variables.emplace_back(*entry);
    variables.insert(variables.end(), inVariables.begin(), inVariables.end());
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    char program[] = "/proc/self/exe";
    char list[] = "--gtest_list_tests";
    char* arguments[] = {program, list, nullptr};

    const pid_t child = fork();
    if (child == 0)
    {
        execve(program, arguments, environment.data());
        _exit(127);
    }
    return child;
}

// The mark of a process that has ended, as work an ended run left names it: a child reaped at
// once.
inline Corvane::ProcessMark EndedProcessMark()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    Corvane::ProcessMark mark;
    mark.mPid = child;
    mark.mStartTicks = 1;
    return mark;
}

} // namespace updatertest
