#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace Corvane {
namespace JuceCorvaneLib {

const juce::Colour OpenGLOscilloscope::kTraceColour(70, 255, 198);

namespace {

void DrawGradientStrip(const OpenGLOscilloscope::SStrip& inStrip)
{
    using namespace juce::gl;
    const juce::Colour first = OpenGLOscilloscope::kTraceColour.withAlpha(inStrip.mFirstAlpha);
    const juce::Colour second = OpenGLOscilloscope::kTraceColour.withAlpha(inStrip.mSecondAlpha);
    glBegin(GL_QUADS);
    if (OpenGLOscilloscope::IsDrawable(inStrip))
    {
        const auto& a = *inStrip.mFirst;
        const auto& b = *inStrip.mSecond;
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
        {
            OpenGLHelpers::SetColour(first);
            glVertex2f(a[i + 1].x, a[i + 1].y);
            glVertex2f(a[i].x, a[i].y);
            OpenGLHelpers::SetColour(second);
            glVertex2f(b[i].x, b[i].y);
            glVertex2f(b[i + 1].x, b[i + 1].y);
        }
    }
    glEnd();
}

// The trace colour premultiplied at each 8-bit alpha, so that blending a pixel costs no colour
// arithmetic.
const std::array<juce::PixelARGB, 256>& TracePixels()
{
    static const std::array<juce::PixelARGB, 256> pixels = [] {
        std::array<juce::PixelARGB, 256> table{};
        for (std::size_t alpha = 0; alpha < table.size(); ++alpha)
            table[alpha] = OpenGLOscilloscope::kTraceColour.withAlpha(static_cast<juce::uint8>(alpha)).getPixelARGB();
        return table;
    }();
    return pixels;
}

// Blends a vertical run of one column, its alpha going linearly from one end to the other; rows
// are the component's (y down), of which the column holds those of the range, one after the
// other; the span is in those. The run's levels are those it has over the whole height, only
// the range's rows are blended.
void BlendColumnRun(juce::PixelARGB* ioColumn, int inHeight, juce::Range<int> inRows,
                    OpenGLOscilloscope::SColumnSpan& ioSpan, float inRowA, float inAlphaA, float inRowB, float inAlphaB)
{
    const auto& pixels = TracePixels();
    // Compared in float: a run may reach far past the int range.
    const float lastRow = static_cast<float>(inHeight - 1);
    const float top = std::floor(std::min(inRowA, inRowB));
    const float bottom = std::ceil(std::max(inRowA, inRowB));
    if (!(top <= lastRow && bottom >= 0.0f))
        return;
    const int first = static_cast<int>(std::max(0.0f, top));
    const int last = static_cast<int>(std::min(lastRow, bottom));
    const int shownFirst = std::max(first, inRows.getStart());
    const int shownLast = std::min(last, inRows.getEnd() - 1);
    if (shownFirst > shownLast)
        return;
    ioSpan.mFirst = std::min(ioSpan.mFirst, shownFirst - inRows.getStart());
    ioSpan.mLast = std::max(ioSpan.mLast, shownLast - inRows.getStart());
    const float span = inRowB - inRowA;
    const float slope = span == 0.0f ? 0.0f : (inAlphaB - inAlphaA) / span;
    // A run of no height takes the second end's alpha.
    const float lowAlpha = span == 0.0f ? inAlphaB : std::min(inAlphaA, inAlphaB);
    const float highAlpha = span == 0.0f ? inAlphaB : std::max(inAlphaA, inAlphaB);
    auto blendAt = [&](int inRow, std::size_t inLevel) {
        if (inLevel == 0 || inRow < shownFirst || inRow > shownLast)
            return;
        // Over a transparent pixel the blend is the source itself.
        juce::PixelARGB& pixel = ioColumn[inRow - inRows.getStart()];
        if (pixel.getNativeARGB() == 0)
            pixel = pixels[inLevel];
        else
            pixel.blend(pixels[inLevel]);
    };
    // The end rows may lie up to a row beyond the run's ends: their alpha is clamped.
    auto clampedLevel = [&](int inRow) {
        const float alpha = std::clamp(inAlphaA + (static_cast<float>(inRow) - inRowA) * slope, lowAlpha, highAlpha);
        return static_cast<std::size_t>(alpha * 255.0f + 0.5f);
    };
    blendAt(first, clampedLevel(first));
    if (last == first)
        return;
    // The rows between lie within the run: the 8-bit level steps in 16.16 fixed point from the
    // run's second row, whichever row the range starts at.
    constexpr double kOne = 65536.0;
    const std::int64_t step = std::llround(static_cast<double>(slope) * 255.0 * kOne);
    const int from = std::max(first + 1, shownFirst);
    std::int64_t level = std::llround(
        (static_cast<double>(inAlphaA) + (first + 1 - static_cast<double>(inRowA)) * slope) * 255.0 * kOne + 0.5 * kOne);
    level += static_cast<std::int64_t>(from - (first + 1)) * step;
    for (int row = from; row < std::min(last, shownLast + 1); ++row, level += step)
        blendAt(row, static_cast<std::size_t>(std::clamp<std::int64_t>(level >> 16, 0, 255)));
    blendAt(last, clampedLevel(last));
}

} // namespace

void OpenGLOscilloscope::SSoftwareFrame::PaintStrips(const STraceGeometry& inGeometry, int inWidth, int inHeight,
                                                     const juce::Rectangle<int>& inArea)
{
    const int width = inArea.getWidth();
    const int height = inArea.getHeight();
    if (mArea.getWidth() != width || mArea.getHeight() != height)
    {
        mColumns.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), juce::PixelARGB(0, 0, 0, 0));
        mSpans.assign(static_cast<std::size_t>(width), SColumnSpan{});
        mImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    }
    mArea = inArea;
    const float flip = static_cast<float>(inHeight);
    const juce::Range<int> areaRows(inArea.getY(), inArea.getBottom());
    for (const SStrip& strip : Strips(inGeometry))
    {
        if (!IsDrawable(strip))
            continue;
        const Polyline& a = *strip.mFirst;
        const Polyline& b = *strip.mSecond;
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
        {
            const float x0 = a[i].x;
            const float x1 = a[i + 1].x;
            // The columns a segment covers over the whole width (at least one, the left edge's
            // for a segment left of it), then those of the area.
            const int firstColumn = std::max(0, static_cast<int>(std::ceil(std::min(x0, x1))));
            const int lastColumn =
                std::min(inWidth - 1, std::max(firstColumn, static_cast<int>(std::ceil(std::max(x0, x1))) - 1));
            for (int column = std::max(firstColumn, inArea.getX()); column <= std::min(lastColumn, inArea.getRight() - 1);
                 ++column)
            {
                const float t = x1 == x0 ? 0.0f : std::clamp((static_cast<float>(column) - x0) / (x1 - x0), 0.0f, 1.0f);
                const float yA = a[i].y + (a[i + 1].y - a[i].y) * t;
                const float yB = b[i].y + (b[i + 1].y - b[i].y) * t;
                const std::size_t c = static_cast<std::size_t>(column - inArea.getX());
                BlendColumnRun(mColumns.data() + c * static_cast<std::size_t>(height), inHeight, areaRows, mSpans[c],
                               flip - yA, strip.mFirstAlpha, flip - yB, strip.mSecondAlpha);
            }
        }
    }

    // Into the image by tiles of columns, only the rows the strips reached; the columns are
    // cleared behind for the next frame.
    mDirty.clear();
    juce::Image::BitmapData pixels(mImage, juce::Image::BitmapData::writeOnly);
    for (int tileX = 0; tileX < width; tileX += kTileWidth)
    {
        const int tileEnd = std::min(width, tileX + kTileWidth);
        SColumnSpan rows;
        for (int column = tileX; column < tileEnd; ++column)
        {
            rows.mFirst = std::min(rows.mFirst, mSpans[static_cast<std::size_t>(column)].mFirst);
            rows.mLast = std::max(rows.mLast, mSpans[static_cast<std::size_t>(column)].mLast);
        }
        if (rows.mFirst > rows.mLast)
            continue;
        for (int row = rows.mFirst; row <= rows.mLast; ++row)
        {
            auto* line = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(row));
            for (int column = tileX; column < tileEnd; ++column)
                line[column] =
                    mColumns[static_cast<std::size_t>(column) * static_cast<std::size_t>(height) + static_cast<std::size_t>(row)];
        }
        for (int column = tileX; column < tileEnd; ++column)
        {
            SColumnSpan& span = mSpans[static_cast<std::size_t>(column)];
            if (span.mFirst <= span.mLast)
            {
                auto* pixel = mColumns.data() + static_cast<std::size_t>(column) * static_cast<std::size_t>(height);
                std::fill(pixel + span.mFirst, pixel + span.mLast + 1, juce::PixelARGB(0, 0, 0, 0));
            }
            span = SColumnSpan{};
        }
        mDirty.addWithoutMerging(
            {inArea.getX() + tileX, inArea.getY() + rows.mFirst, tileEnd - tileX, rows.mLast - rows.mFirst + 1});
    }
}

