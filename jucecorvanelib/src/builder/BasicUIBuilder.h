#pragma once

#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/builder/UIBuilder.h"

#include <memory>

namespace Corvane {
namespace JuceCorvaneLib {

class IPresetManager;
class IMidiAssignmentManager;

namespace DeclarativeUI {

// The managers a builder without a plug-in works with: an idle preset manager and a MIDI
// assignment store that accepts the 16 x 130 table. Constructed before the builder that refers
// to them.
class BasicUIBuilderManagers
{
protected:
    BasicUIBuilderManagers();
    ~BasicUIBuilderManagers();

    std::unique_ptr<IPresetManager> mBasicPresetManager;
    std::unique_ptr<IMidiAssignmentManager> mBasicMidiAssignmentManager;
};

} // namespace DeclarativeUI

// A concrete builder over an in-memory parameter table, for tools and tests: parameter names
// are decimal ids (the base builder's resolver), controllers come from the table.
class BasicUIBuilder : private DeclarativeUI::BasicUIBuilderManagers, public DeclarativeUI::UIBuilder
{
public:
    explicit BasicUIBuilder(DeclarativeUI::SmartComponent* inViewComponent, int inSlot = 0);
    // With the caller's preset manager in place of the idle one; it outlives the builder.
    BasicUIBuilder(DeclarativeUI::SmartComponent* inViewComponent, IPresetManager& inPresetManager, int inSlot = 0);
    ~BasicUIBuilder() override;

    DeclarativeUI::InMemoryParameterTable& GetParameterTable() { return mParameters; }

    IParameterController* CreateParameterController(std::uint32_t inParamId, DeclarativeUI::SmartComponent* inOwner,
                                                    DeclarativeUI::IViewControlled* inListener) override;
    void RebindParameterController(IParameterController* inController, std::uint32_t inParamId) override;

private:
    DeclarativeUI::InMemoryParameterTable mParameters;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
