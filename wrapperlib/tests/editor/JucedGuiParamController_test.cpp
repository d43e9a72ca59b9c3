// The edit controller's GUI parameter controllers and its UI builder's parameter hooks, over a
// stand-in controller with real parameter objects; headless.
#include "wrapperlib/src/GUI/JucedGuiParamController.h"
#include "wrapperlib/src/GUI/JucedUIBuilder.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/Midi/MidiAssignmentChangedInfo.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "basictools/tests/TestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"
#include "wrapperlib/tests/LogCapture.h"
#include "wrapperlib/tests/TestParamController.h"
#include "wrapperlib/tests/editor/TestMidiAssignmentManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace JucedGuiParamController_test {

namespace {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::Testing::DataDescriptor;
using Corvane::WrapperLib::Testing::DiscreteDescriptor;
using Corvane::WrapperLib::Testing::FloatDescriptor;
using Corvane::WrapperLib::Testing::TestMidiAssignmentManager;
using Corvane::WrapperLib::Testing::TestParamController;
using Corvane::WrapperLib::test::LogCapture;

// Adds the GUI hooks to the parameter controller. They log into the same mCalls as the edits, so a
// test can check the order between an edit and the notice to the view.
class Controller : public TestParamController
{
public:
    // The same object is given to the builder and the elements in the fixture, so setting its mode
    // in a test reaches all of them.
    Corvane::JuceCorvaneLib::IMidiAssignmentManager* GetMidiAssignmentManager() override { return &mMidi; }
    void SetLastSelectedParameterId(std::uint32_t inParamId, bool inUnassign, juce::Component*) override
    {
        // Logged by number, unlike the view notices, which use the name: for id 4 it reads "select
        // 4 unassign".
        mCalls.push_back("select " + std::to_string(inParamId) + (inUnassign ? " unassign" : ""));
    }
    void NotifyViewBeginEdit(std::uint32_t inParamId, juce::Component*) override
    {
        mCalls.push_back("view-begin " + NameOf(inParamId));
    }
    void NotifyViewEndEdit(std::uint32_t inParamId, juce::Component*) override
    {
        mCalls.push_back("view-end " + NameOf(inParamId));
    }
    void NotifyViewParamChanged(std::uint32_t inParamId, juce::Component*) override
    {
        mCalls.push_back("view-changed " + NameOf(inParamId));
    }
    TestMidiAssignmentManager mMidi;
};

// An element bound to one parameter that records what its controller tells it.
class RecordingElement : public DUI::IViewControlled
{
public:
    RecordingElement(DUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId, DUI::SmartComponent* inOwner)
        : IViewControlled(inGenerator, inParamId, inOwner)
    {
    }
    void ParameterChanged(std::uint32_t inParamId) override
    {
        // Recorded before the throw, so a failing element still shows that it was told.
        mChanges.push_back(inParamId);
        if (mThrow)
            throw std::runtime_error("element failed");
    }
    // Kept apart from mChanges so that a test can tell feedback from a real change.
    void OnFeedbackValue(std::uint32_t inParamId, float inValue) override { mFeedback.push_back({inParamId, inValue}); }
    // Answers with the text a test has set, whatever the parameter's value is. Expected value
    // texts therefore follow mText and not the number last written.
    std::string GetParamValueAsString(std::uint32_t) override { return mText; }

