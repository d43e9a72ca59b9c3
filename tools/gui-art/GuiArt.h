#pragma once

// The product GUI's art, drawn by code with JUCE's software renderer: the panel, the knob frame
// strips, the switch and LED states, the VU dial faces, the about art, the menu icons, the MIDI
// configuration button, the pop-ups, the learn dialog's close button, the preset browser's button
// and panel and the preset toolbar's buttons, once per resolution of the GUI description, into
// that resolution's size folder. Geometry is given at 100 % and scaled.
#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

namespace guiart {

// One resolution of the description: its name ("125%"), its size folder (the "path" attribute,
// else the name) and the scale its number gives (1.25).
struct SSize
{
    std::string mName;
    std::string mFolder;
    float mScale = 1.0f;
};

// The "resolutions" section of a GUI description, in order. Throws std::runtime_error for a file
// that does not parse, a missing section, or a name or folder that is not of the form "90%".
std::vector<SSize> ReadSizes(const std::string& inDescriptionPath);

// Knob strips: frames per strip and the pointer's travel (degrees from straight up).
constexpr int kKnobFrames = 64;
constexpr float kKnobStartDegrees = -135.0f;
constexpr float kKnobEndDegrees = 135.0f;

// The VU dial face at 100 %: its size, the needle's pivot (the description's "needle-anchor-x",
// "needle-anchor-y") and the radii of the scale marks. The marks stand at the meter readings, in
// dB on the meter's -20 .. +3 scale.
constexpr int kVuWidth = 200;
constexpr int kVuHeight = 120;
constexpr float kVuPivotX = 100.0f;
constexpr float kVuPivotY = 112.0f;
constexpr float kVuMarkInner = 70.0f;
constexpr float kVuMarkOuter = 82.0f;
constexpr float kVuReadingsDb[] = {-20.0f, -10.0f, -7.0f, -5.0f, -3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f};
// The colours a probe can tell apart: the face, a mark below 0 dB, a mark from 0 dB up.
const juce::Colour kVuFaceColour{0xffefe3c2};
const juce::Colour kVuMarkColour{0xff1c1a17};
const juce::Colour kVuRedColour{0xffb3261e};

// The normalised meter value of a reading (0 = -20 dB, 1 = +3 dB).
constexpr float VuValueOfDb(float inDb)
{
    return (inDb + 20.0f) / 23.0f;
}
// Where a needle at that angle (the meter's law: 0 degrees points left of the pivot, 90 up)
// crosses the radius, in the face's pixels at 100 %.
juce::Point<float> VuPointAt(float inDegrees, float inRadius);

// An image the description's "lookandfeel" section names under a predefined id.
struct SPredefinedImage
{
    int mImageId;
    const char* mFile;
};
// The menu icons at 100 %, square.
constexpr int kMenuIconSize = 16;
constexpr SPredefinedImage kMenuIcons[] = {{3, "menu_export.png"}, {4, "menu_import.png"},  {5, "menu_info.png"},
                                           {6, "menu_save.png"},   {7, "menu_save_as.png"}, {8, "menu_settings.png"},
                                           {9, "menu_zoom.png"}};
// The MIDI learn dialog's close button, lit and at rest, at the dialog's fixed size.
constexpr int kCloseButtonSize = 18;
constexpr SPredefinedImage kCloseImages[] = {{0, "close_on.png"}, {2, "close_off.png"}};

// The images of one size: file name (relative to the size folder) and picture.
struct SImage
{
    std::string mName;
    juce::Image mImage;
};
std::vector<SImage> DrawImages(float inScale, const juce::Typeface::Ptr& inTypeface);

// Loads the typeface of a font file; throws std::runtime_error when it does not load.
juce::Typeface::Ptr LoadTypeface(const std::string& inFontPath);

// Draws every image at every size of the description into inImagesRoot/<size folder>/, as PNG.
// Returns the paths written, relative to inImagesRoot. Throws std::runtime_error on failure.
std::vector<std::string> WriteAll(const std::string& inDescriptionPath, const std::string& inImagesRoot,
                                  const std::string& inFontPath);

} // namespace guiart
