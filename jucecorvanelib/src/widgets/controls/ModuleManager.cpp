/*
 * Keeps a row of child panels in step with one parameter per slot, whose discrete index names the
 * child shown there. InitAfterBuild collects the children and replays ParameterChanged for each
 * slot to get the first layout; later changes take the same path. That method empties other slots
 * naming the same module, hides the one that left and places those still present. mCurrentModules
 * remembers the last accepted choice of each slot, which is how a departed module is known.
 */
#include "jucecorvanelib/src/widgets/controls/ModuleManager.h"

#include "basictools/CException.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/widgets/general/WidgetAttributes.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"

#include <algorithm>

namespace Corvane {
namespace JuceCorvaneLib {

namespace Names = WidgetNames;
using DeclarativeUI::SmartComponent;

ModuleManager::ModuleManager(const std::string& inTitle, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                             const std::vector<std::uint32_t>& inParamIds, std::int32_t inEmptyIndex)
    : SmartComponent(inTitle), IViewControlled(inGenerator, inParamIds, this), mEmptyIndex(inEmptyIndex),
      mSlotParamIds(inParamIds)
{
    if (inParamIds.size() < 2)
        throw CException("Module Manager - This component must contain at least two modules", __FILE__, __LINE__);
    // Every slot starts out as empty, so the first ParameterChanged for it finds no old module to
    // hide.
    mCurrentModules.assign(inParamIds.size(), inEmptyIndex);
    RegisterSignal<void(int, int)>(Names::kModuleChangedSignal);
}

ModuleManager::~ModuleManager() = default;

ModuleManager* ModuleManager::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                     DeclarativeUI::SShared& inShared)
{
    const std::int32_t emptyIndex = widgetattributes::OwnWholeNumber(inNode, Names::kEmptyIndex, 0);
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    return new ModuleManager(inTitle, inShared.mParamControllerGenerator, params.mParamIds, emptyIndex);
}

int ModuleManager::DiscreteIndexOf(std::uint32_t inParamId)
{
    return GetParameterController(inParamId)->GetDiscreteIndex();
}

bool ModuleManager::IsInSomeSlot(int inModule)
{
    // Asks the controllers, not mCurrentModules, so it sees the parameters' present values.
    return std::any_of(mSlotParamIds.begin(), mSlotParamIds.end(),
                       [&](std::uint32_t inId) { return DiscreteIndexOf(inId) == inModule; });
}

float ModuleManager::EmptyValueOf(std::uint32_t inParamId)
{
    // The empty index over the parameter's own choices, so that the value stays in range when the
    // module count differs from it; a single choice leaves nothing to divide by.
    const int count = GetParamNbDiscreteValues(inParamId);
    // Empty index 2 among 5 choices gives 2 / 4 = 0.5.
    return count > 1 ? static_cast<float>(mEmptyIndex) / static_cast<float>(count - 1) : 0.0f;
}

void ModuleManager::EmitModuleChanged(int inModule, bool inShown)
{
    Emit<void(int, int)>(Names::kModuleChangedSignal, inModule, inShown ? 1 : 0);
}

void ModuleManager::InitAfterBuild()
{
    // The order of the child records defines the module indices that the parameters refer to.
    for (const SChildRecord& record : GetChildRecords())
    {
        mModules.push_back(record.mChild);
        record.mChild->setAlwaysOnTop(true);
    }
    // Both the module list and the step must be ready before ParameterChanged runs: it checks
    // indices against the list and positions panels by the step.
    mSlotStep = 1.0f / static_cast<float>(mSlotParamIds.size());
    for (std::uint32_t id : mSlotParamIds)
        ParameterChanged(id);
    // ParameterChanged hides only modules that leave a slot, so those never named by one are
    // hidden here.
    for (std::size_t m = 0; m < mModules.size(); ++m)
        if (!IsInSomeSlot(static_cast<int>(m)))
        {
            mModules[m]->setVisible(false);
            EmitModuleChanged(static_cast<int>(m), false);
        }
}

void ModuleManager::InitAfterAllGUILoaded(SmartComponent*)
{
    // Repeats the state of every module, shown or not, for listeners connected since
    // InitAfterBuild.
    for (std::size_t m = 0; m < mModules.size(); ++m)
        EmitModuleChanged(static_cast<int>(m), IsInSomeSlot(static_cast<int>(m)));
}

void ModuleManager::ParameterChanged(std::uint32_t inParamId)
{
    const auto slot = std::find(mSlotParamIds.begin(), mSlotParamIds.end(), inParamId);
    const int chosen = slot != mSlotParamIds.end() ? DiscreteIndexOf(inParamId) : mEmptyIndex;
    const int moduleCount = static_cast<int>(mModules.size());
    const bool namesModule = chosen >= 0 && chosen < moduleCount;
    // The empty index may lie outside the modules: with 3 modules and empty index 3, choices 0 to
    // 3 pass and 4 is rejected. Rejection leaves mCurrentModules and the layout untouched.
    if (slot == mSlotParamIds.end() || (!namesModule && chosen != mEmptyIndex))
    {
        widgetlog::LogAt("parameters", kLogError, __FILE__, __LINE__, "UpdateViewFromModel",
                         "Module Manager - Incorrect index value");
        return;
    }
    const std::size_t changedSlot = static_cast<std::size_t>(slot - mSlotParamIds.begin());
    const int old = mCurrentModules[changedSlot];
    // Recorded before other slots are written, so a nested call would find this slot up to date.
    mCurrentModules[changedSlot] = chosen;
    // Keeps a module in one slot at most: if slots hold 1 and 2 and the first changes to 2, the
    // second is set to empty, module 1 is hidden and module 2 moves to the first slot.
    if (chosen != old && chosen != mEmptyIndex)
        for (std::uint32_t other : mSlotParamIds)
            if (other != inParamId && DiscreteIndexOf(other) == chosen)
                SetValue(other, false, EmptyValueOf(other));
    // Hiding comes before the placing loop, which shows again any module that a slot still names.
    if (old != chosen && old != mEmptyIndex && old >= 0 && old < moduleCount)
    {
        mModules[static_cast<std::size_t>(old)]->setVisible(false);
        EmitModuleChanged(old, false);
    }
    const float width = static_cast<float>(getWidth());
    for (std::size_t b = 0; b < mSlotParamIds.size(); ++b)
    {
        const int m = DiscreteIndexOf(mSlotParamIds[b]);
        if (m == mEmptyIndex || m < 0 || m >= moduleCount)
            continue;
        juce::Component* module = mModules[static_cast<std::size_t>(m)];
        // Slot 3 of 4 in a width of 800 starts at 3 * (800 * 0.25) = 600; the vertical position is
        // kept.
        module->setTopLeftPosition(static_cast<int>(static_cast<float>(b) * (width * mSlotStep)), module->getY());
        // The relative bounds have to follow the move, or they would still describe the old slot.
        if (auto* smart = dynamic_cast<SmartComponent*>(module))
            UpdateChildRelativeBounds(smart, module->getBounds());
        module->setVisible(true);
        // Sent for every placed module on each accepted change, even one that did not move, so
        // listeners must accept repeats.
        EmitModuleChanged(m, true);
    }
    repaint();
}

} // namespace JuceCorvaneLib
} // namespace Corvane
