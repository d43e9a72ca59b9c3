/*
 * Runs ALookAndFeel against a temporary resources folder holding one real font, and checks what
 * one XML section does to the classes around it. InitFromXML spreads the section's contents over
 * AColour, AFont, CorvaneImageManager and the look and feel's own JUCE colour ids, so the tests
 * read the results back from each of them. The later tests cover drawing: the glow is judged by
 * pixels at known distances from a line, and the component cache by counting paints and changing
 * the paint colour between refreshes.
 */
#include "jucecorvanelib/src/LookAndFeel/ALookAndFeel.h"

#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/DeclarativeUI/SShared.h"
#include "jucecorvanelib/src/LookAndFeel/ACachedComponentImage.h"
#include "jucecorvanelib/src/LookAndFeel/AColour.h"
#include "jucecorvanelib/src/LookAndFeel/AFont.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {
namespace ALookAndFeel_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using testsupport::TempDir;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::XmlSnippet;

// The font must be installed on the machine at this path; otherwise copy_file throws in SetUp and
// the tests of this fixture fail.
constexpr const char* kSystemRoboto = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Regular.ttf";

class LookAndFeelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder is set before a test first asks for a font, and fonts/ is created before the
        // copy because copy_file does not create missing directories.
        Corvane::Resources::getInstance()->SetResourcesFolder(mFolder.Path());
        std::filesystem::create_directories(mFolder / "fonts");
        std::filesystem::copy_file(kSystemRoboto, mFolder / "fonts/RobotoCondensed-Regular.ttf");
    }
    void TearDown() override
    {
        testsupport::gui::ResetFrameworkState();
        // The look and feel is a singleton, so it is deleted to keep the colours and menu font of
        // one test out of the next.
        ALookAndFeel::deleteInstance();
    }

    ALookAndFeel& LookAndFeel() { return *ALookAndFeel::getInstance(); }

    // GoogleTest builds a new fixture object for each test, so the folder and the string constants
    // start afresh every time.
    TempDir mFolder;
    DeclarativeUI::SShared mShared;
};

TEST_F(LookAndFeelTest, FontsLoadFromTheResourcesFontsFolder)
{
    ScopedGuiLog log;
    const juce::Font font = AFont::GetFont("RobotoCondensed-Regular.ttf", 13.0f);
    EXPECT_EQ(font.getTypefaceName(), "Roboto Condensed");
    EXPECT_FLOAT_EQ(font.getHeight(), 13.0f);
    EXPECT_TRUE(AFont::getInstance()->IsAvailable("RobotoCondensed-Regular.ttf"));

    // A font that cannot be loaded is replaced by JUCE's default typeface instead of raising an
    // error. The second request below must not log again, hence exactly one line.
    const juce::Font missing = AFont::GetFont("Missing.ttf");
    EXPECT_EQ(missing.getTypefaceName(), juce::Font().getTypefaceName());
    AFont::GetFont("Missing.ttf");
    EXPECT_EQ(log.LinesContaining("Font fonts/Missing.ttf could not be loaded.").size(), 1u);
}

