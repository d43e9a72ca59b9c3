#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"

#include "basictools/ProcessMark.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/PlaylistFile.h"

#include <boost/filesystem.hpp>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr const char* kCategory = "database";
constexpr const char* kUpdateMarker = "DBUpdate";
constexpr const char* kUpdateCounter = "UpdateCounter";

template <typename... Parts>
void Log(ELogLevel inLevel, const Parts&... inParts)
{
    CLog::getInstance()->buildLog(kCategory, inLevel, inParts...);
}

// The controllers that started an update, for the module's exit. Namespace-scope objects: made
// when the module loads, so they outlive the exit hook, which is made later.
std::mutex sUpdatingControllersMutex;
std::set<PresetBrowserController*> sUpdatingControllers;
bool sUpdatesStoppedAtExit = false;
// The update tasks of this process that have not ended: a marker naming this process stands for
// one of them, or for none when an update could not write its end (a full disk).
std::atomic<int> sUpdateTasksRunning{0};

std::uint64_t NowInSeconds()
{
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The marker names the process that runs the update: "1 <pid>-<start>", "0" once it has finished.
// Not kept: a forked child is a process of its own.
std::string OwnUpdateMarker()
{
    return "1 " + ProcessMark::OfThisProcess().ToText();
}

// A marker is honoured while the process it names runs (another instance of this process, or of
// another host): one that ended part-way, killed or crashed, left it for the next start to take
// over. An earlier version's "1" names no process: honoured while it is young.
bool IsUpdateMarkerHonoured(const std::string& inMarker, std::uint64_t inStamp)
{
    if (inMarker.empty() || inMarker == "0")
        return false;
    constexpr const char* kNamedPrefix = "1 ";
    if (inMarker.compare(0, 2, kNamedPrefix) == 0)
    {
        const std::optional<ProcessMark> owner = ProcessMark::FromText(inMarker.substr(2));
        const ProcessMark self = ProcessMark::OfThisProcess();
        if (owner && owner->mPid == self.mPid && owner->mStartTicks == self.mStartTicks)
            return sUpdateTasksRunning.load() > 0;
        return owner && owner->IsRunning();
    }
    const std::uint64_t now = NowInSeconds();
    const std::uint64_t age = now > inStamp ? now - inStamp : inStamp - now;
    return age <= PresetBrowserController::kUpdateMarkerLifetimeSeconds;
}

} // namespace

PresetBrowserController::PresetBrowserController(const std::string& inDatabasePath,
                                                 IBrowserPresetManager* inPresetManager,
                                                 const std::vector<std::string>& inProductNames)
    : mPresetManager(inPresetManager)
    , mModel(inDatabasePath, inProductNames)
    , mNameList(inProductNames)
    , mInstrumentId(PresetUtils::GetCurrentInstrumentId())
    , mIsEffect(PresetUtils::IsCurrentProductEffect())
{
    ClaimUpdate();
}

PresetBrowserController::~PresetBrowserController()
{
    {
        std::lock_guard<std::mutex> lock(sUpdatingControllersMutex);
        sUpdatingControllers.erase(this);
    }
    stopTimer(kWatchTimer);
    stopTimer(kCursorTimer);
    std::lock_guard<std::recursive_mutex> callbacks(mTimerWorkMutex);
    StopUpdate();
    try
    {
        PlaylistFile::SaveToFile(this);
    }
    catch (...)
    {
        Log(kLogError, "Playlists not saved when the preset browser closed");
    }
}

void PresetBrowserController::ClaimUpdate()
{
    std::string former;
    std::uint64_t stamp = 0;
    bool claimed = false;
    const int code = mModel.ClaimStatus(kUpdateMarker, OwnUpdateMarker(), IsUpdateMarkerHonoured, former, stamp,
                                        claimed, SQLITE_CHECKPOINT_FULL);
    // Also when another instance runs the update: the timer watches its marker to the end.
    mHoldsUpdateMarker = true;
    if (code != 0 || !claimed)
    {
        startTimer(kWatchTimer, kWatchPeriodMs);
        return;
    }
    try
    {
        StartUpdate();
    }
    catch (...)
    {
        // No update runs: the marker would hold the other instances off while this process lives.
        mModel.WriteStatus(kUpdateMarker, "0");
        throw;
    }
    startTimer(kWatchTimer, kWatchPeriodWhileUpdatingMs);
}

