/*
 * Shows the audio files of a path side by side, with widths in proportion to their lengths.
 * FileChanged retires the old waveforms and starts on the new path; RunSlice then lists the
 * folder, adds waveforms, polls their loads, lays them out and destroys the retired ones, a
 * limited number of items at a time. The timer repeats slices until HasWorkLeft is false. Each
 * Waveform reports changes of its length to the viewer, whose total must stay the sum of the known
 * lengths, since the layout divides by it.
 */
#include "jucecorvanelib/src/widgets/displays/WaveformViewer.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <boost/filesystem.hpp>

#include <algorithm>
#include <exception>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

namespace {

const juce::Colour kWaveColour{0xFF0078CD};
// Between slices: the message loop's time at least, and the polls' pace.
constexpr int kBreathMs = 4;
constexpr int kPollMs = 15;
const juce::Colour kSeparatorColour{0xFF808080};

} // namespace

// ---- Waveform -------------------------------------------------------------------------------

Waveform::Waveform(const std::string& inPath, WaveformLoader& inLoader, ThumbnailCache& inCache,
                   WaveformViewer* inViewer, int inIndex)
    : SmartComponent(inPath), mThumbnail(inLoader, inCache), mViewer(inViewer), mIndex(inIndex)
{
    mThumbnail.SetSource(inPath);
}

// mKnownLength is deliberately not reset: the next Poll reports the step from the old file's
// length, which takes the old share out of the viewer's total. While the new length is still 0,
// RenderImage returns early and the previous picture stays.
void Waveform::SetFile(const std::string& inPath)
{
    mThumbnail.SetSource(inPath);
    mPolledLevels = 0;
    mViewer->Watch(static_cast<std::size_t>(mIndex));
    RenderImage();
    SetText(inPath);
}

// Returns true once the load is finished, which takes the waveform out of the viewer's polling
// queue. The picture is drawn again only when the number of levels has changed.
bool Waveform::Poll()
{
    // Finished first: levels read after it are the complete ones.
    const bool finished = IsFullyLoaded();
    const double length = GetTotalLength();
    if (length != mKnownLength)
    {
        // The old and new lengths go to the viewer as a pair, so it can adjust its total by the
        // difference without adding up all waveforms.
        const double previous = mKnownLength;
        mKnownLength = length;
        mViewer->LengthChanged(previous, length);
    }
    const std::size_t levels = mThumbnail.GetLevelCount();
    if (levels != mPolledLevels)
    {
        mPolledLevels = levels;
        RenderImage();
    }
    return finished;
}

void Waveform::RenderImage()
{
    const double length = GetTotalLength();
    // A share of the width below a pixel has no picture to draw (a large folder has many).
    if (length <= 0.0 || getLocalBounds().isEmpty())
        return;
    CreateBufferImage();
    juce::Graphics& graphics = *GetBufferGraphics();
    const juce::Rectangle<int> area = mBufferImage.getBounds();
    // Mirrors the picture by mapping x to width - x: in a picture 200 pixels wide, 30 becomes 170.
    // The levels themselves are untouched.
    if (mReversed)
        graphics.addTransform(
            juce::AffineTransform::scale(-1.0f, 1.0f).translated(static_cast<float>(area.getWidth()), 0.0f));
    graphics.setColour(kWaveColour);
    mThumbnail.DrawChannel(graphics, area, 0.0, length, 1.0f);
    repaint();
}

void Waveform::SetReversed(bool inReversed)
{
    mReversed = inReversed;
    RenderImage();
}

void Waveform::Draw(juce::Graphics& inGraphics)
{
    // The picture has the component's size: copied, not resampled.
    if (mBufferImage.isValid() && mBufferImage.getBounds() == getLocalBounds())
        inGraphics.drawImageAt(mBufferImage, 0, 0);
    else
        SmartComponent::Draw(inGraphics);
}

void Waveform::mouseDoubleClick(const juce::MouseEvent&)
{
    // The component's own double-click signal and listeners are left out: a double click selects.
    widgetlog::Guarded(getName().toStdString(), "mouseDoubleClick", [&] {
        // A retired waveform still exists after the viewer's list was emptied, so its index may no
        // longer be valid.
        if (mIndex < static_cast<int>(mViewer->mWaveforms.size()))
        {
            mViewer->mSelectedIndex = mIndex;
            mViewer->repaint();
            (*mViewer->mSelectWaveformSignal)(mIndex);
        }
    });
}

