/*
 * Declares one final class per slider view, each built by SliderComposer from its own type, the
 * view and WithParamConstrainer. The classes add no behaviour of their own: drawing comes from the
 * view and the limits from the feature. The extern declarations at the end make users of the
 * header rely on the instantiations made elsewhere.
 */
#pragma once

// Drags kept between two other parameters, on each view (type "constrained").
// Declarations only: the classes are instantiated in Constrained.cpp.
#include "jucecorvanelib/src/widgets/sliders/ISlider.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"
#include "jucecorvanelib/src/widgets/sliders/TextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/ImageTextSlider.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFeatures.h"

namespace Corvane {
namespace JuceCorvaneLib {

// Names the family.
class Constrained
{
};

// The class passes itself as the first template argument, which lets the feature reach the
// complete slider through GetSlider without a virtual call. The second base, Constrained, is not a
// template, so code can recognise the family whatever the view.
class ConstrainedISlider final : public SliderComposer<ConstrainedISlider, ISlider, WithParamConstrainer>,
                                 public Constrained
{
public:
    using SliderComposer::SliderComposer;
    // Declared here and defaulted in the source file, so including this header does not define it.
    ~ConstrainedISlider() override;
};

class ConstrainedSoftBar final : public SliderComposer<ConstrainedSoftBar, SoftBar, WithParamConstrainer>,
                                 public Constrained
{
public:
    using SliderComposer::SliderComposer;
    ~ConstrainedSoftBar() override;
};

class ConstrainedSoftKnob final : public SliderComposer<ConstrainedSoftKnob, SoftKnob, WithParamConstrainer>,
                                  public Constrained
{
public:
    using SliderComposer::SliderComposer;
    ~ConstrainedSoftKnob() override;
};

class ConstrainedImageSlider final : public SliderComposer<ConstrainedImageSlider, ImageSlider, WithParamConstrainer>,
                                     public Constrained
{
public:
    using SliderComposer::SliderComposer;
    ~ConstrainedImageSlider() override;
};

// The limits act on drag steps through ApplyDelta; a typed number takes TextSlider's own route
// through SetValue.
class ConstrainedTextSlider final : public SliderComposer<ConstrainedTextSlider, TextSlider, WithParamConstrainer>,
                                    public Constrained
{
public:
    using SliderComposer::SliderComposer;
    ~ConstrainedTextSlider() override;
};

class ConstrainedImageTextSlider final : public SliderComposer<ConstrainedImageTextSlider, ImageTextSlider, WithParamConstrainer>,
                                         public Constrained
{
public:
    using SliderComposer::SliderComposer;
    ~ConstrainedImageTextSlider() override;
};

// Stops each including file from instantiating these templates implicitly. Every line needs a
// matching explicit instantiation, or the program fails to link.
extern template class WithParamConstrainer<ConstrainedISlider>;
extern template class SliderComposer<ConstrainedISlider, ISlider, WithParamConstrainer>;
extern template class WithParamConstrainer<ConstrainedSoftBar>;
extern template class SliderComposer<ConstrainedSoftBar, SoftBar, WithParamConstrainer>;
extern template class WithParamConstrainer<ConstrainedSoftKnob>;
extern template class SliderComposer<ConstrainedSoftKnob, SoftKnob, WithParamConstrainer>;
extern template class WithParamConstrainer<ConstrainedImageSlider>;
extern template class SliderComposer<ConstrainedImageSlider, ImageSlider, WithParamConstrainer>;
extern template class WithParamConstrainer<ConstrainedTextSlider>;
extern template class SliderComposer<ConstrainedTextSlider, TextSlider, WithParamConstrainer>;
extern template class WithParamConstrainer<ConstrainedImageTextSlider>;
extern template class SliderComposer<ConstrainedImageTextSlider, ImageTextSlider, WithParamConstrainer>;

} // namespace JuceCorvaneLib
} // namespace Corvane
