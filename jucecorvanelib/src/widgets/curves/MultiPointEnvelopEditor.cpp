/*
 * Connects a multi-point envelope editor to its parameters and adds a play cursor and text labels.
 * ReadAttributes splits one id list into points, segment tensions and a point count, and
 * everything else relies on that split, so Create runs it before handing the editor out. The Read
 * methods turn parameters into normalised values, the Send methods turn the on-screen state back
 * into parameters, and ParameterChanged routes incoming changes to the cursor, a segment, a point
 * or the count. While the cursor parameter is above zero, a timer advances mCursorX and repaints.
 */
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"

#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// The id at a place of a list, none past its end.
std::uint32_t IdAt(const std::vector<std::uint32_t>& inIds, int inIndex)
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < inIds.size() ? inIds[static_cast<std::size_t>(inIndex)]
                                                                            : DeclarativeUI::IViewControlled::kNoParamId;
}

// Returns -1 for an id that isn't listed, which ParameterChanged uses to try the next list; for a
// duplicate, the first place wins.
int IndexOf(const std::vector<std::uint32_t>& inIds, std::uint32_t inId)
{
    const auto found = std::find(inIds.begin(), inIds.end(), inId);
    return found == inIds.end() ? -1 : static_cast<int>(found - inIds.begin());
}

} // namespace

MultiPointEnvelopEditor::MultiPointEnvelopEditor(const std::string& inName,
                                                 DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                 const std::vector<std::uint32_t>& inParamIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inParamIds, this)
{
    SetBipolar(true);
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
}

MultiPointEnvelopEditor::~MultiPointEnvelopEditor()
{
    // timerCallback uses members of this class, so the timer has to stop before they are
    // destroyed.
    stopTimer();
}

MultiPointEnvelopEditor* MultiPointEnvelopEditor::Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                                         DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    // ReadAttributes throws when the parameter list is too short; the unique_ptr then destroys the
    // half-configured editor.
    auto editor = std::make_unique<MultiPointEnvelopEditor>(inName, ioShared.mParamControllerGenerator, params.mParamIds);
    editor->ReadAttributes(params, inNode, ioShared);
    return editor.release();
}

void MultiPointEnvelopEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes& inParams,
                                             const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& ioShared)
{
    IMultiPointEnvelopeEditor::ReadAttributes(inNode, ioShared);
    const std::vector<std::uint32_t>& ids = inParams.mParamIds;
    // The count parameter is recognised by its name, wherever it stands in the list. Without one,
    // its id is left as it was, and ReadNbPoints and SendNbPoints handle kNoParamId.
    for (const std::uint32_t id : ids)
        if (GetParameterController(id)->GetName() == Names::kEnvelopLastActivePointIndexParam)
            mPointsCountParamId = id;
    // The first mMaxPoints ids are points, the following ones tensions, and the last id belongs to
    // neither. With 4 points at most and 8 ids, ids 0 to 3 are points, 4 to 6 tensions, and 7 is
    // left out.
    const std::size_t pointCount = std::min(ids.size(), static_cast<std::size_t>(mMaxPoints));
    mPointParamIds.assign(ids.begin(), ids.begin() + static_cast<long>(pointCount));
    // At least one id must remain between the points and the last id; with no id after the points,
    // end() - 1 would lie before the start of the range.
    if (ids.size() > pointCount + 1)
        mTensionParamIds.assign(ids.begin() + static_cast<long>(pointCount), ids.end() - 1);
    if (mPointParamIds.size() < 2)
        throw std::logic_error("MultiPointEnvelopEditor needs at least 2 points (" + getName().toStdString() + ": max-points and the parameter list)");
    if (mTensionParamIds.empty())
        throw std::logic_error("MultiPointEnvelopEditor needs at least 1 segment (" + getName().toStdString() + ": max-points and the parameter list)");
    if (const auto* width = xml_tools::FindAttribute(inNode, Names::kCursorWidth))
        mCursorWidth = xml_tools::LeadingInt(width);
    if (const auto* rate = xml_tools::FindAttribute(inNode, Names::kCursorRate))
        mCursorRate = xml_tools::LeadingFloat(rate);
    if (const auto* colour = xml_tools::FindAttribute(inNode, Names::kCursorColor))
        mCursorColour = AColour::ColourFromAttribute(colour, ioShared);
    if (xml_tools::FindAttribute(inNode, Names::kCursorParam))
    {
        mCursorParamId = DeclarativeUI::ParametersAttributes::GetParamIdFromNode(inNode, getName().toStdString(),
                                                                                 Names::kCursorParam, ioShared)
                             .mParamId;
        // Ids from the list already went to IViewControlled through the constructor, so only a
        // cursor parameter from outside the list is passed to Init.
        if (std::find(ids.begin(), ids.end(), mCursorParamId) == ids.end())
            Init({mCursorParamId});
    }
}

