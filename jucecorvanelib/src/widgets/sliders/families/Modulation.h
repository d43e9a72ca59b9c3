/*
 * Declares the sliders that combine two features, WithModulationDisplay and WithFeedback, with
 * each of the six views. SliderComposer receives the slider type, then the view, then the
 * features, and the slider classes add no data or behaviour of their own beyond an out-of-line
 * destructor. The empty Modulation base lets other code recognise a member of the family whatever
 * its view. A new view needs a class here, three extern lines below, and the matching three
 * instantiations and a destructor in the source file.
 */
#pragma once

// The modulation display and the feedback cursor on each view (type "modulation").
// Declarations only: the classes are instantiated in Modulation.cpp.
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
class Modulation
{
};

// The class is still incomplete while its base clause is read, so the composer and features may
// name it there but can use its members only inside function bodies, which are instantiated later.
class ModulationISlider final : public SliderComposer<ModulationISlider, ISlider, WithModulationDisplay, WithFeedback>,
                                public Modulation
{
public:
    using SliderComposer::SliderComposer;
    // Being virtual through the base, it runs in full when the slider is deleted through a pointer
    // to its view class.
    ~ModulationISlider() override;
};

class ModulationSoftBar final : public SliderComposer<ModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback>,
                                public Modulation
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationSoftBar() override;
};

// The inherited constructors are enough because the class has no fields to initialise; a field
// added here would need a default initialiser or a constructor of its own.
class ModulationSoftKnob final : public SliderComposer<ModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback>,
                                 public Modulation
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationSoftKnob() override;
};

class ModulationImageSlider final : public SliderComposer<ModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback>,
                                    public Modulation
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationImageSlider() override;
};

// The feature order is part of the base type, so swapping WithModulationDisplay and WithFeedback
// here means swapping them in the extern line and in the instantiation too.
class ModulationTextSlider final : public SliderComposer<ModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback>,
                                   public Modulation
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationTextSlider() override;
};

class ModulationImageTextSlider final : public SliderComposer<ModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback>,
                                        public Modulation
{
public:
    using SliderComposer::SliderComposer;
    ~ModulationImageTextSlider() override;
};

// Suppresses implicit instantiation of the members that are not inline, so including files can
// call them without seeing their bodies.
extern template class WithModulationDisplay<ModulationISlider>;
extern template class WithFeedback<ModulationISlider>;
// Comes after the class definitions because the explicit declaration instantiates the composer's
// class, which may need the slider and the view to be complete.
extern template class SliderComposer<ModulationISlider, ISlider, WithModulationDisplay, WithFeedback>;
extern template class WithModulationDisplay<ModulationSoftBar>;
extern template class WithFeedback<ModulationSoftBar>;
extern template class SliderComposer<ModulationSoftBar, SoftBar, WithModulationDisplay, WithFeedback>;
extern template class WithModulationDisplay<ModulationSoftKnob>;
extern template class WithFeedback<ModulationSoftKnob>;
extern template class SliderComposer<ModulationSoftKnob, SoftKnob, WithModulationDisplay, WithFeedback>;
extern template class WithModulationDisplay<ModulationImageSlider>;
extern template class WithFeedback<ModulationImageSlider>;
extern template class SliderComposer<ModulationImageSlider, ImageSlider, WithModulationDisplay, WithFeedback>;
extern template class WithModulationDisplay<ModulationTextSlider>;
extern template class WithFeedback<ModulationTextSlider>;
extern template class SliderComposer<ModulationTextSlider, TextSlider, WithModulationDisplay, WithFeedback>;
extern template class WithModulationDisplay<ModulationImageTextSlider>;
extern template class WithFeedback<ModulationImageTextSlider>;
extern template class SliderComposer<ModulationImageTextSlider, ImageTextSlider, WithModulationDisplay, WithFeedback>;

} // namespace JuceCorvaneLib
} // namespace Corvane
