/*
 * Generates the code of the sliders that carry both the ghost and the fader feature: the templates
 * are instantiated for each view, then the destructors are defined. The Impl headers must stay
 * above the instantiations, because an explicit instantiation only generates members whose
 * definitions are visible at that point.
 */
#include "jucecorvanelib/src/widgets/sliders/families/GhostFader.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// Answers the extern line with the same arguments in GhostFader.h; a line missing here can leave
// users of that class with unresolved symbols.
template class WithGhost<GhostFaderISlider>;
template class WithFader<GhostFaderISlider>;
template class SliderComposer<GhostFaderISlider, ISlider, WithGhost, WithFader>;
template class WithGhost<GhostFaderSoftBar>;
template class WithFader<GhostFaderSoftBar>;
template class SliderComposer<GhostFaderSoftBar, SoftBar, WithGhost, WithFader>;
template class WithGhost<GhostFaderSoftKnob>;
template class WithFader<GhostFaderSoftKnob>;
template class SliderComposer<GhostFaderSoftKnob, SoftKnob, WithGhost, WithFader>;
template class WithGhost<GhostFaderImageSlider>;
template class WithFader<GhostFaderImageSlider>;
template class SliderComposer<GhostFaderImageSlider, ImageSlider, WithGhost, WithFader>;
template class WithGhost<GhostFaderTextSlider>;
template class WithFader<GhostFaderTextSlider>;
template class SliderComposer<GhostFaderTextSlider, TextSlider, WithGhost, WithFader>;
template class WithGhost<GhostFaderImageTextSlider>;
template class WithFader<GhostFaderImageTextSlider>;
template class SliderComposer<GhostFaderImageTextSlider, ImageTextSlider, WithGhost, WithFader>;

// Defaulted outside the class, so the destructor is emitted here only.
GhostFaderISlider::~GhostFaderISlider() = default;
GhostFaderSoftBar::~GhostFaderSoftBar() = default;
GhostFaderSoftKnob::~GhostFaderSoftKnob() = default;
GhostFaderImageSlider::~GhostFaderImageSlider() = default;
GhostFaderTextSlider::~GhostFaderTextSlider() = default;
GhostFaderImageTextSlider::~GhostFaderImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
