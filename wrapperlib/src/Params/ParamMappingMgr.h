#pragma once

#include "basictools/XmlTools.h"
#include "wrapperlib/src/Params/IParamListener.h"
#include "wrapperlib/src/Params/MappingFamily.h"
#include "wrapperlib/src/Params/MappingSnapshot.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;
class IParamSelector;
class IParametersModifier;
class InstrumentParamDescArray;
struct ParamDescriptor;

// What the mapping manager asks of the edit controller's preset side: the preset browser's part
// selection from the hardware's tab buttons, and the hardware display. Without a link a tab
// release only refreshes.
class IMappingPresetLink
{
public:
    virtual ~IMappingPresetLink() = default;
    // False when there is no preset browser or it did not select the part.
    virtual bool SelectHardwarePart(std::uint32_t inTab, std::uint32_t inPart, std::string& outText) = 0;
    virtual void ShowOnHardwareDisplay(const std::string& inText) = 0;
};

// Lets mappable parameters (sources) drive others (targets): each page of a source has a mapping
// parameter naming its target and usually an amount parameter. Lives in the edit controller and
// runs on its message thread; what the audio thread needs is published as an immutable snapshot
// (MappingShare) that processors reach through the registry of live managers.
class ParamMappingMgr : public IParamListener
{
public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    // Bounds on what the configuration file may ask for.
    static constexpr std::uint32_t kMaxBlockCount = 256;
    static constexpr std::uint32_t kMaxSlotListId = 2;

    struct MappingSourceInfo
    {
        std::string mFamily;
        std::string mMappingParamName;
        std::string mAmountParamName;
        std::uint32_t mNbMapping = 1;
        std::int32_t mMappedSlot = -1;
    };

    struct SlotFamilyEntry
    {
        std::vector<std::uint32_t> mMappingParams;
        std::vector<std::uint32_t> mSourceIds;
        std::vector<std::uint32_t> mAmountParams;
        std::set<std::string> mExtraTargetNames;
    };

    struct SlotMappingState
    {
        std::uint32_t mInstrumentId = 0;
        std::atomic<bool>* mTabButtonHeld = nullptr; // the shared flag of this slot
        std::map<std::string, SlotFamilyEntry> mFamilyEntries;
        std::set<std::uint32_t> mListened;
    };

    ParamMappingMgr(IParamManager& inParamManager, InstrumentParamDescArray& inDescArray);
    ~ParamMappingMgr() override;
    ParamMappingMgr(const ParamMappingMgr&) = delete;
    ParamMappingMgr& operator=(const ParamMappingMgr&) = delete;

    // Lifecycle (message thread).
    void Init();
    bool InitSlot(std::uint32_t inSlot, std::uint32_t inInstrumentId);
    bool ClearSlotMappings(std::uint32_t inSlot);
    void ClearMappings();
    // A preset or the host state was loaded; inIsMulti is the edited preset's multi flag and
    // inBrowserPart the preset browser's current part (-1 without a browser).
    void OnCurrentPresetChanged(bool inIsMulti, std::int32_t inBrowserPart);
    void SetPresetIsMulti(bool inIsMulti) { mPresetIsMulti = inIsMulti; }
    // Null: no preset side (the link must outlive its use here).
    void SetPresetLink(IMappingPresetLink* inLink) { mPresetLink = inLink; }

    // The mapping configuration file.
    bool LoadConfig();
    bool LoadConfigFile(const std::string& inPath);
    const std::vector<MappingFamily>& GetFamilies() const { return mFamilies; }

