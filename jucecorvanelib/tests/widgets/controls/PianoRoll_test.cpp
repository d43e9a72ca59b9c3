/*
 * Drives a PianoRoll control through the interface its host uses: parameters in an in-memory
 * table, mouse events, named slots and signals, rendered pixels and a markup builder. SSetup
 * chooses what to bind, and Roll turns that into a filled table with a live control on top of it.
 * Tests then change the table or send gestures, and compare the control's grids with row texts
 * such as "..2.....", which Notes and Rows convert to and from floats. The table also records the
 * control's writes, so several tests clear those records just before the action they measure.
 * Bindings must be complete and correctly sized before a roll is constructed, because the
 * constructor throws otherwise.
 */
#include "jucecorvanelib/src/widgets/controls/PianoRoll.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {
namespace PianoRoll_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using Mode = PianoRoll::EditMode;

const juce::ModifierKeys kLeft = juce::ModifierKeys::leftButtonModifier;
const juce::ModifierKeys kRight = juce::ModifierKeys::rightButtonModifier;
const juce::ModifierKeys kLeftAlt(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);

// Parameter ids: the role's position + 1.
std::uint32_t IdOf(PianoRoll::Role inRole)
{
    // Roll's add, Parameter, Load and Value all derive the id this way, so a test can address a
    // parameter by role alone.
    return static_cast<std::uint32_t>(inRole) + 1;
}

// Gives the raw float image a data parameter holds: sixteen cells become 64 bytes. The empty check
// matters because data() of an empty vector may be null, and memcpy must not get a null pointer
// even for zero bytes.
std::vector<std::uint8_t> Bytes(const std::vector<float>& inValues)
{
    std::vector<std::uint8_t> bytes(inValues.size() * sizeof(float));
    if (!bytes.empty())
        std::memcpy(bytes.data(), inValues.data(), bytes.size());
    return bytes;
}

// A note grid written as one text per row: '.' no note start, a digit a note of that length.
std::vector<float> Notes(const std::vector<std::string>& inRows)
{
    // Rows are appended one after the other, so the cell (row, step) lands at row * steps + step.
    // All texts must have the same length, or the later rows shift. "..2....." becomes 0, 0, 2, 0,
    // 0, 0, 0, 0.
    std::vector<float> values;
    for (const std::string& row : inRows)
        for (char c : row)
            values.push_back(c == '.' ? 0.0f : static_cast<float>(c - '0'));
    return values;
}

// The reverse of Notes, for comparing a grid with readable texts. The length is cut to an integer
// and added to '0', so only whole lengths from 1 to 9 read back as digits. Tests with fractional
// or longer values have to compare the floats themselves.
std::vector<std::string> Rows(const PianoRoll::Grid& inGrid)
{
    std::vector<std::string> rows;
    for (std::uint32_t r = 0; r < inGrid.mRowsCount; ++r)
    {
        std::string row;
        for (std::uint32_t s = 0; s < inGrid.mStepsCount; ++s)
        {
            const float value = inGrid.At(static_cast<std::int32_t>(r), static_cast<std::int32_t>(s));
            row += value == 0.0f ? '.' : static_cast<char>('0' + static_cast<int>(value));
        }
        rows.push_back(row);
    }
    return rows;
}

// The row count is the number of texts in mPattern and the step count is the length of its first
// text, so there must be at least one text. mTrackLengthData has an effect only together with
// mTrackLength. mPolyrhythm adds the switch parameter but leaves it at its initial value; tests
// that need polyrhythm running set it to 1 themselves.
struct SSetup
{
    std::vector<std::string> mPattern = {"........", "........"};
    bool mParams = true;
    bool mTrackLength = false;
    bool mTrackLengthData = false;
    bool mPolyrhythm = false;
    bool mOnOff = false;
    int mWidth = 160;
    int mHeight = 40;
    PianoRoll::SOptions mOptions;
};

// A roll over an in-memory table, one pixel grid of 20 x 20 per cell by default.
struct Roll
{
    // Fills the table completely before constructing the control, because PianoRoll checks the
    // data sizes and reads the pattern in its constructor. A setup it refuses would make this
    // constructor throw.
    explicit Roll(const SSetup& inSetup = SSetup())
    {
        const std::int32_t rows = static_cast<std::int32_t>(inSetup.mPattern.size());
        const std::int32_t steps = static_cast<std::int32_t>(inSetup.mPattern.front().size());
        // Keeps ids and titles parallel, entry by entry. The title is what ties a parameter to its
        // role, so it has to be the supported name. The order of the calls matters too: the first
        // four put SequencerState at position 3, which the ReplaceParamId test relies on.
        const auto add = [&](PianoRoll::Role inRole) -> DUI::InMemoryParameterTable::SParameter& {
            ids.push_back(IdOf(inRole));
            titles.push_back(PianoRoll::SupportedNames()[inRole]);
            return shared.AddParameter(IdOf(inRole), titles.back());
        };
        add(PianoRoll::kIsRunning);
        add(PianoRoll::kPositionPointerCurrentStep);
        add(PianoRoll::kPositionPointerInStep);
        auto& state = add(PianoRoll::kSequencerState);
        state.mIsData = true;
        state.mData = Bytes(Notes(inSetup.mPattern));
        if (inSetup.mParams)
            for (PianoRoll::Role role : {PianoRoll::kSequencerParam1State, PianoRoll::kSequencerParam2State})
            {
                // Both value grids start at 0.5 in each cell, which leaves room for a change in
                // either direction and makes an untouched cell easy to recognise.
                auto& grid = add(role);
                grid.mIsData = true;
                grid.mData = Bytes(std::vector<float>(static_cast<std::size_t>(rows * steps), 0.5f));
            }
        if (inSetup.mTrackLength)
        {
            auto& length = add(PianoRoll::kTrackLength);
            // The track length comes in two forms. As data it is one float per row, here the full
            // step count. Otherwise it is a single choice from the items "1" to the step count,
            // where index i means a length of i + 1, shared by all rows.
            if (inSetup.mTrackLengthData)
            {
                length.mIsData = true;
                length.mData = Bytes(std::vector<float>(static_cast<std::size_t>(rows), static_cast<float>(steps)));
            }
            else
                for (std::int32_t i = 0; i < steps; ++i)
                    length.mItems.push_back(std::to_string(i + 1));
        }
        if (inSetup.mPolyrhythm)
        {
            add(PianoRoll::kSequencerPolyrhythm);
            for (PianoRoll::Role role : {PianoRoll::kPositionPointerCurrentStep, PianoRoll::kPositionPointerInStep})
            {
                // The two position pointers were added above as plain values. With polyrhythm each
                // row has its own position, so they are turned into data parameters with one float
                // per row before the control sees them.
                auto* perRow = shared.mTable.FindParameter(IdOf(role));
                perRow->mIsData = true;
                perRow->mData = Bytes(std::vector<float>(static_cast<std::size_t>(rows), 0.0f));
            }
        }
        if (inSetup.mOnOff)
            add(PianoRoll::kOnOff);
        roll = std::make_unique<PianoRoll>("Roll", &shared.mTable, ids, titles, rows, steps, inSetup.mOptions);
        roll->setBounds(0, 0, inSetup.mWidth, inSetup.mHeight);
        roll->setVisible(true);
    }

