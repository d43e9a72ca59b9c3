/*
 * Draws the pictures of the plug-in's GUI in code and writes them as PNG files, one folder for
 * each size the GUI description names. WriteAll loads the font, reads the sizes, and for each one
 * has DrawImages produce the named images that it then saves. The drawing functions work in the
 * units of the 100 % layout on a Canvas, which maps those units to the pixels of the requested
 * size. Coordinates here therefore have to agree with the GUI description's, not with any pixel
 * size. Drawing uses fixed numbers only, so the same inputs give the same pictures.
 */
#include "tools/gui-art/GuiArt.h"

#include "preampprocessor/src/controller/PreampVuMeter.h"

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace guiart {

namespace {

// Panel colours.
const juce::Colour kPanelTop{0xff3a3d42};
const juce::Colour kPanelBottom{0xff25272b};
const juce::Colour kHeaderColour{0xff17181b};
const juce::Colour kLegendColour{0xffd9d4c7};
const juce::Colour kAccentColour{0xffe0a030};
const juce::Colour kLineColour{0xff505359};

// The layout the description places its components on, at 100 % (pixels of the view).
constexpr int kViewWidth = 800;
constexpr int kHeaderHeight = 60;
// Two strips side by side fill the view: 2 x 400 = 800.
constexpr int kStripWidth = 400;
constexpr int kStripHeight = 380;
// Where the header's preset toolbar begins.
constexpr float kToolbarX = 100.0f;

struct SLegend
{
    // The text is centred on mCentreX, while mY is the top of its 14-unit box and not the
    // baseline.
    const char* mText;
    float mCentreX;
    float mY;
};

// Legends of one strip, under or beside the controls of gui_xml/channels.xml.
constexpr SLegend kStripLegends[] = {
    {"CLIP", 244.0f, 58.0f},      {"GAIN", 318.0f, 132.0f},      {"LOW FREQ", 48.0f, 228.0f},
    {"LOW GAIN", 122.0f, 228.0f}, {"PRES FREQ", 196.0f, 228.0f}, {"PRES GAIN", 270.0f, 228.0f},
    {"HIGH GAIN", 344.0f, 228.0f}, {"HP FREQ", 48.0f, 328.0f},   {"TRIM", 122.0f, 328.0f},
    {"CIRCUIT", 200.0f, 314.0f},  {"PHASE", 256.0f, 314.0f},     {"EQ", 312.0f, 314.0f},
    {"HP", 368.0f, 314.0f},
};
// Knobs of one strip whose travel gets dots around it: centre and radius of the dot ring.
struct SKnobRing
{
    float mCentreX;
    float mCentreY;
    float mRadius;
};
// Each radius is half a knob's size plus 6, so the dots lie just outside the knob image: 96 / 2 +
// 6 = 54 and 56 / 2 + 6 = 34. The centres share their x with the knob legends above, so a knob
// that moves needs both tables changed.
constexpr SKnobRing kStripRings[] = {{318.0f, 82.0f, 54.0f},  {48.0f, 198.0f, 34.0f},  {122.0f, 198.0f, 34.0f},
                                     {196.0f, 198.0f, 34.0f}, {270.0f, 198.0f, 34.0f}, {344.0f, 198.0f, 34.0f},
                                     {48.0f, 298.0f, 34.0f},  {122.0f, 298.0f, 34.0f}};
// Legends of the header, under the global controls of gui_xml/globals.xml.
constexpr SLegend kHeaderLegends[] = {{"PRESETS", 358.0f, 44.0f}, {"LINK", 440.0f, 44.0f},  {"M/S", 490.0f, 44.0f},
                                      {"BYPASS", 540.0f, 44.0f}, {"LEARN", 590.0f, 44.0f},
                                      {"MIDI", 628.0f, 44.0f},   {"VU CALIBRATION", 720.0f, 44.0f}};

int Scaled(int inSize, float inScale)
{
    // Rounds to the nearest pixel, so 24 units at 0.9 (21.6) become 22. The lower bound of 1 keeps
    // a very small scale from asking for an empty image.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(inSize) * inScale)));
}

// A cleared image of the 100 % size times the scale, with a graphics that draws in 100 % units.
class Canvas
{
public:
    Canvas(int inWidth, int inHeight, float inScale)
        : mImage(juce::Image::ARGB, Scaled(inWidth, inScale), Scaled(inHeight, inScale), true,
                 juce::SoftwareImageType()),
          mGraphics(mImage)
    {
        // The factor is taken from the rounded pixel size, not from the scale asked for. A height
        // of 24 at 0.9 has 22 pixels and a factor of 22 / 24, about 0.917, so the drawing reaches
        // exactly to the last row. Width and height can differ slightly in their factors for the
        // same reason.
        mGraphics.addTransform(juce::AffineTransform::scale(static_cast<float>(mImage.getWidth()) / inWidth,
                                                            static_cast<float>(mImage.getHeight()) / inHeight));
        mGraphics.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    }

    juce::Graphics& G() { return mGraphics; }
    // A juce::Image is a counted handle to its pixels, so an image copied from here stays valid
    // after the canvas is gone.
    juce::Image& Image() { return mImage; }

private:
    // Declared before the graphics, which is constructed on it and has to be destroyed first.
    juce::Image mImage;
    juce::Graphics mGraphics;
};

juce::Font FontOf(const juce::Typeface::Ptr& inTypeface, float inHeight)
{
    return juce::Font(inTypeface).withHeight(inHeight);
}

void DrawLegend(juce::Graphics& ioGraphics, const juce::Typeface::Ptr& inTypeface, const SLegend& inLegend,
                float inHeight = 11.0f)
{
    // Only the font is set here; the colour is whatever the caller set last.
    ioGraphics.setFont(FontOf(inTypeface, inHeight));
    // The box reaches 50 units to each side of the centre, and the final false turns the ellipsis
    // off for a text that is too wide.
    ioGraphics.drawText(inLegend.mText, juce::Rectangle<float>(inLegend.mCentreX - 50.0f, inLegend.mY, 100.0f, 14.0f),
                        juce::Justification::centred, false);
}

void DrawBrushedBackground(juce::Graphics& ioGraphics, float inWidth, float inHeight)
{
    ioGraphics.setGradientFill(juce::ColourGradient(kPanelTop, 0.0f, 0.0f, kPanelBottom, 0.0f, inHeight, false));
    ioGraphics.fillRect(0.0f, 0.0f, inWidth, inHeight);
    // Fine horizontal lines from a fixed pattern: the same bytes on every run.
    for (int line = 0; line < static_cast<int>(inHeight); line += 3)
    {
        const float alpha = 0.025f + 0.02f * static_cast<float>((line * 7) % 5) / 4.0f;
        ioGraphics.setColour(juce::Colours::white.withAlpha(alpha));
        ioGraphics.fillRect(0.0f, static_cast<float>(line), inWidth, 1.0f);
    }
}

void DrawScrew(juce::Graphics& ioGraphics, float inX, float inY)
{
    // The position is the screw's centre: a head of radius 5 with a diagonal slot that ends inside
    // it.
    ioGraphics.setColour(juce::Colour(0xff8a8d92));
    ioGraphics.fillEllipse(inX - 5.0f, inY - 5.0f, 10.0f, 10.0f);
    ioGraphics.setColour(juce::Colour(0xff45474b));
    ioGraphics.drawLine(inX - 3.5f, inY - 3.5f, inX + 3.5f, inY + 3.5f, 1.5f);
}

SImage DrawHeader(float inScale, const juce::Typeface::Ptr& inTypeface)
{
    Canvas canvas(kViewWidth, kHeaderHeight, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(kHeaderColour);
    g.fillRect(0, 0, kViewWidth, kHeaderHeight);
    g.setColour(kAccentColour);
    // The accent bar takes the bottom 3 units of the header, from y 57 to 60.
    g.fillRect(0.0f, kHeaderHeight - 3.0f, static_cast<float>(kViewWidth), 3.0f);
    // The logo keeps to the left of the preset toolbar (gui_xml/globals.xml).
    g.setFont(FontOf(inTypeface, 21.0f));
    // The box is 100 - 14 = 86 wide and starts at 10, so it ends at 96, short of the toolbar at
    // 100.
    g.drawText("TOLVA-PRE", juce::Rectangle<float>(10.0f, 10.0f, kToolbarX - 14.0f, 24.0f),
               juce::Justification::centredLeft, false);
    // This colour also serves the legends drawn in the loop below, which set none of their own.
    g.setColour(kLegendColour);
    g.setFont(FontOf(inTypeface, 8.5f));
    g.drawText("TWO-CHANNEL PREAMP", juce::Rectangle<float>(11.0f, 34.0f, kToolbarX - 14.0f, 11.0f),
               juce::Justification::centredLeft, false);
    for (const SLegend& legend : kHeaderLegends)
        DrawLegend(g, inTypeface, legend);
    return {"panel_header.png", canvas.Image()};
}

SImage DrawStrip(int inChannel, float inScale, const juce::Typeface::Ptr& inTypeface)
{
    // The channel number changes only the title and the file name; the rest of the two strips is
    // identical.
    Canvas canvas(kStripWidth, kStripHeight, inScale);
    juce::Graphics& g = canvas.G();
    DrawBrushedBackground(g, static_cast<float>(kStripWidth), static_cast<float>(kStripHeight));
    g.setColour(kLineColour);
    g.drawRect(0.5f, 0.5f, kStripWidth - 1.0f, kStripHeight - 1.0f, 1.0f);
    // The two rules run between the rows of knobs. The middle row's dots and legends take y 164 to
    // 242, and the lower row's dots start at 264, so rules at 160 and 258 touch neither.
    g.drawLine(20.0f, 160.0f, 380.0f, 160.0f, 1.0f);
    g.drawLine(20.0f, 258.0f, 380.0f, 258.0f, 1.0f);
    // The first entry names std::pair and so settles the list's type; the other three corners are
    // converted to it.
    for (const auto& [x, y] : {std::pair{10.0f, 10.0f}, {390.0f, 10.0f}, {10.0f, 370.0f}, {390.0f, 370.0f}})
        DrawScrew(g, x, y);
    g.setColour(kAccentColour);
    g.setFont(FontOf(inTypeface, 13.0f));
    g.drawText("CHANNEL " + juce::String(inChannel), juce::Rectangle<float>(22.0f, 8.0f, 200.0f, 18.0f),
               juce::Justification::centredLeft, false);
    // Set again after the accent-coloured title, for the legends and also for the dots around the
    // knobs.
    g.setColour(kLegendColour);
    for (const SLegend& legend : kStripLegends)
        DrawLegend(g, inTypeface, legend);
    // Eleven dots along each knob's travel.
    for (const SKnobRing& ring : kStripRings)
        for (int dot = 0; dot <= 10; ++dot)
        {
            // The same straight-line rule as the pointer in DrawKnobFrame, so dot 0 marks the
            // start of the travel, dot 5 the middle and dot 10 the end. Change both together or
            // the pointer no longer meets the dots.
            const float degrees = kKnobStartDegrees + (kKnobEndDegrees - kKnobStartDegrees) * dot / 10.0f;
            const float radians = juce::degreesToRadians(degrees);
            // Angles count clockwise from straight up, and y grows downwards: hence the sine for x
            // and the subtracted cosine for y.
            const float x = ring.mCentreX + ring.mRadius * std::sin(radians);
            const float y = ring.mCentreY - ring.mRadius * std::cos(radians);
            // The dots at both ends and in the middle are larger.
            const float size = dot == 0 || dot == 5 || dot == 10 ? 3.0f : 2.0f;
            g.fillEllipse(x - size / 2.0f, y - size / 2.0f, size, size);
        }
    return {"panel_strip_" + std::to_string(inChannel) + ".png", canvas.Image()};
}

// One frame of a knob strip: body, cap, pointer at the frame's angle.
juce::Image DrawKnobFrame(int inSize, int inFrame, float inScale)
{
    Canvas canvas(inSize, inSize, inScale);
    juce::Graphics& g = canvas.G();
    const float size = static_cast<float>(inSize);
    const float centre = size / 2.0f;
    // Leaves a margin of 2 units around the body, into which the shadow can fall.
    const float radius = size / 2.0f - 2.0f;
    g.setColour(juce::Colours::black.withAlpha(0.45f));
    // The shadow is drawn first and moved right and down, so the body then covers all but a rim of
    // it.
    g.fillEllipse(centre - radius + 1.5f, centre - radius + 2.5f, 2.0f * radius, 2.0f * radius);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5c5f66), centre, 2.0f, juce::Colour(0xff1d1e21), centre,
                                           size - 2.0f, false));
    g.fillEllipse(centre - radius, centre - radius, 2.0f * radius, 2.0f * radius);
    const float cap = radius * 0.72f;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff44464c), centre, centre - cap, juce::Colour(0xff2a2b2f),
                                           centre, centre + cap, false));
    g.fillEllipse(centre - cap, centre - cap, 2.0f * cap, 2.0f * cap);
    g.setColour(juce::Colours::black.withAlpha(0.6f));
    g.drawEllipse(centre - radius, centre - radius, 2.0f * radius, 2.0f * radius, 1.0f);
    // Divided by one less than the number of frames, so that the first frame stands exactly at the
    // start angle and the last exactly at the end angle.
    const float degrees =
        kKnobStartDegrees + (kKnobEndDegrees - kKnobStartDegrees) * static_cast<float>(inFrame) / (kKnobFrames - 1);
    const float radians = juce::degreesToRadians(degrees);
    const float inner = radius * 0.25f;
    const float outer = radius * 0.92f;
    g.setColour(juce::Colour(0xfff2efe6));
    // The pointer runs from a quarter of the radius to 92 % of it, across the edge of the cap. Its
    // width follows the size but not below 2: 96 / 28 gives about 3.4, 56 / 28 gives 2.
    g.drawLine(centre + inner * std::sin(radians), centre - inner * std::cos(radians),
               centre + outer * std::sin(radians), centre - outer * std::cos(radians), std::max(2.0f, size / 28.0f));
    return canvas.Image();
}

