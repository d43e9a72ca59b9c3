/*
 * Runs file dialogs asynchronously and turns their result into one answer for the owner.
 * PendingFileChooser passes the request to a presenter, completes the extension of a file to save,
 * and has the presenter ask again if that leads to another existing file. Each callback checks a
 * weak pointer to mAlive before it touches the object, as the answer may come after the owner has
 * gone. The presenter keeps the dialog alive between launch and answer.
 */
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "platform/PlatformPaths.h"

namespace Corvane {
namespace JuceCorvaneLib {

juce::File UserHomeFolder()
{
    const std::string home = Platform::HomeFolder();
    return home.empty() ? juce::File() : juce::File(juce::String::fromUTF8(home.c_str()));
}

juce::File DefaultExchangeFolder()
{
    const juce::File home = UserHomeFolder();
    // JUCE finds the documents folder from $HOME as it is, even an empty or relative one.
    const juce::File documents = juce::File::getSpecialLocation(juce::File::userDocumentsDirectory);
    // A documents path outside the home folder, as a relative $HOME can produce, is passed over
    // for the home folder.
    return documents.isDirectory() && documents.isAChildOf(home) ? documents : home;
}

std::string ExportTimeStamp(const juce::Time& inTime)
{
    return inTime.formatted("%Y-%m-%d_%H-%M-%S").toStdString();
}

// With "*.xml;*.txt" only "*.xml" counts: "preset" becomes "preset.xml", "preset.XML" stays, and
// "preset.txt" becomes "preset.txt.xml".
juce::File WithRequestedExtension(const juce::File& inChosen, const std::string& inPatterns)
{
    const std::string first = inPatterns.substr(0, inPatterns.find(';'));
    // Turns away patterns that name no single extension: "*" and "*." are too short, and "*.*" has
    // a second star.
    if (first.size() <= 2 || first.compare(0, 2, "*.") != 0 || first.find('*', 1) != std::string::npos)
        return inChosen;
    // Skips the star and keeps the dot.
    const juce::String extension = juce::String::fromUTF8(first.c_str() + 1);
    const juce::String name = inChosen.getFileName();
    return name.endsWithIgnoreCase(extension) ? inChosen : inChosen.getSiblingFile(name + extension);
}

void JuceFileChooserPresenter::Show(juce::Component&, const SFileChooserRequest& inRequest,
                                    std::function<void(const juce::File&)> inOnResult)
{
    const bool save = inRequest.mKind == SFileChooserRequest::kSave;
    // Held in a member because launchAsync returns at once, and destroying the chooser would take
    // the dialog down with it.
    mChooser = std::make_unique<juce::FileChooser>(juce::String::fromUTF8(inRequest.mTitle.c_str()), inRequest.mStart,
                                                   juce::String::fromUTF8(inRequest.mPatterns.c_str()), mNative);
    const int flags = save ? juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles |
                                 juce::FileBrowserComponent::warnAboutOverwriting
                           : juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;
    mChooser->launchAsync(flags, [this, onResult = std::move(inOnResult)](const juce::FileChooser& inChooser) {
        // Copied out before the reset destroys the chooser that inChooser refers to.
        const juce::File chosen = inChooser.getResult();
        // JUCE touches the chooser no more once it has answered.
        mChooser.reset();
        // Comes last, so that the receiver may call Show again and fill mChooser anew.
        onResult(chosen);
    });
}

void JuceFileChooserPresenter::ConfirmOverwrite(juce::Component& inOwner, const juce::File& inFile,
                                                std::function<void(bool)> inOnAnswer)
{
    auto* question = new juce::AlertWindow(
        "File exists", "The file " + inFile.getFullPathName() + " already exists. Do you want to replace it?",
        juce::MessageBoxIconType::WarningIcon, &inOwner);
    question->addButton("Replace", 1, juce::KeyPress(juce::KeyPress::returnKey));
    question->addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    // A safe pointer, as the window is deleted by JUCE after the answer; Dismiss then deletes
    // null, which does nothing.
    mQuestion = question;
    // JUCE deletes the window once it is answered (or deleted: the answer is then "no").
    question->enterModalState(
        true,
        juce::ModalCallbackFunction::create([onAnswer = std::move(inOnAnswer)](int inButton) { onAnswer(inButton == 1); }),
        true);
}

void JuceFileChooserPresenter::Dismiss(juce::Component&)
{
    mChooser.reset();
    delete mQuestion.getComponent();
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
    // mAlive is the only strong reference, so this expires together with the object.
    const std::weak_ptr<bool> alive = mAlive;
    // Held by value in the callbacks, so the name stays usable even if onResult destroys the
    // owner.
    const std::string owner = mOwner.getName().toStdString();
    mShown = true;
    const bool save = inRequest.mKind == SFileChooserRequest::kSave;
    mPresenter->Show(mOwner, inRequest,
                     [this, alive, owner, save, patterns = inRequest.mPatterns,
                      onResult = std::move(inOnResult)](const juce::File& inFile) mutable {
                         if (alive.expired())
                             return;
                         // A cancelled save, juce::File(), goes through unchanged; adding an
                         // extension would make a file out of no choice.
                         const juce::File written =
                             save && inFile != juce::File() ? WithRequestedExtension(inFile, patterns) : inFile;
                         // The dialog warned about the name it was given, not about the one the
                         // extension makes.
                         if (written == inFile || !written.exists())
                         {
                             // Cleared before the answer is delivered, since onResult may open the
                             // next dialog or destroy this object.
                             mShown = false;
                             widgetlog::Guarded(owner, "file chooser result", [&] { onResult(written); });
                             return;
                         }
                         // mShown stays true while the question is up, so the destructor dismisses
                         // the question just as it does the dialog.
                         widgetlog::Guarded(owner, "overwrite question", [&] {
                             mPresenter->ConfirmOverwrite(
                                 mOwner, written,
                                 [this, alive, owner, written, onResult = std::move(onResult)](bool inReplace) {
                                     if (alive.expired())
                                         return;
                                     mShown = false;
                                     widgetlog::Guarded(owner, "file chooser result",
                                                        [&] { onResult(inReplace ? written : juce::File()); });
                                 });
                         });
                     });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
