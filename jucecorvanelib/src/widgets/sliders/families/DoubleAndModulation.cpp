/*
 * Compiles the templates behind the six sliders that combine modulation display, feedback and a
 * secondary parameter, then defines their destructors. The Impl headers have to stay above the
 * template lines, since members without a visible body would be skipped silently and would surface
 * later as link errors.
 */
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// Four lines belong to one view: three features plus the composer that joins them. With six views
// that makes 24 instantiations, the same set the header declares extern.
template class WithModulationDisplay<DoubleAndModulationISlider>;
template class WithFeedback<DoubleAndModulationISlider>;
template class WithSecondaryParam<DoubleAndModulationISlider>;
// The argument list repeats the base clause of the class, order included. Swapping two features
// here would instantiate a different type and leave the one the class derives from without its
// code.
template class SliderComposer<DoubleAndModulationISlider, ISlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
template class WithModulationDisplay<DoubleAndModulationSoftBar>;
template class WithFeedback<DoubleAndModulationSoftBar>;
template class WithSecondaryParam<DoubleAndModulationSoftBar>;
template class SliderComposer<DoubleAndModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
template class WithModulationDisplay<DoubleAndModulationSoftKnob>;
template class WithFeedback<DoubleAndModulationSoftKnob>;
template class WithSecondaryParam<DoubleAndModulationSoftKnob>;
template class SliderComposer<DoubleAndModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
template class WithModulationDisplay<DoubleAndModulationImageSlider>;
template class WithFeedback<DoubleAndModulationImageSlider>;
template class WithSecondaryParam<DoubleAndModulationImageSlider>;
template class SliderComposer<DoubleAndModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
template class WithModulationDisplay<DoubleAndModulationTextSlider>;
template class WithFeedback<DoubleAndModulationTextSlider>;
template class WithSecondaryParam<DoubleAndModulationTextSlider>;
template class SliderComposer<DoubleAndModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
template class WithModulationDisplay<DoubleAndModulationImageTextSlider>;
template class WithFeedback<DoubleAndModulationImageTextSlider>;
template class WithSecondaryParam<DoubleAndModulationImageTextSlider>;
template class SliderComposer<DoubleAndModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;

// These definitions need the complete base types, which the header provides, and give the linker
// one copy of each destructor.
DoubleAndModulationISlider::~DoubleAndModulationISlider() = default;
DoubleAndModulationSoftBar::~DoubleAndModulationSoftBar() = default;
DoubleAndModulationSoftKnob::~DoubleAndModulationSoftKnob() = default;
DoubleAndModulationImageSlider::~DoubleAndModulationImageSlider() = default;
DoubleAndModulationTextSlider::~DoubleAndModulationTextSlider() = default;
DoubleAndModulationImageTextSlider::~DoubleAndModulationImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
