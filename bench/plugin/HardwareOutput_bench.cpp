// The hardware controller output as the thread that changes parameters sees it: the current values
// of 128 value actions on request, and 1,000 parameter changes heard by the output manager. The
// messages leave on the send thread; only the caller's time is measured (the send thread drains
// the queue between iterations, with the clock stopped).

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/VST3/OutputMidiManager.h"
#include "wrapperlib/tests/FakeMidiOutput.h"
#include "wrapperlib/tests/TestParamController.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace {

namespace WL = Corvane::WrapperLib;

constexpr std::uint32_t kParams = 128;

// 128 parameters, each mirrored on an item of a controller by a value action, on a fake device.
class HardwareRig
{
public:
    HardwareRig()
    {
        WL::InstrumentParamDescArray::deleteInstance();
        auto* tables = WL::InstrumentParamDescArray::getInstance();
        tables->ReserveInstruments(1);
        std::string actions;
        for (std::uint32_t i = 0; i < kParams; ++i)
        {
            const std::string name = "P" + std::to_string(i);
            tables->GetInstrumentDesc(0).AddVstParam(WL::Testing::FloatDescriptor(name));
            actions += "<action type=\"set_value\" version=\"2\" param=\"" + name + "\" itemid=\"" +
                       std::to_string(i % 127 + 1) + "\"/>";
        }
        mParams.GetParamDescProxy().SetInstrumentIndexForSlot(0, 0);
        mParams.ResolveParamIds(0);
        mParams.CreateParameters(0);
        mFake.mPorts->SetDevices({"Desk Out"});
        mManager = std::make_unique<WL::OutputMidiManager>(&mParams, mFake.Seams());
        mManager->LoadFromString("<rootnode><defaultcontroller name=\"Desk\"/><controller name=\"Desk\" "
                                 "midiname=\"Desk Out\">" + actions + "</controller></rootnode>",
                                 [this](const std::string& inName) { return mParams.IdOf(inName); });
        if (!mManager->IsOutputOpen())
            throw std::runtime_error("the fake device did not open");
        mManager->RegisterParamListeners();
    }
    ~HardwareRig()
    {
        mManager->UnregisterParamListeners();
        mManager.reset();
        WL::InstrumentParamDescArray::deleteInstance();
    }

    // Lets the send thread catch up, outside the measured time.
    void Drain(benchmark::State& ioState)
    {
        ioState.PauseTiming();
        mManager->Flush();
        mFake.mPorts->ClearSent();
        ioState.ResumeTiming();
    }

    WL::Testing::TestParamController mParams;
    WL::test::FakeMidiOutput mFake;
    std::unique_ptr<WL::OutputMidiManager> mManager;
};

void BM_SendCurrentValuesOf128Actions(benchmark::State& ioState)
{
    HardwareRig rig;
    for (auto _ : ioState)
    {
        rig.mManager->SendCurrentValues();
        rig.Drain(ioState);
    }
}
BENCHMARK(BM_SendCurrentValuesOf128Actions)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_ThousandChangesHeardByTheOutput(benchmark::State& ioState)
{
    HardwareRig rig;
    float value = 0.0f;
    for (auto _ : ioState)
    {
        for (std::uint32_t change = 0; change < 1000; ++change)
        {
            value = value >= 1.0f ? 0.0f : value + 1.0f / 128.0f;
            rig.mParams.GetParamInterface(change % kParams).SetValue(WL::ParamValue(value), WL::ChangeReason::kController);
        }
        rig.Drain(ioState);
    }
}
BENCHMARK(BM_ThousandChangesHeardByTheOutput)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