    // The lookup result is dereferenced unchecked, so the role must have been bound by the setup.
    // The fuzz test, which picks roles at random, looks the parameter up first.
    DUI::InMemoryParameterTable::SParameter& Parameter(PianoRoll::Role inRole)
    {
        return *shared.mTable.FindParameter(IdOf(inRole));
    }
    // A host or preset change of a data parameter.
    void Load(PianoRoll::Role inRole, const std::vector<std::uint8_t>& inBytes)
    {
        // The bytes go straight into the table and the roll is then told by hand. The order
        // matters, since the roll reads the table when notified. Sizes are not checked here, which
        // lets tests hand over blocks the roll must refuse.
        Parameter(inRole).mData = inBytes;
        roll->ParameterChanged(IdOf(inRole));
    }
    // Goes through the table, which informs the roll. For a list parameter the value is a fraction
    // from 0 to 1, not an index.
    void Value(PianoRoll::Role inRole, float inValue) { shared.mTable.SetValueFromOutside(IdOf(inRole), inValue); }

    void Hover(juce::Point<float> inAt, juce::ModifierKeys inMods = {})
    {
        // Moving the mouse is what picks the edit mode from the place under it, so tests can read
        // GetEditMode before any button is pressed.
        roll->mouseMove(MakeMouseEvent(*roll, inAt, inMods));
    }
    // Hover, press, drag to inTo and release there.
    void Gesture(juce::Point<float> inFrom, juce::Point<float> inTo, juce::ModifierKeys inMods = kLeft)
    {
        // This hover carries no modifiers, even when inMods has some. The parameter drag test,
        // which expects shift to choose the mode while hovering, therefore sends its events
        // itself.
        Hover(inFrom);
        roll->mouseDown(MakeMouseEvent(*roll, inFrom, inMods));
        // Equal points make a plain click with no drag event. The release still carries both
        // points.
        if (inTo != inFrom)
            roll->mouseDrag(MakeDragEvent(*roll, inFrom, inTo, inMods));
        roll->mouseUp(MakeDragEvent(*roll, inFrom, inTo, inMods));
    }
    std::vector<std::string> Pattern() const { return Rows(roll->GetStateGrid()); }

    // Members are destroyed in reverse order, so the roll goes first while the table it points to
    // still exists. Moving roll above shared would leave it with a dangling table during its
    // destruction.
    MinimalShared shared;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> titles;
    std::unique_ptr<PianoRoll> roll;
};

// Each case starts from a valid roll, spoils its bindings and builds a second roll over the same
// table. The second constructor must throw the expected message and must not stay registered with
// the table.
TEST(PianoRoll, RefusesIncompleteOrMisSizedBindings)
{
    struct SCase
    {
        const char* mWhat;
        std::function<void(Roll&)> mBreak; // changes the parameters before a second roll is built
        std::int32_t mRows;
        std::int32_t mSteps;
        std::string mMessage;
    };
    const auto rebuild = [](Roll& ioRoll, std::int32_t inRows, std::int32_t inSteps) {
        // A temporary: if the constructor accepts the bindings, the roll is destroyed again at the
        // end of this statement.
        PianoRoll("Roll", &ioRoll.shared.mTable, ioRoll.ids, ioRoll.titles, inRows, inSteps, {});
    };
    // The expected 64 bytes are 2 rows x 8 steps x 4 bytes per float. Cleared data counts as a
    // wrong size too, not as an absent grid. The polyrhythm case works because the default setup
    // binds no track length.
    const SCase cases[] = {
        {"state of another size", [](Roll& r) { r.Parameter(PianoRoll::kSequencerState).mData.resize(12); }, 2, 8,
         "Piano Roll : Parameter SequencerState expected size is 64"},
        {"parameter-1 grid of another size", [](Roll& r) { r.Parameter(PianoRoll::kSequencerParam1State).mData.clear(); },
         2, 8, "Piano Roll : Parameter SequencerParam1State expected size is 64"},
        {"a mandatory role unbound", [](Roll& r) { r.titles[1] = ""; }, 2, 8,
         "Piano Roll : unable to find mandatory parameter(s) : IsRunning, PositionPointerCurrentStep, "
         "PositionPointerInStep, SequencerState"},
        {"polyrhythm without track length",
         [](Roll& r) {
             // The id lies outside the range of role ids. The parameter's own name is "Poly"; it
             // is the title pushed here that binds it to the polyrhythm role.
             r.ids.push_back(50);
             r.titles.push_back("SequencerPolyrhythm");
             r.shared.AddParameter(50, "Poly");
         },
         2, 8, "Piano Roll Polyrhythm : Parameter TrackLength mandatory"},
        {"no rows", [](Roll&) {}, 0, 8, "Element pianoroll, attribute rows-count: at least 1 expected instead of 0"},
        {"negative steps", [](Roll&) {}, 2, -3, "Element pianoroll, attribute steps-count: at least 1 expected instead of -3"},
    };
    for (const SCase& c : cases)
    {
        Roll base;
        c.mBreak(base);
        // Taken after the case has changed the table but with the first roll still attached, so
        // the later comparison shows just what the failed construction left behind.
        const std::size_t controllers = base.shared.mTable.GetControllerCount();
        try
        {
            rebuild(base, c.mRows, c.mSteps);
            ADD_FAILURE() << c.mWhat << ": accepted";
        }
        catch (const Corvane::CException& inError)
        {
            // rfind with position 0 can match only at the beginning, so this is a prefix check and
            // the message may carry more text after it.
            EXPECT_EQ(std::string(inError.what()).rfind(c.mMessage, 0), 0u) << c.mWhat << ": " << inError.what();
        }
        EXPECT_EQ(base.shared.mTable.GetControllerCount(), controllers) << c.mWhat;
    }

    // Polyrhythm: each per-row role must hold one float per row.
    SSetup poly;
    // All three flags are needed: polyrhythm demands a track length, and the per-row checks apply
    // to its data form. The first roll must be accepted before one role is shortened.
    poly.mTrackLength = poly.mTrackLengthData = poly.mPolyrhythm = true;
    for (PianoRoll::Role role :
         {PianoRoll::kTrackLength, PianoRoll::kPositionPointerCurrentStep, PianoRoll::kPositionPointerInStep})
    {
        Roll base(poly);
        // Four bytes are one float, enough for one of the two rows, where 2 x 4 = 8 are expected.
        // The state keeps its right size, so the message can only concern this role.
        base.Parameter(role).mData.resize(4);
        try
        {
            rebuild(base, 2, 8);
            ADD_FAILURE() << PianoRoll::SupportedNames()[role];
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what())
                          .find("Piano Roll : Parameter " + PianoRoll::SupportedNames()[role] + " expected size is 8"),
                      std::string::npos)
                << inError.what();
        }
    }
}

