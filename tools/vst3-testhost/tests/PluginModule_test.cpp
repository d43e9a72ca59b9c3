/*
 * Checks how a plug-in path turns into a binary path, and what opening a module gives back on
 * failure and on success. Folders made under a temporary directory drive the path rules and two of
 * the load failures, while the fake bundles named through FakeBundle cover the later stages of
 * loading. PluginModule::Open reports trouble as a null module plus an error text, so the failure
 * test looks at both. The vendor, class and id values expected from a good module repeat what
 * fakeplugin/FakePlugin.cpp reports and have to change with it.
 */
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/PluginModule.h"
#include "tools/vst3-testhost/tests/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace
{
namespace PluginModule_test
{

using namespace Vst3TestHost;

namespace
{

TEST(PluginModule, ResolvesBundleFoldersToTheirLinuxBinary)
{
    testsupport::TempDir temp;
    const std::string bundle = temp.Path() + "/My Plug.vst3";
    const std::string odd = temp.Path() + "/odd";
    ASSERT_EQ(mkdir(bundle.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(odd.c_str(), 0755), 0);

    struct Case
    {
        std::string mIn;
        std::string mOut;
    };
    // An existing folder maps to its Contents/x86_64-linux binary, named after the folder without
    // .vst3 or trailing slashes; the extension is not required. The last two paths were never
    // created, and both come back unchanged, even the one that ends in .vst3.
    const Case cases[] = {
        {bundle, bundle + "/Contents/x86_64-linux/My Plug.so"},
        {bundle + "//", bundle + "/Contents/x86_64-linux/My Plug.so"},
        {odd, odd + "/Contents/x86_64-linux/odd.so"},
        {temp.Path() + "/lib.so", temp.Path() + "/lib.so"},
        {temp.Path() + "/Missing.vst3", temp.Path() + "/Missing.vst3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginModule::ResolveBinaryPath(c.mIn), c.mOut) << c.mIn;
}

TEST(PluginModule, FailsCleanlyOnBrokenModules)
{
    testsupport::TempDir temp;
    const std::string notALibrary = temp.Path() + "/Text.vst3/Contents/x86_64-linux";
    ASSERT_EQ(std::system(("mkdir -p '" + notALibrary + "'").c_str()), 0);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(notALibrary + "/Text.so") << "not a library";

    struct Case
    {
        std::string mPath;
        std::string mErrorPart;
    };
    // Ordered by how far loading gets: no binary, a binary that is no library, missing entry
    // functions, an entry that fails, and last a missing factory export.
    const Case cases[] = {
        {temp.Path() + "/Missing.vst3", "no plug-in binary at " + temp.Path() + "/Missing.vst3"},
        {temp.Path(), "no plug-in binary at"},
        {temp.Path() + "/Text.vst3", "could not load"},
        {FakeBundle("FakeNoEntry"), "exports no module entry and exit"},
        {FakeBundle("FakeEntryFails"), "ModuleEntry of"},
        {FakeBundle("FakeNoFactory"), "does not export GetPluginFactory"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_EQ(PluginModule::Open(c.mPath, error), nullptr) << c.mPath;
        EXPECT_NE(error.find(c.mErrorPart), std::string::npos) << c.mPath << ": " << error;
    }
}

TEST(PluginModule, ReadsTheFactoryThroughEitherEntryPoint)
{
    for (const char* name : {"FakeGain", "FakeGainBundleEntry"})
    {
        std::string error;
        auto module = PluginModule::Open(FakeBundle(name), error);
        ASSERT_NE(module, nullptr) << error;
        // Compares the end of the path: for FakeGain the last 8 + 3 characters, which are
        // FakeGain.so.
        EXPECT_EQ(module->GetBinaryPath().substr(module->GetBinaryPath().size() - std::string(name).size() - 3),
                  std::string(name) + ".so");

        const FactoryInfo factory = module->GetFactoryInfo();
        EXPECT_EQ(factory.mVendor, "Fake Vendor");
        EXPECT_EQ(factory.mUrl, "https://fake.invalid");
        EXPECT_EQ(factory.mEmail, "fake@fake.invalid");

        const auto classes = module->GetClassInfos();
        ASSERT_EQ(classes.size(), 2u);
        EXPECT_EQ(classes[0].mCategory, "Audio Module Class");
        EXPECT_EQ(classes[0].mName, "Fake Gain");
        EXPECT_EQ(classes[0].mVersion, "1.2.3.4");
        EXPECT_EQ(classes[0].mSdkVersion, "VST 3.5.2");
        EXPECT_EQ(classes[0].mSubCategories, "Fx");
        // The four 32-bit words of kComponentCid written one after the other; the controller's id
        // below differs in the eighth digit.
        EXPECT_EQ(classes[0].mCidText, "6A1F0C213E2B4D579C1B8E4052D7A3F1");
        EXPECT_EQ(classes[1].mCategory, "Component Controller Class");

        auto controller = module->FindClass("Component Controller Class");
        ASSERT_TRUE(controller.has_value());
        EXPECT_EQ(controller->mCidText, "6A1F0C223E2B4D579C1B8E4052D7A3F1");
        EXPECT_FALSE(module->FindClass("No Such Class").has_value());
    }
}

}  // namespace

}  // namespace PluginModule_test
}  // namespace
