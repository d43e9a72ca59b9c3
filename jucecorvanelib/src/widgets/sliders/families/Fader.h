/*
 * Builds six sliders from one feature, WithFader, and six view types. SliderComposer is told the
 * concrete class, the view and the feature, and passes its constructors on by inheritance. The
 * template code lives in Fader.cpp, and the extern template lines make including files refer to it
 * instead of generating their own copies of non-inline members.
 */
#pragma once

// A fader cap on each view (type "fader").
// Declarations only: the classes are instantiated in Fader.cpp.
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
class Fader
{
};

// Fader is an empty tag, separate from the WithFader template that brings the feature: deriving
// from the tag alone would add no behaviour.
class FaderISlider final : public SliderComposer<FaderISlider, ISlider, WithFader>, public Fader
{
public:
    using SliderComposer::SliderComposer;
    // Override ties this to a virtual destructor in the base, so deleting through that base runs
    // the full chain.
    ~FaderISlider() override;
};

class FaderSoftBar final : public SliderComposer<FaderSoftBar, SoftBar, WithFader>, public Fader
{
public:
    using SliderComposer::SliderComposer;
    ~FaderSoftBar() override;
};

class FaderSoftKnob final : public SliderComposer<FaderSoftKnob, SoftKnob, WithFader>, public Fader
{
public:
    using SliderComposer::SliderComposer;
    ~FaderSoftKnob() override;
};

class FaderImageSlider final : public SliderComposer<FaderImageSlider, ImageSlider, WithFader>, public Fader
{
public:
    using SliderComposer::SliderComposer;
    ~FaderImageSlider() override;
};

class FaderTextSlider final : public SliderComposer<FaderTextSlider, TextSlider, WithFader>, public Fader
{
public:
    using SliderComposer::SliderComposer;
    ~FaderTextSlider() override;
};

class FaderImageTextSlider final : public SliderComposer<FaderImageTextSlider, ImageTextSlider, WithFader>,
                                   public Fader
{
public:
    using SliderComposer::SliderComposer;
    ~FaderImageTextSlider() override;
};

// Twelve declarations for six classes; a missing one would let including files instantiate that
// specialization implicitly.
extern template class WithFader<FaderISlider>;
extern template class SliderComposer<FaderISlider, ISlider, WithFader>;
extern template class WithFader<FaderSoftBar>;
extern template class SliderComposer<FaderSoftBar, SoftBar, WithFader>;
extern template class WithFader<FaderSoftKnob>;
extern template class SliderComposer<FaderSoftKnob, SoftKnob, WithFader>;
extern template class WithFader<FaderImageSlider>;
extern template class SliderComposer<FaderImageSlider, ImageSlider, WithFader>;
extern template class WithFader<FaderTextSlider>;
extern template class SliderComposer<FaderTextSlider, TextSlider, WithFader>;
extern template class WithFader<FaderImageTextSlider>;
extern template class SliderComposer<FaderImageTextSlider, ImageTextSlider, WithFader>;

} // namespace JuceCorvaneLib
} // namespace Corvane
