// MIDI configurations as a user handles them through the header's MIDI menu: one saved under a
// typed name, then exported. The export proposes a file, as the preset export does: in the
// exchange folder, named after the configuration, with the extension the import lists; taking
// it writes the configuration there (file dialogs answered by script).

#include "preampprocessor/tests/journeys/JourneyHarness.h"

#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"
#include "jucecorvanelib/src/widgets/midi/CorvaneToolbarMidiConfig.h"
#include "tests/support/gui/RecordingChooser.h"

#include <X11/keysym.h>

#include <memory>
#include <string>

namespace {
namespace MidiConfigs_journey {

namespace JCL = Corvane::JuceCorvaneLib;
using Journeys::EditorJourney;

class MidiConfigsJourney : public EditorJourney
{
protected:
    JCL::CorvaneToolbarMidiConfig& Toolbar()
    {
        return *dynamic_cast<JCL::CorvaneToolbarMidiConfig*>(Find("MIDI Configurations"));
    }
    bool ChooseInMidiMenu(const std::string& inItem)
    {
        Click("Toolbar_MidiConfig_MidiMenu");
        return ClickMenuItem(inItem);
    }
};

TEST_F(MidiConfigsJourney, TheExportProposesAFileNamedAfterTheConfiguration)
{
    auto chooser = std::make_shared<testsupport::gui::RecordingChooser>();
    Toolbar().Chooser().SetPresenter(chooser);
    ASSERT_TRUE(ChooseInMidiMenu("Save Current Config... "));
    ASSERT_TRUE(WaitFor([&] { return Find("MidiSavePopup")->isShowing(); }));
    Click("Save MidiConfig Name Editor");
    Keys().FocusView();
    Keys().Press(XK_a, XK_Control_L);
    Keys().Type("qjstage");
    Click("MidiConfig Save Buttons Ok");
    ASSERT_TRUE(WaitFor([&] { return !Find("MidiSavePopup")->isShowing(); }));

    ASSERT_TRUE(ChooseInMidiMenu("Export Current Config"));
    ASSERT_TRUE(WaitFor([&] { return chooser->IsPending(); }));
    const juce::File proposed = chooser->mRequests.back().mStart;
    EXPECT_EQ(proposed.getParentDirectory(), JCL::DefaultExchangeFolder()) << proposed.getFullPathName();
    EXPECT_FALSE(proposed.isDirectory()) << "no file name proposed: " << proposed.getFullPathName();
    EXPECT_TRUE(proposed.getFileName().contains("qjstage")) << proposed.getFullPathName();
    EXPECT_TRUE(proposed.getFileName().endsWith(".prefmidi.xml")) << proposed.getFullPathName();
    EXPECT_EQ(chooser->mRequests.back().mPatterns, "*.prefmidi.xml");

    // Taken as proposed: the configuration is in that file.
    ASSERT_TRUE(proposed.getParentDirectory().createDirectory());
    chooser->Answer(proposed);
    ASSERT_TRUE(WaitFor([&] { return proposed.existsAsFile(); })) << proposed.getFullPathName();
    EXPECT_TRUE(proposed.loadFileAsString().contains("qjstage"));
}

} // namespace MidiConfigs_journey
} // namespace