    // Queries.
    std::uint32_t GetCurrentMappingPage(std::int32_t inType) const;
    std::optional<std::uint32_t> GetTarget(std::uint32_t inSourceId, std::uint32_t inPage);
    std::optional<std::uint32_t> GetMappingTarget(std::uint32_t inSourceId);
    bool GetTargetsOfSource(std::uint32_t inSourceId, std::vector<std::uint32_t>& outTargets);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> GetAllMappablesAndAmountsForMapped(std::uint32_t inTargetId);
    std::string GetMappedParamNames(std::uint32_t inParamId, bool inWithPrefix);
    bool IsTabButton0Held() const { return mShare->mTabButtonHeld[0].load(); }
    bool IsTabButton1Held() const { return mShare->mTabButtonHeld[1].load(); }
    bool IsTabButton2Held() const { return mShare->mTabButtonHeld[2].load(); }
    bool AreTabButtons1And2Held() const { return IsTabButton1Held() && IsTabButton2Held(); }
    // An edit routed to the parts whose tab is held: the release that follows selects no part.
    void NoteEditWhileHeld() { mEditedWhileHeld = true; }
    std::int32_t GetCurrentSource() const { return mCurrentSource; }
    std::uint32_t GetCurrentTab() const { return mCurrentTab; }
    std::uint32_t GetCurrentSlot() const { return mCurrentSlot; }
    // The map-assign mode and the macro assignment ("MapAssignModeOn" and its macro twin).
    bool IsAssignModeOn() const { return mAssignMode; }
    bool IsMacroAssignOn() const { return mMacroAssign; }
    void DumpParam(std::uint32_t inParamId);
    const std::map<std::uint32_t, MappingSourceInfo>& GetSources() const { return mSources; }
    const std::vector<BaseValue>& GetBaseValues() const { return mBaseValues; }

    // Value propagation on the message thread.
    void ApplyMappedValueFromGui(std::uint32_t inSourceId, float inValue, std::uint32_t inReason);
    void UpdateTargetValue(std::uint32_t inSourceId, float inValue, std::uint32_t inTargetId, std::uint32_t inReason,
                           bool inExcludeSource, bool inFromAmount);
    void UpdateBaseValue(std::uint32_t inTargetId, float inValue);
    // Writes a page's mapping parameter (no target: kNone).
    void SetMappingParamTarget(std::uint32_t inMappingParamId, std::int32_t inSlot, std::uint32_t inTargetId);

    // Macros and assignment.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> GetMappingParamIds(std::uint32_t inSourceId,
                                                                              std::uint32_t inPage);
    // Page -1 stands for page 0 of a one-page source.
    void SetMappingTarget(std::uint32_t inSourceId, std::uint32_t inTargetId, std::int32_t inPage);
    bool IsTargetMacro(std::uint32_t inParamId);
    bool IsTargetOpen(std::uint32_t inParamId);
    std::int32_t SetCurrentSource(std::uint32_t inParamId, bool inNotify);
    std::int32_t SelectMappingTarget(std::uint32_t inParamId, std::int32_t inCurrent);
    // The user touched a parameter while the assign mode is on.
    void AssignParameter(std::uint32_t inTargetId);
    // The macro being edited (item index of "Macro Edited"); -1 without that parameter.
    std::int32_t GetEditedMacro();
    void SetEditedMacro(std::int32_t inMacro);

    // The 1-based macro a source is or leads to (one-page sources followed to their targets).
    std::optional<std::uint32_t> GetMacroIndex(std::uint32_t inParamId);
    std::optional<std::uint32_t> GetMacroIndexByName(const std::string& inName);

    // Parameter selectors, registered under the slot-0 source whose target they show.
    using SelectorChoices = std::vector<std::pair<std::string, std::string>>; // (name, text)
    void RegisterSelector(const std::string& inSourceName, IParamSelector* inSelector);
    void UnregisterSelector(const std::string& inSourceName, IParamSelector* inSelector);
    // The targets a selector offers for its source: candidates of the family's current list, the
    // extra names seen in the slot and "-" when a page may stay empty.
    SelectorChoices GetSelectorChoices(const std::string& inSourceName, bool inWithPrefix);
    SelectorChoices BuildSelectorChoices(std::uint32_t inSourceId, bool inWithPrefix);
    // The user picked a choice: ends the assign mode and sets the page's target (inIndirection
    // times passing from a one-page source to its target). True when the name was found.
    bool AssignFromSelector(const std::string& inSourceName, const std::string& inTargetName, std::int32_t inPage,
                            std::int32_t inIndirection);
    // The user opened a selector to assign: the assign mode starts with its source. Always -1.
    std::int32_t OnSelectorChanged(const std::string& inSourceName);
    // Shows a page's target (kNone: none) in the source's selectors.
    void UpdateSelectorTexts(std::uint32_t inSourceId, std::uint32_t inTargetId, std::int32_t inPage);

    void OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason) override;
    void LoadCurrentSlot();

    // What processors read: the identity "ContToProc" carries, and the shared snapshot.
    const void* GetIdentity() const { return this; }
    MappingShare& GetShare() { return *mShare; }

