/*
 * Builds a user interface from an XML description and keeps its components and listeners findable
 * by title. The constructor fills mShared, the state handed to the creators of elements; BuildUI
 * then opens the file, reads look and feel and constants, and leaves the remaining sections to
 * BuildUISections, which works in a fixed order because later sections refer to earlier ones. An
 * exception on the way becomes a false result with its text in mLastError. The destructor deletes
 * the listeners and the other shared objects.
 */
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include "jucecorvanelib/src/builder/BuilderRegistration.h"

#include "basictools/CException.h"
#include "basictools/CTiming.h"
#include "basictools/ReadOnlyFile.h"
#include "basictools/Resources.h"
#include "basictools/XmlTools.h"
#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/builder/AboutPanel.h"
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/widgets/general/MessageManager.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"
#include "platform/PlatformPaths.h"

#include <filesystem>
#include <fstream>

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

namespace {

constexpr const char* kUnit = "src/DeclarativeUI/UIBuilder";
// The machine-wide program data folder, for paths of the description (file navigators).
constexpr const char* kProgramDataConstant = "__PROGRAM_DATA__";

// The line is a parameter because __LINE__ used inside this function would name the function and
// not the caller.
template <typename... Parts>
void LogLocated(const char* inCategory, ELogLevel inLevel, int inLine, const char* inOperation,
                const Parts&... inParts)
{
    CLog::getInstance()->buildLog(inCategory, inLevel, "UIBuilder.cpp", ":", inLine, " [ ", inOperation, " ] ",
                                  inParts...);
}

// Trailing separators of both kinds are dropped, but the cut is made at '/' alone. "/a/b/" gives
// "/a"; "a" and "/a" both give an empty string.
std::string ParentFolder(std::string inPath)
{
    while (!inPath.empty() && (inPath.back() == '/' || inPath.back() == '\\'))
        inPath.pop_back();
    const std::size_t slash = inPath.rfind('/');
    return slash == std::string::npos ? std::string() : inPath.substr(0, slash);
}

// The two resource folders of a product slot's description.
void GetSlotResourcesPaths(const std::string& inProductName, const std::string& inGuiFilePath, std::string& outFirst,
                           std::string& outSecond)
{
    // Three levels up from the file: "/s/a/b/gui.xml" gives "/s", and for a product P the second
    // path is "/s/P/resources".
    const std::string slotFolder = ParentFolder(ParentFolder(ParentFolder(inGuiFilePath)));
    std::string productFolder;
    const bool inData = Resources::getInstance()->GetProductFolder(slotFolder, productFolder);
    outSecond = slotFolder + "/" + inProductName + "/" + "resources";
    // When GetProductFolder answers false, the first path lies beside the folder it reported:
    // "/d/Q" gives "/d/P/resources". Otherwise both paths are the same.
    outFirst = inData ? outSecond : ParentFolder(productFolder) + "/" + inProductName + "/" + "resources";
}

} // namespace

UIBuilder::UIBuilder(IPresetManager& inPresetManager, IMidiAssignmentManager& inMidiAssignmentManager,
                     SmartComponent* inViewComponent, int inSlot)
    : mViewComponent(inViewComponent), mPresetManager(inPresetManager), mMidiAssignmentManager(inMidiAssignmentManager)
{
    // A static local is initialised once per process, so the elements are registered by the first
    // builder and not again by later ones.
    static const bool sOwnRowsRegistered = (RegisterBuilderElements(), true);
    static_cast<void>(sOwnRowsRegistered);
    // Clears the three lowest bits before mOptions is read for mStrictParamIds below.
    mOptions &= ~std::uint64_t(7);
    mShared.mPresetManager = &inPresetManager;
    mShared.mMidiAssignmentManager = &inMidiAssignmentManager;
    mShared.ResetPositionMacros();
    mShared.mRootView = inViewComponent;
    mShared.mSlot = inSlot;
    // An empty folder is logged and construction goes on.
    const std::string resources = Resources::getInstance()->GetResourcesFolder();
    if (resources.empty())
        CLog::getInstance()->buildLog("description", kLogError, "Resources Folder not yet defined");
    mShared.mResourcesFolder = resources;
    mShared.mParamControllerGenerator = this;
    // The function captures this builder, so copies of it may be called only while the builder
    // lives.
    mShared.mGetParamIdFromName = [this](const std::string& inTitle, const std::string& inName, bool& ioInternal) {
        return GetParamIdFromName(inTitle, inName, ioInternal);
    };
    mShared.mStrictParamIds = (mOptions & kOptionCheckParameters) != 0;
    // Other dimensions than 16 and 130 stop the construction. As the constructor then has not
    // finished, ~UIBuilder does not run.
    if (!mMidiAssignmentManager.CheckConfigDimensions(16, 130))
        throw CException("MidiAssignmentConfig NbChannels/kNbControllersPerChannel not linked to values on VST3 side",
                         "UIBuilder", __LINE__);
    mComponents.clear();
    // Entered under a title like a built component, so the view also gets the components listener
    // and the initialisation passes.
    mComponents["View Component"] = inViewComponent;
    mShared.mGeneratedSections.clear();
}

