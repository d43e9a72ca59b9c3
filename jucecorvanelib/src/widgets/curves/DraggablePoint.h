#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// The handle a curve editor places on each of its points: a dot that grows under the mouse,
// may show a selection ring, and reports every gesture to its owner. It never moves itself: the
// owner decides where it goes and places it.
class DraggablePoint : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    // The point's owner; it must also be a SmartComponent, whose bounds clamp the centres reported.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                                  const juce::MouseEvent& inEvent) = 0;
        virtual void PointReleased(DraggablePoint*, int, const juce::Point<int>&) {}
        virtual void PointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre,
                                  const juce::MouseEvent& inEvent) = 0;
        virtual void PointDoubleClicked(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void PointMouseEnter(DraggablePoint*, int, const juce::MouseEvent&) {}
        virtual void PointMouseExit(DraggablePoint*, int, const juce::MouseEvent&) {}

        // The other spellings of the operations above; owners override the operations above.
        void OnPointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                            const juce::MouseEvent& inEvent)
        {
            PointDragged(inPoint, inIndex, inWantedCentre, inEvent);
        }
        void OnPointReleased(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre)
        {
            PointReleased(inPoint, inIndex, inCentre);
        }
        void OnPointPressed(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inCentre,
                            const juce::MouseEvent& inEvent)
        {
            PointPressed(inPoint, inIndex, inCentre, inEvent);
        }
        void OnPointDoubleClicked(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent)
        {
            PointDoubleClicked(inPoint, inIndex, inEvent);
        }
        void OnPointMouseEnter(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent)
        {
            PointMouseEnter(inPoint, inIndex, inEvent);
        }
        void OnPointMouseExit(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent)
        {
            PointMouseExit(inPoint, inIndex, inEvent);
        }
    };

    enum EShape
    {
        kCircle = 0,
        kSquare = 1
    };

    static constexpr int kHoverTickMs = 20;
    // Resting and hovered dot diameters and the ring's at the reference size; they scale with the
    // box over the reference size.
    static constexpr float kRestingDiameter = 10.4f;
    static constexpr float kHoveredDiameter = 15.6f;
    static constexpr float kRingDiameter = 23.4f;

    DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex, const juce::Point<int>& inCentre,
                   int inReferenceSize);
    ~DraggablePoint() override;

    // Centres the box on the point (only the width is halved, on both axes) and records the
    // centre relative to the owner's size when it has one.
    void SetCentrePosition(int inX, int inY);
    // The other spelling of SetCentrePosition.
    void SetCentre(int inX, int inY) { SetCentrePosition(inX, inY); }
    juce::Point<int> GetCentre() const;
    // The last centre over the owner's size; (1, 1) until one was recorded.
    juce::Point<float> GetRelativePosition() const { return mRelativePosition; }

    void SetIndex(int inIndex) { mIndex = inIndex; }
    int GetIndex() const { return mIndex; }
    void SetColour(const juce::Colour& inColour);
    juce::Colour GetColour() const { return mColour; }
    void SetHighlighted(bool inHighlighted);
    void SetSelected(bool inSelected);
    bool IsSelected() const { return mSelected; }
    void SetShape(int inShape) { mShape = inShape; }
    void SetVisibleOnlyOnHover(bool inOn) { mVisibleOnlyOnHover = inOn; }
    bool IsVisibleOnlyOnHover() const { return mVisibleOnlyOnHover; }
    float GetDotDiameter() const { return mDotDiameter; }

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    bool hitTest(int, int) override { return true; }
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void timerCallback() override;

private:
    // The owner's bounds as a component (null when the owner is not one).
    const juce::Component* OwnerComponent() const;
    juce::Point<int> Clamped(juce::Point<int> inCentre) const;
    // Box height over the reference size.
    float Scale() const;
    bool IsPointerOver() const;

    bool mVisibleOnlyOnHover = false;
    Owner* mOwner;
    int mIndex;
    juce::Point<int> mDragStart;
    juce::Colour mColour{0xFFFFFFFF};
    int mShape = kCircle;
    bool mHighlighted = false;
    bool mSelected = false;
    int mReferenceSize;
    float mDotDiameter = kRestingDiameter;
    juce::Point<float> mRelativePosition{1.0f, 1.0f};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