// Calls the editing methods directly, with no mouse and no cell geometry, on a fresh roll per
// case.
TEST(PianoRoll, GridOperations)
{
    enum EOp
    {
        kAdd,
        kRemove,
        kMove,
        kCopy,
        kMoveStart,
        kMoveEnd
    };
    struct SCase
    {
        std::vector<std::string> mBefore;
        EOp mOp;
        // Add and remove take row and step. Move and copy take source row, source step, target row
        // and target step. The two edge operations take row, start step of the note and the new
        // step.
        std::vector<std::int32_t> mArgs;
        std::vector<std::string> mAfter;
        // True does not mean that the grid changed: adding inside an existing note or moving from
        // an empty cell returns true and leaves everything as it was. False stands for cells
        // outside the grid, a start edge moved where there is no note or to where it already is, a
        // move onto the same cell, and an end before the start.
        bool mResult;
    };
    // Moving the start keeps the end: "..3....." ends before step 5, so a start at 3 leaves 5 - 3
    // = 2 steps, and a start at 5 would leave none and is ignored. The new end step is included in
    // the note: start 2 and end 6 give 6 - 2 + 1 = 5 steps. A grown or moved note swallows what it
    // covers, so "..2.1..." stretched to step 7 becomes one note of 6 steps.
    const SCase cases[] = {
        {{"........", "........"}, kAdd, {0, 2}, {"..1.....", "........"}, true},
        {{"4.......", "........"}, kAdd, {0, 2}, {"4.......", "........"}, true},
        {{"........", "........"}, kAdd, {0, 8}, {"........", "........"}, false},
        {{"........", "........"}, kAdd, {2, 0}, {"........", "........"}, false},
        {{"..4.....", "........"}, kRemove, {0, 5}, {"........", "........"}, true},
        {{"..4.....", "........"}, kRemove, {0, 6}, {"..4.....", "........"}, true},
        {{"..4.....", "........"}, kRemove, {-1, 2}, {"..4.....", "........"}, false},
        {{"..2.....", "........"}, kMove, {0, 2, 1, 5}, {"........", ".....2.."}, true},
        {{"..2.....", "........"}, kMove, {0, 2, 0, 2}, {"..2.....", "........"}, false},
        {{"..4.....", "........"}, kMove, {0, 2, 0, 5}, {"..4.....", "........"}, true}, // would not fit
        {{"........", "........"}, kMove, {0, 2, 0, 5}, {"........", "........"}, true}, // no note
        {{"2...3...", "........"}, kMove, {0, 0, 0, 5}, {".....2..", "........"}, true}, // onto a note
        {{"3.......", "........"}, kMove, {0, 0, 0, 1}, {".3......", "........"}, true},  // onto itself
        {{"2.......", "........"}, kMove, {0, 0, 2, 0}, {"2.......", "........"}, false}, // below the last row
        {{"2.......", "........"}, kCopy, {0, 0, 1, 6}, {"2.......", "......2."}, true},
        {{"..3.....", "........"}, kMoveStart, {0, 2, 3}, {"...2....", "........"}, true},
        {{"..3.....", "........"}, kMoveStart, {0, 2, 5}, {"..3.....", "........"}, true}, // past its end
        {{"..2.....", "........"}, kMoveStart, {0, 2, 0}, {"4.......", "........"}, true},
        {{"..2.....", "........"}, kMoveStart, {0, 2, 2}, {"..2.....", "........"}, false},
        {{"........", "........"}, kMoveStart, {0, 2, 0}, {"........", "........"}, false},
        {{"..2.....", "........"}, kMoveEnd, {0, 2, 6}, {"..5.....", "........"}, true},
        {{"..2.1...", "........"}, kMoveEnd, {0, 2, 7}, {"..6.....", "........"}, true},
        {{"..2.....", "........"}, kMoveEnd, {0, 2, 1}, {"..2.....", "........"}, false},
        {{"..2.....", "........"}, kMoveEnd, {0, 2, 8}, {"..2.....", "........"}, false},
    };
    for (const SCase& c : cases)
    {
        SSetup setup;
        setup.mPattern = c.mBefore;
        Roll r(setup);
        // Only the operations that take a third or fourth argument read a[2] and a[3]; a new case
        // must supply as many as its operation uses.
        const auto& a = c.mArgs;
        bool result = false;
        switch (c.mOp)
        {
        case kAdd:
            result = r.roll->AddNote(a[0], a[1]);
            break;
        case kRemove:
            result = r.roll->RemoveNote(a[0], a[1]);
            break;
        case kMove:
        case kCopy:
            // The last argument decides whether the source note stays, which is the sole
            // difference between copy and move.
            result = r.roll->MoveNote(a[0], a[1], a[2], a[3], c.mOp == kCopy);
            break;
        case kMoveStart:
            result = r.roll->MoveNoteStart(a[0], a[1], a[2]);
            break;
        case kMoveEnd:
            result = r.roll->MoveNoteEnd(a[0], a[1], a[2]);
            break;
        }
        const std::string what = c.mBefore[0] + " op " + std::to_string(c.mOp) + " arg " + std::to_string(a[1]);
        EXPECT_EQ(result, c.mResult) << what;
        EXPECT_EQ(r.Pattern(), c.mAfter) << what;
    }
}

TEST(PianoRoll, MovesCarryTheParameterValuesAndClearedCellsTakeTheDefaults)
{
    SSetup setup;
    setup.mPattern = {"..2.....", "........"};
    Roll r(setup);
    PianoRoll::SDisplay display;
    // Both defaults differ from each other and from the initial 0.5, so the value found in a cell
    // tells where it came from.
    display.mParam1Default = 0.1f;
    display.mParam2Default = 0.2f;
    r.roll->SetDisplay(display);
    // The argument is a change, not a new value: 0.5 + 0.25 = 0.75. It applies to all cells of the
    // note, so step 3 has it as well although step 2 was named.
    ASSERT_TRUE(r.roll->ChangeParam1(0, 2, 0.25f));
    EXPECT_FLOAT_EQ(r.roll->GetParam1Grid().At(0, 3), 0.75f);
    ASSERT_TRUE(r.roll->MoveNote(0, 2, 1, 4, false));
    for (std::int32_t step : {4, 5})
        EXPECT_FLOAT_EQ(r.roll->GetParam1Grid().At(1, step), 0.75f) << step;
    // Shortening from the left frees step 4. Its values fall back to the defaults 0.1 and 0.2,
    // while step 5 keeps the 0.75 carried along by the move.
    ASSERT_TRUE(r.roll->MoveNoteStart(1, 4, 5));
    EXPECT_FLOAT_EQ(r.roll->GetParam1Grid().At(1, 5), 0.75f);
    EXPECT_FLOAT_EQ(r.roll->GetParam1Grid().At(1, 4), 0.1f);
    EXPECT_FLOAT_EQ(r.roll->GetParam2Grid().At(1, 4), 0.2f);
    // A new note also takes the defaults, so the cell changes from its initial 0.5 to 0.2.
    ASSERT_TRUE(r.roll->AddNote(0, 0));
    EXPECT_FLOAT_EQ(r.roll->GetParam2Grid().At(0, 0), 0.2f);
    EXPECT_FALSE(r.roll->ChangeParam2(0, 8, 0.1f));
}

