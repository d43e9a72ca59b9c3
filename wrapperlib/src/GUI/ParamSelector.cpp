/*
 * Shows the target of a mapping source with an arrow beside it, and turns a click into a change in
 * the mapping manager. mouseDown first offers the click to TogglePage, then builds a menu and
 * hands it to mPresenter. The chosen id comes back later to ApplyChoice, which assigns a target,
 * opens a slot or falls back to Reset. As the menu is asynchronous, the choices and the text shown
 * at the click travel with the callback.
 */
#include "wrapperlib/src/GUI/ParamSelector.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "wrapperlib/src/GUI/IEditorRootView.h"
#include "wrapperlib/src/Params/WrapperLog.h"

#include <algorithm>
#include <memory>

namespace Corvane::WrapperLib {

namespace DUI = JuceCorvaneLib::DeclarativeUI;
namespace ub = DUI::UIBuilderUtils;

namespace {

constexpr const char* kCategory = "gui";
constexpr const char* kAssignText = "Assign";
// Applied for "Assign" while nothing is shown: the page loses its target before the slot opens.
constexpr const char* kNoTargetName = "Empty";

void ShowAsync(ParamSelector& inSelector, juce::PopupMenu inMenu, std::function<void(int)> inOnResult)
{
    inMenu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&inSelector), std::move(inOnResult));
}

std::int32_t ReadWholeNumber(const char* inName, const rapidxml::xml_node<char>* inNode,
                             const rapidxml::xml_node<char>* inStyle, const DUI::SShared& inShared,
                             std::int32_t inDefault)
{
    // A missing attribute returns the default before any number is read, so a default of -1, as
    // for mapping-index, does not pass through GetNumberAttribute.
    if (ub::GetAttribute(inName, inNode, inStyle) == nullptr)
        return inDefault;
    return ub::ToInt(ub::GetNumberAttribute(inName, inNode, inStyle, inShared.mConstants, 0.0, ub::kMaxInt), inName);
}

} // namespace

ParamSelector::ParamSelector(const std::string& inTitle, ParamMappingMgr& inMappingMgr,
                             const SAttributes& inAttributes)
    : SmartComponent(inTitle),
      mMappingMgr(inMappingMgr),
      mSourceName(inAttributes.mName),
      mShowPopup(inAttributes.mShowPopup),
      mMappingIndex(inAttributes.mMappingIndex),
      mIndirection(inAttributes.mIndirection),
      mShowPrefix(inAttributes.mShowPrefix),
      mArrowColour(inAttributes.mArrowColour),
      mRoot(inAttributes.mRoot),
      mPresenter(ShowAsync)
{
    RegisterSlot<void()>("Reset", [this] {
        JuceCorvaneLib::widgetlog::Guarded(getName().toStdString(), "Reset", [&] { Reset(); });
    });
    // Registration comes last, when the members are set and the Reset slot exists, so the manager
    // receives a selector that is ready for use.
    mMappingMgr.RegisterSelector(mSourceName, this);
}

ParamSelector::~ParamSelector()
{
    // The same name and pointer as at registration; without this the manager would keep a pointer
    // to a destroyed component.
    mMappingMgr.UnregisterSelector(mSourceName, this);
}

ParamSelector* ParamSelector::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     ParamMappingMgr& inMappingMgr, DUI::SShared& inShared)
{
    const rapidxml::xml_node<char>* style = ub::GetNodeStyle(inNode, inShared);
    const DUI::ParametersAttributes params(inNode, inTitle, inShared);
    SAttributes attributes;
    attributes.mName = params.mParamName;
    // dynamic_cast gives null for a missing root view as well as for one of another type, so both
    // end in the exception, before a selector has been created or registered.
    attributes.mRoot = dynamic_cast<IEditorRootView*>(inShared.mRootView);
    if (attributes.mRoot == nullptr)
        throw CException("[ParamSelector] RootComponent should be a JucedViewComp", "ParamSelector", __LINE__);
    attributes.mShowPopup = ub::GetBoolAttribute("show-popup", inNode, style, true, inShared.mConstants);
    attributes.mMappingIndex = ReadWholeNumber("mapping-index", inNode, style, inShared, -1);
    attributes.mIndirection = ReadWholeNumber("indirection", inNode, style, inShared, 0);
    attributes.mShowPrefix = ub::GetBoolAttribute("show-prefix", inNode, style, false, inShared.mConstants);
    if (const auto* colour = ub::GetAttribute("arrow-color", inNode, style))
        attributes.mArrowColour = JuceCorvaneLib::AColour::ColourFromAttribute(colour, inShared);
    return new ParamSelector(inTitle, inMappingMgr, attributes);
}

