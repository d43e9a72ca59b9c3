#pragma once
// A command prefix that runs a program (one that is no test program, such as the test host) as a
// user without any home: HOME relative, no XDG_DATA_HOME, and a password database, private to the
// command's mount namespace, that gives the user an empty home. Without it the product would fall
// back on the real home of the password database. Making the namespace needs root; Available()
// says whether this machine lets the suite do it.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace testsupport {

class HiddenPasswordHome
{
public:
    // inFolder: where the private password file and the script are written.
    explicit HiddenPasswordHome(const std::string& inFolder)
        : mPasswords(inFolder + "/passwd"), mScript(inFolder + "/without-home.sh")
    {
        std::ifstream system("/etc/passwd");
        std::ofstream passwords(mPasswords);
        const std::string uid = std::to_string(getuid());
        for (std::string line; std::getline(system, line);)
        {
            // name:password:uid:gid:gecos:home:shell, the home emptied for this user.
            std::istringstream fields(line);
            std::string field[7];
            for (std::string& part : field)
                std::getline(fields, part, ':');
            if (field[2] == uid)
                field[5].clear();
            for (int i = 0; i < 7; ++i)
                passwords << field[i] << (i < 6 ? ":" : "\n");
        }
        std::ofstream(mScript) << "#!/bin/sh\nmount --bind '" << mPasswords << "' /etc/passwd || exit 99\n"
                               << "exec env -u XDG_DATA_HOME HOME=relative \"$@\"\n";
    }

    static bool Available() { return std::system("unshare --mount true >/dev/null 2>&1") == 0; }

    // Put before the program and its arguments in a shell command.
    std::string Prefix() const { return "unshare --mount sh '" + mScript + "' "; }

private:
    std::string mPasswords;
    std::string mScript;
};

} // namespace testsupport
