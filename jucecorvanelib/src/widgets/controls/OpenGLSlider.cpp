/*
 * Keeps a knob's face as one snapshot that passes from the component to the OpenGL render pass.
 * PublishFace gathers the displayed value, the assign state and the size into an SFace and stores
 * it under a mutex; RenderOpenGL copies it out through TakeFace and draws the segments FaceRings
 * makes of it. Construction, parameter changes, repaints and resizes all publish again, so a frame
 * needs no component state but that copy. FaceAt, FaceRings and ValueAngle are static and work
 * from their arguments alone, while Create and ReadAttribute supply the attributes from XML.
 */
#include "jucecorvanelib/src/widgets/controls/OpenGLSlider.h"

#include "basictools/XmlTools.h"
#include "jucecorvanelib/src/DeclarativeUI/ExpressionEvaluator.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/DeclarativeUI/ParametersAttributes.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/DeclarativeUI/UIBuilderUtils.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/OpenGLHelpers.h"
#include "jucecorvanelib/src/widgets/general/WidgetNames.h"
#include "jucecorvanelib/src/widgets/general/Tooltip.h"

#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace Corvane {

using namespace JuceCorvaneLib;
namespace Names = WidgetNames;
namespace ub = DeclarativeUI::UIBuilderUtils;

const juce::Colour OpenGLSlider::kRingColour(0xFF252525);
const juce::Colour OpenGLSlider::kGapColour(0xFF373737);

namespace {

// The face's geometry, in fractions of the width.
constexpr float kCentreY = 0.53515625f;
// The right-hand dot is mirrored at 1 - kEndDotX, so the two stay symmetrical about the centre
// line near the gap's edges.
constexpr float kEndDotX = 0.24609375f;
constexpr float kEndDotY = 0.91796875f;
constexpr float kBipolarDotY = 0.0390625f;
constexpr float kRingInner = 0.1953125f;
constexpr float kRingOuter = 0.3671875f;
constexpr float kArcInner = 0.29296875f;
constexpr float kArcMiddle = 0.3203125f;
constexpr float kPointerInner = 0.25390625f;
constexpr float kDotRadius = 0.03125f;

constexpr float kTwoPi = 6.2831855f;
// Angles are radians. With rows running downwards pi / 2 points straight down, so the gap from
// here to kTravelStart is centred below the knob.
constexpr float kThirdPi = 1.0471976f;
constexpr float kTravelStart = 2.0943952f;
constexpr float kTravel = 5.2359877f;
// Has to stay kTravelStart + kTravel / 2 (2.094 + 2.618 = 4.712, straight up, under the bipolar
// dot). A bipolar arc begins here, so changing the travel alone would move its origin away from
// value 0.5.
constexpr float kTravelMiddle = 4.712389f;
constexpr float kPointerWidth = 0.12566371f;

constexpr int kRingSegments = 40;
constexpr int kDotSegments = 15;
constexpr int kPointerSegments = 2;

} // namespace

OpenGLSlider::OpenGLSlider(const std::string& inTitle, const SSliderAttribute& inAttributes,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                           const SOpenGLSliderAttribute& inFace)
    : Slider(inTitle, inAttributes, inGenerator, inParamId), SOpenGLSliderAttribute(inFace)
{
    SetContinuousRepaint(true);
    // Comes last because it reads the slider base and the face attributes, both built by now.
    // Later sizes arrive through OnResized.
    PublishFace();
}

OpenGLSlider::OpenGLSlider(const std::string& inTitle, const SSliderAttribute& inAttributes,
                           DeclarativeUI::IParameterControllerGenerator* inGenerator,
                           const std::vector<std::uint32_t>& inParamIds, const SOpenGLSliderAttribute& inFace)
    : Slider(inTitle, inAttributes, inGenerator, inParamIds), SOpenGLSliderAttribute(inFace)
{
    SetContinuousRepaint(true);
    PublishFace();
}

OpenGLSlider::~OpenGLSlider() = default;