void PresetBrowserController::StopAllUpdatesAtExit()
{
    std::lock_guard<std::mutex> lock(sUpdatingControllersMutex);
    sUpdatesStoppedAtExit = true;
    for (PresetBrowserController* controller : sUpdatingControllers)
        controller->StopUpdate();
}

void PresetBrowserController::StopUpdate()
{
    if (mUpdateTask.valid())
    {
        {
            // Under the handshake's lock: a task between its look at the flag and its wait would
            // otherwise miss the notification and wait for ever.
            std::lock_guard<std::mutex> lock(mHandshakeMutex);
            mStopUpdate.store(true);
        }
        mHandshake.notify_all();
        // A long statement of the task stops now; the task sees the stop before its next one.
        {
            std::lock_guard<std::mutex> lock(mTaskDatabaseMutex);
            if (mTaskDatabase)
                mTaskDatabase->Interrupt();
        }
        if (mUpdateTask.wait_for(std::chrono::seconds(kStopWaitSeconds)) != std::future_status::ready)
            Log(kLogError, "Database update still running ", kStopWaitSeconds, " s after it was asked to stop");
        try
        {
            mUpdateTask.get();
        }
        catch (const std::exception& error)
        {
            Log(kLogError, "Database update ended with an exception: ", error.what());
        }
        catch (...)
        {
            Log(kLogError, "Database update ended with an unknown exception");
        }
        mUpdatePending.store(false);
    }
}

void PresetBrowserController::StartUpdate()
{
    std::lock_guard<std::mutex> lock(sUpdatingControllersMutex);
    if (sUpdatesStoppedAtExit)
        return;
    mUpdatePending.store(true);
    ++sUpdateTasksRunning;
    try
    {
        mUpdateTask = std::async(std::launch::async, [this] { RunUpdateTask(); });
    }
    catch (...)
    {
        --sUpdateTasksRunning;
        throw;
    }
    sUpdatingControllers.insert(this);
}

void PresetBrowserController::RunUpdateTask()
{
    struct SEnded
    {
        ~SEnded() { --sUpdateTasksRunning; }
    } ended;
    try
    {
        // The task writes through a connection of its own, so message-thread statements never
        // land inside its transactions.
        Database database(mModel.GetDatabasePath(), PresetBrowserModel::kBusyTimeoutMs, false);
        // Known by thread id, not thread-local storage: a loaded module's dynamic TLS outlives
        // its unloading in the threads that touched it.
        struct SConnectionScope
        {
            PresetBrowserController& mOwner;
            ~SConnectionScope()
            {
                std::lock_guard<std::mutex> lock(mOwner.mTaskDatabaseMutex);
                mOwner.mTaskThread = std::thread::id();
                mOwner.mTaskDatabase = nullptr;
            }
        } scope{*this};
        {
            std::lock_guard<std::mutex> lock(mTaskDatabaseMutex);
            mTaskDatabase = &database;
        }
        mTaskThread = std::this_thread::get_id();
        WaitAtUpdateGate();
        populateDatabase();
    }
    catch (const std::exception& error)
    {
        Log(kLogError, "Error during populateDatabase: ", error.what());
        FinishDatabaseUpdate();
    }
}

