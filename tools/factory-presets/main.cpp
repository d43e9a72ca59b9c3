// factory-presets <contents file> <output folder>: writes the product's factory presets and its
// featured list below the output folder, laid out as under the presets root.
#include "tools/factory-presets/FactoryPresetGenerator.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: factory-presets <contents file> <output folder>\n";
        return 2;
    }
    try
    {
        factorypresets::WriteFactoryPresets(factorypresets::BuildFactoryPresets(argv[1]), argv[2]);
    }
    catch (const std::exception& error)
    {
        std::cerr << "factory-presets: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
