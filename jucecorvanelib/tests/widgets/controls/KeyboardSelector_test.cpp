/*
 * Drives the keyboard selector without a window: a small harness owns an in-memory parameter table
 * and a selector bound to it, and the tests push values into the table or send mouse events to the
 * selector. They then read back the zone, the recorded table writes, the emitted signals or
 * rendered pixels. Two uses are covered: choosing a zone of notes with an optional root marker,
 * and playing keys that have a parameter each. Zone ends and root are stored as note / 127, while
 * a key's own parameter is found by its distance from the first key. Two tests register the
 * controls and go through the builder.
 */
#include "jucecorvanelib/src/widgets/controls/KeyboardSelector.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace KeyboardSelector_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;
using testsupport::gui::BuiltView;
using widgettest::PlainParameter;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;
using Mode = KeyboardSelector::DragMode;

constexpr std::uint32_t kFirst = 1;
constexpr std::uint32_t kLast = 2;
constexpr std::uint32_t kRoot = 3;
// Start of a run of ids: key k uses kPressed + k, so on a keyboard starting at 60 the note 62 has
// id 12. The run reaches id 70 for the 61-key selectors below, and other test parameters must stay
// clear of it.
constexpr std::uint32_t kPressed = 10;
const juce::Colour kWhiteInactive(0xFFC0C0C0);
const juce::Colour kWhiteActive(0xFFFFFFFF);
const juce::Colour kBlackInactive(0xFF404040);
const juce::Colour kBlackActive(0xFF000080);

// Gives each painted state its own colour, so that a single pixel tells which state was drawn. The
// first key and the count are narrowed to eight bits without a check, so pass values from 0 to
// 255; a larger count is tested through the XML reader instead.
KeyboardSelectorAttributes MakeAttributes(int inFirstKey, int inNbKeys, bool inRealKeyboard = false)
{
    KeyboardSelectorAttributes attributes;
    attributes.mFirstKey = static_cast<std::uint8_t>(inFirstKey);
    attributes.mNbKeys = static_cast<std::uint8_t>(inNbKeys);
    attributes.mWhiteInactive = kWhiteInactive;
    attributes.mWhiteActive = kWhiteActive;
    attributes.mBlackInactive = kBlackInactive;
    attributes.mBlackActive = kBlackActive;
    attributes.mWhitePressedActive = juce::Colour(0xFFFF0000);
    attributes.mWhitePressedInactive = juce::Colour(0xFF800000);
    attributes.mBlackPressedActive = juce::Colour(0xFF00FF00);
    attributes.mBlackPressedInactive = juce::Colour(0xFF008000);
    attributes.mRootActive = juce::Colour(0xFFFFFF00);
    attributes.mRootInactive = juce::Colour(0xFF00FFFF);
    attributes.mIsRealKbd = inRealKeyboard;
    // Ties hiding to playability, the same default the XML reader applies.
    attributes.mDontDisplayIfAllRangeAvailable = inRealKeyboard;
    return attributes;
}

// A selector 10 px per white key and 100 px high over an in-memory table.
struct Selector
{
    // Binds the requested roles in a fixed order: zone ends, root, then NotePressed, which the
    // selector accepts only as the last one. The lists of ids and titles run in parallel, so an id
    // and its title share an index.
    explicit Selector(const KeyboardSelectorAttributes& inAttributes, bool inZone = true, bool inRoot = true,
                      bool inPressed = true)
    {
        std::vector<std::uint32_t> ids;
        std::vector<std::string> titles;
        const auto add = [&](std::uint32_t inId, const char* inTitle) {
            shared.AddParameter(inId, inTitle);
            ids.push_back(inId);
            titles.push_back(inTitle);
        };
        if (inZone)
        {
            add(kFirst, "FirstNote");
            add(kLast, "LastNote");
        }
        if (inRoot)
            add(kRoot, "RootNote");
        // The keys' parameters exist even when NotePressed is not bound. Binding it passes just
        // the first id; the others follow from the key's offset.
        for (std::uint32_t k = 0; k < inAttributes.mNbKeys; ++k)
            shared.AddParameter(kPressed + k, "Key " + std::to_string(k));
        if (inPressed)
        {
            ids.push_back(kPressed);
            titles.push_back("NotePressed");
        }
        selector = std::make_unique<KeyboardSelector>("K", &shared.mTable, ids, titles, inAttributes);
        // Ten pixels per white key keep expected positions easy to work out: 25 keys from 60 hold
        // 15 white ones, which gives a width of 150.
        selector->setBounds(0, 0, 10 * KeyboardSelector::CountWhiteKeys(inAttributes.mFirstKey, inAttributes.mNbKeys),
                            100);
        selector->setVisible(true);
    }

