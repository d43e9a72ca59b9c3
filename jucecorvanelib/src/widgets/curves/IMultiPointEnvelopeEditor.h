#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/curves/RandomnessMarker.h"

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The base of the breakpoint-envelope widgets: points joined by exponential segments, each bent by
// a handle. The model lives in plain value arrays (slot k is shown by component k); a subclass
// says where the values come from and where they go.
class IMultiPointEnvelopeEditor : public DeclarativeUI::SmartComponent, public DraggablePoint::Owner
{
public:
    // The most points "max-points" asks for.
    static constexpr int kMaxPointCount = 1024;
    // The handle in the middle of a segment: dragging it up or down bends the segment.
    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment(const std::string& inName, IMultiPointEnvelopeEditor* inOwner, int inIndex);

        void SetTension(float inTension);
        float GetTension() const { return mTension; }
        void SetIndex(int inIndex) { mIndex = inIndex; }
        int GetIndex() const { return mIndex; }

        void mouseEnter(const juce::MouseEvent& inEvent) override;
        void mouseExit(const juce::MouseEvent& inEvent) override;
        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseUp(const juce::MouseEvent& inEvent) override;
        void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
        void Draw(juce::Graphics& inGraphics) override;

    private:
        IMultiPointEnvelopeEditor* mOwner;
        int mIndex;
        float mTension = 0.0f;
        float mLastDragDistance = 0.0f;
    };

    explicit IMultiPointEnvelopeEditor(const std::string& inName);
    ~IMultiPointEnvelopeEditor() override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

    // The model, supplied by the subclass.
    virtual int ReadNbPoints() = 0;
    virtual float ReadPointX(int inIndex) = 0;
    virtual float ReadPointY(int inIndex) = 0;
    virtual float ReadSegmentTension(int inSegment) = 0;
    virtual float ReadRandomnessX(int) { return 0.0f; }
    virtual float ReadRandomnessY(int) { return 0.0f; }
    virtual float PixelToX(int inPixel, int inPreviousIndex) = 0;
    virtual float PixelToY(int inPixel) = 0;
    virtual void SendPointValues(int inIndex) = 0;
    virtual void SendNbPoints() = 0;
    virtual void SendSegmentTension(int inSegment) = 0;
    virtual void SendRandomness(int) {}
    virtual void NotifyPointAdded(int) {}
    virtual void NotifyPointRemoved(int) {}
    virtual bool CanRemoveLastPoint() { return false; }

    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointReleased(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre) override;
    void PointMouseEnter(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void PointMouseExit(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;
    void PointDoubleClicked(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;

    // Rebuilds every component from the model; the count is kept within the minimum and maximum.
    virtual void RebuildPoints(bool inSendValues);
    virtual void SetBipolar(bool inBipolar);
    // Reads the attributes every envelope editor shares (each also from the predefined style).
    virtual void ReadAttributes(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared);
    // Adds or removes points to reach the count (kept within the minimum and maximum), then
    // replaces every value from the model.
    virtual void SetNbPoints(int inCount);
    virtual void SelectPoint(int inIndex, bool inNotify);
    // The index of the new point at pixel (x, y), or -1 when the editor is full.
    virtual int AddPoint(int inX, int inY, float inTensionBefore, float inTensionAfter, bool inNotify);
    virtual void RemovePoint(int inIndex, bool inNotify);
    virtual BendableSegment* CreateSegment(const std::string& inName, int inSegment);
    // The pixel x point i may take: between its neighbours, the first at 0, a fixed last at the width.
    virtual int ConstrainPointX(int inIndex, int inPixelX, bool inMoveFollowing);
    virtual void StoreSegmentTension(int inSegment);
    // The base part, called by a subclass once it has placed the point.
    virtual void UpdatePoint(int inIndex);
    virtual void NotifyPointMoved(int inIndex);
    virtual void SendValuesFrom(int inIndex);

    void SetMaxPoints(int inCount);
    void UpdateSegmentHandle(int inSegment);
    // Takes the points and bends as they stand for the path and repaints where the path changes;
    // the path itself is built once, when it is next drawn or asked for.
    void RebuildEnvelopePath();
    void DrawEnvelope(juce::Graphics& inGraphics);
    // The envelope area restricted to [left, right] of the clip, closed on the base line.
    static juce::Path ClipEnvelopePath(const juce::Rectangle<int>& inClip, const juce::Path& inSource, bool inBipolar,
                                       int inHeight, bool inFillBottom, int inMargin);

    int GetNbPoints() const { return mNbPoints; }
    int GetSelectedIndex() const { return mSelectedIndex; }
    int GetMinPoints() const { return mMinPoints; }
    int GetMaxPoints() const { return mMaxPoints; }
    float GetMaxTension() const { return mMaxTension; }
    bool IsBipolar() const { return mBipolar; }
    bool IsSetValueOnMouseUp() const { return mSetValueOnMouseUp; }
    juce::Colour GetColour() const { return mColour; }
    DraggablePoint* GetPoint(int inIndex) const;
    BendableSegment* GetSegmentHandle(int inSegment) const;
    RandomnessMarker* GetMarker(int inIndex) const;
    // The envelope path, exact over the columns asked for: a bent segment has a vertex per column
    // there and a straight line across the rest, so its size follows what a paint shows rather
    // than the width. Built again after a change or for columns it was not built for.
    const juce::Path& GetEnvelopePath(juce::Range<int> inColumns) const;
    float GetXValue(int inIndex) const { return mXValues[static_cast<std::size_t>(inIndex)]; }
    float GetYValue(int inIndex) const { return mYValues[static_cast<std::size_t>(inIndex)]; }
    float GetTensionValue(int inSegment) const { return mTensionValues[static_cast<std::size_t>(inSegment)]; }
    // The margin above and below the points' travel.
    int Margin() const { return PointBoxSize() / 2; }
    // The fraction of the width at a pixel x, 0 for no width.
    float FractionOfWidth(int inPixel) const;
    // The value at a pixel y of the travel between the margins: 1 at the top, 0 at the bottom
    // (0 when the editor is no taller than a point).
    float ValueOfPixelBetweenMargins(int inPixel) const;

protected:
    int PointBoxSize() const;
    juce::Point<int> CentreOf(int inIndex) const;
    // The pixel centre of value slot i: x over the width, y over the height less the margins.
    juce::Point<int> PixelOfValues(int inIndex) const;
    // The base line the fill area closes on.
    float BaseLine() const;

    float mMaxTension = 10.0f;
    int mReferenceHeight = 0;
    int mMinPoints = 2;
    int mMaxPoints = 2;
    bool mFillBottom = true;
    bool mShowRandomness = false;
    bool mRemovalPending = false;
    std::vector<float> mXValues;
    std::vector<float> mYValues;
    std::vector<float> mRandomnessXValues;
    std::vector<float> mRandomnessYValues;
    std::vector<float> mTensionValues;
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    std::vector<std::unique_ptr<RandomnessMarker>> mMarkers;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    int mNbPoints = 0;
    int mDraggedIndex = -1;
    int mSelectedIndex = 0;
    int mSelectionToRestore = 0;
    bool mLastPointFixed = true;
    juce::Colour mColour{0x00000000};
    float mFillAlpha = 0.2f;
    bool mDrawFill = true;
    bool mBipolar = false;
    bool mSetValueOnMouseUp = false;

private:
    // What the envelope path is built from: the point centres, the handles' tensions, the size
    // and the base line.
    struct SPathInputs
    {
        std::vector<juce::Point<int>> mCentres;
        std::vector<float> mTensions;
        int mWidth = -1;
        int mHeight = -1;
        float mBase = 0.0f;
    };

    void AppendPoint();
    void AppendSegmentHandle();
    void DeleteComponents();
    int ClampedCount(int inCount) const;
    // The drawing's size against the height it was built at.
    float DrawingScale() const;
    // The width of the widest glow stroke, which reaches half of it around the path.
    int GlowWidth() const;
    // The area, before the glow, where a path of the recorded inputs differs from one of the new
    // ones (empty when they are the same), or nothing when the whole editor changes.
    std::optional<juce::Rectangle<int>> ChangedArea(const SPathInputs& inNew) const;
    void BuildEnvelopePath(juce::Range<int> inColumns) const;

    SPathInputs mPathInputs;
    SPathInputs mNewPathInputs;
    mutable bool mPathStale = false;
    mutable juce::Range<int> mPathColumns;
    mutable juce::Path mEnvelopePath;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
