#include "jucecorvanelib/src/widgets/displays/WaveformViewer.h"

#include "jucecorvanelib/tests/widgets/AudioFileTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {
namespace WaveformViewerThreads_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::TempDir;
using testsupport::gui::PumpMessages;
using testsupport::gui::RenderComponent;

// Folders of files long enough that their loading is still going when the test acts.
struct Folders
{
    Folders()
    {
        for (int i = 0; i < 6; ++i)
        {
            audiotest::WriteWav(first / ("f" + std::to_string(i) + ".wav"), 3.0, 44100.0);
            audiotest::WriteWav(second / ("s" + std::to_string(i) + ".wav"), 2.0, 44100.0);
        }
    }
    TempDir first;
    TempDir second;
};

// The loader's thread publishes levels while the message thread paints, changes paths and
// destroys the viewer.
TEST(WaveformViewerThreads, DestroyedAndRedirectedWhileLoading)
{
    Folders folders;
    for (int round = 0; round < 12; ++round)
    {
        WaveformViewer viewer("viewer");
        viewer.setSize(600, 80);
        viewer.FileChanged(folders.first.Path());
        PumpMessages(round % 4);
        RenderComponent(viewer);
        if (round % 3 == 0)
        {
            viewer.FileChanged(folders.second.Path());
            PumpMessages(round % 5);
            RenderComponent(viewer);
        }
        if (round % 4 == 3)
        {
            // Back to a folder that may be partly in the cache.
            viewer.FileChanged(folders.first.Path());
            PumpMessages(10000, [&] { return viewer.IsFullyLoaded(); });
            EXPECT_TRUE(viewer.IsFullyLoaded());
        }
    }
}

} // namespace

} // namespace WaveformViewerThreads_test
} // namespace
