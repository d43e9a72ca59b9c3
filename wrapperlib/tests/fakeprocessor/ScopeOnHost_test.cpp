// The oscilloscope on the address the processing host publishes for a feedback channel.
#include "wrapperlib/tests/fakeprocessor/ProcessingTestSupport.h"

#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {
namespace ScopeOnHost_test {

using namespace ProcessingTest;
using namespace FakeProcessorTest;

namespace {

using Corvane::JuceCorvaneLib::Oscilloscope;

// Adds nothing to the shared fixture; it only gives this test its own suite name.
class ScopeOnHostTest : public ProcessingFixture
{
};

TEST_F(ScopeOnHostTest, TheScopeShowsTheChannelWhoseAddressTheHostPublishes)
{
    mControl->mNumFeedbacks = 1;
    Host host(true, 44100.f);
    ASSERT_TRUE(host.mLoaded);
    std::vector<std::vector<float>> input(2, std::vector<float>(3000));
    // Both channels carry the same 50 Hz sine of amplitude 0.5. At 44100 samples per second one
    // period is 882 samples, so the 3000 samples hold about 3.4 periods.
    for (auto& channel : input)
        for (std::size_t i = 0; i < channel.size(); ++i)
            channel[i] = 0.5f * static_cast<float>(std::sin(6.283185307179586 * 50.0 * static_cast<double>(i) / 44100.0));
    RunThroughMixer(host.mMixer, input, {64});
    host.mData.timerCallback();
    const auto published = host.mSender.For(kScope);
    ASSERT_EQ(published.size(), 1u);

    testsupport::gui::MinimalShared shared;
    auto& buffer = shared.AddParameter(1, "Buffer");
    buffer.mIsData = true;
    // The bytes the host sent go into the parameter unchanged, so the scope works from the host's
    // own message and not from one built here.
    buffer.mData = published[0].mBytes;
    auto& frequencies = shared.AddParameter(2, "Frequencies");
    frequencies.mIsData = true;
    const float fifty = 50.0f;
    // A data parameter holds raw bytes, so the float is copied in as its four bytes in memory.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&fifty);
    frequencies.mData.assign(bytes, bytes + sizeof(fifty));
    Oscilloscope scope("scope", &shared.mTable, {1, 2});
    std::int64_t now = 1'000'000'000;
    // The clock captures now by reference; adding to now below moves the scope's time without any
    // real waiting.
    scope.SetClock([&] { return now; });
    scope.setSize(400, 200);
    scope.InitAfterBuild();
    // The frequency is announced before the buffer, so it is already in place when the address
    // arrives.
    scope.ParameterChanged(2);
    scope.ParameterChanged(1);
    ASSERT_TRUE(scope.IsDisplayRunning());
    EXPECT_FLOAT_EQ(scope.GetSampleRate(), 44100.f);

    now += 70'000'000;
    scope.timerCallback();
    const std::vector<float> values = scope.CopyDisplayValues();
    EXPECT_NEAR(*std::max_element(values.begin(), values.end()), 0.5f, 0.02f) << "one period of the processed sine";
    EXPECT_NEAR(values[0], 0.0f, 0.02f) << "from its rising crossing";

    // The host takes the address back: the scope stops reading.
    host.mData.UnpublishStreams();
    const auto withdrawn = host.mSender.For(kScope);
    // The sender keeps its earlier messages: index 0 is still the publication checked above and
    // index 1 is the withdrawal.
    ASSERT_EQ(withdrawn.size(), 2u);
    shared.mTable.FindParameter(1)->mData = withdrawn[1].mBytes;
    scope.ParameterChanged(1);
    EXPECT_FALSE(scope.IsDisplayRunning());
}

} // namespace

} // namespace ScopeOnHost_test
} // namespace
