// The edit controller's parameter actions file, read at initialize: any file either builds its
// actions or makes initialize fail, without a crash, a hang or a leak. The actions that built act
// when each parameter they name is stepped through its range, leave every value a host sees
// within 0 to 1, and are gone after terminate.

#include "fuzz/FuzzController.h"

#include "wrapperlib/src/Params/ChangeReason.h"
#include "wrapperlib/src/actions/ParamInfoModifier.h"
#include "wrapperlib/src/actions/ParamLinked.h"
#include "wrapperlib/src/actions/ParamReseter.h"

#include <set>

using namespace Corvane::WrapperLib;
using Steinberg::IPtr;
using Steinberg::owned;

namespace {

const std::string& ActionsPath()
{
    static const std::string path = fuzzsupport::ProductResources() + "/Tolva-Pre_actions.xml";
    return path;
}

// Every parameter an action listens to or writes.
std::set<std::uint32_t> NamedParameters(const BaseController& inController)
{
    std::set<std::uint32_t> ids;
    for (const auto& action : inController.GetParamActions(0))
    {
        if (const auto* linked = dynamic_cast<const ParamLinked*>(action.get()))
        {
            ids.insert(linked->GetLinkId());
            ids.insert(linked->GetLinkedIds().begin(), linked->GetLinkedIds().end());
        }
        else if (const auto* reseter = dynamic_cast<const ParamReseter*>(action.get()))
        {
            ids.insert(reseter->GetSourceId());
            for (const auto& child : reseter->GetChildren())
                for (const auto& setting : child.mSettings)
                    ids.insert(setting.mParamId);
        }
        else if (const auto* modifier = dynamic_cast<const ParamInfoModifier*>(action.get()))
        {
            ids.insert(modifier->GetParamIds().begin(), modifier->GetParamIds().end());
        }
    }
    return ids;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* inData, std::size_t inSize)
{
    // A controller made before any actions file and kept for the whole run keeps the toolkit, the
    // message thread and the module's tables alive between inputs, as a second plug-in instance
    // would: each input then costs one controller's life only.
    static fuzzsupport::FuzzController* const keeper = [] {
        ActionsPath();
        auto* made = new fuzzsupport::FuzzController;
        FUZZ_REQUIRE(made->initialize(nullptr) == Steinberg::kResultOk, "the product's controller initialises");
        return made;
    }();
    (void)keeper;
    fuzzsupport::WriteFile(ActionsPath(), fuzzsupport::Text(inData, inSize));

    // The file is found when the controller is made, and read by initialize.
    IPtr<fuzzsupport::FuzzController> controller = owned(new fuzzsupport::FuzzController);
    if (controller->initialize(nullptr) == Steinberg::kResultOk)
    {
        const std::set<std::uint32_t> ids = NamedParameters(*controller);
        // As the host sets them (refused for internal ones) and as the controller's own code does.
        for (const float value : {0.0f, 1.0f, 0.5f})
            for (const std::uint32_t id : ids)
            {
                controller->setParamNormalized(id, value);
                controller->SetParamFromX(ChangeReason::kController, id, ParamValue(value));
            }
        for (Steinberg::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            Steinberg::Vst::ParameterInfo info{};
            FUZZ_REQUIRE(controller->getParameterInfo(i, info) == Steinberg::kResultOk, "every parameter has its info");
            const double value = controller->getParamNormalized(info.id);
            FUZZ_REQUIRE(value >= 0.0 && value <= 1.0, "a value the host sees stays within 0 to 1");
        }
    }
    controller->terminate();
    FUZZ_REQUIRE(controller->GetParamActions(0).empty(), "terminate deletes the actions");
    return 0;
}
