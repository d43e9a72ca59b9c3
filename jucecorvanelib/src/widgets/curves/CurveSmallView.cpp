/*
 * Draws a curve held as floats in a parameter, and lets the derived editor reshape it with the
 * mouse. Parameters are bound to roles by title; InitAfterBuild reads their sizes, and from then
 * on a parameter change rebuilds the paths that Draw strokes. The editor's range tools shape a
 * working copy that is shown as a preview and merged into the curve on release, while pencil and
 * eraser publish at each move. Undo and redo keep whole-curve snapshots and restore them by
 * publishing. Stored values run from -1 at the bottom to 1 at the top.
 */
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Utils = DeclarativeUI::UIBuilderUtils;

namespace {

// The position of a title here is the index of its role in mRoleIds, so the order has to follow
// the role constants.
constexpr const char* kRoleTitles[CurveSmallView::kRoleCount] = {Names::kCurveParam, Names::kRemanenceParam,
                                                                  Names::kQuantizationParam, Names::kTrackingParam,
                                                                  Names::kActiveParam};
// Steps by the quantisation's discrete index; other indices draw the plain curve.
constexpr int kQuantizationSteps[] = {0, 16, 12, 8, 6, 4, 3, 2};

// The float stored at a value index of a data value (not necessarily aligned).
float FloatAt(const std::uint8_t* inBytes, std::size_t inIndex)
{
    // Copied byte by byte because a cast to float* would need alignment. The index counts floats,
    // so 3 reads bytes 12 to 15; there is no range check, and callers must keep it within the
    // blob.
    float value = 0.0f;
    std::memcpy(&value, inBytes + inIndex * sizeof(float), sizeof(float));
    return value;
}

// The run length of the quantised reading: 48 / steps, 1 without steps.
float RunLength(int inSteps)
{
    // Each step count in the table divides 48, so the run is a whole number: 16 steps give 3, 6
    // give 8, 2 give 24. ShownIndex relies on this when it truncates the run to an int.
    return inSteps > 0 ? 48.0f / static_cast<float>(inSteps) : 1.0f;
}

template <typename... Parts>
void LogParameterError(const char* inOperation, const Parts&... inParts)
{
    // __LINE__ is this line whoever calls, so the operation name is what tells the callers apart
    // in the log.
    widgetlog::LogAt("parameters", kLogError, __FILE__, __LINE__, inOperation, inParts...);
}

juce::Colour ReadColour(rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared)
{
    const auto* attribute = Utils::GetAttribute(Names::kColor, inNode, Utils::GetNodeStyle(inNode, inShared));
    return attribute ? AColour::ColourFromAttribute(attribute, inShared) : juce::Colours::white;
}

// The leading decimal number of an attribute's text, the default without the attribute.
float LeadingNumber(rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared, const char* inName,
                    float inDefault)
{
    const auto* attribute = Utils::GetAttribute(inName, inNode, Utils::GetNodeStyle(inNode, inShared));
    return attribute ? xml_tools::LeadingFloat(attribute)
                     : inDefault;
}

// The glow spreads 25 pixels a unit on both sides of the curve.
constexpr float kMaxGlowSize = 10.0f;

// A leading number that must lie within 0 .. inMax: the glow's width and alpha size every paint.
float BoundedNumber(rapidxml::xml_node<char>* inNode, const DeclarativeUI::SShared& inShared, const std::string& inEditor,
                    const char* inName, float inDefault, float inMax)
{
    const float value = LeadingNumber(inNode, inShared, inName, inDefault);
    // Written as a negated range test so that NaN, which fails both comparisons, is rejected as
    // well.
    if (!(value >= 0.0f && value <= inMax))
        throw CException("curve-editor " + inEditor + ": attribute " + inName + " " + numbertext::FixedText(value) +
                             " is outside 0 .. " + numbertext::FixedText(inMax),
                         __FILE__, __LINE__);
    return value;
}

} // namespace

// Ids and titles are matched by position, and the loop stops at the shorter list. An unknown title
// is logged and skipped; if a title appears twice, the later id wins.
CurveSmallView::CurveSmallView(const std::string& inName, const std::vector<std::uint32_t>& inParamIds,
                               const std::vector<std::string>& inTitles, juce::Colour inColour,
                               DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : SmartComponent(inName), IViewControlled(inGenerator, inParamIds, this), mColour(inColour),
      mBrightColour(inColour.brighter(0.4f))
{
    // Must precede the loop: a role that no title names keeps kNoParamId, which marks it as
    // absent.
    mRoleIds.fill(kNoParamId);
    for (std::size_t i = 0; i < inParamIds.size() && i < inTitles.size(); ++i)
    {
        const auto* role = std::find(std::begin(kRoleTitles), std::end(kRoleTitles), inTitles[i]);
        if (role == std::end(kRoleTitles))
            LogParameterError("CurveSmallView", "Invalid param name for curve view");
        else
            mRoleIds[static_cast<std::size_t>(role - std::begin(kRoleTitles))] = inParamIds[i];
    }
}

CurveSmallView* CurveSmallView::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    return new CurveSmallView(inName, params.mParamIds, params.mParamNames, ReadColour(inNode, ioShared),
                              ioShared.mParamControllerGenerator);
}

void CurveSmallView::InitAfterBuild()
{
    // The sizes come first, because ParameterChanged compares the curve's size with mPointCount
    // and draws nothing when they differ.
    ReadParameterSizes();
    // The stored curve is shown at once: no notification comes for values already there.
    ParameterChanged(mRoleIds[kCurveRole]);
}

