/*
 * Tests the on-screen keyboard widget from its XML attributes to the parameter writes and pixels
 * it produces. SoftFixture writes four key images to a temporary folder and registers parameters,
 * and its Build creates the widget, sizes it and finishes its loading. The tests then check the
 * key spans, drive the mouse handlers directly, or change a parameter from outside. Results are
 * read from the shared parameter table, the widget's getters, a rendered image or a recording
 * cache. Key index i plays parameter 20 + i, so index 5 is parameter 25.
 */
#include "jucecorvanelib/src/widgets/general/SoftKeyboard.h"

#include "jucecorvanelib/tests/widgets/EditGestureCheck.h"
#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {
namespace SoftKeyboard_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RecordingCachedImage;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// Released white keys white, pressed ones red; black keys 60 % of the white keys' height.
struct SoftFixture
{
    // The member folder already exists when this body runs, so the images can be written straight
    // into it.
    SoftFixture()
    {
        // The image cache may hold another test's images of the same names.
        testsupport::gui::ResetFrameworkState();
        Corvane::Resources::getInstance()->SetResourcesFolder(folder.Path());
        WriteImageFile(folder / "wp.png", 20, 100, juce::Colours::red);
        WriteImageFile(folder / "wr.png", 20, 100, juce::Colours::white);
        // 12 by 60 against 20 by 100 gives 60 % in both directions. With white keys 100 wide and
        // 100 high, this matches the 60 by 60 black keys that the layout test expects.
        WriteImageFile(folder / "bp.png", 12, 60, juce::Colours::blue);
        WriteImageFile(folder / "br.png", 12, 60, juce::Colours::black);
        // No name resolves to a parameter here, so param="20" has to work as a numeric id.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        // Ids 20 to 44 cover 25 keys, more than the twelve that the largest keyboard in these
        // tests needs.
        for (std::uint32_t id = 20; id < 45; ++id)
            shared.AddParameter(id, "Key" + std::to_string(id));
    }

    // The size is set before UpdateAfterChildrenLoading because the width at that moment is the
    // reference for scaling the margin later. Passing 0 as width therefore builds a keyboard
    // without a reference. Bad attributes surface as a CException from this call.
    void Build(const std::string& inAttributes, int inWidth = 700, int inHeight = 100)
    {
        XmlSnippet snippet("<soft-keyboard param=\"20\" white-pressed=\"wp.png\" white-released=\"wr.png\" "
                           "black-pressed=\"bp.png\" black-released=\"br.png\" " +
                           inAttributes + "/>");
        keyboard.reset(SoftKeyboard::Create(snippet.Root(), "soft", shared.mShared));
        keyboard->setSize(inWidth, inHeight);
        keyboard->UpdateAfterChildrenLoading();
    }

    // Returns -1 when the parameter was never written. Real values lie in 0..1 and a release
    // writes 0, so a missing release cannot pass as one.
    float LastWrite(std::uint32_t inId)
    {
        const auto writes = shared.mTable.GetWritesOf(inId);
        return writes.empty() ? -1.0f : writes.back().mValue;
    }

    TempDir folder;
    MinimalShared shared;
    // Declared after shared so that it is destroyed first, while the shared data it was created
    // with still exists.
    std::unique_ptr<SoftKeyboard> keyboard;
};

