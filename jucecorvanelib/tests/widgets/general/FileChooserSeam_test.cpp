// Where exports start and the extension a saved file gets.

#include "jucecorvanelib/src/widgets/general/FileChooserSeam.h"

#include "basictools/tests/TestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace FileChooserSeam_test {

using Corvane::JuceCorvaneLib::DefaultExchangeFolder;
using Corvane::JuceCorvaneLib::WithRequestedExtension;

// The extension is what follows the star in the first pattern, and it is appended, never
// substituted. A name that already ends in it, whatever the case, stays as it is.
TEST(FileChooserSeam, ASavedFileGetsTheFirstPatternsExtensionOnce)
{
    const juce::File folder("/tmp/exports");
    // "Warm.v2" keeps its .v2 because that is not the requested extension. "*.prefmidi.xml" counts
    // as one extension, so "Mine.xml" does not have it yet and gets all of it. Patterns that name
    // no extension leave the file name alone.
    const struct
    {
        const char* mChosen;
        const char* mPatterns;
        const char* mWritten;
    } cases[] = {
        {"Warm", "*.tolvapresets", "Warm.tolvapresets"},
        {"Warm.tolvapresets", "*.tolvapresets", "Warm.tolvapresets"},
        {"Warm.TOLVAPRESETS", "*.tolvapresets", "Warm.TOLVAPRESETS"},
        {"Warm.v2", "*.tolvapresets;*.playlist", "Warm.v2.tolvapresets"},
        {"Mine", "*.prefmidi.xml", "Mine.prefmidi.xml"},
        {"Mine.xml", "*.prefmidi.xml", "Mine.xml.prefmidi.xml"},
        {"Any", "*", "Any"},
        {"Any", "", "Any"},
        {"Any", "*.*", "Any"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithRequestedExtension(folder.getChildFile(c.mChosen), c.mPatterns).getFileName(),
                  juce::String(c.mWritten))
            << c.mChosen << " " << c.mPatterns;
}

// The desktop's documents folder: the user's XDG_DOCUMENTS_DIR, else ~/Documents.
TEST(FileChooserSeam, ExportsStartInTheDocumentsFolderWhenItExistsElseAtHome)
{
    // Declared before the HOME override, so HOME is restored before the folder is deleted.
    testsupport::TempDir home;
    testsupport::ScopedEnv scopedHome("HOME", home.Path());
    // Asks again at each call, so a folder created between two calls must be noticed.
    const auto start = [] { return DefaultExchangeFolder().getFullPathName().toStdString(); };
    EXPECT_EQ(start(), home.Path());
    std::filesystem::create_directories(home.Path() + "/Documents");
    EXPECT_EQ(start(), home.Path() + "/Documents");
    std::filesystem::create_directories(home.Path() + "/.config");
    std::filesystem::create_directories(home.Path() + "/Papers");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the next call. $HOME is written literally and is resolved by the reader.
    std::ofstream(home.Path() + "/.config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
    EXPECT_EQ(start(), home.Path() + "/Papers");
}

} // namespace FileChooserSeam_test
} // namespace