void Waveform::OnResized()
{
    // The picture must be made again at the new size, or Draw could not copy it pixel for pixel.
    RenderImage();
}

// ---- WaveformViewer -------------------------------------------------------------------------

WaveformViewer::WaveformViewer(const std::string& inName, WaveformLoader::StreamOpener inOpener)
    : SmartComponent(inName), mLoader(mFormatManager, mThumbnailCache, std::move(inOpener))
{
    // Must happen before a path arrives, because AddWaveform asks the format manager whether it
    // knows a file's extension.
    mFormatManager.registerBasicFormats();
    RegisterSlot<void(const std::string&)>(Names::kFileChangedSlot, [this](const std::string& inPath) {
        widgetlog::Guarded(getName().toStdString(), Names::kFileChangedSlot, [&] { FileChanged(inPath); });
    });
    mSelectWaveformSignal = RegisterSignal<void(int)>(Names::kSelectWaveformSignal);
}

WaveformViewer::~WaveformViewer()
{
    // No slice may run during the teardown. The waveforms go here, in the body, while the loader
    // and cache that their thumbnails refer to still exist as members.
    stopTimer();
    mRetired.clear();
    RemoveWaveforms();
}

WaveformViewer* WaveformViewer::Create(rapidxml::xml_node<char>*, const std::string& inTitle)
{
    return new WaveformViewer(inTitle);
}

// Takes the waveforms off the screen at once but leaves their destruction to DestroyRetired, so
// that changing away from a large folder does not block the message thread.
void WaveformViewer::RetireWaveforms()
{
    removeAllChildren();
    // Reserved up front, so that the moves below cannot fail halfway on an allocation.
    mRetired.reserve(mRetired.size() + mWaveforms.size());
    for (auto& waveform : mWaveforms)
    {
        waveform->StopLoading();
        mRetired.push_back(std::move(waveform));
    }
    mWaveforms.clear();
    // With mWaveforms already empty, this just resets the walk, the queues, the layout state and
    // the total.
    RemoveWaveforms();
}

void WaveformViewer::DestroyRetired()
{
    for (std::size_t count = std::min<std::size_t>(mRetired.size(), kItemsPerSlice); count > 0; --count)
        mRetired.pop_back();
}

// The polling queue holds indices into mWaveforms, so it has to be cleared together with the list.
void WaveformViewer::RemoveWaveforms()
{
    mWalk.reset();
    mFound.clear();
    mAdded = 0;
    mLoading.clear();
    mLayoutPending = mLayoutAgain = false;
    mLayoutNext = 0;
    while (!mWaveforms.empty())
        mWaveforms.pop_back();
    mTotalLength = 0.0;
}

void WaveformViewer::FileChanged(const std::string& inPath)
{
    // Sending the current path again does not scan the folder anew.
    if (inPath == mPath)
        return;
    mPath = inPath;
    // The selection is kept as a bare index: after a path change it marks whatever waveform
    // now holds that place.
    RetireWaveforms();
    if (!inPath.empty())
    {
        try
        {
            if (boost::filesystem::is_directory(boost::filesystem::status(inPath)))
                mWalk.emplace(inPath);
            else
                AddWaveform(inPath);
        }
        catch (const std::exception& inError)
        {
            // Handed back, the error would reach whoever emitted the signal, and from a JUCE
            // callback, the host.
            WIDGET_LOG_AT("gui", kLogError, "FileChanged", "an error occured while trying to read the path: ",
                          inPath, " : ", inError.what());
        }
        mLayoutPending = true;
    }
    // The first slice runs directly, so a small folder need not wait for the timer. It runs for an
    // empty path too, which lets the retired waveforms be destroyed.
    RunSlice();
}

