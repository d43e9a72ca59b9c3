/*
 * Copies the parameters of the selected blocks into storage sized at construction and later writes
 * them onto other blocks, reading and writing through the parameter controllers. Create turns the
 * ids read from the node into one flat list, which Copy and Paste both index through BlockParamId
 * and SelectionValue. mCopiedCount links the two: Copy restarts it at zero and raises it with each
 * stored entry, and Paste uses only the whole blocks it covers. The storage holds either floats or
 * data buffers, a choice fixed for the object's life.
 */
#include "jucecorvanelib/src/actions/ParamCopier.h"

#include "basictools/CException.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <cstdlib>
#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A data slot's buffer; only its first kMaxDataSize bytes are used.
constexpr std::size_t kDataSlotBytes = 5120;

// Only the value 1 turns a flag on; any other number leaves it off.
bool ReadFlag(const rapidxml::xml_node<char>* inNode, const char* inName)
{
    return actions::GetOptionalInt(inNode, inName) == 1;
}

} // namespace

ParamCopier* ParamCopier::Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::vector<std::uint32_t>& ids = params.mParamIds;
    const int selectors = actions::GetOptionalInt(inNode, "selectors_count");
    // The ids are S selectors, the first and last id of block 0, then the current-block parameter,
    // hence S + 3. With S = 2 and ids 10, 11, 100, 103, 50, a block has 103 - 100 + 1 = 4
    // parameters and the expanded list is 10, 11, 100 to 107, 50.
    if (selectors < 0 || ids.size() != static_cast<std::size_t>(selectors) + 3)
        throw CException("[ParamCopier] invalid number of parameters :" + std::to_string(ids.size()), __FILE__,
                         __LINE__);
    const auto first = static_cast<std::size_t>(selectors);
    // Worked in 64 bits so that a last id below the first gives a value under 1 instead of
    // wrapping round.
    const std::int64_t perBlock = static_cast<std::int64_t>(ids[first + 1]) - static_cast<std::int64_t>(ids[first]) + 1;
    if (perBlock < 1)
        throw CException("[ParamCopier] the last parameter of the first block comes before its first parameter",
                         __FILE__, __LINE__);
    if (perBlock * selectors > kMaxCopiedParams)
        throw CException("[ParamCopier] too many parameters to copy : " + std::to_string(perBlock * selectors) +
                             " (at most " + std::to_string(kMaxCopiedParams) + ")",
                         __FILE__, __LINE__);
    std::vector<std::uint32_t> expanded(ids.begin(), ids.begin() + selectors);
    for (std::int64_t block = 0; block < selectors; ++block)
        for (std::int64_t position = 0; position < perBlock; ++position)
            expanded.push_back(ids[first] + static_cast<std::uint32_t>(block * perBlock + position));
    expanded.push_back(ids[first + 2]);
    return new ParamCopier(inTitle, inShared.mParamControllerGenerator, std::move(expanded), selectors,
                           static_cast<int>(perBlock), ReadFlag(inNode, "is_data"), ReadFlag(inNode, "reset"),
                           ReadFlag(inNode, "paste-in-selected"), ReadFlag(inNode, "not-empty"));
}

// inParamIds must already have the expanded layout built by Create. The base class reads it before
// the member initialiser moves from it, since bases are initialised first.
ParamCopier::ParamCopier(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                         std::vector<std::uint32_t> inParamIds, int inSelectorsCount, int inParamsPerSelector,
                         bool inIsData, bool inReset, bool inPasteInSelected, bool inNotEmpty)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inTitle), mIsData(inIsData),
      mReset(inReset), mSelectorsCount(inSelectorsCount), mParamsPerSelector(inParamsPerSelector),
      mParamIds(std::move(inParamIds)), mPasteInSelected(inPasteInSelected), mNotEmpty(inNotEmpty)
{
    mCopySignal = RegisterSignal<void(int)>("CopySignal");
    mPasteSignal = RegisterSignal<void(int)>("PasteSignal");
    mCopySignalVoid = RegisterSignal<void()>("CopySignalVoid");
    mPasteSignalVoid = RegisterSignal<void()>("PasteSignalVoid");
    RegisterSlot<void()>("Copy", [this] { Copy(); });
    RegisterSlot<void()>("Paste", [this] { Paste(); });
    // Room for each parameter of each block is set aside once, so Copy can index by mCopiedCount
    // without growing anything.
    const auto entries = static_cast<std::size_t>(mSelectorsCount) * static_cast<std::size_t>(mParamsPerSelector);
    if (!mIsData)
    {
        mValues.assign(entries, 0.0f);
        return;
    }
    mDataSlots.resize(entries);
    for (SDataSlot& slot : mDataSlots)
        slot.mBuffer = std::make_unique<std::uint8_t[]>(kDataSlotBytes);
}

