// Mid-drag, a mouse move over an envelope editor allocates nothing: the points, the segment
// handles and the envelope path keep their storage, the parameter writes reuse theirs.
#include "jucecorvanelib/src/widgets/curves/ADSREnvelope.h"
#include "jucecorvanelib/src/widgets/curves/BasicCurveEditor.h"
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/CurveSmallView.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeEditor.h"
#include "jucecorvanelib/src/widgets/curves/EnvelopeMixer.h"
#include "jucecorvanelib/src/widgets/curves/ModulationCurve.h"
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/VelocityCurveEditor.h"

#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/tests/widgets/curves/EnvelopePointBytes.h"
#include "jucecorvanelib/tests/widgets/curves/StoringParameters.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace EnvelopeEditorDrags_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using widgettest::PointBytes;

// Must agree with max-points='32' in the descriptions below, since the rig asserts that many
// points.
constexpr int kPoints = 32;
// Well above the ids the tests number from 0, so the count cannot collide with a point or a
// tension.
constexpr std::uint32_t kCountId = 1000;

// Holds the parameters and the shared context that the editors work with, and measures their
// drags. Tests fill the parameters, create an editor, then call one of the two measuring methods.
// Editors are declared after the rig, so they are destroyed before the parameters they point to.
struct DragRig
{
    // The shared context keeps a pointer to this rig's own parameters, so a rig must stay where it
    // was created. The count is the one name that resolves to an id; other names give kNoParamId.
    DragRig()
    {
        shared.mShared.mParamControllerGenerator = &parameters;
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string& inName, bool&) {
            return inName == "EnvelopLastActivePointIndex" ? kCountId : DeclarativeUI::IViewControlled::kNoParamId;
        };
    }

    // Presses the component, moves it along 100 prepared positions while counting, releases.
    std::size_t AllocationsOfMoves(juce::Component& inComponent, juce::Point<float> inGrip, juce::Point<float> inStep)
    {
        inComponent.mouseDown(MakeMouseEvent(inComponent, inGrip));
        // One move before the counting starts, so that storage set up by the first move is not
        // held against the later ones.
        inComponent.mouseDrag(MakeDragEvent(inComponent, inGrip, inGrip + inStep));
        // The events are built beforehand because growing this vector would itself allocate and be
        // counted.
        std::vector<juce::MouseEvent> moves;
        // The offsets run from -5 to +14 steps and repeat five times. With a step of 1, 3 the
        // mouse goes from -5, -15 to 14, 42 around the grip, so it travels both ways and jumps
        // back at each repeat.
        for (int i = 0; i < 100; ++i)
            moves.push_back(MakeDragEvent(inComponent, inGrip,
                                          inGrip + inStep * static_cast<float>(i % 20) - inStep * 5.0f));
        std::size_t allocations = 0;
        {
            // The inner scope limits counting to the moves alone; the count is read before the
            // counter is destroyed, and the release comes after it.
            testsupport::ScopedAllocationCounter counter;
            for (const juce::MouseEvent& move : moves)
                inComponent.mouseDrag(move);
            allocations = counter.allocations();
        }
        inComponent.mouseUp(MakeMouseEvent(inComponent, inGrip));
        return allocations;
    }

    // Builds the editor at the largest size, then drags a point and a segment handle.
    void ExpectDragsAllocateNothing(IMultiPointEnvelopeEditor& inEditor)
    {
        // The size is set before InitAfterBuild, so the editor is initialised at the size used for
        // the drags.
        inEditor.setBounds(0, 0, 1200, 660);
        inEditor.InitAfterBuild();
        // Stops here when the editor did not take up all points, since point 10 and handle 10 are
        // dereferenced below. The grips there are in the coordinates of the point and the handle,
        // not of the editor.
        ASSERT_EQ(inEditor.GetNbPoints(), kPoints);
        EXPECT_EQ(AllocationsOfMoves(*inEditor.GetPoint(10), {32.0f, 32.0f}, {1.0f, 3.0f}), 0u) << "point drag";
        EXPECT_EQ(AllocationsOfMoves(*inEditor.GetSegmentHandle(10), {13.0f, 19.0f}, {0.0f, -2.0f}), 0u)
            << "tension drag";
    }

    widgettest::StoringParameters parameters;
    testsupport::gui::MinimalShared shared;
};

