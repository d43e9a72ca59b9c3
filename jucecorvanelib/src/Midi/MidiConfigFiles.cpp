// The configuration files of MidiConfigManager: reader and writer.
#include "jucecorvanelib/src/Midi/MidiConfigManager.h"

#include "jucecorvanelib/src/Midi/MidiLog.h"

#include "basictools/CException.h"
#include "basictools/MidiUtils.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"

#include <rapidxml/rapidxml.hpp>
#include <utf8cpp/utf8.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>
#include <unordered_map>
#include <unordered_set>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using xml_tools::XmlAttribute;
using xml_tools::XmlDocument;
using xml_tools::XmlNode;

constexpr const char* kReadOperation = "LoadMIDIConfigs";
constexpr const char* kWriteOperation = "SaveMIDIConfigs";
// The answer of the name lookup for an unknown name. As a signed id it would be -1, which means no
// parameter.
constexpr std::uint32_t kNoParam = 0xFFFFFFFFu;

struct STakeOverWord
{
    const char* mWord;
    std::int32_t mMode;
};
// Words of the takeover attribute. The comparison is exact, so "Hook" is not known and makes the
// read fail.
constexpr STakeOverWord kTakeOverWords[] = {{"none", kTakeOverNone},
                                            {"hook", kTakeOverHook},
                                            {"scale", kTakeOverScale},
                                            {"legacy_relative", kTakeOverLegacyRelative},
                                            {"global", kTakeOverGlobal}};

// The attribute must not be null. Its length is taken from rapidxml, so the text need not end in a
// NUL.
std::string Value(const XmlAttribute* inAttribute)
{
    return std::string(inAttribute->value(), inAttribute->value_size());
}

// C-style: leading blanks, sign and digits; anything else gives 0. Saturates at 32 bits.
std::int32_t IntValue(const XmlAttribute* inAttribute, std::int32_t inDefault)
{
    // The default stands for a missing attribute only. " 12x" gives 12, "abc" gives 0 and
    // "3000000000" gives 2147483647.
    if (!inAttribute)
        return inDefault;
    const long long value = std::strtoll(Value(inAttribute).c_str(), nullptr, 10);
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

float FloatValue(const XmlAttribute* inAttribute, float inDefault)
{
    return inAttribute ? numbertext::ReadFloat(Value(inAttribute).c_str()) : inDefault;
}

// The line is passed in by the caller, so that the log names the place of the error and not this
// helper.
template <typename... Parts>
void ReadError(int inLine, const Parts&... inParts)
{
    midilog::LogAt(midilog::kCategory, kLogError, inLine, kReadOperation, inParts...);
}

// rapidxml keeps the name's pointer without copying it, so the name must outlive the document;
// string literals do.
XmlNode* AppendElement(XmlDocument& ioDocument, XmlNode* ioParent, const char* inName)
{
    XmlNode* node = ioDocument.allocate_node(rapidxml::node_element, inName);
    ioParent->append_node(node);
    return node;
}

// The value is copied into the document's pool, because callers pass temporaries that end with the
// call. The extra byte takes the closing NUL along, which rapidxml needs to measure the text. The
// name is not copied.
void AppendAttribute(XmlDocument& ioDocument, XmlNode* ioNode, const char* inName, const std::string& inValue)
{
    ioNode->append_attribute(
        ioDocument.allocate_attribute(inName, ioDocument.allocate_string(inValue.c_str(), inValue.size() + 1)));
}

// "Empty" joins every list that lacks it: it takes no place under the count bound, so that a
// full list saved reads back.
bool TakesAPlace(const std::string& inName)
{
    return inName != MidiConfigManager::kEmptyConfigName;
}

// True while the places the list would hold after the file is read stay within inBound.
bool FitsTheBound(const XmlNode* inRoot, const std::unordered_map<std::string, MidiAssignmentConfig*>& inStored,
                  std::size_t inPlaces, std::size_t inBound)
{
    // Names new to the list, so that one repeated in the file counts once. With 2 places taken and
    // a bound of 3, a file with "B" twice fits; a further new name "C" makes 4 and does not.
    std::unordered_set<std::string> added;
    for (const XmlNode* node = inRoot->first_node("midiconfig"); node; node = node->next_sibling("midiconfig"))
    {
        const XmlAttribute* attribute = node->first_attribute("name");
        if (!attribute)
            continue;
        // Cut as SetName cuts it, since the stored names were cut too; two long names that differ
        // only after the cut are one.
        const std::string name = CutAtCharacterBoundary(Value(attribute), MidiAssignmentConfig::kMaxNameBytes);
        if (TakesAPlace(name) && !inStored.count(name) && added.insert(name).second &&
            inPlaces + added.size() > inBound)
            return false;
    }
    return true;
}

} // namespace

