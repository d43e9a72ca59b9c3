#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "wrapperlib/src/Params/IParamSelector.h"
#include "wrapperlib/src/Params/ParamMappingMgr.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib::DeclarativeUI {
struct SShared;
}
namespace WrapperLib {

class IEditorRootView;

// "param-selector": shows the target a mapping source drives and lets the user pick another from
// a menu of the mapping manager's choices. A click on a selector of the whole source (mapping
// index -1) whose source is a macro only toggles the edited macro page. Registered with the
// mapping manager for its whole life. Slot: "Reset". Message thread only.
class ParamSelector : public JuceCorvaneLib::DeclarativeUI::SmartComponent, public IParamSelector
{
public:
    struct SAttributes
    {
        std::string mName; // the mapping source whose target is shown
        bool mShowPopup = true;
        std::int32_t mMappingIndex = -1;
        std::int32_t mIndirection = 0;
        bool mShowPrefix = false;
        // Transparent white stands for no colour given: the arrow takes the text colour.
        juce::Colour mArrowColour = juce::Colours::transparentWhite;
        IEditorRootView* mRoot = nullptr; // the editor's root view (JucedViewComp)
    };

    // Up to this many choices the menu is flat, with "-" and "Assign"; more go into sub-menus.
    static constexpr int kMaxFlatChoices = 20;
    static constexpr const char* kEmptyChoice = "-";

    // Shows the menu and hands the chosen id back (0: dismissed). The default shows JUCE's menu
    // asynchronously at the selector; tests put their own in.
    using MenuPresenter = std::function<void(ParamSelector&, juce::PopupMenu, std::function<void(int)>)>;

    ParamSelector(const std::string& inTitle, ParamMappingMgr& inMappingMgr, const SAttributes& inAttributes);
    ~ParamSelector() override;

    // Throws CException when the builder's root is not the editor's root view.
    static ParamSelector* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 ParamMappingMgr& inMappingMgr, JuceCorvaneLib::DeclarativeUI::SShared& inShared);

    // IParamSelector
    std::int32_t GetMappingIndex() const override { return mMappingIndex; }
    bool ShowsPrefix() const override { return mShowPrefix; }
    void SetSelectedText(const std::string& inText) override;

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void DrawHighlight(juce::Graphics& inGraphics) override;
    void OnResized() override;

    // The menu of a click: entry i has id i + 1; a flat menu adds "-" (n + 1) and, when the
    // mapping manager's selection index is 0, "Assign" (n + 2).
    juce::PopupMenu BuildMenu(const ParamMappingMgr::SelectorChoices& inChoices, const std::string& inCurrent,
                              bool inWithAssign) const;
    // What a chosen id does, the menu having offered these choices while inCurrent was shown.
    void ApplyChoice(int inResult, const ParamMappingMgr::SelectorChoices& inChoices, const std::string& inCurrent);
    // Shows "-" and clears the source's target on the selector's page.
    void Reset();

    void SetMenuPresenter(MenuPresenter inPresenter) { mPresenter = std::move(inPresenter); }
    const std::string& GetSourceName() const { return mSourceName; }
    bool ShowsPopup() const { return mShowPopup; }
    std::int32_t GetIndirection() const { return mIndirection; }
    juce::Colour GetArrowColour() const { return mArrowColour; }
    const juce::Path& GetArrow() const { return mArrow; }

private:
    // The click's page toggle; true when the click was one.
    bool TogglePage();
    void ShowText(const std::string& inText);

    ParamMappingMgr& mMappingMgr;
    std::string mSourceName;
    bool mShowPopup;
    std::int32_t mMappingIndex;
    std::int32_t mIndirection;
    bool mShowPrefix;
    juce::Colour mArrowColour;
    IEditorRootView* mRoot;
    juce::Path mArrow;
    MenuPresenter mPresenter;
};

} // namespace WrapperLib
} // namespace Corvane