void DrawKnobStrip(const char* inStem, int inSize, float inScale, std::vector<SImage>& ioImages)
{
    // Frames count from 0 and file names from 1, so frame 0 of the large knob is knob_large_1.png.
    for (int frame = 0; frame < kKnobFrames; ++frame)
        ioImages.push_back({std::string(inStem) + std::to_string(frame + 1) + ".png", DrawKnobFrame(inSize, frame, inScale)});
}

// The toggle switch: a slot with its lever left (off) or right with the lamp lit (on).
SImage DrawSwitch(bool inOn, float inScale)
{
    Canvas canvas(40, 24, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(juce::Colour(0xff121315));
    g.fillRoundedRectangle(1.0f, 3.0f, 38.0f, 18.0f, 9.0f);
    g.setColour(kLineColour);
    g.drawRoundedRectangle(1.0f, 3.0f, 38.0f, 18.0f, 9.0f, 1.0f);
    // The glow goes in before the lever, which is then drawn over it.
    if (inOn)
    {
        g.setColour(kAccentColour.withAlpha(0.35f));
        g.fillRoundedRectangle(3.0f, 5.0f, 34.0f, 14.0f, 7.0f);
    }
    // The lever is 14 wide, so it covers 4 to 18 when off and 22 to 36 when on, the same distance
    // from either end of the 40-unit slot.
    const float leverX = inOn ? 22.0f : 4.0f;
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xffd8d8d8), leverX, 4.0f, juce::Colour(0xff8c8c8c), leverX,
                                           20.0f, false));
    g.fillEllipse(leverX, 4.0f, 14.0f, 16.0f);
    if (inOn)
    {
        g.setColour(kAccentColour);
        // The lamp sits in the lever's middle: 4.5 + 5 / 2 = 7, half the lever's width.
        g.fillEllipse(leverX + 4.5f, 9.5f, 5.0f, 5.0f);
    }
    return {inOn ? "switch_On.png" : "switch_Off.png", canvas.Image()};
}