OpenGLOscilloscope::OpenGLOscilloscope(const std::string& inName,
                                       DeclarativeUI::IParameterControllerGenerator* inGenerator,
                                       const std::vector<std::uint32_t>& inParamIds)
    : Oscilloscope(inName, inGenerator, inParamIds, WidgetNames::kOpenGLOscilloscopeElement)
{
    SetContinuousRepaint(true);
}

OpenGLOscilloscope* OpenGLOscilloscope::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                               DeclarativeUI::SShared& ioShared)
{
    return CreateFrom<OpenGLOscilloscope>(inNode, inTitle, ioShared);
}

float OpenGLOscilloscope::GetBandHalfWidth() const
{
    const DeclarativeUI::OpenGLViewContext* context = GetRenderContext();
    const float width = context ? context->GetScaledLineWidth() / context->GetScale() : 1.0f * 3.4f;
    return std::max(kMinBandHalfWidth, width);
}

void OpenGLOscilloscope::BuildGeometry(const float* inValues, int inWidth, int inHeight, float inZoom,
                                       float inBandHalfWidth, STraceGeometry& outGeometry)
{
    // Even no column keeps the left edge's points.
    BuildGeometry(inValues, inWidth, inHeight, inZoom, inBandHalfWidth, 0, std::max(0, inWidth - 1), outGeometry);
}

