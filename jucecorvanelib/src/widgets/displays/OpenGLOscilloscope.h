#pragma once

#include "jucecorvanelib/src/widgets/displays/Oscilloscope.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace Corvane {
namespace JuceCorvaneLib {

// The oscilloscope drawn as a glowing band over a haze that follows the local extremes, with no
// texts. An OpenGL view renders it every frame; without one it paints the same strips itself.
class OpenGLOscilloscope : public Oscilloscope
{
public:
    using Polyline = std::vector<juce::Point<float>>;

    // The polylines of one frame, in the component's pixels with y pointing up.
    struct STraceGeometry
    {
        Polyline mTrace;
        Polyline mBandUpper;
        Polyline mBandLower;
        Polyline mGlowUpper;
        Polyline mGlowLower;
        Polyline mHazeTop;
        Polyline mHazeBottom;
        Polyline mHazeMiddle;
    };

    // A strip filled between two polylines, each vertex in its polyline's alpha of the trace colour.
    struct SStrip
    {
        const Polyline* mFirst;
        float mFirstAlpha;
        const Polyline* mSecond;
        float mSecondAlpha;
    };

    static const juce::Colour kTraceColour;
    // The band's half width never goes below this (pixels).
    static constexpr float kMinBandHalfWidth = 1.5f;

    OpenGLOscilloscope(const std::string& inName, DeclarativeUI::IParameterControllerGenerator* inGenerator,
                       const std::vector<std::uint32_t>& inParamIds);

    // "opengl_oscilloscope": as "oscilloscope".
    static OpenGLOscilloscope* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                      DeclarativeUI::SShared& ioShared);

    void Draw(juce::Graphics& inGraphics) override;
    void RenderOpenGL() override;

    // The frame's polylines from the display values (one per column); the vectors keep their
    // storage between frames.
    static void BuildGeometry(const float* inValues, int inWidth, int inHeight, float inZoom, float inBandHalfWidth,
                              STraceGeometry& outGeometry);
    // The same polylines cut to the stretch that reaches the columns first to last: each
    // polyline holds the run of the whole one whose segments reach them, so that a frame of a
    // display far wider than what is seen costs what is seen.
    static void BuildGeometry(const float* inValues, int inWidth, int inHeight, float inZoom, float inBandHalfWidth,
                              int inFirstColumn, int inLastColumn, STraceGeometry& outGeometry);
    // The six strips in drawing order: haze, glow, then the band over the trace.
    static std::array<SStrip, 6> Strips(const STraceGeometry& inGeometry);
    // A strip is drawn only between polylines of the same length other than 1.
    static bool IsDrawable(const SStrip& inStrip);

    // The view's scaled line width over its scale; the default line width without a view.
    float GetBandHalfWidth() const;

    // The rows of one column that a frame's strips reached (none while first > last).
    struct SColumnSpan
    {
        int mFirst = std::numeric_limits<int>::max();
        int mLast = -1;
    };

private:
    // The strips painted without a context over one area of the component (the part a paint
    // shows): blended column by column into a buffer of the area whose columns lie in memory one
    // after the other, copied into the area's image only where they reached.
    struct SSoftwareFrame
    {
        static constexpr int kTileWidth = 32;

        // The geometry is in the component's pixels, y up over its height.
        void PaintStrips(const STraceGeometry& inGeometry, int inWidth, int inHeight, const juce::Rectangle<int>& inArea);

        juce::Rectangle<int> mArea;                // in the component
        std::vector<juce::PixelARGB> mColumns;     // column-major, transparent outside the spans
        std::vector<SColumnSpan> mSpans;           // rows of the area
        juce::Image mImage;                        // the area's pixels
        juce::RectangleList<int> mDirty;           // the tiles this frame reached, in the component
    };

    // The columns the render pass's scissor leaves visible, or all of them.
    std::pair<int, int> VisibleColumns(int inWidth) const;
    void DrawStripsInSoftware(juce::Graphics& inGraphics);

    STraceGeometry mRenderGeometry;   // render pass only
    STraceGeometry mSoftwareGeometry; // message thread only
    SSoftwareFrame mSoftwareFrame;    // message thread only
};

} // namespace JuceCorvaneLib
} // namespace Corvane
