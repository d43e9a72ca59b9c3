#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/widgets/curves/IMultiPointEnvelopeEditor.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The note curve as a data parameter holds it: little-endian, no padding.
struct SNoteCurveData
{
    static constexpr int kMaxPoints = 32;

    std::int32_t mCount = 0;
    float mX[kMaxPoints] = {};
    float mY[kMaxPoints] = {}; // 0 at the top line, 1 at the bottom line
    float mTensions[kMaxPoints - 1] = {};
};
static_assert(sizeof(SNoteCurveData) == 384, "the stored note curve is 384 bytes");

// A curve over the 128 MIDI notes, shaped with up to 32 points and bendable segments, kept whole in
// one data parameter; optionally sampled at every note into a table the processor reads. Notes
// that report activity flash as fading bars.
class NoteCurveEditor : public IMultiPointEnvelopeEditor, public DeclarativeUI::IViewControlled, public juce::Timer
{
public:
    static constexpr int kNotes = 128;
    static constexpr int kFlashSteps = 20;
    static constexpr int kFlashPeriodMs = 60;

    NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                    const std::vector<std::uint32_t>& inParamIds);

    static NoteCurveEditor* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                   DeclarativeUI::SShared& ioShared);

    void ReadAttributes(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared) override;
    // Takes a stored record; false (the curve kept or repaired) when it is corrupted.
    bool ConsumeGuiData(const void* inRecord, std::size_t inSize);
    void SendCurveToProcessor();
    // The x of a note's column.
    int NoteX(int inNote) const;
    // A grid column's dots, on the even rows from the top down to the height.
    static void DrawDottedColumn(juce::Graphics& inGraphics, int inX, int inHeight);

    const SNoteCurveData& GetRecord() const { return mRecord; }
    bool IsSendingToProcessor() const { return mSendToProcessor; }
    int GetNoteCountdown(int inNote) const { return mNoteCountdowns[static_cast<std::size_t>(inNote)]; }
    int GetNoteLevel(int inNote) const { return mNoteLevels[static_cast<std::size_t>(inNote)]; }

    int ReadNbPoints() override;
    float ReadPointX(int inIndex) override;
    float ReadPointY(int inIndex) override;
    float ReadSegmentTension(int inSegment) override;
    float PixelToX(int inPixel, int inPreviousIndex) override;
    float PixelToY(int inPixel) override;
    void SendPointValues(int inIndex) override;
    void SendNbPoints() override {}
    void SendSegmentTension(int inSegment) override;
    void SendValuesFrom(int inIndex) override;
    void RebuildPoints(bool inSendValues) override;
    void UpdatePoint(int inIndex) override;
    void NotifyPointMoved(int inIndex) override;
    void PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                      const juce::MouseEvent& inEvent) override;
    void PointDoubleClicked(DraggablePoint* inPoint, int inIndex, const juce::MouseEvent& inEvent) override;

    void Draw(juce::Graphics& inGraphics) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void timerCallback() override;

private:
    // Takes a stored value of the record's size as the curve (count within 2 .. min(32, maximum
    // points), values within 0 .. 1); false when it was corrupted.
    bool StoreRecord(const void* inRecord, std::size_t inSize);
    // The record's count within 2 .. min(32, maximum points).
    int ClampedRecordCount(std::int32_t inCount) const;
    void DrawGrid(juce::Graphics& inGraphics);
    void DrawNoteActivity(juce::Graphics& inGraphics);

    SNoteCurveData mRecord;
    std::vector<std::uint32_t> mNoteParamIds;
    std::uint32_t mDataParamId = kNoParamId;
    std::uint32_t mProcessorParamId = kNoParamId;
    std::array<std::int32_t, kNotes> mNoteCountdowns{};
    std::array<std::int32_t, kNotes> mNoteLevels{};
    std::array<float, kNotes> mProcessorTable{};
    bool mSendToProcessor = true;
    std::vector<std::uint32_t> mParamIds;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
