/*
 * Defines six sliders that carry three features at once: WithModulationDisplay, WithFeedback and
 * WithSecondaryParam, applied to six view types. The combination is expressed purely through the
 * template arguments of SliderComposer, whose constructors are inherited, so the classes hold no
 * members of their own. Including files get the class definitions, while the extern template list
 * directs them to the code generated in DoubleAndModulation.cpp. The feature list appears in the
 * base clause, in the extern lines and in the source file, and these three places have to change
 * together.
 */
#pragma once

// The modulation display, the feedback cursor and a secondary parameter on each view (type
// "doubleandmod").
// Declarations only: the classes are instantiated in DoubleAndModulation.cpp.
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
class DoubleAndModulation
{
};

// The order of the features is part of the base type's identity: the same three names in another
// sequence would form a distinct SliderComposer specialization. The class derives from
// DoubleAndModulation alone as its tag, not from Double, so code that tests for the Double tag
// does not match this slider even though it has the same secondary parameter feature.
class DoubleAndModulationISlider final : public SliderComposer<DoubleAndModulationISlider, ISlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                         public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    // This is the one virtual function the class itself declares. On platforms with the Itanium
    // C++ ABI, defining it in the source file also places the class's virtual table there, instead
    // of in each file that needs it.
    ~DoubleAndModulationISlider() override;
};

class DoubleAndModulationSoftBar final : public SliderComposer<DoubleAndModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                         public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleAndModulationSoftBar() override;
};

class DoubleAndModulationSoftKnob final : public SliderComposer<DoubleAndModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                          public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleAndModulationSoftKnob() override;
};

class DoubleAndModulationImageSlider final : public SliderComposer<DoubleAndModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                             public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleAndModulationImageSlider() override;
};

class DoubleAndModulationTextSlider final : public SliderComposer<DoubleAndModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                            public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleAndModulationTextSlider() override;
};

// ImageTextSlider is passed as a view in its own right; this class is not related by inheritance
// to the ImageSlider and TextSlider members of the family.
class DoubleAndModulationImageTextSlider final : public SliderComposer<DoubleAndModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>,
                                                 public DoubleAndModulation
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleAndModulationImageTextSlider() override;
};

// Each feature is instantiated per concrete class, not shared: WithFeedback for the ISlider
// variant and WithFeedback for the SoftBar variant are separate types with separate code. That is
// why three feature lines recur for all six classes.
extern template class WithModulationDisplay<DoubleAndModulationISlider>;
extern template class WithFeedback<DoubleAndModulationISlider>;
extern template class WithSecondaryParam<DoubleAndModulationISlider>;
// The composer line suppresses implicit instantiation of its own members only; the features need
// the lines above it.
extern template class SliderComposer<DoubleAndModulationISlider, ISlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleAndModulationSoftBar>;
extern template class WithFeedback<DoubleAndModulationSoftBar>;
extern template class WithSecondaryParam<DoubleAndModulationSoftBar>;
extern template class SliderComposer<DoubleAndModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleAndModulationSoftKnob>;
extern template class WithFeedback<DoubleAndModulationSoftKnob>;
extern template class WithSecondaryParam<DoubleAndModulationSoftKnob>;
extern template class SliderComposer<DoubleAndModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleAndModulationImageSlider>;
extern template class WithFeedback<DoubleAndModulationImageSlider>;
extern template class WithSecondaryParam<DoubleAndModulationImageSlider>;
extern template class SliderComposer<DoubleAndModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleAndModulationTextSlider>;
extern template class WithFeedback<DoubleAndModulationTextSlider>;
extern template class WithSecondaryParam<DoubleAndModulationTextSlider>;
extern template class SliderComposer<DoubleAndModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleAndModulationImageTextSlider>;
extern template class WithFeedback<DoubleAndModulationImageTextSlider>;
extern template class WithSecondaryParam<DoubleAndModulationImageTextSlider>;
extern template class SliderComposer<DoubleAndModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithSecondaryParam>;

} // namespace JuceCorvaneLib
} // namespace Corvane
