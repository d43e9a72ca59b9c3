/*
 * Shows a step sequencer as a grid of rows and steps, draws it and lets the mouse edit it. Notes
 * live in one grid that holds a length at each start cell and 0 elsewhere, beside two optional
 * grids of per-cell values. Parameter notifications are checked and copied into these members,
 * then a repaint is requested. Mouse moves pick an edit mode, a press records the cell, drags
 * preview or apply the edit, and the release commits it and writes the grids back to the
 * parameters. Slots change the selected or hovered cell from other widgets, and signals tell them
 * about the pressed one.
 */
#include "jucecorvanelib/src/widgets/controls/PianoRoll.h"

#include "basictools/CException.h"
#include "basictools/MidiUtils.h"
#include "basictools/XmlTools.h"
#include "basictools/math/mapping/PotardMappingUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace UIBuilderUtils = DeclarativeUI::UIBuilderUtils;

namespace {

// Rejects counts below 1 before the conversion to unsigned, where -1 would become 4294967295.
// Later code divides by both counts, calls front() on per-row vectors and clamps to count - 1, so
// it relies on at least one row and one step.
std::uint32_t CheckedCount(std::int32_t inCount, const char* inAttribute)
{
    if (inCount < 1)
        throw CException(std::string("Element ") + Names::kPianoRollElement + ", attribute " + inAttribute +
                             ": at least 1 expected instead of " + std::to_string(inCount),
                         __FILE__, __LINE__);
    return static_cast<std::uint32_t>(inCount);
}

// A note grid as it may be drawn and edited: a start value is a length of at least one step that
// ends inside its row, or 0.
void SanitiseNotes(std::vector<float>& ioValues, std::uint32_t inStepsCount)
{
    for (std::size_t i = 0; i < ioValues.size(); ++i)
    {
        // Steps left in the row, counting this one. With 16 steps, index 30 is step 14 of row 1,
        // so rest is 2 and a stored length of 5 is cut to 2.
        const float rest = static_cast<float>(inStepsCount - i % inStepsCount);
        float& value = ioValues[i];
        value = std::isfinite(value) && value >= 1.0f ? std::min(value, rest) : 0.0f;
    }
}

float Sanitised(float inValue, float inLow, float inHigh, float inNonFinite)
{
    // Finiteness is tested first because std::clamp hands NaN back unchanged. An infinity also
    // takes the fallback and not the nearer bound, so each caller decides what an unusable number
    // becomes.
    return std::isfinite(inValue) ? std::clamp(inValue, inLow, inHigh) : inNonFinite;
}

void SanitiseAll(std::vector<float>& ioValues, float inLow, float inHigh, float inNonFinite)
{
    for (float& value : ioValues)
        value = Sanitised(value, inLow, inHigh, inNonFinite);
}

bool AllEqual(const std::vector<float>& inValues, float inValue)
{
    return std::all_of(inValues.begin(), inValues.end(), [&](float inOne) { return inOne == inValue; });
}

// Maps the mode chosen while hovering to a cursor. None leaves the switch and shares the final
// return, which also covers a value outside the enum.
juce::MouseCursor CursorOf(PianoRoll::EditMode inMode)
{
    switch (inMode)
    {
    case PianoRoll::EditMode::ResizeStart:
        return juce::MouseCursor::LeftEdgeResizeCursor;
    case PianoRoll::EditMode::ResizeEnd:
        return juce::MouseCursor::RightEdgeResizeCursor;
    case PianoRoll::EditMode::Move:
        return juce::MouseCursor::UpDownLeftRightResizeCursor;
    case PianoRoll::EditMode::TrackLength:
        return juce::MouseCursor::LeftRightResizeCursor;
    case PianoRoll::EditMode::EditParam1:
    case PianoRoll::EditMode::EditParam2:
        return juce::MouseCursor::UpDownResizeCursor;
    case PianoRoll::EditMode::None:
        break;
    }
    return juce::MouseCursor::NormalCursor;
}

} // namespace

// The position of a name equals its Role value, and mParamListIds is indexed by the same Role, so
// the order of kPianoRollRoles must match the enum. The list is a function-local static, ready
// when the constructor passes it to its base before any member exists.
const std::vector<std::string>& PianoRoll::SupportedNames()
{
    static const std::vector<std::string> kNames(std::begin(Names::kPianoRollRoles), std::end(Names::kPianoRollRoles));
    return kNames;
}

PianoRoll::PianoRoll(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inParamTitles,
                     std::int32_t inRowsCount, std::int32_t inStepsCount, const SOptions& inOptions)
    : SmartComponent(inTitle),
      IViewControlledWithParamList(inGenerator, this, kRoleCount, SupportedNames(), inParamIds, inParamTitles),
      mRowsCount(CheckedCount(inRowsCount, Names::kRowsCount)),
      mStepsCount(CheckedCount(inStepsCount, Names::kStepsCount)), mOptions(inOptions)
{
    // Must come before the InitGrid and GetData calls below, because the state grid and both
    // position roles are then used without another test for being bound.
    if (!IsBound(kIsRunning) || !IsBound(kPositionPointerCurrentStep) || !IsBound(kPositionPointerInStep) ||
        !IsBound(kSequencerState))
        throw CException("Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
                         "PositionPointerInStep, SequencerState",
                         __FILE__, __LINE__);
    InitGrid(kSequencerState, mStateGrid);
    InitGrid(kSequencerParam1State, mParam1Grid);
    InitGrid(kSequencerParam2State, mParam2Grid);
    // With polyrhythm bound, each row has its own length and play position, so these three roles
    // must hold one float per row. With 4 rows that is 16 bytes, and any other size is refused.
    if (IsBound(kSequencerPolyrhythm))
    {
        if (!IsBound(kTrackLength))
            throw CException("Piano Roll Polyrhythm : Parameter TrackLength mandatory", __FILE__, __LINE__);
        for (Role role : {kTrackLength, kPositionPointerCurrentStep, kPositionPointerInStep})
            if (ControllerOf(role)->GetData().second != mRowsCount * sizeof(float))
                throw CException("Piano Roll : Parameter " + SupportedNames()[role] + " expected size is " +
                                     std::to_string(mRowsCount * sizeof(float)),
                                 __FILE__, __LINE__);
    }
    // Starting values until the parameters are read: full-length tracks, and a play position of
    // -1, which is before the first step. The vectors keep one entry per row from here on, and
    // drawing indexes them without checks.
    mTrackLengths.assign(mRowsCount, static_cast<float>(mStepsCount));
    mPlayPositions.assign(mRowsCount, -1.0f);
    mPlayPositionsInStep.assign(mRowsCount, 0.0f);

    RegisterSignal<void(int)>(Names::kCurrentEditedNoteOnSignal);
    RegisterSignal<void(double)>(Names::kCurrentEditedLengthSignal);
    RegisterSignal<void(double)>(Names::kCurrentEditedParam1Signal);
    RegisterSignal<void(double)>(Names::kCurrentEditedParam2Signal);
    RegisterSignal<void(const std::string&)>(Names::kCurrentEditedStepInfoSignal);
    RegisterSignal<void(int)>(Names::kCurrentStepChangedSignal);
    // The first argument of the edited-value slots is ignored: the cell to change comes from
    // SlotCell, not from the sender.
    RegisterSlot<void(int, float)>(Names::kCurrentEditedLengthChangedSlot,
                                   [this](int, float inLength) { OnEditedLengthChanged(inLength); });
    RegisterSlot<void(int, float)>(Names::kCurrentEditedParam1ChangedSlot, [this](int, float inValue) {
        OnEditedParamChanged(kSequencerParam1State, mParam1Grid, inValue);
    });
    RegisterSlot<void(int, float)>(Names::kCurrentEditedParam2ChangedSlot, [this](int, float inValue) {
        OnEditedParamChanged(kSequencerParam2State, mParam2Grid, inValue);
    });
    RegisterSlot<void(double, int)>(Names::kParam1TrackChangedSlot,
                                    [this](double inValue, int inRow) { OnParam1TrackChanged(inValue, inRow); });
}

