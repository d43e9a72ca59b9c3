/*
 * Turns parameter values into coefficient blocks and runs audio through the model chain with them.
 * A setter stores its normalised value, computes the pending block under the mutex and swaps it
 * with the current one, raising a serial number. For each audio block, process compares that
 * serial with the one it last copied, takes a private copy if they differ, and runs the chain
 * outside the mutex. The chain's memories in mState are not covered by the mutex, so calls that
 * reset or convert them must not overlap with process. Text and plain-value queries go to the
 * parameter functions and leave the blocks alone.
 */
#include "engine/model/drennikv_ModelEngine.h"

#include "engine/libraries/core/core_AlignedAllocation.h"
#include "engine/libraries/core/core_Assertion.h"
#include "engine/libraries/dsp/containers/dsp_ChannelsBuffer.h"
#include "engine/libraries/dsp/dsp_VectorOps.h"
#include "engine/model/drennikv_ModelChain.h"
#include "engine/model/drennikv_Parameters.h"

#include <cmath>
#include <new>

namespace drennikv
{

namespace
{

constexpr core::ScrambleKey kReportKey = core::makeScrambleKey(0x44524e4bu);
constexpr char kSourceFile[] = "model/drennikv_ModelEngine";
constexpr int kInitialSampleRate = 44100;

// Only builds the report: the condition is passed as text and not evaluated, so the caller tests
// first. The line number is an argument rather than __LINE__, so it stays the same when code
// moves.
#define DRENNIKV_CHECK_PARAMETER_ID(inLine, inParameterId)                                                      \
    CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, inLine,                     \
                          "inParameterId >= 0 && inParameterId < DrennikVParameterIds::kNumParameters",          \
                          core::buildMessage("Invalid parameter ID: ", inParameterId))

#define DRENNIKV_CHECK_NORMALIZED_VALUE(inLine, inNormalizedValue)                                              \
    CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, inLine,                     \
                          "inNormalizedValue >= 0 && inNormalizedValue <= 1",                                    \
                          core::buildMessage("Invalid normalized value: ", inNormalizedValue))

bool isValidId(int inParameterId)
{
    return inParameterId >= 0 && inParameterId < DrennikVParameterIds::kNumParameters;
}

// A NaN fails as well.
bool isNormalized(float inValue)
{
    return inValue >= 0.0f && inValue <= 1.0f;
}

// The parentheses in T() value-initialise the block, so plain number fields start at zero instead
// of holding whatever was in the raw memory. Memory from here must go back through freeBlock,
// since delete does not match placement new on an aligned allocation.
template <typename T>
T* allocateBlock()
{
    void* memory = core::alignedMalloc(static_cast<int>(sizeof(T)));
    return new (memory) T();
}

// Takes the pointer by reference and nulls it, so a second call, or one on a block that was never
// allocated, does nothing.
template <typename T>
void freeBlock(T*& ioBlock)
{
    if (ioBlock != nullptr)
    {
        ioBlock->~T();
        core::alignedFree(ioBlock);
        ioBlock = nullptr;
    }
}

} // namespace

// The scalar kernels are set here because setSimdLevel below already calls through mKernels. The
// processing serial starts at the largest 64-bit value, which differs from the current serial, so
// the first process call copies a block.
DrennikVPrivateEngine::DrennikVPrivateEngine()
    : mState(nullptr), mSimdLevel(core::SimdLevel::kScalar), mKernels(&stageKernels(core::SimdLevel::kScalar)),
      mBlocks{nullptr, nullptr, nullptr}, mCurrentBlock(nullptr), mPendingBlock(nullptr), mCurrentBlockSerial(0),
      mProcessingBlockSerial(~std::uint64_t{0}), mSampleRate(0.0f), mFailedUpdateReported(false)
{
    // A constructor that throws gets no destructor call, so the blocks allocated so far are freed
    // here. Those not reached are still null from the initialiser list and are skipped.
    try
    {
        mState = allocateBlock<ModelState>();
        for (ModelCoefficients*& block : mBlocks)
            block = allocateBlock<ModelCoefficients>();
    }
    catch (...)
    {
        freeBlocks();
        throw;
    }
    // Blocks 0 and 1 trade places as current and pending; block 2 stays out of the swap as
    // process's private copy.
    mCurrentBlock = mBlocks[0];
    mPendingBlock = mBlocks[1];
    // Needs the state and the current block in place. The defaults must then be stored before
    // setSampleRate, which computes the coefficients from the stored values.
    setSimdLevel(core::initialSimdLevel());
    storeDefaults();
    // Ready at once: process must never run on blocks that were never computed.
    setSampleRate(kInitialSampleRate);
}

DrennikVPrivateEngine::~DrennikVPrivateEngine()
{
    std::lock_guard<std::mutex> lock(mMutex);
    freeBlocks();
}

