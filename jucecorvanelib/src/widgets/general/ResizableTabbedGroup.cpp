/*
 * Implements tabbed groups that resize a separate base component to fit the page on show. Both
 * group classes combine a tabbed group with ResizableTabbedGroupBase, which holds the base
 * component, the offsets, the flags and the current page. Page changes, single-toggle changes,
 * parameter changes and resizes of the shown page end in ResizeBase, which stores the page and
 * applies the resize rule. The group is registered as a listener on the base component, so its
 * callbacks must tell the base component from the pages.
 */
#include "jucecorvanelib/src/widgets/general/ResizableTabbedGroup.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/IBuilderRequests.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

using DeclarativeUI::SmartComponent;

// ---- ResizableTabbedGroupBase

void ResizableTabbedGroupBase::SetBaseComponent(SmartComponent* inComponent, int inWidth, int inHeight)
{
    mBaseComponent = inComponent;
    if (!inComponent)
        return;
    // The offsets are added to the page's size, so falling back to the component's own size makes
    // the base grow by the page's extent from what it measures now.
    mBaseW = inWidth > 0 ? inWidth : inComponent->getWidth();
    mBaseH = inHeight > 0 ? inHeight : inComponent->getHeight();
    inComponent->AddListener(&mSelf);
}

void ResizableTabbedGroupBase::ResizeBase(SmartComponent* inPage)
{
    // A null page is valid: the followed sides then shrink to the bare offsets.
    mCurrentPage = inPage;
    ApplyResizeRule();
}

void ResizableTabbedGroupBase::ApplyResizeRule()
{
    if (!mBaseComponent)
        return;
    // A side whose bit is clear keeps its present size. With flags 2, a height offset of 40 and a
    // page 200 high, the base becomes 240 high and its width is unchanged; with flags 3 both sides
    // follow the page.
    const int width = (mResizeFlags & 1) != 0 ? mBaseW + (mCurrentPage ? mCurrentPage->getWidth() : 0)
                                              : mBaseComponent->getWidth();
    const int height = (mResizeFlags & 2) != 0 ? mBaseH + (mCurrentPage ? mCurrentPage->getHeight() : 0)
                                               : mBaseComponent->getHeight();
    mBaseComponent->setSize(width, height);
}

// Offsets of 0 stay 0 here, unlike in SetBaseComponent, which would take the component's own size.
// Nothing is resized yet; that waits for the next ResizeBase call.
void ResizableTabbedGroupBase::ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::IBuilderRequests& inBuilder)
{
    const DeclarativeUI::SShared& shared = inBuilder.GetShared();
    const double kMax = DeclarativeUI::UIBuilderUtils::kMaxInt;
    mBaseW = static_cast<std::int32_t>(widgetattributes::GetNumber("base-w", inNode, nullptr, shared, 0.0, kMax));
    mBaseH = static_cast<std::int32_t>(widgetattributes::GetNumber("base-h", inNode, nullptr, shared, 0.0, kMax));
    mResizeFlags = static_cast<std::int32_t>(widgetattributes::GetNumber("resize-flags", inNode, nullptr, shared, 2.0, kMax));
    if (const auto* base = xml_tools::FindAttribute(inNode, "base-component"))
    {
        const std::string name = xml_tools::ReplaceConstants(base->value(), shared.mStringConstants);
        // An unknown name leaves the group without a base component: nothing is resized.
        mBaseComponent = inBuilder.GetComponent(name);
        if (mBaseComponent)
            mBaseComponent->AddListener(&mSelf);
    }
}

bool ResizableTabbedGroupBase::IsShownPage(const TabbedGroup& inGroup, SmartComponent* inComponent)
{
    // A visible off page takes precedence, and otherwise the search stops at the first visible
    // page. If nothing is visible, the answer is false for every component.
    SmartComponent* shown = nullptr;
    if (inGroup.GetOffPage() && inGroup.GetOffPage()->isVisible())
        shown = inGroup.GetOffPage();
    else
        for (int i = 0; i < inGroup.GetNbConnections() && !shown; ++i)
            if (SmartComponent* page = inGroup.GetPage(i); page && page->isVisible())
                shown = page;
    return shown && shown == inComponent;
}

bool ResizableTabbedGroupBase::ForgetBaseComponent(SmartComponent* inDeleted)
{
    // The null test matters when no base is set: a null argument would otherwise equal the null
    // base pointer and count as a match.
    if (!inDeleted || inDeleted != mBaseComponent)
        return false;
    mBaseComponent = nullptr;
    return true;
}

// ---- ResizableTabbedGroup

ResizableTabbedGroup::ResizableTabbedGroup(const std::string& inName)
    : TabbedGroup(inName), ResizableTabbedGroupBase(static_cast<ISmartComponentListener&>(*this))
{
}

