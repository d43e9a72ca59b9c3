/*
 * Lets the user pick a file or folder by dialog, or step through the neighbours of the current one
 * with two buttons. Create reads the settings from XML, and UpdateAfterChildrenLoading then
 * connects the child widgets whose clicks start either path. Both paths end in SetCurrentFile,
 * which checks the path against the mode, updates the selector's text and emits the signals. A
 * choice made in the dialog also writes its folder to the bound parameter, and ParameterChanged
 * turns that parameter's data back into the start folder of the next dialog.
 */
#include "jucecorvanelib/src/widgets/general/FileNavigator.h"

#include "basictools/CException.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace fs = std::filesystem;

namespace {

constexpr int kFilesMode = 0;
constexpr int kFoldersMode = 1;

// One chooser for all navigators, built on first use. While it is empty, OpenFileChooser launches
// JUCE's own dialog.
FileNavigator::Chooser& InstalledChooser()
{
    static FileNavigator::Chooser chooser;
    return chooser;
}

// A path's type; a path whose status cannot be read (missing, no permission) counts as absent.
fs::file_type TypeOf(const std::string& inPath)
{
    // The error_code overload reports a failure instead of throwing, so callers can test any path.
    std::error_code error;
    const fs::file_status status = fs::status(inPath, error);
    return error ? fs::file_type::not_found : status.type();
}

// juce::File expects an absolute path, so a relative one is resolved against the working directory
// first. If that fails, the path is used as it came.
juce::File FileOf(const std::string& inPath)
{
    std::error_code error;
    const fs::path absolute = fs::absolute(inPath, error);
    return juce::File(ToJuceString(error ? inPath : absolute.string()));
}

// Goes by the leading dot of the last path element: "/a/.cache" is hidden, "/a/.cache/x" is not.
bool IsHidden(const fs::path& inPath)
{
    const std::string name = inPath.filename().string();
    return !name.empty() && name[0] == '.';
}

} // namespace

void FileNavigator::SetChooser(Chooser inChooser)
{
    InstalledChooser() = std::move(inChooser);
}

FileNavigator::FileNavigator(const std::string& inName, int inMode, const std::string& inWildcard,
                             DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), IViewControlled(inGenerator, inParamId, this),
      mStartFolder(UserHomeFolder()), mMode(inMode), mWildcard(inWildcard)
{
    mFileChanged = RegisterSignal<void(const std::string&)>("FileChanged");
    mFileChangedVoid = RegisterSignal<void()>("FileChangedVoid");
}

FileNavigator::~FileNavigator() = default;

// The caller takes ownership of the returned pointer. Until the release at the end a unique_ptr
// holds the navigator, so an exception from a later attribute does not leak it.
FileNavigator* FileNavigator::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared)
{
    std::uint32_t paramId = 0;
    if (xml_tools::FindAttribute(inNode, "param"))
        paramId = DeclarativeUI::ParametersAttributes(inNode, inTitle, inShared).mParamId;
    auto text = [&](const char* inName, const std::string& inDefault) {
        const auto* attribute = xml_tools::FindAttribute(inNode, inName);
        return attribute ? xml_tools::GetAttributeText(attribute) : inDefault;
    };
    const std::string wildcard = text("wildcard", "*");
    int mode = kFilesMode;
    // The number is not limited to the two known modes here. With any other value OpenFileChooser
    // and SelectNextFile do nothing and return false.
    if (const auto* modeAttribute = xml_tools::FindAttribute(inNode, "mode"))
        mode = widgetattributes::GetWholeNumber(modeAttribute,
                                                "file_navigator " + inTitle + " mode");
    auto navigator =
        std::make_unique<FileNavigator>(inTitle, mode, wildcard, inShared.mParamControllerGenerator, paramId);
    if (xml_tools::FindAttribute(inNode, "selector-name"))
        navigator->SetSelectorName(xml_tools::ReplaceConstants(text("selector-name", ""), inShared.mStringConstants));
    // "__PROGRAM_DATA__" comes from the builder; the navigator only reads it.
    for (const auto* path = xml_tools::FindAttribute(inNode, "default-path"); path; path = xml_tools::NextAttribute(path))
    {
        const std::string candidate =
            xml_tools::ReplaceConstants(xml_tools::GetAttributeText(path), inShared.mStringConstants);
        // The first candidate that exists wins: with a missing first path and an existing second,
        // the second is taken. If none exists, the home folder set by the constructor stays.
        if (TypeOf(candidate) != fs::file_type::not_found)
        {
            navigator->SetStartFolder(candidate);
            break;
        }
    }
    if (xml_tools::FindAttribute(inNode, "navigator-title"))
        navigator->SetDialogTitle(xml_tools::ReplaceConstants(text("navigator-title", ""), inShared.mStringConstants));
    return navigator.release();
}