// Builds the widget from its XML node in two stages: the grid size and edit option go to the
// constructor, then the look is gathered in an SDisplay and applied. The caller owns the returned
// pointer.
PianoRoll* PianoRoll::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             DeclarativeUI::SShared& inShared)
{
    const auto* style = UIBuilderUtils::GetNodeStyle(inNode, inShared);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const auto wholeNumber = [&](const char* inName, std::int32_t inDefault) {
        const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style);
        return attribute ? widgetattributes::LeadingWholeNumber(xml_tools::GetAttributeText(attribute),
                                                                Names::kPianoRollElement, inName)
                         : inDefault;
    };
    const auto flag = [&](const char* inName, bool inDefault) {
        return UIBuilderUtils::GetBoolAttribute(inName, inNode, style, inDefault, inShared.mConstants);
    };
    const std::int32_t rows = wholeNumber(Names::kRowsCount, 4);
    const std::int32_t steps = wholeNumber(Names::kStepsCount, 32);
    SOptions options;
    options.mEdit = flag(Names::kEdit, false);
    // Held by a unique_ptr because the attribute reading below may throw, and the half-configured
    // widget must then be destroyed. Ownership is given up only on the last line.
    auto roll = std::make_unique<PianoRoll>(inTitle, inShared.mParamControllerGenerator, params.mParamIds,
                                            params.mParamNames, rows, steps, options);

    SDisplay display;
    const auto colour = [&](const char* inName, juce::Colour& ioColour) {
        ioColour = AColour::GetColourAttribute(inName, inNode, style, ioColour, inShared);
    };
    // Writes only when the attribute is found, so a missing one leaves the default that SDisplay
    // already holds. The colour and flag reads get the same result by passing the current value in
    // as the default.
    const auto decimal = [&](const char* inName, float& ioValue) {
        if (const auto* attribute = UIBuilderUtils::GetAttribute(inName, inNode, style))
            ioValue = widgetattributes::LeadingDecimal(xml_tools::GetAttributeText(attribute), Names::kPianoRollElement,
                                                       inName);
    };
    colour(Names::kBgDark, display.mBgDark);
    colour(Names::kBgLight, display.mBgLight);
    colour(Names::kColInactiveColor, display.mInactive);
    colour(Names::kLinesColor, display.mLines);
    colour(Names::kStepsColor, display.mSteps);
    colour(Names::kEditedNoteColor, display.mEditedNote);
    colour(Names::kTrackLengthColor, display.mTrackLength);
    colour(Names::kPlaybackLineColor, display.mPlaybackLine);
    display.mEnableStepEdit = flag(Names::kEnableStepEdit, display.mEnableStepEdit);
    display.mShowParamInStep = flag(Names::kShowParamInStep, display.mShowParamInStep);
    display.mShowSelectedStep = flag(Names::kShowSelectedStep, display.mShowSelectedStep);
    display.mShowParam1AsNote = flag(Names::kShowParam1AsNote, display.mShowParam1AsNote);
    display.mShowParam2AsVelocity = flag(Names::kShowParam2AsVelocity, display.mShowParam2AsVelocity);
    decimal(Names::kParam1DefaultVal, display.mParam1Default);
    decimal(Names::kParam2DefaultVal, display.mParam2Default);
    decimal(Names::kParam1Sensitivity, display.mParam1Sensitivity);
    decimal(Names::kParam2Sensitivity, display.mParam2Sensitivity);
    display.mColorKeyRows = flag(Names::kColorKeyRows, display.mColorKeyRows);
    roll->SetDisplay(display);
    return roll.release();
}

// ---- Parameters

IParameterController* PianoRoll::ControllerOf(Role inRole)
{
    return GetParameterController(mParamListIds[inRole]);
}

// Copies a data parameter as floats. The byte size must match exactly, otherwise a warning is
// logged, false is returned and outValues stays as it was. A count of 0 succeeds with an empty
// vector and skips memcpy, whose source could then be null.
bool PianoRoll::ReadFloats(Role inRole, std::size_t inCount, std::vector<float>& outValues)
{
    const auto data = ControllerOf(inRole)->GetData();
    if (data.second != inCount * sizeof(float) || (inCount > 0 && !data.first))
    {
        widgetlog::LogAt("gui", kLogWarning, __FILE__, __LINE__, "PianoRoll", getName(), " : parameter ",
                         SupportedNames()[inRole], " holds ", data.second, " bytes instead of ",
                         inCount * sizeof(float), ", the previous values are kept");
        return false;
    }
    outValues.resize(inCount);
    if (inCount > 0)
        std::memcpy(outValues.data(), data.first, inCount * sizeof(float));
    return true;
}

// Sizes a grid and loads it for the first time. An unbound role leaves the grid untouched, which
// is why the two parameter grids are tested with IsLoaded or IsBound before use. A wrong size
// throws here, while later reads only warn and keep the old values.
void PianoRoll::InitGrid(Role inRole, Grid& outGrid)
{
    if (!IsBound(inRole))
        return;
    // The cast comes before the multiplication so that the product is computed as size_t. For
    // example, 4 rows of 32 steps need 4 * 32 * 4 = 512 bytes.
    const std::size_t bytes = static_cast<std::size_t>(mRowsCount) * mStepsCount * sizeof(float);
    if (ControllerOf(inRole)->GetData().second != bytes)
        throw CException("Piano Roll : Parameter " + SupportedNames()[inRole] + " expected size is " +
                             std::to_string(bytes),
                         __FILE__, __LINE__);
    outGrid.mRowsCount = mRowsCount;
    outGrid.mStepsCount = mStepsCount;
    // Filled now, so that an edit before the first notification never writes an empty pattern.
    outGrid.mValues.assign(static_cast<std::size_t>(mRowsCount) * mStepsCount, 0.0f);
    LoadGrid(inRole, outGrid);
}

// Refreshes a grid that InitGrid has already sized, since the current element count is what the
// new data must match. Reading goes through a temporary vector, so a refused read keeps the old
// pattern and unchecked values never reach the grid.
bool PianoRoll::LoadGrid(Role inRole, Grid& ioGrid)
{
    std::vector<float> values;
    if (!ReadFloats(inRole, ioGrid.mValues.size(), values))
        return false;
    // The state grid holds lengths in steps and needs the row-end rule, while the other two hold
    // values from 0 to 1, with 0 in place of anything not finite.
    if (inRole == kSequencerState)
        SanitiseNotes(values, mStepsCount);
    else
        SanitiseAll(values, 0.0f, 1.0f, 0.0f);
    ioGrid.mValues = std::move(values);
    return true;
}

// Pulls the current value of every bound role once. Passing false keeps this first read from
// writing anything back to the parameters.
void PianoRoll::InitAfterBuild()
{
    SmartComponent::InitAfterBuild();
    for (std::size_t role = 0; role < kRoleCount; ++role)
        if (IsBound(static_cast<Role>(role)))
            ReadRole(static_cast<Role>(role), false);
}

