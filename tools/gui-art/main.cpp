// tolva-gui-art <description.xml> <images folder> <font.ttf>
//
// Draws every image of the product's GUI at every resolution of the description into
// <images folder>/<size folder>/. Exit status 0 on success, 1 on failure (the reason on standard
// error), 2 for a bad command line.
#include "tools/gui-art/GuiArt.h"

#include <juce_events/juce_events.h>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::cerr << "usage: tolva-gui-art <description.xml> <images folder> <font.ttf>\n";
        return 2;
    }
    juce::ScopedJuceInitialiser_GUI juce;
    try
    {
        const auto written = guiart::WriteAll(argv[1], argv[2], argv[3]);
        std::cout << written.size() << " images written into " << argv[2] << "\n";
    }
    catch (const std::exception& inError)
    {
        std::cerr << "tolva-gui-art: " << inError.what() << "\n";
        return 1;
    }
    return 0;
}
