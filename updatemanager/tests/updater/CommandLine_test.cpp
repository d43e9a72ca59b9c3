/*
 * Runs ParseCommandLine over a table of argument vectors and compares the four result fields, then
 * pins UsageText to its exact wording. The table rows share one loop, and each expectation prints
 * the row's label, so a failing row is named and the later rows still run.
 */
#include "updatemanager/src/updater/CommandLine.h"

#include <gtest/gtest.h>

namespace {
namespace CommandLine_test {

using Corvane::Updater::CommandLine;
using Corvane::Updater::ParseCommandLine;

namespace {

using Args = std::vector<std::string>;

} // namespace

TEST(UpdaterCommandLine, Cases)
{
    // In these rows a command line is valid exactly when a SKU that is not empty was found; a
    // missing server leaves it valid. An option takes the next word whatever it looks like: in
    // "--server --product-sku tolva" the server becomes "--product-sku", "tolva" is left as an
    // unknown word, and no SKU is found.
    const struct
    {
        const char* mWhat;
        Args mArguments;
        bool mValid;
        std::string mSku;
        std::string mServer;
        Args mRelaunch;
    } cases[] = {
        {"nothing", {}, false, "", "", {}},
        {"SKU option alone", {"--product-sku"}, false, "", "", {}},
        {"empty SKU", {"--product-sku", ""}, false, "", "", {}},
        {"SKU", {"--product-sku", "tolva"}, true, "tolva", "", {}},
        {"server first", {"--server", "h:1", "--product-sku", "tolva"}, true, "tolva", "h:1", {}},
        {"server last", {"--product-sku", "tolva", "--server", "h:1"}, true, "tolva", "h:1", {}},
        {"server value missing", {"--product-sku", "tolva", "--server"}, true, "tolva", "", {}},
        {"server takes the SKU option", {"--server", "--product-sku", "tolva"}, false, "", "--product-sku", {}},
        {"SKU takes the double dash", {"--product-sku", "--", "a", "b"}, true, "--", "", {}},
        {"second SKU wins", {"--product-sku", "a", "--product-sku", "b"}, true, "b", "", {}},
        {"unknown words ignored", {"-v", "--product-sku", "a", "x"}, true, "a", "", {}},
        {"case matters", {"--Product-Sku", "a"}, false, "", "", {}},
        {"options after the dash are relaunch words",
         {"--product-sku", "a", "--", "/opt/p", "--server", "h", "--product-sku", "b"},
         true,
         "a",
         "",
         {"/opt/p", "--server", "h", "--product-sku", "b"}},
        {"words kept as given",
         {"--product-sku", "a", "--", "/opt/My Product/run", "\"quoted\"", "", "it's", "$HOME"},
         true,
         "a",
         "",
         {"/opt/My Product/run", "\"quoted\"", "", "it's", "$HOME"}},
        {"dash without words", {"--product-sku", "a", "--"}, true, "a", "", {}},
        {"SKU after the dash does not count", {"--", "--product-sku", "a"}, false, "", "", {"--product-sku", "a"}},
    };
    for (const auto& c : cases)
    {
        // The fields are compared for invalid rows too, so whatever was parsed before the verdict
        // is part of the contract.
        const CommandLine parsed = ParseCommandLine(c.mArguments);
        EXPECT_EQ(parsed.mValid, c.mValid) << c.mWhat;
        EXPECT_EQ(parsed.mSku, c.mSku) << c.mWhat;
        EXPECT_EQ(parsed.mServer, c.mServer) << c.mWhat;
        EXPECT_EQ(parsed.mRelaunch, c.mRelaunch) << c.mWhat;
    }
}

TEST(UpdaterCommandLine, UsageText)
{
    // Compares the whole text, including the final newline and the quotes around the example path,
    // which holds a space.
    EXPECT_EQ(Corvane::Updater::UsageText(),
              "Usage: updater --product-sku SKU [-- RELAUNCH_ARG [RELAUNCH_ARG ...]]\n"
              "Example: updater --product-sku myproduct -- \"/Application/Corvane/My Product.app\" myarg1 myarg2\n");
}

} // namespace CommandLine_test
} // namespace
