/*
 * Reads five equaliser bands from normalised parameters, shows them as pins and one combined
 * response curve, and writes mouse drags back. A band parameter change, a resize or a drag ends in
 * Refresh, which updates band values, pins and biquad sections and forgets which curve columns
 * were built. The curve itself is built in Draw, over the columns near the clip. Pin events arrive
 * through the Point methods and become SetValue calls between a begin and an end of edit; drag
 * edits stay open in mEdits until release, hiding, disabling or destruction. Conversions between
 * pixels, hertz and normalised values exist in both directions and must be changed together.
 */
#include "jucecorvanelib/src/widgets/displays/ParamEQEditor.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/displays/DisplayParamIds.h"
#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Tables = EqualiserTables;

namespace {

// Bands are numbered 0 to 4 from low to high. IsBell and IdsOf rely on the shelves being the two
// ends of that range.
constexpr int kLowShelf = 0;
constexpr int kHighShelf = 4;
constexpr int kLabelWidth = 40;

bool IsBell(int inBand)
{
    return inBand > kLowShelf && inBand < kHighShelf;
}

// The Q table is nominal over three decades; the axis spans 20000 / 12 (integers).
const double kQCorrection = std::pow(2.0, 1.0 - std::log10(1666.0) / std::log10(1000.0));

// The part of a line inside an area, as fractions of its length; empty when none is.
juce::Range<double> PartInside(const juce::Line<float>& inLine, const juce::Rectangle<float>& inArea)
{
    // Each axis narrows the range low..high to the fractions at which the line crosses the area's
    // two bounds. A horizontal line from x 0 to 200 against an area from x 50 to 100 gives 0.25 to
    // 0.5.
    double low = 0.0;
    double high = 1.0;
    const std::pair<double, double> axes[] = {{inLine.getStartX(), inLine.getEndX()},
                                              {inLine.getStartY(), inLine.getEndY()}};
    const std::pair<double, double> bounds[] = {{inArea.getX(), inArea.getRight()}, {inArea.getY(), inArea.getBottom()}};
    for (std::size_t axis = 0; axis < 2; ++axis)
    {
        const auto [start, end] = axes[axis];
        const auto [min, max] = bounds[axis];
        // A line parallel to this axis has no crossing, and the division below would be by zero.
        // It is either wholly outside, which ends the search, or puts no limit on the range.
        if (start == end)
        {
            if (start < min || start > max)
                return {};
            continue;
        }
        const double a = (min - start) / (end - start);
        const double b = (max - start) / (end - start);
        // The min and max make the result independent of the line's direction: one drawn right to
        // left meets the far bound first.
        low = std::max(low, std::min(a, b));
        high = std::min(high, std::max(a, b));
    }
    return low < high ? juce::Range<double>(low, high) : juce::Range<double>();
}

// The dashes that juce::Graphics::drawDashedLine draws one by one, as one path: the same
// segments (none shares a pixel with the next), filled at once. Only the dashes over inPart (of
// the line's length) are built, from the start of the pattern's period before it.
juce::Path DashedLinePath(const juce::Line<float>& inLine, const float* inDashes, int inCount, float inThickness,
                          juce::Range<double> inPart)
{
    juce::Path path;
    const juce::Point<double> delta((inLine.getEnd() - inLine.getStart()).toDouble());
    const double length = delta.getDistanceFromOrigin();
    // Positions along the line are fractions of its length, so this converts dash lengths from
    // pixels. A zero length gives infinity here, and the length test below returns before it is
    // used.
    const double onePixel = 1.0 / length;
    double period = 0.0;
    for (int k = 0; k < inCount; ++k)
        period += inDashes[k] * onePixel;
    // Dashes of no length (a display of no height) would never reach the end.
    if (length < 0.1 || inPart.isEmpty() || !(period > 0.0))
        return path;
    int n = 0;
    // Starting on a multiple of the period keeps dashes in place whatever part is asked for. With
    // a length of 70 and dashes 5 and 2, the period is 0.1; a part from 0.25 starts at 0.2.
    for (double along = std::floor(inPart.getStart() / period) * period; along < inPart.getEnd();)
    {
        const double start = along;
        along += inDashes[n] * onePixel;
        n = (n + 1) % inCount;
        // n has already moved on, so an odd n means the entry just consumed was an even one, a
        // dash; the other entries are gaps. The end is capped at 1.0 so that the last dash doesn't
        // run past the line.
        if ((n & 1) != 0)
            path.addLineSegment({inLine.getStart() + (delta * start).toFloat(),
                                 inLine.getStart() + (delta * std::min(1.0, along)).toFloat()},
                                inThickness);
    }
    return path;
}

} // namespace