void OpenGLOscilloscope::BuildGeometry(const float* inValues, int inWidth, int inHeight, float inZoom,
                                       float inBandHalfWidth, int inFirstColumn, int inLastColumn,
                                       STraceGeometry& outGeometry)
{
    STraceGeometry& g = outGeometry;
    for (Polyline* line : {&g.mTrace, &g.mBandUpper, &g.mBandLower, &g.mGlowUpper, &g.mGlowLower, &g.mHazeTop,
                           &g.mHazeBottom, &g.mHazeMiddle})
        line->clear();
    const float h = static_cast<float>(inHeight / 2);
    const float w = inBandHalfWidth;
    auto yOf = [&](int i) { return inValues[i] * h * inZoom + h; };

    // The trace's points: the left edge on the middle line, then one per column up to the last
    // but one. The band leans up to its half width sideways, so points that far past the
    // columns still reach them.
    const int reach = static_cast<int>(std::ceil(w)) + 1;
    const int lastPoint = std::max(0, inWidth - 2);
    const int firstShown = std::clamp(inFirstColumn - reach, 0, lastPoint);
    const int lastShown = std::clamp(inLastColumn + reach + 1, firstShown, lastPoint);
    for (int i = firstShown; i <= lastShown; ++i)
    {
        if (i == 0)
        {
            g.mBandUpper.push_back({0.0f, h + w});
            g.mBandLower.push_back({0.0f, h - w});
            g.mGlowUpper.push_back({0.0f, h + 0.1f * h});
            g.mGlowLower.push_back({0.0f, h - 0.1f * h});
            g.mTrace.push_back({0.0f, h});
            continue;
        }
        const float x = static_cast<float>(i);
        const float y = yOf(i);
        g.mGlowUpper.push_back({x, y + 0.1f * h});
        g.mGlowLower.push_back({x, y - 0.1f * h});
        g.mTrace.push_back({x, y});
        const float slope = yOf(i + 1) - y;
        const float n = 1.0f / std::sqrt(slope * slope + 1.0f);
        g.mBandUpper.push_back({x - slope * n * w, y + n * w});
        g.mBandLower.push_back({x + slope * n * w, y - n * w});
    }

    // The haze's vertices: the left edge, the end of each segment of the columns 1 to the last
    // but one, drawn at the segment's middle over its local extremes, and the right edge. There
    // are a few dozen at most; each is worked out from its own segment alone.
    // Narrow widths would give segments of no column.
    const int segment = std::max(1, inWidth / 15);
    const int halfSegment = inWidth / 30;
    const int firstEnd = segment == 1 ? 1 : segment - 1;
    const int segmentEnds = inWidth - 2 >= firstEnd ? (inWidth - 2 - firstEnd) / segment + 1 : 0;
    const int lastVertex = segmentEnds + 1;
    auto endOf = [&](int inVertex) { return firstEnd + (inVertex - 1) * segment; };
    auto xOf = [&](int inVertex) {
        if (inVertex == 0)
            return 0;
        return inVertex == lastVertex ? inWidth - 1 : endOf(inVertex) - halfSegment;
    };
    // The vertices of the spans that reach the columns; a span covers the columns from its left
    // vertex to before its right one, and at least the left one's.
    int firstVertex = lastVertex;
    int endVertex = -1;
    for (int span = 0; span < lastVertex; ++span)
    {
        if (xOf(span) <= inLastColumn && std::max(xOf(span), xOf(span + 1) - 1) >= inFirstColumn)
        {
            firstVertex = std::min(firstVertex, span);
            endVertex = span + 1;
        }
    }
    for (int vertex = firstVertex; vertex <= endVertex; ++vertex)
    {
        if (vertex == 0)
        {
            g.mHazeTop.push_back({0.0f, h + 0.3f * h});
            g.mHazeBottom.push_back({0.0f, h - 0.3f * h});
            g.mHazeMiddle.push_back({0.0f, h});
            continue;
        }
        // The extremes start from the previous segment's end (the middle line for the first).
        const int start = vertex == 1 ? 0 : endOf(vertex - 1);
        const int end = vertex == lastVertex ? inWidth - 2 : endOf(vertex);
        float minimum = vertex == 1 ? h : yOf(start);
        float maximum = minimum;
        for (int i = start + 1; i <= end; ++i)
        {
            const float y = yOf(i);
            if (y < minimum)
                minimum = y;
            else if (y > maximum)
                maximum = y;
        }
        const float x = static_cast<float>(xOf(vertex));
        g.mHazeTop.push_back({x, maximum + 0.3f * h});
        g.mHazeBottom.push_back({x, minimum - 0.3f * h});
        g.mHazeMiddle.push_back({x, vertex == lastVertex ? (maximum + minimum) * 0.5f : yOf(endOf(vertex) - halfSegment)});
    }
}

