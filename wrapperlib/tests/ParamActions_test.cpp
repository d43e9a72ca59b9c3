/*
 * Drives three parameter actions against a recording controller: one renames a destination and
 * sets its default, one keeps a group of parameters equal while a link is on, and one writes a set
 * of values when a discrete parameter moves. A typical test builds an action from an XML string,
 * empties the controller's call log with TakeCalls, changes a parameter and compares the newly
 * recorded calls, order included. The parameter table is a process-wide singleton, so the fixture
 * rebuilds it before it creates the parameters. Failure suites compare the exception text and
 * check, where an action attaches to parameters, that listener counts are unchanged.
 */
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"

#include "wrapperlib/tests/LogCapture.h"
#include "wrapperlib/tests/TestParamController.h"

#include <gtest/gtest.h>

#include <ostream>

#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace ParamActions_test {

using namespace Corvane::WrapperLib;
using Corvane::WrapperLib::test::LogCapture;
using Corvane::WrapperLib::Testing::TestParamController;
using Calls = std::vector<std::string>;

namespace {

ParamDescriptor Float(const std::string& inName, float inDefault = 0.5f)
{
    // Testing is Corvane::WrapperLib::Testing, reached through the using directive above; the
    // lower-case testing in the rest of the code is GoogleTest's namespace.
    return Testing::FloatDescriptor(inName, inDefault);
}

ParamDescriptor Discrete(const std::string& inName, const std::vector<std::string>& inItems)
{
    return Testing::DiscreteDescriptor(inName, inItems);
}

ParamDescriptor Data(const std::string& inName)
{
    return Testing::DataDescriptor(inName, 8);
}

// The tables start afresh: other suites of the program fill or delete them too.
void BuildTable()
{
    InstrumentParamDescArray::deleteInstance();
    auto* array = InstrumentParamDescArray::getInstance();
    array->ReserveInstruments(1);
    // Entry 0 is the one that SetUp later passes to CreateParameters, so the two numbers have to
    // agree.
    InstrumentParamDesc& table = array->GetInstrumentDesc(0);
    // The split between the two Add methods matters to the tests: ParamLinked refuses "Gain" as a
    // member because it is added here and not with AddInternalParam.
    table.AddVstParam(Discrete("Mode", {"A", "B", "C"}));
    table.AddVstParam(Float("Gain", 0.5f));
    table.AddVstParam(Float("Cutoff", 0.3f));
    // Four items put the steps at 0, 1/3, 2/3 and 1, which lets a test reach items beyond a
    // two-entry modifier.
    table.AddVstParam(Discrete("Scene", {"S0", "S1", "S2", "S3"}));
    // Starts at 0, so a linked group begins with its link off.
    table.AddInternalParam(Float("Link", 0.0f));
    table.AddInternalParam(Data("LinkData"));
    // The three members start at different values, so that an aligned group holding 0.1 shows that
    // the first member was the one copied.
    table.AddInternalParam(Float("MemberA", 0.1f));
    table.AddInternalParam(Float("MemberB", 0.2f));
    table.AddInternalParam(Float("MemberC", 0.3f));
    table.AddInternalParam(Data("Blob"));
    table.AddInternalParam(Discrete("Type", {"X", "Y", "Z"}));
    table.AddInternalParam(Float("Dest", 0.5f));
}

// Parses an action node from text that the test keeps alive.
class Node
{
public:
    // rapidxml parses in place: it writes into the buffer and its nodes point into it. That is why
    // the text is copied into a member that can be modified and is closed with a zero. The
    // constructor body runs after both members exist, so the order of parsing is sound whatever
    // text is given.
    explicit Node(const std::string& inText) : mText(inText + '\0') { mDocument.parse<0>(&mText[0]); }
    rapidxml::xml_node<char>* Get() { return mDocument.first_node(); }

private:
    std::string mText;
    rapidxml::xml_document<char> mDocument;
};

// Fixture shared by the plain tests and by the parameterized suites derived from it. GoogleTest
// builds a new object per test, so the controller, its parameters and its call log never carry
// over from one test to the next.
class ParamActions : public testing::Test
{
protected:
    // Runs after the last test of a suite, and derived suites inherit it, so the singleton table
    // does not outlive the suite that filled it.
    static void TearDownTestSuite() { InstrumentParamDescArray::deleteInstance(); }