void PianoRoll::ParameterChanged(std::uint32_t inParamId)
{
    // The index of the id in the list is the Role itself. Ids that don't belong to this widget are
    // ignored.
    const auto found = std::find(mParamListIds.begin(), mParamListIds.end(), inParamId);
    if (found == mParamListIds.end())
        return;
    ReadRole(static_cast<Role>(found - mParamListIds.begin()), true);
}

// Brings one role from its parameter into the members. Breaking out of the switch requests a
// repaint, while returning means that nothing visible changed or that the data was refused.
// inNotified tells a real change from the first read and matters only for the polyrhythm role.
void PianoRoll::ReadRole(Role inRole, bool inNotified)
{
    IParameterController* controller = ControllerOf(inRole);
    const float steps = static_cast<float>(mStepsCount);
    // Reads a per-row role as data or as one value for all rows; true when anything changed.
    const auto readPerRow = [&](std::vector<float>& ioValues, float inLow, float inHigh, float inNonFinite,
                                float inFromValue) {
        // A data parameter carries one float per row, and any other kind carries one value that is
        // spread over all rows. Both paths compare first, so a repeated notification costs neither
        // a signal nor a repaint.
        if (controller->IsData())
        {
            std::vector<float> values;
            if (!ReadFloats(inRole, mRowsCount, values))
                return false;
            SanitiseAll(values, inLow, inHigh, inNonFinite);
            if (values == ioValues)
                return false;
            ioValues = std::move(values);
            return true;
        }
        const float value = Sanitised(inFromValue, inLow, inHigh, inNonFinite);
        if (AllEqual(ioValues, value))
            return false;
        ioValues.assign(mRowsCount, value);
        return true;
    };
    switch (inRole)
    {
    case kIsRunning:
        mIsRunning = controller->GetValue() >= 0.5f;
        break;
    case kPositionPointerCurrentStep:
        // A plain value runs from 0 to 1 over the steps: with 32 steps, 0.5 gives 0.5 * 31 = 15.5,
        // and the signal below truncates it to 15. The lower limit of -1 allows a position before
        // the first step, and is also what a non-finite value becomes.
        if (!readPerRow(mPlayPositions, -1.0f, steps - 1.0f, -1.0f, controller->GetValue() * (steps - 1.0f)))
            return;
        // Only row 0 is reported, even when the rows play at different positions.
        Emit<void(int)>(Names::kCurrentStepChangedSignal, static_cast<int>(mPlayPositions.front()));
        break;
    case kPositionPointerInStep:
        if (!readPerRow(mPlayPositionsInStep, 0.0f, 1.0f, 0.0f, controller->GetValue()))
            return;
        break;
    case kSequencerState:
        if (!LoadGrid(inRole, mStateGrid))
            return;
        // The pattern has just been replaced, so the pressed cell and its preview may describe a
        // note that is gone. Dropping them ends the outline and any edit in progress.
        ClearEditState();
        break;
    case kSequencerParam1State:
        LoadGrid(inRole, mParam1Grid);
        break;
    case kSequencerParam2State:
        LoadGrid(inRole, mParam2Grid);
        break;
    case kTrackLength:
        // The discrete index starts at 0 and lengths at 1, so index 15 means 16 steps. The data
        // path ignores the last argument, hence the plain 0 there. A non-finite length falls back
        // to the full row.
        if (!readPerRow(mTrackLengths, 0.0f, steps, steps,
                        controller->IsData() ? 0.0f : static_cast<float>(controller->GetDiscreteIndex() + 1)))
            return;
        break;
    case kSequencerPolyrhythm:
        mIsPolyrhythm = controller->GetValue() >= 0.5f;
        // Without polyrhythm all rows share one length, and the longest one wins: 8, 16, 12 and 16
        // all become 16.
        if (!mIsPolyrhythm)
            mTrackLengths.assign(mRowsCount, *std::max_element(mTrackLengths.begin(), mTrackLengths.end()));
        // The flattened lengths live only in the members so far, so a real change of the switch
        // writes them back.
        if (inNotified)
            SendGridToDataParam();
        break;
    case kOnOff:
        mIsOn = controller->GetValue() >= 0.5f;
        break;
    case kRoleCount:
        return;
    }
    repaint();
}

// Writes the members to their parameters, skipping unbound roles and empty grids. Edits made by
// mouse reach the parameters only through this call, at the release of the button.
void PianoRoll::SendGridToDataParam()
{
    const auto write = [&](Role inRole, const std::vector<float>& inValues) {
        if (IsBound(inRole) && !inValues.empty())
            SetData(mParamListIds[inRole], {inValues.data(), inValues.size() * sizeof(float)}, false);
    };
    write(kSequencerState, mStateGrid.mValues);
    write(kSequencerParam1State, mParam1Grid.mValues);
    write(kSequencerParam2State, mParam2Grid.mValues);
    if (!IsBound(kTrackLength))
        return;
    // Data receives one length per row. A plain parameter receives row 0's length scaled to 0 to
    // 1, the reverse of index + 1 in ReadRole: of 32 steps, 1 gives 0, 16 gives 15 / 31 and 32
    // gives 1. A single step would divide by zero, so it sends 0, and a length of 0 is held at 0
    // too.
    if (ControllerOf(kTrackLength)->IsData())
        write(kTrackLength, mTrackLengths);
    else
        SetValue(mParamListIds[kTrackLength], false,
                 mStepsCount == 1 ? 0.0f
                                  : std::max(0.0f, (mTrackLengths.front() - 1.0f) / static_cast<float>(mStepsCount - 1)));
}

// ---- Edit state and signals

void PianoRoll::ClearEditState()
{
    // An unset pressed cell stops drags and releases from editing, and an edited length of 0 makes
    // EditedNoteBounds empty, so the outline disappears.
    mPressedCell = SCell();
    mStepOffset = 0;
    mRowOffset = 0;
    mOriginalLength = 0.0f;
    mEditedLength = 0.0f;
}

// The pressed cell shifted by the current preview. Offsets may point past the grid while dragging,
// so both coordinates are clamped. Check mPressedCell.IsSet() before calling, as an unset cell
// would also be clamped into the grid.
PianoRoll::SCell PianoRoll::EditedCell() const
{
    const auto clamped = [](std::int32_t inValue, std::uint32_t inCount) {
        return std::clamp(inValue, 0, static_cast<std::int32_t>(inCount) - 1);
    };
    return {clamped(mPressedCell.mRow + mRowOffset, mRowsCount), clamped(mPressedCell.mStep + mStepOffset, mStepsCount)};
}

// Reports the pressed cell with its preview offsets, but reads the values from the grids. A move
// is applied only on release, so while a note is dragged over an empty cell the note-on signal is
// 0.
void PianoRoll::NotifyEditedStep()
{
    // Nothing pressed: no cell to describe (clamping would report cell 0, 0).
    if (!mPressedCell.IsSet())
    {
        Emit<void(int)>(Names::kCurrentEditedNoteOnSignal, 0);
        return;
    }
    const SCell cell = EditedCell();
    // The position is sent even when the cell holds no note; the length and parameter signals
    // follow only for a note.
    Emit<void(const std::string&)>(Names::kCurrentEditedStepInfoSignal,
                                   "[" + std::to_string(cell.mRow) + "," + std::to_string(cell.mStep) + "]");
    const float value = mStateGrid.At(cell.mRow, cell.mStep);
    if (!(value > 0.0f))
    {
        Emit<void(int)>(Names::kCurrentEditedNoteOnSignal, 0);
        return;
    }
    Emit<void(int)>(Names::kCurrentEditedNoteOnSignal, 1);
    // The length is sent as a fraction of the row, 8 of 32 steps being 0.25, which is the scale
    // OnEditedLengthChanged expects back.
    Emit<void(double)>(Names::kCurrentEditedLengthSignal, static_cast<double>(value) / mStepsCount);
    if (IsBound(kSequencerParam1State))
        Emit<void(double)>(Names::kCurrentEditedParam1Signal, static_cast<double>(mParam1Grid.At(cell.mRow, cell.mStep)));
    if (IsBound(kSequencerParam2State))
        Emit<void(double)>(Names::kCurrentEditedParam2Signal, static_cast<double>(mParam2Grid.At(cell.mRow, cell.mStep)));
}