// Changes the displayed text and assigns nothing, unlike Reset and ApplyChoice, which also tell
// the mapping manager.
void ParamSelector::SetSelectedText(const std::string& inText)
{
    ShowText(inText);
}

void ParamSelector::ShowText(const std::string& inText)
{
    SetText(inText);
    repaint();
}

void ParamSelector::OnResized()
{
    SmartComponent::OnResized();
    const int width = getWidth();
    const int height = getHeight();
    // The text takes 85 % of the width and the arrow sits in the rest. At 200 x 24 the text is 170
    // wide, half is 12, margin is 3 and x0 is 185; the triangle runs from x 173 to 197 at y 10,
    // with its tip at (185, 14).
    SetTextWidth(static_cast<int>(static_cast<float>(width) * 0.85f));
    const int half = static_cast<int>(static_cast<float>(width) * 0.12f) / 2;
    const int margin = static_cast<int>(static_cast<float>(width) * 0.03f) / 2;
    const int x0 = width - half - margin;
    const int y0 = height / 2 - height / 12;
    mArrow.clear();
    mArrow.addTriangle(static_cast<float>(x0 - half), static_cast<float>(y0), static_cast<float>(width - margin),
                       static_cast<float>(y0), static_cast<float>(x0), static_cast<float>(y0 + height / 6));
}

void ParamSelector::DrawHighlight(juce::Graphics& inGraphics)
{
    SmartComponent::DrawHighlight(inGraphics);
    inGraphics.setColour(mArrowColour == juce::Colours::transparentWhite ? GetTextColour() : mArrowColour);
    inGraphics.fillPath(mArrow);
}

bool ParamSelector::TogglePage()
{
    // A selector of one particular mapping has no page to toggle, so its click goes on to the
    // menu. The same holds below for a source that is not a macro.
    if (mMappingIndex >= 0)
        return false;
    const auto page = mMappingMgr.GetMacroIndexByName(mSourceName);
    if (!page)
        return false;
    const auto macro = static_cast<std::int32_t>(*page);
    // A second click on the macro being edited returns to page 0: with macro 3, page 1 becomes 3
    // and page 3 becomes 0.
    mMappingMgr.SetEditedMacro(mMappingMgr.GetEditedMacro() == macro ? 0 : macro);
    return true;
}

juce::PopupMenu ParamSelector::BuildMenu(const ParamMappingMgr::SelectorChoices& inChoices,
                                         const std::string& inCurrent, bool inWithAssign) const
{
    const int count = static_cast<int>(inChoices.size());
    auto addChoice = [&](juce::PopupMenu& ioMenu, int inIndex) {
        const std::string& text = inChoices[static_cast<std::size_t>(inIndex)].second;
        // Ids start at 1 because 0 means the menu was dismissed. The tick is decided by text, so
        // two choices with the same text are both ticked.
        ioMenu.addItem(inIndex + 1, text, true, text == inCurrent);
    };
    juce::PopupMenu menu;
    if (count <= kMaxFlatChoices)
    {
        for (int index = 0; index < count; ++index)
            addChoice(menu, index);
        menu.addItem(count + 1, kEmptyChoice, true, inCurrent == kEmptyChoice);
        if (inWithAssign)
            menu.addItem(count + 2, kAssignText, true, false);
        return menu;
    }
    // The last group is the live one, empty when the count is a multiple of the group size.
    const int groups = count / kMaxFlatChoices;
    // Ids run on across the groups, so ApplyChoice needs no group number. With 45 choices, Part 1
    // holds ids 1 to 20, Part 2 holds 21 to 40 and Live holds 41 to 45.
    for (int group = 0; group <= groups; ++group)
    {
        juce::PopupMenu part;
        for (int index = group * kMaxFlatChoices; index < std::min(group * kMaxFlatChoices + kMaxFlatChoices, count);
             ++index)
            addChoice(part, index);
        menu.addSubMenu(group == groups ? juce::String("Live") : "Part " + juce::String(group + 1), part);
    }
    return menu;
}

