/*
 * Creates joysticks from XML and checks how two values between 0 and 1 select a picture frame, how
 * drags and double clicks write values back, which descriptions are refused and how values become
 * text. Stick writes the pictures, adds the X and Y parameters, creates the joystick and then
 * clears the table's records, so a test sees only what it caused itself. Y grows upwards, so 1 is
 * the top row of the plain grid. The last test goes through the view builder instead of calling
 * Joystick::Create.
 */
#include "jucecorvanelib/src/widgets/controls/Joystick.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/MidiAssignable.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"
#include "tests/support/gui/UniqueImageFolder.h"
#include "tests/support/gui/QuietMidiManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
namespace Joystick_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::InMemoryParameterTable;
using testsupport::TempDir;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// The XML snippets spell these ids out as '1' and '2', so they must agree. The first
// multiple_params is the X axis, the second Y.
constexpr std::uint32_t kX = 1;
constexpr std::uint32_t kY = 2;
// Row by row from the top left: red and green above, blue and yellow below.
const juce::Colour kFrameColours[] = {juce::Colours::red, juce::Colours::green, juce::Colours::blue,
                                      juce::Colours::yellow};

// A joystick made as the builder makes it, over a strip of four frames (a 2 x 2 grid), frame k
// painted kFrameColours[k - 1]; the frames are the strip's numbered files.
struct Stick
{
    explicit Stick(const std::string& inAttributes = "image='joystick/stick_4.png'", float inX = 0.5f,
                   float inY = 0.5f)
    {
        Corvane::Resources::getInstance()->SetResourcesFolder(mImages.Path());
        const std::string folder = testsupport::gui::UniqueImageFolder("joystick");
        juce::File(mImages / folder).createDirectory();
        // Frame numbers start at 1 and are appended to the name stick_4, so the files run from
        // stick_41.png to stick_44.png.
        for (int k = 1; k <= 4; ++k)
            WriteImageFile(mImages / (folder + "stick_4" + std::to_string(k) + ".png"), 8, 8, kFrameColours[k - 1]);
        // Every lookup by name finds nothing, so the axes can only be bound by their numeric ids.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        // The defaults differ from each other and from the start value 0.5, so a reset shows on
        // both axes. AddParameter returns the stored record, which lets the default be set in
        // place.
        shared.AddParameter(kX, "X", inX).mDefaultValue = 0.8f;
        shared.AddParameter(kY, "Y", inY).mDefaultValue = 0.2f;
        shared.mTable.FindParameter(kX)->mMidiAssignable = true;
        // Only the attributes go through the replacement, so the tag name joystick is left alone.
        XmlSnippet snippet("<joystick " + juce::String(inAttributes).replace("joystick/", folder).toStdString() + "><multiple_params param='1'/><multiple_params param='2'/>"
                           "</joystick>");
        stick.reset(Joystick::Create(snippet.Root(), "Stick", &midi, shared.mShared));
        stick->setSize(40, 40);
        // Drops what setup may have recorded; the drag and double click tests compare the complete
        // list of edits or writes.
        shared.mTable.ClearRecords();
    }

    // Press, one move and release, starting from the centre. With a zero distance the move event
    // is still sent, at the point of the press.
    void Drag(juce::Point<float> inBy, juce::ModifierKeys inMods = juce::ModifierKeys::leftButtonModifier)
    {
        const juce::Point<float> from(20.0f, 20.0f);
        stick->mouseDown(MakeMouseEvent(*stick, from, inMods));
        stick->mouseDrag(MakeDragEvent(*stick, from, from + inBy, inMods));
        stick->mouseUp(MakeMouseEvent(*stick, from + inBy, inMods));
    }
    float Value(std::uint32_t inId) { return shared.mTable.FindParameter(inId)->mValue; }
    // Changes the values through the table, so the joystick has to pick them up from there.
    void Set(float inX, float inY)
    {
        shared.mTable.SetValueFromOutside(kX, inX);
        shared.mTable.SetValueFromOutside(kY, inY);
    }

    TempDir mImages;
    testsupport::gui::QuietMidiManager midi;
    MinimalShared shared;
    // Declared last and so destroyed first, while the table, the MIDI manager and the pictures it
    // was created with still exist.
    std::unique_ptr<Joystick> stick;
};

