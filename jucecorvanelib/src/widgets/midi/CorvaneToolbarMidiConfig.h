#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class IMidiAssignmentManager;
class IPresetManager;
class MessagePopup;
class TextBox;

namespace DeclarativeUI {
struct SShared;
}

// The MIDI configuration toolbar ("toolbar_midiconfig"): its menu button saves the current
// assignments under a name (through the "MidiSavePopup"), deletes, imports, exports and selects
// the user's configurations; questions and refusals go through the shared "MessagePopup". Every
// change of the current configuration is announced on "ParamIdMidiAssignmentChanged" with the
// record that makes every control refresh. The menu and the file dialogs are not modal: their
// answers arrive later through the seams (PendingMenu, PendingFileChooser). Message thread.
class CorvaneToolbarMidiConfig : public DeclarativeUI::SmartComponent,
                                 public DeclarativeUI::IViewControlled,
                                 public DeclarativeUI::ISmartComponentListener
{
public:
    // Menu item ids; a stored configuration i is kFirstConfigItem + i.
    enum EItem
    {
        kSaveItem = 1,
        kDeleteItem = 2,
        kImportItem = 3,
        kExportItem = 4,
        kFirstConfigItem = 5
    };

    // "toolbar_midiconfig": reads "extension" (constants replaced), empty when absent.
    static CorvaneToolbarMidiConfig* Create(rapidxml::xml_node<char>* inNode, const std::string& inName,
                                            IPresetManager& inPresetManager, IMidiAssignmentManager* inManager,
                                            DeclarativeUI::SShared& inShared);

    CorvaneToolbarMidiConfig(const std::string& inName, IMidiAssignmentManager& inManager,
                             const std::string& inExtension, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             std::uint32_t inParamId);
    ~CorvaneToolbarMidiConfig() override;

    void InitAfterBuild() override;
    // Throws std::runtime_error without the save pop-up or the message pop-up.
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;

    virtual void OnComponentClicked(SmartComponent* inComponent);
    virtual void OnComponentDeleted(SmartComponent* inComponent);
    virtual void OnParamChanged(std::uint32_t) {}

    void onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(SmartComponent* inComponent) override;
    void ParameterChanged(std::uint32_t inParamId) override { OnParamChanged(inParamId); }

    // "*.<extension>", or "*" without one.
    std::string GetFilePattern() const;
    // The menu of the manager's state now.
    juce::PopupMenu BuildMenu() const;
    // What a chosen menu id does (0: nothing); inNames is the list the menu was built from.
    void OnMenuResult(int inId, const std::vector<std::string>& inNames);
    // The save pop-up's OK: a reserved name is refused, an existing one asks first.
    void CheckAndSave();

    PendingMenu& Menu() { return mMenu; }
    PendingFileChooser& Chooser() { return mChooser; }
    Button* GetMenuButton() const { return mMenuButton; }
    Button* GetSaveOkButton() const { return mSaveOkButton; }
    Button* GetSaveCancelButton() const { return mSaveCancelButton; }

private:
    void ShowMenu();
    void Save(const std::string& inName);
    void DeleteCurrent();
    void Import();
    void Export();
    void Announce();
    bool HasCurrentUserConfig() const;
    template <typename Body>
    void Guard(const char* inWhat, Body&& inBody);

    std::string mExtension;
    IMidiAssignmentManager& mManager;
    Button* mMenuButton = nullptr;
    SmartComponent* mSavePopup = nullptr;
    Button* mSaveCancelButton = nullptr;
    Button* mSaveOkButton = nullptr;
    TextBox* mNameEditor = nullptr;
    MessagePopup* mMessagePopup = nullptr;
    PendingMenu mMenu{*this};
    PendingFileChooser mChooser{*this};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
