// The image keyboard and the file navigator on a real desktop (label "needs-display", Xvfb).
#include "jucecorvanelib/src/widgets/general/FileNavigator.h"
#include "jucecorvanelib/src/widgets/general/Keyboard.h"

#include "../EditGestureCheck.h"
#include "DesktopRoot.h"
#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace {
namespace PeripheryOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PumpMessages;
using testsupport::gui::PumpPostedMessages;
using testsupport::gui::SignalRecorder;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// A 200 x 120 root window; each event is given time to arrive before the next.
struct DesktopRoot : widgettest::DesktopRoot
{
    DesktopRoot() : widgettest::DesktopRoot(200, 120) {}

    // Hides the base method of the same name and calls it by its qualified name; without the
    // qualifier it would call itself for ever. The pump afterwards lets the checks that follow a
    // call read the state the event left.
    void MouseAt(juce::Point<float> inPosition, juce::ModifierKeys inModifiers)
    {
        widgettest::DesktopRoot::MouseAt(inPosition, inModifiers);
        PumpPostedMessages();
    }
};

// Slides one held press over three keys and checks the writes it leaves. The keyboard sits at (10,
// 10) with keys 20 wide, so desktop x 20, 40 and 60 become 10, 30 and 50 inside it: notes 60, 61
// and 62.
TEST(PeripheryOnDesktop, GlissandoThroughThePeer)
{
    TempDir dir;
    Corvane::Resources::getInstance()->SetResourcesFolder(dir.Path());
    juce::File(dir / "keys").createDirectory();
    std::ofstream(dir / "keys/info.txt");
    for (int note = 60; note < 63; ++note)
    {
        // The name carries the note and the key's left edge: note 61 gives "61_bounds_20_0.png".
        // Three images of 20 x 100 side by side fill the 60 x 100 bounds set below.
        const std::string bounds = std::to_string(note) + "_bounds_" + std::to_string(20 * (note - 60)) + "_0.png";
        WriteImageFile(dir / ("keys/key_up_" + bounds), 20, 100, juce::Colours::white);
        WriteImageFile(dir / ("keys/key_down_" + bounds), 20, 100, juce::Colours::red);
    }
    MinimalShared shared;
    // No name resolves to a parameter, so the ids in the writes can't come from a lookup by name.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return IViewControlled::kNoParamId;
    };
    // The element names parameter 10 only; the checks below expect the next two keys to write to
    // 11 and 12.
    for (std::uint32_t id = 10; id < 13; ++id)
        shared.AddParameter(id, "Key" + std::to_string(id));
    XmlSnippet snippet("<keyboard param=\"10\" img-path=\"keys\" midi-first=\"60\" nb-keys=\"3\"/>");
    std::unique_ptr<Keyboard> keyboard(Keyboard::Create(snippet.Root(), "kb", shared.mShared));
    keyboard->setBounds(10, 10, 60, 100);

    DesktopRoot desktop;
    ASSERT_NE(desktop.root.getPeer(), nullptr);
    desktop.root.addAndMakeVisible(keyboard.get());
    keyboard->InitAsynchronouslyAtTheEnd();

    const auto down = juce::ModifierKeys::leftButtonModifier;
    // A move without a button comes first, so the press that follows starts from a pointer already
    // over the key.
    desktop.MouseAt({20, 60}, {});
    desktop.MouseAt({20, 60}, down);
    EXPECT_EQ(keyboard->GetCurrentKey(), 60);
    desktop.MouseAt({40, 60}, down);
    desktop.MouseAt({60, 35}, down);
    EXPECT_EQ(keyboard->GetCurrentKey(), 62);
    desktop.MouseAt({60, 35}, {});
    EXPECT_EQ(keyboard->GetCurrentKey(), -1);

    const auto writes = shared.mTable.GetWrites();
    // Two writes for each of three keys, a value and then a zero: entries 0 and 1 belong to id 10,
    // 2 and 3 to id 11, 4 and 5 to id 12.
    ASSERT_EQ(writes.size(), 6u);
    EXPECT_EQ(writes[1].mId, 10u);
    EXPECT_EQ(writes[1].mValue, 0.0f);
    EXPECT_EQ(writes[2].mId, 11u);
    EXPECT_EQ(writes[4].mId, 12u);
    // The value follows the height of the pointer on the key: desktop y 35 is 25 of 100 inside the
    // keyboard, and a quarter of 127 is 31.75, cut to 31.
    EXPECT_FLOAT_EQ(writes[4].mValue, 31.0f / 127.0f);
    EXPECT_EQ(writes[5].mValue, 0.0f);
    widgettest::ExpectEditsBalanced(shared.mTable);
    // The root doesn't own the keyboard, the unique_ptr does; it is taken out while both still
    // exist.
    desktop.root.removeChildComponent(keyboard.get());
}

// Cancels the dialog twice, first with the navigator alive and then with it destroyed, and expects
// no data write either time.
TEST(PeripheryOnDesktop, RealChooserOpensAndIsCancelled)
{
    FileNavigator::SetChooser({});
    MinimalShared shared;
    shared.AddParameter(0, "Folder").mIsData = true;
    XmlSnippet snippet("<file_navigator/>");
    std::unique_ptr<FileNavigator> navigator(FileNavigator::Create(snippet.Root(), "nav", shared.mShared));
    SignalRecorder recorder;
    recorder.Listen<void(const std::string&)>(*navigator, "FileChanged");

    ASSERT_TRUE(navigator->OpenFileChooser());
    // The dialog comes up only as messages run, so its arrival is seen through JUCE's currently
    // modal component.
    ASSERT_TRUE(PumpMessages(3000, [] { return juce::Component::getCurrentlyModalComponent() != nullptr; }))
        << "no dialog appeared";
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    EXPECT_TRUE(PumpMessages(3000, [] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    // The checks below expect nothing to have happened, so messages still queued by the cancel
    // must run first; a late callback would otherwise go unseen.
    ASSERT_TRUE(PumpPostedMessages());
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_EQ(navigator->GetCurrentPath(), "");
    EXPECT_TRUE(shared.mTable.GetDataWrites().empty());

    // Gone while its dialog is open: the dialog closes without reaching it.
    ASSERT_TRUE(navigator->OpenFileChooser());
    PumpMessages(3000, [] { return juce::Component::getCurrentlyModalComponent() != nullptr; });
    navigator.reset();
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    ASSERT_TRUE(PumpPostedMessages());
    // The writes are not cleared between the two halves, so this covers the whole test.
    EXPECT_TRUE(shared.mTable.GetDataWrites().empty());
}

} // namespace

} // namespace PeripheryOnDesktop_test
} // namespace
