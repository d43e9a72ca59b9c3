#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// Callbacks handed, as std::function<bool()>, to dialogs and pop-ups where any outcome is
// accepted: the click of a message pop-up's button, the change of a dialog's text editor.
inline bool AcceptButtonClick()
{
    return true;
}

inline bool AcceptTextChange()
{
    return true;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
