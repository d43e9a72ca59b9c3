#pragma once

#include "basictools/MultiThreadLoader.h"
#include "wrapperlib/src/Params/ParameterDescriptors.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace WrapperLib {

// Reads one processor contents file, once per process and path, into the processor descriptors
// (main file only) and the parameter table of one instrument, adding the parameters that every
// instrument gets. Init (of MultiThreadLoader) answers 0 read now, 1 already read, 3 failed (now
// or by an earlier loader of the same path).
class ContentLoader : public MultiThreadLoader
{
public:
    using XmlNode = rapidxml::xml_node<char>;

    // Limits on numbers taken from the file, so that a broken file cannot ask for absurd memory.
    static constexpr std::int64_t kMaxDataSize = 1 << 20;
    static constexpr std::int64_t kMaxBlockInstances = 4096;
    static constexpr std::int64_t kMaxIndexerPaths = 256;
    static constexpr std::size_t kMaxItemsPerList = 16384;
    static constexpr std::size_t kMaxItemTextLength = 256;
    // Parameters generated after each section for every instrument (MIDI CC helpers aside).
    static constexpr std::uint32_t kGeneratedVstParamCount = 17;
    static constexpr std::uint32_t kGeneratedInternalParamCount = 50;

    struct ItemListEntry
    {
        const XmlNode* mNode = nullptr;
        std::vector<std::string> mItems;
        std::vector<std::uint32_t> mProcessorValues;
    };
    using ItemLists = std::map<std::string, ItemListEntry>;

    // The state of one reading of the two parameter sections.
    struct ParamsReadContext
    {
        // Also where a name already read is found: the read fills this table alone.
        InstrumentParamDesc* mParamDesc = nullptr;
        std::map<const XmlNode*, std::uint64_t> mBlockParamCounts;
        bool mIsVst = true;
        bool mIsFirstInstrument = false;
        bool mAllAutomatable = true;
    };

    ContentLoader(std::uint32_t inInstrumentIndex, const std::vector<std::string>& inMidiControllerNames);
    ~ContentLoader() override;

    // The table of this loader's instrument; throws std::out_of_range before any read made it.
    InstrumentParamDesc& GetInstrumentParamDesc() const;
    std::uint32_t GetInstrumentIndex() const { return mInstrumentIndex; }

    // Items and "default_item" of a "param" or "item_list" element.
    void ReadDiscreteParamAttributes(const XmlNode* inNode, const ItemLists& inItemLists,
                                     ParamDescriptor& ioDescriptor) const;
    void ReadItemListReference(const XmlNode* inNode, const ItemLists& inItemLists,
                               ParamDescriptor& ioDescriptor) const;

    static std::uint32_t GetNextId(const XmlNode* inNode, std::uint32_t inPreviousId, std::uint32_t inBaseId);
    static std::uint32_t CheckNextId(const XmlNode* inNode, const std::string& inName, std::uint32_t inPreviousId,
                                     std::uint32_t inBaseId);
    // "version" of an element: major, minor, bugfix (each checked against 127 by the caller).
    static void GetVersion(const XmlNode* inNode, int& outMajor, int& outMinor, int& outBugfix);

    void AddParamDescriptor(ParamsReadContext& ioContext, const ParamDescriptor& inDescriptor);
    void AddParamDescriptor(ParamsReadContext& ioContext, ParamDescriptor&& inDescriptor);
    // The MIDI CC helpers after the last vst parameter, checked as if added one by one.
    void AddMidiHelpers(ParamsReadContext& ioContext);

    // One "param" element, with the naming context of the block instance that holds it.
    ParamDescriptor ReadParam(const XmlNode* inNode, const ItemLists& inItemLists, bool inIsVst,
                              const std::string& inHostApplicationName, const std::string& inBlockNodeName,
                              const std::string& inBlockDisplayName, const std::string& inBlockProcName,
                              bool inUnderscore, bool inProcNameNoPrefix) const;
    // Replaces every "IDX_" + block name by the number that follows the block name in inName,
    // plus inOffset.
    static std::string ResolveBlockIndexes(const std::string& inText, const std::string& inName,
                                           std::int32_t inOffset);

    void ReadParamsSection(const XmlNode* inSection, const ItemLists& inItemLists, ParamsReadContext& ioContext,
                           const std::string& inHostApplicationName);
    static std::uint64_t CountParamsInNode(const XmlNode* inNode,
                                           std::map<const XmlNode*, std::uint64_t>& ioCounts);
    void ReadAndInsertParamsTags(const XmlNode* inNode, const ItemLists& inItemLists, ParamsReadContext& ioContext,
                                 std::uint32_t& ioRunningIndex, const std::string& inHostApplicationName,
                                 const std::string& inBlockNodeName, const std::string& inBlockDisplayName,
                                 const std::string& inBlockProcName, bool inUnderscore, bool inProcNameNoPrefix);

    void LinkVst3ControllerParams();
    bool InitVstReservedParams(ParamsReadContext& ioContext, bool inWithMidiHelpers);
    bool InitInternalReservedParams(ParamsReadContext& ioContext);
    static ParamDescriptor MakeProgramChangeParamDesc();
    static ParamDescriptor MakePresetLoadingParamDesc();

    bool CheckInternalCorvaneMandatoryParameterDescriptors();
    bool CheckMandatoryParameterName(const std::string& inName, std::uint32_t inId);

protected:
    int ReadContent(const std::string& inHostApplicationName) override;

private:
    void ReadProcessors(const XmlNode* inNode, bool inDefaultMain);
    void ReadItemLists(const XmlNode* inRoot);
    void ReadParams();
    void ReleaseDocument();

    std::uint32_t mInstrumentIndex;
    std::vector<std::string> mMidiControllerNames;
    ItemLists mItemLists;
    const XmlNode* mRootNode = nullptr;
    std::string mHostApplicationName;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    std::string mText;
};

} // namespace WrapperLib
} // namespace Corvane