void FileNavigator::SetStartFolder(const std::string& inPath)
{
    mStartFolder = FileOf(inPath);
}

// Has to run once the children exist, as it looks them up by name. Each of the three may be
// missing, and a next_file or previous_file child that is no Button counts as missing.
void FileNavigator::UpdateAfterChildrenLoading()
{
    mSelector = FindChild(mSelectorName, false);
    mNextButton = dynamic_cast<Button*>(FindChild("next_file", false));
    mPreviousButton = dynamic_cast<Button*>(FindChild("previous_file", false));
    for (SmartComponent* child : {mSelector, static_cast<SmartComponent*>(mNextButton),
                                  static_cast<SmartComponent*>(mPreviousButton)})
        if (child)
            child->AddListener(this);
}

void FileNavigator::onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&)
{
    // Without this a null component would equal the null pointer of a missing selector and open
    // the dialog.
    if (!inComponent)
        return;
    if (inComponent == mSelector)
        OpenFileChooser();
    else if (inComponent == mNextButton)
        SelectNextFile(1);
    else if (inComponent == mPreviousButton)
        SelectNextFile(-1);
}

// True means that a dialog was launched, not that something was chosen; the choice arrives later
// in OnChosen.
bool FileNavigator::OpenFileChooser()
{
    if (mMode != kFilesMode && mMode != kFoldersMode)
        return false;
    const SChooserRequest request{mDialogTitle, mStartFolder, mWildcard, mMode == kFoldersMode};
    // The navigator may be gone when the dialog closes.
    juce::Component::SafePointer<FileNavigator> self(this);
    auto done = [self](const std::string& inPath) {
        if (FileNavigator* navigator = self.getComponent())
            widgetlog::Guarded(navigator->getName().toStdString(), "file chooser",
                               [&] { navigator->OnChosen(inPath); });
    };
    if (InstalledChooser())
    {
        InstalledChooser()(request, done);
        return true;
    }
    // Kept as a member because the dialog outlives this call.
    mFileChooser = std::make_unique<juce::FileChooser>(ToJuceString(request.mTitle), request.mStartFolder,
                                                       ToJuceString(request.mWildcard), true);
    const int flags = juce::FileBrowserComponent::openMode | (request.mFolders ? juce::FileBrowserComponent::canSelectDirectories
                                                                               : juce::FileBrowserComponent::canSelectFiles);
    mFileChooser->launchAsync(flags, [done](const juce::FileChooser& inChooser) {
        // No choice becomes an empty path, which OnChosen ignores, so cancelling keeps the current
        // file.
        done(inChooser.getResult() == juce::File() ? std::string() : inChooser.getResult().getFullPathName().toStdString());
    });
    return true;
}

void FileNavigator::OnChosen(const std::string& inPath)
{
    if (inPath.empty())
        return;
    // Stored before the path is checked, so the folder is remembered even if SetCurrentFile
    // refuses the choice.
    RememberFolder(inPath);
    SetCurrentFile(inPath, true);
}

void FileNavigator::RememberFolder(const std::string& inChosenPath)
{
    const std::uint32_t id = GetParamIdFromIdx(0);
    if (id == kNoParamId)
        return;
    IParameterController* controller = GetParameterController(id);
    if (!controller->IsDefined())
        return;
    // The parent in both modes: choosing the folder "/a/b" remembers "/a", so the next dialog can
    // show "b" among its siblings.
    const std::string folder = fs::path(inChosenPath).parent_path().string();
    // A cut path would name another folder (or end inside a character): keep the old one.
    if (folder.size() >= kFolderRecordSize)
    {
        WIDGET_LOG_AT("gui", kLogError, "RememberFolder", "folder path too long to remember",
                      widgetlog::Named("folder", juce::String(ToJuceString(folder))),
                      widgetlog::Named("bytes", static_cast<int>(folder.size())));
        return;
    }
    // Zero-filled and longer than the folder, so at least one zero byte follows the text and marks
    // its end.
    std::array<char, kFolderRecordSize> record{};
    std::memcpy(record.data(), folder.data(), folder.size());
    controller->SetData({record.data(), record.size()}, true);
}