// Fixes the sizes that the later checks and index conversions rest on. A missing curve parameter
// is an error here, while the other roles are optional.
void CurveSmallView::ReadParameterSizes()
{
    if (!HasRole(kCurveRole))
        throw CException("Not curve param id for curve-small-view " + getName().toStdString(), __FILE__, __LINE__);
    // GetData() gives the size in bytes, so 512 bytes make 128 points.
    mPointCount = static_cast<int>(GetParameterController(mRoleIds[kCurveRole])->GetData().second / sizeof(float));
    // Maps -1 .. 1 onto the point indices through (x + 1) * mHalfSpan. With 128 points it is 63.5,
    // so -1 gives 0 and 1 gives 127.
    mHalfSpan = static_cast<float>(mPointCount - 1) * 0.5f;
    // The factor is 1/128 of the byte size, so a blob of 4096 bytes gives rows of 32 values.
    if (HasRole(kRemanenceRole))
        mRemanenceLength =
            static_cast<int>(static_cast<float>(GetParameterController(mRoleIds[kRemanenceRole])->GetData().second) *
                             0.0078125f);
    if (HasRole(kTrackingRole))
    {
        // One age per point, starting at 0, which is drawn opaque.
        mTrackingAges.assign(static_cast<std::size_t>(mPointCount), 0);
        mLastTrackingIndex = 0;
    }
    // The height at build time stands for scale 1; Scale() measures later heights against it.
    mReferenceHeight = getHeight();
}

// The logging check, for callers about to draw or edit. CurveBytes makes a similar test silently
// and returns the data. After true here, CurveBytes returns a pointer as long as the parameter's
// data does not change.
bool CurveSmallView::IsCurveParamDataValid()
{
    if (!HasRole(kCurveRole))
        return false;
    IParameterController* controller = GetParameterController(mRoleIds[kCurveRole]);
    const auto data = controller->GetData();
    if (data.first == nullptr)
    {
        LogParameterError("IsCurveParamDataValid", "Data not found for parameter");
        return false;
    }
    // The byte test catches a blob too small for one float: 3 / 4 is 0 points, which would
    // otherwise match an mPointCount of 0.
    if (data.second <= 3 || static_cast<int>(data.second / sizeof(float)) != mPointCount)
    {
        LogParameterError("IsCurveParamDataValid", "Data number incorrect ", controller->GetName());
        return false;
    }
    return true;
}

// Returns the parameter's own storage, not a copy, or null when the role, the data or the expected
// size is missing. Callers fetch it anew for each operation instead of keeping it. A non-null
// result also means mPointCount is above 0, so dividing by it is possible.
const std::uint8_t* CurveSmallView::CurveBytes()
{
    if (!HasRole(kCurveRole) || mPointCount <= 0)
        return nullptr;
    const auto data = GetParameterController(mRoleIds[kCurveRole])->GetData();
    if (data.first == nullptr || static_cast<int>(data.second / sizeof(float)) != mPointCount)
        return nullptr;
    return static_cast<const std::uint8_t*>(data.first);
}

void CurveSmallView::UpdateQuantization()
{
    if (!HasRole(kQuantizationRole))
        return;
    // Index 2, for example, selects 12 steps. An index outside the table gives 0, which RunLength
    // turns into runs of one point.
    const int index = GetParameterController(mRoleIds[kQuantizationRole])->GetDiscreteIndex();
    mQuantizationSteps = index >= 0 && index < static_cast<int>(std::size(kQuantizationSteps))
                             ? kQuantizationSteps[index]
                             : 0;
}

// Returns the first point of the run that holds inIndex, so that a whole run shows one value. With
// 8 steps the run is 6 points: index 20 gives 20 / 6 = 3, then 3 * 6 = 18, and points 18 to 23 all
// read point 18. Without steps the index comes back unchanged.
int CurveSmallView::ShownIndex(int inIndex) const
{
    const float run = RunLength(mQuantizationSteps);
    const int whole = static_cast<int>(run);
    return static_cast<int>(static_cast<float>(inIndex / whole) * run);
}

float CurveSmallView::HeightOf(float inValue) const
{
    // Turns a value into a pixel row counted from the top: 1 gives 0, -1 the full height, and 0 in
    // a view 101 high gives 50.5, cut to 50.
    const float height = static_cast<float>(getHeight());
    const float y = height * (1.0f - inValue) * 0.5f;
    // Clamped before truncating, so that NaN and huge values stay inside too.
    return std::trunc(y > 0.0f ? std::min(y, height) : 0.0f);
}

// Limits a fractional position to an existing point: 12.9 gives 12, and negative values and NaN
// give 0.
int CurveSmallView::PointIndexOf(float inPosition) const
{
    const float last = static_cast<float>(std::max(mPointCount - 1, 0));
    return static_cast<int>(inPosition > 0.0f ? std::min(inPosition, last) : 0.0f);
}

// Keeps pen widths and marks in proportion to the view: built at 200 pixels and now 300 high, it
// gives 1.5. A view built with no height uses 1.
float CurveSmallView::Scale() const
{
    return mReferenceHeight > 0 ? static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight) : 1.0f;
}