std::array<OpenGLOscilloscope::SStrip, 6> OpenGLOscilloscope::Strips(const STraceGeometry& inGeometry)
{
    return {{{&inGeometry.mHazeTop, 0.0f, &inGeometry.mHazeMiddle, 0.08f},
             {&inGeometry.mHazeBottom, 0.0f, &inGeometry.mHazeMiddle, 0.08f},
             {&inGeometry.mGlowUpper, 0.0f, &inGeometry.mTrace, 0.2f},
             {&inGeometry.mGlowLower, 0.0f, &inGeometry.mTrace, 0.2f},
             {&inGeometry.mBandUpper, 0.05f, &inGeometry.mTrace, 1.0f},
             {&inGeometry.mBandLower, 0.05f, &inGeometry.mTrace, 1.0f}}};
}

bool OpenGLOscilloscope::IsDrawable(const SStrip& inStrip)
{
    return inStrip.mFirst->size() == inStrip.mSecond->size() && inStrip.mFirst->size() != 1;
}

std::pair<int, int> OpenGLOscilloscope::VisibleColumns(int inWidth) const
{
    const DeclarativeUI::OpenGLViewContext* context = GetRenderContext();
    if (!context || context->GetViewportStack().empty() || context->GetScissorStack().empty())
        return {0, inWidth - 1};
    // The projection spreads the width over the viewport, the component's own area; the scissor
    // is the part of it the view shows.
    const juce::Rectangle<int> viewport = context->GetViewportStack().back();
    const juce::Rectangle<int> scissor = context->GetScissorStack().back();
    if (viewport.getWidth() <= 0)
        return {0, inWidth - 1};
    const double columnsPerPixel = static_cast<double>(inWidth) / viewport.getWidth();
    const double left = std::floor((scissor.getX() - viewport.getX()) * columnsPerPixel);
    const double right = std::ceil((scissor.getRight() - viewport.getX()) * columnsPerPixel);
    return {static_cast<int>(std::clamp(left, 0.0, static_cast<double>(inWidth))),
            static_cast<int>(std::clamp(right, 0.0, static_cast<double>(inWidth)))};
}

