/*
 * Joins an envelope editor's points, segments, selection and phase marker to a flat list of
 * parameters, in both directions. ReadAttributes finds the single parameters and the randomness
 * ones by name, then BuildParamIndexTables takes point and tension parameters by their place in
 * the list; an index of -1 means there is no such parameter. Parameter changes enter through
 * ParameterChanged, which updates the value arrays, moves the components and writes corrected
 * values back. Edits made in the editor leave through the Send methods and WriteAt. Both ways keep
 * the same rules for the two end points, which may be linked to share one y or held at the zero
 * value.
 */
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

// The parameter roles found by name, in the order they are tested.
enum class ERole
{
    kPointsCount,
    kEditedPoint,
    kEditedX,
    kEditedY,
    kPhaseSegment,
    kPhasePosition,
    kBipolar,
    kAddedPoint,
    kRemovedPoint,
    kLink,
    kNone
};

// The points count parameter must match its whole name; the other roles only need their text
// somewhere in the name. Names without a role give kNone, which ReadAttributes goes on to test for
// randomness.
ERole RoleOf(const std::string& inName)
{
    if (inName == Names::kEnvelopLastActivePointIndexParam)
        return ERole::kPointsCount;
    static constexpr std::pair<const char*, ERole> kContained[] = {
        {"Edited Point", ERole::kEditedPoint},
        {"Edited X", ERole::kEditedX},
        {"Edited Y", ERole::kEditedY},
        {"Feedback Current Phase", ERole::kPhaseSegment},
        {"Current Phase Position", ERole::kPhasePosition},
        {"Bipolar", ERole::kBipolar},
        {"Added Point", ERole::kAddedPoint},
        {"Removed Point", ERole::kRemovedPoint},
        {"LinkFirstAndLast", ERole::kLink},
    };
    // The first text found wins, so the table's order counts: a name holding both "Feedback
    // Current Phase" and "Current Phase Position" gets kPhaseSegment.
    for (const auto& [text, role] : kContained)
        if (inName.find(text) != std::string::npos)
            return role;
    return ERole::kNone;
}

// The two prefixes must keep equal lengths: ReadAttributes cuts the point number off after the
// length of kRandXPrefix for both.
constexpr const char* kRandXPrefix = "RandX";
constexpr const char* kRandYPrefix = "RandY";

} // namespace

// Stands in for a bendable handle when there is no tension: it lets mouse clicks through to what
// lies behind it, so the segment cannot be bent.
BasicMultiPointEnvelopEditor::NotBendableSegment::NotBendableSegment(const std::string& inName,
                                                                     IMultiPointEnvelopeEditor* inOwner, int inIndex)
    : BendableSegment(inName, inOwner, inIndex)
{
    setInterceptsMouseClicks(false, false);
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

BasicMultiPointEnvelopEditor::BasicMultiPointEnvelopEditor(const std::string& inName,
                                                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                           const std::vector<std::uint32_t>& inParamIds)
    : IMultiPointEnvelopeEditor(inName), IViewControlled(inGenerator, inParamIds, this)
{
    setMouseCursor(juce::MouseCursor::CrosshairCursor);
    RegisterSlot<void(int)>(Names::kShowRandomSlot, [this](int inShow) {
        widgetlog::GuardedFor(*this, Names::kShowRandomSlot, [&] {
            // Any value but 0 shows the randomness. Sending the current state again returns early
            // and spares a rebuild of the points.
            const bool show = inShow != 0;
            if (show == mShowRandomness)
                return;
            mShowRandomness = show;
            RebuildPoints(false);
        });
    });
}

// The unique_ptr owns the editor while the attributes are read, since ReadAttributes can throw on
// a bad parameter list; after that the caller owns the raw pointer.
BasicMultiPointEnvelopEditor* BasicMultiPointEnvelopEditor::Create(rapidxml::xml_node<char>* inNode,
                                                                   const std::string& inName,
                                                                   DeclarativeUI::SShared& ioShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inName, ioShared);
    auto editor =
        std::make_unique<BasicMultiPointEnvelopEditor>(inName, ioShared.mParamControllerGenerator, params.mParamIds);
    editor->ReadAttributes(params, inNode, ioShared);
    return editor.release();
}

