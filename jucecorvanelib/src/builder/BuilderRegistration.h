#pragma once

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Enters the builder's own rows into the factory tables: the connections, its layouts and
// animations, the function generator and the header widgets (CPU meter, about panel). The first
// builder of the process calls it; calling it again changes nothing.
void RegisterBuilderElements();

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
