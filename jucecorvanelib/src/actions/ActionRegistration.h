#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the rows of the description's actions that belong to no widget (dispatchers, linked
// views, the voice-group and modulation managers, converters, ...) into the builder's action
// factory (row numbers of the action list). Whoever sets up a build calls it once; calling it
// again changes nothing.
void RegisterActions();

} // namespace JuceCorvaneLib
} // namespace Corvane
