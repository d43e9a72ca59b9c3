#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class Button;

// A combo box that opens a component of the description (a panel of buttons) instead of a menu:
// its buttons "<panel>_Item1", "_Item2", ... stand for the items, "<panel>_Close" closes it. A
// chosen item sets the parameter and the panel closes 300 ms later. Slot: "CloseCustomComp".
class ComboboxCustom : public Combobox, public DeclarativeUI::ISmartComponentListener, public juce::Timer
{
public:
    static constexpr int kCloseDelayMs = 300;

    // Throws without a custom component or when an item button is missing.
    ComboboxCustom(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                   std::uint32_t inParamId, DeclarativeUI::SmartComponent* inCustomComponent, float inX, float inY,
                   bool inRelative);
    ~ComboboxCustom() override;

    // "combobox-custom".
    static ComboboxCustom* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                  DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    // Checks and stores the panel's place (a fraction of its parent); throws when it does not fit.
    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    void onSmartComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent, const juce::MouseEvent& inEvent) override;
    bool onSmartComponentVisibilityRequested(DeclarativeUI::SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void timerCallback() override;

    virtual void OnComponentClicked(DeclarativeUI::SmartComponent* inComponent);
    virtual void OnComponentDoubleClicked(DeclarativeUI::SmartComponent* inComponent);
    virtual bool OnComponentVisibilityRequested(DeclarativeUI::SmartComponent* inComponent, bool inVisible);
    virtual void OnComponentDeleted(DeclarativeUI::SmartComponent* inComponent);
    virtual void CloseCustomComp();

    // Throws "The item has not been defined ..." for a missing button.
    void LinkItemButtons();
    void UpdateItemButtons();

    bool IsOpen() const { return mOpen; }
    DeclarativeUI::SmartComponent* GetCustomComponent() const { return mCustomComponent; }
    const std::vector<Button*>& GetItemButtons() const { return mItemButtons; }
    float GetX() const { return mX; }
    float GetY() const { return mY; }

private:
    void PlaceCustomComponent();
    void StopListeningToItems();
    // The index of an item button, -1 for anything else.
    int ItemIndexOf(DeclarativeUI::SmartComponent* inComponent) const;

    DeclarativeUI::SmartComponent* mCustomComponent;
    float mX;
    float mY;
    bool mRelative;
    bool mOpen = false;
    bool mCloseOnClick = true;
    bool mCloseOnDoubleClick = false;
    std::vector<Button*> mItemButtons;
    Button* mCloseButton = nullptr;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