void BasicMultiPointEnvelopEditor::ReadAttributes(const DeclarativeUI::ParametersAttributes& inParams,
                                                  const rapidxml::xml_node<char>* inNode,
                                                  DeclarativeUI::SShared& ioShared)
{
    IMultiPointEnvelopeEditor::ReadAttributes(inNode, ioShared);
    const std::string name = getName().toStdString();
    for (std::size_t i = 0; i < inParams.mParamIds.size(); ++i)
    {
        const std::string& paramName = GetParameterController(inParams.mParamIds[i])->GetName();
        const int index = static_cast<int>(i);
        // Inside the cases, continue goes to the next parameter of the loop; only kNone leaves the
        // switch for the randomness names below. If two parameters have the same role, the later
        // index is kept.
        switch (RoleOf(paramName))
        {
        case ERole::kPointsCount: mPointsCountIndex = index; continue;
        case ERole::kEditedPoint: mEditedPointIndex = index; continue;
        case ERole::kEditedX: mEditedXIndex = index; continue;
        case ERole::kEditedY: mEditedYIndex = index; continue;
        case ERole::kPhaseSegment: mPhaseSegmentIndex = index; continue;
        case ERole::kPhasePosition: mPhasePositionIndex = index; continue;
        case ERole::kBipolar: mBipolarIndex = index; continue;
        case ERole::kAddedPoint: mAddedPointIndex = index; continue;
        case ERole::kRemovedPoint: mRemovedPointIndex = index; continue;
        case ERole::kLink: mLinkIndex = index; continue;
        case ERole::kNone: break;
        }
        const bool isX = paramName.rfind(kRandXPrefix, 0) == 0;
        if (!isX && paramName.rfind(kRandYPrefix, 0) != 0)
            continue;
        const std::string number = paramName.substr(std::char_traits<char>::length(kRandXPrefix));
        int point = 0;
        // std::stoi reads the leading digits, so "RandX12" gives 12. It throws when no number
        // follows the prefix or when the number overflows an int, and both end as one exception
        // naming the element and the parameter.
        try
        {
            point = std::stoi(number);
        }
        catch (const std::exception&)
        {
            throw CException(std::string(Names::kMultisegmentElement) + " '" + name + "': parameter '" + paramName +
                                 "' has no point number",
                             __FILE__, __LINE__);
        }
        // Names count points from 1, the arrays from 0. A number outside the range is logged and
        // skipped because it would index past the table, which has two slots for each of
        // mMaxPoints points.
        if (point < 1 || point > mMaxPoints)
        {
            widgetlog::LogAt("gui", kLogWarning, __FILE__, __LINE__, "ReadAttributes", name, ": parameter '",
                             paramName, "' names no point between 1 and ", mMaxPoints, ", ignored");
            continue;
        }
        // The table is made at the first randomness parameter and filled with -1, so points
        // without one read as 0 and are not written. With no such parameter it stays empty, which
        // TableAt answers in the same way.
        if (mRandomnessIndices.empty())
            mRandomnessIndices.assign(static_cast<std::size_t>(2 * mMaxPoints), -1);
        // X goes to the even slot and y to the odd one: "RandY3" lands in 2 * (3 - 1) + 1 = 5.
        mRandomnessIndices[static_cast<std::size_t>(2 * (point - 1) + (isX ? 0 : 1))] = index;
    }
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    const Utils::XmlNode* style = Utils::GetNodeStyle(inNode, ioShared);
    // An attribute that is absent leaves the field at the value it had.
    const auto readBool = [&](const char* inAttribute, bool& outField) {
        if (const auto* attribute = Utils::GetAttribute(inAttribute, inNode, style))
            outField = xml_tools::StringToBool(xml_tools::GetAttributeText(attribute), name, inAttribute);
    };
    readBool(Names::kHasTension, mHasTension);
    readBool(Names::kLinkFirstLast, mLinkFirstLast);
    readBool(Names::kZeroFirstLast, mZeroFirstLast);
    readBool(Names::kShowRandom, mShowRandomness);
    readBool(Names::kInvertLinkParam, mInvertLinkParam);
    // Must come after the reading of mHasTension, which decides whether a tension table is built
    // and required.
    BuildParamIndexTables();
}