// The clip lamp: dark when off; lit (the LED element fades it in by the clip value) when on.
SImage DrawLed(bool inOn, float inScale)
{
    Canvas canvas(16, 16, inScale);
    juce::Graphics& g = canvas.G();
    if (inOn)
    {
        // A radial gradient from the centre to the top edge, 8 units long, whose outer colour has
        // no opacity. The halo fades out on the clear background instead of ending in a visible
        // rim.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffff6a50), 8.0f, 8.0f, juce::Colour(0x00ff2000), 8.0f,
                                               0.0f, true));
        g.fillEllipse(0.0f, 0.0f, 16.0f, 16.0f);
        g.setColour(juce::Colour(0xffff3b22));
        g.fillEllipse(3.5f, 3.5f, 9.0f, 9.0f);
        g.setColour(juce::Colour(0xffffd0c0));
        g.fillEllipse(5.5f, 5.0f, 3.0f, 2.5f);
    }
    else
    {
        g.setColour(juce::Colour(0xff101010));
        g.fillEllipse(2.0f, 2.0f, 12.0f, 12.0f);
        g.setColour(juce::Colour(0xff4a1510));
        // The same circle as the lit lens, so the lamp keeps its place and size when the two
        // images are faded into each other.
        g.fillEllipse(3.5f, 3.5f, 9.0f, 9.0f);
    }
    return {inOn ? "led_on.png" : "led_off.png", canvas.Image()};
}

