/*
 * Pairs six view types with the WithSecondaryParam feature, giving one final class per view.
 * SliderComposer receives the concrete class, the view and the feature, and its constructors are
 * inherited unchanged. Files that include this header see complete class types but are told by the
 * extern template lines not to instantiate the non-inline members, which come from Double.cpp
 * instead. A view added here therefore needs a class, two extern lines, two instantiations and a
 * destructor definition.
 */
#pragma once

// A secondary parameter on each view (type "double").
// Declarations only: the classes are instantiated in Double.cpp.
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
class Double
{
};

// The second argument is what sets this class apart from its siblings; the feature and the Double
// tag are the same in all six.
class DoubleISlider final : public SliderComposer<DoubleISlider, ISlider, WithSecondaryParam>, public Double
{
public:
    using SliderComposer::SliderComposer;
    // A user-declared destructor also means the compiler adds no implicit move operations to this
    // class.
    ~DoubleISlider() override;
};

class DoubleSoftBar final : public SliderComposer<DoubleSoftBar, SoftBar, WithSecondaryParam>, public Double
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleSoftBar() override;
};

class DoubleSoftKnob final : public SliderComposer<DoubleSoftKnob, SoftKnob, WithSecondaryParam>, public Double
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleSoftKnob() override;
};

class DoubleImageSlider final : public SliderComposer<DoubleImageSlider, ImageSlider, WithSecondaryParam>,
                                public Double
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleImageSlider() override;
};

class DoubleTextSlider final : public SliderComposer<DoubleTextSlider, TextSlider, WithSecondaryParam>, public Double
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleTextSlider() override;
};

class DoubleImageTextSlider final : public SliderComposer<DoubleImageTextSlider, ImageTextSlider, WithSecondaryParam>,
                                    public Double
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleImageTextSlider() override;
};

// Feature and composer are listed separately because explicitly instantiating one template class
// does not explicitly instantiate the other.
extern template class WithSecondaryParam<DoubleISlider>;
extern template class SliderComposer<DoubleISlider, ISlider, WithSecondaryParam>;
extern template class WithSecondaryParam<DoubleSoftBar>;
extern template class SliderComposer<DoubleSoftBar, SoftBar, WithSecondaryParam>;
extern template class WithSecondaryParam<DoubleSoftKnob>;
extern template class SliderComposer<DoubleSoftKnob, SoftKnob, WithSecondaryParam>;
extern template class WithSecondaryParam<DoubleImageSlider>;
extern template class SliderComposer<DoubleImageSlider, ImageSlider, WithSecondaryParam>;
extern template class WithSecondaryParam<DoubleTextSlider>;
extern template class SliderComposer<DoubleTextSlider, TextSlider, WithSecondaryParam>;
extern template class WithSecondaryParam<DoubleImageTextSlider>;
extern template class SliderComposer<DoubleImageTextSlider, ImageTextSlider, WithSecondaryParam>;

} // namespace JuceCorvaneLib
} // namespace Corvane
