/*
 * Holds the generated pictures against the GUI description that names them. The expected names
 * come from a reading of the XML made here, apart from the generator: ImageNames walks the
 * description and its sub-files, and GuiSizeItems reads the contents file beside it. The file
 * tests write into temporary folders and load the pictures back, while the meter and icon tests
 * look at single pixels of images kept in memory. The build has to define TOLVA_GUI_DESCRIPTION
 * and TOLVA_GUI_FONT.
 */
#include "tools/gui-art/GuiArt.h"

#include "preampprocessor/src/controller/PreampVuMeter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {
namespace GuiArt_test {

namespace {

namespace fs = std::filesystem;

const std::string kDescription = TOLVA_GUI_DESCRIPTION;
// Derived from kDescription, so it has to stay below it: globals of one source file are
// initialised in the order they are written.
const std::string kResources = fs::path(kDescription).parent_path().string();

class GuiArt : public ::testing::Test
{
protected:
    // gtest makes a new fixture for each test, so JUCE's GUI side is up before the test body
    // starts and goes down after the body's images and typefaces are gone.
    juce::ScopedJuceInitialiser_GUI mJuce;
};

std::string FileBytes(const std::string& inPath)
{
    // Binary mode keeps line-end translation out of the comparison. A file that does not open
    // gives an empty string, not an error.
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The items of the contents file's "GUI Size" parameter, through its item list.
std::vector<std::string> GuiSizeItems()
{
    const auto contents = juce::parseXML(juce::File(kResources + "/Tolva-Pre.xml"));
    if (!contents)
        return {};
    juce::String listName;
    // First pass: only the name of the item list is taken from the parameter; the items themselves
    // stand elsewhere in the file, directly under the root.
    for (const juce::XmlElement* section : contents->getChildIterator())
        for (const juce::XmlElement* param : section->getChildWithTagNameIterator("param"))
            if (param->getStringAttribute("name") == "GUI Size")
                if (const juce::XmlElement* list = param->getChildByName("item_list"))
                    listName = list->getStringAttribute("name");
    std::vector<std::string> items;
    // Second pass: the items are kept in document order, which matters because the caller compares
    // them in sequence with the resolutions.
    for (const juce::XmlElement* list : contents->getChildWithTagNameIterator("item_list"))
        if (list->getStringAttribute("name") == listName)
            for (const juce::XmlElement* item : list->getChildWithTagNameIterator("item"))
                items.push_back(item->getStringAttribute("text").toStdString());
    return items;
}

// Every image path the description and its sub-files name ("images/__SIZE__/..." after the
// string constants), with image strips and array replacements expanded, and the predefined images
// of its "lookandfeel" section.
class ImageNames
{
public:
    // Calls itself through Walk for each sub-file, and all the calls add to the same two members.
    // The nested calls' return values are dropped; the outermost one returns the whole set. A file
    // that includes itself would never end.
    std::set<std::string> Collect(const std::string& inPath)
    {
        const auto root = juce::parseXML(juce::File(inPath));
        EXPECT_NE(root, nullptr) << inPath;
        if (!root)
            return mNames;
        // The constants go in before the walk, since Walk expands paths as it meets them. Those of
        // an including file are still known in its sub-files, and a later constant of the same
        // name replaces the earlier.
        if (const juce::XmlElement* constants = root->getChildByName("constants"))
            for (const juce::XmlElement* constant : constants->getChildWithTagNameIterator("string"))
                if (constant->hasAttribute("value"))
                    mConstants[constant->getStringAttribute("name")] = constant->getStringAttribute("value");
        Walk(*root, {});
        return mNames;
    }

private:
    using Substitutions = std::map<juce::String, juce::String>;

    juce::String Expand(juce::String inText, const Substitutions& inSubstitutions) const
    {
        // Array placeholders go first, so that a constant whose name contains a placeholder is
        // complete by the time the constants are looked up. Both are plain text replacements
        // anywhere in the string.
        for (const auto& [name, value] : inSubstitutions)
            inText = inText.replace(name, value);
        for (const auto& [name, value] : mConstants)
            inText = inText.replace(name, value);
        return inText;
    }

    // Returns void because the ASSERT inside needs it; a failed ASSERT leaves only this call, and
    // the walk goes on with the next element.
    void Walk(const juce::XmlElement& inElement, const Substitutions& inSubstitutions)
    {
        // The file name is taken from the resources folder, not from the including file's.
        // Substitutions of a surrounding array are not handed on: the sub-file starts with none.
        if (inElement.hasTagName("xmlfile_component"))
            Collect(kResources + "/" + inElement.getStringAttribute("filename").toStdString());
        if (inElement.hasTagName("array"))
        {
            const juce::XmlElement* replace = inElement.getChildByName("replace");
            ASSERT_NE(replace, nullptr);
            // Both ends count: from 1 to 3 walks the children three times.
            for (int value = replace->getIntAttribute("from"); value <= replace->getIntAttribute("to"); ++value)
            {
                // A copy for each value, so nested arrays add their own placeholder to the outer
                // ones and nothing leaks to the siblings.
                Substitutions inner = inSubstitutions;
                inner[replace->getStringAttribute("src")] = juce::String(value);
                for (const juce::XmlElement* child : inElement.getChildIterator())
                    Walk(*child, inner);
            }
            // Without this return the children would be walked once more below, and their names
            // collected with the placeholder still in them.
            return;
        }
        if (inElement.hasTagName("image"))
            mNames.insert(Expand(inElement.getStringAttribute("path"), inSubstitutions).toStdString());
        for (const char* single : {"bg-image", "img-on", "img-off", "img-hover-on", "img-hover-off", "image"})
        {
            if (!inElement.hasAttribute(single))
                continue;
            const juce::String path = Expand(inElement.getStringAttribute(single), inSubstitutions);
            // Only "image" can be a strip; the other attributes name one picture each, whatever
            // "image-nb" says.
            const int frames = juce::String(single) == "image" ? inElement.getIntAttribute("image-nb", 1) : 1;
            if (frames <= 1)
                mNames.insert(path.toStdString());
            // Frames count from 1 and the number goes before the extension: "knob.png" with 3
            // frames gives knob1.png, knob2.png and knob3.png, and knob.png itself is not
            // expected.
            for (int frame = 1; frames > 1 && frame <= frames; ++frame)
                mNames.insert((path.upToLastOccurrenceOf(".", false, false) + juce::String(frame) + "." +
                               path.fromLastOccurrenceOf(".", false, false))
                                  .toStdString());
        }
        for (const juce::XmlElement* child : inElement.getChildIterator())
            Walk(*child, inSubstitutions);
    }

    std::map<juce::String, juce::String> mConstants;
    std::set<std::string> mNames;
};

TEST_F(GuiArt, ResolutionsAreTheGuiSizeItems)
{
    const std::vector<guiart::SSize> sizes = guiart::ReadSizes(kDescription);
    std::vector<std::string> names;
    for (const guiart::SSize& size : sizes)
        names.push_back(size.mName);
    // Compares the order too, not just the names.
    EXPECT_EQ(names, GuiSizeItems());
    // An ASSERT, because the lines below index the three entries.
    ASSERT_EQ(sizes.size(), 3u);
    EXPECT_FLOAT_EQ(sizes[0].mScale, 1.0f);
    EXPECT_FLOAT_EQ(sizes[1].mScale, 1.25f);
    EXPECT_FLOAT_EQ(sizes[2].mScale, 1.5f);
}

TEST_F(GuiArt, RefusesResolutionsItCannotScale)
{
    testsupport::TempDir folder;
    const std::pair<const char*, const char*> cases[] = {
        {"<rootnode/>", "no resolutions section"},
        {"<rootnode><resolutions/></rootnode>", "empty"},
        {"<rootnode><resolutions><r name=\"large\" w=\"1\" h=\"1\"/></resolutions></rootnode>", "not of the form"},
        {"<rootnode><resolutions><r name=\"90%\" path=\"x\" w=\"1\" h=\"1\"/></resolutions></rootnode>", "not of the form"},
        {"not XML", "does not parse"},
    };
    for (const auto& [text, message] : cases)
    {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // ReadSizes opens the file.
        std::ofstream(folder / "gui.xml", std::ios::trunc) << text;
        try
        {
            guiart::ReadSizes(folder / "gui.xml");
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << text;
        }
        catch (const std::runtime_error& inError)
        {
            EXPECT_NE(std::string(inError.what()).find(message), std::string::npos) << inError.what();
        }
    }
    // An empty file and one with bytes that are no font must both throw.
    for (const char* bytes : {"", "<rootnode><resolutions/></rootnode>"})
    {
        std::ofstream(folder / "font.ttf", std::ios::trunc) << bytes;
        EXPECT_THROW(guiart::LoadTypeface(folder / "font.ttf"), std::runtime_error) << bytes;
    }
}

// Every image the description names exists at every size, at that size's scale of its 100 %
// picture; the generator writes nothing it does not name; two runs write the same bytes.
TEST_F(GuiArt, EveryNamedImageAtEverySizeReproducibly)
{
    testsupport::TempDir first;
    testsupport::TempDir second;
    const std::vector<std::string> written = guiart::WriteAll(kDescription, first.Path(), TOLVA_GUI_FONT);
    // The returned lists must agree in order as well, before the bytes are compared.
    EXPECT_EQ(guiart::WriteAll(kDescription, second.Path(), TOLVA_GUI_FONT), written);
    for (const std::string& file : written)
        ASSERT_EQ(FileBytes(first / file), FileBytes(second / file)) << file;

    const std::set<std::string> named = ImageNames().Collect(kDescription);
    // Guards the loop below, which would pass with next to nothing checked if the walk found few
    // names.
    ASSERT_GT(named.size(), 100u) << "knob strips, switches, lamps, faces, panels";
    std::set<std::string> drawn;
    for (const guiart::SSize& size : guiart::ReadSizes(kDescription))
        for (const std::string& path : named)
        {
            const std::string prefix = "images/__SIZE__/";
            // rfind from position 0 can match only at the start, so this asks whether the path
            // begins with the prefix.
            ASSERT_EQ(path.rfind(prefix, 0), 0u) << path;
            const std::string name = path.substr(prefix.size());
            drawn.insert(size.mFolder + "/" + name);
            const juce::Image image = juce::ImageFileFormat::loadFrom(juce::File(first / (size.mFolder + "/" + name)));
            ASSERT_TRUE(image.isValid()) << size.mFolder << "/" << name;
            const juce::Image base = juce::ImageFileFormat::loadFrom(juce::File(first / ("100%/" + name)));
            ASSERT_TRUE(base.isValid()) << name;
            // lround takes halves away from zero: 30 pixels at 1.25 are 37.5 and must come out as
            // 38.
            EXPECT_EQ(image.getWidth(), std::lround(base.getWidth() * size.mScale)) << size.mFolder << "/" << name;
            EXPECT_EQ(image.getHeight(), std::lround(base.getHeight() * size.mScale)) << size.mFolder << "/" << name;
        }
    // Equality works both ways: a file written but not named fails here, and so does a named one
    // missing from the returned list.
    EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), drawn);
}

// Where the meter's needle stands for a value, by the needle's own drawing rule (angle 0 points
// left of the pivot, 90 up): the face's marks must be under it.
juce::Point<float> NeedlePoint(float inValue, float inRadius, float inOffsetDegrees)
{
    const float degrees = Corvane::Preamp::PreampVuMeter::NeedleAngleOf(inValue) + inOffsetDegrees;
    // Turns the needle's angle into one measured clockwise from straight up, in radians. At 90
    // degrees theta is 0 and the point lies inRadius above the pivot; at 0 degrees theta is -90
    // degrees and it lies inRadius to the left.
    const double theta = (degrees - 90.0) * 0.017453292519943295;
    // In 100 % coordinates; the caller multiplies by the scale.
    return {guiart::kVuPivotX + inRadius * static_cast<float>(std::sin(theta)),
            guiart::kVuPivotY - inRadius * static_cast<float>(std::cos(theta))};
}

TEST_F(GuiArt, VuMarksStandWhereTheNeedlePointsForEachReading)
{
    const juce::Typeface::Ptr typeface = guiart::LoadTypeface(TOLVA_GUI_FONT);
    for (float scale : {1.0f, 1.5f})
    {
        juce::Image face;
        // The list is a temporary, but a juce::Image shares its pixels by reference count, so the
        // face outlives it.
        for (guiart::SImage& image : guiart::DrawImages(scale, typeface))
            if (image.mName == "vu_face.png")
                face = image.mImage;
        ASSERT_TRUE(face.isValid());
        ASSERT_EQ(face.getWidth(), std::lround(guiart::kVuWidth * scale));
        auto green = [&](juce::Point<float> inPoint) {
            return face.getPixelAt(static_cast<int>(inPoint.x * scale), static_cast<int>(inPoint.y * scale)).getGreen();
        };
        // Two units inward from the middle of the mark's length, in 100 % units.
        const float radius = (guiart::kVuMarkInner + guiart::kVuMarkOuter) / 2.0f - 2.0f;
        for (float db : guiart::kVuReadingsDb)
        {
            SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << db << " dB");
            // Maps -20 .. +3 dB onto 0 .. 1: -20 gives 0, 0 dB gives 20/23, about 0.87, and +3
            // gives 1.
            const float value = (db + 20.0f) / 23.0f;
            // A mark (dark or red: little green) under the needle, bare face 2.5 degrees either side.
            EXPECT_LT(green(NeedlePoint(value, radius, 0.0f)), 0x80);
            // An exact match, so an edge or a neighbouring mark reaching within 2.5 degrees at
            // this radius fails.
            EXPECT_EQ(green(NeedlePoint(value, radius, 2.5f)), guiart::kVuFaceColour.getGreen());
            EXPECT_EQ(green(NeedlePoint(value, radius, -2.5f)), guiart::kVuFaceColour.getGreen());
        }
        // 0 dB and up in red.
        const juce::Point<float> zero = NeedlePoint(20.0f / 23.0f, radius, 0.0f);
        // Low green alone fits a dark mark as well as a red one; high red tells them apart.
        EXPECT_GT(face.getPixelAt(static_cast<int>(zero.x * scale), static_cast<int>(zero.y * scale)).getRed(), 0x80);
    }
}

