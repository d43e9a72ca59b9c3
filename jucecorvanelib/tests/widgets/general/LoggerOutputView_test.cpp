/*
 * Tests a view that shows log lines, from three sides: the tokeniser that gives each line one log
 * level, the queue between Write and the document, and the view's place as the log's output. Text
 * handed to Write stays queued until DrainQueuedLines moves it into the document, so the tests
 * drain by hand instead of waiting for a timer. The registration test works on the process-wide
 * CLog instance and ends with its output null again.
 */
#include "jucecorvanelib/src/widgets/general/LoggerOutputView.h"

#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace LoggerOutputView_test {

namespace {

using namespace Corvane::JuceCorvaneLib;

// The token type of every line of a text, as the view's tokeniser reads them in order.
std::vector<int> LineTypes(const juce::String& inText)
{
    juce::CodeDocument document;
    document.replaceAllContent(inText);
    LoggerOutputView::CodeTok tokeniser;
    juce::CodeDocument::Iterator iterator(document);
    std::vector<int> types;
    // Ends only because readNextToken consumes input on each call. A whole line is one token, so
    // the result has one entry per line.
    while (!iterator.isEOF())
        types.push_back(tokeniser.readNextToken(iterator));
    return types;
}

TEST(LoggerOutputView, LineColours)
{
    struct Case
    {
        const char* mText;
        std::vector<int> mTypes;
    };
    // The level comes from the whole line: "x | info | contains assert" gives kLogAssert although
    // info stands first. "continued" names no level and repeats the kLogWarning of the line above
    // it, while "plain" has no line above and gets kLogDebug.
    const Case cases[] = {
        {"plain", {kLogDebug}},
        {"a | warning | low\ncontinued", {kLogWarning, kLogWarning}},
        {"x | info | contains assert", {kLogAssert}},
        {"assert then info", {kLogAssert}},
        {"error and info", {kLogError}},
        {"except\nnotice\ndebug", {kLogExcept, kLogNotice, kLogDebug}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mText);
        EXPECT_EQ(LineTypes(test.mText), test.mTypes);
    }
    LoggerOutputView::CodeTok tokeniser;
    const auto scheme = tokeniser.getDefaultColourScheme();
    // ARGB values indexed by the numeric ELogLevel, so reordering that enum breaks this table.
    const juce::uint32 expected[] = {0xFF0000FF, 0xFF000000, 0xFF000000, 0xFFFFA500, 0xFFFF0000, 0xFF800080, 0xFFFF0000};
    ASSERT_EQ(scheme.types.size(), 7);
    for (int level = 0; level < 7; ++level)
    {
        EXPECT_EQ(scheme.types[level].name, GetLogLevelName(static_cast<ELogLevel>(level)));
        EXPECT_EQ(scheme.types[level].colour.getARGB(), expected[level]);
    }
}

TEST(LoggerOutputView, LinesReachTheViewOnTheTimer)
{
    LoggerOutputView view("log");
    view.setSize(300, 200);
    EXPECT_EQ(view.GetEditor().getBounds(), juce::Rectangle<int>(0, 0, 300, 200));
    view.Write("first | warning | one\n");
    view.Write("bad \xC3( byte\n");
    EXPECT_EQ(view.GetDocument().getAllContent(), "") << "nothing before the timer";
    view.DrainQueuedLines();
    const juce::String text = view.GetDocument().getAllContent();
    EXPECT_TRUE(text.startsWith("first | warning | one\n"));
    EXPECT_TRUE(text.contains(juce::String::charToString(0xFFFD))) << "malformed UTF-8 shows as a replacement";
    EXPECT_TRUE(text.endsWith("( byte\n"));
}

TEST(LoggerOutputView, FullQueueDropsAndCounts)
{
    LoggerOutputView view("log");
    for (std::size_t line = 0; line < LoggerOutputView::kQueueCapacity + 5; ++line)
        view.Write("line " + std::to_string(line) + "\n");
    EXPECT_EQ(view.GetDroppedLineCount(), 5u);
    view.DrainQueuedLines();
    // The extra line is the empty one that a CodeDocument keeps after a final newline.
    EXPECT_EQ(view.GetDocument().getNumLines(), static_cast<int>(LoggerOutputView::kQueueCapacity) + 1);
    view.Write("after\n");
    view.DrainQueuedLines();
    EXPECT_TRUE(view.GetDocument().getAllContent().endsWith("after\n"));
}

TEST(LoggerOutputView, RegistrationBelongsToItsView)
{
    CLog* log = CLog::getInstance();
    auto first = std::make_unique<LoggerOutputView>("first");
    first->RegisterAsLoggerOutput();
    auto second = std::make_unique<LoggerOutputView>("second");
    second->RegisterAsLoggerOutput();
    EXPECT_EQ(log->mOutput.load(), second.get()) << "the second view takes over";
    // A dying view may clear the log's output only while the output still points at itself.
    // Clearing it regardless would cut off the second view, and never clearing it would leave a
    // dangling pointer once the second is gone.
    first.reset();
    EXPECT_EQ(log->mOutput.load(), second.get()) << "the first view leaves the second registered";
    log->buildLog("gui", kLogError, "to the second");
    second->DrainQueuedLines();
    EXPECT_TRUE(second->GetDocument().getAllContent().contains("to the second"));
    second.reset();
    EXPECT_EQ(log->mOutput.load(), nullptr);
    log->buildLog("gui", kLogError, "after the views"); // reaches no view
}

} // namespace

} // namespace LoggerOutputView_test
} // namespace