// The 4 after the underscore in stick_4.png is the frame count. When a name carries one, image-nb
// is not even parsed, so 'x' passes.
TEST(Joystick, TheFrameCountComesFromTheFileName)
{
    struct SCase
    {
        std::string mAttributes;
        int mImageNb;
    };
    const SCase cases[] = {
        {"image='joystick/stick_4.png' image-nb='9'", 4}, // the name wins; image-nb is not read
        {"image='joystick/stick_4.png' image-nb='x'", 4},
        {"", 0}, // no image: image-nb not read either, nothing drawn
        {"image-nb='9'", 0},
    };
    for (const SCase& c : cases)
    {
        Stick s(c.mAttributes);
        EXPECT_EQ(s.stick->GetImageNb(), c.mImageNb) << c.mAttributes;
    }
    Stick none("");
    EXPECT_EQ(PixelAt(RenderComponent(*none.stick), 20, 20).getAlpha(), 0);
}

// A name without a count needs image-nb, and a negative one is refused. The mapping ends belong
// together: giving one without the other is an error that names the absent one. Both axes need a
// parameter.
TEST(Joystick, RefusesBadDescriptions)
{
    TempDir images;
    Corvane::Resources::getInstance()->SetResourcesFolder(images.Path());
    juce::File(images / "sticks_9").createDirectory();
    // A real frame in this folder, so the sticks_9 rows are not about a missing picture but about
    // the count.
    WriteImageFile(images / "sticks_9/stick1.png", 8, 8, juce::Colours::red);
    struct SCase
    {
        std::string mXml;
        std::string mError;
    };
    const std::string params = "<multiple_params param='1'/><multiple_params param='2'/>";
    const SCase cases[] = {
        {"<joystick image='stick.png'>" + params + "</joystick>", "Attribute (image-nb) required not defined"},
        // A "_" of the folder is no frame count.
        {"<joystick image='sticks_9/stick.png'>" + params + "</joystick>", "image-nb"},
        {"<joystick image='sticks_9/stick.png' image-nb='-2'>" + params + "</joystick>", "image-nb"},
        {"<joystick image='missing_4.png'>" + params + "</joystick>", "Can't find image missing_4.png for joystick j"},
        {"<joystick mapping='linear' mapping-min='0'>" + params + "</joystick>", "(mapping-max) required"},
        {"<joystick mapping-max='3'>" + params + "</joystick>", "(mapping-min) required"},
        {"<joystick mapping-min='a' mapping-max='3'>" + params + "</joystick>", "mapping-min"},
        {"<joystick rotate='2'>" + params + "</joystick>",
         "Invalid argument for attribute rotate in node joystick: required 0 or 1 instead of : 2"},
        {"<joystick><multiple_params param='1'/></joystick>", "two parameters"},
    };
    for (const SCase& c : cases)
    {
        MinimalShared shared;
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return DeclarativeUI::IViewControlled::kNoParamId;
        };
        shared.AddParameter(kX, "X");
        shared.AddParameter(kY, "Y");
        XmlSnippet snippet(c.mXml);
        try
        {
            std::unique_ptr<Joystick> stick(Joystick::Create(snippet.Root(), "j", nullptr, shared.mShared));
            ADD_FAILURE() << "accepted " << c.mXml;
        }
        catch (const std::exception& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(c.mError), std::string::npos) << inError.what();
        }
    }
}