    void Value(std::uint32_t inId, float inValue) { shared.mTable.SetValueFromOutside(inId, inValue); }
    // An end that crosses the other one drags it along, yet the result must not depend on the
    // previous zone. Going from 100..110 to 64..70, writing 70 pulls the first end down to 70,
    // then 64 puts it in place and the last end stays at 70. Expects inFirst <= inLast.
    void Zone(int inFirst, int inLast)
    {
        Value(kLast, inLast / 127.0f);
        Value(kFirst, inFirst / 127.0f);
        Value(kLast, inLast / 127.0f);
    }
    // The default y of 90 is below the black keys, which end at 50 in a selector 100 high. Pass a
    // smaller y, such as 20, to hit a black key on the playable keyboard.
    juce::Point<float> At(int inNote, float inY = 90.0f) const
    {
        return {static_cast<float>(selector->GetKeyRect(inNote).getCentreX()), inY};
    }
    void Press(int inNote) { selector->mouseDown(MakeMouseEvent(*selector, At(inNote))); }
    // The event is built from the start of the gesture and its current point, so inFrom should be
    // the note that was pressed.
    void Drag(int inFrom, juce::Point<float> inTo)
    {
        selector->mouseDrag(MakeDragEvent(*selector, At(inFrom), inTo));
    }
    void Release(int inAt) { selector->mouseUp(MakeMouseEvent(*selector, At(inAt))); }
    float Stored(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }

    // Declared before the selector so that it is destroyed after it: the selector is given a
    // pointer to this table.
    MinimalShared shared;
    std::unique_ptr<KeyboardSelector> selector;
};