// The caller owns the returned knob. Until the release at the end a unique_ptr holds it, so an
// exception in one of the set-up steps frees it.
OpenGLSlider* OpenGLSlider::Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                   IMidiAssignmentManager* inMidi, DeclarativeUI::SShared& inShared)
{
    const DeclarativeUI::ParametersAttributes params(inNode, inTitle, inShared);
    const SSliderAttribute attributes = ReadSliderAttribute(inNode, inShared, inTitle);
    const SOpenGLSliderAttribute face = ReadAttribute(inNode, inShared);
    // With a list of parameters the knob is bound to the first one only; the single id counts when
    // the list is empty.
    auto knob = std::make_unique<OpenGLSlider>(inTitle, attributes, inShared.mParamControllerGenerator,
                                               params.mParamIds.empty() ? params.mParamId : params.mParamIds.front(),
                                               face);
    ub::ApplyStyleAndMacroParam(inNode, inTitle, inShared, params, knob.get(), false);
    knob->SetMidiLearnCallbacks(inMidi, knob.get());
    if (inShared.mParamTooltipManager && params.mShowParamTooltip)
        inShared.mParamTooltipManager->RecordComponent(knob.get(), knob.get());
    return knob.release();
}

SOpenGLSliderAttribute OpenGLSlider::ReadAttribute(const rapidxml::xml_node<char>* inNode,
                                                   const DeclarativeUI::SShared& inShared)
{
    // Both attributes are optional: without them the disc colour stays fully transparent and the
    // arc starts at the beginning of the travel.
    SOpenGLSliderAttribute attributes;
    const auto* style = ub::GetNodeStyle(inNode, inShared);
    if (const auto* colour = ub::GetAttribute(Names::kDiscColor, inNode, style))
        attributes.mDiscColour = AColour::ColourFromAttribute(colour, inShared);
    if (ub::GetAttribute(Names::kBipolar, inNode, style))
        attributes.mBipolar =
            ub::GetNumberAttribute(Names::kBipolar, inNode, style, inShared.mConstants, 0.0, ub::kMaxDouble) != 0.0;
    return attributes;
}

// Expects 0 to 1 and does not clamp. 0 gives 2.094, 0.5 gives 4.712 and 1 gives 7.330, which is
// past a full turn and deliberately not wrapped: FaceRings drops spans whose end is not above
// their start.
float OpenGLSlider::ValueAngle(float inValue)
{
    return kTravelStart + inValue * kTravel;
}

OpenGLSlider::SFace OpenGLSlider::FaceAt(const SOpenGLSliderAttribute& inAttributes, float inValue,
                                         juce::Colour inOverlay, bool inHighlighted)
{
    SFace face;
    face.mValue = inValue;
    face.mBipolar = inAttributes.mBipolar;
    face.mHighlighted = inHighlighted;
    face.mDisc = inAttributes.mDiscColour;
    if (inOverlay.getAlpha() != 0)
    {
        // The overlay's alpha only switches the tint on. The mix is half and half whatever that
        // alpha is, so a faint overlay tints as strongly as a solid one.
        const juce::Colour opaque = inOverlay.withAlpha(1.0f);
        for (juce::Colour* colour : {&face.mRing, &face.mGap, &face.mDisc})
            *colour = colour->interpolatedWith(opaque, 0.5f);
    }
    return face;
}