// Resumes where the last slice stopped, since mWalk keeps the iterator. A listing error or an
// exception ends the walk but keeps the names found so far. Subfolders are left out, not entered.
void WaveformViewer::WalkFolder()
{
    if (!mWalk)
        return;
    try
    {
        const boost::filesystem::directory_iterator end;
        boost::system::error_code listing;
        for (int budget = kItemsPerSlice; budget > 0 && *mWalk != end && !listing; mWalk->increment(listing), --budget)
        {
            // An entry that cannot be looked at (a link loop) costs only itself.
            boost::system::error_code error;
            const boost::filesystem::file_status status = (*mWalk)->status(error);
            // A missing target, such as that of a dangling link, is not an error here: its status
            // is not a directory, so the path joins the list like a file.
            if (error && error != boost::system::errc::no_such_file_or_directory)
                WIDGET_LOG_AT("gui", kLogError, "FileChanged", "skipped ", (*mWalk)->path().string(), ": ",
                              error.message());
            else if (!boost::filesystem::is_directory(status))
                mFound.push_back((*mWalk)->path().string());
        }
        if (listing)
            WIDGET_LOG_AT("gui", kLogError, "FileChanged", "listing of ", mPath, " stopped: ", listing.message());
        if (*mWalk != end && !listing)
            return;
    }
    catch (const std::exception&)
    {
        WIDGET_LOG_AT("gui", kLogError, "FileChanged", "an error occured while trying to iter through the path: ",
                      mPath);
    }
    mWalk.reset();
    // By name, so that a folder always shows in the same order (the paths share their folder).
    std::sort(mFound.begin(), mFound.end());
}

void WaveformViewer::AddFound()
{
    // Names are added only after the whole folder is listed, because sorting needs the complete
    // list.
    if (mWalk)
        return;
    for (const std::size_t end = std::min(mFound.size(), mAdded + kItemsPerSlice); mAdded < end; ++mAdded)
        AddWaveform(mFound[mAdded]);
    if (mAdded == mFound.size())
    {
        // An empty mFound tells HasWorkLeft that no names are waiting.
        mFound = {};
        mAdded = 0;
    }
}

bool WaveformViewer::AddWaveform(const std::string& inPath)
{
    const std::string extension = boost::filesystem::path(inPath).extension().string();
    // Files with an unknown extension are passed over without a message, as a folder may hold
    // anything.
    if (!mFormatManager.findFormatForFileExtension(ToJuceString(extension)))
        return false;
    // The index is the place the waveform is about to take. It stays right because waveforms are
    // appended at the end and removed all together.
    auto waveform = std::make_unique<Waveform>(inPath, mLoader, mThumbnailCache, this,
                                               static_cast<int>(mWaveforms.size()));
    addAndMakeVisible(waveform.get());
    // The list owns the waveform; the component tree was given just the raw pointer.
    mWaveforms.push_back(std::move(waveform));
    Watch(mWaveforms.size() - 1);
    return true;
}

void WaveformViewer::Watch(std::size_t inIndex)
{
    mLoading.push_back(inIndex);
    if (!isTimerRunning())
        startTimer(kPollMs);
}

void WaveformViewer::LengthChanged(double inFrom, double inTo)
{
    // A file going from 0 to 12.5 seconds adds 12.5; one replaced by a shorter file takes the
    // difference off.
    mTotalLength += inTo - inFrom;
    // A pass under way finishes first, so that a steady stream of arrivals cannot keep
    // restarting it.
    if (mLayoutNext > 0)
        mLayoutAgain = true;
    else
        mLayoutPending = true;
}

void WaveformViewer::PollLoads()
{
    // The count is fixed before the loop, so a waveform put back at the end is not polled twice in
    // a slice. Taking from the front and returning to the back gives every load its turn.
    for (std::size_t count = std::min<std::size_t>(mLoading.size(), kItemsPerSlice); count > 0; --count)
    {
        const std::size_t index = mLoading.front();
        mLoading.pop_front();
        if (index < mWaveforms.size() && !mWaveforms[index]->Poll())
            mLoading.push_back(index);
    }
}

void WaveformViewer::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] { RunSlice(); });
}