void PresetBrowserController::WaitAtUpdateGate() const
{
    const char* gate = std::getenv(kUpdateGateVariable);
    if (gate == nullptr || *gate == '\0')
        return;
    boost::system::error_code error;
    while (!mStopUpdate.load() && boost::filesystem::exists(gate, error))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

bool PresetBrowserController::IsOnUpdateTask() const
{
    return mTaskThread.load() == std::this_thread::get_id();
}

Database& PresetBrowserController::Db()
{
    if (IsOnUpdateTask())
        return *mTaskDatabase;
    return mModel.GetDatabase();
}

void PresetBrowserController::timerCallback(int inTimerId)
{
    // Nothing may leave a timer callback into the message loop.
    try
    {
        std::lock_guard<std::recursive_mutex> callbacks(mTimerWorkMutex);
        if (inTimerId == kWatchTimer)
            WatchTimer();
        else if (inTimerId == kCursorTimer)
            CursorTimer();
    }
    catch (const std::exception& error)
    {
        Log(kLogError, "Preset browser timer ", inTimerId, ": ", error.what());
    }
    catch (...)
    {
        Log(kLogError, "Preset browser timer ", inTimerId, ": unknown exception");
    }
}

void PresetBrowserController::CollectUpdateTask()
{
    mUpdateTask.get();
    mUpdatePending.store(false);
    mResultsChanged.store(false);
    startTimer(kWatchTimer, kWatchPeriodMs);
    if (mPlaylistsChangedDuringUpdate.exchange(false))
        OnPlaylistsChanged();
    RefreshPanelsAndResults(false);
}

void PresetBrowserController::WatchTimer()
{
    if (mUpdateTask.valid() &&
        mUpdateTask.wait_for(std::chrono::milliseconds(1)) == std::future_status::ready)
    {
        CollectUpdateTask();
        return;
    }
    if (mResultsChanged.load())
    {
        // The task waits for the rows of each folder to be shown; it is released even when the
        // refresh fails, or it would wait until the controller ends.
        try
        {
            RefreshPanelsAndResults(false);
        }
        catch (...)
        {
            ReleaseUpdateTask();
            throw;
        }
        ReleaseUpdateTask();
        return;
    }
    if (mUpdateTask.valid())
        return;

    std::string counter;
    std::uint64_t stamp = 0;
    bool changed = mModel.ReadStatus(kUpdateCounter, counter, stamp) == 0 && counter != mLastUpdateCounter;
    std::string marker;
    const bool markerRead = mHoldsUpdateMarker.load() && mModel.ReadStatus(kUpdateMarker, marker, stamp) == 0;
    const bool finished = markerRead && marker == "0";
    if (markerRead && !finished && !IsUpdateMarkerHonoured(marker, stamp))
    {
        // The instance that ran the update ended part-way: this one takes it over.
        Log(kLogWarning, "The index update of an instance that has ended is taken over");
        ClaimUpdate();
        return;
    }

    Database& database = Db();
    std::vector<std::string> names;
    database.executeForList("SELECT DISTINCT name FROM Instruments WHERE category_id IS NULL", names);
    if (!names.empty())
    {
        Log(kLogWarning, "Categories invalid, refresh instrument id on database.");
        changed = true;
        mModel.AddInstruments(names, false);
    }
    std::vector<std::string> paths;
    database.executeForList("SELECT DISTINCT pi.file_path FROM Preset_Id pi INNER JOIN Instruments i ON i.key_id = "
                            "pi.instrument_key INNER JOIN Variations v ON v.key_id = pi.instrument_variation_key_id "
                            "WHERE v.name IN ('Undefined', 'Dual', 'Split', 'Multi')",
                            paths);
    for (const std::string& path : paths)
    {
        Log(kLogWarning, path, " with variations invalid : update on database.");
        RefreshPresetVariation(path);
    }
    if (!paths.empty() || changed || finished)
    {
        mLastUpdateCounter = counter;
        UpdateVariations();
        RefreshPanelsAndResults(false);
    }
    if (finished)
        mHoldsUpdateMarker = false;
}

void PresetBrowserController::CursorTimer()
{
    stopTimer(kCursorTimer);
    const std::int32_t row = mModel.CommitCursor();
    if (row == -1)
        return;
    if (!mPresetBrowser)
    {
        // No screen announces the choice to the toolbar's loading: the hardware's choice loads here.
        LoadResult(row);
        return;
    }
    mPresetBrowser->SelectResultRow(row);
    mPresetBrowser->ScrollToRow(-1);
}

void PresetBrowserController::RefreshPanelsAndResults(bool inRefilter)
{
    // New packs, types and playlists reach the panels before the results that may use them.
    UpdateSmartFilledComponents(inRefilter);
    if (mPresetBrowser)
        mPresetBrowser->UpdateResults(true, true);
}

void PresetBrowserController::MarkResultsChanged()
{
    std::lock_guard<std::mutex> lock(mHandshakeMutex);
    mResultsChanged.store(true);
}

void PresetBrowserController::ReleaseUpdateTask()
{
    {
        std::lock_guard<std::mutex> lock(mHandshakeMutex);
        mResultsChanged.store(false);
    }
    mHandshake.notify_all();
}

bool PresetBrowserController::WaitForResultsShown()
{
    std::unique_lock<std::mutex> lock(mHandshakeMutex);
    mHandshake.wait(lock, [this] { return !mResultsChanged.load() || mStopUpdate.load(); });
    return !mStopUpdate.load();
}

void PresetBrowserController::RefreshUpdateMarker()
{
    // A long update keeps its marker young, so no other instance starts a second one.
    PresetBrowserModel::WriteStatus(Db(), kUpdateMarker, OwnUpdateMarker());
}

void PresetBrowserController::FinishDatabaseUpdate()
{
    Database& database = Db();
    PresetBrowserModel::WriteStatus(database, kUpdateMarker, "0");
    PresetBrowserModel::WriteStatus(database, kUpdateCounter, "0");
    database.WalCheckpoint(SQLITE_CHECKPOINT_PASSIVE);
    mHoldsUpdateMarker = false;
}

void PresetBrowserController::IncrementUpdateCounter()
{
    Database& database = Db();
    std::string value;
    std::uint64_t stamp = 0;
    if (PresetBrowserModel::ReadStatus(database, kUpdateCounter, value, stamp) == 0)
    {
        const unsigned long long count = value.empty() ? 0ULL : std::strtoull(value.c_str(), nullptr, 10) + 1;
        PresetBrowserModel::WriteStatus(database, kUpdateCounter, value.empty() ? "0" : std::to_string(count));
    }
    database.WalCheckpoint(SQLITE_CHECKPOINT_PASSIVE);
}

std::string PresetBrowserController::BuildInstrumentCondition(const std::vector<std::string>& inInstrumentIds,
                                                              bool inWithoutModeTerms,
                                                              bool inShowPairedInstruments) const
{
    if (inInstrumentIds.empty())
        return std::string();
    std::string condition;
    for (const std::string& text : inInstrumentIds)
    {
        // The ids are the model's own decimal texts; anything else never reaches the SQL.
        char* end = nullptr;
        const long id = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || *end != '\0')
            continue;
        condition += condition.empty() ? "(" : " OR ";
        condition += "(pi.instrument_key='" + std::to_string(id) + "'";
        if (!inWithoutModeTerms)
        {
            const int rule = PresetUtils::GetPresetModeFilter(static_cast<int>(id));
            if (rule == 1)
                condition += " AND pi.mode=1";
            else if (rule == 0)
                condition += " AND pi.mode=0";
        }
        condition += ")";
    }
    if (condition.empty())
        return condition;
    condition += ")";
    const std::string exclusion = GetPairedInstrumentExclusion(inShowPairedInstruments);
    if (!exclusion.empty())
        condition += " AND " + exclusion;
    return condition;
}

std::string PresetBrowserController::GetPairedInstrumentExclusion(bool inShowPaired) const
{
    if (inShowPaired || PresetUtils::GetCurrentInstrumentId() != PresetUtils::kPresetHostRow)
        return std::string();
    std::string exclusion;
    for (const auto& pair : PresetUtils::kPairedInstruments)
    {
        exclusion += exclusion.empty() ? "(" : " AND ";
        exclusion += "pi.instrument_key!='" + std::to_string(pair.first) + "'";
    }
    if (!exclusion.empty())
        exclusion += ")";
    return exclusion;
}

std::string PresetBrowserController::GetCanonicalPath(const std::string& inPath)
{
    boost::system::error_code error;
    const boost::filesystem::path canonical = boost::filesystem::canonical(inPath, error);
    return error ? inPath : canonical.string();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