// Rebuilds the trails from rows of positions, each row starting with its head. The old paths are
// cleared before the data is checked, so missing data leaves no stale trails. The quantisation
// must be up to date, since the trails follow the curve as it is shown.
void CurveSmallView::UpdateRemanence()
{
    if (!HasRole(kRemanenceRole))
        return;
    // The paths keep their storage from one rebuild to the next.
    for (juce::Path& trail : mTrailPaths)
        trail.clear();
    mHeadMarks.clear();
    // Also keeps the division by the row length below from dividing by zero.
    if (mRemanenceLength <= 0)
        return;
    const auto trails = GetParameterController(mRoleIds[kRemanenceRole])->GetData();
    if (trails.first == nullptr)
    {
        LogParameterError("UpdateRemanence", "Data not found for parameter");
        return;
    }
    const std::uint8_t* curve = CurveBytes();
    if (curve == nullptr)
        return;
    const auto* stored = static_cast<const std::uint8_t*>(trails.first);
    const std::size_t storedValues = trails.second / sizeof(float);
    const auto length = static_cast<std::size_t>(mRemanenceLength);
    // Limits the columns that are drawn, not the row stride: rows are still addressed with the
    // full length.
    const std::size_t drawn = std::min<std::size_t>(length, kMaxTrails);
    mTrailPaths.resize(drawn);
    const float scale = Scale();
    const float step = static_cast<float>(getWidth()) / static_cast<float>(mPointCount);
    const auto heightAt = [&](int inIndex) {
        return HeightOf(FloatAt(curve, static_cast<std::size_t>(ShownIndex(inIndex))));
    };
    // A blob shorter than its rows holds only the rows that fit.
    const std::size_t rows = std::min<std::size_t>(kRemanenceRows, storedValues / length);
    for (std::size_t row = 0; row < rows; ++row)
    {
        // A head of exactly 0 or -1 marks a row with nothing to draw.
        const float head = FloatAt(stored, row * length);
        if (head == 0.0f || head == -1.0f)
            continue;
        int a = PointIndexOf(head);
        // A circle of 16 scaled pixels centred on the head. Its x is in pixels already, unlike the
        // trails, whose x stays a point index until the final transform.
        mHeadMarks.addEllipse(static_cast<float>(a) * step - 8.0f * scale, heightAt(a) - 8.0f * scale, 16.0f * scale,
                              16.0f * scale);
        // Column c joins position c - 1 to position c and goes to path c for all rows, so that
        // Draw can fade a whole column with one colour. Path 0 therefore stays empty.
        for (std::size_t column = 1; column < drawn; ++column)
        {
            const int b = PointIndexOf(FloatAt(stored, row * length + column));
            juce::Path& trail = mTrailPaths[column];
            // A row normally runs backwards along the curve. With a = 10 and b = 7 the trail
            // passes points 10, 9, 8 and 7; with a = 2 and b = 120 the position has jumped to the
            // right, and drawing the step would put a line across the view.
            if (b > a)
                trail.startNewSubPath(static_cast<float>(b), heightAt(b));
            else
            {
                trail.startNewSubPath(static_cast<float>(a), heightAt(a));
                for (int p = a; p >= b; --p)
                    trail.lineTo(static_cast<float>(p), heightAt(p));
            }
            a = b;
        }
    }
    // Scales x from point indices to pixels. The heights are in pixels already, hence the 1.
    for (juce::Path& trail : mTrailPaths)
        trail.applyTransform(juce::AffineTransform::scale(step, 1.0f));
}

// Ages all points by one step, then resets those passed since the last call. The way from the last
// point to the current one depends on the direction, and may lead over an end of the curve.
void CurveSmallView::UpdateTrackingAges()
{
    if (!HasRole(kTrackingRole) || mTrackingAges.empty())
        return;
    for (std::int32_t& age : mTrackingAges)
        age = std::min(age + 1, kMaxAge);
    // The value carries position and direction together: 100.25 means forward at 0.25, -99.5 means
    // backward at 0.5, and a value from -50 to 50 has no direction.
    const float value = GetParameterController(mRoleIds[kTrackingRole])->GetValue();
    float position = value;
    mTrackingDirection = 0;
    if (value > 50.0f)
    {
        mTrackingDirection = 1;
        position = value - 100.0f;
    }
    else if (value < -50.0f)
    {
        mTrackingDirection = -1;
        position = value + 100.0f;
    }
    // The comparison sends NaN to -1, so the rounding below gets a finite number. With 128 points,
    // 0.25 becomes 1.25 * 63.5 = 79.375, point 79.
    position = position > -1.0f ? std::min(position, 1.0f) : -1.0f;
    const int count = static_cast<int>(mTrackingAges.size());
    const int current = std::clamp(static_cast<int>(std::round((position + 1.0f) * mHalfSpan)), 0, count - 1);
    const int last = std::clamp(mLastTrackingIndex, 0, count - 1);
    // Both ends are included. A range such as 0 .. -1 is empty, which occurs when a wrap starts or
    // ends at point 0.
    const auto fresh = [this](int inFrom, int inTo) {
        std::fill(mTrackingAges.begin() + inFrom, mTrackingAges.begin() + inTo + 1, 0);
    };
    if (mTrackingDirection == 0)
        fresh(0, count - 1);
    else if (current == last)
        mTrackingAges[static_cast<std::size_t>(last)] = 0;
    else if (current > last)
    {
        // Moving forward, the points between were passed directly. Moving backward to a higher
        // index means the position left at the left end and came in again at the right, so both
        // outer parts are fresh.
        if (mTrackingDirection > 0)
            fresh(last, current);
        else
        {
            fresh(0, last - 1);
            fresh(current, count - 1);
        }
    }
    else if (mTrackingDirection < 0)
        fresh(current, last);
    else
    {
        fresh(last, count - 1);
        fresh(0, current - 1);
    }
    mLastTrackingIndex = current;
}

