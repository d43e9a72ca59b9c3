/*
 * Declares six sliders with magnetic zones, one per view, each built by SliderComposer from the
 * class itself, its view and WithMagnetism. The zones are read and applied entirely in the
 * feature, so the classes add no state or behaviour of their own. The empty Magnetic base marks
 * the family, and the extern lines refer users to the instantiations in the source file.
 */
#pragma once

// Magnetic zones of the travel, on each view (type "magnetic").
// Declarations only: the classes are instantiated in Magnetic.cpp.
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
class Magnetic
{
};

// Inherits the constructors of SliderComposer; the class must stay the first template argument,
// since WithMagnetism is instantiated for exactly this type.
class MagneticISlider final : public SliderComposer<MagneticISlider, ISlider, WithMagnetism>,
                              public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    // Defined in Magnetic.cpp. Magnetic itself has no virtual destructor, so deletion has to go
    // through a slider base.
    ~MagneticISlider() override;
};

class MagneticSoftBar final : public SliderComposer<MagneticSoftBar, SoftBar, WithMagnetism>,
                              public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    ~MagneticSoftBar() override;
};

class MagneticSoftKnob final : public SliderComposer<MagneticSoftKnob, SoftKnob, WithMagnetism>,
                               public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    ~MagneticSoftKnob() override;
};

class MagneticImageSlider final : public SliderComposer<MagneticImageSlider, ImageSlider, WithMagnetism>,
                                  public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    ~MagneticImageSlider() override;
};

class MagneticTextSlider final : public SliderComposer<MagneticTextSlider, TextSlider, WithMagnetism>,
                                 public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    ~MagneticTextSlider() override;
};

class MagneticImageTextSlider final : public SliderComposer<MagneticImageTextSlider, ImageTextSlider, WithMagnetism>,
                                      public Magnetic
{
public:
    using SliderComposer::SliderComposer;
    ~MagneticImageTextSlider() override;
};

// Each pair needs its counterpart in Magnetic.cpp, where the feature's bodies are. A view added
// here alone would compile but fail to link once its feature members are used.
extern template class WithMagnetism<MagneticISlider>;
extern template class SliderComposer<MagneticISlider, ISlider, WithMagnetism>;
extern template class WithMagnetism<MagneticSoftBar>;
extern template class SliderComposer<MagneticSoftBar, SoftBar, WithMagnetism>;
extern template class WithMagnetism<MagneticSoftKnob>;
extern template class SliderComposer<MagneticSoftKnob, SoftKnob, WithMagnetism>;
extern template class WithMagnetism<MagneticImageSlider>;
extern template class SliderComposer<MagneticImageSlider, ImageSlider, WithMagnetism>;
extern template class WithMagnetism<MagneticTextSlider>;
extern template class SliderComposer<MagneticTextSlider, TextSlider, WithMagnetism>;
extern template class WithMagnetism<MagneticImageTextSlider>;
extern template class SliderComposer<MagneticImageTextSlider, ImageTextSlider, WithMagnetism>;

} // namespace JuceCorvaneLib
} // namespace Corvane
