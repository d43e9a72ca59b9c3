/*
 * Checks a control that loads a sample file by path and shows the outcome as text and colour. A
 * fake manager returns preset codes and logs the load requests, while a recorder collects the
 * signals the control sends. Control goes from the FileSelected slot to the manager and back
 * through the returned code, or comes in from the manager as a listener call. The manager has to
 * outlive the control, which is entered among its listeners and leaves them when destroyed.
 */
#include "jucecorvanelib/src/widgets/controls/SampleLoader.h"

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace SampleLoader_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::gui::MinimalShared;
using testsupport::gui::SignalRecorder;
using testsupport::gui::XmlSnippet;
using AudioSample = ISamplesManager::AudioSample;

constexpr std::uint32_t kIndexer = 5;

// Answers every load with a chosen code and records the paths it was given.
class FakeSamples : public ISamplesManager
{
public:
    bool AddSamplePath(std::int32_t, const std::string&, std::uint32_t&, std::int32_t) override { return false; }
    bool SplitPath(const std::string&, std::string&, std::string&, std::int32_t&) override { return false; }
    // Passes the stored path through unchanged and answers with mResolveCode, kept apart from the
    // code for loads so that a test can fail this check without failing a load.
    std::int32_t ResolveSamplePath(const AudioSample& inSample, std::string& outPath) override
    {
        outPath = inSample.GetPath();
        return mResolveCode;
    }
    bool SetSamplePath(std::int32_t, std::int32_t, const std::string&, std::int32_t) override { return false; }
    std::int32_t SetSample(const AudioSample&, std::uint32_t, bool, std::string&) override { return 0; }
    std::int32_t SetSampleFromPath(const std::string& inPath, std::uint32_t inParamId, bool) override
    {
        // One entry per request as id:path, such as 5:/x.wav, so a single comparison covers both
        // arguments.
        mLoads.push_back(std::to_string(inParamId) + ":" + inPath);
        return mCode;
    }
    std::string GetSamplesFolder() override { return {}; }
    AudioSample GetSample(std::uint32_t) override { return mSample; }
    std::vector<std::uint32_t> GetSampleParamIds() override { return {kIndexer}; }
    std::vector<std::string> GetExtensions() override { return {}; }

    std::int32_t mCode = 0;
    std::int32_t mResolveCode = 0;
    AudioSample mSample;
    std::vector<std::string> mLoads;
};

struct Loader
{
    Loader()
    {
        // The name lookup finds nothing, so param='5' can only be taken as the number itself.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kIndexer, "Sample");
        // Set before Create, since the loader cannot be constructed without a manager.
        shared.mShared.mSamplesManager = &samples;
        XmlSnippet snippet("<sampleloader param='5'/>");
        loader.reset(SampleLoader::Create(snippet.Root(), "Loader", shared.mShared));
        // Listening starts before a test acts on the loader, so no signal of a selection is
        // missed.
        recorder.Listen<void(const std::string&)>(*loader, "SampleNameLoaded");
        recorder.Listen<void(const std::string&)>(*loader, "SampleNameLoadedNoExt");
        recorder.Listen<void()>(*loader, "SampleLoaded");
    }
    void Select(const std::string& inPath) { loader->CallSlot<void(const std::string&)>("FileSelected", inPath); }

    // Members are destroyed in reverse order, so the loader goes while the manager it is
    // registered with still exists. With samples declared below loader, the loader would sign off
    // from an object already gone.
    FakeSamples samples;
    MinimalShared shared;
    std::unique_ptr<SampleLoader> loader;
    SignalRecorder recorder;
};

using Events = std::vector<std::string>;

