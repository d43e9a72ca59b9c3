#pragma once

// Helpers shared by the widget tests: a recording listener, a root smart component and plain
// parameters for tables filled by hand.
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace widgettest {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

// Writes "<event> <component>" into a journal shared with signal recorders.
class JournalListener : public DUI::ISmartComponentListener
{
public:
    explicit JournalListener(std::vector<std::string>& ioJournal)
        : ISmartComponentListener("journal"), mJournal(ioJournal)
    {
    }

    void onSmartComponentClicked(DUI::SmartComponent* inComponent, const juce::MouseEvent&) override
    {
        mJournal.push_back("Clicked " + inComponent->getName().toStdString());
    }
    void onSmartComponentStateChanged(DUI::SmartComponent* inComponent) override
    {
        mJournal.push_back("StateChanged " + inComponent->getName().toStdString());
    }

private:
    std::vector<std::string>& mJournal;
};

// A continuous parameter named "p<id>".
inline DUI::InMemoryParameterTable::SParameter PlainParameter(std::uint32_t inId)
{
    DUI::InMemoryParameterTable::SParameter parameter;
    parameter.mId = inId;
    parameter.mName = "p" + std::to_string(inId);
    return parameter;
}

} // namespace widgettest
