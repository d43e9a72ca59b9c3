#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane {
namespace JuceCorvaneLib {

// The row of the builder's element list that hands slider view names to ISlider::CreateSlider.
constexpr int kSliderFactoryRow = 18;

// Enters the sliders' row into the builder's component factory. Whoever sets up a build calls
// it once; calling it again changes nothing.
void RegisterSliders();

} // namespace JuceCorvaneLib
} // namespace Corvane
