#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "param_copier": copy ("Copy") and paste ("Paste") of whole blocks of parameters. S selection
// parameters mark the blocks; the blocks are S runs of B consecutive ids; a discrete current-block
// parameter says where a paste lands. Signals: "CopySignal" (block), "PasteSignal" (block),
// "CopySignalVoid", "PasteSignalVoid".
class ParamCopier : public DeclarativeUI::IViewControlled,
                    public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    // Bytes one data parameter may hold in the copy.
    static constexpr std::uint32_t kMaxDataSize = 1280;
    // Selectors x parameters per block above this is refused at build: each data entry holds a
    // buffer of its own.
    static constexpr std::int64_t kMaxCopiedParams = 4096;

    struct SDataSlot
    {
        std::unique_ptr<std::uint8_t[]> mBuffer;
        std::uint32_t mSize = 0;
    };

    ParamCopier(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                std::vector<std::uint32_t> inParamIds, int inSelectorsCount, int inParamsPerSelector, bool inIsData,
                bool inReset, bool inPasteInSelected, bool inNotEmpty);

    static ParamCopier* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                               DeclarativeUI::SShared& inShared);

    bool Copy();
    void Paste();

    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void UpdateViewFromModel(std::uint32_t) override {}

private:
    std::uint32_t BlockParamId(int inBlock, int inPosition) const;
    float SelectionValue(int inBlock);
    // Stores one block parameter at mCopiedCount; false when it cannot be stored.
    bool CopyParam(std::uint32_t inParamId);
    void PasteParam(std::uint32_t inParamId, int inEntry);

    bool mIsData;
    bool mReset;
    int mSelectorsCount;
    int mParamsPerSelector;
    std::vector<std::uint32_t> mParamIds;
    std::vector<float> mValues;
    std::vector<SDataSlot> mDataSlots;
    int mCopiedCount = 0;
    bool mPasteInSelected;
    bool mNotEmpty;
    boost::signals2::signal<void(int)>* mCopySignal = nullptr;
    boost::signals2::signal<void(int)>* mPasteSignal = nullptr;
    boost::signals2::signal<void()>* mCopySignalVoid = nullptr;
    boost::signals2::signal<void()>* mPasteSignalVoid = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
