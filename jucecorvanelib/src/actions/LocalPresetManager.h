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

// "localpresetmanager": small presets of one block of parameters, kept as files in "Factory"
// (read only) and "User" below its preset folder. Its handler element lists them and calls the
// operations; each operation leaves an error code whose text GetLastErrorText gives. Indexes
// count the factory presets first, then the user presets.
class LocalPresetManager : public DeclarativeUI::IViewControlled, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::uint32_t kNoParamId = 0xFFFFFFFFu;

    enum EError : std::uint32_t
    {
        kNoError = 0,
        kBadBlock = 1,
        kFileNotFound = 2,
        kCannotOpen = 3,
        kCorrupted = 4,
        kCannotRead = 5,
        kAlreadyExisting = 6,
        kCannotCreate = 7,
        kCannotWrite = 8,
        kFactoryProtected = 9,
        kCannotRemove = 10
    };

    // The element that shows a manager's presets.
    class GuiHandler
    {
    public:
        virtual ~GuiHandler();
        virtual void OnPresetNameChanged(std::uint64_t inBlock, const std::string& inName);

        LocalPresetManager* mManager = nullptr;
    };

    struct SControlledEntry
    {
        DeclarativeUI::IViewControlled* element = nullptr;
        std::uint32_t paramId = kNoParamId;
    };
    using Block = std::vector<SControlledEntry>;

    LocalPresetManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<std::uint32_t>& inParamIds);
    ~LocalPresetManager() override;

    static LocalPresetManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                      DeclarativeUI::SShared& inShared);

    // "Factory" is read from inResourcesFolder/inPath and never made; "User" lies in the user's
    // data folder and is made on demand.
    void SetPresetPath(const std::string& inResourcesFolder, const std::string& inPath);
    void ScanPresets();

    std::string GetPresetNameFromIdx(std::uint64_t inIndex);
    std::string GetPresetPathFromIdx(std::uint64_t inIndex);
    bool LoadPreset(std::uint64_t inIndex, std::uint64_t inBlock);
    bool SavePreset(const std::string& inName, std::uint64_t inBlock, bool inCheckExisting);
    // Writes the block's values over the user preset at that index (in a subfolder too).
    bool OverwritePreset(std::uint64_t inIndex, std::uint64_t inBlock);
    bool RemovePreset(std::uint64_t inIndex);
    std::string GetLastErrorText() const;
    std::uint32_t GetLastError() const { return mLastError; }

    std::string GetParamText(std::uint64_t inBlock);
    void SetParamData(std::uint64_t inBlock, const std::string& inText);

    void SetBlocks(std::vector<Block> inBlocks, std::vector<std::uint32_t> inPresetNameParamIds);
    void SetShowSubfolders(bool inShow) { mShowSubfolders = inShow; }
    void SetExtension(const std::string& inExtension) { mExtension = inExtension; }
    void SetPrioritaryParamIndex(int inIndex) { mPrioritaryParamIndex = inIndex; }
    void SetHandler(GuiHandler* inHandler);
    // The handler going away.
    void DetachHandler(GuiHandler* inHandler);

    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    std::vector<std::string> mFactoryPresets;
    std::vector<std::string> mUserPresets;

private:
    std::string FolderOf(std::uint64_t inIndex) const;
    bool InitParamIdsFromTarget(std::uint64_t inBlock);
    bool WritePreset(const std::string& inPath, const std::string& inShownName, std::uint64_t inBlock,
                     bool inCheckExisting);
    void AddEntryParamIds(const SControlledEntry& inEntry);
    void ScanFolder(const std::string& inFolder, std::vector<std::string>& ioList, const std::string& inPrefix);
    void Fail(EError inError, const char* inOperation, const std::string& inText);

    std::vector<Block> mControlledBlocks;
    std::vector<std::uint32_t> mPresetNameParamIds;
    std::string mExtension;
    std::string mFactoryFolder;
    std::string mUserFolder;
    bool mShowSubfolders = false;
    std::vector<std::uint32_t> mLoadSaveParamIds;
    int mPrioritaryParamIndex = -1;
    std::uint32_t mLastError = kNoError;
    GuiHandler* mHandler = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
