#pragma once

#include <cstddef>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// One end of the link between the plug-in and a stand-alone application that hosts it: each side
// registers its listener with the other and receives (kind, text) messages through it.
class IStandaloneHostListener
{
public:
    virtual ~IStandaloneHostListener() = default;
    virtual void OnHostMessage(int inKind, const char* inText) = 0;
};

// The plug-in's side: holds the registered host's listener (not owned).
class StandaloneHostNotifier
{
public:
    virtual ~StandaloneHostNotifier() = default;

    virtual void SetHostListener(IStandaloneHostListener* inListener) { mHostListener = inListener; }
    virtual void ClearHostListener() { mHostListener = nullptr; }
    // Hands the message to the registered host, if any; inText holds inSize bytes (may be null
    // when inSize is 0).
    virtual void NotifyHost(int inKind, const char* inText, std::size_t inSize)
    {
        if (!mHostListener)
            return;
        const std::string text = inText ? std::string(inText, inSize) : std::string();
        mHostListener->OnHostMessage(inKind, text.c_str());
    }

protected:
    IStandaloneHostListener* mHostListener = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