    // The table has to be filled before CreateParameters, which takes the index of the instrument
    // filled in BuildTable.
    void SetUp() override
    {
        BuildTable();
        mController.CreateParameters(0);
        // The lambda captures the fixture, so an action that keeps this function must not outlive
        // the test. The tests hold their actions in local variables, which are gone before the
        // fixture is.
        mNameToId = [this](const std::string& inName) { return mController.IdOf(inName); };
    }

    std::unique_ptr<ParamInfoModifier> InfoModifier(const std::string& inXml)
    {
        // The node and its text die when this helper returns, while the action lives on in the
        // test. An action must therefore copy what it needs from the XML during Create; a kept
        // node pointer would dangle. The two helpers below rely on the same rule.
        Node node(inXml);
        return ParamInfoModifier::Create(node.Get(), "param_info_modifier", mNameToId, mController);
    }

    // A null inConstants stands for an action declared outside an array, whose names are taken as
    // written.
    std::unique_ptr<ParamLinked> Linked(const std::string& inXml, const ArrayConstants* inConstants = nullptr)
    {
        Node node(inXml);
        return ParamLinked::Create(node.Get(), "param_linked", mNameToId, mController, inConstants);
    }

    std::unique_ptr<ParamReseter> Reseter(const std::string& inXml, const ArrayConstants* inConstants = nullptr)
    {
        Node node(inXml);
        return ParamReseter::Create(node.Get(), "param_reseter", mNameToId, mController, inConstants);
    }

    // The message of the exception that a creation raises ("" when none).
    template <typename Creation>
    std::string FailureOf(Creation inCreate)
    {
        try
        {
            // The lambdas passed in discard the created action, so one that is created by mistake
            // is destroyed at once and the empty result then fails the prefix check. Exceptions
            // not derived from std::exception pass through.
            inCreate();
        }
        catch (const std::exception& inError)
        {
            return inError.what();
        }
        return "";
    }

    std::size_t ListenersOf(const std::string& inName)
    {
        return mController.GetParamInterface(mController.IdOf(inName)).GetListenerCount();
    }

    TestParamController mController;
    ParamNameToIdFunction mNameToId;
};

testing::AssertionResult StartsWith(const std::string& inText, const std::string& inPrefix)
{
    // The character right after the prefix must be the "(" that opens the location, so a message
    // with more text in between is refused. For example, "SrcParam must be discrete: " followed by
    // "(" matches only when the parameter name is empty; with "Gain" in between it does not. The
    // size test comes before the indexing, so a message equal to the prefix fails cleanly.
    if (inText.compare(0, inPrefix.size(), inPrefix) == 0 && inText.size() > inPrefix.size() &&
        inText[inPrefix.size()] == '(')
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "\"" << inText << "\" is not \"" << inPrefix << "\" + location";
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Information modifier

const char kInfoModifier[] = "<param_info_modifier src=\"Mode\" dest=\"Gain\">"
                             "<child name=\"Low\" defaultvalnorm=\"0.1\"/>"
                             "<child name=\"Mid\"/>"
                             "<child name=\"High\" defaultvalnorm=\"abc\"/>"
                             "</param_info_modifier>";

// One row: the value given to "Mode", then the name and default that "Gain" must receive, the
// default as the text the call log prints.
struct InfoCase
{
    float mValue;
    const char* mName;
    const char* mDefault;
};

// GoogleTest finds this overload through the namespace of InfoCase, so it has to stay beside the
// struct. Without it a failing row would be shown as raw bytes, pointers included.
void PrintTo(const InfoCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mName << " at " << inCase.mValue;
}

class InfoModifierChoice : public ParamActions, public testing::WithParamInterface<InfoCase>
{
};

// Entry index = trunc(value * (3 - 1)) of the value "Mode" holds, its nearest step (0.49 is 0.5);
// "defaultvalnorm" absent gives 0.5, not a number gives 0.
TEST_P(InfoModifierChoice, RenamesAndSetsTheDefault)
{
    const InfoCase c = GetParam();
    auto action = InfoModifier(kInfoModifier);
    // Drops whatever creation recorded, so the comparison below sees only the effect of the
    // change.
    mController.TakeCalls();

    mController.Change("Mode", c.mValue);

    // The vectors are compared in order: the name is set before the default, and no third call may
    // follow.
    EXPECT_EQ(mController.TakeCalls(),
              (Calls{std::string("name Gain ") + c.mName, std::string("default Gain ") + c.mDefault}));
    EXPECT_EQ(mController.GetParamInterface(mController.IdOf("Gain")).GetName(), c.mName);
}

// The rows at 0.49 and 0.99 show the snapping to a step. Taken raw, 0.49 * 2 = 0.98 would truncate
// to entry 0 and 0.99 * 2 = 1.98 to entry 1; snapped to 0.5 and 1.0 first, they give entries 1 and
// 2.
INSTANTIATE_TEST_SUITE_P(Table, InfoModifierChoice,
                         testing::Values(InfoCase{0.0f, "Low", "0.1"}, InfoCase{0.24f, "Low", "0.1"},
                                         InfoCase{0.49f, "Mid", "0.5"}, InfoCase{0.5f, "Mid", "0.5"},
                                         InfoCase{0.99f, "High", "0"}, InfoCase{1.0f, "High", "0"}));

TEST_F(ParamActions, InfoModifierRenamesTheHostTitleAndKeepsTheValue)
{
    auto action = InfoModifier(kInfoModifier);
    mController.Change("Gain", 0.8f);
    mController.Change("Mode", 1.0f);
    // The downcast holds because "Gain" is added with AddVstParam. The title is read from the
    // host-facing information, separately from GetName, which the previous suite checks.
    auto& gain = static_cast<VstParam&>(mController.GetParamInterface(mController.IdOf("Gain")));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(gain.getInfo().title)), u"High");
    EXPECT_EQ(gain.GetDefaultValue(), 0.0f);
    // The new default is 0, from the text "abc", yet the value set earlier must survive: changing
    // a default is not a reset.
    EXPECT_EQ(gain.GetValue().GetFloat(), 0.8f);
}

