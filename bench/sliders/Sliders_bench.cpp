// Each composed slider family against its plain view, on the bar and the knob (20 x 100 pixels):
//   - BM_Paint: the slider painted into a software image;
//   - BM_DragStep: one drag event of a held press (value written, parameter notified, repaint
//     asked), alternating between two points 10 pixels apart.
// A family's time should stay within 1.5 times its plain view's. Headless.

#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/sliders/SoftBar.h"
#include "jucecorvanelib/src/widgets/sliders/SoftKnob.h"
#include "jucecorvanelib/src/widgets/sliders/families/Constrained.h"
#include "jucecorvanelib/src/widgets/sliders/families/CustomReset.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleAndModulation.h"
#include "jucecorvanelib/src/widgets/sliders/families/DoubleModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/GhostFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/HiddenAndVarying.h"
#include "jucecorvanelib/src/widgets/sliders/families/Magnetic.h"
#include "jucecorvanelib/src/widgets/sliders/families/MappedSensitivity.h"
#include "jucecorvanelib/src/widgets/sliders/families/ModulationFader.h"
#include "jucecorvanelib/src/widgets/sliders/families/Switch.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;

// Both the slider and the image it is painted into take these sizes, so a paint covers the whole
// image and no more.
constexpr int kWidth = 20;
constexpr int kHeight = 100;

// Holds plain pointers because ElementOf fills it with string literals, which live as long as the
// program.
struct SElement
{
    // Pasted into the opening tag after the param attribute.
    const char* mAttributes;
    // Placed between the opening and closing tags; empty for families that need no child elements.
    const char* mChildren;
};

// What a class's element holds besides its view tag and parameter.
template <typename Slider>
SElement ElementOf()
{
    // The branch is chosen at compile time by base class, so the bar and the knob of one family
    // share an element. The first match wins. A class that matches none gets the empty element of
    // the plain views, so a new family needs its own branch here to get its type attribute.
    if constexpr (std::is_base_of_v<GhostFader, Slider>)
        return {R"(type="ghostfader" fader-size="10" fader-color="FFFF0000")", ""};
    else if constexpr (std::is_base_of_v<Magnetic, Slider>)
        return {R"(type="magnetic")", R"(<zone from="0.45" to="0.55" val="0.5"/>)"};
    else if constexpr (std::is_base_of_v<HiddenAndVarying, Slider>)
        return {R"(type="hiddenandvarying" min-alpha="0.2")", ""};
    else if constexpr (std::is_base_of_v<MappedSensitivity, Slider>)
        return {R"(type="mapped_sensitivity" min-sensitivity="0.001" max-sensitivity="0.01")", ""};
    else if constexpr (std::is_base_of_v<ModulationFader, Slider>)
        return {R"(type="modfader" fader-size="10" fader-color="FFFF0000")",
                R"(<multiple_params param="2" title="mod-amount"/><multiple_params param="2" title="feedback"/>)"};
    else if constexpr (std::is_base_of_v<Constrained, Slider>)
        return {R"(type="constrained" constrain-upper-margin="0.1")",
                R"(<multiple_params param="2" title="constrain-upper"/>)"};
    else if constexpr (std::is_base_of_v<CustomReset, Slider>)
        return {R"(type="customreset" custom-reset-value="0.25")", ""};
    else if constexpr (std::is_base_of_v<DoubleAndModulation, Slider>)
        return {R"(type="doubleandmod" show-both-params="1")",
                R"(<multiple_params param="2" title="mod-amount"/><multiple_params param="2" title="feedback"/>)"
                R"(<multiple_params param="2" title="secondary"/>)"};
    else if constexpr (std::is_base_of_v<DoubleModulationFader, Slider>)
        return {R"(type="doublemodfader" show-both-params="1" fader-size="10" fader-color="FFFF0000")",
                R"(<multiple_params param="2" title="mod-amount"/><multiple_params param="2" title="feedback"/>)"
                R"(<multiple_params param="2" title="secondary"/>)"};
    else if constexpr (std::is_base_of_v<Switch, Slider>)
        return {R"(type="switch")", R"(<multiple_params param="3" title="Switch"/>)"};
    else
        return {"", ""};
}

