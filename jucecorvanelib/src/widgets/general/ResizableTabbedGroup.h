#pragma once

#include "jucecorvanelib/src/widgets/general/TabbedGroup.h"

#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
class IBuilderRequests;
}

// Keeps a base component sized to the page that is shown: its width and/or height become the
// page's plus fixed offsets. Bits of the resize flags: 1 follow the width, 2 follow the height.
class ResizableTabbedGroupBase
{
public:
    // inSelf: the group, which listens to the base component to notice its deletion.
    explicit ResizableTabbedGroupBase(DeclarativeUI::ISmartComponentListener& inSelf) : mSelf(inSelf) {}
    virtual ~ResizableTabbedGroupBase() = default;
    ResizableTabbedGroupBase(const ResizableTabbedGroupBase&) = delete;
    ResizableTabbedGroupBase& operator=(const ResizableTabbedGroupBase&) = delete;

    // A width or height of 0 or less keeps the component's own.
    virtual void SetBaseComponent(DeclarativeUI::SmartComponent* inComponent, int inWidth, int inHeight);
    void SetResizeFlags(std::int32_t inFlags) { mResizeFlags = inFlags; }
    void ResizeBase(DeclarativeUI::SmartComponent* inPage);
    // "base-component", "base-w", "base-h", "resize-flags" of the element itself.
    void ReadAttributes(rapidxml::xml_node<char>* inNode, DeclarativeUI::IBuilderRequests& inBuilder);

    DeclarativeUI::SmartComponent* GetBaseComponent() const { return mBaseComponent; }
    DeclarativeUI::SmartComponent* GetCurrentPage() const { return mCurrentPage; }
    std::int32_t GetBaseW() const { return mBaseW; }
    std::int32_t GetBaseH() const { return mBaseH; }
    std::int32_t GetResizeFlags() const { return mResizeFlags; }

protected:
    void ApplyResizeRule();
    // The page a resize of inComponent concerns: the visible off page, else the first visible
    // page; true when that is inComponent.
    static bool IsShownPage(const TabbedGroup& inGroup, DeclarativeUI::SmartComponent* inComponent);
    // True when the deleted component was the base component (then only it is forgotten).
    bool ForgetBaseComponent(DeclarativeUI::SmartComponent* inDeleted);

    DeclarativeUI::ISmartComponentListener& mSelf;
    DeclarativeUI::SmartComponent* mBaseComponent = nullptr;
    std::int32_t mBaseW = 0;
    std::int32_t mBaseH = 0;
    std::int32_t mResizeFlags = 2;
    DeclarativeUI::SmartComponent* mCurrentPage = nullptr;
};

// "resizable_tabbed_group" without a parameter. Slot added: none; "SetBaseComponent" is code only.
class ResizableTabbedGroup : public TabbedGroup, public ResizableTabbedGroupBase
{
public:
    explicit ResizableTabbedGroup(const std::string& inName);
    ~ResizableTabbedGroup() override;

    static ResizableTabbedGroup* Create(XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void SetActivePage(int inIndex, bool inByClick) override;
    void SetSingleToggle(bool inOn) override;
    using TabbedGroup::ReadAttributes;
    using ResizableTabbedGroupBase::ReadAttributes;
};

// "resizable_tabbed_group" whose "default" child names a parameter: the base component follows
// the page the parameter selects.
class ResizableTabbedGroupControlled : public TabbedGroupControlled, public ResizableTabbedGroupBase
{
public:
    ResizableTabbedGroupControlled(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                   std::uint32_t inParamId);
    ~ResizableTabbedGroupControlled() override;

    static ResizableTabbedGroupControlled* Create(XmlNode* inNode, const std::string& inTitle,
                                                  DeclarativeUI::SShared& inShared);

    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;
    void onSmartComponentDeleted(DeclarativeUI::SmartComponent* inComponent) override;
    void UpdatePageFromParameter() override;
    void ParameterChanged(std::uint32_t inParamId) override;
    using TabbedGroupControlled::ReadAttributes;
    using ResizableTabbedGroupBase::ReadAttributes;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
