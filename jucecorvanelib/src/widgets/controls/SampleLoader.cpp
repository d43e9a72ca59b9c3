/*
 * Turns a chosen file path into a load request for one sample of the samples manager, and reflects
 * the outcome in the button's text, colour and signals. LoadFile is the path from the GUI,
 * OnSampleChanged the path from the manager, and InitAfterBuild covers a sample that is already
 * set when the GUI is built. All three end in ShowStatus, which keeps the text that mouseExit puts
 * back after a hover.
 */
#include "jucecorvanelib/src/widgets/controls/SampleLoader.h"

#include "basictools/CException.h"
#include "basictools/FilePathIndexer.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <filesystem>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;

// A null manager throws before the listener is inserted. The other methods therefore use mManager
// without testing it.
SampleLoader::SampleLoader(const std::string& inTitle, std::uint32_t inIndexerId, ISamplesManager* inManager)
    : SmartComponent(inTitle), mManager(inManager), mIndexerId(inIndexerId)
{
    if (!mManager)
        throw CException("[SAMPLE LOADER] Unable to find samples manager", "SampleLoader", 22);
    // The manager holds a plain pointer to this object until the destructor erases it, so the
    // manager has to outlive the loader.
    mManager->mListeners.insert(this);
    RegisterSignal<void(const std::string&)>(Names::kSampleNameLoadedSignal);
    RegisterSignal<void(const std::string&)>(Names::kSampleNameLoadedNoExtSignal);
    RegisterSignal<void()>(Names::kSampleLoadedSignal);
    RegisterSlot<void(const std::string&)>(Names::kFileSelectedSlot, [this](const std::string& inPath) {
        widgetlog::Guarded(getName().toStdString(), Names::kFileSelectedSlot, [&] { LoadFile(inPath); });
    });
}

SampleLoader::~SampleLoader()
{
    mManager->mListeners.erase(this);
}

SampleLoader* SampleLoader::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    // A list of parameters wins over the single one, and only its first entry is used: the list 7,
    // 8 gives indexer 7.
    const std::uint32_t indexer = params.mParamIds.empty() ? params.mParamId : params.mParamIds.front();
    return new SampleLoader(inTitle, indexer, inShared.mSamplesManager);
}

// A path of exactly kMaxPathLength characters still goes to the manager; one more character is
// refused.
void SampleLoader::LoadFile(const std::string& inPath)
{
    // The sample record would keep the path cut: refused before the manager stores anything.
    if (inPath.size() > ISamplesManager::AudioSample::kMaxPathLength)
    {
        ShowStatus(kPathTooLong, inPath);
        return;
    }
    const std::int32_t result = mManager->SetSampleFromPath(inPath, mIndexerId, true);
    // Only a file that loaded is announced.
    if (result == 0)
    {
        // For "kits/kick.v2.wav" the first signal carries "kick.v2.wav" and the second "kick.v2",
        // since stem drops just the last extension. Both names go out before the plain loaded
        // signal, so a receiver of that one can rely on them having been sent.
        const std::filesystem::path path(inPath);
        Emit<void(const std::string&)>(Names::kSampleNameLoadedSignal, path.filename().string());
        Emit<void(const std::string&)>(Names::kSampleNameLoadedNoExtSignal, path.stem().string());
        Emit<void()>(Names::kSampleLoadedSignal);
    }
    ShowStatus(result, inPath);
}

// Result 0 and kEmptySample share the loaded colour, but an empty sample shows no text. Any other
// code counts as an error and is logged too.
void SampleLoader::ShowStatus(std::int32_t inResult, const std::string&)
{
    if (inResult == 0 || inResult == kEmptySample)
    {
        mStatusText = inResult == 0 ? "Loaded" : "";
        SetBackgroundColour(juce::Colour(kLoadedColour));
    }
    else
    {
        mStatusText = "Error";
        SetBackgroundColour(juce::Colour(kErrorColour));
        CLog::getInstance()->buildLog("internal", kLogError, "[SAMPLE LOADER] Error loading sample: ",
                                      WrapperLib::GetSampleErrorText(inResult));
    }
    // The text is replaced even during a hover, so "Load" gives way to the new status at once.
    SetText(mStatusText);
    repaint();
}

void SampleLoader::InitAfterBuild()
{
    const ISamplesManager::AudioSample sample = mManager->GetSample(mIndexerId);
    // With no stored path there is nothing to resolve, and the button keeps the look it was built
    // with.
    if (sample.GetPath().empty())
        return;
    std::string path;
    const std::int32_t result = mManager->ResolveSamplePath(sample, path);
    ShowStatus(result, path);
}

void SampleLoader::OnSampleChanged(std::uint32_t inIndexerId, std::int32_t inResult, const std::string& inPath)
{
    // News about other indexers is ignored, as several loaders can listen to the same manager.
    if (inIndexerId == mIndexerId)
        ShowStatus(inResult, inPath);
}

void SampleLoader::mouseEnter(const juce::MouseEvent& inEvent)
{
    // Changes the shown text but not mStatusText, which mouseExit needs to restore the status.
    widgetlog::Guarded(getName().toStdString(), "mouseEnter", [&] { SetText("Load"); });
    SmartComponent::mouseEnter(inEvent);
}

void SampleLoader::mouseExit(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseExit", [&] { SetText(mStatusText); });
    SmartComponent::mouseExit(inEvent);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
