// The hardware controller description: what reading makes of each element and attribute, every
// rejection with its text, the state a failure leaves, and the controller names of a file.

#include "wrapperlib/tests/FakeMidiOutput.h"
#include "wrapperlib/tests/LogCapture.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include "tests/support/CraftedXml.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/ContentFiles.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
namespace OutputMidiManagerFile_test {

namespace {

using namespace Corvane;
using namespace Corvane::WrapperLib;
using Action = OutputMidiManager::Action;
using Controller = OutputMidiManager::Controller;

// Feeds short controller descriptions to an output manager on fake devices and compares the
// records it builds, or the error it raises, with what is expected. Document and PadWith wrap a
// fragment in the elements around it, NameToId resolves parameter names, and the fixture's Read
// turns an exception into its text. Several tests read more than once into the same manager,
// because each read must replace the result of the one before. The last tests use real files to
// check the name listing, the documented example and the bounds on depth and size.
const std::map<std::string, std::uint32_t> kParams = {{"Gain", 10}, {"Mode", 11}, {"Label", 12}, {"Hardware Display", 13}};

// An unknown name gives 0xFFFFFFFF, which the manager reports as a bad parameter name, as the
// "Volume" case shows.
std::uint32_t NameToId(const std::string& inName)
{
    const auto it = kParams.find(inName);
    return it == kParams.end() ? 0xFFFFFFFFu : it->second;
}

// The default may name a controller that inControllers does not declare; some tests rely on that.
std::string Document(const std::string& inControllers, const std::string& inDefault = "Pad")
{
    return "<rootnode><defaultcontroller name=\"" + inDefault + "\"/>" + inControllers + "</rootnode>";
}

// One controller "Pad" on port "Pad Out" with the given actions.
std::string PadWith(const std::string& inActions)
{
    return Document("<controller name=\"Pad\" midiname=\"Pad Out\">" + inActions + "</controller>");
}

class OutputMidiManagerFileTest : public ::testing::Test
{
protected:
    // Reads the text; the exception's text when it throws, else empty.
    std::string Read(const std::string& inText)
    {
        try
        {
            // The returned bool is dropped, so an empty text means only that nothing was thrown. A
            // document without a root element is refused by returning false, which is why the test
            // for it calls LoadFromString directly.
            mManager.LoadFromString(inText, NameToId);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return std::string();
    }
    // Returned by value, so it is a snapshot: call it again after another Read.
    Controller Pad() { return mManager.FindController("Pad"); }

    // Declared before the manager, whose initialiser takes its seams; members are built in this
    // order and destroyed in reverse.
    test::FakeMidiOutput mFake;
    OutputMidiManager mManager{nullptr, mFake.Seams()};
};

// mText only labels a failure, and mError is a part of the exception's text, not the whole.
struct RejectedCase
{
    const char* mText;
    std::string mDocument;
    std::string mError;
};

TEST_F(OutputMidiManagerFileTest, EveryRejectionNamesTheControllerAndTheFault)
{
    // Each document has one fault in an otherwise acceptable description, so the text found can be
    // tied to that fault. The boundaries are tested from just outside: version 3 where 2 is the
    // highest, onvalue 128 and -1 where 0 to 127 is allowed, itemid 128. The group and single
    // forms of an action are both covered, since they are told apart by the element name "actions"
    // or "action" and refuse each other's attributes.
    const std::vector<RejectedCase> cases = {
        {"no default", "<rootnode><controller name=\"Pad\" midiname=\"A\"/></rootnode>", "Node (defaultcontroller) required not defined"},
        {"default without name", "<rootnode><defaultcontroller/><controller name=\"Pad\" midiname=\"A\"/></rootnode>", "Attribute (name) required not defined"},
        {"no midiname", Document("<controller name=\"Pad\"/>"), "Attribute (midiname) required not defined"},
        {"one input for two outputs", Document("<controller name=\"Pad\" midiname=\"A\" midiname=\"B\" inputname=\"I\"/>"),
         "<xml string>: Pad : there must be as much midi input names as output names.(or don't give any input name to use the same as output)."},
        {"openoutput", Document("<controller name=\"Pad\" midiname=\"A\" openoutput=\"yes\"/>"), "required 0 or 1 instead of : yes"},
        {"unknown type", PadWith("<action type=\"blink\" version=\"1\" init=\"\" itemid=\"1\"/>"), "Pad: Unknown midi message type 'blink'"},
        {"version text", PadWith("<action type=\"set_led\" version=\"two\" init=\"\" itemid=\"1\"/>"), "Pad: Bad version for action node: 'two'"},
        {"version 3", PadWith("<action type=\"set_led\" version=\"3\" init=\"\" itemid=\"1\"/>"), "Pad: Bad version for action node: '3'. Max version is 2"},
        {"colour on 1", PadWith("<action type=\"set_led_color\" version=\"1\" init=\"\" itemid=\"1\"/>"), "Pad: Action 'set_led_color' not supported by protocol version 1"},
        {"lcd on 1", PadWith("<action type=\"lcd\" version=\"1\" param=\"Label\"/>"), "Pad: Action 'lcd' not supported by protocol version 1"},
        {"send group", PadWith("<actions type=\"send_current_values\" version=\"1\"><init/></actions>"), "Pad: Action 'send_current_values' not supported by protocol version 1"},
        {"lcd at init", PadWith("<action type=\"lcd\" version=\"2\" init=\"\"/>"), "Pad: lcd action can't be done at init."},
        {"lcd group at init", PadWith("<actions type=\"lcd\" version=\"2\"><init/></actions>"), "Pad: lcd or display_value action can't be done at init."},
        {"action without target", PadWith("<action type=\"set_led\" version=\"1\" itemid=\"1\"/>"),
         "  Pad: single action node requires \"init\" or \"param\" attribute.\n  Did you mean \"actions\" instead of \"action\" ?\n"},
        {"group with target", PadWith("<actions type=\"set_led\" version=\"1\" init=\"\"/>"),
         "  Pad: actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n  Did you mean \"action\" instead of \"actions\" ?\n"},
        {"unknown parameter", PadWith("<action type=\"set_led\" version=\"1\" param=\"Volume\" itemid=\"1\"/>"), "Pad: bad parameter name: Volume"},
        {"onvalue on lcd", PadWith("<action type=\"lcd\" version=\"2\" param=\"Label\" onvalue=\"1\"/>"), "Pad: lcd: can't have 'onvalue' attribute."},
        {"onvalue text", PadWith("<action type=\"set_led\" version=\"1\" init=\"\" itemid=\"1\" onvalue=\"on\"/>"), "Pad: Bad onvalue: on"},
        {"onvalue 128", PadWith("<action type=\"set_led\" version=\"1\" init=\"\" itemid=\"1\" onvalue=\"128\"/>"), "Pad: onvalue must be between 0 and 127."},
        {"onvalue -1", PadWith("<action type=\"set_led\" version=\"1\" init=\"\" itemid=\"1\" onvalue=\"-1\"/>"), "Pad: onvalue must be between 0 and 127."},
        {"both cc modes", PadWith("<action type=\"set_led\" version=\"1\" param=\"Gain\" itemid=\"1\" transmitfromcc=\"1\" onlyfromcc=\"0\"/>"),
         "Pad: can't have both transmitfromcc and onlyfromcc."},
        {"cc mode text", PadWith("<action type=\"set_led\" version=\"1\" param=\"Gain\" itemid=\"1\" onlyfromcc=\"true\"/>"), "required 0 or 1 instead of : true"},
        {"items on lcd", PadWith("<action type=\"lcd\" version=\"2\" param=\"Label\" itemid=\"3\"/>"),
         "Pad: lcd action can't have an itemid attribute or a list of items.'"},
        {"itemid and items", PadWith("<action type=\"set_led\" version=\"1\" param=\"Mode\" itemid=\"3\"><item itemid=\"1\"/></action>"),
         "Pad: action on init : can't have an itemid attribute and a list of items'"},
        {"neither", PadWith("<actions type=\"set_led\" version=\"1\"><param param=\"Mode\"/></actions>"),
         "Pad: action on param Mode: must have either an itemid attribute or a list of items'"},
        {"itemid text", PadWith("<action type=\"set_led\" version=\"1\" init=\"\" itemid=\"x1\"/>"), "Pad: Bad itemid: x1"},
        // Protocol 2 keeps 7 bits a byte: a larger item would change the message.
        {"itemid 128", PadWith("<action type=\"set_led\" version=\"2\" init=\"\" itemid=\"128\"/>"), "Pad: itemid must be between 0 and 127."},
        {"item 200", PadWith("<action type=\"set_led\" version=\"2\" param=\"Mode\"><item itemid=\"200\"/></action>"), "Pad: itemid must be between 0 and 127."},
        {"item both", PadWith("<action type=\"set_led\" version=\"1\" param=\"Mode\"><item itemid=\"1\" all_items_off=\"1\"/></action>"),
         "Pad: must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)"},
        {"item 0", PadWith("<action type=\"set_led\" version=\"1\" param=\"Mode\"><item itemid=\"0\"/></action>"),
         "Pad: cannot have itemid=0. You must use all_items_off='1' (all others items are off)"},
        {"all off 0", PadWith("<action type=\"set_led\" version=\"1\" param=\"Mode\"><item all_items_off=\"0\"/></action>"),
         "Pad: noitem=1 is the only syntax enabled with attribute all_items_off"},
        {"flags text", PadWith("<flags display_values=\"on\"/>"), "required 0 or 1 instead of : on"},
    };
    for (const RejectedCase& c : cases)
    {
        // All cases go through one manager, so a case also shows that a failed read does not
        // hinder the next.
        const std::string error = Read(c.mDocument);
        EXPECT_NE(error.find(c.mError), std::string::npos) << c.mText << ": " << error;
        // Most documents declare a default "Pad", yet it must not be selected, nor its port
        // opened, once reading has failed.
        EXPECT_TRUE(mManager.GetCurrentControllerName().empty()) << c.mText;
        EXPECT_FALSE(mManager.IsOutputOpen()) << c.mText;
    }
}

TEST_F(OutputMidiManagerFileTest, ActionsBecomeRecordsInReadingOrder)
{
    // One document gathers the spellings reading accepts: repeated midiname and inputname
    // attributes, numbers in decimal, hexadecimal and octal, a version with a blank before and a
    // letter after its digit, and single actions next to groups. Changing an element here shifts
    // the indexes checked below.
    ASSERT_EQ(Read(Document(R"(<controller name="Pad" midiname="A" midiname="B" openoutput="0">
        <flags display_values="1"/>
        <action type="set_value" version="2" init="1" param="Gain" itemid="12" onvalue="0x40"/>
        <action type="send_current_values" param="Gain"/>
        <action type="set_led" version=" 2x" param="Mode" onvalue="010" transmitfromcc="1">
          <item itemid="3"/><item all_items_off="1"/><item itemid="7"/>
        </action>
        <actions type="set_led_color" version="2">
          <param param="Gain" itemid="5" onlyfromcc="1" onvalue="127"/>
          <init itemid="6" transmitfromcc="0"/>
        </actions>
        <actions type="lcd" version="2"><param param="Label"/></actions>
      </controller>
      <controller name="Keys" midiname="K1" midiname="K2" inputname="In1" inputname="In2"/>)")),
              "");
    const Controller pad = Pad();
    EXPECT_EQ(pad.outputNames, (std::vector<std::string>{"A", "B"}));
    // Without any inputname the inputs take the output names, position by position.
    EXPECT_EQ(pad.inputNames, pad.outputNames);
    EXPECT_FALSE(pad.openOutput);
    EXPECT_EQ(pad.flags, 1u);
    // -1 means that no output position has been chosen.
    EXPECT_EQ(pad.selectedOutput, -1);

    // Init and parameter actions go to separate lists, each in document order. These two are the
    // single set_value and the init child of the set_led_color group.
    ASSERT_EQ(pad.initActions.size(), 2u);
    EXPECT_EQ(pad.initActions[0].kind, OutputMidiManager::kSetValue);
    EXPECT_EQ(pad.initActions[0].version, 2u);
    // An action with both attributes becomes an init action only, and -1 marks that it belongs to
    // no parameter.
    EXPECT_EQ(pad.initActions[0].paramId, -1) << "init wins over param";
    EXPECT_EQ(pad.initActions[0].itemId, 12u);
    // The prefix 0x makes the text hexadecimal: 0x40 is 64.
    EXPECT_EQ(pad.initActions[0].onValue, 64);
    EXPECT_EQ(pad.initActions[1].kind, OutputMidiManager::kSetLedColor);
    EXPECT_EQ(pad.initActions[1].itemId, 6u);
    // ccMode is 0 for transmitfromcc="0", 1 for transmitfromcc="1" and 2 for onlyfromcc="1", as
    // the checks below show for the other two.
    EXPECT_EQ(pad.initActions[1].ccMode, 0);

    ASSERT_EQ(pad.paramActions.size(), 4u);
    EXPECT_EQ(pad.paramActions[0].kind, OutputMidiManager::kSendCurrentValues);
    // The element has no version attribute, so version 1 applies.
    EXPECT_EQ(pad.paramActions[0].version, 1u);
    EXPECT_EQ(pad.paramActions[1].kind, OutputMidiManager::kSetLed);
    // The text " 2x" reads as 2: the leading blank is skipped and what follows the digits is
    // ignored.
    EXPECT_EQ(pad.paramActions[1].version, 2u);
    EXPECT_EQ(pad.paramActions[1].paramId, 11);
    // An all_items_off entry is kept as 0 at its own position, so the positions still match the
    // parameter's values. That is why a list refuses itemid="0": the two could not be told apart.
    EXPECT_EQ(pad.paramActions[1].itemIds, (std::vector<std::uint32_t>{3, 0, 7}));
    // The leading zero makes "010" octal, hence 8 and not 10.
    EXPECT_EQ(pad.paramActions[1].onValue, 8);
    EXPECT_EQ(pad.paramActions[1].ccMode, 1);
    EXPECT_EQ(pad.paramActions[2].ccMode, 2);
    EXPECT_EQ(pad.paramActions[2].onValue, 127);
    EXPECT_EQ(pad.paramActions[3].kind, OutputMidiManager::kLcd);
    EXPECT_EQ(pad.paramActions[3].paramId, 12);
    // -1 marks an action without an onvalue, which is distinct from a fixed value of 0.
    EXPECT_EQ(pad.paramActions[3].onValue, -1);

    const Controller keys = mManager.FindController("Keys");
    // With as many inputs as outputs, the two lists pair by position: K1 with In1 and K2 with In2.
    EXPECT_EQ(keys.inputNames, (std::vector<std::string>{"In1", "In2"}));
    // A declared controller opens its output unless openoutput="0" says otherwise.
    EXPECT_TRUE(keys.openOutput);
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Pad");
}

TEST_F(OutputMidiManagerFileTest, FlagsApplyInDocumentOrderWhereverTheyStand)
{
    // The attribute both sets and clears bit 0. Here 1 comes first and 0 last, so the bit ends
    // cleared although an action stands between them.
    ASSERT_EQ(Read(PadWith(R"(<flags display_values="1"/><action type="set_led" version="1" init="" itemid="1"/><flags display_values="0"/>)")), "");
    EXPECT_EQ(Pad().flags, 0u);
    ASSERT_EQ(Read(PadWith(R"(<action type="set_led" version="1" init="" itemid="0"/><flags display_values="1"/>)")), "");
    EXPECT_EQ(Pad().flags, 1u);
    // Item 0 is refused only inside an item list, where it means that all items are off.
    EXPECT_EQ(Pad().initActions.at(0).itemId, 0u) << "an action on item 0 is accepted";
}

TEST_F(OutputMidiManagerFileTest, AnUnknownDefaultAddsAnEmptyControllerThatIsSelected)
{
    // Only "Pad" is declared, so the default "Ghost" has to be created during the read.
    ASSERT_EQ(Read(Document("<controller name=\"Pad\" midiname=\"A\"/>", "Ghost")), "");
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Ghost");
    const Controller ghost = mManager.FindController("Ghost");
    // The added controller has no output to open, unlike a declared one, where opening is the
    // default.
    EXPECT_FALSE(ghost.openOutput);
    EXPECT_TRUE(ghost.outputNames.empty());
    std::vector<std::string> names;
    mManager.GetControllerNames(names);
    // It is appended behind the declared controllers, so their order does not change.
    EXPECT_EQ(names, (std::vector<std::string>{"Pad", "Ghost"}));
}

TEST_F(OutputMidiManagerFileTest, AFailureKeepsWhatWasReadBeforeItAndNoCurrentController)
{
    // A good description comes first, so the checks after the failure can tell whether its
    // controller and selection are really gone.
    ASSERT_EQ(Read(Document("<controller name=\"Keys\" midiname=\"K\"/>", "Keys")), "");
    EXPECT_EQ(mManager.GetCurrentControllerName(), "Keys");
    // Reading stops at version 9 in the second action of "Bad". "Pad" is complete by then, "Bad"
    // has its first action, and "Late" is never reached.
    const std::string error = Read(Document(R"(<controller name="Pad" midiname="A"/>
        <controller name="Bad" midiname="B"><action type="set_led" version="1" init="" itemid="1"/>
          <action type="set_led" version="9" init="" itemid="2"/></controller>
        <controller name="Late" midiname="C"/>)"));
    EXPECT_NE(error.find("Bad: Bad version"), std::string::npos) << error;
    std::vector<std::string> names;
    mManager.GetControllerNames(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Pad", "Bad"})) << "the earlier description is gone";
    // The controller is already in the list while its actions are being read, so a failure leaves
    // it there half filled.
    EXPECT_EQ(mManager.FindController("Bad").initActions.size(), 1u) << "with the actions read before it";
    EXPECT_TRUE(mManager.GetCurrentControllerName().empty());
    EXPECT_FALSE(mManager.IsOutputOpen());
}

TEST_F(OutputMidiManagerFileTest, MissingRootOrControllersAndBrokenXmlLeaveTheManagerEmpty)
{
    test::LogCapture log;
    // A wrong root element is reported by a false result and a log line, not by an exception.
    EXPECT_FALSE(mManager.LoadFromString("<other/>", NameToId));
    EXPECT_TRUE(log.Contains("Error on opening XML file : <xml string>"));
    // A default alone is not enough; without a controller element the text is refused the same
    // way.
    EXPECT_FALSE(mManager.LoadFromString("<rootnode><defaultcontroller name=\"Pad\"/></rootnode>", NameToId));
    EXPECT_TRUE(log.Contains("<xml string>: no output midi config."));

    // Fills the manager again, so that the empty name list checked below proves that a broken text
    // clears the earlier description.
    ASSERT_EQ(Read(PadWith("")), "");
    // Broken XML is logged and the parser's own exception still reaches the caller, so callers
    // have to handle both false and a throw.
    EXPECT_THROW(mManager.LoadFromString("<rootnode><controller", NameToId), rapidxml::parse_error);
    EXPECT_TRUE(log.Contains("Error when parsing xml string: "));
    std::vector<std::string> names;
    mManager.GetControllerNames(names);
    EXPECT_TRUE(names.empty());
    // A path that cannot be opened gives false as well, without throwing.
    EXPECT_FALSE(mManager.LoadFromFile("/nonexistent/controllers.prefmidi.xml", NameToId));
}

TEST_F(OutputMidiManagerFileTest, ControllerNamesOfAFileEndWithAnUndeclaredDefault)
{
    testsupport::TempDir folder;
    const std::string path = folder / "controllers.prefmidi.xml";
    // Each call replaces the whole file. The stream is a temporary, so it is flushed and closed at
    // the end of the statement, before the file is parsed.
    auto write = [&path](const std::string& inText) { std::ofstream(path, std::ios::binary) << inText; };

    // Only controller elements count, so the midiconfig name stays out, while the undeclared
    // "Ghost" is appended last.
    write(Document("<controller name=\"Pad\" midiname=\"A\"/><controller name=\"Keys\" midiname=\"B\"/>"
                   "<midiconfig name=\"Not a controller\"/>",
                   "Ghost"));
    EXPECT_EQ(mManager.ParseControllerNames(path), (std::vector<std::string>{"Pad", "Keys", "Ghost"}));
    // This default is declared, so it must not appear a second time.
    write(Document("<controller name=\"Pad\" midiname=\"A\"/><controller name=\"Keys\" midiname=\"B\"/>", "Keys"));
    EXPECT_EQ(mManager.ParseControllerNames(path), (std::vector<std::string>{"Pad", "Keys"}));

    test::LogCapture log;
    // A default without any controller gives an empty list, not a list holding just the default.
    write("<rootnode><defaultcontroller name=\"Pad\"/></rootnode>");
    EXPECT_TRUE(mManager.ParseControllerNames(path).empty());
    EXPECT_TRUE(log.Contains(": no MIDI controller."));
    EXPECT_TRUE(mManager.ParseControllerNames(folder / "missing.xml").empty());
    EXPECT_TRUE(log.Contains("Error on opening XML file : "));
    // A controller without a name is an error even when only the names are wanted, and it throws
    // where an absent file merely gives an empty list.
    write(Document("<controller midiname=\"A\"/>"));
    EXPECT_THROW(mManager.ParseControllerNames(path), CException);
}

TEST_F(OutputMidiManagerFileTest, TheDocumentedExampleIsAValidDescription)
{
    const std::string path = test::RepositoryRoot() + "/docs/examples/controllers.prefmidi.xml";
    // An unknown parameter name would throw here, so each parameter the example uses must be in
    // kParams.
    ASSERT_TRUE(mManager.LoadFromFile(path, NameToId));
    EXPECT_EQ(mManager.ParseControllerNames(path), (std::vector<std::string>{"Desk", "Pad"}));
    EXPECT_EQ(Pad().initActions.size(), 1u);
    // Bit 0 is the one that display_values sets.
    EXPECT_TRUE(mManager.FindController("Desk").flags & 1u);
}

TEST_F(OutputMidiManagerFileTest, DeepOrLargeControllerFilesAreRefusedByEveryReader)
{
    testsupport::TempDir folder;
    const std::string deep = folder / "deep.prefmidi.xml";
    const std::string large = folder / "large.prefmidi.xml";
    // The nesting of 50000 levels is far past the limit of 256 and would strain a reader that
    // recurses once for each level.
    const std::string deepText = Document("<controller name=\"Pad\" midiname=\"A\">" +
                                          testsupport::NestedElements(50000) + "</controller>");
    std::ofstream(deep, std::ios::binary) << deepText;
    // The file starts with a valid description, so its size is the only reason to refuse it.
    std::ofstream(large, std::ios::binary) << PadWith("");
    std::filesystem::resize_file(large, 400ull << 20); // claims 400 MB, holds nothing on disk

    const std::pair<std::string, std::string> files[] = {{deep, "nested deeper than 256 levels"},
                                                         {large, "larger than 8388608 bytes"}};
    for (const auto& [path, reason] : files)
    {
        test::LogCapture log;
        const std::uint64_t before = testsupport::BytesReadByProcess();
        EXPECT_THROW(mManager.ParseControllerNames(path), XmlRefused) << path;
        EXPECT_THROW(mManager.LoadFromFile(path, NameToId), XmlRefused) << path;
        // Allows each of the two readers one pass over the deep file, plus 64 KiB for other reads.
        // For the large file this shows that it is refused by its size without its content being
        // read.
        EXPECT_LT(testsupport::BytesReadByProcess() - before, 2 * deepText.size() + (64u << 10)) << path;
        // One line from each reader: ParseControllerNames and LoadFromFile must log the same
        // refusal.
        EXPECT_EQ(log.Count("[XML] " + path + " refused: " + reason), 2u) << path;
        std::vector<std::string> names;
        mManager.GetControllerNames(names);
        EXPECT_TRUE(names.empty()) << path;
    }
    // A description given as text has the controller file's bounds, not the reader's defaults.
    const std::pair<std::string, std::string> texts[] = {
        {deepText, "nested deeper than 256 levels"},
        {PadWith(std::string((8u << 20) + 1, ' ')), "larger than 8388608 bytes"}};
    // The second text has 8388609 blanks, one more than the limit even before its markup is
    // counted.
    for (const auto& [text, reason] : texts)
    {
        // A fresh capture for each text keeps the count at one.
        test::LogCapture log;
        EXPECT_THROW(mManager.LoadFromString(text, NameToId), XmlRefused) << reason;
        EXPECT_EQ(log.Count("[XML] <xml string> refused: " + reason), 1u);
    }
}

} // namespace

} // namespace OutputMidiManagerFile_test
} // namespace
