#include "jucecorvanelib/src/actions/LinkedComponentParamDispatcher.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {
namespace LinkedComponentParamDispatcher_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::LinkedComponentParamDispatcher;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr std::uint32_t kGain1 = 11;
constexpr std::uint32_t kGain2 = 12;
constexpr std::uint32_t kGain3 = 13;

class LinkedComponentParamDispatcherTest : public ActionsTest
{
protected:
    // Gain1 to Gain3 (ids 11 to 13) at 0.5, 0.9 and 0.2.
    void AddParameters(ActionsBuilder& ioBuilder) override
    {
        ioBuilder.AddParameter(kGain1, "Gain1", 0.5f);
        ioBuilder.AddParameter(kGain2, "Gain2", 0.9f);
        ioBuilder.AddParameter(kGain3, "Gain3", 0.2f);
    }

    LinkedComponentParamDispatcher* BuildDispatcher(const std::string& inAttributes, const std::string& inMore = "")
    {
        EXPECT_TRUE(Build("<echo title='E' param='Gain1' x='0' y='0' w='10' h='10'/>",
                          "<linkedcompparamdispatcher title='l' param_prefix='Gain' params_count='3' " + inAttributes +
                              "/>" + inMore))
            << mBuilder->GetLastError();
        return Action<LinkedComponentParamDispatcher>("l");
    }
    static void Status(LinkedComponentParamDispatcher& ioDispatcher, int inPosition, int inStatus)
    {
        EXPECT_TRUE(ioDispatcher.CallSlot<void(int, int)>("LinkedComponentParamDispatcherStatus", inPosition, inStatus));
    }
    static void Master(LinkedComponentParamDispatcher& ioDispatcher, std::uint32_t inId, float inValue)
    {
        EXPECT_TRUE(ioDispatcher.CallSlot<void(int, float)>("lcpdParamChanged", static_cast<int>(inId), inValue));
    }
    std::size_t WritesOf(std::uint32_t inId) const { return mBuilder->GetParameterTable().GetWritesOf(inId).size(); }
};

TEST_F(LinkedComponentParamDispatcherTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mAttributes;
        std::string mError;
    };
    const SCase cases[] = {
        {"params_count='3'", "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute param_prefix"},
        {"param_prefix='Gain'", "[LINKED COMPONENT PARAM DISPATCHER] Missing attribute params_count"},
        {"param_prefix='Gain' params_count='0'", "Init failed, no param id defined for component"},
        {"param_prefix='Gain' params_count='many'", "Init failed, no param id defined for component"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        EXPECT_THAT(BuildError("", "<linkedcompparamdispatcher title='l' " + test.mAttributes + "/>"),
                    StartsWith(test.mError));
    }
}

// Master Gain1 at 0.5, Gain2 linked at 0.9; the master moves to 0.7, then back to 0.5.
TEST_F(LinkedComponentParamDispatcherTest, FollowsByStepOrByValue)
{
    struct SCase
    {
        std::string mAttributes;
        float mAfterFirst;
        float mAfterSecond;
    };
    const SCase cases[] = {
        {"", 1.0f, 0.8f},
        {"absolute_link='true'", 1.0f, 0.8f},
        {"absolute_link='1'", 0.7f, 0.5f},
        {"absolute_link='01'", 0.7f, 0.5f},
        {"update-mode='Signal'", 1.0f, 0.8f},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        NewBuilder();
        LinkedComponentParamDispatcher* dispatcher = BuildDispatcher(test.mAttributes);
        ASSERT_NE(dispatcher, nullptr);
        Status(*dispatcher, 0, 3);
        Status(*dispatcher, 1, 1);
        Master(*dispatcher, kGain1, 0.7f);
        EXPECT_FLOAT_EQ(Value(kGain2), test.mAfterFirst);
        Master(*dispatcher, kGain1, 0.5f);
        EXPECT_FLOAT_EQ(Value(kGain2), test.mAfterSecond);
        EXPECT_FLOAT_EQ(Value(kGain3), 0.2f);
    }
}

// "signal": the followers' values are emitted, not written.
TEST_F(LinkedComponentParamDispatcherTest, EmitsInSignalMode)
{
    LinkedComponentParamDispatcher* dispatcher = BuildDispatcher("update-mode='signal'");
    std::vector<std::pair<int, float>> emitted;
    boost::signals2::scoped_connection connection =
        dispatcher->GetSignal<void(int, float)>("lcpd_updateparam")->connect([&](int inId, float inValue) {
            emitted.emplace_back(inId, inValue);
        });
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 1, 1);
    Status(*dispatcher, 2, 1);
    Master(*dispatcher, kGain1, 0.6f);
    ASSERT_EQ(emitted.size(), 2u);
    EXPECT_EQ(emitted[0], std::make_pair(static_cast<int>(kGain2), 1.0f));
    EXPECT_EQ(emitted[1].first, static_cast<int>(kGain3));
    EXPECT_NEAR(emitted[1].second, 0.3f, 1e-6f);
    EXPECT_EQ(WritesOf(kGain2), 0u);
    EXPECT_EQ(WritesOf(kGain3), 0u);
}

