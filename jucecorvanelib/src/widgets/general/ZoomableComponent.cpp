#include "jucecorvanelib/src/widgets/general/ZoomableComponent.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

namespace {

constexpr const char* kUnit = "ZoomableComponent.cpp";

bool ReadBool(rapidxml::xml_node<char>* inNode, const char* inName, bool inDefault)
{
    const auto* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? xml_tools::StringToBool(attribute->value(), inNode->name(), inName) : inDefault;
}

} // namespace

void CorvaneViewport::visibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea)
{
    const std::set<IListener*> listeners = mListeners;
    for (IListener* listener : listeners)
        listener->VisibleAreaChanged(inNewVisibleArea);
}

ZoomableComponent::ZoomableComponent(const std::string& inName, const std::string& inAttachedName,
                                     const std::string& inControllerName, bool inZooming, bool inStretchWidth,
                                     bool inButtonCombos, bool inScrollXOnDrag, bool inUseKeyboard)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"),
      mViewport(std::make_unique<CorvaneViewport>()), mAttachedName(inAttachedName), mControllerName(inControllerName),
      mZooming(inZooming), mStretchWidth(inStretchWidth), mButtonCombos(inButtonCombos),
      mScrollXOnDrag(inScrollXOnDrag), mUseKeyboard(inUseKeyboard)
{
    RegisterSignal<void(int)>("IsScrolling");
    setBufferedToImage(false);
    mViewport->AddListener(this);
    RegisterSlot<void(int)>("ChildDraggedY", [this](int inY) { StartAutoScroll(inY); });
    mViewport->setWantsKeyboardFocus(mUseKeyboard);
}

ZoomableComponent::~ZoomableComponent()
{
    stopTimer();
    EndZoomDrag();
    if (mController)
        mController->removeMouseListener(this);
    mViewport->RemoveListener(this);
    mViewport->setViewedComponent(nullptr, false);
    mViewport.reset();
}

ZoomableComponent* ZoomableComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                             DeclarativeUI::SShared& inShared)
{
    const auto* attached = xml_tools::FindAttribute(inNode, "attached_comp");
    xml_tools::ThrowIfAttributeMissing(attached, kUnit, __LINE__, "attached_comp", inTitle);
    std::string controller;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, "controller_comp"))
        controller = attribute->value();
    const bool zooming = ReadBool(inNode, "zooming", true);
    const bool stretchWidth = ReadBool(inNode, "stretch-width", false);
    bool vertical = true;
    bool horizontal = true;
    if (const auto* bars = xml_tools::FindAttribute(inNode, "show-scrollbar"))
    {
        const std::string value = bars->value();
        if (value == "vertical")
            horizontal = false;
        else if (value == "horizontal")
            vertical = false;
        else
            vertical = horizontal = xml_tools::StringToBool(value, inNode->name(), "show-scrollbar");
    }
    const bool withoutBar = ReadBool(inNode, "scroll-without-bar", true);
    const int thickness = static_cast<int>(
        widgetattributes::GetNumber("scrollbar-width", inNode, nullptr, inShared, 0.0, DeclarativeUI::UIBuilderUtils::kMaxInt));
    const bool buttonCombos = ReadBool(inNode, "button-combos", true);
    const bool scrollXOnDrag = ReadBool(inNode, "scroll-x-on-drag", true);
    const bool useKeyboard = ReadBool(inNode, "use-keyboard", true);
    auto component = std::make_unique<ZoomableComponent>(inTitle, attached->value(), controller, zooming, stretchWidth,
                                                         buttonCombos, scrollXOnDrag, useKeyboard);
    component->mViewport->setScrollBarsShown(vertical, horizontal, withoutBar, withoutBar && scrollXOnDrag);
    component->mViewport->setScrollBarThickness(thickness);
    if (component->getWidth() > 0)
        component->mScrollBarRatio = static_cast<double>(thickness) / component->getWidth();
    return component.release();
}

void ZoomableComponent::UpdateAfterChildrenLoading()
{
    const std::string name = getName().toStdString();
    SmartComponent* attached = FindChild(mAttachedName, false);
    if (!attached)
        throw CException("ZoomableComponent " + name + " : undefined attached_comp " + mAttachedName, kUnit, __LINE__);
    const int index = getIndexOfChildComponent(attached);
    removeChildComponent(attached);
    juce::Component* controller = attached;
    if (!mControllerName.empty())
    {
        controller = attached->FindChild(mControllerName, false);
        if (!controller)
            throw CException("ZoomableComponent " + name + " : undefined controller_comp " + mControllerName, kUnit,
                             __LINE__);
    }
    mAttached = attached;
    mController = controller;
    mController->addMouseListener(this, true);
    mViewport->setViewedComponent(attached, false);
    addAndMakeVisible(*mViewport, index);
    for (auto [button, childName] : {std::pair<Button**, const char*>{&mZoomInButton, "h_zoom_in"},
                                     std::pair<Button**, const char*>{&mZoomOutButton, "h_zoom_out"}})
        if (auto* found = dynamic_cast<Button*>(FindChild(childName, false)))
        {
            *button = found;
            found->toFront(false);
            found->AddListener(this);
        }
}

