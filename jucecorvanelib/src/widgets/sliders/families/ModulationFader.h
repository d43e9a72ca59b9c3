/*
 * Declares sliders that stack three features, WithModulationDisplay, WithFeedback and WithFader,
 * on each of the six views. They are built directly from SliderComposer and do not derive from the
 * sliders that have only the first two features, so a test for the Modulation base does not match
 * them; ModulationFader is the base to look for. The classes contribute only inherited
 * constructors and an out-of-line destructor. The extern declarations that follow them must stay
 * in step with the explicit instantiations in the source file, four for each view.
 */
#pragma once

// The modulation display, the feedback cursor and a fader cap on each view (type "modfader").
// Declarations only: the classes are instantiated in ModulationFader.cpp.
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
class ModulationFader
{
};

// The first argument must be the class being defined. Copying this declaration for another view
// without changing it would bind the features to the wrong slider type, and the compiler need not
// complain at this point.
class ModulationFaderISlider final : public SliderComposer<ModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader>,
                                     public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    // The override makes the compiler check that the base destructor is virtual, which deleting
    // the slider through a base pointer depends on.
    ~ModulationFaderISlider() override;
};

class ModulationFaderSoftBar final : public SliderComposer<ModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader>,
                                     public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationFaderSoftBar() override;
};

// ModulationFader is a second, empty base next to the composer. It has no virtual functions, so a
// dynamic_cast can go from a polymorphic slider pointer to it, but not start from it.
class ModulationFaderSoftKnob final : public SliderComposer<ModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader>,
                                      public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationFaderSoftKnob() override;
};

class ModulationFaderImageSlider final : public SliderComposer<ModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader>,
                                         public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationFaderImageSlider() override;
};

// Nothing is overridden here: any difference from the other sliders of the family comes from the
// TextSlider view or from how the features react to it.
class ModulationFaderTextSlider final : public SliderComposer<ModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader>,
                                        public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationFaderTextSlider() override;
};

class ModulationFaderImageTextSlider final : public SliderComposer<ModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader>,
                                             public ModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationFaderImageTextSlider() override;
};

// One line for each feature and slider pair. If a line is missing, including files try to
// instantiate that feature implicitly, with only the declarations from SliderFeatures.h to work
// from.
extern template class WithModulationDisplay<ModulationFaderISlider>;
extern template class WithFeedback<ModulationFaderISlider>;
extern template class WithFader<ModulationFaderISlider>;
// Covers the composer's own members only; the three lines above cover the features.
extern template class SliderComposer<ModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader>;
extern template class WithModulationDisplay<ModulationFaderSoftBar>;
extern template class WithFeedback<ModulationFaderSoftBar>;
extern template class WithFader<ModulationFaderSoftBar>;
extern template class SliderComposer<ModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader>;
extern template class WithModulationDisplay<ModulationFaderSoftKnob>;
extern template class WithFeedback<ModulationFaderSoftKnob>;
extern template class WithFader<ModulationFaderSoftKnob>;
extern template class SliderComposer<ModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader>;
extern template class WithModulationDisplay<ModulationFaderImageSlider>;
extern template class WithFeedback<ModulationFaderImageSlider>;
extern template class WithFader<ModulationFaderImageSlider>;
extern template class SliderComposer<ModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader>;
extern template class WithModulationDisplay<ModulationFaderTextSlider>;
extern template class WithFeedback<ModulationFaderTextSlider>;
extern template class WithFader<ModulationFaderTextSlider>;
extern template class SliderComposer<ModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader>;
extern template class WithModulationDisplay<ModulationFaderImageTextSlider>;
extern template class WithFeedback<ModulationFaderImageTextSlider>;
extern template class WithFader<ModulationFaderImageTextSlider>;
extern template class SliderComposer<ModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader>;

} // namespace JuceCorvaneLib
} // namespace Corvane
