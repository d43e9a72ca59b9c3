#pragma once

#include "jucecorvanelib/src/DeclarativeUI/IParameterController.h"

#include <cstdint>
#include <functional>
#include <set>
#include <utility>

namespace Corvane {
namespace JuceCorvaneLib {

// The edit gestures a widget has begun, by parameter id: each id is begun once and ended once,
// whatever ends the gesture (release, disablement, hiding, destruction), so that hosts never see
// a parameter left touched.
class EditBrackets
{
public:
    // The controller of the parameter an id names (not whichever record is current).
    using ControllerLookup = std::function<IParameterController*(std::uint32_t)>;

    explicit EditBrackets(ControllerLookup inLookup) : mLookup(std::move(inLookup)) {}

    // Opens the id's edit unless it is open.
    void Begin(std::uint32_t inParamId);
    void EndAllExcept(std::uint32_t inParamId);
    void EndAll();
    const std::set<std::uint32_t>& Open() const { return mOpen; }

private:
    ControllerLookup mLookup;
    std::set<std::uint32_t> mOpen;
};

} // namespace JuceCorvaneLib
} // namespace Corvane
