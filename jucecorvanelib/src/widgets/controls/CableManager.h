#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/controls/Cable.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class CableInput;
class CableOutput;

namespace DeclarativeUI {
struct SShared;
}

// One submenu of a jack menu: input positions (in the menus of outputs) or item positions of the
// connection parameters (in the menus of inputs).
struct CableSubMenu
{
    struct SItem
    {
        std::int32_t mIndex = 0;
        bool mEnabled = true;
    };

    std::string mTitle;
    std::vector<SItem> mItems;
    bool mEnabled = true;
};

// A patch bay over discrete parameters: input k is bound to parameter k, whose item index names
// the output jack feeding it (indexes up to the none index: unconnected). Draws a simulated cable
// per connected input, steps them on a 25 ms timer, and edits the connections by dragging cables
// between jacks and through right-click menus on them. The parameters are the only state: every
// gesture writes them and every change redraws the cable concerned.
//
// Slots (int, int): "SetInputMenuItemEnabled", "SetInputSubMenuEnabled", "SetOutputMenuItemEnabled",
// "SetOutputSubMenuEnabled".
class CableManager : public DeclarativeUI::SmartComponent,
                     public DeclarativeUI::ISmartComponentListener,
                     public DeclarativeUI::IViewControlled,
                     public juce::Timer
{
public:
    enum EDragState : std::int32_t
    {
        kNoDrag = 0,
        kFromFreeInput = 1,
        kFromConnectedInput = 2,
        kFromOutput = 3
    };
    // Menu ids.
    static constexpr int kBypassEntry = 1;
    static constexpr int kRemoveEntry = 2;
    static constexpr int kFirstTargetEntry = 10;
    static constexpr int kTimerMs = 25;

    CableManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds, std::int32_t inNbInputs, std::int32_t inNbOutputs,
                 std::int32_t inNoneIndex, const Physics& inPhysics);
    ~CableManager() override;

    // "cablemanager" with its "input-submenu" and "output-submenu" children.
    static CableManager* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseUp(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentMouseDrag(DeclarativeUI::SmartComponent* inJack, const juce::MouseEvent& inEvent) override;
    void onSmartComponentVisibilityChanged(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    void AddInputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder);
    void AddOutputSubMenu(const std::string& inTitle, const std::string& inDisplayOrder);
    // Numbers out of range change nothing.
    void SetInputMenuItemEnabled(int inItem, int inFlag);
    void SetInputSubMenuEnabled(int inSubMenu, int inFlag);
    void SetOutputMenuItemEnabled(int inItem, int inFlag);
    void SetOutputSubMenuEnabled(int inSubMenu, int inFlag);

    // Redraws input k's cable from its parameter.
    void RefreshCable(std::size_t inInput);
    void SetCablesDimmed(bool inDimmed);

    // The menu a right click on the jack shows (empty for a jack of no role here), and what
    // choosing an id of it writes.
    juce::PopupMenu BuildJackMenu(DeclarativeUI::SmartComponent& inJack);
    void HandleJackMenuResult(DeclarativeUI::SmartComponent& inJack, int inId);
    void SetMenuPresenter(std::shared_ptr<IComboboxMenuPresenter> inPresenter) { mMenu.SetPresenter(std::move(inPresenter)); }

    // Item index of input k's parameter (the connection model's q).
    int ConnectionIndex(std::size_t inInput);
    Cable& GetCable(std::size_t inInput) { return *mCables.at(inInput); }
    Cable& GetDraggedCable() { return mDraggedCable; }
    EDragState GetDragState() const { return mDragState; }
    const std::vector<CableSubMenu>& GetInputSubMenus() const { return mInputSubMenus; }
    const std::vector<CableSubMenu>& GetOutputSubMenus() const { return mOutputSubMenus; }

private:
    // Position of the jack among the inputs / outputs; -1 when it is not one.
    int InputIndexOf(const DeclarativeUI::SmartComponent* inJack) const;
    int OutputIndexOf(const DeclarativeUI::SmartComponent* inJack) const;
    // The registered output jack of an item, or null (no jack, or past the table).
    CableOutput* OutputAt(int inItem) const;
    juce::Colour CableColourOf(int inItem) const;
    // A jack's centre in this component's coordinates.
    juce::Point<int> CentreOf(const juce::Component& inJack) const;
    // Writes item inItem of input k's parameter, inside one edit gesture.
    void WriteConnection(std::size_t inInput, int inItem);
    void DisconnectOutput(int inItem);
    void SetBorders(bool inInputs, bool inOutputs, bool inOn);
    void StartDrag(DeclarativeUI::SmartComponent& inJack, juce::Point<int> inPointer);
    void Drop(DeclarativeUI::SmartComponent& inJack, juce::Point<int> inPointer);
    DeclarativeUI::SmartComponent* JackAt(juce::Point<int> inPointer);
    void AddSubMenu(std::vector<CableSubMenu>& ioMenus, const std::string& inTitle, const std::string& inDisplayOrder,
                    std::size_t inMaxParts, std::size_t inIndexLimit, bool inCheckPositions, const char* inOperation);
    static void SetItemEnabled(std::vector<CableSubMenu>& ioMenus, int inItem, int inFlag);
    static void SetSubMenuEnabled(std::vector<CableSubMenu>& ioMenus, int inSubMenu, int inFlag);
    std::vector<std::string> TargetNames();
    IParameterController& ControllerOf(std::size_t inInput);

    std::vector<std::uint32_t> mParamIds;
    std::int32_t mNbInputs;
    std::int32_t mNbOutputs;
    std::int32_t mNoneIndex;
    std::int32_t mGrabbedIndex;
    Physics mPhysics;
    std::vector<std::unique_ptr<Cable>> mCables;
    Cable mDraggedCable;
    std::vector<CableInput*> mInputs;
    std::vector<CableOutput*> mOutputs;
    EDragState mDragState = kNoDrag;
    std::vector<CableSubMenu> mInputSubMenus;
    std::vector<CableSubMenu> mOutputSubMenus;
    PendingMenu mMenu;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