// Gives positions in the parameter list, not parameter ids; IdAt turns one into the other. Shelves
// take three positions and bells four: band 0 has 0 to 2, band 1 has 3 to 6, band 2 has 7 to 10,
// band 3 has 11 to 14 and band 4 has 15 to 17, which makes the 18 required ones.
ParamEQ::SBandIds ParamEQ::IdsOf(int inBand)
{
    if (inBand == kLowShelf)
        return {0, 1, -1, 2};
    if (inBand == kHighShelf)
        return {15, 16, -1, 17};
    return {4 * inBand - 1, 4 * inBand, 4 * inBand + 1, 4 * inBand + 2};
}

ParamEQ::ParamEQAttribute ParamEQ::GetParamEQAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    ParamEQAttribute attribute;
    if (const auto* colour = Utils::GetAttribute(Names::kColor, inNode, style))
        attribute.mColour = AColour::ColourFromAttribute(colour, ioShared);
    // A point larger than any screen only overflows the drawing.
    attribute.mPointSize = std::clamp(Tables::AttributeNumber(Names::kPointSize, inNode, style, attribute.mPointSize),
                                      -static_cast<int>(Utils::kMaxExtent), static_cast<int>(Utils::kMaxExtent));
    attribute.mDBLines = Tables::AttributeNumber(Names::kDbLines, inNode, style, attribute.mDBLines);
    attribute.mFreqLines = Tables::AttributeNumber(Names::kFreqLines, inNode, style, attribute.mFreqLines);
    // Every grid line is labelled and keeps its dashes cached: more lines than a plot has room
    // for would only cost each paint.
    for (const auto& [name, lines] : {std::pair<const char*, int>(Names::kDbLines, attribute.mDBLines),
                                      std::pair<const char*, int>(Names::kFreqLines, attribute.mFreqLines)})
        if (lines > kMaxGridLines)
            throw CException(std::string("param-eq: attribute ") + name + " " + std::to_string(lines) + " is above " +
                                 std::to_string(kMaxGridLines),
                             __FILE__, __LINE__);
    // The switches compare with 1, so another number such as 2 counts as off. A missing attribute
    // leaves the grid on and the glow and the inverted Q off.
    attribute.mDrawGrid = Tables::AttributeNumber(Names::kDrawGrid, inNode, style, 1) == 1;
    attribute.mDrawGlow = Tables::AttributeNumber(Names::kDrawGlow, inNode, style, 0) == 1;
    attribute.mInvertedQ = Tables::AttributeNumber(Names::kInvertedQ, inNode, style, 0) == 1;
    if (const auto* pin = Utils::GetAttribute(Names::kPinImage, inNode, style))
        attribute.mPinImage = xml_tools::ReplaceConstants(pin->value(), ioShared.mStringConstants);
    // The image loaded here is dropped again: the load is a check that reports a missing pin image
    // before the widget is built. The constructor loads it by name for use.
    if (!attribute.mPinImage.empty())
    {
        juce::Image image;
        if (!CorvaneImageManager::getInstance()->LoadImage(attribute.mPinImage, image, false, false))
            throw CException("Can't find image " + attribute.mPinImage + " for param-eq ", "GetParamEQAttribute", 936);
    }
    return attribute;
}

// The caller owns the returned pointer. The parameter count is checked before the attributes are
// read, and the constructor checks it again for displays made without this method.
ParamEQ* ParamEQ::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    std::vector<std::uint32_t> ids = DisplayParamIds(params, inNode);
    RequireParamCount(ids, kRequiredParamCount, Names::kParamEqElement, inTitle);
    const ParamEQAttribute attribute = GetParamEQAttribute(inNode, ioShared);
    return std::make_unique<ParamEQ>(inTitle, attribute, ioShared.mParamControllerGenerator, std::move(ids)).release();
}

