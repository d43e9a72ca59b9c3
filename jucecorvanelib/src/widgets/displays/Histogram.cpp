/*
 * Shows one bar per parameter and lets the mouse edit them, with preset shapes, locks and an
 * animation. A press or drag goes through ApplyTool, which picks a tool and passes bars and values
 * down to WriteBar; that opens an edit in mEdits, writes the parameter and stores the shown value.
 * Changes to a parameter come back through ParameterChanged. Draw paints mValues, which holds
 * intermediate heights during the animation while mTargets holds the final ones. Edits opened by
 * the mouse span a whole drag and are closed on release, hiding, disabling or destruction.
 */
#include "jucecorvanelib/src/widgets/displays/Histogram.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/displays/DisplayParamIds.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// Halves k while it stays even and d (the value before halving) is at least inStop; the odd
// part left for the octave and fifth locks.
int HalveWhileEven(int inK, int inStop)
{
    int k = inK;
    while (k % 2 == 0)
    {
        const int d = k;
        k = d / 2;
        // The early exit can leave a power of two above 1: 4 with inStop 8 gives 2. That is enough
        // for the fifths, which compare with 3, while inStop 4 takes powers of two down to 1 for
        // the octaves.
        if (d < inStop)
            break;
    }
    return k;
}

} // namespace

// Bar i edits parameter i, so the two counts must agree: the same index is used for mValues,
// mRestricted and mParamIds. The ids can be moved into the member because base classes are
// initialised before members and have already received them.
Histogram::Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     std::vector<std::uint32_t> inParamIds, int inBarsCount, bool inSigned, float inShift)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(std::move(inParamIds)),
      mBarsCount(inBarsCount),
      mSigned(inSigned),
      mShift(inShift),
      mEdits([this](std::uint32_t inParamId) { return GetParameterController(inParamId); })
{
    if (mBarsCount < 0 || static_cast<std::size_t>(mBarsCount) != mParamIds.size())
        throw CException("Histogram: The number of bars is different from the number of parameters", __FILE__, __LINE__);
    // The neutral height: half way up for signed bars, the bottom for unsigned ones. Erasing
    // writes it, and the animation starts from it.
    mCentre = mSigned ? 0.5f : 0.0f;
    const std::size_t bars = mParamIds.size();
    mValues.assign(bars, mCentre);
    mWorkValues.assign(bars, mCentre);
    mTargets.assign(bars, mCentre);
    mRestricted.assign(bars, false);
    // Fills mRestricted, so it has to come after the assign that gives it one entry per bar.
    SetRestriction(mRestriction);

    mAnimationTriggered = RegisterSignal<void()>(Names::kAnimationTriggeredSignal);
    RegisterSlot<void(int)>(Names::kSwitchToolSlot, [this](int inTool) { mTool = inTool; });
    RegisterSlot<void(int)>(Names::kSwitchRestrictionSlot, [this](int inMode) { SetRestriction(inMode); });
    RegisterSlot<void()>(Names::kResetSlot, [this] { SetShape(kShapeZero); });
    RegisterSlot<void()>(Names::kAnimateSlot, [this] { Animate(); });
    RegisterSlot<void()>(Names::kSineHarmonicsSlot, [this] { SetShape(kShapeSine); });
    RegisterSlot<void()>(Names::kSawtoothHarmonicsSlot, [this] { SetShape(kShapeSawtooth); });
    RegisterSlot<void()>(Names::kTriangleHarmonicsSlot, [this] { SetShape(kShapeTriangle); });
    RegisterSlot<void()>(Names::kSquareHarmonicsSlot, [this] { SetShape(kShapeSquare); });
    RegisterSlot<void()>(Names::kTrianglePhasesSlot, [this] { SetShape(kShapeTrianglePhases); });
}

Histogram::~Histogram()
{
    // The timer stops first so that no tick runs while the object goes away. Closing the edits
    // afterwards keeps a drag that was cut short from leaving a gesture open.
    stopTimer();
    widgetlog::Guarded(getName().toStdString(), "destruction", [&] { mEdits.EndAll(); });
}

