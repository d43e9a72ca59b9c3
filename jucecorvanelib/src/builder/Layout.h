#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class TabbedGroup;

namespace DeclarativeUI {
class SmartComponent;
struct SShared;
} // namespace DeclarativeUI

// "layout": stacks components found below one container in a row (horizontal) or a column
// (vertical) along the container. Fixed items keep their length, keep-ratio items their aspect,
// free items share the rest in proportion to their lengths within their limits, the rounding
// carried from one to the next. Follows the container's and the items' resizes and visibility,
// and sizes the container to its visible items unless it keeps a width or height.
// Slots: "resizelayout", "resize-end" (int item index).
class Layout : public DeclarativeUI::ISmartComponentListener, public DeclarativeUI::Slots
{
public:
    using XmlNode = rapidxml::xml_node<char>;
    using SmartComponent = DeclarativeUI::SmartComponent;

    struct LayoutItem
    {
        SmartComponent* component = nullptr;
        bool fixed = false;
        bool keepRatio = false;
        std::int32_t minLength = 0;
        std::int32_t maxLength = std::numeric_limits<std::int32_t>::max();
        float length = 0.0f;
        float fixedLength = 0.0f;
    };

    struct LayoutAttribute
    {
        SmartComponent* container = nullptr;
        std::vector<LayoutItem> items;
        TabbedGroup* tabbedGroup = nullptr;
        bool horizontal = false;
        bool listenComps = true;
        bool fitToScreen = false;
        std::int32_t fixedHeight = -1;
        std::int32_t fixedWidth = -1;
    };

    Layout(const std::string& inName, const LayoutAttribute& inAttribute);
    ~Layout() override;

    static Layout* CreateFromNode(const XmlNode* inNode, const std::string& inTitle, DeclarativeUI::SShared& inShared);
    static LayoutAttribute GetLayoutAttribute(const XmlNode* inNode, DeclarativeUI::SShared& inShared);

    void onSmartComponentClicked(SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(SmartComponent* inComponent) override;
    bool onSmartComponentVisibilityRequested(SmartComponent* inComponent, bool inVisible) override;
    void onSmartComponentDeleted(SmartComponent* inComponent) override;
    void InitAfterAllGUILoaded() override;

    virtual void Place(bool inFillCross);
    virtual void ResizeLayout(SmartComponent* inComponent);
    virtual void ApplyItemBounds(SmartComponent* inComponent, int inX, int inY, int inWidth, int inHeight);
    virtual void SetContainerSize(int inWidth, int inHeight);
    virtual int ComputeHeight();
    virtual int ComputeWidth();

    // Throws std::out_of_range for null or a component that is not an item.
    LayoutItem& FindItem(SmartComponent* inComponent);
    void PlaceItem(SmartComponent* inComponent, int inPos, int inLength, int inCross);

    SmartComponent* GetContainer() const { return mContainer; }
    const std::vector<LayoutItem>& GetItems() const { return mItems; }
    bool IsHorizontal() const { return mHorizontal; }
    std::int32_t GetFixedWidth() const { return mFixedWidth; }
    std::int32_t GetFixedHeight() const { return mFixedHeight; }
    bool IsFitToScreen() const { return mFitToScreen; }

protected:
    int MainSize(const juce::Component& inComponent) const;
    int CrossSize(const juce::Component& inComponent) const;
    float VisibleLengthSum() const;
    // Stops listening to everything and forgets the container and the items.
    virtual void Empty();
    // Sizes the container, and its place in the component that places it.
    void ResizeContainer(int inWidth, int inHeight);

    bool mInitialising = false;
    bool mHorizontal;
    std::int32_t mFixedHeight;
    std::int32_t mFixedWidth;
    bool mListenComps;
    bool mPlacing = false;
    bool mResizingContainer = false;
    bool mFitToScreen;
    SmartComponent* mContainer;
    std::vector<LayoutItem> mItems;
    TabbedGroup* mTabbedGroup;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
