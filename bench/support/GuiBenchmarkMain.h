#pragma once

// The main of a benchmark program whose benchmarks build components: JUCE's GUI is set up around
// the run, off the desktop.
#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace benchsupport {

inline int RunWithJuceGui(int inArgc, char** inArgv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize(&inArgc, inArgv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchsupport
