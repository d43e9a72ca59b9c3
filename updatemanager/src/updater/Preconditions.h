#pragma once

#include <string>

namespace Corvane {
namespace Updater {

// What the updater needs before it asks the server anything: a home folder to download into and
// an X display for its window (the only place it shows progress and offers the manual
// installation). Answers "" when both are there, else the line telling the user which is missing
// and that nothing was done. Once the home folder is known, HOME names it for every program the
// updater starts too (the desktop's settings reader that JUCE runs, the installer, the product it
// starts again): an empty or relative HOME would have them write in the working folder. Runs on
// the message thread.
std::string PrepareToRun();

} // namespace Updater
} // namespace Corvane
