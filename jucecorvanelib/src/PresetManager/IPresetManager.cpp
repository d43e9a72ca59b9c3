/*
 * Keeps the edited preset and moves presets between it, the parameter wrapper, the preset files
 * and the browser's database. Load pushes a preset into the wrapper and then records it as edited;
 * Save reads the values back, writes the file, updates the database and records the result. The
 * slot methods change identities inside the edited preset and report them through Deliver, which
 * brings every notification to the message thread. The wrapper must be set before presets are
 * loaded, saved or copied between children, while the browser controller may be missing except
 * where playlists are imported.
 */
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "jucecorvanelib/src/Preset/PresetExchange.h"
#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// The instrument id of a host preset. For such a preset slot n, counted from 1, is child n - 1,
// and the slot methods below compare with this id before they read a slot number that way.
constexpr int kPatchyardRow = PresetUtils::kPresetHostRow;

// The entries an imported playlist keeps, in position order: only places 0 to 127, and of several
// entries at one place the last, as the playlist file is read. What is left out is logged once.
std::vector<const SPresetInfo*> PlacesOf(const SPlaylistInfo& inPlaylist)
{
    constexpr int kPlaces = PresetBrowserController::kPlaylistPlaces;
    // Indexing by place gives position order without a sort, and a later entry simply overwrites
    // an earlier one: entries at 3, 1 and 3 give two results, the one at 1 and then the second one
    // at 3. The pointers lead into inPlaylist, which must outlive the returned list.
    std::array<const SPresetInfo*, kPlaces> places{};
    std::size_t outside = 0;
    for (const SPresetInfo& entry : inPlaylist.mPresets)
    {
        if (entry.mIndex >= 0 && entry.mIndex < kPlaces)
            places[static_cast<std::size_t>(entry.mIndex)] = &entry;
        else
            ++outside;
    }
    if (outside > 0)
        PRESET_LOG_AT(kLogError, "AddPresetsToDataBase", "Import : ", outside, " entries outside the ", kPlaces,
                      " places left out of playlist ", inPlaylist.mName);
    std::vector<const SPresetInfo*> kept;
    for (const SPresetInfo* place : places)
        if (place)
            kept.push_back(place);
    return kept;
}

// One notification with the values it is about (a later slot notification cannot overwrite them).
class NotificationMessage : public juce::Message
{
public:
    NotificationMessage(int inType, const PresetDataId& inId, int inSlot, int inIndex)
        : mType(inType), mId(inId), mSlot(inSlot), mIndex(inIndex)
    {
    }
    // Held by value, since the sender may have changed its preset again by the time the message
    // thread reads the message.
    const int mType;
    const PresetDataId mId;
    const int mSlot;
    const int mIndex;
};

// Lowers a flag when the scope ends, also by an exception.
class ScopedFlag
{
public:
    explicit ScopedFlag(bool& ioFlag) : mFlag(ioFlag) { mFlag = true; }
    // Writes false and not the value the flag had before, so scopes on the same flag must not be
    // nested: the inner one would lower it for the outer one too.
    ~ScopedFlag() { mFlag = false; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& mFlag;
};

// Raises the manager's loading state for a slot for the scope, also when the scope throws.
class ScopedPresetLoading
{
public:
    ScopedPresetLoading(IPresetManager& inManager, int inSlot) : mManager(inManager), mSlot(inSlot)
    {
        // If this call throws, the object was never constructed and its destructor does not run,
        // so no matching false call follows.
        mManager.SetPresetLoading(true, mSlot);
    }
    ~ScopedPresetLoading()
    {
        // Destructors are noexcept by default and this one also runs while another exception
        // unwinds, so an exception that left it would end the program. It is logged instead.
        try
        {
            mManager.SetPresetLoading(false, mSlot);
        }
        catch (const std::exception& exception)
        {
            PRESET_LOG_AT(kLogError, "SetPresetLoading", exception.what());
        }
    }
    ScopedPresetLoading(const ScopedPresetLoading&) = delete;
    ScopedPresetLoading& operator=(const ScopedPresetLoading&) = delete;

private:
    IPresetManager& mManager;
    int mSlot;
};

// The label of the timer in Load: the preset on the first line, then one line for each child.
std::string LoadTimingName(const PresetData& inPreset)
{
    std::string name = "IPresetManager: Load Preset " + inPreset.mId.ToString();
    for (const PresetDataId& child : inPreset.mChildren)
        name += "\n Single - " + child.ToString();
    return name;
}

} // namespace

// Receives the notifications posted to the message thread.
class IPresetManagerMessageListener : public juce::MessageListener
{
public:
    explicit IPresetManagerMessageListener(IPresetManager& inManager) : mManager(inManager) {}

    void handleMessage(const juce::Message& inMessage) override
    {
        const auto* notification = dynamic_cast<const NotificationMessage*>(&inMessage);
        // Messages of another type are ignored.
        if (!notification)
            return;
        // Nothing may escape into the JUCE message loop that calls this. An exception leaves
        // Dispatch at the listener that threw it, so the listeners after that one do not get this
        // notification.
        try
        {
            mManager.Dispatch(notification->mType, notification->mId, notification->mSlot, notification->mIndex);
        }
        catch (const std::exception& exception)
        {
            PRESET_LOG_AT(kLogError, "handleMessage", "A preset listener failed: ", exception.what());
        }
        catch (...)
        {
            PRESET_LOG_AT(kLogError, "handleMessage", "A preset listener failed");
        }
    }

private:
    IPresetManager& mManager;
};

// The empty body lets a listener that has no interest in slots leave this out.
void IPresetManager::IListener::OnSlotPresetChanged(const PresetDataId&, int, int) {}

IPresetManager::IPresetManager() : mPresetLoader(*this) {}

IPresetManager::~IPresetManager()
{
    // The order is written out instead of left to the order of declaration. The message listener
    // holds a reference to this manager and the controller was created with a pointer to it, so
    // both go while the other members still exist.
    mPresetParamWrapper.reset();
    mMessageListener.reset();
    mPresetBrowserController.reset();
}