// Passes an empty name lookup, so a file read this way must give parameters by paramid; a param
// attribute makes it fail.
bool MidiConfigManager::LoadUserMIDIConfigs(const std::string& inPath, ECountBound inBound)
{
    return LoadMIDIConfigs(inPath, false, ParamNameToId(), inBound);
}

// Fails with an exception where LoadUserMIDIConfigs returns false, so it never returns false
// itself. The cause has been logged by then.
bool MidiConfigManager::LoadControllerMIDIConfigs(const std::string& inPath, const ParamNameToId& inNameToId)
{
    if (!LoadMIDIConfigs(inPath, true, inNameToId, ECountBound::kReadUpToBound))
        throw CException("Failed to load controller MIDI Config on file " + inPath, midilog::kUnit, __LINE__);
    return true;
}

// Turns any exception of the reader into a log entry and false, so that callers have one kind of
// failure to handle.
bool MidiConfigManager::LoadMIDIConfigs(const std::string& inPath, bool inIntoControllerList,
                                        const ParamNameToId& inNameToId, ECountBound inBound)
{
    try
    {
        return ReadConfigFile(inPath, inIntoControllerList, inNameToId, inBound);
    }
    catch (const std::exception& e)
    {
        midilog::LogAt("description", kLogError, __LINE__, kReadOperation, "[XML] Error on parse midi config file ",
                       inPath, " : ", e.what());
    }
    catch (...)
    {
        midilog::LogAt("description", kLogError, __LINE__, kReadOperation, "[XML] Error on parse midi config file ",
                       inPath);
    }
    return false;
}

