#pragma once

#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

class IParameterController;

namespace DeclarativeUI {

class SmartComponent;
class IViewControlled;

// What parameter-bound elements obtain their controllers from (the UI builder, and in tests the
// in-memory parameter table).
class IParameterControllerGenerator
{
public:
    virtual ~IParameterControllerGenerator() = default;

    // A new controller bound to the parameter, owned by the caller. Owner and listener may be null.
    virtual IParameterController* CreateParameterController(std::uint32_t inParamId, SmartComponent* inOwner,
                                                             IViewControlled* inListener) = 0;
    // Points an existing controller at another parameter.
    virtual void RebindParameterController(IParameterController* inController, std::uint32_t inParamId) = 0;
    virtual void DumpParametersInfos() {}
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
