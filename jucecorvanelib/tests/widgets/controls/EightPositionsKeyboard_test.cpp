/*
 * Exercises a piano-style keyboard control that loads its keys from folders of pictures, and
 * checks what it parses, draws and writes to the parameters. The tests put coloured PNGs into a
 * temporary resource folder, create the control from an XML snippet or through the builder, and
 * drive it with mouse events or outside parameter values. Results are read back from rendered
 * pixels, from the parameter table's recorded writes and edits, or from the thrown error text. A
 * picture's colour carries its note and position index, so one probed pixel tells which picture is
 * shown. The pictures have to exist before the control is built, and the key components exist once
 * the last build hook has run.
 */
#include "jucecorvanelib/src/widgets/controls/EightPositionsKeyboard.h"

#include "jucecorvanelib/tests/widgets/EditGestureCheck.h"
#include "jucecorvanelib/tests/widgets/WidgetTestSupport.h"
#include "basictools/CException.h"
#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/CorvaneImageManager.h"
#include "jucecorvanelib/src/widgets/controls/ControlRegistration.h"
#include "tests/support/TempDir.h"
#include "tests/support/gui/BuiltView.h"
#include "tests/support/gui/GuiTestEnvironment.h"
#include "tests/support/gui/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
namespace EightPositionsKeyboard_test {

namespace {

using namespace Corvane::JuceCorvaneLib;
using Corvane::CException;
using DeclarativeUI::IViewControlled;
using testsupport::TempDir;
using testsupport::gui::BuiltView;
using testsupport::gui::MakeDragEvent;
using testsupport::gui::MakeMouseEvent;
using testsupport::gui::MinimalShared;
using testsupport::gui::PixelAt;
using testsupport::gui::RenderComponent;
using testsupport::gui::ScopedGuiLog;
using testsupport::gui::WriteImageFile;
using testsupport::gui::XmlSnippet;

// Parameter id of the lowest key. It has to match param='10' in the snippets, since the other keys
// take the ids that follow: on a keyboard starting at note 60, note 61 uses 10 + 1 = 11.
constexpr std::uint32_t kFirstId = 10;

// Every picture its own colour: red the note, green the position index, blue the part.
juce::Colour ColourOf(int inNote, int inIndex, bool inLower = false)
{
    // Green runs from 40 for index 0 to 40 + 25 * 7 = 215 for index 7, so all eight positions fit
    // in a byte. IndexOf undoes this formula, so the two have to change together.
    return juce::Colour::fromRGB(static_cast<juce::uint8>(inNote), static_cast<juce::uint8>(40 + 25 * inIndex),
                                 inLower ? 255 : 0);
}

// The position index a probed pixel shows.
int IndexOf(juce::Colour inPixel)
{
    // Green 90 gives (90 - 40) / 25 = 2. A pixel without green gives -40 / 25 = -1, which no
    // position uses, so a probe that misses the keys can't pass for index 0.
    return (inPixel.getGreen() - 40) / 25;
}

// Opaque from the top down to inOpaqueRows, transparent below.
void WriteTopOpaqueImage(const std::string& inPath, int inWidth, int inHeight, int inOpaqueRows, juce::Colour inColour)
{
    // The image needs an alpha channel, because the difference between opaque and transparent rows
    // is what the tests rely on and PNG keeps it.
    juce::Image image(juce::Image::ARGB, inWidth, inHeight, true);
    juce::Graphics(image).fillAll(juce::Colours::transparentBlack);
    image.clear({0, 0, inWidth, inOpaqueRows}, inColour);
    juce::File file(inPath);
    file.getParentDirectory().createDirectory();
    // A juce::FileOutputStream appends to an existing file. The tests use this helper to replace
    // pictures Key() has already written, so without the delete the old PNG would stay at the
    // front of the file.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    juce::PNGImageFormat().writeImageToStream(image, stream);
}

// A key folder "keys" (with its "info.txt") under a resource folder.
class KeyFolder
{
public:
    KeyFolder()
    {
        // Resources is a singleton, so the folder set last is where img-path='keys' is looked up.
        // Whatever else sets the resource folder has to run before this constructor.
        Corvane::Resources::getInstance()->SetResourcesFolder(mRoot.Path());
        juce::File(mRoot / "keys").createDirectory();
        // The file stays empty: its presence is what makes the folder count as found, as the case
        // that calls RemoveInfo() shows.
        std::ofstream(mRoot / "keys/info.txt");
    }

