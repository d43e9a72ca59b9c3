/*
 * Turns a components section of the description into live SmartComponents under a given parent.
 * BuildComponentsNode walks the elements, has the factory or CreateSpecificComponent make a
 * component, lets AddComponent attach, configure and index it, then recurses into its children.
 * Arrays and sub-files come back into the same walk with the same parent, once their constants and
 * styles are in mShared. Running totals of elements and inclusions, and a nesting depth, bound
 * what a small description can expand to. Errors leave as exceptions from whatever depth they
 * occur at, so a caller that catches one may hold a partly built tree.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/NumberText.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ComponentFactory.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <algorithm>
#include <array>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilder";

using XmlNode = UIBuilder::XmlNode;
using XmlAttribute = UIBuilder::XmlAttribute;

std::string Name(const XmlNode* inNode)
{
    // rapidxml hands out a pointer and a length, and in some parse modes the text isn't
    // zero-terminated, so the length has to be used.
    return std::string(inNode->name(), inNode->name_size());
}

// Read by the parent element's own reader, not components.
bool IsPassedOver(const std::string& inName)
{
    static const std::array<const char*, 5> kNames = {"graphics", "multiple_params", "input-submenu",
                                                      "output-submenu", "submenu"};
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* inKnown) { return inName == inKnown; });
}

// The shared screens a product slot view shows without their actions.
bool IsGeneratedScreen(const std::string& inFileName)
{
    // Compared with the filename attribute as written, not with the resolved path, so another
    // spelling of the same file doesn't match.
    static const std::array<const char*, 8> kNames = {
        "gui_xml/gui-preset-info-generated.xml",           "gui_xml/gui-preset-save-generated.xml",
        "gui_xml/gui-about-generated.xml",                 "gui_xml/gui-preset-browser-generated.xml",
        "gui_xml/gui-preset-browser-common-generated.xml", "gui_xml/gui-preset-browser-with-info-generated.xml",
        "gui_xml/gui-toolbar-generated.xml",               "gui_xml/gui-bottom-toolbar-generated.xml"};
    return std::any_of(kNames.begin(), kNames.end(), [&](const char* inKnown) { return inFileName == inKnown; });
}

// Counts one level of sub-file nesting for the life of an inclusion.
class DepthGuard
{
public:
    DepthGuard(int& ioDepth, const std::string& inTitle) : mDepth(ioDepth)
    {
        // Tested before the increment: a constructor that throws gets no destructor call, so the
        // count must still be untouched here. With a bound of 3, three inclusions can be open at
        // once and a fourth inside them throws.
        if (mDepth >= UIBuilder::kMaxSubFileDepth)
            throw CException("XML File component " + inTitle + " nested deeper than " +
                                 std::to_string(UIBuilder::kMaxSubFileDepth) + " files",
                             "BuildXMLFileComponentNode", __LINE__);
        ++mDepth;
    }
    ~DepthGuard() { --mDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& mDepth;
};

// What the description expands to, refused once past its bound.
void RefuseBeyond(std::size_t inCount, std::size_t inBound, const char* inWhat)
{
    if (inCount > inBound)
        throw CException("[XML] Description expands to more than " + std::to_string(inBound) + " " + inWhat, kUnit,
                         __LINE__);
}

} // namespace

bool UIBuilder::BuildComponentsNode(XmlNode* inNode, SmartComponent* inParent, int inDepth)
{
    const std::string indentation(static_cast<std::size_t>(inDepth) * 4, ' ');
    int index = 0;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling(), ++index)
    {
        if (child->type() != rapidxml::node_element)
        {
            // Takes back the loop's increment, so text and comments don't use up a number.
            // Passed-over elements, arrays and sub-files do.
            --index;
            continue;
        }
        const std::string name = Name(child);
        RecordUsed(name);
        if (IsPassedOver(name))
            continue;
        // The total runs over the whole recursion, not one level, and counts array and
        // xmlfile_component nodes as well as real components.
        RefuseBeyond(++mBuiltElements, kMaxBuiltElements, "elements");
        if (name == "array")
        {
            BuildArray(child, inParent, inDepth);
            continue;
        }
        if (name == "xmlfile_component")
        {
            BuildXMLFileComponentNode(inParent, inDepth, child);
            continue;
        }
        const std::string title = ReadTitle(child);
        CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] ", indentation, "(", inDepth, ") Add node ", index,
                                      ":", name, ", attribute = ", title);

        // The factory goes first, and CreateSpecificComponent is asked only when it returns no
        // component. A name that neither knows stops the build.
        SCreatedComponent created = ComponentFactory::Get().Create({child, name, title, mShared, *this});
        if (!created.mComponent)
            created.mComponent.reset(CreateSpecificComponent(child, title));
        if (!created.mComponent)
            throw CException("[XML] " + indentation + "(" + std::to_string(inDepth) + ") Node not existing " + name +
                                 " title = " + title,
                             "BuildComponentsNode", __LINE__);
        // From here the raw pointer is AddComponent's to look after: it deletes the component if
        // it fails before the parent has recorded it.
        SmartComponent* component = created.mComponent.release();
        AddComponent(inParent, component, child);
        if (created.mBuildChildren)
            BuildComponentsNode(child, component, inDepth + 1);
        // Comes after the children, so the component finds its whole subtree in place.
        component->InitAfterBuild();
    }
    return true;
}

// Order matters: the component joins its parent, inherits the OpenGL context, reads its attributes
// and only then is recorded under its name. Names must be unique over the whole builder, not just
// among siblings, since mComponents is one flat map.
void UIBuilder::AddComponent(SmartComponent* inParent, SmartComponent* inComponent, XmlNode* inNode)
{
    inParent->addAndMakeVisible(inComponent, -1);
    try
    {
        inComponent->InheritOpenGLContext();
        mShared.ResetPositionMacros();
        SmartComponent::GetSmartComponentAttribute(inNode, inComponent, mShared);
        if (mShared.mTextTooltipManager && !inComponent->GetTooltip().empty())
            mShared.mTextTooltipManager->RecordComponent(inComponent, inComponent);
    }
    catch (...)
    {
        // Not recorded as the parent's child yet: nobody would own it.
        inParent->removeChildComponent(inComponent);
        delete inComponent;
        throw;
    }
    const std::string name = inComponent->getName().toStdString();
    inParent->AddSmartChild(inComponent);
    SmartComponent* found = inParent->FindChild(name, false, 0);
    // The parent holds the component by now, so unlike the catch block above this throw must not
    // delete it.
    if (mComponents.count(name) != 0)
        throw CException("Component " + name + " already found.", kUnit, __LINE__);
    mComponents[name] = found;
}

// A sub-file is handled in a fixed order: constants, styles, components, then actions. Its
// constants stay in mShared afterwards, while the styles of its section are dropped once its
// components are built.
void UIBuilder::BuildXMLFileComponentNode(SmartComponent* inParent, int inDepth, XmlNode* inNode)
{
    const std::string title = ReadTitle(inNode);
    // Any child node counts, not only elements, so plain text between the tags is refused too.
    if (inNode->first_node() != nullptr)
        throw CException("XML File component " + title + " Should not have children", "BuildXMLFileComponentNode",
                         __LINE__);
    const XmlAttribute* fileAttribute = xml_tools::FindAttribute(inNode, "filename");
    xml_tools::ThrowIfAttributeMissing(fileAttribute, kUnit, __LINE__, "filename", std::string());
    const std::string fileName(fileAttribute->value(), fileAttribute->value_size());
    std::string folder;
    if (!Resources::getInstance()->FindFile(fileName, folder, false))
        throw CException("File not found " + fileName, "BuildXMLFileComponentNode", __LINE__);
    const std::string path = folder + fileName;
    DepthGuard depth(mSubFileDepth, title);
    // Unlike the depth, this total isn't lowered on return: ten siblings including the same file
    // are ten inclusions at depth one.
    RefuseBeyond(++mSubFileInclusions, kMaxSubFileInclusions, "sub-file inclusions");

    // try_emplace keeps an existing entry, so a path is parsed on its first inclusion and later
    // ones walk the same nodes. A failed read is remembered as an entry without a document, so
    // later inclusions reach the check below with no root either.
    auto [cached, firstInclusion] = mSubFiles.try_emplace(path);
    SSubFile& subFile = cached->second;
    if (firstInclusion)
    {
        CLog::getInstance()->buildLog("gui", kLogInfo, "Read xmlfilecomponent ", path);
        if (!Corvane::ReadXml(path, subFile.mDocument, subFile.mText, false))
            subFile.mDocument.reset();
    }
    XmlNode* root = subFile.mDocument ? subFile.mDocument->first_node("rootnode", 0, true) : nullptr;
    UIBuilderUtils::CheckNode(root, kUnit, __LINE__, "rootnode in file " + path);

    if (XmlNode* constants = root->first_node("constants", 0, true))
        BuildConstantsAndMacrosNode(constants, false);
    XmlNode* styles = root->first_node("predefined-styles", 0, true);
    if (styles)
        BuildPredefinedStylesNode(styles);
    XmlNode* components = root->first_node("components", 0, true);
    UIBuilderUtils::CheckNode(components, kUnit, __LINE__, "components");
    // Attributes on the components element need a component to carry them, hence a wrapper named
    // after the inclusion. Without them the content goes straight into inParent.
    if (xml_tools::AllAttributes(components).empty())
        BuildComponentsNode(components, inParent, inDepth);
    else
    {
        auto* wrapper = new SmartComponent(title);
        AddComponent(inParent, wrapper, components);
        BuildComponentsNode(components, wrapper, inDepth);
        wrapper->InitAfterBuild();
    }
    // Including the same file twice would otherwise make AddPredefinedStyle throw on the names
    // registered the first time.
    if (styles)
        RemovePredefinedStyles(styles);

    if (XmlNode* actions = root->first_node("actions", 0, true))
    {
        // Here the actions are not built. An empty component with the inclusion's title is
        // recorded as a smart child only, without an entry in mComponents.
        if (mShared.mSlot != 0 && IsGeneratedScreen(fileName))
            inParent->AddSmartChild(new SmartComponent(title));
        else
            BuildActionsNode(actions);
    }
}

bool UIBuilder::BuildArray(XmlNode* inNode, SmartComponent* inParent, int inDepth)
{
    const XmlAttribute* titleAttribute = xml_tools::FindAttribute(inNode, "title");
    const std::string title =
        titleAttribute ? std::string(titleAttribute->value(), titleAttribute->value_size()) : std::string();
    CTiming timing("Build Array " + title + " - parent : " + inParent->getName().toStdString(), true);
    const std::vector<UIBuilderUtils::SArrayElement> elements = UIBuilderUtils::ExpandArrayNode(inNode, mShared);
    // Refused before any is built: each builds one element at least.
    RefuseBeyond(mBuiltElements + elements.size(), kMaxBuiltElements, "elements");
    for (const UIBuilderUtils::SArrayElement& element : elements)
    {
        // Parameter lists are read by the parameter attributes, not built.
        if (element.mNode->first_node("params", 0, true) != nullptr)
            continue;
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
        // As written: values that read as numbers also become numeric constants, without the
        // name rules of the constants section.
        for (const auto& [name, value] : element.mConstants)
        {
            // Only a value that reads as a number up to its last character counts: "12" gives 12,
            // while "12px" stops at the p and stays text only.
            char* end = nullptr;
            const double number = numbertext::ReadDouble(value.c_str(), &end);
            if (!value.empty() && end && *end == '\0')
                mShared.mConstants[name] = number;
        }
        XmlNode* components = element.mNode->first_node("components", 0, true);
        UIBuilderUtils::CheckNode(components, kUnit, __LINE__, "components");
        // The array's elements share inParent, so their component names have to differ, or
        // AddComponent throws on the second.
        BuildComponentsNode(components, inParent, inDepth);
    }
    return true;
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
