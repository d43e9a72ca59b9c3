#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The older four-band equaliser display ("param-eq" in the older product's slot views): low
// shelf, two bells, high shelf, each with frequency, gain, (Q,) and switch parameters. It draws
// the grids, the combined response at 44.1 kHz and its pins itself; a left drag moves a pin's
// frequency and gain, a right drag a bell's Q, inside edit brackets.
class DeprecatedParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr int kBandCount = 4;
    static constexpr std::size_t kRequiredParamCount = 14;
    static constexpr int kDBRange = 40;

    struct ParamEQAttribute
    {
        juce::Colour mColour{0x00000000};
        int mPointSize = 10;
        int mMinFreq = 12;
        int mMaxFreq = 20000;
        int mDBLines = 2;
        int mFreqLines = 11;
        std::array<int, kBandCount> mBandMinFreq{-1, -1, -1, -1}; // Hz, -1: no limit
        std::array<int, kBandCount> mBandMaxFreq{-1, -1, -1, -1};
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        std::string mPinImage;
    };

    // Needs the 14 band parameters and axes that GetParamEQAttribute accepts.
    DeprecatedParamEQ(const std::string& inName, const ParamEQAttribute& inAttribute,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, std::vector<std::uint32_t> inParamIds);
    ~DeprecatedParamEQ() override;

    static DeprecatedParamEQ* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& ioShared);
    // The element's attributes (its predefined style as fallback); refuses axes it cannot draw.
    static ParamEQAttribute GetParamEQAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void visibilityChanged() override;
    void enablementChanged() override;

    // Band indices 0-3 here; band numbers 1-4 elsewhere.
    // The table frequency (Hz) of a normalised value over the axis' span of the table.
    double FrequencyFromNormalized(float inValue) const;
    // The same within the band's limits when it has them.
    double GetBandFrequency(int inBandIndex, float inValue) const;
    double GetBandX(int inBandIndex, double inValue) const;
    double XToNormalizedFrequency(int inBandIndex, double inX) const;
    double FrequencyToX(double inHz) const;
    double XToFrequency(int inX) const;
    double OffsetToFrequency(double inPixelsFromLeft) const;
    double GainToY(double inDb) const;
    float GetQ(float inValue) const;
    double GetBandMagnitude(int inBandIndex, double inHz) const;
    double GetResponseMagnitude(double inHz) const;
    // The pin of a band number, as drawn.
    juce::Point<int> GetPinCentre(int inBand) const;
    // Picks the nearest switched-on pin under the point and opens its edits.
    bool SelectBandAt(float inX, float inY);
    int GetSelectedBand() const { return mSelectedBand; }
    int GetCurveEnd() const;
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::set<std::uint32_t>& GetOpenEdits() const { return mEdits.Open(); }

private:
    struct SBandIds
    {
        int mFrequency;
        int mGain;
        int mQ; // -1 for the shelves
        int mOn;
    };
    static SBandIds IdsOf(int inBandIndex);

    void Refresh();
    void ReadBands();
    void ComputeCoefficients();
    void BuildCurve();
    void DrawFrequencyGrid(juce::Graphics& inGraphics);
    void DrawGainGrid(juce::Graphics& inGraphics);
    void ApplyMouseToBand(int inBand, float inFrequency, float inSecond, bool inRightButton);
    void EndGesture();
    float ReadValue(int inPosition, float inCurrent);
    double Ratio() const { return static_cast<double>(mMaxFreq / mMinFreq); }
    int PlotWidth() const { return getWidth() - mLeftMargin - mRightMargin; }
    int PlotHeight() const { return getHeight() - mBottomMargin - mTopMargin; }
    float HeightScale() const;

    std::vector<std::uint32_t> mParamIds;
    std::array<float, kBandCount> mFrequency{};
    std::array<float, kBandCount> mGain{};
    std::array<float, 2> mQ{}; // bells
    std::array<int, kBandCount> mOn{};
    std::array<EqualiserTables::SSection, kBandCount> mSections{};
    float mQAtPress = 0.0f;
    juce::Colour mColour;
    juce::Colour mGridColour;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    std::vector<float> mCurveY; // the curve's columns, kept between refreshes
    int mSelectedBand = -1;
    int mPointSize;
    int mDBLines;
    int mFreqLines;
    int mLeftMargin = 0;
    int mBottomMargin = 0;
    int mRightMargin = 1;
    int mTopMargin = 1;
    int mMaxFreq;
    int mMinFreq;
    bool mDrawGrid;
    bool mDrawGlow;
    std::array<int, kBandCount> mBandMinFreq;
    std::array<int, kBandCount> mBandMaxFreq;
    // The table entries the axis spans: the last at or below each end (-1 below the table).
    int mFirstEntry;
    int mLastEntry;
    int mReferenceHeight = 1;
    int mPinImageHeight = 0;
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
