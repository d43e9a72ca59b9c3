#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// Ties toggle buttons (tabs) to the components they show (pages): at most one page is open and
// its tab is the only one on. A group of exactly one connection is a single toggle: the button
// shows its page when on and the off page when off. Buttons and pages are not owned; deleting
// any of them empties the group.
//
// Signals: "SwitchVisible" (int), "SwitchVisibleByClick" (int), "ChangeFinished",
// "ChangeFinishedForComponent" (int). Slots: "AllVisible", "SetActive" (int), and per connection
// i "HidePage_i", "SetActivePage_i". Slots and tab events log a bad index instead of throwing;
// the builder's direct calls throw it.
class TabbedGroup : public DeclarativeUI::ISmartComponentListener,
                    public DeclarativeUI::Signals,
                    public DeclarativeUI::Slots
{
public:
    using XmlNode = rapidxml::xml_node<char>;

    explicit TabbedGroup(const std::string& inName);
    ~TabbedGroup() override;

    // "tabbed_group" without a parameter.
    static TabbedGroup* Create(XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseEnter(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;

    virtual void CheckParameter() {}
    // Throws CException for an index that names no connection (single toggle excepted).
    virtual void SetActivePage(int inIndex, bool inByClick);
    virtual void OnButtonClicked(DeclarativeUI::SmartComponent* inComponent);
    virtual void SetSingleToggle(bool inOn);
    virtual void ReadAttributes(XmlNode* inNode, const std::string& inTitle);

    // Throws when the group already has an off page (the connection and its slots stay).
    void AddConnection(Button* inButton, DeclarativeUI::SmartComponent* inPage, DeclarativeUI::SmartComponent* inOffPage);
    void HidePage(int inIndex);
    void AllVisible();
    void SelectPageOfComponent(DeclarativeUI::SmartComponent* inComponent);
    bool IsSetActiveOnShow() const { return mSetActiveOnShow; }

    const std::string& GetName() const { return GetListenerName(); }
    bool IsSingleToggle() const { return mConnections.size() == 1; }
    int GetNbConnections() const { return static_cast<int>(mConnections.size()); }
    Button* GetButton(int inIndex) const;
    DeclarativeUI::SmartComponent* GetPage(int inIndex) const;
    DeclarativeUI::SmartComponent* GetOffPage() const { return mOffPage; }
    bool IsSelectOnMouseEntry() const { return mSelectOnMouseEntry; }
    int GetAllOffIdx() const { return mAllOffIdx; }

protected:
    struct SConnection
    {
        Button* mButton = nullptr;
        DeclarativeUI::SmartComponent* mPage = nullptr;
    };

    // The click rule: the tab's page, or all-off-idx when the tab went off. The plain group opens
    // it through SetActivePage; the controlled one through the base operation (its own
    // SetActivePage only re-reads the parameter).
    void ClickTab(DeclarativeUI::SmartComponent* inComponent, bool inThroughBase);
    // Stops listening to everything but the deleted component and forgets the connections.
    void ForgetConnections(DeclarativeUI::SmartComponent* inDeleted);
    // Runs a slot or an event: failures are logged, never passed on.
    void Guard(const char* inWhat, const std::function<void()>& inBody);

    std::vector<SConnection> mConnections;
    DeclarativeUI::SmartComponent* mOffPage = nullptr;
    bool mSelectOnMouseEntry = false;
    int mAllOffIdx = -1;
    bool mSetActiveOnShow = true;

    boost::signals2::signal<void(int)>* mSwitchVisible = nullptr;
    boost::signals2::signal<void(int)>* mSwitchVisibleByClick = nullptr;
    boost::signals2::signal<void()>* mChangeFinished = nullptr;
    boost::signals2::signal<void(int)>* mChangeFinishedForComponent = nullptr;
};

// A tabbed group bound to a discrete parameter: the open page follows the parameter and a click
// writes it (inside an edit gesture). Slots added: "ActivateParameter" (int),
// "ActivateParameterIdx_i" for each item, "ResetParameter", "RefreshParameter".
class TabbedGroupControlled : public TabbedGroup, public DeclarativeUI::IViewControlled
{
public:
    TabbedGroupControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                          std::uint32_t inParamId);
    ~TabbedGroupControlled() override;

    // "tabbed_group" whose "default" child names a parameter.
    static TabbedGroupControlled* Create(XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void InitAfterAllGUILoaded() override;
    void CheckParameter() override;
    void SetActivePage(int inIndex, bool inByClick) override;
    void OnButtonClicked(DeclarativeUI::SmartComponent* inComponent) override;
    void ReadAttributes(XmlNode* inNode, const std::string& inTitle) override;
    void ParameterChanged(std::uint32_t inParamId) override;
    virtual void UpdatePageFromParameter();

    void ActivateParameter(int inIndex);
    // min(n - 1, trunc(v * n)), at least 0; 0 without items.
    int GetParameterPageIndex();
    // i / (n - 1); 0 for one item or none.
    float GetValueOfIndex(int inIndex);
    bool IsInitialised() const { return mInitialised; }
    bool IsNoChangeAfterInit() const { return mNoChangeAfterInit; }

protected:
    // Pages stay as they are: initialised with no-change-after-init.
    bool IsFrozen() const { return mInitialised && mNoChangeAfterInit; }
    std::uint32_t ParamId() const { return GetParamIdFromIdx(0); }
    void WriteInsideGesture(float inValue);

    bool mInitialised = false;
    bool mNoChangeAfterInit = false;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
