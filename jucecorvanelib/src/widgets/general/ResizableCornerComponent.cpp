/*
 * Lets the user resize a parent component by dragging a handle that stays in its bottom-right
 * corner. UpdateAfterChildrenLoading records the parent's width as the reference for scaling and
 * registers the handle as a listener, so later parent resizes move the handle. A drag depends on
 * mouseDown having run first: it stores the start bounds and rebuilds the limits that mouseDrag
 * passes to Constrain. Constrain is static and works on its arguments alone, so the limit and
 * ratio rules can be tried without a component.
 */
#include "jucecorvanelib/src/widgets/general/ResizableCornerComponent.h"

#include "basictools/CTiming.h"
#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"

#include <algorithm>
#include <cmath>

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// A limit of the description at the parent's scale, within what a layout holds: a minimum near
// INT_MAX times a scale overflowed the int and collapsed the parent at the first drag.
std::int32_t ScaledLimit(std::int32_t inLimit, float inScale)
{
    // The product is formed in double and capped before the cast, because casting an out-of-range
    // double to int is undefined. The cast drops the fraction: 301 at scale 0.5 gives 150. A zero
    // or negative product gives 0, which as a minimum means no lower bound.
    const double scaled = static_cast<double>(inLimit) * static_cast<double>(inScale);
    return scaled > 0.0 ? static_cast<std::int32_t>(std::min(scaled, DeclarativeUI::UIBuilderUtils::kMaxExtent)) : 0;
}

} // namespace

ResizableCornerComponent::ResizableCornerComponent(const std::string& inName, bool inUniform, bool inVertical,
                                                   int inMinWidth, int inMinHeight, int inMaxHeight)
    : SmartComponent(inName), ISmartComponentListener(inName + "_Listener"), mUniform(inUniform), mVertical(inVertical), mMinWidth(inMinWidth), mMinHeight(inMinHeight), mMaxHeight(inMaxHeight)
{
    // Until the first mouseDown the minimums stand at scale 1 and the maximum height keeps the
    // default of SLimits; mMaxHeight enters the limits only when a drag starts.
    mLimits.mMinWidth = ScaledLimit(inMinWidth, 1.0f);
    mLimits.mMinHeight = ScaledLimit(inMinHeight, 1.0f);
    setMouseCursor(juce::MouseCursor::BottomRightCornerResizeCursor);
}

ResizableCornerComponent* ResizableCornerComponent::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                           DeclarativeUI::SShared& inShared)
{
    // A missing attribute reads as an empty string, so the lambda below treats absent and empty
    // numbers alike and returns 0 without parsing.
    auto text = [&](const char* inName) {
        const auto* attribute = xml_tools::FindAttribute(inNode, inName);
        return attribute ? xml_tools::GetAttributeText(attribute) : std::string();
    };
    namespace Utils = DeclarativeUI::UIBuilderUtils;
    auto number = [&](const char* inName) {
        return text(inName).empty()
                   ? 0
                   : Utils::ToInt(Utils::GetNumberAttribute(inName, inNode, nullptr, inShared.mConstants, 0.0, Utils::kMaxInt),
                                  inName);
    };
    // The mode is a single string, so uniform and vertical exclude each other; other text, or
    // none, gives a free resize in both directions.
    const std::string mode = text("mode");
    const int minWidth = number("min-width");
    const int minHeight = number("min-height");
    const int maxHeight = number("max-height");
    // "attached_comp" names a component that takes no part in the resizing.
    return new ResizableCornerComponent(inTitle, mode == "uniform", mode == "vertical", minWidth, minHeight, maxHeight);
}

juce::Rectangle<int> ResizableCornerComponent::Constrain(const SLimits& inLimits, juce::Rectangle<int> inProposed,
                                                         juce::Rectangle<int> inOld)
{
    // A maximum below its minimum (no "max-height" gives 0) yields to the minimum.
    const int maxWidth = std::max(inLimits.mMinWidth, inLimits.mMaxWidth);
    const int maxHeight = std::max(inLimits.mMinHeight, inLimits.mMaxHeight);
    // The outer max makes the minimum win. Both sizes are clamped on their own first, and the
    // ratio step below then changes one of them.
    int width = std::max(inLimits.mMinWidth, std::min(maxWidth, inProposed.getWidth()));
    int height = std::max(inLimits.mMinHeight, std::min(maxHeight, inProposed.getHeight()));
    const double ratio = inLimits.mAspectRatio;
    if (width > 0 && height > 0 && ratio > 0.0)
    {
        // Comparing the old shape with the new one tells which side was dragged. With ratio 2 and
        // old bounds of 400x200, a proposal of 400x300 has ratio 1.33, below 2, so the height
        // leads and the width becomes 600. A proposal of 500x200 has ratio 2.5, so the width leads
        // and the height becomes 250.
        const double oldRatio =
            inOld.getHeight() > 0 ? std::abs(static_cast<double>(inOld.getWidth()) / inOld.getHeight()) : 0.0;
        if (oldRatio > std::abs(static_cast<double>(width) / height))
        {
            width = static_cast<int>(height * ratio);
            if (width < inLimits.mMinWidth || width > maxWidth)
            {
                // When the derived width breaks a limit, it is clamped and the height is derived
                // back from it. With ratio 1.5, a minimum width of 300 and a height of 150, the
                // width of 225 rises to 300 and the height becomes 200. std::clamp needs its low
                // bound not above its high one, which the raised maxWidth ensures.
                width = std::clamp(width, inLimits.mMinWidth, maxWidth);
                height = static_cast<int>(width / ratio + 0.5);
            }
        }
        else
        {
            height = static_cast<int>(width / ratio);
            if (height < inLimits.mMinHeight || height > maxHeight)
            {
                height = std::clamp(height, inLimits.mMinHeight, maxHeight);
                width = static_cast<int>(ratio * height + 0.5);
            }
        }
    }
    // The position passes through unchanged, so the top-left corner stays fixed while the
    // bottom-right one moves.
    return {inProposed.getX(), inProposed.getY(), width, height};
}

