// Instances that a host creates, edits, shows, closes and releases over and over, as a session or a
// validator does, with the module unloaded at the end of every round. The host's run loop is the
// strict one of the test host: a registration from another thread, or one made while the loop
// dispatches, aborts the program - real hosts crash on those later, often while they quit.

#include "preampprocessor/tests/PluginTestSupport.h"
#include "tools/vst3-testhost/EditorWindow.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {
namespace PluginInstancesLoop_test {

using namespace Steinberg;
using namespace PluginTest;
using Vst3TestHost::EditorWindow;
using Vst3TestHost::HostOptions;
using Vst3TestHost::PluginHost;
using Vst3TestHost::RunLoop;

namespace {

// Where a host lends its run loop: through initialize's context, only through the editor's plug
// frame (as JUCE's hosts do, one loop for all instances), or not at all.
enum class LoopRoute
{
    kContext,
    kFrameOnly,
    kNone,
};

const char* NameOf(LoopRoute inRoute)
{
    switch (inRoute)
    {
    case LoopRoute::kContext:
        return "context";
    case LoopRoute::kFrameOnly:
        return "frame only";
    case LoopRoute::kNone:
        return "none";
    }
    return "?";
}

// One instance with its editor window, opened and driven by the host's main thread.
struct Instance
{
    Instance(LoopRoute inRoute, RunLoop* inSharedLoop)
    {
        HostOptions options;
        options.mOfferRunLoop = inRoute == LoopRoute::kContext;
        mHost = std::make_unique<PluginHost>(options);
        EditorWindow::Options editorOptions;
        editorOptions.mFrameRunLoop = inRoute == LoopRoute::kContext   ? mHost->GetRunLoop()
                                      : inRoute == LoopRoute::kFrameOnly ? inSharedLoop
                                                                         : nullptr;
        mEditorOptions = editorOptions;
    }

    bool Open(const std::string& inBundle)
    {
        if (!mHost->Open(inBundle, Config()))
            return false;
        mEditor = std::make_unique<EditorWindow>(*mHost, mEditorOptions);
        return true;
    }

    std::unique_ptr<PluginHost> mHost;
    EditorWindow::Options mEditorOptions;
    std::unique_ptr<EditorWindow> mEditor;
};

// Serves every loop the instances may use, as a host's main loop does, for about inMs.
void Serve(std::vector<Instance>& ioInstances, RunLoop& ioSharedLoop, int inMs)
{
    for (int elapsed = 0; elapsed < inMs; elapsed += 2)
    {
        ioSharedLoop.RunOnce(1);
        for (Instance& instance : ioInstances)
            instance.mHost->PumpMessages(1);
    }
}

} // namespace

TEST(PluginInstancesLoop, InstancesComeAndGoWithTheirEditorsAndTheModuleUnloadsEachRound)
{
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "needs an X display";
    BundleCopy bundle;
    const std::vector<std::vector<LoopRoute>> rounds = {
        {LoopRoute::kFrameOnly, LoopRoute::kFrameOnly},
        {LoopRoute::kContext, LoopRoute::kFrameOnly},
        {LoopRoute::kNone, LoopRoute::kContext},
        {LoopRoute::kFrameOnly},
        {LoopRoute::kContext, LoopRoute::kContext, LoopRoute::kNone},
    };
    Vst::ParamID gain = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& routes : rounds)
        {
            // The loop JUCE's hosts share between the frames of all their editors.
            IPtr<RunLoop> sharedLoop = owned(new RunLoop());
            std::vector<Instance> instances;
            for (LoopRoute route : routes)
            {
                SCOPED_TRACE(NameOf(route));
                instances.emplace_back(route, sharedLoop.get());
                ASSERT_TRUE(instances.back().Open(bundle.Path())) << instances.back().mHost->GetLastError();
            }
            ASSERT_TRUE(instances.front().mHost->FindParameter("Ch.1: Input Gain", gain));

            // Edited before, while and after the editors show; closed in another order than opened.
            for (std::size_t i = 0; i < instances.size(); ++i)
            {
                Vst::IEditController* controller = instances[i].mHost->GetController();
                controller->setParamNormalized(gain, 0.25 + 0.1 * static_cast<double>(i));
                ASSERT_TRUE(instances[i].mEditor->Open()) << instances[i].mEditor->GetLastError();
                Serve(instances, *sharedLoop, 20);
                controller->setParamNormalized(gain, 0.75);
            }
            Serve(instances, *sharedLoop, 60);
            for (std::size_t i = instances.size(); i-- > 0;)
            {
                instances[i].mEditor->Close();
                Serve(instances, *sharedLoop, 10);
                ASSERT_TRUE(instances[i].mEditor->Open()) << instances[i].mEditor->GetLastError();
                Serve(instances, *sharedLoop, 10);
            }
            // With no editor open, a host keeps no descriptor handler of the module.
            for (Instance& instance : instances)
                instance.mEditor->Close();
            Serve(instances, *sharedLoop, 10);
            EXPECT_EQ(sharedLoop->GetEventHandlerCount(), 0u);
            for (Instance& instance : instances)
            {
                if (RunLoop* loop = instance.mHost->GetRunLoop())
                {
                    EXPECT_EQ(loop->GetEventHandlerCount(), 0u);
                }
            }
            for (std::size_t i = 0; i < instances.size(); i += 2)
                ASSERT_TRUE(instances[i].mEditor->Open()) << instances[i].mEditor->GetLastError();
            Serve(instances, *sharedLoop, 10);

            // Released with and without their editor still open; the last release unloads the module.
            for (Instance& instance : instances)
            {
                instance.mHost->Terminate();
                instance.mEditor->Close();
                instance.mHost->Unload();
            }
            EXPECT_EQ(sharedLoop->GetEventHandlerCount(), 0u);
            EXPECT_EQ(sharedLoop->GetTimerCount(), 0u);
        }
}

} // namespace PluginInstancesLoop_test
} // namespace