// The list must open with x and y of each point in turn, followed by the tensions. With mMaxPoints
// at 16, points take indices 0 to 31 and segment k takes 32 + k, up to 46. A shorter list gives
// shorter tables, but two whole points, and one segment when there is tension, are the least
// accepted.
void BasicMultiPointEnvelopEditor::BuildParamIndexTables()
{
    const int count = static_cast<int>(GetNbParams());
    mPointIndices.clear();
    for (int i = 0; i < 2 * mMaxPoints && i < count; ++i)
        mPointIndices.push_back(i);
    if (mPointIndices.size() < 4)
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 2 points (" + getName().toStdString() + ": max-points and the parameter list)");
    mTensionIndices.clear();
    if (!mHasTension)
        return;
    for (int k = 0; k < mMaxPoints - 1 && 2 * mMaxPoints + k < count; ++k)
        mTensionIndices.push_back(2 * mMaxPoints + k);
    if (mTensionIndices.empty())
        throw std::logic_error("BasicMultiPointEnvelopEditor needs at least 1 segment (" + getName().toStdString() + ": max-points and the parameter list)");
}

// Turns a place in the parameter list into an id. Role fields and table entries of -1 come out as
// kNoParamId, as do places past the end.
std::uint32_t BasicMultiPointEnvelopEditor::IdAt(int inIndex) const
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < GetNbParams() ? GetParamIdFromIdx(inIndex)
                                                                            : kNoParamId;
}

// Makes no check of its own, unlike WriteAt: callers first make sure that the index names a
// parameter. The same holds for ItemIndexAt.
float BasicMultiPointEnvelopEditor::ValueAt(int inIndex)
{
    return GetParameterController(IdAt(inIndex))->GetValue();
}

// Does nothing when the index names no parameter, so the Send methods can pass role fields and
// table entries untested.
void BasicMultiPointEnvelopEditor::WriteAt(int inIndex, float inValue)
{
    const std::uint32_t id = IdAt(inIndex);
    if (id != kNoParamId)
        SetValue(id, false, inValue);
}

int BasicMultiPointEnvelopEditor::ItemIndexAt(int inIndex)
{
    return GetParameterController(IdAt(inIndex))->GetDiscreteIndex();
}

namespace {

// Answers -1 outside the table, which lets callers treat a short table and an unset entry alike.
int TableAt(const std::vector<int>& inTable, int inIndex)
{
    return inIndex >= 0 && static_cast<std::size_t>(inIndex) < inTable.size() ? inTable[static_cast<std::size_t>(inIndex)]
                                                                               : -1;
}

} // namespace

// The parameter's items start at one point, so item 3 means 4 points. Without the parameter the
// editor shows mMaxPoints points, and a parameter with more items is held to that number.
int BasicMultiPointEnvelopEditor::ReadNbPoints()
{
    if (IdAt(mPointsCountIndex) == kNoParamId)
        return mMaxPoints;
    return std::min(ItemIndexAt(mPointsCountIndex) + 1, mMaxPoints);
}

// Where the list has no parameter for the point, the value already held is answered, so reading it
// back changes nothing. ReadPointY does the same.
float BasicMultiPointEnvelopEditor::ReadPointX(int inIndex)
{
    const int at = TableAt(mPointIndices, 2 * inIndex);
    return at < 0 ? GetXValue(inIndex) : ValueAt(at);
}

float BasicMultiPointEnvelopEditor::ReadPointY(int inIndex)
{
    const int at = TableAt(mPointIndices, 2 * inIndex + 1);
    return at < 0 ? GetYValue(inIndex) : ValueAt(at);
}

float BasicMultiPointEnvelopEditor::ReadSegmentTension(int inSegment)
{
    const int at = TableAt(mTensionIndices, inSegment);
    // 0.5 is the normalized form of zero tension, as (0 + mMaxTension) / (2 * mMaxTension) shows.
    return !mHasTension || at < 0 ? 0.5f : ValueAt(at);
}

float BasicMultiPointEnvelopEditor::ReadRandomnessX(int inIndex)
{
    const int at = TableAt(mRandomnessIndices, 2 * inIndex);
    return at < 0 ? 0.0f : ValueAt(at);
}

float BasicMultiPointEnvelopEditor::ReadRandomnessY(int inIndex)
{
    const int at = TableAt(mRandomnessIndices, 2 * inIndex + 1);
    return at < 0 ? 0.0f : ValueAt(at);
}

float BasicMultiPointEnvelopEditor::PixelToX(int inPixel, int)
{
    return FractionOfWidth(inPixel);
}

float BasicMultiPointEnvelopEditor::PixelToY(int inPixel)
{
    return ValueOfPixelBetweenMargins(inPixel);
}

