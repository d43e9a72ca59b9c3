/*
 * Runs a UIBuilder without a plug-in by supplying its managers and parameter controllers locally.
 * The managers sit in the first base class, so they exist before the UIBuilder base takes
 * references to them and go after it. Requests for controllers are passed on to the in-memory
 * table, a member that exists only once the UIBuilder base has been constructed.
 */
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"

#include "jucecorvanelib/src/Midi/IMidiAssignmentManager.h"
#include "jucecorvanelib/src/PresetManager/IPresetManager.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

// No MIDI learn without a plug-in: nothing is assigned, nothing is learnt.
class BasicMidiAssignmentManager : public IMidiAssignmentManager
{
public:
    bool IsAfterTouchController(std::int32_t) override { return false; }
    bool IsPitchBendController(std::int32_t) override { return false; }
    bool CheckConfigDimensions(std::int32_t inNbChannels, std::int32_t inNbControllersPerChannel) override
    {
        // Only the exact pair passes: 16 and 130 give true, 16 and 128 give false.
        return inNbChannels == 16 && inNbControllersPerChannel == 130;
    }
    bool IsMidiAssignModeOn() override { return false; }
    std::uint32_t GetMidiAssignParamId() override { return 0xFFFFFFFFu; }
    std::uint32_t GetMidiAssignmentChangedParamId() override { return 0xFFFFFFFFu; }
    std::string GetParamName(std::uint32_t) override { return std::string(); }
};

} // namespace

namespace DeclarativeUI {

// IPresetManager is instantiated directly, so its own method bodies are the idle behaviour.
BasicUIBuilderManagers::BasicUIBuilderManagers()
    : mBasicPresetManager(std::make_unique<IPresetManager>()),
      mBasicMidiAssignmentManager(std::make_unique<BasicMidiAssignmentManager>())
{
}

// Defined here because unique_ptr needs the complete manager types to delete them, and the header
// only forward-declares them.
BasicUIBuilderManagers::~BasicUIBuilderManagers() = default;

} // namespace DeclarativeUI

BasicUIBuilder::BasicUIBuilder(DeclarativeUI::SmartComponent* inViewComponent, int inSlot)
    : BasicUIBuilderManagers(), UIBuilder(*mBasicPresetManager, *mBasicMidiAssignmentManager, inViewComponent, inSlot)
{
}

// The base still creates the idle preset manager; the builder simply refers to the caller's
// instead.
BasicUIBuilder::BasicUIBuilder(DeclarativeUI::SmartComponent* inViewComponent, IPresetManager& inPresetManager,
                               int inSlot)
    : BasicUIBuilderManagers(), UIBuilder(inPresetManager, *mBasicMidiAssignmentManager, inViewComponent, inSlot)
{
}

BasicUIBuilder::~BasicUIBuilder() = default;

IParameterController* BasicUIBuilder::CreateParameterController(std::uint32_t inParamId,
                                                                DeclarativeUI::SmartComponent* inOwner,
                                                                DeclarativeUI::IViewControlled* inListener)
{
    // GetParameterTable exposes this same table, so a test can reach what the controllers are
    // bound to.
    return mParameters.CreateParameterController(inParamId, inOwner, inListener);
}

void BasicUIBuilder::RebindParameterController(IParameterController* inController, std::uint32_t inParamId)
{
    mParameters.RebindParameterController(inController, inParamId);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