// ---- default behaviour

const std::vector<std::string>& IPresetManager::GetExtraPresetNames(int)
{
    // Static because the result is returned by reference and must outlive the call.
    static const std::vector<std::string> sNone;
    return sNone;
}

bool IPresetManager::IsReservedParam(std::uint32_t)
{
    return false;
}

bool IPresetManager::IsSoundDesignMode()
{
    return false;
}

bool IPresetManager::IsPresetLoading()
{
    return false;
}

void IPresetManager::SetPresetLoading(bool, int) {}

void IPresetManager::UpdatePresetModeParam(int) {}

bool IPresetManager::Preload(const PresetData&, int)
{
    return true;
}

void IPresetManager::ImportSysex(const std::vector<std::uint8_t>&, std::vector<PresetData>&, const std::string&) {}

bool IPresetManager::CanImportSysex()
{
    return false;
}

// False means that there is no stored value, and the caller's float stays as it was.
bool IPresetManager::GetPreferenceValue(const std::string&, float&)
{
    return false;
}

void IPresetManager::SetPreferenceValue(const std::string&, float) {}

std::string IPresetManager::TranslateParamName(const std::string& inName)
{
    return inName;
}

void IPresetManager::GetAdditionalFilesToExport(PresetData&, std::vector<FileToExport>&) {}

void IPresetManager::ImportAdditionalFiles(PresetData& ioPreset, std::vector<FileToImport>& ioFiles)
{
    if (ioFiles.empty())
        return;
    PRESET_LOG_AT(kLogError, "ImportAdditionalFiles", "This product imports no additional file, ", ioFiles.size(),
                  " dropped - ", ioPreset.mId.ToString());
    // The callback in Import passes this list by reference, so emptying it here is what drops the
    // files.
    ioFiles.clear();
}

std::vector<std::string> IPresetManager::GetAdditionalFilesFolders()
{
    return {};
}

// Slot 0 stands for the edited preset itself, 1 and up for the children of a host preset. The
// number is kept as given; EditedSlotId falls back to the preset itself when no child belongs to
// it.
void IPresetManager::SetCurrentSlot(int inSlot)
{
    mCurrentSlot = inSlot;
}

// ---- listeners and notifications

void IPresetManager::AddListener(IListener* inListener)
{
    std::lock_guard<std::mutex> lock(mListenersMutex);
    // The set holds plain pointers and owns nothing, so a listener has to be removed before it is
    // destroyed. Adding the same one twice has no further effect.
    mListeners.insert(inListener);
}

void IPresetManager::RemoveListener(IListener* inListener)
{
    std::lock_guard<std::mutex> lock(mListenersMutex);
    mListeners.erase(inListener);
}

void IPresetManager::NotifyListeners(int inType)
{
    // The values of the last slot notification travel along with each type, but Dispatch passes
    // them on only for kSlotPresetChanged.
    Deliver(inType, mSlotPresetId, mSlotPresetSlot, mSlotPresetIndex);
}

void IPresetManager::NotifySlotPresetChanged(const PresetDataId& inId, int inSlot, int inIndex)
{
    {
        // The lock ends with this block because Deliver takes the same mutex again, and a
        // std::mutex must not be locked twice by one thread. With no listener the method returns
        // before the remembered slot values change.
        std::lock_guard<std::mutex> lock(mListenersMutex);
        if (mListeners.empty())
            return;
    }
    mSlotPresetId = inId;
    mSlotPresetSlot = inSlot;
    mSlotPresetIndex = inIndex;
    Deliver(kSlotPresetChanged, inId, inSlot, inIndex);
}

void IPresetManager::Deliver(int inType, const PresetDataId& inId, int inSlot, int inIndex)
{
    {
        // Without listeners nothing is posted, so a manager without a message loop needs none.
        std::lock_guard<std::mutex> lock(mListenersMutex);
        if (mListeners.empty())
            return;
    }
    // On the message thread the listeners have run by the time this returns; from any other thread
    // they run later. A caller that may be on either must not count on their work being done.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        Dispatch(inType, inId, inSlot, inIndex);
        return;
    }
    IPresetManagerMessageListener* listener = nullptr;
    {
        // Several threads may post for the first time at once, so the creation is guarded. The one
        // listener made here then serves all later posts until the manager is destroyed.
        std::lock_guard<std::mutex> lock(mMessageListenerMutex);
        if (!mMessageListener)
            mMessageListener = std::make_unique<IPresetManagerMessageListener>(*this);
        listener = mMessageListener.get();
    }
    // JUCE takes over the message and deletes it after delivery, hence the bare new.
    listener->postMessage(new NotificationMessage(inType, inId, inSlot, inIndex));
}

void IPresetManager::Dispatch(int inType, const PresetDataId& inId, int inSlot, int inIndex)
{
    // The callbacks run on a copy and without the lock, so a listener can add or remove listeners,
    // itself included, without a deadlock or a broken iterator. One that is added during the round
    // is first called for the next notification.
    std::set<IListener*> listeners;
    {
        std::lock_guard<std::mutex> lock(mListenersMutex);
        listeners = mListeners;
    }
    for (IListener* listener : listeners)
    {
        {
            // A listener removed by an earlier one is not called any more.
            std::lock_guard<std::mutex> lock(mListenersMutex);
            if (mListeners.count(listener) == 0)
                continue;
        }
        switch (inType)
        {
        case kPresetManagerChanged:
            listener->OnPresetManagerChanged();
            break;
        case kCurrentPresetChanged:
            listener->OnCurrentPresetChanged();
            break;
        case kSlotPresetChanged:
            listener->OnSlotPresetChanged(inId, inSlot, inIndex);
            break;
        default:
            // An unknown type means nothing to the other listeners either, so the whole round
            // ends.
            return;
        }
    }
}

// ---- the edited preset

void IPresetManager::CheckPresetParamWrapper() const
{
    // Turns a missing wrapper into an exception with a readable text before anything dereferences
    // it.
    if (!mPresetParamWrapper)
        throw CException("You need to define a mPresetParamWrapper to use this function ",
                         "jucecorvanelib/src/PresetManager/IPresetManager", __LINE__);
}