// Returns false and leaves the current path alone when the new one is absent or of the wrong type.
// An empty path is the exception: it clears the selection and resets the text, then fails the type
// check, so it too returns false and emits nothing.
bool FileNavigator::SetCurrentFile(const std::string& inPath, bool inNotify)
{
    if (inPath.empty())
    {
        mCurrentPath.clear();
        if (mSelector)
            mSelector->SetText("Click to choose a file");
    }
    const fs::file_type type = TypeOf(inPath);
    if (type == fs::file_type::not_found || (mMode == kFoldersMode && type != fs::file_type::directory) ||
        (mMode == kFilesMode && type == fs::file_type::directory))
        return false;
    mCurrentPath = inPath;
    // The text drops folder and extension: "/a/kick.wav" shows as "kick".
    if (mSelector)
        mSelector->SetText(fs::path(inPath).stem().string());
    if (inNotify)
    {
        (*mFileChanged)(inPath);
        (*mFileChangedVoid)();
    }
    return true;
}

// Lists the current entry's folder anew on each call, so files added or removed since are taken
// into account. Needs a current path, and emits the change signals through SetCurrentFile.
bool FileNavigator::SelectNextFile(int inDirection)
{
    if (mCurrentPath.empty())
        return false;
    const fs::path folder = fs::path(mCurrentPath).parent_path();
    if (TypeOf(folder.string()) != fs::file_type::directory || (mMode != kFilesMode && mMode != kFoldersMode))
        return false;
    // The dialog's filter, without hidden entries, in the order a file browser shows them.
    const juce::WildcardFileFilter filter(ToJuceString(mWildcard), "*", {});
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code forms keep an unreadable folder from throwing; entries gathered before a
    // failure are still used.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    {
        const fs::path& entry = it->path();
        if (IsHidden(entry))
            continue;
        const bool isFolder = TypeOf(entry.string()) == fs::file_type::directory;
        // The wildcard applies to files only; in folder mode each visible folder is a candidate.
        if (mMode == kFoldersMode ? isFolder : (!isFolder && filter.isFileSuitable(FileOf(entry.string()))))
            entries.push_back(entry);
    }
    if (error)
        WIDGET_LOG_AT("gui", kLogError, "SelectNextFile",
                      "an error occured while trying to iter through the path: ", folder.string());
    if (entries.empty())
        return false;
    std::sort(entries.begin(), entries.end(), [](const fs::path& inA, const fs::path& inB) {
        // Natural order without regard to case: "take2" comes before "Take10".
        return ToJuceString(inA.filename().string()).compareNatural(ToJuceString(inB.filename().string()), false) < 0;
    });
    const auto found = std::find(entries.begin(), entries.end(), fs::path(mCurrentPath));
    // -1 stands for an unknown position, when the current file is gone or filtered out or the
    // listing broke off. A step of 1 then lands on the first entry.
    const int current = error || found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
    const int count = static_cast<int>(entries.size());
    // Wraps at both ends. The added count is needed because % keeps the sign in C++: with 5
    // entries, 4 + 1 gives 0, and 0 - 1 gives -1 + 5 = 4.
    const int next = ((current + inDirection) % count + count) % count;
    return SetCurrentFile(entries[static_cast<std::size_t>(next)].string(), true);
}

// Only moves the start folder; the current file and the selector's text stay as they are. Nothing
// is written back to the parameter, so a change cannot set off another. Empty data keeps the start
// folder already set.
void FileNavigator::ParameterChanged(std::uint32_t inParamId)
{
    widgetlog::Guarded(getName().toStdString(), "ParameterChanged", [&] {
        if (inParamId == kNoParamId)
            return;
        IParameterController* controller = GetParameterController(inParamId);
        if (!controller->IsData())
            return;
        const std::string folder = controller->GetDataAsString();
        if (!folder.empty())
            SetStartFolder(folder);
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
