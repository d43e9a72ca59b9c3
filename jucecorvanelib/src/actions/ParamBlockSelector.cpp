#include "jucecorvanelib/src/actions/ParamBlockSelector.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

using XmlNode = rapidxml::xml_node<char>;

constexpr const char* kStartAttribute = "block-start-param";

std::vector<std::string> AttributeValues(const XmlNode* inNode, const char* inName)
{
    std::vector<std::string> values;
    for (const auto* attribute = xml_tools::FindAttribute(inNode, inName); attribute;
         attribute = xml_tools::NextAttribute(attribute))
        values.push_back(xml_tools::GetAttributeText(attribute));
    return values;
}

} // namespace

std::string ParamBlockSelector::Refusal(const std::string& inText) const
{
    return GetListenerName() + inText;
}

ParamBlockSelector* ParamBlockSelector::Create(const XmlNode* inNode, const std::string& inTitle,
                                               DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const std::string macro = kBlockMacro;
    std::vector<ParamBlock> blocks;
    for (const std::string& value : AttributeValues(inNode, kStartAttribute))
    {
        const std::size_t first = value.find(macro);
        if (first == std::string::npos)
            throw CException(inTitle + ": " + kStartAttribute + " attribute MUST contain the " + macro +
                                 " macro. It's required to compute the block size.",
                             __FILE__, __LINE__);
        if (value.find(macro, first + 1) != std::string::npos)
            throw CException(inTitle + ": " + kStartAttribute + " attribute must contain the " + macro +
                                 " macro ONLY ONCE.",
                             __FILE__, __LINE__);
        if (inShared.mStringConstants.count(macro))
            throw CException(inTitle + ": macro " + macro + " is already defined. Can't use param_block_selector :(",
                             __FILE__, __LINE__);
        std::map<std::string, std::string> constants = inShared.mStringConstants;
        constants[macro] = "1";
        const std::string name1 = xml_tools::ReplaceConstants(value, constants);
        constants[macro] = "2";
        const std::string name2 = xml_tools::ReplaceConstants(value, constants);
        bool isInternal = false;
        const std::uint32_t id1 = inShared.mGetParamIdFromName(inTitle, name1, isInternal);
        const std::uint32_t id2 = inShared.mGetParamIdFromName(inTitle, name2, isInternal);
        if (id2 <= id1)
            throw CException(inTitle + ": bad parameter. '" + name1 + "' is greater than '" + name2 + "'", __FILE__,
                             __LINE__);
        blocks.push_back({id1, id2 - id1});
    }
    if (blocks.empty())
        throw CException(inTitle + ": param_block_selector needs at least one " + kStartAttribute + " attribute.",
                         __FILE__, __LINE__);
    auto selector = std::make_unique<ParamBlockSelector>(inTitle, inShared.mParamControllerGenerator, params.mParamId,
                                                         std::move(blocks));
    const double maxBlock = DeclarativeUI::UIBuilderUtils::GetNumberAttribute(
        "max-block", inNode, nullptr, inShared.mConstants, 0.0, DeclarativeUI::UIBuilderUtils::kMaxInt);
    const auto maxBlocks = static_cast<std::int32_t>(std::trunc(std::max(maxBlock, -1.0)));
    if (maxBlocks > 0)
        selector->SetMaxBlockIdx(maxBlocks - 1);

    actions::ForEachChildElement(inNode, [&](const XmlNode& inChild) {
        const std::string kind = actions::NodeName(&inChild);
        if (kind != "smartcomponent")
            return;
        const std::string name = actions::GetRequiredText(&inChild, "title", inShared);
        DeclarativeUI::SmartComponent* component = actions::FindComponent(inShared, name);
        if (!component)
            throw CException(inTitle + ": smartcomponent " + name + " not found.", __FILE__, __LINE__);
        auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(component);
        const bool includeChildren = DeclarativeUI::UIBuilderUtils::GetBoolAttribute(
            "include-children", &inChild, nullptr, false, inShared.mConstants);
        if (!includeChildren && !view)
            throw CException(inTitle + ": if include-children is false, smartcomponent \"" + name +
                                 "\" must be a IViewControlled.",
                             __FILE__, __LINE__);
        if (view)
            selector->AddTarget(name, view);
        std::vector<std::string> excludes;
        for (const std::string& exclude : AttributeValues(&inChild, "exclude"))
            excludes.push_back(xml_tools::ReplaceConstants(exclude, inShared.mStringConstants));
        if (includeChildren)
            selector->AddChildren(component, excludes);
        else if (!excludes.empty())
            throw CException(inTitle + ": exclude is accepted only if include-children is true", __FILE__, __LINE__);
    });
    actions::ForEachChildElement(inNode, [&](const XmlNode& inChild) {
        if (actions::NodeName(&inChild) != "action")
            return;
        const std::string name = actions::GetRequiredText(&inChild, "title", inShared);
        const auto found = inShared.mListeners.find(name);
        if (found == inShared.mListeners.end())
            throw CException(inTitle + ": action " + name + " not found.", __FILE__, __LINE__);
        auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(found->second);
        if (!view)
            throw CException(inTitle + ": action \"" + name + "\" is not a IViewControlled.", __FILE__, __LINE__);
        if (xml_tools::FindAttribute(&inChild, "include-children"))
            throw CException(inTitle + ": include-children is not accepted on actions.", __FILE__, __LINE__);
        selector->AddTarget(name, view);
    });
    return selector.release();
}

