#pragma once

// JUCE's plug-in hosting for this program: the tree's JUCE configuration turns VST3 hosting off
// for every program and library (cmake/TolvaJuce.cmake), so this program compiles
// juce_audio_processors once more with it on (JuceHostingModule.cpp). Every source of the program
// sees the module through this header, so that all of them agree on the setting.
#undef JUCE_PLUGINHOST_VST3
#define JUCE_PLUGINHOST_VST3 1

#include <juce_audio_processors/juce_audio_processors.h>
