/*
 * Draws the response curve of a four-band equaliser, a low shelf, two bells and a high shelf, and
 * lets the mouse drag the bands' pins. Create parses and checks the XML attributes, then builds
 * the component. Refresh is the centre: it reads the parameters' normalized values into members,
 * designs the filter sections from them and stores the curve as paths in pixels, which Draw
 * strokes and fills. Mouse handlers write to the parameters and call Refresh, so the picture
 * follows the values read back. A press that hits a pin opens edits on that band's parameters, and
 * these must be closed again by release, hiding, disabling or destruction.
 */
#include "jucecorvanelib/src/widgets/displays/older_products/DeprecatedParamEq.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/displays/DisplayParamIds.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace Tables = EqualiserTables;

namespace {

// Pixels; also the height of the label boxes in both grids.
constexpr int kGridFontHeight = 8;

// The last table entry at or below the frequency; -1 below the table.
int LastEntryAtOrBelow(double inHz)
{
    // The scan runs through the whole table and the last match wins, which relies on ascending
    // entries.
    int index = -1;
    for (std::size_t k = 0; k < Tables::kFrequencies.size(); ++k)
        if (Tables::kFrequencies[k] <= inHz)
            index = static_cast<int>(k);
    return index;
}

// Prefixes the element's name, so a message shows which kind of widget rejected its attributes.
[[noreturn]] void Refuse(const std::string& inWhat)
{
    throw CException(std::string(Names::kParamEqElement) + ": " + inWhat, __FILE__, __LINE__);
}

} // namespace

// Gives positions in mParamIds, not parameter ids. Bands count from 0 here, while mSelectedBand
// and the pin methods count from 1. The shelves, 0 and 3, have no Q and carry -1 there, so callers
// test mQ before using it as an index.
DeprecatedParamEQ::SBandIds DeprecatedParamEQ::IdsOf(int inBandIndex)
{
    switch (inBandIndex)
    {
    case 0:
        return {0, 1, -1, 2};
    case 1:
        return {3, 4, 5, 6};
    case 2:
        return {7, 8, 9, 10};
    default:
        return {11, 12, -1, 13};
    }
}

// Fills in the attributes, keeping the struct's defaults for absent numbers, and throws on
// combinations the axis formulas cannot handle.
DeprecatedParamEQ::ParamEQAttribute DeprecatedParamEQ::GetParamEQAttribute(rapidxml::xml_node<char>* inNode,
                                                                           DeclarativeUI::SShared& ioShared)
{
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    ParamEQAttribute attribute;
    if (const auto* colour = Utils::GetAttribute(Names::kColor, inNode, style))
        attribute.mColour = AColour::ColourFromAttribute(colour, ioShared);
    attribute.mPointSize = Tables::AttributeNumber(Names::kPointSize, inNode, style, attribute.mPointSize);
    const bool hasMin = Utils::GetAttribute(Names::kMinFreq, inNode, style) != nullptr;
    const bool hasMax = Utils::GetAttribute(Names::kMaxFreq, inNode, style) != nullptr;
    // A lone limit would be paired with the default of the other end, giving an axis the XML did
    // not spell out.
    if (hasMin != hasMax)
        Refuse(std::string("attributes ") + Names::kMinFreq + " and " + Names::kMaxFreq + " must be given together");
    attribute.mMinFreq = Tables::AttributeNumber(Names::kMinFreq, inNode, style, attribute.mMinFreq);
    attribute.mMaxFreq = Tables::AttributeNumber(Names::kMaxFreq, inNode, style, attribute.mMaxFreq);
    attribute.mDBLines = Tables::AttributeNumber(Names::kDbLines, inNode, style, attribute.mDBLines);
    attribute.mFreqLines = Tables::AttributeNumber(Names::kFreqLines, inNode, style, attribute.mFreqLines);
    // Just the value 1 switches these on; a 2 counts as off.
    attribute.mDrawGrid = Tables::AttributeNumber(Names::kDrawGrid, inNode, style, 1) == 1;
    attribute.mDrawGlow = Tables::AttributeNumber(Names::kDrawGlow, inNode, style, 0) == 1;
    if (const auto* pin = Utils::GetAttribute(Names::kPinImage, inNode, style))
        attribute.mPinImage = xml_tools::ReplaceConstants(pin->value(), ioShared.mStringConstants);
    if (!attribute.mPinImage.empty())
    {
        juce::Image image;
        // Tests that the image can be loaded; the local copy is dropped and the constructor loads
        // the pin by name again.
        if (!CorvaneImageManager::getInstance()->LoadImage(attribute.mPinImage, image, false, false))
            throw CException("Can't find image " + attribute.mPinImage + " for param-eq ", "GetParamEQAttribute", 0);
    }
    const char* const limits[kBandCount][2] = {{Names::kMin1, Names::kMax1},
                                               {Names::kMin2, Names::kMax2},
                                               {Names::kMin3, Names::kMax3},
                                               {Names::kMin4, Names::kMax4}};
    for (std::size_t band = 0; band < kBandCount; ++band)
    {
        // -1 marks a limit as not given; GetBandFrequency then leaves the band on the full axis. A
        // minimum of 0 counts as given.
        attribute.mBandMinFreq[band] = Tables::AttributeNumber(limits[band][0], inNode, style, -1);
        attribute.mBandMaxFreq[band] = Tables::AttributeNumber(limits[band][1], inNode, style, -1);
    }

    // Axes the display cannot draw: a logarithm of 0, a ratio below 2, grids divided by 0 or a
    // table lookup with no segment between the axis' ends.
    if (attribute.mMinFreq < 1)
        Refuse(std::string(Names::kMinFreq) + " must be at least 1");
    // With a minimum of 100 the maximum has to reach 200.
    if (attribute.mMaxFreq / 2 < attribute.mMinFreq)
        Refuse(std::string(Names::kMaxFreq) + " must be at least twice " + Names::kMinFreq);
    if (attribute.mFreqLines < 1)
        Refuse(std::string(Names::kFreqLines) + " must be at least 1");
    if (attribute.mDBLines < 1)
        Refuse(std::string(Names::kDbLines) + " must be at least 1");
    // The lookups use the entries after the minimum's entry up to the maximum's. A difference of 1
    // would leave a single entry, and XToNormalizedFrequency would divide by 1 - 1 = 0.
    if (LastEntryAtOrBelow(attribute.mMaxFreq) - LastEntryAtOrBelow(attribute.mMinFreq) < 2)
        Refuse(std::string(Names::kMinFreq) + " and " + Names::kMaxFreq + " span less than one step of the frequency table");
    return attribute;
}