// Without attributes there are 16 unsigned bars and no shift; bars are signed when the attribute's
// number is exactly 1. The bar count creates no parameters: if it differs from the number of ids
// found, the constructor throws. The caller takes ownership of the result.
Histogram* Histogram::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared)
{
    int bars = 16;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kBarsCount))
        bars = xml_tools::LeadingInt(attribute);
    bool isSigned = false;
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kSigned))
        isSigned = xml_tools::LeadingInt(attribute) == 1;
    float shift = 0.0f;
    // Every bar's value is shifted: NaN or infinity would be written for all of them.
    if (const auto* attribute = xml_tools::FindAttribute(inNode, Names::kShift))
        shift = widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(attribute), Names::kHistogramElement,
                                                 Names::kShift);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    return std::make_unique<Histogram>(inTitle, ioShared.mParamControllerGenerator, DisplayParamIds(params, inNode),
                                       bars, isSigned, shift)
        .release();
}

// Works on the 1-based number k. Octaves leave 1, 2, 4, 8 and 16 open, fifths 3, 6, 12 and 24: k =
// 6 halves to 3, so it is locked in the first mode and open in the second. An unknown mode locks
// nothing.
bool Histogram::IsLocked(int inMode, int inBar)
{
    const int k = inBar + 1;
    switch (inMode)
    {
    case kRestrictOddOnly:
        return k % 2 == 0;
    case kRestrictEvenOnly:
        return k % 2 == 1;
    case kRestrictOctaves:
        return inBar > 0 && HalveWhileEven(k, 4) != 1;
    case kRestrictFifths:
        return (inBar >= 3 && k % 2 == 0 ? HalveWhileEven(k, 8) : k) != 3;
    default:
        return false;
    }
}

// Caches the lock of each bar for the tools and for Draw. Bars that become locked keep their
// values.
void Histogram::SetRestriction(int inMode)
{
    mRestriction = inMode;
    for (std::size_t bar = 0; bar < mRestricted.size(); ++bar)
        mRestricted[bar] = IsLocked(inMode, static_cast<int>(bar));
    repaint();
}

bool Histogram::IsBarRestricted(int inBar) const
{
    return IsLocked(mRestriction, inBar);
}

// The triangle runs 1, 0, 1/9, 0, 1/25, the square 1, 0, 1/3, and the triangle phases give 0.5 at
// k = 3, 7 and 11. An unknown kind yields no value instead of 0, so SetShape can tell it from a
// real zero.
std::optional<float> Histogram::ShapeValue(int inKind, int inBar)
{
    const int k = inBar + 1;
    const bool odd = k % 2 == 1;
    switch (inKind)
    {
    case kShapeZero:
        return 0.0f;
    case kShapeSine:
        return k == 1 ? 1.0f : 0.0f;
    case kShapeSawtooth:
        return 1.0f / static_cast<float>(k);
    case kShapeTriangle:
        // The cast makes the product a double, so k * k cannot overflow an int.
        return odd ? static_cast<float>(1.0 / (static_cast<double>(k) * k)) : 0.0f;
    case kShapeSquare:
        return odd ? 1.0f / static_cast<float>(k) : 0.0f;
    case kShapeTrianglePhases:
        return k % 4 == 3 ? 0.5f : 0.0f;
    default:
        return std::nullopt;
    }
}

// Locks do not apply here: restricted bars are set and written like the others. The edits are
// opened and closed on the controller itself, not through mEdits, so they do not wait for a mouse
// release.
void Histogram::SetShape(int inKind)
{
    for (std::size_t bar = 0; bar < mValues.size(); ++bar)
        if (const std::optional<float> value = ShapeValue(inKind, static_cast<int>(bar)))
            mValues[bar] = *value;
    // One write per parameter, each its own edit gesture, as a host expects of a preset-like change.
    for (std::size_t bar = 0; bar < mValues.size(); ++bar)
    {
        IParameterController* controller = GetParameterController(mParamIds[bar]);
        controller->BeginEdit();
        SetValue(mParamIds[bar], true, mValues[bar]);
        controller->EndEdit();
    }
    repaint();
}

void Histogram::Animate()
{
    // A call during a run is ignored, because mValues then holds intermediate heights that would
    // be taken for the targets.
    if (isTimerRunning())
        return;
    mTargets = mValues;
    std::fill(mValues.begin(), mValues.end(), mCentre);
    mAnimationStep = 0;
    startTimer(kAnimationTickMs);
    (*mAnimationTriggered)();
    repaint();
}