TEST(KeyboardSelector, ValidatesItsDescription)
{
    struct SCase
    {
        std::string mAttributes;
        std::string mMessage;
    };
    const std::string colours =
        " white-inactive='FFC0C0C0' white-active='FFFFFFFF' black-inactive='FF404040' black-active='FF000080'";
    // 61 is a C sharp and so a black key; 60 + 26 - 1 = 85 is black too; 120 + 10 - 1 = 129 is
    // past the last note. A count of 300 does not fit the eight-bit field, and the last row leaves
    // the count out.
    const SCase cases[] = {
        {"first-key='61' nb-keys='24'", "K: first key must be white"},
        {"first-key='60' nb-keys='26'", "K: last key must be white"},
        {"first-key='120' nb-keys='10'", "K: keys must be in [0,127]"},
        {"first-key='60' nb-keys='0'", "Element keyboardselector, attribute nb-keys: at least 1 expected instead of 0"},
        {"first-key='60' nb-keys='300'", "nb-keys"},
        {"first-key='60'", "nb-keys"},
    };
    MinimalShared shared;
    for (const SCase& c : cases)
    {
        XmlSnippet node("<keyboardselector " + c.mAttributes + colours + "/>");
        try
        {
            KeyboardSelector::GetKeyboardSelectorAttributes(node.Root(), "K", shared.mShared);
            // Reached only if the reader accepts the description, so a missing exception fails the
            // row instead of passing silently.
            ADD_FAILURE() << c.mAttributes;
        }
        catch (const Corvane::CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mMessage), std::string::npos) << inError.what();
        }
    }
    XmlSnippet good("<keyboardselector first-key='60' nb-keys='25'" + colours + " is-real-kbd='1'/>");
    const KeyboardSelectorAttributes read = KeyboardSelector::GetKeyboardSelectorAttributes(good.Root(), "K", shared.mShared);
    EXPECT_EQ(read.mNbKeys, 25);
    EXPECT_TRUE(read.mDontDisplayIfAllRangeAvailable); // follows is-real-kbd
    EXPECT_EQ(read.mRootActive, kWhiteInactive);       // crossed defaults
    EXPECT_EQ(read.mRootInactive, kWhiteActive);
    // With no pressed colour in the description, the default lies 70% of the way from the inactive
    // colour to the active one.
    EXPECT_EQ(read.mWhitePressedActive, kWhiteInactive.interpolatedWith(kWhiteActive, 0.7f));

    // Bindings.
    const auto refused = [&](const std::vector<std::uint32_t>& inIds, const std::vector<std::string>& inTitles,
                             bool inReal, const std::string& inMessage) {
        MinimalShared table;
        for (std::uint32_t id : {1u, 2u, 10u, 11u})
            table.AddParameter(id, "p");
        try
        {
            KeyboardSelector selector("K", &table.mTable, inIds, inTitles, MakeAttributes(60, 25, inReal));
            ADD_FAILURE() << inMessage;
        }
        catch (const Corvane::CException& inError)
        {
            // rfind from position 0 can match only at the very start, so the error has to begin
            // with the expected message.
            EXPECT_EQ(std::string(inError.what()).rfind(inMessage, 0), 0u) << inError.what();
        }
    };
    // The constructor itself refuses these bindings: a playable keyboard without NotePressed,
    // NotePressed ahead of another role, and a title that is no known role.
    refused({1}, {"FirstNote"}, true, "K: Can't be real kbd if no note linked");
    refused({10, 1}, {"NotePressed", "FirstNote"}, false, "K: NotePressed must be the last parameter.");
    refused({1}, {"FirstNotes"}, false, "K : unsupported parameter FirstNotes");

    // The builder needs the controls registered to know the element. A single zone end comes back
    // as a build error, not as an exception.
    RegisterControlsAndCables();
    BuiltView view;
    view.Builder().GetParameterTable().AddParameter(PlainParameter(1));
    EXPECT_FALSE(view.Build("<keyboardselector title='K' x='0' y='0' w='150' h='50' first-key='60' nb-keys='25'" +
                            colours + "><multiple_params param='1' title='FirstNote'/></keyboardselector>"));
    EXPECT_NE(view.Error().find("K: KeyboardSelector require both FirstNote and LastNote parameters, or none of them."),
              std::string::npos)
        << view.Error();
}

TEST(KeyboardSelector, GeometryAsPureFunctions)
{
    // Two octaves from C have 14 white keys and the closing C makes 15; D, D sharp and E have two.
    EXPECT_EQ(KeyboardSelector::CountWhiteKeys(60, 25), 15);
    EXPECT_EQ(KeyboardSelector::CountWhiteKeys(62, 3), 2);
    const auto centres = KeyboardSelector::BlackKeyCentres(60, 25, 10.0f);
    ASSERT_GE(centres.size(), 5u);
    // The boundaries between the white keys around these notes are at 10, 20, 40, 50 and 60. C
    // sharp is centred 0.5 left of its boundary, D sharp 0.5 right, F sharp 1 left, G sharp right
    // on it and A sharp 1 right.
    const std::vector<std::pair<int, float>> expected = {{61, 9.5f}, {63, 20.5f}, {66, 39.0f}, {68, 50.0f}, {70, 61.0f}};
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(centres[i].first, expected[i].first) << i;
        EXPECT_NEAR(centres[i].second, expected[i].second, 1e-4f) << i;
    }
    EXPECT_EQ(centres.back().first, 82);
    // From a D: the first black key is D#, 1.05 keys on.
    EXPECT_NEAR(KeyboardSelector::BlackKeyCentres(62, 3, 10.0f).front().second, 10.5f, 1e-4f);

    Selector s(MakeAttributes(60, 25));
    // The first white key is a pixel narrower than the next: 60 ends at 9 and 62 at 19, and so the
    // last of the 15 ends at 149, not 150.
    EXPECT_EQ(s.selector->GetKeyRect(60), juce::Rectangle<int>(0, 0, 9, 100));
    EXPECT_EQ(s.selector->GetKeyRect(62), juce::Rectangle<int>(9, 0, 10, 100));
    EXPECT_EQ(s.selector->GetKeyRect(61), juce::Rectangle<int>(6, 0, 7, 50));
    struct SCase
    {
        int mX;
        int mNote;
    };
    // C sharp covers x from 6 to 12, so 5 still gives 60 and 14 already gives 62. From 149 on the
    // answer is 85, one past the last note, which stands for no key.
    const SCase cases[] = {{0, 60}, {5, 60}, {8, 61}, {12, 61}, {14, 62}, {18, 63}, {148, 84}, {149, 85}, {500, 85}};
    for (const SCase& c : cases)
        EXPECT_EQ(s.selector->NoteAtX(c.mX), c.mNote) << c.mX;
    Selector top(MakeAttributes(120, 8));
    // One past the last key would be 128 here, which is not a note, so the answer stops at 127.
    EXPECT_EQ(top.selector->NoteAtX(5000), 127);
}

