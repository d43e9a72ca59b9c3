#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// One period of a control waveform (sine, triangle, rising saw, falling saw, square), chosen by
// the "WaveForm" parameter and shifted by the "Phase" parameter: axes, a glowing line and a
// translucent fill down to the bottom edge. One period spans the width.
class WaveformDisplay : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kShapeCount = 5;

    // Lists of different lengths throw std::runtime_error. Both roles are read at once, so a
    // saved shape shows before its first change.
    WaveformDisplay(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inParamNames);

    // "waveformdisplay": "wave-color", "axis-color", "centered".
    static WaveformDisplay* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& ioShared);

    void SetWaveColour(const juce::Colour& inColour) { mWaveColour = inColour; }
    void SetAxisColour(const juce::Colour& inColour) { mAxisColour = inColour; }

    // Appends the samples inFirst to inEnd - 1 of a period of inCount samples of the shape, for
    // the current phase and centring.
    void Sine(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;
    void Triangle(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;
    void RisingSaw(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;
    void FallingSaw(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;
    void Square(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;
    // The samples of the current shape; nothing for an index outside 0-4.
    void Samples(std::vector<float>& ioSamples, int inCount, int inFirst, int inEnd) const;

    int GetWaveformIndex() const { return mWaveformIndex; }
    float GetPhase() const { return mPhase; }
    bool IsCentered() const { return mCentered; }

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;

private:
    // Takes the value of one parameter into its role; false for another role.
    bool TakeValue(std::uint32_t inParamId);
    // u = i / N + phase, then the shape's offset, wrapped into [0, 1).
    float Position(int inIndex, int inCount, float inOffset) const;

    std::map<std::uint32_t, std::string> mParamNames;
    float mPhase = 0.0f;
    std::int32_t mWaveformIndex = 0;
    juce::Colour mAxisColour{0xFF000000};
    juce::Colour mWaveColour{0xFF7F0000};
    bool mCentered = true;
    std::int32_t mReferenceHeight = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
