// The editor in a JUCE-based host's window: opened, resized, closed and opened again.

#include "tools/juce-host/Steps.h"

namespace JuceHost
{

namespace
{

// Long enough for the editor to show and draw under the sanitizers.
constexpr int kShowMs = 1500;

std::string SizeText(const juce::Component& inComponent)
{
    return std::to_string(inComponent.getWidth()) + " x " + std::to_string(inComponent.getHeight());
}

// The host's window around the editor, sized by it, as a host's plug-in window is.
class EditorWindow final : public juce::DocumentWindow
{
public:
    explicit EditorWindow(juce::AudioProcessorEditor& inEditor)
        : juce::DocumentWindow("Tolva-Pre", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar(true);
        setContentNonOwned(&inEditor, true);
        setVisible(true);
    }

    ~EditorWindow() override { clearContentComponent(); }

    void closeButtonPressed() override {}
};

} // namespace

void EditorCycle(const StepContext& inContext, Report& ioReport)
{
    HostSession session(inContext.mBundle);
    auto plugin = session.Open();
    if (!plugin->hasEditor())
    {
        ioReport.Fail("the plug-in says it has no editor");
        return;
    }
    for (const char* opening : {"opened", "reopened"})
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor(plugin->createEditorIfNeeded());
        if (!editor)
        {
            ioReport.Fail(std::string("no editor when ") + opening);
            return;
        }
        {
            EditorWindow window(*editor);
            Pump(kShowMs);
            if (editor->getWidth() <= 0 || editor->getHeight() <= 0 || !editor->isShowing())
                ioReport.Fail(std::string(opening) + ": the editor is " + SizeText(*editor) +
                              (editor->isShowing() ? ", shown" : ", not shown"));
            ioReport.Note(std::string(opening) + ": " + SizeText(*editor) +
                          (editor->isResizable() ? ", resizable" : ", fixed size"));
            // The host's frame resized, as by a user's drag: a resizable view takes the size it
            // accepts, a fixed one keeps its own inside the larger frame.
            const auto before = editor->getBounds();
            editor->setSize(before.getWidth() * 5 / 4, before.getHeight() * 5 / 4);
            Pump(kShowMs);
            const juce::Component* view = editor->getNumChildComponents() > 0 ? editor->getChildComponent(0) : nullptr;
            if (!view || view->getWidth() <= 0 || view->getHeight() <= 0 || !view->isShowing())
                ioReport.Fail(std::string(opening) + ": after the frame's resize the plug-in's view is " +
                              (view ? SizeText(*view) : std::string("gone")));
            else if (!editor->isResizable() && view->getBounds().getWidth() != before.getWidth())
                ioReport.Fail(std::string(opening) + ": the fixed view took the frame's " + SizeText(*view));
            else
                ioReport.Note(std::string(opening) + ": frame resized to " + SizeText(*editor) + ", the view is " +
                              SizeText(*view));
            editor->setSize(before.getWidth(), before.getHeight());
            Pump(kShowMs / 2);
        }
        editor.reset();
        Pump(500);
    }
    plugin->releaseResources();
    plugin.reset();
    Pump(200);
}

} // namespace JuceHost
