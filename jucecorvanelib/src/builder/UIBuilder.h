#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"
#include "jucecorvanelib/src/DeclarativeUI/IParameterControllerGenerator.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"

#include <juce_gui_basics/juce_gui_basics.h>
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
class IParameterController;
class IPresetManager;
class IMidiAssignmentManager;

namespace DeclarativeUI {

class SmartComponent;
class ISmartComponentListener;
class Signals;
class Slots;

// Turns one GUI description file (root "rootnode") into a tree of components under a view plus
// the actions that arrange and wire them. One builder per product slot; a builder builds once.
// Sections are read in a fixed order whatever their order in the file: "lookandfeel" (slot 0),
// "constants", "resolutions", "predefined-styles", "sharedcomponents", "components", "actions".
// Message thread only.
//
// Teardown (the edit controller's order): the builder's destructor stops and disconnects every
// action (each action stops its own timers and leaves its components when deleted), deletes the
// actions, then the shared components; the view with the components goes after. The other order
// is safe too: a dying component tells its listeners and ends its connections.
class UIBuilder : public IParameterControllerGenerator, public IBuilderRequests
{
public:
    using IBuilderRequests::XmlNode;
    using XmlAttribute = rapidxml::xml_attribute<char>;

    // Bits of mOptions.
    static constexpr std::uint64_t kOptionCheckParameters = 1u << 1;
    static constexpr std::uint64_t kOptionRecordUsedComponents = 1u << 2;
    // Sub-files including sub-files deeper than this fail (a file including itself would
    // otherwise recurse without end).
    static constexpr int kMaxSubFileDepth = 16;
    // What one description may expand to, past which the build fails naming the bound: the
    // product's own description builds about 160 elements through 5 inclusions.
    static constexpr std::size_t kMaxBuiltElements = 20000;
    static constexpr std::size_t kMaxSubFileInclusions = 1000;

    // Throws CException when the MIDI-assignment manager was not built for 16 x 130.
    UIBuilder(IPresetManager& inPresetManager, IMidiAssignmentManager& inMidiAssignmentManager,
              SmartComponent* inViewComponent, int inSlot);
    ~UIBuilder() override;
    UIBuilder(const UIBuilder&) = delete;
    UIBuilder& operator=(const UIBuilder&) = delete;

    // ---- hooks, in slot order after the generator's
    // Switches the view to a listed resolution: size parameter (not notified), scale, view size
    // and menu font (the last three in the main view only). Unknown names are logged.
    virtual void SetResolution(const std::string& inName);
    // A listed resolution chosen in the GUI: written to the size parameter with notification, so the
    // host records it and the controller's "GUI Size" road resizes view and frame; without a size
    // parameter the view switches at once. Unknown names are logged.
    void RequestResolution(const std::string& inName) override;
    // The image size folder that suits the current resolution on the view's display.
    virtual void SelectImageSetForResolution();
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
    // "connect": one signal of a source to a slot of one destination, of every title holding
    // "dest" (subname > 0) or of everything ("*").
    bool BuildConnection(XmlNode* inNode) override;
    // "multi_connect": one signal of every listed source to a slot of every listed destination.
    bool BuildMultiConnection(XmlNode* inNode) override;
    // Wires a tabbed group's buttons and pages ("controller" children, arrays allowed) and shows
    // its "default" page; does nothing for other actions.
    void BuildTabbedGroupConnections(ISmartComponentListener* inAction, XmlNode* inNode,
                                     const std::string& inTitle) override;
    // Titles of the host's toolbar, absent from a product slot view: connections from them are
    // skipped there.
    static bool IsHostToolbarComponent(const std::string& inTitle);
    void RecordUsedComponents();

    // Opens the component "AboutPanel" when it is an about panel; logs otherwise.
    void OpenAboutBox();

    // ---- layout editing (developer toolbar)
    // Writes the position of the component mover's current component back to the description.
    // False without the toolbar, without a current component, or when no element has its title.
    bool SaveCurrentComponentBounds();
    // Replaces the "x" and "y" of the element titled like the component (main file first, then
    // its sub-files), scaled back to the description's size; the file is replaced whole through a
    // temporary, comments kept. False when no element matches or the file cannot be written.
    bool SaveComponentBoundsInFile(juce::Component* inComponent, const std::string& inPath);
    bool SaveComponentBoundsInFile(juce::Component* inComponent) { return SaveComponentBoundsInFile(inComponent, mGuiFilePath); }
    static XmlNode* FindNodeByTitle(const juce::Component* inComponent, XmlNode* inNode);
    static void CollectXMLFileComponentPaths(const XmlNode* inNode, std::vector<std::string>& ioPaths);

    // ---- queries
    SmartComponent* GetComponent(const std::string& inTitle) const override;
    ISmartComponentListener* GetListener(const std::string& inTitle) const;
    Signals* FindSignalSource(const std::string& inTitle) const override;
    Slots* FindSlotDestination(const std::string& inTitle) const override;
    SmartComponent* GetComponentFromAttribute(const XmlAttribute* inAttribute, const std::string& inAttributeName,
                                              const std::string& inNodeName, bool inRequired) const;
    const std::map<std::string, SmartComponent*>& GetComponents() const { return mComponents; }
    const std::string& GetLastError() const { return mLastError; }
    const std::string& GetGuiFilePath() const { return mGuiFilePath; }
    const std::string& GetProductName() const { return mProductName; }
    // The product whose slot views keep its older widgets (and no sliding pages); slot 0 never does.
    static constexpr const char* kOlderWidgetsProduct = "Ostrum";
    bool IsOlderProductSlotView() const override { return mShared.mSlot != 0 && mProductName == kOlderWidgetsProduct; }
    SmartComponent* GetViewComponent() const { return mViewComponent; }
    std::list<SResolution> GetResolutionNames() const override { return mShared.mResolutions; }
    // The resolution the size parameter stands on when it fits the screen, else the largest that
    // fits (the display scale widens the width test only), else the first.
    void ChooseResolutionForScreen(int inScreenWidth, int inScreenHeight, float inDisplayScale);
    // ChooseResolutionForScreen with the user area and scale of the view's display.
    void SetResolutionForMainDisplay();
    // The number of a resolution name or path of the form "90%"; false for any other form.
    static bool ReadResolutionPercent(const std::string& inName, int& outPercent);
    const std::string& GetCurrentResolution() const override { return mShared.mCurrentResolution; }
    SShared& GetShared() { return mShared; }
    const SShared& GetShared() const override { return mShared; }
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
    IParameterController* GetSizeController();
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

    bool SaveComponentBoundsInFile(juce::Component* inComponent, const std::string& inPath, int inDepth);

    IPresetManager& mPresetManager;
    IMidiAssignmentManager& mMidiAssignmentManager;
    int mSubFileDepth = 0;
    // Read once per builder, by resolved path: an inclusion again only walks the tree.
    struct SSubFile
    {
        std::unique_ptr<rapidxml::xml_document<char>> mDocument;
        std::string mText;
    };
    std::map<std::string, SSubFile> mSubFiles;
    std::size_t mBuiltElements = 0;
    std::size_t mSubFileInclusions = 0;
    // The bubble a "text_tooltip" shows through.
    std::unique_ptr<Tooltip> mTooltipBubble;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