// Returns an owning raw pointer. Until the release at the end a unique_ptr holds the component, so
// an exception while the tooltip is recorded does not leak it.
DeprecatedParamEQ* DeprecatedParamEQ::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                             DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, ioShared);
    std::vector<std::uint32_t> ids = DisplayParamIds(params, inNode);
    // Has to come before the ids are moved into the constructor.
    RequireParamCount(ids, kRequiredParamCount, Names::kParamEqElement, inTitle);
    const ParamEQAttribute attribute = GetParamEQAttribute(inNode, ioShared);
    auto eq = std::make_unique<DeprecatedParamEQ>(inTitle, attribute, ioShared.mParamControllerGenerator, std::move(ids));
    if (ioShared.mParamTooltipManager && params.mShowParamTooltip)
        ioShared.mParamTooltipManager->RecordComponent(eq.get(), static_cast<DeclarativeUI::IViewControlled*>(eq.get()));
    return eq.release();
}

// Base classes are initialised before members, so IViewControlled receives inParamIds while it is
// still filled; the move into mParamIds follows. Past the initialiser list, use mParamIds and not
// the parameter.
DeprecatedParamEQ::DeprecatedParamEQ(const std::string& inName, const ParamEQAttribute& inAttribute,
                                     DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                     std::vector<std::uint32_t> inParamIds)
    : SmartComponent(inName),
      IViewControlled(inGenerator, inParamIds, this),
      mParamIds(std::move(inParamIds)),
      mColour(inAttribute.mColour),
      mGridColour(inAttribute.mColour.withAlpha(0.5f)),
      mPointSize(inAttribute.mPointSize),
      mDBLines(inAttribute.mDBLines),
      mFreqLines(inAttribute.mFreqLines),
      mMaxFreq(inAttribute.mMaxFreq),
      mMinFreq(inAttribute.mMinFreq),
      mDrawGrid(inAttribute.mDrawGrid),
      mDrawGlow(inAttribute.mDrawGlow),
      mBandMinFreq(inAttribute.mBandMinFreq),
      mBandMaxFreq(inAttribute.mBandMaxFreq),
      mFirstEntry(LastEntryAtOrBelow(inAttribute.mMinFreq)),
      mLastEntry(LastEntryAtOrBelow(inAttribute.mMaxFreq)),
      mEdits([this](std::uint32_t inParamId) { return GetParameterController(inParamId); })
{
    // The constructor can be called without Create, so the count and the axes are checked here
    // too, before Refresh relies on them.
    RequireParamCount(mParamIds, kRequiredParamCount, Names::kParamEqElement, inName);
    if (mMinFreq < 1 || mMaxFreq / 2 < mMinFreq || mFreqLines < 1 || mDBLines < 1 || mLastEntry - mFirstEntry < 2)
        Refuse(inName + ": axes that cannot be drawn");
    // The grid needs room for its labels: gain labels are mLeftMargin - 4 = 31 pixels wide, and
    // the 8 pixel high frequency labels fit into the 14 pixels at the bottom.
    if (mDrawGrid)
    {
        mLeftMargin = 35;
        mBottomMargin = 14;
        mRightMargin = mPointSize;
        mTopMargin = mPointSize / 2;
    }
    SetClickOnMouseDown(true);
    if (!inAttribute.mPinImage.empty())
        LoadImage(Names::kPinImage, inAttribute.mPinImage, true);
    // HeightScale and Draw divide by this, so it is kept at 1 or more even if the component has no
    // size yet. InitAfterBuild sets it again.
    mReferenceHeight = std::max(1, getHeight());
    Refresh();
}