TEST_F(ParamActions, InfoModifierIgnoresOtherParametersAndMissingEntries)
{
    auto action = InfoModifier("<param_info_modifier src=\"Scene\" dest=\"Gain\">"
                               "<child name=\"First\"/><child name=\"Second\"/></param_info_modifier>");
    mController.TakeCalls();

    mController.Change("Gain", 0.1f); // the destination's own change
    // The action does not listen to "Gain", so it is called directly to reach its own check of the
    // parameter id. The value 0 would select the entry "First" if the id were ignored.
    action->OnParamChanged(mController.IdOf("Gain"), ParamValue(0.0f), 2);
    mController.Change("Scene", 1.0f);        // item 3: no entry
    mController.Change("Scene", 2.0f / 3.0f); // item 2: no entry
    EXPECT_EQ(mController.TakeCalls(), Calls{});

    // Item 1 of four: 1/3 * 3 = 1, the second and last entry. It has no "defaultvalnorm", hence
    // 0.5. This also proves that the silence above did not come from an action that never reacts.
    mController.Change("Scene", 1.0f / 3.0f);
    EXPECT_EQ(mController.TakeCalls(), (Calls{"name Gain Second", "default Gain 0.5"}));
}

TEST_F(ParamActions, InfoModifierAttachesToTheSourceOnlyAndDetaches)
{
    // "Mode" may already have listeners of its own, so the test compares with the count before
    // creation and not with zero.
    const std::size_t before = ListenersOf("Mode");
    {
        auto action = InfoModifier(kInfoModifier);
        EXPECT_EQ(ListenersOf("Mode"), before + 1);
        EXPECT_EQ(ListenersOf("Gain"), 0u);
    }
    EXPECT_EQ(ListenersOf("Mode"), before);
}

// Unlike an unknown source, an unknown destination does not stop creation. The change of "Mode"
// must then go by without an exception and without the name landing on some other parameter.
TEST_F(ParamActions, InfoModifierWithAnUnknownDestinationRenamesNothing)
{
    auto action = InfoModifier("<param_info_modifier src=\"Mode\" dest=\"Nothing\"><child name=\"X\"/>"
                               "</param_info_modifier>");
    mController.Change("Mode", 0.0f);
    for (const auto& entry : mController.mParams)
        EXPECT_NE(entry.second->GetName(), "X");
}

