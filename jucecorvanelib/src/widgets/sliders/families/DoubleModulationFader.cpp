/*
 * Produces the template code for the six sliders with the largest feature set among these
 * families, four features on one view, and defines their destructors. The header supplies the
 * class definitions and the Impl headers are included ahead of the instantiations, so that the
 * member bodies they bring in are visible when the compiler reaches them.
 */
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// Five lines per view, four features and one composer, so six views give 30 lines. An explicit
// instantiation compiles members even if nothing calls them, so a feature that does not fit one of
// the views fails in this file and not in some distant user.
template class WithModulationDisplay<DoubleModulationFaderISlider>;
template class WithFeedback<DoubleModulationFaderISlider>;
template class WithFader<DoubleModulationFaderISlider>;
template class WithSecondaryParam<DoubleModulationFaderISlider>;
// This must name the exact base of DoubleModulationFaderISlider, with WithFader between
// WithFeedback and WithSecondaryParam, to satisfy the extern declaration in the header.
template class SliderComposer<DoubleModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
template class WithModulationDisplay<DoubleModulationFaderSoftBar>;
template class WithFeedback<DoubleModulationFaderSoftBar>;
template class WithFader<DoubleModulationFaderSoftBar>;
template class WithSecondaryParam<DoubleModulationFaderSoftBar>;
template class SliderComposer<DoubleModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
template class WithModulationDisplay<DoubleModulationFaderSoftKnob>;
template class WithFeedback<DoubleModulationFaderSoftKnob>;
template class WithFader<DoubleModulationFaderSoftKnob>;
template class WithSecondaryParam<DoubleModulationFaderSoftKnob>;
template class SliderComposer<DoubleModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
template class WithModulationDisplay<DoubleModulationFaderImageSlider>;
template class WithFeedback<DoubleModulationFaderImageSlider>;
template class WithFader<DoubleModulationFaderImageSlider>;
template class WithSecondaryParam<DoubleModulationFaderImageSlider>;
template class SliderComposer<DoubleModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
template class WithModulationDisplay<DoubleModulationFaderTextSlider>;
template class WithFeedback<DoubleModulationFaderTextSlider>;
template class WithFader<DoubleModulationFaderTextSlider>;
template class WithSecondaryParam<DoubleModulationFaderTextSlider>;
template class SliderComposer<DoubleModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
template class WithModulationDisplay<DoubleModulationFaderImageTextSlider>;
template class WithFeedback<DoubleModulationFaderImageTextSlider>;
template class WithFader<DoubleModulationFaderImageTextSlider>;
template class WithSecondaryParam<DoubleModulationFaderImageTextSlider>;
template class SliderComposer<DoubleModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;

// Each body destroys the composed base and the empty tag; the classes add no data of their own to
// release.
DoubleModulationFaderISlider::~DoubleModulationFaderISlider() = default;
DoubleModulationFaderSoftBar::~DoubleModulationFaderSoftBar() = default;
DoubleModulationFaderSoftKnob::~DoubleModulationFaderSoftKnob() = default;
DoubleModulationFaderImageSlider::~DoubleModulationFaderImageSlider() = default;
DoubleModulationFaderTextSlider::~DoubleModulationFaderTextSlider() = default;
DoubleModulationFaderImageTextSlider::~DoubleModulationFaderImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