// Closes edits left open when the component goes away during a drag. It happens in the
// destructor's body because mEdits looks controllers up through this object, whose members and
// bases are still alive here.
DeprecatedParamEQ::~DeprecatedParamEQ()
{
    widgetlog::Guarded(getName().toStdString(), "destruction", [&] { mEdits.EndAll(); });
}

// inPosition is an index from IdsOf and must not be -1.
float DeprecatedParamEQ::ReadValue(int inPosition, float inCurrent)
{
    const std::uint32_t id = mParamIds[static_cast<std::size_t>(inPosition)];
    // Unbound positions keep what they hold.
    return id == kNoParamId ? inCurrent : GetParameterController(id)->GetValue();
}

// Current height relative to the height after the build. Built 200 high and shown 300 high, it
// gives 1.5 and the curve is stroked 4.5 pixels wide.
float DeprecatedParamEQ::HeightScale() const
{
    return static_cast<float>(getHeight()) / static_cast<float>(mReferenceHeight);
}

// Maps a parameter value of 0 to 1 to Hz through the part of the frequency table that lies on the
// axis.
double DeprecatedParamEQ::FrequencyFromNormalized(float inValue) const
{
    // The top value means the axis maximum itself, which may lie above the last table entry used.
    if (inValue >= 1.0f)
        return mMaxFreq;
    // The slice starts at the first entry above mMinFreq. With mFirstEntry 2 and mLastEntry 12 it
    // runs from entry 3 to 12, ten entries. A minimum below the table gives mFirstEntry -1, so the
    // slice starts at entry 0.
    const std::size_t first = static_cast<std::size_t>(mFirstEntry + 1);
    return Tables::Lookup(Tables::kFrequencies.data() + first, static_cast<std::size_t>(mLastEntry - mFirstEntry),
                          inValue);
}

// The frequency a band really works at, shared by the pin's place and the filter design so that
// both agree. XToNormalizedFrequency undoes the same mapping and has to change with it.
double DeprecatedParamEQ::GetBandFrequency(int inBandIndex, float inValue) const
{
    const double frequency = FrequencyFromNormalized(inValue);
    const std::size_t b = static_cast<std::size_t>(inBandIndex);
    // Limits count if the minimum is not negative and the maximum lies above it; otherwise the
    // axis frequency stands.
    if (mBandMinFreq[b] < 0 || mBandMaxFreq[b] <= mBandMinFreq[b])
        return frequency;
    // The table's whole span laid onto the band's range.
    const double r = std::clamp((frequency - Tables::kTableMinHz) / (Tables::kTableMaxHz - Tables::kTableMinHz), 0.0, 1.0);
    // Linear in Hz: limits of 100 and 300 with r = 0.5 give 200. The clamp on r keeps the result
    // within the limits even if the axis reaches beyond the table.
    return mBandMinFreq[b] * (1.0 - r) + mBandMaxFreq[b] * r;
}

// Logarithmic axis: a frequency's share of log2(Ratio()) is its share of the plot width, and
// mFreqLines cancels out. With a minimum of 20, a Ratio() of 1000 and a plot 301 pixels wide, 200
// Hz is a third of the way, 100 whole pixels right of the margin. Frequencies above the axis are
// not clamped.
double DeprecatedParamEQ::FrequencyToX(double inHz) const
{
    // A band limited to 0 Hz stands on the axis minimum, not at minus infinity.
    const double hz = std::max(inHz, static_cast<double>(mMinFreq));
    const int plotWidth = PlotWidth();
    return std::floor(mLeftMargin + std::log2(hz / mMinFreq) * (static_cast<double>(plotWidth) / mFreqLines) *
                                        mFreqLines / std::log2(Ratio()));
}

