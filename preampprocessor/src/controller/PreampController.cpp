#include "preampprocessor/src/controller/PreampController.h"

#include "wrapperlib/src/Params/WrapperLog.h"

namespace Corvane {
namespace Preamp {

Steinberg::FUnknown* PreampController::createInstance(void* /*inContext*/)
{
    try
    {
        return static_cast<Steinberg::Vst::IEditController*>(new PreampController());
    }
    catch (...)
    {
        WrapperLib::wlog::Log("internal", kLogError, "could not create instance of controller\n");
    }
    return nullptr;
}

PreampController::~PreampController() = default;

} // namespace Preamp
} // namespace Corvane
