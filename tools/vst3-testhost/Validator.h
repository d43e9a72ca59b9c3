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

// Defaults of stepped parameters: a host may keep only whole steps of a parameter with a step
// count above 0 (plain = round(normalised * steps), normalised = plain / steps), so a default
// between two steps comes back as another value once a host has stored it. Rule "step-default".
std::vector<CheckFinding> CheckStepDefaults(const std::vector<ParameterDesc>& inParameters);

// Session state of both components: getState twice gives the same bytes, and setState of those
// bytes leaves every parameter value as it was. A component that keeps no state passes.
std::vector<CheckFinding> CheckState(PluginHost& ioHost);

// The host's last values are in the state it saves, as a validator's persistence test asks: a
// value set through setParamNormalized and processed in one block, the state saved at once (no run
// loop served in between), the value changed the same way, the state loaded - the parameter reads
// the saved value again. Run for the bypass and for one ordinary continuous parameter. Starts
// processing when the host is not processing yet.
std::vector<CheckFinding> CheckHostValuesPersist(PluginHost& ioHost);

// The whole check of an initialised host: the parameter list, again after the host asked for a
// mono arrangement (the plug-in may change flags then), the state and the persistence of host
// values. Configures and starts the host.
std::vector<CheckFinding> CheckPlugin(PluginHost& ioHost, int inPumpMs);

}  // namespace Vst3TestHost