// The inverse of FrequencyToX, without its rounding and counted from the plot's left edge. With a
// minimum of 20 and a Ratio() of 1000, offset 100 of 300 pixels gives 20 * 10^1 = 200 Hz.
double DeprecatedParamEQ::OffsetToFrequency(double inPixelsFromLeft) const
{
    const int plotWidth = PlotWidth();
    // A component narrower than its margins has no plot; this avoids dividing by zero.
    if (plotWidth <= 0)
        return mMinFreq;
    return mMinFreq * std::pow(10.0, inPixelsFromLeft * std::log10(Ratio()) / plotWidth);
}

double DeprecatedParamEQ::XToFrequency(int inX) const
{
    return OffsetToFrequency(inX - mLeftMargin);
}

// 0 dB lies half the plot height above the bottom edge, and plus or minus kDBRange at the plot's
// ends. Values beyond are not clamped here; BuildCurve does that for the curve.
double DeprecatedParamEQ::GainToY(double inDb) const
{
    return (getHeight() - mBottomMargin) - (kDBRange + inDb) * PlotHeight() / (2.0 * kDBRange);
}

// The column of mMaxFreq by the formula of FrequencyToX. The curve, the frame and the gain lines
// all end by it.
int DeprecatedParamEQ::GetCurveEnd() const
{
    return static_cast<int>(
        std::floor(mLeftMargin + PlotWidth() * std::log2(static_cast<double>(mMaxFreq) / mMinFreq) / std::log2(Ratio())));
}

double DeprecatedParamEQ::GetBandX(int inBandIndex, double inValue) const
{
    return FrequencyToX(GetBandFrequency(inBandIndex, static_cast<float>(inValue)));
}

// The inverse of GetBandX: turns a mouse column into the value to write for the band's frequency
// parameter. The column is cut to a whole pixel first.
double DeprecatedParamEQ::XToNormalizedFrequency(int inBandIndex, double inX) const
{
    double frequency = XToFrequency(static_cast<int>(inX));
    const std::size_t b = static_cast<std::size_t>(inBandIndex);
    // Undoes the band's limits first, taking the place within them back to the table's whole span,
    // since the search below works on table frequencies.
    if (mBandMinFreq[b] >= 0 && mBandMaxFreq[b] > mBandMinFreq[b])
    {
        const double r =
            std::clamp((frequency - mBandMinFreq[b]) / static_cast<double>(mBandMaxFreq[b] - mBandMinFreq[b]), 0.0, 1.0);
        frequency = Tables::kTableMinHz * (1.0 - r) + Tables::kTableMaxHz * r;
    }
    // Searches downwards, so the first entry not above the frequency is the lower end of its
    // segment.
    for (int k = mLastEntry; k > mFirstEntry; --k)
    {
        const double entry = Tables::kFrequencies[static_cast<std::size_t>(k)];
        if (entry > frequency)
            continue;
        // At or past the last entry there is no further segment on the axis.
        if (k == mLastEntry)
            return 1.0;
        const double next = Tables::kFrequencies[static_cast<std::size_t>(k) + 1];
        // Whole segments passed plus the part of the current one. With mFirstEntry 2, mLastEntry
        // 12 and a frequency halfway between entries 5 and 6, this is (5 - 2 - 1 + 0.5) / 9, about
        // 0.28.
        return (k - mFirstEntry - 1 + (frequency - entry) / (next - entry)) / (mLastEntry - mFirstEntry - 1);
    }
    // Below the slice's first entry, which includes columns left of the plot.
    return 0.0;
}

// The factor is 1 at a Ratio() of 1000 and 2^(1/3), about 1.26, at 100.
float DeprecatedParamEQ::GetQ(float inValue) const
{
    // Nominal over three decades (20 to 20000 Hz); a wider axis narrows the bells.
    return Tables::Lookup(Tables::kQs, inValue) *
           static_cast<float>(std::pow(2.0, 1.0 - std::log10(Ratio()) / std::log10(1000.0)));
}

void DeprecatedParamEQ::ReadBands()
{
    for (int band = 0; band < kBandCount; ++band)
    {
        const std::size_t b = static_cast<std::size_t>(band);
        const SBandIds ids = IdsOf(band);
        mFrequency[b] = ReadValue(ids.mFrequency, mFrequency[b]);
        mGain[b] = ReadValue(ids.mGain, mGain[b]);
        // mQ holds values for the two bells alone, so bands 1 and 2 use slots 0 and 1.
        if (ids.mQ >= 0)
            mQ[b - 1] = ReadValue(ids.mQ, mQ[b - 1]);
        // Rounds up, so a value of 0.2 already counts as on.
        mOn[b] = static_cast<int>(std::ceil(ReadValue(ids.mOn, static_cast<float>(mOn[b]))));
    }
}

