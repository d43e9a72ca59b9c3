#pragma once

// A smart component that fills itself with one colour: a child whose pixels say where it shows.
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <string>

namespace widgettest {

class ColourPatch : public Corvane::JuceCorvaneLib::DeclarativeUI::SmartComponent
{
public:
    ColourPatch(const std::string& inName, juce::Colour inColour) : SmartComponent(inName), mColour(inColour) {}
    void Draw(juce::Graphics& inGraphics) override { inGraphics.fillAll(mColour); }

    juce::Colour mColour;
};

} // namespace widgettest
