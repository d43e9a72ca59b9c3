#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"

namespace Corvane {
namespace JuceCorvaneLib {

juce::File DefaultExchangeFolder()
{
    const juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    return documents.isDirectory() ? documents : juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

juce::File WithRequestedExtension(const juce::File& inChosen, const std::string& inPatterns)
{
    const std::string first = inPatterns.substr(0, inPatterns.find(';'));
    if (first.size() <= 2 || first.compare(0, 2, "*.") != 0 || first.find('*', 1) != std::string::npos)
        return inChosen;
    const juce::String extension = juce::String::fromUTF8(first.c_str() + 1);
    const juce::String name = inChosen.getFileName();
    return name.endsWithIgnoreCase(extension) ? inChosen : inChosen.getSiblingFile(name + extension);
}

void JuceFileChooserPresenter::Show(juce::Component&, const SFileChooserRequest& inRequest,
                                    std::function<void(const juce::File&)> inOnResult)
{
    const bool save = inRequest.mKind == SFileChooserRequest::kSave;
    mChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(inRequest.mTitle.c_str()), inRequest.mStart,
                                                   juce::String::fromUTF8(inRequest.mPatterns.c_str()), mNative);
    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                                 juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    mChooser->launchAsync(flags, [this, onResult = std::move(inOnResult)](const juce::FileChooser& inChooser) {
        const juce::File chosen = inChooser.getResult();
        // JUCE touches the chooser no more once it has answered.
        mChooser.reset();
        onResult(chosen);
    });
}

PendingFileChooser::PendingFileChooser(juce::Component& inOwner)
    : mOwner(inOwner), mPresenter(std::make_shared<JuceFileChooserPresenter>()), mAlive(std::make_shared<bool>(true))
{
}

PendingFileChooser::~PendingFileChooser()
{
    // A dialog left on screen would outlive its owner and choose for nothing.
    if (mShown)
        mPresenter->Dismiss(mOwner);
}

void PendingFileChooser::SetPresenter(std::shared_ptr<IFileChooserPresenter> inPresenter)
{
    mPresenter = inPresenter ? std::move(inPresenter) : std::make_shared<JuceFileChooserPresenter>();
}

void PendingFileChooser::Show(const SFileChooserRequest& inRequest, std::function<void(const juce::File&)> inOnResult)
{
    const std::weak_ptr<bool> alive = mAlive;
    const std::string owner = mOwner.getName().toStdString();
    mShown = true;
    mPresenter->Show(mOwner, inRequest, [this, alive, owner, onResult = std::move(inOnResult)](const juce::File& inFile) {
        if (alive.expired())
            return;
        mShown = false;
        widgetlog::Guarded(owner, "file chooser result", [&] { onResult(inFile); });
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
