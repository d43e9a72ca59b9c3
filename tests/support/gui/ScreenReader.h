#pragma once

// What the X server shows of a window, its subwindows of the same depth included (an embedded
// window of another process too), read through a connection of our own. Link X11.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// X's event-type macro hides juce::KeyPress.
#undef KeyPress

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport {
namespace gui {

class ScreenReader
{
public:
    ScreenReader() : mDisplay(XOpenDisplay(nullptr)) {}
    ~ScreenReader()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    bool IsOpen() const { return mDisplay != nullptr; }
    Display* GetDisplay() const { return mDisplay; }

    // The window of a component on the desktop; a null image when the server has none.
    juce::Image Grab(juce::Component& inWindow)
    {
        const auto window = reinterpret_cast<::Window>(inWindow.getPeer()->getNativeHandle());
        const int width = inWindow.getWidth();
        const int height = inWindow.getHeight();
        juce::Image image(juce::Image::RGB, width, height, true, juce::SoftwareImageType());
        XImage* shot = XGetImage(mDisplay, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                 AllPlanes, ZPixmap);
        if (shot == nullptr)
            return {};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned long pixel = XGetPixel(shot, x, y);
                image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>((pixel & shot->red_mask) >> 16),
                                                    static_cast<juce::uint8>((pixel & shot->green_mask) >> 8),
                                                    static_cast<juce::uint8>(pixel & shot->blue_mask)));
            }
        XDestroyImage(shot);
        return image;
    }

private:
    Display* mDisplay;
};

} // namespace gui
} // namespace testsupport