// The grid side is the whole part of the square root of the count: 7 for 49, 5 for 30. Column and
// row are the scaled position cut to a whole number, and the frame is row * side + column + 1. The
// centre of 49 gives 3 * 7 + 3 + 1 = 25; on the turned grid (0.75, 0.75) gives 5 * 7 + 5 + 1 = 41.
// A count of 0 must still give frame 1.
TEST(Joystick, FramesFollowTheValuesOnThePlainAndTheTurnedGrid)
{
    struct SCase
    {
        int mImageNb;
        bool mRotate;
        float mX, mY;
        std::uint32_t mFrame;
    };
    const SCase cases[] = {
        {49, false, 0.0f, 1.0f, 1},   // top left
        {49, false, 1.0f, 0.0f, 49},  // exactly 1 clamps to the last row and column
        {49, false, 0.5f, 0.5f, 25},
        {30, false, 1.0f, 0.0f, 25},  // grid side 5: frames beyond 25 never show
        {49, true, 0.5f, 0.5f, 25},   // the centre stays the centre
        {49, true, 0.5f, 1.0f, 41},   // (0.75, 0.75): Y is not turned upwards on this grid
        {49, true, 0.0f, 0.5f, 37},   // (0.25, 0.75)
        {0, false, 0.7f, 0.2f, 1},
    };
    for (const SCase& c : cases)
    {
        // Used for its parameter table only. The joystick under test is built straight from
        // attributes, so counts such as 49 need no pictures.
        Stick s("image='joystick/stick_4.png' rotate='" + std::string(c.mRotate ? "1" : "0") + "'");
        JoystickAttribute attributes;
        attributes.mImageNb = c.mImageNb;
        attributes.mRotate = c.mRotate;
        Joystick stick("j", attributes, &s.shared.mTable, {kX, kY});
        EXPECT_EQ(stick.ComputeFrame(c.mX, c.mY), c.mFrame) << c.mImageNb << " " << c.mX << "," << c.mY;
    }
}

TEST(Joystick, DrawsTheFrameOfTheValues)
{
    Stick s;
    // Renders afresh on each call, so it shows the values set just before.
    const auto centre = [&] { return PixelAt(RenderComponent(*s.stick), 20, 20); };
    const struct
    {
        float mX, mY;
        juce::Colour mColour;
    } cases[] = {{0.0f, 1.0f, kFrameColours[0]}, {1.0f, 1.0f, kFrameColours[1]}, {0.0f, 0.0f, kFrameColours[2]},
                 {1.0f, 0.0f, kFrameColours[3]}};
    // The side is 2 here. For (1, 0) column and row both come out as 2 and are held at 1, which
    // gives 1 * 2 + 1 + 1 = 4, the yellow frame.
    for (const auto& c : cases)
    {
        s.Set(c.mX, c.mY);
        EXPECT_EQ(centre(), c.mColour) << c.mX << "," << c.mY;
    }
    // The frame fills the component (8 px images, 40 px joystick).
    EXPECT_EQ(PixelAt(RenderComponent(*s.stick), 35, 35), kFrameColours[3]);
}

// 250 px cover the full range whatever the joystick's size: 25 px right add 0.1 to X, 50 px up add
// 0.2 to Y, and 400 px run into the limits 1 and 0. With the right button or ctrl the steps are 16
// times finer, so 40 px give 0.01 instead of 0.16. On the turned grid 25 px right add 0.1 to both
// values.
TEST(Joystick, DragsMoveBothValuesFromTheirStartInOneGesture)
{
    struct SCase
    {
        std::string mRotate;
        juce::Point<float> mBy;
        juce::ModifierKeys mMods;
        float mX, mY;
    };
    const juce::ModifierKeys left = juce::ModifierKeys::leftButtonModifier;
    const SCase cases[] = {
        {"0", {25, -50}, left, 0.6f, 0.7f},
        {"0", {0, 0}, left, 0.5f, 0.5f}, // a press that has not moved moves nothing
        {"0", {400, 400}, left, 1.0f, 0.0f},
        {"0", {40, 0}, juce::ModifierKeys::rightButtonModifier, 0.51f, 0.5f},
        {"0", {40, 0}, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier),
         0.51f, 0.5f},
        {"1", {0, 0}, left, 0.5f, 0.5f},
        // Turned back by 45 degrees and grown by sqrt 2: right goes right and up.
        {"1", {25, 0}, left, 0.6f, 0.6f},
    };
    for (const SCase& c : cases)
    {
        Stick s("image='joystick/stick_4.png' rotate='" + c.mRotate + "'");
        s.Drag(c.mBy, c.mMods);
        EXPECT_NEAR(s.Value(kX), c.mX, 1e-4f) << c.mRotate << " " << c.mBy.toString();
        EXPECT_NEAR(s.Value(kY), c.mY, 1e-4f) << c.mRotate << " " << c.mBy.toString();
        // Writes the begin and end of each edit as brackets after the parameter id. Both edits
        // must open before either closes, and a press that moves nothing still opens and closes
        // them once.
        std::string brackets;
        for (const auto& edit : s.shared.mTable.GetEdits())
            brackets += std::to_string(edit.mId) + (edit.mBegin ? "[" : "]");
        EXPECT_EQ(brackets, "1[2[1]2]");
    }
}

