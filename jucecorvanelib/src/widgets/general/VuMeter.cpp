/*
 * Draws a level meter for one parameter, either as a bar cut from a single image or as one frame
 * of an image series, with an optional peak marker. Create reads the settings and loads the images
 * through SetImages. Parameter changes and timer ticks both end in UpdateLevel, which moves the
 * level, peak and counters and requests a repaint when something visible changes. Draw only reads
 * that state, with GetPeakMarkerArea placing the marker.
 */
#include "jucecorvanelib/src/widgets/general/VuMeter.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr const char* kUnit = "VuMeter.cpp";
// SetImages loads under these keys, and Draw and OnResized fetch by them.
constexpr const char* kFgKey = "fg-image";
constexpr const char* kPeakKey = "peak-image";

bool ReadBool(const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle, const char* inName,
              bool inDefault)
{
    const auto* attribute = ub::GetAttribute(inName, inNode, inStyle);
    return attribute ? xml_tools::StringToBool(attribute->value(), inNode->name(), inName) : inDefault;
}

int ReadInt(const char* inName, const rapidxml::xml_node<char>* inNode, const rapidxml::xml_node<char>* inStyle,
            const DeclarativeUI::SShared& inShared, double inDefault)
{
    return static_cast<int>(widgetattributes::GetNumber(inName, inNode, inStyle, inShared, inDefault, ub::kMaxInt));
}

} // namespace

// Times become whole ticks by integer division, so a time shorter than one tick becomes 0, which
// UpdateLevel treats as an immediate fall.
VuMeter::VuMeter(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 std::uint32_t inParamId, bool inVertical, bool inGoBackToZero, int inTimeToZeroMs, bool inShowPeak,
                 int inTimeShowPeakMs)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamId, this), mVertical(inVertical),
      mGoBackToZero(inGoBackToZero), mFallTicks(inTimeToZeroMs / kTickMs), mShowPeak(inShowPeak),
      mHoldTicks(inTimeShowPeakMs / kTickMs)
{
    // Without a fall or a peak nothing moves between parameter changes, so no timer is needed.
    if (mGoBackToZero || mShowPeak)
        startTimer(kTickMs);
}

VuMeter::~VuMeter()
{
    stopTimer();
}

VuMeter* VuMeter::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const bool vertical = !ReadBool(inNode, style, "horizontal", false);
    // The attribute itself is kept to tell an explicit "true" from the default: show-peak quietly
    // replaces the default but conflicts with the explicit setting.
    const auto* goBackAttribute = ub::GetAttribute("go-back-to-zero", inNode, style);
    bool goBackToZero = ReadBool(inNode, style, "go-back-to-zero", true);
    const int timeToZero = ReadInt("time-to-zero", inNode, style, inShared, 400.0);
    const bool hasShowPeak = ub::GetAttribute("show-peak", inNode, style) != nullptr;
    bool showPeak = false;
    int timeShowPeak = 400;
    if (hasShowPeak)
    {
        if (goBackAttribute && goBackToZero)
            throw CException(std::string("vumeter: ") + "go-back-to-zero" + " and " + "show-peak" + " are exclusive.", kUnit,
                             __LINE__);
        // The mere presence of show-peak ends the return to zero, even when its value is false.
        goBackToZero = false;
        showPeak = ReadBool(inNode, style, "show-peak", false);
        timeShowPeak = ReadInt("time-show-peak", inNode, style, inShared, 400.0);
    }
    std::string fgPath;
    if (const auto* fg = ub::GetAttribute("fg-image", inNode, style))
        fgPath = xml_tools::ReplaceConstants(fg->value(), inShared.mStringConstants);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // Without the attribute, a foreground path counts as one image and no path as none.
    const int imageCount = ReadInt("image-nb", inNode, style, inShared, fgPath.empty() ? 0.0 : 1.0);
    std::string peakPath;
    if (const auto* peak = ub::GetAttribute("peak-image", inNode, style))
        peakPath = xml_tools::ReplaceConstants(peak->value(), inShared.mStringConstants);
    const int overlap = ReadInt("peak-image-overlap", inNode, style, inShared, 0.0);
    auto meter = std::make_unique<VuMeter>(inTitle, inShared.mParamControllerGenerator, params.mParamId, vertical,
                                           goBackToZero, timeToZero, showPeak, timeShowPeak);
    // SetImages can throw, so the meter stays in the unique_ptr until it has succeeded; the caller
    // then owns it.
    meter->SetImages(fgPath, imageCount, peakPath, overlap);
    return meter.release();
}