TEST_F(ParamActions, DestroyingAfterTheSourceIsGoneRaisesNothing)
{
    auto action = InfoModifier(kInfoModifier);
    auto linked =
        Linked("<param_linked link=\"Link\"><param name=\"MemberA\"/><param name=\"MemberB\"/></param_linked>");
    // Both actions are still attached when their source and link vanish, so their destructors look
    // for parameters that no longer exist.
    mController.Remove("Mode");
    mController.Remove("Link");
    EXPECT_NO_THROW(action.reset());
    EXPECT_NO_THROW(linked.reset());
    // A missing link must not cut the detaching short: the members that still exist have to be
    // released as well.
    EXPECT_EQ(ListenersOf("MemberA"), 0u);
}

// One malformed node and the start of the message it must raise; shared by the failure suites of
// the three actions.
struct FailureCase
{
    const char* mXml;
    const char* mMessage;
};

void PrintTo(const FailureCase& inCase, std::ostream* outStream)
{
    // The length of the node tells apart two cases of one message.
    *outStream << "\"" << inCase.mMessage << "\" (" << std::string(inCase.mXml).size() << ")";
}

class InfoModifierFailure : public ParamActions, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(InfoModifierFailure, FixedTexts)
{
    const std::string message = FailureOf([&] { InfoModifier(GetParam().mXml); });
    EXPECT_TRUE(StartsWith(message, GetParam().mMessage));
}

INSTANTIATE_TEST_SUITE_P(
    Table, InfoModifierFailure,
    testing::Values(FailureCase{"<param_info_modifier src=\"Mode\" dest=\"Gain\"><child name=\"A\"/><param name=\"B\"/>"
                                "</param_info_modifier>",
                                "[DISCRETE PARAM CONVERTER] Unknown node param"},
                    FailureCase{"<param_info_modifier dest=\"Gain\"/>", "Attribute (src) required not defined in param_info_modifier"},
                    FailureCase{"<param_info_modifier src=\"Mode\"/>", "Attribute (dest) required not defined in param_info_modifier"},
                    FailureCase{"<param_info_modifier src=\"Mode\" dest=\"Gain\"><child defaultvalnorm=\"1\"/>"
                                "</param_info_modifier>",
                                "Attribute (name) required not defined in child"}));

TEST_F(ParamActions, InfoModifierWithAnUnknownSourceIsNotCreated)
{
    // Written out in place of EXPECT_THROW because the text is checked too. It is compared whole:
    // this message has no location behind it. The -1 is the id 0xFFFFFFFF of an unknown name,
    // shown as a signed number.
    try
    {
        InfoModifier("<param_info_modifier src=\"Nothing\" dest=\"Gain\"/>");
        FAIL() << "created";
    }
    catch (const std::out_of_range& inError)
    {
        EXPECT_STREQ(inError.what(), "ParamInterface -1 not found");
    }
}

// ---------------------------------------------------------------------------------------------
// Linked parameters

const char kLinked[] = "<param_linked link=\"Link\">"
                       "<param name=\"MemberA\"/><param name=\"MemberB\"/><param name=\"MemberC\"/>"
                       "</param_linked>";

TEST_F(ParamActions, LinkedMembersMoveAloneWhileTheLinkIsOff)
{
    auto action = Linked(kLinked);
    mController.TakeCalls();
    mController.Change("MemberB", 0.7f);
    EXPECT_EQ(mController.TakeCalls(), Calls{});
    EXPECT_EQ(mController.FloatOf("MemberA"), 0.1f);
}

// The first member is rewritten with its own 0.1 along with the others, so a group of three gives
// three begin, set, end triples, nine calls in total.
TEST_F(ParamActions, SwitchingTheLinkOnAlignsEveryMemberOnTheFirst)
{
    auto action = Linked(kLinked);
    mController.TakeCalls();
    mController.Change("Link", 1.0f);
    EXPECT_EQ(mController.TakeCalls(),
              (Calls{"begin 2 MemberA", "set MemberA 0.1 r2", "end 2 MemberA", "begin 2 MemberB", "set MemberB 0.1 r2",
                     "end 2 MemberB", "begin 2 MemberC", "set MemberC 0.1 r2", "end 2 MemberC"}));
    EXPECT_EQ(mController.FloatOf("MemberC"), 0.1f);
    EXPECT_TRUE(action->IsLinkOn());
}

