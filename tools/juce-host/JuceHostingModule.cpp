// juce_audio_processors with VST3 hosting (JuceHosting.h says why). A JUCE module's unit must be
// the first and only include of its file: the setting goes before it here.
#undef JUCE_PLUGINHOST_VST3
#define JUCE_PLUGINHOST_VST3 1

#include <juce_audio_processors/juce_audio_processors.cpp>
