#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <juce_events/juce_events.h>
#include <rapidxml/rapidxml.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A curve over the 128 MIDI notes through 2 to 32 draggable points, joined by exponential segments
// bent with a handle in the middle of each. The curve is kept whole in one data parameter (the
// stored record) and sampled at every note into another for the sound engine; every edit rewrites
// both. Notes whose parameter turns non-zero flash a glowing bar that fades over 1.2 s.
class PexaNoteCurveEditor : public DeclarativeUI::SmartComponent,
                            public DeclarativeUI::IViewControlled,
                            public juce::Timer
{
public:
    static constexpr int kNotes = 128;
    static constexpr std::size_t kParamCount = kNotes + 2;
    static constexpr std::size_t kMaxPoints = 32;
    static constexpr std::uint32_t kGuiDataSize = 384;
    static constexpr std::uint32_t kNoteCurveSize = kNotes * 4;
    static constexpr int kLevelSteps = 20;
    static constexpr int kLevelPeriodMs = 60;
    static constexpr int kInitialPointSize = 60;

    class DraggablePoint : public DeclarativeUI::SmartComponent
    {
    public:
        DraggablePoint(const std::string& inName, PexaNoteCurveEditor* inEditor, std::uint32_t inIndex);

        void SetIndex(std::uint32_t inIndex) { mIndex = inIndex; }
        std::uint32_t GetIndex() const { return mIndex; }

        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void Draw(juce::Graphics& inGraphics) override;

    private:
        PexaNoteCurveEditor* mEditor;
        std::uint32_t mIndex;
        juce::Point<int> mDragStart;
    };

    class BendableSegment : public DeclarativeUI::SmartComponent
    {
    public:
        BendableSegment(const std::string& inName, PexaNoteCurveEditor* inEditor, std::uint32_t inIndex);

        void SetIndex(std::uint32_t inIndex) { mIndex = inIndex; }
        std::uint32_t GetIndex() const { return mIndex; }
        void SetTension(float inTension) { mTension = inTension; }
        float GetTension() const { return mTension; }

        void mouseDown(const juce::MouseEvent& inEvent) override;
        void mouseDrag(const juce::MouseEvent& inEvent) override;
        void Draw(juce::Graphics& inGraphics) override;

    private:
        PexaNoteCurveEditor* mEditor;
        std::uint32_t mIndex;
        float mTension = 0.0f;
        juce::Point<int> mDragStart;
    };

    PexaNoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                        const std::vector<std::uint32_t>& inParamIds, const juce::Colour& inBackground,
                        const juce::Colour& inForeground);
    ~PexaNoteCurveEditor() override;

    static PexaNoteCurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                       DeclarativeUI::SShared& ioShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

    // Rebuilds the curve from a stored record; false when it was corrupted (another size than 384
    // bytes, fewer than 2 or more than 32 points announced, more points than announced, values
    // that are no numbers) and the default curve took its place.
    bool ConsumeGuiData(const std::uint8_t* inData, std::uint32_t inSize);

    // Adds a point centred at (x, y), fractions of the width and of the height from the top, in
    // x order, and answers its position; -1 with 32 points.
    int AddPoint(bool inWithSegment, float inX, float inY, float inTension);
    int AddSegment(int inIndex, float inTension);
    void RemovePoint(std::size_t inIndex);
    // Moves a point's top-left corner within its neighbours and the editor.
    void MovePoint(std::size_t inIndex, int inX, int inY);
    void MoveSegmentHandle(std::size_t inIndex, int inY);
    void ResetCurve();
    void SendGuiData();
    void SendNoteCurve();

    std::size_t GetNbPoints() const { return mPoints.size(); }
    std::size_t GetNbSegments() const { return mSegments.size(); }
    DraggablePoint* GetPoint(std::size_t inIndex) const;
    BendableSegment* GetSegment(std::size_t inIndex) const;
    int GetPointSize() const { return mPointSize; }
    int GetHandleWidth() const { return mHandleWidth; }
    int GetHandleHeight() const { return mHandleHeight; }
    int GetNoteLevel(int inNote) const { return mNoteLevels[static_cast<std::size_t>(inNote)]; }
    int GetNoteHeight(int inNote) const { return mNoteHeights[static_cast<std::size_t>(inNote)]; }
    // The x of a note's column.
    int NoteX(int inNote) const;

private:
    void Clear();
    void RemoveSegment(std::size_t inIndex);
    void RenumberPoints();
    void RenumberSegments();
    void PlaceSegmentHandle(std::size_t inIndex);
    void PlaceSegmentHandlesAround(std::size_t inIndex, bool inSend);
    void SetTensionFromHandle(std::size_t inIndex, bool inSend);
    juce::Point<float> CentreOf(std::size_t inIndex) const;
    void DrawCurve(juce::Graphics& inGraphics);
    void ReportCorruptedData();

    std::vector<std::uint32_t> mNoteParamIds;
    std::uint32_t mGuiDataParamId;
    std::uint32_t mNoteCurveParamId;
    std::array<std::int32_t, kNotes> mNoteLevels{};
    std::array<std::int32_t, kNotes> mNoteHeights{};
    std::deque<std::unique_ptr<DraggablePoint>> mPoints;
    std::deque<std::unique_ptr<BendableSegment>> mSegments;
    // "bg-color": the centre line, the bars, the curve, its points and handles; "fg-color": the
    // C-note grid.
    juce::Colour mCurveColour;
    juce::Colour mGridColour;
    int mLastHeight = 0;
    int mLastPointSize = kInitialPointSize;
    int mPointSize = kInitialPointSize;
    int mHandleWidth = 0;
    int mHandleHeight = 0;
    juce::Path mCurvePath;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