// A count of 0 or 1 means one image that is cut to the level, 2 or more a series with one image
// per level. A missing foreground or peak image throws, while a meter with no paths at all is
// drawn in plain colour.
void VuMeter::SetImages(const std::string& inFgPath, int inImageCount, const std::string& inPeakPath, int inOverlap)
{
    const std::string name = getName().toStdString();
    mFrameCount = inImageCount;
    if (!inFgPath.empty())
    {
        if (inImageCount <= 1 && !LoadImage(kFgKey, inFgPath, true))
            throw CException("Can't find image " + inFgPath + " for vumeter " + name + " (attribute fg-image)", kUnit, __LINE__);
        if (inImageCount >= 2 && !LoadImageStrip(kFgKey, inFgPath))
            throw CException("Can't find image strip " + inFgPath + " for vumeter " + name, kUnit, __LINE__);
    }
    std::string peakPath = inPeakPath;
    if (peakPath.empty() && inImageCount < 2)
        peakPath = inFgPath;
    else if (peakPath.empty())
    {
        // The last (full) frame of the series: stem + count + extension.
        const auto dot = inFgPath.rfind('.');
        const auto slash = inFgPath.rfind('/');
        // A dot counts only after the last slash: "leds.png" with 12 images gives "leds12.png",
        // while "v1.0/leds" gives "v1.0/leds12".
        const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
        const std::string stem = hasExtension ? inFgPath.substr(0, dot) : inFgPath;
        const std::string extension = hasExtension ? inFgPath.substr(dot) : std::string();
        peakPath = stem + std::to_string(inImageCount) + extension;
    }
    if (peakPath.empty())
        return;
    if (LoadImage(kPeakKey, peakPath, false))
    {
        // One peak image serves all positions; an empty segment list tells the drawing code so.
        mPeakSegments.clear();
        return;
    }
    if (inImageCount < 2 || !LoadImageStrip(kPeakKey, peakPath))
        throw CException("Can't find image " + peakPath + " for vumeter " + name + " (attribute peak-image)", kUnit, __LINE__);
    // One segment fewer than frames, because the lowest frame has no segment of its own.
    mPeakSegments.assign(static_cast<std::size_t>(inImageCount - 1), {});
    float total = 0.0f;
    // Runs from the highest segment down, so starts are measured from the top. Three segments of
    // 10 with overlap 2 start at 0, 8 and 16 and total 26; no overlap is taken off after the last.
    for (int k = inImageCount - 2; k >= 0; --k)
    {
        SPeakSegment& segment = mPeakSegments[static_cast<std::size_t>(k)];
        segment.mImage = GetImage(kPeakKey, k + 1);
        segment.mLength = segment.mImage.isValid()
                              ? static_cast<float>(mVertical ? segment.mImage.getHeight() : segment.mImage.getWidth())
                              : 0.0f;
        segment.mStart = total;
        total += segment.mLength;
        if (k != 0)
            total -= static_cast<float>(inOverlap);
    }
    // Turns pixels into fractions of the whole, which then fit any widget size. The test avoids
    // dividing by zero when no image had a length.
    if (total > 0.0f)
        for (SPeakSegment& segment : mPeakSegments)
        {
            segment.mStart /= total;
            segment.mLength /= total;
        }
}

float VuMeter::ValueToPosition(float inValue)
{
    if (inValue > 0.1f)
        return 0.5f * std::log10(inValue) + 1.0f;
    if (inValue > 0.031622775f)
        return 0.4f * std::log10(inValue) + 0.9f;
    if (inValue > 0.01f)
        return 0.3f * std::log10(inValue) + 0.75f;
    if (inValue > 0.0031622776f)
        return 0.15f * std::log10(inValue) + 0.45f;
    if (inValue > 0.001f)
        return 0.05f * std::log10(inValue) + 0.2f;
    if (inValue > 0.00031622776f)
        return 0.1f * std::log10(inValue) + 0.35f;
    return 0.0f; // NaN included
}

// Zero-based frame: with 10 frames, 0.55 gives 5 and 1.0 is held at 9. A count of 0 gives 0.
int VuMeter::FrameOf(float inPosition) const
{
    const float scaled = static_cast<float>(mFrameCount) * inPosition;
    // Clamped as a float first: positions above 1 (or huge ones) must not overflow the conversion.
    const float clamped = std::min(std::max(scaled, 0.0f), static_cast<float>(std::max(0, mFrameCount - 1)));
    return static_cast<int>(clamped);
}

float VuMeter::CurrentPosition()
{
    return ValueToPosition(GetParameterController(GetParamIdFromIdx(0))->GetValue());
}

void VuMeter::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [this] {
        // The target is stored before UpdateLevel, which compares the old level with it.
        if (mShowPeak)
            mTarget = CurrentPosition();
        UpdateLevel();
    });
}

void VuMeter::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [this] { UpdateLevel(); });
}

