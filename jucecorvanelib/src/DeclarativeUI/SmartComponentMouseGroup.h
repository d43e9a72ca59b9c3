#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// A group that counts as hovered while the mouse is over it or over any of its children, so a
// group of controls lights up as one.
class SmartComponentMouseGroup : public SmartComponent
{
public:
    explicit SmartComponentMouseGroup(const std::string& inName);
    ~SmartComponentMouseGroup() override;

    bool IsHovered() const override;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
