/*
 * Checks a generator that writes a periodic function to a parameter on each timer tick. Build
 * creates a view and a builder with three parameters, writes the actions to a gui file and fetches
 * the generator titled 'gen'. Run then stands in for the timer: it calls timerCallback and
 * collects the value after each tick. A period of n steps takes n + 1 ticks, as the values at both
 * ends are sent; the expected numbers in the tests rest on this.
 */
#include "jucecorvanelib/src/builder/FunctionGenerator.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {
namespace FunctionGenerator_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using namespace Corvane::JuceCorvaneLib::DeclarativeUI;
using ::testing::HasSubstr;

// The parameter the generator writes to; must match param='1' in Generator().
constexpr std::uint32_t kDriven = 1;
// Listed as the second parameter it sets the period; a description made by Generator() does not
// use it.
constexpr std::uint32_t kPeriod = 2;

class FunctionGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override { testsupport::gui::ResetFrameworkState(); }
    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    bool Build(const std::string& inActions)
    {
        // Cleared first, so that a failed build leaves null rather than a pointer from the deleted
        // builder.
        mGenerator = nullptr;
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(100, 100);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get(), 0);
        // Id 3 is needed only for the description that lists too many parameters.
        for (std::uint32_t id : {kDriven, kPeriod, 3u})
        {
            InMemoryParameterTable::SParameter parameter;
            parameter.mId = id;
            parameter.mName = "P" + std::to_string(id);
            mBuilder->GetParameterTable().AddParameter(parameter);
        }
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << "<rootnode><components x='0' y='0' w='100' h='100'/><actions>"
                                              << inActions << "</actions></rootnode>";
        if (!mBuilder->BuildUI(path, "", false))
            return false;
        mGenerator = dynamic_cast<FunctionGenerator*>(mBuilder->GetListener("gen"));
        // False also if no generator has the title 'gen', so after ASSERT_TRUE(Build(...))
        // mGenerator is not null.
        return mGenerator != nullptr;
    }

    static std::string Generator(const std::string& inAttributes)
    {
        return "<function-generator title='gen' param='1' " + inAttributes + "/>";
    }

    // The generator's values over a number of ticks.
    std::vector<float> Run(int inTicks)
    {
        std::vector<float> values;
        for (int tick = 0; tick < inTicks; ++tick)
        {
            mGenerator->timerCallback();
            values.push_back(mGenerator->GetValue());
        }
        return values;
    }

    testsupport::TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
    FunctionGenerator* mGenerator = nullptr;
};

// increment 10, period 100: 10 steps; a linear ramp sends lo .. hi in 11 ticks, then lo again,
// each value written to the parameter as a GUI change.
TEST_F(FunctionGeneratorTest, LinearRampOverOnePeriod)
{
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='100' function-type='linear' min-val='0.2' "
                                "max-val='0.7'")))
        << mBuilder->GetLastError();
    // Building alone has started the timer.
    EXPECT_TRUE(mGenerator->isTimerRunning());
    EXPECT_EQ(mGenerator->getTimerInterval(), 10);
    EXPECT_EQ(mGenerator->GetNbSteps(), 10);
    // Eleven ticks for the ramp and two of the next period.
    const std::vector<float> values = Run(13);
    // A range of 0.5 over 10 steps is 0.05 a step: n = 4 gives 0.4, n = 10 gives 0.7.
    for (int n = 0; n <= 10; ++n)
        EXPECT_NEAR(values[static_cast<std::size_t>(n)], 0.2f + 0.05f * static_cast<float>(n), 1e-5f) << n;
    EXPECT_FLOAT_EQ(values[11], 0.2f);
    EXPECT_NEAR(values[12], 0.25f, 1e-5f);
    const auto writes = mBuilder->GetParameterTable().GetWritesOf(kDriven);
    // One write per tick, none from the build.
    ASSERT_EQ(writes.size(), 13u);
    EXPECT_TRUE(writes.back().mNotify);
    EXPECT_NEAR(writes.back().mValue, 0.25f, 1e-5f);

    // Reversed: downwards.
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='100' function-type='linear' reverse='1'")));
    // Without min-val and max-val the range is 0..1, and a reversed ramp stands at the top before
    // the first tick.
    EXPECT_FLOAT_EQ(mGenerator->GetValue(), 1.0f);
    const std::vector<float> down = Run(3);
    EXPECT_FLOAT_EQ(down[0], 1.0f);
    // Third tick, two steps down: 1 - 2 x 0.1 = 0.8.
    EXPECT_NEAR(down[2], 0.8f, 1e-5f);
}