ParamBlockSelector::ParamBlockSelector(const std::string& inTitle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       std::uint32_t inSelectorParamId, std::vector<ParamBlock> inBlocks)
    : ISmartComponentListener(inTitle), IViewControlled(inGenerator, inSelectorParamId, nullptr),
      mBlocks(std::move(inBlocks))
{
    const std::int64_t items = GetParameterController(inSelectorParamId)->GetNbDiscreteValues();
    for (const ParamBlock& block : mBlocks)
        // Moves shift ids by a signed 32-bit amount: the farthest block must stay within it.
        if (items * static_cast<std::int64_t>(block.mBlockSize) > std::numeric_limits<std::int32_t>::max())
            throw CException(Refusal(": Block size is way too big, there must be a problem in the parameters you gave."),
                             __FILE__, __LINE__);
    mBlockUpdated = RegisterSignal<void()>("BlockUpdated");
}

std::string ParamBlockSelector::RangeText(const ParamBlock& inBlock)
{
    auto nameOf = [this](std::uint32_t inId) {
        const std::unique_ptr<IParameterController> controller(mGenerator->CreateParameterController(inId, nullptr, nullptr));
        return controller ? controller->GetName() : std::string();
    };
    const std::uint32_t end = inBlock.mStartParamId + inBlock.mBlockSize;
    return "between " + nameOf(inBlock.mStartParamId) + " (id " + std::to_string(inBlock.mStartParamId) + ") and " +
           nameOf(end) + " (id " + std::to_string(end) + ").\n";
}

void ParamBlockSelector::AddTarget(const std::string& inName, DeclarativeUI::IViewControlled* inView)
{
    BlockTarget target{inView, {}};
    for (std::size_t record = 0; record < inView->GetNbParams(); ++record)
    {
        const std::uint32_t id = inView->GetParamIdFromIdx(static_cast<int>(record));
        const ParamBlock* match = nullptr;
        for (const ParamBlock& block : mBlocks)
        {
            if (id < block.mStartParamId || id - block.mStartParamId >= block.mBlockSize)
                continue;
            if (match)
                throw CException(Refusal(": blocks managed by the same param_block_selector can't overlap !"),
                                 __FILE__, __LINE__);
            match = &block;
        }
        if (!match)
        {
            std::string message = "ParamBlockSelector '" + GetListenerName() + "': Bad parameter in target \"" +
                                  inName + "\":\n  Got param " + inView->GetParamName(id) + " (id " +
                                  std::to_string(id) + ").\n  But expected a param " + RangeText(mBlocks.front());
            for (std::size_t i = 1; i < mBlocks.size(); ++i)
                message += "  or " + RangeText(mBlocks[i]);
            message += "  You might want to add \"" + inName +
                       "\" to the exclude list, or check the block-start-param attributes.\n";
            throw CException(message, __FILE__, __LINE__);
        }
        target.mBlockOfParam.push_back(match);
    }
    mTargets.push_back(std::move(target));
}

void ParamBlockSelector::AddChildren(DeclarativeUI::SmartComponent* inComponent, const std::vector<std::string>& inExcludes)
{
    for (std::size_t index = 0; index < inComponent->GetChildRecords().size(); ++index)
    {
        DeclarativeUI::SmartComponent* child = inComponent->GetChild(index);
        if (!child)
            continue;
        const std::string name = child->getName().toStdString();
        if (std::find(inExcludes.begin(), inExcludes.end(), name) != inExcludes.end())
            continue;
        if (auto* view = dynamic_cast<DeclarativeUI::IViewControlled*>(child))
            AddTarget(name, view);
        AddChildren(child, inExcludes);
    }
}

void ParamBlockSelector::UpdateViewFromModel(std::uint32_t inParamId)
{
    if (inParamId != GetParamIdFromIdx(0))
        return;
    const auto block = static_cast<std::uint32_t>(GetParameterController(inParamId)->GetDiscreteIndex());
    if (block == mCurrentBlockIdx || (mMaxBlockIdx >= 0 && block > static_cast<std::uint32_t>(mMaxBlockIdx)))
        return;
    SelectBlockIndex(block);
}

void ParamBlockSelector::MoveTarget(const BlockTarget& inTarget, std::uint32_t inBlocks)
{
    // Unsigned with wrap-around: a move to a lower block subtracts.
    auto shiftOf = [inBlocks](const ParamBlock& inBlock) {
        return static_cast<std::int32_t>(inBlocks * inBlock.mBlockSize);
    };
    if (mBlocks.size() == 1)
        inTarget.mView->ReplaceParamIdOfAll(shiftOf(mBlocks.front()));
    else
        inTarget.mView->ForEachParamId(
            [&](std::size_t inRecord) { return shiftOf(*inTarget.mBlockOfParam.at(inRecord)); });
}

void ParamBlockSelector::SelectBlockIndex(std::uint32_t inBlockIndex)
{
    const std::uint32_t blocks = inBlockIndex - mCurrentBlockIdx;
    for (const BlockTarget& target : mTargets)
    {
        // A block past the last real one names no parameter; a target that cannot show it must
        // not keep the others from moving, nor reach the parameter notification that called us.
        try
        {
            MoveTarget(target, blocks);
        }
        catch (const std::exception& inError)
        {
            CLog::getInstance()->buildLog("gui", kLogError, GetListenerName(), ": a target failed to move to block ",
                                          inBlockIndex, ": ", inError.what());
        }
    }
    mCurrentBlockIdx = inBlockIndex;
    (*mBlockUpdated)();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