void CurveSmallView::UpdateTrackingGradient()
{
    if (!HasRole(kTrackingRole))
        return;
    // Inactive tracking returns before the ageing, so the ages stand still until it is active
    // again.
    if (HasRole(kActiveRole))
    {
        mActive = GetParameterController(mRoleIds[kActiveRole])->GetValue() > 0.0f;
        if (!mActive)
            return;
    }
    UpdateTrackingAges();
    if (mTrackingAges.empty())
        return;
    // Age 25 gives alpha 0.75. Ages beyond 100 would make the alpha negative, so kMaxAge has to
    // stay within that.
    const auto aged = [this](int inIndex) {
        return mColour.withAlpha(1.0f - static_cast<float>(mTrackingAges[static_cast<std::size_t>(inIndex)]) / 100.0f);
    };
    const int count = static_cast<int>(mTrackingAges.size());
    const float width = static_cast<float>(getWidth());
    if (mTrackingDirection == 0)
    {
        mTrackingGradient = juce::ColourGradient(mColour.withAlpha(1.0f), 0.0f, 0.0f, mColour.withAlpha(1.0f), width,
                                                 0.0f, false);
        return;
    }
    // The end colours are set here; the scan below adds stops where the ages change instead of one
    // per point.
    mTrackingGradient = juce::ColourGradient(aged(0), 0.0f, 0.0f, aged(count - 1), width, 0.0f, false);
    const auto at = [count](int inIndex) { return static_cast<double>(inIndex) / count; };
    const auto age = [this](int inIndex) { return mTrackingAges[static_cast<std::size_t>(inIndex)]; };
    // The scan runs along the direction of travel: `next` is the point after i in that direction.
    const int step = mTrackingDirection;
    bool run = false;
    int counter = 0;
    // Stops one short of the end in the direction of travel, so `next` is a valid point. With a
    // single point the loop does not run.
    for (int i = step > 0 ? 0 : count - 1; step > 0 ? i <= count - 2 : i >= 1; i += step)
    {
        const int next = i + step;
        // The ages begin to fall here: this stop anchors the fade that leads up to the current
        // position.
        if (!run && age(next) < age(i))
        {
            mTrackingGradient.addColour(at(i), aged(i));
            run = true;
            // Restarting the counter spaces the stops within a fade: one that starts at point 10
            // gets its next stop at point 21 at the earliest.
            counter = 0;
        }
        else if (counter >= 11 && age(next) < age(i))
        {
            mTrackingGradient.addColour(at(i), aged(next));
            counter = 0;
        }
        // Here the fresh end meets the oldest points. Two stops on neighbouring points keep the
        // edge sharp; with one, the colours would blend across the gap.
        if (age(next) > age(i))
        {
            mTrackingGradient.addColour(at(i), aged(i));
            mTrackingGradient.addColour(at(next), aged(next));
            run = false;
            counter = 0;
        }
        ++counter;
    }
}

// The id is ignored: a change of any bound parameter rebuilds everything, since the trails and
// quantised steps depend on the curve too.
void CurveSmallView::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        // Must come before the path is built, because ShownIndex reads the step count.
        UpdateQuantization();
        mCurvePath.clear();
        if (!IsCurveParamDataValid())
            return;
        const std::uint8_t* curve = CurveBytes();
        mCurvePath.startNewSubPath(0.0f, HeightOf(FloatAt(curve, 0)));
        for (int k = 0; k < mPointCount; ++k)
            mCurvePath.lineTo(static_cast<float>(k),
                              HeightOf(FloatAt(curve, static_cast<std::size_t>(ShownIndex(k)))));
        // The path is built in point indices and stretched afterwards. The width is divided by the
        // number of points, so with 128 points and 256 pixels the last point lies at 254.
        mCurvePath.applyTransform(
            juce::AffineTransform::scale(static_cast<float>(getWidth()) / static_cast<float>(mPointCount), 1.0f));
        UpdateRemanence();
        UpdateTrackingGradient();
        repaint();
    });
}

void CurveSmallView::Draw(juce::Graphics& inGraphics)
{
    if (HasRole(kRemanenceRole))
    {
        // Each path is fainter than the one before by 0.8: alpha 1, 0.8, 0.64 and so on, so older
        // positions fade away.
        juce::Colour colour = mBrightColour.withAlpha(1.0f);
        for (const juce::Path& trail : mTrailPaths)
        {
            inGraphics.setColour(colour);
            inGraphics.strokePath(trail, juce::PathStrokeType(1.5f));
            colour = colour.withMultipliedAlpha(0.8f);
        }
    }
    // Without a tracking role the curve has one colour. With one it takes the age gradient, and is
    // not drawn at all while tracking is inactive.
    if (!HasRole(kTrackingRole))
    {
        inGraphics.setColour(mColour);
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
    }
    else if (mActive)
    {
        inGraphics.setGradientFill(mTrackingGradient);
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(1.0f));
    }
}

// ---- CurveEditor

