/*
 * Builds signal dispatchers from XML and checks how each mode passes a call from its own slots to
 * the slots of its targets. The mode, given by "slot_transfered", decides which slots the
 * dispatcher offers, which signature a target must have and how many targets are allowed. Targets
 * are resolved and their slot functions copied at build time, so a target action has to stand
 * before the dispatcher. The probes record the calls they receive in mCalls, and the log shows the
 * calls that were refused. Separate tests cover rejected descriptions, a connection from a widget
 * and a target deleted early.
 */
#include "jucecorvanelib/src/actions/SignalDispatcher.h"

#include "jucecorvanelib/tests/actions/ActionsTestRig.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
namespace SignalDispatcher_test {

namespace {

using namespace actionstest;
using Corvane::JuceCorvaneLib::SignalDispatcher;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// Probes P0 and P1, a plain component L, and the constant PROBE naming P1.
const std::string kComponents = "<probe title='P0' x='0' y='0' w='10' h='10'/><probe title='P1' x='0' y='10' w='10' "
                                "h='10'/><label title='L' x='0' y='20' w='10' h='10'/>";
// A target title can be a constant's name: 'PROBE' is replaced by 'P1', and the error messages
// show the replaced name.
const std::string kConstants = "<string name='PROBE' value='P1'/>";

// The title is fixed to 'd', the name used in the expected messages and in the lookups.
std::string Dispatcher(const std::string& inAttributes, const std::string& inTargets)
{
    return "<signal_dispatcher title='d' " + inAttributes + ">" + inTargets + "</signal_dispatcher>";
}

// The caller spells out the signature because it can't be deduced from the arguments: a
// std::string argument would give std::string where the slot is void(const std::string&). The
// expectation fails when no slot is called under that name and signature.
template <typename Signature, typename... Args>
void Call(DUI::Slots& ioSlots, const std::string& inName, Args... inArgs)
{
    EXPECT_TRUE(ioSlots.CallSlot<Signature>(inName, inArgs...)) << "no slot " << inName;
}

// Adds nothing to the shared fixture; it only gives these tests a suite of their own.
class SignalDispatcherTest : public ActionsTest
{
};

TEST_F(SignalDispatcherTest, RefusesBadDescriptions)
{
    // A probe action before the dispatcher, a mouse dispatcher (no slots) before it and one after.
    const std::string before = "<probe_action title='PA'/><mouse_dispatcher title='md' mask-name='L'/>";
    // Comes after the dispatcher in the actions, so a target of that title is not found yet, while
    // 'md' before it is found and then refused for having no slots.
    const std::string after = "<mouse_dispatcher title='later' mask-name='L'/>";
    struct SCase
    {
        std::string mActions;
        std::string mError;
    };
    // Mode names are case-sensitive: 'And' is known, 'and' and 'AND' are not. A target's slot must
    // take what the mode sends: void(int) for SignalAllInt, void() for DropInt, void(string,int)
    // for String_AddIdx. "And" and "DropString" need exactly one child, while the "_AddIdx" and
    // "Reindex" modes accept none but not two. A reindex argument is a non-negative integer or
    // "_", so the empty one between the commas of '1,,2' is refused. The count is read as unsigned
    // 32-bit: -1 becomes 4294967295 and fails the upper bound.
    const SCase cases[] = {
        {Dispatcher("", ""), "Attribute (slot_transfered) required not defined"},
        {Dispatcher("slot_transfered='SignalAllInt'", "<child title='P0' slot='e_void_int'/>"),
         "[SIGNAL DISPATCHER] Unknown node child"},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target title='Nobody' slot='e_void_int'/>"),
         "The SignalDispatcher target component Nobody has not been found."},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target title='later' slot='e_void_int'/>") + after,
         "The SignalDispatcher target component later has not been found."},
        {before + Dispatcher("slot_transfered='SignalAllInt'", "<target title='md' slot='e_void_int'/>"),
         "The SignalDispatcher target component md has no slots."},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target title='P0'/>"), "Attribute (slot) required not defined"},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target slot='e_void_int'/>"),
         "SignalDispatcher : a child with no title can't have any attributes"},
        {Dispatcher("slot_transfered='and'", ""), "The SignalDispatcher d cannot handle slot and"},
        {Dispatcher("slot_transfered='AND'", ""), "The SignalDispatcher d cannot handle slot AND"},
        {Dispatcher("slot_transfered='SignalAllVoid' arguments='1'", ""),
         "SignalDispatcher d: \"arguments\" are useless for slot SignalAllVoid"},
        {Dispatcher("slot_transfered='Void_AddIdx' nb-generated-slots='2'",
                    "<target title='P0' slot='e_void_int'/><target title='P1' slot='e_void_int'/>"),
         "The SignalDispatcher d cannot have more than one child for slot Void_AddIdx"},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target title='P0' slot='nothing'/>"),
         "The SignalDispatcher d cannot connect to unknown slot nothing for component P0"},
        {Dispatcher("slot_transfered='SignalAllInt'", "<target title='PROBE' slot='e_void_string'/>"),
         "The SignalDispatcher d should connect to a slot void(int) for component P1"},
        {Dispatcher("slot_transfered='DropInt'", "<target title='P0' slot='e_void_int'/>"),
         "The SignalDispatcher d should connect to a slot void() for component P0"},
        {Dispatcher("slot_transfered='String_AddIdx' nb-generated-slots='1'", "<target title='P0' slot='e_void_string'/>"),
         "The SignalDispatcher d should connect to a slot void(string,int) for component P0"},
        {Dispatcher("slot_transfered='And'", "<target title='P0' slot='e_void_int'/>"),
         "SignalDispatcher d: slot And requires a 'nb-generated-slots' attribute"},
        {Dispatcher("slot_transfered='Or' nb-generated-slots='0'", "<target title='P0' slot='e_void_int'/>"),
         "SignalDispatcher d: slot Or requires a 'nb-generated-slots' attribute"},
        {Dispatcher("slot_transfered='And' nb-generated-slots='2'",
                    "<target title='P0' slot='e_void_int'/><target title='P1' slot='e_void_int'/>"),
         "The SignalDispatcher d must have exaclty one child for slot And"},
        {Dispatcher("slot_transfered='ReindexVoid'", "<target title='P0' slot='e_void_int'/>"),
         "SignalDispatcher d: must have an \"arguments\" attribute for slot ReindexVoid"},
        {Dispatcher("slot_transfered='ReindexVoid' arguments='1,-2'", ""),
         "SignalDispatcher d: bad argument \"-2\"  for ReindexVoid. Expected integer or \"_\"."},
        {Dispatcher("slot_transfered='ReindexVoid' arguments='1,,2'", ""),
         "SignalDispatcher d: bad argument \"\"  for ReindexVoid. Expected integer or \"_\"."},
        {Dispatcher("slot_transfered='ReindexInt1' arguments='1'",
                    "<target title='P0' slot='e_void_int'/><target title='P1' slot='e_void_int'/>"),
         "The SignalDispatcher d cannot have more than one child for slot ReindexInt1"},
        {Dispatcher("slot_transfered='DropString' nb-generated-slots='1'", "<target title='P0' slot='e_void_void'/>"),
         "SignalDispatcher d: slot DropString doesn't use 'nb-generated-slots' attribute."},
        {Dispatcher("slot_transfered='DropString'", ""),
         "The SignalDispatcher d must have exactly one child for slot DropString"},
        // The bound on generated slots; a negative count reads as the largest.
        {Dispatcher("slot_transfered='Void_AddIdx' nb-generated-slots='1025'", ""),
         "SignalDispatcher d: 'nb-generated-slots' 1025 above the limit of 1024 for slot Void_AddIdx"},
        {Dispatcher("slot_transfered='And' nb-generated-slots='-1'", "<target title='P0' slot='e_void_int'/>"),
         "SignalDispatcher d: 'nb-generated-slots' 4294967295 above the limit of 1024 for slot And"},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mActions);
        // Compares only the start of the message, so text after it doesn't matter.
        EXPECT_THAT(BuildError(kComponents, test.mActions, kConstants), StartsWith(test.mError));
    }
    // At the limit, and ignored by a mode that does not generate slots.
    EXPECT_EQ(BuildError(kComponents, Dispatcher("slot_transfered='Double_AddIdx' nb-generated-slots='1024'", "")), "built");
    EXPECT_EQ(BuildError(kComponents, Dispatcher("slot_transfered='SignalAllVoid' nb-generated-slots='-1'", "")),
              "built");
}