// Below 10 seconds the text is in whole milliseconds, from there on in seconds with three
// decimals: 9.5 gives "9500 ms" and 12.5 gives "12.500 s".
std::string MultiPointEnvelopEditor::TimeText(float inSeconds)
{
    if (inSeconds < 10.0f)
        return numbertext::FixedText(static_cast<double>(inSeconds) * 1000.0, 0) + " ms";
    return numbertext::FixedText(inSeconds, 3) + " s";
}

// The parameter's data starts with two floats, x then y, as fractions of the editor's size with y
// growing upwards. On failure the outputs are left untouched, so callers fill them with fallback
// values first.
bool MultiPointEnvelopEditor::ReadPoint(int inIndex, float& outX, float& outY)
{
    const std::uint32_t id = IdAt(mPointParamIds, inIndex);
    if (id == kNoParamId)
        return false;
    const auto data = GetParameterController(id)->GetData();
    if (!data.first || data.second < kPointDataSize)
    {
        widgetlog::LogAt("gui", kLogWarning, __FILE__, __LINE__, "ReadPoint", getName().toStdString(), ": point ",
                         inIndex, " holds ", data.second, " bytes instead of ", kPointDataSize, ", kept as it is");
        return false;
    }
    float values[2];
    // Copying the bytes avoids any assumption about the alignment of the parameter's data.
    std::memcpy(values, data.first, kPointDataSize);
    // This has to come before the clamps, since std::clamp lets a NaN through; an infinity is also
    // refused instead of being pulled to 0 or 1.
    if (!std::isfinite(values[0]) || !std::isfinite(values[1]))
    {
        widgetlog::LogAt("gui", kLogWarning, __FILE__, __LINE__, "ReadPoint", getName().toStdString(), ": point ",
                         inIndex, " is not a number, kept as it is");
        return false;
    }
    outX = std::clamp(values[0], 0.0f, 1.0f);
    outY = std::clamp(values[1], 0.0f, 1.0f);
    return true;
}

int MultiPointEnvelopEditor::ReadNbPoints()
{
    if (mPointsCountParamId == kNoParamId)
        return mMaxPoints;
    const float value = std::clamp(GetParameterController(mPointsCountParamId)->GetValue(), 0.0f, 1.0f);
    // Spreads 0 to 1 over 1 to mMaxPoints points: with a maximum of 5, a value of 0.5 gives
    // lround(2) + 1 = 3. SendNbPoints is the inverse, sending 2 / 4 = 0.5 for 3 points.
    return static_cast<int>(std::lround(value * static_cast<float>(mMaxPoints - 1))) + 1;
}

float MultiPointEnvelopEditor::ReadPointX(int inIndex)
{
    // The current value is the fallback that remains when ReadPoint fails; y is only there to
    // satisfy the call.
    float x = GetXValue(inIndex);
    float y = 0.0f;
    ReadPoint(inIndex, x, y);
    return x;
}

float MultiPointEnvelopEditor::ReadPointY(int inIndex)
{
    float x = 0.0f;
    float y = GetYValue(inIndex);
    ReadPoint(inIndex, x, y);
    return y;
}

float MultiPointEnvelopEditor::ReadSegmentTension(int inSegment)
{
    const std::uint32_t id = IdAt(mTensionParamIds, inSegment);
    // 0.5 is the neutral value: it is what SendSegmentTension sends for a tension of 0.
    return id == kNoParamId ? 0.5f : GetParameterController(id)->GetValue();
}

float MultiPointEnvelopEditor::PixelToX(int inPixel, int)
{
    return FractionOfWidth(inPixel);
}

float MultiPointEnvelopEditor::PixelToY(int inPixel)
{
    return ValueOfPixelBetweenMargins(inPixel);
}

// Sends the position of the point on screen, not mXValues and mYValues, so the point must already
// be placed. In an editor of 400 by 200, a centre at (100, 50) goes out as 0.25 and 0.75. An axis
// without size sends 0 instead of dividing by zero.
void MultiPointEnvelopEditor::SendPointValues(int inIndex)
{
    const std::uint32_t id = IdAt(mPointParamIds, inIndex);
    if (id == kNoParamId || !GetPoint(inIndex))
        return;
    const juce::Point<int> centre = CentreOf(inIndex);
    const float values[2] = {
        getWidth() != 0 ? static_cast<float>(centre.x) / static_cast<float>(getWidth()) : 0.0f,
        getHeight() != 0 ? 1.0f - static_cast<float>(centre.y) / static_cast<float>(getHeight()) : 0.0f};
    SetData(id, {values, kPointDataSize}, false);
}