    std::string Path(const std::string& inName) const { return mRoot / ("keys/" + inName); }
    void Folder(const std::string& inName) { juce::File(Path(inName)).createDirectory(); }
    void File(const std::string& inName)
    {
        // std::ofstream doesn't create missing directories, so the parent comes first.
        juce::File(Path(inName)).getParentDirectory().createDirectory();
        // The content is no PNG, so this suits cases where the folder or file name alone decides
        // the outcome.
        std::ofstream(Path(inName)) << "x";
    }
    void Picture(const std::string& inName, int inWidth, int inHeight, juce::Colour inColour)
    {
        WriteImageFile(Path(inName), inWidth, inHeight, inColour);
    }
    // The eight upper pictures of a note ("pos_N_x_X"), all at x and of one size.
    void Key(int inNote, int inX, int inWidth, int inHeight)
    {
        // File names count positions from 1 while the control and ColourOf count from 0: pos_5
        // gets the colour of index 4.
        for (int n = 1; n <= 8; ++n)
            Picture("key_" + std::to_string(inNote) + "/pos_" + std::to_string(n) + "_x_" + std::to_string(inX) +
                        ".png",
                    inWidth, inHeight, ColourOf(inNote, n - 1));
    }
    void RemoveInfo() { juce::File(Path("info.txt")).deleteFile(); }

private:
    TempDir mRoot;
};

struct KeyboardFixture
{
    KeyboardFixture()
    {
        // Every lookup by name answers kNoParamId, so the keys have to reach their parameters by
        // number.
        shared.mShared.mGetParamIdFromName = [](const std::string&, const std::string&, bool&) {
            return IViewControlled::kNoParamId;
        };
        for (std::uint32_t id = kFirstId; id < kFirstId + 8; ++id)
            shared.AddParameter(id, "Key" + std::to_string(id));
    }

    // C, C# and D: C# (12 x 60) over the gap of C and D (20 x 100 each), 40 image pixels in all.
    KeyboardFixture& ThreeKeys()
    {
        // C spans x 0 to 20, C# 14 to 26 and D 20 to 40, and C# ends at row 60. The probe points
        // follow from this: x 5 and x 35 meet one white key each, and x 20 above row 60 meets C#,
        // which lies in front.
        folder.Key(60, 0, 20, 100);
        folder.Key(61, 14, 12, 60);
        folder.Key(62, 20, 20, 100);
        return *this;
    }

    // Built as the builder does: created, sized, its build hooks run.
    void Build(const std::string& inAttributes = "midi-first='60' nb-keys='3'", int inWidth = 40, int inHeight = 100)
    {
        XmlSnippet snippet("<eight-positions-keyboard param='10' img-path='keys' " + inAttributes + "/>");
        // The fixture owns what Create returns. If Create throws, reset is not reached and
        // keyboard stays null.
        keyboard.reset(EightPositionsKeyboard::Create(snippet.Root(), "kb", shared.mShared));
        // The size is set before the hooks run, and the last hook makes the key components, so
        // Upper() and Lower() can be used after this method and not earlier.
        keyboard->setSize(inWidth, inHeight);
        keyboard->setVisible(true);
        keyboard->InitAfterBuild();
        keyboard->InitAsynchronouslyAtTheEnd();
    }

    // Needs a finished Build(). A note outside the keyboard makes at() throw, and mLowerKey is
    // null for a key without a lower part, so Lower() is for keys that have one.
    EightPositionsKeyboardKey& Upper(std::uint32_t inNote) { return *keyboard->GetKeysInfos().at(inNote).mUpperKey; }
    EightPositionsKeyboardKey& Lower(std::uint32_t inNote) { return *keyboard->GetKeysInfos().at(inNote).mLowerKey; }
    int ShownIndex(int inX, int inY) { return IndexOf(PixelAt(RenderComponent(*keyboard), inX, inY)); }
    float LastWrite(std::uint32_t inId)
    {
        // -1 means nothing was written. It can't be mistaken for a key's value, since velocities
        // are written as a fraction from 0 to 1.
        const auto writes = shared.mTable.GetWritesOf(inId);
        return writes.empty() ? -1.0f : writes.back().mValue;
    }
    void Press(std::uint32_t inNote, juce::Point<float> inAt)
    {
        EightPositionsKeyboardKey& key = Upper(inNote);
        // The point is in the key's own coordinates. Calling the handler directly skips JUCE's hit
        // testing, so it doesn't matter here which key lies in front.
        key.mouseDown(MakeMouseEvent(key, inAt));
    }