TEST(PianoRoll, FindNoteStartAndCellsUnderPixels)
{
    SSetup setup;
    setup.mPattern = {"..4.....", "........"};
    Roll r(setup);
    // The note starts at step 2 and covers four steps, so each step from 2 to 5 leads back to 2.
    // Steps outside the grid give -1, just like empty ones.
    for (std::int32_t step : {2, 3, 4, 5})
        EXPECT_EQ(r.roll->FindNoteStart(0, step), 2) << step;
    for (std::int32_t step : {0, 1, 6, 7, 8, -1})
        EXPECT_EQ(r.roll->FindNoteStart(0, step), -1) << step;
    EXPECT_EQ(r.roll->FindNoteStart(1, 3), -1);

    // Cells are 20 px wide and high: 45 / 20 gives step 2 and 25 / 20 gives row 1.
    EXPECT_EQ(r.roll->GetCellAt(45.0f, 25.0f), (PianoRoll::SCell{1, 2}));
    // A default SCell means no cell. Negative and not-a-number positions give it.
    EXPECT_EQ(r.roll->GetCellAt(-1.0f, 5.0f), PianoRoll::SCell());
    EXPECT_EQ(r.roll->GetCellAt(5.0f, std::numeric_limits<float>::quiet_NaN()), PianoRoll::SCell());
    // Huge positions are limited to one past the last row and step, not to the last cell. The
    // result {2, 8} is therefore outside a grid of rows 0 to 1 and steps 0 to 7.
    EXPECT_EQ(r.roll->GetCellAt(1e30f, 1e30f), (PianoRoll::SCell{2, 8}));
    // With no width there are no cells to hit, so even x = 0 yields no cell.
    r.roll->setSize(0, 40);
    EXPECT_EQ(r.roll->GetCellAt(0.0f, 5.0f), PianoRoll::SCell());
}

// Plays one full gesture per case and checks the mode chosen by hovering, the resulting pattern
// and what was written to the table.
TEST(PianoRoll, MouseEditing)
{
    struct SCase
    {
        const char* mWhat;
        std::vector<std::string> mBefore;
        juce::Point<float> mFrom;
        juce::Point<float> mTo;
        juce::ModifierKeys mMods;
        Mode mHoverMode;
        std::vector<std::string> mAfter;
    };
    // The start points select the mode. With 20 px steps, "..3....." spans 40 to 100 px, so 42 and
    // 98 lie on its edges, while 50 or 85 would be inside it and move it. A move to 400 px stops
    // where the note still fits: 8 - 2 = step 6. Dragging the left edge to 150 px stops one step
    // before the fixed end at step 5, leaving "....1...".
    const SCase cases[] = {
        {"left click on an empty cell adds a note", {"........", "........"}, {45, 25}, {45, 25}, kLeft, Mode::None,
         {"........", "..1....."}},
        {"right click on a note's cell removes it", {"..3.....", "........"}, {85, 15}, {85, 15}, kRight, Mode::Move,
         {"........", "........"}},
        {"right drag removes what it crosses", {"1.1.....", "........"}, {10, 15}, {45, 15}, kRight, Mode::Move,
         {"........", "........"}},
        {"move right and down", {"2.......", "........"}, {10, 15}, {50, 35}, kLeft, Mode::Move,
         {"........", "..2....."}},
        {"move below the last row drops into it", {"2.......", "........"}, {10, 15}, {50, 400}, kLeft, Mode::Move,
         {"........", "..2....."}},
        {"move left of the component keeps the preview", {"..2.....", "........"}, {50, 15}, {-30, 15}, kLeft,
         Mode::Move, {"..2.....", "........"}},
        {"move past the right border stops at the border", {"2.......", "........"}, {10, 15}, {400, 15}, kLeft,
         Mode::Move, {"......2.", "........"}},
        {"alt release leaves a copy", {"2.......", "........"}, {10, 15}, {50, 15}, kLeftAlt, Mode::Move,
         {"2.2.....", "........"}},
        {"right edge far past the border", {"......2.", "........"}, {157, 15}, {900, 15}, kLeft, Mode::ResizeEnd,
         {"......2.", "........"}},
        {"right edge to the left keeps one step", {"..3.....", "........"}, {98, 15}, {5, 15}, kLeft,
         Mode::ResizeEnd, {"..1.....", "........"}},
        {"left edge right past the end", {"..3.....", "........"}, {42, 15}, {150, 15}, kLeft, Mode::ResizeStart,
         {"....1...", "........"}},
        {"left edge to the left", {"..3.....", "........"}, {42, 15}, {5, 15}, kLeft, Mode::ResizeStart,
         {"5.......", "........"}},
    };
    for (const SCase& c : cases)
    {
        SSetup setup;
        setup.mPattern = c.mBefore;
        setup.mParams = false; // no parameter band: the note's top moves it too
        Roll r(setup);
        r.Hover(c.mFrom);
        EXPECT_EQ(r.roll->GetEditMode(), c.mHoverMode) << c.mWhat;
        // Drops what was recorded before the gesture, so that the write count below belongs to it
        // alone.
        r.shared.mTable.ClearRecords();
        r.Gesture(c.mFrom, c.mTo, c.mMods);
        EXPECT_EQ(r.Pattern(), c.mAfter) << c.mWhat;
        EXPECT_EQ(r.roll->GetEditMode(), Mode::None) << c.mWhat;
        // Every release writes the grid back, without notification.
        const auto& writes = r.shared.mTable.GetDataWrites();
        // One write for the whole gesture means that pressing and dragging write nothing. Gestures
        // that change nothing write as well. The assertion also has to stop the test here, because
        // writes[0] is read next.
        ASSERT_EQ(writes.size(), 1u) << c.mWhat;
        EXPECT_EQ(writes[0].mBytes, Bytes(Notes(c.mAfter))) << c.mWhat;
        EXPECT_FALSE(writes[0].mNotify) << c.mWhat;
    }
}

// 640 px over 32 steps keeps 20 px per step. The note covers steps 28 and 29, so its right edge is
// at 600 px and 598 grabs it. The pointer then goes to what would be step 250, but only 32 - 28 =
// 4 steps remain in the row.
TEST(PianoRoll, AResizeEndPastTheBorderOfAWideRollStopsAtTheLastStep)
{
    SSetup setup;
    setup.mPattern = {std::string(28, '.') + "2...", std::string(32, '.')};
    setup.mWidth = 640;
    Roll r(setup);
    r.Hover({598, 10});
    ASSERT_EQ(r.roll->GetEditMode(), Mode::ResizeEnd);
    r.Gesture({598, 10}, {5000, 10});
    EXPECT_EQ(r.roll->GetStateGrid().At(0, 28), 4.0f);
}

