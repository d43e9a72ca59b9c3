#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/controls/IViewControlledWithParamList.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// The grid editor of a polyphonic step sequencer: rows are pitches, columns steps; a cell may
// start a note lasting whole steps and carries two normalised values. The three grids live in
// data parameters; every load is checked and sanitised, because presets and host states hand
// over any bytes.
class PianoRoll : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlledWithParamList
{
public:
    // Positions in the role list (WidgetNames::kPianoRollRoles).
    enum Role : std::size_t
    {
        kIsRunning,
        kPositionPointerCurrentStep,
        kPositionPointerInStep,
        kSequencerState,
        kSequencerParam1State,
        kSequencerParam2State,
        kTrackLength,
        kSequencerPolyrhythm,
        kOnOff,
        kRoleCount
    };

    enum class EditMode : std::uint32_t
    {
        None,
        ResizeStart,
        ResizeEnd,
        Move,
        TrackLength,
        EditParam1,
        EditParam2
    };

    // Row-major: the cell of row r and step s is at r * step count + s.
    struct Grid
    {
        std::vector<float> mValues;
        std::uint32_t mRowsCount = 0;
        std::uint32_t mStepsCount = 0;

        float& At(std::int32_t inRow, std::int32_t inStep) { return mValues[Index(inRow, inStep)]; }
        float At(std::int32_t inRow, std::int32_t inStep) const { return mValues[Index(inRow, inStep)]; }
        bool IsLoaded() const { return !mValues.empty(); }

    private:
        std::size_t Index(std::int32_t inRow, std::int32_t inStep) const
        {
            return static_cast<std::size_t>(inRow) * mStepsCount + static_cast<std::size_t>(inStep);
        }
    };

    struct SCell
    {
        std::int32_t mRow = -1;
        std::int32_t mStep = -1;

        bool IsSet() const { return mRow != -1 || mStep != -1; }
        bool HasNegative() const { return mRow < 0 || mStep < 0; }
        bool operator==(const SCell& inOther) const { return mRow == inOther.mRow && mStep == inOther.mStep; }
        bool operator!=(const SCell& inOther) const { return !(*this == inOther); }
    };

    struct SOptions
    {
        bool mEdit = false; // a left click selects the note under it
    };

    // The attributes read after construction, with their defaults.
    struct SDisplay
    {
        juce::Colour mBgDark{0xFF4C4C4C};
        juce::Colour mBgLight{0xFF545454};
        juce::Colour mInactive{0xFF404040};
        juce::Colour mLines{0xFF404040};
        juce::Colour mSteps{0xFF202020};
        juce::Colour mEditedNote{0xFFFFFFFF};
        juce::Colour mTrackLength{0xFFFFFFFF};
        juce::Colour mPlaybackLine{0xFFFF4040};
        bool mEnableStepEdit = true;
        bool mShowParamInStep = false;
        bool mShowSelectedStep = true;
        bool mShowParam1AsNote = false;
        bool mShowParam2AsVelocity = false;
        float mParam1Default = 0.0f;
        float mParam2Default = 0.0f;
        float mParam1Sensitivity = 0.004f;
        float mParam2Sensitivity = 0.004f;
        bool mColorKeyRows = false;
    };

    static const std::vector<std::string>& SupportedNames();

    PianoRoll(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
              const std::vector<std::uint32_t>& inParamIds, const std::vector<std::string>& inParamTitles,
              std::int32_t inRowsCount, std::int32_t inStepsCount, const SOptions& inOptions);

