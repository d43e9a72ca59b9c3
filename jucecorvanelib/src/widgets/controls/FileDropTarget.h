#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponentOver.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <regex>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

struct FileDropTargetAttributes
{
    bool mAcceptFile = true;
    bool mAcceptFolder = false;
    bool mAcceptMultiple = false;
    std::regex mPattern;
    bool mHasPattern = false;
    juce::Colour mDragColour;
    std::string mDragText;
};

// An area that takes files or folders dropped from the system when every path passes its
// filters (kind, count, a wildcard or a regular expression matched against the whole path),
// shows its drag text and colour while a drag hovers, and reports drops through its signals.
class FileDropTarget : public DeclarativeUI::SmartComponentOver,
                       public FileDropTargetAttributes,
                       public juce::FileDragAndDropTarget
{
public:
    FileDropTarget(const std::string& inTitle, FileDropTargetAttributes inAttributes);
    ~FileDropTarget() override;

    // "filedroptarget".
    static FileDropTarget* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);
    static FileDropTargetAttributes ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                   const DeclarativeUI::SShared& inShared, bool inAcceptFile);
    // ";" separates wildcards, "*" and "?" match any run and any one character, every other
    // special character stands for itself.
    static std::string WildcardToRegex(const std::string& inWildcard);

    void InitAfterBuild() override;
    bool isInterestedInFileDrag(const juce::StringArray& inFiles) override;
    void filesDropped(const juce::StringArray& inFiles, int inX, int inY) override;
    void fileDragEnter(const juce::StringArray& inFiles, int inX, int inY) override;
    void fileDragExit(const juce::StringArray& inFiles) override;

private:
    bool Accepts(const std::string& inPath) const;
    void RestoreLook();

    juce::Colour mSavedColour;
    std::string mSavedText;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