int BasicMultiPointEnvelopEditor::PointXToPixel(int inIndex) const
{
    return static_cast<int>(static_cast<float>(getWidth()) * GetXValue(inIndex));
}

// The centre keeps half a point box away from the top and bottom so that the point stays whole. At
// height 120 with a box of 20, y = 1 gives 10, y = 0.25 gives 100 * 0.75 + 10 = 85 and y = 0 gives
// 110.
int BasicMultiPointEnvelopEditor::PointYToPixel(int inIndex) const
{
    const int box = PointBoxSize();
    return static_cast<int>(static_cast<float>(getHeight() - box) * (1.0f - GetYValue(inIndex)) +
                            static_cast<float>(box / 2));
}

float BasicMultiPointEnvelopEditor::ReadXParam(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetValue();
}

float BasicMultiPointEnvelopEditor::ReadYParam(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetValue();
}

// Writes the stored values, so mXValues and mYValues must be up to date before the call. The
// edited X and Y parameters mirror the selected point and follow it here.
void BasicMultiPointEnvelopEditor::SendPointValues(int inIndex)
{
    if (inIndex < 0 || inIndex >= mMaxPoints)
        return;
    WriteAt(TableAt(mPointIndices, 2 * inIndex), GetXValue(inIndex));
    WriteAt(TableAt(mPointIndices, 2 * inIndex + 1), GetYValue(inIndex));
    if (inIndex == GetSelectedIndex())
    {
        SendEditedX();
        SendEditedY();
    }
}

// The inverse of ReadNbPoints on a 0 to 1 scale: 4 points out of 16 are written as 3 / 15 = 0.2. A
// maximum of one point would divide by zero and is written as 0.
void BasicMultiPointEnvelopEditor::SendNbPoints()
{
    WriteAt(mPointsCountIndex,
            mMaxPoints > 1 ? static_cast<float>(GetNbPoints() - 1) / static_cast<float>(mMaxPoints - 1) : 0.0f);
}

void BasicMultiPointEnvelopEditor::SendSegmentTension(int inSegment)
{
    const BendableSegment* handle = GetSegmentHandle(inSegment);
    if (!handle || inSegment >= static_cast<int>(mTensionValues.size()))
        return;
    // Maps a tension between -mMaxTension and mMaxTension to 0 to 1: with a maximum of 2, a
    // tension of 1 becomes 3 / 4 = 0.75. A maximum of 0 would divide by zero and gives 0.
    const float value = mMaxTension != 0.0f ? (handle->GetTension() + mMaxTension) / (2.0f * mMaxTension) : 0.0f;
    mTensionValues[static_cast<std::size_t>(inSegment)] = value;
    // The stored value above is updated even without tension parameters, because PhaseMarkerBounds
    // reads it.
    if (mHasTension)
        WriteAt(TableAt(mTensionIndices, inSegment), value);
}

void BasicMultiPointEnvelopEditor::SendRandomness(int inIndex)
{
    if (inIndex < 0 || inIndex >= mMaxPoints)
        return;
    const auto slot = static_cast<std::size_t>(inIndex);
    WriteAt(TableAt(mRandomnessIndices, 2 * inIndex), mRandomnessXValues[slot]);
    WriteAt(TableAt(mRandomnessIndices, 2 * inIndex + 1), mRandomnessYValues[slot]);
}

void BasicMultiPointEnvelopEditor::NotifyPointAdded(int inIndex)
{
    WriteAt(mAddedPointIndex,
            mMaxPoints > 1 ? static_cast<float>(inIndex + 1) / static_cast<float>(mMaxPoints - 1) : 0.0f);
}

void BasicMultiPointEnvelopEditor::NotifyPointRemoved(int inIndex)
{
    WriteAt(mRemovedPointIndex,
            mMaxPoints > 1 ? static_cast<float>(inIndex + 1) / static_cast<float>(mMaxPoints - 1) : 0.0f);
}

// Removing the last point would make its neighbour the new end, and that point need not have the x
// or y which a fixed, linked or zeroed end must have.
bool BasicMultiPointEnvelopEditor::CanRemoveLastPoint()
{
    return !mLastPointFixed && !mLinkFirstLast && !mZeroFirstLast;
}