    // "pianoroll".
    static PianoRoll* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                             DeclarativeUI::SShared& inShared);

    void mouseMove(const juce::MouseEvent& inEvent) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    // Reads every bound parameter, so that an editor opened on a saved state shows it at once.
    void InitAfterBuild() override;
    void Draw(juce::Graphics& inGraphics) override;
    void OpenComponent(const std::string& inText) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    void SetDisplay(const SDisplay& inDisplay) { mDisplay = inDisplay; }
    const SDisplay& GetDisplay() const { return mDisplay; }

    // Grid operations of the mouse editing; false for arguments outside the grid.
    bool AddNote(std::int32_t inRow, std::int32_t inStep);
    bool RemoveNote(std::int32_t inRow, std::int32_t inStep);
    bool MoveNote(std::int32_t inRow, std::int32_t inStart, std::int32_t inNewRow, std::int32_t inNewStart, bool inCopy);
    bool MoveNoteStart(std::int32_t inRow, std::int32_t inStart, std::int32_t inNewStart);
    bool MoveNoteEnd(std::int32_t inRow, std::int32_t inStart, std::int32_t inLast);
    bool SetTrackLength(std::int32_t inRow, std::int32_t inLength);
    bool ChangeParam1(std::int32_t inRow, std::int32_t inStep, float inDelta);
    bool ChangeParam2(std::int32_t inRow, std::int32_t inStep, float inDelta);

    // The start of the note covering the cell, or -1.
    std::int32_t FindNoteStart(std::int32_t inRow, std::int32_t inStep) const;
    // The cell under a pixel; unset left of or above the grid, and for an empty component.
    SCell GetCellAt(float inX, float inY) const;
    void UpdateHoverState(float inX, float inY, juce::ModifierKeys inModifiers);
    // Writes the loaded grids (and the track length) back, without notification.
    void SendGridToDataParam();
    void NotifyEditedStep();

    const Grid& GetStateGrid() const { return mStateGrid; }
    const Grid& GetParam1Grid() const { return mParam1Grid; }
    const Grid& GetParam2Grid() const { return mParam2Grid; }
    const std::vector<float>& GetTrackLengths() const { return mTrackLengths; }
    const std::vector<float>& GetPlayPositions() const { return mPlayPositions; }
    const std::vector<float>& GetPlayPositionsInStep() const { return mPlayPositionsInStep; }
    EditMode GetEditMode() const { return mEditMode; }
    SCell GetHoveredCell() const { return mHoveredCell; }
    SCell GetPressedCell() const { return mPressedCell; }
    SCell GetSelectedCell() const { return mSelectedCell; }
    float GetEditedLength() const { return mEditedLength; }
    bool IsRunning() const { return mIsRunning; }
    bool IsOn() const { return mIsOn; }
    bool IsPolyrhythm() const { return mIsPolyrhythm; }

private:
    bool IsBound(Role inRole) const { return mParamListIds[inRole] != kNoParamId; }
    IParameterController* ControllerOf(Role inRole);
    // The role's bytes as floats when they are exactly inCount of them; otherwise logged, false.
    bool ReadFloats(Role inRole, std::size_t inCount, std::vector<float>& outValues);
    void InitGrid(Role inRole, Grid& outGrid);
    // Sanitised; false (old values kept) for bytes of another size.
    bool LoadGrid(Role inRole, Grid& ioGrid);
    // One role's parameter into the widget; inNotified: a change notification, which may signal
    // and write back.
    void ReadRole(Role inRole, bool inNotified);
    void ClearEditState();
    void ClearCell(std::int32_t inRow, std::int32_t inStep);
    bool ChangeParam(Grid& ioGrid, float& ioDragStart, std::int32_t inRow, std::int32_t inStep, float inDelta);
    bool IsRow(std::int32_t inRow) const { return inRow >= 0 && inRow < static_cast<std::int32_t>(mRowsCount); }
    bool IsStep(std::int32_t inStep) const { return inStep >= 0 && inStep < static_cast<std::int32_t>(mStepsCount); }
    // The note length a cell value stands for, never past the row's end.
    std::int32_t LengthAt(std::int32_t inRow, std::int32_t inStep) const;
    SCell EditedCell() const;
    // The outline of the note being edited, empty while none is drawn.
    juce::Rectangle<float> EditedNoteBounds() const;
    SCell SlotCell() const;
    void DrawStep(juce::Graphics& inGraphics, const juce::String& inText, juce::Justification inJustification,
                  float inX, float inY, float inLength, float inStepW, float inRowH, float inOpacity);
    juce::String StepText(std::int32_t inRow, std::int32_t inStep, juce::Justification& outJustification);

    void OnEditedLengthChanged(float inLength);
    void OnEditedParamChanged(Role inRole, Grid& ioGrid, float inValue);
    void OnParam1TrackChanged(double inValue, int inRow);

    const std::uint32_t mRowsCount;
    const std::uint32_t mStepsCount;
    const SOptions mOptions;
    SDisplay mDisplay;

    Grid mStateGrid;
    Grid mParam1Grid;
    Grid mParam2Grid;
    std::vector<float> mTrackLengths;
    std::vector<float> mPlayPositions;
    std::vector<float> mPlayPositionsInStep;
    bool mIsRunning = false;
    bool mIsOn = true;
    bool mIsPolyrhythm = false;

    SCell mPressedCell;
    SCell mSelectedCell;
    SCell mHoveredCell;
    SCell mDownCell; // the cell under the press, before the note start is found
    EditMode mEditMode = EditMode::None;
    std::int32_t mStepOffset = 0;
    std::int32_t mRowOffset = 0;
    float mOriginalLength = 0.0f;
    float mEditedLength = 0.0f;
    float mParam1DragStart = -1.0f;
    float mParam2DragStart = -1.0f;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