// Makes sure each child has a children list, so an index that is valid for mChildren is valid for
// mSlotChildren too. It only grows: two children with no lists get two empty ones, and surplus
// lists stay.
void IPresetManager::CompleteSlotChildren()
{
    PresetData& edited = mState.mPreset;
    if (edited.mSlotChildren.size() < edited.mChildren.size())
        edited.mSlotChildren.resize(edited.mChildren.size());
}

// Slot 0, or a preset whose mode is 0, replaces the edited preset as a whole and clears the
// modified mark. In the other case only the slot's child, its children list and the incoming
// values go in, and the mark stays as it was. Listeners are told last, when the identities and
// versions are complete.
void IPresetManager::SetCurrentPreset(const PresetData& inPreset, int inSlot)
{
    CheckPresetParamWrapper();
    PresetData& edited = mState.mPreset;
    if (inSlot == 0 || inPreset.mId.mMode == 0)
    {
        edited = inPreset;
        if (inSlot == 0)
            edited.mSlotChildren.resize(edited.mChildren.size());
        mState.mModified = false;
    }
    else
    {
        // This comes before the resize below, which takes its size from the number of children.
        if (edited.mChildren.empty())
            edited.ConvertPresetToPatchyardSlot(inSlot, inPreset.mId.mMode);
        edited.mSlotChildren.resize(edited.mChildren.size());
        edited.RemoveSlot(inSlot);
        const std::size_t child = static_cast<std::size_t>(inSlot - 1);
        // The slot's child sits at the same position on both sides: for slot 2, entry 1 is copied
        // to entry 1. A position the incoming preset lacks is passed over silently, one the edited
        // preset lacks is logged, and the values are merged in both cases.
        if (child < inPreset.mChildren.size())
        {
            if (child < edited.mChildren.size())
                edited.mChildren[child] = inPreset.mChildren[child];
            else
                PRESET_LOG_AT(kLogError, "SetCurrentPreset", "The edited preset has no child ", inSlot,
                              ", child skipped - ", edited.mId.ToString());
        }
        if (child < inPreset.mSlotChildren.size())
        {
            if (child < edited.mSlotChildren.size())
                edited.mSlotChildren[child] = inPreset.mSlotChildren[child];
            else
                PRESET_LOG_AT(kLogError, "SetCurrentPreset", "The edited preset has no children list ", inSlot,
                              ", list skipped - ", edited.mId.ToString());
        }
        edited.MergeValues(inPreset);
    }
    // The versions the incoming preset carried give way to those the wrapper reports now.
    edited.mId.mInstrumentVersion = mPresetParamWrapper->GetProductVersion(edited.mId.mInstrumentId);
    for (PresetDataId& child : edited.mChildren)
        child.mInstrumentVersion = mPresetParamWrapper->GetProductVersion(child.mInstrumentId);
    NotifyListeners(kCurrentPresetChanged);
}

// Stamps the preset, its children and the slots' children lists, each by its own instrument id,
// since the children of a host preset can belong to different products. The save methods call it
// on the data they are about to write.
void IPresetManager::SetProductVersions(PresetData& ioPreset)
{
    CheckPresetParamWrapper();
    ioPreset.mId.mInstrumentVersion = mPresetParamWrapper->GetProductVersion(ioPreset.mId.mInstrumentId);
    for (PresetDataId& child : ioPreset.mChildren)
        child.mInstrumentVersion = mPresetParamWrapper->GetProductVersion(child.mInstrumentId);
    for (std::vector<PresetDataId>& list : ioPreset.mSlotChildren)
        for (PresetDataId& child : list)
            child.mInstrumentVersion = mPresetParamWrapper->GetProductVersion(child.mInstrumentId);
}

// Changes identities only: no values, no modified mark, no notification. As a host single, an id
// of another instrument moves into the first child and the preset itself becomes a host preset of
// mode 0 with the same name; the second child is empty. A host preset of another mode keeps the
// children it has.
void IPresetManager::SetCurrentPresetId(const PresetDataId& inId, bool inAsPatchyardSingle)
{
    PresetData& edited = mState.mPreset;
    edited.mId = inId;
    if (!inAsPatchyardSingle)
        return;
    if (edited.mId.mInstrumentId != kPatchyardRow)
    {
        edited.mId.mMode = 0;
        edited.mId.mInstrumentId = kPatchyardRow;
    }
    else if (edited.mId.mMode != 0)
    {
        return;
    }
    edited.mChildren = {inId, PresetDataId()};
}

// Applies the values first and records the preset afterwards, so an exception from the wrapper
// leaves the edited preset as it was. A preset without a name or a pack is refused before any
// value is applied.
bool IPresetManager::Load(const PresetData& inPreset, int inSlot)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->BeginPresetLoad();
    if (inPreset.mId.mName.empty() || inPreset.mId.mPack.empty())
    {
        PRESET_LOG_AT(kLogError, "Load", "can not load a preset that has no bank nor preset name : ",
                      inPreset.mId.ToString());
        return false;
    }
    CTiming timing(LoadTimingName(inPreset), true);
    {
        // The inner block lowers the flag before SetCurrentPreset notifies, so listeners called
        // from there see it down again.
        ScopedFlag applying(mApplyingPreset);
        mPresetParamWrapper->ApplyPresetData(inPreset, inSlot);
    }
    SetCurrentPreset(inPreset, inSlot);
    return true;
}

// Joins two sources: the values come from the wrapper as they are now, the identity and the
// children from inPreset. Any values inPreset holds are not used.
bool IPresetManager::Save(const PresetData& inPreset, int inSlot)
{
    CheckPresetParamWrapper();
    mPresetParamWrapper->BeginPresetSave();
    PresetData data = mPresetParamWrapper->GetCurrentPresetData(inSlot);
    data.mId = inPreset.mId;
    data.mChildren = inPreset.mChildren;
    data.mSlotChildren = inPreset.mSlotChildren;
    const bool saved = SavePresetFileAndUpdatePresetList(data, inSlot);
    // Recorded only after a successful write. A failed save therefore leaves the edited preset and
    // its modified mark untouched.
    if (saved)
        SetCurrentPreset(data, inSlot);
    return saved;
}

