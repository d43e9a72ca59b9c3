// tolva-gui-render --out <picture.png> [--size <resolution>] [--resources <folder>] [--vu <dB>] [--about]
//                  [--browser]
//
// Builds the product's GUI headless from a resources folder (by default the bundle's
// Contents/Resources of this build tree), at one of its resolutions ("100%", "125%", "150%";
// the first when none is given), and writes the picture as PNG. --vu sets both meters to a
// reading on their -20 .. +3 dB scale (the needles stand still until a first value arrives);
// --about shows the about panel open, --browser the preset browser (over an empty index). Exit
// status 0 on success, 1 on failure (the reason on standard error), 2 for a bad command line.
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "tools/gui-render/ProductGui.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <utility>

namespace {

int Usage()
{
    std::cerr << "usage: tolva-gui-render --out <picture.png> [--size <resolution>] [--resources <folder>] [--vu <dB>] "
                 "[--about] [--browser]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string size;
    std::string resources = TOLVA_BUNDLE_RESOURCES;
    bool about = false;
    bool browser = false;
    std::string vu;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--about" || option == "--browser")
        {
            (option == "--about" ? about : browser) = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--out")
            out = value;
        else if (option == "--size")
            size = value;
        else if (option == "--resources")
            resources = value;
        else if (option == "--vu")
            vu = value;
        else
            return Usage();
    }
    if (out.empty())
        return Usage();

    juce::ScopedJuceInitialiser_GUI gui;
    Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
    Corvane::JuceCorvaneLib::RegisterControlsAndCables();
    Corvane::JuceCorvaneLib::RegisterMidiWidgets();
    Corvane::JuceCorvaneLib::RegisterActions();
    Corvane::JuceCorvaneLib::RegisterSliders();
    Corvane::JuceCorvaneLib::RegisterDisplays();
    Corvane::JuceCorvaneLib::RegisterCurveEditors();
    guirender::ProductGui productGui;
    if (!productGui.Build(resources))
    {
        std::cerr << "tolva-gui-render: " << productGui.GetError() << "\n";
        return 1;
    }
    if (size.empty())
        size = productGui.GetBuilder().GetResolutionNames().front().name;
    if (!productGui.SelectResolution(size))
    {
        std::cerr << "tolva-gui-render: " << productGui.GetError() << "\n";
        return 1;
    }
    if (!vu.empty())
    {
        const float reading = std::clamp((std::strtof(vu.c_str(), nullptr) + 20.0f) / 23.0f, 0.0f, 1.0f);
        for (const char* meter : {"Ch1OutputVumeter", "Ch2OutputVumeter"})
            productGui.SetValueFromHost(productGui.IdOf(meter), reading);
    }
    for (const auto& [shown, name] : {std::pair{about, "AboutPanel"}, std::pair{browser, "Browser"}})
        if (shown)
            if (auto* panel = productGui.GetBuilder().GetComponent(name))
                panel->OpenComponent({});
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile(out);
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat png;
    const bool written = stream.openedOk() && png.writeImageToStream(productGui.Render(), stream);
    stream.flush();
    if (!written || stream.getStatus().failed())
    {
        std::cerr << "tolva-gui-render: cannot write " << out << "\n";
        return 1;
    }
    std::cout << "Tolva-Pre GUI at " << size << " written to " << file.getFullPathName() << "\n";
    return 0;
}
