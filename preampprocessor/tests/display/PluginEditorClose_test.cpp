// The editor closed as the SDK's editor host closes it: from inside the host window's event
// dispatch, the view removed and released, the plug-in terminated and its module unloaded there,
// and the host's loop going on with the descriptors left in it. A handler or timer the plug-in
// left registered would be called in unloaded code: the test host aborts when it finds one once
// the view is removed or the plug-in has terminated.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/EditorCloseCycle.h"

#include <cstdlib>
#include <string>

namespace {
namespace PluginEditorClose_test {

using namespace PluginTest;
using Vst3TestHost::EditorCloseCycleOptions;
using Vst3TestHost::EditorWindow;

TEST(PluginEditorClose, ClosingFromTheHostsEventDispatchLeavesNothingRegistered)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    BundleCopy bundle;
    constexpr int kCycles = 20;
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        // Both ways a host lends its loop, both ways a window manager closes a window.
        EditorCloseCycleOptions options;
        options.mLoopThroughContext = cycle % 2 == 0;
        options.mRequest = (cycle / 2) % 2 == 0 ? EditorWindow::CloseRequest::kDeleteWindow
                                                : EditorWindow::CloseRequest::kUnmap;
        SCOPED_TRACE("cycle " + std::to_string(cycle) + (options.mLoopThroughContext ? ", context" : ", frame only") +
                     (options.mRequest == EditorWindow::CloseRequest::kUnmap ? ", unmapped" : ", WM_DELETE_WINDOW"));
        std::string error;
        ASSERT_TRUE(Vst3TestHost::RunEditorCloseCycle(bundle.Path(), options, error)) << error;
    }
}

} // namespace PluginEditorClose_test
} // namespace