bool DrennikVPrivateEngine::setSimdLevel(core::SimdLevel inLevel)
{
    if (!core::isSimdLevelSupported(inLevel))
        return false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // The wider kernels may hold the equaliser's state in a lane image laid out for their
        // register width. The outgoing kernels write it back to the sections before mKernels
        // changes; the new level would otherwise miss that state or load it in the wrong layout.
        mKernels->mEqualiserToSections(*mCurrentBlock, *mState);
    }
    mSimdLevel = inLevel;
    mKernels = &stageKernels(inLevel);
    return true;
}

void DrennikVPrivateEngine::freeBlocks()
{
    freeBlock(mState);
    for (ModelCoefficients*& block : mBlocks)
        freeBlock(block);
}

void DrennikVPrivateEngine::storeDefaults()
{
    for (int id = 0; id < DrennikVParameterIds::kNumParameters; ++id)
        mParameters[id].store(getParameterDefault(id), std::memory_order_relaxed);
}

void DrennikVPrivateEngine::resetParameters()
{
    storeDefaults();
    // The stored values and what is heard must agree.
    updatePendingBlock([this](ModelCoefficients& block) { return computeAllCoefficients(block); });
}

void DrennikVPrivateEngine::setSampleRate(int inSampleRate)
{
    if (!(inSampleRate > 0))
    {
        CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, 81, "inSampleRate > 0",
                              core::buildMessage("Invalid sample rate: ", inSampleRate));
        // No design holds at such a rate; the previous rate stays in use.
        return;
    }
    // Goes through float so that the state and mSampleRate hold the same rate even where an int
    // does not fit a float exactly: 16777217 becomes 16777216 in both.
    const double sampleRate = static_cast<double>(static_cast<float>(inSampleRate));
    mState->reset();
    mState->setSampleRate(sampleRate);
    updatePendingBlock([this, inSampleRate](ModelCoefficients& block) {
        // Set inside the update, hence under the mutex, and before the coefficients that depend on
        // it are computed.
        mSampleRate = static_cast<float>(inSampleRate);
        return computeAllCoefficients(block);
    });
}

void DrennikVPrivateEngine::setParameter(int inParameterId, float inNormalizedValue)
{
    if (!isValidId(inParameterId))
    {
        DRENNIKV_CHECK_PARAMETER_ID(95, inParameterId);
        return;
    }
    if (!isNormalized(inNormalizedValue))
    {
        DRENNIKV_CHECK_NORMALIZED_VALUE(96, inNormalizedValue);
        // A NaN would poison the coefficients and the filter memories for good.
        if (std::isnan(inNormalizedValue))
            return;
        // NaN has already returned, so the value lies below 0 or above 1: -0.2 becomes 0 and 1.5
        // becomes 1.
        inNormalizedValue = inNormalizedValue < 0.0f ? 0.0f : 1.0f;
    }
    // Stored before the update, which reads the stored values. getParameter takes no mutex and can
    // therefore return the new value shortly before its coefficients are swapped in.
    mParameters[inParameterId].store(inNormalizedValue, std::memory_order_relaxed);
    updatePendingBlock(
        [this, inParameterId](ModelCoefficients& block) { return computeParameterUpdate(inParameterId, block); });
}

float DrennikVPrivateEngine::getParameter(int inParameterId)
{
    if (!isValidId(inParameterId))
    {
        DRENNIKV_CHECK_PARAMETER_ID(168, inParameterId);
        return 0.0f;
    }
    return value(inParameterId);
}

void DrennikVPrivateEngine::getParameterUnit(int inParameterId, char* outText, int inTextSize)
{
    if (!isValidId(inParameterId))
        DRENNIKV_CHECK_PARAMETER_ID(174, inParameterId);
    copyText(drennikv::getParameterUnit(inParameterId), outText, inTextSize);
}

float DrennikVPrivateEngine::getParameterPlainValue(int inParameterId)
{
    if (!isValidId(inParameterId))
    {
        DRENNIKV_CHECK_PARAMETER_ID(212, inParameterId);
        return 0.0f;
    }
    return normalizedToPlain(inParameterId, value(inParameterId));
}

float DrennikVPrivateEngine::normalizedToPlain(int inParameterId, float inNormalizedValue)
{
    if (!isValidId(inParameterId))
    {
        DRENNIKV_CHECK_PARAMETER_ID(218, inParameterId);
        return 0.0f;
    }
    // Unlike in setParameter, an out-of-range value is reported but passed on unclamped.
    if (!isNormalized(inNormalizedValue))
        DRENNIKV_CHECK_NORMALIZED_VALUE(219, inNormalizedValue);
    // The namespace qualifier is essential: without it the name finds this member, which would
    // call itself endlessly.
    return drennikv::normalizedToPlain(inParameterId, inNormalizedValue);
}

void DrennikVPrivateEngine::getParameterDisplay(int inParameterId, char* outText, int inTextSize)
{
    if (!isValidId(inParameterId))
    {
        DRENNIKV_CHECK_PARAMETER_ID(278, inParameterId);
        copyText("", outText, inTextSize);
        return;
    }
    getParameterDisplayForValue(inParameterId, outText, inTextSize, value(inParameterId));
}

