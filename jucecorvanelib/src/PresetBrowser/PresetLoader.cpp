/*
 * Takes one preset request at a time from arming to load. SetPresetToLoad or InitPresetToLoad
 * fills the pending fields, then timerCallback runs Step, which polls the manager's Preload by
 * restarting the timer and at last hands the preset to Load. InitPresetToLoad reads the file
 * itself and lets CheckAndPlace settle the version and the target slot, so Step needs no knowledge
 * of files. Both arming methods start from Reset, so nothing of an earlier request leaks into the
 * next.
 */
#include "jucecorvanelib/src/PresetBrowser/PresetLoader.h"

#include "jucecorvanelib/src/Preset/PresetFiles.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"
#include "jucecorvanelib/src/Preset/PresetUtils.h"
#include "jucecorvanelib/src/PresetBrowser/IBrowserPresetManager.h"

#include <cstdio>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

PresetLoader::PresetLoader(IBrowserPresetManager& inPresetManager) : mPresetManager(inPresetManager) {}

PresetLoader::~PresetLoader()
{
    // The callback works on this object's members and on the manager, so polling ends before they
    // go.
    stopTimer();
}

void PresetLoader::SetPresetToLoad(const PresetData& inPreset, std::uint32_t inSlot, const std::string& inPath)
{
    // Clears mPreloadDone too, so the new preset gets a preload of its own. inPreset must not be
    // the reference GetPendingPreset returns, since this empties it before the copy.
    Reset();
    mPendingPreset = inPreset;
    mSlot = inSlot;
    mPendingPath = inPath;
}

// mLastMainPath is kept as well: it tells what was loaded, not what waits.
void PresetLoader::Reset()
{
    mPendingPreset = PresetData();
    mPendingPath.clear();
    mSlot = 0;
    mSingleOnAnotherInstrument = false;
    mPreloadDone = false;
}

int PresetLoader::InitPresetToLoad(int inSlot, const std::string& inPath, int inHotswappedSlot,
                                   int inRunningInstrument, bool inCheckIdentity)
{
    Reset();
    mSlot = static_cast<std::uint32_t>(inSlot);
    mPendingPath = inPath;

    bool opened = false;
    // Opened only as a probe, to tell a file that cannot be opened from one that opens but cannot
    // be read as a preset.
    if (std::FILE* file = std::fopen(inPath.c_str(), "rb"))
    {
        opened = true;
        std::fclose(file);
    }
    if (!opened && inSlot != 0)
    {
        // A slot request without a file empties that slot of the edited preset.
        mPendingPreset = mPresetManager.GetCurrentPreset();
        mPendingPreset.RemoveSlot(inSlot);
        mPresetManager.MarkSlotModified(inSlot);
        return kReady;
    }
    if (!opened)
    {
        // The path is already set, and slot 0 with a path counts as a request in Step.
        Reset();
        return kCannotOpen;
    }
    if (!ReadPresetFile(inPath, mPendingPreset, inCheckIdentity, false))
    {
        Reset();
        return kCannotRead;
    }
    const int result = CheckAndPlace(inSlot, inHotswappedSlot, inRunningInstrument);
    // A refused request must not stay armed: a timer still running for an earlier one would
    // otherwise load it.
    if (result != kReady)
        Reset();
    return result;
}