// Reads in three steps: the file is parsed and, if asked, checked against the bound, then each
// configuration is built and stored, then the selection is made. Configurations are stored one by
// one, so those before a failing element are already in the list when false is returned.
bool MidiConfigManager::ReadConfigFile(const std::string& inPath, bool inIntoControllerList,
                                       const ParamNameToId& inNameToId, ECountBound inBound)
{
    ConfigList& target = inIntoControllerList ? mControllerConfigs : mConfigs;

    // A rapidxml document carries a large memory pool inside it, so it lives on the heap. The text
    // is declared beside it because rapidxml's nodes point into the buffer they were parsed from.
    auto document = std::make_unique<XmlDocument>();
    std::string text;
    Corvane::XmlLimits limits;
    limits.mMaxBytes = kMaxFileBytes;
    const XmlNode* root = nullptr;
    if (Corvane::ReadXml(inPath, document, text, false, limits))
        root = document->first_node("rootnode");
    // Covers both a file that could not be read and one whose top element has another name.
    if (!root)
    {
        ReadError(__LINE__, " Error on opening XML file : filename_plug_prefmidi = ", inPath);
        return false;
    }

    // Names to their stored configurations: the read stays linear in the file's length.
    std::unordered_map<std::string, MidiAssignmentConfig*> stored;
    std::size_t places = 0;
    for (const auto& config : target)
    {
        // The map's pointers stay valid while the list grows, because the list holds pointers to
        // the configurations and not the objects.
        stored.emplace(config->name, config.get());
        places += TakesAPlace(config->name) ? 1 : 0;
    }
    // Checked before the first configuration is stored, so a refused file leaves the list as it
    // was. With the other bound, reading stops at the first configuration that finds no place.
    if (inBound == ECountBound::kRefuseFile && !FitsTheBound(root, stored, places, kMaxConfigs))
    {
        ReadError(__LINE__, " MIDI config file not read, it would make more than ", kMaxConfigs,
                  " configurations: ", inPath);
        return false;
    }

    for (const XmlNode* configNode = root->first_node("midiconfig"); configNode;
         configNode = configNode->next_sibling("midiconfig"))
    {
        const XmlAttribute* nameAttribute = configNode->first_attribute("name");
        // A configuration without a name ends the read as a failure, unlike one with a malformed
        // name, which is skipped.
        if (!nameAttribute)
            return false;
        const std::string name = Value(nameAttribute);
        // Such a name could never be written back: kept, it would make every later save fail.
        if (!utf8::is_valid(name.begin(), name.end()))
        {
            ReadError(__LINE__, " MIDI config skipped, its name is not UTF-8");
            continue;
        }
        // Starts with all slots unassigned. A configuration from the file therefore replaces a
        // stored one as a whole, and slots the file does not mention end up empty.
        auto config = std::make_unique<MidiAssignmentConfig>();
        config->SetName(name);

        for (const XmlNode* node = configNode->first_node("assignment"); node;
             node = node->next_sibling("assignment"))
        {
            // A missing controller or channel becomes -1, which lies outside the table, so the
            // element is skipped further down.
            const std::int32_t controller = IntValue(node->first_attribute("controller"), -1);
            const std::int32_t channel = IntValue(node->first_attribute("channel"), -1);
            const XmlAttribute* paramIdAttribute = node->first_attribute("paramid");
            const XmlAttribute* paramAttribute = node->first_attribute("param");
            float min = FloatValue(node->first_attribute("min"), 0.0f);
            float max = FloatValue(node->first_attribute("max"), 1.0f);
            // Written as negated comparisons so that NaN is caught too: a negative or NaN min
            // becomes 0, and a max above 1 or NaN becomes 1.
            if (!(min > 0.0f))
                min = 0.0f;
            if (!(max < 1.0f))
                max = 1.0f;
            const bool isRelative = IntValue(node->first_attribute("isrelative"), 0) == 1;
            const XmlAttribute* takeOverAttribute = node->first_attribute("takeover");

            // Stays -1 when the element names no parameter. The slot is then marked as assigned,
            // but DrivesParam is false for it.
            std::int32_t paramId = -1;
            if (paramIdAttribute && paramAttribute)
            {
                ReadError(__LINE__, " Can't have both 'param' and 'paramid' attributes.");
                return false;
            }
            if (paramIdAttribute)
            {
                paramId = IntValue(paramIdAttribute, -1);
            }
            else if (paramAttribute)
            {
                // An empty lookup means that the caller has no parameter names to offer, as with
                // user files.
                if (!inNameToId)
                {
                    ReadError(__LINE__, "Can't use a param name in that context. Please use paramid instead.");
                    return false;
                }
                const std::uint32_t id = inNameToId(Value(paramAttribute));
                // Tested before the conversion to a signed id, where the value would pass for an
                // ordinary -1.
                if (id == kNoParam)
                {
                    ReadError(__LINE__, "Can't load param name ", Value(paramAttribute));
                    return false;
                }
                paramId = static_cast<std::int32_t>(id);
            }

            // An element without the attribute sets the parameter directly; a word that is not in
            // the table fails the whole read.
            std::int32_t takeOverMode = kTakeOverNone;
            if (takeOverAttribute)
            {
                const std::string word = Value(takeOverAttribute);
                bool known = false;
                for (const STakeOverWord& entry : kTakeOverWords)
                {
                    if (word == entry.mWord)
                    {
                        takeOverMode = entry.mMode;
                        known = true;
                    }
                }
                if (!known)
                {
                    ReadError(__LINE__, " Unknown takeover mode : ", word);
                    return false;
                }
            }

            // An element without a place in the table is left out; the rest of the file counts.
            if (!MidiAssignmentConfig::IsInTable(controller, channel))
            {
                midilog::LogAt(midilog::kCategory, kLogWarning, __LINE__, kReadOperation,
                               " Assignment skipped, no such slot: controller ", controller, ", channel ", channel,
                               " in ", name);
                continue;
            }
            // When two elements name the same slot, the later one wins, since every field is set
            // again.
            MidiCCAssignment& slot = config->assignments[MidiAssignmentConfig::GetIndex(controller, channel)];
            slot.assigned = true;
            slot.paramId = paramId;
            slot.isRelative = isRelative ? 1 : 0;
            // The range is kept in 7 bits and written back divided by 127, so steps finer than
            // 1/127 are not preserved.
            slot.min = static_cast<std::uint8_t>(MidiUtils::NormalizedToMidiValue(min));
            slot.max = static_cast<std::uint8_t>(MidiUtils::NormalizedToMidiValue(max));
            slot.takeOverMode = takeOverMode;
        }

        // The factory's "Default" and "Empty" stay when a later file has them too.
        const bool reserved = name == kDefaultConfigName || name == kEmptyConfigName;
        // Looked up by the cut name, which is what the map holds. A name that occurs twice in the
        // file is found the second time and replaces the first.
        const auto found = stored.find(config->name);
        // Applies to the user list only; in the controller list a later "Default" or "Empty"
        // replaces the stored one.
        if (!inIntoControllerList && reserved && found != stored.end())
            continue;
        // Overwrites the object in place, so its position in the list and the pointer in the map
        // stay as they are. A replacement takes no new place and is allowed in a full list.
        if (found != stored.end())
            *found->second = *config;
        else if (TakesAPlace(name) && places >= kMaxConfigs)
        {
            midilog::LogAt(midilog::kCategory, kLogWarning, __LINE__, kReadOperation,
                           " MIDI config file holds more than ", kMaxConfigs, " configurations, the rest is not read: ",
                           inPath);
            // Leaves the loop but not the read: the selection below is still made and the file
            // counts as read. Later elements are not looked at, even those that would replace a
            // stored configuration.
            break;
        }
        else
        {
            places += TakesAPlace(name) ? 1 : 0;
            // The pointer is moved into the list, so the map entry must be made from the list's
            // last element and not from config.
            target.push_back(std::move(config));
            stored.emplace(target.back()->name, target.back().get());
        }
    }

    const XmlNode* defaultNode = root->first_node("defaultmidiconfig");
    // The exception ends in LoadMIDIConfigs, which logs it and returns false.
    if (!defaultNode)
        throw CException("Node (defaultmidiconfig) required not defined", midilog::kUnit, __LINE__);
    const XmlAttribute* defaultName = defaultNode->first_attribute("name");
    // Must come before the value is read, because Value needs an attribute that exists.
    xml_tools::ThrowIfAttributeMissing(defaultName, midilog::kUnit, __LINE__, "name", std::string());
    std::string selection = Value(defaultName);

    if (!HasConfig(kEmptyConfigName, mConfigs))
    {
        auto empty = std::make_unique<MidiAssignmentConfig>();
        empty->SetName(kEmptyConfigName);
        StoreConfig(kEmptyConfigName, *empty, target);
        // A blank selection turns into "Empty" only when this read had to add that configuration;
        // otherwise it is passed on as it is.
        if (selection.empty())
            selection = kEmptyConfigName;
    }

    // The selection comes last, when the configurations it can name are in the list.
    if (inIntoControllerList)
        SetCurrentControllerConfig(selection);
    else
        SetCurrentConfig(selection);
    return true;
}

