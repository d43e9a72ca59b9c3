#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class Combobox;
class IPresetManager;

namespace DeclarativeUI {
struct SShared;
}

// "groupvoicemanager": voices spread over the groups of a Multi preset. Each voice has a combo
// box showing its group and an edit button; the buttons of the edited group's voices are on. An
// edit button's click edits its voice's group; a combo box's click offers a menu that moves the
// voice into a group in use or a new one (which first copies the edited group). Signal
// "CurrentEditedGroupChanged" (group); slot "EditGroup1".
class GroupVoiceManager : public DeclarativeUI::ISmartComponentListener,
                          public DeclarativeUI::Signals,
                          public DeclarativeUI::Slots,
                          public DeclarativeUI::IViewControlled
{
public:
    struct SVoice
    {
        std::int32_t mVoiceIndex = 0;
        Button* mEditButton = nullptr;
        Combobox* mGroupCombobox = nullptr;
    };

    GroupVoiceManager(const std::string& inTitle, int inNbVoices, IPresetManager& inPresetManager,
                      DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId);
    ~GroupVoiceManager() override;

    static GroupVoiceManager* Create(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     IPresetManager* inPresetManager, DeclarativeUI::SShared& inShared);

    void AddVoice(Combobox* inGroupCombobox, Button* inEditButton);
    int GetVoiceGroupIdx(int inVoice);
    void UpdateEditButtons();
    void SetGroupPrefix(const std::string& inPrefix) { mGroupPrefix = inPrefix; }

    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent&) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent*) override;
    void InitAfterAllGUILoaded() override;
    void UpdateViewFromModel(std::uint32_t inParamId) override;

    int GetCurrentGroup() const { return mCurrentGroup; }

private:
    std::set<int> GroupsInUse();
    void ShowGroupMenu(std::size_t inVoice);
    void AssignVoice(int inVoice, Combobox& ioCombobox, int inResult);

    IPresetManager& mPresetManager;
    std::int32_t mNbVoices;
    std::vector<SVoice> mVoices;
    std::int32_t mCurrentGroup = -1;
    std::string mGroupPrefix = "G";
    boost::signals2::signal<void(int)>* mCurrentEditedGroupChanged = nullptr;
    // The combo box whose group menu is open, closed when the manager goes.
    juce::Component::SafePointer<Combobox> mMenuOwner;
    // Expires with the manager: a late menu answer finds it gone.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

} // namespace JuceCorvaneLib
} // namespace Corvane
