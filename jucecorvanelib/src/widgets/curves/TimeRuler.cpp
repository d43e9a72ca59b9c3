/*
 * Builds a zoomable ruler from XML and zooms by making the component itself wider than its
 * laid-out width and shifting it left. Zoom requests from the mouse and the slots go through
 * ApplyZoom, which limits the zoom and places the ruler so that an anchor time stays at an anchor
 * pixel. InitAfterBuild has to come first, as it records the laid-out width that the zoom
 * multiplies. Mouse gestures report the visible range through NotifyZoomChanged, while the slots
 * change it silently. Draw derives tick and label spacing from the pixels per time unit and paints
 * only around the clip area.
 */
#include "jucecorvanelib/src/widgets/curves/TimeRuler.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// In ascending order, with each step a whole multiple of the one before. ChooseSteps relies on
// both: it takes the first that fits, and labels spaced by the next entry fall on ticks.
constexpr float kSteps[] = {0.125f, 0.25f, 0.5f, 1.0f, 5.0f, 10.0f, 20.0f, 100.0f, 500.0f, 1000.0f};

// The zoom that shows one interval across the whole ruler, within 1..kZoomLimit.
int ZoomFactorShowing(float inMaxTime, float inInterval)
{
    // The interval must be above 0, which both callers check. The limit is tested before the cast,
    // since a float too large for an int must not be converted. A time of 10 with an interval of
    // 0.5 gives 20; an interval longer than the time gives 1.
    const float factor = inMaxTime / inInterval;
    if (factor >= static_cast<float>(TimeRuler::kZoomLimit))
        return TimeRuler::kZoomLimit;
    return factor >= 1.0f ? static_cast<int>(factor) : 1;
}

std::string ElementName(const rapidxml::xml_node<char>* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

} // namespace

TimeRuler::TimeRuler(const std::string& inName, float inMaxTime, int inRulerHeight, float inDefaultZoom)
    : SmartComponent(inName), mMaxTime(inMaxTime), mRulerHeight(inRulerHeight),
      mDefaultZoom(std::max(inDefaultZoom, 1.0f))
{
    RegisterSignal(Names::kZoomChangedSignal, &mZoomChanged);
    RegisterSignal(Names::kAutoZoomResetSignal, &mAutoZoomResetSignal);
    // The slot receives the visible fraction, the inverse of the zoom: 0.25 means zoom 4.
    // ResetZoom also keeps it as the new default.
    RegisterSlot<void(double)>(Names::kAutoZoomSlot,
                               [this](double inFraction) { ResetZoom(1.0f / static_cast<float>(inFraction)); });
    RegisterSlot<void(double, double)>(Names::kNewZoomSlot, [this](double inVisible, double inStart) {
        SetVisibleRange(static_cast<float>(inVisible), static_cast<float>(inStart));
    });
    RegisterSlot<void(double)>(Names::kSetMaxValueSlot,
                               [this](double inValue) { SetMaxValue(static_cast<float>(inValue)); });
    RegisterSlot<void(int)>(Names::kSetMaxValueIntSlot,
                            [this](int inValue) { SetMaxValue(static_cast<float>(inValue)); });
    setMouseCursor(juce::MouseCursor::DraggingHandCursor);
}

TimeRuler::~TimeRuler() = default;