// The partner of an end point for linking: of 5 points, 0 answers 4, 4 answers 0 and 2 answers -1.
// Fewer than two points also give -1, so callers have one test for both cases.
int BasicMultiPointEnvelopEditor::OtherEnd(int inIndex) const
{
    const int last = GetNbPoints() - 1;
    if (last < 1)
        return -1;
    return inIndex == 0 ? last : inIndex == last ? 0 : -1;
}

// For a point whose stored value was changed by a rule and not by the pointer: the parameters are
// written, then the component is placed, then the move is announced. The arrays must hold the new
// value beforehand.
void BasicMultiPointEnvelopEditor::Republish(int inIndex)
{
    SendPointValues(inIndex);
    UpdatePoint(inIndex);
    NotifyPointMoved(inIndex);
}

void BasicMultiPointEnvelopEditor::PointDragged(DraggablePoint* inPoint, int inIndex,
                                                const juce::Point<int>& inWantedCentre,
                                                const juce::MouseEvent& inEvent)
{
    const int other = OtherEnd(inIndex);
    // Zeroed ends ignore the drag altogether, in x as well as in y.
    if (mZeroFirstLast && (inIndex == 0 || inIndex == GetNbPoints() - 1))
        return;
    IMultiPointEnvelopeEditor::PointDragged(inPoint, inIndex, inWantedCentre, inEvent);
    if (!mLinkFirstLast || other < 0)
        return;
    // Linked ends share y only, so the partner keeps its x and only its y parameter is written.
    mYValues[static_cast<std::size_t>(other)] = GetYValue(inIndex);
    WriteAt(TableAt(mPointIndices, 2 * other + 1), GetYValue(other));
    UpdatePoint(other);
}

void BasicMultiPointEnvelopEditor::PointDoubleClicked(DraggablePoint* inPoint, int inIndex,
                                                      const juce::MouseEvent& inEvent)
{
    IMultiPointEnvelopeEditor::PointDoubleClicked(inPoint, inIndex, inEvent);
    // Asked after the base class has handled the double click, so that the partner fits the number
    // of points as it is then.
    const int other = OtherEnd(inIndex);
    if (!mLinkFirstLast || other < 0)
        return;
    mYValues[static_cast<std::size_t>(other)] = GetYValue(inIndex);
    Republish(other);
}

void BasicMultiPointEnvelopEditor::SetBipolar(bool inBipolar)
{
    // The base class goes first because ZeroValue is read below for the new polarity. Zeroed ends
    // must then be moved to it, or they would stay at the old zero.
    IMultiPointEnvelopeEditor::SetBipolar(inBipolar);
    if (!mZeroFirstLast || GetNbPoints() < 1)
        return;
    for (const int end : {0, GetNbPoints() - 1})
    {
        mYValues[static_cast<std::size_t>(end)] = ZeroValue();
        Republish(end);
    }
}

void BasicMultiPointEnvelopEditor::SelectPoint(int inIndex, bool inNotify)
{
    // The base class is told not to notify, as this method sends the selection itself. The edited
    // X and Y are sent in either case, since they must show the newly selected point even when the
    // selection came from the parameter.
    IMultiPointEnvelopeEditor::SelectPoint(inIndex, false);
    if (inNotify)
        SendEditedPoint();
    SendEditedX();
    SendEditedY();
}

void BasicMultiPointEnvelopEditor::SendEditedPoint()
{
    const std::uint32_t id = IdAt(mEditedPointIndex);
    if (id == kNoParamId)
        return;
    const int items = GetParameterController(id)->GetNbDiscreteValues();
    const int selected = GetSelectedIndex();
    // The index is spread over the parameter's own item count, not mMaxPoints: point 3 of 16 items
    // is written as 3 / 15 = 0.2.
    SetValue(id, false, items > 1 ? static_cast<float>(selected) / static_cast<float>(items - 1) : 0.0f);
    if (mDiscreteValueChanged)
        (*mDiscreteValueChanged)(selected);
}

void BasicMultiPointEnvelopEditor::SendEditedX()
{
    if (GetPoint(GetSelectedIndex()))
        WriteAt(mEditedXIndex, GetXValue(GetSelectedIndex()));
}

void BasicMultiPointEnvelopEditor::SendEditedY()
{
    if (GetPoint(GetSelectedIndex()))
        WriteAt(mEditedYIndex, GetYValue(GetSelectedIndex()));
}