// The list order is the editor's layout: 32 point records with ids 0 to 31, 31 tensions with ids
// 32 to 62, then the count, which is given by name and resolved by the rig.
TEST(EnvelopeEditorDrags, BreakpointEditorMovesAllocateNothing)
{
    DragRig rig;
    std::string xml = "<multipointenvelopeditor segment-color='FFFFFFFF' max-points='32'>";
    for (int i = 0; i < kPoints; ++i)
    {
        // x runs evenly from 0 to 1 and y alternates between 0.5 and 0.9, so every segment has a
        // slope.
        rig.parameters.AddData(static_cast<std::uint32_t>(i),
                               PointBytes(static_cast<float>(i) / (kPoints - 1), 0.5f + 0.4f * (i % 2)));
        xml += "<multiple_params param='" + std::to_string(i) + "'/>";
    }
    for (int k = 0; k < kPoints - 1; ++k)
    {
        rig.parameters.Add(static_cast<std::uint32_t>(kPoints + k), 0.3f);
        xml += "<multiple_params param='" + std::to_string(kPoints + k) + "'/>";
    }
    // The value 1 makes all 32 points active, as the rig's assertion requires.
    rig.parameters.Add(kCountId, 1.0f);
    xml += "<multiple_params param='EnvelopLastActivePointIndex'/></multipointenvelopeditor>";
    testsupport::gui::XmlSnippet snippet(xml);
    // The test takes ownership of the editor that Create returns.
    std::unique_ptr<MultiPointEnvelopEditor> editor(
        MultiPointEnvelopEditor::Create(snippet.Root(), "env", rig.shared.mShared));
    rig.ExpectDragsAllocateNothing(*editor);
}

TEST(EnvelopeEditorDrags, MultiSegmentEditorMovesAllocateNothing)
{
    // Unlike the breakpoint editor, this one takes x and y as separate plain parameters: point i
    // uses ids 2i and 2i + 1, and the 31 tensions follow as ids 64 to 94. There is no count
    // parameter.
    DragRig rig;
    std::string xml = "<multisegment segment-color='FFFFFFFF' max-points='32' show-random='1'>";
    std::uint32_t id = 0;
    for (int i = 0; i < kPoints; ++i)
    {
        rig.parameters.Add(id, static_cast<float>(i) / (kPoints - 1));
        rig.parameters.Add(id + 1, 0.5f + 0.4f * (i % 2));
        xml += "<multiple_params param='" + std::to_string(id) + "'/><multiple_params param='" +
               std::to_string(id + 1) + "'/>";
        id += 2;
    }
    for (int k = 0; k < kPoints - 1; ++k, ++id)
    {
        rig.parameters.Add(id, 0.3f);
        xml += "<multiple_params param='" + std::to_string(id) + "'/>";
    }
    xml += "</multisegment>";
    testsupport::gui::XmlSnippet snippet(xml);
    std::unique_ptr<BasicMultiPointEnvelopEditor> editor(
        BasicMultiPointEnvelopEditor::Create(snippet.Root(), "env", rig.shared.mShared));
    rig.ExpectDragsAllocateNothing(*editor);
}

// A point curve editor at the largest size with 21 points across it.
void SpreadPoints(BasicCurveEditor& ioEditor)
{
    // The bounds come first because AddPoint takes pixel positions. The 19 points added at x = 60
    // to 1140 join the editor's own two, which makes 21.
    ioEditor.setBounds(0, 0, 1200, 660);
    ioEditor.InitAfterBuild();
    for (int i = 1; i < 20; ++i)
        ioEditor.AddPoint(60.0f * static_cast<float>(i), 300.0f);
    ioEditor.ApplyConstraints();
}

TEST(EnvelopeEditorDrags, PointCurveEditorMovesAllocateNothing)
{
    DragRig rig;
    BasicCurveEditor editor("curve", false, false, false, 8);
    // Neighbouring points stand at x = 600 and 660, so the press at 630 falls between them, away
    // from any existing point.
    SpreadPoints(editor);
    // The press on the free area adds the dragged point.
    EXPECT_EQ(rig.AllocationsOfMoves(editor, {630.0f, 200.0f}, {1.0f, 3.0f}), 0u);
}

TEST(EnvelopeEditorDrags, VelocityCurveEditorMovesAllocateNothing)
{
    DragRig rig;
    std::vector<std::uint32_t> ids;
    // 128 velocities, one count and 32 pairs make 193 ids, enough room for the 21 points that
    // SpreadPoints leaves.
    for (std::uint32_t id = 0; id < 128 + 1 + 2 * kPoints; ++id)
    {
        rig.parameters.Add(id, 0.5f);
        ids.push_back(id);
    }
    VelocityCurveEditor editor("velocity", &rig.parameters, ids, false, false, false, 0);
    SpreadPoints(editor);
    EXPECT_EQ(rig.AllocationsOfMoves(*editor.GetPoint(7), {25.0f, 25.0f}, {1.0f, 3.0f}), 0u);
}

