#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/IMultiPointEnvelopeEditor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct ParametersAttributes;
}

// The multi-segment envelope whose points live in pairs of float parameters, with optional
// bendable segments and randomness, linked or zeroed ends, a bipolar mode, a selection published
// through parameters, reports of added and removed points and a phase marker a processor moves.
class BasicMultiPointEnvelopEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled
{
public:
    // A segment that cannot be bent: no handle, no mouse, tension 0.
    class NotBendableSegment : public BendableSegment
    {
    public:
        NotBendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inOwner, int inIndex);

        void mouseEnter(const juce::MouseEvent&) override {}
        void mouseExit(const juce::MouseEvent&) override {}
        void mouseDown(const juce::MouseEvent&) override {}
        void mouseDrag(const juce::MouseEvent&) override {}
        void mouseUp(const juce::MouseEvent&) override {}
        void mouseDoubleClick(const juce::MouseEvent&) override {}
        void Draw(juce::Graphics&) override {}
    };

    BasicMultiPointEnvelopEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds);

    static BasicMultiPointEnvelopEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                DeclarativeUI::SShared& ioShared);

    using IMultiPointEnvelopeEditor::ReadAttributes;
    void ReadAttributes(const DeclarativeUI::ParametersAttributes& inParams, const rapidxml::xml_node<char>* inNode,
                        DeclarativeUI::SShared& ioShared);
    void BuildParamIndexTables();

    int ReadNbPoints() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    float ReadSegmentTension(int inSegment) override;
    float ReadRandomnessX(int inIndex) override;
    float ReadRandomnessY(int inIndex) override;
    float PixelToX(int inPixel, int inPreviousIndex) override;
    float PixelToY(int inPixel) override;
    void SendPointValues(int inIndex) override;
    void SendNbPoints() override;
    void SendSegmentTension(int inSegment) override;
    void SendRandomness(int inIndex) override;
    void NotifyPointAdded(int inIndex) override;
    void NotifyPointRemoved(int inIndex) override;
    bool CanRemoveLastPoint() override;
    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointDoubleClicked(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void SetBipolar(bool inBipolar) override;
    void SelectPoint(int inIndex, bool inNotify) override;
    BendableSegment* CreateSegment(const std::string& inName, int inSegment) override;
    void StoreSegmentTension(int inSegment) override;
    void UpdatePoint(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void Draw(juce::Graphics& inGraphics) override;

    int PointXToPixel(int inIndex) const;
    int PointYToPixel(int inIndex) const;
    float ReadXParam(std::uint32_t inParamId);
    float ReadYParam(std::uint32_t inParamId);
    void SendEditedPoint();
    void SendEditedX();
    void SendEditedY();

    const std::vector<int>& GetPointIndexTable() const { return mPointIndices; }
    const std::vector<int>& GetTensionIndexTable() const { return mTensionIndices; }
    const std::vector<int>& GetRandomnessIndexTable() const { return mRandomnessIndices; }
    bool HasTension() const { return mHasTension; }
    bool IsLinked() const { return mLinkFirstLast; }
    int GetPhaseSegment() const { return mPhaseSegment; }
    // The phase marker's box; empty when no marker shows.
    juce::Rectangle<float> PhaseMarkerBounds() const;

private:
    // The id at a place of the parameter list; none for -1.
    std::uint32_t IdAt(int inIndex) const;
    float ValueAt(int inIndex);
    void WriteAt(int inIndex, float inValue);
    float ZeroValue() const { return IsBipolar() ? 0.5f : 0.0f; }
    // The discrete item index of the parameter at a place.
    int ItemIndexAt(int inIndex);
    // Sends, places and reports a point after its value changed.
    void Republish(int inIndex);
    // The other end of a linked envelope for the first or last point, else -1.
    int OtherEnd(int inIndex) const;
    void ApplyEditedX(std::uint32_t inParamId);
    void ApplyEditedY(std::uint32_t inParamId);
    void ApplyLink(float inValue);
    void MovePhaseMarker(int inSegment, float inPosition);
    bool ApplyPointParameter(std::uint32_t inParamId);
    bool ApplyRandomnessParameter(std::uint32_t inParamId);

    std::vector<int> mPointIndices;
    std::vector<int> mTensionIndices;
    std::vector<int> mRandomnessIndices;
    int mPointsCountIndex = -1;
    int mEditedPointIndex = -1;
    int mEditedXIndex = -1;
    int mEditedYIndex = -1;
    int mBipolarIndex = -1;
    int mAddedPointIndex = -1;
    int mRemovedPointIndex = -1;
    int mLinkIndex = -1;
    int mPhaseSegmentIndex = -1;
    int mPhasePositionIndex = -1;
    bool mInvertLinkParam = false;
    int mPhaseSegment = 0;
    float mPhasePosition = 0.0f;
    bool mHasTension = true;
    bool mLinkFirstLast = false;
    bool mZeroFirstLast = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
