/*
 * Sends key colours and key states to a VST 2 host and records the host's view-mode changes for
 * later pickup. Both setters go through Send, which stays silent unless the host's cached answer
 * is positive.
 */
#include "wrapperlib/src/VST2/NKSHostNotifier.h"

namespace Corvane {
namespace WrapperLib {

NKSHostNotifier::NKSHostNotifier(vst2::Effect* inEffect, vst2::HostCallback inHost) : mEffect(inEffect), mHost(inHost)
{
}

bool NKSHostNotifier::HostSupportsNKSCallbacks()
{
    Answer answer = mSupported.load();
    if (answer == Answer::kNotAsked)
    {
        // A null callback counts as a no, which also keeps Send from ever calling through it.
        const bool yes = mHost && mHost(mEffect, vst2::kHostCanDo, 0, 0, const_cast<char*>(kCanDoText), 0.0f) > 0;
        answer = yes ? Answer::kYes : Answer::kNo;
        mSupported.store(answer);
    }
    return answer == Answer::kYes;
}

void NKSHostNotifier::SetKeyColour(std::uint8_t inNote, std::uint8_t inColour)
{
    Send(kKeyColourCode, inNote, inColour);
}

void NKSHostNotifier::SetKeyState(std::uint8_t inNote, std::uint8_t inState)
{
    Send(kKeyStateCode, inNote, inState);
}

bool NKSHostNotifier::TakeViewModeChanged()
{
    // Reading and clearing in one atomic step loses no change that arrives in between. Several
    // changes before a call yield a single true.
    return mViewModeChanged.exchange(false);
}

void NKSHostNotifier::OnViewModeChanged()
{
    mViewModeChanged.store(true);
}

void NKSHostNotifier::Send(std::int32_t inCode, std::uint8_t inNote, std::uint8_t inByte)
{
    if (!HostSupportsNKSCallbacks())
        return;
    std::uint8_t bytes[2] = {inNote, inByte};
    mHost(mEffect, vst2::kHostVendorSpecific, inCode, sizeof bytes, bytes, 0.0f);
}

} // namespace WrapperLib
} // namespace Corvane