TEST(SoftKeyboard, OctaveLayout)
{
    SoftFixture fixture;
    fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"");
    const auto& spans = fixture.keyboard->GetKeySpans();
    // White keys C D E F G A B at 100 pixels each; black keys 60 wide, 60 high.
    const int whiteIndices[] = {0, 2, 4, 5, 7, 9, 11};
    for (int white = 0; white < 7; ++white)
    {
        // A span's end equals the next white key's start: with no margin, D runs from 100 to 200
        // and E starts at 200.
        EXPECT_EQ(spans[whiteIndices[white]].mStart, 100 * white);
        EXPECT_EQ(spans[whiteIndices[white]].mEnd, 100 * (white + 1));
    }
    EXPECT_EQ(fixture.keyboard->GetBlackKeyHeight(), 60);
    struct Black
    {
        int mIndex;
        int mStart;
    };
    // C# and F# 60 % left of the boundary, D# and A# 40 %, G# centred.
    for (const Black& black : {Black{1, 100 - 36}, Black{3, 200 - 24}, Black{6, 400 - 36}, Black{8, 500 - 30},
                               Black{10, 600 - 24}})
    {
        // The offsets are shares of the 60-pixel width: 36, 24 or 30. D# thus starts at 200 - 24 =
        // 176 and ends at 236, reaching into both D and E.
        EXPECT_EQ(spans[black.mIndex].mStart, black.mStart) << black.mIndex;
        EXPECT_EQ(spans[black.mIndex].mEnd, black.mStart + 60) << black.mIndex;
    }
    // x = 70 lies in both C (0 to 100) and C# (64 to 124), so only the height decides: 30 is
    // within the black key's 60 pixels, 80 is not.
    EXPECT_EQ(fixture.keyboard->GetKeyAtPosition({70, 30}), 1) << "black keys first";
    EXPECT_EQ(fixture.keyboard->GetKeyAtPosition({70, 80}), 0) << "below the black keys";
    EXPECT_EQ(fixture.keyboard->GetKeyAtPosition({100, 80}), 0) << "a shared edge goes to the lower key";
    EXPECT_EQ(fixture.keyboard->GetKeyAtPosition({701, 50}), -1);
}

TEST(SoftKeyboard, LayoutEdges)
{
    {
        SoftFixture fixture; // a black key first gets its span with the white key after it
        // Notes 61 to 64 are C#, D, D# and E. The two white keys share 200 pixels, so C# sits at 0
        // - 36 and is partly cut off on the left, while D# starts at 100 - 24.
        fixture.Build("nb-keys=\"4\" first-midi-note=\"61\" white-margin=\"0\"", 200);
        const auto& spans = fixture.keyboard->GetKeySpans();
        EXPECT_EQ(spans[1].mStart, 0);
        EXPECT_EQ(spans[3].mStart, 100);
        EXPECT_EQ(spans[0].mStart, -36);
        EXPECT_EQ(spans[2].mStart, 76);
    }
    {
        SoftFixture fixture; // a black key at the top keeps the empty span
        // C is the only white key and no white key follows C#, so nothing ever assigns the span of
        // index 1.
        fixture.Build("nb-keys=\"2\" first-midi-note=\"60\" white-margin=\"0\"", 100);
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[1].mStart, 0);
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[1].mEnd, 0);
    }
    {
        SoftFixture fixture; // built 700 wide with a 2-pixel margin, shown 1400 wide
        fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"2\"");
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[0].mEnd, 98);
        fixture.keyboard->setSize(1400, 100);
        // Doubling the width doubles the margin to 4, so C ends at 200 - 4. The spans are
        // recomputed by the resize alone, without another Build.
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[0].mEnd, 196);
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[2].mStart, 200);
    }
    {
        SoftFixture fixture; // built without width: the margin stays unscaled
        fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"2\"", 0);
        fixture.keyboard->setSize(700, 100);
        EXPECT_EQ(fixture.keyboard->GetKeySpans()[0].mEnd, 98);
    }
}

