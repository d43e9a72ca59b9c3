/*
 * Creates the edit controller for the plug-in factory and gives its main view a PreampUIBuilder.
 * Failures on both paths are logged: a failed creation returns null, a refused slot installs
 * nothing.
 */
#include "preampprocessor/src/controller/PreampController.h"

#include "preampprocessor/src/controller/PreampUIBuilder.h"
#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane {
namespace Preamp {

Steinberg::FUnknown* PreampController::createInstance(void* /*inContext*/)
{
    try
    {
        // Going through IEditController settles which interface's FUnknown the factory receives.
        return static_cast<Steinberg::Vst::IEditController*>(new PreampController());
    }
    catch (...)
    {
        // Whatever the constructor throws ends here, so the factory's caller sees a null pointer
        // rather than an exception.
        WrapperLib::wlog::Log("internal", kLogError, "could not create instance of controller\n");
    }
    return nullptr;
}

PreampController::~PreampController() = default;

void PreampController::CreateUIBuilder(std::uint32_t inSlot, const std::string& /*inProductName*/,
                                       JuceCorvaneLib::DeclarativeUI::SmartComponent* inViewComp)
{
    if (inSlot != 0)
    {
        WrapperLib::wlog::Log("gui", kLogError, "[Controller] no UI builder for slot ", inSlot,
                              ": the product has its own GUI only");
        return;
    }
    InstallUIBuilder(0, MakeUIBuilder<PreampUIBuilder>(0, inViewComp));
}

} // namespace Preamp
} // namespace Corvane