ResizableTabbedGroup::~ResizableTabbedGroup() = default;

// Only the tabbed group's own attributes are read here. The base component's attributes need the
// overload that takes an IBuilderRequests, because finding the component by name goes through the
// builder. The caller takes ownership of the returned group.
ResizableTabbedGroup* ResizableTabbedGroup::Create(XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared&)
{
    auto group = std::make_unique<ResizableTabbedGroup>(inTitle);
    group->ReadAttributes(inNode, inTitle);
    return group.release();
}

void ResizableTabbedGroup::SetActivePage(int inIndex, bool inByClick)
{
    // The page is switched before the base is sized. In single-toggle mode the sizing is left to
    // SetSingleToggle, which chooses between page 0 and the off page.
    TabbedGroup::SetActivePage(inIndex, inByClick);
    if (IsSingleToggle())
        return;
    ResizeBase(GetPage(inIndex));
}

void ResizableTabbedGroup::SetSingleToggle(bool inOn)
{
    TabbedGroup::SetSingleToggle(inOn);
    // Without an off page, switching off passes null and the followed sides fall back to the
    // offsets.
    ResizeBase(inOn ? GetPage(0) : GetOffPage());
}

void ResizableTabbedGroup::onSmartComponentResized(SmartComponent* inComponent)
{
    // Sizing the base also notifies this group, as it listens to the base. The check keeps that
    // notice, and resizes of hidden pages, from making the wrong component the current page.
    if (IsShownPage(*this, inComponent))
        ResizeBase(inComponent);
}

void ResizableTabbedGroup::onSmartComponentDeleted(SmartComponent* inComponent)
{
    // A deleted base component is only forgotten and is not reported to TabbedGroup, while other
    // components are passed on. The current page is cleared in either case, so GetCurrentPage does
    // not return a dangling pointer.
    if (!ForgetBaseComponent(inComponent))
        TabbedGroup::onSmartComponentDeleted(inComponent);
    if (mCurrentPage == inComponent)
        mCurrentPage = nullptr;
}

// ---- ResizableTabbedGroupControlled

ResizableTabbedGroupControlled::ResizableTabbedGroupControlled(const std::string& inName,
                                                               DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                                               std::uint32_t inParamId)
    : TabbedGroupControlled(inName, inGenerator, inParamId),
      ResizableTabbedGroupBase(static_cast<ISmartComponentListener&>(*this))
{
}

ResizableTabbedGroupControlled::~ResizableTabbedGroupControlled() = default;

ResizableTabbedGroupControlled* ResizableTabbedGroupControlled::Create(XmlNode* inNode, const std::string& inTitle,
                                                                       DeclarativeUI::SShared& inShared)
{
    // The parameter is read from the "default" child when there is one, otherwise from the element
    // itself. The group's other attributes come from the element in both cases.
    XmlNode* defaultNode = inNode->first_node("default");
    const DeclarativeUI::ParametersAttributes params(defaultNode ? defaultNode : inNode, inTitle, inShared);
    auto group =
        std::make_unique<ResizableTabbedGroupControlled>(inTitle, inShared.mParamControllerGenerator, params.mParamId);
    group->ReadAttributes(inNode, inTitle);
    return group.release();
}

void ResizableTabbedGroupControlled::UpdatePageFromParameter()
{
    // Freezing holds back the page switch only; the base is still sized for the page the parameter
    // names. In single-toggle mode an index of 0 selects the off page and 1 or more selects page
    // 0, while in normal mode the index picks the page directly.
    if (!IsFrozen())
        TabbedGroup::SetActivePage(GetParameterPageIndex(), false);
    const int index = GetParameterPageIndex();
    if (IsSingleToggle())
        ResizeBase(index >= 1 ? GetPage(0) : GetOffPage());
    else
        ResizeBase(GetPage(index));
}

void ResizableTabbedGroupControlled::ParameterChanged(std::uint32_t)
{
    // The id is not looked at: a notification for any parameter rereads this group's own page
    // index.
    Guard("ParameterChanged", [this] { UpdatePageFromParameter(); });
}

void ResizableTabbedGroupControlled::onSmartComponentResized(SmartComponent* inComponent)
{
    // Same filter as in ResizableTabbedGroup: notices from the base component or a hidden page
    // must not replace the current page.
    if (IsShownPage(*this, inComponent))
        ResizeBase(inComponent);
}

void ResizableTabbedGroupControlled::onSmartComponentDeleted(SmartComponent* inComponent)
{
    if (!ForgetBaseComponent(inComponent))
        TabbedGroup::onSmartComponentDeleted(inComponent);
    if (mCurrentPage == inComponent)
        mCurrentPage = nullptr;
}

} // namespace JuceCorvaneLib
} // namespace Corvane