// Slow at both ends and fastest in the middle: step 2 gives 0.0128, step 5 gives 0.5 and step 10
// gives 1. Past 10 the curve falls again, but at a factor of 1 the bars have reached their targets
// and the timer stops.
float Histogram::Easing(int inStep)
{
    const float t = static_cast<float>(inStep) / 10.0f;
    if (t < 0.5f)
        return 8.0f * t * t * t * t;
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

void Histogram::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] {
        // Heights follow from the step number alone, not from the previous height, so setting
        // mAnimationStep to 0 replays the movement.
        const float e = Easing(mAnimationStep);
        bool allReached = true;
        for (std::size_t bar = 0; bar < mValues.size(); ++bar)
        {
            const float target = mTargets[bar];
            float& value = mValues[bar];
            bool reached = false;
            if (!mSigned || target >= 0.5f)
            {
                // Rises from the centre and is capped at the target. Signed with target 0.8, step
                // 4 gives 0.5 + 0.2048 * 0.8, about 0.664; step 5 would give 0.9 and is held at
                // 0.8.
                value = std::min(e * target + mCentre, target);
                reached = value >= target;
            }
            else
            {
                // The mirror image below the centre: target 0.2 gives about 0.336 at step 4 and is
                // held at 0.2 from step 5.
                value = std::max(mCentre - (1.0f - target) * e, target);
                reached = target >= value;
            }
            allReached = allReached && reached;
        }
        if (allReached)
        {
            mValues = mTargets;
            stopTimer();
        }
        ++mAnimationStep;
        repaint();
    });
}

// Adds the shift and wraps at 1: with shift 0.5 a shown 0.75 is written as 0.25, and Shown adds
// 0.5 again to get back to 0.75.
float Histogram::ToParameter(float inValue) const
{
    return mShift == 0.0f ? inValue : std::fmod(mShift + inValue, 1.0f);
}

float Histogram::Shown(float inParameterValue, float inCurrent) const
{
    if (mShift == 0.0f)
        return inParameterValue;
    const float wrapped = std::fmod(inParameterValue + mShift, 1.0f);
    // Shown heights 0 and 1 wrap to the same parameter value, so a result of 0 can stand for
    // either end. The bar's current height decides: above the centre it becomes full, otherwise
    // empty.
    if (wrapped == 0.0f)
        return inCurrent > mCentre ? 1.0f : 0.0f;
    return wrapped;
}

// Leaves the edit open, so the writes of one drag share a gesture until EndAll. The bar takes the
// height the parameter value maps back to, not inValue itself, and its old height settles the
// choice between 0 and 1.
void Histogram::WriteBar(int inBar, float inValue)
{
    const std::size_t bar = static_cast<std::size_t>(inBar);
    const float parameterValue = ToParameter(inValue);
    mEdits.Begin(mParamIds[bar]);
    SetValue(mParamIds[bar], false, parameterValue);
    mValues[bar] = Shown(parameterValue, mValues[bar]);
}

void Histogram::SetBarValue(int inBar, float inValue, bool inRespectRestriction)
{
    // Ranges and lines may reach outside the bars, for instance from the -1 that mouseUp leaves in
    // the anchor; such bars are skipped.
    if (inBar < 0 || inBar >= static_cast<int>(mValues.size()))
        return;
    if (inRespectRestriction && mRestricted[static_cast<std::size_t>(inBar)])
        return;
    WriteBar(inBar, inValue);
}

void Histogram::SetBarRange(int inFirst, int inLast, float inValue)
{
    for (int bar = inFirst; bar <= inLast; ++bar)
        SetBarValue(bar, inValue, true);
}

void Histogram::DrawLine(int inFirstBar, float inFirstValue, int inLastBar, float inLastValue)
{
    // A single bar has no slope, and the division below would be by zero. The last value wins.
    if (inFirstBar == inLastBar)
    {
        SetBarRange(inFirstBar, inFirstBar, inLastValue);
        return;
    }
    if (inFirstBar > inLastBar)
        return;
    // From bar 2 at 0.2 to bar 6 at 1.0 the slope is 0.2 per bar, so bar 3 gets 0.4. A locked bar
    // is skipped but still takes up its place on the line.
    const float slope = (inLastValue - inFirstValue) / static_cast<float>(inLastBar - inFirstBar);
    for (int j = 0; j <= inLastBar - inFirstBar; ++j)
        SetBarValue(inFirstBar + j, inFirstValue + static_cast<float>(j) * slope, true);
}

