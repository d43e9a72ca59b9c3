#pragma once

namespace Corvane {
namespace JuceCorvaneLib {

// What the modulation manager drives in a destination component, found by a type test on the
// components its description names. Destinations are never deleted through this interface.
class ModulationManagerDest
{
public:
    // Index, in the destination's parameter list, of the parameter holding the modulation amount.
    virtual int GetModAmountParamIdx() = 0;
    // The amount's normalised value that means no modulation.
    virtual float GetNeutralModAmount() = 0;
    // A source is (true) or is no longer (false) bound to the amount parameter.
    virtual void SetHasModulation(bool inHasModulation) = 0;

protected:
    ModulationManagerDest() = default;
    ModulationManagerDest(const ModulationManagerDest&) = default;
    ModulationManagerDest& operator=(const ModulationManagerDest&) = default;
    ~ModulationManagerDest() = default;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