// The statuses, one position at a time.
TEST_F(LinkedComponentParamDispatcherTest, StatusesChooseMasterAndLinks)
{
    LinkedComponentParamDispatcher* dispatcher = BuildDispatcher("absolute_link='1'");
    // Before any master, values change nothing.
    Status(*dispatcher, 1, 1);
    Master(*dispatcher, kGain2, 0.1f);
    EXPECT_EQ(dispatcher->GetMasterParamId(), DUI::IViewControlled::kNoParamId);

    // A linked position made master leaves the links; status 2 changes nothing; 0 unlinks.
    Status(*dispatcher, 2, 1);
    Status(*dispatcher, 1, 3);
    EXPECT_EQ(dispatcher->GetMasterParamId(), kGain2);
    EXPECT_THAT(dispatcher->GetLinkedParamIds(), ElementsAre(kGain3));
    Status(*dispatcher, 0, 2);
    EXPECT_THAT(dispatcher->GetLinkedParamIds(), ElementsAre(kGain3));
    Status(*dispatcher, 2, 0);
    EXPECT_THAT(dispatcher->GetLinkedParamIds(), IsEmpty());

    // A position outside the list is logged and changes nothing.
    testsupport::gui::ScopedGuiLog log;
    Status(*dispatcher, 7, 1);
    EXPECT_TRUE(log.Contains("Cannot find index 7 on the parameter controller list")) << log.Text();
    EXPECT_THAT(dispatcher->GetLinkedParamIds(), IsEmpty());

    // The master moves alone, then a link follows from its last value; a value for another
    // parameter and a follower already at its target write nothing.
    Master(*dispatcher, kGain2, 0.4f);
    Status(*dispatcher, 0, 1);
    Master(*dispatcher, kGain3, 0.9f);
    EXPECT_EQ(WritesOf(kGain1), 0u);
    Master(*dispatcher, kGain2, 0.5f);
    EXPECT_FLOAT_EQ(Value(kGain1), 0.5f);
    EXPECT_EQ(WritesOf(kGain1), 0u);
    Master(*dispatcher, kGain2, 0.6f);
    EXPECT_FLOAT_EQ(Value(kGain1), 0.6f);
    EXPECT_EQ(WritesOf(kGain1), 1u);
}

// A master linked to itself, with a widget feeding its writes back into "lcpdParamChanged": the
// echo of the dispatcher's own write is not followed again, so the step is taken once.
TEST_F(LinkedComponentParamDispatcherTest, SelfLinkTakesTheStepOnce)
{
    LinkedComponentParamDispatcher* dispatcher =
        BuildDispatcher("", "<connect title='c' src='E' signal='ParameterValueChangedWithParamId' dest='l' "
                            "slot='lcpdParamChanged'/>");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 0, 1);
    auto* widget = dynamic_cast<EchoWidget*>(Component("E"));
    ASSERT_NE(widget, nullptr);
    widget->SetValue(kGain1, true, 0.6f);
    EXPECT_FLOAT_EQ(Value(kGain1), 0.7f);
    EXPECT_EQ(WritesOf(kGain1), 2u);
    // The next step is taken from the value the dispatcher wrote.
    widget->SetValue(kGain1, true, 0.6f);
    EXPECT_FLOAT_EQ(Value(kGain1), 0.5f);
}

// A master value that is not a number is dropped with a log line; the links keep their values
// and the next step is taken from the last real value.
TEST_F(LinkedComponentParamDispatcherTest, DropsAValueThatIsNotANumber)
{
    LinkedComponentParamDispatcher* dispatcher = BuildDispatcher("");
    Status(*dispatcher, 0, 3);
    Status(*dispatcher, 2, 1);
    testsupport::gui::ScopedGuiLog log;
    Master(*dispatcher, kGain1, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(log.Contains("not a number")) << log.Text();
    EXPECT_EQ(WritesOf(kGain3), 0u);
    Master(*dispatcher, kGain1, 0.6f);
    EXPECT_NEAR(Value(kGain3), 0.3f, 1e-6f);
}

} // namespace

} // namespace LinkedComponentParamDispatcher_test
} // namespace
