#include "updatemanager/src/updater/CommandLine.h"

#include <unistd.h>

namespace Corvane {
namespace Updater {

CommandLine ParseCommandLine(const std::vector<std::string>& inArguments)
{
    CommandLine result;
    bool nextIsSku = false;
    bool nextIsServer = false;
    bool afterDoubleDash = false;
    for (const std::string& argument : inArguments)
    {
        if (afterDoubleDash)
            result.mRelaunch.push_back(argument);
        else if (nextIsSku)
        {
            result.mSku = argument;
            nextIsSku = false;
        }
        else if (nextIsServer)
        {
            result.mServer = argument;
            nextIsServer = false;
        }
        else if (argument == "--product-sku")
            nextIsSku = true;
        else if (argument == "--server")
            nextIsServer = true;
        else if (argument == "--")
            afterDoubleDash = true;
    }
    result.mValid = !nextIsSku && !result.mSku.empty();
    return result;
}

std::string UsageText()
{
    return "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n"
           "Example: updater --product-sku myproduct -- \"/Application/Corvane/My Product.app\" myarg1 myarg2\n";
}

void Relaunch(const std::vector<std::string>& inCommand)
{
    if (inCommand.empty())
        return;
    // The arguments reach the product exactly as the caller gave them.
    std::vector<std::string> arguments = inCommand;
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
}

} // namespace Updater
} // namespace Corvane