// The calibration selector: three segments, the chosen one lit.
SImage DrawCalibration(int inChoice, float inScale, const juce::Typeface::Ptr& inTypeface)
{
    Canvas canvas(120, 24, inScale);
    juce::Graphics& g = canvas.G();
    const char* texts[] = {"-18", "-14", "-8"};
    for (int segment = 0; segment < 3; ++segment)
    {
        // Segments repeat every 40 units and are 38 wide, so they cover 1 to 39, 41 to 79 and 81
        // to 119 with a gap of 2 between neighbours.
        const juce::Rectangle<float> area(1.0f + segment * 40.0f, 2.0f, 38.0f, 20.0f);
        g.setColour(segment == inChoice ? kAccentColour : juce::Colour(0xff121315));
        g.fillRoundedRectangle(area, 3.0f);
        g.setColour(kLineColour);
        g.drawRoundedRectangle(area, 3.0f, 1.0f);
        // The lit segment is bright, so its text takes the dark header colour.
        g.setColour(segment == inChoice ? kHeaderColour : kLegendColour);
        g.setFont(FontOf(inTypeface, 12.0f));
        g.drawText(texts[segment], area, juce::Justification::centred, false);
    }
    // Choices count from 0 and file names from 1: choice 0 is calibration_1.png.
    return {"calibration_" + std::to_string(inChoice + 1) + ".png", canvas.Image()};
}