// Null when there is no parent or the parent is not a SmartComponent; the callers test for it and
// then do nothing.
DeclarativeUI::SmartComponent* ResizableCornerComponent::SmartParent() const
{
    return dynamic_cast<DeclarativeUI::SmartComponent*>(getParentComponent());
}

void ResizableCornerComponent::mouseDown(const juce::MouseEvent&)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDown", [&] {
        DeclarativeUI::SmartComponent* parent = SmartParent();
        if (!parent)
            return;
        // Bounds and limits are taken once per drag, so the scale does not shift while the
        // parent's width changes under the mouse. With a reference width of 800 and a parent now
        // 1200 wide, the scale is 1.5 and a minimum width of 400 becomes 600.
        mStartBounds = parent->getBounds();
        if (mUniform)
            mLimits.mAspectRatio = mStartBounds.getHeight() > 0 && mStartBounds.getWidth() > 0
                                       ? static_cast<double>(mStartBounds.getWidth()) / mStartBounds.getHeight()
                                       : 0.0;
        // A parent measured before it had a width is taken at its current scale.
        const float scale = mReferenceWidth > 0
                                ? static_cast<float>(parent->getWidth()) / static_cast<float>(mReferenceWidth)
                                : 1.0f;
        // Without a display the provider's area is unlimited, and so is the height.
        const int screenBottom = DisplayInfo::GetDisplayAt(parent->getScreenPosition()).mUserArea.getBottom();
        // The room from the parent's top to the bottom of the user area caps both height limits.
        // Capping the minimum as well matters because Constrain lets the minimum win, which would
        // otherwise push the parent past the screen's edge.
        const int availableHeight = screenBottom - parent->getScreenY();
        mLimits.mMinWidth = ScaledLimit(mMinWidth, scale);
        mLimits.mMinHeight = std::min(availableHeight, ScaledLimit(mMinHeight, scale));
        mLimits.mMaxHeight = std::min(availableHeight, ScaledLimit(mMaxHeight, scale));
    });
}

void ResizableCornerComponent::mouseDrag(const juce::MouseEvent& inEvent)
{
    widgetlog::Guarded(getName().toStdString(), "mouseDrag", [&] {
        DeclarativeUI::SmartComponent* parent = SmartParent();
        if (!parent)
            return;
        const int dx = mVertical ? 0 : inEvent.getDistanceFromDragStartX();
        const int dy = inEvent.getDistanceFromDragStartY();
        // Each step adds the whole distance since the drag began to the start bounds, so clamping
        // in one step leaves no error for the next. The parent's current bounds serve only as the
        // old shape in the ratio comparison.
        const juce::Rectangle<int> proposed(mStartBounds.getX(), mStartBounds.getY(), mStartBounds.getWidth() + dx,
                                            mStartBounds.getHeight() + dy);
        parent->setBounds(Constrain(mLimits, proposed, parent->getBounds()));
    });
}

void ResizableCornerComponent::mouseUp(const juce::MouseEvent&)
{
    if (SmartParent())
        CTiming timing("Reload Cache after ResizableCornerComponent change", true);
}

void ResizableCornerComponent::UpdateAfterChildrenLoading()
{
    if (DeclarativeUI::SmartComponent* parent = SmartParent())
    {
        // The width at this moment defines scale 1 for later drags. If it is still 0, mouseDown
        // falls back to a scale of 1.
        mReferenceWidth = parent->getWidth();
        parent->AddListener(this);
    }
}

void ResizableCornerComponent::onSmartComponentResized(DeclarativeUI::SmartComponent* inComponent)
{
    // The handle's position is relative to the parent, so the parent's size alone is enough: a
    // 16x16 handle in an 800x600 parent goes to 784, 584.
    setTopLeftPosition(inComponent->getWidth() - getWidth(), inComponent->getHeight() - getHeight());
}

void ResizableCornerComponent::Draw(juce::Graphics& inGraphics)
{
    getLookAndFeel().drawCornerResizer(inGraphics, getWidth(), getHeight(), isMouseOverOrDragging(), isMouseButtonDown());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
