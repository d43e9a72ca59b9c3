/*
 * Stores the parameters of a controlled block in preset files and brings them back. One index
 * covers both lists, factory presets first and user presets after them, and ScanPresets rebuilds
 * them, so an index may mean another preset after a save or a removal. Loading and saving both
 * start with InitParamIdsFromTarget, whose list mLoadSaveParamIds fixes which parameter each value
 * in the file belongs to. The operations on files reset mLastError, return false on failure and
 * leave the reason there for GetLastErrorText. The manager and its handler point at each other,
 * and whichever goes first clears the other's pointer.
 */
#include "jucecorvanelib/src/actions/LocalPresetManager.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/actions/ActionAttributes.h"
#include "jucecorvanelib/src/actions/LocalPresetFile.h"
#include "platform/PlatformPaths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

namespace fs = std::filesystem;
using XmlNode = rapidxml::xml_node<char>;

constexpr const char* kLogCategory = "Local Preset Manager";

// Only logs; Fail is the one that also records the error code.
template <typename... Parts>
void LogError(const char* inOperation, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kLogCategory, kLogError, "LocalPresetManager [ ", inOperation, " ] ", inParts...);
}

// The error_code overload makes a missing or unreadable path answer false instead of throwing.
bool IsDirectory(const std::string& inPath)
{
    std::error_code error;
    return fs::is_directory(inPath, error);
}

bool IsRegularFile(const std::string& inPath)
{
    std::error_code error;
    return fs::is_regular_file(inPath, error);
}

// The first top-level "rootnode" of a parsed file.
struct SOpenedPreset
{
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
    // RapidXML nodes can point into the text they were parsed from, so the buffer has to live as
    // long as the document.
    std::string mBuffer;
    // Belongs to mDocument and is valid only as long as it.
    const XmlNode* mRoot = nullptr;
};

// A null node and a missing attribute both give an empty text, so the result of first_node can be
// passed in untested.
std::string AttributeText(const XmlNode* inNode, const char* inName)
{
    const auto* attribute = inNode ? xml_tools::FindAttribute(inNode, inName) : nullptr;
    return attribute ? xml_tools::GetAttributeText(attribute) : std::string();
}

std::size_t CountChildren(const XmlNode* inNode, const char* inName)
{
    std::size_t count = 0;
    for (const XmlNode* child = inNode->first_node(inName); child; child = child->next_sibling(inName))
        ++count;
    return count;
}

} // namespace

// ---- handler

LocalPresetManager::GuiHandler::~GuiHandler()
{
    // Without this the manager would go on notifying a destroyed handler.
    if (mManager)
        mManager->DetachHandler(this);
    mManager = nullptr;
}

void LocalPresetManager::GuiHandler::OnPresetNameChanged(std::uint64_t, const std::string&) {}

// ---- creation

LocalPresetManager::LocalPresetManager(const std::string& inTitle,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const std::vector<std::uint32_t>& inParamIds)
    : IViewControlled(inGenerator, inParamIds, nullptr), ISmartComponentListener(inTitle)
{
}

LocalPresetManager::~LocalPresetManager()
{
    // Keeps the handler's destructor from calling back into a manager that is gone.
    if (mHandler)
        mHandler->mManager = nullptr;
}