// A slider of the class made from its element over a table of its parameter and a second one
// (amount, feedback, bound, secondary) and a switch that is off, sized and built.
template <typename Slider>
struct SSliderRig
{
    // The order matters: the table is filled before the shared data points at it, and the shared
    // data is complete before the slider is created from it.
    SSliderRig()
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = 1;
        parameter.mName = "Gain";
        parameter.mValue = 0.3f;
        // One struct is reused for the three parameters, so this default of 0.5 is also handed
        // over with parameters 2 and 3.
        parameter.mDefaultValue = 0.5f;
        table.AddParameter(parameter);
        parameter.mId = 2;
        parameter.mName = "Other";
        parameter.mValue = 0.8f;
        table.AddParameter(parameter);
        parameter.mId = 3;
        parameter.mName = "Switch";
        parameter.mValue = 0.0f;
        table.AddParameter(parameter);
        shared.mParamControllerGenerator = &table;
        // Every lookup by name answers "no parameter"; the elements refer to parameters by number
        // instead.
        shared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        // A class counts as its own base here, so the plain knob gets the knob tag just as the
        // knobs derived from it do.
        const std::string tag = std::is_base_of_v<SoftKnob, Slider> ? "softknob" : "softbar";
        const SElement element = ElementOf<Slider>();
        const std::string xml = "<" + tag + " param=\"1\" " + element.mAttributes + ">" + element.mChildren + "</" +
                                tag + ">";
        // rapidxml parses in place: it needs a writable, null-terminated buffer and its nodes
        // point into it. The text is therefore copied into a member that must not change or go
        // away while the document is in use.
        text.assign(xml.begin(), xml.end());
        text.push_back('\0');
        document.parse<0>(text.data());
        // The cast is unchecked, so the tag and type attribute must lead the factory to exactly
        // this class.
        slider.reset(static_cast<Slider*>(Create(document.first_node())));
        // The size is set before InitAfterBuild, so whatever is set up there already sees the
        // final bounds.
        slider->setSize(kWidth, kHeight);
        slider->InitAfterBuild();
        slider->SetBackgroundColour(juce::Colour(0xFF000000));
        slider->SetForegroundColour(juce::Colour(0xFF0000FF));
    }

    ISlider* Create(const rapidxml::xml_node<char>* inNode)
    {
        // The test is for the exact class, not for a base: a family's knob derived from SoftKnob
        // must still go through its own Create, while the two plain views come from the general
        // factory.
        if constexpr (std::is_same_v<Slider, SoftBar> || std::is_same_v<Slider, SoftKnob>)
            return ISlider::CreateSlider(inNode, "s", nullptr, shared);
        else
            return Slider::Create(inNode, "s", nullptr, shared);
    }

    // Positions are in the slider's own coordinates. The last argument tells JUCE whether the
    // mouse has moved since the press: false for a press or release at the same point, true 10
    // pixels away.
    juce::MouseEvent Event(juce::Point<float> inDown, juce::Point<float> inNow) const
    {
        const juce::Time now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), inNow,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                juce::MouseInputSource::defaultTiltY, slider.get(), slider.get(), now, inDown, now, 1,
                                inDown != inNow);
    }

    // Members are destroyed in reverse order: the slider goes first, then the document, the text
    // it points into, the shared data and last the table that the shared data points to.
    InMemoryParameterTable table;
    DeclarativeUI::SShared shared;
    std::vector<char> text;
    rapidxml::xml_document<char> document;
    std::unique_ptr<Slider> slider;
};

template <typename Slider>
void BM_Paint(benchmark::State& ioState)
{
    SSliderRig<Slider> rig;
    // Kept across iterations and cleared just once, so each paint goes over the previous one and
    // no clearing is timed.
    juce::Image image(juce::Image::ARGB, kWidth, kHeight, true, juce::SoftwareImageType());
    for (auto _ : ioState)
    {
        // A new graphics context for each pass, so its construction is part of the measured time.
        juce::Graphics graphics(image);
        rig.slider->paintEntireComponent(graphics, false);
        // Makes the compiler treat the pixels as read, so the painting can't be dropped as unused.
        benchmark::ClobberMemory();
    }
}

template <typename Slider>
void BM_DragStep(benchmark::State& ioState)
{
    SSliderRig<Slider> rig;
    const juce::Point<float> down(10.0f, 60.0f);
    // Both events are built before the loop to keep their cost out of the timing. Step 0 goes to y
    // = 50, step 1 back to y = 60, step 2 to y = 50 again, so each event differs in position from
    // the one before.
    const juce::MouseEvent path[] = {rig.Event(down, {10.0f, 50.0f}), rig.Event(down, {10.0f, 60.0f})};
    // One press before the loop, so that each timed event falls in the middle of a drag.
    rig.slider->mouseDown(rig.Event(down, down));
    std::size_t step = 0;
    for (auto _ : ioState)
    {
        rig.slider->mouseDrag(path[step++ % 2]);
        benchmark::ClobberMemory();
    }
    // Ends the gesture outside the timing and before the rig is destroyed.
    rig.slider->mouseUp(rig.Event(down, down));
}

// The last line has no semicolon because the one after each use supplies it.
#define SLIDER_BENCHMARKS(Bar, Knob)                                                                                   \
    BENCHMARK_TEMPLATE(BM_Paint, Bar);                                                                                 \
    BENCHMARK_TEMPLATE(BM_Paint, Knob);                                                                                \
    BENCHMARK_TEMPLATE(BM_DragStep, Bar);                                                                              \
    BENCHMARK_TEMPLATE(BM_DragStep, Knob)

// The plain pair is the baseline: if SoftBar paints in 10 us, a family's bar may take up to 15 us.
SLIDER_BENCHMARKS(SoftBar, SoftKnob);
SLIDER_BENCHMARKS(GhostFaderSoftBar, GhostFaderSoftKnob);
SLIDER_BENCHMARKS(MagneticSoftBar, MagneticSoftKnob);
SLIDER_BENCHMARKS(HiddenAndVaryingSoftBar, HiddenAndVaryingSoftKnob);
SLIDER_BENCHMARKS(MappedSensitivitySoftBar, MappedSensitivitySoftKnob);
SLIDER_BENCHMARKS(ModulationFaderSoftBar, ModulationFaderSoftKnob);
SLIDER_BENCHMARKS(ConstrainedSoftBar, ConstrainedSoftKnob);
SLIDER_BENCHMARKS(CustomResetSoftBar, CustomResetSoftKnob);
SLIDER_BENCHMARKS(DoubleAndModulationSoftBar, DoubleAndModulationSoftKnob);
SLIDER_BENCHMARKS(DoubleModulationFaderSoftBar, DoubleModulationFaderSoftKnob);
SLIDER_BENCHMARKS(SwitchSoftBar, SwitchSoftKnob);

} // namespace

// Benchmarks are registered before main, but the rigs are built inside the benchmark functions,
// when JUCE is already set up.
int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