// Sends the state again on opening, so that connected widgets show the current step without
// waiting for a mouse event.
void PianoRoll::OpenComponent(const std::string&)
{
    SmartComponent::OpenComponent(std::string());
    NotifyEditedStep();
}

// The cell that the slots change: the selected one, or the hovered one when nothing is selected.
// The range test is needed because GetCellAt can leave a hovered cell one past the last row or
// step.
PianoRoll::SCell PianoRoll::SlotCell() const
{
    const SCell cell = mSelectedCell.IsSet() ? mSelectedCell : mHoveredCell;
    if (cell.HasNegative() || !IsRow(cell.mRow) || !IsStep(cell.mStep))
        return SCell();
    return cell;
}

// Takes a fraction of the row, turns it into steps and writes the state grid to its parameter at
// once. Unlike a mouse edit it doesn't wait for a button release.
void PianoRoll::OnEditedLengthChanged(float inLength)
{
    widgetlog::Guarded(getName().toStdString(), Names::kCurrentEditedLengthChangedSlot, [&] {
        const SCell cell = SlotCell();
        if (!cell.IsSet() || !std::isfinite(inLength))
            return;
        // Keeps the note at least one step long and inside its row. With 32 steps, 0.25 gives 8,
        // but a cell at step 30 is limited to 2.
        const float length = std::clamp(inLength * static_cast<float>(mStepsCount), 1.0f,
                                        static_cast<float>(static_cast<std::int32_t>(mStepsCount) - cell.mStep));
        mStateGrid.At(cell.mRow, cell.mStep) = length;
        SetData(mParamListIds[kSequencerState], {mStateGrid.mValues.data(), mStateGrid.mValues.size() * sizeof(float)},
                false);
        // Both lengths follow, so an outline that is still shown takes the new size.
        mOriginalLength = length;
        mEditedLength = length;
        repaint();
    });
}

// Shared by both parameter slots; inRole and ioGrid must belong together, since the grid is
// written to that role's parameter. One cell is changed, the one from SlotCell, and NaN is refused
// beforehand because the clamp would let it through.
void PianoRoll::OnEditedParamChanged(Role inRole, Grid& ioGrid, float inValue)
{
    widgetlog::Guarded(getName().toStdString(), "CurrentEditedParamChanged", [&] {
        const SCell cell = SlotCell();
        if (!IsBound(inRole) || !cell.IsSet() || !std::isfinite(inValue))
            return;
        ioGrid.At(cell.mRow, cell.mStep) = std::clamp(inValue, 0.0f, 1.0f);
        SetData(mParamListIds[inRole], {ioGrid.mValues.data(), ioGrid.mValues.size() * sizeof(float)}, false);
        repaint();
    });
}

// Sets one value for a whole row, including steps without a note. The row comes from the signal,
// so it is checked before it indexes the grid.
void PianoRoll::OnParam1TrackChanged(double inValue, int inRow)
{
    widgetlog::Guarded(getName().toStdString(), Names::kParam1TrackChangedSlot, [&] {
        if (!IsBound(kSequencerParam1State) || !IsRow(inRow) || !std::isfinite(inValue))
            return;
        const float value = static_cast<float>(std::clamp(inValue, 0.0, 1.0));
        for (std::int32_t step = 0; step < static_cast<std::int32_t>(mStepsCount); ++step)
            mParam1Grid.At(inRow, step) = value;
        SetData(mParamListIds[kSequencerParam1State],
                {mParam1Grid.mValues.data(), mParam1Grid.mValues.size() * sizeof(float)}, false);
    });
}

// ---- Grid operations

std::int32_t PianoRoll::LengthAt(std::int32_t inRow, std::int32_t inStep) const
{
    // Gives the length in whole steps, 0 when no note starts here, and never more than the steps
    // left in the row. The comparison is negated so that NaN also counts as no note.
    const float value = mStateGrid.At(inRow, inStep);
    if (!(value >= 1.0f))
        return 0;
    return static_cast<std::int32_t>(std::min(value, static_cast<float>(static_cast<std::int32_t>(mStepsCount) - inStep)));
}

// Finds the note that covers a step and returns its start, or -1 when the step is free or outside
// the grid. Most edits call this first, because only the start cell carries the length.
std::int32_t PianoRoll::FindNoteStart(std::int32_t inRow, std::int32_t inStep) const
{
    if (!IsRow(inRow) || !IsStep(inStep))
        return -1;
    for (std::int32_t k = inStep; k >= 0; --k)
    {
        const std::int32_t length = LengthAt(inRow, k);
        // A note starting at k covers inStep when it is longer than the distance between them. A
        // note at step 4 of length 3 covers step 6, as 3 > 2, but not step 7, as 3 > 3 fails.
        // Scanning leftwards makes the nearest start win.
        if (length != 0 && length > inStep - k)
            return k;
    }
    return -1;
}

// Turns a position in pixels into a row and a step. With 32 steps in 320 pixels, x = 15 is step 1,
// and x = 330 would be 33 but is held at 32. Callers must therefore test IsRow and IsStep as well
// as IsSet before indexing a grid.
PianoRoll::SCell PianoRoll::GetCellAt(float inX, float inY) const
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    // The negated comparisons also refuse NaN. A component without a size yet has no cells, and
    // this test keeps the division below from meeting a zero.
    if (!(width > 0.0f) || !(height > 0.0f) || !(inX >= 0.0f) || !(inY >= 0.0f))
        return SCell();
    // Past the grid: one beyond the last row or step, never an overflowing conversion.
    const auto index = [](float inPosition, float inSize, std::uint32_t inCount) {
        const double cell = static_cast<double>(inCount) * inPosition / inSize;
        return static_cast<std::int32_t>(std::min(cell, static_cast<double>(inCount)));
    };
    return {index(inY, height, mRowsCount), index(inX, width, mStepsCount)};
}

// Empties a cell and returns its parameter values to the defaults, so a note that starts here
// later doesn't inherit what an earlier one left.
void PianoRoll::ClearCell(std::int32_t inRow, std::int32_t inStep)
{
    mStateGrid.At(inRow, inStep) = 0.0f;
    if (mParam1Grid.IsLoaded())
        mParam1Grid.At(inRow, inStep) = mDisplay.mParam1Default;
    if (mParam2Grid.IsLoaded())
        mParam2Grid.At(inRow, inStep) = mDisplay.mParam2Default;
}

// Starts a note of one step. A step that is already covered counts as success and its note stays
// unchanged, so a click never splits a longer note.
bool PianoRoll::AddNote(std::int32_t inRow, std::int32_t inStep)
{
    if (!IsRow(inRow) || !IsStep(inStep))
        return false;
    if (FindNoteStart(inRow, inStep) >= 0)
        return true;
    ClearCell(inRow, inStep);
    mStateGrid.At(inRow, inStep) = 1.0f;
    // Matches the edit state to the new note, which the press recorded as an empty cell of length
    // 0. Without this no outline would be drawn around it.
    mOriginalLength = 1.0f;
    mEditedLength = 1.0f;
    return true;
}

