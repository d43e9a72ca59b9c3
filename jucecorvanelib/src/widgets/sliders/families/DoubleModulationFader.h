/*
 * Defines six sliders that join WithModulationDisplay, WithFeedback, WithFader and
 * WithSecondaryParam on six view types. The classes contribute only a type name, inherited
 * constructors and a destructor; everything else reaches them through SliderComposer and the
 * arguments it is given. The extern template list keeps the non-inline template code out of
 * including files, which link against DoubleModulationFader.cpp. Adding a view takes one class,
 * one destructor definition, five extern lines and five instantiations, while adding a feature
 * touches all six base clauses as well as both lists.
 */
#pragma once

// The modulation display, the feedback cursor, a fader cap and a secondary parameter on each view
// (type "doublemodfader").
// Declarations only: the classes are instantiated in DoubleModulationFader.cpp.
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
class DoubleModulationFader
{
};

// Compared with the DoubleAndModulation family, WithFader is inserted before WithSecondaryParam.
// The two families share no common tag: this class derives from DoubleModulationFader, and a check
// for Fader or DoubleAndModulation would not find it.
class DoubleModulationFaderISlider final : public SliderComposer<DoubleModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                           public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    // The out-of-class definition counts as user-provided, so the class is not trivially
    // destructible, and callers emit a call to the destructor instead of expanding it inline.
    ~DoubleModulationFaderISlider() override;
};

class DoubleModulationFaderSoftBar final : public SliderComposer<DoubleModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                           public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleModulationFaderSoftBar() override;
};

class DoubleModulationFaderSoftKnob final : public SliderComposer<DoubleModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                            public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleModulationFaderSoftKnob() override;
};

class DoubleModulationFaderImageSlider final : public SliderComposer<DoubleModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                               public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleModulationFaderImageSlider() override;
};

class DoubleModulationFaderTextSlider final : public SliderComposer<DoubleModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                              public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleModulationFaderTextSlider() override;
};

// The using declaration brings in the constructors of exactly this composer specialization. A
// constructor added to SliderComposer becomes available here without an edit, whereas members that
// needed their own set-up would have to rely on default initializers.
class DoubleModulationFaderImageTextSlider final : public SliderComposer<DoubleModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>,
                                                   public DoubleModulationFader
{
public:
    using SliderComposer::SliderComposer;
    ~DoubleModulationFaderImageTextSlider() override;
};

// These declarations come after the classes because the class names are used as template
// arguments. They do not hold back inline members, which an including file may still instantiate
// for itself.
extern template class WithModulationDisplay<DoubleModulationFaderISlider>;
extern template class WithFeedback<DoubleModulationFaderISlider>;
extern template class WithFader<DoubleModulationFaderISlider>;
extern template class WithSecondaryParam<DoubleModulationFaderISlider>;
// If this line were present without its counterpart in the source file, a use of a non-inline
// member would compile and then fail at link time.
extern template class SliderComposer<DoubleModulationFaderISlider, ISlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleModulationFaderSoftBar>;
extern template class WithFeedback<DoubleModulationFaderSoftBar>;
extern template class WithFader<DoubleModulationFaderSoftBar>;
extern template class WithSecondaryParam<DoubleModulationFaderSoftBar>;
extern template class SliderComposer<DoubleModulationFaderSoftBar, SoftBar, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleModulationFaderSoftKnob>;
extern template class WithFeedback<DoubleModulationFaderSoftKnob>;
extern template class WithFader<DoubleModulationFaderSoftKnob>;
extern template class WithSecondaryParam<DoubleModulationFaderSoftKnob>;
extern template class SliderComposer<DoubleModulationFaderSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleModulationFaderImageSlider>;
extern template class WithFeedback<DoubleModulationFaderImageSlider>;
extern template class WithFader<DoubleModulationFaderImageSlider>;
extern template class WithSecondaryParam<DoubleModulationFaderImageSlider>;
extern template class SliderComposer<DoubleModulationFaderImageSlider, ImageSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleModulationFaderTextSlider>;
extern template class WithFeedback<DoubleModulationFaderTextSlider>;
extern template class WithFader<DoubleModulationFaderTextSlider>;
extern template class WithSecondaryParam<DoubleModulationFaderTextSlider>;
extern template class SliderComposer<DoubleModulationFaderTextSlider, TextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;
extern template class WithModulationDisplay<DoubleModulationFaderImageTextSlider>;
extern template class WithFeedback<DoubleModulationFaderImageTextSlider>;
extern template class WithFader<DoubleModulationFaderImageTextSlider>;
extern template class WithSecondaryParam<DoubleModulationFaderImageTextSlider>;
// As the last of the 30 declarations, it closes the group for the ImageTextSlider variant; a group
// is complete when its four features and its composer are all listed.
extern template class SliderComposer<DoubleModulationFaderImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback, WithFader, WithSecondaryParam>;

} // namespace JuceCorvaneLib
} // namespace Corvane