    // Members are destroyed in reverse order: the keyboard goes first, then the shared data it was
    // created with, then the picture folder. Keep this order when adding members.
    KeyFolder folder;
    MinimalShared shared;
    std::unique_ptr<EightPositionsKeyboard> keyboard;
};

std::string ErrorOf(const std::function<void()>& inBuild)
{
    try
    {
        inBuild();
    }
    catch (const CException& inError)
    {
        return inError.what();
    }
    // An empty string means the build went through. Exceptions of other types are not caught here
    // and fail the test.
    return std::string();
}

TEST(EightPositionsKeyboard, KeyFolderAndAttributeErrors)
{
    struct SCase
    {
        const char* mWhat;
        std::function<void(KeyFolder&)> mSetUp;
        std::string mAttributes;
        std::string mError; // empty: builds with the three keys
    };
    const std::string three = "midi-first='60' nb-keys='3'";
    const std::string notWellFormed =
        "EightPositionsKeyboard bitmap name not well formed : key_up_MIDI_bounds_POSXSTART_POSXEND ";
    // The keyboard covers midi-first to midi-first + nb-keys - 1, here 60 to 62. key_97 and
    // key_63b (read as 63) lie outside, so their badly named files do no harm. The two count
    // errors follow from the same range: 60 with 4 keys reaches 63 and finds three folders, 59
    // with 3 keys reaches 61 and finds two.
    const SCase cases[] = {
        {"three keys", [](KeyFolder&) {}, three, ""},
        {"a folder out of the range is skipped with its files",
         [](KeyFolder& ioFolder) { ioFolder.File("key_97/key.png"); }, three, ""},
        {"stray folders before and after the keys are skipped",
         [](KeyFolder& ioFolder) {
             ioFolder.Folder("Backup");
             ioFolder.Folder("zz_old");
             ioFolder.Folder("___");
         },
         three, ""},
        {"plain files beside the key folders are skipped", [](KeyFolder& ioFolder) { ioFolder.File("readme.txt"); },
         three, ""},
        {"a note with trailing text reads its digits", [](KeyFolder& ioFolder) { ioFolder.File("key_63b/key.png"); },
         three, ""},
        {"key.png", [](KeyFolder& ioFolder) { ioFolder.File("key_60/key.png"); }, three, notWellFormed},
        {"pos_1.png", [](KeyFolder& ioFolder) { ioFolder.File("key_61/pos_1.png"); }, three, notWellFormed},
        {"position 0", [](KeyFolder& ioFolder) { ioFolder.Picture("key_62/pos_0_x_0.png", 2, 2, juce::Colours::red); },
         three, notWellFormed},
        {"position 9", [](KeyFolder& ioFolder) { ioFolder.Picture("key_62/lower_pos_9_x_0.png", 2, 2, juce::Colours::red); },
         three, notWellFormed},
        {"a position that is no number", [](KeyFolder& ioFolder) { ioFolder.File("key_60/pos_a_x_0.png"); }, three,
         "Element eight-positions-keyboard, attribute img-path, file "},
        {"an x that is no number", [](KeyFolder& ioFolder) { ioFolder.File("key_60/pos_2_x_b.png"); }, three,
         "a whole number expected instead of b"},
        {"a key folder without a note", [](KeyFolder& ioFolder) { ioFolder.Folder("key"); }, three,
         "no MIDI note after \"key_\""},
        {"a note that is no number", [](KeyFolder& ioFolder) { ioFolder.Folder("key_C4"); }, three,
         "a whole number expected instead of C4"},
        {"a note too large for a number", [](KeyFolder& ioFolder) { ioFolder.Folder("key_99999999999"); }, three,
         "a whole number expected instead of 99999999999"},
        {"more keys asked than found", [](KeyFolder&) {}, "midi-first='60' nb-keys='4'",
         "Nb keys in xml (4) is different of nb resources files (3)"},
        {"a lowest note below the folders", [](KeyFolder&) {}, "midi-first='59' nb-keys='3'",
         "Nb keys in xml (3) is different of nb resources files (2)"},
        {"no info.txt", [](KeyFolder& ioFolder) { ioFolder.RemoveInfo(); }, three,
         "attribute img-path: no configuration folder holds keys/info.txt"},
        {"img-path first", [](KeyFolder&) {}, "", "Attribute (img-path) required not defined"},
        {"then midi-first", [](KeyFolder&) {}, "img-path='keys'", "Attribute (midi-first) required not defined"},
        {"then nb-keys", [](KeyFolder&) {}, "img-path='keys' midi-first='60'", "Attribute (nb-keys) required not defined"},
        {"no keys", [](KeyFolder&) {}, "midi-first='60' nb-keys='0'", "attribute nb-keys: at least 1 expected"},
        {"a negative lowest note", [](KeyFolder&) {}, "midi-first='-1' nb-keys='3'", "attribute midi-first"},
        {"a zero key scale", [](KeyFolder&) {}, three + " scale-keys-pos-x='0'", "attribute scale-keys-pos-x"},
        {"a key scale that is no number", [](KeyFolder&) {}, three + " scale-keys-pos-x='wide'",
         "attribute scale-keys-pos-x: a decimal number expected instead of wide"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        // A new fixture for each case, because the set-ups leave files behind that would change
        // the next result.
        KeyboardFixture fixture;
        fixture.ThreeKeys();
        c.mSetUp(fixture.folder);
        // Build() puts img-path='keys' into the element itself, which would hide a missing one and
        // double a given one. Cases with no attributes or with their own img-path therefore call
        // Create directly.
        const bool withPath = c.mAttributes.find("img-path") != std::string::npos || c.mAttributes.empty();
        const std::string error = ErrorOf([&] {
            if (withPath)
            {
                XmlSnippet snippet("<eight-positions-keyboard param='10' " + c.mAttributes + "/>");
                fixture.keyboard.reset(EightPositionsKeyboard::Create(snippet.Root(), "kb", fixture.shared.mShared));
            }
            else
                fixture.Build(c.mAttributes);
        });
        if (c.mError.empty())
        {
            EXPECT_EQ(error, "");
            ASSERT_TRUE(fixture.keyboard);
            // Still three keys: the extra folders and files were skipped without adding an entry.
            EXPECT_EQ(fixture.keyboard->GetKeysInfos().size(), 3u);
        }
        else
            EXPECT_NE(error.find(c.mError), std::string::npos) << error;
    }
}

TEST(EightPositionsKeyboard, StrayFolderIsLoggedAndTheKeysAfterItStillLoad)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    fixture.folder.Folder("a_copy"); // listed before every key folder
    // The capture has to start before Build(), since the message is logged while the folder is
    // read.
    ScopedGuiLog log;
    fixture.Build();
    EXPECT_TRUE(log.Contains("Folder found in EightPositionsKeyboard path is not a key : a_copy")) << log.Text();
    EXPECT_EQ(fixture.keyboard->GetKeysInfos().size(), 3u);
}

TEST(EightPositionsKeyboard, DiscreteKeyParametersAreRefused)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    // Id 11 belongs to the second key, so a single discrete parameter among the keys is enough for
    // a refusal.
    fixture.shared.AddParameter(11, "Choice", 0.0f, {"a", "b"});
    EXPECT_NE(ErrorOf([&] { fixture.Build(); })
                  .find("Do not use a discrete parameter for EightPositionsKeyboard keys - it makes the top part of "
                        "the keys inactive due to a velocity < 0.5"),
              std::string::npos);
}

TEST(EightPositionsKeyboard, FileNamesGiveThePartThePositionAndTheX)
{
    KeyboardFixture fixture;
    // The third lower picture comes without a first one. The name's position 3 lands in array
    // index 2, and the number after "x" becomes that position's left edge.
    fixture.folder.Picture("key_60/lower_pos_3_x_120.png", 4, 4, juce::Colours::red);
    fixture.folder.Picture("key_60/pos_1_x_0.png", 4, 4, juce::Colours::red);
    fixture.folder.Picture("key_61/upper_pos_1_x_5.png", 4, 4, juce::Colours::red);
    // A prefix other than "lower" counts as the upper part, and text after the x value is ignored.
    fixture.folder.Picture("key_61/up_pos_2_x_7_extra.png", 4, 4, juce::Colours::red);
    fixture.Build("midi-first='60' nb-keys='2'");
    const auto& keys = fixture.keyboard->GetKeysInfos();
    const EightPositionsKeyboard::SKeyInfo& c = keys.at(60);
    EXPECT_NE(c.mLowerImagePaths[2].find("key_60/lower_pos_3_x_120.png"), std::string::npos);
    EXPECT_EQ(c.mPosX[2], 120);
    EXPECT_NE(c.mUpperImagePaths[0].find("key_60/pos_1_x_0.png"), std::string::npos);
    EXPECT_EQ(c.mPosX[0], 0);
    EXPECT_EQ(c.mLowerKey, nullptr) << "a lower part needs the picture of the first position";
    const EightPositionsKeyboard::SKeyInfo& cSharp = keys.at(61);
    EXPECT_NE(cSharp.mUpperImagePaths[0].find("key_61/upper_pos_1_x_5.png"), std::string::npos);
    EXPECT_EQ(cSharp.mPosX[0], 5);
    EXPECT_NE(cSharp.mUpperImagePaths[1].find("up_pos_2_x_7_extra.png"), std::string::npos);
    EXPECT_EQ(cSharp.mPosX[1], 7);
    EXPECT_EQ(cSharp.mWidth[1], 4);
    // C#'s second picture sets the width: 7 + 4 = 11. The 120 stored for C's third position
    // doesn't count, as C has no lower part and no upper picture there.
    EXPECT_EQ(fixture.keyboard->GetTotalWidth(), 11);
    EXPECT_EQ(fixture.Upper(60).getName(), "kb_60_Upper");
    EXPECT_EQ(fixture.Upper(61).GetParamIdFromIdx(0), kFirstId + 1);
}

TEST(EightPositionsKeyboard, StoredPathsKeepTheSizeFolderMacro)
{
    KeyboardFixture fixture;
    fixture.folder.Key(60, 0, 20, 100);
    // This makes __SIZE__ stand for "keys", so the macro leads to the pictures written above.
    CorvaneImageManager::getInstance()->SetSize("keys");
    XmlSnippet snippet("<eight-positions-keyboard param='10' img-path='__SIZE__' midi-first='60' nb-keys='1'/>");
    fixture.keyboard.reset(EightPositionsKeyboard::Create(snippet.Root(), "kb", fixture.shared.mShared));
    fixture.keyboard->setSize(20, 100);
    fixture.keyboard->InitAsynchronouslyAtTheEnd();
    const std::string stored = fixture.keyboard->GetKeysInfos().at(60).mUpperImagePaths[0];
    EXPECT_NE(stored.find("/__SIZE__/key_60/pos_1_x_0.png"), std::string::npos) << stored;
    // The key resolves the macro when asked for its picture, while the stored path keeps it.
    EXPECT_EQ(fixture.Upper(60).GetKeyPositionImagePath(0), fixture.folder.Path("key_60/pos_1_x_0.png"));
    EXPECT_EQ(fixture.Upper(60).getWidth(), 20);
    // The size is held by a singleton, so without this reset it would carry over into later tests.
    testsupport::gui::ResetFrameworkState();
}

// The position of each key, read by pixel: 4 x left white down + 2 x left black down + own state.
TEST(EightPositionsKeyboard, PositionsFollowTheNeighboursByPixel)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    // D's pictures with its left white neighbour down (and itself up or down) sit further right.
    for (int n : {5, 6})
    {
        // The x value is part of the file name, so writing x_22 doesn't replace x_20 and two files
        // would claim one position. The new width of 18 keeps D's right edge at 22 + 18 = 40.
        juce::File(fixture.folder.Path("key_62/pos_" + std::to_string(n) + "_x_20.png")).deleteFile();
        fixture.folder.Picture("key_62/pos_" + std::to_string(n) + "_x_22.png", 18, 100, ColourOf(62, n - 1));
    }
    auto& table = fixture.shared.mTable;
    fixture.Build();
    const auto shown = [&] {
        return std::vector<int>{fixture.ShownIndex(5, 80), fixture.ShownIndex(20, 30), fixture.ShownIndex(35, 80)};
    };
    EXPECT_EQ(shown(), (std::vector<int>{0, 0, 0}));

