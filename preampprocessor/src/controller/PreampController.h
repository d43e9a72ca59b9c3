#pragma once

#include "wrapperlib/src/VST3/BaseController.h"

namespace Corvane {
namespace Preamp {

// The product's edit controller: the wrapper's controller, created by the plug-in factory.
class PreampController : public WrapperLib::BaseController
{
public:
    // A new controller with one reference for the factory; null (logged) when it cannot be built.
    static Steinberg::FUnknown* createInstance(void* inContext);

    PreampController() = default;
    ~PreampController() override;

    // The product's builder for its own GUI (slot 0). Another slot is refused (logged): its
    // builder would replace the main GUI's.
    void CreateUIBuilder(std::uint32_t inSlot, const std::string& inProductName,
                         JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComp) override;
};

} // namespace Preamp
} // namespace Corvane