TimeRuler* TimeRuler::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                             DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    const auto* maxTimeAttribute = Utils::GetAttribute(Names::kMaxTime, inNode, style);
    if (!maxTimeAttribute)
        throw CException("Time Ruler - undefined max time value", __FILE__, __LINE__);
    if (!Utils::GetAttribute(Names::kRulerHeight, inNode, style))
        throw CException("Time Ruler - undefined ruler height", __FILE__, __LINE__);
    const std::string maxTimeText = xml_tools::GetAttributeText(maxTimeAttribute);
    float maxTime = 0.0f;
    try
    {
        maxTime = numbertext::StringToFloat(maxTimeText);
    }
    catch (const std::exception&)
    {
        throw CException("TimeRuler '" + inName + "': " + Names::kMaxTime + " is not a number: " + maxTimeText,
                         __FILE__, __LINE__);
    }
    xml_tools::AttributeReadRecorder::Number(ElementName(inNode), Names::kMaxTime, std::numeric_limits<float>::lowest(),
                                             std::numeric_limits<float>::max());
    // Written as a negated comparison so that NaN is refused too. A time of 0 is accepted; Draw
    // then paints only the strip.
    if (!(maxTime >= 0.0f) || !std::isfinite(maxTime))
        throw CException("TimeRuler '" + inName + "': " + Names::kMaxTime + " must be a time of 0 or more: " +
                             maxTimeText,
                         __FILE__, __LINE__);
    const int rulerHeight = static_cast<int>(Utils::GetNumberAttribute(Names::kRulerHeight, inNode, style,
                                                                       ioShared.mConstants, 0.0, Utils::kMaxInt));
    const float defaultZoom = static_cast<float>(
        Utils::GetNumberAttribute(Names::kDefaultZoom, inNode, style, ioShared.mConstants, 1.0, kZoomLimit));
    bool zoomReset = false;
    bool autoZoomReset = false;
    if (const auto* reset = Utils::GetAttribute(Names::kZoomReset, inNode, style))
    {
        zoomReset = xml_tools::StringToBool(xml_tools::GetAttributeText(reset), inName, Names::kZoomReset);
        if (const auto* autoReset = Utils::GetAttribute(Names::kAutoZoomReset, inNode, style))
            autoZoomReset =
                xml_tools::StringToBool(xml_tools::GetAttributeText(autoReset), inName, Names::kAutoZoomReset);
    }
    const bool hasMaxZoom = Utils::GetAttribute(Names::kMaxZoomFactor, inNode, style) != nullptr;
    const bool hasMinInterval = Utils::GetAttribute(Names::kMinTimeInterval, inNode, style) != nullptr;
    // Both settings determine mMaxZoomFactor, so one would silently override the other.
    if (hasMaxZoom && hasMinInterval)
        throw CException("TimeRuler '" + inName + "': " + Names::kMaxZoomFactor + " and " + Names::kMinTimeInterval +
                             " are mutually exclusive.",
                         __FILE__, __LINE__);
    auto ruler = std::make_unique<TimeRuler>(inName, maxTime, rulerHeight, defaultZoom);
    ruler->SetZoomReset(zoomReset);
    ruler->SetAutoZoomReset(autoZoomReset);
    if (hasMaxZoom)
    {
        const double factor = Utils::GetNumberAttribute(Names::kMaxZoomFactor, inNode, style, ioShared.mConstants,
                                                        kDefaultMaxZoomFactor, kZoomLimit);
        if (factor < 1.0)
            throw CException("TimeRuler '" + inName + "': " + Names::kMaxZoomFactor + " must be at least 1, not " +
                                 numbertext::FixedText(factor),
                             __FILE__, __LINE__);
        // The fraction is cut off: 4.9 allows a zoom of 4.
        ruler->SetMaxZoomFactor(static_cast<int>(factor));
    }
    if (hasMinInterval)
        ruler->SetMinTimeInterval(static_cast<float>(Utils::GetNumberAttribute(
            Names::kMinTimeInterval, inNode, style, ioShared.mConstants, -1.0, Utils::kMaxFloat)));
    return ruler.release();
}

int TimeRuler::StripHeight() const
{
    // The strip keeps its share of the height, not its pixels: 20 of 100 at build time becomes 40
    // when the ruler is 200 high.
    return DeclarativeUI::UIBuilderUtils::ToPixels(static_cast<float>(getHeight()) * mStripRatio);
}

int TimeRuler::ClampedX(int inX) const
{
    // Keeps the zoomed ruler covering its laid-out width without a gap at either end. Laid out at
    // 400 and zoomed to 1000, x may run from -600 to 0.
    return std::max(mUnzoomedWidth - getWidth(), std::min(inX, 0));
}

