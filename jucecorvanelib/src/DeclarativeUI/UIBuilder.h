#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Tooltip;
class IPresetManager;
class IMidiAssignmentManager;

namespace DeclarativeUI {

class SmartComponent;
class ISmartComponentListener;

// Turns one GUI description file (root "rootnode") into a tree of components under a view plus
// the actions that arrange and wire them. One builder per product slot; a builder builds once.
// Sections are read in a fixed order whatever their order in the file: "lookandfeel" (slot 0),
// "constants", "resolutions", "predefined-styles", "sharedcomponents", "components", "actions".
// Message thread only.
class UIBuilder : public IParameterControllerGenerator
{
public:
    using XmlNode = rapidxml::xml_node<char>;
    using XmlAttribute = rapidxml::xml_attribute<char>;

    // Bits of mOptions.
    static constexpr std::uint64_t kOptionCheckParameters = 1u << 1;
    static constexpr std::uint64_t kOptionRecordUsedComponents = 1u << 2;
    // Sub-files including sub-files deeper than this fail (a file including itself would
    // otherwise recurse without end).
    static constexpr int kMaxSubFileDepth = 16;

    // Throws CException when the MIDI-assignment manager was not built for 16 x 130.
    UIBuilder(IPresetManager& inPresetManager, IMidiAssignmentManager& inMidiAssignmentManager,
              SmartComponent* inViewComponent, int inSlot);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // ---- hooks, in slot order after the generator's
    virtual void SetResolution(const std::string&) {}
    virtual void SelectImageSetForResolution() {}
    // true: handled or ignored; false: refused ("sharedcomponent - Node not existing").
    virtual bool BuildSpecificSharedComponent(XmlNode* inNode);
    // Element names no factory row takes; null makes the walk fail.
    virtual SmartComponent* CreateSpecificComponent(XmlNode* inNode, const std::string& inTitle);
    virtual ISmartComponentListener* CreateSpecificAction(XmlNode* inNode, const std::string& inTitle);
    // The parameter name read as a decimal integer (std::stoi; std::invalid_argument otherwise).
    virtual std::uint32_t GetParamIdFromName(const std::string& inTitle, const std::string& inParamName,
                                             bool& ioInternal) const;
    virtual bool BuildLookAndFeelNode(XmlNode* inNode);

    // ---- set-up
    void SetViewComponent(SmartComponent* inComponent);
    void SetIsSlotView(bool inOn) { mShared.mIsSlotView = inOn; }
    void SetIsHosted(bool inOn) { mShared.mIsHosted = inOn; }
    bool IsHosted() const { return mShared.mIsHosted; }
    void SetResourcesFolder(const std::string& inFolder) { mShared.mResourcesFolder = inFolder; }
    void SetSamplesManager(ISamplesManager* inManager) { mShared.mSamplesManager = inManager; }
    void ResetPositionMacros() { mShared.ResetPositionMacros(); }
    // Inserts constants whose names are not there yet (no name rules).
    void AddConstants(const std::map<std::string, double>& inConstants);
    void SetComponentsListener(ISmartComponentListener* inListener);

    // ---- building
    // False on any failure, with the reason in GetLastError (unless only the look-and-feel or
    // the constants section reported false). What was built before a failure stays.
    bool BuildUI(const std::string& inGuiFilePath, const std::string& inProductName, bool inRegisterResourcesFolders);

    bool BuildConstantsAndMacrosNode(XmlNode* inNode, bool inIsMainDescription);
    bool BuildResolutionsNode(XmlNode* inNode);
    bool BuildPredefinedStylesNode(XmlNode* inNode);
    void AddPredefinedStyle(XmlNode* inNode);
    void BuildPredefinedStylesArray(XmlNode* inNode);
    bool RemovePredefinedStyles(XmlNode* inNode);
    void RemovePredefinedStyle(XmlNode* inNode);
    void RemovePredefinedStylesArray(XmlNode* inNode);
    bool BuildSharedComponentsNode(XmlNode* inNode);
    bool BuildComponentsNode(XmlNode* inNode, SmartComponent* inParent, int inDepth);
    void AddComponent(SmartComponent* inParent, SmartComponent* inComponent, XmlNode* inNode);
    void BuildXMLFileComponentNode(SmartComponent* inParent, int inDepth, XmlNode* inNode);
    bool BuildArray(XmlNode* inNode, SmartComponent* inParent, int inDepth);
    bool BuildActionsNode(XmlNode* inNode);
    void BuildActionsArray(XmlNode* inNode);
    void RecordUsedComponents();

    // ---- queries
    SmartComponent* GetComponent(const std::string& inTitle) const;
    ISmartComponentListener* GetListener(const std::string& inTitle) const;
    SmartComponent* GetComponentFromAttribute(const XmlAttribute* inAttribute, const std::string& inAttributeName,
                                              const std::string& inNodeName, bool inRequired) const;
    const std::map<std::string, SmartComponent*>& GetComponents() const { return mComponents; }
    const std::string& GetLastError() const { return mLastError; }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    const std::string& GetProductName() const { return mProductName; }
    SmartComponent* GetViewComponent() const { return mViewComponent; }
    std::list<SResolution> GetResolutionNames() const { return mShared.mResolutions; }
    const std::string& GetCurrentResolution() const { return mShared.mCurrentResolution; }
    SShared& GetShared() { return mShared; }
    const SShared& GetShared() const { return mShared; }
    // Path of the used-component record of the current description.
    std::string GetUsedComponentsPath() const;

    std::uint64_t mOptions = 0;

protected:
    std::string mGuiFilePath;
    std::string mProductName;
    std::string mLastError;
    SmartComponent* mViewComponent = nullptr;
    std::map<std::string, SmartComponent*> mComponents;
    std::list<ISmartComponentListener*> mLayouts;
    SShared mShared;

private:
    void BuildUISections(XmlNode* inRoot);
    // Attaches a message manager that names a parent, then lets it finish its set-up.
    void AttachMessageManager();
    XmlNode* CopyGeneratedSection(const XmlNode* inSection);
    // The shared components of an earlier call, in their order of deletion.
    void DeleteSharedComponents();
    std::string ReadTitle(const XmlNode* inNode) const;
    void RecordUsed(const std::string& inName);
    void AddStringConstant(XmlNode* inNode, const std::string& inName, const XmlAttribute* inValue,
                           const XmlAttribute* inParam);
    void AddNumericConstant(XmlNode* inNode, const std::string& inName, const XmlAttribute* inValue,
                            const XmlAttribute* inParam);
    static void CheckNameConflicts(const std::string& inName, const std::vector<std::string>& inExisting);

    IPresetManager& mPresetManager;
    IMidiAssignmentManager& mMidiAssignmentManager;
    int mSubFileDepth = 0;
    // The bubble a "text_tooltip" shows through.
    std::unique_ptr<Tooltip> mTooltipBubble;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
