#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "data_dispatcher": with "data_block" children, splits every change of a data source parameter
// into its blocks (a 4-byte block as a float value, a longer one as data) and forwards each to its
// target; optionally a target's change rebuilds the source. Without children it mirrors the
// source onto one target (discrete index plus offset, or the value), gated by the target's value.
class DataDispatcher : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    struct SDataBlock
    {
        static constexpr std::uint32_t kSkip = 0xFFFFFFFFu;

        std::uint32_t mParamId = kSkip;
        std::int32_t mSize = 0;
    };

    static constexpr float kNoCondition = -1.0f;

    DataDispatcher(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   const std::vector<std::uint32_t>& inParamIds, const std::vector<SDataBlock>& inBlocks,
                   bool inHasBlocks, float inIfDestEquals, float inDestOffset);

    static DataDispatcher* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);
    // Throws for an unknown child, a missing target, or a size that is not positive.
    static void GetDispatchDataBlocks(const rapidxml::xml_node<char>* inNode, DeclarativeUI::SShared& inShared,
                                      std::vector<SDataBlock>& outBlocks);

    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void UpdateViewWhenChildrenChange();
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    void SetBuildDataWhenChildrenChanged(bool inBuild) { mBuildDataWhenChildrenChanged = inBuild; }

private:
    void Split();
    void Mirror();
    // Calls back for every block that lies inside inSize bytes of source data, with its byte
    // offset; logs once and stops at the first that does not.
    template <typename Body>
    void WalkBlocks(std::uint64_t inSize, Body&& inBody) const;

    std::uint32_t mSourceParamId;
    bool mHasBlocks;
    std::vector<SDataBlock> mBlocks;
    float mIfDestEquals;
    float mDestOffset;
    bool mBuildDataWhenChildrenChanged = false;
    // Set while a dispatch runs: the dispatcher's own writes report back here.
    bool mBusy = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
