/*
 * Carries the movement of source parameters to the parameters they are mapped to, and keeps bases,
 * selector texts and titles in step. Init reads the families and builds the source table, InitSlot
 * gathers a slot's mapping and amount parameters, and LoadCurrentSlot turns them into targets and
 * listens to these. Later changes come in through OnParamChanged or ApplyMappedValueFromGui. A
 * target's value is its base plus the signed contributions of its sources, clamped to [0, 1]. Many
 * methods read mCurrentSlot and mCurrentTab, so these must be set first; Publish then copies the
 * state into a snapshot.
 */
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include "basictools/ReadOnlyFile.h"
#include "basictools/HeaderConstants.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/IParamSelector.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>

namespace Corvane::WrapperLib {

namespace {

constexpr const char* kCategory = "parameters";
namespace PresetUtils = JuceCorvaneLib::PresetUtils;

// Reserved internal table positions the manager uses.
constexpr std::size_t kControllerTabSelect1 = 3;
constexpr std::size_t kMapAssignModeOn = 13;
constexpr std::size_t kMapControllerTab = 14;
constexpr std::size_t kMacroEdited = 15;
constexpr std::size_t kMacroAssignIndex = 16;
constexpr std::size_t kCurrentMapAssignTarget = 17;
constexpr const char* kMidiAssignName = "MIDI Assign";
constexpr const char* kMidiCCSelectionName = "CurrentParamIdSelectedForMidiCCAssignment";

// Families the configuration file may produce: nested blocks multiply.
constexpr std::size_t kMaxFamilyCount = 4096;
// Elements read, each repetition of a block counted again.
constexpr std::uint64_t kMaxVisitedElements = 20000;

// A macro rather than a function, so that __LINE__ gives the line of the logging call itself.
#define MAPPING_LOG(level, operation, ...) \
    wlog::LogAt(kCategory, level, "ParamMappingMgr", __LINE__, operation, __VA_ARGS__)

// Mapping12 -> (Mapping, 12); Gain -> (Gain, 0); 12 -> ("", 12).
std::pair<std::string, std::uint32_t> CutTrailingDigits(const std::string& inName)
{
    std::size_t end = inName.size();
    while (end > 0 && inName[end - 1] >= '0' && inName[end - 1] <= '9')
        --end;
    std::uint32_t number = 0;
    // At most nine digits are read, which keeps the number below 1,000,000,000 and so within 32
    // bits. Further digits are ignored in the number but are still cut from the name:
    // Knob1234567890 gives (Knob, 123456789).
    for (std::size_t i = end; i < inName.size() && i < end + 9; ++i)
        number = number * 10 + static_cast<std::uint32_t>(inName[i] - '0');
    return {inName.substr(0, end), number};
}

float Clamp01(float inValue)
{
    // The order of the arguments decides what a NaN becomes: the comparison inside std::max is
    // false, so its first argument, 0, is returned. Values below 0 give 0 and values above 1 give
    // 1.
    return std::min(1.0f, std::max(0.0f, inValue));
}

std::string Attribute(const xml_tools::XmlNode* inNode, const char* inName)
{
    // A missing attribute and an empty one both give an empty string. The length is passed along
    // with the pointer, so the copy does not rely on a terminating zero.
    const xml_tools::XmlAttribute* attribute = inNode->first_attribute(inName);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

bool OptionalBool(const xml_tools::XmlNode* inNode, const char* inName, bool inDefault)
{
    const xml_tools::XmlAttribute* attribute = inNode->first_attribute(inName);
    if (attribute == nullptr)
        return inDefault;
    return xml_tools::StringToBool(std::string(attribute->value(), attribute->value_size()),
                                   std::string(inNode->name(), inNode->name_size()), inName);
}

std::uint32_t ReadUnsigned(const std::string& inText)
{
    // Signs and blanks are not part of an unsigned decimal.
    if (inText.empty() || inText.find_first_not_of("0123456789") != std::string::npos)
        throw std::invalid_argument("not an unsigned decimal: " + inText);
    // std::stoull itself throws when the digits do not fit its own type; the test below catches
    // numbers such as 4294967296 that fit there but not in 32 bits. Either exception ends in
    // LoadConfigFile, which logs it and returns false.
    const unsigned long long value = std::stoull(inText);
    if (value > 0xFFFFFFFFull)
        throw std::out_of_range("number too large: " + inText);
    return static_cast<std::uint32_t>(value);
}

bool IsNamed(const xml_tools::XmlNode* inNode, const char* inName)
{
    // The lengths are compared first, so memcmp stays within both strings, and a longer name such
    // as params does not pass for param.
    return std::strlen(inName) == inNode->name_size() && std::memcmp(inNode->name(), inName, inNode->name_size()) == 0;
}

} // namespace

ParamMappingMgr::ParamMappingMgr(IParamManager& inParamManager, InstrumentParamDescArray& inDescArray)
    : mParamManager(inParamManager), mDescArray(inDescArray)
{
    mBaseValues.reserve(100);
    // The share is obtained here because Init takes pointers into it and Publish hands it the
    // snapshots; neither can run before the registration.
    mShare = MappingManagerRegistry::Register(this);
}

ParamMappingMgr::~ParamMappingMgr()
{
    // The manager leaves the registry first, then the last snapshot is replaced by none, so that
    // the share does not go on offering the mappings of a destroyed manager.
    MappingManagerRegistry::Unregister(this);
    mShare->Publish(nullptr);
}

// ---- configuration file

bool ParamMappingMgr::LoadConfig()
{
    std::string folder = Resources::getInstance()->GetResourcesFolder();
    if (folder.empty())
        wlog::Log("description", kLogError, "Resources Folder not yet defined");
    return LoadConfigFile(folder + kMappingPrefFileName);
}

bool ParamMappingMgr::LoadConfigFile(const std::string& inPath)
{
    // Having no file is a normal case, logged as information and not as an error. Init does not
    // look at the result: without families no source is accepted, and InitSlot then returns at
    // once.
    if (!Corvane::IsReadableRegularFile(inPath))
    {
        MAPPING_LOG(kLogInfo, "LoadConfig", " No param mapping file : ", inPath);
        return false;
    }
    try
    {
        std::unique_ptr<xml_tools::XmlDocument> document;
        std::string text;
        const xml_tools::XmlNode* root = nullptr;
        if (Corvane::ReadXml(inPath, document, text, false))
            root = document->first_node("rootnode");
        if (root == nullptr)
        {
            MAPPING_LOG(kLogError, "LoadConfig", " Error on opening mapping XML file : ", inPath);
            return false;
        }
        // One counter is passed by reference through the whole recursion, so the limit applies to
        // the file in total and not to each level.
        std::uint64_t visits = 0;
        return LoadMappedParams(root, std::string(), 0, visits);
    }
    catch (const std::exception& e)
    {
        wlog::Log(kCategory, kLogError, "[XML] Error on parse mapping file ", inPath, " : ", e.what());
    }
    catch (...)
    {
        wlog::Log(kCategory, kLogError, "[XML] Error on parse mapping file ", inPath);
    }
    return false;
}

// Reads the children of one element and calls itself for blocks, building family names from the
// path. A block A with nbblock 3 around a param Gain gives A1_Gain, A2_Gain and A3_Gain; with
// nbblock 1 the number is left out, giving A_Gain, and with 0 the content is skipped. A param with
// an empty name takes the prefix alone. A false return stops all levels, while the families added
// before it stay in mFamilies.
bool ParamMappingMgr::LoadMappedParams(const xml_tools::XmlNode* inContainer, const std::string& inPrefix,
                                       std::uint32_t inDepth, std::uint64_t& ioVisits)
{
    for (xml_tools::ChildNodeIterator child(inContainer, nullptr); child; ++child)
    {
        // Counted before the element is looked at, once per repetition. A block of 10 inside a
        // block of 10 around a single param costs 1 + 10 + 100 = 111 visits, so a short file with
        // deep nesting still meets the limit.
        if (++ioVisits > kMaxVisitedElements)
        {
            MAPPING_LOG(kLogError, "LoadMappedParams", "mapping file: more than ", kMaxVisitedElements,
                        " elements with the blocks repeated");
            return false;
        }
        // The name is asked for before the kind of element is known, so elements of other kinds,
        // which are skipped further down, go through this too.
        const std::string name = xml_tools::GetRequiredAttributeValue(*child, "name");
        std::string effective = name;
        if (!inPrefix.empty())
            effective = name.empty() ? inPrefix : inPrefix + "_" + name;

        if (IsNamed(*child, "block"))
        {
            const std::uint32_t count = ReadUnsigned(xml_tools::GetRequiredAttributeValue(*child, "nbblock"));
            // The depth limit bounds the recursion on the call stack; the count limit is tested
            // before the first repetition is read.
            if (count > kMaxBlockCount || inDepth >= 16)
            {
                MAPPING_LOG(kLogError, "LoadMappedParams", "mapping file: block ", effective, " repeated ", count,
                            " times at depth ", inDepth, ", beyond the limits");
                return false;
            }
            if (count == 1 && !LoadMappedParams(*child, effective, inDepth + 1, ioVisits))
                return false;
            for (std::uint32_t i = 1; count >= 2 && i <= count; ++i)
                if (!LoadMappedParams(*child, effective + std::to_string(i), inDepth + 1, ioVisits))
                    return false;
            continue;
        }
        if (!IsNamed(*child, "param"))
            continue;

        const xml_tools::XmlNode* instrument = child->first_node("instrument");
        const xml_tools::XmlNode* slot = child->first_node("slot");
        const xml_tools::XmlNode* dest = child->first_node("dest");
        // Each comparison adds 0 or 1, so the sum is 1 when exactly one kind of child is present.
        // That kind then decides the mapping type and how mLists is indexed.
        if ((instrument != nullptr) + (slot != nullptr) + (dest != nullptr) != 1)
        {
            MAPPING_LOG(kLogError, "LoadMappedParams",
                        "mapping file: 'param' node must have either 'instrument' or 'slot' or 'default_param_name' as "
                        "children");
            return false;
        }
        if (mFamilies.size() >= kMaxFamilyCount)
        {
            MAPPING_LOG(kLogError, "LoadMappedParams", "mapping file: more than ", kMaxFamilyCount, " families");
            return false;
        }
        MappingFamily family;
        family.mFamilyName = effective;
        family.mDefaultMapping = OptionalBool(*child, "default_mapping", true);
        const std::string destSlot = xml_tools::GetRequiredAttributeValue(*child, "dest_slot");
        // The two words stand for slots that are resolved later, at each lookup; other text must
        // begin with a number, or std::stoi throws and the load ends in LoadConfigFile's handler.
        family.mDestSlot = destSlot == "current" ? kDestSlotCurrent : destSlot == "any" ? kDestSlotAny : std::stoi(destSlot);
        family.mAllowEmpty = OptionalBool(*child, "allow_empty", true);
        for (int i = 0; i < 3; ++i)
            family.mPrefixes[i] = Attribute(*child, ("prefix_slot" + std::to_string(i)).c_str());
        family.mMappingType = instrument ? kMappingType_Instrument : slot ? kMappingType_Slot : kMappingType_Dest;
        mFamilies.push_back(family);
        // The family is stored first and its lists are filled in place. The reference stays valid
        // because nothing is added to mFamilies before it was last used.
        MappingFamily& added = mFamilies.back();
        bool filled = false;
        if (instrument)
            filled = ReadInstrumentLists(*child, added);
        else if (slot)
            filled = ReadSlotLists(*child, added);
        else
        {
            // A family of plain dest children has one list, at index 0, which is the index
            // GetCurrentMappingPage returns for this type.
            added.mLists.assign(1, {});
            filled = ReadDestList(*child, added, 0);
        }
        if (!filled)
            return false;
    }
    return true;
}

bool ParamMappingMgr::ReadDestList(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily, std::size_t inIndex)
{
    // The index must lie within mLists, which the caller has sized; at() throws otherwise. An
    // element without any dest child gives an empty list and returns false, which ends the load.
    std::vector<MappingDest>& list = ioFamily.mLists.at(inIndex);
    list.clear();
    for (xml_tools::ChildNodeIterator dest(inElement, "dest"); dest; ++dest)
        list.push_back({xml_tools::GetRequiredAttributeValue(*dest, "name"), OptionalBool(*dest, "selectable", true)});
    return !list.empty();
}

bool ParamMappingMgr::ReadInstrumentLists(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily)
{
    // There is one list per product id. Products that the file does not mention keep an empty
    // list, for which LoadCurrentSlot finds no defaults.
    ioFamily.mLists.assign(PresetUtils::kProductCount, {});
    for (xml_tools::ChildNodeIterator instrument(inElement, "instrument"); instrument; ++instrument)
    {
        const std::string name = xml_tools::GetRequiredAttributeValue(*instrument, "name");
        // The text is tried as an instrument name and then as a product name. An id outside 1 to
        // kProductCount - 1 counts as not found, so index 0 is never filled here.
        int id = PresetUtils::GetInstrumentIdFromName(name);
        if (id <= 0 || id >= static_cast<int>(PresetUtils::kProductCount))
            id = PresetUtils::GetInstrumentIdFromProductName(name);
        if (id <= 0 || id >= static_cast<int>(PresetUtils::kProductCount))
        {
            wlog::Log(kCategory, kLogError, "[XML] Mapping : bad instrument name found : ", name);
            return false;
        }
        if (!ReadDestList(*instrument, ioFamily, static_cast<std::size_t>(id)))
        {
            wlog::Log(kCategory, kLogError, "[XML] Mapping : instrument ",
                      PresetUtils::GetInstrumentName(static_cast<unsigned>(id)), " not found.");
            return false;
        }
    }
    return true;
}

bool ParamMappingMgr::ReadSlotLists(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily)
{
    // Two passes: the first finds the highest id, so that the lists are allocated once and the
    // second can fill them in whatever order the file has. Ids 0 and 2 give three lists, of which
    // list 1 stays empty.
    std::size_t count = 0;
    for (xml_tools::ChildNodeIterator slot(inElement, "slot"); slot; ++slot)
    {
        const std::uint32_t id = ReadUnsigned(xml_tools::GetRequiredAttributeValue(*slot, "id"));
        // Tested before the lists are sized, as the id alone decides how many of them are
        // allocated.
        if (id > kMaxSlotListId)
        {
            MAPPING_LOG(kLogError, "ReadSlotLists", "mapping file: slot id ", id, " of ", ioFamily.mFamilyName,
                        " above ", kMaxSlotListId);
            return false;
        }
        count = std::max<std::size_t>(count, id + 1);
    }
    ioFamily.mLists.assign(count, {});
    for (xml_tools::ChildNodeIterator slot(inElement, "slot"); slot; ++slot)
        if (!ReadDestList(*slot, ioFamily, ReadUnsigned(xml_tools::GetRequiredAttributeValue(*slot, "id"))))
            return false;
    return true;
}

// ---- helpers

IParametersModifier& ParamMappingMgr::Modifier()
{
    return mParamManager.GetParametersModifier();
}

const ParamDescriptor& ParamMappingMgr::Descriptor(std::uint32_t inParamId)
{
    return Modifier().GetDescriptor(inParamId);
}

bool ParamMappingMgr::SlotOf(std::uint32_t inParamId, std::uint32_t& outSlot)
{
    // The tests run in this order because each relies on the one before: the descriptor is read
    // once the id is known to decode to a slot. An id whose descriptor has an empty name is
    // treated as no parameter, even though outSlot may have been written.
    return inParamId != kNone && Modifier().GetParamDescProxy().GetSlotIdFromParamId(inParamId, outSlot) &&
           !Descriptor(inParamId).mName.empty();
}

std::uint32_t ParamMappingMgr::IdByName(std::uint32_t inSlot, const std::string& inName)
{
    std::uint32_t id = kNone;
    return Modifier().GetParamDescProxy().GetParamIdByName(inSlot, inName, id) ? id : kNone;
}

float ParamMappingMgr::ValueOf(std::uint32_t inParamId)
{
    float value = 0.0f;
    // A parameter that cannot be read counts as 0, so callers cannot tell it from one that really
    // is at 0.
    return Modifier().ReadParamFloat(inParamId, value) ? value : 0.0f;
}

void ParamMappingMgr::WriteFloat(std::uint32_t inParamId, float inValue, std::uint32_t inReason)
{
    // Ignoring kNone lets callers pass the result of Reserved or IdByName straight on, when a
    // parameter may be missing from the loaded table.
    if (inParamId != kNone)
        mParamManager.SetParamFromX(inReason, inParamId, ParamValue(inValue));
}

std::uint32_t ParamMappingMgr::Reserved(std::size_t inIndex)
{
    std::uint32_t id = kNone;
    return Modifier().GetInternalParamId(inIndex, id, 0) ? id : kNone;
}

const MappingFamily* ParamMappingMgr::FindFamily(const std::string& inName) const
{
    // The first family of a name wins; a later one with the same name is not reached by this
    // search.
    for (const MappingFamily& family : mFamilies)
        if (family.mFamilyName == inName)
            return &family;
    return nullptr;
}

const ParamMappingMgr::MappingSourceInfo* ParamMappingMgr::FindSource(std::uint32_t inSourceId) const
{
    const auto found = mSources.find(inSourceId);
    return found == mSources.end() ? nullptr : &found->second;
}

std::uint32_t ParamMappingMgr::MappedSlotOf(const MappingSourceInfo& inSource) const
{
    // A negative mMappedSlot means that the source follows the current slot. The result then
    // changes with mCurrentSlot, which is why InitSlot and OnCurrentPresetChanged set that member
    // before they call anything that looks up a source.
    return inSource.mMappedSlot < 0 ? mCurrentSlot : static_cast<std::uint32_t>(inSource.mMappedSlot);
}

std::uint32_t ParamMappingMgr::FindSourceOfParam(const ParamDescriptor& inParam, std::uint32_t inSlot,
                                                 bool inAmount) const
{
    // Finds the source that owns a mapping or amount parameter, by exact name or by number range.
    // If a source with 4 pages names Mapping5, then Mapping5 to Mapping8 belong to it, since 5 <=
    // n < 5 + 4, and Mapping9 does not. The text before the digits must be equal.
    const auto own = CutTrailingDigits(inParam.mName);
    for (const auto& [id, source] : mSources)
    {
        if (MappedSlotOf(source) != inSlot)
            continue;
        const std::string& configured = inAmount ? source.mAmountParamName : source.mMappingParamName;
        if (configured == inParam.mName)
            return id;
        if (source.mNbMapping < 2)
            continue;
        const auto first = CutTrailingDigits(configured);
        if (first.first == own.first && first.second <= own.second && own.second < first.second + source.mNbMapping)
            return id;
    }
    return kNone;
}

// Turns the stored bytes of a mapping parameter into a parameter id. The bytes hold one signed
// 32-bit number: -1 means unmapped, a full id is stored for a family open to any slot, and
// otherwise an index into the table of inDestSlot. SetMappingParamTarget writes the same three
// forms, so the two must change together.
std::uint32_t ParamMappingMgr::DecodeMappingParam(std::uint32_t inMappingParamId, std::int32_t inDestSlot)
{
    std::uint32_t size = 0;
    const void* bytes = nullptr;
    Modifier().GetInternalValue(inMappingParamId, size, bytes);
    if (bytes == nullptr || size != sizeof(std::int32_t))
        return kNone;
    std::int32_t value = -1;
    // Copied byte by byte, since the pointer comes without a promise that it is aligned for an
    // integer.
    std::memcpy(&value, bytes, sizeof(value));
    if (value == -1)
        return kNone;
    if (inDestSlot == kDestSlotAny)
    {
        // A full id may name a parameter that the present instruments no longer have; SlotOf turns
        // it down, and the page reads as unmapped.
        std::uint32_t slot = 0;
        const auto id = static_cast<std::uint32_t>(value);
        return SlotOf(id, slot) ? id : kNone;
    }
    std::uint32_t id = kNone;
    if (inDestSlot < 0 || value < 0 ||
        !Modifier().GetParamDescProxy().EncodeParamId(static_cast<std::uint32_t>(inDestSlot),
                                                      static_cast<std::uint32_t>(value), true, id))
        return kNone;
    return id;
}

void ParamMappingMgr::Follow(std::uint32_t inParamId)
{
    // An id without a parameter object is simply not followed. Callers get no sign of it, so
    // mListened may hold ids to which no listener was added.
    try
    {
        mParamManager.GetParamInterface(inParamId).AddListener(this);
    }
    catch (const std::out_of_range&)
    {
    }
}

void ParamMappingMgr::Unfollow(std::uint32_t inParamId)
{
    try
    {
        mParamManager.GetParamInterface(inParamId).RemoveListener(this);
    }
    catch (const std::out_of_range&)
    {
    }
}

void ParamMappingMgr::ListenTo(std::uint32_t inParamId)
{
    // The id is recorded under mCurrentSlot, so that slot must be set before the call.
    // ClearSlotMappings uses the record to take the listeners away again.
    if (inParamId == kNone || mCurrentSlot > 2)
        return;
    // The insertion fails for an id already recorded, which keeps this slot from adding the
    // listener twice. Another slot that maps the same target has its own record and adds its own.
    if (!mSlots[mCurrentSlot].mListened.insert(inParamId).second)
        return;
    Follow(inParamId);
}

void ParamMappingMgr::DropBaseValue(std::uint32_t inParamId)
{
    // Removes the target's entry, so its base is worked out afresh by the next UpdateBaseValue.
    mBaseValues.erase(std::remove_if(mBaseValues.begin(), mBaseValues.end(),
                                     [inParamId](const BaseValue& inBase) { return inBase.mParamId == inParamId; }),
                      mBaseValues.end());
}

// ---- lifecycle

void ParamMappingMgr::Init()
{
    // The held flags live in the share; the slots only point at them, so OnTabButton and whoever
    // reads a slot's pointer see the same state.
    for (std::size_t i = 0; i < mSlots.size(); ++i)
        mSlots[i].mTabButtonHeld = &mShare->mTabButtonHeld[i];
    LoadConfig();
    mSources.clear();
    mSelectors.clear();
    mMacros.clear();

    const InstrumentParamDescProxy& proxy = Modifier().GetParamDescProxy();
    if (proxy.IsSlotMapped(0))
    {
        const auto& vst = proxy.GetInstrumentParamDesc(0).GetVstParamDescriptors();
        for (std::uint32_t i = 0; i < vst.size(); ++i)
        {
            const ParamDescriptor& d = vst[i];
            if (!d.mMappable)
                continue;
            // The family is found by the mapping parameter's name without its number. Sources
            // whose family is not in the file are logged and left out, so FindSource returns null
            // for them later. The table index serves as the parameter id, as these are the
            // parameters of slot 0.
            const std::string familyName = CutTrailingDigits(d.mMappingParamName).first;
            if (FindFamily(familyName) == nullptr)
                wlog::Log(kCategory, kLogError, "Couldn't find parameter ", familyName,
                          " in the list of mapped parameters.");
            else
            {
                mSources[i] = MappingSourceInfo{familyName, d.mMappingParamName, d.mAmountParamName, d.mNbMapping,
                                                d.mMappedSlot};
                // The subscript creates an empty selector list for the source, so that later
                // searches in mSelectors find an entry even before a selector registers.
                mSelectors[i];
            }
            // A source with two or more pages is a macro. Its position in mMacros is the number by
            // which names, PickedMacro and GetMacroIndex refer to it, so the order of the table
            // matters.
            if (d.mNbMapping >= 2)
                mMacros.push_back(i);
        }
        // Macro names: one parameter per macro, matched by position.
        mMacroNameParams.clear();
        const auto& internal = proxy.GetInstrumentParamDesc(0).GetInternalParamDescriptors();
        for (std::uint32_t i = 0; i < internal.size(); ++i)
            if (internal[i].mIsMacroNameParam)
            {
                mMacroNameParams.push_back(i | InternalParamIds::kInternalBit);
                ListenTo(i | InternalParamIds::kInternalBit);
            }
        // From here on mMacroNameParams has one entry per macro: missing ones become kNone and
        // surplus ones are cut off. OnParamChanged can then use one index for the name parameter,
        // the name and the macro.
        if (mMacroNameParams.empty())
            mMacroNameParams.assign(mMacros.size(), kNone);
        if (mMacroNameParams.size() != mMacros.size())
        {
            wlog::Log(kCategory, kLogError, "There is ", mMacros.size(), " macro parameters, but there is ",
                      mMacroNameParams.size(),
                      " parameters to give the name of these macros. These numbers should be equal.");
            mMacroNameParams.resize(mMacros.size(), kNone);
        }
        mMacroNames.resize(mMacros.size());
    }

    // These control parameters belong to no slot's mapping, so they are followed directly and kept
    // in mInitFollowed. ClearSlotMappings leaves that list alone; ClearMappings releases it.
    if (!mSources.empty())
    {
        std::vector<std::uint32_t> followed = {IdByName(0, kMidiAssignName), Reserved(kMapAssignModeOn),
                                               Reserved(kMapControllerTab), Reserved(kMacroEdited),
                                               Reserved(kMacroAssignIndex)};
        const std::uint32_t tab0 = Reserved(kControllerTabSelect1);
        // The three tab buttons are taken to have consecutive ids, and OnParamChanged works out
        // the button's number from the same assumption.
        if (tab0 != kNone)
            for (std::uint32_t k = 0; k < 3; ++k)
                followed.push_back(tab0 + k);
        for (std::uint32_t id : followed)
            if (id != kNone)
            {
                Follow(id);
                mInitFollowed.push_back(id);
            }
    }
    Publish();
}

bool ParamMappingMgr::InitSlot(std::uint32_t inSlot, std::uint32_t inInstrumentId)
{
    if (mSources.empty())
        return true;
    if (inSlot > 2)
        return false;
    // Slot 0 is never treated as empty: instrument 0 becomes 1 there. In the other slots 0 means
    // no instrument, so their entries stay cleared.
    const std::uint32_t instrument = (inSlot == 0 && inInstrumentId == 0) ? 1 : inInstrumentId;
    // Moved for the time of the set-up, because FindSourceOfParam, ListenTo and LoadCurrentSlot
    // all work on mCurrentSlot. It goes back to the shown tab further down.
    mCurrentSlot = inSlot;
    SlotMappingState& state = mSlots[inSlot];
    state.mFamilyEntries.clear();

    const InstrumentParamDescProxy& proxy = Modifier().GetParamDescProxy();
    if (instrument != 0 && proxy.IsSlotMapped(inSlot))
    {
        const auto& internal = proxy.GetInstrumentParamDesc(inSlot).GetInternalParamDescriptors();
        for (std::uint32_t i = 0; i < internal.size(); ++i)
        {
            const ParamDescriptor& d = internal[i];
            std::uint32_t id = kNone;
            proxy.EncodeParamId(inSlot, i, false, id);
            if (d.mIsMappingParam)
            {
                // mMappingParams and mSourceIds grow together, so index j means the same page in
                // both. A parameter without a source is still added, with kNone, to keep the
                // positions aligned.
                SlotFamilyEntry& entry = state.mFamilyEntries[CutTrailingDigits(d.mName).first];
                entry.mMappingParams.push_back(id);
                entry.mSourceIds.push_back(FindSourceOfParam(d, inSlot, false));
                continue;
            }
            if (!d.mIsMappingAmountParam)
                continue;
            const std::uint32_t source = FindSourceOfParam(d, inSlot, true);
            if (source == kNone)
                continue;
            // Amounts are appended in table order and matched to the mapping parameters by
            // position, so the table must list both in the same order. The padding below fills the
            // missing amounts with kNone, which the rest of the class reads as a direct link
            // without an amount.
            state.mFamilyEntries[mSources[source].mFamily].mAmountParams.push_back(id);
            ListenTo(id);
        }
        for (auto& [name, entry] : state.mFamilyEntries)
            entry.mAmountParams.resize(entry.mMappingParams.size(), kNone);
    }
    // Set before LoadCurrentSlot, which picks the list of an instrument family by this id.
    state.mInstrumentId = instrument;
    LoadCurrentSlot();
    mCurrentSlot = mCurrentTab;
    // OnParamChanged reads the tab back as trunc(value * 3), capped at 2: tab 1 is written as 0.5
    // and gives 1.5, so 1, while tab 2 is written as 1.0 and gives 3, capped to 2.
    WriteFloat(Reserved(kMapControllerTab), static_cast<float>(mCurrentTab) * 0.5f, ChangeReason::kController);
    Publish();
    return true;
}

bool ParamMappingMgr::ClearSlotMappings(std::uint32_t inSlot)
{
    if (inSlot > 2)
        return false;
    ClearSelectorTexts();
    SlotMappingState& cleared = mSlots[inSlot];
    // The slot's listeners and stored bases go first, while its record still exists; clearing
    // mListened before this loop would leave the listeners in place.
    for (std::uint32_t id : cleared.mListened)
    {
        Unfollow(id);
        DropBaseValue(id);
    }
    cleared.mListened.clear();
    cleared.mFamilyEntries.clear();

    const InstrumentParamDescProxy& proxy = Modifier().GetParamDescProxy();
    auto inClearedSlot = [&](std::uint32_t inId) {
        std::uint32_t slot = 0;
        return inId != kNone && proxy.GetSlotIdFromParamId(inId, slot) && slot == inSlot;
    };
    // The cleared slot's own entries are gone by now, so this visits the mappings held by the
    // other slots and unmaps those that lead into the cleared one. For a family open to any slot
    // the destination says nothing, so the decoded target's own slot decides.
    for (SlotMappingState& state : mSlots)
        for (auto& [name, entry] : state.mFamilyEntries)
        {
            const MappingFamily* family = FindFamily(name);
            for (std::size_t j = 0; j < entry.mMappingParams.size(); ++j)
            {
                const MappingSourceInfo* source = FindSource(entry.mSourceIds[j]);
                if (source == nullptr || family == nullptr)
                    continue;
                std::int32_t destination = family->mDestSlot;
                if (destination == kDestSlotCurrent)
                    destination = source->mMappedSlot < 0 ? static_cast<std::int32_t>(inSlot) : source->mMappedSlot;
                const std::uint32_t target = DecodeMappingParam(entry.mMappingParams[j], destination);
                if (destination == static_cast<std::int32_t>(inSlot) || inClearedSlot(target))
                    SetMappingParamTarget(entry.mMappingParams[j], destination, kNone);
            }
        }
    // The other slots may still listen to parameters of the cleared slot. erase returns the next
    // iterator, so the loop steps forward itself just when it keeps an element.
    for (SlotMappingState& state : mSlots)
        for (auto it = state.mListened.begin(); it != state.mListened.end();)
        {
            if (!inClearedSlot(*it))
            {
                ++it;
                continue;
            }
            Unfollow(*it);
            DropBaseValue(*it);
            it = state.mListened.erase(it);
        }
    Publish();
    return true;
}

void ParamMappingMgr::ClearMappings()
{
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        ClearSlotMappings(slot);
    for (std::uint32_t id : mInitFollowed)
        Unfollow(id);
    mInitFollowed.clear();
    Publish();
}

void ParamMappingMgr::OnCurrentPresetChanged(bool inIsMulti, std::int32_t inBrowserPart)
{
    mPresetIsMulti = inIsMulti;
    // A single preset is shown on tab 1. A multi takes the browser's part when it is 1 or 2, and
    // tab 0 for other values.
    mCurrentTab = 1;
    if (inIsMulti)
        mCurrentTab = inBrowserPart == 2 ? 2 : inBrowserPart == 1 ? 1 : 0;
    // LoadCurrentSlot begins by clearing the selector texts, so the slot on show is loaded after
    // the others; otherwise its texts would be wiped again. The tab is copied first because
    // LoadCurrentSlot can change mCurrentTab.
    const std::uint32_t last = mCurrentTab;
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        if (slot != last)
        {
            mCurrentSlot = slot;
            LoadCurrentSlot();
        }
    mCurrentSlot = last;
    LoadCurrentSlot();
    // Skipped while the browser is choosing a part for OnTabButton, which writes the tab itself
    // after the browser returns.
    if (!mHardwareSelectBusy)
        WriteFloat(Reserved(kMapControllerTab), static_cast<float>(mCurrentTab) / 3.0f, ChangeReason::kController);
    const std::uint32_t edited = Reserved(kMacroEdited);
    // A macro stays open for editing just on tab 0; on the other tabs the choice goes back to its
    // first item.
    if (edited != kNone && ValueOf(edited) > 0.0f && mCurrentTab != 0)
        WriteFloat(edited, 0.0f, ChangeReason::kController);
    Publish();
}

// ---- queries

std::uint32_t ParamMappingMgr::GetCurrentMappingPage(std::int32_t inType) const
{
    // Gives the index into a family's mLists, which depends on its type: the single list at 0, the
    // list of the current slot's instrument, or the list of the slot itself. Callers must compare
    // it with the size of mLists, as an instrument id or slot may have no list.
    switch (inType)
    {
    case kMappingType_Dest:
        return 0;
    case kMappingType_Instrument:
        return mCurrentSlot <= 2 ? mSlots[mCurrentSlot].mInstrumentId : 0;
    case kMappingType_Slot:
        return mCurrentSlot;
    default:
        MAPPING_LOG(kLogError, "GetCurrentMappingPage", "unknown param mapping type");
        throw std::out_of_range("unknown param mapping type" + std::to_string(inType));
    }
}

// Finds a page by counting how often the source has come up in mSourceIds. With ids 7, 7, 9, 7,
// page 2 of source 7 is at index 3: the two first matches count 0 and 1, 9 is passed over without
// counting, and the last match counts 2. An unmapped page gives nothing, as does an unknown source
// or a page out of range.
std::optional<std::uint32_t> ParamMappingMgr::GetTarget(std::uint32_t inSourceId, std::uint32_t inPage)
{
    const MappingSourceInfo* source = FindSource(inSourceId);
    if (!LookupsOn() || source == nullptr || inPage >= source->mNbMapping)
        return std::nullopt;
    const std::uint32_t slot = MappedSlotOf(*source);
    if (slot > 2)
        return std::nullopt;
    const auto entry = mSlots[slot].mFamilyEntries.find(source->mFamily);
    const MappingFamily* family = FindFamily(source->mFamily);
    if (entry == mSlots[slot].mFamilyEntries.end() || family == nullptr)
        return std::nullopt;
    std::uint32_t occurrence = 0;
    for (std::size_t j = 0; j < entry->second.mSourceIds.size(); ++j)
    {
        if (entry->second.mSourceIds[j] != inSourceId || occurrence++ != inPage)
            continue;
        const std::int32_t dest = family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(slot)
                                                                          : family->mDestSlot;
        const std::uint32_t target = DecodeMappingParam(entry->second.mMappingParams[j], dest);
        if (target == kNone)
            return std::nullopt;
        return target;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParamMappingMgr::GetMappingTarget(std::uint32_t inSourceId)
{
    const MappingSourceInfo* source = FindSource(inSourceId);
    // Macros have several targets, so the question has no single answer and they get nothing, even
    // when one of their pages is mapped.
    if (source == nullptr || source->mNbMapping != 1)
        return std::nullopt;
    return GetTarget(inSourceId, 0);
}

bool ParamMappingMgr::GetTargetsOfSource(std::uint32_t inSourceId, std::vector<std::uint32_t>& outTargets)
{
    outTargets.clear();
    const MappingSourceInfo* source = FindSource(inSourceId);
    if (!LookupsOn() || source == nullptr || MappedSlotOf(*source) > 2)
        return false;
    const std::uint32_t slot = MappedSlotOf(*source);
    const auto entry = mSlots[slot].mFamilyEntries.find(source->mFamily);
    const MappingFamily* family = FindFamily(source->mFamily);
    if (entry == mSlots[slot].mFamilyEntries.end() || family == nullptr)
        return false;
    const std::int32_t dest =
        family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(slot) : family->mDestSlot;
    // Unmapped pages are left out, so a position in outTargets is not a page number. An empty list
    // with a true result means that the source is known but has no target; false means that it
    // could not be looked up.
    for (std::size_t j = 0; j < entry->second.mSourceIds.size(); ++j)
    {
        if (entry->second.mSourceIds[j] != inSourceId)
            continue;
        const std::uint32_t target = DecodeMappingParam(entry->second.mMappingParams[j], dest);
        if (target != kNone)
            outTargets.push_back(target);
    }
    return true;
}

// The reverse of GetTarget: searches the three slots for mapping parameters that lead to the
// target and returns each one's source and amount. A kNone amount marks a direct link. The source
// can be kNone too, when no source owns the mapping parameter, so callers test both.
std::vector<std::pair<std::uint32_t, std::uint32_t>>
ParamMappingMgr::GetAllMappablesAndAmountsForMapped(std::uint32_t inTargetId)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    if (inTargetId == kNone)
        return pairs;
    for (std::uint32_t slot = 0; slot < 3; ++slot)
        for (const auto& [name, entry] : mSlots[slot].mFamilyEntries)
        {
            const MappingFamily* family = FindFamily(name);
            if (family == nullptr)
            {
                MAPPING_LOG(kLogError, "GetAllMappablesAndAmountsForMapped", "Can't find mapping family ", name);
                continue;
            }
            const std::int32_t dest =
                family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(slot) : family->mDestSlot;
            for (std::size_t j = 0; j < entry.mMappingParams.size(); ++j)
            {
                if (DecodeMappingParam(entry.mMappingParams[j], dest) != inTargetId)
                    continue;
                // A family of the slot type takes part just for the tab on show, as in
                // LoadCurrentSlot. A mapping without a source gets kNone here, which equals no
                // tab, and is therefore skipped.
                if (family->mMappingType == kMappingType_Slot)
                {
                    const MappingSourceInfo* source = FindSource(entry.mSourceIds[j]);
                    const std::uint32_t mapped = source == nullptr ? kNone
                                                 : source->mMappedSlot < 0
                                                     ? slot
                                                     : static_cast<std::uint32_t>(source->mMappedSlot);
                    if (mapped != mCurrentTab)
                        continue;
                }
                pairs.emplace_back(entry.mSourceIds[j], j < entry.mAmountParams.size() ? entry.mAmountParams[j] : kNone);
            }
        }
    return pairs;
}

// ---- pages of the current slot

void ParamMappingMgr::SetMappingParamTarget(std::uint32_t inMappingParamId, std::int32_t inSlot,
                                            std::uint32_t inTargetId)
{
    // Stays -1, the unmapped mark, when there is no target. A refused target returns before the
    // write, so the former mapping is kept.
    std::int32_t value = -1;
    if (inTargetId != kNone)
    {
        if (inSlot == kDestSlotAny)
            value = static_cast<std::int32_t>(inTargetId);
        else
        {
            std::uint32_t index = 0;
            std::uint32_t slot = 0;
            // The stored index carries neither the slot nor the internal mark, so a target from
            // another slot or an internal parameter would be decoded as a different parameter
            // later. Both are refused.
            if (!Modifier().GetParamDescProxy().DecodeParamId(inTargetId, index, slot) ||
                static_cast<std::int32_t>(slot) != inSlot || InternalParamIds::IsInternalParam(inTargetId))
            {
                wlog::Log(kCategory, kLogError, "Can't set mapping: paramid ", inTargetId, " doesn't belong to slot ",
                          inSlot);
                return;
            }
            value = static_cast<std::int32_t>(index);
        }
    }
    ParamValue data;
    // Exactly four bytes, the size that DecodeMappingParam insists on.
    data.SetData(&value, sizeof(value));
    mParamManager.SetParamFromX(ChangeReason::kController, inMappingParamId, data);
}

void ParamMappingMgr::LoadCurrentSlot()
{
    // No selector keeps a target of the slot shown before.
    ClearSelectorTexts();
    // A single preset uses slot 1 alone, whatever slot the caller had chosen, so callers cannot
    // rely on mCurrentSlot keeping its value across this call.
    if (!mPresetIsMulti)
        mCurrentTab = mCurrentSlot = 1;
    if (mCurrentSlot > 2)
        return;
    // Collects what the first loop finds, so that values, texts and titles are updated after all
    // the mappings of the slot have been settled.
    struct Page
    {
        std::uint32_t mSource;
        std::uint32_t mTarget;
        std::int32_t mPage;
    };
    std::vector<Page> pages;
    std::set<std::uint32_t> targets;
    const std::uint32_t current = mCurrentSlot;
    for (auto& [name, entry] : mSlots[current].mFamilyEntries)
    {
        const MappingFamily* family = FindFamily(name);
        if (family == nullptr)
        {
            MAPPING_LOG(kLogError, "LoadCurrentSlot", "Can't find mapping family ", name);
            continue;
        }
        const std::int32_t dest =
            family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(current) : family->mDestSlot;
        if (family->mMappingType == kMappingType_Slot && mCurrentSlot != mCurrentTab)
            continue;
        const std::uint32_t list = GetCurrentMappingPage(family->mMappingType);
        if (list >= family->mLists.size())
        {
            std::string where;
            if (family->mMappingType == kMappingType_Slot)
                where = " in slot " + std::to_string(list);
            else if (family->mMappingType == kMappingType_Instrument)
                where = " in instrument " + PresetUtils::GetInstrumentName(list);
            MAPPING_LOG(kLogError, "LoadCurrentSlot", "No mapping for param ", name, where);
            continue;
        }
        const std::vector<MappingDest>& dests = family->mLists[list];
        std::int32_t page = 0;
        for (std::size_t i = 0; i < entry.mMappingParams.size(); ++i)
        {
            const std::uint32_t mapping = entry.mMappingParams[i];
            const std::uint32_t source = entry.mSourceIds[i];
            // Numbers neighbouring entries of the same source: sources 7, 7, 9 give pages 0, 1, 0.
            // GetTarget counts all occurrences instead, so the two agree as long as a source's
            // entries stand next to each other.
            if (i > 0 && source != kNone && source == entry.mSourceIds[i - 1])
                ++page;
            else
                page = 0;
            std::uint32_t target = DecodeMappingParam(mapping, dest);
            if (target != kNone)
            {
                const std::string& targetName = Descriptor(target).mName;
                // A stored target that the file does not list is remembered by name, so that
                // BuildSelectorChoices can still offer it.
                if (std::none_of(dests.begin(), dests.end(),
                                 [&](const MappingDest& inDest) { return inDest.mTargetName == targetName; }))
                    entry.mExtraTargetNames.insert(targetName);
            }
            else if (family->mDefaultMapping && i < dests.size())
            {
                // An unmapped entry takes the default at its own position in the family's list,
                // not at its page number: the third mapping parameter gets the third dest. The
                // name is looked up in the family's fixed slot, or in the source's slot when the
                // family is open to any.
                std::uint32_t lookupSlot = current;
                if (dest == kDestSlotAny)
                {
                    const MappingSourceInfo* info = FindSource(source);
                    lookupSlot = info ? MappedSlotOf(*info) : current;
                }
                else if (dest >= 0)
                    lookupSlot = static_cast<std::uint32_t>(dest);
                const std::uint32_t found = IdByName(lookupSlot, dests[i].mTargetName);
                if (found == kNone)
                    // The page is still shown, without target.
                    wlog::Log(kCategory, kLogError, "ParamMappingMgr: Can't find parameter '", dests[i].mTargetName,
                              "' in slot ", lookupSlot);
                else
                    SetMappingParamTarget(
                        mapping, dest == kDestSlotAny ? kDestSlotAny : static_cast<std::int32_t>(lookupSlot), found);
                target = found;
            }
            else
            {
                // A page without target and without default.
                const auto selectors = mSelectors.find(source);
                if (selectors != mSelectors.end())
                    for (IParamSelector* selector : std::vector<IParamSelector*>(selectors->second))
                        selector->SetSelectedText("-");
                continue;
            }
            pages.push_back({source, target, page});
            if (target == kNone)
                continue;
            // Followed so that a change made from outside reaches OnParamChanged, which then works
            // out the target's base again.
            ListenTo(target);
            targets.insert(target);
        }
    }
    // Runs after the loop because a base depends on all the sources of its target, and a default
    // written late in the loop may have added one. The set makes a target shared by several pages
    // come up once.
    for (std::uint32_t target : targets)
        UpdateBaseValue(target, ValueOf(target));
    // Texts and titles come last, as their names are found by following the finished mappings from
    // target to target.
    for (const Page& page : pages)
        if (page.mSource != kNone)
        {
            UpdateSelectorTexts(page.mSource, page.mTarget, page.mPage);
            UpdateSourceTitle(page.mSource);
        }
    Publish();
}

// ---- value propagation

float ParamMappingMgr::SumOfContributions(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& inPairs,
                                          std::uint32_t inExcludedSource)
{
    // An amount in [0, 1] becomes a weight in [-1, 1], so 0.5 contributes nothing. An amount of
    // 0.75 with the source at 0.5 gives (1.5 - 1) * 0.5 = 0.25, and an amount of 0.25 gives -0.25.
    // Direct links have no amount and are left out; SyncLinkedSources deals with them.
    float sum = 0.0f;
    for (const auto& [source, amount] : inPairs)
        if (source != kNone && amount != kNone && source != inExcludedSource)
            sum += (2.0f * ValueOf(amount) - 1.0f) * ValueOf(source);
    return sum;
}

void ParamMappingMgr::SyncLinkedSources(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& inPairs,
                                        float inBase, std::uint32_t inTargetId)
{
    for (const auto& [source, amount] : inPairs)
    {
        // Just direct links pass: such a source shows the target's base itself, without the share
        // of the macros.
        if (amount != kNone || source == kNone)
            continue;
        // Writing on a difference alone avoids repeated writes of the same value. The reason given
        // is one on which ApplyMappedValueFromGui returns, so this does not push the source's new
        // value back to the target.
        if (ValueOf(source) != inBase)
            WriteFloat(source, inBase, ChangeReason::kMappingAmount);
        UpdateSelectorTexts(source, inTargetId, 0);
    }
}

// Computes a target anew after one of its sources or amounts moved. With a base of 0.4 and one
// macro at 0.5 with amount 0.75, the target becomes 0.4 + 0.25 = 0.65. SetMappingTarget passes
// inExcludeSource to take a macro's share out of a target that it is about to leave.
void ParamMappingMgr::UpdateTargetValue(std::uint32_t inSourceId, float inValue, std::uint32_t inTargetId,
                                        std::uint32_t inReason, bool inExcludeSource, bool inFromAmount)
{
    const auto pairs = GetAllMappablesAndAmountsForMapped(inTargetId);
    // A source without an amount drives the base itself, so ResolveBaseValue has to know whether
    // inValue comes over such a link or from a macro.
    const bool directLink = std::any_of(pairs.begin(), pairs.end(), [&](const auto& inPair) {
        return inPair.first == inSourceId && inPair.second == kNone;
    });
    const float base = ResolveBaseValue(inTargetId, directLink, inValue, ValueOf(inTargetId), mBaseValues, false);
    const float value = Clamp01(base + SumOfContributions(pairs, inExcludeSource ? inSourceId : kNone));
    // With kMappingTarget, OnParamChanged leaves the base alone; without that mark the value just
    // computed would be taken for a change from outside.
    WriteFloat(inTargetId, value, inFromAmount ? ChangeReason::kMappingAmount : ChangeReason::kMappingTarget);
    SyncLinkedSources(pairs, base, inTargetId);
    // A target can be a source in its turn, and the movement then goes on to its own targets. The
    // caller's reason is passed on, since the one used for the write above would stop
    // ApplyMappedValueFromGui at once.
    if (FindSource(inTargetId) != nullptr)
        ApplyMappedValueFromGui(inTargetId, value, inReason);
    Publish();
}

void ParamMappingMgr::ApplyMappedValueFromGui(std::uint32_t inSourceId, float inValue, std::uint32_t inReason)
{
    // These reasons mark writes made by the mapping itself or mere notices, which must not set off
    // another round.
    if (inReason == ChangeReason::kNotifyOnly || inReason == ChangeReason::kMappingTarget ||
        inReason == ChangeReason::kMappingAmount)
        return;
    const MappingSourceInfo* source = FindSource(inSourceId);
    if (source == nullptr)
        return;
    // A chain of sources that comes back to one already moving ends there.
    if (std::find(mChain.begin(), mChain.end(), inSourceId) != mChain.end())
        return;
    // The source stays in mChain while its targets are updated. If A maps to B and B back to A,
    // the calls run A, B, and then A is found in the chain and returns, so the recursion ends
    // after one round.
    mChain.push_back(inSourceId);
    const std::uint32_t pages = source->mNbMapping;
    for (std::uint32_t page = 0; page < pages; ++page)
        if (const auto target = GetTarget(inSourceId, page))
            UpdateTargetValue(inSourceId, inValue, *target, inReason, false, false);
    mChain.pop_back();
    Publish();
}

// The inverse of UpdateTargetValue: takes the present contributions off a value set from outside,
// and what remains is the base. A value of 0.65 with contributions of 0.25 gives 0.4; a value of
// 0.1 would give -0.15 and is clamped to 0. An existing entry is overwritten, so each target has
// one base.
void ParamMappingMgr::UpdateBaseValue(std::uint32_t inTargetId, float inValue)
{
    const auto pairs = GetAllMappablesAndAmountsForMapped(inTargetId);
    const float base = Clamp01(inValue - SumOfContributions(pairs, kNone));
    auto entry = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                              [inTargetId](const BaseValue& inBase) { return inBase.mParamId == inTargetId; });
    if (entry != mBaseValues.end())
        entry->mValue = base;
    else
        mBaseValues.push_back({inTargetId, base});
    SyncLinkedSources(pairs, base, inTargetId);
    Publish();
}

// ---- macros and assignment

std::optional<std::pair<std::uint32_t, std::uint32_t>> ParamMappingMgr::GetMappingParamIds(std::uint32_t inSourceId,
                                                                                           std::uint32_t inPage)
{
    const MappingSourceInfo* source = FindSource(inSourceId);
    if (source == nullptr || mCurrentSlot > 2)
        return std::nullopt;
    // Looks in the entries of the current slot, whereas GetTarget looks in the slot the source is
    // mapped to. A source fixed to another slot is therefore not found here until that slot is the
    // current one.
    const auto entry = mSlots[mCurrentSlot].mFamilyEntries.find(source->mFamily);
    if (entry == mSlots[mCurrentSlot].mFamilyEntries.end())
        return std::nullopt;
    std::uint32_t occurrence = 0;
    for (std::size_t j = 0; j < entry->second.mSourceIds.size(); ++j)
        if (entry->second.mSourceIds[j] == inSourceId && occurrence++ == inPage)
            return std::make_pair(entry->second.mMappingParams[j],
                                  j < entry->second.mAmountParams.size() ? entry->second.mAmountParams[j] : kNone);
    return std::nullopt;
}

void ParamMappingMgr::SetMappingTarget(std::uint32_t inSourceId, std::uint32_t inTargetId, std::int32_t inPage)
{
    const MappingSourceInfo* source = FindSource(inSourceId);
    // A negative page stands for the one page of a one-page source. Macros must name a page, since
    // guessing one could overwrite a mapping that should stay.
    if (source == nullptr || (inPage < 0 && source->mNbMapping != 1) ||
        (inPage >= 0 && static_cast<std::uint32_t>(inPage) >= source->mNbMapping))
        return;
    const std::uint32_t page = inPage < 0 ? 0 : static_cast<std::uint32_t>(inPage);
    const MappingFamily* family = FindFamily(source->mFamily);
    if (family == nullptr)
        return;
    const std::int32_t dest = family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(MappedSlotOf(*source))
                                                                     : family->mDestSlot;
    const auto ids = GetMappingParamIds(inSourceId, page);
    if (!ids)
        return;
    const bool macro = source->mNbMapping >= 2;
    // The old target must be read before the mapping is overwritten. A macro's share is then taken
    // out of it while the pair can still be found; after the write, the old target would keep a
    // share that nothing removes.
    const std::uint32_t old = DecodeMappingParam(ids->first, dest);
    if (macro && old != kNone)
        UpdateTargetValue(inSourceId, ValueOf(inSourceId), old, ChangeReason::kController, true, false);
    SetMappingParamTarget(ids->first, dest, inTargetId);
    if (inTargetId != kNone)
    {
        // Followed before any value is computed, and recorded under mCurrentSlot as for the
        // targets found by LoadCurrentSlot.
        ListenTo(inTargetId);
        if (macro)
            UpdateTargetValue(inSourceId, ValueOf(inSourceId), inTargetId, ChangeReason::kController, false, false);
        else
        {
            // A one-page source does not impose its own value on the new target. UpdateBaseValue
            // ends in SyncLinkedSources, which moves the source to the target's base instead.
            const auto stored = std::find_if(mBaseValues.begin(), mBaseValues.end(),
                                             [&](const BaseValue& inBase) { return inBase.mParamId == inTargetId; });
            float base = ValueOf(inTargetId);
            if (stored != mBaseValues.end())
                base = stored->mValue;
            else
                mBaseValues.push_back({inTargetId, base});
            UpdateBaseValue(inTargetId, base);
        }
    }
    // Comes after the mapping is written, because the title is found by following the new target.
    UpdateSelectorTexts(inSourceId, inTargetId, static_cast<std::int32_t>(page));
    UpdateSourceTitle(inSourceId);
    Publish();
}

std::int32_t ParamMappingMgr::DiscreteIndex(std::uint32_t inParamId)
{
    // Counting at least one item keeps items - 1 from wrapping below zero. With 5 items, 0.5 gives
    // 2.5 and so index 2, while 1.0 gives 5 and is capped to 4.
    const std::size_t items = std::max<std::size_t>(1, Descriptor(inParamId).mItems.size());
    const float position = std::trunc(ValueOf(inParamId) * static_cast<float>(items));
    return static_cast<std::int32_t>(std::min<float>(static_cast<float>(items - 1), std::max(0.0f, position)));
}

std::int32_t ParamMappingMgr::PickedMacro()
{
    const std::uint32_t edited = Reserved(kMacroEdited);
    if (edited == kNone)
        return -1;
    const std::size_t items = Descriptor(edited).mItems.size();
    // A count that does not fit is logged and the work goes on, as the range test below keeps the
    // result within mMacros.
    if (items != mMacros.size() + 1)
        wlog::Log(kCategory, kLogError, "The parameter ", "Macro Edited", " has ", items > 0 ? items - 1 : 0,
                  " macros, but there are actually ", mMacros.size(), " macro parameters defined in the XML.",
                  "\n[LOG] ## (A macro is a param with mappable=1 and nb_mapping > 1)");
    // Item 0 means that no macro is chosen, so item 1 is the macro at position 0. The result is -1
    // for no choice or for an item beyond the macros.
    const std::int32_t k = DiscreteIndex(edited) - 1;
    return k >= 0 && static_cast<std::size_t>(k) < mMacros.size() ? k : -1;
}

std::int32_t ParamMappingMgr::SetCurrentSource(std::uint32_t inParamId, bool inNotify)
{
    // Follows one-page sources to their targets; a chain back to a visited source ends there.
    std::vector<std::uint32_t> visited;
    std::uint32_t id = inParamId;
    for (;;)
    {
        if (std::find(visited.begin(), visited.end(), id) != visited.end())
            break;
        const MappingSourceInfo* source = FindSource(id);
        // An id that is not a source clears the choice. OnParamChanged uses this by passing kNone,
        // for which the descriptor is never read because the first test already holds.
        if (source == nullptr || !Descriptor(id).mMappable)
        {
            mCurrentSource = -1;
            break;
        }
        visited.push_back(id);
        // The walk stops at the first source that can be assigned directly, even if it is mapped
        // further on.
        if (Descriptor(id).mMapAssignable)
        {
            mCurrentSource = static_cast<std::int32_t>(id);
            break;
        }
        // A macro has no single target to follow, so one that is not assignable itself ends the
        // walk without a choice.
        if (source->mNbMapping != 1)
        {
            mCurrentSource = -1;
            break;
        }
        const auto target = GetTarget(id, 0);
        if (!target)
            break;
        id = *target;
    }

    const std::uint32_t published = Reserved(kCurrentMapAssignTarget);
    if (inNotify && published != kNone)
    {
        std::uint32_t page = 0;
        const MappingSourceInfo* given = FindSource(inParamId);
        // For a macro the page comes from the assign index, whose item 0 means no page: item 3
        // publishes the target of page 2. At value 0 the macro is not being assigned, and the
        // choice is dropped.
        if (given != nullptr && given->mNbMapping >= 2)
        {
            const std::uint32_t macroAssign = Reserved(kMacroAssignIndex);
            if (macroAssign == kNone || ValueOf(macroAssign) == 0.0f)
                mCurrentSource = -1;
            else
                page = static_cast<std::uint32_t>(std::max(0, DiscreteIndex(macroAssign) - 1));
        }
        std::optional<std::uint32_t> target;
        if (mCurrentSource >= 0)
            target = GetTarget(static_cast<std::uint32_t>(mCurrentSource), page);
        // The published value is the target's id as a float, or -1 for none.
        WriteFloat(published, target ? static_cast<float>(*target) : -1.0f, ChangeReason::kController);
    }
    return mCurrentSource;
}

std::int32_t ParamMappingMgr::SelectMappingTarget(std::uint32_t inParamId, std::int32_t inCurrent)
{
    // Decides what a touched source selects. A source that leads to a macro selects nothing and
    // gives -1; one that leads to a plain parameter becomes the current source and gives that
    // parameter's id; in other cases inCurrent comes back unchanged. OnSelectorChanged passes the
    // result on to the MIDI choice.
    if (IsTargetMacro(inParamId))
    {
        mCurrentSource = -1;
        return -1;
    }
    if (IsTargetOpen(inParamId))
        if (const auto target = GetTarget(inParamId, 0))
        {
            mCurrentSource = static_cast<std::int32_t>(inParamId);
            WriteFloat(Reserved(kCurrentMapAssignTarget), static_cast<float>(*target), ChangeReason::kController);
            return static_cast<std::int32_t>(*target);
        }
    return inCurrent;
}

void ParamMappingMgr::AssignParameter(std::uint32_t inTargetId)
{
    if (mCurrentSource < 0)
        return;
    const auto sourceId = static_cast<std::uint32_t>(mCurrentSource);
    const MappingSourceInfo* source = FindSource(sourceId);
    const MappingFamily* family = source ? FindFamily(source->mFamily) : nullptr;
    if (source == nullptr || family == nullptr)
        return;
    const std::uint32_t mapped = MappedSlotOf(*source);
    const std::int32_t dest =
        family->mDestSlot == kDestSlotCurrent ? static_cast<std::int32_t>(mapped) : family->mDestSlot;
    std::uint32_t targetSlot = 0;
    const bool known = SlotOf(inTargetId, targetSlot);
    // The target must exist and, unless the family is open to any slot, lie in the slot that the
    // family writes to; its index would mean another parameter there.
    if (known && (dest == kDestSlotAny || dest == static_cast<std::int32_t>(targetSlot)))
    {
        std::int32_t page = 0;
        bool assign = true;
        if (source->mNbMapping >= 2)
        {
            const std::uint32_t macroAssign = Reserved(kMacroAssignIndex);
            assign = macroAssign != kNone && ValueOf(macroAssign) != 0.0f;
            // Item 0 is no page, so the index is shifted by one; a result of -1 then fails the
            // test below and nothing is assigned.
            if (assign)
                page = DiscreteIndex(macroAssign) - 1;
        }
        if (assign && page >= 0)
            SetMappingTarget(sourceId, inTargetId, page);
    }
    else
        wlog::Log("gui", kLogWarning, "Cannot assign parameter ", sourceId, " to parameter ", inTargetId, " on slot ",
                  dest == kDestSlotAny ? static_cast<std::int32_t>(targetSlot) : dest);
    WriteFloat(Reserved(kCurrentMapAssignTarget), inTargetId == kNone ? -1.0f : static_cast<float>(inTargetId),
               ChangeReason::kController);
}

bool ParamMappingMgr::IsTargetMacro(std::uint32_t inParamId)
{
    if (FindSource(inParamId) == nullptr)
        return false;
    const auto target = GetTarget(inParamId, 0);
    const MappingSourceInfo* targetSource = target ? FindSource(*target) : nullptr;
    return targetSource != nullptr && targetSource->mNbMapping > 1;
}

bool ParamMappingMgr::IsTargetOpen(std::uint32_t inParamId)
{
    if (FindSource(inParamId) == nullptr)
        return false;
    const auto target = GetTarget(inParamId, 0);
    // A source without a target counts as open on tab 0 and as closed on the other tabs. With a
    // target, it is open when that target is not a source itself.
    if (!target)
        return mCurrentTab == 0;
    return FindSource(*target) == nullptr;
}

std::int32_t ParamMappingMgr::GetEditedMacro()
{
    const std::uint32_t edited = Reserved(kMacroEdited);
    // The item index of the discrete parameter, whatever its item count.
    return edited == kNone ? -1 : DiscreteIndex(edited);
}

void ParamMappingMgr::SetEditedMacro(std::int32_t inMacro)
{
    const std::uint32_t edited = Reserved(kMacroEdited);
    if (edited == kNone)
        return;
    const std::size_t items = Descriptor(edited).mItems.size();
    // Spreads the items over [0, 1], the last one at 1.0, and DiscreteIndex reads them back: with
    // 5 items, item 2 is written as 0.5, and 0.5 * 5 = 2.5 gives 2 again. Fewer than two items
    // would divide by zero or less, so they give 0.
    const float value = items > 1 ? static_cast<float>(inMacro) / static_cast<float>(items - 1) : 0.0f;
    WriteFloat(edited, Clamp01(value), ChangeReason::kController);
}

std::optional<std::uint32_t> ParamMappingMgr::GetMacroIndex(std::uint32_t inParamId)
{
    // One-page sources lead on to their targets; a chain back to a visited source ends there.
    std::vector<std::uint32_t> visited;
    std::uint32_t id = inParamId;
    while (std::find(visited.begin(), visited.end(), id) == visited.end())
    {
        const auto macro = std::find(mMacros.begin(), mMacros.end(), id);
        // Counted from 1, unlike the positions in mMacros, so that the number matches the items of
        // the edited-macro parameter, where 0 means none.
        if (macro != mMacros.end())
            return static_cast<std::uint32_t>(macro - mMacros.begin()) + 1;
        const MappingSourceInfo* source = FindSource(id);
        if (source == nullptr || source->mNbMapping != 1)
            return std::nullopt;
        const auto target = GetTarget(id, 0);
        if (!target)
            return std::nullopt;
        visited.push_back(id);
        id = *target;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> ParamMappingMgr::GetMacroIndexByName(const std::string& inName)
{
    const std::uint32_t id = IdByName(0, inName);
    if (id == kNone)
        return std::nullopt;
    return GetMacroIndex(id);
}

// ---- selectors

void ParamMappingMgr::RegisterSelector(const std::string& inSourceName, IParamSelector* inSelector)
{
    const std::uint32_t id = IdByName(0, inSourceName);
    // An unknown name has the id kNone, which is no source, so such a selector is not kept. The
    // list holds plain pointers: a selector has to be unregistered before it is destroyed.
    if (inSelector == nullptr || FindSource(id) == nullptr)
        return;
    mSelectors[id].push_back(inSelector);
}

void ParamMappingMgr::UnregisterSelector(const std::string& inSourceName, IParamSelector* inSelector)
{
    const auto found = mSelectors.find(IdByName(0, inSourceName));
    if (found == mSelectors.end())
        return;
    std::vector<IParamSelector*>& list = found->second;
    // Removes all entries of the selector, so one call is enough even if it was registered twice.
    list.erase(std::remove(list.begin(), list.end(), inSelector), list.end());
}

ParamMappingMgr::SelectorChoices ParamMappingMgr::GetSelectorChoices(const std::string& inSourceName,
                                                                     bool inWithPrefix)
{
    const std::uint32_t id = IdByName(0, inSourceName);
    if (id == kNone)
        return {};
    return BuildSelectorChoices(id, inWithPrefix);
}

ParamMappingMgr::SelectorChoices ParamMappingMgr::BuildSelectorChoices(std::uint32_t inSourceId, bool inWithPrefix)
{
    SelectorChoices choices;
    const MappingSourceInfo* source = FindSource(inSourceId);
    const MappingFamily* family = source ? FindFamily(source->mFamily) : nullptr;
    if (mCurrentSlot > 2 || family == nullptr)
        return choices;
    // The choices depend on the slot on show and its instrument, so a selector's earlier list may
    // no longer hold after either changes.
    const std::uint32_t list = GetCurrentMappingPage(family->mMappingType);
    if (list >= family->mLists.size())
        return choices;

    std::vector<std::string> candidates;
    for (const MappingDest& dest : family->mLists[list])
        if (dest.mSelectable)
            candidates.push_back(dest.mTargetName);
    const auto entry = mSlots[mCurrentSlot].mFamilyEntries.find(source->mFamily);
    if (entry != mSlots[mCurrentSlot].mFamilyEntries.end())
        candidates.insert(candidates.end(), entry->second.mExtraTargetNames.begin(),
                          entry->second.mExtraTargetNames.end());
    // The whole list is searched here, not just the selectable names. A file that lists "-" with
    // selectable off therefore keeps the empty choice out, even where the family allows it.
    const bool hasEmpty = std::any_of(family->mLists[list].begin(), family->mLists[list].end(),
                                      [](const MappingDest& inDest) { return inDest.mTargetName == "-"; }) ||
                          std::find(candidates.begin(), candidates.end(), "-") != candidates.end();
    if (family->mAllowEmpty && !hasEmpty)
        candidates.emplace_back("-");

    // A negative mDestSlot names no real slot, so the names are looked up in the slot the source
    // is mapped to.
    const std::uint32_t slot =
        family->mDestSlot >= 0 ? static_cast<std::uint32_t>(family->mDestSlot) : MappedSlotOf(*source);
    const std::string prefix = inWithPrefix && slot < 3 ? family->mPrefixes[slot] : std::string();
    for (const std::string& name : candidates)
    {
        if (name == "-")
        {
            choices.emplace_back("-", "-");
            continue;
        }
        const std::uint32_t target = IdByName(slot, name);
        // The first part is the name that AssignFromSelector expects back, the second the text to
        // show, which can be the name of a parameter further along the chain. Names that the slot
        // does not have are left out.
        if (target != kNone)
            choices.emplace_back(name, prefix + GetMappedParamNames(target, inWithPrefix));
    }
    return choices;
}

bool ParamMappingMgr::AssignFromSelector(const std::string& inSourceName, const std::string& inTargetName,
                                         std::int32_t inPage, std::int32_t inIndirection)
{
    WriteFloat(Reserved(kMapAssignModeOn), 0.0f, ChangeReason::kController);
    const std::uint32_t sourceId = IdByName(0, inSourceName);
    const MappingSourceInfo* source = FindSource(sourceId);
    const MappingFamily* family = source ? FindFamily(source->mFamily) : nullptr;
    if (family == nullptr)
        return false;
    const std::uint32_t slot =
        family->mDestSlot >= 0 ? static_cast<std::uint32_t>(family->mDestSlot) : MappedSlotOf(*source);
    const std::uint32_t named = inTargetName == "-" ? kNone : IdByName(slot, inTargetName);
    std::uint32_t target = named;
    // Follows one-page sources for at most inIndirection steps, so even a circular chain ends. A
    // plain parameter stops the walk and is used as it is; a one-page source without a target
    // yields kNone, which unmaps the page.
    for (std::int32_t step = 0; step < inIndirection && target != kNone; ++step)
    {
        const MappingSourceInfo* through = FindSource(target);
        if (through == nullptr)
            break;
        const auto next = through->mNbMapping == 1 ? GetTarget(target, 0) : std::nullopt;
        target = next ? *next : kNone;
    }
    SetMappingTarget(sourceId, target, inPage);
    DumpParam(sourceId);
    // Tells whether the given name was found, not what was mapped. For "-" the mapping is cleared
    // and the result is false.
    return named != kNone;
}

std::int32_t ParamMappingMgr::OnSelectorChanged(const std::string& inSourceName)
{
    const std::uint32_t sourceId = IdByName(0, inSourceName);
    const std::uint32_t assignMode = Reserved(kMapAssignModeOn);
    if (FindSource(sourceId) == nullptr || assignMode == kNone)
        return -1;
    // The assign mode starts (and its resets run) before the source is selected.
    WriteFloat(assignMode, 1.0f, ChangeReason::kController);
    const std::int32_t current = SetCurrentSource(sourceId, true);
    const std::int32_t target = SelectMappingTarget(sourceId, current);
    // Written last, because starting the assign mode resets this same parameter to -1 in
    // OnParamChanged.
    if (target != -1)
        WriteFloat(IdByName(0, kMidiCCSelectionName), static_cast<float>(target), ChangeReason::kController);
    return -1;
}

void ParamMappingMgr::ClearSelectorTexts()
{
    // A selector may go away while it is told: work on copies of the lists.
    const std::map<std::uint32_t, std::vector<IParamSelector*>> selectors = mSelectors;
    for (const auto& entry : selectors)
        for (IParamSelector* selector : entry.second)
            selector->SetSelectedText(std::string());
}

void ParamMappingMgr::UpdateSelectorTexts(std::uint32_t inSourceId, std::uint32_t inTargetId, std::int32_t inPage)
{
    const MappingSourceInfo* source = FindSource(inSourceId);
    if (source == nullptr)
        return;
    std::string text;
    std::string prefix;
    std::uint32_t slot = 0;
    const MappingFamily* family = FindFamily(source->mFamily);
    // Without a valid target the text stays empty, and the matching selectors are cleared by it.
    // The prefix starts with that of the target's slot, and GetTargetDisplayName appends one for
    // each further step.
    if (inTargetId != kNone && SlotOf(inTargetId, slot))
    {
        if (family != nullptr && slot < 3)
            prefix = family->mPrefixes[slot];
        GetTargetDisplayName(inTargetId, text, prefix);
    }
    const auto found = mSelectors.find(inSourceId);
    if (found == mSelectors.end())
        return;
    // A selector may go away while it is told: work on a copy of the list.
    const std::vector<IParamSelector*> selectors = found->second;
    for (IParamSelector* selector : selectors)
    {
        const std::int32_t index = selector->GetMappingIndex();
        // An index of -1 on a one-page source stands for its only page.
        if (index == inPage || (index == -1 && source->mNbMapping == 1))
            selector->SetSelectedText(selector->ShowsPrefix() && !text.empty() ? prefix + text : text);
        else if (index == -1 && source->mNbMapping >= 2)
        {
            // A selector that stands for the macro as a whole shows the name given to the macro,
            // or the parameter's display name when there is none.
            const auto macro = std::find(mMacros.begin(), mMacros.end(), inSourceId);
            const std::size_t i = static_cast<std::size_t>(macro - mMacros.begin());
            const std::string name = macro != mMacros.end() && i < mMacroNames.size() ? mMacroNames[i] : std::string();
            selector->SetSelectedText(name.empty() ? Descriptor(inSourceId).mDisplayName : name);
        }
    }
}

// ---- notifications

void ParamMappingMgr::OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason)
{
    if (inReason == ChangeReason::kNotifyOnly)
        return;
    // Data values, such as macro names, count as 0 in the branches that compare a number.
    const float value = inValue.IsFloat() ? inValue.GetFloat() : 0.0f;
    const std::uint32_t assignMode = Reserved(kMapAssignModeOn);
    const std::uint32_t macroAssign = Reserved(kMacroAssignIndex);
    const std::uint32_t controllerTab = Reserved(kMapControllerTab);
    const std::uint32_t tab0 = Reserved(kControllerTabSelect1);

    if (inParamId == assignMode)
    {
        mAssignMode = value > 0.0f;
        if (mAssignMode)
        {
            // The assign modes exclude one another, so starting this one ends the others. Each
            // mode resets the others just when its value is above 0, so the zeros written here do
            // not set off further resets when they come back through this method.
            WriteFloat(IdByName(0, kMidiAssignName), 0.0f, ChangeReason::kController);
            WriteFloat(macroAssign, 0.0f, ChangeReason::kController);
            WriteFloat(Reserved(kMacroEdited), 0.0f, ChangeReason::kController);
            WriteFloat(IdByName(0, kMidiCCSelectionName), -1.0f, ChangeReason::kController);
            SetCurrentSource(kNone, true);
        }
        return;
    }
    if (inParamId == macroAssign)
    {
        if (value > 0.0f)
        {
            WriteFloat(IdByName(0, kMidiAssignName), 0.0f, ChangeReason::kController);
            WriteFloat(assignMode, 0.0f, ChangeReason::kController);
            const std::uint32_t edited = Reserved(kMacroEdited);
            // If a macro is already open when its assignment starts, it becomes the current source
            // at once; otherwise the branch below does it when a macro is picked.
            if (edited != kNone && ValueOf(edited) > 0.0f)
            {
                const std::int32_t k = PickedMacro();
                if (k >= 0)
                    SetCurrentSource(mMacros[static_cast<std::size_t>(k)], true);
            }
        }
        mMacroAssign = value > 0.0f;
        return;
    }
    if (inParamId == Reserved(kMacroEdited) && inParamId != kNone && macroAssign != kNone &&
        ValueOf(macroAssign) > 0.0f)
    {
        const std::int32_t k = PickedMacro();
        if (k >= 0)
            SetCurrentSource(mMacros[static_cast<std::size_t>(k)], true);
    }
    if (inParamId == IdByName(0, kMidiAssignName) && inParamId != kNone)
    {
        if (value > 0.0f)
        {
            WriteFloat(assignMode, 0.0f, ChangeReason::kController);
            WriteFloat(macroAssign, 0.0f, ChangeReason::kController);
        }
        return;
    }
    if (inParamId == controllerTab && inParamId != kNone)
    {
        // The cap is needed for a value of 1.0, which gives 3. Values written as tab / 3 come back
        // as the same tab.
        const auto tab = static_cast<std::uint32_t>(std::min(2.0f, std::max(0.0f, std::trunc(value * 3.0f))));
        const std::uint32_t previous = mCurrentTab;
        // While a preset is loading the tab is not applied, so the slots are not reloaded in the
        // middle of it.
        if (!mParamManager.IsPresetLoading())
        {
            mCurrentTab = mCurrentSlot = tab;
            LoadCurrentSlot();
        }
        if (tab != previous)
        {
            WriteFloat(macroAssign, 0.0f, ChangeReason::kController);
            if (mCurrentTab != 0)
                WriteFloat(Reserved(kMacroEdited), 0.0f, ChangeReason::kController);
        }
        Publish();
        return;
    }
    // The lower bound is tested first, because the unsigned difference would wrap for a smaller
    // id.
    if (controllerTab != kNone && tab0 != kNone && inValue.IsFloat() && inParamId >= tab0 && inParamId - tab0 < 3)
    {
        OnTabButton(inParamId - tab0, value);
        Publish();
        return;
    }

    const ParamDescriptor& d = Descriptor(inParamId);
    std::uint32_t slot = 0;
    if (d.mIsMappingAmountParam && SlotOf(inParamId, slot))
    {
        const std::uint32_t source = FindSourceOfParam(d, slot, true);
        if (source != kNone)
        {
            // The page comes from the number at the end of the name, counted from 1: Amount3 is
            // page 2, and a name without digits is page 0.
            const std::uint32_t number = CutTrailingDigits(d.mName).second;
            const std::uint32_t page = number > 0 ? number - 1 : 0;
            if (LookupsOn())
                if (const auto target = GetTarget(source, page))
                    UpdateTargetValue(source, ValueOf(source), *target, inReason, false, true);
            return;
        }
    }
    const auto macroName = std::find(mMacroNameParams.begin(), mMacroNameParams.end(), inParamId);
    if (macroName != mMacroNameParams.end() && inParamId != kNone)
    {
        const std::size_t i = static_cast<std::size_t>(macroName - mMacroNameParams.begin());
        std::string text;
        if (inValue.IsData() && inValue.GetDataSize() > 0)
        {
            const char* bytes = reinterpret_cast<const char*>(inValue.GetData());
            // The bytes need not end in a zero, so the length is bounded by the data size; a zero
            // inside them ends the name earlier.
            text.assign(bytes, strnlen(bytes, inValue.GetDataSize()));
        }
        if (i < mMacroNames.size())
            mMacroNames[i] = text;
        if (i < mMacros.size())
        {
            const std::uint32_t macro = mMacros[i];
            UpdateSelectorTexts(macro, kNone, -1);
            UpdateSourceTitle(macro);
            // Sources mapped to the macro show its name as well and are refreshed with it.
            for (const auto& [source, amount] : GetAllMappablesAndAmountsForMapped(macro))
                UpdateSelectorTexts(source, macro, -1);
        }
        return;
    }
    // What gets here is treated as a target changed from outside the mapping, so its base is
    // worked out again. Writes made by UpdateTargetValue for a moving source carry kMappingTarget
    // and must not alter the base they were computed from.
    if (inReason != ChangeReason::kMappingTarget)
        UpdateBaseValue(inParamId, value);
}

void ParamMappingMgr::RefreshTab()
{
    const std::uint32_t tab = Reserved(kMapControllerTab);
    // Writes the tab's present value again, without changing it. OnTabButton does this on the
    // paths where a button leads to no new tab.
    if (tab != kNone)
        WriteFloat(tab, ValueOf(tab), ChangeReason::kController);
}

void ParamMappingMgr::OnTabButton(std::uint32_t inButton, float inValue)
{
    if (mAssignMode || mMacroAssign)
    {
        wlog::Log("gui", kLogNotice, "Cannot process hw event to select slot : mapping in progress");
        RefreshTab();
        return;
    }
    auto& held = mShare->mTabButtonHeld;
    auto noneHeld = [&held] { return !held[0].load() && !held[1].load() && !held[2].load(); };
    if (inValue == 1.0f)
    {
        held[inButton].store(true);
        // Buttons 1 and 2 held together form a chord. Its mark stays until the last button is up,
        // so that none of the releases selects a slot.
        if (held[1].load() && held[2].load())
            mTabChord = true;
        RefreshTab();
        return;
    }
    // Values other than 0 and 1 are neither a press nor a release.
    if (inValue != 0.0f)
    {
        RefreshTab();
        return;
    }
    // A release counts just after a press that was recorded. One that was pressed during an
    // assignment never set its flag, so letting go of it afterwards does nothing.
    if (!held[inButton].load())
        return;
    held[inButton].store(false);
    if (mTabChord)
    {
        if (noneHeld())
            mTabChord = false;
        RefreshTab();
        return;
    }
    // If something was edited while a button was down, the button served as a modifier, and the
    // releases select nothing until all are up.
    if (mEditedWhileHeld)
    {
        if (noneHeld())
            mEditedWhileHeld = false;
        RefreshTab();
        return;
    }
    // The preset browser selects the part when there is one.
    bool selected = false;
    std::string text;
    if (mPresetLink != nullptr)
    {
        // The flag keeps OnCurrentPresetChanged from writing the tab while the browser works. It
        // is also reset when an exception passes through, as a flag left set would block those
        // writes from then on.
        mHardwareSelectBusy = true;
        try
        {
            selected = mPresetLink->SelectHardwarePart(mCurrentTab, inButton, text);
        }
        catch (...)
        {
            mHardwareSelectBusy = false;
            throw;
        }
        mHardwareSelectBusy = false;
    }
    // Reached as well when there is no browser link, so without one a button never changes the
    // tab.
    if (!selected)
    {
        RefreshTab();
        return;
    }
    wlog::Log("gui", kLogInfo, "Process hw event to select slot - idx = ", inButton);
    WriteFloat(Reserved(kMapControllerTab), static_cast<float>(inButton) / 3.0f, ChangeReason::kController);
    if (!text.empty())
        mPresetLink->ShowOnHardwareDisplay(text);
}

// ---- names

void ParamMappingMgr::GetTargetDisplayName(std::uint32_t inParamId, std::string& outName, std::string& outPrefix)
{
    std::vector<std::uint32_t> visited;
    std::uint32_t id = inParamId;
    for (;;)
    {
        // Set before the loop can end, so a chain that comes back to a visited source still leaves
        // a name.
        outName = Descriptor(id).mDisplayName;
        const MappingSourceInfo* source = FindSource(id);
        if (source == nullptr || std::find(visited.begin(), visited.end(), id) != visited.end())
            return;
        visited.push_back(id);
        if (source->mNbMapping >= 2)
        {
            const auto macro = std::find(mMacros.begin(), mMacros.end(), id);
            const std::size_t i = static_cast<std::size_t>(macro - mMacros.begin());
            // A macro ends the walk: it shows the name given to it, or keeps its display name when
            // that is empty.
            if (macro != mMacros.end() && i < mMacroNames.size() && !mMacroNames[i].empty())
                outName = mMacroNames[i];
            return;
        }
        const auto target = GetTarget(id, 0);
        if (!target)
            return;
        std::uint32_t slot = 0;
        const MappingFamily* family = FindFamily(source->mFamily);
        // Appended rather than assigned, so each step adds the prefix of its target's slot.
        // Callers must pass a string that holds the beginning they want, or an empty one.
        if (family != nullptr && SlotOf(*target, slot) && slot < 3)
            outPrefix += family->mPrefixes[slot];
        id = *target;
    }
}

std::string ParamMappingMgr::GetMappedParamNames(std::uint32_t inParamId, bool inWithPrefix)
{
    std::string name;
    std::string prefix;
    GetTargetDisplayName(inParamId, name, prefix);
    if (!inWithPrefix)
        return name;
    // A prefix without a name would be misleading, so an empty name gives an empty text.
    return name.empty() ? std::string() : prefix + name;
}

void ParamMappingMgr::UpdateSourceTitle(std::uint32_t inSourceId)
{
    if (FindSource(inSourceId) == nullptr)
        return;
    mParamManager.SetParamTitle(inSourceId, GetMappedParamNames(inSourceId, true));
    // Sources linked directly to this one show its final target in their titles, so these change
    // too. The refresh goes one link back, and the source itself is skipped.
    for (const auto& [source, amount] : GetAllMappablesAndAmountsForMapped(inSourceId))
        if (amount == kNone && source != kNone && source != inSourceId)
            mParamManager.SetParamTitle(source, GetMappedParamNames(source, true));
}

void ParamMappingMgr::DumpParam(std::uint32_t inParamId)
{
    const ParamDescriptor& d = Descriptor(inParamId);
    std::cout << "ParamName: " << d.mName << " mappable : " << (d.mMappable ? 1 : 0) << "\n";
    const MappingSourceInfo* source = FindSource(inParamId);
    if (source == nullptr || source->mNbMapping != 1)
        return;
    const auto target = GetTarget(inParamId, 0);
    if (!target)
        return;
    const ParamDescriptor& t = Descriptor(*target);
    std::cout << "Mapped: " << t.mName << "\n"
              << "Mapped - NbMapping: " << t.mNbMapping << "\n"
              << "Mapped - Mappable:" << (t.mMappable ? 1 : 0) << "\n";
    const MappingSourceInfo* next = FindSource(*target);
    if (next != nullptr && next->mNbMapping == 1 && *target != inParamId)
        if (const auto further = GetTarget(*target, 0))
            std::cout << "MappedMapped: " << Descriptor(*further).mName << "\n";
}

// ---- the processor side's snapshot

void ParamMappingMgr::Publish()
{
    // Builds the whole snapshot anew from the present mappings and values, so a caller need not
    // say what changed, at the price of a full pass each time. With lookups off it holds no
    // sources or targets, just the base values.
    auto snapshot = std::make_unique<MappingSnapshot>();
    std::set<std::uint32_t> targets;
    std::set<std::uint32_t> valued;
    if (LookupsOn())
        for (const auto& [id, source] : mSources)
        {
            // The pages start out as none, so an unmapped page keeps its place and the later ones
            // keep their numbers.
            std::vector<std::uint32_t> pages(source.mNbMapping, MappingSnapshot::kNone);
            for (std::uint32_t page = 0; page < source.mNbMapping; ++page)
                if (const auto target = GetTarget(id, page))
                {
                    pages[page] = *target;
                    targets.insert(*target);
                }
            snapshot->AddSource(id, pages);
            valued.insert(id);
        }
    for (std::uint32_t target : targets)
    {
        std::vector<MappingSnapshot::Pair> pairs;
        // Lists the sources and amounts of each target, and marks them so that their values are
        // copied too; the sum can then be formed from the snapshot alone.
        for (const auto& [source, amount] : GetAllMappablesAndAmountsForMapped(target))
        {
            pairs.push_back({source, amount});
            valued.insert(source);
            valued.insert(amount);
        }
        snapshot->AddTarget(target, pairs);
        valued.insert(target);
    }
    // Direct links and mappings without a source have put kNone into the set, and it has no value
    // to read.
    valued.erase(kNone);
    for (std::uint32_t id : valued)
        snapshot->SetValue(id, ValueOf(id));
    snapshot->SetBaseValues(mBaseValues);
    // Sealed once all the entries are in, then handed over: after the move the share owns the
    // snapshot and nothing here can change it.
    snapshot->Seal();
    mShare->Publish(std::move(snapshot));
}

} // namespace Corvane::WrapperLib