TEST(PianoRoll, ParameterDragsFollowTheTotalDistance)
{
    SSetup setup;
    setup.mPattern = {"..2.....", "........"};
    setup.mHeight = 400; // rows of 200 px: the top quarter is 50 px
    // The distance counts upwards, hence the subtraction from y below. 100 px change the value by
    // 0.4, from 0.5 to 0.9 or down to 0.1. 150 px would reach 1.1 and are limited to 1. Shift
    // sends the same change to the second parameter.
    for (auto [mods, distance, expected1, expected2] :
         {std::tuple{kLeft, 100.0f, 0.9f, 0.5f}, std::tuple{kLeft, 150.0f, 1.0f, 0.5f},
          std::tuple{kLeft, -100.0f, 0.1f, 0.5f},
          std::tuple{juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier),
                     100.0f, 0.5f, 0.9f}})
    {
        Roll r(setup);
        // The point is in step 2 and within the top 50 px of its row, where a drag edits values
        // instead of moving the note. The modifiers have to be present now, since they choose
        // between the two parameters.
        r.Hover({50, 10}, mods);
        ASSERT_EQ(r.roll->GetEditMode(), mods.isShiftDown() ? Mode::EditParam2 : Mode::EditParam1);
        r.roll->mouseDown(MakeMouseEvent(*r.roll, {50, 10}, mods));
        // Two drag events: the value follows the total distance, not their sum.
        r.roll->mouseDrag(MakeDragEvent(*r.roll, {50, 10}, {50, 10 - distance / 2}, mods));
        // If the events were added up, 50 + 100 px would count as 150 and the first case would end
        // at 1.0 instead of 0.9.
        r.roll->mouseDrag(MakeDragEvent(*r.roll, {50, 10}, {50, 10 - distance}, mods));
        r.roll->mouseUp(MakeDragEvent(*r.roll, {50, 10}, {50, 10 - distance}, mods));
        for (std::int32_t step : {2, 3})
        {
            EXPECT_NEAR(r.roll->GetParam1Grid().At(0, step), expected1, 1e-5f) << distance;
            EXPECT_NEAR(r.roll->GetParam2Grid().At(0, step), expected2, 1e-5f) << distance;
        }
        // Step 4 lies just behind the note and keeps its value, and the notes themselves are not
        // moved by the drag.
        EXPECT_FLOAT_EQ(r.roll->GetParam1Grid().At(0, 4), 0.5f);
        EXPECT_EQ(r.Pattern(), setup.mPattern);
    }
}

TEST(PianoRoll, TrackLengthDragsSnapToTheNearestBoundary)
{
    for (bool polyrhythm : {false, true})
    {
        SSetup setup;
        setup.mTrackLength = setup.mTrackLengthData = true;
        setup.mPolyrhythm = polyrhythm;
        Roll r(setup);
        // The setup only binds the switch; this turns it on.
        if (polyrhythm)
            r.Value(PianoRoll::kSequencerPolyrhythm, 1.0f);
        // The track end of 8 steps lies at the right edge.
        r.Hover({157, 5});
        ASSERT_EQ(r.roll->GetEditMode(), Mode::TrackLength);
        r.Gesture({157, 5}, {60 + 5, 5}); // a quarter step past the boundary of step 3
        // The pointer is in the first row. With polyrhythm only that row's length changes,
        // otherwise all rows share the new one. 65 px / 20 = 3.25 snaps to 3, and below 115 / 20 =
        // 5.75 snaps to 6.
        EXPECT_EQ(r.roll->GetTrackLengths(), (polyrhythm ? std::vector<float>{3, 8} : std::vector<float>{3, 3}));
        r.Hover({60, 5});
        r.Gesture({60, 5}, {100 + 15, 5}); // three quarters past 5: the next boundary
        EXPECT_EQ(r.roll->GetTrackLengths(), (polyrhythm ? std::vector<float>{6, 8} : std::vector<float>{6, 6}));
        EXPECT_EQ(r.Parameter(PianoRoll::kTrackLength).mData,
                  Bytes(polyrhythm ? std::vector<float>{6, 8} : std::vector<float>{6, 6}));
    }
}

// The release writes the whole grid back, so a roll that had not read its pattern during
// construction would overwrite the stored notes with an empty grid plus the new one.
TEST(PianoRoll, APressBeforeTheFirstNotificationKeepsTheLoadedPattern)
{
    SSetup setup;
    setup.mPattern = {"2...3...", "..1....."};
    Roll r(setup);
    EXPECT_EQ(r.Pattern(), setup.mPattern);
    r.Gesture({150, 35}, {150, 35}); // adds a note at (1, 7)
    EXPECT_EQ(r.Parameter(PianoRoll::kSequencerState).mData, Bytes(Notes({"2...3...", "..1....1"})));
    r.shared.mTable.ClearRecords();
    r.roll->ParameterChanged(IdOf(PianoRoll::kSequencerPolyrhythm)); // unbound: nothing
    EXPECT_TRUE(r.shared.mTable.GetDataWrites().empty());
}

TEST(PianoRoll, LoadsAreCheckedAndSanitised)
{
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    SSetup setup;
    setup.mPattern = {"2.......", "........"};
    setup.mTrackLength = setup.mTrackLengthData = true;
    Roll r(setup);
    // Has to exist before the load below, whose complaint it captures.
    ScopedGuiLog log;
    // Fifteen floats make 60 bytes. A block of the wrong size is refused as a whole, so the
    // earlier pattern stays.
    r.Load(PianoRoll::kSequencerState, Bytes(std::vector<float>(15, 1.0f)));
    EXPECT_EQ(r.Pattern(), setup.mPattern);
    EXPECT_TRUE(log.Contains("parameter SequencerState holds 60 bytes instead of 64"));

    r.Load(PianoRoll::kSequencerState,
           Bytes({kNan, 0.5f, -3.0f, kInf, 3e9f, 0.0f, 1.0f, 100.0f, 2.0f, 0, 0, 0, 0, 0, 0, 9.0f}));
    // Non-finite or below one: no note; lengths end with their row.
    const std::vector<float> expected = {0, 0, 0, 0, 4, 0, 1, 1, 2, 0, 0, 0, 0, 0, 0, 1};
    EXPECT_EQ(r.roll->GetStateGrid().mValues, expected);
    r.Load(PianoRoll::kSequencerParam1State, Bytes({kNan, -1.0f, 2.0f, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kInf}));
    // Parameter values are limited to the range 0 to 1, and not-a-number becomes 0.
    EXPECT_EQ(r.roll->GetParam1Grid().At(0, 0), 0.0f);
    EXPECT_EQ(r.roll->GetParam1Grid().At(0, 1), 0.0f);
    EXPECT_EQ(r.roll->GetParam1Grid().At(0, 2), 1.0f);
    EXPECT_EQ(r.roll->GetParam1Grid().At(0, 3), 0.25f);
    // Lengths are limited to 0 up to the step count, so 40 becomes 8 and, below, -2 becomes 0.
    // Not-a-number becomes the full 8 steps. The last load has one float for two rows and is
    // refused, so {8, 0} stays.
    r.Load(PianoRoll::kTrackLength, Bytes({5.0f, 40.0f}));
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{5, 8}));
    r.Load(PianoRoll::kTrackLength, Bytes({kNan, -2.0f}));
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{8, 0}));
    r.Load(PianoRoll::kTrackLength, Bytes({3.0f}));
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{8, 0}));
}

