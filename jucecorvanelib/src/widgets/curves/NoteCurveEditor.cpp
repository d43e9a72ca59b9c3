#include "jucecorvanelib/src/widgets/curves/NoteCurveEditor.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

constexpr const char* kCorruptedData = "Note curve editor : corrupted preset data";

// Two points on the middle line, a straight segment.
SNoteCurveData FlatCurve()
{
    SNoteCurveData record;
    record.mCount = 2;
    record.mX[1] = 1.0f;
    record.mY[0] = record.mY[1] = 0.5f;
    record.mTensions[0] = 0.5f;
    return record;
}

void LogCorrupted()
{
    CLog::getInstance()->buildLog("preset", kLogError, " [ ", "ConsumeGuiData", " ] ", kCorruptedData);
}

} // namespace

NoteCurveEditor::NoteCurveEditor(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                 const std::vector<std::uint32_t>& inParamIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inParamIds, this), mParamIds(inParamIds)
{
    mLastPointFixed = true;
    SetBipolar(true);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

NoteCurveEditor* NoteCurveEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    auto editor = std::make_unique<NoteCurveEditor>(inName, ioShared.mParamControllerGenerator, params.mParamIds);
    editor->ReadAttributes(inNode, ioShared);
    return editor.release();
}

void NoteCurveEditor::ReadAttributes(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared)
{
    IMultiPointEnvelopeEditor::ReadAttributes(inNode, ioShared);
    // Every note curve has a first and a last point.
    if (mMaxPoints < 2)
        throw CException("Note curve editor " + getName().toStdString() + ": " + Names::kMaxPoints +
                             " must be at least 2",
                         __FILE__, __LINE__);
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    if (Utils::GetAttribute(Names::kSendToProcessor, inNode, style))
        // On from 1 up: the whole part of the number, above any integer's range too.
        mSendToProcessor = Utils::GetNumberAttribute(Names::kSendToProcessor, inNode, style, ioShared.mConstants, 1.0,
                                                     Utils::kMaxFloat) >= 1.0;
    const std::size_t needed = kNotes + (mSendToProcessor ? 2 : 1);
    if (mParamIds.size() < needed)
        throw CException("Note curve editor - Wrong number of parameters (" + getName().toStdString() + ")", __FILE__,
                         __LINE__);
    mNoteParamIds.assign(mParamIds.begin(), mParamIds.begin() + kNotes);
    mDataParamId = mParamIds[kNotes];
    if (mSendToProcessor)
        mProcessorParamId = mParamIds[kNotes + 1];
    mRecord = FlatCurve();
    const auto data = GetParameterController(mDataParamId)->GetData();
    StoreRecord(data.first, data.second);
}

int NoteCurveEditor::ClampedRecordCount(std::int32_t inCount) const
{
    return std::clamp(static_cast<int>(inCount), 2, std::max(2, std::min(SNoteCurveData::kMaxPoints, mMaxPoints)));
}

bool NoteCurveEditor::StoreRecord(const void* inRecord, std::size_t inSize)
{
    // A value of another size is not a note curve: the curve stays as it is.
    if (!inRecord || inSize != sizeof(SNoteCurveData))
    {
        LogCorrupted();
        return false;
    }
    SNoteCurveData record;
    std::memcpy(&record, inRecord, sizeof(record));
    const bool whole = record.mCount >= 2;
    if (!whole)
        LogCorrupted();
    record.mCount = ClampedRecordCount(record.mCount);
    const auto unit = [](float& ioValue, float inFallback) {
        ioValue = std::isfinite(ioValue) ? std::clamp(ioValue, 0.0f, 1.0f) : inFallback;
    };
    for (int i = 0; i < SNoteCurveData::kMaxPoints; ++i)
    {
        unit(record.mX[i], 0.0f);
        unit(record.mY[i], 0.5f);
        if (i < SNoteCurveData::kMaxPoints - 1)
            unit(record.mTensions[i], 0.5f);
    }
    mRecord = record;
    return whole;
}

bool NoteCurveEditor::ConsumeGuiData(const void* inRecord, std::size_t inSize)
{
    const bool sized = inRecord && inSize == sizeof(SNoteCurveData);
    const bool whole = StoreRecord(inRecord, inSize);
    if (sized)
        RebuildPoints(true);
    return whole;
}

int NoteCurveEditor::NoteX(int inNote) const
{
    return static_cast<int>(static_cast<float>(getWidth()) * static_cast<float>(inNote) / 127.0f);
}