// Radii are passed to the helper as fractions and scaled there, whereas centres are scaled by the
// caller. The order matters: the gap covers part of the full ring, and the pointer comes last,
// over the arc.
std::vector<OpenGLSlider::SRing> OpenGLSlider::FaceRings(const SFace& inFace, float inWidth)
{
    const float w = inWidth;
    const juce::Point<float> centre(0.5f * w, kCentreY * w);
    std::vector<SRing> rings;
    const auto add = [&](int inSegments, juce::Point<float> inCentre, juce::Colour inFirst, juce::Colour inSecond,
                         float inFirstRadius, float inSecondRadius, float inStart, float inEnd) {
        if (inStart < inEnd) // an empty span draws nothing
            rings.push_back({inSegments, inCentre, inFirst, inSecond, inFirstRadius * w, inSecondRadius * w, inStart,
                             inEnd});
    };
    const auto dot = [&](juce::Point<float> inAt) {
        add(kDotSegments, inAt, inFace.mDisc, inFace.mDisc, kDotRadius, 0.0f, 0.0f, kTwoPi);
    };
    add(kRingSegments, centre, inFace.mRing, inFace.mRing, kRingInner, kRingOuter, 0.0f, kTwoPi);
    add(kRingSegments, centre, inFace.mGap, inFace.mGap, kRingInner, kRingOuter, kThirdPi, kTravelStart);
    dot({kEndDotX * w, kEndDotY * w});
    dot({(1.0f - kEndDotX) * w, kEndDotY * w});
    const float v = inFace.mValue;
    const float theta = ValueAngle(v);
    float start = kTravelStart;
    float end = theta;
    if (inFace.mBipolar)
    {
        // Below the middle the arc runs from the value up to the middle, above it from the middle
        // to the value, so start never exceeds end. 0.25 spans 3.403 to 4.712, and 0.75 spans
        // 4.712 to 6.021.
        start = v < 0.5f ? theta : kTravelMiddle;
        end = v < 0.5f ? kTravelMiddle : theta;
        // The computed angle may differ from kTravelMiddle by rounding; equal ends make sure that
        // no sliver of an arc is drawn at the exact centre.
        if (v == 0.5f)
            end = start;
    }
    // The value arc is two bands meeting at kArcMiddle: this one uses the ring's colour and a mix
    // of 30 percent disc to 70 percent ring, the next is plain disc colour out to the ring's edge.
    add(kRingSegments, centre, inFace.mRing, inFace.mDisc.interpolatedWith(inFace.mRing, 0.7f), kArcInner,
        kArcMiddle, start, end);
    add(kRingSegments, centre, inFace.mDisc, inFace.mDisc, kArcMiddle, kRingOuter, start, end);
    if (inFace.mBipolar)
        dot({0.5f * w, kBipolarDotY * w});
    // The pointer keeps its width but slides across theta with the value: it starts at theta for
    // 0, is centred on it for 0.5 and ends at it for 1. That keeps it inside the travel at both
    // ends.
    add(kPointerSegments, centre, inFace.mDisc, inFace.mDisc, kPointerInner, kRingOuter, theta - v * kPointerWidth,
        theta + (1.0f - v) * kPointerWidth);
    return rings;
}

void OpenGLSlider::PublishFace()
{
    MidiAssignable* assignable = GetMidiAssignable();
    SFace face = FaceAt(*this, GetDisplayedValue(-1),
                        assignable ? assignable->GetAssignOverlayColour() : juce::Colours::transparentBlack,
                        assignable && assignable->IsHighlighted());
    face.mWidth = static_cast<float>(getWidth());
    face.mHeight = static_cast<float>(getHeight());
    // The face is completed before the lock is taken, so the render pass waits for no more than a
    // copy and cannot see a new value with an old size.
    const std::lock_guard<std::mutex> lock(mFaceMutex);
    mFace = face;
}

OpenGLSlider::SFace OpenGLSlider::TakeFace() const
{
    const std::lock_guard<std::mutex> lock(mFaceMutex);
    return mFace;
}

void OpenGLSlider::ParameterChanged(std::uint32_t inParamId)
{
    // The base handles the change first, so the face is built from the state it leaves behind.
    Slider::ParameterChanged(inParamId);
    PublishFace();
    repaint();
}

void OpenGLSlider::Draw(juce::Graphics& inGraphics)
{
    // Assign modes and resizes repaint the knob: the face follows them from here.
    PublishFace();
    Slider::Draw(inGraphics);
}

void OpenGLSlider::OnResized()
{
    Slider::OnResized();
    PublishFace();
}

void OpenGLSlider::RenderOpenGL()
{
    using namespace juce::gl;
    // The GL calls below need a context that is current on this thread.
    if (juce::OpenGLContext::getCurrentContext() == nullptr)
        return;
    // One copy serves the whole frame: a change published meanwhile shows in the next one, and the
    // mutex is not held while drawing.
    const SFace face = TakeFace();
    const float w = face.mWidth;
    const float h = face.mHeight;
    glMatrixMode(GL_PROJECTION);
    // Rows downwards, as the component's: the gap and the end dots below the centre.
    glOrtho(0.0, w, h, 0.0, -10.0, 10.0);
    for (const SRing& ring : FaceRings(face, w))
        OpenGLHelpers::DrawRingSegment(ring.mSegments, ring.mCentre, ring.mFirstColour, ring.mSecondColour,
                                       ring.mFirstRadius, ring.mSecondRadius, ring.mStartAngle, ring.mEndAngle);
    if (!face.mHighlighted)
        return;
    // Only a highlighted knob gets here: a black outline along its bounds, whose last edge the
    // line loop closes itself.
    OpenGLHelpers::SetColour(juce::Colours::black);
    glLineWidth(4.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(0.0f, h);
    glVertex2f(w, h);
    glVertex2f(w, 0.0f);
    glEnd();
}

} // namespace Corvane
