#pragma once

#include "wrapperlib/src/CorvaneProcessor/SpscRing.h"
#include "wrapperlib/src/VST2/NKSHostNotifier.h"
#include "wrapperlib/src/VST2/Vst2ProcessLists.h"
#include "wrapperlib/src/VST2/vst2_abi.h"
#include "wrapperlib/src/VST3/ValuePump.h"

#include "base/source/fobject.h"
#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/gui/iplugview.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corvane {
namespace WrapperLib {

class BaseController;

// The plug-in seen by a VST 2 host: one audio component and one edit controller of the module's
// factory, connected to each other directly, behind the VST 2 effect record.
//
// Threads. The dispatcher runs on the host's main thread. processReplacing, kProcessEvents and the
// parameter calls may come from the audio thread: they take no lock and allocate nothing. Values
// cross between the threads through per-parameter atomics (last value wins) and a ring for the
// controllers' helper values; a 20 ms pump on the message thread hands them to the controller.
class Vst2Wrapper final : public Steinberg::FObject, public Steinberg::Vst::IComponentHandler
{
public:
    struct Description
    {
        Steinberg::FUID mProcessorClass;
        Steinberg::FUID mControllerClass;
        std::int32_t mUniqueId = 0;
        std::int32_t mVersion = 0;
        std::string mName;
        std::string mVendor;
    };

    // Blocks longer than this are cut into pieces for the audio component.
    static constexpr std::int32_t kMaxBlock = 4096;
    static constexpr std::uint32_t kChunkVersion = 1;
    static constexpr int kMidiChannels = 16;
    static constexpr int kMidiControllers = 130; // 0..127, 128 channel pressure, 129 pitch bend

    // The effect record of a new, set-up plug-in; null (logged) when the host gives no callback
    // or the plug-in cannot be set up. The host's kClose deletes it.
    static vst2::Effect* Create(vst2::HostCallback inHost, Steinberg::IPluginFactory* inFactory,
                                const Description& inDescription);

    // --- IComponentHandler: the controller's edits go to the host and to the component's next block.
    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID inId) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID inId,
                                              Steinberg::Vst::ParamValue inValue) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID inId) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 inFlags) override;

    OBJ_METHODS(Vst2Wrapper, Steinberg::FObject)
    DEFINE_INTERFACES
        DEF_INTERFACE(Steinberg::Vst::IComponentHandler)
    END_DEFINE_INTERFACES(Steinberg::FObject)
    REFCOUNT_METHODS(Steinberg::FObject)

private:
    struct Parameter
    {
        Steinberg::Vst::ParamID mId = 0;
        std::atomic<float> mValue{0.0f};
        std::atomic<bool> mToComponent{false};
        std::atomic<bool> mToController{false};
    };
    struct HelperValue
    {
        Steinberg::Vst::ParamID mId = 0;
        float mValue = 0.0f;
    };
    struct PendingEvent
    {
        std::int32_t mOffset = 0;
        unsigned char mBytes[3] = {};
    };

    Vst2Wrapper(vst2::HostCallback inHost, const Description& inDescription);
    ~Vst2Wrapper() override;

    bool SetUp(Steinberg::IPluginFactory* inFactory);
    void TearDown();

    static std::intptr_t DispatchEntry(vst2::Effect* inEffect, std::int32_t inOpcode, std::int32_t inIndex,
                                       std::intptr_t inValue, void* inPtr, float inOpt);
    static void ProcessReplacingEntry(vst2::Effect* inEffect, float** inInputs, float** inOutputs,
                                      std::int32_t inFrames);
    static void ProcessAccumulatingEntry(vst2::Effect*, float**, float**, std::int32_t) {}
    static void SetParameterEntry(vst2::Effect* inEffect, std::int32_t inIndex, float inValue);
    static float GetParameterEntry(vst2::Effect* inEffect, std::int32_t inIndex);

    std::intptr_t Dispatch(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                           float inOpt);
    void ProcessReplacing(float** inInputs, float** inOutputs, std::int32_t inFrames);
    void SetParameter(std::int32_t inIndex, float inValue);
    float GetParameter(std::int32_t inIndex) const;
    void ProcessEvents(const vst2::Events* inEvents);
    void ProcessPiece(float** inInputs, float** inOutputs, std::int32_t inOffset, std::int32_t inFrames);

    void SetMains(bool inOn);
    void UpdateLatency();
    // The controller's view of the MIDI controllers: which parameter each (channel, controller)
    // drives. Message thread.
    void RebuildMidiTable();
    void RefreshValuesFromController();
    // Message thread: values set by the host and helper values reach the controller.
    void PumpToController();
    // The values the host has set since the last pump reach the controller (each once, whichever
    // thread gets there first). A caller returns only once every value taken, by it or by another
    // thread, has reached the controller.
    void DeliverHostValues();
    std::intptr_t GetChunk(void** outData);
    bool SetChunk(const void* inData, std::intptr_t inSize);
    std::intptr_t ParamText(std::int32_t inOpcode, std::int32_t inIndex, char* outText);
    std::intptr_t Editor(std::int32_t inOpcode, std::intptr_t inValue, void* inPtr);
    std::string HostProductName();
    std::intptr_t CallHost(std::int32_t inOpcode, std::int32_t inIndex, std::intptr_t inValue, void* inPtr,
                           float inOpt);
    std::int32_t IndexOf(Steinberg::Vst::ParamID inId) const;

    vst2::Effect mEffect{};
    vst2::HostCallback mHost;
    Description mDescription;
    NKSHostNotifier mNotifier;

    // The SDK's host application is not reference counted: owned here, outliving both components.
    class HostContext;
    std::unique_ptr<HostContext> mHostContext;
    Steinberg::IPtr<Steinberg::Vst::IComponent> mComponent;
    Steinberg::IPtr<Steinberg::Vst::IAudioProcessor> mProcessor;
    Steinberg::IPtr<Steinberg::Vst::IEditController> mController;
    BaseController* mBaseController = nullptr;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mComponentPoint;
    Steinberg::IPtr<Steinberg::Vst::IConnectionPoint> mControllerPoint;
    Steinberg::IPtr<Steinberg::IPlugView> mView;
    bool mModuleEntered = false;
    bool mComponentInitialised = false;
    bool mControllerInitialised = false;

    // Host-visible parameters by index: fixed once set up.
    std::unique_ptr<Parameter[]> mParameters;
    std::int32_t mParameterCount = 0;
    std::unordered_map<Steinberg::Vst::ParamID, std::int32_t> mIndexById;
    std::array<std::atomic<std::int64_t>, kMidiChannels * kMidiControllers> mMidiTable;
    SpscRing<HelperValue, 1024> mHelperValues;

    double mSampleRate = 44100.0;
    std::int32_t mBlockSize = 1024;
    bool mActive = false;
    std::atomic<bool> mProcessing{false};

    // Audio thread only.
    Vst2ParameterChanges mChanges;
    Vst2EventList mEvents;
    std::array<PendingEvent, Vst2EventList::kMaxEvents> mPendingEvents{};
    std::int32_t mPendingEventCount = 0;
    std::array<float, kMaxBlock> mSilence{};

    std::vector<std::uint8_t> mChunk;
    vst2::Rect mEditorRect{};
    // Held while values are delivered: a chunk written while the pump had taken a value but not
    // yet set it lacked that value. Never taken on the audio thread.
    std::mutex mDeliveryMutex;
    ValuePump mPump;
};

} // namespace WrapperLib
} // namespace Corvane
