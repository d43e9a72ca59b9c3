#include "jucecorvanelib/src/widgets/controls/FileDropTarget.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <filesystem>
#include <system_error>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

namespace {

constexpr std::regex::flag_type kPatternFlags = std::regex::ECMAScript | std::regex::icase;

std::regex Compile(const std::string& inExpression, const std::string& inWhat, const std::string& inAsWritten)
{
    try
    {
        return std::regex(inExpression, kPatternFlags);
    }
    catch (const std::regex_error& inError)
    {
        throw CException("Bad " + inWhat + " in filedroptarget: \"" + inAsWritten + "\" : " + inError.what(), __FILE__,
                         __LINE__);
    }
}

bool IsAcceptedKind(std::filesystem::file_type inType)
{
    using Type = std::filesystem::file_type;
    return inType == Type::none || inType == Type::not_found || inType == Type::regular || inType == Type::directory ||
           inType == Type::symlink;
}

} // namespace

FileDropTarget::FileDropTarget(const std::string& inTitle, FileDropTargetAttributes inAttributes)
    : SmartComponentOver(inTitle), FileDropTargetAttributes(std::move(inAttributes))
{
    RegisterSignal<void(const std::string&)>(Names::kFileDroppedSignal);
    RegisterSignal<void()>(Names::kFileDroppedVoidSignal);
    RegisterSignal<void(const std::string&)>(Names::kMultipleFilesDroppedSignal);
}

FileDropTarget::~FileDropTarget() = default;

std::string FileDropTarget::WildcardToRegex(const std::string& inWildcard)
{
    static const std::string kSpecial = "\\^.$()[]*+?/;";
    std::string expression;
    for (char c : inWildcard)
    {
        if (kSpecial.find(c) == std::string::npos)
            expression += c;
        else if (c == ';')
            expression += '|';
        else if (c == '*')
            expression += ".*";
        else if (c == '?')
            expression += '.';
        else
            expression += std::string("\\") + c;
    }
    return expression;
}

FileDropTargetAttributes FileDropTarget::ReadAttributes(const rapidxml::xml_node<char>* inNode,
                                                        const DeclarativeUI::SShared& inShared, bool inAcceptFile)
{
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    const auto flag = [&](const char* inName, bool inDefault) {
        return ub::GetBoolAttribute(inName, inNode, style, inDefault, inShared.mConstants);
    };
    const auto text = [&](const char* inName) {
        return ub::GetStringAttribute(inName, inNode, style, {}, inShared.mStringConstants);
    };
    FileDropTargetAttributes attributes;
    attributes.mAcceptFile = flag(Names::kAcceptFile, inAcceptFile);
    attributes.mAcceptFolder = flag(Names::kAcceptFolder, false);
    attributes.mAcceptMultiple = flag(Names::kAcceptMultiple, false);
    const std::string wildcard = text(Names::kWildcard);
    const std::string regex = text(Names::kRegex);
    if (!wildcard.empty() && !regex.empty())
        throw CException("filedroptarget: pattern and regex are mutually exclusive.", __FILE__, __LINE__);
    if (!regex.empty())
    {
        attributes.mPattern = Compile(regex, "regex", regex);
        attributes.mHasPattern = true;
    }
    else if (!wildcard.empty())
    {
        attributes.mPattern = Compile(WildcardToRegex(wildcard), "wildcard", wildcard);
        attributes.mHasPattern = true;
    }
    attributes.mDragColour = AColour::GetColourAttribute(Names::kFgColorDrag, inNode, style, juce::Colour(), inShared);
    attributes.mDragText = text(Names::kDragText);
    return attributes;
}

FileDropTarget* FileDropTarget::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                       DeclarativeUI::SShared& inShared)
{
    return new FileDropTarget(inTitle, ReadAttributes(inNode, inShared, true));
}

void FileDropTarget::InitAfterBuild()
{
    mSavedColour = GetForegroundColour();
    mSavedText = GetText();
}

bool FileDropTarget::Accepts(const std::string& inPath) const
{
    std::error_code error;
    const std::filesystem::file_type type = std::filesystem::status(inPath, error).type();
    if (mAcceptFile && !mAcceptFolder && type != std::filesystem::file_type::regular)
        return false;
    if (mAcceptFolder && !mAcceptFile && type != std::filesystem::file_type::directory)
        return false;
    if (!IsAcceptedKind(type))
        return false;
    return !mHasPattern || std::regex_match(inPath, mPattern);
}

bool FileDropTarget::isInterestedInFileDrag(const juce::StringArray& inFiles)
{
    bool interested = false;
    widgetlog::Guarded(getName().toStdString(), "isInterestedInFileDrag", [&] {
        if (!mAcceptFile && !mAcceptFolder)
            return;
        if (!mAcceptMultiple && inFiles.size() > 1)
            return;
        interested = true;
        for (const juce::String& path : inFiles)
            if (!Accepts(path.toStdString()))
            {
                interested = false;
                return;
            }
    });
    return interested;
}

void FileDropTarget::RestoreLook()
{
    SetForegroundColour(mSavedColour);
    SetText(mSavedText);
    repaint();
}

void FileDropTarget::fileDragEnter(const juce::StringArray&, int, int)
{
    widgetlog::Guarded(getName().toStdString(), "fileDragEnter", [&] {
        SetForegroundColour(mDragColour);
        SetText(mDragText);
        repaint();
    });
}

void FileDropTarget::fileDragExit(const juce::StringArray&)
{
    widgetlog::Guarded(getName().toStdString(), "fileDragExit", [&] { RestoreLook(); });
}

void FileDropTarget::filesDropped(const juce::StringArray& inFiles, int, int)
{
    widgetlog::Guarded(getName().toStdString(), "filesDropped", [&] {
        RestoreLook();
        for (const juce::String& path : inFiles)
            Emit<void(const std::string&)>(Names::kFileDroppedSignal, path.toStdString());
        Emit<void()>(Names::kFileDroppedVoidSignal);
        Emit<void(const std::string&)>(Names::kMultipleFilesDroppedSignal, inFiles.joinIntoString(";").toStdString());
    });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
