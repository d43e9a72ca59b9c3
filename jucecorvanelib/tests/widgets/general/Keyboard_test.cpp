/*
 * Runs the keyboard widget against real picture files and a table of parameters. A test fills a
 * temporary folder whose file names carry the note and horizontal bounds of the keys, then builds
 * a keyboard from an XML snippet giving the folder, the first note and the number of keys. Mouse
 * events sent straight to the keys, or values set from outside, drive it, and the checks read back
 * recorded writes, key bounds, rendered pixels or the exception text. The resources folder is
 * state shared by the whole process, so it must be set and filled before the build.
 */
#include "jucecorvanelib/src/widgets/general/Keyboard.h"

#include "jucecorvanelib/tests/widgets/EditGestureCheck.h"
#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
namespace Keyboard_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// White stands for a released key and red for a pressed one, so a single rendered pixel tells
// which picture was drawn.
const juce::Colour kUpColour = juce::Colours::white;
const juce::Colour kDownColour = juce::Colours::red;

// A key folder under a resource folder: "info.txt" and the files given.
class KeyFolder
{
public:
    // The setting sits in a singleton, so the KeyFolder constructed last decides where later
    // builds look. mRoot is initialised before this body runs, so its path is ready.
    KeyFolder() { Corvane::Resources::getInstance()->SetResourcesFolder(mRoot.Path()); }

    void Marker()
    {
        juce::File(mRoot / "keys").createDirectory();
        // The unnamed stream creates an empty file and closes it at the end of the statement.
        std::ofstream(mRoot / "keys/info.txt");
    }
    void Picture(const std::string& inName, int inWidth, int inHeight, juce::Colour inColour)
    {
        WriteImageFile(mRoot / ("keys/" + inName), inWidth, inHeight, inColour);
    }
    void Text(const std::string& inName)
    {
        juce::File(mRoot / "keys").createDirectory();
        std::ofstream(mRoot / ("keys/" + inName)) << "x";
    }
    // Up and down pictures of a note at x.
    void Key(int inNote, int inX, int inWidth, int inHeight, int inDownWidth = -1)
    {
        // Both names carry the bounds of the up picture: Key(60, 0, 20, 100, 26) gives
        // "60_bounds_0_20" twice, although the down picture is 26 wide.
        const std::string bounds = std::to_string(inNote) + "_bounds_" + std::to_string(inX) + "_" +
                                   std::to_string(inX + inWidth) + ".png";
        Picture("key_up_" + bounds, inWidth, inHeight, kUpColour);
        Picture("key_down_" + bounds, inDownWidth < 0 ? inWidth : inDownWidth, inHeight, kDownColour);
    }

private:
    TempDir mRoot;
};

// The order of use is fixture, then pictures, then Build: constructing the fixture redirects the
// resources folder, and Build reads what is in it.
struct KeyboardFixture
{
    KeyboardFixture()
    {
        // No name resolves here, so param="10" ends up as the numeric id 10, which FileNameGrammar
        // checks.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        // Ids 10 to 17 are enough for the eight keys of StackingOrder. With param 10 and first
        // note 60, note n writes to id n - 50, so note 62 writes to 12.
        for (std::uint32_t id = 10; id < 18; ++id)
            shared.AddParameter(id, "Key" + std::to_string(id));
    }

    // Built as the builder does: created, sized, then the last build hook.
    void Build(const std::string& inAttributes, int inWidth = 60, int inHeight = 100,
               const std::string& inFolder = "keys")
    {
        XmlSnippet snippet("<keyboard param=\"10\" img-path=\"" + inFolder + "\" " + inAttributes + "/>");
        // The fixture owns the keyboard before the last hook runs, so when that hook throws, the
        // keyboard is still there to inspect. AFailedKeyLeavesNoRecordOfTheKeysBeforeIt depends on
        // this.
        keyboard.reset(Keyboard::Create(snippet.Root(), "kb", shared.mShared));
        keyboard->setSize(inWidth, inHeight);
        keyboard->setVisible(true);
        keyboard->InitAsynchronouslyAtTheEnd();
    }