TEST(KeyboardSelector, ParametersMoveTheZoneAndPushTheOtherEnd)
{
    Selector s(MakeAttributes(60, 25));
    // The first end passes the last and pushes it along, so both arrive at 127.
    s.Value(kFirst, 1.0f);
    EXPECT_EQ(s.selector->GetZoneFirst(), 127);
    EXPECT_EQ(s.selector->GetZoneLast(), 127);
    s.Value(kFirst, 0.5f);
    // 0.5 * 127 = 63.5, which rounds to 64.
    EXPECT_EQ(s.selector->GetZoneFirst(), 64);
    s.Value(kLast, 0.2f); // below the first: pulls it along
    EXPECT_EQ(s.selector->GetZoneLast(), 25);
    EXPECT_EQ(s.selector->GetZoneFirst(), 25);
    // The pulled end takes over the value as written, 0.2, and not the rounded note's 25 / 127 =
    // 0.197.
    EXPECT_FLOAT_EQ(s.Stored(kFirst), 0.2f);

    // The zone slots: an empty zone, then pulled to a consistent one by the writes.
    s.selector->CallSlot<void(int)>("SetActiveNote", -1);
    EXPECT_EQ(s.selector->GetZoneFirst(), 127);
    EXPECT_EQ(s.selector->GetZoneLast(), 127);
    s.selector->CallSlot<void(int, int)>("SetActiveZone", 64, 70);
    EXPECT_FLOAT_EQ(s.Stored(kFirst), 64.0f / 127.0f);
    EXPECT_FLOAT_EQ(s.Stored(kLast), 70.0f / 127.0f);

    // Pressed keys: only the displayed keys' ids have a key.
    s.Value(kPressed + 2, 1.0f);
    EXPECT_TRUE(s.selector->IsPressed(62));
    // Id 50 is past the 25 keys and id 5 comes before them; a notification for either must not
    // mark a key as pressed.
    s.selector->ParameterChanged(kPressed + 40);
    s.selector->ParameterChanged(kPressed - 5);
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(s.selector->IsPressed(note), note == 62) << note;

    // A replaced record keeps its role: record 0 (FirstNote) now follows parameter 90.
    s.shared.AddParameter(90, "Other first", 0.25f);
    // The first argument is an index into the list of bindings, not a parameter id. The new
    // record's value gives 0.25 * 127 = 31.75, hence 32, with no further write needed.
    s.selector->ReplaceParamId(0, 90);
    EXPECT_EQ(s.selector->GetZoneFirst(), 32);
}