LocalPresetManager* LocalPresetManager::Create(const XmlNode* inNode, const std::string& inTitle,
                                               DeclarativeUI::SShared& inShared)
{
    // blocks and nameIds run in parallel, one entry per block at the same position, while paramIds
    // gathers the ids of all blocks for the base class.
    std::vector<Block> blocks;
    std::vector<std::uint32_t> nameIds;
    std::vector<std::uint32_t> paramIds;
    auto resolve = [&](const std::string& inName) {
        bool internal = false;
        return inShared.mGetParamIdFromName(inTitle, inName, internal);
    };
    auto readBlock = [&](const XmlNode& inBlock) {
        Block block;
        const std::string nameParam = actions::GetOptionalText(&inBlock, "preset-name-param");
        if (!nameParam.empty())
        {
            const std::uint32_t id = resolve(xml_tools::ReplaceConstants(nameParam, inShared.mStringConstants));
            // The name parameter is registered with the manager but not put into the block, so its
            // changes can be recognised while it is not stored among the preset's values.
            paramIds.push_back(id);
            nameIds.push_back(id);
        }
        else
        {
            // Holds the place of a block without a name parameter; otherwise the names of the
            // following blocks would shift by one.
            nameIds.push_back(kNoParamId);
        }
        actions::ForEachChildElement(&inBlock, [&](const XmlNode& inChild) {
            if (actions::NodeName(&inChild) != "controlled")
                return;
            const bool hasName = xml_tools::FindAttribute(&inChild, "name") != nullptr;
            const bool hasParam = xml_tools::FindAttribute(&inChild, "param") != nullptr;
            if (hasName && hasParam)
                throw CException(inTitle + ": controlled can't have both 'name' and 'param' attribute.", __FILE__,
                                 __LINE__);
            if (!hasName && !hasParam)
                throw CException(inTitle + ": controlled requires either 'name' or 'param' attribute.", __FILE__,
                                 __LINE__);
            if (hasParam)
            {
                const std::uint32_t id = resolve(
                    xml_tools::ReplaceConstants(actions::GetOptionalText(&inChild, "param"), inShared.mStringConstants));
                paramIds.push_back(id);
                // An entry has either an element or an id: a null element tells AddEntryParamIds
                // to use the id.
                block.push_back({nullptr, id});
                return;
            }
            const std::string name =
                xml_tools::ReplaceConstants(actions::GetOptionalText(&inChild, "name"), inShared.mStringConstants);
            // A name is looked up among the components first and then among the listeners, so an
            // action can be part of a block as well.
            DeclarativeUI::IViewControlled* element =
                dynamic_cast<DeclarativeUI::IViewControlled*>(actions::FindComponent(inShared, name));
            if (element == nullptr)
            {
                const auto action = inShared.mListeners.find(name);
                if (action != inShared.mListeners.end())
                    element = dynamic_cast<DeclarativeUI::IViewControlled*>(action->second);
            }
            // A name that leads to no controlled element is skipped without an error and adds
            // nothing to the block.
            if (element == nullptr)
                return;
            block.push_back({element, kNoParamId});
            // The element's ids are registered too, because InitParamIdsFromTarget refuses an id
            // the manager does not know.
            for (int index = 0; index < static_cast<int>(element->GetNbParams()); ++index)
                paramIds.push_back(element->GetParamIdFromIdx(index));
        });
        blocks.push_back(std::move(block));
    };
    actions::ForEachChildElement(inNode, [&](const XmlNode& inChild) {
        const std::string name = actions::NodeName(&inChild);
        if (name == "controlled-block")
            readBlock(inChild);
        else if (name == "array")
            DeclarativeUI::UIBuilderUtils::ForEachArrayElement(&inChild, inShared, "controlled-block",
                                               [&](XmlNode* inBlock) { readBlock(*inBlock); });
    });

    // Built only now because the base class takes the complete list of ids in its constructor. The
    // unique_ptr frees the manager if a step below throws.
    auto manager = std::make_unique<LocalPresetManager>(inTitle, inShared.mParamControllerGenerator, paramIds);
    manager->SetBlocks(std::move(blocks), std::move(nameIds));
    manager->SetExtension(actions::GetRequiredText(inNode, "extension", inShared));
    const std::string path = actions::GetRequiredText(inNode, "path", inShared);
    manager->SetShowSubfolders(DeclarativeUI::UIBuilderUtils::GetBoolAttribute("show-subfolders", inNode, nullptr, false,
                                                               inShared.mConstants));
    // This call scans the folders, so the extension and the subfolder flag must be set before it.
    manager->SetPresetPath(inShared.mResourcesFolder, path);
    const std::string handlerName = actions::GetRequiredText(inNode, "handler", inShared);
    // The handler has to exist already and be a GuiHandler; a missing component and one of another
    // type end in the same exception.
    auto* handler = dynamic_cast<GuiHandler*>(actions::FindComponent(inShared, handlerName));
    if (handler == nullptr)
        throw CException("Local Preset Manager : handler " + handlerName + " not found.", __FILE__, __LINE__);
    manager->SetHandler(handler);
    if (xml_tools::FindAttribute(inNode, "prioritary-param"))
        manager->SetPrioritaryParamIndex(actions::GetOptionalInt(inNode, "prioritary-param"));
    return manager.release();
}

