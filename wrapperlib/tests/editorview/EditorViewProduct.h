#pragma once

// What the edit controller's view tests share: a product's contents file and GUI description in a
// folder of their own on the resources path, and one 1280 x 800 display while a test runs.
#include "basictools/Resources.h"
#include "jucecorvanelib/src/LookAndFeel/DisplayInfo.h"
#include "tests/support/TempDir.h"
#include "wrapperlib/tests/ContentFiles.h"

#include <fstream>
#include <string>

namespace Corvane {
namespace WrapperLib {
namespace test {

class EditorViewProduct
{
public:
    EditorViewProduct(const std::string& inProduct, const std::string& inContents, const std::string& inGui)
    {
        ResetTables();
        const std::string folder = mFolder.Path() + "/";
        std::ofstream(folder + inProduct + ".xml") << inContents;
        std::ofstream(folder + inProduct + "_gui.xml") << inGui;
        Resources::getInstance()->AddNewResourcesPath(folder);
    }
    ~EditorViewProduct() { ResetTables(); }

private:
    testsupport::TempDir mFolder;
};

class OneDisplay
{
public:
    OneDisplay()
    {
        JuceCorvaneLib::DisplayInfo::SetProvider([](juce::Point<int>) {
            JuceCorvaneLib::DisplayInfo::SDisplay display;
            display.mUserArea = juce::Rectangle<int>(0, 0, 1280, 800);
            return display;
        });
    }
    ~OneDisplay() { JuceCorvaneLib::DisplayInfo::SetProvider({}); }
};

} // namespace test
} // namespace WrapperLib
} // namespace Corvane
