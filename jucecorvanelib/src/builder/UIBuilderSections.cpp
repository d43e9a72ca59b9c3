/*
 * Reads the sections of the description that components depend on: constants, predefined styles
 * and shared components. Their results go into mShared, where attribute reading, array expansion
 * and later sections find them, so each section has to be built before whatever uses it. Constants
 * are resolved to plain values at once, while styles are kept as pointers to XML nodes whose
 * documents must live on. Shared components are owned through raw pointers in mShared and are
 * deleted in a set order before each rebuild. AttachMessageManager finishes the message manager
 * once its parent component exists.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/NumberText.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/builder/ColorSelector.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "jucecorvanelib/src/widgets/midi/ParamMidiAssignDialog.h"

#include <chrono>
#include <cstdlib>
#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

using xml_tools::GetAttributeText;

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilder";

using XmlNode = UIBuilder::XmlNode;
using XmlAttribute = UIBuilder::XmlAttribute;

std::string Name(const XmlNode* inNode)
{
    return std::string(inNode->name(), inNode->name_size());
}

const XmlAttribute* Own(const XmlNode* inNode, const char* inName)
{
    return xml_tools::FindAttribute(inNode, inName);
}

// Only the exact text "1" switches this on; "true" counts as no.
bool IgnoreIfExists(const XmlNode* inNode)
{
    const XmlAttribute* ignore = Own(inNode, "ignore-if-exists");
    return ignore && GetAttributeText(ignore) == "1";
}

// Copies the keys, so that CheckNameConflicts can serve both the numeric and the string map.
template <typename Map>
std::vector<std::string> NamesOf(const Map& inMap)
{
    std::vector<std::string> names;
    for (const auto& entry : inMap)
        names.push_back(entry.first);
    return names;
}

// The controller of a parameter-bound constant, deleted on every path.
std::unique_ptr<IParameterController> ControllerFor(XmlNode* inNode, const std::string& inName, SShared& ioShared,
                                                    ParametersAttributes& outParams)
{
    // The attributes are read first because the controller is created from the parameter id they
    // yield.
    outParams = ParametersAttributes(inNode, inName, ioShared);
    return std::unique_ptr<IParameterController>(
        ioShared.mParamControllerGenerator->CreateParameterController(outParams.mParamId, nullptr, nullptr));
}

// The child of the parameter's current item. The count is checked before any child is read,
// and a constant needs one item at least.
XmlNode* CurrentItemChild(XmlNode* inNode, const std::string& inName, IParameterController& ioController)
{
    std::vector<XmlNode*> children;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element)
            children.push_back(child);
    const int count = ioController.GetNbDiscreteValues();
    if (static_cast<int>(children.size()) != count || children.empty())
        throw CException("Number of values node of constant " + inName +
                             " doesn't match with nb of discrete values of param " + ioController.GetName() + " : " +
                             std::to_string(children.size()) + " vs " + std::to_string(count) + " ",
                         kUnit, __LINE__);
    // Each child is checked, not just the current one, so a missing val shows up whatever the
    // parameter is set to.
    for (XmlNode* child : children)
        xml_tools::ThrowIfAttributeMissing(Own(child, "val"), kUnit, __LINE__, "val", std::string());
    const int index = ioController.GetDiscreteIndex();
    // The index comes from the parameter and is used on the vector below, so it is checked even
    // though the counts agree.
    if (index < 0 || index >= count)
        throw CException("Discrete index " + std::to_string(index) + " of param " + ioController.GetName() +
                             " out of range for constant " + inName,
                         kUnit, __LINE__);
    return children[static_cast<std::size_t>(index)];
}

} // namespace

// Two names conflict when one contains the other, as "WIDTH" and "WIDTH_MAX" do: replacing the
// shorter one in a text would also hit part of the longer. Equal names contain each other, so this
// also refuses plain duplicates.
void UIBuilder::CheckNameConflicts(const std::string& inName, const std::vector<std::string>& inExisting)
{
    for (const std::string& existing : inExisting)
        if (existing.find(inName) != std::string::npos || inName.find(existing) != std::string::npos)
            throw CException("Conflict in constant names (one is a substring of the other): " + inName + " vs " +
                                 existing + " ",
                             kUnit, __LINE__);
}

// Called for the main description and again for each inclusion of a sub-file, always adding to the
// same maps. A null node is fine. An unknown element is logged and ends the reading with false,
// and the constants read before it stay defined.
bool UIBuilder::BuildConstantsAndMacrosNode(XmlNode* inNode, bool inIsMainDescription)
{
    const auto start = std::chrono::steady_clock::now();
    // Sub-files leave the position macros alone, as they are read in the middle of a build.
    if (inIsMainDescription)
        mShared.ResetPositionMacros();
    // The preset browser's counts ("INSTRUMENTS_NB", "VARIATIONS_NB") come with the browser's
    // model in the preset manager.
    if (inNode)
    {
        for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
        {
            if (child->type() != rapidxml::node_element)
                continue;
            const XmlAttribute* nameAttribute = Own(child, "name");
            xml_tools::ThrowIfAttributeMissing(nameAttribute, kUnit, __LINE__, "name", std::string());
            const std::string name = GetAttributeText(nameAttribute);
            // A name with such a start would read like a number where an expression uses it. The
            // test for an empty name has to come first, since the others look at its first
            // character.
            if (name.empty() || name[0] == '-' || (name[0] >= '0' && name[0] <= '9'))
                throw CException("Constants can't begin with a '-' or a number: " + name, kUnit, __LINE__);
            const XmlAttribute* value = Own(child, "value");
            const XmlAttribute* param = Own(child, "param");
            const std::string element = Name(child);
            if (element == "double")
                AddNumericConstant(child, name, value, param);
            else if (element == "string")
                AddStringConstant(child, name, value, param);
            else
            {
                CLog::getInstance()->buildLog("gui", kLogError, "[ BuildConstantsAndMacrosNode ] ",
                                              "[XML] Constants Node not existing ", element, " title = ", name);
                return false;
            }
        }
    }
    const float elapsedMs =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    CLog::getInstance()->buildLog("timing", kLogInfo, "BuildConstants  : ", numbertext::FixedText(elapsedMs), " ms");
    return true;
}

void UIBuilder::AddNumericConstant(XmlNode* inNode, const std::string& inName, const XmlAttribute* inValue,
                                   const XmlAttribute* inParam)
{
    // Without ignore-if-exists="1" an existing name goes on to CheckNameConflicts and throws. A
    // sub-file included twice reads its constants twice, so those need the attribute.
    if (mShared.mConstants.count(inName) != 0 && IgnoreIfExists(inNode))
        return;
    double value = 0.0;
    if (inParam)
    {
        // The value is taken from the child matching the parameter's current item and then fixed:
        // the controller is deleted at the end of this block, so a later change of the parameter
        // doesn't reach the constant.
        ParametersAttributes params;
        std::unique_ptr<IParameterController> controller = ControllerFor(inNode, inName, mShared, params);
        XmlNode* item = CurrentItemChild(inNode, inName, *controller);
        value = UIBuilderUtils::GetMandatoryNumberAttribute("val", item, nullptr, mShared.mConstants, std::string(),
                                                            UIBuilderUtils::kMaxDouble);
    }
    else
    {
        xml_tools::ThrowIfAttributeMissing(inValue, kUnit, __LINE__, "value", std::string());
        // Reads the attribute by itself, without mShared.mConstants, so a literal constant can't
        // refer to others the way a val can.
        value = xml_tools::LeadingNumber(inValue);
    }
    CheckNameConflicts(inName, NamesOf(mShared.mConstants));
    mShared.mConstants[inName] = value;
}

// Handles two special names besides ordinary text constants. __SKIN__ and __SIZE__ set fields of
// mShared and return before the map is written, so they can't be used as replacement text through
// this method, and repeating them isn't reported as a conflict.
void UIBuilder::AddStringConstant(XmlNode* inNode, const std::string& inName, const XmlAttribute* inValue,
                                  const XmlAttribute* inParam)
{
    if (mShared.mStringConstants.count(inName) != 0 && IgnoreIfExists(inNode))
        return;
    CheckNameConflicts(inName, NamesOf(mShared.mStringConstants));
    const std::string reserved = "BLOCK_IDX";
    // Tested both ways like other names: "BLOCK_IDX_2" is refused because it contains the reserved
    // name, and so is "BLOCK" because it is contained in it.
    if (reserved.find(inName) != std::string::npos || inName.find(reserved) != std::string::npos)
        throw CException("Constant " + inName + " conflicts with macro BLOCK_IDX reserved by ParamBlockSelector.",
                         kUnit, __LINE__);
    if (inName == "__SKIN__")
    {
        // A literal value takes precedence over a parameter. With neither conversion nor child
        // elements involved, the parameter's current text is the skin name.
        if (inValue)
            mShared.mSkin = GetAttributeText(inValue);
        else
        {
            ParametersAttributes params;
            mShared.mSkin = ControllerFor(inNode, inName, mShared, params)->GetValueText();
        }
        CorvaneImageManager::getInstance()->SetSkin(mShared.mSkin);
        CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Set Current skin to ", mShared.mSkin);
        return;
    }
    if (inName == "__SIZE__")
    {
        // Only the parameter is used here, a value attribute is not read. It must come before the
        // resolutions, which look at mSizeParamId to decide whether there is a parameter to
        // compare with.
        const ParametersAttributes params(inNode, inName, mShared);
        mShared.mSizeParamId = params.mParamId;
        if (!mShared.mSizeController)
            mShared.mSizeController = CreateParameterController(params.mParamId, nullptr, nullptr);
        mShared.mSizeFolder = mShared.mSizeController->GetValueText();
        return;
    }
    std::string value;
    if (inParam)
    {
        ParametersAttributes params;
        std::unique_ptr<IParameterController> controller = ControllerFor(inNode, inName, mShared, params);
        XmlNode* item = CurrentItemChild(inNode, inName, *controller);
        // Constants inside the text are replaced now, so a string constant can use only those
        // defined before it, and redefining one later doesn't change this value.
        value = xml_tools::ReplaceConstants(GetAttributeText(Own(item, "val")), mShared.mStringConstants);
    }
    else
    {
        xml_tools::ThrowIfAttributeMissing(inValue, kUnit, __LINE__, "value", std::string());
        value = xml_tools::ReplaceConstants(GetAttributeText(inValue), mShared.mStringConstants);
    }
    mShared.mStringConstants[inName] = value;
}

// Registers the styles of a section without interpreting them. A null section is accepted, and an
// element that is neither a style nor an array throws.
bool UIBuilder::BuildPredefinedStylesNode(XmlNode* inNode)
{
    if (!inNode)
        return true;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = Name(child);
        if (name == "predefined-style")
            AddPredefinedStyle(child);
        else if (name == "array")
            BuildPredefinedStylesArray(child);
        else
            throw CException("predefined-styles    - Node not existing    " + name, kUnit, __LINE__);
    }
    return true;
}

// Style names are global, so a second one of the same name throws, even from another file. The map
// keeps the node itself, not a copy, so the document it belongs to must outlive the entry.
void UIBuilder::AddPredefinedStyle(XmlNode* inNode)
{
    const std::string name = ReadTitle(inNode);
    if (mShared.mStyles.count(name) != 0)
        throw CException("Style    " + name + " already found    in predefined styles", kUnit, __LINE__);
    mShared.mStyles[name] = inNode;
}

// Gives one array element its own copy of the styles with the constants already filled in. All
// elements of an array can come from the same source nodes, and the constants change with the next
// element, so storing the source nodes would lose the values. Only attribute values are replaced;
// the text of nodes is copied as it is.
UIBuilder::XmlNode* UIBuilder::CopyGeneratedSection(const XmlNode* inSection)
{
    // Its own document, so that the copy outlives the description it was made from.
    auto document = std::make_unique<rapidxml::xml_document<char>>();
    rapidxml::xml_document<char>& pool = *document;
    // A std::function, because the lambda has to call itself for the children.
    const std::function<XmlNode*(const XmlNode*)> copy = [&](const XmlNode* inSource) {
        XmlNode* node = pool.allocate_node(inSource->type());
        node->name(pool.allocate_string(inSource->name(), inSource->name_size()), inSource->name_size());
        node->value(pool.allocate_string(inSource->value(), inSource->value_size()), inSource->value_size());
        for (const XmlAttribute* a : xml_tools::AllAttributes(inSource))
        {
            const std::string value = xml_tools::ReplaceConstants(GetAttributeText(a), mShared.mStringConstants);
            // The text is allocated with its terminator while the attribute's size leaves it out,
            // so readers going by length and readers expecting a C string see the same value.
            node->append_attribute(pool.allocate_attribute(pool.allocate_string(a->name(), a->name_size()),
                                                           pool.allocate_string(value.c_str(), value.size() + 1),
                                                           a->name_size(), value.size()));
        }
        for (const XmlNode* child = inSource->first_node(); child; child = child->next_sibling())
            node->append_node(copy(child));
        return node;
    };
    XmlNode* section = copy(inSection);
    document->append_node(section);
    // Moving the pointer doesn't move the document, so the section returned below stays valid as
    // long as mGeneratedSections holds it.
    mShared.mGeneratedSections.push_back(std::move(document));
    return section;
}

void UIBuilder::BuildPredefinedStylesArray(XmlNode* inNode)
{
    for (const UIBuilderUtils::SArrayElement& element : UIBuilderUtils::ExpandArrayNode(inNode, mShared))
    {
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
        const XmlNode* styles = element.mNode->first_node("predefined-styles", 0, true);
        UIBuilderUtils::CheckNode(styles, kUnit, __LINE__, "predefined-styles");
        // The copy uses mStringConstants as it stands now, so it has to be made before the next
        // element is handled.
        BuildPredefinedStylesNode(CopyGeneratedSection(styles));
    }
}

// Walks a section the way BuildPredefinedStylesNode does and takes its names out again.
// BuildXMLFileComponentNode calls it once the sub-file's components are built.
bool UIBuilder::RemovePredefinedStyles(XmlNode* inNode)
{
    if (!inNode)
        return true;
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = Name(child);
        if (name == "predefined-style")
            RemovePredefinedStyle(child);
        else if (name == "array")
            RemovePredefinedStylesArray(child);
        else
            throw CException("predefined-styles    - Node not existing    " + name, kUnit, __LINE__);
    }
    return true;
}

void UIBuilder::RemovePredefinedStyle(XmlNode* inNode)
{
    // Erasing a name that isn't registered does nothing.
    mShared.mStyles.erase(ReadTitle(inNode));
}

// Works by name on the source nodes, not on the generated copies. The array is expanded again, so
// it has to yield the same titles as when the styles were added, or entries stay behind.
void UIBuilder::RemovePredefinedStylesArray(XmlNode* inNode)
{
    for (const UIBuilderUtils::SArrayElement& element : UIBuilderUtils::ExpandArrayNode(inNode, mShared))
    {
        UIBuilderUtils::CheckConstantsDefined(element.mConstants, mShared.mStringConstants);
        XmlNode* styles = element.mNode->first_node("predefined-styles", 0, true);
        UIBuilderUtils::CheckNode(styles, kUnit, __LINE__, "predefined-styles");
        RemovePredefinedStyles(styles);
    }
}

// The order follows who points at whom. The tooltip managers were given the bubble or the message
// manager, so they go before both. Deleting null does nothing, so calling this with nothing built,
// or twice, is harmless.
void UIBuilder::DeleteSharedComponents()
{
    delete mShared.mOwnedParamTooltipManager;
    mShared.mOwnedParamTooltipManager = nullptr;
    mShared.mParamTooltipManager = nullptr;
    delete mShared.mTextTooltipManager;
    mShared.mTextTooltipManager = nullptr;
    mTooltipBubble.reset();
    // The map entry goes before the object it points at. The comparison leaves alone an ordinary
    // component that happens to have this name.
    if (mShared.mOwnedMessageManager && GetComponent("Message Manager") == mShared.mOwnedMessageManager)
        mComponents.erase("Message Manager");
    delete mShared.mOwnedMessageManager;
    mShared.mOwnedMessageManager = nullptr;
    mShared.mMessageManager = nullptr;
    mShared.mMessageManagerParent.clear();
    delete mShared.mColorSelector;
    mShared.mColorSelector = nullptr;
    delete mShared.mMidiAssignDialog;
    mShared.mMidiAssignDialog = nullptr;
}

// Starts from scratch: the shared components built before are deleted first, so a null node simply
// clears them. A name not handled here is offered to BuildSpecificSharedComponent, and the build
// throws if that declines too.
bool UIBuilder::BuildSharedComponentsNode(XmlNode* inNode)
{
    CTiming timing("BuildSharedComponentsNode", true);
    DeleteSharedComponents();
    if (!inNode)
        return true;
    const std::string exclusion = "Can't have both \"text_tooltip\" and \"messagemanager\".";
    for (XmlNode* child = inNode->first_node(); child; child = child->next_sibling())
    {
        if (child->type() != rapidxml::node_element)
            continue;
        const std::string name = Name(child);
        RecordUsed(name);
        if (name == "text_tooltip")
        {
            // This covers a text_tooltip that follows a messagemanager. The other order is caught
            // in the next branch, where the tooltip manager is already set.
            if (mShared.mOwnedMessageManager)
                throw CException(exclusion, kUnit, __LINE__);
            // A second text_tooltip replaces the first. The old manager has to go before the
            // assignment below destroys the bubble it was given.
            delete mShared.mTextTooltipManager;
            mShared.mTextTooltipManager = nullptr;
            mTooltipBubble = std::make_unique<Tooltip>();
            mShared.mTextTooltipManager = new TextTooltipManager(mTooltipBubble.get());
        }
        else if (name == "messagemanager")
        {
            // A second one would delete the first while the component map still points at it.
            if (mShared.mOwnedMessageManager)
                throw CException("Can't have two \"messagemanager\" in sharedcomponents.", kUnit, __LINE__);
            if (mShared.mTextTooltipManager)
                throw CException(exclusion, kUnit, __LINE__);
            MessageManager* manager = MessageManager::Create(child, "Message Manager", mShared);
            // Stored at once, so that DeleteSharedComponents can still free it if a later step
            // throws.
            mShared.mOwnedMessageManager = manager;
            mShared.mMessageManager = manager;
            manager->SetRenderContext(mShared.mRootView->GetRenderContext());
            // insert keeps an entry that already has this name. Otherwise the name is taken from
            // now on, and AddComponent refuses a component called the same.
            mComponents.insert({"Message Manager", manager});
            // The parent is only noted by name, as it is a component that may not be built yet.
            // AttachMessageManager looks it up later.
            if (const XmlAttribute* parent = Own(child, "parent"))
                mShared.mMessageManagerParent = GetAttributeText(parent);
            else
                mShared.mRootView->addAndMakeVisible(manager);
            mShared.mOwnedParamTooltipManager = new ParamTooltipManager(manager);
            mShared.mParamTooltipManager = mShared.mOwnedParamTooltipManager;
            // The message manager shows the text tooltips as well, which is why it can't be
            // combined with text_tooltip. AddComponent registers tooltips only while this pointer
            // is set, so shared components have to be built before the components.
            mShared.mTextTooltipManager = new TextTooltipManager(manager);
        }
        else if (name == "debugtoolbar")
            mShared.mDebugToolbar = true;
        else if (name == "color_selector")
        {
            delete mShared.mColorSelector;
            mShared.mColorSelector = nullptr;
            auto* selector = new ColorSelector(nullptr);
            mShared.mColorSelector = selector;
            // One entry to begin with, which SetCurrent(0) then selects.
            selector->SetColours({{juce::Colours::red, "MyColor"}});
            selector->SetCurrent(0);
            // Makes the selector a window of its own instead of a child of the root view.
            selector->addToDesktop(selector->getDesktopWindowStyleFlags());
            selector->setVisible(true);
            // The selector keeps ownership of the content, so the window must not delete it. The
            // false stops the window from following the content's size, which is set to differ
            // from it below.
            selector->setContentNonOwned(&selector->GetColourSelector(), false);
            selector->setResizable(true, true);
            selector->setSize(400, 200);
            // The window is 400 x 200, so the content becomes 400 x 400, twice as high as the
            // window.
            selector->GetColourSelector().setSize(selector->getWidth(), selector->getHeight() * 2);
            selector->ShowCurrentColour();
        }
        else if (name == "dialog_midi_assign")
        {
            delete mShared.mMidiAssignDialog;
            mShared.mMidiAssignDialog = nullptr;
            ParamMidiAssignDialog* dialog =
                ParamMidiAssignDialog::Create(child, name, mMidiAssignmentManager, mShared);
            mShared.mMidiAssignDialog = dialog;
            dialog->setVisible(false);
            // addChildComponent, unlike addAndMakeVisible, leaves the dialog hidden until
            // something shows it.
            mShared.mRootView->addChildComponent(dialog);
            dialog->SetRenderContext(mShared.mRootView->GetRenderContext());
        }
        else if (name == "predefined-style")
            AddPredefinedStyle(child);
        else if (!BuildSpecificSharedComponent(child))
            throw CException("sharedcomponent - Node not existing " + name, kUnit, __LINE__);
    }
    return true;
}

// Second half of the messagemanager setup, to be called once the components are built, because the
// parent is looked up among them by name. Without a parent name the manager already sits in the
// root view and only needs its InitAfterBuild. Without a manager nothing happens.
void UIBuilder::AttachMessageManager()
{
    MessageManager* manager = mShared.mOwnedMessageManager;
    if (!manager)
        return;
    if (!mShared.mMessageManagerParent.empty())
    {
        SmartComponent* parent = GetComponent(mShared.mMessageManagerParent);
        if (!parent)
            throw CException("Couldn't find component " + mShared.mMessageManagerParent + " (parent of messagemanager)",
                             kUnit, __LINE__);
        parent->addAndMakeVisible(manager);
    }
    manager->InitAfterBuild();
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
