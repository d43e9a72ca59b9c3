/*
 * Writes the position of a component on screen back into the XML file that describes it.
 * SaveCurrentComponentBounds takes the component selected in the mover and starts at the main GUI
 * file. The search looks for a node with the component's name as title, and only when a file has
 * none does it open the sub-files that file includes, depth first, until one of them saves. Just
 * the x and y attributes change, and only the file holding the node is rewritten.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponentMover.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"

#include <cstring>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilderLayoutEditing";

template <typename... Parts>
void LogError(int inLine, const Parts&... inParts)
{
    CLog::getInstance()->buildLog("gui", kLogError, "UIBuilderLayoutEditing.cpp", ":", inLine,
                                  " [ SaveComponentBoundsInFile ] ", inParts...);
}

// Changes an attribute that is already there and adds none, so a node without x or y keeps being
// placed by whatever else it declares.
void SetPosition(UIBuilder::XmlNode* inNode, const char* inName, int inValue, rapidxml::xml_document<char>& ioDocument)
{
    UIBuilder::XmlAttribute* attribute = xml_tools::FindAttribute(inNode, inName);
    if (!attribute)
        return;
    const std::string text = std::to_string(inValue);
    // rapidxml stores just the pointer, so the text is copied into the document's own pool. The
    // local string is gone before the file is written.
    attribute->value(ioDocument.allocate_string(text.c_str(), text.size()), text.size());
}

} // namespace

bool UIBuilder::SaveCurrentComponentBounds()
{
    if (!mShared.mDebugToolbar)
        return false;
    // The cast gives null both for no listener and for a listener of another type, and both end in
    // the error below.
    auto* mover = dynamic_cast<SmartComponentMover*>(mShared.mComponentsListener);
    SmartComponent* current = mover ? mover->GetCurrentComponent() : nullptr;
    if (!current)
    {
        CLog::getInstance()->buildLog("gui", kLogError,
                                      "Could not save the current component's position since no current component "
                                      "is set");
        return false;
    }
    return SaveComponentBoundsInFile(current, mGuiFilePath);
}

bool UIBuilder::SaveComponentBoundsInFile(juce::Component* inComponent, const std::string& inPath)
{
    return SaveComponentBoundsInFile(inComponent, inPath, 0);
}

bool UIBuilder::SaveComponentBoundsInFile(juce::Component* inComponent, const std::string& inPath, int inDepth)
{
    if (!inComponent)
        return false;
    // A sub-file that includes itself would otherwise recurse without end.
    if (inDepth > kMaxSubFileDepth)
        throw CException("XML File component " + inPath + " nested deeper than " + std::to_string(kMaxSubFileDepth) +
                             " files",
                         kUnit, __LINE__);
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string text;
    bool read = false;
    try
    {
        // The full parse keeps the comments and the declaration for the rewrite.
        read = Corvane::ReadXml(inPath, document, text, true);
    }
    catch (const std::exception& inError)
    {
        if (std::strcmp(inError.what(), "expected element name") == 0)
            LogError(__LINE__, " Error parsing the XML document, you might have too many closing brackets ");
        // Callers get a plain std::exception whatever the read threw, without its message.
        throw std::exception();
    }
    XmlNode* root = read ? document->first_node("rootnode", 0, true) : nullptr;
    if (!root)
    {
        LogError(__LINE__, " Error on opening XML document ", inPath);
        UIBuilderUtils::CheckNode(root, kUnit, __LINE__, "rootnode");
    }
    CTiming timing("SaveComponentBoundsInFile", true);
    XmlNode* components = root->first_node("components", 0, true);
    UIBuilderUtils::CheckNode(components, kUnit, __LINE__, "components");

    if (XmlNode* node = FindNodeByTitle(inComponent, components))
    {
        const juce::Point<int> origin = mViewComponent ? mViewComponent->getScreenPosition() : juce::Point<int>();
        // Turns on-screen units back into those of the description, which are unscaled. With
        // mScale 0.5 and a display scale of 1 the factor is 2, so a component at x = 100 is
        // written as 200. The casts below drop the fraction: 49.5 becomes 49.
        const float factor = DisplayInfo::GetDisplayAt(origin).mScale / mShared.mScale;
        SetPosition(node, "x", static_cast<int>(static_cast<float>(inComponent->getX()) * factor), *document);
        SetPosition(node, "y", static_cast<int>(static_cast<float>(inComponent->getY()) * factor), *document);
        if (!xml_tools::WriteXmlFile(inPath, document))
        {
            LogError(__LINE__, " Could not write ", inPath);
            return false;
        }
        return true;
    }
    std::vector<std::string> paths;
    CollectXMLFileComponentPaths(components, paths);
    // Paths are tried in document order, and the first file that saves the position ends the
    // search, so a title used in two sub-files changes the first one only.
    for (const std::string& path : paths)
        if (SaveComponentBoundsInFile(inComponent, path, inDepth + 1))
            return true;
    return false;
}

// Visits a node before its descendants, and those before its next sibling, and returns the first
// match. Titles are compared exactly as written in the file, without replacing constants.
UIBuilder::XmlNode* UIBuilder::FindNodeByTitle(const juce::Component* inComponent, XmlNode* inNode)
{
    const std::string name = inComponent->getName().toStdString();
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const XmlAttribute* title = xml_tools::FindAttribute(child, "title");
        if (title && std::string(title->value(), title->value_size()) == name)
            return child;
        if (XmlNode* found = FindNodeByTitle(inComponent, child))
            return found;
    }
    return nullptr;
}

void UIBuilder::CollectXMLFileComponentPaths(const XmlNode* inNode, std::vector<std::string>& ioPaths)
{
    for (const XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        // Inclusions can sit at whatever level of the section, inside arrays for instance, so
        // other elements are searched too.
        if (std::string(child->name(), child->name_size()) != "xmlfile_component")
        {
            CollectXMLFileComponentPaths(child, ioPaths);
            continue;
        }
        const XmlAttribute* file = xml_tools::FindAttribute(child, "filename");
        xml_tools::ThrowIfAttributeMissing(file, kUnit, __LINE__, "filename", std::string());
        const std::string fileName(file->value(), file->value_size());
        std::string folder;
        // A file that can't be found is logged and skipped here, so the search goes on in the
        // others, whereas building the same inclusion throws. A missing filename attribute throws
        // in both.
        if (Resources::getInstance()->FindFile(fileName, folder, false))
            ioPaths.push_back(folder + fileName);
        else
            CLog::getInstance()->buildLog("gui", kLogError, "Could not get xml file: ", fileName);
    }
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
