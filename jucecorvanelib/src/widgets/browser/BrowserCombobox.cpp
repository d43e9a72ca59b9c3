/*
 * Joins a text box and a button into one control that lists preset types or packs.
 * UpdateAfterChildrenLoading finds the two children and listens to them; until then the methods
 * that need the text box do nothing or return an empty text. A click on the button reloads the
 * names and opens the menu, and the choice is written to the text box and sent out as a validated
 * text. The list and the current index are shared by SetText, the menu and IsCurrentItemText.
 */
#include "jucecorvanelib/src/widgets/browser/BrowserCombobox.h"

#include "basictools/CException.h"
#include "basictools/HeaderConstants.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"
#include "jucecorvanelib/src/PresetBrowser/PresetBrowserController.h"
#include "jucecorvanelib/src/dialogs/MessagePopup.h"
#include "jucecorvanelib/src/widgets/general/Button.h"
#include "jucecorvanelib/src/widgets/general/Combobox.h"
#include "jucecorvanelib/src/widgets/general/TextBox.h"

#include <algorithm>
#include <stdexcept>

namespace Corvane {
namespace JuceCorvaneLib {

namespace ub = DeclarativeUI::UIBuilderUtils;
using DeclarativeUI::SmartComponent;

namespace {

constexpr int kAllPacks = 2;
constexpr int kUserPacks = 1;

} // namespace

BrowserCombobox::BrowserCombobox(const std::string& inName, PresetBrowserController& inController)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mController(inController),
      mMenu(std::make_unique<PendingMenu>(*this))
{
    RegisterSlot<void()>("SetEllipsis", [this] {
        widgetlog::Guarded(getName().toStdString(), "SetEllipsis", [this] {
            // The flag makes repeated signals harmless: MakeRoomForButton changes the width
            // relative to what it is now, so a second call in the same state would shrink the text
            // box again.
            if (mEllipsized || !mTextBox || !mTextBox->Ellipsizes())
                return;
            mEllipsized = true;
            MakeRoomForButton(true);
        });
    });
    RegisterSlot<void()>("SetNoEllipsis", [this] {
        widgetlog::Guarded(getName().toStdString(), "SetNoEllipsis", [this] {
            if (!mEllipsized || !mTextBox || !mTextBox->Ellipsizes())
                return;
            mEllipsized = false;
            MakeRoomForButton(false);
        });
    });
}

BrowserCombobox::~BrowserCombobox() = default;

BrowserCombobox* BrowserCombobox::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                         DeclarativeUI::SShared& inShared)
{
    rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    // The constructor binds a reference to the manager's controller, so a missing manager has to
    // be refused before the object is made.
    if (!inShared.mPresetManager)
        throw CException(std::string(kXmlType) + " " + inTitle + " needs a preset manager", __FILE__, __LINE__);
    auto combobox = std::make_unique<BrowserCombobox>(inTitle, inShared.mPresetManager->GetPresetBrowserController());
    const xml_tools::XmlAttribute* type = ub::GetAttribute("item-type", inNode, style);
    xml_tools::ThrowIfAttributeMissing(type, __FILE__, __LINE__, "item-type", inTitle);
    const std::string text = xml_tools::GetAttributeText(type);
    // The comparison is exact: "packs" in lower case gives kItemTypeNone and an empty menu,
    // without an error.
    combobox->SetItemType(text == "Types" ? kItemTypeTypes : text == "Packs" ? kItemTypePacks : kItemTypeNone);
    return combobox.release();
}

void BrowserCombobox::UpdateAfterChildrenLoading()
{
    for (const SChildRecord& record : GetChildRecords())
    {
        // "text" is looked for first, so a child named "text_button" is taken as the text box and
        // throws if it is not one. With several matches the last child wins, though each stays
        // listened to.
        if (record.mName.find("text") != std::string::npos)
        {
            mTextBox = dynamic_cast<TextBox*>(record.mChild);
            if (!mTextBox)
                throw std::runtime_error("TextBox is nullptr");
            mTextBox->SetInputRestrictions(0, valid_chars);
            mTextBox->mManageFocus = false;
            mTextBox->setEnabled(true);
            mTextBox->AddListener(this);
        }
        else if (record.mName.find("button") != std::string::npos)
        {
            mButton = dynamic_cast<Button*>(record.mChild);
            if (!mButton)
                throw std::runtime_error("button is nullptr");
            mButton->AddListener(this);
        }
    }
}

void BrowserCombobox::RefreshItems()
{
    // Packs depend on the controller's mode at the time of the call: the wider list in sound
    // design, the user's otherwise. With kItemTypeNone neither branch runs and the list is left as
    // it was.
    if (mItemType == kItemTypePacks)
        mItems = mController.ListPackNames(mController.IsSoundDesignMode() ? kAllPacks : kUserPacks);
    else if (mItemType == kItemTypeTypes)
    {
        mItems.clear();
        mController.GetTypes(mItems, mInstrumentCategory);
    }
}

void BrowserCombobox::SetText(const std::string& inText)
{
    RefreshItems();
    const auto found = std::find(mItems.begin(), mItems.end(), inText);
    // A text that is not listed leaves the earlier index in place, so the index alone does not
    // prove that the shown text is an item; IsCurrentItemText compares the two.
    if (found != mItems.end())
        mCurrentIndex = static_cast<std::int32_t>(found - mItems.begin());
    if (mTextBox)
    {
        mTextBox->SetText(inText);
        mTextBox->repaint();
    }
}

std::string BrowserCombobox::GetShownText() const
{
    return mTextBox ? mTextBox->GetCommittedText() : std::string();
}

bool BrowserCombobox::IsCurrentItemText() const
{
    return mCurrentIndex >= 0 && static_cast<std::size_t>(mCurrentIndex) < mItems.size() &&
           GetShownText() == mItems[static_cast<std::size_t>(mCurrentIndex)];
}

void BrowserCombobox::SetEmptyText(const std::string& inText)
{
    if (mTextBox)
        mTextBox->SetEmptyText(inText);
}

void BrowserCombobox::SetInputRestrictions(int inMaxLength, const std::string& inAllowedCharacters)
{
    mMaxLength = inMaxLength;
    mAllowedCharacters = inAllowedCharacters;
    if (mTextBox)
        mTextBox->SetInputRestrictions(inMaxLength, inAllowedCharacters);
}

void BrowserCombobox::SetFocusedLook(bool inFocused)
{
    if (mTextBox)
        mTextBox->SetFocusedLook(inFocused);
}

void BrowserCombobox::onSmartComponentClicked(SmartComponent* inComponent, const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseUp(inEvent);
    if (inComponent != mButton || !mButton)
        return;
    // A database error leaves the click here: logged and shown in the GUI's message pop-up.
    auto* root = dynamic_cast<SmartComponent*>(getTopLevelComponent());
    widgetlog::GuardedShown(root ? MessagePopup::Find(*root) : nullptr, getName().toStdString(), "menu",
                            [this] { OpenMenu(); });
}

void BrowserCombobox::OpenMenu()
{
    // RefreshItems does not touch the list for kItemTypeNone, so it is emptied here first.
    mItems.clear();
    RefreshItems();
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    // Menu ids start at 1 because JUCE answers 0 for a dismissed menu: the item at index 3 has id
    // 4 and comes back as index 3.
    for (std::size_t k = 0; k < mItems.size(); ++k)
        menu.addItem(static_cast<int>(k) + 1, ToJuceString(mItems[k]), true, static_cast<int>(k) == mCurrentIndex);
    // The answer arrives only while the combo box lives.
    mMenu->Show(std::move(menu),
                juce::PopupMenu::Options().withTargetComponent(this).withMinimumWidth(getWidth()).withMaximumNumColumns(1),
                [this](int inChoice) {
                    // The bounds are checked against the list as it is when the answer comes,
                    // since a refresh in between may have shortened it.
                    if (inChoice <= 0 || static_cast<std::size_t>(inChoice) > mItems.size() || !mTextBox)
                        return;
                    mCurrentIndex = inChoice - 1;
                    // A name chosen is one the index holds: shown as it is, not as typing would
                    // leave it (the typing rules would make it another name).
                    mTextBox->SetInputRestrictions(0, std::string());
                    mTextBox->SetText(mItems[static_cast<std::size_t>(mCurrentIndex)]);
                    mTextBox->SetInputRestrictions(mMaxLength, mAllowedCharacters);
                    // Sent after the restrictions are back, so listeners meet the text box in its
                    // usual state.
                    mTextBox->NotifyTextValidated(true);
                });
}

void BrowserCombobox::onSmartComponentDoubleClicked(SmartComponent*, const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDoubleClick(inEvent);
}

void BrowserCombobox::onSmartComponentTextValidated(SmartComponent*, bool inValidated)
{
    // The loop runs over a local copy of the list, so a listener may add or remove listeners
    // meanwhile. They get this combo box as the sender, not the inner text box, and one that
    // throws does not stop the next.
    const std::vector<DeclarativeUI::ISmartComponentListener*> listeners = GetListeners();
    for (DeclarativeUI::ISmartComponentListener* listener : listeners)
        widgetlog::Guarded(getName().toStdString(), "onSmartComponentTextValidated",
                           [&] { listener->onSmartComponentTextValidated(this, inValidated); });
}

void BrowserCombobox::MakeRoomForButton(bool inNarrower)
{
    const int height = getHeight();
    // With a combo box 20 high and a text box 120 wide, narrowing gives 100 and widening brings
    // back 120. Calls must therefore come in matching pairs. Callers check the text box for null
    // first.
    mTextBox->SetWidth(mTextBox->getWidth() + (inNarrower ? -height : height));
    if (mButton)
        mButton->SetWidth(height);
}

void BrowserCombobox::enablementChanged()
{
    widgetlog::Guarded(getName().toStdString(), "enablementChanged", [this] {
        const bool enabled = isEnabled();
        if (mTextBox)
        {
            mTextBox->setEnabled(enabled);
            mTextBox->SetFocusedLook(enabled);
        }
        if (mButton)
        {
            mButton->setEnabled(enabled);
            mButton->setVisible(enabled);
        }
        if (mTextBox && mTextBox->Ellipsizes())
        {
            // A disabled combo box hides its button, so the text box takes over that width;
            // enabling gives it back.
            MakeRoomForButton(enabled);
            mEllipsized = mTextBox->IsEllipsized();
            mTextBox->UpdateEllipsizedState();
        }
    });
    // Outside the guard, so the base class is told even when the block above threw.
    SmartComponent::enablementChanged();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