// Runs for ticks and parameter changes alike, and each call takes one from mCounter. The order
// matters: the peak is compared with the new level first, then the counter moves, then level and
// peak fall.
void VuMeter::UpdateLevel()
{
    const float startLevel = mLevel;
    // Rises at once but falls by a fifth of the distance: from 1.0 toward 0 gives 0.8. That value
    // picks the frame and the peak step below, before the level is set to the position further
    // down.
    if (mShowPeak)
        mLevel = mLevel > mTarget ? mLevel + 0.2f * (mTarget - mLevel) : mTarget;
    if (mFrameCount >= 2)
    {
        const int frame = FrameOf(mLevel) + 1;
        if (frame != mBarFrame)
        {
            mBarFrame = frame;
            repaint();
        }
    }
    else if (mLevel != startLevel)
        repaint();
    if (mShowPeak)
    {
        if (mLevel > mPeak)
        {
            mPeak = std::min(std::max(mLevel, 0.0f), 1.0f);
            mPeakSegment = (mFrameCount > 0 ? FrameOf(mPeak) : 0) - 1;
            // The counter covers hold and fall together; the peak starts to move once it is down
            // to mFallTicks.
            mCounter = mHoldTicks + mFallTicks;
        }
        if (mFallTicks > 0)
        {
            // During the hold the step is sized for the full fall, later for the ticks left, so
            // the peak meets the level as the counter runs out. A peak 0.4 above with 4 ticks left
            // moves by 0.1.
            const int ticks = std::min(mCounter, mFallTicks);
            if (ticks > 0)
                mStep = (mPeak - mLevel) / static_cast<float>(ticks);
        }
        else
            mStep = mPeak - mLevel;
    }
    // An idle meter keeps counting down, so the counter stops at INT_MIN instead of overflowing.
    if (mCounter > INT_MIN)
        --mCounter;
    const float position = CurrentPosition();
    if (mGoBackToZero && mFallTicks > 0)
    {
        // A higher position lifts the level at once and restarts the fall. With position 0.8 and
        // 10 fall ticks the step is 0.08, and the level already stands at 0.72 when this call
        // ends.
        if (position > mLevel)
        {
            mLevel = position;
            mCounter = mFallTicks;
            mStep = position / static_cast<float>(mFallTicks);
        }
        if (mCounter < 0)
            return;
        mLevel -= mStep;
        if (mLevel < 0.0f)
        {
            // The last step can overshoot zero; a negative counter ends the fall until a higher
            // position arrives.
            mLevel = 0.0f;
            mCounter = -1;
        }
    }
    else
        mLevel = position; // no ballistics (also a fall shorter than one tick)
    if (mLevel != startLevel)
        repaint();
    // Without ballistics no tick follows: the frame must show this value now, not at the next change.
    if (!mGoBackToZero && !mShowPeak && mFrameCount >= 2)
    {
        const int frame = FrameOf(mLevel) + 1;
        if (frame != mBarFrame)
        {
            mBarFrame = frame;
            repaint();
        }
    }
    // Below 0 the peak has finished, above mFallTicks it is still being held.
    if (!mShowPeak || mCounter < 0 || mCounter > mFallTicks)
        return;
    const float startPeak = mPeak;
    mPeak -= mStep;
    if (mPeak <= 0.0f)
    {
        mPeak = 0.0f;
        mCounter = -1;
    }
    else if (mCounter == 0)
    {
        // Keeps the counter from running out, so the peak goes on following the level down until a
        // new peak or zero.
        mCounter = 1;
        mStep = (mPeak - mLevel) / static_cast<float>(mFallTicks > 0 ? mFallTicks : 1);
    }
    if (mFrameCount >= 2)
    {
        const int segment = FrameOf(mPeak) - 1;
        // In a series the marker moves by whole segments, so smaller peak changes need no repaint.
        if (segment != mPeakSegment)
        {
            mPeakSegment = segment;
            repaint();
        }
    }
    else if (mPeak != startPeak)
        repaint();
}

