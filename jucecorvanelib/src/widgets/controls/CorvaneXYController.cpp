/*
 * Lets the user drag round dots about a coloured panel. AddDot gives the panel ownership of a dot
 * and lends the dot the panel's constrainer, which each drag then consults. A drag works in two
 * steps: mouseDown records where the dot was gripped and mouseDrag moves it from there.
 */
#include "jucecorvanelib/src/widgets/controls/CorvaneXYController.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr int kDotSize = 10;
// Pixels of a dot that stay inside the controller on every side.
constexpr int kOnScreen = 5;

} // namespace

CorvaneDot::CorvaneDot()
{
    // The fill colour depends on the mouse being over the dot, so entering and leaving must cause
    // a repaint.
    setRepaintsOnMouseActivity(true);
    setBounds(10, 10, kDotSize, kDotSize);
    mShape.addEllipse(0.0f, 0.0f, kDotSize, kDotSize);
}

void CorvaneDot::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (inEvent.mods.isLeftButtonDown())
            mDragger.startDraggingComponent(this, inEvent);
    });
}

void CorvaneDot::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        if (inEvent.mods.isLeftButtonDown())
            mDragger.dragComponent(this, inEvent, mConstrainer);
    });
}

void CorvaneDot::paint(juce::Graphics& inGraphics)
{
    widgetlog::Guarded(getName().toStdString(), "paint", [&] {
        if (!isVisible())
            return;
        inGraphics.setColour(isMouseOver(false) ? juce::Colour(0xFFFF0000) : juce::Colour(0xFFFFC0CB));
        inGraphics.fillPath(mShape);
    });
}

CorvaneXYController::CorvaneXYController()
{
    // Half a dot must stay inside, so its centre can reach the edges: on a panel 200 wide, x runs
    // from -5 to 195 and the centre from 0 to 200.
    mConstrainer.setMinimumOnscreenAmounts(kOnScreen, kOnScreen, kOnScreen, kOnScreen);
}

CorvaneXYController::~CorvaneXYController()
{
    // Last first, as they were stacked.
    while (!mDots.empty())
        mDots.pop_back();
}

void CorvaneXYController::paint(juce::Graphics& inGraphics)
{
    widgetlog::Guarded(getName().toStdString(), "paint", [&] { inGraphics.fillAll(juce::Colour(0xFF008B8B)); });
}

void CorvaneXYController::AddDot(CorvaneDot* inDot, int inX, int inY)
{
    // Owned from here on: the dot must not be null, nor be deleted by the caller.
    mDots.emplace_back(inDot);
    inDot->setBounds(static_cast<int>(inX - 5.0), static_cast<int>(inY - 5.0), kDotSize, kDotSize);
    inDot->SetConstrainer(&mConstrainer);
    addAndMakeVisible(inDot);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
