/*
 * Generates the code for the six sliders that carry the modulation display, feedback and fader
 * features together. Each view takes four explicit instantiations, one for each feature and one
 * for the composer that joins them, followed at the end by its destructor.
 */
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// This specialization is separate from the one made for ModulationISlider: the Self argument
// differs, so the two families share no instantiated feature code or static members.
template class WithModulationDisplay<ModulationFaderISlider>;
template class WithFeedback<ModulationFaderISlider>;
template class WithFader<ModulationFaderISlider>;
// Lists all three features in the order used by the header's base clause. Leaving WithFader out
// would instantiate some other composer, not the base of ModulationFaderISlider.
template class SliderComposer<ModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader>;
template class WithModulationDisplay<ModulationFaderSoftBar>;
template class WithFeedback<ModulationFaderSoftBar>;
template class WithFader<ModulationFaderSoftBar>;
template class SliderComposer<ModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader>;
template class WithModulationDisplay<ModulationFaderSoftKnob>;
template class WithFeedback<ModulationFaderSoftKnob>;
template class WithFader<ModulationFaderSoftKnob>;
template class SliderComposer<ModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader>;
template class WithModulationDisplay<ModulationFaderImageSlider>;
template class WithFeedback<ModulationFaderImageSlider>;
template class WithFader<ModulationFaderImageSlider>;
template class SliderComposer<ModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader>;
template class WithModulationDisplay<ModulationFaderTextSlider>;
template class WithFeedback<ModulationFaderTextSlider>;
template class WithFader<ModulationFaderTextSlider>;
template class SliderComposer<ModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader>;
template class WithModulationDisplay<ModulationFaderImageTextSlider>;
template class WithFeedback<ModulationFaderImageTextSlider>;
template class WithFader<ModulationFaderImageTextSlider>;
template class SliderComposer<ModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader>;

// These definitions have to stay out of the header: as non-inline functions they may appear only
// once in the program, and a copy in each including file would clash at link time.
ModulationFaderISlider::~ModulationFaderISlider() = default;
ModulationFaderSoftBar::~ModulationFaderSoftBar() = default;
ModulationFaderSoftKnob::~ModulationFaderSoftKnob() = default;
ModulationFaderImageSlider::~ModulationFaderImageSlider() = default;
ModulationFaderTextSlider::~ModulationFaderTextSlider() = default;
ModulationFaderImageTextSlider::~ModulationFaderImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