TEST(SampleLoader, ShowsTheOutcomeOfEachCode)
{
    struct SCase
    {
        std::int32_t mCode;
        std::string mText;
        std::uint32_t mColour;
        bool mAnnounced;
    };
    // Of the four codes tried, only 0 counts as loaded and is announced. 9 leaves the text empty
    // with the loaded colour, 4 and 10 lead to the error state, and none of these three sends a
    // signal.
    const SCase cases[] = {{0, "Loaded", SampleLoader::kLoadedColour, true},
                           {9, "", SampleLoader::kLoadedColour, false},
                           {4, "Error", SampleLoader::kErrorColour, false},
                           {10, "Error", SampleLoader::kErrorColour, false}};
    for (const SCase& c : cases)
    {
        Loader l;
        // The code is chosen before the selection because the load runs within the slot call.
        l.samples.mCode = c.mCode;
        l.Select("/samples/Kick 01.wav");
        EXPECT_EQ(l.samples.mLoads, (Events{"5:/samples/Kick 01.wav"}));
        EXPECT_EQ(l.loader->GetText(), c.mText) << c.mCode;
        EXPECT_EQ(l.loader->GetBackgroundColour(), juce::Colour(c.mColour)) << c.mCode;
        // The order counts too: both names are out before SampleLoaded. The second name loses just
        // the extension, so Kick 01.wav becomes Kick 01.
        const Events announced = {"SampleNameLoaded(Kick 01.wav)", "SampleNameLoadedNoExt(Kick 01)", "SampleLoaded()"};
        EXPECT_EQ(l.recorder.Events(), c.mAnnounced ? announced : Events()) << c.mCode;
    }
}

TEST(SampleLoader, APathTheSampleCannotHoldIsRefusedBeforeTheManager)
{
    for (const std::size_t length : {AudioSample::kMaxPathLength, AudioSample::kMaxPathLength + 1})
    {
        Loader l;
        // One slash, length - 5 letters and four characters of extension add up to exactly length.
        const std::string path = "/" + std::string(length - 5, 's') + ".wav";
        ASSERT_EQ(path.size(), length);
        l.Select(path);
        const bool fits = length <= AudioSample::kMaxPathLength;
        // The longest permitted path still reaches the manager; one character more shows the error
        // with no request logged.
        EXPECT_EQ(l.samples.mLoads.size(), fits ? 1u : 0u) << length;
        EXPECT_EQ(l.loader->GetText(), fits ? "Loaded" : "Error") << length;
    }
}

TEST(SampleLoader, FollowsTheManagerAndTheMouse)
{
    Loader l;
    // A change for another parameter id is ignored even though it carries an error code.
    l.loader->OnSampleChanged(kIndexer + 1, 4, "/x.wav");
    EXPECT_EQ(l.loader->GetText(), "");
    (*l.samples.mListeners.begin())->OnSampleChanged(kIndexer, 4, "/x.wav");
    EXPECT_EQ(l.loader->GetText(), "Error");
    l.loader->mouseEnter(testsupport::gui::MakeMouseEvent(*l.loader, {1, 1}));
    // Hovering only covers the outcome: leaving the control brings the earlier text back.
    EXPECT_EQ(l.loader->GetText(), "Load");
    l.loader->mouseExit(testsupport::gui::MakeMouseEvent(*l.loader, {1, 1}));
    EXPECT_EQ(l.loader->GetText(), "Error");

    // After the build: the manager's sample, checked.
    Loader held;
    held.samples.mSample = AudioSample("/kept.wav", kIndexer, AudioSample::kNone);
    // mCode stays 0 here, so the Error can only come from resolving the stored path.
    held.samples.mResolveCode = 6;
    held.loader->InitAfterBuild();
    EXPECT_EQ(held.loader->GetText(), "Error");
    Loader none;
    none.loader->InitAfterBuild();
    // A default sample leaves the text empty although the resolve code is 0, so holding no sample
    // is not shown as Loaded.
    EXPECT_EQ(none.loader->GetText(), "");
}

TEST(SampleLoader, NeedsASamplesManagerAndLeavesItsListenersAtTheEnd)
{
    FakeSamples samples;
    {
        // The inner block ends the loader's life while the manager is still there to be inspected.
        SampleLoader loader("L", kIndexer, &samples);
        EXPECT_EQ(samples.mListeners.size(), 1u);
    }
    EXPECT_TRUE(samples.mListeners.empty());
    EXPECT_THROW(SampleLoader("L", kIndexer, nullptr), std::exception);
}

} // namespace

} // namespace SampleLoader_test
} // namespace