TEST(Joystick, AssignModeAndDoubleClicks)
{
    {
        Stick s;
        // In assign mode the mouse must not change values: neither the drag nor the double click
        // may leave a write.
        s.stick->GetMidiAssignable()->SetMidiAssignMode(true);
        s.Drag({50, 50});
        s.stick->mouseDoubleClick(MakeMouseEvent(*s.stick, {5, 5}));
        EXPECT_TRUE(s.shared.mTable.GetWrites().empty());
    }
    {
        Stick s;
        s.stick->mouseDoubleClick(MakeMouseEvent(*s.stick, {5, 5}));
        EXPECT_FLOAT_EQ(s.Value(kX), 0.4f); // half the default
        EXPECT_FLOAT_EQ(s.Value(kY), 0.1f);
    }
    {
        // With ctrl both values are still written, but the first write carries no notification and
        // X stays at 0.5.
        Stick s;
        s.stick->mouseDoubleClick(MakeMouseEvent(
            *s.stick, {5, 5},
            juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
        // Has to stop the test on a wrong count, since the next line indexes the list.
        ASSERT_EQ(s.shared.mTable.GetWrites().size(), 2u);
        EXPECT_FALSE(s.shared.mTable.GetWrites()[0].mNotify);
        EXPECT_FLOAT_EQ(s.Value(kX), 0.5f);
    }
    {
        Stick s;
        // Only Y is locked, yet X must not be written either: the two axes are reset together or
        // not at all.
        s.shared.mTable.FindParameter(kY)->mResetable = false;
        s.stick->mouseDoubleClick(MakeMouseEvent(*s.stick, {5, 5}));
        EXPECT_TRUE(s.shared.mTable.GetWrites().empty());
    }
}

// Without mapping-precision the decimals depend on the size of the mapped value: 5 shows two,
// 12.3456 one and 500 none. A given precision replaces that rule, so X at 0.3 of 100 becomes
// "30.000" with precision 3. Index 0 is X, index 1 is Y.
TEST(Joystick, ValueTextsFollowTheDecimalsRule)
{
    struct SCase
    {
        std::string mAttributes;
        float mY;
        std::uint32_t mIndex;
        std::string mText;
    };
    const SCase cases[] = {
        {"mapping-min='0' mapping-max='100'", 0.123456f, 1, "12.3"}, // 1 decimal from 10 to 100
        {"mapping-min='0' mapping-max='100'", 0.05f, 1, "5.00"},
        {"mapping-min='0' mapping-max='100'", 0.0f, 1, "0.00"},
        {"mapping-min='0' mapping-max='1000'", 0.5f, 1, "500"},
        {"mapping-min='0' mapping-max='100' mapping-precision='1'", 0.123456f, 1, "12.3"},
        {"mapping-min='0' mapping-max='100' mapping-precision='3'", 0.5f, 0, "30.000"},
        {"", 0.1234f, 1, "0.123"}, // the parameter's own mapping, 0 to 1
        {"", 0.1234f, 5, "0.00"},  // no such axis: 0
    };
    for (const SCase& c : cases)
    {
        Stick s("image='joystick/stick_4.png' " + c.mAttributes, 0.3f, c.mY);
        EXPECT_EQ(s.stick->GetParamValueAsString(c.mIndex), c.mText) << c.mAttributes << " " << c.mY;
    }
}

// Both parameters must be in the builder's table before Build, because the joystick binds to them
// by id. There is no image, so the image-nb given here has no effect.
TEST(Joystick, BuildsThroughTheBuilder)
{
    RegisterControlsAndCables();
    testsupport::gui::BuiltView view;
    for (std::uint32_t id : {kX, kY})
    {
        InMemoryParameterTable::SParameter parameter;
        parameter.mId = id;
        view.Builder().GetParameterTable().AddParameter(parameter);
    }
    ASSERT_TRUE(view.Build("<joystick title='Stick' x='0' y='0' w='20' h='20' image-nb='4'>"
                           "<multiple_params param='1'/><multiple_params param='2'/></joystick>"))
        << view.Error();
    EXPECT_NE(view.Get<Joystick>("Stick"), nullptr);
}

} // namespace

} // namespace Joystick_test
} // namespace
