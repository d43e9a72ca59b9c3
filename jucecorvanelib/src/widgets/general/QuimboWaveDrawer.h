#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/EditBrackets.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// "quimbo-wavedrawer": a row of vertical image sliders, one per parameter, set by pointing or by
// sweeping the mouse across them; with the command key held a drag stays on the first slider.
// Slider n shows "<image folder>/n.png". With fewer or more ids than sliders the row is inert
// and shows every slider at half height.
class QuimboWaveDrawer : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    QuimboWaveDrawer(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                     const std::vector<std::uint32_t>& inParamIds, const std::string& inImagePath, int inSliderCount);
    ~QuimboWaveDrawer() override;

    static QuimboWaveDrawer* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                    DeclarativeUI::SShared& inShared);

    void UpdateAfterChildrenLoading() override;
    void OnResized() override;
    void mouseDown(const juce::MouseEvent& inEvent) override;
    void mouseDrag(const juce::MouseEvent& inEvent) override;
    void mouseUp(const juce::MouseEvent& inEvent) override;
    void mouseDoubleClick(const juce::MouseEvent& inEvent) override;
    void visibilityChanged() override;
    void ParameterChanged(std::uint32_t inParamId) override;

    int GetNearestSliderIndex(int inMouseX, int inMouseY) const;
    bool IsInert() const { return mInert; }
    // Null before the build hook made the sliders.
    DeclarativeUI::SmartComponent* GetSlider(int inIndex) const;
    int GetBaseX(int inIndex) const;

private:
    void UpdateSliderPosition(std::uint32_t inParamId);
    float Scale() const;
    void PointAt(const juce::MouseEvent& inEvent);
    void Write(std::uint32_t inParamId, float inValue);

    std::vector<std::uint32_t> mParamIds;
    int mSliderCount;
    bool mBuilt = false;
    bool mInert;
    int mBuildWidth = 0;
    std::string mSliderFolder;
    std::map<std::uint32_t, DeclarativeUI::SmartComponent*> mSliders; // owned by the child records
    std::map<std::uint32_t, int> mBaseX;
    int mLockedSlider = -1;
    EditBrackets mEdits{[this](std::uint32_t inParamId) { return GetParameterController(inParamId); }};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