bool IPresetManager::SavePresetFileAndUpdatePresetList(const PresetData& inPreset, int inSlot)
{
    // Everything below changes this copy, so the caller's preset keeps its own flag, versions and
    // slot form.
    PresetData copy = inPreset;
    // The mode decides which kind of preset is written, whatever flag came in: factory in sound
    // design mode, user otherwise.
    copy.mId.mFactory = IsSoundDesignMode();
    copy.ConvertPatchyardSlotToPluginSingle(inSlot);
    copy.UpdateVariation();
    SetProductVersions(copy);
    const std::string folder = mPresetsFolder + "/" + PresetUtils::GetProductName(copy.mId.mInstrumentId);
    if (!SaveToFile(copy, folder))
    {
        PRESET_LOG_AT(kLogError, "SavePresetFileAndUpdatePresetList", "could not save to file ",
                      copy.mId.ToString());
        return false;
    }
    // The database follows only after the file is written, so a failed write leaves no row behind.
    // Without a controller the file alone counts as success.
    if (mPresetBrowserController)
        mPresetBrowserController->UpdatePresetInDatabase(copy.mId, PresetUtils::GetPresetFilePath(copy.mId, folder),
                                                         0, true);
    return true;
}

// ---- the browser's model

PresetBrowserController& IPresetManager::GetPresetBrowserController()
{
    // Callers that can do without a browser test the pointer or HasPresetBrowserController first;
    // for the others a missing controller is an exception, not a null result.
    if (!mPresetBrowserController)
        throw std::runtime_error("The preset Browser Controller hasn't been created yet");
    return *mPresetBrowserController;
}

void IPresetManager::SetPresetBrowserController(std::unique_ptr<PresetBrowserController> inController)
{
    mPresetBrowserController = std::move(inController);
}

// Only creates the controller, with a plain pointer back to this manager. It takes effect when it
// is given to SetPresetBrowserController.
std::unique_ptr<PresetBrowserController> IPresetManager::CreatePresetBrowserController(
    const std::string& inDatabasePath, const std::vector<std::string>& inProductNames)
{
    return std::make_unique<PresetBrowserController>(inDatabasePath, this, inProductNames);
}

// ---- import and export of preset archives

bool IPresetManager::Import(const std::string& inArchive, std::vector<PresetData>& ioPresets,
                            SPlaylists& outPlaylists, SImportCounts& outAdded)
{
    const ImportCallback onPreset = [this](PresetData& ioPreset, std::vector<FileToImport>& ioFiles) {
        ImportAdditionalFiles(ioPreset, ioFiles);
    };
    std::string boundPassed;
    // The qualification is needed because the member of the same name hides the free function that
    // reads the archive.
    const bool result = JuceCorvaneLib::Import(inArchive, ioPresets, outPlaylists, onPreset,
                                               GetAdditionalFilesFolders(), &boundPassed);
    // Taken now because the next two steps may change the names in place; the comparison at the
    // end goes by position.
    std::vector<std::string> archivedNames;
    for (const PresetData& preset : ioPresets)
        archivedNames.push_back(preset.mId.mName);
    // Without playlists the controller is not touched, so such an archive can be imported with no
    // browser at all; with playlists a missing controller throws. If no place is found the import
    // still goes on and the counts report it.
    const bool placed = outPlaylists.mPlaylists.empty() ||
                        GetPresetBrowserController().PrepareImportedPlaylists(ioPresets, outPlaylists.mPlaylists,
                                                                                 IsSoundDesignMode());
    // This assigns the whole result, so the fields below have to be set after it. Presets that
    // were read are added even when reading the archive returned false, and that outcome is handed
    // back at the end.
    outAdded = AddPresetsToDataBase(ioPresets, outPlaylists);
    outAdded.mNoPlaylistPlace = !placed;
    outAdded.mBoundPassed = std::move(boundPassed);
    // Taken names are changed twice over: for the playlists first, then for the browser.
    if (ioPresets.size() == archivedNames.size())
        for (std::size_t i = 0; i < ioPresets.size(); ++i)
            if (ioPresets[i].mId.mName != archivedNames[i])
                outAdded.mRenamed.emplace_back(archivedNames[i], ioPresets[i].mId.mName);
    return result;
}

// The list is taken by value because the entry of the edited preset may be exchanged below, which
// must not reach the caller's presets.
bool IPresetManager::Export(const std::string& inArchive, std::vector<PresetData> inPresets,
                            const SPlaylists& inPlaylists)
{
    if (mPresetParamWrapper)
    {
        mPresetParamWrapper->BeginPresetSave();
        const PresetDataId& edited = mState.mPreset.mId;
        // The match goes by pack and name alone. If the edited preset is among those to export,
        // its entry is replaced by what the wrapper holds now, so edits that were not saved are
        // exported too.
        const auto found = std::find_if(inPresets.begin(), inPresets.end(), [&edited](const PresetData& inPreset) {
            return inPreset.mId.mPack == edited.mPack && inPreset.mId.mName == edited.mName;
        });
        if (found != inPresets.end())
        {
            PresetData current = mPresetParamWrapper->GetCurrentPresetData(0);
            current.mId = mState.mPreset.mId;
            current.mChildren = mState.mPreset.mChildren;
            current.mSlotChildren = mState.mPreset.mSlotChildren;
            // An edited factory preset leaves as a user preset; in sound design mode it keeps its
            // flag.
            if (mState.mModified && !IsSoundDesignMode())
                current.mId.mFactory = false;
            *found = std::move(current);
        }
    }
    const ExportCallback onPreset = [this](PresetData& ioPreset, std::vector<FileToExport>& ioFiles) {
        GetAdditionalFilesToExport(ioPreset, ioFiles);
    };
    return JuceCorvaneLib::Export(inArchive, inPresets, inPlaylists, onPreset);
}

