// The OpenGL knob without a context: its attributes through the builder, the face's segments at
// the edge values, the assign overlay's tint and what the render pass is handed.
#include "jucecorvanelib/src/widgets/controls/OpenGLSlider.h"

#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
namespace OpenGLSlider_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::OpenGLSlider;
using Corvane::SOpenGLSliderAttribute;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::gui::BuiltView;

// Angles are in radians and grow clockwise on screen. The travel starts at 2.094 (120 degrees,
// lower left), passes the top at 4.712 (270) and spans 5.236 (300) to 7.330, which is 60 degrees
// after a full turn. kK is the angle the pointer covers, 7.2 degrees.
constexpr float kK = 0.12566371f;
constexpr float kStart = 2.0943952f;
constexpr float kMiddle = 4.712389f;
constexpr float kEnd = 2.0943952f + 5.2359877f;

// Builds one knob from XML on parameter 1. A failed build is kept in built instead of being
// asserted, since one test expects it; check built before using knob, which is a borrowed pointer
// into the view.
struct Knob
{
    explicit Knob(const std::string& inAttributes, float inValue = 0.25f)
    {
        // Runs for every Knob, so registration has to bear being repeated within one process.
        RegisterControlsAndCables();
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = 1;
        parameter.mValue = inValue;
        view.Builder().GetParameterTable().AddParameter(parameter);
        built = view.Build("<opengl_knob title='Knob' x='0' y='0' w='64' h='80' param='1' " + inAttributes + "/>");
        knob = view.Get<OpenGLSlider>("Knob");
    }

    BuiltView view;
    bool built = false;
    OpenGLSlider* knob = nullptr;
};

TEST(OpenGLSlider, BuildsWithItsDiscColourAndBipolarExpression)
{
    struct Case
    {
        std::string mAttributes;
        bool mBipolar;
        juce::Colour mDisc;
    };
    // The bipolar attribute is evaluated as an expression and non-zero means true: '2-2' gives 0
    // and false, '-1' gives true. An empty colour is transparent black, so those rows also check
    // that the disc colour keeps its default.
    const Case cases[] = {
        {"", false, juce::Colour(0x00000000)},
        {"disc_color='FF40E0FF'", false, juce::Colour(0xFF40E0FF)},
        {"bipolar='0'", false, {}},
        {"bipolar='2-2'", false, {}},
        {"bipolar='1'", true, {}},
        {"bipolar='2'", true, {}},
        {"bipolar='-1'", true, {}},
    };
    for (const Case& c : cases)
    {
        Knob k(c.mAttributes);
        ASSERT_TRUE(k.built) << c.mAttributes << ": " << k.view.Error();
        ASSERT_NE(k.knob, nullptr);
        EXPECT_EQ(k.knob->GetFaceAttributes().mBipolar, c.mBipolar) << c.mAttributes;
        EXPECT_EQ(k.knob->GetFaceAttributes().mDiscColour, c.mDisc) << c.mAttributes;
        EXPECT_TRUE(k.knob->IsContinuouslyRepainting()) << "drawn on every frame";
    }
    // An incomplete expression has to fail the build and not fall back to a default.
    Knob bad("bipolar='1+'");
    EXPECT_FALSE(bad.built) << "an expression error is the evaluator's";
}