// The press records a starting point and each drag event scales by the movement since the previous
// one, upwards growing. mWorkValues keeps the unclamped results so that proportions survive the
// limits: at height 200, 20 pixels up turn 0.95 into 1.045, written as 1.0, and 20 pixels down
// then give 0.9405 instead of 0.9.
void Histogram::ScaleBars(int inY)
{
    const float y = static_cast<float>(inY);
    if (!mDragged)
    {
        mLastY = y;
        if (mMouseDown)
            mWorkValues = mValues;
        return;
    }
    const float factor = (mLastY - y) / static_cast<float>(getHeight());
    mLastY = y;
    for (std::size_t bar = 0; bar < mWorkValues.size(); ++bar)
    {
        float& work = mWorkValues[bar];
        // A bar at the neutral height stays there; scaling would push a signed bar away from 0.5.
        if (work == mCentre)
            continue;
        work = work + factor * work;
        // The work value has already been scaled, so a locked bar keeps its proportion to the
        // others and just the write is left out.
        if (mRestricted[bar])
            continue;
        WriteBar(static_cast<int>(bar), work < 0.0f ? 0.0f : std::min(1.0f, work));
    }
}

// Divides by width and height, so both must be above 0, which the callers check. With 16 bars on
// 320 pixels, x = 50 gives bar 2, and x = 320 would give 16 and is brought back to 15. y counts
// from the top: 25 of 100 gives 0.75.
void Histogram::GetBarAndValueAt(int inX, int inY, int& outBar, float& outValue) const
{
    const int width = getWidth();
    const int height = getHeight();
    const int x = std::clamp(inX, 0, width);
    const int y = std::clamp(inY, 0, height);
    outBar = std::min((x * mBarsCount) / width, mBarsCount - 1);
    outValue = std::min(1.0f, static_cast<float>(height - y) / static_cast<float>(height));
}

void Histogram::ApplyTool(int inX, int inY, const juce::MouseEvent& inEvent)
{
    // A component without area has no bar under any point.
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    int tool = mTool;
    // The keys are read on each event, so pressing or releasing one during a drag changes the
    // tool. The right button wins over shift, and shift over alt.
    if (tool == kToolByModifier)
    {
        const juce::ModifierKeys& keys = inEvent.mods;
        tool = keys.isRightButtonDown() ? kToolErase
               : keys.isShiftDown()     ? kToolLine
               : keys.isAltDown()       ? kToolScale
                                        : kToolSet;
    }
    GetBarAndValueAt(inX, inY, mCurrentBar, mCurrentValue);
    int low = mAnchorBar;
    float lowValue = mAnchorValue;
    int high = mCurrentBar;
    float highValue = mCurrentValue;
    // Puts the bars between press and pointer in ascending order, since SetBarRange and DrawLine
    // run upwards. On a single bar the pointer's value replaces the anchor's.
    if (mAnchorBar == mCurrentBar)
        lowValue = highValue = mCurrentValue;
    else if (mCurrentBar < mAnchorBar)
    {
        std::swap(low, high);
        std::swap(lowValue, highValue);
    }
    switch (tool)
    {
    case kToolSet:
        SetBarRange(mCurrentBar, mCurrentBar, mCurrentValue);
        break;
    case kToolLine:
        DrawLine(low, lowValue, high, highValue);
        break;
    case kToolErase:
        SetBarRange(low, high, mCentre);
        break;
    case kToolScale:
        ScaleBars(inY);
        break;
    default:
        break;
    }
    repaint();
}

void Histogram::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // Must be set before ApplyTool, because ScaleBars copies mValues on the press only while
        // this is true.
        mMouseDown = true;
        const juce::Point<int> position = inEvent.getPosition();
        // The anchor stays at the pressed bar for the whole drag, so line and erase reach back to
        // it on each move.
        if (getWidth() > 0 && getHeight() > 0)
            GetBarAndValueAt(position.x, position.y, mAnchorBar, mAnchorValue);
        ApplyTool(position.x, position.y, inEvent);
    });
}

