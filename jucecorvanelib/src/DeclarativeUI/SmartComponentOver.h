#pragma once

#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

namespace Corvane {
namespace JuceCorvaneLib {
namespace DeclarativeUI {

// A component that paints its hover colour while the mouse is over it and announces it:
// signals "MouseEnterVoid" and "MouseExitVoid".
class SmartComponentOver : public SmartComponent
{
public:
    explicit SmartComponentOver(const std::string& inName);
    ~SmartComponentOver() override;

    void mouseEnter(const juce::MouseEvent& inEvent) override;
    void mouseExit(const juce::MouseEvent& inEvent) override;

private:
    boost::signals2::signal<void()> mMouseEnter;
    boost::signals2::signal<void()> mMouseExit;
};

} // namespace DeclarativeUI
} // namespace JuceCorvaneLib
} // namespace Corvane
