#pragma once

// A menu presenter for tests: keeps the menu a click would show, where it would show, and the
// function that takes the user's choice.
#include "jucecorvanelib/src/widgets/controls/LocalPresetPopupItem.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace testsupport {
namespace gui {

class RecordingPresenter : public Corvane::JuceCorvaneLib::IComboboxMenuPresenter
{
public:
    void Show(juce::Component& inOwner, juce::PopupMenu inMenu, const juce::PopupMenu::Options& inOptions,
              std::function<void(int)> inOnResult) override
    {
        ++mShown;
        mOwner = &inOwner;
        mMenu = std::move(inMenu);
        mTarget = inOptions.getTargetComponent();
        mMinimumWidth = inOptions.getMinimumWidth();
        mMaximumColumns = inOptions.getMaximumNumColumns();
        mOnResult = std::move(inOnResult);
    }
    void Dismiss(juce::Component&) override { ++mDismissed; }

    // Answers the pending menu as the user would (0: dismissed).
    void Pick(int inId)
    {
        auto onResult = std::move(mOnResult);
        mOnResult = nullptr;
        if (onResult)
            onResult(inId);
    }

    // "id:text" per item, "+" ticked, "-" disabled, "[title ...]" around submenus ("[title+ ...]"
    // ticked, "[title- ...]" disabled), "#" header, "|" separator, "id:*text" for a combo box's
    // icon item ("+" selected) and for a local preset entry ("!" with its delete mark, "+" selected).
    static std::string Describe(const juce::PopupMenu& inMenu)
    {
        std::string text;
        for (juce::PopupMenu::MenuItemIterator it(inMenu); it.next();)
        {
            const auto& item = it.getItem();
            if (!text.empty())
                text += " ";
            if (item.isSectionHeader)
                text += "#" + item.text.toStdString();
            else if (item.isSeparator)
                text += "|";
            else if (item.subMenu)
                text += "[" + item.text.toStdString() + (item.isTicked ? "+" : "") + (item.isEnabled ? "" : "-") + " " +
                        Describe(*item.subMenu) + "]";
            else if (item.customComponent && item.customComponent->getNumChildComponents() == 1)
                text += std::to_string(item.itemID) + ":*" + IconText(*item.customComponent->getChildComponent(0));
            else
                text += std::to_string(item.itemID) + ":" + item.text.toStdString() + (item.isTicked ? "+" : "") +
                        (item.isEnabled ? "" : "-");
        }
        return text;
    }
    std::string Menu() const { return Describe(mMenu); }

    int mShown = 0;
    int mDismissed = 0;
    juce::Component* mOwner = nullptr;
    juce::Component* mTarget = nullptr;
    int mMinimumWidth = 0;
    int mMaximumColumns = 0;
    juce::PopupMenu mMenu;
    std::function<void(int)> mOnResult;

private:
    static std::string IconText(juce::Component& inItem)
    {
        if (auto* icon = dynamic_cast<Corvane::JuceCorvaneLib::ComboboxIconItem*>(&inItem))
            return icon->GetText() + (icon->IsSelected() ? "+" : "");
        if (auto* entry = dynamic_cast<Corvane::JuceCorvaneLib::LocalPresetPopupItem*>(&inItem))
            return entry->GetText() + (entry->IsDeletable() ? "!" : "") + (entry->IsSelected() ? "+" : "");
        return "?";
    }
};

} // namespace gui
} // namespace testsupport
