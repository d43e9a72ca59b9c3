// Headers most sources of the libraries parse, precompiled once for every library compiled with the
// same flags (tolva_use_shared_pch): parsing them is about half of a GUI source's compile time.
// JUCE comes in only where the library links it, told by the module availability macros.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(JUCE_MODULE_AVAILABLE_juce_gui_basics)
// The GUI framework's signals and descriptions come with it.
#include <boost/signals2/signal.hpp>
#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>
#elif defined(JUCE_MODULE_AVAILABLE_juce_events)
#include <juce_events/juce_events.h>
#endif
