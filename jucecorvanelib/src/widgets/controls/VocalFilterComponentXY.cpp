/*
 * Turns drags on a pad into two parameter values and draws the pad from them. mDotX and mDotY hold
 * the dot as fractions, with Y measured from the top, so the second parameter is flipped on the
 * way in and out. Dragging, resizing and becoming visible all end in ParameterChanged, which reads
 * both controllers again and repaints. A drag is bracketed by mouseDown and mouseUp, which begin
 * and end the edits on both parameters.
 */
#include "jucecorvanelib/src/widgets/controls/VocalFilterComponentXY.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/controls/ComponentTree.h"

#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// Matches no parameter: re-reads both values.
constexpr std::uint32_t kAnyParameter = 0xFFFFFFFFu;
// Size at the height the pad was built with; Draw scales it with the current height.
constexpr float kDotDiameter = 24.0f;

} // namespace

VocalFilterComponentXY::VocalFilterComponentXY(const std::string& inTitle, const std::vector<std::uint32_t>& inParamIds,
                                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds),
      mEdits([this](std::uint32_t inId) { return GetParameterController(inId); })
{
    // ParameterChanged and the mouse handlers index mParamIds[0] and [1] without further checks,
    // so fewer than two ids must fail here.
    if (inParamIds.size() < 2)
        throw CException(std::string("Element ") + Names::kVocalFilterElement + " " + inTitle +
                             ": needs two parameters (X, Y), has " + std::to_string(inParamIds.size()),
                         __FILE__, __LINE__);
}

// Ends edits still open if the pad is destroyed during a drag, while the base that the mEdits
// lambda calls into is still alive.
VocalFilterComponentXY::~VocalFilterComponentXY()
{
    mEdits.EndAll();
}

VocalFilterComponentXY* VocalFilterComponentXY::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    return new VocalFilterComponentXY(inTitle, params.mParamIds, inShared.mParamControllerGenerator);
}

// Taken once the size from the build is known; Draw divides by it to get its scale.
void VocalFilterComponentXY::InitAfterBuild()
{
    mReferenceHeight = getHeight();
}

// The id is ignored and both values are read. A Y value of 0.75 gives mDotY 0.25, a quarter down
// from the top. Changes that arrive while the pad is hidden are skipped; visibilityChanged catches
// up on them.
void VocalFilterComponentXY::ParameterChanged(std::uint32_t)
{
    if (!IsVisibleUpToTheTop(*this))
        return;
    mDotX = GetParameterController(mParamIds[0])->GetValue();
    mDotY = 1.0f - GetParameterController(mParamIds[1])->GetValue();
    repaint();
}

void VocalFilterComponentXY::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        SmartComponent::visibilityChanged();
        if (IsVisibleUpToTheTop(*this))
            ParameterChanged(kAnyParameter);
    });
}

// Stomps::ResetEffect reaches only the direct children of a panel, so the pad hands the reset on
// to its own controlled children.
void VocalFilterComponentXY::ResetAllAndSet(bool inNotify)
{
    IViewControlled::ResetAllAndSet(inNotify);
    for (const SChildRecord& record : GetChildRecords())
        if (auto* controlled = dynamic_cast<IViewControlled*>(record.mChild))
            controlled->ResetAllAndSet(inNotify);
}

void VocalFilterComponentXY::OnResized()
{
    // Child places are fractions of the pad, rounded to the nearest pixel by adding 0.5: 200 wide
    // at 0.333 gives 66.6, so 67. Only positions are set, not sizes.
    const double width = getWidth();
    const double height = getHeight();
    for (const SChildRecord& record : GetChildRecords())
        record.mChild->setTopLeftPosition(static_cast<int>(width * record.mX + 0.5),
                                          static_cast<int>(height * record.mY + 0.5));
    ParameterChanged(kAnyParameter);
}

void VocalFilterComponentXY::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        mEdits.Begin(mParamIds[0]);
        mEdits.Begin(mParamIds[1]);
        // mouseDrag does nothing until this is set, so values change only between the begin and
        // the end of the edits.
        mDragging = true;
        SmartComponent::mouseDown(inEvent);
    });
}

void VocalFilterComponentXY::mouseUp(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        mEdits.EndAll();
        mDragging = false;
        SmartComponent::mouseUp(inEvent);
    });
}

void VocalFilterComponentXY::mouseDrag(const juce::MouseEvent& inEvent)
{
    if (!mDragging)
        return;
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        // A pad without extent has no point to give.
        if (width <= 0.0f || height <= 0.0f)
            return;
        // Works from the centre, because the limit is a circle around it.
        const float dx = static_cast<float>(inEvent.getPosition().x) - width / 2.0f;
        const float dy = static_cast<float>(inEvent.getPosition().y) - height / 2.0f;
        // On a square pad this is the inscribed circle; otherwise the radius is the geometric mean
        // of the two half extents.
        const float radiusSquared = (width / 2.0f) * (height / 2.0f);
        juce::Point<float> point(width / 2.0f + dx, height / 2.0f + dy);
        if (dx * dx + dy * dy > radiusSquared)
        {
            // Pulls an outside point back along its line to the centre. On a 200 x 200 pad the
            // mouse at (250, 100) gives dx 150 and k = sqrt(22500 / 10000) = 1.5, so the point
            // becomes (200, 100) and mDotX 1.
            const float k = std::sqrt((dx * dx + dy * dy) / radiusSquared);
            point = {width / 2.0f + dx / k, height / 2.0f + dy / k};
        }
        mDotX = point.x / width;
        mDotY = point.y / height;
        SetValue(mParamIds[0], false, mDotX);
        SetValue(mParamIds[1], false, 1.0f - mDotY);
        // Reads the values back, so the dot is drawn where the controllers say it is, and
        // repaints.
        ParameterChanged(kAnyParameter);
        SmartComponent::mouseDrag(inEvent);
    });
}

void VocalFilterComponentXY::Draw(juce::Graphics& inGraphics)
{
    // "fg-color" is the circle's and the dot's: filled over the pad, it would hide both.
    DrawUnderForeground(inGraphics);
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // Without a built height there is nothing to scale from: drawn at the built size.
    const float scale = mReferenceHeight > 0 ? height / static_cast<float>(mReferenceHeight) : 1.0f;
    const float diameter = kDotDiameter * scale;
    // The dot's centre travels over the extent less one diameter, so the whole dot stays on the
    // pad for fractions 0 to 1: 200 wide with a diameter of 24 gives centres from 12 to 188.
    const juce::Point<float> dot((width - diameter) * mDotX + diameter / 2.0f,
                                 (height - diameter) * mDotY + diameter / 2.0f);
    const juce::Point<float> centre(static_cast<float>(getWidth() / 2), static_cast<float>(getHeight() / 2));
    // The circle runs through the dot's centre, so it shrinks to nothing as the dot reaches the
    // middle.
    const float radius = centre.getDistanceFrom(dot);
    const juce::Rectangle<float> circle(centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius);
    const juce::Colour colour = GetForegroundColour();
    inGraphics.setColour(colour);
    inGraphics.drawEllipse(circle, 2.0f * scale);
    inGraphics.setColour(colour.withAlpha(0.2f));
    inGraphics.fillEllipse(circle);
    inGraphics.setColour(colour.withAlpha(0.8f));
    inGraphics.fillEllipse(juce::Rectangle<float>(diameter, diameter).withCentre(dot));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