void DrennikVPrivateEngine::getParameterDisplayForValue(int inParameterId, char* outText, int inTextSize,
                                                        float inNormalizedValue)
{
    // Reports at most one problem, the ID first, and asks for the text in either case.
    if (!isValidId(inParameterId))
        DRENNIKV_CHECK_PARAMETER_ID(284, inParameterId);
    else if (!isNormalized(inNormalizedValue))
        DRENNIKV_CHECK_NORMALIZED_VALUE(285, inNormalizedValue);
    copyText(getParameterValueText(inParameterId, inNormalizedValue), outText, inTextSize);
}

void DrennikVPrivateEngine::getParameterName(int inParameterId, char* outText, int inTextSize)
{
    if (!isValidId(inParameterId))
        DRENNIKV_CHECK_PARAMETER_ID(331, inParameterId);
    copyText(drennikv::getParameterName(inParameterId), outText, inTextSize);
}

void DrennikVPrivateEngine::process(const float* const* inBuffers, float** outBuffers, int inNumChannels,
                                    int inNumSamples)
{
    const bool samplesValid = inNumSamples > 0 && inNumSamples <= kDrennikVMaxBufferSize;
    const bool channelsValid = inNumChannels > 0 && inNumChannels <= kDrennikVMaxNumChannels;
    if (!samplesValid)
        CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, 370,
                              "inNumSamples > 0 && inNumSamples <= kDrennikVMaxBufferSize",
                              core::buildMessage("Number of samples is too large: ", inNumSamples));
    if (!channelsValid)
        CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, 371,
                              "inNumChannels > 0 && inNumChannels <= kDrennikVMaxNumChannels",
                              core::buildMessage("Invalid number of channels: ", inNumChannels));
    // The buffers hold two channels of 32 samples; larger counts would run past them.
    if (!samplesValid || !channelsValid)
        return;

    dsp::ChannelsBuffer<kDrennikVMaxNumChannels, kDrennikVMaxBufferSize> input;
    dsp::ChannelsBuffer<kDrennikVMaxNumChannels, kDrennikVMaxBufferSize> output;
    input.init(inNumChannels, inNumSamples);
    output.init(inNumChannels, inNumSamples);
    // All input is converted before any output is written, so outBuffers may be the same memory as
    // inBuffers.
    for (int c = 0; c < inNumChannels; ++c)
        dsp::vec::finiteFloatToDouble(inBuffers[c], input.getChannel(c), inNumSamples);

    ModelCoefficients& processingBlock = *mBlocks[2];
    {
        // Held for the comparison and copy alone, so an update never waits for the chain to run,
        // though process can wait for an update being computed.
        std::lock_guard<std::mutex> lock(mMutex);
        // A copy only when another block was swapped in since the last: it is a few kilobytes.
        if (mProcessingBlockSerial != mCurrentBlockSerial)
        {
            // Updates between two audio blocks collapse into one copy: if serial 5 was copied last
            // and three updates follow, the next call copies the block of serial 8 once.
            processingBlock = *mCurrentBlock;
            mProcessingBlockSerial = mCurrentBlockSerial;
        }
    }

    processModel(input.getChannels(), output.getChannels(), inNumSamples, inNumChannels, processingBlock, *mState,
                 *mKernels);

    for (int c = 0; c < inNumChannels; ++c)
        dsp::vec::doubleToFloat(output.getChannel(c), outBuffers[c], inNumSamples);
}

float DrennikVPrivateEngine::getMeter(int inMeterId)
{
    if (!(inMeterId >= 0 && inMeterId < DrennikVMeterIds::kNumMeters))
    {
        CORE_REPORT_ASSERTION(core::kSeverityDetailedAssertion, kReportKey, kSourceFile, 390,
                              "inMeterId >= 0 && inMeterId < DrennikVMeterIds::kNumMeters",
                              core::buildMessage("Invalid meter ID: ", inMeterId));
        return 0.0f;
    }
    // The value belongs to the last processed block. processModel zeroes every channel's meter
    // first, so the second channel reads 0 after a mono block, and both read 0 once the effect is
    // off and faded out.
    return static_cast<float>(mState->mChannels[inMeterId].mMeter);
}

// Call with the mutex held. Copying the new current block back into the pending one matters
// because a parameter update may rewrite just part of a block; it would otherwise build on targets
// that are one update old.
void DrennikVPrivateEngine::swapAndRefresh()
{
    ModelCoefficients* const previous = mCurrentBlock;
    mCurrentBlock = mPendingBlock;
    mPendingBlock = previous;
    ++mCurrentBlockSerial;
    *mPendingBlock = *mCurrentBlock;
}

void DrennikVPrivateEngine::reportFailedUpdate()
{
    // exchange returns the previous value, so the first failure alone gets past this line; the
    // flag is never cleared, which limits the report to once per engine.
    if (mFailedUpdateReported.exchange(true))
        return;
    CORE_REPORT_ASSERTION(core::kSeverityAssertion, kReportKey, kSourceFile, 140,
                          "dsp::computeSvfCoefficients(inDfCoefficients, outSvfCoefficients)",
                          std::string("No state-variable form; the previous coefficients stay in use"));
}

} // namespace drennikv