void LocalPresetManager::SetBlocks(std::vector<Block> inBlocks, std::vector<std::uint32_t> inPresetNameParamIds)
{
    mControlledBlocks = std::move(inBlocks);
    mPresetNameParamIds = std::move(inPresetNameParamIds);
}

void LocalPresetManager::SetHandler(GuiHandler* inHandler)
{
    // The replaced handler forgets this manager, so its later destruction does not reach back
    // here. A null handler simply detaches the current one.
    if (mHandler && mHandler != inHandler)
        mHandler->mManager = nullptr;
    mHandler = inHandler;
    if (mHandler)
        mHandler->mManager = this;
}

void LocalPresetManager::DetachHandler(GuiHandler* inHandler)
{
    // Compares first, so that a handler which is no longer the current one cannot remove its
    // successor.
    if (mHandler == inHandler)
        mHandler = nullptr;
}

// ---- folders and lists

void LocalPresetManager::SetPresetPath(const std::string& inResourcesFolder, const std::string& inPath)
{
    if (inPath.empty())
        throw CException("Local Preset Manager : The preset path is empty.", __FILE__, __LINE__);
    mFactoryFolder = inResourcesFolder + "/" + inPath + "/Factory";
    const std::string dataFolder = Platform::ProgramDataFolder();
    // The data folder is joined without a slash, so it is expected to end with one. When there is
    // none the user folder stays empty: the scan then skips it and WritePreset refuses to save.
    mUserFolder = dataFolder.empty() ? std::string() : dataFolder + "Corvane/Tolva-Pre/" + inPath + "/User";
    ScanPresets();
}

void LocalPresetManager::ScanFolder(const std::string& inFolder, std::vector<std::string>& ioList,
                                    const std::string& inPrefix)
{
    std::error_code error;
    // A listing error ends the loop and is logged below; the names found until then stay in the
    // list.
    for (fs::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& path = it->path();
        // The comparison is exact, including upper and lower case. With the extension "abc",
        // "Soft.v2.abc" is listed as "Soft.v2", and as "Keys/Soft.v2" when it lies in the
        // subfolder "Keys".
        if (it->is_regular_file(error) && path.extension().string() == "." + mExtension)
            ioList.push_back(inPrefix.empty() ? path.stem().string() : inPrefix + "/" + path.stem().string());
    }
    if (error)
        LogError("ScanFolder", " Error while listing ", inFolder, " : ", error.message());
}

void LocalPresetManager::ScanPresets()
{
    mFactoryPresets.clear();
    mUserPresets.clear();
    for (auto [folder, list] : {std::pair{mFactoryFolder, &mFactoryPresets}, std::pair{mUserFolder, &mUserPresets}})
    {
        if (!IsDirectory(folder))
            continue;
        ScanFolder(folder, *list, std::string());
        // Directory order is unspecified; sorting keeps the indices the same from one scan to the
        // next while the files do not change.
        std::sort(list->begin(), list->end());
        if (!mShowSubfolders)
            continue;
        // The subfolders' presets are sorted apart and stay behind the top-level ones: "B" and "Z"
        // come before "Air/A". Only one level of subfolders is read.
        const std::size_t topLevel = list->size();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
            if (it->is_directory(error))
                ScanFolder(it->path().string(), *list, it->path().filename().string());
        std::sort(list->begin() + static_cast<std::ptrdiff_t>(topLevel), list->end());
    }
}

std::string LocalPresetManager::FolderOf(std::uint64_t inIndex) const
{
    // An index past the end also answers the user folder, so callers check the range first.
    return inIndex < mFactoryPresets.size() ? mFactoryFolder : mUserFolder;
}

