/*
 * Combines the ghost feature with six slider views, giving one concrete class per view.
 * SliderComposer receives the class itself, the view and the feature, so the feature is
 * instantiated for the finished slider type. The empty Ghost base is common to the six, whichever
 * view they build on. The extern lines at the end keep including files from generating the
 * non-inline template members again; they link to one shared set instead.
 */
#pragma once

// The ghost value on each view (type "ghost").
// Declarations only: the classes are instantiated in Ghost.cpp.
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
class Ghost
{
};

// Passes itself as the first template argument; final keeps that argument the most derived type.
// Construction is inherited from SliderComposer, so a new constructor parameter belongs there.
class GhostISlider final : public SliderComposer<GhostISlider, ISlider, WithGhost>, public Ghost
{
public:
    using SliderComposer::SliderComposer;
    // Only declared here, so including files do not generate the destructor themselves.
    ~GhostISlider() override;
};

class GhostSoftBar final : public SliderComposer<GhostSoftBar, SoftBar, WithGhost>, public Ghost
{
public:
    using SliderComposer::SliderComposer;
    ~GhostSoftBar() override;
};

class GhostSoftKnob final : public SliderComposer<GhostSoftKnob, SoftKnob, WithGhost>, public Ghost
{
public:
    using SliderComposer::SliderComposer;
    ~GhostSoftKnob() override;
};

class GhostImageSlider final : public SliderComposer<GhostImageSlider, ImageSlider, WithGhost>, public Ghost
{
public:
    using SliderComposer::SliderComposer;
    ~GhostImageSlider() override;
};

class GhostTextSlider final : public SliderComposer<GhostTextSlider, TextSlider, WithGhost>, public Ghost
{
public:
    using SliderComposer::SliderComposer;
    ~GhostTextSlider() override;
};

class GhostImageTextSlider final : public SliderComposer<GhostImageTextSlider, ImageTextSlider, WithGhost>,
                                   public Ghost
{
public:
    using SliderComposer::SliderComposer;
    ~GhostImageTextSlider() override;
};

// Both lines are needed per view: explicitly instantiating SliderComposer does not cover the
// members of WithGhost, which is a template of its own.
extern template class WithGhost<GhostISlider>;
extern template class SliderComposer<GhostISlider, ISlider, WithGhost>;
extern template class WithGhost<GhostSoftBar>;
extern template class SliderComposer<GhostSoftBar, SoftBar, WithGhost>;
extern template class WithGhost<GhostSoftKnob>;
extern template class SliderComposer<GhostSoftKnob, SoftKnob, WithGhost>;
extern template class WithGhost<GhostImageSlider>;
extern template class SliderComposer<GhostImageSlider, ImageSlider, WithGhost>;
extern template class WithGhost<GhostTextSlider>;
extern template class SliderComposer<GhostTextSlider, TextSlider, WithGhost>;
extern template class WithGhost<GhostImageTextSlider>;
extern template class SliderComposer<GhostImageTextSlider, ImageTextSlider, WithGhost>;

} // namespace JuceCorvaneLib
} // namespace Corvane
