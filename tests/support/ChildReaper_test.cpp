#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {
namespace ChildReaper_test {

namespace {

// Run by the test below in a copy of this program: leaves a child that never ends on its own.
TEST(ChildReaper, DISABLED_LeavesAChildRunning)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Lets go of the pipe the test reads, which must end with this program.
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        for (;;)
            pause();
    }
    std::printf("child %d\n", static_cast<int>(child));
    std::fflush(stdout);
}

TEST(ChildReaper, AProgramsChildrenDoNotOutliveIt)
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    self[length] = '\0';
    const std::string command = std::string("'") + self +
                                "' --gtest_filter=ChildReaper.DISABLED_LeavesAChildRunning "
                                "--gtest_also_run_disabled_tests 2>/dev/null";
    FILE* program = popen(command.c_str(), "r");
    ASSERT_NE(program, nullptr);
    int child = -1;
    char line[256];
    while (std::fgets(line, sizeof line, program) != nullptr)
        std::sscanf(line, "child %d", &child);
    const int status = pclose(program);
    ASSERT_GT(child, 0) << "the copy printed no child";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const bool gone = kill(child, 0) == -1 && errno == ESRCH;
    if (!gone)
        kill(child, SIGKILL); // not left behind by this test either
    EXPECT_TRUE(gone) << "the child outlived its program";
}

} // namespace

} // namespace ChildReaper_test
} // namespace
