#include "jucecorvanelib/src/PresetBrowser/PresetLoader.h"

#include "jucecorvanelib/src/Preset/IPresetManager.h"
#include "jucecorvanelib/src/Preset/PresetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

PresetLoader::PresetLoader(IPresetManager& inPresetManager) : mPresetManager(inPresetManager) {}

PresetLoader::~PresetLoader()
{
    stopTimer();
}

void PresetLoader::SetPresetToLoad(const PresetData& inPreset, std::uint32_t inSlot, const std::string& inPath)
{
    Reset();
    mPendingPreset = inPreset;
    mSlot = inSlot;
    mPendingPath = inPath;
}

void PresetLoader::Reset()
{
    mPendingPreset = PresetData();
    mPendingPath.clear();
    mSlot = 0;
    mPreloadDone = false;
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
    stopTimer();
    if (mSlot == 0 && mPendingPath.empty())
        return;
    if (!mPreloadDone)
    {
        ++mWaitCount;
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
    mPresetManager.Load(preset, static_cast<int>(mSlot));
    Reset();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
