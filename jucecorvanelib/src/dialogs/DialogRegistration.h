#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the dialogs' rows into the builder's component factory (row numbers of the element
// list). Whoever sets up a build calls it once; calling it again changes nothing.
void RegisterDialogs();

} // namespace JuceCorvaneLib
} // namespace Corvane