std::string LocalPresetManager::GetPresetNameFromIdx(std::uint64_t inIndex)
{
    const std::uint64_t factory = mFactoryPresets.size();
    // With 3 factory and 2 user presets, indices 0 to 2 are factory, 3 and 4 are the user entries
    // 0 and 1, and 5 is refused.
    if (inIndex >= factory + mUserPresets.size())
    {
        Fail(kFileNotFound, "GetPresetNameFromIdx", " Preset idx out of bounds.");
        return std::string();
    }
    const std::string& name = inIndex < factory ? mFactoryPresets[inIndex] : mUserPresets[inIndex - factory];
    const std::size_t slash = name.find('/');
    // The listed name may carry its subfolder, "Air/Pad", of which only "Pad" is shown.
    // GetPresetPathFromIdx keeps the whole name, since it needs the folder.
    return mShowSubfolders && slash != std::string::npos ? name.substr(slash + 1) : name;
}

std::string LocalPresetManager::GetPresetPathFromIdx(std::uint64_t inIndex)
{
    const std::uint64_t factory = mFactoryPresets.size();
    if (inIndex >= factory + mUserPresets.size())
    {
        Fail(kFileNotFound, "GetPresetPathFromIdx", " Preset idx out of bounds.");
        return std::string();
    }
    const std::string& name = inIndex < factory ? mFactoryPresets[inIndex] : mUserPresets[inIndex - factory];
    const std::string path = FolderOf(inIndex) + "/" + name + "." + mExtension;
    // The file may have gone since the last scan. The empty path then tells the caller to stop,
    // with the error code already set here.
    if (IsRegularFile(path))
        return path;
    mLastError = kCorrupted;
    return std::string();
}

// ---- parameters of a block

bool LocalPresetManager::InitParamIdsFromTarget(std::uint64_t inBlock)
{
    if (inBlock >= mControlledBlocks.size())
    {
        Fail(kBadBlock, "InitParamIdsFromTarget", " Trying to set param ids from an out of bounds target");
        return false;
    }
    // Built anew for each operation, in the order of the block's entries, because an element's ids
    // are asked for at that moment.
    mLoadSaveParamIds.clear();
    for (const SControlledEntry& entry : mControlledBlocks[inBlock])
        AddEntryParamIds(entry);
    // An element whose ids changed since creation would reach another parameter's controller.
    for (std::uint32_t id : mLoadSaveParamIds)
        if (GetParamIdxFromId(id) < 0)
        {
            mLoadSaveParamIds.clear();
            Fail(kBadBlock, "InitParamIdsFromTarget", " Unknown param id " + std::to_string(id));
            return false;
        }
    // Runs after the check above, since it fetches a controller for each id. Saving and loading
    // apply the same filter, so the positions in the file still match.
    mLoadSaveParamIds.erase(std::remove_if(mLoadSaveParamIds.begin(), mLoadSaveParamIds.end(),
                                           [this](std::uint32_t inId) {
                                               return !GetParameterController(inId)->SetsPresetModified();
                                           }),
                            mLoadSaveParamIds.end());
    return true;
}

void LocalPresetManager::AddEntryParamIds(const SControlledEntry& inEntry)
{
    // An entry given by "param" has no element and contributes its single id.
    if (inEntry.element == nullptr)
    {
        mLoadSaveParamIds.push_back(inEntry.paramId);
        return;
    }
    const int count = static_cast<int>(inEntry.element->GetNbParams());
    for (int index = 0; index < count; ++index)
    {
        const std::uint32_t id = inEntry.element->GetParamIdFromIdx(index);
        // The chosen parameter of each element goes to the front of the whole list, so loading
        // sets it before the others. With index 1 and elements holding 10, 11, 12 and 20, 21, 22
        // the list becomes 21, 11, 10, 12, 20, 22. Changing this order would change the meaning of
        // files already saved.
        if (index == mPrioritaryParamIndex)
            mLoadSaveParamIds.insert(mLoadSaveParamIds.begin(), id);
        else
            mLoadSaveParamIds.push_back(id);
    }
}

// ---- files