TEST_F(ParamActions, WhileLinkedAChangeIsCopiedToTheOthersOnce)
{
    auto action = Linked(kLinked);
    mController.Change("Link", 1.0f);
    mController.TakeCalls();

    // The parameter that moved is not written again, so two triples are expected and not three.
    // The writes to the other two must not set off a further round of copies.
    mController.Change("MemberB", 0.3f);
    EXPECT_EQ(mController.TakeCalls(), (Calls{"begin 2 MemberA", "set MemberA 0.3 r2", "end 2 MemberA",
                                              "begin 2 MemberC", "set MemberC 0.3 r2", "end 2 MemberC"}));

    // The group already holds 0.3, so repeating it writes nothing.
    mController.Change("MemberB", 0.3f);
    EXPECT_EQ(mController.TakeCalls(), Calls{});
    EXPECT_EQ(mController.FloatOf("MemberA"), 0.3f);
}

// The link value before and after the switch, and whether that step must align the group.
struct LinkSwitchCase
{
    float mFrom;
    float mTo;
    bool mAligns;
};

class LinkSwitch : public ParamActions, public testing::WithParamInterface<LinkSwitchCase>
{
};

// The link is a switch: on strictly above zero; only a change of state aligns.
TEST_P(LinkSwitch, AlignsOnlyWhenSwitchedOn)
{
    const LinkSwitchCase c = GetParam();
    auto action = Linked(kLinked);
    mController.Change("Link", c.mFrom);
    // With the link on this spreads 0.6 to the group, with it off only "MemberA" moves. The log is
    // emptied next, so either way only the switch itself is counted.
    mController.Change("MemberA", 0.6f); // copied or not depending on the state
    mController.TakeCalls();

    mController.Change("Link", c.mTo);
    // Nine is three members times begin, set and end. Going from 0.7 to 1.0 gives none, since the
    // link was on already.
    EXPECT_EQ(mController.TakeCalls().size(), c.mAligns ? 9u : 0u);
    EXPECT_EQ(action->IsLinkOn(), c.mTo > 0.0f);
    if (!action->IsLinkOn())
    {
        // With the link off the shared value is -1, outside the 0 to 1 range of normalized values,
        // so it cannot be mistaken for a value of the group.
        EXPECT_EQ(action->GetSharedValue(), -1.0f);
    }
}

// 0.0001 counts as on, since there is no threshold at one half; -0.5 counts as off, whether the
// link was on or off before.
INSTANTIATE_TEST_SUITE_P(Table, LinkSwitch,
                         testing::Values(LinkSwitchCase{0.0f, 1.0f, true}, LinkSwitchCase{0.0f, 0.0001f, true},
                                         LinkSwitchCase{1.0f, 0.0f, false}, LinkSwitchCase{1.0f, -0.5f, false},
                                         LinkSwitchCase{0.7f, 1.0f, false}, LinkSwitchCase{0.0f, -0.5f, false}));

// While a preset loads, the action follows the state of the link but writes nothing, so the loaded
// values stay as they are, even when they differ within the group. Sharing resumes with the first
// change after loading, not at the moment loading ends.
TEST_F(ParamActions, DuringAPresetLoadTheLinkOnlyFollows)
{
    auto action = Linked(kLinked);
    mController.TakeCalls();
    mController.mPresetLoading = true;
    mController.Change("Link", 1.0f);
    mController.Change("MemberA", 0.9f);
    EXPECT_EQ(mController.TakeCalls(), (Calls{}));
    EXPECT_TRUE(action->IsLinkOn());

    mController.mPresetLoading = false;
    mController.Change("MemberC", 0.4f);
    EXPECT_EQ(mController.TakeCalls(), (Calls{"begin 2 MemberA", "set MemberA 0.4 r2", "end 2 MemberA",
                                              "begin 2 MemberB", "set MemberB 0.4 r2", "end 2 MemberB"}));
}

