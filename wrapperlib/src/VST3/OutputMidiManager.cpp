/*
 * Reads controller descriptions from XML, opens the MIDI output of the selected controller and
 * turns parameter changes into MIDI messages for its device. Loading clears the old records, fills
 * each controller's init and parameter actions, then opens the default controller, which sends its
 * init actions. Loading also drops the parameter listeners, so RegisterParamListeners has to be
 * called afterwards. From then on OnParamChanged filters changes by their reason and passes them
 * to PerformAction, which builds messages and pushes them to the send queue. Records, current name
 * and port share mLock, which must be recursive because locked methods call each other.
 */
#include "wrapperlib/src/VST3/OutputMidiManager.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"
#include "wrapperlib/src/VST3/ExpMidiMessage.h"
#include "wrapperlib/src/VST3/MidiSendQueue.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace Corvane {
namespace WrapperLib {

namespace {

constexpr const char* kMidiCategory = "midi";
constexpr const char* kStringSource = "<xml string>";
constexpr std::size_t kDisplayLineLength = ExpMidiMessage49::kLineLength;

// Indexed by action kind: the parser returns the position of the matching name as the kind, so the
// order here must agree with the enumerators.
constexpr const char* kKindNames[OutputMidiManager::kKindCount] = {"set_value", "set_led", "set_led_color", "lcd",
                                                                    "send_current_values"};
// Which protocol versions (1, 2) have a handler for each kind; "send_current_values" is no message.
constexpr bool kKindVersions[OutputMidiManager::kKindCount][2] = {
    {true, true}, {true, true}, {false, true}, {false, true}, {false, false}};

using ItemBuilder = juce::MidiMessage (*)(int, int);
// Indexed by protocol version minus one. Colours and display texts need no such table because
// protocol 2 alone handles them.
constexpr ItemBuilder kValueBuilders[2] = {&ExpMidiMessage32::BuildSetValue, &ExpMidiMessage49::BuildSetValue};
constexpr ItemBuilder kLedBuilders[2] = {&ExpMidiMessage32::BuildSetLed, &ExpMidiMessage49::BuildSetLed};

using XmlNode = rapidxml::xml_node<char>;
using XmlAttribute = rapidxml::xml_attribute<char>;

// A controller file is a MIDI configuration file as well: the same bound on its size.
XmlLimits ControllerFileLimits()
{
    XmlLimits limits;
    limits.mMaxBytes = JuceCorvaneLib::MidiConfigManager::kMaxFileBytes;
    return limits;
}

std::string Text(const XmlAttribute* inAttribute)
{
    // A missing attribute reads as an empty text, so callers that need it must check for it first.
    return inAttribute ? xml_tools::GetAttributeText(inAttribute) : std::string();
}

std::string NodeName(const XmlNode* inNode)
{
    // The length is passed along because rapidxml gives names as pointer and size, and a
    // terminator is not guaranteed in each parse mode.
    return std::string(inNode->name(), inNode->name_size());
}

// Leading blanks skipped, at least one digit, text after the digits ignored, 32 bits at most.
bool ParseUnsigned(const std::string& inText, std::uint32_t& outValue)
{
    // For example " 12abc" gives 12, while an empty text, "abc" and "-1" are refused. outValue is
    // left untouched on failure.
    std::size_t i = 0;
    while (i < inText.size() && std::isspace(static_cast<unsigned char>(inText[i])))
        ++i;
    if (i == inText.size() || !std::isdigit(static_cast<unsigned char>(inText[i])))
        return false;
    std::uint64_t value = 0;
    for (; i < inText.size() && std::isdigit(static_cast<unsigned char>(inText[i])); ++i)
    {
        value = value * 10 + static_cast<std::uint64_t>(inText[i] - '0');
        // Tested after each digit, so the 64-bit sum cannot overflow however long the text is.
        // 4294967295 passes and 4294967296 is refused.
        if (value > 0xFFFFFFFFu)
            return false;
    }
    outValue = static_cast<std::uint32_t>(value);
    return true;
}

// Position in a list of inCount entries chosen by a normalised value, as for value texts.
std::size_t ListPosition(float inValue, std::size_t inCount)
{
    if (inCount == 0)
        return 0;
    const double position = static_cast<double>(inValue) * static_cast<double>(inCount);
    // Written as a negation so that NaN, for which each comparison is false, takes this path
    // together with negative values. Converting either to an unsigned integer would be undefined.
    if (!(position >= 0.0))
        return 0;
    // With four entries, 0.5 gives 2.0 and so position 2; 1.0 gives 4, one past the end, and is
    // brought back to 3.
    return std::min(static_cast<std::size_t>(position), inCount - 1);
}

std::string JoinItems(const std::vector<std::uint32_t>& inItems)
{
    std::string text;
    for (std::size_t i = 0; i < inItems.size(); ++i)
        text += (i ? "," : "") + std::to_string(inItems[i]);
    return text;
}

std::int32_t OnValueOr(const OutputMidiManager::Action& inAction, std::int32_t inDefault)
{
    // A negative onValue means that none was given. Zero counts as given and is sent as it is.
    return inAction.onValue >= 0 ? inAction.onValue : inDefault;
}

std::string DisplayLine(const std::string& inText, std::size_t& ioPosition)
{
    // Without a line break find returns npos, which the minimum turns into the end of the text.
    // ioPosition must not be beyond that end.
    const std::size_t end = std::min(inText.find('\n', ioPosition), inText.size());
    const std::size_t length = std::min(end - ioPosition, kDisplayLineLength);
    std::string line = inText.substr(ioPosition, length);
    // Stops on the line break or on the first character that did not fit. Skipping a break is left
    // to the caller, which alone knows whether another line follows.
    ioPosition += length;
    return line;
}

} // namespace

// The queue is built from mSeams because inSeams has already been moved from. This needs mSeams to
// be declared before mQueue, as members are initialised in order of declaration.
OutputMidiManager::OutputMidiManager(IParamManager* inParamManager, MidiOutputSeams inSeams)
    : mParamManager(inParamManager), mSeams(std::move(inSeams)),
      mQueue(std::make_unique<MidiSendQueue>(mSeams.mClock, mSeams.mPacer))
{
    // This record stands in for an unknown controller name. With its output switched off, opening
    // it closes the current port and opens none.
    mNoController.openOutput = false;
}

OutputMidiManager::~OutputMidiManager()
{
    // With the listeners gone first, no parameter notifies this object while its port and queue
    // are taken down.
    UnregisterParamListeners();
    mMidiOutput.reset();
    // Sends what is queued (the last display text among it) before the port closes.
    mQueue.reset();
}

void OutputMidiManager::SetSeams(MidiOutputSeams inSeams)
{
    // The old queue was built with the old clock and pacer, so it is destroyed before they are
    // replaced. No port is open afterwards: a controller must be selected again to open one
    // through the new mPorts. Records and listeners stay.
    Lock lock(mLock);
    mMidiOutput.reset();
    mQueue.reset();
    mSeams = std::move(inSeams);
    mQueue = std::make_unique<MidiSendQueue>(mSeams.mClock, mSeams.mPacer);
}

// ---------------------------------------------------------------------------------------------
// Reading

bool OutputMidiManager::LoadFromFile(const std::string& inPath, const ParamNameToIdFunction& inNameToId)
{
    // rapidxml nodes point into the document and its text buffer, so both are declared outside the
    // try block and live until the records are built.
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;
    const XmlNode* root = nullptr;
    try
    {
        if (ReadXml(inPath, document, buffer, false, ControllerFileLimits()))
            root = document->first_node("rootnode");
    }
    catch (const rapidxml::parse_error& e)
    {
        wlog::Log(kMidiCategory, kLogError, "Error when parsing xml file: ", e.what());
        // A null root clears the old records, listeners and port before the error goes on to the
        // caller. A file that cannot be parsed thus leaves no earlier configuration active.
        LoadMIDIControllers(nullptr, inPath, inNameToId);
        throw;
    }
    return LoadMIDIControllers(root, inPath, inNameToId);
}

bool OutputMidiManager::LoadFromString(const std::string& inText, const ParamNameToIdFunction& inNameToId)
{
    rapidxml::xml_document<char> document;
    // rapidxml parses in place and writes into its buffer, hence the copy. It has to live as long
    // as the nodes are read.
    std::string buffer = inText;
    try
    {
        ParseXml(buffer, document, false, kStringSource, ControllerFileLimits());
    }
    catch (const rapidxml::parse_error& e)
    {
        wlog::Log(kMidiCategory, kLogError, "Error when parsing xml string: ", e.what());
        LoadMIDIControllers(nullptr, kStringSource, inNameToId);
        throw;
    }
    return LoadMIDIControllers(document.first_node("rootnode"), kStringSource, inNameToId);
}

bool OutputMidiManager::LoadMIDIControllers(const XmlNode* inRoot, const std::string& inSource,
                                            const ParamNameToIdFunction& inNameToId)
{
    // Held for the whole load, so other threads using the locked methods wait and do not meet
    // half-filled records.
    Lock lock(mLock);
    // Cleared before the root is examined, so a load that returns false also leaves no controller,
    // no open port and no listener.
    Clear();
    if (!inRoot)
    {
        wlog::LogAt(kMidiCategory, kLogError, __FILE__, __LINE__, "LoadMIDIControllers", " Error on opening XML file : ",
                    inSource);
        return false;
    }
    // A MIDI configuration without output controllers is normal, so this is logged as information.
    // The default controller is required only past this point.
    if (!inRoot->first_node("controller"))
    {
        wlog::LogAt(kMidiCategory, kLogInfo, __FILE__, __LINE__, "LoadMIDIControllers", inSource,
                    ": no output midi config.");
        return false;
    }
    const XmlNode* defaultNode = inRoot->first_node("defaultcontroller");
    xml_tools::CheckNode(defaultNode, __FILE__, __LINE__, "defaultcontroller", "");
    const XmlAttribute* defaultName = defaultNode->first_attribute("name");
    xml_tools::ThrowIfAttributeMissing(defaultName, __FILE__, __LINE__, "name", "");
    const std::string defaultControllerName = Text(defaultName);

    for (const XmlNode* node = inRoot->first_node("controller"); node; node = node->next_sibling("controller"))
    {
        const XmlAttribute* name = node->first_attribute("name");
        xml_tools::ThrowIfAttributeMissing(name, __FILE__, __LINE__, "name", "");
        xml_tools::ThrowIfAttributeMissing(node->first_attribute("midiname"), __FILE__, __LINE__, "midiname", "");
        Controller controller;
        controller.name = Text(name);
        // Repeated attributes all count, in document order.
        for (const XmlAttribute* a = node->first_attribute("midiname"); a; a = a->next_attribute("midiname"))
            controller.outputNames.push_back(Text(a));
        for (const XmlAttribute* a = node->first_attribute("inputname"); a; a = a->next_attribute("inputname"))
            controller.inputNames.push_back(Text(a));
        // Without input names the device is taken to use the same names in both directions.
        if (controller.inputNames.empty())
            controller.inputNames = controller.outputNames;
        // The two lists are paired by position: SelectControllerByInputName uses the position of
        // an input name as the index of the output to open. Two midiname attributes with a single
        // inputname are therefore refused.
        if (controller.inputNames.size() != controller.outputNames.size())
            throw CException(inSource + ": " + controller.name +
                                 " : there must be as much midi input names as output names.(or don't give any input "
                                 "name to use the same as output).",
                             __FILE__, __LINE__);
        if (const XmlAttribute* openOutput = node->first_attribute("openoutput"))
            controller.openOutput = xml_tools::StringToBool(Text(openOutput), "controller", "openoutput");
        // Stored before its actions are parsed, so ParseActions fills the record in place. The
        // reference stays valid because ParseActions adds nothing to mControllers.
        mControllers.push_back(std::move(controller));
        ParseActions(node, mControllers.back(), inNameToId);
    }
    // A default that no controller node describes still gets a record, with no names and no
    // output. It can then be listed and selected like the others, and selecting it leaves the
    // output closed.
    if (!HasController(defaultControllerName))
    {
        Controller empty;
        empty.name = defaultControllerName;
        empty.openOutput = false;
        mControllers.push_back(std::move(empty));
    }
    // Comes last because opening sends the init actions, which may look up the finished records.
    // An exception during parsing therefore leaves no port open. The -1 asks for the first
    // connected output.
    OpenController(FindControllerLocked(defaultControllerName), -1);
    return true;
}

// Lists the names without touching the loaded records or the port. Parse errors go straight to the
// caller.
std::vector<std::string> OutputMidiManager::ParseControllerNames(const std::string& inPath)
{
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string buffer;
    const XmlNode* root = nullptr;
    if (ReadXml(inPath, document, buffer, false, ControllerFileLimits()))
        root = document->first_node("rootnode");
    std::vector<std::string> names;
    if (!root)
    {
        wlog::LogAt(kMidiCategory, kLogError, __FILE__, __LINE__, "ParseControllerNames", " Error on opening XML file : ",
                    inPath);
        return names;
    }
    if (!root->first_node("controller"))
    {
        wlog::LogAt(kMidiCategory, kLogInfo, __FILE__, __LINE__, "ParseControllerNames", inPath, ": no MIDI controller.");
        return names;
    }
    const XmlNode* defaultNode = root->first_node("defaultcontroller");
    xml_tools::CheckNode(defaultNode, __FILE__, __LINE__, "defaultcontroller", "");
    const XmlAttribute* defaultName = defaultNode->first_attribute("name");
    xml_tools::ThrowIfAttributeMissing(defaultName, __FILE__, __LINE__, "name", "");
    for (const XmlNode* node = root->first_node("controller"); node; node = node->next_sibling("controller"))
    {
        const XmlAttribute* name = node->first_attribute("name");
        xml_tools::ThrowIfAttributeMissing(name, __FILE__, __LINE__, "name", "");
        names.push_back(Text(name));
    }
    // An undescribed default is appended, as loading does with its empty record, so both ways of
    // listing give the same names in the same order.
    if (std::find(names.begin(), names.end(), Text(defaultName)) == names.end())
        names.push_back(Text(defaultName));
    return names;
}

// Reads single "action" nodes first, then "actions" groups, then flags. Actions are kept and sent
// in that order, even where the document mixes the two forms.
void OutputMidiManager::ParseActions(const XmlNode* inElement, Controller& ioController,
                                     const ParamNameToIdFunction& inNameToId)
{
    const std::string& name = ioController.name;
    auto parseKind = [&name](const XmlNode* inNode) -> std::uint64_t {
        const XmlAttribute* type = inNode->first_attribute("type");
        xml_tools::ThrowIfAttributeMissing(type, __FILE__, __LINE__, "type", "");
        const std::string text = Text(type);
        for (std::uint64_t kind = 0; kind < kKindCount; ++kind)
            if (text == kKindNames[kind])
                return kind;
        throw CException(name + ": Unknown midi message type '" + text + "'", __FILE__, __LINE__);
    };
    auto parseVersion = [&name](const XmlNode* inNode, std::uint64_t inKind) -> std::uint64_t {
        const XmlAttribute* version = inNode->first_attribute("version");
        xml_tools::ThrowIfAttributeMissing(version, __FILE__, __LINE__, "version", "");
        const std::string text = Text(version);
        std::uint32_t value = 0;
        // Text after the digits is ignored, so "2.1" is read as version 2.
        if (!ParseUnsigned(text, value))
            throw CException(name + ": Bad version for action node: '" + text + "'", __FILE__, __LINE__);
        if (value != 1 && value != 2)
            throw CException(name + ": Bad version for action node: '" + text + "'. Max version is 2", __FILE__,
                             __LINE__);
        // Refused at load, for example "set_led_color" with version 1, so that a bad description
        // shows up before a parameter moves. PerformAction repeats the test when sending.
        if (!kKindVersions[inKind][value - 1])
            throw CException(name + ": Action '" + kKindNames[inKind] + "' not supported by protocol version " +
                                 std::to_string(value),
                             __FILE__, __LINE__);
        return value;
    };
    auto resolveParam = [&name, &inNameToId](const XmlNode* inNode) -> std::int32_t {
        const XmlAttribute* param = inNode->first_attribute("param");
        xml_tools::ThrowIfAttributeMissing(param, __FILE__, __LINE__, "param", "");
        const std::uint32_t id = inNameToId(Text(param));
        if (id == kInvalidParamId)
            throw CException(name + ": bad parameter name: " + Text(param), __FILE__, __LINE__);
        // Stored as signed because -1 marks an action without a parameter.
        return static_cast<std::int32_t>(id);
    };

    for (const XmlNode* node = inElement->first_node("action"); node; node = node->next_sibling("action"))
    {
        const std::uint64_t kind = parseKind(node);
        // "send_current_values" builds no message of its own and needs no version attribute. The 1
        // merely satisfies the version test in PerformAction.
        const std::uint64_t version = kind == kSendCurrentValues ? 1 : parseVersion(node, kind);
        // The presence of the attribute decides, not its value, and init wins if param is given as
        // well.
        if (node->first_attribute("init"))
        {
            if (kind == kLcd)
                throw CException(name + ": lcd action can't be done at init.", __FILE__, __LINE__);
            ioController.initActions.emplace_back();
            ParseActionTargets(node, ioController.initActions.back(), ioController, kind, version);
        }
        else if (node->first_attribute("param"))
        {
            ioController.paramActions.emplace_back();
            // Set before the targets are parsed, because ParseActionTargets compares the number of
            // listed items with this parameter's number of values.
            ioController.paramActions.back().paramId = resolveParam(node);
            ParseActionTargets(node, ioController.paramActions.back(), ioController, kind, version);
        }
        else
        {
            throw CException("  " + name +
                                 ": single action node requires \"init\" or \"param\" attribute.\n  Did you mean "
                                 "\"actions\" instead of \"action\" ?\n",
                             __FILE__, __LINE__);
        }
    }
    for (const XmlNode* group = inElement->first_node("actions"); group; group = group->next_sibling("actions"))
    {
        const std::uint64_t kind = parseKind(group);
        // A group gives type and version once for all its children. "send_current_values" has no
        // supported version in the table, so it is refused here and can be used in a single action
        // node only.
        const std::uint64_t version = parseVersion(group, kind);
        if (group->first_attribute("init") || group->first_attribute("param"))
            throw CException("  " + name +
                                 ": actions node can't have \"init\" or \"param\" attribute (must be child nodes).\n  "
                                 "Did you mean \"action\" instead of \"actions\" ?\n",
                             __FILE__, __LINE__);
        for (const XmlNode* node = group->first_node("param"); node; node = node->next_sibling("param"))
        {
            ioController.paramActions.emplace_back();
            ioController.paramActions.back().paramId = resolveParam(node);
            ParseActionTargets(node, ioController.paramActions.back(), ioController, kind, version);
        }
        for (const XmlNode* node = group->first_node("init"); node; node = node->next_sibling("init"))
        {
            if (kind == kLcd)
                throw CException(name + ": lcd or display_value action can't be done at init.", __FILE__, __LINE__);
            ioController.initActions.emplace_back();
            ParseActionTargets(node, ioController.initActions.back(), ioController, kind, version);
        }
    }
    for (const XmlNode* node = inElement->first_node("flags"); node; node = node->next_sibling("flags"))
    {
        if (const XmlAttribute* display = node->first_attribute("display_values"))
        {
            // Bit 0 is what GetDisplayValues reads. With several flags nodes the last one holding
            // the attribute decides, and nodes without it change nothing.
            if (xml_tools::StringToBool(Text(display), "flags", "display_values"))
                ioController.flags |= 1u;
            else
                ioController.flags &= ~std::uint64_t{1};
        }
    }
}

// Fills the part of an action that single nodes and group children have in common. The result
// holds either one item in itemId or a list in itemIds with one entry per parameter value; display
// and "send_current_values" actions hold neither.
void OutputMidiManager::ParseActionTargets(const XmlNode* inElement, Action& ioAction, const Controller& inController,
                                           std::uint64_t inKind, std::uint64_t inVersion)
{
    const std::string& name = inController.name;
    ioAction.kind = inKind;
    ioAction.version = inVersion;
    // Used in error messages only. In a group the type stands on the parent node, so this may be
    // empty.
    const std::string type = Text(inElement->first_attribute("type"));
    const bool takesItems = inKind != kLcd && inKind != kSendCurrentValues;

    if (const XmlAttribute* onValue = inElement->first_attribute("onvalue"))
    {
        if (!takesItems)
            throw CException(name + ": " + type + ": can't have 'onvalue' attribute.", __FILE__, __LINE__);
        const std::string text = Text(onValue);
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so a leftover ERANGE
        // would make a good value fail below.
        errno = 0;
        // Base 0 accepts C notation: "0x7F" gives 127 and "010" gives 8.
        const long value = std::strtol(text.c_str(), &end, 0);
        if (end == text.c_str())
            throw CException(name + ": Bad onvalue: " + text, __FILE__, __LINE__);
        if (errno == ERANGE || value < 0 || value > 127)
            throw CException(name + ": onvalue must be between 0 and 127.", __FILE__, __LINE__);
        ioAction.onValue = static_cast<std::int32_t>(value);
    }

    const XmlAttribute* transmit = inElement->first_attribute("transmitfromcc");
    const XmlAttribute* only = inElement->first_attribute("onlyfromcc");
    // Giving both attributes is refused even if one of them is false.
    if (transmit && only)
        throw CException(name + ": can't have both transmitfromcc and onlyfromcc.", __FILE__, __LINE__);
    const std::string element = NodeName(inElement);
    // Mode 1 also sends changes that come from the MIDI controller, and mode 2 sends nothing but
    // those. Without either, such changes are not sent back; OnParamChanged applies these modes.
    if (transmit && xml_tools::StringToBool(Text(transmit), element, "transmitfromcc"))
        ioAction.ccMode = 1;
    if (only && xml_tools::StringToBool(Text(only), element, "onlyfromcc"))
        ioAction.ccMode = 2;

    // Protocol 2 keeps 7 bits per byte inside a SysEx: a larger item would change the message.
    auto parseItem = [&name](const std::string& inText) {
        std::uint32_t item = 0;
        if (!ParseUnsigned(inText, item))
            throw CException(name + ": Bad itemid: " + inText, __FILE__, __LINE__);
        if (item > kMaxItemId)
            throw CException(name + ": itemid must be between 0 and 127.", __FILE__, __LINE__);
        return item;
    };
    const std::string context = element == "param" ? ": action on param " + Text(inElement->first_attribute("param"))
                                                    : std::string(": action on init ");
    const XmlAttribute* itemId = inElement->first_attribute("itemid");
    const XmlNode* firstItem = inElement->first_node("item");
    // These kinds address no single item on the device, so there is nothing left to read once
    // stray items have been ruled out.
    if (!takesItems)
    {
        if (itemId || firstItem)
            throw CException(name + ": " + type + " action can't have an itemid attribute or a list of items.'",
                             __FILE__, __LINE__);
        return;
    }
    if (itemId && firstItem)
        throw CException(name + context + ": can't have an itemid attribute and a list of items'", __FILE__, __LINE__);
    if (!itemId && !firstItem)
        throw CException(name + context + ": must have either an itemid attribute or a list of items'", __FILE__,
                         __LINE__);
    if (itemId)
    {
        ioAction.itemId = parseItem(Text(itemId));
        return;
    }
    for (const XmlNode* node = firstItem; node; node = node->next_sibling("item"))
    {
        const XmlAttribute* id = node->first_attribute("itemid");
        const XmlAttribute* allOff = node->first_attribute("all_items_off");
        // True when both attributes are present or both are missing; exactly one is needed.
        if (!id == !allOff)
            throw CException(name +
                                 ": must have EITHER an itemid=Item HW or all_items_off='1' (all others items are off)",
                             __FILE__, __LINE__);
        if (id)
        {
            const std::uint32_t item = parseItem(Text(id));
            // Zero is the list's own mark for "all items off", so it may not be written as an item
            // number.
            if (item == 0)
                throw CException(name +
                                     ": cannot have itemid=0. You must use all_items_off='1' (all others items are off)",
                                 __FILE__, __LINE__);
            ioAction.itemIds.push_back(item);
        }
        else
        {
            if (Text(allOff) != "1")
                throw CException(name + ": noitem=1 is the only syntax enabled with attribute all_items_off", __FILE__,
                                 __LINE__);
            // The zero keeps its place so that positions still line up with the parameter's
            // values. A list of all off, 10, 11 becomes {0, 10, 11}, and the first value lights
            // nothing.
            ioAction.itemIds.push_back(0);
        }
    }
    // One entry per value is required where the parameter has a list of values. For a parameter
    // without one, any number of entries is accepted and divides its range into equal parts. Init
    // actions have no parameter to compare with.
    if (ioAction.paramId != -1 && mParamManager)
    {
        const std::size_t values = mParamManager->GetParamInterface(static_cast<std::uint32_t>(ioAction.paramId)).GetItemCount();
        if (values > 0 && values != ioAction.itemIds.size())
            throw CException(name + ": nb items (" + std::to_string(ioAction.itemIds.size()) +
                                 ") MUST BE EQUAL to param nb items (" + std::to_string(values) + ")",
                             __FILE__, __LINE__);
    }
}

// ---------------------------------------------------------------------------------------------
// Selection

void OutputMidiManager::Clear()
{
    // The listeners name parameters of the records about to go.
    UnregisterParamListeners();
    // References returned by FindControllerLocked end here.
    mControllers.clear();
    // Gives up this object's hold on the port; messages already queued keep theirs.
    mMidiOutput.reset();
    mCurrentControllerName.clear();
}

// The caller must hold mLock and use the reference only while mControllers is unchanged. An
// unknown name gives mNoController, so callers need no null test. If a name occurs twice, the
// first record is used.
OutputMidiManager::Controller& OutputMidiManager::FindControllerLocked(const std::string& inName)
{
    for (Controller& controller : mControllers)
        if (controller.name == inName)
            return controller;
    return mNoController;
}

// Returns a copy, which stays usable after the lock is released.
OutputMidiManager::Controller OutputMidiManager::FindController(const std::string& inName) const
{
    Lock lock(mLock);
    return const_cast<OutputMidiManager*>(this)->FindControllerLocked(inName);
}

bool OutputMidiManager::HasController(const std::string& inName) const
{
    Lock lock(mLock);
    return std::any_of(mControllers.begin(), mControllers.end(),
                       [&inName](const Controller& inController) { return inController.name == inName; });
}

// Choosing the current controller again reopens its port and sends the init actions once more. An
// unknown name closes the port.
void OutputMidiManager::SelectController(const std::string& inName)
{
    Lock lock(mLock);
    OpenController(FindControllerLocked(inName), -1);
}

// Needs mLock held. A position of 0 or more tries that output alone, while a negative one tries
// the outputs in document order and stops at the first whose device is present.
void OutputMidiManager::OpenController(Controller& ioController, std::int32_t inPosition)
{
    // Set before anything is sent, because an init action may send the current values, and those
    // are looked up under this name. The name becomes current even if no port opens.
    mCurrentControllerName = ioController.name;
    // The queue holds the port until its last message is sent.
    mMidiOutput.reset();
    if (!ioController.openOutput || ioController.outputNames.empty())
        return;
    // One list serves all attempts, since Open is given a position in it.
    const std::vector<std::string> devices = mSeams.mPorts->GetDeviceNames();
    auto open = [&](std::size_t inOutput) {
        const auto device = std::find(devices.begin(), devices.end(), ioController.outputNames[inOutput]);
        if (device == devices.end())
            return false;
        ioController.selectedOutput = static_cast<std::int32_t>(inOutput);
        mMidiOutput = mSeams.mPorts->Open(static_cast<std::size_t>(device - devices.begin()));
        // Follows the opening because PerformAction drops everything while there is no port.
        SendInitActions(ioController);
        return true;
    };
    if (inPosition >= 0)
    {
        if (static_cast<std::size_t>(inPosition) < ioController.outputNames.size())
            open(static_cast<std::size_t>(inPosition));
        return;
    }
    for (std::size_t output = 0; output < ioController.outputNames.size(); ++output)
        if (open(output))
            return;
}

// Returns true if the selection was carried out, whether or not a port could be opened. An unknown
// name gives false.
bool OutputMidiManager::SelectControllerByInputName(const std::string& inName)
{
    Lock lock(mLock);
    for (Controller& controller : mControllers)
    {
        const auto input = std::find(controller.inputNames.begin(), controller.inputNames.end(), inName);
        if (input == controller.inputNames.end())
            continue;
        const auto position = static_cast<std::int32_t>(input - controller.inputNames.begin());
        // Already selected through this very input: leaving the port alone avoids sending the init
        // actions again.
        if (mCurrentControllerName == controller.name && controller.selectedOutput == position)
            return false;
        OpenController(controller, position);
        return true;
    }
    return false;
}

std::string OutputMidiManager::GetCurrentControllerName() const
{
    Lock lock(mLock);
    return mCurrentControllerName;
}

std::string OutputMidiManager::GetCurrentInputName() const
{
    Lock lock(mLock);
    const Controller& controller = const_cast<OutputMidiManager*>(this)->FindControllerLocked(mCurrentControllerName);
    const std::vector<std::string>& inputs = controller.inputNames;
    // Inputs and outputs are paired by position, so the output in use tells the input. If none has
    // been selected, the first input name is returned, or an empty text if there are no names.
    if (controller.selectedOutput >= 0 && static_cast<std::size_t>(controller.selectedOutput) < inputs.size())
        return inputs[static_cast<std::size_t>(controller.selectedOutput)];
    return inputs.empty() ? std::string() : inputs.front();
}

bool OutputMidiManager::GetOpenOutput() const
{
    // A current name that matches no record gives mNoController, whose output is off.
    return FindController(GetCurrentControllerName()).openOutput;
}

bool OutputMidiManager::GetDisplayValues() const
{
    return (FindController(GetCurrentControllerName()).flags & 1u) != 0;
}

void OutputMidiManager::GetControllerNames(std::vector<std::string>& outNames) const
{
    Lock lock(mLock);
    outNames.clear();
    for (const Controller& controller : mControllers)
        outNames.push_back(controller.name);
}

// Only looks and does not select. The order of the controllers in the document decides, not the
// order of the devices; with no match the result is empty.
std::string OutputMidiManager::FindConnectedControllerName()
{
    Lock lock(mLock);
    const std::vector<std::string> devices = mSeams.mPorts->GetDeviceNames();
    for (const std::string& device : devices)
        wlog::Log(kMidiCategory, kLogNotice, "Device found : ", device);
    for (const Controller& controller : mControllers)
        for (const std::string& output : controller.outputNames)
            if (std::find(devices.begin(), devices.end(), output) != devices.end())
                return controller.name;
    return std::string();
}

bool OutputMidiManager::IsOutputOpen() const
{
    Lock lock(mLock);
    return mMidiOutput != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Listeners

std::vector<std::uint32_t> OutputMidiManager::ListenedParamIds() const
{
    // Covers all controllers, not just the current one, so selecting another needs no new
    // registration. Duplicates are removed because OnParamChanged already goes through each action
    // of a parameter; a second registration could send its messages twice.
    std::vector<std::uint32_t> ids;
    for (const Controller& controller : mControllers)
        for (const Action& action : controller.paramActions)
            ids.push_back(static_cast<std::uint32_t>(action.paramId));
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

void OutputMidiManager::RegisterParamListeners()
{
    Lock lock(mLock);
    if (!mParamManager)
        return;
    // Makes repeated calls harmless, as no parameter keeps an earlier registration.
    UnregisterParamListeners();
    for (const std::uint32_t id : ListenedParamIds())
    {
        mParamManager->GetParamInterface(id).AddListener(this);
        // Noted after AddListener has succeeded, so an exception leaves just the listeners really
        // added to be removed later.
        mRegisteredIds.push_back(id);
    }
}

void OutputMidiManager::UnregisterParamListeners()
{
    Lock lock(mLock);
    // This list is filled only when there is a parameter manager, so the loop needs no null test.
    for (const std::uint32_t id : mRegisteredIds)
    {
        // Each removal is guarded by itself: one failure does not keep the others registered, and
        // no standard exception leaves the destructor, which also calls this.
        try
        {
            mParamManager->GetParamInterface(id).RemoveListener(this);
        }
        catch (const std::exception& e)
        {
            wlog::Log(kMidiCategory, kLogError, "OutputMidiManager: no listener removed from parameter ", id, ": ",
                      e.what());
        }
    }
    mRegisteredIds.clear();
}

void OutputMidiManager::OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason)
{
    // These two reasons cause no output and are dropped before the lock is taken.
    if (inReason == ChangeReason::kStoreDirect || inReason == ChangeReason::kNotifyOnly)
        return;
    try
    {
        Lock lock(mLock);
        if (!mMidiOutput)
            return;
        // One time for all actions of this change, so they are judged by the same moment.
        const std::int64_t now = mSeams.mClock->NowNs();
        for (Action& action : FindControllerLocked(mCurrentControllerName).paramActions)
        {
            if (action.paramId != static_cast<std::int32_t>(inParamId))
                continue;
            if (inReason == ChangeReason::kMidiController && action.ccMode == 0)
            {
                // The device shows its own movement already.
                action.lastCcChange = now;
                continue;
            }
            // Mode 2 passes on movements of the MIDI controller and nothing else.
            if (inReason != ChangeReason::kMidiController && action.ccMode == 2)
                continue;
            // After a device movement, mode 0 stays silent for kCcEchoWindowNs, so a follow-up
            // change with another reason does not send the same movement back. Modes 1 and 2 do
            // not store the time and are not held back by movements.
            if (now - action.lastCcChange > kCcEchoWindowNs)
                PerformAction(action, inValue);
        }
    }
    catch (const std::exception& e)
    {
        // Caught here so that a failure to send does not reach whoever changed the parameter.
        wlog::Log(kMidiCategory, kLogError, "OutputMidiManager: parameter ", inParamId, " not sent: ", e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Sending

void OutputMidiManager::SendCurrentValues()
{
    Lock lock(mLock);
    SendCurrentValuesLocked();
}

// For callers that already hold the lock, such as PerformAction while it handles
// "send_current_values".
void OutputMidiManager::SendCurrentValuesLocked()
{
    if (!mParamManager)
        return;
    // Colours and display texts are left out. Leaving out "send_current_values" matters as well: a
    // parameter action of that kind would otherwise call this method again without end.
    for (const Action& action : FindControllerLocked(mCurrentControllerName).paramActions)
        if (action.kind == kSetValue || action.kind == kSetLed)
            PerformAction(action, mParamManager->GetParamInterface(static_cast<std::uint32_t>(action.paramId)).GetValue());
}

void OutputMidiManager::Flush()
{
    mQueue->Flush();
}

void OutputMidiManager::SendInitActions(const Controller& inController)
{
    // Init actions have no parameter behind them, so they run with the full value: a single LED is
    // switched on, and a list selects its last entry.
    const ParamValue on(1.0f);
    for (const Action& action : inController.initActions)
        PerformAction(action, on);
}

// Needs mLock held. Version and kind are tested before they index the tables, so the order of the
// checks matters.
void OutputMidiManager::PerformAction(const Action& inAction, const ParamValue& inValue)
{
    if (!mMidiOutput)
        return;
    if (inAction.version != 1 && inAction.version != 2)
    {
        wlog::Log(kMidiCategory, kLogError, "OutputMidiManager: Unknown protocol version '", inAction.version, "'");
        return;
    }
    if (inAction.kind >= kKindCount)
    {
        wlog::Log(kMidiCategory, kLogError, "OutputMidiManager: Unknown action");
        return;
    }
    // Handled before the support table is consulted, because that table lists no version for this
    // kind.
    if (inAction.kind == kSendCurrentValues)
    {
        SendCurrentValuesLocked();
        return;
    }
    if (!kKindVersions[inAction.kind][inAction.version - 1])
    {
        wlog::Log(kMidiCategory, kLogError, "OutputMidiManager: No action ", kKindNames[inAction.kind],
                  " for protocol version ", inAction.version);
        return;
    }
    switch (inAction.kind)
    {
    case kSetValue:
        SetValue(inAction, inValue.GetFloat());
        break;
    case kSetLed:
        SetLed(inAction, inValue.GetFloat());
        break;
    case kSetLedColor:
        SetLedColor(inAction, inValue.GetFloat());
        break;
    // Display texts are the one kind left. They receive the whole value because they need its
    // bytes, not a number.
    default:
        DisplayString(inAction, inValue);
        break;
    }
}

void OutputMidiManager::SetValue(const Action& inAction, float inValue)
{
    const ItemBuilder build = kValueBuilders[inAction.version - 1];
    if (inAction.itemId != 0)
    {
        // Scaled by 128 and cut off: 0.5 gives 64, and 1.0 gives 128, which is limited to 127. A
        // given onValue replaces the result whatever the parameter's value is.
        const double scaled = static_cast<double>(inValue) * 128.0;
        const int value = inAction.onValue >= 0 ? inAction.onValue
                                                : static_cast<int>(std::clamp(scaled, 0.0, 127.0));
        wlog::Log(kMidiCategory, kLogDebug, "SetValue: itemid ", inAction.itemId, ", value ", value, " (float val: ",
                  inValue, ")");
        SendMessage(build(static_cast<int>(inAction.itemId), value));
        return;
    }
    if (inAction.itemIds.empty())
        return;
    wlog::Log(kMidiCategory, kLogDebug, "SetValue: set itemids [", JoinItems(inAction.itemIds), "] values to 0.");
    // All listed items are cleared first, as the selected one is among them and would be cleared
    // again if it were set earlier.
    for (const std::uint32_t item : inAction.itemIds)
        if (item != 0)
            SendMessage(build(static_cast<int>(item), 0));
    const int on = OnValueOr(inAction, 127);
    // With {0, 10, 11} and a value of 0.5, the position is 1: items 10 and 11 receive 0, then item
    // 10 receives the on value. At 0.0 the zero entry is chosen and both stay off.
    const std::uint32_t item = inAction.itemIds[ListPosition(inValue, inAction.itemIds.size())];
    if (item == 0)
        return;
    wlog::Log(kMidiCategory, kLogDebug, "SetValue: set itemid ", item, " value to ", on);
    SendMessage(build(static_cast<int>(item), on));
}

void OutputMidiManager::SetLed(const Action& inAction, float inValue)
{
    const ItemBuilder build = kLedBuilders[inAction.version - 1];
    const int on = OnValueOr(inAction, 127);
    if (inAction.itemId != 0)
    {
        // An LED is on strictly above one half, so exactly 0.5 is off. With an onValue of 5, a
        // value of 0.7 sends 5.
        const int led = inValue > 0.5f ? on : 0;
        wlog::Log(kMidiCategory, kLogDebug, "SetLed: itemid ", inAction.itemId, ", LED value ", led, " (float val: ",
                  inValue, ")");
        SendMessage(build(static_cast<int>(inAction.itemId), led));
        return;
    }
    if (inAction.itemIds.empty())
        return;
    wlog::Log(kMidiCategory, kLogDebug, "SetLed: set itemids [", JoinItems(inAction.itemIds), "] LEDs to 0.");
    // Switched off before the selected one is lit, so one LED of the list at most remains on.
    for (const std::uint32_t item : inAction.itemIds)
        if (item != 0)
            SendMessage(build(static_cast<int>(item), 0));
    const std::uint32_t item = inAction.itemIds[ListPosition(inValue, inAction.itemIds.size())];
    if (item == 0)
        return;
    wlog::Log(kMidiCategory, kLogDebug, "SetLed: set itemid ", item, " LED to ", on);
    SendMessage(build(static_cast<int>(item), on));
}

void OutputMidiManager::SetLedColor(const Action& inAction, float inValue)
{
    const int colour = OnValueOr(inAction, 127);
    if (inAction.itemId != 0)
    {
        // For a single item the value switches between the colour and 0.
        const int sent = inValue > 0.5f ? colour : 0;
        wlog::Log(kMidiCategory, kLogDebug, "SetLedColor: itemid ", inAction.itemId, ", LED color", sent,
                  " (float val: ", inValue, ")");
        SendMessage(ExpMidiMessage49::BuildSetLedColor(static_cast<int>(inAction.itemId), sent));
        return;
    }
    if (inAction.itemIds.empty())
        return;
    wlog::Log(kMidiCategory, kLogDebug, "SetLed: set itemids [", JoinItems(inAction.itemIds), "] LEDs color to ",
              colour);
    // In a list each item gets the same colour and the value selects nothing. Zero entries mark
    // "all off" and name no item, so they are skipped.
    for (const std::uint32_t item : inAction.itemIds)
        if (item != 0)
            SendMessage(ExpMidiMessage49::BuildSetLedColor(static_cast<int>(item), colour));
}

void OutputMidiManager::DisplayString(const Action& /*inAction*/, const ParamValue& inValue)
{
    if (!inValue.IsData())
        return;
    // The value holds no terminator and may hold NULs: only its own bytes are read.
    const std::string text(reinterpret_cast<const char*>(inValue.GetData()), inValue.GetDataSize());
    wlog::Log(kMidiCategory, kLogDebug, "DisplayString: value ", text);
    if (text.empty())
        return;
    std::size_t position = 0;
    const std::string line1 = DisplayLine(text, position);
    // Skips the break that ended the first line, including one right after a full line, which
    // would otherwise leave the second line empty. "Cutoff:\n1.00" becomes "Cutoff:" and "1.00".
    if (position < text.size() && text[position] == '\n')
        ++position;
    std::string line2 = DisplayLine(text, position);
    // Filled with blanks to the full length, which also ensures that line2[0] exists below. Text
    // beyond the second line is dropped.
    line2.resize(kDisplayLineLength, ' ');
    // As C texts: an empty line begins with its terminator.
    const bool line1Blank = line1.empty() || line1[0] == '\0';
    // Both lines must begin with a terminator or, for the first, be empty. A lone line break is
    // still sent, as its second line consists of blanks.
    if (line1Blank && line2[0] == '\0')
        return;
    // Passed as C texts, so a NUL inside a line ends that line.
    SendMessage(ExpMidiMessage49::BuildDisplayText(line1.c_str(), line2.c_str()));
}

void OutputMidiManager::SendMessage(const juce::MidiMessage& inMessage)
{
    wlog::Log(kMidiCategory, kLogDebug, MessageToString(inMessage));
    const std::uint8_t* bytes = inMessage.getRawData();
    // The bytes are copied and the port goes along with them, so a message still reaches the port
    // it was made for after another controller has been selected.
    mQueue->Push(mMidiOutput, std::vector<std::uint8_t>(bytes, bytes + inMessage.getRawDataSize()));
}

std::string OutputMidiManager::MessageToString(const juce::MidiMessage& inMessage)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    const std::uint8_t* bytes = inMessage.getRawData();
    for (int i = 0; i < inMessage.getRawDataSize(); ++i)
    {
        // High half first, and a blank after each byte including the last: the bytes 0x90 0x3C
        // give "90 3c ".
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 0x0F];
        text += ' ';
    }
    return text;
}

} // namespace WrapperLib
} // namespace Corvane
