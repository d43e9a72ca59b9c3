#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The organ envelope editor's point: it reports gestures to its owner, which places it, and
// remembers its centre relative to the owner's size to be put back there after a resize.
class MirelDraggablePoint : public DeclarativeUI::SmartComponent
{
public:
    // The point's owner; it must also be a SmartComponent, whose size clamps the centres reported.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PointDragged(MirelDraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre) = 0;
        virtual void PointReleased(MirelDraggablePoint*, int, const juce::Point<int>&) {}
        virtual void PointPressed(MirelDraggablePoint*, int, const juce::Point<int>&, const juce::MouseEvent&) {}
        virtual void PointDoubleClicked(MirelDraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void PointMouseEnter(MirelDraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void PointMouseExit(MirelDraggablePoint*, int, const juce::MouseEvent&) {}
    };

    enum EShape
    {
        kCircle = 0,
        kSquare = 1
    };

    MirelDraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, const juce::Point<int>& inCentre,
                        int inSize);

    // Centre the box (only its width is halved, on both axes) and record the centre relative to
    // the owner's size when it has one.
    void SetCentrePosition(int inX, int inY);
    void SetCentreX(int inX);
    void SetCentreY(int inY);
    void RestoreRelativePosition();
    juce::Point<int> GetCentre() const { return {GetCentreX(), GetCentreY()}; }
    int GetCentreX() const { return getX() + getWidth() / 2; }
    int GetCentreY() const { return getY() + getWidth() / 2; }

    void SetIndex(int inIndex) { mIndex = inIndex; }
    int GetIndex() const { return mIndex; }
    void SetColour(const juce::Colour& inColour) { mColour = inColour; }
    void SetShape(int inShape) { mShape = inShape; }
    void SetHighlighted(bool inHighlighted) { mHighlighted = inHighlighted; }
    void SetSelected(bool inSelected) { mSelected = inSelected; }
    void SetVisibleOnlyOnHover(bool inOnHover) { mVisibleOnlyOnHover = inOnHover; }
    bool IsVisibleOnlyOnHover() const { return mVisibleOnlyOnHover; }

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool hitTest(int, int) override { return true; }
    void Draw(juce::Graphics& inGraphics) override;

private:
    // The owner's size; empty when it is none or has no size yet.
    juce::Point<int> OwnerSize() const;
    juce::Point<int> Clamped(juce::Point<int> inCentre) const;

    bool mVisibleOnlyOnHover = false;
    Owner* mOwner;
    int mIndex;
    juce::Point<int> mDragStart;
    juce::Colour mColour = juce::Colours::white;
    int mShape = kCircle;
    juce::Point<float> mRelativeCentre{1.0f, 1.0f};
    bool mHighlighted = false;
    bool mSelected = false;
};