// Designs one section per band from the values ReadBands left in the members. Switched-off bands
// are designed too; mOn is applied when the response is taken.
void DeprecatedParamEQ::ComputeCoefficients()
{
    for (int band = 0; band < kBandCount; ++band)
    {
        const std::size_t b = static_cast<std::size_t>(band);
        // The table gives a linear gain, converted here to the dB the design takes.
        const float gainDb = 20.0f * std::log10(Tables::Lookup(Tables::kGains, mGain[b]));
        const Tables::EBandShape shape = band == 0                ? Tables::EBandShape::kLowShelf
                                         : band == kBandCount - 1 ? Tables::EBandShape::kHighShelf
                                                                  : Tables::EBandShape::kBell;
        // The shelves have no slot in mQ, so the index b - 1 is evaluated for bells alone.
        const double q = shape == Tables::EBandShape::kBell ? GetQ(mQ[b - 1]) : 1.0;
        mSections[b] = Tables::InverseBandSection(shape, GetBandFrequency(band, mFrequency[b]), gainDb, q);
    }
}

double DeprecatedParamEQ::GetBandMagnitude(int inBandIndex, double inHz) const
{
    return Tables::Magnitude(mSections[static_cast<std::size_t>(inBandIndex)], inHz);
}

double DeprecatedParamEQ::GetResponseMagnitude(double inHz) const
{
    return Tables::ProductMagnitude(mSections, mOn, inHz);
}

// Computes one height per pixel column and turns the heights into the stroke and fill paths. It
// depends on the component's size as well as on the sections.
void DeprecatedParamEQ::BuildCurve()
{
    const float top = static_cast<float>(mTopMargin);
    const float bottom = top + static_cast<float>(PlotHeight());
    auto yOf = [&](double inHz) {
        // The sections are designed as inverses, hence the minus sign: a magnitude of 0.5 is drawn
        // at about +6 dB. The result is held between the plot's top and bottom.
        const float y = std::max(static_cast<float>(GainToY(-20.0 * std::log10(GetResponseMagnitude(inHz)))), top);
        return y >= bottom ? bottom : y;
    };
    // Band 1 at 0 dB and the others off or at 0 dB: one level serves every column.
    bool flat = mGain[0] == 0.5f;
    for (std::size_t b = 1; b < mOn.size(); ++b)
        flat = flat && (mOn[b] == 0 || mGain[b] == 0.5f);

    // Stops the columns just short of the curve's end. With a left margin of 35 and an end of 335
    // they run from 36 to 334, and mCurveY[0] belongs to column 36.
    const float curveWidth = static_cast<float>(GetCurveEnd() - mLeftMargin) - 0.5f;
    mCurveY.clear();
    // A flat curve evaluates the response for the first column and copies that height to the rest.
    for (int x = mLeftMargin + 1; static_cast<float>(x) < static_cast<float>(mLeftMargin) + curveWidth; ++x)
        mCurveY.push_back(flat && !mCurveY.empty() ? mCurveY.front() : yOf(OffsetToFrequency(x - mLeftMargin)));
    Tables::BuildCurvePaths(mCurvePath, mFillPath, mCurveY, !flat, mLeftMargin, yOf(mMinFreq),
                            static_cast<float>(getWidth()), static_cast<float>(PlotHeight()) / 2.0f);
}

// The order matters: the design uses the values just read, and the curve uses the sections just
// designed. Whatever changes a value or the size has to come through here, as Draw works from the
// stored results.
void DeprecatedParamEQ::Refresh()
{
    // Every band's values are read before the sections are designed: one design serves all four.
    ReadBands();
    ComputeCoefficients();
    BuildCurve();
    repaint();
}

// The id is ignored: a change to one parameter alters the combined curve, so everything is read
// again.
void DeprecatedParamEQ::ParameterChanged(std::uint32_t)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] { Refresh(); });
}

// Takes the built height as the reference for scaling. A pin height of 0 means there is no usable
// image, and both Draw and the hit test then fall back to dots.
void DeprecatedParamEQ::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    mReferenceHeight = std::max(1, getHeight());
    const juce::Image* pin = FindImage(Names::kPinImage);
    mPinImageHeight = pin && pin->isValid() ? pin->getHeight() : 0;
}

void DeprecatedParamEQ::OnResized()
{
    SmartComponent::OnResized();
    // The paths are stored in pixels, so a new size makes them stale.
    Refresh();
}