// Like the reader, reports a failure as a log entry and false and lets no exception out.
bool MidiConfigManager::SaveMIDIConfigs(const std::string& inPath, const std::string& inNameFilter) const
{
    try
    {
        return WriteConfigFile(inPath, inNameFilter);
    }
    catch (const std::exception& e)
    {
        midilog::LogAt("description", kLogError, __LINE__, kWriteOperation, "[XML] Error on write midi config file ",
                       inPath, " : ", e.what());
    }
    catch (...)
    {
        midilog::LogAt("description", kLogError, __LINE__, kWriteOperation, "[XML] Error on write midi config file ",
                       inPath);
    }
    return false;
}

// Builds the whole document in memory and writes it at the end, so a failure while building does
// not reach the file on disk. The user configurations are its source; the controller list is not
// written.
bool MidiConfigManager::WriteConfigFile(const std::string& inPath, const std::string& inNameFilter) const
{
    auto document = std::make_unique<XmlDocument>();
    XmlNode* root = xml_tools::InitDocument(document);
    if (!root)
    {
        midilog::LogAt(midilog::kCategory, kLogError, __LINE__, kWriteOperation, " Error on opening XML document.");
        return false;
    }

    // ReadConfigFile fails without this element, so it is written even when the filter lets no
    // configuration through.
    XmlNode* defaultNode = AppendElement(*document, root, "defaultmidiconfig");
    AppendAttribute(*document, defaultNode, "name", mCurrentConfigName);

    for (const auto& config : mConfigs)
    {
        // An empty filter lets every configuration pass; otherwise the name must match exactly.
        if (!inNameFilter.empty() && inNameFilter != config->name)
            continue;
        XmlNode* configNode = AppendElement(*document, root, "midiconfig");
        AppendAttribute(*document, configNode, "name", config->name);
        for (std::int32_t channel = 0; channel < MidiAssignmentConfig::kNbChannels; ++channel)
        {
            for (std::int32_t controller = 0; controller < MidiAssignmentConfig::kNbControllersPerChannel;
                 ++controller)
            {
                const MidiCCAssignment& slot =
                    config->assignments[MidiAssignmentConfig::GetIndex(controller, channel)];
                // Slots that drive nothing are left out, since a missing slot reads back as
                // unassigned. A configuration without any assignment still gets its own element
                // and is kept.
                if (!slot.DrivesParam())
                    continue;
                XmlNode* node = AppendElement(*document, configNode, "assignment");
                AppendAttribute(*document, node, "controller", std::to_string(controller));
                AppendAttribute(*document, node, "channel", std::to_string(channel));
                // Written as an id and not as a name, so that LoadUserMIDIConfigs can read it
                // without a name lookup.
                AppendAttribute(*document, node, "paramid", std::to_string(slot.paramId));
                // Back from 7 bits to the 0..1 range that the reader expects: 127 gives 1, and 64
                // gives about 0.504.
                AppendAttribute(*document, node, "min", numbertext::FixedText(static_cast<float>(slot.min) / 127.0f));
                AppendAttribute(*document, node, "max", numbertext::FixedText(static_cast<float>(slot.max) / 127.0f));
                AppendAttribute(*document, node, "isrelative", slot.isRelative == 1 ? "1" : "0");
            }
        }
    }

    if (!xml_tools::WriteXmlFile(inPath, document))
    {
        midilog::LogAt(midilog::kCategory, kLogError, __LINE__, kWriteOperation,
                       " Failed to save midi config pref on file ", inPath);
        return false;
    }
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
