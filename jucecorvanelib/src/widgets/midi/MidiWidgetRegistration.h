#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the MIDI learn GUI's rows (the MIDI configuration toolbar) into the builder's component
// factory (row numbers of the element list). Whoever sets up a build calls it once; calling it
// again changes nothing.
void RegisterMidiWidgets();

} // namespace JuceCorvaneLib
} // namespace Corvane
