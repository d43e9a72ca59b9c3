// The two parameter sections of the contents file: counting, and the expansion of blocks into
// numbered parameters.
#include "wrapperlib/src/Contents/ContentLoader.h"

#include "basictools/CException.h"
#include "wrapperlib/src/Contents/ContentLoaderTools.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>

namespace Corvane {
namespace WrapperLib {

using namespace contenttools;

namespace {

// Keeps text, comment and similar nodes, which rapidxml can store as siblings of the tags, out of
// both tree walks.
bool IsElement(const ContentLoader::XmlNode* inNode)
{
    return inNode->type() == rapidxml::node_element;
}

// Instances of a block as the expansion makes them: none for 0, a negative count or no number.
std::int64_t InstanceCount(const ContentLoader::XmlNode* inBlock)
{
    const std::string text = RequiredValue(inBlock, "nbblock");
    const std::int64_t count = LenientInt(text);
    // Checked here because the count walk multiplies by this number and the expansion loops over
    // it. A count equal to the limit still passes.
    if (count > ContentLoader::kMaxBlockInstances)
        throw CException("Block " + Value(FindAttribute(inBlock, "name")) + ": nbblock " + text +
                             " is too large (at most " + std::to_string(ContentLoader::kMaxBlockInstances) + ")",
                         __FILE__, __LINE__);
    // The clamp matters to the count walk, which casts the result to unsigned: -2 would turn into
    // a huge factor there, while 0 makes the block add nothing.
    return std::max<std::int64_t>(count, 0);
}

} // namespace

// Counts the parameters a node yields once its nested blocks are expanded. A block with nbblock 4
// that holds 3 params and an inner block with nbblock 2 around 1 param counts 3 + 2 * 1 = 5 for
// itself and adds 4 * 5 = 20 to its parent. Tags other than param and block are passed over here;
// the expansion refuses them.
std::uint64_t ContentLoader::CountParamsInNode(const XmlNode* inNode,
                                               std::map<const XmlNode*, std::uint64_t>& ioCounts)
{
    std::uint64_t count = 0;
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        const std::string name = NodeName(child);
        if (name == "param")
            ++count;
        else if (name == "block")
        {
            const auto instances = static_cast<std::uint64_t>(InstanceCount(child));
            // The recursive call has already held its own total below the limit, so both factors
            // are bounded before they are multiplied. A block with 0 instances is still walked and
            // checked.
            count += instances * CountParamsInNode(child, ioCounts);
        }
        // Ids stay below 60000 per table: stop before counts can grow without bound.
        if (count >= kParamIdsPerSlot)
            throw CException("Too many parameters in " + NodeName(inNode) + ": " + std::to_string(count) +
                                 " (fewer than " + std::to_string(kParamIdsPerSlot) + " allowed)",
                             __FILE__, __LINE__);
    }
    // Count for one instance, without the node's own nbblock: ReadAndInsertParamsTags steps its
    // index by this much per instance.
    ioCounts[inNode] = count;
    return count;
}

// The count has to run before the expansion for two reasons: the limit is enforced before a
// descriptor of the section is built, and the expansion reads the per-block counts left in
// ioContext.
void ContentLoader::ReadParamsSection(const XmlNode* inSection, const ItemLists& inItemLists,
                                      ParamsReadContext& ioContext, const std::string& inHostApplicationName)
{
    const std::uint64_t count = CountParamsInNode(inSection, ioContext.mBlockParamCounts);
    const std::uint64_t generatedRows = ioContext.mIsVst ? kGeneratedVstParamCount : kGeneratedInternalParamCount;
    // The helpers take ids, not rows.
    const std::uint64_t generated =
        generatedRows + (ioContext.mIsVst && ioContext.mIsFirstInstrument ? kMidiHelperCount : 0);
    // Parameters from the contents and generated ones draw on the same id range, so their sum is
    // tested here; the count walk tested the contents alone.
    if (count + generated >= kParamIdsPerSlot)
        throw CException("Too many parameters in " + NodeName(inSection) + ": " + std::to_string(count) + " and " +
                             std::to_string(generated) + " generated (fewer than " +
                             std::to_string(kParamIdsPerSlot) + " allowed)",
                         __FILE__, __LINE__);
    if (ioContext.mIsVst)
        ioContext.mParamDesc->ReserveVstParams(static_cast<std::size_t>(count + generatedRows));
    else
        ioContext.mParamDesc->ReserveInternalParams(static_cast<std::size_t>(count + generatedRows));

    // The running index holds the last id given out, so it starts one before the first id. The
    // callee adds 1 in unsigned arithmetic, where wrapping is well defined.
    std::uint32_t runningIndex = kInvalidParamId;
    ReadAndInsertParamsTags(inSection, inItemLists, ioContext, runningIndex, inHostApplicationName, std::string(),
                            std::string(), std::string(), true, false);
}

// Walks the children in document order and calls itself once per block instance, passing down the
// names built so far as prefixes. With block Osc, nbblock 2 and default attributes, a param Freq
// inside it is added as Osc1_Freq and later as Osc2_Freq, after the rest of the first instance.
void ContentLoader::ReadAndInsertParamsTags(const XmlNode* inNode, const ItemLists& inItemLists,
                                            ParamsReadContext& ioContext, std::uint32_t& ioRunningIndex,
                                            const std::string& inHostApplicationName,
                                            const std::string& inBlockNodeName, const std::string& inBlockDisplayName,
                                            const std::string& inBlockProcName, bool inUnderscore,
                                            bool inProcNameNoPrefix)
{
    wlog::Log("description", kLogInfo, "ReadAndInsertParamsTags ", NodeName(inNode),
              ", inBlockNodeName:", inBlockNodeName);
    // Taken before the loop moves the index: CheckNextId gets both this starting id and the
    // current position.
    const std::uint32_t base = ioRunningIndex + 1;

    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (!IsElement(child))
            continue;
        const std::string childName = NodeName(child);
        if (childName == "param")
        {
            ParamDescriptor descriptor =
                ReadParam(child, inItemLists, ioContext.mIsVst, inHostApplicationName, inBlockNodeName,
                          inBlockDisplayName, inBlockProcName, inUnderscore, inProcNameNoPrefix);
            ioRunningIndex = CheckNextId(child, descriptor.mName, ioRunningIndex, base);
            // Has to follow the check, which still reads the name: the descriptor is moved away
            // here.
            AddParamDescriptor(ioContext, std::move(descriptor));
            continue;
        }
        if (childName != "block")
            throw CException("Node not enabled " + childName + " under parent " + NodeName(inNode), __FILE__,
                             __LINE__);

        const std::string name = RequiredValue(child, "name");
        // The result is dropped because a block has no id of its own; the index stays put until
        // its instances are added.
        CheckNextId(child, "Block " + name, ioRunningIndex, base);
        const std::int64_t instances = InstanceCount(child);
        const XmlAttribute* firstBlockAttribute = FindAttribute(child, "firstblock");
        // Number of the first instance in the generated names. With firstblock 0 and nbblock 3 the
        // suffixes are 0, 1 and 2, while the numbered override attributes still count from 1.
        const std::uint32_t firstBlock = firstBlockAttribute ? StrictUnsigned(Value(firstBlockAttribute)) : 1;
        const XmlAttribute* underscoreAttribute = FindAttribute(child, "underscore");
        // Governs the joints inside this block. The joint between this block and its parent
        // follows inUnderscore, the parent's own setting.
        const bool underscore = underscoreAttribute ? BoolValue(underscoreAttribute, "block", "underscore") : true;
        const XmlAttribute* noPrefixAttribute = FindAttribute(child, "block_procname_no_prefix");
        const bool noPrefix =
            noPrefixAttribute ? BoolValue(noPrefixAttribute, "block", "block_procname_no_prefix") : false;
        const XmlAttribute* displayAttribute = FindAttribute(child, "display_name");
        const XmlAttribute* procAttribute = FindAttribute(child, "block_procname");

        const std::string nameSeparator = inUnderscore ? "_" : "";
        const std::string displaySeparator = inUnderscore ? " " : "";
        for (std::int64_t i = 0; i < instances; ++i)
        {
            const std::string k = std::to_string(i + 1);
            // A lone instance gets no number, whatever firstblock says: Osc with nbblock 1 stays
            // Osc.
            const std::string suffix =
                instances == 1 ? std::string() : std::to_string(static_cast<std::uint32_t>(firstBlock + i));

            const XmlAttribute* nameOverride = FindAttribute(child, ("block" + k + "_name").c_str());
            // An override replaces the numbered name as a whole: block2_name Sub gives Sub, not
            // Sub2.
            const std::string instanceName = nameOverride ? Value(nameOverride) : name + suffix;
            const XmlAttribute* displayOverride = FindAttribute(child, ("block" + k + "_displayname").c_str());
            std::string instanceDisplay;
            // Order of choice: the override, then display_name with the suffix, then the instance
            // name. An empty display_name stays empty instead of becoming a bare number.
            if (displayOverride)
                instanceDisplay = Value(displayOverride);
            else if (displayAttribute)
                instanceDisplay = Value(displayAttribute).empty() ? std::string() : Value(displayAttribute) + suffix;
            else
                instanceDisplay = instanceName;
            const std::string instanceEngine =
                (!procAttribute || Value(procAttribute).empty()) ? std::string() : Value(procAttribute) + suffix;

            const std::string childNodeName =
                (inBlockNodeName.empty() ? std::string() : inBlockNodeName + nameSeparator) + instanceName;
            const std::string childDisplayName =
                (inBlockDisplayName.empty() ? std::string() : inBlockDisplayName + displaySeparator) +
                instanceDisplay;
            const std::string childProcName =
                (inBlockProcName.empty() ? std::string() : inBlockProcName + nameSeparator) + instanceEngine;

            // The recursion advances a copy, so what it does to the index does not reach this
            // level.
            std::uint32_t instanceIndex = ioRunningIndex;
            ReadAndInsertParamsTags(child, inItemLists, ioContext, instanceIndex, inHostApplicationName,
                                    childNodeName, childDisplayName, childProcName, underscore, noPrefix);
            // With the index at 4 and a count of 3 it becomes 7, and the next instance starts at
            // 8. The count has to match what the recursion added, so a change to which tags yield
            // parameters must be made in CountParamsInNode too.
            ioRunningIndex += static_cast<std::uint32_t>(ioContext.mBlockParamCounts[child]);
        }
    }
}

} // namespace WrapperLib
} // namespace Corvane
