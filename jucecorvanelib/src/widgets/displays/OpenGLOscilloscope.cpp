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
// are the image's (y down). The column's pixels lie one after the other.
void BlendColumnRun(juce::PixelARGB* ioColumn, int inHeight, OpenGLOscilloscope::SColumnSpan& ioSpan, float inRowA,
                    float inAlphaA, float inRowB, float inAlphaB)
{
    const auto& pixels = TracePixels();
    const float top = std::min(inRowA, inRowB);
    const float bottom = std::max(inRowA, inRowB);
    const int first = std::max(0, static_cast<int>(std::floor(top)));
    const int last = std::min(inHeight - 1, static_cast<int>(std::ceil(bottom)));
    if (first > last)
        return;
    ioSpan.mFirst = std::min(ioSpan.mFirst, first);
    ioSpan.mLast = std::max(ioSpan.mLast, last);
    const float span = inRowB - inRowA;
    const float slope = span == 0.0f ? 0.0f : (inAlphaB - inAlphaA) / span;
    // A run of no height takes the second end's alpha.
    const float lowAlpha = span == 0.0f ? inAlphaB : std::min(inAlphaA, inAlphaB);
    const float highAlpha = span == 0.0f ? inAlphaB : std::max(inAlphaA, inAlphaB);
    auto blendAt = [&](int inRow, std::size_t inLevel) {
        if (inLevel == 0)
            return;
        // Over a transparent pixel the blend is the source itself.
        juce::PixelARGB& pixel = ioColumn[inRow];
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
    // The rows between lie within the run: the 8-bit level steps in 16.16 fixed point.
    constexpr double kOne = 65536.0;
    std::int64_t level = std::llround(
        (static_cast<double>(inAlphaA) + (first + 1 - static_cast<double>(inRowA)) * slope) * 255.0 * kOne + 0.5 * kOne);
    const std::int64_t step = std::llround(static_cast<double>(slope) * 255.0 * kOne);
    for (int row = first + 1; row < last; ++row, level += step)
        blendAt(row, static_cast<std::size_t>(std::clamp<std::int64_t>(level >> 16, 0, 255)));
    blendAt(last, clampedLevel(last));
}

} // namespace