    struct SStep
    {
        std::uint32_t mId;
        float mValue;
        std::vector<int> mShown; // C, C#, D
    };
    // The values add up from step to step, so the order matters. After the third step D shows 4 +
    // 2 + 1 = 7, and releasing C leaves 2 + 1 = 3. C# stays at 0 while C is down, because a black
    // key follows its own state alone. Values as low as 0.2 already count as down.
    const SStep steps[] = {
        {10, 0.5f, {1, 0, 4}}, // C down: D's left white neighbour
        {12, 1.0f, {1, 0, 5}}, // D down as well
        {11, 0.2f, {1, 1, 7}}, // C# down: D's left black neighbour
        {10, 0.0f, {0, 1, 3}},
        {11, 0.0f, {0, 0, 1}},
        {12, 0.0f, {0, 0, 0}},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.mId) + " to " + std::to_string(step.mValue));
        table.SetValueFromOutside(step.mId, step.mValue);
        EXPECT_EQ(shown(), step.mShown);
        EXPECT_EQ(fixture.Upper(62).GetPosition(), static_cast<std::uint32_t>(step.mShown[2]));
    }
    // Each position has its own bounds, and the picture of index 4 is file 5.
    table.SetValueFromOutside(10, 1.0f);
    EXPECT_EQ(fixture.Upper(62).getBounds(), juce::Rectangle<int>(22, 0, 18, 100));
    // C ends at x 20, D now starts at 22 and row 80 is below C#, so column 21 shows no key at all.
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.keyboard), 21, 80).getAlpha(), 0) << "nothing left where D was";
    EXPECT_TRUE(table.GetWrites().empty()) << "showing never writes";
}

