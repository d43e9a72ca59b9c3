/*
 * Declares six sliders, one per view, that combine hiding at the default value with a background
 * alpha driven by the value. Each class names itself, its view and the two features in one
 * SliderComposer, and takes its constructors from there. The features work independently: one
 * paints a cover, the other changes the background colour. The empty HiddenAndVarying base marks
 * the family, and the extern lines direct users to the instantiations made in the source file.
 */
#pragma once

// Hidden at the default value, with a background alpha that follows the value, on each view (type "hiddenandvarying").
// Declarations only: the classes are instantiated in HiddenAndVarying.cpp.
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
class HiddenAndVarying
{
};

// Being final, the class is sure to be the type that GetSlider hands to the features. The feature
// list must be the same, in the same order, in the extern lines and in the source file, because
// the order is part of the type.
class HiddenAndVaryingISlider final : public SliderComposer<HiddenAndVaryingISlider, ISlider, WithHideOnDefaultValue, WithVaryingColor>,
                                      public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    // Virtual through the base class. The HiddenAndVarying base has no virtual destructor, so it
    // may serve to recognise the family but not to delete a slider.
    ~HiddenAndVaryingISlider() override;
};

class HiddenAndVaryingSoftBar final : public SliderComposer<HiddenAndVaryingSoftBar, SoftBar, WithHideOnDefaultValue, WithVaryingColor>,
                                      public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    ~HiddenAndVaryingSoftBar() override;
};

class HiddenAndVaryingSoftKnob final : public SliderComposer<HiddenAndVaryingSoftKnob, SoftKnob, WithHideOnDefaultValue, WithVaryingColor>,
                                       public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    ~HiddenAndVaryingSoftKnob() override;
};

// Differs from its siblings only in the view argument; the hiding and the alpha come from the same
// feature templates.
class HiddenAndVaryingImageSlider final : public SliderComposer<HiddenAndVaryingImageSlider, ImageSlider, WithHideOnDefaultValue, WithVaryingColor>,
                                          public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    ~HiddenAndVaryingImageSlider() override;
};

class HiddenAndVaryingTextSlider final : public SliderComposer<HiddenAndVaryingTextSlider, TextSlider, WithHideOnDefaultValue, WithVaryingColor>,
                                         public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    ~HiddenAndVaryingTextSlider() override;
};

class HiddenAndVaryingImageTextSlider final : public SliderComposer<HiddenAndVaryingImageTextSlider, ImageTextSlider, WithHideOnDefaultValue, WithVaryingColor>,
                                              public HiddenAndVarying
{
public:
    using SliderComposer::SliderComposer;
    ~HiddenAndVaryingImageTextSlider() override;
};

// The feature bodies are in HiddenAndVarying.cpp and not in a header, so these instantiations are
// the only way for other files to link to them. A new view needs its three lines here and the
// matching three there.
extern template class WithHideOnDefaultValue<HiddenAndVaryingISlider>;
extern template class WithVaryingColor<HiddenAndVaryingISlider>;
// The composer is listed separately from the features, since instantiating one template does not
// instantiate the members of another.
extern template class SliderComposer<HiddenAndVaryingISlider, ISlider, WithHideOnDefaultValue, WithVaryingColor>;
extern template class WithHideOnDefaultValue<HiddenAndVaryingSoftBar>;
extern template class WithVaryingColor<HiddenAndVaryingSoftBar>;
extern template class SliderComposer<HiddenAndVaryingSoftBar, SoftBar, WithHideOnDefaultValue, WithVaryingColor>;
extern template class WithHideOnDefaultValue<HiddenAndVaryingSoftKnob>;
extern template class WithVaryingColor<HiddenAndVaryingSoftKnob>;
extern template class SliderComposer<HiddenAndVaryingSoftKnob, SoftKnob, WithHideOnDefaultValue, WithVaryingColor>;
extern template class WithHideOnDefaultValue<HiddenAndVaryingImageSlider>;
extern template class WithVaryingColor<HiddenAndVaryingImageSlider>;
extern template class SliderComposer<HiddenAndVaryingImageSlider, ImageSlider, WithHideOnDefaultValue, WithVaryingColor>;
extern template class WithHideOnDefaultValue<HiddenAndVaryingTextSlider>;
extern template class WithVaryingColor<HiddenAndVaryingTextSlider>;
extern template class SliderComposer<HiddenAndVaryingTextSlider, TextSlider, WithHideOnDefaultValue, WithVaryingColor>;
extern template class WithHideOnDefaultValue<HiddenAndVaryingImageTextSlider>;
extern template class WithVaryingColor<HiddenAndVaryingImageTextSlider>;
extern template class SliderComposer<HiddenAndVaryingImageTextSlider, ImageTextSlider, WithHideOnDefaultValue, WithVaryingColor>;

} // namespace JuceCorvaneLib
} // namespace Corvane