// Start values and shapes: cosine starts each period at hi, sine in the middle, square flips on
// every tick; pure shapes swing below 0, which reaches the parameter limited to 0..1.
TEST_F(FunctionGeneratorTest, Shapes)
{
    // 40 / 10 = 4 steps, so 5 ticks a period and a quarter turn per tick: 1, 0.5, 0, 0.5, 1. Index
    // 5 is step 0 again, so hi is sent twice in a row.
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='40' function-type='cosine'")));
    std::vector<float> values = Run(6);
    EXPECT_NEAR(values[0], 1.0f, 1e-6f);
    EXPECT_NEAR(values[1], 0.5f, 1e-6f);
    EXPECT_NEAR(values[2], 0.0f, 1e-6f);
    EXPECT_NEAR(values[4], 1.0f, 1e-6f);
    EXPECT_NEAR(values[5], 1.0f, 1e-6f) << "a new period starts at hi";

    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='40' function-type='sine'")));
    values = Run(6);
    EXPECT_NEAR(values[1], 1.0f, 1e-6f);
    EXPECT_NEAR(values[3], 0.0f, 1e-6f);
    EXPECT_NEAR(values[5], 0.5f, 1e-6f) << "a new period starts in the middle";

    // The long period, 100 steps, does not slow the flipping.
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='1000' function-type='square' min-val='0.1' "
                                "max-val='0.9'")));
    EXPECT_EQ(Run(4), (std::vector<float>{0.9f, 0.1f, 0.9f, 0.1f}));

    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='40' function-type='exponential'")));
    values = Run(5);
    EXPECT_FLOAT_EQ(values[0], 0.0f);
    // The curve ends just below the maximum: 1 - e^-5 is about 0.993.
    EXPECT_NEAR(values[4], 1.0f - std::exp(-5.0f), 1e-6f);

    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='40' function-type='pure-sine'")));
    values = Run(4);
    // GetValue still gives the unlimited -1; only the value written to the parameter is cut to 0.
    EXPECT_NEAR(values[3], -1.0f, 1e-6f);
    const auto writes = mBuilder->GetParameterTable().GetWritesOf(kDriven);
    EXPECT_FLOAT_EQ(writes.back().mValue, 0.0f);

    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='40' function-type='random' min-val='0.4' "
                                "max-val='0.6'")));
    // The upper bound is exclusive, the lower one is not.
    for (float value : Run(20))
    {
        EXPECT_GE(value, 0.4f);
        EXPECT_LT(value, 0.6f);
    }
}