// The first member holds data: there is no value to align on, so nothing is written.
TEST_F(ParamActions, AnUnreadableFirstMemberIsNotSpreadOverTheGroup)
{
    auto action = Linked("<param_linked link=\"Link\"><param name=\"Blob\"/><param name=\"MemberA\"/>"
                         "<param name=\"MemberB\"/></param_linked>");
    mController.TakeCalls();
    // Has to exist before the link is switched, because the message is logged during that change.
    LogCapture log;
    mController.Change("Link", 1.0f);
    EXPECT_EQ(mController.TakeCalls(), Calls{});
    EXPECT_TRUE(log.Contains("[ParamLinked] cannot read the first linked parameter, group not aligned: "));
    EXPECT_EQ(mController.FloatOf("MemberA"), 0.1f);

    // The link is on all the same: the next change is shared.
    mController.Change("MemberA", 0.25f);
    const Calls calls = mController.TakeCalls();
    ASSERT_EQ(calls.size(), 6u);
    // The group is written in its declared order without the member that moved: entries 0 to 2
    // belong to "Blob" and 3 to 5 to "MemberB", so entry 4 is the middle call of the second
    // triple.
    EXPECT_EQ(calls[4], "set MemberB 0.25 r2");
}

TEST_F(ParamActions, LinkedNamesGoThroughTheArrayConstants)
{
    // Constants are replaced inside a name too: "Member%i" becomes "MemberB", while "%L" is
    // replaced as a whole.
    const ArrayConstants constants = {{"%L", "Link"}, {"%i", "B"}};
    auto action = Linked("<param_linked link=\"%L\"><param name=\"MemberA\"/><param name=\"Member%i\"/>"
                         "</param_linked>",
                         &constants);
    EXPECT_EQ(action->GetLinkId(), mController.IdOf("Link"));
    EXPECT_EQ(action->GetLinkedIds(),
              (std::vector<uint32_t>{mController.IdOf("MemberA"), mController.IdOf("MemberB")}));
    // Outside an array the same text is taken as written.
    EXPECT_FALSE(
        FailureOf([&] { Linked("<param_linked link=\"%L\"><param name=\"MemberA\"/></param_linked>"); }).empty());
}

class LinkedFailure : public ParamActions, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(LinkedFailure, FixedTexts)
{
    const std::size_t linkListeners = ListenersOf("Link");
    const std::size_t memberListeners = ListenersOf("MemberA");
    const std::string message = FailureOf([&] { Linked(GetParam().mXml); });
    EXPECT_TRUE(StartsWith(message, GetParam().mMessage));
    // Creation may fail at different stages, and after a failure neither the link nor a member may
    // keep a listener to an action that does not exist.
    EXPECT_EQ(ListenersOf("Link"), linkListeners);
    EXPECT_EQ(ListenersOf("MemberA"), memberListeners);
}

// Some expected texts end in a space because the location follows it directly; trimming that space
// would make StartsWith fail.
INSTANTIATE_TEST_SUITE_P(
    Table, LinkedFailure,
    testing::Values(
        FailureCase{"<param_linked link=\"LinkData\"><param name=\"MemberA\"/></param_linked>",
                    "[ParamLinked] Link param must be a float param"},
        FailureCase{"<param_linked link=\"Link\"><param name=\"MemberA\"/><member name=\"MemberB\"/>"
                    "</param_linked>",
                    "[ParamLinked] Unknown node member"},
        FailureCase{"<param_linked link=\"Link\"><param name=\"MemberA\"/><param name=\"Gain\"/>"
                    "</param_linked>",
                    "ParamLinked must be used with internal parameters only"},
        FailureCase{"<param_linked link=\"Link\"></param_linked>", "[ParamLinked] Found no parameters to link "},
        FailureCase{"<param_linked><param name=\"MemberA\"/></param_linked>", "Attribute (link) required not defined in param_linked"},
        FailureCase{"<param_linked link=\"Link\"><param/></param_linked>", "Attribute (name) required not defined in param"}));

