// The painted boxes of components and of their "graphics" drawables, as the builder reads them
// from a description, checked on the pixels they paint.
#include "jucecorvanelib/src/builder/BasicUIBuilder.h"

#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SmartComponent.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {
namespace Drawables_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using DeclarativeUI::SmartComponent;
using testsupport::TempDir;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using ::testing::HasSubstr;

// SetUp copies this file with the throwing form of copy_file, so on a machine without the font
// every test of the fixture fails before its body runs.
constexpr const char* kSystemRoboto = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf";
// The attribute spelling of kRedColour: eight hex digits with the alpha first.
constexpr const char* kRed = "FFFF0000";
const juce::Colour kRedColour(0xFFFF0000);
const juce::Colour kGreenColour(0xFF00FF00);
const juce::Colour kBlueColour(0xFF0000FF);
// Fully transparent black. Near compares alpha as well, so a probe expecting this colour proves
// that nothing was painted there, not just that the pixel is dark.
const juce::Colour kNothing(0x00000000);

// Channel by channel, within what the rasteriser's pixel centres shift a gradient.
testing::AssertionResult Near(juce::Colour inActual, juce::Colour inExpected)
{
    // Twelve steps of 255 absorb the half-pixel offset of a sample. Row 0 of a 50-row red-to-blue
    // gradient is sampled at 0.5/50, 1% of the way, which gives about 252 red and 3 blue and still
    // counts as red.
    const auto off = [](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) > 12; };
    if (off(inActual.getAlpha(), inExpected.getAlpha()) || off(inActual.getRed(), inExpected.getRed()) ||
        off(inActual.getGreen(), inExpected.getGreen()) || off(inActual.getBlue(), inExpected.getBlue()))
        return testing::AssertionFailure() << inActual.toString() << " instead of " << inExpected.toString();
    return testing::AssertionSuccess();
}

// The smallest rectangle that holds every painted pixel.
juce::Rectangle<int> InkBounds(const juce::Image& inImage)
{
    // Pixels with an alpha of 64 or less don't count, so faint antialiased fringes don't widen the
    // box. An image without ink, or with no pixels, gives an empty rectangle of height 0.
    juce::Rectangle<int> ink;
    for (int y = 0; y < inImage.getHeight(); ++y)
        for (int x = 0; x < inImage.getWidth(); ++x)
            if (inImage.getPixelAt(x, y).getAlpha() > 64)
                ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({x, y, 1, 1});
    return ink;
}

// One description built under a 400 x 300 view, with the Roboto Condensed font in its fonts folder.
class DrawablesTest : public ::testing::Test
{
protected:
    // The fonts folder has to exist before the copy, since copy_file creates no directories, and
    // the font is in place before the folder is registered as a resources path.
    void SetUp() override
    {
        testsupport::gui::ResetFrameworkState();
        std::filesystem::create_directories(mDir / "fonts");
        std::filesystem::copy_file(kSystemRoboto, mDir / "fonts/RobotoCondensed-Regular.ttf");
        Corvane::Resources::getInstance()->AddNewResourcesPath(mDir.Path());
    }

    // The builder was given a raw pointer to the view, so it goes first.
    void TearDown() override
    {
        mBuilder.reset();
        mView.reset();
    }

    // Each build in a view and builder of its own.
    bool BuildComponents(const std::string& inComponents, const std::string& inStyles = "")
    {
        // The old builder still points to the old view, which the next assignment destroys, so it
        // has to be gone by then.
        mBuilder.reset();
        mView = std::make_unique<SmartComponent>("View");
        mView->setSize(400, 300);
        mBuilder = std::make_unique<BasicUIBuilder>(mView.get());
        const std::string path = mDir / "gui/Main_gui.xml";
        std::filesystem::create_directories(mDir / "gui");
        // The stream is a temporary: it is flushed and closed at the end of this statement, so
        // BuildUI reads a complete file. Both arguments are pasted in as raw markup.
        std::ofstream(path) << "<rootnode><predefined-styles>" << inStyles << "</predefined-styles>"
                            << "<components x='0' y='0' w='400' h='300'>" << inComponents << "</components></rootnode>";
        // The builder stays in mBuilder when the build fails, so that a test can still ask it for
        // GetLastError.
        return mBuilder->BuildUI(path, "", false);
    }

