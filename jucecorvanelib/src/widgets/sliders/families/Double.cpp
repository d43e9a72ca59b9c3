/*
 * Generates the template code for the six sliders that carry a secondary parameter and defines
 * their destructors. The two Impl includes come before the instantiations because an explicit
 * instantiation emits just those members whose definitions are visible at that point.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Double.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// Six views times two templates gives the twelve lines of this block, matching the extern list in
// the header one for one.
template class WithSecondaryParam<DoubleISlider>;
template class SliderComposer<DoubleISlider, ISlider, WithSecondaryParam>;
template class WithSecondaryParam<DoubleSoftBar>;
template class SliderComposer<DoubleSoftBar, SoftBar, WithSecondaryParam>;
template class WithSecondaryParam<DoubleSoftKnob>;
template class SliderComposer<DoubleSoftKnob, SoftKnob, WithSecondaryParam>;
template class WithSecondaryParam<DoubleImageSlider>;
template class SliderComposer<DoubleImageSlider, ImageSlider, WithSecondaryParam>;
template class WithSecondaryParam<DoubleTextSlider>;
template class SliderComposer<DoubleTextSlider, TextSlider, WithSecondaryParam>;
template class WithSecondaryParam<DoubleImageTextSlider>;
template class SliderComposer<DoubleImageTextSlider, ImageTextSlider, WithSecondaryParam>;

// Defaulted here, not in the class, so the destructor code is emitted once, in this file.
DoubleISlider::~DoubleISlider() = default;
DoubleSoftBar::~DoubleSoftBar() = default;
DoubleSoftKnob::~DoubleSoftKnob() = default;
DoubleImageSlider::~DoubleImageSlider() = default;
DoubleTextSlider::~DoubleTextSlider() = default;
DoubleImageTextSlider::~DoubleImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