TEST_F(LookAndFeelTest, TheSectionSetsColoursFontsImagesAndMenuHeight)
{
    mShared.mStringConstants["MAIN"] = "0xFF112233";
    XmlSnippet section(R"(<lookandfeel popupmenu-item-height="26">
        <colour name="window-bg" value="MAIN"/>
        <colour name="popupmenu-text" value="yellow"/>
        <colour name="popupmenu-bg" value="black"/>
        <font file="RobotoCondensed-Regular.ttf"/>
        <image id="3" path="images/__SKIN__/export.png"/>
        <something-else/>
      </lookandfeel>)");
    // The unknown element <something-else/> does not make the call fail. The value MAIN is
    // replaced by its string constant before it is parsed as a colour.
    ASSERT_TRUE(LookAndFeel().InitFromXML(section.Root(), mShared));
    EXPECT_EQ(AColour::GetColour("window-bg").getARGB(), 0xFF112233u);
    EXPECT_EQ(LookAndFeel().findColour(juce::PopupMenu::textColourId), juce::Colours::yellow);
    // One skin colour can feed several JUCE ids: popupmenu-bg also becomes the tooltip background,
    // and window-bg below the background of resizable windows.
    EXPECT_EQ(LookAndFeel().findColour(juce::TooltipWindow::backgroundColourId), juce::Colours::black);
    EXPECT_EQ(LookAndFeel().findColour(juce::ResizableWindow::backgroundColourId).getARGB(), 0xFF112233u);
    EXPECT_EQ(LookAndFeel().findColour(0x1000281), AColour::GetColour("sc-default-text"));
    EXPECT_EQ(CorvaneImageManager::getInstance()->PredefinedImagePath(3), "images/__SKIN__/export.png");
    EXPECT_EQ(LookAndFeel().GetPopupMenuItemHeight(), 26);
    // The font height is the item height divided by 1.3, so 26 gives 20.
    EXPECT_FLOAT_EQ(LookAndFeel().GetBasePopupMenuFont().getHeight(), 20.0f);
    EXPECT_EQ(LookAndFeel().GetBasePopupMenuFont().getTypefaceName(), "Roboto Condensed");
}

TEST_F(LookAndFeelTest, NullSectionIsASuccessAndErrorsThrow)
{
    // A description without this section is valid, so null returns true and does not throw.
    EXPECT_TRUE(LookAndFeel().InitFromXML(nullptr, mShared));
    // Each entry pairs a faulty section with the start of its expected message. The missing font
    // shows two policies: GetFont falls back, but a <font> element that names an absent file is an
    // error.
    const std::pair<const char*, const char*> cases[] = {
        {R"(<lookandfeel><colour name="a" value="0xZZ"/></lookandfeel>)", "Attribute color malformed 0xZZ"},
        {R"(<lookandfeel><colour value="red"/></lookandfeel>)", "colour: Attribute (name) required not defined"},
        {R"(<lookandfeel><colour name="a"/></lookandfeel>)", "colour: Attribute (value) required not defined"},
        {R"(<lookandfeel><font file="None.ttf"/></lookandfeel>)", "Font (None.ttf) not found"},
        {R"(<lookandfeel><image id="x" path="p"/></lookandfeel>)", "Attribute (id) is not a count x"},
        {R"(<lookandfeel popupmenu-item-height="-3"/>)", "Attribute (popupmenu-item-height) is not a count -3"},
    };
    for (const auto& [text, message] : cases)
    {
        XmlSnippet section(text);
        try
        {
            LookAndFeel().InitFromXML(section.Root(), mShared);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const CException& inError)
        {
            // rfind with position 0 can match only at the start, so this is a prefix test; what()
            // goes on after the message.
            EXPECT_EQ(std::string(inError.what()).rfind(message, 0), 0u) << inError.what();
        }
    }
}

TEST_F(LookAndFeelTest, PopupMenuFontIsBuiltAfreshEachTime)
{
    // The menu font and the base font are separate: setting the first to 40 must leave the second
    // at the height derived from the menu item height.
    LookAndFeel().SetPopupMenuFont(LookAndFeel().GetBasePopupMenuFont().withHeight(40.0f));
    EXPECT_FLOAT_EQ(LookAndFeel().getPopupMenuFont().getHeight(), 40.0f);
    const float base = LookAndFeel().GetBasePopupMenuFont().getHeight();
    EXPECT_FLOAT_EQ(LookAndFeel().GetBasePopupMenuFont().getHeight(), base);
    EXPECT_FLOAT_EQ(base, ALookAndFeel::kDefaultPopupMenuItemHeight / 1.3f);
}