IMultiPointEnvelopeEditor::BendableSegment* BasicMultiPointEnvelopEditor::CreateSegment(const std::string& inName,
                                                                                       int inSegment)
{
    if (mHasTension)
        return IMultiPointEnvelopeEditor::CreateSegment(inName, inSegment);
    return new NotBendableSegment(inName, this, inSegment);
}

void BasicMultiPointEnvelopEditor::StoreSegmentTension(int inSegment)
{
    const BendableSegment* handle = GetSegmentHandle(inSegment);
    if (!handle || inSegment >= static_cast<int>(mTensionValues.size()))
        return;
    mTensionValues[static_cast<std::size_t>(inSegment)] =
        mMaxTension != 0.0f ? (handle->GetTension() + mMaxTension) / (2.0f * mMaxTension) : 0.0f;
    // Segment k starts at point k, so the segment's index also serves as the index of the point to
    // select.
    mSelectionToRestore = inSegment;
    SelectPoint(inSegment, true);
}

void BasicMultiPointEnvelopEditor::UpdatePoint(int inIndex)
{
    const int count = GetNbPoints();
    if (inIndex < 0 || inIndex >= count)
        return;
    // The first point sits at the left edge whatever x is stored, and a fixed last point at the
    // right edge.
    int x = PointXToPixel(inIndex);
    if (inIndex == 0)
        x = 0;
    else if (inIndex == count - 1 && mLastPointFixed)
        x = getWidth();
    GetPoint(inIndex)->SetCentrePosition(x, PointYToPixel(inIndex));
    // A single point has no segment.
    if (count >= 2)
    {
        const int segments = count - 1;
        // Updates the segments on both sides of the point, wrapping at the ends. With 4 points
        // there are 3 segments: point 1 updates 0 and 1, while points 0 and 3 both update 2 and 0.
        // Adding segments is needed because -1 % 3 is -1 in C++, which is no valid index.
        UpdateSegmentHandle(((inIndex - 1) % segments + segments) % segments);
        UpdateSegmentHandle(inIndex % segments);
    }
    IMultiPointEnvelopeEditor::UpdatePoint(inIndex);
}

void BasicMultiPointEnvelopEditor::NotifyPointMoved(int inIndex)
{
    if (inIndex < GetNbPoints())
        IMultiPointEnvelopeEditor::NotifyPointMoved(inIndex);
}

void BasicMultiPointEnvelopEditor::ApplyEditedX(std::uint32_t inParamId)
{
    const int selected = GetSelectedIndex();
    const int count = GetNbPoints();
    if (!GetPoint(selected))
        return;
    const float wanted = ReadXParam(inParamId);
    float x = wanted;
    if (selected == 0)
        x = 0.0f;
    else if (mLastPointFixed && selected == count - 1)
        x = 1.0f;
    else
        x = std::clamp(wanted, GetXValue(selected - 1), selected + 1 < count ? GetXValue(selected + 1) : 1.0f);
    mXValues[static_cast<std::size_t>(selected)] = x;
    if (x != wanted)
        SetValue(inParamId, false, x);
    UpdatePoint(selected);
    NotifyPointMoved(selected);
    SendPointValues(selected);
}

// Called by ParameterChanged only while mZeroFirstLast is set, which is why both ends are put at
// the zero value here without testing the flag.
void BasicMultiPointEnvelopEditor::ApplyEditedY(std::uint32_t inParamId)
{
    const int selected = GetSelectedIndex();
    if (!GetPoint(selected))
        return;
    const float wanted = ReadYParam(inParamId);
    const bool end = selected == 0 || selected == GetNbPoints() - 1;
    const float y = end ? ZeroValue() : wanted;
    mYValues[static_cast<std::size_t>(selected)] = y;
    if (!end || y != wanted)
        SetValue(inParamId, false, y);
    UpdatePoint(selected);
    NotifyPointMoved(selected);
    SendPointValues(selected);
}

void BasicMultiPointEnvelopEditor::ApplyLink(float inValue)
{
    // The inequality acts as an exclusive or: a value of 1 links, but with mInvertLinkParam set it
    // unlinks and 0 links.
    const bool link = (inValue > 0.0f) != mInvertLinkParam;
    const bool switchedOn = link && !mLinkFirstLast;
    mLinkFirstLast = link;
    const int last = GetNbPoints() - 1;
    // Values are copied only on the change from unlinked to linked, and the first point's win.
    // Unlinking leaves both ends where they are.
    if (!switchedOn || last < 1)
        return;
    const auto lastSlot = static_cast<std::size_t>(last);
    if (mRandomnessYValues[lastSlot] != mRandomnessYValues[0])
    {
        mRandomnessYValues[lastSlot] = mRandomnessYValues[0];
        SendRandomness(last);
    }
    if (mYValues[lastSlot] != mYValues[0])
    {
        mYValues[lastSlot] = mYValues[0];
        Republish(last);
    }
}

