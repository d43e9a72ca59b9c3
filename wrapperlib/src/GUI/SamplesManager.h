#pragma once

#include "basictools/FilePathIndexer.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetData.h"
#include "jucecorvanelib/src/Preset/PresetExtraFiles.h"
#include "wrapperlib/src/Contents/AudioSample.h"
#include "wrapperlib/src/actions/IParamAction.h"

#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::WrapperLib {

class IParamManager;

// Lets the editor and the processor of one slot refer to sample files through parameters: indexer
// parameters hold lists of folders (FilePathIndexer, the first one's entry 0 being the product's
// samples folder), each sample parameter a record naming a file relative to one of those folders,
// and each processor path parameter beside it the resolved path as text for the processor. It
// tells its listeners how every sample resolves, and reloads after a preset load.
//
// It lives beside the plug-in's preset manager, whose listener it is. Everything runs on the edit
// controller's message thread; mBusy guards against the controller reporting the manager's own
// writes back to it.
class SamplesManager : public JuceCorvaneLib::ISamplesManager,
                       public JuceCorvaneLib::IPresetManager::IListener,
                       public IParamAction
{
public:
    using AudioSample = JuceCorvaneLib::ISamplesManager::AudioSample;

    // Status codes of resolving a record.
    enum EStatus : std::int32_t
    {
        kFound = 0,
        kNotASampleParam = 1,
        kNoIndexer = 2,
        kNoRootEntry = 3,
        kNoRootFolder = 4,
        kRootIsAFile = 5,
        kNoFile = 6,
        kNotAcceptedFile = 7,
        kNoParentIndexer = 8,
        kEmptyPath = 9,
        kPathTooLong = 10
    };

    // Bytes the processor path parameter holds, its terminator included.
    static constexpr std::size_t kProcessorPathSize = 260;

    // What export and import need of a manager: the names of its parameters and its samples folder.
    struct Config
    {
        Config() = default;
        explicit Config(SamplesManager& inManager);

        std::vector<std::string> mIndexerParamNames;
        std::vector<std::string> mSampleParamNames;
        std::vector<std::string> mProcessorPathParamNames;
        std::string mSamplesFolder;
    };

    // From a "samplesmanager" element. Throws CException with the element's fault.
    static std::unique_ptr<SamplesManager> Create(const xml_tools::XmlNode* inNode, const std::string& inElementName,
                                                  const ParamNameToIdFunction& inNameToId, IParamManager* inController,
                                                  JuceCorvaneLib::IPresetManager* inPresetManager,
                                                  std::uint32_t inProductId, bool inPinSamplesFolder);
    // Throws CException without controller, preset manager or indexer; nothing keeps a reference
    // to a manager whose construction failed. Ends with a reload that resolves every sample with
    // the accepted extensions given.
    SamplesManager(std::vector<std::uint32_t> inIndexerIds, std::vector<std::uint32_t> inSampleIds,
                   std::vector<std::uint32_t> inProcessorPathIds, std::string inSamplesFolder,
                   IParamManager* inController, JuceCorvaneLib::IPresetManager* inPresetManager,
                   bool inPinSamplesFolder, std::vector<std::string> inExtensions = {".wav"});
    ~SamplesManager() override;
    SamplesManager(const SamplesManager&) = delete;
    SamplesManager& operator=(const SamplesManager&) = delete;

    // The product's samples folder below the program-data folder, made when missing.
    static std::string GetSamplesFolderOfProduct(const std::string& inProductName);

    // --- ISamplesManager
    bool AddSamplePath(std::int32_t inIndexerId, const std::string& inPath, std::uint32_t& outIndex,
                       std::int32_t inParentIndex) override;
    bool SplitPath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                   std::int32_t& outIndex) override;
    std::int32_t ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override;
    bool SetSamplePath(std::int32_t inIndexerId, std::int32_t inIndex, const std::string& inPath,
                       std::int32_t inParentIndex) override;
    std::int32_t SetSample(const AudioSample& inSample, std::uint32_t inSampleParamId, bool inWriteSampleParam,
                           std::string& outPath) override;
    std::int32_t SetSampleFromPath(const std::string& inPath, std::uint32_t inSampleParamId,
                                   bool inWriteProcessorPath) override;
    std::string GetSamplesFolder() override { return mSamplesFolder; }
    AudioSample GetSample(std::uint32_t inSampleParamId) override;
    std::vector<std::uint32_t> GetSampleParamIds() override { return mSampleIds; }
    std::vector<std::string> GetExtensions() override { return mExtensions; }

    // --- IPresetManager::IListener
    void OnPresetManagerChanged() override {}
    // A preset or state was loaded: everything is read again.
    void OnCurrentPresetChanged() override;

    // --- IParamAction
    void OnParamChanged(std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inReason) override;

    // Tells every listener how every sample parameter resolves.
    void RefreshListeners();
    // The parameters whose changes it follows (sample parameters, then processor paths).
    const std::vector<std::uint32_t>& GetWatchedParamIds() const { return mAttached; }
    // 0, or the status 1 (not a sample parameter) or 2 (indexer chain not stored).
    std::int32_t WriteSampleParam(const AudioSample& inSample, std::uint32_t inSampleParamId);
    // Writes the indexer and its parents into their parameters.
    bool StoreIndexerChain(std::int32_t inIndexerId);
    // The record of a path: against the deepest indexer whose root covers it (true), or the path
    // unchanged without root (false).
    bool MakeSampleFromPath(const std::string& inPath, AudioSample& outSample);
    bool CreateIndexer(std::int32_t inId, std::int32_t inCapacity);
    FilePathIndexer* GetIndexer(std::int32_t inId);
    bool SetIndexerParent(std::int32_t inChildId, std::int32_t inParentId);
    void AddExtension(const std::string& inExtension) { mExtensions.push_back(inExtension); }

    // The folder an entry of an indexer stands for (status as for records).
    std::int32_t GetRootPath(const FilePathIndexer& inIndexer, std::int32_t inIndex, std::string& outPath);
    // The entry of an indexer whose root covers a canonical path: the root equals the path or the
    // path continues below it.
    bool FindRootForPath(const FilePathIndexer& inIndexer, const std::string& inPath, std::string& outRoot,
                         std::string& outRelativePath, std::int32_t& outIndex);

    // The names of a "samplesmanager" element, unresolved (another product's actions file).
    static void GetAllParametersAndExtensions(Config& outConfig, const xml_tools::XmlNode* inNode,
                                              std::uint32_t inProductId);

    // A preset's sample files for an export archive: each sample record of the preset (values
    // named inPrefix + a sample parameter name) that names an existing file, relative records only
    // inside the samples folder, becomes a file to export and the record its name in the archive.
    static void CollectExportFiles(JuceCorvaneLib::PresetData& ioPreset,
                                   std::vector<JuceCorvaneLib::FileToExport>& ioFiles, const Config& inConfig,
                                   const std::string& inPrefix);
    // The sample files of an imported archive: each entry a sample record names gets its absolute
    // destination inside the samples folder (a numbered name beside a different file of that
    // name, the record following it), or goes when the same file is in place. Entries no record
    // names and destinations outside the samples folder (after normalisation and links) are
    // dropped with a log line, so that writing what is left stays inside the samples folder.
    static void InstallImportFiles(JuceCorvaneLib::PresetData& ioPreset,
                                   std::vector<JuceCorvaneLib::FileToImport>& ioFiles, const Config& inConfig,
                                   const std::string& inPrefix);

    // Content comparison and numbered names.
    static std::string ComputeMD5(std::istream& inStream);
    static std::string ComputeMD5(const std::string& inFilePath);
    static bool IsSameContent(const std::string& inFilePath, std::istream& inStream, std::uint64_t inSize);
    static bool IsSameFile(const std::string& inPathA, const std::string& inPathB);
    // "User/kick.wav", 2 -> "User/kick_2.wav".
    static std::string MakeNumberedName(const std::string& inPath, std::uint32_t inNumber);

private:
    std::string GetParamData(std::uint32_t inParamId);
    void WriteParamData(std::uint32_t inParamId, const void* inBytes, std::uint32_t inSize);
    void Reload();
    void TellListeners(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath);
    // Indexers sorted deepest first.
    std::vector<FilePathIndexer*> GetIndexersByDepth();
    // Detaches from the preset manager and from the parameters attached so far.
    void Detach();

    IParamManager* mController;
    JuceCorvaneLib::IPresetManager* mPresetManager;
    std::uint32_t mOrigin = 0;
    std::vector<std::unique_ptr<FilePathIndexer>> mIndexers;
    std::vector<std::uint32_t> mIndexerIds;
    std::vector<std::uint32_t> mSampleIds;
    std::vector<std::uint32_t> mProcessorPathIds;
    std::vector<std::string> mExtensions;
    std::string mSamplesFolder;
    bool mPinSamplesFolder;
    bool mBusy = false;
    std::vector<std::uint32_t> mAttached;
};

} // namespace Corvane::WrapperLib