bool ZoomableComponent::AutoScroll(int inX, int inY, int inBorder, int inMaxSpeed)
{
    if (!mViewport)
        return false;
    const juce::Point<int> view = mViewport->getViewPosition();
    return mViewport->autoScroll(inX - view.x, inY - view.y, inBorder, inMaxSpeed);
}

void ZoomableComponent::SetScrollBarsShown(bool inVertical, bool inHorizontal, bool inVerticalWithoutBar,
                                           bool inHorizontalWithoutBar)
{
    mViewport->setScrollBarsShown(inVertical, inHorizontal, inVerticalWithoutBar, inHorizontalWithoutBar);
}

void ZoomableComponent::SetScrollBarThickness(int inThickness)
{
    mViewport->setScrollBarThickness(inThickness);
    if (getWidth() >= 1)
        mScrollBarRatio = static_cast<double>(inThickness) / getWidth();
}

void ZoomableComponent::Zoom(float inFactor, int inAxis, juce::Point<int> inPoint)
{
    if (!mAttached)
        return;
    const juce::Rectangle<int> bounds = mAttached->getBounds();
    if (inAxis == kAxisHorizontal)
    {
        const int width = std::max(static_cast<int>(static_cast<float>(bounds.getWidth()) * inFactor), getWidth());
        const int x = static_cast<int>(static_cast<float>(bounds.getX()) -
                                       (inFactor - 1.0f) * static_cast<float>(inPoint.x - bounds.getX()));
        mAttached->setBounds(x, bounds.getY(), width, bounds.getHeight());
        return;
    }
    const int height = std::max(static_cast<int>(static_cast<float>(bounds.getHeight()) * inFactor), getHeight());
    mAttached->setBounds(bounds.getX(), (getHeight() - height) / 2, bounds.getWidth(), height);
}

void ZoomableComponent::ScrollBy(int inAxis, int inDelta)
{
    if (!mAttached)
        return;
    if (inAxis == kAxisVertical)
        mAttached->setTopLeftPosition(
            mAttached->getX(), std::max(getHeight() - mAttached->getHeight(), std::min(mAttached->getY() + inDelta, 0)));
    else
        mAttached->setTopLeftPosition(
            std::max(getWidth() - mAttached->getWidth(), std::min(mAttached->getX() + inDelta, 0)), mAttached->getY());
}

void ZoomableComponent::ResetZoom()
{
    if (mAttached)
        mAttached->setBounds(0, 0, getWidth(), getHeight());
}

void ZoomableComponent::StartAutoScroll(int inY)
{
    stopTimer();
    mAutoScrollTarget = inY;
    startTimer(kAutoScrollMs);
}

void ZoomableComponent::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "zoom button", [&] {
        if (inComponent && inComponent == mZoomInButton)
            Zoom(1.1f, kAxisHorizontal, inEvent.getMouseDownPosition().toInt());
        else if (inComponent && inComponent == mZoomOutButton)
            Zoom(0.9f, kAxisHorizontal, inEvent.getMouseDownPosition().toInt());
    });
}

void ZoomableComponent::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        mSavedCursorPosition = inEvent.source.getScreenPosition();
        mLastDragPosition = inEvent.getScreenPosition();
        if (mZooming && (!mButtonCombos || inEvent.mods.isCommandDown()))
        {
            mDragSource = inEvent.source;
            mDragSource->enableUnboundedMouseMovement(true, false);
            mZoomDragging = true;
        }
    });
}

void ZoomableComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        const juce::Point<int> screen = inEvent.getScreenPosition();
        if (mZoomDragging && mAttached)
        {
            const float dy = static_cast<float>(screen.y - mLastDragPosition.y);
            if (mButtonCombos && inEvent.mods.isShiftDown())
            {
                const float factor = 1.0f + dy / static_cast<float>(std::max(1, mAttached->getHeight()));
                const int height = std::max(static_cast<int>(static_cast<float>(mAttached->getHeight()) * factor), getHeight());
                mAttached->setBounds(mAttached->getX(), (getHeight() - height) / 2, mAttached->getWidth(), height);
            }
            else
                Zoom(1.0f + dy / static_cast<float>(std::max(1, getHeight())), kAxisHorizontal,
                     inEvent.getMouseDownPosition().toInt());
        }
        if (mScrollXOnDrag && !inEvent.mods.isShiftDown() && (!mButtonCombos || !mZoomDragging))
        {
            const juce::Point<int> view = mViewport->getViewPosition();
            mViewport->setViewPosition(view.x + (mLastDragPosition.x - screen.x), view.y);
        }
        mLastDragPosition = screen;
    });
}