    std::vector<std::uint32_t> mChanges;
    std::vector<std::pair<std::uint32_t, float>> mFeedback;
    std::string mText = "0.5";
    bool mThrow = false;
};

ParamDescriptor WithUnit(ParamDescriptor inDescriptor, std::uint32_t inUnit)
{
    // Works on its own copy. The number and the unit's name are set together so that they cannot
    // disagree.
    inDescriptor.mUnit = inUnit;
    inDescriptor.mUnitName = GetUnitName(inUnit);
    return inDescriptor;
}

// Slot 0: host-visible parameters, then the controller's mandatory internals at their fixed
// positions and the mapping assignment parameters, in fresh tables.
void BuildTables()
{
    // A table left by another suite would shift the positions, and with them the ids, so the
    // singleton is made anew.
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(1);
    InstrumentParamDesc& main = array->GetInstrumentDesc(0);
    // The order fixes the ids: Gain is 0, Mode 1, Time 2, Plain 3, Source 4, the two helpers 5 and
    // 6, Level 7 and Band 8. The dump test spells some of them out, so new parameters belong at
    // the end.
    main.AddVstParam(WithUnit(FloatDescriptor("Gain", 0.5f), kUnitDb));
    main.AddVstParam(DiscreteDescriptor("Mode", {"A", "B", "C", "D"}));
    main.AddVstParam(WithUnit(FloatDescriptor("Time", 0.0f), kUnitSMs));
    // Takes no part in MIDI assignment and has no host flags, which makes it the counterpart to
    // Source in the selection test.
    ParamDescriptor plain = FloatDescriptor("Plain", 0.0f);
    plain.mMidiAssignable = false;
    plain.mVstFlags = ParamVstFlags::kNoFlags;
    main.AddVstParam(plain);
    ParamDescriptor source = FloatDescriptor("Source", 0.0f);
    source.mMappable = true;
    main.AddVstParam(source);
    // The two names differ by the number at the end. The dump leaves out the first as a helper and
    // lists the second.
    main.AddVstParam(FloatDescriptor("MIDI CC helper 1", 0.25f)); // a helper by its name
    main.AddVstParam(FloatDescriptor("MIDI CC helper", 0.75f));
    main.AddVstParam(WithUnit(FloatDescriptor("Level", 0.5f), kUnitNoUnit));
    // Five items lie 0.25 apart, and they mix bare numbers, a number with its own unit and words.
    main.AddVstParam(WithUnit(DiscreteDescriptor("Band", {"1600", "3 dB", "1st", "Off", "-2.5"}), kUnitHz));
    // Internal ids count from 0 with the top bit set, so this one is 0x80000000. The controller
    // also addresses internals by fixed id, as with kSelectedForMidiCCId, so inserting a line here
    // would make such a constant point at a different parameter.
    main.AddInternalParam(FloatDescriptor("PluginEnabled", 1.0f));
    main.AddInternalParam(FloatDescriptor("MIDI Assign", 0.0f));
    main.AddInternalParam(FloatDescriptor("CurrentParamIdSelectedForMidiCCAssignment", -1.0f));
    main.AddInternalParam(FloatDescriptor("MIDI Channel", 0.0f));
    main.AddInternalParam(DataDescriptor("ParamIdMidiAssignmentChanged", 24));
    main.AddInternalParam(FloatDescriptor("CPU", 0.0f));
    main.AddInternalParam(DataDescriptor("Patch Name", 16));
    main.AddInternalParam(FloatDescriptor("MapAssignModeOn", 0.0f));
    main.AddInternalParam(FloatDescriptor("MacroAssignIndex", 0.0f));
    main.AddInternalParam(FloatDescriptor("CurrentMapAssignTargetParamId", -1.0f));
}

class JucedEditorTest : public ::testing::Test
{
protected:
    // The tables are built once and shared by the suite, while parameters, mapping and builder are
    // new for each test. A test may remove a parameter object but must leave the tables alone.
    static void SetUpTestSuite() { BuildTables(); }
    static void TearDownTestSuite() { InstrumentParamDescArray::deleteInstance(); }

    void SetUp() override
    {
        // The slot is bound first, since name lookup and CreateParameters both go through its
        // table. The mapping manager and the builder follow once the parameters exist.
        mController.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mController.ResolveParamIds(0);
        mController.CreateParameters(0);
        mMapping = std::make_unique<ParamMappingMgr>(mController, *InstrumentParamDescArray::getInstance());
        mBuilder = std::make_unique<JucedUIBuilder>(mController, mPresetManager, mController.mMidi, *mMapping,
                                                    &mView, mController.GetParamDescProxy(), 0);
    }

