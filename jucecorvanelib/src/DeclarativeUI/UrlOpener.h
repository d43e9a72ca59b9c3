#pragma once

#include <functional>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// Opens the links of clickable elements in the system browser. Only https links are handed
// over: any other scheme (file, javascript, a custom handler...) is refused and logged, since a
// description is outside input. Tests install their own launcher.
class UrlOpener
{
public:
    using Launcher = std::function<bool(const std::string&)>;

    // True when the link was handed to the launcher and it accepted it.
    static bool Open(const std::string& inUrl);
    static bool IsAllowed(const std::string& inUrl);
    // Replaces the launcher; an empty one restores the system browser.
    static void SetLauncher(Launcher inLauncher);
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
