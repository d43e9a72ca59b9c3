#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the rows of the controls and cables into the builder's component and action factories
// (row numbers of the element lists). RegisterGeneralWidgets calls it; calling it again changes
// nothing.
void RegisterControlsAndCables();

} // namespace JuceCorvaneLib
} // namespace Corvane
