/*
 * Hands the command line to RunUpdater and returns its result as the exit status.
 */
#include "updatemanager/src/updater/UpdaterApplication.h"

int main(int argc, char* argv[])
{
    return Corvane::Updater::RunUpdater(argc, argv);
}