// Writes the imported presets into one pack and then rebuilds the playlists on the new files. The
// steps depend on each other: the archived places are noted before any id changes, flag and pack
// are settled before the names, and playlists come last because their entries are looked up by
// where each preset ended up. A refused or failed preset is skipped and the rest go on.
IPresetManager::SImportCounts IPresetManager::AddPresetsToDataBase(std::vector<PresetData>& ioPresets,
                                                                   const SPlaylists& inPlaylists)
{
    SImportCounts added;
    if (ioPresets.empty())
        return added;
    // Where the archive's playlist entries look for each preset: its place as the archive names it.
    const auto placeOf = [](const PresetDataId& inId) {
        return PresetUtils::GetPresetFilePath(
            inId, PresetUtils::GetProductName(static_cast<unsigned>(inId.mInstrumentId)));
    };
    // Index i here stays the index of the preset in ioPresets, which the saving loop uses to link
    // the old place with the new one.
    std::vector<std::string> archived;
    for (const PresetData& preset : ioPresets)
        archived.push_back(placeOf(preset.mId));
    // The lookups below find what the files will be written over: presets of the kind this mode
    // writes, whatever the archive says they were.
    for (PresetData& preset : ioPresets)
        preset.mId.mFactory = IsSoundDesignMode();
    // Every preset goes into the first preset's pack, whatever its own was.
    std::string pack = ioPresets.front().mId.mPack;
    added.mArchivedPack = pack;
    // One preset that is already in the database is enough to move the whole import to another
    // pack. If the pack Bass is taken, for example, all of it goes to Bass_1.
    if (mPresetBrowserController &&
        std::any_of(ioPresets.begin(), ioPresets.end(),
                    [this](const PresetData& inPreset) { return IsPresetInDatabase(inPreset.mId); }))
        pack = GetUniquePackName(pack);
    added.mPack = pack;
    std::map<std::string, std::string> placed;
    // Remembers for each archived name the number to try next, so that many presets of one name do
    // not count up from 1 each time. With Pad already listed, the first Pad becomes Pad_1 and the
    // second starts at Pad_2.
    std::map<std::string, int> nextNumbers;
    for (std::size_t i = 0; i < ioPresets.size(); ++i)
    {
        PresetData& preset = ioPresets[i];
        preset.mId.mPack = pack;
        // The save pop-up's rule: a name the folder scan would skip, or that names no file of its
        // own, is not written.
        if (!PresetUtils::IsUsableFileName(preset.mId.mName) || !PresetUtils::IsValidPathComponent(preset.mId.mName) ||
            !PresetUtils::IsUsableFileName(pack) || !PresetUtils::IsValidPathComponent(pack))
        {
            PRESET_LOG_AT(kLogError, "AddPresetsToDataBase", "Import : refused name ", preset.mId.ToString());
            added.mRefused.push_back(preset.mId.mName);
            continue;
        }
        // A name the browser lists already, in any pack, is made unique: two rows never look the same.
        if (mPresetBrowserController && mPresetBrowserController->PresetNameExists(preset.mId.mName))
            preset.mId.mName = GetUniquePresetName(preset.mId.mName, nextNumbers[preset.mId.mName]);
        if (SavePresetFileAndUpdatePresetList(preset, 0))
        {
            ++added.mPresets;
            // Only presets that were written get in here. If two shared one archived place, the
            // entries follow the later one.
            placed[archived[i]] = placeOf(preset.mId);
            if (preset.mId.mSoundDesigner.empty() || preset.mId.mType.empty())
                added.mUnlisted.push_back(preset.mId.mName);
        }
        else
            PRESET_LOG_AT(kLogError, "AddPresetsToDataBase", "Import : could not save to file ",
                          preset.mId.ToString());
    }
    // Optional because a batch needs a controller, which an import without playlists may not have.
    // A single batch spans the changes of all the playlists.
    std::optional<PresetBrowserController::PlaylistChangeBatch> batch;
    if (!inPlaylists.mPlaylists.empty())
        batch.emplace(GetPresetBrowserController());
    for (const SPlaylistInfo& playlist : inPlaylists.mPlaylists)
    {
        PresetBrowserController& controller = GetPresetBrowserController();
        // The playlist is saved before its entries, which are added to it by the same index.
        controller.SavePlaylist(playlist.mName, playlist.mIndex);
        ++added.mPlaylists;
        for (const SPresetInfo* place : PlacesOf(playlist))
        {
            const SPresetInfo& entry = *place;
            // An entry follows its preset to where it was written.
            const auto moved = placed.find(entry.mPresetPath);
            // An entry whose preset was not written by this import keeps its archived path, and
            // can still match a file that was there before.
            const std::string relativePath = moved == placed.end() ? entry.mPresetPath : moved->second;
            // Entries come from the archive: only paths below the presets root are followed.
            const std::filesystem::path relative(relativePath);
            // Product/Bass/Pad passes, while an empty path, an absolute one and ../Pad do not. The
            // test goes part by part, so a name that merely contains two dots is accepted.
            const bool below = !relative.empty() && relative.is_relative() &&
                               std::none_of(relative.begin(), relative.end(),
                                            [](const std::filesystem::path& inPart) { return inPart == ".."; });
            // Opening the file for reading is the test that it exists; an entry without a file is
            // logged and leaves its place empty.
            const std::string path = mPresetsFolder + "/" + relativePath;
            if (!below)
                PRESET_LOG_AT(kLogError, "AddPresetsToDataBase", "Import : preset path outside the presets folder ",
                              relativePath, " for playlist ", playlist.mName);
            else if (std::ifstream(path).is_open())
                controller.AddPresetToPlaylist(path, playlist.mIndex, entry.mIndex);
            else
                PRESET_LOG_AT(kLogError, "AddPresetsToDataBase", "Import : could not find preset ", path,
                              " for playlist ", playlist.mName);
        }
    }
    // Ends the batch before the smart filled components are updated, and not only at the end of
    // the method.
    batch.reset();
    if (mPresetBrowserController)
        mPresetBrowserController->UpdateSmartFilledComponents(true);
    return added;
}

