#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IViewControlled.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <rapidxml/rapidxml.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

namespace DeclarativeUI {
struct SShared;
}

// Module panels (its children) side by side in a row of slots, one parameter per slot naming
// the module it holds; a module stands in one slot at most. "ModuleChanged"(module, shown)
// announces each change of a module's presence.
class ModuleManager : public DeclarativeUI::SmartComponent, public DeclarativeUI::IViewControlled
{
public:
    ModuleManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                  const std::vector<std::uint32_t>& inParamIds, std::int32_t inEmptyIndex);
    ~ModuleManager() override;

    // "modulemanager".
    static ModuleManager* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                 DeclarativeUI::SShared& inShared);

    void InitAfterBuild() override;
    void InitAfterAllGUILoaded(SmartComponent* inRoot) override;
    void ParameterChanged(std::uint32_t inParamId) override;

private:
    int DiscreteIndexOf(std::uint32_t inParamId);
    bool IsInSomeSlot(int inModule);
    float EmptyValueOf(std::uint32_t inParamId);
    void EmitModuleChanged(int inModule, bool inShown);

    std::int32_t mEmptyIndex;
    float mSlotStep = 0.0f;
    std::vector<std::uint32_t> mSlotParamIds;
    std::vector<juce::Component*> mModules;
    std::vector<std::int32_t> mCurrentModules;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
