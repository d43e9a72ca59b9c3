/*
 * Defines six concrete sliders, one for each view class, that add the WithMappedSensitivity
 * feature to the view through SliderComposer. Each class passes itself as the first template
 * argument, so the feature is compiled against the finished slider type, and construction goes
 * through the composer's inherited constructors. The empty MappedSensitivity base holds no state
 * and only gives the six types something in common to test for. The extern template lines at the
 * end stop including files from instantiating the templates themselves, so a program using these
 * sliders must link the source file that does.
 */
#pragma once

// A drag speed that follows the value, on each view (type "mapped_sensitivity").
// Declarations only: the classes are instantiated in MappedSensitivity.cpp.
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
class MappedSensitivity
{
};

// Final because the composer and the feature are bound to this exact type through their Self
// argument; a class derived from it would still be treated by them as MappedSensitivityISlider.
class MappedSensitivityISlider final : public SliderComposer<MappedSensitivityISlider, ISlider, WithMappedSensitivity>,
                                       public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    // Only declared here: defaulting it in the class would make it inline, and including files
    // would then have to generate it along with the base destructors it calls.
    ~MappedSensitivityISlider() override;
};

class MappedSensitivitySoftBar final : public SliderComposer<MappedSensitivitySoftBar, SoftBar, WithMappedSensitivity>,
                                       public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    ~MappedSensitivitySoftBar() override;
};

class MappedSensitivitySoftKnob final : public SliderComposer<MappedSensitivitySoftKnob, SoftKnob, WithMappedSensitivity>,
                                        public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    ~MappedSensitivitySoftKnob() override;
};

// The MappedSensitivity base has no virtual destructor, so a slider has to be deleted through its
// slider type and not through a pointer to that base.
class MappedSensitivityImageSlider final : public SliderComposer<MappedSensitivityImageSlider, ImageSlider, WithMappedSensitivity>,
                                           public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    ~MappedSensitivityImageSlider() override;
};

class MappedSensitivityTextSlider final : public SliderComposer<MappedSensitivityTextSlider, TextSlider, WithMappedSensitivity>,
                                          public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    ~MappedSensitivityTextSlider() override;
};

class MappedSensitivityImageTextSlider final : public SliderComposer<MappedSensitivityImageTextSlider, ImageTextSlider, WithMappedSensitivity>,
                                               public MappedSensitivity
{
public:
    using SliderComposer::SliderComposer;
    ~MappedSensitivityImageTextSlider() override;
};

// Needs one matching instantiation definition in the program, with the same arguments; without it,
// using the slider ends in unresolved symbols at link time.
extern template class WithMappedSensitivity<MappedSensitivityISlider>;
extern template class SliderComposer<MappedSensitivityISlider, ISlider, WithMappedSensitivity>;
extern template class WithMappedSensitivity<MappedSensitivitySoftBar>;
extern template class SliderComposer<MappedSensitivitySoftBar, SoftBar, WithMappedSensitivity>;
extern template class WithMappedSensitivity<MappedSensitivitySoftKnob>;
extern template class SliderComposer<MappedSensitivitySoftKnob, SoftKnob, WithMappedSensitivity>;
extern template class WithMappedSensitivity<MappedSensitivityImageSlider>;
extern template class SliderComposer<MappedSensitivityImageSlider, ImageSlider, WithMappedSensitivity>;
extern template class WithMappedSensitivity<MappedSensitivityTextSlider>;
extern template class SliderComposer<MappedSensitivityTextSlider, TextSlider, WithMappedSensitivity>;
extern template class WithMappedSensitivity<MappedSensitivityImageTextSlider>;
extern template class SliderComposer<MappedSensitivityImageTextSlider, ImageTextSlider, WithMappedSensitivity>;

} // namespace JuceCorvaneLib
} // namespace Corvane
