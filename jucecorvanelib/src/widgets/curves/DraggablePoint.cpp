/*
 * Runs a small round or square handle that reports mouse gestures to its owner and animates its
 * dot under the pointer. Press, drag and release pass a centre limited to the owner's bounds, and
 * the drag handler does not move the handle itself, so a new place takes effect through
 * SetCentrePosition. Entering or leaving starts a timer that resizes the dot step by step and
 * stops itself at the limit. Drawing reads that diameter along with the colour, highlight and
 * selection state.
 */
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

// The reference size is held at 1 or more because Scale divides by it. The owner is kept as a
// plain pointer, so it must outlive the point.
DraggablePoint::DraggablePoint(const std::string& inName, Owner* inOwner, int inIndex,
                               const juce::Point<int>& inCentre, int inReferenceSize)
    : SmartComponent(inName), mOwner(inOwner), mIndex(inIndex), mReferenceSize(std::max(1, inReferenceSize))
{
    // The size comes first because SetCentrePosition derives the top left corner from the width.
    setSize(inReferenceSize, inReferenceSize);
    SetCentrePosition(inCentre.x, inCentre.y);
    setRepaintsOnMouseActivity(true);
}

DraggablePoint::~DraggablePoint()
{
    // timerCallback uses this class's members, so ticks must end before they are destroyed.
    stopTimer();
}

const juce::Component* DraggablePoint::OwnerComponent() const
{
    // Gives null when there is no owner or it is not a component, which callers have to check.
    return dynamic_cast<const juce::Component*>(mOwner);
}

void DraggablePoint::SetCentrePosition(int inX, int inY)
{
    // An owner without area would mean dividing by zero, so the previous relative position is kept
    // while the pixel position still changes.
    if (const juce::Component* owner = OwnerComponent(); owner && owner->getWidth() > 0 && owner->getHeight() > 0)
        mRelativePosition = {static_cast<float>(inX) / static_cast<float>(owner->getWidth()),
                             static_cast<float>(inY) / static_cast<float>(owner->getHeight())};
    // GetCentre adds back this same truncated half, so odd sizes round-trip: centre 50 at width 15
    // puts the left edge at 43, and 43 + 7 is 50.
    const int half = getWidth() / 2;
    setTopLeftPosition(inX - half, inY - half);
}

juce::Point<int> DraggablePoint::GetCentre() const
{
    const int half = getWidth() / 2;
    return {getX() + half, getY() + half};
}

juce::Point<int> DraggablePoint::Clamped(juce::Point<int> inCentre) const
{
    const juce::Component* owner = OwnerComponent();
    const int width = owner ? owner->getWidth() : 0;
    const int height = owner ? owner->getHeight() : 0;
    // Both edges are included, so an owner 200 wide allows x from 0 to 200. Without an owner
    // component the result is (0, 0).
    return {std::clamp(inCentre.x, 0, std::max(0, width)), std::clamp(inCentre.y, 0, std::max(0, height))};
}

float DraggablePoint::Scale() const
{
    // A point 30 high with a reference size of 20 scales its strokes and diameters by 1.5.
    return static_cast<float>(getHeight()) / static_cast<float>(mReferenceSize);
}

bool DraggablePoint::IsPointerOver() const
{
    // Dragging counts too, so the dot stays enlarged when a drag leaves the component.
    return isMouseOverOrDragging();
}

void DraggablePoint::SetColour(const juce::Colour& inColour)
{
    if (inColour == mColour)
        return;
    mColour = inColour;
    repaint();
}

void DraggablePoint::SetHighlighted(bool inHighlighted)
{
    if (inHighlighted == mHighlighted)
        return;
    mHighlighted = inHighlighted;
    repaint();
}

void DraggablePoint::SetSelected(bool inSelected)
{
    if (inSelected == mSelected)
        return;
    mSelected = inSelected;
    repaint();
}

void DraggablePoint::mouseEnter(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseEnter", [&] {
        mOwner->PointMouseEnter(this, mIndex, inEvent);
        startTimer(kHoverTickMs);
    });
}

void DraggablePoint::mouseExit(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseExit", [&] {
        mOwner->PointMouseExit(this, mIndex, inEvent);
        // The same timer serves both directions, as timerCallback picks growth or shrinkage from
        // the pointer's state at each tick.
        startTimer(kHoverTickMs);
    });
}

