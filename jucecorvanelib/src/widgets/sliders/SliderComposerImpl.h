/*
 * Joins one view and its features into a slider by expanding the feature list in place with fold
 * expressions. Notifications and painting reach the view first and then the features in their
 * listed order, while mouse events and deltas go to the features first and reach the view only
 * when none of them decides. Create builds the object in fixed steps and ends with a first
 * ParameterChanged, so view and features start from configured state.
 */
#pragma once

// The composer's definitions: included only where composed classes are explicitly instantiated
// (one family per unit) and by tests that compose their own features.
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/sliders/SliderComposer.h"
#include "jucecorvanelib/src/widgets/sliders/SliderCreation.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

// Bases are built in the order of the class declaration, the view before the features, and
// destroyed in reverse, so a feature's destructor still finds the view alive.
template <typename Self, typename View, template <typename> class... Features>
SliderComposer<Self, View, Features...>::SliderComposer(const std::string& inName,
                                                        const ISliderAttribute& inAttributes,
                                                        DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                        const std::vector<std::uint32_t>& inParamIds)
    : View(inName, inAttributes, inGenerator, inParamIds), Features<Self>()...
{
}

template <typename Self, typename View, template <typename> class... Features>
SliderComposer<Self, View, Features...>::~SliderComposer() = default;

template <typename Self, typename View, template <typename> class... Features>
Self* SliderComposer<Self, View, Features...>::Create(const rapidxml::xml_node<char>* inNode,
                                                      const std::string& inName, IMidiAssignmentManager* inMidi,
                                                      DeclarativeUI::SShared& ioShared)
{
    SSliderInputs inputs = ReadSliderInputs(inNode, inName, ioShared);
    // Held until it is handed over: a later error deletes it, and the tooltip manager forgets it.
    auto slider = std::make_unique<Self>(inName, inputs.mAttributes, ioShared.mParamControllerGenerator,
                                         inputs.mParams.mParamIds);
    slider->mShowStandardTooltip = ReadShowStandardTooltip(inNode, ioShared, true);
    ApplyCommonSliderSteps(*slider, inNode, inName, inMidi, ioShared, inputs.mParams);
    // The view reads its own attributes before the features read theirs, so a feature's
    // SetAttributes can rely on a configured view. The cast picks one feature base, as the same
    // hook name exists in several of them.
    slider->SetSpecificAttributes(inNode, ioShared);
    (static_cast<Features<Self>&>(*slider).SetAttributes(inNode, inName, ioShared, inputs.mParams), ...);
    // The list is not empty, because ReadSliderInputs puts the main parameter at its front. The
    // call goes through the override below, so the features get this first notification too.
    slider->ParameterChanged(inputs.mParams.mParamIds.front());
    return slider.release();
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::Draw(juce::Graphics& inGraphics)
{
    // Switching the view off leaves the features painting. Later features paint over earlier ones.
    if (mDrawView)
        View::Draw(inGraphics);
    (Features<Self>::Draw(inGraphics), ...);
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::ParameterChanged(std::uint32_t inParamId)
{
    // The qualified name bypasses virtual dispatch; a plain call would come back to this override
    // without end.
    View::ParameterChanged(inParamId);
    (Features<Self>::ParameterChanged(inParamId), ...);
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::OnFeedbackValue(float inValue)
{
    View::OnFeedbackValue(inValue);
    (Features<Self>::OnFeedbackValue(inValue), ...);
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::OnParamIdChanged(std::size_t inIndex, std::uint32_t inParamId)
{
    // By the time a feature hears of the new id, the view has already handled it.
    View::OnParamIdChanged(inIndex, inParamId);
    (Features<Self>::OnParamIdChanged(inIndex, inParamId), ...);
}

template <typename Self, typename View, template <typename> class... Features>
std::string SliderComposer<Self, View, Features...>::GetTooltipText()
{
    std::string text;
    if (mShowStandardTooltip)
        text = View::GetTooltipText();
    // The separator is added only between two non-empty parts: "A", "" and "B" give "A, B", and a
    // lone "B" gets no leading comma.
    const auto append = [&text](const std::string& inPart) {
        if (inPart.empty())
            return;
        if (!text.empty())
            text += ", ";
        text += inPart;
    };
    (append(Features<Self>::GetTooltipText()), ...);
    return text;
}

template <typename Self, typename View, template <typename> class... Features>
bool SliderComposer<Self, View, Features...>::HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent,
                                                               std::uint32_t& ioParamId)
{
    // || stops at the first feature that consumes the event.
    if ((Features<Self>::HandleMouseEvent(inKind, inEvent, ioParamId) || ...))
        return true;
    // The id is passed by reference, so a change made by a feature that then returns false is what
    // the view sees here. With no features the fold is false and the view decides alone.
    return View::HandleMouseEvent(inKind, inEvent, ioParamId);
}

template <typename Self, typename View, template <typename> class... Features>
float SliderComposer<Self, View, Features...>::GetDragSensitivity(const juce::MouseEvent& inEvent,
                                                                  std::uint32_t inParamId)
{
    // The standard value doubles as "no opinion", so a feature that returns exactly this constant
    // lets the next one answer. The exact float comparison works because the default hook returns
    // the same constant.
    float sensitivity = ISlider::kStandardSensitivity;
    ((sensitivity == ISlider::kStandardSensitivity
          ? static_cast<void>(sensitivity = Features<Self>::GetDragSensitivity(inEvent, inParamId))
          : static_cast<void>(0)),
     ...);
    return sensitivity;
}

template <typename Self, typename View, template <typename> class... Features>
float SliderComposer<Self, View, Features...>::ApplyDelta(std::uint32_t inParamId, float inValue, float inDelta)
{
    // If three features would give -1, 0.4 and 0.7, the result is 0.4 and the third is not called.
    // A feature therefore cannot use -1 as a real value.
    float result = kNoDeltaOverride;
    ((result == kNoDeltaOverride ? static_cast<void>(result = Features<Self>::ApplyDelta(inParamId, inValue, inDelta))
                                 : static_cast<void>(0)),
     ...);
    return result == kNoDeltaOverride ? View::ApplyDelta(inParamId, inValue, inDelta) : result;
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::focusGained(juce::Component::FocusChangeType inCause)
{
    // Gaining, losing and moving focus among children end in the same FocusChanged hook, which
    // gets no cause or direction, so a feature has to look up the focus state itself. The this->
    // is needed because getName comes from a base that depends on a template parameter.
    widgetlog::Guarded(this->getName().toStdString(), "focusGained", [&] {
        View::focusGained(inCause);
        (Features<Self>::FocusChanged(), ...);
    });
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::focusLost(juce::Component::FocusChangeType inCause)
{
    widgetlog::Guarded(this->getName().toStdString(), "focusLost", [&] {
        // The view goes first, so features react after its own handling of the loss.
        View::focusLost(inCause);
        (Features<Self>::FocusChanged(), ...);
    });
}

template <typename Self, typename View, template <typename> class... Features>
void SliderComposer<Self, View, Features...>::focusOfChildComponentChanged(juce::Component::FocusChangeType inCause)
{
    widgetlog::Guarded(this->getName().toStdString(), "focusOfChildComponentChanged", [&] {
        View::focusOfChildComponentChanged(inCause);
        (Features<Self>::FocusChanged(), ...);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