int PresetLoader::CheckAndPlace(int inSlot, int inHotswappedSlot, int inRunningInstrument)
{
    PresetDataId& id = mPendingPreset.mId;
    // Only the part before the first point counts: "3.1.4" gives 3, refused when the running
    // product gives 2 for that instrument, while an equal or older major passes. A text such as
    // ".5" leaves stoi nothing to read, so it throws and the preset is refused.
    const std::string::size_type point = id.mInstrumentVersion.find('.');
    if (point != std::string::npos)
    {
        try
        {
            const int major = std::stoi(id.mInstrumentVersion.substr(0, point));
            if (major > static_cast<int>(PresetUtils::GetInstrumentVersion(static_cast<unsigned>(id.mInstrumentId))))
                return kCannotRead;
        }
        catch (const std::exception& exception)
        {
            PRESET_LOG_AT(kLogError, "InitPresetToLoad",
                          "Error while checking if the current plugin's version is compatible with the preset's version",
                          " ", exception.what());
            return kCannotRead;
        }
    }
    PresetUtils::UpdateDeprecatedTypeNames(mPendingPreset);

    // A preset chosen in the main browser goes to the Multi slot being edited.
    if (inSlot == 0 && inHotswappedSlot != 0 && id.mInstrumentId != PresetUtils::kPresetHostRow)
        mSlot = static_cast<std::uint32_t>(inHotswappedSlot);
    // Tests mSlot, not inSlot, because the lines above may just have redirected a main-browser
    // choice to a slot.
    if (mSlot == 0)
    {
        if (inRunningInstrument == PresetUtils::kPresetHostRow && id.mInstrumentId != PresetUtils::kPresetHostRow)
            mPendingPreset.ConvertPresetToPatchyardSlot(1, 0);
        mLastMainPath.clear();
    }
    else
    {
        mPendingPreset.ConvertPresetToPatchyardSlot(static_cast<int>(mSlot), 1);
        mPresetManager.MarkSlotModified(inSlot);
    }
    if (inRunningInstrument != PresetUtils::kPresetHostRow)
        return kReady;

    // The preset-hosting product: does the load change the instrument of a slot it touches?
    const PresetData& edited = mPresetManager.GetCurrentPreset();
    const std::size_t slotCount = static_cast<std::size_t>(PresetUtils::GetSlotCount(PresetUtils::kPresetHostRow));
    // Differing child counts already mean a change. This also keeps the loop from running, so its
    // indexing stays within both lists.
    bool changed = edited.mChildren.size() != slotCount || mPendingPreset.mChildren.size() != slotCount;
    for (std::size_t child = 0; !changed && child < slotCount; ++child)
    {
        // mSlot counts from 1 and children from 0: slot 3 compares child 2 only, while slot 0
        // compares them all.
        const bool concerned = mSlot == 0 || mSlot == child + 1;
        changed = concerned && edited.mChildren[child].mInstrumentId != mPendingPreset.mChildren[child].mInstrumentId;
    }
    if (changed)
    {
        // Happens while the request is being prepared, before any Preload or Load.
        mPresetManager.SetCurrentSlot(0);
        mSingleOnAnotherInstrument = true;
    }
    return kReady;
}

void PresetLoader::LoadPendingNow()
{
    if (!mPendingPreset.mId.mName.empty() && !mPendingPreset.mId.mPack.empty())
        timerCallback();
}

void PresetLoader::timerCallback()
{
    try
    {
        Step();
    }
    catch (const std::exception& exception)
    {
        // A failed load must not keep the request: the manager's conversions wait for it to go.
        PRESET_LOG_AT(kLogError, "timerCallback", "Preset load failed: ", exception.what(), " ",
                      mPendingPreset.mId.ToString());
        Reset();
    }
    catch (...)
    {
        PRESET_LOG_AT(kLogError, "timerCallback", "Preset load failed ", mPendingPreset.mId.ToString());
        Reset();
    }
}

void PresetLoader::Step()
{
    // JUCE timers repeat, so each step stops the timer and only an unfinished preload starts it
    // again. A finished, empty or throwing step thus leaves no timer running.
    stopTimer();
    if (mSlot == 0 && mPendingPath.empty())
        return;
    if (!mPreloadDone)
    {
        ++mWaitCount;
        // The count is tested first, so step 600 no longer asks Preload and falls through to the
        // load. With 20 ms between steps that is about 12 seconds after the first.
        if (mWaitCount < kMaxWaitSteps && !mPresetManager.Preload(mPendingPreset, static_cast<int>(mSlot)))
        {
            startTimer(kPollPeriodMs);
            presetlog::Log(presetlog::kCategory, kLogInfo, "Waiting for preload to succeed");
            return;
        }
        if (mWaitCount >= kMaxWaitSteps)
            PRESET_LOG_AT(kLogError, "timerCallback", "Preload takes too much time to succeed");
    }
    mWaitCount = 0;
    mPreloadDone = true;
    // Load may arm a new request through the manager; the request loaded is this copy.
    const PresetData preset = mPendingPreset;
    if (mSlot == 0)
        mLastMainPath = mPendingPath;
    mPresetManager.Load(preset, static_cast<int>(mSlot));
    Reset();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