void DraggablePoint::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        mDragStart = GetCentre();
        mOwner->PointPressed(this, mIndex, Clamped(mDragStart), inEvent);
    });
}

void DraggablePoint::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        // The offset is the whole distance since the press, added to the unclamped start, so
        // clamping never accumulates: from x 190 in an owner 200 wide, an offset of 30 reports 200
        // and going back to 5 reports 195.
        mOwner->PointDragged(this, mIndex, Clamped(mDragStart + inEvent.getOffsetFromDragStart()), inEvent);
    });
}

void DraggablePoint::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    // Reports where the component now stands, not where the pointer was released.
    widgetlog::GuardedFor(*this, "mouseUp",
                       [&] { mOwner->PointReleased(this, mIndex, Clamped(GetCentre())); });
}

void DraggablePoint::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDoubleClick",
                       [&] { mOwner->PointDoubleClicked(this, mIndex, inEvent); });
}

void DraggablePoint::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] {
        const float scale = Scale();
        if (IsPointerOver())
        {
            mDotDiameter += 1.0f;
            // The timer stops only on the tick that passes the limit, and the diameter is then set
            // back to exactly that limit.
            if (mDotDiameter > kHoveredDiameter * scale)
            {
                mDotDiameter = kHoveredDiameter * scale;
                stopTimer();
            }
        }
        else
        {
            mDotDiameter -= 1.0f;
            if (mDotDiameter < kRestingDiameter * scale)
            {
                mDotDiameter = kRestingDiameter * scale;
                stopTimer();
            }
        }
        repaint();
    });
}

void DraggablePoint::OnResized()
{
    SmartComponent::OnResized();
    // The old diameter belonged to the old scale, so it restarts at rest, even under the pointer.
    mDotDiameter = kRestingDiameter * Scale();
}

void DraggablePoint::Draw(juce::Graphics& inGraphics)
{
    const bool pointerOver = IsPointerOver();
    if (mVisibleOnlyOnHover && !pointerOver)
        return;
    const float scale = Scale();
    const float width = static_cast<float>(getWidth());
    const float d = mDotDiameter;
    const float o = (width - d) / 2.0f;
    const juce::Colour fill = mHighlighted ? mColour : mColour.withAlpha(pointerOver ? 0.6f : 0.3f);
    // Besides colouring the outline, this sets the opacity with which drawImage paints the image.
    inGraphics.setColour(mColour);
    const juce::Image* image = FindImage(kBackgroundImageKey);
    const bool hasImage = image && image->isValid();
    if (mShape == kCircle)
    {
        if (hasImage)
        {
            // Restores the clip at the end of this block, so the selection ring below is not cut
            // to the image's circle.
            const juce::Graphics::ScopedSaveState state(inGraphics);
            const float size = d + 4.0f * scale;
            const float corner = (width - size) / 2.0f;
            juce::Path clip;
            clip.addEllipse(corner, corner, size, size);
            inGraphics.reduceClipRegion(clip);
            const int box = static_cast<int>(std::ceil(size));
            const int at = static_cast<int>(std::floor(corner));
            inGraphics.drawImage(*image, at, at, box, box, 0, 0, image->getWidth(), image->getHeight());
        }
        else
        {
            inGraphics.drawEllipse(o, o, d, d, 2.0f * scale);
            inGraphics.setColour(fill);
            inGraphics.fillEllipse(o, o, d, d);
        }
        if (mSelected)
        {
            const float ring = kRingDiameter * scale;
            inGraphics.setColour(mColour.withAlpha(0.6f));
            inGraphics.drawEllipse((width - ring) / 2.0f, (width - ring) / 2.0f, ring, ring, 2.0f * scale / 1.5f);
        }
    }
    else if (mShape == kSquare)
    {
        if (hasImage)
        {
            const int at = static_cast<int>(o);
            const int side = static_cast<int>(d);
            inGraphics.drawImage(*image, at, at, side, side, 0, 0, image->getWidth(), image->getHeight());
        }
        else
        {
            inGraphics.drawRect(o, o, d, d, 2.0f * scale);
            inGraphics.setColour(fill);
            inGraphics.fillRect(o, o, d, d);
        }
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