// Each case spoils one attribute and expects an error text that names it, so a refusal for another
// reason does not pass.
TEST(SoftKeyboard, RefusedAttributes)
{
    struct Case
    {
        const char* mAttributes;
        const char* mError;
    };
    const Case cases[] = {
        {"first-midi-note=\"60\" white-margin=\"0\"", "Attribute (nb-keys) required not defined"},
        {"nb-keys=\"0\" first-midi-note=\"60\" white-margin=\"0\"", "soft-keyboard soft nb-keys"},
        {"nb-keys=\"-3\" first-midi-note=\"60\" white-margin=\"0\"", "soft-keyboard soft nb-keys"},
        {"nb-keys=\"twelve\" first-midi-note=\"60\" white-margin=\"0\"", "soft-keyboard soft nb-keys"},
        {"nb-keys=\"12\" first-midi-note=\"C4\" white-margin=\"0\"", "soft-keyboard soft first-midi-note"},
        {"nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"2px\"", "soft-keyboard soft white-margin"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mAttributes);
        SoftFixture fixture;
        try
        {
            fixture.Build(test.mAttributes);
            // Reached only if nothing was thrown; without it an accepted bad value would go
            // unnoticed.
            ADD_FAILURE() << "built";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(test.mError), std::string::npos) << inError.what();
        }
    }
    SoftFixture fixture;
    XmlSnippet snippet("<soft-keyboard param=\"20\" nb-keys=\"1\" first-midi-note=\"60\" white-pressed=\"none.png\" "
                       "white-released=\"wr.png\" black-pressed=\"bp.png\" black-released=\"br.png\" white-margin=\"0\"/>");
    // All other attributes are valid, so the missing image must be the cause. The unique_ptr frees
    // the widget should Create return one after all.
    EXPECT_THROW(std::unique_ptr<SoftKeyboard>(SoftKeyboard::Create(snippet.Root(), "soft", fixture.shared.mShared)),
                 CException);
}

TEST(SoftKeyboard, VelocityAndDragging)
{
    SoftFixture fixture;
    fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"");
    SoftKeyboard& keyboard = *fixture.keyboard;
    keyboard.mouseDown(MakeMouseEvent(keyboard, {50.0f, 50.0f}));
    // Velocity grows with the depth of the click and is cut to a whole MIDI step: 50 / 100 * 127 =
    // 63.5 becomes 63.
    EXPECT_FLOAT_EQ(fixture.LastWrite(20), 63.0f / 127.0f) << "white key, half height";
    keyboard.mouseUp(MakeMouseEvent(keyboard, {50.0f, 50.0f}));
    EXPECT_EQ(fixture.LastWrite(20), 0.0f);

    keyboard.mouseDown(MakeMouseEvent(keyboard, {90.0f, 50.0f}));
    // The same height counts for more on a shorter key: 50 / 60 * 127 = 105.8 becomes 105.
    EXPECT_FLOAT_EQ(fixture.LastWrite(21), 105.0f / 127.0f) << "black key 60 high";
    // Dragged out of the keyboard: released; back in: the key under the pointer, no black-key rule.
    keyboard.mouseDrag(MakeDragEvent(keyboard, {90.0f, 50.0f}, {90.0f, 150.0f}));
    EXPECT_EQ(fixture.LastWrite(21), 0.0f);
    keyboard.mouseDrag(MakeDragEvent(keyboard, {90.0f, 50.0f}, {150.0f, 80.0f}));
    EXPECT_FLOAT_EQ(fixture.LastWrite(22), 101.0f / 127.0f);
    keyboard.mouseDrag(MakeDragEvent(keyboard, {90.0f, 50.0f}, {150.0f, 90.0f}));
    // At y = 90 a fresh press would give 114 instead of 101, but velocity is fixed when the key is
    // entered.
    EXPECT_EQ(fixture.shared.mTable.GetWritesOf(22).size(), 1u) << "the held key is not written again";
    keyboard.mouseUp(MakeMouseEvent(keyboard, {150.0f, 90.0f}));
    EXPECT_EQ(fixture.LastWrite(22), 0.0f);
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);

    // Hidden while a key is held: the gesture ends, the release opens and closes one of its own.
    keyboard.setVisible(true);
    keyboard.mouseDown(MakeMouseEvent(keyboard, {50.0f, 50.0f}));
    // The keyboard must have been visible before this, since JUCE reports only an actual change of
    // visibility.
    keyboard.setVisible(false);
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);
    keyboard.mouseUp(MakeMouseEvent(keyboard, {50.0f, 50.0f}));
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);
    EXPECT_EQ(fixture.LastWrite(20), 0.0f);
}