juce::Rectangle<float> BasicMultiPointEnvelopEditor::PhaseMarkerBounds() const
{
    const int count = GetNbPoints();
    if (mPhaseSegment <= 0 || mPhaseSegment >= count)
        return {};
    const juce::Point<int> from = CentreOf(mPhaseSegment - 1);
    const juce::Point<int> to = CentreOf(mPhaseSegment);
    const float x0 = static_cast<float>(from.x);
    const float y0 = static_cast<float>(from.y);
    const float x1 = static_cast<float>(to.x);
    const float y1 = static_cast<float>(to.y);
    const float x = x0 + mPhasePosition * (x1 - x0);
    float y = y1;
    // Both ends of the segment take the point's own y, without the curve formula. A segment with
    // no width keeps y1, as there is no x range to interpolate over.
    if (x1 != x0 && x != x1)
    {
        const float tension = std::clamp(
            EnvelopeCurve::TensionFromNormalized(mTensionValues[static_cast<std::size_t>(mPhaseSegment - 1)],
                                                 mMaxTension),
            -std::abs(mMaxTension), std::abs(mMaxTension));
        y = x == x0 ? y0 : EnvelopeCurve::SegmentY(tension, x0, y0, x1, y1, x);
    }
    const float diameter = 0.4f * static_cast<float>(GetPoint(0)->getHeight());
    return {x - diameter * 0.5f, y - diameter * 0.5f, diameter, diameter};
}

void BasicMultiPointEnvelopEditor::MovePhaseMarker(int inSegment, float inPosition)
{
    // The old area must be taken before the fields change; otherwise it would not be repainted and
    // the old marker would stay visible.
    const juce::Rectangle<int> before = PhaseMarkerBounds().getSmallestIntegerContainer();
    mPhaseSegment = inSegment;
    mPhasePosition = inPosition;
    repaint(before);
    repaint(PhaseMarkerBounds().getSmallestIntegerContainer());
}

// Answers whether the id belongs to a point, not whether anything moved: a point beyond those
// shown still gives true, which keeps ParameterChanged from trying the randomness table.
bool BasicMultiPointEnvelopEditor::ApplyPointParameter(std::uint32_t inParamId)
{
    const int at = GetParamIdxFromId(inParamId);
    const auto found = std::find(mPointIndices.begin(), mPointIndices.end(), at);
    if (at < 0 || found == mPointIndices.end())
        return false;
    // Table places alternate x and y, so place 7 is point 3 and, being odd, its y.
    const int point = static_cast<int>(found - mPointIndices.begin()) / 2;
    if (point >= static_cast<int>(mPoints.size()))
        return true;
    const bool isY = (found - mPointIndices.begin()) % 2 == 1;
    const auto slot = static_cast<std::size_t>(point);
    mXValues[slot] = ReadXParam(IdAt(mPointIndices[2 * slot]));
    // An odd list leaves the last point without a y parameter.
    mYValues[slot] = ReadPointY(point);
    // Only a change of y reaches the partner. The comparison also ends the exchange: if the
    // partner's write comes back here as a change, the ends are already equal and nothing more is
    // written.
    const int other = OtherEnd(point);
    if (mLinkFirstLast && isY && other >= 0 && GetYValue(other) != GetYValue(point))
    {
        mYValues[static_cast<std::size_t>(other)] = GetYValue(point);
        Republish(other);
    }
    UpdatePoint(point);
    NotifyPointMoved(point);
    repaint();
    return true;
}