// Removes the note covering the step, whichever part of it was hit. True means only that the cell
// is inside the grid, even if there was nothing to remove.
bool PianoRoll::RemoveNote(std::int32_t inRow, std::int32_t inStep)
{
    if (!IsRow(inRow) || !IsStep(inStep))
        return false;
    const std::int32_t start = FindNoteStart(inRow, inStep);
    if (start < 0)
        return true;
    // Without step editing only the note's values go back to their defaults.
    const float length = mStateGrid.At(inRow, start);
    ClearCell(inRow, start);
    if (!mDisplay.mEnableStepEdit)
        mStateGrid.At(inRow, start) = length;
    return true;
}

// Moves or copies a note together with its parameter values. False means that the target is
// outside the grid or is the present position. True can also mean that the note was left alone,
// because it had no place to end inside the row.
bool PianoRoll::MoveNote(std::int32_t inRow, std::int32_t inStart, std::int32_t inNewRow, std::int32_t inNewStart,
                         bool inCopy)
{
    if (!IsRow(inRow) || !IsStep(inStart) || !IsRow(inNewRow) || !IsStep(inNewStart))
        return false;
    if (inRow == inNewRow && inStart == inNewStart)
        return false;
    const std::int32_t length = LengthAt(inRow, inStart);
    // The last step must still fit: of 32 steps, a note of length 4 moved to step 29 would end at
    // 32, past the last index 31.
    if (FindNoteStart(inRow, inStart) < 0 || inNewStart + length - 1 > static_cast<std::int32_t>(mStepsCount) - 1)
        return true;
    // A foreign note covering the new start is removed whole, not shortened. The moved note itself
    // is spared: shifting a note of length 4 from step 4 to 6 finds its own start, whose value is
    // still to be read.
    const std::int32_t covering = FindNoteStart(inNewRow, inNewStart);
    if (covering >= 0 && !(inNewRow == inRow && covering == inStart))
        mStateGrid.At(inNewRow, covering) = 0.0f;
    // The values are read before anything at the source or target is overwritten, since the two
    // ranges may overlap.
    const float value = mStateGrid.At(inRow, inStart);
    const float param1 = mParam1Grid.IsLoaded() ? mParam1Grid.At(inRow, inStart) : 0.0f;
    const float param2 = mParam2Grid.IsLoaded() ? mParam2Grid.At(inRow, inStart) : 0.0f;
    if (!inCopy)
        mStateGrid.At(inRow, inStart) = 0.0f;
    mStateGrid.At(inNewRow, inNewStart) = value;
    // Every step under the note receives the same parameter values, as ChangeParam also does.
    // Clearing the steps after the first removes any note that started there, so that one start
    // remains in the covered range.
    for (std::int32_t step = inNewStart; step < inNewStart + length; ++step)
    {
        if (mParam1Grid.IsLoaded())
            mParam1Grid.At(inNewRow, step) = param1;
        if (mParam2Grid.IsLoaded())
            mParam2Grid.At(inNewRow, step) = param2;
        if (step > inNewStart)
            mStateGrid.At(inNewRow, step) = 0.0f;
    }
    const SCell moved{inNewRow, inNewStart};
    // When the selected and the hovered cell are the same, both follow the note; otherwise the
    // selection stays where it was.
    if (mSelectedCell == mHoveredCell)
        mSelectedCell = moved;
    mHoveredCell = moved;
    return true;
}

// Moves the left edge while the right edge stays in place. A note at 4 of length 4 dragged to 6
// becomes 4 + 4 - 6 = 2 long and clears steps 4 and 5; dragged to 2 it becomes 6 long and clears
// steps 3 and 4.
bool PianoRoll::MoveNoteStart(std::int32_t inRow, std::int32_t inStart, std::int32_t inNewStart)
{
    if (!IsRow(inRow) || !IsStep(inStart) || !IsStep(inNewStart))
        return false;
    if (inNewStart == inStart || FindNoteStart(inRow, inStart) < 0)
        return false;
    const float length = mStateGrid.At(inRow, inStart);
    const float newLength = length + static_cast<float>(inStart - inNewStart);
    // A start at or past the end would leave nothing of the note, so the grid stays unchanged
    // although the result is true.
    if (!(newLength > 0.0f))
        return true;
    // Saved first, because ClearCell below resets the old start cell to the defaults.
    const float param1 = mParam1Grid.IsLoaded() ? mParam1Grid.At(inRow, inStart) : 0.0f;
    const float param2 = mParam2Grid.IsLoaded() ? mParam2Grid.At(inRow, inStart) : 0.0f;
    // The cells the note no longer starts at: those it left behind on its left, or those it now covers.
    const std::int32_t first = inNewStart > inStart ? inStart : inNewStart + 1;
    const std::int32_t last = inNewStart > inStart ? inNewStart - 1 : inStart;
    for (std::int32_t step = first; step <= last; ++step)
        ClearCell(inRow, step);
    mStateGrid.At(inRow, inNewStart) = newLength;
    if (mParam1Grid.IsLoaded())
        mParam1Grid.At(inRow, inNewStart) = param1;
    if (mParam2Grid.IsLoaded())
        mParam2Grid.At(inRow, inNewStart) = param2;
    const SCell moved{inRow, inNewStart};
    if (mSelectedCell == mHoveredCell)
        mSelectedCell = moved;
    mHoveredCell = moved;
    return true;
}

// Sets the right edge; inLast is the last covered step, not the one after it. A note at 4 with
// inLast 7 becomes 7 - 4 + 1 = 4 long. Steps it covers after the first are cleared, which removes
// notes that started there.
bool PianoRoll::MoveNoteEnd(std::int32_t inRow, std::int32_t inStart, std::int32_t inLast)
{
    if (!IsRow(inRow) || !IsStep(inStart) || !IsStep(inLast))
        return false;
    if (inStart > inLast || FindNoteStart(inRow, inStart) < 0)
        return false;
    for (std::int32_t step = inStart + 1; step <= inLast; ++step)
        ClearCell(inRow, step);
    mStateGrid.At(inRow, inStart) = static_cast<float>(inLast - inStart + 1);
    return true;
}

// Changes the members only; the parameter is written at the release. A length of 0 is accepted.
// Without polyrhythm the new length goes to all rows, which keeps them equal.
bool PianoRoll::SetTrackLength(std::int32_t inRow, std::int32_t inLength)
{
    if (!IsRow(inRow) || inLength < 0 || inLength > static_cast<std::int32_t>(mStepsCount))
        return false;
    if (mIsPolyrhythm)
        mTrackLengths[static_cast<std::size_t>(inRow)] = static_cast<float>(inLength);
    else
        mTrackLengths.assign(mRowsCount, static_cast<float>(inLength));
    CLog::getInstance()->buildLog("gui", kLogDebug, "[PianoRoll Row ", inRow, "]: Moving Track Length to ", inLength);
    return true;
}

// Applies a drag to one parameter of a note. inDelta is measured from the beginning of the drag,
// not from the previous event, so it must be added to the value found at that beginning.
bool PianoRoll::ChangeParam(Grid& ioGrid, float& ioDragStart, std::int32_t inRow, std::int32_t inStep,
                            float inDelta)
{
    if (!IsRow(inRow) || !IsStep(inStep) || !ioGrid.IsLoaded())
        return false;
    // A start of -1 means that no drag has captured a value yet; it lies outside the 0 to 1 range
    // of drag results, and mouseUp restores it. From 0.5, deltas of 0.1 and then 0.2 give 0.7;
    // reading the grid each time would give 0.8.
    if (ioDragStart == -1.0f)
        ioDragStart = ioGrid.At(inRow, inStep);
    const float value = Sanitised(ioDragStart + inDelta, 0.0f, 1.0f, ioDragStart);
    const std::int32_t length = LengthAt(inRow, inStep);
    // Writes all steps under the note, so its value is the same wherever it is read. A cell
    // without a note has length 0 and changes nothing.
    for (std::int32_t step = inStep; step < inStep + length; ++step)
        ioGrid.At(inRow, step) = value;
    repaint();
    return true;
}

