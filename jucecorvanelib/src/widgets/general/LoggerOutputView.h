#pragma once

#include "basictools/logger/CLog.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "jucecorvanelib/src/widgets/general/LogLineQueue.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <string>

namespace Corvane {
namespace JuceCorvaneLib {

// "logger_output": the plug-in's log while it runs, each line coloured by its level. Lines come
// from whatever thread logs: Write only queues them (never blocking, dropping and counting on
// overflow), and a message-thread timer appends them to the view.
class LoggerOutputView : public DeclarativeUI::SmartComponent, public CLog::Output, private juce::Timer
{
public:
    // A line takes the colour of the last level name it contains, or the previous line's.
    class CodeTok : public juce::CodeTokeniser
    {
    public:
        int readNextToken(juce::CodeDocument::Iterator& ioSource) override;
        juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    private:
        int mCurrentType = kLogDebug;
    };

    static constexpr int kDrainIntervalMs = 50;
    static constexpr std::size_t kQueueCapacity = 1024;
    static constexpr std::size_t kLineReserve = 256;

    explicit LoggerOutputView(const std::string& inName);
    ~LoggerOutputView() override;

    // Makes the view the output of the process's logger, replacing any other.
    void RegisterAsLoggerOutput();

    // Any thread.
    void Write(const std::string& inLine) override;
    void OnResized() override;
    // Appends the queued lines to the view (message thread).
    void DrainQueuedLines();

    std::uint64_t GetDroppedLineCount() const { return mQueue.GetDroppedCount(); }
    const juce::CodeDocument& GetDocument() const { return mDocument; }
    juce::CodeEditorComponent& GetEditor() { return mEditor; }

private:
    void timerCallback() override;

    LogLineQueue mQueue{kQueueCapacity, kLineReserve};
    CodeTok mTokeniser;
    juce::CodeDocument mDocument;
    juce::CodeEditorComponent mEditor{mDocument, &mTokeniser};
};

} // namespace JuceCorvaneLib
} // namespace Corvane