TEST(OpenGLSlider, FaceSegmentsAtTheEdgeValues)
{
    struct Case
    {
        const char* mWhat;
        bool mBipolar;
        float mValue;
        // The bracketed parts depend on the value: 4 fixed rings and the pointer make 5, the two
        // arcs bring 7, and a bipolar knob adds its centre dot, giving 6 at the centre and 8
        // elsewhere.
        std::size_t mRings; // ring, gap, two dots, [two arcs], [centre dot], pointer
        float mArcStart;
        float mArcEnd;
        float mPointerStart;
        float mPointerEnd;
    };
    // A 0 in mArcEnd or mPointerEnd switches off that angle check below. The pointer stays inside
    // the travel: it begins at kStart for 0, ends at kEnd for 1 and is centred on 4.712 for 0.5. A
    // bipolar arc runs between the middle and the value, so 0.25 covers 2.094 + 1.309 = 3.403 up
    // to 4.712.
    const Case cases[] = {
        {"0: no arc", false, 0.0f, 5, 0.0f, 0.0f, kStart, kStart + kK},
        {"1: the whole travel", false, 1.0f, 7, kStart, kEnd, kEnd - kK, kEnd},
        {"half", false, 0.5f, 7, kStart, kMiddle, kMiddle - 0.5f * kK, kMiddle + 0.5f * kK},
        {"bipolar centre: no arc", true, 0.5f, 6, 0.0f, 0.0f, kMiddle - 0.5f * kK, kMiddle + 0.5f * kK},
        {"bipolar low", true, 0.25f, 8, kStart + 0.25f * 5.2359877f, kMiddle, 0.0f, 0.0f},
        {"bipolar high", true, 0.75f, 8, kMiddle, kStart + 0.75f * 5.2359877f, 0.0f, 0.0f},
    };
    SOpenGLSliderAttribute attributes;
    attributes.mDiscColour = juce::Colours::cyan;
    for (const Case& c : cases)
    {
        attributes.mBipolar = c.mBipolar;
        const OpenGLSlider::SFace face = OpenGLSlider::FaceAt(attributes, c.mValue, {}, false);
        const std::vector<OpenGLSlider::SRing> rings = OpenGLSlider::FaceRings(face, 256.0f);
        ASSERT_EQ(rings.size(), c.mRings) << c.mWhat;
        // The pointer comes last in the list whatever else is present, so it is found from the end
        // and not by a fixed index.
        const OpenGLSlider::SRing& pointer = rings.back();
        EXPECT_EQ(pointer.mSegments, 2) << c.mWhat;
        EXPECT_FLOAT_EQ(pointer.mFirstRadius, 65.0f) << c.mWhat;
        EXPECT_FLOAT_EQ(pointer.mSecondRadius, 94.0f) << c.mWhat;
        if (c.mPointerEnd > 0.0f)
        {
            EXPECT_NEAR(pointer.mStartAngle, c.mPointerStart, 1e-5f) << c.mWhat;
            EXPECT_NEAR(pointer.mEndAngle, c.mPointerEnd, 1e-5f) << c.mWhat;
        }
        if (c.mArcEnd > 0.0f)
        {
            // Indices 4 and 5 are arcs only when the row expects one; without arcs index 4 is the
            // pointer or the centre dot.
            const OpenGLSlider::SRing& inner = rings[4];
            const OpenGLSlider::SRing& outer = rings[5];
            EXPECT_NEAR(inner.mStartAngle, c.mArcStart, 1e-5f) << c.mWhat;
            EXPECT_NEAR(inner.mEndAngle, c.mArcEnd, 1e-5f) << c.mWhat;
            EXPECT_EQ(inner.mFirstColour, OpenGLSlider::kRingColour) << c.mWhat;
            // The second argument is the share of the other colour, so this is 70 percent ring
            // colour and 30 percent cyan.
            EXPECT_EQ(inner.mSecondColour, juce::Colours::cyan.interpolatedWith(OpenGLSlider::kRingColour, 0.7f));
            EXPECT_FLOAT_EQ(inner.mFirstRadius, 75.0f);
            EXPECT_FLOAT_EQ(outer.mFirstRadius, 82.0f);
            EXPECT_EQ(outer.mFirstColour, juce::Colours::cyan);
        }
        if (c.mBipolar)
        {
            // The centre dot sits just before the pointer. An inner radius of 0 makes it a filled
            // disc.
            const OpenGLSlider::SRing& dot = rings[rings.size() - 2];
            EXPECT_EQ(dot.mCentre, juce::Point<float>(128.0f, 10.0f)) << c.mWhat << ": the centre dot";
            EXPECT_FLOAT_EQ(dot.mFirstRadius, 8.0f);
            EXPECT_FLOAT_EQ(dot.mSecondRadius, 0.0f);
        }
    }
}

