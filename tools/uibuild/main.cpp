// tolva-uibuild <description.xml> [--slot <n>] [--size <w>x<h>] [--resources <folder>]
//
// Builds the description with the basic builder (parameters in memory, names read as decimal
// ids, the general widgets, the dialogs and the preset browser's widgets registered) under a view
// of the given size and prints one line per component: indentation, title, bounds relative to
// the parent, and "hidden"/"disabled" when so.
// Exit status 0 when the build succeeded, 1 when it failed (the reason on standard error), 2 for
// a bad command line.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/BasicUIBuilder.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/PresetBrowser/gui/PresetBrowserWidgetRegistration.h"
#include "jucecorvanelib/src/dialogs/DialogRegistration.h"
#include "jucecorvanelib/src/widgets/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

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
    std::cerr << "usage: tolva-uibuild <description.xml> [--slot <n>] [--size <w>x<h>] [--resources <folder>]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string path = argv[1];
    int slot = 0;
    int width = 0;
    int height = 0;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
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

    juce::ScopedJuceInitialiser_GUI gui;
    Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
    Corvane::JuceCorvaneLib::RegisterSliders();
    Corvane::JuceCorvaneLib::RegisterDisplays();
    Corvane::JuceCorvaneLib::RegisterCurveEditors();
    Corvane::JuceCorvaneLib::RegisterDialogs();
    Corvane::JuceCorvaneLib::RegisterPresetBrowserWidgets();
    int status = 0;
    {
        SmartComponent view("View");
        view.setSize(width, height);
        std::unique_ptr<BasicUIBuilder> builder;
        try
        {
            builder = std::make_unique<BasicUIBuilder>(&view, slot);
        }
        catch (const std::exception& inError)
        {
            std::cerr << inError.what() << "\n";
            return 1;
        }
        if (builder->BuildUI(path, "", true))
        {
            std::cout << view.getName() << " " << view.getBounds().toString() << "\n";
            PrintTree(view, 1);
        }
        else
        {
            std::cerr << (builder->GetLastError().empty() ? "the look-and-feel or constants section failed"
                                                           : builder->GetLastError())
                      << "\n";
            status = 1;
        }
        builder.reset();
    }
    return status;
}