namespace {

// The file's "rootnode"; null (code 3 set by the caller) when it cannot be read or has none.
bool OpenPreset(const std::string& inPath, SOpenedPreset& outPreset)
{
    // A parsing exception is turned into false, so callers have one kind of failure to report.
    try
    {
        if (!ReadXml(inPath, outPreset.mDocument, outPreset.mBuffer, false))
            return false;
    }
    catch (const std::exception&)
    {
        return false;
    }
    outPreset.mRoot = outPreset.mDocument->first_node("rootnode");
    return outPreset.mRoot != nullptr;
}

} // namespace

bool LocalPresetManager::LoadPreset(std::uint64_t inIndex, std::uint64_t inBlock)
{
    mLastError = kNoError;
    if (!InitParamIdsFromTarget(inBlock))
        return false;
    const std::string path = GetPresetPathFromIdx(inIndex);
    if (path.empty())
        return false;
    SOpenedPreset preset;
    // The file is opened and checked before a parameter is touched; a refused preset leaves the
    // block's values as they were.
    if (!OpenPreset(path, preset))
    {
        Fail(kCannotOpen, "OpenPreset", " Error on opening XML file (" + path + ")");
        return false;
    }
    const XmlNode* size = preset.mRoot->first_node("size");
    if (size == nullptr)
    {
        Fail(kCorrupted, "IsPresetValid", " Invalid preset : no size node found.");
        return false;
    }
    const auto* declaredCount = xml_tools::FindAttribute(size, "nb-params");
    if (declaredCount == nullptr)
    {
        Fail(kCorrupted, "IsPresetValid", " Invalid preset : invalid size node format.");
        return false;
    }
    // Stays -1 when the text cannot be read as a number, which the comparison below rejects like a
    // wrong count.
    int declared = -1;
    try
    {
        declared = xml_tools::LeadingInt(declaredCount, 0);
    }
    catch (const std::exception&)
    {
        // Told below with the other inconsistent counts.
    }
    // Catches truncated or edited files: a declared count of 3 with two "param" elements is
    // refused.
    if (declared < 0 || static_cast<std::size_t>(declared) != CountChildren(preset.mRoot, "param"))
    {
        Fail(kCorrupted, "IsPresetValid", " Invalid preset : inconsistent nb of param between size node and param nodes.");
        return false;
    }

    // The texts are collected first and applied in a second pass, so an error in the last element
    // cannot leave the block half loaded.
    std::vector<std::string> values;
    for (const XmlNode* param = preset.mRoot->first_node("param"); param; param = param->next_sibling("param"))
    {
        if (xml_tools::FindAttribute(param, "value") == nullptr)
        {
            Fail(kCorrupted, "LoadPreset", " Error while reading preset (param without value)");
            return false;
        }
        // Tested before adding, so there are never more values than ids and the indexing in the
        // second pass stays in range. A file with fewer values is accepted, and the remaining
        // parameters keep theirs.
        if (values.size() == mLoadSaveParamIds.size())
        {
            Fail(kCannotRead, "LoadPreset", " Error while reading preset (idx = " + std::to_string(values.size()) + ")");
            return false;
        }
        values.push_back(AttributeText(param, "value"));
    }
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const std::uint32_t id = mLoadSaveParamIds[i];
        IParameterController* controller = GetParameterController(id);
        if (!controller->IsData())
        {
            SetValue(id, false, localpreset::ParseValue(values[i]));
            continue;
        }
        std::vector<std::uint8_t> bytes;
        // Bad data is logged but does not stop the load; the bytes decoded until then are used.
        if (!localpreset::DecodeData(values[i], bytes))
            LogError("LoadPreset", " Error while reading preset (bad data for param index ", i, " - name ",
                     controller->GetName(), ")");
        // The data must have the controller's own size: 10 bytes for a parameter of 16 get 6
        // zeros, and a longer text loses its end.
        bytes.resize(controller->GetData().second, 0);
        SetData(id, {bytes.data(), bytes.size()}, false);
    }
    mLoadSaveParamIds.clear();
    // Comes after the values, so the name changes only when the preset has been applied.
    SetParamData(inBlock, GetPresetNameFromIdx(inIndex));
    return true;
}

