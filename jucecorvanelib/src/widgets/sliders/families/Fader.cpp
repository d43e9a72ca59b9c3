/*
 * Generates the template code for the six sliders that have the fader feature alone, and defines
 * their destructors, so files including Fader.h need not see the Impl headers.
 */
#include "jucecorvanelib/src/widgets/sliders/families/Fader.h"

#include "jucecorvanelib/src/widgets/sliders/SliderComposerImpl.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeaturesImpl.h"

namespace Corvane {
namespace JuceCorvaneLib {

// The feature line precedes its composer in each pair, six pairs in all, in the same order as the
// header's extern list.
template class WithFader<FaderISlider>;
template class SliderComposer<FaderISlider, ISlider, WithFader>;
template class WithFader<FaderSoftBar>;
template class SliderComposer<FaderSoftBar, SoftBar, WithFader>;
template class WithFader<FaderSoftKnob>;
template class SliderComposer<FaderSoftKnob, SoftKnob, WithFader>;
template class WithFader<FaderImageSlider>;
template class SliderComposer<FaderImageSlider, ImageSlider, WithFader>;
template class WithFader<FaderTextSlider>;
template class SliderComposer<FaderTextSlider, TextSlider, WithFader>;
template class WithFader<FaderImageTextSlider>;
template class SliderComposer<FaderImageTextSlider, ImageTextSlider, WithFader>;

// A class added to the header without a line here would leave its virtual destructor undefined at
// link time.
FaderISlider::~FaderISlider() = default;
FaderSoftBar::~FaderSoftBar() = default;
FaderSoftKnob::~FaderSoftKnob() = default;
FaderImageSlider::~FaderImageSlider() = default;
FaderTextSlider::~FaderTextSlider() = default;
FaderImageTextSlider::~FaderImageTextSlider() = default;

} // namespace JuceCorvaneLib
} // namespace Corvane
