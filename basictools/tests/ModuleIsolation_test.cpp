// Two shared objects built from the foundation code, loaded into one process, must each keep
// their own logger and Resources: g++ would otherwise merge such statics across modules.
#include "basictools/Resources.h"
#include "basictools/logger/CLog.h"
#include "basictools/tests/ProbeLibrary.h"
#include "basictools/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {
namespace ModuleIsolation_test {

using testsupport::CapturingSink;
using testsupport::ProbeLibrary;

namespace {

std::string RealPath(const std::string& inPath)
{
    char resolved[PATH_MAX];
    return realpath(inPath.c_str(), resolved) ? std::string(resolved) : std::string();
}

} // namespace

TEST(ModuleIsolation, EachModuleHasItsOwnLoggerAndResources)
{
    ProbeLibrary a(TOLVA_PROBE_A);
    const void* aLogger = a.LoggerAddress();
    const void* aResources = a.ResourcesAddress();
    ProbeLibrary b(TOLVA_PROBE_B);

    const void* mainLogger = CSingleton<CLog>::getInstance();
    const void* mainResources = CSingleton<Corvane::Resources>::getInstance();
    EXPECT_NE(a.LoggerAddress(), b.LoggerAddress());
    EXPECT_NE(a.LoggerAddress(), mainLogger);
    EXPECT_NE(b.LoggerAddress(), mainLogger);
    EXPECT_NE(a.ResourcesAddress(), b.ResourcesAddress());
    EXPECT_NE(a.ResourcesAddress(), mainResources);
    // One logger per module, kept while other modules load and create theirs.
    EXPECT_EQ(a.LoggerAddress(), aLogger);
    EXPECT_EQ(a.ResourcesAddress(), aResources);

    // Each module finds its own file, and so its own product name.
    EXPECT_EQ(std::string(a.ModulePath()), RealPath(TOLVA_PROBE_A));
    EXPECT_EQ(std::string(b.ModulePath()), RealPath(TOLVA_PROBE_B));
    EXPECT_EQ(std::string(a.ProductName()), "libtolva_probe_a");
    EXPECT_EQ(std::string(b.ProductName()), "libtolva_probe_b");
    EXPECT_NE(CSingleton<Corvane::Resources>::getInstance()->GetProductName(), "libtolva_probe_a");
}

TEST(ModuleIsolation, ConfigurationAndSinkStayInTheirModule)
{
    ProbeLibrary a(TOLVA_PROBE_A);
    ProbeLibrary b(TOLVA_PROBE_B);

    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "log.conf", "gui debug\n");
    a.LoadConfig((dir / "log.conf").c_str());
    EXPECT_EQ(a.CategoryLevel("gui"), kLogDebug);
    EXPECT_EQ(b.CategoryLevel("gui"), kLogWarning);
    EXPECT_EQ(CSingleton<CLog>::getInstance()->GetLevel("gui"), kLogWarning);

    CapturingSink sinkA;
    CapturingSink sinkMain;
    a.SetSink(&sinkA);
    CSingleton<CLog>::getInstance()->mOutput = &sinkMain;
    a.Log("gui", kLogDebug, "from a");
    b.Log("gui", kLogError, "from b");
    CSingleton<CLog>::getInstance()->buildLog("gui", kLogError, "from main");

    ASSERT_EQ(sinkA.Lines().size(), 1u);
    EXPECT_NE(sinkA.Lines()[0].find("from a"), std::string::npos);
    ASSERT_EQ(sinkMain.Lines().size(), 1u);
    EXPECT_NE(sinkMain.Lines()[0].find("from main"), std::string::npos);

    a.SetSink(nullptr);
    CSingleton<CLog>::getInstance()->mOutput = nullptr;
}

} // namespace ModuleIsolation_test
} // namespace
