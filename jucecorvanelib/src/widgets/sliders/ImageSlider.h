#pragma once

#include "jucecorvanelib/src/widgets/sliders/ISlider.h"

namespace Corvane {
namespace JuceCorvaneLib {

// One frame of an image strip per value (frames numbered from 1), with an optional marker strip
// that the families draw as a cursor.
class ImageSlider : public ISlider
{
public:
    using ISlider::ISlider;

    bool hitTest(int inX, int inY) override;
    void Draw(juce::Graphics& inGraphics) override;
    void FitSizeToImage(const std::string& inKey) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void SetParamIdxToPaint(std::size_t inIndex) override;
    void DrawCursor(juce::Graphics& inGraphics, juce::Colour inColour, juce::Colour inOverlay, float inValue) override;
    void RepaintValueChange(float inOldValue, float inNewValue) override;
    void SetSpecificAttributes(const rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared) override;

    int GetImageNb() const { return mImageNb; }
    int GetCurrentFrame() const { return mCurrentFrame; }
    int GetMarkerImageNb() const { return mMarkerImageNb; }
    juce::Rectangle<int> GetScaledMarkerBounds() const;

    // The frame count of a strip: the attribute when given, else the number after the last "_"
    // of the file name; refused when neither gives one, or when it is below 1.
    static int ReadFrameCount(const char* inAttribute, const std::string& inPath, const rapidxml::xml_node<char>* inNode,
                              const rapidxml::xml_node<char>* inStyle, const DeclarativeUI::SShared& inShared,
                              const std::string& inSliderName);

protected:
    // The image drawn into its rectangle, then its shape again in each tint colour that applies.
    void DrawTinted(juce::Graphics& inGraphics, const juce::Image& inImage, const juce::Rectangle<float>& inArea,
                    juce::Colour inOverlay);
    juce::Colour AssignOverlayColour();
    void UpdateFrame();

    int mImageNb = 1;
    int mCurrentFrame = 0;
    int mMarkerImageNb = 0;
    int mMarkerX = 0;
    int mMarkerY = 0;
    int mMarkerW = 0;
    int mMarkerH = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
