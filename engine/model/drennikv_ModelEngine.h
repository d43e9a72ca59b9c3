#pragma once

#include "engine/include/DrennikVEngine.h"
#include "engine/libraries/core/core_SimdLevel.h"
#include "engine/model/drennikv_ModelCoefficients.h"
#include "engine/model/drennikv_ModelStages.h"
#include "engine/model/drennikv_ModelState.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace drennikv
{

// The engine behind DrennikVEngine. Parameter changes are computed into a pending coefficient
// block under the mutex and swapped in; process copies the current block under the same mutex
// and runs the chain on its private copy.
class DrennikVPrivateEngine final : public DrennikVEngine
{
public:
    // Ready to process at 44100 Hz with the default parameters.
    DrennikVPrivateEngine();
    ~DrennikVPrivateEngine() override;

    DrennikVPrivateEngine(const DrennikVPrivateEngine&) = delete;
    DrennikVPrivateEngine& operator=(const DrennikVPrivateEngine&) = delete;

    void resetParameters() override;
    void setSampleRate(int inSampleRate) override;
    void setParameter(int inParameterId, float inNormalizedValue) override;
    float getParameter(int inParameterId) override;
    void getParameterUnit(int inParameterId, char* outText, int inTextSize) override;
    float getParameterPlainValue(int inParameterId) override;
    float normalizedToPlain(int inParameterId, float inNormalizedValue) override;
    void getParameterDisplay(int inParameterId, char* outText, int inTextSize) override;
    void getParameterDisplayForValue(int inParameterId, char* outText, int inTextSize,
                                     float inNormalizedValue) override;
    void getParameterName(int inParameterId, char* outText, int inTextSize) override;
    void process(const float* const* inBuffers, float** outBuffers, int inNumChannels, int inNumSamples) override;
    float getMeter(int inMeterId) override;

    // Coefficient update: the stored values and the sample rate turned into a block's targets.
    // The band operations take normalised values; the block operations read the stored ones.
    // Those that return false met a biquad without a state-variable form and left the block
    // partly written.
    [[nodiscard]] bool computeAllCoefficients(ModelCoefficients& outBlock) const;
    void computeInputGainCoefficients(ChannelCoefficients& outChannel, float inInputGain) const;
    void computeHighShelfCoefficients(ChannelCoefficients& outChannel, float inGain) const;
    void computePresenceCoefficients(ChannelCoefficients& outChannel, float inFrequency, float inGain) const;
    void computeLowShelfCoefficients(ChannelCoefficients& outChannel, float inFrequency, float inGain) const;
    [[nodiscard]] bool computeHighPassCoefficients(bool inOn, ChannelCoefficients& outChannel,
                                                   float inFrequency) const;
    [[nodiscard]] bool computeTransformerCoefficients(ModelCoefficients& outBlock) const;
    void computeMatrixCoefficients(ModelCoefficients& outBlock) const;

    // The instruction-set level the chain runs at: core::initialSimdLevel() from construction.
    // Setting one the processor lacks is refused and returns false; not while processing.
    core::SimdLevel simdLevel() const { return mSimdLevel; }
    bool setSimdLevel(core::SimdLevel inLevel);

    // The block that process copies next (for inspection; not synchronised with updates).
    const ModelCoefficients& currentBlock() const { return *mCurrentBlock; }

    // Runs an update of the pending block under the mutex and swaps it in. An update that
    // returns false (a biquad without a state-variable form) is not swapped in: it is reported
    // once, and the complete current block stays in use.
    template <typename Update>
    void updatePendingBlock(Update inUpdate)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (inUpdate(*mPendingBlock))
        {
            swapAndRefresh();
            return;
        }
        // The next update starts from a complete block again.
        *mPendingBlock = *mCurrentBlock;
        reportFailedUpdate();
    }

private:
    float value(int inParameterId) const { return mParameters[inParameterId].load(std::memory_order_relaxed); }
    bool isLinked() const;
    void storeDefaults();
    // Frees the state and the coefficient blocks that were allocated.
    void freeBlocks();
    void computeEnableFlags(ModelCoefficients& outBlock) const;
    [[nodiscard]] bool computeParameterUpdate(int inParameterId, ModelCoefficients& outBlock) const;
    [[nodiscard]] bool computeChannelUpdate(int inParameterId, int inChannel, ModelCoefficients& outBlock) const;

    void swapAndRefresh();
    void reportFailedUpdate();

    ModelState* mState;
    core::SimdLevel mSimdLevel;
    const StageKernels* mKernels;
    ModelCoefficients* mBlocks[3];
    ModelCoefficients* mCurrentBlock;
    ModelCoefficients* mPendingBlock;
    // How many blocks have been swapped in, and which of them process last copied.
    std::uint64_t mCurrentBlockSerial;
    std::uint64_t mProcessingBlockSerial;
    std::mutex mMutex;
    // Atomic, since getParameter reads them on other threads without the mutex.
    std::atomic<float> mParameters[DrennikVParameterIds::kNumParameters];
    float mSampleRate;
    std::atomic<bool> mFailedUpdateReported;
};

} // namespace drennikv
