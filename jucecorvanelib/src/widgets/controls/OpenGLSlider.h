#pragma once

#include "jucecorvanelib/src/widgets/general/Slider.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace Corvane {

struct SOpenGLSliderAttribute
{
    // The value arc, the dots and the pointer.
    juce::Colour mDiscColour{0x00000000};
    // The arc starts at the centre position instead of the start.
    bool mBipolar = false;
};

// A knob whose face (ring, gap, end dots, value arc and pointer) is drawn in the OpenGL render
// pass; everything else, its software painting included, is the old-style slider's.
class OpenGLSlider : public JuceCorvaneLib::Slider, private SOpenGLSliderAttribute
{
public:
    static const juce::Colour kRingColour;
    static const juce::Colour kGapColour;

    // What one frame draws, handed over from the message thread whole.
    struct SFace
    {
        float mValue = 0.0f;
        bool mBipolar = false;
        bool mHighlighted = false;
        juce::Colour mRing = kRingColour;
        juce::Colour mGap = kGapColour;
        juce::Colour mDisc;
        // The knob's size; the face scales with the width.
        float mWidth = 0.0f;
        float mHeight = 0.0f;
    };

    // One ring segment of the face (OpenGLHelpers::DrawRingSegment's arguments).
    struct SRing
    {
        int mSegments = 0;
        juce::Point<float> mCentre;
        juce::Colour mFirstColour;
        juce::Colour mSecondColour;
        float mFirstRadius = 0.0f;
        float mSecondRadius = 0.0f;
        float mStartAngle = 0.0f;
        float mEndAngle = 0.0f;
    };

    OpenGLSlider(const std::string& inTitle, const JuceCorvaneLib::SSliderAttribute& inAttributes,
                 JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator, std::uint32_t inParamId,
                 const SOpenGLSliderAttribute& inFace);
    OpenGLSlider(const std::string& inTitle, const JuceCorvaneLib::SSliderAttribute& inAttributes,
                 JuceCorvaneLib::DeclarativeUI::IParameterControllerGenerator* inGenerator,
                 const std::vector<std::uint32_t>& inParamIds, const SOpenGLSliderAttribute& inFace);
    ~OpenGLSlider() override;

    // "opengl_knob".
    static OpenGLSlider* Create(rapidxml::xml_node<char>* inNode, const std::string& inTitle,
                                JuceCorvaneLib::IMidiAssignmentManager* inMidi,
                                JuceCorvaneLib::DeclarativeUI::SShared& inShared);
    // "disc_color" and "bipolar" (any result but 0 is bipolar), each also from the predefined style.
    static SOpenGLSliderAttribute ReadAttribute(const rapidxml::xml_node<char>* inNode,
                                                const JuceCorvaneLib::DeclarativeUI::SShared& inShared);

    // The face at a displayed value; an overlay colour with alpha tints all three colours by half.
    static SFace FaceAt(const SOpenGLSliderAttribute& inAttributes, float inValue, juce::Colour inOverlay,
                        bool inHighlighted);
    // The segments of a face at a width, in drawing order; the height plays no part.
    static std::vector<SRing> FaceRings(const SFace& inFace, float inWidth);
    // The value arc's angle at a displayed value, over 300 degrees from 2 pi / 3.
    static float ValueAngle(float inValue);

    const SOpenGLSliderAttribute& GetFaceAttributes() const { return *this; }
    // The face the render pass draws next; callable from any thread.
    SFace TakeFace() const;

    void ParameterChanged(std::uint32_t inParamId) override;
    void Draw(juce::Graphics& inGraphics) override;
    void OnResized() override;
    void RenderOpenGL() override;

private:
    // Hands the render pass the value and the assign state as they are now.
    void PublishFace();

    mutable std::mutex mFaceMutex;
    SFace mFace; // under mFaceMutex
};

} // namespace Corvane
