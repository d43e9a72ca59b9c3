// The envelope editors at the product's largest size (1200 x 660, built at the reference height
// 440 and enlarged), a 32-point breakpoint editor and a 32-point multi-segment editor, dragged
// along recorded paths:
//   - per mouse move: the drag handling, the parameter writes into an in-memory table and the
//     repaint of the areas that became dirty (the moved points and handles too), into a software
//     image; the median and p95 of one move, in ms, are the counters median_ms and p95_ms
//     (budget: a median under 2 ms);
//   - a point drag and a segment-handle (tension) drag of each editor.

#include "bench/support/EditorDragStage.h"
#include "bench/support/GuiBenchmarkMain.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/widgets/curves/BasicMultiPointEnvelopEditor.h"
#include "jucecorvanelib/src/widgets/curves/MultiPointEnvelopEditor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Corvane::JuceCorvaneLib;
using benchsupport::kPathLength;

constexpr int kPoints = 32;

// Parses a description and hands it to a factory, as the builder does.
struct Description
{
    explicit Description(const std::string& inText) : mText(inText.begin(), inText.end())
    {
        mText.push_back('\0');
        mDocument.parse<0>(mText.data());
    }
    rapidxml::xml_node<char>* Root() { return mDocument.first_node(); }

    std::vector<char> mText;
    rapidxml::xml_document<char> mDocument;
};

std::string ParamList(int inFirst, int inCount)
{
    std::string list;
    for (int id = inFirst; id < inFirst + inCount; ++id)
        list += "<multiple_params param='" + std::to_string(id) + "'/>";
    return list;
}

float Zigzag(int inIndex)
{
    return 0.5f + 0.35f * static_cast<float>(inIndex % 2 == 0 ? 1 : -1);
}

struct Rig
{
    enum class EKind
    {
        kBreakpoints,
        kSegments
    };

    explicit Rig(EKind inKind)
    {
        shared.mParamControllerGenerator = &stage.table;
        shared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        if (inKind == EKind::kBreakpoints)
            BuildBreakpoints();
        else
            BuildSegments();
        stage.Show(*editor);
    }

    void Add(std::uint32_t inId, float inValue, std::vector<std::uint8_t> inData = {})
    {
        stage.AddParameter(inId, "P" + std::to_string(inId), inValue, std::move(inData));
    }

    void BuildBreakpoints()
    {
        for (int i = 0; i < kPoints; ++i)
        {
            const float point[2] = {static_cast<float>(i) / (kPoints - 1), Zigzag(i)};
            std::vector<std::uint8_t> bytes(sizeof(point));
            std::memcpy(bytes.data(), point, sizeof(point));
            Add(static_cast<std::uint32_t>(i), 0.0f, bytes);
        }
        for (int k = 0; k <= kPoints - 1; ++k)
            Add(static_cast<std::uint32_t>(kPoints + k), 0.3f + 0.02f * static_cast<float>(k));
        Description xml("<multipointenvelopeditor segment-color='FF40E0FF' max-points='32'>" +
                        ParamList(0, 2 * kPoints) + "</multipointenvelopeditor>");
        editor.reset(MultiPointEnvelopEditor::Create(xml.Root(), "Envelope", shared));
    }

    void BuildSegments()
    {
        for (int i = 0; i < kPoints; ++i)
        {
            Add(static_cast<std::uint32_t>(2 * i), static_cast<float>(i) / (kPoints - 1));
            Add(static_cast<std::uint32_t>(2 * i + 1), Zigzag(i));
        }
        for (int k = 0; k < kPoints - 1; ++k)
            Add(static_cast<std::uint32_t>(2 * kPoints + k), 0.3f + 0.02f * static_cast<float>(k));
        Description xml("<multisegment segment-color='FF40E0FF' max-points='32'>" + ParamList(0, 3 * kPoints - 1) +
                        "</multisegment>");
        editor.reset(BasicMultiPointEnvelopEditor::Create(xml.Root(), "Envelope", shared));
    }

    benchsupport::EditorStage stage;
    DeclarativeUI::SShared shared;
    std::unique_ptr<IMultiPointEnvelopeEditor> editor;
};

// A handle dragged up and down, bending its segment both ways.
std::vector<juce::Point<float>> TensionPath(juce::Point<float> inGrip)
{
    std::vector<juce::Point<float>> path;
    for (int i = 0; i < kPathLength; ++i)
        path.push_back(inGrip + juce::Point<float>(0.0f, 200.0f * std::sin(static_cast<float>(i) / kPathLength * 9.0f)));
    return path;
}

void DragAlong(benchmark::State& ioState, Rig::EKind inKind, bool inTension)
{
    Rig rig(inKind);
    juce::Component& target = inTension ? static_cast<juce::Component&>(*rig.editor->GetSegmentHandle(12))
                                        : static_cast<juce::Component&>(*rig.editor->GetPoint(12));
    const juce::Point<float> grip = target.getLocalBounds().getCentre().toFloat();
    // A point is swept left and right over its neighbours, up and down.
    const std::vector<juce::Point<float>> path =
        inTension ? TensionPath(grip) : benchsupport::SweepPath(grip, 60.0f, 250.0f);
    benchsupport::DragWithRepaint(ioState, rig.stage, *rig.editor, target, path, true);
}

void BM_BreakpointPointDrag(benchmark::State& ioState)
{
    DragAlong(ioState, Rig::EKind::kBreakpoints, false);
}
void BM_BreakpointTensionDrag(benchmark::State& ioState)
{
    DragAlong(ioState, Rig::EKind::kBreakpoints, true);
}
void BM_MultiSegmentPointDrag(benchmark::State& ioState)
{
    DragAlong(ioState, Rig::EKind::kSegments, false);
}
void BM_MultiSegmentTensionDrag(benchmark::State& ioState)
{
    DragAlong(ioState, Rig::EKind::kSegments, true);
}
BENCHMARK(BM_BreakpointPointDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_BreakpointTensionDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_MultiSegmentPointDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);
BENCHMARK(BM_MultiSegmentTensionDrag)->Unit(benchmark::kMillisecond)->Iterations(kPathLength)->Repetitions(3);

} // namespace

int main(int inArgc, char** inArgv)
{
    return benchsupport::RunWithJuceGui(inArgc, inArgv);
}