bool IPresetManager::IsPresetInDatabase(const PresetDataId& inId)
{
    // An empty path is how the controller says that it does not know the preset.
    return mPresetBrowserController && !mPresetBrowserController->GetPresetFilePath(inId).empty();
}

// False does not tell the reasons apart: no controller, no entry for the id or a file that could
// not be read.
bool IPresetManager::ReadPresetFromDatabase(const PresetDataId& inId, PresetData& outPreset)
{
    if (!mPresetBrowserController)
        return false;
    const std::string path = mPresetBrowserController->GetPresetFilePath(inId);
    return !path.empty() && ReadPresetFile(path, outPreset, true, true);
}

namespace {

// inName without its number suffix, or inName + "_" + N with the first N from ioNext on that
// exists() refuses; ioNext ends past that N.
template <class Exists>
std::string UniqueName(const std::string& inName, bool inHasController, Exists exists, int& ioNext)
{
    std::string candidate = PresetUtils::RemoveNumberSuffix(inName);
    if (!inHasController)
        return candidate;
    // The max lifts the 0 that a new map entry starts with to 1. With Pad and Pad_1 taken and
    // ioNext at 1, the loop tries Pad, Pad_1 and Pad_2, returns Pad_2 and leaves ioNext at 3.
    for (ioNext = std::max(ioNext, 1); exists(candidate); ++ioNext)
        candidate = inName + "_" + std::to_string(ioNext);
    return candidate;
}

} // namespace

std::string IPresetManager::GetUniquePackName(const std::string& inName)
{
    // A single lookup has no use for the next number, so the counter is dropped.
    int first = 1;
    return UniqueName(
        inName, mPresetBrowserController != nullptr,
        [this](const std::string& inCandidate) { return mPresetBrowserController->PackExists(inCandidate); }, first);
}

std::string IPresetManager::GetUniquePresetName(const std::string& inName)
{
    int first = 1;
    return GetUniquePresetName(inName, first);
}

// For runs of lookups: the caller keeps ioNextNumber between calls with the same name, as
// AddPresetsToDataBase does.
std::string IPresetManager::GetUniquePresetName(const std::string& inName, int& ioNextNumber)
{
    return UniqueName(
        inName, mPresetBrowserController != nullptr,
        [this](const std::string& inCandidate) { return mPresetBrowserController->PresetNameExists(inCandidate); },
        ioNextNumber);
}

// ---- slot editing

PresetDataId& IPresetManager::EditedSlotId()
{
    PresetData& edited = mState.mPreset;
    if (edited.mId.mInstrumentId == kPatchyardRow && mCurrentSlot >= 1 &&
        static_cast<std::size_t>(mCurrentSlot) <= edited.mChildren.size())
        return edited.mChildren[static_cast<std::size_t>(mCurrentSlot - 1)];
    return edited.mId;
}

const PresetDataId& IPresetManager::GetCurrentSlotPresetId() const
{
    // The cast lets both accessors share one lookup; EditedSlotId itself changes nothing.
    return const_cast<IPresetManager*>(this)->EditedSlotId();
}

// Follows the same rule as EditedSlotId, one level down: the slot's own list for a host child, the
// preset's children otherwise. The missing lists are added first, since the index is checked
// against mChildren but used on mSlotChildren.
std::vector<PresetDataId>& IPresetManager::GetCurrentSlotChildren()
{
    PresetData& edited = mState.mPreset;
    if (edited.mId.mInstrumentId == kPatchyardRow && mCurrentSlot >= 1 &&
        static_cast<std::size_t>(mCurrentSlot) <= edited.mChildren.size())
    {
        CompleteSlotChildren();
        return edited.mSlotChildren[static_cast<std::size_t>(mCurrentSlot - 1)];
    }
    return edited.mChildren;
}

std::string IPresetManager::GetModifiedMarker() const
{
    return mState.mModified ? PresetUtils::kModifiedMarker : "";
}

// A new name is stored and marks the preset modified, the same name does nothing, and an empty one
// changes nothing but still notifies. Slot 0 and slots without a child are ignored.
void IPresetManager::SetSlotPresetName(const std::string& inName, int inSlot)
{
    PresetData& edited = mState.mPreset;
    if (inSlot <= 0 || static_cast<std::size_t>(inSlot) > edited.mChildren.size())
        return;
    PresetDataId& child = edited.mChildren[static_cast<std::size_t>(inSlot - 1)];
    if (!inName.empty())
    {
        if (inName == child.mName)
            return;
        child.mName = inName;
        mState.mModified = true;
    }
    NotifySlotPresetChanged(child, inSlot, -1);
}

// Slot 0 renames a child of the preset itself; slot n renames an entry in the list of child n - 1,
// so slot 2 with index 3 is mSlotChildren[1][3]. In the second case the notification carries the
// id of the slot's child, and the index tells which entry changed.
void IPresetManager::SetSlotChildName(const std::string& inName, int inSlot, int inIndex)
{
    PresetData& edited = mState.mPreset;
    if (inIndex < 0 || inSlot < 0)
        return;
    const std::size_t index = static_cast<std::size_t>(inIndex);
    if (inSlot == 0)
    {
        if (index >= edited.mChildren.size())
            return;
        edited.mChildren[index].mName = inName;
        mState.mModified = true;
        NotifySlotPresetChanged(edited.mChildren[index], 0, inIndex);
        return;
    }
    const std::size_t list = static_cast<std::size_t>(inSlot - 1);
    if (list >= edited.mSlotChildren.size() || index >= edited.mSlotChildren[list].size())
        return;
    edited.mSlotChildren[list][index].mName = inName;
    mState.mModified = true;
    if (list < edited.mChildren.size())
        NotifySlotPresetChanged(edited.mChildren[list], inSlot, inIndex);
}