bool LocalPresetManager::SavePreset(const std::string& inName, std::uint64_t inBlock, bool inCheckExisting)
{
    mLastError = kNoError;
    // The name becomes a file name.
    if (!PresetUtils::IsValidPathComponent(inName))
    {
        Fail(kCannotCreate, "SavePreset", " Invalid preset name " + inName);
        return false;
    }
    // A new preset goes directly into the user folder, not into a subfolder.
    return WritePreset(mUserFolder + "/" + inName + "." + mExtension, inName, inBlock, inCheckExisting);
}

bool LocalPresetManager::OverwritePreset(std::uint64_t inIndex, std::uint64_t inBlock)
{
    mLastError = kNoError;
    const std::uint64_t factory = mFactoryPresets.size();
    // Factory indices are refused here, as overwriting is limited to the user list.
    if (inIndex < factory || inIndex >= factory + mUserPresets.size())
    {
        Fail(kFileNotFound, "OverwritePreset", " Not a user preset.");
        return false;
    }
    // The listed name may hold its subfolder: the file is the entry's own, the name the one shown.
    const std::string path = mUserFolder + "/" + mUserPresets[inIndex - factory] + "." + mExtension;
    // The file is meant to exist already, so the check for an existing one is off.
    return WritePreset(path, GetPresetNameFromIdx(inIndex), inBlock, false);
}

bool LocalPresetManager::WritePreset(const std::string& inPath, const std::string& inShownName, std::uint64_t inBlock,
                                     bool inCheckExisting)
{
    if (!InitParamIdsFromTarget(inBlock))
        return false;
    try
    {
        std::error_code error;
        // The comma expression creates the folder and then tests the error code: a folder that
        // already exists sets none, so only a real failure stops the save. An empty user folder is
        // caught first.
        if (mUserFolder.empty() || (fs::create_directories(mUserFolder, error), error))
        {
            Fail(kCannotCreate, "SavePreset", " Failed to save preset " + inPath);
            return false;
        }
        // symlink_status looks at the link itself, so a link whose target is missing also counts
        // as existing. This case sets its code without a log line and leaves the file untouched.
        if (inCheckExisting && fs::exists(fs::symlink_status(inPath, error)))
        {
            mLoadSaveParamIds.clear();
            mLastError = kAlreadyExisting;
            return false;
        }
        std::vector<localpreset::SParamValue> values;
        for (std::uint32_t id : mLoadSaveParamIds)
        {
            IParameterController* controller = GetParameterController(id);
            localpreset::SParamValue value;
            value.mIsData = controller->IsData();
            if (value.mIsData)
            {
                const auto data = controller->GetData();
                const auto* bytes = static_cast<const std::uint8_t*>(data.first);
                // Null data is stored as an empty value, whatever size comes with it.
                value.mData.assign(bytes, bytes + (bytes ? data.second : 0));
            }
            else
            {
                value.mValue = controller->GetValue();
            }
            values.push_back(std::move(value));
        }
        // The values are now complete copies, so the ids are no longer needed and are not left
        // over for the next operation.
        mLoadSaveParamIds.clear();
        if (!localpreset::WriteUserPresetFile(inPath, values))
        {
            Fail(kCannotCreate, "SavePreset", " Failed to save preset " + inPath);
            return false;
        }
    }
    catch (const std::exception& exception)
    {
        // Reached by exceptions from reading the controllers as well as from writing; the ids may
        // still be there in the first case.
        mLoadSaveParamIds.clear();
        Fail(kCannotWrite, "SavePreset", "[XML] Error on write preset file " + inPath + " : " + exception.what());
        return false;
    }
    // Puts the new file into the lists, which can shift the indices of the presets after it. The
    // shown name was passed in as a text, so it does not depend on them.
    ScanPresets();
    SetParamData(inBlock, inShownName);
    return true;
}

