#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <optional>
#include <set>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;

// A viewport that tells its listeners when its visible area changes.
class CorvaneViewport : public juce::Viewport
{
public:
    class IListener
    {
    public:
        virtual ~IListener() = default;
        virtual void VisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) = 0;
    };

    CorvaneViewport() : juce::Viewport("Viewport") {}

    void AddListener(IListener* inListener) { mListeners.insert(inListener); }
    void RemoveListener(IListener* inListener) { mListeners.erase(inListener); }
    void visibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) override;

private:
    std::set<IListener*> mListeners;
};

// Shows one child (the attached component) in a viewport of its own: scroll bars or dragging
// scroll it, a drag with the button held (cursor hidden) or the "h_zoom_in"/"h_zoom_out" buttons
// zoom it, and code can auto-scroll it (drag and drop). Signal "IsScrolling" (1 while the view
// moves, 0 half a second after); slot "ChildDraggedY" (y) starts the auto-scroll.
class ZoomableComponent : public DeclarativeUI::SmartComponent,
                          public DeclarativeUI::ISmartComponentListener,
                          public juce::Timer,
                          public CorvaneViewport::IListener
{
public:
    static constexpr int kScrollingEndMs = 500;
    static constexpr int kAutoScrollMs = 20;
    static constexpr int kAxisVertical = 0;
    static constexpr int kAxisHorizontal = 1;

    ZoomableComponent(const std::string& inName, const std::string& inAttachedName, const std::string& inControllerName,
                      bool inZooming, bool inStretchWidth, bool inButtonCombos, bool inScrollXOnDrag, bool inUseKeyboard);
    ~ZoomableComponent() override;

    // "zoomablecomponent".
    static ZoomableComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared);

    // Moves the attached child into the viewport; throws when a named child is missing.
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void PropagateToChildren() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void timerCallback() override;
    void VisibleAreaChanged(const juce::Rectangle<int>& inNewVisibleArea) override;

    bool AutoScroll(int inX, int inY, int inBorder, int inMaxSpeed);
    juce::Rectangle<int> GetViewArea() const { return mViewport->getViewArea(); }
    const std::string& GetAttachedComponentName() const { return mAttachedName; }
    juce::Component* GetAttachedComponent() const { return mAttached; }
    void SetScrollBarsShown(bool inVertical, bool inHorizontal, bool inVerticalWithoutBar, bool inHorizontalWithoutBar);
    void SetScrollBarThickness(int inThickness);
    int GetScrollBarThickness() const { return mViewport->getScrollBarThickness(); }
    void Zoom(float inFactor, int inAxis, juce::Point<int> inPoint);
    void ScrollBy(int inAxis, int inDelta);
    void ResetZoom();
    void StartAutoScroll(int inY);

    CorvaneViewport& GetViewport() { return *mViewport; }
    bool IsZoomDragging() const { return mZoomDragging; }
    bool IsScrolling() const { return mScrolling; }

protected:
    // The attached component, then the other smart children, all clipped to the window.
    void RenderOpenGLChildren(juce::Point<int> inOrigin) override;

private:
    // Ends a zoom drag: the cursor comes back where the drag began.
    void EndZoomDrag();

    std::unique_ptr<CorvaneViewport> mViewport;
    std::string mAttachedName;
    std::string mControllerName;
    bool mZooming;
    bool mZoomDragging = false;
    bool mStretchWidth;
    juce::Point<float> mSavedCursorPosition;
    juce::Point<int> mLastDragPosition{-1, -1};
    int mAutoScrollTarget = 0;
    Button* mZoomInButton = nullptr;
    Button* mZoomOutButton = nullptr;
    bool mButtonCombos;
    bool mScrollXOnDrag;
    bool mUseKeyboard;
    double mBaseAspect = -1.0;
    double mLastAspect = -1.0;
    double mScrollBarRatio = -1.0;
    bool mScrolling = false;
    juce::Component* mAttached = nullptr;
    juce::Component* mController = nullptr;
    std::optional<juce::MouseInputSource> mDragSource;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
