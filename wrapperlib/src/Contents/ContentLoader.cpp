/*
 * Turns one XML contents file into processor descriptors and the parameter table of one
 * instrument. ReadContent drives the work: it claims the table, parses the text, stores the
 * version, then reads processors, named item lists, the vst section and the internal section, and
 * at the end checks the parameters that must sit at fixed ids. Lists come before parameters
 * because parameters refer to them by name. The helpers throw on bad input, and ReadContent turns
 * an exception raised while parsing into a log line and result 3.
 */
#include "wrapperlib/src/Contents/ContentLoader.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/HeaderConstants.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "platform/PlatformPaths.h"
#include "wrapperlib/src/Contents/ContentLoaderTools.h"
#include "wrapperlib/src/Contents/ProcessorDescriptors.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace Corvane {
namespace WrapperLib {

using namespace contenttools;

namespace {

constexpr const char* kCategory = "description";
// Each version part is stored in a std::uint8_t; 127 itself is accepted, 128 is not.
constexpr int kMaxVersionNumber = 127;

} // namespace

ContentLoader::ContentLoader(std::uint32_t inInstrumentIndex, const std::vector<std::string>& inMidiControllerNames)
    : mInstrumentIndex(inInstrumentIndex)
    , mMidiControllerNames(inMidiControllerNames)
{
}

ContentLoader::~ContentLoader() = default;

InstrumentParamDesc& ContentLoader::GetInstrumentParamDesc() const
{
    // The table belongs to the process-wide array and not to the loader, which is why a const
    // method can hand out a mutable reference.
    return InstrumentParamDescArray::getInstance()->GetInstrumentDesc(mInstrumentIndex);
}

// The item lists and mRootNode hold pointers to nodes owned by mDocument, and rapidxml nodes point
// into the parsed text instead of copying it. So the pointers go first, then the document, then
// the text.
void ContentLoader::ReleaseDocument()
{
    mItemLists.clear();
    mRootNode = nullptr;
    mDocument.reset();
    mText.clear();
}

// Returns 0 when the file was read and the mandatory parameters are in place, otherwise 3. An
// exception does not undo descriptors added before it, so the result, not the content of the
// table, tells whether the read is complete.
int ContentLoader::ReadContent(const std::string& inHostApplicationName)
{
    mHostApplicationName = inHostApplicationName;

    // Every row of the product table has its table; an index beyond it has none to fill.
    if (mInstrumentIndex >= kMaxInstrumentCount)
    {
        wlog::Log(kCategory, kLogError, "[XML] Instrument index ", mInstrumentIndex,
                  " is beyond the product table, file not read: ", mPath);
        return 3;
    }
    // Index 2 with one table present asks for 3 tables, so that row 2 exists. The bound check
    // above keeps the request within kMaxInstrumentCount.
    InstrumentParamDescArray* array = InstrumentParamDescArray::getInstance();
    if (array->GetInstrumentCount() <= mInstrumentIndex)
        array->ReserveInstruments(mInstrumentIndex + 1);

    // Tested after the reservation and before the claim: an instrument without a file still has a
    // table, and that table remains unclaimed.
    if (mPath.empty())
    {
        wlog::Log(kCategory, kLogNotice, "[XML] File not initialized, unlock and exit.");
        return 3;
    }

    // A table is filled by one read only: components may already be bound to it and read it
    // without locks, so a second file for the same instrument must not append to it.
    InstrumentParamDesc& table = array->GetInstrumentDesc(mInstrumentIndex);
    if (!table.Claim())
    {
        wlog::Log(kCategory, kLogError, "[XML] Error on parse file ", mPath, " : the parameters of instrument ",
                  mInstrumentIndex, " were already read from another file");
        return 3;
    }

    wlog::Log(kCategory, kLogNotice, "Parsing processor contents file ", mPath);
    try
    {
        mDocument = std::make_unique<rapidxml::xml_document<char>>();
        mText.clear();
        // mRootNode stays null when ReadXml fails, so an unreadable file and a file without the
        // root element both end at the CheckNode below.
        if (ReadXml(mPath, mDocument, mText, false))
            mRootNode = mDocument->first_node("rootnode");
        CheckNode(mRootNode, __FILE__, __LINE__, "rootnode", std::string());

        int major = 0;
        int minor = 0;
        int bugfix = 0;
        GetVersion(mRootNode, major, minor, bugfix);
        if (major > kMaxVersionNumber)
            throw CException("Version major should be inferior to 127", __FILE__, __LINE__);
        if (minor > kMaxVersionNumber)
            throw CException("Version minor should be inferior to 127", __FILE__, __LINE__);
        if (bugfix > kMaxVersionNumber)
            throw CException("Version bugfix should be inferior to 127", __FILE__, __LINE__);
        table.SetVersion(static_cast<std::uint8_t>(major), static_cast<std::uint8_t>(minor),
                         static_cast<std::uint8_t>(bugfix));
        table.SetContentName(Value(FindAttribute(mRootNode, "instrument_version_generated")));

        if (mInstrumentIndex == 0)
        {
            // The processors are counted before any is read, because the default for a missing
            // is_main depends on the total: a single processor becomes the main one, while with
            // two or more each has to say so itself.
            int processorCount = 0;
            for (xml_tools::ChildNodeIterator it(mRootNode, "processor"); it; ++it)
                ++processorCount;
            for (xml_tools::ChildNodeIterator it(mRootNode, "processor"); it; ++it)
                ReadProcessors(*it, processorCount == 1);
        }
        ReadItemLists(mRootNode);
        ReadParams();
    }
    catch (const std::exception& e)
    {
        ReleaseDocument();
        wlog::Log(kCategory, kLogError, "[XML] Error on parse file ", mPath, " : ", e.what());
        return 3;
    }
    catch (...)
    {
        ReleaseDocument();
        wlog::Log(kCategory, kLogError, "[XML] Error on parse file ", mPath);
        return 3;
    }

    // The mandatory check works on the table alone, so the document can be dropped before it.
    ReleaseDocument();
    wlog::Log(kCategory, kLogInfo, "[XML] Check Internal Params Mandatory.");
    if (CheckInternalCorvaneMandatoryParameterDescriptors())
        return 0;
    wlog::Log(kCategory, kLogNotice, "[XML] CheckInternalCorvaneMandatoryParameterDescriptors failed, exit.", mPath);
    return 3;
}

void ContentLoader::GetVersion(const XmlNode* inNode, int& outMajor, int& outMinor, int& outBugfix)
{
    const std::string version = RequiredValue(inNode, "version");
    const std::size_t firstDot = version.find('.');
    if (firstDot == std::string::npos)
        throw CException("Version without . : " + version, __FILE__, __LINE__);
    const std::size_t secondDot = version.find('.', firstDot + 1);
    if (secondDot == std::string::npos)
        throw CException("Version without 2 . : " + version, __FILE__, __LINE__);
    outMajor = StrictInt(version.substr(0, firstDot));
    outMinor = StrictInt(version.substr(firstDot + 1, secondDot - firstDot - 1));
    outBugfix = StrictInt(version.substr(secondDot + 1));
}

void ContentLoader::ReadProcessors(const XmlNode* inNode, bool inDefaultMain)
{
    const std::string instance = RequiredValue(inNode, "instance");
    const std::string libName = RequiredValue(inNode, "libname");
    const std::string libPath = RequiredValue(inNode, "libpath");
    // The "lib" prefix is added on every platform: libpath "plugins" and libname "synth" give
    // "plugins/libsynth" plus the suffix.
    const std::string path = libPath + "/" + "lib" + libName + Platform::kLibrarySuffix;

    const XmlAttribute* isMain = FindAttribute(inNode, "is_main");
    const bool main = isMain ? BoolValue(isMain, instance, "is_main") : inDefaultMain;

    ProcessorDescriptors* descriptors = ProcessorDescriptors::getInstance();
    // A repeated instance name aborts the whole read by exception, whereas a descriptor that
    // AddDescriptor refuses is logged and reading goes on with the next processor.
    if (descriptors->Exists(instance))
        throw CException("Duplicate processor name " + instance, __FILE__, __LINE__);
    if (!descriptors->AddDescriptor(path, instance, main))
        wlog::Log(kCategory, kLogError, "processor descriptor could not be added",
                  wlog::Named("instance_name", instance));
    wlog::Log(kCategory, kLogInfo, "Processor : id=", instance, ", name=", path);
}

// A list may itself be built from other lists, but just from those earlier in the file: its entry
// enters mItemLists after its attributes are read, so a reference to itself or to a later list
// throws.
void ContentLoader::ReadItemLists(const XmlNode* inRoot)
{
    mItemLists.clear();
    for (xml_tools::ChildNodeIterator it(inRoot, "item_list"); it; ++it)
    {
        const std::string name = RequiredValue(*it, "name");
        if (mItemLists.count(name))
            throw CException("Duplicated Item List name " + name, __FILE__, __LINE__);
        // Scratch descriptor whose empty mName makes messages use the list's own name. A
        // default_item on the list is range-checked, but its value is dropped, since items and
        // processor values are all that is moved out.
        ParamDescriptor items;
        ReadDiscreteParamAttributes(*it, mItemLists, items);
        ItemListEntry& entry = mItemLists[name];
        entry.mNode = *it;
        entry.mItems = std::move(items.mItems);
        entry.mProcessorValues = std::move(items.mDiscreteProcessorValues);
    }
}

// Copies the list, since several parameters may refer to the same one. With several references the
// last in document order supplies the current items: for versions "1.0" and "2.0", both are kept
// in mVersionedItemLists and mItems ends up with those of "2.0".
void ContentLoader::ReadItemListReference(const XmlNode* inNode, const ItemLists& inItemLists,
                                          ParamDescriptor& ioDescriptor) const
{
    const std::string name = RequiredValue(inNode, "name");
    const auto found = inItemLists.find(name);
    if (found == inItemLists.end())
        throw CException("Item List " + name + " not existing", __FILE__, __LINE__);
    const ItemListEntry& list = found->second;
    if (const XmlAttribute* version = FindAttribute(inNode, "version"))
        ioDescriptor.mVersionedItemLists.push_back(SVersionedItemList{Value(version), list.mItems, list.mProcessorValues});
    ioDescriptor.mItems = list.mItems;
    ioDescriptor.mDiscreteProcessorValues = list.mProcessorValues;
}

// Replaces earlier items of the descriptor, then normalises the default index to 0..1. If the
// element has an item_list child, its own item children are ignored.
void ContentLoader::ReadDiscreteParamAttributes(const XmlNode* inNode, const ItemLists& inItemLists,
                                                ParamDescriptor& ioDescriptor) const
{
    // Names in messages: the parameter's composed name, or the list's own name.
    const std::string owner =
        ioDescriptor.mName.empty() ? Value(FindAttribute(inNode, "name")) : ioDescriptor.mName;
    ioDescriptor.mIsDiscrete = true;
    ioDescriptor.mItems.clear();
    ioDescriptor.mVersionedItemLists.clear();
    ioDescriptor.mDiscreteProcessorValues.clear();

    if (inNode->first_node("item_list"))
    {
        for (xml_tools::ChildNodeIterator it(inNode, "item_list"); it; ++it)
            ReadItemListReference(*it, inItemLists, ioDescriptor);
    }
    else
    {
        // Both vectors grow here together, so entry i of one belongs to entry i of the other. The
        // limit is tested before the push: item 16384 still fits, the next one throws.
        auto addItem = [&ioDescriptor, &owner](std::string inText, std::uint32_t inValue) {
            if (ioDescriptor.mItems.size() >= kMaxItemsPerList)
                throw CException("Too many items for " + owner + ": more than " +
                                     std::to_string(kMaxItemsPerList),
                                 __FILE__, __LINE__);
            ioDescriptor.mItems.push_back(std::move(inText));
            ioDescriptor.mDiscreteProcessorValues.push_back(inValue);
        };

        // The counter is the next automatic processor value. valuesGiven turns true at the first
        // explicit processorvalue and stays so for the rest of the element.
        std::uint32_t counter = 0;
        bool valuesGiven = false;
        for (xml_tools::ChildNodeIterator it(inNode, "item"); it; ++it)
        {
            const XmlNode* item = *it;
            const XmlAttribute* from = FindAttribute(item, "from");
            if (!from)
            {
                const std::string text = RequiredValue(item, "text");
                if (text.size() > kMaxItemTextLength)
                    throw CException("Item too long " + text, __FILE__, __LINE__);
                // An explicit value does not move the counter, which goes on from the start of
                // this item. For A, B with processorvalue 10, and C, the counter runs 0, 1, 2: A
                // gets 0, B gets 10, and C, if it is let through below, gets 2.
                const std::uint32_t start = counter;
                std::uint32_t value = counter;
                if (const XmlAttribute* processorValue = FindAttribute(item, "processorvalue"))
                {
                    const double number = numbertext::StringToDouble(Value(processorValue));
                    if (number != std::floor(number))
                    {
                        wlog::Log(kCategory, kLogError, "item",
                                  " uses a non int discrete value, the items should be mapped to int values for the "
                                  "processor");
                        throw CException(owner +
                                             " uses a non int discrete value, the items should be mapped to int "
                                             "values for the processor",
                                         __FILE__, __LINE__);
                    }
                    // Goes through a signed 64-bit integer because converting a negative double
                    // straight to an unsigned type is undefined; -1 becomes 4294967295.
                    value = static_cast<std::uint32_t>(static_cast<std::int64_t>(number));
                    valuesGiven = true;
                }
                else if (valuesGiven)
                {
                    wlog::Log(kCategory, kLogError, "item", " uses item without specifying the value for the processor",
                              "\n", std::string(108, ' '),
                              "If you prefer to have automatic values use just never set the processor value for any "
                              "of the items and values will be starting at zero like an enumeration ");
                    // Reached when an earlier item had an explicit value and this one has none.
                    // Without a processor parameter the log line is the sole consequence, and the
                    // item keeps the counter's value.
                    if (ioDescriptor.mHasProcessorParam)
                        xml_tools::ThrowIfAttributeMissing(nullptr, __FILE__, __LINE__, "processorvalue",
                                                           std::string());
                }
                addItem(text, value);
                counter = start + 1;
            }
            else
            {
                // Expands a range into numbered items: from 3 to 1 with text "Ch " and
                // first-processor-value 5 gives "Ch 3", "Ch 2", "Ch 1" with values 5, 6, 7. Values
                // rise even when the labels fall, and the following item goes on from 8. Without
                // first-processor-value the range starts at the current counter.
                const std::int32_t first = StrictInt(Value(from));
                const std::int32_t last = StrictInt(RequiredValue(item, "to"));
                const std::string prefix = Value(FindAttribute(item, "text"));
                if (const XmlAttribute* firstValue = FindAttribute(item, "first-processor-value"))
                    counter = static_cast<std::uint32_t>(StrictInt(Value(firstValue)));
                // The difference of two 32-bit numbers may not fit in 32 bits, hence the wider
                // type. The size is tested before the loop so that an oversized range is rejected
                // before any of its texts is built.
                const std::int64_t count = std::llabs(static_cast<std::int64_t>(last) - first) + 1;
                if (static_cast<std::uint64_t>(count) + ioDescriptor.mItems.size() > kMaxItemsPerList)
                    throw CException("Too many items for " + owner + ": more than " +
                                         std::to_string(kMaxItemsPerList),
                                     __FILE__, __LINE__);
                const std::int64_t step = last >= first ? 1 : -1;
                // Leaving by equality after the item is added includes the last number, serves
                // both directions, and gives exactly one item when from equals to.
                for (std::int64_t k = first;; k += step)
                {
                    addItem(prefix + std::to_string(k), counter++);
                    if (k == last)
                        break;
                }
            }
        }
    }

    const XmlAttribute* defaultItem = FindAttribute(inNode, "default_item");
    const std::size_t count = ioDescriptor.mItems.size();
    // Without a default or without items the value is 0 and mResetValue is left as it was; the
    // return also keeps count - 1 below from wrapping at zero items.
    if (!defaultItem || count == 0)
    {
        ioDescriptor.mData.SetFloat(0.0f);
        return;
    }
    // An index outside the items would give a default outside 0..1.
    const std::int64_t index = LenientInt(Value(defaultItem));
    if (index < 0 || static_cast<std::uint64_t>(index) >= count)
        throw CException("default_item " + Value(defaultItem) + " out of range for " + owner +
                             " (0 to " + std::to_string(count - 1) + ")",
                         __FILE__, __LINE__);
    // Spreads the items evenly over 0..1: index 2 of 5 items gives 2 / 4 = 0.5, and the last index
    // gives 1. A single item would divide by zero, so it gets 0.
    const float value = count == 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(count - 1);
    ioDescriptor.mData.SetFloat(value);
    ioDescriptor.mResetValue = value;
}

// An explicit paramid is relative to the base, so 5 with base 100 gives 105; a missing one or
// "next" follows the previous id and ignores the base.
std::uint32_t ContentLoader::GetNextId(const XmlNode* inNode, std::uint32_t inPreviousId, std::uint32_t inBaseId)
{
    const XmlAttribute* paramId = FindAttribute(inNode, "paramid");
    if (!paramId || Value(paramId) == "next")
        return inPreviousId + 1;
    return static_cast<std::uint32_t>(LenientInt(Value(paramId))) + inBaseId;
}

// Ids must be dense, so an explicit paramid acts as a check and not as a free choice. After id 7
// just 8 passes: 7 is reported as a duplicate, and any other id, lower or higher, as a missing 8.
std::uint32_t ContentLoader::CheckNextId(const XmlNode* inNode, const std::string& inName, std::uint32_t inPreviousId,
                                         std::uint32_t inBaseId)
{
    const std::uint32_t id = GetNextId(inNode, inPreviousId, inBaseId);
    if (id == inPreviousId)
        throw CException("Duplicate param id " + std::to_string(inPreviousId) + " in " + inName, __FILE__, __LINE__);
    if (id != inPreviousId + 1)
        throw CException("Missing param id " + std::to_string(inPreviousId + 1) + " (" + inName + " has id " +
                             std::to_string(id) + ")",
                         __FILE__, __LINE__);
    return id;
}

void ContentLoader::AddParamDescriptor(ParamsReadContext& ioContext, const ParamDescriptor& inDescriptor)
{
    // Makes the copy here and shares the checks of the overload below.
    AddParamDescriptor(ioContext, ParamDescriptor(inDescriptor));
}

void ContentLoader::AddParamDescriptor(ParamsReadContext& ioContext, ParamDescriptor&& inDescriptor)
{
    std::uint32_t existing = 0;
    // Both sections fill the same table, so the name has to be new across them. The lookup also
    // has to come before the descriptor is moved away.
    if (ioContext.mParamDesc->GetParamIdByName(inDescriptor.mName, existing))
        throw CException(inDescriptor.mName + ": duplicate parameter name.", __FILE__, __LINE__);
    if (!ioContext.mIsVst)
    {
        ioContext.mParamDesc->AddInternalParam(std::move(inDescriptor));
        return;
    }
    // Automatable vst parameters must form one block at the front of the section. In the order
    // yes, yes, no, yes, the third clears mAllAutomatable and the fourth throws.
    if (inDescriptor.IsAutomatable())
    {
        if (!ioContext.mAllAutomatable)
            throw CException("Parameter " + inDescriptor.mName +
                                 " can't be automatable because the previous parameter  is non automatable.",
                             __FILE__, __LINE__);
    }
    else
    {
        ioContext.mAllAutomatable = false;
    }
    ioContext.mParamDesc->AddVstParam(std::move(inDescriptor));
}

// One context serves both sections so that they share the target table, while the per-section
// state is reset in between. Generated parameters are added after those from the file, which
// therefore come first in each section.
void ContentLoader::ReadParams()
{
    const XmlNode* vst = mRootNode->first_node("vst");
    CheckNode(vst, __FILE__, __LINE__, "vst", std::string());
    if (vst->next_sibling("vst"))
        throw CException("Only one vst node is allowed", __FILE__, __LINE__);

    ParamsReadContext context;
    context.mParamDesc = &GetInstrumentParamDesc();
    context.mIsVst = true;
    context.mIsFirstInstrument = mInstrumentIndex == 0;
    context.mAllAutomatable = true;
    {
        // The braces end this timer before the internal section starts its own.
        CTiming timing("Params Vst : Read", true);
        ReadParamsSection(vst, mItemLists, context, mHostApplicationName);
        LinkVst3ControllerParams();
        wlog::Log(kCategory, kLogInfo, "[XML] Init Vst Reserved parameters.");
        InitVstReservedParams(context, mInstrumentIndex == 0);
        wlog::Log(kCategory, kLogInfo, "[XML] Init Vst Reserved parameters done.");
    }

    const XmlNode* internal = mRootNode->first_node("internal");
    CheckNode(internal, __FILE__, __LINE__, "internal", std::string());
    if (internal->next_sibling("internal"))
        throw CException("Only one internal node is allowed", __FILE__, __LINE__);

    // The counts are keyed by node and belong to the vst section. Clearing mIsVst sends later
    // descriptors to the internal list, where the automatable order is not checked.
    context.mBlockParamCounts.clear();
    context.mIsVst = false;
    context.mAllAutomatable = true;
    {
        CTiming timing("Params Internal : Read", true);
        ReadParamsSection(internal, mItemLists, context, mHostApplicationName);
        InitInternalReservedParams(context);
    }

    wlog::Log(kCategory, kLogNotice, "[XML] Parse file OK");
    wlog::Log(kCategory, kLogNotice, "[XML] Nb Vst      Params = ", context.mParamDesc->GetVstParamCount());
    wlog::Log(kCategory, kLogNotice, "[XML] Nb Internal Params = ", context.mParamDesc->GetInternalParamCount());
}

bool ContentLoader::CheckMandatoryParameterName(const std::string& inName, std::uint32_t inId)
{
    const ParamDescriptor& descriptor = GetInstrumentParamDesc().GetDescriptor(inId);
    if (descriptor.mName == inName)
        return true;
    wlog::Log(kCategory, kLogError, "[XML] Internal Params Mandatory (", inId, ") shoud be ", inName, " but is ",
              descriptor.mName);
    return false;
}

// Requires both the right names at the first six internal ids and the properties tied to some of
// them. The first failed property ends the check.
bool ContentLoader::CheckInternalCorvaneMandatoryParameterDescriptors()
{
    // The position in this array is the id without kInternalBit: "MIDI Channel" at 3 is read below
    // as kBit | 3. Reordering the names would require changing those numbers too.
    static const char* const kMandatoryNames[] = {"PluginEnabled", "MIDI Assign",
                                                  "CurrentParamIdSelectedForMidiCCAssignment", "MIDI Channel",
                                                  "ParamIdMidiAssignmentChanged", "CPU"};
    constexpr std::uint32_t kBit = InternalParamIds::kInternalBit;
    const std::string addDontTransmit =
        std::string(" : add attribute processor_paramname=\"") + kDontTransmitToEngine + "\"";

    const InstrumentParamDesc& table = GetInstrumentParamDesc();
    // Tested first, because the lookups below take ids 0 to 5 for granted.
    if (table.GetInternalParamCount() < 6)
    {
        wlog::Log(kCategory, kLogError, "[XML] Missing Internal Params mandatory");
        return false;
    }

    bool result = true;
    // Stops at the first wrong name but does not return, so the property checks still run and can
    // log their own error; the false result is returned at the end.
    for (std::uint32_t i = 0; i < 6 && result; ++i)
        result = CheckMandatoryParameterName(kMandatoryNames[i], kBit | i);

    const ParamDescriptor& assignmentChanged = table.GetDescriptor(kBit | 4);
    if (!assignmentChanged.HasFlag(ParamFlags::kNotSetModified))
    {
        wlog::Log(kCategory, kLogError,
                  "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged shoud have the flag notsetmodified=1");
        return false;
    }
    if (!assignmentChanged.HasFlag(ParamFlags::kTransmittedToProcessor))
    {
        wlog::Log(kCategory, kLogError,
                  "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have attribute "
                  "transmittedtoprocessor=1");
        return false;
    }
    if (assignmentChanged.mData.GetDataSize() != 24)
    {
        wlog::Log(kCategory, kLogError,
                  "[XML] Internal Params Mandatory kParamIdMidiAssignmentChanged should have a datasize of ", 24);
        return false;
    }

    const ParamDescriptor& midiChannel = table.GetDescriptor(kBit | 3);
    if (!midiChannel.HasFlag(ParamFlags::kTransmittedToProcessor))
    {
        wlog::Log(kCategory, kLogError, "[XML] Internal Params Mandatory kMidiChannel shoud be transmitted to the processor",
                  addDontTransmit);
        return false;
    }
    // Compared exactly: "All" plus channels 1 to 16 makes 17.
    if (midiChannel.mItems.size() != 17)
    {
        wlog::Log(kCategory, kLogError,
                  "[XML] Internal Params Mandatory kMidiChannel support only a list of 17 channel [All, 1, ..., 16]");
        return false;
    }

    if (!table.GetDescriptor(kBit | 5).HasFlag(ParamFlags::kTransmittedToProcessor))
    {
        wlog::Log(kCategory, kLogError, "[XML] Internal Params Mandatory kCPU shoud be transmitted to the processor",
                  addDontTransmit);
        return false;
    }

    // A keyboard or note-colour run, when present, must be complete.
    struct SRun
    {
        const std::string& mStem;
        bool mMustBeTransmitted;
    };
    // The entry numbered 1 decides whether a run is present; without it the run is skipped, even
    // if higher numbers exist. Otherwise the names must follow at consecutive ids: firstId + 59
    // has to be the stem followed by "60", up to "128" at firstId + 127.
    for (const SRun& run : {SRun{kKeyboardNoteParamName, true}, SRun{kNoteColorParamName, false}})
    {
        std::uint32_t firstId = 0;
        if (!table.GetParamIdByName(run.mStem + "1", firstId))
            continue;
        for (std::uint32_t i = 0; i < 128; ++i)
        {
            const ParamDescriptor& descriptor = table.GetDescriptor(firstId + i);
            if (descriptor.mName != run.mStem + std::to_string(i + 1))
            {
                wlog::Log(kCategory, kLogError,
                          "[XML] One parameter KeyboardNote is defined - 128 need to be defined to handle the keyboard "
                          "gui automatically");
                return false;
            }
            // Applies to the keyboard notes; the note colours need just the complete sequence of
            // names.
            if (run.mMustBeTransmitted && !descriptor.HasFlag(ParamFlags::kTransmittedToProcessor))
            {
                wlog::Log(kCategory, kLogError, "[XML] Internal Params ", descriptor.mName,
                          " shoud be transmitted to the processor", addDontTransmit);
                return false;
            }
        }
    }
    // Still false here if one of the six names did not match.
    return result;
}

} // namespace WrapperLib
} // namespace Corvane
