/*
 * Drives a waveform viewer through path changes, loading, layout, painting, selection and
 * destruction, using audio files written to temporary folders. A path change adds the waveforms in
 * name order; their files are read off the message thread, and the lengths found reach the layout
 * only while messages are dispatched, so the tests pump messages before they look at bounds or
 * pixels. Tests about timing hand the viewer their own opener, whose reads wait at a gate, with a
 * watchdog that opens the gate if the code under test gets stuck. What such an opener refers to is
 * declared before the viewer, so that it outlives the reads.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformViewer.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"
#include "jucecorvanelib/src/widgets/displays/DisplayRegistration.h"
#include "jucecorvanelib/src/widgets/displays/InstrumentViewer.h"
#include "jucecorvanelib/tests/widgets/AudioFileTestSupport.h"
#include "jucecorvanelib/tests/widgets/displays/CraftedAudioFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// JUCE's message loop step on Linux: one return to the loop per call.
namespace juce {
// Returns whether a message was dispatched. Called with true it comes back at once when none is
// pending, which leaves it to the caller to sleep between tries.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace {
namespace WaveformViewer_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using testsupport::TempDir;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::PixelAt;
using testsupport::gui::PumpMessages;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::SignalRecorder;
using ::testing::ElementsAre;

// Both colours are opaque. A selected waveform is checked against the separator's grey at an alpha
// of 0.3.
const juce::Colour kSeparator{0xFF808080};
const juce::Colour kWave{0xFF0078CD};

// Dispatches messages until every file is read, shown and laid out.
bool LoadFully(WaveformViewer& ioViewer)
{
    return PumpMessages(10000, [&] { return ioViewer.IsFullyLoaded(); });
}

// A waveform's component name is the full path of its file; only the last part is kept, so
// expectations need not know the temporary folder.
std::vector<std::string> Names(const WaveformViewer& inViewer)
{
    std::vector<std::string> names;
    for (const auto& waveform : inViewer.GetWaveforms())
        names.push_back(std::filesystem::path(waveform->getName().toStdString()).filename().string());
    return names;
}

juce::Rectangle<int> BoundsOf(const WaveformViewer& inViewer, std::size_t inIndex)
{
    // at() throws on an index past the end, so a missing waveform fails the test instead of
    // reading beyond the vector.
    return inViewer.GetWaveforms().at(inIndex)->getBounds();
}

void DoubleClick(Waveform& ioWaveform)
{
    // Calls the handler directly, without passing through the message loop, so the effects of the
    // click can be checked as soon as this returns.
    ioWaveform.mouseDoubleClick(MakeMouseEvent(ioWaveform, {2.0f, 2.0f}, juce::ModifierKeys::leftButtonModifier, 2));
}

// Allows a difference of 3 in each channel. Grey 128 at alpha 77 is stored as 38 or 39 and comes
// back as about 126 or 129, never quite 128.
bool SameColour(juce::Colour inA, juce::Colour inB)
{
    // Premultiplied pixels lose a little of a translucent colour.
    auto near = [](int inX, int inY) { return std::abs(inX - inY) <= 3; };
    return near(inA.getRed(), inB.getRed()) && near(inA.getGreen(), inB.getGreen()) &&
           near(inA.getBlue(), inB.getBlue()) && near(inA.getAlpha(), inB.getAlpha());
}

class WaveformViewerTest : public ::testing::Test
{
protected:
    WaveformViewerTest()
    {
        mViewer.setSize(400, 100);
        // One second and three seconds, so that the widths are a quarter and three quarters.
        audiotest::WriteWav(mFolder / "a.wav", 1.0);
        audiotest::WriteWav(mFolder / "b.wav", 3.0);
    }

    // Declared before the viewer and so destroyed after it: the folder object is still there while
    // the viewer shuts down.
    TempDir mFolder;
    WaveformViewer mViewer{"viewer"};
};

TEST_F(WaveformViewerTest, WidthsFollowDurationsWithSeparators)
{
    mViewer.FileChanged(mFolder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    EXPECT_THAT(Names(mViewer), ElementsAre("a.wav", "b.wav"));
    // The lengths add up to 4 s over 400 pixels: 400 * 1/4 = 100 for a.wav, then 400 * 3/4 = 300
    // starting where it ends.
    EXPECT_EQ(BoundsOf(mViewer, 0), juce::Rectangle<int>(0, 0, 100, 100));
    EXPECT_EQ(BoundsOf(mViewer, 1), juce::Rectangle<int>(100, 0, 300, 100));
    EXPECT_DOUBLE_EQ(mViewer.GetWaveforms()[1]->GetTotalLength(), 3.0);

    // Above the strokes (levels of -0.5 to 0.5: the middle half), the viewer shows through.
    const juce::Image picture = RenderComponent(mViewer);
    // Column 100 is the first of b.wav, where the separator stands; column 50 is inside a.wav. Row
    // 5 keeps clear of the strokes in both.
    EXPECT_TRUE(SameColour(PixelAt(picture, 100, 5), kSeparator));
    EXPECT_EQ(PixelAt(picture, 50, 5).getAlpha(), 0);
    EXPECT_TRUE(SameColour(PixelAt(picture, 50, 50), kWave));
    // Over 100 rows, levels of -0.5 to 0.5 cover rows of about 25 to 75, so row 30 is inside the
    // stroke and row 20 above it.
    EXPECT_TRUE(SameColour(PixelAt(picture, 250, 30), kWave));
    EXPECT_EQ(PixelAt(picture, 250, 20).getAlpha(), 0) << "a stroke spans the levels only";
}

TEST_F(WaveformViewerTest, AShareRoundedToNothingLeavesNoStaleBounds)
{
    TempDir folder;
    audiotest::WriteWav(folder / "a.wav", 0.05);
    audiotest::WriteWav(folder / "b.wav", 60.0);
    mViewer.FileChanged(folder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    // The share of a.wav is 0.05 / 60.05 of the width: 3.33 pixels of 4000, truncated to 3, but
    // 0.33 of 400, truncated to 0. The wide layout comes first so that there are old bounds of 3
    // pixels that the narrow one has to clear. There b.wav gets 399.67, truncated to 399, and
    // starts at 0.
    mViewer.setSize(4000, 100);
    ASSERT_EQ(BoundsOf(mViewer, 0), juce::Rectangle<int>(0, 0, 3, 100));
    mViewer.setSize(400, 100);
    EXPECT_TRUE(BoundsOf(mViewer, 0).isEmpty()) << BoundsOf(mViewer, 0).toString();
    EXPECT_EQ(BoundsOf(mViewer, 1), juce::Rectangle<int>(0, 0, 399, 100));
}

TEST_F(WaveformViewerTest, SamePathIgnoredAndEmptyPathClears)
{
    mViewer.FileChanged(mFolder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    // Kept only to compare addresses: the same object in place 0 shows that the waveforms were not
    // built anew.
    const Waveform* first = mViewer.GetWaveforms()[0].get();
    mViewer.FileChanged(mFolder.Path());
    EXPECT_EQ(mViewer.GetWaveforms()[0].get(), first) << "the same path again changes nothing";

    // Lives on this test's stack, so clearing the viewer has to detach it without deleting it.
    juce::Component stray;
    mViewer.addAndMakeVisible(stray);
    mViewer.FileChanged("");
    EXPECT_TRUE(mViewer.GetWaveforms().empty());
    EXPECT_EQ(mViewer.getNumChildComponents(), 0) << "every child goes, not only the waveforms";
}

TEST_F(WaveformViewerTest, OnlyAudioFilesDirectlyInTheFolderByName)
{
    TempDir folder;
    std::filesystem::create_directory(folder / "sub");
    audiotest::WriteWav(folder / "sub/inner.wav", 1.0);
    std::ofstream(folder / "notes.txt") << "not audio";
    audiotest::WriteWav(folder / "C.WAV", 1.0);
    audiotest::WriteWav(folder / "b.wav", 1.0);
    juce::AiffAudioFormat aiff;
    audiotest::WriteAudioFile(folder / "a.aiff", aiff, 2.0);

    mViewer.FileChanged(folder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    // The order is by byte, in which capitals come before small letters: "C.WAV" precedes
    // "a.aiff". The capital extension is accepted, and neither the text file nor the file inside
    // "sub" appears.
    EXPECT_THAT(Names(mViewer), ElementsAre("C.WAV", "a.aiff", "b.wav"));
    EXPECT_DOUBLE_EQ(mViewer.GetWaveforms()[1]->GetTotalLength(), 2.0) << "AIFF is read";
    // Lengths of 1, 2 and 1 s: 400 * 2/4 = 200 pixels for the middle one.
    EXPECT_EQ(BoundsOf(mViewer, 1).getWidth(), 200);
    EXPECT_FALSE(mViewer.AddWaveform(folder / "notes.txt"));
}

TEST_F(WaveformViewerTest, SingleFileAndUndecodableFiles)
{
    std::ofstream(mFolder / "broken.wav") << "RIFF but not really";
    mViewer.FileChanged(mFolder / "b.wav");
    ASSERT_TRUE(LoadFully(mViewer));
    EXPECT_EQ(BoundsOf(mViewer, 0), juce::Rectangle<int>(0, 0, 400, 100));

    mViewer.FileChanged(mFolder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    // A file that cannot be decoded still gets a waveform and counts as loaded, otherwise
    // LoadFully would not end. "b.wav" sorts before "broken.wav" because '.' is lower than 'r'.
    ASSERT_THAT(Names(mViewer), ElementsAre("a.wav", "b.wav", "broken.wav"));
    EXPECT_EQ(mViewer.GetWaveforms()[2]->GetTotalLength(), 0.0);
    EXPECT_TRUE(BoundsOf(mViewer, 2).isEmpty()) << "length 0: no width";

    // Only undecodable or missing files: nothing is laid out.
    mViewer.FileChanged(mFolder / "broken.wav");
    ASSERT_TRUE(LoadFully(mViewer));
    EXPECT_TRUE(BoundsOf(mViewer, 0).isEmpty());
    mViewer.FileChanged(mFolder / "missing.wav");
    ASSERT_TRUE(LoadFully(mViewer));
    ASSERT_EQ(mViewer.GetWaveforms().size(), 1u);
    EXPECT_TRUE(BoundsOf(mViewer, 0).isEmpty());
}

TEST_F(WaveformViewerTest, DoubleClickSelectsAndSignalsEveryTime)
{
    mViewer.FileChanged(mFolder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    SignalRecorder recorder;
    ASSERT_TRUE(recorder.Listen<void(int)>(mViewer, "SelectWaveform"));

    // The second double click hits a waveform that is already selected and must signal all the
    // same.
    DoubleClick(*mViewer.GetWaveforms()[1]);
    DoubleClick(*mViewer.GetWaveforms()[1]);
    EXPECT_THAT(recorder.Events(), ElementsAre("SelectWaveform(1)", "SelectWaveform(1)"));
    EXPECT_EQ(mViewer.GetSelectedIndex(), 1);
    const juce::Image picture = RenderComponent(mViewer);
    // Column 200 lies inside b.wav (100 to 399), off its separator, and row 5 is above the stroke,
    // so only the selection's fill is seen there. Column 50 belongs to the unselected a.wav.
    EXPECT_TRUE(SameColour(PixelAt(picture, 200, 5), kSeparator.withAlpha(0.3f))) << "translucent grey";
    EXPECT_EQ(PixelAt(picture, 50, 5).getAlpha(), 0);

    // With false the selection moves without a signal. Index 5 is past the end and is ignored,
    // signal included, while -1 is a valid value that clears the selection and does signal.
    mViewer.SelectWaveform(0, false);
    mViewer.SelectWaveform(5, true);
    EXPECT_EQ(mViewer.GetSelectedIndex(), 0) << "an index past the end changes nothing";
    mViewer.SelectWaveform(-1, true);
    EXPECT_EQ(mViewer.GetSelectedIndex(), -1);
    EXPECT_THAT(recorder.Events(), ElementsAre("SelectWaveform(1)", "SelectWaveform(1)", "SelectWaveform(-1)"));
}

TEST_F(WaveformViewerTest, SelectionSurvivesAPathChangeAsAnIndex)
{
    TempDir other;
    audiotest::WriteWav(other / "x.wav", 3.0);
    audiotest::WriteWav(other / "y.wav", 1.0);
    mViewer.FileChanged(mFolder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    mViewer.SelectWaveform(1, false);

    mViewer.FileChanged(other.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    EXPECT_EQ(mViewer.GetSelectedIndex(), 1);
    const juce::Image picture = RenderComponent(mViewer);
    // The new lengths are 3 s and 1 s, so place 1 now covers columns 300 to 399. Column 100 held
    // the separator of the first folder's layout and must be clear again.
    EXPECT_TRUE(SameColour(PixelAt(picture, 350, 5), kSeparator.withAlpha(0.3f))) << "y.wav now holds place 1";
    EXPECT_EQ(PixelAt(picture, 100, 5).getAlpha(), 0);
}

TEST_F(WaveformViewerTest, ReversedWaveformIsMirrored)
{
    // Loud in the first quarter, silent after it.
    audiotest::WriteWav(mFolder / "c.wav", 1.0, 8000.0,
                        [](int inIndex, int inCount) { return inIndex < inCount / 4 ? (inIndex % 2 ? 0.9f : -0.9f) : 0.0f; });
    mViewer.FileChanged(mFolder / "c.wav");
    ASSERT_TRUE(LoadFully(mViewer));
    const int high = 12; // above the middle, inside a stroke of 0.9 only
    juce::Image picture = RenderComponent(mViewer);
    // The loud quarter takes columns 0 to 99, and a level of 0.9 reaches from about row 5 to row
    // 95, so row 12 is painted at column 10 and clear at column 390. Reversed, the loud part takes
    // columns 300 to 399 and the two results change places.
    EXPECT_TRUE(SameColour(PixelAt(picture, 10, high), kWave));
    EXPECT_EQ(PixelAt(picture, 390, high).getAlpha(), 0);

    mViewer.SetWaveformReversed(0, true);
    // Rendered again because the picture is a snapshot of the viewer before the reversal.
    picture = RenderComponent(mViewer);
    EXPECT_EQ(PixelAt(picture, 10, high).getAlpha(), 0);
    EXPECT_TRUE(SameColour(PixelAt(picture, 390, high), kWave));
    mViewer.SetWaveformReversed(3, true); // past the end: nothing
}

TEST_F(WaveformViewerTest, FileSystemErrorsAreLoggedAndLeaveTheViewerUsable)
{
    TempDir scratch;
    // The two links point at each other, so resolving either one ends in an error. The first is
    // made while its target does not exist yet, which a symbolic link allows.
    std::filesystem::create_symlink(scratch / "loop-b", scratch / "loop-a");
    std::filesystem::create_symlink(scratch / "loop-a", scratch / "loop-b");
    std::filesystem::create_directory(scratch / "closed");
    audiotest::WriteWav(scratch / "closed/x.wav", 1.0);
    std::filesystem::permissions(scratch / "closed", std::filesystem::perms::none);
    // Permissions do not bind a privileged user, so opening the folder is tried here to learn
    // whether this process is really kept out of it.
    DIR* closed = opendir((scratch / "closed").c_str());
    const bool closedIsReadable = closed != nullptr;
    if (closed)
        closedir(closed);

    // A name of 5000 characters is beyond what Linux file systems accept, so even asking about the
    // file is an error, unlike a file that is merely missing.
    std::vector<std::string> paths = {scratch / "loop-a", mFolder.Path() + "/" + std::string(5000, 'x') + ".wav"};
    if (!closedIsReadable) // a privileged user reads it anyway
        paths.push_back(scratch / "closed");
    for (const std::string& path : paths)
    {
        ScopedGuiLog log;
        mViewer.FileChanged(path);
        EXPECT_TRUE(log.Contains("[ FileChanged ] an error occured while trying to")) << path.substr(0, 80);
        EXPECT_TRUE(mViewer.GetWaveforms().empty());
        // Loading the good folder after each failure shows that the error left nothing behind, and
        // gives the next bad path waveforms to clear.
        mViewer.FileChanged(mFolder.Path());
        ASSERT_TRUE(LoadFully(mViewer));
        EXPECT_EQ(mViewer.GetWaveforms().size(), 2u);
    }
    // Access is given back so that the temporary folder can be emptied and removed.
    std::filesystem::permissions(scratch / "closed", std::filesystem::perms::owner_all);
}

// An entry that cannot be looked at (a link loop, a link to nothing) costs only itself: every
// good file of its folder shows.
TEST_F(WaveformViewerTest, ABadEntryInAFolderCostsOnlyItself)
{
    TempDir folder;
    // Numbered from take10 to take21, all with two digits.
    for (int i = 0; i < 12; ++i)
        audiotest::WriteWav(folder / ("take" + std::to_string(10 + i) + ".wav"), 0.1);
    std::filesystem::create_symlink(folder / "loop-b.wav", folder / "loop-a.wav");
    std::filesystem::create_symlink(folder / "loop-a.wav", folder / "loop-b.wav");
    std::filesystem::create_symlink(folder / "gone.wav", folder / "dangling.wav");
    ScopedGuiLog log;
    mViewer.FileChanged(folder.Path());
    ASSERT_TRUE(LoadFully(mViewer));
    const std::vector<std::string> names = Names(mViewer);
    // Only names that begin with "take" are counted, which leaves open whether the bad links get a
    // waveform of their own.
    EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.rfind("take", 0) == 0; }),
              12);
    EXPECT_TRUE(log.Contains("loop-a.wav")) << "the entry is named in the log";
}

// A source whose sample data waits for the test: the header reads at once, a read past it
// blocks until Release (or a watchdog, which the test then reports).
class Gate
{
public:
    // Opens for good: nothing closes the gate again, so a Wait that comes later returns at once.
    void Release()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        mOpen = true;
        mChanged.notify_all();
    }
    void Wait()
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // Set before the wait and never reset, so SomeoneWaited tells that a Wait has begun at
        // some time, not that a thread is blocked now.
        mWaiting = true;
        mChanged.wait(lock, [this] { return mOpen; });
    }
    bool SomeoneWaited()
    {
        const std::lock_guard<std::mutex> lock(mMutex);
        return mWaiting;
    }

private:
    // Guards both flags. The condition is waited on with a predicate, so neither a Release that
    // comes before the Wait nor a spurious wake-up does harm.
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mOpen = false;
    bool mWaiting = false;
};

// Opens the gate after 20 s, in case the code under test waits for it.
class Watchdog
{
public:
    explicit Watchdog(Gate& ioGate)
        : mThread([this, &ioGate] {
              std::unique_lock<std::mutex> lock(mMutex);
              // False only when 20 s have passed with mStop still unset. The predicate is tested
              // before the first sleep, so a stop that comes before this thread gets here is not
              // missed.
              if (!mStopped.wait_for(lock, std::chrono::seconds(20), [this] { return mStop; }))
              {
                  // Set before the gate opens, so that whoever the release wakes already finds
                  // Fired() true.
                  mFired = true;
                  ioGate.Release();
              }
          })
    {
    }
    // Ends the wait early and joins, so a passing test does not take the 20 s. The thread uses the
    // gate until then, so the gate must be declared before the watchdog.
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> lock(mMutex);
            mStop = true;
        }
        mStopped.notify_all();
        mThread.join();
    }
    bool Fired() const { return mFired; }

private:
    std::mutex mMutex;
    std::condition_variable mStopped;
    bool mStop = false;
    std::atomic<bool> mFired{false};
    // Declared last because the thread starts in the constructor's initializer list and uses the
    // members above at once.
    std::thread mThread;
};

class GatedStream : public juce::MemoryInputStream
{
public:
    GatedStream(const juce::MemoryBlock& inData, Gate& inGate) : juce::MemoryInputStream(inData, true), mGate(inGate) {}
    int read(void* outBuffer, int inBytes) override
    {
        // Decided by the bytes asked for, before they are read: 96 bytes from position 4000 end at
        // 4096 and pass, 97 wait. A large request at position 0 waits too.
        if (getPosition() + inBytes > kHeaderBytes)
            mGate.Wait();
        return juce::MemoryInputStream::read(outBuffer, inBytes);
    }

private:
    static constexpr int kHeaderBytes = 4096;
    Gate& mGate;
};

TEST(WaveformViewerLoading, ReturnsPaintsAndChangesPathWhileASourceBlocks)
{
    TempDir folder;
    // At 8000 frames of 4 bytes a second this is about 64000 bytes, far beyond the 4096 that pass
    // without the gate.
    audiotest::WriteWav(folder / "slow.wav", 2.0);
    audiotest::WriteWav(folder / "quick.wav", 1.0);
    juce::MemoryBlock slowBytes;
    ASSERT_TRUE(juce::File(folder / "slow.wav").loadFileAsData(slowBytes));
    Gate gate;
    Watchdog watchdog(gate);
    {
        // The inner scope destroys the viewer, and with it the use of the bytes and the gate,
        // before the last check of the watchdog and before the gate itself goes.
        WaveformViewer viewer("viewer", [&](const std::string& inPath) -> std::unique_ptr<juce::InputStream> {
            if (inPath.find("slow.wav") != std::string::npos)
                return std::make_unique<GatedStream>(slowBytes, gate);
            return WaveformLoader::OpenRegularFile(inPath);
        });
        viewer.setSize(400, 100);
        viewer.FileChanged(folder / "slow.wav");
        ASSERT_EQ(viewer.GetWaveforms().size(), 1u);
        // The header arrives: the waveform is laid out while its samples are still held back.
        ASSERT_TRUE(PumpMessages(5000, [&] { return !viewer.GetWaveforms()[0]->getBounds().isEmpty(); }));
        EXPECT_TRUE(PumpMessages(5000, [&] { return gate.SomeoneWaited(); }));
        EXPECT_FALSE(viewer.IsFullyLoaded());
        EXPECT_DOUBLE_EQ(viewer.GetWaveforms()[0]->GetTotalLength(), 2.0);
        // The picture is dropped; what counts is that painting returns while the levels are
        // incomplete.
        RenderComponent(viewer);

        viewer.FileChanged(folder / "quick.wav");
        ASSERT_EQ(viewer.GetWaveforms().size(), 1u);
        // Checked before the test opens the gate: if FileChanged had waited for the blocked read,
        // only the watchdog could have let it return.
        EXPECT_FALSE(watchdog.Fired()) << "a blocked source held the message thread";
        gate.Release();
        EXPECT_TRUE(LoadFully(viewer));
        // The only file left takes the full width; slow.wav must not keep a share of it.
        EXPECT_EQ(viewer.GetWaveforms()[0]->getBounds().getWidth(), 400);
    }
    // Asked again after the viewer is gone, so that its destruction is covered as well.
    EXPECT_FALSE(watchdog.Fired());
}

// Sound past the first 256 KiB waits for the gate; what is read once it is open is counted.
class HeldStream : public juce::MemoryInputStream
{
public:
    HeldStream(const juce::MemoryBlock& inData, Gate& inGate, std::atomic<std::int64_t>& ioReadAfter)
        : juce::MemoryInputStream(inData, true), mGate(inGate), mReadAfter(ioReadAfter)
    {
    }
    int read(void* outBuffer, int inBytes) override
    {
        // Taken before the read, which moves the position. A read that starts at or before 256 KiB
        // passes even if it ends beyond it.
        const bool held = getPosition() > kHeldFrom;
        if (held)
            mGate.Wait();
        // The count returned is added rather than the size asked for, since a read at the end of
        // the data yields less.
        const int count = juce::MemoryInputStream::read(outBuffer, inBytes);
        if (held)
            mReadAfter += count;
        return count;
    }

private:
    static constexpr int kHeldFrom = 256 << 10;
    Gate& mGate;
    // Atomic because the reads happen on another thread than the one that checks the sum.
    std::atomic<std::int64_t>& mReadAfter;
};

// Opens the gate from inside the viewer's destruction, once the waveform has left its load.
class ReleaseOnDeletion : public juce::ComponentListener
{
public:
    // The listener is never removed, so the component has to be deleted before this object; the
    // test sees to it by resetting the viewer first.
    ReleaseOnDeletion(juce::Component& ioComponent, Gate& ioGate) : mGate(ioGate) { ioComponent.addComponentListener(this); }
    void componentBeingDeleted(juce::Component&) override { mGate.Release(); }

private:
    Gate& mGate;
};

TEST(WaveformViewerLoading, DestroyedWhileLoadingWaitsForOneBlockAtMost)
{
    // 60 s of 16-bit stereo: 1.9 MB, read in blocks of 32768 frames (128 KiB).
    TempDir folder;
    audiotest::WriteWav(folder / "long.wav", 60.0);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File(folder / "long.wav").loadFileAsData(bytes));
    Gate gate;
    Watchdog watchdog(gate);
    std::atomic<std::int64_t> readAfter{0};
    auto viewer = std::make_unique<WaveformViewer>("viewer", [&](const std::string&) {
        return std::make_unique<HeldStream>(bytes, gate, readAfter);
    });
    viewer->FileChanged(folder / "long.wav");
    ASSERT_TRUE(PumpMessages(5000, [&] { return gate.SomeoneWaited(); }));
    ReleaseOnDeletion release(*viewer->GetWaveforms()[0], gate);
    // Deleting the waveform opens the gate, so the read that was held can finish while the
    // destruction is still under way. A destruction that waited for the read before deleting the
    // waveform would hang until the watchdog fires.
    viewer.reset();
    EXPECT_FALSE(watchdog.Fired()) << "the destruction waited for the gate";
    // 131072 + 5760 = 136832 bytes. A load that ran on to the end would read about 1.66 MB after
    // the first 256 KiB.
    EXPECT_LE(readAfter, (128 << 10) + 5760) << "more than the rest of one block was read";
}

// Counts, per slice of the message thread, the waveforms added and the bounds that changed.
class SliceCountingViewer : public WaveformViewer
{
public:
    using WaveformViewer::WaveformViewer;
    // JUCE calls this when a child is added or removed, and the next one when a child's bounds
    // really change, so a layout that leaves a waveform where it was adds nothing to mWork.
    void childrenChanged() override { ++mWork; }
    void childBoundsChanged(juce::Component*) override { ++mWork; }
    int mWork = 0;
};

// Every layout visits every waveform: lengths found together are laid out in a pass or two, not
// once each (which grew with the square of the folder's size).
TEST(WaveformViewerLoading, LengthsFoundTogetherAreLaidOutInAPassOrTwo)
{
    TempDir folder;
    for (int i = 0; i < 200; ++i)
        audiotest::WriteWav(folder / ("f" + std::to_string(1000 + i) + ".wav"), 0.05);
    // The reads wait until every waveform is there.
    Gate gate;
    Watchdog watchdog(gate);
    // The opener itself waits, so not even a header is read before the release.
    SliceCountingViewer viewer("viewer", [&](const std::string& inPath) {
        gate.Wait();
        return WaveformLoader::OpenRegularFile(inPath);
    });
    viewer.setSize(1000, 100);
    viewer.FileChanged(folder.Path());
    ASSERT_TRUE(PumpMessages(10000, [&] { return viewer.GetWaveforms().size() == 200u; }));
    gate.Release();
    // Every file read before a message is dispatched: the next polls find their lengths together.
    auto allRead = [&] {
        return std::all_of(viewer.GetWaveforms().begin(), viewer.GetWaveforms().end(),
                           [](const auto& inWaveform) { return inWaveform->IsFullyLoaded(); });
    };
    // This wait dispatches no messages on purpose: the files finish on the loading side while the
    // viewer has not yet been able to lay out any of their lengths.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!allRead() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(allRead());
    // Drops the work of the 200 additions, so that only the layout is counted.
    viewer.mWork = 0;
    ASSERT_TRUE(LoadFully(viewer));
    // One layout for each length found would move about 1 + 2 + ... + 200 = 20100 waveforms,
    // against the 600 allowed here.
    EXPECT_LE(viewer.mWork, 3 * 200) << "waveforms were moved again and again";
    EXPECT_FALSE(watchdog.Fired());
    // Equal shares of 5 pixels, truncated (the lengths' sum is not exact).
    const int width = BoundsOf(viewer, 0).getWidth();
    EXPECT_GE(width, 4);
    EXPECT_EQ(BoundsOf(viewer, 199), juce::Rectangle<int>(199 * width, 0, width, 100));
}

// Counts the components deleted.
struct Deletions : juce::ComponentListener
{
    void componentBeingDeleted(juce::Component&) override { ++mCount; }
    int mCount = 0;
};

// A folder of 1000 files is walked, shown and laid out over many returns to the message loop,
// none doing more than its share; the first waveforms show while the rest are still to come.
// The files' reads wait until the waveforms are all there, then their lengths are found together.
// Left for another path, the waveforms go at once from the viewer and are destroyed in shares.
TEST(WaveformViewerLoading, ALargeFolderFillsInBoundedSlices)
{
    // Declared before the viewer because it is added as a listener to the waveforms and must still
    // exist if any of them are destroyed only with the viewer.
    Deletions deletions;
    constexpr int kFiles = 1000;
    TempDir folder;
    audiotest::WriteWav(folder / "model.wav", 0.05);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(juce::File(folder / "model.wav").loadFileAsData(bytes));
    // Removed so that the folder holds exactly the 1000 numbered files.
    std::filesystem::remove(folder / "model.wav");
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(folder / ("f" + std::to_string(10000 + i) + ".wav"));
    Gate gate;
    Watchdog watchdog(gate);
    SliceCountingViewer viewer("viewer", [&](const std::string&) -> std::unique_ptr<juce::InputStream> {
        gate.Wait();
        // False means the stream refers to the bytes without copying them; they are declared
        // before the viewer and outlive its streams.
        return std::make_unique<juce::MemoryInputStream>(bytes, false);
    });
    viewer.setSize(kFiles, 100);
    int longest = 0;
    int partlyShown = 0;
    int slices = 0;
    // Runs one step as one slice: the work counter starts at 0, and afterwards the largest slice,
    // the slices that ended with some but not all waveforms shown, and the slices that did any
    // work are updated. The step's result is passed on, so the caller knows whether a message was
    // dispatched.
    auto slice = [&](auto inStep) {
        viewer.mWork = 0;
        const bool worked = inStep();
        longest = std::max(longest, viewer.mWork);
        const auto shown = viewer.GetWaveforms().size();
        partlyShown += shown > 0 && shown < static_cast<std::size_t>(kFiles);
        slices += viewer.mWork > 0;
        return worked;
    };
    auto dispatchUntil = [&](auto inDone) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!inDone())
        {
            // With no message pending it sleeps 1 ms, which gives timers and the loading time to
            // produce one without spinning.
            if (!slice([] { return juce::dispatchNextMessageOnSystemQueue(true); }))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (std::chrono::steady_clock::now() > deadline)
                return false;
        }
        return true;
    };
    auto allRead = [&] {
        return std::all_of(viewer.GetWaveforms().begin(), viewer.GetWaveforms().end(),
                           [](const auto& inWaveform) { return inWaveform->IsFullyLoaded(); });
    };

    // The call itself is measured too, as it runs on the message thread and may do no more than a
    // share.
    slice([&] {
        viewer.FileChanged(folder.Path());
        return true;
    });
    ASSERT_TRUE(dispatchUntil([&] { return viewer.GetWaveforms().size() == static_cast<std::size_t>(kFiles); }));
    EXPECT_GT(partlyShown, 0) << "no slice ended with only the first waveforms shown";
    gate.Release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // No messages are dispatched here, so the layout finds all 1000 lengths waiting and has to
    // split them into shares itself.
    while (!allRead() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(allRead());
    ASSERT_TRUE(dispatchUntil([&] { return viewer.IsFullyLoaded(); }));

    // A slice adds at most a share and lays out at most a share: both fall in one slice when the
    // layout catches up with the additions.
    EXPECT_LE(longest, 2 * WaveformViewer::kItemsPerSlice);
    EXPECT_GE(slices, 2 * kFiles / WaveformViewer::kItemsPerSlice) << "the additions, then the layout";
    EXPECT_FALSE(watchdog.Fired());
    ASSERT_EQ(viewer.GetWaveforms().size(), static_cast<std::size_t>(kFiles));
    EXPECT_EQ(viewer.GetWaveforms()[0]->getName().toStdString(), folder / "f10000.wav") << "by name";
    // 1000 equal lengths over 1000 pixels give one pixel each, so waveform i stands at x = i.
    // Steps of 111 sample places 0, 111 and so on up to 999.
    for (int i = 0; i < kFiles; i += 111)
        EXPECT_EQ(BoundsOf(viewer, static_cast<std::size_t>(i)), juce::Rectangle<int>(i, 0, 1, 100)) << i;
    EXPECT_EQ(BoundsOf(viewer, kFiles - 1), juce::Rectangle<int>(kFiles - 1, 0, 1, 100));

    for (const auto& waveform : viewer.GetWaveforms())
        waveform->addComponentListener(&deletions);
    int mostDeleted = 0;
    int deletingSlices = 0;
    // Counts the deletions of one step by the difference before and after it, again including the
    // FileChanged call itself.
    auto deletingSlice = [&](auto inStep) {
        const int before = deletions.mCount;
        const bool worked = inStep();
        mostDeleted = std::max(mostDeleted, deletions.mCount - before);
        deletingSlices += deletions.mCount > before;
        return worked;
    };
    deletingSlice([&] {
        viewer.FileChanged("");
        return true;
    });
    // Checked before any further message is dispatched: the waveforms leave the viewer within the
    // call, though most of them may still await destruction.
    EXPECT_EQ(viewer.getNumChildComponents(), 0);
    EXPECT_TRUE(viewer.GetWaveforms().empty());
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (deletions.mCount < kFiles && std::chrono::steady_clock::now() < gone)
        if (!deletingSlice([] { return juce::dispatchNextMessageOnSystemQueue(true); }))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(deletions.mCount, kFiles);
    EXPECT_LE(mostDeleted, WaveformViewer::kItemsPerSlice);
    EXPECT_GE(deletingSlices, kFiles / WaveformViewer::kItemsPerSlice);
}

// The walk finds the name's bytes; the file is opened by them, not by a name made of them.
TEST(WaveformViewerLoading, ANameThatIsNotUtf8IsRead)
{
    TempDir folder;
    audiotest::WriteWav(folder / "plain.wav", 1.0);
    // The byte E9 followed by '.' is not valid UTF-8, but Linux takes a file name as plain bytes.
    // The name sorts before "plain.wav", so it is waveform 0 below.
    std::filesystem::copy_file(folder / "plain.wav", folder / "caf\xE9.wav");
    WaveformViewer viewer("viewer");
    viewer.setSize(400, 100);
    viewer.FileChanged(folder.Path());
    ASSERT_TRUE(LoadFully(viewer));
    ASSERT_EQ(viewer.GetWaveforms().size(), 2u);
    EXPECT_DOUBLE_EQ(viewer.GetWaveforms()[0]->GetTotalLength(), 1.0) << viewer.GetWaveforms()[0]->getName();
    EXPECT_EQ(BoundsOf(viewer, 0), juce::Rectangle<int>(0, 0, 200, 100));
}

// The files of the findings through the viewer, each in its own file of a folder: a refused
// file is logged and shown with length 0, a claim beyond the file's bytes is read as far as
// they go.
TEST(WaveformViewerCraftedFiles, RefusedWithALogLineOrReadBounded)
{
    TempDir folder;
    // The letters in front give the map and the viewer the same order, so the places in the list
    // of lengths below match the files.
    const std::map<std::string, std::string> files = {
        {"a-3000-channels.wav", audiotest::Wav(3000, 16, 60000, 60000)},
        {"b-4000-channels.aiff", audiotest::Aiff(4000, 1000, 16, false)},
        {"c-rf64-claims-2^52-bytes.wav", audiotest::Rf64(std::uint64_t{1} << 52)},
        {"d-sound-first-0-bits.aiff", audiotest::Aiff(1, 1000, 0, true)},
        {"e-claims-4-GiB.wav", audiotest::Wav(1, 8, 0xFFFFFFFF, 64)},
    };
    std::map<std::string, audiotest::SReadCount> counts;
    for (const auto& [name, content] : files)
    {
        std::ofstream(folder / name, std::ios::binary) << content;
        // Creates the entry now. The opener then only looks entries up with at(), so the map does
        // not change while files are being read.
        counts[name];
    }
    ScopedGuiLog log;
    WaveformViewer viewer("viewer", [&](const std::string& inPath) {
        const std::string name = std::filesystem::path(inPath).filename().string();
        return std::make_unique<audiotest::CountingStream>(files.at(name), counts.at(name));
    });
    viewer.setSize(400, 100);
    viewer.FileChanged(folder.Path());
    ASSERT_TRUE(LoadFully(viewer));

    // The two files that are read hold 64 frames at 8000 a second, 0.008 s; the three refused ones
    // count as 0. The two equal lengths share the 400 pixels as 200 each, with no gap for the
    // refused file between them.
    const std::vector<double> lengths = {0.0, 0.0, 64 / 8000.0, 0.0, 64 / 8000.0};
    ASSERT_EQ(viewer.GetWaveforms().size(), lengths.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_DOUBLE_EQ(viewer.GetWaveforms()[i]->GetTotalLength(), lengths[i]) << i;
    EXPECT_EQ(BoundsOf(viewer, 2), juce::Rectangle<int>(0, 0, 200, 100));
    EXPECT_EQ(BoundsOf(viewer, 4), juce::Rectangle<int>(200, 0, 200, 100));
    for (const auto& [name, reason] : std::map<std::string, std::string>{
             {"a-3000-channels.wav", "3000 channels"},
             {"b-4000-channels.aiff", "4000 channels"},
             {"d-sound-first-0-bits.aiff", "0 bits per sample"}})
        EXPECT_TRUE(log.Contains("audio file refused: " + folder / name + " : " + reason)) << name;
    for (const auto& [name, content] : files)
        EXPECT_LE(counts.at(name).mBytes, 4 * static_cast<std::int64_t>(content.size())) << name;
}

// Both viewers from a GUI description through the real builder; a label's text, connected to
// "FileChanged", loads a folder.
TEST(DisplayViewers, BuiltFromADescriptionAndConnected)
{
    TempDir resources;
    TempDir audio;
    audiotest::WriteWav(audio / "a.wav", 1.0);
    // Comes before the resource path and the display types are registered, since the resources are
    // a singleton that outlasts a single test.
    testsupport::gui::ResetFrameworkState();
    Corvane::Resources::getInstance()->AddNewResourcesPath(resources.Path());
    RegisterDisplays();
    const std::string path = resources / "gui/Main_gui.xml";
    std::filesystem::create_directories(resources / "gui");
    // The temporary stream is closed at the end of this statement, so the description is complete
    // on disk before BuildUI reads it.
    std::ofstream(path) << "<rootnode><components x='0' y='0' w='400' h='300'>"
                           "<label title='Source' x='0' y='0' w='10' h='10'/>"
                           "<waveform_viewer title='Viewer' x='0' y='0' w='400' h='100'/>"
                           "<instrument-viewer title='Frame' x='0' y='100' w='200' h='200' attached_comp='Panel'>"
                           "<label title='Panel' x='0' y='0' w='200' h='200'/></instrument-viewer>"
                           "</components><actions>"
                           "<connect title='c' src='Source' signal='TextChanged' slot='FileChanged' dest='Viewer'/>"
                           "</actions></rootnode>";
    DeclarativeUI::SmartComponent view("View");
    view.setSize(400, 300);
    BasicUIBuilder builder(&view);
    ASSERT_TRUE(builder.BuildUI(path, "", false)) << builder.GetLastError();

    // The casts give null if the builder made another type for the tag, which the assertions below
    // turn into a failure.
    auto* viewer = dynamic_cast<WaveformViewer*>(builder.GetComponent("Viewer"));
    auto* frame = dynamic_cast<InstrumentViewer*>(builder.GetComponent("Frame"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetAttached(), builder.GetComponent("Panel"));
    EXPECT_EQ(frame->GetViewport().getBounds(), frame->getLocalBounds());

    builder.GetComponent("Source")->SetText(audio.Path());
    // Checked without pumping messages: the text change reaches FileChanged within SetText, and
    // the folder's single file is added in that same call. Only its length needs the message loop.
    ASSERT_EQ(viewer->GetWaveforms().size(), 1u);
    ASSERT_TRUE(LoadFully(*viewer));
    EXPECT_EQ(viewer->GetWaveforms()[0]->getBounds(), juce::Rectangle<int>(0, 0, 400, 100));
}

} // namespace

} // namespace WaveformViewer_test
} // namespace