// The dial face: the scale arc, a mark and its number at every reading, where the meter's law
// puts the needle for it; the needle itself is the meter's.
SImage DrawVuFace(float inScale, const juce::Typeface::Ptr& inTypeface)
{
    Canvas canvas(kVuWidth, kVuHeight, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(juce::Colour(0xff0e0e0f));
    g.fillRoundedRectangle(0.0f, 0.0f, kVuWidth, kVuHeight, 6.0f);
    g.setColour(kVuFaceColour);
    g.fillRoundedRectangle(4.0f, 4.0f, kVuWidth - 8.0f, kVuHeight - 8.0f, 4.0f);

    // The angles come from the meter's own function, so a change in its law moves the printed
    // scale along with the needle.
    const float zeroDegrees = Corvane::Preamp::PreampVuMeter::NeedleAngleOf(VuValueOfDb(0.0f));
    const float lowDegrees = Corvane::Preamp::PreampVuMeter::NeedleAngleOf(0.0f);
    const float highDegrees = Corvane::Preamp::PreampVuMeter::NeedleAngleOf(1.0f);
    // Arcs along the outer radius: JUCE's arc angles run clockwise from straight up, the meter's
    // from the left.
    auto arc = [&](float inFrom, float inTo, float inRadius, float inThickness, juce::Colour inColour) {
        juce::Path path;
        // The meter's 90 degrees is straight up, which is 0 for JUCE; taking off 90 turns one into
        // the other. The final true starts a new sub-path, so no line is drawn to the arc from
        // elsewhere.
        path.addCentredArc(kVuPivotX, kVuPivotY, inRadius, inRadius, 0.0f, juce::degreesToRadians(inFrom - 90.0f),
                           juce::degreesToRadians(inTo - 90.0f), true);
        g.setColour(inColour);
        g.strokePath(path, juce::PathStrokeType(inThickness));
    };
    arc(lowDegrees, zeroDegrees, kVuMarkOuter, 1.2f, kVuMarkColour);
    // The red arc is 5 thick and its centre line lies 2 further in, so its outer edge, half a unit
    // beyond the mark radius, nearly meets that of the thin arc, which reaches 0.6 beyond it.
    arc(zeroDegrees, highDegrees, kVuMarkOuter - 2.0f, 5.0f, kVuRedColour);

    g.setFont(FontOf(inTypeface, 10.0f));
    for (float db : kVuReadingsDb)
    {
        const float degrees = Corvane::Preamp::PreampVuMeter::NeedleAngleOf(VuValueOfDb(db));
        // The zero mark itself already belongs to the red part, as does its number.
        const juce::Colour colour = db >= 0.0f ? kVuRedColour : kVuMarkColour;
        g.setColour(colour);
        const juce::Point<float> inner = VuPointAt(degrees, kVuMarkInner);
        const juce::Point<float> outer = VuPointAt(degrees, kVuMarkOuter);
        g.drawLine(juce::Line<float>(inner, outer), 2.0f);
        // Numbers stand on the same ray as their mark, 9 units beyond its outer end, each centred
        // in a box of 24 x 12.
        const juce::Point<float> label = VuPointAt(degrees, kVuMarkOuter + 9.0f);
        // Only readings above zero get a plus sign: 3 is printed as "+3", 0 as "0", and -20 brings
        // its own minus. The cast drops a fraction, so the readings are expected to be whole
        // numbers.
        const juce::String text = db > 0.0f ? "+" + juce::String(static_cast<int>(db)) : juce::String(static_cast<int>(db));
        // Dense marks at the low end: numbers only where they do not collide.
        if (db == -20.0f || db == -10.0f || db >= -7.0f)
            g.drawText(text, juce::Rectangle<float>(label.x - 12.0f, label.y - 6.0f, 24.0f, 12.0f),
                       juce::Justification::centred, false);
    }
    g.setColour(kVuMarkColour);
    g.setFont(FontOf(inTypeface, 16.0f));
    g.drawText("VU", juce::Rectangle<float>(kVuPivotX - 20.0f, 62.0f, 40.0f, 18.0f), juce::Justification::centred,
               false);
    // The pivot's cover.
    g.setColour(juce::Colour(0xff2b2b2e));
    g.fillEllipse(kVuPivotX - 7.0f, kVuPivotY - 7.0f, 14.0f, 14.0f);
    return {"vu_face.png", canvas.Image()};
}

// The menu icons: light strokes on a clear 16 x 16 square, readable on the dark menu.
void StrokeIcon(juce::Graphics& ioGraphics, const juce::Path& inPath)
{
    // Strokes in the colour the caller set, with rounded joints and ends.
    ioGraphics.strokePath(inPath, juce::PathStrokeType(1.4f, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
}

void DrawFloppy(juce::Graphics& ioGraphics)
{
    // Corner cut at the top right, then the shutter above and the label below. They are parts of
    // one path, so a single stroke outlines all three.
    juce::Path body;
    body.startNewSubPath(2.5f, 2.5f);
    body.lineTo(11.0f, 2.5f);
    body.lineTo(13.5f, 5.0f);
    body.lineTo(13.5f, 13.5f);
    body.lineTo(2.5f, 13.5f);
    body.closeSubPath();
    body.addRectangle(5.0f, 2.5f, 5.0f, 3.5f);
    body.addRectangle(4.5f, 9.0f, 7.0f, 4.5f);
    StrokeIcon(ioGraphics, body);
}

// A tray with an arrow leaving it (out) or entering it.
void DrawTrayArrow(juce::Graphics& ioGraphics, bool inOut)
{
    juce::Path tray;
    tray.startNewSubPath(2.5f, 9.5f);
    tray.lineTo(2.5f, 13.5f);
    tray.lineTo(13.5f, 13.5f);
    tray.lineTo(13.5f, 9.5f);
    // Leaving, the tip is at the top (2) with the wings 3.5 below it; entering, it is at the
    // bottom (10.5) with the wings 3.5 above it. The shaft starts at the other end in either case.
    const float tip = inOut ? 2.0f : 10.5f;
    const float wing = inOut ? 5.5f : 7.0f;
    tray.startNewSubPath(8.0f, inOut ? 10.5f : 2.0f);
    tray.lineTo(8.0f, tip);
    // A new sub-path lifts the pen from the tip to the first wing, so the head is not joined to
    // the shaft by an extra line.
    tray.startNewSubPath(5.0f, wing);
    tray.lineTo(8.0f, tip);
    tray.lineTo(11.0f, wing);
    StrokeIcon(ioGraphics, tray);
}

// A gear of eight teeth in the 16 x 16 square.
void DrawGear(juce::Graphics& ioGraphics)
{
    juce::Path gear;
    for (int tooth = 0; tooth < 8; ++tooth)
    {
        // The teeth stand 45 degrees apart, the first one straight up.
        const float angle = juce::MathConstants<float>::twoPi * static_cast<float>(tooth) / 8.0f;
        gear.startNewSubPath(8.0f + 4.5f * std::sin(angle), 8.0f - 4.5f * std::cos(angle));
        gear.lineTo(8.0f + 6.5f * std::sin(angle), 8.0f - 6.5f * std::cos(angle));
    }
    // This ring has radius 4.5 around (8, 8), which is where the teeth begin, so they seem to grow
    // out of it. The smaller circle is the hub.
    gear.addEllipse(3.5f, 3.5f, 9.0f, 9.0f);
    gear.addEllipse(6.2f, 6.2f, 3.6f, 3.6f);
    StrokeIcon(ioGraphics, gear);
}

SImage DrawMenuIcon(const SPredefinedImage& inIcon, float inScale)
{
    Canvas canvas(kMenuIconSize, kMenuIconSize, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(kLegendColour);
    // The file name chooses the drawing. A name that no branch below knows comes out as a clear
    // image of the right size, so a new menu icon needs a branch here as well as its table entry.
    const std::string name = inIcon.mFile;
    if (name == "menu_save.png")
        DrawFloppy(g);
    else if (name == "menu_save_as.png")
    {
        // Shrinks the disk to 0.8, so that its lower right corner falls at 10.8 instead of 13.5
        // and makes room for the pencil stroke.
        g.addTransform(juce::AffineTransform::scale(0.8f));
        DrawFloppy(g);
        // Transforms add up, and 0.8 x 1.25 = 1, so the stroke below is placed in the full 16-unit
        // square again.
        g.addTransform(juce::AffineTransform::scale(1.25f));
        g.setColour(kAccentColour);
        g.drawLine(9.0f, 15.0f, 15.0f, 9.0f, 2.0f);
    }
    else if (name == "menu_export.png" || name == "menu_import.png")
        DrawTrayArrow(g, name == "menu_export.png");
    else if (name == "menu_info.png")
    {
        g.drawEllipse(1.5f, 1.5f, 13.0f, 13.0f, 1.4f);
        g.fillEllipse(7.1f, 3.8f, 1.8f, 1.8f);
        g.fillRect(7.2f, 6.8f, 1.6f, 5.5f);
    }
    else if (name == "menu_settings.png")
        DrawGear(g);
    else if (name == "menu_zoom.png")
    {
        juce::Path lens;
        lens.addEllipse(2.0f, 2.0f, 8.5f, 8.5f);
        lens.startNewSubPath(9.5f, 9.5f);
        lens.lineTo(14.0f, 14.0f);
        // The two short lines cross at (6.25, 6.25), the centre of the lens, and form its plus
        // sign.
        lens.startNewSubPath(4.3f, 6.25f);
        lens.lineTo(8.2f, 6.25f);
        lens.startNewSubPath(6.25f, 4.3f);
        lens.lineTo(6.25f, 8.2f);
        StrokeIcon(g, lens);
    }
    return {inIcon.mFile, canvas.Image()};
}

// The learn dialog's close button: a cross in a ring, in the accent colour when lit.
SImage DrawCloseButton(const SPredefinedImage& inImage, bool inLit, float inScale)
{
    Canvas canvas(kCloseButtonSize, kCloseButtonSize, inScale);
    juce::Graphics& g = canvas.G();
    // Unlit, the ring and the cross use the legend colour at 70 % opacity, so the button recedes
    // until it is lit.
    const juce::Colour colour = inLit ? kAccentColour : kLegendColour.withAlpha(0.7f);
    g.setColour(inLit ? juce::Colour(0xff2a2b2f) : kHeaderColour);
    g.fillEllipse(1.0f, 1.0f, 16.0f, 16.0f);
    g.setColour(colour);
    g.drawEllipse(1.5f, 1.5f, 15.0f, 15.0f, 1.2f);
    juce::Path cross;
    cross.startNewSubPath(6.0f, 6.0f);
    cross.lineTo(12.0f, 12.0f);
    cross.startNewSubPath(12.0f, 6.0f);
    cross.lineTo(6.0f, 12.0f);
    g.strokePath(cross, juce::PathStrokeType(1.8f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return {inImage.mFile, canvas.Image()};
}

// A header button's body, 24 high: a dark slot framed in the accent colour when lit; the colour
// is then set for the symbol on it.
void DrawHeaderButtonBody(juce::Graphics& ioGraphics, float inWidth, bool inLit)
{
    ioGraphics.setColour(juce::Colour(0xff121315));
    // The slot covers y 2 to 22, which puts its middle at 12; the symbols drawn on it are centred
    // on that height.
    ioGraphics.fillRoundedRectangle(1.0f, 2.0f, inWidth - 2.0f, 20.0f, 4.0f);
    ioGraphics.setColour(inLit ? kAccentColour : kLineColour);
    ioGraphics.drawRoundedRectangle(1.0f, 2.0f, inWidth - 2.0f, 20.0f, 4.0f, 1.0f);
    ioGraphics.setColour(inLit ? kAccentColour : kLegendColour);
}

// The MIDI configurations button beside the learn switch: a five-pin socket and a menu arrow.
SImage DrawMidiMenuButton(bool inHover, float inScale)
{
    Canvas canvas(28, 24, inScale);
    juce::Graphics& g = canvas.G();
    DrawHeaderButtonBody(g, 28.0f, inHover);
    g.drawEllipse(4.0f, 5.0f, 14.0f, 14.0f, 1.3f);
    for (int pin = 0; pin < 5; ++pin)
    {
        // The pins go from -180 to 0 degrees in steps of 45. With y growing downwards, -90 is
        // straight up, so they fill the upper half of the socket from left to right. Taking off 1
        // turns a pin's centre into the corner of its 2-unit dot.
        const float angle = juce::degreesToRadians(-90.0f + 45.0f * static_cast<float>(pin - 2));
        g.fillEllipse(11.0f + 4.2f * std::cos(angle) - 1.0f, 12.0f + 4.2f * std::sin(angle) - 1.0f, 2.0f, 2.0f);
    }
    juce::Path arrow;
    arrow.addTriangle(20.0f, 10.5f, 25.0f, 10.5f, 22.5f, 14.0f);
    g.fillPath(arrow);
    return {inHover ? "midi_menu_hover.png" : "midi_menu.png", canvas.Image()};
}

// A pop-up's panel: the header's colour in an accent frame, a band under its title.
SImage DrawPopupPanel(const char* inName, int inWidth, int inHeight, float inScale)
{
    Canvas canvas(inWidth, inHeight, inScale);
    juce::Graphics& g = canvas.G();
    const auto width = static_cast<float>(inWidth);
    const auto height = static_cast<float>(inHeight);
    g.setColour(kHeaderColour);
    g.fillRoundedRectangle(0.0f, 0.0f, width, height, 6.0f);
    g.setColour(kPanelTop);
    // A single hairline at y 28, held 6 units off both sides, separates the title from the rest.
    g.fillRect(6.0f, 28.0f, width - 12.0f, 1.0f);
    g.setColour(kAccentColour);
    g.drawRoundedRectangle(1.0f, 1.0f, width - 2.0f, height - 2.0f, 6.0f, 1.5f);
    return {inName, canvas.Image()};
}

// A pop-up's button, lit while pressed or hovered; the text is the button's own.
SImage DrawPopupButton(bool inOn, float inScale)
{
    Canvas canvas(92, 28, inScale);
    juce::Graphics& g = canvas.G();
    // Only the gradient's upper colour and the frame change when lit; the lower colour stays the
    // same.
    g.setGradientFill(juce::ColourGradient(inOn ? juce::Colour(0xff505359) : kPanelTop, 0.0f, 0.0f, kPanelBottom, 0.0f,
                                           28.0f, false));
    g.fillRoundedRectangle(1.0f, 1.0f, 90.0f, 26.0f, 4.0f);
    g.setColour(inOn ? kAccentColour : kLineColour);
    g.drawRoundedRectangle(1.0f, 1.0f, 90.0f, 26.0f, 4.0f, 1.0f);
    return {inOn ? "popup_button_on.png" : "popup_button_off.png", canvas.Image()};
}

// The preset browser's button: a list of lines, lit while the browser is open.
SImage DrawBrowserButton(bool inOn, float inScale)
{
    Canvas canvas(56, 24, inScale);
    juce::Graphics& g = canvas.G();
    DrawHeaderButtonBody(g, 56.0f, inOn);
    for (int line = 0; line < 3; ++line)
    {
        // Rows at 7, 12 and 17, so the middle one lies on the button's centre line. Bullet and bar
        // are each set slightly higher, by about half their height.
        const float y = 7.0f + 5.0f * static_cast<float>(line);
        g.fillEllipse(18.0f, y - 1.0f, 2.5f, 2.5f);
        g.fillRect(23.0f, y - 0.5f, 15.0f, 1.5f);
    }
    return {inOn ? "browser_button_on.png" : "browser_button_off.png", canvas.Image()};
}

// The preset toolbar's buttons in the header, lit while hovered or while their menu is open: the
// arrows to the previous and next result, the fields of the preset's name and of the type (their
// texts are the buttons' own) and the settings menu's gear.
enum class EToolbarSymbol
{
    kNone,
    kPrevious,
    kNext,
    kGear
};
struct SToolbarButton
{
    // The stem of the file name; the lit image adds "_lit" to it.
    const char* mName;
    int mWidth;
    EToolbarSymbol mSymbol;
};
constexpr SToolbarButton kToolbarButtons[] = {{"toolbar_previous", 20, EToolbarSymbol::kPrevious},
                                              {"toolbar_preset", 96, EToolbarSymbol::kNone},
                                              {"toolbar_next", 20, EToolbarSymbol::kNext},
                                              {"toolbar_type", 54, EToolbarSymbol::kNone},
                                              {"toolbar_settings", 24, EToolbarSymbol::kGear}};

SImage DrawToolbarButton(const SToolbarButton& inButton, bool inLit, float inScale)
{
    Canvas canvas(inButton.mWidth, 24, inScale);
    juce::Graphics& g = canvas.G();
    const auto width = static_cast<float>(inButton.mWidth);
    DrawHeaderButtonBody(g, width, inLit);
    const float centre = width / 2.0f;
    juce::Path arrow;
    switch (inButton.mSymbol)
    {
    case EToolbarSymbol::kPrevious:
        // Apex on the left and a vertical side on the right, from 7.5 to 16.5 around the middle at
        // 12. The next arrow is its mirror image.
        arrow.addTriangle(centre + 2.5f, 7.5f, centre + 2.5f, 16.5f, centre - 3.0f, 12.0f);
        g.fillPath(arrow);
        break;
    case EToolbarSymbol::kNext:
        arrow.addTriangle(centre - 2.5f, 7.5f, centre - 2.5f, 16.5f, centre + 3.0f, 12.0f);
        g.fillPath(arrow);
        break;
    case EToolbarSymbol::kGear:
        // The gear is drawn for a 16-unit square, so it is moved to the middle of the button: 12 -
        // 8 = 4 across for a width of 24, and (24 - 16) / 2 = 4 down. Nothing is drawn after it,
        // so the shift is not undone.
        g.addTransform(juce::AffineTransform::translation(centre - 8.0f, 4.0f));
        DrawGear(g);
        break;
    case EToolbarSymbol::kNone:
        // The fields for the preset's name and type stay bare here.
        break;
    }
    return {std::string(inButton.mName) + (inLit ? "_lit.png" : ".png"), canvas.Image()};
}

// The browser's panel over the channel strips: the header's colour with the column frames.
SImage DrawBrowserPanel(float inScale)
{
    Canvas canvas(kViewWidth, kStripHeight, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(kHeaderColour);
    g.fillRect(0, 0, kViewWidth, kStripHeight);
    g.setColour(kLineColour);
    // The frames keep 7 units from either side of the panel: the left column spans 7 to 209 and
    // the right one 215 to 793. The lower left frame and the right one both end at y 373, so a
    // change to one height needs the other adjusted.
    g.drawRect(juce::Rectangle<float>(7.0f, 35.0f, 202.0f, 222.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(7.0f, 281.0f, 202.0f, 92.0f), 1.0f);
    g.drawRect(juce::Rectangle<float>(215.0f, 35.0f, 578.0f, 338.0f), 1.0f);
    g.setColour(kAccentColour);
    g.fillRect(0.0f, static_cast<float>(kStripHeight) - 2.0f, static_cast<float>(kViewWidth), 2.0f);
    return {"browser_panel.png", canvas.Image()};
}

SImage DrawAbout(float inScale, const juce::Typeface::Ptr& inTypeface)
{
    Canvas canvas(400, 240, inScale);
    juce::Graphics& g = canvas.G();
    g.setColour(kHeaderColour);
    g.fillRoundedRectangle(0.0f, 0.0f, 400.0f, 240.0f, 8.0f);
    g.setColour(kAccentColour);
    g.drawRoundedRectangle(1.0f, 1.0f, 398.0f, 238.0f, 8.0f, 2.0f);
    // The emblem: a stylised VU arc.
    juce::Path emblem;
    // JUCE measures these angles from straight up, so the arc spreads 60 degrees to each side of
    // the vertical.
    emblem.addCentredArc(200.0f, 110.0f, 60.0f, 60.0f, 0.0f, juce::degreesToRadians(-60.0f),
                         juce::degreesToRadians(60.0f), true);
    g.strokePath(emblem, juce::PathStrokeType(4.0f));
    // The needle is about 56.6 long (30 across, 48 up), so it stops just short of the arc, whose
    // inner edge is at 58.
    g.drawLine(200.0f, 110.0f, 230.0f, 62.0f, 3.0f);
    g.fillEllipse(194.0f, 104.0f, 12.0f, 12.0f);
    g.setFont(FontOf(inTypeface, 30.0f));
    g.drawText("TOLVA-PRE", juce::Rectangle<float>(0.0f, 120.0f, 400.0f, 36.0f), juce::Justification::centred, false);
    g.setColour(kLegendColour);
    g.setFont(FontOf(inTypeface, 12.0f));
    g.drawText("Two-channel microphone preamplifier", juce::Rectangle<float>(0.0f, 156.0f, 400.0f, 16.0f),
               juce::Justification::centred, false);
    g.setFont(FontOf(inTypeface, 10.0f));
    g.drawText("Licensed under the GPL, version 3 or later. Text set in Roboto Condensed (Apache License 2.0).",
               juce::Rectangle<float>(10.0f, 216.0f, 380.0f, 14.0f), juce::Justification::centred, false);
    return {"about.png", canvas.Image()};
}

bool ReadPercent(const std::string& inText, int& outPercent)
{
    // At least one digit and the percent sign, and at most four digits, which keeps the value
    // below 10000 and the sum below free of overflow.
    if (inText.size() < 2 || inText.size() > 5 || inText.back() != '%')
        return false;
    int value = 0;
    // Stops before the last character, the percent sign. "125%" builds up as 1, 12, 125, while a
    // sign, a blank or a decimal point is refused.
    for (std::size_t i = 0; i + 1 < inText.size(); ++i)
    {
        if (inText[i] < '0' || inText[i] > '9')
            return false;
        value = value * 10 + (inText[i] - '0');
    }
    outPercent = value;
    // "0%" is well formed but refused, since a scale of zero would give no usable size.
    return value > 0;
}

} // namespace

juce::Point<float> VuPointAt(float inDegrees, float inRadius)
{
    // 0 degrees points left from the pivot and 90 straight up, because both parts are subtracted
    // and y grows downwards. At 90 degrees and radius 10 the point lies 10 above the pivot.
    const double radians = static_cast<double>(inDegrees) * juce::MathConstants<double>::pi / 180.0;
    return {kVuPivotX - inRadius * static_cast<float>(std::cos(radians)),
            kVuPivotY - inRadius * static_cast<float>(std::sin(radians))};
}

std::vector<SSize> ReadSizes(const std::string& inDescriptionPath)
{
    const std::unique_ptr<juce::XmlElement> root = juce::parseXML(juce::File(inDescriptionPath));
    if (!root)
        throw std::runtime_error("the GUI description does not parse: " + inDescriptionPath);
    const juce::XmlElement* section = root->getChildByName("resolutions");
    if (!section)
        throw std::runtime_error("no resolutions section in " + inDescriptionPath);
    std::vector<SSize> sizes;
    // Each child element counts as a size, whatever its tag, so an unrelated element in this
    // section would be refused for its name.
    for (const juce::XmlElement* child : section->getChildIterator())
    {
        SSize size;
        size.mName = child->getStringAttribute("name").toStdString();
        // Without a path attribute the folder has the same name as the size.
        size.mFolder = child->getStringAttribute("path", size.mName).toStdString();
        int percent = 0;
        int folderPercent = 0;
        if (!ReadPercent(size.mName, percent) || !ReadPercent(size.mFolder, folderPercent))
            throw std::runtime_error("resolution \"" + size.mName + "\" (folder \"" + size.mFolder +
                                     "\") is not of the form 90%");
        // The scale comes from the folder, not from the name: a size called "100%" with the folder
        // "90%" is drawn at 0.9. The name still has to be a valid percentage.
        size.mScale = static_cast<float>(folderPercent) / 100.0f;
        sizes.push_back(size);
    }
    if (sizes.empty())
        throw std::runtime_error("the resolutions section of " + inDescriptionPath + " is empty");
    return sizes;
}

std::vector<SImage> DrawImages(float inScale, const juce::Typeface::Ptr& inTypeface)
{
    // Holds the images in the order WriteAll saves them. Each needs a name of its own, since one
    // that repeats would replace the earlier file in the same folder.
    std::vector<SImage> images;
    images.push_back(DrawHeader(inScale, inTypeface));
    images.push_back(DrawStrip(1, inScale, inTypeface));
    images.push_back(DrawStrip(2, inScale, inTypeface));
    DrawKnobStrip("knob_large_", 96, inScale, images);
    DrawKnobStrip("knob_small_", 56, inScale, images);
    images.push_back(DrawSwitch(false, inScale));
    images.push_back(DrawSwitch(true, inScale));
    images.push_back(DrawLed(false, inScale));
    images.push_back(DrawLed(true, inScale));
    for (int choice = 0; choice < 3; ++choice)
        images.push_back(DrawCalibration(choice, inScale, inTypeface));
    images.push_back(DrawVuFace(inScale, inTypeface));
    images.push_back(DrawAbout(inScale, inTypeface));
    for (const SPredefinedImage& icon : kMenuIcons)
        images.push_back(DrawMenuIcon(icon, inScale));
    // The first close image is the lit one and the second the unlit one, so the order of that
    // table matters.
    images.push_back(DrawCloseButton(kCloseImages[0], true, inScale));
    images.push_back(DrawCloseButton(kCloseImages[1], false, inScale));
    images.push_back(DrawMidiMenuButton(false, inScale));
    images.push_back(DrawMidiMenuButton(true, inScale));
    images.push_back(DrawPopupPanel("popup_save.png", 300, 120, inScale));
    images.push_back(DrawPopupPanel("popup_message.png", 360, 160, inScale));
    images.push_back(DrawPopupButton(false, inScale));
    images.push_back(DrawPopupButton(true, inScale));
    images.push_back(DrawBrowserButton(false, inScale));
    images.push_back(DrawBrowserButton(true, inScale));
    images.push_back(DrawBrowserPanel(inScale));
    // Two images for each button, unlit first: five buttons give ten files.
    for (const SToolbarButton& button : kToolbarButtons)
        for (const bool lit : {false, true})
            images.push_back(DrawToolbarButton(button, lit, inScale));
    return images;
}

juce::Typeface::Ptr LoadTypeface(const std::string& inFontPath)
{
    juce::MemoryBlock data;
    if (!juce::File(inFontPath).loadFileAsData(data) || data.getSize() == 0)
        throw std::runtime_error("the font does not load: " + inFontPath);
    // JUCE hands any bytes to FreeType and does not check its answer: only sfnt files go there.
    const auto* bytes = static_cast<const char*>(data.getData());
    bool sfnt = false;
    // The first tag holds zero bytes, so four bytes are compared with memcmp and not as strings.
    // The size is tested first, so the comparison never reads past the end of a short file.
    for (const char* tag : {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"})
        sfnt = sfnt || (data.getSize() > 12 && std::memcmp(bytes, tag, 4) == 0);
    if (!sfnt)
        throw std::runtime_error("not a font: " + inFontPath);
    juce::Typeface::Ptr typeface = juce::Typeface::createSystemTypefaceFor(data.getData(), data.getSize());
    if (!typeface)
        throw std::runtime_error("not a font: " + inFontPath);
    return typeface;
}

std::vector<std::string> WriteAll(const std::string& inDescriptionPath, const std::string& inImagesRoot,
                                  const std::string& inFontPath)
{
    // The font is loaded and the sizes are read in full before the first folder is made, so a bad
    // font or description throws with nothing written.
    const juce::Typeface::Ptr typeface = LoadTypeface(inFontPath);
    std::vector<std::string> written;
    for (const SSize& size : ReadSizes(inDescriptionPath))
    {
        const juce::File folder = juce::File(inImagesRoot).getChildFile(size.mFolder);
        if (!folder.createDirectory())
            throw std::runtime_error("cannot create " + folder.getFullPathName().toStdString());
        for (const SImage& image : DrawImages(size.mScale, typeface))
        {
            const juce::File file = folder.getChildFile(image.mName);
            // A JUCE file stream on an existing file continues at its end, so an old picture has
            // to go first or the new one would be appended to it.
            file.deleteFile();
            juce::FileOutputStream stream(file);
            juce::PNGImageFormat png;
            // Nothing is encoded unless the file opened, and the failure is reported below
            // together with write errors.
            bool ok = stream.openedOk() && png.writeImageToStream(image.mImage, stream);
            // Buffered bytes are written out before the status is read; otherwise a failure on the
            // last block would go unnoticed.
            stream.flush();
            if (!ok || stream.getStatus().failed())
                throw std::runtime_error("cannot write " + file.getFullPathName().toStdString());
            // Paths are given relative to the images root, such as "90%/about.png". If a later
            // image throws, the files already written stay on disk but the list is lost.
            written.push_back(size.mFolder + "/" + image.mName);
        }
    }
    return written;
}

} // namespace guiart