    juce::Image Render(const std::string& inTitle)
    {
        // An unknown title records a failure and yields a null image instead of dereferencing a
        // null pointer, and the test goes on.
        SmartComponent* component = mBuilder->GetComponent(inTitle);
        EXPECT_NE(component, nullptr) << inTitle;
        return component ? RenderComponent(*component) : juce::Image();
    }

    // A 100 x 50 label with the attributes, painted.
    juce::Image RenderLabel(const std::string& inAttributes, const std::string& inStyles = "")
    {
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and can't be
        // used in a function that returns an image.
        EXPECT_TRUE(BuildComponents("<label title='t' x='0' y='0' w='100' h='50' " + inAttributes + "/>", inStyles))
            << mBuilder->GetLastError();
        return Render("t");
    }

    // Declared first and therefore destroyed last: the files outlive the view and the builder. The
    // builder in turn comes after the view it points to, so the implicit destruction order matches
    // TearDown.
    TempDir mDir;
    std::unique_ptr<SmartComponent> mView;
    std::unique_ptr<BasicUIBuilder> mBuilder;
};

// A pixel position in the painted image, counted from its top left corner, and the colour expected
// there within the tolerance of Near.
struct SProbe
{
    int mX;
    int mY;
    juce::Colour mColour;
};

TEST_F(DrawablesTest, ComponentBoxPaintsItsGradientBorderAndCorners)
{
    struct SCase
    {
        const char* mName;
        std::string mAttributes;
        std::vector<SProbe> mProbes;
    };
    // The trailing space lets further attributes be appended directly.
    const std::string red = std::string("bg-color='") + kRed + "' ";
    const std::string gradient = red + "bg-gradient='1' gradient-color='FF0000FF' ";
    // The label is 100 x 50. Halfway down, at row 25, red and blue mix to 800080. A gradient-size
    // of 0.5 ends the gradient at row 25, so row 30 is already plain blue. A border of 4 covers
    // columns 0 to 3 and 96 to 99, which puts columns 1 and 98 on it and column 10 inside. A
    // gradient-color without bg-gradient changes nothing. With rounded-corners 1 the top left
    // corner is cut while both right-hand ones stay square, and 0 makes corner-size ineffective.
    const SCase cases[] = {
        {"downward gradient", gradient, {{50, 0, kRedColour}, {50, 49, kBlueColour}, {0, 25, juce::Colour(0xFF800080)}}},
        {"sideways gradient", gradient + "gradient-downward='0'", {{0, 25, kRedColour}, {99, 25, kBlueColour}}},
        {"inverted gradient", gradient + "gradient-invert='1'", {{50, 0, kBlueColour}, {50, 49, kRedColour}}},
        {"half-size gradient", gradient + "gradient-size='0.5'", {{50, 0, kRedColour}, {50, 30, kBlueColour}}},
        {"gradient of an unswitched box", red + "gradient-color='FF0000FF'", {{50, 49, kRedColour}}},
        {"border", red + "border='1' border-color='FF00FF00' border-thickness='4'",
         {{1, 25, kGreenColour}, {98, 25, kGreenColour}, {50, 1, kGreenColour}, {10, 25, kRedColour}}},
        {"rounded corners", red + "corner-size='20'", {{0, 0, kNothing}, {99, 49, kNothing}, {50, 25, kRedColour}}},
        {"one rounded corner", red + "corner-size='20' rounded-corners='1'",
         {{0, 0, kNothing}, {99, 0, kRedColour}, {99, 49, kRedColour}}},
        {"square corners", red + "corner-size='20' rounded-corners='0'", {{0, 0, kRedColour}}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        // Each case gets a new view and builder, so no attribute carries over from the case
        // before.
        const juce::Image image = RenderLabel(c.mAttributes);
        for (const SProbe& probe : c.mProbes)
            EXPECT_TRUE(Near(PixelAt(image, probe.mX, probe.mY), probe.mColour)) << probe.mX << "," << probe.mY;
    }
}

TEST_F(DrawablesTest, PaintingAttributesComeFromThePredefinedStyle)
{
    // The label itself names just the style, so both the red background and the green border can
    // only have come from there. Column 1 lies on the 4 pixel border, column 50 well inside it.
    const juce::Image image =
        RenderLabel("predefined-style='framed'", "<predefined-style title='framed' bg-color='FFFF0000' border='1' "
                                                 "border-color='FF00FF00' border-thickness='4'/>");
    EXPECT_TRUE(Near(PixelAt(image, 1, 25), kGreenColour));
    EXPECT_TRUE(Near(PixelAt(image, 50, 25), kRedColour));
}

// Pairs of labels differ in one respect each, and the ink they leave is compared. Relative sizes
// are used so that the test doesn't depend on exact glyph metrics.
TEST_F(DrawablesTest, TextBoxStyleAndFontPlaceTheText)
{
    const std::string font = "text-color='FFFFFFFF' font='RobotoCondensed-Regular.ttf' ";
    const std::string text = "text='WWW' " + font;
    // The labels overlap in the view, which doesn't matter because each one is rendered by its
    // title.
    ASSERT_TRUE(BuildComponents(
        "<label title='left' x='0' y='0' w='200' h='60' " + text + "text-justify='33'/>"
        "<label title='boxed' x='0' y='0' w='200' h='60' " + text + "text-justify='33' text-x='0.5' text-w='0.5'/>"
        "<label title='small' x='0' y='0' w='200' h='60' " + text + "fontsize='10'/>"
        "<label title='big' x='0' y='0' w='200' h='60' " + text + "fontsize='40'/>"
        "<label title='oneline' x='0' y='0' w='80' h='100' " + text + "fontsize='20'/>"
        "<label title='multiline' x='0' y='0' w='80' h='100' text='WWW WWW WWW' " + font +
        "fontsize='20' text-multiline='1'/>"
        "<label title='fixed' x='0' y='0' w='200' h='60' " + text + "fontsize='20'/>"
        "<label title='resizing' x='0' y='0' w='200' h='60' " + text + "fontsize='20' resize-font='1'/>"))
        << mBuilder->GetLastError();
    // Shows that the font file was really loaded. With a fallback typeface the measurements below
    // would be about another font.
    EXPECT_EQ(mBuilder->GetComponent("left")->GetFont().getTypefaceName(), "Roboto Condensed");

    EXPECT_LT(InkBounds(Render("left")).getX(), 10);
    // The text box starts at 0.5 of the 200 pixel width, so the ink has to begin at column 100 or
    // shortly after, where the label without a text box begins near column 0.
    const juce::Rectangle<int> boxed = InkBounds(Render("boxed"));
    EXPECT_GE(boxed.getX(), 100);
    EXPECT_LT(boxed.getX(), 110);

    // Four times the font size should give about four times the height. Asking for more than three
    // leaves room for pixel rounding on the small text.
    EXPECT_GT(InkBounds(Render("big")).getHeight(), 3 * InkBounds(Render("small")).getHeight());
    // Both use the same font size, so ink more than twice as high can only come from words wrapped
    // onto further lines.
    EXPECT_GT(InkBounds(Render("multiline")).getHeight(), 2 * InkBounds(Render("oneline")).getHeight());

    // Measured before the labels are resized, as the reference for both checks below.
    const int fixedHeight = InkBounds(Render("fixed")).getHeight();
    const int resizingHeight = InkBounds(Render("resizing")).getHeight();
    for (const char* title : {"fixed", "resizing"})
        mBuilder->GetComponent(title)->setSize(200, 120);
    // The height of the label goes from 60 to 120. Without resize-font the text keeps its size;
    // with it the text doubles too, so ink of 14 pixels would have to become 26 to 30.
    EXPECT_NEAR(InkBounds(Render("fixed")).getHeight(), fixedHeight, 1);
    EXPECT_NEAR(InkBounds(Render("resizing")).getHeight(), 2 * resizingHeight, 2);
}

TEST_F(DrawablesTest, GraphicsDrawablesPaintInTheirOwnBox)
{
    const std::string image = testsupport::gui::WriteImageFile(mDir / "images/green.png", 10, 10, kGreenColour);
    ASSERT_TRUE(BuildComponents(
        "<label title='t' x='0' y='0' w='200' h='100'><graphics>"
        "<drawable title='box' x='100' y='0' w='100' h='100' bg-color='FF0000FF' text='WWW' text-color='FFFFFFFF'"
        "  font='RobotoCondensed-Regular.ttf' fontsize='20' text-justify='33'/>"
        "<line title='rule' x='20' y='10' w='60' h='40' bg-color='FF0000FF' border='1' border-color='FF00FF00'"
        "  border-thickness='2' x1='0' y1='20' x2='40' y2='20' thickness='4' line-color='FFFF0000'/>"
        "<drawable-image title='picture' image='" + image + "' x='10' y='60' w='30' h='30' border='1'"
        "  border-color='FFFF0000' border-thickness='4'/>"
        "</graphics></label>"))
        << mBuilder->GetLastError();
    // The filter below works on a deep copy. A plain juce::Image copy shares its pixels, and
    // erasing them would also wipe the image that the later probes read.
    const juce::Image painted = Render("t");

    // The drawable's text stays inside its box, which starts halfway across.
    juce::Image textOnly = painted.createCopy();
    // Keeps the pure white pixels, which only the text has. Antialiased glyph edges are blended
    // with the blue box and drop out along with everything else.
    for (int y = 0; y < textOnly.getHeight(); ++y)
        for (int x = 0; x < textOnly.getWidth(); ++x)
            if (textOnly.getPixelAt(x, y) != juce::Colours::white)
                textOnly.setPixelAt(x, y, kNothing);
    const juce::Rectangle<int> text = InkBounds(textOnly);
    // Checked on its own, so that missing text is reported as such and not as text in the wrong
    // place.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_GE(text.getX(), 100);
    EXPECT_TRUE(Near(PixelAt(painted, 190, 5), kBlueColour));

    // The line runs from its box's left edge, over the box's background, under its border.
    const std::vector<SProbe> probes = {
        {50, 30, kRedColour},   {30, 15, kBlueColour},  {21, 15, kGreenColour}, {21, 30, kGreenColour},
        {15, 30, kNothing},     {70, 30, kBlueColour},  {85, 30, kNothing},
        {25, 75, kGreenColour}, {11, 75, kRedColour},   {5, 75, kNothing},
    };
    // Probes are in label coordinates. The rule's box covers columns 20 to 79 and rows 10 to 49;
    // its line lies at 10 + 20 = 30 with thickness 4, so on rows 28 to 31, from column 20 to
    // column 59. Hence (50, 30) is line, (70, 30) is background past its end, and (21, 30) is the
    // 2 pixel border drawn over the line. The picture's box starts at column 10, with its border
    // on columns 10 to 13.
    for (const SProbe& probe : probes)
        EXPECT_TRUE(Near(PixelAt(painted, probe.mX, probe.mY), probe.mColour)) << probe.mX << "," << probe.mY;
}

// Each bad attribute is tried on a component and on a drawable inside its graphics, and both have
// to report the same error.
TEST_F(DrawablesTest, BadPaintingAttributesFailTheBuild)
{
    struct SCase
    {
        const char* mAttributes;
        const char* mError;
    };
    // The values sit outside what is accepted in different ways: an unreadable colour, a switch
    // that is neither 0 nor 1, a corner value of 16, a fraction above 1. The thickness 1/0 is a
    // quotient without a finite value and ends in the range error.
    const SCase cases[] = {
        {"gradient-color='nope'", "Attribute color malformed nope"},
        {"border='2'", "Invalid argument for attribute border"},
        {"border-color='FF00FF00' border-thickness='1/0'", "attribute border-thickness too big"},
        {"rounded-corners='16'", "attribute rounded-corners too big"},
        {"text-x='1.5'", "attribute text-x too big"},
        {"resize-font='yes'", "Invalid argument for attribute resize-font"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mAttributes);
        // A std::string is needed here, since a string literal and a const char* can't be joined
        // with +.
        const std::string attributes = c.mAttributes;
        EXPECT_FALSE(BuildComponents("<label title='t' x='0' y='0' w='10' h='10' " + attributes + "/>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
        // The line has all its coordinates, which leaves the tested attribute as the cause of the
        // failure. BuildComponents makes a new builder, so the message read next can't be left
        // over from the label.
        EXPECT_FALSE(BuildComponents("<label title='u' x='0' y='0' w='10' h='10'><graphics>"
                                     "<line title='l' x1='0' y1='0' x2='1' y2='1' " + attributes + "/>"
                                     "</graphics></label>"));
        EXPECT_THAT(mBuilder->GetLastError(), HasSubstr(c.mError));
    }
}

} // namespace

} // namespace Drawables_test
} // namespace
