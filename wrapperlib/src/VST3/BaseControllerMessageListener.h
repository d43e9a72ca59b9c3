#pragma once

#include "wrapperlib/src/Params/ParamValue.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <string>
#include <utility>

namespace Corvane {
namespace WrapperLib {

// Receives the controller's posted parameter work on JUCE's message thread.
class BaseControllerMessageListener final : public juce::MessageListener
{
public:
    // One piece of work: a copy of the value, and the controller's life it was posted in.
    class PostParamMessage final : public juce::Message
    {
    public:
        PostParamMessage(BaseController::ControllerMessageKind inKind, std::uint32_t inReason,
                         std::uint32_t inParamId, const ParamValue& inValue, std::uint32_t inSession)
            : mKind(inKind), mReason(inReason), mParamId(inParamId), mValue(inValue), mSession(inSession)
        {
        }

        BaseController::ControllerMessageKind mKind;
        std::uint32_t mReason;
        std::uint32_t mParamId;
        ParamValue mValue;
        std::uint32_t mSession;
    };

    // A MIDI-CC helper value that a host set from another thread than the message thread: its
    // learn step and routing run there as one unit.
    class HelperValueMessage final : public juce::Message
    {
    public:
        HelperValueMessage(std::uint32_t inTag, float inValue, std::uint32_t inSession)
            : mTag(inTag), mValue(inValue), mSession(inSession)
        {
        }

        std::uint32_t mTag;
        float mValue;
        std::uint32_t mSession;
    };

    // The MIDI output device a stand-alone host chose, from the host's own thread.
    class HostDeviceMessage final : public juce::Message
    {
    public:
        HostDeviceMessage(std::string inDevice, std::uint32_t inSession)
            : mDevice(std::move(inDevice)), mSession(inSession)
        {
        }

        std::string mDevice;
        std::uint32_t mSession;
    };

    explicit BaseControllerMessageListener(BaseController& inController) : mController(inController) {}

    // Never lets an exception reach JUCE.
    void handleMessage(const juce::Message& inMessage) override;

private:
    BaseController& mController;
};

} // namespace WrapperLib
} // namespace Corvane