void TimeRuler::ApplyZoom(float inZoom)
{
    // However wide the ruler is laid out, its zoomed width stays an int.
    const float widest = static_cast<float>(std::numeric_limits<int>::max() / 2) /
                         static_cast<float>(std::max(mUnzoomedWidth, 1));
    // Zoom stays at 1 or more, so the ruler does not become narrower than its layout.
    mZoom = std::min({static_cast<float>(mMaxZoomFactor), widest, std::max(inZoom, 1.0f)});
    const int width = static_cast<int>(static_cast<float>(mUnzoomedWidth) * mZoom);
    // Solves for the x that puts the anchor time back at mAnchorX. With a layout of 400, fraction
    // 0.5 and anchor 200, zoom 2 gives width 800 and x = -(400 - 200) = -200. The limits are those
    // of ClampedX, written out because the component still has its old width here.
    const int x = std::max(mUnzoomedWidth - width,
                           std::min(-static_cast<int>(static_cast<float>(width) * mAnchorFraction -
                                                      static_cast<float>(mAnchorX)),
                                    0));
    // Tells OnResized that this width comes from the zoom. Otherwise it would take the zoomed
    // width as a new layout and multiply it again.
    mInternalResize = true;
    SetWidth(width);
    setTopLeftPosition(x, getY());
    mInternalResize = false;
}

void TimeRuler::MoveToStart()
{
    // The anchor is reset with the position, so a later zoom grows from the left edge.
    setTopLeftPosition(0, getY());
    mAnchorFraction = 0.0f;
    mAnchorX = 0;
}

void TimeRuler::ResetZoom(float inZoom)
{
    // A positive zoom also becomes the default that a double click returns to; 0 or less goes back
    // to the present default.
    if (inZoom > 0.0f)
        mDefaultZoom = inZoom;
    ApplyZoom(mDefaultZoom);
    MoveToStart();
}

void TimeRuler::SetVisibleRange(float inVisibleFraction, float inStartFraction)
{
    // The width must be final before the start is converted to pixels. With a layout of 400, a
    // visible 0.25 and a start of 0.5 give width 1600 and x = -800.
    ApplyZoom(1.0f / inVisibleFraction);
    MoveToStart();
    const int d = static_cast<int>(-(static_cast<float>(getWidth()) * inStartFraction));
    setTopLeftPosition(ClampedX(d), getY());
    // The anchor is the ruler's start after MoveToStart, so moving it by d lets the next zoom keep
    // the start there.
    mAnchorX += d;
    repaint();
}

void TimeRuler::SetMaxValue(float inValue)
{
    mMaxTime = inValue;
    // With a minimum interval set, the zoom limit depends on the length: for 0.5, shortening 10 to
    // 4 lowers it from 20 to 8, and a zoom of 15 is pulled back to 8. A zoom already within the
    // limit is left alone.
    if (mMinTimeInterval > 0.0f)
    {
        mMaxZoomFactor = ZoomFactorShowing(inValue, mMinTimeInterval);
        if (mZoom > static_cast<float>(mMaxZoomFactor))
            ApplyZoom(static_cast<float>(mMaxZoomFactor));
    }
    repaint();
}

void TimeRuler::ZoomBy(float inFactor)
{
    ApplyZoom(mZoom * inFactor);
}

void TimeRuler::ScrollBy(int inDx)
{
    setTopLeftPosition(ClampedX(getX() + inDx), getY());
    // The anchor takes the full distance, so during a drag it stays at the pointer's x.
    mAnchorX += inDx;
}

void TimeRuler::SetMaxZoomFactor(int inFactor)
{
    mMaxZoomFactor = inFactor;
    // Turns the interval off; otherwise the next SetMaxValue would replace this factor. The new
    // limit acts from the next ApplyZoom on.
    mMinTimeInterval = -1.0f;
}

void TimeRuler::SetMinTimeInterval(float inInterval)
{
    mMinTimeInterval = inInterval;
    // An interval of 0 or less leaves the zoom limit as it is.
    if (inInterval > 0.0f)
        mMaxZoomFactor = ZoomFactorShowing(mMaxTime, inInterval);
}

void TimeRuler::NotifyZoomChanged()
{
    const int width = getWidth();
    // Sends the pair that SetVisibleRange takes, so one ruler can drive another: width 1600 at x =
    // -800 with zoom 4 gives 0.25 and 0.5. That slot does not notify in turn, so linked rulers do
    // not echo each other.
    mZoomChanged(1.0 / static_cast<double>(mZoom),
                 width > 0 ? -static_cast<double>(getX()) / static_cast<double>(width) : 0.0);
}

