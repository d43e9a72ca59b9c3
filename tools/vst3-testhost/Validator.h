#pragma once

// --check: what a host's plug-in validator asks of the parameter list and the session state.

#include "tools/vst3-testhost/PluginHost.h"

#include <set>
#include <string>
#include <vector>

namespace Vst3TestHost
{

// One broken rule: its short name and what broke it.
struct CheckFinding
{
    std::string mRule;
    std::string mText;
};

// The parameter rules: unique ids below 2^31, non-empty titles, step counts >= 0, defaults in
// [0, 1], unit ids among inUnitIds, no read-only parameter that is automatable, at most one
// parameter flagged as bypass.
std::vector<CheckFinding> CheckParameterList(const std::vector<ParameterDesc>& inParameters,
                                             const std::set<Steinberg::Vst::UnitID>& inUnitIds);

// Session state of both components: getState twice gives the same bytes, and setState of those
// bytes leaves every parameter value as it was. A component that keeps no state passes.
std::vector<CheckFinding> CheckState(PluginHost& ioHost);

// The whole check of an initialised host: the parameter list, again after the host asked for a
// mono arrangement (the plug-in may change flags then), and the state. Configures the host.
std::vector<CheckFinding> CheckPlugin(PluginHost& ioHost, int inPumpMs);

}  // namespace Vst3TestHost