void MultiPointEnvelopEditor::SendNbPoints()
{
    if (mPointsCountParamId == kNoParamId)
        return;
    const float value =
        mMaxPoints > 1 ? static_cast<float>(GetNbPoints() - 1) / static_cast<float>(mMaxPoints - 1) : 0.0f;
    SetValue(mPointsCountParamId, false, value);
}

void MultiPointEnvelopEditor::SendSegmentTension(int inSegment)
{
    const std::uint32_t id = IdAt(mTensionParamIds, inSegment);
    const BendableSegment* handle = GetSegmentHandle(inSegment);
    if (id == kNoParamId || !handle)
        return;
    // Maps a tension in [-mMaxTension, mMaxTension] to [0, 1]: with a maximum of 10, a tension of
    // 5 gives 15 / 20 = 0.75. A maximum of 0 sends 0.
    const float value =
        mMaxTension != 0.0f ? (handle->GetTension() + mMaxTension) / (2.0f * mMaxTension) : 0.0f;
    SetValue(id, false, value);
}

// Places a point from its stored values, the counterpart of SendPointValues. With a height of 200,
// a y of 0.75 lands on pixel 50.
void MultiPointEnvelopEditor::UpdatePoint(int inIndex)
{
    if (inIndex < 0 || inIndex >= GetNbPoints())
        return;
    const float width = static_cast<float>(getWidth());
    const int y = static_cast<int>(static_cast<float>(getHeight()) * (1.0f - GetYValue(inIndex)));
    int x = static_cast<int>(width * GetXValue(inIndex));
    // The end points ignore their stored x and are pinned to the two sides, so the envelope spans
    // the whole width. A lone point counts as the first one.
    if (inIndex == 0)
        x = 0;
    else if (inIndex == GetNbPoints() - 1)
        x = getWidth() + 1;
    GetPoint(inIndex)->SetCentrePosition(x, y);
    IMultiPointEnvelopeEditor::UpdatePoint(inIndex);
}

void MultiPointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    const int count = GetNbPoints();
    if (inIndex >= count)
        return;
    // With a single point, count - 1 would make the modulo below divide by zero.
    if (count >= 2)
    {
        const int handles = static_cast<int>(mSegments.size());
        // Starts at the segment that ends at the moved point and runs on through the later ones,
        // the modulo wrapping back to the first. With 4 points, 3 handles and inIndex 2, m takes
        // 2, 3 and 4, which updates segments 1, 2 and 0.
        for (int m = std::max(inIndex, 1); m <= handles + 1; ++m)
            UpdateSegmentHandle((m - 1) % (count - 1));
    }
    IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

// The name passed in is ignored in favour of one built from the segment's number.
IMultiPointEnvelopeEditor::BendableSegment* MultiPointEnvelopEditor::CreateSegment(const std::string&, int inSegment)
{
    return IMultiPointEnvelopeEditor::CreateSegment("MultiPointEnvelopEditorSegment" + std::to_string(inSegment),
                                                    inSegment);
}

void MultiPointEnvelopEditor::InitAfterBuild()
{
    IMultiPointEnvelopeEditor::InitAfterBuild();
    // The labels are searched from the parent, which the editor doesn't have yet while it is being
    // constructed.
    FindLabels();
}

// Labels are matched by the editor's own name: one called "Env" looks for "Env_XLabel",
// "Env_YLabel" and "Env_CursorLabel". A label that isn't found stays null, which SetLabelText
// accepts.
void MultiPointEnvelopEditor::FindLabels()
{
    const std::string name = getName().toStdString();
    const auto find = [&](juce::Component* inHolder) {
        auto* holder = dynamic_cast<DeclarativeUI::SmartComponent*>(inHolder);
        if (!holder)
            return;
        mXLabel = holder->FindChild(name + "_XLabel", true);
        mYLabel = holder->FindChild(name + "_YLabel", true);
        mCursorLabel = holder->FindChild(name + "_CursorLabel", true);
    };
    juce::Component* parent = getParentComponent();
    find(parent);
    // The x label alone decides whether to look one level higher, and that second search replaces
    // all three pointers if the grandparent is a SmartComponent.
    if (!mXLabel && parent)
        find(parent->getParentComponent());
}

void MultiPointEnvelopEditor::SetLabelText(DeclarativeUI::SmartComponent* inLabel, const std::string& inText)
{
    if (!inLabel)
        return;
    inLabel->SetText(inText);
    inLabel->repaint();
}

void MultiPointEnvelopEditor::Draw(juce::Graphics& inGraphics)
{
    IMultiPointEnvelopeEditor::Draw(inGraphics);
    // Drawn after the envelope so that the cursor lies on top of it.
    DrawCursor(inGraphics);
}

void MultiPointEnvelopEditor::DrawCursor(juce::Graphics& inGraphics)
{
    // -1 marks a stopped cursor; a running one starts at 0.
    if (!(mCursorX > -1.0f))
        return;
    inGraphics.setColour(mCursorColour);
    inGraphics.fillRect(static_cast<int>(mCursorX), 0, mCursorWidth, getHeight());
}

