#pragma once

// Helpers shared by the widget tests: a recording listener and a root smart component.
#include "jucecorvanelib/src/DeclarativeUI/ISmartComponentListener.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"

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

} // namespace widgettest