// The description names each menu icon under its predefined id; each is drawn on a clear square
// and no two look alike.
TEST_F(GuiArt, MenuIconsUnderTheirIdsDistinctOnAClearSquare)
{
    const auto root = juce::parseXML(juce::File(kDescription));
    ASSERT_NE(root, nullptr);
    const juce::XmlElement* section = root->getChildByName("lookandfeel");
    ASSERT_NE(section, nullptr);
    std::map<int, std::string> named;
    for (const juce::XmlElement* image : section->getChildWithTagNameIterator("image"))
        named[image->getIntAttribute("id")] = image->getStringAttribute("path").toStdString();

    const juce::Typeface::Ptr typeface = guiart::LoadTypeface(TOLVA_GUI_FONT);
    std::map<std::string, juce::Image> drawn;
    for (guiart::SImage& image : guiart::DrawImages(1.0f, typeface))
        drawn[image.mName] = image.mImage;
    std::vector<std::string> seen;
    for (const guiart::SPredefinedImage& icon : guiart::kMenuIcons)
    {
        SCOPED_TRACE(icon.mFile);
        // An id the description lacks gives an empty path through operator[], which shows up as a
        // mismatch here.
        EXPECT_EQ(named[icon.mImageId], std::string("images/__SIZE__/") + icon.mFile);
        // Likewise a picture that was not drawn becomes a null image, which the ASSERT below stops
        // at.
        const juce::Image& image = drawn[icon.mFile];
        ASSERT_TRUE(image.isValid());
        ASSERT_EQ(image.getWidth(), guiart::kMenuIconSize);
        ASSERT_EQ(image.getHeight(), guiart::kMenuIconSize);
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << "a clear corner";
        // The icon's shape as text, row by row, '#' where it is more than half opaque. Colour is
        // left out, so two icons differing only in colour count as alike.
        std::string opaque;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                opaque += image.getPixelAt(x, y).getAlpha() > 0x80 ? '#' : '.';
        EXPECT_GT(std::count(opaque.begin(), opaque.end(), '#'), 12) << "something drawn";
        EXPECT_EQ(std::find(seen.begin(), seen.end(), opaque), seen.end()) << "looks like another icon";
        seen.push_back(opaque);
    }
    // The learn dialog's close button: its two states under ids 0 and 2, at the dialog's size,
    // told apart by the lit one's accent.
    for (const guiart::SPredefinedImage& close : guiart::kCloseImages)
    {
        SCOPED_TRACE(close.mFile);
        EXPECT_EQ(named[close.mImageId], std::string("images/__SIZE__/") + close.mFile);
        ASSERT_TRUE(drawn[close.mFile].isValid());
        EXPECT_EQ(drawn[close.mFile].getWidth(), guiart::kCloseButtonSize);
    }
    EXPECT_NE(drawn["close_on.png"].getPixelAt(6, 6), drawn["close_off.png"].getPixelAt(6, 6));
}

} // namespace

} // namespace GuiArt_test
} // namespace
