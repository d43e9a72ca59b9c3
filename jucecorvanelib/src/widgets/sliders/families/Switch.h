/*
 * Declares six sliders that join the WithSwitch feature to the available views through
 * SliderComposer. The classes hold no switch state themselves: the feature keeps it and reaches
 * the slider through the Self type passed as the first argument. Construction uses the composer's
 * constructors, and the empty Switch base marks the family.
 */
#pragma once

// An on/off switch parameter turned on by pushing past one end of the travel, on each view (type
// "switch").
// Declarations only: the classes are instantiated in Switch.cpp.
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
class Switch
{
};

// WithSwitch calls slider members such as BeginEditOf and FindImage on this type, so a view used
// here has to provide them, itself or through its bases.
class SwitchISlider final : public SliderComposer<SwitchISlider, ISlider, WithSwitch>, public Switch
{
public:
    using SliderComposer::SliderComposer;
    // Defined in Switch.cpp, after the instantiations of its bases.
    ~SwitchISlider() override;
};

class SwitchSoftBar final : public SliderComposer<SwitchSoftBar, SoftBar, WithSwitch>, public Switch
{
public:
    using SliderComposer::SliderComposer;
    ~SwitchSoftBar() override;
};

class SwitchSoftKnob final : public SliderComposer<SwitchSoftKnob, SoftKnob, WithSwitch>, public Switch
{
public:
    using SliderComposer::SliderComposer;
    ~SwitchSoftKnob() override;
};

class SwitchImageSlider final : public SliderComposer<SwitchImageSlider, ImageSlider, WithSwitch>, public Switch
{
public:
    using SliderComposer::SliderComposer;
    ~SwitchImageSlider() override;
};

class SwitchTextSlider final : public SliderComposer<SwitchTextSlider, TextSlider, WithSwitch>, public Switch
{
public:
    using SliderComposer::SliderComposer;
    ~SwitchTextSlider() override;
};

class SwitchImageTextSlider final : public SliderComposer<SwitchImageTextSlider, ImageTextSlider, WithSwitch>,
                                    public Switch
{
public:
    using SliderComposer::SliderComposer;
    ~SwitchImageTextSlider() override;
};

// The WithSwitch bodies are in Switch.cpp and not in a shared Impl header, so a slider declared
// elsewhere with this feature must be instantiated in that file as well.
extern template class WithSwitch<SwitchISlider>;
extern template class SliderComposer<SwitchISlider, ISlider, WithSwitch>;
extern template class WithSwitch<SwitchSoftBar>;
extern template class SliderComposer<SwitchSoftBar, SoftBar, WithSwitch>;
extern template class WithSwitch<SwitchSoftKnob>;
extern template class SliderComposer<SwitchSoftKnob, SoftKnob, WithSwitch>;
extern template class WithSwitch<SwitchImageSlider>;
extern template class SliderComposer<SwitchImageSlider, ImageSlider, WithSwitch>;
extern template class WithSwitch<SwitchTextSlider>;
extern template class SliderComposer<SwitchTextSlider, TextSlider, WithSwitch>;
extern template class WithSwitch<SwitchImageTextSlider>;
extern template class SliderComposer<SwitchImageTextSlider, ImageTextSlider, WithSwitch>;

} // namespace JuceCorvaneLib
} // namespace Corvane