void OpenGLOscilloscope::RenderOpenGL()
{
    const int width = getWidth();
    const int height = getHeight();
    const auto [firstColumn, lastColumn] = VisibleColumns(width);
    {
        // The timer and resizing write the values on the message thread; the pass may run on
        // the context's thread, so it reads them under their lock.
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        BuildGeometry(mDisplayValues.data(), columns, height, GetZoom(), GetBandHalfWidth(), firstColumn, lastColumn,
                      mRenderGeometry);
    }
    juce::gl::glOrtho(0.0, static_cast<double>(width), 0.0, static_cast<double>(height), -10.0, 10.0);
    for (const SStrip& strip : Strips(mRenderGeometry))
        DrawGradientStrip(strip);
}

void OpenGLOscilloscope::Draw(juce::Graphics& inGraphics)
{
    SmartComponent::Draw(inGraphics);
    if (GetRenderContext() == nullptr)
        DrawStripsInSoftware(inGraphics);
}

void OpenGLOscilloscope::DrawStripsInSoftware(juce::Graphics& inGraphics)
{
    const int width = getWidth();
    const int height = getHeight();
    // Only the part the paint shows is blended: a display far larger than its view costs what
    // the view holds.
    const juce::Rectangle<int> area = inGraphics.getClipBounds().getIntersection(getLocalBounds());
    if (area.isEmpty())
        return;
    {
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        BuildGeometry(mDisplayValues.data(), columns, height, GetZoom(), GetBandHalfWidth(), area.getX(),
                      area.getRight() - 1, mSoftwareGeometry);
    }
    mSoftwareFrame.PaintStrips(mSoftwareGeometry, width, height, area);
    if (mSoftwareFrame.mDirty.isEmpty())
        return;
    // Everything outside the reached tiles is transparent: blending it would change nothing.
    const juce::Graphics::ScopedSaveState state(inGraphics);
    inGraphics.reduceClipRegion(mSoftwareFrame.mDirty);
    inGraphics.drawImageAt(mSoftwareFrame.mImage, area.getX(), area.getY());
}

} // namespace JuceCorvaneLib
} // namespace Corvane