// An envelope over a fixed pool of points of which the first ones are active, joined by
// exponential segments bent with a handle in their middle, over a dashed time and value grid; a
// play cursor sweeps it while the main parameter is on. One data parameter per point (x and y),
// one value per segment (its tension), the number of active points ("EnvelopLastActivePointIndex")
// and the main parameter. Labels named after the editor show the time and value under the mouse
// and the cursor's time.
class MirelMultiPointEnvelopEditor : public DeclarativeUI::SmartComponent,
                                     public DeclarativeUI::IViewControlled,
                                     public MirelDraggablePoint::Owner,
                                     public juce::Timer
{
public:
    static constexpr int kPointSize = 26;
    static constexpr int kHandleWidth = 22;
    static constexpr int kHandleHeight = 34;

    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment(const std::string& inName, MirelMultiPointEnvelopEditor* inEditor, std::uint32_t inIndex);

        void SetTension(float inTension) { mTension = inTension; }
        float GetTension() const { return mTension; }

        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
        void Draw(juce::Graphics& inGraphics) override;

    private:
        MirelMultiPointEnvelopEditor* mEditor;
        std::uint32_t mIndex;
        float mTension = 0.0f;
        juce::Point<int> mDragStart;
    };

    // inParamIds ends with the main parameter's id.
    MirelMultiPointEnvelopEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds, std::uint64_t inMaxPoints,
                                 std::uint32_t inMainParamId, std::uint32_t inLastActiveParamId);
    ~MirelMultiPointEnvelopEditor() override;

    static MirelMultiPointEnvelopEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                DeclarativeUI::SShared& ioShared);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void timerCallback() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void PointDragged(MirelDraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre) override;
    void PointPressed(MirelDraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointDoubleClicked(MirelDraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;

    void SetMinX(float inValue) { mMinX = inValue; }
    void SetMaxX(float inValue) { mMaxX = inValue; }
    void SetMinY(float inValue) { mMinY = inValue; }
    void SetMaxY(float inValue) { mMaxY = inValue; }
    void SetMaxTension(float inValue) { mMaxTension = inValue; }
    void SetCursorRate(float inValue) { mCursorRate = inValue; }
    void SetCursorWidth(int inValue) { mCursorWidth = inValue; }
    void SetCursorColour(const juce::Colour& inColour) { mCursorColour = inColour; }
    void SetSegmentColour(const juce::Colour& inColour) { mSegmentColour = inColour; }
    const juce::Colour& GetSegmentColour() const { return mSegmentColour; }

    // A segment's tension as its parameter value in [-max, max], and back.
    float ValueFromTension(float inTension) const;
    float TensionFromValue(float inValue) const;
    static std::string FormatTime(double inSeconds);

    std::size_t GetNbPoints() const { return mPoints.size(); }
    MirelDraggablePoint* GetPoint(std::size_t inIndex) const;
    BendableSegment* GetSegment(std::size_t inIndex) const;
    std::size_t GetNbSegments() const { return mSegments.size(); }
    std::uint64_t GetLastActiveIndex() const { return mLastActiveIndex; }
    float GetCursorPosition() const { return mCursorPosition; }
    const std::vector<float>& GetVerticalDashes() const { return mVerticalDashes; }
    const std::vector<float>& GetHorizontalDashes() const { return mHorizontalDashes; }

private:
    friend class BendableSegment;

    void FindLabels(DeclarativeUI::SmartComponent* inComponent);
    void AddPoint();
    void PinEndPoints(bool inSort);
    void SortPoints();
    void ActivatePointAt(int inX, int inY);
    void RemovePoint(std::size_t inIndex);
    void PlaceSegmentHandle(std::size_t inIndex);
    void PlaceSegmentHandlesAround(std::size_t inIndex);
    void UpdateSegmentHandles();
    void SetTensionFromHandle(std::size_t inIndex);
    void MoveSegmentHandle(std::size_t inIndex, int inY);
    void SendPointValue(std::size_t inIndex);
    void SendSegmentTension(std::size_t inIndex);
    void SendActivePoints();
    void SendInactivePoints();
    void SendLastActiveIndex();
    void UpdateLabels(int inX, int inY);
    void DrawCursor(juce::Graphics& inGraphics);
    void DrawEnvelope(juce::Graphics& inGraphics);
    // The last index the active range may reach: the pool's last point, and no further than the
    // segments can join.
    std::uint64_t MaxActiveIndex() const;

    DeclarativeUI::SmartComponent* mTimeLabel = nullptr;
    DeclarativeUI::SmartComponent* mValueLabel = nullptr;
    DeclarativeUI::SmartComponent* mCursorLabel = nullptr;
    std::uint32_t mMainParamId;
    std::vector<float> mVerticalDashes;
    std::vector<float> mHorizontalDashes;
    juce::Colour mCursorColour{0xFF7F0000};
    std::int32_t mCursorWidth = 4;
    float mCursorRate = 50.0f;
    float mMinX = 0.0f;
    float mMaxX = 40.0f;
    float mMinY = -1.0f;
    float mMaxY = 1.0f;
    float mMaxTension = 10.0f;
    float mCursorPosition = -1.0f;
    std::int32_t mInitialHeight = 0;
    std::vector<std::uint32_t> mPointParamIds;
    std::vector<std::uint32_t> mSegmentParamIds;
    std::vector<std::unique_ptr<MirelDraggablePoint>> mPoints;
    std::vector<std::unique_ptr<BendableSegment>> mSegments;
    std::uint64_t mLastActiveIndex = 0;
    std::uint32_t mLastActiveParamId;
    juce::Colour mSegmentColour{0x00000000};
    juce::Path mEnvelopePath;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