TEST(PianoRoll, SlotsEditTheCurrentCellWithinTheGrid)
{
    SSetup setup;
    setup.mPattern = {"..2.....", "........"};
    setup.mOptions.mEdit = true;
    Roll r(setup);
    auto& slots = *r.roll;
    // No current cell: nothing.
    slots.CallSlot<void(int, float)>("CurrentEditedLengthChanged", 0, 0.5f);
    EXPECT_EQ(r.Pattern(), setup.mPattern);

    // A click without movement selects the cell and leaves the pattern alone. The slots below act
    // on this selection.
    r.Gesture({50, 10}, {50, 10}); // selects the note at (0, 2)
    ASSERT_EQ(r.roll->GetSelectedCell(), (PianoRoll::SCell{0, 2}));
    // The slot takes a fraction of the row: 0.5 x 8 = 4 steps. 1.0 asks for 8, but only 8 - 2 = 6
    // fit after step 2. Zero is raised to one step, so this slot cannot delete the note.
    for (auto [length, expected] : {std::pair{0.5f, 4.0f}, std::pair{1.0f, 6.0f}, std::pair{0.0f, 1.0f},
                                    std::pair{std::numeric_limits<float>::quiet_NaN(), 1.0f}})
    {
        // The integer has no say in which cell is edited: with 7 passed here, it is still the
        // selected cell (0, 2) that changes.
        slots.CallSlot<void(int, float)>("CurrentEditedLengthChanged", 7, length);
        EXPECT_EQ(r.roll->GetStateGrid().At(0, 2), expected) << length;
    }
    EXPECT_EQ(r.Parameter(PianoRoll::kSequencerState).mData, Bytes(Notes({"..1.....", "........"})));
    slots.CallSlot<void(int, float)>("CurrentEditedParam2Changed", 0, 0.75f);
    EXPECT_EQ(r.roll->GetParam2Grid().At(0, 2), 0.75f);
    // Sets a whole row at once, with the row as the second argument. Rows 2 and -1 do not exist
    // and must be ignored, which the untouched 0.5 in row 0 confirms.
    slots.CallSlot<void(double, int)>("Param1TrackChanged", 0.125, 1);
    slots.CallSlot<void(double, int)>("Param1TrackChanged", 0.9, 2);
    slots.CallSlot<void(double, int)>("Param1TrackChanged", 0.9, -1);
    for (std::int32_t step = 0; step < 8; ++step)
    {
        EXPECT_EQ(r.roll->GetParam1Grid().At(1, step), 0.125f);
        EXPECT_EQ(r.roll->GetParam1Grid().At(0, step), 0.5f);
    }
    for (const auto& write : r.shared.mTable.GetDataWrites())
        EXPECT_FALSE(write.mNotify);
}

// The 330 px over 33 steps make steps of 10 px. The only note sits in the last step of the second
// row.
TEST(PianoRoll, SignalsAndSameValueNoSignal)
{
    SSetup setup;
    setup.mPattern = {std::string(33, '.'), std::string(32, '.') + "1"};
    setup.mWidth = 330;
    Roll r(setup);
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*r.roll, "CurrentStepChanged"));
    ASSERT_TRUE(recorder.Listen<void(int)>(*r.roll, "CurrentEditedNoteOn"));
    ASSERT_TRUE(recorder.Listen<void(double)>(*r.roll, "CurrentEditedLength"));
    ASSERT_TRUE(recorder.Listen<void(double)>(*r.roll, "CurrentEditedParam1"));
    ASSERT_TRUE(recorder.Listen<void(const std::string&)>(*r.roll, "CurrentEditedStepInfo"));
    // With 33 steps, 0.5 stands for step 16, the middle one. Repeating the value must not raise
    // the signal again, and the position within the step raises none of the signals listened to,
    // so a single event remains.
    r.Value(PianoRoll::kPositionPointerCurrentStep, 0.5f);
    r.Value(PianoRoll::kPositionPointerCurrentStep, 0.5f);
    r.Value(PianoRoll::kPositionPointerInStep, 0.25f);
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"CurrentStepChanged(16)"}));
    // Without polyrhythm there is one play position, and it is reported for both rows.
    EXPECT_EQ(r.roll->GetPlayPositions(), (std::vector<float>{16, 16}));
    EXPECT_EQ(r.roll->GetPlayPositionsInStep(), (std::vector<float>{0.25f, 0.25f}));

    recorder.Clear();
    // 325 px / 10 gives step 32 and 35 px / 20 gives row 1, the cell shown as [1,32] below.
    r.Gesture({325, 35}, {325, 35});
    // Hovering a note before any press describes no cell; the release describes the pressed one.
    ASSERT_EQ(recorder.Events().size(), 5u);
    EXPECT_EQ(recorder.Events()[0], "CurrentEditedNoteOn(0)");
    EXPECT_EQ(recorder.Events()[1], "CurrentEditedStepInfo([1,32])");
    EXPECT_EQ(recorder.Events()[2], "CurrentEditedNoteOn(1)");
    // One step of 33 is 1 / 33 = 0.0303 of the row. Only the beginning is compared, so the number
    // of printed digits does not matter.
    EXPECT_EQ(recorder.Events()[3].rfind("CurrentEditedLength(0.0303", 0), 0u) << recorder.Events()[3];
    EXPECT_EQ(recorder.Events()[4], "CurrentEditedParam1(0.5)");

    recorder.Clear();
    r.Gesture({5, 5}, {5, 5}, kRight); // a right click on an empty cell: nothing pressed afterwards
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"CurrentEditedNoteOn(0)"}));
}