// Base classes are initialised before members, so IViewControlled gets inParamIds before mParamIds
// moves from it. The body must use mParamIds, as the argument has been emptied by then.
ParamEQ::ParamEQ(const std::string& inName, const ParamEQAttribute& inAttribute,
                 DeclarativeUI::IParameterControllerGenerator* inGenerator, std::vector<std::uint32_t> inParamIds)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(std::move(inParamIds)),
      mColour(inAttribute.mColour),
      mPointSize(inAttribute.mPointSize),
      mDBLines(inAttribute.mDBLines),
      mNumGridLines(inAttribute.mFreqLines),
      mDrawGrid(inAttribute.mDrawGrid),
      mDrawGlow(inAttribute.mDrawGlow),
      mInvertedQ(inAttribute.mInvertedQ),
      mEdits([this](std::uint32_t inParamId) { return GetParameterController(inParamId); })
{
    RequireParamCount(mParamIds, kRequiredParamCount, Names::kParamEqElement, inName);
    SetClickOnMouseDown(true);
    if (mNumGridLines <= 0)
        throw std::runtime_error(std::string(Names::kParamEqElement) + " " + inName + ": attribute " + Names::kFreqLines +
                                 " must be greater than 0");
    // The gain grid divides by it as the frequency grid does by its count.
    if (mDBLines <= 0)
        throw std::runtime_error(std::string(Names::kParamEqElement) + " " + inName + ": attribute " + Names::kDbLines +
                                 " must be greater than 0");

    for (int band = 0; band < kBandCount; ++band)
    {
        const std::size_t b = static_cast<std::size_t>(band);
        const SBandIds ids = IdsOf(band);
        // These defaults stand in for unbound positions. They have to be set here because
        // UpdateBand falls back on the value already in the member.
        const float defaultFrequency = band == kLowShelf ? 0.0f : band == kHighShelf ? 0.7f : 0.5f;
        const float defaultGain = IsBell(band) ? 0.5f : 0.6f;
        mFrequency[b] = ReadValue(ids.mFrequency, defaultFrequency);
        mGain[b] = ReadValue(ids.mGain, defaultGain);
        mQ[b] = ids.mQ >= 0 ? ReadValue(ids.mQ, 0.5f) : 0.0f;
        // Rounding up makes a switch value above 0 count as on: 0.1 becomes 1, while 0 stays 0.
        mOn[b] = static_cast<int>(std::ceil(ReadValue(ids.mSwitch, 0.0f)));
        if (IdAt(ids.mFrequency) != kNoParamId)
        {
            const MappingTools::Mapping& mapping = GetParameterController(IdAt(ids.mFrequency))->GetMapping();
            // A mapping other than 0 to 1 is taken as the band's own range in hertz. Otherwise the
            // member defaults stay: 20 to 20000 for the low shelf, and 0 to 0 for the others,
            // which the conversions read as no range.
            if (mapping.GetMin() != 0.0f || mapping.GetMax() != 1.0f)
            {
                mBandMinFreq[b] = mapping.GetMin();
                mBandMaxFreq[b] = mapping.GetMax();
            }
        }
    }

    const int pinSize = GetScaledPointSize();
    for (int band = 0; band < kBandCount; ++band)
    {
        // Pins are pushed in band order, since mPoints is indexed by band elsewhere. The vector
        // owns them; addAndMakeVisible merely makes them children. The centre of 100, 100 is
        // provisional until Refresh places them.
        auto pin = std::make_unique<DraggablePoint>("Point " + std::to_string(band), this, band, juce::Point<int>(0, 0),
                                                    kPinReferenceSize);
        pin->setSize(pinSize, pinSize);
        pin->SetColour(mColour);
        addAndMakeVisible(pin.get(), -1);
        pin->SetCentre(100, 100);
        mPoints.push_back(std::move(pin));
    }
    // The id after the 18 required ones selects the band. Without it mSelectedBandParamId stays -1
    // and SelectBand does nothing.
    if (mParamIds.size() > kRequiredParamCount)
        mSelectedBandParamId = static_cast<int>(mParamIds[kRequiredParamCount]);
    if (!inAttribute.mPinImage.empty())
        LoadImage(Names::kPinImage, inAttribute.mPinImage, true);
    mGridColour = mColour.withAlpha(0.2f);
    // Must follow the creation of the pins, because UpdateBand dereferences mPoints for each band.
    Refresh();
}

// A display deleted in the middle of a drag still has edits open. They are closed here, while the
// base class that supplies the controllers still exists.
ParamEQ::~ParamEQ()
{
    widgetlog::Guarded(getName().toStdString(), "destruction", [&] { mEdits.EndAll(); });
}

// A negative position, such as the -1 that shelves carry for Q, and one past the end of the list
// both give kNoParamId, so callers need no range test of their own.
std::uint32_t ParamEQ::IdAt(int inPosition) const
{
    return inPosition >= 0 && static_cast<std::size_t>(inPosition) < mParamIds.size()
               ? mParamIds[static_cast<std::size_t>(inPosition)]
               : kNoParamId;
}