void TimeRuler::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mStripRatio = getHeight() > 0 ? static_cast<float>(mRulerHeight) / static_cast<float>(getHeight()) : 1.0f;
    // Taken before the first zoom, while the width is still the laid-out one.
    mUnzoomedWidth = mLastWidth = getWidth();
    mLastHeight = getHeight();
    ApplyZoom(mDefaultZoom);
    MoveToStart();
}

void TimeRuler::OnResized()
{
    SmartComponent::OnResized();
    // Either the zoom itself changed the width or the size is the same as before: the layout is
    // unchanged and there is nothing to adapt.
    if (getHeight() == mLastHeight && (mInternalResize || getWidth() == mLastWidth))
    {
        mLastWidth = getWidth();
        return;
    }
    // Scales the anchor while mUnzoomedWidth still holds the old width: 200 of 400 becomes 300 of
    // 600. Only then is the new width stored and the zoom applied to it.
    mAnchorX = mUnzoomedWidth > 0 ? mAnchorX * getWidth() / mUnzoomedWidth : 0;
    mLastHeight = getHeight();
    mLastWidth = mUnzoomedWidth = getWidth();
    ApplyZoom(mZoom);
}

void TimeRuler::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        const juce::Point<int> at = inEvent.getPosition();
        if (at.y >= StripHeight())
            return;
        mDragging = true;
        // The anchor is the pressed time as a fraction of the ruler, and its pixel in the parent.
        // Pressing x = 400 on a ruler 800 wide at -200 gives 0.5 and 200, and zooming holds that
        // time there.
        mAnchorFraction = getWidth() > 0 ? static_cast<float>(at.x) / static_cast<float>(getWidth()) : 0.0f;
        mAnchorX = at.x + getX();
        // Screen coordinates for x, because scrolling moves the ruler under the pointer and would
        // distort local ones. Local y will do, as zoom and scroll keep the ruler's y.
        mLastScreenX = inEvent.getScreenX();
        mLastY = at.y;
    });
}

void TimeRuler::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        if (!mDragging)
            return;
        const int screenX = inEvent.getScreenX();
        const int dx = screenX - mLastScreenX;
        int dy = inEvent.getPosition().y - mLastY;
        mLastScreenX = screenX;
        if (std::abs(dx) > std::abs(dy))
            ScrollBy(dx);
        else
        {
            if (!mZoomGestureStarted)
            {
                // Zooming starts only after half a strip height of vertical travel. Returning
                // before mLastY is updated lets small movements add up to it.
                if (std::abs(dy) < StripHeight() / 2)
                {
                    NotifyZoomChanged();
                    return;
                }
                // The travel spent on reaching the threshold does not count, so the zoom starts
                // without a jump.
                dy = 0;
            }
            // Each 100 pixels stand for a factor of 1 more or less: 10 down multiplies the zoom by
            // 1.1, 10 up by 0.9.
            ZoomBy(1.0f + static_cast<float>(dy) / 100.0f);
        }
        mLastY = inEvent.getPosition().y;
        // Set after a scroll too, so a drag that has begun sideways can turn into a zoom without
        // the threshold.
        mZoomGestureStarted = true;
        NotifyZoomChanged();
    });
}

void TimeRuler::mouseUp(const juce::MouseEvent&)
{
    mDragging = false;
    mZoomGestureStarted = false;
}

void TimeRuler::mouseDoubleClick(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseDoubleClick", [&] {
        if (!mZoomReset)
            return;
        // In automatic mode the ruler leaves its zoom alone and hands the choice to whoever
        // listens to the signal.
        if (mAutoZoomReset)
            mAutoZoomResetSignal();
        else
        {
            ApplyZoom(mDefaultZoom);
            MoveToStart();
        }
        NotifyZoomChanged();
    });
}