bool BasicMultiPointEnvelopEditor::ApplyRandomnessParameter(std::uint32_t inParamId)
{
    const int at = GetParamIdxFromId(inParamId);
    const auto found = std::find(mRandomnessIndices.begin(), mRandomnessIndices.end(), at);
    // The test for a negative index is essential here: the table marks missing parameters with -1,
    // so an unknown id would otherwise match one of those slots.
    if (at < 0 || found == mRandomnessIndices.end())
        return false;
    const int point = static_cast<int>(found - mRandomnessIndices.begin()) / 2;
    if (point >= static_cast<int>(mPoints.size()))
        return true;
    const auto slot = static_cast<std::size_t>(point);
    if ((found - mRandomnessIndices.begin()) % 2 == 0)
    {
        mRandomnessXValues[slot] = ReadRandomnessX(point);
        // A point with a fixed x can have no randomness in x, so the value is reset and the
        // parameter is written back to 0.
        if (point == 0 || (mLastPointFixed && point == GetNbPoints() - 1))
        {
            mRandomnessXValues[slot] = 0.0f;
            WriteAt(*found, 0.0f);
        }
    }
    else
    {
        mRandomnessYValues[slot] = ReadRandomnessY(point);
        const int other = OtherEnd(point);
        if (mLinkFirstLast && other >= 0 && mRandomnessYValues[static_cast<std::size_t>(other)] != mRandomnessYValues[slot])
        {
            mRandomnessYValues[static_cast<std::size_t>(other)] = mRandomnessYValues[slot];
            SendRandomness(other);
            UpdatePoint(other);
        }
    }
    UpdatePoint(point);
    return true;
}

// The order of the tests sets the priority: parameters with a role come first, then tensions,
// points and randomness. A role parameter that stands among the first places of the list is
// therefore not taken for a point's value as well.
void BasicMultiPointEnvelopEditor::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::GuardedFor(*this, "ParameterChanged", [&] {
        const auto is = [&](int inIndex) { return inIndex >= 0 && IdAt(inIndex) == inParamId; };
        if (is(mPointsCountIndex))
        {
            SetNbPoints(ReadNbPoints());
            repaint();
            return;
        }
        if (is(mEditedPointIndex))
        {
            const int wanted = ItemIndexAt(mEditedPointIndex);
            // Selecting without notification avoids writing the parameter that has just changed.
            // An index beyond the present points, such as 5 with 4 points, is refused, and
            // SendEditedPoint puts the current selection back into the parameter.
            if (wanted >= 0 && wanted < GetNbPoints())
            {
                SelectPoint(wanted, false);
                mSelectionToRestore = wanted;
            }
            else
                SendEditedPoint();
            return;
        }
        if (is(mEditedXIndex))
            return ApplyEditedX(inParamId);
        if (is(mEditedYIndex))
        {
            // Without zeroed ends the editor takes its y from the point parameters only.
            if (mZeroFirstLast)
                ApplyEditedY(inParamId);
            return;
        }
        // Segment and position arrive as separate parameters, so each call passes on the stored
        // value of the other.
        if (is(mPhaseSegmentIndex))
            return MovePhaseMarker(ItemIndexAt(mPhaseSegmentIndex), mPhasePosition);
        if (is(mPhasePositionIndex))
            return MovePhaseMarker(mPhaseSegment, ValueAt(mPhasePositionIndex));
        if (is(mBipolarIndex))
            return SetBipolar(ValueAt(mBipolarIndex) > 0.0f);
        if (is(mLinkIndex))
            return ApplyLink(ValueAt(mLinkIndex));
        const int at = GetParamIdxFromId(inParamId);
        const auto tension = std::find(mTensionIndices.begin(), mTensionIndices.end(), at);
        if (at >= 0 && tension != mTensionIndices.end())
        {
            const int segment = static_cast<int>(tension - mTensionIndices.begin());
            // Tensions of segments that are not shown are ignored. For the others the value is
            // stored first, then the handle and the path are renewed.
            if (segment < static_cast<int>(mSegments.size()))
            {
                mTensionValues[static_cast<std::size_t>(segment)] = ValueAt(at);
                UpdateSegmentHandle(segment);
                RebuildEnvelopePath();
            }
            return;
        }
        if (!ApplyPointParameter(inParamId))
            ApplyRandomnessParameter(inParamId);
    });
}

void BasicMultiPointEnvelopEditor::Draw(juce::Graphics& inGraphics)
{
    IMultiPointEnvelopeEditor::Draw(inGraphics);
    const juce::Rectangle<float> marker = PhaseMarkerBounds();
    if (marker.isEmpty())
        return;
    // The marker is drawn opaque, whatever alpha the curve's colour has.
    inGraphics.setColour(GetColour().withAlpha(1.0f));
    inGraphics.fillEllipse(marker);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