// Every mode: the calls made on its slots, the probe slots reached and the errors logged.
TEST_F(SignalDispatcherTest, ForwardsEachModesCalls)
{
    using Calls = std::vector<std::string>;
    const std::string p0Void = "<target title='P0' slot='e_void_void'/>";
    const std::string p0Int = "<target title='P0' slot='e_void_int'/>";
    const std::string p0IntInt = "<target title='P0' slot='e_void_int_int'/>";
    // A target without a title or attributes takes up an index but receives nothing: a call to it
    // is neither forwarded nor logged.
    const std::string placeholder = "<target/>";
    // One dispatcher, the calls made on it and their two kinds of result.
    struct SCase
    {
        std::string mAttributes;
        std::string mTargets;
        // Drives the dispatcher's slots. It is not the fixture's mCalls, which holds what the
        // probes recorded.
        std::function<void(DUI::Slots&)> mCalls;
        Calls mExpected;
        // A part of each expected log line, in the order logged.
        Calls mErrors;
    };
    const SCase cases[] = {
        {"slot_transfered='TransfertVoidToChildren'", p0Void + placeholder + "<target title='PA' slot='e_void_void'/>",
         [](DUI::Slots& d) {
             // Index 0 is P0, 1 the placeholder and 2 the action PA, which shows that actions can
             // be targets too. Both 3 and -1 lie outside the three children, so each logs a line
             // and forwards nothing.
             for (int index : {0, 1, 2, 3, -1})
                 Call<void(int)>(d, "TransfertVoidToChildren", index);
         },
         {"P0.e_void_void()", "PA.e_void_void()"},
         {"The SignalDispatcher d doesnt have children index 3", "The SignalDispatcher d doesnt have children index -1"}},
        {"slot_transfered='TransfertIntToChildren'", p0Int + placeholder,
         [](DUI::Slots& d) {
             // The value comes first and the child index second: 5 goes to child 0, 6 to the
             // placeholder, and 7 to index 2, which two children don't have.
             Call<void(int, int)>(d, "TransfertIntToChildren", 5, 0);
             Call<void(int, int)>(d, "TransfertIntToChildren", 6, 1);
             Call<void(int, int)>(d, "TransfertIntToChildren", 7, 2);
         },
         {"P0.e_void_int(5)"},
         {"The SignalDispatcher d doesnt have children index 2"}},
        {"slot_transfered='TransfertStringToChildren'", placeholder + "<target title='PROBE' slot='e_void_string'/>",
         [](DUI::Slots& d) { Call<void(const std::string&, int)>(d, "TransfertStringToChildren", std::string("x"), 1); },
         {"P1.e_void_string(x)"},
         {}},
        {"slot_transfered='Void_AddIdx' nb-generated-slots='3'", p0Int,
         [](DUI::Slots& d) {
             // The number in the slot's name is the value sent: "Void_AddIdx_2" takes no argument
             // and calls the target with 2.
             Call<void()>(d, "Void_AddIdx_2");
             Call<void()>(d, "Void_AddIdx_0");
             // A count of 3 generates the suffixes 0 to 2 only.
             EXPECT_EQ(d.FindSlot("Void_AddIdx_3"), nullptr);
         },
         {"P0.e_void_int(2)", "P0.e_void_int(0)"},
         {}},
        {"slot_transfered='String_AddIdx' nb-generated-slots='2'", "<target title='P0' slot='e_void_string_int'/>",
         [](DUI::Slots& d) { Call<void(const std::string&)>(d, "String_AddIdx_1", std::string("t")); },
         {"P0.e_void_string_int(t,1)"},
         {}},
        {"slot_transfered='Double_AddIdx' nb-generated-slots='2'", "<target title='P0' slot='e_void_double_int'/>",
         [](DUI::Slots& d) { Call<void(double)>(d, "Double_AddIdx_0", 0.5); },
         {"P0.e_void_double_int(0.5,0)"},
         {}},
        // Without a child the generated slots do nothing; without a count there are none.
        {"slot_transfered='Void_AddIdx' nb-generated-slots='1'", "",
         [](DUI::Slots& d) { Call<void()>(d, "Void_AddIdx_0"); }, {}, {}},
        {"slot_transfered='Void_AddIdx'", p0Int, [](DUI::Slots& d) { EXPECT_EQ(d.FindSlot("Void_AddIdx_0"), nullptr); },
         {}, {}},
        {"slot_transfered='SignalAllVoid'", p0Void + placeholder + "<target title='P1' slot='e_void_void'/>",
         [](DUI::Slots& d) { Call<void()>(d, "SignalAllVoid"); }, {"P0.e_void_void()", "P1.e_void_void()"}, {}},
        {"slot_transfered='SignalAllInt'", p0Int + placeholder + "<target title='P1' slot='e_void_int'/>",
         [](DUI::Slots& d) { Call<void(int)>(d, "SignalAllInt", 4); }, {"P0.e_void_int(4)", "P1.e_void_int(4)"}, {}},
        {"slot_transfered='SignalAllString'", "<target title='P1' slot='e_void_string'/>",
         [](DUI::Slots& d) { Call<void(const std::string&)>(d, "SignalAllString", std::string("s")); },
         {"P1.e_void_string(s)"},
         {}},
        {"slot_transfered='And' nb-generated-slots='2'", p0Int,
         [](DUI::Slots& d) {
             // The inputs start off, and the target hears only changes of the result. Input 0 on:
             // still 0, nothing sent. Input 1 on: 1 is sent. Input 1 on again: no change. Input 0
             // off: 0 is sent. Then -5 on input 0 sends nothing, so a negative value counts as
             // off; taken as on, it would have sent 1 again.
             for (auto [input, value] : {std::pair{0, 1}, {1, 1}, {1, 1}, {0, 0}, {0, -5}})
                 Call<void(int)>(d, "And_" + std::to_string(input), value);
         },
         {"P0.e_void_int(1)", "P0.e_void_int(0)"},
         {}},
        {"slot_transfered='Or' nb-generated-slots='2'", p0Int,
         [](DUI::Slots& d) {
             // The target receives the result and not the input: 7 on one input sends 1. Clearing
             // that input sends 0, and -3 on the other counts as off, so the result stays 0 and
             // nothing is sent.
             Call<void(int)>(d, "Or_1", 7);
             Call<void(int)>(d, "Or_1", 0);
             Call<void(int)>(d, "Or_0", -3);
         },
         {"P0.e_void_int(1)", "P0.e_void_int(0)"},
         {}},
        {"slot_transfered='ReindexVoid' arguments='1,_'", p0Int,
         [](DUI::Slots& d) {
             // The incoming index picks an entry of the arguments: 0 gives 1, which is sent. Entry
             // 1 is "_", which drops the call without a log line, and 2 is past the end, which
             // logs one.
             for (int index : {0, 1, 2})
                 Call<void(int)>(d, "ReindexVoid", index);
         },
         {"P0.e_void_int(1)"},
         {"Index 2 out of range for SignalDispatcher d in Reindex mode."}},
        {"slot_transfered='ReindexInt1' arguments='2'", p0IntInt,
         [](DUI::Slots& d) {
             // This mode takes the index as the first parameter and passes the second on: (0, 9)
             // becomes (2, 9). With a single argument, index 1 is already out of range.
             Call<void(int, int)>(d, "ReindexInt1", 0, 9);
             Call<void(int, int)>(d, "ReindexInt1", 1, 9);
         },
         {"P0.e_void_int_int(2,9)"},
         {"Index 1 out of range for SignalDispatcher d in Reindex_IdxFirst mode."}},
        {"slot_transfered='ReindexInt2' arguments='3,_,0'", p0IntInt,
         [](DUI::Slots& d) {
             // Here the index is the second parameter and 10 is passed on unchanged: index 0
             // becomes 3, 1 is dropped by "_", 2 becomes 0. The index is converted to an unsigned
             // 64-bit number before the range check, so -1 turns into 18446744073709551615 and is
             // refused by the same upper bound as 3, with that number in its message.
             for (int index : {0, 1, 2, 3, -1})
                 Call<void(int, int)>(d, "ReindexInt2", 10, index);
         },
         {"P0.e_void_int_int(10,3)", "P0.e_void_int_int(10,0)"},
         {"Index 3 out of range for SignalDispatcher d in Reindex mode.",
          "Index 18446744073709551615 out of range for SignalDispatcher d in Reindex mode."}},
        {"slot_transfered='ReindexString' arguments='4'", "<target title='P1' slot='e_void_string_int'/>",
         [](DUI::Slots& d) { Call<void(const std::string&, int)>(d, "ReindexString", std::string("s"), 0); },
         {"P1.e_void_string_int(s,4)"},
         {}},
        // No child, and an index too large for an int: the out-of-range message.
        {"slot_transfered='ReindexVoid' arguments='1'", "", [](DUI::Slots& d) { Call<void(int)>(d, "ReindexVoid", 0); },
         {},
         {"Index 0 out of range for SignalDispatcher d in Reindex mode."}},
        {"slot_transfered='ReindexVoid' arguments='99999999999'", p0Int,
         [](DUI::Slots& d) { Call<void(int)>(d, "ReindexVoid", 0); },
         {},
         {"Index 0 out of range for SignalDispatcher d in Reindex mode."}},
        {"slot_transfered='DropInt'", p0Void, [](DUI::Slots& d) { Call<void(int)>(d, "DropInt", 3); },
         {"P0.e_void_void()"}, {}},
        {"slot_transfered='DropString'", p0Void,
         [](DUI::Slots& d) { Call<void(const std::string&)>(d, "DropString", std::string("gone")); },
         {"P0.e_void_void()"},
         {}},
    };
    // Each case gets a new builder and dispatcher, so the input states of And and Or don't carry
    // over from one case to the next.
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.mAttributes + " " + test.mTargets);
        NewBuilder();
        // PA is placed before the dispatcher, because a target action must exist when the
        // dispatcher is built.
        ASSERT_TRUE(Build(kComponents, "<probe_action title='PA'/>" + Dispatcher(test.mAttributes, test.mTargets),
                          kConstants))
            << mBuilder->GetLastError();
        auto* dispatcher = Action<SignalDispatcher>("d");
        // Has to stop the test, since the pointer is dereferenced below.
        ASSERT_NE(dispatcher, nullptr);
        // Starts after the build, so only lines logged by the calls are looked at.
        testsupport::gui::ScopedGuiLog log;
        test.mCalls(*dispatcher);
        EXPECT_THAT(mCalls, ElementsAreArray(test.mExpected));
        Calls errors;
        // Collects the lines marker by marker and not in log order. That matches mErrors because
        // no case expects both kinds of message.
        for (const char* marker : {"doesnt have children index", "out of range for SignalDispatcher"})
            for (const std::string& line : log.LinesContaining(marker))
                errors.push_back(line);
        // Must be an ASSERT: the loop below indexes mErrors by the number of lines found, and a
        // surplus line would read past its end. Comparing the sizes also catches an error that no
        // case expected.
        ASSERT_EQ(errors.size(), test.mErrors.size()) << log.Text();
        for (std::size_t index = 0; index < errors.size(); ++index)
            EXPECT_THAT(errors[index], HasSubstr(test.mErrors[index]));
    }
}

