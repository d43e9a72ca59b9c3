/*
 * Turns one change of a source parameter into writes on other parameters, in one of two modes
 * fixed when the object is built. Create reads the description into a list of blocks and a list of
 * parameter ids with the source first. After that UpdateViewFromModel is the entry point: a source
 * change goes to Split or Mirror, a change of another id may rebuild the source from its targets.
 * Split and the rebuild share WalkBlocks, so both see the same layout. A busy flag covers the
 * whole dispatch, because its writes can come back as new changes.
 */
#include "jucecorvanelib/src/actions/DataDispatcher.h"

#include "basictools/CException.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <memory>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;

// A size in bytes; zero or less would stall or reverse the walk over the source data.
std::int32_t ReadBlockSize(const char* inName, const std::string& inText)
{
    // Text without a leading number reads as 0 and is refused by the same test as a real 0;
    // trailing text is dropped, so "8x" gives 8.
    const int size = std::atoi(inText.c_str());
    if (size <= 0)
        throw CException(std::string("[DATA DISPATCHER] Attribute ") + inName +
                             " must be a positive number of bytes, got " + inText,
                         __FILE__, __LINE__);
    return size;
}

std::uint32_t ForwardTarget(const XmlNode& inNode, DeclarativeUI::SShared& inShared)
{
    return DeclarativeUI::ParametersAttributes::GetParamIdFromNode(&inNode, actions::NodeName(&inNode), "forward_to",
                                                                   inShared)
        .mParamId;
}

} // namespace

// The caller owns the returned object. It stays in a unique_ptr until the last attribute is read,
// so an exception from a bad boolean frees it.
DataDispatcher* DataDispatcher::Create(const XmlNode* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    std::vector<SDataBlock> blocks;
    GetDispatchDataBlocks(inNode, inShared, blocks);
    // The source id must come first, since the constructor takes the front entry as the source.
    // Targets follow so that their changes can be told from the source's; kSkip entries are left
    // out because they name no parameter.
    std::vector<std::uint32_t> ids{params.mParamId};
    for (const SDataBlock& block : blocks)
        if (block.mParamId != SDataBlock::kSkip)
            ids.push_back(block.mParamId);
    // The default equals kNoCondition, so a missing attribute means no gate, and a written -1 has
    // the same effect.
    const float ifDestEquals = actions::GetOptionalFloat(inNode, "if_dest_equals", -1.0f);
    const float destOffset = actions::GetOptionalFloat(inNode, "dest_offset", 0.0f);
    // The block list can't tell the two modes apart: a node without children still yields one
    // entry. The children are therefore looked for again here.
    bool hasBlocks = false;
    actions::ForEachChildElement(inNode, [&hasBlocks](const XmlNode&) { hasBlocks = true; });
    auto dispatcher = std::make_unique<DataDispatcher>(inTitle, inShared.mParamControllerGenerator, ids, blocks,
                                                       hasBlocks, ifDestEquals, destOffset);
    const std::string rebuild = actions::GetOptionalText(inNode, "build_data_when_children_changed", "0");
    dispatcher->SetBuildDataWhenChildrenChanged(xml_tools::StringToBool(rebuild, inTitle, "build_data_when_children_changed"));
    return dispatcher.release();
}

// Appends to outBlocks in document order, which is also the order of the bytes in the source data.
// The list isn't cleared first.
void DataDispatcher::GetDispatchDataBlocks(const XmlNode* inNode, DeclarativeUI::SShared& inShared,
                                           std::vector<SDataBlock>& outBlocks)
{
    bool hasChildren = false;
    actions::ForEachChildElement(inNode, [&](const XmlNode& inChild) {
        hasChildren = true;
        const std::string name = actions::NodeName(&inChild);
        if (name != "data_block")
            throw CException("[DATA DISPATCHER] Unknown node " + name, __FILE__, __LINE__);
        // "skip" takes precedence: any "forward_to" or "block_size" on the same child is not read.
        // The entry only moves the read position on.
        if (xml_tools::FindAttribute(&inChild, "skip"))
        {
            outBlocks.push_back({SDataBlock::kSkip, ReadBlockSize("skip", actions::GetOptionalText(&inChild, "skip"))});
            return;
        }
        const std::uint32_t target = ForwardTarget(inChild, inShared);
        outBlocks.push_back({target, ReadBlockSize("block_size", actions::GetOptionalText(&inChild, "block_size", "4"))});
    });
    // Mirror mode: the target stands on the node itself. Mirror uses only the id, not the size of
    // 4.
    if (!hasChildren)
        outBlocks.push_back({ForwardTarget(*inNode, inShared), 4});
}

// inParamIds must hold at least the source, as its front entry is read without a check.
DataDispatcher::DataDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                               const std::vector<std::uint32_t>& inParamIds, const std::vector<SDataBlock>& inBlocks,
                               bool inHasBlocks, float inIfDestEquals, float inDestOffset)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inTitle),
      mSourceParamId(inParamIds.front()), mHasBlocks(inHasBlocks), mBlocks(inBlocks), mIfDestEquals(inIfDestEquals),
      mDestOffset(inDestOffset)
{
}