    void TearDown() override
    {
        // Elements go first: their controllers unregister from the parameters and were made
        // through the builder. The builder goes next because it was given the mapping manager by
        // reference.
        mElements.clear();
        mBuilder.reset();
        mMapping.reset();
    }

    std::uint32_t Id(const std::string& inName) { return mController.IdOf(inName); }

    RecordingElement& Bind(const std::string& inName)
    {
        // The element lives on the heap, so the returned reference stays good while the vector
        // grows. Binding the same name twice gives two elements on one parameter, as with two
        // knobs for it.
        mElements.push_back(std::make_unique<RecordingElement>(mBuilder.get(), Id(inName), &mOwner));
        mElements.back()->SetMidiLearnCallbacks(&mController.mMidi, &mOwner);
        return *mElements.back();
    }

    static JucedGuiParamController& ControllerOf(RecordingElement& inElement)
    {
        // Casting to a reference throws std::bad_cast if the controller is of another type, so a
        // test cannot go on with a null pointer.
        return dynamic_cast<JucedGuiParamController&>(*inElement.GetParameterController(DUI::IViewControlled::kNoParamId));
    }

    void Write(const std::string& inName, float inValue, std::uint32_t inReason)
    {
        // The result is dropped: a misspelled name writes nothing and raises no error here, and
        // shows just as a missing change in the test.
        mController.SetParamFromX(inReason, Id(inName), ParamValue(inValue));
    }

    void WriteBytes(const std::string& inName, const void* inBytes, std::uint64_t inSize)
    {
        ParamValue value;
        // The size is passed separately, so a test can send blocks that do not match the
        // descriptor's size, down to none at all.
        value.SetData(inBytes, inSize);
        mController.SetParamFromX(ChangeReason::kController, Id(inName), value);
    }