// Widgets reach the dispatcher through "connect"; its children's slots were copied when it was
// built.
TEST_F(SignalDispatcherTest, ConnectedSignalsReachTheChildren)
{
    ASSERT_TRUE(Build(kComponents, Dispatcher("slot_transfered='SignalAllInt'", "<target title='P0' slot='e_void_int'/>") +
                                       "<connect title='c' src='L' signal='VisibilityChanged' dest='d' slot='SignalAllInt'/>"))
        << mBuilder->GetLastError();
    // Replaces P0's slot after the build. A dispatcher that looked the slot up by name at each
    // call would reach this function and fail the test; the copied one still records in mCalls.
    Component("P0")->RegisterSlot<void(int)>("e_void_int", [](int) { ADD_FAILURE() << "a later registration"; });
    // Closing L sends VisibilityChanged with 0 and opening it sends 1, which the connection hands
    // to the dispatcher's slot.
    Component("L")->CloseComponent({});
    Component("L")->OpenComponent({});
    EXPECT_THAT(mCalls, ElementsAre("P0.e_void_int(0)", "P0.e_void_int(1)"));
}

// A component target destroyed before the dispatcher: its copied slot function would call into
// freed memory; the call is skipped, logged once, and the other children still hear.
TEST_F(SignalDispatcherTest, SkipsAComponentTargetThatIsGone)
{
    ASSERT_TRUE(Build(kComponents, Dispatcher("slot_transfered='SignalAllString'",
                                              "<target title='L' slot='SetText'/><target title='P1' slot='e_void_string'/>")))
        << mBuilder->GetLastError();
    auto* dispatcher = Action<SignalDispatcher>("d");
    Call<void(const std::string&)>(*dispatcher, "SignalAllString", std::string("one"));
    // Shows that the label was reached while it existed, so the later silence is due to its
    // destruction.
    EXPECT_EQ(Component("L")->GetText(), "one");

    DUI::SmartComponent* label = Component("L");
    // Takes the label out of the view first, so that the test owns it and the view won't delete it
    // a second time.
    ASSERT_TRUE(mView->ReleaseSmartChild(label));
    delete label;
    // Opened only now, after the first call, and kept over the next two so that a repeated line
    // would be counted.
    testsupport::gui::ScopedGuiLog log;
    Call<void(const std::string&)>(*dispatcher, "SignalAllString", std::string("two"));
    Call<void(const std::string&)>(*dispatcher, "SignalAllString", std::string("three"));
    // L stands before P1 in the targets, so P1 hearing "two" and "three" shows that a destroyed
    // target doesn't end the loop over the others.
    EXPECT_THAT(mCalls, ElementsAre("P1.e_void_string(one)", "P1.e_void_string(two)", "P1.e_void_string(three)"));
    // Two calls skip the label but only the first of them logs it.
    EXPECT_EQ(log.LinesContaining("the target L was destroyed").size(), 1u) << log.Text();
}

} // namespace

} // namespace SignalDispatcher_test
} // namespace
