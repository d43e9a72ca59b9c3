#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/displays/WaveformLoader.h"
#include "jucecorvanelib/src/widgets/displays/WaveformThumbnail.h"

#include <boost/filesystem.hpp>
#include <juce_audio_formats/juce_audio_formats.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class WaveformViewer;

// One audio file of the viewer: its first channel drawn into the buffer image, which the
// component shows scaled to its bounds. The picture follows the thumbnail as the viewer polls it.
class Waveform : public DeclarativeUI::SmartComponent
{
public:
    Waveform(const std::string& inPath, WaveformLoader& inLoader, ThumbnailCache& inCache, WaveformViewer* inViewer,
             int inIndex);

    // Reads another file into this waveform and takes its path as the component's text.
    void SetFile(const std::string& inPath);
    void RenderImage();
    void SetReversed(bool inReversed);
    // Its file is no longer wanted: the read stops.
    void StopLoading() { mThumbnail.Leave(); }
    // Seconds; 0 while the file's header is unread and for a file that cannot be read.
    double GetTotalLength() const { return mThumbnail.GetTotalLength(); }
    bool IsFullyLoaded() const { return mThumbnail.IsFullyLoaded(); }
    // The length the viewer lays out with: the thumbnail's when last polled.
    double GetKnownLength() const { return mKnownLength; }
    // Takes what the thumbnail read since the last call; true once the file is read whole.
    bool Poll();

    void Draw(juce::Graphics& inGraphics) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void OnResized() override;

private:
    WaveformThumbnail mThumbnail;
    WaveformViewer* mViewer;
    int mIndex;
    bool mReversed = false;
    double mKnownLength = 0.0;
    std::size_t mPolledLevels = 0;
};

// The audio files at a path side by side, each as wide as its share of the total duration: a
// file gives one waveform, a folder one per audio file directly in it (by name). Slot
// "FileChanged" (path); signal "SelectWaveform" (index) on a double click. Files are read in
// the background: FileChanged returns at once and the layout follows as lengths become known,
// once for all the lengths found together. A large folder is walked, shown, polled and laid
// out in slices of the message thread, so the editor stays responsive while it fills.
class WaveformViewer : public DeclarativeUI::SmartComponent, private juce::Timer
{
public:
    // At most this many folder entries walked, as many waveforms added, polled, laid out and
    // destroyed per slice.
    static constexpr int kItemsPerSlice = 64;

    // The opener is where the files' bytes come from (tests hand in their own sources).
    explicit WaveformViewer(const std::string& inName,
                            WaveformLoader::StreamOpener inOpener = WaveformLoader::OpenRegularFile);
    ~WaveformViewer() override;

    // "waveform_viewer": no attributes of its own.
    static WaveformViewer* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle);

    // A new path replaces every waveform; the same path again does nothing; "" leaves the
    // viewer empty. Errors of the file system are logged.
    void FileChanged(const std::string& inPath);
    // False when no format knows the file's extension.
    bool AddWaveform(const std::string& inPath);
    // -1 clears the selection; an index past the end changes nothing.
    void SelectWaveform(int inIndex, bool inNotify);
    void SetWaveformReversed(std::uint32_t inIndex, bool inReversed);

    int GetSelectedIndex() const { return mSelectedIndex; }
    const std::vector<std::unique_ptr<Waveform>>& GetWaveforms() const { return mWaveforms; }
    // True once the folder is walked, every waveform's file is read (or found unreadable) and
    // shown, and the layout has caught up.
    bool IsFullyLoaded() const;

    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;

private:
    friend class Waveform;

    void RemoveWaveforms();
    // Takes the waveforms off the viewer at once and leaves their destruction to the slices.
    void RetireWaveforms();
    // A waveform's known length changed.
    void LengthChanged(double inFrom, double inTo);
    // Polls the waveform at that index until its file is read.
    void Watch(std::size_t inIndex);
    void timerCallback() override;

    // One slice of the work left, then a timer for the rest. The timer hands the message loop
    // back between slices; messages would not (JUCE on Linux runs every message posted while
    // it dispatches before it returns, and loads posting one each would keep it there).
    void RunSlice();
    void WalkFolder();
    void AddFound();
    void PollLoads();
    void LayOut();
    void DestroyRetired();
    bool HasWorkLeft() const;

    std::string mPath;
    ThumbnailCache mThumbnailCache;
    juce::AudioFormatManager mFormatManager;
    // After the cache and the formats, which its thread reads.
    WaveformLoader mLoader;
    std::vector<std::unique_ptr<Waveform>> mWaveforms;
    // Waveforms of an earlier path, off the viewer and no longer loading (many take long to go).
    std::vector<std::unique_ptr<Waveform>> mRetired;
    // The folder being walked (absent when done) and the files found, added by name once the
    // walk is done.
    std::optional<boost::filesystem::directory_iterator> mWalk;
    std::vector<std::string> mFound;
    std::size_t mAdded = 0;
    // Waveforms whose files are still being read, polled in turn.
    std::deque<std::size_t> mLoading;
    // The sum of the waveforms' known lengths.
    double mTotalLength = 0.0;
    // A layout pass goes through the waveforms from mLayoutNext with the total it began with;
    // lengths that change ask for a pass, or for another one after the pass under way.
    bool mLayoutPending = false;
    bool mLayoutAgain = false;
    std::size_t mLayoutNext = 0;
    int mLayoutX = 0;
    double mLayoutTotal = 0.0;
    int mSelectedIndex = -1;
    boost::signals2::signal<void(int)>* mSelectWaveformSignal = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