TEST(SoftKeyboard, InactiveKeysAndOverlay)
{
    SoftFixture fixture;
    fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" first-active-midi-note=\"64\" white-margin=\"0\"");
    SoftKeyboard& keyboard = *fixture.keyboard;
    // The four positions hit C, C#, D and D#, which are indices 0 to 3. Neither press nor release
    // may write for them.
    for (const float x : {50.0f, 90.0f, 150.0f, 190.0f})
    {
        keyboard.mouseDown(MakeMouseEvent(keyboard, {x, 50.0f}));
        keyboard.mouseUp(MakeMouseEvent(keyboard, {x, 50.0f}));
    }
    EXPECT_TRUE(fixture.shared.mTable.GetWrites().empty()) << "keys 60..63 are not played";
    // E is index 4, note 64, the first active one, so it writes to parameter 24.
    keyboard.mouseDown(MakeMouseEvent(keyboard, {250.0f, 80.0f}));
    EXPECT_GT(fixture.LastWrite(24), 0.0f);
    keyboard.mouseUp(MakeMouseEvent(keyboard, {250.0f, 80.0f}));

    const juce::Image image = RenderComponent(keyboard);
    // C and D darkened up to D's right edge; E and the black keys drawn as they are.
    EXPECT_NEAR(PixelAt(image, 50, 80).getRed(), 128, 2);
    EXPECT_EQ(PixelAt(image, 150, 80), PixelAt(image, 50, 80));
    EXPECT_EQ(PixelAt(image, 250, 80), juce::Colours::white);
    EXPECT_EQ(PixelAt(image, 70, 30), juce::Colours::black);
    // D# starts at 176, so this point is 10 pixels inside it and still left of D's edge at 200,
    // where the overlay would show if it covered black keys.
    EXPECT_EQ(PixelAt(image, 176 + 10, 30), juce::Colours::black);

    SoftFixture lower;
    lower.Build("nb-keys=\"12\" first-midi-note=\"60\" first-active-midi-note=\"50\" white-margin=\"0\"");
    // A first active note below the keyboard's first note leaves every key playable.
    EXPECT_TRUE(lower.keyboard->IsKeyActive(0));
    EXPECT_EQ(PixelAt(RenderComponent(*lower.keyboard), 50, 80), juce::Colours::white) << "no overlay";
}

TEST(SoftKeyboard, HostChangeRepaintsOnlyThatKey)
{
    SoftFixture fixture;
    fixture.Build("nb-keys=\"12\" first-midi-note=\"60\" white-margin=\"0\"");
    SoftKeyboard& keyboard = *fixture.keyboard;
    // JUCE ignores repaints of a hidden component, so the cache would record nothing.
    keyboard.setVisible(true);
    auto* cache = new RecordingCachedImage();
    // The component takes ownership of the cache. Attaching it also triggers a full repaint, which
    // is why the counter is reset next.
    keyboard.setCachedComponentImage(cache);
    cache->mInvalidateAll = 0;
    fixture.shared.mTable.SetValueFromOutside(25, 0.3f);
    EXPECT_TRUE(keyboard.IsPressed(5));
    ASSERT_EQ(cache->mAreas.size(), 1u);
    EXPECT_EQ(cache->mAreas[0], juce::Rectangle<int>(300, 0, 21, 100));
    EXPECT_EQ(cache->mInvalidateAll, 0);
    // Both 0.3 and 0.6 count as pressed, so the look of the key does not change.
    fixture.shared.mTable.SetValueFromOutside(25, 0.6f);
    EXPECT_EQ(cache->mAreas.size(), 1u) << "still pressed: nothing to repaint";
    // This deletes the cache, so the pointer must not be used below. Rendering afterwards paints
    // the component itself.
    keyboard.setCachedComponentImage(nullptr);

    // x = 350 is inside F and left of F#, which starts at 364.
    EXPECT_EQ(PixelAt(RenderComponent(keyboard), 350, 80), juce::Colours::red);
    fixture.shared.mTable.SetValueFromOutside(25, 0.0f);
    EXPECT_FALSE(keyboard.IsPressed(5));
    EXPECT_EQ(PixelAt(RenderComponent(keyboard), 350, 80), juce::Colours::white);
}

} // namespace

} // namespace SoftKeyboard_test
} // namespace
