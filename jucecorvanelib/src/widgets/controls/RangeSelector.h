#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// A zone (start and stop, normalised along its child's width) marked over its child, typically a
// keyboard: what lies outside is shaded, and a handle at each end can be dragged; a handle pushed
// past the other hands the drag over. Optional split parameters push the stop or the start.
class RangeSelector : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    static constexpr float kGrabDistance = 10.0f; // at the width the GUI was loaded with
    static constexpr int kHandleHeight = 11;     // presses below it grab nothing

    RangeSelector(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const std::vector<std::uint32_t>& inParamIds, const std::vector<juce::Image>& inImages);
    ~RangeSelector() override;

    // "rangeselector".
    static RangeSelector* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared);

    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void InitAfterBuild() override;
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;
    void DrawHighlight(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    // The x of a parameter's position (start or stop, kept in 0..1 and in order).
    float GetHandleX(std::uint32_t inParamId);
    // The position of an x, clamped to 0..1; none while the child has no extent.
    std::optional<float> GetValueFromX(float inX) const;
    // One gesture on the dragged parameter.
    void SetDraggedValue(float inValue);
    void SetSplitStopParam(std::uint32_t inParamId) { mSplitStopParam = inParamId; }
    void SetSplitStartParam(std::uint32_t inParamId) { mSplitStartParam = inParamId; }
    void SetSelectorColour(juce::Colour inColour) { mSelectorColour = inColour; }
    bool IsDragging() const { return mDragging; }
    std::uint32_t GetDraggedParam() const { return mDraggedParam; }
    float GetGrabDistance() const { return mGrabDistance; }
    std::size_t GetImageCount() const { return mImages.size(); }

private:
    // Start and stop as drawn and dragged: each clamped to 0..1, the stop never below the start.
    std::pair<float, float> Zone();
    void SetMouseEditOfChild(bool inOn);
    void UpdateGrabDistance();
    void EndGesture();

    SmartComponent* mKeyboardChild = nullptr;
    bool mDragging = false;
    std::uint32_t mStartParam;
    std::uint32_t mStopParam;
    std::uint32_t mDraggedParam;
    std::optional<std::uint32_t> mSplitStopParam;
    std::optional<std::uint32_t> mSplitStartParam;
    std::int32_t mReferenceWidth = 1;
    float mGrabDistance = kGrabDistance;
    std::vector<juce::Image> mImages;
    juce::Colour mSelectorColour = juce::Colours::transparentWhite;
    // One gesture per drag, on both ends: the drag may hand over from one to the other.
    EditBrackets mEdits;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
