/*
 * Generates the code of WithGhost and SliderComposer for six view types and defines the
 * destructors of the resulting sliders. Ghost.h comes first, so it has to compile without help
 * from the Impl headers.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Ghost.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// WithGhost is instantiated anew for each slider class, because its argument is the concrete class
// and not the view.
template class WithGhost<GhostISlider>;
template class SliderComposer<GhostISlider, ISlider, WithGhost>;
template class WithGhost<GhostSoftBar>;
template class SliderComposer<GhostSoftBar, SoftBar, WithGhost>;
template class WithGhost<GhostSoftKnob>;
template class SliderComposer<GhostSoftKnob, SoftKnob, WithGhost>;
template class WithGhost<GhostImageSlider>;
template class SliderComposer<GhostImageSlider, ImageSlider, WithGhost>;
template class WithGhost<GhostTextSlider>;
template class SliderComposer<GhostTextSlider, TextSlider, WithGhost>;
template class WithGhost<GhostImageTextSlider>;
template class SliderComposer<GhostImageTextSlider, ImageTextSlider, WithGhost>;

// Destructors defined outside their class are not inline, so they must stay in a source file.
GhostISlider::~GhostISlider() = default;
GhostSoftBar::~GhostSoftBar() = default;
GhostSoftKnob::~GhostSoftKnob() = default;
GhostImageSlider::~GhostImageSlider() = default;
GhostTextSlider::~GhostTextSlider() = default;
GhostImageTextSlider::~GhostImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