int NoteCurveEditor::ReadNbPoints()
{
    return mRecord.mCount;
}

float NoteCurveEditor::ReadPointX(int inIndex)
{
    return inIndex < SNoteCurveData::kMaxPoints ? mRecord.mX[inIndex] : 0.0f;
}

float NoteCurveEditor::ReadPointY(int inIndex)
{
    return inIndex < SNoteCurveData::kMaxPoints ? mRecord.mY[inIndex] : 0.5f;
}

float NoteCurveEditor::ReadSegmentTension(int inSegment)
{
    return inSegment < SNoteCurveData::kMaxPoints - 1 ? mRecord.mTensions[inSegment] : 0.5f;
}

float NoteCurveEditor::PixelToX(int inPixel, int)
{
    return FractionOfWidth(inPixel);
}

float NoteCurveEditor::PixelToY(int inPixel)
{
    return 1.0f - ValueOfPixelBetweenMargins(inPixel);
}

void NoteCurveEditor::SendPointValues(int)
{
    SendValuesFrom(0);
}

void NoteCurveEditor::SendSegmentTension(int)
{
    SendValuesFrom(0);
}

void NoteCurveEditor::SendValuesFrom(int)
{
    SNoteCurveData record;
    const int count = std::min(static_cast<int>(mPoints.size()), SNoteCurveData::kMaxPoints);
    record.mCount = count;
    for (int j = 0; j < count; ++j)
    {
        record.mX[j] = GetXValue(j);
        record.mY[j] = GetYValue(j);
        if (j < count - 1)
            record.mTensions[j] = GetTensionValue(j);
    }
    mRecord = record;
    SetData(mDataParamId, {&record, sizeof(record)}, false);
    SendCurveToProcessor();
}

void NoteCurveEditor::SendCurveToProcessor()
{
    const int count = GetNbPoints();
    if (!mSendToProcessor || count < 2)
        return;
    const float height = static_cast<float>(getHeight());
    int segment = 0;
    for (int k = 0; k < kNotes; ++k)
    {
        const int x = NoteX(k);
        while (segment < count - 2 && CentreOf(segment + 1).x <= x)
            ++segment;
        const juce::Point<int> from = CentreOf(segment);
        const juce::Point<int> to = CentreOf(segment + 1);
        float y = static_cast<float>(to.y);
        if (from.x <= x && x < to.x)
            y = EnvelopeCurve::SegmentY(
                EnvelopeCurve::TensionFromNormalized(GetTensionValue(segment), mMaxTension), static_cast<float>(from.x),
                static_cast<float>(from.y), static_cast<float>(to.x), static_cast<float>(to.y), static_cast<float>(x));
        else if (x < from.x)
            y = static_cast<float>(from.y);
        mProcessorTable[static_cast<std::size_t>(k)] = height != 0.0f ? 1.0f - y / height : 0.0f;
    }
    SetData(mProcessorParamId, {mProcessorTable.data(), sizeof(mProcessorTable)}, false);
}

void NoteCurveEditor::RebuildPoints(bool inSendValues)
{
    // Placed first, then sent: the table samples the placed points.
    IMultiPointEnvelopeEditor::RebuildPoints(false);
    if (inSendValues && mLastPointFixed)
        SendValuesFrom(0);
}

void NoteCurveEditor::UpdatePoint(int inIndex)
{
    const int count = GetNbPoints();
    if (inIndex < 0 || inIndex >= count)
        return;
    const int box = PointBoxSize();
    int x = static_cast<int>(static_cast<float>(getWidth()) * GetXValue(inIndex));
    if (inIndex == 0)
        x = 0;
    else if (inIndex == count - 1)
        x = getWidth() + 1;
    const int y = static_cast<int>(static_cast<float>(getHeight() - box) * GetYValue(inIndex) +
                                   static_cast<float>(box / 2));
    GetPoint(inIndex)->SetCentrePosition(x, y);
    IMultiPointEnvelopeEditor::UpdatePoint(inIndex);
}

void NoteCurveEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex >= GetNbPoints())
        return;
    for (int k = std::max(inIndex - 1, 0); k < static_cast<int>(mSegments.size()); ++k)
        UpdateSegmentHandle(k);
    IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

