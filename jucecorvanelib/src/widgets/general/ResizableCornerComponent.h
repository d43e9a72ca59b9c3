#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "resizablecornercomponent": the drag handle in its parent's bottom-right corner that resizes
// the parent, within limits that scale with the parent's width and the screen room below the
// parent's top; "uniform" keeps the ratio of the drag's start, "vertical" changes only the height.
class ResizableCornerComponent : public DeclarativeUI::SmartComponent, public DeclarativeUI::ISmartComponentListener
{
public:
    static constexpr std::int32_t kNoLimit = (1 << 30) - 1;

    struct SLimits
    {
        std::int32_t mMinWidth = 0;
        std::int32_t mMaxWidth = kNoLimit;
        std::int32_t mMinHeight = 0;
        std::int32_t mMaxHeight = kNoLimit;
        double mAspectRatio = 0.0; // 0: free
    };

    ResizableCornerComponent(const std::string& inName, bool inUniform, bool inVertical, int inMinWidth, int inMinHeight,
                             int inMaxHeight);

    static ResizableCornerComponent* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                            DeclarativeUI::SShared& inShared);

    // The proposed bounds within the limits; the ratio rule looks at the bounds before the step.
    static juce::Rectangle<int> Constrain(const SLimits& inLimits, juce::Rectangle<int> inProposed,
                                          juce::Rectangle<int> inOld);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void UpdateAfterChildrenLoading() override;
    void Draw(juce::Graphics& inGraphics) override;
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}
    void onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent) override;

    const SLimits& GetLimits() const { return mLimits; }

private:
    DeclarativeUI::SmartComponent* SmartParent() const;

    juce::Rectangle<int> mStartBounds;
    bool mUniform;
    bool mVertical;
    std::int32_t mMinWidth;
    std::int32_t mMinHeight;
    std::int32_t mMaxHeight;
    std::int32_t mReferenceWidth = 0;
    SLimits mLimits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