float ParamEQ::ReadValue(int inPosition, float inDefault)
{
    const std::uint32_t id = IdAt(inPosition);
    return id == kNoParamId ? inDefault : GetParameterController(id)->GetValue();
}

// The fraction is cut off: a point size of 10 at a rendering scale of 1.25 gives 12.
int ParamEQ::GetScaledPointSize() const
{
    return static_cast<int>(static_cast<float>(mPointSize) * GetRenderingScale());
}

// Ratio of the current height to the one recorded by InitAfterBuild: built at 200 and now 300
// high, lines get 1.5 times as thick. Until InitAfterBuild runs, the reference is 1 and the scale
// equals the height in pixels.
float ParamEQ::LineScale() const
{
    return static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight);
}

// Inversion mirrors the normalised value before the table is read, so 0.2 looks up 0.8.
// kQCorrection, about 0.95, then scales the result.
float ParamEQ::GetQ(float inValue) const
{
    return Tables::Lookup(Tables::kQs, mInvertedQ ? 1.0f - inValue : inValue) * static_cast<float>(kQCorrection);
}

// The table gives a frequency in hertz. A band with its own range then takes that value's linear
// position between kTableMinHz and kTableMaxHz and applies it to its range: halfway, a band from
// 100 to 1100 Hz gives 600. XToNormalizedFrequency undoes both steps in reverse order.
double ParamEQ::GetBandFrequency(int inBand, float inValue) const
{
    float frequency = inValue >= 1.0f ? static_cast<float>(mMaxFreq) : Tables::Lookup(Tables::kFrequencies, inValue);
    const std::size_t b = static_cast<std::size_t>(inBand);
    if (mBandMinFreq[b] >= 0.0f && mBandMaxFreq[b] > mBandMinFreq[b])
    {
        const float t = std::clamp((frequency - Tables::kTableMinHz) / (Tables::kTableMaxHz - Tables::kTableMinHz), 0.0f, 1.0f);
        frequency = mBandMinFreq[b] * (1.0f - t) + mBandMaxFreq[b] * t;
    }
    return frequency;
}

double ParamEQ::XToFrequency(int inX) const
{
    const int plotWidth = PlotWidth();
    if (plotWidth <= 0)
        return mMinFreq;
    const double ratio = mMaxFreq / mMinFreq;
    return mMinFreq * std::pow(10.0, (inX - mLeftMargin) * std::log10(ratio) / plotWidth);
}

double ParamEQ::FrequencyToX(double inHz) const
{
    // A band at 0 Hz (or below the axis) stands on the axis minimum, not at minus infinity.
    const double hz = std::max(inHz, static_cast<double>(mMinFreq));
    const double ratio = mMaxFreq / mMinFreq;
    return std::floor(mLeftMargin + PlotWidth() * std::log2(hz / mMinFreq) / std::log2(ratio));
}

// The axis runs from -30 to +30 dB. At a height of 201 the plot is 200 high, so +30 dB falls on 1,
// 0 dB on 101 and -30 dB on 201. Values beyond the range land outside the plot; BuildCurve clamps
// them.
double ParamEQ::GainToY(double inDb) const
{
    return (getHeight() - mBottomMargin) - (mDBRange + inDb) * PlotHeight() / (2.0 * mDBRange);
}

double ParamEQ::GetBandX(int inBand, double inValue) const
{
    return FrequencyToX(GetBandFrequency(inBand, static_cast<float>(inValue)));
}

// Inverse of GetBandFrequency for a drag. The second value returned is on the table's scale, which
// for a band with its own range is not the band's frequency.
std::pair<double, double> ParamEQ::XToNormalizedFrequency(int inBand, double inX) const
{
    double frequency = std::trunc(XToFrequency(static_cast<int>(inX)));
    const std::size_t b = static_cast<std::size_t>(inBand);
    if (mBandMinFreq[b] >= 0.0f && mBandMaxFreq[b] > mBandMinFreq[b])
    {
        // Maps the band's own range back to the table's, so that the search below compares like
        // with like. A column outside the band's range stops at its nearer end.
        const double t = std::clamp((frequency - mBandMinFreq[b]) / (mBandMaxFreq[b] - mBandMinFreq[b]), 0.0, 1.0);
        frequency = Tables::kTableMinHz * (1.0 - t) + Tables::kTableMaxHz * t;
    }
    const auto& table = Tables::kFrequencies;
    const int last = static_cast<int>(table.size()) - 1;
    // Searches from the top for the highest entry not above the frequency, then interpolates. With
    // five entries, a frequency halfway between entries 2 and 3 gives 2.5 / 4 = 0.625. The next
    // entry was already found to be above the frequency, so the divisor can't be zero.
    for (int k = last; k >= 0; --k)
    {
        const double entry = table[static_cast<std::size_t>(k)];
        if (entry > frequency)
            continue;
        // The last entry has no successor to interpolate towards; reading one would run past the
        // table.
        if (k == last)
            return {1.0, frequency};
        const double next = table[static_cast<std::size_t>(k) + 1];
        return {(k + (frequency - entry) / (next - entry)) / last, frequency};
    }
    return {0.0, frequency};
}

