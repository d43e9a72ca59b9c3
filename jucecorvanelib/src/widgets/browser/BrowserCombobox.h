#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;
class PendingMenu;
class PresetBrowserController;
class TextBox;

// An editable combo box of a preset's type or pack: a text box where a name is typed freely and a
// button that opens a menu of the names the preset database holds, read again each time. Its
// children come from the GUI description: the one whose name contains "text" (a text box) and the
// one whose name contains "button". A chosen name reaches the listeners as a validated text.
//
// Slots: "SetEllipsis", "SetNoEllipsis".
class BrowserCombobox : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr const char* kXmlType = "browsercombobox";
    enum EItemType : std::int32_t
    {
        kItemTypeTypes = 0,
        kItemTypePacks = 1,
        kItemTypeNone = 2
    };

    BrowserCombobox(const std::string& inName, PresetBrowserController& inController);
    ~BrowserCombobox() override;

    // "item-type" ("Types", "Packs"; anything else lists nothing) is required.
    static BrowserCombobox* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   DeclarativeUI::SShared& inShared);

    // Reloads the names, makes the first one equal to the text current, and shows the text.
    void SetText(const std::string& inText) override;
    std::string GetShownText() const;
    bool IsCurrentItemText() const;
    void SetItemType(int inType) { mItemType = inType; }
    void SetInstrumentCategory(int inCategory) { mInstrumentCategory = inCategory; }
    void SetEmptyText(const std::string& inText);
    void SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters);
    void SetFocusedLook(bool inFocused);
    void RefreshItems();
    const std::vector<std::string>& GetItems() const { return mItems; }
    int GetCurrentIndex() const { return mCurrentIndex; }
    TextBox* GetTextBox() const { return mTextBox; }
    Button* GetButton() const { return mButton; }
    // The menu seam: tests give it a presenter.
    PendingMenu& GetMenu() { return *mMenu; }

    void enablementChanged() override;
    void UpdateAfterChildrenLoading() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent,
                                       const juce::MouseEvent& inEvent) override;
    void onSmartComponentTextValidated(DeclarativeUI::SmartComponent* inComponent, bool inValidated) override;

private:
    void OpenMenu();
    // The text box narrower (or wider) by the combo box's height, the button that high and wide.
    void MakeRoomForButton(bool inNarrower);

    TextBox* mTextBox = nullptr;
    Button* mButton = nullptr;
    bool mEllipsized = false;
    std::int32_t mCurrentIndex = -1;
    PresetBrowserController& mController;
    std::vector<std::string> mItems;
    std::int32_t mItemType = kItemTypeNone;
    std::int32_t mInstrumentCategory = 0;
    // What typing may put in the text box (none until set).
    int mMaxLength = 0;
    std::string mAllowedCharacters;
    std::unique_ptr<PendingMenu> mMenu;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
