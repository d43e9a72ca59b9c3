/*
 * Ties sample parameters to files on disk. A sample record holds a path plus an indexer id and a
 * root index, and the indexers, themselves stored as parameter data, hold the root folders.
 * Resolving joins the two, checks the file and writes the full path to the processor path
 * parameter paired with the sample by position. Reload rebuilds the indexers and resolves the
 * samples at construction and when the current preset changes, while OnParamChanged follows single
 * changes, with mBusy set around the manager's own writes. Static functions work on preset records
 * alone to carry sample files into and out of archives.
 */
#include "wrapperlib/src/GUI/SamplesManager.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "wrapperlib/src/Params/BaseParameter.h"
#include "wrapperlib/src/Params/IParamManager.h"
#include "wrapperlib/src/Params/IParametersModifier.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace Corvane::WrapperLib {

namespace fs = boost::filesystem;

namespace {

constexpr const char* kInternalCategory = "internal";
constexpr std::uint32_t kUnknownParam = 0xFFFFFFFFu;
constexpr std::int32_t kDefaultCapacity = FilePathIndexer::kDefaultMaxPaths;

// a / b with one "/" between them unless a side supplies it; an empty b leaves a.
std::string Join(const std::string& inA, const std::string& inB)
{
    // An empty side adds no slash. GetRootPath begins with an empty tail and relies on this to get
    // its first part back without a slash at the end.
    if (inB.empty())
        return inA;
    if (inA.empty())
        return inB;
    if (inA.back() == '/' || inB.front() == '/')
        return inA + inB;
    return inA + "/" + inB;
}

// The error_code form reports trouble as a file type instead of throwing. Links are followed, so a
// link to a file counts as a regular file.
fs::file_type KindOf(const std::string& inPath)
{
    boost::system::error_code error;
    return fs::status(inPath, error).type();
}

bool Exists(const std::string& inPath)
{
    const fs::file_type kind = KindOf(inPath);
    return kind != fs::file_not_found && kind != fs::status_error;
}

// From the last "." of the last component, the "." included; "" without one.
std::string ExtensionOf(const std::string& inPath)
{
    const std::size_t slash = inPath.find_last_of('/');
    const std::size_t dot = inPath.find_last_of('.');
    // A dot in a folder name is no extension: "/kits.v2/kick" gives an empty text,
    // "/kits.v2/kick.wav" gives ".wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return inPath.substr(dot);
}

// Gives both sides of a path comparison the same form. An empty path stays empty, and callers test
// for that, since an empty root would be a prefix of any path.
std::string Canonical(const std::string& inPath)
{
    if (inPath.empty())
        return std::string();
    try
    {
        return FilePathIndexer::CanonicalizePath(inPath);
    }
    catch (const fs::filesystem_error&)
    {
        // A path the file system refuses to look at (a name too long, no permission).
        return FilePathIndexer::NormalizePath(inPath);
    }
}

// Keeps empty pieces and returns at least one: ".wav;.aif" gives two, and ".wav;" gives ".wav" and
// an empty text.
std::vector<std::string> Split(const std::string& inText, char inSeparator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = inText.find(inSeparator, start);
        pieces.push_back(inText.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

const char* AttributeText(const xml_tools::XmlNode* inNode, const char* inName)
{
    const xml_tools::XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inName);
    return attribute ? attribute->value() : nullptr;
}

// The names of one "samplesmanager" element, in document order. Throws its faults.
struct ElementNames
{
    std::vector<std::string> mIndexers;
    // Filled in step with mProcessorPaths, so the same index in both lists names a sample and the
    // parameter for its resolved path.
    std::vector<std::string> mSamples;
    std::vector<std::string> mProcessorPaths;
    std::vector<std::string> mExtensions;
};

ElementNames ReadElement(const xml_tools::XmlNode* inNode)
{
    if (inNode == nullptr)
        throw CException("No samplesmanager node.", __FILE__, __LINE__);
    ElementNames names;
    for (const xml_tools::XmlNode* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        // Comments and text between the tags are nodes as well and must not reach the unknown-tag
        // error.
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string element = child->name();
        if (element == "indexer")
        {
            if (const char* extensions = AttributeText(child, "extension"))
                for (const std::string& extension : Split(extensions, ';'))
                    names.mExtensions.push_back(extension);
            const char* param = AttributeText(child, "param");
            if (param == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for indexer " + element, __FILE__, __LINE__);
            names.mIndexers.emplace_back(param);
        }
        else if (element == "sample")
        {
            const char* param = AttributeText(child, "param");
            const char* processorParam = AttributeText(child, "processor_param");
            if (param == nullptr || processorParam == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for sample and/or processor path " + element,
                                 __FILE__, __LINE__);
            names.mSamples.emplace_back(param);
            names.mProcessorPaths.emplace_back(processorParam);
        }
        else
            throw CException("[SAMPLES MANAGER] unknown tag name" + element, __FILE__, __LINE__);
    }
    return names;
}

// Keeps length and order, or throws at the first name without an id. Callers that pass one name
// can therefore take front() without a check.
std::vector<std::uint32_t> Resolve(const std::vector<std::string>& inNames, const ParamNameToIdFunction& inNameToId)
{
    std::vector<std::uint32_t> ids;
    for (const std::string& name : inNames)
    {
        const std::uint32_t id = inNameToId ? inNameToId(name) : kUnknownParam;
        if (id == kUnknownParam)
            throw CException("[SAMPLES MANAGER] unknown parameter " + name, __FILE__, __LINE__);
        ids.push_back(id);
    }
    return ids;
}

} // namespace

// ---- creation and life

std::unique_ptr<SamplesManager> SamplesManager::Create(const xml_tools::XmlNode* inNode, const std::string&,
                                                       const ParamNameToIdFunction& inNameToId,
                                                       IParamManager* inController,
                                                       JuceCorvaneLib::IPresetManager* inPresetManager,
                                                       std::uint32_t inProductId, bool inPinSamplesFolder)
{
    if (inNode == nullptr)
        throw CException("No samplesmanager node.", __FILE__, __LINE__);
    const std::string folder = GetSamplesFolderOfProduct(JuceCorvaneLib::PresetUtils::GetProductName(inProductId));
    std::vector<std::string> extensions;
    std::vector<std::uint32_t> indexerIds;
    std::vector<std::uint32_t> sampleIds;
    std::vector<std::uint32_t> pathIds;
    // Read and resolved element by element, so that the first fault in document order is the one
    // reported.
    for (const xml_tools::XmlNode* child = inNode->first_node(); child != nullptr; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string element = child->name();
        if (element == "indexer")
        {
            // The extensions of all indexers go into one list, which ResolveSamplePath applies
            // whichever indexer a sample belongs to.
            if (const char* text = AttributeText(child, "extension"))
                for (const std::string& extension : Split(text, ';'))
                    extensions.push_back(extension);
            const char* param = AttributeText(child, "param");
            if (param == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for indexer " + element, __FILE__, __LINE__);
            indexerIds.push_back(Resolve({param}, inNameToId).front());
        }
        else if (element == "sample")
        {
            const char* param = AttributeText(child, "param");
            const char* processorParam = AttributeText(child, "processor_param");
            if (param == nullptr || processorParam == nullptr)
                throw CException("[SAMPLES MANAGER] missing param id for sample and/or processor path " + element,
                                 __FILE__, __LINE__);
            // One push to each list per element keeps sampleIds and pathIds paired by position,
            // which SetSample and OnParamChanged depend on.
            sampleIds.push_back(Resolve({param}, inNameToId).front());
            pathIds.push_back(Resolve({processorParam}, inNameToId).front());
        }
        else
            throw CException("[SAMPLES MANAGER] unknown tag name" + element, __FILE__, __LINE__);
    }
    if (extensions.empty())
        extensions.emplace_back(".wav");
    // The extensions are known before the construction's reload resolves the samples.
    return std::make_unique<SamplesManager>(std::move(indexerIds), std::move(sampleIds), std::move(pathIds), folder,
                                            inController, inPresetManager, inPinSamplesFolder, std::move(extensions));
}

SamplesManager::SamplesManager(std::vector<std::uint32_t> inIndexerIds, std::vector<std::uint32_t> inSampleIds,
                               std::vector<std::uint32_t> inProcessorPathIds, std::string inSamplesFolder,
                               IParamManager* inController, JuceCorvaneLib::IPresetManager* inPresetManager,
                               bool inPinSamplesFolder, std::vector<std::string> inExtensions)
    : mController(inController), mPresetManager(inPresetManager), mIndexerIds(std::move(inIndexerIds)),
      mSampleIds(std::move(inSampleIds)), mProcessorPathIds(std::move(inProcessorPathIds)),
      mExtensions(std::move(inExtensions)), mSamplesFolder(std::move(inSamplesFolder)),
      mPinSamplesFolder(inPinSamplesFolder)
{
    if (mController == nullptr)
        throw CException("[SamplesManager] Controller not initialized", __FILE__, __LINE__);
    if (mPresetManager == nullptr)
        throw CException("[SamplesManager] Preset Manager not initialized", __FILE__, __LINE__);
    mPresetManager->AddListener(this);
    // From here on the preset manager knows this object, yet its destructor does not run if the
    // constructor throws. The handler therefore detaches before it passes the exception on.
    try
    {
        mOrigin = mController->GetNextUniqueId();
        for (const std::vector<std::uint32_t>* ids : {&mSampleIds, &mProcessorPathIds})
            for (const std::uint32_t id : *ids)
            {
                mController->GetParamInterface(id).AddListener(this);
                // Noted after AddListener has returned, so Detach removes just the registrations
                // that were made. The indexer parameters get no listener; their data is read again
                // in Reload.
                mAttached.push_back(id);
            }
        for (std::size_t i = 0; i < mIndexerIds.size(); ++i)
        {
            std::int32_t capacity = kDefaultCapacity;
            const std::string data = GetParamData(mIndexerIds[i]);
            if (!data.empty())
            {
                const FilePathIndexer stored(data.data(), static_cast<std::uint32_t>(data.size()));
                // The stored data also carries the capacity. One below 1 could hold no path, so
                // the default stays in force.
                if (stored.GetMaxPaths() >= 1)
                    capacity = stored.GetMaxPaths();
            }
            // The id equals the position in mIndexerIds, and StoreIndexerChain uses it that way to
            // find the parameter to write.
            CreateIndexer(static_cast<std::int32_t>(i), capacity);
        }
        if (mIndexers.empty())
            throw CException("[SAMPLE MGR] Indexer count insufficient", __FILE__, __LINE__);
        // Comes last because it fills the indexers made above and resolves the samples against
        // them.
        Reload();
    }
    catch (...)
    {
        Detach();
        throw;
    }
}

SamplesManager::~SamplesManager()
{
    Detach();
}

// Shared by the destructor and the failed constructor. It calls the preset manager and the
// controller, so both must outlive this object.
void SamplesManager::Detach()
{
    if (mPresetManager != nullptr)
        mPresetManager->RemoveListener(this);
    for (const std::uint32_t id : mAttached)
    {
        // One parameter that fails here must not keep the others attached, and its exception must
        // not leave the destructor.
        try
        {
            mController->GetParamInterface(id).RemoveListener(this);
        }
        catch (...)
        {
        }
    }
    mAttached.clear();
}

// With the data folder "/data/" and the product "Foo" the result is "/data/Corvane/Samples/Foo".
// An empty product name gives "/data/Corvane/Samples", the folder above all products.
std::string SamplesManager::GetSamplesFolderOfProduct(const std::string& inProductName)
{
    const std::string suffix = inProductName.empty() ? std::string() : "/" + inProductName;
    std::string root = Resources::getInstance()->GetProgramDataPath();
    while (!root.empty() && root.back() == '/')
        root.pop_back();
    if (root.empty())
    {
        // No program-data folder (no HOME): nothing is made at the file system's root.
        wlog::Log("description", kLogError, "Program data folder not defined: no samples folder");
        return std::string();
    }
    // Under the user's data folder, never inside the plug-in's bundle.
    const std::string folder = root + "/Corvane/Samples" + suffix;
    boost::system::error_code error;
    // An existing folder is no error. A failure is logged and the path still returned, so later
    // lookups under it report what is missing.
    fs::create_directories(folder, error);
    if (error)
        wlog::Log("description", kLogError, "Unable to create the samples folder ", folder, ": ", error.message());
    wlog::Log("description", kLogInfo, "[CONF] Samples located on ", folder);
    return folder;
}

// ---- parameters

std::string SamplesManager::GetParamData(std::uint32_t inParamId)
{
    std::uint32_t size = 0;
    const void* bytes = nullptr;
    // The bytes are copied below, so the result does not depend on the parameter's buffer once
    // another write follows. Null and zero size both come back as an empty text.
    mController->GetParametersModifier().GetInternalValue(inParamId, size, bytes);
    if (bytes == nullptr || size == 0)
        return std::string();
    return std::string(static_cast<const char*>(bytes), size);
}

void SamplesManager::WriteParamData(std::uint32_t inParamId, const void* inBytes, std::uint32_t inSize)
{
    // The former value is put back rather than false: OnParamChanged may already hold the flag
    // while it writes, and clearing it here would let its remaining writes pass for outside
    // changes.
    const bool busy = mBusy;
    mBusy = true;
    try
    {
        mController->GetParametersModifier().SetInternalValue(inParamId, inSize, inBytes, mOrigin);
    }
    catch (...)
    {
        mBusy = busy;
        throw;
    }
    mBusy = busy;
}

void SamplesManager::TellListeners(std::uint32_t inParamId, std::int32_t inStatus, const std::string& inPath)
{
    // A listener registers and unregisters outside its notification; a copy keeps the walk valid.
    const std::set<JuceCorvaneLib::ISamplesManager::IListener*> listeners = mListeners;
    for (JuceCorvaneLib::ISamplesManager::IListener* listener : listeners)
        listener->OnSampleChanged(inParamId, inStatus, inPath);
}

SamplesManager::AudioSample SamplesManager::GetSample(std::uint32_t inSampleParamId)
{
    if (std::find(mSampleIds.begin(), mSampleIds.end(), inSampleParamId) == mSampleIds.end())
        return AudioSample();
    const std::string data = GetParamData(inSampleParamId);
    return JuceCorvaneLib::DeserializeAudioSample(data);
}

// ---- indexers

bool SamplesManager::CreateIndexer(std::int32_t inId, std::int32_t inCapacity)
{
    // Ids must be unique, since GetIndexer returns the first match. A new indexer starts without a
    // parent, which is written as -1.
    if (inId < 0 || GetIndexer(inId) != nullptr)
        return false;
    mIndexers.push_back(std::make_unique<FilePathIndexer>(inId, -1, inCapacity));
    return true;
}

// Searches by id, because data loaded in Reload brings its own ids, which need not match the
// position. The indexer stays owned by mIndexers, and the pointer becomes invalid when Reload
// replaces that entry.
FilePathIndexer* SamplesManager::GetIndexer(std::int32_t inId)
{
    for (const std::unique_ptr<FilePathIndexer>& indexer : mIndexers)
        if (indexer->GetId() == inId)
            return indexer.get();
    return nullptr;
}

bool SamplesManager::SetIndexerParent(std::int32_t inChildId, std::int32_t inParentId)
{
    // The child is rebuilt from its id, the new parent and its capacity, so paths already in it
    // are not carried over. Link the indexers before adding paths.
    FilePathIndexer* child = GetIndexer(inChildId);
    if (child == nullptr || GetIndexer(inParentId) == nullptr)
        return false;
    *child = FilePathIndexer(child->GetId(), inParentId, child->GetMaxPaths());
    return true;
}

bool SamplesManager::AddSamplePath(std::int32_t inIndexerId, const std::string& inPath, std::uint32_t& outIndex,
                                   std::int32_t inParentIndex)
{
    FilePathIndexer* indexer = GetIndexer(inIndexerId);
    if (indexer == nullptr)
    {
        wlog::Log(kInternalCategory, kLogError, "Unable to find indexer with id ", inIndexerId);
        return false;
    }
    std::int32_t index = -1;
    if (!indexer->AddPath(inPath, &index, inParentIndex))
        return false;
    outIndex = static_cast<std::uint32_t>(index);
    return true;
}

bool SamplesManager::SetSamplePath(std::int32_t inIndexerId, std::int32_t inIndex, const std::string& inPath,
                                   std::int32_t inParentIndex)
{
    FilePathIndexer* indexer = GetIndexer(inIndexerId);
    if (indexer == nullptr)
    {
        wlog::Log(kInternalCategory, kLogError, "Unable to find indexer with id ", inIndexerId);
        return false;
    }
    return indexer->SetPath(inIndex, inPath, inParentIndex);
}

// Writes an indexer and then its ancestors, each to its own parameter: with 2 below 1 below 0, the
// parameters of 2, 1 and 0 are written in this order. When a link turns out broken, the earlier
// writes stay and the result is false.
bool SamplesManager::StoreIndexerChain(std::int32_t inIndexerId)
{
    std::int32_t id = inIndexerId;
    if (id == -1)
        return false;
    // Parent links read from stored data may loop: a chain longer than the indexers ends it.
    for (std::size_t step = 0; step <= mIndexers.size(); ++step)
    {
        FilePathIndexer* indexer = GetIndexer(id);
        if (indexer == nullptr || static_cast<std::size_t>(id) >= mIndexerIds.size())
            return false;
        const std::string bytes = indexer->Serialize();
        WriteParamData(mIndexerIds[static_cast<std::size_t>(id)], bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        id = indexer->GetParentIndexerId();
        if (id == -1)
            return true;
    }
    return false;
}

// Builds the path from its end towards the root. If entry "Kit" of indexer 1 has parent entry 0,
// and that entry of indexer 0 is "/s", the passes give "Kit" and then "/s/Kit". A failure leaves
// outPath empty, and the status tells which link was missing.
std::int32_t SamplesManager::GetRootPath(const FilePathIndexer& inIndexer, std::int32_t inIndex, std::string& outPath)
{
    outPath.clear();
    const FilePathIndexer* indexer = &inIndexer;
    if (inIndex < 0 || inIndex >= indexer->GetPathCount())
        return kNoRootEntry;
    const FilePathIndexer::PathNode* node = indexer->GetPathNode(inIndex);
    std::string path;
    for (std::size_t step = 0; node != nullptr && step <= mIndexers.size(); ++step)
    {
        const std::string part = node->GetPath();
        path = Join(part, path);
        if (node->parentIndex == -1)
        {
            // A root entry without text is treated as no entry, not as the root of the file
            // system.
            if (part.empty())
                return kNoRootEntry;
            outPath = path;
            return kFound;
        }
        if (indexer->GetParentIndexerId() == -1)
            return kNoParentIndexer;
        const FilePathIndexer* parent = GetIndexer(indexer->GetParentIndexerId());
        if (parent == nullptr)
            return kNoIndexer;
        // The parent index may come from stored data, and the parent may hold fewer entries than
        // it calls for.
        if (node->parentIndex < 0 || node->parentIndex >= parent->GetPathCount())
            return kNoRootEntry;
        node = parent->GetPathNode(node->parentIndex);
        indexer = parent;
    }
    // A loop of parent indexers.
    return node == nullptr ? kNoRootEntry : kNoIndexer;
}

// Deepest first, so that a search meets the more specific roots before those that contain them:
// with 2 below 1 below 0 the order is 2, 1, 0. Equal depths keep their order in mIndexers through
// the stable sort.
std::vector<FilePathIndexer*> SamplesManager::GetIndexersByDepth()
{
    std::vector<std::pair<std::size_t, FilePathIndexer*>> byDepth;
    for (const std::unique_ptr<FilePathIndexer>& indexer : mIndexers)
    {
        std::size_t depth = 0;
        const FilePathIndexer* current = indexer.get();
        while (depth < mIndexers.size() && current->GetParentIndexerId() != -1)
        {
            current = GetIndexer(current->GetParentIndexerId());
            if (current == nullptr)
                break;
            ++depth;
        }
        byDepth.emplace_back(depth, indexer.get());
    }
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& inA, const auto& inB) { return inA.first > inB.first; });
    std::vector<FilePathIndexer*> sorted;
    for (const auto& entry : byDepth)
        sorted.push_back(entry.second);
    return sorted;
}

bool SamplesManager::FindRootForPath(const FilePathIndexer& inIndexer, const std::string& inPath,
                                     std::string& outRoot, std::string& outRelativePath, std::int32_t& outIndex)
{
    // Expects inPath in canonical form, as SplitPath and MakeSampleFromPath pass it, since it is
    // compared as text with the canonical root. The first entry that covers the path wins, even if
    // a later one is longer.
    for (std::int32_t i = 0; i < inIndexer.GetPathCount(); ++i)
    {
        std::string root;
        if (GetRootPath(inIndexer, i, root) != kFound)
        {
            wlog::Log(kInternalCategory, kLogError, "Unable to reconstruct path ", i, " for indexer ",
                      inIndexer.GetId());
            continue;
        }
        root = Canonical(root);
        if (root.empty() || root.size() > inPath.size() || inPath.compare(0, root.size(), root) != 0)
            continue;
        // The root covers the path only up to a component boundary: /a/b covers /a/b/c.wav, not
        // /a/bc/d.wav.
        const bool boundary = root.size() == inPath.size() || root.back() == '/' || inPath[root.size()] == '/';
        if (!boundary)
            continue;
        // With root "/s" and path "/s/Kit/a.wav" the rest is "/Kit/a.wav" and loses its slash,
        // because a sample record holds the path relative to its root. A path equal to the root
        // leaves an empty rest.
        std::string rest = inPath.substr(root.size());
        if (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        outRoot = root;
        outRelativePath = rest;
        outIndex = i;
        return true;
    }
    outRoot.clear();
    outRelativePath = inPath;
    outIndex = -1;
    return false;
}

bool SamplesManager::SplitPath(const std::string& inPath, std::string& outRoot, std::string& outRelativePath,
                               std::int32_t& outIndex)
{
    FilePathIndexer* indexer = GetIndexer(0);
    if (indexer == nullptr)
    {
        wlog::Log(kInternalCategory, kLogError, "Unable to find indexer ", 0);
        return false;
    }
    return FindRootForPath(*indexer, Canonical(inPath), outRoot, outRelativePath, outIndex);
}

bool SamplesManager::MakeSampleFromPath(const std::string& inPath, AudioSample& outSample)
{
    const std::string canonical = Canonical(inPath);
    for (FilePathIndexer* indexer : GetIndexersByDepth())
    {
        std::string root;
        std::string relative;
        std::int32_t index = -1;
        if (FindRootForPath(*indexer, canonical, root, relative, index))
        {
            outSample = AudioSample(relative, static_cast<std::uint32_t>(indexer->GetId()),
                                    static_cast<std::uint32_t>(index));
            return true;
        }
    }
    // False means that no root covers the path, yet the sample is usable: it keeps the path as
    // given, and ResolveSamplePath accepts such a record if the path exists.
    outSample = AudioSample(inPath, 0, AudioSample::kNone);
    return false;
}

std::int32_t SamplesManager::ResolveSamplePath(const AudioSample& inSample, std::string& outPath)
{
    outPath = inSample.GetPath();
    if (outPath.empty())
        return kEmptyPath;
    // A record without a root carries its whole path, so no indexer is needed to find it.
    if (inSample.mRootIndex == AudioSample::kNone && Exists(outPath))
        return kFound;
    const FilePathIndexer* indexer = GetIndexer(static_cast<std::int32_t>(inSample.mIndexerId));
    if (indexer == nullptr)
        return kNoIndexer;
    std::string root;
    const std::int32_t status = GetRootPath(*indexer, static_cast<std::int32_t>(inSample.mRootIndex), root);
    if (status != kFound)
        return status;
    // Set before the checks, so the caller learns which path failed even when the status is an
    // error.
    outPath = Join(root, inSample.GetPath());
    const fs::file_type rootKind = KindOf(root);
    if (rootKind == fs::file_not_found || rootKind == fs::status_error)
        return kNoRootFolder;
    if (rootKind == fs::regular_file)
        return kRootIsAFile;
    const fs::file_type kind = KindOf(outPath);
    if (kind == fs::file_not_found || kind == fs::status_error)
        return kNoFile;
    if (kind != fs::regular_file)
        return kNotAcceptedFile;
    const std::string extension = ExtensionOf(outPath);
    // The extension must match exactly, dot and letter case included: ".WAV" does not pass a list
    // that holds just ".wav".
    return std::find(mExtensions.begin(), mExtensions.end(), extension) != mExtensions.end() ? kFound
                                                                                              : kNotAcceptedFile;
}

// ---- samples

std::int32_t SamplesManager::SetSample(const AudioSample& inSample, std::uint32_t inSampleParamId,
                                       bool inWriteSampleParam, std::string& outPath)
{
    outPath.clear();
    const auto found = std::find(mSampleIds.begin(), mSampleIds.end(), inSampleParamId);
    if (found == mSampleIds.end())
        return kNotASampleParam;
    const std::uint32_t processorPath = mProcessorPathIds[static_cast<std::size_t>(found - mSampleIds.begin())];
    const std::int32_t status = ResolveSamplePath(inSample, outPath);
    if (status != kFound)
    {
        // Emptied, so that the parameter does not go on naming the file of the former sample.
        WriteParamData(processorPath, nullptr, 0);
        return status;
    }
    if (!StoreIndexerChain(static_cast<std::int32_t>(inSample.mIndexerId)))
        return kNoIndexer;
    if (outPath.size() >= AudioSample::kPathSize)
    {
        WriteParamData(processorPath, nullptr, 0);
        return kPathTooLong;
    }
    // Written without a terminating NUL. OnParamChanged reads this form and the terminated one of
    // SetSampleFromPath alike.
    WriteParamData(processorPath, outPath.data(), static_cast<std::uint32_t>(outPath.size()));
    // Reload and OnParamChanged pass false: they have just read the record from that parameter, so
    // writing it back would add nothing.
    if (inWriteSampleParam)
    {
        const std::string bytes = JuceCorvaneLib::SerializeAudioSample(inSample);
        WriteParamData(inSampleParamId, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    return kFound;
}

std::int32_t SamplesManager::SetSampleFromPath(const std::string& inPath, std::uint32_t inSampleParamId,
                                               bool inWriteProcessorPath)
{
    // The sample record would keep the path cut, a file the user never chose: nothing is written.
    if (inPath.size() > AudioSample::kMaxPathLength)
        return kPathTooLong;
    AudioSample sample;
    MakeSampleFromPath(inPath, sample);
    WriteSampleParam(sample, inSampleParamId);
    if (!inWriteProcessorPath)
        return kFound;
    const auto found = std::find(mSampleIds.begin(), mSampleIds.end(), inSampleParamId);
    if (found == mSampleIds.end())
        return kNotASampleParam;
    const std::uint32_t processorPath = mProcessorPathIds[static_cast<std::size_t>(found - mSampleIds.begin())];
    // Strictly smaller, because the terminating NUL is stored as well and needs a byte of its own.
    if (inPath.size() < kProcessorPathSize)
    {
        WriteParamData(processorPath, inPath.c_str(), static_cast<std::uint32_t>(inPath.size() + 1));
        return kFound;
    }
    WriteParamData(processorPath, nullptr, 0);
    return kPathTooLong;
}

std::int32_t SamplesManager::WriteSampleParam(const AudioSample& inSample, std::uint32_t inSampleParamId)
{
    if (std::find(mSampleIds.begin(), mSampleIds.end(), inSampleParamId) == mSampleIds.end())
        return kNotASampleParam;
    // The chain is written before the record, so that whoever reacts to the new record already
    // finds the indexers it refers to.
    if (!StoreIndexerChain(static_cast<std::int32_t>(inSample.mIndexerId)))
        return kNoIndexer;
    const std::string bytes = JuceCorvaneLib::SerializeAudioSample(inSample);
    WriteParamData(inSampleParamId, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return kFound;
}

// ---- reactions

void SamplesManager::Reload()
{
    for (std::size_t i = 0; i < mIndexerIds.size() && i < mIndexers.size(); ++i)
    {
        const std::string data = GetParamData(mIndexerIds[i]);
        const FilePathIndexer stored = data.empty()
                                           ? FilePathIndexer(-1, -1, kDefaultCapacity)
                                           : FilePathIndexer(data.data(), static_cast<std::uint32_t>(data.size()));
        // Empty data yields id -1 here, and such an entry gets its position as its id. Stored data
        // with a valid id is taken over whole, parent link and paths included.
        if (stored.GetId() >= 0)
            mIndexers[i] = std::make_unique<FilePathIndexer>(stored);
        else
            mIndexers[i] = std::make_unique<FilePathIndexer>(static_cast<std::int32_t>(i), -1, stored.GetMaxPaths());
        // Entry 0 of the first indexer is set to the current samples folder whatever path the data
        // held, so records with root index 0 resolve under it. An empty indexer has no entry 0 to
        // overwrite and gets the path added instead.
        if (i == 0 && mPinSamplesFolder)
        {
            if (stored.GetPathCount() > 0)
                SetSamplePath(mIndexers[0]->GetId(), 0, mSamplesFolder, -1);
            else
            {
                std::uint32_t index = 0;
                AddSamplePath(mIndexers[0]->GetId(), mSamplesFolder, index, -1);
            }
        }
    }
    // A separate pass, because a sample may refer to any indexer and its parents, and these must
    // all be rebuilt first.
    for (const std::uint32_t id : mSampleIds)
    {
        std::string path;
        const std::int32_t status = SetSample(GetSample(id), id, false, path);
        TellListeners(id, status, path);
    }
}

void SamplesManager::OnCurrentPresetChanged()
{
    Reload();
}

void SamplesManager::RefreshListeners()
{
    // Resolves against the indexers as they stand and writes no parameter, unlike Reload, so the
    // state can be reported again without changing it.
    for (const std::uint32_t id : mSampleIds)
    {
        std::string path;
        const std::int32_t status = ResolveSamplePath(GetSample(id), path);
        TellListeners(id, status, path);
    }
}

void SamplesManager::OnParamChanged(std::uint32_t inParamId, const ParamValue&, std::uint32_t)
{
    // Stands before the mBusy test, so a sample record written by this manager also gets its
    // processor path and listeners brought up to date.
    if (std::find(mSampleIds.begin(), mSampleIds.end(), inParamId) != mSampleIds.end())
    {
        std::string path;
        const std::int32_t status = SetSample(GetSample(inParamId), inParamId, false, path);
        TellListeners(inParamId, status, path);
        return;
    }
    // A path parameter that changes while the flag is set was written by this manager, and
    // answering it would go round in a circle.
    if (mBusy)
        return;
    const auto found = std::find(mProcessorPathIds.begin(), mProcessorPathIds.end(), inParamId);
    if (found == mProcessorPathIds.end())
        return;
    mBusy = true;
    try
    {
        const std::uint32_t sampleId = mSampleIds[static_cast<std::size_t>(found - mProcessorPathIds.begin())];
        const AudioSample sample = GetSample(sampleId);
        const std::string data = GetParamData(inParamId);
        // Built from c_str(), so the text ends at the first NUL and a stored terminator does not
        // become part of the path.
        std::string text(data.c_str());
        bool writeBack = false;
        if (text.empty() || text.front() != '/')
        {
            writeBack = true;
            // A relative text is taken to lie under the samples folder: "Kit/a.wav" becomes that
            // folder followed by "/Kit/a.wav". writeBack lets SetSampleFromPath replace the short
            // form in the parameter with the full path.
            if (!text.empty())
                text = mSamplesFolder + "/" + text;
        }
        std::string resolved;
        // The record is left alone, with its own root, when it already leads to this file.
        // Comparing canonical forms lets two spellings of one path count as equal.
        if (ResolveSamplePath(sample, resolved) != kFound || Canonical(resolved) != Canonical(text))
            SetSampleFromPath(text, sampleId, writeBack);
    }
    catch (...)
    {
        mBusy = false;
        throw;
    }
    mBusy = false;
}

// ---- export, import and contents

SamplesManager::Config::Config(SamplesManager& inManager) : mSamplesFolder(inManager.mSamplesFolder)
{
    // Names are kept instead of ids because preset records store their values by name. The order
    // follows the id lists.
    IParametersModifier& modifier = inManager.mController->GetParametersModifier();
    for (const std::uint32_t id : inManager.mIndexerIds)
        mIndexerParamNames.push_back(modifier.GetDescriptor(id).mName);
    for (const std::uint32_t id : inManager.mSampleIds)
        mSampleParamNames.push_back(modifier.GetDescriptor(id).mName);
    for (const std::uint32_t id : inManager.mProcessorPathIds)
        mProcessorPathParamNames.push_back(modifier.GetDescriptor(id).mName);
}

void SamplesManager::GetAllParametersAndExtensions(Config& outConfig, const xml_tools::XmlNode* inNode,
                                                   std::uint32_t inProductId)
{
    if (inNode == nullptr)
        throw CException("No samplesmanager node.", __FILE__, __LINE__);
    outConfig.mSamplesFolder = GetSamplesFolderOfProduct(JuceCorvaneLib::PresetUtils::GetProductName(inProductId));
    ElementNames names = ReadElement(inNode);
    // Appends to the lists, so several elements can be gathered in one Config, while the folder is
    // that of the last call.
    outConfig.mIndexerParamNames.insert(outConfig.mIndexerParamNames.end(), names.mIndexers.begin(),
                                        names.mIndexers.end());
    outConfig.mSampleParamNames.insert(outConfig.mSampleParamNames.end(), names.mSamples.begin(),
                                       names.mSamples.end());
    outConfig.mProcessorPathParamNames.insert(outConfig.mProcessorPathParamNames.end(),
                                              names.mProcessorPaths.begin(), names.mProcessorPaths.end());
}

namespace {

std::string FileNameOf(const std::string& inPath)
{
    return fs::path(inPath).filename().string();
}

// Whether a path, made absolute and free of links as far as it exists, lies below the folder.
bool IsInsideFolder(const std::string& inPath, const std::string& inFolder)
{
    if (inFolder.empty() || inPath.empty() || inPath.front() != '/')
        return false;
    const std::string folder = Canonical(inFolder);
    const std::string path = Canonical(FilePathIndexer::NormalizePath(inPath));
    // The path must go on past the folder and its slash: for "/s", "/s/a.wav" lies inside, while
    // "/s" itself and "/sx/a.wav" do not.
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

} // namespace

// Lists the sample files to pack and rewrites their records in ioPreset to the names used in the
// archive. A key is inPrefix followed by the parameter name.
void SamplesManager::CollectExportFiles(JuceCorvaneLib::PresetData& ioPreset,
                                        std::vector<JuceCorvaneLib::FileToExport>& ioFiles, const Config& inConfig,
                                        const std::string& inPrefix)
{
    for (const std::string& name : inConfig.mSampleParamNames)
    {
        const auto value = ioPreset.mStringValues.find(inPrefix + name);
        if (value == ioPreset.mStringValues.end())
            continue;
        const AudioSample sample = JuceCorvaneLib::DeserializeAudioSample(value->second);
        const std::string relative = sample.GetPath();
        if (relative.empty())
            continue;
        std::string source;
        std::string archiveName;
        if (relative.front() == '/')
        {
            source = relative;
            // The folders of an absolute path are dropped: "/tmp/kick.wav" becomes
            // "User/kick.wav", or "Factory/kick.wav" for a factory preset.
            archiveName = Join(ioPreset.mId.mFactory ? "Factory" : "User", FileNameOf(relative));
        }
        else
        {
            source = Join(inConfig.mSamplesFolder, relative);
            archiveName = relative;
            if (!IsInsideFolder(source, inConfig.mSamplesFolder))
                source.clear();
        }
        // Only a sample file that resolves: never whatever other file a preset names.
        if (source.empty() || KindOf(source) != fs::regular_file || FileNameOf(archiveName).empty())
        {
            wlog::Log(kInternalCategory, kLogError, "Sample ", relative, " of ", inPrefix + name,
                      " does not resolve: not exported");
            continue;
        }
        // Indexer 0 and root 0 denote the entry that Reload sets to the samples folder when that
        // folder is pinned, so the record does not depend on where this machine keeps the file.
        value->second = JuceCorvaneLib::SerializeAudioSample(AudioSample(archiveName, 0, 0));
        ioFiles.push_back(JuceCorvaneLib::FileToExport{source, archiveName});
    }
}

// Decides where the archived samples go and corrects the preset's records. It writes no file
// itself: ioFiles ends up holding those still to be written, with full destination paths, and
// loses the ones already present, unused or outside the folder.
void SamplesManager::InstallImportFiles(JuceCorvaneLib::PresetData& ioPreset,
                                        std::vector<JuceCorvaneLib::FileToImport>& ioFiles, const Config& inConfig,
                                        const std::string& inPrefix)
{
    const std::string& folder = inConfig.mSamplesFolder;
    // Both lists run parallel to ioFiles: referenced marks files that a record names, inPlace
    // those whose content is already on disk under the name the record uses.
    std::vector<bool> referenced(ioFiles.size(), false);
    std::vector<bool> inPlace(ioFiles.size(), false);
    for (const std::string& name : inConfig.mSampleParamNames)
    {
        const auto value = ioPreset.mStringValues.find(inPrefix + name);
        if (value == ioPreset.mStringValues.end())
            continue;
        const AudioSample sample = JuceCorvaneLib::DeserializeAudioSample(value->second);
        const std::string relative = FilePathIndexer::NormalizePath(sample.GetPath());
        if (relative.empty())
            continue;
        std::size_t f = 0;
        while (f < ioFiles.size() && FilePathIndexer::NormalizePath(ioFiles[f].path) != relative)
            ++f;
        if (f == ioFiles.size())
        {
            wlog::Log(kInternalCategory, kLogError, "Couldn't find sample file ", relative, " in imported archive.");
            continue;
        }
        JuceCorvaneLib::FileToImport& file = ioFiles[f];
        referenced[f] = true;
        auto rename = [&](const std::string& inRelative) {
            value->second = JuceCorvaneLib::SerializeAudioSample(AudioSample(inRelative, 0, sample.mRootIndex));
        };

        std::string destination = Join(folder, file.path);
        if (!Exists(destination))
        {
            const fs::path archivePath(file.path);
            // A name with two or more folder levels, such as "Kit/Drums/kick.wav", is kept as it
            // is. With fewer, the pack name is put in: "User/kick.wav" of pack "Bank" becomes
            // "User/Bank/kick.wav".
            if (!archivePath.parent_path().parent_path().empty())
            {
                file.path = destination;
                continue;
            }
            const std::string newRelative =
                Join(Join(archivePath.parent_path().string(), ioPreset.mId.mPack), archivePath.filename().string());
            destination = Join(folder, newRelative);
            rename(newRelative);
            if (!Exists(destination))
            {
                file.path = destination;
                continue;
            }
            // Stays relative to the samples folder for now, because the numbering below is applied
            // to file.path and destination alike.
            file.path = newRelative;
        }
        if (KindOf(destination) == fs::regular_file)
        {
            std::istringstream content(file.content);
            // The same content is there already, so nothing needs installing and the record's
            // name, changed or not, is right.
            if (IsSameContent(destination, content, file.content.size()))
            {
                inPlace[f] = true;
                continue;
            }
        }
        // A numbered name beside the other file: the first free one, or one holding the same file.
        std::uint32_t number = 1;
        bool writeNeeded = true;
        for (;; ++number)
        {
            // If kick.wav holds other content, kick_1.wav is tried, then kick_2.wav, so an
            // existing file is not chosen as the place to write.
            const std::string candidate = MakeNumberedName(destination, number);
            if (!Exists(candidate))
                break;
            // A new stream for each candidate, because computing the digest uses up the one
            // before.
            std::istringstream content(file.content);
            if (KindOf(candidate) == fs::regular_file && IsSameContent(candidate, content, file.content.size()))
            {
                writeNeeded = false;
                break;
            }
        }
        // The same number applied to the relative name gives the relative form of the candidate.
        // The record gets that form, and afterwards the path is made absolute for writing.
        file.path = MakeNumberedName(file.path, number);
        rename(file.path);
        if (writeNeeded)
            file.path = Join(folder, file.path);
        else
            inPlace[f] = true;
    }

    std::vector<JuceCorvaneLib::FileToImport> kept;
    for (std::size_t f = 0; f < ioFiles.size(); ++f)
    {
        if (inPlace[f])
            continue;
        if (!referenced[f])
            wlog::Log(kInternalCategory, kLogError, "Imported file ", ioFiles[f].path,
                      " is no sample of the preset: not installed");
        else if (!IsInsideFolder(ioFiles[f].path, folder))
            wlog::Log(kInternalCategory, kLogError, "Imported sample ", ioFiles[f].path,
                      " lies outside the samples folder: not installed");
        else
            kept.push_back(std::move(ioFiles[f]));
    }
    ioFiles = std::move(kept);
}

bool SamplesManager::IsSameContent(const std::string& inFilePath, std::istream& inStream, std::uint64_t inSize)
{
    boost::system::error_code error;
    const std::uintmax_t size = fs::file_size(inFilePath, error);
    // A difference in size settles the matter without reading the file. An error counts as
    // different, so a file that cannot be examined is not taken for the imported one.
    if (error || size != inSize)
        return false;
    return ComputeMD5(inFilePath) == ComputeMD5(inStream);
}

// Compares content, not identity: two separate files with the same bytes count as the same. If
// either size cannot be read, the answer is false.
bool SamplesManager::IsSameFile(const std::string& inPathA, const std::string& inPathB)
{
    boost::system::error_code errorA;
    boost::system::error_code errorB;
    const std::uintmax_t sizeA = fs::file_size(inPathA, errorA);
    const std::uintmax_t sizeB = fs::file_size(inPathB, errorB);
    if (errorA || errorB || sizeA != sizeB)
        return false;
    return ComputeMD5(inPathA) == ComputeMD5(inPathB);
}

// Puts the number before the extension: "kits.v2/kick.wav" with 3 gives "kits.v2/kick_3.wav", and
// "kick" with 1 gives "kick_1".
std::string SamplesManager::MakeNumberedName(const std::string& inPath, std::uint32_t inNumber)
{
    const std::string extension = ExtensionOf(inPath);
    return inPath.substr(0, inPath.size() - extension.size()) + "_" + std::to_string(inNumber) + extension;
}

} // namespace Corvane::WrapperLib