bool PianoRoll::ChangeParam1(std::int32_t inRow, std::int32_t inStep, float inDelta)
{
    return ChangeParam(mParam1Grid, mParam1DragStart, inRow, inStep, inDelta);
}

bool PianoRoll::ChangeParam2(std::int32_t inRow, std::int32_t inStep, float inDelta)
{
    return ChangeParam(mParam2Grid, mParam2DragStart, inRow, inStep, inDelta);
}

// ---- Mouse

void PianoRoll::UpdateHoverState(float inX, float inY, juce::ModifierKeys inModifiers)
{
    // Chooses what a press at this position would do and stores it in mEditMode, which drag and
    // release then follow. The tests are ordered: the track end wins over a note beneath it, and
    // note edges win over the parameter band.
    const SCell cell = GetCellAt(inX, inY);
    if (!IsRow(cell.mRow) || !IsStep(cell.mStep))
    {
        mHoveredCell = cell;
        mEditMode = EditMode::None;
        return;
    }
    const float stepW = static_cast<float>(getWidth()) / static_cast<float>(mStepsCount);
    const float rowH = static_cast<float>(getHeight()) / static_cast<float>(mRowsCount);
    const std::int32_t start = FindNoteStart(cell.mRow, cell.mStep);
    // Snapped to the start of the covering note, so moving within one note doesn't count as a new
    // cell.
    mHoveredCell = {cell.mRow, start >= 0 ? start : cell.mStep};
    const bool param1 = IsBound(kSequencerParam1State);
    const bool param2 = IsBound(kSequencerParam2State);
    // The track end can be grabbed within a third of a step on either side. With steps 30 pixels
    // wide and a length of 16, that is between 470 and 490.
    const float trackEnd = mTrackLengths[static_cast<std::size_t>(cell.mRow)] * stepW;
    if (IsBound(kTrackLength) && inX > trackEnd - stepW / 3.0f && inX < trackEnd + stepW / 3.0f)
        mEditMode = EditMode::TrackLength;
    else if (start < 0)
        mEditMode = EditMode::None;
    else if (!mDisplay.mEnableStepEdit)
        mEditMode = inModifiers.isShiftDown() && param2 ? EditMode::EditParam2
                    : param1                            ? EditMode::EditParam1
                                                        : EditMode::None;
    else
    {
        const std::int32_t last = start + LengthAt(cell.mRow, start) - 1;
        const float left = static_cast<float>(start) * stepW;
        const float right = static_cast<float>(last + 1) * stepW;
        const float top = static_cast<float>(cell.mRow) * rowH;
        // A third of a step at each end resizes, and the rest of the note stays free. In a note of
        // one step both handles share the step: left third, right third, and the middle for moving
        // or parameters.
        if (cell.mStep == start && inX > left && inX < left + stepW / 3.0f)
            mEditMode = EditMode::ResizeStart;
        else if (cell.mStep == last && inX > right - stepW / 3.0f && inX < right)
            mEditMode = EditMode::ResizeEnd;
        else if (inY >= top && inY < top + 0.25f * rowH && inModifiers.isShiftDown() && param2)
            mEditMode = EditMode::EditParam2;
        else if (inY >= top && inY < top + 0.25f * rowH && param1)
            mEditMode = EditMode::EditParam1;
        else
            // The parameter band without a grid to edit there is part of the note: it moves.
            mEditMode = EditMode::Move;
    }
}

// JUCE sends mouseDrag and not mouseMove while a button is held, so the mode picked here stays the
// same for the whole drag.
void PianoRoll::mouseMove(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseMove(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseMove", [&] {
        const SCell before = mHoveredCell;
        UpdateHoverState(inEvent.position.x, inEvent.position.y, inEvent.mods);
        setMouseCursor(CursorOf(mEditMode));
        if (mEditMode != EditMode::None && mHoveredCell != before)
            NotifyEditedStep();
    });
}

// Records where the edit begins. The old state is cleared first, so a press outside the grid
// leaves the pressed cell unset and the following drag and release edit nothing.
void PianoRoll::mouseDown(const juce::MouseEvent& inEvent)
{
    ClearEditState();
    SmartComponent::mouseDown(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        // Two cells are kept: mDownCell is the step under the pointer, mPressedCell the start of
        // the note there. Moves are measured from mDownCell, so a note at 4 grabbed at step 6 and
        // dragged to 8 goes to 6 and doesn't jump to the pointer.
        mDownCell = GetCellAt(inEvent.position.x, inEvent.position.y);
        if (!IsRow(mDownCell.mRow) || !IsStep(mDownCell.mStep))
            return;
        const std::int32_t start = FindNoteStart(mDownCell.mRow, mDownCell.mStep);
        mPressedCell = {mDownCell.mRow, start >= 0 ? start : mDownCell.mStep};
        mOriginalLength = mStateGrid.At(mPressedCell.mRow, mPressedCell.mStep);
        mEditedLength = mOriginalLength;
    });
}

