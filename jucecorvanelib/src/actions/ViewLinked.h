#pragma once

#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/Slots.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;

namespace DeclarativeUI {
struct SShared;
}

// "view_linked": a change of one linked parameter moves the others (all to the same value, or
// keeping the list in increasing order by value or by discrete item) while the link is on and no
// preset loads. Slots: "Parameter_NotifyIdx" (index, value) enables or disables one parameter,
// "ToggleLinkedViewActive" (active) switches the link; switching it on brings the list in step.
class ViewLinked : public DeclarativeUI::ISmartComponentListener,
                   public DeclarativeUI::IViewControlled,
                   public DeclarativeUI::Slots
{
public:
    enum SynchronousMode : int
    {
        kNotified = 0,
        kIncreasing = 1,
        kDiscreteIncreasing = 2
    };

    static constexpr std::int32_t kAffinityMin = 0;
    static constexpr std::int32_t kAffinityNone = 1;

    ViewLinked(const std::string& inTitle, IPresetManager& inPresetManager,
               DeclarativeUI::IParameterControllerGenerator* inGenerator, const std::vector<std::uint32_t>& inParamIds,
               SynchronousMode inMode);

    static ViewLinked* CreateFromNode(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                      IPresetManager& inPresetManager, DeclarativeUI::SShared& inShared);
    static SynchronousMode GetSynchronousModeFromXml(const rapidxml::xml_node<char>* inNode);

    void ToggleLinkedViewActive(int inActive);
    void UpdateViewFromModel(std::uint32_t inParamId) override;
    void SetAffinity(std::int32_t inAffinity) { mAffinity = inAffinity; }
    void onSmartComponentClicked(DeclarativeUI::SmartComponent*, const juce::MouseEvent&) override {}

    bool IsActive() const { return mActive; }

protected:
    // The common factory; takes ownership of nothing, returns the new object.
    template <class T>
    static T* CreateVL(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                       IPresetManager& inPresetManager, DeclarativeUI::SShared& inShared,
                       const std::vector<std::uint32_t>& inParamIds);

    void Synchronise(std::uint32_t inParamId);

    bool mBusy = false;
    std::vector<std::uint32_t> mParamIds;
    std::int32_t mAffinity = kAffinityNone;
    IPresetManager& mPresetManager;
    SynchronousMode mMode;
    bool mActive = true;
};

// "view_linked_controlled": the same, switched by a control parameter (on above 0), the element's
// main parameter, besides the linked list.
class ViewLinkedControlled : public ViewLinked
{
public:
    using ViewLinked::ViewLinked;

    static ViewLinkedControlled* CreateFromNode(const rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                                IPresetManager& inPresetManager, DeclarativeUI::SShared& inShared);

    void SetControlParamId(std::uint32_t inParamId);
    void UpdateViewFromModel(std::uint32_t inParamId) override;

private:
    std::uint32_t mControlParamId = 0;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