// The order lets one slice carry a small cached folder from listing to layout: names first, then
// waveforms, then their lengths, which LayOut needs.
void WaveformViewer::RunSlice()
{
    const double start = juce::Time::getMillisecondCounterHiRes();
    WalkFolder();
    AddFound();
    PollLoads();
    LayOut();
    DestroyRetired();
    if (!HasWorkLeft())
    {
        stopTimer();
        return;
    }
    // JUCE's timer thread counts a slice against the period after it: a period no longer than the
    // slice would be due at once, and its message would run before the loop comes back. Only
    // reads to wait for: a picture's pace is enough.
    const bool busy = mWalk || !mFound.empty() || mLayoutPending || !mRetired.empty();
    const int spent = static_cast<int>(juce::Time::getMillisecondCounterHiRes() - start);
    // A busy slice of 20 ms is followed by a period of 24 ms. With only loads to wait for, a slice
    // of 2 ms gives max(15, 6) = 15 ms.
    startTimer(busy ? spent + kBreathMs : std::max(kPollMs, spent + kBreathMs));
}

bool WaveformViewer::HasWorkLeft() const
{
    // mLayoutAgain needs no test of its own: it is set during a pass, and mLayoutPending stays
    // true until that pass ends.
    return mWalk || !mFound.empty() || !mLoading.empty() || mLayoutPending || !mRetired.empty();
}

void WaveformViewer::SelectWaveform(int inIndex, bool inNotify)
{
    // A negative index is let through and matches no waveform in Draw, so it removes the
    // highlight.
    if (mWaveforms.empty() || inIndex >= static_cast<int>(mWaveforms.size()))
        return;
    mSelectedIndex = inIndex;
    repaint();
    if (inNotify)
        (*mSelectWaveformSignal)(inIndex);
}

void WaveformViewer::SetWaveformReversed(std::uint32_t inIndex, bool inReversed)
{
    if (inIndex < mWaveforms.size())
        mWaveforms[inIndex]->SetReversed(inReversed);
}

bool WaveformViewer::IsFullyLoaded() const
{
    return !HasWorkLeft();
}

void WaveformViewer::OnResized()
{
    // Waveforms already placed used the old width, so the pass starts over from the first one.
    // That also covers any repeat asked for by LengthChanged.
    mLayoutPending = true;
    mLayoutAgain = false;
    mLayoutNext = 0;
    RunSlice();
}

void WaveformViewer::LayOut()
{
    if (!mLayoutPending)
        return;
    if (mLayoutNext == 0)
    {
        if (mTotalLength <= 0.0)
        {
            mLayoutPending = false;
            return;
        }
        // The total is fixed for the whole pass, which may span several slices; otherwise shares
        // worked out before and after a new length would not fit together.
        mLayoutTotal = mTotalLength;
        mLayoutX = 0;
    }
    for (const std::size_t end = std::min(mWaveforms.size(), mLayoutNext + kItemsPerSlice); mLayoutNext < end;
         ++mLayoutNext)
    {
        Waveform& waveform = *mWaveforms[mLayoutNext];
        // A share below a pixel leaves the waveform empty, not where an earlier layout put it.
        const int width = std::max(0, static_cast<int>(getWidth() * (waveform.GetKnownLength() / mLayoutTotal)));
        waveform.setBounds(mLayoutX, 0, width, getHeight());
        // Widths are cut to whole pixels, so some may stay free at the right: lengths 1 and 2 in
        // 100 pixels give 33 and 66.
        mLayoutX += width;
    }
    if (mLayoutNext < mWaveforms.size())
        return;
    mLayoutNext = 0;
    // A length that changed during the pass makes the next slice begin another one, with the new
    // total.
    mLayoutPending = mLayoutAgain;
    mLayoutAgain = false;
}

void WaveformViewer::Draw(juce::Graphics& inGraphics)
{
    const int height = getHeight();
    int x = 0;
    for (std::size_t index = 0; index < mWaveforms.size(); ++index)
    {
        // Positions are summed from the actual widths, as LayOut does, so the separators meet the
        // waveforms' edges.
        const int width = mWaveforms[index]->getWidth();
        if (static_cast<int>(index) == mSelectedIndex)
        {
            inGraphics.setColour(kSeparatorColour.withAlpha(0.3f));
            inGraphics.fillRect(x, 0, width, height);
        }
        x += width;
        inGraphics.setColour(kSeparatorColour);
        inGraphics.drawVerticalLine(x, 0.0f, static_cast<float>(height));
    }
}

} // namespace JuceCorvaneLib
} // namespace Corvane