// Moves and resizes only change the offsets and edited length, which mouseUp applies to the grid.
// Track lengths, parameter values and right-button erasing change the members at once, but they
// too reach the parameters only at the release.
void PianoRoll::mouseDrag(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDrag(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        const SCell cell = GetCellAt(inEvent.position.x, inEvent.position.y);
        // Parameter drags use the vertical distance and not the cell, so they continue after the
        // pointer leaves the grid.
        const bool paramMode = mEditMode == EditMode::EditParam1 || mEditMode == EditMode::EditParam2;
        if (!cell.IsSet() && !paramMode)
            return;
        // Dragging with only the right button erases along the path of the pointer, cell by cell,
        // whatever the edit mode is.
        if (inEvent.mods.isRightButtonDown() && !inEvent.mods.isLeftButtonDown())
        {
            if (RemoveNote(cell.mRow, cell.mStep))
                repaint();
            return;
        }
        if (!inEvent.mods.isLeftButtonDown())
            return;
        // Editing a note other than the selected one drops the selection.
        if (mSelectedCell != mHoveredCell)
            mSelectedCell = SCell();
        // A press outside the grid edits nothing.
        if (!mPressedCell.IsSet())
            return;
        const std::int32_t steps = static_cast<std::int32_t>(mStepsCount);
        const std::int32_t original = static_cast<std::int32_t>(mOriginalLength);
        // Taken before the offsets change, because the repaint at the end must cover the old
        // outline as well as the new one.
        const juce::Rectangle<float> previewBefore = EditedNoteBounds();
        bool changed = mEditMode != EditMode::None;
        switch (mEditMode)
        {
        case EditMode::ResizeStart:
        {
            const std::int32_t delta = cell.mStep - mPressedCell.mStep;
            // The start stops at the note's last step. A note at 4 of length 4 dragged to step 9
            // has delta 5 and would be -1 long, so the offset becomes 3 and the length 1, which
            // leaves it at step 7.
            if (mOriginalLength - static_cast<float>(delta) < 1.0f)
            {
                mStepOffset = static_cast<std::int32_t>(mOriginalLength - 1.0f);
                mEditedLength = 1.0f;
            }
            else
            {
                mStepOffset = delta;
                mEditedLength = mOriginalLength - static_cast<float>(delta);
            }
            break;
        }
        case EditMode::ResizeEnd:
        {
            // The first term makes the note end at the pointer's step: a note at 4 of length 4
            // with the pointer at 9 gets 9 + 1 - 4 - 4 = 2 more steps. The second term stops it at
            // the end of the row, since the pointer's step may be one past the last.
            const std::int32_t delta =
                std::min(cell.mStep + 1 - mPressedCell.mStep - original, steps - mPressedCell.mStep - original);
            mEditedLength = std::max(1.0f, mOriginalLength + static_cast<float>(delta));
            break;
        }
        case EditMode::Move:
            // Limits the new start to between 0 and the last step where the whole note still fits.
            // The row offset is not limited here; EditedCell and mouseUp do that.
            mStepOffset = std::max(-mPressedCell.mStep, std::min(steps - mPressedCell.mStep - original,
                                                                  cell.mStep - mDownCell.mStep));
            mRowOffset = cell.mRow - mDownCell.mRow;
            break;
        case EditMode::TrackLength:
        {
            const float width = static_cast<float>(getWidth());
            const float wholeStep = std::floor(width / static_cast<float>(mStepsCount));
            // Half a step is added so that truncation picks the nearest step edge. With 32 steps
            // in 320 pixels, x = 163 gives 16.8 and so 16, while x = 166 gives 17.1 and so 17.
            // Values past the grid are ignored and the last length stays.
            const double boundary = static_cast<double>(mStepsCount) * (inEvent.position.x + wholeStep / 2.0f) / width;
            changed = boundary <= steps && SetTrackLength(mPressedCell.mRow, static_cast<std::int32_t>(boundary));
            break;
        }
        case EditMode::EditParam1:
            // Screen y grows downwards, so the sign is turned to make an upward drag raise the
            // value. At a sensitivity of 0.01, 20 pixels up add 0.2.
            ChangeParam1(mPressedCell.mRow, mPressedCell.mStep,
                         -static_cast<float>(inEvent.getDistanceFromDragStartY()) * mDisplay.mParam1Sensitivity);
            // ChangeParam has already requested the repaint.
            changed = false;
            break;
        case EditMode::EditParam2:
            ChangeParam2(mPressedCell.mRow, mPressedCell.mStep,
                         -static_cast<float>(inEvent.getDistanceFromDragStartY()) * mDisplay.mParam2Sensitivity);
            changed = false;
            break;
        case EditMode::None:
            break;
        }
        NotifyEditedStep();
        if (!changed)
            return;
        // A previewed move or resize changes only the outline of the edited note.
        if (mEditMode == EditMode::Move || mEditMode == EditMode::ResizeStart || mEditMode == EditMode::ResizeEnd)
            repaint(previewBefore.getUnion(EditedNoteBounds()).expanded(2.0f).getSmallestIntegerContainer());
        else
            repaint();
    });
}

// Commits the edit. The order matters: the previewed change goes into the grid, then adding,
// selecting or removing, and only then are the grids sent and the signals emitted, so both carry
// the final pattern.
void PianoRoll::mouseUp(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    widgetlog::Guarded(getName().toStdString(), "mouseUp", [&] {
        bool changed = false;
        // In JUCE the modifiers of a mouseUp still include the button that has just been released.
        const bool left = inEvent.mods.isLeftButtonDown();
        const bool rightOnly = inEvent.mods.isRightButtonDown() && !left;
        if (mPressedCell.IsSet())
        {
            switch (mEditMode)
            {
            case EditMode::Move:
                // The pointer may be one row past the grid, so the target row is held at the last
                // one. Holding Alt at the moment of release copies the note.
                changed = MoveNote(mPressedCell.mRow, mPressedCell.mStep,
                                   std::min(mPressedCell.mRow + mRowOffset, static_cast<std::int32_t>(mRowsCount) - 1),
                                   mPressedCell.mStep + mStepOffset, inEvent.mods.isAltDown());
                break;
            case EditMode::ResizeEnd:
                // Turns the length into the last covered step: start 4 with length 6 ends at 9.
                changed = MoveNoteEnd(mPressedCell.mRow, mPressedCell.mStep,
                                      mPressedCell.mStep + static_cast<std::int32_t>(mEditedLength) - 1);
                break;
            case EditMode::ResizeStart:
                changed = MoveNoteStart(mPressedCell.mRow, mPressedCell.mStep, mPressedCell.mStep + mStepOffset);
                break;
            default:
                break;
            }
        }
        if (left)
        {
            // Mode None is also what hovering over a free cell gives, so a plain click there adds
            // a note, while the release of a move or resize doesn't.
            if (mDisplay.mEnableStepEdit && mEditMode == EditMode::None)
                changed = AddNote(mPressedCell.mRow, mPressedCell.mStep) || changed;
            if (mOptions.mEdit)
            {
                // Looked up after the edits above, so a note added by this click is selected right
                // away. A pressed cell without a note clears the selection.
                const std::int32_t start = FindNoteStart(mPressedCell.mRow, mPressedCell.mStep);
                mSelectedCell = start >= 0 ? SCell{mPressedCell.mRow, start} : SCell();
                changed = true;
            }
        }
        else if (rightOnly && mDisplay.mEnableStepEdit)
        {
            changed = RemoveNote(mPressedCell.mRow, mPressedCell.mStep) || changed;
            mSelectedCell = SCell();
            ClearEditState();
        }
        // When the selected step is to be shown, the pressed cell is kept and its outline stays
        // after the release. Otherwise it is dropped, and the notification below then reports
        // note-on 0.
        if (!mDisplay.mShowSelectedStep)
            ClearEditState();
        mHoveredCell = SCell();
        // Lets the next parameter drag capture its own starting value.
        mParam1DragStart = -1.0f;
        mParam2DragStart = -1.0f;
        // Sent on each release, even when changed is false, because parameter drags alter the
        // grids during the drag without setting that flag.
        SendGridToDataParam();
        NotifyEditedStep();
        if (changed || !mDisplay.mEnableStepEdit)
            repaint();
        // Reset last, since the code above still depends on the mode. The next mouse move chooses
        // a new one.
        mEditMode = EditMode::None;
    });
}

// ---- Drawing

juce::String PianoRoll::StepText(std::int32_t inRow, std::int32_t inStep, juce::Justification& outJustification)
{
    // The text drawn in a step comes from the first parameter and is empty when the display is off
    // or the role is unbound. As a note name the value is scaled to 0 to 127, so 0.5 becomes 63.5
    // and rounds to 64. Otherwise the parameter's mapping gives the plain value, rounded to a
    // whole number.
    outJustification = juce::Justification::centred;
    if (!mDisplay.mShowParamInStep || !IsBound(kSequencerParam1State))
        return {};
    const float value = mParam1Grid.At(inRow, inStep);
    if (mDisplay.mShowParam1AsNote)
    {
        outJustification = juce::Justification::topLeft;
        return MidiUtils::GetNoteName(static_cast<std::uint32_t>(std::lround(value * 127.0f)));
    }
    const float plain = ControllerOf(kSequencerParam1State)->GetMapping().NormalizedToValue(std::clamp(value, 0.0f, 1.0f));
    return juce::String(static_cast<long long>(std::llround(plain)));
}