void ParamEQ::UpdateBand(int inBand)
{
    const std::size_t b = static_cast<std::size_t>(inBand);
    const SBandIds ids = IdsOf(inBand);
    // Unbound positions keep their defaults.
    mFrequency[b] = ReadValue(ids.mFrequency, mFrequency[b]);
    mGain[b] = ReadValue(ids.mGain, mGain[b]);
    if (ids.mQ >= 0)
        mQ[b] = ReadValue(ids.mQ, mQ[b]);
    mOn[b] = static_cast<int>(std::ceil(ReadValue(ids.mSwitch, static_cast<float>(mOn[b]))));

    DraggablePoint& pin = *mPoints[b];
    const int x = static_cast<int>(GetBandX(inBand, mFrequency[b]));
    // The pin's height follows the normalised gain directly, 1 at the top margin and 0 at the
    // bottom. PointDragged inverts this line and must change with it.
    const int y = mTopMargin + static_cast<int>(static_cast<float>(PlotHeight()) * (1.0f - mGain[b]));
    pin.SetCentre(x, y);
    pin.setVisible(mOn[b] != 0);
    // Recomputes the sections of the five bands, not just this one.
    ComputeCoefficients();
}

// Reads the band members, so they have to be current before the call. The gain table holds linear
// factors, turned into decibels here: a factor of 2 gives about 6.02 dB. The sections describe the
// inverse of each band, which BuildCurve makes good by negating its level.
void ParamEQ::ComputeCoefficients()
{
    for (int band = 0; band < kBandCount; ++band)
    {
        const std::size_t b = static_cast<std::size_t>(band);
        const double gainDb = 20.0 * std::log10(Tables::Lookup(Tables::kGains, mGain[b]));
        const Tables::EBandShape shape = band == kLowShelf    ? Tables::EBandShape::kLowShelf
                                         : band == kHighShelf ? Tables::EBandShape::kHighShelf
                                                              : Tables::EBandShape::kBell;
        mSections[b] = Tables::InverseBandSection(shape, GetBandFrequency(band, mFrequency[b]), gainDb, GetQ(mQ[b]));
    }
}

double ParamEQ::GetBandMagnitude(int inBand, double inHz) const
{
    return Tables::Magnitude(mSections[static_cast<std::size_t>(inBand)], inHz);
}

// Being built from the inverse sections, the result falls where the equaliser boosts: 0.5 here is
// drawn as about +6 dB.
double ParamEQ::GetResponseMagnitude(double inHz) const
{
    return Tables::ProductMagnitude(mSections, mOn, inHz);
}

void ParamEQ::BuildCurve(juce::Range<int> inDrawn)
{
    const int plotWidth = PlotWidth();
    const float plotHeight = static_cast<float>(PlotHeight());
    const float top = static_cast<float>(mTopMargin);
    // The column of 20000 Hz, where the curve ends; DrawGainGrid uses the same formula so that its
    // lines stop with it.
    const int end20k = static_cast<int>(std::floor(mLeftMargin + plotWidth * std::log2(20000.0 / 12.0) / std::log2(1666.0)));
    auto level = [&](double inHz) { return -20.0 * std::log10(GetResponseMagnitude(inHz)); };
    auto yOf = [&](double inDb) { return std::clamp(static_cast<float>(GainToY(inDb)), top, top + plotHeight); };
    // Every switched-on band at 0 dB: the response is flat, evaluated once.
    bool flat = true;
    for (std::size_t b = 0; b < mOn.size(); ++b)
        flat = flat && (mOn[b] == 0 || mGain[b] == 0.5f);

    // The level at the axis minimum, clamped to the plot like the other columns. For a flat
    // response it serves each column, which spares their evaluation.
    const float firstY = yOf(level(mMinFreq));
    Tables::BuildCurvePaths(
        mCurvePath, mFillPath,
        [&](int inColumn) { return flat ? firstY : yOf(level(XToFrequency(mLeftMargin + 1 + inColumn))); },
        std::max(0, end20k - 1 - mLeftMargin), inDrawn, !flat, mLeftMargin, firstY, static_cast<float>(getWidth()),
        plotHeight / 2.0f);
    // Tells Draw which columns the paths cover, so that a repaint with the same range reuses them.
    mCurveColumns = inDrawn;
}

