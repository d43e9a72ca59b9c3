#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IDrawableComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A curve that a data parameter holds as float32 values from -1 (bottom) to 1 (top), with an
// optional staircase rendering, the fading trails of up to 32 positions moving along it and a
// fading highlight behind one tracked position. Each bound parameter plays the role its title names.
class CurveSmallView : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    enum ERole
    {
        kCurveRole,
        kRemanenceRole,
        kQuantizationRole,
        kTrackingRole,
        kActiveRole,
        kRoleCount
    };
    static constexpr int kRemanenceRows = 32;
    // Trails drawn per row, the newest: each fades by 0.8, and from the 22nd on they are all at
    // the fade's floor (alpha 2/255), so older ones would only cost each rebuild and paint.
    static constexpr int kMaxTrails = 32;
    static constexpr std::int32_t kMaxAge = 100;

    CurveSmallView(const std::string& inName, const std::vector<std::uint32_t>& inParamIds,
                   const std::vector<std::string>& inTitles, juce::Colour inColour,
                   DeclarativeUI::IParameterControllerGenerator* inGenerator);

    static CurveSmallView* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                  DeclarativeUI::SShared& ioShared);

    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // False (logged) without curve data or with a size that is not the point count's.
    bool IsCurveParamDataValid();
    void UpdateQuantization();
    void UpdateRemanence();
    void UpdateTrackingAges();
    void UpdateTrackingGradient();

    std::uint32_t GetRoleId(ERole inRole) const { return mRoleIds[inRole]; }
    int GetPointCount() const { return mPointCount; }
    int GetRemanenceLength() const { return mRemanenceLength; }
    int GetQuantizationSteps() const { return mQuantizationSteps; }
    const std::vector<std::int32_t>& GetTrackingAges() const { return mTrackingAges; }
    int GetTrackingDirection() const { return mTrackingDirection; }
    bool IsActive() const { return mActive; }
    const juce::Path& GetCurvePath() const { return mCurvePath; }
    const std::vector<juce::Path>& GetTrailPaths() const { return mTrailPaths; }
    const juce::Path& GetHeadMarks() const { return mHeadMarks; }
    const juce::ColourGradient& GetTrackingGradient() const { return mTrackingGradient; }

protected:
    // Reads the point count and the roles' sizes from the bound parameters.
    void ReadParameterSizes();
    bool HasRole(ERole inRole) const { return mRoleIds[inRole] != kNoParamId; }
    // The index every run of quantised points shows: the run's first.
    int ShownIndex(int inIndex) const;
    // The pixel height of a curve value, inside the component.
    float HeightOf(float inValue) const;
    // A position stored as a float, read as a point index of the curve.
    int PointIndexOf(float inPosition) const;
    // The curve's data when it holds the point count's values; null otherwise (nothing logged).
    const std::uint8_t* CurveBytes();
    float Scale() const;

    juce::Path mCurvePath;
    std::vector<juce::Path> mTrailPaths;
    juce::Path mHeadMarks;
    int mPointCount = 0;
    float mHalfSpan = 0.0f;
    int mRemanenceLength = 0;
    int mQuantizationSteps = 0;
    std::vector<std::int32_t> mTrackingAges;
    int mTrackingDirection = 0;
    int mLastTrackingIndex = 0;
    int mReferenceHeight = 0;
    juce::Colour mColour;
    juce::Colour mBrightColour;
    juce::ColourGradient mTrackingGradient;
    bool mActive = true;
    std::array<std::uint32_t, kRoleCount> mRoleIds{};
};

// The editing form of the curve view: the curve glowing over its shaded area, reshaped with one of
// seven tools (pencil, line, exponential, sine, noise, square, eraser) chosen by "SetActive", with
// an undo history walked by "Undo" and "Redo". Tools shape a local copy of the curve that is
// published to the parameter; a range selector over the editor suspends its drawing.
class CurveEditor : public CurveSmallView, public DeclarativeUI::IDrawableComponent
{
public:
    enum ETool
    {
        kPencil,
        kLine,
        kExponential,
        kSine,
        kNoise,
        kSquare,
        kEraser,
        kExponentialToo
    };
    static constexpr std::size_t kMaxHistory = 256;

    struct SCurveEditorAttribute
    {
        std::string mColourName;
        juce::Colour mColour = juce::Colours::white;
        float mGlowSize = 1.0f;
        float mAlphaValue = 1.0f;
    };

    CurveEditor(const std::string& inName, const std::vector<std::uint32_t>& inParamIds,
                const std::vector<std::string>& inTitles, const SCurveEditorAttribute& inAttributes,
                DeclarativeUI::IParameterControllerGenerator* inGenerator);

    static CurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                               DeclarativeUI::SShared& ioShared);

    void InitAfterBuild() override;
    void OnResized() override;
    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;

    void SetActive(int inTool) { mActiveTool = inTool; }
    int GetActiveTool() const { return mActiveTool; }
    void Undo();
    void Redo();
    void BuildCurvePaths();

    juce::Point<float> GetNormalizedPosition(juce::Point<int> inPixel) const;
    int GetIndexFromX(float inX) const;
    const std::vector<float>& GetWorkingCopy() const { return mWorkingCopy; }
    const std::deque<std::vector<float>>& GetUndoHistory() const { return mUndoHistory; }
    const std::deque<std::vector<float>>& GetRedoHistory() const { return mRedoHistory; }
    const juce::Path& GetEditPath() const { return mEditPath; }
    const juce::Path& GetFillPath() const { return mFillPath; }
    std::uint32_t GetNoiseSeed() const { return mNoiseSeed; }

private:
    // ParameterChanged without the repaint.
    void Refresh();
    // The point indices a drag move changed, and the pixels they cover with their glow.
    void MarkChanged(int inFrom, int inTo);
    juce::Rectangle<int> ChangedArea() const;
    // Loads the curve parameter into the local copy; false when its data is not valid.
    bool LoadCurve();
    void PublishCurve(bool inNotify);
    void ApplyTool(float inX, float inY);
    void DrawPencil(float inX, float inY);
    void DrawLine();
    void DrawExponential(float inY);
    void DrawSine(float inY);
    void DrawNoise(float inY);
    void DrawSquare(float inY);
    void Erase(float inX, float inY);
    void PushUndoSnapshot();
    void ClearHistories();
    void Append(std::deque<std::vector<float>>& ioHistory, const std::vector<float>& inSnapshot);
    // Replaces the curve with a snapshot and publishes it, notifying.
    void Restore(const std::vector<float>& inSnapshot);
    int RangeStart() const { return GetIndexFromX(mRange[0]); }
    int RangeEnd() const { return GetIndexFromX(mRange[2]); }
    bool IsRangeTool() const;

    juce::Path mEditPath;
    juce::Path mFillPath;
    int mActiveTool = kPencil;
    float mCurvature = 1.0f;
    juce::Colour mPreviewColour = juce::Colour(0xFFFF00FFu);
    bool mPreviewActive = false;
    bool mPencilDrawing = false;
    bool mHistoryStep = false;
    juce::Point<float> mLastPointer;
    juce::Point<float> mDragStart;
    std::vector<float> mWorkingCopy;
    // The curve as the tools edit it, published whole after each change.
    std::vector<float> mCurve;
    std::deque<std::vector<float>> mUndoHistory;
    std::deque<std::vector<float>> mRedoHistory;
    std::array<float, 4> mRange{}; // x1, y1, x2, y2
    std::uint32_t mNoiseSeed = 0;
    int mChangedFrom = 0;
    int mChangedTo = -1;
    bool mInitialised = false;
    float mGlowSize = 1.0f;
    float mAlphaValue = 1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
