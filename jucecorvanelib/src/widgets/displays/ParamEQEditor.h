#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/curves/DraggablePoint.h"
#include "jucecorvanelib/src/widgets/displays/EqualiserTables.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A five-band parametric equaliser display ("param-eq"): low shelf, three bells, high shelf, each
// with frequency, gain, (Q,) and switch parameters, and an optional selected-band parameter. It
// draws the grids, the combined response of its own biquad designs at 44.1 kHz and one draggable
// pin per band; dragging a pin writes the band's parameters inside edit brackets.
class ParamEQ : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, public DraggablePoint::Owner
{
public:
    static constexpr int kBandCount = 5;
    static constexpr std::size_t kRequiredParamCount = 18;
    static constexpr int kPinReferenceSize = 26;
    // The most grid lines "dB-lines" and "freq-lines" ask for.
    static constexpr int kMaxGridLines = 100;

    struct ParamEQAttribute
    {
        juce::Colour mColour{0x00000000};
        int mPointSize = 10;
        int mDBLines = 2;
        int mFreqLines = 1;
        bool mDrawGrid = true;
        bool mDrawGlow = false;
        bool mInvertedQ = false;
        std::string mPinImage;
    };

    // Needs the 18 band parameters; a 19th is the selected band.
    ParamEQ(const std::string& inName, const ParamEQAttribute& inAttribute,
            DeclarativeUI::IParameterControllerGenerator* inGenerator, std::vector<std::uint32_t> inParamIds);
    ~ParamEQ() override;

    static ParamEQ* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared);
    // The element's attributes (its predefined style as fallback); refuses grid counts below 1.
    static ParamEQAttribute GetParamEQAttribute(rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void visibilityChanged() override;
    void enablementChanged() override;

    void PointDragged(DraggablePoint* inPoint, int inBand, const juce::Point<int>& inCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointPressed(DraggablePoint* inPoint, int inBand, const juce::Point<int>& inCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointReleased(DraggablePoint* inPoint, int inBand, const juce::Point<int>& inCentre) override;
    void PointDoubleClicked(DraggablePoint* inPoint, int inBand, const juce::MouseEvent& inEvent) override;
    virtual void SelectBand(int inBand, bool inFromUser);

    // The band's frequency (Hz) for a normalised value, within the band's range when it has one.
    double GetBandFrequency(int inBand, float inValue) const;
    double GetBandX(int inBand, double inValue) const;
    // The normalised value and the frequency under a column, for dragging.
    std::pair<double, double> XToNormalizedFrequency(int inBand, double inX) const;
    double XToFrequency(int inX) const;
    double FrequencyToX(double inHz) const;
    double GainToY(double inDb) const;
    double GetBandMagnitude(int inBand, double inHz) const;
    double GetResponseMagnitude(double inHz) const;
    int GetScaledPointSize() const;
    std::uint64_t GetSelectedBand() const { return mSelectedBand; }
    DraggablePoint* GetPoint(int inBand) const { return mPoints[static_cast<std::size_t>(inBand)].get(); }
    // The response line as the last paint built it.
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::set<std::uint32_t>& GetOpenEdits() const { return mEdits.Open(); }
    // Normal Q of a normalised value (inverted when the attribute asks).
    float GetQ(float inValue) const;

private:
    struct SBandIds
    {
        int mFrequency;
        int mGain;
        int mQ; // -1 for the shelves
        int mSwitch;
    };
    static SBandIds IdsOf(int inBand);

    void UpdateBand(int inBand);
    void ComputeCoefficients();
    // The line and its fill over the plot's columns in inDrawn (indices from the plot's first column).
    void BuildCurve(juce::Range<int> inDrawn);
    void Refresh();
    void DrawFrequencyGrid(juce::Graphics& inGraphics);
    void DrawGainGrid(juce::Graphics& inGraphics);
    void ApplyMouseToBand(int inBand, float inFrequency, float inValue, bool inQMode);
    // One write that is an edit gesture of its own.
    void WriteAlone(std::uint32_t inParamId, bool inNotify, float inValue);
    // The id at a list position, or none when the position is unbound.
    std::uint32_t IdAt(int inPosition) const;
    float ReadValue(int inPosition, float inDefault);
    int PlotWidth() const { return getWidth() - mLeftMargin - mRightMargin; }
    int PlotHeight() const { return getHeight() - mBottomMargin - mTopMargin; }
    float LineScale() const;
    // The grid's dashed line at a drawing position, the dashes a paint's clip shows as one path kept
    // until its line, scale or shown part changes.
    const juce::Path& DashedLine(std::size_t inIndex, const juce::Line<float>& inLine, float inScale,
                                 const juce::Rectangle<int>& inClip);

    std::vector<std::uint32_t> mParamIds;
    std::array<float, kBandCount> mFrequency{};
    std::array<float, kBandCount> mGain{};
    std::array<float, kBandCount> mQ{}; // bells only
    std::array<int, kBandCount> mOn{};
    std::array<EqualiserTables::SSection, kBandCount> mSections{};
    std::vector<std::unique_ptr<DraggablePoint>> mPoints;
    int mSelectedBandParamId = -1;
    std::uint64_t mSelectedBand = 0;
    float mQAtPress = 0.0f;
    juce::Colour mColour;
    juce::Colour mGridColour;
    juce::Path mCurvePath;
    juce::Path mFillPath;
    // The columns the paths were built over; none until a paint after a change builds them.
    std::optional<juce::Range<int>> mCurveColumns;
    struct SDashedLine
    {
        juce::Line<float> mLine;
        float mScale = 0.0f;
        juce::Range<double> mPart;
        juce::Path mPath;
    };
    std::vector<SDashedLine> mDashedLines;
    int mPointSize;
    int mDBLines;
    int mNumGridLines;
    int mDBRange = 30;
    int mLeftMargin = 0;
    int mBottomMargin = 0;
    int mRightMargin = 1;
    int mTopMargin = 1;
    int mMaxFreq = 20000;
    int mMinFreq = 12;
    bool mDrawGrid;
    bool mDrawGlow;
    std::array<float, kBandCount> mBandMinFreq{20.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    std::array<float, kBandCount> mBandMaxFreq{20000.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    int mReferenceHeight = 1;
    bool mInvertedQ;
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