// Besides closing the edits this forgets the band, so further drag events of the same press change
// nothing.
void DeprecatedParamEQ::EndGesture()
{
    mEdits.EndAll();
    mSelectedBand = -1;
}

void DeprecatedParamEQ::visibilityChanged()
{
    widgetlog::Guarded(getName().toStdString(), "visibilityChanged", [&] {
        SmartComponent::visibilityChanged();
        // A component hidden during a drag may not see the release, so the gesture ends here.
        if (!isVisible())
            EndGesture();
    });
}

void DeprecatedParamEQ::enablementChanged()
{
    widgetlog::Guarded(getName().toStdString(), "enablementChanged", [&] {
        SmartComponent::enablementChanged();
        // mouseUp returns early on a disabled component and would leave the edits open, so they
        // are closed at this point.
        if (!isEnabled())
            EndGesture();
    });
}

// Takes the band counted from 1. The height follows the normalized gain directly, not GainToY: a
// gain of 0.5 in a plot 200 high with a top margin of 5 gives y = 105.
juce::Point<int> DeprecatedParamEQ::GetPinCentre(int inBand) const
{
    const std::size_t b = static_cast<std::size_t>(inBand - 1);
    return {static_cast<int>(GetBandX(inBand - 1, mFrequency[b])),
            static_cast<int>((1.0f - mGain[b]) * static_cast<float>(PlotHeight())) + mTopMargin};
}

// Selects the nearest switched-on band within reach, counted from 1, and opens edits on its bound
// parameters. On a miss it returns false with mSelectedBand at -1 and no edit opened.
bool DeprecatedParamEQ::SelectBandAt(float inX, float inY)
{
    mSelectedBand = -1;
    float best = 100000.0f;
    for (int band = 1; band <= kBandCount; ++band)
    {
        const std::size_t b = static_cast<std::size_t>(band - 1);
        const float x = static_cast<float>(GetBandX(band - 1, mFrequency[b]));
        const float y = (1.0f - mGain[b]) * static_cast<float>(PlotHeight()) + static_cast<float>(mTopMargin);
        // Squared distance, so the threshold below is squared as well. The strict comparison lets
        // the lower band win when two pins are equally near.
        const float distance = (x - inX) * (x - inX) + (y - inY) * (y - inY);
        if (distance < best && mOn[b] != 0)
        {
            mSelectedBand = band;
            best = distance;
        }
    }
    // Half the pin's height as shown. A pin 20 high at scale 1 gives a threshold of 100, a reach
    // of 10 pixels. Without an image, a point size of 12 gives 36, a reach of 6 pixels.
    const float reach = static_cast<float>(mPinImageHeight) * 0.5f * HeightScale();
    const float threshold = mPinImageHeight > 0 ? static_cast<float>(static_cast<int>(reach * reach))
                                                : static_cast<float>(3 * mPointSize);
    if (best > threshold)
    {
        mSelectedBand = -1;
        return false;
    }
    // The button is not known here, so frequency, gain and Q are all opened, whichever of them the
    // drag goes on to write.
    const SBandIds ids = IdsOf(mSelectedBand - 1);
    for (const int position : {ids.mFrequency, ids.mGain, ids.mQ})
        if (position >= 0 && mParamIds[static_cast<std::size_t>(position)] != kNoParamId)
            mEdits.Begin(mParamIds[static_cast<std::size_t>(position)]);
    // Right-button drags are measured from this value. mSelectedBand counts from 1 and mQ starts
    // at the second band, hence the 2.
    if (ids.mQ >= 0)
        mQAtPress = mQ[static_cast<std::size_t>(mSelectedBand - 2)];
    return true;
}

// inSecond depends on the button: the new normalized gain for the left, the distance dragged as a
// share of the plot height for the right. Unbound parameters are skipped, so their pin stays where
// it is in that direction.
void DeprecatedParamEQ::ApplyMouseToBand(int inBand, float inFrequency, float inSecond, bool inRightButton)
{
    auto write = [&](int inPosition, float inValue) {
        const std::uint32_t id = mParamIds[static_cast<std::size_t>(inPosition)];
        if (id != kNoParamId)
            SetValue(id, true, inValue);
    };
    const SBandIds ids = IdsOf(inBand - 1);
    if (inRightButton)
    {
        // Relative to the press, with downward positive: pressed at 0.6 and dragged 50 pixels down
        // in a plot 200 high, Q becomes 0.6 - 0.25 = 0.35. On a shelf the right button does
        // nothing.
        if (ids.mQ >= 0)
            write(ids.mQ, std::clamp(mQAtPress - inSecond, 0.0f, 1.0f));
        return;
    }
    write(ids.mFrequency, inFrequency);
    write(ids.mGain, inSecond);
}