// A second parameter sets the period: at 1 it is one increment, so the generator sends a square
// wave whatever its type; lower, the configured type comes back.
TEST_F(FunctionGeneratorTest, PeriodParameter)
{
    // The first child is driven, the second sets the period; max-time is the longest period it can
    // set.
    ASSERT_TRUE(Build("<function-generator title='gen' increment-time='10' function-time='100' "
                      "function-type='linear' max-time='1010'><multiple_params param='1'/>"
                      "<multiple_params param='2'/></function-generator>"))
        << mBuilder->GetLastError();
    // The period parameter decides here, not function-time='100': the period is max-time until
    // that parameter is moved.
    EXPECT_EQ(mGenerator->GetFunctionTime(), 1010);
    // The period shrinks to one increment, 10 ms, which leaves 1 step and no room for a ramp.
    mBuilder->GetParameterTable().SetValueFromOutside(kPeriod, 1.0f);
    EXPECT_EQ(Run(3), (std::vector<float>{1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(mGenerator->GetType(), FunctionGenerator::kSquare);
    EXPECT_EQ(mGenerator->GetNbSteps(), 1);
    mBuilder->GetParameterTable().SetValueFromOutside(kPeriod, 0.5f);
    mGenerator->timerCallback();
    // Halfway between 1010 and 10: 1010 - 0.5 x 1000 = 510, and 510 / 10 = 51 steps.
    EXPECT_EQ(mGenerator->GetFunctionTime(), 510);
    EXPECT_EQ(mGenerator->GetNbSteps(), 51);
    EXPECT_EQ(mGenerator->GetType(), FunctionGenerator::kLinear);
}

TEST_F(FunctionGeneratorTest, RefusesBadDescriptions)
{
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // The increment must be above 0 and below half the period: 50 of 100 is refused, 49 is
    // accepted further down. Type names are case-sensitive. A min-val calls for a max-val, but not
    // the other way round.
    const SCase cases[] = {
        {Generator("function-time='100' function-type='linear'"), "Attribute (increment-time) required not defined"},
        {Generator("increment-time='10' function-type='linear'"), "Attribute (function-time) required not defined"},
        {Generator("increment-time='10' function-time='100'"), "Attribute (function-type) required not defined"},
        {Generator("increment-time='50' function-time='100' function-type='linear'"),
         "Invalid increment time for this action"},
        {Generator("increment-time='0' function-time='100' function-type='linear'"),
         "Invalid increment time for this action"},
        {Generator("increment-time='-5' function-time='100' function-type='linear'"),
         "Invalid increment time for this action"},
        {Generator("increment-time='10' function-time='100' function-type='Sine'"), "Invalid function type : Sine"},
        {Generator("increment-time='10' function-time='100' function-type='sine' min-val='0.2'"),
         "Attribute (max-val) required not defined"},
        {Generator("increment-time='10' function-time='100' function-type='sine' min-val='0.6' max-val='0.5'"),
         "Invalid range : min is higher than max"},
        {Generator("increment-time='10' function-time='100' function-type='sine' reverse='yes'"), "reverse"},
        {"<function-generator title='gen' increment-time='10' function-time='100' function-type='sine'>"
         "<multiple_params param='1'/><multiple_params param='2'/><multiple_params param='3'/></function-generator>",
         "Too many parameters attached to this function, only 2 parameters can be used"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        // The failed builder is kept, as it holds the error text read next.
        EXPECT_FALSE(Build(test.mActions));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(test.mError));
    }
    // 49 < 100 / 2: two steps a period. Bounds beyond 0..1 are limited; "max-val" alone is ignored.
    ASSERT_TRUE(Build(Generator("increment-time='49' function-time='100' function-type='linear' min-val='-0.5' "
                                "max-val='2'")));
    // 100 / 49 is cut down to 2.
    EXPECT_EQ(mGenerator->GetNbSteps(), 2);
    EXPECT_EQ(Run(3), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='100' function-type='linear' max-val='0.5'")));
    // The eleventh tick is the top of the ramp: 1, not the 0.5 given as max-val.
    EXPECT_FLOAT_EQ(Run(11).back(), 1.0f);
}

// The generator binds no component: the view may go first, and the builder stops it.
TEST_F(FunctionGeneratorTest, ViewGoesBeforeTheBuilder)
{
    ASSERT_TRUE(Build(Generator("increment-time='10' function-time='100' function-type='sine'")));
    // The reverse of the order in TearDown.
    mView.reset();
    mGenerator->timerCallback();
    const auto writes = mBuilder->GetParameterTable().GetWritesOf(kDriven);
    ASSERT_EQ(writes.size(), 1u) << "the generator drives its parameter without the view";
    // Compared exactly, since this sine stays within 0..1 and nothing is cut off on the way to the
    // parameter.
    EXPECT_EQ(writes[0].mValue, mGenerator->GetValue());
    // The builder must be able to go after its view; TearDown then finds both pointers empty.
    mBuilder.reset();
}

} // namespace

} // namespace FunctionGenerator_test
} // namespace