void MultiPointEnvelopEditor::mouseMove(const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::mouseMove(inEvent);
    widgetlog::GuardedFor(*this, "mouseMove", [&] {
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        const juce::Point<int> at = inEvent.getPosition();
        SetLabelText(mXLabel,
                     "Time: " + TimeText(width != 0.0f ? static_cast<float>(at.x) / width * kSpanSeconds : 0.0f));
        // Pixels grow downwards, so the sign is turned: the top reads 1, the bottom -1, and y 50
        // in a height of 200 reads 0.50.
        SetLabelText(mYLabel, "Value: " + numbertext::FixedText(
                                            height != 0.0f ? -(2.0f * static_cast<float>(at.y) / height - 1.0f) : 1.0f,
                                            2));
    });
}

void MultiPointEnvelopEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        const float value = GetParameterController(inParamId)->GetValue();
        if (inParamId == mCursorParamId)
        {
            // Each positive value restarts the sweep from the left edge, even when the cursor is
            // already moving.
            if (value > 0.0f)
            {
                mCursorX = 0.0f;
                // The rate is the timer's interval in milliseconds, kept to at least 1 after its
                // decimals are dropped.
                startTimer(std::max(static_cast<int>(mCursorRate), 1));
            }
            else
            {
                mCursorX = -1.0f;
                stopTimer();
            }
            repaint();
            return;
        }
        const int segment = IndexOf(mTensionParamIds, inParamId);
        if (segment >= 0)
        {
            // A change for a segment that doesn't exist at present is ignored. mTensionValues is
            // indexed on the strength of this test, so it must be at least as long as mSegments.
            if (segment < static_cast<int>(mSegments.size()))
            {
                mTensionValues[static_cast<std::size_t>(segment)] = value;
                UpdateSegmentHandle(segment);
            }
            return;
        }
        const int point = IndexOf(mPointParamIds, inParamId);
        if (point >= 0)
        {
            if (point < static_cast<int>(mPoints.size()))
            {
                float x = GetXValue(point);
                float y = GetYValue(point);
                // Unusable data leaves the point where it is.
                if (!ReadPoint(point, x, y))
                    return;
                mXValues[static_cast<std::size_t>(point)] = x;
                mYValues[static_cast<std::size_t>(point)] = y;
                UpdatePoint(point);
            }
            return;
        }
        // Reached only by an id in neither list, which suits the last id that ReadAttributes
        // leaves out of both.
        if (inParamId == mPointsCountParamId)
            ApplyPointsCount(value);
    });
}

void MultiPointEnvelopEditor::ApplyPointsCount(float inValue)
{
    // The index of the last wanted point, not the count: a maximum of 5 and a value of 0.5 give 2,
    // meaning three points.
    const int wantedLast = static_cast<int>(
        std::lround(static_cast<float>(mMaxPoints - 1) * std::clamp(inValue, 0.0f, 1.0f)));
    const int count = GetNbPoints();
    if (wantedLast < count - 1 || count < 1)
    {
        // The points before the fixed last one go, the rest is read again.
        SetNbPoints(wantedLast + 1);
        return;
    }
    const DraggablePoint& last = *GetPoint(count - 1);
    // The position is copied before AddPoint changes the points. It is the component's left edge,
    // not its centre, so the last point normally passes the search below itself.
    const int x = last.getX();
    const int y = last.getY();
    float before = 0.5f;
    for (int i = 0; i < count; ++i)
        if (CentreOf(i).x > x)
        {
            // The first point centred to the right of the insertion position ends the segment
            // being split, and the tension of that segment is passed on to the new points; 0.5
            // stands if there is none.
            if (i > 0)
                before = mTensionValues[static_cast<std::size_t>(i - 1)];
            break;
        }
    // Adds one point per missing index: going from 3 points to a wantedLast of 4 runs for 2 and 3.
    // An unchanged count adds nothing.
    for (int added = count - 1; added < wantedLast; ++added)
        AddPoint(x, y, before, 0.5f, false);
}

void MultiPointEnvelopEditor::timerCallback()
{
    widgetlog::GuardedFor(*this, "timerCallback", [&] {
        const float width = static_cast<float>(getWidth());
        // One tick covers mCursorRate milliseconds of a width that stands for kSpanSeconds: at a
        // rate of 50 and 400 pixels, the step is 20 / kSpanSeconds pixels. Fractions of a pixel
        // add up in mCursorX and are dropped only when drawing.
        mCursorX += mCursorRate * width / (kSpanSeconds * 1000.0f);
        SetLabelText(mCursorLabel,
                     "Cursor: " + TimeText(width != 0.0f ? mCursorX / width * kSpanSeconds : 0.0f));
        repaint();
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