std::pair<float, float> TimeRuler::ChooseSteps(float inPixelsPerUnit, float inLabelWidth)
{
    constexpr int count = static_cast<int>(sizeof(kSteps) / sizeof(kSteps[0]));
    // At 100 pixels per unit and labels of 40, 0.125 gives 25 and fails, 0.25 gives 50 and wins,
    // so labels go every 0.5. The last entry has no successor and serves as both steps.
    for (int i = 0; i < count; ++i)
        if (2.0f * inPixelsPerUnit * kSteps[i] > inLabelWidth)
            return {kSteps[i], kSteps[std::min(i + 1, count - 1)]};
    // A long time on a narrow ruler: steps of tens of the largest, as many as the labels leave
    // room for (steps of 1 drew a million ticks for a million seconds).
    float step = kSteps[count - 1];
    // The second condition ends the loop before the step overflows, which a ruler of width 0 would
    // otherwise never satisfy.
    while (2.0f * inPixelsPerUnit * step <= inLabelWidth && step < std::numeric_limits<float>::max() / 10.0f)
        step *= 10.0f;
    return {step, step};
}

std::string TimeRuler::LabelText(double inTime)
{
    if (std::fmod(inTime, 1.0) == 0.0)
        return numbertext::FixedText(inTime, 0);
    // Quarters need two decimals, the eighths between them three, as in 0.125.
    return numbertext::FixedText(inTime, std::fmod(inTime, 0.25) == 0.0 ? 2 : 3);
}

float TimeRuler::LabelWidth() const
{
    // One width serves all labels, measured at the far end of the scale where the numbers are
    // longest.
    return static_cast<float>(GetFont().getStringWidthFloat(numbertext::FixedText(mMaxTime + 0.25f)));
}

void TimeRuler::Draw(juce::Graphics& inGraphics)
{
    const int strip = StripHeight();
    inGraphics.setColour(GetBackgroundColour());
    inGraphics.fillRect(0, 0, getWidth(), strip);
    if (mMaxTime == 0.0f)
        return;
    inGraphics.setColour(GetForegroundColour());
    const juce::Font font = GetFont();
    inGraphics.setFont(font);
    const float perUnit = static_cast<float>(getWidth()) / mMaxTime;
    const float labelWidth = LabelWidth();
    const int labelHeight = static_cast<int>(font.getHeight() * 1.5f);
    const auto [tickStep, labelStep] = ChooseSteps(perUnit, labelWidth);
    const int quarter = strip / 4;
    const int labelBoxHeight = std::min(labelHeight, strip - quarter);
    const int shortTick = static_cast<int>(static_cast<float>(quarter) * 0.6f);
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    // Begins one label width left of the clip area, because a label is centred on its tick and can
    // reach in from outside. The end goes as far to the right. With 10 pixels per unit, a clip of
    // 300 to 500, labels of 30 and a label step of 10, the range 27 to 53 is widened to 20 to 60.
    float start = (static_cast<float>(clip.getX()) - labelWidth) / perUnit;
    start = std::max(start - std::fmod(start, labelStep), 0.0f);
    float end = (static_cast<float>(clip.getX()) - labelWidth +
                 std::max(2.0f * labelWidth + static_cast<float>(clip.getWidth()), 0.0f)) /
                perUnit;
    end = std::min(end + labelStep - std::fmod(end, labelStep), mMaxTime);
    // Also true when a NaN got into the range.
    if (!(end >= start))
        return;
    // If labels fit at the tick spacing, the coarser label step is not needed.
    const bool everyTickLabelled = labelWidth <= perUnit * tickStep;
    // The small allowance keeps a tick whose quotient lands just above a whole number from being
    // skipped.
    const int labelHalf = static_cast<int>(labelWidth) / 2;
    // Ticks are counted in integers: a float time stops growing once it is large enough.
    const double first = std::ceil(static_cast<double>(start) / tickStep - 1e-9);
    for (int n = 0; n < kMaxTicksPerPaint; ++n)
    {
        const double t = (first + n) * static_cast<double>(tickStep);
        if (t > static_cast<double>(end))
            break;
        const int x = static_cast<int>(perUnit * static_cast<float>(t));
        // The exact comparison works because the steps are exact in binary and t is a whole
        // multiple of the tick step.
        const bool labelled = everyTickLabelled || std::fmod(t, static_cast<double>(labelStep)) == 0.0;
        inGraphics.drawVerticalLine(x, 0.0f, static_cast<float>(labelled ? quarter : shortTick));
        if (labelled)
            inGraphics.drawFittedText(LabelText(t), x - labelHalf, quarter, static_cast<int>(labelWidth),
                                      labelBoxHeight, juce::Justification::centred, 1);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