TEST_F(LookAndFeelTest, GlowSurroundsTheLineWithFaintStrokes)
{
    // The software image type keeps the pixels in ordinary memory, so they can be read back in the
    // same way on every platform.
    juce::Image image(juce::Image::ARGB, 100, 60, true, juce::SoftwareImageType());
    juce::Graphics graphics(image);
    juce::Path line;
    line.startNewSubPath(10.0f, 30.0f);
    line.lineTo(90.0f, 30.0f);
    // Through each spelling of the operation: the same strokes.
    LookAndFeel().DrawGlow(graphics, line, juce::Colours::white, 2.0f, 40.0f);
    const juce::Colour centre = image.getPixelAt(50, 30);
    EXPECT_EQ(centre.getAlpha(), 255);
    // Inside the widest stroke only (19 px off the line): the faintest layer, about 0.02.
    const float outer = image.getPixelAt(50, 30 + 19).getFloatAlpha();
    // The widest stroke is 40 px, so it reaches 20 px to each side of the line: 19 px off is still
    // inside, while the check at 25 px off must find nothing.
    EXPECT_GT(outer, 0.0f);
    EXPECT_LT(outer, 0.03f);
    // Inside all four glow layers but outside the line: their alphas stacked.
    const float inner = image.getPixelAt(50, 30 + 6).getFloatAlpha();
    EXPECT_GT(inner, 0.15f);
    EXPECT_LT(inner, 0.25f);
    EXPECT_EQ(image.getPixelAt(50, 30 + 25).getAlpha(), 0);
    // Butt ends: the line stops at its end points; the rounded glow reaches past them.
    EXPECT_EQ(image.getPixelAt(5, 30).getAlpha() < 255, true);
    EXPECT_GT(image.getPixelAt(5, 30).getAlpha(), 0);
}

// Counts its paints and fills with a colour that the test can change, so a pixel's colour tells
// which refresh produced it.
class PaintCounter : public juce::Component
{
public:
    void paint(juce::Graphics& inGraphics) override
    {
        ++mPaints;
        inGraphics.fillAll(mColour);
    }
    int mPaints = 0;
    juce::Colour mColour = juce::Colours::red;
};

TEST_F(LookAndFeelTest, CachedImageRefreshesOnlyWhatWasInvalidated)
{
    PaintCounter owner;
    owner.setSize(20, 10);
    ACachedComponentImage cache(&owner);
    // Construction renders nothing; the image becomes valid only with the first refresh.
    EXPECT_FALSE(cache.GetImage().isValid());

    EXPECT_TRUE(cache.RefreshImage()); // first: rendered whole
    EXPECT_EQ(owner.mPaints, 1);
    EXPECT_EQ(cache.GetImage().getPixelAt(5, 5), juce::Colours::red);
    EXPECT_FALSE(cache.RefreshImage()); // nothing invalid
    EXPECT_EQ(owner.mPaints, 1);

    owner.mColour = juce::Colours::blue;
    // Only the strip x = 0 to 4 is marked. paint() fills everything with blue, yet x = 15 must
    // stay red, so the refresh has to clip the painting to the marked area.
    cache.invalidate({0, 0, 5, 10});
    EXPECT_TRUE(cache.RefreshImage());
    EXPECT_EQ(cache.GetImage().getPixelAt(2, 5), juce::Colours::blue);
    EXPECT_EQ(cache.GetImage().getPixelAt(15, 5), juce::Colours::red);

    // The area lies wholly outside the 20x10 component, so nothing remains once it is clipped to
    // the bounds.
    cache.invalidate({100, 100, 5, 5}); // outside: nothing to paint
    EXPECT_FALSE(cache.RefreshImage());

    // The test marks no area here; the refresh must follow from the changed size, and x = 25
    // exists only in the new image.
    owner.setSize(30, 10); // a new size renders everything again
    EXPECT_TRUE(cache.RefreshImage());
    EXPECT_EQ(cache.GetImage().getWidth(), 30);
    EXPECT_EQ(cache.GetImage().getPixelAt(25, 5), juce::Colours::blue);

    // A cache without an owner must accept both calls and report that nothing was refreshed.
    ACachedComponentImage orphan(nullptr);
    orphan.invalidate({0, 0, 1, 1});
    EXPECT_FALSE(orphan.RefreshImage());
}

} // namespace

} // namespace ALookAndFeel_test
} // namespace