void ZoomableComponent::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [this] { EndZoomDrag(); });
}

void ZoomableComponent::EndZoomDrag()
{
    if (!mZoomDragging)
        return;
    mZoomDragging = false;
    if (mDragSource)
    {
        mDragSource->enableUnboundedMouseMovement(false, true);
        mDragSource->setScreenPosition(mSavedCursorPosition);
    }
    mDragSource.reset();
}

void ZoomableComponent::visibilityChanged()
{
    SmartComponent::visibilityChanged();
    // A drag cut short by hiding would leave the cursor hidden and captured.
    if (!isVisible())
        EndZoomDrag();
}

void ZoomableComponent::parentHierarchyChanged()
{
    SmartComponent::parentHierarchyChanged();
    if (!isShowing())
        EndZoomDrag();
}

void ZoomableComponent::mouseDoubleClick(const juce::MouseEvent& inEvent)
{
    if (mZooming && inEvent.mods.isCommandDown())
        ResetZoom();
}

void ZoomableComponent::OnResized()
{
    SmartComponent::OnResized();
    const int w = getWidth();
    const int h = getHeight();
    if (w != 0 && mViewport->getWidth() == 0)
        mScrollBarRatio = static_cast<double>(mViewport->getScrollBarThickness()) / w;
    mViewport->setBounds(0, 0, w, h);
    mViewport->setScrollBarThickness(DeclarativeUI::UIBuilderUtils::ToPixels(w * mScrollBarRatio + 0.5));
    if (!mStretchWidth || !mAttached || mAttached->getHeight() <= 0)
        return;
    const double aspect = static_cast<double>(mAttached->getWidth()) / mAttached->getHeight();
    if (mLastAspect == -1.0 || mLastAspect != aspect)
        mBaseAspect = aspect;
    int width = w;
    if (mViewport->isVerticalScrollBarShown() && mViewport->isHorizontalScrollBarShown())
        width -= mViewport->getScrollBarThickness();
    int height = mBaseAspect > 0.0 ? static_cast<int>(width / mBaseAspect) : h;
    if (std::abs(height - h) <= 2)
        height = h;
    mAttached->setSize(width, height);
    mLastAspect = static_cast<double>(mAttached->getWidth()) / std::max(1, mAttached->getHeight());
}

void ZoomableComponent::PropagateToChildren()
{
    if (auto* attached = dynamic_cast<SmartComponent*>(mAttached))
        attached->PropagateToChildren();
}

void ZoomableComponent::RenderOpenGLChildren(juce::Point<int> inOrigin)
{
    // The attached component sits in the viewport and may be far larger than the window: the
    // window's own area clips everything drawn below it.
    juce::Rectangle<int> window = OpenGLAreaOf(*this, inOrigin);
    GetRenderContext()->PushClip(window);
    auto* attached = dynamic_cast<SmartComponent*>(mAttached);
    if (attached && attached->isVisible())
        RenderOpenGLChild(*attached, inOrigin + getLocalPoint(attached, juce::Point<int>()));
    // In z-order, so that the zoom buttons come over the attached component; the viewport is no
    // smart component and is skipped.
    for (juce::Component* child : getChildren())
        if (auto* smart = dynamic_cast<SmartComponent*>(child); smart && smart->isVisible())
            RenderOpenGLChild(*smart, inOrigin + smart->getPosition());
    GetRenderContext()->PopClip();
}

void ZoomableComponent::VisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea)
{
    if (inNewVisibleArea.getWidth() == getWidth() && inNewVisibleArea.getHeight() == getHeight())
        return;
    startTimer(kScrollingEndMs);
    Emit<void(int)>("IsScrolling", 1);
    mScrolling = true;
}

void ZoomableComponent::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] {
        if (mScrolling)
        {
            Emit<void(int)>("IsScrolling", 0);
            mScrolling = false;
            stopTimer();
            return;
        }
        const juce::Point<int> before = mViewport->getViewPosition();
        mViewport->autoScroll(getWidth() / 2, mAutoScrollTarget - before.y, 10, 100);
        const juce::Point<int> after = mViewport->getViewPosition();
        if (after != before)
            mAutoScrollTarget += after.y - before.y;
        else
            stopTimer();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
