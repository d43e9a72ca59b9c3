#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <boost/signals2/signal.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The zoomable time axis over the envelope editors. It zooms by growing wider than its parent's
// window and scrolls by moving its own left edge to 0 or below; every change is broadcast as
// (visible fraction, start fraction) so connected rulers and editors move together.
class TimeRuler : public DeclarativeUI::SmartComponent
{
public:
    static constexpr int kDefaultMaxZoomFactor = 256;
    // The most any zoom may be, read or computed: far beyond any use, and the zoomed width of
    // the widest ruler stays an int.
    static constexpr int kZoomLimit = 65536;
    // Ticks drawn per paint at most, whatever the range asked for.
    static constexpr int kMaxTicksPerPaint = 4096;

    TimeRuler(const std::string& inName, float inMaxTime, int inRulerHeight, float inDefaultZoom);
    ~TimeRuler() override;

    static TimeRuler* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                             DeclarativeUI::SShared& ioShared);

    void ResetZoom(float inZoom);
    void SetVisibleRange(float inVisibleFraction, float inStartFraction);
    void SetMaxValue(float inValue);
    void ZoomBy(float inFactor);
    void ScrollBy(int inDx);
    void SetMaxZoomFactor(int inFactor);
    void SetMinTimeInterval(float inInterval);
    void NotifyZoomChanged();
    void SetZoomReset(bool inOn) { mZoomReset = inOn; }
    void SetAutoZoomReset(bool inOn) { mAutoZoomReset = inOn; }

    float GetZoom() const { return mZoom; }
    float GetDefaultZoom() const { return mDefaultZoom; }
    int GetMaxZoomFactor() const { return mMaxZoomFactor; }
    float GetMaxTime() const { return mMaxTime; }
    int GetUnzoomedWidth() const { return mUnzoomedWidth; }
    int GetAnchorX() const { return mAnchorX; }
    int StripHeight() const;

    // The tick and label steps for pixels per unit and a label width; both 1 when none fits.
    static std::pair<float, float> ChooseSteps(float inPixelsPerUnit, float inLabelWidth);
    // "%.f" for whole numbers, "%.2f" for quarters, "%.3f" otherwise.
    static std::string LabelText(double inTime);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;

protected:
    void ApplyZoom(float inZoom);
    void MoveToStart();
    // The x a left edge may take: the ruler always covers the whole window.
    int ClampedX(int inX) const;
    // The width of the widest label, in the drawable's font.
    virtual float LabelWidth() const;

    float mMaxTime;
    int mRulerHeight;
    float mStripRatio = 1.0f;
    int mUnzoomedWidth = 0;
    float mZoom = 1.0f;
    float mDefaultZoom;
    int mMaxZoomFactor = kDefaultMaxZoomFactor;
    float mMinTimeInterval = -1.0f;
    float mAnchorFraction = 0.0f;
    int mAnchorX = 0;
    int mLastScreenX = 0;
    int mLastY = 0;
    bool mDragging = false;
    bool mZoomGestureStarted = false;
    int mLastWidth = 0;
    int mLastHeight = 0;
    bool mZoomReset = false;
    bool mAutoZoomReset = false;
    bool mInternalResize = false;
    boost::signals2::signal<void(double, double)> mZoomChanged;
    boost::signals2::signal<void()> mAutoZoomResetSignal;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