void DeprecatedParamEQ::mouseDown(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        if (!isEnabled())
            return;
        const juce::Point<float> at = inEvent.getPosition().toFloat();
        if (SelectBandAt(at.x, at.y))
        {
            // Used as a divisor, so a plot without height counts as 1 pixel.
            const float plotHeight = static_cast<float>(std::max(1, PlotHeight()));
            const bool right = inEvent.mods.isRightButtonDown();
            const float frequency =
                static_cast<float>(std::clamp(XToNormalizedFrequency(mSelectedBand - 1, at.x), 0.0, 1.0));
            // A left press moves the pin to the pointer at once. A right press passes a distance
            // of 0 and so writes Q back unchanged.
            const float gain = right ? 0.0f : std::clamp(1.0f - (at.y - static_cast<float>(mTopMargin)) / plotHeight, 0.0f, 1.0f);
            ApplyMouseToBand(mSelectedBand, frequency, gain, right);
            // Reads the values back from the controllers, so the display shows what they hold
            // rather than what the mouse asked for.
            Refresh();
        }
        SmartComponent::mouseDown(inEvent);
    });
}

void DeprecatedParamEQ::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        if (!isEnabled())
            return;
        // -1 if the press missed the pins or the gesture has been ended since; the base class
        // still gets the event.
        if (mSelectedBand != -1)
        {
            const juce::Point<float> at = inEvent.getPosition().toFloat();
            const float plotHeight = static_cast<float>(std::max(1, PlotHeight()));
            // The button is read from each event, and it decides what the second value means in
            // ApplyMouseToBand.
            const bool right = inEvent.mods.isRightButtonDown();
            const float frequency =
                static_cast<float>(std::clamp(XToNormalizedFrequency(mSelectedBand - 1, at.x), 0.0, 1.0));
            const float second =
                right ? std::clamp(static_cast<float>(inEvent.getDistanceFromDragStartY()) / plotHeight, -1.0f, 1.0f)
                      : std::clamp(1.0f - (at.y - static_cast<float>(mTopMargin)) / plotHeight, 0.0f, 1.0f);
            ApplyMouseToBand(mSelectedBand, frequency, second, right);
            Refresh();
        }
        SmartComponent::mouseDrag(inEvent);
    });
}

void DeprecatedParamEQ::mouseUp(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        if (!isEnabled())
            return;
        EndGesture();
        SmartComponent::mouseUp(inEvent);
    });
}

// Painted from back to front: grid, curve, fill, then pins, so the pins stay visible on top.
// Everything comes from members that Refresh prepared; no parameter is read here.
void DeprecatedParamEQ::Draw(juce::Graphics& inGraphics)
{
    const float scale = HeightScale();
    if (mDrawGrid)
    {
        DrawFrequencyGrid(inGraphics);
        DrawGainGrid(inGraphics);
        inGraphics.setColour(mColour);
        inGraphics.drawRoundedRectangle(static_cast<float>(mLeftMargin), static_cast<float>(mTopMargin),
                                        static_cast<float>(GetCurveEnd() - mLeftMargin) - 1.5f,
                                        static_cast<float>(PlotHeight() - 1), 4.0f, 2.0f);
    }
    inGraphics.setColour(mColour);
    if (mDrawGlow)
        ALookAndFeel::getInstance()->DrawGlowingPath(inGraphics, mCurvePath, mColour, 3.0f * scale, 30.0f * scale);
    else
        inGraphics.strokePath(mCurvePath, juce::PathStrokeType(3.0f * scale));

    const float height = static_cast<float>(getHeight());
    const juce::Colour fill = GetForegroundColour().withMultipliedAlpha(0.5f);
    // The same colour at a quarter and three quarters of the height, fading to transparent at
    // half. In a component 200 high the fill is clear at y = 100 and strongest from 50 upwards and
    // from 150 downwards.
    juce::ColourGradient gradient(fill, 0.0f, 0.75f * height, fill, 0.0f, 0.25f * height, false);
    gradient.addColour(0.5, GetForegroundColour().withMultipliedAlpha(0.0f));
    inGraphics.setGradientFill(gradient);
    inGraphics.fillPath(mFillPath);

    inGraphics.setColour(mColour);
    const juce::Image* pinImage = mPinImageHeight > 0 ? FindImage(Names::kPinImage) : nullptr;
    for (int band = 1; band <= kBandCount; ++band)
    {
        if (mOn[static_cast<std::size_t>(band - 1)] == 0)
            continue;
        const juce::Point<int> centre = GetPinCentre(band);
        if (pinImage && pinImage->isValid())
        {
            // Scales the pin with the component: 20 high in a build height of 200 becomes 30 at
            // 300. Multiplying before the whole-number division keeps the precision. The pin is
            // drawn square whatever the image's width.
            const int size = getHeight() * mPinImageHeight / mReferenceHeight;
            inGraphics.drawImage(*pinImage, centre.x - size / 2, centre.y - size / 2, size, size, 0, 0,
                                 pinImage->getWidth(), pinImage->getHeight());
            continue;
        }
        const int half = mPointSize / 2;
        inGraphics.fillEllipse(static_cast<float>(centre.x - half), static_cast<float>(centre.y - half),
                               static_cast<float>(mPointSize), static_cast<float>(mPointSize));
        // Without an image the band's number goes under its dot.
        inGraphics.drawText(juce::String(band), centre.x - half, centre.y + 2 + half, mPointSize, 10,
                            juce::Justification::centred, true);
    }
}