TEST(EightPositionsKeyboard, SavedStateShowsOnceBuilt)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    // Set before the control exists and not changed afterwards, so the keys have to read the
    // current values during the build instead of waiting for a change.
    fixture.shared.mTable.SetValueFromOutside(10, 1.0f);
    fixture.shared.mTable.SetValueFromOutside(11, 1.0f);
    fixture.Build();
    EXPECT_EQ(fixture.ShownIndex(5, 80), 1);
    EXPECT_EQ(fixture.ShownIndex(20, 30), 1);
    EXPECT_EQ(fixture.ShownIndex(35, 80), 6) << "D itself up, both left neighbours down";
}

TEST(EightPositionsKeyboard, AHighestBlackKeyLeavesTheOthersAlone)
{
    KeyboardFixture fixture;
    fixture.folder.Key(60, 0, 20, 100);
    fixture.folder.Key(61, 14, 12, 60);
    // 14 + 12 = 26 is the full picture width, so the keys are shown unscaled.
    fixture.Build("midi-first='60' nb-keys='2'", 26);
    fixture.shared.mTable.SetValueFromOutside(10, 1.0f);
    EXPECT_EQ(fixture.Upper(60).GetPosition(), 1u);
    // C is down directly to its left, yet the black key keeps position 0 and doesn't record a
    // pressed neighbour.
    EXPECT_EQ(fixture.Upper(61).GetPosition(), 0u);
    EXPECT_FALSE(fixture.Upper(61).IsLeftWhitePressed());
}