CurveEditor::CurveEditor(const std::string& inName, const std::vector<std::uint32_t>& inParamIds,
                         const std::vector<std::string>& inTitles, const SCurveEditorAttribute& inAttributes,
                         DeclarativeUI::IParameterControllerGenerator* inGenerator)
    : CurveSmallView(inName, inParamIds, inTitles, inAttributes.mColour, inGenerator),
      mGlowSize(inAttributes.mGlowSize), mAlphaValue(inAttributes.mAlphaValue)
{
    // The whole curve is published to the curve parameter alone, wherever its entry stands.
    for (std::size_t i = 0; i < inParamIds.size(); ++i)
        SetParamEnabled(i, HasRole(kCurveRole) && inParamIds[i] == GetRoleId(kCurveRole));
    RegisterSlot<void(int)>(Names::kSetActiveSlot, [this](int inTool) { SetActive(inTool); });
    RegisterSlot<void()>(Names::kUndoSlot, [this] { Undo(); });
    RegisterSlot<void()>(Names::kRedoSlot, [this] { Redo(); });
}

CurveEditor* CurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                 DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    SCurveEditorAttribute attributes;
    attributes.mColour = ReadColour(inNode, ioShared);
    attributes.mGlowSize = BoundedNumber(inNode, ioShared, inName, Names::kGlowSize, 1.0f, kMaxGlowSize);
    attributes.mAlphaValue = BoundedNumber(inNode, ioShared, inName, Names::kAlphaValue, 1.0f, 1.0f);
    return new CurveEditor(inName, params.mParamIds, params.mParamNames, attributes,
                           ioShared.mParamControllerGenerator);
}

// Replaces the base version: it also opens the way for OnResized, which needs the sizes read here.
void CurveEditor::InitAfterBuild()
{
    ReadParameterSizes();
    // Lets LoadCurve fill mCurve during a drag without allocating.
    mCurve.reserve(static_cast<std::size_t>(mPointCount));
    mInitialised = true;
    // Shows the stored curve and sizes the tools' working copy before the first drag.
    ParameterChanged(GetRoleId(kCurveRole));
}

void CurveEditor::OnResized()
{
    SmartComponent::OnResized();
    if (!mInitialised)
        return;
    // The paths hold pixel coordinates, so a new size needs new paths. Refresh is not used, as a
    // resize is no edit and should not touch the undo history.
    UpdateQuantization();
    UpdateRemanence();
    BuildCurvePaths();
}

// Turns a pixel into -1 .. 1 with y upwards: x = 50 in a width of 200 gives -0.5. A drag can leave
// the component, and the clamp keeps the point indices made from the result inside the curve.
juce::Point<float> CurveEditor::GetNormalizedPosition(juce::Point<int> inPixel) const
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float x = width > 0.0f ? 2.0f * static_cast<float>(inPixel.x) / width - 1.0f : 0.0f;
    const float y = height > 0.0f ? 1.0f - 2.0f * static_cast<float>(inPixel.y) / height : 0.0f;
    return {std::clamp(x, -1.0f, 1.0f), std::clamp(y, -1.0f, 1.0f)};
}

int CurveEditor::GetIndexFromX(float inX) const
{
    return static_cast<int>(std::round((inX + 1.0f) * mHalfSpan));
}

bool CurveEditor::IsRangeTool() const
{
    // Rests on the numeric order of the tool constants. The eraser lies apart because it writes to
    // the curve directly and has no preview.
    return mActiveTool >= kLine && mActiveTool <= kExponentialToo && mActiveTool != kEraser;
}

// Fetches the stored curve so that an edit changes just its own points before the whole is
// published. On false mCurve keeps its old content.
bool CurveEditor::LoadCurve()
{
    const std::uint8_t* curve = CurveBytes();
    if (curve == nullptr)
        return false;
    mCurve.resize(static_cast<std::size_t>(mPointCount));
    std::memcpy(mCurve.data(), curve, mCurve.size() * sizeof(float));
    return true;
}

void CurveEditor::PublishCurve(bool inNotify)
{
    // Mouse edits pass false and rebuild the paths themselves; Restore passes true and leaves the
    // redrawing to the notification.
    SetAllData({mCurve.data(), mCurve.size() * sizeof(float)}, inNotify);
}

// Splits the picture at the edited range: the stored curve goes to mCurvePath on both sides, the
// preview between them to mEditPath, and the fill follows both. `last` carries the height from one
// part to the next, so the pieces join.
void CurveEditor::BuildCurvePaths()
{
    mCurvePath.clear();
    mFillPath.clear();
    mEditPath.clear();
    if (!IsCurveParamDataValid())
        return;
    const std::uint8_t* curve = CurveBytes();
    mWorkingCopy.resize(static_cast<std::size_t>(mPointCount));
    // Room for every point at once (three coordinates each, with the sub-path starts and the
    // fill's end), so that a drag that widens the edited range reuses the paths' storage.
    const int coordinates = 3 * (mPointCount + 3);
    for (juce::Path* path : {&mCurvePath, &mFillPath, &mEditPath})
        path->preallocateSpace(coordinates);
    const float step = static_cast<float>(getWidth()) / static_cast<float>(mPointCount);
    // Cut like HeightOf(0), so the fill's base meets a curve at zero without a gap.
    const float middle = std::trunc(static_cast<float>(getHeight()) / 2.0f);
    const auto curveAt = [&](int inIndex) {
        return HeightOf(FloatAt(curve, static_cast<std::size_t>(ShownIndex(inIndex))));
    };
    const auto lineTo = [step](juce::Path& ioPath, int inIndex, float inY) {
        ioPath.lineTo(static_cast<float>(inIndex) * step, inY);
    };
    const int i0 = RangeStart();
    const int i1 = RangeEnd();
    float last = HeightOf(FloatAt(curve, 0));
    mCurvePath.startNewSubPath(0.0f, last);
    mFillPath.startNewSubPath(0.0f, middle);
    for (int k = 0; k <= i0 && k < mPointCount; ++k)
    {
        last = curveAt(k);
        lineTo(mCurvePath, k, last);
        lineTo(mFillPath, k, last);
    }
    mEditPath.startNewSubPath(static_cast<float>(i0) * step, last);
    // Starts after i0, whose stored value was drawn above; mouseUp commits the same points, i0 + 1
    // to i1.
    if (mPreviewActive && i0 >= -1 && i0 < i1)
        for (int k = i0 + 1; k <= i1 && k < mPointCount; ++k)
        {
            last = HeightOf(mWorkingCopy[static_cast<std::size_t>(ShownIndex(k))]);
            lineTo(mEditPath, k, last);
            lineTo(mFillPath, k, last);
        }
    mCurvePath.startNewSubPath(static_cast<float>(i1) * step, last);
    for (int k = std::max(i1, 0) + 1; k < mPointCount; ++k)
    {
        last = curveAt(k);
        lineTo(mCurvePath, k, last);
        lineTo(mFillPath, k, last);
    }
    // Ends on the middle line where the path began, so the fill lies between the curve and that
    // line.
    mFillPath.lineTo(static_cast<float>(getWidth()), middle);
}

