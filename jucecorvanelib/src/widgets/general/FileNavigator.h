#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;

namespace DeclarativeUI {
struct SShared;
}

// "file_navigator": picks a file (mode 0) or folder (mode 1) with the system's dialog through its
// selector child, steps to the next or previous one of the same folder with its "next_file" and
// "previous_file" buttons, and remembers the folder of the last choice in its data parameter.
// Signals: "FileChanged" (path), then "FileChangedVoid".
class FileNavigator : public DeclarativeUI::SmartComponent,
                      public DeclarativeUI::ISmartComponentListener,
                      public DeclarativeUI::IViewControlled
{
public:
    // The remembered folder: a zero-terminated path in a record of this size.
    static constexpr std::size_t kFolderRecordSize = 256;

    struct SChooserRequest
    {
        std::string mTitle;
        juce::File mStartFolder;
        std::string mWildcard;
        bool mFolders = false;
    };
    // Shows a dialog for the request and later calls inDone with the chosen path, "" on cancel.
    using Chooser = std::function<void(const SChooserRequest&, std::function<void(const std::string&)> inDone)>;
    // Replaces the system's dialog; an empty chooser restores it.
    static void SetChooser(Chooser inChooser);

    FileNavigator(const std::string& inName, int inMode, const std::string& inWildcard,
                  DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~FileNavigator() override;

    static FileNavigator* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // False when the mode has no dialog; the choice arrives later.
    bool OpenFileChooser();
    bool SelectNextFile(int inDirection);
    bool SetCurrentFile(const std::string& inPath, bool inNotify);

    void SetSelectorName(const std::string& inName) { mSelectorName = inName; }
    void SetDialogTitle(const std::string& inTitle) { mDialogTitle = inTitle; }
    void SetStartFolder(const std::string& inPath);
    const juce::File& GetStartFolder() const { return mStartFolder; }
    const std::string& GetCurrentPath() const { return mCurrentPath; }
    bool SelectNext() { return SelectNextFile(1); }
    bool SelectPrevious() { return SelectNextFile(-1); }

private:
    void OnChosen(const std::string& inPath);
    void RememberFolder(const std::string& inChosenPath);

    std::string mSelectorName = "file_selector";
    std::string mDialogTitle = "Please select the moose you want to load...";
    juce::File mStartFolder;
    int mMode;
    DeclarativeUI::SmartComponent* mSelector = nullptr;
    Button* mNextButton = nullptr;
    Button* mPreviousButton = nullptr;
    std::string mWildcard;
    std::string mCurrentPath;
    std::unique_ptr<juce::FileChooser> mFileChooser;
    boost::signals2::signal<void(const std::string&)>* mFileChanged = nullptr;
    boost::signals2::signal<void()>* mFileChangedVoid = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