void DataDispatcher::UpdateViewFromModel(std::uint32_t inParamId)
{
    // A write made by Split, Mirror or the rebuild may report back before it returns. Without this
    // exit, source and targets could keep triggering each other.
    if (mBusy)
        return;
    // The setter restores the flag on each way out, exceptions included; a flag left set would
    // silence the dispatcher for good.
    const juce::ScopedValueSetter<bool> busy(mBusy, true);
    // In mirror mode a target's change lands here too, and the called method then returns at once
    // because there are no blocks.
    if (inParamId != mSourceParamId)
        UpdateViewWhenChildrenChange();
    else if (mHasBlocks)
        Split();
    else
        Mirror();
}

// Keeps a running position and hands out byte offsets. With blocks of 4, skip 8 and 16 over 28
// bytes, the position goes 0, 1, 3, so the offsets are 0, 4 and 12, and the last block ends
// exactly at 28.
template <typename Body>
void DataDispatcher::WalkBlocks(std::uint64_t inSize, Body&& inBody) const
{
    std::uint64_t position = 0; // in 4-byte units
    for (const SDataBlock& block : mBlocks)
    {
        const std::uint64_t offset = position * 4;
        // Skipped blocks are tested as well, so a skip reaching past the end also stops the walk.
        // Blocks already handed to inBody stay handled.
        if (offset + static_cast<std::uint64_t>(block.mSize) > inSize)
        {
            CLog::getInstance()->buildLog("parameters", kLogError,
                                          "Data Dispatcher : there is more target blocks than available data !");
            return;
        }
        if (block.mParamId != SDataBlock::kSkip)
            inBody(block, static_cast<std::size_t>(offset));
        position += static_cast<std::uint64_t>(block.mSize) / 4;
    }
}

void DataDispatcher::Split()
{
    const auto source = GetParameterController(mSourceParamId)->GetData();
    const auto* bytes = static_cast<const std::uint8_t*>(source.first);
    // A null pointer counts as size 0, so the first block fails the size test and the lambda never
    // touches the pointer.
    WalkBlocks(bytes ? source.second : 0u, [&](const SDataBlock& inBlock, std::size_t inOffset) {
        if (inBlock.mSize == 4)
        {
            float value = 0.0f;
            // Copied bytewise because the offset gives no guarantee of float alignment.
            std::memcpy(&value, bytes + inOffset, sizeof value);
            SetValue(inBlock.mParamId, true, value);
        }
        else
            GetParameterController(inBlock.mParamId)
                ->SetData({bytes + inOffset, static_cast<std::uint64_t>(inBlock.mSize)}, true);
    });
}

void DataDispatcher::Mirror()
{
    const std::uint32_t targetId = mBlocks.front().mParamId;
    IParameterController* target = GetParameterController(targetId);
    IParameterController* source = GetParameterController(mSourceParamId);
    const bool conditional = mIfDestEquals != kNoCondition;
    float value = 0.0f;
    if (target->IsDiscrete())
    {
        // For a discrete target the gate compares item indices, for another target the value
        // itself. "if_dest_equals" must be written to suit the target's kind.
        const int current = target->GetDiscreteIndex();
        if (conditional && static_cast<float>(current) != mIfDestEquals)
            return;
        // The offset loses its fraction, so 1.9 shifts by 1. It applies to discrete targets only.
        const int wanted = source->GetDiscreteIndex() + static_cast<int>(mDestOffset);
        if (current == wanted)
            return;
        // Turns the index into a normalised value: item 2 of 5 gives 2 / 4 = 0.5. A single item
        // would divide by zero and so gets 0. Item 3 plus offset 2 gives 5 / 4 = 1.25, which the
        // clamp below brings to 1.
        const int count = target->GetNbDiscreteValues();
        value = count - 1 == 0 ? 0.0f : static_cast<float>(wanted) / static_cast<float>(count - 1);
    }
    else
    {
        const float current = target->GetValue();
        if (conditional && current != mIfDestEquals)
            return;
        value = source->GetValue();
        if (value == current)
            return;
    }
    // An offset past the last item would write a value outside the normalised range.
    SetValue(targetId, true, std::clamp(value, 0.0f, 1.0f));
}

// Rebuilds the whole source from the current values of all its targets, not just the one that
// changed. Works only with blocks and when switched on.
void DataDispatcher::UpdateViewWhenChildrenChange()
{
    if (!mHasBlocks || !mBuildDataWhenChildrenChanged)
        return;
    // The buffer takes the source's present size, so a rebuild never resizes it. Bytes that no
    // target fills, such as skipped blocks, are written as zero.
    std::vector<std::uint8_t> buffer(GetParameterController(mSourceParamId)->GetData().second, 0);
    WalkBlocks(buffer.size(), [&](const SDataBlock& inBlock, std::size_t inOffset) {
        IParameterController* target = GetParameterController(inBlock.mParamId);
        if (inBlock.mSize == 4)
        {
            const float value = target->GetValue();
            std::memcpy(buffer.data() + inOffset, &value, sizeof value);
            return;
        }
        const auto data = target->GetData();
        // WalkBlocks has checked that the offset lies inside the buffer, so the subtraction can't
        // wrap around.
        const std::size_t count = std::min<std::size_t>(data.second, buffer.size() - inOffset);
        if (data.first && count > 0)
            std::memcpy(buffer.data() + inOffset, data.first, count);
    });
    SetData(mSourceParamId, {buffer.data(), buffer.size()}, false);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