// The curve isn't built here. Clearing mCurveColumns makes it differ from whatever range the next
// Draw asks for, and that forces BuildCurve.
void ParamEQ::Refresh()
{
    for (int band = 0; band < kBandCount; ++band)
        UpdateBand(band);
    mCurveColumns.reset();
    repaint();
}

void ParamEQ::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        // The test for -1 comes first because an unbound selector would otherwise be compared as
        // 4294967295. A changed selection touches the pins alone and leaves the curve as it is.
        if (mSelectedBandParamId != -1 && inParamId == static_cast<std::uint32_t>(mSelectedBandParamId))
        {
            SelectBand(GetParameterController(inParamId)->GetDiscreteIndex(), false);
            return;
        }
        // Other ids, including the kNoParamId that OnResized and PointDragged pass, update the
        // whole display.
        Refresh();
    });
}

void ParamEQ::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    // A display built with no height still needs a finite line-width scale.
    mReferenceHeight = std::max(1, getHeight());
}

void ParamEQ::OnResized()
{
    SmartComponent::OnResized();
    const int pinSize = GetScaledPointSize();
    // setSize keeps a pin's top left corner, which shifts its centre. The refresh below puts the
    // centres back, so it has to come after this loop.
    for (const auto& pin : mPoints)
        pin->setSize(pinSize, pinSize);
    ParameterChanged(kNoParamId);
}

void ParamEQ::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        SmartComponent::visibilityChanged();
        // A pin hidden during a drag may not get its release, so the open edits end here.
        // enablementChanged does the same for a disabled display.
        if (!isVisible())
            mEdits.EndAll();
    });
}

void ParamEQ::enablementChanged()
{
    widgetlog::Guarded(getName().toStdString(), "enablementChanged", [&] {
        SmartComponent::enablementChanged();
        if (!isEnabled())
            mEdits.EndAll();
    });
}

// Ignores a band out of range, and does nothing when no parameter holds the selection. Five bands
// spread over 0 to 1 in steps of 0.25, so band 3 is written as 0.75. A change coming from the
// parameter isn't written back, which stops an echo.
void ParamEQ::SelectBand(int inBand, bool inFromUser)
{
    if (inBand < 0 || inBand >= kBandCount || mSelectedBandParamId == -1)
        return;
    // Deselecting comes before selecting, so choosing the current band again leaves it selected.
    if (mSelectedBand < static_cast<std::uint64_t>(kBandCount))
        mPoints[static_cast<std::size_t>(mSelectedBand)]->SetSelected(false);
    mSelectedBand = static_cast<std::uint64_t>(inBand);
    mPoints[static_cast<std::size_t>(inBand)]->SetSelected(true);
    // A selection that came from the parameter is already there.
    if (inFromUser)
        WriteAlone(static_cast<std::uint32_t>(mSelectedBandParamId), false, static_cast<float>(inBand) * 0.25f);
}

// Begins and ends the edit on the controller itself, outside mEdits, so GetOpenEdits doesn't list
// it.
void ParamEQ::WriteAlone(std::uint32_t inParamId, bool inNotify, float inValue)
{
    IParameterController* controller = GetParameterController(inParamId);
    controller->BeginEdit();
    SetValue(inParamId, inNotify, inValue);
    controller->EndEdit();
}

void ParamEQ::PointPressed(DraggablePoint*, int inBand, const juce::Point<int>&, const juce::MouseEvent&)
{
    SelectBand(inBand, true);
    // A right-button drag changes Q relative to its value at the press. Shelves have no Q and
    // leave the stored value alone.
    if (IsBell(inBand))
        mQAtPress = mQ[static_cast<std::size_t>(inBand)];
}

