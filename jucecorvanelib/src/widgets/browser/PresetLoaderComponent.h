#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/browser/PresetPopupMenu.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"

#include <rapidxml/rapidxml.hpp>

#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;

// "presetloader": shows the name of its preset and, clicked, opens the preset menu. A choice
// becomes its preset and is announced by "ComponentChanged" (the component's name); loading is
// left to whoever listens. Failures of its callbacks are logged and shown in the GUI's message
// pop-up when there is one.
//
// Signals: "PresetLoader_OpenPopup" (its name, at mouse down), "CurrentPresetNameHovered" (the
// hover text at mouse enter, "" at mouse exit).
class PresetLoaderComponent : public DeclarativeUI::SmartComponent
{
public:
    PresetLoaderComponent(const std::string& inName, IPresetManager& inManager, int inDisplayMode,
                          bool inDisplayMultiChild);
    ~PresetLoaderComponent() override;

    // Attributes "mode" ("single", "multi", "all": the default; other texts "all"),
    // "display-multi-child" and "display-preset-name" ("0"/"1", default "1").
    static PresetLoaderComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                         IPresetManager& inManager);

    void InitAfterAllGUILoaded(DeclarativeUI::SmartComponent* inRoot) override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

    // The identity becomes the menu's current one (its part stays) and, when names are shown,
    // the text; with inNotify "ComponentChanged" follows.
    void SetEntry(const PresetDataId& inId, bool inNotify);
    // Appends the manager's modified marker to the shown name unless it ends with it already.
    void RefreshModifiedMarker();
    void ClearEntry();
    void SetShowFilterMenu(int inShow) { mMenu.SetShowFilterMenu(inShow); }
    void SetDisplayPresetName(bool inDisplay) { mDisplayPresetName = inDisplay; }

    PresetPopupMenu& GetMenu() { return mMenu; }
    // The current preset's name, with its part's label for a Multi.
    std::string GetHoverText() const;

protected:
    // "ComponentChanged" (text) is made when something asks for it.
    bool RegisterSignalImpl(const std::string& inName) override;

private:
    void OnMenuChoice(int inResult);
    MessagePopup* Popup() const { return mMessagePopup.getComponent(); }

    IPresetManager& mPresetManager;
    bool mDisplayPresetName = true;
    PresetPopupMenu mMenu;
    juce::Component::SafePointer<MessagePopup> mMessagePopup;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
