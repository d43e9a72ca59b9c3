#pragma once

#include "jucecorvanelib/src/widgets/sliders/ImageSlider.h"

namespace Corvane {
namespace JuceCorvaneLib {

// A two-digit number with its sign, drawn from a strip of 12 frames: 0-9 the digits, 10 a dash,
// 11 an empty place. Shows the item name of a discrete parameter.
class ImageTextSlider : public ImageSlider
{
public:
    static constexpr int kDashFrame = 10;
    static constexpr int kEmptyFrame = 11;

    using ImageSlider::ImageSlider;

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared) override;

    // Sign, tens and units frames of an item text.
    static void ChooseFrames(const std::string& inText, int& outSign, int& outTens, int& outUnits);
    float GetDigitHeightRatio() const { return mDigitHeightRatio; }

private:
    float mDigitHeightRatio = 1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
