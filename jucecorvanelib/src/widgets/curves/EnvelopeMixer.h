#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/HandleWidgetSupport.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A path of five points through a mixing square shown turned by 45 degrees as a diamond: each
// point's two coordinates are two parameters, dragged with the mouse; optionally every drag also
// writes the dragged point's four corner weights. Points are drawn as images, "off" at rest and
// "on" while dragged; slots highlight one of the four segments.
class EnvelopeMixer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kPointCount = 5;
    static constexpr std::size_t kCoordinateCount = 2 * kPointCount;
    static constexpr std::size_t kWeightCount = 4;
    static constexpr float kReach = 0.013f;
    static constexpr float kWindowWidth = 1.16f;
    static constexpr float kWindowMin = -0.08f;

    struct SEnvelopeMixerAttribute
    {
        std::vector<std::string> mImages;
        std::int32_t mMousePrecision = -1;
        std::int32_t mFineMousePrecision = -5;
        bool mComputeCoefficients = false;
        juce::Colour mLineColour = juce::Colours::transparentBlack;
        juce::Colour mHighlightLineColour = juce::Colours::transparentBlack;
    };

    EnvelopeMixer(const std::string& inName, const SEnvelopeMixerAttribute& inAttributes,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, std::vector<std::uint32_t> inIds);

    static EnvelopeMixer* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                 DeclarativeUI::SShared& ioShared);
    // The key of the image at a position of the list: "img-path" and the position.
    static std::string ImageKey(int inPosition);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    juce::Point<int> ValueToPixel(float inX, float inY) const;
    juce::Point<float> PixelToValue(juce::Point<int> inPixel) const;
    bool HitTestPoint(float inX, float inY);
    int GetSelectedPoint() const { return mSelectedPoint; }
    bool IsSegmentHighlighted(int inSegment) const { return mSegmentHighlighted[static_cast<std::size_t>(inSegment - 1)]; }
    juce::Point<float> GetPointValue(int inPoint) const;
    int GetDragPrecision() const { return mDragPrecision; }

private:
    // The positions of a point's X and Y parameters.
    static SParameterPositions PointParameters(int inPoint);
    void RefreshPoint(int inPoint);
    void SetPointValues(int inPoint, float inX, float inY);
    void SendCoefficients(float inX, float inY);
    void DrawSegments(juce::Graphics& inGraphics) const;
    void DrawPoint(juce::Graphics& inGraphics, int inPoint, bool inOn, float inX, float inY);
    void SetSegmentHighlighted(int inSegment, bool inOn);

    std::vector<std::string> mImages;
    std::vector<std::uint32_t> mIds;
    std::int32_t mDragPrecision;
    std::int32_t mMousePrecision;
    std::int32_t mFineMousePrecision;
    juce::Point<float> mPressPosition;
    juce::Point<float> mDragStartValues;
    std::array<float, kCoordinateCount> mPointValues{};
    std::array<bool, 4> mSegmentHighlighted{};
    int mSelectedPoint = -1;
    juce::Colour mLineColour;
    juce::Colour mHighlightLineColour;
    juce::Point<float> mImageSizeRatio;
    bool mComputeCoefficients;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
