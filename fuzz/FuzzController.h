#pragma once

// The product's edit controller for the harnesses that read through it: the product's contents
// and GUI files copied into the harness's folder, the only resources folder, with HOME and the
// user's folders inside the harness's folder, so that no file of the machine's user is read or
// written.

#include "fuzz/FuzzSupport.h"

#include "basictools/Resources.h"
#include "wrapperlib/src/VST3/BaseController.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzsupport {

class FuzzController final : public Corvane::WrapperLib::BaseController
{
public:
    FuzzController() : BaseController("Tolva-Pre") {}
};

// The resources folder, made on the first call (before the first controller is made).
inline const std::string& ProductResources()
{
    static const std::string resources = [] {
        for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        {
            const std::string place = Folder() / name;
            std::filesystem::create_directories(place);
            ::setenv(name, place.c_str(), 1);
        }
        const std::string folder = Folder() / "Resources";
        std::filesystem::create_directories(folder);
        for (const char* name : {"Tolva-Pre.xml", "Tolva-Pre_gui.xml"})
            std::filesystem::copy_file(std::string(TOLVA_RESOURCES) + "/" + name, folder + "/" + name);
        Corvane::Resources::getInstance()->AddNewResourcesPath(folder + "/");
        return folder;
    }();
    return resources;
}

} // namespace fuzzsupport