UIBuilder::~UIBuilder()
{
    // The map stays in place during the clean-up, so each pointer is set to null after its
    // deletion; GetListener then answers null instead of a freed object.
    for (auto& [title, action] : mShared.mListeners)
    {
        delete action;
        action = nullptr;
    }
    // Taken from the back, so that the section added last goes first.
    while (!mShared.mGeneratedSections.empty())
        mShared.mGeneratedSections.pop_back();
    delete mShared.mSizeController;
    mShared.mSizeController = nullptr;
    DeleteSharedComponents();
}

bool UIBuilder::BuildSpecificSharedComponent(XmlNode*)
{
    return true;
}

SmartComponent* UIBuilder::CreateSpecificComponent(XmlNode*, const std::string&)
{
    return nullptr;
}

ISmartComponentListener* UIBuilder::CreateSpecificAction(XmlNode*, const std::string&)
{
    return nullptr;
}

std::uint32_t UIBuilder::GetParamIdFromName(const std::string&, const std::string& inParamName, bool&) const
{
    // std::stoi throws for text without a leading number and for values beyond int, which fails
    // the build when it happens inside BuildUI. "12abc" gives 12, and "-1" becomes 4294967295.
    return static_cast<std::uint32_t>(std::stoi(inParamName));
}

bool UIBuilder::BuildLookAndFeelNode(XmlNode* inNode)
{
    return ALookAndFeel::getInstance()->InitFromXML(inNode, mShared);
}

void UIBuilder::SetViewComponent(SmartComponent* inComponent)
{
    mComponents["View Component"] = inComponent;
}

void UIBuilder::AddConstants(const std::map<std::string, double>& inConstants)
{
    // insert keeps a value that is already there, so the first definition of a name wins. "PW" and
    // "PH" are an exception, as BuildUISections assigns them.
    for (const auto& entry : inConstants)
        mShared.mConstants.insert(entry);
}

void UIBuilder::SetComponentsListener(ISmartComponentListener* inListener)
{
    // Setting the same listener again changes nothing, which avoids attaching it twice.
    if (inListener == mShared.mComponentsListener)
        return;
    // The old listener leaves the components before the new one joins, so no component reports to
    // both. Null only detaches. The builder does not delete the old listener here.
    for (const auto& entry : mComponents)
        if (entry.second && mShared.mComponentsListener)
            entry.second->RemoveListener(mShared.mComponentsListener);
    mShared.mComponentsListener = inListener;
    if (inListener)
        for (const auto& entry : mComponents)
            if (entry.second)
                entry.second->AddListener(inListener);
}

