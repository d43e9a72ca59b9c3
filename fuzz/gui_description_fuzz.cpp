// The GUI description reader: any description file either builds or fails with the builder's
// error, without a crash, a hang or a leak; whatever it built (a failed build stays on screen) is
// laid out at two sizes and at none, painted on a software image with its drawings bounded, and
// pressed, dragged and released, then torn down cleanly. Every widget of the framework is
// registered, as in the description tool.

#include "fuzz/FuzzSupport.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/actions/ActionRegistration.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "jucecorvanelib/src/widgets/curves/CurveEditorRegistration.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/general/WidgetRegistration.h"
#include "jucecorvanelib/src/widgets/midi/MidiWidgetRegistration.h"
#include "jucecorvanelib/src/widgets/sliders/SliderFactory.h"
#include "tests/support/gui/DrawingCounter.h"
#include "tests/support/gui/ElementExercise.h"
#include "tests/support/gui/GuiTestEnvironment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

using Corvane::JuceCorvaneLib::BasicUIBuilder;
using Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent;

namespace {

// JUCE and the widget tables live for the whole run (JUCE is never shut down: its own statics
// may be gone by the time a static initialiser would be destroyed); sub-files and images
// resolve under the harness's own folder only.
const std::string& DescriptionPath()
{
    static const std::string path = [] {
        static const auto* gui = new juce::ScopedJuceInitialiser_GUI();
        (void)gui;
        Corvane::JuceCorvaneLib::RegisterGeneralWidgets();
        Corvane::JuceCorvaneLib::RegisterControlsAndCables();
        Corvane::JuceCorvaneLib::RegisterMidiWidgets();
        Corvane::JuceCorvaneLib::RegisterActions();
        Corvane::JuceCorvaneLib::RegisterSliders();
        Corvane::JuceCorvaneLib::RegisterDisplays();
        Corvane::JuceCorvaneLib::RegisterCurveEditors();
        Corvane::Resources::getInstance()->AddNewResourcesPath(fuzzsupport::Folder().Path());
        std::filesystem::create_directories(fuzzsupport::Folder() / "gui");
        return fuzzsupport::Folder() / "gui/Main_gui.xml";
    }();
    return path;
}

// Far above what an element needs at these sizes, far below a loop over an attribute nobody sees.
constexpr int kMaxDrawingsPerPaint = 40000;

void PaintBounded(juce::Component& inElement)
{
    if (testsupport::gui::DrawingsOfPaint(inElement, kMaxDrawingsPerPaint) < 0)
    {
        std::fprintf(stderr, "a paint drew more than %d times\n", kMaxDrawingsPerPaint);
        std::abort();
    }
}

// Each top-level element laid out, painted and touched in turn; one a gesture destroyed is skipped.
void Exercise(SmartComponent& inView)
{
    std::vector<juce::Component::SafePointer<juce::Component>> elements;
    for (juce::Component* child : inView.getChildren())
        elements.emplace_back(child);
    for (auto& element : elements)
    {
        for (const juce::Rectangle<int>& bounds : testsupport::gui::ExerciseBounds())
        {
            if (!element)
                break;
            element->setBounds(bounds);
            PaintBounded(*element);
        }
        if (!element)
            continue;
        element->setBounds(testsupport::gui::ExerciseBounds().front());
        testsupport::gui::SendGestures(*element);
        if (element)
            PaintBounded(*element);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    const std::string& path = DescriptionPath();
    fuzzsupport::WriteFile(path, fuzzsupport::Text(inData, inSize));
    testsupport::gui::ResetFrameworkState();

    SmartComponent view("View");
    view.setSize(400, 300);
    {
        BasicUIBuilder builder(&view, 0);
        builder.BuildUI(path, "", false);
        Exercise(view);
    }
    return 0;
}