void OpenGLOscilloscope::SSoftwareFrame::PaintStrips(const STraceGeometry& inGeometry, int inWidth, int inHeight)
{
    if (mWidth != inWidth || mHeight != inHeight)
    {
        mWidth = inWidth;
        mHeight = inHeight;
        mColumns.assign(static_cast<std::size_t>(inWidth) * static_cast<std::size_t>(inHeight), juce::PixelARGB(0, 0, 0, 0));
        mSpans.assign(static_cast<std::size_t>(inWidth), SColumnSpan{});
        mImage = juce::Image(juce::Image::ARGB, inWidth, inHeight, true, juce::SoftwareImageType());
    }
    const float flip = static_cast<float>(inHeight);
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
            const int firstColumn = std::max(0, static_cast<int>(std::ceil(std::min(x0, x1))));
            const int lastColumn =
                std::min(inWidth - 1, std::max(firstColumn, static_cast<int>(std::ceil(std::max(x0, x1))) - 1));
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                const float t = x1 == x0 ? 0.0f : std::clamp((static_cast<float>(column) - x0) / (x1 - x0), 0.0f, 1.0f);
                const float yA = a[i].y + (a[i + 1].y - a[i].y) * t;
                const float yB = b[i].y + (b[i + 1].y - b[i].y) * t;
                const std::size_t c = static_cast<std::size_t>(column);
                BlendColumnRun(mColumns.data() + c * static_cast<std::size_t>(inHeight), inHeight, mSpans[c], flip - yA,
                               strip.mFirstAlpha, flip - yB, strip.mSecondAlpha);
            }
        }
    }

    // Into the image by tiles of columns, only the rows the strips reached; the columns are
    // cleared behind for the next frame.
    mDirty.clear();
    juce::Image::BitmapData pixels(mImage, juce::Image::BitmapData::writeOnly);
    for (int tileX = 0; tileX < inWidth; tileX += kTileWidth)
    {
        const int tileEnd = std::min(inWidth, tileX + kTileWidth);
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
                    mColumns[static_cast<std::size_t>(column) * static_cast<std::size_t>(inHeight) + static_cast<std::size_t>(row)];
        }
        for (int column = tileX; column < tileEnd; ++column)
        {
            SColumnSpan& span = mSpans[static_cast<std::size_t>(column)];
            if (span.mFirst <= span.mLast)
            {
                auto* pixel = mColumns.data() + static_cast<std::size_t>(column) * static_cast<std::size_t>(inHeight);
                std::fill(pixel + span.mFirst, pixel + span.mLast + 1, juce::PixelARGB(0, 0, 0, 0));
            }
            span = SColumnSpan{};
        }
        mDirty.addWithoutMerging({tileX, rows.mFirst, tileEnd - tileX, rows.mLast - rows.mFirst + 1});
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
    STraceGeometry& g = outGeometry;
    for (Polyline* line : {&g.mTrace, &g.mBandUpper, &g.mBandLower, &g.mGlowUpper, &g.mGlowLower, &g.mHazeTop,
                           &g.mHazeBottom, &g.mHazeMiddle})
        line->clear();
    const float h = static_cast<float>(inHeight / 2);
    const float w = inBandHalfWidth;
    auto yOf = [&](int i) { return inValues[i] * h * inZoom + h; };

    g.mHazeTop.push_back({0.0f, h + 0.3f * h});
    g.mHazeBottom.push_back({0.0f, h - 0.3f * h});
    g.mHazeMiddle.push_back({0.0f, h});
    g.mBandUpper.push_back({0.0f, h + w});
    g.mBandLower.push_back({0.0f, h - w});
    g.mGlowUpper.push_back({0.0f, h + 0.1f * h});
    g.mGlowLower.push_back({0.0f, h - 0.1f * h});
    g.mTrace.push_back({0.0f, h});

    float minimum = h;
    float maximum = h;
    // Narrow widths would give segments of no column.
    const int segment = std::max(1, inWidth / 15);
    const int halfSegment = inWidth / 30;
    for (int i = 1; i <= inWidth - 2; ++i)
    {
        const float x = static_cast<float>(i);
        const float y = yOf(i);
        g.mGlowUpper.push_back({x, y + 0.1f * h});
        g.mGlowLower.push_back({x, y - 0.1f * h});
        g.mTrace.push_back({x, y});
        const float slope = yOf(i + 1) - y;
        const float n = 1.0f / std::sqrt(slope * slope + 1.0f);
        g.mBandUpper.push_back({x - slope * n * w, y + n * w});
        g.mBandLower.push_back({x + slope * n * w, y - n * w});
        if (y < minimum)
            minimum = y;
        else if (y > maximum)
            maximum = y;
        if (i % segment == segment - 1)
        {
            const float middleX = static_cast<float>(i - halfSegment);
            g.mHazeTop.push_back({middleX, maximum + 0.3f * h});
            g.mHazeBottom.push_back({middleX, minimum - 0.3f * h});
            g.mHazeMiddle.push_back({middleX, yOf(i - halfSegment)});
            minimum = y;
            maximum = y;
        }
    }
    const float lastX = static_cast<float>(inWidth - 1);
    g.mHazeTop.push_back({lastX, maximum + 0.3f * h});
    g.mHazeBottom.push_back({lastX, minimum - 0.3f * h});
    g.mHazeMiddle.push_back({lastX, (maximum + minimum) * 0.5f});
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

void OpenGLOscilloscope::RenderOpenGL()
{
    const int width = getWidth();
    const int height = getHeight();
    {
        // The timer and resizing write the values on the message thread; the pass may run on
        // the context's thread, so it reads them under their lock.
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        BuildGeometry(mDisplayValues.data(), columns, height, GetZoom(), GetBandHalfWidth(), mRenderGeometry);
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
    if (width <= 0 || height <= 0)
        return;
    {
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        BuildGeometry(mDisplayValues.data(), columns, height, GetZoom(), GetBandHalfWidth(), mSoftwareGeometry);
    }
    mSoftwareFrame.PaintStrips(mSoftwareGeometry, width, height);
    if (mSoftwareFrame.mDirty.isEmpty())
        return;
    // Everything outside the reached tiles is transparent: blending it would change nothing.
    const juce::Graphics::ScopedSaveState state(inGraphics);
    inGraphics.reduceClipRegion(mSoftwareFrame.mDirty);
    inGraphics.drawImageAt(mSoftwareFrame.mImage, 0, 0);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