void CurveEditor::Refresh()
{
    UpdateQuantization();
    if (HasRole(kCurveRole))
        BuildCurvePaths();
    UpdateRemanence();
    // A change from elsewhere becomes an undo step. A running pencil stroke is recorded once, on
    // release, and a curve set by Undo or Redo must not be recorded as a new edit.
    if (!mPencilDrawing && !mHistoryStep)
        PushUndoSnapshot();
    mHistoryStep = false;
}

void CurveEditor::ParameterChanged(std::uint32_t)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        Refresh();
        repaint();
    });
}

void CurveEditor::MarkChanged(int inFrom, int inTo)
{
    if (inFrom > inTo)
        return;
    // A range with its start after its end is empty, as 0 .. -1 at the start of a drag. Adding 10
    // .. 20 and then 5 .. 12 gives 5 .. 20.
    const bool empty = mChangedFrom > mChangedTo;
    mChangedFrom = empty ? inFrom : std::min(mChangedFrom, inFrom);
    mChangedTo = empty ? inTo : std::max(mChangedTo, inTo);
}

juce::Rectangle<int> CurveEditor::ChangedArea() const
{
    // A changed point moves the segments on both sides and every point of its quantised run; the
    // glow spreads half its width beyond them.
    const int from = ShownIndex(std::max(mChangedFrom, 0)) - 1;
    const int to = ShownIndex(mChangedTo) + static_cast<int>(RunLength(mQuantizationSteps)) + 1;
    const float step = static_cast<float>(getWidth()) / static_cast<float>(std::max(mPointCount, 1));
    // Uses half of the glow width that Draw computes, so the two must change together. With glow 1
    // and scale 1 the margin is 25 + 6 + 2 = 33 pixels.
    const float margin = (mGlowSize * 50.0f * 0.5f + 6.0f) * Scale() + 2.0f;
    const int left = static_cast<int>(std::floor(static_cast<float>(from) * step - margin));
    const int right = static_cast<int>(std::ceil(static_cast<float>(to) * step + margin));
    return {left, 0, right - left, getHeight()};
}

void CurveEditor::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDown", [&] {
        const juce::Point<float> position = GetNormalizedPosition(inEvent.getPosition());
        mLastPointer = position;
        mDragStart = position;
        // Both constants draw the same shape in ApplyTool; from the first press on, the tool
        // counts as kExponential.
        if (mActiveTool == kExponentialToo)
            mActiveTool = kExponential;
    });
}

void CurveEditor::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::GuardedFor(*this, "mouseDrag", [&] {
        if (!GetMouseEdit() || !IsCurveParamDataValid())
            return;
        const juce::Point<float> position = GetNormalizedPosition(inEvent.getPosition());
        // Only what the move changed is repainted: the wide glow costs most of a whole repaint.
        mChangedFrom = 0;
        mChangedTo = -1;
        // Marks the old preview before mRange changes. Without it, a preview that shrinks would
        // leave its former end on the screen.
        if (mPreviewActive)
            MarkChanged(RangeStart(), RangeEnd());
        // Stored with the smaller x first, each x keeping its own y, so the range tools need not
        // care which way the mouse moved.
        if (mDragStart.x > position.x)
            mRange = {position.x, position.y, mDragStart.x, mDragStart.y};
        else
            mRange = {mDragStart.x, mDragStart.y, position.x, position.y};
        ApplyTool(position.x, position.y);
        if (mPreviewActive)
            MarkChanged(RangeStart(), RangeEnd());
        Refresh();
        if (mChangedFrom <= mChangedTo)
            repaint(ChangedArea());
    });
}

void CurveEditor::ApplyTool(float inX, float inY)
{
    // Set before the shaping, so that the Refresh after it already shows the working copy.
    if (IsRangeTool())
        mPreviewActive = true;
    switch (mActiveTool)
    {
    case kPencil:
        // Pencil and eraser publish their points directly; an empty range keeps the preview out of
        // the way.
        mRange = {};
        DrawPencil(inX, inY);
        mPencilDrawing = true;
        break;
    case kLine:
        DrawLine();
        break;
    case kExponential:
    case kExponentialToo:
        DrawExponential(inY);
        break;
    case kSine:
        DrawSine(inY);
        break;
    case kNoise:
        DrawNoise(inY);
        break;
    case kSquare:
        DrawSquare(inY);
        break;
    case kEraser:
        mRange = {};
        Erase(inX, inY);
        break;
    default:
        mPreviewActive = false; // no such tool: nothing is shaped, and the release commits nothing
        break;
    }
}

