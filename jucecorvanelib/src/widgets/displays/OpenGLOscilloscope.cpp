#include "jucecorvanelib/src/widgets/displays/OpenGLOscilloscope.h"

#include "jucecorvanelib/src/DeclarativeUI/OpenGLViewContext.h"
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"

#include <juce_opengl/juce_opengl.h>

#include <algorithm>
#include <array>
#include <cmath>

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
// are the image's (y down).
void BlendColumnRun(juce::Image::BitmapData& ioPixels, int inColumn, float inRowA, float inAlphaA, float inRowB,
                    float inAlphaB)
{
    if (inColumn < 0 || inColumn >= ioPixels.width)
        return;
    const auto& pixels = TracePixels();
    const float top = std::min(inRowA, inRowB);
    const float bottom = std::max(inRowA, inRowB);
    const int first = std::max(0, static_cast<int>(std::floor(top)));
    const int last = std::min(ioPixels.height - 1, static_cast<int>(std::ceil(bottom)));
    const float span = inRowB - inRowA;
    const float slope = span == 0.0f ? 0.0f : (inAlphaB - inAlphaA) / span;
    // A run of no height takes the second end's alpha.
    const float lowAlpha = span == 0.0f ? inAlphaB : std::min(inAlphaA, inAlphaB);
    const float highAlpha = span == 0.0f ? inAlphaB : std::max(inAlphaA, inAlphaB);
    juce::uint8* line = ioPixels.getPixelPointer(inColumn, first);
    for (int row = first; row <= last; ++row, line += ioPixels.lineStride)
    {
        const float alpha = std::clamp(inAlphaA + (static_cast<float>(row) - inRowA) * slope, lowAlpha, highAlpha);
        const std::size_t level = static_cast<std::size_t>(alpha * 255.0f + 0.5f);
        if (level != 0)
            reinterpret_cast<juce::PixelARGB*>(line)->blend(pixels[level]);
    }
}

// The strips into an image: each quad fills the columns between its two vertices of the first
// polyline, each column from the first polyline to the second (GL's y up, the image's down).
void PaintStrips(const OpenGLOscilloscope::STraceGeometry& inGeometry, juce::Image& ioImage)
{
    const float flip = static_cast<float>(ioImage.getHeight());
    juce::Image::BitmapData pixels(ioImage, juce::Image::BitmapData::readWrite);
    for (const OpenGLOscilloscope::SStrip& strip : OpenGLOscilloscope::Strips(inGeometry))
    {
        if (!OpenGLOscilloscope::IsDrawable(strip))
            continue;
        const OpenGLOscilloscope::Polyline& a = *strip.mFirst;
        const OpenGLOscilloscope::Polyline& b = *strip.mSecond;
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
        {
            const float x0 = a[i].x;
            const float x1 = a[i + 1].x;
            const int firstColumn = static_cast<int>(std::ceil(std::min(x0, x1)));
            const int lastColumn = std::max(firstColumn, static_cast<int>(std::ceil(std::max(x0, x1))) - 1);
            for (int column = firstColumn; column <= lastColumn; ++column)
            {
                const float t = x1 == x0 ? 0.0f : std::clamp((static_cast<float>(column) - x0) / (x1 - x0), 0.0f, 1.0f);
                const float yA = a[i].y + (a[i + 1].y - a[i].y) * t;
                const float yB = b[i].y + (b[i + 1].y - b[i].y) * t;
                BlendColumnRun(pixels, column, flip - yA, strip.mFirstAlpha, flip - yB, strip.mSecondAlpha);
            }
        }
    }
}

} // namespace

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
    if (mSoftwareImage.getWidth() != width || mSoftwareImage.getHeight() != height)
        mSoftwareImage = juce::Image(juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    else
        mSoftwareImage.clear(mSoftwareImage.getBounds());
    {
        const std::lock_guard<std::mutex> lock(mDisplayMutex);
        const int columns = std::min(width, static_cast<int>(mDisplayValues.size()));
        BuildGeometry(mDisplayValues.data(), columns, height, GetZoom(), GetBandHalfWidth(), mSoftwareGeometry);
    }
    PaintStrips(mSoftwareGeometry, mSoftwareImage);
    inGraphics.drawImageAt(mSoftwareImage, 0, 0);
}

} // namespace JuceCorvaneLib
} // namespace Corvane
