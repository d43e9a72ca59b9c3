/*
 * Loads a processor library, asks its exported entry point for a factory and keeps one processor
 * from it for the object's lifetime. The constructor goes as far as Init and the block size; SetUp
 * must come next, because it gives the processor its sample rate and records it for the time
 * information. Process then walks the caller's channel buffers block by block, reusing one data
 * record. The object is itself the handler passed to Init, and it drops the logs and dumps it
 * receives.
 */
#pragma once

// A processor library driven the way the plug-in drives it, without the plug-in: whole blocks of
// the processor's block size, time information filled in, no parameter changes. The reference
// of the end-to-end tests and of the plug-in benchmark.

#include "platform/ScopedNoDenormals.h"
#include "processor/include/ProcessorInterface.h"

#include <dlfcn.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace PluginTest {

class DirectProcessor final : private Corvane::Processor::IProcessorHandler
{
public:
    explicit DirectProcessor(const std::string& inLibraryPath)
    {
        // RTLD_NOW resolves the library's functions here, so a missing one fails with dlerror's
        // text and not in the middle of a render. RTLD_LOCAL keeps its symbols from serving
        // libraries loaded later.
        mLibrary = dlopen(inLibraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!mLibrary)
            throw std::runtime_error("cannot open " + inLibraryPath + ": " + dlerror());
        auto entry = reinterpret_cast<Corvane::Processor::GetProcessorFactoryFunction*>(
            dlsym(mLibrary, Corvane::Processor::kGetProcessorFactorySymbol));
        if (!entry || !(mFactory = entry()))
            throw std::runtime_error("no processor factory in " + inLibraryPath);
        mProcessor = mFactory->CreateProcessor();
        if (!mProcessor || !mProcessor->Init(this))
            throw std::runtime_error("the processor of " + inLibraryPath + " did not initialise");
        mBlockSize = mProcessor->GetBlockSize();
    }

    ~DirectProcessor() override
    {
        if (mProcessor)
        {
            mProcessor->Terminate();
            delete mProcessor;
        }
        // The processor and factory run code of the library, their destructors included, so
        // dlclose has to come last.
        delete mFactory;
        if (mLibrary)
            dlclose(mLibrary);
    }

    // Init was given this object's address and the destructor deletes what the pointers hold, so a
    // copy would delete it twice.
    DirectProcessor(const DirectProcessor&) = delete;
    DirectProcessor& operator=(const DirectProcessor&) = delete;

    std::uint32_t GetBlockSize() const { return mBlockSize; }
    Corvane::Processor::IProcessor_V3& Get() { return *mProcessor; }

    bool SetUp(float inSampleRate)
    {
        mSampleRate = inSampleRate;
        return mProcessor->SetUpProcessing(&inSampleRate);
    }

    // inFrames must be a whole number of blocks, processed with denormals flushed as the contract
    // asks.
    bool Process(const float* const* inInputs, float* const* outOutputs, std::uint32_t inChannels,
                 std::uint32_t inFrames)
    {
        const float* inputs[2] = {};
        float* outputs[2] = {};
        Corvane::Processor::ProcessData_V3 data{};
        data.mTimeInfo.mSampleRate = mSampleRate;
        data.mTimeInfo.mTempo = 120.f;
        data.mTimeInfoV3 = data.mTimeInfo;
        data.mInputs = inputs;
        data.mOutputs = outputs;
        data.mNumInputs = inChannels;
        data.mNumOutputs = inChannels;
        data.mNumSamples = mBlockSize;
        bool ok = true;
        for (std::uint32_t start = 0; start + mBlockSize <= inFrames; start += mBlockSize)
        {
            for (std::uint32_t c = 0; c < inChannels && c < 2; ++c)
            {
                // The record already points at these two arrays; changing their entries is enough
                // to move it to the next block.
                inputs[c] = inInputs[c] + start;
                outputs[c] = outOutputs[c] + start;
            }
            const Corvane::Platform::ScopedNoDenormals noDenormals;
            mProcessor->BeginParameterChanges();
            mProcessor->EndParameterChanges();
            // The call stands left of the &&, so later blocks still run after a failure while the
            // result stays false.
            ok = mProcessor->Process(data) && ok;
        }
        return ok;
    }

private:
    void Log(const char*, int) override {}
    void DumpData(const void*, std::uint32_t) override {}

    void* mLibrary = nullptr;
    Corvane::Processor::IProcessorFactory* mFactory = nullptr;
    Corvane::Processor::IProcessor_V3* mProcessor = nullptr;
    std::uint32_t mBlockSize = 0;
    float mSampleRate = 48000.f;
};

} // namespace PluginTest
