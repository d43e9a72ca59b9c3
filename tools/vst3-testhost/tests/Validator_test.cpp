// The validator rules of --check, each against a small parameter table that breaks it.

#include "tools/vst3-testhost/Validator.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
namespace Validator_test
{

using namespace Vst3TestHost;
using Steinberg::Vst::ParameterInfo;

namespace
{

ParameterDesc Param(Steinberg::Vst::ParamID inId, const std::string& inTitle, Steinberg::int32 inFlags = 0)
{
    ParameterDesc desc;
    desc.mId = inId;
    desc.mTitle = inTitle;
    desc.mDefault = 0.5;
    desc.mFlags = inFlags;
    return desc;
}

}  // namespace

TEST(Validator, EachRuleFailsOnItsFixtureAndOnlyThere)
{
    struct Case
    {
        const char* mRule;
        std::vector<ParameterDesc> mParameters;
    };
    auto with = [](auto inChange) {
        std::vector<ParameterDesc> list{Param(0, "Gain", ParameterInfo::kCanAutomate), Param(1, "Bypass", ParameterInfo::kIsBypass)};
        inChange(list[0]);
        return list;
    };
    const std::vector<Case> cases = {
        {"id", with([](ParameterDesc& p) { p.mId = 1; })},
        {"id", with([](ParameterDesc& p) { p.mId = 0x80000000u; })},
        {"title", with([](ParameterDesc& p) { p.mTitle.clear(); })},
        {"steps", with([](ParameterDesc& p) { p.mStepCount = -1; })},
        {"default", with([](ParameterDesc& p) { p.mDefault = -1.0; })},
        {"default", with([](ParameterDesc& p) { p.mDefault = 1.5; })},
        {"default", with([](ParameterDesc& p) { p.mDefault = std::nan(""); })},
        {"unit", with([](ParameterDesc& p) { p.mUnitId = 7; })},
        {"read-only", with([](ParameterDesc& p) { p.mFlags |= ParameterInfo::kIsReadOnly; })},
        {"bypass", with([](ParameterDesc& p) { p.mFlags |= ParameterInfo::kIsBypass; })},
    };
    const std::set<Steinberg::Vst::UnitID> units{Steinberg::Vst::kRootUnitId};
    EXPECT_TRUE(CheckParameterList(with([](ParameterDesc&) {}), units).empty());
    for (const Case& c : cases)
    {
        const auto findings = CheckParameterList(c.mParameters, units);
        ASSERT_EQ(findings.size(), 1u) << c.mRule;
        EXPECT_EQ(findings[0].mRule, c.mRule);
    }
    // Read-only alone is fine (meters).
    EXPECT_TRUE(CheckParameterList({Param(0, "Meter", ParameterInfo::kIsReadOnly)}, units).empty());
}

// A host keeps round(default * steps) / steps of a stepped parameter: a default between two
// steps is a finding, a default on a step (also as a float k / steps) and any default of a
// continuous parameter are not.
TEST(Validator, StepDefaultsMustLieOnAStep)
{
    auto stepped = [](Steinberg::int32 inSteps, double inDefault) {
        ParameterDesc desc = Param(0, "Presence Freq", ParameterInfo::kCanAutomate);
        desc.mStepCount = inSteps;
        desc.mDefault = inDefault;
        return desc;
    };
    const std::vector<ParameterDesc> between = {stepped(5, 0.5), stepped(3, 0.5), stepped(1, 0.4), stepped(3, 0.3)};
    for (const ParameterDesc& parameter : between)
    {
        const auto findings = CheckStepDefaults({parameter});
        ASSERT_EQ(findings.size(), 1u) << parameter.mStepCount << " steps, default " << parameter.mDefault;
        EXPECT_EQ(findings[0].mRule, "step-default");
        EXPECT_NE(findings[0].mText.find("\"Presence Freq\""), std::string::npos) << findings[0].mText;
    }
    EXPECT_NE(CheckStepDefaults({stepped(5, 0.5)})[0].mText.find("keeps it as 0.6"), std::string::npos);

    const std::vector<ParameterDesc> onSteps = {
        stepped(5, 0.6),  stepped(5, static_cast<double>(3.f / 5.f)), stepped(3, static_cast<double>(2.f / 3.f)),
        stepped(3, 0.0),  stepped(3, 1.0), stepped(1, 1.0), stepped(16, static_cast<double>(7.f / 16.f)),
        stepped(0, 0.37), stepped(2079, static_cast<double>(1000.f / 2079.f))};
    EXPECT_TRUE(CheckStepDefaults(onSteps).empty());
    // Broken step counts and defaults are other rules' findings, not this one's.
    EXPECT_TRUE(CheckStepDefaults({stepped(-1, 0.5), stepped(5, 1.5), stepped(5, std::nan(""))}).empty());
    // The list rules do not report it: it is a rule of its own.
    EXPECT_TRUE(CheckParameterList({stepped(5, 0.5)}, {Steinberg::Vst::kRootUnitId}).empty());
}

}  // namespace Validator_test
}  // namespace
