#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Lights one of its children (its foreground colour becomes the active colour) for a short while
// when a parameter points at it: one parameter's value selects the child, or each child's own
// parameter reaching 1 lights it.
class VoiceModulator : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kLitMs = 300;

    VoiceModulator(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId);
    VoiceModulator(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<std::uint32_t>& inParamIds);
    ~VoiceModulator() override;

    // "voicemodulator".
    static VoiceModulator* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    void Activate(std::size_t inIndex);
    void Deactivate(std::size_t inIndex);
    void DeactivateAll();
    std::size_t IndexOfParameter(std::uint32_t inParamId) const;
    void SetActiveColour(juce::Colour inColour) { mActiveColour = inColour; }
    bool IsLit(std::size_t inIndex) const { return inIndex < mLit.size() && mLit[inIndex]; }
    std::int32_t GetCurrentIndex() const { return mCurrentIndex; }

private:
    void RestartTimer();

    juce::Colour mActiveColour;
    juce::Colour mSavedColour;
    std::uint32_t mBaseParamId;
    bool mSeveralParameters;
    std::int32_t mCurrentIndex = -1;
    std::vector<bool> mLit;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