// Returns false for a refused file, an exception, or a false answer from look and feel or
// constants. Whichever way it ends, the used components are recorded first.
bool UIBuilder::BuildUI(const std::string& inGuiFilePath, const std::string& inProductName,
                        bool inRegisterResourcesFolders)
{
    CTiming timing("BuildUI", true);
    mGuiFilePath = inGuiFilePath;
    mProductName = inProductName;
    bool result = false;

    // Told by its status alone: opening a FIFO could wake or wait for its writer.
    std::error_code statusError;
    const std::filesystem::file_status status = std::filesystem::status(inGuiFilePath, statusError);
    const char* refusal = nullptr;
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        refusal = "[XML] Not a regular file ";
    else if (!Corvane::IsReadableRegularFile(inGuiFilePath))
        refusal = "[XML] File not existing ";
    // Returns before the resource folders are registered, so a refused file leaves no search path
    // behind.
    if (refusal)
    {
        mLastError = refusal + inGuiFilePath;
        LogLocated("gui", kLogError, __LINE__, "BuildUI", mLastError);
        RecordUsedComponents();
        return false;
    }
    CLog::getInstance()->buildLog("gui", kLogNotice, "[XML] Parse file ", inGuiFilePath);
    if (inRegisterResourcesFolders)
    {
        // A product name means a slot description with two resource folders; without one, the
        // folder of the description itself serves.
        if (!inProductName.empty())
        {
            std::string first;
            std::string second;
            GetSlotResourcesPaths(inProductName, inGuiFilePath, first, second);
            CLog::getInstance()->buildLog("init", kLogNotice,
                                          "[BuildUI Slot] Patchyard : instrument_resources_path : ", first);
            Resources::getInstance()->AddNewResourcesPath(first);
            Resources::getInstance()->AddNewResourcesPath(second);
        }
        else
            Resources::getInstance()->AddNewResourcesPath(ParentFolder(inGuiFilePath));
    }

    // The document and its text exist for this call only.
    std::unique_ptr<rapidxml::xml_document<char>> document;
    std::string text;
    try
    {
        bool read = false;
        try
        {
            read = Corvane::ReadXml(inGuiFilePath, document, text, false);
        }
        catch (const std::exception& inParseError)
        {
            // rapidxml gives this text when no name follows a "<", as with a closing tag left over
            // at the end, hence the hint in the log.
            if (std::string(inParseError.what()) == "expected element name")
                LogLocated("gui", kLogError, __LINE__, "BuildUI",
                           " Error parsing the XML document, you might have too many closing brackets ",
                           inGuiFilePath);
            throw std::exception();
        }
        XmlNode* root = read ? document->first_node("rootnode", 0, true) : nullptr;
        if (!root)
        {
            LogLocated("gui", kLogError, __LINE__, "BuildUI", " Error on opening XML document ", inGuiFilePath);
            // The calls below dereference root, so this check has to leave by an exception when it
            // is null.
            UIBuilderUtils::CheckNode(root, kUnit, __LINE__, "rootnode");
        }
        bool lookAndFeelOk = true;
        // The look and feel is one instance shared by the slots, so only slot 0 sets it up and the
        // others leave it as it is.
        if (mShared.mSlot == 0)
            lookAndFeelOk = BuildLookAndFeelNode(root->first_node("lookandfeel", 0, true));
        // As written: a false answer of either section fails the build without a reason.
        const bool constantsOk = BuildConstantsAndMacrosNode(root->first_node("constants", 0, true), true);
        // Defined once, after the description's own constants (a description may define it itself).
        mShared.mStringConstants.emplace(kProgramDataConstant, Platform::ProgramDataFolder());
        // Runs even if one of the two answers above was false, so components may exist although
        // the result is false.
        BuildUISections(root);
        result = constantsOk && lookAndFeelOk;
    }
    catch (const std::exception& inError)
    {
        mLastError = "[XML] Error on parse file " + inGuiFilePath + " : " + inError.what();
        LogLocated("gui", kLogError, __LINE__, "BuildUI", mLastError);
        result = false;
    }
    catch (...)
    {
        mLastError = "[XML] Error on parse file " + inGuiFilePath;
        LogLocated("gui", kLogError, __LINE__, "BuildUI", mLastError);
        result = false;
    }
    // rapidxml nodes point into the text they were parsed from, so the document goes first. Left
    // to the end of the scope, the text would be destroyed before it.
    document.reset();
    text.clear();
    RecordUsedComponents();
    return result;
}

// "components" is the section checked for presence here, while "actions" may be absent. The
// builders for the other sections receive null when their node is missing.
void UIBuilder::BuildUISections(XmlNode* inRoot)
{
    BuildResolutionsNode(inRoot->first_node("resolutions", 0, true));
    BuildPredefinedStylesNode(inRoot->first_node("predefined-styles", 0, true));
    BuildSharedComponentsNode(inRoot->first_node("sharedcomponents", 0, true));
    {
        CTiming timing("BuildComponentsNode", true);
        XmlNode* components = inRoot->first_node("components", 0, true);
        UIBuilderUtils::CheckNode(components, kUnit, __LINE__, "components");
        // Only a view without a parent defines these constants: at 1200 by 800, PW is 1200 and PH
        // is 800. A size of 0 leaves an earlier value in place. They have to be set before the
        // attributes and child components below are read.
        if (mViewComponent->getParentComponent() == nullptr)
        {
            if (mViewComponent->getWidth() != 0)
                mShared.mConstants["PW"] = mViewComponent->getWidth();
            if (mViewComponent->getHeight() != 0)
                mShared.mConstants["PH"] = mViewComponent->getHeight();
        }
        SmartComponent::GetSmartComponentAttribute(components, mViewComponent, mShared);
        BuildComponentsNode(components, mViewComponent, 0);
    }
    // Comes after the components because listeners look them up by title;
    // MultipleStepComponentAnimator::Create, for one, throws if a title is unknown.
    if (XmlNode* actions = inRoot->first_node("actions", 0, true))
        BuildActionsNode(actions);
    AttachMessageManager();
    {
        CTiming timing("InitAfterAllGUILoaded", true);
        // Components come before listeners: a listener may place components from the root's size
        // in its own pass, as the animator does, and so has to find them already set up.
        for (const auto& entry : mComponents)
            if (entry.second)
                entry.second->InitAfterAllGUILoaded(mViewComponent);
        for (const auto& entry : mShared.mListeners)
            if (entry.second)
                entry.second->InitAfterAllGUILoaded();
    }
    {
        CTiming timing("InitAsynchronouslyAtTheEnd (not asynchronous for now)", true);
        for (const auto& entry : mComponents)
            if (entry.second)
                entry.second->InitAsynchronouslyAtTheEnd();
    }
    CLog::getInstance()->buildLog("timing", kLogNotice, "[Images] Loading time : ",
                                  CorvaneImageManager::getInstance()->GetLoadingTimeMs(), " ms.");
    CLog::getInstance()->buildLog("timing", kLogNotice, "[XML] Parse file OK. (", mComponents.size(), " Components)");
}

