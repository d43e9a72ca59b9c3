// tolva-uibuild <description.xml>... [--slot <n>] [--size <w>x<h>] [--resources <folder>]
//
// Builds each description with the basic builder (parameters in memory, names read as decimal
// ids, the general widgets, the dialogs and the preset browser's widgets registered) under a view
// of the given size and prints one line per component: indentation, title, bounds relative to
// the parent, and "hidden"/"disabled" when so. With several descriptions, each one's result
// follows a line "== <description.xml>" (its error too, on standard error).
// Exit status 0 when every build succeeded, 1 when one failed (the reason on standard error), 2
// for a bad command line.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/widgets/browser/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Corvane::JuceCorvaneLib::BasicUIBuilder;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;

void PrintTree(const SmartComponent& inComponent, int inDepth)
{
    for (const SmartComponent::SChildRecord& record : inComponent.GetChildRecords())
    {
        const SmartComponent& child = *record.mChild;
        std::cout << std::string(static_cast<std::size_t>(inDepth) * 2, ' ') << child.getName() << " "
                  << child.getBounds().toString();
        if (!child.isVisible())
            std::cout << " hidden";
        if (!child.isEnabled())
            std::cout << " disabled";
        std::cout << "\n";
        PrintTree(child, inDepth + 1);
    }
}

int Usage()
{
    std::cerr << "usage: tolva-uibuild <description.xml>... [--slot <n>] [--size <w>x<h>] [--resources <folder>]\n";
    return 2;
}

// 0 built (the tree printed), 1 refused (the reason on standard error).
int BuildOne(const std::string& inPath, int inSlot, int inWidth, int inHeight)
{
    // Outlives the view, as the plug-in's does: the preset loaders hold on to it until they go.
    Corvane::JuceCorvaneLib::IPresetManager presetManager;
    SmartComponent view("View");
    view.setSize(inWidth, inHeight);
    std::unique_ptr<BasicUIBuilder> builder;
    try
    {
        builder = std::make_unique<BasicUIBuilder>(&view, presetManager, inSlot);
    }
    catch (const std::exception& inError)
    {
        std::cerr << inError.what() << "\n";
        return 1;
    }
    if (builder->BuildUI(inPath, "", true))
    {
        std::cout << view.getName() << " " << view.getBounds().toString() << "\n";
        PrintTree(view, 1);
        return 0;
    }
    std::cerr << (builder->GetLastError().empty() ? "the look-and-feel or constants section failed"
                                                   : builder->GetLastError())
              << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> paths;
    int slot = 0;
    int width = 0;
    int height = 0;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option.rfind("--", 0) != 0)
        {
            paths.push_back(option);
            continue;
        }
        if (i + 1 >= argc)
            return Usage();
        const std::string value = argv[++i];
        if (option == "--slot")
            slot = std::atoi(value.c_str());
        else if (option == "--size" && std::sscanf(value.c_str(), "%dx%d", &width, &height) == 2)
            ;
        else if (option == "--resources")
            Corvane::Resources::getInstance()->SetResourcesFolder(value);
        else
            return Usage();
    }
    if (paths.empty())
        return Usage();

    juce::ScopedJuceInitialiser_GUI gui;
    Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
    Corvane::JuceCorvaneLib::RegisterControlsAndCables();
    Corvane::JuceCorvaneLib::RegisterMidiWidgets();
    Corvane::JuceCorvaneLib::RegisterActions();
    Corvane::JuceCorvaneLib::RegisterSliders();
    Corvane::JuceCorvaneLib::RegisterDisplays();
    Corvane::JuceCorvaneLib::RegisterCurveEditors();
    Corvane::JuceCorvaneLib::RegisterDialogs();
    Corvane::JuceCorvaneLib::RegisterPresetBrowserWidgets();
    int status = 0;
    for (const std::string& path : paths)
    {
        if (paths.size() > 1)
        {
            std::cout << "== " << path << std::endl;
            std::cerr << "== " << path << std::endl;
        }
        status = std::max(status, BuildOne(path, slot, width, height));
    }
    return status;
}