void Histogram::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        // Makes ScaleBars scale instead of recording a starting point.
        mDragged = true;
        if (mMouseDown)
            ApplyTool(inEvent.getPosition().x, inEvent.getPosition().y, inEvent);
    });
}

void Histogram::mouseUp(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        mDragged = false;
        mMouseDown = false;
        mAnchorBar = -1;
        mCurrentBar = -1;
        mEdits.EndAll();
    });
}

void Histogram::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        SmartComponent::visibilityChanged();
        // Open edits are closed without waiting for a mouse release, so no gesture stays open on a
        // hidden display.
        if (!isVisible())
            mEdits.EndAll();
    });
}

void Histogram::enablementChanged()
{
    widgetlog::Guarded(getName().toStdString(), "enablementChanged", [&] {
        SmartComponent::enablementChanged();
        if (!isEnabled())
            mEdits.EndAll();
    });
}

void Histogram::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        const auto found = std::find(mParamIds.begin(), mParamIds.end(), inParamId);
        if (found == mParamIds.end())
            return;
        const std::size_t bar = static_cast<std::size_t>(found - mParamIds.begin());
        const float shown = Shown(GetParameterController(inParamId)->GetValue(), mValues[bar]);
        // During the animation the next tick overwrites mValues, so the new value goes into the
        // target, and step 0 starts the movement again towards it.
        if (isTimerRunning())
        {
            mTargets[bar] = shown;
            mAnimationStep = 0;
        }
        else
        {
            mValues[bar] = shown;
        }
        repaint();
    });
}

void Histogram::Draw(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    // Invisible fills still visit every pixel.
    if (!GetBackgroundColour().isTransparent())
    {
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(getLocalBounds());
    }
    const juce::Colour foreground = GetForegroundColour();
    const juce::Colour haze = foreground.withAlpha(0.1f);
    // 320 pixels and 16 bars give a pitch of 20 and bars 18 wide, starting at 1, 21 and 41. Each
    // start is rounded from its own product, so rounding errors do not add up across the bars.
    const float pitch = static_cast<float>(width) / static_cast<float>(mBarsCount);
    const int barWidth = static_cast<int>(pitch - 2.0f);
    for (int bar = 0; bar < mBarsCount; ++bar)
    {
        const std::size_t index = static_cast<std::size_t>(bar);
        const int x = static_cast<int>(std::round(static_cast<float>(bar) * pitch)) + 1;
        const float value = mValues[index];
        int top = 0;
        int barHeight = 0;
        if (mSigned && value >= 0.5f)
        {
            // At height 100 a value of 0.75 gives u = 25 and fills rows 26 to 50, ending on the
            // row of the centre line. Below the centre 0.25 fills rows 50 to 74.
            const int u = static_cast<int>(static_cast<float>(height) * (1.0f - value));
            top = u + 1;
            barHeight = height / 2 - u;
        }
        else if (mSigned)
        {
            top = height / 2;
            barHeight = static_cast<int>(static_cast<float>(height) * (0.5f - value));
        }
        else
        {
            // A value above 1 would put the top above the component; the maximum keeps it at row
            // 0.
            const int u = std::max(static_cast<int>(static_cast<float>(height) * (1.0f - value)), 0);
            top = u;
            barHeight = height - u;
        }
        const juce::Colour barColour = mRestricted[index] ? foreground.withAlpha(0.5f) : foreground;
        inGraphics.setColour(haze);
        if (barHeight > 0 && barColour.isOpaque())
        {
            // An opaque bar hides the haze under it: only the rest of the column gets it.
            inGraphics.fillRect(x, 0, barWidth, top);
            inGraphics.fillRect(x, top + barHeight, barWidth, height - top - barHeight);
        }
        else
        {
            // A translucent bar, such as a dimmed locked one, lets the haze show through, so the
            // whole column needs it; so does a column whose bar has no height.
            inGraphics.fillRect(x, 0, barWidth, height);
        }
        if (barHeight != 0)
        {
            inGraphics.setColour(barColour);
            inGraphics.fillRect(x, top, barWidth, barHeight);
        }
    }
    inGraphics.setColour(foreground);
    // Signed bars get their line at half height, unsigned ones on the last pixel row.
    const int lineY = mCentre == 0.5f ? static_cast<int>(static_cast<float>(height) * 0.5f) : height - 1;
    inGraphics.fillRect(0, lineY, width, 1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