void ParamSelector::mouseDown(const juce::MouseEvent& inEvent)
{
    SmartComponent::mouseDown(inEvent);
    JuceCorvaneLib::widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        const std::string current = GetText();
        if (TogglePage())
            return;
        if (!mShowPopup)
        {
            wlog::Log(kCategory, kLogNotice, "[param selector] do not show popup");
            return;
        }
        // The list must outlive this call, since the menu answers later and its ids are positions
        // in this very list. A shared pointer also keeps the callback copyable, as std::function
        // requires, without copying the list.
        auto choices = std::make_shared<const ParamMappingMgr::SelectorChoices>(
            mMappingMgr.GetSelectorChoices(mSourceName, mShowPrefix));
        juce::PopupMenu menu = BuildMenu(*choices, current, mMappingMgr.GetCurrentTab() == 0);
        // The selector may be destroyed while the menu is open; the pointer then becomes null and
        // the result is dropped. The name is copied so that the guard can report without the
        // component.
        juce::Component::SafePointer<ParamSelector> safe(this);
        const std::string name = getName().toStdString();
        mPresenter(*this, std::move(menu), [safe, choices, current, name](int inResult) {
            JuceCorvaneLib::widgetlog::Guarded(name, "menu result", [&] {
                if (safe)
                    safe->ApplyChoice(inResult, *choices, current);
            });
        });
    });
}

void ParamSelector::ApplyChoice(int inResult, const ParamMappingMgr::SelectorChoices& inChoices,
                                const std::string& inCurrent)
{
    if (inResult <= 0)
        return;
    const int count = static_cast<int>(inChoices.size());
    // With 5 choices, ids 1 to 5 are targets, 6 is the empty choice and 7 is Assign. Id 6 takes
    // the other branch, where found stays false and Reset clears the target.
    if (inResult == count + 2)
    {
        const std::uint32_t selection = mMappingMgr.GetCurrentTab();
        if (inCurrent.empty() && selection == 0)
        {
            mMappingMgr.AssignFromSelector(mSourceName, kNoTargetName, mMappingIndex, mIndirection);
            ShowText(std::string());
        }
        if (mRoot != nullptr)
            mRoot->OpenGuiSlot(static_cast<int>(selection));
        mMappingMgr.OnSelectorChanged(mSourceName);
    }
    else
    {
        bool found = false;
        if (inResult <= count)
        {
            const auto& [target, text] = inChoices[static_cast<std::size_t>(inResult - 1)];
            ShowText(text);
            // The text is shown before the assignment; if the manager does not accept the target,
            // Reset replaces it with the empty choice.
            found = mMappingMgr.AssignFromSelector(mSourceName, target, mMappingIndex, mIndirection);
        }
        if (!found)
            Reset();
    }
    wlog::Log(kCategory, kLogNotice, "[param selector] update text to  ", GetText());
}

void ParamSelector::Reset()
{
    wlog::Log(kCategory, kLogNotice, "[param selector] reset");
    ShowText(kEmptyChoice);
    mMappingMgr.AssignFromSelector(mSourceName, kEmptyChoice, mMappingIndex, mIndirection);
}

} // namespace Corvane::WrapperLib