TEST(KeyboardSelector, InitAfterBuildShowsTheStoredZone)
{
    Selector s(MakeAttributes(60, 25));
    // Set directly in the records, past the table's notification, so the selector can learn these
    // values only by reading them in InitAfterBuild.
    s.shared.mTable.FindParameter(kFirst)->mValue = 62.0f / 127.0f;
    s.shared.mTable.FindParameter(kLast)->mValue = 70.0f / 127.0f;
    s.shared.mTable.FindParameter(kRoot)->mValue = 65.0f / 127.0f;
    s.shared.mTable.FindParameter(kPressed + 4)->mValue = 1.0f;
    s.selector->InitAfterBuild();
    EXPECT_EQ(s.selector->GetZoneFirst(), 62);
    EXPECT_EQ(s.selector->GetZoneLast(), 70);
    EXPECT_EQ(s.selector->GetRootNote(), 65);
    EXPECT_TRUE(s.selector->IsPressed(64));
    EXPECT_FALSE(s.selector->GetRootRect().isEmpty());

    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int, int)>(*s.selector, "ActiveZoneDragged"));
    s.selector->InitAfterAllGUILoaded(nullptr);
    // First 127 and last 0 is the empty zone, the same signal that ends a drag.
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"ActiveZoneDragged(127,0)"}));
}

TEST(KeyboardSelector, PressesChooseTheEdgeOrTheWholeZone)
{
    struct SCase
    {
        int mFirst;
        int mLast;
        int mNote;
        Mode mMode;
    };
    // The expected modes agree with a zone split in thirds. For 60..79 a third is 19 / 3 = 6.33:
    // up to 66.33 a press takes the first end, from 72.67 the last end, and in between it moves
    // the zone. A press outside the zone takes the end it is nearer to.
    const SCase cases[] = {
        {60, 68, 62, Mode::FirstNote}, {60, 68, 64, Mode::MoveZone}, {60, 68, 66, Mode::LastNote},
        {60, 79, 66, Mode::FirstNote}, {60, 79, 67, Mode::MoveZone}, {60, 79, 73, Mode::LastNote},
        {64, 70, 60, Mode::FirstNote}, {64, 70, 76, Mode::LastNote},
    };
    for (const SCase& c : cases)
    {
        // A new selector for each row, because no release is sent and the drag mode would carry
        // over.
        Selector s(MakeAttributes(60, 25), true, false, false);
        s.Zone(c.mFirst, c.mLast);
        s.Press(c.mNote);
        EXPECT_EQ(s.selector->GetDragMode(), c.mMode) << c.mFirst << ".." << c.mLast << " at " << c.mNote;
    }

    // An edge press writes that edge; its release ends the gesture with the empty zone.
    Selector s(MakeAttributes(60, 25), true, false, false);
    s.Zone(64, 80);
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int, int)>(*s.selector, "ActiveZoneDragged"));
    // 62 is below the zone 64..80, so the press alone brings the first end to 62 and the drag
    // takes it on to 60.
    s.Press(62);
    s.Drag(62, s.At(60));
    s.Release(60);
    EXPECT_EQ(s.selector->GetZoneFirst(), 60);
    EXPECT_EQ(recorder.Events(),
              (std::vector<std::string>{"ActiveZoneDragged(62,80)", "ActiveZoneDragged(60,80)", "ActiveZoneDragged(127,0)"}));
    // Hovering writes nothing.
    s.shared.mTable.ClearRecords();
    s.selector->mouseMove(MakeMouseEvent(*s.selector, s.At(70), {}));
    EXPECT_TRUE(s.shared.mTable.GetWrites().empty());
}

TEST(KeyboardSelector, MovingTheZoneKeepsItsWidthUpToTheTop)
{
    // The keys shown are 36 to 96, so both zones used below run past the right edge.
    Selector s(MakeAttributes(36, 61), true, false, false);
    s.Zone(70, 100);
    s.Press(85);
    ASSERT_EQ(s.selector->GetDragMode(), Mode::MoveZone);
    // 85 to 88 is three keys, and both ends shift by three, including the one that is out of
    // sight.
    s.Drag(85, s.At(88));
    EXPECT_EQ(s.selector->GetZoneFirst(), 73);
    EXPECT_EQ(s.selector->GetZoneLast(), 103);
    s.Release(88);
    s.Zone(80, 124);
    // Within the whole zone 80..124 this press is in the lower third, but within the visible part
    // 80..96 it is in the middle one, from 85.3 to 90.7, and a move is expected.
    s.Press(90);
    ASSERT_EQ(s.selector->GetDragMode(), Mode::MoveZone);
    s.Drag(90, s.At(96)); // six keys, but the zone stops at 127
    // 124 + 6 = 130 is over the top, so the shift shrinks to 3. The first end shifts by 3 as well,
    // which keeps the width of 44.
    EXPECT_EQ(s.selector->GetZoneLast(), 127);
    EXPECT_EQ(s.selector->GetZoneFirst(), 83);
    s.Release(96);
}