// Returns an empty rectangle when there is nothing to mark, which Draw relies on: with segments
// loaded, a non-empty result also means mPeakSegment is a valid index.
juce::Rectangle<int> VuMeter::GetPeakMarkerArea()
{
    const int w = getWidth();
    const int h = getHeight();
    const float peak = std::min(std::max(mPeak, 0.0f), 1.0f);
    if (!mShowPeak || !(peak > mLevel) || w <= 0 || h <= 0)
        return {};
    const int s = mPeakSegment;
    if (!mPeakSegments.empty())
    {
        // Skips a segment the bar has already reached: at bar frame 5, segments up to 3 are hidden
        // and 4 is the first shown.
        if (s < 0 || s + 2 <= mBarFrame || s >= static_cast<int>(mPeakSegments.size()))
            return {};
        const SPeakSegment& segment = mPeakSegments[static_cast<std::size_t>(s)];
        if (mVertical)
            return {0, static_cast<int>(segment.mStart * static_cast<float>(h)), w,
                    static_cast<int>(std::ceil(segment.mLength * static_cast<float>(h)))};
        // Horizontal: the highest segment at the right end, as the bar grows to the right.
        return {static_cast<int>((1.0f - segment.mStart - segment.mLength) * static_cast<float>(w)), 0,
                static_cast<int>(std::ceil(segment.mLength * static_cast<float>(w))), h};
    }
    if (mFrameCount < 2)
    {
        if (mVertical)
            return {0, static_cast<int>((1.0f - peak) * static_cast<float>(h)) + w / 2, w, w / 2};
        // The marker is half the bar's thickness and ends at the peak: 200 wide, 40 high and peak
        // 0.75 give x 130 and width 20.
        return {static_cast<int>(peak * static_cast<float>(w)) - h / 2, 0, h / 2, h};
    }
    if (s < 0 || s + 2 <= mBarFrame)
        return {};
    // A series with one peak image is split evenly: 9 frames make 8 segments, so at height 160
    // segment 5 starts at y 40 and is 20 high.
    const float segments = static_cast<float>(mFrameCount - 1);
    if (mVertical)
        return {0, static_cast<int>(std::ceil((1.0f - static_cast<float>(s + 1) / segments) * static_cast<float>(h))), w,
                static_cast<int>(std::ceil(static_cast<float>(h) / segments))};
    return {static_cast<int>(std::ceil(static_cast<float>(s) / segments * static_cast<float>(w))), 0,
            static_cast<int>(std::ceil(static_cast<float>(w) / segments)), h};
}

void VuMeter::Draw(juce::Graphics& inGraphics)
{
    const int w = getWidth();
    const int h = getHeight();
    if (w <= 0 || h <= 0)
        return;
    // Positions above 1 are possible, so the bar is limited to the widget here.
    const float level = std::min(std::max(mLevel, 0.0f), 1.0f);
    juce::Rectangle<int> bar(0, 0, w, h);
    if (mFrameCount < 2)
    {
        if (mVertical)
        {
            const int top = static_cast<int>((1.0f - level) * static_cast<float>(h));
            bar = {0, top, w, h - top};
        }
        else
            bar = {0, 0, static_cast<int>(level * static_cast<float>(w)), h};
    }
    const juce::Image image = mFrameCount >= 2 ? GetImage(kFgKey, mBarFrame) : GetImage(kFgKey);
    if (image.isValid())
    {
        SmartComponent::Draw(inGraphics);
        const int imageW = image.getWidth();
        const int imageH = image.getHeight();
        // The source is cut in the same proportion as the bar, so the image is uncovered rather
        // than squeezed. At height 200 and level 0.75, a 400 high image is drawn from row 100 with
        // 300 rows. A series frame is drawn whole.
        inGraphics.drawImage(image, bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(), 0,
                             imageH * bar.getY() / h, imageW * bar.getWidth() / w, imageH * bar.getHeight() / h);
    }
    else
    {
        // Without an image the background colour paints the bar itself, not the area behind it.
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(bar);
    }
    const juce::Rectangle<int> marker = GetPeakMarkerArea();
    if (marker.isEmpty())
        return;
    if (!mPeakSegments.empty())
    {
        inGraphics.drawImage(mPeakSegments[static_cast<std::size_t>(mPeakSegment)].mImage, marker.toFloat());
        return;
    }
    const juce::Image peakImage = GetImage(kPeakKey);
    if (!peakImage.isValid())
    {
        inGraphics.setColour(GetBackgroundColour());
        inGraphics.fillRect(marker);
        return;
    }
    const int imageW = peakImage.getWidth();
    const int imageH = peakImage.getHeight();
    // Takes the part of the peak image lying under the marker, as if the image covered the whole
    // widget. At least one source pixel is used, since integer division can give 0 for a small
    // image.
    inGraphics.drawImage(peakImage, marker.getX(), marker.getY(), marker.getWidth(), marker.getHeight(),
                         imageW * marker.getX() / w, imageH * marker.getY() / h,
                         std::max(1, imageW * marker.getWidth() / w), std::max(1, imageH * marker.getHeight() / h));
}

// The segments hold their own image handles, so they are fetched again after a resize; their
// fractions stay valid at any size.
void VuMeter::OnResized()
{
    for (std::size_t k = 0; k < mPeakSegments.size(); ++k)
        mPeakSegments[k].mImage = GetImage(kPeakKey, static_cast<int>(k) + 1);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