TEST(OpenGLSlider, TheFaceKeepsItsProportionsFromTheWidth)
{
    // The same geometry at twice the width: the ring's outer radius is 188 here, double the 94
    // where the pointer ends at width 256.
    const OpenGLSlider::SFace face = OpenGLSlider::FaceAt({}, 0.0f, {}, false);
    const std::vector<OpenGLSlider::SRing> rings = OpenGLSlider::FaceRings(face, 512.0f);
    ASSERT_GE(rings.size(), 4u);
    EXPECT_EQ(rings[0].mCentre, juce::Point<float>(256.0f, 274.0f));
    EXPECT_FLOAT_EQ(rings[0].mFirstRadius, 100.0f);
    EXPECT_FLOAT_EQ(rings[0].mSecondRadius, 188.0f);
    EXPECT_EQ(rings[0].mFirstColour, OpenGLSlider::kRingColour);
    // The gap covers 60 to 120 degrees, the part of the circle that the 300 degrees of travel
    // leave open at the bottom.
    EXPECT_NEAR(rings[1].mStartAngle, 1.0471976f, 1e-6f) << "the gap";
    EXPECT_NEAR(rings[1].mEndAngle, kStart, 1e-6f);
    EXPECT_EQ(rings[1].mFirstColour, OpenGLSlider::kGapColour);
    // Both dots lie 130 to either side of the centre at x 256.
    EXPECT_EQ(rings[2].mCentre, juce::Point<float>(126.0f, 470.0f)) << "the end dots";
    EXPECT_EQ(rings[3].mCentre, juce::Point<float>(386.0f, 470.0f));
    EXPECT_EQ(rings[2].mSegments, 15);
    EXPECT_EQ(rings[2].mFirstColour, juce::Colour(0x00000000)) << "no disc colour: invisible";
}

TEST(OpenGLSlider, AnOverlayTintsAllThreeColoursByHalf)
{
    SOpenGLSliderAttribute attributes;
    attributes.mDiscColour = juce::Colours::cyan;
    // An overlay with alpha 0 counts as no overlay, even though its hue is red.
    const OpenGLSlider::SFace plain = OpenGLSlider::FaceAt(attributes, 0.5f, juce::Colours::red.withAlpha(0.0f), false);
    EXPECT_EQ(plain.mRing, OpenGLSlider::kRingColour);
    EXPECT_EQ(plain.mGap, OpenGLSlider::kGapColour);
    EXPECT_EQ(plain.mDisc, juce::Colours::cyan);
    const juce::Colour overlay = juce::Colours::red.withAlpha(static_cast<juce::uint8>(0x7F));
    const OpenGLSlider::SFace tinted = OpenGLSlider::FaceAt(attributes, 0.5f, overlay, true);
    // The expected colours mix with opaque red, so the half-transparent overlay must not make the
    // face itself translucent.
    EXPECT_EQ(tinted.mRing, OpenGLSlider::kRingColour.interpolatedWith(juce::Colours::red, 0.5f));
    EXPECT_EQ(tinted.mGap, OpenGLSlider::kGapColour.interpolatedWith(juce::Colours::red, 0.5f));
    EXPECT_EQ(tinted.mDisc, juce::Colours::cyan.interpolatedWith(juce::Colours::red, 0.5f));
    EXPECT_TRUE(tinted.mHighlighted);
    EXPECT_EQ(attributes.mDiscColour, juce::Colours::cyan) << "the record keeps its colour";
}

TEST(OpenGLSlider, TheRenderPassIsHandedTheValueAndSize)
{
    Knob k("disc_color='FF40E0FF'", 0.25f);
    ASSERT_TRUE(k.built) << k.view.Error();
    OpenGLSlider::SFace face = k.knob->TakeFace();
    EXPECT_FLOAT_EQ(face.mValue, 0.25f);
    EXPECT_EQ(face.mWidth, 64.0f);
    EXPECT_EQ(face.mHeight, 80.0f);
    EXPECT_EQ(face.mDisc, juce::Colour(0xFF40E0FF));
    // The value is set on the parameter directly and the test sends the notification itself; the
    // next TakeFace must carry the new value.
    k.view.Builder().GetParameterTable().FindParameter(1)->mValue = 0.75f;
    k.knob->ParameterChanged(1);
    EXPECT_FLOAT_EQ(k.knob->TakeFace().mValue, 0.75f);
    k.knob->RenderOpenGL(); // no context: nothing drawn, nothing thrown
}

} // namespace

} // namespace OpenGLSlider_test
} // namespace