TEST(KeyboardSelector, TheRootMarkerIsDraggedToANote)
{
    Selector s(MakeAttributes(60, 25), true, true, false);
    s.Zone(60, 84);
    s.Value(kRoot, 64.0f / 127.0f);
    const juce::Rectangle<int> marker = s.selector->GetRootRect();
    ASSERT_FALSE(marker.isEmpty());
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(*s.selector, "RootNoteDragged"));
    // Taken before the gesture, because the marker moves with the root note while the press has to
    // land on its old place.
    const juce::Point<float> on = marker.getCentre().toFloat();
    s.selector->mouseDown(MakeMouseEvent(*s.selector, on));
    ASSERT_EQ(s.selector->GetDragMode(), Mode::RootNote);
    s.selector->mouseDrag(MakeDragEvent(*s.selector, on, s.At(67)));
    s.selector->mouseUp(MakeDragEvent(*s.selector, on, s.At(67)));
    EXPECT_EQ(s.selector->GetRootNote(), 67);
    // The press reports the present root and the drag the new one; 255, which is outside the note
    // range, ends the gesture.
    EXPECT_EQ(recorder.Events(), (std::vector<std::string>{"RootNoteDragged(64)", "RootNoteDragged(67)",
                                                           "RootNoteDragged(255)"}));
    // Painted by the zone: root-active over keys of the zone.
    const juce::Rectangle<int> moved = s.selector->GetRootRect();
    EXPECT_EQ(PixelAt(RenderComponent(*s.selector), moved.getCentreX(), moved.getCentreY()), juce::Colour(0xFFFFFF00));
}

TEST(KeyboardSelector, ThePlayableKeyboardPressesOnlyItsKeys)
{
    // Keys 48 to 60 have the ids 10 to 22, so id 23 is the first that belongs to no key.
    Selector s(MakeAttributes(48, 13, true), false, false, true);
    s.Press(48);
    EXPECT_FLOAT_EQ(s.Stored(kPressed), 1.0f);
    s.shared.mTable.ClearRecords();
    // y = 20 is needed to reach the black key 49; at 90 the pointer would be over a white key.
    s.Drag(48, s.At(49, 20.0f));
    // The old key is let go before the new one is pressed, so the order of the two writes matters.
    ASSERT_EQ(s.shared.mTable.GetWrites().size(), 2u);
    EXPECT_EQ(s.shared.mTable.GetWrites()[0].mId, kPressed);
    EXPECT_EQ(s.shared.mTable.GetWrites()[0].mValue, 0.0f);
    EXPECT_EQ(s.shared.mTable.GetWrites()[1].mId, kPressed + 1);
    EXPECT_EQ(s.shared.mTable.GetWrites()[1].mValue, 1.0f);
    // Past the right edge: no key, no write (the next id belongs to no key).
    s.shared.mTable.ClearRecords();
    // That far right the position is one past the last key, 61, which would map to id 23. The drag
    // is ignored and 49 stays held.
    s.Drag(48, {5000.0f, 90.0f});
    EXPECT_TRUE(s.shared.mTable.GetWrites().empty());
    EXPECT_TRUE(s.selector->IsPressed(49));
    // The pointer is now at y = 90, below the black keys, yet the held note 49 is the one that
    // must be let go.
    s.Release(49);
    EXPECT_FLOAT_EQ(s.Stored(kPressed + 1), 0.0f);
    EXPECT_EQ(s.selector->GetPlayedNote(), KeyboardSelector::kNoNote);
    // The records were last cleared before the drag past the edge, so the check covers that drag
    // and the release.
    for (const auto& write : s.shared.mTable.GetWrites())
        EXPECT_LT(write.mId, kPressed + 13);
}