SmartComponent* UIBuilder::GetComponent(const std::string& inTitle) const
{
    // Gives null both for an unknown title and for an entry whose pointer is null.
    const auto found = mComponents.find(inTitle);
    return found == mComponents.end() ? nullptr : found->second;
}

ISmartComponentListener* UIBuilder::GetListener(const std::string& inTitle) const
{
    const auto found = mShared.mListeners.find(inTitle);
    return found == mShared.mListeners.end() ? nullptr : found->second;
}

SmartComponent* UIBuilder::GetComponentFromAttribute(const XmlAttribute* inAttribute,
                                                     const std::string& inAttributeName,
                                                     const std::string& inNodeName, bool inRequired) const
{
    // inRequired concerns only the attribute. Without it an optional attribute gives null, but a
    // name that is present and matches no component throws in either case.
    if (inRequired)
        xml_tools::ThrowIfAttributeMissing(inAttribute, kUnit, __LINE__, inAttributeName, std::string());
    if (!inAttribute)
        return nullptr;
    // Built with the size because a rapidxml value need not end in a zero. Constants are replaced
    // first, as ReadTitle does for titles, so a reference written with a constant meets the title
    // it stands for.
    const std::string name = xml_tools::ReplaceConstants(
        std::string(inAttribute->value(), inAttribute->value_size()), mShared.mStringConstants);
    SmartComponent* component = GetComponent(name);
    if (!component)
        throw CException("Widget (" + name + ") not found on node " + inNodeName, kUnit, __LINE__);
    return component;
}

void UIBuilder::OpenAboutBox()
{
    // The cast also gives null when the title belongs to a component of another type, so the
    // message covers both cases.
    auto* panel = dynamic_cast<AboutPanel*>(GetComponent("AboutPanel"));
    if (!panel)
    {
        LogLocated("gui", kLogError, __LINE__, "OpenAboutBox", "No component called AboutPanel");
        return;
    }
    panel->OpenComponent({});
}

// Example: "/a/b/main.v2.xml" gives "/a/b/usedcomponents_main.v2.csv"; only the last extension is
// cut.
std::string UIBuilder::GetUsedComponentsPath() const
{
    std::string fileName = mGuiFilePath;
    const std::size_t slash = fileName.rfind('/');
    if (slash != std::string::npos)
        fileName = fileName.substr(slash + 1);
    const std::size_t dot = fileName.rfind('.');
    if (dot != std::string::npos)
        fileName = fileName.substr(0, dot);
    return ParentFolder(mGuiFilePath) + "/" + "usedcomponents_" + fileName + ".csv";
}

void UIBuilder::RecordUsedComponents()
{
    if (!mShared.mRecordUsedComponents)
        return;
    const std::string path = GetUsedComponentsPath();
    CLog::getInstance()->buildLog("description", kLogNotice, "Record all used components on file ", path);
    // Replaces the file of an earlier build. If it cannot be opened nothing is written, and the
    // result of the build stays as it was.
    std::ofstream file(path, std::ios::out | std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        return;
    for (const std::string& name : mShared.mUsedComponents)
        file << name << ",";
}

void UIBuilder::RecordUsed(const std::string& inName)
{
    if (mShared.mRecordUsedComponents)
        mShared.mUsedComponents.insert(inName);
}

// Throws if the node has no title, since components and listeners are found by it.
std::string UIBuilder::ReadTitle(const XmlNode* inNode) const
{
    const XmlAttribute* title = xml_tools::FindAttribute(inNode, "title");
    xml_tools::ThrowIfAttributeMissing(title, kUnit, __LINE__, "title", std::string());
    return xml_tools::ReplaceConstants(std::string(title->value(), title->value_size()), mShared.mStringConstants);
}

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