private:
    // ioVisits counts the elements read so far, nested blocks repeated: the file is refused past a
    // bound, so that a short file of nested repeated blocks cannot keep the reader busy for ages.
    bool LoadMappedParams(const xml_tools::XmlNode* inContainer, const std::string& inPrefix, std::uint32_t inDepth,
                          std::uint64_t& ioVisits);
    bool ReadDestList(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily, std::size_t inIndex);
    bool ReadInstrumentLists(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily);
    bool ReadSlotLists(const xml_tools::XmlNode* inElement, MappingFamily& ioFamily);

    IParametersModifier& Modifier();
    const ParamDescriptor& Descriptor(std::uint32_t inParamId);
    bool SlotOf(std::uint32_t inParamId, std::uint32_t& outSlot);
    std::uint32_t IdByName(std::uint32_t inSlot, const std::string& inName);
    float ValueOf(std::uint32_t inParamId);
    void WriteFloat(std::uint32_t inParamId, float inValue, std::uint32_t inReason);
    const MappingFamily* FindFamily(const std::string& inName) const;
    const MappingSourceInfo* FindSource(std::uint32_t inSourceId) const;
    std::uint32_t MappedSlotOf(const MappingSourceInfo& inSource) const;
    std::uint32_t FindSourceOfParam(const ParamDescriptor& inParam, std::uint32_t inSlot, bool inAmount) const;
    std::uint32_t DecodeMappingParam(std::uint32_t inMappingParamId, std::int32_t inDestSlot);
    bool LookupsOn() const { return !mSources.empty() && mCurrentSlot <= 2; }
    void ListenTo(std::uint32_t inParamId);
    void Follow(std::uint32_t inParamId);
    void Unfollow(std::uint32_t inParamId);
    void DropBaseValue(std::uint32_t inParamId);
    void SyncLinkedSources(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& inPairs, float inBase,
                           std::uint32_t inTargetId);
    float SumOfContributions(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& inPairs,
                             std::uint32_t inExcludedSource);
    void GetTargetDisplayName(std::uint32_t inParamId, std::string& outName, std::string& outPrefix);
    // Every registered selector shows the empty text, before a slot's pages are shown again.
    void ClearSelectorTexts();
    void UpdateSourceTitle(std::uint32_t inSourceId);
    void OnTabButton(std::uint32_t inButton, float inValue);
    void RefreshTab();
    std::uint32_t Reserved(std::size_t inIndex);
    void Publish();
    std::int32_t DiscreteIndex(std::uint32_t inParamId);
    // The macro (0-based) "Macro Edited" picks; -1 for none. Checks the item count first.
    std::int32_t PickedMacro();

    IParamManager& mParamManager;
    InstrumentParamDescArray& mDescArray;
    std::vector<MappingFamily> mFamilies;
    bool mAssignMode = false;
    bool mMacroAssign = false;
    std::int32_t mCurrentSource = -1;
    std::vector<std::uint32_t> mMacros;
    std::vector<std::uint32_t> mMacroNameParams;
    std::vector<std::string> mMacroNames;
    std::uint32_t mCurrentTab = 0;
    std::uint32_t mCurrentSlot = 0;
    bool mHardwareSelectBusy = false;
    std::map<std::uint32_t, MappingSourceInfo> mSources;
    std::map<std::uint32_t, std::vector<IParamSelector*>> mSelectors;
    std::vector<BaseValue> mBaseValues;
    std::array<SlotMappingState, 3> mSlots;
    bool mTabChord = false;
    bool mEditedWhileHeld = false;
    std::vector<std::uint32_t> mInitFollowed;
    bool mPresetIsMulti = false;
    IMappingPresetLink* mPresetLink = nullptr;
    // Chains of sources being followed by the propagation, so that a cycle ends.
    std::vector<std::uint32_t> mChain;
    std::shared_ptr<MappingShare> mShare;
};

} // namespace Corvane::WrapperLib
