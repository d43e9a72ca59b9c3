#pragma once

// Small helpers of the GUI tests: XML snippets, a minimal shared record over the in-memory
// parameter table, a signal recorder, synthetic mouse events, generated image files, pixel
// probes, a repaint-recording cached image and a graphics context that records text instead
// of drawing it.
#include "jucecorvanelib/src/DeclarativeUI/InMemoryParameterTable.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/Signals.h"
#include "tests/support/CapturingSink.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <rapidxml/rapidxml.hpp>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {
namespace gui {

namespace DUI = Corvane::JuceCorvaneLib::DeclarativeUI;

// Captures the log lines of the framework's categories ("gui", "gui_event", "internal",
// "description", "init", "timing") at every level while it lives; the levels go back to their
// defaults afterwards.
class ScopedGuiLog
{
public:
    ScopedGuiLog();
    ~ScopedGuiLog();
    ScopedGuiLog(const ScopedGuiLog&) = delete;
    ScopedGuiLog& operator=(const ScopedGuiLog&) = delete;

    std::vector<std::string> LinesContaining(const std::string& inText) const { return mSink.LinesContaining(inText); }
    bool Contains(const std::string& inText) const { return !LinesContaining(inText).empty(); }
    std::string Text() const { return mSink.Text(); }
    void Clear() { mSink.Clear(); }

private:
    CapturingSink mSink;
};

// An XML text parsed into a document that lives as long as the snippet.
class XmlSnippet
{
public:
    explicit XmlSnippet(const std::string& inText);
    XmlSnippet(const XmlSnippet&) = delete;
    XmlSnippet& operator=(const XmlSnippet&) = delete;

    // The first element of the document.
    rapidxml::xml_node<char>* Root() const;
    // The first element of that name anywhere below the document (depth first), or null.
    rapidxml::xml_node<char>* Find(const std::string& inName) const;

private:
    std::vector<char> mText;
    std::unique_ptr<rapidxml::xml_document<char>> mDocument;
};

// A shared record wired to an in-memory parameter table, as a builder would leave it.
struct MinimalShared
{
    MinimalShared() { mShared.mParamControllerGenerator = &mTable; }

    DUI::InMemoryParameterTable mTable;
    DUI::SShared mShared;

    // Adds a continuous parameter, or a discrete one when items are given.
    DUI::InMemoryParameterTable::SParameter& AddParameter(std::uint32_t inId, const std::string& inName,
                                                          float inValue = 0.0f,
                                                          std::vector<std::string> inItems = {});
};

// Records the emissions of named signals of one object, as "name(args)" texts in order.
class SignalRecorder
{
public:
    // Listens to a signal of that signature (made on demand by the object when built in);
    // false when the object has no such signal.
    template <typename Signature>
    bool Listen(DUI::Signals& inSource, const std::string& inName);

    const std::vector<std::string>& Events() const { return mEvents; }
    void Clear() { mEvents.clear(); }

private:
    void Record(const std::string& inText) { mEvents.push_back(inText); }

