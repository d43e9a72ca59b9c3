#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the rows of the controls and cables into the builder's component and action factories
// (row numbers of the element lists). Whoever sets up a build calls it once; calling it again
// changes nothing.
void RegisterControlsAndCables();

} // namespace JuceCorvaneLib
} // namespace Corvane
