#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct ParametersAttributes;
}

// A feature's ApplyDelta answer that leaves the value to the next feature (and at last to value + delta).
inline constexpr float kNoDeltaOverride = -1.0f;

// The empty base of every slider feature: the default of each hook, which a feature hides with
// a member of the same name. Nothing here is virtual: the composer calls the hooks by name.
template <template <typename> class Feature, typename Self>
class SliderFeature
{
public:
    void SetAttributes(const rapidxml::xml_node<char>*, const std::string&, const DeclarativeUI::SShared&,
                       const DeclarativeUI::ParametersAttributes&)
    {
    }
    void Draw(juce::Graphics&) {}
    bool HandleMouseEvent(int, const juce::MouseEvent&, std::uint32_t&) { return false; }
    float GetDragSensitivity(const juce::MouseEvent&, std::uint32_t) { return ISlider::kStandardSensitivity; }
    float ApplyDelta(std::uint32_t, float, float) { return kNoDeltaOverride; }
    void ParameterChanged(std::uint32_t) {}
    void OnFeedbackValue(float) {}
    void OnParamIdChanged(std::size_t, std::uint32_t) {}
    std::string GetTooltipText() { return {}; }
    // The slider or a component inside it gained or lost the keyboard focus.
    void FocusChanged() {}

protected:
    // The composed slider this feature is part of (not yet usable in the feature's constructor).
    Self& GetSlider() { return static_cast<Self&>(static_cast<Feature<Self>&>(*this)); }
};

// One view with an ordered list of features. Every operation asks the view and then the features
// in their order, resolved at compile time: a feature without a hook costs nothing in it.
// Self is the composed class itself; its Create builds it from a slider element.
template <typename Self, typename View, template <typename> class... Features>
class SliderComposer : public View, public Features<Self>...
{
public:
    SliderComposer(const std::string& inName, const ISliderAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<std::uint32_t>& inParamIds);
    ~SliderComposer() override;

    // The slider of a slider element, not yet attached; throws CException for a bad element
    // (nothing stays registered anywhere then).
    static Self* Create(const rapidxml::xml_node<char>* inNode, const std::string& inName,
                        IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& ioShared);

    // SmartComponent: the view (while mDrawView), then each feature over it.
    void Draw(juce::Graphics& inGraphics) override;
    // IViewControlled: the view, then each feature.
    void ParameterChanged(std::uint32_t inParamId) override;
    void OnFeedbackValue(float inValue) override;
    using View::OnFeedbackValue;
    void OnParamIdChanged(std::size_t inIndex, std::uint32_t inParamId) override;
    // The standard text (while mShowStandardTooltip), then the features' texts, joined by ", ".
    std::string GetTooltipText() override;
    // ISlider hooks: the first feature that consumes the event ends the chain; the first
    // sensitivity or delta that is not the "no opinion" sentinel decides.
    bool HandleMouseEvent(int inKind, const juce::MouseEvent& inEvent, std::uint32_t& ioParamId) override;
    float GetDragSensitivity(const juce::MouseEvent& inEvent, std::uint32_t inParamId) override;
    float ApplyDelta(std::uint32_t inParamId, float inValue, float inDelta) override;
    // juce::Component: the view, then each feature's FocusChanged.
    void focusGained(juce::Component::FocusChangeType inCause) override;
    void focusLost(juce::Component::FocusChangeType inCause) override;
    void focusOfChildComponentChanged(juce::Component::FocusChangeType inCause) override;

    bool mDrawView = true;
    bool mShowStandardTooltip = true;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
