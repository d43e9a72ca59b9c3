// The software renderers of the GUI tests, whose virtual functions (with JUCE's renderer templates
// beneath them) are emitted here once, optimised in the sanitizer tree, instead of unoptimised in
// every test unit that paints through one: most of a GUI test's time is spent in these loops.
#include "tests/support/gui/DrawingCounter.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <algorithm>

namespace testsupport {
namespace gui {

DrawingCounter::~DrawingCounter() = default;

FillRecordingContext::~FillRecordingContext() = default;

void TextRecordingContext::drawGlyph(int inGlyphNumber, const juce::AffineTransform&)
{
    // Back from glyph to character through the current font's own mapping of printable ASCII.
    const juce::Font font = getFont();
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    juce::String printable;
    for (juce::juce_wchar c = 32; c < 127; ++c)
        printable += juce::String::charToString(c);
    font.getGlyphPositions(printable, glyphs, offsets);
    for (int i = 0; i < glyphs.size() && i < printable.length(); ++i)
    {
        if (glyphs[i] == inGlyphNumber)
        {
            mText += static_cast<char>(printable[i]);
            return;
        }
    }
    mText += '?';
}

std::string RenderedText(juce::Component& inComponent)
{
    juce::Image image(juce::Image::ARGB, std::max(1, inComponent.getWidth()), std::max(1, inComponent.getHeight()), true,
                      juce::SoftwareImageType());
    TextRecordingContext context(image);
    juce::Graphics graphics(context);
    inComponent.paintEntireComponent(graphics, true);
    return context.Text();
}

} // namespace gui
} // namespace testsupport