// A member that names nothing makes attaching fail; the parameters attached before it are left.
TEST_F(ParamActions, LinkedWithAnUnknownMemberLeavesNoListenerBehind)
{
    const std::size_t linkListeners = ListenersOf("Link");
    // "MemberA" comes before the unknown name on purpose, so that there is something to undo when
    // the lookup of "Nothing" throws.
    EXPECT_THROW(Linked("<param_linked link=\"Link\"><param name=\"MemberA\"/><param name=\"Nothing\"/>"
                        "</param_linked>"),
                 std::out_of_range);
    EXPECT_EQ(ListenersOf("Link"), linkListeners);
    EXPECT_EQ(ListenersOf("MemberA"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Reseter

const char kReseter[] = "<param_reseter src=\"Mode\">"
                        "<child name=\"C\"><param name=\"MemberA\" defaultvalnorm=\"0.9\"/>"
                        "<param name=\"Gain\" defaultvalnorm=\"0.25\"/></child>"
                        "<child name=\"A\"><param name=\"Gain\" defaultvalnorm=\"0.1\"/><note name=\"Cutoff\"/></child>"
                        "<child name=\"B\"><param name=\"Cutoff\"/></child>"
                        "</param_reseter>";

// The value given to "Mode" and the exact writes it must cause, in order.
struct ResetCase
{
    float mValue;
    std::vector<std::string> mWrites;
};

void PrintTo(const ResetCase& inCase, std::ostream* outStream)
{
    *outStream << inCase.mValue;
}

class ReseterChoice : public ParamActions, public testing::WithParamInterface<ResetCase>
{
};

// Item = trunc(value * 2) of "A", "B", "C", of the value "Mode" holds, its nearest step (0.49 is
// 0.5); the child is found by its name, not its position.
TEST_P(ReseterChoice, WritesTheChildOfTheItem)
{
    auto action = Reseter(kReseter);
    mController.TakeCalls();
    mController.Change("Mode", GetParam().mValue);
    EXPECT_EQ(mController.TakeCalls(), GetParam().mWrites);
}

// The children are declared as C, A, B while the items run A, B, C. Value 0 is item 0, "A", and
// writes 0.1 to "Gain"; picking by position would have taken child "C". The "note" node inside "A"
// names "Cutoff" but causes no write. Value 1 is item 2, "C", whose two settings are written in
// the order of the XML.
INSTANTIATE_TEST_SUITE_P(Table, ReseterChoice,
                         testing::Values(ResetCase{0.0f, {"set Gain 0.1 r2"}}, ResetCase{0.24f, {"set Gain 0.1 r2"}},
                                         // no "defaultvalnorm": the parameter's reset value
                                         ResetCase{0.49f, {"set Cutoff 0.3 r2"}}, ResetCase{0.5f, {"set Cutoff 0.3 r2"}},
                                         ResetCase{1.0f, {"set MemberA 0.9 r2", "set Gain 0.25 r2"}}));

TEST_F(ParamActions, ReseterActsOncePerNewValue)
{
    auto action = Reseter(kReseter);
    mController.TakeCalls();
    mController.Change("Mode", 0.5f);
    mController.Change("Mode", 0.5f);
    // The second change brings the same value and writes nothing, so only the single setting of
    // "B" is recorded.
    EXPECT_EQ(mController.TakeCalls().size(), 1u);
    mController.Change("Mode", 0.0f);
    mController.Change("Mode", 0.5f);
    // Leaving and coming back counts as new each time: "A" writes "Gain" once and "B" writes
    // "Cutoff" once.
    EXPECT_EQ(mController.TakeCalls().size(), 2u);

    // Notifications of other parameters are not its business.
    action->OnParamChanged(mController.IdOf("Gain"), ParamValue(1.0f), 2);
    EXPECT_EQ(mController.TakeCalls().size(), 0u);
}

// The two "X" children and "Y" make three, which equals the number of items, so the duplicate
// passes the count check and "Z" is left with no child. The first "X" wins with 0.1, and switching
// to "Z" leaves that value alone.
TEST_F(ParamActions, ReseterUsesTheFirstOfTwoChildrenOfOneName)
{
    auto action = Reseter("<param_reseter src=\"Type\">"
                          "<child name=\"X\"><param name=\"Dest\" defaultvalnorm=\"0.1\"/></child>"
                          "<child name=\"X\"><param name=\"Dest\" defaultvalnorm=\"0.2\"/></child>"
                          "<child name=\"Y\"><param name=\"Dest\" defaultvalnorm=\"0.3\"/></child>"
                          "</param_reseter>");
    mController.TakeCalls();
    mController.Change("Type", 0.0f);
    mController.Change("Type", 1.0f); // "Z" has no child
    EXPECT_EQ(mController.TakeCalls(), (Calls{"set Dest 0.1 r2"}));
    EXPECT_EQ(mController.FloatOf("Dest"), 0.1f);
}

// An unknown parameter in a setting does not stop creation. The setting stays with the id
// 0xFFFFFFFF and the value 0.5, and it is still sent to the controller, where the log prints that
// id as 4294967295.
TEST_F(ParamActions, ReseterKeepsASettingOfAnUnknownParameter)
{
    auto action = Reseter("<param_reseter src=\"Type\"><child name=\"X\"><param name=\"Nothing\"/></child>"
                          "<child name=\"Y\"/><child name=\"Z\"/></param_reseter>");
    // An assertion and not an expectation, because the lines after it index the first setting.
    ASSERT_EQ(action->GetChildren()[0].mSettings.size(), 1u);
    EXPECT_EQ(action->GetChildren()[0].mSettings[0].mParamId, 0xFFFFFFFFu);
    EXPECT_EQ(action->GetChildren()[0].mSettings[0].mValue, 0.5f);
    mController.TakeCalls();
    mController.Change("Type", 0.0f);
    EXPECT_EQ(mController.TakeCalls(), (Calls{"set 4294967295 0.5 r2"}));
}

TEST_F(ParamActions, ReseterNamesGoThroughTheArrayConstantsExceptItemNames)
{
    // The entry from "X" to "Y" is the trap: if item names were replaced too, the first child
    // would become "Y".
    const ArrayConstants constants = {{"%s", "Type"}, {"%p", "Dest"}, {"X", "Y"}};
    auto action = Reseter("<param_reseter src=\"%s\"><child name=\"X\"><param name=\"%p\" defaultvalnorm=\"0.7\"/>"
                          "</child><child name=\"Y\"/><child name=\"Z\"/></param_reseter>",
                          &constants);
    EXPECT_EQ(action->GetSourceId(), mController.IdOf("Type"));
    EXPECT_EQ(action->GetChildren()[0].mItemName, "X");
    EXPECT_EQ(action->GetChildren()[0].mSettings[0].mParamId, mController.IdOf("Dest"));
}

class ReseterFailure : public ParamActions, public testing::WithParamInterface<FailureCase>
{
};

TEST_P(ReseterFailure, FixedTexts)
{
    const std::size_t listeners = ListenersOf("Mode");
    const std::string message = FailureOf([&] { Reseter(GetParam().mXml); });
    EXPECT_TRUE(StartsWith(message, GetParam().mMessage));
    // A refused node must leave "Mode" with the listeners it had before.
    EXPECT_EQ(ListenersOf("Mode"), listeners);
}

// An unknown source is reported here as not discrete, with an empty name, and not as out_of_range.
// The rows with an unknown node or a nameless child also hold fewer than three children, yet their
// own message is expected, so those checks come before the count. The count check catches a
// repeated name only when it changes the total: A, B, C, A is four against three items.
INSTANTIATE_TEST_SUITE_P(
    Table, ReseterFailure,
    testing::Values(
        FailureCase{"<param_reseter src=\"Gain\"/>", "[ParamReseter] SrcParam must be discrete: Gain"},
        FailureCase{"<param_reseter src=\"Nothing\"/>", "[ParamReseter] SrcParam must be discrete: "},
        FailureCase{"<param_reseter src=\"Mode\"><child name=\"A\"/><item name=\"B\"/></param_reseter>",
                    "[ParamReseter] Unknown node item"},
        FailureCase{"<param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"D\"/><child name=\"B\"/>"
                    "</param_reseter>",
                    "[ParamReseter] Child name:  D not in params names."},
        FailureCase{"<param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"B\"/></param_reseter>",
                    "[ParamReseter] Number of child:  2 != Numbers of param values: 3"},
        FailureCase{"<param_reseter src=\"Mode\"><child name=\"A\"/><child name=\"B\"/><child name=\"C\"/>"
                    "<child name=\"A\"/></param_reseter>",
                    "[ParamReseter] Number of child:  4 != Numbers of param values: 3"},
        FailureCase{"<param_reseter><child name=\"A\"/></param_reseter>", "Attribute (src) required not defined in param_reseter"},
        FailureCase{"<param_reseter src=\"Mode\"><child/></param_reseter>", "Attribute (name) required not defined in child"},
        FailureCase{"<param_reseter src=\"Mode\"><child name=\"A\"><param/></child><child name=\"B\"/>"
                    "<child name=\"C\"/></param_reseter>",
                    "Attribute (name) required not defined in param"}));

} // namespace ParamActions_test
} // namespace
