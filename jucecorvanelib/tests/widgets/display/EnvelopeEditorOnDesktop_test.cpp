// Runs with an X server only (ctest label "needs-display"): a real pointer bends a segment by
// dragging its handle up; the drag moves the pointer without bounds and the release puts it back
// on the handle.
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "tests/support/gui/FakePointer.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {
namespace EnvelopeEditorOnDesktop_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::FakePointer;
using testsupport::gui::PumpMessages;

TEST(EnvelopeEditorOnScreen, TensionDragPutsThePointerBackOnTheHandle)
{
    FakePointer pointer;
    ASSERT_TRUE(pointer.IsOpen()) << "no display: run under Xvfb";
    testsupport::gui::ResetFrameworkState();
    testsupport::gui::MinimalShared shared;
    // No name resolves to a parameter here; the XML below ties the editor to its parameters by
    // number.
    shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
        return DeclarativeUI::IViewControlled::kNoParamId;
    };
    std::string xml = "<multipointenvelopeditor segment-color='FFFFFFFF' max-points='3'>";
    // Each row is an x and a y, forming a peak: up from 0.2 to 0.8 at the middle, then down again.
    // Two floats make the 8 bytes copied below.
    const float points[3][2] = {{0.0f, 0.2f}, {0.5f, 0.8f}, {1.0f, 0.2f}};
    for (std::uint32_t id = 0; id < 6; ++id)
    {
        // Six parameters serve three points: ids 0 to 2 carry the point data, and ids 3 to 5 stay
        // plain values at 0.5.
        auto& parameter = shared.AddParameter(id, "P" + std::to_string(id), 0.5f);
        if (id < 3)
        {
            parameter.mIsData = true;
            parameter.mData.resize(8);
            std::memcpy(parameter.mData.data(), points[id], 8);
        }
        xml += "<multiple_params param='" + std::to_string(id) + "'/>";
    }
    testsupport::gui::XmlSnippet snippet(xml + "</multipointenvelopeditor>");
    std::unique_ptr<MultiPointEnvelopEditor> editor(MultiPointEnvelopEditor::Create(snippet.Root(), "env", shared.mShared));
    // Declared after the editor, so it is destroyed first. The window does not own its child; the
    // unique_ptr does.
    DeclarativeUI::SmartComponent window("window");
    window.setBounds(100, 100, 400, 300);
    window.addAndMakeVisible(*editor);
    editor->setBounds(0, 0, 400, 300);
    editor->InitAfterBuild();
    window.addToDesktop(juce::ComponentPeer::windowIsTemporary);
    window.setVisible(true);
    ASSERT_TRUE(pointer.WaitUntilViewable(window));

    auto& handle = *editor->GetSegmentHandle(0);
    // Taken in screen coordinates, as the pointer moves in them, and before the drag, because
    // bending the segment moves the handle.
    const juce::Point<int> grip = handle.getScreenBounds().getCentre();
    ASSERT_TRUE(pointer.MoveTo(grip));
    ASSERT_TRUE(pointer.Button(true));
    // The targets are 10, 20, 30 and 40 pixels above the original grip, not above wherever the
    // pointer is at that moment.
    for (int step = 1; step <= 4; ++step)
        pointer.MoveTo(grip - juce::Point<int>(0, 10 * step)); // the pointer may be warped meanwhile
    ASSERT_TRUE(pointer.Button(false));
    // Lets messages posted by the release run before the pointer position is read.
    ASSERT_TRUE(testsupport::gui::PumpPostedMessages());

    EXPECT_NE(handle.GetTension(), 0.0f) << "the drag bent the segment";
    const juce::Point<int> now = juce::Desktop::getMousePosition();
    // The centre is read afresh, since the handle now sits on the bent segment. One pixel of
    // distance is allowed for rounding.
    const juce::Point<int> centre = handle.getScreenBounds().getCentre();
    EXPECT_LE(now.getDistanceFrom(centre), 1) << now.toString() << " vs " << centre.toString();
    window.removeFromDesktop();
}

} // namespace

} // namespace EnvelopeEditorOnDesktop_test
} // namespace
