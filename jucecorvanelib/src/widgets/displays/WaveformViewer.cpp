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
const juce::Colour kSeparatorColour{0xFF808080};

} // namespace

// ---- Waveform -------------------------------------------------------------------------------

Waveform::Waveform(const std::string& inPath, WaveformLoader& inLoader, ThumbnailCache& inCache,
                   WaveformViewer* inViewer, int inIndex)
    : SmartComponent(inPath), mThumbnail(inLoader, inCache), mViewer(inViewer), mIndex(inIndex)
{
    mThumbnail.addChangeListener(this);
    mThumbnail.SetSource(inPath);
    mLaidOutLength = mThumbnail.GetTotalLength();
}

Waveform::~Waveform()
{
    mThumbnail.removeChangeListener(this);
}

void Waveform::SetFile(const std::string& inPath)
{
    mThumbnail.SetSource(inPath);
    RenderImage();
    SetText(inPath);
}

void Waveform::RenderImage()
{
    const double length = GetTotalLength();
    if (length <= 0.0)
        return;
    CreateBufferImage();
    juce::Graphics& graphics = *GetBufferGraphics();
    const juce::Rectangle<int> area = mBufferImage.getBounds();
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
    RenderImage();
}

void Waveform::changeListenerCallback(juce::ChangeBroadcaster*)
{
    widgetlog::Guarded(getName().toStdString(), "changeListenerCallback", [&] {
        const double length = GetTotalLength();
        if (length != mLaidOutLength)
        {
            mLaidOutLength = length;
            // Each layout visits every waveform: one for a whole batch of arrivals.
            mViewer->triggerAsyncUpdate();
        }
        RenderImage();
    });
}

// ---- WaveformViewer -------------------------------------------------------------------------

WaveformViewer::WaveformViewer(const std::string& inName, WaveformLoader::StreamOpener inOpener)
    : SmartComponent(inName), mLoader(mFormatManager, mThumbnailCache, std::move(inOpener))
{
    mFormatManager.registerBasicFormats();
    RegisterSlot<void(const std::string&)>(Names::kFileChangedSlot, [this](const std::string& inPath) {
        widgetlog::Guarded(getName().toStdString(), Names::kFileChangedSlot, [&] { FileChanged(inPath); });
    });
    mSelectWaveformSignal = RegisterSignal<void(int)>(Names::kSelectWaveformSignal);
}

WaveformViewer::~WaveformViewer()
{
    RemoveWaveforms();
}

WaveformViewer* WaveformViewer::Create(rapidxml::xml_node<char>*, const std::string& inTitle)
{
    return new WaveformViewer(inTitle);
}

void WaveformViewer::RemoveWaveforms()
{
    while (!mWaveforms.empty())
        mWaveforms.pop_back();
}

void WaveformViewer::FileChanged(const std::string& inPath)
{
    if (inPath == mPath)
        return;
    mPath = inPath;
    removeAllChildren();
    RemoveWaveforms();
    // The selection is kept as a bare index: after a path change it marks whatever waveform
    // now holds that place.
    if (inPath.empty())
        return;
    try
    {
        if (boost::filesystem::is_directory(boost::filesystem::status(inPath)))
            AddFolder(inPath);
        else
            AddWaveform(inPath);
    }
    catch (const std::exception& inError)
    {
        // Handed back, the error would reach whoever emitted the signal, and from a JUCE
        // callback, the host.
        WIDGET_LOG_AT("gui", kLogError, "FileChanged", "an error occured while trying to read the path: ", inPath,
                      " : ", inError.what());
    }
    if (!mWaveforms.empty())
        OnResized();
}

void WaveformViewer::AddFolder(const std::string& inPath)
{
    try
    {
        std::vector<boost::filesystem::path> files;
        boost::system::error_code listing;
        for (boost::filesystem::directory_iterator entry(inPath), end; entry != end; entry.increment(listing))
        {
            // An entry that cannot be looked at (a link loop) costs only itself.
            boost::system::error_code error;
            const boost::filesystem::file_status status = entry->status(error);
            if (error && error != boost::system::errc::no_such_file_or_directory)
                WIDGET_LOG_AT("gui", kLogError, "FileChanged", "skipped ", entry->path().string(), ": ",
                              error.message());
            else if (!boost::filesystem::is_directory(status))
                files.push_back(entry->path());
        }
        if (listing)
            WIDGET_LOG_AT("gui", kLogError, "FileChanged", "listing of ", inPath, " stopped: ", listing.message());
        // By name, so that a folder always shows in the same order.
        std::sort(files.begin(), files.end());
        for (const boost::filesystem::path& file : files)
            AddWaveform(file.string());
    }
    catch (const std::exception&)
    {
        WIDGET_LOG_AT("gui", kLogError, "FileChanged", "an error occured while trying to iter through the path: ",
                      inPath);
    }
}

bool WaveformViewer::AddWaveform(const std::string& inPath)
{
    const std::string extension = boost::filesystem::path(inPath).extension().string();
    if (!mFormatManager.findFormatForFileExtension(ToJuceString(extension)))
        return false;
    auto waveform = std::make_unique<Waveform>(inPath, mLoader, mThumbnailCache, this,
                                               static_cast<int>(mWaveforms.size()));
    addAndMakeVisible(waveform.get());
    mWaveforms.push_back(std::move(waveform));
    return true;
}

void WaveformViewer::handleAsyncUpdate()
{
    widgetlog::Guarded(getName().toStdString(), "handleAsyncUpdate", [&] { OnResized(); });
}

void WaveformViewer::SelectWaveform(int inIndex, bool inNotify)
{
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
    return std::all_of(mWaveforms.begin(), mWaveforms.end(),
                       [](const std::unique_ptr<Waveform>& inWaveform) { return inWaveform->IsFullyLoaded(); });
}

void WaveformViewer::OnResized()
{
    double total = 0.0;
    for (const auto& waveform : mWaveforms)
        total += waveform->GetTotalLength();
    if (total <= 0.0)
        return;
    int x = 0;
    for (const auto& waveform : mWaveforms)
    {
        // A share below a pixel leaves the waveform empty, not where an earlier layout put it.
        const int width = static_cast<int>(getWidth() * (waveform->GetTotalLength() / total));
        waveform->setBounds(x, 0, std::max(0, width), getHeight());
        x += std::max(0, width);
    }
}

void WaveformViewer::Draw(juce::Graphics& inGraphics)
{
    const int height = getHeight();
    int x = 0;
    for (std::size_t index = 0; index < mWaveforms.size(); ++index)
    {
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
