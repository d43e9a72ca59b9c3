#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <boost/signals2/signal.hpp>
#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// What a press or drag does (slot "SwitchTool").
enum HistogramTool
{
    kToolSet = 0,
    kToolLine = 1,
    kToolErase = 2,
    kToolScale = 3,
    kToolByModifier = 4
};

// Which bars, by harmonic number k = bar + 1, stay editable (slot "SwitchRestriction").
enum HistogramRestriction
{
    kRestrictNone = 0,
    kRestrictOddOnly = 1,
    kRestrictEvenOnly = 2,
    kRestrictOctaves = 3,
    kRestrictFifths = 4
};

// The spectra the shape slots write.
enum HistogramShape
{
    kShapeZero = 0,
    kShapeSine = 1,
    kShapeSawtooth = 2,
    kShapeTriangle = 3,
    kShapeSquare = 4,
    kShapeTrianglePhases = 5
};

// An editable bar display of a harmonic spectrum, one parameter per bar: drawing tools, locks
// by harmonic number, shapes and a rise animation. Mouse edits are bracketed per parameter from
// its first write to the release (or hiding, disabling, destruction).
class Histogram : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled, private juce::Timer
{
public:
    static constexpr int kAnimationTickMs = 50;

    Histogram(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              std::vector<std::uint32_t> inParamIds, int inBarsCount, bool inSigned, float inShift);
    ~Histogram() override;

    // "histogram": "bars-count" (16), "signed" ("1" only), "shift" (a number), the parameters.
    static Histogram* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle, DeclarativeUI::SShared& ioShared);

    void SetRestriction(int inMode);
    bool IsBarRestricted(int inBar) const;
    // The lock predicate of a mode for a bar.
    static bool IsLocked(int inMode, int inBar);
    // The value of bar (k = bar + 1) in a shape; none for kinds outside the table.
    static std::optional<float> ShapeValue(int inKind, int inBar);
    void SetShape(int inKind);
    void Animate();

    void ApplyTool(int inX, int inY, const juce::MouseEvent& inEvent);
    void SetBarRange(int inFirst, int inLast, float inValue);
    void DrawLine(int inFirstBar, float inFirstValue, int inLastBar, float inLastValue);
    void ScaleBars(int inY);
    void SetBarValue(int inBar, float inValue, bool inRespectRestriction);
    void GetBarAndValueAt(int inX, int inY, int& outBar, float& outValue) const;

    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;
    void Draw(juce::Graphics& inGraphics) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void enablementChanged() override;

    const std::vector<float>& GetValues() const { return mValues; }
    const std::vector<float>& GetTargets() const { return mTargets; }
    bool IsAnimating() const { return isTimerRunning(); }
    int GetTool() const { return mTool; }
    const std::set<std::uint32_t>& GetOpenEdits() const { return mEdits.Open(); }
    // The animation's easing at a step (of 10).
    static float Easing(int inStep);

private:
    // The value a parameter receives for a drawn value, and the value shown for a parameter value.
    float ToParameter(float inValue) const;
    float Shown(float inParameterValue, float inCurrent) const;
    void WriteBar(int inBar, float inValue);

    std::vector<std::uint32_t> mParamIds;
    std::vector<float> mValues;
    std::vector<float> mWorkValues;
    std::vector<bool> mRestricted;
    int mBarsCount;
    bool mSigned;
    float mShift;
    bool mMouseDown = false;
    bool mDragged = false;
    int mAnchorBar = -1;
    int mCurrentBar = -1;
    float mAnchorValue = 0.0f;
    float mCurrentValue = 0.0f;
    float mLastY = 0.0f;
    int mTool = kToolSet;
    int mRestriction = kRestrictNone;
    float mCentre = 0.0f;
    std::vector<float> mTargets;
    int mAnimationStep = 0;
    boost::signals2::signal<void()>* mAnimationTriggered = nullptr;
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
