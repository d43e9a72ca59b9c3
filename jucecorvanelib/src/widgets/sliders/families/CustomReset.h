/*
 * Defines six slider classes that pair the WithCustomResetValue feature with six view types. A
 * class hands itself, its view and the feature to SliderComposer, then inherits that base's
 * constructors, so construction goes straight through to the composer and no behaviour is written
 * here. The extern template lines at the end stop including files from generating the non-inline
 * template members again; one source file must supply the matching instantiations and the
 * destructor bodies.
 */
#pragma once

// A double-click reset to a position of the description, on each view (type "customreset").
// Declarations only: the classes are instantiated in CustomReset.cpp.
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
class CustomReset
{
};

// The class passes its own type as the first template argument, which lets base code be compiled
// against the concrete slider. Being final, it stays the most derived type, so that argument
// cannot go stale through further subclassing. CustomReset has no virtual destructor, so an object
// must not be deleted through a pointer to that base.
class CustomResetISlider final : public SliderComposer<CustomResetISlider, ISlider, WithCustomResetValue>,
                                 public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    // Declared without a body, so a source file has to define it; override makes the build fail if
    // the composed base ever loses its virtual destructor.
    ~CustomResetISlider() override;
};

class CustomResetSoftBar final : public SliderComposer<CustomResetSoftBar, SoftBar, WithCustomResetValue>,
                                 public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    ~CustomResetSoftBar() override;
};

class CustomResetSoftKnob final : public SliderComposer<CustomResetSoftKnob, SoftKnob, WithCustomResetValue>,
                                  public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    ~CustomResetSoftKnob() override;
};

class CustomResetImageSlider final : public SliderComposer<CustomResetImageSlider, ImageSlider, WithCustomResetValue>,
                                     public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    ~CustomResetImageSlider() override;
};

class CustomResetTextSlider final : public SliderComposer<CustomResetTextSlider, TextSlider, WithCustomResetValue>,
                                    public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    ~CustomResetTextSlider() override;
};

class CustomResetImageTextSlider final : public SliderComposer<CustomResetImageTextSlider, ImageTextSlider, WithCustomResetValue>,
                                         public CustomReset
{
public:
    using SliderComposer::SliderComposer;
    ~CustomResetImageTextSlider() override;
};

// The arguments here must match the base clause exactly, or the line would name an unrelated
// specialization.
extern template class WithCustomResetValue<CustomResetISlider>;
extern template class SliderComposer<CustomResetISlider, ISlider, WithCustomResetValue>;
extern template class WithCustomResetValue<CustomResetSoftBar>;
extern template class SliderComposer<CustomResetSoftBar, SoftBar, WithCustomResetValue>;
extern template class WithCustomResetValue<CustomResetSoftKnob>;
extern template class SliderComposer<CustomResetSoftKnob, SoftKnob, WithCustomResetValue>;
extern template class WithCustomResetValue<CustomResetImageSlider>;
extern template class SliderComposer<CustomResetImageSlider, ImageSlider, WithCustomResetValue>;
extern template class WithCustomResetValue<CustomResetTextSlider>;
extern template class SliderComposer<CustomResetTextSlider, TextSlider, WithCustomResetValue>;
extern template class WithCustomResetValue<CustomResetImageTextSlider>;
extern template class SliderComposer<CustomResetImageTextSlider, ImageTextSlider, WithCustomResetValue>;

} // namespace JuceCorvaneLib
} // namespace Corvane
