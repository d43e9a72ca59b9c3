/*
 * Defines six slider classes that carry two features at once, the ghost and the fader, one class
 * per view. Each hands itself, its view and both features to SliderComposer and inherits the
 * constructors from it. The empty GhostFader base marks the family, and the extern lines leave the
 * template code to one source file.
 */
#pragma once

// The ghost value under a fader cap, on each view (type "ghostfader").
// Declarations only: the classes are instantiated in GhostFader.cpp.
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
class GhostFader
{
};

// The order of the features is part of the composed type: WithFader before WithGhost would name a
// different SliderComposer. This class, the extern lines below and the instantiations in
// GhostFader.cpp must therefore list them in the same order.
class GhostFaderISlider final : public SliderComposer<GhostFaderISlider, ISlider, WithGhost, WithFader>,
                                public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    // The override compiles only while a base has a virtual destructor, which is what allows
    // deletion through that base. GhostFader has none, so a slider must not be deleted through a
    // GhostFader pointer.
    ~GhostFaderISlider() override;
};

class GhostFaderSoftBar final : public SliderComposer<GhostFaderSoftBar, SoftBar, WithGhost, WithFader>,
                                public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    ~GhostFaderSoftBar() override;
};

class GhostFaderSoftKnob final : public SliderComposer<GhostFaderSoftKnob, SoftKnob, WithGhost, WithFader>,
                                 public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    ~GhostFaderSoftKnob() override;
};

class GhostFaderImageSlider final : public SliderComposer<GhostFaderImageSlider, ImageSlider, WithGhost, WithFader>,
                                    public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    ~GhostFaderImageSlider() override;
};

class GhostFaderTextSlider final : public SliderComposer<GhostFaderTextSlider, TextSlider, WithGhost, WithFader>,
                                   public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    ~GhostFaderTextSlider() override;
};

// GhostFader is not derived from Ghost, so a type test for GhostFader is separate from one for
// Ghost.
class GhostFaderImageTextSlider final : public SliderComposer<GhostFaderImageTextSlider, ImageTextSlider, WithGhost, WithFader>,
                                        public GhostFader
{
public:
    using SliderComposer::SliderComposer;
    ~GhostFaderImageTextSlider() override;
};

// Three lines per view, one for each feature and one for the composer. They follow the classes
// because the class names must already be declared.
extern template class WithGhost<GhostFaderISlider>;
extern template class WithFader<GhostFaderISlider>;
extern template class SliderComposer<GhostFaderISlider, ISlider, WithGhost, WithFader>;
extern template class WithGhost<GhostFaderSoftBar>;
extern template class WithFader<GhostFaderSoftBar>;
extern template class SliderComposer<GhostFaderSoftBar, SoftBar, WithGhost, WithFader>;
extern template class WithGhost<GhostFaderSoftKnob>;
extern template class WithFader<GhostFaderSoftKnob>;
extern template class SliderComposer<GhostFaderSoftKnob, SoftKnob, WithGhost, WithFader>;
extern template class WithGhost<GhostFaderImageSlider>;
extern template class WithFader<GhostFaderImageSlider>;
extern template class SliderComposer<GhostFaderImageSlider, ImageSlider, WithGhost, WithFader>;
extern template class WithGhost<GhostFaderTextSlider>;
extern template class WithFader<GhostFaderTextSlider>;
extern template class SliderComposer<GhostFaderTextSlider, TextSlider, WithGhost, WithFader>;
extern template class WithGhost<GhostFaderImageTextSlider>;
extern template class WithFader<GhostFaderImageTextSlider>;
extern template class SliderComposer<GhostFaderImageTextSlider, ImageTextSlider, WithGhost, WithFader>;

} // namespace JuceCorvaneLib
} // namespace Corvane