// A drawn curve of 1024 values with 32 trails, at the largest size.
TEST(EnvelopeEditorDrags, CurveEditorPencilAndLineMovesAllocateNothing)
{
    DragRig rig;
    std::vector<std::uint8_t> curve(1024 * sizeof(float));
    std::vector<float> trails(32 * 4);
    // The product is reduced modulo 800 before the subtraction, so the values stay between 101 and
    // 900. This matters because the arithmetic is unsigned and would wrap around below zero.
    for (std::size_t i = 0; i < trails.size(); ++i)
        trails[i] = static_cast<float>(900 - 37 * i % 800);
    std::vector<std::uint8_t> trailBytes(trails.size() * sizeof(float));
    std::memcpy(trailBytes.data(), trails.data(), trailBytes.size());
    rig.parameters.AddData(1, curve);
    rig.parameters.AddData(2, trailBytes);
    CurveEditor editor("curve", {1, 2}, {"Curve", "Remanence"}, {}, &rig.parameters);
    editor.setBounds(0, 0, 1200, 660);
    editor.InitAfterBuild();
    editor.ParameterChanged(1);
    // The tools take turns on the same editor with no reset between them, so each one must release
    // its drag properly for the next to start.
    for (const int tool : {CurveEditor::kPencil, CurveEditor::kLine, CurveEditor::kSine, CurveEditor::kNoise})
    {
        editor.SetActive(tool);
        EXPECT_EQ(rig.AllocationsOfMoves(editor, {600.0f, 330.0f}, {7.0f, 5.0f}), 0u) << tool;
    }
}

TEST(EnvelopeEditorDrags, HandleWidgetMovesAllocateNothing)
{
    DragRig rig;
    // The mixer takes all 14 ids. The widgets before and after it use the first 4, 11 and 7 of the
    // same parameters, so they share values and a later widget starts from what earlier drags
    // wrote.
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = 0; id < 14; ++id)
    {
        rig.parameters.Add(id, 0.3f);
        ids.push_back(id);
    }
    ModulationCurve modulation("modulation", {}, &rig.parameters, {0, 1, 2, 3});
    modulation.setBounds(0, 0, 1200, 660);
    // Asked for after setBounds, as the pixel position depends on the size. The value 0.3 is the
    // one stored in the parameters, so the press lands where the handle stands.
    const juce::Point<float> start = modulation.ValueToPixel(0.0f, 0.3f).toFloat();
    EXPECT_EQ(rig.AllocationsOfMoves(modulation, start, {1.0f, 2.0f}), 0u) << "modulation curve";

    EnvelopeEditor envelope("envelope", {}, &rig.parameters, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    envelope.setBounds(0, 0, 1200, 660);
    const juce::Point<float> p1 = envelope.ValueToPixel(0.3f, 0.3f).toFloat();
    EXPECT_EQ(rig.AllocationsOfMoves(envelope, p1, {1.0f, 2.0f}), 0u) << "envelope editor";

    EnvelopeMixer::SEnvelopeMixerAttribute attributes;
    // Turned on so that the work it adds during a move falls under the count as well.
    attributes.mComputeCoefficients = true;
    EnvelopeMixer mixer("mixer", attributes, &rig.parameters, ids);
    mixer.setBounds(0, 0, 1200, 660);
    const juce::Point<float> point = mixer.ValueToPixel(0.3f, 0.3f).toFloat();
    EXPECT_EQ(rig.AllocationsOfMoves(mixer, point, {1.0f, 2.0f}), 0u) << "envelope mixer";

    // The seven ids and the seven names are matched by position, so both lists must keep the same
    // order and length.
    ADSREnvelope adsr("adsr", &rig.parameters, {0, 1, 2, 3, 4, 5, 6}, {"attack", "peak", "decay", "sustain", "release",
                                                                       "delay", "initialPeak"});
    adsr.setBounds(0, 0, 1200, 660);
    adsr.InitAfterBuild();
    // The drag goes to the point component itself, unlike the three widgets above, which take the
    // mouse directly; the grip is therefore in the point's coordinates.
    EXPECT_EQ(rig.AllocationsOfMoves(*adsr.GetPoint(2), {30.0f, 30.0f}, {1.0f, 2.0f}), 0u) << "ADSR point";
}

} // namespace

} // namespace EnvelopeEditorDrags_test
} // namespace