    // Declared first and so destroyed last, after the mapping, the builder and the elements that
    // refer to it.
    Controller mController;
    Corvane::JuceCorvaneLib::IPresetManager mPresetManager;
    DUI::SmartComponent mView{"View"};
    DUI::SmartComponent mOwner{"Owner"};
    std::unique_ptr<ParamMappingMgr> mMapping;
    std::unique_ptr<JucedUIBuilder> mBuilder;
    std::vector<std::unique_ptr<RecordingElement>> mElements;
};

TEST_F(JucedEditorTest, DiscreteIndexAndValueText)
{
    RecordingElement& mode = Bind("Mode");
    JucedGuiParamController& controller = ControllerOf(mode);
    struct SCase
    {
        float mValue;
        int mIndex;
        const char* mText;
    };
    // With four items, 0.5 gives index 2 and 0.74 still gives 2, while 1.0 has to stay on the last
    // index, 3, and not run past the list.
    for (const SCase& c : {SCase{1.0f, 3, "D"}, SCase{0.0f, 0, "A"}, SCase{0.5f, 2, "C"}, SCase{0.74f, 2, "C"}})
    {
        Write("Mode", c.mValue, ChangeReason::kController);
        EXPECT_EQ(controller.GetDiscreteIndex(), c.mIndex) << c.mValue;
        EXPECT_EQ(controller.GetValueText(), c.mText) << c.mValue;
    }
    EXPECT_EQ(controller.GetNbDiscreteValues(), 4);

    JucedGuiParamController& gain = ControllerOf(Bind("Gain"));
    // A continuous parameter reports index 0 and no discrete values even at its maximum.
    Write("Gain", 1.0f, ChangeReason::kController);
    EXPECT_EQ(gain.GetDiscreteIndex(), 0);
    EXPECT_EQ(gain.GetNbDiscreteValues(), 0);
    // The number comes from mText, so it stays "0.5" although 1.0 was just written.
    EXPECT_EQ(gain.GetValueText(), "0.5 dB"); // the element's text and the unit
    EXPECT_EQ(ControllerOf(Bind("Level")).GetValueText(), "0.5 "); // no unit: the space stays
}

// An item that is a number alone reads with the parameter's unit; one that names its own ("3 dB")
// or is a word that begins with a digit ("1st") is shown as it stands.
TEST_F(JucedEditorTest, OnlyItemsThatAreBareNumbersTakeTheUnit)
{
    JucedGuiParamController& band = ControllerOf(Bind("Band"));
    struct SCase
    {
        float mValue;
        const char* mText;
    };
    // A sign and a decimal point still make a bare number, so "-2.5" gets the unit.
    for (const SCase& c : {SCase{0.0f, "1600 Hz"}, SCase{0.25f, "3 dB"}, SCase{0.5f, "1st"}, SCase{0.75f, "Off"},
                           SCase{1.0f, "-2.5 Hz"}})
    {
        Write("Band", c.mValue, ChangeReason::kController);
        EXPECT_EQ(band.GetValueText(), c.mText) << c.mValue;
    }
}

TEST_F(JucedEditorTest, SecondsAndMillisecondsText)
{
    RecordingElement& time = Bind("Time");
    LogCapture log("gui debug\n");
    struct SCase
    {
        const char* mWidgetText;
        const char* mExpected;
    };
    // The unit is chosen before rounding: 0.9996 is below one second, so it is shown in
    // milliseconds, and 999.6 rounds to "1000 ms". From 1 on the text has seconds with three
    // decimals.
    for (const SCase& c : {SCase{"0", "0 ms"}, SCase{"0.9996", "1000 ms"}, SCase{"1", "1.000 s"},
                           SCase{"0.25", "250 ms"}, SCase{"1.5", "1.500 s"},
                           // not a number: shown as it stands, logged, nothing thrown
                           SCase{"fast", "fast"}, SCase{"", ""}, SCase{"1.5x", "1.5x"}})
    {
        // Set on the element directly, since the text to be converted comes from the widget and no
        // parameter write is needed.
        time.mText = c.mWidgetText;
        EXPECT_EQ(ControllerOf(time).GetValueText(), c.mExpected) << c.mWidgetText;
    }
    EXPECT_TRUE(log.Contains("is no time in seconds"));
}

TEST_F(JucedEditorTest, DataTextEndsAtTheFirstZeroByte)
{
    JucedGuiParamController& name = ControllerOf(Bind("Patch Name"));
    EXPECT_TRUE(name.IsData());
    // Five bytes with a zero in the middle: the text must end at "ab" although the value goes on.
    const char bytes[] = {'a', 'b', '\0', 'c', 'd'};
    WriteBytes("Patch Name", bytes, sizeof(bytes));
    EXPECT_EQ(name.GetDataAsString(), "ab");
    // The size of 4 leaves out the literal's own zero, so the reader has to stop at the value's
    // size instead of searching on for a terminator.
    WriteBytes("Patch Name", "full", 4); // no terminating zero in the value
    EXPECT_EQ(name.GetDataAsString(), "full");
    WriteBytes("Patch Name", nullptr, 0);
    EXPECT_EQ(name.GetDataAsString(), "");
}

TEST_F(JucedEditorTest, OwnEditsDoNotComeBackOthersDo)
{
    RecordingElement& first = Bind("Gain");
    RecordingElement& second = Bind("Gain");
    // The first argument turns notification of the own element off: the sender hears nothing,
    // while the second element on the same parameter is told.
    ControllerOf(first).SetValue(false, 0.3f);
    EXPECT_TRUE(first.mChanges.empty());
    EXPECT_EQ(second.mChanges, std::vector<std::uint32_t>{Id("Gain")});
    EXPECT_FLOAT_EQ(ControllerOf(second).GetValue(), 0.3f);

    // Reason 100 is not the first controller's own, so the change is delivered, even though the
    // value is already 0.3.
    Write("Gain", 0.3f, 100); // the host, same value
    EXPECT_EQ(first.mChanges.size(), 1u);

    // A notified write tells the view and its own element.
    mController.TakeCalls();
    ControllerOf(first).SetValue(true, 0.4f);
    // One call came from the host's write and one from this notified write.
    EXPECT_EQ(first.mChanges.size(), 2u);
    const auto calls = mController.TakeCalls();
    EXPECT_EQ(calls.back(), "view-changed Gain");
}

TEST_F(JucedEditorTest, FeedbackReachesOnlyTheFeedbackHook)
{
    RecordingElement& gain = Bind("Gain");
    Write("Gain", 0.8f, ChangeReason::kNotifyOnly);
    // A notify-only write passes through the listeners but must not look like a change to the
    // element.
    EXPECT_TRUE(gain.mChanges.empty());
    ASSERT_EQ(gain.mFeedback.size(), 1u);
    EXPECT_FLOAT_EQ(gain.mFeedback[0].second, 0.8f);
    // A feedback change of the selection leaves the marks alone.
    Write("CurrentParamIdSelectedForMidiCCAssignment", static_cast<float>(Id("Gain")), ChangeReason::kController);
    // The selection parameter carries the plain id as a float, not a normalised value. This line
    // makes sure the mark is set before the feedback write of -1 tries to clear it.
    ASSERT_TRUE(gain.GetMidiAssignable(Id("Gain"))->IsSelected());
    Write("CurrentParamIdSelectedForMidiCCAssignment", -1.0f, ChangeReason::kNotifyOnly);
    EXPECT_TRUE(gain.GetMidiAssignable(Id("Gain"))->IsSelected());
}

TEST_F(JucedEditorTest, MarksFollowTheAssignParameters)
{
    RecordingElement& gain = Bind("Gain");
    RecordingElement& source = Bind("Source");
    Corvane::JuceCorvaneLib::MidiAssignable& gainMarks = *gain.GetMidiAssignable(Id("Gain"));
    // Both directions are tried, so a mark that is set but not taken back would show.
    Write("MIDI Assign", 1.0f, ChangeReason::kController);
    EXPECT_TRUE(gainMarks.IsInAssignMode());
    Write("MIDI Assign", 0.0f, ChangeReason::kController);
    EXPECT_FALSE(gainMarks.IsInAssignMode());
    // Outside the mapping modes the selection marks the selected parameter only.
    Write("CurrentParamIdSelectedForMidiCCAssignment", static_cast<float>(Id("Source")), ChangeReason::kController);
    // Both elements hear the same selection change, and each has to compare the id with its own.
    EXPECT_FALSE(gainMarks.IsSelected());
    EXPECT_TRUE(source.GetMidiAssignable(Id("Source"))->IsSelected());
    Write("MapAssignModeOn", 1.0f, ChangeReason::kController);
    // Source is the parameter the table declares mappable, so mapping mode puts it in assign mode
    // as MIDI learn would.
    EXPECT_TRUE(source.GetMidiAssignable(Id("Source"))->IsInAssignMode());
    // In a mapping mode a source without a target is never the selected one.
    Write("CurrentParamIdSelectedForMidiCCAssignment", static_cast<float>(Id("Source")), ChangeReason::kController);
    // The same id was selected a few lines above and marked; with the mapping mode on, writing it
    // again has to take the mark away.
    EXPECT_FALSE(source.GetMidiAssignable(Id("Source"))->IsSelected());
}

TEST_F(JucedEditorTest, RebindingMovesTheRegistrationOnlyForAnotherId)
{
    RecordingElement& element = Bind("Gain");
    // Throws away what binding logged, so the next checks see the calls of rebinding alone.
    mController.TakeCalls();
    mBuilder->RebindParameterController(element.GetParameterController(Id("Gain")), Id("Gain"));
    // For the same id the listener stays where it is, without a remove and add in between.
    EXPECT_TRUE(mController.TakeCalls().empty());
    mBuilder->RebindParameterController(element.GetParameterController(Id("Gain")), Id("Mode"));
    // One move from id 0 to id 1, and nothing else.
    EXPECT_EQ(mController.TakeCalls(),
              std::vector<std::string>{"move " + std::to_string(Id("Gain")) + " " + std::to_string(Id("Mode"))});
    EXPECT_EQ(ControllerOf(element).GetName(), "Mode");
    // A null controller must be tolerated; the test passes if the call returns.
    mBuilder->RebindParameterController(nullptr, Id("Gain")); // nothing
}

TEST_F(JucedEditorTest, AssignmentRecords)
{
    RecordingElement& gain = Bind("Gain");
    LogCapture log("gui debug\n");
    Corvane::JuceCorvaneLib::MidiAssignmentChangedInfo record;
    std::uint8_t bytes[24];
    struct SCase
    {
        std::int32_t mParamId; // -1: every parameter
        std::size_t mSize;
        bool mRefreshes;
        bool mLogsSize;
    };
    // The record holds the id signed, because -1 is needed for "every parameter".
    const std::int32_t own = static_cast<std::int32_t>(Id("Gain"));
    const std::int32_t other = static_cast<std::int32_t>(Id("Mode"));
    // Another size is refused unread and refreshes everything.
    for (const SCase& c : {SCase{-1, 24, true, false}, SCase{own, 24, true, false}, SCase{other, 24, false, false},
                           SCase{own, 8, true, true}, SCase{other, 8, true, true}, SCase{other, 23, true, true},
                           SCase{own, 3, true, true}, SCase{other, 0, true, true}})
    {
        // Feedback is the sign of a refresh here, so what earlier rounds left has to go first.
        gain.mFeedback.clear();
        log.Clear();
        record.paramId = c.mParamId;
        record.Write(bytes);
        // The full record is written to the buffer, but just mSize bytes are sent. With 23 bytes
        // the id would still be readable, yet the record for Mode refreshes Gain, because a wrong
        // size is not interpreted.
        WriteBytes("ParamIdMidiAssignmentChanged", bytes, c.mSize);
        EXPECT_EQ(!gain.mFeedback.empty(), c.mRefreshes) << c.mParamId << " " << c.mSize;
        if (c.mRefreshes)
        {
            // The refresh arrives as a feedback value of -1.
            EXPECT_FLOAT_EQ(gain.mFeedback.back().second, -1.0f);
        }
        EXPECT_EQ(log.Contains("ParamIdMidiAssignmentChanged data value size is wrong"), c.mLogsSize) << c.mSize;
    }
}

TEST_F(JucedEditorTest, SelectForAssignment)
{
    JucedGuiParamController& plain = ControllerOf(Bind("Plain"));
    JucedGuiParamController& source = ControllerOf(Bind("Source"));
    // With no assignment mode on, a click is not taken for selection.
    EXPECT_FALSE(plain.SelectForAssignment(false));
    EXPECT_FALSE(source.SelectForAssignment(true));
    // The controller is told of the unassign request even though the call answered false.
    EXPECT_EQ(mController.TakeCalls().back(), "select " + std::to_string(Id("Source")) + " unassign");
    // MIDI learn concerns every parameter, even one neither mappable nor automatable.
    mController.mMidi.mAssignMode = true;
    // The same call as at the start now succeeds, so the MIDI mode alone makes the difference.
    EXPECT_TRUE(plain.SelectForAssignment(false));
    mController.mMidi.mAssignMode = false;
    // Mapping assignment concerns mappable parameters only.
    Write("MapAssignModeOn", 1.0f, ChangeReason::kController);
    EXPECT_TRUE(source.SelectForAssignment(false));
    EXPECT_FALSE(plain.SelectForAssignment(false));
    Write("MapAssignModeOn", 0.0f, ChangeReason::kController);
    Write("MacroAssignIndex", 0.5f, ChangeReason::kController);
    // The mode switch is off again: a macro index above 0 is enough to put a mappable parameter up
    // for assignment.
    EXPECT_TRUE(source.SelectForAssignment(false));
}

TEST_F(JucedEditorTest, EditGesturesReachTheControllerAndTheView)
{
    JucedGuiParamController& gain = ControllerOf(Bind("Gain"));
    mController.TakeCalls();
    EXPECT_TRUE(gain.BeginEdit());
    EXPECT_TRUE(gain.EndEdit());
    // The gesture's reason is the controller's own handle, which differs between controllers and
    // so has to be read rather than written into the expectation.
    const std::string handle = std::to_string(gain.GetHandle());
    // The parameter controller is told before the view, at the beginning and at the end of the
    // gesture.
    EXPECT_EQ(mController.TakeCalls(),
              (std::vector<std::string>{"begin " + handle + " Gain", "view-begin Gain", "end " + handle + " Gain",
                                        "view-end Gain"}));
}

TEST_F(JucedEditorTest, AnElementThatThrowsDoesNotStopTheChange)
{
    RecordingElement& first = Bind("Gain");
    RecordingElement& second = Bind("Gain");
    first.mThrow = true;
    LogCapture log("gui debug\n");
    EXPECT_NO_THROW(Write("Gain", 0.9f, 100));
    // The second element still gets its change, so one failing widget does not cut off the others
    // bound to the same parameter.
    EXPECT_EQ(second.mChanges.size(), 1u);
    EXPECT_TRUE(log.Contains("element failed"));
}

// A mapping parameter that has gone (its lookup throws) costs the marks, not the change.
TEST_F(JucedEditorTest, AFailingMarksStepStillDeliversTheChange)
{
    RecordingElement& gain = Bind("Gain");
    // The name still resolves through the table, but the object is gone, so GetParamInterface
    // throws in the middle of updating the marks.
    mController.Remove("MapAssignModeOn");
    LogCapture log("gui debug\n");
    EXPECT_NO_THROW(Write("Gain", 0.9f, 100));
    EXPECT_EQ(gain.mChanges, std::vector<std::uint32_t>{Id("Gain")});
    EXPECT_TRUE(log.Contains("assignment marks"));
    mElements.clear(); // its destructor meets the missing parameter too: logged, not thrown
}

TEST_F(JucedEditorTest, AssignmentRegistrationsEndWithTheController)
{
    // Looked up by the fixed id instead of by name, which works as long as BuildTables keeps the
    // selection parameter at its position.
    BaseParameter& selection = mController.GetParamInterface(JucedGuiParamController::kSelectedForMidiCCId);
    BaseParameter& mapAssign = mController.GetParamInterface(Id("MapAssignModeOn"));
    // Others may already listen, the builder or the mapping manager for instance, so the counts
    // are compared with a start value and not with zero.
    const std::size_t before = selection.GetListenerCount();
    const std::size_t mapBefore = mapAssign.GetListenerCount();
    Bind("Source");
    EXPECT_EQ(selection.GetListenerCount(), before + 1);
    EXPECT_EQ(mapAssign.GetListenerCount(), mapBefore + 1);
    mElements.clear();
    // A registration left behind would have the parameter call a destroyed listener at its next
    // change.
    EXPECT_EQ(selection.GetListenerCount(), before);
    EXPECT_EQ(mapAssign.GetListenerCount(), mapBefore);
}

// ---- the builder's parameter names and dump

TEST_F(JucedEditorTest, ParameterNamesResolveInTheSlot)
{
    // Starts as true, the opposite of what Gain would give, so that an unwanted write would show.
    bool internal = true;
    EXPECT_EQ(mBuilder->GetParamIdFromName("Knob", "Gain", internal), Id("Gain"));
    EXPECT_TRUE(internal); // unchanged with the checks off
    // With the checks off an unknown name is reported by this id alone; with them on the same call
    // throws.
    EXPECT_EQ(mBuilder->GetParamIdFromName("Knob", "Nothing", internal), 0xFFFFFFFFu);

    // Turns on both effects tested below: the flag is written for a known name, and an unknown
    // name raises an exception.
    mBuilder->mOptions |= JucedUIBuilder::kOptionCheckParameters;
    EXPECT_EQ(mBuilder->GetParamIdFromName("Knob", "Gain", internal), Id("Gain"));
    EXPECT_FALSE(internal);
    EXPECT_EQ(mBuilder->GetParamIdFromName("Label", "Patch Name", internal), Id("Patch Name"));
    EXPECT_TRUE(internal);
    // The top bit is what marks an id as internal.
    EXPECT_NE(Id("Patch Name") & 0x80000000u, 0u);

    struct SCase
    {
        bool mInternal;
        const char* mText;
    };
    // The index shown is the invalid id 0xFFFFFFFF in unsigned decimal.
    for (const SCase& c : {SCase{false, "Vst Parameter (name:Nothing,idx:4294967295) not defined for component Knob"},
                           SCase{true, "Internal Parameter (name:Nothing,idx:4294967295) not defined for component Knob"}})
    {
        // The flag is input as well here: as no parameter is found, the caller's value picks the
        // wording of the message.
        bool asked = c.mInternal;
        try
        {
            mBuilder->GetParamIdFromName("Knob", "Nothing", asked);
            // Records the failure and carries on, so the second case still runs.
            ADD_FAILURE() << "no exception";
        }
        catch (const Corvane::CException& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.mText), std::string::npos) << e.what();
        }
    }
}

