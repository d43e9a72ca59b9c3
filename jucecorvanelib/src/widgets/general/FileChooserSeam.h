#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// What a file dialog asks for: a file to save (the user is warned before an existing one is
// overwritten) or one to open, under a title, starting at a file or folder, limited by patterns
// ("*.ext;*.other").
struct SFileChooserRequest
{
    enum EKind
    {
        kSave,
        kOpen
    };
    EKind mKind = kOpen;
    std::string mTitle;
    juce::File mStart;
    std::string mPatterns;
};

// The user's home folder (Platform::HomeFolder); juce::File() when there is none.
juce::File UserHomeFolder();
// Where a user's exports and imports start: the desktop's documents folder when it exists inside
// the home folder, else the home folder.
juce::File DefaultExchangeFolder();
// The time an export proposes in its file's name: "%Y-%m-%d_%H-%M-%S", down to the second, so that
// two exports within a minute propose two files.
std::string ExportTimeStamp(const juce::Time& inTime);
// The file a save dialog chose, with the extension of the first of the request's patterns
// ("*.ext;..."): appended when the chosen name does not end with it. A pattern without an
// extension leaves the file as chosen.
juce::File WithRequestedExtension(const juce::File& inChosen, const std::string& inPatterns);

// Shows a file dialog for its owner and hands one answer back: the chosen file, or juce::File()
// when none was chosen. The default launches JUCE's chooser asynchronously (JUCE has no modal
// loops here); tests put their own in to see the request and answer it.
class IFileChooserPresenter
{
public:
    virtual ~IFileChooserPresenter() = default;
    virtual void Show(juce::Component& inOwner, const SFileChooserRequest& inRequest,
                      std::function<void(const juce::File&)> inOnResult) = 0;
    // Asks whether an existing file may be replaced; true answers yes.
    virtual void ConfirmOverwrite(juce::Component& inOwner, const juce::File& inFile,
                                  std::function<void(bool)> inOnAnswer) = 0;
    // Closes the dialog the owner still shows when the owner goes; its answer is then dropped.
    virtual void Dismiss(juce::Component&) {}
};

// JUCE's chooser, kept until its answer or until it is dismissed. Not native: JUCE's own browser.
class JuceFileChooserPresenter : public IFileChooserPresenter
{
public:
    explicit JuceFileChooserPresenter(bool inNative = true) : mNative(inNative) {}
    void Show(juce::Component& inOwner, const SFileChooserRequest& inRequest,
              std::function<void(const juce::File&)> inOnResult) override;
    void ConfirmOverwrite(juce::Component& inOwner, const juce::File& inFile,
                          std::function<void(bool)> inOnAnswer) override;
    void Dismiss(juce::Component&) override;

private:
    bool mNative;
    std::unique_ptr<juce::FileChooser> mChooser;
    // The overwrite question while it shows (JUCE owns it), closed with its owner.
    juce::Component::SafePointer<juce::AlertWindow> mQuestion;
};

// The owner's side of the chooser seam: one dialog at a time, its answer delivered only while this
// object lives, the dialog still shown closed when it goes. Message thread.
class PendingFileChooser
{
public:
    explicit PendingFileChooser(juce::Component& inOwner);
    ~PendingFileChooser();
    PendingFileChooser(const PendingFileChooser&) = delete;
    PendingFileChooser& operator=(const PendingFileChooser&) = delete;

    // Null puts the default (JUCE's native chooser) back.
    void SetPresenter(std::shared_ptr<IFileChooserPresenter> inPresenter);
    // inOnResult runs once with the answer, guarded, unless this object is gone. A file to save
    // comes with the request's extension (WithRequestedExtension); when adding it names an existing
    // file the dialog did not warn about, the user is asked first, and a "no" answers juce::File().
    void Show(const SFileChooserRequest& inRequest, std::function<void(const juce::File&)> inOnResult);
    bool IsShown() const { return mShown; }
    const std::shared_ptr<IFileChooserPresenter>& GetPresenter() const { return mPresenter; }

private:
    juce::Component& mOwner;
    std::shared_ptr<IFileChooserPresenter> mPresenter;
    // Expires with this object: a late answer finds it gone.
    std::shared_ptr<bool> mAlive;
    bool mShown = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
