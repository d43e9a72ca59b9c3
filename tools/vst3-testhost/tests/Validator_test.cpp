// The validator rules of --check, each against a small parameter table that breaks it.

#include "tools/vst3-testhost/Validator.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <gtest/gtest.h>

#include <cmath>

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