TEST(PianoRoll, PolyrhythmOffGivesEveryRowTheLongestTrack)
{
    SSetup setup;
    setup.mPattern = {std::string(12, '.'), std::string(12, '.'), std::string(12, '.')};
    setup.mTrackLength = setup.mTrackLengthData = setup.mPolyrhythm = true;
    Roll r(setup);
    // Must come before the load, because per-row lengths are kept apart only while polyrhythm is
    // on.
    r.Value(PianoRoll::kSequencerPolyrhythm, 1.0f);
    r.Load(PianoRoll::kTrackLength, Bytes({7, 12, 9}));
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{7, 12, 9}));
    r.shared.mTable.ClearRecords();
    // Switching off replaces 7, 12 and 9 by the longest, 12, and also stores it in the table, so
    // the separate lengths are gone there too.
    r.Value(PianoRoll::kSequencerPolyrhythm, 0.0f);
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{12, 12, 12}));
    EXPECT_EQ(r.Parameter(PianoRoll::kTrackLength).mData, Bytes({12, 12, 12}));

    // A discrete track length: index + 1, written back as (length - 1) / (steps - 1).
    SSetup discrete;
    discrete.mTrackLength = true;
    Roll d(discrete);
    // The value picks one of 8 items: 0.5 x 8 = 4 is index 4, a length of 5. Writing back gives 4
    // / 7, not the 0.5 that came in, and 4 / 7 x 8 = 4.57 leads to index 4 again.
    d.Value(PianoRoll::kTrackLength, 0.5f);
    EXPECT_EQ(d.roll->GetTrackLengths(), (std::vector<float>{5, 5}));
    d.shared.mTable.ClearRecords();
    d.roll->SendGridToDataParam();
    ASSERT_EQ(d.shared.mTable.GetWritesOf(IdOf(PianoRoll::kTrackLength)).size(), 1u);
    EXPECT_FLOAT_EQ(d.shared.mTable.GetWritesOf(IdOf(PianoRoll::kTrackLength))[0].mValue, 4.0f / 7.0f);
}

TEST(PianoRoll, InitAfterBuildShowsTheSavedStateAndReplacedParametersKeepTheirRole)
{
    SSetup setup;
    setup.mTrackLength = true;
    setup.mOnOff = true;
    Roll r(setup);
    // These values are set directly in the table without telling the roll, so it learns of them
    // only when InitAfterBuild reads them.
    r.Parameter(PianoRoll::kIsRunning).mValue = 1.0f;
    r.Parameter(PianoRoll::kOnOff).mValue = 0.0f;
    r.Parameter(PianoRoll::kTrackLength).mValue = 0.3f; // index 2
    r.roll->InitAfterBuild();
    EXPECT_TRUE(r.roll->IsRunning());
    EXPECT_FALSE(r.roll->IsOn());
    EXPECT_EQ(r.roll->GetTrackLengths(), (std::vector<float>{3, 3}));

    // The state's record (position 3) now follows parameter 70.
    auto& other = r.shared.AddParameter(70, "Other state");
    other.mIsData = true;
    other.mData = Bytes(Notes({"...1....", "........"}));
    // The replacement is read at once, without waiting for a change notification.
    r.roll->ReplaceParamId(3, 70);
    EXPECT_EQ(r.Pattern(), (std::vector<std::string>{"...1....", "........"}));
    // The old parameter still holds the empty pattern. If its notification were still followed,
    // the note at step 3 would vanish.
    r.roll->ParameterChanged(IdOf(PianoRoll::kSequencerState));
    EXPECT_EQ(r.Pattern(), (std::vector<std::string>{"...1....", "........"}));
}

TEST(PianoRoll, DrawsBlocksCoversAndNotes)
{
    SSetup setup;
    setup.mPattern = {"..2.....", "........"};
    setup.mTrackLength = true;
    setup.mOnOff = true;
    Roll r(setup);
    r.Value(PianoRoll::kTrackLength, 0.75f); // 7 steps
    // The roll never received a display of its own, so a default one holds the colours it paints
    // with.
    const PianoRoll::SDisplay display;
    juce::Image image = RenderComponent(*r.roll);
    // The second row has no notes, so its background is visible. It alternates in blocks of four
    // steps: 10 px is in step 0, a dark block, and 90 px in step 4, a light one. With a length of
    // 7 steps, 150 px lies behind the track end, whose line is at 7 x 20 = 140 px.
    EXPECT_EQ(PixelAt(image, 10, 30), display.mBgDark);
    EXPECT_EQ(PixelAt(image, 90, 30), display.mBgLight);
    EXPECT_EQ(PixelAt(image, 50, 10), display.mSteps);
    EXPECT_EQ(PixelAt(image, 150, 30), display.mInactive);
    EXPECT_EQ(PixelAt(image, 140, 5), display.mTrackLength);

    // The pressed note is outlined; off covers everything.
    const juce::Colour edge = PixelAt(image, 40, 10);
    r.Gesture({50, 10}, {50, 10});
    image = RenderComponent(*r.roll);
    EXPECT_GT(PixelAt(image, 40, 10).getBrightness(), edge.getBrightness() + 0.2f);
    EXPECT_EQ(PixelAt(image, 50, 10), display.mSteps);
    r.Value(PianoRoll::kOnOff, 0.0f);
    image = RenderComponent(*r.roll);
    EXPECT_EQ(PixelAt(image, 50, 10), display.mInactive);

    // Fewer than four steps: no blocks.
    SSetup small;
    small.mPattern = {"...", "..."};
    small.mParams = false;
    Roll s(small);
    // The roll paints nothing at this place, so the pixel stays fully transparent.
    EXPECT_EQ(PixelAt(RenderComponent(*s.roll), 70, 30).getAlpha(), 0);
}

TEST(PianoRoll, ShowsParameterOneAsANoteName)
{
    SSetup setup;
    setup.mPattern = {"2.......", "........"};
    Roll r(setup);
    PianoRoll::SDisplay display;
    display.mShowParamInStep = display.mShowParam1AsNote = true;
    r.roll->SetDisplay(display);
    // The value is a fraction of 127, so 60 / 127 stands for MIDI note 60, named C3 here. All
    // cells get it, but the name is drawn just once, for the only note.
    r.Load(PianoRoll::kSequencerParam1State, Bytes(std::vector<float>(16, 60.0f / 127.0f)));
    EXPECT_EQ(testsupport::gui::RenderedText(*r.roll), "C3");
}

