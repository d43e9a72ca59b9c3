#include "basictools/math/mapping/PotardMappingUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {
namespace PotardMappingCache_test {

namespace {

using namespace Corvane::MappingTools;

// Plug-in instances are built on several host threads at once: every one of them must get the
// same curve object for a tag, and conversions must run alongside creation.
TEST(PotardMappingCacheTest, ConcurrentCreationSharesOneCurvePerTag)
{
    const std::vector<std::string> tags = {"X(2)", "InvX(3)", "PotA", "BipolarVariableCenterInvPow(2,0.3)",
                                           "EnveloppeTime", "Exp(4)"};
    constexpr int kThreads = 8;
    std::vector<std::vector<const IPotardMapping*>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
    {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 200; ++round)
            {
                for (std::size_t i = 0; i < tags.size(); ++i)
                {
                    const Mapping mapping(tags[(i + static_cast<std::size_t>(t)) % tags.size()], -1, 0.f, 1.f);
                    (void)mapping.ValueToNormalized(mapping.NormalizedToValue(0.3f));
                }
            }
            for (const std::string& tag : tags)
                seen[static_cast<std::size_t>(t)].push_back(CreatePotardMapping(tag));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 1; t < kThreads; ++t)
        EXPECT_EQ(seen[static_cast<std::size_t>(t)], seen[0]);
}

} // namespace

} // namespace PotardMappingCache_test
} // namespace
