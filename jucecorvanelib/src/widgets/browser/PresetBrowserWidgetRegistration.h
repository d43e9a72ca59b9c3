#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Enters the preset browser's element rows into the builder's component factory (row numbers
// of the element list). Whoever sets up a build calls it once; calling it again changes nothing.
void RegisterPresetBrowserWidgets();

} // namespace JuceCorvaneLib
} // namespace Corvane