void IPresetManager::SetCurrentSlotChildren(const std::vector<PresetDataId>& inChildren)
{
    PresetData& edited = mState.mPreset;
    const bool patchyardSlot = edited.mId.mInstrumentId == kPatchyardRow && mCurrentSlot >= 1;
    // In a host preset, a slot without a child must not reach GetCurrentSlotChildren: it would
    // fall back to the preset's own children and overwrite the slots with this list.
    if (!patchyardSlot || static_cast<std::size_t>(mCurrentSlot) <= edited.mChildren.size())
        GetCurrentSlotChildren() = inChildren;
    mState.mModified = true;
    NotifySlotPresetChanged(GetCurrentSlotPresetId(), mCurrentSlot, -1);
}

// Reports an edit with the most exact identity it can find. Where the preset or the slot's child
// has mode 1 and inIndex is valid, that is the entry at inIndex; otherwise it is the preset or the
// slot's child, with index -1. The modified mark is set even for a slot that has no child.
void IPresetManager::NotifyPresetEdited(int inSlot, int inIndex)
{
    mState.mModified = true;
    const PresetData& edited = mState.mPreset;
    if (inSlot == 0)
    {
        if (edited.mId.mMode == 1 && inIndex >= 0 && static_cast<std::size_t>(inIndex) < edited.mChildren.size())
            NotifySlotPresetChanged(edited.mChildren[static_cast<std::size_t>(inIndex)], 0, inIndex);
        else
            NotifySlotPresetChanged(edited.mId, 0, -1);
        return;
    }
    if (inSlot < 0 || static_cast<std::size_t>(inSlot) > edited.mChildren.size())
        return;
    const std::size_t child = static_cast<std::size_t>(inSlot - 1);
    const PresetDataId& slotId = edited.mChildren[child];
    if (slotId.mMode == 1 && child < edited.mSlotChildren.size() && inIndex >= 0 &&
        static_cast<std::size_t>(inIndex) < edited.mSlotChildren[child].size())
        NotifySlotPresetChanged(edited.mSlotChildren[child][static_cast<std::size_t>(inIndex)], inSlot, inIndex);
    else
        NotifySlotPresetChanged(slotId, inSlot, -1);
}

void IPresetManager::MarkSlotModified(int inSlot)
{
    mState.mModified = true;
    // Carries the id of the whole preset, not of the slot's child; only the slot number tells
    // where the change was.
    NotifySlotPresetChanged(mState.mPreset.mId, inSlot, -1);
}

// Changes the mode and the name of the preset only; the children and values stay as they are.
bool IPresetManager::ConvertSingleToMulti()
{
    PresetData& edited = mState.mPreset;
    presetlog::Log(presetlog::kCategory, kLogNotice, "Convert Single On Slot 1 To Multi ", edited.mId.ToString());
    edited.mId.mMode = 1;
    edited.mId.mName = PresetUtils::kNewMultiName;
    mState.mModified = true;
    NotifyListeners(kCurrentPresetChanged);
    return true;
}

bool IPresetManager::ConvertMultiToSingle(int inSlot)
{
    PresetData& edited = mState.mPreset;
    presetlog::Log(presetlog::kCategory, kLogNotice, "Turn Multi to Single By removing slot ", inSlot);
    edited.mId.mMode = 0;
    // The preset takes over the name of the child in inSlot. If there is no such child it keeps
    // its own.
    if (inSlot >= 1 && static_cast<std::size_t>(inSlot - 1) < edited.mChildren.size())
        edited.mId.mName = edited.mChildren[static_cast<std::size_t>(inSlot - 1)].mName;
    NotifyListeners(kCurrentPresetChanged);
    return true;
}

// Fills the current slot's list with as many copies of its identity as the product has slots, then
// switches the mode to 1. A slot that is already in that mode is left alone.
void IPresetManager::ConvertCurrentEditedPresetFromSingleToMulti(bool inCopyFirstChildToAll)
{
    PRESET_LOG_AT(kLogError, "ConvertCurrentEditedPresetFromSingleToMulti", "Convert Single To Multi ",
                  GetCurrentSlotPresetId().ToString());
    if (GetCurrentSlotPresetId().mMode == 1)
        return;
    // A copy and not a reference: the list may be the one the id belongs to, and the entries must
    // keep the mode from before the switch.
    const PresetDataId slotId = GetCurrentSlotPresetId();
    std::vector<PresetDataId>& children = GetCurrentSlotChildren();
    children.assign(static_cast<std::size_t>(std::max(0, PresetUtils::GetSlotCount(slotId.mInstrumentId))), slotId);
    // Counted here because the assign below may replace the list that children refers to.
    const std::size_t childCount = children.size();
    PresetData& edited = mState.mPreset;
    if (edited.mChildren.size() != edited.mSlotChildren.size())
        edited.mSlotChildren.assign(edited.mChildren.size(), std::vector<PresetDataId>());
    EditedSlotId().mMode = 1;
    // The values of child 0 go to the others through the wrapper, one at a time, so this part
    // needs the wrapper to be set.
    if (inCopyFirstChildToAll && childCount > 1)
        for (std::size_t child = 1; child < childCount; ++child)
            CopyChild(0, static_cast<int>(child));
    UpdatePresetModeParam(mCurrentSlot);
    NotifyListeners(kCurrentPresetChanged);
}

void IPresetManager::ConvertCurrentEditedPresetFromMultiToSingle()
{
    PRESET_LOG_AT(kLogError, "ConvertCurrentEditedPresetFromMultiToSingle", "Convert Multi To Single ",
                  GetCurrentSlotPresetId().ToString());
    // Only the mode goes back; the children list stays in the edited preset.
    EditedSlotId().mMode = 0;
    UpdatePresetModeParam(mCurrentSlot);
    NotifyListeners(kCurrentPresetChanged);
}

bool IPresetManager::CopyChild(int inSourceChild, int inTargetChild)
{
    CheckPresetParamWrapper();
    ScopedPresetLoading loading(*this, mCurrentSlot);
    CopyPresetChild(*mPresetParamWrapper, inSourceChild, inTargetChild, mCurrentSlot);
    return true;
}

bool IPresetManager::ResetChild(int inChild)
{
    CheckPresetParamWrapper();
    ScopedPresetLoading loading(*this, mCurrentSlot);
    return ResetPresetChild(*mPresetParamWrapper, inChild, mCurrentSlot);
}

