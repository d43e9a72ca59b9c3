#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// "param_block_selector": a discrete selector parameter switches a set of widgets and actions
// (the targets) between blocks of parameters of equal layout; each target parameter moves by the
// size of the layout ("block-start-param", BLOCK_IDX in place of the block number) it lies in.
// Emits "BlockUpdated" after each move.
class ParamBlockSelector : public DeclarativeUI::ISmartComponentListener,
                           public DeclarativeUI::IViewControlled,
                           public DeclarativeUI::Signals
{
public:
    struct ParamBlock
    {
        std::uint32_t mStartParamId = 0;
        std::uint32_t mBlockSize = 1;
    };

    struct BlockTarget
    {
        DeclarativeUI::IViewControlled* mView = nullptr;
        std::vector<const ParamBlock*> mBlockOfParam;
    };

    static constexpr const char* kBlockMacro = "BLOCK_IDX";

    ParamBlockSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       std::uint32_t inSelectorParamId, std::vector<ParamBlock> inBlocks);

    static ParamBlockSelector* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                      DeclarativeUI::SShared& inShared);

    void AddTarget(const std::string& inName, DeclarativeUI::IViewControlled* inView);
    void AddChildren(DeclarativeUI::SmartComponent* inComponent, const std::vector<std::string>& inExcludes);
    void SelectBlockIndex(std::uint32_t inBlockIndex);
    void SetMaxBlockIdx(std::int32_t inMaxBlockIdx) { mMaxBlockIdx = inMaxBlockIdx; }

    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    std::uint32_t GetCurrentBlockIdx() const { return mCurrentBlockIdx; }

private:
    std::string Refusal(const std::string& inText) const;
    std::string RangeText(const ParamBlock& inBlock);
    void MoveTarget(const BlockTarget& inTarget, std::uint32_t inBlocks);

    boost::signals2::signal<void()>* mBlockUpdated = nullptr;
    // Not resized after construction: the targets point into it.
    std::vector<ParamBlock> mBlocks;
    std::uint32_t mCurrentBlockIdx = 0;
    std::int32_t mMaxBlockIdx = -1;
    std::vector<BlockTarget> mTargets;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