    // Use it only for a note whose key was built: after a failed build mKey is null and must not
    // be dereferenced. The reference does not outlive the next Build, which replaces the keyboard.
    KeyboardKey& KeyOf(unsigned inNote) { return *keyboard->GetKeys().at(inNote).mKey; }
    float LastWrite(std::uint32_t inId)
    {
        // -1 lies outside the 0 to 1 range of the written velocities, so "never written" cannot be
        // mistaken for the 0 of a release.
        const auto writes = shared.mTable.GetWritesOf(inId);
        return writes.empty() ? -1.0f : writes.back().mValue;
    }
    // Sends the press only. The caller has to send the matching mouseUp, or the note stays
    // current.
    void Click(unsigned inNote, float inY)
    {
        KeyboardKey& key = KeyOf(inNote);
        key.mouseDown(MakeMouseEvent(key, {5.0f, inY}));
    }

    // Members are destroyed in reverse order, so the keyboard goes first, while its parameter
    // table and picture folder still exist.
    KeyFolder folder;
    MinimalShared shared;
    std::unique_ptr<Keyboard> keyboard;
};

TEST(Keyboard, FileNameGrammar)
{
    struct Case
    {
        const char* mWhat;
        std::vector<std::string> mExtraFiles;
        // Serves both as the nb-keys attribute and as the number of keys expected after a
        // successful build.
        int mKeyCount;
        const char* mError; // null: builds
    };
    // The extra files join a valid key 60. With first note 60 and one key the range is note 60
    // alone, so 59 and 99 fall outside it.
    const Case cases[] = {
        {"one key", {}, 1, nullptr},
        {"notes outside the range are ignored", {"key_up_59_bounds_0_23.png", "key_up_99_bounds_0_23.png"}, 1, nullptr},
        {"dot-files are skipped", {".DS_Store", "._key_up_60_bounds_0_23.png"}, 1, nullptr},
        {"a name without POSXEND", {"key_up_61_bounds_0.png", "key_down_61_bounds_0.png"}, 2, nullptr},
        {"a wrong third field", {"key_up_60_left_0_23.png"}, 1, "not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND"},
        {"a stray text file", {"readme.txt"}, 1, "readme.txt"},
        {"a note that is no number", {"key_up_6x_bounds_0_23.png"}, 1, "key_up_6x_bounds_0_23.png"},
        {"a position that is no number", {"key_up_60_bounds_a_23.png"}, 1, "key_up_60_bounds_a_23.png"},
        {"more keys asked than found", {}, 2, "Nb keys in xml (2) is different of nb resources files (1)"},
        {"no keys", {}, 0, "nb-keys"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mWhat);
        KeyboardFixture fixture;
        fixture.folder.Marker();
        fixture.folder.Key(60, 0, 20, 100);
        for (const std::string& name : test.mExtraFiles)
        {
            // The length test comes first because size() - 4 would wrap around for a shorter name
            // and make substr throw. Dot-files get plain text even when they end in ".png".
            if (name.size() > 4 && name.substr(name.size() - 4) == ".png" && name[0] != '.')
                fixture.folder.Picture(name, 10, 100, kUpColour);
            else
                fixture.folder.Text(name);
        }
        const std::string attributes = "midi-first=\"60\" nb-keys=\"" + std::to_string(test.mKeyCount) + "\"";
        try
        {
            fixture.Build(attributes);
            EXPECT_EQ(test.mError, nullptr) << "built";
            EXPECT_EQ(fixture.keyboard->GetKeys().size(), static_cast<std::size_t>(test.mKeyCount));
            EXPECT_EQ(fixture.KeyOf(60).getName(), "kb_60");
            EXPECT_EQ(fixture.KeyOf(60).GetParamIdFromIdx(0), 10u);
        }
        catch (const CException& inError)
        {
            // This must be an ASSERT: after an unexpected exception mError is null, and passing
            // null to find on the next line would be undefined.
            ASSERT_NE(test.mError, nullptr) << inError.what();
            EXPECT_NE(std::string(inError.what()).find(test.mError), std::string::npos) << inError.what();
        }
    }
}

