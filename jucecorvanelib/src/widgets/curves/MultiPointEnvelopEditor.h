#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/IMultiPointEnvelopeEditor.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct ParametersAttributes;
}

// The bipolar breakpoint envelope over 40 seconds whose points (8-byte data parameters: x, y),
// segment tensions and number of active points live in parameters, with a playback cursor and
// read-out labels of the mouse and cursor positions.
class MultiPointEnvelopEditor : public IMultiPointEnvelopeEditor,
                                public DeclarativeUI::IViewControlled,
                                public juce::Timer
{
public:
    static constexpr float kSpanSeconds = 40.0f;
    // Bytes of a point parameter: x then y, two floats.
    static constexpr std::size_t kPointDataSize = 2 * sizeof(float);

    MultiPointEnvelopEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                            const std::vector<std::uint32_t>& inParamIds);
    ~MultiPointEnvelopEditor() override;

    static MultiPointEnvelopEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                           DeclarativeUI::SShared& ioShared);

    using IMultiPointEnvelopeEditor::ReadAttributes;
    void ReadAttributes(const DeclarativeUI::ParametersAttributes& inParams, const rapidxml::xml_node<char>* inNode,
                        DeclarativeUI::SShared& ioShared);

    // "250 ms" below ten seconds, "12.500 s" from there.
    static std::string TimeText(float inSeconds);

    void SetCursorColour(juce::Colour inColour) { mCursorColour = inColour; }
    void SetCursorWidth(int inWidth) { mCursorWidth = inWidth; }
    void SetCursorRate(float inRate) { mCursorRate = inRate; }
    void DrawCursor(juce::Graphics& inGraphics);
    float GetCursorX() const { return mCursorX; }
    const std::vector<std::uint32_t>& GetPointParamIds() const { return mPointParamIds; }
    const std::vector<std::uint32_t>& GetTensionParamIds() const { return mTensionParamIds; }
    std::uint32_t GetPointsCountParamId() const { return mPointsCountParamId; }
    std::uint32_t GetCursorParamId() const { return mCursorParamId; }

    int ReadNbPoints() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    float ReadSegmentTension(int inSegment) override;
    float PixelToX(int inPixel, int inPreviousIndex) override;
    float PixelToY(int inPixel) override;
    void SendPointValues(int inIndex) override;
    void SendNbPoints() override;
    void SendSegmentTension(int inSegment) override;
    void UpdatePoint(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    BendableSegment* CreateSegment(const std::string& inName, int inSegment) override;

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void mouseMove(const juce::MouseEvent& inEvent) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

private:
    // Point i's two floats within 0..1; false (nothing read) for a short or non-finite value or a
    // point without parameter.
    bool ReadPoint(int inIndex, float& outX, float& outY);
    void FindLabels();
    void SetLabelText(DeclarativeUI::SmartComponent* inLabel, const std::string& inText);
    void ApplyPointsCount(float inValue);

    DeclarativeUI::SmartComponent* mXLabel = nullptr;
    DeclarativeUI::SmartComponent* mYLabel = nullptr;
    DeclarativeUI::SmartComponent* mCursorLabel = nullptr;
    // No parameter drives the cursor unless the description names one.
    std::uint32_t mCursorParamId = kNoParamId;
    juce::Colour mCursorColour{0xFF7F0000};
    int mCursorWidth = 4;
    float mCursorRate = 50.0f;
    float mCursorX = -1.0f;
    std::vector<std::uint32_t> mPointParamIds;
    std::vector<std::uint32_t> mTensionParamIds;
    std::uint32_t mPointsCountParamId = kNoParamId;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
