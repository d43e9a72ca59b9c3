/*
 * Generates the code of the modulation sliders in a single translation unit. The two Impl headers
 * supply the template bodies, the explicit instantiations turn them into code for each view, and
 * the destructors declared in the header are defined last.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Modulation.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// The feature gets a line of its own because instantiating SliderComposer does not instantiate the
// members of the other class templates it names or derives from.
template class WithModulationDisplay<ModulationISlider>;
template class WithFeedback<ModulationISlider>;
// The arguments must repeat the base clause in the header exactly, including the order of the
// features: another order names a different type and leaves the real base without code.
template class SliderComposer<ModulationISlider, ISlider, WithModulationDisplay, WithFeedback>;
template class WithModulationDisplay<ModulationSoftBar>;
template class WithFeedback<ModulationSoftBar>;
template class SliderComposer<ModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback>;
template class WithModulationDisplay<ModulationSoftKnob>;
template class WithFeedback<ModulationSoftKnob>;
template class SliderComposer<ModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback>;
template class WithModulationDisplay<ModulationImageSlider>;
template class WithFeedback<ModulationImageSlider>;
template class SliderComposer<ModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback>;
template class WithModulationDisplay<ModulationTextSlider>;
template class WithFeedback<ModulationTextSlider>;
template class SliderComposer<ModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback>;
template class WithModulationDisplay<ModulationImageTextSlider>;
template class WithFeedback<ModulationImageTextSlider>;
template class SliderComposer<ModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback>;

// Defaulted outside the class, so the destructor is an ordinary function with one definition,
// emitted here where the bases' bodies can be seen.
ModulationISlider::~ModulationISlider() = default;
ModulationSoftBar::~ModulationSoftBar() = default;
ModulationSoftKnob::~ModulationSoftKnob() = default;
ModulationImageSlider::~ModulationImageSlider() = default;
ModulationTextSlider::~ModulationTextSlider() = default;
ModulationImageTextSlider::~ModulationImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