// Random bytes and sizes into the parameters, then random mouse sequences: nothing may leave
// the grid (the sanitisers' guarantees) and no wrong-sized load may replace a pattern.
TEST(PianoRoll, FuzzedDataAndMouse)
{
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937 random(6301);
    const float specials[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), 3e9f, -5.0f, 1e-30f, 7.5f};
    const auto randomFloats = [&](std::size_t inCount) {
        std::vector<float> values(inCount);
        // About a third of the values come from the special list; the others are whole numbers
        // from -1 to 10, which exceed every row length used here as well as the 0 to 1 range of
        // the parameters.
        for (float& value : values)
            value = random() % 3 == 0 ? specials[random() % std::size(specials)]
                                      : static_cast<float>(random() % 12) - 1.0f;
        return values;
    };
    for (int round = 0; round < 40; ++round)
    {
        SSetup setup;
        const std::size_t rows = 1 + random() % 4;
        const std::size_t steps = 1 + random() % 9;
        setup.mPattern.assign(rows, std::string(steps, '.'));
        setup.mTrackLength = setup.mTrackLengthData = setup.mPolyrhythm = round % 2 == 0;
        setup.mOptions.mEdit = round % 3 == 0;
        Roll r(setup);
        for (int event = 0; event < 60; ++event)
        {
            const auto role = static_cast<PianoRoll::Role>(random() % PianoRoll::kRoleCount);
            // Not every role is bound in every round, so the lookup has to come first: Parameter
            // would dereference a null pointer otherwise.
            if (r.shared.mTable.FindParameter(IdOf(role)) && r.Parameter(role).mIsData)
            {
                // Must be a copy, since the load below may change the grid it is compared with.
                const std::vector<float> before = r.roll->GetStateGrid().mValues;
                const bool rightSize = random() % 2 == 0;
                // The state and both parameter grids need one float per cell, the other data roles
                // one per row. The range test relies on these three roles being neighbours in the
                // enumeration.
                const std::size_t count = role >= PianoRoll::kSequencerState && role <= PianoRoll::kSequencerParam2State
                                              ? rows * steps
                                              : rows;
                std::vector<std::uint8_t> bytes = Bytes(randomFloats(rightSize ? count : random() % (count + 3)));
                // A random count may hit the right size by chance. One extra byte then makes the
                // block wrong again, so that it has to be refused.
                if (!rightSize && bytes.size() == count * sizeof(float))
                    bytes.push_back(1);
                r.Load(role, bytes);
                if (role == PianoRoll::kSequencerState && !rightSize)
                {
                    EXPECT_EQ(r.roll->GetStateGrid().mValues, before);
                }
            }
            else if (random() % 4 == 0)
                r.Value(role, static_cast<float>(random() % 5) / 4.0f);
            // Start and end points reach beyond all four sides of the 160 x 40 component, so
            // presses, drags and releases outside the grid occur too.
            const juce::Point<float> from(static_cast<float>(random() % 200) - 20.0f,
                                          static_cast<float>(random() % 60) - 10.0f);
            const juce::Point<float> to(static_cast<float>(random() % 400) - 100.0f,
                                        static_cast<float>(random() % 100) - 30.0f);
            const juce::ModifierKeys mods[] = {kLeft, kRight, kLeftAlt,
                                               juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier |
                                                                  juce::ModifierKeys::shiftModifier)};
            r.Gesture(from, to, mods[random() % 4]);
            if (random() % 5 == 0)
                r.roll->CallSlot<void(int, float)>("CurrentEditedLengthChanged", 0,
                                                   randomFloats(1)[0] / static_cast<float>(steps));
            // Rows run from -1 to 4 while the grid has 1 to 4 rows, so some calls name a row that
            // does not exist.
            if (random() % 5 == 0)
                r.roll->CallSlot<void(double, int)>("Param1TrackChanged", static_cast<double>(randomFloats(1)[0]),
                                                    static_cast<int>(random() % 6) - 1);
            // The image is not looked at; drawing just has to cope with whatever state the events
            // produced.
            RenderComponent(*r.roll);
        }
        const PianoRoll::Grid& grid = r.roll->GetStateGrid();
        ASSERT_EQ(grid.mValues.size(), rows * steps);
        for (std::size_t i = 0; i < grid.mValues.size(); ++i)
        {
            const float value = grid.mValues[i];
            ASSERT_TRUE(std::isfinite(value));
            // i % steps is the step of the cell, so a note may be at most as long as the rest of
            // its row. With 8 steps, cell 10 is step 2 of the second row and may hold up to 6.
            ASSERT_TRUE(value == 0.0f || (value >= 1.0f && value <= static_cast<float>(steps - i % steps)))
                << value << " at " << i;
        }
        for (const PianoRoll::Grid* values : {&r.roll->GetParam1Grid(), &r.roll->GetParam2Grid()})
            for (float value : values->mValues)
                ASSERT_TRUE(value >= 0.0f && value <= 1.0f) << value;
        for (float length : r.roll->GetTrackLengths())
            ASSERT_TRUE(length >= 0.0f && length <= static_cast<float>(steps)) << length;
    }
}

// The four mandatory parameters, the state a 3 x 8 grid with one note.
void AddRollParameters(DUI::InMemoryParameterTable& ioTable)
{
    // The names "p1" to "p4" carry no meaning for the roll; the titles in the markup assign the
    // roles. Only parameter 4 is data, with 3 x 8 floats to match the row and step counts given
    // there.
    for (std::uint32_t id = 1; id <= 4; ++id)
    {
        DUI::InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        parameter.mName = "p" + std::to_string(id);
        parameter.mIsData = id == 4;
        if (id == 4)
            parameter.mData = Bytes(Notes({"1.......", "........", "........"}));
        ioTable.AddParameter(parameter);
    }
}

TEST(PianoRoll, BuildsThroughTheBuilder)
{
    RegisterControlsAndCables();
    BuiltView view;
    // The parameters must be in the table before Build, because the roll checks them when it is
    // constructed.
    AddRollParameters(view.Builder().GetParameterTable());
    // Parameter 4 is listed first on purpose of the binding rule: the title decides the role, not
    // the order of the elements.
    const std::string params = "<multiple_params param='4' title='SequencerState'/>"
                               "<multiple_params param='1' title='IsRunning'/>"
                               "<multiple_params param='2' title='PositionPointerCurrentStep'/>"
                               "<multiple_params param='3' title='PositionPointerInStep'/>";
    ASSERT_TRUE(view.Build("<pianoroll title='R' x='0' y='0' w='80' h='30' rows-count='3' steps-count='8' "
                           "steps-color='FF00FF00' enable-step-edit='0' param1-sensitivity='0.01'>" +
                           params + "</pianoroll>"))
        << view.Error();
    auto* roll = view.Get<PianoRoll>("R");
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(Rows(roll->GetStateGrid()), (std::vector<std::string>{"1.......", "........", "........"}));
    // The attribute is read as alpha, red, green and blue, so this is opaque green.
    EXPECT_EQ(roll->GetDisplay().mSteps, juce::Colour(0xFF00FF00));
    EXPECT_FALSE(roll->GetDisplay().mEnableStepEdit);
    EXPECT_FLOAT_EQ(roll->GetDisplay().mParam1Sensitivity, 0.01f);

    struct SCase
    {
        std::string mAttributes;
        std::string mError;
    };
    const SCase errors[] = {
        {"rows-count='0'", "Element pianoroll, attribute rows-count: at least 1 expected instead of 0"},
        {"steps-count='many'", "Element pianoroll, attribute steps-count"},
        {"rows-count='3' steps-count='8' edit='yes'", "Invalid argument for attribute edit"},
        {"rows-count='3' steps-count='8' lines-color='nope'", "Attribute color malformed"},
        {"rows-count='3' steps-count='8' param2-default-val='x'", "Element pianoroll, attribute param2-default-val"},
    };
    // Each case gets its own view and table, so one failed build cannot influence the next. The
    // error only has to contain the expected text.
    for (const SCase& c : errors)
    {
        BuiltView failing;
        AddRollParameters(failing.Builder().GetParameterTable());
        EXPECT_FALSE(failing.Build("<pianoroll title='R' x='0' y='0' w='80' h='30' " + c.mAttributes + ">" + params +
                                   "</pianoroll>"))
            << c.mAttributes;
        EXPECT_NE(failing.Error().find(c.mError), std::string::npos) << failing.Error();
    }
}

} // namespace

} // namespace PianoRoll_test
} // namespace