TEST(Keyboard, MissingMarkerOrPictureNamesTheFile)
{
    {
        KeyboardFixture fixture;
        // Both pictures are present and Marker() is not called, so info.txt is the only thing
        // lacking.
        fixture.folder.Key(60, 0, 20, 100);
        try
        {
            fixture.Build("midi-first=\"60\" nb-keys=\"1\"");
            ADD_FAILURE() << "built without info.txt";
        }
        catch (const CException& inError)
        {
            EXPECT_NE(std::string(inError.what()).find("keys/info.txt"), std::string::npos) << inError.what();
        }
    }
    KeyboardFixture fixture;
    fixture.folder.Marker();
    fixture.folder.Picture("key_up_60_bounds_0_20.png", 20, 100, kUpColour);
    try
    {
        fixture.Build("midi-first=\"60\" nb-keys=\"1\"");
        ADD_FAILURE() << "built without a down picture";
    }
    catch (const CException& inError)
    {
        // The search is exact, so the two spaces after "image" are part of the expected text.
        EXPECT_NE(std::string(inError.what()).find("Can't find image  for keyboard kb"), std::string::npos)
            << inError.what();
    }
}

// A later key that fails (a picture missing, a discrete parameter) leaves no record pointing at
// the keys made before it: the keyboard of a failed build stays on screen and is resized.
TEST(Keyboard, AFailedKeyLeavesNoRecordOfTheKeysBeforeIt)
{
    for (const bool discrete : {false, true})
    {
        SCOPED_TRACE(discrete ? "discrete parameter" : "missing picture");
        KeyboardFixture fixture;
        fixture.folder.Marker();
        fixture.folder.Key(60, 0, 20, 100);
        if (discrete)
        {
            fixture.folder.Key(61, 20, 20, 100);
            // Id 11 belongs to note 61. Both of its pictures exist, so the two-item parameter is
            // the only reason for this build to fail.
            fixture.shared.AddParameter(11, "Key11", 0.0f, {"off", "on"});
        }
        else
            fixture.folder.Picture("key_up_61_bounds_20_40.png", 20, 100, kUpColour);
        EXPECT_THROW(fixture.Build("midi-first=\"60\" nb-keys=\"2\""), CException);
        ASSERT_NE(fixture.keyboard, nullptr);
        // Entries may remain after the failure; what counts is that none of them still holds a key
        // pointer.
        for (const auto& [note, info] : fixture.keyboard->GetKeys())
            EXPECT_EQ(info.mKey, nullptr) << note;
        // The width must differ from the 60 used by Build, because JUCE calls resized() only when
        // the size really changes.
        fixture.keyboard->setSize(80, 100);
    }
}

// C, C# and D side by side, each 20 wide and as tall as the keyboard.
KeyboardFixture& ThreeKeys(KeyboardFixture& ioFixture)
{
    // Key 60 starts at x 0, so positions relative to it are also positions in the keyboard, which
    // Glissando relies on.
    ioFixture.folder.Marker();
    ioFixture.folder.Key(60, 0, 20, 100);
    ioFixture.folder.Key(61, 20, 20, 100);
    ioFixture.folder.Key(62, 40, 20, 100);
    ioFixture.Build("midi-first=\"60\" nb-keys=\"3\"");
    return ioFixture;
}

TEST(Keyboard, VelocityFromTheClickHeight)
{
    struct Case
    {
        unsigned mNote;
        float mY;
        int mVelocity;
    };
    // The velocity is 127 * y / height, cut to a whole number and held within 1 to 127: y 50 of
    // 100 gives 63.5, so 63, and y 120 gives 152, so 127. For the black key 61 the result is
    // doubled first, so y 25 already gives 63.
    const Case cases[] = {
        {60, 0.0f, 1}, {60, 50.0f, 63}, {60, 99.0f, 125}, {60, 120.0f, 127},
        {61, 0.0f, 1}, {61, 25.0f, 63}, {61, 50.0f, 127}, {61, 80.0f, 127}, // a black key reaches 127 at half height
    };
    KeyboardFixture fixture;
    ThreeKeys(fixture);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::to_string(test.mNote) + " at " + std::to_string(test.mY));
        fixture.Click(test.mNote, test.mY);
        EXPECT_FLOAT_EQ(fixture.LastWrite(test.mNote - 50), static_cast<float>(test.mVelocity) / 127.0f);
        KeyboardKey& key = fixture.KeyOf(test.mNote);
        // The release writes 0 and clears the current key, so the next case starts with no note
        // sounding.
        key.mouseUp(MakeMouseEvent(key, {5.0f, test.mY}));
        EXPECT_EQ(fixture.LastWrite(test.mNote - 50), 0.0f);
        EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);
    }
    EXPECT_EQ(fixture.keyboard->ComputeVelocity(true, true, 50, 100), 63) << "the rule switched off";
    EXPECT_EQ(fixture.keyboard->ComputeVelocity(true, false, 50, 100), 127);
    widgettest::ExpectEditsBalanced(fixture.shared.mTable);
}