TEST(KeyboardSelector, KeyAndZoneColours)
{
    Selector s(MakeAttributes(60, 25), true, false, true);
    s.Zone(64, 72);
    s.Value(kPressed + 5, 1.0f); // 65, a white key of the zone
    s.Value(kPressed + 1, 1.0f); // 61, a black key outside it
    const juce::Image image = RenderComponent(*s.selector);
    // Read white keys at y = 80, below the black ones, and black keys at y = 20.
    const auto colourOf = [&](int inNote, int inY) {
        return PixelAt(image, s.selector->GetKeyRect(inNote).getCentreX(), inY);
    };
    EXPECT_EQ(colourOf(62, 80), kWhiteInactive);
    EXPECT_EQ(colourOf(64, 80), kWhiteActive);
    EXPECT_EQ(colourOf(65, 80), juce::Colour(0xFFFF0000));
    EXPECT_EQ(colourOf(66, 20), kBlackActive);
    EXPECT_EQ(colourOf(63, 20), kBlackInactive);
    EXPECT_EQ(colourOf(61, 20), juce::Colour(0xFF008000));
    EXPECT_EQ(PixelAt(image, 26, 0), kBlackActive); // the zone line, between D# and F
    // Outside the zone the line in the top row has the inactive black. x = 3 is on the first C,
    // left of C sharp, which starts at 6.
    EXPECT_EQ(PixelAt(image, s.selector->GetKeyRect(60).getX() + 3, 0), kBlackInactive);

    // The colour slots repaint the zone in the new colours.
    s.selector->CallSlot<void(const std::string&)>("SetWhiteActiveColor", "FF00FFFF");
    s.selector->CallSlot<void(const std::string&)>("SetBlackActiveColor", "FF123456");
    const juce::Image recoloured = RenderComponent(*s.selector);
    EXPECT_EQ(PixelAt(recoloured, s.selector->GetKeyRect(64).getCentreX(), 80), juce::Colour(0xFF00FFFF));
    EXPECT_EQ(PixelAt(recoloured, s.selector->GetKeyRect(66).getCentreX(), 20), juce::Colour(0xFF123456));
    // 62 is outside the zone, so new active colours must leave it as it was.
    EXPECT_EQ(PixelAt(recoloured, s.selector->GetKeyRect(62).getCentreX(), 80), kWhiteInactive);

    // Hidden while the zone covers the whole keyboard, and one note past it.
    Selector hidden(MakeAttributes(36, 61, true), true, false, true);
    hidden.Zone(0, 127);
    // 0..127 reaches past the keys 36..96 on both sides; nothing is painted and the pixel stays
    // transparent.
    EXPECT_EQ(PixelAt(RenderComponent(*hidden.selector), 5, 80).getAlpha(), 0);
    // A zone that covers exactly the keys shown does not hide the keyboard.
    hidden.Zone(36, 96);
    EXPECT_NE(PixelAt(RenderComponent(*hidden.selector), 5, 80).getAlpha(), 0);
}

TEST(KeyboardSelector, BuildsThroughTheBuilder)
{
    RegisterControlsAndCables();
    BuiltView view;
    for (std::uint32_t id : {1u, 2u, 3u})
        view.Builder().GetParameterTable().AddParameter(PlainParameter(id));
    // LastNote is listed before FirstNote on purpose: the roles go by title, not by position.
    ASSERT_TRUE(view.Build("<keyboardselector title='K' x='0' y='0' w='150' h='50' first-key='60' nb-keys='25' "
                           "white-inactive='FFC0C0C0' white-active='FFFFFFFF' black-inactive='FF404040' "
                           "black-active='FF000080'><multiple_params param='2' title='LastNote'/>"
                           "<multiple_params param='1' title='FirstNote'/></keyboardselector>"))
        << view.Error();
    auto* selector = view.Get<KeyboardSelector>("K");
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetKeyRect(84).getRight(), 149);
}

} // namespace

} // namespace KeyboardSelector_test
} // namespace