// Lines are evenly spaced in pixels, so their frequencies grow by a constant factor: from 20 with
// a Ratio() of 1000 and three steps, 20, 200, 2000 and 20000. The two ends get a label but no
// line, as Draw puts its frame around the plot.
void DeprecatedParamEQ::DrawFrequencyGrid(juce::Graphics& inGraphics)
{
    inGraphics.setFont(juce::Font(static_cast<float>(kGridFontHeight)));
    const int height = getHeight();
    const int labelWidth = mLeftMargin - 2;
    const int halfLabel = labelWidth / 2;
    // Divides the exponent below, so it must not be 0.
    const int plotWidth = std::max(1, PlotWidth());
    const int lines = mFreqLines;
    const int labelY = height - kGridFontHeight;
    for (int i = 0; i <= lines; ++i)
    {
        const double frequency =
            mMinFreq * std::pow(10.0, i * (static_cast<double>(plotWidth) / lines) * std::log10(Ratio()) / plotWidth);
        const double x = FrequencyToX(frequency);
        inGraphics.setColour(mColour);
        if (i == 0)
        {
            inGraphics.drawText(Tables::FormatValue(frequency) + "Hz", static_cast<int>(x - halfLabel), labelY, labelWidth,
                                kGridFontHeight, juce::Justification::centred, false);
        }
        else if (i == lines)
        {
            // Labels the end with mMaxFreq itself rather than the computed frequency, and shifts
            // the text left by 12 pixels.
            inGraphics.drawText(Tables::FormatValue(mMaxFreq), static_cast<int>(x) - 12 - halfLabel, labelY,
                                mRightMargin + labelWidth, kGridFontHeight, juce::Justification::centred, false);
        }
        else
        {
            inGraphics.setColour(mGridColour);
            inGraphics.drawLine(static_cast<float>(x), static_cast<float>(mTopMargin), static_cast<float>(x),
                                static_cast<float>(height - mBottomMargin));
            inGraphics.setColour(mColour);
            inGraphics.drawText(Tables::FormatValue(frequency), static_cast<int>(x - 3 - halfLabel), labelY, labelWidth,
                                kGridFontHeight, juce::Justification::centred, false);
        }
    }
}

// Runs from the lowest label to the highest; the outermost two have no line of their own, like the
// ends of the frequency grid.
void DeprecatedParamEQ::DrawGainGrid(juce::Graphics& inGraphics)
{
    inGraphics.setFont(juce::Font(static_cast<float>(kGridFontHeight)));
    const int lines = mDBLines;
    // Lines at multiples of the whole quotient, labels at multiples of the real one.
    const int step = kDBRange / lines;
    const float lineEnd = static_cast<float>(GetCurveEnd() - 1);
    for (int i = -lines; i <= lines; ++i)
    {
        // The formula of GainToY, rounded down to a whole pixel.
        const int y = static_cast<int>(
            std::floor((getHeight() - mBottomMargin) - (kDBRange + step * i) * PlotHeight() / (2.0 * kDBRange)));
        if (i > -lines && i < lines)
        {
            // The 0 dB line stands out in the full colour against the half-transparent others.
            inGraphics.setColour(i == 0 ? mColour : mGridColour);
            inGraphics.drawLine(static_cast<float>(mLeftMargin), static_cast<float>(y), lineEnd, static_cast<float>(y));
        }
        inGraphics.setColour(mColour);
        const float labelDb = static_cast<float>(kDBRange) / static_cast<float>(lines) * static_cast<float>(i);
        // Starting 4 pixels higher centres the 8 pixel label box on its line.
        inGraphics.drawText(Tables::FormatValue(labelDb) + " db", 0, y - 4, mLeftMargin - 4, kGridFontHeight,
                            juce::Justification::centred, false);
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