TEST(Keyboard, Glissando)
{
    KeyboardFixture fixture;
    ThreeKeys(fixture);
    auto& table = fixture.shared.mTable;
    KeyboardKey& first = fixture.KeyOf(60);
    first.mouseDown(MakeMouseEvent(first, {5.0f, 50.0f}));
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), 60);

    // Onto D: C released, D pressed without the black-key rule.
    table.ClearRecords();
    // The drag is still sent to the key that took the press, so the keyboard has to find the key
    // under the pointer. x 45 falls in note 62, which spans 40 to 60, and y 25 gives 31.75, cut to
    // 31.
    first.mouseDrag(MakeDragEvent(first, {5.0f, 50.0f}, {45.0f, 25.0f}));
    // The old note must be released before the new one is pressed, so the order of the two writes
    // matters. ASSERT protects the indexing below.
    ASSERT_EQ(table.GetWrites().size(), 2u);
    EXPECT_EQ(table.GetWrites()[0].mId, 10u);
    EXPECT_EQ(table.GetWrites()[0].mValue, 0.0f);
    EXPECT_EQ(table.GetWrites()[1].mId, 12u);
    EXPECT_FLOAT_EQ(table.GetWrites()[1].mValue, 31.0f / 127.0f);
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), 62);

    // On the sounding key, and outside every key: nothing changes.
    table.ClearRecords();
    // x 50 is still inside note 62, and x 200 is beyond the keyboard, which is 60 wide.
    first.mouseDrag(MakeDragEvent(first, {5.0f, 50.0f}, {50.0f, 40.0f}));
    first.mouseDrag(MakeDragEvent(first, {5.0f, 50.0f}, {200.0f, 40.0f}));
    EXPECT_TRUE(table.GetWrites().empty());

    // Onto the black key: its velocity is not doubled either.
    first.mouseDrag(MakeDragEvent(first, {5.0f, 50.0f}, {25.0f, 50.0f}));
    EXPECT_EQ(fixture.LastWrite(12), 0.0f);
    // y 50 of 100 gives 63; a direct click at that height on this key would give 127.
    EXPECT_FLOAT_EQ(fixture.LastWrite(11), 63.0f / 127.0f);

    // The release, from the key that took the press, ends the last note.
    first.mouseUp(MakeMouseEvent(first, {25.0f, 50.0f}));
    EXPECT_EQ(fixture.LastWrite(11), 0.0f);
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);
    widgettest::ExpectEditsBalanced(table);
}

TEST(Keyboard, HostValueShowsTheDownPictureAtItsSize)
{
    KeyboardFixture fixture;
    fixture.folder.Marker();
    fixture.folder.Key(60, 0, 20, 100, 26);
    fixture.Build("midi-first=\"60\" nb-keys=\"1\"");
    KeyboardKey& key = fixture.KeyOf(60);
    EXPECT_EQ(key.getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    // (10, 50) lies inside both the 20 wide and the 26 wide picture, so a new colour here means a
    // new picture and not just a new size.
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.keyboard), 10, 50), kUpColour);

    fixture.shared.mTable.SetValueFromOutside(10, 0.5f);
    EXPECT_TRUE(key.GetToggleState());
    EXPECT_EQ(key.getBounds(), juce::Rectangle<int>(0, 0, 26, 100));
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.keyboard), 10, 50), kDownColour);

    fixture.shared.mTable.SetValueFromOutside(10, 0.0f);
    EXPECT_FALSE(key.GetToggleState());
    EXPECT_EQ(key.getBounds(), juce::Rectangle<int>(0, 0, 20, 100));
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.keyboard), 10, 50), kUpColour);
}