void NoteCurveEditor::PointDragged(DraggablePoint* inPoint, int inIndex, const juce::Point<int>& inWantedCentre,
                                   const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::PointDragged(inPoint, inIndex, inWantedCentre, inEvent);
    SendValuesFrom(0);
}

void NoteCurveEditor::PointDoubleClicked(DraggablePoint*, int inIndex, const juce::MouseEvent&)
{
    if (inIndex < 0 || inIndex >= GetNbPoints())
        return;
    mYValues[static_cast<std::size_t>(inIndex)] = 0.5f;
    UpdatePoint(inIndex);
    NotifyPointMoved(inIndex);
    SendValuesFrom(0);
}

void NoteCurveEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        if (inParamId == mDataParamId)
        {
            const auto data = GetParameterController(mDataParamId)->GetData();
            ConsumeGuiData(data.first, data.second);
            return;
        }
        if (inParamId == mProcessorParamId)
            return;
        const auto note = std::find(mNoteParamIds.begin(), mNoteParamIds.end(), inParamId);
        if (note == mNoteParamIds.end())
            return;
        const float value = GetParameterController(inParamId)->GetValue();
        if (value == 0.0f)
            return;
        const auto k = static_cast<std::size_t>(note - mNoteParamIds.begin());
        mNoteLevels[k] = static_cast<int>(std::trunc(value)) * getHeight();
        mNoteCountdowns[k] = kFlashSteps;
        if (!isTimerRunning())
            startTimer(kFlashPeriodMs);
        repaint();
    });
}

void NoteCurveEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] {
        bool fading = false;
        for (std::int32_t& countdown : mNoteCountdowns)
            if (countdown > 0)
                fading = --countdown > 0 || fading;
        if (!fading)
            stopTimer();
        repaint();
    });
}

void NoteCurveEditor::DrawDottedColumn(juce::Graphics& inGraphics, int inX, int inHeight)
{
    // Only the rows the clip shows: a tall editor is mostly out of view.
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();
    if (inX < clip.getX() || inX >= clip.getRight())
        return;
    const int end = std::min(inHeight, clip.getBottom());
    for (int y = std::max(0, clip.getY() - (clip.getY() & 1)); y < end; y += 2)
        inGraphics.fillRect(inX, y, 1, 1);
}

void NoteCurveEditor::DrawGrid(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    const juce::Colour dots = GetColour().withMultipliedAlpha(0.5f);
    juce::Font font = GetFont();
    font.setHeight(0.05f * static_cast<float>(height));
    inGraphics.setFont(font);
    const int box = static_cast<int>(0.083f * static_cast<float>(height));
    for (int k = 0, octave = -2; k <= 120; k += 12, ++octave)
    {
        const int x = NoteX(k);
        if (k > 0)
        {
            inGraphics.setColour(dots);
            DrawDottedColumn(inGraphics, x, height);
        }
        inGraphics.setColour(GetTextColour());
        inGraphics.drawText("C" + juce::String(octave), static_cast<int>(0.01f * static_cast<float>(width)) + x,
                            static_cast<int>(0.87f * static_cast<float>(height)), box, box,
                            juce::Justification::bottomLeft, false);
    }
}

void NoteCurveEditor::DrawNoteActivity(juce::Graphics& inGraphics)
{
    const float height = static_cast<float>(getHeight());
    for (int k = 0; k < kNotes; ++k)
    {
        const int countdown = mNoteCountdowns[static_cast<std::size_t>(k)];
        if (countdown <= 0)
            continue;
        const int x = NoteX(k);
        const float top = height - static_cast<float>(mNoteLevels[static_cast<std::size_t>(k)]) + 0.5f;
        for (int j = x - 4; j <= x + 4; ++j)
        {
            const float a = static_cast<float>(5 - std::abs(j - x)) *
                            (static_cast<float>(countdown) / static_cast<float>(kFlashSteps)) / 5.0f;
            const juce::Colour colour = GetColour().withAlpha(a * a);
            inGraphics.setColour(colour);
            inGraphics.drawVerticalLine(j, top, height);
            const float column = static_cast<float>(j);
            inGraphics.setGradientFill(
                juce::ColourGradient(colour, column, top, colour.withAlpha(0.0f), column, 0.0f, false));
            inGraphics.drawVerticalLine(j, 0.0f, top);
        }
    }
}

void NoteCurveEditor::Draw(juce::Graphics& inGraphics)
{
    DrawGrid(inGraphics);
    DrawNoteActivity(inGraphics);
    DrawEnvelope(inGraphics);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