TEST(EightPositionsKeyboard, VelocityFromTheClickHeight)
{
    struct SCase
    {
        const char* mWhat;
        std::string mAttributes;
        std::uint32_t mNote;
        float mY;
        int mVelocity;
    };
    const std::string three = "midi-first='60' nb-keys='3'";
    // Velocity is 127 times the clicked share of the key's height, cut to a whole number and held
    // within 1 to 127: 70 / 100 * 127 = 88.9 gives 88. A black key counts its visible height: 60 %
    // of 60 rows is 36, so 30 / 36 * 127 = 105.8 gives 105. Without the attribute the opaque rows
    // of the picture supply the same 36, and 15 / 36 * 127 = 52.9 gives 52.
    const SCase cases[] = {
        {"the very top", three, 60, 0.0f, 1},
        {"70 % of a white key", three, 60, 70.0f, 88},
        {"below a white key", three, 62, 130.0f, 127},
        {"half a black key, 60 % of it visible", three + " black-key-height='60'", 61, 30.0f, 105},
        {"at the visible black key's bottom", three + " black-key-height='60'", 61, 36.0f, 127},
        {"below it", three + " black-key-height='60'", 61, 50.0f, 127},
        {"a black key's own opaque height (36 of 60 rows)", three, 61, 15.0f, 52},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        KeyboardFixture fixture;
        fixture.ThreeKeys();
        // These names match the ones ThreeKeys() wrote, so the pictures are replaced. It has to
        // happen before Build() loads them.
        for (int n = 1; n <= 8; ++n)
            WriteTopOpaqueImage(fixture.folder.Path("key_61/pos_" + std::to_string(n) + "_x_14.png"), 12, 60, 36,
                                ColourOf(61, n - 1));
        fixture.Build(c.mAttributes);
        fixture.Press(c.mNote, {5.0f, c.mY});
        EXPECT_FLOAT_EQ(fixture.LastWrite(kFirstId + c.mNote - 60), static_cast<float>(c.mVelocity) / 127.0f);
    }
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    fixture.Build(three + " black-key-height='50'");
    EXPECT_FLOAT_EQ(fixture.keyboard->GetBlackKeyHeightRatio(), 0.5f);
    // With half the height visible, 25 / 50 * 127 = 63.5 gives 63. Passing true as the second
    // argument measures against all 100 rows, and 31.75 gives 31.
    EXPECT_EQ(fixture.keyboard->ComputeVelocity(true, false, 25, 100), 63);
    EXPECT_EQ(fixture.keyboard->ComputeVelocity(true, true, 25, 100), 31) << "the black-key rule switched off";
    // A height of 0 can't be divided by, so the result is full velocity.
    EXPECT_EQ(fixture.keyboard->ComputeVelocity(false, false, 25, 0), 127) << "a key without height";
}

TEST(EightPositionsKeyboard, EachPressAndReleaseIsOneEditGesture)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys().Build();
    auto& table = fixture.shared.mTable;
    fixture.Press(62, {5.0f, 70.0f});
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), 62);
    ASSERT_EQ(table.GetWrites().size(), 1u);
    EXPECT_EQ(table.GetWrites()[0].mId, 12u);
    EXPECT_FLOAT_EQ(table.GetWrites()[0].mValue, 88.0f / 127.0f);
    // One begin and one end surround the single write. The release makes a pair of its own, which
    // brings the count to four below.
    ASSERT_EQ(table.GetEdits().size(), 2u);
    EXPECT_TRUE(table.GetEdits()[0].mBegin);
    EXPECT_EQ(fixture.Upper(62).GetPosition(), 1u) << "the key shows what it wrote";

    // A release on any key ends the sounding one.
    fixture.Upper(60).mouseUp(MakeMouseEvent(fixture.Upper(60), {5.0f, 5.0f}));
    EXPECT_EQ(fixture.LastWrite(12), 0.0f);
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);
    EXPECT_EQ(table.GetEdits().size(), 4u);
    widgettest::ExpectEditsBalanced(table);

    // Nothing sounds: logged, nothing written.
    table.ClearRecords();
    ScopedGuiLog log;
    fixture.keyboard->NoteOffMouse();
    // Note 70 lies outside 60 to 62, so there is no key to sound and the current key stays at -1.
    fixture.keyboard->NoteOnMouse(70, 100);
    EXPECT_TRUE(table.GetWrites().empty());
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);
}