// With 2 selectors and 4 parameters per block, block 1 position 2 is entry 2 + 1 * 4 + 2 = 8.
std::uint32_t ParamCopier::BlockParamId(int inBlock, int inPosition) const
{
    return mParamIds[static_cast<std::size_t>(mSelectorsCount + inBlock * mParamsPerSelector + inPosition)];
}

float ParamCopier::SelectionValue(int inBlock)
{
    return GetParameterController(mParamIds[static_cast<std::size_t>(inBlock)])->GetValue();
}

bool ParamCopier::CopyParam(std::uint32_t inParamId)
{
    IParameterController* controller = GetParameterController(inParamId);
    // A parameter of the other kind ends the copy, as storage exists for one kind only.
    if (controller->IsData() != mIsData)
        return false;
    const auto entry = static_cast<std::size_t>(mCopiedCount);
    if (!mIsData)
    {
        // With reset on, the defaults are stored, so a later Paste resets its targets.
        mValues[entry] = mReset ? controller->GetDefaultValue() : controller->GetValue();
        return true;
    }
    const auto data = controller->GetData();
    if (data.second > kMaxDataSize)
    {
        CLog::getInstance()->buildLog("parameters", kLogError,
                                      "[Param Copier] : param data is bigger than max allowed : ", data.second);
        return false;
    }
    SDataSlot& slot = mDataSlots[entry];
    if (data.first && data.second > 0)
        std::memcpy(slot.mBuffer.get(), data.first, data.second);
    // A null pointer is stored as size 0, so bytes left by an earlier copy don't count as content.
    slot.mSize = data.first ? data.second : 0u;
    return true;
}

bool ParamCopier::Copy()
{
    // The previous copy is given up here, even if this one fails part way.
    mCopiedCount = 0;
    for (int block = 0; block < mSelectorsCount; ++block)
    {
        if (SelectionValue(block) != 1.0f)
            continue;
        for (int position = 0; position < mParamsPerSelector; ++position)
        {
            // On failure the entries stored so far stay counted and CopySignalVoid is not sent.
            if (!CopyParam(BlockParamId(block, position)))
                return false;
            ++mCopiedCount;
            (*mCopySignal)(block);
        }
    }
    (*mCopySignalVoid)();
    return true;
}

void ParamCopier::PasteParam(std::uint32_t inParamId, int inEntry)
{
    const auto entry = static_cast<std::size_t>(inEntry);
    if (!mIsData)
    {
        SetValue(inParamId, true, mValues[entry]);
        return;
    }
    const SDataSlot& slot = mDataSlots[entry];
    GetParameterController(inParamId)->SetData({slot.mBuffer.get(), slot.mSize}, true);
}

void ParamCopier::Paste()
{
    // With less than one whole block stored, Paste writes nothing and sends no signal.
    if (mCopiedCount < mParamsPerSelector)
        return;
    // Integer division drops a block cut short: 5 entries with 4 per block give 1 block.
    const int copiedBlocks = mCopiedCount / mParamsPerSelector;
    const int current = GetParameterController(mParamIds.back())->GetDiscreteIndex();
    // With not-empty the item number is the block number; otherwise item 2 names block 1.
    const int firstTarget = mNotEmpty ? current : current - 1;
    // Item 0 stands for no block when the list may be empty: nothing to paste into.
    const bool noTarget = !mPasteInSelected && firstTarget < 0;
    for (int block = 0; block < mSelectorsCount && !noTarget; ++block)
    {
        int source = 0;
        if (mPasteInSelected)
        {
            // Each selected block receives the first copied block, since source stays 0.
            if (SelectionValue(block) == 0.0f)
                continue;
        }
        else
        {
            if (block < firstTarget)
                continue;
            // With 2 copied blocks, 4 selectors and firstTarget 1, blocks 1 and 2 receive copies 0
            // and 1. With firstTarget 3 only block 3 is written and the second copy is left out.
            if (block >= firstTarget + copiedBlocks)
                break;
            source = block - firstTarget;
        }
        for (int position = 0; position < mParamsPerSelector; ++position)
            PasteParam(BlockParamId(block, position), source * mParamsPerSelector + position);
        (*mPasteSignal)(block);
    }
    (*mPasteSignalVoid)();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