// Draws a straight segment from the last pointer position to this one, so a fast move leaves no
// holes. A purely vertical move changes nothing.
void CurveEditor::DrawPencil(float inX, float inY)
{
    if (mLastPointer.x == inX || !LoadCurve())
        return;
    const bool forward = mLastPointer.x < inX;
    const juce::Point<float> low = forward ? mLastPointer : juce::Point<float>(inX, inY);
    const juce::Point<float> high = forward ? juce::Point<float>(inX, inY) : mLastPointer;
    const float a = (low.x + 1.0f) * mHalfSpan;
    const float b = (high.x + 1.0f) * mHalfSpan;
    // The rise per point: from index 10.2 at 0 to 14.2 at 0.4 the slope is 0.1, and points 10 to
    // 14 get 0, 0.1, 0.2, 0.3 and 0.4.
    const float slope = b > a ? (high.y - low.y) / (b - a) : 0.0f;
    const int first = static_cast<int>(std::round(a));
    const int count = static_cast<int>(std::round(b)) - first;
    float value = low.y;
    for (int k = 0; k <= count; ++k, value += slope)
        mCurve[static_cast<std::size_t>(first + k)] = value;
    MarkChanged(first, first + count);
    // The next move continues from here.
    mLastPointer = {inX, inY};
    PublishCurve(false);
}

void CurveEditor::DrawLine()
{
    if (mRange[0] == mRange[2])
        return;
    const float a = (mRange[0] + 1.0f) * mHalfSpan;
    const float b = (mRange[2] + 1.0f) * mHalfSpan;
    // With a single point mHalfSpan is 0 and both ends coincide; the slope would divide by zero.
    if (!(b > a))
        return;
    const float slope = (mRange[3] - mRange[1]) / (b - a);
    const int i0 = RangeStart();
    for (int k = 0; k <= RangeEnd() - i0; ++k)
        mWorkingCopy[static_cast<std::size_t>(i0 + k)] = mRange[1] + static_cast<float>(k) * slope;
}

// Rises from 0 at the range's start to inY at its end, where t = 1 makes the quotient 1. With a
// curvature of 2 the middle already reaches about 0.73 of inY. The curvature must not be 0, as the
// quotient would be 0 / 0.
void CurveEditor::DrawExponential(float inY)
{
    const int i0 = RangeStart();
    const int i1 = RangeEnd();
    const double curvature = mCurvature;
    for (int i = i0; i <= i1; ++i)
    {
        const float t = i1 > i0 ? static_cast<float>(i - i0) / static_cast<float>(i1 - i0) : 0.0f;
        mWorkingCopy[static_cast<std::size_t>(i)] = static_cast<float>(
            inY * (1.0 - std::exp(-curvature * t)) / (1.0 - std::exp(-curvature)));
    }
}

// Fits one full period into the range, with inY as amplitude; a pointer below the middle line
// turns the wave upside down.
void CurveEditor::DrawSine(float inY)
{
    const int i0 = RangeStart();
    const int i1 = RangeEnd();
    const float step = i1 > i0 ? juce::MathConstants<float>::twoPi / static_cast<float>(i1 - i0) : 0.0f;
    float angle = 0.0f;
    for (int k = 0; k <= i1 - i0; ++k, angle += step)
        mWorkingCopy[static_cast<std::size_t>(i0 + k)] = inY * std::sin(angle);
}

// Adds noise to the stored curve, not to the previous preview, so it does not build up while the
// mouse moves. The seed does advance, so the pattern changes with each move.
void CurveEditor::DrawNoise(float inY)
{
    const std::uint8_t* curve = CurveBytes();
    for (int i = RangeStart(); i <= RangeEnd(); ++i)
    {
        // The seed read as a signed number reaches about 2.1e9 either way, so the noise stays
        // within about 0.215 * inY.
        mWorkingCopy[static_cast<std::size_t>(i)] =
            FloatAt(curve, static_cast<std::size_t>(i)) +
            static_cast<float>(static_cast<std::int32_t>(mNoiseSeed)) * 1e-10f * inY;
        mNoiseSeed = mNoiseSeed * 196314165u + 907633515u;
    }
}

void CurveEditor::DrawSquare(float inY)
{
    const int i0 = RangeStart();
    const int i1 = RangeEnd();
    // For the range 10 .. 20 the middle is 15: points 10 to 14 get -inY, and 15 to 20 get inY.
    const float middle = static_cast<float>(i0) + static_cast<float>(i1 - i0) * 0.5f;
    for (int i = i0; i <= i1; ++i)
        mWorkingCopy[static_cast<std::size_t>(i)] = static_cast<float>(i) < middle ? -inY : inY;
}

void CurveEditor::Erase(float inX, float inY)
{
    if (mLastPointer.x != inX && LoadCurve())
    {
        const int from = GetIndexFromX(std::min(mLastPointer.x, inX));
        const int to = GetIndexFromX(std::max(mLastPointer.x, inX));
        // Zero is the middle line. The + 1 includes the last point, as std::fill stops before its
        // end.
        std::fill(mCurve.begin() + from, mCurve.begin() + to + 1, 0.0f);
        MarkChanged(from, to);
        PublishCurve(false);
    }
    mLastPointer = {inX, inY};
}