TEST_F(JucedEditorTest, DumpListsTheSlotsParameters)
{
    testsupport::TempDir folder;
    const std::string path = folder.Path() + "/param.txt";
    // Opens the file anew at each call, as the second dump replaces what the first wrote.
    auto read = [&] {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    mBuilder->DumpParametersInfosTo(path, false);
    const std::string text = read();
    // Names are padded to 20 characters and ids to 6, so the spaces in the expected lines matter.
    // A discrete parameter is followed by its items, one on each line.
    EXPECT_NE(text.find("Param: Gain                 - Id:0      - Val: 0.5   \n"), std::string::npos) << text;
    EXPECT_NE(text.find("Param: Mode                 - Id:1      - Val: 0     \n ---- A\n ---- B\n ---- C\n ---- D\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("MIDI CC helper 1"), std::string::npos); // a helper left out
    EXPECT_NE(text.find("Param: MIDI CC helper       - Id:6 "), std::string::npos); // no trailing space: written
    // Ids are printed signed, so 0x80000000 appears as -2147483648 and overruns its column.
    EXPECT_NE(text.find("Param: PluginEnabled        - Id:-2147483648 - Val: 1"), std::string::npos) << text;

    mBuilder->DumpParametersInfosTo(path, true);
    // With true the helpers are listed too, with the value from the table.
    EXPECT_NE(read().find("Param: MIDI CC helper 1     - Id:5      - Val: 0.25"), std::string::npos);

    // A folder that is not there: nothing written, and the log says so.
    Corvane::WrapperLib::test::LogCapture log("gui debug\n");
    const std::string missing = folder.Path() + "/missing/param.txt";
    EXPECT_NO_THROW(mBuilder->DumpParametersInfosTo(missing, true));
    EXPECT_FALSE(std::ifstream(missing).good());
    EXPECT_EQ(log.Count("Parameters Infos not written: cannot open " + missing), 1u) << log.Text();
    // The closing line must not appear either, or the log would claim a file that was not written.
    EXPECT_EQ(log.Count("Parameters Infos Done"), 0u) << log.Text();
}

} // namespace

TEST_F(JucedEditorTest, TheDumpGoesToTheDesktopOrElseTheHomeFolder)
{
    testsupport::TempDir home;
    // The dump looks for its folder through HOME, so the test points it at a temporary one and
    // leaves the user's desktop alone.
    testsupport::ScopedEnv scopedHome("HOME", home.Path());
    mBuilder->DumpParametersInfos(false);
    EXPECT_TRUE(std::ifstream(home.Path() + "/param.txt").good());
    // Created after the first dump on purpose: without the folder the file lands in the home
    // folder, and with it the second dump goes to the desktop.
    std::filesystem::create_directories(home.Path() + "/Desktop");
    mBuilder->DumpParametersInfos(false);
    EXPECT_TRUE(std::ifstream(home.Path() + "/Desktop/param.txt").good());
}

} // namespace JucedGuiParamController_test
} // namespace