void ParamEQ::PointDragged(DraggablePoint*, int inBand, const juce::Point<int>& inCentre, const juce::MouseEvent& inEvent)
{
    // At least 1, since both results below divide by it and the plot may have no height.
    const float plotHeight = static_cast<float>(std::max(1, PlotHeight()));
    const float frequency = static_cast<float>(std::clamp(XToNormalizedFrequency(inBand, inCentre.x).first, 0.0, 1.0));
    const bool qMode = inEvent.mods.isRightButtonDown();
    // The value has two meanings. With the right button it is the distance dragged since the press
    // in plot heights, positive downwards. Otherwise it is the gain at the pin's place: in a plot
    // 200 high with a top margin of 1, a centre at y 51 gives 1 - 50 / 200 = 0.75.
    const float value = qMode ? std::clamp(static_cast<float>(inEvent.getDistanceFromDragStartY()) / plotHeight, -1.0f, 1.0f)
                              : std::clamp(1.0f - static_cast<float>(inCentre.y - mTopMargin) / plotHeight, 0.0f, 1.0f);
    ApplyMouseToBand(inBand, frequency, value, qMode);
    ParameterChanged(kNoParamId);
}

void ParamEQ::PointReleased(DraggablePoint*, int, const juce::Point<int>&)
{
    mEdits.EndAll();
}

void ParamEQ::PointDoubleClicked(DraggablePoint*, int inBand, const juce::MouseEvent& inEvent)
{
    // The right button belongs to the Q drag, so a double click with it leaves the gain alone.
    if (inEvent.mods.isRightButtonDown())
        return;
    const std::uint32_t id = IdAt(IdsOf(inBand).mGain);
    if (id == kNoParamId)
        return;
    // The gain back to 0 dB.
    WriteAlone(id, true, 0.5f);
}

void ParamEQ::ApplyMouseToBand(int inBand, float inFrequency, float inValue, bool inQMode)
{
    auto write = [&](int inPosition, float inNewValue) {
        const std::uint32_t id = IdAt(inPosition);
        if (id == kNoParamId)
            return;
        // The edit begins before the write and isn't ended here: PointReleased or another caller
        // of EndAll closes it, so a drag's writes fall inside the bracket.
        mEdits.Begin(id);
        SetValue(id, true, inNewValue);
    };
    const SBandIds ids = IdsOf(inBand);
    if (inQMode)
    {
        // Counting from the value at the press keeps successive moves from adding up. Dragging up
        // a quarter of the plot gives -0.25, and a Q of 0.5 becomes 0.75.
        if (ids.mQ >= 0)
            write(ids.mQ, std::clamp(mQAtPress - inValue, 0.0f, 1.0f));
        return;
    }
    write(ids.mFrequency, inFrequency);
    write(ids.mGain, inValue);
}

void ParamEQ::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    if (mDrawGrid)
    {
        // The frequency grid goes first: the gain grid sets a font height of 8 on the context,
        // which would carry over to the frequency labels, as they set no font.
        DrawFrequencyGrid(inGraphics);
        DrawGainGrid(inGraphics);
    }
    const float scale = LineScale();
    // The columns whose line or glow reach into the clip: the glow is the widest, wider than the
    // three line widths a mitered join juts out at most.
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    const int reach = static_cast<int>(std::ceil(std::min(30.0f * scale, static_cast<float>(getWidth())))) + 2;
    // Subtracting the left margin and 1 turns x into the column index BuildCurve uses. At scale 1
    // with no left margin, a clip from 100 to 150 has a reach of 32 and gives 67 to 181.
    const juce::Range<int> drawn(clip.getX() - reach - mLeftMargin - 1, clip.getRight() + reach - mLeftMargin - 1);
    if (mCurveColumns != drawn)
        BuildCurve(drawn);
    inGraphics.setColour(mColour);
    if (mDrawGlow)
        ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, mCurvePath, mColour, 3.0f * scale, 30.0f * scale);
    else
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(3.0f * scale));
    inGraphics.setColour(mColour.withMultipliedAlpha(0.2f));
    inGraphics.fillPath(mFillPath);
}

// The reference holds until a later call with a higher index, which may move the vector's
// elements; callers fill the path at once. The index must belong to a single line, or two lines
// would rebuild each other's entry at each paint.
const juce::Path& ParamEQ::DashedLine(std::size_t inIndex, const juce::Line<float>& inLine, float inScale,
                                      const juce::Rectangle<int>& inClip)
{
    if (mDashedLines.size() <= inIndex)
        mDashedLines.resize(inIndex + 1);
    SDashedLine& cached = mDashedLines[inIndex];
    // A dash shows where its width (and a pixel of smoothing) reaches into the clip.
    const juce::Range<double> part = PartInside(inLine, inClip.toFloat().expanded(inScale + 1.0f));
    if (cached.mLine != inLine || cached.mScale != inScale || cached.mPart != part)
    {
        // Below a pixel a pattern shows as a faint line whatever its period: it repeats once a pixel
        // at least, which bounds the dashes of a display drawn far below its built height.
        const float patternScale = std::max(inScale, 1.0f / 7.0f);
        // At scale 2 the pattern is 10 on and 4 off. At 0.05 the floor of 1/7 gives about 0.71 and
        // 0.29, one pixel in total, while the stroke keeps its width of 0.05.
        const float dashes[] = {5.0f * patternScale, 2.0f * patternScale};
        cached.mPath = DashedLinePath(inLine, dashes, 2, inScale, part);
        cached.mLine = inLine;
        cached.mScale = inScale;
        cached.mPart = part;
    }
    return cached.mPath;
}