    std::vector<std::string> mEvents;
    std::vector<boost::signals2::scoped_connection> mConnections;
};

// The editor's message pop-up as a GUI description holds it (title, message and three buttons),
// 200 x 100 at inX, inY, with inAttributes on its element.
std::string MessagePopupXml(int inX, int inY, const std::string& inAttributes = std::string());

// A mouse event on a component at a local position, as JUCE would deliver it.
juce::MouseEvent MakeMouseEvent(juce::Component& inComponent, juce::Point<float> inPosition,
                                juce::ModifierKeys inModifiers = juce::ModifierKeys::leftButtonModifier,
                                int inClicks = 1);
// A mouse event pressed at inDown and now at inNow (a drag when they differ).
juce::MouseEvent MakeDragEvent(juce::Component& inComponent, juce::Point<float> inDown, juce::Point<float> inNow,
                               juce::ModifierKeys inModifiers = juce::ModifierKeys::leftButtonModifier,
                               int inClicks = 1);

// Writes a generated image of one colour (PNG or JPEG by the extension) and answers its path.
std::string WriteImageFile(const std::string& inPath, int inWidth, int inHeight, juce::Colour inColour);

// The component and its children painted on a software image (never on the desktop).
juce::Image RenderComponent(juce::Component& inComponent);
juce::Colour PixelAt(const juce::Image& inImage, int inX, int inY);
// True when each colour channel is within one step and the alpha equal: the renderer's blend of a
// half alpha may round one step away from juce::Colour::overlaidWith.
bool WithinOneStep(juce::Colour inActual, juce::Colour inExpected);

// A cached image that records what JUCE asks it to repaint.
class RecordingCachedImage : public juce::CachedComponentImage
{
public:
    void paint(juce::Graphics&) override { ++mPaints; }
    bool invalidateAll() override
    {
        ++mInvalidateAll;
        return true;
    }
    bool invalidate(const juce::Rectangle<int>& inArea) override
    {
        mAreas.push_back(inArea);
        return true;
    }
    void releaseResources() override {}

    int mPaints = 0;
    int mInvalidateAll = 0;
    std::vector<juce::Rectangle<int>> mAreas;
};

// A software renderer that keeps the text drawn through it (the characters of its glyphs) and
// draws no glyph pixels, so that pixel checks never depend on font rendering.
class TextRecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit TextRecordingContext(const juce::Image& inImage) : juce::LowLevelGraphicsSoftwareRenderer(inImage) {}

    void drawGlyph(int inGlyphNumber, const juce::AffineTransform& inTransform) override;
    // Every character drawn, in drawing order.
    const std::string& Text() const { return mText; }

private:
    std::string mText;
};

// Paints a component with its children into a TextRecordingContext and answers the text drawn.
std::string RenderedText(juce::Component& inComponent);

// A software renderer that also keeps every path filled through it (strokes arrive as filled
// outlines) with the colour it was filled in and its bounds in device pixels.
class FillRecordingContext : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct SFill
    {
        juce::Colour mColour;
        juce::Rectangle<float> mBounds;
    };

    explicit FillRecordingContext(const juce::Image& inImage) : juce::LowLevelGraphicsSoftwareRenderer(inImage) {}
    ~FillRecordingContext() override;

    void setFill(const juce::FillType& inFill) override
    {
        mColour = inFill.colour;
        juce::LowLevelGraphicsSoftwareRenderer::setFill(inFill);
    }
    void fillPath(const juce::Path& inPath, const juce::AffineTransform& inTransform) override
    {
        mFills.push_back({mColour, inPath.getBoundsTransformed(inTransform)});
        juce::LowLevelGraphicsSoftwareRenderer::fillPath(inPath, inTransform);
    }

    std::vector<SFill> mFills;

private:
    juce::Colour mColour;
};

template <typename Signature>
struct SignalFormatter;

template <typename Signature>
bool SignalRecorder::Listen(DUI::Signals& inSource, const std::string& inName)
{
    auto* signal = inSource.GetSignal<Signature>(inName);
    if (!signal)
        return false;
    mConnections.emplace_back(signal->connect(SignalFormatter<Signature>::Make(inName, [this](const std::string& inText) {
        Record(inText);
    })));
    return true;
}

template <typename... Args>
struct SignalFormatter<void(Args...)>
{
    template <typename Sink>
    static std::function<void(Args...)> Make(const std::string& inName, Sink inSink)
    {
        return [inName, inSink](Args... inArgs) {
            std::string text = inName + "(";
            bool first = true;
            [[maybe_unused]] auto append = [&](const auto& inValue) {
                if (!first)
                    text += ",";
                first = false;
                text += juce::String(inValue).toStdString();
            };
            (append(inArgs), ...);
            inSink(text + ")");
        };
    }
};

} // namespace gui
} // namespace testsupport
