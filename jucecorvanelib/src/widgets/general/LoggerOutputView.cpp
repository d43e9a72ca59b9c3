/*
 * Shows log lines in an editor while keeping logging threads away from it. Write only queues a
 * line, and a timer on the message thread moves the queued lines into the editor.
 * RegisterAsLoggerOutput has to be called before the log sends lines here.
 */
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"

#include "jucecorvanelib/src/DeclarativeUI/WidgetLog.h"
#include "jucecorvanelib/src/LookAndFeel/JuceText.h"

namespace Corvane {
namespace JuceCorvaneLib {

namespace {

constexpr juce::uint32 kLevelColours[kLogLevelCount] = {0xFF0000FF, 0xFF000000, 0xFF000000, 0xFFFFA500,
                                                        0xFFFF0000, 0xFF800080, 0xFFFF0000};

} // namespace

int LoggerOutputView::CodeTok::readNextToken(juce::CodeDocument::Iterator& ioSource)
{
    juce::String line;
    while (!ioSource.isEOF() && ioSource.peekNextChar() != '\n')
        line += juce::String::charToString(ioSource.nextChar());
    // The highest level named in the line wins. A line that names none keeps the previous type, so
    // continuation lines share the colour of their message.
    for (int level = 0; level < kLogLevelCount; ++level)
        if (line.contains(GetLogLevelName(static_cast<ELogLevel>(level))))
            mCurrentType = level;
    // Steps over the newline, where the next call would otherwise stop at once and never advance.
    ioSource.skip();
    return mCurrentType;
}

juce::CodeEditorComponent::ColourScheme LoggerOutputView::CodeTok::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    // Token types are indexes into the scheme, so the entries must be added in level order.
    for (int level = 0; level < kLogLevelCount; ++level)
        scheme.set(GetLogLevelName(static_cast<ELogLevel>(level)), juce::Colour(kLevelColours[level]));
    return scheme;
}

LoggerOutputView::LoggerOutputView(const std::string& inName) : SmartComponent(inName)
{
    addAndMakeVisible(mEditor);
    startTimer(kDrainIntervalMs);
}

LoggerOutputView::~LoggerOutputView()
{
    // First, so that no logging thread is still inside Write when the queue goes.
    CLog::getInstance()->ClearOutput(this);
    stopTimer();
}

void LoggerOutputView::RegisterAsLoggerOutput()
{
    CLog::getInstance()->SetOutput(this);
}

void LoggerOutputView::Write(const std::string& inLine)
{
    mQueue.Push(inLine);
}

void LoggerOutputView::OnResized()
{
    mEditor.setBounds(0, 0, getWidth(), getHeight());
}

void LoggerOutputView::DrainQueuedLines()
{
    juce::String text;
    // Limited to one queue's worth, so that busy writers cannot hold the message thread here.
    mQueue.Drain(mQueue.GetCapacity(), [&](const std::string& inLine) { text += ToJuceString(inLine); });
    if (text.isNotEmpty())
        mEditor.insertTextAtCaret(text);
}

void LoggerOutputView::timerCallback()
{
    widgetlog::Guarded(getName().toStdString(), "timerCallback", [&] { DrainQueuedLines(); });
}

} // namespace JuceCorvaneLib
} // namespace Corvane