// Steps by equal ratios, which stand evenly on the logarithmic axis: with two lines, 12, about
// 489.8 and the maximum. The first and last steps get a label and no line, so a count of 1 draws
// no dashed line.
void ParamEQ::DrawFrequencyGrid(juce::Graphics& inGraphics)
{
    const float scale = LineScale();
    const int height = getHeight();
    const int fontHeight = static_cast<int>(GetFont().getHeight());
    const int lines = mNumGridLines;
    for (int i = 0; i <= lines; ++i)
    {
        // Single precision, as the labels' rounding down expects (489.79993 reads 489.7).
        const float frequency = static_cast<float>(mMinFreq) *
                                std::pow(static_cast<float>(mMaxFreq / mMinFreq), static_cast<float>(i) / static_cast<float>(lines));
        const int x = static_cast<int>(FrequencyToX(frequency));
        if (i == 0)
        {
            inGraphics.setColour(mGridColour);
            inGraphics.drawText(Tables::FormatValue(frequency) + "Hz", x - kLabelWidth / 2, height - fontHeight,
                                kLabelWidth, fontHeight, juce::Justification::centred, false);
        }
        else if (i == lines)
        {
            // Labels the end with mMaxFreq itself; the computed frequency, 12 * 1666, would read
            // about 19992.
            inGraphics.setColour(mGridColour);
            inGraphics.drawText(Tables::FormatValue(mMaxFreq), x - kLabelWidth / 2 - 12, height - fontHeight,
                                kLabelWidth + mRightMargin, fontHeight, juce::Justification::centred, false);
        }
        else
        {
            inGraphics.setColour(mGridColour);
            inGraphics.fillPath(DashedLine(static_cast<std::size_t>(i),
                                           {static_cast<float>(x), static_cast<float>(mTopMargin), static_cast<float>(x),
                                            static_cast<float>(height - mBottomMargin)},
                                           scale, inGraphics.getClipBounds()));
            inGraphics.drawText(Tables::FormatValue(frequency), x - 3 - kLabelWidth / 2, height - fontHeight, kLabelWidth,
                                fontHeight, juce::Justification::centred, false);
        }
    }
}

// Runs from -lines to +lines around 0 dB. With two lines, the labels are -30, -15, 0, 15 and 30,
// and lines are drawn at -15, 0 and 15, since the outermost steps get a label alone.
void ParamEQ::DrawGainGrid(juce::Graphics& inGraphics)
{
    const float scale = LineScale();
    const int end20k = static_cast<int>(std::floor(mLeftMargin + PlotWidth() * std::log2(20000.0 / 12.0) / std::log2(1666.0)));
    inGraphics.setFont(juce::Font(8.0f));
    const int lines = mDBLines;
    for (int i = -lines; i <= lines; ++i)
    {
        const int y = static_cast<int>(std::floor(GainToY((mDBRange / lines) * i)));
        if (i > -lines && i < lines)
        {
            inGraphics.setColour(mGridColour);
            const juce::Line<float> line(static_cast<float>(mLeftMargin), static_cast<float>(y),
                                         static_cast<float>(end20k - 1), static_cast<float>(y));
            // The 0 dB line is solid and keeps a width of 1 at each scale. The dashed ones take
            // cache indices above those of the frequency grid: with 10 frequency and 2 gain lines,
            // the former use 1 to 9 and the latter 12 and 14.
            if (i == 0)
                inGraphics.drawLine(line, 1.0f);
            else
                inGraphics.fillPath(DashedLine(static_cast<std::size_t>(mNumGridLines + 1 + lines + i), line, scale,
                                               inGraphics.getClipBounds()));
        }
        inGraphics.setColour(mColour);
        const float labelDb = static_cast<float>(mDBRange) / static_cast<float>(lines) * static_cast<float>(i);
        inGraphics.drawText(Tables::FormatValue(labelDb) + " db", 0, y - 4, mLeftMargin - 4, 8,
                            juce::Justification::centred, false);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