TEST(EightPositionsKeyboard, GlissandoAtTwiceTheImageSize)
{
    KeyboardFixture fixture;
    fixture.ThreeKeys();
    for (int n = 1; n <= 8; ++n) // C# opaque on its top 36 rows only
        WriteTopOpaqueImage(fixture.folder.Path("key_61/pos_" + std::to_string(n) + "_x_14.png"), 12, 60, 36,
                            ColourOf(61, n - 1));
    // The 40 x 100 pictures are shown at scale 2, but events are given in the key's own unscaled
    // coordinates. C starts at the origin, so the points below can be read as picture pixels of
    // the whole keyboard.
    fixture.Build("midi-first='60' nb-keys='3'", 80, 200);
    auto& table = fixture.shared.mTable;
    EightPositionsKeyboardKey& c = fixture.Upper(60);
    const juce::Point<float> down{5.0f, 50.0f};
    const auto drag = [&](float inX, float inY) {
        // Clearing first means the checks after a drag see the writes of that step alone.
        table.ClearRecords();
        // JUCE keeps sending drags to the component where the button went down, so every event
        // goes to C and the keyboard has to work out which key is under the pointer.
        c.mouseDrag(MakeDragEvent(c, down, {inX, inY}));
        return fixture.keyboard->GetCurrentKey();
    };
    c.mouseDown(MakeMouseEvent(c, down));
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), 60);

    EXPECT_EQ(drag(10.0f, 50.0f), 60) << "still on the key";
    // x 17 is inside C#'s bounds (14 to 26), but row 50 is past its 36 opaque rows, so the
    // transparent part lets C through.
    EXPECT_EQ(drag(17.0f, 50.0f), 60) << "below C#'s opaque part: C again";
    EXPECT_EQ(drag(30.0f, 50.0f), 62) << "right onto D";
    // Moving to another key writes twice, in this order: 0 to the key left behind, then the new
    // velocity, here 50 / 100 * 127 = 63.5, cut to 63.
    ASSERT_EQ(table.GetWrites().size(), 2u);
    EXPECT_EQ(table.GetWrites()[0].mId, 10u);
    EXPECT_EQ(table.GetWrites()[0].mValue, 0.0f);
    EXPECT_FLOAT_EQ(table.GetWrites()[1].mValue, 63.0f / 127.0f);
    EXPECT_EQ(drag(35.0f, 10.0f), 62) << "still on D";
    EXPECT_EQ(drag(25.0f, 20.0f), 61) << "up onto C#, moving left";
    // 20 / 60 * 127 = 42.3 gives 42. Measured against the 36 opaque rows it would be 70.
    EXPECT_FLOAT_EQ(fixture.LastWrite(11), 42.0f / 127.0f) << "by the whole height: only a click learns the opaque one";
    // x only moves from 25 to 24, while D lies to the right of C#. The sideways direction alone
    // would not lead to D, so the height has to be taken into account.
    EXPECT_EQ(drag(24.0f, 45.0f), 62) << "down from C# onto D while moving left: the pointer went lower";
    EXPECT_EQ(drag(25.0f, 30.0f), 61) << "up onto C# while moving right: the pointer went higher";
    EXPECT_EQ(drag(5.0f, 90.0f), 60) << "left onto C";
    EXPECT_EQ(drag(38.0f, 80.0f), 62) << "right onto D, far right";
    c.mouseUp(MakeDragEvent(c, down, {38.0f, 80.0f}));
    EXPECT_EQ(fixture.LastWrite(12), 0.0f);
    EXPECT_EQ(fixture.keyboard->GetCurrentKey(), -1);

    // A new press starts its own glissando, wherever the last one ended.
    c.mouseDown(MakeMouseEvent(c, down));
    EXPECT_EQ(drag(30.0f, 50.0f), 62);
    c.mouseUp(MakeDragEvent(c, down, {30.0f, 50.0f}));
    // x 200 is far beyond the picture width of 40, and the release has already ended the note, so
    // there is neither a key to start nor one to stop.
    EXPECT_EQ(drag(200.0f, 50.0f), -1) << "outside every key after the release";
    EXPECT_TRUE(table.GetWrites().empty());
    widgettest::ExpectEditsBalanced(table);
}

TEST(EightPositionsKeyboard, StackingBringsTheMiddleKeysToTheFront)
{
    {
        KeyboardFixture fixture;
        fixture.ThreeKeys().Build();
        // JUCE paints children in list order, so the last one is in front. If C# were not last, a
        // white key would cover part of it.
        const auto& children = fixture.keyboard->GetTransformedComponent().getChildren();
        ASSERT_EQ(children.size(), 3);
        EXPECT_EQ(children.getLast(), &fixture.Upper(61)) << "the black key between two white ones";
        EXPECT_EQ(fixture.keyboard->getChildren().getLast(), &fixture.keyboard->GetTransformedComponent());
    }
    // A single white key: no loop, but its lower part still comes to the front.
    KeyboardFixture fixture;
    fixture.folder.Key(60, 0, 20, 60);
    // The lower pictures are wider and taller than the upper ones and have blue set to 255, so
    // sizes and pixels tell the two parts apart.
    for (int n = 1; n <= 8; ++n)
        fixture.folder.Picture("key_60/lower_pos_" + std::to_string(n) + "_x_0.png", 24, 100, ColourOf(60, n - 1, true));
    fixture.Build("midi-first='60' nb-keys='1'", 20);
    const auto& children = fixture.keyboard->GetTransformedComponent().getChildren();
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children.getLast(), &fixture.Lower(60));
    EXPECT_EQ(fixture.Lower(60).getBounds(), juce::Rectangle<int>(0, 0, 24, 100)) << "its own height, the width shared";
    // The upper part takes the larger width of 24 from the lower pictures but keeps its own 60
    // rows.
    EXPECT_EQ(fixture.Upper(60).getBounds(), juce::Rectangle<int>(0, 0, 24, 60));
    fixture.shared.mTable.SetValueFromOutside(10, 1.0f);
    // Both parts follow the same parameter, so the lower one moves along with the upper one.
    EXPECT_EQ(fixture.Lower(60).GetPosition(), 1u);
    EXPECT_EQ(PixelAt(RenderComponent(*fixture.keyboard), 2, 80), ColourOf(60, 1, true));
}