TEST(Keyboard, StackingOrder)
{
    for (const bool transparency : {false, true})
    {
        SCOPED_TRACE(transparency);
        KeyboardFixture fixture;
        fixture.folder.Marker();
        // Neighbours overlap by 10 pixels, so the order of the children decides which key covers
        // the other.
        for (int index = 0; index < 8; ++index)
            fixture.folder.Key(60 + index, 10 * index, 20, 100);
        fixture.Build(std::string("midi-first=\"60\" nb-keys=\"8\" transparency=\"") + (transparency ? "1" : "0") + "\"",
                      100);
        std::vector<int> backToFront;
        // JUCE lists children from back to front. The cast to a reference throws std::bad_cast if
        // a child is not a KeyboardKey.
        for (juce::Component* child : fixture.keyboard->getChildren())
            backToFront.push_back(static_cast<int>(dynamic_cast<KeyboardKey&>(*child).GetMidiNote()) - 60);
        // Without transparency the lowest note is in front. With it the upper four keep that order
        // while the lower four are reversed, which puts note 63 in front.
        const std::vector<int> expected =
            transparency ? std::vector<int>{7, 6, 5, 4, 0, 1, 2, 3} : std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0};
        EXPECT_EQ(backToFront, expected);
    }
}

TEST(Keyboard, AdjustSpacingEvensWhiteGaps)
{
    KeyboardFixture fixture;
    fixture.folder.Marker();
    fixture.folder.Key(60, 0, 20, 100);  // C, 10 before D
    fixture.folder.Key(61, 15, 10, 60);  // C#
    fixture.folder.Key(62, 30, 20, 100); // D, 2 before E
    fixture.folder.Key(63, 45, 10, 60);  // D#
    fixture.folder.Key(64, 52, 20, 100); // E
    fixture.Build("midi-first=\"60\" nb-keys=\"5\" adjust-spacing=\"1\"", 80);
    // The gaps are 30 - 20 = 10 after C and 52 - 50 = 2 after D. C grows by the difference of 8 to
    // 28, which leaves 2 before D as well; D already has the smaller gap.
    EXPECT_EQ(fixture.KeyOf(60).getWidth(), 28);
    EXPECT_EQ(fixture.KeyOf(62).getWidth(), 20);
    EXPECT_EQ(fixture.KeyOf(64).getWidth(), 20);
    // The 10 x 60 picture is fitted to a height of 100: 10 * 100 / 60 = 16.67, cut to 16.
    EXPECT_EQ(fixture.KeyOf(61).getWidth(), 16) << "black keys keep their (height-fitted) size";

    // Created only after the first keyboard is built, since its constructor points the shared
    // resources folder elsewhere.
    KeyboardFixture plain;
    plain.folder.Marker();
    plain.folder.Key(60, 0, 20, 100);
    plain.folder.Key(61, 15, 10, 60);
    plain.folder.Key(62, 30, 20, 100);
    plain.Build("midi-first=\"60\" nb-keys=\"3\"", 80);
    EXPECT_EQ(plain.KeyOf(60).getWidth(), 20);
}

TEST(Keyboard, FolderTakesTheImageSize)
{
    KeyboardFixture fixture;
    fixture.folder.Marker();
    fixture.folder.Key(60, 0, 20, 100);
    // This name takes the place of __SIZE__ in the img-path, so the build reads the "keys" folder.
    Corvane::JuceCorvaneLib::CorvaneImageManager::getInstance()->SetSize("keys");
    fixture.Build("midi-first=\"60\" nb-keys=\"1\"", 60, 100, "__SIZE__");
    // The size was set on a singleton, so the shared state is reset before other tests run.
    testsupport::gui::ResetFrameworkState();
    EXPECT_EQ(fixture.keyboard->GetKeys().size(), 1u);
}

TEST(Keyboard, NotesWithoutKeysAreLoggedOnly)
{
    KeyboardFixture fixture;
    ThreeKeys(fixture);
    // A release with nothing pressed, then a press of note 70 when the keys are 60 to 62. Neither
    // may write a value, and 70 must not become the current key.
    fixture.keyboard->NoteOffMouse();
    fixture.keyboard->NoteOnMouse(70, 100);
    EXPECT_TRUE(fixture.shared.mTable.GetWrites().empty());
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);
}

} // namespace

} // namespace Keyboard_test
} // namespace