void PianoRoll::Draw(juce::Graphics& inGraphics)
{
    // Painted from back to front: background, grid lines, notes, outline of the edited note, track
    // ends with their inactive part and the playback line, and finally the cover for the off
    // state. Later layers are meant to lie over earlier ones.
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float stepW = width / static_cast<float>(mStepsCount);
    const float rowH = height / static_cast<float>(mRowsCount);
    const std::int32_t rows = static_cast<std::int32_t>(mRowsCount);
    const std::int32_t steps = static_cast<std::int32_t>(mStepsCount);
    const juce::Rectangle<int> clip = inGraphics.getClipBounds();

    // The background alternates every four steps, so 32 steps give 8 blocks. With fewer than four
    // steps there are no blocks, and the loop that divides by their number never runs.
    const std::int32_t blocks = steps / 4;
    for (std::int32_t block = 0; block < blocks; ++block)
        for (std::int32_t row = 0; row < rows; ++row)
        {
            juce::Colour colour = block % 2 == 0 ? mDisplay.mBgDark : mDisplay.mBgLight;
            const std::int32_t key = row % 12;
            // Row 0 is a B, the rows descending by semitone.
            if (mDisplay.mColorKeyRows && (key == 1 || key == 3 || key == 5 || key == 8 || key == 10))
                colour = colour.darker(0.2f);
            inGraphics.setColour(colour);
            inGraphics.fillRect(static_cast<float>(block) * width / static_cast<float>(blocks),
                                static_cast<float>(row) * rowH, width / static_cast<float>(blocks), rowH);
        }

    inGraphics.setColour(mDisplay.mLines);
    for (std::int32_t step = 0; step < steps; ++step)
        inGraphics.drawVerticalLine(static_cast<int>(width / static_cast<float>(steps) * static_cast<float>(step) + 0.5f),
                                    0.0f, height);
    for (std::int32_t row = 0; row < rows; ++row)
        inGraphics.drawHorizontalLine(static_cast<int>(height / static_cast<float>(rows) * static_cast<float>(row) + 0.5f),
                                      0.0f, width);

    inGraphics.setColour(mDisplay.mSteps);
    for (std::int32_t row = 0; row < rows; ++row)
        for (std::int32_t step = 0; step < steps; ++step)
        {
            // Only start cells have a length above 0, so each note is drawn once, as one bar
            // across all its steps.
            const float length = mStateGrid.At(row, step);
            // Outside the area being repainted a block costs its text for nothing.
            if (!(length > 0.0f) || !clip.intersects(juce::Rectangle<float>(stepW * static_cast<float>(step),
                                                                            rowH * static_cast<float>(row),
                                                                            length * stepW, rowH)
                                                             .getSmallestIntegerContainer()))
                continue;
            juce::Justification justification = juce::Justification::centred;
            const juce::String text = StepText(row, step, justification);
            // When values are shown as numbers, a note whose value rounds to 0 is not drawn at
            // all. As note names, every note is drawn.
            if (text == "0" && !mDisplay.mShowParam1AsNote)
                continue;
            // The second parameter serves as opacity, but DrawStep uses it only when velocity
            // display is on.
            const float opacity = mParam2Grid.IsLoaded() ? mParam2Grid.At(row, step) : 1.0f;
            DrawStep(inGraphics, text, justification, stepW * static_cast<float>(step), rowH * static_cast<float>(row),
                     length, stepW, rowH, opacity);
        }

    // Drawn after the notes so that it stays visible above them during a move or resize.
    const juce::Rectangle<float> edited = EditedNoteBounds();
    if (!edited.isEmpty())
    {
        inGraphics.setColour(mDisplay.mEditedNote);
        inGraphics.drawRoundedRectangle(edited, 1.0f, 1.0f);
    }

    for (std::int32_t row = 0; row < rows; ++row)
    {
        const std::size_t r = static_cast<std::size_t>(row);
        const float top = static_cast<float>(row) * rowH;
        // A full-length track would end one pixel outside the component. Moving the line back by
        // one keeps it visible, and the inactive area to its right then has a width of 0.
        int trackEnd = static_cast<int>(mTrackLengths[r] * stepW);
        if (trackEnd == static_cast<int>(width))
            --trackEnd;
        inGraphics.setColour(mDisplay.mTrackLength);
        inGraphics.drawVerticalLine(trackEnd, top, top + rowH);
        inGraphics.setColour(mDisplay.mInactive);
        inGraphics.fillRect(static_cast<float>(trackEnd + 1), top, width - static_cast<float>(trackEnd) - 1.0f, rowH);
        if (mIsRunning)
        {
            inGraphics.setColour(mDisplay.mPlaybackLine);
            // The edge of the current step plus the progress inside it. With steps 10 pixels wide,
            // position 4 and progress 0.5 give 40 + 5 = 45.
            inGraphics.drawVerticalLine(static_cast<int>(width / static_cast<float>(steps) * mPlayPositions[r] + 0.5f) +
                                            static_cast<int>(mPlayPositionsInStep[r] * stepW),
                                        top, top + rowH);
        }
    }

    // When switched off, the whole widget is covered with the inactive colour, above everything
    // drawn so far.
    if (!mIsOn)
    {
        inGraphics.setColour(mDisplay.mInactive);
        inGraphics.fillRect(getLocalBounds());
    }
}

// The outline of the pressed note at its previewed place and length, or an empty rectangle when
// there is nothing to outline. Drawing and the partial repaint in mouseDrag both use it, so they
// agree on the area.
juce::Rectangle<float> PianoRoll::EditedNoteBounds() const
{
    if (!mDisplay.mEnableStepEdit || !(mEditedLength > 0.0f) || !mPressedCell.IsSet())
        return {};
    const float stepW = static_cast<float>(getWidth()) / static_cast<float>(mStepsCount);
    const float rowH = static_cast<float>(getHeight()) / static_cast<float>(mRowsCount);
    const SCell cell = EditedCell();
    // The same insets as the bar in DrawStep, so the outline fits the note: a twentieth of a step
    // shorter and 95 percent of the row high. A length of 4 with 10-pixel steps is 39.5 pixels
    // wide.
    return {static_cast<float>(cell.mStep) * stepW, static_cast<float>(cell.mRow) * rowH + 0.025f * rowH,
            (mEditedLength - 0.05f) * stepW, 0.95f * rowH};
}

void PianoRoll::DrawStep(juce::Graphics& inGraphics, const juce::String& inText, juce::Justification inJustification,
                         float inX, float inY, float inLength, float inStepW, float inRowH, float inOpacity)
{
    // Without velocity display the bar takes the colour already set on the graphics context, which
    // Draw chose before its loop.
    if (mDisplay.mShowParam2AsVelocity)
        inGraphics.setColour(mDisplay.mSteps.withAlpha(inOpacity));
    inGraphics.fillRect(inX, inY + 0.025f * inRowH, (inLength - 0.05f) * inStepW, 0.95f * inRowH);
    if (mDisplay.mShowParamInStep && IsBound(kSequencerParam1State))
    {
        inGraphics.setColour(GetTextColour());
        inGraphics.setFont(GetFont());
        // The text box starts a tenth of a step in from the left and takes 80 percent of the bar's
        // width. The final true lets JUCE shorten a text that doesn't fit with an ellipsis.
        inGraphics.drawText(inText,
                            juce::Rectangle<int>(static_cast<int>(inX + 0.1f * inStepW), static_cast<int>(inY + 0.025f * inRowH),
                                                 static_cast<int>(0.8f * (inLength - 0.05f) * inStepW),
                                                 static_cast<int>(0.95f * inRowH)),
                            inJustification, true);
    }
    // Restores the step colour after the text or opacity changed it, because Draw sets it only
    // once for all notes.
    inGraphics.setColour(mDisplay.mSteps);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