bool LocalPresetManager::RemovePreset(std::uint64_t inIndex)
{
    mLastError = kNoError;
    const std::string path = GetPresetPathFromIdx(inIndex);
    if (path.empty())
        return false;
    SOpenedPreset preset;
    // The protection flag has to be read before deleting, so a file that cannot be parsed is not
    // removed.
    if (!OpenPreset(path, preset))
    {
        Fail(kCannotOpen, "OpenPreset", " Error on opening XML file (" + path + ")");
        return false;
    }
    // A missing "protection" element or flag gives an empty text and counts as a user preset,
    // without the log line.
    const std::string flag = AttributeText(preset.mRoot->first_node("protection"), "flag");
    if (!flag.empty() && flag != "Factory" && flag != "User")
        LogError("IsFactory", " Unkonwn protection flag. Set to User by default");
    // The "Factory" folder is read-only whatever its files say.
    if (flag == "Factory" || inIndex < mFactoryPresets.size())
    {
        mLastError = kFactoryProtected;
        return false;
    }
    std::error_code error;
    // remove returns false without an error when there was nothing to delete; that counts as a
    // failure too.
    if (!fs::remove(path, error) || error)
    {
        Fail(kCannotRemove, "RemovePreset", " Failed to remove preset " + path + " : " + error.message());
        return false;
    }
    ScanPresets();
    return true;
}

std::string LocalPresetManager::GetLastErrorText() const
{
    // Indexed by the error code, so the order must follow the values of EError; a new code needs
    // its text at the same position.
    static const char* const sTexts[] = {"No error.",
                                         "Could not load/save parameters.",
                                         "File not found.",
                                         "Could not open file.",
                                         "Corrupted file.",
                                         "Could not read file.",
                                         "Preset already existing. Please choose another name.",
                                         "Could not create file.",
                                         "Could not write in file.",
                                         "Removing factory presets is not allowed.",
                                         "Could not remove file."};
    return mLastError < std::size(sTexts) ? sTexts[mLastError] : std::string();
}

// Records the code before logging, for a caller that returns false right afterwards.
void LocalPresetManager::Fail(EError inError, const char* inOperation, const std::string& inText)
{
    mLastError = inError;
    LogError(inOperation, inText);
}

// ---- the preset-name parameter

std::string LocalPresetManager::GetParamText(std::uint64_t inBlock)
{
    if (inBlock >= mPresetNameParamIds.size() || mPresetNameParamIds[inBlock] == kNoParamId)
        return std::string();
    const std::string text = GetParameterController(mPresetNameParamIds[inBlock])->GetDataAsString();
    // Cuts the zero padding that SetParamData adds. A name that fills the whole parameter has no
    // zero, and substr then returns all of it.
    return text.substr(0, text.find('\0'));
}

void LocalPresetManager::SetParamData(std::uint64_t inBlock, const std::string& inText)
{
    if (inBlock >= mPresetNameParamIds.size() || mPresetNameParamIds[inBlock] == kNoParamId)
        return;
    const std::uint32_t id = mPresetNameParamIds[inBlock];
    std::string text = inText;
    // Fits the text to the parameter's fixed size: "Pad" in 8 bytes gets 5 zeros, and a name
    // longer than the size is cut without a terminator.
    text.resize(GetParameterController(id)->GetData().second, '\0');
    SetData(id, {text.data(), text.size()}, false);
}

void LocalPresetManager::UpdateViewFromModel(std::uint32_t inParamId)
{
    // kNoParamId must be excluded because the list holds it for blocks without a name parameter,
    // and the search below would find it.
    if (inParamId == kNoParamId || mHandler == nullptr)
        return;
    const auto found = std::find(mPresetNameParamIds.begin(), mPresetNameParamIds.end(), inParamId);
    // The position in the list is the block's index. When two blocks share a name parameter, the
    // first one is reported.
    if (found != mPresetNameParamIds.end())
        mHandler->OnPresetNameChanged(static_cast<std::uint64_t>(found - mPresetNameParamIds.begin()),
                                      GetParamText(static_cast<std::uint64_t>(found - mPresetNameParamIds.begin())));
}

} // namespace JuceCorvaneLib
} // namespace Corvane
