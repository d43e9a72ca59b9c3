#pragma once

#include "jucecorvanelib/src/Preset/PresetData.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IBrowserPresetManager;

// Loads a preset once the audio side is ready: polls the manager's Preload every 20 ms until it
// answers true (at most 599 times, then loads anyway) and then calls its Load. Message thread only.
class PresetLoader : public juce::Timer
{
public:
    static constexpr int kPollPeriodMs = 20;
    // The step at which the load goes ahead without a successful preload.
    static constexpr std::uint64_t kMaxWaitSteps = 600;

    explicit PresetLoader(IBrowserPresetManager& inPresetManager);
    ~PresetLoader() override;
    PresetLoader(const PresetLoader&) = delete;
    PresetLoader& operator=(const PresetLoader&) = delete;

    // InitPresetToLoad's answers.
    static constexpr int kReady = 0;
    static constexpr int kCannotOpen = 1;
    static constexpr int kCannotRead = 2;

    // Arms a request for a preset already at hand; the caller then calls timerCallback once.
    // A newer request replaces one that still waits.
    void SetPresetToLoad(const PresetData& inPreset, std::uint32_t inSlot, const std::string& inPath);

    // Arms a request from a preset file, checked against the running product: kReady, kCannotOpen
    // (no such file) or kCannotRead (unreadable, or saved by a newer version). A main-browser choice
    // goes to inHotswappedSlot while a Multi slot is edited; a slot request whose file cannot be
    // opened empties that slot of the edited preset. Nothing stays armed after a failure.
    int InitPresetToLoad(int inSlot, const std::string& inPath, int inHotswappedSlot, int inRunningInstrument,
                         bool inCheckIdentity);
    // Runs the load at once when a request is pending (a name and a pack).
    void LoadPendingNow();

    // One step of the deferred load.
    void timerCallback() override;

    // Forgets the request (the timer and the wait count are left alone).
    void Reset();

    // Name and pack are non-empty while a request waits.
    const PresetData& GetPendingPreset() const { return mPendingPreset; }
    std::uint32_t GetSlot() const { return mSlot; }
    std::string GetPendingPath() const { return mPendingPath; }
    std::uint64_t GetWaitCount() const { return mWaitCount; }
    // Set by InitPresetToLoad when the preset-hosting product loads a preset that changes the
    // instruments of its slots.
    bool IsSingleOnAnotherInstrument() const { return mSingleOnAnotherInstrument; }
    // The file last loaded on the whole preset; cleared when another preset is prepared for it.
    const std::string& GetLastMainPath() const { return mLastMainPath; }

private:
    void Step();
    // The version check and the slot placement of the preset read from its file.
    int CheckAndPlace(int inSlot, int inHotswappedSlot, int inRunningInstrument);

    IBrowserPresetManager& mPresetManager;
    PresetData mPendingPreset;
    std::uint32_t mSlot = 0;
    std::string mPendingPath;
    bool mSingleOnAnotherInstrument = false;
    std::string mLastMainPath;
    bool mPreloadDone = false;
    std::uint64_t mWaitCount = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