// Names made of the grammar's own pieces, added to a folder of two whole keys: a keyboard either
// builds its two keys or refuses with an error that names the picture or folder at fault.
TEST(EightPositionsKeyboard, FuzzedNames)
{
    // Words of the naming scheme mixed with numbers at and beyond the limits. The empty piece
    // produces doubled underscores, and the last one is too large for a 32-bit integer.
    const std::vector<std::string> pieces = {"key", "pos", "lower", "upper", "x", "1", "8", "0", "9", "60", "61",
                                             "-3", "a", "", "99999999999"};
    // The seed is fixed so that a failing round can be repeated.
    std::mt19937 random(63);
    const auto piece = [&] { return pieces[random() % pieces.size()]; };
    int built = 0;
    int refused = 0;
    for (int round = 0; round < 60; ++round)
    {
        SCOPED_TRACE(round);
        KeyboardFixture fixture;
        fixture.folder.Key(60, 0, 20, 100);
        fixture.folder.Key(61, 20, 20, 100);
        std::vector<std::string> added;
        for (int f = 0; f < 2; ++f)
        {
            const std::string folders[] = {"key_60", "key_61", piece() + "_" + piece()};
            const std::string& folder = folders[random() % 3];
            std::string name = piece();
            for (int p = random() % 6; p > 0; --p)
                name += "_" + piece();
            // An empty first piece with none after it would leave a bare ".png", so it becomes
            // "e.png".
            const std::string file = (name.empty() ? "e" : name) + ".png";
            // A real picture, so a refusal comes from the name and not from unreadable content.
            fixture.folder.Picture(folder + "/" + file, 3, 3, juce::Colours::red);
            added.push_back(folder);
            added.push_back(file);
        }
        const std::string error = ErrorOf([&] { fixture.Build("midi-first='60' nb-keys='2'"); });
        if (error.empty())
        {
            ++built;
            EXPECT_EQ(fixture.keyboard->GetKeysInfos().size(), 2u);
            // Pressing each key checks that a keyboard built beside odd files also has working
            // keys.
            for (const auto& entry : fixture.keyboard->GetKeysInfos())
                fixture.Press(entry.first, {1.0f, 1.0f});
            continue;
        }
        ++refused;
        // No entry in added is empty: a folder holds at least "_" or "key_60", a file at least its
        // extension. An empty one would be found in every message and make this check pass by
        // itself.
        EXPECT_TRUE(std::any_of(added.begin(), added.end(),
                                [&](const std::string& inName) { return error.find(inName) != std::string::npos; }))
            << error;
    }
    // Both outcomes have to occur, otherwise the loop could pass while testing just one of them.
    EXPECT_GT(built, 0) << "names the grammar ignores";
    EXPECT_GT(refused, 0) << "names the grammar refuses";
}

TEST(EightPositionsKeyboard, BuildsThroughTheBuilder)
{
    // The element has to be registered before the builder can make it from its tag.
    RegisterControlsAndCables();
    BuiltView view;
    KeyFolder folder; // after the view, which makes its own folder the resources folder
    folder.Key(60, 0, 20, 100);
    folder.Key(61, 14, 12, 60);
    // The two keys take the ids from param='10' upwards, and both have to be in the builder's own
    // table before the view is built.
    for (std::uint32_t id : {10u, 11u})
        view.Builder().GetParameterTable().AddParameter(widgettest::PlainParameter(id));
    ASSERT_TRUE(view.Build("<eight-positions-keyboard title='K' x='0' y='0' w='52' h='200' param='10' "
                           "img-path='keys' midi-first='60' nb-keys='2'><smartcomponent title='dropped' x='0' y='0' "
                           "w='5' h='5'/></eight-positions-keyboard>"))
        << view.Error();
    auto* keyboard = view.Get<EightPositionsKeyboard>("K");
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(keyboard->GetKeysInfos().at(61).mUpperKey, nullptr) << "the last build hook made the keys";
    ASSERT_NE(view.Get<DeclarativeUI::SmartComponent>("dropped"), nullptr);
    // The child is built and can be found by its title, but it stays hidden so that it doesn't
    // cover the keys.
    EXPECT_FALSE(view.Get<DeclarativeUI::SmartComponent>("dropped")->isVisible()) << "child elements are not shown";
    EXPECT_EQ(keyboard->getChildren().getLast(), &keyboard->GetTransformedComponent());
    // 52 x 200 is twice the 26 x 100 of the pictures, so this pixel falls near row 95 of C, below
    // C#, and shows the resting position.
    EXPECT_EQ(PixelAt(RenderComponent(*keyboard), 5, 190), ColourOf(60, 0));
}

} // namespace

} // namespace EightPositionsKeyboard_test
} // namespace
