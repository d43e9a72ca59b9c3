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

// An envelope of five draggable points over eleven parameters: a start level, three segments of a
// time and a target level, a level held over a fixed width and a last segment whose time is
// written by the mouse (or shown from a second parameter, by a selector) and its end level.
// Dragging a point sets its segment's time and level, finer with the right button or Ctrl.
class EnvelopeEditor : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr std::size_t kParameterCount = 11;
    static constexpr int kPointCount = 5;
    static constexpr float kHeldWidth = 0.2f;
    static constexpr SValueFrame kFrame{4.29f, 1.06f, -0.05f, -0.03f, 1.03f};
    static constexpr float kReach = 0.01f;

    struct SEnvelopeEditorAttribute
    {
        std::int32_t mNormalPrecision = -1;
        std::int32_t mFinePrecision = -5;
        bool mEndLevelLocked = false;
        juce::Colour mLineColour = juce::Colours::transparentBlack;
    };

    EnvelopeEditor(const std::string& inName, const SEnvelopeEditorAttribute& inAttributes,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inIds);

    static EnvelopeEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  DeclarativeUI::SShared& ioShared);

    void OnResized() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    bool SelectPoint(float inX, float inY);
    juce::Point<int> ValueToPixel(float inX, float inY) const { return kFrame.ToPixel(inX, inY, getWidth(), getHeight()); }
    juce::Point<float> PixelToValue(juce::Point<int> inPixel) const
    {
        return kFrame.ToValue(inPixel, getWidth(), getHeight());
    }
    // Point k (1 ... 5 for P0, P1, P2, P3, P5) in value space.
    juce::Point<float> GetPoint(int inPoint) const;
    int GetSelectedPoint() const { return mSelectedPoint; }
    int GetPrecision() const { return mPrecision; }
    int GetHandleSize() const { return mHandleSize; }

private:
    // The parameter positions of a point: its time (none for P0) and its level.
    SParameterPositions PointParameters(int inPoint) const;
    float ValueAt(std::size_t inPosition);
    void UpdatePoint(int inPoint);
    void UpdatePositions();
    void SetPointValues(int inPoint, float inTime, float inLevel);
    void BuildSegments(juce::Path& ioLine, juce::Path& ioFill) const;
    void BuildLastSegment(juce::Path& ioLine, juce::Path& ioFill) const;
    void DrawPoint(juce::Graphics& inGraphics, juce::Point<float> inValue) const;

    std::vector<std::uint32_t> mIds;
    std::int32_t mPrecision;
    std::int32_t mNormalPrecision;
    std::int32_t mFinePrecision;
    juce::Point<float> mGrabPoint;
    juce::Point<float> mPointReference;
    std::array<float, 4> mTimes{};
    std::int32_t mSelector = 0;
    std::array<float, kPointCount> mLevels{}; // L0, L1, L2, L3, L5
    std::array<float, kPointCount + 1> mXs{};  // x0 ... x5
    juce::Colour mLineColour;
    bool mEndLevelLocked;
    int mSelectedPoint = -1;
    int mHandleSize = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