// Reads one child's values from the wrapper and strips away slot and child, leaving a single
// preset named inId. The edited preset does not change.
PresetData IPresetManager::GetChildAsSinglePreset(const PresetDataId& inId, int inChild)
{
    CheckPresetParamWrapper();
    PresetData preset = GetPresetChildData(*mPresetParamWrapper, inChild, mCurrentSlot);
    if (mCurrentSlot != 0)
    {
        // Values read from a slot are still in slot form. The conversion below gets a host preset
        // with two children and two lists, which the bare values do not have.
        preset.mId.mInstrumentId = kPatchyardRow;
        preset.mChildren.resize(2);
        preset.mSlotChildren.resize(2);
        preset.ConvertPatchyardSlotToPluginSingle(mCurrentSlot);
    }
    // Set after the slot conversion, because the host id written above would otherwise remain. The
    // child's values then move to position 0, where a single has them.
    preset.mId = inId;
    preset.ConvertPresetChildXToChildY(inChild, 0);
    preset.mId.mMode = 0;
    preset.mChildren.clear();
    preset.mSlotChildren.clear();
    return preset;
}

bool IPresetManager::LoadPresetOnSlot(const PresetDataId& inId, int inSourceChild, int inTargetChild)
{
    ScopedPresetLoading loading(*this, mCurrentSlot);
    CheckPresetParamWrapper();
    LoadPresetOnChild(*mPresetParamWrapper, inId, inSourceChild, inTargetChild, mCurrentSlot);
    std::vector<PresetDataId>& children = GetCurrentSlotChildren();
    // The edited preset notes the new identity only after the values are loaded. A target outside
    // the list gets no entry, and listeners are not notified here.
    if (inTargetChild >= 0 && static_cast<std::size_t>(inTargetChild) < children.size())
        children[static_cast<std::size_t>(inTargetChild)] = inId;
    return true;
}

// Writes the slot's preset to the tmp folder below the presets folder and leaves the database
// alone. The name is handed out before it is checked, so the caller has it even when the result is
// false. Slot 0 is no child and gives false.
bool IPresetManager::SaveSlotAsSinglePresetFile(std::string& outPresetName, int inSlot)
{
    if (inSlot == 0)
        return false;
    CheckPresetParamWrapper();
    PresetData preset = mPresetParamWrapper->GetCurrentPresetData(inSlot);
    preset.ConvertPatchyardSlotToPluginSingle(inSlot);
    preset.UpdateVariation();
    SetProductVersions(preset);
    outPresetName = preset.mId.mName;
    // The child's name becomes a file name: the name check and the safe write of the preset files.
    if (!PresetUtils::IsValidPathComponent(outPresetName))
    {
        PRESET_LOG_AT(kLogError, "SaveSlotAsSinglePresetFile", "can not save a preset whose name is not a file name : ",
                      preset.mId.ToString());
        return false;
    }
    return WritePresetFile(mPresetsFolder + "/tmp/" + outPresetName, preset);
}

// ---- child values

PresetData GetPresetChildData(IPresetParamWrapper& inWrapper, int inChild, int inSlot)
{
    PresetData preset;
    for (std::uint32_t id : inWrapper.GetParamsWithSingleId(static_cast<std::uint32_t>(inChild), inSlot))
        inWrapper.StorePresetValues(preset, id);
    return preset;
}

// The values travel through a temporary preset: out of the slot form, from the source child to the
// target child, back into the slot form and into the wrapper. For source 0 and target 2, the ids
// of child 0 are read and only those of child 2 are applied.
bool CopyPresetChild(IPresetParamWrapper& inWrapper, int inSourceChild, int inTargetChild, int inSlot)
{
    PresetData preset = GetPresetChildData(inWrapper, inSourceChild, inSlot);
    if (inSlot != 0)
    {
        preset.mId.mInstrumentId = kPatchyardRow;
        preset.mChildren.resize(2);
        preset.mSlotChildren.resize(2);
        preset.ConvertPatchyardSlotToPluginSingle(inSlot);
    }
    // Replaces the host id that was needed for the conversion above with the identity of the
    // current slot.
    preset.mId = inWrapper.GetPresetManager().GetCurrentSlotPresetId();
    preset.ConvertPresetChildXToChildY(inSourceChild, inTargetChild);
    preset.ConvertPresetToPatchyardSlot(inSlot, 2);
    for (std::uint32_t id : inWrapper.GetParamsWithSingleId(static_cast<std::uint32_t>(inTargetChild), inSlot))
        inWrapper.ApplyPresetValues(preset, id);
    return true;
}

bool ResetPresetChild(IPresetParamWrapper& inWrapper, int inChild, int inSlot)
{
    // A preset without values is applied to each parameter of the child; what a parameter then
    // becomes is decided by the wrapper.
    const PresetData empty;
    for (std::uint32_t id : inWrapper.GetParamsWithSingleId(static_cast<std::uint32_t>(inChild), inSlot))
        inWrapper.ApplyPresetValues(empty, id);
    return true;
}

bool LoadPresetOnChild(IPresetParamWrapper& inWrapper, const PresetDataId& inId, int inSourceChild, int inTargetChild,
                       int inSlot)
{
    PresetData preset;
    IPresetManager& manager = inWrapper.GetPresetManager();
    // Without a controller, or when it does not know the id, the preset stays empty and is applied
    // like that, as ResetPresetChild does.
    if (manager.HasPresetBrowserController())
    {
        const std::string path = manager.GetPresetBrowserController().GetPresetFilePath(inId);
        if (!path.empty())
            ReadPresetFile(path, preset, true, true);
    }
    // A source of -1 names no child and is read as child 0, where a single preset keeps its
    // values.
    preset.ConvertPresetChildXToChildY(inSourceChild == -1 ? 0 : inSourceChild, inTargetChild);
    preset.ConvertPresetToPatchyardSlot(inSlot, 2);
    for (std::uint32_t id : inWrapper.GetParamsWithSingleId(static_cast<std::uint32_t>(inTargetChild), inSlot))
        inWrapper.ApplyPresetValues(preset, id);
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