void CurveEditor::mouseUp(const juce::MouseEvent&)
{
    widgetlog::GuardedFor(*this, "mouseUp", [&] {
        // LoadCurve supplies the points outside the range, which are published along with the
        // edited ones.
        if (!GetMouseEdit() || !IsCurveParamDataValid() || !LoadCurve())
            return;
        const int i0 = RangeStart();
        const int i1 = RangeEnd();
        // The start point keeps its value: the release writes the points the preview shows.
        if (mPreviewActive && i0 < i1)
            std::copy(mWorkingCopy.begin() + i0 + 1, mWorkingCopy.begin() + i1 + 1, mCurve.begin() + i0 + 1);
        mRange = {};
        mDragStart = {};
        mPreviewActive = false;
        PublishCurve(false);
        // Reads the curve back from the parameter, so it has to follow the publishing. An
        // unchanged curve adds no step.
        PushUndoSnapshot();
        mPencilDrawing = false;
        // The published curve notifies only the other bindings: the preview goes here.
        BuildCurvePaths();
        repaint();
    });
}

void CurveEditor::ClearHistories()
{
    mUndoHistory.clear();
    mRedoHistory.clear();
}

void CurveEditor::Append(std::deque<std::vector<float>>& ioHistory, const std::vector<float>& inSnapshot)
{
    ioHistory.push_back(inSnapshot);
    // A full history drops its oldest snapshot.
    if (ioHistory.size() > kMaxHistory)
        ioHistory.pop_front();
}

// Keeps the last undo entry equal to the current curve, which Undo relies on when it steps back to
// the entry before it.
void CurveEditor::PushUndoSnapshot()
{
    const std::uint8_t* curve = CurveBytes();
    if (curve == nullptr)
    {
        // Snapshots of another size could not be restored into this one.
        ClearHistories();
        return;
    }
    const auto count = static_cast<std::size_t>(mPointCount);
    if (!mUndoHistory.empty())
    {
        // Compared in place, so that a drag that leaves the curve as it was copies nothing.
        const std::vector<float>& last = mUndoHistory.back();
        bool same = last.size() == count;
        for (std::size_t i = 0; same && i < count; ++i)
            same = last[i] == FloatAt(curve, i);
        if (same)
            return;
    }
    std::vector<float> snapshot(count);
    std::memcpy(snapshot.data(), curve, count * sizeof(float));
    Append(mUndoHistory, snapshot);
    mRedoHistory.clear();
    Append(mRedoHistory, snapshot);
}

void CurveEditor::Restore(const std::vector<float>& inSnapshot)
{
    // Set before publishing, so that the Refresh the notification leads to finds it and records no
    // snapshot.
    mHistoryStep = true;
    mCurve = inSnapshot;
    PublishCurve(true);
}

void CurveEditor::Undo()
{
    widgetlog::GuardedFor(*this, "Undo", [&] {
        if (CurveBytes() == nullptr)
            return ClearHistories();
        // A single entry is the current curve itself, with nothing before it to return to.
        if (mUndoHistory.size() <= 1)
            return;
        // From the entries A, B this moves B to the redo history and publishes A.
        std::vector<float> undone = std::move(mUndoHistory.back());
        mUndoHistory.pop_back();
        Append(mRedoHistory, undone);
        Restore(mUndoHistory.back());
    });
}

void CurveEditor::Redo()
{
    widgetlog::GuardedFor(*this, "Redo", [&] {
        if (CurveBytes() == nullptr)
            return ClearHistories();
        if (mRedoHistory.empty())
            return;
        std::vector<float> redone = std::move(mRedoHistory.back());
        mRedoHistory.pop_back();
        // The restored curve goes on top of the undo history, so that its last entry is again the
        // one shown.
        Append(mUndoHistory, redone);
        Restore(mUndoHistory.back());
    });
}

void CurveEditor::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    const float scale = Scale();
    // A disabled editor shows a faint curve and fill, without glow, preview, head marks or trails.
    if (!isEnabled())
    {
        const juce::Colour faded = mColour.withAlpha(0.05f);
        inGraphics.setColour(faded);
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(6.0f * scale));
        inGraphics.fillPath(mFillPath);
        return;
    }
    ALookAndFeel* lookAndFeel = ALookAndFeel::getInstance();
    const float thickness = 3.0f * scale;
    const float glow = mGlowSize * 50.0f * scale;
    lookAndFeel->DrawGlowingPath(inGraphics, mCurvePath, mColour, thickness, glow);
    inGraphics.setColour(mColour.withAlpha(mAlphaValue * 0.3f));
    inGraphics.fillPath(mFillPath);
    // The preview has its own colour, and its path is empty when no range is being shaped.
    lookAndFeel->DrawGlowingPath(inGraphics, mEditPath, mPreviewColour, thickness, glow);
    inGraphics.setColour(mBrightColour);
    inGraphics.fillPath(mHeadMarks);
    lookAndFeel->DrawGlowingPath(inGraphics, mHeadMarks, mBrightColour, thickness, glow);
    // Drawn last so that the trails lie on top of the curve, with the same fading as in the small
    // view but a wider pen.
    juce::Colour colour = mBrightColour.withAlpha(1.0f);
    for (const juce::Path& trail : mTrailPaths)
    {
        inGraphics.setColour(colour);
        inGraphics.strokePath(trail, juce::PathStrokeType(6.0f * scale));
        colour = colour.withMultipliedAlpha(0.8f);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
